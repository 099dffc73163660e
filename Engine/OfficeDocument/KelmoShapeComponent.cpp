/*
 * Passes a component's internal-calls flag on to its parent; without a parent that is a
 * KelmoObjectHost, both methods answer false.
 */
#include "Engine/OfficeDocument/KelmoShapeComponent.h"

#include "Engine/OfficeDocument/KelmoObjectBase.h"

namespace kelmo {

bool KelmoShapeComponent::InternalCallsAllowed() const
{
    auto* host = DynamicCast<KelmoObjectHost>(m_pParent_);
    return host && host->InternalCallsAllowed();
}

bool KelmoShapeComponent::SetInternalCallsAllowed(bool allowed)
{
    auto* host = DynamicCast<KelmoObjectHost>(m_pParent_);
    return host ? host->SetInternalCallsAllowed(allowed) : false;
}

} // namespace kelmo
