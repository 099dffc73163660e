/*
 * Keeps a shape's text: the document, the insets and the anchoring, with their copying and binary
 * form. The document is known only as an object, so making, copying, measuring, reading and
 * writing its content go through the one installed EmbeddedTextForm, and each of these copes with
 * there being none. Public setters tell the protocol object and then change the model, while the
 * underscore ones change the model alone. After a model-only change the document still has to be
 * linked back to its holder, which the methods here do themselves except after Read.
 */
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/OfficeDocument.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"

#include <cmath>

namespace kelmo {

namespace {

// Less the insets; 0 for anything not above 0 (and for not a number).
double TextExtent(double outer, double before, double after)
{
    // An outer size of 2 with insets 0.1 and 0.1 leaves 1.8; an outer size of 0.15 would leave
    // -0.05 and gives 0.
    double inner = outer - before - after;
    return inner > 0 ? inner : 0;
}

} // namespace

double KelmoDocumentObject::GetWidth() const
{
    // A parent that is not a drawing object counts as size 0, so the result is 0 with insets of 0
    // or more.
    auto* shape = DynamicCast<KelmoObjectBase>(GetParent());
    return TextExtent(shape ? shape->GetDisplayWidth_() : 0, m_luLeftInset, m_luRightInset);
}

double KelmoDocumentObject::GetHeight() const
{
    auto* shape = DynamicCast<KelmoObjectBase>(GetParent());
    return TextExtent(shape ? shape->GetDisplayHeight_() : 0, m_luTopInset, m_luBottomInset);
}

namespace {

// Borrowed, not owned: an installed form has to stay alive for as long as text is used, or until
// another is installed.
const EmbeddedTextForm* g_embeddedTextForm = nullptr;

} // namespace

const EmbeddedTextForm* EmbeddedTextForm::Get()
{
    return g_embeddedTextForm;
}

void EmbeddedTextForm::Install(const EmbeddedTextForm* form)
{
    g_embeddedTextForm = form;
}

// True with out empty means there is no document, which Write stores as a count of 0. The size
// must stay below UINT32_MAX because the count is a u32 and GetLength uses that value to mean
// unwritable.
bool KelmoDocumentObject::ContentForm(std::vector<uint8_t>& out) const
{
    out.clear();
    if (!m_pEmbeddedDocument)
        return true;
    const EmbeddedTextForm* form = EmbeddedTextForm::Get();
    return form && form->WriteContent(*m_pEmbeddedDocument, out) && out.size() < UINT32_MAX;
}

// Handing in the document already held still tells the protocol object, links and marks dirty;
// only the inner SetEmbeddedDocument_ does nothing then. UpdateEmbeddedDocument depends on this.
void KelmoDocumentObject::SetEmbeddedDocument(Object* document)
{
    Object* root = GetRootParent();
    OfficeProtocolInfo* protocol = GetProtocolInfo();
    if (protocol && document)
        protocol->SetShapeText(DynamicCast<KelmoObjectBase>(GetParent()), document, root);
    SetEmbeddedDocument_(document);
    LinkEmbeddedDocument();
    SetParentDirty();
}

Object* KelmoDocumentObject::GetOrCreateEmbeddedDocument()
{
    if (!m_pEmbeddedDocument) {
        // Without a form nothing is made and the result stays null. Making the document changes
        // only the model: the protocol object is not told and the parent is not marked dirty.
        const EmbeddedTextForm* form = EmbeddedTextForm::Get();
        if (RefPtr<Object> made = form ? form->CreateDocument() : nullptr) {
            SetEmbeddedDocument_(made.get());
            LinkEmbeddedDocument();
        }
    }
    return m_pEmbeddedDocument.get();
}

void KelmoDocumentObject::UpdateEmbeddedDocument()
{
    auto* document = DynamicCast<OfficeDocument>(m_pEmbeddedDocument.get());
    if (!document || !document->IsDirty())
        return;
    // The same document, told again: the protocol object rewrites the text.
    Ref<Object> keep(*m_pEmbeddedDocument);
    SetEmbeddedDocument(keep.get());
    // Marked clean only after the text has been told, so the next call returns early until the
    // document is dirty again.
    document->SetClean(true);
}

void KelmoDocumentObject::SetTextAlignment(int alignment)
{
    if (OfficeProtocolInfo* protocol = GetProtocolInfo())
        protocol->SetTextAlignment(DynamicCast<KelmoObjectBase>(GetParent()), alignment);
    SetTextAlignment_(alignment);
    SetParentDirty();
}

RefPtr<Object> KelmoDocumentObject::CopyOfDocument() const
{
    const EmbeddedTextForm* form = EmbeddedTextForm::Get();
    if (!m_pEmbeddedDocument || !form)
        return nullptr;
    return form->CopyDocument(*m_pEmbeddedDocument);
}

void KelmoDocumentObject::Copy(KelmoObjectBase& dst) const
{
    KelmoObjectBase::Copy(dst);
    auto* text = DynamicCast<KelmoDocumentObject>(&dst);
    if (!text)
        return;
    // Null when this object has no document or its content does not copy; the destination then
    // loses the text it had.
    RefPtr<Object> document = CopyOfDocument();
    text->SetEmbeddedDocument(document.get());
    text->m_luTopInset = m_luTopInset;
    text->m_luBottomInset = m_luBottomInset;
    text->m_luLeftInset = m_luLeftInset;
    text->m_luRightInset = m_luRightInset;
    text->SetTextAlignment(m_iTextAlignment);
}

void KelmoDocumentObject::Copy_(KelmoObjectBase& dst) const
{
    KelmoObjectBase::Copy_(dst);
    auto* text = DynamicCast<KelmoDocumentObject>(&dst);
    if (!text)
        return;
    RefPtr<Object> document = CopyOfDocument();
    text->SetEmbeddedDocument_(document.get());
    // The model-only setter does not link the document, so the copy is pointed at its new holder
    // here.
    text->LinkEmbeddedDocument();
    text->m_luTopInset = m_luTopInset;
    text->m_luBottomInset = m_luBottomInset;
    text->m_luLeftInset = m_luLeftInset;
    text->m_luRightInset = m_luRightInset;
    text->SetTextAlignment_(m_iTextAlignment);
}

uint32_t KelmoDocumentObject::GetLength() const
{
    uint64_t content = 0;
    if (m_pEmbeddedDocument) {
        const EmbeddedTextForm* form = EmbeddedTextForm::Get();
        content = form ? form->ContentLength(*m_pEmbeddedDocument) : UINT32_MAX;
        if (content >= UINT32_MAX)
            return UINT32_MAX;
    }
    // The 38 bytes are the count (4), four doubles (32) and the anchoring (2), so content of 200
    // bytes adds 238 to the base. The sum is taken in 64 bits so that it cannot wrap round to a
    // small length.
    uint64_t length = uint64_t(KelmoObjectBase::GetLength()) + 38 + content;
    return length < UINT32_MAX ? static_cast<uint32_t>(length) : UINT32_MAX;
}

// The text, insets and anchoring are read into locals and stored only once all of them have been
// read, so a failure part-way leaves this object's own fields as they were.
bool KelmoDocumentObject::Read(BaseBinaryInputStream* stream, Object* context)
{
    if (!KelmoObjectBase::Read(stream, context))
        return false;
    uint32_t size = 0;
    double insets[4] = {};
    int16_t anchoring = 0;
    if (!MobileHelper::ReadUInt(stream, &size, false))
        return false;
    RefPtr<Object> document;
    if (size != 0) {
        // The count is checked against what the stream holds before any
        // buffer is taken for it, and content that does not read fails the
        // whole read.
        const EmbeddedTextForm* form = EmbeddedTextForm::Get();
        if (!form || size > stream->GetBytesRemaining())
            return false;
        std::vector<uint8_t> content(size);
        if (!MobileHelper::ReadData(stream, content.data(), 0, size, false))
            return false;
        document = form->ReadContent(content, context);
        if (!document)
            return false;
    }
    for (double& inset : insets) {
        if (!MobileHelper::ReadDouble(stream, &inset))
            return false;
    }
    if (!MobileHelper::ReadShort(stream, &anchoring))
        return false;
    // The document read is not linked back to this holder: whoever keeps
    // the holder links it when it takes the text.
    if (document.get() != m_pEmbeddedDocument.get()) {
        // The old document hears that it is let go before the pointer is replaced. A count of 0
        // reaches this too and removes the text held.
        ReleaseEmbeddedDocument();
        m_pEmbeddedDocument = document;
    }
    m_luTopInset = insets[0];
    m_luBottomInset = insets[1];
    m_luLeftInset = insets[2];
    m_luRightInset = insets[3];
    m_iTextAlignment = anchoring;
    return true;
}

bool KelmoDocumentObject::Write(BaseBinaryOutputStream* stream, Object* context) const
{
    // A failed step stops the write: a size is never followed by content
    // that was not written.
    std::vector<uint8_t> content;
    // The content is formed before the first byte goes out, so text that cannot be written leaves
    // the stream untouched.
    if (!ContentForm(content) || !KelmoObjectBase::Write(stream, context)
        || !MobileHelper::WriteUInt(stream, static_cast<uint32_t>(content.size())))
        return false;
    if (!content.empty() && !MobileHelper::WriteData(stream, content.data(), 0, static_cast<uint32_t>(content.size())))
        return false;
    // Top, bottom, left, right: Read stores its four values by this same order.
    for (double inset : { m_luTopInset, m_luBottomInset, m_luLeftInset, m_luRightInset }) {
        if (!MobileHelper::WriteDouble(stream, inset))
            return false;
    }
    return MobileHelper::WriteShort(stream, static_cast<int16_t>(m_iTextAlignment));
}

} // namespace kelmo
