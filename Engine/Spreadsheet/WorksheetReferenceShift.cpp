// Structural edits and the references the model holds. A file back-end
// rewrites the formula texts it stores when rows or columns move; a
// workbook without one (new, CSV) has only the model's formula nodes, so
// the model hands each of them the band that moved.

#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/DefinedName.h"
#include "Engine/Spreadsheet/Formula/ShiftReferencesContext.h"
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
    if (first >= limit)
        return;
    count = int32_t(std::min<int64_t>(count, int64_t(limit) - first));
    // An insertion moves every row (column) from first on by count, the
    // cells pushed past the last one included; a deletion removes count
    // from first and moves up (left) what lay below (right).
    ShiftReferencesContext context;
    context.SetBeforeShift(true);
    context.SetSrcWorksheet(this);
    context.SetDstWorksheet(this);
    const int32_t shift = inserted ? count : -count;
    const int32_t last = inserted ? limit - 1 : first + count - 1;
    if (rows) {
        context.SetShiftType(inserted ? ShiftReferencesContext::kMoveCells : ShiftReferencesContext::kRowsRemoved);
        context.SetTopRow(first);
        context.SetBottomRow(last);
        context.SetLeftCol(0);
        context.SetRightCol(other - 1);
        context.SetShiftY(shift);
    } else {
        context.SetShiftType(inserted ? ShiftReferencesContext::kMoveCells : ShiftReferencesContext::kColsRemoved);
        context.SetLeftCol(first);
        context.SetRightCol(last);
        context.SetTopRow(0);
        context.SetBottomRow(other - 1);
        context.SetShiftX(shift);
    }
    ShiftWorkbookReferences(context);
}

void Worksheet::ShiftModelReferencesForBlock(
    int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t shiftX, int32_t shiftY)
{
    if (m_pLowLevelWorksheet || left < 0 || top < 0 || right < left || bottom < top || (shiftX == 0 && shiftY == 0))
        return;
    ShiftReferencesContext context;
    context.SetShiftType(ShiftReferencesContext::kMoveCells);
    context.SetBeforeShift(true);
    context.SetSrcWorksheet(this);
    context.SetDstWorksheet(this);
    context.SetLeftCol(left);
    context.SetTopRow(top);
    context.SetRightCol(std::min(right, SpreadsheetLimits::kMaxSheetCols - 1));
    context.SetBottomRow(std::min(bottom, SpreadsheetLimits::kMaxSheetRows - 1));
    context.SetShiftX(shiftX);
    context.SetShiftY(shiftY);
    ShiftWorkbookReferences(context);
}

void Worksheet::ShiftWorkbookReferences(ShiftReferencesContext& context)
{
    // Every sheet's cells: formulas elsewhere may point into this sheet.
    // The cells are collected first, so a content that edits the store
    // while shifting cannot break the walk.
    std::vector<RefPtr<Cell>> cells;
    auto collect = [&cells](const Worksheet& sheet) {
        for (WorksheetRow* row : sheet.m_pRows__) {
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
    // Cell::ShiftReferences is the one seam for a cell whose tree moved.
    for (const RefPtr<Cell>& cell : cells)
        cell->ShiftReferences(&context);
    if (!m_pWorkbook)
        return;
    // A workbook-wide name's reference that names no sheet reads the using
    // sheet and is no place on this one; a name local to this sheet is
    // only ever used here.
    for (uint32_t i = 0; i < m_pWorkbook->GetDefinedNameCount(); ++i) {
        if (DefinedName* name = m_pWorkbook->GetDefinedName(i)) {
            const int32_t local = name->GetLocalSheetIndex();
            const bool here = local >= 0 && m_pWorkbook->FindWorksheetByIndex(uint32_t(local)) == this;
            name->RewriteFormula(this, [&context, here](CellContentBase* content) {
                ShiftReferencesContext own = context;
                own.SetNamedSheetsOnly(!here);
                content->ShiftReferences(&own);
                return own.GetChanged();
            });
        }
    }
}

} // namespace kelmo
