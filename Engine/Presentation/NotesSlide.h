#pragma once

// A slide's notes page; its parent is the notes master. It mirrors shape
// edits like a slide, into the notes records (m_pNotesContainer) or the
// notes part (m_pPPTXSlideBase).

#include "Engine/Presentation/SlideBase.h"

namespace kelmo {

class NotesSlide : public SlideBase {
public:
    static Ref<NotesSlide> Create(PresentationDocument* document) { return adoptRef(new NotesSlide(document)); }

    MirrorKind GetMirrorKind() const override { return MirrorKind::Notes; }

protected:
    explicit NotesSlide(PresentationDocument* document) : SlideBase(document) { }
};

// The notes master, with theme fonts of its own.
class NotesMasterSlide : public NotesSlide {
public:
    static Ref<NotesMasterSlide> Create(PresentationDocument* document)
    {
        return adoptRef(new NotesMasterSlide(document));
    }

    String* GetThemeBodyFontName() const override { return m_psThemeBodyFontName.get(); }
    String* GetThemeHeadingFontName() const override { return m_psThemeHeadingFontName.get(); }
    // Nothing changes for a name equal as text to the one held.
    void SetThemeBodyFontName_(const String* name) { SetName(m_psThemeBodyFontName, name); }
    void SetThemeHeadingFontName_(const String* name) { SetName(m_psThemeHeadingFontName, name); }

protected:
    explicit NotesMasterSlide(PresentationDocument* document) : NotesSlide(document) { }

private:
    static void SetName(RefPtr<String>& field, const String* name);

    RefPtr<String> m_psThemeBodyFontName;
    RefPtr<String> m_psThemeHeadingFontName;
};

} // namespace kelmo
