// Printing the grid: one page per worksheet, each scaled down to its page,
// or the selected range of the current sheet scaled to one page.

#include "App/Classes/UI/Grid/GridView.h"

#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

void GridView::prepareForPrintRendering(GraphicsRect)
{
    m_previousContentOffset = GetContentOffset();
    m_previousWorksheetIndex = m_gridController ? m_gridController->currentWorksheetIndex() : 0;
    m_previousScaleFactor = getScaleFactor();
    // Frozen panes keep rows and columns on screen while the rest scrolls; a
    // page does not scroll. Split in panes, a printed range would show the
    // frozen rows and columns over its own first ones, and a block across a
    // pane's edge would print its text once per pane.
    m_printJob = true;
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
    if (!SpansCells(m_selectedRegion) && m_gridController)
        m_gridController->setWorksheetIndex(page);
    fitPrintRenderToRect(rect, context);
}

void GridView::drawPage(int32_t, GraphicsContext& context, GraphicsRect rect)
{
    m_renderingForPrint = true;
    // The context carries the page's scale: the page area in the grid's
    // zoom-1 units.
    const double s = m_printScale > 0 ? m_printScale : 1;
    doDrawRect(context, { rect.x / s, rect.y / s, rect.width / s, rect.height / s });
}

void GridView::finishPrintRendering()
{
    m_printJob = false;
    m_printHeadings = false;
    m_printScale = 1;
    SetContentOffset(m_previousContentOffset);
    setScaleFactor(m_previousScaleFactor);
    if (m_gridController)
        m_gridController->setWorksheetIndex(m_previousWorksheetIndex);
}

void GridView::fitPrintRenderToRect(GraphicsRect rect, GraphicsContext& context)
{
    // The page shows the cells as the sheet shows them at zoom 1, scaled as
    // a picture: the grid stays at scale 1 and the context takes the page's
    // scale. Drawn at the page's scale instead, the margins' floor, whole-unit
    // cell edges and text widths would not shrink with the cells, and a
    // shrunk page would show "#" and wrap where the sheet does not.
    setScaleFactor(1);
    m_printScale = 1;
    const Region& region = m_selectedRegion;
    const bool range = SpansCells(region);
    Worksheet* sheet = worksheet();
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
    const double hw = getHeaderColumnWidth(), hh = getHeaderRowHeight();
    double k = range ? rw / (width + hw) : rw / std::max(rw, width);
    double scaledHeight = height * k;
    if (!range)
        scaledHeight = std::max(scaledHeight, rh);
    // A range's page holds the header band above it as well: fitted by the
    // range's height alone, its last rows would fall below the page.
    const double heightToFit = range ? (height + hh) * k : scaledHeight;
    double scale = k;
    if (heightToFit > 0 && rh / heightToFit < 1)
        scale = k * (rh / heightToFit);
    // An empty or degenerate page keeps scale 1.
    if (!std::isfinite(scale) || scale <= 0)
        scale = 1;
    SetContentOffset({ 0, 0 });
    if (range) {
        const double ax = XFromCol(region.col) - hw;
        const double ay = YFromRow(region.row) - hh;
        m_additionalContentOffset = { -ax, -ay };
        SetContentOffset({ ax, ay });
        // Only the range prints: cells right of and below it stay off the
        // page even when its height scaled it below the page width.
        context.ClipToRect({ rect.x, rect.y, std::min(rw, (width + hw) * scale),
            (std::min(scaledHeight / scale, height) + hh) * scale });
    } else {
        m_additionalContentOffset = { rect.x / scale, rect.y / scale };
    }
    context.ScaleCTM(scale, scale);
    m_printScale = scale;
}

} // namespace kelmo
