#pragma once

// kelmo dump FILE.txt layout: the plain-text model's lines at a width and
// zoom, as the document's registered view measures them, and the caret a
// tap at each given point places.

#include "App/Classes/WordProcessor/InsertionPoint.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include <string>
#include <vector>

namespace kelmo::tool {

struct PlainTextLayoutOptions {
    double width = 320;
    std::vector<wp::LayoutPoint> taps;
    // Each paragraph's word stops: the positions repeated next and previous
    // word-boundary moves, start-of-previous-word moves and end-of-next-word
    // moves reach from its start (its end for the backward ones).
    bool words = false;
};

// Lays the document out at the width through its registered view and
// prints, per paragraph, each line and its height, then the content height
// and one line per tap. Empty when the view measures nothing (no view, no
// fonts, a zoom that is no positive number).
std::string DumpPlainTextLayout(wp::Document& document, const PlainTextLayoutOptions& options);

} // namespace kelmo::tool
