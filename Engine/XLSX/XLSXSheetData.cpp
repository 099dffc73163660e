/*
 * Cuts the rows of a worksheet's "sheetData" element out of its UTF-16 XML, leaving a small
 * skeleton document and the rows as flat text with an offset and length for each. Split checks
 * that the rows have a plain shape and returns null if not; the element readers then use simple
 * searches that are right only because of that check. Narrow may swap the kept text for UTF-8,
 * which changes every offset, so the readers are templates over both forms. TakeElementText hands
 * the text out and leaves the object empty.
 */
#include "Engine/XLSX/XLSXSheetData.h"

#include "Engine/Base/XML/XMLHelper.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace kelmo {

namespace {

constexpr std::u16string_view kSheetData = u"sheetData";
// Bounds of the quadratic checks (repeated names, prefixes seen): past them
// a part is read whole.
constexpr size_t kMaxAttributes = 64;
// Reaching a limit rejects the shape: a 65th attribute on one tag, or a 65th distinct prefix over
// all the rows, makes Split return null.
constexpr size_t kMaxPrefixes = 64;

// Carriage return is left out on purpose of the set: a raw one between tags or attributes fails
// the scan, since XML would turn it into a line feed.
bool IsSpace(char16_t c) noexcept
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// ASCII only and without the colon, which ScanAttributes handles itself. NameOf relies on the same
// set, so widening it changes both the check and the readers.
bool IsNameUnit(char16_t c) noexcept
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-'
        || c == u'.';
}

// A unit XML allows in text as it stands: no control character but tab and
// line feed (a carriage return would be read as a line end), no U+FFFE or
// U+FFFF; surrogates are checked in pairs by the caller.
bool IsPlainUnit(char16_t c) noexcept
{
    return (c >= 0x20 || c == u'\t' || c == u'\n') && c != 0xFFFE && c != 0xFFFF;
}

// Walks the rows of a "sheetData" content and checks their shape.
class PlainShapeScanner {
public:
    // The begin offset must lie just after the ">" of the "sheetData" start tag. All positions are
    // offsets into the whole text, so the spans produced need no rebasing.
    PlainShapeScanner(const char16_t* text, size_t begin, size_t end) : m_text(text), m_p(begin), m_end(end) { }

    // The content up to "</sheetData>": true with position at its "<".
    bool ScanContent(std::vector<XLSXSheetData::Span>& rows)
    {
        // Each turn takes one row, with white space allowed between rows. Anything else, such as a
        // comment or a foreign element, fails the whole scan; after a failure the position and the
        // rows gathered so far mean nothing.
        for (;;) {
            SkipSpace();
            if (m_p >= m_end || m_text[m_p] != u'<')
                return false;
            if (Follows(u"</")) {
                // The end tag must be spelled exactly so, without a space before ">", because
                // Split computes the element's end from this fixed length.
                if (!Follows(u"</sheetData>"))
                    return false;
                return true;
            }
            const size_t start = m_p;
            if (!ScanElement(u"row", 0))
                return false;
            // The span runs from the "<" of the row to just past its end, so "<row/>" at offset 14
            // is kept as offset 14, length 6.
            rows.push_back({ uint32_t(start), uint32_t(m_p - start) });
        }
    }

    size_t Position() const noexcept { return m_p; }
    // The distinct prefixes used on attributes inside the rows. The rows may not declare
    // namespaces themselves, so these have to be bound by markup outside them. Split moves the
    // vector out.
    std::vector<std::u16string>& Prefixes() noexcept { return m_prefixes; }

private:
    bool Follows(std::u16string_view text) const noexcept
    {
        return m_end - m_p >= text.size() && std::u16string_view(m_text + m_p, text.size()) == text;
    }

    void SkipSpace() noexcept
    {
        while (m_p < m_end && IsSpace(m_text[m_p]))
            ++m_p;
    }

    // One attribute value up to its closing quote.
    bool ScanValue()
    {
        // ScanAttributes has already made sure that m_p is at a quote and that a unit follows it.
        const char16_t quote = m_text[m_p++];
        while (m_p < m_end && m_text[m_p] != quote) {
            const char16_t c = m_text[m_p];
            // Barring ">" lets later readers end a start tag at the first one, and barring "&"
            // lets them return a value as it lies, undecoded. Tab and line feed fail too, because
            // XML normalizes them to spaces inside attribute values.
            if (c < 0x20 || c == u'<' || c == u'>' || c == u'&' || c == 0xFFFE || c == 0xFFFF || !Surrogate())
                return false;
            ++m_p;
        }
        if (m_p >= m_end)
            return false;
        ++m_p;
        return true;
    }

    // A surrogate at m_p is the first of a pair (and m_p moves onto the
    // second); any other unit passes.
    bool Surrogate() noexcept
    {
        // Callers step m_p once more after this, so a pair is passed as a whole and a position
        // never rests between its halves.
        const char16_t c = m_text[m_p];
        if (c < 0xD800 || c > 0xDFFF)
            return true;
        if (c > 0xDBFF || m_p + 1 >= m_end || m_text[m_p + 1] < 0xDC00 || m_text[m_p + 1] > 0xDFFF)
            return false;
        ++m_p;
        return true;
    }

    // The start tag's attributes up to ">" or "/>": true with empty set for
    // the latter.
    bool ScanAttributes(bool& empty)
    {
        std::vector<std::u16string_view> names;
        for (;;) {
            const size_t before = m_p;
            SkipSpace();
            if (m_p >= m_end)
                return false;
            if (m_text[m_p] == u'>') {
                ++m_p;
                empty = false;
                return true;
            }
            if (m_text[m_p] == u'/') {
                if (!Follows(u"/>"))
                    return false;
                m_p += 2;
                empty = true;
                return true;
            }
            // Attributes are parted by white space.
            if (m_p == before)
                return false;
            const size_t nameStart = m_p;
            // Zero can stand for "no colon", since a start tag always comes before any attribute
            // name and no colon can sit at offset 0.
            size_t colon = 0;
            while (m_p < m_end && (IsNameUnit(m_text[m_p]) || m_text[m_p] == u':')) {
                if (m_text[m_p] == u':') {
                    if (colon)
                        return false;
                    colon = m_p;
                }
                ++m_p;
            }
            std::u16string_view name(m_text + nameStart, m_p - nameStart);
            if (name.empty()
                || !((name[0] >= u'a' && name[0] <= u'z') || (name[0] >= u'A' && name[0] <= u'Z') || name[0] == u'_'))
                return false;
            if (colon) {
                std::u16string_view prefix(m_text + nameStart, colon - nameStart);
                // "xml:" attributes such as xml:space would change how the text is read, and
                // "xmlns:" ones would bind a prefix inside the rows; neither can be kept as flat
                // text without more bookkeeping.
                if (colon + 1 >= m_p || prefix == u"xml" || prefix == u"xmlns")
                    return false;
                if (std::find(m_prefixes.begin(), m_prefixes.end(), prefix) == m_prefixes.end()) {
                    // Real rows use a few; many is left to the tree reader
                    // rather than searched through for every attribute.
                    if (m_prefixes.size() >= kMaxPrefixes)
                        return false;
                    m_prefixes.emplace_back(prefix);
                }
            } else if (name == u"xmlns") {
                return false;
            }
            // A repeated name is not well-formed XML, so the shape refuses it. Names are compared
            // with their prefix as written.
            if (names.size() >= kMaxAttributes || std::find(names.begin(), names.end(), name) != names.end())
                return false;
            names.push_back(name);
            // No white space is accepted around "=", which lets AttributeOf take everything from
            // the name's start to "=" as the name.
            if (m_p + 1 >= m_end || m_text[m_p] != u'=' || (m_text[m_p + 1] != u'"' && m_text[m_p + 1] != u'\''))
                return false;
            ++m_p;
            if (!ScanValue())
                return false;
        }
    }

    // A "v" or "f" text up to its "<".
    bool ScanText()
    {
        const size_t start = m_p;
        while (m_p < m_end && m_text[m_p] != u'<') {
            const char16_t c = m_text[m_p];
            if (!IsPlainUnit(c) || !Surrogate())
                return false;
            if (c == u'&') {
                // Only the five predefined entities pass; a numeric reference such as "&#10;"
                // fails the shape.
                static constexpr std::u16string_view kEntities[] = { u"&amp;", u"&lt;", u"&gt;", u"&quot;", u"&apos;" };
                bool known = false;
                for (std::u16string_view entity : kEntities) {
                    if (Follows(entity)) {
                        // Stops on the ";" because the shared step below moves past it: for "&lt;"
                        // that is 3 units here and 1 there.
                        m_p += entity.size() - 1;
                        known = true;
                        break;
                    }
                }
                if (!known)
                    return false;
            } else if (c == u'>' && m_p >= start + 2 && m_text[m_p - 1] == u']' && m_text[m_p - 2] == u']') {
                return false;
            }
            ++m_p;
        }
        // The tree reader treats white space at the ends of a text apart.
        return m_p == start || (!XMLHelper::IsWhiteSpace(m_text[start]) && !XMLHelper::IsWhiteSpace(m_text[m_p - 1]));
    }

    // One element of the level's name at m_p ("<" included): level 0 a
    // row of cells, 1 a cell of values and formulas, 2 a value or formula.
    bool ScanElement(std::u16string_view name, int level)
    {
        // Besides the name, one more unit must exist, so that the unit after the name can be read
        // without running past the end.
        if (!Follows(u"<") || m_end - m_p < name.size() + 2
            || std::u16string_view(m_text + m_p + 1, name.size()) != name)
            return false;
        m_p += 1 + name.size();
        const char16_t after = m_text[m_p];
        // Without this test "<cols" would pass as a "c" element, since only the name's own length
        // has been compared.
        if (!IsSpace(after) && after != u'>' && after != u'/')
            return false;
        bool empty = false;
        if (!ScanAttributes(empty))
            return false;
        if (empty)
            return true;
        if (level == 2) {
            if (!ScanText())
                return false;
        } else {
            // Children may only be "c" in a row, and "v" or "f" in a cell, in any number and
            // order. The recursion is therefore at most three calls deep, and no element can hold
            // another of its own name, which EndTagOf depends on.
            for (;;) {
                SkipSpace();
                if (m_p >= m_end || m_text[m_p] != u'<')
                    return false;
                if (Follows(u"</"))
                    break;
                if (level == 0) {
                    // Any child other than "c" fails here, and with it the whole split.
                    if (!ScanElement(u"c", 1))
                        return false;
                } else if (!ScanElement(Follows(u"<v") ? u"v" : u"f", 2)) {
                    return false;
                }
            }
        }
        // "</name>"
        if (m_end - m_p < name.size() + 3 || m_text[m_p] != u'<' || m_text[m_p + 1] != u'/'
            || std::u16string_view(m_text + m_p + 2, name.size()) != name || m_text[m_p + 2 + name.size()] != u'>')
            return false;
        m_p += name.size() + 3;
        return true;
    }

    const char16_t* m_text;
    size_t m_p;
    // The end of the whole text and not of the rows: where the content stops is known only once
    // "</sheetData>" is met.
    size_t m_end;
    std::vector<std::u16string> m_prefixes;
};

// The offset of the "<" of the root's "sheetData" child among the markup
// before it, or npos when markup the split does not follow (comments,
// declarations, CDATA, a space-preserving scope) comes first or the element
// is no child of the root.
size_t FindSheetData(const char16_t* text, size_t units)
{
    // Number of elements open at p; the root's children are met at depth 1. End tags are only
    // counted, their names are not compared with the start tags.
    size_t depth = 0;
    size_t p = 0;
    while (p < units) {
        const char16_t* found = std::char_traits<char16_t>::find(text + p, units - p, u'<');
        if (!found)
            return std::u16string_view::npos;
        p = size_t(found - text);
        std::u16string_view rest(text + p, units - p);
        // The XML declaration and processing instructions are skipped whole, so a "<" inside one
        // is not taken for a tag.
        if (rest.starts_with(u"<?")) {
            const size_t end = rest.find(u"?>");
            if (end == std::u16string_view::npos)
                return std::u16string_view::npos;
            p += end + 2;
            continue;
        }
        if (rest.starts_with(u"<!"))
            return std::u16string_view::npos;
        if (rest.starts_with(u"</")) {
            if (depth == 0)
                return std::u16string_view::npos;
            --depth;
            const size_t end = rest.find(u'>');
            if (end == std::u16string_view::npos)
                return std::u16string_view::npos;
            p += end + 1;
            continue;
        }
        // The size test keeps the read of the unit after the name in range, and that unit tells
        // "<sheetData>" from a longer name that begins the same way.
        if (depth == 1 && rest.size() > kSheetData.size() + 1 && rest.substr(1, kSheetData.size()) == kSheetData) {
            const char16_t after = rest[kSheetData.size() + 1];
            if (IsSpace(after) || after == u'>' || after == u'/')
                return p;
        }
        // A start tag: its end, past quoted values.
        size_t q = 1;
        char16_t quote = 0;
        // A ">" is allowed inside a quoted value, so quotes are tracked: for <a b="x>y"> the tag
        // ends at the second ">", not the first.
        for (; q < rest.size(); ++q) {
            const char16_t c = rest[q];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                break;
            }
        }
        if (q >= rest.size())
            return std::u16string_view::npos;
        std::u16string_view tag = rest.substr(0, q + 1);
        if (tag.find(u"xml:space") != std::u16string_view::npos)
            return std::u16string_view::npos;
        // A self-closed tag opens nothing, so depth stays as it is.
        if (rest[q - 1] != u'/')
            ++depth;
        p += q + 1;
    }
    return std::u16string_view::npos;
}

// The readers below work on either form of the kept text as it lies: each
// public reader looks at the form once and runs on plain views of it.
template <class C> using TextOf = std::basic_string_view<C>;
constexpr size_t kNone = XLSXTextView::npos;

// C must match the view's form: char for a narrow view, char16_t for a wide one. Nothing here
// checks it; the public readers choose by IsNarrow().
template <class C> TextOf<C> Plain(XLSXTextView view) noexcept
{
    return TextOf<C>(static_cast<const C*>(view.Address()), view.size());
}

template <class C> XLSXTextView Wrapped(TextOf<C> view) noexcept
{
    if constexpr (std::is_same_v<C, char>)
        return XLSXTextView::FromUTF8(view);
    else
        return XLSXTextView(view);
}

// The same markup name: names are ASCII, so a UTF-8 byte stands for a unit.
template <class C> bool SameName(TextOf<C> text, std::u16string_view name) noexcept
{
    if (text.size() != name.size())
        return false;
    // Going through the unsigned type keeps a UTF-8 byte of 0x80 or more from being sign-extended
    // where char is signed.
    for (size_t i = 0; i < text.size(); ++i)
        if (char16_t(std::make_unsigned_t<C>(text[i])) != name[i])
            return false;
    return true;
}

// The name begins after the "<" at index 0. An empty element gives an empty name, as the
// substring's start is held to the size.
template <class C> TextOf<C> NameOf(TextOf<C> element) noexcept
{
    size_t end = 1;
    while (end < element.size() && IsNameUnit(char16_t(std::make_unsigned_t<C>(element[end]))))
        ++end;
    return element.substr(std::min<size_t>(1, element.size()), end - 1);
}

// Where the first end tag of name from position on ends, past its ">": a
// text inside an element of the plain shape holds no "<".
template <class C> size_t EndTagOf(TextOf<C> element, TextOf<C> name, size_t position) noexcept
{
    // In "<c><v>1</v></c>", searched for "c" from 2, the "<" at 3 and 7 do not match and the one
    // at 11 does, giving 15. Taking the first match is enough because elements of the plain shape
    // never nest in their own name.
    for (size_t at = element.find(C('<'), position); at != kNone; at = element.find(C('<'), at + 1)) {
        const size_t after = at + 2 + name.size();
        if (after < element.size() && element[at + 1] == C('/') && element.compare(at + 2, name.size(), name) == 0
            && element[after] == C('>'))
            return after + 1;
    }
    return kNone;
}

// Cuts the element that starts at rest[0], which must be its "<". A start tag ending in "/>" is
// the whole element; otherwise it runs through its end tag. An empty view means no complete
// element was found.
template <class C> TextOf<C> ElementFrom(TextOf<C> rest) noexcept
{
    const size_t close = rest.find(C('>'));
    if (close == kNone || close == 0)
        return {};
    if (rest[close - 1] == C('/'))
        return rest.substr(0, close + 1);
    const size_t end = EndTagOf(rest, NameOf(rest), close);
    return end == kNone ? TextOf<C>() : rest.substr(0, end);
}

// For "r" in <row r="5"/> the scan starts at 4, finds the name at 5, "=" at 6 and the closing
// quote at 9, and returns the one unit at 8. The value is a view into the element, not a copy. An
// empty result can mean a missing or an empty attribute; present tells them apart.
template <class C> TextOf<C> AttributeOf(TextOf<C> element, std::u16string_view name, bool* present) noexcept
{
    const size_t close = element.find(C('>'));
    if (close == kNone)
        return {};
    // The shape puts no ">" inside a value, so the start tag ends at the
    // first one; values are quoted, so a name is matched only where one
    // begins.
    const TextOf<C> tag = element.substr(0, close);
    size_t p = 1 + NameOf(element).size();
    while (p < tag.size()) {
        while (p < tag.size() && IsSpace(char16_t(std::make_unsigned_t<C>(tag[p]))))
            ++p;
        const size_t nameStart = p;
        p = tag.find(C('='), p);
        if (p == kNone || p + 1 >= tag.size())
            return {};
        const C quote = tag[p + 1];
        const size_t valueEnd = tag.find(quote, p + 2);
        if (valueEnd == kNone)
            return {};
        if (SameName(tag.substr(nameStart, p - nameStart), name)) {
            if (present)
                *present = true;
            return tag.substr(p + 2, valueEnd - p - 2);
        }
        p = valueEnd + 1;
    }
    return {};
}

// The caller keeps position between calls and starts it at 0, which stands for "before the start
// tag". With <c r="A1"><v>7</v></c> the first call moves it to 10, yields the 8-unit "v" and
// leaves it at 18, on "</c>", where the next call returns false.
template <class C> bool NextChildOf(TextOf<C> element, size_t& position, TextOf<C>& child) noexcept
{
    if (position == 0) {
        const size_t close = element.find(C('>'));
        if (close == kNone || close == 0 || element[close - 1] == C('/'))
            return false;
        position = close + 1;
    }
    while (position < element.size() && IsSpace(char16_t(std::make_unsigned_t<C>(element[position]))))
        ++position;
    if (position + 1 >= element.size() || element[position] != C('<') || element[position + 1] == C('/'))
        return false;
    child = ElementFrom(element.substr(position));
    if (child.empty())
        return false;
    position += child.size();
    return true;
}

// Gives the text between the start tag and the next "<", entities still encoded. That is the full
// text of a "v" or "f"; for an element with children it is only what precedes the first child.
template <class C> TextOf<C> RawTextOf(TextOf<C> element) noexcept
{
    const size_t close = element.find(C('>'));
    if (close == kNone || close == 0 || element[close - 1] == C('/'))
        return {};
    const size_t end = element.find(C('<'), close + 1);
    return end == kNone ? TextOf<C>() : element.substr(close + 1, end - close - 1);
}

} // namespace

// Whenever this returns null, text, skeleton and skeletonUnits are left untouched, so the caller
// can still read the part whole. On success the text block moves into the new object.
RefPtr<XLSXSheetData> XLSXSheetData::Split(
    ByteBlock& text, uint32_t units, ByteBlock& skeleton, uint32_t& skeletonUnits)
{
    const auto* buffer = reinterpret_cast<const char16_t*>(text.Bytes());
    if (!buffer || units == 0)
        return nullptr;
    const size_t start = FindSheetData(buffer, units);
    if (start == std::u16string_view::npos)
        return nullptr;
    // The start tag of "sheetData" stays in the skeleton with its
    // attributes; a "<sheetData/>" holds nothing to keep apart.
    const std::u16string_view rest(buffer + start, units - start);
    // If a quoted value held ">", this would stop inside the tag; the scan then meets the rest of
    // the value or its quote instead of "<" and Split returns null.
    const size_t close = rest.find(u'>');
    if (close == std::u16string_view::npos || rest[close - 1] == u'/')
        return nullptr;
    const size_t contentBegin = start + close + 1;
    PlainShapeScanner scanner(buffer, contentBegin, units);
    std::vector<Span> rows;
    if (!scanner.ScanContent(rows) || rows.empty())
        return nullptr;
    const size_t contentEnd = scanner.Position();
    // Adds the 12 units of "</sheetData>": the 9 of the name and 3 for "</" and ">".
    const size_t elementEnd = contentEnd + kSheetData.size() + 3;

    // For <w><sheetData><row/></sheetData></w>, 36 units, the content is 14 to 20 and 30 units are
    // kept. The skeleton still has the "sheetData" element, now empty, and the element's span is
    // offset 3, length 29.
    const size_t kept = units - (contentEnd - contentBegin);
    ByteBlock made = ByteBlock::Allocate((kept + 1) * sizeof(char16_t));
    if (!made.Bytes())
        return nullptr;
    auto* out = reinterpret_cast<char16_t*>(made.Bytes());
    std::memcpy(out, buffer, contentBegin * sizeof(char16_t));
    std::memcpy(out + contentBegin, buffer + contentEnd, (units - contentEnd) * sizeof(char16_t));
    skeleton = std::move(made);
    skeletonUnits = uint32_t(kept);
    return adoptRef(new XLSXSheetData(std::move(text), { uint32_t(start), uint32_t(elementEnd - start) },
        std::move(rows), std::move(scanner.Prefixes())));
}

// Returns false only when memory for the new block is missing, with the old text still in place.
// True also covers the cases where the text stays wide, so test the form and not this result.
// After a change, offsets and views taken earlier no longer fit the text.
bool XLSXSheetData::Narrow()
{
    if (m_bNarrow || !m_text.Bytes())
        return true;
    const char16_t* wide = Wide();
    const size_t begin = m_element.offset;
    const size_t end = begin + m_element.length;
    // The UTF-8 length; a lone surrogate (possible only in the start tag's
    // attributes, which the scan does not read) keeps the text as it is.
    size_t bytes = 0;
    for (size_t i = begin; i < end; ++i) {
        const char16_t c = wide[i];
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < end && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
            bytes += 4;
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            return true;
        } else {
            bytes += 3;
        }
    }
    // Converts only if it saves space. Ten ASCII units and ten three-byte ones need 40 bytes
    // either way, so such a text stays wide.
    if (bytes >= size_t(m_element.length) * sizeof(char16_t) || bytes > UINT32_MAX)
        return true;
    ByteBlock narrow = ByteBlock::Allocate(std::max<size_t>(bytes, 1));
    if (!narrow.Bytes())
        return false;
    uint8_t* out = narrow.Bytes();
    size_t written = 0;
    // Can trust a high surrogate to have its partner, since the counting pass gave up on lone
    // ones. The ranges passed in break only at row borders, next to "<" or ">", so no pair is
    // split between two calls.
    auto encode = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const char32_t c = wide[i];
            if (c < 0x80) {
                out[written++] = uint8_t(c);
            } else if (c < 0x800) {
                out[written++] = uint8_t(0xC0 | (c >> 6));
                out[written++] = uint8_t(0x80 | (c & 0x3F));
            } else if (c >= 0xD800 && c <= 0xDBFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80.
                const char32_t point = 0x10000 + ((c - 0xD800) << 10) + (char32_t(wide[++i]) - 0xDC00);
                out[written++] = uint8_t(0xF0 | (point >> 18));
                out[written++] = uint8_t(0x80 | ((point >> 12) & 0x3F));
                out[written++] = uint8_t(0x80 | ((point >> 6) & 0x3F));
                out[written++] = uint8_t(0x80 | (point & 0x3F));
            } else {
                out[written++] = uint8_t(0xE0 | (c >> 12));
                out[written++] = uint8_t(0x80 | ((c >> 6) & 0x3F));
                out[written++] = uint8_t(0x80 | (c & 0x3F));
            }
        }
    };
    // Rows lie in the element in order, apart: each moves to where its
    // first unit's byte lands.
    size_t cursor = begin;
    // The markup between rows is written first, then the row. With the element at 3 and its first
    // row at 14, 11 bytes go out before it and the row's offset becomes 11. The cursor has to be
    // taken from the old span before that is overwritten.
    for (Span& row : m_rows) {
        encode(cursor, row.offset);
        const size_t at = written;
        encode(row.offset, size_t(row.offset) + row.length);
        cursor = size_t(row.offset) + row.length;
        row = { uint32_t(at), uint32_t(written - at) };
    }
    // Writes what follows the last row, "</sheetData>" included.
    encode(cursor, end);
    m_text = std::move(narrow);
    // The markup outside the element is dropped here, so offsets now count bytes from the
    // element's "<" instead of units from the start of the part.
    m_element = { 0, uint32_t(written) };
    m_bNarrow = true;
    return true;
}

// Empties the object whatever the outcome: rows and element are cleared and the text is given up.
// If the narrow form cannot be allocated or decoded, the block is empty and units is 0.
ByteBlock XLSXSheetData::TakeElementText(uint32_t& units)
{
    units = 0;
    ByteBlock taken;
    if (!m_bNarrow) {
        auto* text = reinterpret_cast<char16_t*>(m_text.Bytes());
        // The wide form reuses its own block, so no second copy is needed; source and target can
        // overlap, hence memmove. The block stays larger than the units reported.
        std::memmove(text, text + m_element.offset, m_element.length * sizeof(char16_t));
        units = m_element.length;
        taken = std::move(m_text);
    } else {
        // A byte is at most one unit.
        taken = ByteBlock::Allocate((size_t(m_element.length) + 1) * sizeof(char16_t));
        const int64_t decoded
            = taken.Bytes() ? DecodeInto(m_element, reinterpret_cast<char16_t*>(taken.Bytes())) : int64_t(-1);
        if (decoded < 0)
            taken = ByteBlock();
        else
            units = uint32_t(decoded);
        m_text = ByteBlock();
    }
    m_rows.clear();
    m_element = {};
    return taken;
}

// The out buffer needs room for span.length units in either form. A narrow span must begin and end
// on whole characters; a negative result is treated as failure by TakeElementText.
int64_t XLSXSheetData::DecodeInto(Span span, char16_t* out) const noexcept
{
    if (!m_bNarrow) {
        std::memcpy(out, Wide() + span.offset, size_t(span.length) * sizeof(char16_t));
        return span.length;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(m_text.Bytes()) + span.offset, span.length);
    size_t error = 0;
    return Unicode::DecodeUTF8(bytes, out, error);
}

// The offset counts in the current form of the text and should be that of an element's "<", such
// as a row's. One outside the kept element gives an empty view.
XLSXTextView XLSXSheetData::ElementAt(uint32_t offset) const noexcept
{
    const size_t end = m_element.offset + m_element.length;
    if (offset < m_element.offset || offset >= end)
        return {};
    const XLSXTextView rest = View({ offset, uint32_t(end - offset) });
    return rest.IsNarrow() ? Wrapped(ElementFrom(Plain<char>(rest))) : Wrapped(ElementFrom(Plain<char16_t>(rest)));
}

XLSXTextView XLSXSheetData::Name(XLSXTextView element)
{
    return element.IsNarrow() ? Wrapped(NameOf(Plain<char>(element))) : Wrapped(NameOf(Plain<char16_t>(element)));
}

XLSXTextView XLSXSheetData::Attribute(XLSXTextView element, std::u16string_view name, bool* present)
{
    if (present)
        *present = false;
    return element.IsNarrow() ? Wrapped(AttributeOf(Plain<char>(element), name, present))
                              : Wrapped(AttributeOf(Plain<char16_t>(element), name, present));
}

// The child is written only on success, so a caller's last child survives the call that ends the
// loop.
bool XLSXSheetData::NextChild(XLSXTextView element, size_t& position, XLSXTextView& child)
{
    if (element.IsNarrow()) {
        std::string_view found;
        if (!NextChildOf(Plain<char>(element), position, found))
            return false;
        child = Wrapped(found);
        return true;
    }
    std::u16string_view found;
    if (!NextChildOf(Plain<char16_t>(element), position, found))
        return false;
    child = Wrapped(found);
    return true;
}

// Returns the first child of that name and passes over others, or an empty view if there is none.
// Each call starts from the front, so NextChild suits a walk over all the children better.
XLSXTextView XLSXSheetData::Child(XLSXTextView element, std::u16string_view name)
{
    auto first = [name](auto whole) -> XLSXTextView {
        size_t position = 0;
        decltype(whole) child;
        while (NextChildOf(whole, position, child)) {
            if (SameName(NameOf(child), name))
                return Wrapped(child);
        }
        return {};
    };
    return element.IsNarrow() ? first(Plain<char>(element)) : first(Plain<char16_t>(element));
}

XLSXTextView XLSXSheetData::RawText(XLSXTextView element)
{
    return element.IsNarrow() ? Wrapped(RawTextOf(Plain<char>(element))) : Wrapped(RawTextOf(Plain<char16_t>(element)));
}

std::u16string XLSXSheetData::DecodedText(XLSXTextView element)
{
    XLSXTextView raw = RawText(element);
    std::u16string out;
    // Most work is avoided when no entity is present: the text is appended as it lies, and only
    // one with "&" is widened and decoded.
    if (raw.find(u'&') == XLSXTextView::npos) {
        raw.AppendTo(out);
    } else {
        XLSXWideRoom room;
        XMLHelper::AppendDecoded(out, raw.Wide(room), XMLHelper::Normalization::kText);
    }
    return out;
}

// ---- XLSXTextView

size_t XLSXTextView::find(char16_t markup, size_t position) const noexcept
{
    if (position >= m_size)
        return npos;
    // In UTF-8 each byte of a non-ASCII character is 0x80 or more, so a search for an ASCII byte
    // cannot hit inside one, and a larger unit has no single byte to look for. Positions count
    // bytes here, units in the wide form.
    if (m_narrow) {
        if (markup >= 0x80)
            return npos;
        const auto* bytes = static_cast<const char*>(m_data);
        const void* found = std::memchr(bytes + position, int(markup), m_size - position);
        return found ? size_t(static_cast<const char*>(found) - bytes) : npos;
    }
    return std::u16string_view(static_cast<const char16_t*>(m_data), m_size).find(markup, position);
}

size_t XLSXTextView::rfind(char16_t markup) const noexcept
{
    if (m_narrow)
        return markup < 0x80 ? std::string_view(static_cast<const char*>(m_data), m_size).rfind(char(markup)) : npos;
    return std::u16string_view(static_cast<const char16_t*>(m_data), m_size).rfind(markup);
}

bool XLSXTextView::Equals(std::u16string_view text) const noexcept
{
    if (!m_narrow)
        return std::u16string_view(static_cast<const char16_t*>(m_data), m_size) == text;
    // ASCII byte for unit until anything else, which is decoded.
    const auto* bytes = static_cast<const uint8_t*>(m_data);
    size_t i = 0;
    for (; i < m_size && bytes[i] < 0x80; ++i) {
        if (i >= text.size() || text[i] != bytes[i])
            return false;
    }
    // All bytes were ASCII and matched, so only a longer text can still differ: "ab" against "abc"
    // is false.
    if (i == m_size)
        return text.size() == m_size;
    // Sizes cannot be compared up front, as "aé" is 3 bytes but 2 units. Up to i, bytes and units
    // run in step, so the rest of the text starts at the same index.
    std::u16string rest;
    return Unicode::DecodeUTF8(std::string_view(reinterpret_cast<const char*>(bytes) + i, m_size - i), rest)
        && text.substr(i) == rest;
}

void XLSXTextView::AppendTo(std::u16string& out) const
{
    if (!m_narrow) {
        out.append(static_cast<const char16_t*>(m_data), m_size);
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(m_data);
    size_t i = 0;
    for (; i < m_size && bytes[i] < 0x80; ++i) { }
    // The iterator pair widens each ASCII byte to one unit, without a decoder.
    out.append(bytes, bytes + i);
    if (i < m_size) {
        const std::string_view rest(reinterpret_cast<const char*>(bytes) + i, m_size - i);
        std::u16string decoded;
        // The bytes were encoded here from checked text.
        if (!Unicode::DecodeUTF8(rest, decoded))
            decoded = Unicode::DecodeUTF8Lossy(rest);
        out.append(decoded);
    }
}

// A wide view is returned as it is and leaves the room unused. A narrow one is widened into the
// room, so the result holds only while the room lives and is not used for another view.
std::u16string_view XLSXTextView::Wide(XLSXWideRoom& room) const
{
    if (!m_narrow)
        return std::u16string_view(static_cast<const char16_t*>(m_data), m_size);
    const auto* bytes = static_cast<const uint8_t*>(m_data);
    // Short ASCII text fits the room's fixed array and needs no heap string. At the first
    // non-ASCII byte the units copied so far are abandoned and the whole text goes through m_more.
    if (m_size <= XLSXWideRoom::kUnits) {
        size_t i = 0;
        for (; i < m_size && bytes[i] < 0x80; ++i)
            room.m_units[i] = bytes[i];
        if (i == m_size)
            return std::u16string_view(room.m_units, m_size);
    }
    // AppendTo adds to what is there, so a room used before must be cleared first.
    room.m_more.clear();
    AppendTo(room.m_more);
    return room.m_more;
}

} // namespace kelmo
