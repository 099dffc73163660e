/*
 * Turns touches on a table into a selected cell, row, column or whole table, into resizing drags,
 * and into steps of the add and delete counters. Positions come from adding up the widths and
 * heights the delegate reports, starting at the table's corner, and hit testing walks the same
 * sums backwards. The touch handlers share selectedRegion: a tap stores it, and a later touch must
 * land on that same region before a drag can begin. A change of size goes to the delegate first,
 * and the frame is then fitted to the new measures. Without a reading or a delegate, measures fall
 * back to zero, the table's corner or kNotFound.
 */
#include "App/Classes/WordProcessor/Overlay/TableSelectionOverlayView.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "Platform/UI/UIScreen.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

_table_region TableRegionMake(
    int32_t row, int32_t col, int32_t rowExtent, int32_t colExtent, bool rowSelected, bool colSelected)
{
    return { row, col, rowExtent, colExtent, rowSelected, colSelected };
}

// All four numbers at zero is what a default region holds, and tableRegionFromPoint returns that
// for a miss. A whole row or column is not empty, since it carries -1 and extents of 1.
bool IsEmptyTableRegion(const _table_region& region)
{
    return region.row == 0 && region.col == 0 && region.rowExtent == 0 && region.colExtent == 0;
}

// The flags can be left out because -1 already tells the kinds apart: row 2 is {2, -1, 1, 1} and
// column 2 is {-1, 2, 1, 1}.
bool TableRegionsEqual(const _table_region& a, const _table_region& b)
{
    return a.row == b.row && a.col == b.col && a.rowExtent == b.rowExtent && a.colExtent == b.colExtent;
}

namespace {

// The plain-text table, rows and cells as they are now.
class PlainTextTableReading final : public Object, public TableOverlayReading {
public:
    static Ref<PlainTextTableReading> Create(wp::Table& table) { return adoptRef(new PlainTextTableReading(table)); }
    size_t numberOfRows() const override { return m_table->objectCount(); }
    Object* rowAtIndex(size_t row) const override
    {
        return row < m_table->objectCount() ? m_table->objectAtIndex(row) : nullptr;
    }
    size_t numberOfCellsInRow(size_t row) const override
    {
        Object* r = rowAtIndex(row);
        // The cast is unchecked, so it relies on the table's children being BaseChildObjects.
        return r ? static_cast<wp::BaseChildObject*>(r)->objectCount() : 0;
    }
    Object* cellAt(size_t row, size_t col) const override
    {
        auto* r = static_cast<wp::BaseChildObject*>(rowAtIndex(row));
        return r && col < r->objectCount() ? r->objectAtIndex(col) : nullptr;
    }
    // A row with no cells, or an index past the last row, counts as empty because the loop never
    // runs.
    bool rowIsEmpty(size_t row) const override
    {
        for (size_t c = 0, n = numberOfCellsInRow(row); c < n; ++c)
            if (!cellIsEmpty(row, c))
                return false;
        return true;
    }
    bool cellIsEmpty(size_t row, size_t col) const override
    {
        auto* cell = DynamicCast<wp::TableCell>(cellAt(row, col));
        // Anything that does not come back from the cast as a TableCell counts as empty.
        return !cell || cell->isEmpty();
    }
    wp::TableProperties calculatedTableProperties() const override { return m_table->calculatedTableProperties(); }
    Object& object() const override { return *m_table; }

private:
    explicit PlainTextTableReading(wp::Table& table) : m_table(table) { }
    // A strong reference, so the table lives at least as long as this reading. Nothing is cached
    // beside it, so an edit to the table shows at the next call.
    Ref<wp::Table> m_table;
};

} // namespace

Ref<Object> MakePlainTextTableReading(wp::Table& table)
{
    return PlainTextTableReading::Create(table);
}

TableOverlayReading* AsTableOverlayReading(Object* reading)
{
    // Object and TableOverlayReading are unrelated bases, so only a dynamic_cast can cross from
    // one to the other. Null, or an object that is no reading, gives null.
    return dynamic_cast<TableOverlayReading*>(reading);
}

Ref<TableSelectionOverlayView> TableSelectionOverlayView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new TableSelectionOverlayView(frame));
}

TableSelectionOverlayView::TableSelectionOverlayView(GraphicsRect frame) : UIView(frame)
{
    // A clear, non-opaque view lets the table underneath show through.
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    setOpaque(false);
    setAutoresizesSubviews(true);
}

TableSelectionOverlayView::~TableSelectionOverlayView() = default;

// ---- Layout ----

GraphicsRect TableSelectionOverlayView::GetTableRect()
{
    // The fallback is the bounds less the margins: bounds of 300 by 200 give {25, 25, 250, 150}.
    const GraphicsRect b = bounds();
    GraphicsRect table { kMargin, kMargin, b.width - 2 * kMargin, b.height - 2 * kMargin };
    GraphicsRect text;
    // GetRect has to succeed before text is used. Only the converted size is taken from it; the
    // corner stays at (25, 25), because these are the overlay's own points.
    if (TableOverlayReading* r = reading(); r && r->GetRect(text) && m_delegate) {
        const GraphicsRect pixels = m_delegate->textRectToPixelRect(text);
        table.width = pixels.width;
        table.height = pixels.height;
    }
    return table;
}

GraphicsRect TableSelectionOverlayView::GetLeftTrackRect()
{
    // With bounds 200 high this is {2, 25, 17, 150}. The track ends at x 19, six points short of
    // the table.
    return { kTrackInset, kMargin, kTrackWidth, bounds().height - 2 * kMargin };
}

GraphicsRect TableSelectionOverlayView::GetTopTrackRect()
{
    return { kMargin, kTrackInset, bounds().width - 2 * kMargin, kTrackWidth };
}

GraphicsRect TableSelectionOverlayView::originButtonRect()
{
    // The corner where the two tracks would meet: {2, 2, 17, 17}.
    return { GetLeftTrackRect().x, GetTopTrackRect().y, kTrackWidth, kTrackWidth };
}

GraphicsRect TableSelectionOverlayView::columnButtonRect()
{
    // Placed from the track, and so from the bounds. At 300 wide the track ends at 275 and the
    // button runs from 281 to 298.
    const GraphicsRect top = GetTopTrackRect();
    return { top.x + top.width + kButtonGap, top.y, kTrackWidth, kTrackWidth };
}

GraphicsRect TableSelectionOverlayView::rowButtonRect()
{
    const GraphicsRect left = GetLeftTrackRect();
    return { left.x, left.y + left.height + kButtonGap, kTrackWidth, kTrackWidth };
}

// The whole corner beyond the table's edges answers, not just the drawn button. The comparisons
// are strict, so a point exactly on x 25 is outside it.
bool TableSelectionOverlayView::pointInsideTableSelector(GraphicsPoint point)
{
    const GraphicsRect t = GetTableRect();
    return point.x < t.x && point.y < t.y;
}

bool TableSelectionOverlayView::pointInsideColumnSelector(GraphicsPoint point)
{
    // Measured from the table's rectangle, while the button itself is placed from the bounds; the
    // two agree when GetTableRect uses its fallback.
    const GraphicsRect t = GetTableRect();
    return point.x > t.x + t.width && point.y < t.y;
}

bool TableSelectionOverlayView::pointInsideRowSelector(GraphicsPoint point)
{
    const GraphicsRect t = GetTableRect();
    return point.x < t.x && point.y > t.y + t.height;
}

// ---- Measures ----

Object* TableSelectionOverlayView::rowObject(int64_t row)
{
    TableOverlayReading* r = reading();
    // A negative row is raised to 0, so a whole-column region, whose row is -1, yields the first
    // row.
    return r ? r->rowAtIndex(size_t(std::max<int64_t>(row, 0))) : nullptr;
}

Object* TableSelectionOverlayView::cellObject(int64_t row, int64_t col)
{
    TableOverlayReading* r = reading();
    return r ? r->cellAt(size_t(std::max<int64_t>(row, 0)), size_t(std::max<int64_t>(col, 0))) : nullptr;
}

size_t TableSelectionOverlayView::GetNumberOfRows()
{
    TableOverlayReading* r = reading();
    return r ? r->numberOfRows() : 0;
}

size_t TableSelectionOverlayView::GetNumberOfColumns()
{
    Object* t = table();
    // The count comes from the delegate, not from the reading's rows, which may each hold a
    // different number of cells.
    return t && m_delegate ? m_delegate->GetColumnCount(*t) : 0;
}

double TableSelectionOverlayView::XFromCol(int64_t column)
{
    double x = GetTableRect().x;
    Object* t = table();
    if (!t || !m_delegate)
        return x;
    // The clamp turns -1 into the left edge and a column past the end into the right edge. With
    // widths 100 and 50, column 1 gives 25 + 100 = 125 and column 5 gives 175.
    const size_t end = std::min<size_t>(size_t(std::max<int64_t>(column, 0)), GetNumberOfColumns());
    for (size_t c = 0; c < end; ++c)
        x += m_delegate->GetColumnWidth(*t, c);
    return x;
}

// Adds up the cells of one row rather than the table's column widths, so a row whose cells differ
// from the columns is still measured correctly. A negative row measures row 0.
double TableSelectionOverlayView::XFromCol(int64_t column, int64_t row)
{
    double x = GetTableRect().x;
    TableOverlayReading* r = reading();
    if (!r || !m_delegate)
        return x;
    const size_t at = size_t(std::max<int64_t>(row, 0));
    const size_t end = std::min<size_t>(size_t(std::max<int64_t>(column, 0)), r->numberOfCellsInRow(at));
    for (size_t c = 0; c < end; ++c)
        if (Object* cell = r->cellAt(at, c))
            x += m_delegate->GetCellWidth(*cell);
    return x;
}

double TableSelectionOverlayView::YFromRow(int64_t row)
{
    double y = GetTableRect().y;
    TableOverlayReading* r = reading();
    if (!r || !m_delegate)
        return y;
    // Clamped like the columns: row -1 gives the top edge, and a row past the end gives the bottom
    // edge.
    const size_t end = std::min<size_t>(size_t(std::max<int64_t>(row, 0)), r->numberOfRows());
    for (size_t k = 0; k < end; ++k)
        if (Object* each = r->rowAtIndex(k))
            y += m_delegate->GetRowHeight(*each);
    return y;
}

size_t TableSelectionOverlayView::colFromX(double x)
{
    Object* t = table();
    // Without the finite test, minus infinity would be smaller than any sum and come out as column
    // 0.
    if (!t || !m_delegate || !std::isfinite(x))
        return kNotFound;
    const double d = x - GetTableRect().x;
    double sum = 0;
    for (size_t c = 0, n = GetNumberOfColumns(); c < n; ++c) {
        sum += m_delegate->GetColumnWidth(*t, c);
        // The first right edge beyond the point wins, so a shared edge belongs to the next column:
        // with widths 100 and 50, x 125 gives d = 100, which fails 100 < 100 and passes 100 < 150,
        // hence column 1. A point left of the table gives column 0, so callers must test that side
        // themselves.
        if (d < sum)
            return c;
    }
    return kNotFound;
}

size_t TableSelectionOverlayView::colFromX(double x, int64_t row)
{
    TableOverlayReading* r = reading();
    // A negative row is refused here, since the cast to size_t would make it a huge index.
    if (!r || !m_delegate || !std::isfinite(x) || row < 0)
        return kNotFound;
    const double d = x - GetTableRect().x;
    double sum = 0;
    for (size_t c = 0, n = r->numberOfCellsInRow(size_t(row)); c < n; ++c) {
        if (Object* cell = r->cellAt(size_t(row), c))
            sum += m_delegate->GetCellWidth(*cell);
        if (d < sum)
            return c;
    }
    return kNotFound;
}

size_t TableSelectionOverlayView::rowFromY(double y)
{
    TableOverlayReading* r = reading();
    if (!r || !m_delegate || !std::isfinite(y))
        return kNotFound;
    const double d = y - GetTableRect().y;
    double sum = 0;
    for (size_t k = 0, n = r->numberOfRows(); k < n; ++k) {
        if (Object* each = r->rowAtIndex(k))
            sum += m_delegate->GetRowHeight(*each);
        // As with columns, a y above the table gives row 0 and one below the last row gives
        // kNotFound.
        if (d < sum)
            return k;
    }
    return kNotFound;
}

GraphicsSize TableSelectionOverlayView::CalculateTableSize()
{
    TableOverlayReading* r = reading();
    if (!r || !m_delegate)
        return {};
    double height = 0;
    for (size_t k = 0, n = r->numberOfRows(); k < n; ++k)
        if (Object* each = r->rowAtIndex(k))
            height += m_delegate->GetRowHeight(*each);
    double width = 0;
    // The width is that of the last row's cells alone; the other rows are not compared. The test
    // for zero rows keeps rows - 1 from wrapping.
    if (const size_t rows = r->numberOfRows()) {
        for (size_t c = 0, n = r->numberOfCellsInRow(rows - 1); c < n; ++c)
            if (Object* cell = r->cellAt(rows - 1, c))
                width += m_delegate->GetCellWidth(*cell);
    }
    return { width, height };
}

GraphicsRect TableSelectionOverlayView::CalculateFrameRect()
{
    const GraphicsRect f = frame();
    const GraphicsSize size = CalculateTableSize();
    // The origin stays put and only the size follows the table: 250 by 150 becomes a frame of 300
    // by 200.
    return { f.x, f.y, size.width + 2 * kMargin, size.height + 2 * kMargin };
}

void TableSelectionOverlayView::fitFrameToTable()
{
    // Call this after the delegate has applied a new size, since the frame is computed from what
    // the delegate reports at that moment.
    setFrame(CalculateFrameRect());
    setNeedsDisplay();
}

// ---- Regions ----

_table_region TableSelectionOverlayView::GetSelectedRegion() const
{
    // Hiding the selection does not erase selectedRegion; this getter reports it as empty, while
    // selectedCells and touchesBegan go on reading the stored value.
    return selectionVisible ? selectedRegion : _table_region {};
}

std::vector<Object*> TableSelectionOverlayView::selectedCells()
{
    std::vector<Object*> cells;
    TableOverlayReading* r = reading();
    const _table_region& region = selectedRegion;
    if (!r || IsEmptyTableRegion(region))
        return cells;
    // Signed, so that a table without rows gives a last row of -1 and an empty loop instead of a
    // wrapped count.
    const int64_t rows = int64_t(r->numberOfRows());
    // Rows and columns within the table and within each row's own cells: a
    // region left from before a row or column went names nothing gone.
    int64_t firstRow = region.colSelected ? 0 : std::max<int64_t>(region.row, 0);
    // Added in 64 bits so that row plus extent cannot overflow. In a table of 3 rows, row 1 with
    // extent 3 ends at 1 + 3 - 1 = 3, which the next line cuts to 2.
    int64_t lastRow = region.colSelected ? rows - 1 : int64_t(region.row) + region.rowExtent - 1;
    lastRow = std::min(lastRow, rows - 1);
    for (int64_t row = firstRow; row <= lastRow; ++row) {
        // Counted for each row, because rows may have different numbers of cells.
        const int64_t count = int64_t(r->numberOfCellsInRow(size_t(row)));
        const int64_t firstCol = region.rowSelected ? 0 : std::max<int64_t>(region.col, 0);
        int64_t lastCol = region.rowSelected ? count - 1 : int64_t(region.col) + region.colExtent - 1;
        lastCol = std::min(lastCol, count - 1);
        for (int64_t col = firstCol; col <= lastCol; ++col)
            if (Object* cell = r->cellAt(size_t(row), size_t(col)))
                cells.push_back(cell);
    }
    return cells;
}

_table_region TableSelectionOverlayView::tableRegionFromPoint(GraphicsPoint point)
{
    // The left side is tested before the top, so a point in the upper left corner gives row 0
    // here. touchesEnded looks for the corner buttons first for that reason. Points past the right
    // or bottom edge give the empty region.
    const GraphicsRect t = GetTableRect();
    if (point.x < t.x) {
        const size_t row = rowFromY(point.y);
        return row == kNotFound ? _table_region {} : TableRegionMake(int32_t(row), -1, 1, 1, true, false);
    }
    if (point.y < t.y) {
        const size_t col = colFromX(point.x);
        return col == kNotFound ? _table_region {} : TableRegionMake(-1, int32_t(col), 1, 1, false, true);
    }
    const size_t row = rowFromY(point.y);
    if (row == kNotFound)
        return {};
    // Inside the table the row must be found first, as the column is looked up among that row's
    // own cells.
    const size_t col = colFromX(point.x, int64_t(row));
    if (col == kNotFound)
        return {};
    return TableRegionMake(int32_t(row), int32_t(col), 1, 1, false, false);
}

GraphicsRect TableSelectionOverlayView::rectFromSelection(const _table_region& region)
{
    Object* t = table();
    if (!t || !m_delegate)
        return {};
    auto cellWidth = [&](int64_t row, int64_t col) {
        Object* cell = cellObject(row, col);
        return cell ? m_delegate->GetCellWidth(*cell) : 0.0;
    };
    // A row's outline starts at the left track, so that it takes in the track. A column region has
    // no row to measure and uses the table's column widths; a cell uses the widths of its own row.
    const double left = region.rowSelected ? GetLeftTrackRect().x
        : region.row < 0                   ? XFromCol(region.col)
                                           : XFromCol(region.col, region.row);
    const double top = region.colSelected ? GetTopTrackRect().y : YFromRow(region.row);
    // A whole column runs to the table's last row whatever its extent says, and a whole row
    // likewise to the last column.
    const int64_t lastRow
        = region.colSelected ? int64_t(GetNumberOfRows()) - 1 : int64_t(region.row) + region.rowExtent - 1;
    const int64_t lastCol
        = region.rowSelected ? int64_t(GetNumberOfColumns()) - 1 : int64_t(region.col) + region.colExtent - 1;
    double right;
    if (region.row < 0)
        right = XFromCol(lastCol) + m_delegate->GetColumnWidth(*t, size_t(std::max<int64_t>(lastCol, 0)));
    else
        right = XFromCol(lastCol, region.row) + cellWidth(region.row, lastCol);
    Object* bottomRow = rowObject(lastRow);
    const double bottom = YFromRow(lastRow) + (bottomRow ? m_delegate->GetRowHeight(*bottomRow) : 0);
    // One point is added on every side: a cell from 25 to 125 across and 25 to 65 down becomes
    // {24, 24, 102, 42}.
    GraphicsRect r { left - 1, top - 1, right - left + 2, bottom - top + 2 };
    const GraphicsSize size = CalculateTableSize();
    // The outline moves in from the track's edge, and the width is set anew from the table's size.
    // For a table 250 wide, x is 2 - 1 + 3 = 4 and the width 250 - 3 + 25 = 272, ending at 276,
    // again one point past the table.
    if (region.rowSelected) {
        r.x += 3;
        r.width = size.width - 3 + kMargin;
    }
    if (region.colSelected) {
        r.y += 3;
        r.height = size.height - 3 + kMargin;
    }
    return r;
}

// ---- Placement ----

void TableSelectionOverlayView::UpdateFramePosition(GraphicsRect newFrame)
{
    // Noted before anything is hidden. Counters are placed from the bounds, so they are taken down
    // and built again after the frame changes, which also refreshes their numbers and minimums.
    const bool columnOpen = columnCounter() != nullptr;
    const bool rowOpen = rowCounter() != nullptr;
    hideRowOrColumnAdder();
    // One call removes one counter, so two open counters need a second call.
    if (columnOpen && rowOpen)
        hideRowOrColumnAdder();
    setFrame(newFrame);
    if (columnOpen)
        showColumnAdder();
    if (rowOpen)
        showRowAdder();
    setNeedsDisplay();
}

GraphicsPoint TableSelectionOverlayView::pointAdjustedForOrientation(GraphicsPoint point, GraphicsRect)
{
    switch (UIScreen::mainScreen().orientation()) {
    case UIInterfaceOrientation::kPortraitUpsideDown:
        return { point.x, -point.y };
    case UIInterfaceOrientation::kLandscapeLeft:
        return { point.y, -point.x };
    case UIInterfaceOrientation::kLandscapeRight:
        return { point.y, point.x };
    default:
        return point;
    }
}

// ---- Counters ----

int32_t TableSelectionOverlayView::minimumNumberOfRowsInTable()
{
    TableOverlayReading* r = reading();
    if (!r)
        return 1;
    const wp::TableProperties properties = r->calculatedTableProperties();
    // This value stands when every row is empty: one header row and one footer row give 3.
    int64_t minimum = int64_t(properties.numberOfHeaderRows) + properties.numberOfFooterRows + 1;
    for (size_t k = r->numberOfRows(); k-- > 0;)
        if (!r->rowIsEmpty(k)) {
            // The search runs from the bottom, so the first filled row found is the last one with
            // content. Content at index 2 gives a minimum of 3, and the counter cannot step down
            // into it.
            minimum = int64_t(k) + 1;
            break;
        }
    // The clamp keeps the result within the counter's range and makes the narrowing cast lossless.
    return int32_t(std::clamp<int64_t>(minimum, 1, kMaximumRows));
}

int32_t TableSelectionOverlayView::minimumNumberOfColumnsInTable()
{
    TableOverlayReading* r = reading();
    if (!r)
        return 1;
    // The largest need of any row wins. One header column gives 2, and a row whose last filled
    // cell is at index 3 raises that to 4; a blank row asks for just 1.
    int64_t minimum = int64_t(r->calculatedTableProperties().numberOfHeaderColumns) + 1;
    for (size_t k = 0, n = r->numberOfRows(); k < n; ++k) {
        int64_t used = 1;
        for (size_t c = r->numberOfCellsInRow(k); c-- > 0;)
            if (!r->cellIsEmpty(k, c)) {
                used = int64_t(c) + 1;
                break;
            }
        minimum = std::max(minimum, used);
    }
    return int32_t(std::clamp<int64_t>(minimum, 1, kMaximumColumns));
}

namespace {

Ref<NumberUpDownView> MakeCounter(
    TableSelectionOverlayView& overlay, GraphicsPoint at, long tag, double number, double minimum, double maximum)
{
    Ref<NumberUpDownView> counter = NumberUpDownView::initAtPoint(at);
    // The tag is how the overlay finds the counter again and how counterTapped tells columns from
    // rows.
    counter->setTag(tag);
    counter->setTintColor(GraphicsColor { 0.8, 0.8, 0.8, 1 });
    counter->setNumber(number);
    counter->setMin(minimum);
    counter->setMax(maximum);
    counter->setDelegate(&overlay);
    // The callers drop the returned Ref, so from here on the counter is kept by its place among
    // the subviews.
    overlay.addSubview(*counter);
    return counter;
}

} // namespace

void TableSelectionOverlayView::showColumnAdder()
{
    const GraphicsRect button = columnButtonRect();
    // With the button from 281 to 298 the point is x = 306.5 - kWidth, y = 2 - 8.5 = -6.5, so it
    // lies above the overlay's own bounds.
    MakeCounter(*this, { button.x + button.width - NumberUpDownView::kWidth + 8.5, button.y - 8.5 }, kColumnCounterTag,
        double(GetNumberOfColumns()), minimumNumberOfColumnsInTable(), kMaximumColumns);
}

void TableSelectionOverlayView::showRowAdder()
{
    // The height is taken up from the bottom of the bounds: 200 high gives y 135.
    MakeCounter(*this, { rowButtonRect().x - 8.5, bounds().height - 65 }, kRowCounterTag, double(GetNumberOfRows()),
        minimumNumberOfRowsInTable(), kMaximumRows);
}

void TableSelectionOverlayView::hideRowOrColumnAdder()
{
    // The column counter goes first, and the row counter only when no column counter is there.
    if (UIView* counter = viewWithTag(kColumnCounterTag))
        counter->removeFromSuperview();
    else if (UIView* other = viewWithTag(kRowCounterTag))
        other->removeFromSuperview();
}

void TableSelectionOverlayView::counterTapped(NumberUpDownView& view, bool added)
{
    // The delegate's callbacks may drop the last other reference to the overlay, which is still
    // used after them.
    Ref<TableSelectionOverlayView> protect(*this);
    // The selection is reset before the delegate is called, so a callback that reads the overlay
    // does not see the region from before the step.
    selectionVisible = false;
    wholeTableChosen = false;
    // The region named cells of the old shape.
    selectedRegion = TableRegionMake(0, 0, 1, 1, false, false);
    if (m_delegate) {
        const bool column = view.tag() == kColumnCounterTag;
        if (column && added)
            m_delegate->columnAddedFromtableSelectorOverlayView(*this);
        else if (column)
            m_delegate->lastColumnDeletedFromtableSelectorOverlayView(*this);
        else if (added)
            m_delegate->rowAddedFromtableSelectorOverlayView(*this);
        else
            m_delegate->lastRowDeletedFromtableSelectorOverlayView(*this);
        // Sent after the specific call, once the delegate has had its chance to add or delete.
        m_delegate->tableChangedByOverlayView(*this);
    }
    setNeedsDisplay();
}

void TableSelectionOverlayView::increasedTappedOnNumberUpDownView(NumberUpDownView& view)
{
    counterTapped(view, true);
}

void TableSelectionOverlayView::decreasedTappedOnNumberUpDownView(NumberUpDownView& view)
{
    counterTapped(view, false);
}

// ---- Touches ----

void TableSelectionOverlayView::touchesBegan(const UITouchSet& touches, UIEvent*)
{
    // Touches that belong to a subview, such as a counter, are left alone; a touch without a view
    // is accepted.
    if (touches.empty() || (touches.front()->view() && touches.front()->view() != this))
        return;
    UITouch& touch = *touches.front();
    // Kept in the superview's coordinates, as in touchesMoved, so the two can be subtracted even
    // though the overlay's frame changes during the drag.
    lastTouchDownPoint = touch.locationInView(superview());
    if (!shouldAllowTableSelection() || !canResizeRowsAndColumns)
        return;
    const GraphicsPoint at = touch.locationInView(this);
    // Only a touch on the region already stored can begin a drag, so a row or column has to be
    // selected by one tap before another touch resizes it.
    if (!TableRegionsEqual(tableRegionFromPoint(at), selectedRegion))
        return;
    Object* row = rowObject(selectedRegion.row);
    lastRowHeight = row && m_delegate ? m_delegate->GetRowHeight(*row) : 0;
    Object* t = table();
    // Despite its name this holds the width of the selected column at the start of the drag.
    lastRowWidth = t && m_delegate ? m_delegate->GetColumnWidth(*t, size_t(std::max(selectedRegion.col, 0))) : 0;
    if (m_delegate)
        m_delegate->disableScrolling();
    const GraphicsRect r = rectFromSelection(selectedRegion);
    // Only the last 40 percent of the outline is a handle. For a row outline at y 24 and 42 high,
    // the touch must be below 24 + 25.2 = 49.2.
    m_bDraggingRow = selectedRegion.rowSelected && at.y > r.y + 0.6 * r.height;
    m_bDraggingColumn = selectedRegion.colSelected && at.x > r.x + 0.6 * r.width;
    // Set even when neither handle was hit, because scrolling is already off and endTouch turns it
    // on again only when this flag is set.
    m_bDownOnDraggable = true;
}

void TableSelectionOverlayView::touchesMoved(const UITouchSet& touches, UIEvent*)
{
    if (touches.empty() || !m_delegate || !shouldAllowTableSelection() || !canResizeRowsAndColumns
        || !m_bDownOnDraggable)
        return;
    const GraphicsPoint now = touches.front()->locationInView(superview());
    if (selectedRegion.rowSelected && m_bDraggingRow && m_delegate->respondsToSetHeight()) {
        // The size is the starting height plus the whole distance moved, so repeated moves do not
        // pile up: 40 high, dragged from y 300 to 312, asks for 52.
        m_delegate->setHeight(lastRowHeight + (now.y - lastTouchDownPoint.y), selectedRegion.row, *this);
        fitFrameToTable();
    } else if (selectedRegion.colSelected && m_bDraggingColumn && m_delegate->respondsToSetWidth()) {
        const double dx = now.x - lastTouchDownPoint.x;
        const double width = bounds().width - 2 * kMargin;
        // Compared as signed numbers, so that a count of zero becomes -1 and does not wrap.
        const bool last = int64_t(selectedRegion.col) >= int64_t(GetNumberOfColumns()) - 1;
        // The last column may not widen a table already at its maximum.
        if (width >= m_delegate->maximumWidthForTableFrame() && dx >= 0 && last)
            return;
        // The result is not consulted; the frame is fitted to whatever widths the delegate reports
        // afterwards.
        m_delegate->setWidth(lastRowWidth + dx, selectedRegion.col, *this);
        fitFrameToTable();
    }
}

void TableSelectionOverlayView::touchesEnded(const UITouchSet& touches, UIEvent*)
{
    Ref<TableSelectionOverlayView> protect(*this);
    // A counter's own touch, passed on to the overlay: the counter has
    // stepped already and stays open.
    if (!touches.empty() && touches.front()->view() && touches.front()->view() != this)
        return;
    // Any lifted touch on the overlay itself closes an open counter before the tap is acted on, so
    // tapping elsewhere dismisses it.
    hideRowOrColumnAdder();
    // An empty set counts as no taps, so nothing is selected and only the drag is ended.
    const int taps = touches.empty() ? 0 : touches.front()->tapCount();
    const GraphicsPoint at = touches.empty() ? GraphicsPoint {} : touches.front()->locationInView(this);
    if (taps == 1 && shouldAllowTableSelection()) {
        if (pointInsideTableSelector(at)) {
            selectionVisible = false;
            wholeTableChosen = true;
            // The delegate is called before the region is widened, so during this callback
            // selectedRegion still holds the earlier one.
            if (m_delegate)
                m_delegate->tableSelectorTapped(*this);
            selectedRegion.row = 0;
            selectedRegion.col = 0;
            // The extents cover the whole table, so selectedCells can return its cells although
            // selectionVisible is false. The cap keeps the cast to int32_t in range.
            selectedRegion.rowExtent = int32_t(std::min<size_t>(GetNumberOfRows(), INT32_MAX));
            selectedRegion.colExtent = int32_t(std::min<size_t>(GetNumberOfColumns(), INT32_MAX));
            setNeedsDisplay();
        } else if (pointInsideColumnSelector(at)) {
            showColumnAdder();
        } else if (pointInsideRowSelector(at)) {
            showRowAdder();
        } else {
            wholeTableChosen = false;
            const _table_region region = tableRegionFromPoint(at);
            // The comparison must come before selectedRegion is overwritten below, or every tap
            // would look like a tap on the current selection.
            if (TableRegionsEqual(region, selectedRegion) && m_delegate
                && m_delegate->respondsToTappedOnCurrentSelection())
                m_delegate->tappedOnCurrentSelectionInTableOverlay(*this);
            selectedRegion = region;
            selectionVisible = true;
            setNeedsDisplay();
        }
        // Sent for every allowed single tap, the corner buttons included.
        if (m_delegate)
            m_delegate->tableTouched();
    } else if (taps == 2 && shouldAllowTableSelection()) {
        if (m_delegate)
            m_delegate->tableSelectionOverlayViewShouldStartEditingAtPoint(at);
    }
    // Reached whatever the tap count, so a drag that ends without counting as a tap still gives
    // scrolling back.
    endTouch();
}

void TableSelectionOverlayView::touchesCancelled(const UITouchSet&, UIEvent*)
{
    endTouch();
}

void TableSelectionOverlayView::endTouch()
{
    // Pairs enableScrolling with the disableScrolling of touchesBegan: a touch that never began on
    // the selected region must not switch scrolling on.
    if (!m_bDownOnDraggable)
        return;
    m_bDownOnDraggable = m_bDraggingRow = m_bDraggingColumn = false;
    if (m_delegate)
        m_delegate->enableScrolling();
}

} // namespace kelmo
