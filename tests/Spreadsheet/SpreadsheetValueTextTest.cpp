// General text of numbers and XML date-times of dates and serial numbers.
// The serial table of tests/readers/sheet_serial_datetimes.py (openpyxl and
// xlrd) is checked by SerialDateTimeReference.

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/SpreadsheetBase/SpreadsheetValueText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

using namespace kelmo;

namespace {

// Checks the general text of numbers, and date-times converted from dates and serials to XML text
// and back, against tables of inputs and exact strings. General turns the library's string into
// UTF-8 so that it compares by content with a literal, and leaves the localised flag off unless a
// test asks for it. DecimalComma changes the separator held by MobileHelper, which outlives a
// test, so it works as a scope guard. The date tests go from text to serial with the same epoch
// flag that made the text. The reference test at the end depends on a file named by an environment
// variable and skips without it.
std::string General(double value, bool localised = false)
{
    return SpreadsheetValueText::GetGeneralNumberString(value, localised)->UTF8();
}

// The old separator is read in the initialiser list, before the body sets the comma; the other
// order would save the comma itself. The destructor restores it even when an ASSERT leaves the
// test early.
class DecimalComma {
public:
    DecimalComma() : m_saved(MobileHelper::get_cDecimalSeparator()) { MobileHelper::set_cDecimalSeparator(u','); }
    ~DecimalComma() { MobileHelper::set_cDecimalSeparator(m_saved); }

private:
    char16_t m_saved;
};

TEST(SpreadsheetValueText, GeneralNumberText)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Rows sit on both sides of each change of form: 99999999999 stays plain while 1e11 takes an
    // exponent, and 1e-9 stays plain while 1e-10 does not. Plain text stops at nine decimals, so
    // 1.5e-9 becomes 0.000000002. The exponent form keeps six figures less trailing zeros, so
    // 9007199254740992 gives 9.0072E+15.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        { 0, "0" },
        { -0.0, "0" },
        { 1, "1" },
        { -3, "-3" },
        { 0.1, "0.1" },
        { 1.0 / 3, "0.333333333" },
        { -2.0 / 3, "-0.666666667" },
        { 10.5, "10.5" },
        { 0.1 + 0.2, "0.3" },
        { 99999999999, "99999999999" },
        { 123456789012, "1.23457E+11" },
        { -123456789012, "-1.23457E+11" },
        { 1e11, "1E+11" },
        { -1e11, "-1E+11" },
        { 1e-9, "0.000000001" },
        { 1.5e-9, "0.000000002" },
        { 1e-10, "1E-10" },
        { -1e-10, "-1E-10" },
        { 1e21, "1E+21" },
        { 9007199254740992.0, "9.0072E+15" },
        { 1e308, "1E+308" },
        { std::numeric_limits<double>::max(), "1.79769E+308" },
        { 5e-324, "4.94066E-324" },
        { std::numeric_limits<double>::quiet_NaN(), "#NUM!" },
        { inf, "#NUM!" },
        { -inf, "#NUM!" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(General(c.value), c.text);
    }
}

// Over values of every scale of the plain form, few and many digits: the
// text has at most 15 significant figures and 9 decimals, no trailing zeros,
// and reads back within the rounding those allow.
TEST(SpreadsheetValueText, GeneralNumberTextIsTheRoundedValue)
{
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937_64 rng(100000000000);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 200000; ++i) {
        // The cast comes before the subtraction because the remainder is unsigned: 0 - 9 would
        // wrap round instead of giving -9.
        const int scale = static_cast<int>(rng() % 21) - 9; // 1e-9 to 1e11
        double value = unit(rng) * std::pow(10.0, scale);
        if (i % 2)
            value = std::round(value * 100) / 100; // amounts of two decimals
        // Rounding to two decimals can turn a small value into zero, as 0.003 does. Zero and
        // magnitudes that take the exponent form are skipped, since the digit counts below suit
        // plain text.
        if (value == 0 || std::fabs(value) >= 1e11 || std::fabs(value) < 1e-9)
            continue;
        const std::string text = General(value);
        SCOPED_TRACE(testing::Message() << std::hexfloat << value << " " << text);
        const size_t point = text.find('.');
        int significant = 0;
        // Zeros count as significant only after the first digit from 1 to 9: "0.05" has one
        // figure, "10.5" has three.
        bool leading = true;
        for (char c : text) {
            if (c >= '1' && c <= '9')
                leading = false;
            if (c >= '0' && c <= '9' && !leading)
                ++significant;
        }
        ASSERT_LE(significant, 15);
        // Trailing zeros are wrong only after a point; a whole number such as "100" rightly ends
        // in one. For "0.125" the decimals are 5 - 1 - 1 = 3.
        if (point != std::string::npos) {
            ASSERT_LE(text.size() - point - 1, 9u);
            ASSERT_NE(text.back(), '0');
        }
        double back = 0;
        // from_chars reads "." whatever the C locale is, so the check does not depend on the
        // machine's settings.
        ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), back).ec, std::errc());
        // The bound adds half a unit of the ninth decimal, 5e-10, to a relative 5e-15 for fifteen
        // figures. Near 2e10 the relative part rules, at 1e-4; near 1 the fixed part does.
        ASSERT_LE(std::fabs(back - value), std::max(std::fabs(value) * 5e-15, 5e-10 + std::fabs(value) * 5e-15));
    }
    // Carries through nines, and rounding at the ninth decimal.
    EXPECT_EQ(General(0.9999999999), "1");
    EXPECT_EQ(General(-0.0000000014), "-0.000000001");
    // Eleven whole digits leave four decimals within fifteen figures, so .99998 carries up to the
    // next whole number. The result stays plain although 1e11 itself prints as 1E+11: the value
    // before rounding decides the form.
    EXPECT_EQ(General(99999999999.99998), "100000000000");
    EXPECT_EQ(General(99999999999.99), "99999999999.99");
    EXPECT_EQ(General(1234.56789012345678), "1234.567890123");
    EXPECT_EQ(General(-1096705987.11), "-1096705987.11");
}

TEST(SpreadsheetValueText, GeneralNumberTextTakesTheLocaleSeparatorOnlyWhenLocalised)
{
    // Stays in force to the end of the test, so the unlocalised calls below also run with a comma
    // set and show that the flag decides.
    DecimalComma comma;
    EXPECT_EQ(General(0.1, true), "0,1");
    EXPECT_EQ(General(123456789012, true), "1,23457E+11");
    EXPECT_EQ(General(1e-10, true), "1E-10");
    // File formats keep ".".
    EXPECT_EQ(General(0.1, false), "0.1");
    EXPECT_EQ(General(123456789012, false), "1.23457E+11");
}

TEST(SpreadsheetValueText, XMLDateTime)
{
    // The last day of 1899 is written as 1 January 1900 with its time kept, so the first and
    // second days of the table share one date text. Years past 9999 simply take a fifth digit.
    const struct {
        int32_t y, mo, d, h, mi, s;
        const char* text;
    } cases[] = {
        { 1899, 12, 31, 12, 30, 5, "1900-01-01T12:30:05.000" },
        { 1899, 12, 31, 0, 0, 0, "1900-01-01T00:00:00.000" },
        { 1900, 1, 1, 0, 0, 0, "1900-01-01T00:00:00.000" },
        { 2024, 2, 29, 23, 59, 59, "2024-02-29T23:59:59.000" },
        { 9999, 12, 31, 1, 2, 3, "9999-12-31T01:02:03.000" },
        { 10000, 1, 1, 0, 0, 0, "10000-01-01T00:00:00.000" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RefPtr<Date> date = MobileHelper::CreateDate(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_TRUE(date);
        EXPECT_EQ(SpreadsheetValueText::GetXMLDateTime(date.get())->UTF8(), c.text);
    }
    EXPECT_EQ(SpreadsheetValueText::GetXMLDateTime(nullptr)->UTF8(), "1900-01-01T00:00:00.000");
}

TEST(SpreadsheetValueText, SerialDateTimesInBothSystems)
{
    // In the 1900 system serial 1 is 1 January 1900; in the 1904 system serial 0 is 1 January
    // 1904, so 1462 = 366 + 3 * 365 + 1 falls on 2 January 1908. The serials 45366.5 and 43904.5
    // name the same noon.
    const struct {
        double serial;
        bool date1904;
        const char* text; // null: no date
    } cases[] = {
        { 0, false, "1900-01-01T00:00:00.000" },
        { 0.5, false, "1900-01-01T12:00:00.000" },
        { 1, false, "1900-01-01T00:00:00.000" },
        { 59, false, "1900-02-28T00:00:00.000" },
        { 60, false, "1900-02-28T00:00:00.000" }, // the fictitious 29 February
        { 61, false, "1900-03-01T00:00:00.000" },
        { 45366.5, false, "2024-03-15T12:00:00.000" },
        { 2958465, false, "9999-12-31T00:00:00.000" },
        { 1, true, "1904-01-02T00:00:00.000" },
        { 1462, true, "1908-01-02T00:00:00.000" },
        { 43904.5, true, "2024-03-15T12:00:00.000" },
        { -1, false, nullptr },
        { std::numeric_limits<double>::quiet_NaN(), true, nullptr },
        { std::numeric_limits<double>::infinity(), false, nullptr },
        { 1e300, false, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.serial << (c.date1904 ? " 1904" : " 1900"));
        RefPtr<MutableString> text = SpreadsheetValueText::GetSerialDateTime(c.serial, c.date1904);
        if (!c.text) {
            EXPECT_FALSE(text);
            continue;
        }
        ASSERT_TRUE(text);
        EXPECT_EQ(text->UTF8(), c.text);
        // Back from the text, for days of the system (not 31 Dec 1899, not
        // the fictitious leap day, which shows as 28 February).
        if (c.serial >= 1 && c.serial != 60) {
            // No row expects -1, so an output left unwritten fails the comparison.
            double back = -1;
            EXPECT_TRUE(SpreadsheetValueText::SerialFromXMLDateTime(text.get(), c.date1904, &back));
            // A billionth of a day is about 0.09 ms, finer than the milliseconds in the text.
            EXPECT_NEAR(back, c.serial, 1e-9);
        }
    }
    // The same day is 1,462 serials apart in the two systems.
    double s1900 = 0, s1904 = 0;
    Ref<String> day = String::Create(u"2024-03-15T00:00:00");
    ASSERT_TRUE(SpreadsheetValueText::SerialFromXMLDateTime(day.get(), false, &s1900));
    ASSERT_TRUE(SpreadsheetValueText::SerialFromXMLDateTime(day.get(), true, &s1904));
    EXPECT_EQ(s1900 - s1904, 1462);
}

TEST(SpreadsheetValueText, MalformedXMLDateTimesAreRefused)
{
    // Each text breaks one rule, such as a missing time, a one-digit month, an hour of 24 or a
    // point without digits. The last is well formed but lies before the 1904 system, which the
    // call below selects.
    const char16_t* cases[] = { u"", u"2024-03-15", u"2024-3-15T00:00:00", u"2024-02-30T00:00:00",
        u"2024-13-01T00:00:00", u"2024-01-01T24:00:00", u"2024-01-01T00:60:00", u"2024-01-01T00:00:00.",
        u"2024-01-01T00:00:00.5x", u"2024-01-01T00:00:00Z", u"1903-12-31T00:00:00" };
    for (const char16_t* text : cases) {
        Ref<String> s = String::Create(text);
        SCOPED_TRACE(s->UTF8());
        // The odd starting value shows that a refused text leaves the output untouched.
        double serial = -7;
        EXPECT_FALSE(SpreadsheetValueText::SerialFromXMLDateTime(s.get(), true, &serial));
        EXPECT_EQ(serial, -7);
    }
    double serial = 0;
    EXPECT_FALSE(SpreadsheetValueText::SerialFromXMLDateTime(nullptr, false, &serial));
    EXPECT_TRUE(
        SpreadsheetValueText::SerialFromXMLDateTime(String::Create(u"1900-02-29T00:00:00.000").get(), false, &serial));
    EXPECT_EQ(serial, 61); // the 1900 system's 29 February carries into March
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed parse
// the value returned is still 0.
double ParseDouble(const std::string& text)
{
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, std::errc()) << text;
    return value;
}

// Lines "system serial text" written by tests/readers/sheet_serial_datetimes.py
// from openpyxl's from_excel and xlrd's xldate_as_tuple; text "-" for a
// serial neither gives a date for.
TEST(SerialDateTimeReference, MatchesOpenpyxlAndXlrd)
{
    const char* path = std::getenv("KELMO_SHEET_SERIAL_CASES");
    if (!path || !*path)
        GTEST_SKIP() << "KELMO_SHEET_SERIAL_CASES not set (run tests/readers/sheet_serial_datetimes.py)";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    int checked = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string system, serial, text;
        // Lines with fewer than three words, blank ones included, are passed over and not counted.
        if (!(words >> system >> serial >> text))
            continue;
        SCOPED_TRACE(line);
        RefPtr<MutableString> ours = SpreadsheetValueText::GetSerialDateTime(ParseDouble(serial), system == "1904");
        EXPECT_EQ(ours ? ours->UTF8() : std::string("-"), text);
        ++checked;
    }
    // Without this, a file with no usable line would pass having compared nothing.
    EXPECT_GT(checked, 0);
    std::printf("checked %d serial date-times\n", checked);
}

} // namespace
