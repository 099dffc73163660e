#pragma once

// The fonts the plain-text model measures in, as its registered view makes
// them (RegisteredDocumentView::FontFromStyle): the size of a string on one line and
// the font's descender, in view pixels at the view's zoom. Each font keeps
// the sizes of the short strings it measured (words, mostly), so that a
// break pass measures a word once; a view hands out one font object per
// face and size so that the cache is shared.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelmo::wp {

struct TextSize {
    double width = 0;
    double height = 0;
};

// How often the platform was asked, for the benchmarks; process-wide, main
// thread only as the model is.
struct MeasureCounters {
    uint64_t platformMeasurements = 0;
    uint64_t cacheHits = 0;
    // Off: every string goes to the platform (the benchmarks compare).
    bool cacheEnabled = true;
    static MeasureCounters& Current() noexcept;
};

class ViewFont : public Object {
public:
    // The size of text drawn on one line; the empty text has width 0.
    TextSize sizeWithString(std::u16string_view text);
    // Negative: below the baseline.
    double descender() const noexcept { return m_descender; }
    // widths[i] is sizeWithString's width of text's first i units, for every
    // i from 0 to its length, from one measurement of the whole text; NaN
    // where only the prefix's own measurement answers. False (nothing made)
    // for a font that cannot tell.
    virtual bool prefixWidths(std::u16string_view, std::vector<double>&) const { return false; }
    // What a font keeps beside a text's prefix widths to redo them after an
    // edit of the text.
    class PrefixState {
    public:
        virtual ~PrefixState() = default;
    };
    // As prefixWidths, with what splicePrefixWidths needs kept in `state`
    // (null where the font keeps nothing).
    virtual bool prefixWidthsKept(
        std::u16string_view text, std::vector<double>& widths, std::unique_ptr<PrefixState>& state) const
    {
        state.reset();
        return prefixWidths(text, widths);
    }
    // widths and state, made for `before`, turned into those of `after` at
    // about the cost of the change: the widths prefixWidths(after) makes.
    // False (both to be made afresh) where the font cannot.
    virtual bool splicePrefixWidths(
        std::u16string_view /*before*/, std::u16string_view /*after*/, std::vector<double>&, PrefixState&) const
    {
        return false;
    }

    // Strings longer than this are measured every time: words are shorter,
    // and one giant word must not fill the cache.
    static constexpr size_t kMaxCachedLength = 64;
    // Past this many entries the cache starts again.
    static constexpr size_t kMaxCachedEntries = 1u << 16;

protected:
    explicit ViewFont(double descender) : m_descender(descender) { }
    virtual TextSize measureOnOneLine(std::u16string_view text) const = 0;

private:
    // Looked up by view, without making a string for each question.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view text) const noexcept { return std::hash<std::u16string_view>()(text); }
    };
    double m_descender;
    std::unordered_map<std::u16string, TextSize, TextHash, std::equal_to<>> m_sizes;
};

} // namespace kelmo::wp
