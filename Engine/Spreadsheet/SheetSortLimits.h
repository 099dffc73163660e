#pragma once

// Caps of sorting, searching and anchoring on a sheet.

#include <cstdint>

namespace kelmo::SheetSortLimits {

// Keys of one sort: the sort panel gives one and the file formats keep at
// most 64 sort conditions; more would only cost memory (each row keeps a
// reduced value per key while the sort runs).
inline constexpr int32_t kMaxSortKeys = 64;

} // namespace kelmo::SheetSortLimits
