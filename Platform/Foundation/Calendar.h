#pragma once

// Proleptic Gregorian calendar over Date instants, in UTC or in the device's
// time zone (through the C library). Fields out of range are normalised
// leniently, as a platform calendar does: month 13 is January of the next
// year, day 0 the last day of the previous month, hour 25 one o'clock of the
// next day.

#include <cstdint>
#include <optional>

namespace kelmo {

struct DateComponents {
    int64_t year = 1970;
    int64_t month = 1; // 1-12
    int64_t day = 1; // 1-31
    int64_t hour = 0; // 0-23
    int64_t minute = 0;
    int64_t second = 0;
    double fraction = 0; // seconds below one, [0, 1)
    int weekday = 5; // 1 Sunday .. 7 Saturday
};

class Calendar {
public:
    // A calendar value that works in UTC or in the device's zone. Cheap to
    // make, so it is made afresh wherever one is needed.
    explicit Calendar(bool utc = true) : m_utc(utc) { }
    bool IsUTC() const noexcept { return m_utc; }
    void SetUTC(bool utc) noexcept { m_utc = utc; }
    std::optional<DateComponents> Fields(double secondsSince1970) const
    {
        return ComponentsFromDate(secondsSince1970, m_utc);
    }
    std::optional<double> Instant(const DateComponents& fields) const { return DateFromComponents(fields, m_utc); }

    // Days from 1970-01-01 to the civil date (any month/day values; lenient).
    static int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day);
    // The civil date of a day count from 1970-01-01.
    static void CivilFromDays(int64_t days, int64_t& year, int64_t& month, int64_t& day);
    static bool IsLeapYear(int64_t year);
    // Division rounding toward minus infinity, and its remainder (which has
    // the divisor's sign): FloorDiv(-1, 12) is -1, FloorMod(-1, 12) is 11.
    static int64_t FloorDiv(int64_t a, int64_t b);
    static int64_t FloorMod(int64_t a, int64_t b);
    static int DaysInMonth(int64_t year, int64_t month);

    // Seconds since 1970 UTC from fields read in UTC (utc true) or in the
    // device's zone. Empty when the result is not finite or beyond +-1e15 s.
    static std::optional<double> DateFromComponents(const DateComponents& fields, bool utc = true);
    // Fields of an instant. Empty for a non-finite or out-of-range instant.
    static std::optional<DateComponents> ComponentsFromDate(double secondsSince1970, bool utc = true);

    // Offset of the device's zone from UTC at the instant, in seconds.
    static int64_t LocalOffsetSeconds(double secondsSince1970);

    // Instants beyond this many seconds from 1970 are refused (about 31
    // million years), which keeps every intermediate in int64 range.
    static constexpr double kMaxSeconds = 1e15;

    // The distant past, 1 January of the year 1 00:00:00 UTC: a stand-in
    // for "no date" where a date must be present.
    static constexpr double kDistantPastSeconds = -62135596800.0;

private:
    bool m_utc;
};

} // namespace kelmo
