// Cell: the hyperlink a file gives one cell.

#include "Engine/Spreadsheet/Cell.h"

#include "Engine/Spreadsheet/SpreadsheetHyperlink.h"

namespace kelmo {

SpreadsheetHyperlink* Cell::GetHyperlink() const
{
    return m_pRare ? DynamicCast<SpreadsheetHyperlink>(m_pRare->hyperlink.get()) : nullptr;
}

void Cell::SetHyperlink_(SpreadsheetHyperlink* link)
{
    if (link || m_pRare)
        GetRare().hyperlink = link;
}

} // namespace kelmo
