#pragma once

// A cell's place in a merged block, as the grid draws it: whether the cell
// is covered (inside a block but not its top-left cell), the block's
// top-left cell (the cell itself when not covered) and how many further
// columns and rows the block spans. A record exists only for a cell of a
// block of more than one cell.

#include <cstdint>
#include <memory>

namespace kelmo {

class Worksheet;

struct CellMergeInfo {
    bool coveredByMerge = false;
    uint32_t mergeCols = 0;
    uint32_t mergeRows = 0;
    uint32_t coveringCol = 0;
    uint32_t coveringRow = 0;

    // A record of the five values (owned by the caller).
    static std::unique_ptr<CellMergeInfo> initWithCovered(
        bool covered, uint32_t mergeCols, uint32_t mergeRows, uint32_t coveringCol, uint32_t coveringRow);
    // The record of (col, row), owned by the caller: none without a
    // worksheet, outside the grid, or for a cell in no block of more than
    // one cell.
    static std::unique_ptr<CellMergeInfo> GetCellMergeInfo(Worksheet* worksheet, int32_t col, int32_t row);
};

} // namespace kelmo
