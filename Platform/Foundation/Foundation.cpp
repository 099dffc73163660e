#include "Date.h"
#include "FixedClock.h"
#include "Null.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>

namespace kelmo {

Null* Null::Get()
{
    static Null* const s_null = new Null();
    return s_null;
}

namespace {

// Set once at start-up by the program, or by a test.
std::atomic<bool> s_fixedNowSet { false };
std::atomic<double> s_fixedNow { 0 };

} // namespace

void FixedClock::Set(double secondsSince1970)
{
    s_fixedNow = secondsSince1970;
    s_fixedNowSet = true;
}

void FixedClock::Clear()
{
    s_fixedNowSet = false;
}

void Date::SetFixedNowForTesting(double secondsSince1970) noexcept
{
    // A value that is not finite clears the fixed clock.
    if (std::isfinite(secondsSince1970))
        FixedClock::Set(secondsSince1970);
    else
        FixedClock::Clear();
}

Ref<Date> Date::Now()
{
    if (s_fixedNowSet)
        return Create(s_fixedNow);
    using namespace std::chrono;
    auto now = system_clock::now().time_since_epoch();
    return Create(duration_cast<duration<double>>(now).count());
}

} // namespace kelmo
