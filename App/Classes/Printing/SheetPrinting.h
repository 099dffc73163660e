#pragma once

// A sheet printed to PNG (the grid of one sheet, headers included, at a
// resolution) or PDF (one page per sheet, or a range of one sheet scaled to
// one page), through the worksheet grid.

#include "App/Classes/Printing/PagePrinting.h"
#include "App/Classes/UI/Grid/Region.h"

#include <cstdint>

namespace kelmo {

class Workbook;

struct SheetPrintOptions {
    // The sheet's index in the workbook.
    int32_t sheet = 0;
    // Null: the sheet's used range (PNG) or every sheet (PDF).
    const Region* range = nullptr;
    double dpi = 96;
};

// The range's cells within the grid's limits, or false.
bool SheetPrintRangeOf(const std::string& text, Region& region);

// The sheet to output; PrintFailure with one line on failure.
void PrintSheet(Workbook& workbook, PrintOutput& output, PageOutputKind kind, const SheetPrintOptions& options);

} // namespace kelmo
