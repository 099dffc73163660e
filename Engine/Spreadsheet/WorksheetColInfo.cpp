/*
 * Turns a format object into the column's two indexes through the sheet's workbook; the default
 * index goes on to the back-end once the workbook's lookup has returned true.
 */
#include "Engine/Spreadsheet/WorksheetColInfo.h"

#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

namespace kelmo {

void WorksheetColInfo::SetFormat(Worksheet* sheet, int32_t col, MutableCellFormat* format)
{
    Workbook* workbook = sheet ? sheet->GetWorkbook() : nullptr;
    if (!workbook || !format)
        return;
    if (workbook->IndexesForFormat(*format, m_DefaultFormatIndex, m_NewFormatIndex))
        sheet->LowLevelSetColFormatIndex(col, m_DefaultFormatIndex);
}

} // namespace kelmo
