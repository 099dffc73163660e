#pragma once

// What kelmo text and find read from a presentation: per slide in show
// order its hidden flag, the text of its shapes (groups entered in place,
// each text body's paragraphs, each table's rows of cell texts) and the
// paragraphs of its notes page's body placeholder.

#include "Engine/Presentation/PresentationSlideText.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/SlideBase.h"

#include <string>
#include <vector>

namespace kelmo {
class EmbeddedDocument;
class KelmoGraphicObjectBase;
} // namespace kelmo

namespace kelmo::tool {

// A text body's paragraphs or a table's rows; the slide's shapes and notes.
using SlideShapeText = PresentationShapeText;
using SlideText = PresentationSlideText;

std::vector<SlideText> PresentationSlideTexts(PresentationDocument& presentation);

// {"slides": [{"hidden": B, "shapes": [{"paragraphs": [...]} or {"table":
// [[...]]}], "notes": [...]}]}
std::string PresentationJsonText(PresentationDocument& presentation);
std::string PresentationJsonText(const std::vector<SlideText>& slides);
// "# slide N" (" hidden" added), one paragraph a line, a table's rows as
// tab-separated cells, then "# notes" and the notes' paragraphs when there
// are any.
std::string PresentationPlainText(PresentationDocument& presentation);
std::string PresentationPlainText(const std::vector<SlideText>& slides);
// The paragraphs in the order the plain text shows them (a table cell one
// paragraph), for find.
std::vector<std::string> PresentationParagraphs(PresentationDocument& presentation);
std::vector<std::string> PresentationParagraphs(const std::vector<SlideText>& slides);

} // namespace kelmo::tool
