#include "App/Classes/UI/Grid/GridController.h"

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <algorithm>

namespace kelmo {

GridController::GridController(Workbook* workbook) : m_workbook(workbook)
{
    if (workbook)
        m_worksheetIndex = int32_t(workbook->GetActiveWorksheetIndex());
}

Ref<GridController> GridController::Create(Workbook* workbook)
{
    return adoptRef(new GridController(workbook));
}

Worksheet* GridController::currentWorksheet() const
{
    if (!m_workbook || m_worksheetIndex < 0)
        return nullptr;
    return m_workbook->FindWorksheetByIndex(uint32_t(m_worksheetIndex));
}

Ref<String> GridController::GetCellValue(int32_t col, int32_t row) const
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet || !sheet->IsInsideGrid(col, row))
        return String::Create(std::u16string_view());
    return sheet->GetCellValue(col, row);
}

int32_t GridController::perform(bool perform, const Region& region)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return 0;
    if (region.rowSelected && region.row >= 0 && region.row < SpreadsheetLimits::kMaxSheetRows) {
        const int32_t count
            = int32_t(std::clamp<int64_t>(region.rowExtent, 1, SpreadsheetLimits::kMaxSheetRows - int64_t(region.row)));
        return QuvAdaptors::perform(*sheet, perform, QuvAdaptors::insertRowsAt { region.row, count });
    }
    if (region.colSelected && region.col >= 0 && region.col < SpreadsheetLimits::kMaxSheetCols) {
        const int32_t count
            = int32_t(std::clamp<int64_t>(region.colExtent, 1, SpreadsheetLimits::kMaxSheetCols - int64_t(region.col)));
        return QuvAdaptors::perform(*sheet, perform, QuvAdaptors::insertColsAt { region.col, count });
    }
    return 0;
}

void GridController::setColWidths(uint32_t width, const Region& region)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return;
    const double size = std::min(width, kMaxColumnWidth);
    if (region.rowSelected) {
        sheet->SetColWidths(0, SpreadsheetLimits::kMaxSheetCols, size, 0);
        return;
    }
    const int64_t first = std::clamp<int64_t>(region.col, 0, SpreadsheetLimits::kMaxSheetCols - 1);
    const int64_t count = std::clamp<int64_t>(region.colExtent, 1, SpreadsheetLimits::kMaxSheetCols - first);
    sheet->SetColWidths(int32_t(first), int32_t(count), size, 0);
}

void GridController::setRowHeights(uint32_t height, const Region& region)
{
    Worksheet* sheet = currentWorksheet();
    if (!sheet)
        return;
    const double size = std::min(height, kMaxRowHeight);
    // Whole columns set the rows in use, never rows past the sheet's end.
    if (region.colSelected && !region.rowSelected) {
        const int32_t used = std::clamp(sheet->GetRowCount(), 1, int32_t(SpreadsheetLimits::kMaxSheetRows));
        sheet->SetRowHeights(0, used, size, 1);
        return;
    }
    const int64_t first = std::clamp<int64_t>(region.row, 0, SpreadsheetLimits::kMaxSheetRows - 1);
    const int64_t count = std::clamp<int64_t>(region.rowExtent, 1, SpreadsheetLimits::kMaxSheetRows - first);
    sheet->SetRowHeights(int32_t(first), int32_t(count), size, 1);
}

} // namespace kelmo
