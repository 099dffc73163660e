/*
 * Checks names, text and start tags of an XML text piece by piece and answers a static message for
 * a fault, with its place in at. CheckName and CheckContent keep no state between calls. A tag
 * needs its calls in order: StartTag, AddAttribute for each attribute, then EndStartTag, which
 * counts the xmlns declarations before it looks up prefixes and repeated names. Those counts hold
 * until EndElement closes the scope. Names and prefixes are kept as pointers into the caller's
 * text, so that text must stay in place while the object is in use.
 */
#include "Engine/Base/XML/XMLWellFormedness.h"

#include <algorithm>

namespace kelmo {

namespace {

bool InRanges(char16_t c, std::initializer_list<std::pair<char16_t, char16_t>> ranges)
{
    for (const auto& [low, high] : ranges) {
        if (c >= low && c <= high)
            return true;
    }
    return false;
}

// Surrogates stand for the characters from U+10000 on, all of which names
// may hold; their pairing is checked with the text.
bool IsNameStartUnit(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':';
    // The gaps are units no name may start with, such as 0xD7 and 0xF7 among the Latin-1 letters.
    return InRanges(c,
        { { 0xC0, 0xD6 }, { 0xD8, 0xF6 }, { 0xF8, 0x2FF }, { 0x370, 0x37D }, { 0x37F, 0x1FFF }, { 0x200C, 0x200D },
            { 0x2070, 0x218F }, { 0x2C00, 0x2FEF }, { 0x3001, 0xDFFF }, { 0xF900, 0xFDCF }, { 0xFDF0, 0xFFFD } });
}

bool IsNameUnit(char16_t c)
{
    if (IsNameStartUnit(c))
        return true;
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || c == 0x203F
        || c == 0x2040;
}

bool IsCharacter(uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

const char* XMLWellFormedness::CheckName(const char16_t* name, uint32_t length, const char16_t*& at) const
{
    // Set before the test, so an empty name is reported at its own start. It also moves through a
    // good name, so it means something only together with a message.
    at = name;
    if (!length || !IsNameStartUnit(name[0]))
        return "name starts with a character names cannot start with";
    const char16_t* colon = nullptr;
    for (uint32_t i = 0; i < length; ++i) {
        char16_t c = name[i];
        at = name + i;
        if (!IsNameUnit(c))
            return "character names cannot hold";
        if (IsHighSurrogate(c) ? !(i + 1 < length && IsLowSurrogate(name[i + 1])) : IsLowSurrogate(c) && !i)
            return "unpaired surrogate in a name";
        if (IsHighSurrogate(c))
            ++i;
        if (c == u':') {
            // In ":a" i is 0, in "a:" i + 1 equals the length, and in "a:b:c" the second colon
            // finds the first one remembered.
            if (colon || !i || i + 1 == length)
                return "name with an empty prefix or local part, or more than one ':'";
            colon = name + i;
        }
    }
    return nullptr;
}

const char* XMLWellFormedness::CheckContent(
    const char16_t* from, const char16_t* to, bool attribute, const char16_t*& at) const
{
    for (const char16_t* p = from; p < to; ++p) {
        char16_t c = *p;
        at = p;
        // Ordinary units leave here at once. Tab, line breaks and the other units below 0x20 go on
        // to IsCharacter.
        if (c >= 0x20 && c < 0xD800 && c != u'&' && c != u'<' && c != u']')
            continue;
        if (c == u'<') {
            if (attribute)
                return "'<' in an attribute value";
        } else if (c == u']') {
            // The length test keeps p[1] and p[2] inside the run. A lone "]" passes, and so does
            // "]]>" in a value.
            if (!attribute && to - p >= 3 && p[1] == u']' && p[2] == u'>')
                return "']]>' in text";
        } else if (IsHighSurrogate(c)) {
            if (to - p < 2 || !IsLowSurrogate(p[1]))
                return "unpaired surrogate";
            ++p;
        } else if (c != u'&') {
            // Reached by units below 0x20, 0xFFFE, 0xFFFF and a low surrogate without its high
            // one, since a good pair was stepped over whole.
            if (!IsCharacter(c))
                return "character XML does not allow";
        } else {
            // A reference: "&#" digits, "&#x" hex digits, or "&" a name, then ";".
            const char16_t* q = p + 1;
            if (q < to && *q == u'#') {
                bool hex = q + 1 < to && q[1] == u'x';
                q += hex ? 2 : 1;
                const char16_t* digits = q;
                uint32_t value = 0;
                for (; q < to; ++q) {
                    uint32_t digit;
                    if (*q >= u'0' && *q <= u'9')
                        digit = *q - u'0';
                    else if (hex && ((*q >= u'a' && *q <= u'f') || (*q >= u'A' && *q <= u'F')))
                        digit = (*q | 0x20) - u'a' + 10;
                    else
                        break;
                    // Held at 0x110000, one past the last character, so a long run of digits
                    // cannot wrap round to an allowed value: the largest next step, 0x110000 * 16
                    // + 15, still fits 32 bits and is cut back again.
                    value = std::min<uint32_t>(value * (hex ? 16 : 10) + digit, 0x110000);
                }
                // No digits were read when q has not moved, as in "&#;" or "&#x;". The run may end
                // inside the reference, so q is compared with to before it is read.
                if (q == digits || q == to || *q != u';')
                    return "'&#' that starts no character reference";
                if (!IsCharacter(value))
                    return "character reference to a character XML does not allow";
            } else {
                const char16_t* name = q;
                // A colon ends the name, so "&a:b;" fails for want of the ";".
                if (q < to && IsNameStartUnit(*q) && *q != u':') {
                    for (++q; q < to && IsNameUnit(*q) && *q != u':'; ++q) { }
                }
                if (q == name || q == to || *q != u';')
                    return "'&' that starts no reference";
                std::u16string_view entity(name, static_cast<size_t>(q - name));
                if (!m_bHasDocType && entity != u"amp" && entity != u"lt" && entity != u"gt" && entity != u"quot"
                    && entity != u"apos")
                    return "reference to an undefined entity";
            }
            // Left on the ";", which the loop's own step then passes.
            p = q;
        }
    }
    return nullptr;
}

void XMLWellFormedness::StartTag(const char16_t* name, uint32_t length)
{
    m_tag = { name, length };
    m_attributes.clear();
}

const char* XMLWellFormedness::AddAttribute(
    const char16_t* name, uint32_t length, const char16_t* value, uint32_t valueLength, const char16_t*& at)
{
    // valueLength counts both quotes, so it must be at least 2. An attribute with a fault is not
    // stored, and EndStartTag will not see it.
    if (const char* fault = CheckName(name, length, at))
        return fault;
    // The value with its quotes.
    if (const char* fault = CheckContent(value + 1, value + valueLength - 1, true, at))
        return fault;
    m_attributes.push_back({ name, length });
    return nullptr;
}

const char* XMLWellFormedness::CheckPrefix(const Name& name, bool attribute, const char16_t*& at) const
{
    std::u16string_view text = name.View();
    size_t colon = text.find(u':');
    if (colon == std::u16string_view::npos)
        return nullptr;
    std::u16string_view prefix = text.substr(0, colon);
    at = name.text;
    if (prefix == u"xml" || (attribute && prefix == u"xmlns"))
        return nullptr;
    if (prefix == u"xmlns")
        return "element name with the prefix xmlns";
    // A count of 0 belongs to a prefix whose declaring elements have closed: EndElement lowers the
    // count but leaves the key in the map.
    auto found = m_declared.find(prefix);
    if (found == m_declared.end() || !found->second)
        return "undeclared namespace prefix";
    return nullptr;
}

const char* XMLWellFormedness::EndStartTag(bool selfClosing, const char16_t*& at)
{
    // Declarations first: they hold for the element's own name and attributes.
    m_scopes.push_back(static_cast<uint32_t>(m_prefixes.size()));
    for (const Name& attribute : m_attributes) {
        std::u16string_view text = attribute.View();
        // From "xmlns:a" the view taken is "a". A plain xmlns declares no prefix and is not
        // counted.
        if (text.size() > 6 && text.substr(0, 6) == u"xmlns:") {
            m_prefixes.push_back(text.substr(6));
            ++m_declared[text.substr(6)];
        }
    }
    const char* fault = CheckPrefix(m_tag, false, at);
    for (size_t i = 0; !fault && i < m_attributes.size(); ++i)
        fault = CheckPrefix(m_attributes[i], true, at);
    if (!fault && m_attributes.size() > 1) {
        // Sorted by name, a repeated name sits next to itself; the later of
        // the two in the text is the fault.
        std::vector<Name> sorted = m_attributes;
        std::sort(sorted.begin(), sorted.end(),
            [](const Name& a, const Name& b) { return a.View() != b.View() ? a.View() < b.View() : a.text < b.text; });
        for (size_t i = 1; i < sorted.size(); ++i) {
            // The names a, b, a sort to a, a, b, and the second a is reported.
            if (sorted[i].View() == sorted[i - 1].View()) {
                at = sorted[i].text;
                fault = "attribute given twice";
                break;
            }
        }
    }
    if (selfClosing)
        EndElement();
    return fault;
}

void XMLWellFormedness::EndElement()
{
    if (m_scopes.empty())
        return;
    // With prefixes a, b, c and the innermost scope beginning at 2, only c is counted down and
    // dropped. A prefix that an outer element declares too goes from 2 to 1 and stays declared.
    for (size_t i = m_scopes.back(); i < m_prefixes.size(); ++i)
        --m_declared[m_prefixes[i]];
    m_prefixes.resize(m_scopes.back());
    m_scopes.pop_back();
}

} // namespace kelmo
