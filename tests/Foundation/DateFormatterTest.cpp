/*
 * Formats dates in the short style of a named locale, in UTC or in the zone of the C library, and
 * reads the separators of the current locale. Dates are built through Calendar, so both sides
 * count days alike.
 */
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

using namespace kelmo;

namespace {

// The hour is in UTC, and the result is dereferenced unchecked, so the fields have to be ones
// Calendar accepts.
Ref<Date> DateOf(int64_t y, int64_t m, int64_t d, int64_t h = 0)
{
    DateComponents c;
    c.year = y;
    c.month = m;
    c.day = d;
    c.hour = h;
    return Date::Create(*Calendar::DateFromComponents(c));
}

TEST(DateFormatter, ShortStyleOfTheLocale)
{
    struct Case {
        const char* locale;
        const char16_t* expected;
    } cases[] = {
        { "en_US", u"10/10/04" },
        { "de_DE", u"10.10.04" },
        { "sv_SE", u"2004-10-10" },
        { "ja_JP", u"2004/10/10" },
    };
    Ref<Date> date = DateOf(2004, 10, 10, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        RefPtr<DateFormatter> formatter = DateFormatter::Create(true, c.locale);
        ASSERT_TRUE(formatter);
        EXPECT_EQ(formatter->LocaleName(), c.locale);
        EXPECT_EQ(formatter->StringFromDate(*date)->View(), c.expected);
    }
}

TEST(DateFormatter, GregorianBefore1582AndZones)
{
    RefPtr<DateFormatter> utc = DateFormatter::Create(true, "en_US");
    // Counted in Julian days this date would fall in late December 999.
    ASSERT_TRUE(utc);
    // Counted in the Gregorian calendar, as Calendar counts: no Julian days.
    EXPECT_EQ(utc->StringFromDate(*DateOf(1000, 1, 1))->View(), u"1/1/00");
    EXPECT_EQ(utc->StringFromDate(*Date::Create(std::nan("")))->View(), u"");

    // The device's zone is the C library's, as for Calendar.
    RefPtr<DateFormatter> local = DateFormatter::Create(false, "en_US");
    // Created before the zone changes below, so it has to follow TZ at each call.
    ASSERT_TRUE(local);
    EXPECT_FALSE(local->IsUTC());
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv.
    const std::string saved = old ? old : "";
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    // 20:00 UTC is 05:00 on the next day in Tokyo.
    EXPECT_EQ(local->StringFromDate(*DateOf(2004, 10, 10, 20))->View(), u"10/11/04");
    setenv("TZ", "America/New_York", 1);
    tzset();
    // 02:00 UTC is 22:00 on the day before in New York, on daylight time.
    EXPECT_EQ(local->StringFromDate(*DateOf(2004, 10, 10, 2))->View(), u"10/9/04");
    // An unset TZ is not the same as an empty one, so it is removed again.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(Locale, SeparatorsOfTheCurrentLocale)
{
    Locale::SetCurrentName("de_DE");
    EXPECT_EQ(Locale::CurrentName(), "de_DE");
    EXPECT_EQ(Locale::DecimalSeparator(), u",");
    EXPECT_EQ(Locale::GroupingSeparator(), u".");
    Locale::SetCurrentName("en_US");
    EXPECT_EQ(Locale::DecimalSeparator(), u".");
    EXPECT_EQ(Locale::GroupingSeparator(), u",");
    Locale::SetCurrentName("");
    EXPECT_FALSE(Locale::CurrentName().empty());
}

} // namespace
