#include "Engine/XLSXReaderWriter/XLSXSpreadsheetModifier.h"

#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSX/XLSXXMLHelper.h"
#include "Engine/XLSXReaderWriter/LowLevelXLSXWorksheet.h"

#include <algorithm>

namespace kelmo {

bool XLSXSpreadsheetModifier::Use1904DateSystem()
{
    if (m_b3Date1904 < 0) {
        m_b3Date1904 = 0;
        XLSXWorkbook* part = m_pXLSXDocument_ ? m_pXLSXDocument_->GetXLSXWorkbook() : nullptr;
        if (XMLTag* properties = part ? part->FindRootChild(u"workbookPr") : nullptr)
            m_b3Date1904 = XLSXXMLHelper::IsTrue(XLSXXMLHelper::RawValue(*properties, u"date1904")) ? 1 : 0;
    }
    return m_b3Date1904 == 1;
}

int32_t XLSXSpreadsheetModifier::SheetIndexOf(uint32_t worksheetIndex) const
{
    XLSXWorkbook* part = m_pXLSXDocument_ ? m_pXLSXDocument_->GetXLSXWorkbook() : nullptr;
    if (!part)
        return -1;
    const int32_t index = part->WorksheetIndexToSheetIndex(int32_t(worksheetIndex));
    return index == INT32_MAX ? -1 : index;
}

RefPtr<LowLevelWorksheet> XLSXSpreadsheetModifier::CreateEmptyWorksheet(Worksheet* worksheet)
{
    XLSXWorkbook* part = m_pXLSXDocument_ ? m_pXLSXDocument_->GetXLSXWorkbook() : nullptr;
    if (!part || !worksheet)
        return nullptr;
    XLSXSheet* sheet = part->NewWorksheet(worksheet->GetName_(), part->GetSheetCount());
    if (!sheet)
        return nullptr;
    return LowLevelXLSXWorksheet::Create(this, worksheet, sheet);
}

bool XLSXSpreadsheetModifier::DeleteWorksheet(uint32_t index)
{
    const int32_t sheetIndex = SheetIndexOf(index);
    if (sheetIndex < 0 || !m_pXLSXDocument_->DeleteWorksheetByIndex(uint32_t(sheetIndex)))
        return false;
    // The model has taken the sheet out of its list already: its edited
    // cells go with it, before the sheet itself is freed.
    std::erase_if(m_editedCells,
        [this](const EditedCell& cell) { return GetWorkbook()->FindWorksheetIndex(cell.worksheet) < 0; });
    return true;
}

bool XLSXSpreadsheetModifier::MoveWorksheet(uint32_t from, uint32_t to)
{
    const int32_t sheetFrom = SheetIndexOf(from);
    const uint32_t count = GetWorkbook()->GetWorksheetCount();
    if (sheetFrom < 0 || count == 0)
        return false;
    // The model puts the sheet at worksheet position min(to, last); the
    // package takes it to the "sheet" place of the worksheet there now.
    const uint32_t landed = std::min(to, count - 1);
    if (landed == from)
        return true;
    const int32_t sheetTo = SheetIndexOf(landed);
    return sheetTo >= 0 && m_pXLSXDocument_->MoveWorksheetByIndex(uint32_t(sheetFrom), uint32_t(sheetTo));
}

bool XLSXSpreadsheetModifier::SetActiveWorksheetIndex(uint32_t index)
{
    const int32_t sheetIndex = SheetIndexOf(index);
    return sheetIndex >= 0 && m_pXLSXDocument_->SetActiveWorksheetIndex(uint32_t(sheetIndex));
}

uint32_t XLSXSpreadsheetModifier::AddStyle(CellFormat* format)
{
    XLSXWorkbook* part = m_pXLSXDocument_ ? m_pXLSXDocument_->GetXLSXWorkbook() : nullptr;
    if (!part || !format)
        return 0;
    const int32_t index = part->AddXLSXCellXf(format);
    return index < 0 ? 0 : uint32_t(index);
}

} // namespace kelmo
