/*
 * Moves notes text and notes pages between a page and its document. With a parent page, the text
 * document is read and written through PresentationHelper; without one, the object keeps it in
 * m_pNotesDocument alone. The two LowLevel methods take a finished notes page and link it to the
 * record or part that the document's PPT or PPTX mirror creates.
 */
#include "Engine/Presentation/SlideNotes.h"

#include "Engine/Presentation/NotesSlide.h"
#include "Engine/Presentation/PresentationHelper.h"

namespace kelmo {

// The cache is dropped before the comparison, so text read from an earlier page cannot be returned
// for the new one.
void SlideNotes::SetNotesSlide_(SlideBase* page)
{
    m_pNotesDocument = nullptr;
    if (page != m_pNotesSlide.get())
        m_pNotesSlide = page;
}

EmbeddedDocument* SlideNotes::GetNotesDocument()
{
    return m_pParentSlide ? PresentationHelper::GetNotesDocument(*m_pParentSlide) : m_pNotesDocument.get();
}

void SlideNotes::SetNotesDocument(RefPtr<EmbeddedDocument> document)
{
    if (m_pParentSlide)
        PresentationHelper::SetNotesDocument(*m_pParentSlide, std::move(document));
    else
        m_pNotesDocument = std::move(document);
}

RefPtr<String> SlideNotes::GetNotesText() const
{
    if (!m_pNotesDocument)
        return nullptr;
    return PresentationHelper::GetNotesDocumentText(*m_pNotesDocument);
}

void SlideNotes::SetNotesText(const String* text)
{
    // Clearing goes through SetNotesDocument too, so that with a parent page the helper sees the
    // null.
    if (!text || text->Length() == 0) {
        SetNotesDocument(nullptr);
        return;
    }
    SetNotesDocument(PresentationHelper::CreateNotesDocument(text->View()));
}

void SlideNotes::LowLevelAddSlideNotes(NotesSlide* notesPage)
{
    SlideBase* parent = m_pParentSlide;
    PresentationDocument* document = parent ? parent->GetDocument() : nullptr;
    if (!notesPage || !document)
        return;
    // The PPT container is tested first, so at most one backing gets the notes. If the matching
    // mirror is null, notesPage is left unlinked.
    if (parent->m_pContainer) {
        if (PresentationPPTMirror* ppt = document->m_pPPTMirror.get())
            notesPage->m_pNotesContainer
                = ppt->AddSlideNotes(parent->m_pContainer.get(), notesPage, parent->GetPPTInfo());
    } else if (parent->m_pPPTXSlideBase) {
        if (PresentationPPTXMirror* pptx = document->m_pPPTXMirror.get())
            notesPage->m_pPPTXSlideBase = pptx->AddSlideNotes(parent->m_pPPTXSlideBase.get());
    }
}

void SlideNotes::LowLevelAddMasterSlideNotes(NotesSlide* notesMaster)
{
    SlideBase* parent = m_pParentSlide;
    PresentationDocument* document = parent ? parent->GetDocument() : nullptr;
    if (!notesMaster || !document)
        return;
    if (parent->m_pContainer) {
        // Handed a notes master, the PPT side makes the notes master record.
        if (PresentationPPTMirror* ppt = document->m_pPPTMirror.get())
            notesMaster->m_pNotesContainer
                = ppt->AddSlideNotes(parent->m_pContainer.get(), notesMaster, parent->GetPPTInfo());
    } else if (parent->m_pPPTXSlideBase) {
        // Only the PPTX side has a separate call for masters.
        if (PresentationPPTXMirror* pptx = document->m_pPPTXMirror.get())
            notesMaster->m_pPPTXSlideBase = pptx->AddSlideMasterNotes(parent->m_pPPTXSlideBase.get());
    }
}

} // namespace kelmo
