/*
 * Opens and closes runs of slots by renumbering the sorted column keys in place, so the work
 * depends on the cells held and not on the width of the run. Both methods make a source's cells
 * first, since the slot count they test is 0 until then.
 */
#include "Engine/Spreadsheet/WorksheetRow.h"

#include <algorithm>

namespace kelmo {

void WorksheetRow::InsertSlots(int32_t col, uint32_t count, uint32_t limit)
{
    OwnCells();
    if (col < 0 || uint32_t(col) >= m_uiSlotCount || count == 0)
        return;
    auto first = Find(uint32_t(col));
    // 64 bits: a column near the grid's end plus a count near 2^32 must not
    // wrap back into it.
    for (auto it = first; it != m_cells.end(); ++it)
        it->first = uint32_t(std::min<uint64_t>(uint64_t(it->first) + count, limit));
    // Keys that reach limit were clamped to it and sit together at the tail. With limit 16384,
    // inserting 2 slots at column 5 turns 5 into 7 and 16383 into 16384, which is dropped.
    auto dropped = std::find_if(first, m_cells.end(), [&](const auto& slot) { return slot.first >= limit; });
    m_cells.erase(dropped, m_cells.end());
    m_uiSlotCount = uint32_t(std::min<uint64_t>(uint64_t(m_uiSlotCount) + count, limit));
}

void WorksheetRow::RemoveSlots(int32_t col, uint32_t count)
{
    OwnCells();
    if (col < 0 || uint32_t(col) >= m_uiSlotCount || count == 0)
        return;
    // Clamped to the slots that exist, so the slot count cannot wrap below zero: removing 10 at
    // column 3 of 6 slots removes 3.
    const uint32_t removed = std::min(count, m_uiSlotCount - uint32_t(col));
    const uint32_t end = uint32_t(col) + removed;
    auto first = Find(uint32_t(col));
    auto last = std::find_if(first, m_cells.end(), [&](const auto& slot) { return slot.first >= end; });
    auto it = m_cells.erase(first, last);
    for (; it != m_cells.end(); ++it)
        it->first -= removed;
    m_uiSlotCount -= removed;
}

} // namespace kelmo
