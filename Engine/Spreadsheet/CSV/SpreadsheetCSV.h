#pragma once

// A workbook from comma-separated text, and a sheet to it. Reading makes a
// new workbook with one sheet ("Sheet1") and enters every field as typed
// input (Worksheet::DoSetCellValue with the cell's format deciding): numbers,
// logicals and error texts become values, anything else (formulas included,
// until the formula engine parses them) stays text. Writing gives the
// rectangle of the sheet's fields through CSVWriter, a row at a time: each
// place's shown cell (Worksheet::GetShownCell) as displayed or unformatted
// (CellUnformattedValue), to the last column and row holding a value (a
// formula, or a field that is not empty); a failed write is reported, never
// dropped.

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Spreadsheet/CSV/CSVReader.h"
#include "Engine/Spreadsheet/Workbook.h"

#include <cstdint>
#include <span>

namespace kelmo {

class Worksheet;

class SpreadsheetCSV {
public:
    SpreadsheetCSV() = delete;

    // A new clean workbook holding the fields; info (optional) says how the
    // bytes were read and whether the sheet's limits cut them. No input fails
    // to decode (see CSVReader).
    static Ref<Workbook> ReadWorkbookFromCSVData(std::span<const uint8_t> bytes, CSVReader::Result* info = nullptr);

    // Fills the sheet from the text, each field as typed input.
    static CSVReader::Result ImportCSV(Worksheet& sheet, std::span<const uint8_t> bytes, char separator = ',');

    // AsRead: the displayed values, but a sheet read from text saved as
    // text again gives each cell's field back as read while the cell shows
    // what it showed then, and each line its own fields while the workbook
    // is unchanged (every line as wide as the widest read once it changed).
    enum class Values { Displayed, Unformatted, AsRead };

    // Writes the sheet's values; false when a write failed. The bytes go to
    // the stream as they are made.
    static bool WriteWorksheetToCSVStream(
        Worksheet& sheet, BaseBinaryOutputStream& stream, Values values = Values::Displayed);

    // A sheet whose cells its reader left in the file
    // (LowLevelWorksheet::LeavesCellsInFile), while the workbook shows stored
    // results: the displayed values, the bytes WriteWorksheetToCSVStream
    // writes for the sheet read whole, from two walks over the file's cells
    // (the rectangle, then the fields), none of them kept. Undecided, with
    // nothing written, where the file's cells are not in row and column
    // order (a later record replacing an earlier one's cell) or the sheet
    // cannot show a cell so; the caller then reads the workbook whole.
    enum class StreamedWrite { Written, Failed, Undecided };
    static StreamedWrite WriteStreamedWorksheetToCSVStream(Worksheet& sheet, BaseBinaryOutputStream& stream);
};

} // namespace kelmo
