#pragma once

// kelmo dump FILE styles for workbooks: the styles part's nine lists as
// the XLSX classes read them, then each cell format resolved through its
// ids.

#include "Engine/XLSX/Styles/XLSXStyles.h"

#include <string>

namespace kelmo::tool {

std::string DumpXLSXStyles(XLSXStyles& styles);

} // namespace kelmo::tool
