#include "Engine/DocumentBase/DocumentBase.h"

#include "Engine/Document/BaseChildObject1.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"

namespace kelmo {

Ref<DocumentBase> DocumentBase::Create()
{
    return adoptRef(new DocumentBase());
}

DocumentBase::DocumentBase() = default;

DocumentBase::~DocumentBase() = default;

} // namespace kelmo
