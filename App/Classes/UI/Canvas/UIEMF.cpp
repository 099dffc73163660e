/*
 * Plays an EMF object into a new image through PlayMetafileIntoImage, raising the interpolation
 * quality while the records are drawn.
 */
#include "App/Classes/UI/Canvas/UIEMF.h"

#include "App/Classes/UI/Canvas/MetafileImage.h"
#include "Engine/UILogic/UIEMFHelper.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

RefPtr<GraphicsContext> UIEMF::CGImageFromEMFObject(const EMFObject* emf, double width, double height)
{
    if (!emf || !emf->m_pHeaderRecord)
        return nullptr;
    return PlayMetafileIntoImage(width, height, [&](QuviOSCanvas& canvas) {
        const int32_t quality = canvas.GetInterpolationQuality();
        canvas.SetInterpolationQuality(3);
        try {
            UIEMFHelper::drawEMFObject(emf, canvas, width, height);
        } catch (const EngineException&) {
            // A bitmap too large for memory leaves the picture drawn so far.
        }
        // This also runs after a caught EngineException, so the canvas gets its earlier quality
        // back even when the picture is cut short.
        canvas.SetInterpolationQuality(quality);
    });
}

} // namespace kelmo
