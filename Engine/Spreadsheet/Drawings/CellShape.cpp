/*
 * Shifts a cell's formula references and keeps the coordinates of the cell covering it.
 */
#include "Engine/Spreadsheet/Cell.h"

#include "Engine/Spreadsheet/Formula/ShiftReferencesContext.h"

namespace kelmo {

void Cell::ShiftReferences(ShiftReferencesContext* context)
{
    if (!context)
        return;
    if (m_pContent__)
        m_pContent__->ShiftReferences(context);
    ClearCache_();
}

bool Cell::GetCoveredBy_(int32_t* col, int32_t* row)
{
    EnsureCacheCurrent();
    *col = m_pRare ? m_pRare->coveredByCol : -1;
    *row = m_pRare ? m_pRare->coveredByRow : -1;
    return *col != -1 && *row != -1;
}

void Cell::SetCoveredBy_(int32_t col, int32_t row)
{
    EnsureCacheCurrent();
    // -1, -1 means not covered, which a missing rare block already reads as, so none is created to
    // store it.
    if (!m_pRare && col == -1 && row == -1)
        return;
    GetRare().coveredByCol = col;
    GetRare().coveredByRow = row;
}

} // namespace kelmo
