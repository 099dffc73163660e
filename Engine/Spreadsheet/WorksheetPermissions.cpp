// Whether an edit is allowed: the sheet's protection answers 4, the
// back-end 1 to 3 (array formulas, data tables, pivot tables it would cut).
// Nothing here changes the sheet.

#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"

#include <algorithm>

namespace kelmo {

namespace {

// Stands for a range without an end. Adding 1 to it would overflow, so CanDeleteCells compares
// against it before stepping past a range.
constexpr int32_t kPermissionOpenEnd = 2147483647;
constexpr int32_t kProtectedAnswer = 4;
// In these masks a set bit forbids the action on a protected sheet; it does not permit it.
constexpr uint32_t kDeleteRowsBit = 0x0010;
constexpr uint32_t kDeleteColsBit = 0x0020;
constexpr uint32_t kInsertRowsBit = 0x0080;
constexpr uint32_t kInsertColsBit = 0x0100;
constexpr uint32_t kFormatCellsBit = 0x0800;

// The last index of a run, in 64 bits and held at the open end.
int32_t PermissionRunLast(int32_t first, int32_t count)
{
    // A run of 3 from index 2 ends at 4, and a count of 0 gives the index before the start. In 32
    // bits a run starting near the maximum would overflow; here its last index stops at the open
    // end.
    return int32_t(std::clamp<int64_t>(int64_t(first) + count - 1, int64_t(INT32_MIN), kPermissionOpenEnd));
}

} // namespace

int32_t Worksheet::CanEditCell(int32_t col, int32_t row)
{
    return CanEditCells(col, row, col, row);
}

// Protection is asked first and its answer hides any back-end one. 0 means allowed, which is also
// the result when the sheet is unprotected or the range unlocked and there is no back-end.
int32_t Worksheet::CanEditCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    InternalCallsScope<Worksheet> scope(*this);
    if (m_bIsProtected && IsCellInRangeLocked(col1, row1, col2, row2))
        return kProtectedAnswer;
    return m_pLowLevelWorksheet ? m_pLowLevelWorksheet->CanEditCells(col1, row1, col2, row2) : 0;
}

int32_t Worksheet::CanEmptyCell(int32_t col, int32_t row)
{
    return CanEmptyCells(col, row, col, row);
}

// Differs from CanEditCells in the back-end question: emptying is judged as a deletion of the
// range, not as an edit.
int32_t Worksheet::CanEmptyCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    InternalCallsScope<Worksheet> scope(*this);
    if (m_bIsProtected && IsCellInRangeLocked(col1, row1, col2, row2))
        return kProtectedAnswer;
    return m_pLowLevelWorksheet ? m_pLowLevelWorksheet->CanDeleteCells(col1, row1, col2, row2) : 0;
}

int32_t Worksheet::CanEmptyCols(int32_t col, int32_t count)
{
    InternalCallsScope<Worksheet> scope(*this);
    if (m_bIsProtected && IsCellInColsLocked(col, count))
        return kProtectedAnswer;
    // Whole columns are passed as a range from row 0 to the open end.
    return m_pLowLevelWorksheet
        ? m_pLowLevelWorksheet->CanDeleteCells(col, 0, PermissionRunLast(col, count), kPermissionOpenEnd)
        : 0;
}

int32_t Worksheet::CanEmptyRows(int32_t row, int32_t count)
{
    InternalCallsScope<Worksheet> scope(*this);
    if (m_bIsProtected && IsCellInRowsLocked(row, count))
        return kProtectedAnswer;
    return m_pLowLevelWorksheet
        ? m_pLowLevelWorksheet->CanDeleteCells(0, row, kPermissionOpenEnd, PermissionRunLast(row, count))
        : 0;
}

int32_t Worksheet::CanDeleteCell(int32_t col, int32_t row, bool shiftUp)
{
    return CanDeleteCells(col, row, col, row, shiftUp);
}

// Stricter than emptying: a protected sheet refuses whether or not the cells are locked, because
// deletion also shifts cells outside the range.
int32_t Worksheet::CanDeleteCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2, bool shiftUp)
{
    InternalCallsScope<Worksheet> scope(*this);
    if (m_bIsProtected)
        return kProtectedAnswer;
    if (!m_pLowLevelWorksheet)
        return 0;
    // A nonzero answer is a refusal and is returned at once, so the removed range takes precedence
    // over the cells that would shift.
    if (int32_t answer = m_pLowLevelWorksheet->CanDeleteCells(col1, row1, col2, row2))
        return answer;
    // The cells that would shift into the gap are judged too.
    if (shiftUp && row2 != kPermissionOpenEnd)
        return m_pLowLevelWorksheet->CanDeleteCells(col1, row2 + 1, col2, kPermissionOpenEnd);
    // Deleting columns 2 to 3 on rows 5 to 6 with a shift to the left also asks about column 4 to
    // the open end on those rows. A range that already reaches the open end has nothing beyond it
    // to shift.
    if (!shiftUp && col2 != kPermissionOpenEnd)
        return m_pLowLevelWorksheet->CanDeleteCells(col2 + 1, row1, kPermissionOpenEnd, row2);
    return 0;
}

int32_t Worksheet::CanDeleteCols(int32_t col, int32_t count)
{
    InternalCallsScope<Worksheet> scope(*this);
    // Either reason is enough: the delete bit refuses every column, and without it a locked cell
    // in the run still refuses.
    if (m_bIsProtected && ((m_ProtectedFlag & kDeleteColsBit) || IsCellInColsLocked(col, count)))
        return kProtectedAnswer;
    return m_pLowLevelWorksheet
        ? m_pLowLevelWorksheet->CanDeleteCells(col, 0, PermissionRunLast(col, count), kPermissionOpenEnd)
        : 0;
}

int32_t Worksheet::CanDeleteRows(int32_t row, int32_t count)
{
    InternalCallsScope<Worksheet> scope(*this);
    if (m_bIsProtected && ((m_ProtectedFlag & kDeleteRowsBit) || IsCellInRowsLocked(row, count)))
        return kProtectedAnswer;
    return m_pLowLevelWorksheet
        ? m_pLowLevelWorksheet->CanDeleteCells(0, row, kPermissionOpenEnd, PermissionRunLast(row, count))
        : 0;
}

int32_t Worksheet::CanInsertCols(int32_t col, int32_t count)
{
    InternalCallsScope<Worksheet> scope(*this);
    // Unlike deletion, insertion does not look at locked cells; the bit alone decides for
    // protection.
    if (m_bIsProtected && (m_ProtectedFlag & kInsertColsBit))
        return kProtectedAnswer;
    return m_pLowLevelWorksheet ? m_pLowLevelWorksheet->CanInsertCols(col, count) : 0;
}

int32_t Worksheet::CanInsertRows(int32_t row, int32_t count)
{
    InternalCallsScope<Worksheet> scope(*this);
    if (m_bIsProtected && (m_ProtectedFlag & kInsertRowsBit))
        return kProtectedAnswer;
    return m_pLowLevelWorksheet ? m_pLowLevelWorksheet->CanInsertRows(row, count) : 0;
}

// A move empties its source and overwrites its target, so both must allow emptying. If both
// refuse, the source's answer is returned. Moving 3 columns from column 2 checks columns 2 to 4.
int32_t Worksheet::CanMoveCells(
    int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow, int32_t colCount, int32_t rowCount)
{
    if (int32_t answer
        = CanEmptyCells(srcCol, srcRow, PermissionRunLast(srcCol, colCount), PermissionRunLast(srcRow, rowCount)))
        return answer;
    return CanEmptyCells(dstCol, dstRow, PermissionRunLast(dstCol, colCount), PermissionRunLast(dstRow, rowCount));
}

// Judged as a deletion at the source followed by an insertion at the target. Both are asked of the
// sheet as it stands, with dstCol not adjusted for the columns that would go.
int32_t Worksheet::CanMoveCols(int32_t srcCol, int32_t dstCol, int32_t count)
{
    if (int32_t answer = CanDeleteCols(srcCol, count))
        return answer;
    return CanInsertCols(dstCol, count);
}

int32_t Worksheet::CanMoveRows(int32_t srcRow, int32_t dstRow, int32_t count)
{
    if (int32_t answer = CanDeleteRows(srcRow, count))
        return answer;
    return CanInsertRows(dstRow, count);
}

// The source position is ignored because copying leaves it unchanged; only the target has to allow
// being overwritten.
int32_t Worksheet::CanCopyCells(int32_t, int32_t, int32_t dstCol, int32_t dstRow, int32_t colCount, int32_t rowCount)
{
    return CanEmptyCells(dstCol, dstRow, PermissionRunLast(dstCol, colCount), PermissionRunLast(dstRow, rowCount));
}

// Copied columns are judged as inserted at the target, not written over it, so locked cells there
// play no part.
int32_t Worksheet::CanCopyCols(int32_t, int32_t dstCol, int32_t count)
{
    return CanInsertCols(dstCol, count);
}

int32_t Worksheet::CanCopyRows(int32_t, int32_t dstRow, int32_t count)
{
    return CanInsertRows(dstRow, count);
}

// Formatting depends on the formatting-cells bit alone; locks do not matter
// and the back-end is not asked.
int32_t Worksheet::CanFormatCell(int32_t, int32_t)
{
    return m_bIsProtected && (m_ProtectedFlag & kFormatCellsBit) ? kProtectedAnswer : 0;
}

// The formatting answer is the same for the whole sheet, so one position can answer for any range.
int32_t Worksheet::CanFormatCells(int32_t col1, int32_t row1, int32_t, int32_t)
{
    return CanFormatCell(col1, row1);
}

int32_t Worksheet::CanFormatCols(int32_t col, int32_t)
{
    return CanFormatCell(col, 0);
}

int32_t Worksheet::CanFormatRows(int32_t row, int32_t)
{
    return CanFormatCell(0, row);
}

} // namespace kelmo
