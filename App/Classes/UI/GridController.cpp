/*
 * Looks the current sheet up again from the stored index on each call, so a read follows the last
 * index set, and a missing workbook or sheet gives empty text.
 */
#include "App/Classes/UI/GridController.h"

#include "Engine/Spreadsheet/Worksheet.h"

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
    // Cells outside the sheet's grid also read as empty, so the sheet is asked only for positions
    // it accepts.
    if (!sheet || !sheet->IsInsideGrid(col, row))
        return String::Create(std::u16string_view());
    return sheet->GetCellValue(col, row);
}

} // namespace kelmo
