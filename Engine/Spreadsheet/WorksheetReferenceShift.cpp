// Structural edits and the references the model holds. A file back-end
// rewrites the formula texts it stores when rows or columns move; a
// workbook without one (new, CSV) has only the model's formula nodes, so
// the model hands each of them the band that moved.

#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/ShiftReferencesContext.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/WorksheetRow.h"

#include <algorithm>
#include <vector>

namespace kelmo {

void Worksheet::ShiftModelReferencesForStructure(bool rows, int32_t first, int32_t count, bool inserted)
{
    if (m_pLowLevelWorksheet || count <= 0 || first < 0)
        return;
    const int32_t limit = rows ? SpreadsheetLimits::kMaxSheetRows : SpreadsheetLimits::kMaxSheetCols;
    const int32_t other = rows ? SpreadsheetLimits::kMaxSheetCols : SpreadsheetLimits::kMaxSheetRows;
    // The moved band where it now lies: after an insertion it starts past
    // the new rows; after a deletion, where the deleted ones were.
    const int64_t start = inserted ? int64_t(first) + count : int64_t(first);
    if (start >= limit)
        return;
    count = int32_t(std::min<int64_t>(count, int64_t(limit) - first));
    ShiftReferencesContext context;
    context.SetShiftType(rows ? 1 : 2);
    context.SetSrcWorksheet(this);
    context.SetDstWorksheet(this);
    const int32_t shift = inserted ? count : -count;
    if (rows) {
        context.SetTopRow(int32_t(start));
        context.SetBottomRow(limit - 1);
        context.SetLeftCol(0);
        context.SetRightCol(other - 1);
        context.SetShiftY(shift);
    } else {
        context.SetLeftCol(int32_t(start));
        context.SetRightCol(limit - 1);
        context.SetTopRow(0);
        context.SetBottomRow(other - 1);
        context.SetShiftX(shift);
    }
    // Every sheet's cells: formulas elsewhere may point into this sheet.
    // The cells are collected first, so a content that edits the store
    // while shifting cannot break the walk.
    std::vector<RefPtr<Cell>> cells;
    auto collect = [&cells](const Worksheet& sheet) {
        for (const RefPtr<WorksheetRow>& row : sheet.m_pRows__) {
            if (!row)
                continue;
            for (const auto& slot : row->GetOccupiedCells())
                cells.push_back(slot.second);
        }
    };
    if (m_pWorkbook) {
        for (uint32_t i = 0; i < m_pWorkbook->GetWorksheetCount(); ++i) {
            if (Worksheet* sheet = m_pWorkbook->FindWorksheetByIndex(i))
                collect(*sheet);
        }
    } else {
        collect(*this);
    }
    for (const RefPtr<Cell>& cell : cells)
        cell->ShiftReferences(&context);
}

} // namespace kelmo
