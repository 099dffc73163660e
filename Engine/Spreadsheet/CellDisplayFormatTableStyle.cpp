// The display format's seam to the sheet's table styles. A sheet has no
// tables until its table-style manager joins; then these ask it for the
// position's border, font and fill over the stored ones.

#include "Engine/Spreadsheet/CellDisplayFormat.h"

namespace kelmo {

RefPtr<CellBorderFormat> CellDisplayFormat::TableStyleBorder(
    Worksheet*, int32_t, int32_t, const CellBorderFormat*, uint32_t)
{
    return nullptr;
}

RefPtr<CellFontFormat> CellDisplayFormat::TableStyleFont(Worksheet*, int32_t, int32_t, const CellFontFormat*, uint32_t)
{
    return nullptr;
}

RefPtr<CellFillFormat> CellDisplayFormat::TableStyleFill(Worksheet*, int32_t, int32_t)
{
    return nullptr;
}

} // namespace kelmo
