/*
 * Checks the date part of MobileHelper: building dates from fields, converting them to and from
 * serial day numbers, adding, comparing, rendering and recognising format texts. The tests mostly
 * build a date with Make, run one operation and read the result back through FieldsOf as year to
 * second. A thread through many cases is that February 1900 counts 29 days while the calendar has
 * 28, which shifts serials and week numbers. Separators, default formats, the default date order
 * and the cached formatters are static state, so the order of the setter calls inside a test
 * matters.
 */
#include "DateTestSupport.h"

#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Unicode.h"

#include <cmath>
#include <limits>

using namespace kelmo;
using namespace kelmo::datetest;

namespace {

class MobileHelperDates : public RegionalSettingsTest { };

// Reads the fields as UTC, whatever the device zone is. Fields out of range are carried over, not
// refused, so Make(1900, 2, 29) gives 1 March; a date beyond the calendar gives null.
RefPtr<Date> Make(int32_t y, int32_t m, int32_t d, int32_t h = 0, int32_t mi = 0, int32_t s = 0)
{
    return MobileHelper::CreateDate(y, m, d, h, mi, s);
}

TEST_F(MobileHelperDates, LeapYearsAndMonthLengths)
{
    // The usual Gregorian rule with one exception: 1900 counts as a leap year, while 1800 and 2100
    // do not. Zero and negative years follow the rule for multiples of 4 and 400.
    struct Case {
        int32_t year;
        bool leap;
    } years[] = {
        { 1900, true },
        { 1899, false },
        { 2000, true },
        { 2100, false },
        { 2400, true },
        { 2012, true },
        { 1800, false },
        { -4, true },
        { 0, true },
    };
    for (const Case& c : years) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(MobileHelper::LeapYear(c.year), c.leap);
        EXPECT_EQ(MobileHelper::GetLastDayOfMonth(2, c.year), c.leap ? 29 : 28);
    }
    EXPECT_EQ(MobileHelper::GetLastDayOfMonth(4, 2013), 30);
    EXPECT_EQ(MobileHelper::GetLastDayOfMonth(11, 2013), 30);
    EXPECT_EQ(MobileHelper::GetLastDayOfMonth(12, 2013), 31);
    // Months outside 1 to 12 are not an error and answer 31.
    EXPECT_EQ(MobileHelper::GetLastDayOfMonth(0, 2013), 31);
    EXPECT_EQ(MobileHelper::GetLastDayOfMonth(13, 2013), 31);
}

TEST_F(MobileHelperDates, CreateDateCarriesOverflowingFields)
{
    // Overflow is carried from seconds upwards. For 31 December 2013 25:61:61, 61 seconds leave 1
    // and make 62 minutes, these leave 2 and make 26 hours, and these leave 2 and make day 32,
    // which is 1 January 2014 02:02:01. Negative fields borrow in the same way.
    struct Case {
        const char* what;
        // Day 60 of January 1900 less 31 is day 29 of February, which the calendar turns into 1
        // March. Day 61 less 31 and 29 is 1 March as well, so two inputs share one date and day 62
        // is 2 March.
        int32_t y, m, d, h, mi, s;
        // With the flag set, years below 50 get 2000 added and 50 to 99 get 1900, so 49 becomes
        // 2049 and -5 becomes 1995. From 100 on the year is kept.
        bool twoDigit;
        DateFields expected;
    } cases[] = {
        { "month 14", 2013, 14, 1, 0, 0, 0, false, { 2014, 2, 1, 0, 0, 0 } },
        { "day 32", 2013, 1, 32, 0, 0, 0, false, { 2013, 2, 1, 0, 0, 0 } },
        { "every time field over", 2013, 12, 31, 25, 61, 61, false, { 2014, 1, 1, 2, 2, 1 } },
        { "time-only day with 99:99", 1899, 12, 31, 99, 99, 0, false, { 1900, 1, 4, 4, 39, 0 } },
        { "29 Feb 1900 is 1 Mar", 1900, 2, 29, 0, 0, 0, false, { 1900, 3, 1, 0, 0, 0 } },
        // Walking January 1900 forward counts a 29-day February.
        { "day 60 of 1900", 1900, 1, 60, 0, 0, 0, false, { 1900, 3, 1, 0, 0, 0 } },
        { "day 61 of 1900", 1900, 1, 61, 0, 0, 0, false, { 1900, 3, 1, 0, 0, 0 } },
        { "day 62 of 1900", 1900, 1, 62, 0, 0, 0, false, { 1900, 3, 2, 0, 0, 0 } },
        { "day 366 of 2012", 2012, 1, 366, 0, 0, 0, false, { 2012, 12, 31, 0, 0, 0 } },
        { "month 0 borrows", 2013, 0, 15, 0, 0, 0, false, { 2012, 12, 15, 0, 0, 0 } },
        { "month 0 day 40", 2013, 0, 40, 0, 0, 0, false, { 2013, 1, 9, 0, 0, 0 } },
        { "day 0", 2013, 3, 0, 0, 0, 0, false, { 2013, 2, 28, 0, 0, 0 } },
        { "negative hour", 2013, 1, 1, -1, 0, 0, false, { 2012, 12, 31, 23, 0, 0 } },
        { "negative second", 2013, 1, 1, 0, 0, -1, false, { 2012, 12, 31, 23, 59, 59 } },
        { "two-digit 49", 49, 1, 1, 0, 0, 0, true, { 2049, 1, 1, 0, 0, 0 } },
        { "two-digit 50", 50, 1, 1, 0, 0, 0, true, { 1950, 1, 1, 0, 0, 0 } },
        { "two-digit 99", 99, 1, 1, 0, 0, 0, true, { 1999, 1, 1, 0, 0, 0 } },
        { "two-digit 100 stays", 100, 1, 1, 0, 0, 0, true, { 100, 1, 1, 0, 0, 0 } },
        { "two-digit -5", -5, 1, 1, 0, 0, 0, true, { 1995, 1, 1, 0, 0, 0 } },
        { "year 5 without the flag", 5, 1, 1, 0, 0, 0, false, { 5, 1, 1, 0, 0, 0 } },
        { "largest day count", 2013, 1, std::numeric_limits<int32_t>::max(), 0, 0, 0, false,
            { 5881623, 7, 11, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Date> date = MobileHelper::CreateDate(c.y, c.m, c.d, c.h, c.mi, c.s, c.twoDigit);
        ASSERT_TRUE(date);
        EXPECT_EQ(FieldsOf(date.get()), c.expected);
    }
}

TEST_F(MobileHelperDates, CreateDateBeyondTheCalendarIsNull)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    EXPECT_FALSE(MobileHelper::CreateDate(kMax, 1, 1));
    EXPECT_FALSE(MobileHelper::CreateDate(kMin, 1, 1));
    EXPECT_FALSE(MobileHelper::CreateDate(kMax, kMax, kMax, kMax, kMax, kMax));
    EXPECT_FALSE(MobileHelper::CreateDate(kMin, kMin, kMin, kMin, kMin, kMin));
    // The month count alone stands for about 179 million years, far past the calendar, although
    // the year passed in is ordinary.
    EXPECT_FALSE(MobileHelper::CreateDate(2013, kMax, 1));
    // Large time fields are fine: the hours come to roughly 245,000 years, the minutes to 4,100
    // and the seconds to 68, so the result lies near the year 251,000.
    EXPECT_TRUE(MobileHelper::CreateDate(2013, 1, 1, kMax, kMax, kMax));
}

TEST_F(MobileHelperDates, SerialNumbersOfDates)
{
    // In the 1900 system 1 January 1900 is 1 and 31 December 1899 is 0; serial 60 is left out, so
    // 28 February is 59 and 1 March 61. In the 1904 system 1 January 1904 is 0. The two differ by
    // 1462 for the same day.
    struct Case {
        const char* what;
        DateFields date;
        // Matters for real dates, not for pure times. A time is stored on 31 December 1899 and
        // yields just its fraction in both systems; counting days from 1904 would turn 12:00 into
        // -1460.5 instead of 0.5.
        bool is1904;
        double serial;
    } cases[] = {
        { "1 Jan 1900", { 1900, 1, 1, 0, 0, 0 }, false, 1 },
        { "28 Feb 1900", { 1900, 2, 28, 0, 0, 0 }, false, 59 },
        { "28 Feb 1900 18:00", { 1900, 2, 28, 18, 0, 0 }, false, 59.75 },
        { "1 Mar 1900", { 1900, 3, 1, 0, 0, 0 }, false, 61 },
        { "1 Jan 2014 06:00", { 2014, 1, 1, 6, 0, 0 }, false, 41640.25 },
        { "time-only 12:00", { 1899, 12, 31, 12, 0, 0 }, false, 0.5 },
        { "time-only 12:00 in 1904", { 1899, 12, 31, 12, 0, 0 }, true, 0.5 },
        { "1 Jan 1904 in 1904", { 1904, 1, 1, 0, 0, 0 }, true, 0 },
        { "2 Jan 1904 in 1904", { 1904, 1, 2, 0, 0, 0 }, true, 1 },
        { "1 Jan 1904 in 1900", { 1904, 1, 1, 0, 0, 0 }, false, 1462 },
        { "31 Dec 1903 in 1904", { 1903, 12, 31, 0, 0, 0 }, true, -1 },
        { "30 Dec 1899", { 1899, 12, 30, 0, 0, 0 }, false, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Date> date = Make(c.date.year, c.date.month, c.date.day, c.date.hour, c.date.minute, c.date.second);
        EXPECT_DOUBLE_EQ(MobileHelper::DateAsNumber(date.get(), c.is1904), c.serial);
    }
    // A missing date gives the same number as midnight on 31 December 1899, so a caller cannot
    // tell the two apart from the serial.
    EXPECT_EQ(MobileHelper::DateAsNumber(nullptr, false), 0);
    EXPECT_EQ(MobileHelper::DateAsNumber(nullptr, true), 0);
    // No date is serial 60.
    EXPECT_EQ(MobileHelper::DateAsNumber(Make(1900, 2, 29).get(), false), 61);
}

TEST_F(MobileHelperDates, DatesOfSerialNumbers)
{
    // Serial 60 reads as 28 February, whereas building 29 February from fields gives 1 March.
    // Below 1 the number is a time on 31 December 1899, in the 1904 system too. Fractions are
    // rounded to whole seconds: 0.999999999 of a day is 86399.9999 seconds, becomes 86400 and
    // moves on to 1 January 1900.
    struct Case {
        double serial;
        bool is1904;
        DateFields expected;
    } cases[] = {
        { 1, false, { 1900, 1, 1, 0, 0, 0 } },
        { 59, false, { 1900, 2, 28, 0, 0, 0 } },
        { 60, false, { 1900, 2, 28, 0, 0, 0 } },
        { 61, false, { 1900, 3, 1, 0, 0, 0 } },
        { 60.5, false, { 1900, 2, 28, 12, 0, 0 } },
        { 0, false, { 1899, 12, 31, 0, 0, 0 } },
        { -0.0, false, { 1899, 12, 31, 0, 0, 0 } },
        { 0.75, false, { 1899, 12, 31, 18, 0, 0 } },
        { 0.75, true, { 1899, 12, 31, 18, 0, 0 } },
        // A time that rounds up to 24:00 moves on to the next day.
        { 0.999999999, false, { 1900, 1, 1, 0, 0, 0 } },
        { 1, true, { 1904, 1, 2, 0, 0, 0 } },
        { 41640.25, false, { 2014, 1, 1, 6, 0, 0 } },
        { 41275 + 1.0 / 3, false, { 2013, 1, 1, 8, 0, 0 } },
        { 2958465.999988426, false, { 9999, 12, 31, 23, 59, 59 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        RefPtr<Date> date = MobileHelper::NumberAsDate(c.serial, c.is1904);
        ASSERT_TRUE(date);
        EXPECT_EQ(FieldsOf(date.get()), c.expected);
    }
}

TEST_F(MobileHelperDates, SerialsRoundTripInBothSystems)
{
    for (bool is1904 : { false, true }) {
        // The step keeps every serial on a quarter of a day, which is exact in binary and a whole
        // number of seconds, so rounding cannot disturb the round trip. The end lies past 2958465,
        // the last day of the year 9999 in the 1900 system.
        for (double serial = 1; serial < 3000000; serial += 997.25) {
            // Serials from 60 up to 61 read as 28 February and would come back one lower.
            if (!is1904 && serial >= 60 && serial < 61)
                continue;
            RefPtr<Date> date = MobileHelper::NumberAsDate(serial, is1904);
            ASSERT_TRUE(date) << serial;
            ASSERT_DOUBLE_EQ(MobileHelper::DateAsNumber(date.get(), is1904), serial) << serial << " 1904 " << is1904;
        }
    }
}

TEST_F(MobileHelperDates, HostileSerialsGiveNoDate)
{
    // Negative numbers are refused however small, without rounding -1e-9 up to 0. The conversions
    // are therefore not symmetric: DateAsNumber gives -1 for 30 December 1899, but that -1 does
    // not turn back into a date.
    const double cases[] = { -1, -1e-9, std::nan(""), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::infinity(), 1e308, 1e15, std::numeric_limits<double>::max() };
    for (double serial : cases) {
        SCOPED_TRACE(serial);
        EXPECT_FALSE(MobileHelper::NumberAsDate(serial, false));
        EXPECT_FALSE(MobileHelper::NumberAsDate(serial, true));
    }
    // Unreadable instants read as the null date.
    Ref<Date> nan = Date::Create(std::nan(""));
    EXPECT_EQ(MobileHelper::DateAsNumber(nan.get(), false), 0);
    // The fields fall back to those of a null date; they do not come from arithmetic on the NaN.
    EXPECT_EQ(FieldsOf(nan.get()), (DateFields { 1899, 12, 31, 0, 0, 0 }));
}

// Months and years move the month or year field and leave the day as it is, so surplus days run on
// into the next month. 31 January 2013 plus one month is 31 February, three days past the 28th,
// hence 3 March; in leap year 2012 it is 2 March.
TEST_F(MobileHelperDates, DateAddMovesSurplusDaysOn)
{
    struct Case {
        const char* what;
        DateFields from;
        // Days, hours and minutes keep their fraction in smaller fields: 90.5 minutes are 90
        // minutes and 30 seconds. Years and seconds are cut towards zero, so 1.5 years add one and
        // -1.9 seconds take off one.
        double amount;
        int32_t unit;
        // One day back from 1 March 1900 is 29 February in the counted leap year, and the calendar
        // shows that as 1 March again. Subtracting a day there leaves the date unchanged.
        DateFields expected;
    } cases[] = {
        { "31 Jan + 1 month", { 2013, 1, 31, 0, 0, 0 }, 1, MobileHelper::kDateUnitMonths, { 2013, 3, 3, 0, 0, 0 } },
        { "31 Jan leap + 1 month", { 2012, 1, 31, 0, 0, 0 }, 1, MobileHelper::kDateUnitMonths,
            { 2012, 3, 2, 0, 0, 0 } },
        { "-0.5 days", { 2013, 3, 1, 0, 0, 0 }, -0.5, MobileHelper::kDateUnitDays, { 2013, 2, 28, 12, 0, 0 } },
        { "-13 months", { 2013, 5, 10, 0, 0, 0 }, -13, MobileHelper::kDateUnitMonths, { 2012, 4, 10, 0, 0, 0 } },
        { "-12 months", { 2013, 5, 10, 0, 0, 0 }, -12, MobileHelper::kDateUnitMonths, { 2012, 5, 10, 0, 0, 0 } },
        { "+11 months", { 2013, 5, 10, 0, 0, 0 }, 11, MobileHelper::kDateUnitMonths, { 2014, 4, 10, 0, 0, 0 } },
        { "29 Feb + 1 year", { 2012, 2, 29, 0, 0, 0 }, 1, MobileHelper::kDateUnitYears, { 2013, 3, 1, 0, 0, 0 } },
        { "1.5 years keeps whole years", { 2012, 6, 1, 0, 0, 0 }, 1.5, MobileHelper::kDateUnitYears,
            { 2013, 6, 1, 0, 0, 0 } },
        { "1.75 days", { 2013, 12, 31, 0, 0, 0 }, 1.75, MobileHelper::kDateUnitDays, { 2014, 1, 1, 18, 0, 0 } },
        { "1000 days", { 2013, 1, 1, 0, 0, 0 }, 1000, MobileHelper::kDateUnitDays, { 2015, 9, 28, 0, 0, 0 } },
        { "-1000 days", { 2013, 1, 1, 0, 0, 0 }, -1000, MobileHelper::kDateUnitDays, { 2010, 4, 7, 0, 0, 0 } },
        { "-2.5 hours", { 2013, 1, 1, 1, 0, 0 }, -2.5, MobileHelper::kDateUnitHours, { 2012, 12, 31, 22, 30, 0 } },
        { "90.5 minutes", { 2013, 1, 1, 23, 0, 0 }, 90.5, MobileHelper::kDateUnitMinutes, { 2013, 1, 2, 0, 30, 30 } },
        { "-1.9 seconds drops the fraction", { 2013, 1, 1, 0, 0, 0 }, -1.9, MobileHelper::kDateUnitSeconds,
            { 2012, 12, 31, 23, 59, 59 } },
        { "days across the 1900 leap day", { 1900, 2, 28, 0, 0, 0 }, 1, MobileHelper::kDateUnitDays,
            { 1900, 3, 1, 0, 0, 0 } },
        { "back across the 1900 leap day", { 1900, 3, 1, 0, 0, 0 }, -1, MobileHelper::kDateUnitDays,
            { 1900, 3, 1, 0, 0, 0 } },
        { "unknown unit copies", { 2013, 1, 1, 0, 0, 0 }, 5, 9, { 2013, 1, 1, 0, 0, 0 } },
        { "NaN counts as 0", { 2013, 1, 1, 0, 0, 0 }, std::nan(""), MobileHelper::kDateUnitDays,
            { 2013, 1, 1, 0, 0, 0 } },
        { "amount 0 copies", { 2013, 7, 4, 5, 6, 7 }, 0, MobileHelper::kDateUnitDays, { 2013, 7, 4, 5, 6, 7 } },
        { "a million years", { 2013, 1, 1, 0, 0, 0 }, 1e6, MobileHelper::kDateUnitYears, { 1002013, 1, 1, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Date> from = Make(c.from.year, c.from.month, c.from.day, c.from.hour, c.from.minute, c.from.second);
        RefPtr<Date> result = MobileHelper::DateAdd(from.get(), c.amount, c.unit);
        ASSERT_TRUE(result);
        // Even an amount of 0 or an unknown unit has to return a new object, not the date passed
        // in.
        EXPECT_NE(result.get(), from.get());
        EXPECT_EQ(FieldsOf(result.get()), c.expected);
    }
}

TEST_F(MobileHelperDates, DateAddBeyondThirtyTwoBitFieldsFails)
{
    RefPtr<Date> date = Make(2013, 1, 31);
    const double kInf = std::numeric_limits<double>::infinity();
    // Amounts have to be range-checked as doubles before they become 32-bit fields, since
    // converting an infinity or 1e18 to an integer is undefined in C++. The sum needs a check too:
    // day 31 plus 2147483647 no longer fits.
    struct Case {
        double amount;
        int32_t unit;
    } cases[] = {
        { 1e18, MobileHelper::kDateUnitDays },
        { -1e18, MobileHelper::kDateUnitDays },
        { 1e18, MobileHelper::kDateUnitMonths },
        { -1e18, MobileHelper::kDateUnitMonths },
        { 1e18, MobileHelper::kDateUnitYears },
        { 1e18, MobileHelper::kDateUnitSeconds },
        { kInf, MobileHelper::kDateUnitDays },
        { -kInf, MobileHelper::kDateUnitHours },
        { 2147483648.0, MobileHelper::kDateUnitDays },
        // The amount fits, the day of the month plus it does not.
        { 2147483647.0, MobileHelper::kDateUnitDays },
        // Fits in 32 bits but names a year beyond the calendar.
        { 2147483647.0, MobileHelper::kDateUnitYears },
        { -2147483647.0, MobileHelper::kDateUnitMonths },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.amount << " unit " << c.unit);
        EXPECT_FALSE(MobileHelper::DateAdd(date.get(), c.amount, c.unit));
    }
    // Just inside the limit, because the seconds field of the start date is 0. The amount is 24855
    // days and 11600 seconds, and the rest gives 03:13:20.
    RefPtr<Date> far = MobileHelper::DateAdd(date.get(), 2147483600.0, MobileHelper::kDateUnitSeconds);
    ASSERT_TRUE(far);
    EXPECT_EQ(FieldsOf(far.get()), (DateFields { 2081, 2, 18, 3, 13, 20 }));
}

TEST_F(MobileHelperDates, RenderingReplacesEveryToken)
{
    // These references keep the dates alive while the table below holds plain pointers to them.
    RefPtr<Date> tuesday = Make(2013, 3, 5, 7, 8, 9);
    RefPtr<Date> evening = Make(2013, 12, 29, 23, 59, 0);
    RefPtr<Date> timeOnly = Make(1899, 12, 31, 13, 5, 9);
    RefPtr<Date> halfPast = Make(1899, 12, 31, 0, 30, 0);
    RefPtr<Date> noon = Make(1899, 12, 31, 12, 0, 0);
    RefPtr<Date> serial15 = MobileHelper::NumberAsDate(1.5, false);
    RefPtr<Date> year5 = Make(5, 1, 2);
    // Case decides the meaning: {mm} is the month, {MM} the minutes. {h} and {hh} use the 12-hour
    // clock, where hours 0 and 12 both show as 12. {yy} is padded to two digits but {yyyy} is not,
    // so year 5 gives 05 and 5. A brace that opens no token is copied and scanning goes on right
    // behind it, which turns {{d}} into {5}.
    struct Case {
        const Date* date;
        const char16_t* format;
        // Affects {HHHH}, the hours elapsed since the start of the date system. 5 March 2013 has
        // serial 41338, and 41338 * 24 + 7 = 992119. In the 1904 system it is 41338 - 1462 =
        // 39876, giving 957031.
        bool is1904;
        const char16_t* expected;
    } cases[] = {
        { tuesday.get(), u"{d}|{dd}|{ddd}|{dddd}|{m}|{mm}|{mmm}|{mmmm}|{yy}|{yyyy}", false,
            u"5|05|Tue|Tuesday|3|03|Mar|March|13|2013" },
        { tuesday.get(), u"{h}|{hh}|{HH}|{MM}|{ss}|{tt}", false, u"7|07|07|08|09|AM" },
        { evening.get(), u"{ddd} {h}:{MM} {tt} {HH}", false, u"Sun 11:59 PM 23" },
        { timeOnly.get(), u"{h}:{MM}:{ss} {tt}", false, u"1:05:09 PM" },
        { halfPast.get(), u"{h}:{MM} {tt}", false, u"12:30 AM" },
        { noon.get(), u"{hh} {tt} {HHHH}", false, u"12 PM 12" },
        { serial15.get(), u"{HHHH}:{MM}", false, u"36:00" },
        { halfPast.get(), u"{HHHH}:{MM}", false, u"00:30" },
        { tuesday.get(), u"{HHHH}", false, u"992119" },
        { tuesday.get(), u"{HHHH}", true, u"957031" },
        { year5.get(), u"{yy}/{yyyy}", false, u"05/5" },
        // Not tokens: wrong case, wrong length, unclosed.
        { tuesday.get(), u"{D}{y}{yyy}{M}{mmmmm}{H}{hhh}{t}{ {d", false, u"{D}{y}{yyy}{M}{mmmmm}{H}{hhh}{t}{ {d" },
        { tuesday.get(), u"{{d}}{dd}}", false, u"{5}05}" },
        { tuesday.get(), u"", false, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Unicode::EncodeUTF8(c.format));
        Ref<String> format = String::Create(c.format);
        RefPtr<MutableString> text = MobileHelper::GetDateTimeString(c.date, format.get(), true, c.is1904);
        ASSERT_TRUE(text);
        EXPECT_EQ(Text(text.get()), c.expected);
    }
    // Rendering does not treat a missing date as 31 December 1899, as the field getters do; it
    // returns no text.
    EXPECT_FALSE(MobileHelper::GetDateTimeString(nullptr, KSTR("{d}"), true, false));
    EXPECT_FALSE(MobileHelper::GetDateTimeString(tuesday.get(), nullptr, true, false));
}

TEST_F(MobileHelperDates, RenderingByCodeUsesTheDateSeparator)
{
    RefPtr<Date> date = Make(2013, 3, 5, 14, 8, 9);
    EXPECT_EQ(Text(MobileHelper::GetDateString(date.get(), 3, true).get()), u"3/5/13");
    EXPECT_EQ(Text(MobileHelper::GetTimeString(date.get(), 6, true).get()), u"2:08:09 PM");
    EXPECT_EQ(Text(MobileHelper::GetDateTimeString_(date.get(), 9, 4, true).get()), u"2013-03-05 14:08:09");
    // The first argument is the date separator. It takes effect at the next call, since format
    // codes are turned into patterns when they are used.
    MobileHelper::SetLocaleSettings(u'.', u'-', u',', u'.', u';');
    EXPECT_EQ(Text(MobileHelper::GetDateString(date.get(), 4, true).get()), u"05.03.2013");
    EXPECT_EQ(Text(MobileHelper::GetDateString(date.get(), 7, true).get()), u"");
    // Defaults not set: no format, no text.
    EXPECT_FALSE(MobileHelper::GetDateString(date.get(), 1000, true));
    EXPECT_FALSE(MobileHelper::GetTimeString(date.get(), 13, true));
}

TEST_F(MobileHelperDates, FormatCodes)
{
    // Date and time codes are separate number ranges that share the values from 1000 up. Time
    // codes end at 12, so 13 has a date pattern but no time pattern. A null result is written as
    // <null> in this table.
    struct Case {
        int32_t code;
        const char16_t* date;
        const char16_t* time;
    } cases[] = {
        { 1, u"{mm}/{dd}/{yyyy}", u"{hh}:{MM} {tt}" },
        { 6, u"{d}/{m}/{yy}", u"{h}:{MM}:{ss} {tt}" },
        { 7, u"", u"{h}:{MM}" },
        { 8, u"", u"{h}:{MM}:{ss}" },
        { 10, u"{yyyy}-{dd}-{mm}", u"{HHHH}:{MM}:{ss}" },
        { 12, u"{d} {mmmm} {yyyy}", u"{HHHH}" },
        { 13, u"{d} {mmmm} {yy}", u"<null>" },
        { 25, u"{yyyy}/{mm}/{dd}", u"<null>" },
        { 29, u"{m}/{d}/{yyyy}", u"<null>" },
        { 0, u"", u"<null>" },
        { 30, u"", u"<null>" },
        { -1, u"", u"<null>" },
        { 1000, u"<null>", u"<null>" },
        { 1001, u"<null>", u"<null>" },
        { 1002, u"{d}-{mmm}-{yy}", u"{h}:{MM}" },
        { 1003, u"{d}-{mmm}", u"{h}:{MM}:{ss}" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Text(MobileHelper::GetDateFormatString(c.code).get()), c.date);
        EXPECT_EQ(Text(MobileHelper::GetTimeFormatString(c.code).get()), c.time);
    }
    // The date code comes first, and the two patterns are joined with one space.
    EXPECT_EQ(Text(MobileHelper::GetDateTimeFormatString(2, 3).get()), u"{mm}/{dd}/{yy} {HH}:{MM}");

    Ref<String> shortDate = String::Create(u"{dd}.{mm}.{yyyy}");
    Ref<String> longTime = String::Create(u"{HH}:{MM}:{ss}");
    // Only the short date and the long time are set, so the results below show which default each
    // derived code is built from.
    MobileHelper::SetDefaultDateTimeFormats(shortDate.get(), nullptr, nullptr, longTime.get());
    MobileHelper::set_cDateSeparator1(u'.');
    EXPECT_EQ(Text(MobileHelper::GetDateFormatString(1000).get()), u"{dd}.{mm}.{yyyy}");
    // The text is equal but the object is not the one passed in.
    EXPECT_NE(MobileHelper::GetDateFormatString(1000).get(), shortDate.get());
    // Codes 1002 and 1003 adapt to the defaults. Here the padded day is kept, the month becomes
    // {mmm} and the year {yy}; without defaults the same code gave {d}-{mmm}-{yy}.
    EXPECT_EQ(Text(MobileHelper::GetDateFormatString(1002).get()), u"{dd}.{mmm}.{yy}");
    EXPECT_EQ(Text(MobileHelper::GetDateFormatString(2).get()), u"{mm}.{dd}.{yy}");
    EXPECT_EQ(Text(MobileHelper::GetTimeFormatString(1001).get()), u"{HH}:{MM}:{ss}");
    // No short time was set, so the 24-hour form comes from the long time with its seconds
    // dropped.
    EXPECT_EQ(Text(MobileHelper::GetTimeFormatString(1002).get()), u"{HH}:{MM}");
}

TEST_F(MobileHelperDates, FormatContents)
{
    // Only lower-case day, month and year tokens count as a date. {MM} counts as a time, being
    // minutes, while {tt} on its own does not, as it names no hour, minute or second.
    struct Case {
        const char16_t* format;
        bool date;
        bool time;
    } cases[] = {
        { u"{d}", true, false },
        { u"{mmm}", true, false },
        { u"{yy}", true, false },
        { u"{D}{Y}", false, false },
        { u"{h}", false, true },
        { u"{HHHH}", false, true },
        { u"{MM}", false, true },
        { u"{ss}", false, true },
        { u"{tt}", false, false },
        { u"{d} {h}", true, true },
        { u"", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Unicode::EncodeUTF8(c.format));
        Ref<String> format = String::Create(c.format);
        EXPECT_EQ(MobileHelper::DateTimeFormatContainsDate(format.get()), c.date);
        EXPECT_EQ(MobileHelper::DateTimeFormatContainsTime(format.get()), c.time);
    }
    EXPECT_FALSE(MobileHelper::DateTimeFormatContainsDate(nullptr));
    EXPECT_FALSE(MobileHelper::DateTimeFormatContainsTime(nullptr));
}

TEST_F(MobileHelperDates, RecognisingFormats)
{
    struct Case {
        const char16_t* text;
        // When true, the text may hold a date followed by a time, and each lookup matches its own
        // part. When false, the text has to be one pattern as a whole, so a combined text gives -1
        // for both codes.
        bool allow;
        // A pattern must match up to the end of the text or up to the blank before the time.
        // {d}-{mmm}-{yyyy} is therefore 27 and not 1003, although it starts with {d}-{mmm}.
        int32_t dateCode;
        int32_t timeCode;
    } cases[] = {
        { u"{d}-{mmm}-{yyyy}", true, 27, -1 },
        { u"{d}-{mmm}", true, 1003, -1 },
        { u"{d}-{mmm}-{yy}", false, 1002, -1 },
        { u"{d}-{mmm} {h}:{MM}", true, 1003, 7 },
        { u"{d}-{mmm} {h}:{MM}", false, -1, -1 },
        { u"{dd}/{mm}/{yyyy}", false, 4, -1 },
        { u"{d} {mmm}", true, -1, -1 },
        { u"{mmmm} {yyyy}", false, 16, -1 },
        { u"{HH}:{MM}", false, -1, 3 },
        { u"{HH}:{MM}:{ss}", false, -1, 4 },
        { u"{dd}/{mm}/{yyyy} {HH}:{MM}", true, 4, 3 },
        { u"{dd}/{mm}/{yyyy} {HH}:{MM}", false, -1, -1 },
        { u"{HHHH}", false, -1, 12 },
        { u"{yyyy}-{mm}-{dd}  {h}:{MM}:{ss} {tt}", true, 9, 6 },
        { u"nothing", true, -1, -1 },
        { u"", true, -1, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Unicode::EncodeUTF8(c.text));
        Ref<String> text = String::Create(c.text);
        EXPECT_EQ(MobileHelper::GetDateFormatFromString(text.get(), c.allow), c.dateCode);
        EXPECT_EQ(MobileHelper::GetTimeFormatFromString(text.get(), c.allow), c.timeCode);
    }
    EXPECT_EQ(MobileHelper::GetDateFormatFromString(nullptr, true), -1);

    // The date separator decides the numeric candidates; empty text means the
    // default formats.
    MobileHelper::set_cDateSeparator1(u'.');
    // Code 4 is compared in the form it has with the current separator, so the same text with
    // slashes is no longer recognised.
    EXPECT_EQ(MobileHelper::GetDateFormatFromString(KSTR("{dd}.{mm}.{yyyy}"), false), 4);
    EXPECT_EQ(MobileHelper::GetDateFormatFromString(KSTR("{dd}/{mm}/{yyyy}"), false), -1);
    MobileHelper::SetDefaultDateTimeFormats(
        KSTR("{m}/{d}/{yyyy}"), KSTR("{dddd}, {mmmm} {dd}, {yyyy}"), KSTR("{h}:{MM} {tt}"), KSTR("{h}:{MM}:{ss} {tt}"));
    // The defaults are matched by their stored text, slashes included, even though the separator
    // is a dot at this point.
    EXPECT_EQ(MobileHelper::GetDateFormatFromString(KSTR(""), false), 1000);
    EXPECT_EQ(MobileHelper::GetDateFormatFromString(KSTR("{dddd}, {mmmm} {dd}, {yyyy}"), false), 1001);
    // A missing time text stands for the long default time, 1001, whereas an empty date text
    // stands for the short default date, 1000.
    EXPECT_EQ(MobileHelper::GetTimeFormatFromString(nullptr, false), 1001);
    EXPECT_EQ(MobileHelper::GetTimeFormatFromString(KSTR("{h}:{MM} {tt}"), false), 1000);
    EXPECT_EQ(MobileHelper::GetTimeFormatFromString(KSTR("{m}/{d}/{yyyy} {h}:{MM} {tt}"), true), 1000);
    EXPECT_TRUE(MobileHelper::MatchDateFormat(KSTR("{m}/{d}/{yyyy} {h}:{MM}"), KSTR("{m}/{d}/{yyyy}"), true));
    // The date has to start at the first character; even a leading blank prevents a match.
    EXPECT_FALSE(MobileHelper::MatchDateFormat(KSTR(" {m}/{d}/{yyyy} {h}:{MM}"), KSTR("{m}/{d}/{yyyy}"), true));
    EXPECT_FALSE(MobileHelper::MatchDateFormat(KSTR("{m}/{d}/{yyyy}"), KSTR(""), true));
    // The time has to reach the end of the text, so trailing characters are not ignored the way a
    // time behind a date is.
    EXPECT_FALSE(MobileHelper::MatchTimeFormat(KSTR("{h}:{MM} x"), KSTR("{h}:{MM}"), true));
}

TEST_F(MobileHelperDates, DateOrder)
{
    // The number describes the sequence of day, month and year, not their width. 1 to 6 are the
    // complete orders. The partial ones are grouped by what comes first: 7 to 9 year, 10 to 12
    // month, 13 to 15 day. 0 means no date token was found.
    struct Case {
        const char16_t* format;
        int32_t order;
    } cases[] = {
        { u"{d}/{m}/{yyyy}", 1 },
        { u"{m}/{d}/{yyyy}", 2 },
        { u"{yyyy}-{dd}-{mm}", 3 },
        { u"{yyyy}-{mm}-{dd}", 4 },
        { u"{mm} {yy} {dd}", 5 },
        { u"{d} {yy} {m}", 6 },
        { u"{yyyy}", 7 },
        { u"{yyyy} {mmm}", 8 },
        { u"{yy} {d}", 9 },
        { u"{mmm}", 10 },
        { u"{mmmm} {yyyy}", 11 },
        { u"{m}/{d}", 12 },
        { u"{ddd}", 13 },
        { u"{d}-{mmm}", 14 },
        { u"{dd} {yy}", 15 },
        { u"{h}:{MM}", 0 },
        { u"{D}/{M}/{Y}", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Unicode::EncodeUTF8(c.format));
        Ref<String> format = String::Create(c.format);
        EXPECT_EQ(MobileHelper::DateOrderTypeFromDateTimeFormatString(format.get()), c.order);
    }
    // No format: the default short date's order, computed once and kept.
    EXPECT_EQ(MobileHelper::DateOrderTypeFromDateTimeFormatString(nullptr), 0);
    // A 0 is not kept as the answer: the next lookup, made after a default has been set, computes
    // the order anew.
    EXPECT_EQ(MobileHelper::get_eDefaultDateOrderType(), 0);
    MobileHelper::SetDefaultDateTimeFormats(KSTR("{yyyy}-{mm}-{dd}"), nullptr, nullptr, nullptr);
    EXPECT_EQ(MobileHelper::DateOrderTypeFromDateTimeFormatString(nullptr), 4);
    EXPECT_EQ(MobileHelper::get_eDefaultDateOrderType(), 4);
    MobileHelper::SetDefaultDateTimeFormats(KSTR("{d}/{m}/{yyyy}"), nullptr, nullptr, nullptr);
    // Still the year-first order, because the stored value is not cleared when new default formats
    // are set.
    EXPECT_EQ(MobileHelper::DateOrderTypeFromDateTimeFormatString(nullptr), 4);
}

TEST_F(MobileHelperDates, WeekNumbers)
{
    // Weeks start on Sunday and week 1 is the one with 1 January, however short. 1 March 2011 is
    // day 60, and with six weekdays ahead of that Saturday (60 - 1 + 6) / 7 + 1 = 10. Dates before
    // 1900 give 0.
    struct Case {
        DateFields date;
        int32_t week;
    } cases[] = {
        // 1 January 2012 was a Sunday.
        { { 2012, 1, 1, 0, 0, 0 }, 1 },
        { { 2012, 1, 7, 0, 0, 0 }, 1 },
        { { 2012, 1, 8, 0, 0, 0 }, 2 },
        { { 2012, 12, 31, 0, 0, 0 }, 53 },
        // 1 January 2011 was a Saturday.
        { { 2011, 1, 1, 0, 0, 0 }, 1 },
        { { 2011, 1, 2, 0, 0, 0 }, 2 },
        { { 2011, 3, 1, 0, 0, 0 }, 10 },
        // February 1900 counts 29 days.
        { { 1900, 3, 4, 0, 0, 0 }, 10 },
        { { 1899, 12, 30, 0, 0, 0 }, 0 },
        { { 1500, 6, 1, 0, 0, 0 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.date);
        RefPtr<Date> date = Make(c.date.year, c.date.month, c.date.day);
        EXPECT_EQ(MobileHelper::GetWeekNum(date.get(), true), c.week);
    }
    EXPECT_EQ(MobileHelper::GetWeekNum(nullptr, true), 0);
    // West of UTC the weekday of 1 January still comes from 1 January.
    ScopedTimeZone zone("America/New_York");
    RefPtr<Date> seventh = Make(2012, 1, 7, 12, 0, 0);
    // Midnight UTC on 1 January is still Saturday, 31 December, in New York. Taking the weekday
    // from that would put six days ahead of the count, and (7 - 1 + 6) / 7 + 1 would give week 2.
    EXPECT_EQ(MobileHelper::GetWeekNum(seventh.get(), false), 1);
}

TEST_F(MobileHelperDates, FieldsInTheDeviceZone)
{
    // Tokyo is nine hours ahead without daylight saving, so 20:30 UTC falls on the next day there.
    // Day, weekday and hour all differ between the two readings, and a mixed-up flag shows in each
    // of them.
    ScopedTimeZone zone("Asia/Tokyo");
    RefPtr<Date> date = Make(2013, 10, 10, 20, 30, 0);
    EXPECT_EQ(FieldsOf(date.get(), true), (DateFields { 2013, 10, 10, 20, 30, 0 }));
    EXPECT_EQ(FieldsOf(date.get(), false), (DateFields { 2013, 10, 11, 5, 30, 0 }));
    EXPECT_EQ(MobileHelper::GetWeekday(date.get(), true), 5);
    EXPECT_EQ(MobileHelper::GetWeekday(date.get(), false), 6);
    // Rebuilding from the zone's fields moves that wall clock into UTC.
    EXPECT_EQ(FieldsOf(MobileHelper::CloneDate(date.get(), false).get()), (DateFields { 2013, 10, 11, 5, 30, 0 }));
    EXPECT_EQ(Text(MobileHelper::GetDateTimeString(date.get(), KSTR("{d} {HH}"), false, false).get()), u"11 05");
}

TEST_F(MobileHelperDates, TakingDatesApartAndTogether)
{
    RefPtr<Date> date = Make(2013, 10, 10, 9, 30, 15);
    RefPtr<Date> time = Make(1899, 12, 31, 18, 45, 5);
    EXPECT_EQ(MobileHelper::GetYear(date.get(), true), 2013);
    EXPECT_EQ(MobileHelper::GetMonth(date.get(), true), 10);
    EXPECT_EQ(MobileHelper::GetDay(date.get(), true), 10);
    EXPECT_EQ(MobileHelper::GetHour(date.get(), true), 9);
    EXPECT_EQ(MobileHelper::GetMinute(date.get(), true), 30);
    EXPECT_EQ(MobileHelper::GetSecond(date.get(), true), 15);
    EXPECT_EQ(MobileHelper::GetWeekday(date.get(), true), 5); // Thursday
    // A null date reads as 31 December 1899, which was a Sunday, and weekdays count from Sunday as
    // 1.
    EXPECT_EQ(MobileHelper::GetWeekday(nullptr, true), 1);
    EXPECT_EQ(FieldsOf(nullptr), (DateFields { 1899, 12, 31, 0, 0, 0 }));
    int32_t year = 0;
    // Each output pointer may be null on its own, so a caller can ask for a single field.
    MobileHelper::GetDateTimeInfo(date.get(), &year, nullptr, nullptr, nullptr, nullptr, nullptr, true);
    EXPECT_EQ(year, 2013);

    // The day comes from the first argument and the time of day from the second; the other half of
    // each is ignored. Null on either side is read as midnight on 31 December 1899.
    EXPECT_EQ(FieldsOf(MobileHelper::MergeDateAndTime(date.get(), time.get(), true).get()),
        (DateFields { 2013, 10, 10, 18, 45, 5 }));
    EXPECT_EQ(
        FieldsOf(MobileHelper::MergeDateAndTime(nullptr, nullptr, true).get()), (DateFields { 1899, 12, 31, 0, 0, 0 }));
    EXPECT_EQ(FieldsOf(MobileHelper::DateFromDateTime(date.get(), true).get()), (DateFields { 2013, 10, 10, 0, 0, 0 }));
    RefPtr<Date> timeOfDay = MobileHelper::TimeFromDateTime(date.get(), true);
    // 31 December 1899 marks a pure time, which is why the serial in the next check is a plain
    // fraction, 34215 / 86400, even in the 1904 system.
    EXPECT_EQ(FieldsOf(timeOfDay.get()), (DateFields { 1899, 12, 31, 9, 30, 15 }));
    EXPECT_DOUBLE_EQ(MobileHelper::DateAsNumber(timeOfDay.get(), true), (9 * 3600 + 30 * 60 + 15) / 86400.0);
    EXPECT_FALSE(MobileHelper::CloneDate(nullptr, true));

    // Sub-second parts are dropped by a clone.
    Ref<Date> fractional = Date::Create(date->SecondsSince1970() + 0.75);
    // Cloning goes through whole-second fields, so it is not an exact copy of the instant.
    EXPECT_EQ(MobileHelper::CloneDate(fractional.get(), true)->SecondsSince1970(), date->SecondsSince1970());

    EXPECT_TRUE(MobileHelper::DateIsNull(nullptr));
    // Two things count as a null date: a null pointer and the distant past instant. They still
    // read differently, as the distant past shows 1 January of year 1 and not 31 December 1899.
    EXPECT_TRUE(MobileHelper::DateIsNull(Date::Create(Calendar::kDistantPastSeconds).get()));
    EXPECT_EQ(FieldsOf(Date::Create(Calendar::kDistantPastSeconds).get()), (DateFields { 1, 1, 1, 0, 0, 0 }));
    EXPECT_FALSE(MobileHelper::DateIsNull(date.get()));
    // The two clock readings are taken one after the other, so they are compared with a minute of
    // tolerance and not for equality.
    EXPECT_LT(std::fabs(MobileHelper::CurrentDateTime()->SecondsSince1970() - Date::Now()->SecondsSince1970()), 60);
}

TEST_F(MobileHelperDates, ComparingAndCombiningDates)
{
    RefPtr<Date> morning = Make(2013, 10, 10, 9, 0, 0);
    RefPtr<Date> evening = Make(2013, 10, 10, 21, 0, 0);
    RefPtr<Date> nextDay = Make(2013, 10, 11);
    RefPtr<Date> ancient = Make(-500, 1, 1);
    // Without the time flag only year, month and day are compared, so morning and evening of one
    // day are equal.
    EXPECT_EQ(MobileHelper::CompareDates(morning.get(), evening.get(), false), 0);
    EXPECT_EQ(MobileHelper::CompareDates(morning.get(), evening.get(), true), -1);
    EXPECT_EQ(MobileHelper::CompareDates(evening.get(), morning.get(), true), 1);
    EXPECT_EQ(MobileHelper::CompareDates(evening.get(), nextDay.get(), false), -1);
    EXPECT_EQ(MobileHelper::CompareDates(nullptr, morning.get(), false), -1);
    EXPECT_EQ(MobileHelper::CompareDates(nullptr, nullptr, true), 0);
    // A null date has every field 0, so years before 0 come before it.
    EXPECT_EQ(MobileHelper::CompareDates(nullptr, ancient.get(), false), 1);

    // First minus second: from 09:00 to the next midnight are 15 hours, 15 / 24 = 0.625. Swapping
    // the arguments flips the sign.
    EXPECT_DOUBLE_EQ(MobileHelper::DateDiffDays(nextDay.get(), morning.get()), 0.625);
    EXPECT_DOUBLE_EQ(MobileHelper::DateDiffDays(morning.get(), nextDay.get()), -0.625);
    EXPECT_EQ(MobileHelper::DateDiffDays(nullptr, nextDay.get()), 0);

    RefPtr<Date> twelveHours = Make(1899, 12, 31, 12, 0, 0);
    // The second date acts as a duration. Its day, 31 December 1899, is serial 0 and adds nothing,
    // so 21:00 plus 12 hours is 09:00 on the next day.
    EXPECT_EQ(FieldsOf(MobileHelper::AddDates(evening.get(), twelveHours.get()).get()),
        (DateFields { 2013, 10, 11, 9, 0, 0 }));
    EXPECT_EQ(FieldsOf(MobileHelper::AddDates(nullptr, morning.get()).get()), (DateFields { 2013, 10, 10, 9, 0, 0 }));
    EXPECT_EQ(FieldsOf(MobileHelper::AddDates(morning.get(), nullptr).get()), (DateFields { 2013, 10, 10, 9, 0, 0 }));
    EXPECT_FALSE(MobileHelper::AddDates(nullptr, nullptr));
}

TEST_F(MobileHelperDates, CachedFormattersAreRemadeAfterNewSettings)
{
    Locale::SetCurrentName("en_US");
    // Drops formatters cached earlier, which would otherwise still carry the locale they were made
    // with.
    MobileHelper::ResetDateFormatters();
    DateFormatter* utc = MobileHelper::GetDateFormatter(true);
    ASSERT_TRUE(utc);
    EXPECT_TRUE(utc->IsUTC());
    EXPECT_EQ(MobileHelper::GetDateFormatter(true), utc);
    // The UTC and the local formatter are cached side by side, so asking for one does not replace
    // the other.
    DateFormatter* local = MobileHelper::GetDateFormatter(false);
    ASSERT_TRUE(local);
    EXPECT_FALSE(local->IsUTC());
    // Day and month are both 10, so the outputs of the two locales differ in their separators
    // alone.
    RefPtr<Date> date = Make(2004, 10, 10, 12, 0, 0);
    EXPECT_EQ(Text(utc->StringFromDate(*date).get()), u"10/10/04");

    Locale::SetCurrentName("de_DE");
    // A new locale name by itself does not touch the cached formatter; SetLocaleSettings is the
    // call that has it remade.
    EXPECT_EQ(Text(MobileHelper::GetDateFormatter(true)->StringFromDate(*date).get()), u"10/10/04");
    MobileHelper::SetLocaleSettings(u'.', u'-', u',', u'.', u';');
    // The formatter is fetched again here, because the pointer taken earlier belongs to the
    // settings before the change.
    EXPECT_EQ(Text(MobileHelper::GetDateFormatter(true)->StringFromDate(*date).get()), u"10.10.04");
    EXPECT_FALSE(MobileHelper::GetCalendar(false).IsUTC());
    EXPECT_TRUE(MobileHelper::GetCalendar(true).IsUTC());
}

} // namespace
