/*
 * Looks up a sheet by name, giving null without a workbook or name.
 */
#include "Engine/Spreadsheet/WBReadContext.h"

#include "Engine/Spreadsheet/Workbook.h"

namespace kelmo {

Worksheet* WBReadContext::FindWorksheetByName(const String* name) const
{
    return m_pWorkbook && name ? m_pWorkbook->FindWorksheetByName(name) : nullptr;
}

} // namespace kelmo
