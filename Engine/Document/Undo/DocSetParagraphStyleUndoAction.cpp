/*
 * Captures each paragraph's own style before a style edit and can put it back or run the edit
 * again. The constructor reads the styles as they stand, so the step has to be created before the
 * edit touches the paragraphs. Undo works through the records one paragraph at a time, while redo
 * hands the whole list to the document in one call.
 */
#include "Engine/Document/Undo/DocSetParagraphStyleUndoAction.h"

#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Platform/Foundation/Bundle.h"

namespace kelmo {

namespace {

// A copy that keeps no owner: it outlives the edit's own objects.
Ref<ParagraphStyleBase> DetachedCopy(const ParagraphStyleBase& style)
{
    Ref<ParagraphStyleBase> copy = style.Clone();
    copy->SetOwner(nullptr);
    return copy;
}

} // namespace

DocSetParagraphStyleUndoAction::DocSetParagraphStyleUndoAction(
    DocumentBase* document, const std::vector<Paragraph1*>& paragraphs, const ParagraphStyleBase& style, bool replace)
    : DocUndoAction(document),
      m_pStyle(DetachedCopy(style)),
      m_bReplace(replace)
{
    m_paragraphs.reserve(paragraphs.size());
    for (Paragraph1* paragraph : paragraphs) {
        ParagraphStyleBase* own = paragraph->GetParagraphStyle();
        // A null style means the paragraph had none of its own. Undo treats that differently from
        // an empty style: null removes the style object, an empty one is copied back.
        m_paragraphs.push_back({ *paragraph, own ? RefPtr<Object>(DetachedCopy(*own)) : nullptr });
    }
}

DocSetParagraphStyleUndoAction::~DocSetParagraphStyleUndoAction() = default;

Ref<DocSetParagraphStyleUndoAction> DocSetParagraphStyleUndoAction::Create(
    DocumentBase* document, const std::vector<Paragraph1*>& paragraphs, const ParagraphStyleBase& style, bool replace)
{
    return adoptRef(new DocSetParagraphStyleUndoAction(document, paragraphs, style, replace));
}

ParagraphStyleBase* DocSetParagraphStyleUndoAction::GetStyle() const
{
    return static_cast<ParagraphStyleBase*>(m_pStyle.get());
}

bool DocSetParagraphStyleUndoAction::ApplyUndo(UndoCookie*)
{
    for (const Recorded& entry : m_paragraphs) {
        auto& paragraph = static_cast<Paragraph1&>(*entry.paragraph);
        auto* before = static_cast<ParagraphStyleBase*>(entry.style.get());
        m_pDocument->LowLevelSetParagraphStyle(paragraph, before, true);
        if (DocumentContent* content = m_pDocument->GetDocumentContent())
            content->ApplyLowLevelParagraphStyle(before, paragraph, paragraph, true);
        ParagraphStyleBase* own = paragraph.GetParagraphStyle();
        // Tested on the record, not on what the paragraph has now: a paragraph recorded with null
        // loses even a style object the edit gave it.
        if (!before) {
            paragraph.SetParagraphStyle_(nullptr);
        } else if (own) {
            // The paragraph keeps its style object: tab edits and other
            // undo steps find it again through the paragraph.
            own->Reset();
            before->Copy(*own);
            // The record was detached from any owner, so the paragraph is named as owner again
            // once the copy is done.
            own->SetOwner(&paragraph);
        } else {
            // The paragraph gets a clone, so later edits to its style leave the record intact for
            // another undo after a redo.
            paragraph.SetParagraphStyle_(before->Clone());
        }
    }
    m_pDocument->SetDirty();
    return true;
}

bool DocSetParagraphStyleUndoAction::ApplyRedo(UndoCookie*)
{
    std::vector<Paragraph1*> paragraphs;
    paragraphs.reserve(m_paragraphs.size());
    for (const Recorded& entry : m_paragraphs)
        paragraphs.push_back(static_cast<Paragraph1*>(entry.paragraph.get()));
    // The raw pointers stay valid during the call because m_paragraphs holds a reference to each
    // paragraph.
    m_pDocument->DoSetParagraphStyleEx(paragraphs, *GetStyle(), m_bReplace);
    return true;
}

String* DocSetParagraphStyleUndoAction::DoGetDescription() const
{
    if (!m_psDefaultDescription)
        m_psDefaultDescription = Bundle::LocalizedString(u"Set Paragraph Style", u"Quv_Localizable");
    return m_psDefaultDescription.get();
}

} // namespace kelmo
