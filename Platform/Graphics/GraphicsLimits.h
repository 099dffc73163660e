#pragma once

// Caps of the graphics layer, kept in one place so tests can find them.

#include <cstddef>
#include <cstdint>

namespace kelmo::GraphicsLimits {

// The longest side of an image surface: the image backend addresses rows
// with 32-bit strides, and 32767 keeps width x 4 and the pixel count far
// from overflow.
constexpr int kMaxImageSide = 32767;

// The most pixels one image, decoded picture or context may hold: above a
// 24-megapixel photograph, and 128 MiB of ARGB.
constexpr int64_t kMaxImagePixels = int64_t(1) << 25;

// An elliptical arc sweeping further than this many full turns is cut at
// that many: more turns cover no new pixels for a winding fill, and an
// unbounded sweep would make an unbounded number of curve segments.
constexpr int kMaxArcTurns = 4;

// Path coordinates are clamped to this many pixels either side of the
// origin: the rasteriser holds coordinates as 24.8 fixed point (about
// 8.4 million), and a larger value would wrap to the other side.
constexpr double kMaxCoordinate = 4194304;

// A path value stops growing here (32 MiB of points): far above any drawing
// of a page, far below what would exhaust memory.
constexpr size_t kMaxPathPoints = size_t(1) << 21;

// A dash pattern with more lengths is refused; so is one whose period is
// below kMinDashPeriod device pixels, or which would cut a stroke into more
// than kMaxDashSegments dashes.
constexpr size_t kMaxDashLengths = 1024;
constexpr double kMinDashPeriod = 1.0 / 16;
constexpr double kMaxDashSegments = 1e6;

// Graphics states saved deeper than this are counted, not stored, so their
// restores still pair up.
constexpr size_t kMaxStateDepth = 4096;

// Gradient stops beyond this many are dropped.
constexpr size_t kMaxGradientStops = 1024;

// Shadow blur radius in device pixels; larger values are cut here (a blur
// of 256 pixels already spreads a shape beyond recognition).
constexpr double kMaxShadowBlur = 256;

// Pattern cells are rendered at most this many device pixels a side.
constexpr int kMaxPatternCell = 2048;

// PDF media boxes: positive and at most 14,400 points a side (200 inches).
constexpr double kMaxPDFPageSide = 14400;

// JPEG: progressive files with more scans than this are refused.
constexpr int kMaxJPEGScans = 1000;

// Decoded bytes of a compressed picture may exceed its input by at most
// this factor (deflate cannot expand more than 1032 to 1; LZW and JPEG stay
// below it too), with kDecodeSlackBytes allowed on top for tiny files.
constexpr int64_t kMaxDecodeExpansion = 1100;
constexpr int64_t kDecodeSlackBytes = int64_t(1) << 20;

} // namespace kelmo::GraphicsLimits
