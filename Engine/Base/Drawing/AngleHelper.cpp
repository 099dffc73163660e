#include "Engine/Base/Drawing/AngleHelper.h"

#include <cmath>

namespace kelmo {

namespace {

// Brings x into [lower, lower + period). The remainder by whole periods is
// exact, so what is left needs at most one more period added or subtracted;
// the loops below run at most twice.
double Normalize(double x, double lower, double period) noexcept
{
    if (!std::isfinite(x))
        return 0;
    x = std::fmod(x, period);
    double upper = lower + period;
    while (x < lower)
        x += period;
    while (x >= upper)
        x -= period;
    return x;
}

} // namespace

double AngleHelper::RadiansToDegrees(double radians) noexcept
{
    return radians / kTwoPi * 360;
}

double AngleHelper::DegreesToRadians(double degrees) noexcept
{
    return degrees / 360 * kTwoPi;
}

double AngleHelper::NormalizeRadians(double radians, bool positive) noexcept
{
    return positive ? Normalize(radians, 0, kTwoPi) : Normalize(radians, -kPi, kTwoPi);
}

double AngleHelper::NormalizeDegrees(double degrees, bool positive) noexcept
{
    return positive ? Normalize(degrees, 0, 360) : Normalize(degrees, -180, 360);
}

double AngleHelper::RotateRadians(double angle, double delta, bool add) noexcept
{
    return NormalizeRadians(add ? angle + delta : angle - delta, true);
}

double AngleHelper::RotateDegrees(double angle, double delta, bool add) noexcept
{
    return NormalizeDegrees(add ? angle + delta : angle - delta, true);
}

double AngleHelper::InvertRadians(double radians) noexcept
{
    return NormalizeRadians(-radians, true);
}

double AngleHelper::InvertDegrees(double degrees) noexcept
{
    return NormalizeDegrees(-degrees, true);
}

void AngleHelper::Test(void*) noexcept { }

} // namespace kelmo
