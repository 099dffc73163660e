#pragma once

// A count, over the whole process, of changes that can move a sheet's
// geometry: row heights, column widths, hidden flags, default sizes, rows
// and columns made, inserted or removed, sheets made or gone. Views that
// keep running sums of sizes keep them while the count stands; a change on
// any sheet lets them all go, which costs a rebuild, never a stale size.

#include <atomic>
#include <cstdint>

namespace kelmo::SheetSizesEpoch {

inline std::atomic<uint64_t> g_count { 1 };

inline void NoteChange()
{
    g_count.fetch_add(1, std::memory_order_relaxed);
}

inline uint64_t Current()
{
    return g_count.load(std::memory_order_relaxed);
}

} // namespace kelmo::SheetSizesEpoch
