/*
 * Holds a sheet's tables and creates its table-style manager on demand. Adding or removing a table
 * clears the caches, since formulas may refer to tables by name.
 */
#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/Base/Helpers/MobileHelper.h"

#include <algorithm>

namespace kelmo {

void Worksheet::AddTable(SpreadsheetTable* table)
{
    if (!table)
        return;
    m_pTables.push_back(table);
    // Table references anywhere may now find it.
    ClearCache();
}

// Matches by identity, not by name, and ignores a table the sheet does not hold. Erasing drops the
// sheet's reference to it.
void Worksheet::RemoveTable(SpreadsheetTable* table)
{
    auto it = std::find_if(
        m_pTables.begin(), m_pTables.end(), [&](const RefPtr<SpreadsheetTable>& held) { return held.get() == table; });
    if (it == m_pTables.end())
        return;
    m_pTables.erase(it);
    ClearCache();
}

SpreadsheetTable* Worksheet::DoFindTable(const String* name) const
{
    if (!name)
        return nullptr;
    for (const RefPtr<SpreadsheetTable>& table : m_pTables) {
        if (MobileHelper::MatchString(table->Getname(), name))
            return table.get();
    }
    return nullptr;
}

// Built on the first request and then kept by the sheet; callers borrow it.
SpreadsheetTableStyleManager* Worksheet::GetTableStyleManager()
{
    if (!m_pTableStyleManager)
        m_pTableStyleManager = SpreadsheetTableStyleManager::Create(this);
    return m_pTableStyleManager.get();
}

} // namespace kelmo
