#pragma once

// The cells that exist in a rectangle of a sheet, row by row and left to
// right, found through each row's occupied cells: the walk costs the rows
// the sheet has and the cells it holds, never the rectangle's places, so a
// whole-sheet range over a sparse sheet is cheap.

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/WorksheetRow.h"

#include <algorithm>
#include <cstdint>

namespace kelmo {

// visit(rowOffset, colOffset, cell) per existing cell, offsets from the
// top-left corner; a visit answering false stops the walk.
template <typename Visit>
void ForEachExistingCell(Worksheet* sheet, int32_t top, int32_t left, int32_t bottom, int32_t right, Visit&& visit)
{
    if (!sheet || top < 0 || left < 0 || bottom < top || right < left)
        return;
    const int32_t lastRow = std::min(bottom, sheet->GetRowExtent() - 1);
    for (int32_t r = top; r <= lastRow; ++r) {
        WorksheetRow* row = sheet->GetRow_(r);
        if (!row)
            continue;
        const auto& cells = row->GetOccupiedCells();
        auto it = std::lower_bound(cells.begin(), cells.end(), uint32_t(left),
            [](const std::pair<uint32_t, RefPtr<Cell>>& entry, uint32_t col) { return entry.first < col; });
        for (; it != cells.end() && it->first <= uint32_t(right); ++it) {
            if (it->second && !visit(r - top, int32_t(it->first) - left, it->second.get()))
                return;
        }
    }
}

} // namespace kelmo
