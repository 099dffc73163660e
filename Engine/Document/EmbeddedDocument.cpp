#include "Engine/Document/EmbeddedDocument.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Document/DocSerializeHelper.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/FloatingItem.h"
#include "Engine/Document/InlineItem.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/KelmoDocumentObject.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

// ---- Shape text's binary form: the content in its node form ----
namespace embedded_text_form {

class EmbeddedTextNodeForm final : public EmbeddedTextForm {
public:
    bool WriteContent(Object& document, std::vector<uint8_t>& out) const override
    {
        auto* text = DynamicCast<EmbeddedDocument>(&document);
        DocumentContent* content = text ? text->GetDocumentContent() : nullptr;
        if (!content)
            return false;
        InternalCallsScope<DocumentBase> calls(*text);
        Ref<DocSerializeHelper> context = DocSerializeHelper::Create(text, false);
        return DocSerializeHelper::WriteNode(*content, *context, out);
    }

    RefPtr<Object> ReadContent(std::span<const uint8_t> bytes) const override
    {
        // A document of its own, its content read with a context bound to
        // it: nothing of the form reaches another document.
        Ref<EmbeddedDocument> document = EmbeddedDocument::Create();
        InternalCallsScope<DocumentBase> calls(*document);
        Ref<DocSerializeHelper> context = DocSerializeHelper::Create(document.get(), true);
        Ref<DocumentContent> content = DocumentContent::Create(document.get());
        Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
        try {
            if (!content->Read(*stream, *context) || stream->HasReadFailed() || stream->GetBytesRemaining() != 0)
                return nullptr;
        } catch (const EngineException&) {
            return nullptr;
        }
        document->m_pDocumentContent = content;
        return document;
    }

    RefPtr<Object> CreateDocument() const override { return EmbeddedDocument::Create(); }
};

void InstallEmbeddedTextNodeForm_()
{
    static const EmbeddedTextNodeForm form;
    EmbeddedTextForm::Install(&form);
}

} // namespace embedded_text_form

// Shape text has a binary form wherever documents of shape text exist.
[[maybe_unused]] const bool g_embeddedTextNodeFormInstalled
    = (embedded_text_form::InstallEmbeddedTextNodeForm_(), true);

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
