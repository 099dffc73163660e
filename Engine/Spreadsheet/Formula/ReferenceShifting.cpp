// How the reference nodes follow a move (ShiftReferencesContext). All
// arithmetic is 64-bit: a distance near the 32-bit range pushes a
// reference off the sheet, never around it.

#include "Engine/Spreadsheet/Formula/CellFunctionContent.h"
#include "Engine/Spreadsheet/Formula/CellOperationContent.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/ShiftReferencesContext.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace kelmo {

namespace {

// Axis 0 is rows, axis 1 columns. A box is a reference's covered
// rectangle (lo == hi for one cell); an ignored axis is one the reference
// does not hold positions on (a whole column's rows, a relative offset).
struct ShiftBox {
    int64_t lo[2];
    int64_t hi[2];
    bool ignore[2];
};

int32_t ShiftStore(int64_t value)
{
    return int32_t(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool ShiftTouchesSheet(const ShiftReferencesContext& context, const Worksheet* sheet, bool specified)
{
    if (context.GetNamedSheetsOnly() && !specified)
        return false;
    return sheet && sheet == context.GetSrcWorksheet();
}

// Moves the box with the cells under it (kinds 3 to 9); false when what it
// referred to is gone.
bool ShiftStructuralBox(const ShiftReferencesContext& context, ShiftBox& box)
{
    const int64_t srcLo[2] = { context.SrcTopRow(), context.SrcLeftCol() };
    const int64_t srcHi[2] = { context.SrcBottomRow(), context.SrcRightCol() };
    const int64_t distance[2] = { context.GetShiftY(), context.GetShiftX() };
    auto inside
        = [&](int axis, int64_t value) { return box.ignore[axis] || (value >= srcLo[axis] && value <= srcHi[axis]); };
    auto spans = [&](int axis) { return inside(axis, box.lo[axis]) && inside(axis, box.hi[axis]); };
    const int32_t kind = context.GetShiftType();
    if (kind == ShiftReferencesContext::kRowsRemoved || kind == ShiftReferencesContext::kColsRemoved) {
        const int axis = kind == ShiftReferencesContext::kRowsRemoved ? 0 : 1;
        const int64_t d = distance[axis];
        if (box.ignore[axis] || d >= 0 || !spans(1 - axis))
            return true;
        const int64_t first = axis == 0 ? context.GetTopRow() : context.GetLeftCol();
        const int64_t end = first - d;
        int64_t& lo = box.lo[axis];
        int64_t& hi = box.hi[axis];
        if (lo >= first && hi < end)
            return false;
        if (lo >= end) {
            lo += d;
            hi += d;
        } else if (lo >= first) {
            lo = first;
            hi += d;
        } else if (hi >= end) {
            hi += d;
        } else if (hi >= first) {
            hi = first - 1;
        }
        return true;
    }
    if (spans(0) && spans(1)) {
        for (int axis = 0; axis < 2; ++axis) {
            if (!box.ignore[axis]) {
                box.lo[axis] += distance[axis];
                box.hi[axis] += distance[axis];
            }
        }
        return true;
    }
    // A range reaching into the moved block grows or shrinks along the
    // edge that lies in it.
    for (int axis = 0; axis < 2; ++axis) {
        const int64_t d = distance[axis];
        if (box.ignore[axis] || d == 0 || distance[1 - axis] != 0 || !spans(1 - axis))
            continue;
        if (d > 0 && inside(axis, box.hi[axis]))
            box.hi[axis] += d;
        else if (d < 0 && inside(axis, box.lo[axis]))
            box.lo[axis] += d;
    }
    return true;
}

// Whether the box still lies on a sheet of rows by cols after a structural
// move; a range pushed partly past the last row or column loses the part
// (those cells were dropped).
bool ShiftClampBox(ShiftBox& box, int64_t rows, int64_t cols)
{
    const int64_t limit[2] = { rows, cols };
    for (int axis = 0; axis < 2; ++axis) {
        if (box.ignore[axis])
            continue;
        if (box.lo[axis] < 0 || box.lo[axis] >= limit[axis])
            return false;
        box.hi[axis] = std::min(box.hi[axis], limit[axis] - 1);
    }
    return true;
}

bool ShiftOnSheet(int64_t value, int64_t limit)
{
    return value >= 0 && value < limit;
}

} // namespace

void CellReference::ShiftReferences(ShiftReferencesContext* context)
{
    if (!context || !Flag(kValid))
        return;
    const int64_t rows = GetSheetRows(m_pWorksheet);
    const int64_t cols = GetSheetCols(m_pWorksheet);
    if (context->IsStructural()) {
        if (!ShiftTouchesSheet(*context, m_pWorksheet, Flag(kWorksheetSpecified)))
            return;
        // A relative part is an offset from the using cell, not a place.
        ShiftBox box { { m_row, m_col }, { m_row, m_col },
            { Flag(kRelative) && !Flag(kRowFixed), Flag(kRelative) && !Flag(kColFixed) } };
        const bool kept = ShiftStructuralBox(*context, box) && ShiftClampBox(box, rows, cols);
        if (!kept)
            SetFlag(kValid, false);
        else if (box.lo[0] == m_row && box.lo[1] == m_col)
            return;
        m_row = ShiftStore(box.lo[0]);
        m_col = ShiftStore(box.lo[1]);
        context->SetChanged();
        ClearCache();
        return;
    }
    if (context->GetSourceSheetOnly() && m_pWorksheet != context->GetSrcWorksheet())
        return;
    const int64_t row = Flag(kRowFixed) ? m_row : int64_t(m_row) + context->GetShiftY();
    const int64_t col = Flag(kColFixed) ? m_col : int64_t(m_col) + context->GetShiftX();
    if (!ShiftOnSheet(row, rows) || !ShiftOnSheet(col, cols))
        SetFlag(kValid, false);
    m_row = ShiftStore(row);
    m_col = ShiftStore(col);
    if (!Flag(kWorksheetSpecified) && m_pWorksheet == context->GetSrcWorksheet() && context->GetDstWorksheet())
        m_pWorksheet = context->GetDstWorksheet();
    context->SetChanged();
    ClearCache();
}

void CellRange::ShiftRangeValues(int64_t* start, int64_t* end, bool* startFixed, bool* endFixed, int64_t distance)
{
    if (*startFixed && *endFixed)
        return;
    if (*startFixed) {
        *end += distance;
        return;
    }
    if (*endFixed) {
        const int64_t moved = *start + distance;
        if (*end < moved) {
            *start = *end;
            *end = moved;
            *startFixed = true;
            *endFixed = false;
        } else {
            *start = moved;
        }
        return;
    }
    *start += distance;
    *end += distance;
}

void CellRange::ShiftReferences(ShiftReferencesContext* context)
{
    if (!context || !m_bValid)
        return;
    const int64_t rows = CellReference::GetSheetRows(m_pWorksheet);
    const int64_t cols = CellReference::GetSheetCols(m_pWorksheet);
    // A whole column has no rows to move, a whole row no columns.
    const bool keepRows = m_type == kColumns;
    const bool keepCols = m_type == kRows;
    if (context->IsStructural()) {
        if (!ShiftTouchesSheet(*context, m_pWorksheet, m_bWorksheetSpecified))
            return;
        const bool rowOffsets = m_bRelative && !(m_bRow1Fixed && m_bRow2Fixed);
        const bool colOffsets = m_bRelative && !(m_bCol1Fixed && m_bCol2Fixed);
        ShiftBox box { { m_row1, m_col1 }, { m_row2, m_col2 }, { keepRows || rowOffsets, keepCols || colOffsets } };
        const bool kept = ShiftStructuralBox(*context, box) && ShiftClampBox(box, rows, cols);
        if (!kept) {
            m_bValid = false;
        } else if (box.lo[0] == m_row1 && box.hi[0] == m_row2 && box.lo[1] == m_col1 && box.hi[1] == m_col2) {
            return;
        } else {
            m_row1 = ShiftStore(box.lo[0]);
            m_row2 = ShiftStore(box.hi[0]);
            m_col1 = ShiftStore(box.lo[1]);
            m_col2 = ShiftStore(box.hi[1]);
        }
        context->SetChanged();
        ClearCache();
        return;
    }
    if (context->GetSourceSheetOnly() && m_pWorksheet != context->GetSrcWorksheet())
        return;
    // The corners in the order they were written, so a swap keeps each "$"
    // with its end.
    int64_t row1 = m_bRowsReversed ? m_row2 : m_row1, row2 = m_bRowsReversed ? m_row1 : m_row2;
    int64_t col1 = m_bColsReversed ? m_col2 : m_col1, col2 = m_bColsReversed ? m_col1 : m_col2;
    bool row1Fixed = m_bRowsReversed ? m_bRow2Fixed : m_bRow1Fixed;
    bool row2Fixed = m_bRowsReversed ? m_bRow1Fixed : m_bRow2Fixed;
    bool col1Fixed = m_bColsReversed ? m_bCol2Fixed : m_bCol1Fixed;
    bool col2Fixed = m_bColsReversed ? m_bCol1Fixed : m_bCol2Fixed;
    if (!keepRows)
        ShiftRangeValues(&row1, &row2, &row1Fixed, &row2Fixed, context->GetShiftY());
    if (!keepCols)
        ShiftRangeValues(&col1, &col2, &col1Fixed, &col2Fixed, context->GetShiftX());
    if (!ShiftOnSheet(row1, rows) || !ShiftOnSheet(row2, rows) || !ShiftOnSheet(col1, cols)
        || !ShiftOnSheet(col2, cols))
        m_bValid = false;
    m_row1 = ShiftStore(row1);
    m_row2 = ShiftStore(row2);
    m_col1 = ShiftStore(col1);
    m_col2 = ShiftStore(col2);
    m_bRow1Fixed = row1Fixed;
    m_bRow2Fixed = row2Fixed;
    m_bCol1Fixed = col1Fixed;
    m_bCol2Fixed = col2Fixed;
    m_bRowsReversed = false;
    m_bColsReversed = false;
    Order();
    if (!m_bWorksheetSpecified && m_pWorksheet == context->GetSrcWorksheet() && context->GetDstWorksheet())
        m_pWorksheet = context->GetDstWorksheet();
    context->SetChanged();
    ClearCache();
}

void CellOperationContent::ShiftReferences(ShiftReferencesContext* context)
{
    if (m_pLHS_)
        m_pLHS_->ShiftReferences(context);
    if (m_pRHS_)
        m_pRHS_->ShiftReferences(context);
    ClearCache();
}

void CellFunctionContent::ShiftReferences(ShiftReferencesContext* context)
{
    for (const RefPtr<CellContentBase>& argument : m_pArguments) {
        if (argument)
            argument->ShiftReferences(context);
    }
    ClearCache();
}

} // namespace kelmo
