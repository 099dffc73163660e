#pragma once

// Small numeric helpers the graphics layer's sources share.

#include "Platform/Graphics/GraphicsLimits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace kelmo::GraphicsNumbers {

inline bool Finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Where the rasteriser's fixed point would wrap, coordinates stop.
inline double Clamp(double v)
{
    return std::clamp(v, -GraphicsLimits::kMaxCoordinate, GraphicsLimits::kMaxCoordinate);
}

// A colour component: 0 to 1, non-finite as 0.
inline double Unit(double v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

inline uint8_t Premultiply(uint8_t c, uint8_t a)
{
    return static_cast<uint8_t>((c * a + 127) / 255);
}

inline uint8_t Unpremultiply(uint32_t c, uint32_t a)
{
    return a == 0 ? 0 : static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
}

// Sets a decoder's reason out of line: functions that long-jump build no
// strings of their own.
[[gnu::noinline]] inline void SetError(std::string& error, const char* prefix, const char* reason)
{
    error = std::string(prefix) + reason;
}

} // namespace kelmo::GraphicsNumbers
