// Cell: the hyperlink a file gives one cell.

#include "Engine/Spreadsheet/Cell.h"

#include "Engine/Spreadsheet/SpreadsheetHyperlink.h"

namespace kelmo {

SpreadsheetHyperlink* Cell::GetHyperlink() const
{
    return DynamicCast<SpreadsheetHyperlink>(m_pHyperlink_.get());
}

void Cell::SetHyperlink_(SpreadsheetHyperlink* link)
{
    m_pHyperlink_ = link;
}

} // namespace kelmo
