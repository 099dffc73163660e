#pragma once

// kelmo extract --pictures FILE DIR: the pictures a workbook's sheets show.

#include "Engine/DocumentService/DocumentService.h"

#include <string>

namespace kelmo::tool {

// Writes each picture part the sheets' drawings show into dir (made when
// missing), named as in the package, bytes as stored; the exit status.
// Raises CommandError when the document is no workbook package's.
int ExtractSheetPictures(ServiceDocument& document, const std::string& file, const std::string& dir);

} // namespace kelmo::tool
