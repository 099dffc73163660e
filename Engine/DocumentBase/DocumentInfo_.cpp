#include "Engine/DocumentBase/DocumentInfo_.h"

#include "Engine/Base/Drawing/AngleHelper.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"

#include <cmath>

namespace kelmo {

namespace {

// The wrapper of the item whose own graphic the object is; none for an
// object inside a group, which is written with its group.
DocumentGraphicWrapper* OwnWrapper(KelmoObjectBase* object)
{
    Object* host = object ? object->GetRootParent() : nullptr;
    DocumentGraphicWrapper* wrapper = nullptr;
    if (auto* floating = DynamicCast<FloatingItem>(host))
        wrapper = floating->GetGraphicWrapper();
    else if (auto* item = DynamicCast<InlineItem>(host))
        wrapper = item->GetGraphicWrapper();
    return wrapper && wrapper->GetGraphic() == object ? wrapper : nullptr;
}

} // namespace

void DocumentInfo_::SetShapeAdjustValue(KelmoObjectBase* object, uint32_t adjustId, double value)
{
    if (!DynamicCast<KelmoComplexShape>(object))
        return;
    if (DocumentGraphicWrapper* wrapper = OwnWrapper(object))
        wrapper->LowLevelSetAdjustValues(std::pair(adjustId, value));
}

void DocumentInfo_::SetShapeRotation(KelmoObjectBase* object, double radians)
{
    if (!std::isfinite(radians))
        return;
    if (DocumentGraphicWrapper* wrapper = OwnWrapper(object))
        wrapper->LowLevelSetRotation(AngleHelper::NormalizeRadians(radians, true));
}

} // namespace kelmo
