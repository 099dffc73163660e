#pragma once

// The grid's selection rectangle, passed by value between the grid view,
// the worksheet editor and the grid controller: the top-left cell, the
// counts of rows and columns covered, whether it is whole rows or whole
// columns, and the worksheet it belongs to (none: the current one).

#include <cstdint>

namespace kelmo {

class Worksheet;

struct Region {
    int32_t row = 0;
    int32_t col = 0;
    int32_t rowExtent = 0;
    int32_t colExtent = 0;
    bool rowSelected = false;
    bool colSelected = false;
    Worksheet* worksheet = nullptr;
};

inline Region RegionMake(
    int32_t row, int32_t col, int32_t rowExtent, int32_t colExtent, bool rowSelected, bool colSelected)
{
    return Region { row, col, rowExtent, colExtent, rowSelected, colSelected, nullptr };
}

// More than one cell, across or down.
inline bool SpansCells(const Region& region)
{
    return region.colExtent > 1 || region.rowExtent > 1;
}

// The worksheet is not compared.
inline bool IsRegionSame(const Region& a, const Region& b)
{
    return a.row == b.row && a.col == b.col && a.rowExtent == b.rowExtent && a.colExtent == b.colExtent
        && a.rowSelected == b.rowSelected && a.colSelected == b.colSelected;
}

} // namespace kelmo
