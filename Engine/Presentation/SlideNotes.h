#pragma once

// The notes of a page: its notes page (a slide's NotesSlide, or a master's
// NotesMasterSlide) and the cached notes text document, held by the notes
// body placeholder of the notes page.

#include "Engine/Document/EmbeddedDocument.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class SlideBase;
class NotesSlide;

class SlideNotes : public Object {
public:
    // parent is borrowed: the page owns its notes.
    static Ref<SlideNotes> Create(SlideBase* parent) { return adoptRef(new SlideNotes(parent)); }

    // Borrowed; none until made.
    SlideBase* GetNotesSlide() const { return m_pNotesSlide.get(); }
    // Drops the cached document, then holds page (the same page again
    // keeps it; null clears).
    void SetNotesSlide_(SlideBase* page);

    // The notes text, found in the notes body placeholder and cached; none
    // (and nothing made) without a notes page.
    EmbeddedDocument* GetNotesDocument();
    // Makes the notes page when needed and puts document into its body
    // placeholder; null clears the body text and makes nothing.
    void SetNotesDocument(RefPtr<EmbeddedDocument> document);
    // The cached document's text, paragraphs ended by CR; none until a
    // document is cached.
    RefPtr<String> GetNotesText() const;
    // A non-empty text becomes a new document; an empty or null one hands
    // none.
    void SetNotesText(const String* text);

    EmbeddedDocument* GetNotesDocument_() const { return m_pNotesDocument.get(); }
    void SetNotesDocument_(RefPtr<EmbeddedDocument> document) { m_pNotesDocument = std::move(document); }
    SlideBase* GetParent_() const { return m_pParentSlide; }

    // Create the notes in the parent page's backing.
    void LowLevelAddSlideNotes(NotesSlide* notesPage);
    void LowLevelAddMasterSlideNotes(NotesSlide* notesMaster);

private:
    explicit SlideNotes(SlideBase* parent) : m_pParentSlide(parent) { }

    SlideBase* m_pParentSlide;
    RefPtr<SlideBase> m_pNotesSlide;
    RefPtr<EmbeddedDocument> m_pNotesDocument;
};

} // namespace kelmo
