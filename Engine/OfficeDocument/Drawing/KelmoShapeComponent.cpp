/*
 * Passes the internal-calls flag between a component and its owner when that owner is a
 * KelmoObjectHost; any other owner gives false and is left untouched.
 */
#include "Engine/OfficeDocument/Drawing/KelmoShapeComponent.h"

#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"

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
