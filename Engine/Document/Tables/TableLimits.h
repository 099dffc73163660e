#pragma once

// Caps of table edits and layout. A row holds at most kMaxCellsPerRow
// cells through the edits (a split asking for more is refused), and a grid
// at most kMaxGridColumns entries (a width set beyond it is ignored), so a
// hostile column index or span cannot make the grid or a row grow without
// bound. Both are far beyond what a page can show (a grid column is at
// least one twip wide and a page under 32,767 twips).

#include <cstdint>

namespace kelmo {

struct TableLimits {
    static constexpr uint32_t kMaxGridColumns = 4096;
    static constexpr uint32_t kMaxCellsPerRow = 4096;
    // A column span counts at most this many grid columns.
    static constexpr uint32_t kMaxColSpan = kMaxGridColumns;
    // A table made by one edit: the column count a DOC row can hold, and
    // the row count a 16-bit row index reaches.
    static constexpr uint32_t kMaxNewTableColumns = 63;
    static constexpr uint32_t kMaxNewTableRows = 32767;
};

} // namespace kelmo
