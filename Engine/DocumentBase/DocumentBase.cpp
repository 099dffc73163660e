#include "Engine/DocumentBase/DocumentBase.h"

#include "Engine/Document/DocumentContent.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"

namespace kelmo {

Ref<DocumentBase> DocumentBase::Create()
{
    return adoptRef(new DocumentBase());
}

DocumentBase::DocumentBase() = default;

DocumentBase::~DocumentBase()
{
    // A content root kept past its document must not reach it.
    if (DocumentContent* content = GetDocumentContent()) {
        if (content->GetDocument() == this)
            content->SetDocument_(nullptr);
    }
}

DocumentContent* DocumentBase::GetDocumentContent() const
{
    BaseChildObject1* root = m_pDocumentContent.get();
    return root && root->IsKind(NodeKind::DocumentContent) ? static_cast<DocumentContent*>(root) : nullptr;
}

} // namespace kelmo
