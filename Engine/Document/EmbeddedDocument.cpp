#include "Engine/Document/EmbeddedDocument.h"

#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/FloatingItem.h"
#include "Engine/Document/InlineItem.h"
#include "Engine/OfficeDocument/KelmoDocumentObject.h"

namespace kelmo {

EmbeddedDocument::EmbeddedDocument()
{
    m_pDocumentContent = DocumentContent::Create(this);
}

Ref<EmbeddedDocument> EmbeddedDocument::Create()
{
    Ref<EmbeddedDocument> document = adoptRef(new EmbeddedDocument());
    document->GetDocumentContent()->NewSection_(BaseChildObject1::kAppend);
    return document;
}

DocumentBase* EmbeddedDocument::GetRootDocument()
{
    if (!m_pEmbeddedText)
        return nullptr;
    Object* host = m_pEmbeddedText->GetRootParent();
    if (auto* floating = DynamicCast<FloatingItem>(host))
        return floating->GetObjectAnchor() ? floating->GetObjectAnchor()->GetRootDocument() : nullptr;
    if (auto* item = DynamicCast<InlineItem>(host))
        return item->GetRootDocument();
    return DynamicCast<DocumentBase>(host);
}

OfficeDocument* EmbeddedDocument::GetInternalCallsHolder()
{
    DocumentBase* root = GetRootDocument();
    return root && root != this ? root->GetInternalCallsHolder() : this;
}

} // namespace kelmo
