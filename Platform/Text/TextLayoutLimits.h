#pragma once

// The text layout's caps on what callers hand it, in one place so tests can
// find them.

#include <cstddef>

namespace kelmo::TextLayoutLimits {

// Lengths (indents, line heights, tab locations, delegate metrics) beyond
// this many points are cut to it: Pango measures in 1/1024 pt in an int, so
// its own limit is near 2 million points.
inline constexpr double kMaxLength = 100000;
// Units of text one fragment's layout starts with; it doubles while the
// fragment's first line reaches the end of what was laid out.
inline constexpr size_t kFirstWindow = 64;
// Units of text without a space one fragment's layout holds at most; a
// line reaching this far is broken here. The shaping of one cluster of many
// marks grows with the square of its length, so such a cluster is shaped in
// pieces.
inline constexpr size_t kMaxWindow = 2048;
// Default tab stops made for one fragment at most: a 36-pt interval over
// the widest length fits in three thousand.
inline constexpr size_t kMaxDefaultTabStops = 4096;
// The smallest default tab interval; a smaller one asks for this one.
inline constexpr double kMinDefaultTabInterval = 1;
// Points of a curve flattened per segment of a path's outline.
inline constexpr int kCurveSteps = 8;

} // namespace kelmo::TextLayoutLimits
