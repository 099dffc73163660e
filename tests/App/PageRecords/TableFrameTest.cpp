// A laid-out table frame's style, read from its rows' colours, and the row
// and column commands that change the engine table in that style, on
// tables laid out by the pagination engine.

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/PageLayout/TablePropertiesCookie.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace tableframes {

// Builds small coloured tables, lays them out and checks a TableFrame in two directions: the style
// it derives from the row colours, and the changes its commands make to the engine table. TableDoc
// fills and colours the table, Frame() lays the document out and hands back the table frame of one
// page, and the tests then run the frame's commands and compare rows, cells and indices on both
// sides. Colours and a stored style have to be in the model before Frame() is called, since the
// frame is made from that layout. TableDoc holds the layout in info, and the next Frame() replaces
// it.
constexpr uint32_t kEnd = BaseChildObject1::kAppend;
// The four colours differ, so an equality check tells which row a colour was read from. N is also
// the expected answer for a part the table lacks, such as the footer of a table without one.
constexpr uint32_t A = 0xAA0000FF, B = 0x00BB00FF, C = 0x0000CCFF, D = 0x444444FF, N = wp::kNoTableColor;

// A Letter page holding one table of two-cell rows, each row one 18-point
// line, coloured row by row (N: left without colour).
struct TableDoc {
    Ref<Document1> document = Document1::CreateEmpty();
    // Belongs to the tree under document, so it is good only as long as document is held.
    Table1* table = nullptr;
    // The latest layout. Frame() returns a reference into it, so a frame from an earlier call is
    // not to be used after a new one.
    RefPtr<DocumentInfo> info;

    explicit TableDoc(const std::vector<uint32_t>& colours, uint32_t cells = 2)
    {
        DocumentContent& content = *document->GetDocumentContent();
        Section1* section = content.NewSection_(kEnd);
        section->GetOrCreatePaperInfo()->SetWidth_(8.5);
        section->GetOrCreatePaperInfo()->SetHeight_(11);
        MarginInfo* margins = section->GetMarginInfoForWriting();
        margins->SetLeftMargin_(1), margins->SetRightMargin_(1);
        margins->SetTopMargin_(1), margins->SetBottomMargin_(1);
        table = section->NewTable(kEnd);
        for (size_t r = 0; r < colours.size(); ++r) {
            TableRow1* row = table->NewRow(kEnd);
            for (uint32_t c = 0; c < cells; ++c) {
                Paragraph1* paragraph = row->NewCell(kEnd)->NewParagraph(kEnd);
                paragraph->GetOrCreateCharacterStyle()->SetFontName(String::Create(u"Liberation Serif").get());
                paragraph->GetOrCreateCharacterStyle()->SetFontSize(12);
                // Exact 18-point lines make the rows easy to count: the 9 inches between the
                // margins are 648 points, room for 36 rows.
                paragraph->GetOrCreateParagraphStyle()->GetLineSpacingForWriting()->SetLineSpacingPointSize_(18, true);
                const std::string text = "r" + std::to_string(r) + "c" + std::to_string(c);
                paragraph->NewTextRun(kEnd)->SetText_(*String::Create(std::u16string(text.begin(), text.end())));
            }
        }
        section->NewParagraphEx(kEnd, true);
        content.ClearCache();
        // A row marked N is skipped, not set to N, so its cells keep no colour of their own.
        for (size_t r = 0; r < colours.size(); ++r)
            if (colours[r] != N)
                for (uint32_t c = 0; c < cells; ++c)
                    table->GetRow(uint32_t(r))->GetCellAt(c)->SetBackgroundColor(colours[r]);
    }
    // Makes a new layout, asks it for the page with this zero-based index and returns the first
    // table frame of that page's first column. For a table that runs over two pages, Frame(1)
    // gives the part on the second.
    TableFrame& Frame(int64_t pageIndex = 0)
    {
        document->GetDocumentContent()->ClearCache();
        info = DocumentLayoutHelper::documentInfoFromDocument(*document, 72);
        CoreTextPageInfo* page = info->pageInfoForPage(pageIndex);
        EXPECT_TRUE(page);
        // The section also holds a paragraph after the table, so a frame's kind is checked before
        // the static_cast, which checks nothing itself.
        for (const Ref<ColumnFrame>& frame : page->columnInfos().front()->columnFrames())
            if (frame->kind() == ColumnFrame::Kind::Table)
                return static_cast<TableFrame&>(*frame);
        // The function returns a reference and has no null to give back, so the failure is
        // recorded and the process stops.
        ADD_FAILURE() << "no table frame on page " << pageIndex;
        std::abort();
    }
    // Reads the colour back from the engine table through a row frame made just for this call, so
    // the answer does not lean on the frame under test. A cell frame is made for cell 0 alone, so
    // the first cell speaks for the row.
    uint32_t RowColour(uint32_t row)
    {
        Ref<TableRowFrame> frame = TableRowFrame::create(table->GetRow(row));
        frame->makeTableCellFrame(table->GetRow(row)->GetCellAt(0));
        return frame->GetBackgroundColor();
    }
};

TEST(TableFrames, TheStyleIsReadFromTheRowColours)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> rows;
        int32_t headerRows, footerRows;
        bool banded;
        uint32_t header, row, alternate, footer;
    };
    // In the first case A stands outside the B, C alternation and becomes the header. In the
    // second the sixth row would be C if the banding went on, but it is D and becomes the footer.
    // One colour throughout gives no banding, and the alternate colour then equals the row colour.
    const Case cases[] = {
        { "header and banding", { A, B, C, B, C, B, C }, 1, 0, true, A, B, C, N },
        { "banding and footer", { B, C, B, C, B, D }, 0, 1, true, N, B, C, D },
        { "plain rows", { N, N, N, N }, 0, 0, false, N, N, N, N },
        { "one colour", { B, B, B, B, B }, 0, 0, false, N, B, B, N },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableDoc doc(c.rows);
        TableFrame& frame = doc.Frame();
        ASSERT_EQ(frame.rows().size(), c.rows.size());
        const wp::TableProperties p = frame.calculatedTableProperties();
        EXPECT_EQ(p.numberOfHeaderRows, c.headerRows);
        EXPECT_EQ(p.numberOfFooterRows, c.footerRows);
        EXPECT_EQ(p.alternatingRowColors, c.banded);
        EXPECT_EQ(p.headerRowColor, c.header);
        EXPECT_EQ(p.rowColor, c.row);
        EXPECT_EQ(p.rowColorAlternate, c.alternate);
        EXPECT_EQ(p.footerColor, c.footer);
        // Normal rows are what header and footer leave: 7 - 1 - 0 = 6 in the first case, 6 - 0 - 1
        // = 5 in the second.
        EXPECT_EQ(p.numberOfNormalRows, int32_t(c.rows.size()) - c.headerRows - c.footerRows);
        EXPECT_EQ(p.numberOfHeaderColumns, 0);
    }
}

TEST(TableFrames, AStoredStyleIsUpdatedInPlaceAndKeptBelowFourRows)
{
    // Three and five rows lie on either side of the limit of four, below which the stored row
    // colour A is not replaced by the B found in the cells.
    for (size_t rows : { size_t(3), size_t(5) }) {
        SCOPED_TRACE(rows);
        TableDoc doc(std::vector<uint32_t>(rows, B));
        Ref<TablePropertiesCookie> cookie = TablePropertiesCookie::create();
        cookie->properties.numberOfHeaderRows = 1;
        cookie->properties.headerRowColor = D;
        cookie->properties.rowColor = A;
        doc.table->SetUICookie(cookie.get());
        const wp::TableProperties p = doc.Frame().calculatedTableProperties();
        // Not detected: the command's header stays.
        EXPECT_EQ(p.numberOfHeaderRows, 1);
        EXPECT_EQ(p.headerRowColor, D);
        EXPECT_EQ(p.rowColor, rows < 4 ? A : B);
        // Reading the style also writes it: with five rows the cookie's own rowColor has changed
        // from A to B.
        EXPECT_EQ(cookie->properties.rowColor, p.rowColor);
    }
}

TEST(TableFrames, AHeaderColumnIsReadFromTheSecondRow)
{
    TableDoc doc({ A, B, C, B, C });
    // One cell that differs from its neighbour in the second row is enough; the first cells of the
    // other rows keep their row's colour.
    doc.table->GetRow(1)->GetCellAt(0)->SetBackgroundColor(D);
    const wp::TableProperties p = doc.Frame().calculatedTableProperties();
    EXPECT_EQ(p.numberOfHeaderColumns, 1);
    EXPECT_EQ(p.headerColumnColor, D);
}

TEST(TableFrames, RowCommandsKeepTheBandingAndTheFooter)
{
    {
        SCOPED_TRACE("a row added after header, B, C, B takes C");
        TableDoc doc({ A, B, C, B });
        TableFrame& frame = doc.Frame();
        TableRowFrame* added = frame.makeRowBasedOnTableProperties();
        ASSERT_TRUE(added);
        // The command adds the row to the engine table and to the frame; the returned row frame
        // has to point at the new engine row and carry its index, 4 after rows 0 to 3.
        EXPECT_EQ(doc.table->GetRowCount(), 5u);
        EXPECT_EQ(added->row, doc.table->GetRow(4));
        EXPECT_EQ(added->rowIndex, 4u);
        EXPECT_EQ(added->cells().size(), 2u);
        EXPECT_EQ(doc.RowColour(4), C);
        EXPECT_TRUE(added->HasBackgroundColor());
    }
    {
        SCOPED_TRACE("a row added above the footer");
        TableDoc doc({ B, C, B, C, B, D });
        TableFrame& frame = doc.Frame();
        TableRowFrame* added = frame.makeRowBasedOnTableProperties();
        ASSERT_TRUE(added);
        // The new row takes index 5, the footer's old place, and the footer moves to 6. Its colour
        // follows the B of row 4, not the footer's D.
        EXPECT_EQ(added->row, doc.table->GetRow(5));
        EXPECT_EQ(doc.RowColour(5), C);
        EXPECT_EQ(doc.RowColour(6), D);
        EXPECT_EQ(frame.rows().back()->rowIndex, 6u);
    }
    {
        SCOPED_TRACE("a deletion takes the row just above the footer");
        TableDoc doc({ B, C, B, C, B, D });
        // Taken before the deletion, so that the check below follows the footer row itself and not
        // just a row of the same colour.
        TableRow1* kept = doc.table->GetRow(5);
        TableFrame& frame = doc.Frame();
        ASSERT_TRUE(frame.DeleteRowBasedOnTableProperties());
        EXPECT_EQ(doc.table->GetRowCount(), 5u);
        EXPECT_EQ(doc.table->GetRow(4), kept);
        EXPECT_EQ(doc.RowColour(3), C);
        EXPECT_EQ(frame.rows().size(), 5u);
        // The frame's footer is numbered again, from 5 to 4, in step with the engine table.
        EXPECT_EQ(frame.rows().back()->rowIndex, 4u);
    }
}

TEST(TableFrames, ColumnCommandsChangeEveryRowAndKeepTheLastColumn)
{
    TableDoc doc({ A, B, C, B });
    TableFrame& frame = doc.Frame();
    ASSERT_TRUE(frame.NewColumnBasedOnTableProperties());
    EXPECT_EQ(doc.table->GetColumnCount(), 3u);
    for (uint32_t r = 0; r < 4; ++r) {
        EXPECT_EQ(doc.table->GetRow(r)->GetCellCount(), 3u);
        ASSERT_EQ(frame.rows()[r]->cells().size(), 3u);
        // The new column is the last one, index 2, and the frame's cell must point at the engine's
        // cell in that place.
        EXPECT_EQ(frame.rows()[r]->cells().back()->cell, doc.table->GetRow(r)->GetCellAt(2));
    }
    ASSERT_TRUE(frame.DeleteColumnBasedOnTableProperties());
    ASSERT_TRUE(frame.DeleteColumnBasedOnTableProperties());
    EXPECT_EQ(doc.table->GetColumnCount(), 1u);
    EXPECT_EQ(frame.rows()[0]->cells().size(), 1u);
    // The only column stays, so no row is left without cells.
    EXPECT_FALSE(frame.DeleteColumnBasedOnTableProperties());
    EXPECT_EQ(doc.table->GetRow(0)->GetCellCount(), 1u);
}

TEST(TableFrames, CommandsOnALaterPageEditTheRowsShownThere)
{
    // 60 rows of 18 points: page 1 takes 36 of them.
    std::vector<uint32_t> colours;
    for (int r = 0; r < 60; ++r)
        colours.push_back(r % 2 ? C : B);
    TableDoc doc(colours);
    TableFrame& frame = doc.Frame(1);
    ASSERT_FALSE(frame.rows().empty());
    // rowIndex counts from the top of the table, not of the page, so it is above 0 for the first
    // row shown here.
    const uint32_t first = frame.rows().front()->rowIndex;
    ASSERT_GT(first, 0u);
    EXPECT_EQ(frame.rows().front()->row, doc.table->GetRow(first));
    // Both rows are noted before the commands run, because the deletion changes the frame's list
    // of rows.
    TableRow1* lastShown = frame.rows().back()->row;
    TableRow1* firstShown = frame.rows().front()->row;
    ASSERT_TRUE(frame.DeleteRowBasedOnTableProperties());
    EXPECT_EQ(doc.table->GetRowCount(), 59u);
    // The page's last row went, not the row at the frame's place from the
    // table's top.
    for (uint32_t r = 0; r < doc.table->GetRowCount(); ++r)
        EXPECT_NE(doc.table->GetRow(r), lastShown);
    EXPECT_EQ(doc.table->GetRow(first), firstShown);
    TableRowFrame* added = frame.makeRowBasedOnTableProperties();
    ASSERT_TRUE(added);
    // The 59 rows left have indices 0 to 58, so a row added at the end gets 59.
    EXPECT_EQ(added->row, doc.table->GetRow(59));
}

TEST(TableFrames, CommandsWithoutRowsChangeNothing)
{
    TableDoc doc({ B });
    // This frame knows its table but has been given no rows, although the table has one. The
    // commands must go by the frame and refuse.
    Ref<TableFrame> empty
        = TableFrame::initWithTable(doc.table, *DocumentPosition::Create(doc.Frame().startPosition()->GetStart(), 0));
    EXPECT_EQ(empty->makeRowBasedOnTableProperties(), nullptr);
    EXPECT_FALSE(empty->DeleteRowBasedOnTableProperties());
    EXPECT_FALSE(empty->NewColumnBasedOnTableProperties());
    EXPECT_FALSE(empty->DeleteColumnBasedOnTableProperties());
    EXPECT_EQ(doc.table->GetRowCount(), 1u);
    EXPECT_EQ(doc.table->GetRow(0)->GetCellCount(), 2u);
}

} // namespace tableframes
} // namespace kelmo
