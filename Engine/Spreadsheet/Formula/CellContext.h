#pragma once

// The position at which a content is evaluated: a sheet, a column and a row
// counted from a reference origin, and the cell's offset inside an array
// formula. A cell's own context has the origin (0, 0).

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class Worksheet;

class CellContext : public Object {
public:
    static Ref<CellContext> Create(
        Worksheet* worksheet, int32_t col, int32_t row, int32_t refCol = 0, int32_t refRow = 0)
    {
        return adoptRef(new CellContext(worksheet, col, row, refCol, refRow));
    }
    // A new context with every field copied.
    Ref<CellContext> Clone() const
    {
        Ref<CellContext> copy = Create(m_pWorksheet, m_col, m_row, m_refCol, m_refRow);
        copy->m_bPartOfArrayFormula = m_bPartOfArrayFormula;
        copy->m_uiOffsetX = m_uiOffsetX;
        copy->m_uiOffsetY = m_uiOffsetY;
        return copy;
    }

    Worksheet* GetWorksheet() const { return m_pWorksheet; }
    void SetPosition(int32_t col, int32_t row) { m_col = col, m_row = row; }
    int32_t GetCol() const { return m_col; }
    int32_t GetRow() const { return m_row; }
    // Absolute positions; the sum is taken in 64 bits and clamped, since an
    // origin and an offset from a file may each be large.
    int32_t GetAbsCol() const { return Add(m_col, m_refCol); }
    int32_t GetAbsRow() const { return Add(m_row, m_refRow); }

    void SetArrayFormulaOffset(uint32_t x, uint32_t y)
    {
        m_bPartOfArrayFormula = true;
        m_uiOffsetX = x, m_uiOffsetY = y;
    }
    bool GetArrayFormulaOffset(uint32_t* x, uint32_t* y) const
    {
        if (x)
            *x = m_uiOffsetX;
        if (y)
            *y = m_uiOffsetY;
        return m_bPartOfArrayFormula;
    }
    bool GetIsPartOfArrayFormula() const { return m_bPartOfArrayFormula; }
    uint32_t GetArrayFormulaOffsetX() const { return m_uiOffsetX; }
    uint32_t GetArrayFormulaOffsetY() const { return m_uiOffsetY; }

private:
    CellContext(Worksheet* worksheet, int32_t col, int32_t row, int32_t refCol, int32_t refRow)
        : m_pWorksheet(worksheet),
          m_row(row),
          m_col(col),
          m_refRow(refRow),
          m_refCol(refCol)
    {
    }
    static int32_t Add(int32_t a, int32_t b)
    {
        int64_t sum = int64_t(a) + b;
        return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : int32_t(sum);
    }

    Worksheet* m_pWorksheet;
    int32_t m_row;
    int32_t m_col;
    bool m_bPartOfArrayFormula = false;
    uint32_t m_uiOffsetX = 0;
    uint32_t m_uiOffsetY = 0;
    int32_t m_refRow;
    int32_t m_refCol;
};

} // namespace kelmo
