#pragma once

// kelmo extract --pictures FILE DIR: the pictures a workbook's sheets show.

#include <string>

namespace kelmo {
class OpenXMLDocument;
} // namespace kelmo

namespace kelmo::tool {

// Writes each picture part the sheets' drawings show into dir (made when
// missing), named as in the package, bytes as stored; the exit status.
// Raises CommandError when the package is no workbook's.
int ExtractSheetPictures(OpenXMLDocument& package, const std::string& file, const std::string& dir);

} // namespace kelmo::tool
