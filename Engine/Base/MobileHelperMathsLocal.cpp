#include "Engine/Base/MobileHelperMathsLocal.h"

#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelmo::MathsLocal {

namespace {

// 10^0 to 10^22, each exact as a double.
double ExactPowerOfTen(int32_t n) noexcept
{
    static constexpr double kPowers[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
    return kPowers[std::clamp(n, 0, 22)];
}

// Splits x for rounding to places: p = 10^places, w the whole part and f the
// fraction scaled by p; for places < 1 the whole of x is rounded.
void Split(double x, int32_t places, double& p, double& w, double& f) noexcept
{
    if (places >= 1) {
        p = ExactPowerOfTen(std::min(places, 20));
        w = std::trunc(x);
        f = (x - w) * p;
    } else {
        p = 1;
        w = 0;
        f = x;
    }
}

double Join(double r, double p, double w, int32_t places) noexcept
{
    double result = places >= 1 ? w + r / p : r;
    return result == 0 ? 0.0 : result;
}

} // namespace

// The tolerance 1e-11 is in units of the last kept place: a value a hair
// below the next step counts as having reached it.
double RoundDown(double x, int32_t places) noexcept
{
    double p, w, f;
    Split(x, places, p, w, f);
    double r = f > 0 ? std::floor(f + 1e-11) : std::ceil(f - 1e-11);
    return Join(r, p, w, places);
}

double RoundUp(double x, int32_t places) noexcept
{
    double p, w, f;
    Split(x, places, p, w, f);
    double r = f > 0 ? std::ceil(f - 1e-11) : std::floor(f + 1e-11);
    return Join(r, p, w, places);
}

// Rounding first down to one place with the tolerance makes a value such as
// 2.675, stored just below, round up.
double Round(double x, int32_t places) noexcept
{
    double p, w, f;
    Split(x, places, p, w, f);
    double r = std::round(RoundDown(f, 1));
    return Join(r, p, w, places);
}

int32_t CompareDoublesWithDP(double a, double b, int32_t places) noexcept
{
    double ia = std::trunc(a);
    double ib = std::trunc(b);
    // Rounding a fraction can carry across the boundary between 0 and 1, so
    // those integer parts go on to the fractions, the side at 1 as 1.0.
    bool acrossOne = (ia == 0 && ib == 1) || (ia == 1 && ib == 0);
    if (!acrossOne) {
        if (ia < ib)
            return -1;
        if (ia > ib)
            return 1;
    }
    if (places < 1)
        return 0;
    places = std::min(places, 20);
    double fa = acrossOne && ia == 1 ? 1.0 : a - ia;
    double fb = acrossOne && ib == 1 ? 1.0 : b - ib;
    // Nine digits a round, so each rounded chunk is exact.
    int32_t n = std::min(places, 9);
    int32_t remaining = places - 9;
    for (;;) {
        double scale = ExactPowerOfTen(n);
        fa *= scale;
        fb *= scale;
        double ra = std::trunc(Round(fa, 0));
        double rb = std::trunc(Round(fb, 0));
        if (ra < rb)
            return -1;
        if (ra > rb)
            return 1;
        fa -= ra;
        fb -= rb;
        if (remaining <= 0)
            return 0;
        n = std::min(remaining, 9);
        remaining -= 9;
    }
}

bool MatchStringNoCase(const String* a, const String* b)
{
    bool aEmpty = !a || a->IsEmpty();
    bool bEmpty = !b || b->IsEmpty();
    if (aEmpty || bEmpty)
        return aEmpty && bEmpty;
    return Unicode::EqualsIgnoringCase(a->View(), b->View());
}

void OutputMessage(const String* text)
{
    if (text) {
        std::string bytes = text->UTF8();
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    }
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace kelmo::MathsLocal
