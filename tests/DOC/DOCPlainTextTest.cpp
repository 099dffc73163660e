// The streamed text of a plain DOC file: each paragraph as the records'
// story text gives it, read the same from streams in memory and from
// streams left in the input; tables one level deep laid out on their grid
// and inline pictures that show no text; files with what only the model
// reads are left to it before any paragraph is handed out.

#include "DOC/DOCTestSupport.h"

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/DOC/DOCPlainText.h"
#include "Engine/DOC/FKP.h"
#include "Engine/DOC/SPRM.h"

#include <cstring>

#include <gtest/gtest.h>

namespace kelmo {
namespace {

using doctest::BuildFixture;
using doctest::CompoundFileOf;

// What one reading gave: its result and the paragraphs it handed to the callback, in the order
// they came.
struct Streamed {
    DOCPlainText::Outcome outcome;
    std::vector<std::u16string> paragraphs;
};

Streamed ReadStreamed(CompoundFile& file)
{
    Streamed read;
    // The callback gets a view, so each paragraph is copied into a string of its own; the result
    // then depends on neither the reader's buffers nor the file.
    read.outcome = DOCPlainText::Read(file, [&](std::u16string_view p) { read.paragraphs.emplace_back(p); });
    return read;
}

// Both ways a compound file holds its streams.
std::vector<Streamed> ReadBothWays(const Ref<Data>& bytes)
{
    // Holds the reading from memory first, then the one from the open input. A file that fails to
    // open is reported by a non-fatal check and left out, so callers looping over the result see
    // fewer readings, not a null one.
    std::vector<Streamed> both;
    RefPtr<CompoundFile> whole = CompoundFileHelper::ReadCompoundFileFromData(bytes.get());
    EXPECT_TRUE(whole);
    if (whole)
        both.push_back(ReadStreamed(*whole));
    RefPtr<CompoundFile> lying
        = CompoundFileHelper::OpenCompoundFileFromStream(MemoryInputStream::CreateWithData(bytes));
    EXPECT_TRUE(lying);
    if (lying)
        both.push_back(ReadStreamed(*lying));
    return both;
}

TEST(DOCPlainText, PlainParagraphsReadAlikeFromMemoryAndFromTheInput)
{
    struct Case {
        std::u16string text;
        bool compressed;
        std::vector<std::u16string> paragraphs;
    };
    // Long enough to lie in the file's own sectors, not the mini stream.
    std::u16string longText;
    // 2000 words of five characters make 10000 characters, and each hundredth word ends in a
    // paragraph mark, so there are 20 paragraphs of 499 characters. Even at one byte a character
    // that is well over the 4096 bytes below which a compound file puts a stream in its mini
    // stream.
    for (int i = 0; i < 2000; ++i)
        longText += i % 100 == 99 ? u"word\r" : u"word ";
    std::vector<std::u16string> longParagraphs;
    // Cuts the expected paragraphs from the same text. The text must end in a mark: the last find
    // then gives size() - 1 and the loop stops at size(). Without one, find would return npos,
    // npos + 1 wraps to 0, and the loop would start over without end.
    for (size_t at = 0; at < longText.size(); at = longText.find(u'\r', at) + 1)
        longParagraphs.push_back(longText.substr(at, longText.find(u'\r', at) - at));
    // Literals are split where a letter or digit after an escape would be taken as part of it:
    // "\x0b" followed by "break" in one literal would read as \x0bb. The cases also show that \x0b
    // and U+2028 become a newline, \x1e a non-breaking hyphen and \x1f nothing, and that text
    // after the last mark is still a paragraph, even when nothing of it shows. In the HYPERLINK
    // case "y" is missing from the expected text because it is the result of a field inside
    // another field's instruction.
    const std::vector<Case> cases = {
        { longText, true, longParagraphs },
        { longText, false, longParagraphs },
        { u"One\rTwo words\r", true, { u"One", u"Two words" } },
        { u"Tab\there\x0b"
          u"break\x1enb\x1fopt\r\rlast",
            true, { u"Tab\there\nbreak\u2011nbopt", u"", u"last" } },
        { u"\u0391\u03bb\u03c6\u03b1 \u4e2d\u6587\r\u2028x\r", false,
            { u"\u0391\u03bb\u03c6\u03b1 \u4e2d\u6587", u"\nx" } },
        { u"\x1f\x1f", true, { u"" } },
        // Cell marks outside tables end paragraphs; a picture mark outside
        // a special run shows nothing.
        { u"cell\x07row\x07\x07", true, { u"cell", u"row", u"" } },
        { u"a picture \x01 here\r", true, { u"a picture  here" } },
        // A field shows its result; nested fields, one over paragraphs, one
        // without a result, marks without a begin.
        { u"Page \x13 PAGE \x14"
          u"7\x15 of it\r",
            true, { u"Page 7 of it" } },
        { u"See \x13 HYPERLINK \x13 QUOTE x \x14y\x15\x14the \x13 REF b \x14place\x15\x15.\r", true,
            { u"See the place." } },
        { u"A \x13 TOC \x14"
          u"first\rsecond\x15 end\r",
            true, { u"A first", u"second end" } },
        { u"\x13 SEQ x \x15only\x14\x15\x15 words\r", true, { u"only words" } },
        { u"\x13 eqn 1\x14shown\x15\r", true, { u"shown" } },
    };
    for (const Case& c : cases) {
        // The argument's bytes are gone once the loop starts, which is fine because each Streamed
        // owns its strings.
        for (const Streamed& read : ReadBothWays(CompoundFileOf(BuildFixture(c.text, c.compressed)))) {
            EXPECT_EQ(read.outcome, DOCPlainText::Outcome::Read) << String::Create(c.text)->UTF8();
            EXPECT_EQ(read.paragraphs, c.paragraphs) << String::Create(c.text)->UTF8();
        }
    }
}

TEST(DOCPlainText, WhatOnlyTheModelReadsIsLeftToIt)
{
    // Each text has one thing that alone must turn the file away: an EQ field with no result, a
    // form field, a \x0c mark, a shape mark and a note mark. An equation field that does have a
    // result is expected to read, as the "eqn" case of the test above shows.
    const std::u16string texts[] = {
        u"\x13 EQ \\o(a,b)\x15 an equation\r",
        u"\x13 FORMCHECKBOX \x14\x15 a box\r",
        u"before\x0c"
        u"after\r",
        u"a shape \x08 here\r",
        u"a note \x02 here\r",
    };
    for (const std::u16string& text : texts) {
        for (const Streamed& read : ReadBothWays(CompoundFileOf(BuildFixture(text, true)))) {
            EXPECT_EQ(read.outcome, DOCPlainText::Outcome::NotPlain) << String::Create(text)->UTF8();
            // The unsupported character comes after ordinary words, so a reader that handed out
            // text as it went and gave up on meeting it would fail here.
            EXPECT_TRUE(read.paragraphs.empty());
        }
    }
}

// What a reading hands out, each kind apart.
struct Handed final : DOCPlainText::Sink {
    // Paragraphs in story order, those in table cells included. A row's own end mark adds no line.
    std::vector<std::u16string> lines;
    // Only the paragraphs outside finished table rows; the cells of a row that never ends come
    // here too.
    std::vector<std::u16string> body;
    std::vector<DOCPlainText::Table> tables;
    void Line(std::u16string_view paragraph) override { lines.emplace_back(paragraph); }
    void BodyParagraph(std::u16string_view paragraph) override { body.emplace_back(paragraph); }
    // Keeps a copy, so the table can be checked after the reading is over.
    void TableRead(const DOCPlainText::Table& table) override { tables.push_back(table); }
    bool WantsTables() const override { return true; }
};

// The top three bits of a modifier's code give the size of its operand, and the helpers below must
// build each one to match: 0x2416 >> 13 is 1, a single byte; 0x6649 >> 13 is 3, four bytes; 0xD608
// >> 13 is 6, a length followed by that much content.
constexpr uint16_t kInTable = 0x2416;
constexpr uint16_t kRowEnd = 0x2417;
constexpr uint16_t kDepth = 0x6649;
constexpr uint16_t kTableDefinition = 0xD608;
constexpr uint16_t kSpecial = 0x0855;
constexpr uint16_t kPictureAt = 0x6A03;

// A paragraph's modifiers and style.
struct ParagraphProperties {
    std::vector<Ref<SPRM>> sprms;
    // Index of the paragraph's style in the style sheet; 0, the default, is the normal style.
    uint16_t istd = 0;
};

ParagraphProperties InCell()
{
    // Only says that the paragraph lies in a table. Where the cell ends comes from the mark 7 in
    // the text, and with no depth given the table is one level deep.
    return { { SPRM::initWithByte(kInTable, 1) } };
}

// A row's end: its cells' edges, and which cells continue the one above.
ParagraphProperties RowEnd(const std::vector<int16_t>& edges, const std::vector<bool>& mergedAbove = {})
{
    // One edge more than there are cells, so edges must not be empty: size() - 1 would wrap and be
    // stored as 255 cells.
    std::vector<uint8_t> bytes { static_cast<uint8_t>(edges.size() - 1) };
    for (int16_t edge : edges) {
        // Edges are signed 16-bit positions, stored low byte first.
        bytes.push_back(static_cast<uint8_t>(edge & 0xFF));
        bytes.push_back(static_cast<uint8_t>((edge >> 8) & 0xFF));
    }
    for (size_t c = 0; c + 1 < edges.size(); ++c) {
        // Each cell has a 20-byte descriptor after the edges. For the edges 0, 1440, 2880 the
        // content is 1 + 3 * 2 + 2 * 20 = 47 bytes, and 48 with the byte put in front below.
        uint8_t descriptor[20] = {};
        // 0x20 marks a cell that continues the one above. The list may be shorter than the row;
        // cells past its end are not merged, and the size test must come first because the index
        // is not checked.
        descriptor[0] = c < mergedAbove.size() && mergedAbove[c] ? 0x20 : 0;
        bytes.insert(bytes.end(), descriptor, descriptor + 20);
    }
    // The modifier's content starts with its length's high byte.
    bytes.insert(bytes.begin(), static_cast<uint8_t>((bytes.size() + 1) >> 8));
    return { { SPRM::initWithByte(kInTable, 1), SPRM::initWithByte(kRowEnd, 1),
        SPRM::initWithData(kTableDefinition, bytes.data(), static_cast<uint32_t>(bytes.size())) } };
}

// The fixture of an 8-bit text, its paragraph page written anew with one
// paragraph a mark (13 or 7) given properties[i] (none past the list), and
// with special characters (1) in runs of their own naming a picture at 0
// of the Data stream when data is given.
Ref<Data> TableFixture(
    const std::u16string& text, const std::vector<ParagraphProperties>& properties, std::vector<uint8_t> data = {})
{
    // The text is built at one byte a character, which is what lets file offsets below be had by
    // adding a character position to kTextFC. With 16-bit text both pages would cover the wrong
    // bytes.
    doctest::Fixture fixture = BuildFixture(text, true);
    const uint32_t first = doctest::Fixture::kTextFC;
    const uint32_t end = first + static_cast<uint32_t>(text.size());
    Ref<PAPX_FKP> papxPage = PAPX_FKP::init(first, end);
    uint32_t start = 0;
    size_t index = 0;
    for (uint32_t cp = 0; cp < text.size(); ++cp) {
        // A paragraph ends at its mark or at the last character of the text. In
        // "Before\rone\x07two\x07\x07After\r" the second 7 of the pair makes a paragraph of its
        // own, the row's end, so there are five paragraphs and the properties must count it.
        if (text[cp] != 13 && text[cp] != 7 && cp + 1 != text.size())
            continue;
        Ref<PAPX> papx = PAPX::init(first + start, first + cp + 1);
        if (index < properties.size()) {
            // Clones, because one list of modifiers may be given to several paragraphs, as the
            // nested table test does, and each record should have its own.
            for (const Ref<SPRM>& sprm : properties[index].sprms)
                papx->m_pSPRMs.push_back(sprm->Clone());
            papx->m_usISTD = properties[index].istd;
        }
        papxPage->AddPX(papx, 0x7FFFFFFF);
        ++index;
        // The mark belongs to the paragraph it ends, so the next one starts just after it and the
        // ranges leave no gaps.
        start = cp + 1;
    }
    Ref<CHPX_FKP> chpxPage = CHPX_FKP::init(first, end);
    start = 0;
    // Runs one step past the last character so that the plain run still open there is closed;
    // text[cp] is read only after cp is checked against the size.
    for (uint32_t cp = 0; cp <= text.size(); ++cp) {
        const bool special = cp < text.size() && text[cp] == 1;
        if (cp < text.size() && !special)
            continue;
        // No empty run is added when a special character opens the text, follows another or ends
        // it. "A picture \x01 in a cell\x07\x07after\r" gives the runs 0 to 10, 10 to 11 and 11 to
        // 29.
        if (cp > start)
            chpxPage->AddPX(CHPX::init(first + start, first + cp), 0x7FFFFFFF);
        if (special) {
            Ref<CHPX> picture = CHPX::init(first + cp, first + cp + 1);
            // Without this flag the character 1 is ordinary text that shows nothing, not a
            // picture.
            picture->m_pSPRMs.push_back(SPRM::initWithByte(kSpecial, 1));
            if (!data.empty())
                picture->m_pSPRMs.push_back(SPRM::initWithDWord(kPictureAt, 0));
            chpxPage->AddPX(picture, 0x7FFFFFFF);
        }
        start = cp + 1;
    }
    // Puts the new pages over those BuildFixture wrote. A page number counts 512-byte blocks from
    // the start of the WordDocument stream, so page * 512 is its offset.
    for (auto [page, fkp] : { std::pair<uint32_t, FKP*> { fixture.papxPage, papxPage.get() },
             std::pair<uint32_t, FKP*> { fixture.chpxPage, chpxPage.get() } }) {
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(512);
        fkp->Write(*out);
        const std::vector<uint8_t> bytes = doctest::Bytes(*out);
        EXPECT_EQ(bytes.size(), 512u);
        // The check above does not stop the test, so the sizes are tested again before the copy to
        // keep it within both buffers.
        if (bytes.size() == 512 && fixture.word.size() >= (page + 1) * 512)
            std::memcpy(fixture.word.data() + page * 512, bytes.data(), 512);
    }
    // Moved only now, since the loop over the runs asks whether data is empty.
    fixture.data = std::move(data);
    return CompoundFileOf(fixture);
}

// An inline picture's record: the header, then a shape of the type.
std::vector<uint8_t> PictureRecord(uint16_t shapeType)
{
    // The 68-byte header, the container's 8-byte header, the shape record's 8-byte header and its
    // 8-byte body: 92 bytes, zero wherever nothing is stored below.
    std::vector<uint8_t> record(68 + 8 + 8 + 8, 0);
    LittleEndian::StoreU32(record.data(), static_cast<uint32_t>(record.size()));
    // The header gives its own length, and the shape data starts that far into the record.
    LittleEndian::StoreU16(record.data() + 4, 68);
    LittleEndian::StoreU16(record.data() + 6, 0x64);
    LittleEndian::StoreU16(record.data() + 28, 1440);
    LittleEndian::StoreU16(record.data() + 30, 720);
    LittleEndian::StoreU16(record.data() + 32, 1000);
    LittleEndian::StoreU16(record.data() + 34, 1000);
    uint8_t* at = record.data() + 68;
    // The shape container, holding the shape's own record.
    LittleEndian::StoreU16(at, 0x000F);
    LittleEndian::StoreU16(at + 2, 0xF004);
    // The container's length leaves out its own header: 8 bytes of the shape's header and 8 of its
    // body.
    LittleEndian::StoreU32(at + 4, 16);
    // The low four bits are the record's version and the twelve above them the shape type, so type
    // 75 is stored as 0x04B2 and type 136 as 0x0882. A type over 4095 would lose its high bits.
    LittleEndian::StoreU16(at + 8, static_cast<uint16_t>(0x0002 | shapeType << 4));
    LittleEndian::StoreU16(at + 10, 0xF00A);
    LittleEndian::StoreU32(at + 12, 8);
    LittleEndian::StoreU32(at + 16, 1025);
    LittleEndian::StoreU32(at + 20, 0x0A00);
    return record;
}

std::vector<Handed> HandedBothWays(const Ref<Data>& bytes, DOCPlainText::Outcome expected)
{
    // Checks the outcome for both ways of opening itself, so callers compare only what was handed
    // out. Each file gets a fresh Handed, which keeps the two readings from mixing.
    std::vector<Handed> both;
    RefPtr<CompoundFile> whole = CompoundFileHelper::ReadCompoundFileFromData(bytes.get());
    RefPtr<CompoundFile> lying
        = CompoundFileHelper::OpenCompoundFileFromStream(MemoryInputStream::CreateWithData(bytes));
    EXPECT_TRUE(whole && lying);
    for (CompoundFile* file : { whole.get(), lying.get() }) {
        if (!file)
            continue;
        Handed handed;
        EXPECT_EQ(DOCPlainText::Read(*file, handed), expected);
        both.push_back(std::move(handed));
    }
    return both;
}

// A table's rows of cell texts (a cell's paragraphs joined by '/'), spans
// and merges marked: "wide*2", "^under".
std::vector<std::vector<std::u16string>> Grid(const DOCPlainText::Table& table)
{
    std::vector<std::vector<std::u16string>> rows;
    for (const std::vector<DOCPlainText::Cell>& row : table.rows) {
        std::vector<std::u16string>& cells = rows.emplace_back();
        for (const DOCPlainText::Cell& cell : row) {
            std::u16string text = cell.mergedAbove ? u"^" : u"";
            for (size_t p = 0; p < cell.paragraphs.size(); ++p)
                text += (p ? u"/" : u"") + cell.paragraphs[p];
            // Writes the span as a single digit, so it is right only up to 9.
            if (cell.span > 1)
                text += u"*" + std::u16string(1, static_cast<char16_t>(u'0' + cell.span));
            cells.push_back(text);
        }
    }
    return rows;
}

TEST(DOCPlainText, TablesAreReadOnTheirGrid)
{
    using Rows = std::vector<std::vector<std::u16string>>;
    // One test document and what must come of it. The properties go to the paragraphs in order,
    // row ends included, and paragraphs past the list get none.
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<ParagraphProperties> properties;
        std::vector<std::u16string> lines;
        std::vector<std::u16string> body;
        // Each table's grid columns and cells.
        std::vector<std::pair<uint32_t, Rows>> tables;
    };
    // In "spans and merges" the edges of both rows together, 0, 1000, 2000 and 3000, make three
    // columns. "wide" runs from 0 to 2000 and so spans two of them, while "q" is flagged as
    // continuing the cell above yet keeps its text.
    const std::vector<Case> cases = {
        { "one row",
            u"Before\rone\x07two\x07\x07"
            u"After\r",
            { {}, InCell(), InCell(), RowEnd({ 0, 1440, 2880 }) }, { u"Before", u"one", u"two", u"After" },
            { u"Before", u"After" }, { { 2, { { u"one", u"two" } } } } },
        { "cell paragraphs, a heading's style",
            u"Heading\ra\rb\x07"
            u"c\x07\x07",
            { { {}, 1 }, InCell(), InCell(), InCell(), RowEnd({ 0, 100, 200 }) }, { u"Heading", u"a", u"b", u"c" },
            { u"Heading" }, { { 2, { { u"a/b", u"c" } } } } },
        { "spans and merges", u"wide\x07x\x07\x07p\x07q\x07r\x07\x07",
            { InCell(), InCell(), RowEnd({ 0, 2000, 3000 }), InCell(), InCell(), InCell(),
                RowEnd({ 0, 1000, 2000, 3000 }, { false, true, false }) },
            { u"wide", u"x", u"p", u"q", u"r" }, {}, { { 3, { { u"wide*2", u"x" }, { u"p", u"^q", u"r" } } } } },
        // A row that never ends: its cells' paragraphs follow the table as
        // the body's; a table of it alone is none.
        { "a cell mark without a row end",
            u"x\x07y\x07"
            u"after\r",
            { InCell(), InCell() }, { u"x", u"y", u"after" }, { u"x", u"y", u"after" }, {} },
        { "a lost row after a row",
            u"a\x07\x07lost\x07"
            u"after\r",
            { InCell(), RowEnd({ 0, 500 }), InCell() }, { u"a", u"lost", u"after" }, { u"lost", u"after" },
            { { 1, { { u"a" } } } } },
        { "a row mark at the story's end", u"Before\rlast\x07\x07", { {}, InCell(), RowEnd({ 0, 10 }) },
            { u"Before", u"last" }, { u"Before" }, { { 1, { { u"last" } } } } },
        // Edges that fall back give no grid of their own.
        { "falling edges",
            u"a\x07"
            u"b\x07\x07",
            { InCell(), InCell(), RowEnd({ 0, 2000, 1000 }) }, { u"a", u"b" }, {}, { { 0, { { u"a", u"b" } } } } },
    };
    for (const Case& c : cases) {
        for (const Handed& handed : HandedBothWays(TableFixture(c.text, c.properties), DOCPlainText::Outcome::Read)) {
            EXPECT_EQ(handed.lines, c.lines) << c.name;
            EXPECT_EQ(handed.body, c.body) << c.name;
            // Stops the test on a mismatch, because the loop below indexes the tables handed out
            // by the expected count.
            ASSERT_EQ(handed.tables.size(), c.tables.size()) << c.name;
            for (size_t t = 0; t < c.tables.size(); ++t) {
                EXPECT_EQ(handed.tables[t].gridColumns, c.tables[t].first) << c.name;
                EXPECT_EQ(Grid(handed.tables[t]), c.tables[t].second) << c.name;
            }
        }
    }
}

// Each case puts one picture in the only cell of a one-row table, so a reading that succeeds must
// also give the table.
TEST(DOCPlainText, PicturesThatShowNoTextAreReadAndOthersLeftToTheModel)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        DOCPlainText::Outcome outcome;
    };
    std::vector<uint8_t> damaged = PictureRecord(75);
    // Claims a length far beyond the 92 bytes the stream holds. The file is still expected to
    // read, with the picture showing nothing.
    LittleEndian::StoreU32(damaged.data(), 0x7FFFFFF0);
    const std::vector<Case> cases = {
        { "a picture frame", PictureRecord(75), DOCPlainText::Outcome::Read },
        { "a record longer than its stream", damaged, DOCPlainText::Outcome::Read },
        { "a shape that draws words", PictureRecord(136), DOCPlainText::Outcome::NotPlain },
    };
    for (const Case& c : cases) {
        // The picture's modifier names offset 0 of the Data stream, which is where each record
        // built here starts.
        const Ref<Data> file = TableFixture(u"A picture \x01 in a cell\x07\x07"
                                            u"after\r",
            { InCell(), RowEnd({ 0, 1440 }) }, c.data);
        for (const Handed& handed : HandedBothWays(file, c.outcome)) {
            // A file left to the model must have handed out no line, though the words before the
            // picture are plain.
            if (c.outcome == DOCPlainText::Outcome::NotPlain) {
                EXPECT_TRUE(handed.lines.empty()) << c.name;
                continue;
            }
            // Two spaces stay side by side where the picture's character was.
            EXPECT_EQ(handed.lines, (std::vector<std::u16string> { u"A picture  in a cell", u"after" })) << c.name;
            ASSERT_EQ(handed.tables.size(), 1u) << c.name;
        }
    }
}

TEST(DOCPlainText, NestedTablesAreLeftToTheModel)
{
    // The same cell property with a depth of 2, which alone sets the inner paragraphs apart from
    // the outer ones. They come first in the text, and the outer cell and its row end follow.
    ParagraphProperties inner = InCell();
    inner.sprms.push_back(SPRM::initWithDWord(kDepth, 2));
    const Ref<Data> file = TableFixture(u"inner\x07\x07outer\x07\x07", { inner, inner, InCell(), RowEnd({ 0, 2000 }) });
    for (const Handed& handed : HandedBothWays(file, DOCPlainText::Outcome::NotPlain))
        EXPECT_TRUE(handed.lines.empty() && handed.tables.empty());
}

// A plain file whose compound file also holds an embedded object's
// storage (under the object pool, or at the root as "MBD...").
Ref<Data> WithObjectStorage(const doctest::Fixture& fixture, bool inPool)
{
    // The writer gets a flat list, and the tree comes from the parent links:
    // ObjectPool/_1234567/CONTENTS when in the pool, MBD0001/CONTENTS at the root. Entries with no
    // parent set belong to the root.
    Ref<MutableArray> objects = MutableArray::Create();
    Ref<String> wordName = String::Create(u"WordDocument");
    Ref<String> tableName = String::Create(u"1Table");
    Ref<CompoundFileStream> word
        = CompoundFileStream::Create(fixture.word.data(), static_cast<uint32_t>(fixture.word.size()), wordName.get());
    Ref<CompoundFileStream> table = CompoundFileStream::Create(
        fixture.table.data(), static_cast<uint32_t>(fixture.table.size()), tableName.get());
    Ref<String> poolName = String::Create(inPool ? u"ObjectPool" : u"MBD0001");
    Ref<CompoundFileStorage> pool = CompoundFileStorage::Create(poolName.get());
    Ref<String> objectName = String::Create(u"_1234567");
    Ref<CompoundFileStorage> object = CompoundFileStorage::Create(objectName.get());
    static const uint8_t kContents[] = { 1, 2, 3, 4 };
    Ref<String> contentsName = String::Create(u"CONTENTS");
    Ref<CompoundFileStream> contents = CompoundFileStream::Create(kContents, 4, contentsName.get());
    objects->Add(word.get());
    objects->Add(table.get());
    objects->Add(pool.get());
    if (inPool) {
        object->SetParent(pool.get());
        contents->SetParent(object.get());
        objects->Add(object.get());
    } else {
        // At the root the MBD storage is itself the object, so the contents go straight into it
        // and the inner storage is not added.
        contents->SetParent(pool.get());
    }
    objects->Add(contents.get());
    RefPtr<Data> bytes = CompoundFileHelper::WriteCompoundFileToDataEx(2, nullptr, -1, nullptr, *objects);
    // A null result from the writer becomes empty Data, since the return type cannot hold null.
    return bytes ? bytes.releaseNonNull() : Data::Create();
}

TEST(DOCPlainText, FilesWithEmbeddedObjectsAreLeftToTheModel)
{
    // One fixture serves all the readings, so the added storage is the only thing that can make
    // the outcomes differ.
    const doctest::Fixture fixture = BuildFixture(u"Some words\rmore\r", true);
    for (bool inPool : { true, false }) {
        for (const Handed& handed : HandedBothWays(WithObjectStorage(fixture, inPool), DOCPlainText::Outcome::NotPlain))
            EXPECT_TRUE(handed.lines.empty()) << inPool;
    }
    // The same file without the storage reads.
    for (const Handed& handed : HandedBothWays(CompoundFileOf(fixture), DOCPlainText::Outcome::Read))
        EXPECT_EQ(handed.lines, (std::vector<std::u16string> { u"Some words", u"more" }));
}

TEST(DOCPlainText, DamagedPieceTablesAreLeftToTheModel)
{
    doctest::Fixture fixture = BuildFixture(u"Some words\rmore\r", true);
    // The piece's text moved past the WordDocument stream.
    doctest::StoreU32(fixture.table, fixture.clx + 1 + 4 + 8 + 2, 0x40000000u | 0x3FFFFF00u);
    for (const Streamed& read : ReadBothWays(CompoundFileOf(fixture)))
        EXPECT_EQ(read.outcome, DOCPlainText::Outcome::NotPlain);
}

} // namespace
} // namespace kelmo
