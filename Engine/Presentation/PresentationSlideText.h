#pragma once

// What a presentation's text views read: per slide in show order its hidden
// flag, the paragraphs of its shapes (groups entered in place, a table's rows
// of cell texts) and the paragraphs of its notes page's body placeholder.

#include <cstddef>
#include <string>
#include <vector>

namespace kelmo {

struct PresentationShapeText {
    // A text body's paragraphs, or (isTable) rows of cell texts, a cell's
    // paragraphs joined by "\n". UTF-8; a line break is "\n".
    std::vector<std::string> paragraphs;
    std::vector<std::vector<std::string>> table;
    bool isTable = false;
    // A placeholder's kind by PresentationML's names ("title", "body",
    // "dt"...); empty for a shape that is no placeholder.
    std::string placeholder;
};

struct PresentationSlideText {
    bool hidden = false;
    std::vector<PresentationShapeText> shapes;
    std::vector<std::string> notes;
    // Charts and diagrams on the slide (groups entered): their texts are
    // not read, and a view that shows the text says so.
    size_t charts = 0;
    size_t diagrams = 0;
    // Comments on the slide holding text, not read either.
    size_t comments = 0;
};

} // namespace kelmo
