// Plain-text files read into the plain-text model and written back: the
// encoding detected, one paragraph per line with its own line end, and the
// bytes that come back.

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace kelmo::wp {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

Ref<Document> Read(const Bytes& bytes, TextReading* reading = nullptr)
{
    return WPDocumentFromTextData(*Data::Create(bytes), nullptr, nullptr, reading);
}

std::u16string TextOf(const Paragraph& paragraph)
{
    std::u16string text;
    for (const Ref<BaseChildObject>& child : paragraph.objects()) {
        if (auto* block = DynamicCast<TextBlock>(child.get()))
            text += block->view();
    }
    return text;
}

std::vector<std::u16string> Paragraphs(const Document& document)
{
    std::vector<std::u16string> out;
    for (const Ref<BaseChildObject>& child : document.objects()) {
        if (auto* paragraph = DynamicCast<Paragraph>(child.get()))
            out.push_back(TextOf(*paragraph));
    }
    return out;
}

std::vector<LineEnd> LineEnds(const Document& document)
{
    std::vector<LineEnd> out;
    for (const Ref<BaseChildObject>& child : document.objects()) {
        if (auto* paragraph = DynamicCast<Paragraph>(child.get()))
            out.push_back(paragraph->lineEnd);
    }
    return out;
}

Bytes Written(Document& document, TextSave how)
{
    Ref<Data> data = WPDocumentToTextData(document, nullptr, nullptr, how);
    return Bytes(data->Span().begin(), data->Span().end());
}

Bytes Units16(std::u16string_view units, bool mark)
{
    Bytes out;
    if (mark)
        out = { 0xFF, 0xFE };
    for (char16_t unit : units) {
        out.push_back(static_cast<uint8_t>(unit & 0xFF));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return out;
}

constexpr LineEnd N = LineEnd::None, CRLF = LineEnd::CRLF, LF = LineEnd::LF, CR = LineEnd::CR, LFCR = LineEnd::LFCR;

TEST(PlainTextReading, DetectsTheEncodingAndSplitsLines)
{
    // ASCII text as UTF-16LE without a mark: 120 units, every high byte 0.
    const Bytes unmarked = Units16(std::u16string(119, u'a') + u"\n", false);
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<std::u16string> paragraphs;
        std::vector<LineEnd> ends;
        TextEncoding encoding;
    };
    const Case cases[] = {
        { "CR LF between two lines", { 0x41, 0x42, 0x0D, 0x0A, 0x43, 0x44 }, { u"AB", u"CD" }, { CRLF, N },
            TextEncoding::EightBit },
        { "LF CR is one line end", { 0x41, 0x42, 0x0A, 0x0D, 0x43, 0x44 }, { u"AB", u"CD" }, { LFCR, N },
            TextEncoding::EightBit },
        { "two CRs make an empty line", { 0x41, 0x42, 0x0D, 0x0D, 0x43, 0x44 }, { u"AB", u"", u"CD" }, { CR, CR, N },
            TextEncoding::EightBit },
        { "a final LF makes no paragraph", { 0x41, 0x42, 0x0A }, { u"AB" }, { LF }, TextEncoding::EightBit },
        // The final line end is remembered whatever its form: CR LF and LF
        // files of one text read alike.
        { "a final CR LF makes no paragraph", { 0x41, 0x42, 0x0D, 0x0A }, { u"AB" }, { CRLF }, TextEncoding::EightBit },
        { "a line end alone", { 0x0A }, { u"" }, { LF }, TextEncoding::EightBit },
        { "two final line ends", { 0x41, 0x0A, 0x0A }, { u"A", u"" }, { LF, LF }, TextEncoding::EightBit },
        { "UTF-16LE after its mark", { 0xFF, 0xFE, 0x41, 0x00, 0x0D, 0x00, 0x0A, 0x00, 0x42, 0x00 }, { u"A", u"B" },
            { CRLF, N }, TextEncoding::UTF16LE },
        { "UTF-16BE after its mark", { 0xFE, 0xFF, 0x00, 0x41 }, { u"A" }, { N }, TextEncoding::UTF16BE },
        { "not UTF-8, odd length: 8-bit", { 0x41, 0xE9, 0x42 }, { u"A\u00E9B" }, { N }, TextEncoding::EightBit },
        { "UTF-8", { 0xC3, 0xA9 }, { u"\u00E9" }, { N }, TextEncoding::UTF8 },
        { "UTF-8 after its mark", { 0xEF, 0xBB, 0xBF, 0x41, 0x0A }, { u"A" }, { LF }, TextEncoding::UTF8BOM },
        { "a 4-byte sequence is a surrogate pair", { 0xF0, 0x9F, 0x98, 0x80 }, { u"\U0001F600" }, { N },
            TextEncoding::UTF8 },
        // 8-bit bytes 0x80-0x9F read as Windows-1252 where it defines them.
        { "0x93 and 0x94 are quotation marks", { 0x93, 0x41, 0x94 }, { u"\u201CA\u201D" }, { N },
            TextEncoding::EightBit },
        { "0x91 is a single quotation mark", { 0x41, 0x91 }, { u"A\u2018" }, { N }, TextEncoding::EightBit },
        { "the euro sign and an undefined byte", { 0x80, 0x81, 0x41 }, { u"\u20AC\u0081A" }, { N },
            TextEncoding::EightBit },
        { "unmarked UTF-16LE by its small units", unmarked, { std::u16string(119, u'a') }, { LF },
            TextEncoding::UTF16LEUnmarked },
        // UTF-8's shape that its decoder refuses is read one byte a
        // character rather than lost.
        { "an over-long NUL", { 0x41, 0xC0, 0x80 }, { u"A\u00C0\u20AC" }, { N }, TextEncoding::EightBit },
        { "an encoded surrogate", { 0xED, 0xA0, 0x80 }, { u"\u00ED\u00A0\u20AC" }, { N }, TextEncoding::EightBit },
        { "a lead byte past U+10FFFF", { 0xF5, 0x80, 0x80, 0x80, 0x41 }, { u"\u00F5\u20AC\u20AC\u20ACA" }, { N },
            TextEncoding::EightBit },
        { "a 5-byte form", { 0xF8, 0x88, 0x80, 0x80, 0x80 }, { u"\u00F8\u02C6\u20AC\u20AC\u20AC" }, { N },
            TextEncoding::EightBit },
        { "a 6-byte form", { 0xFC, 0x84, 0x80, 0x80, 0x80, 0x80, 0x41 }, { u"\u00FC\u201E\u20AC\u20AC\u20AC\u20ACA" },
            { N }, TextEncoding::EightBit },
        // An odd length is 8-bit before any mark is looked at.
        { "odd-length UTF-16 with a mark", { 0xFF, 0xFE, 0x41, 0x00, 0x42 },
            { std::u16string(u"\u00FF\u00FEA") + u'\0' + u"B" }, { N }, TextEncoding::EightBit },
        { "a lone surrogate in UTF-16", { 0xFF, 0xFE, 0x00, 0xD8, 0x41, 0x00 },
            { u"\xD800"
              u"A" },
            { N }, TextEncoding::UTF16LE },
        { "NUL bytes", { 0x41, 0x00, 0x42 }, { std::u16string(u"A") + u'\0' + u"B" }, { N }, TextEncoding::EightBit },
        { "tabs and controls are characters", { 0x09, 0x0C, 0x1B }, { u"\t\f\x1B" }, { N }, TextEncoding::EightBit },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Document> document = Read(c.bytes);
        EXPECT_EQ(Paragraphs(*document), c.paragraphs);
        EXPECT_EQ(LineEnds(*document), c.ends);
        EXPECT_EQ(document->textEncoding, c.encoding);
    }
}

// Every byte reads as a character that writes back as that byte, and no
// two bytes read as one character.
TEST(PlainTextReading, EightBitBytesRoundTrip)
{
    std::vector<char16_t> seen;
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t character = CharacterOfEightBitByte(static_cast<uint8_t>(byte));
        EXPECT_EQ(EightBitByteOf(character), byte) << byte;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), character), 0) << byte;
        seen.push_back(character);
    }
    EXPECT_EQ(CharacterOfEightBitByte(0x80), u'\u20AC');
    EXPECT_EQ(CharacterOfEightBitByte(0x9D), u'\u009D');
    EXPECT_EQ(EightBitByteOf(u'\u0100'), -1);
    EXPECT_EQ(EightBitByteOf(u'\u0085'), -1); // 0x85 reads as an ellipsis
}

TEST(PlainTextReading, EmptyBytesGiveNoParagraph)
{
    Ref<Document> document = Read({});
    EXPECT_EQ(document->objectCount(), 0u);
    EXPECT_TRUE(Written(*document, TextSave::AsRead).empty());
    EXPECT_TRUE(Written(*document, TextSave::Chosen).empty());
}

TEST(PlainTextReading, ParagraphsStartInTheDocumentDefaultStyle)
{
    Ref<Document> document = Read(BytesOf("a\nb"));
    ASSERT_EQ(document->objectCount(), 2u);
    auto* paragraph = DynamicCast<Paragraph>(document->objectAtIndex(1));
    ASSERT_TRUE(paragraph);
    EXPECT_EQ(paragraph->parent(), document.get());
    auto* block = DynamicCast<TextBlock>(paragraph->objectAtIndex(0));
    ASSERT_TRUE(block && block->ownStyle());
    EXPECT_EQ(block->ownStyle()->fontSize, 10.0);
    EXPECT_EQ(block->ownStyle()->color, 0x000000FFu);
    EXPECT_EQ(block->ownStyle()->backColor, 0xFFFFFF00u);
}

// Past the paragraph cap the line ends stay in the last paragraph's text,
// so a save still gives the bytes back.
TEST(PlainTextReading, LineEndsPastTheCapStayInTheText)
{
    const uint32_t cap = TextLimits::Current().maxParagraphs;
    TextLimits::Current().maxParagraphs = 4;
    const Bytes bytes = BytesOf("a\nb\r\nc\nd\re\n\rf\n");
    TextReading reading;
    Ref<Document> document = Read(bytes, &reading);
    TextLimits::Current().maxParagraphs = cap;
    EXPECT_TRUE(reading.paragraphsCut);
    EXPECT_EQ(Paragraphs(*document), (std::vector<std::u16string> { u"a", u"b", u"c", u"d\re\n\rf\n" }));
    EXPECT_EQ(Written(*document, TextSave::AsRead), bytes);
    TextReading under;
    Read(bytes, &under);
    EXPECT_FALSE(under.paragraphsCut);
}

TEST(PlainTextWriting, ChoosesEightBitOrUTF16)
{
    auto documentOf = [](std::initializer_list<std::u16string_view> lines) {
        Ref<Document> document = Document::Create();
        for (std::u16string_view line : lines)
            DynamicCast<TextBlock>(document->makeParagraph().objectAtIndex(0))->setText(line);
        return document;
    };
    struct Case {
        const char* name;
        Ref<Document> document;
        Bytes fresh;
    };
    const Case cases[] = {
        { "a Latin-1 letter is its byte", documentOf({ u"\u00E9" }), { 0xE9 } },
        // Windows-1252's characters go back to the bytes they read from.
        { "the euro sign is 0x80", documentOf({ u"\u20AC" }), { 0x80 } },
        { "quotation marks and an ellipsis", documentOf({ u"\u201C\u2026\u201D" }), { 0x93, 0x85, 0x94 } },
        { "a character 8-bit has no byte for", documentOf({ u"\u0100" }), { 0xFF, 0xFE, 0x00, 0x01 } },
        // A C1 control whose byte reads as another character has none.
        { "U+0080 is not the byte 0x80", documentOf({ u"\u0080" }), { 0xFF, 0xFE, 0x80, 0x00 } },
        { "two paragraphs", documentOf({ u"A", u"B" }), { 0x41, 0x0D, 0x0A, 0x42 } },
        { "three paragraphs end two lines", documentOf({ u"A", u"B", u"C" }),
            { 0x41, 0x0D, 0x0A, 0x42, 0x0D, 0x0A, 0x43 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Written(*c.document, TextSave::Fresh), c.fresh);
        // A new document has no encoding of its own: a save chooses.
        EXPECT_EQ(Written(*c.document, TextSave::AsRead), c.fresh);
    }
}

TEST(PlainTextWriting, TablesAndLinks)
{
    Ref<Document> document = Document::Create();
    TableRow& row = document->makeTable().addRow();
    for (std::u16string_view text : { u"x", u"y" }) {
        TableCell& cell = row.addCell();
        DynamicCast<TextBlock>(cell.makeParagraph().objectAtIndex(0))->setText(text);
    }
    EXPECT_EQ(Written(*document, TextSave::Fresh), (Bytes { 0x78, 0x07, 0x79, 0x07, 0x0D, 0x0A }));

    auto linkDocument = [](std::u16string_view text, std::u16string_view url) {
        Ref<Document> linked = Document::Create();
        Paragraph& paragraph = linked->makeParagraph();
        Ref<HyperTextBlock> link = HyperTextBlock::Create();
        link->setText(text);
        link->urlString = String::Create(url);
        paragraph.addObject2(link);
        return linked;
    };
    // 15 characters besides the URL and the text.
    EXPECT_EQ(WPDocumentTextUnits(*linkDocument(u"ab", u""), TextSave::Fresh),
        u"\x13HYPERLINK \"\"\x14"
        u"ab\x15");
    EXPECT_EQ(WPDocumentTextUnits(*linkDocument(u"", u"http://x"), TextSave::Fresh), u"");
    // A URL's characters count for the choice: the target is not cut to
    // low bytes.
    Ref<Document> wide = linkDocument(u"go", u"http://\u0434.example/");
    EXPECT_EQ(WPDocumentSaveEncoding(*wide, TextSave::Fresh), TextEncoding::UTF16LE);
    Bytes bytes = Written(*wide, TextSave::Fresh);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 2), (Bytes { 0xFF, 0xFE }));
}

// A file opened and saved without an edit comes back byte for byte: its
// encoding (a UTF-8 mark and UTF-16BE kept) and each line end.
TEST(PlainTextWriting, SavesAsReadGiveTheBytesBack)
{
    const Bytes cases[] = {
        BytesOf("plain ASCII\r\nsecond\r\n"),
        BytesOf("LF\nCR\rLFCR\n\rCRLF\r\nnone"),
        BytesOf("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n"),
        BytesOf("\xEF\xBB\xBFmarked\r\n"),
        BytesOf("\xEF\xBB\xBF"),
        BytesOf("Windows-1252 \x80 \x93quoted\x94 \x85 \x81\r\n"),
        BytesOf("\n\n\r\r"),
        { 0xFE, 0xFF, 0x00, 0x41, 0x00, 0x0A, 0x04, 0x34 },
        { 0xFF, 0xFE, 0x00, 0xD8, 0x0D, 0x00 },
        { 0xFF, 0xFE },
        Units16(std::u16string(150, u'z') + u"\r\n\u0434", false),
        { 0x41, 0xC0, 0x80, 0x0A },
    };
    for (const Bytes& bytes : cases) {
        SCOPED_TRACE(std::string(bytes.begin(), bytes.end()));
        Ref<Document> document = Read(bytes);
        EXPECT_EQ(Written(*document, TextSave::AsRead), bytes);
        // Read again, the chosen form gives the same paragraphs (one empty
        // paragraph is no bytes, which read as none).
        Ref<Document> again = Read(Written(*document, TextSave::Chosen));
        if (Paragraphs(*document) == std::vector<std::u16string> { u"" } && LineEnds(*document)[0] == N)
            EXPECT_EQ(again->objectCount(), 0u);
        else {
            EXPECT_EQ(Paragraphs(*again), Paragraphs(*document));
            EXPECT_EQ(LineEnds(*again), LineEnds(*document));
        }
    }
}

TEST(PlainTextWriting, FreshFormAndEditedEightBit)
{
    Ref<Document> document = Read(BytesOf("AB\nCD\n"));
    EXPECT_EQ(Written(*document, TextSave::Chosen), BytesOf("AB\nCD\n"));
    EXPECT_EQ(Written(*document, TextSave::Fresh), BytesOf("AB\r\nCD"));
    // A UTF-8 file stays UTF-8 when saved as read; the chosen form is 8-bit.
    Ref<Document> utf8 = Read(BytesOf("\xC3\xA9\n"));
    EXPECT_EQ(Written(*utf8, TextSave::AsRead), BytesOf("\xC3\xA9\n"));
    EXPECT_EQ(Written(*utf8, TextSave::Chosen), BytesOf("\xE9\n"));
    // An 8-bit file given a character 8-bit has no byte for is saved as
    // UTF-16LE rather than cut to low bytes.
    Ref<Document> latin = Read(BytesOf("A\n"));
    DynamicCast<TextBlock>(latin->objectAtIndex(0)->objectAtIndex(0))->appendChar(u'\u0100');
    EXPECT_EQ(Written(*latin, TextSave::AsRead), (Bytes { 0xFF, 0xFE, 0x41, 0x00, 0x00, 0x01, 0x0A, 0x00 }));
}

// With every paragraph but the last deleted, a new break still takes the
// text's own line end, not CR LF.
TEST(PlainTextWriting, ABreakAfterEverythingWasDeletedTakesTheTextsLineEnd)
{
    for (const std::string& text : { std::string("AB\nCD"), std::string("AB\rCD\r"), std::string("AB\r\nCD") }) {
        Ref<Document> document = Read(BytesOf(text));
        const std::string end = text.substr(2, text[3] == '\n' ? 2 : 1);
        InsertionPoint start, finish;
        DynamicCast<Paragraph>(document->objectAtIndex(0))->moveInsertionPointToStart(start);
        document->moveInsertionPointToEnd(finish);
        SelectionRange all(start, finish);
        all.selected = true;
        document->deleteCharactersInRange(all, false);
        ASSERT_EQ(document->objectCount(), 1u);
        InsertionPoint ip = all.ipstart;
        document->writeCharacter(u"x", ip);
        document->writeCharacter(u"\n", ip);
        document->writeCharacter(u"y", ip);
        const std::string tail = text.back() == '\r' ? "\r" : "";
        EXPECT_EQ(Written(*document, TextSave::AsRead), BytesOf("x" + end + "y" + tail)) << text;
    }
}

} // namespace
} // namespace kelmo::wp
