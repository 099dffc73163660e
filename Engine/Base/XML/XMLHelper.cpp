/*
 * Turns bytes or UTF-16 text into a document tree, decodes character references and offers small
 * operations on finished trees. Bytes pass through DecodeBytes into a UTF-16 block, which a
 * document adopts; ParseXMLEx then walks that buffer once and reports tags, attributes and texts
 * to the parser as offsets. Values are registered raw and are decoded later, when someone reads
 * them. A failure leaves its message and offset in the options, and Parse adds the line and
 * column.
 */
#include "Engine/Base/XML/XMLHelper.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/XML/XMLLimits.h"
#include "Engine/Base/XML/XMLWellFormedness.h"

#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace kelmo {

namespace {

// Character classes of the state machine for units below 128.
enum : uint8_t {
    kSpace = 1, // 9 to 13 and space
    kNameStop = 2, // ends a name: white space, "/", ">", "<" and the zero that ends the text
};

constexpr auto kClasses = [] {
    std::array<uint8_t, 128> classes {};
    for (int c = 9; c <= 13; ++c)
        classes[c] = kSpace | kNameStop;
    classes[' '] = kSpace | kNameStop;
    classes['/'] = kNameStop;
    classes['>'] = kNameStop;
    classes['<'] = kNameStop;
    // As a name stop the end zero ends a name without a length check. It is not marked as a space,
    // so loops that skip white space stop on it as well.
    classes[0] = kNameStop;
    return classes;
}();

inline bool IsSpace(char16_t c)
{
    // Beyond the table two wide spaces, U+2002 and U+2003, count as white space; other units from
    // 128 on are ordinary characters.
    return c < 128 ? (kClasses[c] & kSpace) : (c == 0x2002 || c == 0x2003);
}

inline bool IsNameStop(char16_t c)
{
    return c < 128 ? (kClasses[c] & kNameStop) : (c == 0x2002 || c == 0x2003);
}

struct NamedCharacter {
    std::u16string_view name;
    char16_t code;
};

// The entries must be in ascending order of name, compared unit by unit, because XMLDecodeAtom
// finds them by binary search.
constexpr NamedCharacter kNamedCharacters[] = {
#include "Engine/Base/XMLEntities.inc"
};
static_assert(std::size(kNamedCharacters) == 246, "the HTML 4.01 set with the reader's differences, and apos");

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

uint32_t HexDigitValue(char16_t c)
{
    if (c <= u'9')
        return c - u'0';
    // The caller has checked the digit with IsHexDigit. Setting bit 0x20 turns a capital into its
    // small letter, so "F" and "f" both give 15.
    return (c | 0x20) - u'a' + 10;
}

// The units of text up to its first match of the three-unit pattern at or
// after from, stopping at the text's end zero; null when there is none.
const char16_t* FindTriple(const char16_t* from, char16_t a, char16_t b, char16_t c)
{
    for (const char16_t* p = from; *p; ++p) {
        // The order of the tests keeps the reads inside the text: p[2] is looked at after p[1] has
        // matched a unit of the pattern, which is not the end zero.
        if (*p == a && p[1] == b && p[2] == c)
            return p;
    }
    return nullptr;
}

bool StartsWith(const char16_t* p, std::u16string_view text)
{
    for (char16_t c : text) {
        if (*p != c)
            return false; // also stops at the end zero
        ++p;
    }
    return true;
}

// A document type declaration at the "!" of "<!DOCTYPE": the position of
// its closing ">", skipping quoted literals, the internal subset and the
// comments and processing instructions inside it. Nothing in it is read:
// entities it declares are not expanded. Null when the text ends first.
const char16_t* FindDocTypeEnd(const char16_t* p)
{
    int depth = 0;
    // The 8 units stepped over are "!DOCTYPE". In <!DOCTYPE a [<!ENTITY b "]>">]> the quoted "]>"
    // is skipped, the ">" after it is passed because depth is 1, and the last ">" is the result.
    for (p += 8; *p; ++p) {
        char16_t c = *p;
        if (c == u'"' || c == u'\'') {
            while (*++p && *p != c) { }
            if (!*p)
                return nullptr;
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']') {
            // Held at 0, so a stray "]" cannot make depth negative and hide the closing ">".
            depth = std::max(depth - 1, 0);
        } else if (c == u'<' && depth && StartsWith(p + 1, u"!--")) {
            // The search starts behind "<!--", so the opening dashes cannot serve as the closing
            // ones. Adding 2 then puts p on the ">", and the loop's own step moves past it.
            p = FindTriple(p + 4, u'-', u'-', u'>');
            if (!p)
                return nullptr;
            p += 2;
        } else if (c == u'<' && depth && p[1] == u'?') {
            while (*++p && !(*p == u'?' && p[1] == u'>')) { }
            if (!*p)
                return nullptr;
            ++p;
        } else if (c == u'>' && !depth) {
            return p;
        }
    }
    return nullptr;
}

// What an attribute says of white space: 1 for xml:space="preserve", 0 for
// xml:space="default", -1 for anything else (value match: quotes dropped,
// references decoded).
int SpaceValue(
    const char16_t* buffer, uint32_t nameOffset, uint32_t nameLength, uint32_t valueOffset, uint32_t valueLength)
{
    // A value shorter than two units has no pair of quotes to take off.
    if (std::u16string_view(buffer + nameOffset, nameLength) != u"xml:space" || valueLength < 2)
        return -1;
    std::u16string_view value(buffer + valueOffset + 1, valueLength - 2);
    std::u16string decoded;
    // References alone need decoding here. Normalising a line end or tab gives a space, and
    // neither word holds one, so such a value fails to match with or without it.
    if (value.find(u'&') != std::u16string_view::npos) {
        XMLHelper::AppendDecoded(decoded, value, XMLHelper::Normalization::kAttribute);
        value = decoded;
    }
    return value == u"preserve" ? 1 : value == u"default" ? 0 : -1;
}

bool Fail(XMLParserOptions& options, const char16_t* base, const char16_t* at, const char* what)
{
    // The message pointer is stored, not the text, so callers pass string literals. The constant
    // result lets a caller report and leave in one return statement.
    options.m_uiErrorOffset = static_cast<uint32_t>(at - base);
    options.m_pszError = what;
    return false;
}

// The one-line place of a failure: 1-based line and column (in units) of
// an offset into the units.
template <typename Unit> void Locate(XMLParserOptions& options, const Unit* units, size_t offset)
{
    uint32_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (units[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    options.m_uiErrorLine = line;
    options.m_uiErrorColumn = static_cast<uint32_t>(offset - lineStart + 1);
}

RefPtr<XMLDocument> Parse(Ref<XMLDocument>&& document, XMLParserOptions& options)
{
    Ref<XMLDocumentParser> parser = XMLDocumentParser::Create(document);
    if (!XMLHelper::ParseXMLEx(parser, options)) {
        // Places found by the state machine are counted in UTF-16 units of the document's buffer,
        // while those from DecodeBytes are counted in the caller's bytes.
        Locate(options, document->GetXML(), options.m_uiErrorOffset);
        return nullptr;
    }
    return std::move(document);
}

} // namespace

// Entry points --------------------------------------------------------------

RefPtr<XMLDocument> XMLHelper::ParseXML(const String* text, bool utf8Bytes, bool preserveSpaces)
{
    // Errors and lack of memory both come out as null. The options are local, so the caller of
    // this form gets no message or place.
    try {
        Ref<XMLParserOptions> options = XMLParserOptions::Create();
        options->m_bDefaultPreserveSpaces = preserveSpaces;
        if (!utf8Bytes)
            return Parse(XMLDocument::Create(text), options);
        // One byte per unit, up to the first zero unit.
        std::string bytes;
        if (text) {
            bytes.reserve(text->Length());
            for (char16_t unit : text->View()) {
                if (!unit)
                    break;
                bytes.push_back(static_cast<char>(unit & 0xFF));
            }
        }
        // Detection is off because the text is known to be UTF-8 bytes; a zero byte pattern must
        // not turn it into UTF-16.
        return ParseBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), options, false);
    } catch (const EngineException&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

RefPtr<XMLDocument> XMLHelper::ParseXML(char16_t* buffer, uint32_t length, bool takeOver, bool)
{
    try {
        Ref<XMLParserOptions> options = XMLParserOptions::Create();
        // With takeOver the buffer must be a std::malloc block, and the document frees it through
        // its arena. Otherwise the units are copied and the buffer stays the caller's.
        if (takeOver)
            return Parse(XMLDocument::CreateAdopting(buffer, length), options);
        return Parse(XMLDocument::Create(std::u16string_view(buffer, buffer ? length : 0)), options);
    } catch (const EngineException&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

RefPtr<XMLDocument> XMLHelper::ParseXMLData(const uint8_t* bytes, size_t length, XMLParserOptions& options)
{
    return ParseBytes(bytes, length, options, true);
}

RefPtr<XMLDocument> XMLHelper::ParseBytes(
    const uint8_t* bytes, size_t length, XMLParserOptions& options, bool detectEncoding)
{
    ByteBlock block;
    uint32_t units = 0;
    if (!DecodeBytes(bytes, length, options, detectEncoding, block, units))
        return nullptr;
    return ParseXMLBlock(std::move(block), units, options);
}

bool XMLHelper::DecodeXMLData(
    const uint8_t* bytes, size_t length, XMLParserOptions& options, ByteBlock& block, uint32_t& units)
{
    return DecodeBytes(bytes, length, options, true, block, units);
}

RefPtr<XMLDocument> XMLHelper::ParseXMLBlock(ByteBlock&& block, uint32_t units, XMLParserOptions& options)
{
    try {
        // Syntax errors come back from Parse as null with their own message already set. The
        // handlers below deal with exceptions, which are reported as lack of memory.
        return Parse(XMLDocument::CreateAdopting(std::move(block), units), options);
    } catch (const EngineException&) {
        options.m_pszError = "out of memory";
        return nullptr;
    } catch (const std::bad_alloc&) {
        options.m_pszError = "out of memory";
        return nullptr;
    }
}

bool XMLHelper::DecodeBytes(const uint8_t* bytes, size_t length, XMLParserOptions& options, bool detectEncoding,
    ByteBlock& block, uint32_t& units)
{
    // Clears what an earlier parse with the same options may have left, so a message found
    // afterwards belongs to this text.
    options.m_pszError = nullptr;
    options.m_uiErrorOffset = options.m_uiErrorLine = options.m_uiErrorColumn = 0;
    // Offsets and lengths are kept in 32 bits, so a longer text could not be addressed.
    if (length >= UINT32_MAX) {
        options.m_pszError = "text of 4 GiB or more";
        return false;
    }
    if (!bytes)
        length = 0;
    try {
        size_t start = 0;
        // Three states: -1 for UTF-8, 0 for little-endian and 1 for big-endian UTF-16. The choice
        // rests on the first bytes; an encoding named in the declaration is not looked at here.
        int bigEndian = -1; // -1: UTF-8
        if (detectEncoding) {
            if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
                start = 3;
            } else if (length >= 2
                && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
                // FF FE gives 0 and FE FF gives 1. Both marks are two bytes long and are left out
                // of the decoded text.
                bigEndian = bytes[0] == 0xFE;
                start = 2;
            } else if (length >= 4
                && ((bytes[0] == '<' && !bytes[1] && bytes[2] == '?' && !bytes[3])
                    || (!bytes[0] && bytes[1] == '<' && !bytes[2] && bytes[3] == '?'))) {
                // "<?" in UTF-16 without a byte order mark.
                bigEndian = !bytes[0];
            }
        }
        const uint8_t* s = bytes + start;
        size_t n = length - start;
        if (bigEndian >= 0 && n % 2) {
            options.m_uiErrorOffset = static_cast<uint32_t>(length - 1);
            options.m_pszError = "UTF-16 text with an odd number of bytes";
            Locate(options, bytes, length - 1);
            return false;
        }
        // UTF-8 does not give more units than it has bytes: one to three bytes make one unit and
        // four make two. Counting a unit per byte is therefore enough, and the extra one leaves
        // room for the end zero that CreateAdopting writes.
        size_t count = bigEndian >= 0 ? n / 2 : n;
        // A large text comes in 2 MiB pages (ByteBlock), faulted in a few
        // times instead of once per 4 KiB.
        block = ByteBlock::Allocate((count + 1) * sizeof(char16_t));
        if (!block.Bytes())
            EngineException::RaiseOutOfMemory();
        auto* buffer = reinterpret_cast<char16_t*>(block.Bytes());
        if (bigEndian >= 0) {
            // Units are put together from single bytes, so neither the machine's byte order nor
            // the alignment of the input matters. Little-endian 3C 00 becomes 0x003C, the "<".
            for (size_t i = 0; i < count; ++i)
                buffer[i] = bigEndian ? static_cast<char16_t>(s[2 * i] << 8 | s[2 * i + 1])
                                      : static_cast<char16_t>(s[2 * i + 1] << 8 | s[2 * i]);
        } else {
            size_t bad = 0;
            int64_t decoded = Unicode::DecodeUTF8(std::string_view(reinterpret_cast<const char*>(s), n), buffer, bad);
            if (decoded < 0) {
                // The decoder counts from behind the byte order mark; adding start makes the
                // offset one into the caller's bytes.
                options.m_uiErrorOffset = static_cast<uint32_t>(start + bad);
                options.m_pszError = "invalid UTF-8";
                Locate(options, bytes, start + bad);
                // The half-filled block is given up, so a failed call hands back an empty one.
                block = ByteBlock();
                return false;
            }
            count = static_cast<size_t>(decoded);
        }
        units = static_cast<uint32_t>(count);
        return true;
    } catch (const EngineException&) {
        options.m_pszError = "out of memory";
        return false;
    } catch (const std::bad_alloc&) {
        options.m_pszError = "out of memory";
        return false;
    }
}

// The state machine ------------------------------------------------------------
//
// Each state of the machine is a tight loop over the buffer that stops on
// the units that matter to it; the zero after the text (or a zero inside
// it) stops every loop and ends the text.

bool XMLHelper::ParseXMLEx(XMLParser& parser, XMLParserOptions& options)
{
    options.m_uiErrorOffset = 0;
    options.m_pszError = nullptr;
    const char16_t* const base = parser.GetXML();
    const uint32_t length = parser.GetXMLLength();
    // Strict adds checks to a reader that is otherwise lenient. Errors that break the structure,
    // such as a mismatched end tag or a "<" inside a tag, fail in both modes.
    const bool strict = options.m_bStrict;
    auto at = [base](const char16_t* p) { return static_cast<uint32_t>(p - base); };

    const char16_t* p = base;
    bool inMarkup = false; // the text ended inside a tag or other markup
    // Whether xml:space="preserve" is in force, for each open element.
    std::vector<bool> preserveScopes;
    bool startTag = false; // the tag being read is a start tag
    XMLWellFormedness checks; // used by the strict option only
    const char16_t* faultAt = nullptr;
    const char* fault = nullptr;
    // Each element, attribute and text run takes one node of the budget.
    uint32_t nodesLeft = XMLLimits::Current().NodeBudgetFor(length);
    static constexpr const char* kOverBudget = "more elements, attributes and texts than the reader's budget";
    // These are declared before the first goto because C++ forbids a jump past an initialised
    // variable into its scope. For the same reason the steps below keep their own variables in
    // blocks.
    bool closing = false;
    bool header = false;
    uint32_t nameOffset = 0, nameLength = 0;
    uint32_t attributeOffset = 0, attributeLength = 0;
    uint32_t valueOffset = 0, valueLength = 0;
    uint32_t textOffset = 0, textLength = 0;
    char16_t c;

    // One unit cannot hold an element. A lenient parse succeeds with nothing registered, and a
    // strict one fails at the end label.
    if (length <= 1 || !base)
        goto end;
    // A byte order mark, in either byte order, would otherwise be read as text before the root.
    if (*p == 0xFEFF || *p == 0xFFFE)
        ++p;

text: // states 0 and 8: text up to the next "<"
    inMarkup = false;
    {
        const char16_t* run = p;
        // The innermost open element decides, unless the option asks to keep white space
        // everywhere.
        bool preserve = options.m_bDefaultPreserveSpaces || (!preserveScopes.empty() && preserveScopes.back());
        if (!preserve) {
            // Dropping applies to the front of the run; white space at its end stays. In "<a>  x
            // </a>" the text is "x ".
            while (IsSpace(*p))
                ++p;
        }
        const char16_t* start = p;
        while (*p != u'<' && *p)
            ++p;
        if (strict && (fault = checks.CheckContent(run, p, false, faultAt)))
            return Fail(options, base, faultAt, fault);
        // The content check has seen the whole run from its first unit. This test needs the part
        // after the skipped space only, and lets white space around the root pass.
        if (strict && p != start && !parser.GetOpenTagCount()) {
            for (const char16_t* q = start; q != p; ++q) {
                if (!IsSpace(*q))
                    return Fail(options, base, q, "text outside the root element");
            }
        }
        if (!*p)
            goto end;
        // Comparing with run rather than start means that a run of dropped white space is still
        // registered, as a text of length 0, and takes a node of the budget.
        if (p != run) {
            // The count is tested before it is lowered, so a budget of 2 lets two nodes through
            // and fails on the third.
            if (!nodesLeft--)
                return Fail(options, base, start, kOverBudget);
            textOffset = at(start);
            textLength = at(p) - textOffset;
            parser.RegisterCText(textOffset, textLength);
        }
        ++p;
    }
    inMarkup = true;

    // state 1: after "<"
    for (;;) {
        c = *p;
        if (IsSpace(c)) {
            if (strict)
                return Fail(options, base, p, "white space after '<'");
            ++p;
        } else if (c == u'?') {
            // The parser decides whether a declaration may still come; after that point "<?"
            // begins something to skip.
            if (!header && !parser.AcceptsHeader()) {
                // Not the declaration: a processing instruction, skipped.
                while (*++p && !(*p == u'?' && p[1] == u'>')) { }
                if (!*p)
                    goto end;
                p += 2;
                closing = false;
                goto text;
            }
            header = true;
            ++p;
        } else if (c == u'/') {
            if (closing)
                return Fail(options, base, p, "second '/' in a tag");
            closing = true;
            ++p;
        } else if (c == u'!') {
            // The position stands on the "!". Each of the three branches that find a complete
            // construct leaves it on the closing ">", which is why one is added when p is set from
            // it below. The two handlers leave it unchanged when they fail.
            uint32_t position = at(p);
            uint32_t contentOffset = 0, contentLength = 0;
            if (HandleCData(parser, position, contentOffset, contentLength)) {
                if (!nodesLeft--)
                    return Fail(options, base, p, kOverBudget);
                parser.RegisterCDataText(contentOffset, contentLength);
            } else if (HandleComment(parser, position)) {
            } else if (StartsWith(p + 1, u"DOCTYPE")) {
                const char16_t* close = FindDocTypeEnd(p);
                if (!close)
                    goto end;
                checks.SetHasDocType();
                position = at(close);
            } else if (StartsWith(p + 1, u"[CDATA[") || StartsWith(p + 1, u"--")) {
                // The handlers return false for an unfinished construct as well as for a different
                // one, so the opening is tested again to tell the two apart.
                goto end; // a section or comment that the text ends inside
            } else {
                ++p;
                continue;
            }
            p = base + position + 1;
            // Marks gathered since the "<" belong to the construct just passed and must not reach
            // the next tag.
            closing = header = false;
            goto text;
        } else if (c == u'<' || c == u'>') {
            return Fail(options, base, p, "'<' or '>' right after '<'");
        } else if (!c) {
            goto end;
        } else {
            break;
        }
    }

    // state 2: the element name
    {
        // The first unit is taken without a test, as the loop above has ruled out white space,
        // markup and the end zero. A name thus has at least one unit.
        const char16_t* start = p++;
        // In a declaration "?" ends the name too, so "<?xml?>" gives "xml".
        while (!IsNameStop(*p) && !(header && *p == u'?'))
            ++p;
        nameOffset = at(start);
        nameLength = at(p) - nameOffset;
        c = *p;
        if (!c)
            goto end;
        if (c == u'<')
            return Fail(options, base, p, "'<' inside a tag");
        // Must come before RegisterTag, which opens the element and so changes the count tested
        // here.
        if (strict && !closing && !header && !parser.GetOpenTagCount() && parser.HasRootStarted())
            return Fail(options, base, start, "second root element");
        if (strict && !header && (fault = checks.CheckName(start, nameLength, faultAt)))
            return Fail(options, base, faultAt, fault);
        // End tags make no node and cost nothing.
        if (!closing && !nodesLeft--)
            return Fail(options, base, start, kOverBudget);
        // closing is set again below for the "/" of an empty element, so what the tag began as is
        // kept apart from it.
        bool wasClosing = closing;
        // Taken before the registration, so that a failure can tell a wrong name from an end tag
        // with nothing open.
        bool hadOpen = parser.GetOpenTagCount() != 0;
        const uint32_t tagNameLength = nameLength; // the registration zeroes it
        if (!parser.RegisterTag(nameOffset, nameLength, closing, header))
            return Fail(options, base, start,
                hadOpen ? "end tag does not match the open element" : "end tag without an open element");
        startTag = !wasClosing && !header;
        if (startTag) {
            // The new scope starts with its parent's setting and is pushed before the attributes
            // are read, so that an xml:space among them can overwrite it.
            preserveScopes.push_back(!preserveScopes.empty() && preserveScopes.back());
            checks.StartTag(start, tagNameLength);
        } else if (wasClosing) {
            // An end tag leaves its scope as soon as its name has matched, not at its ">".
            if (!preserveScopes.empty())
                preserveScopes.pop_back();
            checks.EndElement();
        }
        if (c == u'>') {
            if (strict && startTag && (fault = checks.EndStartTag(false, faultAt)))
                return Fail(options, base, faultAt, fault);
            parser.RegisterEndOfTag(closing, header);
            closing = header = false;
            ++p;
            inMarkup = false;
            goto text;
        }
        if (c == u'/') {
            if (wasClosing)
                return Fail(options, base, p, "second '/' in a tag");
            if (strict && p[1] != u'>')
                return Fail(options, base, p, "'/' in a tag not followed by '>'");
            // "<x/>" reaches this with the "/" right behind the name; "<x />" sets the same mark
            // in the loop below.
            closing = true;
        }
        // Steps over the unit that ended the name: white space, the "/" just noted or the "?" of a
        // declaration.
        ++p;
    }

inTag: // state 3: inside a tag, between attributes
    for (;;) {
        c = *p;
        if (IsSpace(c)) {
            ++p;
        } else if (c == u'/') {
            if (closing)
                return Fail(options, base, p, "second '/' in a tag");
            if (strict && p[1] != u'>')
                return Fail(options, base, p, "'/' in a tag not followed by '>'");
            closing = true;
            ++p;
        } else if (c == u'<') {
            return Fail(options, base, p, "'<' inside a tag");
        } else if (c == u'>') {
            if (strict && startTag && (fault = checks.EndStartTag(closing, faultAt)))
                return Fail(options, base, faultAt, fault);
            // startTag is needed in this test because an end tag is closing too and has popped its
            // scope at the name; a second pop would take its parent's.
            if (closing && startTag && !preserveScopes.empty())
                preserveScopes.pop_back(); // "<x/>" opened and closed its scope
            parser.RegisterEndOfTag(closing, header);
            closing = header = false;
            ++p;
            inMarkup = false;
            goto text;
        } else if (c == u'?') {
            if (!header)
                return Fail(options, base, p, "'?' inside a tag that does not start with '<?'");
            ++p;
        } else if (!c) {
            goto end;
        } else {
            // closing is still set in an end tag, so this one test refuses attributes both there
            // and after the "/" of an empty element.
            if (closing)
                return Fail(options, base, p, "attribute after '/' or in an end tag");
            break;
        }
    }

    // state 4: the attribute name. Its first unit is taken whatever it is;
    // "/", "<" and ">" inside it are passed over without being counted.
    attributeOffset = at(p);
    attributeLength = 1;
    for (c = *++p; c && !IsSpace(c) && c != u'='; c = *++p) {
        if (c == u'/' || c == u'<' || c == u'>') {
            if (strict)
                return Fail(options, base, p, "'<', '>' or '/' in an attribute name");
            continue;
        }
        ++attributeLength;
    }
    if (!c)
        goto end;
    // The two loops below step before they test, because p stands on a unit already dealt with: a
    // space in the first, the "=" in the second.
    if (c != u'=') {
        // state 5: white space, then "="
        while (IsSpace(*++p)) { }
        if (!*p)
            goto end;
        if (*p != u'=')
            return Fail(options, base, p, "attribute without a value");
    }
    // state 6: white space, then the opening quote
    while (IsSpace(*++p)) { }
    c = *p;
    if (!c)
        goto end;
    if (c != u'"' && c != u'\'')
        return Fail(options, base, p, "attribute value without quotes");
    // state 7: the value, up to the same quote; the slice keeps both quotes.
    valueOffset = at(p);
    // The other kind of quote, "<" and ">" are passed over as part of the value. The zero ends the
    // loop when the closing quote is absent.
    while (*++p != c && *p) { }
    if (!*p)
        goto end;
    // p moves behind the closing quote first, so the length takes in both: for "ab" with its
    // quotes it is 4.
    ++p;
    valueLength = at(p) - valueOffset;
    // Reports values that run into the next name, as in a="1"b="2". A declaration may have its "?"
    // directly behind the last value.
    if (strict && !IsSpace(*p) && *p != u'/' && *p != u'>' && !(header && *p == u'?'))
        return Fail(options, base, p, "attributes not separated by white space");
    {
        if (!nodesLeft--)
            return Fail(options, base, base + attributeOffset, kOverBudget);
        if (strict && !header
            && (fault = checks.AddAttribute(
                    base + attributeOffset, attributeLength, base + valueOffset, valueLength, faultAt)))
            return Fail(options, base, faultAt, fault);
        int space = SpaceValue(base, attributeOffset, attributeLength, valueOffset, valueLength);
        // A result of -1 leaves the inherited setting alone. The declaration opens no scope and so
        // must not change one.
        if (space >= 0 && startTag && !preserveScopes.empty())
            preserveScopes.back() = space == 1;
        parser.RegisterAttribute(attributeOffset, attributeLength, valueOffset, valueLength, header);
    }
    goto inTag;

end: // the units ran out (or a zero ended them)
    // Without strict a text that stops early still counts as read: "<a><b>" returns true with two
    // elements open.
    if (strict) {
        // A zero before the stated length is part of the text; the one at base + length is the end
        // mark.
        if (p < base + length && !*p)
            return Fail(options, base, p, "zero character inside the text");
        // Comes before the test for open elements because "<a><b" would fail both, and the cut tag
        // is the nearer cause.
        if (inMarkup)
            return Fail(options, base, p, "text ends inside markup");
        if (parser.GetOpenTagCount())
            return Fail(options, base, p, "element not closed");
        if (!parser.HasRootStarted())
            return Fail(options, base, p, "no root element");
    }
    return true;
}

bool XMLHelper::HandleCData(XMLParser& parser, uint32_t& position, uint32_t& contentOffset, uint32_t& contentLength)
{
    const char16_t* base = parser.GetXML();
    if (!base || position >= parser.GetXMLLength())
        return false;
    const char16_t* p = base + position;
    if (!StartsWith(p + 1, u"[CDATA["))
        return false;
    // The 8 units are "!" and "[CDATA[". In "<![CDATA[x]]>" the call comes with position 1 and
    // leaves content offset 9, length 1 and position 12, the ">".
    const char16_t* close = FindTriple(p + 8, u']', u']', u'>');
    if (!close)
        return false;
    // The results are written after the end has been found, so a false return leaves the caller's
    // values as they were.
    contentOffset = position + 8;
    contentLength = static_cast<uint32_t>(close - (p + 8));
    position = static_cast<uint32_t>(close + 2 - base);
    return true;
}

bool XMLHelper::HandleComment(XMLParser& parser, uint32_t& position)
{
    const char16_t* base = parser.GetXML();
    if (!base || position >= parser.GetXMLLength())
        return false;
    const char16_t* p = base + position;
    if (p[1] != u'-' || p[2] != u'-')
        return false;
    // The search begins behind "!--", so "<!-->" is not taken as a complete comment.
    const char16_t* close = FindTriple(p + 3, u'-', u'-', u'>');
    if (!close)
        return false;
    position = static_cast<uint32_t>(close + 2 - base);
    return true;
}

// References ----------------------------------------------------------------

char32_t XMLHelper::XMLDecodeAtom(std::u16string_view atom)
{
    // The atom starts with the "&" and comes without its ";": "&#x41" has the digits "41" and
    // gives 4 * 16 + 1 = 65, the letter A.
    if (atom.size() >= 2 && atom[1] == u'#') {
        // Digits only, so that what a reference is does not depend on what
        // follows it; anything else is no reference and stays as it is.
        bool hex = atom.size() >= 3 && (atom[2] == u'x' || atom[2] == u'X');
        std::u16string_view digits = atom.substr(hex ? 3 : 2);
        if (digits.empty())
            return kNotAReference;
        uint32_t value = 0;
        for (char16_t c : digits) {
            uint32_t digit;
            if (hex && IsHexDigit(c))
                digit = HexDigitValue(c);
            else if (!hex && c >= u'0' && c <= u'9')
                digit = c - u'0';
            else
                return kNotAReference;
            // Saturate past the last code point instead of wrapping.
            value = std::min<uint32_t>(value * (hex ? 16 : 10) + digit, 0x110000);
        }
        // Zero, surrogates and values past the last code point have the form of a reference but
        // name no usable character, so they become U+FFFD instead of staying as text.
        if (!value || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return 0xFFFD;
        return value;
    }
    // The minimum keeps substr from throwing on an empty atom. Names are compared exactly, so
    // capitals matter.
    std::u16string_view name = atom.substr(std::min<size_t>(1, atom.size()));
    auto found = std::lower_bound(std::begin(kNamedCharacters), std::end(kNamedCharacters), name,
        [](const NamedCharacter& entry, std::u16string_view key) { return entry.name < key; });
    if (found != std::end(kNamedCharacters) && found->name == name)
        return found->code;
    return kNotAReference;
}

void XMLHelper::AppendNormalized(std::u16string& out, std::u16string_view text, Normalization normalization)
{
    if (normalization == Normalization::kNone) {
        out.append(text);
        return;
    }
    bool attribute = normalization == Normalization::kAttribute;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c != u'\r' && !(attribute && (c == u'\n' || c == u'\t')))
            continue;
        out.append(text.substr(start, i - start));
        // In an attribute a carriage return, line feed or tab becomes a space; elsewhere a
        // carriage return becomes a line feed and tabs stay.
        out.push_back(attribute ? u' ' : u'\n');
        // A carriage return with its line feed counts as one line end: "a", CR, LF, "b" becomes "a
        // b" in an attribute, with one space.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    out.append(text.substr(start));
}

void XMLHelper::AppendDecoded(std::u16string& out, std::u16string_view text, Normalization normalization)
{
    // The next ";" and "&" are remembered once found, so a text full of "&"
    // without ";" is still read in one pass.
    size_t semicolon = 0;
    size_t nextAmpersand = 0;
    bool noSemicolon = false;
    size_t i = 0;
    while (i < text.size()) {
        size_t ampersand = text.find(u'&', i);
        if (ampersand == std::u16string_view::npos) {
            AppendNormalized(out, text.substr(i), normalization);
            return;
        }
        AppendNormalized(out, text.substr(i, ampersand - i), normalization);
        // The remembered ";" is searched for again only when it lies behind the current "&", which
        // keeps the searches to one pass in total.
        if (!noSemicolon && semicolon <= ampersand) {
            semicolon = text.find(u';', ampersand);
            noSemicolon = semicolon == std::u16string_view::npos;
        }
        // No later "&" can begin a reference either, so the rest is copied as it stands.
        if (noSemicolon) {
            AppendNormalized(out, text.substr(ampersand), normalization);
            return;
        }
        if (nextAmpersand <= ampersand)
            nextAmpersand = std::min(text.find(u'&', ampersand + 1), text.size());
        // In "a&b&amp;" the first "&" is at 1, the next at 3 and the ";" at 7. The first is
        // written out alone, the second is decoded, and the result is "a&b&".
        if (nextAmpersand < semicolon) {
            // "&" that starts no reference before the next one stands for itself.
            out.push_back(u'&');
            i = ampersand + 1;
            continue;
        }
        char32_t code = XMLDecodeAtom(text.substr(ampersand, semicolon - ampersand));
        // An unknown reference is kept whole with its "&" and ";". A decoded character skips the
        // normalisation, so "&#10;" stays a line feed even in an attribute.
        if (code == kNotAReference)
            AppendNormalized(out, text.substr(ampersand, semicolon + 1 - ampersand), normalization);
        else
            Unicode::AppendCodePoint(out, code);
        i = semicolon + 1;
    }
}

Ref<String> XMLHelper::Decode(std::u16string_view text, Normalization normalization)
{
    // One pass for a reference or a character the normalisation changes:
    // most values have neither and are taken as they are.
    bool plain = true;
    for (char16_t c : text) {
        if (c == u'&' || (c == u'\r' && normalization != Normalization::kNone)
            || ((c == u'\n' || c == u'\t') && normalization == Normalization::kAttribute)) {
            plain = false;
            break;
        }
    }
    if (plain)
        return String::Create(text);
    std::u16string decoded;
    // Decoding does not lengthen a text, since a reference takes more units than the character it
    // stands for; one reservation is enough.
    decoded.reserve(text.size());
    AppendDecoded(decoded, text, normalization);
    return String::Create(std::move(decoded));
}

Ref<String> XMLHelper::XMLDecode_(const String* text)
{
    if (!text || text->IsEmpty())
        return String::Create();
    if (!IsXMLEncoded(text))
        return *const_cast<String*>(text);
    return Decode(text->View());
}

Ref<String> XMLHelper::XMLDecodeTakingOwnership(Ref<String>&& text)
{
    if (!IsXMLEncoded(text.get()))
        return std::move(text);
    return Decode(text->View());
}

bool XMLHelper::IsXMLEncoded(const String* text)
{
    return text && text->View().find(u'&') != std::u16string_view::npos;
}

// Tree operations -------------------------------------------------------------

XMLTag* XMLHelper::GetFirstSubTag(const XMLTag* tag, const String* name, const Array* prefixes)
{
    if (!tag)
        return nullptr;
    // Without prefixes the first sub-tag of that name is looked up directly. With them the matches
    // are gathered and the first is taken. The pointer returned carries no reference, so it is
    // good while the tree holds the tag.
    if (!prefixes)
        return tag->FindSubTag(name, 0);
    Ref<MutableArray> found = MutableArray::Create();
    tag->FindSubTagsEx(name, prefixes, found);
    return found->IsEmpty() ? nullptr : found->At<XMLTag>(0);
}

void XMLHelper::GetUsedNamespaces(const XMLTag* tag, MutableArray& prefixes, MutableArray& uris)
{
    uint32_t count = tag ? tag->GetAttributeCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        XMLAttribute* attribute = tag->GetAttribute(i);
        std::u16string_view name = attribute->NameView();
        if (name == u"xmlns") {
            // The default namespace is entered with an empty prefix. The arrays are parallel and
            // are added to, not cleared: xmlns:r="u" appends "r" to one and "u" to the other.
            prefixes.Add(String::Create().get());
        } else if (name.size() > 6 && name.substr(0, 6) == u"xmlns:") {
            prefixes.Add(String::Create(name.substr(6)).get());
        } else {
            // Leaves before the URI is added; otherwise the two arrays would get out of step.
            continue;
        }
        uris.Add(attribute->GetUnquotedValue(true).get());
    }
}

RefPtr<String> XMLHelper::GetNamespaceFromURI(const Array* prefixes, const Array* uris, const String* uri)
{
    if (!prefixes || !uris)
        return nullptr;
    std::u16string_view wanted = uri ? uri->View() : std::u16string_view();
    // Arrays of unequal length are read as far as both reach.
    uint32_t count = std::min(prefixes->Count(), uris->Count());
    for (uint32_t i = 0; i < count; ++i) {
        String* candidate = uris->At<String>(i);
        if (candidate && Unicode::EqualsIgnoringCase(candidate->View(), wanted)) {
            String* prefix = prefixes->At<String>(i);
            // An empty string here means the default namespace, while null from this function
            // means that the URI was not found. Callers have to keep the two apart.
            return prefix ? prefix->Copy() : String::Create();
        }
    }
    return nullptr;
}

Ref<String> XMLHelper::PrependNamespace(const String* name, const String* prefix)
{
    std::u16string_view local = name ? name->View() : std::u16string_view();
    // An empty prefix adds no colon, so the default namespace gives the bare name; "a" and "x"
    // otherwise give "a:x" for the name "x".
    if (!prefix || prefix->IsEmpty())
        return String::Create(local);
    std::u16string text(prefix->View());
    text.push_back(u':');
    text.append(local);
    return String::Create(std::move(text));
}

uint32_t XMLHelper::ColorFromXMLColor(const String* text)
{
    if (!text || text->IsEmpty() || text->View()[0] != u'#')
        return 255;
    // Letters count 10 to 35 and the value wraps, as the engine's
    // hexadecimal values do.
    uint32_t value = MobileHelper::HexValueOfUnits(text->View().substr(1));
    // The value moves up by eight bits and the low byte is filled with 255: "#FF0000" gives
    // 0xFF0000FF. Text without the "#" gets the same result as "#000000".
    return value * 256u + 255u;
}

bool XMLHelper::HoldsText(const XMLTag& tag, uint32_t depthLimit, uint32_t depth)
{
    if (tag.HasCText()) {
        const Ref<String> text = tag.GetCTextNow(true);
        for (char16_t c : text->View()) {
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                return true;
        }
    }
    // At the depth limit a tag's own text is still read but its sub-tags are not. Called with
    // limit 1 and depth 0, this looks at the tag and its direct sub-tags, so false means that no
    // text was found that far down.
    for (uint32_t i = 0; depth < depthLimit && i < tag.GetSubTagCount(); ++i) {
        if (const XMLTag* child = tag.GetSubTag(i); child && HoldsText(*child, depthLimit, depth + 1))
            return true;
    }
    return false;
}

bool XMLHelper::IsTagEmpty(const XMLTag* tag)
{
    // A null tag does not count as empty, which lets DeleteTagIfEmpty refuse it by this one test.
    return tag && !tag->GetSubTagCount() && !tag->GetAttributeCount() && !tag->HasCText();
}

bool XMLHelper::DeleteTagIfEmpty(XMLTag* parent, XMLTag* tag)
{
    if (!parent || !IsTagEmpty(tag))
        return false;
    // The parent may hold the last reference, so the caller must not use the tag after a true
    // result.
    parent->DeleteSubTag(tag);
    return true;
}

bool XMLHelper::DeleteTagIfEmptyByName(XMLTag* parent, const String* name)
{
    XMLTag* tag = parent ? parent->FindSubTag(name, 0) : nullptr;
    // True says that no empty tag of that name is left in the way, so an absent tag or parent
    // counts as success. False means that the first match has content and was kept.
    if (!tag)
        return true;
    return DeleteTagIfEmpty(parent, tag);
}

} // namespace kelmo
