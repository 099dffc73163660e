// The table overlay view over the selected table: the one overlay class,
// reading the laid-out table frame of the page view and asking the page
// view for every measure and change. The frame is looked up afresh on each
// read, since a relayout replaces the page's frames.

#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/WordProcessor/Overlay/TableSelectionOverlayView.h"
#include "Engine/Document/Tables/TableCell1.h"

namespace kelmo {

namespace {

// Puts the table overlay over the selected table and joins it to the page view. The overlay reads
// rows, cells and measures through PageTableReading, and sends touches and changes to
// PageTableOverlayDelegate, which forwards them to the view. placeTableOverlay builds both along
// with a new overlay or moves the existing one, and removeTableOverlay cuts both ties before the
// overlay leaves its superview. Neither helper owns the view. Rows and cells are handed out as raw
// pointers into the current layout, so they must not be kept across a relayout.
class PageTableReading final : public Object, public TableOverlayReading {
public:
    static Ref<PageTableReading> Create(CoreTextScrollView& view) { return adoptRef(new PageTableReading(view)); }
    // Cuts the link to the view. From then on frame() gives null and reads answer as for a missing
    // table: no rows and no rectangle. The reading is reference counted, so it can outlive its use
    // by the view.
    void forget() { m_view = nullptr; }

    size_t numberOfRows() const override
    {
        TableFrame* table = frame();
        return table ? table->rows().size() : 0;
    }
    Object* rowAtIndex(size_t row) const override
    {
        TableFrame* table = frame();
        return table && row < table->rows().size() ? table->rows()[row].get() : nullptr;
    }
    size_t numberOfCellsInRow(size_t row) const override
    {
        auto* each = static_cast<TableRowFrame*>(rowAtIndex(row));
        return each ? each->cells().size() : 0;
    }
    Object* cellAt(size_t row, size_t col) const override
    {
        auto* each = static_cast<TableRowFrame*>(rowAtIndex(row));
        return each && col < each->cells().size() ? each->cells()[col].get() : nullptr;
    }
    // A row without cells, or one past the end, counts as empty, because the loop meets no cell
    // that says otherwise.
    bool rowIsEmpty(size_t row) const override
    {
        for (size_t c = 0; c < numberOfCellsInRow(row); ++c)
            if (!cellIsEmpty(row, c))
                return false;
        return true;
    }
    bool cellIsEmpty(size_t row, size_t col) const override
    {
        auto* cell = static_cast<TableCellFrame*>(cellAt(row, col));
        // The cell's own mark alone.
        return !cell || !cell->cell || cell->cell->GetGlyphLength() <= 1;
    }
    wp::TableProperties calculatedTableProperties() const override
    {
        TableFrame* table = frame();
        return table ? table->calculatedTableProperties() : wp::TableProperties {};
    }
    bool GetRect(GraphicsRect& rect) const override
    {
        TableFrame* table = frame();
        if (!table)
            return false;
        rect = table->rect;
        return true;
    }
    // A reference cannot be null, so a missing table is answered with this object instead. It is
    // not a TableFrame, so the delegate's casts fail and its measures come back as 0.
    Object& object() const override
    {
        TableFrame* table = frame();
        return table ? static_cast<Object&>(*table) : const_cast<PageTableReading&>(*this);
    }

private:
    explicit PageTableReading(CoreTextScrollView& view) : m_view(&view) { }
    TableFrame* frame() const { return m_view ? m_view->tableOverlayFrame() : nullptr; }
    CoreTextScrollView* m_view;
};

// The overlay passes bare Objects and signed indexes; this class checks type and range before
// calling the view, and answers 0, false or nothing for what does not fit. m_view is a plain
// reference, so the view must outlive this object, which it owns through m_tableOverlayDelegate.
class PageTableOverlayDelegate final : public TableSelectionOverlayViewDelegate {
public:
    explicit PageTableOverlayDelegate(CoreTextScrollView& view) : m_view(view) { }

    bool allowsSelection() override { return m_view.allowsSelection(); }
    void tableSelectionOverlayViewShouldStartEditingAtPoint(GraphicsPoint point) override
    {
        m_view.tableSelectionOverlayViewShouldStartEditingAtPoint(point);
    }
    void tableSelectorTapped(TableSelectionOverlayView&) override { m_view.tableSelectorTapped(); }
    void tableTouched() override { m_view.tableTouched(); }
    void columnAddedFromtableSelectorOverlayView(TableSelectionOverlayView&) override
    {
        m_view.columnAddedFromtableSelectorOverlayView();
    }
    void rowAddedFromtableSelectorOverlayView(TableSelectionOverlayView&) override
    {
        m_view.rowAddedFromtableSelectorOverlayView();
    }
    void lastColumnDeletedFromtableSelectorOverlayView(TableSelectionOverlayView&) override
    {
        m_view.lastColumnDeletedFromtableSelectorOverlayView();
    }
    void lastRowDeletedFromtableSelectorOverlayView(TableSelectionOverlayView&) override
    {
        m_view.lastRowDeletedFromtableSelectorOverlayView();
    }
    void tableChangedByOverlayView(TableSelectionOverlayView&) override { m_view.tableChangedByOverlayView(); }
    size_t GetColumnCount(Object& table) override
    {
        auto* frame = dynamic_cast<TableFrame*>(&table);
        return frame ? m_view.GetColumnCount(*frame) : 0;
    }
    double GetColumnWidth(Object& table, size_t column) override
    {
        auto* frame = dynamic_cast<TableFrame*>(&table);
        // The range test comes before the cast to 32 bits; without it column 4294967296 would wrap
        // to 0 and report the first column's width.
        return frame && column <= UINT32_MAX ? m_view.GetColumnWidth(*frame, uint32_t(column)) : 0;
    }
    double GetCellWidth(Object& cell) override
    {
        auto* frame = dynamic_cast<TableCellFrame*>(&cell);
        return frame ? m_view.GetCellWidth(*frame) : 0;
    }
    double GetRowHeight(Object& row) override
    {
        auto* frame = dynamic_cast<TableRowFrame*>(&row);
        return frame ? m_view.GetRowHeight(*frame) : 0;
    }
    GraphicsRect textRectToPixelRect(GraphicsRect rect) override { return m_view.textRectToPixelRect(rect); }
    bool respondsToSetHeight() const override { return true; }
    void setHeight(double height, int32_t row, TableSelectionOverlayView&) override
    {
        if (row >= 0)
            m_view.setHeight(height, uint32_t(row));
    }
    bool respondsToSetWidth() const override { return true; }
    bool setWidth(double width, int32_t column, TableSelectionOverlayView&) override
    {
        // A negative column is refused before the conversion, since -1 would turn into 4294967295.
        return column >= 0 && m_view.setWidth(width, uint32_t(column));
    }
    double maximumWidthForTableFrame() override { return m_view.maximumWidthForTableFrame(); }
    void enableScrolling() override { m_view.setScrollEnabled(true); }
    void disableScrolling() override { m_view.setScrollEnabled(false); }

private:
    CoreTextScrollView& m_view;
};

CoreTextScrollView::TableOverlayRegion RegionFrom(const _table_region& r)
{
    CoreTextScrollView::TableOverlayRegion region;
    region.row = r.row;
    region.column = r.col;
    region.rowSpan = r.rowExtent;
    region.columnSpan = r.colExtent;
    region.wholeRow = r.rowSelected;
    region.wholeColumn = r.colSelected;
    return region;
}

} // namespace

// Holding an overlay is not enough: it must sit in this view. So tableOverlayFrame finds no table
// until placeTableOverlay has added the overlay as a subview.
bool CoreTextScrollView::TableSelectionOverlayVisible() const
{
    return m_tableOverlay && m_tableOverlay->superview() == this;
}

TableSelectionOverlayView* CoreTextScrollView::tableOverlayView() const
{
    return TableSelectionOverlayVisible() ? m_tableOverlay.get() : nullptr;
}

// While its selection shows, the overlay's own region wins over the recorded one, as it may have
// changed since setSelectedRegion.
CoreTextScrollView::TableOverlayRegion CoreTextScrollView::currentTableOverlayRegion() const
{
    if (m_tableOverlay && m_tableOverlay->selectionVisible)
        return RegionFrom(m_tableOverlay->selectedRegion);
    return m_tableOverlayRegion;
}

void CoreTextScrollView::setSelectedRegion(const TableOverlayRegion& region)
{
    m_tableOverlayRegion = region;
    if (!m_tableOverlay)
        return;
    m_tableOverlay->selectedRegion = TableRegionMake(
        region.row, region.column, region.rowSpan, region.columnSpan, region.wholeRow, region.wholeColumn);
    // One positive span is enough to show a selection: 0 rows by 2 columns shows, 0 by 0 hides.
    // While it is hidden, currentTableOverlayRegion answers from the record.
    m_tableOverlay->selectionVisible = region.rowSpan > 0 || region.columnSpan > 0;
    m_tableOverlay->setNeedsDisplay();
}

// A fresh placement discards the present overlay and starts with its selection hidden; otherwise
// the same overlay is moved and keeps its region. m_tableOverlayRect must be set beforehand, as
// both paths take the frame from it.
void CoreTextScrollView::placeTableOverlay(TableFrame&, bool fresh)
{
    if (fresh || !m_tableOverlay) {
        removeTableOverlay();
        m_tableOverlayDelegate = std::make_unique<PageTableOverlayDelegate>(*this);
        m_tableOverlay = TableSelectionOverlayView::initWithFrame(m_tableOverlayRect);
        m_tableOverlay->setTableFrame(PageTableReading::Create(*this).get());
        m_tableOverlay->setDelegate(m_tableOverlayDelegate.get());
        m_tableOverlay->setTag(kTableOverlayTag);
        m_tableOverlay->canResizeRowsAndColumns = true;
        m_tableOverlay->selectionVisible = false;
        addSubview(*m_tableOverlay);
    } else {
        m_tableOverlay->UpdateFramePosition(m_tableOverlayRect);
    }
    m_tableOverlay->setFrame(m_tableOverlayRect);
    m_tableOverlay->setNeedsDisplay();
}

void CoreTextScrollView::removeTableOverlay()
{
    if (!m_tableOverlay)
        return;
    // The local reference keeps the overlay alive once the member is cleared. Clearing the member
    // first makes TableSelectionOverlayVisible false for whatever runs during the rest of the
    // removal. The overlay lets go of its delegate before the delegate is destroyed at the end, so
    // it is not left pointing at a freed object.
    Ref<TableSelectionOverlayView> overlay(*m_tableOverlay);
    m_tableOverlay = nullptr;
    overlay->hideRowOrColumnAdder();
    overlay->setDelegate(nullptr);
    if (auto* reading = dynamic_cast<PageTableReading*>(overlay->tableFrame()))
        reading->forget();
    overlay->removeFromSuperview();
    m_tableOverlayDelegate.reset();
}

} // namespace kelmo
