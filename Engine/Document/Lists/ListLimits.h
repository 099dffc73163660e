#pragma once

// Caps of list numbering. A start-at value or counter read from a file may be
// any 32-bit number; the repeating formats (letters, Chicago symbols, roman
// thousands) would build one symbol per 26, 4 or 1000 of it, so above these
// caps the number is shown in decimal instead.

#include <cstdint>

namespace kelmo::ListLimits {

// Letters and Chicago symbols repeat one symbol this many times at most
// (lower letter 6656 is "z" 256 times).
inline constexpr uint32_t kMaxRepeatedSymbols = 256;
// Roman numerals write one "m" per thousand; 256 of them at most.
inline constexpr uint32_t kMaxRomanNumber = 256999;
// The levels of one list definition.
inline constexpr uint32_t kLevelCount = 9;

} // namespace kelmo::ListLimits
