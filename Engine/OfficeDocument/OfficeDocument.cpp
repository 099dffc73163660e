#include "Engine/OfficeDocument/OfficeDocument.h"

#include "Platform/Foundation/Date.h"

namespace kelmo {

void OfficeDocument::SetDirty(bool dirty)
{
    m_bDirty = dirty;
    if (dirty)
        m_dLastChangeTime = Date::Now()->SecondsSince1970();
}

bool OfficeDocument::SetInternalCallsAllowed(bool allowed)
{
    bool previous = m_bInternalCallsAllowed;
    m_bInternalCallsAllowed = allowed;
    return previous;
}

} // namespace kelmo
