#pragma once

// Timing curves worked out independently of the platform's, for tests to
// check animated values against.

#include <cmath>

namespace kelmo::test {

// A cubic Bezier from (0, 0) to (1, 1) at x: dense bisection on the
// curve's parameter.
inline double BezierByBisection(double x1, double y1, double x2, double y2, double x)
{
    auto bez = [](double p1, double p2, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    double lo = 0, hi = 1;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (bez(x1, x2, mid) < x ? lo : hi) = mid;
    }
    return bez(y1, y2, (lo + hi) / 2);
}

// The under-damped spring whose envelope falls to 1/1000 at the end of the
// leg, at x in [0, 1]:
// 1 - e^(-zeta w x) (cos(wd x) + (zeta w - v0) / wd sin(wd x)).
inline double UnderDampedSpring(double x, double zeta, double v0)
{
    const double w = std::log(1000.0) / zeta, wd = w * std::sqrt(1 - zeta * zeta);
    return 1 - std::exp(-zeta * w * x) * (std::cos(wd * x) + (zeta * w - v0) / wd * std::sin(wd * x));
}

} // namespace kelmo::test
