// Printing the grid: one page per worksheet, each scaled down to its page,
// or the selected range of the current sheet scaled to one page.

#include "App/Classes/UI/GridView.h"

#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

// Keeps the offset, sheet index and scale that the page setup overwrites. It must run before the
// first page, since finishPrintRendering restores from these three.
void GridView::prepareForPrintRendering(GraphicsRect)
{
    m_previousContentOffset = GetContentOffset();
    m_previousWorksheetIndex = m_gridController ? m_gridController->currentWorksheetIndex() : 0;
    m_previousScaleFactor = getScaleFactor();
    SetContentOffset({ 0, 0 });
}

int32_t GridView::numberOfPrintPages() const
{
    if (SpansCells(m_selectedRegion))
        return 1;
    Workbook* workbook = m_gridController ? m_gridController->workbook() : nullptr;
    return workbook ? int32_t(workbook->GetWorksheetCount()) : 0;
}

void GridView::prepareForPrintPage(int32_t page, GraphicsRect rect, GraphicsContext& context)
{
    // The page number is used directly as the worksheet index: page 2 shows sheet index 2. With a
    // range selected the current sheet stays.
    if (!SpansCells(m_selectedRegion) && m_gridController)
        m_gridController->setWorksheetIndex(page);
    fitPrintRenderToRect(rect, context);
}

void GridView::drawPage(int32_t, GraphicsContext& context, GraphicsRect rect)
{
    m_renderingForPrint = true;
    doDrawRect(context, rect);
}

void GridView::finishPrintRendering()
{
    SetContentOffset(m_previousContentOffset);
    setScaleFactor(m_previousScaleFactor);
    if (m_gridController)
        m_gridController->setWorksheetIndex(m_previousWorksheetIndex);
}

void GridView::fitPrintRenderToRect(GraphicsRect rect, GraphicsContext& context)
{
    // The factor worked out below is set as an absolute scale, so the sizes must be measured at 1;
    // otherwise the previous page's scale would enter the result.
    setScaleFactor(1);
    const Region& region = m_selectedRegion;
    const bool range = SpansCells(region);
    Worksheet* sheet = worksheet();
    // Summed in 64 bits so a start plus a huge extent cannot overflow before the limit applies. A
    // negative extent counts as zero.
    const int64_t colEnd = std::min<int64_t>(int64_t(region.col) + std::max(region.colExtent, 0), kMaxColumns);
    const int64_t rowEnd = std::min<int64_t>(int64_t(region.row) + std::max(region.rowExtent, 0), kMaxRows);
    double width, height;
    if (range) {
        width = XFromCol(int32_t(colEnd)) - XFromCol(region.col);
        height = YFromRow(int32_t(rowEnd)) - YFromRow(region.row);
    } else {
        width = XFromCol(sheet ? std::min(sheet->GetColCount(), kMaxColumns) : 0);
        height = YFromRow(sheet ? std::min(sheet->GetRowCount(), kMaxRows) : 0);
    }
    const double rw = rect.width, rh = rect.height;
    // A range is scaled up or down until it and the header column fill the page width. A whole
    // sheet is only ever shrunk: on a page 600 wide, a sheet 400 wide keeps 1 and one 1200 wide
    // gets 0.5.
    double k = range ? rw / (width + getHeaderColumnWidth()) : rw / std::max(rw, width);
    double scaledHeight = height * k;
    if (!range)
        scaledHeight = std::max(scaledHeight, rh);
    double scale = k;
    // Shrinks further when the height still overflows. On a 600 by 800 page, a sheet 1200 by 3200
    // has k 0.5 and scaled height 1600, so the scale becomes 0.25 and the sheet prints 300 by 800.
    if (scaledHeight > 0 && rh / scaledHeight < 1)
        scale = k * (rh / scaledHeight);
    // An empty or degenerate page keeps scale 1.
    if (!std::isfinite(scale) || scale <= 0)
        scale = 1;
    SetContentOffset({ 0, 0 });
    setScaleFactor(scale);
    if (range) {
        // Measured again because the scale has changed since. Subtracting the headers leaves room
        // for them before the range's first cell.
        const double ax = XFromCol(region.col) - getHeaderColumnWidth();
        const double ay = YFromRow(region.row) - getHeaderRowHeight();
        m_additionalContentOffset = { -ax, -ay };
        SetContentOffset({ ax, ay });
        // Only the range prints: cells right of and below it stay off the
        // page even when its height scaled it below the page width.
        const double rangeWidth = XFromCol(int32_t(colEnd)) - XFromCol(region.col);
        const double rangeHeight = YFromRow(int32_t(rowEnd)) - YFromRow(region.row);
        context.ClipToRect({ rect.x, rect.y, std::min(rw, rangeWidth + getHeaderColumnWidth()),
            std::min(scaledHeight, rangeHeight) + getHeaderRowHeight() });
    } else {
        m_additionalContentOffset = { rect.x, rect.y };
    }
}

} // namespace kelmo
