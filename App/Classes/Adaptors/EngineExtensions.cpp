#include "App/Classes/Adaptors/EngineExtensions.h"

namespace kelmo {

int64_t AngleInDegreesFromKelmoGradientAngle(int64_t angle)
{
    // Far out of range, 360 - angle would overflow; the remainder of the
    // angle itself gives the same turn.
    const int64_t result = (360 - angle % 360) % 360;
    return result < 0 ? result + 360 : result;
}

} // namespace kelmo
