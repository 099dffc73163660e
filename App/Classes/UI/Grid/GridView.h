#pragma once

// The worksheet grid: a header row of column titles, a header column of row
// numbers, and the cells in up to four panes when rows or columns are
// frozen, with their fills, text, gridlines, borders, data bars and icons.
//
// Lengths: text units are the worksheet's (column widths, row heights and
// font sizes, in points); drawing units are the view's, PixelsPerTextUnit
// (1.5 x the scale factor) to a text unit; logical units are inches, 72 text
// units each. The view draws in content coordinates: x = 0 is the header
// column's left edge and y = 0 the header row's top edge when nothing is
// scrolled.
//
// The grid reads the sheet only through its controller's current worksheet
// and the model's public getters.

#include "App/Classes/UI/Canvas/Canvas.h"
#include "App/Classes/UI/Grid/CellMergeInfo.h"
#include "App/Classes/UI/Frames/FloatingItemContainerView.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/Region.h"
#include "App/Classes/UI/Worksheet/CursorKeyTrapper.h"
#include "Engine/Spreadsheet/Formats/CellTextRuns.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

class Cell;
class CellDisplayFormat;
class CellFontFormat;
class CellBorderLineInfo;
class SpreadsheetGraphicWrapper;
class SpreadsheetHyperlink;
class Timer;
class UIImage;
class UIScrollView;
class WorkSheetViewController;
class Worksheet;
class WorksheetScrollView;

// The text of a refusal code's message in "Quv_Localizable"; null for codes
// with none.
const char16_t* MessageKeyForAllowedState(int32_t code);
// An alert with the code's message and an "OK" button; nothing waits on it.
void ShowDisallowedError(int32_t code);

// One column's drawing record for the row being drawn.
struct CellDrawingInfo {
    int32_t col = 0;
    int32_t row = 0;
    RefPtr<String> text;
    // The text measured in place of text (character spaces replaced).
    RefPtr<String> textForWidth;
    // The formatted runs the cell's stored text has, where its file keeps
    // any (drawn only while they cover the text shown).
    RefPtr<CellTextRuns> runs;
    int32_t textPadding = -1;
    char16_t textPadChar = u' ';
    GraphicsRect cellRect;
    std::unique_ptr<CellMergeInfo> mergeInfo;
    CellDisplayFormat* displayFormat = nullptr; // borrowed from the sheet
    int32_t dataType = 0;
    bool showLeftBorder = true;
    int32_t iconWidth = 0;
    bool drawBackground = false;

    void reset();
    bool hasTextPadding() const { return textPadding >= 0; }
    bool hasBackground() const;
};

// What the slanted-dash border pattern draws with.
struct BorderPatternInfo {
    double scaleFactor = 1;
    uint32_t lineColor = 0x000000ff;
};

class GridView : public FloatingItemContainerView {
public:
    static constexpr double kHeaderColumnTextUnits = 22.0;
    static constexpr double kHeaderRowTextUnits = 14.0;
    // The sheet's bounds: no mapping, count or range goes past them.
    // How far outside its cell the widest border line reaches, in text
    // units: a page shows that much past its first column and row.
    static constexpr double kPrintBorderReach = 2;
    static constexpr int32_t kMaxColumns = 16384;
    static constexpr int32_t kMaxRows = 1048576;
    // The display type of a cell formatted as text.
    static constexpr int32_t kDisplayTypeText = 9;

    static Ref<GridView> initWithFrame(GraphicsRect frame);
    ~GridView() override;

    // ---- Units and sizes (drawing units unless said)
    double PixelsPerTextUnit() const { return 1.5 * getScaleFactor(); }
    double UnitFromLogicalUnit(double x) const override { return x * 72 * PixelsPerTextUnit(); }
    double LogicalUnitFromUnit(double x) const { return x / 72 / PixelsPerTextUnit(); }
    double gridLineThickness() const { return PixelsPerTextUnit(); }
    double getHeaderColumnWidth() const { return kHeaderColumnTextUnits * PixelsPerTextUnit(); }
    double getHeaderRowHeight() const { return kHeaderRowTextUnits * PixelsPerTextUnit(); }
    double headerRowHeight() const { return m_headerRowHeight; }
    void setHeaderRowHeight(double value) { m_headerRowHeight = value; }
    double headerColumnWidth() const { return m_headerColumnWidth; }
    void setHeaderColumnWidth(double value) { m_headerColumnWidth = value; }

    // Used count + 200, at least 78 columns and 999 rows, at most the
    // sheet's 16,384 columns and 1,048,576 rows.
    int32_t GetColumnCount() const;
    int32_t GetRowCount() const;
    double getColumnWidth(int32_t col) const;
    double getRowHeight(int32_t row) const;
    // Hidden columns and rows count with their stored size.
    double getTotalColumnsWidth() const;
    double getTotalRowsHeight() const;

    // ---- Frozen panes and merges
    int32_t GetFrozenCols() const;
    int32_t GetFrozenRows() const;
    int32_t GetFrozenColStart() const;
    int32_t GetFrozenRowStart() const;
    std::unique_ptr<CellMergeInfo> GetCellMergeInfo(int32_t col, int32_t row) const;

    // ---- Row and column mapping
    double XFromColNormalised(int32_t col) const;
    double YFromRowNormalised(int32_t row) const;
    int32_t colFromXNormalised(double x) const;
    int32_t rowFromYNormalised(double y) const;
    double XFromCol(int32_t col, bool adjustForFrozen = false) const;
    double YFromRow(int32_t row, bool adjustForFrozen = false) const;
    int32_t colFromX(double x, bool adjustForFrozen = true) const;
    int32_t rowFromY(double y, bool adjustForFrozen = true) const;
    GraphicsRect rectFromRegion(const Region& region) const;
    Region regionFromRect(const GraphicsRect& rect) const;
    bool headerColumnClicked(GraphicsPoint point) const;
    bool headerRowClicked(GraphicsPoint point) const;

    // ---- Scrolling surface: the worksheet scroll view's when the grid is in
    // one, else held here (printing and headless rendering)
    GraphicsPoint GetContentOffset() const;
    // Also moves the grid's frame over the visible area.
    void SetContentOffset(GraphicsPoint offset, bool animated = false);
    GraphicsSize contentSize() const { return m_contentSize; }
    WorksheetScrollView* worksheetScrollView() const { return m_scrollView; }
    void setWorksheetScrollView(WorksheetScrollView* scrollView) { m_scrollView = scrollView; }
    void notifyHardwareKeyboardNotInUse() { m_hardwareKeyboardNotUsed = true; }
    // Hands the keys to the grid's hidden key trapper (made on first use)
    // with its input view hidden; true when the trapper took them.
    bool becomeFirstResponder() override;
    // Takes the trapper away, letting go of the keys.
    void RemoveCursorTrapper();
    CursorKeyTrapper* cursorTrapper() const { return m_cursorTrapper.get(); }
    double keyboardHeight() const { return m_keyboardHeight; }
    void setKeyboardHeight(double height) { m_keyboardHeight = std::isfinite(height) && height > 0 ? height : 0; }
    void SetZoomMinMax(double minimum, double maximum);
    void setScaleFactor(double scale) override;
    // The frame, then the floating-object layer over the cell area.
    void setFrame(GraphicsRect frame);

    // ---- Life cycle and worksheet
    void setController(GridController* controller);
    GridController* gridController() const { return m_gridController.get(); }
    void worksheetDidLoad() { syncWithWorksheet(false); }
    void worksheetDidChange() { syncWithWorksheet(true); }
    void syncWithWorksheet(bool restoreSelection);
    void recalculateContentSize();
    void resetExtraClipWidth();
    void calculateIndentSize();
    double cellIndentWidth() const { return m_cellIndentWidth; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool value) { m_readOnly = value; }
    const Region& selectedRegion() const { return m_selectedRegion; }
    // The selection in A1 form ("B3", "B3:C5", "5:7", "C:E"), what a person
    // reads of the grid; window checks find it in the view list.
    std::u16string shownText() const override;
    void setSelectedRegion(const Region& region) { m_selectedRegion = region; }
    const Region& selectedFormulaRegion() const { return m_selectedFormulaRegion; }
    void setSelectedFormulaRegion(const Region& region) { m_selectedFormulaRegion = region; }
    bool selectedFormulaRegionVisible() const { return m_selectedFormulaRegionVisible; }
    void setSelectedFormulaRegionVisible(bool on) { m_selectedFormulaRegionVisible = on; }
    // The editor screen the selection and commands go through (borrowed).
    WorkSheetViewController* worksheetViewController() const { return m_viewController; }
    void setWorksheetViewController(WorkSheetViewController* controller) { m_viewController = controller; }

    // ---- Selection, scrolling and zoom
    // Grows the region over the merged blocks it meets, then hands it to
    // the editor screen.
    void selectRegion(Region& region);
    void selectCellAtRow(int32_t row, int32_t col);
    void selectRow(int32_t row, int32_t extent);
    void selectColumn(int32_t col, int32_t extent);
    void scrollToRange(const Region& region);
    void scrollToSelection() { scrollToRange(m_selectedRegion); }
    void scrollViewDidScroll();
    void scrollViewDidEndDragging(bool willDecelerate);
    void scrollViewDidEndDecelerating();
    void scrollViewWillBeginZooming();
    void scrollViewDidZoom(double zoomScale);
    void scrollViewDidEndZooming(double scale);
    void ensureColumnWidthAfterCellChange(const Region& region);
    void ensureColumnHeightAfterCellChange(const Region& region);
    bool justFinishedZooming() const { return m_justFinishedZooming; }
    bool selectionActive() const { return m_selectionActive; }
    void setBSelectionActive(bool on) { m_selectionActive = on; }
    bool selectionDragging() const { return m_selectionDragging; }

    // ---- Touches
    // Floating objects are found where they are drawn (pane by pane, see
    // drawFloatingItems), not where their frames lie in the cells' units.
    UIView* hitTest(GraphicsPoint point, UIEvent* event) override;
    // A point of the visible area in the frames' units, or none over the
    // header strips.
    std::optional<GraphicsPoint> pointInFloatingItems(GraphicsPoint point) const;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    // Extends the selection (or the fill) to a point in content coordinates.
    void handleTouchMoved(GraphicsPoint point, bool autoscrolled);
    void startScrollTimer();
    void stopScrollTimer();
    void checkForAutoScroll();
    void rangeTimerFired();
    // A header separator within reach of the point (content coordinates):
    // the row or column below or right of it.
    bool overColumnSeparatorOrRowSeparator(GraphicsPoint point, bool& rowSeparator, int32_t& index) const;
    bool point(GraphicsPoint viewPoint, const Region& region) const;
    void animateSizingImages();
    int32_t heightChangeRow() const { return m_heightChangeRow; }
    int32_t widthChangeCol() const { return m_widthChangeCol; }
    // The resize arrows on show: left, right, up, down; null when hidden.
    UIView* resizeArrow(int index) const { return index >= 0 && index < 4 ? m_arrows[size_t(index)].get() : nullptr; }
    bool scrollTimerRunning() const;
    bool rangeTimerRunning() const;

    // ---- Selection drawing
    void drawSelectedRegions(Canvas& canvas);
    void drawSelectionRectangle(Canvas& canvas, const Region& region, const Paint* fill, const Paint* stroke);
    void drawSelectionHandlesNew(Canvas& canvas);
    void drawSelectionHandleBlobAt(Canvas& canvas, double x, double y, uint32_t color);
    // On the context the canvas draws on (none: the current one).
    void drawAutofillRegion(GraphicsRect rect, GraphicsContext* context = nullptr);
    void drawFrozenPanes(Canvas& canvas, GraphicsRect rect);

    // ---- Commands
    // Hardware keys and the edit menu's commands come to the grid.
    bool canBecomeFirstResponder() override { return true; }
    bool canPerformAction(const std::string& action, Object* sender) override;
    bool performAction(const std::string& action, Object* sender) override;
    void copy();
    void cut();
    void paste();
    void insertRows();
    void insertColumns();
    void clearCells();
    void deleteRowsOrColumns();
    SpreadsheetHyperlink* getHyperlinkAtSelectedRegion() const;
    bool shouldPerformHyperLinkAction() const;
    void openFieldURL();
    void rememberCoveredCells(int32_t col, int32_t row, int32_t count, bool horizontal);
    void replaceUncoveredCells(int32_t col, int32_t row, int32_t count, bool horizontal);
    size_t coveredCellCount() const { return m_autoFillCoveredCells ? m_autoFillCoveredCells->size() : 0; }
    bool coveredCellRemembered(const std::u16string& title) const
    {
        return m_autoFillCoveredCells && m_autoFillCoveredCells->count(title);
    }

    // ---- Autofill
    void autofill();
    void TurnOnAutofill(bool on);
    bool autofilling() const { return m_autofilling; }
    int32_t autofillDirection() const { return m_autofillDirection; }
    void setAutofillDirection(int32_t direction) { m_autofillDirection = direction; }
    void handleTouchMovedForAutofill(GraphicsPoint point, bool autoscrolled);
    void doAutoFill();
    void AutoFillCells(const Region& source, const Region& current, int32_t direction);
    void RepeatCellsAlongLine(int32_t col, int32_t row, int32_t length, int32_t direction, int32_t count);
    void FillSeries(int32_t col, int32_t row, int32_t length, int32_t targetCol, int32_t targetRow, int32_t count,
        int32_t direction);
    void GetAutoFillArrays(std::vector<RefPtr<Cell>>& sources, std::vector<RefPtr<Cell>>& targets, int32_t col,
        int32_t row, int32_t count, int32_t targetCol, int32_t targetRow, int32_t targetCount, int32_t direction);
    bool rangeContainsData() const;

    // ---- Edit menu and new objects
    void showMenu();
    void showMenuAtSelectedRange();
    void hideMenu();
    void menuWasHidden();
    RefPtr<BaseOfficeDocumentFrameView> insertDorvelObject(KelmoObjectBase* object) override;
    RefPtr<BaseOfficeDocumentFrameView> insertDorvelObjectFromObject(KelmoObjectBase* object);
    GraphicsPoint GetAppropriatePositionForNewObject() const;
    RefPtr<BaseOfficeDocumentFrameView> insertImage(const UIImage& picture);
    RefPtr<BaseOfficeDocumentFrameView> makeImageFrameAtPoint(GraphicsPoint point, const UIImage& picture);
    // A new object placed by its extent goes onto the sheet (an undoable
    // step of the workbook); false when the sheet's file cannot keep it. A
    // grid without a sheet shows it only.
    bool placeNewObjectOnSheet(KelmoObjectBase& object);
    int32_t m_b3AnyBorders() const { return m_anyBorders; }
    void setM_b3AnyBorders(int32_t value) { m_anyBorders = value; }

    // ---- Floating objects
    void loadFloatingItems(Worksheet* worksheet);
    void removeAllFloatingItems();
    // Frames made again when the sheet's objects changed (an insertion
    // undone or redone) since they were loaded.
    void syncFloatingItemsWithSheet();
    static SpreadsheetGraphicWrapper* getAnchor(KelmoObjectBase* object);
    GraphicsRect GetObjectBaseRect(KelmoObjectBase* object) override;
    // A frame dragged: an object the sheet holds is anchored where the
    // frame now stands (an undoable step); others as the container does.
    void framePositionModified(BaseOfficeDocumentFrameView* frame) override;
    void updateFrameFromObject(BaseOfficeDocumentFrameView& frame);
    void UpdateFloatingObjectsFromAnchor();
    void updateTextScaleFactorForFrames();

    // ---- Drawing
    // Into the current context.
    void drawRect(const GraphicsRect& rect) override;
    void doDrawRect(GraphicsContext& context, GraphicsRect rect);
    void redraw() { setNeedsDisplay(); }
    // Every later frame's facade calls are also appended to records.
    void setCanvasRecorder(std::vector<CanvasRecord>* records) { m_canvasRecorder = records; }
    void drawHeaderBackground(Canvas& canvas, GraphicsRect rect);
    void drawHeaderRowCells(Canvas& canvas, GraphicsRect rect);
    void drawHeaderColumnCells(Canvas& canvas, GraphicsRect rect);
    void drawGridSections(Canvas& canvas, GraphicsRect rect);
    // The sheet's drawing objects (charts, pictures, shapes) over the cells.
    void drawFloatingItems(Canvas& canvas, GraphicsRect rect);
    // Where cells and floating objects lie pane by pane (up to four when
    // rows or columns are frozen), for drawing and touches alike: over
    // frozen rows or columns they stay put, in the scrolling pane they move
    // with the content. Content units, for a visible area whose top left
    // shows the content at `offset`.
    struct Panes {
        int32_t frozenCols = 0, frozenRows = 0, colStart = 0, rowStart = 0;
        double frozenRight = 0; // the frozen columns' right edge
        double frozenBottom = 0;
        GraphicsPoint shift[2][2]; // [scrolling rows][scrolling columns]: normalised x and y to content
        // Pane i (bit 0 scrolling columns, bit 1 scrolling rows) of the
        // visible rect, clipped right of and below the headers; false when
        // the pane is not there or holds nothing.
        bool clip(int i, GraphicsRect rect, double& left, double& top, double& right, double& bottom) const;
        double headerWidth = 0, headerHeight = 0;
    };
    Panes panes(GraphicsPoint offset) const;
    // flowEndCol (at least endCol; -1 for endCol): the end of the columns a
    // row's last text may flow into beyond endCol.
    void drawCellValues(
        Canvas& canvas, int32_t firstCol, int32_t endCol, int32_t firstRow, int32_t endRow, int32_t flowEndCol = -1);
    // A cell's text on one line as the text pass lays it out: the paint set
    // up for its font, the room each side (the indent widening the side the
    // text is aligned to) and the alignment.
    struct CellTextLine {
        Paint* paint = nullptr;
        int32_t margin = 0; // each side, before the indent
        int32_t align = 1;
        int32_t leftMargin = 0, rightMargin = 0;
    };
    CellTextLine cellTextLine(const CellDrawingInfo& info, GraphicsContext* context) const;
    // The width a text cell's text takes with its margins and indent, as the
    // text pass lays it out on one line.
    int32_t flowingTextWidth(CellDrawingInfo& info, GraphicsContext* context);
    // The right edge the text of the last non-empty cell among the set-up
    // records [firstCol, endCol) reaches when it flows right; 0 when it
    // does not flow.
    double flowingTextReach(Canvas& canvas, int32_t firstCol, int32_t endCol);
    CellDrawingInfo& setupCellDrawingInfo(int32_t firstCol, int32_t endCol, int32_t firstRow, int32_t col, int32_t row,
        double x, double y, double width, double height);
    bool extendedFillAlreadyDrawn(
        int32_t col, int32_t row, const WorksheetRegion& range, int32_t firstCol, int32_t firstRow) const;
    int32_t findPossibleOverlapToLeft(int32_t col, int32_t row) const;
    int32_t findPossibleOverlapToRight(int32_t col, int32_t row) const;
    void drawCellBackground(Canvas& canvas, const CellDrawingInfo& info);
    void drawCellGridLines(
        Canvas& canvas, const CellDrawingInfo& info, int32_t firstCol, int32_t endCol, double thickness);
    bool colSelected(int32_t col) const;
    bool rowSelected(int32_t row) const;
    bool colInCurrentSelection(int32_t col) const;
    bool rowInCurrentSelection(int32_t row) const;

    // ---- Cell text
    void drawCellText(Canvas& canvas, CellDrawingInfo& info, int32_t firstCol, int32_t endCol);
    int32_t UITextAlignFromHAlign(const CellDrawingInfo& info) const;
    Paint& setupPaintForCellFormat(const CellDisplayFormat* format, GraphicsContext* context) const;
    static int32_t getCellHorizontalMargins(const Paint& paint);
    static int32_t getCellVerticalMargins(const Paint& paint);
    static Ref<String> getTextForWidth(const String* text, Cell* cell);
    // A General number's shorter text that fits the room, or null.
    RefPtr<String> generalTextThatFits(const CellDrawingInfo& info, const Paint& paint, int64_t room) const;
    void getTextRectIncludingOverflow(int32_t textWidth, int32_t leftMargin, int32_t rightMargin, int32_t col,
        GraphicsRect& textRect, int32_t align, int32_t firstCol, int32_t endCol);
    static void drawLineOfText(Canvas& canvas, Paint& paint, std::u16string_view text, size_t start, size_t end,
        std::u16string_view textForWidth, double textWidth, double left, double right, double baseline,
        double underlineLeft, int32_t align, const CellDisplayFormat* format);
    void drawPaddedText(Canvas& canvas, Paint& paint, std::u16string_view text, std::u16string_view textForWidth,
        int32_t padPosition, char16_t padChar, const CellDisplayFormat* format, double left, double right,
        double baseline);
    static void drawDecoratedTextSpacedOut(Paint& paint, std::u16string_view text, size_t start, size_t end,
        std::u16string_view textForWidth, Canvas& canvas, int flags, double x, double baseline);
    static double adjustBaselineAndFontForSuperSubscript(Paint& paint, const CellFontFormat* font, double baseline);
    static void drawUnderline(Canvas& canvas, Paint& paint, int32_t type, double x, double baseline, double width,
        double cellLeft, double cellRight);
    static void drawStrikethrough(Canvas& canvas, Paint& paint, double x, double baseline, double width);
    int32_t measureTextWidthInPixels(
        const CellDrawingInfo& info, const Paint& paint, bool includeMargins, int32_t left, int32_t right) const;
    int32_t measureCellHeightInPixels(
        const CellDrawingInfo& info, Paint& paint, bool includeMargins, int32_t left, int32_t right) const;
    static int32_t measureWrappedText(
        Paint& paint, std::u16string_view text, int32_t width, const CellDisplayFormat* f);
    static int32_t measureOrDrawWrappedText(Canvas* canvas, Paint& paint, std::u16string_view text, int32_t width,
        int32_t align, const CellDisplayFormat* format, double x, double y);
    static size_t endOfSpacesAt(std::u16string_view text, size_t start, size_t end);
    static size_t endOfWordAt(std::u16string_view text, size_t start, size_t end);
    static bool IsSimpleSpace(char16_t c) { return c == 32 || c == 160; }
    static bool isNewline(char16_t c) { return c == 10 || c == 13 || c == 0x2028 || c == 0x2029; }

    // ---- Borders, data bars, icon sets
    void drawCellBorders(Canvas& canvas, const CellDrawingInfo& info);
    Paint& SetupContext(GraphicsContext* context, int32_t style, uint32_t color);
    static double doubleLineAdjustment(const CellBorderLineInfo* a, const CellBorderLineInfo* b, double d);
    static int32_t getVisibleRowAbove(Worksheet* worksheet, int32_t row);
    static int32_t getVisibleColBefore(Worksheet* worksheet, int32_t col);
    void drawDataBars(Canvas& canvas, const CellDrawingInfo& info);
    void drawIconSets(Canvas& canvas, CellDrawingInfo& info);
    static int32_t getIconSetIconHeight(const Paint& paint);
    GraphicsImage* getIconSetStrip(int32_t type);

    // ---- Printing
    void prepareForPrintRendering(GraphicsRect printable);
    void SetPageHeight(double) { }
    int32_t numberOfPrintPages() const;
    void prepareForPrintPage(int32_t page, GraphicsRect rect, GraphicsContext& context);
    void drawPage(int32_t page, GraphicsContext& context, GraphicsRect rect);
    void finishPrintRendering();
    void fitPrintRenderToRect(GraphicsRect rect, GraphicsContext& context);
    bool newPageBeginsScrolledToTop() const { return true; }
    double pageContentHeight() const { return 2; }
    bool renderingForPrint() const { return m_renderingForPrint; }
    // Pages of this print job show the row numbers and column letters.
    void setPrintHeadings(bool shown) { m_printHeadings = shown; }
    // How far right (normalised x) the text of the cell at (col, row) runs
    // on one line when the cells after it are empty, as a printed sheet's
    // last column follows it; 0 when it stays in its cell (not text,
    // wrapped, right aligned, filled, hidden or not shown). A merged block
    // counts from its own right edge.
    double textRunEnd(int32_t col, int32_t row);
    // The scale the page's context draws the zoom-1 grid at (1 outside a
    // print job).
    double printScale() const { return m_printScale; }
    GraphicsPoint additionalContentOffset() const { return m_additionalContentOffset; }

    const std::vector<uint32_t>& extraClipRightWidths() const { return m_extraClipRightWidths; }
    const std::vector<uint32_t>& extraClipTopHeights() const { return m_extraClipTopHeights; }

protected:
    explicit GridView(GraphicsRect frame);

private:
    Worksheet* worksheet() const { return m_gridController ? m_gridController->currentWorksheet() : nullptr; }
    GraphicsPoint touchPointInContent(const UITouch& touch) const;
    void endResize();
    void setScrollingEnabled(bool on);
    void scheduleRangeTimer();
    void stopRangeTimer();
    // Timers, resize and fill mode end with the finger.
    void endTouch();
    void cancelDrag();
    void continueNameSeries(const std::vector<RefPtr<Cell>>& sources, const std::vector<RefPtr<Cell>>& targets,
        int32_t list, int32_t direction);
    std::u16string cellTitle(int32_t col, int32_t row) const;
    // The positions from (col, row) along the line while inside the sheet,
    // each with its title; only while filling.
    void forEachFillPosition(int32_t col, int32_t row, int32_t count, bool horizontal,
        const std::function<void(Worksheet&, int32_t, int32_t, const std::u16string&)>& visit);
    CellDrawingInfo& cacheEntry(int32_t col);
    // Running sums of column widths and row heights, added as the mappings
    // add them (drawing units): sums[k] holds sizes 0 to k - 1. They grow as
    // far as asked and are kept while no sheet's sizes change
    // (SheetSizesEpoch) and the unit holds.
    struct SizeSums {
        const Worksheet* sheet = nullptr;
        uint64_t epoch = 0;
        double unit = 0;
        std::vector<double> cols;
        std::vector<double> rows;
        int32_t totalColsCount = -1;
        int32_t totalRowsCount = -1;
        double totalCols = 0;
        double totalRows = 0;
    };
    SizeSums& currentSizeSums() const;
    // The sums up to index `upto` at least (upto + 1 entries).
    const std::vector<double>& columnSums(int32_t upto) const;
    const std::vector<double>& rowSums(int32_t upto) const;
    void strokeSlantedDash(GraphicsContext& context, uint32_t color, double x1, double y1, double x2, double y2);

    double m_headerRowHeight = 13;
    double m_headerColumnWidth = 22;
    Region m_selectedRegion;
    Region m_selectedFormulaRegion;
    bool m_selectedFormulaRegionVisible = false;
    RefPtr<GridController> m_gridController;
    uint32_t m_floatingObjectsRevision = 0;
    int32_t m_heightChangeRow = -1;
    int32_t m_widthChangeCol = -1;
    std::vector<uint32_t> m_extraClipRightWidths, m_extraClipLeftWidths, m_extraClipTopHeights;
    int32_t m_anyBorders = -1;
    GraphicsPoint m_additionalContentOffset;
    bool m_renderingForPrint = false;
    bool m_printHeadings = false;
    // From prepareForPrintRendering to finishPrintRendering: the sheet's
    // frozen panes are set aside, so a page shows its cells once, in place.
    bool m_printJob = false;
    struct FrozenEdges {
        int32_t cols = 0, rows = 0;
    };
    // The frozen-pane separators a printed page draws.
    FrozenEdges printedFrozenEdges() const;
    double m_printScale = 1;
    GraphicsPoint m_previousContentOffset;
    int32_t m_previousWorksheetIndex = 0;
    double m_previousScaleFactor = 1;
    int32_t m_rememberedRow = -1;
    int32_t m_rememberedCol = -1;
    uint32_t m_headerBackground = 0xccccccff;
    uint32_t m_headerBackgroundSelected = 0x4c4c4cff;
    uint32_t m_selectionHandleColor = 0x396592c8;
    uint32_t m_fillHandleColor = 0xff8000c8;
    double m_cellIndentWidth = 0;
    bool m_readOnly = false;
    std::vector<CellDrawingInfo> m_cellDrawingInfoCache;
    mutable SizeSums m_sizeSums;
    std::map<int32_t, Ref<GraphicsImage>> m_cachedIconsStrips;
    GraphicsPoint m_contentOffset;
    GraphicsSize m_contentSize;
    std::vector<CanvasRecord>* m_canvasRecorder = nullptr;
    WorksheetScrollView* m_scrollView = nullptr;
    WorkSheetViewController* m_viewController = nullptr;
    double m_keyboardHeight = 0;
    GraphicsPoint m_offsetWhileZooming;
    bool m_justFinishedZooming = false;
    bool m_selectionDragging = false;
    // A press on a cell while a formula is typed: its drag writes the
    // reference.
    bool m_formulaDrag = false;
    bool m_selectionActive = false;
    GraphicsPoint m_lastPoint;
    GraphicsPoint m_lastPointTouched;
    GraphicsPoint m_touchDownPoint;
    Region m_newRegion;
    RefPtr<Timer> m_rangeTimer;
    RefPtr<Timer> m_scrollTimer;
    RefPtr<UIView> m_arrows[4];
    bool m_autofilling = false;
    int32_t m_autofillDirection = 0;
    Region m_initialAutofillRegion;
    Region m_lastAutofillRegion;
    std::unique_ptr<std::map<std::u16string, RefPtr<Cell>>> m_autoFillCoveredCells;
    bool m_observingMenuHide = false;
    bool m_hardwareKeyboardNotUsed = false;
    RefPtr<CursorKeyTrapper> m_cursorTrapper;
};

} // namespace kelmo
