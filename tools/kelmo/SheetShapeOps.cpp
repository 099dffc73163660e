// The `kelmo edit` operations that change a sheet's shape: rows and columns
// inserted and deleted, blocks of cells inserted, copied, moved and filled,
// and merged regions. Rows and columns are named as in A1 text (3, C), with
// an optional sheet prefix (Sheet2!3).

#include "Command.h"
#include "SheetEditOps.h"

#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <string>

namespace kelmo::tool {

namespace {

// [Sheet!]TEXT: the sheet (UnnamedTargetSheet without a name) and TEXT.
Worksheet& SheetOf(Workbook& workbook, const std::string& target, const std::string& operation, std::string* rest)
{
    // The last '!' splits the target, so a sheet name may itself hold one: "A!B!3" is row 3 of
    // sheet "A!B".
    const size_t bang = target.rfind('!');
    if (bang == std::string::npos) {
        *rest = target;
        return *UnnamedTargetSheet(workbook);
    }
    // Quotes around the name are dropped only as a pair: 'My Sheet'!3 looks up My Sheet. The size
    // test stops a lone quote from counting as both ends.
    std::string name = target.substr(0, bang);
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
        name = name.substr(1, name.size() - 2);
    *rest = target.substr(bang + 1);
    return *workbook.FindWorksheetByIndex(uint32_t(SheetIndex(workbook, name, operation)));
}

// Refuses zero and negative counts here, so the row and column calls below get at least 1.
int32_t PositiveCount(const std::string& text, const std::string& operation)
{
    const int32_t count = ParseIndex(text, operation);
    if (count < 1)
        throw CommandError { "'" + operation + "': the count is 1 or more" };
    return count;
}

// Shared by insert-rows and delete-rows, which differ only in the final call. Every word is parsed
// before that call, so a bad row or count leaves the sheet as it was.
void ApplyRows(const SheetEditArgs& args, Workbook& workbook, bool insert)
{
    const std::string& operation = args.operation;
    // The operation's own name is the first word, so three words mean a target and a count.
    RequireCount(args.words, 3, 3, operation);
    std::string text;
    Worksheet& sheet = SheetOf(workbook, args.words[1], operation, &text);
    int32_t row = 0;
    bool fixed = false;
    Ref<String> rowText = StringOf(text);
    // The index comes back zero-based: "insert-rows 3 2" calls InsertRows(2, 2). The fixed flag is
    // required by the call but not used.
    if (!SpreadsheetBaseHelper::GetRowIndexEx(rowText.get(), &row, &fixed))
        throw CommandError { "'" + operation + "': '" + text + "' is not a row (1 to 1048576)" };
    const int32_t count = PositiveCount(args.words[2], operation);
    insert ? sheet.InsertRows(row, count) : sheet.DeleteRows(row, count);
}

// The column counterpart of ApplyRows, with letters in place of numbers: "insert-cols C 1" calls
// InsertCols(2, 1).
void ApplyCols(const SheetEditArgs& args, Workbook& workbook, bool insert)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 3, 3, operation);
    std::string text;
    Worksheet& sheet = SheetOf(workbook, args.words[1], operation, &text);
    int32_t col = 0;
    bool fixed = false;
    Ref<String> colText = StringOf(text);
    if (!SpreadsheetBaseHelper::GetColIndexEx(colText.get(), &col, &fixed))
        throw CommandError { "'" + operation + "': '" + text + "' is not a column (A to XFD)" };
    const int32_t count = PositiveCount(args.words[2], operation);
    insert ? sheet.InsertCols(col, count) : sheet.DeleteCols(col, count);
}

// The thin functions from here on give the shared ones the signature a registration takes and
// settle their bool.
void ApplyInsertRows(Workbook& workbook, const SheetEditArgs& args)
{
    ApplyRows(args, workbook, true);
}

void ApplyDeleteRows(Workbook& workbook, const SheetEditArgs& args)
{
    ApplyRows(args, workbook, false);
}

void ApplyInsertCols(Workbook& workbook, const SheetEditArgs& args)
{
    ApplyCols(args, workbook, true);
}

void ApplyDeleteCols(Workbook& workbook, const SheetEditArgs& args)
{
    ApplyCols(args, workbook, false);
}

// The range gives both the place and the size of the gap.
void ApplyInsertCells(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 3, 3, operation);
    int32_t col1, row1, col2, row2;
    Worksheet& sheet = ParseTarget(workbook, args.words[1], operation, &col1, &row1, &col2, &row2);
    if (args.words[2] != "down" && args.words[2] != "right")
        throw CommandError { "'" + operation + "': shift down or right" };
    // The check above leaves only two words, so anything but "down" here is "right".
    sheet.InsertCells(col1, row1, col2, row2, args.words[2] == "down");
}

// Shared by copy-cells and move-cells. The two targets are resolved separately, so source and
// destination may be on different sheets; the call is made on the destination sheet, with the
// source passed in.
void ApplyCopyOrMove(Workbook& workbook, const SheetEditArgs& args, bool move)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 3, 3, operation);
    int32_t col1, row1, col2, row2;
    Worksheet& source = ParseTarget(workbook, args.words[1], operation, &col1, &row1, &col2, &row2);
    int32_t dstCol, dstRow, dstCol2, dstRow2;
    Worksheet& target = ParseTarget(workbook, args.words[2], operation, &dstCol, &dstRow, &dstCol2, &dstRow2);
    // The size comes from the source alone, so a destination range is refused even if its size
    // matches.
    if (dstCol != dstCol2 || dstRow != dstRow2)
        throw CommandError { "'" + operation + "': the destination is one cell (its top-left)" };
    // Both corners belong to the range, hence the + 1: B2:D5 is 3 columns by 4 rows.
    const int32_t cols = col2 - col1 + 1, rows = row2 - row1 + 1;
    if (move)
        target.MoveCellsEx(&source, col1, row1, dstCol, dstRow, cols, rows);
    else
        target.CopyCellsEx(&source, col1, row1, dstCol, dstRow, cols, rows, true);
}

void ApplyCopyCells(Workbook& workbook, const SheetEditArgs& args)
{
    ApplyCopyOrMove(workbook, args, false);
}

void ApplyMoveCells(Workbook& workbook, const SheetEditArgs& args)
{
    ApplyCopyOrMove(workbook, args, true);
}

// The reverse of copy-cells in shape: the source must be one cell and the destination may be a
// range. "fill A1 B2:B9" writes A1 into eight cells, and A1 may be on another sheet.
void ApplyFill(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 3, 3, operation);
    int32_t srcCol, srcRow, srcCol2, srcRow2;
    Worksheet& source = ParseTarget(workbook, args.words[1], operation, &srcCol, &srcRow, &srcCol2, &srcRow2);
    if (srcCol != srcCol2 || srcRow != srcRow2)
        throw CommandError { "'" + operation + "': fill copies one cell" };
    int32_t col1, row1, col2, row2;
    Worksheet& target = ParseTarget(workbook, args.words[2], operation, &col1, &row1, &col2, &row2);
    target.CopyCellToRangeEx(&source, srcCol, srcRow, col1, row1, col2, row2, true);
}

// Takes the operation and a range, and refuses a single cell, which would leave nothing to join.
void ApplyMerge(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 2, 2, operation);
    int32_t col1, row1, col2, row2;
    Worksheet& sheet = ParseTarget(workbook, args.words[1], operation, &col1, &row1, &col2, &row2);
    if (col1 == col2 && row1 == row2)
        throw CommandError { "'" + operation + "': merge needs two cells or more" };
    // MergeCells takes the cells added beyond the top-left, not the full size, so there is no + 1
    // as in ApplyCopyOrMove: B2:D3 passes 2 and 1.
    sheet.MergeCells(col1, row1, col2 - col1, row2 - row1);
}

// Finds the region by its top-left cell; naming another cell inside it is an error, not a way to
// split it.
void ApplyUnmerge(Workbook& workbook, const SheetEditArgs& args)
{
    const std::string& operation = args.operation;
    RequireCount(args.words, 2, 2, operation);
    int32_t col1, row1, col2, row2;
    Worksheet& sheet = ParseTarget(workbook, args.words[1], operation, &col1, &row1, &col2, &row2);
    int32_t cols = 0, rows = 0;
    // Called only to learn whether a region starts here; the counts it fills in are not used.
    if (!sheet.GetCellMergeCounts(col1, row1, &cols, &rows))
        throw CommandError { "'" + operation + "': no merged region starts at " + args.words[1] };
    sheet.UnMergeCell(col1, row1);
}

// Each registration below is a static object whose constructor runs at program start, and nothing
// in this code refers to it by name. It ties together the operation's word, its help text and the
// function to run, so a new operation needs its function and one more entry here.
SheetEditRegistration s_insertRows({ "insert-rows",
    "insert-rows [Sheet!]ROW N   N empty rows before ROW (1-based: insert-rows 3 2);\n"
    "                           rows pushed past 1048576 are dropped",
    ApplyInsertRows });
SheetEditRegistration s_deleteRows(
    { "delete-rows", "delete-rows [Sheet!]ROW N   rows ROW to ROW+N-1", ApplyDeleteRows });
SheetEditRegistration s_insertCols({ "insert-cols",
    "insert-cols [Sheet!]COL N   N empty columns before COL (insert-cols C 1);\n"
    "                           columns pushed past XFD are dropped",
    ApplyInsertCols });
SheetEditRegistration s_deleteCols({ "delete-cols", "delete-cols [Sheet!]COL N", ApplyDeleteCols });
SheetEditRegistration s_insertCells({ "insert-cells",
    "insert-cells RANGE down|right  empty cells at RANGE, shifting the cells of its\n"
    "                           columns down or of its rows right",
    ApplyInsertCells });
// Formats and merges travel with a copy, so the help text has to change if the CopyCellsEx call
// does.
SheetEditRegistration s_copyCells(
    { "copy-cells", "copy-cells RANGE [Sheet!]A1  copy RANGE with its formats and merges to A1", ApplyCopyCells });
SheetEditRegistration s_moveCells(
    { "move-cells", "move-cells RANGE [Sheet!]A1  move RANGE's cells to A1", ApplyMoveCells });
SheetEditRegistration s_fill({ "fill", "fill CELL RANGE          copy one cell into every cell of RANGE", ApplyFill });
// The help speaks of showing RANGE as one cell, which is why ApplyMerge asks for at least two.
SheetEditRegistration s_merge(
    { "merge", "merge RANGE              show RANGE as one cell (the top-left's value)", ApplyMerge });
SheetEditRegistration s_unmerge(
    { "unmerge", "unmerge CELL             split the region whose top-left is CELL", ApplyUnmerge });

} // namespace

} // namespace kelmo::tool
