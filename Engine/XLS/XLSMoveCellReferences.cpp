/*
 * Works out how cell references change when rows or columns are inserted or deleted, or a block of
 * cells is moved. The factory methods reduce an edit to one form, a block and a signed shift, and
 * the queries and Adjust methods work from that. A deleted band is not stored but derived, as the
 * lines just before the block that the shift closes over. The Adjust methods clamp at the sheet's
 * edges and do not report deletions, so whether a reference is lost has to be asked with its old
 * coordinates. XLSEmptyCells is a separate, simpler rectangle test.
 */
#include "Engine/XLS/XLSMoveCellReferences.h"

#include <algorithm>

namespace kelmo {

namespace {

constexpr uint32_t kSheetEnd = 0xFFFF;

// One past the end is allowed, so that a start beyond the sheet stays outside it instead of
// landing on the last line.
uint32_t ClampBound(int64_t value)
{
    return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, kSheetEnd + 1));
}

} // namespace

Ref<XLSMoveCellReferences> XLSMoveCellReferences::Create(uint32_t colStart, uint32_t rowStart, uint32_t colEnd,
    uint32_t rowEnd, int32_t moveCols, int32_t moveRows, bool thisSheet)
{
    Ref<XLSMoveCellReferences> move = adoptRef(new XLSMoveCellReferences());
    // Starts may be 0x10000 while ends stop at 0xFFFF, so a start past the sheet gives an empty
    // block. The deleted-band tests rely on that start when a deletion reaches the last row.
    move->m_usColStart = std::min(colStart, kSheetEnd + 1);
    move->m_usRowStart = std::min(rowStart, kSheetEnd + 1);
    move->m_usColEnd = std::min(colEnd, kSheetEnd);
    move->m_usRowEnd = std::min(rowEnd, kSheetEnd);
    move->m_iMoveCols = moveCols;
    move->m_iMoveRows = moveRows;
    move->m_bThisSheet = thisSheet;
    return move;
}

Ref<XLSMoveCellReferences> XLSMoveCellReferences::InsertRows(uint16_t row, uint16_t count)
{
    return Create(0, row, kSheetEnd, kSheetEnd, 0, count);
}

// Deleting 3 rows at 5 gives a block starting at 8 with shift -3, from which IsRowDeleted gets
// back rows 5 to 7.
Ref<XLSMoveCellReferences> XLSMoveCellReferences::DeleteRows(uint16_t row, uint32_t count)
{
    // The band is cut at the sheet's end; the block after it may start
    // past the last row, and then nothing moves.
    const uint32_t end = std::min<uint32_t>(uint32_t { row } + count, kSheetEnd + 1);
    // The shift uses the cut length and not count: 10 rows from 0xFFFE give -2.
    return Create(0, end, kSheetEnd, kSheetEnd, 0, -static_cast<int32_t>(end - row));
}

Ref<XLSMoveCellReferences> XLSMoveCellReferences::InsertCols(uint16_t col, uint16_t count)
{
    return Create(col, 0, kSheetEnd, kSheetEnd, count, 0);
}

Ref<XLSMoveCellReferences> XLSMoveCellReferences::DeleteCols(uint16_t col, uint32_t count)
{
    const uint32_t end = std::min<uint32_t>(uint32_t { col } + count, uint32_t { kLastCol } + 1);
    // A col beyond end would make the unsigned subtraction wrap; taking the smaller of the two
    // makes the shift 0.
    return Create(end, 0, kSheetEnd, kSheetEnd, -static_cast<int32_t>(end - std::min<uint32_t>(col, end)), 0);
}

Ref<XLSMoveCellReferences> XLSMoveCellReferences::MovedCells(
    int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow, int32_t cols, int32_t rows)
{
    const uint32_t colStart = ClampBound(srcCol);
    const uint32_t rowStart = ClampBound(srcRow);
    // Ends are inclusive, hence the -1: 3 columns from 2 cover 2 to 4. The 64-bit sum keeps large
    // arguments from overflowing.
    const uint32_t colEnd = ClampBound(int64_t { srcCol } + cols - 1);
    const uint32_t rowEnd = ClampBound(int64_t { srcRow } + rows - 1);
    return Create(colStart, rowStart, colEnd, rowEnd, dstCol - srcCol, dstRow - srcRow);
}

void XLSMoveCellReferences::SetSheetXTIs(std::vector<uint16_t> xtis)
{
    m_sheetXTIs = std::move(xtis);
    // An empty list leaves m_usXTIIndex as it was, since front() needs an element.
    if (!m_sheetXTIs.empty())
        m_usXTIIndex = m_sheetXTIs.front();
}

bool XLSMoveCellReferences::IsSheetXTI(uint16_t ixti) const
{
    return std::find(m_sheetXTIs.begin(), m_sheetXTIs.end(), ixti) != m_sheetXTIs.end();
}

void XLSMoveCellReferences::SetSheetNames(RefPtr<String> oldName, RefPtr<String> newName)
{
    m_psOldSheetName = std::move(oldName);
    m_psNewSheetName = std::move(newName);
}

bool XLSMoveCellReferences::IsDeletingRows() const
{
    // Goes by shape, not by factory: a block across all columns that MovedCells moves up counts as
    // a row deletion too.
    return m_iMoveRows < 0 && SpansAllCols();
}

bool XLSMoveCellReferences::IsDeletingCols() const
{
    return m_iMoveCols < 0 && SpansAllRows();
}

bool XLSMoveCellReferences::IsInsertingRows() const
{
    return m_iMoveRows > 0 && SpansAllCols();
}

bool XLSMoveCellReferences::IsInsertingCols() const
{
    return m_iMoveCols > 0 && SpansAllRows();
}

bool XLSMoveCellReferences::IsMovingCells() const
{
    return (m_iMoveRows != 0 && !SpansAllCols()) || (m_iMoveCols != 0 && !SpansAllRows());
}

// Only a deletion of whole rows deletes rows: a block of cells moved up
// over others leaves them in place.
bool XLSMoveCellReferences::IsRowDeleted(uint32_t row) const
{
    return IsDeletingRows() && int64_t { m_usRowStart } + m_iMoveRows <= int64_t { row } && row < m_usRowStart;
}

bool XLSMoveCellReferences::IsColDeleted(uint32_t col) const
{
    return IsDeletingCols() && int64_t { m_usColStart } + m_iMoveCols <= int64_t { col } && col < m_usColStart;
}

bool XLSMoveCellReferences::IsRowMoved(uint32_t row) const
{
    return m_iMoveRows != 0 && row >= m_usRowStart && row <= m_usRowEnd;
}

bool XLSMoveCellReferences::IsColMoved(uint32_t col) const
{
    return m_iMoveCols != 0 && col >= m_usColStart && col <= m_usColEnd;
}

bool XLSMoveCellReferences::InBlock(uint32_t col, uint32_t row) const
{
    return col >= m_usColStart && col <= m_usColEnd && row >= m_usRowStart && row <= m_usRowEnd;
}

bool XLSMoveCellReferences::IsCellMoved(uint32_t col, uint32_t row) const
{
    return (m_iMoveCols != 0 || m_iMoveRows != 0) && InBlock(col, row);
}

bool XLSMoveCellReferences::IsCellDeleted(uint32_t col, uint32_t row) const
{
    if (IsRowDeleted(row) || IsColDeleted(col))
        return true;
    if (!InBlock(col, row))
        return false;
    // Cells of the block itself are lost when they are pushed off the sheet: inserting 1 row sends
    // row 0xFFFF to 0x10000.
    const int64_t newRow = int64_t { row } + m_iMoveRows;
    const int64_t newCol = int64_t { col } + m_iMoveCols;
    return newRow < 0 || newRow > kLastRow || newCol < 0 || newCol > kLastCol;
}

bool XLSMoveCellReferences::IsRangeDeleted(uint32_t colFirst, uint32_t rwFirst, uint32_t colLast, uint32_t rwLast) const
{
    // A band has no gaps, so two corners are enough: with rows 5 to 7 deleted, 5 to 6 is gone but
    // 4 to 6 is not.
    return IsCellDeleted(colFirst, rwFirst) && IsCellDeleted(colLast, rwLast);
}

bool XLSMoveCellReferences::IsRangeMoved(uint32_t colFirst, uint32_t rwFirst, uint32_t colLast, uint32_t rwLast) const
{
    return (m_iMoveCols != 0 || m_iMoveRows != 0) && InBlock(colFirst, rwFirst) && InBlock(colLast, rwLast);
}

bool XLSMoveCellReferences::IsCellInRangeMoved(
    uint32_t colFirst, uint32_t rwFirst, uint32_t colLast, uint32_t rwLast) const
{
    // An overlap test on both axes: rows 3 to 10 meet a block starting at row 8, although
    // IsRangeMoved refuses them.
    return (m_iMoveCols != 0 || m_iMoveRows != 0) && m_usColEnd >= colFirst && m_usColStart <= colLast
        && m_usRowEnd >= rwFirst && m_usRowStart <= rwLast;
}

bool XLSMoveCellReferences::IsCellInRangeDeleted(
    uint32_t colFirst, uint32_t rwFirst, uint32_t colLast, uint32_t rwLast) const
{
    if (IsDeletingRows() && rwFirst < m_usRowStart && int64_t { rwLast } >= int64_t { m_usRowStart } + m_iMoveRows)
        return true;
    if (IsDeletingCols() && colFirst < m_usColStart && int64_t { colLast } >= int64_t { m_usColStart } + m_iMoveCols)
        return true;
    if (!IsRangeMoved(colFirst, rwFirst, colLast, rwLast))
        return false;
    return int64_t { rwLast } + m_iMoveRows < 0 || int64_t { rwFirst } + m_iMoveRows > kLastRow
        || int64_t { colLast } + m_iMoveCols < 0 || int64_t { colFirst } + m_iMoveCols > kLastCol;
}

uint16_t XLSMoveCellReferences::Shift(uint32_t value, int32_t delta, uint32_t last)
{
    int64_t moved = int64_t { value } + delta;
    // A value already past the edge (a column above 0xFF) is not pulled in.
    int64_t edge = std::max<int64_t>(last, value);
    // Stops at the edges: with last at 0xFF, 0xFE shifted by 5 gives 0xFF, and 2 shifted by -5
    // gives 0.
    return static_cast<uint16_t>(std::clamp<int64_t>(moved, 0, edge));
}

// A row in the deleted band lies outside the block, so it is left alone and false is returned.
// True means the row was in the block, even if clamping kept its value, as for 0xFFFF after an
// insertion.
bool XLSMoveCellReferences::AdjustRow(uint16_t& row)
{
    if (!IsRowMoved(row))
        return false;
    row = Shift(row, m_iMoveRows, kLastRow);
    m_bChangeMade = true;
    return true;
}

bool XLSMoveCellReferences::AdjustCol(uint16_t& col)
{
    if (!IsColMoved(col))
        return false;
    col = Shift(col, m_iMoveCols, kLastCol);
    m_bChangeMade = true;
    return true;
}

bool XLSMoveCellReferences::AdjustCell(uint16_t& col, uint16_t& row)
{
    if (!IsCellMoved(col, row))
        return false;
    row = Shift(row, m_iMoveRows, kLastRow);
    col = Shift(col, m_iMoveCols, kLastCol);
    m_bChangeMade = true;
    return true;
}

bool XLSMoveCellReferences::AdjustRange(uint16_t& colFirst, uint16_t& rwFirst, uint16_t& colLast, uint16_t& rwLast)
{
    uint16_t cf = colFirst, rf = rwFirst, cl = colLast, rl = rwLast;
    if (IsMovingCells()) {
        if (IsRangeMoved(cf, rf, cl, rl)) {
            rf = Shift(rf, m_iMoveRows, kLastRow);
            rl = Shift(rl, m_iMoveRows, kLastRow);
            cf = Shift(cf, m_iMoveCols, kLastCol);
            cl = Shift(cl, m_iMoveCols, kLastCol);
        } else if (m_iMoveCols == 0 && m_usColStart <= cf && cl <= m_usColEnd) {
            // A range the block covers only in part can grow but not shrink. With block rows 5 to
            // 10, moving up 2 turns rows 8 to 12 into 6 to 12, and moving down 3 turns 2 to 8 into
            // 2 to 11.
            if (m_iMoveRows < 0 && rf >= m_usRowStart && rf <= m_usRowEnd)
                rf = Shift(rf, m_iMoveRows, kLastRow);
            else if (m_iMoveRows > 0 && rl >= m_usRowStart && rl <= m_usRowEnd)
                rl = Shift(rl, m_iMoveRows, kLastRow);
        } else if (m_iMoveRows == 0 && m_usRowStart <= rf && rl <= m_usRowEnd) {
            if (m_iMoveCols < 0 && cf >= m_usColStart && cf <= m_usColEnd)
                cf = Shift(cf, m_iMoveCols, kLastCol);
            else if (m_iMoveCols > 0 && cl >= m_usColStart && cl <= m_usColEnd)
                cl = Shift(cl, m_iMoveCols, kLastCol);
        }
    } else {
        // A range over every row (column) is whole before and after rows
        // (columns) are inserted or deleted.
        const bool allRows = rf == 0 && rl == kLastRow;
        // A stored column can be above 0xFF, hence the comparison with >= here.
        const bool allCols = cf == 0 && cl >= kLastCol;
        const int32_t dr = allRows ? 0 : m_iMoveRows;
        const int32_t dc = allCols ? 0 : m_iMoveCols;
        // The first corner drawn to the first line after a deleted band,
        // the last to the line before it.
        if (dc != 0 && IsColDeleted(cf))
            cf = static_cast<uint16_t>(m_usColStart + m_iMoveCols);
        if (dr != 0 && IsRowDeleted(rf))
            rf = static_cast<uint16_t>(m_usRowStart + m_iMoveRows);
        // A corner just drawn to the band's start lies before the block, so it is not shifted a
        // second time.
        if (InBlock(cf, rf)) {
            rf = Shift(rf, dr, kLastRow);
            cf = Shift(cf, dc, kLastCol);
        }
        if (dc != 0 && IsColDeleted(cl)) {
            const int64_t band = int64_t { m_usColStart } + m_iMoveCols;
            cl = static_cast<uint16_t>(band <= 0 ? 0 : band - 1);
        }
        if (dr != 0 && IsRowDeleted(rl)) {
            const int64_t band = int64_t { m_usRowStart } + m_iMoveRows;
            // Deleting rows 5 to 7 turns 3 to 6 into 3 to 4, and 6 to 10 into 5 to 7. A band at
            // row 0 has no line before it, so 0 is used.
            rl = static_cast<uint16_t>(band <= 0 ? 0 : band - 1);
        }
        if (InBlock(cl, rl)) {
            rl = Shift(rl, dr, kLastRow);
            cl = Shift(cl, dc, kLastCol);
        }
    }
    // Never hand back a range whose first corner passed its last.
    rf = std::min(rf, rl);
    // A range wholly inside the band comes out reversed: columns 5 to 7, all deleted, give 5 and
    // 4, which becomes the single column 4.
    cf = std::min(cf, cl);
    if (cf == colFirst && rf == rwFirst && cl == colLast && rl == rwLast)
        return false;
    colFirst = cf;
    rwFirst = rf;
    colLast = cl;
    rwLast = rl;
    m_bChangeMade = true;
    return true;
}

bool XLSMoveCellReferences::AdjustRangeEx(uint16_t& colFirst, uint16_t& rwFirst, uint16_t& colLast, uint16_t& rwLast,
    bool colFirstMoves, bool rwFirstMoves, bool colLastMoves, bool rwLastMoves)
{
    if (!IsRangeMoved(colFirst, rwFirst, colLast, rwLast))
        return false;
    uint16_t cf = colFirst, rf = rwFirst, cl = colLast, rl = rwLast;
    if (colFirstMoves)
        cf = Shift(cf, m_iMoveCols, kLastCol);
    if (rwFirstMoves)
        rf = Shift(rf, m_iMoveRows, kLastRow);
    if (colLastMoves)
        cl = Shift(cl, m_iMoveCols, kLastCol);
    if (rwLastMoves)
        rl = Shift(rl, m_iMoveRows, kLastRow);
    // Moving one edge alone can carry it past the other: columns 4 to 6 with only the first
    // shifted by 5 give 9 and 6, stored as 6 to 9.
    if (cf > cl)
        std::swap(cf, cl);
    if (rf > rl)
        std::swap(rf, rl);
    if (cf == colFirst && rf == rwFirst && cl == colLast && rl == rwLast)
        return false;
    colFirst = cf;
    rwFirst = rf;
    colLast = cl;
    rwLast = rl;
    m_bChangeMade = true;
    return true;
}

Ref<XLSEmptyCells> XLSEmptyCells::Create(
    uint16_t colFirst, uint16_t rwFirst, uint16_t colLast, uint16_t rwLast, bool thisSheet)
{
    Ref<XLSEmptyCells> empty = adoptRef(new XLSEmptyCells());
    empty->m_colFirst = colFirst;
    empty->m_rwFirst = rwFirst;
    empty->m_colLast = colLast;
    empty->m_rwLast = rwLast;
    empty->m_bThisSheet = thisSheet;
    return empty;
}

bool XLSEmptyCells::IsCellEmptied(uint16_t col, uint16_t row) const
{
    return col >= m_colFirst && col <= m_colLast && row >= m_rwFirst && row <= m_rwLast;
}

bool XLSEmptyCells::IsRangeEmptied(uint16_t colFirst, uint16_t rwFirst, uint16_t colLast, uint16_t rwLast) const
{
    // Relies on first not exceeding last in either rectangle. A range covered only in part does
    // not count as emptied.
    return colFirst >= m_colFirst && colLast <= m_colLast && rwFirst >= m_rwFirst && rwLast <= m_rwLast;
}

} // namespace kelmo
