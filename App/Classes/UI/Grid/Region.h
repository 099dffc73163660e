#pragma once

// The grid's selection rectangle, passed by value between the grid view,
// the worksheet editor and the grid controller: the top-left cell, the
// counts of rows and columns covered, whether it is whole rows or whole
// columns, and the worksheet it belongs to (none: the current one).

#include "Engine/Spreadsheet/WorksheetRegion.h"

#include <algorithm>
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

// The worksheet's form of the region, whole columns tested first; counts
// and places are brought within the sheet's 16,384 columns and 1,048,576
// rows, a count of at least 1.
inline WorksheetRegion ToWorksheetRegion(const Region& region)
{
    constexpr int64_t kCols = 16384, kRows = 1048576;
    const int32_t col = int32_t(std::clamp<int64_t>(region.col, 0, kCols - 1));
    const int32_t row = int32_t(std::clamp<int64_t>(region.row, 0, kRows - 1));
    const int32_t cols = int32_t(std::clamp<int64_t>(region.colExtent, 1, kCols - col));
    const int32_t rows = int32_t(std::clamp<int64_t>(region.rowExtent, 1, kRows - row));
    if (region.colSelected)
        return WorksheetRegion(col, cols, true);
    if (region.rowSelected)
        return WorksheetRegion(row, rows, false);
    return WorksheetRegion(col, row, cols, rows, 1);
}

// The value of one formatting attribute of a selection, as a panel shows
// it: a code, count, colour, or 1 and 0 for a flag, and whether the cells
// differ.
struct ValueObject {
    int32_t value123 = 0;
    bool indeterminate123 = false;
};

inline ValueObject ValueObjectMake(int32_t value, bool indeterminate)
{
    return ValueObject { value, indeterminate };
}
inline ValueObject ValueObjectWithChangedValue(ValueObject, int32_t value)
{
    return ValueObject { value, false };
}
// Segment 0 is yes, 1 no, -1 none (mixed).
inline ValueObject ValueObjectWithValueFromSegmentIndex(ValueObject v, long index)
{
    if (index == -1)
        return ValueObject { v.value123, true };
    return ValueObject { index == 0 ? 1 : 0, false };
}
inline int32_t ValueObjectValueOrIndeterminate(ValueObject v)
{
    return v.indeterminate123 ? -1 : v.value123;
}
inline long ValueObjectSegmentIndex(ValueObject v)
{
    return v.indeterminate123 ? -1 : v.value123 != 0 ? 0 : 1;
}
inline int32_t ValueObjectValue(ValueObject v)
{
    return v.value123;
}
inline bool ValueObjectIndeterminate(ValueObject v)
{
    return v.indeterminate123;
}

} // namespace kelmo
