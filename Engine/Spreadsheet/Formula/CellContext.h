#pragma once

// The position at which a content is evaluated: a sheet, a column and a row
// counted from a reference origin, and the cell's offset inside an array
// formula. A cell's own context has the origin (0, 0).

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/PooledBlocks.h"

#include <cstdint>
#include <memory>

namespace kelmo {

class Worksheet;

class CellContext : public Object {
public:
    // One per cell: blocks without the general allocator's header.
    static void* operator new(size_t size) { return PooledBlocks::Allocate(size); }
    static void operator delete(void* p, size_t size) noexcept { PooledBlocks::Free(p, size); }
    static Ref<CellContext> Create(
        Worksheet* worksheet, int32_t col, int32_t row, int32_t refCol = 0, int32_t refRow = 0)
    {
        return adoptRef(new CellContext(worksheet, col, row, refCol, refRow));
    }
    Ref<CellContext> Clone() const
    {
        Ref<CellContext> copy = Create(m_pWorksheet, m_col, m_row, GetRefCol(), GetRefRow());
        if (m_pRare)
            copy->Rare() = *m_pRare;
        copy->m_bPartOfArrayFormula = m_bPartOfArrayFormula;
        return copy;
    }

    Worksheet* GetWorksheet() const { return m_pWorksheet; }
    void SetPosition(int32_t col, int32_t row) { m_col = col, m_row = row; }
    int32_t GetCol() const { return m_col; }
    int32_t GetRow() const { return m_row; }
    int32_t GetAbsCol() const { return m_pRare ? Add(m_col, m_pRare->refCol) : m_col; }
    int32_t GetAbsRow() const { return m_pRare ? Add(m_row, m_pRare->refRow) : m_row; }

    void SetArrayFormulaOffset(uint32_t x, uint32_t y)
    {
        m_bPartOfArrayFormula = true;
        if (x || y || m_pRare)
            Rare().offsetX = x, Rare().offsetY = y;
    }
    bool GetArrayFormulaOffset(uint32_t* x, uint32_t* y) const
    {
        if (x)
            *x = GetArrayFormulaOffsetX();
        if (y)
            *y = GetArrayFormulaOffsetY();
        return m_bPartOfArrayFormula;
    }
    bool GetIsPartOfArrayFormula() const { return m_bPartOfArrayFormula; }
    uint32_t GetArrayFormulaOffsetX() const { return m_pRare ? m_pRare->offsetX : 0; }
    uint32_t GetArrayFormulaOffsetY() const { return m_pRare ? m_pRare->offsetY : 0; }

private:
    CellContext(Worksheet* worksheet, int32_t col, int32_t row, int32_t refCol, int32_t refRow)
        : m_row(row),
          m_pWorksheet(worksheet),
          m_col(col)
    {
        if (refCol || refRow)
            Rare().refCol = refCol, Rare().refRow = refRow;
    }
    static int32_t Add(int32_t a, int32_t b)
    {
        int64_t sum = int64_t(a) + b;
        return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : int32_t(sum);
    }
    int32_t GetRefCol() const { return m_pRare ? m_pRare->refCol : 0; }
    int32_t GetRefRow() const { return m_pRare ? m_pRare->refRow : 0; }

    // A context is made per cell, and nearly every one has the origin
    // (0, 0) and no offset inside an array: those live apart, so that the
    // context takes the smallest heap block it can.
    struct RareFields {
        uint32_t offsetX = 0;
        uint32_t offsetY = 0;
        int32_t refRow = 0;
        int32_t refCol = 0;
    };
    RareFields& Rare()
    {
        if (!m_pRare)
            m_pRare = std::make_unique<RareFields>();
        return *m_pRare;
    }

    int32_t m_row;
    Worksheet* m_pWorksheet;
    int32_t m_col;
    bool m_bPartOfArrayFormula = false;
    std::unique_ptr<RareFields> m_pRare;
};

static_assert(sizeof(void*) != 8 || sizeof(CellContext) <= 40, "CellContext grew past 40 bytes");

} // namespace kelmo
