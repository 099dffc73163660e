#include "Calendar.h"

#include <cmath>
#include <ctime>

namespace kelmo {

int64_t Calendar::FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

int64_t Calendar::FloorMod(int64_t a, int64_t b)
{
    return a - FloorDiv(a, b) * b;
}

bool Calendar::IsLeapYear(int64_t y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int Calendar::DaysInMonth(int64_t year, int64_t month)
{
    static const int kDays[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    year += FloorDiv(month - 1, 12);
    month = FloorMod(month - 1, 12) + 1;
    if (month == 2 && IsLeapYear(year))
        return 29;
    return kDays[month - 1];
}

int64_t Calendar::DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // Fold the month into the year first, then count days (era-based civil
    // arithmetic, exact for the proleptic Gregorian calendar).
    y += FloorDiv(m - 1, 12);
    m = FloorMod(m - 1, 12) + 1;
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t mp = (m + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + (d - 1);
}

void Calendar::CivilFromDays(int64_t z, int64_t& year, int64_t& month, int64_t& day)
{
    z += 719468;
    // Days from 0000-03-01. Within about five million years of it the count
    // fits 32-bit unsigned arithmetic, which is much cheaper than 64-bit
    // division; the 64-bit form below covers everything else.
    if (z >= 0 && z < (int64_t(1) << 31)) {
        const uint32_t zu = static_cast<uint32_t>(z);
        const uint32_t era = zu / 146097;
        const uint32_t doe = zu - era * 146097;
        const uint32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const uint32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const uint32_t mp = (5 * doy + 2) / 153;
        day = doy - (153 * mp + 2) / 5 + 1;
        month = mp < 10 ? mp + 3 : mp - 9;
        year = static_cast<int64_t>(yoe) + static_cast<int64_t>(era) * 400 + (month <= 2);
        return;
    }
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = yoe + era * 400 + (month <= 2);
}

std::optional<double> Calendar::DateFromComponents(const DateComponents& f, bool utc)
{
    // Field values are bounded so the arithmetic below cannot overflow; any
    // date they could name lies far outside kMaxSeconds anyway.
    constexpr int64_t kFieldLimit = int64_t(1) << 40;
    auto bad = [](int64_t v) { return v > kFieldLimit || v < -kFieldLimit; };
    if (bad(f.year) || bad(f.month) || bad(f.day) || bad(f.hour) || bad(f.minute) || bad(f.second)
        || !std::isfinite(f.fraction))
        return std::nullopt;
    const int64_t days = DaysFromCivil(f.year, f.month, 1) + (f.day - 1);
    const double seconds = static_cast<double>(days) * 86400.0 + static_cast<double>(f.hour) * 3600.0
        + static_cast<double>(f.minute) * 60.0 + static_cast<double>(f.second) + f.fraction;
    if (!std::isfinite(seconds) || std::fabs(seconds) > kMaxSeconds)
        return std::nullopt;
    if (utc)
        return seconds;
    // Wall-clock fields in the device zone: take the offset at the guess,
    // then once more at the corrected instant (settles across a zone change).
    double guess = seconds - static_cast<double>(LocalOffsetSeconds(seconds));
    return seconds - static_cast<double>(LocalOffsetSeconds(guess));
}

std::optional<DateComponents> Calendar::ComponentsFromDate(double t, bool utc)
{
    if (!std::isfinite(t) || std::fabs(t) > kMaxSeconds)
        return std::nullopt;
    if (!utc)
        t += static_cast<double>(LocalOffsetSeconds(t));
    const double whole = std::floor(t);
    DateComponents c;
    c.fraction = t - whole;
    const int64_t secs = static_cast<int64_t>(whole);
    const int64_t days = FloorDiv(secs, 86400);
    // The time of day is below 86400, so 32-bit arithmetic does.
    const int32_t rem = static_cast<int32_t>(secs - days * 86400);
    CivilFromDays(days, c.year, c.month, c.day);
    c.hour = rem / 3600;
    c.minute = rem % 3600 / 60;
    c.second = rem % 60;
    // 1970-01-01 was a Thursday (5).
    c.weekday = static_cast<int>(FloorMod(days + 4, 7)) + 1;
    return c;
}

int64_t Calendar::LocalOffsetSeconds(double secondsSince1970)
{
    if (!std::isfinite(secondsSince1970))
        return 0;
    // Outside time_t's comfortable range, use the offset of the nearest year
    // the C library knows.
    double clamped = secondsSince1970;
    if (clamped > 4.0e9)
        clamped = 4.0e9;
    if (clamped < -4.0e9)
        clamped = -4.0e9;
    time_t t = static_cast<time_t>(clamped);
    struct tm local { };
    if (!localtime_r(&t, &local))
        return 0;
    return static_cast<int64_t>(local.tm_gmtoff);
}

} // namespace kelmo
