#pragma once

// kelmo convert of a workbook to PNG (the grid of one sheet, headers
// included, at a resolution) or PDF (printed: one page per sheet, or a range
// of one sheet scaled to one page), through the worksheet grid.

#include "PageRendering.h"

#include <string>

namespace kelmo {
class Workbook;
}

namespace kelmo::tool {

struct SheetOutputOptions {
    // Empty: the workbook's active sheet.
    std::string sheet;
    // Empty: the sheet's used range (PNG) or every sheet (PDF).
    std::string range;
    double dpi = 96;
};

// The bytes written to out; CommandError with one line on failure.
void RenderSheet(Workbook& workbook, const std::string& out, PageOutputKind kind, const SheetOutputOptions& options);

} // namespace kelmo::tool
