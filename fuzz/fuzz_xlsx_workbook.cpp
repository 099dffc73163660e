// XLSX workbooks in the model over arbitrary bytes: the workbook built from
// the package (formats, sizes, merges, panes, hyperlinks, defined names),
// every cell's value, edit text, stored result and conditional result
// read, one value and one formula set, the save, and the saved bytes read
// again.

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/XLSXReaderWriter/LowLevelXLSXCell.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace kelmo;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void ReadAll(Workbook& workbook)
{
    for (uint32_t i = 0; i < workbook.GetWorksheetCount(); ++i) {
        Worksheet& sheet = *workbook.FindWorksheetByIndex(i);
        // The stored cells only: a far corner must not cost its area.
        for (int32_t r = 0; r < sheet.GetRowExtent(); ++r) {
            WorksheetRow* row = sheet.GetRow_(r);
            if (!row)
                continue;
            for (const auto& slot : row->GetOccupiedCells()) {
                Cell* cell = slot.second.get();
                sheet.GetCellValue(int32_t(slot.first), r);
                sheet.GetEditString(int32_t(slot.first), r);
                // The conditional result asks the part's rules.
                if (CellDisplayFormat* display = sheet.GetCellDisplayFormat(int32_t(slot.first), r))
                    display->GetCellCFFormat();
                if (auto* link = dynamic_cast<LowLevelXLSXCell*>(cell->GetLowLevelCell())) {
                    if (RefPtr<Cell> stored = link->CreateStoredResultCell())
                        stored->GetValueString();
                }
            }
        }
        sheet.GetFrozenRows();
        Check(sheet.GetFrozenRows() >= 0 && sheet.GetFrozenCols() >= 0);
    }
    Check(workbook.GetWorksheetCount() == 0 || workbook.GetActiveWorksheetIndex() < workbook.GetWorksheetCount());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ref<Data> bytes = Data::Create(std::span<const uint8_t>(data, size));
    RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXData(bytes.get(), nullptr, nullptr);
    if (!workbook)
        return 0;
    ReadAll(*workbook);
    if (Worksheet* sheet = workbook->FindWorksheetByIndex(0)) {
        Ref<WorksheetError> errors = WorksheetError::Create();
        sheet->SetCellValue(0, 0, KSTR("12345"), errors.get());
        sheet->SetCellValue(1, 0, KSTR("=A1*2+SUM(A1:A3)"), errors.get());
    }
    RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*workbook, nullptr);
    if (!saved)
        return 0;
    RefPtr<Workbook> again = XLSXReaderWriter::WorkbookFromXLSXData(saved.get(), nullptr, nullptr);
    Check(again && again->GetWorksheetCount() == workbook->GetWorksheetCount());
    ReadAll(*again);
    return 0;
}
