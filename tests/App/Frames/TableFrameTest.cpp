/*
 * Checks how a table's frame turns cell text, minimum row heights and row spans into the extents
 * of the cells' rectangles, and whose line is painted on an edge two cells share. A test builds a
 * KelmoTable, inserts it into a container and works on the resulting TableFrameView: text goes in
 * through the cells' shape views, dynamicHeightResize() lays the rows out, and the outcome is read
 * back from the model in inches. Expected heights are built from the frame's own measurements, so
 * they do not hang on font metrics. Minimums changed after insertion need another resize before
 * they are checked.
 */
#include "App/Classes/UI/Frames/FloatingItemContainerView.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "App/Classes/UI/Frames/TableFrameView.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kelmo::tableframe {
namespace {

// At scale 72 an inch is 72 view units.
Ref<FloatingItemContainerView> Container()
{
    RefPtr<FloatingItemContainerView> c = FloatingItemContainerView::initWithFrame({ 0, 0, 2000, 2000 });
    c->setTopLevelView(true);
    c->setScaleFactor(72);
    return c.releaseNonNull();
}

// rows × columns cells of 1 × 0.25 inches from (1, 1); minimum heights
// per row.
Ref<KelmoTable> Table(uint32_t rows, uint32_t columns, std::vector<double> minimum = {})
{
    Ref<KelmoTable> table = KelmoTable::Create(nullptr);
    table->SetExtent_(1, 1, 1 + columns, 1 + 0.25 * rows);
    for (uint32_t i = 0; i < rows; ++i) {
        KelmoRow* row = table->AddRow();
        // A row without an entry in minimum gets 0, which leaves its height to what its cells
        // need.
        row->SetHeight_(i < minimum.size() ? minimum[i] : 0);
        for (uint32_t j = 0; j < columns; ++j) {
            KelmoGraphicObjectBase* r = row->AddCell()->CreateRectangle();
            // Row 1, column 0 starts as left 1, top 1.25, right 2, bottom 1.5. The 0.25 is only a
            // starting height, which the row layout replaces.
            r->SetExtent_(1 + j, 1 + 0.25 * i, 2 + j, 1.25 + 0.25 * i);
        }
    }
    return table;
}

KelmoCell& CellAt(KelmoTable& table, uint32_t row, uint32_t cell)
{
    return *table.GetRow(row)->GetCell(cell);
}

// Text is set on the cell's view, not on the model. A failed ASSERT_TRUE returns from this helper
// only, so the calling test still runs on to its own checks.
void Type(TableFrameView& frame, KelmoCell& cell, std::u16string_view text)
{
    auto* shape = dynamic_cast<ShapeFrameView*>(frame.documentFrameViewFromKelmoObject(cell.GetRectangle()));
    ASSERT_TRUE(shape && shape->shapeTextView());
    shape->shapeTextView()->SetText(text);
}

// The result is in the table's own coordinates, so the first row of a table from Table() has its
// top at 1, not 0.
double Top(KelmoCell& cell)
{
    double l, t, r, b;
    cell.GetRectangle()->GetDisplayExtent(&l, &t, &r, &b);
    return t;
}

double Height(KelmoCell& cell)
{
    double l, t, r, b;
    cell.GetRectangle()->GetDisplayExtent(&l, &t, &r, &b);
    return b - t;
}

// The reference does not own the view: the local RefPtr is released on return, so the container
// has to stay alive for as long as the frame is used.
TableFrameView& FrameOf(FloatingItemContainerView& container, KelmoTable& table)
{
    RefPtr<BaseOfficeDocumentFrameView> frame = container.insertDorvelObject(&table);
    auto* view = dynamic_cast<TableFrameView*>(frame.get());
    EXPECT_TRUE(view);
    return *view;
}

TEST(TableFrame, RowsAreAsTallAsTheirCellsOrTheirMinimum)
{
    Ref<FloatingItemContainerView> container = Container();
    Ref<KelmoTable> table = Table(2, 2, { 0, 0 });
    TableFrameView& frame = FrameOf(container, table);
    Type(frame, CellAt(table, 0, 0), u"one line");
    Type(frame, CellAt(table, 1, 1), u"three\nshort\nlines");
    // Both needs are measured before the minimums are chosen, so that one minimum can be put above
    // its text's need and the other below it.
    const double one = frame.GetCellHeightIncludingMargin(CellAt(table, 0, 0));
    const double three = frame.GetCellHeightIncludingMargin(CellAt(table, 1, 1));
    ASSERT_GT(three, one);
    // The minimum binds when the text needs less; the text when it needs more.
    table->GetRow(0)->SetHeight_(one + 0.2);
    table->GetRow(1)->SetHeight_(three - 0.1);
    // If one line needs 0.3 and three need 0.7, the minimums are 0.5 and 0.6: row 0 becomes 0.5 by
    // its minimum, row 1 becomes 0.7 by its text and starts at 1.5. The empty cells of both rows
    // must follow, hence the loop over the columns.
    frame.dynamicHeightResize();
    for (uint32_t j = 0; j < 2; ++j) {
        EXPECT_NEAR(Height(CellAt(table, 0, j)), one + 0.2, 1e-9);
        EXPECT_NEAR(Height(CellAt(table, 1, j)), three, 1e-9);
        // Every cell of a row has one top; the next row starts at its bottom.
        EXPECT_NEAR(Top(CellAt(table, 0, j)), 1, 1e-9);
        EXPECT_NEAR(Top(CellAt(table, 1, j)), 1 + one + 0.2, 1e-9);
    }
}

TEST(TableFrame, ASpanningCellsNeedLandsOnItsLastRow)
{
    Ref<FloatingItemContainerView> container = Container();
    Ref<KelmoTable> table = Table(2, 2, { 0.1, 0.1 });
    // The third argument is the row span: this cell covers rows 0 and 1.
    CellAt(*table, 0, 0).SetSpans_(1, false, 2, false);
    TableFrameView& frame = FrameOf(container, table);
    Type(frame, CellAt(table, 0, 0), u"a\nspanning\ncell\nof\nfive");
    Type(frame, CellAt(table, 0, 1), u"x");
    Type(frame, CellAt(table, 1, 1), u"y");
    frame.dynamicHeightResize();
    const double spanning = frame.GetCellHeightIncludingMargin(CellAt(table, 0, 0));
    const double first = frame.GetCellHeightIncludingMargin(CellAt(table, 0, 1));
    EXPECT_NEAR(Height(CellAt(table, 0, 1)), first, 1e-9);
    // Row 0 is sized by "x" alone and row 1 takes what the spanning cell still lacks. With a
    // spanning need of 1.0 and a first row of 0.3, row 1 becomes 0.7. This holds because five
    // lines need more than the "x" and "y" rows give together.
    EXPECT_NEAR(Height(CellAt(table, 1, 1)), spanning - first, 1e-9);
    EXPECT_NEAR(Height(CellAt(table, 0, 0)), spanning, 1e-9);
}

TEST(TableFrame, SpansPastTheLastRowAreCut)
{
    Ref<FloatingItemContainerView> container = Container();
    Ref<KelmoTable> table = Table(2, 1, { 0.3, 0.4 });
    // From row 1 of 2, a span of 9 would end at row 9; only row 1 itself is left to cover.
    CellAt(*table, 1, 0).SetSpans_(1, false, 9, false);
    TableFrameView& frame = FrameOf(container, table);
    frame.dynamicHeightResize();
    // No text is typed, so both rows are expected at exactly their minimums, and the cut span adds
    // nothing to either.
    EXPECT_NEAR(Height(CellAt(table, 0, 0)), 0.3, 1e-9);
    EXPECT_NEAR(Height(CellAt(table, 1, 0)), 0.4, 1e-9);
}

TEST(TableFrame, ASpanOfNoRowsCountsAsOne)
{
    // A file's row span of 0 on the first row: its text sizes that row, not
    // the last one (nor a row before the first).
    Ref<FloatingItemContainerView> container = Container();
    Ref<KelmoTable> table = Table(3, 1, { 0.1, 0.1, 0.1 });
    CellAt(*table, 0, 0).SetSpans_(1, false, 0, false);
    TableFrameView& frame = FrameOf(container, table);
    Type(frame, CellAt(table, 0, 0), u"five\nlines\nof\ntext\nhere");
    frame.dynamicHeightResize();
    const double need = frame.GetCellHeightIncludingMargin(CellAt(table, 0, 0));
    ASSERT_GT(need, 0.1);
    EXPECT_NEAR(Height(CellAt(table, 0, 0)), need, 1e-9);
    EXPECT_NEAR(Top(CellAt(table, 1, 0)), 1 + need, 1e-9);
    // The later rows keep the larger of their minimum and their own need. The ASSERT_LT below
    // makes the check meaningful: if the five lines had been charged to one of these rows, its
    // height would be visibly different.
    for (uint32_t i : { 1u, 2u }) {
        const double own = std::max(0.1, frame.GetCellHeightIncludingMargin(CellAt(table, i, 0)));
        ASSERT_LT(own, need);
        EXPECT_NEAR(Height(CellAt(table, i, 0)), own, 1e-9);
    }
}

// The colour drawn at a point of the border layer.
GraphicsPixel BorderPixel(TableFrameView& frame, double x, double y)
{
    const GraphicsRect b = frame.borderLayer()->bounds();
    RefPtr<GraphicsContext> c = GraphicsContext::CreateImage(int(b.width) + 4, int(b.height) + 4);
    // White has both red and blue at full strength, so a border that was not drawn fails the red
    // check as well as the blue one.
    c->Clear({ 1, 1, 1, 1 });
    frame.borderLayer()->drawBorderStyles(*c);
    return c->GetPixel(int(x), int(y));
}

// Colours are packed as red, green, blue, alpha from the high byte down: 0xFF0000FF is opaque red,
// 0x0000FFFF opaque blue.
void SetLine(KelmoLineStyle* style, uint32_t colour)
{
    style->SetHasLine_(true);
    style->SetThickness_(4);
    style->SetColor_(colour);
    style->SetOpacity_(1);
}

// The right-hand cell's line wins when it has one; otherwise the left-hand cell's line is used.
TEST(TableFrame, ASharedEdgeIsDrawnOnceInTheRightHandCellsStyle)
{
    for (bool rightHasLine : { true, false }) {
        Ref<FloatingItemContainerView> container = Container();
        Ref<KelmoTable> table = Table(1, 2);
        // Border 3 of the left cell and border 2 of the right cell name the same edge, so the two
        // colours compete for the same pixels.
        SetLine(CellAt(*table, 0, 0).GetOrCreateBorder(3), 0xFF0000FF);
        if (rightHasLine)
            SetLine(CellAt(*table, 0, 1).GetOrCreateBorder(2), 0x0000FFFF);
        TableFrameView& frame = FrameOf(container, table);
        frame.layoutSubviews();
        // The common edge lies 72 units from the table's left.
        const GraphicsPixel p = BorderPixel(frame, 72, 9);
        // Blue with little red shows that the left cell's red line was neither drawn over the blue
        // one nor left showing; without a right-hand line the red must appear.
        if (rightHasLine)
            EXPECT_TRUE(p.blue > 200 && p.red < 60) << int(p.red) << " " << int(p.blue);
        else
            EXPECT_TRUE(p.red > 200 && p.blue < 60) << int(p.red) << " " << int(p.blue);
    }
}

TEST(TableFrame, TenThousandRowsResize)
{
    // Merged-away cells (no rectangle) between a first and a last cell:
    // every row still counts.
    Ref<FloatingItemContainerView> container = Container();
    Ref<KelmoTable> table = KelmoTable::Create(nullptr);
    // The height of 1000 is 10,000 rows of 0.1 inches.
    table->SetExtent_(1, 1, 2, 1001);
    constexpr uint32_t kRows = 10000;
    for (uint32_t i = 0; i < kRows; ++i) {
        KelmoRow* row = table->AddRow();
        row->SetHeight_(0.1);
        KelmoCell* cell = row->AddCell();
        // The other rows hold a cell without a rectangle, so CellAt(...).GetRectangle() is usable
        // here for the first and last row only.
        if (i == 0 || i == kRows - 1)
            cell->CreateRectangle()->SetExtent_(1, 1 + 0.1 * i, 2, 1.1 + 0.1 * i);
    }
    // There is no explicit dynamicHeightResize() in this test: the positions checked below are the
    // ones that inserting the table leaves.
    TableFrameView& frame = FrameOf(container, table);
    const double first = std::max(0.1, frame.GetCellHeightIncludingMargin(CellAt(*table, 0, 0)));
    // Above the last row lie the first row and 9,998 middle rows of 0.1. With a first row of 0.3
    // its top is 1 + 0.3 + 999.8 = 1001.1. The tolerance is wider than in the other tests because
    // thousands of additions gather rounding error.
    EXPECT_NEAR(Top(CellAt(*table, kRows - 1, 0)), 1 + first + (kRows - 2) * 0.1, 1e-6);
    // Only a lower bound, since the empty last cell may need more than its minimum.
    EXPECT_GE(Height(CellAt(*table, kRows - 1, 0)), 0.1 - 1e-9);
}

} // namespace
} // namespace kelmo::tableframe
