/*
 * Plays a WMF object into a new image: the object and its header are checked first, then
 * PlayMetafileIntoImage runs the drawing callback.
 */
#include "App/Classes/UI/Canvas/UIWMF.h"

#include "App/Classes/UI/Canvas/MetafileImage.h"
#include "Engine/UILogic/UIWMFHelper.h"

namespace kelmo {

RefPtr<GraphicsContext> UIWMF::CGImageFromWMFObject(const WMFObject* wmf, double width, double height)
{
    if (!wmf || !wmf->m_pHeaderRecord)
        return nullptr;
    return PlayMetafileIntoImage(
        width, height, [&](QuviOSCanvas& canvas) { UIWMFHelper::drawWMFObject(wmf, canvas, width, height); });
}

} // namespace kelmo
