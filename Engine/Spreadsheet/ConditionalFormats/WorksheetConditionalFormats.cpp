// The sheet's side of conditional formats: resetting the rule manager after
// structure edits, and the icon and data-bar answers the grid draws.

#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/Spreadsheet/ConditionalFormats/CFRuleManager.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"

namespace kelmo {

void Worksheet::ResetCFRules()
{
    if (m_pCFRuleManager)
        m_pCFRuleManager->Reset();
}

bool Worksheet::GetCellIconDisplay(int32_t col, int32_t row, int32_t* iconsetType, int32_t* iconIndex, bool* showText)
{
    if (!IsInsideGrid(col, row))
        return false;
    InternalCallsScope<Worksheet> scope(*this);
    const CellDisplayFormat* display = GetCellDisplayFormat(col, row);
    if (!display)
        return false;
    if (showText)
        *showText = display->GetShowText();
    return display->GetCellIconDisplay(iconsetType, iconIndex);
}

BarInfo* Worksheet::GetCellBarDisplay(int32_t col, int32_t row, double* value)
{
    if (!IsInsideGrid(col, row) || !m_pCFRuleManager || !GetCellDisplayFormat(col, row))
        return nullptr;
    InternalCallsScope<Worksheet> scope(*this);
    int32_t priority = 0;
    return m_pCFRuleManager->GetCellBarDisplay(col, row, value, &priority);
}

} // namespace kelmo
