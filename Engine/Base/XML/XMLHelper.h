#pragma once

// The XML reader's entry points, its state machine, reference decoding and
// the tree operations that work on more than one tag.
//
// The reader makes one pass over the UTF-16 units of the text. Names,
// attribute values (with their quotes) and element texts become slices of
// the document's buffer; nothing is copied during the parse. It is lenient
// by default: a text that ends inside a tag or with elements open gives the
// tree read so far (XMLParserOptions::m_bStrict refuses that and anything
// else that is not well formed). It fails on markup that cannot be read as
// elements and attributes, and on a text that would make more nodes than
// XMLLimits allows, and says where in the options it was given.
//
// White space alone between tags is layout and is not kept, except where
// xml:space="preserve" holds (it holds for the element that says so and its
// content, until an xml:space="default") or the options ask to keep it.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelmo {

class XMLHelper {
public:
    XMLHelper() = delete;

    // Entry points: a new document the caller owns, or null when the text
    // is not well formed in the reader's sense.
    //
    // With utf8Bytes the text's units are the bytes of a UTF-8 text, one per
    // unit (a zero unit ends it); null when they are not valid UTF-8.
    static RefPtr<XMLDocument> ParseXML(const String* text, bool utf8Bytes, bool preserveSpaces);
    // A UTF-16 buffer: with takeOver the document adopts it (a std::malloc
    // block, freed with the document, also when the parse fails); otherwise
    // it copies length units. Default options; the fourth flag has no effect.
    static RefPtr<XMLDocument> ParseXML(char16_t* buffer, uint32_t length, bool takeOver, bool unused);
    // The bytes of a file or package part: UTF-8, or UTF-16 with a byte
    // order mark; a UTF-8 byte order mark is dropped. Null when the bytes are
    // not valid in their encoding (with the options' error set) or the text
    // is not well formed. Texts of 4 GiB or more are refused.
    static RefPtr<XMLDocument> ParseXMLData(const uint8_t* bytes, size_t length, XMLParserOptions& options);
    // The two halves of ParseXMLData, for a reader that looks at the text
    // before (or instead of) building its tree: the bytes decoded into a
    // block of units code units and room for one more (false, with the
    // options' error set, where ParseXMLData would fail on the encoding),
    // and a document parsed over such a block.
    static bool DecodeXMLData(
        const uint8_t* bytes, size_t length, XMLParserOptions& options, ByteBlock& block, uint32_t& units);
    static RefPtr<XMLDocument> ParseXMLBlock(ByteBlock&& block, uint32_t units, XMLParserOptions& options);
    // The state machine over the parser's buffer.
    static bool ParseXMLEx(XMLParser& parser, XMLParserOptions& options);

    // At the "!" of "<!": whether a CDATA section or a comment starts there.
    // On true the position is moved to the closing ">" (and the section's
    // content is handed back); a section or comment without its end is not one.
    static bool HandleCData(XMLParser& parser, uint32_t& position, uint32_t& contentOffset, uint32_t& contentLength);
    static bool HandleComment(XMLParser& parser, uint32_t& position);

    // Character and entity references. The five XML entities, the reader's
    // table of named characters, and numeric references in decimal ("&#65;")
    // and hexadecimal ("&#x41;") are decoded, one level only; a numeric
    // reference that names no character (0, a surrogate, beyond U+10FFFF)
    // gives U+FFFD; an unknown name, a numeric form with other units than
    // its digits, and an "&" without ";" stay as they are. Results are
    // owned by the caller.
    static Ref<String> XMLDecode_(const String* text);
    static Ref<String> XMLDecode(const String* text) { return XMLDecode_(text); }
    static Ref<String> XMLDecodeTakingOwnership(Ref<String>&& text);
    static bool IsXMLEncoded(const String* text);
    // The atom is "&" and a name, or "&#" and digits, without the ";". The
    // code point it stands for, or kNotAReference for an unknown name.
    static constexpr char32_t kNotAReference = 0xFFFFFFFF;
    static char32_t XMLDecodeAtom(std::u16string_view atom);

    // How a text of the document is read when it is decoded: as XML reads
    // it, line ends ("\r\n", "\r") become "\n" (kText), and in attribute
    // values every literal tab, line end and line feed becomes a space
    // (kAttribute); characters given by references are kept as they are.
    enum class Normalization { kNone, kText, kAttribute };
    static Ref<String> Decode(std::u16string_view text, Normalization normalization = Normalization::kNone);
    static void AppendDecoded(
        std::u16string& out, std::u16string_view text, Normalization normalization = Normalization::kNone);
    // The normalisation alone, for text that holds no references (CDATA).
    static void AppendNormalized(std::u16string& out, std::u16string_view text, Normalization normalization);

    // The reader's white space: 9 to 13, space, en space and em space.
    static bool IsWhiteSpace(char16_t c) noexcept
    {
        return (c >= 9 && c <= 13) || c == 32 || c == 0x2002 || c == 0x2003;
    }

    // Tree operations.
    // The first sub-tag found by FindSubTags (or FindSubTagsEx with prefixes); borrowed.
    static XMLTag* GetFirstSubTag(const XMLTag* tag, const String* name, const Array* prefixes);
    // Each "xmlns" (empty prefix) and "xmlns:p" attribute of the tag appends
    // its prefix and unquoted, decoded value; the arrays stay in step.
    static void GetUsedNamespaces(const XMLTag* tag, MutableArray& prefixes, MutableArray& uris);
    // The prefix of the first URI equal to uri ignoring case, or null.
    static RefPtr<String> GetNamespaceFromURI(const Array* prefixes, const Array* uris, const String* uri);
    static Ref<String> PrependNamespace(const String* name, const String* prefix);
    // "#RRGGBB" gives 0xRRGGBBFF; any other text 255 (opaque black).
    static uint32_t ColorFromXMLColor(const String* text);
    static bool IsTagEmpty(const XMLTag* tag);
    // Whether any text other than spaces, tabs and line ends lies under tag,
    // looked for down to depthLimit levels below it (depth counts from 0).
    static bool HoldsText(const XMLTag& tag, uint32_t depthLimit, uint32_t depth = 0);
    static bool DeleteTagIfEmpty(XMLTag* parent, XMLTag* tag);
    static bool DeleteTagIfEmptyByName(XMLTag* parent, const String* name);

private:
    // detectEncoding: byte order marks (and UTF-16 without one) are
    // recognised; otherwise the bytes are UTF-8.
    static RefPtr<XMLDocument> ParseBytes(
        const uint8_t* bytes, size_t length, XMLParserOptions& options, bool detectEncoding);
    static bool DecodeBytes(const uint8_t* bytes, size_t length, XMLParserOptions& options, bool detectEncoding,
        ByteBlock& block, uint32_t& units);
};

} // namespace kelmo
