// How the reference tokens follow a move of rows, columns or cells. In a
// cell's formula every part of a reference is a position; in the Rel forms
// and a name's 3-D tokens a relative part is an offset from the cell the
// formula is computed for, which a move does not change.

#include "Engine/XLS/XLSMoveCellReferences.h"
#include "Engine/XLS/XLS_2_5/PtgRecords.h"

namespace kelmo {

namespace {

constexpr uint16_t kColRelative = 0x4000;
constexpr uint16_t kRowRelative = 0x8000;
constexpr uint16_t kColumnBits = 0x3FFF;

uint16_t WithColumn(uint16_t word, uint16_t col)
{
    return static_cast<uint16_t>((word & ~kColumnBits) | (col & kColumnBits));
}

// One corner whose parts may not all move: false when a part that moves
// is deleted or carried off the sheet.
bool MoveParts(XLSMoveCellReferences& move, uint16_t& col, uint16_t& row, bool colMoves, bool rowMoves)
{
    if (!colMoves && !rowMoves)
        return true;
    if (colMoves && rowMoves) {
        if (move.IsCellDeleted(col, row))
            return false;
        move.AdjustCell(col, row);
        return true;
    }
    if ((rowMoves && move.IsRowDeleted(row)) || (colMoves && move.IsColDeleted(col)))
        return false;
    if (!move.IsCellMoved(col, row))
        return true;
    const int64_t newCol = int64_t { col } + (colMoves ? move.GetiMoveCols() : 0);
    const int64_t newRow = int64_t { row } + (rowMoves ? move.GetiMoveRows() : 0);
    if (newCol < 0 || newCol > XLSMoveCellReferences::kLastCol || newRow < 0
        || newRow > XLSMoveCellReferences::kLastRow)
        return false;
    if (newCol != col || newRow != row)
        move.SetbChangeMade(true);
    col = static_cast<uint16_t>(newCol);
    row = static_cast<uint16_t>(newRow);
    return true;
}

// Whether a part that moves by delta stays on the sheet.
bool PartStays(uint16_t value, bool moves, int32_t delta, uint32_t last)
{
    const int64_t moved = int64_t { value } + (moves ? delta : 0);
    return moved >= 0 && moved <= int64_t { last };
}

} // namespace

bool PtgExp::MoveReferences(XLSMoveCellReferences& move, uint16_t, uint16_t)
{
    if (move.Getaction() != XLSMoveCellReferences::kCellsMoved || !move.GetbThisSheet() || move.GetbKeepFixed())
        return true;
    move.AdjustCell(m_col, m_row);
    return true;
}

bool PtgRef::MoveReferences(XLSMoveCellReferences& move, uint16_t, uint16_t)
{
    if (move.Getaction() != XLSMoveCellReferences::kCellsMoved) {
        // A sheet that goes takes the references into it along.
        if (Is3d() && move.IsSheetXTI(m_ixti)) {
            if (move.Getaction() == XLSMoveCellReferences::kSheetDeleted)
                return false;
            move.SetbChangeMade(true);
        }
        return true;
    }
    if (Is3d() ? !move.IsSheetXTI(m_ixti) : !move.GetbThisSheet())
        return true;
    const bool offsets = IsRel() || (Is3d() && move.GetbNameFormula());
    // Which parts follow: positions, but under keep-fixed (a sort) only the
    // relative positions, which travel with their cell.
    auto moves = [&](uint16_t word, uint16_t flag) {
        const bool relative = (word & flag) != 0;
        if (offsets && relative)
            return false;
        return move.GetbKeepFixed() ? relative : true;
    };
    if (!IsArea()) {
        uint16_t col = m_loc.Getcol(), row = m_loc.row;
        if (!MoveParts(move, col, row, moves(m_loc.column, kColRelative), moves(m_loc.column, kRowRelative)))
            return false;
        m_loc.row = row;
        m_loc.column = WithColumn(m_loc.column, col);
        return true;
    }
    uint16_t cf = m_area.columnFirst & kColumnBits, cl = m_area.columnLast & kColumnBits;
    uint16_t rf = m_area.rowFirst, rl = m_area.rowLast;
    bool f1 = moves(m_area.columnFirst, kColRelative), f2 = moves(m_area.columnFirst, kRowRelative);
    bool f3 = moves(m_area.columnLast, kColRelative), f4 = moves(m_area.columnLast, kRowRelative);
    if (move.GetbKeepFixed()) {
        // Whole columns have no rows to carry along, whole rows no columns.
        if (rf == 0 && rl == XLSMoveCellReferences::kLastRow)
            f2 = f4 = false;
        if (cf == 0 && cl >= XLSMoveCellReferences::kLastCol)
            f1 = f3 = false;
    }
    if (f1 && f2 && f3 && f4 && !move.GetbKeepFixed()) {
        if (move.IsRangeDeleted(cf, rf, cl, rl))
            return false;
        move.AdjustRange(cf, rf, cl, rl);
    } else if (f1 || f2 || f3 || f4) {
        // A corner carried off the sheet leaves no area, as a copied
        // formula's would.
        if (move.GetbKeepFixed()
            && (!PartStays(cf, f1, move.GetiMoveCols(), XLSMoveCellReferences::kLastCol)
                || !PartStays(rf, f2, move.GetiMoveRows(), XLSMoveCellReferences::kLastRow)
                || !PartStays(cl, f3, move.GetiMoveCols(), XLSMoveCellReferences::kLastCol)
                || !PartStays(rl, f4, move.GetiMoveRows(), XLSMoveCellReferences::kLastRow)))
            return false;
        move.AdjustRangeEx(cf, rf, cl, rl, f1, f2, f3, f4);
    }
    m_area.rowFirst = rf;
    m_area.rowLast = rl;
    m_area.columnFirst = WithColumn(m_area.columnFirst, cf);
    m_area.columnLast = WithColumn(m_area.columnLast, cl);
    return true;
}

RefPtr<PtgRecord> PtgRef::CreateRefError() const
{
    // PtgRefErr 0x0A, PtgAreaErr 0x0B, and their 3-D forms 0x1C and 0x1D,
    // in the token's own class; each as long as the token it replaces.
    const uint32_t kind = Is3d() ? (IsArea() ? 0x1D : 0x1C) : (IsArea() ? 0x0B : 0x0A);
    Ref<PtgRefErr> error = PtgRefErr::Create((m_ptgRecordNumber & 0x60) | kind);
    error->Setixti(m_ixti);
    return error;
}

void PtgRef::ResolveOffsets(uint16_t col, uint16_t row)
{
    if (!IsRel())
        return;
    // PtgRefN 0x0C becomes PtgRef 0x04, PtgAreaN 0x0D PtgArea 0x05.
    m_ptgRecordNumber = (m_ptgRecordNumber & 0x60) | ((m_ptgRecordNumber & 0x1F) - 0x08);
    auto resolve = [col, row](uint16_t& rowValue, uint16_t& word) {
        if (word & kColRelative)
            word = WithColumn(word, XLSReferenceText::ResolveCol(word, col));
        if (word & kRowRelative)
            rowValue = XLSReferenceText::ResolveRow(rowValue, row);
    };
    if (IsArea()) {
        resolve(m_area.rowFirst, m_area.columnFirst);
        resolve(m_area.rowLast, m_area.columnLast);
    } else {
        resolve(m_loc.row, m_loc.column);
    }
}

} // namespace kelmo
