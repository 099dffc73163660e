#include "App/Classes/UI/Frames/ChartFrameView.h"

#include "App/Classes/UI/Canvas/QuviOSCanvas.h"
#include "App/Classes/UI/Frames/PathAction.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"

#include <cmath>

namespace kelmo {

ChartFrameView::ChartFrameView(GraphicsRect frame)
    : ShapeFrameView(frame),
      m_chartHelper(std::make_unique<UIChartHelper>())
{
}

KELMO_FRAME_KIND_INIT(ChartFrameView)

void ChartFrameView::SetPixelsPerLogicalUnit(double pixels)
{
    ShapeFrameView::SetPixelsPerLogicalUnit(pixels);
    if (std::isfinite(pixels) && pixels > 0)
        m_chartHelper->m_fUnit = float(pixels);
}

void ChartFrameView::drawRect(const GraphicsRect& dirty)
{
    auto* chart = dynamic_cast<KelmoChartBase*>(dorvelItem());
    if (chart && GraphicsContext::GetCurrent()) {
        const GraphicsRect inner = GetRectInner();
        if (inner.width > 0 && inner.height > 0) {
            m_chartHelper->m_rectInner = { inner.x, inner.y, inner.width, inner.height };
            m_chartHelper->m_bAreaPicturePainted = paintAreaPicture(*chart, inner);
            Ref<QuviOSCanvas> canvas = CurrentCanvas();
            canvas->saveState();
            m_chartHelper->drawOther(chart, *canvas, float(ChartZoom(*chart, inner)));
            canvas->restoreState();
        }
    }
    ShapeFrameView::drawRect(dirty);
}

bool ChartFrameView::paintAreaPicture(KelmoChartBase& chart, const GraphicsRect& inner)
{
    // The chart area's picture, stretched or tiled as a shape's picture
    // fill is painted; the renderer draws over it.
    const KelmoFillStyle* fill = chart.GetFillStyle();
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context || !fill || fill->GetFillType() != KelmoFillStyle::kFillPicture || !fill->GetImage())
        return false;
    Ref<PathAction> painter = PathAction::object();
    painter->m_rect = inner;
    painter->scaleFactor = float(PixelsFromPoints(1));
    context->SaveState();
    context->BeginPath();
    context->AddRect(inner);
    painter->FillWithFillStyle(*context, fill, inner, 0);
    context->RestoreState();
    return true;
}

double ChartFrameView::ChartZoom(KelmoChartBase& chart, const GraphicsRect& inner) const
{
    // The zoom is the frame's view units per logical unit over the units
    // the renderer lays a logical unit out at. Holders differ in what their
    // scale factor means (the grid's is a zoom, a slide's its points per
    // inch), so the frame's own size against the chart's tells it.
    double left = 0, top = 0, right = 0, bottom = 0;
    chart.GetDisplayExtent(&left, &top, &right, &bottom);
    const double logicalWidth = std::abs(right - left);
    const double unit = m_chartHelper->m_fUnit > 0 ? m_chartHelper->m_fUnit : 72;
    const double zoom = logicalWidth > 0 ? inner.width / (logicalWidth * unit) : getScaleFactor();
    return std::isfinite(zoom) && zoom > 0 ? zoom : 1;
}

} // namespace kelmo
