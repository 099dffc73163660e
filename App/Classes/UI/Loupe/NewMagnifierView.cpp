#include "App/Classes/UI/Loupe/NewMagnifierView.h"

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsPath.h"

#include <cmath>

namespace kelmo {

Ref<NewMagnifierView> NewMagnifierView::viewWithFrame(GraphicsRect frame)
{
    return adoptRef(new NewMagnifierView(frame));
}

NewMagnifierView::NewMagnifierView(GraphicsRect frame) : UIView(frame)
{
    setOpaque(false);
    setUserInteractionEnabled(false);
    setSelectionStyle(false);
}

void NewMagnifierView::setSelectionStyle(bool selection)
{
    m_selectionStyle = selection;
    const GraphicsRect b = bounds();
    setBounds({ b.x, b.y, selection ? kSelectionWidth : kCircleSize, selection ? kSelectionHeight : kCircleSize });
    setTouchPoint(m_touchPoint);
    setNeedsDisplay();
}

void NewMagnifierView::setTouchPoint(GraphicsPoint point)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    m_touchPoint = point;
    setCenter({ point.x - m_xOffset, point.y - m_yOffset });
}

double NewMagnifierView::magnification() const
{
    if (!m_selectionStyle)
        return kCircleMagnification;
    return m_lineHeight > 0 ? kSelectionMagnification * kMagnifiedLineHeight / m_lineHeight : kSelectionMagnification;
}

void NewMagnifierView::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    const GraphicsRect b { 0, 0, bounds().width, bounds().height };
    context->SaveState();
    if (m_selectionStyle) {
        context->ClipToRect(b);
    } else {
        Ref<GraphicsPath> circle = GraphicsPath::Create();
        circle->AddEllipse(b);
        context->BeginPath();
        context->AddPath(*circle);
        context->Clip();
    }
    context->SetFillColor({ 1, 1, 1, 1 });
    context->FillRect(b);
    if (m_viewref) {
        // The touch point at the middle, everything around it magnified.
        const double m = magnification();
        const GraphicsRect source = m_viewref->bounds();
        context->TranslateCTM(b.width / 2, b.height / 2);
        context->ScaleCTM(m, m);
        context->TranslateCTM(-(m_touchPoint.x - source.x), -(m_touchPoint.y - source.y));
        m_viewref->renderInContext(*context);
    }
    context->RestoreState();
}

} // namespace kelmo
