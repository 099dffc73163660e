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
    *col = m_uiCoveredByCol;
    *row = m_uiCoveredByRow;
    return m_uiCoveredByCol != -1 && m_uiCoveredByRow != -1;
}

void Cell::SetCoveredBy_(int32_t col, int32_t row)
{
    EnsureCacheCurrent();
    m_uiCoveredByCol = col;
    m_uiCoveredByRow = row;
}

} // namespace kelmo
