#pragma once

// Workbooks for the kelmo verbs: CSV opened into the model and saved from
// it, and what text, text --json and dump cells print of a workbook.

#include "Engine/Spreadsheet/CSV/SpreadsheetCSV.h"
#include "Engine/Spreadsheet/Workbook.h"

#include <cstdint>
#include <cstdio>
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

// What the CSV files of one run may hold together: a write that would take
// them past limit bytes (0: no bound) fails the save, with the reason the
// bound gives.
struct CSVOutputBound {
    uint64_t limit = 0;
    std::string reason;
    uint64_t written = 0;
};

// One sheet as CSV through the atomic writer: displayed values (a
// formula's stored result while the workbook shows stored results), or
// with raw the unformatted ones (shortest round-trip numbers, dates as
// serials, TRUE/FALSE, error codes). Past the bound it raises CommandError,
// OUT untouched. shown AsRead (a text read and saved as text) gives back
// the fields as read where nothing changed them. A sheet whose cells were
// left in the file (DocumentService::OpenRequest::cellsInFile) is written
// from them; false, OUT untouched, when they cannot be (the workbook is
// then to be read whole).
bool SaveSheetCSV(Worksheet& sheet, const std::string& path, bool raw, CSVOutputBound* bound = nullptr,
    SpreadsheetCSV::Values shown = SpreadsheetCSV::Values::Displayed);

// The views below write to the stream as they go, a row or a cell at a
// time, so their memory does not grow with the sheet.
//
// "# sheet NAME", then one line per row up to the last row holding a value
// that shows: the displayed values separated by tabs up to the row's last
// one that shows, with \t \n \r and \\ escaped.
void PrintSheetText(Workbook& workbook, std::FILE* out);
// {"sheets": [{"name": ..., "rows": [[...]], "cells": [...]}]}: the rows
// and values of PrintSheetText, then each non-empty stored cell.
void PrintSheetJson(Workbook& workbook, std::FILE* out);
// "# sheet NAME", then one line per stored cell: reference, value type,
// format index and new-format index, display and edit text, formula state.
void PrintDumpCells(Workbook& workbook, std::FILE* out);

// One line on stderr when the workbook cut a file's text to a cell's limit.
void NoteCutCellTexts(Workbook& workbook, const char* verb, const std::string& path);

// Number formats: the cell's code, display type, the colour of the code's
// section for its value, and the pad and character spaces of its rendering,
// as " numfmt=... display-type=... colour=... pad=... spaces=...".
std::string NumberFormatDetails(Worksheet& sheet, Cell& cell);

} // namespace kelmo::tool
