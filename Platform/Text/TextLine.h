#pragma once

// Lines and glyph runs of laid-out text, as the framesetter's frames hold
// them or made straight from an attributed string. Every index is a UTF-16
// unit of the string laid out; lengths are points. A line's geometry is
// relative to its origin on the baseline, y up:
// - its typographic ascent, descent and leading are the largest of its
//   runs' (a run's are its font's, or its delegate's with no leading; a
//   baseline offset moves them), and its width its glyphs' advances;
// - a line of no glyphs (an empty paragraph) has its first unit's font's.
// Carets: the offset of an index is where the caret before that unit
// stands; an index at or past the line's end stands at the end of its last
// run, and one before its start at the start.

#include "Platform/Foundation/AttributedString.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/RunDelegate.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelmo {

struct TextRange {
    uint32_t location = 0;
    uint32_t length = 0;
    uint32_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

struct TypographicBounds {
    double ascent = 0, descent = 0, leading = 0, width = 0;
};

namespace TextLayoutDetail {
struct LaidText;
}

class GlyphRun final : public Object {
public:
    TextRange stringRange() const { return m_range; }
    size_t glyphCount() const;
    // The run's attribute of that name (an app key included); borrowed.
    Object* attribute(std::u16string_view name) const;
    const Font& font() const { return *m_font; }
    // Borrowed; the delegate of a U+FFFC, else null.
    RunDelegate* delegate() const { return m_delegate.get(); }
    // The bounds of the run's units within `range` (a length of 0: the
    // whole run): the glyphs of those units' advances.
    TypographicBounds typographicBounds(TextRange range = {}) const;
    // x of the run's start from its line's origin.
    double position() const { return m_x; }
    // Draws the glyphs of `range` (a length of 0: all) with the run's colour
    // (or the context's fill when the run takes it from the context), at the
    // context's text position as the line's origin, y up.
    void draw(GraphicsContext& context, TextRange range = {}) const;

private:
    friend class TextLine;
    GlyphRun() = default;

    std::shared_ptr<const TextLayoutDetail::LaidText> m_laid;
    const void* m_item = nullptr; // the Pango glyph item, owned by m_laid
    // The unit of each of the item's glyphs' clusters, shared by the item's
    // runs: asked for per glyph by every bounds and drawing of a run.
    std::shared_ptr<const std::vector<uint32_t>> m_units;
    TextRange m_range;
    double m_x = 0;
    double m_itemX = 0; // x of the glyph item's start
    RefPtr<Font> m_font;
    RefPtr<RunDelegate> m_delegate;
    double m_rise = 0;
};

class TextLine final : public Object {
public:
    // `text` on one line, at no width limit; line breaks stay in it.
    static Ref<TextLine> Create(const MutableAttributedString& text);

    TextRange stringRange() const { return m_range; }
    const std::vector<Ref<GlyphRun>>& glyphRuns() const { return m_runs; }
    const TypographicBounds& typographicBounds() const { return m_bounds; }
    // The white space ending the line, in points.
    double trailingWhitespaceWidth() const { return m_trailingWhitespace; }
    // The ink of the glyphs, from the origin, y up.
    GraphicsRect imageBounds() const;
    // The caret's x for `index`, from the origin.
    double offsetForStringIndex(uint32_t index) const;
    // The index whose caret is nearest to x (from the origin).
    uint32_t stringIndexForPosition(double x) const;
    // Draws the runs with the context's text position as the origin.
    void draw(GraphicsContext& context) const;

    // For the framesetter: the line `lineIndex` of laid text, starting at
    // unit `start` of the string.
    static Ref<TextLine> CreateFromLaid(std::shared_ptr<const TextLayoutDetail::LaidText> laid, int lineIndex);

private:
    TextLine() = default;
    void Measure();

    std::shared_ptr<const TextLayoutDetail::LaidText> m_laid;
    const void* m_line = nullptr; // the Pango line, owned by m_laid
    TextRange m_range;
    std::vector<Ref<GlyphRun>> m_runs;
    TypographicBounds m_bounds;
    double m_trailingWhitespace = 0;
};

} // namespace kelmo
