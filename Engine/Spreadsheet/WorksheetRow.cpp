#include "Engine/Spreadsheet/WorksheetRow.h"

#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <algorithm>

namespace kelmo {

namespace {

bool WorksheetRowColumnBefore(const std::pair<uint32_t, RefPtr<Cell>>& slot, uint32_t col)
{
    return slot.first < col;
}

} // namespace

std::vector<std::pair<uint32_t, RefPtr<Cell>>>::iterator WorksheetRow::Find(uint32_t col)
{
    // Cells are mostly added in column order: try the end first.
    if (m_cells.empty() || m_cells.back().first < col)
        return m_cells.end();
    return std::lower_bound(m_cells.begin(), m_cells.end(), col, WorksheetRowColumnBefore);
}

std::vector<std::pair<uint32_t, RefPtr<Cell>>>::const_iterator WorksheetRow::Find(uint32_t col) const
{
    if (m_cells.empty() || m_cells.back().first < col)
        return m_cells.end();
    return std::lower_bound(m_cells.begin(), m_cells.end(), col, WorksheetRowColumnBefore);
}

Cell* WorksheetRow::GetCell(int32_t col) const
{
    if (col < 0)
        return nullptr;
    auto it = Find(uint32_t(col));
    return it != m_cells.end() && it->first == uint32_t(col) ? it->second.get() : nullptr;
}

void WorksheetRow::SetCell(Cell* cell, int32_t col)
{
    if (col < 0)
        return;
    auto it = Find(uint32_t(col));
    if (it != m_cells.end() && it->first == uint32_t(col)) {
        if (cell)
            it->second = cell;
        else
            m_cells.erase(it);
    } else if (cell) {
        m_cells.insert(it, { uint32_t(col), cell });
    }
    m_uiSlotCount = std::max(m_uiSlotCount, uint32_t(col) + 1);
}

void WorksheetRow::InsertCell(Cell* cell, int32_t col)
{
    if (col < 0)
        return;
    if (uint32_t(col) >= m_uiSlotCount) {
        // Appends one slot at the end.
        if (cell)
            m_cells.push_back({ m_uiSlotCount, cell });
        ++m_uiSlotCount;
        return;
    }
    auto it = Find(uint32_t(col));
    for (auto later = it; later != m_cells.end(); ++later)
        ++later->first;
    if (cell)
        m_cells.insert(it, { uint32_t(col), cell });
    ++m_uiSlotCount;
}

void WorksheetRow::ReplaceCell(int32_t col, Cell* cell)
{
    if (col < 0 || uint32_t(col) >= m_uiSlotCount)
        return;
    SetCell(cell, col);
}

void WorksheetRow::RemoveCell(int32_t col)
{
    if (col < 0 || uint32_t(col) >= m_uiSlotCount)
        return;
    auto it = Find(uint32_t(col));
    RefPtr<Cell> removed;
    if (it != m_cells.end() && it->first == uint32_t(col)) {
        removed = std::move(it->second);
        it = m_cells.erase(it);
    }
    for (auto later = it; later != m_cells.end(); ++later)
        --later->first;
    --m_uiSlotCount;
}

void WorksheetRow::Empty()
{
    // Cells are released one by one here; none holds another.
    m_cells.clear();
    m_uiSlotCount = 0;
}

void WorksheetRow::SetFormat(Worksheet* sheet, int32_t row, MutableCellFormat* format)
{
    Workbook* workbook = sheet ? sheet->GetWorkbook() : nullptr;
    if (!workbook || !format)
        return;
    if (workbook->IndexesForFormat(*format, m_DefaultFormatIndex, m_NewFormatIndex))
        sheet->LowLevelSetRowFormatIndex(row, m_DefaultFormatIndex);
}

} // namespace kelmo
