#include "App/Classes/UI/Grid/CellMergeInfo.h"

#include "Engine/Spreadsheet/Worksheet.h"

#include <algorithm>

namespace kelmo {

std::unique_ptr<CellMergeInfo> CellMergeInfo::GetCellMergeInfo(Worksheet* worksheet, int32_t col, int32_t row)
{
    if (!worksheet || !worksheet->IsInsideGrid(col, row))
        return nullptr;
    bool covered = false;
    int32_t cols = 0, rows = 0, topCol = col, topRow = row;
    worksheet->GetCellMergeInfo(col, row, true, &covered, &cols, &rows, &topCol, &topRow);
    if (covered)
        worksheet->GetCellMergeCounts(topCol, topRow, &cols, &rows);
    else
        topCol = col, topRow = row;
    if (cols <= 0 && rows <= 0)
        return nullptr;
    auto info = std::make_unique<CellMergeInfo>();
    info->coveredByMerge = covered;
    info->mergeCols = uint32_t(std::max(cols, 0));
    info->mergeRows = uint32_t(std::max(rows, 0));
    info->coveringCol = uint32_t(std::max(topCol, 0));
    info->coveringRow = uint32_t(std::max(topRow, 0));
    return info;
}

} // namespace kelmo
