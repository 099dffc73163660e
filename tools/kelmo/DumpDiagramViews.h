#pragma once

// The diagram and theme parts of kelmo dump FILE dml: each part's typed
// tree in outline, one fact a line.

#include "Engine/Base/XML/XMLDocument.h"

#include <string>

namespace kelmo::tool {

// Appends the outline of a diagram data, layout, style or colours part, or
// of a theme part, under a "# KIND PART" heading; false (nothing appended)
// for a part of any other kind.
bool DescribeDiagramOrThemePart(std::string& out, XMLDocument& tree, const std::string& shownPath);

} // namespace kelmo::tool
