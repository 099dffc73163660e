#pragma once

// The XML writer behind the tree's WriteToStream operations: compact UTF-8
// (no line breaks or indentation added), written through a buffer to an
// output stream. The tree is walked with an explicit stack.
//
// Well-formed output whatever the tree holds:
// - Parsed slices go out as they stood in the source, except that an "&"
//   that starts no XML reference is written "&amp;" (a reference the reader
//   decodes but XML does not know, such as a named character of its table or
//   a numeric reference to no character, becomes the numeric reference of
//   what the reader decoded), a "<" in a value "&lt;", and "]]>" in a text
//   "]]&gt;". CDATA text is written inside CDATA markers again.
// - Edited texts are escaped: "&", "<", ">" and the double quote become
//   entity references, a carriage return "&#13;", and the other C0 controls
//   except tab and line feed "_xHHHH_" (the form office documents use for
//   them). Edited values between quotes get the slice treatment, which
//   leaves an already escaped value unchanged.
// - Lone surrogates, U+FFFE and U+FFFF become U+FFFD.
// Names are written as they are.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kelmo {

class BaseBinaryOutputStream;
class XMLAttribute;
class XMLDocument;
class XMLItem;
class XMLTag;

class XMLWriter {
public:
    explicit XMLWriter(BaseBinaryOutputStream& stream);
    XMLWriter(const XMLWriter&) = delete;
    XMLWriter& operator=(const XMLWriter&) = delete;

    // Each answers false once any write has failed; nothing is written after
    // a failure. Flush hands the buffered bytes to the stream.
    bool WriteTag(const XMLTag& tag, int32_t mode);
    bool WriteAttribute(const XMLAttribute& attribute);
    bool WriteName(const XMLItem& item);
    // The declaration (its encoding set to UTF-8) and the root, flushed.
    bool WriteDocument(XMLDocument& document, int32_t mode);
    bool Flush();
    // Text as it stood in a parsed source (see above).
    bool WriteSourceText(std::u16string_view text);

    // A tag whose content (sub-tags and texts) the caller writes in place of
    // the tag's own, for content kept outside the tree: the tag is written
    // with a start and an end tag around what content writes (false fails
    // the write).
    using ContentWriter = std::function<bool(XMLWriter&)>;
    void SetContentWriter(const XMLTag* tag, ContentWriter content)
    {
        m_pContentTag = tag;
        m_content = std::move(content);
    }

    // Escapes an edited text (attribute false) or attribute value (true:
    // tab and line feed become references too, so they survive the
    // normalisation of attribute values) in UTF-16, as stored in the tree.
    static void AppendEscaped(std::u16string& out, std::u16string_view text, bool attribute);
    // UTF-16 to UTF-8; lone surrogates, U+FFFE and U+FFFF become U+FFFD.
    static void AppendUTF8(std::string& out, std::u16string_view text);

private:
    // Opens an element; true when it stays open for its sub-tags.
    bool OpenTag(const XMLTag& tag, int32_t mode);
    void CloseTag(const XMLTag& tag);
    void PutAttributes(const XMLTag& tag);
    // Writes the tag's text runs from run on that stand before the sub-tag
    // at index (or earlier), moving run past them.
    void PutTextRuns(const XMLTag& tag, uint32_t& run, uint32_t index);
    // A slice (or, edited, a value set by a caller: then C0 controls are
    // escaped too) between quote characters (0 for element text).
    void PutSource(std::u16string_view text, char16_t quote, bool edited);
    void PutEditedText(std::u16string_view text);
    void PutValue(std::u16string_view value, bool edited);
    void PutCData(std::u16string_view text);
    void Put(std::string_view bytes) { m_buffer.append(bytes); }
    void Put(char byte) { m_buffer.push_back(byte); }
    void PutName(const XMLItem& item);
    void MaybeFlush()
    {
        if (m_buffer.size() >= kFlushSize)
            Flush();
    }

    // Bytes gathered before they go to the stream in one write.
    static constexpr size_t kFlushSize = 64 * 1024;
    BaseBinaryOutputStream& m_stream;
    std::string m_buffer;
    const XMLTag* m_pContentTag = nullptr;
    ContentWriter m_content;
    bool m_bFailed = false;
};

} // namespace kelmo
