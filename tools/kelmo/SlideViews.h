#pragma once

// The "slides" view of kelmo dump over a presentation model: its masters
// with their layouts and notes master, then each slide with what it shows.

#include "Engine/Presentation/PresentationDocument.h"

#include <string>

namespace kelmo::tool {

// One line per master ("master INDEX name= usable= body= heading="), its
// layouts indented ("layout INDEX type= name= usable="), its notes master
// ("notesMaster objects=N"); then per slide "slide INDEX layout=M.L
// hidden= hideParents= background= notes=" and one indented "graphic"
// line per resolved graphic: page kind, visible, editable, placeholder
// type (0 for none) and kind.
std::string SlidesViewText(PresentationDocument& document);

} // namespace kelmo::tool
