// The table overlay: its regions, measures and hit areas over a delegate of
// fixed measures (with resizing on, its drag paths), and on the plain-text
// screen the table selected by a tap, its counters adding and removing rows
// and columns as one undo step each, a double tap typing into a cell, the
// commands applied to the chosen cells; golden renders of what it draws.

#include "PlainTextEditorSupport.h"

#include "App/Classes/WordProcessor/Fonts/PlatformDocumentView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/StyleObject.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/Overlay/TableSelectionOverlayView.h"

namespace kelmo::ptetest {
namespace overlay {

using wp::Paragraph;
using wp::Table;
using wp::TableCell;

// A table of rows, row k holding counts[k] cells, cell text "rRcC" when
// filled.
Ref<Table> MakeTable(const std::vector<int>& counts, bool filled = true)
{
    // The table gets neither a parent nor widths, because the overlay on the bench asks
    // FixedDelegate for every measure. Counts of { 3, 3, 2 } make eight cells with a short last
    // row, and an empty list makes a table without rows.
    Ref<Table> table = Table::Create();
    for (size_t r = 0; r < counts.size(); ++r) {
        wp::TableRow& row = table->addRow();
        for (int c = 0; c < counts[r]; ++c) {
            TableCell& cell = row.addCell();
            // An unfilled cell still holds a paragraph, only with no text in it.
            const std::string text = filled ? "r" + std::to_string(r) + "c" + std::to_string(c) : "";
            cell.addDocumentObject(Paragraph::paragraphWithText(std::u16string(text.begin(), text.end())));
        }
    }
    return table;
}

// Columns 50 wide, rows 20 high; resizing hooks recorded.
struct FixedDelegate final : TableSelectionOverlayViewDelegate {
    // Read at each request, so a test can refuse selection halfway through.
    bool allowsSelection() override { return allow; }
    void tableSelectionOverlayViewShouldStartEditingAtPoint(GraphicsPoint point) override { editAt.push_back(point); }
    void tableSelectorTapped(TableSelectionOverlayView&) override { ++originTaps; }
    void tableTouched() override { ++touched; }
    // The four counter hooks and the change hook write to one string, so a test can check their
    // order as well as their number.
    void columnAddedFromtableSelectorOverlayView(TableSelectionOverlayView&) override { calls += "+c"; }
    void rowAddedFromtableSelectorOverlayView(TableSelectionOverlayView&) override { calls += "+r"; }
    void lastColumnDeletedFromtableSelectorOverlayView(TableSelectionOverlayView&) override { calls += "-c"; }
    void lastRowDeletedFromtableSelectorOverlayView(TableSelectionOverlayView&) override { calls += "-r"; }
    void tableChangedByOverlayView(TableSelectionOverlayView&) override { calls += "!"; }
    size_t GetColumnCount(Object& table) override
    {
        auto& t = static_cast<Table&>(table);
        // The first row decides, even when later rows are shorter; a table without rows has no
        // columns.
        return t.objectCount() ? t.objectAtIndex(0)->objectCount() : 0;
    }
    double GetColumnWidth(Object&, size_t) override { return 50; }
    double GetCellWidth(Object&) override { return 50; }
    double GetRowHeight(Object&) override { return 20; }
    GraphicsRect textRectToPixelRect(GraphicsRect) override { return {}; }
    // This and respondsToSetWidth follow one flag, so a test turns both kinds of resizing on
    // together. The overlay has its own switch besides, canResizeRowsAndColumns.
    bool respondsToSetHeight() const override { return resizing; }
    void setHeight(double height, int32_t row, TableSelectionOverlayView&) override
    {
        // Each request is kept as the height and the row it is for; no row changes, so
        // GetRowHeight goes on answering 20.
        heights.push_back({ height, row });
    }
    bool respondsToSetWidth() const override { return resizing; }
    bool setWidth(double width, int32_t col, TableSelectionOverlayView&) override
    {
        widths.push_back({ width, col });
        // Tells the overlay that the width was accepted, though only the record changes.
        return true;
    }
    double maximumWidthForTableFrame() override { return maximum; }
    void enableScrolling() override { scrolling = true; }
    void disableScrolling() override { scrolling = false; }

    bool allow = true;
    bool resizing = false;
    bool scrolling = true;
    // Far wider than any table here, so it limits nothing until a test lowers it.
    double maximum = 1000;
    int originTaps = 0;
    int touched = 0;
    std::string calls;
    std::vector<GraphicsPoint> editAt;
    std::vector<std::pair<double, int32_t>> heights, widths;
};

// An overlay over a table of fixed measures, in a window of its own, without the editor. The
// members are destroyed from last to first, so the overlay's reference goes before the delegate,
// the table and the harness it works with.
struct Bench {
    explicit Bench(const std::vector<int>& counts, bool filled = true) : table(MakeTable(counts, filled))
    {
        const double rows = double(counts.size());
        double width = 0;
        // The last row sets the width, as in the overlay's own CalculateTableSize. With { 3, 3, 2
        // } the frame is 2 * 50 + 50 = 150 wide and 3 * 20 + 50 = 110 high.
        if (!counts.empty())
            width = 50.0 * counts.back();
        overlay = TableSelectionOverlayView::initWithFrame({ 0, 0, width + 50, rows * 20 + 50 });
        overlay->setTableFrame(MakePlainTextTableReading(*table).get());
        overlay->setDelegate(&delegate);
        harness.window().addSubview(*overlay);
    }
    // Taken out of the window first, so the window does not hold a view whose delegate is going
    // away.
    ~Bench() { overlay->removeFromSuperview(); }
    void tap(GraphicsPoint at, int taps = 1)
    {
        // The point is in the overlay's coordinates, where the first cell starts at (25, 25).
        harness.tap(harness.pointInView(*overlay, at), taps);
        harness.advance(0.4);
    }
    // Names the chosen cells by the text of their first paragraph, in the overlay's order. "?"
    // stands for an object that is no cell or has no paragraph first.
    std::vector<std::string> selectedTexts()
    {
        std::vector<std::string> texts;
        for (Object* cell : overlay->selectedCells()) {
            auto* c = DynamicCast<TableCell>(cell);
            auto* p = c ? DynamicCast<Paragraph>(c->objectAtIndex(0)) : nullptr;
            texts.push_back(p ? String::Create(p->textFromDocumentObject())->UTF8() : "?");
        }
        return texts;
    }
    UITestHarness harness;
    Ref<Table> table;
    FixedDelegate delegate;
    RefPtr<TableSelectionOverlayView> overlay;
};

TEST(PlainTextTableOverlay, RegionsMeasuresAndHitAreas)
{
    // Spans of zero make a region empty, whatever its two flags say.
    EXPECT_TRUE(IsEmptyTableRegion(TableRegionMake(0, 0, 0, 0, true, true)));
    // Equality leaves the flags out, so the loop over the regions below checks rowSelected and
    // colSelected separately.
    EXPECT_TRUE(TableRegionsEqual(TableRegionMake(1, 2, 1, 1, true, false), TableRegionMake(1, 2, 1, 1, false, true)));
    Bench b({ 3, 3, 2 });
    TableSelectionOverlayView& o = *b.overlay;
    // A new overlay shows nothing, yet names the top-left cell.
    EXPECT_TRUE(IsEmptyTableRegion(o.GetSelectedRegion()));
    EXPECT_FALSE(o.IsCellSelected());
    EXPECT_EQ(b.selectedTexts(), std::vector<std::string> { "r0c0" });
    // The track runs beside the rows: it starts at 25 and is 3 * 20 = 60 long.
    EXPECT_EQ(o.GetLeftTrackRect(), (GraphicsRect { 2, 25, 17, 60 }));
    EXPECT_EQ(o.GetTopTrackRect(), (GraphicsRect { 25, 2, 100, 17 }));
    // The button starts 6 past the table's right edge, 25 + 100 + 6 = 131. In the same way the row
    // button is at 25 + 60 + 6 = 91.
    EXPECT_EQ(o.columnButtonRect(), (GraphicsRect { 131, 2, 17, 17 }));
    EXPECT_EQ(o.rowButtonRect(), (GraphicsRect { 2, 91, 17, 17 }));
    // The width from the last row alone.
    EXPECT_EQ(o.CalculateTableSize().width, 100);
    EXPECT_EQ(o.CalculateTableSize().height, 60);
    const struct {
        GraphicsPoint at;
        size_t row, col;
    } measures[] = {
        { { 25, 25 }, 0, 0 },
        { { 75, 45 }, 1, 1 }, // boundaries belong to the next
        { { 10, 10 }, 0, 0 }, // left of and above: index 0
        { { 200, 200 }, TableSelectionOverlayView::kNotFound, TableSelectionOverlayView::kNotFound },
    };
    for (const auto& m : measures) {
        SCOPED_TRACE(m.at.x);
        // The table starts 25 in, so y 45 is 20 into it and x 75 is 50 into it: each is exactly
        // one cell along and gives index 1.
        EXPECT_EQ(o.rowFromY(m.at.y), m.row);
        EXPECT_EQ(o.colFromX(m.at.x), m.col);
    }
    // 25 + 2 * 50.
    EXPECT_EQ(o.XFromCol(2), 125);
    EXPECT_EQ(o.XFromCol(9, 2), 125); // held to the row's cells
    // Row 7 is held to the three rows there are: 25 + 3 * 20.
    EXPECT_EQ(o.YFromRow(7), 85);
    const struct {
        GraphicsPoint at;
        _table_region region;
    } regions[] = {
        { { 30, 30 }, TableRegionMake(0, 0, 1, 1, false, false) },
        { { 10, 50 }, TableRegionMake(1, -1, 1, 1, true, false) },
        { { 110, 10 }, TableRegionMake(-1, 1, 1, 1, false, true) },
        // Past the last cell of the shorter row: nothing.
        { { 140, 75 }, {} },
    };
    for (const auto& r : regions) {
        SCOPED_TRACE(r.at.x);
        // The point (10, 50) is left of the cells and 25 down into the rows, so it picks row 1
        // with -1 as its column. The point (110, 10) is above them and 85 across, so it picks
        // column 1 with -1 as its row.
        const _table_region got = o.tableRegionFromPoint(r.at);
        EXPECT_TRUE(TableRegionsEqual(got, r.region));
        EXPECT_EQ(got.rowSelected, r.region.rowSelected);
        EXPECT_EQ(got.colSelected, r.region.colSelected);
    }
    EXPECT_TRUE(o.pointInsideTableSelector({ 10, 10 }));
    // The corner ends where the cells begin: 25 is already outside it.
    EXPECT_FALSE(o.pointInsideTableSelector({ 25, 10 }));
    EXPECT_TRUE(o.pointInsideColumnSelector({ 130, 10 }));
    // The table's right edge, 125, does not yet belong to the column button's area.
    EXPECT_FALSE(o.pointInsideColumnSelector({ 125, 10 }));
    EXPECT_TRUE(o.pointInsideRowSelector({ 10, 95 }));
    // A selected row's rectangle reaches over the row track.
    const GraphicsRect row = o.rectFromSelection(TableRegionMake(1, -1, 1, 1, true, false));
    // Row 1 covers y 45 to 65, and the rectangle goes 1 beyond it on each side. Its right end is 4
    // + 122 = 126, again 1 past the cells.
    EXPECT_EQ(row, (GraphicsRect { 4, 44, 122, 22 }));
    const GraphicsRect cell = o.rectFromSelection(TableRegionMake(2, 1, 1, 1, false, false));
    // The cell at row 2, column 1 starts at (75, 65) and is 50 by 20; the rectangle is 1 larger
    // all round.
    EXPECT_EQ(cell, (GraphicsRect { 74, 64, 52, 22 }));
    // Orientation turns.
    UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kLandscapeLeft);
    EXPECT_EQ(TableSelectionOverlayView::pointAdjustedForOrientation({ 3, 4 }, {}), (GraphicsPoint { 4, -3 }));
    // The main screen is shared, so the orientation is put back for the tests that follow.
    UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
}

TEST(PlainTextTableOverlay, TapsChooseRegionsCountersAndTheWholeTable)
{
    Bench b({ 3, 3, 2 });
    TableSelectionOverlayView& o = *b.overlay;
    b.tap({ 10, 50 });
    EXPECT_TRUE(o.IsRowSelected());
    EXPECT_EQ(b.selectedTexts(), (std::vector<std::string> { "r1c0", "r1c1", "r1c2" }));
    // 80 is 55 into the table, so this is column 1.
    b.tap({ 80, 10 });
    EXPECT_TRUE(o.IsColumnSelected());
    // The short row has no third cell: the column holds what is there.
    EXPECT_EQ(b.selectedTexts(), (std::vector<std::string> { "r0c1", "r1c1", "r2c1" }));
    b.tap({ 140, 75 });
    // The selection counts as visible while its region is empty, so the two are separate states:
    // here nothing is chosen, and the top-left cell of a new overlay is not named either.
    EXPECT_TRUE(o.selectionVisible);
    EXPECT_TRUE(IsEmptyTableRegion(o.GetSelectedRegion()));
    EXPECT_TRUE(b.selectedTexts().empty());
    // The origin: hidden, every cell.
    b.tap({ 10, 10 });
    EXPECT_EQ(b.delegate.originTaps, 1);
    EXPECT_TRUE(IsEmptyTableRegion(o.GetSelectedRegion()));
    // 3 + 3 + 2, the short row with the cells it has.
    EXPECT_EQ(b.selectedTexts().size(), 8u);
    EXPECT_TRUE(o.wholeTableChosen);
    // The counters: min from the content, max 20 and 99.
    b.tap({ 140, 10 });
    ASSERT_NE(o.columnCounter(), nullptr);
    // The number comes from the delegate's column count, which is that of the first row, 3, and
    // not from the last row's 2.
    EXPECT_EQ(o.columnCounter()->number(), 3);
    EXPECT_EQ(o.columnCounter()->min(), 3);
    EXPECT_EQ(o.columnCounter()->max(), 20);
    b.tap({ 10, 95 });
    // Only one counter is open at a time: asking for the row counter closes the column counter.
    EXPECT_EQ(o.columnCounter(), nullptr);
    ASSERT_NE(o.rowCounter(), nullptr);
    EXPECT_EQ(o.rowCounter()->min(), 3);
    EXPECT_EQ(o.rowCounter()->max(), 99);
    // Raised and lowered: the delegate asked, the region and the whole
    // table's choice cleared.
    o.increasedTappedOnNumberUpDownView(*o.rowCounter());
    o.decreasedTappedOnNumberUpDownView(*o.rowCounter());
    // Each press first asks for the row to be added or deleted and then reports the change, "!".
    EXPECT_EQ(b.delegate.calls, "+r!-r!");
    EXPECT_FALSE(o.selectionVisible);
    EXPECT_FALSE(o.wholeTableChosen);
    // Six taps have been made so far, and each one reached the delegate.
    EXPECT_GE(b.delegate.touched, 6);
    // A double tap asks to edit there.
    b.tap({ 60, 30 }, 2);
    // The two taps together make one request.
    ASSERT_EQ(b.delegate.editAt.size(), 1u);
    // Refused selection: taps do nothing.
    b.delegate.allow = false;
    // Read after the six taps and the double tap, so only the refused tap could change it.
    const int touched = b.delegate.touched;
    b.tap({ 10, 50 });
    EXPECT_EQ(b.delegate.touched, touched);
}

TEST(PlainTextTableOverlay, MinimumCountsFollowTheContent)
{
    // Cells without text could all go, yet the minimum stays at one row and one column.
    Bench empty({ 2, 2 }, false);
    EXPECT_EQ(empty.overlay->minimumNumberOfRowsInTable(), 1);
    EXPECT_EQ(empty.overlay->minimumNumberOfColumnsInTable(), 1);
    // The widest row decides, here the middle one with four cells, not the first or the last.
    Bench full({ 2, 4, 1 });
    EXPECT_EQ(full.overlay->minimumNumberOfRowsInTable(), 3);
    EXPECT_EQ(full.overlay->minimumNumberOfColumnsInTable(), 4);
}

TEST(PlainTextTableOverlay, DragsResizeOnlyWithResizingAndACancelEndsTheDrag)
{
    Bench b({ 2, 2, 2 });
    TableSelectionOverlayView& o = *b.overlay;
    UITestHarness& h = b.harness;
    // Resizing off: a drag on the selected row neither stops scrolling nor
    // resizes.
    b.tap({ 10, 50 });
    // Row 1 covers y 45 to 65 and its lower 40 % starts at 57, so 62 is in the part that would
    // drag. Only the switches hold the resize back.
    h.drag(h.pointInView(o, { 10, 62 }), h.pointInView(o, { 10, 80 }));
    EXPECT_TRUE(b.delegate.heights.empty());
    EXPECT_TRUE(b.delegate.scrolling);
    // On: the lower 40 % of the row drags its height; scrolling waits.
    o.canResizeRowsAndColumns = true;
    b.delegate.resizing = true;
    h.advance(1);
    b.tap({ 10, 50 });
    h.advance(1);
    ASSERT_TRUE(o.IsRowSelected());
    // 63 is past 57, the start of the part that drags.
    h.touchDown(1, h.pointInView(o, { 10, 63 }));
    EXPECT_FALSE(b.delegate.scrolling);
    EXPECT_TRUE(o.m_bDraggingRow);
    h.touchMove(1, h.pointInView(o, { 10, 73 }));
    h.touchUp(1, h.pointInView(o, { 10, 73 }));
    ASSERT_FALSE(b.delegate.heights.empty());
    // The finger moved down by 10, so row 1 is asked to go from 20 to 30.
    EXPECT_EQ(b.delegate.heights.back(), (std::pair<double, int32_t> { 30, 1 }));
    EXPECT_TRUE(b.delegate.scrolling);
    // The upper 60 %: no resize, scrolling off until the touch ends.
    b.delegate.heights.clear();
    h.advance(1);
    // 50 is only 5 into the row, well above 57.
    h.touchDown(1, h.pointInView(o, { 10, 50 }));
    EXPECT_FALSE(o.m_bDraggingRow);
    h.touchMove(1, h.pointInView(o, { 10, 70 }));
    h.touchUp(1, h.pointInView(o, { 10, 70 }));
    EXPECT_TRUE(b.delegate.heights.empty());
    // The last column at the maximum width does not widen; it narrows.
    b.delegate.maximum = 100;
    h.advance(1);
    b.tap({ 110, 10 });
    h.advance(1);
    ASSERT_TRUE(o.IsColumnSelected());
    h.touchDown(1, h.pointInView(o, { 120, 10 }));
    // 20 to the right would make the column 70 and the table 120 wide, past the maximum, so no
    // width is asked for.
    h.touchMove(1, h.pointInView(o, { 140, 10 }));
    EXPECT_TRUE(b.delegate.widths.empty());
    h.touchMove(1, h.pointInView(o, { 110, 10 }));
    ASSERT_EQ(b.delegate.widths.size(), 1u);
    // The change counts from where the finger went down, 120, and not from the last move: 110 is
    // 10 to the left of that, which gives 50 - 10 = 40.
    EXPECT_EQ(b.delegate.widths[0], (std::pair<double, int32_t> { 40, 1 }));
    // A cancelled drag ends as a lifted finger does.
    o.touchesCancelled({}, nullptr);
    // The finger is still down for the harness here, so it is the cancel alone that ends the drag
    // and lets scrolling go on.
    EXPECT_FALSE(o.m_bDownOnDraggable);
    EXPECT_TRUE(b.delegate.scrolling);
}

// ---- On the plain-text screen ----

struct Screen {
    // The real editor, where the overlay reads the document's own table and its counters go
    // through the view's commands. It is first responder from the start, so typing and undo keys
    // reach it.
    explicit Screen(const std::string& text) : screen(text, ScreenOptions {}) { view().becomeFirstResponder(); }
    DocumentView& view() { return *screen.editor->documentView(); }
    wp::Document& document() { return *view().document123(); }
    std::string saved()
    {
        Ref<Data> data = WPDocumentToTextData(document(), nullptr, nullptr, wp::TextSave::AsRead);
        return std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length());
    }
    // Puts the caret at the start of the second paragraph, and the table takes index 1, where the
    // tests look for it later. The text given to the constructor therefore needs two paragraphs.
    // The document owns the table that is returned, and the overlay is showing on it afterwards.
    Table& insertTable(int64_t rows, int64_t columns)
    {
        auto* p = DynamicCast<Paragraph>(document().objectAtIndex(1));
        wp::InsertionPoint ip;
        p->updateInsertionPoint(ip, 0);
        document().updateInsertionPointPosition(ip);
        RefPtr<UITextRange> range = UITextInputSelectionRange::Create(ip, ip, &view());
        view().setSelectedTextRange(range.get());
        Table* table = view().tableWithRows(rows, columns);
        EXPECT_NE(table, nullptr);
        screen.harness->advance(0.5);
        return *table;
    }
    // Looked up at each call rather than kept, because the view drops the overlay when the table
    // is edited or an undo replaces it. A table must be selected when this is called.
    TableSelectionOverlayView& overlay()
    {
        TableSelectionOverlayView* shown = view().tableOverlay();
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
    void tapOverlay(GraphicsPoint at, int taps = 1)
    {
        screen.harness->tap(screen.harness->pointInView(overlay(), at), taps);
        screen.harness->advance(0.5);
    }
    void undo() { screen.harness->pressKey("z", kUIKeyModifierControl); }
    ScreenFixture screen;
};

// Reads the first paragraph only, and expects the row, the cell and that paragraph to exist.
std::string CellText(Table& table, size_t r, size_t c)
{
    auto* cell = DynamicCast<TableCell>(table.objectAtIndex(r)->objectAtIndex(c));
    auto* p = DynamicCast<Paragraph>(cell->objectAtIndex(0));
    return String::Create(p->textFromDocumentObject())->UTF8();
}

TEST(PlainTextTableOverlay, OnTheScreenCountersAreUndoableStepsAndADoubleTapTypesInTheCell)
{
    Screen t("before\nafter\n");
    const std::string plain = t.saved();
    Table& table = t.insertTable(2, 3);
    TableSelectionOverlayView& o = t.overlay();
    // The frame: the table grown by 25 round it.
    EXPECT_EQ(o.frame().width, table.width + 50);
    EXPECT_EQ(o.frame().height, table.height() + 25);
    EXPECT_FALSE(o.canResizeRowsAndColumns);
    const std::string inserted = t.saved();
    // The column counter raised once: a fourth column, one undo step.
    t.tapOverlay({ o.bounds().width - 10, 10 });
    ASSERT_NE(o.columnCounter(), nullptr);
    // The counter's frame is in the overlay's coordinates, so the tap can be given as an offset
    // from its corner.
    const GraphicsRect counter = o.columnCounter()->frame();
    t.screen.harness->tap(t.screen.harness->pointInView(o, { counter.x + 40, counter.y + 15 }));
    t.screen.harness->advance(0.5);
    EXPECT_EQ(table.objectAtIndex(0)->objectCount(), 4u);
    const std::string widened = t.saved();
    EXPECT_NE(widened, inserted);
    // Pressed a thousand times: held at 20 columns.
    for (int k = 0; k < 1000 && t.view().tableOverlay(); ++k) {
        TableSelectionOverlayView& shown = t.overlay();
        if (!shown.columnCounter())
            shown.showColumnAdder();
        shown.columnCounter()->increase();
    }
    EXPECT_EQ(table.objectAtIndex(0)->objectCount(), 20u);
    // Going from 4 to 20 columns took sixteen steps. Sixteen undos lead back to four columns only
    // because the presses past 20 recorded nothing.
    for (int k = 0; k < 16; ++k)
        t.undo();
    EXPECT_EQ(t.saved(), widened);
    // The seventeenth takes back the fourth column from the first tap on the counter.
    t.undo();
    EXPECT_EQ(t.saved(), inserted);
    // Selected again and typed into by a double tap on cell (0, 0); undo put
    // a copy of the table in its place.
    ASSERT_FALSE(t.view().tableOverlay());
    Table& again = *DynamicCast<Table>(t.document().objectAtIndex(1));
    t.view().setTableBeingEdited(nullptr);
    t.view().selectTable(again);
    t.screen.harness->advance(0.5);
    // (30, 30) is 5 into the table from its corner, inside cell (0, 0).
    t.tapOverlay({ 30, 30 }, 2);
    EXPECT_FALSE(t.view().TableSelectionOverlayVisible());
    // The double tap moves the caret into the tapped cell, so the typing that follows lands there.
    EXPECT_EQ(t.view().insertionPoint().paragraph->parent(), again.topLeftCell());
    EXPECT_TRUE(t.view().isFirstResponder());
    EXPECT_EQ(t.view().tableBeingEdited(), &again);
    t.screen.harness->typeText("Q1");
    EXPECT_EQ(CellText(again, 0, 0), "Q1");
    // The first undo takes back the typed "Q1", the second the insertion of the table, which
    // leaves the text as it was at the start.
    t.undo();
    t.undo();
    EXPECT_EQ(t.saved(), plain);
}

TEST(PlainTextTableOverlay, CommandsChangeTheChosenCellsAndARegionLeftPastTheTableNamesNothingGone)
{
    Screen t("before\nafter\n");
    Table& table = t.insertTable(3, 2);
    t.view().editTable(table, false);
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 2; ++c) {
            // A caret in a cell is made in two parts: the paragraph sets its own, and the cell, as
            // its container, completes it.
            auto* cell = DynamicCast<TableCell>(table.objectAtIndex(r)->objectAtIndex(c));
            auto* p = DynamicCast<Paragraph>(cell->objectAtIndex(0));
            wp::InsertionPoint ip;
            p->updateInsertionPoint(ip, 0);
            cell->updateInsertionPointPosition(ip);
            RefPtr<UITextRange> range = UITextInputSelectionRange::Create(ip, ip, &t.view());
            t.view().setSelectedTextRange(range.get());
            // The cell in row 2, column 1 then reads "x21", so no cell is empty when boldAt looks
            // at it.
            t.screen.harness->typeText("x" + std::to_string(r) + std::to_string(c));
        }
    // Looks at the first run with text and takes it for the whole cell; a cell without text counts
    // as not bold.
    auto boldAt = [&](size_t r, size_t c) {
        auto* cell = DynamicCast<TableCell>(table.objectAtIndex(r)->objectAtIndex(c));
        auto* p = DynamicCast<Paragraph>(cell->objectAtIndex(0));
        for (const Ref<wp::BaseChildObject>& node : p->objects())
            if (auto* text = DynamicCast<wp::TextBlock>(node.get()); text && !text->view().empty())
                return text->style()->bold;
        return false;
    };
    // Selected with no region shown: the caret's cell only.
    t.view().setTableBeingEdited(nullptr);
    t.view().selectTable(table);
    t.screen.harness->advance(0.5);
    t.view().performBold();
    EXPECT_FALSE(boldAt(0, 0) && boldAt(1, 1));
    // Counting over all six cells shows that exactly one changed, whichever cell holds the caret.
    int bold = 0;
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 2; ++c)
            bold += boldAt(r, c);
    EXPECT_EQ(bold, 1);
    t.undo();
    // The whole table after the origin button.
    t.view().setTableBeingEdited(nullptr);
    t.view().selectTable(table);
    t.screen.harness->advance(0.5);
    // (10, 10) is the corner left of and above the cells, which chooses the whole table.
    t.tapOverlay({ 10, 10 });
    t.view().performBold();
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 2; ++c)
            EXPECT_TRUE(boldAt(r, c)) << r << c;
    // One undo takes the bold off the whole table, as the command recorded one step for all six
    // cells.
    t.undo();
    EXPECT_FALSE(boldAt(2, 1));
    // A row's background: the cells', one undo for both.
    t.view().setTableBeingEdited(nullptr);
    t.view().selectTable(table);
    t.screen.harness->advance(0.5);
    // Left of the cells and 5 down into the rows, so row 0.
    t.tapOverlay({ 10, 30 });
    ASSERT_TRUE(t.overlay().IsRowSelected());
    t.view().setTextBackgroundColor(0xFFFF00FF);
    auto back = [&](size_t r, size_t c) {
        return DynamicCast<TableCell>(table.objectAtIndex(r)->objectAtIndex(c))->GetCellBackgroundColor();
    };
    EXPECT_EQ(back(0, 0), 0xFFFF00FFu);
    EXPECT_EQ(back(0, 1), 0xFFFF00FFu);
    EXPECT_NE(back(1, 0), 0xFFFF00FFu);
    // Paragraph commands do nothing while the overlay shows.
    const int32_t alignment = DynamicCast<Paragraph>(t.document().objectAtIndex(0))->alignment;
    t.view().centerAlign();
    EXPECT_EQ(DynamicCast<Paragraph>(t.document().objectAtIndex(0))->alignment, alignment);
    // Takes back the background straight away, which also shows that the refused alignment
    // recorded no step on top of it.
    t.undo();
    EXPECT_NE(back(0, 0), 0xFFFF00FFu);
    EXPECT_NE(back(0, 1), 0xFFFF00FFu);
    // A region of the last row, then the rows lowered to one: the region
    // names no row that is gone.
    t.view().setTableBeingEdited(nullptr);
    t.view().selectTable(table);
    t.screen.harness->advance(0.5);
    TableSelectionOverlayView& o = t.overlay();
    // Set by hand, so that the overlay holds on to a region while the rows under it are removed.
    o.selectedRegion = TableRegionMake(2, 0, 1, 2, false, false);
    o.selectionVisible = true;
    // The lower row goes first; otherwise index 2 would no longer exist for the second call.
    table.removeObjectAtIndex(2);
    table.removeObjectAtIndex(1);
    EXPECT_TRUE(o.selectedCells().empty());
    o.selectedRegion = TableRegionMake(0, 0, 5, 9, false, false);
    // A region of five rows by nine columns is cut down to the one row left, with its two cells.
    EXPECT_EQ(o.selectedCells().size(), 2u);
}

// ---- Golden renders ----

void RenderOverlay(const std::string& name, const std::function<void(Screen&, TableSelectionOverlayView&)>& choose)
{
    // The app's fonts before the text is read, as at the app's start.
    wp::RegisterAppFontList();
    // Two paragraphs, so that the picture shows text both above and below the table.
    Screen t("Text above the table.\nText below it.\n");
    Table& table = t.insertTable(3, 3);
    // Edited and then selected again, so the overlay appears with no region shown, and each
    // picture differs only by what choose does.
    t.view().editTable(table, false);
    t.view().setTableBeingEdited(nullptr);
    t.view().selectTable(table);
    t.screen.harness->advance(0.5);
    // Runs once the overlay is there, because the callbacks tap at points inside it.
    choose(t, t.overlay());
    // Time passes before the picture is taken, so that it shows the state after the tap has been
    // handled.
    t.screen.harness->advance(0.5);
    RefPtr<GraphicsContext> image = t.screen.harness->render(1);
    // A failed assertion leaves only this helper; the test goes on to its other pictures.
    ASSERT_TRUE(image);
    ExpectGolden(*image, name);
}

TEST(PlainTextTableOverlay, GoldenRenders)
{
    // No tap: the overlay as it first appears on a selected table.
    RenderOverlay("overlay_table", [](Screen&, TableSelectionOverlayView&) {});
    RenderOverlay("overlay_row", [](Screen& t, TableSelectionOverlayView&) { t.tapOverlay({ 10, 50 }); });
    RenderOverlay("overlay_column", [](Screen& t, TableSelectionOverlayView&) { t.tapOverlay({ 60, 10 }); });
    // Past 25 both across and down, so this lands on a cell, while the two taps before it land on
    // the tracks.
    RenderOverlay("overlay_cell", [](Screen& t, TableSelectionOverlayView&) { t.tapOverlay({ 60, 50 }); });
    RenderOverlay("overlay_counter", [](Screen& t, TableSelectionOverlayView& o) {
        t.tapOverlay({ o.bounds().width - 10, 10 });
    });
}

} // namespace overlay
} // namespace kelmo::ptetest
