/*
 * Turns an element tree into UTF-8 XML. Output gathers in a byte buffer that Flush hands to the
 * stream, and a failure sets a flag that makes later writing calls answer false. WriteTag walks
 * the tree with its own stack: OpenTag writes an element's start and, unless sub-tags follow, the
 * whole rest of it. Slices of the source keep the references XML can read, while edited text is
 * taken literally and escaped. The tree's own writing operations each use a new writer and succeed
 * only if the flush does too.
 */
#include "Engine/Base/XML/XMLWriter.h"

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLTag.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace kelmo {

namespace {

enum : uint8_t {
    kPlainSource = 1, // copied from a slice as it is
    kPlainEdited = 2, // copied from an edited text as it is
    kPlainValue = 4, // copied from an edited value between quotes as it is
};

// Covers units below 128 only, so callers test that before they index it. A source slice keeps
// even control units as they stand, an edited value only tab, line feed and carriage return, an
// edited text only tab and line feed.
constexpr auto kWriteClasses = [] {
    std::array<uint8_t, 128> classes {};
    for (int c = 0; c < 128; ++c)
        classes[c] = kPlainSource | (c >= 0x20 || c == '\t' || c == '\n' || c == '\r' ? kPlainValue : 0);
    for (int c = 0x20; c < 128; ++c)
        classes[c] |= kPlainEdited;
    classes['\t'] |= kPlainEdited;
    classes['\n'] |= kPlainEdited;
    // Both quotes stop a source or value run so that PutSource can compare them with the enclosing
    // quote. In edited text the apostrophe stays plain.
    for (char c : { '&', '<', '>', '"', '\'' })
        classes[static_cast<unsigned char>(c)] &= ~(kPlainSource | kPlainValue);
    for (char c : { '&', '<', '>', '"' })
        classes[static_cast<unsigned char>(c)] &= ~kPlainEdited;
    return classes;
}();

bool IsSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Characters XML 1.0 allows.
bool IsXMLChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// "&" and a name XML predefines, or a numeric reference in XML's own form
// to a character XML allows.
bool IsXMLReference(std::u16string_view atom)
{
    // The atom comes without its ";", so "&amp;" is seen here as "&amp".
    if (atom == u"&amp" || atom == u"&lt" || atom == u"&gt" || atom == u"&quot" || atom == u"&apos")
        return true;
    if (atom.size() < 3 || atom[1] != u'#')
        return false;
    // XML takes only a small x: in "&#X41" the X is read as a decimal digit and the atom is
    // refused.
    bool hex = atom[2] == u'x';
    std::u16string_view digits = atom.substr(hex ? 3 : 2);
    if (digits.empty())
        return false;
    uint32_t value = 0;
    for (char16_t c : digits) {
        uint32_t digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            digit = (c | 0x20) - u'a' + 10;
        else
            return false;
        // The ceiling keeps long digit runs from wrapping round, and IsXMLChar refuses the ceiling
        // itself.
        value = std::min<uint32_t>(value * (hex ? 16 : 10) + digit, 0x110000);
    }
    return IsXMLChar(value);
}

// Only the low byte of c is written, so c must be below 0x100: 0x1F gives _x001F_. XML 1.0 does
// not allow such a control character even as a numeric reference.
template <typename Out> void AppendControlEscape(Out& out, char16_t c)
{
    static const char kHex[] = "0123456789ABCDEF";
    const char text[] = { '_', 'x', '0', '0', kHex[(c >> 4) & 0xF], kHex[c & 0xF], '_' };
    for (char t : text)
        out.push_back(static_cast<typename Out::value_type>(t));
}

template <typename Out> void AppendASCII(Out& out, std::string_view text)
{
    for (char t : text)
        out.push_back(static_cast<typename Out::value_type>(t));
}

void AppendDecimalReference(std::string& out, char32_t c)
{
    // Large enough for any 32-bit value, which has at most ten digits. U+00A0 comes out as
    // "&#160;".
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, static_cast<uint32_t>(c));
    out.append("&#");
    out.append(digits, static_cast<size_t>(result.ptr - digits));
    out.push_back(';');
}

// Each unit must be below 0x80, since the cast would cut a larger one to a wrong byte.
void AppendNarrow(std::string& out, std::u16string_view ascii)
{
    size_t start = out.size();
    out.resize(start + ascii.size());
    char* target = out.data() + start;
    for (size_t i = 0; i < ascii.size(); ++i)
        target[i] = static_cast<char>(ascii[i]);
}

} // namespace

XMLWriter::XMLWriter(BaseBinaryOutputStream& stream) : m_stream(stream) { }

void XMLWriter::AppendUTF8(std::string& out, std::u16string_view text)
{
    size_t n = text.size();
    out.reserve(out.size() + n);
    for (size_t i = 0; i < n;) {
        char16_t c = text[i];
        if (c < 0x80) {
            size_t j = i + 1;
            while (j < n && text[j] < 0x80)
                ++j;
            AppendNarrow(out, text.substr(i, j - i));
            i = j;
            continue;
        }
        char32_t code = c;
        ++i;
        if (c >= 0xD800 && c <= 0xDBFF && i < n && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F
            // 98 80.
            code = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i] - 0xDC00);
            ++i;
        } else if (IsSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            // Half a pair, 0xFFFE and 0xFFFF are not XML characters, so the replacement character
            // is written for them.
            code = 0xFFFD;
        }
        if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        }
        // The last byte is the same for the two, three and four byte forms. ASCII has already gone
        // out above.
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

void XMLWriter::AppendEscaped(std::u16string& out, std::u16string_view text, bool attribute)
{
    out.reserve(out.size() + text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // In an attribute, tab and line feed become references, because an XML reader turns the
        // bare ones into spaces. The apostrophe is left alone, so an escaped value fits between
        // double quotes only.
        if (c < 128 && (kWriteClasses[c] & kPlainEdited) && !(attribute && (c == u'\t' || c == u'\n'))) {
            out.push_back(c);
            continue;
        }
        switch (c) {
        case u'&':
            out.append(u"&amp;");
            continue;
        case u'<':
            out.append(u"&lt;");
            continue;
        case u'>':
            out.append(u"&gt;");
            continue;
        case u'"':
            out.append(u"&quot;");
            continue;
        case u'\t':
            out.append(u"&#9;");
            continue;
        case u'\n':
            out.append(u"&#10;");
            continue;
        case u'\r':
            // A bare carriage return would be read back as a line feed.
            out.append(u"&#13;");
            continue;
        default:
            break;
        }
        if (c < 0x20) {
            AppendControlEscape(out, c);
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF) {
            // Both halves are copied and i moves past the second, which alone would have become
            // U+FFFD.
            out.push_back(c);
            out.push_back(text[++i]);
        } else if (IsSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            out.push_back(0xFFFD);
        } else {
            out.push_back(c);
        }
    }
}

namespace {

// Writes the units from i on that need no care: ASCII units of the plain
// class and non-ASCII units (as UTF-8). Answers the index of the first ASCII
// unit that needs care, or the length when none is left.
size_t AppendPlainRun(std::string& out, std::u16string_view text, size_t i, uint8_t plain)
{
    size_t n = text.size();
    while (i < n) {
        size_t j = i;
        while (j < n && text[j] < 128 && (kWriteClasses[text[j]] & plain))
            ++j;
        AppendNarrow(out, text.substr(i, j - i));
        if (j == n || text[j] < 128)
            return j;
        // The non-ASCII run is taken whole, so a surrogate pair is never split between two calls
        // of AppendUTF8.
        size_t k = j + 1;
        while (k < n && text[k] >= 128)
            ++k;
        XMLWriter::AppendUTF8(out, text.substr(j, k - j));
        i = k;
    }
    return n;
}

} // namespace

void XMLWriter::PutSource(std::u16string_view text, char16_t quote, bool edited)
{
    // An edited value differs from a source slice only in its control units, which get the _x00NN_
    // form. References in it are still treated as references.
    const uint8_t plain = edited ? kPlainValue : kPlainSource;
    // The next ";" and "&" are remembered once found (see XMLHelper::AppendDecoded).
    size_t semicolon = 0;
    size_t nextAmpersand = 0;
    bool noSemicolon = false;
    size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        size_t j = AppendPlainRun(m_buffer, text, i, plain);
        if (j == n)
            return;
        char16_t c = text[j];
        i = j + 1;
        switch (c) {
        case u'<':
            Put("&lt;");
            continue;
        case u'>':
            // A bare ">" is allowed except at the end of "]]>" in text, so only that one is
            // escaped. Between quotes it stays.
            Put(!quote && j >= 2 && text[j - 1] == u']' && text[j - 2] == u']' ? "&gt;" : ">");
            continue;
        case u'"':
        case u'\'':
            // Text passes 0 as its quote, which no unit here equals, so both kinds go out bare.
            // Inside a value only the enclosing kind would end it early.
            if (c != quote)
                Put(static_cast<char>(c));
            else
                Put(c == u'"' ? "&quot;" : "&apos;");
            continue;
        case u'&':
            break;
        default:
            AppendControlEscape(m_buffer, c);
            continue;
        }
        // "&": kept when it starts a reference XML reads as the reader does.
        if (!noSemicolon && semicolon <= j) {
            // Searched again only once j has passed the last one found, so a slice with many "&"
            // is not scanned from each of them to its end.
            semicolon = text.find(u';', j);
            noSemicolon = semicolon == std::u16string_view::npos;
        }
        if (noSemicolon) {
            Put("&amp;");
            continue;
        }
        if (nextAmpersand <= j)
            nextAmpersand = std::min(text.find(u'&', j + 1), n);
        // Another "&" comes before the ";", so this one starts nothing: in "a & b &amp;" the first
        // is at 2, the next at 6 and the ";" at 10.
        if (nextAmpersand < semicolon) {
            Put("&amp;");
            continue;
        }
        std::u16string_view atom = text.substr(j, semicolon - j);
        char32_t code = XMLHelper::XMLDecodeAtom(atom);
        // i still stands just after the "&", so what follows it is written as ordinary text.
        if (code == XMLHelper::kNotAReference) {
            Put("&amp;");
            continue;
        }
        if (IsXMLReference(atom)) {
            // Copied with its ";" and not decoded, so the form the source used survives.
            AppendNarrow(m_buffer, text.substr(j, semicolon + 1 - j));
        } else if (IsXMLChar(code)) {
            // The reader knows this reference but XML does not define it, so the character goes
            // out by number.
            AppendDecimalReference(m_buffer, code);
        } else if (code < 0x20) {
            AppendControlEscape(m_buffer, static_cast<char16_t>(code));
        } else {
            // Left for codes that are neither XML characters nor below 0x20, such as a lone
            // surrogate's.
            AppendDecimalReference(m_buffer, 0xFFFD);
        }
        i = semicolon + 1;
    }
}

// The text is literal: an "&" is escaped even where it looks like a reference, so "&lt;" goes out
// as "&amp;lt;". Without this a reader would get "<" back.
void XMLWriter::PutEditedText(std::u16string_view text)
{
    size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        size_t j = AppendPlainRun(m_buffer, text, i, kPlainEdited);
        if (j == n)
            return;
        char16_t c = text[j];
        i = j + 1;
        switch (c) {
        case u'&':
            Put("&amp;");
            break;
        case u'<':
            Put("&lt;");
            break;
        case u'>':
            Put("&gt;");
            break;
        case u'"':
            Put("&quot;");
            break;
        case u'\r':
            Put("&#13;");
            break;
        default:
            // Only control units other than tab, line feed and carriage return get here.
            AppendControlEscape(m_buffer, c);
            break;
        }
    }
}

void XMLWriter::PutValue(std::u16string_view value, bool edited)
{
    // Two units are needed, or a single quote mark would count as both the opening and the closing
    // one.
    if (value.size() >= 2 && (value[0] == u'"' || value[0] == u'\'') && value.back() == value[0]) {
        Put(static_cast<char>(value[0]));
        PutSource(value.substr(1, value.size() - 2), value[0], edited);
        Put(static_cast<char>(value[0]));
    } else {
        // A value stored without its quotes goes out as it is.
        AppendUTF8(m_buffer, value);
    }
}

void XMLWriter::PutCData(std::u16string_view text)
{
    Put("<![CDATA[");
    size_t start = 0;
    // A section cannot hold "]]>", so it is split between the brackets and the ">". For "a]]>b"
    // end is 1: the first section gets "a]]", and start becomes 3, so the next begins with ">b".
    for (size_t end; (end = text.find(u"]]>", start)) != std::u16string_view::npos; start = end + 2) {
        AppendUTF8(m_buffer, text.substr(start, end + 2 - start));
        Put("]]><![CDATA[");
    }
    AppendUTF8(m_buffer, text.substr(start));
    Put("]]>");
}

void XMLWriter::PutName(const XMLItem& item)
{
    AppendUTF8(m_buffer, item.NameView());
}

// Answers true when sub-tags are still to come, and then the caller must write them, the text runs
// and the end tag. False means the element is complete, or was a header without a name, for which
// nothing is written.
bool XMLWriter::OpenTag(const XMLTag& tag, int32_t mode)
{
    bool header = tag.IsHeaderTag();
    if (header && !tag.HasName())
        return false;
    Put('<');
    if (header)
        Put('?');
    PutName(tag);
    PutAttributes(tag);
    const uint32_t attributes = tag.GetAttributeCount();
    // The callback's output takes the place of this element's own text and sub-tags; its name and
    // attributes are still written. A failure is only noted here and stops WriteTag's loop.
    if (&tag == m_pContentTag && !header) {
        Put('>');
        if (!m_content(*this))
            m_bFailed = true;
        CloseTag(tag);
        return false;
    }
    if (header) {
        Put("?>");
        return false;
    }
    String* edited = tag.GetCTextOverride();
    // An empty CDATA section counts as content, so it is written and not folded into "/>".
    bool content = tag.GetSubTagCount() || !tag.CTextSourceView().empty() || tag.IsCTextCData()
        || (edited && !edited->IsEmpty()) || tag.GetTextRunCount();
    if (!content) {
        // Mode 0: always "/>"; mode 1: a start and an end tag when there are
        // no attributes; any other mode: as the tag asks (the reader asks
        // for the form the source had).
        bool expand = mode == 0 ? false : mode == 1 ? !attributes : tag.GetExpandEmptyTag();
        if (!expand) {
            Put("/>");
            return false;
        }
    }
    Put('>');
    if (edited) {
        // An edited text stands for the whole content of a leaf only.
        if (!tag.GetSubTagCount())
            PutEditedText(edited->View());
    } else if (tag.IsCTextCData())
        PutCData(tag.CTextView());
    else if (!tag.GetSubTagCount() || !tag.CTextView().empty())
        // Before sub-tags, text of white space alone is layout the reader
        // dropped; a leaf keeps it.
        PutSource(tag.CTextSourceView(), 0, false);
    if (tag.GetSubTagCount())
        return true;
    uint32_t run = 0;
    // A leaf has no sub-tags to place the runs between, so the largest index lets them all
    // through.
    PutTextRuns(tag, run, UINT32_MAX);
    CloseTag(tag);
    return false;
}

void XMLWriter::PutAttributes(const XMLTag& tag)
{
    for (uint32_t i = 0, count = tag.GetAttributeCount(); i < count; ++i) {
        const XMLAttribute* attribute = tag.GetAttribute(i);
        Put(' ');
        PutName(*attribute);
        Put('=');
        PutValue(attribute->ValueView(), attribute->HasEditedValue());
    }
}

// Writes the runs that belong before sub-tag number index and moves run past them, so a later call
// goes on from there. The loop stops at the first larger index, so runs must be in rising order.
// With runs at 1 and 2, index 0 writes nothing, index 1 the first and index 2 the second.
void XMLWriter::PutTextRuns(const XMLTag& tag, uint32_t& run, uint32_t index)
{
    uint32_t count = tag.GetTextRunCount();
    for (; run < count && tag.GetTextRun(run).index <= index; ++run) {
        const XMLTextRun& text = tag.GetTextRun(run);
        if (text.cdata)
            PutCData(tag.TextRunView(text));
        else
            PutSource(tag.TextRunSourceView(text), 0, false);
    }
}

void XMLWriter::CloseTag(const XMLTag& tag)
{
    Put("</");
    PutName(tag);
    Put('>');
}

bool XMLWriter::WriteTag(const XMLTag& tag, int32_t mode)
{
    if (m_bFailed)
        return false;
    // Each open element with the index of its next sub-tag and text run.
    struct Frame {
        const XMLTag* tag;
        uint32_t next;
        uint32_t run;
    };
    // An explicit stack keeps deep nesting off the call stack.
    std::vector<Frame> stack;
    if (OpenTag(tag, mode))
        stack.push_back({ &tag, 0, 0 });
    MaybeFlush();
    while (!stack.empty() && !m_bFailed) {
        // This reference is not valid after a push_back below, so next and run are moved on before
        // it and the frame is not touched afterwards.
        Frame& frame = stack.back();
        const XMLTag* current = frame.tag;
        PutTextRuns(*current, frame.run, frame.next);
        if (frame.next < current->GetSubTagCount()) {
            const XMLTag* child = current->GetSubTag(frame.next++);
            if (OpenTag(*child, mode))
                stack.push_back({ child, 0, 0 });
        } else {
            // The call above wrote runs up to the sub-tag count; this one takes those with a
            // larger index.
            PutTextRuns(*current, frame.run, UINT32_MAX);
            CloseTag(*current);
            stack.pop_back();
        }
        MaybeFlush();
    }
    return !m_bFailed;
}

bool XMLWriter::WriteAttribute(const XMLAttribute& attribute)
{
    if (m_bFailed)
        return false;
    PutName(attribute);
    Put('=');
    PutValue(attribute.ValueView(), attribute.HasEditedValue());
    MaybeFlush();
    return !m_bFailed;
}

bool XMLWriter::WriteName(const XMLItem& item)
{
    if (m_bFailed)
        return false;
    PutName(item);
    MaybeFlush();
    return !m_bFailed;
}

// Follows the rules for text, not for values: quotes stay bare and the ">" of "]]>" is escaped.
bool XMLWriter::WriteSourceText(std::u16string_view text)
{
    if (m_bFailed)
        return false;
    PutSource(text, 0, false);
    MaybeFlush();
    return !m_bFailed;
}

bool XMLWriter::Flush()
{
    // A failure lasts: nothing more is sent, so the stream gets no later piece after a gap.
    if (m_bFailed)
        return false;
    // Written in pieces that a stream's 32-bit count can carry.
    constexpr size_t kPiece = 1u << 30;
    // A buffer of 2.5 GiB goes out as pieces of 1, 1 and 0.5 GiB.
    for (size_t offset = 0; offset < m_buffer.size(); offset += kPiece) {
        uint32_t count = static_cast<uint32_t>(std::min(kPiece, m_buffer.size() - offset));
        if (!MobileHelper::WriteData(&m_stream, reinterpret_cast<const uint8_t*>(m_buffer.data() + offset), 0, count)) {
            m_bFailed = true;
            break;
        }
    }
    // Emptied after a failure too; the bytes not written are given up.
    m_buffer.clear();
    return !m_bFailed;
}

// The tree's writing operations ------------------------------------------------

bool XMLItem::WriteNameToStream(BaseBinaryOutputStream& stream) const
{
    XMLWriter writer(stream);
    // Flush runs only after a successful write, so true means the stream took the bytes as well.
    return writer.WriteName(*this) && writer.Flush();
}

bool XMLAttribute::WriteToStream(BaseBinaryOutputStream& stream, int32_t)
{
    XMLWriter writer(stream);
    return writer.WriteAttribute(*this) && writer.Flush();
}

bool XMLTag::WriteToStream(BaseBinaryOutputStream& stream, int32_t mode)
{
    XMLWriter writer(stream);
    return writer.WriteTag(*this, mode) && writer.Flush();
}

bool XMLDocument::WriteToStream(BaseBinaryOutputStream& stream, int32_t mode)
{
    XMLWriter writer(stream);
    // WriteDocument does its own flush, unlike WriteTag and WriteAttribute.
    return writer.WriteDocument(*this, mode);
}

// Changes the document: an XML declaration in the tree is left with the encoding UTF-8, the only
// one this writer produces. The header and the root are used without a null test, so both must
// exist.
bool XMLWriter::WriteDocument(XMLDocument& document, int32_t mode)
{
    XMLTag* header = document.GetHeaderTag();
    // Only an XML declaration names an encoding; another processing
    // instruction read as the header is left as it was.
    if (header->NameView() == u"xml") {
        // A new encoding goes right after the version: a declaration's
        // attributes have a fixed order, and standalone comes last.
        if (header->FindAttribute(KSTR("encoding"))) {
            header->SetAttribute(KSTR("encoding"), KSTR("UTF-8"));
        } else {
            uint32_t index = 0;
            XMLAttribute* version = header->FindAttribute_(KSTR("version"), index);
            RefPtr<String> value = XMLAttribute::MakeValue(KSTR("UTF-8"), false, true);
            // With version at 0 the encoding goes in at 1, ahead of a standalone that stood there.
            header->InsertAttribute(
                XMLAttribute::Create(KSTR("encoding"), value.get()), version ? index + 1 : UINT32_MAX);
        }
    }
    if (!WriteTag(*header, mode))
        return false;
    // A header without a name wrote nothing, so the space that followed it is left out too.
    if (header->HasName())
        AppendUTF8(m_buffer, document.GetPrologSpace());
    // The root is written after the header and its space because they share one buffer, which goes
    // out in the order it was filled.
    return WriteTag(*document.GetRootTag(), mode) && Flush();
}

} // namespace kelmo
