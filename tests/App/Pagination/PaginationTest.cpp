// Pagination of hand-built word-processing documents: pages, breaks,
// sections, columns, balancing, headers and footers, tables, tab stops,
// laziness and the quick relayout after typing.

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/PageLayout/PageItemRecords.h"
#include "App/Classes/PageLayout/TabStopHelper.h"
#include "DocumentLayoutView.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Styles/DocumentTextFrameProperties.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DOCReaderWriter/DOCReaderWriter.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/DocumentBase/DocumentPropWidth.h"
#include "Engine/DocumentBase/DocumentTableRowCellProperties.h"
#include "Engine/DocumentBase/DocumentTableCellMargins.h"
#include "Engine/DocumentBase/DocumentTableProperties.h"
#include "Engine/DocumentBase/SectionGridInfo.h"
#include "Engine/DocumentBase/DocumentTableRowCellProperties.h"

#include "Platform/Foundation/AttributedString.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Graphics/GraphicsPath.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/Framesetter.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/Text/TextAttributes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace kelmo {
namespace {

constexpr uint32_t kEnd = BaseChildObject1::kAppend;

// Letter paper with inch margins: a body of 468 x 648 points, which lines
// of exactly 18 points fill 36 to a page.
struct Doc {
    Ref<Document1> document = Document1::CreateEmpty();
    DocumentContent& Content() { return *document->GetDocumentContent(); }

    Section1& AddSection(int32_t breakType = Section1::kNextPage, uint32_t columns = 1)
    {
        Section1* section = Content().NewSection_(kEnd);
        PaperInfo* paper = section->GetOrCreatePaperInfo();
        paper->SetWidth_(8.5);
        paper->SetHeight_(11);
        MarginInfo* margins = section->GetMarginInfoForWriting();
        margins->SetLeftMargin_(1);
        margins->SetRightMargin_(1);
        margins->SetTopMargin_(1);
        margins->SetBottomMargin_(1);
        section->SetBreakType_(breakType);
        section->SetColumnCount_(columns);
        section->SetColumnSpacing_(0.5);
        return *section;
    }
    static void Style(Paragraph1& paragraph, double exact = 18)
    {
        paragraph.GetOrCreateCharacterStyle()->SetFontName(String::Create(u"Liberation Serif").get());
        paragraph.GetOrCreateCharacterStyle()->SetFontSize(12);
        if (exact > 0)
            paragraph.GetOrCreateParagraphStyle()->GetLineSpacingForWriting()->SetLineSpacingPointSize_(exact, true);
    }
    Paragraph1& Add(BaseChildObject1& container, std::u16string_view text, bool mark = true)
    {
        auto& holder = static_cast<DocumentObjectContainer1&>(container);
        Paragraph1* paragraph = holder.NewParagraphEx(kEnd, mark);
        Style(*paragraph);
        if (!text.empty())
            paragraph->NewTextRun(kEnd)->SetText_(*String::Create(text));
        return *paragraph;
    }
    // n one-line paragraphs "line K".
    void Lines(BaseChildObject1& container, int n, int from = 0)
    {
        for (int i = 0; i < n; ++i) {
            std::string text = "line " + std::to_string(from + i);
            Add(container, std::u16string(text.begin(), text.end()));
        }
    }
    // The last paragraph of a section followed by another has no mark.
    static void EndSection(Section1& section)
    {
        if (auto* last = dynamic_cast<Paragraph1*>(section.GetObjectEx(section.GetObjectCount() - 1)))
            last->SetHasEndMarker_(false);
    }
    Ref<DocumentInfo> Layout()
    {
        Content().ClearCache();
        return DocumentLayoutHelper::documentInfoFromDocument(*document, 72);
    }
};

int64_t PageCount(DocumentInfo& info)
{
    int64_t index = 0;
    while (info.pageInfoForPage(index))
        ++index;
    return index;
}

std::vector<ParagraphFrame::LinePlacement> Lines(const ColumnInfo& column)
{
    std::vector<ParagraphFrame::LinePlacement> lines;
    for (const Ref<ColumnFrame>& frame : column.columnFrames())
        if (frame->kind() == ColumnFrame::Kind::Paragraph)
            for (const auto& line : static_cast<const ParagraphFrame&>(*frame).lines)
                lines.push_back(line);
    return lines;
}

uint32_t FirstOffset(const CoreTextPageInfo& page)
{
    return static_cast<uint32_t>(page.startingDocumentPositionForInfo()->GetGlyphOffset());
}

// Every glyph of the main story lies in exactly one frame, in order; a
// row split across pages goes on in each cell where that cell stopped.
void ExpectFramesCoverText(DocumentInfo& info)
{
    uint32_t at = 0;
    std::map<const TableCell1*, uint32_t> cells;
    std::function<void(const ColumnInfo&, uint32_t&)> walk = [&](const ColumnInfo& column, uint32_t& reached) {
        for (const Ref<ColumnFrame>& frame : column.columnFrames()) {
            if (frame->kind() == ColumnFrame::Kind::Table) {
                for (const Ref<TableRowFrame>& row : static_cast<const TableFrame&>(*frame).rows())
                    for (const Ref<TableCellFrame>& cell :
                        row->repeatedHeader ? std::vector<Ref<TableCellFrame>> {} : row->cells()) {
                        // A cell's first glyph follows its row's mark.
                        const uint32_t first = cell->columnInfo()->start()->GetGlyphOffset();
                        uint32_t& inCell = cells.try_emplace(cell->cell, std::max(reached, first) - 1).first->second;
                        walk(*cell->columnInfo(), inCell);
                        reached = std::max(reached, inCell);
                    }
                continue;
            }
            const auto start = static_cast<uint32_t>(frame->startPosition()->GetGlyphOffset());
            EXPECT_LE(start, reached + 1) << "a gap before glyph " << start;
            EXPECT_GE(start, reached) << "frames overlap at glyph " << start;
            reached = static_cast<uint32_t>(frame->endPosition()->GetGlyphOffset());
        }
    };
    for (int64_t i = 0; CoreTextPageInfo* page = info.pageInfoForPage(i); ++i)
        for (const Ref<ColumnInfo>& column : page->columnInfos())
            walk(*column, at);
    EXPECT_GE(at + 1, info.textLength());
}

TEST(Pagination, EmptyDocumentsYieldOnePage)
{
    Doc bare;
    Ref<DocumentInfo> none = bare.Layout();
    EXPECT_EQ(PageCount(*none), 1);

    Doc one;
    Section1& section = one.AddSection();
    one.Add(section, u"");
    Ref<DocumentInfo> info = one.Layout();
    ASSERT_EQ(PageCount(*info), 1);
    const CoreTextPageInfo& page = *info->pageInfos()[0];
    EXPECT_EQ(page.pageNumber(), 1);
    ASSERT_EQ(page.columnInfos().size(), 1u);
    EXPECT_EQ(Lines(*page.columnInfos()[0]).size(), 1u);
}

// How far the text gets and where each page starts, by document.
TEST(Pagination, PagesBreakWhereTheTextSays)
{
    struct Case {
        const char* name;
        std::function<void(Doc&)> build;
        int64_t pages;
        std::vector<uint32_t> pageStarts; // paragraph index of each page's first line
    };
    const std::vector<Case> cases = {
        { "36 lines fill a page", [](Doc& d) { d.Lines(d.AddSection(), 36); }, 1, { 0 } },
        { "the 37th line starts page 2", [](Doc& d) { d.Lines(d.AddSection(), 40); }, 2, { 0, 36 } },
        { "a page break",
            [](Doc& d) {
                Section1& s = d.AddSection();
                d.Lines(s, 2);
                Paragraph1& p = d.Add(s, u"before");
                p.NewPageBreak(kEnd);
                p.NewTextRun(kEnd)->SetText_(*String::Create(u"after"));
                d.Lines(s, 2, 3);
            },
            2, { 0, 2 } },
        { "a page break before a paragraph",
            [](Doc& d) {
                Section1& s = d.AddSection();
                d.Lines(s, 3);
                Paragraph1& p = d.Add(s, u"new page");
                static_cast<DocumentParagraphStyle*>(p.GetOrCreateParagraphStyle())->SetPageBreakBefore_(true);
            },
            2, { 0, 3 } },
        { "a next-page section",
            [](Doc& d) {
                Section1& a = d.AddSection();
                d.Lines(a, 3);
                Doc::EndSection(a);
                d.Lines(d.AddSection(Section1::kNextPage), 3, 3);
            },
            2, { 0, 3 } },
        { "even and odd section breaks end the page alike, with no blank page",
            [](Doc& d) {
                Section1& a = d.AddSection();
                d.Lines(a, 3);
                Doc::EndSection(a);
                Section1& b = d.AddSection(Section1::kEvenPage);
                d.Lines(b, 3, 3);
                Doc::EndSection(b);
                d.Lines(d.AddSection(Section1::kOddPage), 3, 6);
            },
            3, { 0, 3, 6 } },
        { "a next-column section after one column starts a page, not over its text",
            [](Doc& d) {
                Section1& a = d.AddSection();
                d.Lines(a, 3);
                Doc::EndSection(a);
                d.Lines(d.AddSection(Section1::kNextColumn, 2), 3, 3);
            },
            2, { 0, 3 } },
        { "a continuous section stays on the page",
            [](Doc& d) {
                Section1& a = d.AddSection();
                d.Lines(a, 3);
                Doc::EndSection(a);
                d.Lines(d.AddSection(Section1::kContinuous), 3, 3);
            },
            1, { 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc;
        c.build(doc);
        Ref<DocumentInfo> info = doc.Layout();
        EXPECT_EQ(PageCount(*info), c.pages);
        std::vector<BaseChildObject1*> paragraphs;
        for (uint32_t s = 0; s < doc.Content().GetObjectCount(); ++s)
            for (uint32_t p = 0; p < doc.Content().GetObjectEx(s)->GetObjectCount(); ++p)
                paragraphs.push_back(doc.Content().GetObjectEx(s)->GetObjectEx(p));
        for (size_t i = 0; i < c.pageStarts.size() && i < info->pageInfos().size(); ++i) {
            const uint32_t start = FirstOffset(*info->pageInfos()[i]);
            const BaseChildObject1& expected = *paragraphs[c.pageStarts[i]];
            EXPECT_GE(start, const_cast<BaseChildObject1&>(expected).GetGlyphOffset()) << "page " << i + 1;
            EXPECT_LT(start,
                const_cast<BaseChildObject1&>(expected).GetGlyphOffset()
                    + const_cast<BaseChildObject1&>(expected).GetGlyphLength())
                << "page " << i + 1;
        }
        ExpectFramesCoverText(*info);
    }
}

TEST(Pagination, AnEmptyParagraphHoldingADOCSectionsBreakHangsPastTheFoot)
{
    // 36 lines fill the page; the empty 37th ends its section. As a DOC's
    // section mark it makes no page of its own; elsewhere it does. A
    // next-column break into a section of one column starts a page as well.
    for (int32_t breakType : { Section1::kNextPage, Section1::kNextColumn })
        for (bool doc : { true, false }) {
            SCOPED_TRACE(std::string(doc ? "DOC" : "other")
                + (breakType == Section1::kNextPage ? ", next page" : ", next column"));
            Doc d;
            Section1& a = d.AddSection();
            d.Lines(a, 36);
            d.Add(a, u"");
            a.SetBreakIsParagraphMark(doc);
            Section1& b = d.AddSection(breakType);
            d.Lines(b, 3, 37);
            Ref<DocumentInfo> info = d.Layout();
            ASSERT_EQ(PageCount(*info), doc ? 2 : 3);
            EXPECT_EQ(FirstOffset(*info->pageInfos().back()), b.GetGlyphOffset());
        }
}

TEST(Pagination, SplitsKeepParagraphsWholeOrTwoLinesOnEachSide)
{
    // Lines of 18 points, 36 to a page; a paragraph of `lines` lines after
    // `before` one-line paragraphs.
    struct Case {
        const char* name;
        int before;
        int lines;
        bool widowControl;
        bool keepLines;
        size_t firstPageLines;
    };
    const std::vector<Case> cases = {
        { "split where the page ends", 35, 3, false, false, 36 },
        { "one line alone at the foot goes on to the next page", 35, 3, true, false, 35 },
        { "one line alone at the top brings another along", 33, 4, true, false, 35 },
        { "two lines on each side stay", 33, 5, true, false, 36 },
        { "kept whole", 33, 4, false, true, 33 },
        { "kept whole but longer than a page starts it and splits", 0, 40, false, true, 36 },
    };
    std::u16string words;
    for (int i = 0; i < 1000; ++i)
        words += u"word ";
    size_t perLine = 0;
    {
        Doc alone;
        alone.Add(alone.AddSection(), std::u16string_view(words).substr(0, 5 * 100 - 1));
        Ref<DocumentInfo> info = alone.Layout();
        ASSERT_TRUE(info->pageInfoForPage(0));
        const auto lines = Lines(*info->pageInfoForPage(0)->columnInfos().front());
        ASSERT_GT(lines.size(), 1u);
        perLine = lines[1].start > lines[0].start ? (lines[1].start - lines[0].start) / 5 : 0;
    }
    ASSERT_GT(perLine, 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc;
        Section1& section = doc.AddSection();
        doc.Lines(section, c.before);
        // One word on the last line: the words of a full line, measured.
        const size_t count = perLine * size_t(c.lines - 1) + 1;
        Paragraph1& paragraph = doc.Add(section, std::u16string_view(words).substr(0, 5 * count - 1));
        auto* style = static_cast<DocumentParagraphStyle*>(paragraph.GetOrCreateParagraphStyle());
        style->SetWidowControl_(c.widowControl);
        style->SetKeepLines_(c.keepLines);
        Ref<DocumentInfo> info = doc.Layout();
        ASSERT_TRUE(info->pageInfoForPage(0));
        EXPECT_EQ(Lines(*info->pageInfoForPage(0)->columnInfos().front()).size(), c.firstPageLines);
        EXPECT_EQ(PageCount(*info), c.before + c.lines > 36 ? (c.before + c.lines > 72 ? 3 : 2) : 1);
        ExpectFramesCoverText(*info);
    }
}

TEST(Pagination, AParagraphKeptWithTheNextGoesOnWithIt)
{
    // 40 one-line paragraphs of 18 points, 36 to a page; the ones listed
    // keep with the next. A heading at the foot of a page stood there
    // alone, its text on the next page.
    struct Case {
        const char* name;
        std::vector<int> keep;
        int secondPageStarts; // paragraph
    };
    std::vector<int> all;
    for (int i = 0; i < 40; ++i)
        all.push_back(i);
    const Case cases[] = {
        { "none", {}, 36 },
        { "the last on the page", { 35 }, 35 },
        { "the last two", { 34, 35 }, 34 },
        { "one whose next fits too", { 34 }, 36 },
        { "every one: the page still fills", all, 36 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc;
        Section1& section = doc.AddSection();
        doc.Lines(section, 40);
        for (int i : c.keep)
            static_cast<DocumentParagraphStyle*>(
                static_cast<Paragraph1*>(section.GetObjectEx(i))->GetOrCreateParagraphStyle())
                ->SetKeepNext_(true);
        Ref<DocumentInfo> info = doc.Layout();
        ASSERT_EQ(PageCount(*info), 2);
        EXPECT_EQ(FirstOffset(*info->pageInfos()[1]), section.GetObjectEx(c.secondPageStarts)->GetGlyphOffset());
        ExpectFramesCoverText(*info);
    }
}

TEST(Pagination, LinesStackAtTheirExactPitchFromTheTopMargin)
{
    Doc doc;
    doc.Lines(doc.AddSection(), 3);
    Ref<DocumentInfo> info = doc.Layout();
    const std::vector<ParagraphFrame::LinePlacement> lines = Lines(*info->pageInfoForPage(0)->columnInfos()[0]);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_DOUBLE_EQ(lines[0].x, 72);
    EXPECT_GT(lines[0].baseline, 72);
    EXPECT_LT(lines[0].baseline, 90);
    EXPECT_NEAR(lines[1].baseline - lines[0].baseline, 18, 0.01);
    EXPECT_NEAR(lines[2].baseline - lines[1].baseline, 18, 0.01);
}

TEST(Pagination, LinesTakeWholePitchesOfTheSectionsLineGrid)
{
    // A 10 pt line, one of the given size, a 10 pt line: on a grid of 13.45
    // points each takes the whole pitches its height needs (a 10 pt line
    // one, 12 and 14 pt two, 24 pt three), in the body and in a table's
    // cell, exact spacing too (the grid keeps no exact height); no grid or a
    // grid of no line type keeps it.
    constexpr double kPitch = 13.45;
    const struct {
        const char* name;
        int32_t gridType; // -1: no grid
        double size;
        double exact; // 0: single spacing
        bool inTable;
        int pitches; // from the first line's baseline to the third's; 0: as without a grid
    } cases[] = {
        { "lines, 10 pt", 1, 10, 0, false, 2 },
        { "lines, 12 pt", 1, 12, 0, false, 3 },
        { "lines and characters, 14 pt", 2, 14, 0, false, 3 },
        { "characters snapped, 24 pt", 3, 24, 0, false, 4 },
        { "lines, 24 pt in a cell", 1, 24, 0, true, 4 },
        { "lines, 12 pt in a cell", 2, 12, 0, true, 3 },
        { "no line type", 0, 24, 0, false, 0 },
        { "exact spacing", 1, 24, 18, false, 4 },
        { "exact spacing in a cell", 1, 12, 18, true, 3 },
    };
    auto layout = [&](int32_t gridType, double size, double exact, bool inTable) {
        Doc doc;
        Section1& section = doc.AddSection();
        if (gridType >= 0) {
            Ref<SectionGridInfo> grid = SectionGridInfo::Create();
            grid->SetGridType_(gridType);
            grid->SetLinePitch_(kPitch);
            section.SetGridInfo_(grid);
        }
        Ref<Table1> table = Table1::Create();
        BaseChildObject1& holder = inTable ? static_cast<BaseChildObject1&>(*table->NewRow_(kEnd)->NewCell_(kEnd))
                                           : static_cast<BaseChildObject1&>(section);
        for (double each : { 10.0, size, 10.0 }) {
            Paragraph1& paragraph = *static_cast<DocumentObjectContainer1&>(holder).NewParagraphEx(kEnd, true);
            Doc::Style(paragraph, exact);
            paragraph.GetOrCreateCharacterStyle()->SetFontSize(each);
            paragraph.NewTextRun(kEnd)->SetText_(*String::Create(u"Grid text"));
        }
        if (inTable) {
            section.AddObject_(table, kEnd);
            doc.Lines(section, 1);
        }
        Ref<DocumentInfo> info = doc.Layout();
        const ColumnInfo& column = *info->pageInfoForPage(0)->columnInfos()[0];
        if (!inTable)
            return Lines(column);
        for (const Ref<ColumnFrame>& frame : column.columnFrames())
            if (frame->kind() == ColumnFrame::Kind::Table)
                return Lines(*static_cast<const TableFrame&>(*frame).rows()[0]->cells()[0]->columnInfo());
        return std::vector<ParagraphFrame::LinePlacement>();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = layout(c.gridType, c.size, c.exact, c.inTable);
        const auto plain = layout(-1, c.size, c.exact, c.inTable);
        ASSERT_EQ(lines.size(), 3u);
        ASSERT_EQ(plain.size(), 3u);
        const double span = lines[2].baseline - lines[0].baseline;
        if (c.pitches == 0) {
            EXPECT_NEAR(span, plain[2].baseline - plain[0].baseline, 0.01);
            EXPECT_NEAR(lines[0].baseline, plain[0].baseline, 0.01);
            continue;
        }
        EXPECT_NEAR(span, c.pitches * kPitch, 0.01);
        // The middle line's text stands in the middle of its pitches, as the
        // first line's does in its one: their middles lie half of both apart.
        auto middle = [](const ParagraphFrame::LinePlacement& line) {
            return line.baseline + (line.descent - line.ascent) / 2;
        };
        EXPECT_NEAR(middle(lines[1]) - middle(lines[0]), c.pitches * kPitch / 2, 2);
    }
}

TEST(Pagination, AMultipleSpacesTheWholePitchesOfALineGrid)
{
    // On a grid of 18 pt a line takes the whole pitches its single height
    // needs, spaced by the paragraph's multiple: a 10 pt line 1.15 and 2
    // pitches, a 24 pt line 2.3 and 4; single spacing keeps whole pitches.
    constexpr double kPitch = 18;
    const struct {
        double size;
        double multiple; // 0: single
        double step; // from one baseline to the next
    } cases[] = {
        { 10, 0, 18 },
        { 10, 1.15, 20.7 },
        { 10, 2, 36 },
        { 24, 0, 36 },
        { 24, 1.15, 41.4 },
        { 24, 2, 72 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " pt, multiple " << c.multiple);
        Doc doc;
        Section1& section = doc.AddSection();
        Ref<SectionGridInfo> grid = SectionGridInfo::Create();
        grid->SetGridType_(1);
        grid->SetLinePitch_(kPitch);
        section.SetGridInfo_(grid);
        for (int i = 0; i < 3; ++i) {
            Paragraph1& paragraph = *section.NewParagraphEx(kEnd, true);
            Doc::Style(paragraph, 0);
            paragraph.GetOrCreateCharacterStyle()->SetFontSize(c.size);
            if (c.multiple > 0)
                paragraph.GetOrCreateParagraphStyle()->GetLineSpacingForWriting()->SetLineSpacingMultiplier_(
                    c.multiple, 0);
            paragraph.NewTextRun(kEnd)->SetText_(*String::Create(u"Grid text"));
        }
        Ref<DocumentInfo> info = doc.Layout();
        const auto lines = Lines(*info->pageInfoForPage(0)->columnInfos()[0]);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_NEAR(lines[1].baseline - lines[0].baseline, c.step, 0.01);
        EXPECT_NEAR(lines[2].baseline - lines[1].baseline, c.step, 0.01);
    }
}

// On a line grid a line keeps no exact or least height of its paragraph: it
// takes the whole pitches its own text needs. The body holds whole pitches,
// centred in the room between the margins (648 pt: 32 lines of 20 pt, 4 pt
// over and under them).
TEST(Pagination, OnALineGridTheBodyHoldsWholePitchesAndLinesKeepNoExactHeight)
{
    const struct {
        const char* name;
        double pitch; // 0: no grid
        double points; // the paragraphs' line height, 0: single
        bool exact; // exact, else at least
        double step; // from one baseline to the next
        double top; // the first line's top
        int onFirstPage; // of 40 paragraphs
    } cases[] = {
        { "single on 20", 20, 0, false, 20, 76, 32 },
        { "exact 16 on 20", 20, 16, true, 20, 76, 32 },
        { "exact 10 on 20", 20, 10, true, 20, 76, 32 },
        { "at least 30 on 20", 20, 30, false, 20, 76, 32 },
        { "whole pitches on 18", 18, 0, false, 18, 72, 36 },
        { "exact 16, no grid", 0, 16, true, 16, 72, 40 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc;
        Section1& section = doc.AddSection();
        if (c.pitch > 0) {
            Ref<SectionGridInfo> grid = SectionGridInfo::Create();
            grid->SetGridType_(1);
            grid->SetLinePitch_(c.pitch);
            section.SetGridInfo_(grid);
        }
        for (int i = 0; i < 40; ++i) {
            Paragraph1& paragraph = *section.NewParagraphEx(kEnd, true);
            Doc::Style(paragraph, 0);
            paragraph.GetOrCreateCharacterStyle()->SetFontSize(10);
            if (c.points > 0)
                paragraph.GetOrCreateParagraphStyle()->GetLineSpacingForWriting()->SetLineSpacingPointSize_(
                    c.points, c.exact);
            paragraph.NewTextRun(kEnd)->SetText_(*String::Create(u"Grid text"));
        }
        Ref<DocumentInfo> info = doc.Layout();
        const auto& column = *info->pageInfoForPage(0)->columnInfos()[0];
        const auto lines = Lines(column);
        EXPECT_EQ(lines.size(), static_cast<size_t>(c.onFirstPage));
        if (lines.size() < 2)
            continue;
        EXPECT_NEAR(lines[1].baseline - lines[0].baseline, c.step, 0.01);
        EXPECT_NEAR(column.columnFrames().front()->rect.y, c.top, 0.01);
    }
}

TEST(Pagination, ACharacterGridHoldsWholeCharactersCentredInTheBody)
{
    // The first paragraph style's 9 pt and the grid's spacing make the
    // pitch. A grid of lines and characters keeps as many as the 468 pt
    // body holds, centred between the margins, and rounds a body
    // paragraph's indents (left 0.3 in, first line 0.2 in more, right 0.1
    // in) up to whole pitches; a grid of lines or of characters snapped,
    // none, a paragraph in a table's cell (in the narrowed body) or a
    // document without a paragraph style keeps them as they are.
    const struct {
        const char* name;
        int32_t gridType; // -1: no grid
        double charSpace;
        bool namedStyle;
        bool inTable;
        double bodyX, bodyWidth; // the column
        double left, first, right; // the indents laid out (from the column)
    } cases[] = {
        { "lines and characters, 10 pt", 2, 1, true, false, 76, 460, 30, 40, 10 },
        { "characters snapped", 3, 1, true, false, 72, 468, 21.6, 36, 7.2 },
        { "lines and characters, 9 pt", 2, 0, true, false, 72, 468, 27, 36, 9 },
        { "narrower, 8.5 pt", 2, -0.5, true, false, 72.25, 467.5, 25.5, 42.5, 8.5 },
        { "lines only", 1, 1, true, false, 72, 468, 21.6, 36, 7.2 },
        { "no grid", -1, 0, true, false, 72, 468, 21.6, 36, 7.2 },
        { "no paragraph style", 2, 1, false, false, 72, 468, 21.6, 36, 7.2 },
        { "in a cell", 2, 1, true, true, 76, 460, 21.6, 36, 7.2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc;
        if (c.namedStyle)
            doc.document->AddNamedStyle(*String::Create(u"Normal"), NamedStyle::kParagraph)
                ->GetCharacterStyle()
                ->SetFontSize(9);
        Section1& section = doc.AddSection();
        if (c.gridType >= 0) {
            Ref<SectionGridInfo> grid = SectionGridInfo::Create();
            grid->SetGridType_(c.gridType);
            grid->SetCharSpace_(c.charSpace);
            section.SetGridInfo_(grid);
        }
        Ref<Table1> table = Table1::Create();
        BaseChildObject1& holder = c.inTable ? static_cast<BaseChildObject1&>(*table->NewRow_(kEnd)->NewCell_(kEnd))
                                             : static_cast<BaseChildObject1&>(section);
        // A right-aligned line shows the right indent, a long left-aligned
        // paragraph the left and first-line ones.
        Paragraph1& right = doc.Add(holder, u"right");
        right.GetOrCreateParagraphStyle()->SetAlignment_(2);
        right.GetOrCreateParagraphStyle()->GetMarginInfoForWriting()->SetRightMargin_(0.1);
        std::u16string words;
        for (int i = 0; i < 40; ++i)
            words += u"indented words ";
        Paragraph1& indented = doc.Add(holder, words);
        indented.GetOrCreateParagraphStyle()->GetMarginInfoForWriting()->SetLeftMargin_(0.3);
        indented.GetOrCreateParagraphStyle()->SetFirstLineOffset_(0.2);
        if (c.inTable) {
            section.AddObject_(table, kEnd);
            doc.Lines(section, 1);
        }
        Ref<DocumentInfo> info = doc.Layout();
        const ColumnInfo& column = *info->pageInfoForPage(0)->columnInfos()[0];
        EXPECT_NEAR(column.rect.x, c.bodyX, 1e-6);
        EXPECT_NEAR(column.rect.width, c.bodyWidth, 1e-6);
        std::vector<ParagraphFrame::LinePlacement> lines = Lines(column);
        double origin = column.rect.x, end = column.rect.MaxX();
        if (c.inTable) {
            const ColumnInfo* cell = nullptr;
            for (const Ref<ColumnFrame>& frame : column.columnFrames())
                if (frame->kind() == ColumnFrame::Kind::Table)
                    cell = static_cast<const TableFrame&>(*frame).rows()[0]->cells()[0]->columnInfo();
            ASSERT_TRUE(cell);
            lines = Lines(*cell);
            origin = cell->rect.x, end = cell->rect.MaxX();
        }
        ASSERT_GE(lines.size(), 3u);
        EXPECT_NEAR(end - (lines[0].x + lines[0].width), c.right, 0.01);
        EXPECT_NEAR(lines[1].x - origin, c.first, 0.01);
        EXPECT_NEAR(lines[2].x - origin, c.left, 0.01);
    }
}

TEST(Pagination, AnEmptyParagraphsLineIsAsTallAsItsMark)
{
    // The mark's own formatting (which the runs do not take) sets the line
    // of a paragraph of nothing else; after text the mark is set as the
    // text before it, whatever the paragraph's style or the mark say.
    const struct {
        const char* name;
        const char16_t* text;
        double runSize; // 0: the run takes the paragraph's 12 pt
        double markSize; // 0: the mark has no formatting of its own
        double lineSize; // the size of a plain line as tall
    } cases[] = {
        { "empty, plain mark", u"", 0, 0, 12 },
        { "empty, larger mark", u"", 0, 24, 24 },
        { "empty, smaller mark", u"", 0, 8, 8 },
        { "text, larger mark", u"text", 0, 24, 12 },
        { "smaller text, plain mark", u"text", 8, 0, 8 },
        { "smaller text, larger mark", u"text", 8, 24, 8 },
    };
    auto lineOf = [](double size, const char16_t* text, double runSize, double markSize) {
        Doc doc;
        Section1& section = doc.AddSection();
        // A line as tall as its text.
        Paragraph1& paragraph = *section.NewParagraphEx(kEnd, true);
        Doc::Style(paragraph, 0);
        paragraph.GetOrCreateCharacterStyle()->SetFontSize(size);
        if (*text) {
            TextRun* run = paragraph.NewTextRun(kEnd);
            run->SetText_(*String::Create(text));
            if (runSize > 0)
                run->GetOrCreateCharacterStyle()->SetFontSize(runSize);
        }
        if (markSize > 0)
            paragraph.GetOrCreateInitialCharacterStyle()->SetFontSize(markSize);
        doc.Lines(section, 1);
        Ref<DocumentInfo> info = doc.Layout();
        const std::vector<ParagraphFrame::LinePlacement> lines = Lines(*info->pageInfoForPage(0)->columnInfos()[0]);
        // The next paragraph's line stands under it.
        return lines.size() == 2 ? lines[1].baseline : -1.0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double height = lineOf(12, c.text, c.runSize, c.markSize);
        const double expected = lineOf(c.lineSize, u"", 0, 0);
        ASSERT_GT(expected, 0);
        EXPECT_NEAR(height, expected, 0.01);
    }
    // Sizes apart are told apart.
    EXPECT_GT(lineOf(24, u"", 0, 0), lineOf(12, u"", 0, 0) + 5);
}

TEST(Pagination, RaisedOrLoweredTextMovesByItsShareOfItsSizeAndGrowsItsLine)
{
    // A run's baseline is a share of its size: half of 12 pt raises it
    // 6 pt, and the line grows to hold it; a drop grows the line below.
    auto nextBaseline = [](double share) {
        Doc doc;
        Section1& section = doc.AddSection();
        Paragraph1& paragraph = *section.NewParagraphEx(kEnd, true);
        Doc::Style(paragraph, 0);
        paragraph.GetOrCreateCharacterStyle()->SetFontSize(12);
        paragraph.NewTextRun(kEnd)->SetText_(*String::Create(u"plain "));
        TextRun* moved = paragraph.NewTextRun(kEnd);
        moved->SetText_(*String::Create(u"moved"));
        moved->GetOrCreateCharacterStyle()->SetBaseline_(share);
        moved->GetOrCreateCharacterStyle()->SetSuperSubscriptStyle_(0);
        doc.Lines(section, 1);
        Ref<DocumentInfo> info = doc.Layout();
        const std::vector<ParagraphFrame::LinePlacement> lines = Lines(*info->pageInfoForPage(0)->columnInfos()[0]);
        return lines.size() == 2 ? lines[1].baseline : -1.0;
    };
    const double plain = nextBaseline(0);
    ASSERT_GT(plain, 0);
    EXPECT_NEAR(nextBaseline(0.5), plain + 6, 1);
    EXPECT_NEAR(nextBaseline(-0.5), plain + 6, 1);

    // A slide's escapement is a share that also makes the text a smaller
    // super- or subscript: it moves by the share alone, and only a script
    // without a share moves by the smaller face's ascent or descent.
    Doc doc;
    doc.Lines(doc.AddSection(), 1);
    Ref<DocumentInfo> info = doc.Layout();
    auto offsetOf = [&](double share, int32_t script) {
        Ref<CharacterStyle> style = CharacterStyle::Create();
        style->SetFontSize(18);
        style->SetBaseline_(share);
        style->SetSuperSubscriptStyle_(script);
        Ref<MutableAttributedString> text = MutableAttributedString::Create(u"4");
        info->AddCharacterStyleAttributesFromTextRun(style.get(), *text, 0, 1);
        const auto* number = dynamic_cast<const Number*>(text->AttributeAt(0, kBaselineOffsetAttributeName));
        return number ? number->DoubleValue() : NAN;
    };
    EXPECT_NEAR(offsetOf(0.3, 1), 5.4, 1e-6);
    EXPECT_NEAR(offsetOf(-0.25, 2), -4.5, 1e-6);
    EXPECT_NEAR(offsetOf(0.3, 0), 5.4, 1e-6);
    const double up = offsetOf(0, 1);
    const double down = offsetOf(0, 2);
    EXPECT_GT(up, 3);
    EXPECT_LT(up, 9);
    EXPECT_LT(down, -0.5);
    EXPECT_EQ(offsetOf(0, 0), 0);
}

TEST(Pagination, TheFirstParagraphOfAPageGetsNoSpaceAbove)
{
    Doc doc;
    Section1& section = doc.AddSection();
    doc.Lines(section, 40);
    for (uint32_t i = 0; i < section.GetObjectCount(); ++i)
        static_cast<Paragraph1*>(section.GetObjectEx(i))
            ->GetOrCreateParagraphStyle()
            ->GetMarginInfoForWriting()
            ->SetTopMargin_(0.25);
    Ref<DocumentInfo> info = doc.Layout();
    // 18 + 18 per paragraph after the first: 18 paragraphs fit 648 points.
    ASSERT_GE(PageCount(*info), 2);
    const auto first = Lines(*info->pageInfoForPage(0)->columnInfos()[0]);
    const auto second = Lines(*info->pageInfoForPage(1)->columnInfos()[0]);
    ASSERT_FALSE(second.empty());
    EXPECT_NEAR(second[0].baseline, first[0].baseline, 0.01);
    ASSERT_GE(first.size(), 2u);
    EXPECT_NEAR(first[1].baseline - first[0].baseline, 36, 0.01);
}

// A paragraph that asks for its own page keeps its space above on it (a
// heading style's); one that reaches a page by the text's flow loses it.
TEST(Pagination, AParagraphAskingForItsPageKeepsItsSpaceAboveThere)
{
    struct Case {
        const char* name;
        int lines; // one-line paragraphs before the spaced one
        bool breakBefore;
        double above; // its first baseline below page 1's, points
    };
    const Case cases[] = {
        { "a page break before: its space kept", 3, true, 18 },
        { "reached by the flow: none", 36, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc;
        Section1& section = doc.AddSection();
        doc.Lines(section, c.lines);
        Paragraph1& spaced = doc.Add(section, u"heading");
        spaced.GetOrCreateParagraphStyle()->GetMarginInfoForWriting()->SetTopMargin_(0.25);
        static_cast<DocumentParagraphStyle*>(spaced.GetOrCreateParagraphStyle())->SetPageBreakBefore_(c.breakBefore);
        doc.Lines(section, 2, c.lines);
        Ref<DocumentInfo> info = doc.Layout();
        ASSERT_EQ(PageCount(*info), 2);
        const auto first = Lines(*info->pageInfoForPage(0)->columnInfos()[0]);
        const auto second = Lines(*info->pageInfoForPage(1)->columnInfos()[0]);
        ASSERT_FALSE(first.empty());
        ASSERT_FALSE(second.empty());
        EXPECT_EQ(FirstOffset(*info->pageInfoForPage(1)), spaced.GetGlyphOffset());
        EXPECT_NEAR(second[0].baseline - first[0].baseline, c.above, 0.01);
    }
}

// Between two paragraphs the larger of the first's space after and the
// second's space before stands for both, unless the file asks for the two
// to add up or the policy adds them (as in presentations).
TEST(Pagination, TheSpacesBetweenParagraphsMergeUnlessTheFileAddsThem)
{
    // Two one-line paragraphs of 18 points: their pitch is 18 and the gap.
    const struct {
        const char* what;
        bool policyMerges, fileAdds;
        double after, before; // points
        double pitch;
    } cases[] = {
        { "merged: the space after is the larger", true, false, 18, 9, 36 },
        { "merged: the space before is the larger", true, false, 9, 18, 36 },
        { "the file adds them", true, true, 18, 9, 45 },
        { "the file adds them, one is zero", true, true, 0, 9, 27 },
        { "the policy adds them", false, false, 18, 9, 45 },
        { "both add them", false, true, 9, 18, 45 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutPolicy::sharedInstance().setShouldMergeSpaceBeforeAndAfter(c.policyMerges);
        Doc doc;
        doc.Content().SetParagraphSpacesAdded_(c.fileAdds);
        Section1& section = doc.AddSection();
        doc.Add(section, u"first")
            .GetOrCreateParagraphStyle()
            ->GetMarginInfoForWriting()
            ->SetBottomMargin_(c.after / 72);
        doc.Add(section, u"second")
            .GetOrCreateParagraphStyle()
            ->GetMarginInfoForWriting()
            ->SetTopMargin_(c.before / 72);
        Ref<DocumentInfo> info = doc.Layout();
        const auto lines = Lines(*info->pageInfoForPage(0)->columnInfos()[0]);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NEAR(lines[1].baseline - lines[0].baseline, c.pitch, 0.01);
    }
    LayoutPolicy::sharedInstance().setDefaultValueMergeSpaceBeforeAndAfter();
}

// Paragraphs of one style that ask for no space between them leave out
// their own space on the side of a like neighbour. Each paragraph answers
// for its own side, its own flag over its style's; a cell's paragraphs
// see only their cell.
TEST(Pagination, LikeParagraphsThatAskLeaveOutTheirSpaceBetweenThem)
{
    // Two one-line paragraphs of 18 points. Their pitch is 18 and the
    // larger of the first's space after and the second's space before,
    // each unless it is left out.
    const struct {
        const char* what;
        bool sameStyle, styleAsks;
        int first, second; // the paragraph's own flag: -1 none, 0 off, 1 on
        double after, before; // inches
        double pitch;
    } cases[] = {
        { "one style that asks", true, true, -1, -1, 0.5, 0.25, 18 },
        { "two styles that ask", false, true, -1, -1, 0.5, 0.25, 54 },
        { "one style that does not ask", true, false, -1, -1, 0.5, 0.25, 54 },
        { "only the first asks: its space after goes", true, false, 1, -1, 0.5, 0.25, 36 },
        { "only the second asks: its space before goes", true, false, -1, 1, 0.25, 0.5, 36 },
        { "the first turns its style's flag off", true, true, 0, -1, 0.5, 0.25, 54 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        Section1& section = doc.AddSection();
        NamedStyle* styles[2] = {};
        for (int i = 0; i < 2; ++i) {
            styles[i] = doc.document->AddNamedStyle(*String::Create(i ? u"B" : u"A"), NamedStyle::kParagraph);
            DocumentParagraphStyle* style = styles[i]->GetParagraphStyle();
            style->GetMarginInfoForWriting()->SetTopMargin_(c.before);
            style->GetMarginInfoForWriting()->SetBottomMargin_(c.after);
            if (c.styleAsks)
                style->SetNoSpaceWhenAdjacentSameStyle_(true);
        }
        for (int i = 0; i < 2; ++i) {
            Paragraph1& paragraph = doc.Add(section, i ? u"second" : u"first");
            auto* own = static_cast<DocumentParagraphStyle*>(paragraph.GetOrCreateParagraphStyle());
            own->SetParentNamedStyle(styles[i && !c.sameStyle ? 1 : 0]);
            if (const int flag = i ? c.second : c.first; flag >= 0)
                own->SetNoSpaceWhenAdjacentSameStyle_(flag == 1);
        }
        Ref<DocumentInfo> info = doc.Layout();
        const auto lines = Lines(*info->pageInfoForPage(0)->columnInfos()[0]);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NEAR(lines[1].baseline - lines[0].baseline, c.pitch, 0.01);
    }

    // In a cell: its two like paragraphs close up, while the paragraphs
    // around the table, of the same style, keep their spaces towards it.
    Doc doc;
    Section1& section = doc.AddSection();
    NamedStyle* named = doc.document->AddNamedStyle(*String::Create(u"A"), NamedStyle::kParagraph);
    named->GetParagraphStyle()->GetMarginInfoForWriting()->SetTopMargin_(0.25);
    named->GetParagraphStyle()->GetMarginInfoForWriting()->SetBottomMargin_(0.5);
    named->GetParagraphStyle()->SetNoSpaceWhenAdjacentSameStyle_(true);
    auto add = [&](BaseChildObject1& container, std::u16string_view text) {
        doc.Add(container, text).GetOrCreateParagraphStyle()->SetParentNamedStyle(named);
    };
    Ref<Table1> table = Table1::Create();
    TableCell1& cell = *table->NewRow_(kEnd)->NewCell_(kEnd);
    add(section, u"before");
    add(cell, u"cell one");
    add(cell, u"cell two");
    section.AddObject_(table, kEnd);
    add(section, u"after");
    Ref<DocumentInfo> info = doc.Layout();
    const ColumnInfo& body = *info->pageInfoForPage(0)->columnInfos()[0];
    std::vector<ParagraphFrame::LinePlacement> lines = Lines(body);
    for (const Ref<ColumnFrame>& frame : body.columnFrames())
        if (frame->kind() == ColumnFrame::Kind::Table)
            for (const auto& line : Lines(*static_cast<const TableFrame&>(*frame).rows()[0]->cells()[0]->columnInfo()))
                lines.insert(lines.end() - 1, line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NEAR(lines[1].baseline - lines[0].baseline, 18 + 36 + 18, 0.01);
    EXPECT_NEAR(lines[2].baseline - lines[1].baseline, 18, 0.01);
    EXPECT_NEAR(lines[3].baseline - lines[2].baseline, 18 + 36 + 18, 0.01);
}

TEST(Pagination, PageNumbersCountOnAndRestart)
{
    Doc doc;
    Section1& a = doc.AddSection();
    for (int i = 0; i < 4; ++i) {
        Paragraph1& p = doc.Add(a, u"page");
        if (i < 3)
            p.NewPageBreak(kEnd);
    }
    Doc::EndSection(a);
    Section1& b = doc.AddSection(Section1::kNextPage);
    b.SetPageNumberRestart_(true);
    b.SetPageNumber_(1);
    doc.Add(b, u"restarted").NewPageBreak(kEnd);
    doc.Add(b, u"after");
    Ref<DocumentInfo> info = doc.Layout();
    ASSERT_EQ(PageCount(*info), 6);
    const int64_t expected[] = { 1, 2, 3, 4, 1, 2 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(info->pageInfos()[i]->pageNumber(), expected[i]) << "page " << i + 1;
}

TEST(Pagination, TwoColumnsOfTwentyLinesBalanceBeforeAContinuousSection)
{
    Doc doc;
    Section1& a = doc.AddSection(Section1::kNextPage, 2);
    doc.Lines(a, 20);
    Doc::EndSection(a);
    Section1& b = doc.AddSection(Section1::kContinuous);
    doc.Lines(b, 2, 20);
    Ref<DocumentInfo> info = doc.Layout();
    ASSERT_EQ(PageCount(*info), 1);
    const CoreTextPageInfo& page = *info->pageInfos()[0];
    ASSERT_EQ(page.columnInfos().size(), 3u);
    const auto left = Lines(*page.columnInfos()[0]);
    const auto right = Lines(*page.columnInfos()[1]);
    const auto below = Lines(*page.columnInfos()[2]);
    EXPECT_EQ(left.size(), 10u);
    EXPECT_EQ(right.size(), 10u);
    ASSERT_FALSE(below.empty());
    ASSERT_FALSE(left.empty());
    EXPECT_GT(below[0].baseline, left.back().baseline);
    // The next section starts below the balanced columns, not over their foot.
    const GraphicsRect& balancedColumn = page.columnInfos()[0]->rect;
    EXPECT_GE(page.columnInfos()[2]->rect.y, balancedColumn.y + balancedColumn.height - 1e-9);
    EXPECT_GE(page.columnInfos()[2]->rect.y, left.back().baseline + left.back().descent - 1e-6);
    EXPECT_GT(right[0].x, left[0].x + 234);
    // A column break stops the first column and is not balanced away.
    Doc broken;
    Section1& c = broken.AddSection(Section1::kNextPage, 2);
    broken.Lines(c, 3);
    broken.Add(c, u"break").NewColumnBreak(kEnd);
    broken.Lines(c, 3, 4);
    Ref<DocumentInfo> breakInfo = broken.Layout();
    ASSERT_EQ(PageCount(*breakInfo), 1);
    ASSERT_EQ(breakInfo->pageInfos()[0]->columnInfos().size(), 2u);
    // The broken paragraph's mark goes on at the top of the second column.
    EXPECT_EQ(Lines(*breakInfo->pageInfos()[0]->columnInfos()[0]).size(), 4u);
    EXPECT_EQ(Lines(*breakInfo->pageInfos()[0]->columnInfos()[1]).size(), 4u);
}

TEST(Pagination, APictureLineTakesNoLineGapOverThePicture)
{
    // 12 pt Liberation Serif: the face's line gap belongs to the text's
    // ascent, so a picture taller than both sets its line's top alone and
    // one standing within the gap leaves the line as the text makes it.
    Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 12);
    const double ascent = font->ascent(), descent = -font->descent(), gap = font->leading();
    ASSERT_GT(gap, 0.1);
    ASSERT_GT(0.15 * 72, ascent);
    ASSERT_LT(0.15 * 72, ascent + gap);
    for (double multiple : { 1.0, 1.15 }) {
        SCOPED_TRACE(multiple);
        for (double inches : { 1.0, 0.15 }) {
            SCOPED_TRACE(inches);
            Doc doc;
            Section1& section = doc.AddSection();
            doc.Add(section, u"before");
            Paragraph1& holder = doc.Add(section, u"a ");
            InlineItem* picture = holder.NewInlineItem(kEnd);
            picture->SetWidth_(1);
            picture->SetHeight_(inches);
            holder.NewTextRun(kEnd)->SetText_(*String::Create(u" b"));
            doc.Add(section, u"after");
            for (uint32_t i = 0; i < section.GetObjectCount(); ++i)
                static_cast<Paragraph1*>(section.GetObjectEx(i))
                    ->GetOrCreateParagraphStyle()
                    ->GetLineSpacingForWriting()
                    ->SetLineSpacingMultiplier_(multiple, 0);
            Ref<DocumentInfo> info = doc.Layout();
            const auto lines = Lines(*info->pageInfoForPage(0)->columnInfos()[0]);
            ASSERT_EQ(lines.size(), 3u);
            const double step = lines[2].baseline - lines[1].baseline;
            if (inches < 0.5) {
                EXPECT_NEAR(lines[1].baseline - lines[0].baseline, step, 1e-6);
                continue;
            }
            // Single spacing: the picture's top is its line's top, and the
            // line after has its own ascent and gap over it.
            if (multiple == 1) {
                EXPECT_NEAR(lines[1].baseline - lines[0].baseline, descent + 72, 0.051);
                EXPECT_NEAR(step, descent + ascent + gap, 0.051);
            }
        }
    }
}

TEST(Pagination, ADoubleSpacedLinesBlankHangsOnlyPastThePagesFoot)
{
    // Double-spaced 12 pt Liberation Serif: 27.6 points a line, 13.8 of
    // them text. A body of 23 lines and 14 points holds a 24th line's text.
    auto spaced = [](Paragraph1& paragraph) {
        paragraph.GetOrCreateParagraphStyle()->GetLineSpacingForWriting()->SetLineSpacingMultiplier_(2, 0);
    };
    auto lines = [&](Doc& doc, Section1& section, int n, int from = 0) {
        doc.Lines(section, n, from);
        for (uint32_t i = section.GetObjectCount() - n; i < section.GetObjectCount(); ++i)
            spaced(*static_cast<Paragraph1*>(section.GetObjectEx(i)));
    };
    Doc doc;
    Section1& section = doc.AddSection();
    section.GetMarginInfoForWriting()->SetBottomMargin_((792 - 72 - (23 * 27.6 + 14)) / 72);
    lines(doc, section, 30);
    Ref<DocumentInfo> info = doc.Layout();
    ASSERT_EQ(PageCount(*info), 2);
    const auto first = Lines(*info->pageInfoForPage(0)->columnInfos()[0]);
    ASSERT_EQ(first.size(), 24u);
    EXPECT_NEAR(first[1].baseline - first[0].baseline, 27.6, 1e-6);
    // The 24th line's text ends above the foot; only its blank hangs.
    EXPECT_LE(first.back().baseline + first.back().descent, 72 + 23 * 27.6 + 14);
    EXPECT_EQ(Lines(*info->pageInfoForPage(1)->columnInfos()[0]).size(), 6u);

    // Balanced columns keep their last line's blank: the next section
    // starts below the whole line.
    Doc balanced;
    Section1& a = balanced.AddSection(Section1::kNextPage, 2);
    lines(balanced, a, 20);
    Doc::EndSection(a);
    Section1& b = balanced.AddSection(Section1::kContinuous);
    lines(balanced, b, 2, 20);
    Ref<DocumentInfo> balancedInfo = balanced.Layout();
    ASSERT_EQ(PageCount(*balancedInfo), 1);
    const CoreTextPageInfo& page = *balancedInfo->pageInfos()[0];
    ASSERT_EQ(page.columnInfos().size(), 3u);
    const auto left = Lines(*page.columnInfos()[0]);
    const auto below = Lines(*page.columnInfos()[2]);
    ASSERT_EQ(left.size(), 10u);
    ASSERT_FALSE(below.empty());
    // Not a fraction of a point short either, as the probes' height alone is.
    EXPECT_GE(below[0].baseline - left.back().baseline, 27.6 - 1e-6);
}

TEST(Pagination, HeadersFollowFirstEvenAndDefaultSlots)
{
    Doc doc;
    Section1& section = doc.AddSection();
    section.SetDifferentFirstPage_(true);
    doc.Content().SetDifferentOddEvenHeaders_(true);
    doc.Add(*section.GetOrCreateHeaderFooter(Section1::kFirstHeader), u"first");
    doc.Add(*section.GetOrCreateHeaderFooter(Section1::kEvenHeader), u"even");
    doc.Add(*section.GetOrCreateHeaderFooter(Section1::kDefaultHeader), u"default");
    HeaderFooter1& footer = *section.GetOrCreateHeaderFooter(Section1::kDefaultFooter);
    doc.Lines(footer, 3);
    doc.Lines(section, 100);
    Ref<DocumentInfo> info = doc.Layout();
    ASSERT_EQ(PageCount(*info), 3);
    const int32_t expected[] = { Section1::kFirstHeader, Section1::kEvenHeader, Section1::kDefaultHeader };
    for (int i = 0; i < 3; ++i) {
        const CoreTextPageInfo& page = *info->pageInfos()[i];
        ASSERT_TRUE(page.headerInfo());
        EXPECT_EQ(page.headerInfo()->slot, expected[i]) << "page " << i + 1;
        EXPECT_EQ(Lines(*page.headerInfo()).size(), 1u);
    }
    // A three-line footer grows upwards from its distance above the edge.
    const CoreTextPageInfo& second = *info->pageInfos()[1];
    ASSERT_TRUE(second.footerInfo() && second.footerInfo()->headerOrFooter);
    const auto lines = Lines(*second.footerInfo());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_LT(lines.back().baseline, 792 - 36);
    EXPECT_GT(lines.back().baseline, 792 - 36 - 18);
    EXPECT_LT(lines.front().baseline, lines.back().baseline - 30);
}

TEST(Pagination, AFootersLastSpaceAfterStaysUnderItsText)
{
    // The footer ends its last paragraph's space after above its bottom,
    // the body's room shrinking with it; space after an earlier paragraph
    // counts as between any two.
    const struct {
        double lastAfter, firstAfter; // inches
        double lift; // points the last line stands higher than with none
    } cases[] = {
        { 0, 0, 0 },
        { 0.25, 0, 18 },
        { 0, 0.25, 0 },
        { 0.25, 0.25, 18 },
    };
    double plainBaseline = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastAfter * 100 + c.firstAfter);
        Doc doc;
        Section1& section = doc.AddSection();
        HeaderFooter1& footer = *section.GetOrCreateHeaderFooter(Section1::kDefaultFooter);
        doc.Lines(footer, 2);
        auto* first = static_cast<Paragraph1*>(footer.GetObjectEx(0));
        auto* last = static_cast<Paragraph1*>(footer.GetObjectEx(1));
        first->GetOrCreateParagraphStyle()->GetMarginInfoForWriting()->SetBottomMargin_(c.firstAfter);
        last->GetOrCreateParagraphStyle()->GetMarginInfoForWriting()->SetBottomMargin_(c.lastAfter);
        doc.Lines(section, 1);
        Ref<DocumentInfo> info = doc.Layout();
        ASSERT_TRUE(info->pageInfoForPage(0));
        const CoreTextPageInfo& page = *info->pageInfoForPage(0);
        ASSERT_TRUE(page.footerInfo() && page.footerInfo()->headerOrFooter);
        const auto lines = Lines(*page.footerInfo());
        ASSERT_EQ(lines.size(), 2u);
        if (!c.lastAfter && !c.firstAfter)
            plainBaseline = lines.back().baseline;
        EXPECT_NEAR(lines.back().baseline, plainBaseline - c.lift, 1e-6);
        EXPECT_NEAR(lines.back().baseline - lines.front().baseline, 18 + c.firstAfter * 72, 1e-6);
        // The footer's rectangle, which bounds the body, holds the space.
        const GraphicsRect rect = page.footerInfo()->rect;
        EXPECT_NEAR(rect.y + rect.height, 792 - 36, 1e-6);
        EXPECT_NEAR(rect.height, 36 + c.firstAfter * 72 + c.lastAfter * 72, 1e-6);
    }
}

TEST(Pagination, AHeadersLastSpaceAfterStaysAboveTheBody)
{
    // A header 36 pt below the paper's top edge, over a top margin of 72 pt:
    // the body starts below the header's text and its last paragraph's
    // space after, or at the top margin when those end above it.
    const struct {
        int lines; // 18 pt each
        double lastAfter, firstAfter; // inches
        double bodyTop; // points
    } cases[] = {
        { 1, 0, 0, 72 },
        { 1, 0.25, 0, 72 },
        { 1, 0.5, 0, 90 },
        { 3, 0, 0, 90 },
        { 3, 0.25, 0, 108 },
        { 3, 0, 0.25, 108 },
        { 3, 0.25, 0.25, 126 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            std::to_string(c.lines) + " lines " + std::to_string(c.lastAfter) + " " + std::to_string(c.firstAfter));
        Doc doc;
        Section1& section = doc.AddSection();
        HeaderFooter1& header = *section.GetOrCreateHeaderFooter(Section1::kDefaultHeader);
        doc.Lines(header, c.lines);
        auto* first = static_cast<Paragraph1*>(header.GetObjectEx(0));
        auto* last = static_cast<Paragraph1*>(header.GetObjectEx(c.lines - 1));
        first->GetOrCreateParagraphStyle()->GetMarginInfoForWriting()->SetBottomMargin_(c.firstAfter);
        last->GetOrCreateParagraphStyle()->GetMarginInfoForWriting()->SetBottomMargin_(c.lastAfter);
        doc.Lines(section, 1);
        Ref<DocumentInfo> info = doc.Layout();
        ASSERT_TRUE(info->pageInfoForPage(0));
        const CoreTextPageInfo& page = *info->pageInfoForPage(0);
        ASSERT_TRUE(page.headerInfo() && page.headerInfo()->headerOrFooter);
        EXPECT_NEAR(page.bodyTop, c.bodyTop, 1e-6);
        ASSERT_FALSE(page.columnInfos().empty());
        const auto body = Lines(*page.columnInfos()[0]);
        ASSERT_EQ(body.size(), 1u);
        EXPECT_NEAR(body[0].baseline - body[0].ascent, c.bodyTop, 6) << "the body's first line under the top";
        EXPECT_GE(body[0].baseline - body[0].ascent, c.bodyTop - 1e-6);
        // The header's rectangle holds its space after when that pushes.
        const GraphicsRect rect = page.headerInfo()->rect;
        EXPECT_NEAR(rect.y, 36, 1e-6);
        EXPECT_NEAR(rect.height, c.lines * 18 + (c.lines > 1 ? c.firstAfter * 72 : 0) + c.lastAfter * 72, 1e-6);
    }
}

// A framed paragraph is laid in its own frame, placed against the margins
// or the page, and takes no height in the flow; a paragraph after it with
// the same frame goes on in it; one that does not wrap stays in the flow.
TEST(Pagination, FramedParagraphsStandBesideTheFlow)
{
    using F = DocumentTextFrameProperties;
    auto frameOf
        = [](int32_t hAnchor, int32_t vAnchor, int32_t xAlign, double x, double y, double width, int32_t wrap = 0) {
              Ref<F> frame = F::Create();
              frame->SetHAnchor(hAnchor);
              frame->SetVAnchor(vAnchor);
              frame->SetXAlign(xAlign);
              frame->SetX(x);
              frame->SetY(y);
              frame->SetHasWidth(width > 0);
              frame->SetWidth(width);
              frame->SetWrapType(wrap);
              return frame;
          };
    const GraphicsRect kUnset { -1, -1, -1, -1 };
    const struct {
        const char* what;
        Ref<F> frame;
        int framed; // framed paragraphs before "line 9"
        GraphicsRect box; // the first frame's rect
        double nextBaseline; // of "line 9", against the first line's
    } cases[] = {
        // Right at the margin, as wide as its text, level with the text
        // after it.
        { "right of the margin", frameOf(F::kAnchorMargin, F::kAnchorText, 2, 0, 0, 0), 1, kUnset, 0 },
        { "on the page", frameOf(F::kAnchorPage, F::kAnchorPage, 0, 1.5, 3, 2), 1, { 108, 216, 144, 18 }, 0 },
        { "two sharing a frame", frameOf(F::kAnchorPage, F::kAnchorPage, 0, 1.5, 3, 2), 2, { 108, 216, 144, 18 }, 0 },
        { "not wrapped", frameOf(F::kAnchorPage, F::kAnchorPage, 0, 1.5, 3, 2, 2), 1, kUnset, 18 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        Section1& section = doc.AddSection();
        for (int i = 0; i < c.framed; ++i) {
            auto* style = dynamic_cast<DocumentParagraphStyle*>(
                doc.Add(section, i ? u"second" : u"7").GetOrCreateParagraphStyle());
            ASSERT_TRUE(style);
            style->SetTextFrameProperties_(c.frame->Clone());
        }
        doc.Add(section, u"line 9");
        Ref<DocumentInfo> info = doc.Layout();
        ASSERT_TRUE(info->pageInfoForPage(0));
        const CoreTextPageInfo& page = *info->pageInfoForPage(0);
        ASSERT_EQ(page.columnInfos().size(), 1u);
        const ColumnInfo& column = *page.columnInfos().front();
        const auto lines = Lines(column);
        ASSERT_EQ(lines.size(), static_cast<size_t>(c.framed + 1));
        const bool wraps = c.frame->GetWrapType() != 2;
        if (c.box.width < 0) {
            EXPECT_NEAR(lines.back().baseline - lines.front().baseline, c.nextBaseline, 1e-6);
        }
        const auto& first = static_cast<const ParagraphFrame&>(*column.columnFrames().front());
        EXPECT_EQ(first.framed, wraps);
        if (c.box.width >= 0) {
            EXPECT_NEAR(first.rect.x, c.box.x, 1e-6);
            EXPECT_NEAR(first.rect.y, c.box.y, 1e-6);
            EXPECT_NEAR(first.rect.width, c.box.width, 1e-6);
            EXPECT_NEAR(first.rect.height, c.box.height, 1e-6);
            EXPECT_NEAR(lines.front().x, c.box.x, 1e-6);
            EXPECT_NEAR(lines.front().baseline, lines.back().baseline + (c.box.y - 72), 1e-6);
        } else if (wraps) {
            // Its text ends at the margin's right edge.
            EXPECT_NEAR(lines.front().x + lines.front().width, 72 + 468, 1.0);
            EXPECT_LT(first.rect.width, 20);
        }
        if (c.framed == 2) {
            EXPECT_NEAR(lines[1].baseline - lines[0].baseline, 18, 1e-6);
            EXPECT_NEAR(lines[1].x, lines[0].x, 1e-6);
        }
        ExpectFramesCoverText(*info);
    }
}

// The flow's lines beside a frame that wraps leave its rectangle and its
// distance from the text free; below it they take the column's width again,
// and lines run over a frame that lets them through.
TEST(Pagination, TextWrapsAroundAFramedParagraph)
{
    using F = DocumentTextFrameProperties;
    const struct {
        const char* what;
        int32_t wrap;
        double firstX; // of the flow's first line
    } cases[] = {
        { "around", 0, 72 + 72 + 9 },
        { "through", 4, 72 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        Section1& section = doc.AddSection();
        Ref<F> frame = F::Create();
        frame->SetHAnchor(F::kAnchorMargin);
        frame->SetVAnchor(F::kAnchorText);
        frame->SetHasWidth(true);
        frame->SetWidth(1);
        frame->SetHSpace(0.125);
        frame->SetWrapType(c.wrap);
        // Two lines tall: two paragraphs that share it.
        for (const char16_t* text : { u"a", u"b" }) {
            auto* style = dynamic_cast<DocumentParagraphStyle*>(doc.Add(section, text).GetOrCreateParagraphStyle());
            ASSERT_TRUE(style);
            style->SetTextFrameProperties_(frame->Clone());
        }
        std::u16string words;
        for (int i = 0; i < 60; ++i)
            words += u"word ";
        doc.Add(section, words);
        Ref<DocumentInfo> info = doc.Layout();
        ASSERT_TRUE(info->pageInfoForPage(0));
        const ColumnInfo& column = *info->pageInfoForPage(0)->columnInfos().front();
        ASSERT_EQ(column.columnFrames().size(), 3u);
        const auto& flow = static_cast<const ParagraphFrame&>(*column.columnFrames().back());
        ASSERT_GE(flow.lines.size(), 4u);
        EXPECT_NEAR(flow.lines[0].x, c.firstX, 1e-6);
        EXPECT_NEAR(flow.lines[1].x, c.firstX, 1e-6);
        EXPECT_NEAR(flow.lines[2].x, 72, 1e-6);
        EXPECT_NEAR(flow.lines[1].baseline - flow.lines[0].baseline, 18, 1e-6);
        // Beside the frame the lines are shorter.
        if (c.wrap == 0) {
            EXPECT_LE(flow.lines[0].x + flow.lines[0].width, 72 + 468 + 1e-6);
            EXPECT_LT(flow.lines[0].length, flow.lines[2].length);
        }
        ExpectFramesCoverText(*info);
    }
}

// A floating item that wraps takes its box (around) or its band across
// the column (top and bottom) from the lines of the paragraph it is
// anchored in and of those after it; one that does not wrap takes
// nothing. Its box stands where the paragraph was laid, so the page is
// laid again with the boxes of its last layout.
TEST(Pagination, TextWrapsAroundFloatingItems)
{
    const struct {
        const char* what;
        int32_t wrap;
        double turn;
    } cases[] = {
        { "around", FloatingItem::kWrapAround, 0 },
        { "top and bottom", FloatingItem::kWrapTopAndBottom, 0 },
        { "none", FloatingItem::kWrapNone, 0 },
        // A quarter turn: the box around the turned box, 1 wide and 2 tall.
        { "around, turned", FloatingItem::kWrapAround, 3.14159265358979 / 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        Section1& section = doc.AddSection();
        doc.Add(section, u"before");
        std::u16string words;
        for (int i = 0; i < 200; ++i)
            words += u"word ";
        Paragraph1& anchoring = doc.Add(section, words);
        // 2 x 1 inches, 1.5 inches from the column's left and half an inch
        // below the anchoring paragraph's top.
        ObjectAnchor* anchor = anchoring.NewObjectAnchor();
        Ref<FloatingItem> item = FloatingItem::Create(anchor);
        FloatingItem::Placement placement;
        placement.horizontalAlignment = placement.verticalAlignment = 6;
        placement.horizontalRelativeTo = 3;
        placement.verticalRelativeTo = 3;
        placement.left = 1.5;
        placement.top = 0.5;
        placement.width = 2;
        placement.height = 1;
        placement.wrapType = c.wrap;
        item->SetPlacement_(placement);
        Ref<KelmoImage> picture = KelmoImage::Create(nullptr, String::Create(u"picture").get());
        picture->SetRotation_(c.turn);
        item->SetGraphic_(picture.get());
        anchor->SetFloatingItem_(item.get());
        doc.Lines(section, 3);
        Ref<DocumentInfo> info = doc.Layout();
        CoreTextPageInfo& page = *info->pageInfoForPage(0);
        ASSERT_EQ(page.floatingObjects().size(), 1u);
        const GraphicsRect box = page.floatingObjects()[0]->GetRect(page, false);
        // The anchoring paragraph's frame is the second: 18 points down.
        EXPECT_NEAR(box.y, 72 + 18 + 36, 1e-6);
        EXPECT_NEAR(box.x, 72 + 108, 1e-6);
        const GraphicsRect room = c.turn != 0 ? GraphicsRect { box.x + 36, box.y - 36, 72, 144 } : box;
        const std::vector<ParagraphFrame::LinePlacement> lines = Lines(*page.columnInfos().front());
        size_t beside = 0, left = 0;
        for (const auto& line : lines) {
            const double top = line.baseline - 18 + 4, bottom = line.baseline;
            const bool inBand = bottom > room.y && top < room.y + room.height;
            if (!inBand)
                continue;
            ++beside;
            if (c.wrap == FloatingItem::kWrapNone) {
                EXPECT_NEAR(line.x, 72, 1e-6);
                continue;
            }
            // No line's text runs over the room.
            EXPECT_TRUE(line.x + line.width <= room.x + 1e-6 || line.x >= room.x + room.width - 1e-6)
                << "a line at " << line.x << " across " << line.width << " meets the room";
            EXPECT_NE(c.wrap, FloatingItem::kWrapTopAndBottom) << "a line beside a top-and-bottom item";
            left += line.x < room.x;
        }
        if (c.wrap == FloatingItem::kWrapAround) {
            // Lines on both sides in every band of the room.
            EXPECT_GE(beside, 2 * static_cast<size_t>(room.height / 18) - 2);
            EXPECT_GE(left, static_cast<size_t>(room.height / 18) - 1);
            EXPECT_GT(beside, left);
        }
        if (c.wrap == FloatingItem::kWrapTopAndBottom) {
            EXPECT_EQ(beside, 0u);
        }
        ExpectFramesCoverText(*info);
    }
}

// An item anchored in a header's or footer's paragraph is placed from that
// paragraph (or, before it is laid, the area's top), never from the body's
// paragraph at the same offset; a body item keeps its own paragraph.
TEST(Pagination, AHeadersItemIsPlacedFromItsOwnParagraph)
{
    const struct {
        const char* what;
        int32_t slot; // kDefaultHeader, kDefaultFooter, or -1 for the body
        int anchorParagraph; // of the story
        int32_t wrap;
    } cases[] = {
        { "header, first paragraph", Section1::kDefaultHeader, 0, FloatingItem::kWrapAround },
        { "header, second paragraph", Section1::kDefaultHeader, 1, FloatingItem::kWrapAround },
        { "header, no wrap", Section1::kDefaultHeader, 0, FloatingItem::kWrapNone },
        { "footer, first paragraph", Section1::kDefaultFooter, 0, FloatingItem::kWrapNone },
        { "body, second paragraph", -1, 1, FloatingItem::kWrapAround },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        Section1& section = doc.AddSection();
        HeaderFooter1* area = c.slot >= 0 ? section.GetOrCreateHeaderFooter(c.slot) : nullptr;
        std::vector<Paragraph1*> story;
        for (int i = 0; i < 2; ++i)
            story.push_back(area ? &doc.Add(*area, u"area line") : &doc.Add(section, u"body line"));
        if (area)
            doc.Lines(section, 20);
        else
            doc.Lines(section, 18);
        ObjectAnchor* anchor = story[c.anchorParagraph]->NewObjectAnchor();
        Ref<FloatingItem> item = FloatingItem::Create(anchor);
        FloatingItem::Placement placement;
        placement.horizontalAlignment = placement.verticalAlignment = 6;
        placement.horizontalRelativeTo = placement.verticalRelativeTo = 3;
        placement.left = 4;
        placement.top = 0.1;
        placement.width = 2;
        placement.height = 0.1;
        placement.wrapType = c.wrap;
        item->SetPlacement_(placement);
        item->SetGraphic_(KelmoImage::Create(nullptr, String::Create(u"picture").get()).get());
        anchor->SetFloatingItem_(item.get());
        Ref<DocumentInfo> info = doc.Layout();
        ASSERT_TRUE(info->pageInfoForPage(0));
        CoreTextPageInfo& page = *info->pageInfoForPage(0);
        ASSERT_EQ(page.floatingObjects().size(), 1u);
        const GraphicsRect box = page.floatingObjects()[0]->GetRect(page, false);
        // The anchoring paragraph's top: the story's area top plus 18 pt a
        // paragraph before it.
        const ColumnInfo* column = c.slot == Section1::kDefaultHeader ? static_cast<ColumnInfo*>(page.headerInfo())
            : c.slot == Section1::kDefaultFooter                      ? static_cast<ColumnInfo*>(page.footerInfo())
                                                                      : page.columnInfos().front().get();
        ASSERT_TRUE(column);
        ASSERT_GT(column->columnFrames().size(), static_cast<size_t>(c.anchorParagraph));
        const double paragraphTop = column->columnFrames()[c.anchorParagraph]->rect.y;
        EXPECT_NEAR(box.y, paragraphTop + 7.2, 1e-6);
        EXPECT_NEAR(box.x, 72 + 288, 1e-6);
        if (c.slot == Section1::kDefaultHeader) {
            // Nothing of the body stands beside a header's item, which ends
            // above the top margin.
            EXPECT_LT(box.y + box.height, 72);
            for (const auto& line : Lines(*page.columnInfos().front()))
                EXPECT_NEAR(line.x, 72, 1e-6) << "a body line pushed aside at " << line.baseline;
        }
        ExpectFramesCoverText(*info);
    }
}

// A header's text flows around the header's own wrapping items, never
// around the body's: a body item placed over the header leaves the
// header's lines where they are.
TEST(Pagination, AHeadersTextFlowsAroundItsOwnItemsOnly)
{
    const struct {
        const char* what;
        bool inHeader;
        double headerFirstTop; // the header's first line's top
    } cases[] = {
        { "a body item over the header", false, 36 },
        { "a header item at the header's top", true, 36 + 36 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        Section1& section = doc.AddSection();
        HeaderFooter1& header = *section.GetOrCreateHeaderFooter(Section1::kDefaultHeader);
        doc.Lines(header, 2);
        Paragraph1& anchoring = doc.Add(section, u"body");
        doc.Lines(section, 3);
        Paragraph1& owner = c.inHeader ? *static_cast<Paragraph1*>(header.GetObjectEx(0)) : anchoring;
        ObjectAnchor* anchor = owner.NewObjectAnchor();
        Ref<FloatingItem> item = FloatingItem::Create(anchor);
        FloatingItem::Placement placement;
        // From the paper's top-left corner: half an inch down, over the
        // header's first line; half an inch tall, the whole width.
        placement.horizontalAlignment = placement.verticalAlignment = 6;
        placement.horizontalRelativeTo = placement.verticalRelativeTo = 2;
        placement.left = 0;
        placement.top = 0.5;
        placement.width = 8.5;
        placement.height = 0.5;
        placement.wrapType = FloatingItem::kWrapTopAndBottom;
        item->SetPlacement_(placement);
        item->SetGraphic_(KelmoImage::Create(nullptr, String::Create(u"picture").get()).get());
        anchor->SetFloatingItem_(item.get());
        Ref<DocumentInfo> info = doc.Layout();
        ASSERT_TRUE(info->pageInfoForPage(0));
        const CoreTextPageInfo& page = *info->pageInfoForPage(0);
        ASSERT_TRUE(page.headerInfo());
        const auto lines = Lines(*page.headerInfo());
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NEAR(lines[0].baseline - lines[0].ascent, c.headerFirstTop, 6);
        EXPECT_GE(lines[0].baseline - lines[0].ascent, c.headerFirstTop - 1e-6);
        ExpectFramesCoverText(*info);
    }
}

// An item centred on its anchoring paragraph stays where the paragraph's
// own lines put it, although its band then moves the paragraph's line
// below it: the item and the text's room agree.
TEST(Pagination, AnItemCentredOnItsParagraphKeepsTheRoomItsTextLeft)
{
    Doc doc;
    Section1& section = doc.AddSection();
    Paragraph1& anchoring = doc.Add(section, u"one line");
    ObjectAnchor* anchor = anchoring.NewObjectAnchor();
    Ref<FloatingItem> item = FloatingItem::Create(anchor);
    FloatingItem::Placement placement;
    placement.horizontalAlignment = 6;
    placement.horizontalRelativeTo = 3;
    placement.verticalAlignment = 3;
    placement.verticalRelativeTo = 3;
    placement.left = 1;
    placement.width = 2;
    placement.height = 1;
    placement.wrapType = FloatingItem::kWrapTopAndBottom;
    item->SetPlacement_(placement);
    anchor->SetFloatingItem_(item.get());
    doc.Lines(section, 2);
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    ASSERT_EQ(page.floatingObjects().size(), 1u);
    // Centred on the one 18-point line at the top margin.
    const GraphicsRect box = page.floatingObjects()[0]->GetRect(page, false);
    EXPECT_NEAR(box.y, 72 + 9 - 36, 1e-6);
    EXPECT_NEAR(page.floatingObjects()[0]->GetRect(page, true).y, box.y, 1e-6);
    const std::vector<ParagraphFrame::LinePlacement> lines = Lines(*page.columnInfos().front());
    ASSERT_EQ(lines.size(), 3u);
    // The first line's 18-point band starts under the band.
    EXPECT_GE(lines[0].baseline - lines[0].ascent + 1e-6, box.y + box.height);
    EXPECT_LT(lines[0].baseline, box.y + box.height + 18);
    ExpectFramesCoverText(*info);
    // Moved, it stands where it was put, not where its text left room.
    FloatingItemInfo& record = *page.floatingObjects()[0];
    const GraphicsRect wanted { 150, 300, 144, 72 };
    ASSERT_TRUE(record.SetRect(wanted, 1, page, false));
    EXPECT_NEAR(record.GetRect(page, false).x, wanted.x, 1e-6);
    EXPECT_NEAR(record.GetRect(page, false).y, wanted.y, 1e-6);
}

// A top-and-bottom item's band pushes the paragraphs after its own down,
// with a second item's anchoring paragraph: the second item moves with
// its paragraph (Bug50936_1's equations were drawn where their paragraphs
// stood before the first band, over the first item, and the text ran
// around the stale boxes). Around or top and bottom, the second item sits
// a quarter inch below its paragraph's top, below the first, and no line
// meets either box.
TEST(Pagination, AnItemMovesWithItsParagraphPushedByAnotherItemsRoom)
{
    for (const int32_t wrap : { FloatingItem::kWrapTopAndBottom, FloatingItem::kWrapAround }) {
        SCOPED_TRACE(wrap);
        Doc doc;
        Section1& section = doc.AddSection();
        auto place = [&](Paragraph1& paragraph, double left, double height, int32_t itemWrap) {
            ObjectAnchor* anchor = paragraph.NewObjectAnchor();
            Ref<FloatingItem> item = FloatingItem::Create(anchor);
            FloatingItem::Placement placement;
            placement.horizontalAlignment = placement.verticalAlignment = 6;
            placement.horizontalRelativeTo = placement.verticalRelativeTo = 3;
            placement.left = left;
            placement.top = 0.25;
            placement.width = 2;
            placement.height = height;
            placement.wrapType = itemWrap;
            item->SetPlacement_(placement);
            anchor->SetFloatingItem_(item.get());
        };
        place(doc.Add(section, u"first"), 2, 3, FloatingItem::kWrapTopAndBottom);
        doc.Lines(section, 3);
        Paragraph1& second = doc.Add(section, u"second");
        place(second, 1.5, 1, wrap);
        doc.Lines(section, 12, 3);
        Ref<DocumentInfo> info = doc.Layout();
        CoreTextPageInfo& page = *info->pageInfoForPage(0);
        ASSERT_EQ(page.floatingObjects().size(), 2u);
        GraphicsRect boxes[2];
        for (size_t i = 0; i < 2; ++i)
            boxes[page.floatingObjects()[i]->floatingItem()->GetObjectAnchor()->GetParent() == &second ? 1 : 0]
                = page.floatingObjects()[i]->GetRect(page, false);
        // The first band from 90 to 306; its three lines below it.
        EXPECT_NEAR(boxes[0].y, 72 + 18, 1e-6);
        const std::vector<ParagraphFrame::LinePlacement> lines = Lines(*page.columnInfos().front());
        const auto secondLine = std::find_if(lines.begin(), lines.end(),
            [&](const ParagraphFrame::LinePlacement& line) { return line.start == second.GetGlyphOffset(); });
        ASSERT_NE(secondLine, lines.end());
        EXPECT_GE(secondLine->baseline, boxes[0].y + boxes[0].height + 3 * 18);
        const ParagraphFrame* frame = nullptr;
        for (const Ref<ColumnFrame>& each : page.columnInfos().front()->columnFrames())
            if (each->kind() == ColumnFrame::Kind::Paragraph) {
                const auto& paragraph = static_cast<const ParagraphFrame&>(*each);
                if (!paragraph.lines.empty() && paragraph.lines.front().start == second.GetGlyphOffset())
                    frame = &paragraph;
            }
        ASSERT_NE(frame, nullptr);
        EXPECT_NEAR(boxes[1].y, frame->rect.y + 18, 1e-6);
        EXPECT_GE(boxes[1].y, boxes[0].y + boxes[0].height);
        for (const auto& line : lines) {
            const double top = line.baseline - 14, bottom = line.baseline;
            for (const GraphicsRect& box : boxes) {
                if (bottom > box.y && top < box.y + box.height) {
                    EXPECT_TRUE(line.x + line.width <= box.x + 1e-6 || line.x >= box.x + box.width - 1e-6)
                        << "a line at " << line.x << ", " << line.baseline << " meets the box at " << box.y;
                }
            }
        }
        ExpectFramesCoverText(*info);
    }
}

// Ten thousand wrapping items on one page: the text still lays out (a frame
// flows around the first few dozen that meet it), and every item keeps a
// record.
TEST(Pagination, APageOfTenThousandWrappingItemsLaysOut)
{
    Doc doc;
    Section1& section = doc.AddSection();
    std::u16string words;
    for (int i = 0; i < 100; ++i)
        words += u"word ";
    Paragraph1& anchoring = doc.Add(section, words);
    for (int i = 0; i < 10000; ++i) {
        ObjectAnchor* anchor = anchoring.NewObjectAnchor();
        Ref<FloatingItem> item = FloatingItem::Create(anchor);
        FloatingItem::Placement placement;
        placement.horizontalAlignment = placement.verticalAlignment = 6;
        placement.horizontalRelativeTo = placement.verticalRelativeTo = 2;
        // Over the right part of the body, from 5 inches across.
        placement.left = 5 + (i % 20) * 0.1;
        placement.top = 1 + (i % 90) * 0.1;
        placement.width = placement.height = 0.05;
        placement.wrapType = FloatingItem::kWrapAround;
        item->SetPlacement_(placement);
        anchor->SetFloatingItem_(item.get());
    }
    doc.Lines(section, 3);
    Ref<DocumentInfo> info = doc.Layout();
    ASSERT_TRUE(info->pageInfoForPage(0));
    EXPECT_EQ(info->pageInfoForPage(0)->floatingObjects().size(), 10000u);
    ExpectFramesCoverText(*info);
}

// Frames that overlap keep all their room free (no line in the part both
// cover), and a column of a thousand frames still lays out.
TEST(Pagination, OverlappingAndManyFramesKeepTheirRoom)
{
    using F = DocumentTextFrameProperties;
    auto addFramed = [](Doc& doc, Section1& section, double x, double width) {
        Ref<F> frame = F::Create();
        frame->SetHAnchor(F::kAnchorMargin);
        frame->SetVAnchor(F::kAnchorText);
        frame->SetHasWidth(true);
        frame->SetWidth(width);
        frame->SetX(x);
        auto* style = dynamic_cast<DocumentParagraphStyle*>(doc.Add(section, u"a").GetOrCreateParagraphStyle());
        ASSERT_TRUE(style);
        style->SetTextFrameProperties_(frame);
    };
    std::u16string words;
    for (int i = 0; i < 60; ++i)
        words += u"word ";
    {
        Doc doc;
        Section1& section = doc.AddSection();
        addFramed(doc, section, 0, 1);
        addFramed(doc, section, 0.5, 1);
        doc.Add(section, words);
        Ref<DocumentInfo> info = doc.Layout();
        ASSERT_TRUE(info->pageInfoForPage(0));
        const ColumnInfo& column = *info->pageInfoForPage(0)->columnInfos().front();
        ASSERT_EQ(column.columnFrames().size(), 3u);
        const auto& flow = static_cast<const ParagraphFrame&>(*column.columnFrames().back());
        ASSERT_FALSE(flow.lines.empty());
        EXPECT_NEAR(flow.lines[0].x, 72 + 108, 1e-6);
    }
    {
        Doc doc;
        Section1& section = doc.AddSection();
        for (int i = 0; i < 1000; ++i)
            addFramed(doc, section, (i % 50) * 0.1, 0.05 + (i % 7) * 0.01);
        doc.Add(section, words);
        Ref<DocumentInfo> info = doc.Layout();
        EXPECT_GE(PageCount(*info), 1);
        ExpectFramesCoverText(*info);
    }
}

// A grid wider than the column shrinks to the room it has; a table
// outdented into the margin has the outdent's room more.
TEST(Pagination, ATableOutdentedIntoTheMarginHasItsRoom)
{
    struct Case {
        const char* what;
        double indent; // inches
        double first, second; // the cells' widths, points
    };
    // A grid of 4 and 3 inches (504 pt) on a 468 pt column of 612 pt paper:
    // it keeps its widths out into the right margin, and shrinks only to
    // end at the paper's edge, though never below the column's width.
    const Case cases[] = {
        { "in line: into the right margin", 0, 288, 216 },
        { "outdented half an inch: room for all of it", -0.5, 288, 216 },
        { "outdented a quarter", -0.25, 288, 216 },
        { "indented a quarter: into the right margin", 0.25, 288, 216 },
        { "indented an inch: shrunk to the paper's edge", 1, 288 * 468 / 504.0, 216 * 468 / 504.0 },
        { "indented two inches: no narrower than the column", 2, 288 * 468 / 504.0, 216 * 468 / 504.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        Section1& section = doc.AddSection();
        Ref<Table1> table = Table1::Create();
        TableRow1* row = table->NewRow_(kEnd);
        for (int i = 0; i < 2; ++i)
            doc.Add(*row->NewCell_(kEnd), u"cell");
        table->SetColumnWidth_(0, 4 * 1440);
        table->SetColumnWidth_(1, 3 * 1440);
        Ref<DocumentTableProperties> properties = DocumentTableProperties::Create(table.get());
        properties->SetHorzPositionOffsetFrom(1);
        properties->SetHorzPositionOffset(c.indent);
        table->SetTableProperties_(properties.get());
        section.AddObject_(table, kEnd);
        doc.Add(section, u"after");
        Ref<DocumentInfo> info = doc.Layout();
        const ColumnInfo& column = *info->pageInfoForPage(0)->columnInfos().front();
        const TableFrame* frame = nullptr;
        for (const Ref<ColumnFrame>& placed : column.columnFrames())
            if (placed->kind() == ColumnFrame::Kind::Table)
                frame = static_cast<const TableFrame*>(placed.get());
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->rows().size(), 1u);
        const auto& cells = frame->rows()[0]->cells();
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_NEAR(frame->rect.x, 72 + c.indent * 72, 0.01);
        EXPECT_NEAR(cells[0]->containerFrameRect.width, c.first, 0.01);
        EXPECT_NEAR(cells[1]->containerFrameRect.width, c.second, 0.01);
    }
}

TEST(Pagination, APositionedTableStandsAtItsPlaceAndTheTextFlowsAroundIt)
{
    struct Case {
        const char* what;
        bool positioned;
        double widthInches;
        int32_t horzFrom, horzTo, vertFrom, vertTo; // from: 0 offset, 1 start, 2 end; to: 0 margin, 1 page, 2 text
        double x, y; // inches
        double tableX, tableY; // expected, points; tableY < 0: just below "above" in the flow
        bool textBelow; // the line after the table stands below it (and its bottom gap)
    };
    // "above" takes the body's first 18 pt line (72 to 90).
    const Case cases[] = {
        { "in line: in the flow", false, 2, 0, 0, 0, 0, 0, 0, 72, -1, true },
        { "from the page's corner, beside the flow", true, 2, 0, 1, 0, 1, 3, 4, 216, 288, false },
        { "at the margins' right and top", true, 2, 2, 0, 1, 0, 0, 0, 396, 72, false },
        { "against the text, as wide as the column: the text goes below", true, 6.5, 1, 0, 0, 2, 0, 0, 72, 90, true },
        { "against the text, lower by a quarter inch", true, 2, 0, 0, 0, 2, 3, 0.25, 288, 108, false },
        { "too low to fit whole: in the flow", true, 2, 0, 1, 0, 1, 3, 10.9, 72, -1, true },
        { "standing in line by its vertical keyword", true, 2, 0, 1, 6, 1, 3, 4, 72, -1, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        Section1& section = doc.AddSection();
        doc.Add(section, u"above");
        Ref<Table1> table = Table1::Create();
        for (int r = 0; r < 2; ++r)
            doc.Add(*table->NewRow_(kEnd)->NewCell_(kEnd), u"cell");
        table->SetColumnWidth_(0, static_cast<int32_t>(c.widthInches * 1440));
        Ref<DocumentTableProperties> properties = DocumentTableProperties::Create(table.get());
        properties->SetWrapTextAround(c.positioned);
        properties->SetHorzPositionOffsetFrom(c.positioned ? c.horzFrom : 1);
        properties->SetHorzPositionRelativeTo(c.horzTo);
        properties->SetHorzPositionOffset(c.x);
        properties->SetVertPositionOffsetFrom(c.vertFrom);
        properties->SetVertPositionRelativeTo(c.vertTo);
        properties->SetVertPositionOffset(c.y);
        properties->SetTextGapBottom(0.25);
        table->SetTableProperties_(properties.get());
        section.AddObject_(table, kEnd);
        doc.Lines(section, 4);
        Ref<DocumentInfo> info = doc.Layout();
        ASSERT_EQ(PageCount(*info), 1);
        const ColumnInfo& column = *info->pageInfoForPage(0)->columnInfos().front();
        const TableFrame* frame = nullptr;
        for (const Ref<ColumnFrame>& placed : column.columnFrames())
            if (placed->kind() == ColumnFrame::Kind::Table)
                frame = static_cast<const TableFrame*>(placed.get());
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->rows().size(), 2u);
        const double tableY = c.tableY < 0 ? 90 : c.tableY;
        EXPECT_NEAR(frame->rows()[0]->rect.x, c.tableX, 0.01);
        EXPECT_NEAR(frame->rows()[0]->rect.y, tableY, 0.01);
        const double height = frame->rows()[1]->rect.y + frame->rows()[1]->rect.height - tableY;
        EXPECT_GT(height, 30);
        const std::vector<ParagraphFrame::LinePlacement> lines = Lines(column);
        ASSERT_EQ(lines.size(), 5u);
        // The flow's next line: below the table (and its gap when the text
        // flows around it), else where it stands without the table; both
        // lines' tops stand alike in their 18 pt pitch.
        const double gap = c.positioned && c.tableY >= 0 ? 18 : 0;
        const double expected = c.textBelow ? tableY + height + gap : 90;
        EXPECT_NEAR(lines[1].baseline - lines[0].baseline, expected - 72, 0.5);
        ExpectFramesCoverText(*info);
    }
}

TEST(Pagination, TablesMoveRowsWholeAndKeepPageBreaksInTheirCells)
{
    Doc doc;
    Section1& section = doc.AddSection();
    doc.Lines(section, 30);
    Ref<Table1> table = Table1::Create();
    for (int r = 0; r < 4; ++r) {
        TableRow1* row = table->NewRow_(kEnd);
        for (int c = 0; c < 2; ++c) {
            TableCell1* cell = row->NewCell_(kEnd);
            // Three lines a cell: the row is 54 points tall.
            doc.Lines(*cell, 3, r * 10 + c * 3);
            if (r == 0 && c == 0)
                static_cast<Paragraph1*>(cell->GetObjectEx(0))->NewPageBreak(kEnd);
        }
    }
    section.AddObject_(table, kEnd);
    doc.Lines(section, 1, 99);
    Ref<DocumentInfo> info = doc.Layout();
    ASSERT_EQ(PageCount(*info), 2);
    // 30 lines take 540 of 648 points: two 54-point rows still fit, the
    // third moves whole.
    auto rowsOn = [&](int page) {
        for (const Ref<ColumnFrame>& frame : info->pageInfos()[page]->columnInfos()[0]->columnFrames())
            if (frame->kind() == ColumnFrame::Kind::Table)
                return static_cast<const TableFrame&>(*frame).rows().size();
        return size_t(0);
    };
    EXPECT_EQ(rowsOn(0), 2u);
    EXPECT_EQ(rowsOn(1), 2u);
    ExpectFramesCoverText(*info);
}

// A table whose rows keep with the next (every paragraph of their cells
// does) starts the next page whole when it does not fit, with the title
// paragraph that keeps with it (53446.doc's tables were split after their
// header rows, their titles left behind); rows that do not keep split as
// before, a title alone does not keep the table's first row from its page,
// and a table taller than a page still splits on the page it starts, never
// leaving its title alone there.
TEST(Pagination, ATableOfRowsKeptWithTheNextStartsTheNextPageWithItsTitle)
{
    const struct {
        const char* what;
        bool titleKeeps, rowsKeep;
        int rows; // 54 points each
        size_t firstPageRows; // of the table on the first page it reaches
        bool titleMoves;
    } cases[] = {
        { "rows and title kept", true, true, 4, 4, true },
        { "rows kept, title not", false, true, 4, 4, false },
        // The first row and two lines of the second.
        { "title kept, rows not", true, false, 4, 2, false },
        { "neither", false, false, 4, 2, false },
        // Fourteen rows take 756 points: the table splits on the second page,
        // title and all.
        { "rows kept, taller than a page", true, true, 14, 11, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        Section1& section = doc.AddSection();
        // 30 lines and the title take 558 of 648 points: one row fits, and
        // two lines of the next.
        doc.Lines(section, 30);
        Paragraph1& title = doc.Add(section, u"title");
        if (c.titleKeeps)
            static_cast<DocumentParagraphStyle*>(title.GetOrCreateParagraphStyle())->SetKeepNext_(true);
        Ref<Table1> table = Table1::Create();
        for (int r = 0; r < c.rows; ++r) {
            TableRow1* row = table->NewRow_(kEnd);
            for (int k = 0; k < 2; ++k) {
                TableCell1* cell = row->NewCell_(kEnd);
                doc.Lines(*cell, 3, r * 10 + k * 3);
                for (uint32_t p = 0; c.rowsKeep && p < cell->GetObjectCount(); ++p)
                    static_cast<DocumentParagraphStyle*>(
                        static_cast<Paragraph1*>(cell->GetObjectEx(p))->GetOrCreateParagraphStyle())
                        ->SetKeepNext_(true);
            }
        }
        section.AddObject_(table, kEnd);
        doc.Lines(section, 1, 99);
        Ref<DocumentInfo> info = doc.Layout();
        auto rowsOn = [&](int64_t page) {
            size_t rows = 0;
            for (const Ref<ColumnFrame>& frame : info->pageInfoForPage(page)->columnInfos()[0]->columnFrames())
                if (frame->kind() == ColumnFrame::Kind::Table)
                    rows += static_cast<const TableFrame&>(*frame).rows().size();
            return rows;
        };
        ASSERT_GE(PageCount(*info), 2);
        const bool moved = c.rowsKeep;
        const size_t onFirst = rowsOn(0);
        EXPECT_EQ(onFirst, moved ? 0u : c.firstPageRows);
        if (moved) {
            EXPECT_EQ(rowsOn(1), c.firstPageRows);
        }
        // The second page starts with the title where it moved, else with
        // the table's first row left.
        const uint32_t second = FirstOffset(*info->pageInfos()[1]);
        if (c.titleMoves) {
            EXPECT_EQ(second, title.GetGlyphOffset());
        } else {
            EXPECT_GT(second, title.GetGlyphOffset());
        }
        ExpectFramesCoverText(*info);
    }
}

// Per page, the engine rows of the body table's frame, and which of them
// stand there repeated.
std::vector<std::vector<std::pair<uint32_t, bool>>> TableRowsByPage(DocumentInfo& info)
{
    std::vector<std::vector<std::pair<uint32_t, bool>>> pages;
    for (int64_t i = 0; CoreTextPageInfo* page = info.pageInfoForPage(i); ++i) {
        pages.emplace_back();
        for (const Ref<ColumnFrame>& frame : page->columnInfos()[0]->columnFrames())
            if (frame->kind() == ColumnFrame::Kind::Table)
                for (const Ref<TableRowFrame>& row : static_cast<const TableFrame&>(*frame).rows())
                    pages.back().emplace_back(row->rowIndex, row->repeatedHeader);
    }
    return pages;
}

TEST(Pagination, HeaderRowsStandAgainAtTheTopOfEveryPageTheTableReaches)
{
    struct Case {
        const char* what;
        std::vector<int> headerLines; // lines of each leading header row
        int rows; // all rows, header rows included
        bool allHeaders; // every row marked as a header row
        bool repeats;
    };
    const Case cases[] = {
        { "two one-line header rows", { 1, 1 }, 100, false, true },
        { "a header row of three lines", { 3 }, 80, false, true },
        { "every row a header row", {}, 90, true, false },
        // Taller than half the page: the rows below go on without it.
        { "a header row of twenty lines", { 20 }, 60, false, false },
        // Taller than a page: it splits where it stands and never repeats.
        { "a header row of fifty lines", { 50 }, 40, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        Section1& section = doc.AddSection();
        doc.Lines(section, 2);
        Ref<Table1> table = Table1::Create();
        for (int r = 0; r < c.rows; ++r) {
            TableRow1* row = table->NewRow_(kEnd);
            const bool header = c.allHeaders || r < int(c.headerLines.size());
            row->SetRepeatsAsHeader_(header);
            const int lines = !c.allHeaders && header ? c.headerLines[size_t(r)] : 1;
            for (int k = 0; k < 2; ++k)
                doc.Lines(*row->NewCell_(kEnd), lines, r * 100 + k * 50);
        }
        section.AddObject_(table, kEnd);
        doc.Lines(section, 1, 9999);
        Ref<DocumentInfo> info = doc.Layout();
        ExpectFramesCoverText(*info);
        const auto pages = TableRowsByPage(*info);
        ASSERT_GE(pages.size(), 2u);
        const uint32_t headers = c.allHeaders ? 0 : uint32_t(c.headerLines.size());
        // Every row stands once in order, besides the repeated ones.
        std::vector<uint32_t> order;
        size_t reached = 0;
        for (size_t p = 0; p < pages.size(); ++p) {
            if (pages[p].empty())
                continue;
            ++reached;
            size_t first = 0;
            if (c.repeats && p > 0) {
                ASSERT_GE(pages[p].size(), headers + 1) << "page " << p;
                for (uint32_t h = 0; h < headers; ++h)
                    EXPECT_EQ(pages[p][h], std::make_pair(h, true)) << "page " << p;
                first = headers;
            }
            for (size_t r = first; r < pages[p].size(); ++r) {
                EXPECT_FALSE(pages[p][r].second) << "page " << p << " row " << r;
                // A row split over pages stands on each.
                if (order.empty() || order.back() != pages[p][r].first)
                    order.push_back(pages[p][r].first);
            }
        }
        EXPECT_GE(reached, 2u);
        ASSERT_EQ(order.size(), size_t(c.rows));
        for (size_t r = 0; r < order.size(); ++r)
            EXPECT_EQ(order[r], r);
    }
}

TEST(Pagination, CellsStandAtTheTopMiddleOrFootOfTheirRow)
{
    // A row made five 18-point lines tall by its first cell: the others'
    // one line stands at its top, 36 points lower at its middle, 72 at its
    // foot; an exact row of 90 points puts its foot line 72 lower too.
    struct Case {
        const char* what;
        int32_t vertical;
        double exact; // points, 0 for a row that grows
        double below; // the cell's line under the tall cell's first
    };
    const Case cases[] = {
        { "unset", DocumentTableCellProperties::kVAlignNotSet, 0, 0 },
        { "top", DocumentTableCellProperties::kVAlignTop, 0, 0 },
        { "middle", DocumentTableCellProperties::kVAlignCenter, 0, 36 },
        { "foot", DocumentTableCellProperties::kVAlignBottom, 0, 72 },
        { "foot of an exact row", DocumentTableCellProperties::kVAlignBottom, 90, 72 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        Section1& section = doc.AddSection();
        doc.Lines(section, 1);
        Ref<Table1> table = Table1::Create();
        TableRow1* row = table->NewRow_(kEnd);
        if (c.exact > 0)
            row->SetHeight_(true, c.exact / 72, true);
        doc.Lines(*row->NewCell_(kEnd), 5);
        TableCell1* cell = row->NewCell_(kEnd);
        doc.Lines(*cell, 1, 50);
        Ref<DocumentTableCellProperties> properties = DocumentTableCellProperties::Create();
        properties->SetVAlign(c.vertical);
        cell->SetTableCellProperties_(properties);
        section.AddObject_(table, kEnd);
        doc.Lines(section, 1, 99);
        Ref<DocumentInfo> info = doc.Layout();
        ExpectFramesCoverText(*info);
        const ColumnInfo& body = *info->pageInfos()[0]->columnInfos()[0];
        ASSERT_GE(body.columnFrames().size(), 2u);
        ASSERT_EQ(body.columnFrames()[1]->kind(), ColumnFrame::Kind::Table);
        const auto& frame = static_cast<const TableFrame&>(*body.columnFrames()[1]);
        ASSERT_EQ(frame.rows().size(), 1u);
        const auto& cells = frame.rows()[0]->cells();
        ASSERT_EQ(cells.size(), 2u);
        const auto tall = Lines(*cells[0]->columnInfo());
        const auto aligned = Lines(*cells[1]->columnInfo());
        ASSERT_EQ(tall.size(), 5u);
        ASSERT_EQ(aligned.size(), 1u);
        EXPECT_NEAR(aligned[0].baseline - tall[0].baseline, c.below, 0.5);
        // The row holds its cells' text, and the paragraph below stands
        // below the row.
        EXPECT_LE(
            aligned[0].baseline + aligned[0].descent, frame.rows()[0]->rect.y + frame.rows()[0]->rect.height + 0.5);
    }
}

// A cell merged down its column is laid in its first row; the rows it
// covers keep their own cells' heights, and what its text needs past them
// lands on the merge's last row. A lower part's own paragraphs stand at its
// row's top, or below the merge's text where that reaches into its row,
// never over it; an empty one (as files hold) takes no room. A merged cell
// at its middle or foot stands so in the merge's spare height.
TEST(Pagination, ACellMergedDownItsColumnGrowsTheMergesLastRow)
{
    struct Case {
        const char* what;
        int merged; // the merged cell's lines
        std::vector<int> neighbour; // the lines of the next column's cell, per row
        std::vector<double> heights;
        int32_t vertical = DocumentTableCellProperties::kVAlignNotSet;
        double lower = 0; // how much lower its first line stands than at the top
        int lowerLines = 0; // each lower part's lines of text (none: an empty paragraph)
    };
    const Case cases[] = {
        { "taller than its rows", 4, { 1, 1 }, { 18, 54 } },
        { "shorter than its rows", 1, { 2, 2 }, { 36, 36 } },
        { "over three rows", 5, { 1, 1, 1 }, { 18, 18, 54 } },
        { "its rows' own need wins", 3, { 1, 3 }, { 18, 54 } },
        { "at the merge's middle", 1, { 2, 2 }, { 36, 36 }, DocumentTableCellProperties::kVAlignCenter, 27 },
        { "at the merge's foot", 1, { 2, 2 }, { 36, 36 }, DocumentTableCellProperties::kVAlignBottom, 54 },
        { "at the middle of a merge it fills", 4, { 1, 1 }, { 18, 54 }, DocumentTableCellProperties::kVAlignCenter, 0 },
        { "a lower part's text below the merge's", 2, { 1, 1 }, { 18, 36 }, DocumentTableCellProperties::kVAlignNotSet,
            0, 1 },
        { "a lower part's text in its own row", 1, { 2, 2 }, { 36, 36 }, DocumentTableCellProperties::kVAlignNotSet, 0,
            2 },
    };
    double topLine = -1; // the first line's place below the table's top, at the top
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        Section1& section = doc.AddSection();
        doc.Lines(section, 1);
        Ref<Table1> table = Table1::Create();
        for (size_t r = 0; r < c.neighbour.size(); ++r) {
            TableRow1* row = table->NewRow_(kEnd);
            TableCell1* first = row->NewCell_(kEnd);
            if (r == 0) {
                doc.Lines(*first, c.merged, 10);
                Ref<DocumentTableCellProperties> properties = DocumentTableCellProperties::Create();
                properties->SetVAlign(c.vertical);
                first->SetTableCellProperties_(properties);
            } else {
                if (c.lowerLines > 0)
                    doc.Lines(*first, c.lowerLines, 80);
                else
                    doc.Add(*first, u"");
                first->SetMergedWithCellAbove_(true);
            }
            doc.Lines(*row->NewCell_(kEnd), c.neighbour[r], 50);
        }
        section.AddObject_(table, kEnd);
        doc.Lines(section, 1, 99);
        Ref<DocumentInfo> info = doc.Layout();
        ExpectFramesCoverText(*info);
        const ColumnInfo& body = *info->pageInfos()[0]->columnInfos()[0];
        ASSERT_GE(body.columnFrames().size(), 3u);
        ASSERT_EQ(body.columnFrames()[1]->kind(), ColumnFrame::Kind::Table);
        const auto& frame = static_cast<const TableFrame&>(*body.columnFrames()[1]);
        ASSERT_EQ(frame.rows().size(), c.heights.size());
        double total = 0;
        for (size_t r = 0; r < c.heights.size(); ++r) {
            EXPECT_NEAR(frame.rows()[r]->rect.height, c.heights[r], 0.5) << "row " << r;
            total += frame.rows()[r]->rect.height;
        }
        // The merged cell's text stands in its first row's frame, within
        // the rows it covers, and the paragraph below stands under them.
        const auto merged = Lines(*frame.rows()[0]->cells()[0]->columnInfo());
        ASSERT_EQ(merged.size(), static_cast<size_t>(c.merged));
        EXPECT_LE(merged.back().baseline + merged.back().descent, frame.rows()[0]->rect.y + total + 0.5);
        EXPECT_GE(body.columnFrames()[2]->rect.y + 0.5, frame.rows()[0]->rect.y + total);
        const double below = merged.front().baseline - frame.rows()[0]->rect.y;
        if (topLine < 0)
            topLine = below;
        EXPECT_NEAR(below - topLine, c.lower, 0.5);
        for (size_t r = 1; r < c.heights.size() && c.lowerLines > 0; ++r) {
            const auto part = Lines(*frame.rows()[r]->cells()[0]->columnInfo());
            ASSERT_FALSE(part.empty());
            EXPECT_GE(part.front().baseline - part.front().ascent + 0.5, merged.back().baseline + merged.back().descent)
                << "row " << r;
            EXPECT_LE(part.back().baseline + part.back().descent, frame.rows()[0]->rect.y + total + 0.5) << "row " << r;
        }
    }
}

// Header rows holding a merge stand again on every page as tall as on the
// first: the merge's two lines over the first row, the lower part's line
// below them.
TEST(Pagination, HeaderRowsHoldingAMergeStandAgainAsTall)
{
    Doc doc;
    Section1& section = doc.AddSection();
    doc.Lines(section, 1);
    Ref<Table1> table = Table1::Create();
    for (int r = 0; r < 80; ++r) {
        TableRow1* row = table->NewRow_(kEnd);
        row->SetRepeatsAsHeader_(r < 2);
        TableCell1* first = row->NewCell_(kEnd);
        doc.Lines(*first, r == 0 ? 2 : 1, r * 100);
        first->SetMergedWithCellAbove_(r == 1);
        doc.Lines(*row->NewCell_(kEnd), 1, r * 100 + 50);
    }
    section.AddObject_(table, kEnd);
    doc.Lines(section, 1, 9999);
    Ref<DocumentInfo> info = doc.Layout();
    ExpectFramesCoverText(*info);
    int64_t pages = 0;
    for (int64_t i = 0; CoreTextPageInfo* page = info->pageInfoForPage(i); ++i) {
        for (const Ref<ColumnFrame>& frame : page->columnInfos()[0]->columnFrames()) {
            if (frame->kind() != ColumnFrame::Kind::Table)
                continue;
            const auto& rows = static_cast<const TableFrame&>(*frame).rows();
            ASSERT_GE(rows.size(), 3u) << "page " << i;
            for (size_t r = 0; r < 2; ++r) {
                EXPECT_EQ(rows[r]->rowIndex, r) << "page " << i;
                EXPECT_NEAR(rows[r]->rect.height, r == 0 ? 18 : 36, 0.5) << "page " << i << " row " << r;
            }
            ++pages;
        }
    }
    EXPECT_GE(pages, 2);
}

// Header rows laid again on a later page stand as on the table's first:
// every cell as tall as its row (their lines and shading are drawn from the
// cells' frames) and a cell at its row's middle there again, whether the
// headers hold a merge down their column or not.
TEST(Pagination, RepeatedHeaderRowsStandAsOnTheTablesFirstPage)
{
    for (const bool merge : { false, true }) {
        SCOPED_TRACE(merge ? "a merge in the headers" : "plain headers");
        Doc doc;
        Section1& section = doc.AddSection();
        Ref<Table1> table = Table1::Create();
        for (int r = 0; r < 80; ++r) {
            TableRow1* row = table->NewRow_(kEnd);
            row->SetRepeatsAsHeader_(r < 2);
            TableCell1* first = row->NewCell_(kEnd);
            doc.Lines(*first, r == 0 ? 3 : 1, r * 100);
            first->SetMergedWithCellAbove_(merge && r == 1);
            TableCell1* second = row->NewCell_(kEnd);
            doc.Lines(*second, 1, r * 100 + 50);
            if (r == 0) {
                Ref<DocumentTableCellProperties> middle = DocumentTableCellProperties::Create();
                middle->SetVAlign(DocumentTableCellProperties::kVAlignCenter);
                second->SetTableCellProperties_(middle);
            }
        }
        section.AddObject_(table, kEnd);
        Ref<DocumentInfo> info = doc.Layout();
        int64_t later = 0;
        std::optional<double> middleLine;
        for (int64_t i = 0; CoreTextPageInfo* page = info->pageInfoForPage(i); ++i) {
            for (const Ref<ColumnFrame>& frame : page->columnInfos()[0]->columnFrames()) {
                if (frame->kind() != ColumnFrame::Kind::Table)
                    continue;
                for (const Ref<TableRowFrame>& row : static_cast<const TableFrame&>(*frame).rows()) {
                    if (row->rowIndex >= 2)
                        break;
                    ASSERT_GT(row->rect.height, 1.0) << "page " << i;
                    for (const Ref<TableCellFrame>& cell : row->cells())
                        EXPECT_NEAR(cell->containerFrameRect.height, row->rect.height, 0.01)
                            << "page " << i << " row " << row->rowIndex;
                    if (row->rowIndex != 0 || row->cells().size() < 2)
                        continue;
                    const auto lines = Lines(*row->cells()[1]->columnInfo());
                    ASSERT_EQ(lines.size(), 1u) << "page " << i;
                    const double below = lines[0].baseline - row->rect.y;
                    if (!middleLine)
                        middleLine = below;
                    EXPECT_NEAR(below, *middleLine, 0.01) << "page " << i;
                }
                later += i > 0;
            }
        }
        EXPECT_GE(later, 1);
        // The first page's middle cell stands a line below the row's top
        // where its row is three lines tall (not made so by a merge).
        ASSERT_TRUE(middleLine.has_value());
        if (!merge) {
            EXPECT_GT(*middleLine, 18.0);
        }
    }
}

// A table's grid wider than the body shrinks to its room: the body's
// width, and what it stands out into the left margin.
TEST(Pagination, ATableStandingOutIntoTheLeftMarginKeepsThatRoom)
{
    struct Case {
        const char* what;
        double indent; // inches
        double grid; // each of two columns, twips
        double first; // the first column's width, points
    };
    // Wider than the body, a grid stands out into the right margin and
    // shrinks only to end at the paper's edge (612 pt).
    const Case cases[] = {
        { "fits the body", 0, 3 * 1440, 216 },
        { "wider than the body", 0, 3.5 * 1440, 252 },
        { "wider than body and right margin", 0, 4 * 1440, 270 },
        { "wider, standing an inch out", -1, 3.75 * 1440, 270 },
        { "wider than body and outdent", -0.5, 4.5 * 1440, 288 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        Section1& section = doc.AddSection();
        doc.Lines(section, 1);
        Ref<Table1> table = Table1::Create();
        Ref<DocumentTableProperties> properties = DocumentTableProperties::Create();
        properties->SetHorzPositionOffset(c.indent);
        table->SetTableProperties_(properties.get());
        table->SetColumnWidth_(0, int32_t(c.grid));
        table->SetColumnWidth_(1, int32_t(c.grid));
        TableRow1* row = table->NewRow_(kEnd);
        doc.Lines(*row->NewCell_(kEnd), 1, 10);
        doc.Lines(*row->NewCell_(kEnd), 1, 20);
        row->SyncFirstCols();
        section.AddObject_(table, kEnd);
        doc.Lines(section, 1, 99);
        Ref<DocumentInfo> info = doc.Layout();
        ASSERT_EQ(PageCount(*info), 1);
        const ColumnInfo& body = *info->pageInfos()[0]->columnInfos()[0];
        ASSERT_GE(body.columnFrames().size(), 2u);
        ASSERT_EQ(body.columnFrames()[1]->kind(), ColumnFrame::Kind::Table);
        const auto& frame = static_cast<const TableFrame&>(*body.columnFrames()[1]);
        ASSERT_EQ(frame.rows().size(), 1u);
        const auto& cells = frame.rows()[0]->cells();
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_NEAR(cells[0]->containerFrameRect.x, 72 + c.indent * 72, 0.01);
        EXPECT_NEAR(cells[0]->containerFrameRect.width, c.first, 0.01);
        EXPECT_LE(cells[1]->containerFrameRect.x + cells[1]->containerFrameRect.width, 612.01);
    }
}

// A centred table wider than its column keeps the file's widths and stands
// out on both sides alike; a right-aligned one stands out to the left. Only
// past the nearer paper edge does the grid shrink, or to the column when
// the table's width is a share of it.
TEST(Pagination, AWideCentredOrRightAlignedTableStandsOutOfItsColumn)
{
    const struct {
        const char* what;
        int32_t alignment; // 2 right, 3 centred
        double grid; // each of two columns, points
        double x, first; // the table's left edge and first column, points
        bool share = false; // the table's width is all of the column's
    } cases[] = {
        { "centred, fits", 3, 216, 72 + 18, 216 },
        { "centred, wider than the column", 3, 252, 72 - 18, 252 },
        { "centred, wider than the paper", 3, 360, 0, 306 },
        { "right-aligned, fits", 2, 216, 72 + 36, 216 },
        { "right-aligned, wider than the column", 2, 252, 72 - 36, 252 },
        { "right-aligned, wider than the paper's room", 2, 324, 0, 270 },
        { "centred, wider, as wide as the column", 3, 252, 72, 234, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        Section1& section = doc.AddSection();
        Ref<Table1> table = Table1::Create();
        TableRow1* row = table->NewRow_(kEnd);
        for (int i = 0; i < 2; ++i)
            doc.Add(*row->NewCell_(kEnd), u"cell");
        table->SetColumnWidth_(0, int32_t(c.grid * 20));
        table->SetColumnWidth_(1, int32_t(c.grid * 20));
        Ref<DocumentTableProperties> properties = DocumentTableProperties::Create(table.get());
        properties->SetHorzPositionOffsetFrom(c.alignment);
        if (c.share)
            properties->SetPreferredWidth(DocumentPropWidth::Create(1, 0, 100));
        table->SetTableProperties_(properties.get());
        section.AddObject_(table, kEnd);
        doc.Add(section, u"after");
        Ref<DocumentInfo> info = doc.Layout();
        const ColumnInfo& column = *info->pageInfoForPage(0)->columnInfos().front();
        ASSERT_GE(column.columnFrames().size(), 1u);
        ASSERT_EQ(column.columnFrames()[0]->kind(), ColumnFrame::Kind::Table);
        const auto& frame = static_cast<const TableFrame&>(*column.columnFrames()[0]);
        ASSERT_EQ(frame.rows().size(), 1u);
        const auto& cells = frame.rows()[0]->cells();
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_NEAR(cells[0]->containerFrameRect.x, c.x, 0.01);
        EXPECT_NEAR(cells[0]->containerFrameRect.width, c.first, 0.01);
        EXPECT_NEAR(cells[1]->containerFrameRect.width, c.first, 0.01);
    }
}

TEST(Pagination, ATableEndingAtThePagesFootIsNotLaidAgainOnTheNext)
{
    // 30 lines take 540 of the 648-point body; two rows of three lines of
    // the pitch fill the rest exactly or to within 3 points. What follows
    // places nothing there: a paragraph starts the next page (not the
    // table again); the empty paragraph closing a section before a new
    // page's section hangs past the foot (no page holds only it).
    const struct {
        double pitch;
        bool sectionEnds;
    } cases[] = { { 18.0, false }, { 17.5, false }, { 18.0, true }, { 17.5, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pitch) + (c.sectionEnds ? " section ends" : ""));
        Doc doc;
        Section1& section = doc.AddSection();
        doc.Lines(section, 30);
        Ref<Table1> table = Table1::Create();
        for (int r = 0; r < 2; ++r) {
            TableRow1* row = table->NewRow_(kEnd);
            for (int col = 0; col < 2; ++col) {
                TableCell1& cell = *row->NewCell_(kEnd);
                doc.Lines(cell, 3, 100 + r * 10 + col * 3);
                for (uint32_t i = 0; i < cell.GetObjectCount(); ++i)
                    Doc::Style(*static_cast<Paragraph1*>(cell.GetObjectEx(i)), c.pitch);
            }
        }
        section.AddObject_(table, kEnd);
        if (c.sectionEnds) {
            doc.Add(section, u"");
            doc.Add(doc.AddSection(Section1::kNextPage), u"after");
        } else {
            doc.Add(section, u"after");
        }
        Ref<DocumentInfo> info = doc.Layout();
        ASSERT_EQ(PageCount(*info), 2);
        auto tablesOn = [&](int page) {
            int found = 0;
            for (const Ref<ColumnFrame>& frame : info->pageInfos()[page]->columnInfos()[0]->columnFrames())
                found += frame->kind() == ColumnFrame::Kind::Table;
            return found;
        };
        EXPECT_EQ(tablesOn(0), 1);
        EXPECT_EQ(tablesOn(1), 0);
        const std::vector<ParagraphFrame::LinePlacement> second = Lines(*info->pageInfos()[1]->columnInfos()[0]);
        ASSERT_FALSE(second.empty());
        EXPECT_GT(second[0].length, 1u);
        // The hung paragraph stands in no frame.
        if (!c.sectionEnds)
            ExpectFramesCoverText(*info);
    }
}

TEST(Pagination, ARowOfAnExactHeightShowsOnlyTheLinesThatFitInIt)
{
    // A first row of five 18-point lines under each height rule; the second
    // row's text starts below the first row's last line drawn where the
    // row has room for a line.
    const struct {
        const char* what;
        bool specified, exact;
        double points;
        size_t lines; // drawn in the first row's cell
        double rowHeight;
    } cases[] = {
        { "unset: the row grows", false, false, 0, 5, 90 },
        { "at least 36: the row grows", true, false, 36, 5, 90 },
        { "at least 120: the row keeps it", true, false, 120, 5, 120 },
        { "exactly 36: two lines", true, true, 36, 2, 36 },
        // Its one line stands over the next row's top, as the file asks.
        { "exactly 9: still its first line", true, true, 9, 1, 9 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        Section1& section = doc.AddSection();
        Ref<Table1> table = Table1::Create();
        TableRow1* first = table->NewRow_(kEnd);
        doc.Lines(*first->NewCell_(kEnd), 5);
        first->SetHeight_(c.specified, c.points / 72, c.exact);
        doc.Lines(*table->NewRow_(kEnd)->NewCell_(kEnd), 1, 50);
        section.AddObject_(table, kEnd);
        doc.Add(section, u"after");
        Ref<DocumentInfo> info = doc.Layout();
        ASSERT_EQ(PageCount(*info), 1);
        const TableFrame* frame = nullptr;
        for (const Ref<ColumnFrame>& placed : info->pageInfos()[0]->columnInfos()[0]->columnFrames())
            if (placed->kind() == ColumnFrame::Kind::Table)
                frame = static_cast<const TableFrame*>(placed.get());
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->rows().size(), 2u);
        const TableRowFrame& row = *frame->rows()[0];
        EXPECT_NEAR(row.rect.height, c.rowHeight, 0.5);
        const auto lines = Lines(*row.cells()[0]->columnInfo());
        EXPECT_EQ(lines.size(), c.lines);
        const auto below = Lines(*frame->rows()[1]->cells()[0]->columnInfo());
        ASSERT_EQ(below.size(), 1u);
        for (const auto& line : lines) {
            if (c.rowHeight >= 18) {
                EXPECT_LT(line.baseline, below[0].baseline - 17);
            }
        }
    }
}

TEST(Pagination, CellsKeepTheirTopAndBottomMarginsAroundTheirText)
{
    // A table's cell margins of 0.1 and 0.05 inch stand above and below
    // each cell's text: its rows are 10.8 points taller, its text 7.2 lower;
    // rows split across a page keep them too.
    auto layout = [](bool margined, int rows, int lines) {
        auto doc = std::make_unique<Doc>();
        Section1& section = doc->AddSection();
        doc->Lines(section, 1);
        Ref<Table1> table = Table1::Create();
        if (margined) {
            Ref<DocumentTableProperties> properties = DocumentTableProperties::Create(table.get());
            Ref<DocumentTablePropCellMargins> margins = DocumentTablePropCellMargins::Create();
            margins->SetSide(
                DocumentTablePropCellMargins::kTop, DocumentPropWidth::Create(DocumentPropWidth::kAbsolute, 0.1, 0));
            margins->SetSide(DocumentTablePropCellMargins::kBottom,
                DocumentPropWidth::Create(DocumentPropWidth::kAbsolute, 0.05, 0));
            properties->SetCellMargins(margins);
            table->SetTableProperties_(properties.get());
        }
        for (int r = 0; r < rows; ++r)
            doc->Lines(*table->NewRow_(kEnd)->NewCell_(kEnd), lines, r * 100);
        section.AddObject_(table, kEnd);
        doc->Lines(section, 1, 999);
        Ref<DocumentInfo> info = doc->Layout();
        return std::make_pair(std::move(doc), std::move(info));
    };
    auto rowsOf = [](DocumentInfo& info, int page) {
        CoreTextPageInfo* at = info.pageInfoForPage(page);
        if (!at || at->columnInfos().empty())
            return std::vector<Ref<TableRowFrame>>();
        for (const Ref<ColumnFrame>& frame : at->columnInfos()[0]->columnFrames())
            if (frame->kind() == ColumnFrame::Kind::Table)
                return static_cast<const TableFrame&>(*frame).rows();
        return std::vector<Ref<TableRowFrame>>();
    };
    auto [plainDoc, plain] = layout(false, 2, 1);
    auto [marginedDoc, margined] = layout(true, 2, 1);
    const auto plainRows = rowsOf(*plain, 0), marginedRows = rowsOf(*margined, 0);
    ASSERT_EQ(plainRows.size(), 2u);
    ASSERT_EQ(marginedRows.size(), 2u);
    for (size_t r = 0; r < 2; ++r) {
        ASSERT_FALSE(plainRows[r]->cells().empty() || marginedRows[r]->cells().empty());
        EXPECT_NEAR(marginedRows[r]->rect.height, plainRows[r]->rect.height + 10.8, 0.01) << r;
        const auto plainLines = Lines(*plainRows[r]->cells()[0]->columnInfo());
        const auto marginedLines = Lines(*marginedRows[r]->cells()[0]->columnInfo());
        ASSERT_EQ(plainLines.size(), 1u);
        ASSERT_EQ(marginedLines.size(), 1u);
        EXPECT_NEAR(marginedLines[0].baseline - marginedRows[r]->rect.y,
            plainLines[0].baseline - plainRows[r]->rect.y + 7.2, 0.01)
            << r;
    }
    // One row of 40 lines splits; on each page its text keeps clear of the
    // margins.
    auto [longDoc, split] = layout(true, 1, 40);
    ASSERT_GE(PageCount(*split), 2);
    for (int page = 0; page < 2; ++page) {
        const auto rows = rowsOf(*split, page);
        ASSERT_EQ(rows.size(), 1u) << page;
        ASSERT_FALSE(rows[0]->cells().empty()) << page;
        const auto lines = Lines(*rows[0]->cells()[0]->columnInfo());
        ASSERT_FALSE(lines.empty()) << page;
        EXPECT_GE(lines.front().baseline - lines.front().ascent, rows[0]->rect.y + 7.2 - 0.01) << page;
        if (page == 0) {
            EXPECT_LE(lines.back().baseline + lines.back().descent, 720 - 3.6 + 0.01);
        }
    }
    ExpectFramesCoverText(*split);
}

TEST(Pagination, AnEmptyParagraphClosingACellAfterItsTableTakesNoRoom)
{
    // What follows the nested table in the outer cell, and how much taller
    // than the nested table alone the outer row grows.
    const struct {
        const char* name;
        std::vector<std::u16string_view> after;
        double taller; // points
    } cases[] = {
        { "nothing", {}, 0 },
        { "an empty paragraph", { u"" }, 0 },
        { "a line", { u"after" }, 18 },
        { "an empty paragraph, then a line", { u"", u"after" }, 36 },
        { "a line, then an empty paragraph", { u"after", u"" }, 36 },
    };
    double alone = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc;
        Section1& section = doc.AddSection();
        Ref<Table1> outer = Table1::Create();
        TableCell1& cell = *outer->NewRow_(kEnd)->NewCell_(kEnd);
        Ref<Table1> nested = Table1::Create();
        doc.Lines(*nested->NewRow_(kEnd)->NewCell_(kEnd), 2);
        cell.AddObject_(nested, kEnd);
        for (std::u16string_view text : c.after)
            doc.Add(cell, text);
        section.AddObject_(outer, kEnd);
        doc.Lines(section, 1, 99);
        Ref<DocumentInfo> info = doc.Layout();
        ASSERT_TRUE(info->pageInfoForPage(0));
        const auto& frames = info->pageInfoForPage(0)->columnInfos()[0]->columnFrames();
        ASSERT_EQ(frames.size(), 2u);
        ASSERT_EQ(frames[0]->kind(), ColumnFrame::Kind::Table);
        const auto& rows = static_cast<const TableFrame&>(*frames[0]).rows();
        ASSERT_EQ(rows.size(), 1u);
        if (c.after.empty())
            alone = rows[0]->rect.height;
        EXPECT_NEAR(rows[0]->rect.height, alone + c.taller, 0.01);
        // The text below starts under the row.
        EXPECT_NEAR(frames[1]->rect.y, rows[0]->rect.y + rows[0]->rect.height, 0.01);
        // The nested table's frame, and one for each paragraph laid out:
        // all but an empty one closing the cell.
        const bool closing = c.after.size() == 1 && c.after[0].empty();
        const auto& cellFrames = rows[0]->cells()[0]->columnInfo()->columnFrames();
        EXPECT_EQ(cellFrames.size(), 1 + c.after.size() - (closing ? 1 : 0));
    }
}

// A paragraph whose text and mark are all hidden takes no room, neither a
// line nor its spacing; one with something shown (its text or its mark)
// keeps its line, as does a wholly hidden one ending its section or being
// its cell's only paragraph.
// A line of blanks alone stands in the paragraph's own face; a DOC
// paragraph whose text is one run has that run's formatting as its own (a
// form's line of one tab, 12 pt in a paragraph of an 11 pt style, is 12 pt
// tall), where a paragraph held by no DOC file keeps its style's face.
TEST(Pagination, ADOCParagraphOfOneBlankRunStandsInThatRunsFace)
{
    const struct {
        const char* name;
        bool doc;
        std::u16string text;
        double size; // the blank run's size, the paragraph's own is 8 pt
        double expected; // the face size the line stands in
        double markSize = 0; // the size the mark sets, 0: none
    } cases[] = {
        { "DOC, one tab run", true, u"\t", 20, 20 },
        { "DOC, a mark of its own size", true, u"\t", 20, 6, 6 },
        { "DOC, two tab runs and a sized mark", true, u"\t", 20, 7, 7 },
        { "no DOC file, a sized mark", false, u"\t", 20, 8, 6 },
        { "DOC, one run of spaces", true, u"  ", 20, 20 },
        { "DOC, one smaller run", true, u"\t", 6, 6 },
        { "no DOC file", false, u"\t", 20, 8 },
        { "DOC, text that inks", true, u"ab", 20, 20 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc;
        Section1& section = doc.AddSection();
        for (int i = 0; i < 3; ++i) {
            Paragraph1* paragraph = section.NewParagraphEx(kEnd, true);
            Doc::Style(*paragraph, 0);
            paragraph->GetOrCreateCharacterStyle()->SetFontSize(8);
            TextRun* run = paragraph->NewTextRun(kEnd);
            run->SetText_(*String::Create(i == 1 ? std::u16string_view(c.text) : u"line"));
            run->GetOrCreateCharacterStyle()->SetFontSize(i == 1 ? c.size : 8);
            if (i == 1 && std::string_view(c.name).find("two tab runs") != std::string_view::npos) {
                TextRun* second = paragraph->NewTextRun(kEnd);
                second->SetText_(*String::Create(u"\t"));
                second->GetOrCreateCharacterStyle()->SetFontSize(c.size);
                second->GetOrCreateCharacterStyle()->SetBold_(true);
            }
        }
        RefPtr<Document1> laid = doc.document;
        if (c.doc) {
            RefPtr<Data> bytes = DOCReaderWriter::DocumentToDOCData(doc.document.get(), nullptr, nullptr);
            ASSERT_TRUE(bytes);
            laid = DOCReaderWriter::DocumentFromDOCData(bytes.get(), nullptr, nullptr);
            ASSERT_TRUE(laid);
        }
        // The mark's own formatting, as the DOC reader keeps it.
        if (c.markSize > 0) {
            auto* read = dynamic_cast<Section1*>(laid->GetDocumentContent()->GetObjectEx(0));
            auto* blank = read ? dynamic_cast<Paragraph1*>(read->GetObjectEx(1)) : nullptr;
            ASSERT_TRUE(blank);
            blank->GetOrCreateInitialCharacterStyle()->SetFontSize(c.markSize);
        }
        laid->GetDocumentContent()->ClearCache();
        Ref<DocumentInfo> info = DocumentLayoutHelper::documentInfoFromDocument(*laid, 72);
        const auto& frames = info->pageInfoForPage(0)->columnInfos()[0]->columnFrames();
        ASSERT_GE(frames.size(), 3u);
        EXPECT_NEAR(frames[1]->rect.height, Font::CreateWithUTF8("Liberation Serif", c.expected)->lineHeight(), 0.06);
    }
}

TEST(Pagination, AWhollyHiddenParagraphTakesNoRoom)
{
    enum Place { kBetweenLines, kEndingTheSection, kAfterALineInACell, kAloneInACell };
    const struct {
        const char* name;
        bool textHidden, markHidden;
        Place place;
        // Points the column grows by over the same without it (an empty
        // paragraph in its stead alone in a cell; the space after the last
        // paragraph of a section is not counted).
        double taller;
    } cases[] = {
        { "hidden text and mark", true, true, kBetweenLines, 0 },
        { "hidden text, shown mark", true, false, kBetweenLines, 30 },
        { "shown text, hidden mark", false, true, kBetweenLines, 30 },
        { "hidden, ending its section", true, true, kEndingTheSection, 18 },
        { "hidden, after a line in a cell", true, true, kAfterALineInACell, 0 },
        { "hidden, alone in a cell", true, true, kAloneInACell, 12 },
    };
    // The bottom of what the column holds, with or without the paragraph.
    auto bottom = [](const auto& c, bool with) {
        Doc doc;
        Section1& section = doc.AddSection();
        doc.Lines(section, 1);
        BaseChildObject1* holder = &section;
        Ref<Table1> table = Table1::Create();
        if (c.place == kAfterALineInACell || c.place == kAloneInACell) {
            TableCell1& cell = *table->NewRow_(kEnd)->NewCell_(kEnd);
            if (c.place == kAfterALineInACell)
                doc.Lines(cell, 1, 50);
            else if (!with)
                doc.Add(cell, u"");
            section.AddObject_(table, kEnd);
            holder = &cell;
        }
        if (with) {
            Paragraph1& hidden = doc.Add(*holder, u"a note for the author alone");
            hidden.GetOrCreateParagraphStyle()->GetMarginInfoForWriting()->SetBottomMargin_(12.0 / 72);
            hidden.GetOrCreateInitialCharacterStyle()->SetHidden_(c.markHidden);
            static_cast<TextRun*>(hidden.GetObjectEx(0))->GetOrCreateCharacterStyle()->SetHidden_(c.textHidden);
        }
        if (c.place != kEndingTheSection)
            doc.Lines(section, 1, 99);
        Ref<DocumentInfo> info = doc.Layout();
        EXPECT_EQ(PageCount(*info), 1);
        const auto& frames = info->pageInfoForPage(0)->columnInfos()[0]->columnFrames();
        return frames.empty() ? 0.0 : frames.back()->rect.y + frames.back()->rect.height;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(bottom(c, true) - bottom(c, false), c.taller, 0.01);
    }
}

// A row that does not fit splits between its cells' lines when each cell
// places some; the next page goes on in each cell where it stopped. A row
// that may not split moves whole.
TEST(Pagination, ARowSplitsBetweenItsCellsLinesUnlessItMayNot)
{
    // A row whose first cell opens with a paragraph kept with the next
    // moves whole too; one kept further down its cell still splits.
    struct Case {
        const char* name;
        bool cantSplit;
        int keptParagraph; // in the first cell; -1 for none
        bool moves;
    };
    const Case cases[] = {
        { "splits", false, -1, false },
        { "may not split", true, -1, true },
        { "its first paragraph keeps with the next", false, 0, true },
        { "a later paragraph keeps with the next", false, 3, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc;
        Section1& section = doc.AddSection();
        doc.Lines(section, 30);
        Ref<Table1> table = Table1::Create();
        TableRow1* row = table->NewRow_(kEnd);
        // Ten lines in the first cell, one in the second: 180 points, with
        // 108 left on the first page.
        TableCell1* first = row->NewCell_(kEnd);
        doc.Lines(*first, 10, 100);
        doc.Lines(*row->NewCell_(kEnd), 1, 200);
        if (c.keptParagraph >= 0)
            static_cast<DocumentParagraphStyle*>(
                static_cast<Paragraph1*>(first->GetObjectEx(static_cast<uint32_t>(c.keptParagraph)))
                    ->GetOrCreateParagraphStyle())
                ->SetKeepNext_(true);
        if (c.cantSplit) {
            Ref<DocumentTableRowProperties> properties = DocumentTableRowProperties::Create();
            properties->SetCantSplit(true);
            row->SetTableRowProperties_(properties);
        }
        section.AddObject_(table, kEnd);
        doc.Lines(section, 1, 99);
        Ref<DocumentInfo> info = doc.Layout();
        ASSERT_EQ(PageCount(*info), 2);
        auto cellLines = [&](int page, size_t cell) {
            for (const Ref<ColumnFrame>& frame : info->pageInfos()[page]->columnInfos()[0]->columnFrames())
                if (frame->kind() == ColumnFrame::Kind::Table) {
                    const auto& rows = static_cast<const TableFrame&>(*frame).rows();
                    return rows.empty() ? size_t(99) : Lines(*rows[0]->cells()[cell]->columnInfo()).size();
                }
            return size_t(0);
        };
        if (c.moves) {
            EXPECT_EQ(cellLines(0, 0), 0u);
            EXPECT_EQ(cellLines(1, 0), 10u);
            EXPECT_EQ(cellLines(1, 1), 1u);
        } else {
            // Six lines of the first cell fit, with the second cell's one.
            EXPECT_EQ(cellLines(0, 0), 6u);
            EXPECT_EQ(cellLines(0, 1), 1u);
            EXPECT_EQ(cellLines(1, 0), 4u);
            EXPECT_EQ(cellLines(1, 1), 0u);
            const ColumnInfo& next = *info->pageInfos()[1]->columnInfos()[0];
            const auto& rows = static_cast<const TableFrame&>(*next.columnFrames()[0]).rows();
            const auto lines = Lines(*rows[0]->cells()[0]->columnInfo());
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(
                std::u16string(doc.Content().GetTextInRange(lines[0].start, lines[0].start + 8)->View()), u"line 106");
        }
        ExpectFramesCoverText(*info);
    }
}

// A row kept whole that is taller than a page moves on, then splits where
// it stands first on its page, so that every line comes out.
TEST(Pagination, AKeptRowTallerThanAPageSplitsAtThePageTop)
{
    Doc doc;
    Section1& section = doc.AddSection();
    doc.Lines(section, 1);
    Ref<Table1> table = Table1::Create();
    TableRow1* row = table->NewRow_(kEnd);
    TableCell1* cell = row->NewCell_(kEnd);
    doc.Lines(*cell, 50, 100);
    static_cast<DocumentParagraphStyle*>(static_cast<Paragraph1*>(cell->GetObjectEx(0))->GetOrCreateParagraphStyle())
        ->SetKeepNext_(true);
    section.AddObject_(table, kEnd);
    doc.Lines(section, 1, 99);
    Ref<DocumentInfo> info = doc.Layout();
    // The opening line alone, then the row's 50 lines over two pages.
    ASSERT_EQ(PageCount(*info), 3);
    size_t lines = 0;
    for (int page = 0; page < 3; ++page)
        for (const Ref<ColumnFrame>& frame : info->pageInfos()[page]->columnInfos()[0]->columnFrames())
            if (frame->kind() == ColumnFrame::Kind::Table)
                for (const auto& laid : static_cast<const TableFrame&>(*frame).rows())
                    lines += Lines(*laid->cells()[0]->columnInfo()).size();
    EXPECT_EQ(lines, 50u);
    ExpectFramesCoverText(*info);
}

// In a row split at the foot of the body, a cell's multiple-spaced line
// whose text fits is taken and its blank hangs past the foot, as in the
// body's own column.
TEST(Pagination, ASplitCellsLastLineMayHangItsBlankPastTheFoot)
{
    Doc doc;
    Section1& section = doc.AddSection();
    doc.Lines(section, 30);
    Ref<Table1> table = Table1::Create();
    TableRow1* row = table->NewRow_(kEnd);
    TableCell1* cell = row->NewCell_(kEnd);
    doc.Lines(*cell, 10, 100);
    for (uint32_t i = 0; i < cell->GetObjectCount(); ++i)
        static_cast<Paragraph1*>(cell->GetObjectEx(i))
            ->GetOrCreateParagraphStyle()
            ->GetLineSpacingForWriting()
            ->SetLineSpacingMultiplier_(2, 0);
    doc.Lines(*row->NewCell_(kEnd), 1, 200);
    section.AddObject_(table, kEnd);
    Ref<DocumentInfo> info = doc.Layout();
    ASSERT_GE(PageCount(*info), 2);
    const ColumnInfo& column = *info->pageInfos()[0]->columnInfos()[0];
    ASSERT_EQ(column.columnFrames().back()->kind(), ColumnFrame::Kind::Table);
    const auto& rows = static_cast<const TableFrame&>(*column.columnFrames().back()).rows();
    ASSERT_EQ(rows.size(), 1u);
    // 108 points left: three 27.6-point lines, and the text of a fourth.
    const auto lines = Lines(*rows[0]->cells()[0]->columnInfo());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_LT(lines.back().baseline + lines.back().descent, 720);
    ExpectFramesCoverText(*info);
}

// A split row whose cell holds a table with a row taller than a page: the
// inner row does not split, and pagination still ends.
TEST(Pagination, ASplitRowAroundATallNestedRowEnds)
{
    Doc doc;
    Section1& section = doc.AddSection();
    doc.Lines(section, 30);
    Ref<Table1> outer = Table1::Create();
    TableRow1* row = outer->NewRow_(kEnd);
    TableCell1* cell = row->NewCell_(kEnd);
    doc.Lines(*cell, 2, 100);
    Ref<Table1> inner = Table1::Create();
    doc.Lines(*inner->NewRow_(kEnd)->NewCell_(kEnd), 50, 200);
    cell->AddObject_(inner, kEnd);
    doc.Lines(*cell, 1, 300);
    doc.Lines(*row->NewCell_(kEnd), 1, 400);
    section.AddObject_(outer, kEnd);
    doc.Lines(section, 1, 99);
    Ref<DocumentInfo> info = doc.Layout();
    EXPECT_GE(PageCount(*info), 2);
    EXPECT_LE(PageCount(*info), 4);
}

TEST(Pagination, LayoutIsLazyAndPagesPastTheEndAreOrphaned)
{
    Doc doc;
    Section1& section = doc.AddSection();
    for (int i = 0; i < 300; ++i) {
        Paragraph1& p = doc.Add(section, u"page");
        if (i + 1 < 300)
            p.NewPageBreak(kEnd);
    }
    Ref<DocumentInfo> info = doc.Layout();
    ASSERT_TRUE(info->pageInfoForPage(0));
    EXPECT_EQ(info->pagesLaidOut, 1u);
    EXPECT_EQ(info->pageCount(), 1);
    // Page 300 first: every page before it once, in order, no recursion.
    ASSERT_TRUE(info->pageInfoForPage(299));
    EXPECT_EQ(info->pagesLaidOut, 300u);
    EXPECT_FALSE(info->pageInfoForPage(300));
    EXPECT_FALSE(info->pageInfoForPage(100000));

    // Text removed after a layout: the pages past its new end move out.
    Doc shrinking;
    Section1& s = shrinking.AddSection();
    shrinking.Lines(s, 100);
    Ref<DocumentInfo> state = shrinking.Layout();
    ASSERT_EQ(PageCount(*state), 3);
    while (s.GetObjectCount() > 10)
        s.RemoveObject(s.GetObjectCount() - 1);
    shrinking.Content().ClearCache();
    state->pageInfos()[0]->setNeedsLayout(false);
    ASSERT_TRUE(state->pageInfoForPage(0));
    EXPECT_EQ(state->pageCount(), 1);
    EXPECT_EQ(state->orphanedPageInfos().size(), 2u);
    for (const Ref<CoreTextPageInfo>& page : state->orphanedPageInfos())
        EXPECT_TRUE(page->markedForDeletion);
}

TEST(Pagination, EveryPageTakesSomethingWhateverTheGeometry)
{
    struct Case {
        const char* name;
        double paperWidth, paperHeight, margin;
        uint32_t columns;
        double spacing;
    };
    const Case cases[] = {
        { "no printable height", 8.5, 2, 1.5, 1, 0.5 },
        { "no printable width", 2, 11, 1.5, 1, 0.5 },
        { "no columns", 8.5, 11, 1, 0, 0.5 },
        { "a million columns", 8.5, 11, 1, 1000000, 0.5 },
        { "spacing wider than the page", 8.5, 11, 1, 3, 100 },
        { "a page a million inches wide", 1e6, 11, 1, 1, 0.5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc doc;
        Section1& section = doc.AddSection(Section1::kNextPage, c.columns);
        section.GetOrCreatePaperInfo()->SetWidth_(c.paperWidth);
        section.GetOrCreatePaperInfo()->SetHeight_(c.paperHeight);
        for (auto set : { &MarginInfo::SetTopMargin_, &MarginInfo::SetBottomMargin_, &MarginInfo::SetLeftMargin_,
                 &MarginInfo::SetRightMargin_ })
            (section.GetMarginInfoForWriting()->*set)(c.margin);
        section.SetColumnSpacing_(c.spacing);
        doc.Lines(section, 5);
        Ref<DocumentInfo> info = doc.Layout();
        const int64_t pages = PageCount(*info);
        EXPECT_GE(pages, 1);
        EXPECT_LE(pages, static_cast<int64_t>(info->textLength()));
        ExpectFramesCoverText(*info);
    }
}

// A note of the given lines of text at the end of the paragraph.
FootEndNote& AddNote(Doc& doc, Paragraph1& paragraph, bool endnote, int lines, uint32_t number)
{
    FootEndNote* note = paragraph.NewFootEndNote(endnote);
    note->SetNumber_(number);
    std::u16string text;
    for (int i = 0; i < lines * 12; ++i)
        text += u"note words ";
    note->SetText_(*String::Create(text));
    doc.Content().ClearCache();
    doc.Content().AddedFootEndNoteAtLocation(note, note->GetGlyphOffset());
    return *note;
}

TEST(Pagination, HostileStructuresStillPaginate)
{
    // Tables nested past the deepest laid out as tables: those lay out as
    // their text.
    Doc nested;
    Section1& section = nested.AddSection();
    nested.Lines(section, 1);
    Ref<Table1> outer = Table1::Create();
    Table1* table = outer.get();
    for (int depth = 0; depth < 36; ++depth) {
        TableCell1* cell = table->NewRow_(kEnd)->NewCell_(kEnd);
        nested.Add(*cell, u"deep");
        Ref<Table1> inner = Table1::Create();
        Table1* next = inner.get();
        cell->AddObject_(inner, kEnd);
        nested.Add(*cell, u"after");
        table = next;
    }
    table->NewRow_(kEnd)->NewCell_(kEnd);
    nested.Add(*table->GetRow(0)->GetObjectEx(0), u"bottom");
    section.AddObject_(outer, kEnd);
    nested.Lines(section, 1, 1);
    Ref<DocumentInfo> deep = nested.Layout();
    EXPECT_GE(PageCount(*deep), 1);

    // A footnote taller than the page: the page still ends and the text
    // goes on.
    Doc tall;
    Section1& body = tall.AddSection();
    tall.Lines(body, 10);
    AddNote(tall, *static_cast<Paragraph1*>(body.GetObjectEx(2)), false, 300, 1);
    Ref<DocumentInfo> info = tall.Layout();
    const int64_t pages = PageCount(*info);
    EXPECT_GE(pages, 1);
    EXPECT_LE(pages, 10);
    ExpectFramesCoverText(*info);
}

// Where the last page's last frame ends.
uint32_t LastPageEnd(DocumentInfo& info)
{
    uint32_t end = 0;
    for (int64_t i = 0; CoreTextPageInfo* page = info.pageInfoForPage(i); ++i)
        for (const Ref<ColumnInfo>& column : page->columnInfos())
            for (const Ref<ColumnFrame>& frame : column->columnFrames())
                if (frame->endPosition())
                    end = std::max(end, static_cast<uint32_t>(frame->endPosition()->GetGlyphOffset()));
    return end;
}

TEST(Pagination, HostileTablesLayOutBoundedOnEveryPage)
{
    struct Case {
        const char* what;
        std::vector<int32_t> grid; // twips
        uint32_t cells; // a row
        uint32_t rows;
        int lines; // a cell
    };
    const Case cases[] = {
        { "rows of no cells", {}, 0, 30, 1 },
        { "six hundred cells a row", {}, 600, 1, 1 },
        { "ten thousand grid columns", std::vector<int32_t>(10000, 1), 3, 10, 1 },
        { "negative and huge grid widths", { -5000, 2000000000, -1, 0 }, 4, 40, 2 },
        { "a grid of three under rows of seven", { 1440, 1440, 1440 }, 7, 40, 2 },
        { "a row taller than a page", { 4320, 4320 }, 2, 2, 80 },
        // Past the 4,096 columns a grid holds; empty cells (one mark each).
        { "five thousand cells a row", {}, 5000, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        Section1& section = doc.AddSection();
        doc.Lines(section, 1);
        Ref<Table1> table = Table1::Create();
        for (uint32_t g = 0; g < c.grid.size(); ++g)
            table->SetColumnWidth_(g, c.grid[g]);
        for (uint32_t r = 0; r < c.rows; ++r) {
            TableRow1* row = table->NewRow_(kEnd);
            row->SetRepeatsAsHeader_(r < 2);
            for (uint32_t k = 0; k < c.cells; ++k) {
                TableCell1* cell = row->NewCell_(kEnd);
                if (c.lines > 0)
                    doc.Lines(*cell, c.lines, int(r * 100 + k));
                else
                    doc.Add(*cell, u"");
            }
            row->SyncFirstCols();
        }
        section.AddObject_(table, kEnd);
        doc.Lines(section, 1, 9999);
        Ref<DocumentInfo> info = doc.Layout();
        const int64_t pages = PageCount(*info);
        EXPECT_GE(pages, 1);
        EXPECT_LE(pages, 400);
        // Rows of no cells hold only their own marks, which no frame shows.
        if (c.cells > 0)
            ExpectFramesCoverText(*info);
        else
            EXPECT_GE(LastPageEnd(*info) + 1, info->textLength());
        // Every cell has a place, from the body's left edge (less a cell
        // margin where a table stands outdented) to the paper's right edge:
        // a cell past the grid stands in the table's room, not past the
        // page's edge.
        size_t outside = 0;
        for (int64_t i = 0; i < pages; ++i)
            for (const Ref<ColumnFrame>& frame : info->pageInfos()[size_t(i)]->columnInfos()[0]->columnFrames())
                if (frame->kind() == ColumnFrame::Kind::Table)
                    for (const Ref<TableRowFrame>& row : static_cast<const TableFrame&>(*frame).rows())
                        for (const Ref<TableCellFrame>& cell : row->cells()) {
                            const GraphicsRect& box = cell->containerFrameRect;
                            EXPECT_TRUE(std::isfinite(box.x));
                            EXPECT_TRUE(std::isfinite(box.y));
                            outside += box.x < 72 - 6 || box.x + box.width > 612 + 0.5;
                        }
        EXPECT_EQ(outside, 0u);
    }
}

TEST(Pagination, AParagraphTallerThanThePageGoesOnOverPages)
{
    Doc doc;
    Section1& section = doc.AddSection();
    std::u16string words;
    for (int i = 0; i < 3000; ++i)
        words += u"word ";
    doc.Add(section, words);
    Ref<DocumentInfo> info = doc.Layout();
    const int64_t pages = PageCount(*info);
    EXPECT_GE(pages, 2);
    ExpectFramesCoverText(*info);
    // The continuation starts on the line after the last one placed.
    const auto first = Lines(*info->pageInfos()[0]->columnInfos()[0]);
    const auto second = Lines(*info->pageInfos()[1]->columnInfos()[0]);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front().start, first.back().start + first.back().length);
    EXPECT_EQ(first.size(), 36u);
}

// A paragraph of many pages is laid out a part at a time: its lines, page
// after page, are those of the whole paragraph's text laid out at once. In
// small type a page holds more than the first part, which must grow.
TEST(Pagination, AParagraphOfManyPagesBreaksItsLinesAsTheWholeTextDoes)
{
    struct Case {
        double size, spacing;
        size_t length;
        int pages;
    };
    for (const Case c : { Case { 12, 18, 60000, 10 }, Case { 4, 10, 45000, 2 } }) {
        SCOPED_TRACE(c.size);
        Doc doc;
        Section1& section = doc.AddSection();
        static const char16_t* const kWords[] = { u"a", u"river", u"stone", u"windowsill", u"of", u"gardening" };
        std::u16string words;
        for (int i = 0; words.size() < c.length; ++i)
            words += std::u16string(kWords[(i * 7 + i / 3) % 6]) + u" ";
        Paragraph1& paragraph = doc.Add(section, words);
        Doc::Style(paragraph, c.spacing);
        paragraph.GetOrCreateCharacterStyle()->SetFontSize(c.size);
        static_cast<TextRun*>(paragraph.GetObjectEx(0))->GetOrCreateCharacterStyle()->SetFontSize(c.size);
        Ref<DocumentInfo> info = doc.Layout();
        EXPECT_GE(PageCount(*info), c.pages);
        ExpectFramesCoverText(*info);
        std::vector<ParagraphFrame::LinePlacement> paged;
        for (int64_t i = 0; CoreTextPageInfo* page = info->pageInfoForPage(i); ++i)
            for (const auto& line : Lines(*page->columnInfos()[0]))
                paged.push_back(line);
        if (c.size < 12) {
            const auto first = Lines(*info->pageInfos()[0]->columnInfos()[0]);
            ASSERT_FALSE(first.empty());
            EXPECT_GT(first.back().start + first.back().length, 12000u);
        }

        const uint32_t start = paragraph.GetGlyphOffset();
        const double width = info->pageInfos()[0]->columnInfos()[0]->rect.width;
        Ref<MutableAttributedString> text = info->attributedStringFromDocumentRange(paragraph, start,
            start + paragraph.GetGlyphLength(), nullptr, { 0, 0, width, 1e5 }, nullptr, nullptr, false);
        Ref<GraphicsPath> path = GraphicsPath::Create();
        path->AddRect({ 0, 0, width, 1e5 });
        Ref<TextFrame> whole = Framesetter::Create(*text)->createFrame({ 0, 0 }, *path, true);
        ASSERT_EQ(whole->visibleStringRange().length, text->Length());
        ASSERT_EQ(paged.size(), whole->lines().size());
        for (size_t i = 0; i < paged.size(); ++i) {
            const TextRange range = whole->lines()[i]->stringRange();
            ASSERT_EQ(paged[i].start, start + range.location) << "line " << i;
            ASSERT_EQ(paged[i].length, range.length) << "line " << i;
        }
    }
}

// A part of a paragraph built on its own still sets its tab stops by an
// absolute-position tab elsewhere in the paragraph, when it holds a tab.
TEST(Pagination, APartsTabStopsFollowAnAbsoluteTabOutsideIt)
{
    Doc doc;
    Section1& section = doc.AddSection();
    std::u16string words = u"lead";
    words += char16_t(0x8A);
    for (int i = 0; i < 400; ++i)
        words += u"word ";
    doc.Add(section, words + u"\tend");
    Ref<DocumentInfo> info = doc.Layout();
    auto& paragraph = *static_cast<Paragraph1*>(section.GetObjectEx(0));
    const uint32_t start = paragraph.GetGlyphOffset();
    const uint32_t end = start + paragraph.GetGlyphLength();
    info->attributedStringFromDocumentRange(
        paragraph, start + 1000, end, nullptr, { 0, 0, 400, 1e5 }, nullptr, nullptr, true);
    EXPECT_TRUE(info->absolutePositionedTabFoundInParagraph);
    // Without a tab in the part, the stops do not matter and nothing is
    // looked for.
    info->attributedStringFromDocumentRange(
        paragraph, start + 1000, start + 1100, nullptr, { 0, 0, 400, 1e5 }, nullptr, nullptr, true);
    EXPECT_FALSE(info->absolutePositionedTabFoundInParagraph);
}

// A form's row of underlined tabs: the tab that starts inside the room ends
// the line, the next one opens the next line with what follows it, so the
// row fills the lines the file gives it (a line of 450 pt, stops every 36).
TEST(Pagination, TabsPastTheRoomsEndOpenTheNextLine)
{
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<uint32_t> lengths; // of the laid lines, the mark included
    };
    const std::u16string tabs13(13, u'\t');
    // A long run of tabs: thirteen a line, each line laid from what the
    // line before left (it pages through in bounded time).
    std::vector<uint32_t> many { 20 };
    many.insert(many.end(), 153, 13);
    many.push_back(4);
    const Case cases[] = {
        { "a row of tabs", u"subject" + tabs13 + tabs13, { 20, 14 } },
        { "a long run of tabs", u"subject" + std::u16string(13 + 153 * 13 + 3, u'\t'), many },
        { "a word after the tabs", u"subject" + tabs13 + u"\tend", { 20, 5 } },
        { "tabs that fit", u"subject" + std::u16string(5, u'\t') + u"end", { 16 } },
        { "a tab opening the line", u"\t\t", { 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc doc;
        Section1& section = doc.AddSection();
        Paragraph1& paragraph = doc.Add(section, c.text);
        paragraph.GetOrCreateParagraphStyle()->GetMarginInfoForWriting()->SetRightMargin_(0.25);
        Ref<DocumentInfo> info = doc.Layout();
        std::vector<uint32_t> lengths;
        for (int64_t page = 0; page < PageCount(*info); ++page)
            for (const ParagraphFrame::LinePlacement& line : Lines(*info->pageInfoForPage(page)->columnInfos()[0]))
                lengths.push_back(line.length);
        EXPECT_EQ(lengths, c.lengths);
    }
}

TEST(Pagination, TypingThatKeepsTheHeightOnlyShiftsLaterFrames)
{
    Doc doc;
    Section1& section = doc.AddSection();
    doc.Add(section, u"short words here");
    doc.Add(section, u"second paragraph");
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    Paragraph1& first = *static_cast<Paragraph1*>(section.GetObjectEx(0));
    // One more letter inside the first word.
    static_cast<TextRun*>(first.GetObjectEx(0))->InsertText_(1, u"x");
    doc.Content().ClearCache();
    Ref<DocumentPosition> at = DocumentPosition::Create(&doc.Content(), 1);
    EXPECT_FALSE(DocumentLayoutHelper::relayoutColumnAtDocumentPosition(*at, page, 1, *info));
    info->IncrementOffsetsInParagraphFramesAfter(*at, 1);
    const auto& frames = page.columnInfos()[0]->columnFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1]->startPosition()->GetGlyphOffset(), first.GetGlyphLength());
    // Enough to wrap a line.
    std::u16string more;
    for (int i = 0; i < 200; ++i)
        more += u"wrap ";
    static_cast<TextRun*>(first.GetObjectEx(0))->InsertText_(2, more);
    doc.Content().ClearCache();
    EXPECT_TRUE(
        DocumentLayoutHelper::relayoutColumnAtDocumentPosition(*at, page, static_cast<int32_t>(more.size()), *info));
}

TEST(Pagination, FootnotesTakeRoomAtThePageBottomAndEndnotesFollowTheText)
{
    // Room for the note under the text at once: the page keeps its text.
    Doc roomy;
    Section1& a = roomy.AddSection();
    roomy.Lines(a, 5);
    AddNote(roomy, *static_cast<Paragraph1*>(a.GetObjectEx(4)), false, 1, 1);
    Ref<DocumentInfo> one = roomy.Layout();
    ASSERT_EQ(PageCount(*one), 1);
    const CoreTextPageInfo& page = *one->pageInfos()[0];
    ASSERT_EQ(page.footnotes().size(), 1u);
    EXPECT_GT(page.footnoteHeight, 0);
    const GraphicsRect area = DocumentLayoutHelper::footnoteRectForPage(page);
    EXPECT_NEAR(area.y + area.height, 792 - 72, 0.01);
    ASSERT_TRUE(page.footnotes()[0]->frame);
    EXPECT_FALSE(page.footnotes()[0]->frame->lines.empty());
    EXPECT_GE(page.footnotes()[0]->drawRect.y, area.y - 0.01);

    // A full page whose last line carries a long note: the pass reserves
    // room and the referring text moves on with its note.
    Doc full;
    Section1& b = full.AddSection();
    full.Lines(b, 40);
    AddNote(full, *static_cast<Paragraph1*>(b.GetObjectEx(35)), false, 6, 1);
    Ref<DocumentInfo> two = full.Layout();
    ASSERT_EQ(PageCount(*two), 2);
    CoreTextPageInfo& first = *two->pageInfos()[0];
    // The room reserved holds the notes the page shows.
    EXPECT_LE(first.CalculateFootnotesHeight(), first.footnoteHeight + 1e-9);
    EXPECT_LT(Lines(*first.columnInfos()[0]).size(), 36u);
    // The reference's page shows the note; the other page none.
    const bool onFirst = !first.footnotes().empty();
    const bool onSecond = !two->pageInfos()[1]->footnotes().empty();
    EXPECT_NE(onFirst, onSecond);
    ExpectFramesCoverText(*two);

    // Endnotes start 20 points below the last text; what does not fit
    // opens an endnote-only page at the top margin.
    Doc ending;
    Section1& c = ending.AddSection();
    ending.Lines(c, 30);
    Paragraph1& last = *static_cast<Paragraph1*>(c.GetObjectEx(29));
    for (uint32_t n = 1; n <= 3; ++n)
        AddNote(ending, last, true, 4, n);
    Ref<DocumentInfo> three = ending.Layout();
    ASSERT_EQ(PageCount(*three), 2);
    const CoreTextPageInfo& text = *three->pageInfos()[0];
    ASSERT_FALSE(text.endnotes().empty());
    EXPECT_NEAR(text.endnotes()[0]->drawRect.y, text.nextAvailableY() + 20, 0.01);
    const CoreTextPageInfo& notes = *three->pageInfos()[1];
    EXPECT_TRUE(notes.endNotesPageOnly);
    ASSERT_FALSE(notes.endnotes().empty());
    EXPECT_NEAR(notes.endnotes()[0]->drawRect.y, 72, 0.01);
    EXPECT_EQ(text.endnotes().size() + notes.endnotes().size(), 3u);

    // An endnote taller than a page still ends.
    Doc huge;
    Section1& d = huge.AddSection();
    huge.Lines(d, 1);
    AddNote(huge, *static_cast<Paragraph1*>(d.GetObjectEx(0)), true, 400, 1);
    Ref<DocumentInfo> four = huge.Layout();
    EXPECT_GE(PageCount(*four), 1);
    EXPECT_LE(PageCount(*four), 3);
}

TEST(Pagination, ANegativeRightIndentRunsPastTheColumnNotPastItsCell)
{
    // Right indents of -0.5 in and 0 on a 468-point column ending at 540,
    // then the first in the first of two cells. The frame's edge cut the
    // negative indent off, so its lines broke as if it were 0.
    std::u16string words;
    for (int i = 0; i < 120; ++i)
        words += u"word" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u" ";
    Doc doc;
    Section1& section = doc.AddSection();
    for (double right : { -0.5, 0.0 })
        doc.Add(section, words).GetOrCreateParagraphStyle()->GetMarginInfoForWriting()->SetRightMargin_(right);
    Ref<Table1> table = Table1::Create();
    TableRow1& row = *table->NewRow_(kEnd);
    TableCell1& first = *row.NewCell_(kEnd);
    doc.Add(first, words).GetOrCreateParagraphStyle()->GetMarginInfoForWriting()->SetRightMargin_(-0.5);
    doc.Add(*row.NewCell_(kEnd), u"second");
    section.AddObject_(table, kEnd);
    Ref<DocumentInfo> info = doc.Layout();
    const ColumnInfo& body = *info->pageInfoForPage(0)->columnInfos()[0];
    std::vector<double> ends[2];
    const ColumnInfo* cell = nullptr;
    for (const Ref<ColumnFrame>& frame : body.columnFrames()) {
        if (frame->kind() == ColumnFrame::Kind::Table) {
            cell = static_cast<const TableFrame&>(*frame).rows()[0]->cells()[0]->columnInfo();
            continue;
        }
        const auto& paragraph = static_cast<const ParagraphFrame&>(*frame);
        const bool negative = paragraph.startPosition()->GetGlyphOffset() == 0;
        for (const auto& line : paragraph.lines)
            ends[negative ? 0 : 1].push_back(line.x + line.width);
    }
    ASSERT_GT(ends[0].size(), 3u);
    ASSERT_GT(ends[1].size(), 3u);
    const double widest = *std::max_element(ends[0].begin(), ends[0].end());
    EXPECT_GT(widest, 540 + 6);
    EXPECT_LE(widest, 576 + 0.01);
    EXPECT_LE(*std::max_element(ends[1].begin(), ends[1].end()), 540 + 0.01);
    ASSERT_TRUE(cell);
    const auto inCell = Lines(*cell);
    ASSERT_GT(inCell.size(), 3u);
    for (const auto& line : inCell)
        EXPECT_LE(line.x + line.width, cell->rect.x + cell->rect.width + 0.01);
}

TEST(Pagination, FootnotesTakeTheRoomTheirOwnLinesNeed)
{
    // Notes of the given lines at the ends of the given paragraphs of 80
    // lines of 18 points. On every page: each note whose reference stands
    // there and no other; the text above the notes' area and the 0.1 inch
    // over it; and less room left above it than a line, with its notes
    // when the next page's first line refers to some. A fixed step of
    // room took a line or more too many from every page with notes; a long
    // note's room stayed empty when its reference moved on.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> notes; // paragraph, lines
    };
    std::vector<std::pair<int, int>> everyLine;
    for (int i = 0; i < 80; ++i)
        everyLine.emplace_back(i, 1);
    const Case cases[] = {
        { "three short", { { 10, 1 }, { 20, 1 }, { 30, 1 } } },
        { "one long", { { 5, 4 } } },
        { "short then long near the foot", { { 3, 1 }, { 31, 5 } } },
        { "a long one whose reference moves on", { { 33, 12 } } },
        { "every line", everyLine },
    };
    for (const Case& c : cases) {
        Doc doc;
        Section1& section = doc.AddSection();
        doc.Lines(section, 80);
        std::vector<FootEndNote*> notes;
        uint32_t number = 1;
        for (auto [paragraph, lines] : c.notes)
            notes.push_back(
                &AddNote(doc, *static_cast<Paragraph1*>(section.GetObjectEx(paragraph)), false, lines, number++));
        Ref<DocumentInfo> info = doc.Layout();
        const int64_t pages = PageCount(*info);
        ASSERT_GE(pages, 3) << c.name;
        std::map<const FootEndNote*, int64_t> shownOn;
        for (int64_t p = 0; p < pages; ++p) {
            CoreTextPageInfo& page = *info->pageInfos()[p];
            const std::vector<ParagraphFrame::LinePlacement> lines = Lines(*page.columnInfos()[0]);
            ASSERT_FALSE(lines.empty()) << c.name << " page " << p;
            const uint32_t first = lines.front().start;
            const uint32_t end = lines.back().start + lines.back().length;
            for (const Ref<FootnoteInfo>& shown : page.footnotes()) {
                EXPECT_TRUE(shownOn.emplace(shown->footnote, p).second) << c.name << " page " << p;
                ASSERT_TRUE(shown->frame) << c.name << " page " << p;
            }
            for (FootEndNote* note : notes) {
                const uint32_t at = note->GetGlyphOffset();
                if (at >= first && at < end) {
                    EXPECT_EQ(shownOn.count(note), 1u) << c.name << " page " << p << " note at " << at;
                }
            }
            if (p + 1 == pages)
                continue;
            const GraphicsRect area = DocumentLayoutHelper::footnoteRectForPage(page);
            const double bottom = lines.back().baseline + lines.back().descent;
            EXPECT_LE(bottom, (page.footnoteHeight > 0 ? area.y - 7.2 : page.bodyBottom) + 0.01)
                << c.name << " page " << p;
            // The room the notes shown need, not what was reserved.
            const double shown = page.CalculateFootnotesHeight() * 72;
            const double foot = page.bodyBottom - (shown > 0 ? shown + 7.2 : 0);
            if (!page.footnotes().empty()) {
                EXPECT_GE(page.footnotes().front()->drawRect.y, area.y - 0.01) << c.name << " page " << p;
            }
            // What the next page's first line would have taken here.
            CoreTextPageInfo& next = *info->pageInfos()[p + 1];
            const ParagraphFrame::LinePlacement opening = Lines(*next.columnInfos()[0]).front();
            double wanted = 18;
            for (const Ref<FootnoteInfo>& shown : next.footnotes())
                if (shown->glyphOffset >= opening.start && shown->glyphOffset < opening.start + opening.length)
                    wanted += DocumentLayoutHelper::frameHeightForFootnoteInfo(
                                  *shown, *info, DocumentLayoutHelper::footnoteRectForPage(next), next)
                        * 1.05;
            EXPECT_LT(foot - bottom, wanted) << c.name << " page " << p;
        }
        EXPECT_EQ(shownOn.size(), notes.size()) << c.name;
        ExpectFramesCoverText(*info);
    }
}

TEST(Pagination, TabStopsComeFromTheStyleThenEveryHalfInch)
{
    auto locations = [](const std::vector<TextTab>& tabs) {
        std::vector<double> out;
        for (const TextTab& tab : tabs)
            out.push_back(tab.location);
        return out;
    };
    EXPECT_EQ(locations(TabStopHelper::TabStops(nullptr, 0, false, 0, 300)),
        (std::vector<double> { 36, 72, 108, 144, 180, 216, 252, 288 }));
    Ref<TabInfo> tabs = TabInfo::Create(nullptr);
    tabs->AddTabStop_(1.0, 0, 0);
    tabs->AddTabStop_(2.5, 3, 0);
    const std::vector<TextTab> own = TabStopHelper::TabStops(tabs.get(), 0, false, 0, 300);
    EXPECT_EQ(locations(own), (std::vector<double> { 72, 180, 216, 252, 288 }));
    // A decimal stop lays out as a left one aligned on its point.
    EXPECT_EQ(own[1].alignment, TextAlignment::kLeft);
    EXPECT_EQ(own[1].decimalPoint, u'.');
    EXPECT_EQ(own[0].decimalPoint, 0);
    EXPECT_EQ(own[2].decimalPoint, 0);
    Ref<TabInfo> far = TabInfo::Create(nullptr);
    far->AddTabStop_(5, 2, 0);
    const std::vector<TextTab> cut = TabStopHelper::TabStops(far.get(), 0.5, false, 0, 300);
    ASSERT_FALSE(cut.empty());
    EXPECT_DOUBLE_EQ(cut[0].location, 264);
    EXPECT_EQ(cut[0].alignment, TextAlignment::kRight);
    const std::vector<TextTab> absolute = TabStopHelper::TabStops(nullptr, 0.5, true, 0, 300);
    ASSERT_FALSE(absolute.empty());
    EXPECT_EQ(absolute[0].alignment, TextAlignment::kRight);
    EXPECT_DOUBLE_EQ(absolute[0].location, 264);
    const std::vector<TextTab> shifted = TabStopHelper::TabStops(nullptr, 0, false, 36, 300);
    EXPECT_DOUBLE_EQ(shifted.back().location, 324);
    // Ten thousand stops and a page a million inches wide stay capped.
    Ref<TabInfo> many = TabInfo::Create(nullptr);
    for (int i = 0; i < 10000; ++i)
        many->AddTabStop_(i * 0.01, 0, 0);
    EXPECT_LE(TabStopHelper::TabStops(many.get(), 0, false, 0, 300).size(), TabStopHelper::kTotalNumberOfTabStops);
    EXPECT_EQ(TabStopHelper::TabStops(nullptr, 0, false, 0, 72e6).size(), TabStopHelper::kTotalNumberOfTabStops);
}

TEST(Pagination, ANumberAloneInACellStandsOnItsDecimalStop)
{
    // A cell's paragraphs with a decimal stop an inch in and no tab: the
    // number's point stands at the stop, one without a point ends there.
    // A left stop, and the same paragraph outside the table, keep the text
    // at the edge.
    const Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 12);
    auto before = [&](std::u16string_view text) { return StringDrawing::SizeOnOneLine(*font, text).width; };
    struct Case {
        std::u16string text;
        int32_t type; // of the stop: 0 left, 3 decimal
        double x; // the line's start from the cell's edge
    };
    const Case cases[] = {
        { u"1.5", 3, 72 - before(u"1") },
        { u"12.25", 3, 72 - before(u"12") },
        { u"100", 3, 72 - before(u"100") },
        { u"12.25", 0, 0 },
    };
    Doc doc;
    Section1& section = doc.AddSection();
    Ref<Table1> table = Table1::Create();
    TableCell1* cell = table->NewRow_(kEnd)->NewCell_(kEnd);
    doc.Add(*cell, u"edge");
    for (const Case& c : cases)
        doc.Add(*cell, c.text).GetOrCreateParagraphStyle()->GetTabInfoForWriting()->AddTabStop_(1, c.type, 0);
    section.AddObject_(table, kEnd);
    doc.Add(section, u"12.25").GetOrCreateParagraphStyle()->GetTabInfoForWriting()->AddTabStop_(1, 3, 0);
    Ref<DocumentInfo> info = doc.Layout();
    ASSERT_TRUE(info->pageInfoForPage(0));
    const ColumnInfo& body = *info->pageInfoForPage(0)->columnInfos()[0];
    ASSERT_EQ(body.columnFrames().size(), 2u);
    ASSERT_EQ(body.columnFrames()[0]->kind(), ColumnFrame::Kind::Table);
    const auto& frame = static_cast<const TableFrame&>(*body.columnFrames()[0]);
    const auto lines = Lines(*frame.rows()[0]->cells()[0]->columnInfo());
    ASSERT_EQ(lines.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(lines[i + 1].x - lines[0].x, cases[i].x, 0.1);
    }
    const auto after = Lines(body);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NEAR(after[0].x, 72, 0.1);
}

TEST(Pagination, AHangingFirstLineTabsToTheTextsIndentFirst)
{
    // Text at 1 inch, the first line a quarter inch in, a stop at 4 inches:
    // the first tab goes to the indent; the second on to the stop.
    for (const char16_t* text : { u"-\tword", u"-\tword\tmore" }) {
        SCOPED_TRACE(std::string(text[6] ? "two tabs" : "one tab"));
        Doc doc;
        Paragraph1& paragraph = doc.Add(doc.AddSection(), text);
        ParagraphStyleBase* style = paragraph.GetOrCreateParagraphStyle();
        style->GetMarginInfoForWriting()->SetLeftMargin_(1);
        style->SetFirstLineOffset_(-0.75);
        style->GetTabInfoForWriting()->AddTabStop_(4, 0, 0);
        Ref<DocumentInfo> info = doc.Layout();
        const std::vector<ParagraphFrame::LinePlacement> lines = Lines(*info->pageInfoForPage(0)->columnInfos()[0]);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0].x, 72 + 18, 0.5);
        // "word" ends short of the stop; "more" starts at it.
        if (text[6])
            EXPECT_GT(lines[0].x + lines[0].width, 72 + 288);
        else
            EXPECT_LT(lines[0].x + lines[0].width, 72 + 72 + 40);
    }
}

TEST(Pagination, ColumnWidthsStayUsable)
{
    EXPECT_DOUBLE_EQ(DocumentLayoutHelper::ColumnWidth(468, 1, 36), 468);
    EXPECT_DOUBLE_EQ(DocumentLayoutHelper::ColumnWidth(468, 2, 36), 216);
    EXPECT_DOUBLE_EQ(DocumentLayoutHelper::ColumnWidth(468, 0, 36), 468);
    EXPECT_GE(DocumentLayoutHelper::ColumnWidth(468, 1000000, 36), DocumentLayoutHelper::kMinimumColumnWidth);
    EXPECT_GE(DocumentLayoutHelper::ColumnWidth(468, 3, 7200), DocumentLayoutHelper::kMinimumColumnWidth);
    EXPECT_GE(DocumentLayoutHelper::ColumnWidth(-100, 2, 36), DocumentLayoutHelper::kMinimumColumnWidth);
}

TEST(Pagination, AnEmptyFirstParagraphEndsAtItsMarkNotWithoutLimit)
{
    Doc doc;
    Section1& section = doc.AddSection();
    doc.Add(section, u"");
    doc.Add(section, u"second");
    doc.Content().ClearCache();
    EXPECT_EQ(DocumentLayoutHelper::offsetOfNextParagraphEnd(*DocumentPosition::Create(&doc.Content(), 0)), 1u);
    EXPECT_EQ(DocumentLayoutHelper::offsetOfNextParagraphEnd(*DocumentPosition::Create(&doc.Content(), 3)), 8u);
    EXPECT_EQ(DocumentLayoutHelper::offsetOfNextParagraphEnd(*DocumentPosition::Create(&doc.Content(), 99)),
        DocumentLayoutHelper::kNoParagraphEnd);
}

TEST(Pagination, TheLayoutViewMatchesItsGoldenFile)
{
    Doc doc;
    Section1& section = doc.AddSection();
    doc.Add(*section.GetOrCreateHeaderFooter(Section1::kDefaultHeader), u"Header text");
    doc.Add(section, u"A first paragraph of the document.");
    doc.Add(section, u"Second\tafter a tab.").NewPageBreak(kEnd);
    doc.Add(section, u"On the second page.");
    doc.Content().ClearCache();
    const std::string out = tool::DumpDocumentLayout(*doc.document, 0);
    const std::string path = std::string(KELMO_TEST_SOURCE_DIR) + "/App/Pagination/golden/simple-layout.txt";
    if (const char* update = std::getenv("KELMO_UPDATE_LAYOUT_GOLDEN"); update && *update)
        std::ofstream(path, std::ios::binary) << out;
    std::ifstream golden(path, std::ios::binary);
    ASSERT_TRUE(golden) << path;
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(out, expected.str());
    // --page 2 shows that page alone.
    const std::string second = tool::DumpDocumentLayout(*doc.document, 2);
    EXPECT_EQ(second.rfind("page 2 number \"2\"\n", 0), 0u) << second;
    EXPECT_TRUE(tool::DumpDocumentLayout(*doc.document, 3).empty());
}

// ---- Edits through the layout state ----

// Paragraphs of one to five lines: three pages of text that rewraps.
void Prose(Doc& doc, Section1& section, int paragraphs)
{
    for (int i = 0; i < paragraphs; ++i) {
        std::u16string text;
        for (int w = 0; w < 12 + (i * 7) % 50; ++w)
            text += (w % 3 ? u"word " : u"longer ");
        text += u"end";
        doc.Add(section, text);
    }
}

std::string Text(Doc& doc)
{
    return doc.Content().GetText()->UTF8();
}

// The layout the edits left, as the document laid out afresh shows it.
void ExpectLayoutAsFresh(Doc& doc, DocumentInfo& info, const std::string& what)
{
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    };
    const std::vector<std::string> kept = lines(tool::DumpDocumentLayout(info, 0));
    Ref<DocumentInfo> layout = doc.Layout();
    const std::vector<std::string> fresh = lines(tool::DumpDocumentLayout(*layout, 0));
    // The first line that differs, not two whole dumps.
    for (size_t i = 0; i < std::max(kept.size(), fresh.size()); ++i) {
        const std::string a = i < kept.size() ? kept[i] : "(end)";
        const std::string b = i < fresh.size() ? fresh[i] : "(end)";
        if (a != b) {
            ADD_FAILURE() << what << ": line " << i + 1 << "\n  kept:  " << a << "\n  fresh: " << b;
            return;
        }
    }
}

Ref<DocumentPosition> At(Doc& doc, int64_t offset)
{
    Ref<DocumentPosition> at = DocumentPosition::Create(&doc.Content(), static_cast<int32_t>(offset));
    DocumentLayoutHelper::updateDocumentPositionTableLevel(*at);
    return at;
}

TEST(Typing, OneLetterAbsorbedByItsFrameShiftsEverythingAfterIt)
{
    Doc doc;
    Section1& section = doc.AddSection();
    Prose(doc, section, 60);
    Ref<DocumentInfo> info = doc.Layout();
    const int64_t pages = PageCount(*info);
    ASSERT_GE(pages, 3);
    const CoreTextPageInfo& first = *info->pageInfos()[0];
    const auto& frames = first.columnInfos()[0]->columnFrames();
    ASSERT_GE(frames.size(), 3u);
    std::vector<int64_t> starts, continuations;
    for (const Ref<ColumnFrame>& frame : frames)
        starts.push_back(frame->startPosition()->GetGlyphOffset());
    for (const Ref<CoreTextPageInfo>& page : info->pageInfos())
        continuations.push_back(
            page->pageContinuationInfo().position() ? page->pageContinuationInfo().position()->GetGlyphOffset() : -1);
    // Inside the second paragraph's first word.
    info->setInsertionPoint(*At(doc, starts[1] + 2));
    EXPECT_FALSE(info->insertTextAtCurrentInsertionPoint(u"x"));
    EXPECT_EQ(info->fastEdits, 1u);
    EXPECT_EQ(info->insertionPoint().GetGlyphOffset(), starts[1] + 3);
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i]->startPosition()->GetGlyphOffset(), starts[i] + (i >= 2 ? 1 : 0)) << "frame " << i;
    for (size_t p = 0; p < continuations.size(); ++p)
        if (continuations[p] >= 0) {
            EXPECT_EQ(info->pageInfos()[p]->pageContinuationInfo().position()->GetGlyphOffset(), continuations[p] + 1)
                << "page " << p;
        }
    ExpectLayoutAsFresh(doc, *info, "one letter");
}

TEST(Typing, ALineWhoseBlankHangsPastTheFootStaysAfterTyping)
{
    // Room for 23 double-spaced lines and the text of a 24th, which hangs.
    Doc doc;
    Section1& section = doc.AddSection();
    section.GetMarginInfoForWriting()->SetBottomMargin_((792 - 72 - (23 * 27.6 + 14)) / 72);
    doc.Lines(section, 30);
    for (uint32_t i = 0; i < section.GetObjectCount(); ++i)
        static_cast<Paragraph1*>(section.GetObjectEx(i))
            ->GetOrCreateParagraphStyle()
            ->GetLineSpacingForWriting()
            ->SetLineSpacingMultiplier_(2, 0);
    Ref<DocumentInfo> info = doc.Layout();
    const auto& frames = info->pageInfoForPage(0)->columnInfos()[0]->columnFrames();
    ASSERT_EQ(frames.size(), 24u);
    info->setInsertionPoint(*At(doc, frames.back()->startPosition()->GetGlyphOffset() + 2));
    // The quick relayout keeps the line where a fresh layout puts it.
    EXPECT_FALSE(info->insertTextAtCurrentInsertionPoint(u"x"));
    EXPECT_EQ(info->fastEdits, 1u);
    EXPECT_EQ(info->pageInfoForPage(0)->columnInfos()[0]->columnFrames().size(), 24u);
    ExpectLayoutAsFresh(doc, *info, "typing in the hanging line");
}

TEST(Typing, EditsThroughTheLayoutStateLeaveTheLayoutAFreshOneMakes)
{
    Doc doc;
    Section1& section = doc.AddSection();
    Prose(doc, section, 60);
    Ref<DocumentInfo> info = doc.Layout();
    ASSERT_GE(PageCount(*info), 3);
    auto pageStart = [&](int64_t page) { return int64_t(FirstOffset(*info->pageInfoForPage(page))); };
    auto paragraphStart = [&](uint32_t index) {
        return int64_t(static_cast<Paragraph1*>(section.GetObjectEx(index))->GetGlyphOffset());
    };
    auto caret = [&](int64_t offset) { info->setInsertionPoint(*At(doc, offset)); };
    auto select = [&](int64_t from, int64_t to) {
        info->SetSelectionRange(*DocumentRange::Create(*At(doc, from), *At(doc, to)));
    };
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::string typed;
    };
    const Case cases[] = {
        { "a word inside a line",
            [&] { caret(paragraphStart(3) + 6), info->insertTextAtCurrentInsertionPoint(u"new "); }, "new " },
        { "spaces at a line's end",
            [&] { caret(paragraphStart(5) + 40), info->insertTextAtCurrentInsertionPoint(u"   "); }, "   " },
        { "Enter inside a paragraph",
            [&] { caret(paragraphStart(7) + 11), info->insertTextAtCurrentInsertionPoint(u"\n"); }, "\r" },
        { "two words and Enter between",
            [&] { caret(paragraphStart(2) + 5), info->insertTextAtCurrentInsertionPoint(u"a\nb"); }, "a\rb" },
        { "a line's worth of text",
            [&] { caret(paragraphStart(9) + 3), info->insertTextAtCurrentInsertionPoint(std::u16string(90, u'w')); },
            std::string(90, 'w') },
        { "backspace inside a word", [&] { caret(paragraphStart(4) + 3), info->deleteBackwardFromInsertionPoint(); },
            "" },
        { "backspace joining two paragraphs",
            [&] { caret(paragraphStart(6)), info->deleteBackwardFromInsertionPoint(); }, "" },
        { "typing over a paragraph mark",
            [&] {
                select(paragraphStart(8) - 3, paragraphStart(8) + 2), info->insertTextAtCurrentInsertionPoint(u"over");
            },
            "over" },
        { "a range across a page end",
            [&] {
                info->deleteContentInRange(
                    *DocumentRange::Create(*At(doc, pageStart(1) - 30), *At(doc, pageStart(1) + 30)));
            },
            "" },
        { "typing at a page's first glyph", [&] { caret(pageStart(1)), info->insertTextAtCurrentInsertionPoint(u"z"); },
            "z" },
        { "backspace at a page's first glyph", [&] { caret(pageStart(2)), info->deleteBackwardFromInsertionPoint(); },
            "" },
        { "a space after a continued paragraph's first letter",
            [&] {
                // The letter before the space now fits on the page before.
                for (int64_t p = 1; CoreTextPageInfo* page = info->pageInfoForPage(p); ++p) {
                    Paragraph1* paragraph = At(doc, page->startOffset)->GetParagraph();
                    if (paragraph && paragraph->GetGlyphOffset() < page->startOffset) {
                        caret(page->startOffset + 1);
                        break;
                    }
                }
                info->insertTextAtCurrentInsertionPoint(u" ");
            },
            " " },
        { "bold pending, then typed",
            [&] {
                caret(paragraphStart(10) + 8);
                Ref<CharacterStyle> bold = CharacterStyle::Create();
                bold->SetBold(true);
                info->SetNextCharacterStyle(bold.get());
                info->insertTextAtCurrentInsertionPoint(u"bold");
            },
            "bold" },
    };
    for (const Case& c : cases) {
        const std::string before = Text(doc);
        c.edit();
        EXPECT_NE(Text(doc), before) << c.what;
        if (!c.typed.empty()) {
            EXPECT_NE(Text(doc).find(c.typed), std::string::npos) << c.what;
        }
        ExpectLayoutAsFresh(doc, *info, c.what);
    }
    // Plain letters inside a line were absorbed by their frames.
    EXPECT_GE(info->fastEdits, 2u);
    EXPECT_GE(info->fullEdits, 5u);
    // The pending style went onto the typed word and was dropped.
    EXPECT_EQ(info->GetNextCharacterStyle(), nullptr);
    const int64_t bold = int64_t(Text(doc).find("bold"));
    EXPECT_TRUE(At(doc, bold + 1)->GetCharacterStyle()->GetBold());
}

TEST(Typing, BackspaceThatCannotDeleteDoesNothing)
{
    Doc doc;
    Section1& section = doc.AddSection();
    doc.Add(section, u"before");
    Ref<Table1> table = Table1::Create();
    for (int r = 0; r < 2; ++r) {
        TableRow1* row = table->NewRow_(kEnd);
        for (int c = 0; c < 2; ++c)
            doc.Lines(*row->NewCell_(kEnd), 1, r * 2 + c);
    }
    section.AddObject_(table, kEnd);
    Paragraph1& after = doc.Add(section, u"after");
    Paragraph1& fielded = doc.Add(section, u"ab");
    Ref<Quv_Field> field = Quv_Field::Create();
    field->SetInstructionsText_(*String::Create(u"PAGE"));
    field->SeparatorRead()->NewParagraphEx(kEnd, false)->NewTextRun(kEnd)->SetText_(*String::Create(u"9"));
    fielded.AddObject_(field, kEnd);
    fielded.NewTextRun(kEnd)->SetText_(*String::Create(u"cd"));
    Ref<DocumentInfo> info = doc.Layout();
    TableCell1& secondCell = *table->GetRow(0)->GetCell(1);
    const struct {
        const char* what;
        int64_t offset;
    } cases[] = {
        { "the text's start", 0 },
        { "a paragraph after a table", after.GetGlyphOffset() },
        { "the first cell's start", table->GetGlyphOffset() },
        { "a later cell's start", secondCell.GetGlyphOffset() },
        { "behind a field", fielded.GetGlyphOffset() + 3 },
    };
    for (const auto& c : cases) {
        Ref<DocumentPosition> at = At(doc, c.offset);
        EXPECT_FALSE(info->CanBackspace(*at)) << c.what;
        const std::string before = Text(doc);
        info->setInsertionPoint(*at);
        EXPECT_FALSE(info->deleteBackwardFromInsertionPoint()) << c.what;
        EXPECT_EQ(Text(doc), before) << c.what;
        EXPECT_EQ(info->insertionPoint().GetGlyphOffset(), c.offset) << c.what;
    }
    // Past the field the glyph before is plain text again.
    EXPECT_TRUE(info->CanBackspace(*At(doc, fielded.GetGlyphOffset() + 4)));

    // Enter at the first cell's very start opens a paragraph before the
    // table; the cell keeps its text.
    const std::u16string cellText(table->GetRow(0)->GetCell(0)->GetText()->View());
    info->setInsertionPoint(*At(doc, table->GetGlyphOffset()));
    EXPECT_TRUE(info->insertTextAtCurrentInsertionPoint(u"\n"));
    ASSERT_EQ(section.GetObjectEx(1)->GetKind(), NodeKind::Paragraph);
    EXPECT_EQ(section.GetObjectEx(2), table.get());
    EXPECT_EQ(std::u16string(table->GetRow(0)->GetCell(0)->GetText()->View()), cellText);
    ExpectLayoutAsFresh(doc, *info, "Enter before the table");
}

TEST(Typing, PendingStyleMergesAndTypingOverTakesTheFirstGlyphsLook)
{
    Doc doc;
    Section1& section = doc.AddSection();
    Paragraph1& paragraph = doc.Add(section, u"plain ");
    Ref<TextRun> strong = TextRun::Create();
    strong->SetText_(*String::Create(u"strong"));
    strong->GetOrCreateCharacterStyle()->SetBold(true);
    paragraph.AddObject_(strong, kEnd);
    paragraph.NewTextRun(kEnd)->SetText_(*String::Create(u" tail"));
    Ref<DocumentInfo> info = doc.Layout();

    Ref<CharacterStyle> bold = CharacterStyle::Create();
    bold->SetBold(true);
    Ref<CharacterStyle> italic = CharacterStyle::Create();
    italic->SetItalic(true);
    info->SetNextCharacterStyle(bold.get());
    info->SetNextCharacterStyle(italic.get());
    ASSERT_NE(info->GetNextCharacterStyle(), nullptr);
    EXPECT_TRUE(info->GetNextCharacterStyle()->GetBold());
    EXPECT_TRUE(info->GetNextCharacterStyle()->GetItalic());
    info->SetNextCharacterStyle(nullptr);
    EXPECT_EQ(info->GetNextCharacterStyle(), nullptr);

    // Typing over the bold word: the full way, and the new word is bold.
    info->SetSelectionRange(*DocumentRange::Create(*At(doc, 6), *At(doc, 12)));
    EXPECT_TRUE(info->insertTextAtCurrentInsertionPoint(u"NEW"));
    EXPECT_EQ(Text(doc), "plain NEW tail\r");
    EXPECT_TRUE(At(doc, 7)->GetCharacterStyle()->GetBold());
    EXPECT_EQ(info->insertionPoint().GetGlyphOffset(), 9);
    ExpectLayoutAsFresh(doc, *info, "typed over");

    // Replacing the word before a collapsed caret: the range goes, the new
    // word takes its place and the caret stands behind it.
    info->setInsertionPoint(*At(doc, 9));
    info->replaceTextInRange(*DocumentRange::Create(*At(doc, 6), *At(doc, 9)), u"word");
    EXPECT_EQ(Text(doc), "plain word tail\r");
    EXPECT_EQ(info->insertionPoint().GetGlyphOffset(), 10);
    ExpectLayoutAsFresh(doc, *info, "replaced");
}

} // namespace
} // namespace kelmo
