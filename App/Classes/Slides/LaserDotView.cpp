/*
 * Draws the pointer's dot as nested red discs and reads the point a notification carries.
 */
#include "App/Classes/Slides/LaserDotView.h"

#include "Platform/Foundation/Dictionary.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>

namespace kelmo {

LaserDotView::LaserDotView() : UIView(GraphicsRect { 0, 0, kSide, kSide })
{
    // Not opaque and with a clear background, so the slide shows round the dot and through its
    // outer discs.
    setOpaque(false);
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    setUserInteractionEnabled(false);
    setTag(kTag);
}

Ref<LaserDotView> LaserDotView::Create()
{
    return adoptRef(new LaserDotView());
}

void LaserDotView::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    context->SaveState();
    GraphicsRect r = bounds();
    // Discs of the whole side, 8 points less and 16 less: a glow round a core.
    for (double alpha : { 0.2, 0.4, 1.0 }) {
        // The discs are 20, 12 and 4 points wide and overlap: the middle ring comes out at 1 - 0.8
        // × 0.6 = 0.52 red, the core at full red.
        context->SetFillColor(GraphicsColor { 1, 0, 0, alpha });
        context->FillEllipse(r);
        r = GraphicsRect { r.x + 4, r.y + 4, r.width - 8, r.height - 8 };
    }
    context->RestoreState();
}

bool LaserDotPoint::Get(const Dictionary* userInfo, std::u16string_view key, GraphicsPoint& point)
{
    // A missing key and a value of another type both give null, and point is then left untouched.
    const auto* value = userInfo ? dynamic_cast<const LaserDotPoint*>(userInfo->Find(key)) : nullptr;
    if (!value || !std::isfinite(value->point().x) || !std::isfinite(value->point().y))
        return false;
    point = value->point();
    return true;
}

} // namespace kelmo
