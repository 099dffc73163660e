/*
 * Runs a playback callback against a fresh image context and hands that context back, or null when
 * the size is refused or the context cannot be made.
 */
#include "App/Classes/UI/Canvas/MetafileImage.h"

#include <cmath>

namespace kelmo {

RefPtr<GraphicsContext> PlayMetafileIntoImage(
    double width, double height, const std::function<void(QuviOSCanvas&)>& play)
{
    if (!std::isfinite(width) || !std::isfinite(height) || width < 1 || height < 1 || width > QuvCanvas::kMaxImageSide
        || height > QuvCanvas::kMaxImageSide)
        return nullptr;
    // The casts drop the fraction: 10.9 by 5.2 gives 10 by 5 pixels.
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(int(width), int(height));
    if (!context)
        return nullptr;
    GraphicsContext::PushCurrent(*context);
    Ref<QuviOSCanvas> canvas = CurrentCanvas();
    context->SaveState();
    play(*canvas);
    GraphicsContext::PopCurrent();
    return context;
}

} // namespace kelmo
