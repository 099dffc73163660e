#pragma once

// Text with named attributes over ranges of it (font, colour, paragraph
// style... as the text layout reads them). Each attribute name is held as
// runs that never overlap; setting an attribute over a range replaces its
// value there. Ranges are in UTF-16 code units and are checked: a range
// outside the text changes nothing and answers false.
//
// Every name keeps its runs sorted by start, so a paragraph of many runs
// costs a logarithmic search per look-up and per set, not a walk of all of
// them (the layout asks for the runs of every glyph run it measures).

#include "Object.h"
#include "String.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class MutableAttributedString final : public Object {
public:
    static Ref<MutableAttributedString> Create(std::u16string_view text = {})
    {
        return adoptRef(new MutableAttributedString(text));
    }

    uint32_t Length() const noexcept { return static_cast<uint32_t>(m_text.size()); }
    std::u16string_view Text() const noexcept { return m_text; }

    // Replaces the range's text; the new text takes the attributes of the
    // range's first unit (of the unit before it for an empty range), and
    // joins that unit's runs.
    bool ReplaceCharacters(uint32_t start, uint32_t length, std::u16string_view text);
    bool SetAttribute(uint32_t start, uint32_t length, std::u16string_view name, RefPtr<Object> value);
    // Borrowed; null when the unit has no such attribute or is outside.
    Object* AttributeAt(uint32_t index, std::u16string_view name) const;
    // Calls `each` with every attribute run overlapping [start, end), its
    // range cut to [start, end), in the order of the cut starts; runs that
    // start together come in the order their names were first set.
    void ForEachRun(uint32_t start, uint32_t end,
        const std::function<void(std::u16string_view name, uint32_t start, uint32_t end, Object* value)>& each) const;
    // Brackets a batch of edits; the count lets callers nest batches.
    void BeginEditing() noexcept { ++m_editing; }
    void EndEditing() noexcept
    {
        if (m_editing)
            --m_editing;
    }
    bool IsEditing() const noexcept { return m_editing != 0; }
    // A copy of the text and its runs (the values are shared).
    Ref<MutableAttributedString> Copy() const
    {
        Ref<MutableAttributedString> copy = Create(m_text);
        copy->m_attributes = m_attributes;
        return copy;
    }

private:
    explicit MutableAttributedString(std::u16string_view text) : m_text(text) { }
    struct Span {
        uint32_t end; // one past the last unit
        RefPtr<Object> value;
    };
    // One name's runs by their starts.
    using Spans = std::map<uint32_t, Span>;
    struct Attribute {
        std::u16string name;
        Spans spans;
    };
    static bool RangeInside(uint64_t start, uint64_t length, uint64_t size) { return start + length <= size; }
    static void ClearRange(Spans& spans, uint32_t start, uint32_t end);
    static void ReplaceIn(Spans& spans, uint32_t start, uint32_t end, uint32_t added, uint32_t source);
    const Attribute* Find(std::u16string_view name) const noexcept;

    std::u16string m_text;
    // In the order the names were first set; a handful in practice.
    std::vector<Attribute> m_attributes;
    uint32_t m_editing = 0;
};

} // namespace kelmo
