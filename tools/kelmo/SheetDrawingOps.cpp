// kelmo edit operations on a workbook's floating objects (XLSX): moving an
// object's anchor, saved into its drawing part.

#include "Command.h"
#include "SheetEditOps.h"

#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kelmo::tool {

namespace {

constexpr double kEMUPerInch = 914400.0;

// Inches as EMU: a finite, non-negative number within a sheet's reach.
int64_t EMUOfInches(const std::string& text, const std::string& operation)
{
    double inches = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), inches);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(inches) || inches < 0
        || inches > 1e6)
        throw CommandError { "'" + operation + "': an offset is inches, 0 or more" };
    return int64_t(std::llround(inches * kEMUPerInch));
}

void ApplyMoveObject(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 4, 6, operation);
    if (args.words.size() == 5)
        throw CommandError { "'" + operation + "': give both offsets or none" };
    SpreadsheetModifier* backing = workbook.GetSpreadsheetModifier();
    if (!backing || !backing->KeepsFloatingObjects())
        throw CommandError { "'" + operation + "': floating objects are moved in XLSX workbooks only" };
    const int32_t index = ParseIndex(args.words[2], operation);
    int32_t col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    Worksheet& sheet
        = ParseTarget(workbook, args.words[1] + "!" + args.words[3], operation, &col1, &row1, &col2, &row2);
    if (col1 != col2 || row1 != row2)
        throw CommandError { "'" + operation + "': the place is one cell" };
    const int64_t dx = args.words.size() == 6 ? EMUOfInches(args.words[4], operation) : 0;
    const int64_t dy = args.words.size() == 6 ? EMUOfInches(args.words[5], operation) : 0;
    LowLevelWorksheet* lowLevel = sheet.GetLowLevelWorksheet();
    if (!lowLevel || !lowLevel->MoveFloatingObject(uint32_t(index), col1, dx, row1, dy))
        throw CommandError { "'" + operation + "': the sheet has no such object" };
}

SheetEditRegistration s_moveObject({ "move-object",
    "move-object SHEET N CELL [DX DY]  floating object N of the sheet (0-based,\n"
    "                           kelmo dump shapes order) to CELL, offset DX and\n"
    "                           DY inches into it (XLSX)",
    ApplyMoveObject });

} // namespace

} // namespace kelmo::tool
