/*
 * Feeds typed texts to the date and time entry grammars and compares the fields of the result, and
 * the format left in the box, with fixed expectations. A test first gets its regional defaults
 * from the fixture and then builds a grammar, because the grammar takes its separators at that
 * moment. ParseDate and ParseTime wrap the text, run the parse and return value and format as one
 * Entry. For dates the box works both ways: the cell's format goes in and gives the order of day
 * and month, and the format to show comes out. Further tests cover null arguments, the rule names
 * and their order, and very long inputs.
 */
#include "DateTestSupport.h"

#include "Engine/Base/Grammar/BNFBaseHelper.h"
#include "Engine/Base/Grammar/BNFResult.h"
#include "Engine/Base/Grammar/BNFStream.h"
#include "Engine/Base/Grammar/DateCreator.h"
#include "Engine/Base/Grammar/TimeCreator.h"
#include "Platform/Foundation/Locale.h"

#include <optional>
#include <string>

using namespace kelmo;
using namespace kelmo::datetest;
using namespace std::literals;

namespace {

// Marks table rows in which the parse reports no format. It can double as a code because no row
// expects a reported format numbered 0.
constexpr int32_t kNoFormat = 0;
// Same order as the default short date set in SetUp, so a result under this format does not show
// which of the two was used. The rows with the month-first format below do: "1/2/2013" becomes 2
// January there and 1 February by default.
constexpr const char16_t* kDMY = u"{d}/{m}/{yyyy}";
constexpr const char16_t* kMDY = u"{m}/{d}/{yyyy}";

// Separators "/" and "-", a day-first default short date and the time
// formats of a day-first region.
class EntryGrammars : public RegionalSettingsTest {
protected:
    void SetUp() override
    {
        // The base goes first, so the day-first defaults below are written last and are the ones
        // in force when a test builds its grammar.
        RegionalSettingsTest::SetUp();
        MobileHelper::SetDefaultDateTimeFormats(KSTR("{d}/{m}/{yyyy}"), KSTR("{dddd}, {dd} {mmmm}, {yyyy}"),
            KSTR("{h}:{MM} {tt}"), KSTR("{h}:{MM}:{ss} {tt}"));
        MobileHelper::set_eDefaultDateOrderType(0);
    }
};

// Both members can be null, independently of each other. "31/6" gives no value but a format, and a
// lone "2013" gives a value but no format, so a test has to check the two separately.
struct Entry {
    RefPtr<Date> value;
    RefPtr<String> format; // what the box holds afterwards
};

// A null cellFormat leaves the box empty, while u"" puts an empty string in it. The Dates table
// covers both, and both lead to the default order.
Entry ParseDate(BNFNode* root, std::u16string_view text, const char16_t* cellFormat = nullptr)
{
    ObjectRef box;
    if (cellFormat)
        box.SetRef(String::Create(cellFormat));
    // The parser gets a raw pointer, so this local reference keeps the string alive until the call
    // is over.
    Ref<String> input = String::Create(text);
    Entry entry;
    entry.value = BNFBaseHelper::DateFromText(input.get(), root, &box);
    // Must be read after the parse, which replaces the cell format when it reports one. Otherwise
    // the caller gets back the format it passed in.
    entry.format = box.Str();
    return entry;
}

// The box starts empty here, so a format found in it afterwards can only come from the parse.
Entry ParseTime(BNFNode* root, std::u16string_view text)
{
    ObjectRef box;
    Ref<String> input = String::Create(text);
    Entry entry;
    entry.value = BNFBaseHelper::TimeFromText(input.get(), root, &box);
    entry.format = box.Str();
    return entry;
}

// A null format has to come out as "<null>", the text the Dates table compares with when no cell
// format was given and none was reported.
std::u16string Reported(const Entry& entry)
{
    return Text(entry.format.get());
}
// Turns a code into the text it stands for under the current regional defaults. After SetUp, 1000
// gives "{d}/{m}/{yyyy}", so a changed default changes these expectations as well.
std::u16string DateFormatOf(int32_t code)
{
    return Text(MobileHelper::GetDateFormatString(code).get());
}
std::u16string TimeFormatOf(int32_t code)
{
    return Text(MobileHelper::GetTimeFormatString(code).get());
}

// Callers use just the year and month, which the parser fills in by itself when the text leaves
// them out.
DateFields Today()
{
    Ref<Date> now = MobileHelper::CurrentDateTime();
    return FieldsOf(now.get());
}

} // namespace

// One entry for each main outcome: the cell's order, the year-first fallback, an impossible date,
// an hour with pm, and a time of more than a day.
TEST_F(EntryGrammars, IssueTable)
{
    Ref<BNFNode> date = BNFBaseHelper::CreateBNFDate(false);
    Ref<BNFNode> time = BNFBaseHelper::CreateBNFTime(false);

    Entry dmy = ParseDate(date.get(), u"1/2/2013", kDMY);
    ASSERT_TRUE(dmy.value);
    EXPECT_EQ(FieldsOf(dmy.value.get()), (DateFields { 2013, 2, 1, 0, 0, 0 }));
    EXPECT_EQ(Reported(dmy), DateFormatOf(1000));
    // The line above goes through the code and this one spells the text out, so together they also
    // pin what code 1000 means under these defaults.
    EXPECT_EQ(Reported(dmy), u"{d}/{m}/{yyyy}");

    // Month-first cannot work, as there is no month 13. The fields are then read as typed in the
    // order year, month, day: 13 becomes 2013, 4 is April and 5 the day.
    Entry fallback = ParseDate(date.get(), u"13/4/5", kMDY);
    ASSERT_TRUE(fallback.value);
    EXPECT_EQ(FieldsOf(fallback.value.get()), (DateFields { 2013, 4, 5, 0, 0, 0 }));

    // June has 30 days, so there is no value. The two-number shape did match, however, and its
    // format 1003 is still reported.
    Entry june = ParseDate(date.get(), u"31/6");
    EXPECT_FALSE(june.value);
    EXPECT_EQ(Reported(june), DateFormatOf(1003));

    // With pm the hour 10 becomes 22. A time without a date falls on 31 December 1899, which is
    // the day that hour 0 belongs to in these tests.
    Entry evening = ParseTime(time.get(), u"10:30 pm");
    ASSERT_TRUE(evening.value);
    EXPECT_EQ(FieldsOf(evening.value.get()), (DateFields { 1899, 12, 31, 22, 30, 0 }));
    EXPECT_EQ(Reported(evening), TimeFormatOf(1));

    // Hours past 24 run into the next day: 25 hours from the start of 31 December 1899 is 01:00 on
    // 1 January 1900.
    Entry elapsed = ParseTime(time.get(), u"25:00");
    ASSERT_TRUE(elapsed.value);
    EXPECT_EQ(FieldsOf(elapsed.value.get()), (DateFields { 1900, 1, 1, 1, 0, 0 }));
    EXPECT_EQ(Reported(elapsed), TimeFormatOf(9));
}

TEST_F(EntryGrammars, Dates)
{
    // Built with false, the grammar takes no lone number, so the "12" row is null here, whereas
    // SingleNumberDates builds with true and gets a day from the same text.
    Ref<BNFNode> date = BNFBaseHelper::CreateBNFDate(false);
    // The rows also pin how years are read: "3" is 2003, "13" is 2013 and "75" is 1975, while
    // three or five digits are refused. 29/2/1900 is accepted although 1900 had no such day, and
    // comes out as 1 March 1900.
    struct Case {
        // A view with its own length, because some rows contain a NUL. u"1/2/2013\0"sv has nine
        // units and must be refused; as a plain pointer it would end at the NUL and read as a
        // valid date.
        std::u16string_view text;
        const char16_t* cellFormat;
        // Empty means that the parse must return null. It says nothing about the format: the row
        // for 30/2/2013 expects no value and still format 1000.
        std::optional<DateFields> expected;
        int32_t format;
    } cases[] = {
        { u"1/2/2013", nullptr, DateFields { 2013, 2, 1, 0, 0, 0 }, 1000 },
        { u"1/2/2013", kMDY, DateFields { 2013, 1, 2, 0, 0, 0 }, 1000 },
        // An empty cell format asks for the default order.
        { u"1/2/2013", u"", DateFields { 2013, 2, 1, 0, 0, 0 }, 1000 },
        { u"1/2/13", nullptr, DateFields { 2013, 2, 1, 0, 0, 0 }, 1000 },
        { u"1/2/3", nullptr, DateFields { 2003, 2, 1, 0, 0, 0 }, 1000 },
        { u"1/2/75", nullptr, DateFields { 1975, 2, 1, 0, 0, 0 }, 1000 },
        { u" 1 / 2 / 2013 ", nullptr, DateFields { 2013, 2, 1, 0, 0, 0 }, 1000 },
        { u"\t1/\u20022/\u20032013\r\n", nullptr, DateFields { 2013, 2, 1, 0, 0, 0 }, 1000 },
        { u"1/2/20 13", nullptr, std::nullopt, kNoFormat },
        { u"2013/12/11", nullptr, DateFields { 2013, 11, 12, 0, 0, 0 }, 1000 },
        { u"2013/12/11", kMDY, DateFields { 2013, 12, 11, 0, 0, 0 }, 1000 },
        { u"1-2-2013", nullptr, DateFields { 2013, 2, 1, 0, 0, 0 }, 1000 },
        { u"1/2-2013", nullptr, std::nullopt, kNoFormat },
        { u"1.2.2013", nullptr, std::nullopt, kNoFormat },
        { u"13/4/5", kMDY, DateFields { 2013, 4, 5, 0, 0, 0 }, 1000 },
        { u"1/2/203", nullptr, std::nullopt, kNoFormat },
        { u"1/2/20135", nullptr, std::nullopt, kNoFormat },
        { u"29/2/1900", nullptr, DateFields { 1900, 3, 1, 0, 0, 0 }, 1000 },
        { u"29/2/2012", nullptr, DateFields { 2012, 2, 29, 0, 0, 0 }, 1000 },
        // Impossible as typed and as year, month, day: null, format reported.
        { u"30/2/2013", nullptr, std::nullopt, 1000 },
        { u"1/13/2013", nullptr, std::nullopt, 1000 },
        // 29 February 2001 does not exist; read as year 29, month 2, day 1.
        { u"29/2/01", nullptr, DateFields { 2029, 2, 1, 0, 0, 0 }, 1000 },
        // Day 0 passes and becomes the last day of the month before.
        { u"0/3/2013", nullptr, DateFields { 2013, 2, 28, 0, 0, 0 }, 1000 },
        { u"31/6", nullptr, std::nullopt, 1003 },
        { u"12", nullptr, std::nullopt, kNoFormat },
        { u"1/2/2013x", nullptr, std::nullopt, kNoFormat },
        { u"1//2/2013", nullptr, std::nullopt, kNoFormat },
        { u"1/2/2013/", nullptr, std::nullopt, kNoFormat },
        { u"1 2 2013", nullptr, std::nullopt, kNoFormat },
        { u"\u00A01/2/2013", nullptr, std::nullopt, kNoFormat },
        // A NUL is a character like any other, not the end of the text.
        { u"1/2/2013\0"sv, nullptr, std::nullopt, kNoFormat },
        { u"1/2/2013\0junk"sv, nullptr, std::nullopt, kNoFormat },
        { u"\0"sv, nullptr, std::nullopt, kNoFormat },
        // Digits beyond the BMP and other scripts' digits are not digits here.
        { u"\U0001D7CF/\U0001D7D0/\U0001D7D0\U0001D7CE\U0001D7CF\U0001D7D1", nullptr, std::nullopt, kNoFormat },
        { u"\u0661/\u0662/\u0662\u0660\u0661\u0663", nullptr, std::nullopt, kNoFormat },
        { u"1/2/\xD835\xDFCF", nullptr, std::nullopt, kNoFormat },
        { u"", nullptr, std::nullopt, kNoFormat },
        { u" \t\u2003 ", nullptr, std::nullopt, kNoFormat },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            String::Create(c.text)->UTF8() + (c.cellFormat ? " with " + String::Create(c.cellFormat)->UTF8() : ""));
        Entry entry = ParseDate(date.get(), c.text, c.cellFormat);
        // An ASSERT, because the next block reads the fields of the value. On a mismatch the test
        // ends here, and the rows after this one do not run.
        ASSERT_EQ(entry.value.get() != nullptr, c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(FieldsOf(entry.value.get()), *c.expected);
        }
        // Checked outside the block above, so that rows without a value still have their reported
        // format compared.
        if (c.format != kNoFormat) {
            EXPECT_EQ(Reported(entry), DateFormatOf(c.format));
        } else {
            // Nothing reported: the box keeps what it held.
            EXPECT_EQ(Reported(entry), c.cellFormat ? std::u16string(c.cellFormat) : u"<null>");
        }
    }
}

// A lone number is a day up to 31 and a year above that: "12" is the 12th of the current month,
// "45" is 1 January 2045. Three digits fit neither reading, so "123" gives null.
TEST_F(EntryGrammars, SingleNumberDates)
{
    Ref<BNFNode> date = BNFBaseHelper::CreateBNFDate(true);
    const DateFields today = Today();

    Entry day = ParseDate(date.get(), u"12");
    ASSERT_TRUE(day.value);
    EXPECT_EQ(FieldsOf(day.value.get()), (DateFields { today.year, today.month, 12, 0, 0, 0 }));
    EXPECT_EQ(Reported(day), DateFormatOf(18));

    Entry year = ParseDate(date.get(), u"2013");
    ASSERT_TRUE(year.value);
    EXPECT_EQ(FieldsOf(year.value.get()), (DateFields { 2013, 1, 1, 0, 0, 0 }));
    // A lone year leaves the box empty, unlike a lone day, which reports format 18.
    EXPECT_FALSE(year.format);

    Entry twoDigitYear = ParseDate(date.get(), u"45");
    ASSERT_TRUE(twoDigitYear.value);
    EXPECT_EQ(FieldsOf(twoDigitYear.value.get()), (DateFields { 2045, 1, 1, 0, 0, 0 }));

    // Day 0 is the last day of the month before this one.
    Entry zero = ParseDate(date.get(), u"0");
    ASSERT_TRUE(zero.value);
    // Letting CreateDate resolve day 0 spares the test from working out the length of the previous
    // month, or the change of year in January.
    RefPtr<Date> expectedZero = MobileHelper::CreateDate(today.year, today.month, 0);
    EXPECT_EQ(FieldsOf(zero.value.get()), FieldsOf(expectedZero.get()));

    // Day 31 exists only in some months.
    Entry last = ParseDate(date.get(), u"31");
    // The outcome depends on the month in which the test runs: a date in May, null in April. The
    // format is reported in both cases, because the text has the shape of a day.
    EXPECT_EQ(last.value.get() != nullptr, MobileHelper::GetLastDayOfMonth(today.month, today.year) == 31);
    EXPECT_EQ(Reported(last), DateFormatOf(18));

    // Two numbers take the current year.
    Entry dayMonth = ParseDate(date.get(), u"3/4");
    ASSERT_TRUE(dayMonth.value);
    EXPECT_EQ(FieldsOf(dayMonth.value.get()), (DateFields { today.year, 4, 3, 0, 0, 0 }));
    EXPECT_EQ(Reported(dayMonth), DateFormatOf(1003));
    // The cell format contributes its order and not its separator: "3-4" is read month first
    // although the format is written with slashes, and gives 4 March.
    Entry monthDay = ParseDate(date.get(), u"3-4", kMDY);
    ASSERT_TRUE(monthDay.value);
    EXPECT_EQ(FieldsOf(monthDay.value.get()), (DateFields { today.year, 3, 4, 0, 0, 0 }));

    // A four-digit number of 31 or less is a day all the same.
    Entry smallYear = ParseDate(date.get(), u"0012");
    ASSERT_TRUE(smallYear.value);
    EXPECT_EQ(FieldsOf(smallYear.value.get()).day, 12);
    EXPECT_FALSE(ParseDate(date.get(), u"123").value);
}

TEST_F(EntryGrammars, DateOrdersOfTheCellFormat)
{
    Ref<BNFNode> date = BNFBaseHelper::CreateBNFDate(false);
    // Day-first texts "4/5/2013" and "4/5/1", year-first "2013/4/5", under
    // each order; an impossible reading falls back to year, month, day as
    // typed.
    struct Case {
        const char16_t* cellFormat;
        // Null under the year-first orders. With {yyyy}/{d}/{m}, "4/5/2013" would need a month
        // 2013, and the fallback to year, month, day would need a day 2013.
        std::optional<DateFields> dayFirst;
        // One digit can be a year, so no order leaves "4/5/1" without a date. With {yyyy}/{d}/{m}
        // it is year 2004, day 5, month 1: 5 January 2004.
        std::optional<DateFields> dayFirstShortYear;
        // Not optional, since four leading digits are the year under each order. The cell format
        // then decides between the other two: "2013/4/5" is 4 May under {d}/{m}/{yyyy} and 5 April
        // under {m}/{d}/{yyyy}.
        DateFields yearFirst;
    } cases[] = {
        { u"{d}/{m}/{yyyy}", DateFields { 2013, 5, 4, 0, 0, 0 }, DateFields { 2001, 5, 4, 0, 0, 0 },
            { 2013, 5, 4, 0, 0, 0 } },
        { u"{m}/{d}/{yyyy}", DateFields { 2013, 4, 5, 0, 0, 0 }, DateFields { 2001, 4, 5, 0, 0, 0 },
            { 2013, 4, 5, 0, 0, 0 } },
        { u"{yyyy}/{d}/{m}", std::nullopt, DateFields { 2004, 1, 5, 0, 0, 0 }, { 2013, 5, 4, 0, 0, 0 } },
        { u"{yyyy}-{m}-{d}", std::nullopt, DateFields { 2004, 5, 1, 0, 0, 0 }, { 2013, 4, 5, 0, 0, 0 } },
        // No reading for other orders: year, month, day as typed.
        { u"{mmm} {yy}", std::nullopt, DateFields { 2004, 5, 1, 0, 0, 0 }, { 2013, 4, 5, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String::Create(c.cellFormat)->UTF8());
        Entry dayFirst = ParseDate(date.get(), u"4/5/2013", c.cellFormat);
        Entry dayFirstShortYear = ParseDate(date.get(), u"4/5/1", c.cellFormat);
        Entry yearFirst = ParseDate(date.get(), u"2013/4/5", c.cellFormat);
        ASSERT_EQ(dayFirst.value.get() != nullptr, c.dayFirst.has_value());
        if (c.dayFirst) {
            EXPECT_EQ(FieldsOf(dayFirst.value.get()), *c.dayFirst);
        }
        ASSERT_EQ(dayFirstShortYear.value.get() != nullptr, c.dayFirstShortYear.has_value());
        if (c.dayFirstShortYear) {
            EXPECT_EQ(FieldsOf(dayFirstShortYear.value.get()), *c.dayFirstShortYear);
        }
        ASSERT_TRUE(yearFirst.value);
        EXPECT_EQ(FieldsOf(yearFirst.value.get()), c.yearFirst);
        // The box ends up with the default short date whatever order the cell had, so even
        // "{yyyy}-{m}-{d}" is replaced by "{d}/{m}/{yyyy}".
        EXPECT_EQ(Reported(yearFirst), DateFormatOf(1000));
    }
}

// With no order known (no cell format and no default short date, as text
// read as CSV has), day and month follow the locale's short dates; a field
// of one or two digits leading a date is never its year, and an entry the
// locale's order cannot read stays text (no guess in the other order).
using EntryGrammarsWithNoOrder = RegionalSettingsTest;

TEST_F(EntryGrammarsWithNoOrder, FollowTheLocaleAndNeverReadTheYearFirst)
{
    // Compare "13/8/01" under en_US, which is null, with "13/4/5" in a month-first cell, which
    // becomes 2013. The year-first fallback for short fields applies only when an order is known.
    struct Case {
        const char* locale;
        const char16_t* text;
        std::optional<DateFields> expected;
    } cases[] = {
        { "en_US", u"12/8/01", DateFields { 2001, 12, 8, 0, 0, 0 } },
        { "en_US", u"8/1/2012", DateFields { 2012, 8, 1, 0, 0, 0 } },
        { "en_US", u"3/15/80", DateFields { 1980, 3, 15, 0, 0, 0 } },
        { "en_US", u"13/8/01", std::nullopt },
        { "en_US", u"13/13/01", std::nullopt },
        { "en_GB", u"12/8/01", DateFields { 2001, 8, 12, 0, 0, 0 } },
        { "en_GB", u"3/15/80", std::nullopt },
        { "en_GB", u"15/3/80", DateFields { 1980, 3, 15, 0, 0, 0 } },
        // A year-first locale still reads a short first field as no year.
        { "ja_JP", u"12/8/01", DateFields { 2001, 12, 8, 0, 0, 0 } },
        // Four digits first are a year in any locale.
        { "en_GB", u"2001/12/8", DateFields { 2001, 12, 8, 0, 0, 0 } },
    };
    // Built once, before a row sets its locale. The same grammar must read "12/8/01" as 8 December
    // for en_US and 12 August for en_GB, so the order has to be looked up during the parse.
    Ref<BNFNode> date = BNFBaseHelper::CreateBNFDate(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + String::Create(c.text)->UTF8());
        Locale::SetCurrentName(c.locale);
        // No cell format is passed: one in the box would supply an order, and the locale would no
        // longer decide.
        Entry entry = ParseDate(date.get(), c.text);
        ASSERT_EQ(entry.value.get() != nullptr, c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(FieldsOf(entry.value.get()), *c.expected);
        }
    }
}

// Minutes and seconds over 59 carry upwards: "10:75" is 11:15, and "1:2:99" is 1:03:39. With am or
// pm the hour may be at most 12, where 12 AM is hour 0 and both "12 PM" and "0 pm" are hour 12.
TEST_F(EntryGrammars, Times)
{
    Ref<BNFNode> time = BNFBaseHelper::CreateBNFTime(false);
    // Differs from the grammar above in taking a lone hour: "10" is null there and 10:00 here, and
    // "30" becomes 06:00 on the next day.
    Ref<BNFNode> timeWithSingle = BNFBaseHelper::CreateBNFTime(true);
    struct Case {
        std::u16string_view text;
        bool withSingle;
        std::optional<DateFields> expected;
        // Depends on how the text was typed and not just on the time: "9:30:15" and "09:30:15"
        // give equal fields but codes 8 and 4.
        int32_t format;
    } cases[] = {
        { u"10:30", false, DateFields { 1899, 12, 31, 10, 30, 0 }, 1002 },
        { u"13:05", false, DateFields { 1899, 12, 31, 13, 5, 0 }, 3 },
        { u"25:00", false, DateFields { 1900, 1, 1, 1, 0, 0 }, 9 },
        { u"9:30:15", false, DateFields { 1899, 12, 31, 9, 30, 15 }, 8 },
        { u"09:30:15", false, DateFields { 1899, 12, 31, 9, 30, 15 }, 4 },
        { u"23:59:59", false, DateFields { 1899, 12, 31, 23, 59, 59 }, 4 },
        { u"24:00:00", false, DateFields { 1900, 1, 1, 0, 0, 0 }, 10 },
        { u"10:30 pm", false, DateFields { 1899, 12, 31, 22, 30, 0 }, 1 },
        { u"10:30PM", false, DateFields { 1899, 12, 31, 22, 30, 0 }, 1 },
        { u"9:05:07 Am", false, DateFields { 1899, 12, 31, 9, 5, 7 }, 2 },
        { u"7:05:09 pM", false, DateFields { 1899, 12, 31, 19, 5, 9 }, 2 },
        { u"12 AM", false, DateFields { 1899, 12, 31, 0, 0, 0 }, 1 },
        { u"12 PM", false, DateFields { 1899, 12, 31, 12, 0, 0 }, 1 },
        { u"0 pm", false, DateFields { 1899, 12, 31, 12, 0, 0 }, 1 },
        { u"13 PM", false, std::nullopt, kNoFormat },
        { u"13:00 am", false, std::nullopt, kNoFormat },
        { u"10:75", false, DateFields { 1899, 12, 31, 11, 15, 0 }, 1002 },
        { u"1:2:99", false, DateFields { 1899, 12, 31, 1, 3, 39 }, 8 },
        { u" 10 : 30 ", false, DateFields { 1899, 12, 31, 10, 30, 0 }, 1002 },
        { u"10", false, std::nullopt, kNoFormat },
        { u"10", true, DateFields { 1899, 12, 31, 10, 0, 0 }, 11 },
        { u"30", true, DateFields { 1900, 1, 1, 6, 0, 0 }, 12 },
        { u"10:30 P M", false, std::nullopt, kNoFormat },
        { u"10:30 pmx", false, std::nullopt, kNoFormat },
        { u"10:30 a", false, std::nullopt, kNoFormat },
        { u"1 0:30", false, std::nullopt, kNoFormat },
        { u"100:30", false, std::nullopt, kNoFormat },
        { u"10:30:", false, std::nullopt, kNoFormat },
        { u"10.30", false, std::nullopt, kNoFormat },
        { u"10:30\0"sv, false, std::nullopt, kNoFormat },
        { u"\U0001D7CF\U0001D7CE:30", false, std::nullopt, kNoFormat },
        { u"", false, std::nullopt, kNoFormat },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String::Create(c.text)->UTF8() + (c.withSingle ? " with single" : ""));
        Entry entry = ParseTime((c.withSingle ? timeWithSingle : time).get(), c.text);
        ASSERT_EQ(entry.value.get() != nullptr, c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(FieldsOf(entry.value.get()), *c.expected);
        }
        if (c.format != kNoFormat) {
            EXPECT_EQ(Reported(entry), TimeFormatOf(c.format));
        } else {
            // ParseTime puts nothing in the box, so an unreported format is null here. The date
            // table has to compare with the cell format instead.
            EXPECT_FALSE(entry.format);
        }
    }
}

TEST_F(EntryGrammars, NullArgumentsAndNoBox)
{
    Ref<BNFNode> date = BNFBaseHelper::CreateBNFDate(true);
    Ref<BNFNode> time = BNFBaseHelper::CreateBNFTime(true);
    Ref<String> text = String::Create(u"1/2/2013");
    // One box serves the three failing calls, so a single check after them shows that none of them
    // stored anything.
    ObjectRef box;
    EXPECT_FALSE(BNFBaseHelper::DateFromText(nullptr, date.get(), &box));
    EXPECT_FALSE(BNFBaseHelper::DateFromText(text.get(), nullptr, &box));
    EXPECT_FALSE(BNFBaseHelper::TimeFromText(nullptr, time.get(), &box));
    EXPECT_FALSE(box.Object());
    // Without a box the default order applies and nothing is reported.
    RefPtr<Date> value = BNFBaseHelper::DateFromText(text.get(), date.get(), nullptr);
    ASSERT_TRUE(value);
    EXPECT_EQ(FieldsOf(value.get()), (DateFields { 2013, 2, 1, 0, 0, 0 }));
    Ref<String> evening = String::Create(u"7 pm");
    RefPtr<Date> seven = BNFBaseHelper::TimeFromText(evening.get(), time.get(), nullptr);
    ASSERT_TRUE(seven);
    EXPECT_EQ(FieldsOf(seven.get()).hour, 19);
    // The grammars do not mix: a time is no date and a date no time.
    EXPECT_FALSE(BNFBaseHelper::DateFromText(evening.get(), date.get(), nullptr));
    EXPECT_FALSE(BNFBaseHelper::TimeFromText(text.get(), time.get(), nullptr));

    // The cookies without a box.
    Ref<DateCreatorCookie> dateCookie = DateCreatorCookie::Create(nullptr);
    EXPECT_EQ(dateCookie->GetDateFormat(), nullptr);
    // Nothing is asserted about the setters or the two Test calls below. They pass by returning
    // normally although there is no box or node to work on.
    dateCookie->SetDateFormat(String::Create(u"x"));
    Ref<TimeCreatorCookie> timeCookie = TimeCreatorCookie::Create(nullptr);
    EXPECT_EQ(timeCookie->GetTimeFormat(), nullptr);
    timeCookie->SetTimeFormat(String::Create(u"x"));
    BNFBaseHelper::Test(nullptr);
    BNFBaseHelper::TestDateTime(nullptr);
}

TEST_F(EntryGrammars, GrammarShapes)
{
    // The creators tell the shapes apart by rule name, so the names and the
    // order of the alternatives are fixed.
    auto names = [](BNFNode& root) {
        // Puts a space after every name, the last one included, which is why the expected strings
        // end in a space.
        std::u16string all;
        for (uint32_t i = 0; i < root.GetSubNodeCount(); ++i) {
            all += root.GetSubNodeHolder(i)->GetNode()->GetName()->View();
            all += u' ';
        }
        return all;
    };
    Ref<BNFNode> date = BNFBaseHelper::CreateBNFDate(true);
    EXPECT_TRUE(date->NameIs(u"DATE"));
    EXPECT_TRUE(date->IsCheckpoint());
    // Three shapes for each of the two separators, then the lone year and day. Order matters
    // because a checkpoint rule settles on the first alternative that matches and only then tests
    // for the end of the text. The three-number shape therefore stands ahead of the two-number
    // one, whose numbers are also how "1/2/2013" begins.
    EXPECT_EQ(names(date),
        u"DATE_DMY_1_CONST DATE_YDM_1_CONST DATE_DM_1_CONST DATE_DMY_2_CONST DATE_YDM_2_CONST "
        u"DATE_DM_2_CONST DATE_Y_CONST DATE_D_CONST ");
    Ref<BNFNode> time = BNFBaseHelper::CreateBNFTime(true);
    EXPECT_TRUE(time->IsCheckpoint());
    EXPECT_EQ(names(time),
        u"TIME_HMSAMPM_CONST TIME_HMS_CONST TIME_HMAMPM_CONST TIME_HM_CONST TIME_HAMPM_CONST "
        u"TIME_H_CONST ");
    // Passing false drops the last rule, the lone hour, and leaves the order of the others as it
    // was.
    EXPECT_EQ(names(BNFBaseHelper::CreateBNFTime(false)),
        u"TIME_HMSAMPM_CONST TIME_HMS_CONST TIME_HMAMPM_CONST TIME_HM_CONST TIME_HAMPM_CONST ");
    // The grammars have no cycles.
    date->AddCircularReferences();
    time->AddCircularReferences();
    // With a count of zero there is no cycle of references to undo, so these grammars need no
    // BreakCircularReferences before they are released.
    EXPECT_EQ(date->GetCircularReferenceCount(), 0u);
    EXPECT_EQ(time->GetCircularReferenceCount(), 0u);

    // The checkpoint root needs the end of the text; trailing white space is
    // allowed, a character left over is not.
    auto matchAll = [&](std::u16string_view input) {
        Ref<String> text = String::Create(input);
        Ref<BNFStream> stream = BNFStream::Create(text.get());
        BNFStack stack;
        Ref<BNFResult> result = BNFResult::Create();
        // The 1 is the last-node value that makes a checkpoint demand the end of the text; -1
        // would leave whatever follows unchecked. Stream, stack and result are new for each call,
        // because a match changes them.
        BNFParseState state(stream.get(), &stack, result.get(), 1, true);
        return date->Match(state);
    };
    EXPECT_TRUE(matchAll(u"1/2/20 "));
    EXPECT_FALSE(matchAll(u"1/2/20x"));
}

TEST_F(EntryGrammars, SeparatorsAreFixedWhenTheGrammarIsBuilt)
{
    Ref<BNFNode> slashes = BNFBaseHelper::CreateBNFDate(false);
    // Comes between the two builds on purpose: the first grammar must keep "/" and "-", and the
    // second must take up ".".
    MobileHelper::SetLocaleSettings(u'.', 0, u',', u'.', u';');
    Ref<BNFNode> dots = BNFBaseHelper::CreateBNFDate(false);
    // One separator gives three shapes. The fixture's two separators give six, as GrammarShapes
    // lists them.
    EXPECT_EQ(dots->GetSubNodeCount(), 3u);

    EXPECT_TRUE(ParseDate(slashes.get(), u"1/2/2013").value);
    EXPECT_TRUE(ParseDate(slashes.get(), u"1-2-2013").value);
    EXPECT_FALSE(ParseDate(slashes.get(), u"1.2.2013").value);
    Entry dotted = ParseDate(dots.get(), u"1.2.2013");
    ASSERT_TRUE(dotted.value);
    // Changing the separator leaves the order alone: day first still comes from the default short
    // date, so "1.2.2013" is 1 February.
    EXPECT_EQ(FieldsOf(dotted.value.get()), (DateFields { 2013, 2, 1, 0, 0, 0 }));
    EXPECT_FALSE(ParseDate(dots.get(), u"1/2/2013").value);
    EXPECT_FALSE(ParseDate(dots.get(), u"1-2-2013").value);
}

// Oversized and odd entries must come back as null in reasonable time. There is no explicit time
// limit, so a parse whose work explodes would show up as a test that does not finish.
TEST_F(EntryGrammars, HostileEntries)
{
    Ref<BNFNode> date = BNFBaseHelper::CreateBNFDate(true);
    Ref<BNFNode> time = BNFBaseHelper::CreateBNFTime(true);
    const std::u16string digits(10000, u'9');
    const std::u16string spaces(100000, u' ');
    const std::u16string slashes(10000, u'/');
    std::u16string nonBmp;
    // Each of these digits lies beyond the BMP and takes two UTF-16 units, so the loop builds 2000
    // units, none of which counts as a digit.
    for (int i = 0; i < 1000; ++i)
        nonBmp += u"\U0001D7D7";
    const std::u16string nuls(1000, u'\0');
    // Several inputs begin like a valid entry and go wrong only at the end, such as "1", then
    // 100000 spaces, then "x". The parser has to get through the long run before it can refuse
    // them.
    const std::u16string inputs[] = {
        digits,
        digits + u"/1/2013",
        u"1/" + digits + u"/2013",
        u"1/2/" + digits,
        slashes,
        u"1" + slashes + u"2",
        spaces + u"x",
        u"1" + spaces + u"x",
        nonBmp,
        nuls,
        u"1/2/2013" + nuls,
        u"1:" + digits,
        digits + u":00",
        u"10:30" + spaces + u"pm" + spaces + u"x",
    };
    for (const std::u16string& input : inputs) {
        // Prints the length, as the text itself can run to more than 200000 characters.
        SCOPED_TRACE(input.size());
        EXPECT_FALSE(ParseDate(date.get(), input).value);
        EXPECT_FALSE(ParseTime(time.get(), input).value);
    }
    // White space inside an entry is allowed where a number may be spaced
    // from its separator, however much of it there is.
    Entry spaced = ParseDate(date.get(), u"1/" + spaces + u"2/" + spaces + u"2013");
    ASSERT_TRUE(spaced.value);
    EXPECT_EQ(FieldsOf(spaced.value.get()), (DateFields { 2013, 2, 1, 0, 0, 0 }));
    Entry spacedTime = ParseTime(time.get(), u"10:30" + spaces + u"pm");
    ASSERT_TRUE(spacedTime.value);
    // The long run of spaces between "30" and "pm" must not detach the suffix: 10 still becomes
    // 22.
    EXPECT_EQ(FieldsOf(spacedTime.value.get()).hour, 22);
}
