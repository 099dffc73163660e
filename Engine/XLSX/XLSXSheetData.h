#pragma once

// The rows of a worksheet part's "sheetData" kept as the part's text, read
// from it where asked, with no tree made for them until something needs an
// element (an edit, a save of the part): a row or cell then costs a few
// offsets instead of its elements, attributes and texts.
//
// Only a plain shape is taken this way, one whose reading from the text
// gives exactly what the tree gives: unprefixed "row", "c", "v" and "f"
// elements, each "c" holding only "v" and "f" children; attribute values
// without references, markup characters or line ends; texts without line
// ends, CDATA or white space at either end, whose references are the five
// XML entities; no comments, processing instructions or namespace
// declarations inside. Any other part is read into a whole tree as before.

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class XLSXSheetData final : public Object {
public:
    // A slice of the text: offset and length in code units.
    struct Span {
        uint32_t offset = 0;
        uint32_t length = 0;
    };

    // Takes the decoded part (units code units and room for one more) when
    // its "sheetData" holds rows of the plain shape; then skeleton is the
    // part without the rows (the "sheetData" element left empty), to be
    // parsed as the part's tree. Null, with text untouched, otherwise.
    static RefPtr<XLSXSheetData> Split(ByteBlock& text, uint32_t units, ByteBlock& skeleton, uint32_t& skeletonUnits);

    // The whole text back, for a reader that parses it after all.
    ByteBlock TakeText() noexcept { return std::move(m_text); }
    // The "sheetData" element moved to the start of the text and the text
    // handed over (units of it, room for one more), so the element is parsed
    // where it lies; nothing here is readable after.
    ByteBlock TakeElementText(uint32_t& units) noexcept;

    // Every "row" element, in part order.
    const std::vector<Span>& GetRows() const noexcept { return m_rows; }
    std::u16string_view View(Span span) const noexcept
    {
        return std::u16string_view(Text() + span.offset, span.length);
    }
    Span SpanOf(std::u16string_view slice) const noexcept
    {
        return { uint32_t(slice.data() - Text()), uint32_t(slice.size()) };
    }
    // The element starting at offset (a row's or a cell's "<"), to the end
    // of its end tag or "/>".
    std::u16string_view ElementAt(uint32_t offset) const noexcept;
    // The "sheetData" element whole, start to end tag.
    std::u16string_view GetElementText() const noexcept { return View(m_element); }
    // The prefixes of attribute names inside, each once.
    const std::vector<std::u16string>& GetAttributePrefixes() const noexcept { return m_prefixes; }

    // Readers of one element of the plain shape (the slice from its "<" to
    // the end of its end tag or "/>").
    // The attribute's value as written, without quotes; empty when absent.
    static std::u16string_view Attribute(
        std::u16string_view element, std::u16string_view name, bool* present = nullptr);
    // The child elements in order: position starts at 0; false after the
    // last.
    static bool NextChild(std::u16string_view element, size_t& position, std::u16string_view& child);
    // The first child of that name, empty when none.
    static std::u16string_view Child(std::u16string_view element, std::u16string_view name);
    // The element's name.
    static std::u16string_view Name(std::u16string_view element);
    // The text of a "v" or "f" as written (references not decoded).
    static std::u16string_view RawText(std::u16string_view element);
    // The text decoded as the tree reads it.
    static std::u16string DecodedText(std::u16string_view element);

private:
    XLSXSheetData(ByteBlock&& text, Span element, std::vector<Span>&& rows, std::vector<std::u16string>&& prefixes)
        : m_text(std::move(text)),
          m_element(element),
          m_rows(std::move(rows)),
          m_prefixes(std::move(prefixes))
    {
    }
    const char16_t* Text() const noexcept { return reinterpret_cast<const char16_t*>(m_text.Bytes()); }

    ByteBlock m_text;
    Span m_element;
    std::vector<Span> m_rows;
    std::vector<std::u16string> m_prefixes;
};

} // namespace kelmo
