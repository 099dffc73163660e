#include "App/Classes/UI/UIEMF.h"

#include "App/Classes/UI/QuviOSCanvas.h"
#include "Engine/UILogic/UIEMFHelper.h"
#include "Platform/Foundation/Exception.h"

#include <cmath>

namespace kelmo {

RefPtr<GraphicsContext> UIEMF::CGImageFromEMFObject(const EMFObject* emf, double width, double height)
{
    if (!emf || !emf->m_pHeaderRecord || !std::isfinite(width) || !std::isfinite(height) || width < 1 || height < 1
        || width > QuvCanvas::kMaxImageSide || height > QuvCanvas::kMaxImageSide)
        return nullptr;
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(int(width), int(height));
    if (!context)
        return nullptr;
    GraphicsContext::PushCurrent(*context);
    Ref<QuviOSCanvas> canvas = CurrentCanvas();
    // The context's states the metafile leaves open end with it.
    context->SaveState();
    const int32_t quality = canvas->GetInterpolationQuality();
    canvas->SetInterpolationQuality(3);
    try {
        UIEMFHelper::drawEMFObject(emf, *canvas, width, height);
    } catch (const EngineException&) {
        // A bitmap too large for memory leaves the picture drawn so far.
    }
    canvas->SetInterpolationQuality(quality);
    GraphicsContext::PopCurrent();
    return context;
}

} // namespace kelmo
