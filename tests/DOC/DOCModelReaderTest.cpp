// The DOC record level read into the word-processing model, on small
// DOCDocuments built in memory: one Unicode piece at fc 0, a CHPX and a
// PAPX per range the case gives.

#include "Engine/DOC/DocHelper.h"
#include "Engine/DOCReaderWriter/DOCModelReader.h"
#include "Engine/DOCReaderWriter/DOCReaderWriter.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableLimits.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/NoteContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

struct Range {
    uint32_t cpMin;
    uint32_t cpMax;
    std::vector<std::pair<uint16_t, uint32_t>> sprms;
    uint16_t istd = 0;
};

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
    const uint32_t width = compressed ? 1 : 2;
    Ref<DOCDocument> document = DOCDocument::Create();
    const uint32_t count = static_cast<uint32_t>(text.size());
    document->m_pFIB->ccpText = count;
    document->m_bUnicodeText = !compressed;
    document->m_cpFullTextLength = count;
    for (char16_t c : text) {
        document->m_szTextBuffer.push_back(static_cast<uint8_t>(c));
        if (!compressed)
            document->m_szTextBuffer.push_back(static_cast<uint8_t>(c >> 8));
    }
    document->m_szTextBuffer.insert(document->m_szTextBuffer.end(), { 0, 0 });
    PLC_PCD& pieces = document->m_pCLX->GetPieces();
    pieces.m_pCPs = { 0, count };
    pieces.m_bHasCPs = true;
    Ref<PCD> piece = PCD::init();
    piece->m_pFCCompressed->m_bCompressed = compressed;
    piece->m_pFCCompressed->SetFC(0);
    pieces.AddElement(piece, 0);
    auto fill = [&](const std::vector<Range>& given, bool paragraph) {
        std::vector<Ref<PX>> list;
        uint32_t at = 0;
        auto add = [&](uint32_t cpMin, uint32_t cpMax, const Range* range) {
            RefPtr<PX> px;
            if (paragraph) {
                Ref<PAPX> papx = PAPX::init(width * cpMin, width * cpMax);
                papx->m_usISTD = range ? range->istd : 0;
                px = papx;
            } else {
                px = CHPX::init(width * cpMin, width * cpMax);
            }
            if (range) {
                for (auto [opcode, value] : range->sprms)
                    px->m_pSPRMs.push_back(Modifier(opcode, value));
            }
            list.push_back(px.releaseNonNull());
        };
        for (const Range& range : given) {
            if (range.cpMin > at)
                add(at, range.cpMin, nullptr);
            add(range.cpMin, range.cpMax, &range);
            at = range.cpMax;
        }
        if (at < count)
            add(at, count, nullptr);
        return list;
    };
    DocHelper::SetupCHPXFKPs(fill(runs, false), *document->m_pCHPXFKPs_);
    std::vector<uint8_t> data;
    DocHelper::SetupPAPXFKPs(fill(paragraphs, true), *document->m_pPAPXFKPs_, data);
    return document;
}

// The tree as text: P(text) for a paragraph, T[R[C[...]...]...] for a table.
std::string Shape(BaseChildObject1& container)
{
    std::string out;
    for (uint32_t i = 0; i < container.GetObjectCount(); ++i) {
        BaseChildObject1* child = container.GetObjectEx(i);
        if (auto* paragraph = dynamic_cast<Paragraph1*>(child)) {
            std::string text;
            for (uint32_t j = 0; j < paragraph->GetObjectCount(); ++j) {
                auto* run = dynamic_cast<TextRunBase*>(paragraph->GetObjectEx(j));
                if (run && !dynamic_cast<HiddenTextRun*>(run) && run->GetText_())
                    text += run->GetText_()->UTF8();
            }
            out += "P(" + text + ")";
        } else if (auto* table = dynamic_cast<Table1*>(child)) {
            out += "T[";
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

std::string ShapeOf(Document1& document)
{
    std::string out;
    DocumentContent& content = *document.GetDocumentContent();
    for (uint32_t i = 0; i < content.GetObjectCount(); ++i)
        out += (i ? "|" : "") + Shape(*content.GetObjectEx(i));
    return out;
}

constexpr uint16_t kInTable = SPRM::sprmPFInTable;
constexpr uint16_t kTtp = SPRM::sprmPFTtp;
constexpr uint16_t kItap = SPRM::sprmPItap;
constexpr uint16_t kInnerCell = 0x244B;
constexpr uint16_t kInnerTtp = SPRM::sprmPFInnerTtp;

TEST(DOCModelReader, StoriesBecomeParagraphsAndTables)
{
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<Range> runs;
        std::vector<Range> paragraphs;
        const char* shape;
    };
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
        // A nested cell ends only where its paragraph says so.
        { "a nested cell of two paragraphs", u"p\rq\r\rz\u0007\u0007", {},
            { { 0, 2, { { kInTable, 1 }, { kItap, 2 } } },
                { 2, 4, { { kInTable, 1 }, { kItap, 2 }, { kInnerCell, 1 } } },
                { 4, 5, { { kInTable, 1 }, { kItap, 2 }, { kInnerCell, 1 }, { kInnerTtp, 1 } } },
                { 5, 7, { { kInTable, 1 } } }, { 7, 8, { { kInTable, 1 }, { kTtp, 1 } } } },
            "T[R[C[T[R[C[P(p)P(q)]]]P(z)]]]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(Build(c.text, c.runs, c.paragraphs));
        ASSERT_TRUE(document);
        EXPECT_EQ(ShapeOf(*document), c.shape);
    }
}

TEST(DOCModelReader, EightBitTextIsWindows1252)
{
    // An ellipsis, a dash and oe in an 8-bit piece, not C1 controls.
    RefPtr<Document1> document
        = DOCReaderWriter::DocumentFromDOCDocument(Build(u"a\u0085\u0096\u009C\r", {}, {}, true));
    ASSERT_TRUE(document);
    EXPECT_EQ(ShapeOf(*document), "P(a\u2026\u2013\u0153)");
}

TEST(DOCModelReader, RunFormattingAndRevisionMarks)
{
    // Bold, then a deletion mark of 0 (live text), then a real deletion.
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(Build(u"abcdef\r",
        { { 0, 2, { { 0x0835, 1 }, { 0x4A43, 28 }, { 0x484B, 24 } } }, { 2, 4, { { 0x0800, 0 } } },
            { 4, 6, { { 0x0800, 1 } } } },
        {}));
    ASSERT_TRUE(document);
    EXPECT_EQ(ShapeOf(*document), "P(abcd)");
    auto* paragraph = static_cast<Paragraph1*>(
        static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0))->GetObjectEx(0));
    ASSERT_GE(paragraph->GetObjectCount(), 3u);
    auto* bold = static_cast<TextRunBase*>(paragraph->GetObjectEx(0));
    ASSERT_TRUE(bold->GetCharacterStyle());
    EXPECT_TRUE(bold->GetCharacterStyle()->GetBold());
    EXPECT_EQ(bold->GetCharacterStyle()->GetFontSize_(), 14.0);
    // Kerning from 12 pt up (half-points), which the 14 pt run reaches.
    EXPECT_EQ(bold->GetCharacterStyle()->GetKernMinimumSize_(), 12.0);
    EXPECT_TRUE(bold->GetCharacterStyle()->GetUsesPairKerning());
    auto* live = static_cast<TextRunBase*>(paragraph->GetObjectEx(1));
    EXPECT_FALSE(live->GetCharacterStyle() && live->GetCharacterStyle()->GetUsesPairKerning());
    EXPECT_FALSE(live->m_pTrackDeleteInfo_);
    auto* deleted = static_cast<TextRunBase*>(paragraph->GetObjectEx(2));
    EXPECT_TRUE(dynamic_cast<HiddenTextRun*>(deleted));
    EXPECT_TRUE(deleted->m_pTrackDeleteInfo_);
}

TEST(DOCModelReader, StyleChainsResolveAndLoopsEnd)
{
    Ref<DOCDocument> source = Build(u"ab\r", { { 0, 1, { { 0x0835, 0x81 } } } }, { { 0, 3, {}, 1 } });
    // Style 1 is bold and based on 2, which is based on 1: a loop.
    for (uint16_t istd : { 0, 1, 2 }) {
        Ref<DOC_STD> std = DOC_STD::Create(istd, istd);
        std->stdfBase.stk = 1;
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
    EXPECT_EQ(named->GetName()->UTF8(), "Strong");
    // 0x81 flips the style's bold: the first character is not bold.
    auto* first = static_cast<TextRunBase*>(paragraph->GetObjectEx(0));
    ASSERT_TRUE(first->GetCharacterStyle());
    bool bold = true;
    EXPECT_TRUE(first->GetCharacterStyle()->GetBold(&bold));
    EXPECT_FALSE(bold);
}

TEST(DOCModelReader, HostileRecordsFailOrAreBounded)
{
    // A nesting depth no table has.
    EXPECT_FALSE(DOCReaderWriter::DocumentFromDOCDocument(
        Build(u"a\u0007", {}, { { 0, 2, { { kInTable, 1 }, { kItap, 0x80000000u } } } })));
    // Fields nested 100,000 deep end in one pass.
    std::u16string deep(100000, u'\u0013');
    deep += u"x";
    deep.append(100000, u'\u0015');
    deep += u"y\r";
    RefPtr<Document1> fields = DOCReaderWriter::DocumentFromDOCDocument(Build(deep, {}, {}));
    ASSERT_TRUE(fields);
    EXPECT_EQ(ShapeOf(*fields), "P(y)");
    // An istd past the style sheet names no style.
    RefPtr<Document1> styles = DOCReaderWriter::DocumentFromDOCDocument(Build(u"a\r", {}, { { 0, 2, {}, 4000 } }));
    ASSERT_TRUE(styles);
    EXPECT_EQ(ShapeOf(*styles), "P(a)");
    // A row of 10,000 cells keeps the cells a row holds.
    std::u16string cells;
    std::vector<Range> marks;
    for (uint32_t i = 0; i < 10000; ++i) {
        cells += u"\u0007";
        marks.push_back({ i, i + 1, { { kInTable, 1 } } });
    }
    cells += u"\u0007";
    marks.push_back({ 10000, 10001, { { kInTable, 1 }, { kTtp, 1 } } });
    RefPtr<Document1> row = DOCReaderWriter::DocumentFromDOCDocument(Build(cells, {}, marks));
    ASSERT_TRUE(row);
    auto* table
        = dynamic_cast<Table1*>(static_cast<Section1*>(row->GetDocumentContent()->GetObjectEx(0))->GetObjectEx(0));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetObjectEx(0)->GetObjectCount(), TableLimits::kMaxCellsPerRow);
}

// A table-stream PLC of CPs and per-entry data, kept as a raw block.
void SetPLC(DOCDocument& document, uint32_t pair, const std::vector<uint32_t>& cps, const std::vector<uint8_t>& data)
{
    if (document.m_pRawBlocks.size() <= pair)
        document.m_pRawBlocks.resize(pair + 1);
    Ref<GenericUnknown> block = GenericUnknown::init();
    for (uint32_t cp : cps) {
        for (int i = 0; i < 4; ++i)
            block->m_pData.push_back(static_cast<uint8_t>(cp >> (8 * i)));
    }
    block->m_pData.insert(block->m_pData.end(), data.begin(), data.end());
    block->m_ulDataLength = static_cast<uint32_t>(block->m_pData.size());
    document.m_pRawBlocks[pair] = block;
}

TEST(DOCModelReader, NotesAndCommentsWithRangesPastTheirStories)
{
    // Main story "a<note>b<comment>", then the footnote and comment stories.
    const std::u16string text = u"a\u0002b\u0005\r\u0002x\r\u0005c\r";
    Ref<DOCDocument> source
        = Build(text, { { 1, 2, { { SPRM::sprmCFSpec, 1 } } }, { 3, 4, { { SPRM::sprmCFSpec, 1 } } } }, {});
    source->m_pFIB->ccpText = 5;
    source->m_pFIB->ccpFtn = 3;
    source->m_pFIB->ccpAtn = 3;
    struct Case {
        const char* what;
        std::vector<uint32_t> noteTexts;
        std::vector<uint32_t> commentTexts;
        const char* note;
        const char* comment;
    };
    const Case cases[] = {
        { "ranges in their stories", { 0, 3 }, { 0, 3 }, "x", "c" },
        { "reversed ranges", { 3, 0 }, { 2, 1 }, "", "" },
        { "ranges past their stories", { 1, 900 }, { 1, 0xFFFFFFFF }, "x", "c" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetPLC(*source, FIB::kPlcffndRef, { 1, 5 }, { 1, 0 });
        SetPLC(*source, FIB::kPlcffndTxt, c.noteTexts, {});
        // An author index past the list, a tag without its bookmark.
        std::vector<uint8_t> atrd(30, 0);
        atrd[20] = 50;
        atrd[26] = 7;
        SetPLC(*source, FIB::kPlcfandRef, { 3, 5 }, atrd);
        SetPLC(*source, FIB::kPlcfandTxt, c.commentTexts, {});
        RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCDocument(source);
        ASSERT_TRUE(document);
        EXPECT_EQ(ShapeOf(*document), "P(ab)");
        auto* paragraph = static_cast<Paragraph1*>(
            static_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0))->GetObjectEx(0));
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
        EXPECT_EQ(document->GetComments().front()->GetAuthorIndex(), CommentX::kNoAuthor);
    }
}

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
    EXPECT_DOUBLE_EQ(first->GetMarginInfo_()->GetTopMargin_(), 240 / 1440.0);
    ASSERT_TRUE(first->GetLineSpacing_());
    EXPECT_DOUBLE_EQ(first->GetLineSpacing_()->GetMultipler_(), 1.5);
    auto* second = static_cast<Paragraph1*>(section->GetObjectEx(1))->GetParagraphStyle();
    ASSERT_TRUE(second && second->GetLineSpacing_());
    EXPECT_DOUBLE_EQ(second->GetLineSpacing_()->GetPointSize(), 15.0);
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

} // namespace
} // namespace kelmo
