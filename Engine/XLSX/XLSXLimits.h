#pragma once

// Caps of the XLSX package road against hostile parts. Every number here
// bounds work or memory that a file could otherwise choose.

#include <cstdint>

namespace kelmo::XLSXLimits {

// Rows and columns of a sheet: "r" outside these does not index a row or
// cell (the element stays in the part, untouched).
inline constexpr int32_t kMaxRows = 1048576;
inline constexpr int32_t kMaxColumns = 16384;
// A "col" interval is clamped into the sheet's columns.
inline constexpr int32_t kLastColumn = kMaxColumns - 1;
// Column widths are characters of the normal font, at most this many.
inline constexpr double kMaxColumnWidth = 255.0;
// Row heights are points, at most this many.
inline constexpr double kMaxRowHeight = 409.0;
// The digit width used when the host measures nothing (a font of no width):
// 7 points, Calibri 11's digit at 96 dpi rounded as SpreadsheetML tools do.
inline constexpr double kFallbackDigitWidth = 7.0;
inline constexpr double kFallbackDigitHeight = 11.0;
// New related parts are numbered below this ("comments%d.xml").
inline constexpr uint32_t kMaxPartNumber = 100000;
// New sheet names are cut to this many UTF-16 units, the longest a tab shows.
inline constexpr uint32_t kMaxSheetNameLength = 31;

// Stops read from one "gradientFill"; a fill draws with a handful, and the
// rest would only cost matching time.
inline constexpr uint32_t kMaxGradientStops = 256;

} // namespace kelmo::XLSXLimits
