// Selections growing over merged blocks, scrolling a range into view, the
// scroll view's scroll and zoom events, and the selection drawn over the
// cells: its rectangle, handles, the fill frame and the frozen-pane lines.

#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "App/Classes/UI/Worksheet/WorksheetScrollView.h"
#include "App/Classes/iPhone/DrawingHelpers.h"

#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/WorksheetRegion.h"
#include "Platform/Foundation/RunLoop.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Grows, moves and paints the grid's selection. selectCellAtRow, selectRow and selectColumn build
// a Region and pass it to selectRegion, which widens it over merged blocks and gives it to the
// view controller or, without one, to m_selectedRegion, which shownText and the drawing methods
// read. The scroll position goes through GetContentOffset and SetContentOffset, so the code works
// with or without a scroll view. The zoom events depend on their order: the start saves
// m_offsetWhileZooming and the later ones compute from it. The two ensureColumn methods enlarge
// columns and rows to fit cell values, then have the content size worked out again.
constexpr uint32_t kSelectionFill = 0x0096ff32;
constexpr uint32_t kSelectionOutline = 0x396592ff;
constexpr uint32_t kAutofillOutline = 0xff8000ff;
constexpr uint32_t kFormulaOutline = 0x00000066;
constexpr uint32_t kBlack = 0x000000ff;

// A grid nobody has selected in yet (headless rendering) shows no selection.
bool HasSelection(const Region& region)
{
    // One extent is enough: selectRow leaves colExtent at 0 and selectColumn leaves rowExtent at
    // 0, so asking for both would hide whole rows and columns.
    return region.colExtent > 0 || region.rowExtent > 0;
}

} // namespace

GraphicsPoint GridView::GetContentOffset() const
{
    // With a scroll view its own offset counts, since the user's scrolling changes it without
    // passing through SetContentOffset; m_contentOffset answers when there is none.
    return m_scrollView ? m_scrollView->contentOffset() : m_contentOffset;
}

void GridView::SetContentOffset(GraphicsPoint offset, bool)
{
    // An offset with a NaN or infinite part is dropped whole and the old position stays, so one
    // bad division in a caller cannot spoil later coordinates.
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
        return;
    m_contentOffset = offset;
    if (m_scrollView)
        m_scrollView->setContentOffset(offset);
}

void GridView::SetZoomMinMax(double minimum, double maximum)
{
    // Nothing changes unless both limits are finite and 0 < minimum <= maximum. The test is
    // written as !(minimum > 0), and equal limits are accepted, which fixes the zoom at one value.
    if (!m_scrollView || !std::isfinite(minimum) || !std::isfinite(maximum) || !(minimum > 0) || maximum < minimum)
        return;
    m_scrollView->setMinimumZoomScale(minimum);
    m_scrollView->setMaximumZoomScale(maximum);
}

// Builds the selection's name from column and row titles. Row 1, column 1 with extents 3 and 2
// ends at row 3, column 2, so the text is the title of column 1, that of row 1, a colon, then
// those of column 2 and row 3. A single cell has no colon, while a whole row or column repeats its
// title on both sides of one.
std::u16string GridView::shownText() const
{
    const Region& region = m_selectedRegion;
    const auto column = [](int64_t col) {
        return std::u16string(ColumnTitleAtIndex(int32_t(std::clamp<int64_t>(col, 0, kMaxColumns - 1)))->View());
    };
    const auto row = [](int64_t index) {
        return std::u16string(RowTitleAtIndex(int32_t(std::clamp<int64_t>(index, 0, kMaxRows - 1)))->View());
    };
    // An extent below 1 counts as 1, so the last index is not before the first. The sum is taken
    // in 64 bits and clamped to the grid when the title is looked up, so a huge extent cannot
    // overflow.
    const int64_t lastRow = int64_t(region.row) + std::max(region.rowExtent, 1) - 1;
    const int64_t lastCol = int64_t(region.col) + std::max(region.colExtent, 1) - 1;
    if (region.rowSelected)
        return row(region.row) + u":" + row(lastRow);
    if (region.colSelected)
        return column(region.col) + u":" + column(lastCol);
    std::u16string text = column(region.col) + row(region.row);
    if (lastRow != region.row || lastCol != region.col)
        text += u":" + column(lastCol) + row(lastRow);
    return text;
}

void GridView::selectRegion(Region& region)
{
    // Extents and ends in 64 bits: a region from outside may be huge.
    const int64_t r0 = region.row, c0 = region.col;
    // Without a sheet the scan is skipped, but the region is still handed on at the end.
    Worksheet* sheet = worksheet();
    // No cell past the last merged block can grow the region: the scan ends
    // there, however large the region.
    int64_t mergedRows = 0, mergedCols = 0;
    // With no merged blocks both limits stay 0, the loops below have nothing to visit, and the
    // region passes unchanged. The +1 is there because the merged counts leave out the block's own
    // first row and column.
    if (const std::vector<CellHolder>* merges = sheet ? sheet->GetMergeInfo() : nullptr) {
        for (const CellHolder& merge : *merges) {
            mergedRows = std::max<int64_t>(mergedRows, int64_t(merge.m_uiRow) + merge.m_uiRowsMerged + 1);
            mergedCols = std::max<int64_t>(mergedCols, int64_t(merge.m_uiCol) + merge.m_uiColsMerged + 1);
        }
    }
    // These ends and r0, c0 are taken before the region grows, so the scan covers the range as it
    // came in. A whole row or column has one extent of 0 and is therefore not scanned.
    const int64_t rowEnd = std::min<int64_t>({ r0 + std::max(region.rowExtent, 0), kMaxRows, mergedRows });
    const int64_t colEnd = std::min<int64_t>({ c0 + std::max(region.colExtent, 0), kMaxColumns, mergedCols });
    bool stop = false;
    for (int64_t i = std::max<int64_t>(r0, 0); sheet && i < rowEnd && !stop; ++i) {
        for (int64_t j = std::max<int64_t>(c0, 0); j < colEnd && !stop; ++j) {
            std::unique_ptr<CellMergeInfo> info = GetCellMergeInfo(int32_t(j), int32_t(i));
            if (!info)
                continue;
            int64_t cm = info->mergeCols, rm = info->mergeRows;
            // A covered cell carries no size of its own, so the block's size is read from its
            // covering cell. Selecting only row 2, column 2 of a block that starts at row 1,
            // column 1 and adds 2 each way moves the origin to 1, 1 and makes both extents 3.
            if (info->coveredByMerge) {
                const int32_t oc = int32_t(info->coveringCol), orow = int32_t(info->coveringRow);
                if (std::unique_ptr<CellMergeInfo> top = GetCellMergeInfo(oc, orow)) {
                    cm = top->mergeCols;
                    rm = top->mergeRows;
                }
                const int32_t newRow = std::min(region.row, orow), newCol = std::min(region.col, oc);
                // The extents take up what the origin moves, so the far edge stays where it was.
                // This must come before row and col are overwritten, as the differences need their
                // old values.
                region.rowExtent += region.row - newRow;
                region.colExtent += region.col - newCol;
                region.row = newRow;
                region.col = newCol;
                // The scan ends at the first covered cell: the region's origin may have moved,
                // while i, j, r0 and c0 still refer to the old one.
                stop = true;
            }
            // cm counts the columns after the block's first, hence the +1. With c0 = 2, j = 3 and
            // cm = 2 the extent becomes at least 4, columns 2 to 5. Taking the maximum keeps a
            // region that already reaches further.
            if (cm > 0)
                region.colExtent = int32_t(std::max<int64_t>(region.colExtent, j + cm - c0 + 1));
            if (rm > 0)
                region.rowExtent = int32_t(std::max<int64_t>(region.rowExtent, i + rm - r0 + 1));
        }
    }
    // With a view controller m_selectedRegion is not written here; storing the region is left to
    // doSelectRegion. The caller's region has been changed in either case.
    if (m_viewController)
        m_viewController->doSelectRegion(region);
    else
        m_selectedRegion = region;
}

void GridView::selectCellAtRow(int32_t row, int32_t col)
{
    // RegionMake takes the row before the column and the row extent before the column extent,
    // unlike XFromCol-style calls and the sheet's getters, which name the column first.
    Region region = RegionMake(row, col, 1, 1, false, false);
    selectRegion(region);
}

void GridView::selectRow(int32_t row, int32_t extent)
{
    // The column extent is 0 and the rowSelected flag carries the meaning: drawSelectionRectangle
    // then spans the view's width instead of reading the extent.
    Region region = RegionMake(row, 0, extent, 0, true, false);
    selectRegion(region);
}

void GridView::selectColumn(int32_t col, int32_t extent)
{
    Region region = RegionMake(0, col, 0, extent, false, true);
    selectRegion(region);
}

// Brings the region's first cell into view, not its whole extent. A whole row or column is redrawn
// without scrolling, and so is a grid with no sheet.
void GridView::scrollToRange(const Region& region)
{
    Worksheet* sheet = worksheet();
    if (region.rowSelected || region.colSelected || !sheet) {
        redraw();
        return;
    }
    const int32_t col = std::clamp(region.col, 0, kMaxColumns - 1);
    const int32_t row = std::clamp(region.row, 0, kMaxRows - 1);
    const double x = XFromCol(col), y = YFromRow(row);
    // The keyboard hides this much of the view's bottom, so it is taken off the visible height in
    // the vertical test and in the new offset.
    const double k = m_keyboardHeight;
    const GraphicsRect f = frame();
    const double hw = getHeaderColumnWidth(), hh = getHeaderRowHeight();
    GraphicsPoint o = GetContentOffset();
    // x and y count the headers in: a cell whose corner lies under them is
    // partly hidden and brought out.
    if (x > o.x + f.width - hw)
        SetContentOffset({ std::max(0.0, x - f.width + sheet->GetColWidth(col)), o.y });
    else if (x < o.x + hw)
        SetContentOffset({ std::max(x, 0.0) - hw, o.y });
    // Read again so that the vertical move keeps the horizontal offset just set instead of putting
    // the old one back.
    o = GetContentOffset();
    if (y > o.y + f.height - hh - k)
        SetContentOffset({ o.x, std::max(0.0, y - (f.height - k) + sheet->GetRowHeight(row)) });
    else if (y < o.y + hh)
        SetContentOffset({ o.x, std::max(y, 0.0) - hh });
    redraw();
}

void GridView::scrollViewDidScroll()
{
    // The range timer is stopped on each scroll event, and the view is painted again because the
    // selection's and headers' places depend on the offset.
    stopRangeTimer();
    redraw();
}

void GridView::scrollViewDidEndDragging(bool willDecelerate)
{
    stopRangeTimer();
    // While the view will still glide the menu waits for scrollViewDidEndDecelerating; shown now,
    // it would be left behind by the moving cells.
    if (SpansCells(m_selectedRegion) && !willDecelerate) {
        m_selectionActive = true;
        redraw();
        showMenu();
    }
}

void GridView::scrollViewDidEndDecelerating()
{
    if (SpansCells(m_selectedRegion)) {
        m_selectionActive = true;
        redraw();
        showMenu();
    }
}

void GridView::scrollViewWillBeginZooming()
{
    stopRangeTimer();
    m_justFinishedZooming = true;
    // The offset at the gesture's start. scrollViewDidZoom and scrollViewDidEndZooming both
    // compute from it, so it has to be saved before they run.
    m_offsetWhileZooming = GetContentOffset();
}

void GridView::scrollViewDidZoom(double z)
{
    if (!std::isfinite(z) || !(z > 0))
        return;
    const GraphicsRect b = bounds();
    // Half of the growth is added on each axis, which zooms about the view's middle: width 300 at
    // z 1.5 adds 75. Starting from the saved offset keeps repeated events from adding up.
    SetContentOffset({ m_offsetWhileZooming.x + (b.width * z - b.width) / 2,
        m_offsetWhileZooming.y + (b.height * z - b.height) / 2 });
    redraw();
}

void GridView::scrollViewDidEndZooming(double s)
{
    if (!std::isfinite(s) || !(s > 0))
        return;
    // s is relative to the scale the gesture began at, so the new scale is the product.
    const double scale = s * getScaleFactor();
    if (m_scrollView)
        SetZoomMinMax(m_scrollView->minimumZoomScale() / s, m_scrollView->maximumZoomScale() / s);
    setScaleFactor(scale);
    const GraphicsRect b = bounds();
    // The offset of the last zoom event, carried over to the new scale by a further factor s:
    // start 100, width 300 and s 2 give (100 + 150) * 2 = 500.
    const GraphicsPoint offset { (m_offsetWhileZooming.x + (b.width * s - b.width) / 2) * s,
        (m_offsetWhileZooming.y + (b.height * s - b.height) / 2) * s };
    m_rememberedRow = -1;
    m_rememberedCol = -1;
    stopRangeTimer();
    recalculateContentSize();
    // The scroll view takes its transform back to the identity and the new
    // content size, then the offset.
    if (m_scrollView) {
        m_scrollView->syncContentSize();
        m_scrollView->setScrollEnabled(true);
    } else {
        setTransform(GraphicsTransform());
    }
    SetContentOffset(offset);
    setNeedsLayout();
    UpdateFloatingObjectsFromAnchor();
    redraw();
}

namespace {

// A single line's width and height in the cell's font at size.
GraphicsSize MeasuredValue(Worksheet& sheet, int32_t col, int32_t row, const String& value, double size)
{
    Ref<Paint> paint = Paint::initWithContext(nullptr);
    RefPtr<String> name = sheet.GetCellFontName(col, row);
    paint->setFontFace(
        name ? name->UTF8() : std::string("Calibri"), size, sheet.GetCellBold(col, row), sheet.GetCellItalic(col, row));
    // The ascent is negative, above the baseline, so subtracting it from the descent gives the
    // full line height.
    return { paint->measureText(value.View()), paint->descent() - paint->ascent() };
}

} // namespace

// Widens columns to hold the values in the region and does not narrow them. The width is read
// again for each cell, so after several rows a column fits its widest value: a value 80 wide in a
// column of 64 sets it to 85, up to kMaxColumnWidth.
void GridView::ensureColumnWidthAfterCellChange(const Region& region)
{
    Worksheet* sheet = worksheet();
    if (!sheet)
        return;
    // Only cells that exist can widen a column: the scan stops at the used
    // area, however large the region.
    const int64_t colEnd = std::min<int64_t>(int64_t(region.col) + region.colExtent, sheet->GetColCount());
    const int64_t rowEnd = std::min<int64_t>(int64_t(region.row) + region.rowExtent, sheet->GetRowCount());
    bool changed = false;
    for (int64_t c = std::max(region.col, 0); c < colEnd; ++c) {
        for (int64_t r = std::max(region.row, 0); r < rowEnd; ++r) {
            const int32_t col = int32_t(c), row = int32_t(r);
            // Cells that do not exist and those of data type 1 leave the width alone.
            if (!sheet->GetCell(col, row) || sheet->GetCellDataType(col, row) == 1)
                continue;
            const Ref<String> value = sheet->GetCellValue(col, row);
            if (value->View().empty())
                continue;
            const double w
                = MeasuredValue(*sheet, col, row, *value, sheet->GetCellFontSize(col, row) * PixelsPerTextUnit()).width;
            if (sheet->GetColWidth(col) < w + 5) {
                sheet->SetColWidths(col, 1, std::min(w + 5, double(GridController::kMaxColumnWidth)), 1);
                changed = true;
            }
        }
    }
    if (changed) {
        recalculateContentSize();
        redraw();
    }
}

// Raises rows to the height of their text, up to kMaxRowHeight, and does not lower the row it has
// measured. A whole row or column is judged by one cell's font size in Helvetica; a range is
// judged value by value in the cells' own fonts.
void GridView::ensureColumnHeightAfterCellChange(const Region& region)
{
    Worksheet* sheet = worksheet();
    if (!sheet)
        return;
    auto systemHeight = [&](int32_t col, int32_t row) {
        Ref<Paint> paint = Paint::initWithContext(nullptr);
        paint->setFontFace("Helvetica", sheet->GetCellFontSize(col, row));
        return paint->descent() - paint->ascent();
    };
    const double limit = GridController::kMaxRowHeight;
    bool changed = false;
    if (region.rowSelected) {
        const int32_t row = std::clamp(region.row, 0, kMaxRows - 1);
        const double h = systemHeight(0, row);
        if (h > sheet->GetRowHeight(row)) {
            sheet->SetRowHeights(row, 1, std::min(h, limit), 1);
            changed = true;
        }
    } else if (region.colSelected) {
        const int32_t col = std::clamp(region.col, 0, kMaxColumns - 1);
        const double h = systemHeight(col, 0);
        // Row 0 stands for the rows: the one the measured cell is in.
        if (h > sheet->GetRowHeight(0)) {
            sheet->SetRowHeights(0, GetRowCount(), std::min(h, limit), 1);
            changed = true;
        }
    } else {
        const int64_t colEnd = std::min<int64_t>(int64_t(region.col) + region.colExtent, sheet->GetColCount());
        const int64_t rowEnd = std::min<int64_t>(int64_t(region.row) + region.rowExtent, sheet->GetRowCount());
        for (int64_t c = std::max(region.col, 0); c < colEnd; ++c) {
            for (int64_t r = std::max(region.row, 0); r < rowEnd; ++r) {
                const int32_t col = int32_t(c), row = int32_t(r);
                if (!sheet->GetCell(col, row))
                    continue;
                const Ref<String> value = sheet->GetCellValue(col, row);
                if (value->View().empty())
                    continue;
                // Unlike the width pass, cells of data type 1 count here too. Reading the row's
                // height afresh each time leaves the row at its tallest value.
                const double h = MeasuredValue(*sheet, col, row, *value, sheet->GetCellFontSize(col, row)).height;
                if (h > sheet->GetRowHeight(row)) {
                    sheet->SetRowHeights(row, 1, std::min(h, limit), 1);
                    changed = true;
                }
            }
        }
    }
    if (changed) {
        recalculateContentSize();
        redraw();
    }
}

// ---- Drawing the selection

void GridView::drawSelectedRegions(Canvas& canvas)
{
    const uint32_t outline = m_autofilling ? kAutofillOutline : kSelectionOutline;
    Paint& fill = Paint::reusable_PaintForFill(kSelectionFill, canvas.ctx());
    Paint& stroke = Paint::reusable_PaintForStroke(outline, canvas.ctx(), 2);
    if (HasSelection(m_selectedRegion))
        drawSelectionRectangle(canvas, m_selectedRegion, &fill, &stroke);
    if (!m_selectedFormulaRegionVisible)
        return;
    const Region& formula = m_selectedFormulaRegion;
    // A formula region without a worksheet is shown on whichever sheet is current; one that names
    // another sheet is left out.
    if ((formula.worksheet && formula.worksheet != worksheet()) || (formula.rowExtent < 1 && formula.colExtent < 1))
        return;
    Paint& dashed = Paint::reusable_PaintForStroke(kFormulaOutline, canvas.ctx(), 2);
    const std::vector<double> lengths { 3, 3 };
    dashed.setPathEffect(DashPathEffect::initWithFloats(lengths, 2));
    drawSelectionRectangle(canvas, formula, nullptr, &dashed);
    // The paint is a reusable one, so the dashes are taken off again; otherwise the next user of
    // it could draw dashed lines.
    dashed.setPathEffect(nullptr);
}

// Either paint may be null, which leaves out the fill or the outline. For whole rows the left edge
// moves with the scroll offset and the band is as wide as the frame, so it crosses the view
// wherever it is scrolled; whole columns do the same downwards.
void GridView::drawSelectionRectangle(Canvas& canvas, const Region& region, const Paint* fill, const Paint* stroke)
{
    const int64_t colEnd = std::min<int64_t>(int64_t(region.col) + region.colExtent, kMaxColumns);
    const int64_t rowEnd = std::min<int64_t>(int64_t(region.row) + region.rowExtent, kMaxRows);
    const GraphicsPoint o = GetContentOffset();
    const GraphicsRect f = frame();
    double left = XFromColNormalised(region.col), top = YFromRowNormalised(region.row);
    double right = 0, bottom = 0;
    if (region.rowSelected) {
        left += o.x;
        right = left + f.width;
    } else {
        right = XFromColNormalised(int32_t(colEnd));
    }
    if (region.colSelected) {
        top += o.y;
        bottom = top + f.height;
    } else {
        bottom = YFromRowNormalised(int32_t(rowEnd));
    }
    if (fill)
        canvas.drawRect(left, top, right, bottom, *fill);
    if (stroke)
        canvas.drawRect(left, top, right, bottom, *stroke);
}

void GridView::drawSelectionHandlesNew(Canvas& canvas)
{
    // -1 means that no column, or below no row, is being resized. The handle sits on the boundary,
    // half a unit back, in the middle of the header.
    if (m_widthChangeCol != -1)
        drawSelectionHandleBlobAt(
            canvas, XFromCol(m_widthChangeCol) - 0.5, getHeaderRowHeight() / 2, m_selectionHandleColor);
    if (m_heightChangeRow != -1)
        drawSelectionHandleBlobAt(
            canvas, getHeaderColumnWidth() / 2, YFromRow(m_heightChangeRow) - 0.5, m_selectionHandleColor);
    const Region& r = m_selectedRegion;
    if (!HasSelection(r))
        return;
    const int32_t colEnd = int32_t(std::min<int64_t>(int64_t(r.col) + r.colExtent, kMaxColumns));
    const int32_t rowEnd = int32_t(std::min<int64_t>(int64_t(r.row) + r.rowExtent, kMaxRows));
    const double x0 = XFromCol(r.col), y0 = YFromRow(r.row), x1 = XFromCol(colEnd), y1 = YFromRow(rowEnd);
    // During a fill the frame replaces the corner handle. Whole rows and columns get no corner
    // handle either.
    if (m_autofilling) {
        drawAutofillRegion({ x0, y0, x1 - 0.5 - x0, y1 - 0.5 - y0 }, canvas.ctx());
        return;
    }
    if (!r.rowSelected && !r.colSelected)
        drawSelectionHandleBlobAt(canvas, x1 - 0.5, y1 - 0.5, m_selectionHandleColor);
}

void GridView::drawSelectionHandleBlobAt(Canvas& canvas, double x, double y, uint32_t color)
{
    // fx and fy are where the frozen part ends, headers included. With fx 100 and a scroll of 50,
    // a handle at 120 lies under the panes and is skipped, one at 170 is drawn there, and one at
    // 60 belongs to the frozen part and is drawn at 110 so that it stays put on screen.
    const double fx = XFromCol(GetFrozenCols()), fy = YFromRow(GetFrozenRows());
    const GraphicsPoint o = GetContentOffset();
    // Under the frozen panes: scrolled out of sight.
    if ((fx <= x && x < fx + o.x) || (fy <= y && y < fy + o.y))
        return;
    if (x < fx)
        x += o.x;
    if (y < fy)
        y += o.y;
    Ref<Paint> paint = Paint::initWithContext(canvas.ctx());
    const double radius = getHeaderRowHeight() / 4;
    paint->setColor(color);
    paint->setPaintType(Paint::kFill);
    canvas.drawCircle(x, y, radius, *paint);
    paint->setPaintType(Paint::kStroke);
    paint->setStrokeWidth(0.5 * getScaleFactor());
    paint->setColor(kBlack);
    canvas.drawCircle(x, y, radius, *paint);
}

void GridView::drawAutofillRegion(GraphicsRect r, GraphicsContext* context)
{
    if (!context)
        context = GraphicsContext::GetCurrent();
    // A rectangle that is not finite draws nothing, and this return comes before SaveState so that
    // saves and restores stay paired.
    if (!context || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
        return;
    context->SaveState();
    // The frame starts 8 units out on all four sides. A direction keeps that on one side and
    // leaves 2 on the others: 1 keeps the left, 2 the top, 3 the right, 4 the bottom. In case 1
    // the width is r.width + 10, 8 to the left and 2 to the right.
    double x = r.x - 8, y = r.y - 8, w = r.width + 16, h = r.height + 16;
    switch (m_autofillDirection) {
    case 1:
        y += 6, w -= 6, h -= 12;
        break;
    case 2:
        x += 6, w -= 12, h -= 6;
        break;
    case 3:
        x += 6, y += 6, w -= 6, h -= 12;
        break;
    case 4:
        x += 6, y += 6, w -= 12, h -= 6;
        break;
    default:
        break;
    }
    Ref<CGMutablePath> path = CGMutablePath::Create();
    MakeRoundedRectPath(*path, CGRectMake(x, y, w, h), 5);
    context->BeginPath();
    path->AddToContext(*context);
    // The inner rectangle joins the same path, and the even-odd rule then fills just the ring
    // between the two, leaving the cells inside visible.
    context->AddRect(r);
    context->SetFillColor({ 1.0, 0.5, 0.0, 1.0 });
    context->FillPath(GraphicsContext::FillRule::kEvenOdd);
    context->SetAntialias(false);
    context->SetLineWidth(1);
    const double grey = 1.0 / 3;
    context->SetStrokeColor({ grey, grey, grey, 1.0 });
    const double cx = x + w / 2, cy = y + h / 2;
    auto horizontalPair = [&](double a, double b) {
        context->BeginPath();
        context->MoveTo(cx - 5, a);
        context->LineTo(cx + 5, a);
        context->MoveTo(cx - 5, b);
        context->LineTo(cx + 5, b);
        context->StrokePath();
    };
    auto verticalPair = [&](double a, double b) {
        context->BeginPath();
        context->MoveTo(a, cy - 5);
        context->LineTo(a, cy + 5);
        context->MoveTo(b, cy - 5);
        context->LineTo(b, cy + 5);
        context->StrokePath();
    };
    // The grip lines go on the wide side, or on all four sides when the direction is 0.
    const int32_t d = m_autofillDirection;
    if (d == 0 || d == 2)
        horizontalPair(y + 4, y + 6);
    if (d == 0 || d == 4)
        horizontalPair(y + h - 5, y + h - 3);
    if (d == 0 || d == 1)
        verticalPair(x + 3, x + 5);
    if (d == 0 || d == 3)
        verticalPair(x + w - 5, x + w - 3);
    context->RestoreState();
}

void GridView::drawFrozenPanes(Canvas& canvas, GraphicsRect r)
{
    // A print job turns the live panes off, so the frozen edges come from printedFrozenEdges
    // instead and the lines still appear on the page.
    const FrozenEdges printed = m_printJob ? printedFrozenEdges() : FrozenEdges {};
    const int32_t fc = m_printJob ? printed.cols : GetFrozenCols();
    const int32_t fr = m_printJob ? printed.rows : GetFrozenRows();
    if (fc < 1 && fr < 1)
        return;
    Paint& paint = Paint::reusable_PaintForFill(kBlack, canvas.ctx());
    if (fc > 0) {
        // The line takes the last whole unit before the edge: an edge at 100.4 with r.x 0 gives
        // 99, so it covers 99 to 100.
        const double x = std::trunc(XFromCol(fc) + r.x - 1);
        canvas.drawRect(x, YFromRow(0) + r.y, x + 1, r.y + r.height, paint);
    }
    if (fr > 0) {
        const double y = std::trunc(YFromRow(fr) + r.y - 1);
        canvas.drawRect(XFromCol(0) + r.x, y, r.x + r.width, y + 1, paint);
    }
}

} // namespace kelmo
