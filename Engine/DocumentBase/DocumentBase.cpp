#include "Engine/DocumentBase/DocumentBase.h"

#include "Engine/Document/CharacterStyle.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentParagraphStyle.h"
#include "Engine/Document/NonDocumentParagraphStyle.h"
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

CharacterStyle* DocumentBase::GetDocumentDefaultCharacterStyle() const
{
    return static_cast<CharacterStyle*>(m_pDefaultCharacterStyle.get());
}

ParagraphStyleBase* DocumentBase::GetDocumentDefaultParagraphStyle() const
{
    return static_cast<ParagraphStyleBase*>(m_pDefaultParagraphStyle.get());
}

void DocumentBase::SetDefaultCharacterStyle(RefPtr<CharacterStyle> style)
{
    if (style)
        style->SetOwner(this);
    m_pDefaultCharacterStyle = std::move(style);
}

void DocumentBase::SetDefaultParagraphStyle(RefPtr<ParagraphStyleBase> style)
{
    if (style)
        style->SetOwner(this);
    m_pDefaultParagraphStyle = std::move(style);
}

RefPtr<ParagraphStyleBase> DocumentBase::CreateParagraphStyle()
{
    DocumentBase* root = GetRootDocument();
    if (root && root != this)
        return root->CreateParagraphStyle();
    // Text without a word-processing host is slide or sheet text.
    if (root)
        return DocumentParagraphStyle::Create();
    return NonDocumentParagraphStyle::Create();
}

NamedStyle* DocumentBase::FindStyleByName(const String* name)
{
    DocumentBase* root = GetRootDocument();
    return root && root != this ? root->FindStyleByName(name) : nullptr;
}

} // namespace kelmo
