#pragma once

// The text of a deck's slides and notes pages read from their parts
// without building the presentation, as the presentation model would give
// it. A shape the model makes in a way this reader does not follow
// (alternate content, a frame of other content, a cap reached) makes it
// answer false, and the caller reads the model instead.

#include "Engine/Presentation/PresentationSlideText.h"

#include <cstddef>
#include <vector>

namespace kelmo {

class PPTXDocument;
class PPTXSlideBase;

class PPTXSlideTextReader {
public:
    // False when the model must say: out is then unspecified.
    static bool ReadSlideTexts(PPTXDocument& package, std::vector<PresentationSlideText>& out);
    // The comments on a slide that hold text (its comments part, which no
    // text view reads).
    static size_t CommentsOnSlide(PPTXDocument& package, PPTXSlideBase& slide);
};

} // namespace kelmo
