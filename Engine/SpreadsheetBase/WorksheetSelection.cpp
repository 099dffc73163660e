/*
 * Builds a sheet's selection by appending typed rectangles and finds the one under a cell. Whole
 * rows, columns and sheets start at 0 and end at the open end, so one containment test serves each
 * kind.
 */
#include "Engine/SpreadsheetBase/WorksheetSelection.h"

namespace kelmo {

void WorksheetSelection::AddCell(int32_t col, int32_t row)
{
    m_SelectedObjects.push_back(WorksheetSelectionArea::Create(col, row, col, row, WorksheetSelectionArea::kCell));
}

void WorksheetSelection::AddRange(int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    // The corners are stored as given. Contains expects the first one at the top left, so a
    // reversed range matches no cell.
    m_SelectedObjects.push_back(WorksheetSelectionArea::Create(col1, row1, col2, row2, WorksheetSelectionArea::kRange));
}

void WorksheetSelection::AddColumns(int32_t col1, int32_t col2)
{
    m_SelectedObjects.push_back(WorksheetSelectionArea::Create(
        col1, 0, col2, WorksheetSelectionArea::kOpenEnd, WorksheetSelectionArea::kColumns));
}

void WorksheetSelection::AddRows(int32_t row1, int32_t row2)
{
    m_SelectedObjects.push_back(
        WorksheetSelectionArea::Create(0, row1, WorksheetSelectionArea::kOpenEnd, row2, WorksheetSelectionArea::kRows));
}

void WorksheetSelection::AddWholeSheet()
{
    m_SelectedObjects.push_back(WorksheetSelectionArea::Create(
        0, 0, WorksheetSelectionArea::kOpenEnd, WorksheetSelectionArea::kOpenEnd, WorksheetSelectionArea::kWholeSheet));
}

WorksheetSelectionArea* WorksheetSelection::FindAreaContaining(int32_t col, int32_t row) const
{
    // The search runs in the order of adding, so where areas overlap the earliest one is returned.
    for (const Ref<WorksheetSelectionArea>& area : m_SelectedObjects) {
        if (area->Contains(col, row))
            return area.get();
    }
    return nullptr;
}

} // namespace kelmo
