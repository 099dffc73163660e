#include "Engine/Document/Document1.h"

#include "Engine/Document/DocumentContent.h"

namespace kelmo {

Document1::Document1()
{
    m_pDocumentContent = DocumentContent::Create(this);
}

Ref<Document1> Document1::CreateEmpty()
{
    return adoptRef(new Document1());
}

Ref<Document1> Document1::Create()
{
    Ref<Document1> document = CreateEmpty();
    document->GetDocumentContent()->NewSection_(BaseChildObject1::kAppend);
    return document;
}

} // namespace kelmo
