#pragma once

// Workbooks for the kelmo verbs: CSV opened into the model and saved from
// it, and what text, text --json and dump cells print of a workbook.

#include "Engine/Spreadsheet/Workbook.h"

#include <string>

namespace kelmo {
class Cell;
class Worksheet;
} // namespace kelmo

namespace kelmo::tool {

// A new workbook of one empty sheet ("Sheet1").
Ref<Workbook> NewWorkbook();
// The first sheet as CSV, through the atomic writer ("-" standard output);
// a failed write throws, OUT untouched.
void SaveCSVWorkbook(Workbook& workbook, const std::string& path);

// One sheet as CSV through the atomic writer: displayed values (a
// formula's stored result while the workbook shows stored results), or
// with raw the unformatted ones (shortest round-trip numbers, dates as
// serials, TRUE/FALSE, error codes).
void SaveSheetCSV(Worksheet& sheet, const std::string& path, bool raw);

// "# sheet NAME", then one line per row of the used area: the displayed
// values separated by tabs, with \t \n \r and \\ escaped.
std::string SheetText(Workbook& workbook);
// {"sheets": [{"name": ..., "rows": [[...]]}]}: every row of the used area
// with all its columns.
std::string SheetJson(Workbook& workbook);
// "# sheet NAME", then one line per stored cell: reference, value type,
// format index and new-format index, display and edit text, formula state.
std::string DumpCells(Workbook& workbook);

// Number formats: the cell's code, display type, the colour of the code's
// section for its value, and the pad and character spaces of its rendering,
// as " numfmt=... display-type=... colour=... pad=... spaces=...".
std::string NumberFormatDetails(Worksheet& sheet, Cell& cell);

} // namespace kelmo::tool
