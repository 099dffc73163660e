#pragma once

// What kelmo text and find read from a presentation: per slide in show
// order its hidden flag, the text of its shapes (groups entered in place,
// each text body's paragraphs, each table's rows of cell texts) and the
// paragraphs of its notes page's body placeholder.

#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/SlideBase.h"

#include <string>
#include <vector>

namespace kelmo {
class EmbeddedDocument;
class KelmoGraphicObjectBase;
} // namespace kelmo

namespace kelmo::tool {

struct SlideShapeText {
    // A text body's paragraphs, or (table) rows of cell texts, a cell's
    // paragraphs joined by "\n". UTF-8.
    std::vector<std::string> paragraphs;
    std::vector<std::vector<std::string>> table;
    bool isTable = false;
};

struct SlideText {
    bool hidden = false;
    std::vector<SlideShapeText> shapes;
    std::vector<std::string> notes;
};

std::vector<SlideText> PresentationSlideTexts(PresentationDocument& presentation);

// {"slides": [{"hidden": B, "shapes": [{"paragraphs": [...]} or {"table":
// [[...]]}], "notes": [...]}]}
std::string PresentationJsonText(PresentationDocument& presentation);
// "# slide N" (" hidden" added), one paragraph a line, a table's rows as
// tab-separated cells, then "# notes" and the notes' paragraphs when there
// are any.
std::string PresentationPlainText(PresentationDocument& presentation);
// The paragraphs in the order the plain text shows them (a table cell one
// paragraph), for find.
std::vector<std::string> PresentationParagraphs(PresentationDocument& presentation);

} // namespace kelmo::tool
