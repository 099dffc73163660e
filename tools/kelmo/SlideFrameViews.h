#pragma once

// The "frames" view of kelmo dump over a presentation: each slide's objects
// put into frames as a slide shows them, and the text those frames lay out.

#include <string>

namespace kelmo {
class PresentationDocument;
}

namespace kelmo::tool {

// Per slide in show order "slide N" ("hidden" added), then one line per
// frame holding text, in stacking order (groups as their members):
// "frame INDEX text rot=DEGREES rect X Y W H" for a shape's text, or
// "frame INDEX table rows=R cols=C rect X Y W H" for a table, whose cells
// follow as "cell ROW COL rect X Y W H". Under a frame or cell, the laid-out
// text: "para N" per paragraph, then per line "line X BASELINE WIDTH TEXT"
// (a line break as \n, the paragraph mark left out) and per word "word X
// BASELINE TEXT". Points from the slide's top left, y down; a turned
// frame's words where they are turned to.
std::string SlideFramesViewText(PresentationDocument& presentation);

} // namespace kelmo::tool
