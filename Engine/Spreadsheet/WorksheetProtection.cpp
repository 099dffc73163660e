// Locked cells and the sheet's protection fields. A cell is locked by the
// locked flag of its effective format (set unless a format says
// otherwise); a protected sheet refuses edits of locked cells and the
// actions its protection flags name.

#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"

namespace kelmo {

namespace {

// The component code of the locked flag.
constexpr int32_t kLockedCode = 31;

bool CommonLocked(const CellFormat* common, bool* out)
{
    if (!common)
        return false;
    if (out)
        *out = common->GetLocked();
    return true;
}

} // namespace

bool Worksheet::GetCellLocked(int32_t col, int32_t row)
{
    const CellFormat* format = DoGetCellFormat_(col, row);
    return !format || format->GetLocked();
}

bool Worksheet::GetRangeLocked(int32_t col1, int32_t row1, int32_t col2, int32_t row2, bool* out)
{
    return CommonLocked(DoGetRangeCellFormat_(col1, row1, col2, row2, kLockedCode), out);
}

bool Worksheet::GetRowsLocked(int32_t row, int32_t count, bool* out)
{
    return CommonLocked(DoGetRowsCellFormat_(row, count, kLockedCode), out);
}

bool Worksheet::GetColsLocked(int32_t col, int32_t count, bool* out)
{
    return CommonLocked(DoGetColsCellFormat_(col, count, kLockedCode), out);
}

// A target that mixes locked and unlocked positions counts as locked.
bool Worksheet::IsCellInRangeLocked(int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    bool locked = false;
    return !GetRangeLocked(col1, row1, col2, row2, &locked) || locked;
}

bool Worksheet::IsCellInRowsLocked(int32_t row, int32_t count)
{
    bool locked = false;
    return !GetRowsLocked(row, count, &locked) || locked;
}

bool Worksheet::IsCellInColsLocked(int32_t col, int32_t count)
{
    bool locked = false;
    return !GetColsLocked(col, count, &locked) || locked;
}

void Worksheet::SetProtection(bool isProtected, uint32_t flags)
{
    HighLevelSetIsProtected(isProtected);
    HighLevelSetProtectedFlag(flags);
    if (m_pLowLevelWorksheet)
        m_pLowLevelWorksheet->SetProtection(isProtected, GetProtectedFlag());
    SetDirty();
}

} // namespace kelmo
