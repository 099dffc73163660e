/*
 * Finds the block before or after this one by asking the parent, which searches its own children;
 * a node without a parent has no neighbours and answers null.
 */
#include "Engine/Document/Tree/DocumentObject1.h"

#include "Engine/OfficeDocument/InternalCallsScope.h"

namespace kelmo {

BaseChildObject1* DocumentObject1::GetPrevDocumentObject()
{
    if (!GetParent())
        return nullptr;
    InternalCallsScope<BaseChildObject1> scope(*this);
    return GetParent()->GetPrevDocumentObject(this);
}

BaseChildObject1* DocumentObject1::GetNextDocumentObject()
{
    if (!GetParent())
        return nullptr;
    InternalCallsScope<BaseChildObject1> scope(*this);
    return GetParent()->GetNextDocumentObject(this);
}

} // namespace kelmo
