#pragma once

// The overlay a host lays over a table selected as a whole: a row track
// down its left, a column track along its top, the origin, column and row
// buttons, and the selected cell, row or column. It holds no table model:
// it reads the table through TableOverlayReading, takes every measure from
// its delegate and asks the delegate for every change. Geometry is in the
// overlay's own points; the table stands 25 points in from every side.

#include "App/Classes/WordProcessor/TableProperties.h"
#include "App/Classes/iPhone/NumberUpDownView.h"
#include "Platform/UI/UIView.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelmo {

class GraphicsContext;

namespace wp {
class Table;
}

struct _table_region {
    int32_t row = 0; // -1: whole columns
    int32_t col = 0; // -1: whole rows
    int32_t rowExtent = 0;
    int32_t colExtent = 0;
    bool rowSelected = false;
    bool colSelected = false;
};
_table_region TableRegionMake(
    int32_t row, int32_t col, int32_t rowExtent, int32_t colExtent, bool rowSelected, bool colSelected);
// The flags are not looked at.
bool IsEmptyTableRegion(const _table_region& region);
bool TableRegionsEqual(const _table_region& a, const _table_region& b);

// What the overlay reads of a table object: its rows, each row's cells,
// emptiness, the table's inferred properties and, for a laid-out frame, its
// rectangle in text units.
class TableOverlayReading {
public:
    virtual ~TableOverlayReading() = default;
    virtual size_t numberOfRows() const = 0;
    // Null past the last.
    virtual Object* rowAtIndex(size_t row) const = 0;
    virtual size_t numberOfCellsInRow(size_t row) const = 0;
    virtual Object* cellAt(size_t row, size_t col) const = 0;
    virtual bool rowIsEmpty(size_t row) const = 0;
    virtual bool cellIsEmpty(size_t row, size_t col) const = 0;
    virtual wp::TableProperties calculatedTableProperties() const = 0;
    // A laid-out frame's rectangle in text units; false for a table that
    // has none (the plain-text one).
    virtual bool GetRect(GraphicsRect&) const { return false; }
    // The object itself (the table the host edits).
    virtual Object& object() const = 0;
};

// The plain-text table as the overlay reads it.
Ref<Object> MakePlainTextTableReading(wp::Table& table);
TableOverlayReading* AsTableOverlayReading(Object* reading);

class TableSelectionOverlayView;

class TableSelectionOverlayViewDelegate {
public:
    virtual ~TableSelectionOverlayViewDelegate() = default;
    virtual bool allowsSelection() = 0;
    virtual void tableSelectionOverlayViewShouldStartEditingAtPoint(GraphicsPoint point) = 0;
    virtual void tableSelectorTapped(TableSelectionOverlayView& overlay) = 0;
    virtual void tableTouched() { }
    virtual void columnAddedFromtableSelectorOverlayView(TableSelectionOverlayView& overlay) = 0;
    virtual void rowAddedFromtableSelectorOverlayView(TableSelectionOverlayView& overlay) = 0;
    virtual void lastColumnDeletedFromtableSelectorOverlayView(TableSelectionOverlayView& overlay) = 0;
    virtual void lastRowDeletedFromtableSelectorOverlayView(TableSelectionOverlayView& overlay) = 0;
    virtual void tableChangedByOverlayView(TableSelectionOverlayView& overlay) = 0;
    virtual size_t GetColumnCount(Object& table) = 0;
    virtual double GetColumnWidth(Object& table, size_t column) = 0;
    virtual double GetCellWidth(Object& cell) = 0;
    virtual double GetRowHeight(Object& row) = 0;
    virtual GraphicsRect textRectToPixelRect(GraphicsRect rect) = 0;
    // Optional: resizing (a host that implements setWidth implements
    // maximumWidthForTableFrame too), the tap on the current region, and
    // scrolling switched off during a drag on the selection.
    virtual bool respondsToSetHeight() const { return false; }
    virtual void setHeight(double, int32_t, TableSelectionOverlayView&) { }
    virtual bool respondsToSetWidth() const { return false; }
    virtual bool setWidth(double, int32_t, TableSelectionOverlayView&) { return false; }
    virtual double maximumWidthForTableFrame() { return 0; }
    virtual bool respondsToTappedOnCurrentSelection() const { return false; }
    virtual void tappedOnCurrentSelectionInTableOverlay(TableSelectionOverlayView&) { }
    virtual void enableScrolling() { }
    virtual void disableScrolling() { }
};

class TableSelectionOverlayView : public UIView, public NumberUpDownViewDelegate {
public:
    static constexpr double kMargin = 25;
    static constexpr double kTrackWidth = 17;
    static constexpr double kTrackInset = 2;
    static constexpr double kButtonGap = 6;
    static constexpr long kColumnCounterTag = 10002;
    static constexpr long kRowCounterTag = 10003;
    static constexpr int32_t kMaximumColumns = 20;
    static constexpr int32_t kMaximumRows = 99;
    static constexpr size_t kNotFound = static_cast<size_t>(-1);

    static Ref<TableSelectionOverlayView> initWithFrame(GraphicsRect frame);
    ~TableSelectionOverlayView() override;

    // The table object: a TableOverlayReading (MakePlainTextTableReading).
    Object* tableFrame() const { return m_tableFrame.get(); }
    void setTableFrame(Object* table) { m_tableFrame = table; }
    TableOverlayReading* reading() const { return AsTableOverlayReading(m_tableFrame.get()); }
    // The table the reading reads (the plain-text table), or null.
    Object* table() const { return reading() ? &reading()->object() : nullptr; }
    TableSelectionOverlayViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TableSelectionOverlayViewDelegate* delegate) { m_delegate = delegate; }
    bool canResizeRowsAndColumns = false;
    _table_region selectedRegion = TableRegionMake(0, 0, 1, 1, false, false);
    bool selectionVisible = false;
    GraphicsPoint lastTouchDownPoint {};
    double lastRowHeight = 0;
    double lastRowWidth = 0;
    // The origin button chose the whole table (cleared by any other tap
    // and by a counter): with no region shown, the commands apply to all
    // cells only then.
    bool wholeTableChosen = false;
    bool m_bDownOnDraggable = false;
    bool m_bDraggingRow = false;
    bool m_bDraggingColumn = false;

    // ---- Layout ----
    GraphicsRect GetTableRect();
    GraphicsRect GetLeftTrackRect();
    GraphicsRect GetTopTrackRect();
    GraphicsRect originButtonRect();
    GraphicsRect columnButtonRect();
    GraphicsRect rowButtonRect();
    bool pointInsideTableSelector(GraphicsPoint point);
    bool pointInsideColumnSelector(GraphicsPoint point);
    bool pointInsideRowSelector(GraphicsPoint point);

    // ---- Measures (kNotFound for none) ----
    double XFromCol(int64_t column);
    double XFromCol(int64_t column, int64_t row);
    double YFromRow(int64_t row);
    size_t colFromX(double x);
    size_t colFromX(double x, int64_t row);
    size_t rowFromY(double y);
    size_t GetNumberOfRows();
    size_t numberOfRowsInTable() { return GetNumberOfRows(); }
    size_t GetNumberOfColumns();
    size_t numberOfColumnsInTable() { return GetNumberOfColumns(); }
    GraphicsSize CalculateTableSize();
    GraphicsRect CalculateFrameRect();
    void fitFrameToTable();

    // ---- Regions ----
    _table_region GetSelectedRegion() const;
    bool IsRowSelected() const { return selectionVisible && selectedRegion.rowSelected; }
    bool IsColumnSelected() const { return selectionVisible && selectedRegion.colSelected; }
    bool IsCellSelected() const
    {
        return selectionVisible && selectedRegion.rowExtent == 1 && selectedRegion.colExtent == 1;
    }
    // The region's cells in row-major order, each row and column clamped to
    // the table and to that row's own cells.
    std::vector<Object*> selectedCells();
    bool shouldAllowTableSelection() { return m_delegate && m_delegate->allowsSelection(); }
    _table_region tableRegionFromPoint(GraphicsPoint point);
    GraphicsRect rectFromSelection(const _table_region& region);

    // ---- Placement ----
    void UpdateFramePosition(GraphicsRect frame);
    static GraphicsPoint pointAdjustedForOrientation(GraphicsPoint point, GraphicsRect frame);

    // ---- Counters ----
    int32_t minimumNumberOfRowsInTable();
    int32_t minimumNumberOfColumnsInTable();
    void showColumnAdder();
    void showRowAdder();
    void hideRowOrColumnAdder();
    NumberUpDownView* columnCounter() { return dynamic_cast<NumberUpDownView*>(viewWithTag(kColumnCounterTag)); }
    NumberUpDownView* rowCounter() { return dynamic_cast<NumberUpDownView*>(viewWithTag(kRowCounterTag)); }
    void increasedTappedOnNumberUpDownView(NumberUpDownView& view) override;
    void decreasedTappedOnNumberUpDownView(NumberUpDownView& view) override;
    // Either counter's step: the row or column added or the last one
    // deleted, the selection cleared, the delegate told.
    void counterTapped(NumberUpDownView& view, bool added);

    // ---- Touches ----
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    // Ends as a lifted finger does: the drag and its scrolling stop.
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    bool canBecomeFirstResponder() override { return true; }

    // ---- Drawing (TableSelectionOverlayDrawing.cpp) ----
    void drawRect(const GraphicsRect& dirty) override;
    void drawLeftTrack(GraphicsContext& context);
    void drawTopTrack(GraphicsContext& context);
    static void drawRectangularGradient(GraphicsContext& context, GraphicsRect rect, bool topToBottom, bool highlight);
    static void drawCircularBaseForRect(GraphicsContext& context, GraphicsRect rect);
    void drawCircularOrigin(GraphicsContext& context);
    void drawColumnCircle(GraphicsContext& context);
    void drawRowCircle(GraphicsContext& context);
    void drawSelection(GraphicsContext& context);

protected:
    explicit TableSelectionOverlayView(GraphicsRect frame);

private:
    void endTouch();
    Object* rowObject(int64_t row);
    Object* cellObject(int64_t row, int64_t col);

    RefPtr<Object> m_tableFrame;
    TableSelectionOverlayViewDelegate* m_delegate = nullptr;
};

} // namespace kelmo
