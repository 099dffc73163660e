/*
 * Adds and removes notes records by run-time type: the kind of page picks what AddSlideNotes
 * makes, the kind of container picks what DeleteSlideNotes takes away, and PPTHelper does the
 * record work for both.
 */
#include "Engine/PPTReaderWriter/PPTModifier.h"

#include "Engine/PPT/PPTSlideContainers.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/Presentation/NotesSlide.h"

namespace kelmo {

RefPtr<Object> PPTModifier::AddSlideNotes(Object* slideContainer, NotesSlide* page, PPTInfo* info)
{
    if (!page)
        return nullptr;
    // The notes master is tested first: it is a notes page too.
    NotesContainer* notes = DynamicCast<NotesMasterSlide>(page) ? PPTHelper::AddNotesMasterSlide(info)
                                                                : PPTHelper::AddEmptyNotesSlide(info, slideContainer);
    if (!notes)
        return nullptr;
    // Bound only once the container exists, so a failed add leaves the page's container and
    // persist id untouched.
    page->m_pNotesContainer = notes;
    page->m_persistIdRef = PPTHelper::PersistIdOf(notes, info);
    return RefPtr<Object>(notes);
}

void PPTModifier::DeleteSlideNotes(Object* container, PPTInfo* info)
{
    if (dynamic_cast<MainMasterContainer*>(container))
        PPTHelper::DeleteNotesMasterSlide(info);
    else if (dynamic_cast<SlideContainer*>(container))
        PPTHelper::DeleteNotesSlide(container, info);
}

} // namespace kelmo
