// The display format's seam to the sheet's table styles: the sheet's
// table-style manager builds the border, font and fill a table lays over
// the stored ones; a sheet without tables answers none at once.

#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"

#include "Engine/Spreadsheet/Tables/SpreadsheetTableStyleManager.h"
#include "Engine/Spreadsheet/Worksheet.h"

namespace kelmo {

namespace {

SpreadsheetTableStyleManager* TableStylesOf(Worksheet* worksheet)
{
    if (!worksheet || worksheet->GetTables().empty())
        return nullptr;
    return worksheet->GetTableStyleManager();
}

} // namespace

RefPtr<CellBorderFormat> CellDisplayFormat::TableStyleBorder(
    Worksheet* worksheet, int32_t col, int32_t row, const CellBorderFormat* stored, uint32_t setFlags)
{
    SpreadsheetTableStyleManager* manager = TableStylesOf(worksheet);
    return manager ? manager->GetBorderFormat(col, row, stored, setFlags) : nullptr;
}

RefPtr<CellFontFormat> CellDisplayFormat::TableStyleFont(
    Worksheet* worksheet, int32_t col, int32_t row, const CellFontFormat* base, uint32_t setFlags)
{
    SpreadsheetTableStyleManager* manager = TableStylesOf(worksheet);
    return manager ? manager->GetFontFormat(col, row, base, setFlags) : nullptr;
}

RefPtr<CellFillFormat> CellDisplayFormat::TableStyleFill(Worksheet* worksheet, int32_t col, int32_t row)
{
    SpreadsheetTableStyleManager* manager = TableStylesOf(worksheet);
    return manager ? manager->GetFillFormat(col, row) : nullptr;
}

} // namespace kelmo
