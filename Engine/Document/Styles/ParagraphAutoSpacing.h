#pragma once

// Space before or after a paragraph that its file leaves to the program
// ("auto"). With the web-page spacing rule (the content's paragraph spaces
// not added up) it is 14 pt, none before the main text's first paragraph,
// none before a cell's first paragraph or after its last; otherwise 5 pt
// everywhere.

#include "Engine/Document/Tree/Paragraph1.h"

#include <vector>

namespace kelmo {

struct ParagraphAutoSpacing {
    RefPtr<Paragraph1> paragraph;
    bool before = false;
    bool after = false;
};

// Gives each listed paragraph's own style the spacing its auto sides come
// to, once the paragraphs sit in their containers.
void ApplyParagraphAutoSpacing(const std::vector<ParagraphAutoSpacing>& sides, bool spacesAdded);

} // namespace kelmo
