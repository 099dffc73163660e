#include "Date.h"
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
std::atomic<double> s_fixedNow { std::numeric_limits<double>::quiet_NaN() };
} // namespace

void Date::SetFixedNowForTesting(double secondsSince1970) noexcept
{
    s_fixedNow.store(secondsSince1970);
}

Ref<Date> Date::Now()
{
    double fixed = s_fixedNow.load();
    if (std::isfinite(fixed))
        return Create(fixed);
    using namespace std::chrono;
    auto now = system_clock::now().time_since_epoch();
    return Create(duration_cast<duration<double>>(now).count());
}

} // namespace kelmo
