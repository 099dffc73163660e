#include "Engine/XLS/XLSMoveCellReferences.h"

#include <algorithm>

namespace kelmo {

Ref<XLSMoveCellReferences> XLSMoveCellReferences::Create(uint16_t colStart, uint16_t rowStart, uint16_t colEnd,
    uint16_t rowEnd, int32_t moveCols, int32_t moveRows, bool thisSheet)
{
    Ref<XLSMoveCellReferences> move = adoptRef(new XLSMoveCellReferences());
    move->m_usColStart = colStart;
    move->m_usRowStart = rowStart;
    move->m_usColEnd = colEnd;
    move->m_usRowEnd = rowEnd;
    move->m_iMoveCols = moveCols;
    move->m_iMoveRows = moveRows;
    move->m_bThisSheet = thisSheet;
    return move;
}

Ref<XLSMoveCellReferences> XLSMoveCellReferences::InsertRows(uint16_t row, uint16_t count)
{
    return Create(0, row, 0xFFFF, 0xFFFF, 0, count);
}

Ref<XLSMoveCellReferences> XLSMoveCellReferences::DeleteRows(uint16_t row, uint16_t count)
{
    uint32_t start = std::min<uint32_t>(uint32_t { row } + count, 0xFFFF);
    return Create(0, static_cast<uint16_t>(start), 0xFFFF, 0xFFFF, 0, -static_cast<int32_t>(start - row));
}

Ref<XLSMoveCellReferences> XLSMoveCellReferences::InsertCols(uint16_t col, uint16_t count)
{
    return Create(col, 0, 0xFFFF, 0xFFFF, count, 0);
}

Ref<XLSMoveCellReferences> XLSMoveCellReferences::DeleteCols(uint16_t col, uint16_t count)
{
    uint32_t start = std::min<uint32_t>(uint32_t { col } + count, 0xFFFF);
    return Create(static_cast<uint16_t>(start), 0, 0xFFFF, 0xFFFF, -static_cast<int32_t>(start - col), 0);
}

void XLSMoveCellReferences::SetSheetNames(RefPtr<String> oldName, RefPtr<String> newName)
{
    m_psOldSheetName = std::move(oldName);
    m_psNewSheetName = std::move(newName);
}

bool XLSMoveCellReferences::IsDeletingRows() const
{
    return m_iMoveRows < 0 && SpansAllCols();
}

bool XLSMoveCellReferences::IsDeletingCols() const
{
    return m_iMoveCols < 0 && SpansAllRows();
}

bool XLSMoveCellReferences::IsMovingCells() const
{
    return (m_iMoveRows != 0 && !SpansAllCols()) || (m_iMoveCols != 0 && !SpansAllRows());
}

bool XLSMoveCellReferences::IsRowDeleted(uint32_t row) const
{
    return m_iMoveRows < 0 && int64_t { m_usRowStart } + m_iMoveRows <= int64_t { row } && row < m_usRowStart;
}

bool XLSMoveCellReferences::IsColDeleted(uint32_t col) const
{
    return m_iMoveCols < 0 && int64_t { m_usColStart } + m_iMoveCols <= int64_t { col } && col < m_usColStart;
}

bool XLSMoveCellReferences::InBlock(uint32_t col, uint32_t row) const
{
    return col >= m_usColStart && col <= m_usColEnd && row >= m_usRowStart && row <= m_usRowEnd;
}

bool XLSMoveCellReferences::IsCellDeleted(uint32_t col, uint32_t row) const
{
    if (IsRowDeleted(row) || IsColDeleted(col))
        return true;
    if (!InBlock(col, row))
        return false;
    int64_t newRow = int64_t { row } + m_iMoveRows;
    int64_t newCol = int64_t { col } + m_iMoveCols;
    return newRow < 0 || newRow > kLastRow || newCol < 0 || newCol > kLastCol;
}

bool XLSMoveCellReferences::IsRangeDeleted(uint32_t colFirst, uint32_t rwFirst, uint32_t colLast, uint32_t rwLast) const
{
    return IsCellDeleted(colFirst, rwFirst) && IsCellDeleted(colLast, rwLast);
}

uint16_t XLSMoveCellReferences::Shift(uint32_t value, int32_t delta, uint32_t last)
{
    int64_t moved = int64_t { value } + delta;
    // A value already past the edge (a column above 0xFF) is not pulled in.
    int64_t edge = std::max<int64_t>(last, value);
    return static_cast<uint16_t>(std::clamp<int64_t>(moved, 0, edge));
}

bool XLSMoveCellReferences::AdjustRow(uint16_t& row)
{
    if (m_iMoveRows == 0 || row < m_usRowStart || row > m_usRowEnd)
        return false;
    row = Shift(row, m_iMoveRows, kLastRow);
    m_bChangeMade = true;
    return true;
}

bool XLSMoveCellReferences::AdjustCol(uint16_t& col)
{
    if (m_iMoveCols == 0 || col < m_usColStart || col > m_usColEnd)
        return false;
    col = Shift(col, m_iMoveCols, kLastCol);
    m_bChangeMade = true;
    return true;
}

bool XLSMoveCellReferences::AdjustCell(uint16_t& col, uint16_t& row)
{
    if ((m_iMoveCols == 0 && m_iMoveRows == 0) || !InBlock(col, row))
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
        if (InBlock(cf, rf) && InBlock(cl, rl)) {
            rf = Shift(rf, m_iMoveRows, kLastRow);
            rl = Shift(rl, m_iMoveRows, kLastRow);
            cf = Shift(cf, m_iMoveCols, kLastCol);
            cl = Shift(cl, m_iMoveCols, kLastCol);
        } else if (m_iMoveCols == 0 && m_usColStart <= cf && cl <= m_usColEnd) {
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
        // The first corner drawn to the first line after a deleted band,
        // the last to the line before it.
        if (IsColDeleted(cf))
            cf = static_cast<uint16_t>(m_usColStart + m_iMoveCols);
        if (IsRowDeleted(rf))
            rf = static_cast<uint16_t>(m_usRowStart + m_iMoveRows);
        if (InBlock(cf, rf)) {
            rf = Shift(rf, m_iMoveRows, kLastRow);
            cf = Shift(cf, m_iMoveCols, kLastCol);
        }
        if (IsColDeleted(cl)) {
            int32_t band = m_usColStart + m_iMoveCols;
            cl = static_cast<uint16_t>(band == 0 ? 0 : band - 1);
        }
        if (IsRowDeleted(rl)) {
            int32_t band = m_usRowStart + m_iMoveRows;
            rl = static_cast<uint16_t>(band == 0 ? 0 : band - 1);
        }
        if (InBlock(cl, rl)) {
            rl = Shift(rl, m_iMoveRows, kLastRow);
            cl = Shift(cl, m_iMoveCols, kLastCol);
        }
    }
    // Never hand back a range whose first corner passed its last.
    rf = std::min(rf, rl);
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

bool XLSEmptyCells::IsRangeEmptied(uint16_t colFirst, uint16_t rwFirst, uint16_t colLast, uint16_t rwLast) const
{
    return colFirst >= m_colFirst && colLast <= m_colLast && rwFirst >= m_rwFirst && rwLast <= m_rwLast;
}

} // namespace kelmo
