#pragma once

// Caps of the graphics layer, kept in one place so tests can find them.

namespace kelmo::GraphicsLimits {

// The longest side of an image surface: the image backend addresses rows
// with 32-bit strides, and 32767 keeps width x 4 and the pixel count far
// from overflow.
constexpr int kMaxImageSide = 32767;

// An elliptical arc sweeping further than this many full turns is cut at
// that many: more turns cover no new pixels for a winding fill, and an
// unbounded sweep would make an unbounded number of curve segments.
constexpr int kMaxArcTurns = 4;

// Path coordinates are clamped to this many pixels either side of the
// origin: the rasteriser holds coordinates as 24.8 fixed point (about
// 8.4 million), and a larger value would wrap to the other side.
constexpr double kMaxCoordinate = 4194304;

} // namespace kelmo::GraphicsLimits
