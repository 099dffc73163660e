/*
 * Answers which formula cells lie in a rectangle, scanning the sheet on the first request and
 * keeping the list under the sheet and its four corners. A new generation, an overlapping change
 * or a full store drops lists, and the reference For hands out dies with its list, so a later call
 * to For can end it too.
 */
#include "Engine/Spreadsheet/Formula/AreaFormulaCells.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/ExistingCellWalk.h"

#include <functional>

namespace kelmo {

size_t AreaFormulaCells::AreaKeyHash::operator()(const AreaKey& key) const
{
    size_t h = std::hash<const void*>()(key.sheet);
    for (int32_t part : { key.col1, key.row1, key.col2, key.row2 })
        h = h * 1000003u ^ std::hash<int32_t>()(part);
    return h;
}

const std::vector<RefPtr<Cell>>& AreaFormulaCells::For(
    Worksheet* sheet, int32_t col1, int32_t row1, int32_t col2, int32_t row2, uint32_t generation)
{
    if (generation != m_uiGeneration) {
        Clear();
        m_uiGeneration = generation;
    }
    const AreaKey key { sheet, col1, row1, col2, row2 };
    if (auto found = m_areas.find(key); found != m_areas.end())
        return found->second;
    std::vector<RefPtr<Cell>> cells;
    ForEachExistingCell(sheet, row1, col1, row2, col2, [&](int32_t, int32_t, Cell* cell) {
        if (cell->IsFormula())
            cells.emplace_back(cell);
        return true;
    });
    // The new list is counted only after the clearing, and one longer than the limit by itself is
    // still kept.
    if (m_uiCells + cells.size() > kMaxCells)
        Clear();
    m_uiCells += cells.size();
    return m_areas.emplace(key, std::move(cells)).first->second;
}

void AreaFormulaCells::CellsChanged(Worksheet* sheet, int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    for (auto it = m_areas.begin(); it != m_areas.end();) {
        const AreaKey& key = it->first;
        // Corners are inclusive on both sides: a list over rows 1 to 10 meets a change of rows 10
        // to 12 because 10 <= 10.
        if (key.sheet == sheet && key.col1 <= col2 && col1 <= key.col2 && key.row1 <= row2 && row1 <= key.row2) {
            m_uiCells -= it->second.size();
            it = m_areas.erase(it);
        } else {
            ++it;
        }
    }
}

void AreaFormulaCells::Clear()
{
    m_areas.clear();
    m_uiCells = 0;
}

} // namespace kelmo
