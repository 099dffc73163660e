#include "Engine/XLSReaderWriter/LowLevelXLSCell.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLS/XLSCellTable.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLSReaderWriter/LowLevelXLSWorksheet.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"

namespace kelmo {

namespace {

XLSDocument* DocumentOf(const LowLevelWorksheet* worksheet)
{
    auto* sheet = static_cast<const LowLevelXLSWorksheet*>(worksheet);
    return sheet && sheet->GetXLSWorksheet() ? sheet->GetXLSWorksheet()->GetDocument() : nullptr;
}

} // namespace

const XLSCell* LowLevelXLSCell::GetXLSCell() const
{
    auto* sheet = static_cast<const LowLevelXLSWorksheet*>(m_pLowLevelWorksheet);
    return sheet && sheet->GetXLSWorksheet() ? sheet->GetXLSWorksheet()->GetCell(m_col, m_row) : nullptr;
}

RefPtr<LowLevelCell> LowLevelXLSCell::Clone(Cell* cell) const
{
    return Create(m_pLowLevelWorksheet, cell ? cell : m_pCell, m_col, m_row);
}

bool LowLevelXLSCell::IsFormula() const
{
    const XLSCell* record = GetXLSCell();
    return record && record->GetCellType() == XLSCell::FormulaValue;
}

RefPtr<String> LowLevelXLSCell::GetTextValue() const
{
    RefPtr<Cell> value = CreateStoredResultCell();
    if (!value) {
        const XLSCell* record = GetXLSCell();
        XLSDocument* document = DocumentOf(m_pLowLevelWorksheet);
        if (!record || !document || !m_pCell)
            return nullptr;
        Ref<Cell> constant = Cell::Create(m_pCell->GetWorksheet());
        if (!XLSReaderWriter::PutXLSCellValueIntoCell(*constant, *record, *document))
            return nullptr;
        value = std::move(constant);
    }
    return value->GetValueString();
}

void LowLevelXLSCell::SetupCellFromLowLevelCell()
{
    const XLSCell* record = GetXLSCell();
    XLSDocument* document = DocumentOf(m_pLowLevelWorksheet);
    if (!record || !document || !m_pCell)
        return;
    if (record->GetCellType() == XLSCell::FormulaValue)
        return SetupCellFromLowLevelFormula();
    XLSReaderWriter::PutXLSCellValueIntoCell(*m_pCell, *record, *document);
}

void LowLevelXLSCell::SetupCellFromLowLevelFormula()
{
    // The formula's text joins here once its tokens are read; until then
    // the cell shows the result the file stores.
    const XLSCell* record = GetXLSCell();
    XLSDocument* document = DocumentOf(m_pLowLevelWorksheet);
    if (!record || !document || !m_pCell)
        return;
    XLSReaderWriter::PutXLSCellValueIntoCell(*m_pCell, *record, *document);
}

RefPtr<Cell> LowLevelXLSCell::CreateStoredResultCell() const
{
    const XLSCell* record = GetXLSCell();
    XLSDocument* document = DocumentOf(m_pLowLevelWorksheet);
    if (!record || !document || !m_pCell || record->GetCellType() != XLSCell::FormulaValue)
        return nullptr;
    Worksheet* sheet = m_pCell->GetWorksheet();
    Ref<Cell> result = Cell::Create(sheet);
    result->SetContext(CellContext::Create(sheet, m_pCell->GetCol(), m_pCell->GetRow()));
    result->SetFormatIndex(m_pCell->GetFormatIndex());
    result->SetNewFormatIndex(m_pCell->GetNewFormatIndex());
    if (!XLSReaderWriter::PutXLSCellValueIntoCell(*result, *record, *document))
        return nullptr;
    return result;
}

} // namespace kelmo
