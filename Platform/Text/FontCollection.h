#pragma once

// The installed font families and their faces, as the text layer finds them
// through the text layer's font configuration (FontConfiguration.h). A font's
// family is its first family name; a face is named by its PostScript name.

#include <string>
#include <vector>

namespace kelmo::FontCollection {

// Every installed family, each once, in ascending byte order.
std::vector<std::string> FamilyNames();

// The PostScript names of the family's faces, each once, in the platform's
// order: faces furthest from the regular width, then furthest from the
// regular weight, come first, so that of faces competing for one role the
// plainest comes last. Empty for a family that is not installed.
std::vector<std::string> FontNamesForFamilyName(const std::string& family);

} // namespace kelmo::FontCollection
