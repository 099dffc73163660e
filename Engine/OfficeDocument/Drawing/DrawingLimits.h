#pragma once

// Caps on drawing-object data arriving in the engine's binary form (the
// pasteboard), kept here so tests can find them.

#include <cstdint>

namespace kelmo::DrawingLimits {

// Groups nested deeper than this are refused when read: real documents nest
// a few levels, and each level costs reader, size and destructor recursion.
constexpr uint32_t kMaxGroupNestingDepth = 64;

// The fewest bytes a group member can take: its u16 object-type number and
// the 11-byte base form. A member count beyond the remaining bytes divided by
// this is refused before any member is made.
constexpr uint32_t kMinimumMemberFormLength = 2 + 11;

// Guide formulas nested deeper than this resolve to 0: the built-in presets
// nest a few dozen levels; loaded definitions could chain guides until the
// stack runs out.
constexpr uint32_t kMaxGuideResolutionDepth = 512;

// Steps of the search for the adjust value that puts a handle at a dragged
// position. Halving any finite range of doubles reaches a fixed midpoint in
// about 1100 steps (2^1024 down to the smallest subnormal), so the cap is
// never met by a search whose limits are numbers.
constexpr uint32_t kMaxHandleSearchSteps = 2048;

} // namespace kelmo::DrawingLimits

namespace kelmo::DrawingLimits {

// Chart categories, series and the points of a series are held by index;
// their binary form counts them in 16 bits, so no more than this many are
// kept. An index from a file at or beyond it is refused rather than growing
// the array towards it.
constexpr uint32_t kMaxChartDataCount = 0xFFFF;

} // namespace kelmo::DrawingLimits
