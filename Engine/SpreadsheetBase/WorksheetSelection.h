#pragma once

// The cells a sheet had selected: a list of rectangles, each of a kind (one
// cell, whole rows, whole columns, a range, the whole sheet), in the order
// they were added. Nothing merges, sorts or removes duplicates. Whole rows,
// whole columns and the whole sheet run to 2147483647, the open end, not to
// the sheet's last column or row.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class WorksheetSelectionArea final : public Object {
public:
    enum : int32_t { kCell = 1, kRows = 2, kColumns = 3, kRange = 4, kWholeSheet = 5 };
    static constexpr int32_t kOpenEnd = 2147483647;

    static Ref<WorksheetSelectionArea> Create(
        int32_t leftCol, int32_t topRow, int32_t rightCol, int32_t bottomRow, int32_t type)
    {
        return adoptRef(new WorksheetSelectionArea(leftCol, topRow, rightCol, bottomRow, type));
    }

    int32_t GetLeftCol() const { return m_LeftCol; }
    int32_t GetRightCol() const { return m_RightCol; }
    int32_t GetTopRow() const { return m_TopRow; }
    int32_t GetBottomRow() const { return m_BottomRow; }
    int32_t GetSelectionType() const { return m_eCellSelectionType; }
    bool Contains(int32_t col, int32_t row) const
    {
        return m_LeftCol <= col && col <= m_RightCol && m_TopRow <= row && row <= m_BottomRow;
    }

private:
    WorksheetSelectionArea(int32_t leftCol, int32_t topRow, int32_t rightCol, int32_t bottomRow, int32_t type)
        : m_LeftCol(leftCol),
          m_RightCol(rightCol),
          m_TopRow(topRow),
          m_BottomRow(bottomRow),
          m_eCellSelectionType(type)
    {
    }

    int32_t m_LeftCol;
    int32_t m_RightCol;
    int32_t m_TopRow;
    int32_t m_BottomRow;
    int32_t m_eCellSelectionType;
};

class WorksheetSelection final : public Object {
public:
    static Ref<WorksheetSelection> Create() { return adoptRef(new WorksheetSelection()); }

    // Each appends one new area.
    void AddCell(int32_t col, int32_t row);
    void AddRange(int32_t col1, int32_t row1, int32_t col2, int32_t row2);
    void AddColumns(int32_t col1, int32_t col2);
    void AddRows(int32_t row1, int32_t row2);
    void AddWholeSheet();
    void Clear() { m_SelectedObjects.clear(); }
    uint32_t CountAreas() const { return uint32_t(m_SelectedObjects.size()); }
    // Borrowed; null past the end.
    WorksheetSelectionArea* GetAreaAt(uint32_t index) const
    {
        return index < m_SelectedObjects.size() ? m_SelectedObjects[index].get() : nullptr;
    }
    // The first area holding the cell, borrowed, or null.
    WorksheetSelectionArea* FindAreaContaining(int32_t col, int32_t row) const;

private:
    WorksheetSelection() = default;

    std::vector<Ref<WorksheetSelectionArea>> m_SelectedObjects;
};

} // namespace kelmo
