#pragma once

// Small helpers the app adds beside the engine's classes.

#include <cstdint>

namespace kelmo {

// An engine gradient angle (whole degrees, turning clockwise on screen)
// turned the other way and brought into 0..359.
int64_t AngleInDegreesFromKelmoGradientAngle(int64_t angle);

} // namespace kelmo
