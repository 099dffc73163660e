#pragma once

// A rectangle of cells, whole columns or whole rows, as the editor and the
// formatting operations name their targets; and one merged area of a sheet
// by its top-left cell and its merge counts.

#include <cstdint>

namespace kelmo {

struct WorksheetRegion {
    bool m_colsSelected = false;
    bool m_rowsSelected = false;
    int32_t m_col = 0;
    int32_t m_row = 0;
    int32_t m_colExtent = 0;
    int32_t m_rowExtent = 0;

    WorksheetRegion() = default;
    // One cell.
    WorksheetRegion(int32_t col, int32_t row) : m_col(col), m_row(row), m_colExtent(1), m_rowExtent(1) { }
    // mode 1: a and b are extents; any other mode: the last column and row.
    WorksheetRegion(int32_t col, int32_t row, int32_t a, int32_t b, int32_t mode)
        : m_col(col),
          m_row(row),
          m_colExtent(mode == 1 ? a : a - col + 1),
          m_rowExtent(mode == 1 ? b : b - row + 1)
    {
    }
    // Whole columns or whole rows.
    WorksheetRegion(int32_t first, int32_t count, bool isColumns)
        : m_colsSelected(isColumns),
          m_rowsSelected(!isColumns),
          m_col(isColumns ? first : 0),
          m_row(isColumns ? 0 : first),
          m_colExtent(isColumns ? count : 0),
          m_rowExtent(isColumns ? 0 : count)
    {
    }

    int32_t GetEndCol() const { return m_col + m_colExtent - 1; }
    int32_t GetEndRow() const { return m_row + m_rowExtent - 1; }
};

struct CellHolder {
    int32_t m_uiRow = 0;
    int32_t m_uiCol = 0;
    int32_t m_uiRowsMerged = 0;
    int32_t m_uiColsMerged = 0;

    CellHolder(int32_t col, int32_t row, int32_t colsMerged, int32_t rowsMerged)
        : m_uiRow(row),
          m_uiCol(col),
          m_uiRowsMerged(rowsMerged),
          m_uiColsMerged(colsMerged)
    {
    }
};

} // namespace kelmo
