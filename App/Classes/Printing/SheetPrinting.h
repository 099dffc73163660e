#pragma once

// A sheet printed to PNG (the grid of one sheet, headers included, at a
// resolution) or PDF (one page per sheet, or a range of one sheet scaled to
// one page), through the worksheet grid.

#include "App/Classes/Printing/PagePrinting.h"
#include "App/Classes/UI/Grid/Region.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <functional>
#include <utility>
#include <vector>

namespace kelmo {

class Workbook;

struct SheetPrintOptions {
    // The sheet's index in the workbook.
    int32_t sheet = 0;
    // Null: the sheet's used range (PNG) or every sheet (PDF).
    const Region* range = nullptr;
    double dpi = 96;
    // The file's name, for a page header's &F.
    std::u16string fileName;
};

// One printed page of a sheet: its cells and the scale they print at
// (points of paper a grid unit).
struct SheetPrintPage {
    Region cells;
    double scale = 1;
};

struct SheetPageSetup;

// The pages of the region by the setup on paper of the printable size
// (points): cut where the columns and rows no longer fit at the setup's
// scale (or the fitting scale) and at the manual breaks; down the rows
// first unless the setup says across. widths and heights are the region's
// columns and rows in grid units. At most maxPages pages (more: maxPages + 1
// pages are answered). With `filled`, only the pages it names are kept: it
// gets the first column of every band of columns and the first row of every
// band of rows, and answers the (column band, row band) pairs that hold
// something, so a sparse sheet never has its empty pages enumerated.
using SheetFilledBands = std::function<std::vector<std::pair<size_t, size_t>>(
    const std::vector<int32_t>& columnStarts, const std::vector<int32_t>& rowStarts)>;
std::vector<SheetPrintPage> SheetPrintPages(const Region& region, const std::vector<double>& widths,
    const std::vector<double>& heights, const SheetPageSetup& setup, double unitsPerPoint, double printableWidth,
    double printableHeight, size_t maxPages, const SheetFilledBands& filled = nullptr);

// A header or footer text's three parts (left, centre, right) with its
// fields filled: &P page, &N pages, &D date, &T time, &F file, &A sheet, &&
// an ampersand; font and size codes are dropped.
struct SheetPrintFields {
    int32_t page = 1, pages = 1;
    std::u16string date, time, file, sheet;
};
std::array<std::u16string, 3> SheetHeaderParts(std::u16string_view text, const SheetPrintFields& fields);

// The range's cells within the grid's limits, or false.
bool SheetPrintRangeOf(const std::string& text, Region& region);

// The sheet to output; PrintFailure with one line on failure.
void PrintSheet(Workbook& workbook, PrintOutput& output, PageOutputKind kind, const SheetPrintOptions& options);

} // namespace kelmo
