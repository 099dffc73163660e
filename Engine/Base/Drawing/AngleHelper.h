#pragma once

// Angle conversion and normalisation. The turn is taken as 6.28318530717958
// and the half turn as 3.14159265358979 (15 significant digits), and a turn
// is added or subtracted as that constant, so stored angles stay comparable
// with those written before.
//
// Normalisation first reduces the angle by whole turns with an exact
// remainder, so any finite angle, however large, costs the same. An infinite
// or NaN angle has no direction: it normalises to 0.

namespace kelmo {

class AngleHelper final {
public:
    AngleHelper() = delete;

    static constexpr double kTwoPi = 6.28318530717958;
    static constexpr double kPi = 3.14159265358979;

    static double RadiansToDegrees(double radians) noexcept;
    static double DegreesToRadians(double degrees) noexcept;

    // Into [0, 2π) when positive is set, else into [−π, π).
    static double NormalizeRadians(double radians, bool positive) noexcept;
    // Into [0, 360) when positive is set, else into [−180, 180).
    static double NormalizeDegrees(double degrees, bool positive) noexcept;

    // angle + delta (add set) or angle − delta, brought into [0, 2π) / [0, 360).
    static double RotateRadians(double angle, double delta, bool add) noexcept;
    static double RotateDegrees(double angle, double delta, bool add) noexcept;

    // −x brought into [0, 2π) / [0, 360).
    static double InvertRadians(double radians) noexcept;
    static double InvertDegrees(double degrees) noexcept;

    // The self-test entry; it checks nothing.
    static void Test(void* context) noexcept;
};

} // namespace kelmo
