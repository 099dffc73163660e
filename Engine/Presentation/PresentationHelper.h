#pragma once

// Where a page's speaker notes are (finding or making the notes master, the
// notes page and its body placeholder, reading and replacing the notes
// text), and what a page shows: its own objects and those inherited from
// its layout and master, as wrappers saying whether each is shown and
// editable.

#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Presentation/PresentationGraphicWrapper.h"

#include <vector>

namespace kelmo {

class MasterSlide;
class NotesMasterSlide;
class NotesSlide;
class PresentationDocument;
class Slide;
class SlideBase;
class SlideNotes;

using PresentationGraphicList = std::vector<Ref<PresentationGraphicWrapper>>;

class PresentationHelper final {
public:
    PresentationHelper() = delete;

    // ---- Notes pages (borrowed results) ----
    // The page's notes page, or a master's notes master; none made.
    static NotesSlide* GetNotesSlide(const SlideBase& page);
    static NotesMasterSlide* GetNotesMasterSlide(const SlideBase& page);
    static NotesMasterSlide* GetOrCreateNotesMasterSlide(SlideBase& master);
    // Gives an existing notes page its body placeholder when it lacks one.
    static NotesSlide* GetOrCreateNotesSlide(SlideBase& slide);
    static NotesMasterSlide* AddNewNotesMasterSlide(SlideNotes& holder, PresentationDocument* document);
    static NotesSlide* AddNewNotesSlide(
        SlideNotes& holder, NotesMasterSlide* notesMaster, PresentationDocument* document);
    static void AddBodyPlaceholderToNotesIfNeeded(NotesSlide& notesPage);
    // The body placeholder of a notes page: shape type 11 on a notes master,
    // 17 on a notes page, among the top level or one group down.
    static KelmoGraphicObjectBase* FindNotesBody(const SlideBase& notesPage, bool master);

    // ---- Notes text ----
    static EmbeddedDocument* GetNotesDocument(SlideBase& page);
    static void SetNotesDocument(SlideBase& page, RefPtr<EmbeddedDocument> document);
    // A new notes document holding text, paragraphs split at CR or LF.
    static Ref<EmbeddedDocument> CreateNotesDocument(std::u16string_view text);
    // The PresentationML placeholder name of a model shape type (title 1,
    // 6 and 19; body 2, 7, 11, 17 and 20; ...); null for 0 and unknown
    // types. A static string.
    static const char* PlaceholderKindName(int shapeType);
    // The shape's text document, made empty when it has none; new text of
    // a shape whose root parent is a slide starts from the slide's list
    // group (Slide::CreateListGroup). Borrowed from the shape's text.
    static EmbeddedDocument* GetOrCreateShapeDocument(KelmoGraphicObjectBase& shape);
    // A copy of a master's or layout's object (a group with its members)
    // whose slide-number runs show number and, with a footer, whose footer
    // runs show it, for drawing it on that slide; none when it holds no
    // such run or number is not positive and there is no footer.
    static RefPtr<KelmoObjectBase> CopyShowingSlideNumber(
        KelmoObjectBase& object, int32_t number, const String* footer = nullptr);
    // An independent copy of document.
    static Ref<EmbeddedDocument> CopyNotesDocument(EmbeddedDocument& document);
    // The document's text, paragraphs ended by CR (no LF).
    static Ref<String> GetNotesDocumentText(EmbeddedDocument& document);

    // ---- What a page shows ----
    // The master's, the layout's, then the page's own objects, in drawing
    // order; background objects left out. Its length is the page's object
    // count.
    static PresentationGraphicList ResolveGraphicsOnSlide(SlideBase& page);
    static void ResolveGraphicsShallowOnSlide(SlideBase& page, bool skipBackground, bool skipPlaceholders,
        bool editable, bool visible, bool placeholdersInvisible, PresentationGraphicList& list);
    static void ResolveGraphicsWithDependeciesOnSlide(SlideBase& page, bool editable, PresentationGraphicList& list);
    static void DoHideParentGraphicsOnSlide(SlideBase& page, PresentationGraphicList& list);
    static void DoResolveGraphicsWithDependeciesOnSlide(SlideBase& page, bool editable, PresentationGraphicList& list);
    // The length of ResolveGraphicsOnSlide's list.
    static uint32_t CountGraphicsOnSlide(SlideBase& page);
    // The top-level members, or for a page without PPTX part whose first
    // member is a container group (a PPT drawing root), that group's.
    static std::vector<KelmoObjectBase*> GetProperSubobjectsForSlide(const SlideBase& page);

    // ---- Parents and layouts ----
    // A PPTX slide without PPT container gets the layout its part names.
    static void SetupParentSlideForSlide(Slide& slide);
    // Asks a PPTX package for the first of the standard layouts 19, 10, 22
    // and 0 that master lacks; answers the type asked for, -1 for none.
    static int CheckExistingStandardLayouts(MasterSlide& master, PresentationDocument& document);
};

} // namespace kelmo
