#include "Engine/Spreadsheet/WorksheetColInfo.h"

#include "Engine/Spreadsheet/CellFormat.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

namespace kelmo {

void WorksheetColInfo::SetFormat(Worksheet* sheet, int32_t col, MutableCellFormat* format)
{
    Workbook* workbook = sheet ? sheet->GetWorkbook() : nullptr;
    if (!workbook || !format)
        return;
    if (CellFormat* match = workbook->FindMatchingCellFormat(*format)) {
        m_DefaultFormatIndex = match->GetListIndex_();
        m_NewFormatIndex = 0xFFFFFFFF;
        sheet->LowLevelSetColFormatIndex(col, m_DefaultFormatIndex);
        return;
    }
    CellFormat* found = workbook->FindMatchingNewCellFormat(*format);
    m_NewFormatIndex = found ? found->GetListIndex_() : workbook->AddNewCellFormat(format->GetCellFormat());
    m_DefaultFormatIndex = 0xFFFFFFFF;
}

} // namespace kelmo
