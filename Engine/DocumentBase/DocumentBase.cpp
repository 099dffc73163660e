#include "Engine/DocumentBase/DocumentBase.h"

#include "Engine/DOC/DOCDocument.h"
#include "Engine/Document/BaseChildObject1.h"

namespace kelmo {

Ref<DocumentBase> DocumentBase::Create()
{
    return adoptRef(new DocumentBase());
}

DocumentBase::DocumentBase() = default;

DocumentBase::~DocumentBase() = default;

} // namespace kelmo
