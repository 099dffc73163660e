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
//
// Once the split is accepted the element is kept as UTF-8 (half the size of
// its decoded UTF-16 for the usual ASCII markup and numbers) unless that
// would be larger; every markup character is one byte in either form, so
// the readers find elements and attributes the same way in both and decode
// a value or text only when it is read.

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class XLSXWideRoom;

// A slice of the kept text in the form it is kept (UTF-16 units, or UTF-8
// bytes), or of any UTF-16 text such as an attribute value in a tree.
// Positions and sizes count the form's own units. Markup searches take
// characters below 0x80, which a UTF-8 byte of another character never
// equals.
class XLSXTextView {
public:
    static constexpr size_t npos = size_t(-1);

    constexpr XLSXTextView() noexcept = default;
    constexpr XLSXTextView(std::u16string_view wide) noexcept : m_data(wide.data()), m_size(wide.size()) { }
    static XLSXTextView FromUTF8(std::string_view bytes) noexcept
    {
        XLSXTextView view;
        view.m_data = bytes.data();
        view.m_size = bytes.size();
        view.m_narrow = true;
        return view;
    }

    bool IsNarrow() const noexcept { return m_narrow; }
    size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    const void* Address() const noexcept { return m_data; }
    // Markup (a character below 0x80) from position on.
    size_t find(char16_t markup, size_t position = 0) const noexcept;
    size_t rfind(char16_t markup) const noexcept;
    // The same characters.
    friend bool operator==(const XLSXTextView& view, std::u16string_view text) noexcept { return view.Equals(text); }
    friend bool operator!=(const XLSXTextView& view, std::u16string_view text) noexcept { return !view.Equals(text); }

    // The characters as UTF-16, appended.
    void AppendTo(std::u16string& out) const;
    std::u16string ToU16String() const
    {
        std::u16string out;
        AppendTo(out);
        return out;
    }
    // A UTF-16 view of the characters: the slice itself when it is UTF-16,
    // else the characters decoded into room (valid while room is).
    std::u16string_view Wide(XLSXWideRoom& room) const;

private:
    bool Equals(std::u16string_view text) const noexcept;

    const void* m_data = nullptr;
    size_t m_size = 0;
    bool m_narrow = false;
};

// Where a short value read from UTF-8 is decoded without a heap block.
class XLSXWideRoom {
public:
    XLSXWideRoom() = default;
    XLSXWideRoom(const XLSXWideRoom&) = delete;
    XLSXWideRoom& operator=(const XLSXWideRoom&) = delete;

private:
    friend class XLSXTextView;
    static constexpr size_t kUnits = 40;
    char16_t m_units[kUnits];
    std::u16string m_more;
};

class XLSXSheetData final : public Object {
public:
    // A slice of the text: offset and length in the text's units.
    struct Span {
        uint32_t offset = 0;
        uint32_t length = 0;
    };

    // Takes the decoded part (units code units and room for one more) when
    // its "sheetData" holds rows of the plain shape; then skeleton is the
    // part without the rows (the "sheetData" element left empty), to be
    // parsed as the part's tree. Null, with text untouched, otherwise.
    static RefPtr<XLSXSheetData> Split(ByteBlock& text, uint32_t units, ByteBlock& skeleton, uint32_t& skeletonUnits);

    // The whole text back, for a reader that parses it after all (only
    // before Narrow).
    ByteBlock TakeText() noexcept { return std::move(m_text); }
    // Keeps the "sheetData" element alone as UTF-8 and lets the rest of the
    // decoded part go, every span moving with it; the text stays as it is
    // where UTF-8 would not be smaller. Called once the split is accepted,
    // before any span is handed out. False, with nothing changed, when
    // memory runs out.
    bool Narrow();
    bool IsNarrow() const noexcept { return m_bNarrow; }
    // The "sheetData" element as UTF-16 (units of it, room for one more)
    // handed over, so the element is parsed where it lies; nothing here is
    // readable after. Empty when memory runs out.
    ByteBlock TakeElementText(uint32_t& units);
    // The slice as UTF-16 into out (room for its length in units: a UTF-8
    // byte is at most one unit); the units written, or -1 when it does
    // not decode.
    int64_t DecodeInto(Span span, char16_t* out) const noexcept;

    // Every "row" element, in part order.
    const std::vector<Span>& GetRows() const noexcept { return m_rows; }
    XLSXTextView View(Span span) const noexcept
    {
        if (m_bNarrow)
            return XLSXTextView::FromUTF8(
                std::string_view(reinterpret_cast<const char*>(m_text.Bytes()) + span.offset, span.length));
        return XLSXTextView(std::u16string_view(Wide() + span.offset, span.length));
    }
    // The span of a slice of this text.
    Span SpanOf(XLSXTextView slice) const noexcept
    {
        const size_t width = m_bNarrow ? 1 : sizeof(char16_t);
        const size_t at = size_t(static_cast<const uint8_t*>(slice.Address()) - m_text.Bytes()) / width;
        return { uint32_t(at), uint32_t(slice.size()) };
    }
    // The element starting at offset (a row's or a cell's "<"), to the end
    // of its end tag or "/>".
    XLSXTextView ElementAt(uint32_t offset) const noexcept;
    // The "sheetData" element whole, start to end tag.
    XLSXTextView GetElementText() const noexcept { return View(m_element); }
    // The prefixes of attribute names inside, each once.
    const std::vector<std::u16string>& GetAttributePrefixes() const noexcept { return m_prefixes; }

    // Readers of one element of the plain shape (the slice from its "<" to
    // the end of its end tag or "/>").
    // The attribute's value as written, without quotes; empty when absent.
    static XLSXTextView Attribute(XLSXTextView element, std::u16string_view name, bool* present = nullptr);
    // The child elements in order: position starts at 0; false after the
    // last.
    static bool NextChild(XLSXTextView element, size_t& position, XLSXTextView& child);
    // The first child of that name, empty when none.
    static XLSXTextView Child(XLSXTextView element, std::u16string_view name);
    // The element's name.
    static XLSXTextView Name(XLSXTextView element);
    // The text of a "v" or "f" as written (references not decoded).
    static XLSXTextView RawText(XLSXTextView element);
    // The text decoded as the tree reads it.
    static std::u16string DecodedText(XLSXTextView element);

private:
    XLSXSheetData(ByteBlock&& text, Span element, std::vector<Span>&& rows, std::vector<std::u16string>&& prefixes)
        : m_text(std::move(text)),
          m_element(element),
          m_rows(std::move(rows)),
          m_prefixes(std::move(prefixes))
    {
    }
    const char16_t* Wide() const noexcept { return reinterpret_cast<const char16_t*>(m_text.Bytes()); }

    ByteBlock m_text;
    Span m_element;
    std::vector<Span> m_rows;
    std::vector<std::u16string> m_prefixes;
    bool m_bNarrow = false;
};

} // namespace kelmo
