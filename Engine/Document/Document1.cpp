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

NamedStyle* Document1::AddNamedStyle(const String& name, int32_t type)
{
    Ref<NamedStyle> style = NamedStyle::Create(this);
    style->SetName(&name);
    style->SetStyleType(type);
    m_namedStyles.push_back(style);
    return m_namedStyles.back().get();
}

NamedStyle* Document1::FindStyleByName(const String* name)
{
    if (!name)
        return nullptr;
    for (const Ref<NamedStyle>& style : m_namedStyles) {
        if (style->GetName()->Equals(*name))
            return style.get();
    }
    return nullptr;
}

} // namespace kelmo
