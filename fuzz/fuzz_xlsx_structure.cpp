// Structural edits of XLSX workbooks over arbitrary bytes: the package read
// into the model, then rows and columns inserted and deleted, a block moved,
// cells emptied and a range sorted on the first sheet, each edit asked for
// its check first; the save read again.

#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ref<Data> bytes = Data::Create(std::span<const uint8_t>(data, size));
    RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXData(bytes.get(), nullptr, nullptr);
    if (!workbook)
        return 0;
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    if (!sheet)
        return 0;
    // Edge places included: the first and last rows and columns.
    const int32_t lastRow = 1048575, lastColumn = 16383;
    if (sheet->CanInsertRows(1, 2) == 0)
        sheet->InsertRows(1, 2);
    if (sheet->CanInsertCols(0, 1) == 0)
        sheet->InsertCols(0, 1);
    if (sheet->CanDeleteRows(2, 1) == 0)
        sheet->DeleteRows(2, 1);
    if (sheet->CanDeleteCols(1, 1) == 0)
        sheet->DeleteCols(1, 1);
    if (sheet->CanInsertRows(lastRow, 1) == 0)
        sheet->InsertRows(lastRow, 1);
    if (sheet->CanInsertCols(lastColumn, 1) == 0)
        sheet->InsertCols(lastColumn, 1);
    if (sheet->CanMoveCells(0, 0, 3, 5, 2, 2) == 0)
        sheet->MoveCells(0, 0, 3, 5, 2, 2);
    if (sheet->CanEmptyCells(4, 4, 5, 5) == 0)
        sheet->EmptyCells(4, 4, 5, 5, 0);
    if (sheet->CanEditCells(0, 0, 3, 9) == 0)
        sheet->SortRangeByCol(0, 0, 3, 9, 1, false);
    RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*workbook, nullptr);
    if (!saved)
        return 0;
    RefPtr<Workbook> again = XLSXReaderWriter::WorkbookFromXLSXData(saved.get(), nullptr, nullptr);
    if (!again || again->GetWorksheetCount() != workbook->GetWorksheetCount())
        std::abort();
    return 0;
}
