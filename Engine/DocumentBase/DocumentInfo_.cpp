#include "Engine/DocumentBase/DocumentInfo_.h"

#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"

namespace kelmo {

void DocumentInfo_::SetShapeAdjustValue(KelmoObjectBase* object, uint32_t adjustId, double value)
{
    auto* shape = DynamicCast<KelmoComplexShape>(object);
    if (!shape)
        return;
    Object* host = shape->GetRootParent();
    DocumentGraphicWrapper* wrapper = nullptr;
    if (auto* floating = DynamicCast<FloatingItem>(host))
        wrapper = floating->GetGraphicWrapper();
    else if (auto* item = DynamicCast<InlineItem>(host))
        wrapper = item->GetGraphicWrapper();
    // Only the item's own graphic has a drawing of its own in the backing;
    // a shape inside a group is written with its group.
    if (wrapper && wrapper->GetGraphic() == shape)
        wrapper->LowLevelSetAdjustValues(std::pair(adjustId, value));
}

} // namespace kelmo
