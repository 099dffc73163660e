/*
 * Keeps a row's cells as a vector of (column, cell) pairs sorted by column, found by binary
 * search, with a separate slot count that accounts for the empty slots. While a source is set but
 * its cells are not made, the vector is empty and the slot count is 0, so GetCell calls MakeCells
 * before looking. Edits of slots go through OwnCells, which makes the cells and then drops the
 * source. PutMadeCell does neither, because it runs while the source is filling the row.
 */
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

// Returns the first slot at or after col, so a caller that wants the exact column must compare the
// key. When col is absent, the result is the place to insert it in order: with cells at 2 and 7,
// Find(5) gives the slot of 7.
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

WorksheetRow::~WorksheetRow()
{
    // Cells never made are not made to be dropped.
    m_pSource = nullptr;
    Empty();
}

Cell* WorksheetRow::GetCell(int32_t col) const
{
    if (col < 0)
        return nullptr;
    MakeCells();
    auto it = Find(uint32_t(col));
    return it != m_cells.end() && it->first == uint32_t(col) ? it->second.get() : nullptr;
}

void WorksheetRow::SetCell(Cell* cell, int32_t col)
{
    if (col < 0)
        return;
    OwnCells();
    auto it = Find(uint32_t(col));
    if (it != m_cells.end() && it->first == uint32_t(col)) {
        if (cell)
            it->second = cell;
        else
            m_cells.erase(it);
    } else if (cell) {
        m_cells.insert(it, { uint32_t(col), cell });
    }
    // A null cell grows the count too: SetCell(nullptr, 9) on an empty row leaves no cells but 10
    // slots.
    m_uiSlotCount = std::max(m_uiSlotCount, uint32_t(col) + 1);
}

void WorksheetRow::InsertCell(Cell* cell, int32_t col)
{
    if (col < 0)
        return;
    OwnCells();
    if (uint32_t(col) >= m_uiSlotCount) {
        // Appends one slot at the end.
        if (cell)
            m_cells.push_back({ m_uiSlotCount, cell });
        ++m_uiSlotCount;
        return;
    }
    auto it = Find(uint32_t(col));
    // Raising the key of each slot from here on by one keeps the order and frees the key col for
    // the new cell.
    for (auto later = it; later != m_cells.end(); ++later)
        ++later->first;
    if (cell)
        m_cells.insert(it, { uint32_t(col), cell });
    ++m_uiSlotCount;
}

void WorksheetRow::ReplaceCell(int32_t col, Cell* cell)
{
    if (col < 0 || uint32_t(col) >= GetCellCount())
        return;
    SetCell(cell, col);
}

void WorksheetRow::RemoveCell(int32_t col)
{
    // Has to come before the bounds check, as m_uiSlotCount is 0 until the source's cells are
    // made.
    OwnCells();
    if (col < 0 || uint32_t(col) >= m_uiSlotCount)
        return;
    auto it = Find(uint32_t(col));
    // Holds the cell until return, so the row lets go of it only after the later columns and the
    // slot count are adjusted.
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
    m_pSource = nullptr;
    m_bCellsMade = false;
    // Cells are released one by one here; none holds another.
    m_cells.clear();
    m_uiSlotCount = 0;
}

void WorksheetRow::SetSource(Ref<WorksheetRowSource> source, uint32_t slots)
{
    // Makes the cells of an earlier source, if there is one. A row that then holds cells keeps
    // them and does not take the new source.
    OwnCells();
    if (!m_cells.empty())
        return;
    m_pSource = std::move(source);
    m_bCellsMade = false;
    m_uiSlotCount = 0;
    m_uiSourceSlots = slots;
}

void WorksheetRow::MakeSourceCells()
{
    // Marked first: the source reads the row as it fills it.
    m_bCellsMade = true;
    // A reference of its own keeps the source alive through the call even if the row drops
    // m_pSource meanwhile, as OwnCells does.
    Ref<WorksheetRowSource> source = *m_pSource;
    source->MakeCells(*this);
}

void WorksheetRow::PutMadeCell(int32_t col, Ref<Cell> cell)
{
    if (col < 0)
        return;
    // Any order from the source ends in column order; a second cell for a
    // column replaces the first.
    const uint32_t at = uint32_t(col);
    auto it = Find(at);
    if (it != m_cells.end() && it->first == at)
        it->second = std::move(cell);
    else
        m_cells.emplace(it, at, std::move(cell));
    m_uiSlotCount = std::max(m_uiSlotCount, at + 1);
}

bool WorksheetRow::LetMadeCellsGo()
{
    if (!m_pSource || !m_bCellsMade)
        return false;
    // All or nothing: the source makes the whole row again, so a single changed cell keeps them
    // all.
    for (const auto& slot : m_cells) {
        if (slot.second && !slot.second->IsAsMade_())
            return false;
    }
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_uiSlotCount = 0;
    m_bCellsMade = false;
    return true;
}

void WorksheetRow::SetFormat(Worksheet* sheet, int32_t row, MutableCellFormat* format)
{
    Workbook* workbook = sheet ? sheet->GetWorkbook() : nullptr;
    if (!workbook || !format)
        return;
    // The row number comes from the caller because a row does not store its own. The sheet is told
    // only when IndexesForFormat returns true.
    if (workbook->IndexesForFormat(*format, m_DefaultFormatIndex, m_NewFormatIndex))
        sheet->LowLevelSetRowFormatIndex(row, m_DefaultFormatIndex);
}

} // namespace kelmo
