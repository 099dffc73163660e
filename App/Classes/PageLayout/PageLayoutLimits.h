#pragma once

// Caps of the page records, kept in one place so that tests can find them.

#include <cstdint>

namespace kelmo {

// Review texts a page record keeps of one change or comment (UTF-16
// units): a balloon shows a few lines, and a record must not hold a copy of
// a description hundreds of megabytes long.
inline constexpr uint32_t kMaxReviewTextUnits = 1u << 16;

// Walks over nested tables (frame searches, hit tests, continuation copies)
// go no deeper: the layout itself lays tables out no deeper than 32 levels
// (DocumentLayoutHelper::kMaxTableLevel), so nothing deeper ever has frames.
inline constexpr uint32_t kMaxFrameWalkDepth = 64;

// Text pasted into a page view from the pasteboard (bytes): as much as the
// window takes from the X clipboard; more is refused whole, not cut.
inline constexpr uint32_t kMaxPastedTextBytes = 16u << 20;

} // namespace kelmo
