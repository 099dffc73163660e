// Rounding, comparison and number text of MobileHelper.

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

using namespace kelmo;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// NaN compares unequal to itself, so tests that expect a NaN number use std::isnan instead of
// EXPECT_EQ.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// IntToString answers null for a digit count it does not support. Showing that as text lets a
// failed check print a difference instead of ending the run on a null pointer.
std::string NumberUTF8(const String* s)
{
    return s ? s->UTF8() : std::string("<null>");
}

// Sets the engine's decimal separator for one test and puts "." back.
class DecimalSeparatorScope {
public:
    // The initialiser list runs before the body, so the old separator is read before the new one
    // replaces it.
    explicit DecimalSeparatorScope(char16_t separator) : m_previous(MobileHelper::get_cDecimalSeparator())
    {
        MobileHelper::set_cDecimalSeparator(separator);
    }
    // Restores the value read at construction, also when an ASSERT leaves the test early. The
    // separator is state shared by the tests in this program: one left at "," would change what
    // later localised formatting writes.
    ~DecimalSeparatorScope() { MobileHelper::set_cDecimalSeparator(m_previous); }

private:
    char16_t m_previous;
};

// Each call formats into a fresh string, so nothing carries over from an earlier case. With
// localise false the text keeps "." whatever separator the engine is set to.
std::string FormatEx(double x, bool localise = false)
{
    Ref<MutableString> m = MutableString::Create();
    MobileHelper::FormatDoubleStringEx(m, x, localise);
    return m->UTF8();
}

std::string FullPrecision(double x)
{
    Ref<MutableString> m = MutableString::Create();
    MobileHelper::FormatDoubleStringFullPrecisionEx(m, x, false);
    return m->UTF8();
}

std::string Places(double x, int32_t places, bool localise = false)
{
    Ref<MutableString> m = MutableString::Create();
    MobileHelper::FormatDoubleStringWithDecimalPlacesEx(m, x, places, localise);
    return m->UTF8();
}

// The string starts as "x=" and the expected texts keep that prefix, which pins that this
// formatter appends to its target. FormatDoubleStringEx_ replaces the old content instead.
std::string Engineering(double x, int32_t places)
{
    Ref<MutableString> m = MutableString::Create(u"x=");
    MobileHelper::FormatDoubleAsEngineeringStringEx(m, x, places);
    return m->UTF8();
}

// TidyUpDoubleString edits the string in place, so the text is copied into a mutable string first
// and read back from it.
std::string Tidy(const char16_t* text, bool localise = false)
{
    Ref<MutableString> m = MutableString::Create(text);
    MobileHelper::TidyUpDoubleString(m, localise);
    return m->UTF8();
}

// The Ref keeps the string alive while DoubleValue works on the raw pointer.
double Parse(const char16_t* text)
{
    Ref<String> s = String::Create(text);
    return MobileHelper::DoubleValue(s.get());
}

} // namespace

// Down and Up work on the magnitude, not along the number line: -2.675 goes down to -2.67 and
// -1.23456 goes up to -1.235. A value within a tiny distance of a step counts as being on it:
// 2.679999999999999 is nearly 268 hundredths, so Down gives 2.68, and 1.230000000000001 stays at
// 1.23 under Up.
TEST(MobileHelperRounding, RoundsToPlacesWithTheLastPlaceTolerance)
{
    // Unscoped, so the table can use the bare names and the trace prints the value as a number: 0
    // Nearest, 1 Down, 2 Up.
    enum Op { Nearest, Down, Up };
    struct Case {
        Op op;
        double x;
        int32_t places;
        double expected;
    };
    const Case cases[] = {
        { Nearest, 2.675, 2, 2.68 }, // stored just below, still rounds up
        { Nearest, 1.005, 2, 1.01 },
        { Nearest, -2.5, 0, -3 }, // halves away from zero
        { Nearest, 2.5, 0, 3 },
        { Nearest, 1.2345, 3, 1.235 },
        { Nearest, -1.2345, 3, -1.235 },
        { Down, 2.675, 2, 2.67 },
        { Down, 2.679999999999999, 2, 2.68 }, // a hair below the next step counts as reaching it
        { Down, -2.675, 2, -2.67 },
        { Up, -1.23456, 3, -1.235 },
        { Up, 1.23001, 2, 1.24 },
        { Up, 1.230000000000001, 2, 1.23 },
        { Nearest, 1234.5678, -3, 1235 }, // a negative count rounds to a whole number
        { Down, 1234.5678, -1, 1234 },
        { Nearest, 0.123456789012345678, 25, 0.12345678901234568 }, // counts above 20 act as 20
        { Nearest, 1e300, 5, 1e300 },
        { Nearest, 3e9 + 0.25, 1, 3e9 + 0.3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << c.op << " x " << c.x << " places " << c.places);
        // The last branch takes whatever is not Nearest or Down, so a new Op needs its own branch
        // here or it would be tested as RoundUp.
        double r = c.op == Nearest ? MobileHelper::Round(c.x, c.places)
            : c.op == Down         ? MobileHelper::RoundDown(c.x, c.places)
                                   : MobileHelper::RoundUp(c.x, c.places);
        // Allows a difference of four units in the last place, since a rounded value need not
        // match the literal bit for bit.
        EXPECT_DOUBLE_EQ(r, c.expected);
    }
    // Compared exactly, because the tolerant check above could not tell an ignored extra count
    // from a slightly different result.
    EXPECT_EQ(MobileHelper::Round(0.123456789012345678, 25), MobileHelper::Round(0.123456789012345678, 20));
}

TEST(MobileHelperRounding, ZeroResultsArePositiveAndNonFiniteValuesPassThrough)
{
    // -0.0 == 0.0 holds, so the equality check alone would accept a negative zero, which could
    // later print as "-0". Only signbit tells the two apart.
    for (double x : { -0.0001, -0.0, -0.004 }) {
        SCOPED_TRACE(x);
        double r = MobileHelper::Round(x, 2);
        EXPECT_EQ(r, 0.0);
        EXPECT_FALSE(std::signbit(r));
        EXPECT_FALSE(std::signbit(MobileHelper::RoundDown(x, 2)));
        // RoundUp gets only -0.0 here: it moves away from zero, so -0.0001 at two places is not
        // expected to end at zero.
        EXPECT_FALSE(std::signbit(MobileHelper::RoundUp(-0.0, 2)));
    }
    // A power of ten for such extreme counts overflows or vanishes, and infinity times zero is
    // NaN. The result for an infinity must therefore not depend on the place count.
    for (int32_t places : { -1'000'000'000, 0, 2, 1'000'000'000 }) {
        SCOPED_TRACE(places);
        EXPECT_EQ(MobileHelper::Round(kInf, places), kInf);
        EXPECT_EQ(MobileHelper::RoundDown(-kInf, places), -kInf);
        EXPECT_EQ(MobileHelper::RoundUp(kInf, places), kInf);
        EXPECT_TRUE(std::isnan(MobileHelper::Round(kNaN, places)));
    }
}

// Both counts describe the value, not its spelling: 123.4500 and 123.45 are the same double. Zeros
// in front are no figures, so 0.0012 has four places but two figures, and zeros closing a whole
// number do not count either: 1000 has one figure, 1500 two. A third has no short decimal form,
// and its count ends at sixteen.
TEST(MobileHelperRounding, DecimalPlacesAndSignificantFigures)
{
    struct Case {
        double x;
        int32_t places;
        int32_t figures;
    };
    const Case cases[] = {
        { 2.5, 1, 2 },
        { 0.125, 3, 3 },
        { 0.0012, 4, 2 },
        { -0.0012, 4, 2 },
        { 7, 0, 1 },
        { 123.4500, 2, 5 },
        { 1000, 0, 1 },
        { 1500, 0, 2 },
        { 0.00120, 4, 2 },
        { 0, 0, 0 },
        { 1.0 / 3, 16, 16 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(MobileHelper::DecimalPlaces(c.x), c.places);
        EXPECT_EQ(MobileHelper::SignificantFigures(c.x), c.figures);
    }
    // No digits to count in infinities and NaN; both answers must come back.
    for (double x : { kInf, -kInf, kNaN, -kNaN }) {
        SCOPED_TRACE(x);
        EXPECT_EQ(MobileHelper::SignificantFigures(x), 0);
        EXPECT_EQ(MobileHelper::DecimalPlaces(x), 0);
    }
    // The extremes of the range end too.
    EXPECT_EQ(MobileHelper::SignificantFigures(std::numeric_limits<double>::denorm_min()), 0);
    // Only a lower bound is pinned; the point is that the call returns for the largest double.
    EXPECT_GE(MobileHelper::SignificantFigures(std::numeric_limits<double>::max()), 1);
}

// The place to round at follows from the size of the number: 0.123456789 at 3 figures keeps three
// places. 0.1 + 0.2 is stored as 0.30000000000000004, and fifteen figures remove that tail.
TEST(MobileHelperRounding, RoundToSignificantFigures)
{
    struct Case {
        double x;
        int32_t figures;
        double expected;
    };
    const Case cases[] = {
        { 0.123456789, 3, 0.123 },
        { -0.123456789, 3, -0.123 },
        { 123.45, 5, 123.45 }, // already within the figures
        { 123456, 3, 123460 }, // magnitude above 10^k: only the units digit goes
        { 0, 3, 0 },
        { 0.1 + 0.2, 15, 0.3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_DOUBLE_EQ(MobileHelper::RoundToSignificantFigures(c.x, c.figures), c.expected);
    }
    EXPECT_EQ(MobileHelper::RoundToSignificantFigures(kInf, 15), kInf);
    EXPECT_EQ(MobileHelper::RoundToSignificantFigures(-kInf, 15), -kInf);
    EXPECT_TRUE(std::isnan(MobileHelper::RoundToSignificantFigures(kNaN, 15)));
    EXPECT_EQ(MobileHelper::RoundToSignificantFigures(0.5, 1'000'000'000), 0.5);
    // For an absurd negative count just a finite answer is required; its value is left open.
    EXPECT_TRUE(std::isfinite(MobileHelper::RoundToSignificantFigures(0.123, -1'000'000'000)));
}

TEST(MobileHelperCompare, CompareDoublesAndBooleans)
{
    EXPECT_EQ(MobileHelper::CompareDoubles(1, 2), -1);
    EXPECT_EQ(MobileHelper::CompareDoubles(2, 1), 1);
    EXPECT_EQ(MobileHelper::CompareDoubles(2, 2), 0);
    // NaN is neither less nor greater than 1, and that comes back as 0. A result of 0 therefore
    // does not prove the two numbers equal.
    EXPECT_EQ(MobileHelper::CompareDoubles(kNaN, 1), 0);
    EXPECT_EQ(MobileHelper::CompareDoubles(1, kNaN), 0);
    EXPECT_TRUE(MobileHelper::DoubleIsZero(-0.0));
    // NaN counts as zero here, in line with CompareDoubles, while 1e-300 does not: the check has
    // no tolerance.
    EXPECT_TRUE(MobileHelper::DoubleIsZero(kNaN));
    EXPECT_FALSE(MobileHelper::DoubleIsZero(1e-300));
    EXPECT_EQ(MobileHelper::CompareBooleans(true, true), 0);
    EXPECT_EQ(MobileHelper::CompareBooleans(false, true), -1);
    EXPECT_EQ(MobileHelper::CompareBooleans(true, false), 1);
    EXPECT_TRUE(MobileHelper::EqualsWithTolerance(1.0, 1.04, 0.05));
    EXPECT_FALSE(MobileHelper::EqualsWithTolerance(1.0, 1.06, 0.05));
}

TEST(MobileHelperCompare, CompareDoublesWithDecimalPlaces)
{
    // One past the largest int32_t, so a whole part cast to 32 bits would already be wrong for
    // this value.
    const double big = 2147483648.0; // 2^31: outside a 32-bit integer
    struct Case {
        double a;
        double b;
        int32_t places;
        int32_t expected;
    };
    const Case cases[] = {
        { 0.5, 2.3, 2, -1 }, // whole parts decide
        { 5.3, 0.5, 2, 1 },
        { 0.9999, 1.0, 3, 0 }, // rounding carries across the 0/1 boundary
        { 1.0, 0.9999, 3, 0 },
        { 0.9999, 1.0004, 3, 0 },
        { 0.9999, 1.7, 3, -1 }, // the side with whole part 1 keeps its fraction
        { 1.7, 0.2, 1, 1 },
        { 1.2341, 1.2344, 3, 0 },
        { 1.2341, 1.2344, 4, -1 },
        { 1.2344, 1.2341, 4, 1 },
        { 1.5, 1.9, 0, 0 }, // no places: whole parts only
        { -1.25, -1.35, 1, 1 },
        { 0.1234567891234, 0.1234567891235, 12, -1 }, // second nine-digit round
        { 0.1234567891234, 0.1234567891235, 11, 0 },
        // Whole parts beyond 32 bits are compared, not truncated to garbage.
        { big + 0.25, big + 0.75, 1, -1 },
        { big + 0.25, big + 0.25, 5, 0 },
        { 3e9, 4e9, 2, -1 },
        { -3e9, 3e9, 2, -1 },
        { 1e300, -1e300, 2, 1 },
        { 1e300, 1e300, 9, 0 },
        // Non-finite values order as CompareDoubles does.
        { kInf, 1, 3, 1 },
        { -kInf, 1, 3, -1 },
        { kInf, kInf, 3, 0 },
        { kNaN, 1, 3, 0 },
        { 1, kNaN, 3, 0 },
        // Huge place counts end quickly once both fractions are exhausted.
        { 0.1, 0.1, 1'000'000'000, 0 },
        { 0.1, 0.1 + 1e-16, 1'000'000'000, -1 },
        { 0.5, 0.5, std::numeric_limits<int32_t>::max(), 0 },
        { 0.5, 0.5, -1'000'000'000, 0 },
    };
    for (const Case& c : cases) {
        // Built as a message because several rows share the same numbers and differ only in the
        // place count.
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b << " at " << c.places);
        EXPECT_EQ(MobileHelper::CompareDoublesWithDP(c.a, c.b, c.places), c.expected);
    }
}

// The large limit belongs to the exponent form and the small one does not: 1e21 becomes "1E+21"
// while 1e20 is written out, and 1e-20 becomes "1E-20" while 1e-19 stays in plain form, where nine
// places leave just "0".
TEST(MobileHelperNumberText, FormatDoubleStringEx)
{
    struct Case {
        double x;
        const char* expected;
    };
    const Case cases[] = {
        { 1.0 / 3, "0.333333333" }, // at most nine places
        { 1e21, "1E+21" }, // large limit: exponent form
        { -1e21, "-1E+21" },
        { 1.5e22, "1.5E+22" },
        { 1e-20, "1E-20" }, // below the small limit
        { 0, "0" },
        { -0.0, "0" },
        { 1.5, "1.5" },
        { -2.25, "-2.25" },
        { 100, "100" },
        { 1e20, "100000000000000000000" },
        { 0.1 + 0.2, "0.3" }, // fifteen significant figures
        { 123456789.123, "123456789.123" },
        { 2.675, "2.675" },
        { 1e-19, "0" }, // inside the limits, below nine places
        { 12345678901234567.0, "12345678901234570" }, // only the units digit goes
        { kInf, "INF" },
        { -kInf, "-INF" },
        { kNaN, "NAN" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(FormatEx(c.x), c.expected);
    }
}

// The arguments after the value are the small limit, the large limit, the most places and the
// localise flag. One string serves the whole test, so each call must also replace the previous
// text.
TEST(MobileHelperNumberText, FormatDoubleStringEx2HonoursItsLimits)
{
    Ref<MutableString> m = MutableString::Create();
    // 1234.5 lies above the large limit of 1e3, yet "%G" picks its own layout and needs no
    // exponent for it with ten figures. 12345678901.5 has eleven whole digits, which is too many
    // for ten figures, so that one does get an exponent.
    MobileHelper::FormatDoubleStringEx2(m, 1234.5, 1e-3, 1e3, 9, false);
    EXPECT_EQ(m->UTF8(), "1234.5"); // "%.10G" then tidied
    MobileHelper::FormatDoubleStringEx2(m, 0.0005, 1e-3, 1e3, 9, false);
    EXPECT_EQ(m->UTF8(), "0.0005");
    MobileHelper::FormatDoubleStringEx2(m, 12345678901.5, 1e-3, 1e3, 9, false);
    EXPECT_EQ(m->UTF8(), "1.23456789E+10");
    MobileHelper::FormatDoubleStringEx2(m, 1.0 / 3, 1e-19, 1e21, 2, false);
    EXPECT_EQ(m->UTF8(), "0.33");
    // The place count is only an upper bound. A third stops after fifteen figures, however many
    // places are asked for.
    MobileHelper::FormatDoubleStringEx2(m, 1.0 / 3, 1e-19, 1e21, 1'000'000'000, false);
    EXPECT_EQ(m->UTF8(), "0.333333333333333"); // fifteen figures
    // A negative count acts like no places at all: 2.75 is written as the whole number 3.
    MobileHelper::FormatDoubleStringEx2(m, 2.75, 1e-19, 1e21, -1'000'000'000, false);
    EXPECT_EQ(m->UTF8(), "3");
    // Comparisons with NaN are false, so limit checks cannot be relied on to catch this value; it
    // has to be recognised on its own.
    MobileHelper::FormatDoubleStringEx2(m, kNaN, kNaN, kNaN, 9, false);
    EXPECT_EQ(m->UTF8(), "NAN");
}

// A number of at most 15 figures shows exactly those figures (and reads
// back as itself): the place counting showed some with the binary value's
// further digits (0.40548683432 as 0.40548683431999999). Longer numbers
// keep their rounding to 15 figures, separators their localising.
TEST(MobileHelperNumberText, FormatDoubleStringEx2ShowsFifteenFiguresAsThey)
{
    Ref<MutableString> m = MutableString::Create();
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        { 0.40548683432, "0.40548683432" },
        { -0.3920726674, "-0.3920726674" },
        { -85044401473.8478, "-85044401473.8478" },
        { 0.220006597844, "0.220006597844" },
        { 4316551.656984, "4316551.656984" },
        { 0.1 + 0.2, "0.3" }, // 17 figures: rounded to 15
        { 1.0 / 3, "0.333333333333333" },
        { 123456789012345.0, "123456789012345" },
        { 1e20, "100000000000000000000" },
        { 0.00001, "0.00001" },
        { 1.5e-7, "0.00000015" },
        { -2.5, "-2.5" },
        { 42, "42" },
        { 0, "0" },
    };
    for (const auto& c : cases) {
        MobileHelper::FormatDoubleStringEx2(m, c.value, 1e-19, 1e21, 19, false);
        EXPECT_EQ(m->UTF8(), c.shown) << c.value;
    }
    // Places past the most allowed round as before.
    MobileHelper::FormatDoubleStringEx2(m, 0.125, 1e-19, 1e21, 2, false);
    EXPECT_EQ(m->UTF8(), "0.13");
    {
        DecimalSeparatorScope comma(u',');
        // Localising swaps the separator and leaves the digits alone: they match the first row of
        // the table above.
        MobileHelper::FormatDoubleStringEx2(m, 0.40548683432, 1e-19, 1e21, 19, true);
        EXPECT_EQ(m->UTF8(), "0,40548683432");
    }
    // Random numbers of 1 to 15 figures, 1e-5 to 1e14: each shows figures
    // that read back as itself, never more than 15 of them.
    uint64_t state = 0x9E3779B97F4A7C15u;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int n = 0; n < 20000; ++n) {
        // The three draws are separate statements, which fixes their order and with it the numbers
        // tested.
        const int figures = 1 + int(next() % 15);
        const int exponent = -5 + int(next() % 20);
        // Ranges from 0 to 10^figures - 1, so the number may have fewer digits than drawn, and may
        // be 0.
        const uint64_t mantissa = next() % uint64_t(std::pow(10.0, figures));
        // Puts the first of the drawn figures at the power given by exponent: mantissa 123 with 3
        // figures and exponent -5 gives "123e-7", which is 1.23e-5. The lowest power is -5 - 15 +
        // 1 = -19, so the 19 places asked for below can hold the last digit. Reading the text
        // gives the double nearest to that decimal, which multiplying by a power of ten would not
        // guarantee.
        const std::string text = std::to_string(mantissa) + "e" + std::to_string(exponent - figures + 1);
        const double value = std::strtod(text.c_str(), nullptr);
        MobileHelper::FormatDoubleStringEx2(m, value, 1e-19, 1e21, 19, false);
        const std::string shown = m->UTF8();
        // ASSERT stops at the first bad number instead of reporting thousands. The exact
        // comparison is fair because a decimal of up to 15 figures survives the trip through a
        // double.
        ASSERT_EQ(std::strtod(shown.c_str(), nullptr), value) << text << " shown " << shown;
        // Counts digits from the first non-zero one on: "0.0012" gives 2 and "1005" gives 4. The
        // sign and the point are skipped because they are not digits.
        size_t digits = 0;
        bool leading = true;
        for (char ch : shown)
            if (ch >= '0' && ch <= '9' && !(leading && ch == '0')) {
                ++digits;
                leading = false;
            }
        size_t trailing = 0; // whole-number zeros are not figures
        if (shown.find('.') == std::string::npos)
            for (auto it = shown.rbegin(); it != shown.rend() && *it == '0'; ++it)
                ++trailing;
        // For "1500" this is 4 - 2 = 2 figures. For "0" no digit was counted but one trailing zero
        // was, and std::min keeps the unsigned subtraction from wrapping around.
        ASSERT_LE(digits - std::min(digits, trailing), 15u) << text << " shown " << shown;
    }
}

// FormatDoubleString, FormatDoubleStringWithDecimalPlaces and DoubleString take no flag and follow
// the engine's separator. The Ex forms follow it only when asked to.
TEST(MobileHelperNumberText, LocalisedTextUsesTheEngineSeparatorBothWays)
{
    DecimalSeparatorScope comma(u',');
    Ref<MutableString> m = MutableString::Create();
    MobileHelper::FormatDoubleString(m, 1.5);
    EXPECT_EQ(m->UTF8(), "1,5");
    MobileHelper::FormatDoubleString(m, 1.5e22);
    EXPECT_EQ(m->UTF8(), "1,5E+22");
    MobileHelper::FormatDoubleString(m, 2.0);
    EXPECT_EQ(m->UTF8(), "2");
    MobileHelper::FormatDoubleStringWithDecimalPlaces(m, 2.675, 2);
    EXPECT_EQ(m->UTF8(), "2,68");
    EXPECT_EQ(MobileHelper::DoubleString(0.5)->UTF8(), "0,50");
    // Without localisation the text keeps ".".
    EXPECT_EQ(FormatEx(1.5, false), "1.5");
    EXPECT_EQ(Places(1.25, 1, false), "1.3");
    // This form has no localise argument and writes "." even while the engine is set to ",".
    EXPECT_EQ(Engineering(1.25, 1), "x=1.3E+00");
    // Reading: the separator is the decimal point; thousands separators stop
    // the number.
    EXPECT_EQ(Parse(u"1,5"), 1.5);
    // "." still reads as a decimal point while "," is set, so 1.234 is taken and the "," after it
    // ends the number.
    EXPECT_EQ(Parse(u"1.234,5"), 1.234);
    EXPECT_EQ(Tidy(u"1,500", true), "1,5");
    EXPECT_EQ(Tidy(u"1500", true), "1500");
}

// Unlike the general formatter, this one keeps the zeros that fill the places, drops the minus
// sign when the result rounds to zero, and writes infinity and NaN in lower case.
TEST(MobileHelperNumberText, DecimalPlacesAndFullPrecision)
{
    EXPECT_EQ(Places(2.675, 2), "2.68");
    EXPECT_EQ(Places(2.5, 0), "3");
    EXPECT_EQ(Places(-0.0001, 2), "0.00");
    EXPECT_EQ(Places(1.5, 5), "1.50000");
    EXPECT_EQ(Places(1234.5, -3), "1235"); // a negative count writes a whole number
    EXPECT_EQ(Places(kInf, 2), "inf");
    EXPECT_EQ(Places(kNaN, 2), "nan");
    // A hostile count is capped where every further digit is 0.
    std::string huge = Places(1.0 / 3, 1'000'000'000);
    // The 2 stands for "0."; the rest are the digits after the point.
    EXPECT_EQ(huge.size(), 2u + static_cast<size_t>(NumberText::kMaxFormatPlaces));
    // These are the digits of the double nearest to a third, which leaves the run of threes after
    // sixteen of them. The expansion of a double is finite, so the capped text ends in zeros.
    EXPECT_EQ(huge.substr(0, 21), "0.3333333333333333148");
    EXPECT_EQ(huge.back(), '0');

    // "%.2lf" of the value itself: no rounding step first.
    EXPECT_EQ(MobileHelper::DoubleString(2.675)->UTF8(), "2.67");
    EXPECT_EQ(MobileHelper::DoubleString(-1)->UTF8(), "-1.00");

    struct Case {
        double x;
        const char* expected;
    };
    // A third gets eleven places here, against nine from FormatDoubleStringEx, and 1e-10 already
    // takes the exponent form.
    const Case cases[] = {
        { 0.1, "0.1" },
        { 123.456, "123.456" },
        { 42, "42" },
        { -7.25, "-7.25" },
        { 1.0 / 3, "0.33333333333" },
        { 1e14, "100000000000000" },
        { 1.5e14, "150000000000000" },
        { 1e-10, "1E-10" },
        { 0, "0" },
        { kInf, "INF" },
        { -kInf, "-INF" },
        { kNaN, "NAN" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(FullPrecision(c.x), c.expected);
    }
}

TEST(MobileHelperNumberText, EngineeringForm)
{
    struct Case {
        double x;
        int32_t places;
        const char* expected;
    };
    // The count sets the places of the mantissa: -12345 is -1.2345E+04, and two places leave
    // -1.23. Negative counts give one place. The smallest int32_t is included because it cannot be
    // negated without overflow. The exponent has at least two digits and grows when needed, as in
    // E+100 and E-324.
    const Case cases[] = {
        { -12345, 2, "x=-1.23E+04" },
        { 0.00012, -3, "x=1.2E-04" },
        { 0, 2, "x=0.00E+00" },
        { 9.9996, 3, "x=10.000E+00" }, // not renormalised after rounding
        { 1e100, 1, "x=1.0E+100" },
        { std::numeric_limits<double>::denorm_min(), 2, "x=4.94E-324" },
        { 1.5, -1'000'000'000, "x=1.5E+00" },
        { 1.5, std::numeric_limits<int32_t>::min(), "x=1.5E+00" },
        { 2, 1'000'000'000, "" }, // checked by length below
        // Infinity never leaves a divide-by-ten loop; it is written as such.
        { kInf, 2, "x=INF" },
        { -kInf, 2, "x=-INF" },
        { kNaN, 2, "x=NAN" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        std::string text = Engineering(c.x, c.places);
        if (*c.expected)
            EXPECT_EQ(text, c.expected);
        else
            EXPECT_EQ(text.size(), 2u + 2u + static_cast<size_t>(NumberText::kMaxFormatPlaces) + 4u);
    }
}

// Removes zeros at the end of the fraction, a point left with nothing after it, and zeros leading
// the exponent, of which one digit must remain: "1.2300E+05" becomes "1.23E+5" and "3E+00" becomes
// "3E+0". Zeros of a whole number have to stay, or "100" would turn into 1.
TEST(MobileHelperNumberText, TidyUpDoubleString)
{
    struct Case {
        const char16_t* text;
        const char* expected;
    };
    const Case cases[] = {
        { u"1.500000", "1.5" },
        { u"2.000", "2" },
        { u"1.2300E+05", "1.23E+5" },
        { u"3E+00", "3E+0" },
        { u"1.0E-07", "1E-7" },
        { u"100", "100" },
        { u"0.", "0" },
        { u"1e010", "1e10" },
        { u"-0.250", "-0.25" },
        { u"INF", "INF" },
        { u"", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Tidy(c.text), c.expected);
    }
}

// Skips leading white space, including the no-break space, then takes the longest decimal number
// and ignores the rest. An exponent without digits is dropped, so "1e+" is 1, and "0x1A" gives 0
// because reading stops at the x. Exponents too long for an integer must saturate rather than
// wrap: "0.000001e999999999999" is infinity.
TEST(MobileHelperNumberText, DoubleValueReadsTheLeadingNumber)
{
    struct Case {
        const char16_t* text;
        double expected;
    };
    const Case cases[] = {
        { u"12.5", 12.5 },
        { u"  \t12.5abc", 12.5 },
        { u"\u00A0 5", 5 },
        { u"-1e3", -1000 },
        { u"+7", 7 },
        { u"1e", 1 },
        { u"1e+", 1 },
        { u".5", 0.5 },
        { u"5.", 5 },
        { u"5.e2", 500 },
        { u"-.25", -0.25 },
        { u"1,234", 1 }, // thousands separators are not skipped
        { u"abc", 0 },
        { u"", 0 },
        { u".", 0 },
        { u"-", 0 },
        { u"inf", 0 }, // only decimal numbers are read
        { u"nan", 0 },
        { u"0x1A", 0 },
        { u"1e400", kInf },
        { u"-1e400", -kInf },
        { u"1e-400", 0 },
        { u"1e99999999999999999999", kInf },
        { u"0.000001e999999999999", kInf },
        { u"4.9e-324", std::numeric_limits<double>::denorm_min() },
        { u"1.7976931348623157e308", std::numeric_limits<double>::max() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Ref<String>(String::Create(c.text))->UTF8());
        EXPECT_EQ(Parse(c.text), c.expected);
    }
    EXPECT_EQ(MobileHelper::DoubleValue(nullptr), 0);
    // The sign of a zero survives reading, although the rounding functions remove it.
    EXPECT_TRUE(std::signbit(Parse(u"-0")));
}

TEST(MobileHelperNumberText, DoubleValueOfTenThousandDigits)
{
    std::u16string ones(10'000, u'1');
    EXPECT_EQ(Parse(ones.c_str()), kInf);
    // A one with 9,999 zeros is 1e9999, far above the largest double, and the exponent brings it
    // back to 1. Digits and exponent therefore have to be combined before the range is judged.
    std::u16string scaled = u"1" + std::u16string(9'999, u'0') + u"e-9999";
    EXPECT_EQ(Parse(scaled.c_str()), 1.0);
    std::u16string tiny = u"0." + std::u16string(9'999, u'0') + u"1";
    EXPECT_EQ(Parse(tiny.c_str()), 0.0);
    // Digits far beyond double precision still round correctly.
    std::u16string third = u"0." + std::u16string(10'000, u'3');
    EXPECT_EQ(Parse(third.c_str()), 1.0 / 3);
    // The final 1 lies far below half a step of the double 0.5, so it must not change the result.
    std::u16string half = u"0.5" + std::u16string(10'000, u'0') + u"1";
    EXPECT_EQ(Parse(half.c_str()), 0.5);
}

// Text such as "abc" matches itself although both sides read as 0. Since unreadable text also
// reads as 0, equal zeros prove nothing, and "0" and "0.0" do not match.
TEST(MobileHelperNumberText, EqualsNumeric)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool expected;
    };
    const Case cases[] = {
        { u"1.0", u"1", true },
        { u"abc", u"abc", true },
        { u"0", u"0.0", false }, // zero never counts as a numeric match
        { u"2", u"3", false },
        { u"1e2", u"100", true },
    };
    for (const Case& c : cases) {
        Ref<String> a = String::Create(c.a);
        Ref<String> b = String::Create(c.b);
        SCOPED_TRACE(a->UTF8() + " / " + b->UTF8());
        EXPECT_EQ(MobileHelper::EqualsNumeric(a.get(), b.get()), c.expected);
    }
    Ref<String> one = String::Create(u"1");
    EXPECT_TRUE(MobileHelper::EqualsNumeric(nullptr, nullptr));
    EXPECT_FALSE(MobileHelper::EqualsNumeric(one.get(), nullptr));
    EXPECT_FALSE(MobileHelper::EqualsNumeric(nullptr, one.get()));
}

TEST(MobileHelperNumberText, IntegersAsText)
{
    EXPECT_EQ(NumberUTF8(MobileHelper::IntToString(7, 2).get()), "07");
    EXPECT_EQ(NumberUTF8(MobileHelper::IntToString(7, 1).get()), "7");
    // The sign takes one of the two positions, so no zero is added.
    EXPECT_EQ(NumberUTF8(MobileHelper::IntToString(-5, 2).get()), "-5");
    EXPECT_EQ(NumberUTF8(MobileHelper::IntToString(123, 0).get()), "123");
    EXPECT_EQ(NumberUTF8(MobileHelper::IntToString(std::numeric_limits<int32_t>::min(), 0).get()), "-2147483648");
    // Three digits and a negative count are refused with null, not with a shortened or padded
    // text.
    EXPECT_EQ(MobileHelper::IntToString(7, 3), nullptr);
    EXPECT_EQ(MobileHelper::IntToString(7, -1), nullptr);

    struct Case {
        const char16_t* format;
        int32_t value;
        const char* expected;
    };
    // The first integer conversion takes the value and other conversions stay as written, as does
    // "%*d", whose width would need a second argument. The length modifier narrows the value: 257
    // under "%hhu" is 257 - 256 = 1. The last expected text is split in two because a hex escape
    // would otherwise swallow the digit 1 that follows it.
    const Case cases[] = {
        { u"%04d", 42, "0042" },
        { u"%-4d|", 42, "42  |" },
        { u"%+d", 42, "+42" },
        { u"%x", -1, "ffffffff" },
        { u"%#X", 255, "0XFF" },
        { u"%o", 8, "10" },
        { u"%hhu", 257, "1" },
        { u"%ld", -3, "-3" },
        { u"n=%d%%", 5, "n=5%" },
        { u"%s %d", 3, "%s 3" }, // a conversion of another kind stays text
        { u"%d %d", 3, "3 %d" }, // one argument, one conversion
        { u"%*d", 3, "%*d" },
        { u"%f", 3, "%f" },
        { u"%", 3, "%" },
        { u"%5", 3, "%5" },
        { u"\u00e9%d", 1,
            "\xc3\xa9"
            "1" },
    };
    for (const Case& c : cases) {
        Ref<String> format = String::Create(c.format);
        SCOPED_TRACE(format->UTF8());
        EXPECT_EQ(NumberUTF8(MobileHelper::IntString(format.get(), c.value).get()), c.expected);
    }
    // A hostile width is capped rather than allocated.
    Ref<String> wide = String::Create(u"%999999999999d");
    EXPECT_EQ(MobileHelper::IntString(wide.get(), 1)->Length(), static_cast<uint32_t>(NumberText::kMaxFieldWidth));
    EXPECT_EQ(NumberUTF8(MobileHelper::IntString(nullptr, 1).get()), "");
    EXPECT_EQ(NumberUTF8(MobileHelper::IntStringLiteral(KSTR("[%d]"), 9).get()), "[9]");

    // The box forms work on the boxed string.
    ObjectRef box;
    MobileHelper::IntToString_(box, 5, 2);
    EXPECT_EQ(NumberUTF8(box.Str()), "05");
    // Nine digits are not supported; the box keeps its "05" instead of being cleared.
    MobileHelper::IntToString_(box, 6, 9);
    EXPECT_EQ(NumberUTF8(box.Str()), "05");
    MobileHelper::FormatIntStringLiteral_(box, KSTR("#%d"), 6);
    EXPECT_EQ(NumberUTF8(box.Str()), "#6");
}

TEST(MobileHelperNumberText, RunTimeDoubleFormats)
{
    struct Case {
        const char16_t* format;
        double value;
        const char* expected;
    };
    // These follow printf on the exact stored value, without the tolerance of Round: 9.95 is
    // stored slightly below and prints as 9.9, and 0.5 prints as 0 because an exact half goes to
    // the even digit. The width includes the sign, so "+0002.50" is eight characters.
    const Case cases[] = {
        { u"%.3f", 2.5, "2.500" },
        { u"%+08.2f", 2.5, "+0002.50" },
        { u"%.10G", 1e21, "1E+21" },
        { u"%e", 12345.678, "1.234568e+04" },
        { u"%g", 0.0001, "0.0001" },
        { u"%.0f", 0.5, "0" },
        { u"%.2F", kInf, "INF" },
        { u"v=%.1f%%", 9.95, "v=9.9%" },
        { u"%d", 1.5, "%d" },
        { u"%a", 1.0, "0x1p+0" },
    };
    for (const Case& c : cases) {
        Ref<String> format = String::Create(c.format);
        SCOPED_TRACE(format->UTF8());
        // Starts with text in it, to pin that the formatter replaces the content rather than
        // adding to it.
        Ref<MutableString> m = MutableString::Create(u"old");
        MobileHelper::FormatDoubleStringEx_(m, format.get(), c.value, false);
        EXPECT_EQ(m->UTF8(), c.expected);
    }
    DecimalSeparatorScope comma(u',');
    Ref<MutableString> m = MutableString::Create();
    MobileHelper::FormatDoubleStringLiteralEx(m, KSTR("a.b %.2f"), 1.5, true);
    EXPECT_EQ(m->UTF8(), "a.b 1,50"); // only the number is localised
}

TEST(MobileHelperNumberText, NumberTextIgnoresTheProcessLocale)
{
    const char* names[] = { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8" };
    const char* set = nullptr;
    // Copied into a string because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    std::string previous = setlocale(LC_NUMERIC, nullptr);
    for (const char* name : names) {
        // Returns null and changes nothing when the locale is not installed, so the skip below has
        // nothing to restore. The first name that works ends the search.
        if ((set = setlocale(LC_NUMERIC, name)))
            break;
    }
    if (!set)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    Ref<MutableString> m = MutableString::Create();
    MobileHelper::FormatDoubleStringEx_(m, KSTR("%+08.2f"), 2.5, false);
    std::string flagged = m->UTF8();
    MobileHelper::FormatDoubleStringEx(m, 1.5, false);
    std::string plain = m->UTF8();
    double parsed = Parse(u"1.5");
    // The results are collected first and the locale is put back before they are checked. It
    // belongs to the whole process: the strtod calls in the random number test would stop at "."
    // if a decimal comma stayed set.
    setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(flagged, "+0002.50");
    EXPECT_EQ(plain, "1.5");
    EXPECT_EQ(parsed, 1.5);
}
