// How the grid paints itself: header strips, then the panes, each row of a
// pane in four passes (backgrounds with data bars and icons, text,
// gridlines, borders).

#include "App/Classes/UI/Frames/GradientHelper.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellAlignmentFormat.h"
#include "Engine/Spreadsheet/Formats/CellBorderFormat.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Formats/CellFillFormat.h"
#include "Engine/Spreadsheet/LowLevelCell.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/WorksheetRow.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Colours are packed with alpha in the low byte, the byte drawCellBackground tests with `color &
// 0xff`. The header ink 0x000000ff is therefore opaque black, and a colour ending in 00 is fully
// transparent.
constexpr uint32_t kHeaderInk = 0x000000ff;
constexpr uint32_t kSelectedTitleInk = 0xffffffff;
constexpr uint32_t kGridLineColor = 0xc4c4c4ff;
constexpr uint32_t kSelectionGradientTop = 0xb7d4ffff;
constexpr uint32_t kSelectionGradientBottom = 0x7cbbffff;
// Zero-based, so the exclusive end of a column range goes up to 16383 + 1 = 16384. Clamping an end
// to this constant itself would lose the last column.
constexpr int32_t kLastColumnIndex = 16383;
// Past this many addresses (a screen shows a few thousand, a printed page
// tens of thousands), an area is drawn by its stored rows.
constexpr int64_t kDenseDrawingAddresses = int64_t(1) << 20;
// The formats of empty positions the sheet keeps between rows drawn: a
// screen's worth.
constexpr size_t kKeptDisplayFormats = size_t(1) << 16;
// Drawn by its stored cells, a row shows this many columns before each
// (text aligned right or centred flows into them).
constexpr int64_t kSparseLeadColumns = 8;

// Whole drawing units, as the cell rects are built from.
double Truncated(double value)
{
    // Rounds toward zero, so 12.9 gives 12 and -3.7 gives -3. NaN and infinity become 0, which
    // keeps them out of the rects built from the result.
    return std::isfinite(value) ? std::trunc(value) : 0;
}

} // namespace

void GridView::drawRect(const GraphicsRect& rect)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    // doDrawRect serves screen and paper alike and branches on m_renderingForPrint, so a screen
    // paint sets it to false first. Left true, it would suppress the selection and the gridlines.
    m_additionalContentOffset = {};
    m_renderingForPrint = false;
    doDrawRect(*context, rect);
}

void GridView::doDrawRect(GraphicsContext& context, GraphicsRect rect)
{
    Ref<Canvas> canvas = Canvas::initWithContext(&context);
    canvas->setRecorder(m_canvasRecorder);
    const GraphicsPoint offset = GetContentOffset();
    canvas->save();
    // The canvas moves back by the scroll offset while rect moves forward by it. Anything placed
    // relative to rect.x or rect.y therefore stays fixed in the view, and anything placed without
    // them scrolls. With offset.x 300 and a rect starting at 0, the header is drawn at 300 and
    // lands on 300 - 300 = 0.
    canvas->translate(-offset.x, -offset.y);
    rect.x += offset.x;
    rect.y += offset.y;
    if (!m_renderingForPrint || m_printHeadings) {
        drawHeaderBackground(*canvas, rect);
        drawHeaderRowCells(*canvas, rect);
        drawHeaderColumnCells(*canvas, rect);
    }
    // The order decides what covers what: cells first, floating items over them, then the frozen
    // pane drawing, and the selection handles on top. The handles are left off paper.
    if (worksheet()) {
        drawGridSections(*canvas, rect);
        drawFloatingItems(*canvas, rect);
        drawFrozenPanes(*canvas, rect);
        if (!m_renderingForPrint)
            drawSelectionHandlesNew(*canvas);
    }
    canvas->restore();
}

void GridView::drawHeaderBackground(Canvas& canvas, GraphicsRect rect)
{
    Paint& paint = Paint::reusable_PaintForFill(m_headerBackground, canvas.ctx());
    const double right = rect.x + rect.width, bottom = rect.y + rect.height;
    // The two rects form an L without overlapping: the top strip takes the full width, corner
    // included, and the left strip starts at t beneath it.
    const double t = Truncated(rect.y + getHeaderRowHeight());
    const double l = Truncated(rect.x + getHeaderColumnWidth());
    canvas.drawRect(rect.x, rect.y, right, t, paint);
    canvas.drawRect(rect.x, t, l, bottom, paint);
}

bool GridView::colSelected(int32_t col) const
{
    const Region& r = m_selectedRegion;
    // The sum is made in 64 bits so that a start plus a very large extent can't overflow int32_t.
    // The end is exclusive: col 5 with colExtent 3 selects columns 5, 6 and 7.
    return r.colSelected && col >= r.col && int64_t(col) < int64_t(r.col) + r.colExtent;
}

bool GridView::rowSelected(int32_t row) const
{
    const Region& r = m_selectedRegion;
    return r.rowSelected && row >= r.row && int64_t(row) < int64_t(r.row) + r.rowExtent;
}

bool GridView::colInCurrentSelection(int32_t col) const
{
    const Region& r = m_selectedRegion;
    // Selected rows run across the whole sheet, so they touch each column whatever the region's
    // col and colExtent say. This is the weaker test, used for the gradient; colSelected, which
    // asks for whole selected columns, is tried before it.
    return r.rowSelected || (col >= r.col && int64_t(col) < int64_t(r.col) + r.colExtent);
}

bool GridView::rowInCurrentSelection(int32_t row) const
{
    const Region& r = m_selectedRegion;
    // The mirror of colInCurrentSelection: whole selected columns pass through each row, so the
    // row extent is not consulted for them.
    return r.colSelected || (row >= r.row && int64_t(row) < int64_t(r.row) + r.rowExtent);
}

void GridView::drawHeaderRowCells(Canvas& canvas, GraphicsRect rect)
{
    // Written as a negated comparison so that a NaN height returns here as well as zero and
    // negative ones.
    if (!(m_headerRowHeight > 0))
        return;
    const double u = PixelsPerTextUnit();
    const double right = rect.x + rect.width, bottom = rect.y + rect.height;
    Paint& paint = Paint::reusable_PaintForText(canvas.ctx());
    paint.setFontFace("Helvetica", 11 * u);
    paint.setColor(kHeaderInk);
    const double b = rect.y + getHeaderRowHeight();
    // One unit of ink along the strip's top and one along its bottom. With a height of 1 or less
    // they fill the strip, so there is no room for titles and the method returns before saving the
    // canvas.
    canvas.drawRect(rect.x, rect.y, right, rect.y + 1, paint);
    canvas.drawRect(rect.x, b - 1, right, b, paint);
    if (getHeaderRowHeight() <= 1)
        return;
    const double y0 = rect.y + 1, y1 = b - 1;
    const double ascent = paint.ascent(), descent = paint.descent();
    canvas.save();
    double clipLeft = rect.x + getHeaderColumnWidth();
    // The clip reaches down to the bottom of the view, not just the strip, because the dashed
    // guide for a column being resized is drawn through the same clip.
    canvas.clipRect(clipLeft, y0, right, bottom);
    const int32_t frozen = GetFrozenCols();
    double runningX = getHeaderColumnWidth();
    for (int32_t col = GetFrozenColStart(); col < GetColumnCount(); ++col) {
        if (frozen > 0 && col == frozen) {
            // The frozen columns have now been drawn, and runningX is the header width plus their
            // widths. Narrowing the clip to that edge keeps the titles of scrolled columns from
            // painting over the frozen ones. The earlier save is undone once, after the loop.
            clipLeft = rect.x + runningX;
            canvas.clipRect(clipLeft, y0, right, bottom);
        }
        const double width = getColumnWidth(col);
        // Frozen columns are placed from rect.x, which cancels the scroll, while the others
        // scroll. With a header 40 wide, columns 64 wide, one frozen column and a scroll of 100,
        // column 0 sits at 140 and shows at 40; column 1 sits at 104 and shows at 4, mostly hidden
        // under the frozen title, which ends at 104.
        const double left = runningX + (col < frozen ? rect.x : 0);
        // Advanced before the tests below, so that a column skipped as hidden or scrolled out of
        // sight still moves the ones after it.
        runningX += width;
        if (left >= right)
            break;
        if (width == 0)
            continue;
        const double cellRight = Truncated(left + width);
        if (cellRight <= clipLeft)
            continue;
        uint32_t titleColor = kHeaderInk;
        if (m_renderingForPrint) {
            // Paper shows no selection.
        } else if (colSelected(col) || col == m_widthChangeCol - 1) {
            // The fill stops one unit short of cellRight, leaving that unit to the separator drawn
            // after the title.
            canvas.drawRect(
                left, y0, cellRight - 1, y1, Paint::reusable_PaintForFill(m_headerBackgroundSelected, canvas.ctx()));
            titleColor = kSelectedTitleInk;
        } else if (colInCurrentSelection(col)) {
            Paint& fill = Paint::reusable_PaintForFill(kHeaderInk, canvas.ctx());
            fill.setShader(
                LinearGradient::initWithLeft(0, y0, 0, y1, kSelectionGradientTop, kSelectionGradientBottom, 0));
            canvas.drawRect(left, y0, cellRight - 1, y1, fill);
        }
        Paint& text = Paint::reusable_PaintForText(canvas.ctx());
        text.setColor(titleColor);
        text.setTextAlign(Paint::kAlignCenter);
        text.setAntiAlias(true);
        // The title is centred by its font box, with ascent as a negative distance from the
        // baseline. For a strip from 1 to 19, ascent -10 and descent 3, the baseline is 10 + 6.5 -
        // 3 = 13.5, so the box runs from 3.5 to 16.5, centred on 10.
        canvas.drawText(WorkSheetViewController::columnTitleAtIndex(col)->View(), (left + cellRight) / 2,
            (y0 + y1) / 2 + (descent - ascent) / 2 - descent, text);
        canvas.drawRect(cellRight - 1, y0, cellRight, y1, Paint::reusable_PaintForFill(kHeaderInk, canvas.ctx()));
        if (col == m_widthChangeCol - 1) {
            Paint& guide = Paint::reusable_PaintForStroke(kHeaderInk, canvas.ctx(), 3);
            guide.setPathEffect(DashPathEffect::initWithFloats({ 10, 5 }, 0));
            // Runs from the foot of the header strip down through the cells, showing where the
            // resized column's right edge will fall.
            canvas.drawLine(cellRight - 1, b, cellRight - 1, bottom - 1, guide);
        }
    }
    canvas.restore();
}

void GridView::drawHeaderColumnCells(Canvas& canvas, GraphicsRect rect)
{
    if (!(m_headerColumnWidth > 0) || getHeaderColumnWidth() <= 1)
        return;
    const double u = PixelsPerTextUnit();
    const double right = rect.x + rect.width, bottom = rect.y + rect.height;
    Paint& paint = Paint::reusable_PaintForText(canvas.ctx());
    paint.setFontFace("Helvetica", 11 * u);
    const double ascent = paint.ascent(), descent = paint.descent();
    const double r = rect.x + getHeaderColumnWidth();
    // The line beside the row titles starts at rect.y, so it also bounds the corner where the two
    // strips meet.
    canvas.drawRect(r - 1, rect.y, r, bottom, Paint::reusable_PaintForFill(kHeaderInk, canvas.ctx()));
    canvas.save();
    double clipTop = rect.y + getHeaderRowHeight();
    // Starts below the header row, so that rows scrolled upward can't paint over the corner, and
    // reaches to the right of the view for the dashed guide of a row being resized.
    canvas.clipRect(rect.x, clipTop, right, bottom);
    const int32_t frozen = GetFrozenRows();
    double runningY = getHeaderRowHeight();
    for (int32_t row = GetFrozenRowStart(); row < GetRowCount(); ++row) {
        if (frozen > 0 && row == frozen) {
            // As with the columns, the clip closes in once the frozen rows are done, so that the
            // titles of scrolled rows disappear beneath them.
            clipTop = rect.y + runningY;
            canvas.clipRect(rect.x, clipTop, right, bottom);
        }
        const double height = getRowHeight(row);
        // Frozen rows add rect.y and so stay put under scrolling; the other rows keep their sheet
        // position and move with the canvas.
        const double top = runningY + (row < frozen ? rect.y : 0);
        runningY += height;
        if (top >= bottom)
            break;
        // A row of zero height is hidden: it gets neither title nor separator, which would
        // otherwise land on the row above.
        if (height == 0)
            continue;
        const double cellBottom = top + height;
        if (cellBottom <= clipTop)
            continue;
        uint32_t titleColor = kHeaderInk;
        if (m_renderingForPrint) {
            // Paper shows no selection.
        } else if (rowSelected(row) || row == m_heightChangeRow - 1) {
            canvas.drawRect(rect.x, top, r - 1, cellBottom - 1,
                Paint::reusable_PaintForFill(m_headerBackgroundSelected, canvas.ctx()));
            titleColor = kSelectedTitleInk;
        } else if (rowInCurrentSelection(row)) {
            Paint& fill = Paint::reusable_PaintForFill(kHeaderInk, canvas.ctx());
            fill.setShader(LinearGradient::initWithLeft(
                0, top, 0, cellBottom - 1, kSelectionGradientTop, kSelectionGradientBottom, 0));
            canvas.drawRect(rect.x, top, r - 1, cellBottom - 1, fill);
        }
        Paint& text = Paint::reusable_PaintForText(canvas.ctx());
        text.setColor(titleColor);
        text.setTextAlign(Paint::kAlignCenter);
        // The same centring as in the header row, gathered into one division. For a row from 20 to
        // 40, ascent -10 and descent 3, the baseline is (60 + 13) / 2 - 3 = 33.5 and the box runs
        // from 23.5 to 36.5.
        canvas.drawText(WorkSheetViewController::rowTitleAtIndex(row)->View(), (rect.x + r - 1) / 2,
            (top + cellBottom + descent - ascent) / 2 - descent, text);
        canvas.drawRect(
            rect.x, cellBottom - 1, r - 1, cellBottom, Paint::reusable_PaintForFill(kHeaderInk, canvas.ctx()));
        if (row == m_heightChangeRow - 1) {
            Paint& guide = Paint::reusable_PaintForStroke(kHeaderInk, canvas.ctx(), 3);
            guide.setPathEffect(DashPathEffect::initWithFloats({ 10, 5 }, 0));
            canvas.drawLine(r, cellBottom - 1, right - 1, cellBottom - 1, guide);
        }
    }
    canvas.restore();
}

// Works out the geometry drawGridSections and drawFloatingItems both use, so that cells and
// objects agree on where panes meet. The offset is the top left of the scrolled rect, not a cell
// position.
GridView::Panes GridView::panes(GraphicsPoint offset) const
{
    Panes p;
    p.frozenCols = GetFrozenCols();
    p.colStart = GetFrozenColStart();
    p.frozenRows = GetFrozenRows();
    p.rowStart = GetFrozenRowStart();
    const double hw = getHeaderColumnWidth(), hh = getHeaderRowHeight();
    const double xs = XFromColNormalised(p.colStart), ys = YFromRowNormalised(p.rowStart);
    p.headerWidth = hw;
    p.headerHeight = hh;
    // The frozen columns run from colStart up to, but not including, frozenCols, so their width is
    // the difference of two column positions. Adding the offset keeps the edge still on screen
    // while the sheet scrolls.
    p.frozenRight = offset.x + hw + (XFromColNormalised(p.frozenCols) - xs);
    p.frozenBottom = offset.y + hh + (YFromRowNormalised(p.frozenRows) - ys);
    for (int rows = 0; rows < 2; ++rows) {
        // Index 0 is the frozen side and 1 the scrolling side. A shift takes sheet positions to
        // canvas positions; the frozen one adds the scroll offset to undo the canvas's own
        // movement. With hw 40, xs 0 and offset.x 100 the shifts are 140 and 40, which reach the
        // screen as 40 and -60.
        for (int cols = 0; cols < 2; ++cols)
            p.shift[rows][cols] = { hw - xs + (cols ? 0 : offset.x), hh - ys + (rows ? 0 : offset.y) };
    }
    return p;
}

// Bit 0 of i picks the scrolling columns and bit 1 the scrolling rows, so 0 is the frozen corner
// and 3 the freely scrolling body. The edges are in canvas coordinates, before the pane's shift.
// The outputs are left unset when the pane doesn't exist.
bool GridView::Panes::clip(int i, GraphicsRect rect, double& left, double& top, double& right, double& bottom) const
{
    const bool scrollingCols = i & 1, scrollingRows = i & 2;
    if ((!scrollingCols && frozenCols == 0) || (!scrollingRows && frozenRows == 0))
        return false;
    left = scrollingCols ? (frozenCols > 0 ? frozenRight : rect.x + headerWidth) : rect.x + headerWidth;
    right = scrollingCols ? rect.x + rect.width : frozenRight;
    top = scrollingRows ? (frozenRows > 0 ? frozenBottom : rect.y + headerHeight) : rect.y + headerHeight;
    bottom = scrollingRows ? rect.y + rect.height : frozenBottom;
    // False also when nothing of the pane is in view, as when the frozen columns alone are wider
    // than rect and leave the scrolling side a negative width.
    return right > left && bottom > top;
}

void GridView::drawGridSections(Canvas& canvas, GraphicsRect rect)
{
    const Panes p = panes({ rect.x, rect.y });
    for (int i = 0; i < 4; ++i) {
        const bool scrollingCols = i & 1, scrollingRows = i & 2;
        double clipLeft, clipTop, clipRight, clipBottom;
        if (!p.clip(i, rect, clipLeft, clipTop, clipRight, clipBottom))
            continue;
        const double dx = p.shift[scrollingRows][scrollingCols].x;
        const double dy = p.shift[scrollingRows][scrollingCols].y;
        // These ranges hold for frozen panes, whose columns and rows are known from the start. A
        // scrolling direction replaces its pair below.
        int32_t firstCol = p.colStart, endCol = p.frozenCols, firstRow = p.rowStart, endRow = p.frozenRows;
        if (scrollingCols) {
            // Subtracting the shift turns a clip edge back into a sheet position. With rect.x 100,
            // a header of 40 and dx 40, the left edge 140 becomes 100, which lies in column 1 if
            // columns are 64 wide. The one added at the right makes the end exclusive, so a partly
            // shown last column is drawn.
            firstCol = colFromXNormalised(clipLeft - dx);
            endCol = colFromXNormalised(clipRight - dx) + 1;
        }
        if (scrollingRows) {
            firstRow = rowFromYNormalised(clipTop - dy);
            endRow = rowFromYNormalised(clipBottom - dy) + 1;
        }
        // A whole sheet prints its used area (fitPrintRenderToRect scales
        // that to the page): the empty columns and rows a tall sheet's
        // small scale brings onto the page are not walked. Nor are those of
        // a printed range past the used area, which a range of the whole
        // sheet would otherwise walk cell by cell. Text flowing out of the
        // used area still runs on into the columns shown, also on a page
        // wholly past them (one column of it walked).
        const int32_t shownEndCol = endCol;
        if (m_renderingForPrint) {
            if (Worksheet* sheet = worksheet()) {
                // With 5 used columns and a page showing columns 8 to 15, endCol becomes max(5, 9)
                // = 9 while shownEndCol stays 16: column 8 is walked so that text from the left
                // can be found. Rows have no such minimum, so a page wholly below the used rows
                // walks none.
                endCol = std::min(endCol, std::max(std::clamp(sheet->GetColCount(), 1, kMaxColumns), firstCol + 1));
                endRow = std::min(endRow, std::clamp(sheet->GetRowCount(), 1, kMaxRows));
            }
        }
        // A border on the first column's left or the first row's top is
        // drawn just outside the cell, where the window's header edge is:
        // the page, which has no headers, shows it.
        if (m_renderingForPrint) {
            const double edge = kPrintBorderReach * PixelsPerTextUnit();
            // Applies just to a pane that begins at the page's own edge. Widening one that begins
            // at the frozen edge would let it paint over its frozen neighbour.
            if (clipLeft <= rect.x + p.headerWidth)
                clipLeft -= edge;
            if (clipTop <= rect.y + p.headerHeight)
                clipTop -= edge;
        }
        canvas.save();
        // The clip is given in canvas coordinates and so must come before the translate. After the
        // translate, drawing uses plain sheet positions.
        canvas.clipRect(clipLeft, clipTop, clipRight, clipBottom);
        canvas.translate(dx, dy);
        drawCellValues(canvas, firstCol, endCol, firstRow, endRow, std::max(endCol, shownEndCol));
        if (!m_renderingForPrint)
            drawSelectedRegions(canvas);
        canvas.restore();
    }
}

void GridView::drawFloatingItems(Canvas& canvas, GraphicsRect rect)
{
    if (viewObjects().empty())
        return;
    GraphicsContext* context = canvas.ctx();
    if (!context)
        return;
    // An object across a pane's edge shows its part in each pane.
    const Panes p = panes({ rect.x, rect.y });
    for (int i = 0; i < 4; ++i) {
        double left, top, right, bottom;
        if (!p.clip(i, rect, left, top, right, bottom))
            continue;
        const GraphicsPoint shift = p.shift[bool(i & 2)][bool(i & 1)];
        canvas.save();
        canvas.clipRect(left, top, right, bottom);
        // The objects are drawn in sheet positions, like the cells, so they need the same clip
        // followed by the same shift. The whole set is drawn again for each pane and the clip cuts
        // it to that pane's part.
        canvas.translate(shift.x, shift.y);
        drawFramesInContext(*context);
        canvas.restore();
    }
}

// Records are indexed by sheet column, so col must not be negative: the cast would turn it into a
// huge size. Growing the vector may move the records, which makes references taken earlier
// invalid.
CellDrawingInfo& GridView::cacheEntry(int32_t col)
{
    if (size_t(col) >= m_cellDrawingInfoCache.size())
        m_cellDrawingInfoCache.resize(size_t(col) + 1);
    return m_cellDrawingInfoCache[size_t(col)];
}

void GridView::drawCellValues(
    Canvas& canvas, int32_t firstCol, int32_t endCol, int32_t firstRow, int32_t endRow, int32_t flowEndCol)
{
    Worksheet* sheet = worksheet();
    if (!sheet)
        return;
    firstCol = std::clamp(firstCol, 0, kLastColumnIndex);
    // An end past the last column (XFD) is the sheet's end: XFD is drawn too.
    endCol = std::clamp(endCol, 0, kLastColumnIndex + 1);
    firstRow = std::clamp(firstRow, 0, kMaxRows);
    endRow = std::clamp(endRow, 0, kMaxRows);
    if (firstCol >= endCol)
        return;
    const bool gridlines = !m_renderingForPrint && sheet->GetShowGridlines();
    // Text may flow at least as far as the cells drawn, so the lower bound is the clamped endCol.
    // This must follow the clamping of endCol above.
    flowEndCol = std::clamp(flowEndCol, endCol, kLastColumnIndex + 1);
    // An area past what a screen or page shows (a printed sheet whose cells
    // reach its far corner) is drawn by its stored cells, not address by
    // address: rows without cells, and no merged block starting in them,
    // are passed over, and in the others only the columns around their
    // cells and blocks are visited (the fills of empty cells elsewhere,
    // from row, column or conditional formats, are not drawn).
    const bool sparse = int64_t(endRow - firstRow) * (endCol - firstCol) > kDenseDrawingAddresses;
    std::vector<int32_t> mergeRows;
    if (sparse) {
        if (const std::vector<CellHolder>* merges = sheet->GetMergeInfo()) {
            for (const CellHolder& merge : *merges) {
                const int64_t lastRow = int64_t(merge.m_uiRow) + std::max(merge.m_uiRowsMerged, 0);
                // Notes the row at which a block gets painted: its own top row, or firstRow if it
                // starts higher up. A block over rows 3 to 10 in an area from row 5 is entered as
                // 5. The list is sorted afterwards because the row loop uses a binary search.
                if (lastRow >= firstRow && merge.m_uiRow < endRow)
                    mergeRows.push_back(std::max(merge.m_uiRow, firstRow));
            }
        }
        std::sort(mergeRows.begin(), mergeRows.end());
    }
    // One run of columns of a row: set up from the text that may flow into
    // it from either side, then drawn; spanFlowEnd is how far its last text
    // may flow on to the right.
    const auto drawSpan = [&](int32_t row, double y, double height, int32_t spanFirst, int32_t spanEnd,
                              int32_t spanFlowEnd) {
        // The search may step out of the span to a cell whose text runs into it. That cell is set
        // up and its text drawn, but backgrounds, gridlines and borders keep to the span itself.
        const int32_t overlapLeft = findPossibleOverlapToLeft(spanFirst, row);
        const int32_t overlapRight = std::min(findPossibleOverlapToRight(spanEnd - 1, row) + 1, kLastColumnIndex + 1);
        // Grows the cache to the span's furthest column up front, so the passes below can index it
        // directly without a bounds check.
        cacheEntry(overlapRight - 1);
        double x = XFromColNormalised(overlapLeft);
        for (int32_t col = overlapLeft; col < overlapRight; ++col) {
            const double width = getColumnWidth(col);
            // x is carried on unrounded and truncated inside the call, so rounding doesn't add up.
            // Widths of 10.5 start columns at 0, 10 and 21, where adding truncated widths would
            // give 0, 10 and 20 and drift from the header.
            setupCellDrawingInfo(firstCol, endCol, firstRow, col, row, x, y, width, height);
            x += width;
        }
        // The empty columns past the span that a printed range shows: the
        // row's last text flows on into them as far as it is wide.
        int32_t overlapEnd = overlapRight;
        if (spanFlowEnd > overlapEnd) {
            const double reach = flowingTextReach(canvas, overlapLeft, overlapEnd);
            // Stops at the column where the text ends, so a short text costs few extra columns
            // even when the page shows many empty ones.
            while (overlapEnd < spanFlowEnd && x < reach) {
                const double width = getColumnWidth(overlapEnd);
                cacheEntry(overlapEnd);
                setupCellDrawingInfo(firstCol, endCol, firstRow, overlapEnd, row, x, y, width, height);
                x += width;
                ++overlapEnd;
            }
        }
        // Backgrounds for the whole span go down before its text. Drawn cell by cell, the fill of
        // a neighbour would cover text flowing into it.
        for (int32_t col = spanFirst; col < spanEnd; ++col) {
            CellDrawingInfo& info = m_cellDrawingInfoCache[size_t(col)];
            if (info.drawBackground)
                drawCellBackground(canvas, info);
            if (info.text && info.displayFormat) {
                drawDataBars(canvas, info);
                drawIconSets(canvas, info);
            }
        }
        // Covers the columns outside the span on both sides as well, since their text is what
        // flows in. The clip removes whatever falls outside the pane.
        for (int32_t col = overlapLeft; col < overlapEnd; ++col) {
            CellDrawingInfo& info = m_cellDrawingInfoCache[size_t(col)];
            if (info.text && info.text->Length() > 0)
                drawCellText(canvas, info, overlapLeft, overlapEnd);
        }
        if (gridlines) {
            for (int32_t col = spanFirst; col < spanEnd; ++col) {
                const CellDrawingInfo& info = m_cellDrawingInfoCache[size_t(col)];
                if (info.text)
                    drawCellGridLines(canvas, info, spanFirst, spanEnd, 1.0);
            }
        }
        // Borders come after the gridlines and so lie over them. A position covered by a merged
        // block has null text and is passed over here, as in the passes above.
        for (int32_t col = spanFirst; col < spanEnd; ++col) {
            const CellDrawingInfo& info = m_cellDrawingInfoCache[size_t(col)];
            if (info.text)
                drawCellBorders(canvas, info);
        }
        // The cache is shared by the spans and rows that follow, and drawCellGridLines reads a
        // neighbouring record, so whatever this span set up is cleared again.
        for (int32_t col = std::min(overlapLeft, spanFirst); col < std::max(overlapEnd, spanEnd); ++col)
            m_cellDrawingInfoCache[size_t(col)].reset();
    };
    std::vector<std::pair<int32_t, int32_t>> spans;
    double y = YFromRowNormalised(firstRow);
    for (int32_t row = firstRow; row < endRow; ++row) {
        const double height = getRowHeight(row);
        if (!(height > 0)) {
            // Skipped rows still go through the addition to y, here and in the sparse case below,
            // so that later rows keep their place.
            y += height;
            continue;
        }
        RefPtr<WorksheetRow> stored = sparse ? sheet->GetRow(row) : nullptr;
        const bool mergeStarts = sparse && std::binary_search(mergeRows.begin(), mergeRows.end(), row);
        if (sparse && (!stored || stored->GetCellCount() == 0) && !mergeStarts) {
            y += height;
            continue;
        }
        // The row's set-up, text and colour sections ask for the same
        // shown cells: each is made once.
        Worksheet::ShownCellsScope shown(*sheet);
        if (!sparse) {
            drawSpan(row, y, height, firstCol, endCol, flowEndCol);
        } else {
            // The row's stored cells and merged blocks, each with a few
            // columns before it (text aligned right flows into them), in
            // runs: the empty columns between them are not visited.
            spans.clear();
            // Expects columns in ascending order, since it compares with the last run alone. With
            // a lead of 8, cells in columns 10 and 15 give [2, 11) and [7, 16), joined to [2, 16);
            // a cell in column 40 opens [32, 41). A column left of firstCol clamps to an empty
            // range and is dropped.
            const auto add = [&](int64_t col) {
                const int32_t from = int32_t(std::clamp<int64_t>(col - kSparseLeadColumns, firstCol, endCol));
                const int32_t to = int32_t(std::clamp<int64_t>(col + 1, firstCol, endCol));
                if (from >= to)
                    return;
                if (!spans.empty() && from <= spans.back().second)
                    spans.back().second = std::max(spans.back().second, to);
                else
                    spans.emplace_back(from, to);
            };
            std::vector<int32_t> columns;
            if (stored) {
                for (const auto& [col, cell] : stored->GetOccupiedCells()) {
                    if (cell && int64_t(col) < endCol)
                        columns.push_back(int32_t(col));
                }
            }
            if (mergeStarts) {
                for (const CellHolder& merge : *sheet->GetMergeInfo()) {
                    const int64_t lastRow = int64_t(merge.m_uiRow) + std::max(merge.m_uiRowsMerged, 0);
                    // Must pick the blocks the same way mergeRows was filled. The lastRow test
                    // matters on the first row: a block over rows 1 to 2 in an area from row 5
                    // also gives max(1, 5) = 5, but it ended above the area.
                    if (std::max(merge.m_uiRow, firstRow) == row && lastRow >= firstRow)
                        columns.push_back(std::max(merge.m_uiCol, firstCol));
                }
            }
            std::sort(columns.begin(), columns.end());
            for (int32_t col : columns)
                add(col);
            for (size_t i = 0; i < spans.size(); ++i) {
                // Text flows up to the start of the next run, which looks to its own left and
                // draws the same text on from there. The last run may flow to the end of the
                // columns shown.
                const int32_t flowEnd = i + 1 < spans.size() ? spans[i + 1].first : flowEndCol;
                drawSpan(row, y, height, spans[i].first, spans[i].second, std::max(flowEnd, spans[i].second));
            }
        }
        y += height;
        // The empty positions' formats were only needed for this row.
        sheet->TrimDisplayFormats(kKeptDisplayFormats);
    }
}

int32_t GridView::findPossibleOverlapToLeft(int32_t col, int32_t row) const
{
    Worksheet* sheet = worksheet();
    if (!sheet)
        return col;
    // Walks left past hidden columns and cells of type 0; the first other cell decides. Starting
    // at column 5, with 4 and 3 of type 0 and a type 1 cell in 2, the result is 2, unless its
    // alignment is 2. If col itself holds something, the result is col either way.
    for (int32_t c = col; c >= 0; --c) {
        if (sheet->GetHideCol(c))
            continue;
        const int32_t type = sheet->GetCellDataType(c, row);
        if (type == 0)
            continue;
        return type == 1 && sheet->GetCellHAlign(c, row) != 2 ? c : col;
    }
    return col;
}

int32_t GridView::findPossibleOverlapToRight(int32_t col, int32_t row) const
{
    Worksheet* sheet = worksheet();
    if (!sheet)
        return col;
    RefPtr<WorksheetRow> rowObject = sheet->GetRow(row);
    // Bounds the search by the row's cell count, so a row that isn't stored returns col at once.
    // The result is an inclusive column; the caller adds one to make it an end.
    const int32_t count = rowObject ? int32_t(std::min<uint32_t>(rowObject->GetCellCount(), kMaxColumns)) : 0;
    for (int32_t c = col; c < count; ++c) {
        if (sheet->GetHideCol(c))
            continue;
        const int32_t type = sheet->GetCellDataType(c, row);
        if (type == 0)
            continue;
        const int32_t align = sheet->GetCellHAlign(c, row);
        // Flowing to the left takes alignment 1 or 2, whereas the search to the left accepts any
        // but 2. Text of alignment 1 can thus spread both ways.
        return type == 1 && (align == 1 || align == 2) ? c : col;
    }
    return col;
}

CellDrawingInfo& GridView::setupCellDrawingInfo(int32_t firstCol, int32_t endCol, int32_t firstRow, int32_t col,
    int32_t row, double x, double y, double width, double height)
{
    CellDrawingInfo& info = cacheEntry(col);
    GraphicsRect rect { Truncated(x), Truncated(y), Truncated(width), Truncated(height) };
    // Records are reused, so each of these fields is put back to its default before the early
    // return below. A column narrower than one unit leaves with null text and no background, which
    // the passes take as nothing to draw.
    info.col = col;
    info.row = row;
    info.text = nullptr;
    info.textForWidth = nullptr;
    info.runs = nullptr;
    info.textPadding = -1;
    info.textPadChar = u' ';
    info.displayFormat = nullptr;
    info.dataType = 0;
    info.showLeftBorder = true;
    info.iconWidth = 0;
    info.drawBackground = false;
    info.mergeInfo.reset();
    info.cellRect = rect;
    if (width < 1)
        return info;
    Worksheet* sheet = worksheet();
    info.mergeInfo = GetCellMergeInfo(col, row);
    info.drawBackground = true;
    bool visible = true;
    double left = rect.x, top = rect.y, right = rect.x + rect.width, bottom = rect.y + rect.height;
    if (const CellMergeInfo* merge = info.mergeInfo.get()) {
        const int32_t coveringCol = int32_t(merge->coveringCol), coveringRow = int32_t(merge->coveringRow);
        if (merge->coveredByMerge) {
            info.col = coveringCol;
            info.row = coveringRow;
            // One position paints the whole block: its top-left cell, or the first position inside
            // the area when that cell lies outside. For a block starting at column 2, row 3 and an
            // area from column 4, row 5, that is (4, 5). The rect still starts at the block's real
            // corner, so text and fill are placed as if all of it were in view.
            if (col == std::max(coveringCol, firstCol) && row == std::max(coveringRow, firstRow)) {
                left = Truncated(XFromColNormalised(coveringCol));
                top = Truncated(YFromRowNormalised(coveringRow));
            } else {
                visible = false;
                info.drawBackground = false;
            }
        } else {
            visible = col >= firstCol && col < endCol;
        }
        if (visible) {
            // mergeCols counts the columns beyond the first. A block at column 2 with mergeCols 2
            // covers 2, 3 and 4, so its right edge is where column 5 starts. The sum is widened
            // and capped at the sheet's end.
            if (merge->mergeCols > 0)
                right = Truncated(XFromColNormalised(
                    int32_t(std::min<int64_t>(int64_t(coveringCol) + merge->mergeCols + 1, kMaxColumns))));
            if (merge->mergeRows > 0)
                bottom = Truncated(YFromRowNormalised(
                    int32_t(std::min<int64_t>(int64_t(coveringRow) + merge->mergeRows + 1, kMaxRows))));
        }
    }
    if (visible && sheet) {
        // info.col and info.row may by now name the covering cell, so value, padding and format
        // come from the block's own cell. Positions not visible keep their null text.
        info.text = m_gridController->GetCellValue(info.col, info.row);
        // While the workbook shows stored results, a formula's stored result
        // is the cell whose text is placed.
        Workbook* workbook = sheet->GetWorkbook();
        const bool stored = workbook && workbook->GetShowStoredResults();
        RefPtr<Cell> cell
            = stored ? sheet->GetShownCell(info.col, info.row) : RefPtr<Cell>(sheet->GetCell(info.col, info.row));
        if (cell) {
            info.textForWidth = getTextForWidth(info.text.get(), cell.get());
            info.textPadding = cell->GetPaddingPos();
            if (info.textPadding >= 0)
                info.textPadChar = cell->GetPaddingChar();
            // Runs of a text shown as it is stored: no fill, no character
            // spaces.
            LowLevelCell* record = cell->GetLowLevelCell();
            if (record && info.textPadding < 0 && cell->GetCharacterSpaceCount() == 0) {
                RefPtr<CellTextRuns> runs = record->GetTextRuns();
                // Runs are ranges of the stored text and apply only if the text shown is the one
                // they cover; otherwise info.runs stays null.
                if (runs && runs->Covers(info.text.get()))
                    info.runs = std::move(runs);
            }
        }
        info.dataType = stored ? (cell ? cell->GetCellType_() : 0) : sheet->GetCellDataType(info.col, info.row);
    }
    info.cellRect = { left, top, right - left, bottom - top };
    info.displayFormat = sheet ? sheet->GetCellDisplayFormat(info.col, info.row) : nullptr;
    const CellFillFormat* fill = info.displayFormat ? info.displayFormat->GetFillFormat() : nullptr;
    // A fill stretched over a range is painted once, for the whole range, by its first shown
    // position. Repeating it would lay a translucent colour over itself.
    if (fill && fill->GetExtendedFillRange() && info.drawBackground
        && extendedFillAlreadyDrawn(col, row, *fill->GetExtendedFillRange(), firstCol, firstRow))
        info.drawBackground = false;
    return info;
}

bool GridView::extendedFillAlreadyDrawn(
    int32_t col, int32_t row, const WorksheetRegion& range, int32_t firstCol, int32_t firstRow) const
{
    // The scan stays within both the range and the area drawn, so columns left of the area don't
    // count as having painted the fill.
    firstCol = std::max<int64_t>(firstCol, range.m_col);
    firstRow = std::max<int64_t>(firstRow, range.m_row);
    // Any shown column before this one, or shown row above, means an earlier position had the
    // turn. For a range starting at (2, 2), position (2, 2) paints; if column 2 is hidden with
    // width 0, the turn passes to (3, 2).
    for (int32_t c = col - 1; c >= firstCol; --c) {
        if (getColumnWidth(c) > 0)
            return true;
    }
    for (int32_t r = row - 1; r >= firstRow; --r) {
        if (getRowHeight(r) > 0)
            return true;
    }
    return false;
}

void GridView::drawCellBackground(Canvas& canvas, const CellDrawingInfo& info)
{
    const CellFillFormat* fill = info.displayFormat ? info.displayFormat->GetFillFormat() : nullptr;
    if (!fill)
        return;
    GraphicsRect rect = info.cellRect;
    if (const std::optional<WorksheetRegion>& range = fill->GetExtendedFillRange()) {
        // The extended fill uses the full range's rect, even where it begins outside the pane, so
        // that a gradient runs over the range as a whole and isn't restarted at the cell.
        const double l = XFromColNormalised(int32_t(range->m_col));
        const double t = YFromRowNormalised(int32_t(range->m_row));
        const double r = XFromColNormalised(
            int32_t(std::clamp<int64_t>(int64_t(range->m_col) + range->m_colExtent, 0, kMaxColumns)));
        const double b
            = YFromRowNormalised(int32_t(std::clamp<int64_t>(int64_t(range->m_row) + range->m_rowExtent, 0, kMaxRows)));
        rect = { l, t, r - l, b - t };
    }
    // A gradient takes the place of the plain colour. Its rect starts one unit up and left and is
    // one larger, so it covers the same area as the plain fill below.
    if (const KelmoGradient* gradient = fill->GetBackgroundGradient()) {
        if (canvas.ctx())
            GradientHelper::drawCellGradient(
                *canvas.ctx(), gradient, { rect.x - 1, rect.y - 1, rect.width + 1, rect.height + 1 }, 0);
        return;
    }
    const uint32_t color = fill->GetBackgroundColor_();
    if ((color & 0xff) == 0)
        return;
    Paint& paint = Paint::reusable_PaintForFill(color, canvas.ctx());
    paint.setAntiAlias(false);
    // Reaches one unit up and left, over the place where the gridline of the cell above was drawn
    // with its row. Without it a grey line would remain along the top of a filled cell.
    canvas.drawRect(rect.x - 1, rect.y - 1, rect.x + rect.width, rect.y + rect.height, paint);
}

void GridView::drawCellGridLines(
    Canvas& canvas, const CellDrawingInfo& info, int32_t firstCol, int32_t endCol, double thickness)
{
    if (info.hasBackground())
        return;
    Worksheet* sheet = worksheet();
    if (!sheet)
        return;
    const GraphicsRect& rect = info.cellRect;
    const double left = rect.x, top = rect.y, right = rect.x + rect.width, bottom = rect.y + rect.height;
    Paint& paint = Paint::reusable_PaintForFill(kGridLineColor, canvas.ctx());
    paint.setAntiAlias(false);
    const CellBorderLineInfo* bottomLine = sheet->GetCellBorderDisplay(CellBorderFormat::kBottom, info.col, info.row);
    // A cell draws its own bottom and left lines; the other two sides are left to its neighbours.
    // The bottom line lies inside the rect, in its last unit, and gives way to a real border.
    if (!bottomLine || bottomLine->GetBorderStyle() == 0)
        canvas.drawRect(left, bottom - thickness, right, bottom, paint);
    const CellBorderLineInfo* leftLine = sheet->GetCellBorderDisplay(CellBorderFormat::kLeft, info.col, info.row);
    if ((leftLine && leftLine->GetBorderStyle() != 0) || !info.showLeftBorder)
        return;
    // The record's own index: a merged block's record names its top-left cell.
    const int64_t before = int64_t(&info - m_cellDrawingInfoCache.data()) - 1;
    // The left line lies in the last unit of the column before, so it would cut into that column's
    // fill. Columns outside the span are not looked at.
    if (before >= firstCol && before < endCol && m_cellDrawingInfoCache[size_t(before)].hasBackground())
        return;
    canvas.drawRect(left - thickness, top, left, bottom, paint);
}

} // namespace kelmo
