// Plain-text files: the encoding detected from the bytes, one paragraph per
// line with the line end that ended it, and the bytes written back.

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/UTF8Helper.h"

#include <cmath>
#include <limits>

namespace kelmo::wp {

namespace {

// Windows-1252's characters for 0x80-0x9F; 0 where it defines none (those
// bytes read as their ISO 8859-1 code points).
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, //
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178, //
};

// Gives direct access to the string of the paragraph's first block, adding an empty text block
// when the first child is missing or is not text. The reference points into that block, so it is
// good only while the block lives.
std::u16string& TextOfFirstBlock(Paragraph& paragraph)
{
    auto* block = DynamicCast<TextBlock>(paragraph.objectAtIndex(0));
    if (!block) {
        paragraph.addText(u"");
        block = DynamicCast<TextBlock>(paragraph.objectAtIndex(0));
    }
    return block->mutableText().Storage();
}

// The character loop: a paragraph per line, each remembering its line end;
// a line end that ends the text makes no paragraph. Past the paragraph cap
// line ends stay in the text.
template <typename UnitAt> void ReadCharacters(Document& document, size_t count, UnitAt unitAt, TextReading* reading)
{
    // Made before the loop, so even a count of 0 yields one empty paragraph; callers that want
    // none must not come here.
    Paragraph* paragraph = &document.makeParagraph();
    std::u16string* text = &TextOfFirstBlock(*paragraph);
    const uint32_t cap = TextLimits::Current().maxParagraphs;
    uint32_t paragraphs = 1;
    for (size_t i = 0; i < count; ++i) {
        const char16_t unit = unitAt(i);
        if (unit != u'\r' && unit != u'\n') {
            text->push_back(unit);
            continue;
        }
        LineEnd end = unit == u'\r' ? LineEnd::CR : LineEnd::LF;
        size_t width = 1;
        // A pair of different characters is one line end, matched from the left: LF CR LF reads as
        // LFCR and then LF, while CR CR LF reads as CR and then CRLF. Since the units are written
        // back in the same order, the grouping does not alter the text.
        if (i + 1 < count) {
            const char16_t next = unitAt(i + 1);
            if (unit == u'\r' && next == u'\n')
                end = LineEnd::CRLF, width = 2;
            else if (unit == u'\n' && next == u'\r')
                end = LineEnd::LFCR, width = 2;
        }
        // With a cap of 3, "a\nb\nc\nd" gives the paragraphs "a", "b" and "c\nd". Both units of a
        // pair are kept, and the paragraph's lineEnd stays unset because the line end is now part
        // of its text.
        if (paragraphs >= cap) {
            text->push_back(unit);
            if (width == 2)
                text->push_back(unitAt(i + 1));
            i += width - 1;
            if (reading)
                reading->paragraphsCut = true;
            continue;
        }
        paragraph->lineEnd = end;
        // Only the first line end is remembered for the document; later ones of another kind stay
        // with their own paragraphs.
        if (document.textLineEnd == LineEnd::None)
            document.textLineEnd = end;
        // Steps over the second unit of a pair; the loop's own increment passes the first.
        i += width - 1;
        // "a\n" stops here with one paragraph that remembers LF, so the writer can tell it from
        // "a".
        if (i + 1 >= count)
            break;
        paragraph = &document.makeParagraph();
        text = &TextOfFirstBlock(*paragraph);
        ++paragraphs;
    }
}

void ReadEightBit(Document& document, std::span<const uint8_t> bytes, TextReading* reading)
{
    document.textEncoding = TextEncoding::EightBit;
    ReadCharacters(
        document, bytes.size(), [&](size_t i) { return CharacterOfEightBitByte(bytes[i]); }, reading);
}

void ReadSixteenBit(
    Document& document, std::span<const uint8_t> bytes, bool bigEndian, TextEncoding encoding, TextReading* reading)
{
    document.textEncoding = encoding;
    // An odd byte left over is not a character.
    ReadCharacters(
        document, bytes.size() / 2,
        [&](size_t i) {
            // The unit is put together from single bytes, so neither the machine's byte order nor
            // the alignment of the data matters.
            const uint8_t low = bytes[2 * i + (bigEndian ? 1 : 0)];
            const uint8_t high = bytes[2 * i + (bigEndian ? 0 : 1)];
            return static_cast<char16_t>(low | (high << 8));
        },
        reading);
}

// Unmarked bytes of even length are UTF-16LE when most of their 16-bit
// units are below 256: 90 % once 100 are read, else 50 % of all.
bool LooksLikeUTF16LE(std::span<const uint8_t> bytes)
{
    uint64_t small = 0;
    uint64_t read = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        ++read;
        // Little-endian order puts the high byte second, so a zero there means a unit below 256.
        if (bytes[i + 1] == 0)
            ++small;
        // Tested again after each unit from the 100th on, so a text that misses the mark at first
        // can still reach it. The percentage is cut, not rounded: 179 of 200 is 89.5, counts as 89
        // and does not pass.
        if (read >= 100 && std::trunc(100.0 * double(small) / double(read)) >= 90)
            return true;
    }
    return read && std::trunc(100.0 * double(small) / double(read)) >= 50;
}

void AppendLineEnd(std::u16string& out, LineEnd end)
{
    switch (end) {
    // A paragraph without a line end of its own, such as one that was last when read and now has
    // another after it, is separated by CR LF.
    case LineEnd::None:
    case LineEnd::CRLF:
        out += u"\r\n";
        break;
    case LineEnd::LF:
        out += u'\n';
        break;
    case LineEnd::CR:
        out += u'\r';
        break;
    case LineEnd::LFCR:
        out += u"\n\r";
        break;
    }
}

// Writes the children in order and calls itself for the content of table cells. root is true just
// for the document itself, because only its last paragraph may write a line end after it. Children
// that are neither paragraphs nor tables write nothing.
void AppendContainer(const DocumentObjectContainer& container, bool root, TextSave how, std::u16string& out)
{
    const size_t count = container.objectCount();
    for (size_t i = 0; i < count; ++i) {
        BaseChildObject* child = container.objectAtIndex(static_cast<int64_t>(i));
        const bool last = i + 1 == count;
        if (auto* paragraph = DynamicCast<Paragraph>(child)) {
            for (const Ref<BaseChildObject>& object : paragraph->objects()) {
                auto* block = DynamicCast<TextBlock>(object.get());
                // A picture (any block that holds no text) stands as one
                // 0x01, as in a word-processing document's text.
                if (!block) {
                    out += u'\x01';
                    continue;
                }
                auto* link = DynamicCast<HyperTextBlock>(block);
                // A link is written as a field: 0x13, HYPERLINK with the quoted URL, 0x14, the
                // shown text, 0x15. A link with no shown text adds nothing, its URL included.
                if (link && block->blockLength() > 0) {
                    out += u"\x13HYPERLINK \"";
                    if (link->urlString)
                        out += link->urlString->View();
                    out += u"\"\x14";
                    out += block->view();
                    out += u'\x15';
                } else
                    out += block->view();
            }
            const LineEnd end = how == TextSave::Fresh ? LineEnd::CRLF : paragraph->lineEnd;
            // Between paragraphs there must be a line end; after the last, the root writes one
            // only if the text had it. Paragraphs "a" (LF) and "b" (none) give "a\nb"; if "b" has
            // LF too, "a\nb\n". Fresh gives "a\r\nb" in both cases.
            if (!last)
                AppendLineEnd(out, end);
            else if (root && how != TextSave::Fresh && end != LineEnd::None)
                AppendLineEnd(out, end);
        } else if (auto* table = DynamicCast<Table>(child)) {
            for (const Ref<BaseChildObject>& row : table->objects()) {
                for (const Ref<BaseChildObject>& cell : row->objects()) {
                    if (auto* container = DynamicCast<TableCell>(cell.get()))
                        AppendContainer(*container, false, how, out);
                    // The mark follows each cell, the last one included, and the row then ends
                    // with CR LF: cells "a" and "b" give a, 0x07, b, 0x07, CR, LF.
                    out += u'\x07';
                }
                out += u"\r\n";
            }
        }
    }
}

bool FitsEightBit(std::u16string_view units) noexcept
{
    for (char16_t unit : units) {
        if (EightBitByteOf(unit) < 0)
            return false;
    }
    return true;
}

// Joins surrogate pairs first, since UTF-8 encodes the whole code point: D83D DE00 becomes 0x10000
// + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80.
void AppendUTF8(std::vector<uint8_t>& out, std::u16string_view units)
{
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t code = units[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00
            && units[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            // The low surrogate has been used up with the high one.
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF)
            code = 0xFFFD; // a lone surrogate has no UTF-8 form
        if (code < 0x80)
            out.push_back(static_cast<uint8_t>(code));
        else if (code < 0x800) {
            out.push_back(static_cast<uint8_t>(0xC0 | (code >> 6)));
            out.push_back(static_cast<uint8_t>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<uint8_t>(0xE0 | (code >> 12)));
            out.push_back(static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<uint8_t>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<uint8_t>(0xF0 | (code >> 18)));
            out.push_back(static_cast<uint8_t>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<uint8_t>(0x80 | (code & 0x3F)));
        }
    }
}

void AppendUTF16(std::vector<uint8_t>& out, std::u16string_view units, bool bigEndian)
{
    for (char16_t unit : units) {
        const uint8_t low = static_cast<uint8_t>(unit & 0xFF);
        const uint8_t high = static_cast<uint8_t>(unit >> 8);
        out.push_back(bigEndian ? high : low);
        out.push_back(bigEndian ? low : high);
    }
}

} // namespace

// One instance for the whole process. A reader takes the cap once as it starts, so a new value
// counts from the next read.
TextLimits& TextLimits::Current() noexcept
{
    static TextLimits s_limits;
    return s_limits;
}

char16_t CharacterOfEightBitByte(uint8_t byte) noexcept
{
    // 0x80 reads as U+20AC; 0x81 has a 0 in the table and stays U+0081.
    if (byte >= 0x80 && byte <= 0x9F && kWindows1252High[byte - 0x80])
        return kWindows1252High[byte - 0x80];
    return byte;
}

// The inverse of CharacterOfEightBitByte: each byte read through that function comes back as the
// same byte, which is what lets an 8-bit file be written as it was read.
int EightBitByteOf(char16_t unit) noexcept
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return unit;
    // U+0080 gets -1, because byte 0x80 would read back as U+20AC; U+0081 keeps its own value, as
    // no other character claims that byte.
    if (unit <= 0x9F)
        return kWindows1252High[unit - 0x80] ? -1 : unit; // a byte that reads as another character
    // The units that get here are above 0xFF, so the zero entries of the table cannot match.
    for (int i = 0; i < 32; ++i) {
        if (kWindows1252High[i] == unit)
            return 0x80 + i;
    }
    return -1;
}

// The tests run from the strictest to the loosest: UTF-8, then a UTF-16 mark, then the guess for
// unmarked UTF-16, with 8-bit as the fallback that can read any bytes.
Ref<Document> WPDocumentFromTextData(const Data& data, ErrorOb*, DocumentUIInfo*, TextReading* reading)
{
    Ref<Document> document = Document::Create();
    const std::span<const uint8_t> bytes = data.Span();
    // Leaves before any reader runs, as the readers would add a paragraph.
    if (bytes.empty()) {
        document->textEncoding = TextEncoding::EightBit;
        return document;
    }
    bool ascii = false;
    // The checker takes a 32-bit length, so larger data skips the UTF-8 test instead of being
    // measured by a cut-off size.
    const bool utf8 = bytes.size() <= std::numeric_limits<uint32_t>::max()
        && UTF8Helper::IsUTF8(bytes.data(), static_cast<uint32_t>(bytes.size()), &ascii);
    // Pure ASCII looks the same in both encodings and is recorded as 8-bit. A later é is then
    // saved as the single byte E9 when the encoding is kept.
    if (utf8 && ascii) {
        ReadEightBit(*document, bytes, reading);
        return document;
    }
    if (utf8) {
        RefPtr<String> text = MobileHelper::UTF8DecodeData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        // Bytes of UTF-8's shape that its decoder refuses (over-long forms,
        // encoded surrogates, 5- and 6-byte forms) are read one a byte
        // rather than lost.
        if (!text) {
            ReadEightBit(*document, bytes, reading);
            return document;
        }
        std::u16string_view units = text->View();
        // The mark is not part of the text; it is dropped here and recorded in the encoding, from
        // which the writer puts it back.
        const bool marked = !units.empty() && units[0] == 0xFEFF;
        if (marked)
            units.remove_prefix(1);
        ReadCharacters(
            *document, units.size(), [&](size_t i) { return units[i]; }, reading);
        document->textEncoding = marked ? TextEncoding::UTF8BOM : TextEncoding::UTF8;
        return document;
    }
    // UTF-16 needs an even number of bytes, so an odd count is read as 8-bit even after a mark.
    // Past this point there are at least two bytes, which the mark tests below rely on.
    if (bytes.size() % 2) {
        ReadEightBit(*document, bytes, reading);
        return document;
    }
    // Marks are tested before the guess, as they settle the byte order. Data of just a mark gives
    // one empty paragraph, not a document without any.
    if (bytes[0] == 0xFF && bytes[1] == 0xFE)
        ReadSixteenBit(*document, bytes.subspan(2), false, TextEncoding::UTF16LE, reading);
    else if (bytes[0] == 0xFE && bytes[1] == 0xFF)
        ReadSixteenBit(*document, bytes.subspan(2), true, TextEncoding::UTF16BE, reading);
    else if (LooksLikeUTF16LE(bytes))
        ReadSixteenBit(*document, bytes, false, TextEncoding::UTF16LEUnmarked, reading);
    else
        ReadEightBit(*document, bytes, reading);
    return document;
}

Ref<Document> DocumentFromData(const Data& bytes, ErrorOb* error, DocumentUIInfo* info)
{
    return WPDocumentFromTextData(bytes, error, info);
}

RefPtr<Document> WPDocumentFromUTF8TextData(const Data& bytes, ErrorOb*, DocumentUIInfo*)
{
    // The length is narrowed to 32 bits for the decoder, so larger data is refused first.
    if (bytes.IsEmpty() || bytes.Length() > std::numeric_limits<uint32_t>::max())
        return nullptr;
    RefPtr<String> text = MobileHelper::UTF8DecodeData(bytes.Bytes(), static_cast<uint32_t>(bytes.Length()));
    if (!text)
        return nullptr;
    std::u16string_view units = text->View();
    const bool marked = !units.empty() && units[0] == 0xFEFF;
    if (marked)
        units.remove_prefix(1);
    Ref<Document> document = WPDocumentFromText(units, nullptr, nullptr);
    // Set after the reading, because WPDocumentFromText leaves the encoding at None.
    document->textEncoding = marked ? TextEncoding::UTF8BOM : TextEncoding::UTF8;
    return document;
}

// The encoding stays None, so the writer chooses one. The paragraph cap holds here too, but
// reaching it is not reported.
Ref<Document> WPDocumentFromText(std::u16string_view text, ErrorOb*, DocumentUIInfo*)
{
    Ref<Document> document = Document::Create();
    ReadCharacters(
        *document, text.size(), [&](size_t i) { return text[i]; }, nullptr);
    return document;
}

std::u16string WPDocumentTextUnits(Document& document, TextSave how)
{
    std::u16string units;
    AppendContainer(document, true, how, units);
    return units;
}

namespace {

// AsRead starts from the encoding read, the other modes from None. An 8-bit file that gained
// U+4E2D falls back to None and ends as UTF-16LE, while the UTF-8 and UTF-16 encodings are kept
// whatever the text holds. The result is not None.
TextEncoding SaveEncodingOf(Document& document, TextSave how, std::u16string_view units)
{
    TextEncoding encoding = how == TextSave::AsRead ? document.textEncoding : TextEncoding::None;
    if (encoding == TextEncoding::EightBit && !FitsEightBit(units))
        encoding = TextEncoding::None; // an edit brought a character 8-bit has no byte for
    if (encoding == TextEncoding::None)
        encoding = FitsEightBit(units) ? TextEncoding::EightBit : TextEncoding::UTF16LE;
    return encoding;
}

} // namespace

TextEncoding WPDocumentSaveEncoding(Document& document, TextSave how)
{
    // Builds the whole text to decide, so it costs about as much as a save without the encoding
    // step.
    return SaveEncodingOf(document, how, WPDocumentTextUnits(document, how));
}

Ref<Data> WPDocumentToTextData(Document& document, ErrorOb*, DocumentUIInfo*, TextSave how)
{
    // The encoding is chosen from the same units that are then written, so the two cannot
    // disagree.
    const std::u16string units = WPDocumentTextUnits(document, how);
    std::vector<uint8_t> out;
    switch (SaveEncodingOf(document, how, units)) {
    case TextEncoding::None:
    case TextEncoding::EightBit:
        out.reserve(units.size());
        // The -1 for a character without a byte does not occur here: 8-bit is chosen only after
        // FitsEightBit has accepted all the units.
        for (char16_t unit : units)
            out.push_back(static_cast<uint8_t>(EightBitByteOf(unit)));
        break;
    case TextEncoding::UTF8BOM:
        // The mark must come first; the text is appended behind it by the next case.
        out = { 0xEF, 0xBB, 0xBF };
        [[fallthrough]];
    case TextEncoding::UTF8:
        out.reserve(out.size() + units.size() * 3 / 2);
        AppendUTF8(out, units);
        break;
    case TextEncoding::UTF16LE:
        // An empty document is no bytes at all.
        if (!document.objectCount())
            break;
        out = { 0xFF, 0xFE };
        AppendUTF16(out, units, false);
        break;
    case TextEncoding::UTF16BE:
        out = { 0xFE, 0xFF };
        AppendUTF16(out, units, true);
        break;
    case TextEncoding::UTF16LEUnmarked:
        // Written without a mark, because none was read; adding one would change the file's first
        // bytes.
        AppendUTF16(out, units, false);
        break;
    }
    return Data::Create(std::move(out));
}

void TextLengthDocumentIterator::HandleLeaf(Block& block, int32_t)
{
    auto* text = DynamicCast<TextBlock>(&block);
    if (!text) {
        // A block without text counts as the single 0x01 the copying pass writes for it.
        ++m_ulTextLength;
        return;
    }
    if (!text->blockLength())
        return;
    // Once set, the flag stays set for the rest of the walk: one such character decides for the
    // whole text.
    m_bUnicode = m_bUnicode || !FitsEightBit(text->view());
    m_ulTextLength += text->blockLength();
    if (auto* link = DynamicCast<HyperTextBlock>(text)) {
        // 0x13 HYPERLINK "url" 0x14 ... 0x15
        const std::u16string_view url = link->urlString ? link->urlString->View() : std::u16string_view();
        m_bUnicode = m_bUnicode || !FitsEightBit(url);
        // The 15 are the 0x13, the 11 characters of HYPERLINK with its space and opening quote,
        // the closing quote, the 0x14 and the 0x15.
        m_ulTextLength += url.size() + 15;
    }
}

// Must stay in step with the copying pass's HandleObjectEnd, or a buffer sized from this count
// will not match. Paragraphs "ab" and "c" count 2 + 2 + 1 = 5, or 7 with the terminator. The last
// paragraph of a container adds nothing, in a cell as in the document.
void TextLengthDocumentIterator::HandleObjectEnd(BaseChildObject& node, int32_t, int32_t index, int32_t count)
{
    if (DynamicCast<TableRow>(&node))
        m_ulTextLength += 2;
    else if (DynamicCast<TableCell>(&node))
        m_ulTextLength += 1;
    else if (DynamicCast<Paragraph>(&node) && index < count - 1)
        m_ulTextLength += 2;
    else if (DynamicCast<Document>(&node) && m_bTerminateText)
        m_ulTextLength += 2;
}

void TextCopyDocumentIterator::AddCharacter(char16_t unit) noexcept
{
    const uint64_t width = m_bUnicode ? 2 : 1;
    // Checked for the whole character, so a two-byte unit is not left half written. The offset
    // stays put on overflow, so the characters after it are refused as well.
    if (m_ulOffset + width > m_szTextBuffer.size()) {
        m_bOverflowed = true;
        return;
    }
    if (m_bUnicode) {
        m_szTextBuffer[m_ulOffset++] = static_cast<uint8_t>(unit & 0xFF);
        m_szTextBuffer[m_ulOffset++] = static_cast<uint8_t>(unit >> 8);
    } else {
        // A character without a byte makes the counting pass choose UTF-16;
        // should one come here all the same, it is a question mark.
        const int byte = EightBitByteOf(unit);
        m_szTextBuffer[m_ulOffset++] = static_cast<uint8_t>(byte < 0 ? '?' : byte);
    }
}

void TextCopyDocumentIterator::AddString(std::u16string_view units) noexcept
{
    for (char16_t unit : units)
        AddCharacter(unit);
}

void TextCopyDocumentIterator::HandleLeaf(Block& block, int32_t)
{
    auto* text = DynamicCast<TextBlock>(&block);
    if (!text) {
        AddCharacter(0x01);
        return;
    }
    // Skips an empty link along with its URL, as the counting pass does.
    if (!text->blockLength())
        return;
    auto* link = DynamicCast<HyperTextBlock>(text);
    if (!link) {
        AddString(text->view());
        return;
    }
    AddCharacter(0x13);
    AddString(u"HYPERLINK \"");
    if (link->urlString)
        AddString(link->urlString->View());
    AddCharacter(u'"');
    AddCharacter(0x14);
    AddString(text->view());
    AddCharacter(0x15);
}

// Adds the separators when a node ends, after its content: 0x07 closes a cell, CR LF a row, and CR
// LF follows a paragraph that is not the last in its container.
void TextCopyDocumentIterator::HandleObjectEnd(BaseChildObject& node, int32_t, int32_t index, int32_t count)
{
    if (DynamicCast<TableRow>(&node))
        AddString(u"\r\n");
    else if (DynamicCast<TableCell>(&node))
        AddCharacter(0x07);
    else if (DynamicCast<Paragraph>(&node) && index < count - 1)
        AddString(u"\r\n");
    else if (DynamicCast<Document>(&node) && m_bTerminateText)
        AddString(u"\r\n");
}

Ref<Data> DataFromDocument(Document& document, ErrorOb* error, DocumentUIInfo* info)
{
    // Passes no mode, so the default Chosen applies: the encoding is picked from the text, not
    // taken from the file it was read from, and line ends are kept.
    return WPDocumentToTextData(document, error, info);
}

} // namespace kelmo::wp
