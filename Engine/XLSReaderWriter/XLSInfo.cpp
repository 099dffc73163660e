/*
 * Answers the lookups made while formula tokens are read: it passes XTI and supporting-workbook
 * questions to the names table, turns document sheet indexes into model worksheets, and holds one
 * sheet's shared formulas until they are deleted or the current sheet changes.
 */
#include "Engine/XLSReaderWriter/XLSInfo.h"

#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLSReaderWriter/XLSSpreadsheetModifier.h"

#include <algorithm>

namespace kelmo {

void XLSInfo::SetCurrentWorksheet(Worksheet* worksheet)
{
    if (worksheet != m_pCurrentWorksheet)
        m_pSharedExpressions.clear();
    m_pCurrentWorksheet = worksheet;
}

bool XLSInfo::GetXTI(uint16_t ixti, uint16_t* iSupBook, int16_t* itabFirst, int16_t* itabLast) const
{
    return m_names.GetXTI(ixti, iSupBook, itabFirst, itabLast);
}

bool XLSInfo::IsSupBookThis(uint16_t iSupBook) const
{
    return m_names.IsSupBookThis(iSupBook);
}

Worksheet* XLSInfo::WorksheetForSheetIndex(int32_t itab) const
{
    if (itab < 0 || !m_pWorkbook)
        return nullptr;
    // The mapped index can be negative, for a sheet with no model worksheet, so it is tested
    // before the cast to unsigned.
    const int32_t index = m_pModifier ? m_pModifier->WorksheetIndexOf(uint32_t(itab)) : itab;
    return index >= 0 ? m_pWorkbook->FindWorksheetByIndex(uint32_t(index)) : nullptr;
}

SharedExpression* XLSInfo::FindSharedExpression(uint16_t row, uint16_t col)
{
    for (SharedExpression& expression : m_pSharedExpressions) {
        if (expression.Covers(row, col))
            return &expression;
    }
    return nullptr;
}

void XLSInfo::AddSharedExpression(SharedExpression expression)
{
    // Growing the vector can move its elements, so a pointer from FindSharedExpression does not
    // outlast an add.
    m_pSharedExpressions.push_back(std::move(expression));
}

void XLSInfo::DeleteSharedExpression(const SharedExpression* expression)
{
    // Matched by address, so a copy with equal fields deletes nothing.
    auto at = std::find_if(m_pSharedExpressions.begin(), m_pSharedExpressions.end(),
        [&](const SharedExpression& kept) { return &kept == expression; });
    if (at != m_pSharedExpressions.end())
        m_pSharedExpressions.erase(at);
}

} // namespace kelmo
