/*
 * Converts between calendar dates, day counts from 1 January 1970 and date values, and checks the
 * results against known dates. One pair of functions works on bare day counts, the other on full
 * components, where fields out of range carry over into the next larger one. Input too large or
 * not finite has to give an empty result.
 */
#include "Platform/Foundation/Calendar.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelmo;

TEST(Calendar, CivilConversionsRoundTripAcrossEras)
{
    // Years are counted through 0, so the last day of year -1 is directly followed by year 0.
    struct Case {
        int64_t y, m, d, days;
    } cases[] = {
        { 1970, 1, 1, 0 },
        { 2000, 3, 1, 11017 },
        { 1900, 2, 28, -25509 },
        { 1600, 2, 29, -135081 },
        { -1, 12, 31, -719529 },
        { 9999, 12, 31, 2932896 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(Calendar::DaysFromCivil(c.y, c.m, c.d), c.days);
        int64_t y, m, d;
        Calendar::CivilFromDays(c.days, y, m, d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
    }
}

TEST(Calendar, LenientFieldsNormalise)
{
    // 61 seconds carry a minute, the resulting 62 minutes an hour, and 26 hours a day: 2014-01-01
    // 02:02:01.
    DateComponents f;
    f.year = 2013;
    f.month = 12;
    f.day = 31;
    f.hour = 25;
    f.minute = 61;
    f.second = 61;
    auto t = Calendar::DateFromComponents(f);
    ASSERT_TRUE(t);
    auto c = Calendar::ComponentsFromDate(*t);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->year, 2014);
    EXPECT_EQ(c->month, 1);
    EXPECT_EQ(c->day, 1);
    EXPECT_EQ(c->hour, 2);
    EXPECT_EQ(c->minute, 2);
    EXPECT_EQ(c->second, 1);
    EXPECT_EQ(c->weekday, 4); // Wednesday

    // Month 13 is January 2014, and day 0 is the day before its first.
    f = DateComponents { 2013, 13, 0 };
    c = Calendar::ComponentsFromDate(*Calendar::DateFromComponents(f));
    EXPECT_EQ(c->year, 2013);
    EXPECT_EQ(c->month, 12);
    EXPECT_EQ(c->day, 31);
}

TEST(Calendar, RefusesNonFiniteAndHugeValues)
{
    EXPECT_FALSE(Calendar::ComponentsFromDate(NAN));
    EXPECT_FALSE(Calendar::ComponentsFromDate(INFINITY));
    EXPECT_FALSE(Calendar::ComponentsFromDate(1e308));
    DateComponents f;
    f.day = int64_t(1) << 50;
    EXPECT_FALSE(Calendar::DateFromComponents(f));
    // A valid day again, so only the year can cause the refusal.
    f.day = 1;
    f.year = 40000000000LL;
    EXPECT_FALSE(Calendar::DateFromComponents(f));
    EXPECT_EQ(Calendar::DaysInMonth(1900, 2), 28);
    // Month 14 of 1999 is February 2000, a leap year.
    EXPECT_EQ(Calendar::DaysInMonth(1999, 14), 29);
}

TEST(Calendar, CivilDaysAgreeAcrossTheFastRangeBoundary)
{
    // Day counts near where the 32-bit conversion hands over to the 64-bit
    // one (and near its lower end) must round-trip and stay consecutive.
    const int64_t edges[] = { -719468, (int64_t(1) << 31) - 719468 };
    for (int64_t edge : edges) {
        int64_t py = 0, pm = 0, pd = 0;
        // Gives the first pass a previous day to compare with.
        Calendar::CivilFromDays(edge - 3, py, pm, pd);
        for (int64_t z = edge - 2; z <= edge + 2; ++z) {
            SCOPED_TRACE(z);
            int64_t y, m, d;
            Calendar::CivilFromDays(z, y, m, d);
            EXPECT_EQ(Calendar::DaysFromCivil(y, m, d), z);
            EXPECT_EQ(Calendar::DaysFromCivil(py, pm, pd) + 1, z);
            py = y;
            pm = m;
            pd = d;
        }
    }
}
