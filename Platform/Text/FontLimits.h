#pragma once

// The text layer's caps on what callers hand it, in one place so tests can
// find them.

#include <cstddef>

namespace kelmo::FontLimits {

// A size that is not a positive finite number asks for the platform's
// default size, as a size of 0 does.
inline constexpr double kDefaultFontSize = 12;
// Larger sizes are drawn at this one: a glyph of 10,000 pt is already three
// and a half metres tall, and the rasteriser's fixed-point sizes end near
// 2^15 pixels.
inline constexpr double kMaxFontSize = 10000;
// No installed family or face name comes near this many UTF-16 units; a
// longer one names no font and gives the system font.
inline constexpr size_t kMaxFontNameLength = 256;
// Lookups remembered by (name, traits); past this many the memory is
// cleared, so a stream of invented names cannot grow it without end.
inline constexpr size_t kMaxRememberedLookups = 4096;

} // namespace kelmo::FontLimits
