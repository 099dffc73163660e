/*
 * The default sheet factory answers none here, where LowLevelWorksheet is a complete type.
 */
#include "Engine/Spreadsheet/SpreadsheetModifier.h"

#include "Engine/Spreadsheet/LowLevelWorksheet.h"

namespace kelmo {

RefPtr<LowLevelWorksheet> SpreadsheetModifier::CreateEmptyWorksheet(Worksheet*)
{
    return nullptr;
}

} // namespace kelmo
