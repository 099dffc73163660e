#include "Engine/OfficeDocument/KelmoShapeComponent.h"

#include "Engine/OfficeDocument/KelmoObjectBase.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/Slide.h"

namespace kelmo {

bool KelmoShapeComponent::InternalCallsAllowed() const
{
    if (auto* object = DynamicCast<KelmoObjectBase>(m_pParent_))
        return object->InternalCallsAllowed();
    if (auto* slide = DynamicCast<Slide>(m_pParent_))
        return slide->InternalCallsAllowed();
    return false;
}

bool KelmoShapeComponent::SetInternalCallsAllowed(bool allowed)
{
    if (auto* object = DynamicCast<KelmoObjectBase>(m_pParent_))
        return object->SetInternalCallsAllowed(allowed);
    if (auto* slide = DynamicCast<Slide>(m_pParent_))
        return slide->SetInternalCallsAllowed(allowed);
    if (auto* layout = DynamicCast<LayoutSlide>(m_pParent_))
        return layout->SetInternalCallsAllowed(allowed);
    return false;
}

} // namespace kelmo
