#pragma once

// Bounds of the editor base's printing and export.

#include <cstdint>

namespace kelmo {

// The most pages one print job or PDF export draws; a view that answers
// more is cut there (and the cut is reported).
inline constexpr int64_t kMaxPrintPages = 20000;
// A page side in points a PDF page may have (200 inches, as the page
// printer holds paper to).
inline constexpr double kMaxPrintPagePoints = 14400;

} // namespace kelmo
