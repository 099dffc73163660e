/*
 * Finds a cell's place in a merged block by asking the worksheet about the cell itself and, when a
 * block covers it, asking again about the block's top-left cell, whose spans then go into the
 * record.
 */
#include "App/Classes/UI/Grid/CellMergeInfo.h"

#include "Engine/Spreadsheet/Worksheet.h"

#include <algorithm>

namespace kelmo {

std::unique_ptr<CellMergeInfo> CellMergeInfo::initWithCovered(
    bool covered, uint32_t mergeCols, uint32_t mergeRows, uint32_t coveringCol, uint32_t coveringRow)
{
    auto info = std::make_unique<CellMergeInfo>();
    info->coveredByMerge = covered;
    info->mergeCols = mergeCols;
    info->mergeRows = mergeRows;
    info->coveringCol = coveringCol;
    info->coveringRow = coveringRow;
    return info;
}

std::unique_ptr<CellMergeInfo> CellMergeInfo::GetCellMergeInfo(Worksheet* worksheet, int32_t col, int32_t row)
{
    if (!worksheet || !worksheet->IsInsideGrid(col, row))
        return nullptr;
    bool covered = false;
    int32_t cols = 0, rows = 0, topCol = col, topRow = row;
    worksheet->GetCellMergeInfo(col, row, true, &covered, &cols, &rows, &topCol, &topRow);
    if (covered) {
        // The block's extent is its top-left cell's; the other answers of
        // that second question are not this cell's.
        worksheet->GetCellMergeInfo(topCol, topRow, false, nullptr, &cols, &rows, nullptr, nullptr);
    } else {
        topCol = col;
        topRow = row;
    }
    // A merge along one axis still counts: A1:C1 has spans 2 and 0, so the answer is none only
    // when neither span is positive.
    if (cols <= 0 && rows <= 0)
        return nullptr;
    // Clamped before the casts, since a negative span would become a huge unsigned one.
    return initWithCovered(covered, uint32_t(std::max(cols, 0)), uint32_t(std::max(rows, 0)),
        uint32_t(std::max(topCol, 0)), uint32_t(std::max(topRow, 0)));
}

} // namespace kelmo
