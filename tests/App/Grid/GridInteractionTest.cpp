// Selection, scrolling, zoom, touches, commands, autofill and the edit menu
// of the grid, driven headless: through the view's calls, and as touch
// scripts on a harness's virtual clock over the worksheet scroll view.

#include "GridTestSupport.h"

#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "App/Classes/UI/Worksheet/WorksheetScrollView.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/SpreadsheetHyperlink.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UITestHarness.h"

#include <algorithm>
#include <string>

namespace kelmo::gridtest {
namespace {

// Takes the column first and the row second, while Region and selectCellAtRow take the row first,
// so arguments copied between the two need swapping. The value is dereferenced without a check; an
// empty cell reads as an empty string, which the clearing and restoring tests below compare
// against.
std::string Text(Worksheet& sheet, int32_t col, int32_t row)
{
    return Unicode::EncodeUTF8(sheet.GetCellValue(col, row)->View());
}

// The editor screen's calls, counted; dry runs answer refusal.
class RecordingScreen final : public WorkSheetViewController {
public:
    // The constructor is private, so a screen can be made only here, where adoptRef takes over the
    // reference the new object starts with.
    static Ref<RecordingScreen> Create(GridController* controller, GridView* grid)
    {
        return adoptRef(new RecordingScreen(controller, grid));
    }
    // A dry run (perform false) returns a non-zero refusal at once and does not reach the base
    // class; with refusal at 0 the base class gives the answer. A real run is counted first and
    // then carried out by the base class, so performed counts attempts and the sheet still
    // changes.
    int32_t perform(GridCommand command, bool perform, const Region& region) override
    {
        if (perform)
            ++performed;
        else if (refusal)
            return refusal;
        return WorkSheetViewController::perform(command, perform, region);
    }
    // These three overrides do not call the base class: a tap that would open the keyboard or the
    // formula editor only raises a counter.
    void showKeyboard() override { ++keyboards; }
    void editFormula() override { ++formulaEditors; }
    void tapped() override { ++taps; }
    int32_t refusal = 0;
    int performed = 0, keyboards = 0, formulaEditors = 0, taps = 0;

private:
    RecordingScreen(GridController* controller, GridView* grid) : WorkSheetViewController(controller, grid) { }
};

// A worksheet scroll view in a tablet window, with its editor screen.
struct TouchFixture {
    // The initialisers rely on the order in which the members are declared: the controller needs
    // the book, view is a reference into scroll, and screen is given both the controller and the
    // address of view. Reordering the declarations would use members before they are built.
    TouchFixture()
        : book(XLSXReaderWriter::NewWorkbookForXLSX(S(u"Sheet1").get())),
          controller(GridController::Create(book.get())),
          scroll(WorksheetScrollView::initWithFrame({ 0, 0, 768, 900 })),
          view(scroll->worksheetView()),
          screen(RecordingScreen::Create(controller.get(), &view))
    {
        // The menu controller and the pasteboard are shared by the whole process, so whatever an
        // earlier test left in them would change which menu items and paste actions this one sees.
        UIMenuController::sharedMenuController().reset();
        UIPasteboard::generalPasteboard().setItems({});
        sheet = book->FindWorksheetByIndex(0);
        harness.window().addSubview(*scroll);
        view.setWorksheetViewController(screen.get());
        scroll->setController(controller.get());
        // Called last, once the view is in the window and has both its screen and its controller.
        scroll->worksheetDidLoad();
    }
    // The body runs before the members are destroyed, so the shared menu is reset while the view
    // it may have been shown for still exists.
    ~TouchFixture() { UIMenuController::sharedMenuController().reset(); }

    // A cell's centre (or a point dx, dy from its top-left) in the window.
    GraphicsPoint At(int32_t col, int32_t row) const
    {
        return harness.pointInView(*scroll,
            { view.XFromCol(col, true) + view.getColumnWidth(col) / 2,
                view.YFromRow(row, true) + view.getRowHeight(row) / 2 });
    }
    // Takes a point in the scroll view's own coordinates, which include the content offset: with
    // the sheet scrolled down by 25, a spot 3 units below the visible top is y = 28.
    GraphicsPoint Content(double x, double y) const { return harness.pointInView(*scroll, { x, y }); }
    // The second of virtual time after the tap lets pending timers run out, so that the next tap
    // counts as a new single tap and not as the second half of a double tap.
    void Tap(GraphicsPoint at)
    {
        harness.tap(at);
        harness.advance(1);
    }

    // Declared first, so it is built before the views that go into its window and destroyed after
    // them.
    UITestHarness harness { UIScreenProfile::Tablet() };
    Ref<Workbook> book;
    Worksheet* sheet = nullptr;
    Ref<GridController> controller;
    Ref<WorksheetScrollView> scroll;
    // A reference to the grid inside scroll, valid as long as scroll is held.
    GridView& view;
    Ref<RecordingScreen> screen;
};

// Compares the position and the extents only. The rowSelected and colSelected flags are not looked
// at, so tests of whole rows or columns check them separately; such regions have an extent of 0 in
// the other direction.
void ExpectRegion(const Region& r, int32_t row, int32_t col, int32_t rows, int32_t cols)
{
    EXPECT_EQ(r.row, row);
    EXPECT_EQ(r.col, col);
    EXPECT_EQ(r.rowExtent, rows);
    EXPECT_EQ(r.colExtent, cols);
}

TEST(GridSelection, RegionsGrowOverMergedBlocksUpToTheFirstCoveredCell)
{
    GridFixture grid;
    // The last two arguments count the columns and rows added to the first cell, not the block's
    // size: column 1 plus 2 and row 0 plus 2 give three columns by three rows.
    grid.sheet->MergeCells(1, 0, 2, 2); // B1:D3
    grid.view->selectCellAtRow(1, 2); // C2, covered
    ExpectRegion(grid.view->selectedRegion(), 0, 1, 3, 3);
    grid.view->selectCellAtRow(0, 1); // B1, the block's own cell
    ExpectRegion(grid.view->selectedRegion(), 0, 1, 3, 3);

    GridFixture row;
    row.sheet->MergeCells(1, 0, 2, 0); // B1:D1
    Region drag = RegionMake(0, 0, 1, 3, false, false); // A1:C1
    // selectRegion takes the region by reference and grows it in place, so the caller's own
    // variable has to match the view's selection afterwards.
    row.view->selectRegion(drag);
    ExpectRegion(drag, 0, 0, 1, 5);
    ExpectRegion(row.view->selectedRegion(), 0, 0, 1, 5);

    // Two whole rows from row 4: the flag is set, the column extent is 0, and rows 4 and 5 count
    // as selected while row 6 does not.
    grid.view->selectRow(4, 2);
    const Region& rows = grid.view->selectedRegion();
    ExpectRegion(rows, 4, 0, 2, 0);
    EXPECT_TRUE(rows.rowSelected);
    EXPECT_TRUE(grid.view->rowSelected(5));
    EXPECT_FALSE(grid.view->rowSelected(6));
    EXPECT_FALSE(grid.view->colSelected(0));

    // Regions from outside may be huge: the scan ends past the last block.
    Region huge = RegionMake(0, 0, INT32_MAX, INT32_MAX, false, false);
    // The extent is already the largest 32-bit value, so growing it over the merged block must not
    // push it past the limit and turn it negative.
    grid.view->selectRegion(huge);
    EXPECT_EQ(huge.rowExtent, INT32_MAX);
    GridFixture far;
    // The block covers columns 5 and 6 in rows 5000 and 5001, far down the sheet, so a scan that
    // ends past the last block still has thousands of rows to cross.
    far.sheet->MergeCells(5, 5000, 1, 1);
    Region below = RegionMake(0, 0, INT32_MAX, INT32_MAX, false, false);
    far.view->selectRegion(below);
    ExpectRegion(below, 0, 0, INT32_MAX, INT32_MAX);
    Region past = RegionMake(6000, 0, INT32_MAX, INT32_MAX, false, false);
    // The region starts below the last block, so there is nothing to grow over. Its start plus its
    // extent, 6000 + INT32_MAX, does not fit in 32 bits, and a full sheet is 16,384 by 1,048,576
    // cells, about 17.2 billion.
    far.view->selectRegion(past); // would walk 17 billion cells
    ExpectRegion(past, 6000, 0, INT32_MAX, INT32_MAX);
    Region meeting = RegionMake(5001, 0, 1, 7, false, false);
    // Row 5001 is the block's second row, so the region is pulled up to row 5000 and becomes two
    // rows high. Its seven columns, 0 to 6, already reach the block's last column and stay as they
    // are.
    far.view->selectRegion(meeting);
    ExpectRegion(meeting, 5000, 0, 2, 7);
}

TEST(GridSelection, ScrollToRangeMovesOnlyForTheTopLeftCell)
{
    GridFixture grid;
    // At this scale the widths set below can be added up directly as view units.
    grid.view->setScaleFactor(2.0 / 3); // one drawing unit a text unit
    grid.sheet->SetColWidths(0, 1, 82, 0);
    grid.sheet->SetColWidths(1, 15, 64, 0);
    grid.view->recalculateContentSize();
    grid.view->setFrame({ 0, 0, 768, 1000 });
    // Column 0 is 82 wide and the 14 columns after it 64 each, 978 together; the remaining 22
    // units are the row number strip, which XFromCol includes.
    ASSERT_DOUBLE_EQ(grid.view->XFromCol(15), 1000);
    grid.view->scrollToRange(RegionMake(0, 15, 1, 1, false, false));
    // The cell's right edge is at 1000 + 64 = 1064, and the view is 768 wide, so the smallest move
    // that shows it whole is 1064 - 768 = 296.
    EXPECT_DOUBLE_EQ(grid.view->GetContentOffset().x, 296);

    grid.view->SetContentOffset({ 5, 7 });
    // A whole column, with a row extent of 0 and the column flag set, leaves the offset where it
    // was, although column 15 lies outside the view.
    grid.view->scrollToRange(RegionMake(0, 15, 0, 1, false, true));
    EXPECT_DOUBLE_EQ(grid.view->GetContentOffset().x, 5);
    EXPECT_DOUBLE_EQ(grid.view->GetContentOffset().y, 7);

    // A cell partly under the headers comes out from under them: A1 with
    // the sheet scrolled a little, and a cell whose left edge is hidden.
    grid.view->SetContentOffset({ 29, 7 });
    grid.view->scrollToRange(RegionMake(0, 0, 1, 1, false, false));
    EXPECT_DOUBLE_EQ(grid.view->GetContentOffset().x, 0);
    EXPECT_DOUBLE_EQ(grid.view->GetContentOffset().y, 0);
    const double hw = grid.view->getHeaderColumnWidth();
    // This offset puts the left edge of column 3 ten units under the row number strip. The scroll
    // has to bring it out to the strip's inner edge, which is hw from the view's left side.
    grid.view->SetContentOffset({ grid.view->XFromCol(3) - hw + 10, 0 });
    grid.view->scrollToRange(RegionMake(0, 3, 1, 1, false, false));
    EXPECT_DOUBLE_EQ(grid.view->XFromCol(3) - grid.view->GetContentOffset().x, hw);

    GridFixture tall;
    tall.view->setFrame({ 0, 0, 768, 1000 });
    // The keyboard covers the lowest 300 of the view's 1000 units, leaving 700 as the visible
    // bottom that the expected position below is counted from.
    tall.view->setKeyboardHeight(300);
    ASSERT_DOUBLE_EQ(tall.view->getHeaderRowHeight(), 21);
    int32_t row = 0;
    // Finds the first row that starts below 679, which is 700 less the 21 units of the header row,
    // so the row lies low enough to make the view scroll.
    while (tall.view->YFromRow(row) <= 679)
        ++row;
    tall.view->scrollToRange(RegionMake(row, 0, 1, 1, false, false));
    const double top = tall.view->YFromRow(row) - tall.view->GetContentOffset().y;
    EXPECT_DOUBLE_EQ(top, 700 - tall.sheet->GetRowHeight(row));
    // A cell already in view does not move it.
    const GraphicsPoint before = tall.view->GetContentOffset();
    tall.view->scrollToRange(RegionMake(row, 0, 1, 1, false, false));
    EXPECT_EQ(tall.view->GetContentOffset(), before);
}

TEST(GridSelection, EditedCellsOnlyEverWidenColumnsAndHeightenRows)
{
    GridFixture grid;
    Worksheet& sheet = *grid.sheet;
    sheet.SetCellValue(0, 0, S(u"1").get(), nullptr);
    // Fifteen digits do not fit the default width. A number cannot run over into the next cell as
    // text can, so its column has to widen.
    sheet.SetCellValue(1, 0, S(u"123456789012345").get(), nullptr);
    sheet.SetCellValue(2, 0, S(u"a long text that flows on").get(), nullptr);
    const double narrow = sheet.GetColWidth(0), text = sheet.GetColWidth(2), height = sheet.GetRowHeight(3);
    // The region covers four rows and four columns, so the empty column 3 is visited as well and
    // must keep its width.
    grid.view->ensureColumnWidthAfterCellChange(RegionMake(0, 0, 4, 4, false, false));
    EXPECT_DOUBLE_EQ(sheet.GetColWidth(0), narrow); // fits already
    EXPECT_GT(sheet.GetColWidth(1), narrow); // a wide number
    EXPECT_DOUBLE_EQ(sheet.GetColWidth(2), text); // text flows instead
    EXPECT_DOUBLE_EQ(sheet.GetColWidth(3), narrow); // empty
    sheet.SetCellValue(0, 3, S(u"big").get(), nullptr);
    sheet.SetCellFontSize(0, 3, 40);
    ASSERT_DOUBLE_EQ(sheet.GetCellFontSize(0, 3), 40);
    // Sets the row back to its starting height after the font change, so that the growth checked
    // below can come only from the call under test.
    sheet.SetRowHeights(3, 1, height, 1);
    grid.view->ensureColumnHeightAfterCellChange(RegionMake(0, 0, 5, 1, false, false));
    EXPECT_GE(sheet.GetRowHeight(3), 40); // the line of a 40-point font
    EXPECT_DOUBLE_EQ(sheet.GetRowHeight(4), height);
    // A region past the sheet's end walks only the used cells.
    grid.view->ensureColumnWidthAfterCellChange(RegionMake(0, 0, INT32_MAX, INT32_MAX, false, false));
}

TEST(GridSelection, PinchMovesTheZoomIntoTheScaleFactor)
{
    TouchFixture f;
    const double width = f.view.getColumnWidth(0);
    // The fingers go from 100 to 200 units apart, a zoom by 2.
    f.harness.pinch({ 380, 450 }, 100, 200);
    f.harness.advance(1);
    EXPECT_NEAR(f.view.getScaleFactor(), 2, 1e-6);
    // The limits are relative to the scale factor already taken in: 0.2 and 1.5 times a factor of
    // 2 allow an overall zoom from 0.4 to 3. If they were not divided by the factor, repeated
    // pinches could go beyond that range.
    EXPECT_NEAR(f.scroll->minimumZoomScale(), 0.2, 1e-6);
    EXPECT_NEAR(f.scroll->maximumZoomScale(), 1.5, 1e-6);
    EXPECT_NEAR(f.view.getColumnWidth(0), 2 * width, 1e-6);
    // The scroll view's own zoom returns to 1 because the grid now draws its columns at the new
    // scale; leaving it at 2 would apply the zoom twice.
    EXPECT_DOUBLE_EQ(f.scroll->zoomScale(), 1);
    EXPECT_TRUE(f.view.justFinishedZooming());
    // The grid stays over the visible area.
    EXPECT_EQ(f.view.frame().x, f.scroll->contentOffset().x);
    EXPECT_EQ(f.view.frame().y, f.scroll->contentOffset().y);
}

TEST(GridTouch, HandleDragsStartWithinNineteenUnitsOfACorner)
{
    // 19 is the last distance that still catches the handle and 20 the first that misses it; each
    // gets a fresh fixture so that no selection carries over.
    for (const double reach : { 19.0, 20.0 }) {
        SCOPED_TRACE(reach);
        TouchFixture f;
        f.Tap(f.At(1, 1));
        ExpectRegion(f.view.selectedRegion(), 1, 1, 1, 1);
        // The lower right corner of B2 is where column 2 and row 2 begin. The touch is moved away
        // from it to the right only, so reach is the whole distance.
        const GraphicsPoint corner { f.view.XFromCol(2), f.view.YFromRow(2) };
        const GraphicsPoint down = f.Content(corner.x + reach, corner.y);
        f.harness.touchDown(1, down);
        EXPECT_EQ(f.view.selectionDragging(), reach < 20);
        f.harness.advance(0.05);
        f.harness.touchMove(1, f.At(4, 5));
        f.harness.advance(0.05);
        f.harness.touchUp(1, f.At(4, 5));
        f.harness.advance(1);
        // The handle drag keeps B2 as its anchor and takes in rows 1 to 5 and columns 1 to 4. For
        // the miss only the absence of a drag is checked, not the selection.
        if (reach < 20)
            ExpectRegion(f.view.selectedRegion(), 1, 1, 5, 4); // B2:E6 from the anchor
        else
            EXPECT_FALSE(f.view.selectionDragging());
        // Checked for both distances: once the finger is up, the scroll timer must be stopped and
        // scrolling enabled, or the sheet could no longer be panned.
        EXPECT_FALSE(f.view.scrollTimerRunning());
        EXPECT_TRUE(f.scroll->isScrollEnabled());
    }
}

TEST(GridTouch, LongPressSelectsTheRangeFromTheLastTapAndShowsTheMenu)
{
    TouchFixture f;
    f.sheet->SetCellValue(0, 0, S(u"1").get(), nullptr);
    f.Tap(f.At(0, 0));
    f.harness.touchDown(1, f.At(2, 2));
    // After half a second the press has not yet counted and A1 is still selected; 0.2 seconds
    // later it has. The delay therefore lies between 0.5 and 0.7 seconds.
    f.harness.advance(0.5);
    ExpectRegion(f.view.selectedRegion(), 0, 0, 1, 1);
    f.harness.advance(0.2);
    ExpectRegion(f.view.selectedRegion(), 0, 0, 3, 3);
    // The range is selected while the finger is still down, but the menu waits for it to lift.
    EXPECT_FALSE(UIMenuController::sharedMenuController().isMenuVisible());
    f.harness.touchUp(1, f.At(2, 2));
    f.harness.advance(0.5);
    ExpectRegion(f.view.selectedRegion(), 0, 0, 3, 3);
    EXPECT_TRUE(UIMenuController::sharedMenuController().isMenuVisible());

    // Inside the selection the press keeps it; lifting early cancels it.
    f.harness.longPress(f.At(1, 1));
    f.harness.advance(1);
    ExpectRegion(f.view.selectedRegion(), 0, 0, 3, 3);
    // A touch of 0.3 seconds ends before the delay is over, so it acts as a plain tap and selects
    // G7 alone. The timer must stop with it, or it would later extend the selection with no finger
    // on the screen.
    f.harness.touchDown(1, f.At(6, 6));
    f.harness.advance(0.3);
    f.harness.touchUp(1, f.At(6, 6));
    f.harness.advance(1);
    ExpectRegion(f.view.selectedRegion(), 6, 6, 1, 1);
    EXPECT_FALSE(f.view.rangeTimerRunning());
}

TEST(GridTouch, SeparatorsResizeWithinBoundsAndArrowsFollow)
{
    TouchFixture f;
    const double u = f.view.PixelsPerTextUnit();
    const double number = f.view.getHeaderColumnWidth() / 2;
    // The upper half of row 5's number is row 4's bottom separator.
    const double upper = f.view.YFromRow(5) + f.view.getRowHeight(5) / 4;
    f.harness.touchDown(1, f.Content(number, upper));
    f.harness.advance(0.7);
    // heightChangeRow names the row below the separator, so 5 means that row 4 is the one being
    // resized; -1 means no resize is under way.
    ASSERT_EQ(f.view.heightChangeRow(), 5);
    // Scrolling is switched off during the resize, because otherwise the same finger movement
    // would also pan the sheet.
    EXPECT_FALSE(f.scroll->isScrollEnabled());
    // Dragged above the row's top: 10 text units, never less.
    f.harness.touchMove(1, f.Content(number, f.view.YFromRow(3)));
    EXPECT_DOUBLE_EQ(f.sheet->GetRowHeight(4), 10);
    // Read after the resize, since the separator has moved with row 4's new height. Taking off the
    // content offset gives its place in the visible area.
    const double y = f.view.YFromRow(5) - f.view.GetContentOffset().y;
    ASSERT_TRUE(f.view.resizeArrow(2) && f.view.resizeArrow(3));
    // The arrows need time on the virtual clock to follow; after 0.3 seconds they stand 80 units
    // above and below the separator.
    f.harness.advance(0.3);
    EXPECT_DOUBLE_EQ(f.view.resizeArrow(2)->center().y, y - 80);
    EXPECT_DOUBLE_EQ(f.view.resizeArrow(3)->center().y, y + 80);
    // Far down: the sheet's 409 points, not a wrapped 16-bit size.
    f.harness.touchMove(1, f.Content(number, f.view.YFromRow(4) + 70000 * u));
    // The drag asks for about 70,000 text units, more than the 65,535 an unsigned 16-bit size can
    // hold, so the limit has to be applied before the value is stored in a smaller type.
    EXPECT_DOUBLE_EQ(f.sheet->GetRowHeight(4), 409);
    f.harness.touchUp(1, f.Content(number, upper));
    EXPECT_EQ(f.view.heightChangeRow(), -1);
    EXPECT_EQ(f.view.resizeArrow(2), nullptr);
    EXPECT_TRUE(f.scroll->isScrollEnabled());
    // Lifting the finger on a row number selects that row, and whole rows
    // selected are never resized there.
    EXPECT_TRUE(f.view.selectedRegion().rowSelected);
    f.harness.advance(1);
    // The same press as before, but the tap on the row number has left a whole row selected, so it
    // must not start a resize.
    f.harness.touchDown(1, f.Content(number, upper));
    f.harness.advance(0.7);
    EXPECT_EQ(f.view.heightChangeRow(), -1);
    f.harness.touchUp(1, f.Content(number, upper));
    // Selecting a single cell ends the whole-row selection, which would otherwise block the next
    // resize.
    f.Tap(f.At(3, 3));

    // The lower half is row 5's own; the top of row 0 is no separator.
    f.harness.advance(1);
    // Three quarters down row 5, so the separator is the one above row 6. The position is computed
    // again because row 4 is now 409 high.
    f.harness.touchDown(1, f.Content(number, f.view.YFromRow(5) + f.view.getRowHeight(5) * 0.75));
    f.harness.advance(0.7);
    EXPECT_EQ(f.view.heightChangeRow(), 6);
    f.harness.touchUp(1, f.Content(number, 0));
    f.harness.advance(1);
    f.Tap(f.At(3, 3));
    // There is no row above row 0, so a press at its top has nothing to resize.
    f.harness.touchDown(1, f.Content(number, f.view.YFromRow(0) + 2));
    f.harness.advance(0.7);
    EXPECT_EQ(f.view.heightChangeRow(), -1);
    f.harness.touchUp(1, f.Content(number, f.view.YFromRow(0) + 2));
    f.harness.advance(1);
    f.Tap(f.At(3, 3));

    // A column separator, dragged wide: 255 characters at most.
    const double title = f.view.getHeaderRowHeight() / 2;
    // Two units left of where column 3 begins. As with rows, widthChangeCol names the column after
    // the separator, and column 2 is the one whose width changes.
    f.harness.touchDown(1, f.Content(f.view.XFromCol(3) - 2, title));
    f.harness.advance(0.7);
    ASSERT_EQ(f.view.widthChangeCol(), 3);
    f.harness.touchMove(1, f.Content(f.view.XFromCol(2) + 5000 * u, title));
    EXPECT_DOUBLE_EQ(f.sheet->GetColWidth(2), GridController::kMaxColumnWidth);
    f.harness.touchUp(1, f.Content(0, title));
}

TEST(GridTouch, DoubleAndTripleTapsEditAndShowNoMenu)
{
    TouchFixture f;
    f.harness.doubleTap(f.At(2, 3));
    f.harness.advance(1);
    ExpectRegion(f.view.selectedRegion(), 3, 2, 1, 1);
    // A double tap asks for the keyboard once; its first tap must not bring up the edit menu.
    EXPECT_EQ(f.screen->keyboards, 1);
    EXPECT_FALSE(UIMenuController::sharedMenuController().isMenuVisible());
    f.harness.tripleTap(f.At(2, 3));
    f.harness.advance(1);
    EXPECT_EQ(f.screen->formulaEditors, 1);
    // On a read-only grid the third tap must not open the formula editor, so the count stays at 1.
    f.view.setReadOnly(true);
    f.harness.tripleTap(f.At(2, 3));
    f.harness.advance(1);
    EXPECT_EQ(f.screen->formulaEditors, 1);
    // Only that taps are reported to the screen is checked, not how many, since a multiple tap may
    // report more than one.
    EXPECT_GT(f.screen->taps, 0);
}

TEST(GridTouch, AutoScrollStopsAtTheOriginAndEndsWithACancelledTouch)
{
    TouchFixture f;
    f.Tap(f.At(3, 30));
    f.scroll->setContentOffset({ 0, 25 });
    // A handle drag from the top-left corner, then the finger under the
    // header row: up by 10, then the 5 left, then no more.
    const GraphicsRect r = f.view.rectFromRegion(f.view.selectedRegion());
    // rectFromRegion gives a place in the visible area, while Content expects scroll view
    // coordinates, so the offset of 25 is added back.
    f.harness.touchDown(1, f.Content(r.x + 2, r.y + 2 + 25));
    ASSERT_TRUE(f.view.selectionDragging());
    f.harness.touchMove(1, f.Content(f.view.XFromCol(3) + 5, 25 + 3));
    // Each tenth of a second is one step of the scroll timer: 25, 15, 5 and then 0, where a full
    // last step would have gone to -5.
    f.harness.advance(0.1);
    EXPECT_DOUBLE_EQ(f.scroll->contentOffset().y, 15);
    f.harness.advance(0.1);
    EXPECT_DOUBLE_EQ(f.scroll->contentOffset().y, 5);
    f.harness.advance(0.1);
    EXPECT_DOUBLE_EQ(f.scroll->contentOffset().y, 0);
    f.harness.advance(0.3);
    EXPECT_DOUBLE_EQ(f.scroll->contentOffset().y, 0);
    // At the origin the timer keeps running while the finger is held, since the finger may still
    // move to where scrolling is possible again. Ending the touch is what stops it.
    EXPECT_TRUE(f.view.scrollTimerRunning());
    // An interruption ends the drag as a lifted finger would.
    f.harness.touchCancel(1);
    EXPECT_FALSE(f.view.scrollTimerRunning());
    EXPECT_FALSE(f.view.selectionDragging());
    EXPECT_TRUE(f.scroll->isScrollEnabled());
}

TEST(GridTouch, LiftingThePinchFingersKeepsTheSelection)
{
    TouchFixture f;
    f.Tap(f.At(1, 1));
    f.harness.pinch({ 380, 450 }, 100, 150);
    f.harness.advance(1);
    // Fingers leaving the screen after a pinch look like the end of a touch, which normally
    // selects a cell; B2 must stay selected.
    ExpectRegion(f.view.selectedRegion(), 1, 1, 1, 1);
    EXPECT_TRUE(f.view.justFinishedZooming());
    // The pinch also moves the content, so the sheet is brought back to its origin to have E5 on
    // the screen for the tap.
    f.scroll->setContentOffset({ 0, 0 });
    f.Tap(f.At(4, 4));
    // The flag left by the pinch is cleared by the next tap, and that tap still selects its cell
    // instead of being swallowed.
    EXPECT_FALSE(f.view.justFinishedZooming());
    ExpectRegion(f.view.selectedRegion(), 4, 4, 1, 1);
}

// Returns the first match in drawing order, or null if there is none. The pointer goes into the
// vector itself, so it must not be used once the records have been drawn anew. A paint type of 0
// is a filled shape and 1 an outline.
const CanvasRecord* Find(const std::vector<CanvasRecord>& records, CanvasRecord::Kind kind, uint32_t color, int type)
{
    for (const CanvasRecord& record : records)
        if (record.kind == kind && record.color == color && record.paintType == type)
            return &record;
    return nullptr;
}

TEST(GridSelectionDrawing, SelectionHandleFillFrameAndFrozenLines)
{
    GridFixture grid;
    grid.view->selectCellAtRow(1, 1);
    grid.Draw();
    const GraphicsRect cell = grid.CellRect(1, 1);
    // Colours are written red, green, blue, alpha: this fill has an alpha of 0x32, or 50 of 255,
    // so the cell's contents show through.
    const CanvasRecord* fill = Find(grid.records, CanvasRecord::kRect, 0x0096ff32, 0);
    ASSERT_TRUE(fill);
    EXPECT_NEAR(fill->a, cell.x, 1);
    EXPECT_NEAR(fill->b, cell.y, 1);
    const CanvasRecord* outline = Find(grid.records, CanvasRecord::kRect, 0x396592ff, 1);
    ASSERT_TRUE(outline);
    EXPECT_DOUBLE_EQ(outline->strokeWidth, 2);
    const CanvasRecord* handle = Find(grid.records, CanvasRecord::kCircle, 0x396592c8, 0);
    ASSERT_TRUE(handle);
    // For a circle a and b are its centre, which is the lower right corner of B2 moved in by half
    // a unit; for a rectangle they are the left and top edges.
    EXPECT_NEAR(handle->a, grid.view->XFromCol(2) - 0.5, 1e-9);
    EXPECT_NEAR(handle->b, grid.view->YFromRow(2) - 0.5, 1e-9);
    EXPECT_FALSE(Find(grid.records, CanvasRecord::kRect, 0xff8000ff, 1));

    // Fill mode: orange outline and frame, no handle; 8 units on every side
    // until the direction is known, then 8 on that side and 2 elsewhere.
    grid.view->setSelectedRegion(RegionMake(2, 2, 2, 2, false, false));
    grid.view->autofill();
    RefPtr<GraphicsContext> image = grid.Draw();
    EXPECT_TRUE(Find(grid.records, CanvasRecord::kRect, 0xff8000ff, 1));
    EXPECT_FALSE(Find(grid.records, CanvasRecord::kCircle, 0x396592c8, 0));
    const double x0 = grid.view->XFromCol(2), y0 = grid.view->YFromRow(2);
    const double x1 = grid.view->XFromCol(4) - 0.5, y1 = grid.view->YFromRow(4) - 0.5;
    // The allowed ranges around red 255, green 128 and blue 0 leave room for blending at the edges
    // but still reject white cells and grey grid lines.
    auto orange = [&](double x, double y) {
        const GraphicsPixel p = PixelAt(*image, x, y);
        return p.red > 240 && p.green > 100 && p.green < 155 && p.blue < 20;
    };
    // Six units outside the range lies within a frame 8 wide but beyond one 2 wide, so the same
    // points tell the two widths apart before and after the direction is set.
    EXPECT_TRUE(orange(x1 + 6, (y0 + y1) / 2 + 8));
    EXPECT_TRUE(orange(x0 - 6, (y0 + y1) / 2 + 8));
    EXPECT_TRUE(orange(x0 + 12, y1 + 6));
    // Direction 3 is to the right: the right side stays wide, and below the range the frame is
    // found at 1 unit but no longer at 6.
    grid.view->setAutofillDirection(3);
    image = grid.Draw();
    EXPECT_TRUE(orange(x1 + 6, (y0 + y1) / 2 + 8));
    EXPECT_FALSE(orange(x0 - 6, (y0 + y1) / 2 + 8));
    EXPECT_FALSE(orange(x0 + 12, y1 + 6));
    EXPECT_TRUE(orange(x0 + 12, y1 + 1));

    // No frozen panes, no separator lines; two frozen rows scrolled by 40:
    // a handle just under them is not drawn, one inside them is drawn
    // where they show.
    GridFixture frozen;
    // A separator: black, one unit high, across the cells below the header.
    const auto separators = [](const GridFixture& g) {
        return std::count_if(g.records.begin(), g.records.end(), [&](const CanvasRecord& r) {
            return r.kind == CanvasRecord::kRect && r.color == 0x000000ff && r.paintType == 0 && r.d - r.b == 1
                && r.a <= g.view->getHeaderColumnWidth() && r.c >= 700 && r.b >= g.view->getHeaderRowHeight();
        });
    };
    frozen.Draw();
    EXPECT_EQ(separators(frozen), 0);
    frozen.sheet->SetFrozenState(2, 0, 0, 0);
    frozen.view->SetContentOffset({ 0, 40 });
    frozen.view->selectCellAtRow(0, 0);
    frozen.Draw();
    EXPECT_EQ(separators(frozen), 1);
    // This first match may be some other black rectangle and only gives line a starting value. The
    // loop then replaces it with the separator, which the count of 1 just above shows to be there.
    const CanvasRecord* line = Find(frozen.records, CanvasRecord::kRect, 0x000000ff, 0);
    for (const CanvasRecord& r : frozen.records)
        if (r.kind == CanvasRecord::kRect && r.color == 0x000000ff && r.d - r.b == 1 && r.c >= 700
            && r.b >= frozen.view->getHeaderRowHeight())
            line = &r;
    // The content offset of 40 is not taken off, because frozen rows do not scroll; the line sits
    // one unit above the third row, rounded down to a whole unit.
    EXPECT_DOUBLE_EQ(line->b, std::trunc(frozen.view->YFromRow(2) - 1));
    const CanvasRecord* shown = Find(frozen.records, CanvasRecord::kCircle, 0x396592c8, 0);
    ASSERT_TRUE(shown);
    EXPECT_NEAR(shown->b, frozen.view->YFromRow(1) - 0.5, 1e-9);
    frozen.view->selectCellAtRow(2, 0);
    frozen.Draw();
    EXPECT_FALSE(Find(frozen.records, CanvasRecord::kCircle, 0x396592c8, 0));
}

TEST(GridCommands, EnabledSetsFollowTheSelection)
{
    TouchFixture f;
    GridView& v = f.view;
    f.sheet->SetCellValue(1, 1, S(u"7").get(), nullptr);
    struct Case {
        Region region;
        bool readOnly;
        const char* enabled;
    };
    // The first two cases differ only in whether the cell holds data, which decides whether
    // autofill is offered. Whole rows and columns add their own insert command and the shared
    // delete, and a read-only grid leaves just copy.
    const Case cases[] = {
        { RegionMake(1, 1, 1, 1, false, false), false, "copy: cut: clearCells autofill" },
        { RegionMake(5, 5, 1, 1, false, false), false, "copy: cut: clearCells" },
        { RegionMake(1, 0, 2, 0, true, false), false, "copy: cut: clearCells insertRows deleteRowsOrColumns" },
        { RegionMake(0, 2, 0, 1, false, true), false, "copy: cut: clearCells insertColumns deleteRowsOrColumns" },
        { RegionMake(1, 1, 1, 1, false, false), true, "copy:" },
    };
    const char* actions[] = { "copy:", "cut:", "paste:", "select:", "selectAll:", "clearCells", "insertRows",
        "insertColumns", "deleteRowsOrColumns", "autofill", "openFieldURL", "delete:" };
    for (const Case& c : cases) {
        v.setSelectedRegion(c.region);
        v.setReadOnly(c.readOnly);
        std::string enabled;
        // The names are joined in the order of the actions array, so the expected strings have to
        // follow that order as well. The pasteboard was emptied by the fixture, which is why
        // paste: is in none of them.
        for (const char* action : actions)
            if (v.canPerformAction(action, nullptr))
                enabled += (enabled.empty() ? "" : " ") + std::string(action);
        EXPECT_EQ(enabled, c.enabled);
    }
    // The last case left the grid read-only, which alone would refuse cut: and hide the effect of
    // the formula region.
    v.setReadOnly(false);
    v.setSelectedFormulaRegionVisible(true);
    EXPECT_FALSE(v.canPerformAction("cut:", nullptr));
    // Plain text on the pasteboard does not enable paste:; data under the type set below does, and
    // a single byte is enough because only the type is asked for here.
    UIPasteboard::generalPasteboard().setString("text only");
    EXPECT_FALSE(v.canPerformAction("paste:", nullptr));
    UIPasteboard::generalPasteboard().setData(Data::Create(std::vector<uint8_t> { 1 }), "com.vantrel.sheet2.1");
    EXPECT_TRUE(v.canPerformAction("paste:", nullptr));
}

TEST(GridCommands, RefusalsShowTheirMessageAndRunNothing)
{
    TouchFixture f;
    f.sheet->SetCellValue(2, 0, S(u"kept").get(), nullptr);
    f.view.setSelectedRegion(RegionMake(0, 2, 0, 2, false, true));
    // The dry run made before the command now answers 3, so the view must show the message for
    // that code and stop before the real run, leaving performed at 0 and C1 as it was.
    f.screen->refusal = 3;
    f.view.deleteRowsOrColumns();
    ASSERT_EQ(f.harness.alerts().size(), 1u);
    EXPECT_EQ(f.harness.alerts().back()->message(), "You cannot change part of a pivot table.");
    EXPECT_EQ(f.screen->performed, 0);
    EXPECT_EQ(Text(*f.sheet, 2, 0), "kept");
    EXPECT_EQ(MessageKeyForAllowedState(4), std::u16string_view(u"_spreadsheet_action_not_allowed_protected"));
    // A code without a message gives a null key, so callers have to check before looking up a
    // text.
    EXPECT_EQ(MessageKeyForAllowedState(5), nullptr);
    f.harness.tapAlertButton("OK");

    // Allowed: columns C:D go and the old top-left cell alone is selected.
    f.sheet->SetCellValue(4, 0, S(u"moved").get(), nullptr);
    f.screen->refusal = 0;
    f.view.deleteRowsOrColumns();
    EXPECT_EQ(Text(*f.sheet, 2, 0), "moved");
    ExpectRegion(f.view.selectedRegion(), 0, 2, 1, 1);
    EXPECT_FALSE(f.view.selectedRegion().colSelected);

    // Inserting whole rows from the menu moves the cells down.
    f.view.setSelectedRegion(RegionMake(0, 0, 2, 0, true, false));
    ASSERT_TRUE(f.view.performAction("insertRows", nullptr));
    // Two whole rows were selected, so two are inserted and the text goes from row 0 to row 2.
    EXPECT_EQ(Text(*f.sheet, 2, 2), "moved");
    f.view.setSelectedRegion(RegionMake(2, 2, 1, 1, false, false));
    f.view.clearCells();
    EXPECT_EQ(Text(*f.sheet, 2, 2), "");
}

TEST(GridCommands, CoveredCellsAreRememberedByTitleAndPutBack)
{
    GridFixture grid;
    grid.sheet->SetCellValue(0, 4, S(u"a").get(), nullptr);
    grid.sheet->SetCellValue(2, 4, S(u"c").get(), nullptr);
    grid.view->TurnOnAutofill(true);
    // Remembers three cells across from A5, keyed by their titles. It has to run before the cells
    // are overwritten, since their old contents are read from the sheet.
    grid.view->rememberCoveredCells(0, 4, 3, true);
    EXPECT_TRUE(grid.view->coveredCellRemembered(u"A5"));
    EXPECT_TRUE(grid.view->coveredCellRemembered(u"C5"));
    grid.sheet->CopyCells(0, 0, 0, 4, 3, 1, true);
    // B5 was empty when the cells were remembered, so putting it back means removing this text,
    // not leaving it alone.
    grid.sheet->SetCellValue(1, 4, S(u"x").get(), nullptr);
    grid.view->replaceUncoveredCells(0, 4, 3, true);
    EXPECT_EQ(Text(*grid.sheet, 0, 4), "a");
    EXPECT_EQ(Text(*grid.sheet, 1, 4), "");
    EXPECT_EQ(Text(*grid.sheet, 2, 4), "c");
}

// The cells' texts after filling the source range by dragging to a cell.
struct FillCase {
    // The cell pairs in sources, dragTo and expected are column then row, while the source region
    // is row then column. Directions are 1 left, 2 up, 3 right and 4 down.
    const char* name;
    std::vector<std::pair<std::pair<int32_t, int32_t>, std::u16string>> sources;
    Region source;
    int32_t direction;
    std::pair<int32_t, int32_t> dragTo;
    std::vector<std::pair<std::pair<int32_t, int32_t>, std::string>> expected;
};

// The finger a quarter into the cell from the side the fill comes from.
void DragFill(GridView& view, int32_t direction, int32_t col, int32_t row)
{
    view.setAutofillDirection(direction);
    // The finger has to be past the middle of the target cell as seen from the source. Going left
    // or up that is a quarter from the cell's left or top edge, going right or down three
    // quarters.
    const double into = direction == 1 || direction == 2 ? 0.25 : 0.75;
    view.handleTouchMovedForAutofill(
        { view.XFromCol(col) + view.getColumnWidth(col) * into, view.YFromRow(row) + view.getRowHeight(row) * into },
        false);
}

TEST(GridAutofill, SeriesAndCopiesFollowTheSourceCells)
{
    // Two numbers give a step, so 1, 2 goes on as 3, 4, 5 and 5, 7 filled upwards as 3, 1. One
    // number, or three, is repeated. Month and day names go round at the end of their list and
    // keep the source's letter case; jan, mar advances by two to may, jul. Three short names
    // continue while three long ones start over.
    const FillCase cases[] = {
        { "two numbers step", { { { 0, 0 }, u"1" }, { { 1, 0 }, u"2" } }, RegionMake(0, 0, 1, 2, false, false), 3,
            { 4, 0 }, { { { 2, 0 }, "3" }, { { 3, 0 }, "4" }, { { 4, 0 }, "5" } } },
        { "one number copies", { { { 0, 0 }, u"1" } }, RegionMake(0, 0, 1, 1, false, false), 3, { 2, 0 },
            { { { 1, 0 }, "1" }, { { 2, 0 }, "1" } } },
        { "three numbers repeat", { { { 0, 0 }, u"1" }, { { 0, 1 }, u"2" }, { { 0, 2 }, u"4" } },
            RegionMake(0, 0, 3, 1, false, false), 4, { 0, 4 }, { { { 0, 3 }, "1" }, { { 0, 4 }, "2" } } },
        { "short month names wrap", { { { 0, 0 }, u"Nov" } }, RegionMake(0, 0, 1, 1, false, false), 3, { 3, 0 },
            { { { 1, 0 }, "Dec" }, { { 2, 0 }, "Jan" }, { { 3, 0 }, "Feb" } } },
        { "upper-case day dragged left", { { { 2, 0 }, u"MONDAY" } }, RegionMake(0, 2, 1, 1, false, false), 1, { 0, 0 },
            { { { 1, 0 }, "SUNDAY" }, { { 0, 0 }, "SATURDAY" } } },
        { "lower-case step of two", { { { 0, 0 }, u"jan" }, { { 1, 0 }, u"mar" } },
            RegionMake(0, 0, 1, 2, false, false), 3, { 3, 0 }, { { { 2, 0 }, "may" }, { { 3, 0 }, "jul" } } },
        { "three short names continue", { { { 0, 0 }, u"Jan" }, { { 1, 0 }, u"Feb" }, { { 2, 0 }, u"Mar" } },
            RegionMake(0, 0, 1, 3, false, false), 3, { 3, 0 }, { { { 3, 0 }, "Apr" } } },
        { "three long names repeat", { { { 0, 0 }, u"January" }, { { 1, 0 }, u"February" }, { { 2, 0 }, u"March" } },
            RegionMake(0, 0, 1, 3, false, false), 3, { 3, 0 }, { { { 3, 0 }, "January" } } },
        { "two rows fill apart", { { { 0, 0 }, u"1" }, { { 1, 0 }, u"2" }, { { 0, 1 }, u"10" }, { { 1, 1 }, u"20" } },
            RegionMake(0, 0, 2, 2, false, false), 3, { 2, 1 }, { { { 2, 0 }, "3" }, { { 2, 1 }, "30" } } },
        { "numbers upwards", { { { 0, 3 }, u"5" }, { { 0, 4 }, u"7" } }, RegionMake(3, 0, 2, 1, false, false), 2,
            { 0, 1 }, { { { 0, 2 }, "3" }, { { 0, 1 }, "1" } } },
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        GridFixture grid;
        for (const auto& [place, text] : c.sources)
            grid.sheet->SetCellValue(place.first, place.second, S(text).get(), nullptr);
        grid.view->setSelectedRegion(c.source);
        // Filling needs something to fill from; autofill is not offered for a range without data.
        ASSERT_TRUE(grid.view->rangeContainsData());
        grid.view->autofill();
        DragFill(*grid.view, c.direction, c.dragTo.first, c.dragTo.second);
        for (const auto& [place, text] : c.expected)
            EXPECT_EQ(Text(*grid.sheet, place.first, place.second), text) << place.first << "," << place.second;
    }
}

TEST(GridAutofill, PullingBackRestoresAndTheFileHoldsTheSeries)
{
    GridFixture grid;
    grid.sheet->SetCellValue(0, 0, S(u"1").get(), nullptr);
    grid.sheet->SetCellValue(1, 0, S(u"2").get(), nullptr);
    grid.sheet->SetCellValue(3, 0, S(u"old").get(), nullptr);
    grid.sheet->SetCellValue(0, 1, S(u"=A1+1").get(), nullptr);
    grid.view->setSelectedRegion(RegionMake(0, 0, 1, 2, false, false));
    grid.view->autofill();
    // One fast step over three new cells remembers all three.
    DragFill(*grid.view, 3, 4, 0);
    EXPECT_EQ(Text(*grid.sheet, 3, 0), "4");
    // C1, D1 and E1 are all counted, though only D1 held anything: an empty cell must be
    // remembered too, or pulling back could not empty it again.
    EXPECT_EQ(grid.view->coveredCellCount(), 3u);
    // Pulling back to C1 uncovers D1 and E1, which get their old contents back, while C1 keeps the
    // series value.
    DragFill(*grid.view, 3, 2, 0);
    ExpectRegion(grid.view->selectedRegion(), 0, 0, 1, 3);
    EXPECT_EQ(Text(*grid.sheet, 2, 0), "3");
    EXPECT_EQ(Text(*grid.sheet, 3, 0), "old");
    EXPECT_EQ(Text(*grid.sheet, 4, 0), "");
    // Back over the source leaves only the source selected.
    DragFill(*grid.view, 3, 0, 0);
    ExpectRegion(grid.view->selectedRegion(), 0, 0, 1, 2);
    EXPECT_EQ(Text(*grid.sheet, 2, 0), "");
    // Fills C1 to E1 once more and ends the mode with them covered, so 3, 4 and 5 stay in the
    // sheet for the saved file below.
    DragFill(*grid.view, 3, 4, 0);
    grid.view->TurnOnAutofill(false);

    // A formula moves its references with the copy.
    grid.view->setSelectedRegion(RegionMake(1, 0, 1, 1, false, false));
    grid.view->autofill();
    DragFill(*grid.view, 3, 1, 1);
    grid.view->TurnOnAutofill(false);
    // The copy goes one column to the right, so the relative reference A1 becomes B1. With B1
    // holding 2 the result is 3, which is read back from the saved file further down.
    EXPECT_EQ(Unicode::EncodeUTF8(grid.sheet->GetEditString(1, 1)->View()), "=B1+1");

    // The saved file holds the series, not the repeated copies.
    RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*grid.book, nullptr, true);
    ASSERT_TRUE(saved);
    RefPtr<Workbook> reread = XLSXReaderWriter::WorkbookFromXLSXData(saved.get(), nullptr, nullptr);
    ASSERT_TRUE(reread);
    Worksheet& sheet = *reread->FindWorksheetByIndex(0);
    EXPECT_EQ(Text(sheet, 2, 0), "3");
    EXPECT_EQ(Text(sheet, 3, 0), "4");
    EXPECT_EQ(Text(sheet, 4, 0), "5");
    EXPECT_EQ(Text(sheet, 1, 1), "3");

    // Toward column 0 and past the sheet's end a fill stops at the edge.
    GridFixture edge;
    edge.sheet->SetCellValue(0, 0, S(u"1").get(), nullptr);
    edge.view->setSelectedRegion(RegionMake(0, 0, 1, 1, false, false));
    edge.view->autofill();
    // A fill to the left from column 0 has no cells to go to. It must leave the source alone and
    // not reach negative columns.
    edge.view->AutoFillCells(RegionMake(0, 0, 1, 1, false, false), RegionMake(0, 0, 1, 5, false, false), 1);
    EXPECT_EQ(Text(*edge.sheet, 0, 0), "1");
    // Column 16383 is the last of the sheet's 16,384, so the three further columns asked for do
    // not exist.
    edge.view->AutoFillCells(RegionMake(0, 16383, 1, 1, false, false), RegionMake(0, 16383, 1, 4, false, false), 3);
    EXPECT_EQ(Text(*edge.sheet, 16383, 0), "");
    // Regions of any size stay within the sheet and end.
    edge.view->AutoFillCells(
        RegionMake(0, 0, INT32_MAX, 1, false, false), RegionMake(0, 0, INT32_MAX, 3, false, false), 3);
    EXPECT_EQ(Text(*edge.sheet, 2, 0), "1");
}

TEST(GridMenu, ItemsFollowTheSelectionAndReadOnlyOffersOnlyGoTo)
{
    TouchFixture f;
    UIMenuController& menu = UIMenuController::sharedMenuController();
    // Joins the actions in the order the menu shows them. It asks the menu for its visible items
    // at every call, so it reflects the state of that moment.
    auto titles = [&] {
        std::string joined;
        for (const UIMenuItem& item : menu.visibleItems())
            joined += (joined.empty() ? "" : " ") + item.action;
        return joined;
    };
    // Column C by its title, then a long press there.
    f.Tap(f.Content(f.view.XFromCol(2) + 10, f.view.getHeaderRowHeight() / 2));
    ASSERT_TRUE(f.view.selectedRegion().colSelected);
    f.harness.longPress(f.Content(f.view.XFromCol(2) + 30, f.view.getHeaderRowHeight() / 2));
    f.harness.advance(0.5);
    ASSERT_TRUE(menu.isMenuVisible());
    EXPECT_EQ(titles(), "cut: copy: insertColumns clearCells deleteRowsOrColumns");
    // One empty cell: Clear only among the grid's own.
    f.harness.advance(1);
    f.harness.longPress(f.At(5, 5));
    f.harness.advance(0.5);
    EXPECT_EQ(titles(), "cut: copy: clearCells");
    f.view.setReadOnly(true);
    f.view.showMenu();
    f.harness.advance(0.5);
    // menuItems holds the items the grid adds itself, visible or not. The one left on a read-only
    // grid stays hidden as long as the cell has no link, so only copy: is shown.
    EXPECT_EQ(menu.menuItems().size(), 1u);
    EXPECT_EQ(titles(), "copy:");
    // A link to a place in the workbook is offered; a defined name is not.
    f.sheet->SetCellValue(5, 5, S(u"link").get(), nullptr);
    Ref<SpreadsheetHyperlink> link = SpreadsheetHyperlink::Create();
    link->SetHyperlinkType(SpreadsheetHyperlink::kTypePlaceInWorkbook);
    f.sheet->GetCell(5, 5)->SetHyperlink_(link.get());
    f.view.setSelectedRegion(RegionMake(5, 5, 1, 1, false, false));
    f.view.showMenu();
    f.harness.advance(0.5);
    EXPECT_EQ(titles(), "copy: openFieldURL");
    // The cell refers to the same link object and the menu is not shown again, so the item
    // disappears because its availability is checked afresh when the visible items are read.
    link->SetHyperlinkType(SpreadsheetHyperlink::kTypeDefinedName);
    EXPECT_EQ(titles(), "copy:");
}

TEST(GridMenu, NewObjectsAreCentredInTheVisibleArea)
{
    GridFixture grid;
    grid.view->setFrame({ 0, 0, 1000, 600 });
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, nullptr);
    ASSERT_TRUE(grid.view->insertDorvelObjectFromObject(shape.get()));
    // Where the object stands on the sheet (its anchor and its extent in
    // it), in the view's units.
    GraphicsRect placed = grid.view->GetObjectBaseRect(shape.get());
    // A new shape is 250 by 250 view units, and the visible area of 1000 by 600 has its centre at
    // 500, 300.
    EXPECT_NEAR(placed.width, 250, 1e-6);
    EXPECT_NEAR(placed.height, 250, 1e-6);
    EXPECT_NEAR(placed.x + placed.width / 2, 500, 1e-6);
    EXPECT_NEAR(placed.y + placed.height / 2, 300, 1e-6);
    // The sheet holds it.
    ASSERT_EQ(grid.sheet->GetDrawingCount(), 1u);
    EXPECT_EQ(grid.sheet->GetDrawing(0)->GetGraphicWrapperCount(), 1u);

    struct PictureCase {
        int32_t width, height;
        double drawnHeight;
    };
    // 16-bit sides read unsigned; a side of 0 makes a square.
    for (const PictureCase& c :
        { PictureCase { 400, 300, 375 }, PictureCase { 0, 300, 500 }, PictureCase { 40000, 20000, 250 } }) {
        SCOPED_TRACE(c.width);
        Ref<KelmoImage> picture = KelmoImage::Create(nullptr, nullptr);
        Ref<ImageAttributes1> attributes = ImageAttributes1::Create();
        // Stored in a signed 16-bit field, 40000 becomes -25536; the view has to read it back as
        // unsigned to get the right proportion.
        attributes->m_uiOriginalWidth = int16_t(uint16_t(c.width));
        attributes->m_uiOriginalHeight = int16_t(uint16_t(c.height));
        // Bytes for the sheet's file to keep (their own size is not read).
        const uint8_t png[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
        attributes->SetData(Data::Create(std::vector<uint8_t>(std::begin(png), std::end(png))).get());
        attributes->m_type = ImageAttributes1::kImagePNG;
        picture->SetImage(attributes.get());
        ASSERT_TRUE(grid.view->insertDorvelObjectFromObject(picture.get()));
        placed = grid.view->GetObjectBaseRect(picture.get());
        EXPECT_NEAR(placed.width, 500, 1e-6);
        EXPECT_NEAR(placed.height, c.drawnHeight, 1e-6);
        EXPECT_NEAR(placed.y + placed.height / 2, 300, 1e-6);
    }
}

// A frame dragged on the grid re-anchors its object on the sheet (one undo
// step); on a read-only grid it goes back.
TEST(GridMenu, DraggedObjectsAreAnchoredWhereTheyStand)
{
    GridFixture grid;
    grid.view->setFrame({ 0, 0, 1000, 600 });
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, nullptr);
    RefPtr<BaseOfficeDocumentFrameView> frame = grid.view->insertDorvelObjectFromObject(shape.get());
    ASSERT_TRUE(frame);
    SpreadsheetGraphicWrapper* anchor = GridView::getAnchor(shape.get());
    ASSERT_TRUE(anchor);
    // Anchor positions are in the sheet's logical units, so the moves below are converted to view
    // units before they are compared with the finger's path.
    const double x = anchor->GetAbsoluteX(), y = anchor->GetAbsoluteY();
    const GraphicsRect start = frame->frame();
    // The frame moves by the difference between the two points, 90 across and 45 down, from the
    // rectangle it had at the start.
    frame->moveFrameRelative(start, { 0, 0 }, { 90, 45 });
    EXPECT_NEAR(grid.view->UnitFromLogicalUnit(anchor->GetAbsoluteX() - x), 90, 1e-6);
    EXPECT_NEAR(grid.view->UnitFromLogicalUnit(anchor->GetAbsoluteY() - y), 45, 1e-6);
    EXPECT_NEAR(grid.view->GetObjectBaseRect(shape.get()).x - grid.view->UnitFromLogicalUnit(x), 90, 1e-6);
    EXPECT_NEAR(frame->frame().x, start.x + 90, 1e-6);
    // A single undo has to bring back both coordinates, so the move must have been recorded as one
    // step.
    ASSERT_TRUE(grid.book->Undo());
    EXPECT_NEAR(anchor->GetAbsoluteX(), x, 1e-9);
    EXPECT_NEAR(anchor->GetAbsoluteY(), y, 1e-9);
    // The undone move shows: the frames are made again where the anchors are.
    grid.view->syncFloatingItemsWithSheet();
    ASSERT_EQ(grid.view->viewObjects().size(), 1u);
    // The frame held until now belongs to the time before the frames were made again, so the
    // current one is fetched from the view.
    frame = grid.view->viewObjects().front();
    EXPECT_NEAR(frame->frame().x, start.x, 1e-6);
    grid.view->setReadOnly(true);
    const GraphicsRect still = frame->frame();
    // On a read-only grid neither the anchor nor the frame may end up moved: a frame left 30 units
    // away would no longer match the sheet.
    frame->moveFrameRelative(still, { 0, 0 }, { 30, 30 });
    EXPECT_NEAR(anchor->GetAbsoluteX(), x, 1e-9);
    EXPECT_NEAR(frame->frame().x, still.x, 1e-6);
}

// A frame resized by a handle (the object's own size changed): its anchor
// takes the new size where the frame stands (one step), and undo gives the
// old one back.
TEST(GridMenu, ResizedObjectsAreAnchoredAtTheirNewSize)
{
    GridFixture grid;
    grid.view->setFrame({ 0, 0, 1000, 600 });
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, nullptr);
    RefPtr<BaseOfficeDocumentFrameView> frame = grid.view->insertDorvelObjectFromObject(shape.get());
    ASSERT_TRUE(frame);
    SpreadsheetGraphicWrapper* anchor = GridView::getAnchor(shape.get());
    ASSERT_TRUE(anchor);
    const double x = anchor->GetAbsoluteX(), y = anchor->GetAbsoluteY();
    const double width = anchor->GetWidth(), height = anchor->GetHeight();
    // A plain move keeps the size.
    frame->moveFrameRelative(frame->frame(), { 0, 0 }, { 10, 0 });
    EXPECT_NEAR(anchor->GetWidth(), width, 1e-9);
    // Takes back the plain move, so that the position compared at the end is the one saved in x
    // and y.
    ASSERT_TRUE(grid.book->Undo());
    // As a handle drag leaves it: the object's far corner moved, the frame
    // drawn from the object.
    double l = 0, t = 0, r = 0, b = 0;
    shape->GetExtent(&l, &t, &r, &b);
    // Moves only the far corner, by 0.5 across and 0.25 down, so the object is larger while its
    // anchor still has the old size.
    shape->SetEnd_(r + 0.5, b + 0.25);
    const GraphicsRect shown = grid.view->GetObjectBaseRect(shape.get());
    frame->SetFrameRect(shown);
    // Setting the frame's rectangle does not touch the anchor; this call compares the object with
    // its anchor and writes the new size and position to the sheet.
    grid.view->framePositionModified(frame.get());
    EXPECT_NEAR(anchor->GetWidth(), width + 0.5, 1e-9);
    EXPECT_NEAR(anchor->GetHeight(), height + 0.25, 1e-9);
    // The corner is where the resized frame stood, and the frame stays.
    EXPECT_NEAR(grid.view->UnitFromLogicalUnit(anchor->GetAbsoluteX()), shown.x, 1e-6);
    EXPECT_NEAR(grid.view->UnitFromLogicalUnit(anchor->GetAbsoluteY()), shown.y, 1e-6);
    EXPECT_NEAR(grid.view->GetObjectBaseRect(shape.get()).width, shown.width, 1e-6);
    ASSERT_TRUE(grid.book->Undo());
    EXPECT_NEAR(anchor->GetWidth(), width, 1e-9);
    EXPECT_NEAR(anchor->GetHeight(), height, 1e-9);
    EXPECT_NEAR(anchor->GetAbsoluteX(), x, 1e-9);
    EXPECT_NEAR(anchor->GetAbsoluteY(), y, 1e-9);
    // The object's own extent must return to the old width as well; undoing the anchor alone would
    // leave the two at different sizes.
    shape->GetExtent(&l, &t, &r, &b);
    EXPECT_NEAR(r - l, width, 1e-9);
}

// An object is touched where it is drawn: over frozen rows it stays put,
// below them it scrolls with the cells, and the header strips hold none.
TEST(GridTouch, ObjectsAreTouchedWhereTheyAreDrawn)
{
    TouchFixture f;
    // Puts a rectangle one logical unit wide and a quarter high at the given height. EXPECT is
    // used because the ASSERT macros return without a value and cannot stand in a lambda that
    // returns one.
    const auto place = [&](double top) {
        Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, S(u"rect").get());
        shape->SetExtent(1, top, 2, top + 0.25);
        RefPtr<BaseOfficeDocumentFrameView> frame = f.view.insertDorvelObject(shape.get());
        EXPECT_TRUE(frame);
        return std::make_pair(shape, frame);
    };
    // Rows 0-2 are 90 units: 0.2 in is inside them, 2 in below.
    const auto [fixed, fixedFrame] = place(0.2);
    const auto [scrolled, scrolledFrame] = place(2);
    f.view.UpdateFloatingObjectsFromAnchor();
    f.sheet->SetFrozenState(3, 0, 0, 0);
    // Frozen rows stay where they are, so of the two objects only the lower one moves up by 60.
    f.scroll->setContentOffset({ 0, 60 });
    const double hw = f.view.getHeaderColumnWidth(), hh = f.view.getHeaderRowHeight();
    const double x = hw + f.view.UnitFromLogicalUnit(1.5);
    const auto hitAt = [&](double y) {
        return f.harness.window().hitTest(f.harness.pointInView(f.view, { x, y }), nullptr);
    };
    // Both heights are the middle of an object: 0.2 and 2 plus half of 0.25. Only the second has
    // the scroll offset taken off.
    const double fixedY = hh + f.view.UnitFromLogicalUnit(0.325);
    const double scrolledY = hh + f.view.UnitFromLogicalUnit(2.125) - 60;
    EXPECT_EQ(hitAt(fixedY), fixedFrame.get());
    EXPECT_EQ(hitAt(scrolledY), scrolledFrame.get());
    // Where the scrolled object lay before the content moved, only cells.
    EXPECT_EQ(hitAt(scrolledY + 60), &f.view);
    // The header strip over the fixed object's column.
    EXPECT_EQ(f.harness.window().hitTest(f.harness.pointInView(f.view, { x, hh / 2 }), nullptr), &f.view);

    f.Tap(f.harness.pointInView(f.view, { x, scrolledY }));
    EXPECT_EQ(f.view.activeFrameView(), scrolledFrame.get());
    // The first tap has made the other object active; tapping this one must select it although it
    // lies over the frozen rows.
    f.Tap(f.harness.pointInView(f.view, { x, fixedY }));
    EXPECT_TRUE(f.view.isSelectedFrame(fixedFrame.get()));
}

} // namespace
} // namespace kelmo::gridtest
