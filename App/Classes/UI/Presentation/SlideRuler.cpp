/*
 * Adds lines for the active object's edges on top of what the base ruler draws. The positions are
 * worked out afresh on each draw from the associated view's active frame, so no marker state has
 * to be kept in step with a drag. Working out positions is separate from stroking them, and when
 * there is no active frame only the base drawing remains.
 */
#include "App/Classes/UI/Presentation/SlideRuler.h"

#include "App/Classes/UI/Frames/BaseOfficeDocumentFrameView.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/Graphics/GraphicsContext.h"

namespace kelmo {

RefPtr<SlideRuler> SlideRuler::initWithFrame(GraphicsRect)
{
    BasicAssertFailed(
        "!\"initWithFrame not implemented. use initWithFrame:drawOptions:\"", __FILE_NAME__, __LINE__, __func__);
    return nullptr;
}

Ref<SlideRuler> SlideRuler::initWithFrame(GraphicsRect frame, unsigned drawOptions)
{
    Ref<SlideRuler> ruler = adoptRef(new SlideRuler(frame, drawOptions));
    ruler->m_bDrawCentreLine = true;
    return ruler;
}

std::optional<SlideRuler::EdgeMarkers> SlideRuler::shapeEdgeMarkers()
{
    // The cast gives null both for no view and for a view of another kind, so either case ends
    // without markers.
    auto* slideView = dynamic_cast<BaseOfficeDocumentFrameView*>(associatedView());
    BaseOfficeDocumentFrameView* active = slideView ? slideView->activeFrameView() : nullptr;
    if (!active)
        return std::nullopt;
    // The frame's position is shifted by the view offset to get ruler coordinates. On a vertical
    // ruler, an offset of 20 with an inner frame at y 50 and height 100 gives edges at 70 and 170
    // and a centre of 120.
    const GraphicsPoint origin = GetViewOffset();
    const GraphicsRect inner = active->GetInnerFrame();
    EdgeMarkers markers {};
    if (m_bVertical) {
        markers.first = origin.y + inner.y;
        markers.second = markers.first + inner.height;
    } else {
        markers.first = origin.x + inner.x;
        markers.second = markers.first + inner.width;
    }
    markers.centre = (markers.first + markers.second) / 2;
    return markers;
}

void SlideRuler::drawRect(const GraphicsRect& dirty)
{
    RulerBase::drawRect(dirty);
    if (GraphicsContext* context = GraphicsContext::GetCurrent())
        drawShapeEdgeMarkers(*context);
}

void SlideRuler::drawShapeEdgeMarkers(GraphicsContext& context)
{
    const std::optional<EdgeMarkers> markers = shapeEdgeMarkers();
    if (!markers)
        return;
    const double w = bounds().width, h = bounds().height;
    // The position runs along the ruler while the stroke spans its full thickness, so a vertical
    // ruler gets horizontal lines.
    auto line = [&](double at, const GraphicsColor& colour) {
        context.SetStrokeColor(colour);
        context.SetLineWidth(1);
        context.BeginPath();
        if (m_bVertical) {
            context.MoveTo(0, at);
            context.LineTo(w, at);
        } else {
            context.MoveTo(at, 0);
            context.LineTo(at, h);
        }
        context.StrokePath();
    };
    line(markers->first, kEdgeColor);
    line(markers->second, kEdgeColor);
    // Stroked last, so the centre line stays visible where it meets the edge lines of a very thin
    // object.
    if (m_bDrawCentreLine)
        line(markers->centre, kCentreColor);
}

} // namespace kelmo
