/*
 * Keeps the workbook's table styles in the order they were added and looks up styles and tables by
 * name, where the first match wins and the pointer returned is borrowed.
 */
#include "Engine/Spreadsheet/Workbook.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"

#include <algorithm>

namespace kelmo {

void Workbook::AddTableStyle(SpreadsheetTableStyle* style)
{
    if (style)
        m_pTableStyles.push_back(style);
}

SpreadsheetTableStyle* Workbook::FindTableStyleByName(const String* name) const
{
    if (!name)
        return nullptr;
    for (const RefPtr<SpreadsheetTableStyle>& style : m_pTableStyles) {
        if (MobileHelper::MatchString(style->GetName(), name))
            return style.get();
    }
    return nullptr;
}

// The list's order decides, not the arguments' order: with styles S1, S2 in the list, asking for
// (S2, S1) gives S1. When neither is listed, a is returned.
SpreadsheetTableStyle* Workbook::GetFirstTableStyle(SpreadsheetTableStyle* a, SpreadsheetTableStyle* b) const
{
    for (const RefPtr<SpreadsheetTableStyle>& style : m_pTableStyles) {
        if (style.get() == a)
            return a;
        if (style.get() == b)
            return b;
    }
    return a;
}

SpreadsheetTable* Workbook::FindTable(const String* name) const
{
    for (const RefPtr<Worksheet>& sheet : m_pWorksheets) {
        if (SpreadsheetTable* table = sheet->DoFindTable(name))
            return table;
    }
    return nullptr;
}

} // namespace kelmo
