#pragma once

// Caps of the user-interface layer, kept in one place so tests can find them.

#include <cstddef>

namespace kelmo::UILimits {

// Rendering and hit testing recurse once a level; deeper layers are not
// drawn and not hit. Far beyond any screen people build, far below the
// stack a sanitised build has.
constexpr int kMaxTreeDepth = 200;

// A group (opacity, mask or shadow) is composited offscreen in a surface
// the size of the target; groups nested deeper than this draw as plain
// layers, so a deep faded tree holds a few surfaces, not one a level.
constexpr int kMaxNestedGroups = 4;
// Offscreens of finished groups each thread keeps for the next group of the
// same size (the next frame's, mostly), instead of new ones.
constexpr size_t kSpareOffscreens = 4;

// Zoom scales are clamped here whatever the limits a caller sets.
constexpr double kMinZoomScale = 1e-4;
constexpr double kMaxZoomScale = 1e4;

// A tiled layer draws its tiles at most this many pixels a point, however
// far it is zoomed, and at least 1/64.
constexpr double kMaxTileScale = 8;
constexpr double kMinTileScale = 1.0 / 64;
// The side of one tile in pixels.
constexpr int kTilePixels = 256;
// The tiles one tiled layer keeps before it starts over.
constexpr size_t kMaxCachedTiles = 512;

// The longest animation, delay or timer the layer schedules (seconds).
constexpr double kMaxAnimationSeconds = 3600;

// Property animations one layer holds; more are not added (each costs a
// little at every frame and render).
constexpr size_t kMaxAnimationsPerLayer = 1 << 16;

// Two taps are one multiple tap when the second begins within this time of
// the first ending and within this distance (points) of it.
constexpr double kMultipleTapInterval = 0.35;
constexpr double kMultipleTapDistance = 10;

// A held key repeats after this delay, this often (seconds): the X
// server's defaults (660 ms, 25 a second), so the harness holds keys as
// a desktop does.
constexpr double kKeyRepeatDelay = 0.66;
constexpr double kKeyRepeatInterval = 0.04;

// Text input arriving at once beyond this is dropped (UTF-16 units).
constexpr size_t kMaxInsertedText = 1 << 20;

// Tables and pickers: sections and rows past these are cut (one line on
// standard error), so a data source answering 2^31 costs nothing; a row's
// stored height is a double, so kMaxTableRows bounds a table's memory at
// 32 MB.
constexpr long kMaxTableSections = 1 << 16;
constexpr long kMaxTableRows = 1 << 22;
// A row, header or footer height above this (points) is the default.
constexpr double kMaxTableRowHeight = 10000;

} // namespace kelmo::UILimits
