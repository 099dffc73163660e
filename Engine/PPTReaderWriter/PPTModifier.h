#pragma once

// Notes pages of a PPT-backed slide or master, by the kind of page given:
// the records of a first notes page, or of the deck's notes master, and
// their removal.

#include "Engine/PPTReaderWriter/PPTInfo.h"

namespace kelmo {

class NotesSlide;

class PPTModifier final {
public:
    PPTModifier() = delete;

    // A notes master gets the deck's notes master record (made when
    // missing), a notes page a new notes container linked to the slide's
    // container; either is bound to the page (its container and persist
    // id) and answered. None, nothing changed, for another page or a slide
    // the records do not list.
    static RefPtr<Object> AddSlideNotes(Object* slideContainer, NotesSlide* page, PPTInfo* info);
    // A main master's container removes the notes master record, a slide's
    // its notes page; anything else changes nothing.
    static void DeleteSlideNotes(Object* container, PPTInfo* info);
};

} // namespace kelmo
