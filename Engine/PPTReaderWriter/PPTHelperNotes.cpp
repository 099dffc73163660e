// Notes pages a deck did not have: the notes master's and a slide's notes
// container, each with its own drawing under a fresh persist id, and their
// placeholders.

#include "Engine/OfficeBinary/OfficeArtDgContainer.h"
#include "Engine/OfficeBinary/OfficeArtShapeRecords.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/PPTDocumentLists.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTHeadersFooters.h"
#include "Engine/PPT/PPTSlideContainers.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/Presentation/NotesSlide.h"

#include <cstdio>

namespace kelmo {

namespace {

// A new notes container on its own drawing; the notes master follows
// nothing, a notes page its master in everything.
RefPtr<NotesContainer> NewNotesContainer(PPTInfo& info, uint32_t slideId, bool master)
{
    RefPtr<OfficeArtDgContainer> drawing = PPTHelper::CreatePageDrawing(info);
    if (!drawing)
        return nullptr;
    Ref<NotesContainer> notes = NotesContainer::Create();
    notes->notesAtom->slideIdRef = slideId;
    notes->notesAtom->slideFlags.fMasterObjects = !master;
    notes->notesAtom->slideFlags.fMasterScheme = !master;
    notes->notesAtom->slideFlags.fMasterBackground = !master;
    notes->drawing->SetOfficeArt(Ref<OfficeArtBase>(*drawing));
    // A page starts from the notes master's colour scheme. Null goes on to SetNewPageScheme both
    // for the master itself and for a page in a deck that has no notes master.
    NotesContainer* held = master ? nullptr : PPTHelper::GetNotesMasterContainer(&info);
    PPTHelper::SetNewPageScheme(
        *notes->slideSchemeColorSchemeAtom, held ? held->slideSchemeColorSchemeAtom.get() : nullptr);
    return RefPtr<NotesContainer>(notes.get());
}

// Finds the slide list's entry for a persist id by linear search. Entries that carry no persist
// atom are passed over, and id 0 stands for no record, so it matches nothing. The atom stays owned
// by the list.
SlidePersistAtom* SlideEntryOf(DocumentContainer& document, uint32_t persistId)
{
    if (!document.slideList || !persistId)
        return nullptr;
    for (const Ref<SlideListWithTextSubContainerOrAtom>& entry : document.slideList->rgChildRec) {
        SlidePersistAtom* atom = entry->GetSlidePersistAtom();
        if (atom && atom->persistIdRef == persistId)
            return atom;
    }
    return nullptr;
}

// Model type, name and the kind's own properties of the notes
// placeholders: header, date, number and footer text boxes, the slide
// images, the bodies.
struct NotesPlaceholderKind {
    int32_t type;
    // Takes exactly one int. The longest text before the number is 25 characters, so even an
    // 11-character negative number and the NUL fit the 48 bytes AddPlaceholderToNotesSlide prints
    // into.
    const char* name;
    // Written as property 0x0080 for the text kinds; the image kinds have none and leave it 0.
    uint32_t textId;
    // For the text kinds 0 means that property 0x0087 is not written at all: types 13 and 14 write
    // 2, types 11, 12, 15 and 17 write nothing.
    uint32_t anchor;
};
constexpr NotesPlaceholderKind kNotesPlaceholderKinds[] = {
    { 10, "Slide Image Placeholder %d", 0, 1 },
    { 11, "Notes Placeholder %d", 0x02CA8780, 0 },
    { 12, "Date Placeholder %d", 0x02CA85A0, 0 },
    { 13, "Slide Number Placeholder %d", 0x02CA8840, 2 },
    { 14, "Footer Placeholder %d", 0x02CA8960, 2 },
    { 15, "Header Placeholder %d", 0x02CA8480, 0 },
    { 16, "Slide Image Placeholder %d", 0, 1 },
    { 17, "Notes Placeholder %d", 0x02C994E0, 0 },
};

// Only a drawing just made, holding its patriarch alone, takes the
// standard placeholders: a notes record the deck already had keeps its own.
bool HoldsOnlyItsPatriarch(const NotesSlide& page)
{
    OfficeArtDgContainer* drawing = PPTHelper::GetDrawing(page.m_pNotesContainer.get());
    // The count alone decides: a single entry is taken to be the patriarch, so an empty group is
    // turned away just like one that already has shapes.
    return drawing && drawing->groupShape && drawing->groupShape->rgfb.size() == 1;
}

// Makes the model's top-level group and ties it to the first record of the drawing's group shape.
// The page's top-level objects own the group; the returned pointer only borrows it.
KelmoObjectGroup* NewControlGroup(NotesSlide& page)
{
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(page.GetTopLevelObjects(), true);
    // The group stands for the drawing's patriarch, never its background
    // shape, whose record fill edits change.
    OfficeArtDgContainer* drawing = PPTHelper::GetDrawing(page.m_pNotesContainer.get());
    if (drawing && drawing->groupShape && !drawing->groupShape->rgfb.empty())
        group->m_pGroupOrShapeContainer = drawing->groupShape->rgfb.front()->GetContainedObject();
    // Taken before the move below, which leaves the Ref without its object.
    KelmoObjectGroup* held = group.get();
    page.GetTopLevelObjects()->AddObject(std::move(group));
    return held;
}

} // namespace

// Goes by the persist id in the document atom, not by position among the live records. Null when
// the id is 0 or no live record carries it.
NotesContainer* PPTHelper::GetNotesMasterContainer(PPTInfo* info)
{
    DocumentContainer* document = GetDocumentContainer(info);
    PPTReadWriteHelper* helper = info ? info->GetReadWriteHelper() : nullptr;
    const uint32_t persistId = document ? document->documentAtom->notesMasterPersistIdRef : 0;
    if (!helper || !persistId)
        return nullptr;
    for (const Ref<LiveRecordHolder>& live : helper->m_pLiveRecords) {
        if (live->m_persistIdRef == persistId)
            return live->MutableAs<NotesContainer>();
    }
    return nullptr;
}

// Can be called repeatedly: a deck that has a notes master gets that one back. The document atom
// is pointed at the new master only once its record is in place, so a failed creation leaves the
// reference as it was.
NotesContainer* PPTHelper::AddNotesMasterSlide(PPTInfo* info)
{
    DocumentContainer* document = GetDocumentContainer(info);
    PPTReadWriteHelper* helper = info ? info->GetReadWriteHelper() : nullptr;
    if (!document || !helper)
        return nullptr;
    if (NotesContainer* held = GetNotesMasterContainer(info))
        return held;
    RefPtr<NotesContainer> notes = NewNotesContainer(*info, 0, true);
    if (!notes)
        return nullptr;
    const uint32_t persistId = helper->AddNextLiveRecord(Ref<PPTRecordBase>(*notes));
    // Readers take the first notes container for the notes master.
    auto& live = helper->m_pLiveRecords;
    // The new record is last, and the bound keeps the loop from finding it. With records
    // [document, slide, notes A, notes B, new] the search stops at 2 and the order becomes
    // [document, slide, new, notes A, notes B]. Without earlier notes it stays at the end.
    for (size_t i = 0; i + 1 < live.size(); ++i) {
        if (dynamic_cast<const NotesContainer*>(&live[i]->Record())) {
            // This reference keeps the holder alive across pop_back. The holder carries its
            // persist id with it, so persistId still names the record after the move.
            Ref<LiveRecordHolder> made = live.back();
            live.pop_back();
            live.insert(live.begin() + static_cast<std::ptrdiff_t>(i), std::move(made));
            // Going on would meet notes A again, now one place later, and move whatever is last by
            // then.
            break;
        }
    }
    document->documentAtom->notesMasterPersistIdRef = persistId;
    return notes.get();
}

// Ties three records together: the notes atom names the slide by slide id, the slide atom names
// the notes by notes id, and the new persist atom maps that notes id to the live record. A slide
// that already has notes, or has no entry in the slide list, gets null.
NotesContainer* PPTHelper::AddEmptyNotesSlide(PPTInfo* info, Object* slideContainer)
{
    DocumentContainer* document = GetDocumentContainer(info);
    PPTReadWriteHelper* helper = info ? info->GetReadWriteHelper() : nullptr;
    auto* slide = dynamic_cast<SlideContainer*>(slideContainer);
    SlidePersistAtom* entry = document && slide ? SlideEntryOf(*document, PersistIdOf(slide, info)) : nullptr;
    // A non-null entry implies a non-null slide, so the slide may be dereferenced only after the
    // entry test.
    if (!helper || !entry || slide->slideAtom->notesIdRef)
        return nullptr;
    RefPtr<NotesContainer> notes = NewNotesContainer(*info, entry->slideId, false);
    if (!notes)
        return nullptr;
    if (!document->notesList)
        document->notesList = NotesListWithTextContainer::Create();
    Ref<NotesPersistAtom> atom = NotesPersistAtom::Create();
    atom->persistIdRef = helper->AddNextLiveRecord(Ref<PPTRecordBase>(*notes));
    atom->notesId = helper->GetNextNotesId();
    // Has to read the id before the atom is moved into the list.
    slide->slideAtom->notesIdRef = atom->notesId;
    document->notesList->rgNotesPersistAtom.push_back(std::move(atom));
    return notes.get();
}

// True means that the slide referred to notes and no longer does, even when the notes list is
// missing or has no entry with that id.
bool PPTHelper::DeleteNotesSlide(Object* slideContainer, PPTInfo* info)
{
    DocumentContainer* document = GetDocumentContainer(info);
    auto* slide = dynamic_cast<SlideContainer*>(slideContainer);
    const uint32_t notesId = slide ? slide->slideAtom->notesIdRef : 0;
    if (!document || !notesId)
        return false;
    slide->slideAtom->notesIdRef = 0;
    if (!document->notesList)
        return true;
    auto& notes = document->notesList->rgNotesPersistAtom;
    for (size_t i = 0; i < notes.size(); ++i) {
        if (notes[i]->notesId != notesId)
            continue;
        // Copied out first, since the erase drops the list's hold on the atom.
        const uint32_t persistId = notes[i]->persistIdRef;
        notes.erase(notes.begin() + static_cast<std::ptrdiff_t>(i));
        // An entry that shares the notes master's persist id loses only its place in the list; the
        // master's record stays.
        if (persistId != document->documentAtom->notesMasterPersistIdRef)
            PPTHelper::RemoveLiveRecord(info, persistId);
        break;
    }
    return true;
}

// Notes pages and their list entries are left alone. A reference that leads to no live record
// gives false and is not cleared.
bool PPTHelper::DeleteNotesMasterSlide(PPTInfo* info)
{
    DocumentContainer* document = GetDocumentContainer(info);
    if (!document || !GetNotesMasterContainer(info))
        return false;
    // The removal reads the id from the document atom, so it comes before the reset to 0.
    PPTHelper::RemoveLiveRecord(info, document->documentAtom->notesMasterPersistIdRef);
    document->documentAtom->notesMasterPersistIdRef = 0;
    return true;
}

// Builds one placeholder record from its row in kNotesPlaceholderKinds: the record first, then its
// properties, then its place. Corners are in inches and may come in either order. A type outside
// 10 to 17 gives null before anything is added.
OfficeArtSpContainer* PPTHelper::AddPlaceholderToNotesSlide(
    Object* container, int32_t type, int32_t number, double x1, double y1, double x2, double y2, PPTInfo* info)
{
    OfficeArtDgContainer* drawing = GetDrawing(container);
    const NotesPlaceholderKind* kind = nullptr;
    for (const NotesPlaceholderKind& candidate : kNotesPlaceholderKinds) {
        if (candidate.type == type)
            kind = &candidate;
    }
    if (!drawing || !info || !kind)
        return nullptr;
    const bool image = type == 10 || type == 16;
    char name[48];
    std::snprintf(name, sizeof name, kind->name, number);
    // A notes page's placeholders follow the notes master's; the master's
    // carry their own geometry.
    OfficeArtSpContainer* shape = NewPlaceholderRecord(*drawing, type >= 16, name, PlaceholderEnumFromShapeType(type),
        GetPlaceholderSize(type), image ? -1 : TextTypeEnumFromShapeType(type), *info);
    if (!shape)
        return nullptr;
    OfficeArtFOPT* options = shape->GetOrCreateShapePrimaryOptions();
    if (image) {
        options->AddProperty(0x007F, false, false, 0x01EF0181);
        options->AddProperty(0x0087, false, false, 1);
        options->AddProperty(0x01BF, false, false, 0x00110001);
        // In EMU, 12700 to the point: a line one point wide.
        options->AddProperty(0x01CB, false, false, 12700);
        options->AddProperty(0x01FF, false, false, 0x00190019);
    } else {
        options->AddProperty(0x007F, false, false, 0x01EF0001);
        options->AddProperty(0x0080, false, false, kind->textId);
        if (kind->anchor)
            options->AddProperty(0x0087, false, false, kind->anchor);
        options->AddProperty(0x01BF, false, false, 0x00110001);
        options->AddProperty(0x01FF, false, false, 0x00190011);
    }
    if (type == 17) {
        // The page's body: its text inset as the master's.
        options->AddProperty(0x0081, false, false, 91440);
        // At 914400 EMU to the inch the insets are 0.1 inch left and right and 0.05 inch top and
        // bottom.
        options->AddProperty(0x0082, false, false, 45720);
        options->AddProperty(0x0083, false, false, 91440);
        options->AddProperty(0x0084, false, false, 45720);
    }
    options->AddProperty(0x00BF, false, false, 0x00040004);
    // Besides setting the anchor, this gives the shape its id and counts it in the drawing group.
    PlaceNewShape(*drawing, *shape, x1, y1, x2, y2, *info);
    return shape;
}

// Boxes are in inches. The header, date, footer and number boxes are each 3.25 by 0.5, in the
// corners of an area about 7.5 by 10; between them lie the slide image, 5 by 3.75, and the body, 6
// by 4.5.
void PPTHelper::AddPlaceholdersToNotesMasterSlide(NotesMasterSlide& notesMaster)
{
    if (!HoldsOnlyItsPatriarch(notesMaster))
        return;
    NewControlGroup(notesMaster);
    notesMaster.NewRectanglePlaceholder(0, 0, 3.25, 0.5, 15, 1);
    notesMaster.NewRectanglePlaceholder(4.24826, 0, 7.49826, 0.5, 12, 2);
    notesMaster.NewRectanglePlaceholder(1.25, 0.75, 6.25, 4.5, 10, 3);
    notesMaster.NewRectanglePlaceholder(0.75, 4.75, 6.75, 9.25, 11, 4);
    notesMaster.NewRectanglePlaceholder(0, 9.49826, 3.25, 9.99826, 14, 5);
    notesMaster.NewRectanglePlaceholder(4.24826, 9.49826, 7.49826, 9.99826, 13, 6);
}

void PPTHelper::AddPlaceholdersToNotesSlide(NotesSlide& notes)
{
    if (!HoldsOnlyItsPatriarch(notes))
        return;
    NewControlGroup(notes);
    // The same box as the notes master's slide image. The body, type 17, is not added here.
    notes.NewRectanglePlaceholder(1.25, 0.75, 6.25, 4.5, 16, 1);
}

} // namespace kelmo
