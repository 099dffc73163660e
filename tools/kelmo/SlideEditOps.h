#pragma once

// The deck operations of "kelmo edit": each is written at once into the
// XML of the parts it changes, so a save changes only those. S is a slide
// number from 1 ("# slide N"), H an index among the slide's own top-level
// objects from 0, P:OFF a paragraph in "kelmo text" order (from 0, notes
// paragraphs after their slide's) and a character offset in it, lengths in
// inches or with "cm" or "pt", TEXT as EditOperationWords reads it.

#include "Engine/Presentation/PresentationDocument.h"

#include <string>

namespace kelmo::tool {

// Applies one operation; a malformed or refused one raises CommandError.
void ApplySlideOperation(PresentationDocument& presentation, const std::string& operation);

// The same on a deck read from PPT, through the model: each operation is
// the model's own edit, mirrored into the records it changes. Operations
// the records do not take yet are refused with the reason.
void ApplyRecordSlideOperation(PresentationDocument& presentation, const std::string& operation);

// The help lines of the operations.
std::string SlideEditHelp();

} // namespace kelmo::tool
