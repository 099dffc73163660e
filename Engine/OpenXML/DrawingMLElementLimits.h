#pragma once

// Bounds of the typed element parse, against hostile nesting.

#include <cstdint>

namespace kelmo::DrawingMLElementLimits {

// Elements one parse descends through. Real parts nest a few dozen (a
// diagram layout's statements, effect containers); a child deeper than this
// is not parsed: a framework parse keeps it unrecognised, a direct walk
// drops it, so the parse's own recursion stays shallow.
constexpr uint32_t kMaxElementNesting = 128;

} // namespace kelmo::DrawingMLElementLimits
