#pragma once

// kelmo extract --pictures FILE DIR: the pictures a workbook's sheets show,
// and the folder every kind's pictures go to.

#include "Engine/DocumentService/DocumentService.h"

#include <string>

namespace kelmo::tool {

// Makes dir and the folders above it when missing; raises CommandError
// when it cannot.
void MakePictureDirectory(const std::string& dir);

// Writes each picture part the sheets' drawings show into dir (made when
// missing), named as in the package, bytes as stored; the exit status.
// Raises CommandError when the document is no workbook package's.
int ExtractSheetPictures(ServiceDocument& document, const std::string& file, const std::string& dir);

} // namespace kelmo::tool
