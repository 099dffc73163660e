/*
 * Renders a WMF picture into a new bitmap context and returns it, or null for unusable input.
 * Drawing goes through the current context's canvas, so the new context is pushed before
 * CurrentCanvas is called and popped once the picture is drawn.
 */
#include "App/Classes/UI/UIWMF.h"

#include "App/Classes/UI/QuviOSCanvas.h"
#include "Engine/UILogic/UIWMFHelper.h"

#include <cmath>

namespace kelmo {

RefPtr<GraphicsContext> UIWMF::CGImageFromWMFObject(const WMFObject* wmf, double width, double height)
{
    if (!wmf || !wmf->m_pHeaderRecord || !std::isfinite(width) || !std::isfinite(height) || width < 1 || height < 1
        || width > QuvCanvas::kMaxImageSide || height > QuvCanvas::kMaxImageSide)
        return nullptr;
    // The limits above keep these casts in range. Fractions are dropped: a width of 100.7 makes
    // 100 pixels, though the drawing is still given 100.7.
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(int(width), int(height));
    if (!context)
        return nullptr;
    GraphicsContext::PushCurrent(*context);
    Ref<QuviOSCanvas> canvas = CurrentCanvas();
    // The context's states the metafile leaves open end with it.
    context->SaveState();
    UIWMFHelper::drawWMFObject(wmf, *canvas, width, height);
    GraphicsContext::PopCurrent();
    return context;
}

} // namespace kelmo
