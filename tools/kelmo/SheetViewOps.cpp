// The `kelmo edit` operations on a sheet's view state: frozen panes, the
// selection with its active cell and the tab colour. They need a back-end
// that keeps the setting in its file; a workbook without one refuses them.

#include "Command.h"
#include "EditOperationWords.h"
#include "SheetEditOps.h"

#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/WorksheetSelection.h"

#include <string>

namespace kelmo::tool {

namespace {

// Puts the operation's name before the reason, as in 'freeze': ... Being noreturn, it can end a
// branch in a function that must return a value.
[[noreturn]] void RefuseView(const std::string& operation, const std::string& why)
{
    throw CommandError { "'" + operation + "': " + why };
}

// Returns the sheet it was given, so the check can be wrapped around an expression or chained
// before a setter. Callers run it before they change anything.
Worksheet& ViewSheet(Worksheet& sheet, const std::string& operation)
{
    if (!sheet.GetLowLevelWorksheet())
        RefuseView(operation, "this workbook's format keeps no sheet settings");
    return sheet;
}

// SHEET!CELL: the sheet and the cell; a range is refused.
Worksheet& CellOf(
    Workbook& workbook, const std::string& target, const std::string& operation, int32_t* col, int32_t* row)
{
    // ParseTarget gives a single cell as a range with equal corners, so differing corners mean a
    // real range.
    int32_t col2 = 0, row2 = 0;
    Worksheet& sheet = ParseTarget(workbook, target, operation, col, row, &col2, &row2);
    if (col2 != *col || row2 != *row)
        RefuseView(operation, "'" + target + "' is a range, not one cell");
    return sheet;
}

// CELL is the first cell that still scrolls; TOPLEFT is the first one shown in the frozen part,
// and stays at A1 when left out.
void ApplyFreeze(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 2, 3, operation);
    int32_t col = 0, row = 0;
    Worksheet& sheet = ViewSheet(CellOf(workbook, args.words[1], operation, &col, &row), operation);
    int32_t left = 0, top = 0;
    if (args.words.size() == 3) {
        const size_t bang = args.words[1].rfind('!');
        const std::string prefix = bang == std::string::npos ? "" : args.words[1].substr(0, bang + 1);
        // A TOPLEFT without a sheet takes CELL's prefix; otherwise "freeze Sheet2!C4 B2" would
        // look for B2 on the unnamed target sheet.
        const std::string corner
            = args.words[2].find('!') == std::string::npos ? prefix + args.words[2] : args.words[2];
        // Comparing addresses tells whether both words led to the same Worksheet object.
        if (&CellOf(workbook, corner, operation, &left, &top) != &sheet)
            RefuseView(operation, "the top-left cell is on another sheet");
    }
    // Only both being zero is refused: A4 freezes just rows, and C1 just columns.
    if (col == 0 && row == 0)
        RefuseView(operation, "A1 freezes nothing: name the first cell below and right of the frozen panes");
    if (left > col || top > row)
        RefuseView(operation, "the top-left cell lies past the frozen panes");
    // The first pair counts the rows and columns shown frozen, the second is where scrolling
    // starts. Sheet2!C4 gives (3, 2, 3, 2); with B2 as TOPLEFT it gives (2, 1, 3, 2).
    sheet.SetFrozenState(row - top, col - left, row, col);
}

// Takes a sheet name rather than a cell, and clears the panes by setting all four values to zero.
void ApplyUnfreeze(Workbook& workbook, const SheetEditArgs& args)
{
    RequireCount(args.words, 2, 2, args.operation);
    Worksheet* sheet = workbook.FindWorksheetByIndex(uint32_t(SheetIndex(workbook, args.words[1], args.operation)));
    ViewSheet(*sheet, args.operation).SetFrozenState(0, 0, 0, 0);
}

// Builds the whole selection first and touches the sheet only at the end, so a bad range or active
// cell leaves the old selection in place.
void ApplySelect(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 2, 3, operation);
    const std::string& target = args.words[1];
    const size_t bang = target.rfind('!');
    const std::string prefix = bang == std::string::npos ? "" : target.substr(0, bang + 1);
    const std::string list = bang == std::string::npos ? target : target.substr(bang + 1);
    Ref<WorksheetSelection> selection = WorksheetSelection::Create();
    Worksheet* sheet = nullptr;
    int32_t firstCol = 0, firstRow = 0;
    // Runs at least once even for an empty list, so sheet is set when the loop ends. The <= lets
    // an empty piece after a last comma reach ParseTarget instead of being dropped.
    for (size_t start = 0; start <= list.size();) {
        const size_t comma = list.find(',', start);
        const std::string range = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        // The prefix is written once but applies to each range: Sheet2!A1:B2,D4 is parsed as
        // Sheet2!A1:B2, then Sheet2!D4.
        sheet = &ParseTarget(workbook, prefix + range, operation, &c1, &r1, &c2, &r2);
        // Holds only before the first area is added, so the default active cell comes from the
        // first range.
        if (selection->CountAreas() == 0)
            firstCol = c1, firstRow = r1;
        if (c1 == c2 && r1 == r2)
            selection->AddCell(c1, r1);
        else
            selection->AddRange(c1, r1, c2, r2);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    ViewSheet(*sheet, operation);
    int32_t col = firstCol, row = firstRow;
    // CellOf runs only if an active cell was given, and then overwrites the default in col and
    // row.
    if (args.words.size() == 3 && &CellOf(workbook, prefix + args.words[2], operation, &col, &row) != sheet)
        RefuseView(operation, "the active cell is on another sheet");
    sheet->SetSelectedCells(selection);
    sheet->SetActiveCell(col, row);
}

void ApplyTabColor(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 3, 3, operation);
    Worksheet* sheet = workbook.FindWorksheetByIndex(uint32_t(SheetIndex(workbook, args.words[1], operation)));
    // With "none" ReadColorWord is not called, so this starting value is what SetColor receives
    // for no colour.
    uint32_t rgba = 0xFFFFFF00u;
    if (args.words[2] != "none" && !ReadColorWord(args.words[2], &rgba))
        RefuseView(operation, "the colour is #RRGGBB or none");
    ViewSheet(*sheet, operation).SetColor(rgba);
}

// These entries register the view operations at program start, in the same way as the other edit
// operations.
SheetEditRegistration s_freeze({ "freeze",
    "freeze SHEET!CELL [TOPLEFT]  freeze the rows above and the columns left of CELL,\n"
    "                           TOPLEFT the first cell shown (A1 by default)",
    ApplyFreeze });
SheetEditRegistration s_unfreeze({ "unfreeze", "unfreeze SHEET           no frozen panes", ApplyUnfreeze });
SheetEditRegistration s_select({ "select",
    "select SHEET!RANGE[,RANGE...] [ACTIVE]  the selection, with its active cell (the\n"
    "                           first range's first cell by default)",
    ApplySelect });
SheetEditRegistration s_tabColor(
    { "tab-color", "tab-color SHEET #RRGGBB|none  the sheet tab's colour", ApplyTabColor });

} // namespace

} // namespace kelmo::tool
