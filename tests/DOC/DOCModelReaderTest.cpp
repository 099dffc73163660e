// The DOC record level read into the word-processing model, on small
// DOCDocuments built in memory: one Unicode piece at fc 0, a CHPX and a
// PAPX per range the case gives.

#include "CorpusSupport.h"
#include "OfficeBinary/OffCryptoTestSupport.h"

#include "Engine/DOC/AnnotationStructures.h"
#include "Engine/DOC/DOCPicture.h"
#include "Engine/DOC/DOP.h"
#include "Engine/DOC/FFData.h"
#include "Engine/DOC/PICFAndOfficeArtData.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/DOC/PlfLst.h"
#include "Engine/DOC/STTB_FontTable.h"
#include "Engine/DOC/SectionTable.h"
#include "Engine/DOCReaderWriter/DOCModelReader.h"
#include "Engine/DOCReaderWriter/DOCReaderWriter.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentHelper.h"
#include "Engine/Document/Lists/DocumentListInfo.h"
#include "Engine/Document/Lists/ListLevelGroup.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Lists/ParagraphListNumbering.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/DocumentBase/DocumentTableRowCellProperties.h"
#include "Engine/DocumentBase/BorderLineInfo.h"
#include "Engine/DocumentBase/DocumentTableBorderInfo.h"
#include "Engine/DocumentBase/DocumentTableCellMargins.h"
#include "Engine/DocumentBase/DocumentTableProperties.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableLimits.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Styles/DocumentTextFrameProperties.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/NoteContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Platform/Foundation/Data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kelmo {
namespace {

// One stretch of characters, cpMin included and cpMax not, with the modifiers it carries. Build
// turns it into a CHPX or a PAPX depending on which of its lists the range stands in. Positions
// count characters of the whole text, across stories, not bytes. A list must be in rising order
// without overlaps, since Build walks it once and only moves forward.
struct Range {
    uint32_t cpMin;
    uint32_t cpMax;
    // Opcode and operand pairs for modifiers of a fixed operand size, in the order they are stored
    // in the PX. Modifier cuts the value to the operand's size, so a negative 16-bit operand may
    // be given as 0xFFFC or as a masked cast.
    std::vector<std::pair<uint16_t, uint32_t>> sprms;
    // The paragraph style's index, which Build copies into a PAPX and leaves out of a CHPX. A run
    // names its character style by a modifier instead (0x4A30 in the character style test).
    uint16_t istd = 0;
    // Modifiers of a variable-length operand, after the others.
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> data = {};
};

// Wraps a value in a SPRM whose operand size is read from the opcode itself, so the cases need not
// say it: 0x0835 takes one byte, 0x4A43 a word, 0x6870 four bytes. What is neither one nor two
// bytes falls to the four-byte form, so a variable-length modifier belongs in Range::data, which
// keeps its bytes as given.
Ref<SPRM> Modifier(uint16_t opcode, uint32_t value)
{
    switch (SPRM::FixedOperandSize(opcode)) {
    case 1:
        return SPRM::initWithByte(opcode, static_cast<uint8_t>(value));
    case 2:
        return SPRM::initWithWord(opcode, static_cast<uint16_t>(value));
    default:
        return SPRM::initWithDWord(opcode, value);
    }
}

// Ranges not given are covered by empty PXs (a paragraph range per mark).
// With compressed, the text is one byte a character (its low byte).
Ref<DOCDocument> Build(const std::u16string& text, const std::vector<Range>& runs, const std::vector<Range>& paragraphs,
    bool compressed = false)
{
    // Bytes a character takes in the text. The FKPs work in file positions while the cases speak
    // of characters, so each range end is multiplied by this: a run over characters 2 to 4 lies at
    // bytes 4 to 8 in Unicode text and at 2 to 4 in compressed text. That holds because the one
    // piece starts at file position 0.
    const uint32_t width = compressed ? 1 : 2;
    Ref<DOCDocument> document = DOCDocument::Create();
    const uint32_t count = static_cast<uint32_t>(text.size());
    // The whole text is the main story at first. A test with footnotes, comments or headers lowers
    // ccpText afterwards and sets the other stories' counts, while m_cpFullTextLength keeps the
    // length of everything together.
    document->m_pFIB->ccpText = count;
    document->m_bUnicodeText = !compressed;
    document->m_cpFullTextLength = count;
    for (char16_t c : text) {
        document->m_szTextBuffer.push_back(static_cast<uint8_t>(c));
        if (!compressed)
            document->m_szTextBuffer.push_back(static_cast<uint8_t>(c >> 8));
    }
    // Two zero bytes close the buffer in both widths. They lie past m_cpFullTextLength and so
    // belong to no character.
    document->m_szTextBuffer.insert(document->m_szTextBuffer.end(), { 0, 0 });
    // A piece table of one piece: two CPs, 0 and the text's length, around a single PCD. With n
    // pieces there are n + 1 CPs, a rule the tests that cut the text into two pieces keep when
    // they replace both the CPs and the elements.
    PLC_PCD& pieces = document->m_pCLX->GetPieces();
    pieces.m_pCPs = { 0, count };
    pieces.m_bHasCPs = true;
    Ref<PCD> piece = PCD::init();
    piece->m_pFCCompressed->m_bCompressed = compressed;
    piece->m_pFCCompressed->SetFC(0);
    pieces.AddElement(piece, 0);
    // Turns the given ranges into PXs that cover the text without a hole. For a text of 5
    // characters and one range 2 to 4 it yields three: an empty one for 0 to 2, the given one, and
    // an empty one for 4 to 5. The same code serves runs and paragraphs, told apart by the flag.
    auto fill = [&](const std::vector<Range>& given, bool paragraph) {
        std::vector<Ref<PX>> list;
        uint32_t at = 0;
        // Adds one PX over a stretch of characters. A null range marks a gap: the PX gets its
        // positions and, for a paragraph, style 0, but no modifiers.
        auto add = [&](uint32_t cpMin, uint32_t cpMax, const Range* range) {
            RefPtr<PX> px;
            if (paragraph) {
                // A paragraph's style index is a field of the PAPX, not one of its modifiers,
                // which is why it is set here and a CHPX has nothing like it.
                Ref<PAPX> papx = PAPX::init(width * cpMin, width * cpMax);
                papx->m_usISTD = range ? range->istd : 0;
                px = papx;
            } else {
                px = CHPX::init(width * cpMin, width * cpMax);
            }
            if (range) {
                // Fixed-size modifiers go in before the variable-length ones. Order matters to the
                // reader, as a later modifier can override an earlier one, so a test whose subject
                // is that order puts the modifiers concerned into the same list.
                for (auto [opcode, value] : range->sprms)
                    px->m_pSPRMs.push_back(Modifier(opcode, value));
                for (const auto& [opcode, bytes] : range->data)
                    px->m_pSPRMs.push_back(
                        SPRM::initWithData(opcode, bytes.data(), static_cast<uint32_t>(bytes.size())));
            }
            list.push_back(px.releaseNonNull());
        };
        for (const Range& range : given) {
            // Fills the space before a range, then moves on to the range's end. Ranges that touch,
            // such as 0 to 2 and 2 to 4, add nothing between them.
            if (range.cpMin > at)
                add(at, range.cpMin, nullptr);
            add(range.cpMin, range.cpMax, &range);
            at = range.cpMax;
        }
        // Whatever follows the last range gets an empty PX too. This is how the text after a table
        // reads as plain paragraphs although the case lists ranges for the table alone, and how an
        // empty list still covers the whole text.
        if (at < count)
            add(at, count, nullptr);
        return list;
    };
    // Both lists are packed into the document's FKP pages here. A test that wants text without any
    // runs empties those pages afterwards rather than building differently.
    DocHelper::SetupCHPXFKPs(fill(runs, false), *document->m_pCHPXFKPs_);
    std::vector<uint8_t> data;
    DocHelper::SetupPAPXFKPs(fill(paragraphs, true), *document->m_pPAPXFKPs_, data);
    return document;
}

// The tree as text: P(text) for a paragraph, T[R[C[...]...]...] for a table.
std::string Shape(BaseChildObject1& container)
{
    // Walks the container's children in order and appends one piece of text per child. The string
    // shows structure and visible text together, so one comparison covers both. Children that are
    // neither a paragraph nor a table leave no trace in it.
    std::string out;
    for (uint32_t i = 0; i < container.GetObjectCount(); ++i) {
        BaseChildObject1* child = container.GetObjectEx(i);
        if (auto* paragraph = dynamic_cast<Paragraph1*>(child)) {
            std::string text;
            // Joins the paragraph's runs without marking where one ends, so "abcd" may be one run
            // or four. Tests that care about run limits count the paragraph's objects instead.
            for (uint32_t j = 0; j < paragraph->GetObjectCount(); ++j) {
                auto* run = dynamic_cast<TextRunBase*>(paragraph->GetObjectEx(j));
                // Deleted text is held as a HiddenTextRun, itself a TextRunBase, so the second
                // cast is needed to keep it out of the string. That is why a deleted "ef" after
                // "abcd" gives P(abcd).
                if (run && !dynamic_cast<HiddenTextRun*>(run) && run->GetText_())
                    text += run->GetText_()->UTF8();
                // A field node shows its result.
                auto* field = dynamic_cast<Quv_Field*>(paragraph->GetObjectEx(j));
                // A field node is one child holding its own little document of result text.
                // Without this step, "x1y" with a live page number in the middle would print as
                // "xy". A check box has no result to show and adds nothing.
                if (field && field->GetResult())
                    text += field->GetResult()->GetText()->UTF8();
            }
            out += "P(" + text + ")";
        } else if (auto* table = dynamic_cast<Table1*>(child)) {
            out += "T[";
            // Rows and cells are unpacked down to the cells' content, which goes back through
            // Shape. A nested table thus prints inside its cell: T[R[C[T[R[C[P(p)]]]P(z)]]] is a
            // cell with a one-cell table and then the paragraph "z".
            for (uint32_t r = 0; r < table->GetObjectCount(); ++r) {
                auto* row = static_cast<TableRow1*>(table->GetObjectEx(r));
                out += "R[";
                for (uint32_t c = 0; c < row->GetObjectCount(); ++c)
                    out += "C[" + Shape(*row->GetObjectEx(c)) + "]";
                out += "]";
            }
            out += "]";
        }
    }
    return out;
}

// The whole document as one string, sections parted by a bar: two sections of two paragraphs read
// "P(a)P(b)|P(c)P(d)". Notes and comments hang outside this tree, so tests reach them separately.
std::string ShapeOf(Document1& document)
{
    std::string out;
    DocumentContent& content = *document.GetDocumentContent();
    for (uint32_t i = 0; i < content.GetObjectCount(); ++i)
        out += (i ? "|" : "") + Shape(*content.GetObjectEx(i));
    return out;
}

// The modifiers that make a paragraph part of a table. In the main text's cases the character 0x07
// ends a cell, and the same character in a paragraph that also has kTtp ends the row. kItap gives
// the nesting depth, with 1 meant when kInTable stands alone.
constexpr uint16_t kInTable = SPRM::sprmPFInTable;
constexpr uint16_t kTtp = SPRM::sprmPFTtp;
constexpr uint16_t kItap = SPRM::sprmPItap;
// A nested cell cannot end in 0x07: its last paragraph ends in an ordinary mark and carries this
// modifier. The paragraph that also has kInnerTtp ends the nested row.
constexpr uint16_t kInnerCell = 0x244B;
constexpr uint16_t kInnerTtp = SPRM::sprmPFInnerTtp;

// Each case is a text with its paragraph ranges and the shape the model should have. In the texts
// 0x13, 0x14 and 0x15 are a field's begin, separator and end, 0x0D ends a paragraph, 0x07 a cell
// or row, and 0x0C is a page break.
TEST(DOCModelReader, StoriesBecomeParagraphsAndTables)
{
    // The text, its ranges and the expected Shape. Positions in the ranges count the control
    // characters as well, so they change when a mark is added to the text.
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<Range> runs;
        std::vector<Range> paragraphs;
        const char* shape;
    };
    // To trace one: in "a, 07, b, 07, 07, after, 0D" the ranges 0 to 2 and 2 to 4 are the two
    // cells and 4 to 5 the row's end. Build covers 5 to 11 with an empty paragraph range, so
    // "after" stands outside the table.
    const Case cases[] = {
        { "paragraphs and a trailing run", u"ab\rcd\ref", {}, {}, "P(ab)P(cd)P(ef)" },
        { "a field keeps its result, not its instructions", u"x\u0013 PAGE \u00141\u0015y\r", {}, {}, "P(x1y)" },
        { "a field inside instructions shows nothing", u"\u0013A\u0013B\u0014b\u0015\u0014r\u0015\r", {}, {}, "P(r)" },
        { "an optional hyphen goes, a non-breaking one stays", u"a\u001Fb\u001Ec\r", {}, {}, "P(ab\u2011c)" },
        { "a row of two cells between paragraphs", u"a\u0007b\u0007\u0007after\r", {},
            { { 0, 2, { { kInTable, 1 } } }, { 2, 4, { { kInTable, 1 } } },
                { 4, 5, { { kInTable, 1 }, { kTtp, 1 } } } },
            "T[R[C[P(a)]C[P(b)]]]P(after)" },
        { "two rows", u"a\u0007\u0007b\u0007\u0007", {},
            { { 0, 2, { { kInTable, 1 } } }, { 2, 3, { { kInTable, 1 }, { kTtp, 1 } } }, { 3, 5, { { kInTable, 1 } } },
                { 5, 6, { { kInTable, 1 }, { kTtp, 1 } } } },
            "T[R[C[P(a)]]R[C[P(b)]]]" },
        { "an empty paragraph keeps its place", u"a\r\rb\r", {}, {}, "P(a)P()P(b)" },
        { "a field inside a field's result shows its own result", u"x\u0013A\u0014\u0013B\u0014b\u0015r\u0015y\r", {},
            {}, "P(xbry)" },
        // A model cell holds a paragraph to type in, an empty one too.
        { "an empty first cell", u"\u0007b\u0007\u0007", {},
            { { 0, 1, { { kInTable, 1 } } }, { 1, 3, { { kInTable, 1 } } },
                { 3, 4, { { kInTable, 1 }, { kTtp, 1 } } } },
            "T[R[C[P()]C[P(b)]]]" },
        // A page break in a cell ends no paragraph there, at its start or
        // inside its text.
        { "page breaks inside cells", u"\u000Ca\u0007b\u000Cc\u0007\u0007", {},
            { { 0, 3, { { kInTable, 1 } } }, { 3, 7, { { kInTable, 1 } } },
                { 7, 8, { { kInTable, 1 }, { kTtp, 1 } } } },
            "T[R[C[P(a)]C[P(bc)]]]" },
        { "the depth given before the table flag", u"p\r\rz\u0007\u0007", {},
            { { 0, 2, { { kItap, 2 }, { kInTable, 1 }, { kInnerCell, 1 } } },
                { 2, 3, { { kItap, 2 }, { kInTable, 1 }, { kInnerCell, 1 }, { kInnerTtp, 1 } } },
                { 3, 5, { { kInTable, 1 } } }, { 5, 6, { { kInTable, 1 }, { kTtp, 1 } } } },
            "T[R[C[T[R[C[P(p)]]]P(z)]]]" },
        // A nested cell ends only where its paragraph says so.
        { "a nested cell of two paragraphs", u"p\rq\r\rz\u0007\u0007", {},
            { { 0, 2, { { kInTable, 1 }, { kItap, 2 } } },
                { 2, 4, { { kInTable, 1 }, { kItap, 2 }, { kInnerCell, 1 } } },
                { 4, 5, { { kInTable, 1 }, { kItap, 2 }, { kInnerCell, 1 }, { kInnerTtp, 1 } } },
                { 5, 7, { { kInTable, 1 } } }, { 7, 8, { { kInTable, 1 }, { kTtp, 1 } } } },
            "T[R[C[T[R[C[P(p)P(q)]]]P(z)]]]" },
        // Without its end mark a row has no cell edges: its cells'
        // paragraphs stand as paragraphs, not side by side in slivers.
        { "cells whose row never ends, then a paragraph", u"a\u0007b\u0007c\u0007after\r", {},
            { { 0, 2, { { kInTable, 1 } } }, { 2, 4, { { kInTable, 1 } } }, { 4, 6, { { kInTable, 1 } } } },
            "P(a)P(b)P(c)P(after)" },
        { "an ended row, then one that never ends at the story's end", u"a\u0007\u0007b\u0007c\u0007", {},
            { { 0, 2, { { kInTable, 1 } } }, { 2, 3, { { kInTable, 1 }, { kTtp, 1 } } }, { 3, 5, { { kInTable, 1 } } },
                { 5, 7, { { kInTable, 1 } } } },
            "T[R[C[P(a)]]]P(b)P(c)" },
    };
    // The case's name is put into the failure message, as the line numbers are the same for all
    // cases. A document that cannot be read ends the test at once, since the shape below needs it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(Build(c.text, c.runs, c.paragraphs));
        ASSERT_TRUE(document);
        EXPECT_EQ(ShapeOf(*document), c.shape);
    }
}

// Build stores one byte per character here, so 0x85, 0x96 and 0x9C reach the reader raw. In
// Latin-1 these would be control characters; in Windows-1252 they are U+2026, U+2013 and U+0153,
// which the expected text spells out.
TEST(DOCModelReader, EightBitTextIsWindows1252)
{
    // An ellipsis, a dash and oe in an 8-bit piece, not C1 controls.
    RefPtr<Document1> document
        = DOCReaderWriter::DocumentFromDOCDocument(Build(u"a\u0085\u0096\u009C\r", {}, {}, true));
    ASSERT_TRUE(document);
    EXPECT_EQ(ShapeOf(*document), "P(a\u2026\u2013\u0153)");
}

// Three runs of two characters, each with another kind of modifier, become three objects of the
// paragraph. Font size and kerning limit are given in half-points: 28 is 14 pt and 24 is 12 pt.
TEST(DOCModelReader, RunFormattingAndRevisionMarks)
{
    // Bold, then a deletion mark of 0 (live text), then a real deletion.
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(Build(u"abcdef\r",
        { { 0, 2, { { 0x0835, 1 }, { 0x4A43, 28 }, { 0x484B, 24 } } }, { 2, 4, { { 0x0800, 0 } } },
            { 4, 6, { { 0x0800, 1 } } } },
        {}));
    ASSERT_TRUE(document);
    // The run whose deletion modifier is 0 stays in the text and the one where it is 1 leaves it,
    // so "cd" shows and "ef" does not.
    EXPECT_EQ(ShapeOf(*document), "P(abcd)");
    auto* paragraph = static_cast<Paragraph1*>(
        static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0))->GetObjectEx(0));
    // The count is a precondition of the three casts below, which are not checked.
    ASSERT_GE(paragraph->GetObjectCount(), 3u);
    auto* bold = static_cast<TextRunBase*>(paragraph->GetObjectEx(0));
    ASSERT_TRUE(bold->GetCharacterStyle());
    EXPECT_TRUE(bold->GetCharacterStyle()->GetBold());
    EXPECT_EQ(bold->GetCharacterStyle()->GetFontSize_(), 14.0);
    // Kerning from 12 pt up (half-points), which the 14 pt run reaches.
    EXPECT_EQ(bold->GetCharacterStyle()->GetKernMinimumSize_(), 12.0);
    EXPECT_TRUE(bold->GetCharacterStyle()->GetUsesPairKerning());
    auto* live = static_cast<TextRunBase*>(paragraph->GetObjectEx(1));
    // The second run has no look of its own, so it may lack a style altogether; the test accepts
    // that or a style without kerning.
    EXPECT_FALSE(live->GetCharacterStyle() && live->GetCharacterStyle()->GetUsesPairKerning());
    EXPECT_FALSE(live->m_pTrackDeleteInfo_);
    auto* deleted = static_cast<TextRunBase*>(paragraph->GetObjectEx(2));
    // A deletion shows in two ways: the run's class, which keeps it out of the visible text, and
    // the revision info attached to it. The live run above must have no such info although the
    // same modifier stands on it.
    EXPECT_TRUE(dynamic_cast<HiddenTextRun*>(deleted));
    EXPECT_TRUE(deleted->m_pTrackDeleteInfo_);
}

TEST(DOCModelReader, RunsTakeTheCharacterStyleTheyName)
{
    // Normal is 12 pt; "Citation" an italic 10 pt character style; "Body"
    // a paragraph style. Runs naming Citation, Citation with italic
    // toggled (0x81: the opposite of what the styles give), Body, and a
    // style past the sheet; the citations were drawn in the paragraph's
    // look.
    constexpr uint16_t kIstd = 0x4A30;
    // Four runs of two characters and then the mark. Each run names its style through the modifier
    // 0x4A30, whose operand is an index into the style sheet built below: 1, 1, 2 and 99.
    Ref<DOCDocument> source = Build(u"abcdefgh\r",
        { { 0, 2, { { kIstd, 1 } } }, { 2, 4, { { kIstd, 1 }, { 0x0836, 0x81 } } }, { 4, 6, { { kIstd, 2 } } },
            { 6, 8, { { kIstd, 99 } } } },
        {});
    // A style is found by its position in m_pSTDs, so the styles are pushed in the order of their
    // indexes, 0 first. Index 99 is past the three entries.
    for (uint16_t istd : { 0, 1, 2 }) {
        Ref<DOC_STD> std = DOC_STD::Create(istd, istd);
        // stk tells the kind of style: 1 for a paragraph style, 2 for a character style. Only
        // style 1 is a character style here, which is what makes naming style 2 from a run a case
        // of its own.
        std->stdfBase.stk = istd == 1 ? 2 : 1;
        // Style 0 is the root and names no base; the other two are based on it. A base of 0 would
        // make style 0 its own base.
        std->stdfBase.istdBase = istd == 0 ? DOC_STD::kNoStyle : 0;
        std->m_psName = istd == 0 ? u"Normal" : istd == 1 ? u"Citation" : u"Body";
        std->m_pCharacterUPX = UPX::init();
        if (istd == 0)
            std->m_pCharacterUPX->m_sprms.push_back(SPRM::initWithWord(0x4A43, 24));
        if (istd == 1) {
            // The value 0x81 turns round what lies beneath. Normal is not italic, so the style
            // comes out italic; a run that applies 0x81 once more over this style comes out
            // upright.
            std->m_pCharacterUPX->m_sprms.push_back(SPRM::initWithByte(0x0836, 0x81));
            std->m_pCharacterUPX->m_sprms.push_back(SPRM::initWithWord(0x4A43, 20));
        }
        source->m_pSTDs.push_back(std);
    }
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
    ASSERT_TRUE(document);
    auto* paragraph = static_cast<Paragraph1*>(
        static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0))->GetObjectEx(0));
    // Exactly four: the paragraph mark, which Build covers with a run of its own, does not become
    // an object of the paragraph.
    ASSERT_EQ(paragraph->GetObjectCount(), 4u);
    // Italic and size per run. The first takes both from the character style; the second keeps the
    // 10 pt and loses the italic; the third names a paragraph style and the fourth no style at
    // all, so both stay upright at Normal's 12 pt.
    const std::pair<bool, double> expected[] = { { true, 10 }, { false, 10 }, { false, 12 }, { false, 12 } };
    for (uint32_t i = 0; i < 4; ++i) {
        auto* run = static_cast<TextRunBase*>(paragraph->GetObjectEx(i));
        ASSERT_TRUE(run->GetCharacterStyle()) << i;
        EXPECT_EQ(run->GetCharacterStyle()->GetItalic(), expected[i].first) << i;
        EXPECT_DOUBLE_EQ(run->GetCharacterStyle()->GetFontSize(), expected[i].second) << i;
    }
}

TEST(DOCModelReader, ASymbolIsShownInItsOwnFont)
{
    // A check mark: the character the symbol modifier names (its font 1,
    // its code 0xF0FC) in place of the stored one, in the symbol's font
    // over the run's Times; a symbol naming a font past the table keeps
    // the run's.
    Ref<DOCDocument> source = Build(u"a((\r",
        { { 0, 1, { { 0x4A4F, 0 } } }, { 1, 2, { { 0x4A4F, 0 }, { 0x6A09, 0xF0FC0001 } } },
            { 2, 3, { { 0x4A4F, 0 }, { 0x6A09, 0xF0FC0009 } } } },
        {});
    // The font table's order gives the fonts their indexes: 0 is the run's own font, 1 the symbol
    // font. The third run's symbol names index 9, past the two entries.
    Ref<STTB_FontTable> fonts = STTB_FontTable::Create();
    for (const char16_t* name : { u"Times New Roman", u"Wingdings" })
        fonts->m_pEntries.push_back(FontTableEntry::Create(name));
    // The parsed tables are kept in a vector indexed by their FIB pair. It is grown to hold the
    // one set below, and std::max keeps it from being cut if it is longer already.
    source->m_pStructures.resize(std::max<size_t>(source->m_pStructures.size(), FIB::kSttbfffn + 1));
    source->m_pStructures[FIB::kSttbfffn] = fonts;
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
    ASSERT_TRUE(document);
    auto* paragraph = static_cast<Paragraph1*>(
        static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0))->GetObjectEx(0));
    ASSERT_EQ(paragraph->GetObjectCount(), 3u);
    // The operand of 0x6A09 holds the font's index in its low word and the character in its high
    // word: 0xF0FC0001 is character 0xF0FC in font 1. In the third run the character is still
    // replaced, since only the font could not be found.
    const std::pair<std::u16string, std::string> expected[]
        = { { u"a", "Times New Roman" }, { u"\uF0FC", "Wingdings" }, { u"\uF0FC", "Times New Roman" } };
    for (uint32_t i = 0; i < 3; ++i) {
        auto* run = static_cast<TextRunBase*>(paragraph->GetObjectEx(i));
        ASSERT_TRUE(run->GetCharacterStyle()) << i;
        EXPECT_EQ(std::u16string(run->GetText()->View()), expected[i].first) << i;
        String* font = nullptr;
        // The getter's result says whether a font is set, and the name comes back through the
        // pointer. Both are checked because the next line reads the name.
        ASSERT_TRUE(run->GetCharacterStyle()->GetFontName(&font, false) && font) << i;
        EXPECT_EQ(font->UTF8(), expected[i].second) << i;
    }
}

TEST(DOCModelReader, AParagraphMarksOwnPropertiesAreItsInitialStyle)
{
    // "ab" plain with a 10 pt bold mark; an empty paragraph with a 20 pt
    // mark; "c" with a mark whose only property is its revision mark.
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(Build(u"ab\r\rc\r",
        { { 2, 3, { { 0x0835, 1 }, { 0x4A43, 20 } } }, { 3, 4, { { 0x4A43, 40 } } }, { 5, 6, { { 0x0801, 1 } } } },
        {}));
    ASSERT_TRUE(document);
    auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
    ASSERT_GE(section->GetObjectCount(), 3u);
    auto paragraph = [&](uint32_t index) { return static_cast<Paragraph1*>(section->GetObjectEx(index)); };
    // The formatting of the paragraph mark itself, not of the text before it. It is the look of an
    // empty paragraph's line, so it is kept apart from the runs.
    CharacterStyle* mark = paragraph(0)->GetInitialCharacterStyle();
    ASSERT_TRUE(mark);
    // The mark's operand is 20 half-points. The mark at position 2 has its own run range, so its
    // bold must not reach the "ab" before it, which the check on the run below makes sure of.
    EXPECT_EQ(mark->GetFontSize_(), 10.0);
    EXPECT_TRUE(mark->GetBold());
    auto* run = static_cast<TextRunBase*>(paragraph(0)->GetObjectEx(0));
    EXPECT_FALSE(run->GetCharacterStyleEx(true) && run->GetCharacterStyleEx(true)->GetBold());
    ASSERT_TRUE(paragraph(1)->GetInitialCharacterStyle());
    EXPECT_EQ(paragraph(1)->GetInitialCharacterStyle()->GetFontSize_(), 20.0);
    // The mark's sole modifier concerns revisions and says nothing about how characters look, so
    // no initial style is made for it.
    EXPECT_FALSE(paragraph(2)->GetInitialCharacterStyle());
}

// An empty paragraph whose mark starts a run without properties, right
// after a 22 pt run that ends on the mark before it, keeps its own plain
// mark: the earlier run does not reach past its end (the empty lines after
// saved-by-table.doc's 14 pt title are plain).
TEST(DOCModelReader, AnEmptyParagraphTakesOnlyTheRunAtItsOwnMark)
{
    // The marks lie at 5, 6, 7 and 8. The run covers 0 to 7, end excluded, and so holds the marks
    // at 5 and 6; those at 7 and 8 fall into the empty range Build adds.
    RefPtr<Document1> document
        = DOCReaderWriter::DocumentFromDOCDocument(Build(u"Title\r\r\r\rNext\r", { { 0, 7, { { 0x4A43, 44 } } } }, {}));
    ASSERT_TRUE(document);
    auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
    ASSERT_GE(section->GetObjectCount(), 5u);
    // The size set on a paragraph's mark, in points, or 0 when the mark has no style or its style
    // sets no size; the mask tells a set size from a default one. It reads the section variable by
    // reference, so it answers for the corpus document once that variable is pointed there.
    auto markSize = [&](uint32_t index) {
        CharacterStyle* mark = static_cast<Paragraph1*>(section->GetObjectEx(index))->GetInitialCharacterStyle();
        return mark && (mark->GetMask() & CharacterStyle::kFontSize) ? mark->GetFontSize_() : 0.0;
    };
    EXPECT_EQ(markSize(0), 22.0);
    EXPECT_EQ(markSize(1), 22.0);
    EXPECT_EQ(markSize(2), 0.0);
    EXPECT_EQ(markSize(3), 0.0);

    // The checks above use text built in memory and stand before the skip, so they are made even
    // when the corpus files are absent.
    KELMO_SKIP_WITHOUT_CORPUS();
    auto bytes = test::ReadFileBytes((test::CorpusRoot() / "poi/document/saved-by-table.doc").string());
    ASSERT_TRUE(bytes);
    RefPtr<Document1> file
        = DOCReaderWriter::DocumentFromDOCData(Data::Create(std::move(*bytes)).get(), nullptr, nullptr);
    ASSERT_TRUE(file);
    // The same variable the lambda looks through now points into the file's document, which stays
    // alive in the variable above it until the test ends.
    section = static_cast<Section1*>(file->GetDocumentContent()->GetObjectEx(0));
    ASSERT_GE(section->GetObjectCount(), 3u);
    EXPECT_EQ(markSize(0), 14.0);
    EXPECT_EQ(markSize(1), 0.0);
    EXPECT_EQ(markSize(2), 0.0);
}

TEST(DOCModelReader, StyleChainsResolveAndLoopsEnd)
{
    // The first character toggles bold over its paragraph's style, index 1; the paragraph range
    // covers the whole text including the mark.
    Ref<DOCDocument> source = Build(u"ab\r", { { 0, 1, { { 0x0835, 0x81 } } } }, { { 0, 3, {}, 1 } });
    // Style 1 is bold and based on 2, which is based on 1: a loop.
    for (uint16_t istd : { 0, 1, 2 }) {
        Ref<DOC_STD> std = DOC_STD::Create(istd, istd);
        std->stdfBase.stk = 1;
        // Style 0 has no base, style 1 is based on 2 and style 2 on 1. Following the bases from
        // style 1 therefore comes back to it, and the reading must still end.
        std->stdfBase.istdBase = istd == 0 ? DOC_STD::kNoStyle : istd == 1 ? 2 : 1;
        std->m_psName = istd == 1 ? u"Strong" : istd == 2 ? u"Loop" : u"Normal";
        if (istd == 1) {
            std->m_pCharacterUPX = UPX::init();
            std->m_pCharacterUPX->m_sprms.push_back(SPRM::initWithByte(0x0835, 1));
        }
        source->m_pSTDs.push_back(std);
    }
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
    ASSERT_TRUE(document);
    auto* paragraph = static_cast<Paragraph1*>(
        static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0))->GetObjectEx(0));
    ASSERT_TRUE(paragraph->GetParagraphStyle());
    NamedStyle* named = paragraph->GetParagraphStyle()->GetParentNamedStyle();
    ASSERT_TRUE(named);
    // The paragraph keeps the style it names although that style's chain runs in a circle.
    EXPECT_EQ(named->GetName()->UTF8(), "Strong");
    // 0x81 flips the style's bold: the first character is not bold.
    auto* first = static_cast<TextRunBase*>(paragraph->GetObjectEx(0));
    ASSERT_TRUE(first->GetCharacterStyle());
    // Starts as true so that the false checked below must have been written by the getter. The
    // getter's own result says that bold is set on this run, off being a setting and not an
    // absence.
    bool bold = true;
    EXPECT_TRUE(first->GetCharacterStyle()->GetBold(&bold));
    EXPECT_FALSE(bold);
}

// Out-of-range records either make the whole conversion return null or are cut to what the model
// can hold. Which of the two is expected differs from one input to the next.
TEST(DOCModelReader, HostileRecordsFailOrAreBounded)
{
    // A nesting depth no table has.
    EXPECT_FALSE(DOCReaderWriter::DocumentFromDOCDocument(
        Build(u"a\u0007", {}, { { 0, 2, { { kInTable, 1 }, { kItap, 0x80000000u } } } })));
    // Fields nested 100,000 deep end in one pass.
    std::u16string deep(100000, u'\u0013');
    // The "x" stands inside the innermost field's code. As no field here has a separator, none has
    // a result, so of the whole text "y" is what remains. A reader that recursed once per field
    // would need 100,000 frames.
    deep += u"x";
    deep.append(100000, u'\u0015');
    deep += u"y\r";
    RefPtr<Document1> fields = DOCReaderWriter::DocumentFromDOCDocument(Build(deep, {}, {}));
    ASSERT_TRUE(fields);
    EXPECT_EQ(ShapeOf(*fields), "P(y)");
    // An istd past the style sheet names no style.
    RefPtr<Document1> styles = DOCReaderWriter::DocumentFromDOCDocument(Build(u"a\r", {}, { { 0, 2, {}, 4000 } }));
    ASSERT_TRUE(styles);
    // The text still reads: a style that cannot be found costs the paragraph its style, not its
    // content.
    EXPECT_EQ(ShapeOf(*styles), "P(a)");
    // A row of 10,000 cells keeps the cells a row holds.
    std::u16string cells;
    std::vector<Range> marks;
    // One cell per character, each an empty cell with a paragraph range of its own, because a
    // cell's end is also its paragraph's end.
    for (uint32_t i = 0; i < 10000; ++i) {
        cells += u"\u0007";
        marks.push_back({ i, i + 1, { { kInTable, 1 } } });
    }
    // The character at 10000 is the row's end, told from the cells before it by kTtp in its range.
    cells += u"\u0007";
    marks.push_back({ 10000, 10001, { { kInTable, 1 }, { kTtp, 1 } } });
    RefPtr<Document1> row = DOCReaderWriter::DocumentFromDOCDocument(Build(cells, {}, marks));
    ASSERT_TRUE(row);
    auto* table
        = dynamic_cast<Table1*>(static_cast<Section1*>(row->GetDocumentContent()->GetObjectEx(0))->GetObjectEx(0));
    ASSERT_TRUE(table);
    // The row is cut at the model's limit instead of the document being refused.
    EXPECT_EQ(table->GetObjectEx(0)->GetObjectCount(), TableLimits::kMaxCellsPerRow);
}

// A table-stream PLC of CPs and per-entry data, kept as a raw block.
void SetPLC(DOCDocument& document, uint32_t pair, const std::vector<uint32_t>& cps, const std::vector<uint8_t>& data)
{
    // Blocks are found by their FIB pair, like the parsed structures, so the vector is grown up to
    // the pair asked for and left alone if it is long enough.
    if (document.m_pRawBlocks.size() <= pair)
        document.m_pRawBlocks.resize(pair + 1);
    Ref<GenericUnknown> block = GenericUnknown::init();
    // Each CP is written as four bytes, lowest first: 900 is 0x384 and becomes 84 03 00 00. The
    // caller gives one CP more than there are entries, or, for a table without data, the edges of
    // its ranges.
    for (uint32_t cp : cps) {
        for (int i = 0; i < 4; ++i)
            block->m_pData.push_back(static_cast<uint8_t>(cp >> (8 * i)));
    }
    // The entries' data follow directly after the CPs, so where they begin depends on how many CPs
    // there are. The length field must match the bytes, which is why it is set after both parts
    // are in.
    block->m_pData.insert(block->m_pData.end(), data.begin(), data.end());
    block->m_ulDataLength = static_cast<uint32_t>(block->m_pData.size());
    // Replaces the block an earlier call left for that pair. Tests use this to run several cases
    // over one source document.
    document.m_pRawBlocks[pair] = block;
}

TEST(DOCModelReader, NotesAndCommentsWithRangesPastTheirStories)
{
    // Main story "a<note>b<comment>", then the footnote and comment stories.
    const std::u16string text = u"a\u0002b\u0005\r\u0002x\r\u0005c\r";
    // A reference character counts as a note or comment if its run has the special flag, so the
    // characters at 1 and 3 get runs that set it.
    Ref<DOCDocument> source
        = Build(text, { { 1, 2, { { SPRM::sprmCFSpec, 1 } } }, { 3, 4, { { SPRM::sprmCFSpec, 1 } } } }, {});
    // The stories follow one another in the text: 5 characters of main story, 3 of footnotes, 3 of
    // comments, 11 together. Build had counted all of them as main text.
    source->m_pFIB->ccpText = 5;
    source->m_pFIB->ccpFtn = 3;
    source->m_pFIB->ccpAtn = 3;
    // The ranges of the note's and the comment's text, counted from the start of their own story
    // and not of the document, and the text each should give.
    struct Case {
        const char* what;
        std::vector<uint32_t> noteTexts;
        std::vector<uint32_t> commentTexts;
        const char* note;
        const char* comment;
    };
    // A range 1 to 900 starts behind the story's leading reference character and is cut at the
    // story's end, leaving "x". A reversed range gives an empty text, but the note and the comment
    // themselves still exist.
    const Case cases[] = {
        { "ranges in their stories", { 0, 3 }, { 0, 3 }, "x", "c" },
        { "reversed ranges", { 3, 0 }, { 2, 1 }, "", "" },
        { "ranges past their stories", { 1, 900 }, { 1, 0xFFFFFFFF }, "x", "c" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One reference at position 1 with a two-byte entry. The second CP, 5, closes the table at
        // the end of the main story.
        SetPLC(*source, FIB::kPlcffndRef, { 1, 5 }, { 1, 0 });
        SetPLC(*source, FIB::kPlcffndTxt, c.noteTexts, {});
        // An author index past the list (the initials name the author), a
        // tag without its bookmark, initials whose count claims more than
        // their nine units.
        std::vector<uint8_t> atrd(30, 0);
        // The record is 30 bytes: at 0 the count of the initials, at 2 their nine UTF-16 units, at
        // 20 the author's index, at 26 the tag of the bookmark. The count is set to 0xFFFF, far
        // past the nine units that follow.
        atrd[20] = 50;
        atrd[26] = 7;
        atrd[0] = atrd[1] = 0xFF;
        for (int u = 0; u < 9; ++u)
            atrd[2 + 2 * u] = static_cast<uint8_t>('A' + u);
        SetPLC(*source, FIB::kPlcfandRef, { 3, 5 }, atrd);
        SetPLC(*source, FIB::kPlcfandTxt, c.commentTexts, {});
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
        ASSERT_TRUE(document);
        // The reference characters do not show up as text in the main story, whichever way the
        // ranges go.
        EXPECT_EQ(ShapeOf(*document), "P(ab)");
        auto* paragraph = static_cast<Paragraph1*>(
            static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0))->GetObjectEx(0));
        // Looks through the paragraph's children for the note, since its place among them depends
        // on how the text round it was cut into runs.
        FootEndNote* note = nullptr;
        for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
            if (auto* found = dynamic_cast<FootEndNote*>(paragraph->GetObjectEx(i)))
                note = found;
        }
        ASSERT_TRUE(note);
        NoteContent* content = note->GetNoteContent(false);
        ASSERT_TRUE(content);
        EXPECT_EQ(Shape(*content), std::string("P(") + c.note + ")");
        ASSERT_EQ(document->GetComments().size(), 1u);
        EXPECT_EQ(document->GetComments().front()->GetText()->UTF8(), c.comment);
        ASSERT_TRUE(document->GetComments().front()->GetAuthor());
        // With no author at index 50 the nine initials serve as the name as well. Nine letters
        // also show that the claimed count of 0xFFFF was held to the units the record has.
        EXPECT_EQ(document->GetComments().front()->GetAuthor()->UTF8(), "ABCDEFGHI");
        EXPECT_EQ(document->GetComments().front()->GetAuthorInitials()->UTF8(), "ABCDEFGHI");
    }
}

// In the operand of 0x6412 the low word is the amount and the high word tells its meaning: 360
// with 1 is a multiple, 360 / 240 = 1.5 lines; -300 with 0 is exact, 300 twips or 15 pt.
TEST(DOCModelReader, ParagraphSpacing)
{
    // Contextual spacing keeps the paragraph's margins and sets the flag;
    // line spacing in 240ths or exact twips.
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(Build(u"a\rb\r", {},
        { { 0, 2, { { 0xA413, 240 }, { 0x246D, 1 }, { 0x6412, 360 | 1u << 16 } } },
            { 2, 4, { { 0x6412, 0xFFFFu & static_cast<uint32_t>(-300) } } } }));
    ASSERT_TRUE(document);
    auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
    auto* first
        = static_cast<DocumentParagraphStyle*>(static_cast<Paragraph1*>(section->GetObjectEx(0))->GetParagraphStyle());
    ASSERT_TRUE(first);
    bool flag = false;
    EXPECT_TRUE(first->GetNoSpaceWhenAdjacentSameStyle(&flag));
    EXPECT_TRUE(flag);
    ASSERT_TRUE(first->GetMarginInfo_());
    // 240 twips are a sixth of an inch, the model's unit for margins. The flag must not make the
    // reader drop the margin itself.
    EXPECT_DOUBLE_EQ(first->GetMarginInfo_()->GetTopMargin_(), 240 / 1440.0);
    ASSERT_TRUE(first->GetLineSpacing_());
    EXPECT_DOUBLE_EQ(first->GetLineSpacing_()->GetMultipler_(), 1.5);
    auto* second = static_cast<Paragraph1*>(section->GetObjectEx(1))->GetParagraphStyle();
    ASSERT_TRUE(second && second->GetLineSpacing_());
    // The operand is masked to its low word, 0xFED4, because the high word must stay 0: a plain
    // cast of -300 would fill it with ones. The sign marks an exact height and does not show in
    // the result.
    EXPECT_DOUBLE_EQ(second->GetLineSpacing_()->GetPointSize(), 15.0);
}

// Each stop as (twips, kind, leader).
std::vector<std::array<int32_t, 3>> StopsOf(const ParagraphStyleBase* style)
{
    // A missing style or tab list gives an empty result, so a comparison fails with a readable
    // list and not with a null pointer. Positions are rounded to whole twips, since the model
    // keeps them as inches in floating point.
    std::vector<std::array<int32_t, 3>> stops;
    TabInfo* tabs = style ? style->GetTabInfo() : nullptr;
    for (uint32_t i = 0; tabs && i < tabs->GetTabStopCount(); ++i)
        if (TabStop1* stop = tabs->GetTabStop(i))
            stops.push_back({ static_cast<int32_t>(std::lround(stop->GetPosition() * 1440)), stop->GetTabStopType(),
                stop->GetLeaderType() });
    return stops;
}

TEST(DOCModelReader, TabStopsFollowTheStyleChainThenTheParagraph)
{
    // Normal: a list tab (set as left) at 720 and a centred one at 4320, in
    // the style form (deleted stops with their tolerance, then the added).
    // "Contents", based on it: a right stop with dots at 8640. The first
    // paragraph takes out 720 and adds a decimal stop with hyphens at
    // 2880; the second's counts overrun its bytes and change nothing.
    const std::vector<uint8_t> styleForm = { 0, 2, 0xD0, 0x02, 0xE0, 0x10, 0x06, 0x01 };
    // One deleted count of 0 and one added stop: C0 21 is 0x21C0, 8640 twips. The byte after it
    // packs the kind into its low three bits and the leader above them: 0x0A is kind 2 with leader
    // 1.
    const std::vector<uint8_t> contents = { 0, 1, 0xC0, 0x21, 0x0A };
    // Takes out the stop at 0x02D0 = 720 twips, with no tolerance in this form, and adds one at
    // 0x0B40 = 2880. Its byte 0x13 is kind 3 with leader 2.
    const std::vector<uint8_t> paragraphForm = { 1, 0xD0, 0x02, 1, 0x40, 0x0B, 0x13 };
    // Claims 200 added stops in an operand that holds the position of one. The whole operand is
    // dropped, so not even that first position turns up in the result.
    const std::vector<uint8_t> overrun = { 0, 200, 0x40, 0x0B };
    Ref<DOCDocument> source = Build(u"a\tb\rc\rd\r", {},
        { { 0, 4, {}, 1, { { 0xC60D, paragraphForm } } }, { 4, 6, {}, 1, { { 0xC60D, overrun } } }, { 6, 8, {}, 0 } });
    // The root style uses the opcode 0xC615 with the form that carries tolerances, the other style
    // 0xC60D without them. Both are put into the style's paragraph modifiers, from which its
    // paragraphs inherit.
    for (uint16_t istd : { 0, 1 }) {
        Ref<DOC_STD> std = DOC_STD::Create(istd, istd);
        std->stdfBase.stk = 1;
        std->stdfBase.istdBase = istd == 0 ? DOC_STD::kNoStyle : 0;
        std->m_psName = istd == 0 ? u"Normal" : u"Contents";
        std->m_pParagraphUPX = UPX::init();
        const std::vector<uint8_t>& bytes = istd == 0 ? styleForm : contents;
        std->m_pParagraphUPX->m_sprms.push_back(
            SPRM::initWithData(istd == 0 ? 0xC615 : 0xC60D, bytes.data(), static_cast<uint32_t>(bytes.size())));
        source->m_pSTDs.push_back(std);
    }
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
    ASSERT_TRUE(document);
    auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
    auto style = [&](uint32_t i) { return static_cast<Paragraph1*>(section->GetObjectEx(i))->GetParagraphStyle(); };
    using Stops = std::vector<std::array<int32_t, 3>>;
    // The chain gives 720, 4320 and 8640. The first paragraph loses 720 and gains 2880; the second
    // keeps the three as they are; the third, in the root style, lacks the stop at 8640 that the
    // derived style adds.
    EXPECT_EQ(StopsOf(style(0)), (Stops { { 2880, 3, 2 }, { 4320, 1, 0 }, { 8640, 2, 1 } }));
    EXPECT_EQ(StopsOf(style(1)), (Stops { { 720, 0, 0 }, { 4320, 1, 0 }, { 8640, 2, 1 } }));
    EXPECT_EQ(StopsOf(style(2)), (Stops { { 720, 0, 0 }, { 4320, 1, 0 } }));
    // Widow control is on where nothing turns it off.
    for (uint32_t i : { 0, 2 }) {
        // Reset for each paragraph, so that a value from the first round cannot stand in for a
        // missing one in the second.
        bool flag = false;
        EXPECT_TRUE(style(i) && style(i)->GetWidowControl(&flag) && flag) << i;
    }
}

TEST(DOCModelReader, PositionedParagraphsAndKeepFlags)
{
    // A paragraph centred on the margins, a twip below its place in the
    // text, the text around it; one at the page's foot with a width and an
    // at-least height; one in the flow that keeps its lines and turns
    // widow control off.
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(Build(u"a\rb\rc\r", {},
        { { 0, 2, { { 0x261B, 0x60 }, { 0x8418, 0xFFFC }, { 0x8419, 1 }, { 0x2423, 2 } } },
            { 2, 4, { { 0x261B, 0x10 }, { 0x8419, 0xFFF4 }, { 0x841A, 2880 }, { 0x442B, 0x8000 | 720 } } },
            { 4, 6, { { 0x2405, 1 }, { 0x2406, 1 }, { 0x2431, 0 } } } }));
    ASSERT_TRUE(document);
    auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
    auto style = [&](uint32_t i) {
        return static_cast<DocumentParagraphStyle*>(
            static_cast<Paragraph1*>(section->GetObjectEx(i))->GetParagraphStyle());
    };
    ASSERT_TRUE(style(0) && style(1) && style(2));
    // The frame's anchors come from one byte: bits 4 and 5 for the vertical, 6 and 7 for the
    // horizontal. 0x60 has 2 in the first, the text, and 1 in the second, the margin.
    const DocumentTextFrameProperties* centred = style(0)->GetTextFrameProperties();
    ASSERT_TRUE(centred);
    EXPECT_EQ(centred->GetHAnchor(), DocumentTextFrameProperties::kAnchorMargin);
    EXPECT_EQ(centred->GetVAnchor(), DocumentTextFrameProperties::kAnchorText);
    // A position of -4 (0xFFFC) is not a distance but an alignment, centred. The y of 1 is a real
    // distance, a single twip, and must not be taken for one of the alignments.
    EXPECT_EQ(centred->GetXAlign(), 3);
    EXPECT_DOUBLE_EQ(centred->GetY(), 1 / 1440.0);
    EXPECT_EQ(centred->GetWrapType(), 0);
    // No width modifier is given, so the frame says that it has none instead of reporting a width
    // of 0.
    EXPECT_FALSE(centred->GetHasWidth());
    const DocumentTextFrameProperties* foot = style(1)->GetTextFrameProperties();
    ASSERT_TRUE(foot);
    // The anchor byte 0x10 has 1 in its vertical bits, the page, and 0 in its horizontal ones,
    // which for a paragraph means the text.
    EXPECT_EQ(foot->GetVAnchor(), DocumentTextFrameProperties::kAnchorPage);
    EXPECT_EQ(foot->GetHAnchor(), DocumentTextFrameProperties::kAnchorText);
    // 0xFFF4 is -12, the alignment to the foot. The width, 2880 twips, is 2 inches.
    EXPECT_EQ(foot->GetYAlign(), 2);
    EXPECT_TRUE(foot->GetHasWidth());
    EXPECT_DOUBLE_EQ(foot->GetWidth(), 2.0);
    // The height word's top bit says "at least" and the other fifteen are the height, 720 twips or
    // half an inch. Left in, the top bit would add 32768 twips.
    EXPECT_DOUBLE_EQ(foot->GetHeight(), 0.5);
    EXPECT_EQ(foot->GetHeightRuleType(), DocumentTextFrameProperties::kHeightAtLeast);
    // No wrap modifier stands on this paragraph, and the default differs from the 0 that the first
    // one's modifier gives.
    EXPECT_EQ(foot->GetWrapType(), 1);
    // Keep and widow flags alone do not make a frame. If they did, a paragraph in the flow would
    // be taken out of it.
    EXPECT_FALSE(style(2)->GetTextFrameProperties());
    bool flag = false;
    EXPECT_TRUE(style(2)->GetKeepLines(&flag) && flag);
    EXPECT_TRUE(style(2)->GetKeepNext(&flag) && flag);
    // The flag is still true from the checks before, so the false tested next was written by this
    // call: widow control is set to off, not left unset.
    EXPECT_TRUE(style(2)->GetWidowControl(&flag));
    EXPECT_FALSE(flag);
}

TEST(DOCModelReader, RevisionDates)
{
    struct Case {
        uint32_t dttm;
        bool valid;
        double seconds;
    };
    // 2009-03-05 14:30: minutes, hours, day, month, year - 1900 in their bits.
    const uint32_t march = 30 | 14 << 6 | 5 << 11 | 3 << 16 | 109u << 20;
    // The good date comes to seconds since 1970, counted without a time zone: 14:30 is 52,200
    // seconds into its day. A month of 13, a day of 0 and a field of zeros are no dates, and for
    // these the seconds are not looked at.
    const Case cases[] = {
        { march, true, 1236263400.0 },
        { (march & ~(0xFu << 16)) | 13u << 16, false, 0 },
        { march & ~(0x1Fu << 11), false, 0 },
        { 0, false, 0 },
    };
    for (const Case& c : cases) {
        double seconds = 0;
        EXPECT_EQ(DOCModelReader::SecondsOfDTTM(c.dttm, &seconds), c.valid) << c.dttm;
        if (c.valid) {
            EXPECT_EQ(seconds, c.seconds);
        }
    }
}

// sprmTDefTable's operand: the size's high byte, the cell count, the edges,
// then a TC80 (flags, preferred width) per cell given.
std::vector<uint8_t> RowDefinition(
    const std::vector<int16_t>& edges, const std::vector<std::pair<uint16_t, uint16_t>>& tcs)
{
    // The count is one less than the edges, as n cells have n + 1 of them; there must be at least
    // one edge. The first byte is a placeholder until the length is known.
    std::vector<uint8_t> out { 0, static_cast<uint8_t>(edges.size() - 1) };
    // Edges are signed twips, low byte first. An edge left of the margin is negative: -108 is
    // 0xFF94 and is stored as 94 FF.
    for (int16_t edge : edges) {
        out.push_back(static_cast<uint8_t>(edge & 0xFF));
        out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(edge) >> 8));
    }
    // A TC80 is 20 bytes: two of flags, two of width, and four borders of four bytes that stay
    // zero here. There may be fewer of them than cells, which some cases rely on.
    for (auto [flags, width] : tcs) {
        std::vector<uint8_t> tc(20, 0);
        tc[0] = static_cast<uint8_t>(flags);
        tc[1] = static_cast<uint8_t>(flags >> 8);
        tc[2] = static_cast<uint8_t>(width);
        tc[3] = static_cast<uint8_t>(width >> 8);
        out.insert(out.end(), tc.begin(), tc.end());
    }
    // The operand given to the SPRM starts with the high byte of the size, so this stays 0 until
    // the definition reaches 256 bytes. A row of two cells with both TC80s has 2 + 6 + 40 = 48.
    out[0] = static_cast<uint8_t>(out.size() >> 8);
    return out;
}

// The operand's sign tells the rule: 400 is a height of at least 400 twips, -400 one of exactly
// 400.
constexpr uint16_t kRowHeight = 0x9407;
// The unit of a TC80's width sits in its flags from bit 9 up: 3 for twips and 2 for fiftieths of a
// percent. A unit of 0 leaves the cell without a width of its own.
constexpr uint16_t kTwipsWide = 3 << 9;
constexpr uint16_t kPercentWide = 2 << 9;

// The table that opens the first section, or null if something else stands there; callers assert
// on it before use. The section itself is taken for granted, so the document must have been read.
Table1* FirstTable(Document1& document)
{
    return dynamic_cast<Table1*>(static_cast<Section1*>(document.GetDocumentContent()->GetObjectEx(0))->GetObjectEx(0));
}

// Fetches a cell by its place in the row, not by its grid column; the two differ once a cell spans
// columns. Neither index nor type is checked, so the callers compare the table's shape or counts
// first where those are in doubt.
TableCell1* CellAt(Table1& table, uint32_t row, uint32_t cell)
{
    return static_cast<TableCell1*>(table.GetObjectEx(row)->GetObjectEx(cell));
}

// One row of three cells whose definition differs in nothing but the alignment bits, 0, 0x80 and
// 0x100. Reading through the table shows the value a layout would see, including the default of
// the cell that sets none.
TEST(DOCModelReader, CellsStandWhereTheirVerticalAlignmentSays)
{
    // TC80 flags bits 7 and 8: 0 top (left unset), 1 middle, 2 foot.
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(Build(u"a\u0007b\u0007c\u0007\u0007", {},
        { { 0, 2, { { kInTable, 1 } } }, { 2, 4, { { kInTable, 1 } } }, { 4, 6, { { kInTable, 1 } } },
            { 6, 7, { { kInTable, 1 }, { kTtp, 1 } }, 0,
                { { SPRM::sprmTDefTable,
                    RowDefinition({ 0, 1440, 2880, 4320 }, { { 0, 0 }, { 1 << 7, 0 }, { 2 << 7, 0 } }) } } } }));
    ASSERT_TRUE(document);
    Table1* table = FirstTable(*document);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetCellVAlignment(0, 0), DocumentTableCellProperties::kVAlignTop);
    EXPECT_EQ(table->GetCellVAlignment(0, 1), DocumentTableCellProperties::kVAlignCenter);
    EXPECT_EQ(table->GetCellVAlignment(0, 2), DocumentTableCellProperties::kVAlignBottom);
}

TEST(DOCModelReader, CellsMergedDownAColumnComeFromTheirFlagsOrTheRowsMergeModifier)
{
    // Three rows of two cells. TC80 flags: bit 5 merged, bit 6 the merge's
    // first part. sprmTVertMerge (cell, 1 continuing, 3 first, 0 none)
    // overrides the definition: row 2's first cell continues the merge by
    // it alone, its second cell's flag is taken back.
    constexpr uint16_t kVertMerge = 0xD62B;
    // A cell with kMerged alone continues the one above it; with kFirst as well it starts a merge
    // and is drawn itself.
    constexpr uint16_t kMerged = 1 << 5, kFirst = 1 << 6;
    const std::vector<int16_t> edges = { 0, 1440, 2880 };
    // Makes the range of a row's end mark. A row here is five characters, two cells of two and the
    // mark, so with the row starting at 0, 5 or 10 the mark lies four further on.
    auto row = [&](uint32_t at, std::vector<std::pair<uint16_t, uint16_t>> tcs,
                   std::vector<std::pair<uint16_t, std::vector<uint8_t>>> more) {
        // The definition goes in front of the extra modifiers. The merge modifiers change cells
        // that the definition has set up, so they must follow it.
        more.insert(more.begin(), { SPRM::sprmTDefTable, RowDefinition(edges, tcs) });
        return Range { at + 4, at + 5, { { kInTable, 1 }, { kTtp, 1 } }, 0, more };
    };
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(
        Build(u"a\u0007b\u0007\u0007c\u0007d\u0007\u0007e\u0007f\u0007\u0007", {},
            { { 0, 2, { { kInTable, 1 } } }, { 2, 4, { { kInTable, 1 } } },
                row(0, { { kMerged | kFirst, 0 }, { 0, 0 } }, {}), { 5, 7, { { kInTable, 1 } } },
                { 7, 9, { { kInTable, 1 } } }, row(5, { { kMerged, 0 }, { kMerged | kFirst, 0 } }, {}),
                { 10, 12, { { kInTable, 1 } } }, { 12, 14, { { kInTable, 1 } } },
                row(10, { { 0, 0 }, { kMerged, 0 } }, { { kVertMerge, { 0, 1 } }, { kVertMerge, { 1, 0 } } }) }));
    ASSERT_TRUE(document);
    Table1* table = FirstTable(*document);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->GetRowCount(), 3u);
    // Row 0 starts the left merge. In row 1 the left cell continues it and the right cell starts
    // one. In row 2 the modifier makes the left cell continue without a flag and frees the right
    // cell in spite of its flag.
    const bool merged[3][2] = { { false, false }, { true, false }, { true, false } };
    for (uint32_t r = 0; r < 3; ++r)
        for (uint32_t c = 0; c < 2; ++c)
            EXPECT_EQ(CellAt(*table, r, c)->ContinuesCellAbove(), merged[r][c]) << "row " << r << " cell " << c;
    // The left cell covers three rows. The right cell of row 1 began a merge that nothing
    // continues, so it covers its own row alone.
    EXPECT_EQ(CellAt(*table, 0, 0)->GetRowSpan(), 3u);
    EXPECT_EQ(CellAt(*table, 1, 1)->GetRowSpan(), 1u);
}

TEST(DOCModelReader, CellsMergedDownAColumnOfAModelStaySoInADOCFile)
{
    constexpr uint32_t kAt = BaseChildObject1::kAppend;
    Ref<Document1> document = Document1::Create();
    auto& section = *static_cast<Section1*>(document->GetDocumentContent()->GetChildSlot(0));
    // A table of three rows and two cells made straight in the model, with no DOC records behind
    // it, so the writer has to derive the merge marks from the model alone.
    Table1* table = section.NewTable(kAt);
    for (int r = 0; r < 3; ++r) {
        TableRow1* row = table->NewRow(kAt);
        // Each cell gets a paragraph, as a model cell holds at least one.
        for (int c = 0; c < 2; ++c)
            row->NewCell(kAt)->NewParagraph(kAt);
    }
    section.NewParagraph(kAt);
    // The mark is set on the cells that continue, and the cell on top of them stays unmarked. The
    // left column is one merge over rows 0 to 2, the right one over rows 1 and 2.
    CellAt(*table, 1, 0)->SetMergedWithCellAbove_(true);
    CellAt(*table, 2, 0)->SetMergedWithCellAbove_(true);
    CellAt(*table, 2, 1)->SetMergedWithCellAbove_(true);
    document->GetDocumentContent()->ClearCache();
    // Filled by the writer when it refuses a document; it goes into the failure message.
    std::string reason;
    RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(document.get(), nullptr, nullptr, &reason);
    ASSERT_TRUE(saved) << reason;
    RefPtr<Document1> again = DOCReaderWriter::DocumentFromDOCData(saved.get(), nullptr, nullptr);
    ASSERT_TRUE(again);
    Table1* read = FirstTable(*again);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetRowCount(), 3u);
    // The same marks must come back after the file's flags were written and read, and with them
    // the spans of 3 and 2 rows checked below.
    const bool merged[3][2] = { { false, false }, { true, false }, { true, true } };
    for (uint32_t r = 0; r < 3; ++r)
        for (uint32_t c = 0; c < 2; ++c)
            EXPECT_EQ(CellAt(*read, r, c)->ContinuesCellAbove(), merged[r][c]) << "row " << r << " cell " << c;
    EXPECT_EQ(CellAt(*read, 0, 0)->GetRowSpan(), 3u);
    EXPECT_EQ(CellAt(*read, 1, 1)->GetRowSpan(), 2u);
}

TEST(DOCModelReader, RowGeometryGridAndShading)
{
    // Rows of edges 0, 1440, 2880 and 0, 2880: a grid of two 1440-twip
    // columns, the second row's cell spanning both; heights at least and
    // exactly; widths in twips and in fiftieths of a percent.
    RefPtr<Document1> grid = DOCReaderWriter::DocumentFromDOCDocument(Build(u"a\u0007b\u0007\u0007c\u0007\u0007", {},
        { { 0, 2, { { kInTable, 1 } } }, { 2, 4, { { kInTable, 1 } } },
            { 4, 5, { { kInTable, 1 }, { kTtp, 1 }, { kRowHeight, 0xFFFFu & static_cast<uint32_t>(-400) } }, 0,
                { { SPRM::sprmTDefTable,
                    RowDefinition({ 0, 1440, 2880 }, { { kTwipsWide, 1440 }, { kPercentWide, 2500 } }) } } },
            { 5, 7, { { kInTable, 1 } } },
            { 7, 8, { { kInTable, 1 }, { kTtp, 1 }, { kRowHeight, 400 } }, 0,
                { { SPRM::sprmTDefTable, RowDefinition({ 0, 2880 }, { { 0, 0 } }) } } } }));
    ASSERT_TRUE(grid);
    Table1* table = FirstTable(*grid);
    ASSERT_TRUE(table);
    // Checked before the cells are fetched by index, because CellAt trusts that they are there.
    ASSERT_EQ(ShapeOf(*grid), "T[R[C[P(a)]C[P(b)]]R[C[P(c)]]]");
    EXPECT_EQ(table->GetColumnWidthTWIPSEx(0, false), 1440);
    EXPECT_EQ(table->GetColumnWidthTWIPSEx(1, false), 1440);
    EXPECT_EQ(CellAt(*table, 0, 0)->GetColSpan(), 1u);
    // The second row's single cell runs from 0 to 2880 and crosses the edge at 1440 that the first
    // row brings into the grid, hence two columns.
    EXPECT_EQ(CellAt(*table, 1, 0)->GetColSpan(), 2u);
    // The first row's operand was negative, so its height is exact. The model stores the plain 400
    // twips in inches and the rule as a flag of its own.
    auto* exact = static_cast<TableRow1*>(table->GetObjectEx(0));
    auto* least = static_cast<TableRow1*>(table->GetObjectEx(1));
    EXPECT_TRUE(exact->GetHeightSpecified() && exact->GetHeightExact());
    EXPECT_DOUBLE_EQ(exact->GetHeight(), 400 / 1440.0);
    EXPECT_TRUE(least->GetHeightSpecified() && !least->GetHeightExact());
    EXPECT_DOUBLE_EQ(least->GetHeight(), 400 / 1440.0);
    TableCell1* twips = CellAt(*table, 0, 0);
    EXPECT_TRUE(twips->GetWidthSpecified() && !twips->GetWidthIsPercentage());
    EXPECT_EQ(twips->GetWidthTWIPS(), 1440);
    TableCell1* percent = CellAt(*table, 0, 1);
    EXPECT_TRUE(percent->GetWidthSpecified() && percent->GetWidthIsPercentage());
    // 2500 fiftieths of a percent are 50 percent, which the model holds as the share 0.5.
    EXPECT_DOUBLE_EQ(percent->GetWidthPercentage(), 0.5);

    // Fewer TC80s than cells, and more cells than the definition names: the
    // cells past what the file says take no width of another's.
    RefPtr<Document1> short_
        = DOCReaderWriter::DocumentFromDOCDocument(Build(u"a\u0007b\u0007c\u0007\u0007d\u0007e\u0007f\u0007\u0007", {},
            { { 0, 2, { { kInTable, 1 } } }, { 2, 4, { { kInTable, 1 } } }, { 4, 6, { { kInTable, 1 } } },
                { 6, 7, { { kInTable, 1 }, { kTtp, 1 } }, 0,
                    { { SPRM::sprmTDefTable,
                        RowDefinition({ 0, 100, 200, 300 }, { { kTwipsWide, 100 }, { kTwipsWide, 100 } }) } } },
                { 7, 9, { { kInTable, 1 } } }, { 9, 11, { { kInTable, 1 } } }, { 11, 13, { { kInTable, 1 } } },
                { 13, 14, { { kInTable, 1 }, { kTtp, 1 } }, 0,
                    { { SPRM::sprmTDefTable,
                        RowDefinition({ 0, 100, 200 }, { { kTwipsWide, 100 }, { kTwipsWide, 100 } }) } } } }));
    ASSERT_TRUE(short_);
    table = FirstTable(*short_);
    ASSERT_TRUE(table);
    ASSERT_EQ(ShapeOf(*short_), "T[R[C[P(a)]C[P(b)]C[P(c)]]R[C[P(d)]C[P(e)]C[P(f)]]]");
    // The second cell is the last with a TC80 in the first row. The third exists in text and in
    // edges but has no width said for it, and must not repeat its neighbour's.
    EXPECT_TRUE(CellAt(*table, 0, 1)->GetWidthSpecified());
    EXPECT_FALSE(CellAt(*table, 0, 2)->GetWidthSpecified());
    EXPECT_FALSE(CellAt(*table, 1, 2)->GetWidthSpecified());
    // In the second row the definition has two cells and the text three. The extra cell is kept,
    // with a span of one column and no width.
    EXPECT_EQ(CellAt(*table, 1, 2)->GetColSpan(), 1u);

    // The 23rd cell takes the second shading operand's first entry.
    std::u16string cells(23, u'\u0007');
    // 23 cells and then the row's end, all the same character; the ranges below tell the last one
    // apart.
    cells += u"\u0007";
    std::vector<Range> marks;
    for (uint32_t i = 0; i < 23; ++i)
        marks.push_back({ i, i + 1, { { kInTable, 1 } } });
    // A ten-byte shading: the foreground's COLORREF, the background's, here red as 0xFF in its
    // lowest byte, and a pattern word of 1.
    const std::vector<uint8_t> red = { 0, 0, 0, 0, 0xFF, 0, 0, 0, 1, 0 };
    // The opcode 0xD616 covers the cells from the 23rd on, so the operand's first entry belongs to
    // index 22. Read as a count from the row's start, it would colour the first cell.
    marks.push_back({ 23, 24, { { kInTable, 1 }, { kTtp, 1 } }, 0, { { 0xD616, red } } });
    RefPtr<Document1> shaded = DOCReaderWriter::DocumentFromDOCDocument(Build(cells, {}, marks));
    ASSERT_TRUE(shaded);
    table = FirstTable(*shaded);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->GetObjectEx(0)->GetObjectCount(), 23u);
    // The first cell and the last one before index 22 must stay plain, which catches an offset
    // that is wrong by the whole block as well as one that is off by one.
    EXPECT_FALSE(CellAt(*table, 0, 0)->GetBackgroundShading_());
    EXPECT_FALSE(CellAt(*table, 0, 21)->GetBackgroundShading_());
    ASSERT_TRUE(CellAt(*table, 0, 22)->GetBackgroundShading_());
    // Its pattern 1 is solid (the model's 30), not the model's type 1.
    EXPECT_EQ(CellAt(*table, 0, 22)->GetBackgroundShading_()->GetShadingType(), 30);
}

TEST(DOCModelReader, ALeftJustifiedTableStandsAtItsFirstCellEdge)
{
    // One row of one cell: its first edge is where the table's box stands
    // from the text's left edge (outdented by the cell margin, indented
    // into the page); a centred or right-justified row stands where its
    // justification puts it.
    struct Case {
        const char* what;
        int16_t first;
        uint16_t jcOpcode; // 0 none
        uint32_t jc;
        double offset; // inches
        int32_t from; // 1 the left, 2 right-justified, 3 centred
    };
    // The first edge counts while the row is left-justified: -108 and 2694 become offsets in
    // inches. With centring or right justification the same 2694 is ignored and the offset is 0.
    // Two opcodes, an older and a later one, say the justification.
    const Case cases[] = {
        { "outdented by the cell margin", -108, 0, 0, -108 / 1440.0, 1 },
        { "indented", 2694, 0, 0, 2694 / 1440.0, 1 },
        { "indented, left-justified said", 720, 0x548A, 0, 720 / 1440.0, 1 },
        { "centred", 2694, 0x548A, 1, 0, 3 },
        { "right-justified, the older modifier", 2694, 0x5400, 2, 0, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<uint16_t, uint32_t>> row = { { kInTable, 1 }, { kTtp, 1 } };
        if (c.jcOpcode)
            row.push_back({ c.jcOpcode, c.jc });
        // The second edge is put 2880 twips from the first, wherever that is, so the column's
        // width is the same in each case and shows that an offset does not leak into it.
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(Build(u"a\u0007\u0007", {},
            { { 0, 2, { { kInTable, 1 } } },
                { 2, 3, row, 0,
                    { { SPRM::sprmTDefTable,
                        RowDefinition({ c.first, static_cast<int16_t>(c.first + 2880) }, { { 0, 0 } }) } } } }));
        ASSERT_TRUE(document);
        Table1* table = FirstTable(*document);
        ASSERT_TRUE(table);
        ASSERT_TRUE(table->GetTableProperties());
        EXPECT_EQ(table->GetTableProperties()->GetHorzPositionOffsetFrom(), c.from);
        EXPECT_DOUBLE_EQ(table->GetTableProperties()->GetHorzPositionOffset(), c.offset);
        // Where the table stands in the flow is kept in the same properties as a placed table's
        // position; this flag is what parts the two.
        EXPECT_FALSE(table->GetTableProperties()->GetWrapTextAround());
        EXPECT_EQ(table->GetColumnWidthTWIPSEx(0, false), 2880);
    }
}

TEST(DOCModelReader, ARowEndsPositionMakesAPositionedTable)
{
    // The first row's end gives the table's place: what it is placed
    // against (bits 4-5 vertically, 6-7 horizontally), an x and a y in
    // twips or an alignment (negative multiples of 4), and its distances
    // from the text.
    struct Case {
        const char* what;
        std::vector<std::pair<uint16_t, uint32_t>> position;
        bool positioned;
        int32_t horzTo, vertTo, horzFrom, vertFrom; // to: 0 margin, 1 page, 2 text
        double x, y, left, right, top, bottom; // inches
    };
    // The byte 0x90 has 1 in bits 4 and 5 and 2 in bits 6 and 7, and both mean the page; 0x20 has
    // 2 and 0, the text and the column. Positions of -4, -8 and -12 are alignments: an x of -8 is
    // the right, a y of -8 the centre.
    const Case cases[] = {
        { "in the flow", {}, false, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0 },
        { "right of the column, centred on the paragraph",
            { { 0x360D, 0x20 }, { 0x940E, 0xFFF8 }, { 0x940F, 0xFFF8 }, { 0x9410, 45 }, { 0x941E, 45 } }, true, 2, 2, 2,
            3, 0, 0, 45 / 1440.0, 45 / 1440.0, 0, 0 },
        { "from the page's corner",
            { { 0x360D, 0x90 }, { 0x940E, 1440 }, { 0x940F, 2880 }, { 0x9411, 144 }, { 0x941F, 288 } }, true, 1, 1, 0,
            0, 1, 2, 0, 0, 0.1, 0.2 },
        { "centred on the margins, at their foot", { { 0x360D, 0x40 }, { 0x940E, 0xFFFC }, { 0x940F, 0xFFF4 } }, true,
            0, 0, 3, 2, 0, 0, 0, 0, 0, 0 },
        { "an x alone, against the paragraph and column", { { 0x940E, 720 } }, true, 2, 2, 0, 0, 0.5, 0, 0, 0, 0, 0 },
        { "a negative distance is none", { { 0x360D, 0x20 }, { 0x9410, 0xFF00 } }, true, 2, 2, 1, 0, 0, 0, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The position goes on the row's end mark with the table flags. Without position modifiers
        // this is an ordinary row.
        std::vector<std::pair<uint16_t, uint32_t>> row = { { kInTable, 1 }, { kTtp, 1 } };
        row.insert(row.end(), c.position.begin(), c.position.end());
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(Build(u"a\u0007\u0007", {},
            { { 0, 2, { { kInTable, 1 } } },
                { 2, 3, row, 0, { { SPRM::sprmTDefTable, RowDefinition({ 0, 2880 }, { { 0, 0 } }) } } } }));
        ASSERT_TRUE(document);
        Table1* table = FirstTable(*document);
        ASSERT_TRUE(table);
        const DocumentTableProperties* properties = table->GetTableProperties();
        ASSERT_TRUE(properties);
        EXPECT_EQ(properties->GetWrapTextAround(), c.positioned);
        // For a table in the flow the other numbers of the case are not compared; the flag says
        // enough.
        if (!c.positioned)
            continue;
        EXPECT_EQ(properties->GetHorzPositionRelativeTo(), c.horzTo);
        EXPECT_EQ(properties->GetVertPositionRelativeTo(), c.vertTo);
        EXPECT_EQ(properties->GetHorzPositionOffsetFrom(), c.horzFrom);
        EXPECT_EQ(properties->GetVertPositionOffsetFrom(), c.vertFrom);
        EXPECT_DOUBLE_EQ(properties->GetHorzPositionOffset(), c.x);
        EXPECT_DOUBLE_EQ(properties->GetVertPositionOffset(), c.y);
        // The four distances keep the text round the table away from it. A negative one, 0xFF00 as
        // a signed word, is read as 0.
        EXPECT_DOUBLE_EQ(properties->GetTextGapLeft(), c.left);
        EXPECT_DOUBLE_EQ(properties->GetTextGapRight(), c.right);
        EXPECT_DOUBLE_EQ(properties->GetTextGapTop(), c.top);
        EXPECT_DOUBLE_EQ(properties->GetTextGapBottom(), c.bottom);
        // The cells' text still stands inside their edges.
        EXPECT_TRUE(properties->GetCellMargins());
    }
}

TEST(DOCModelReader, APositionedTableOfAModelKeepsItsPlaceInADOCFile)
{
    // What is set in the model and must come back the same after a save and a read. Of the four
    // text distances the left and the bottom one are varied.
    struct Case {
        const char* what;
        int32_t horzTo, vertTo, horzFrom, vertFrom; // to: 0 margin, 1 page, 2 text
        double x, y, left, bottom; // inches
        bool overlap;
    };
    // The values survive exactly because they are whole twips: 0.03125 inch is 45, 0.25 is 360 and
    // -0.5 is -720. A value between two twips would come back rounded.
    const Case cases[] = {
        { "right of the text, centred on it", 2, 2, 2, 3, 0, 0, 0.03125, 0, true },
        { "from the page's corner, never overlapping", 1, 1, 0, 0, 1, 2, 0, 0.25, false },
        { "at the margins' left and foot", 0, 0, 1, 2, 0, 0, 0, 0, true },
        { "outside, at a negative offset", 0, 2, 5, 0, 0, -0.5, 0, 0, true },
    };
    constexpr uint32_t kAt = BaseChildObject1::kAppend;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Document1> document = Document1::Create();
        auto& section = *static_cast<Section1*>(document->GetDocumentContent()->GetChildSlot(0));
        Table1* table = section.NewTable(kAt);
        table->NewRow(kAt)->NewCell(kAt)->NewParagraph(kAt);
        section.NewParagraph(kAt);
        Ref<DocumentTableProperties> properties = DocumentTableProperties::Create(table);
        // Marks the table as placed with text running round it; the setters after it describe that
        // place.
        properties->SetWrapTextAround(true);
        properties->SetHorzPositionRelativeTo(c.horzTo);
        properties->SetVertPositionRelativeTo(c.vertTo);
        properties->SetHorzPositionOffsetFrom(c.horzFrom);
        properties->SetVertPositionOffsetFrom(c.vertFrom);
        properties->SetHorzPositionOffset(c.x);
        properties->SetVertPositionOffset(c.y);
        properties->SetTextGapLeft(c.left);
        properties->SetTextGapBottom(c.bottom);
        properties->SetAllowOverlap(c.overlap);
        // The properties are attached once they are filled.
        table->SetTableProperties_(properties.get());
        document->GetDocumentContent()->ClearCache();
        std::string reason;
        RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(document.get(), nullptr, nullptr, &reason);
        ASSERT_TRUE(saved) << reason;
        RefPtr<Document1> again = DOCReaderWriter::DocumentFromDOCData(saved.get(), nullptr, nullptr);
        ASSERT_TRUE(again);
        Table1* read = FirstTable(*again);
        ASSERT_TRUE(read);
        const DocumentTableProperties* back = read->GetTableProperties();
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->GetWrapTextAround());
        EXPECT_EQ(back->GetHorzPositionRelativeTo(), c.horzTo);
        EXPECT_EQ(back->GetVertPositionRelativeTo(), c.vertTo);
        EXPECT_EQ(back->GetHorzPositionOffsetFrom(), c.horzFrom);
        EXPECT_EQ(back->GetVertPositionOffsetFrom(), c.vertFrom);
        EXPECT_DOUBLE_EQ(back->GetHorzPositionOffset(), c.x);
        EXPECT_DOUBLE_EQ(back->GetVertPositionOffset(), c.y);
        EXPECT_DOUBLE_EQ(back->GetTextGapLeft(), c.left);
        EXPECT_DOUBLE_EQ(back->GetTextGapBottom(), c.bottom);
        // Overlap is allowed in three cases and denied in one, so a writer or reader that ignored
        // it would fail one of them.
        EXPECT_EQ(back->GetAllowOverlap(), c.overlap);
    }
}

TEST(DOCModelReader, ARowsEdgeAlignmentAndPaddingPlaceTheTableAndItsText)
{
    // One row of two cells: the table stands at its first edge from the
    // margin (or centred or right-aligned as the row says), and its cells'
    // text inside their edges by the first cell's own padding, else the
    // row's default padding, else its half gap (none when the row gives
    // neither).
    constexpr uint16_t kGapHalf = 0x9602, kJc90 = 0x548A, kPaddingDefault = 0xD634, kPadding = 0xD632;
    // The row's edges and modifiers, the row's default padding and the cells' own, and the offset
    // and text margins they lead to. The two paddings are kept apart so that their order in the
    // row can be varied.
    struct Case {
        const char* what;
        std::vector<int16_t> edges;
        std::vector<std::pair<uint16_t, uint32_t>> operands;
        std::vector<uint8_t> padding; // a CSSA, or none
        int32_t from;
        double offset; // twips
        double left, right; // twips
        std::vector<uint8_t> cellPadding = {}; // a CSSA of the cells' own, or none
        bool cellPaddingFirst = false; // listed before the default
    };
    // Two steps to follow: the row's offset is its first edge, -108, unless it is centred or
    // right-aligned. The margins are 108 from the half gap; with a default padding of 50 they are
    // 50; with padding for the left alone, 90, the right keeps the half gap's 20.
    const Case cases[] = {
        { "outdented by its half gap", { -108, 1440, 2880 }, { { kGapHalf, 108 } }, {}, 1, -108, 108, 108 },
        { "indented, no gap", { 720, 1440, 2880 }, {}, {}, 1, 720, 0, 0 },
        { "padding over the half gap", { -108, 1440, 2880 }, { { kGapHalf, 108 } }, { 0, 1, 0x0A, 3, 50, 0 }, 1, -108,
            50, 50 },
        { "left padding only", { 0, 1440, 2880 }, { { kGapHalf, 20 } }, { 0, 1, 0x02, 3, 90, 0 }, 1, 0, 90, 20 },
        { "centred", { -108, 1440, 2880 }, { { kGapHalf, 108 }, { kJc90, 1 } }, {}, 3, 0, 108, 108 },
        { "right-aligned", { -108, 1440, 2880 }, { { kGapHalf, 108 }, { kJc90, 2 } }, {}, 2, 0, 108, 108 },
        // The cells' own padding stands over the row's default, listed
        // before or after it.
        { "cells' padding listed first", { -108, 1440, 2880 }, {}, { 0, 1, 0x0F, 3, 0, 0 }, 1, -108, 108, 108,
            { 0, 2, 0x0A, 3, 108, 0 }, true },
        { "cells' padding listed after", { -108, 1440, 2880 }, {}, { 0, 1, 0x0F, 3, 0, 0 }, 1, -108, 108, 108,
            { 0, 2, 0x0A, 3, 108, 0 } },
        { "cells' left padding only", { 0, 1440, 2880 }, { { kGapHalf, 20 } }, {}, 1, 0, 90, 20,
            { 0, 2, 0x02, 3, 90, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<uint16_t, uint32_t>> operands { { kInTable, 1 }, { kTtp, 1 } };
        operands.insert(operands.end(), c.operands.begin(), c.operands.end());
        std::vector<std::pair<uint16_t, std::vector<uint8_t>>> data { { SPRM::sprmTDefTable,
            RowDefinition(c.edges, { { 0, 0 }, { 0, 0 } }) } };
        // Puts the cells' padding before the default, the order in which a reader that lets the
        // last modifier win would lose it. The second branch below puts the same operand after it,
        // and both must give 108.
        if (!c.cellPadding.empty() && c.cellPaddingFirst)
            data.push_back({ kPadding, c.cellPadding });
        if (!c.padding.empty())
            data.push_back({ kPaddingDefault, c.padding });
        if (!c.cellPadding.empty() && !c.cellPaddingFirst)
            data.push_back({ kPadding, c.cellPadding });
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(Build(u"a\u0007b\u0007\u0007", {},
            { { 0, 2, { { kInTable, 1 } } }, { 2, 4, { { kInTable, 1 } } }, { 4, 5, operands, 0, data } }));
        ASSERT_TRUE(document);
        Table1* table = FirstTable(*document);
        ASSERT_TRUE(table);
        ASSERT_TRUE(table->GetTableProperties());
        EXPECT_EQ(table->GetTableProperties()->GetHorzPositionOffsetFrom(), c.from);
        EXPECT_NEAR(table->GetTableProperties()->GetHorzPositionOffset() * 1440, c.offset, 1e-6);
        // Both cells are asked because the default applies to the row, and the cells' own padding
        // here names the range 0 to 2, both of them.
        for (uint32_t cell = 0; cell < 2; ++cell) {
            Ref<TableCellMargins> margins = table->GetCellMargins(0, cell);
            EXPECT_NEAR(margins->GetLeftMargin() * 1440, c.left, 1e-6);
            EXPECT_NEAR(margins->GetRightMargin() * 1440, c.right, 1e-6);
        }
    }
}

TEST(DOCModelReader, ACellsOwnPaddingStandsOverTheRowsOnTheSidesItNames)
{
    // A row of two cells whose default padding is 108 twips left and right:
    // each sprmTCellPadding (cells [first, limit), sides top 1, left 2,
    // bottom 4, right 8, unit 3 for twips, width) sets those sides of its
    // cells, a later one over an earlier; a range past the row is cut to
    // its cells, and a short operand, another unit or a range that is empty
    // set nothing.
    constexpr uint16_t kPaddingDefault = 0xD634, kPadding = 0xD632;
    using Sides = std::array<double, 4>; // top, left, bottom, right (twips)
    // What the row's default gives a cell that no further operand touches: 108 left and right,
    // nothing above and below.
    const Sides kRow { 0, 108, 0, 108 };
    // The operands in the order they are stored and the margins of the two cells. In "a later one
    // over an earlier" the first sets 40 left and right on both cells, then the second sets the
    // second cell's left to 0x012C = 300, its right staying 40.
    const struct {
        const char* what;
        std::vector<std::vector<uint8_t>> paddings;
        Sides first, second;
    } cases[] = {
        { "none", {}, kRow, kRow },
        { "the first cell's left", { { 0, 1, 0x02, 3, 0, 0 } }, { 0, 0, 0, 108 }, kRow },
        { "every side of both", { { 0, 2, 0x0F, 3, 40, 0 } }, { 40, 40, 40, 40 }, { 40, 40, 40, 40 } },
        { "a later one over an earlier", { { 0, 2, 0x0A, 3, 40, 0 }, { 1, 2, 0x02, 3, 0x2C, 0x01 } }, { 0, 40, 0, 40 },
            { 0, 300, 0, 40 } },
        { "a range past the row's cells", { { 1, 200, 0x08, 3, 30, 0 } }, kRow, { 0, 108, 0, 30 } },
        { "a negative width", { { 0, 1, 0x02, 3, 0xFF, 0xFF } }, { 0, 0, 0, 108 }, kRow },
        { "a short operand", { { 0, 2, 0x02, 3, 40 } }, kRow, kRow },
        { "another unit", { { 0, 2, 0x02, 1, 40, 0 } }, kRow, kRow },
        { "an empty range", { { 2, 1, 0x0F, 3, 40, 0 } }, kRow, kRow },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The default's sides byte 0x0A is left and right together, 2 + 8.
        std::vector<std::pair<uint16_t, std::vector<uint8_t>>> data {
            { SPRM::sprmTDefTable, RowDefinition({ -108, 1440, 2880 }, { { 0, 0 }, { 0, 0 } }) },
            { kPaddingDefault, { 0, 1, 0x0A, 3, 108, 0 } },
        };
        // Added after the default in the order of the case, since that order decides which of two
        // paddings for the same side stands.
        for (const std::vector<uint8_t>& padding : c.paddings)
            data.push_back({ kPadding, padding });
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(Build(u"a\u0007b\u0007\u0007", {},
            { { 0, 2, { { kInTable, 1 } } }, { 2, 4, { { kInTable, 1 } } },
                { 4, 5, { { kInTable, 1 }, { kTtp, 1 } }, 0, data } }));
        ASSERT_TRUE(document);
        Table1* table = FirstTable(*document);
        ASSERT_TRUE(table);
        for (uint32_t cell = 0; cell < 2; ++cell) {
            SCOPED_TRACE(cell);
            Ref<TableCellMargins> margins = table->GetCellMargins(0, cell);
            const Sides& expected = cell == 0 ? c.first : c.second;
            // A tolerance instead of equality, as the value goes from twips to inches and back.
            EXPECT_NEAR(margins->GetTopMargin() * 1440, expected[0], 1e-6);
            EXPECT_NEAR(margins->GetLeftMargin() * 1440, expected[1], 1e-6);
            EXPECT_NEAR(margins->GetBottomMargin() * 1440, expected[2], 1e-6);
            EXPECT_NEAR(margins->GetRightMargin() * 1440, expected[3], 1e-6);
        }
    }
}

TEST(DOCModelReader, ACellStartsAfterTheColumnsItsNeighboursSpan)
{
    // A first row of edges 0, 1000, 5000, 5200, 5600, 6500 gives the grid;
    // the rows below join its columns into wider cells. Each cell's first
    // column follows the spans before it, so its width is its own edges'.
    const struct {
        const char* what;
        std::vector<int16_t> edges; // of the second row
        std::vector<uint32_t> firstCols, spans;
    } cases[] = {
        { "a middle cell over three columns", { 0, 1000, 5600, 6500 }, { 0, 1, 4 }, { 1, 3, 1 } },
        { "a first cell over two columns", { 0, 5000, 5600, 6500 }, { 0, 2, 4 }, { 2, 2, 1 } },
        { "one cell over all", { 0, 6500 }, { 0 }, { 5 } },
        { "the grid's own cells", { 0, 1000, 5000, 5200, 5600, 6500 }, { 0, 1, 2, 3, 4 }, { 1, 1, 1, 1, 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first row is the same in each case: five cells of two characters and the end mark at
        // 10, so the second row's text starts at 11.
        std::u16string text = u"a\u0007b\u0007c\u0007d\u0007e\u0007\u0007";
        std::vector<Range> marks;
        for (uint32_t i = 0; i < 5; ++i)
            marks.push_back({ 2 * i, 2 * i + 2, { { kInTable, 1 } } });
        marks.push_back({ 10, 11, { { kInTable, 1 }, { kTtp, 1 } }, 0,
            { { SPRM::sprmTDefTable, RowDefinition({ 0, 1000, 5000, 5200, 5600, 6500 }, { { 0, 0 } }) } } });
        uint32_t at = 11;
        // One cell between each pair of edges. The text and the ranges grow together, and the loop
        // leaves the position at the row's end mark.
        for (size_t i = 0; i + 1 < c.edges.size(); ++i) {
            text += u"x\u0007";
            marks.push_back({ at, at + 2, { { kInTable, 1 } } });
            at += 2;
        }
        text += u"\u0007";
        marks.push_back({ at, at + 1, { { kInTable, 1 }, { kTtp, 1 } }, 0,
            { { SPRM::sprmTDefTable, RowDefinition(c.edges, { { 0, 0 } }) } } });
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(Build(text, {}, marks));
        ASSERT_TRUE(document);
        Table1* table = FirstTable(*document);
        ASSERT_TRUE(table);
        // The second rows bring no new edge, so the grid stays at the first row's five columns.
        ASSERT_EQ(table->GetGridEntryCount(), 5u);
        ASSERT_EQ(table->GetObjectEx(1)->GetObjectCount(), c.spans.size());
        for (uint32_t i = 0; i < c.spans.size(); ++i) {
            SCOPED_TRACE("cell " + std::to_string(i));
            TableCell1* cell = CellAt(*table, 1, i);
            EXPECT_EQ(cell->GetColSpan(), c.spans[i]);
            EXPECT_EQ(cell->GetFirstCol(), c.firstCols[i]);
            int32_t twips = 0;
            // Adds up the columns from the cell's first one over its span and compares with its
            // own edges. The cell from 1000 to 5600 covers 4000 + 200 + 400 = 4600. A first column
            // counted in cells instead of columns would sum the wrong ones.
            for (uint32_t g = cell->GetFirstCol(); g < cell->GetFirstCol() + cell->GetColSpan(); ++g)
                twips += table->GetColumnWidthTWIPSEx(g, false);
            EXPECT_EQ(twips, c.edges[i + 1] - c.edges[i]);
        }
    }
}

TEST(DOCModelReader, CellsHaveTheLinesTheirTC80sGiveAndNoneElse)
{
    // One row of four cells; each TC80 gives its four Brc80s (width in
    // eighths of a point, type, colour index, flags).
    using Brc = std::array<uint8_t, 4>;
    // The two ways to have no line are four zero bytes and four bytes of 0xFF. The others are a
    // single line of 4/8 pt, a double one of 12/8 pt and a hairline of 2/8 pt.
    const Brc none { 0, 0, 0, 0 }, nil { 0xFF, 0xFF, 0xFF, 0xFF }, single { 4, 1, 0, 0 }, doubled { 12, 3, 6, 0 },
        hairline { 2, 5, 1, 0 };
    // One entry per cell of the single row: the four borders as stored and the style each should
    // get, in the file's order of top, left, bottom, right. 61 is the model's number for a double
    // line.
    const struct {
        const char* what;
        std::array<Brc, 4> brcs; // top, left, bottom, right
        std::array<int32_t, 4> styles; // 0: no line
    } cases[] = {
        { "no lines", { none, none, none, none }, { 0, 0, 0, 0 } },
        { "nil lines", { nil, nil, nil, nil }, { 0, 0, 0, 0 } },
        { "single on top, double below", { single, none, doubled, nil }, { BorderLineInfo::kSingle, 0, 61, 0 } },
        { "a hairline box", { hairline, hairline, hairline, hairline },
            { BorderLineInfo::kSingle, BorderLineInfo::kSingle, BorderLineInfo::kSingle, BorderLineInfo::kSingle } },
    };
    // Written by hand, as RowDefinition leaves the borders zero. The layout is the same: a size
    // byte, the count of 4 and five edges.
    std::vector<uint8_t> definition { 0, 4 };
    for (int16_t edge : { 0, 1000, 2000, 3000, 4000 }) {
        definition.push_back(static_cast<uint8_t>(edge & 0xFF));
        definition.push_back(static_cast<uint8_t>(static_cast<uint16_t>(edge) >> 8));
    }
    for (const auto& c : cases) {
        // Four bytes of flags and width, then the four borders of four bytes: the 20 bytes of a
        // TC80.
        definition.insert(definition.end(), { 0, 0, 0, 0 });
        for (const Brc& brc : c.brcs)
            definition.insert(definition.end(), brc.begin(), brc.end());
    }
    definition[0] = static_cast<uint8_t>(definition.size() >> 8);
    RefPtr<Document1> document
        = DOCReaderWriter::DocumentFromDOCDocument(Build(u"a\u0007b\u0007c\u0007d\u0007\u0007", {},
            { { 0, 2, { { kInTable, 1 } } }, { 2, 4, { { kInTable, 1 } } }, { 4, 6, { { kInTable, 1 } } },
                { 6, 8, { { kInTable, 1 } } },
                { 8, 9, { { kInTable, 1 }, { kTtp, 1 } }, 0, { { SPRM::sprmTDefTable, definition } } } }));
    ASSERT_TRUE(document);
    Table1* table = FirstTable(*document);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->GetObjectEx(0)->GetObjectCount(), 4u);
    // No table-wide lines stand in for the cells'.
    EXPECT_FALSE(table->GetTableBorders());
    // Maps the index of a side in the file's order to the model's constant for it.
    static constexpr uint32_t kSides[] = { DocumentTableBorderInfo::kTop, DocumentTableBorderInfo::kLeft,
        DocumentTableBorderInfo::kBottom, DocumentTableBorderInfo::kRight };
    for (uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].what);
        for (uint32_t side = 0; side < 4; ++side) {
            SCOPED_TRACE("side " + std::to_string(side));
            BorderLineInfo* line = table->GetCellBorderInt(0, i, kSides[side]);
            // No line means that the lookup gives null, not a line object of width 0.
            if (!cases[i].styles[side]) {
                EXPECT_FALSE(line);
                continue;
            }
            ASSERT_TRUE(line);
            EXPECT_EQ(line->GetStyle(), cases[i].styles[side]);
            // The stored width is in eighths of a point: 4 should be near 0.5 and 12 near 1.5. The
            // tolerance is wide enough for a rounded width but still tells these two apart.
            EXPECT_NEAR(line->GetThickness(), std::max(cases[i].brcs[side][0] / 8.0, 0.25), 0.26);
        }
    }
}

TEST(DOCModelReader, SidesTheirTC80sLeaveUnsaidTakeTheTablesLines)
{
    // Two rows of two cells whose TC80s leave every side unsaid (all zero)
    // but the first row's second top, written as no line (all 0xFF); the
    // row ends give the table's six lines: top, left, bottom, right, between
    // rows, between columns.
    using Brc = std::array<uint8_t, 4>;
    const Brc none { 0, 0, 0, 0 }, nil { 0xFF, 0xFF, 0xFF, 0xFF }, single { 4, 1, 0, 0 }, doubled { 12, 3, 6, 0 },
        hairline { 2, 5, 1, 0 };
    // Makes the definition of a two-cell row in which the two tops are given and the other sides
    // stay zero, so that one cell's top can be put as "no line" while the rest is left open.
    auto definitionOf = [&](const std::array<Brc, 2>& tops) {
        std::vector<uint8_t> definition { 0, 2 };
        for (int16_t edge : { 0, 2000, 4000 }) {
            definition.push_back(static_cast<uint8_t>(edge & 0xFF));
            definition.push_back(static_cast<uint8_t>(static_cast<uint16_t>(edge) >> 8));
        }
        for (const Brc& top : tops) {
            definition.insert(definition.end(), { 0, 0, 0, 0 });
            for (const Brc& brc : { top, none, none, none })
                definition.insert(definition.end(), brc.begin(), brc.end());
        }
        definition[0] = static_cast<uint8_t>(definition.size() >> 8);
        return definition;
    };
    // Six borders in the order top, left, bottom, right, between rows, between columns. The last
    // is a border of no line, so cells side by side must have nothing between them.
    std::vector<uint8_t> tableLines;
    for (const Brc& brc : { single, single, doubled, single, hairline, nil })
        tableLines.insert(tableLines.end(), brc.begin(), brc.end());
    constexpr uint16_t kTableBorders80 = 0xD605;
    // The two rows differ in the second cell's top alone; both carry the table's lines, as each
    // row's end has its own modifiers.
    const std::vector<std::pair<uint16_t, std::vector<uint8_t>>> first {
        { SPRM::sprmTDefTable, definitionOf({ none, nil }) }, { kTableBorders80, tableLines }
    };
    const std::vector<std::pair<uint16_t, std::vector<uint8_t>>> second {
        { SPRM::sprmTDefTable, definitionOf({ none, none }) }, { kTableBorders80, tableLines }
    };
    RefPtr<Document1> document
        = DOCReaderWriter::DocumentFromDOCDocument(Build(u"a\u0007b\u0007\u0007c\u0007d\u0007\u0007", {},
            { { 0, 2, { { kInTable, 1 } } }, { 2, 4, { { kInTable, 1 } } },
                { 4, 5, { { kInTable, 1 }, { kTtp, 1 } }, 0, first }, { 5, 7, { { kInTable, 1 } } },
                { 7, 9, { { kInTable, 1 } } }, { 9, 10, { { kInTable, 1 }, { kTtp, 1 } }, 0, second } }));
    ASSERT_TRUE(document);
    Table1* table = FirstTable(*document);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->GetObjectCount(), 2u);
    constexpr int32_t S = BorderLineInfo::kSingle, D = 61;
    // Row, cell, then top, left, bottom, right (0: no line): the outer lines
    // on the table's edges, the lines between rows and columns inside, the
    // last row's bottom the table's own.
    const int32_t styles[2][2][4] = { { { S, S, S, 0 }, { 0, 0, S, S } }, { { S, S, D, 0 }, { S, 0, D, S } } };
    static constexpr uint32_t kSides[] = { DocumentTableBorderInfo::kTop, DocumentTableBorderInfo::kLeft,
        DocumentTableBorderInfo::kBottom, DocumentTableBorderInfo::kRight };
    for (uint32_t row = 0; row < 2; ++row) {
        for (uint32_t cell = 0; cell < 2; ++cell) {
            for (uint32_t side = 0; side < 4; ++side) {
                SCOPED_TRACE(
                    "row " + std::to_string(row) + " cell " + std::to_string(cell) + " side " + std::to_string(side));
                BorderLineInfo* line = table->GetCellBorderInt(row, cell, kSides[side]);
                // Null stands for no line, whether the cell or the table said so.
                if (!styles[row][cell][side]) {
                    EXPECT_FALSE(line);
                    continue;
                }
                ASSERT_TRUE(line);
                EXPECT_EQ(line->GetStyle(), styles[row][cell][side]);
            }
        }
    }
}

TEST(DOCModelReader, SetBorderModifiersChangeTheLinesOfTheirCells)
{
    // Three boxed cells; each case's modifiers then set sides of a range of
    // cells, in order: first cell, limit, sides (1 top, 2 left, 4 bottom,
    // 8 right), then a Brc80 (width, type, colour index, flags) or a Brc
    // (COLORREF, width, type, flags).
    const std::vector<uint8_t> single { 4, 1, 0, 0 };
    // Three cells boxed in single lines on the four sides. Every case starts from this, so a style
    // of 0 in the expected values means that a modifier took the line away.
    std::vector<uint8_t> definition { 0, 3 };
    for (int16_t edge : { 0, 1000, 2000, 3000 }) {
        definition.push_back(static_cast<uint8_t>(edge & 0xFF));
        definition.push_back(static_cast<uint8_t>(static_cast<uint16_t>(edge) >> 8));
    }
    for (int cell = 0; cell < 3; ++cell) {
        definition.insert(definition.end(), { 0, 0, 0, 0 });
        for (int side = 0; side < 4; ++side)
            definition.insert(definition.end(), single.begin(), single.end());
    }
    definition[0] = static_cast<uint8_t>(definition.size() >> 8);
    // Two forms of the same modifier: a range, the sides and a border. The first has a border of 4
    // bytes, 7 in all; the second one of 8 bytes that begins with the colour, 11 in all.
    constexpr uint16_t kSet80 = 0xD620, kSet = 0xD62F;
    constexpr int32_t S = BorderLineInfo::kSingle;
    using Styles = std::array<std::array<int32_t, 4>, 3>; // cell, then top, left, bottom, right
    // One row of four styles for each of the three cells.
    const struct {
        const char* what;
        std::vector<std::pair<uint16_t, std::vector<uint8_t>>> modifiers;
        Styles styles;
    } cases[] = {
        { "none", {}, { { { S, S, S, S }, { S, S, S, S }, { S, S, S, S } } } },
        { "all sides of every cell cleared", { { kSet80, { 0, 3, 0x0F, 0, 0, 0, 0 } } },
            { { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } } } },
        { "nil lines on the middle cell's left and right", { { kSet80, { 1, 2, 0x0A, 0xFF, 0xFF, 0xFF, 0xFF } } },
            { { { S, S, S, S }, { S, 0, S, 0 }, { S, S, S, S } } } },
        { "cleared, then a double bottom on the last two",
            { { kSet80, { 0, 3, 0x0F, 0, 0, 0, 0 } }, { kSet, { 1, 3, 0x04, 0, 0, 0xFF, 0, 12, 3, 0, 0 } } },
            { { { 0, 0, 0, 0 }, { 0, 0, 61, 0 }, { 0, 0, 61, 0 } } } },
        { "a limit past the row", { { kSet80, { 2, 40, 0x01, 0, 0, 0, 0 } } },
            { { { S, S, S, S }, { S, S, S, S }, { 0, S, S, S } } } },
        { "a short operand is left alone", { { kSet80, { 0, 3, 0x0F } } },
            { { { S, S, S, S }, { S, S, S, S }, { S, S, S, S } } } },
    };
    static constexpr uint32_t kSides[] = { DocumentTableBorderInfo::kTop, DocumentTableBorderInfo::kLeft,
        DocumentTableBorderInfo::kBottom, DocumentTableBorderInfo::kRight };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<uint16_t, std::vector<uint8_t>>> data { { SPRM::sprmTDefTable, definition } };
        // After the definition, in the case's order: the fourth case clears the lines first and
        // then draws a double bottom on the last two cells, which would vanish the other way
        // round.
        data.insert(data.end(), c.modifiers.begin(), c.modifiers.end());
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(Build(u"a\u0007b\u0007c\u0007\u0007", {},
            { { 0, 2, { { kInTable, 1 } } }, { 2, 4, { { kInTable, 1 } } }, { 4, 6, { { kInTable, 1 } } },
                { 6, 7, { { kInTable, 1 }, { kTtp, 1 } }, 0, data } }));
        ASSERT_TRUE(document);
        Table1* table = FirstTable(*document);
        ASSERT_TRUE(table);
        ASSERT_EQ(table->GetObjectEx(0)->GetObjectCount(), 3u);
        for (uint32_t cell = 0; cell < 3; ++cell) {
            for (uint32_t side = 0; side < 4; ++side) {
                SCOPED_TRACE("cell " + std::to_string(cell) + " side " + std::to_string(side));
                BorderLineInfo* line = table->GetCellBorderInt(0, cell, kSides[side]);
                if (!c.styles[cell][side]) {
                    EXPECT_FALSE(line);
                    continue;
                }
                ASSERT_TRUE(line);
                EXPECT_EQ(line->GetStyle(), c.styles[cell][side]);
            }
        }
    }
}

// The paragraph's list info if it really is in a list, else null. Three things can be missing, the
// style, its list info and the list behind that, and tests take each of them as "no list".
DocumentListInfo* ListOf(Section1& section, uint32_t paragraph)
{
    ParagraphStyleBase* style = static_cast<Paragraph1*>(section.GetObjectEx(paragraph))->GetParagraphStyle();
    auto* info = style ? dynamic_cast<DocumentListInfo*>(style->GetListInfo()) : nullptr;
    return info && info->GetList_() ? info : nullptr;
}

TEST(DOCModelReader, ListLevelsAndParagraphsTakeTheirPlacesAndTabs)
{
    constexpr uint16_t kIlfo = 0x460B;
    constexpr uint16_t kChgTabs = 0xC60D;
    // Paragraph 1 is the list item; paragraph 2 deletes a tab at 1" (it
    // has none) and adds a centred one at 2" with dots and a right one at
    // 3"; paragraph 3
    // says it adds 200 tabs its bytes cannot hold; paragraph 4 adds one
    // and stops short of its kind.
    const std::vector<uint8_t> changes { 1, 0xA0, 0x05, 2, 0x40, 0x0B, 0xE0, 0x10, 0x09, 0x02 };
    // The count says 200 where one position and one kind follow.
    const std::vector<uint8_t> tooMany { 0, 200, 0x40, 0x0B, 0x01 };
    // The position of the one stop is there but not the byte with its kind, so the operand ends
    // one byte early.
    const std::vector<uint8_t> cutShort { 0, 1, 0x40, 0x0B };
    Ref<DOCDocument> source = Build(u"a\rb\rc\rd\r", {},
        { { 0, 2, { { kIlfo, 1 } } }, { 2, 4, {}, 0, { { kChgTabs, changes } } },
            { 4, 6, {}, 0, { { kChgTabs, tooMany } } }, { 6, 8, {}, 0, { { kChgTabs, cutShort } } } });
    Ref<STTB_FontTable> fonts = STTB_FontTable::Create();
    for (const char16_t* name : { u"Times New Roman", u"Symbol" })
        fonts->m_pEntries.push_back(FontTableEntry::Create(name));
    // Lists take two tables: PlfLst holds the lists with their levels, PlfLfo the overrides that
    // paragraphs point to. A paragraph's modifier 0x460B counts overrides from 1, the override
    // names a list by its lsid, and the list gives the levels.
    Ref<PlfLst> lists = PlfLst::Create();
    lists->m_bLevelsRead = true;
    LSTF list;
    // The link between the tables: the override further down carries the same 30.
    list.lsid = 30;
    list.SetSimpleList(true);
    LVL level;
    level.lvlf.nfc = 23;
    // The alignment is a code inside the flags; it comes out as the model's alignment 1 below.
    level.lvlf.m_ucFlags = 2; // right-aligned number
    level.lvlf.ixchFollow = 1; // a space after it
    level.xst = u"\uF0B7";
    level.grpprlPapx.push_back(SPRM::initWithWord(0x845E, 1080)); // left 0.75"
    level.grpprlPapx.push_back(SPRM::initWithWord(0x8460, static_cast<uint16_t>(-360))); // hanging 0.25"
    // The level's own tab list, in the same form as a paragraph's: nothing deleted, one stop at
    // 0x05A0 = 1440 twips, kind 0.
    const std::vector<uint8_t> levelTab { 0, 1, 0xA0, 0x05, 0x00 };
    level.grpprlPapx.push_back(SPRM::initWithData(kChgTabs, levelTab.data(), 5));
    // The number's own look: font 1 of the table above and 18 half-points. It applies to the
    // bullet and not to the paragraph's text.
    level.grpprlChpx.push_back(SPRM::initWithWord(0x4A4F, 1));
    level.grpprlChpx.push_back(SPRM::initWithWord(0x4A43, 18));
    list.levels.push_back(level);
    lists->rgLstf = { list };
    Ref<PlfLfo> overrides = PlfLfo::Create();
    overrides->rgLfo.resize(1);
    // One data entry for each override, even if it overrides no level; the two vectors run in
    // parallel.
    overrides->rgLfoData.resize(1);
    overrides->rgLfo[0].lsid = 30;
    // One resize serves the three tables set below, as the override table's index is the largest
    // of them.
    source->m_pStructures.resize(std::max<size_t>(source->m_pStructures.size(), FIB::kPlfLfo + 1));
    source->m_pStructures[FIB::kSttbfffn] = fonts;
    source->m_pStructures[FIB::kPlfLst] = lists;
    source->m_pStructures[FIB::kPlfLfo] = overrides;
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
    ASSERT_TRUE(document);
    auto& section = *static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
    ASSERT_EQ(section.GetObjectCount(), 4u);
    DocumentListInfo* info = ListOf(section, 0);
    ASSERT_TRUE(info && info->GetListLevelGroup_());
    // A simple list stores one level, and paragraphs at level 0 use it.
    auto* style = dynamic_cast<DocumentListLevelStyle*>(info->GetListLevelGroup_()->GetListLevelStyleAt(0));
    ASSERT_TRUE(style);
    // 1080 twips are 0.75 inch. The first-line indent of -360 becomes -0.25 in the second value,
    // kept relative to the indent and not added to it.
    EXPECT_DOUBLE_EQ(style->GetIndentAt(), 0.75);
    EXPECT_DOUBLE_EQ(style->GetAlignedAt(), -0.25);
    EXPECT_EQ(style->GetNumberAlignment(), 1);
    EXPECT_EQ(style->GetNumberSuffix(), 1);
    ASSERT_TRUE(style->GetTabInfo() && style->GetTabInfo()->GetTabStopCount() == 1);
    EXPECT_DOUBLE_EQ(style->GetTabInfo()->GetTabStop(0)->GetPosition(), 1.0);
    CharacterStyle* look = style->GetNumberCharacterStyle_();
    ASSERT_TRUE(look);
    String* font = nullptr;
    ASSERT_TRUE(look->GetFontName(&font, false) && font);
    EXPECT_EQ(font->UTF8(), "Symbol");
    EXPECT_EQ(look->GetFontSize(), 9.0);
    // The paragraph's own tabs: the added ones with their kinds and
    // leaders.
    ParagraphStyleBase* second = static_cast<Paragraph1*>(section.GetObjectEx(1))->GetParagraphStyle();
    TabInfo* tabs = second ? second->GetTabInfo() : nullptr;
    ASSERT_TRUE(tabs);
    std::vector<std::tuple<double, int32_t, int32_t>> found;
    for (uint32_t i = 0; i < tabs->GetTabStopCount(); ++i) {
        const TabStop1* stop = tabs->GetTabStop(i);
        // Passes over stops that the list holds as ignored, which are not places to tab to. What
        // remains are the two added ones, and the deleted one at 1 inch may or may not be held.
        if (!stop->m_bIgnoreStop)
            found.emplace_back(stop->GetPosition(), stop->GetTabStopType(), stop->GetLeaderType());
    }
    // Sorted by position, so that the order in which the stops are stored does not matter.
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found.size(), 2u);
    // The kind bytes taken apart: 0x09 is kind 1 with leader 1, 0x02 is kind 2 with leader 0.
    EXPECT_EQ(found[0], std::make_tuple(2.0, 1, 1));
    EXPECT_EQ(found[1], std::make_tuple(3.0, 2, 0));
    // Operands that cannot hold what they say add nothing.
    for (uint32_t k : { 2u, 3u }) {
        ParagraphStyleBase* own = static_cast<Paragraph1*>(section.GetObjectEx(k))->GetParagraphStyle();
        TabInfo* none = own ? own->GetTabInfo() : nullptr;
        // Neither a missing tab list nor an empty one counts as a stop.
        EXPECT_TRUE(!none || none->GetTabStopCount() == 0) << k;
    }
}

TEST(DOCModelReader, AParagraphStyleOnACharacterStyleStandsOnNormal)
{
    // Normal is 12 pt; "Reference" a superscript character style; the
    // paragraph style "Bullet" puts its paragraphs in a list, its base
    // being the case's; the text is italic. Taking the character style's
    // looks drew the list's text as superscript, half its size.
    for (uint16_t base : { 1, 0 }) {
        // The run's own italic gives the text a character style object, so that its size and
        // script can be read below. The paragraph names style 2.
        Ref<DOCDocument> source = Build(u"ab\r", { { 0, 3, { { 0x0836, 1 } } } }, { { 0, 3, {}, 2 } });
        for (uint16_t istd : { 0, 1, 2 }) {
            Ref<DOC_STD> std = DOC_STD::Create(istd, istd);
            // Style 1 is the character style; a paragraph style that names it as its base is the
            // odd case.
            std->stdfBase.stk = istd == 1 ? 2 : 1;
            std->stdfBase.istdBase = istd == 0 ? DOC_STD::kNoStyle : istd == 2 ? base : 0;
            std->m_psName = istd == 0 ? u"Normal" : istd == 1 ? u"Reference" : u"Bullet";
            std->m_pCharacterUPX = UPX::init();
            if (istd == 0)
                std->m_pCharacterUPX->m_sprms.push_back(SPRM::initWithWord(0x4A43, 24));
            // The superscript that must not reach the list's paragraphs.
            if (istd == 1)
                std->m_pCharacterUPX->m_sprms.push_back(SPRM::initWithByte(0x2A48, 1));
            if (istd == 2) {
                std->m_pParagraphUPX = UPX::init();
                // The list comes from the style and not from the paragraph, so it also has to
                // survive the change of base.
                std->m_pParagraphUPX->m_sprms.push_back(SPRM::initWithWord(0x460B, 1));
            }
            source->m_pSTDs.push_back(std);
        }
        Ref<PlfLst> lists = PlfLst::Create();
        lists->m_bLevelsRead = true;
        LSTF list;
        list.lsid = 7;
        list.SetSimpleList(true);
        LVL level;
        level.lvlf.nfc = 23;
        level.xst = u"\u2022";
        list.levels.push_back(level);
        lists->rgLstf = { list };
        Ref<PlfLfo> overrides = PlfLfo::Create();
        overrides->rgLfo.resize(1);
        overrides->rgLfoData.resize(1);
        overrides->rgLfo[0].lsid = 7;
        source->m_pStructures.resize(std::max<size_t>(source->m_pStructures.size(), FIB::kPlfLfo + 1));
        source->m_pStructures[FIB::kPlfLst] = lists;
        source->m_pStructures[FIB::kPlfLfo] = overrides;
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
        ASSERT_TRUE(document);
        auto& section = *static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
        auto* paragraph = static_cast<Paragraph1*>(section.GetObjectEx(0));
        ASSERT_TRUE(paragraph->GetParagraphStyle());
        NamedStyle* named = paragraph->GetParagraphStyle()->GetParentNamedStyle();
        ASSERT_TRUE(named && named->GetBasedOnStyle()) << base;
        // In the odd case the base is replaced by the root style rather than dropped, so what the
        // root says, such as the size, still counts.
        EXPECT_EQ(named->GetBasedOnStyle()->GetName()->UTF8(), "Normal") << base;
        EXPECT_TRUE(ListOf(section, 0)) << base;
        auto* run = static_cast<TextRunBase*>(paragraph->GetObjectEx(0));
        ASSERT_TRUE(run->GetCharacterStyle()) << base;
        EXPECT_DOUBLE_EQ(run->GetCharacterStyle()->GetFontSize(), 12.0) << base;
        EXPECT_EQ(run->GetCharacterStyle()->GetSuperSubscriptStyle(), 0) << base;
    }
}

TEST(DOCModelReader, ListsFromTheirTables)
{
    constexpr uint16_t kIlfo = 0x460B;
    constexpr uint16_t kIlvl = 0x260A;
    constexpr uint16_t kDxaLeft = 0x845E;
    // Six paragraphs for six ways of pointing into the override table: the first four name
    // overrides 1 to 4, the other two hold values that stand for no override and no list. The
    // first also asks for level 3 of a list that stores a single level.
    Ref<DOCDocument> source = Build(u"a\rb\rc\rd\re\rf\r", {},
        { { 0, 2, { { kIlfo, 1 }, { kIlvl, 3 } } }, { 2, 4, { { kIlfo, 2 }, { kDxaLeft, 720 } } },
            { 4, 6, { { kIlfo, 3 } } }, { 6, 8, { { kIlfo, 4 } } }, { 8, 10, { { kIlfo, 0xFFFF } } },
            { 10, 12, { { kIlfo, 0xF801 } } } });
    // A simple bulleted list (10) and a numbered one of nine levels (20).
    Ref<PlfLst> lists = PlfLst::Create();
    lists->m_bLevelsRead = true;
    LSTF simple;
    simple.lsid = 10;
    simple.SetSimpleList(true);
    LVL bullet;
    bullet.lvlf.nfc = 23;
    bullet.xst = u"\u2022";
    simple.levels.push_back(bullet);
    LSTF numbered;
    numbered.lsid = 20;
    for (char16_t level = 0; level < 9; ++level) {
        LVL lvl;
        // A level's text holds the places of numbers as raw values: a character of value 0 stands
        // for the number of level 0, which the model writes as %1. Level 0 here, {0, '.', 1, '.'},
        // thus comes to "%1.%2.".
        lvl.xst = level == 0 ? std::u16string { 0, u'.', 1, u'.' } : std::u16string { level, u')' };
        numbered.levels.push_back(lvl);
    }
    lists->rgLstf = { simple, numbered };
    // Three overrides of the numbered list, the last restarting level 2 at 7.
    Ref<PlfLfo> overrides = PlfLfo::Create();
    overrides->rgLfo.resize(4);
    overrides->rgLfoData.resize(4);
    // Override 1 points to the bullets and the other three to the numbered list.
    overrides->rgLfo[0].lsid = 10;
    for (int i = 1; i < 4; ++i)
        overrides->rgLfo[i].lsid = 20;
    LFOLVL restart;
    restart.iStartAt = 7;
    // The low bits name the level, 2, and 0x10 says that the start value counts. The level's text
    // and look stay those of the list.
    restart.m_ulFlags = 2 | 0x10;
    // The count must agree with the entries pushed into the data of the same override.
    overrides->rgLfo[3].clfolvl = 1;
    overrides->rgLfoData[3].rgLfoLvl.push_back(restart);
    source->m_pStructures.resize(std::max<size_t>(source->m_pStructures.size(), FIB::kPlfLfo + 1));
    source->m_pStructures[FIB::kPlfLst] = lists;
    source->m_pStructures[FIB::kPlfLfo] = overrides;
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
    ASSERT_TRUE(document);
    auto& section = *static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
    ASSERT_EQ(section.GetObjectCount(), 6u);
    DocumentListInfo* infos[6];
    for (uint32_t i = 0; i < 6; ++i)
        infos[i] = ListOf(section, i);
    ASSERT_TRUE(infos[0] && infos[1] && infos[2] && infos[3]);
    // A simple list's one level serves all nine.
    DocumentListLevelGroup* bullets = infos[0]->GetListLevelGroup_();
    ASSERT_TRUE(bullets);
    // A paragraph may ask for levels the simple list does not store, so its one level is repeated
    // for the nine the model has.
    for (uint32_t level = 0; level < 9; ++level) {
        SCOPED_TRACE(level);
        ListLevelStyleBase* style = bullets->GetListLevelStyleAt(level);
        ASSERT_TRUE(style && style->GetFormat());
        EXPECT_EQ(style->GetFormat()->UTF8(), "\u2022");
        EXPECT_EQ(style->GetListStyle(), ListLevelStyleBase::kListStyleBulleted);
    }
    // Two overrides without restarts share one numbering; the restart is
    // an instance of its own, changed at level 2 only.
    DocumentListLevelGroup* shared = infos[1]->GetListLevelGroup_();
    ASSERT_TRUE(shared);
    // The same object, not an equal copy: two paragraphs that use different overrides of one list
    // go on counting together.
    EXPECT_EQ(infos[2]->GetListLevelGroup_(), shared);
    DocumentListLevelGroup* restarted = infos[3]->GetListLevelGroup_();
    ASSERT_TRUE(restarted && restarted != shared);
    ASSERT_TRUE(shared->GetListLevelStyleAt(0) && shared->GetListLevelStyleAt(0)->GetFormat());
    EXPECT_EQ(shared->GetListLevelStyleAt(0)->GetFormat()->UTF8(), "%1.%2.");
    for (uint32_t level = 0; level < 9; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(shared->GetListLevelStyleAt(level) && restarted->GetListLevelStyleAt(level));
        EXPECT_EQ(shared->GetListLevelStyleAt(level)->GetStartAt(), 1u);
        // The restart changes one level of the copy and leaves the shared group at 1 throughout,
        // so paragraphs of the other overrides do not see it.
        EXPECT_EQ(restarted->GetListLevelStyleAt(level)->GetStartAt(), level == 2 ? 7u : 1u);
    }
    // A list paragraph keeps the left indent its own sprmPDxaLeft gives.
    ParagraphStyleBase* indented = static_cast<Paragraph1*>(section.GetObjectEx(1))->GetParagraphStyle();
    ASSERT_TRUE(indented && indented->GetMarginInfo_());
    // 720 twips are half an inch. The level here has no indent to compete, and joining the list
    // must not wipe out the paragraph's own.
    EXPECT_DOUBLE_EQ(indented->GetMarginInfo_()->GetLeftMargin_(), 0.5);
    // 0xFFFF names no LFO and 0xF801 no list.
    EXPECT_FALSE(infos[4]);
    EXPECT_FALSE(infos[5]);

    // An override that carries a whole level puts it in place of its
    // list's (a list kept from an older format: its table's one level is
    // "*", the overrides hold the real bullets), with the level's own
    // start; an override without one keeps the list's level.
    {
        // Two paragraphs on two overrides of the same list, of which the first alone brings a
        // level of its own.
        Ref<DOCDocument> older = Build(u"a\rb\r", {}, { { 0, 2, { { kIlfo, 1 } } }, { 2, 4, { { kIlfo, 2 } } } });
        Ref<PlfLst> placeholder = PlfLst::Create();
        placeholder->m_bLevelsRead = true;
        LSTF star;
        star.lsid = 0xFFFFFFFE;
        star.SetSimpleList(true);
        LVL plain;
        plain.xst = u"*";
        star.levels.push_back(plain);
        placeholder->rgLstf = { star };
        Ref<PlfLfo> own = PlfLfo::Create();
        own->rgLfo.resize(2);
        own->rgLfoData.resize(2);
        own->rgLfo[0].lsid = own->rgLfo[1].lsid = 0xFFFFFFFE;
        LFOLVL replacing;
        // Two start values are given to tell them apart: 9 in the override entry, 4 in the level
        // it carries. The expected start is 4.
        replacing.iStartAt = 9;
        // 0x20 says that a whole level follows, and low bits of 0 make it level 0. Together with
        // 0x10 this is the case where both the start and the level are marked as overridden.
        replacing.m_ulFlags = 0x10 | 0x20;
        replacing.lvl.emplace();
        replacing.lvl->lvlf.nfc = 23;
        replacing.lvl->lvlf.iStartAt = 4;
        replacing.lvl->xst = u"\uF0B7";
        // Older opcodes for the left and the first-line indent than those in the other list test;
        // they give 0.5 and -0.25 inch in the same way.
        replacing.lvl->grpprlPapx.push_back(SPRM::initWithWord(0x840F, 720));
        replacing.lvl->grpprlPapx.push_back(SPRM::initWithWord(0x8411, static_cast<uint16_t>(-360)));
        own->rgLfo[0].clfolvl = 1;
        own->rgLfoData[0].rgLfoLvl.push_back(replacing);
        older->m_pStructures.resize(std::max<size_t>(older->m_pStructures.size(), FIB::kPlfLfo + 1));
        older->m_pStructures[FIB::kPlfLst] = placeholder;
        older->m_pStructures[FIB::kPlfLfo] = own;
        RefPtr<Document1> read = DOCReaderWriter::DocumentFromDOCDocument(older);
        ASSERT_TRUE(read);
        auto& body = *static_cast<Section1*>(read->GetDocumentContent()->GetObjectEx(0));
        DocumentListInfo* replaced = ListOf(body, 0);
        DocumentListInfo* kept = ListOf(body, 1);
        ASSERT_TRUE(replaced && replaced->GetListLevelGroup_() && kept && kept->GetListLevelGroup_());
        // The two paragraphs must not share a group, or the bullet would also replace the second
        // one's star.
        EXPECT_NE(replaced->GetListLevelGroup_(), kept->GetListLevelGroup_());
        auto* bulleted = dynamic_cast<DocumentListLevelStyle*>(replaced->GetListLevelGroup_()->GetListLevelStyleAt(0));
        ASSERT_TRUE(bulleted && bulleted->GetFormat());
        EXPECT_EQ(bulleted->GetFormat()->UTF8(), "\uF0B7");
        EXPECT_EQ(bulleted->GetListStyle(), ListLevelStyleBase::kListStyleBulleted);
        EXPECT_DOUBLE_EQ(bulleted->GetIndentAt(), 0.5);
        EXPECT_DOUBLE_EQ(bulleted->GetAlignedAt(), -0.25);
        EXPECT_EQ(bulleted->GetStartAt(), 4u);
        ListLevelStyleBase* starred = kept->GetListLevelGroup_()->GetListLevelStyleAt(0);
        ASSERT_TRUE(starred && starred->GetFormat());
        EXPECT_EQ(starred->GetFormat()->UTF8(), "*");
    }

    // Without list tables no group is added.
    RefPtr<Document1> plain
        = DOCReaderWriter::DocumentFromDOCDocument(Build(u"a\r", {}, { { 0, 2, { { kIlfo, 1 } } } }));
    ASSERT_TRUE(plain);
    // The paragraph's list modifier points into a table the document does not have. It is passed
    // over, and no empty list is invented for it.
    EXPECT_TRUE(plain->GetListLevelGroups().empty());
    EXPECT_FALSE(ListOf(*static_cast<Section1*>(plain->GetDocumentContent()->GetObjectEx(0)), 0));
}

TEST(DOCModelReader, SectionColumnsNextStylesAndAuthors)
{
    const std::u16string text = u"a\u0005b\u0005\r\u0005x\r\u0005y\r";
    // The special characters at 1 and 3 are the two comment references; the comment story from 5
    // on holds two texts of three characters. The paragraph names style 1.
    Ref<DOCDocument> source = Build(
        text, { { 1, 2, { { SPRM::sprmCFSpec, 1 } } }, { 3, 4, { { SPRM::sprmCFSpec, 1 } } } }, { { 0, 5, {}, 1 } });
    source->m_pFIB->ccpText = 5;
    source->m_pFIB->ccpAtn = 6;
    // sprmSCcolumns 1: two columns.
    Ref<SEPX> sepx = SEPX::init();
    // The operand counts the columns after the first, so 1 means two.
    sepx->m_pSPRMs.push_back(Modifier(0x500B, 1));
    source->m_pSections = { sepx };
    // A heading whose next style is 0: Normal follows it.
    for (uint16_t istd : { 0, 1 }) {
        Ref<DOC_STD> std = DOC_STD::Create(istd, istd);
        std->stdfBase.stk = 1;
        std->stdfBase.istdBase = DOC_STD::kNoStyle;
        // Style 0 names itself as the next style, which is harmless; style 1 names style 0.
        std->stdfBase.istdNext = 0;
        std->m_psName = istd == 0 ? u"Normal" : u"heading 1";
        source->m_pSTDs.push_back(std);
    }
    // Two authors that differ in case only are one.
    Ref<GrpXstAtnOwners> owners = GrpXstAtnOwners::Create();
    owners->m_pAuthors = { u"Ann Lee", u"ANN LEE" };
    source->m_pStructures.resize(std::max<size_t>(source->m_pStructures.size(), FIB::kGrpXstAtnOwners + 1));
    source->m_pStructures[FIB::kGrpXstAtnOwners] = owners;
    // Two records of 30 bytes. The second one's author index is set to 1, the first one's stays 0,
    // so the comments point to the two spellings of one name.
    std::vector<uint8_t> atrds(60, 0);
    atrds[30 + 20] = 1;
    // Fills the four bytes of each record's bookmark tag with 0xFF, at 26 and at 30 + 26 = 56.
    for (size_t at : { 26u, 56u })
        atrds[at] = atrds[at + 1] = atrds[at + 2] = atrds[at + 3] = 0xFF;
    // References at 1 and 3 and the main story's end as the closing CP; the texts below are 0 to 3
    // and 3 to 6 within the comment story.
    SetPLC(*source, FIB::kPlcfandRef, { 1, 3, 5 }, atrds);
    SetPLC(*source, FIB::kPlcfandTxt, { 0, 3, 6 }, {});
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
    ASSERT_TRUE(document);
    auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
    EXPECT_EQ(section->GetColumnCount(), 2u);
    ParagraphStyleBase* style = static_cast<Paragraph1*>(section->GetObjectEx(0))->GetParagraphStyle();
    ASSERT_TRUE(style && style->GetParentNamedStyle());
    EXPECT_EQ(style->GetParentNamedStyle()->GetName()->UTF8(), "heading 1");
    NamedStyle* next = style->GetParentNamedStyle()->GetNextParagraphStyle();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetName()->UTF8(), "Normal");
    ASSERT_EQ(document->GetComments().size(), 2u);
    // Both comments share one author entry, and the spelling met first is the one kept.
    EXPECT_EQ(document->GetComments()[0]->GetAuthorIndex(), document->GetComments()[1]->GetAuthorIndex());
    ASSERT_TRUE(document->GetComments()[1]->GetAuthor());
    EXPECT_EQ(document->GetComments()[1]->GetAuthor()->UTF8(), "Ann Lee");
    // A tag of -1: the comment has no range, only its place.
    EXPECT_EQ(document->GetComments()[0]->GetGlyphLength(), 0u);
    // The second comment's text starts behind its reference character, which is not part of it.
    EXPECT_EQ(document->GetComments()[1]->GetText()->UTF8(), "y");
}

TEST(DOCModelReader, ASectionsLineGridReadsAndSavesBack)
{
    // sprmSClm counts lines only as 2 and lines and characters as 1, the
    // model the other way round; the pitch is in twips.
    const struct {
        int clm; // -1: none
        int pitch; // -1: none
        bool hasGrid;
        int32_t type;
        double points;
    } cases[] = {
        { 2, 269, true, 1, 13.45 },
        { 1, 312, true, 2, 15.6 },
        { 3, 360, true, 3, 18 },
        { 0, 360, true, 0, 18 },
        { 9, 300, true, 0, 15 },
        { 2, -1, true, 1, 0 },
        { 2, 0xFFFF, true, 1, 0 },
        { -1, -1, false, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "clm " << c.clm << " pitch " << c.pitch);
        Ref<DOCDocument> source = Build(u"grid\r", {}, { { 0, 5, {}, 0 } });
        Ref<SEPX> sepx = SEPX::init();
        if (c.clm >= 0)
            sepx->m_pSPRMs.push_back(Modifier(0x5032, static_cast<uint32_t>(c.clm)));
        if (c.pitch >= 0)
            sepx->m_pSPRMs.push_back(Modifier(0x9031, static_cast<uint32_t>(c.pitch)));
        source->m_pSections = { sepx };
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
        ASSERT_TRUE(document);
        auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
        const SectionGridInfo* grid = section->GetGridInfo();
        // Whether a grid exists is part of the expectation, so it is asserted and the case without
        // one ends there.
        ASSERT_EQ(grid != nullptr, c.hasGrid);
        if (!grid)
            continue;
        EXPECT_EQ(grid->GetGridType(), c.type);
        EXPECT_NEAR(grid->GetLinePitch(), c.points, 1e-9);
        // Built afresh from the model, saved and read again, the grid keeps
        // its type and pitch (a pitch of none is written as 18 points).
        document->m_pDOCDocument = nullptr;
        // With the source document let go above, the writer has to make the records from the
        // model; otherwise the test could pass on bytes carried over.
        std::string reason;
        RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(document.get(), nullptr, nullptr, &reason);
        ASSERT_TRUE(saved) << reason;
        RefPtr<Document1> again = DOCReaderWriter::DocumentFromDOCData(saved.get(), nullptr, nullptr);
        ASSERT_TRUE(again);
        const SectionGridInfo* back
            = static_cast<Section1*>(again->GetDocumentContent()->GetObjectEx(0))->GetGridInfo();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetGridType(), c.type);
        // The one value that does not come back as it was: 0 turns into 18 points on the way.
        EXPECT_NEAR(back->GetLinePitch(), c.points > 0 ? c.points : 18, 1e-9);
    }
}

TEST(DOCModelReader, ASectionsCharacterSpacingReadsAndSavesBack)
{
    // sprmSDxtCharSpace: the characters' pitch over the default size in
    // 4096ths of a point, signed 32 bits; a section with it alone has a
    // grid of no type.
    const struct {
        int clm; // -1: none
        int64_t space; // -1 as a value; INT64_MIN: none
        bool hasGrid;
        double points;
    } cases[] = {
        { 1, 8192, true, 2 },
        { 1, -1024, true, -0.25 },
        { 3, 4096 * 3 + 2048, true, 3.5 },
        { -1, 4096, true, 1 },
        { 1, 0, true, 0 },
        { 1, INT64_MIN, true, 0 },
        { -1, INT64_MIN, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "clm " << c.clm << " space " << c.space);
        Ref<DOCDocument> source = Build(u"grid\r", {}, { { 0, 5, {}, 0 } });
        Ref<SEPX> sepx = SEPX::init();
        if (c.clm >= 0)
            sepx->m_pSPRMs.push_back(Modifier(0x5032, static_cast<uint32_t>(c.clm)));
        if (c.space != INT64_MIN)
            sepx->m_pSPRMs.push_back(Modifier(0x7030, static_cast<uint32_t>(static_cast<int32_t>(c.space))));
        // Goes through a signed 32-bit value first, so that -1024 keeps its sign as 0xFFFFFC00 in
        // the unsigned operand.
        source->m_pSections = { sepx };
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
        ASSERT_TRUE(document);
        const SectionGridInfo* grid
            = static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0))->GetGridInfo();
        ASSERT_EQ(grid != nullptr, c.hasGrid);
        if (!grid)
            continue;
        EXPECT_NEAR(grid->GetCharSpace(), c.points, 1e-12);
        document->m_pDOCDocument = nullptr;
        std::string reason;
        RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(document.get(), nullptr, nullptr, &reason);
        ASSERT_TRUE(saved) << reason;
        RefPtr<Document1> again = DOCReaderWriter::DocumentFromDOCData(saved.get(), nullptr, nullptr);
        ASSERT_TRUE(again);
        const SectionGridInfo* back
            = static_cast<Section1*>(again->GetDocumentContent()->GetObjectEx(0))->GetGridInfo();
        ASSERT_TRUE(back);
        // The tolerance is tight, as these spacings are whole multiples of a 4096th and lose
        // nothing on the way.
        EXPECT_NEAR(back->GetCharSpace(), c.points, 1e-12);
    }
}

TEST(DOCModelReader, CorpusSectionsKeepTheirLineGrids)
{
    // A grid of lines and characters of 13.45 points, and one of lines
    // only of 15.6 points.
    KELMO_SKIP_WITHOUT_CORPUS();
    // Paths below the corpus root and the grid of the first section. The type is the model's
    // number, not the file's.
    const struct {
        const char* path;
        int32_t type;
        double points;
    } files[] = {
        { "poi/hpsf/TestShiftJIS.doc", 2, 13.45 },
        { "poi/document/61490.doc", 1, 15.6 },
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.path);
        // Once the corpus is there, a missing file is a failure and not a reason to skip.
        auto bytes = test::ReadFileBytes((test::CorpusRoot() / f.path).string());
        ASSERT_TRUE(bytes);
        RefPtr<Document1> document
            = DOCReaderWriter::DocumentFromDOCData(Data::Create(std::move(*bytes)).get(), nullptr, nullptr);
        ASSERT_TRUE(document);
        const SectionGridInfo* grid
            = static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0))->GetGridInfo();
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->GetGridType(), f.type);
        EXPECT_NEAR(grid->GetLinePitch(), f.points, 1e-9);
    }
}

TEST(DOCModelReader, CorpusRestartingListOverridesCountOnWithTheirList)
{
    // Steps of one simple list whose LFOs restart it at 1 for some
    // procedures: the items of the style's own LFO after a restarted run
    // count on from it. An LFO that overrides all nine levels (headings
    // restarted at 99) is a list of its own: the headings after it count
    // on from their own. The items in document order, with the labels
    // their pages show.
    KELMO_SKIP_WITHOUT_CORPUS();
    // The start of a paragraph's text, enough to recognise it, and the label expected in front of
    // it.
    struct Item {
        std::u16string_view begins;
        std::u16string label;
    };
    const struct {
        const char* path;
        // The order of the items matters. In the first file two of them begin with the same words
        // and differ by their place in the sequence.
        std::vector<Item> items;
    } files[] = {
        { "poi/hpsf/TestShiftJIS.doc",
            { { u"Click [Add a new agent]", u"1." }, { u"Set the items below.", u"2." },
                { u"Click [Add] button.", u"3." }, { u"Click [Register contents]", u"1." },
                { u"Click the [profile] button", u"4." }, { u"Set the items below.", u"5." } } },
        { "poi/document/Bug52311.doc",
            { { u"Header 2.3", u"2.3" }, { u"Header 2.99", u"2.99" }, { u"Header 2.99.1", u"2.99.1" },
                { u"Header 2.100", u"2.4" }, { u"Header 2.101", u"2.5" } } },
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.path);
        auto bytes = test::ReadFileBytes((test::CorpusRoot() / f.path).string());
        ASSERT_TRUE(bytes);
        RefPtr<Document1> document
            = DOCReaderWriter::DocumentFromDOCData(Data::Create(std::move(*bytes)).get(), nullptr, nullptr);
        ASSERT_TRUE(document);
        std::vector<std::u16string> found;
        // One numbering object for the whole file, so that what it has counted is still there when
        // the next item is asked for.
        ParagraphListNumbering pass;
        auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
        // Looks for the items one after another: the number found so far says which is wanted
        // next. The walk stops after the last one or at the section's end.
        for (uint32_t i = 0, n = section->GetObjectCount(); i < n && found.size() < f.items.size(); ++i) {
            auto* paragraph = dynamic_cast<Paragraph1*>(section->GetObjectEx(i));
            // Recognises the paragraph by its first object, which must be a text run; an empty
            // paragraph or one that opens with something else is passed over.
            auto* run = paragraph && paragraph->GetObjectCount() ? dynamic_cast<TextRun*>(paragraph->GetObjectEx(0))
                                                                 : nullptr;
            if (!run || !run->GetText()->View().starts_with(f.items[found.size()].begins))
                continue;
            RefPtr<String> label = pass.GetListBulletOrNumberText(*paragraph);
            found.emplace_back(label ? std::u16string(label->View()) : u"(none)");
        }
        // Fewer labels than items means that a paragraph was not met in the expected order; the
        // comparison by index below needs both lists to be as long.
        ASSERT_EQ(found.size(), f.items.size());
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_EQ(found[i], f.items[i].label) << i;
    }
}

TEST(DOCModelReader, NoteReferencesMatchByTheirOwnPlace)
{
    // Three footnote references; the second character is no note (not
    // special), so only the first and third have notes, each its own text.
    const std::u16string text = u"a\u0002b\u0002c\u0002\r\u0002x\r\u0002y\r\u0002z\r";
    // The references lie at 1, 3 and 5, and the special flag is set on the first and the last
    // alone.
    Ref<DOCDocument> source
        = Build(text, { { 1, 2, { { SPRM::sprmCFSpec, 1 } } }, { 5, 6, { { SPRM::sprmCFSpec, 1 } } } }, {});
    source->m_pFIB->ccpText = 7;
    source->m_pFIB->ccpFtn = 9;
    // All three places are in the reference table, with a two-byte entry each, although the
    // character at 3 is not marked as a note.
    SetPLC(*source, FIB::kPlcffndRef, { 1, 3, 5, 7 }, { 1, 0, 1, 0, 1, 0 });
    SetPLC(*source, FIB::kPlcffndTxt, { 0, 3, 6, 9 }, {});
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
    ASSERT_TRUE(document);
    auto* paragraph = static_cast<Paragraph1*>(
        static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0))->GetObjectEx(0));
    std::vector<std::string> notes;
    for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
        if (auto* note = dynamic_cast<FootEndNote*>(paragraph->GetObjectEx(i)))
            notes.push_back(note->GetNoteContent(false) ? Shape(*note->GetNoteContent(false)) : "");
    }
    // The note at 5 must take the third text. A reader that hands out texts by counting the notes
    // it makes would give it "y", the second.
    EXPECT_EQ(notes, (std::vector<std::string> { "P(x)", "P(z)" }));
}

TEST(DOCModelReader, ColoursAndTextWithoutRuns)
{
    // A COLORREF is red, green, blue from its low byte; 0xFF000000 is the
    // automatic colour, which the model leaves unset.
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(
        Build(u"ab\r", { { 0, 1, { { 0x6870, 0x000000FF } } }, { 1, 2, { { 0x6870, 0xFF000000 } } } }, {}));
    ASSERT_TRUE(document);
    auto* paragraph = static_cast<Paragraph1*>(
        static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0))->GetObjectEx(0));
    ASSERT_GE(paragraph->GetObjectCount(), 2u);
    CharacterStyle* red = static_cast<TextRunBase*>(paragraph->GetObjectEx(0))->GetCharacterStyle();
    ASSERT_TRUE(red);
    // The model's colour has red in its top byte and full opacity in its lowest, so the file's
    // 0x000000FF becomes 0xFF0000FF.
    EXPECT_EQ(red->GetTextColor_(), 0xFF0000FFu);
    CharacterStyle* automatic = static_cast<TextRunBase*>(paragraph->GetObjectEx(1))->GetCharacterStyle();
    uint32_t colour = 0;
    // Holds for a run without a style and for one whose style leaves the colour open.
    EXPECT_FALSE(automatic && automatic->GetTextColorInternalEx(&colour, false));
    // Text no character or paragraph run covers reads plain.
    Ref<DOCDocument> bare = Build(u"ab\rc\r", {}, {});
    // Build covers the text with empty ranges, so they are taken away here. The paragraphs then
    // have to come from the marks in the text alone.
    bare->m_pCHPXFKPs_->Empty();
    bare->m_pPAPXFKPs_->Empty();
    RefPtr<Document1> plain = DOCReaderWriter::DocumentFromDOCDocument(bare);
    ASSERT_TRUE(plain);
    EXPECT_EQ(ShapeOf(*plain), "P(ab)P(c)");
}

// The sheet's default ASCII font is the font of text no style or run
// names one; a run's own font and a style's font still win over it.
TEST(DOCModelReader, TextWithoutAFontTakesTheSheetsDefault)
{
    // The size of the style sheet's header as read and the font index in it. The index counts if
    // the header is long enough to hold it, which 12 bytes are not.
    struct Case {
        const char* what;
        uint16_t headerSize;
        uint16_t ftcAsci;
        const char* plain; // the font of the unnamed text; null: not the table's
    };
    const Case cases[] = {
        { "default in the table", 18, 1, "Times New Roman" },
        { "default at index 0", 18, 0, "Arial" },
        { "default past the table", 18, 7, nullptr },
        { "header too short for it", 12, 1, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Paragraph 1 is plain, then a run naming Courier New; paragraph 2
        // is in a style naming Arial.
        Ref<DOCDocument> source = Build(u"ab\rc\r",
            { { 0, 1, { { 0x0835, 1 } } }, { 1, 2, { { 0x4A4F, 2 } } }, { 3, 4, { { 0x0835, 1 } } } },
            { { 0, 3, {}, 0 }, { 3, 5, {}, 1 } });
        Ref<STTB_FontTable> fonts = STTB_FontTable::Create();
        for (const char16_t* name : { u"Arial", u"Times New Roman", u"Courier New" })
            fonts->m_pEntries.push_back(FontTableEntry::Create(name));
        source->m_pStructures.resize(std::max<size_t>(source->m_pStructures.size(), FIB::kSttbfffn + 1));
        source->m_pStructures[FIB::kSttbfffn] = fonts;
        // The size is set by hand, as no header is parsed here; the reader goes by it to tell
        // whether the field that follows was in the file.
        source->m_pSTSHI->m_usSizeRead = c.headerSize;
        source->m_pSTSHI->ftcAsci = c.ftcAsci;
        for (uint16_t istd : { 0, 1 }) {
            Ref<DOC_STD> std = DOC_STD::Create(istd, istd);
            std->stdfBase.stk = 1;
            std->stdfBase.istdBase = istd == 0 ? DOC_STD::kNoStyle : 0;
            std->m_psName = istd == 0 ? u"Normal" : u"Sans";
            if (istd == 1) {
                std->m_pCharacterUPX = UPX::init();
                // Index 0, so this also shows that a font of index 0 in a style counts as named.
                std->m_pCharacterUPX->m_sprms.push_back(SPRM::initWithWord(0x4A4F, 0));
            }
            source->m_pSTDs.push_back(std);
        }
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
        ASSERT_TRUE(document);
        auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
        ASSERT_GE(section->GetObjectCount(), 2u);
        // The font a run shows, or an empty string if it has no style or no name. An empty string
        // differs from the table's names and so passes the checks for an unnamed font.
        auto fontOf = [](BaseChildObject1* paragraph, uint32_t run) -> std::string {
            auto* text = static_cast<TextRunBase*>(paragraph->GetObjectEx(run));
            CharacterStyle* style = text ? text->GetCharacterStyle() : nullptr;
            String* name = style ? style->GetFontName() : nullptr;
            return name ? name->UTF8() : std::string();
        };
        BaseChildObject1* first = section->GetObjectEx(0);
        BaseChildObject1* second = section->GetObjectEx(1);
        ASSERT_GE(first->GetObjectCount(), 2u);
        ASSERT_GE(second->GetObjectCount(), 1u);
        if (c.plain) {
            EXPECT_EQ(fontOf(first, 0), c.plain);
        } else {
            // The defaults then name no font: the engine's stands.
            CharacterStyle* defaults = document->GetDocumentDefaultCharacterStyle();
            EXPECT_FALSE(defaults && defaults->GetFontName(nullptr, false));
            // Rules out each name of the table, so a bad index does not end in some entry that
            // happens to exist.
            for (const char* name : { "Arial", "Times New Roman", "Courier New" })
                EXPECT_NE(fontOf(first, 0), name);
        }
        // These two hold in every case, whatever the default is: the run's own font and the font
        // of the second paragraph's style win.
        EXPECT_EQ(fontOf(first, 1), "Courier New");
        EXPECT_EQ(fontOf(second, 0), "Arial");
    }
}

// Text no run or style sizes is 10 pt, the size of a run without a size
// modifier in this format (not the engine's own default); a run's size and
// a style's size still win over it.
TEST(DOCModelReader, TextSizedNowhereIsTenPoints)
{
    // Paragraph 1: plain "a", then "b" at 14 pt; paragraph 2 in a style of
    // 18 pt; paragraph 3 an empty mark.
    Ref<DOCDocument> source
        = Build(u"ab\rc\r\r", { { 1, 2, { { 0x4A43, 28 } } } }, { { 0, 3, {}, 0 }, { 3, 5, {}, 1 }, { 5, 6, {}, 0 } });
    // Two styles, the first without any size. Style 1 is based on it and sets 36 half-points, 18
    // pt.
    for (uint16_t istd : { 0, 1 }) {
        Ref<DOC_STD> std = DOC_STD::Create(istd, istd);
        std->stdfBase.stk = 1;
        std->stdfBase.istdBase = istd == 0 ? DOC_STD::kNoStyle : 0;
        std->m_psName = istd == 0 ? u"Normal" : u"Large";
        if (istd == 1) {
            std->m_pCharacterUPX = UPX::init();
            std->m_pCharacterUPX->m_sprms.push_back(SPRM::initWithWord(0x4A43, 36));
        }
        source->m_pSTDs.push_back(std);
    }
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
    ASSERT_TRUE(document);
    auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
    ASSERT_GE(section->GetObjectCount(), 3u);
    // A run without its own style shows its paragraph's, then the
    // document's defaults.
    CharacterStyle* defaults = document->GetDocumentDefaultCharacterStyle();
    ASSERT_TRUE(defaults);
    // The size a run is drawn at. It asks the run's style, then what the paragraph passes down,
    // then the document's defaults. A plain run may have no style object, and reading 10 straight
    // from it would miss that.
    auto sizeOf = [&](BaseChildObject1* paragraph, uint32_t run) {
        auto* text = static_cast<TextRunBase*>(paragraph->GetObjectEx(run));
        CharacterStyle* style = text ? text->GetCharacterStyle() : nullptr;
        if (!style)
            style = static_cast<Paragraph1*>(paragraph)->GetInheritedCharacterStyle();
        return (style ? style : defaults)->GetFontSize();
    };
    struct Case {
        const char* what;
        uint32_t paragraph, run;
        double size;
    };
    const Case cases[] = {
        { "plain text", 0, 0, 10 },
        { "a run's own size", 0, 1, 14 },
        { "a style's size", 1, 0, 18 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BaseChildObject1* paragraph = section->GetObjectEx(c.paragraph);
        ASSERT_GT(paragraph->GetObjectCount(), c.run);
        EXPECT_DOUBLE_EQ(sizeOf(paragraph, c.run), c.size);
    }
    // An empty paragraph's line is as tall as the 10 pt its mark has.
    auto* empty = static_cast<Paragraph1*>(section->GetObjectEx(2));
    // The empty paragraph has no run to ask, so its line takes the look inherited by the paragraph
    // or else the defaults.
    CharacterStyle* mark = empty->GetInheritedCharacterStyle();
    EXPECT_DOUBLE_EQ((mark ? mark : defaults)->GetFontSize(), 10);
}

TEST(DOCModelReader, RaisedAndLoweredTextKeepsItsSizeAndScript)
{
    // sprmCHpsPos in half-points, kept as a share of the run's size: its
    // own, else its paragraph style's; a superscript stays one.
    Ref<DOCDocument> source = Build(u"abcd\r",
        { { 0, 1, { { 0x4845, 8 }, { 0x4A43, 18 } } }, { 1, 2, { { 0x4845, 0xFFFA } } },
            { 2, 3, { { 0x4845, 4 }, { 0x2A48, 1 } } } },
        { { 0, 5, {}, 1 } });
    // The second style sets 24 half-points. The runs that name no size of their own depend on
    // these 12 pt to turn their raise into a share.
    for (uint16_t istd : { 0, 1 }) {
        Ref<DOC_STD> std = DOC_STD::Create(istd, istd);
        std->stdfBase.stk = 1;
        std->stdfBase.istdBase = istd == 0 ? DOC_STD::kNoStyle : 0;
        std->m_psName = istd == 0 ? u"Normal" : u"Twelve";
        if (istd == 1) {
            std->m_pCharacterUPX = UPX::init();
            std->m_pCharacterUPX->m_sprms.push_back(SPRM::initWithWord(0x4A43, 24));
        }
        source->m_pSTDs.push_back(std);
    }
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
    ASSERT_TRUE(document);
    auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
    auto* paragraph = static_cast<Paragraph1*>(section->GetObjectEx(0));
    // The fourth object is the "d", which falls into the range Build adds for the rest and has no
    // modifiers.
    ASSERT_EQ(paragraph->GetObjectCount(), 4u);
    struct Case {
        const char* what;
        uint32_t run;
        double raisePoints, size;
        int32_t script;
    };
    // An operand of 8 is 4 pt up, and 0xFFFA is -6, so 3 pt down. The first run stores 4 / 9 as
    // its baseline, the second -3 / 12; multiplied by the size again they give the points listed.
    const Case cases[] = {
        { "raised 4 pt at its own 9 pt", 0, 4, 9, 0 },
        { "lowered 3 pt at its style's 12 pt", 1, -3, 12, 0 },
        { "a raised superscript", 2, 2, 12, 1 },
        { "plain", 3, 0, 12, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* run = static_cast<TextRunBase*>(paragraph->GetObjectEx(c.run));
        CharacterStyle* style = run->GetCharacterStyle();
        // The plain run may have no style of its own; then the paragraph's inherited one is what
        // it shows.
        if (!style)
            style = paragraph->GetInheritedCharacterStyle();
        ASSERT_TRUE(style);
        EXPECT_DOUBLE_EQ(style->GetFontSize(), c.size);
        EXPECT_NEAR(style->GetBaseline() * style->GetFontSize(), c.raisePoints, 1e-9);
        // The third run is raised and marked as superscript. The raise must not replace the mark
        // nor change the 12 pt reported.
        EXPECT_EQ(style->GetSuperSubscriptStyle(), c.script);
    }
}

TEST(DOCModelReader, PageBreaks)
{
    // A 12 inside a section: the next paragraph starts a page; a 12 before
    // a section's start: that section breaks the page. A paragraph's own
    // sprmPFPageBreakBefore too.
    Ref<DOCDocument> source = Build(u"a\u000Cb\u000Cc\rd\r", {}, { { 6, 8, { { 0x2407, 1 } } } });
    // Three CPs for two sections, 0 to 4 and 4 to 8, with one SED to each. The page break at 3 is
    // the last character of the first section.
    source->m_pSectionTable->m_pCPs = { 0, 4, 8 };
    for (uint32_t i = 0; i < 2; ++i)
        source->m_pSectionTable->AddElement(SED::init(), i);
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
    ASSERT_TRUE(document);
    // The breaks end paragraphs but are not text. Asserted before the flags, since the list of
    // flags is in this order.
    ASSERT_EQ(ShapeOf(*document), "P(a)P(b)|P(c)P(d)");
    std::vector<bool> breaks;
    DocumentContent& content = *document->GetDocumentContent();
    for (uint32_t s = 0; s < content.GetObjectCount(); ++s) {
        auto* section = static_cast<Section1*>(content.GetObjectEx(s));
        for (uint32_t p = 0; p < section->GetObjectCount(); ++p) {
            ParagraphStyleBase* style = static_cast<Paragraph1*>(section->GetObjectEx(p))->GetParagraphStyle();
            bool flag = false;
            // Collects whether the paragraph itself asks for a new page: a missing style, an unset
            // flag and a flag set to off count as no.
            breaks.push_back(style && style->GetPageBreakBefore(&flag) && flag);
        }
    }
    // "b" follows the break at 1 inside its section. "c" opens the second section, which breaks
    // the page already, so a flag on it would leave an empty page. "d" has its own modifier.
    EXPECT_EQ(breaks, (std::vector<bool> { false, true, false, true }));
}

TEST(DOCModelReader, FacingPagesGiveEvenHeaders)
{
    // The DOP's fFacingPages, with and without a header story.
    for (uint32_t headers : { 0u, 2u }) {
        SCOPED_TRACE(headers);
        Ref<DOCDocument> source = Build(u"a\rh\r", {}, {});
        // The first two characters are the main story. The second count makes the rest, "h" and
        // its mark, a header story or leaves the document without one.
        source->m_pFIB->ccpText = 2;
        source->m_pFIB->ccpHdd = headers;
        Ref<DOP> dop = DOP::CreateNew();
        // The length tells which version of the record was in the file, and so which of its fields
        // the reader may use.
        dop->m_ulDOPLength = DOP::kDop2007Length;
        // Bit 0 of the first flags is the setting for facing pages. It is on in both rounds, so
        // the header story is what decides.
        dop->m_pDOP.m_usFlags0 |= 1;
        source->m_pStructures.resize(std::max<size_t>(source->m_pStructures.size(), FIB::kDop + 1));
        source->m_pStructures[FIB::kDop] = dop;
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->GetDocumentContent()->GetDifferentOddEvenHeaders(), headers > 0);
    }
}

TEST(DOCModelReader, ParagraphSpacesAddUpWhereTheOptionsOrAnOlderDOPSaySo)
{
    // fDontUseHTMLParagraphAutoSpacing is bit 2 of the options' first
    // dword, which a DOP older than Dop2000 does not hold.
    const struct {
        const char* what;
        uint32_t length;
        uint32_t optionBits;
        bool added;
    } cases[] = {
        { "Dop2007 with the option", DOP::kDop2007Length, 1u << 2, true },
        { "Dop2007 without it", DOP::kDop2007Length, 0, false },
        { "Dop2007 with its neighbours only", DOP::kDop2007Length, ~(1u << 2), false },
        { "Dop2000 with the option", DOP2000::kLength, 1u << 2, true },
        { "Dop2000 without it", DOP2000::kLength, 0, false },
        { "Dop97: the option's dword is past its end", DOP::kDop97Length, 0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DOCDocument> source = Build(u"a\r", {}, {});
        Ref<DOP> dop = DOP::CreateNew();
        dop->m_ulDOPLength = c.length;
        dop->m_pDOP.pCopts.m_ulWord1 = c.optionBits;
        source->m_pStructures.resize(std::max<size_t>(source->m_pStructures.size(), FIB::kDop + 1));
        source->m_pStructures[FIB::kDop] = dop;
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->GetDocumentContent()->GetParagraphSpacesAdded(), c.added);
    }
}

TEST(DOCModelReader, AutoParagraphSpacingComesToFourteenOrFivePoints)
{
    // sprmPFDyaBeforeAuto and sprmPFDyaAfterAuto win over the paragraph's
    // own spacing (100 twips here): 14 pt, none before the main text's first
    // paragraph, where the web-page spacing rule holds; 5 pt everywhere
    // where paragraph spaces add up.
    const std::vector<std::pair<uint16_t, uint32_t>> both
        = { { 0xA413, 100 }, { 0xA414, 100 }, { 0x245B, 1 }, { 0x245C, 1 } };
    const std::vector<std::pair<uint16_t, uint32_t>> beforeOnly = { { 0xA414, 100 }, { 0x245B, 1 } };
    const std::vector<std::pair<uint16_t, uint32_t>> off = { { 0xA413, 100 }, { 0x245B, 0 }, { 0x245C, 0 } };
    // Spacing before and after in points, one value for each of the two paragraphs.
    const struct {
        const char* what;
        uint32_t optionBits;
        std::vector<std::pair<uint16_t, uint32_t>> first, second;
        double before[2], after[2];
    } cases[] = {
        { "both sides auto", 0, both, both, { 0, 14 }, { 14, 14 } },
        { "the second's before only", 0, {}, beforeOnly, { 0, 14 }, { 0, 5 } },
        { "flags cleared keep the own values", 0, off, off, { 5, 5 }, { 0, 0 } },
        { "spaces added: 5 pt, also first", 1u << 2, both, both, { 5, 5 }, { 5, 5 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DOCDocument> source = Build(u"a\rb\r", {}, { { 0, 2, c.first }, { 2, 4, c.second } });
        Ref<DOP> dop = DOP::CreateNew();
        dop->m_ulDOPLength = DOP::kDop2007Length;
        dop->m_pDOP.pCopts.m_ulWord1 = c.optionBits;
        source->m_pStructures.resize(std::max<size_t>(source->m_pStructures.size(), FIB::kDop + 1));
        source->m_pStructures[FIB::kDop] = dop;
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
        ASSERT_TRUE(document);
        auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
        for (uint32_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            auto* paragraph = static_cast<Paragraph1*>(section->GetObjectEx(i));
            ParagraphStyleBase* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
            MarginInfo* margins = style ? style->GetMarginInfo_() : nullptr;
            // Margins are kept in inches, so times 72 gives points. A paragraph without margins
            // counts as 0.
            EXPECT_DOUBLE_EQ(margins ? margins->GetTopMargin_() * 72 : 0, c.before[i]);
            EXPECT_DOUBLE_EQ(margins ? margins->GetBottomMargin_() * 72 : 0, c.after[i]);
        }
    }
}

TEST(DOCModelReader, AutoParagraphSpacingOfTheStyle)
{
    // A style based on Normal leaves both sides to the program; the first
    // paragraph takes that, the second turns its before off, the third is
    // Normal's.
    Ref<DOCDocument> source
        = Build(u"a\rb\rc\r", {}, { { 0, 2, {}, 1 }, { 2, 4, { { 0x245B, 0 } }, 1 }, { 4, 6, {}, 0 } });
    for (uint16_t istd : { 0, 1 }) {
        Ref<DOC_STD> std = DOC_STD::Create(istd, istd);
        std->stdfBase.stk = 1;
        std->stdfBase.istdBase = istd == 0 ? DOC_STD::kNoStyle : 0;
        std->m_psName = istd == 0 ? u"Normal" : u"Web";
        std->m_pParagraphUPX = UPX::init();
        // Both styles set 100 twips before the paragraph. That is the value that returns where the
        // auto flag is turned off.
        std->m_pParagraphUPX->m_sprms.push_back(SPRM::initWithWord(0xA413, 100));
        if (istd == 1) {
            std->m_pParagraphUPX->m_sprms.push_back(SPRM::initWithByte(0x245B, 1));
            std->m_pParagraphUPX->m_sprms.push_back(SPRM::initWithByte(0x245C, 1));
        }
        source->m_pSTDs.push_back(std);
    }
    Ref<DOP> dop = DOP::CreateNew();
    dop->m_ulDOPLength = DOP::kDop2007Length;
    source->m_pStructures.resize(std::max<size_t>(source->m_pStructures.size(), FIB::kDop + 1));
    source->m_pStructures[FIB::kDop] = dop;
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
    ASSERT_TRUE(document);
    auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
    // Resolved through the styles, points.
    auto side = [&](uint32_t i, bool before) {
        ParagraphStyleBase* style = static_cast<Paragraph1*>(section->GetObjectEx(i))->GetParagraphStyle();
        MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
        return margins ? (before ? margins->GetTopMargin() : margins->GetBottomMargin()) * 72 : -1;
    };
    // The first paragraph loses its space before, being the first of the main text. The second
    // turns the flag off and gets the 5 pt beneath it, its after staying 14. The third has the
    // root style's 5 pt and nothing after.
    const double expected[3][2] = { { 0, 14 }, { 5, 14 }, { 5, 0 } };
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(side(i, true), expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(side(i, false), expected[i][1]) << i;
    }
}

TEST(DOCModelReader, JustifiedLinesBeforeBreaksAreStretchedWhereTheOptionsSaySo)
{
    // fExpShRtn is bit 13 of the first options word; a file without it
    // asks for the line before a line break to keep its set spacing.
    const struct {
        const char* what;
        uint16_t word;
        bool stretched;
    } cases[] = {
        { "the bit and its neighbours", 0xF000, true },
        { "the bit alone", 1u << 13, true },
        { "its neighbours only", static_cast<uint16_t>(~(1u << 13)), false },
        { "no options", 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DOCDocument> source = Build(u"a\r", {}, {});
        Ref<DOP> dop = DOP::CreateNew();
        dop->m_pDOP.pCopts60.m_usWord = c.word;
        source->m_pStructures.resize(std::max<size_t>(source->m_pStructures.size(), FIB::kDop + 1));
        source->m_pStructures[FIB::kDop] = dop;
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->GetDocumentContent()->GetJustifiesLinesBeforeBreaks(), c.stretched);
        // Built afresh from the model, saved and read again, it stays.
        document->m_pDOCDocument = nullptr;
        std::string reason;
        RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(document.get(), nullptr, nullptr, &reason);
        ASSERT_TRUE(saved) << reason;
        RefPtr<Document1> again = DOCReaderWriter::DocumentFromDOCData(saved.get(), nullptr, nullptr);
        ASSERT_TRUE(again);
        // The saved file has to carry both answers, the bit set and the bit clear.
        EXPECT_EQ(again->GetDocumentContent()->GetJustifiesLinesBeforeBreaks(), c.stretched);
    }
}

TEST(DOCModelReader, RunsFollowPiecesNotFilePositions)
{
    // The pieces lie in the file the other way round: "ab" after "c\r".
    // The bold run is the first in the file, the second in the text.
    Ref<DOCDocument> source = Build(u"abc\r", { { 0, 2, { { 0x0835, 1 } } } }, {});
    // Build put one piece over the text; its CPs and elements are both replaced so that they go on
    // agreeing.
    PLC_PCD& pieces = source->m_pCLX->GetPieces();
    pieces.m_pCPs = { 0, 2, 4 };
    pieces.m_pElements.clear();
    // Characters 0 to 2 now lie at file position 4 and characters 2 to 4 at 0. The run was built
    // for positions 0 to 4, which are now the bytes of "c" and the mark.
    for (uint32_t fc : { 4u, 0u }) {
        Ref<PCD> piece = PCD::init();
        piece->m_pFCCompressed->m_bCompressed = false;
        piece->m_pFCCompressed->SetFC(fc);
        pieces.AddElement(piece, static_cast<uint32_t>(pieces.m_pElements.size()));
    }
    // The text buffer is by CP; the FKPs by file position.
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
    ASSERT_TRUE(document);
    EXPECT_EQ(ShapeOf(*document), "P(abc)");
    auto* paragraph = static_cast<Paragraph1*>(
        static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0))->GetObjectEx(0));
    std::string bold;
    for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
        auto* run = dynamic_cast<TextRunBase*>(paragraph->GetObjectEx(i));
        bool value = false;
        // Gathers the text of the runs that are set to bold. A getter that reports no setting
        // leaves the value false.
        if (run && run->GetText_() && run->GetCharacterStyle() && run->GetCharacterStyle()->GetBold(&value) && value)
            bold += run->GetText_()->UTF8();
    }
    // Taking the run's file position for a place in the text would make "ab" bold here.
    EXPECT_EQ(bold, "c");
}

TEST(DOCModelReader, PiecesAddTheirModifierBlocksAfterTheRunsOwn)
{
    // A fast save leaves changes in the piece table: a piece's odd word
    // names a block of modifiers (index = word >> 1) that its characters
    // take after their runs' own, and paragraph modifiers that the
    // paragraph whose mark lies there takes. An even word, or one naming a
    // block past the list, adds nothing.
    struct Case {
        uint16_t prm;
        double size;
        int32_t alignment;
    };
    // The word shifted right by one is the block's index: 1 gives 0, 3 gives 1, and 5 gives 2,
    // which is past the two blocks. 2 is even and names no block. The block's size replaces the
    // run's own 11 pt because it is applied later.
    const Case cases[] = {
        { 0x0001, 18.0, ParagraphStyleBase::kCentre }, // block 0: 18 pt and centred
        { 0x0003, 12.0, ParagraphStyleBase::kLeft }, // block 1: 12 pt only
        { 0x0005, 11.0, ParagraphStyleBase::kLeft }, // no block 2: the run's own 11 pt
        { 0x0002, 11.0, ParagraphStyleBase::kLeft }, // a short code, not applied
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.prm);
        // "ab\r" with a run of its own at 11 pt; "cd\r" in a plain piece.
        Ref<DOCDocument> source = Build(u"ab\rcd\r", { { 0, 3, { { 0x4A43, 22 } } } }, {});
        // Two blocks: the first has a character modifier, 36 half-points, and a paragraph modifier
        // that centres; the second has a size of 24 alone.
        for (const std::vector<std::pair<uint16_t, uint32_t>>& block :
            { std::vector<std::pair<uint16_t, uint32_t>> { { 0x4A43, 36 }, { 0x2403, 1 } },
                std::vector<std::pair<uint16_t, uint32_t>> { { 0x4A43, 24 } } }) {
            Ref<Prc> prc = Prc::init();
            for (auto [opcode, value] : block)
                prc->data->GrpPrl.push_back(Modifier(opcode, value));
            source->m_pCLX->m_pPRCs.push_back(prc);
        }
        PLC_PCD& pieces = source->m_pCLX->GetPieces();
        pieces.m_pCPs = { 0, 3, 6 };
        pieces.m_pElements.clear();
        // Two pieces of three characters, the second at byte 6. Their order in the file is the
        // text's own, so the modifier word is all that differs from a plain document.
        for (uint32_t fc : { 0u, 6u }) {
            Ref<PCD> piece = PCD::init();
            piece->m_pFCCompressed->m_bCompressed = false;
            piece->m_pFCCompressed->SetFC(fc);
            // The word goes on the first piece. The second one's is 0, which is even and adds
            // nothing.
            piece->m_wPRM = fc ? 0 : test.prm;
            pieces.AddElement(piece, static_cast<uint32_t>(pieces.m_pElements.size()));
        }
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
        ASSERT_TRUE(document);
        EXPECT_EQ(ShapeOf(*document), "P(ab)P(cd)");
        auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
        auto paragraph = [&](uint32_t index) { return static_cast<Paragraph1*>(section->GetObjectEx(index)); };
        auto* run = static_cast<TextRunBase*>(paragraph(0)->GetObjectEx(0));
        ASSERT_TRUE(run->GetCharacterStyle());
        EXPECT_EQ(run->GetCharacterStyle()->GetFontSize_(), test.size);
        // Starts at left, so a paragraph without a style or without an alignment counts as left.
        int32_t alignment = ParagraphStyleBase::kLeft;
        if (ParagraphStyleBase* style = paragraph(0)->GetParagraphStyle())
            style->GetAlignment(&alignment);
        EXPECT_EQ(alignment, test.alignment);
        auto* plain = static_cast<TextRunBase*>(paragraph(1)->GetObjectEx(0));
        // What the first piece adds must end with it: the second paragraph has no size of its own
        // and stays left-aligned.
        EXPECT_FALSE(plain->GetCharacterStyle() && plain->GetCharacterStyle()->GetFontSize_() > 0);
        int32_t second = ParagraphStyleBase::kLeft;
        if (ParagraphStyleBase* style = paragraph(1)->GetParagraphStyle())
            style->GetAlignment(&second);
        EXPECT_EQ(second, ParagraphStyleBase::kLeft);
    }
}

TEST(DOCModelReader, ParagraphBordersAndShading)
{
    // Per paragraph its modifiers: a Word 97 Brc80 (width in eighths,
    // type, colour index, space and shadow bits) or a Brc (COLORREF first);
    // a Shd80 word (icoFore, icoBack, pattern) or a ten-byte Shd.
    struct Line {
        uint32_t side;
        int32_t style; // 0: no line given
        uint32_t thickness, space;
        uint32_t rgba;
    };
    // The modifiers of one paragraph, the borders they lead to and the shading type in the model's
    // numbers.
    struct Case {
        const char* what;
        std::vector<std::pair<uint16_t, std::vector<uint8_t>>> sprms;
        std::vector<Line> lines;
        int32_t shading; // -1 none
        uint32_t background;
    };
    // In the first border 6 is the width, 3 the type (double, the model's 61), 9 the colour index
    // and 1 the space. In the longer form 0x22 is a space of 2 with the shadow bit above it, which
    // must not be counted into the space.
    const Case cases[] = {
        { "a double bottom line, 6/8 pt, dark blue, 1 pt from the text", { { 0x6426, { 6, 3, 9, 1 } } },
            { { BorderInfo::kBottom, 61, 6, 1, 0x000080FF } }, -1, 0 },
        { "a single red top line and a shadowed box side",
            { { 0xC64E, { 0xFF, 0, 0, 0, 4, 1, 0x22, 0 } }, { 0x6425, { 8, 1, 0, 0 } } },
            { { BorderInfo::kTop, BorderLineInfo::kSingle, 4, 2, 0xFF0000FF },
                { BorderInfo::kLeft, BorderLineInfo::kSingle, 8, 0, 0x000000FF } },
            -1, 0 },
        { "the later form wins: a nil Brc after a Brc80 is no line",
            { { 0x6427, { 8, 1, 0, 0 } }, { 0xC651, { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } } },
            { { BorderInfo::kRight, BorderLineInfo::kNone, 0, 0, 0 } }, -1, 0 },
        { "a solid Shd80: foreground grey 16, background white 8, pattern 1",
            { { 0x442D, { static_cast<uint8_t>(16 | (8 << 5)), static_cast<uint8_t>((8 >> 3) | (1 << 2)) } } }, {}, 30,
            0xFFFFFFFF },
        { "a 50 percent Shd over yellow", { { 0xC64D, { 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 8, 0 } } }, {}, 17, 0xFFFF00FF },
        { "a nil Shd80 is none", { { 0x442D, { 0xFF, 0xFF } } }, {}, -1, 0 },
        { "an automatic clear Shd is none", { { 0xC64D, { 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0 } } }, {}, -1, 0 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        RefPtr<Document1> document
            = DOCReaderWriter::DocumentFromDOCDocument(Build(u"ab\r", {}, { { 0, 3, {}, 0, test.sprms } }));
        ASSERT_TRUE(document);
        auto* paragraph = static_cast<Paragraph1*>(
            static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0))->GetObjectEx(0));
        auto* style = dynamic_cast<DocumentParagraphStyle*>(paragraph->GetParagraphStyle());
        ASSERT_TRUE(style);
        BorderInfo* borders = style->GetBorderInfo_();
        // Only the sides the case names are looked at, as the others may be absent.
        for (const Line& want : test.lines) {
            SCOPED_TRACE(want.side);
            BorderLineInfo* line = borders ? borders->GetLine(want.side) : nullptr;
            ASSERT_TRUE(line);
            EXPECT_EQ(line->GetStyle_(), want.style);
            // A border of no line has a line object whose style says so, which differs from a side
            // nothing was said about. Its width and colour have no meaning and are not compared.
            if (want.style == BorderLineInfo::kNone)
                continue;
            EXPECT_EQ(line->GetThickness_(), want.thickness);
            EXPECT_DOUBLE_EQ(line->GetThickness(), want.thickness / 8.0);
            EXPECT_EQ(line->GetSpace_(), want.space);
            ASSERT_TRUE(line->GetColor_());
            EXPECT_EQ(line->GetColor_()->GetColor_(), want.rgba);
        }
        if (test.lines.empty()) {
            EXPECT_FALSE(borders && borders->GetLine(BorderInfo::kTop));
        }
        DocumentShading* shading = style->GetBackgroundShading_();
        if (test.shading < 0) {
            // Shading of type 0 counts as none, as does a missing object.
            EXPECT_FALSE(shading && shading->GetShadingType() != 0);
            continue;
        }
        ASSERT_TRUE(shading);
        EXPECT_EQ(shading->GetShadingType(), test.shading);
        ASSERT_TRUE(shading->GetBackgroundColor());
        EXPECT_EQ(shading->GetBackgroundColor()->GetColor_(), test.background);
    }
}

// Corpus files: a fast save's 12 pt body and 18 pt title (the piece
// blocks 1 and 0 of Bug33519.doc), and the double line under ob_is.doc's
// second title paragraph, as LibreOffice draws them.
TEST(DOCModelReader, CorpusPiecesAndParagraphBorders)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    // Reads a corpus file into a document. Both a file that cannot be read and one that cannot be
    // converted give null, on which the callers assert.
    auto open = [](const char* name) -> RefPtr<Document1> {
        auto bytes = test::ReadFileBytes((test::CorpusRoot() / name).string());
        if (!bytes)
            return nullptr;
        return DOCReaderWriter::DocumentFromDOCData(Data::Create(std::move(*bytes)).get(), nullptr, nullptr);
    };
    // Finds the first paragraph of the first section whose text begins with the given words, or
    // null. The text is joined from its runs first, because a heading may be cut into several;
    // rfind with position 0 compares at the start alone.
    auto find = [](Document1& document, const std::string& start) -> Paragraph1* {
        auto* section = static_cast<Section1*>(document.GetDocumentContent()->GetObjectEx(0));
        for (uint32_t i = 0; i < section->GetObjectCount(); ++i) {
            auto* paragraph = dynamic_cast<Paragraph1*>(section->GetObjectEx(i));
            std::string text;
            for (uint32_t j = 0; paragraph && j < paragraph->GetObjectCount(); ++j)
                if (auto* run = dynamic_cast<TextRunBase*>(paragraph->GetObjectEx(j)); run && run->GetText_())
                    text += run->GetText_()->UTF8();
            if (text.rfind(start, 0) == 0)
                return paragraph;
        }
        return nullptr;
    };
    RefPtr<Document1> fastSaved = open("poi/document/Bug33519.doc");
    ASSERT_TRUE(fastSaved);
    struct Sized {
        const char* start;
        double size;
    };
    // The first run's size stands for the paragraph. Both sizes come from blocks named in the
    // piece table, so a reader that left those out would show others.
    for (const Sized& want : { Sized { "Приятели, през тази година", 12.0 }, Sized { "ПЪТЕШЕСТВИЯ", 18.0 } }) {
        SCOPED_TRACE(want.start);
        Paragraph1* paragraph = find(*fastSaved, want.start);
        ASSERT_TRUE(paragraph);
        auto* run = static_cast<TextRunBase*>(paragraph->GetObjectEx(0));
        ASSERT_TRUE(run->GetCharacterStyle());
        EXPECT_EQ(run->GetCharacterStyle()->GetFontSize_(), want.size);
    }
    RefPtr<Document1> bordered = open("poi/document/ob_is.doc");
    ASSERT_TRUE(bordered);
    Paragraph1* school = find(*bordered, "ВЫСШАЯ КОММЕРЧЕСКАЯ ШКОЛА");
    ASSERT_TRUE(school && school->GetParagraphStyle());
    BorderInfo* borders = school->GetParagraphStyle()->GetBorderInfo_();
    ASSERT_TRUE(borders && borders->GetLine(BorderInfo::kBottom));
    // 61 is the model's double line, the same number the tests with built paragraphs expect for
    // the file's type 3.
    EXPECT_EQ(borders->GetLine(BorderInfo::kBottom)->GetStyle_(), 61);
    EXPECT_FALSE(borders->GetLine(BorderInfo::kTop));
}

// A form field's data as a data character points to it: version, bits
// (kind, state, sizing), the text length, the box size, the name, then a
// box's default (or a text field's default text), and the five strings
// after it, empty.
std::vector<uint8_t> FormData(uint16_t bits, uint16_t hps, const std::u16string& name, uint16_t def)
{
    std::vector<uint8_t> out;
    // Writes a 16-bit value low byte first, as the numbers and the UTF-16 units of this record are
    // stored.
    auto u16 = [&](uint16_t v) { out.insert(out.end(), { static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8) }); };
    // Four bytes of version, all ones; a record with another version is refused. After them come
    // the bits at 4, the text length at 6, the size at 8 and the name's count at 10, so the name
    // starts at 12.
    out.insert(out.end(), { 0xFF, 0xFF, 0xFF, 0xFF });
    u16(bits);
    u16(0);
    u16(hps);
    u16(static_cast<uint16_t>(name.size()));
    for (char16_t c : name)
        u16(c);
    // The name ends in a zero that its count leaves out. The default follows directly after it.
    u16(0);
    u16(def);
    // Five empty strings, each a count of 0 and its closing zero.
    for (int i = 0; i < 5; ++i) {
        u16(0);
        u16(0);
    }
    return out;
}

// The bits of a check box: kind 1, its state (25 leaves it to the
// default), sized by hps or by its text.
uint16_t BoxBits(uint16_t state, bool sized, bool recalc = false, bool protect = false)
{
    // The kind takes the low two bits and the state those from bit 2. BoxBits(1, true, true) is 1
    // + 4 + 0x400 + 0x4000 = 0x4405. A state of 25 is 100 in these bits and still clears the flag
    // at 0x200.
    return static_cast<uint16_t>(1 | state << 2 | (protect ? 0x200 : 0) | (sized ? 0x400 : 0) | (recalc ? 0x4000 : 0));
}

TEST(DOCFormFieldData, ReadsKindStateSizeNameAndDefault)
{
    // The bytes, whether they can be read, and the fields that come out if they can. For refused
    // records the rest of the case is filler.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool read;
        uint8_t type, state;
        bool sized;
        uint16_t hps, def;
        std::u16string fieldName;
    };
    // "Check1" takes 12 bytes, from 12 to 24. Cut at 16, the record ends inside the name; cut at
    // 24, it ends before the name's closing zero and the default.
    const std::vector<uint8_t> box = FormData(BoxBits(1, true, true), 24, u"Check1", 0);
    std::vector<uint8_t> badVersion = box;
    badVersion[0] = 0;
    const std::vector<Case> cases = {
        { "checked and sized", box, true, 1, 1, true, 24, 0, u"Check1" },
        { "its default decides", FormData(BoxBits(25, false), 20, u"B", 1), true, 1, 25, false, 20, 1, u"B" },
        { "no name", FormData(BoxBits(0, false), 0, u"", 0), true, 1, 0, false, 0, 0, u"" },
        // A text field has default text where a box has its default.
        { "text field", FormData(0, 0, u"T", 0), true, 0, 0, false, 0, 0, u"T" },
        { "another version", badVersion, false, 0, 0, false, 0, 0, u"" },
        { "ends in its name", std::vector<uint8_t>(box.begin(), box.begin() + 16), false, 0, 0, false, 0, 0, u"" },
        { "ends before the default", std::vector<uint8_t>(box.begin(), box.begin() + 24), false, 0, 0, false, 0, 0,
            u"" },
        { "a longer name", FormData(BoxBits(0, false), 0, std::u16string(3, u'x'), 0), true, 1, 0, false, 0, 0,
            u"xxx" },
        { "empty", {}, false, 0, 0, false, 0, 0, u"" },
    };
    for (const Case& c : cases) {
        FFData data;
        ASSERT_EQ(data.Read(c.bytes), c.read) << c.name;
        // What a refused read leaves in the fields is not part of the contract tested here.
        if (!c.read)
            continue;
        EXPECT_EQ(data.iType, c.type) << c.name;
        EXPECT_EQ(data.iRes, c.state) << c.name;
        EXPECT_EQ(data.iSize, c.sized) << c.name;
        EXPECT_EQ(data.hps, c.hps) << c.name;
        EXPECT_EQ(data.wDef, c.def) << c.name;
        EXPECT_TRUE(data.xstzName == c.fieldName) << c.name;
    }
    // A name count past the data's end is refused, not read past it.
    std::vector<uint8_t> hostile = box;
    // Bytes 10 and 11 are the name's count. 0xFFFF units would need far more bytes than the record
    // has.
    hostile[10] = 0xFF;
    hostile[11] = 0xFF;
    FFData data;
    EXPECT_FALSE(data.Read(hostile));
}

// The check boxes of a paragraph read from text whose first data
// character points at the record of data, at location 0 of the Data
// stream.
struct BoxRead {
    // Keeps the tree alive: the pointers below lead into it and must not outlast this struct.
    // Moving the struct about is fine, as the tree itself stays where it is.
    RefPtr<Document1> document;
    Paragraph1* paragraph = nullptr;
    std::vector<Quv_Field*> boxes;
    std::string text;
};

// Builds the text with its data character wired to a record, reads it and gathers the check boxes
// of the first paragraph. If the document cannot be read, the pointer stays null and the list
// empty, so callers assert on the document first.
BoxRead ReadBoxes(const std::u16string& text, const std::vector<uint8_t>& data)
{
    std::vector<Range> runs;
    // The data character gets three modifiers: the special flag, the one that marks it as pointing
    // to data, and the location in the stream. Text without such a character gets no run at all.
    const size_t at = text.find(u'\x01');
    if (at != std::u16string::npos)
        runs.push_back({ static_cast<uint32_t>(at), static_cast<uint32_t>(at + 1),
            { { SPRM::sprmCFSpec, 1 }, { 0x0806, 1 }, { SPRM::sprmCPicLocation, 0 } } });
    Ref<DOCDocument> source = Build(text, runs, {});
    // With no bytes given the stream is left unset, while the character still points to location
    // 0. That is the case of a field whose data is missing.
    if (!data.empty()) {
        Ref<NilPICFAndBinData> record = NilPICFAndBinData::Create();
        // The record wraps the form's bytes, so location 0 is the start of the record's header and
        // not of the bytes themselves.
        record->binData = data;
        source->SetDataStream(record->Write());
    }
    BoxRead read;
    read.document = DOCReaderWriter::DocumentFromDOCDocument(source);
    if (!read.document)
        return read;
    read.text = ShapeOf(*read.document);
    read.paragraph = static_cast<Paragraph1*>(
        static_cast<Section1*>(read.document->GetDocumentContent()->GetObjectEx(0))->GetObjectEx(0));
    for (uint32_t i = 0; i < read.paragraph->GetObjectCount(); ++i)
        if (auto* field = dynamic_cast<Quv_Field*>(read.paragraph->GetObjectEx(i)); field && field->GetCheckBox())
            read.boxes.push_back(field);
    return read;
}

TEST(DOCModelReader, CheckBoxFieldsAreOneGlyphOverTheirWholeField)
{
    // "a", the box's field (begin, 14 of code, its data character, end),
    // "b" and the mark.
    const std::u16string text = u"a\x13 FORMCHECKBOX \x01\x15"
                                u"b\r";
    // State 1, sized at 24, recalculating on exit and protected. Protection shows up the other way
    // round, as a box that is not enabled.
    BoxRead read = ReadBoxes(text, FormData(BoxBits(1, true, true, true), 24, u"Check1", 0));
    ASSERT_TRUE(read.document);
    ASSERT_EQ(read.boxes.size(), 1u);
    const Quv_Field& field = *read.boxes[0];
    const FormCheckBox& box = *field.GetCheckBox();
    EXPECT_TRUE(box.hasChecked && box.checked && box.IsShownChecked());
    EXPECT_EQ(box.size, 24u);
    ASSERT_TRUE(box.name);
    EXPECT_EQ(box.name->UTF8(), "Check1");
    EXPECT_TRUE(box.hasCalcOnExit && box.calcOnExit);
    EXPECT_FALSE(box.enabled);
    // One glyph, every cp of the field; the paragraph's cps are the text's.
    EXPECT_EQ(read.boxes[0]->GetGlyphLength(), 1u);
    // The field runs from the begin mark at 1 to the end mark at 17: one begin, 14 of code, the
    // data character and the end, 17 in all.
    EXPECT_EQ(read.boxes[0]->GetDOCLength(), 17u);
    EXPECT_EQ(read.boxes[0]->GetDOCOffset(), 1u);
    // Glyphs are "a", the box, "b" and the mark. The other count is the text's full 20 characters,
    // so the two measures part at the box.
    EXPECT_EQ(read.paragraph->GetGlyphLength(), 4u);
    EXPECT_EQ(read.paragraph->GetDOCLength(), text.size());
    EXPECT_EQ(read.boxes[0]->GetInstructionsText()->UTF8(), " FORMCHECKBOX ");
    EXPECT_EQ(read.text, "P(ab)");
    // The glyph stands on the begin mark; the glyph after it after the end
    // mark.
    EXPECT_EQ(read.paragraph->GlyphOffsetToDOCOffsetRelative(1), 1u);
    EXPECT_EQ(read.paragraph->GlyphBoundaryToDOCOffsetRelative(2), 18u);
    EXPECT_EQ(read.paragraph->GlyphOffsetToDOCOffsetRelative(2), 18u);
}

TEST(DOCModelReader, CheckBoxStatesSizesAndFallbacks)
{
    // The text, the form's bytes and what should be read. A count of 0 boxes means that the field
    // falls back to the ordinary reading, and the shape says what is then seen.
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<uint8_t> data;
        // Boxes read, and the first one's state shown and size.
        size_t boxes;
        bool shownChecked;
        uint32_t size;
        std::string shape;
    };
    const std::u16string field = u"\x13 FORMCHECKBOX \x01\x15";
    // A state of 25 leaves the answer to the default, 1 in the first case; a state of 0 stands
    // over a default of 1 in the second. A size is taken only with its flag set: the first case
    // holds 20 without it and reads as 0. 60000 is cut to 3276.
    const std::vector<Case> cases = {
        { "its default decides", field + u"\r", FormData(BoxBits(25, false), 20, u"", 1), 1, true, 0, "P()" },
        { "unchecked over a checked default", field + u"\r", FormData(BoxBits(0, false), 0, u"", 1), 1, false, 0,
            "P()" },
        { "lower-case keyword", u"\x13 formcheckbox \x01\x15\r", FormData(BoxBits(1, false), 0, u"", 0), 1, true, 0,
            "P()" },
        { "an empty result", u"\x13 FORMCHECKBOX \x01\x14\x15\r", FormData(BoxBits(1, false), 0, u"", 0), 1, true, 0,
            "P()" },
        // Without its data the box shows, unchecked, as large as its text.
        { "no data", field + u"\r", {}, 1, false, 0, "P()" },
        { "data of a text field", field + u"\r", FormData(0, 0, u"T", 0), 1, false, 0, "P()" },
        { "a size past a font's", field + u"\r", FormData(BoxBits(1, true), 60000, u"", 0), 1, true, 3276, "P()" },
        // Other fields, a result that shows or a nested field keep the
        // fields' reading: code left out, the result shown.
        { "a text field", u"\x13 FORMTEXT \x01\x14x\x15\r", FormData(0, 0, u"", 0), 0, false, 0, "P(x)" },
        { "a shown result", u"\x13 FORMCHECKBOX \x01\x14x\x15\r", FormData(BoxBits(1, false), 0, u"", 0), 0, false, 0,
            "P(x)" },
        { "a nested field",
            u"\x13 FORMCHECKBOX \x13 PAGE \x14"
            u"1\x15\x01\x15\r",
            FormData(BoxBits(1, false), 0, u"", 0), 0, false, 0, "P()" },
        { "a keyword's prefix", u"\x13 FORMCHECKBOXES \x01\x15\r", FormData(BoxBits(1, false), 0, u"", 0), 0, false, 0,
            "P()" },
        { "no end mark", u"\x13 FORMCHECKBOX \x01\r", FormData(BoxBits(1, false), 0, u"", 0), 0, false, 0, "P()" },
    };
    for (const Case& c : cases) {
        BoxRead read = ReadBoxes(c.text, c.data);
        ASSERT_TRUE(read.document) << c.name;
        EXPECT_EQ(read.text, c.shape) << c.name;
        ASSERT_EQ(read.boxes.size(), c.boxes) << c.name;
        // Every cp of the paragraph is held, a box's among them.
        EXPECT_EQ(read.paragraph->GetDOCLength(), c.text.size()) << c.name;
        if (!c.boxes)
            continue;
        EXPECT_EQ(read.boxes[0]->GetCheckBox()->IsShownChecked(), c.shownChecked) << c.name;
        EXPECT_EQ(read.boxes[0]->GetCheckBox()->size, c.size) << c.name;
    }
}

TEST(DOCModelReader, PageNumbersRestartWhereTheSectionSays)
{
    // The section's modifiers, whether numbering starts again and at what number.
    struct Case {
        const char* name;
        std::vector<std::pair<uint16_t, uint32_t>> modifiers;
        bool restart;
        uint32_t number;
    };
    // sprmSFPgnRestart, then sprmSPgnStart.
    const Case cases[] = {
        { "numbering goes on", {}, false, 0 },
        { "a start without the restart flag", { { 0x501C, 5 } }, false, 0 },
        { "restart at 1 unless said", { { 0x3011, 1 } }, true, 1 },
        { "restart at a given number", { { 0x3011, 1 }, { 0x501C, 4 } }, true, 4 },
        { "a restart flag of 0", { { 0x3011, 0 }, { 0x501C, 4 } }, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DOCDocument> source = Build(u"a\r", {}, {});
        Ref<SEPX> sepx = SEPX::init();
        for (const auto& [opcode, operand] : c.modifiers)
            sepx->m_pSPRMs.push_back(Modifier(opcode, operand));
        source->m_pSections = { sepx };
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
        ASSERT_TRUE(document);
        auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
        EXPECT_EQ(section->GetPageNumberRestart(), c.restart);
        // Without a restart the stored number has no meaning and is not compared.
        if (c.restart) {
            EXPECT_EQ(section->GetPageNumber(), c.number);
        }
    }
}

TEST(DOCModelReader, PageNumbersTakeTheSectionsFormat)
{
    // The section's modifier, or none, and the format the model should report for its page
    // numbers.
    struct Case {
        const char* name;
        std::vector<std::pair<uint16_t, uint32_t>> modifiers;
        int32_t type;
    };
    // sprmSNfcPgn.
    const Case cases[] = {
        { "unset: decimal", {}, DocumentHelper::kListTypeDecimal },
        { "decimal", { { 0x300E, 0 } }, DocumentHelper::kListTypeDecimal },
        { "upper roman", { { 0x300E, 1 } }, DocumentHelper::kListTypeUpperRoman },
        { "lower roman", { { 0x300E, 2 } }, DocumentHelper::kListTypeLowerRoman },
        { "upper letter", { { 0x300E, 3 } }, DocumentHelper::kListTypeUpperLetter },
        { "lower letter", { { 0x300E, 4 } }, DocumentHelper::kListTypeLowerLetter },
        // Formats that show no number, or none known: decimal.
        { "a bullet", { { 0x300E, 23 } }, DocumentHelper::kListTypeDecimal },
        { "no number", { { 0x300E, 255 } }, DocumentHelper::kListTypeDecimal },
        { "unknown", { { 0x300E, 200 } }, DocumentHelper::kListTypeDecimal },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DOCDocument> source = Build(u"a\r", {}, {});
        Ref<SEPX> sepx = SEPX::init();
        for (const auto& [opcode, operand] : c.modifiers)
            sepx->m_pSPRMs.push_back(Modifier(opcode, operand));
        // The section properties go in as the only section of the document. The modifiers were
        // added first.
        source->m_pSections = { sepx };
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
        ASSERT_TRUE(document);
        auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
        EXPECT_EQ(section->GetPageNumberFormat(), c.type);
    }
}

TEST(DOCModelReader, PageFieldsAreLiveFieldsOverTheirWholeField)
{
    // The text, its runs and the node expected. The shape is the same whether a live field or
    // plain text results, so the type and the run count are what tell them apart.
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<Range> runs;
        // The field type made (-1: no field node) and its result's runs.
        int32_t type;
        uint32_t resultRuns;
        std::string shape;
        // The field table's type of the begin mark (none when 0).
        uint8_t flt = 0;
    };
    // A live field needs a known name or type, a format that can be written, and a result of plain
    // text on one paragraph. If one of these fails, the type is -1 and the result's text is read
    // as ordinary text.
    const std::vector<Case> cases = {
        { "page number",
            u"x\x13 PAGE \x14"
            u"1\x15y\r",
            {}, Quv_Field::_FT_PAGE_NUMBER, 1, "P(x1y)" },
        { "page count, result in two runs",
            u"x\x13 NUMPAGES \x14"
            u"39\x15y\r",
            { { 13, 14, { { 0x0835, 1 } } } }, Quv_Field::kPageCount, 2, "P(x39y)" },
        { "section's count, merged format, lower case",
            u"x\x13 sectionpages \\* MERGEFORMAT \x14"
            u"4\x15y\r",
            {}, Quv_Field::kSectionPageCount, 1, "P(x4y)" },
        { "arabic switch",
            u"x\x13PAGE \\* Arabic\x14"
            u"7\x15y\r",
            {}, Quv_Field::_FT_PAGE_NUMBER, 1, "P(x7y)" },
        // A page number in a format the layout writes.
        { "roman numerals", u"x\x13 PAGE \\* roman \x14i\x15y\r", {}, Quv_Field::_FT_PAGE_NUMBER, 1, "P(xiy)" },
        { "capital letters",
            u"x\x13 PAGE \\* ALPHABETIC \\* MERGEFORMAT \x14"
            u"B\x15y\r",
            {}, Quv_Field::_FT_PAGE_NUMBER, 1, "P(xBy)" },
        // Counts formatted otherwise, other fields and results that are
        // more than plain text keep the fields' reading: the result's text.
        { "a count in roman numerals", u"x\x13 NUMPAGES \\* roman \x14iv\x15y\r", {}, -1, 0, "P(xivy)" },
        { "a format the layout does not write", u"x\x13 PAGE \\* CardText \x14one\x15y\r", {}, -1, 0, "P(xoney)" },
        { "a page reference",
            u"x\x13 PAGEREF _Toc1 \x14"
            u"3\x15y\r",
            {}, -1, 0, "P(x3y)" },
        { "a keyword's prefix",
            u"x\x13 PAGES \x14"
            u"3\x15y\r",
            {}, -1, 0, "P(x3y)" },
        { "an empty result", u"x\x13 PAGE \x14\x15y\r", {}, -1, 0, "P(xy)" },
        { "no result", u"x\x13 PAGE \x15y\r", {}, -1, 0, "P(xy)" },
        { "a field in the result",
            u"x\x13 PAGE \x14\x13 A \x14"
            u"2\x15\x15y\r",
            {}, -1, 0, "P(x2y)" },
        { "a deleted result",
            u"x\x13 PAGE \x14"
            u"1\x15y\r",
            { { 9, 10, { { 0x0800, 1 } } } }, -1, 0, "P(xy)" },
        { "a paragraph mark before the end",
            u"x\x13 PAGE \x14"
            u"1\ry\x15\r",
            {}, -1, 0, "P(x1)P(y)" },
        // Names in the writer's language: the field table's type tells.
        { "a page count named in French",
            u"x\x13 NBPAGES \x14"
            u"12\x15y\r",
            {}, Quv_Field::kPageCount, 1, "P(x12y)", 26 },
        { "a page number named otherwise",
            u"x\x13 SEITE \x14"
            u"3\x15y\r",
            {}, Quv_Field::_FT_PAGE_NUMBER, 1, "P(x3y)", 33 },
        { "a section's count named otherwise",
            u"x\x13 ABSCHNITTSEITEN \x14"
            u"4\x15y\r",
            {}, Quv_Field::kSectionPageCount, 1, "P(x4y)", 66 },
        { "a name of its own with another field's type",
            u"x\x13 NBPAGES \x14"
            u"3\x15y\r",
            {}, -1, 0, "P(x3y)", 88 },
        { "a page number named otherwise in roman numerals",
            u"x\x13 SEITE \\* roman \x14"
            u"iii\x15y\r",
            {}, Quv_Field::_FT_PAGE_NUMBER, 1, "P(xiiiy)", 33 },
        { "a name of its own, a page type and a roman switch",
            u"x\x13 NBPAGES \\* roman \x14"
            u"iii\x15y\r",
            {}, -1, 0, "P(xiiiy)", 26 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DOCDocument> source = Build(c.text, c.runs, {});
        // Adds a field table over the three marks and one CP to close it. Its entries are two
        // bytes: the mark's own character, 19, 20 or 21, and a second byte that for the begin mark
        // is the field's type.
        if (c.flt) {
            const auto at = [&](char16_t mark) { return static_cast<uint32_t>(c.text.find(mark)); };
            SetPLC(*source, FIB::kPlcffldMom, { at(u'\x13'), at(u'\x14'), at(u'\x15'), at(u'\x15') + 1 },
                { 19, c.flt, 20, 0xFF, 21, 0x80 });
        }
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
        ASSERT_TRUE(document);
        EXPECT_EQ(ShapeOf(*document), c.shape);
        auto* paragraph = static_cast<Paragraph1*>(
            static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0))->GetObjectEx(0));
        // At most one field node is expected per paragraph, so the last one found is the one
        // meant.
        Quv_Field* field = nullptr;
        for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i)
            if (auto* found = dynamic_cast<Quv_Field*>(paragraph->GetObjectEx(i)))
                field = found;
        ASSERT_EQ(field != nullptr, c.type >= 0);
        if (!field)
            continue;
        EXPECT_EQ(field->GetFieldType(), c.type);
        const size_t begin = c.text.find(u'\x13');
        const size_t separator = c.text.find(u'\x14');
        const size_t end = c.text.find(u'\x15');
        // Its glyphs are its result's, its cps every one of the field's, so
        // that the text after it keeps its place in both.
        EXPECT_EQ(field->GetGlyphLength(), end - separator - 1);
        EXPECT_EQ(field->GetDOCOffset(), begin);
        EXPECT_EQ(field->GetDOCLength(), end - begin + 1);
        EXPECT_EQ(paragraph->GetDOCLength(), c.text.size());
        // The glyph after the field: one for the "x" and then the result's. In the example that is
        // glyph 2, at position 11, while glyph 1 is the result's first character at 9, behind the
        // separator.
        const uint32_t after = static_cast<uint32_t>(1 + end - separator - 1);
        EXPECT_EQ(paragraph->GlyphOffsetToDOCOffsetRelative(after), end + 1);
        EXPECT_EQ(paragraph->GlyphOffsetToDOCOffsetRelative(1), separator + 1);
        // The code without its marks: 8 - 1 - 1 = 6 in the example. Counting bytes works because
        // the codes in these cases are ASCII.
        EXPECT_EQ(field->GetInstructionsText()->UTF8().size(), separator - begin - 1);
        // The result keeps the formatting of each of its runs.
        auto* shown = dynamic_cast<Paragraph1*>(field->GetResult()->GetObjectEx(0));
        ASSERT_TRUE(shown);
        // The result "39" with a bold "3" stays two runs. Merged into one, it would lose the bold
        // or spread it.
        ASSERT_EQ(shown->GetObjectCount(), c.resultRuns);
        if (c.resultRuns == 2) {
            auto* first = dynamic_cast<TextRunBase*>(shown->GetObjectEx(0));
            auto* second = dynamic_cast<TextRunBase*>(shown->GetObjectEx(1));
            ASSERT_TRUE(first && second);
            ASSERT_TRUE(first->GetCharacterStyle());
            EXPECT_TRUE(first->GetCharacterStyle()->GetBold());
            EXPECT_FALSE(second->GetCharacterStyle() && second->GetCharacterStyle()->GetBold());
        }
    }
}

TEST(DOCRecords, StoriesCharactersRunsAndListText)
{
    // Calls the records directly, without building a model. The counts set below do not match the
    // four characters of text, which does not matter as the offsets are sums of counts.
    Ref<DOCDocument> stories = Build(u"abcd", {}, {});
    stories->m_pFIB->ccpText = 4;
    stories->m_pFIB->ccpFtn = 3;
    stories->m_pFIB->ccpHdd = 5;
    stories->m_pFIB->ccpMcr = 7;
    stories->m_pFIB->ccpAtn = 2;
    EXPECT_EQ(stories->GetFootnoteDocumentOffset(), 4u);
    // 4 + 3 + 5 = 12: the footnotes and headers lie in front of the comments. The count of 7 set
    // on ccpMcr takes no part, nor does it in the endnotes' offset of 12 + 2 = 14.
    EXPECT_EQ(stories->GetAnnotationDocumentOffset(), 12u);
    EXPECT_EQ(stories->GetEndnoteDocumentOffset(), 14u);
    // Reading at or past the text's end gives 0 and not a failure, so callers may look one
    // character ahead.
    EXPECT_EQ(stories->GetCharacter(stories->m_cpFullTextLength), 0);
    EXPECT_EQ(stories->GetCharacter(stories->m_cpFullTextLength + 100), 0);
    // A run covering the text's end is found there; past it nothing is.
    // (The fixture's page starts where a file's text would, at 2048.)
    static_cast<FKP*>(stories->m_pCHPXFKPs_->m_pElements[0].get())->m_fcMin = 0;
    // Shortened to 3 while the run still covers 4 characters, so that both positions asked for lie
    // in the run or at its end and the text's length alone decides.
    stories->m_cpFullTextLength = 3;
    EXPECT_TRUE(stories->GetPXAtOffset(*stories->m_pCHPXFKPs_, 3, nullptr, nullptr));
    EXPECT_FALSE(stories->GetPXAtOffset(*stories->m_pCHPXFKPs_, 4, nullptr, nullptr));

    // One-byte text at file position 512 made two-byte: Windows-1252
    // quotes, and a run over 514..516 then over 516..520.
    Ref<DOCDocument> narrow = Build(u"a\u0093b\u0094", { { 2, 4, { { 0x0835, 1 } } } }, {}, true);
    // The piece is moved to 512 by hand, and the loop below moves the pages and their runs by the
    // same amount. Piece and runs must agree on file positions, or the runs would describe other
    // text.
    narrow->m_pCLX->GetPieces().GetPiece(0)->m_pFCCompressed->SetFC(512);
    for (PLC* bins : { static_cast<PLC*>(narrow->m_pCHPXFKPs_.get()), static_cast<PLC*>(narrow->m_pPAPXFKPs_.get()) }) {
        for (const RefPtr<PLCElement>& element : bins->m_pElements) {
            auto* page = static_cast<FKP*>(element.get());
            page->m_fcMin += 512;
            page->m_fcMax += 512;
            for (const Ref<PX>& px : page->m_pPXs) {
                px->m_fcMin += 512;
                px->m_fcMax += 512;
            }
        }
    }
    // Widens the text in place: characters take two bytes afterwards, the piece still starts at
    // 512, and the run limits have to be stretched from there.
    narrow->ConvertToUnicode();
    // The bytes 0x93 and 0x94 are curly quotes in Windows-1252; widened without the table they
    // would be control characters.
    EXPECT_EQ(narrow->GetCharacter(1), 0x201C);
    EXPECT_EQ(narrow->GetCharacter(3), 0x201D);
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    for (const RefPtr<PLCElement>& element : narrow->m_pCHPXFKPs_->m_pElements) {
        for (const Ref<PX>& px : static_cast<FKP*>(element.get())->m_pPXs)
            runs.emplace_back(px->m_fcMin, px->m_fcMax);
    }
    // The four characters lay at 512 to 516 with the cut at 514. The distance from the piece's
    // start doubles: 2 becomes 4, so the cut moves to 516 and the end to 520.
    EXPECT_EQ(runs, (std::vector<std::pair<uint32_t, uint32_t>> { { 512, 516 }, { 516, 520 } }));

    // After a page break a paragraph starts only at a section's start.
    Ref<DOCDocument> breaks = Build(u"a\u000Cb\u000Cc\r", {}, {});
    // Sections start at 0 and 4. Position 2 follows a page break inside the first section and
    // position 4 one that ends it, so the same character before them leads to different answers.
    breaks->m_pSectionTable->m_pCPs = { 0, 4, 6 };
    for (int i = 0; i < 2; ++i)
        breaks->m_pSectionTable->AddElement(SED::init(), static_cast<uint32_t>(i));
    EXPECT_FALSE(breaks->IsStartOfParagraph(2));
    EXPECT_TRUE(breaks->IsStartOfParagraph(4));

    // A level's number text: "%" and a digit 1 to 9 is that level's place.
    const std::pair<std::u16string, std::u16string> texts[] = {
        { u"%1.%2.", std::u16string { 0, u'.', 1, u'.' } },
        { u"%0", u"%0" },
        { u"a%", u"a%" },
        { u"%9%", std::u16string { 8, u'%' } },
    };
    // "%1" becomes a character of value 0 and "%9" one of value 8. A zero after the percent sign,
    // or nothing after it, is kept as text, so "%9%" gives the value 8 and a plain percent sign.
    for (const auto& [format, xst] : texts)
        EXPECT_EQ(DocHelper1::ListLevelFormatToXST(format), xst);
    // 23 is the file's code for a bullet, the one the list tests above build their levels with.
    // The second conversion comes to 0, decimal.
    EXPECT_EQ(DocHelper1::ListTypeToNFC(2), 23);
    EXPECT_EQ(DocHelper1::ListTypeToNFC(15), 0);
    // The model's centre and right are numbered the other way round from what the file holds for
    // right-aligned numbers: 1 is written as 2, matching the level flag read as right-aligned
    // above.
    EXPECT_EQ(DocHelper1::NumberAlignmentToJC(2), 0);
    EXPECT_EQ(DocHelper1::NumberAlignmentToJC(1), 2);
}

} // namespace
} // namespace kelmo
