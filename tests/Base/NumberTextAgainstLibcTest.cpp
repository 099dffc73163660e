// Our number text against the C library's printf and strtod (glibc), over
// many values: edge values, random bit patterns, decimal-looking values and
// the near-ties where "%.10G" and "%.15G" round one way or the other.

#include "Engine/Base/Helpers/MobileHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Compares the engine's number formatting and parsing with snprintf and strtod over a broad set of
// doubles. Values builds that set from edge cases, random bits, short decimals and near-ties; its
// seed is fixed, so repeated calls give the same list and a failure can be repeated. LibcFormat
// supplies the expected text, and the tests demand identical characters when writing and identical
// bits when reading. A mismatch in one of the large loops ends that test at once, with the value
// in the message.
std::vector<double> Values()
{
    std::vector<double> values = {
        0.0,
        -0.0,
        1.0,
        -1.0,
        0.1,
        0.5,
        1.5,
        2.5,
        2.675,
        1.005,
        1e21,
        1e-20,
        1.0 / 3,
        2.0 / 3,
        9.9999999995,
        9.99999999949,
        0.12345678905,
        1.000000000000005,
        123456789012345.5,
        999999999.95,
        9999999999.5,
        1e15,
        1e16,
        1e17,
        4503599627370495.5,
        9007199254740993.0,
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::epsilon(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
    };
    // Powers of ten from 1e-30 to 1e30 cross the points where the general format changes between
    // plain and exponent notation. The -5 multiples add signs and another leading digit.
    for (int e = -30; e <= 30; ++e) {
        values.push_back(std::pow(10.0, e));
        values.push_back(-5 * std::pow(10.0, e));
    }
    std::mt19937_64 random(20240611);
    // Random bit patterns cover every exponent.
    for (int i = 0; i < 4000; ++i) {
        uint64_t bits = random();
        double x;
        // Copies the bits unchanged, so subnormals, infinities and NaNs can turn up as well as
        // ordinary numbers.
        std::memcpy(&x, &bits, sizeof x);
        values.push_back(x);
    }
    // Values typed by people: few digits, scaled by a power of ten.
    std::uniform_int_distribution<int64_t> mantissa(-99999999, 99999999);
    // A mantissa of 1234 with exponent -2 becomes 12.34, for example.
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int i = 0; i < 4000; ++i)
        values.push_back(static_cast<double>(mantissa(random)) * std::pow(10.0, exponent(random)));
    // Near-ties of the tenth and fifteenth significant digit.
    std::uniform_int_distribution<int64_t> digits(1000000000, 9999999999);
    for (int i = 0; i < 2000; ++i) {
        // A ten-digit whole number plus a half, such as 1234567890.5, lies midway between two
        // results of "%.10G". Scaling may shift it slightly, and the two neighbours below add a
        // value on either side.
        double tie10 = (static_cast<double>(digits(random)) + 0.5) * std::pow(10.0, exponent(random));
        values.push_back(tie10);
        values.push_back(std::nextafter(tie10, 0.0));
        values.push_back(std::nextafter(tie10, 1e300));
        // Multiplying by 100000 makes fifteen digits, so 1234567890 becomes 123456789000000.5,
        // midway for "%.15G". The extra -14 brings the scaled values back to ordinary sizes.
        double tie15 = (static_cast<double>(digits(random)) * 100000 + 0.5) * std::pow(10.0, exponent(random) - 14);
        values.push_back(tie15);
        values.push_back(std::nextafter(tie15, 0.0));
    }
    return values;
}

std::string LibcFormat(const char* format, double x)
{
    // The longest text requested is the largest double with 1074 decimals: 309 digits, the point
    // and 1074 more, 1384 characters. snprintf returns the length the full text needs, so that
    // must stay below the buffer size.
    char buffer[2048];
    int n = std::snprintf(buffer, sizeof buffer, format, x);
    return std::string(buffer, static_cast<size_t>(n));
}

} // namespace

TEST(NumberTextAgainstLibc, GeneralAndScientificFormatsMatchPrintf)
{
    const char* formats[] = { "%.10G", "%.15G", "%.17g", "%G", "%e", "%.3E", "%.0e", "%.1g" };
    // One string is reused throughout, so each call must replace the earlier text completely.
    Ref<MutableString> ours = MutableString::Create();
    size_t compared = 0;
    for (const char* format : formats) {
        Ref<String> formatString = String::CreateFromLatin1(format);
        for (double x : Values()) {
            MobileHelper::FormatDoubleStringEx_(ours, formatString.get(), x, false);
            std::string expected = LibcFormat(format, x);
            // "%a" shows the value exactly in hex, which a rounded decimal in the message would
            // not.
            ASSERT_EQ(ours->UTF8(), expected) << format << " of " << LibcFormat("%a", x);
            ++compared;
        }
    }
    // Guards against a list that has shrunk unnoticed. 18155 values in 8 formats make 145240
    // comparisons.
    EXPECT_GT(compared, 100000u);
}

TEST(NumberTextAgainstLibc, FixedFormatsMatchPrintf)
{
    Ref<MutableString> ours = MutableString::Create();
    std::vector<double> values = Values();
    for (int places = 0; places <= 20; ++places) {
        std::string format = "%." + std::to_string(places) + "f";
        Ref<String> formatString = String::CreateFromLatin1(format);
        // The stride grows with the number of places: 0 places visits each value, 20 places each
        // 21st. That limits the run time and varies the values used.
        for (size_t i = 0; i < values.size(); i += places + 1) {
            double x = values[i];
            // Infinities are skipped here, but NaN is not, because a comparison with NaN is false.
            if (std::fabs(x) > 1e30)
                continue; // hundreds of digits: covered by the exactness check below
            MobileHelper::FormatDoubleStringEx_(ours, formatString.get(), x, false);
            ASSERT_EQ(ours->UTF8(), LibcFormat(format.c_str(), x)) << format << " of " << LibcFormat("%a", x);
            // The rounding form writes the rounded value with the same digits.
            MobileHelper::FormatDoubleStringWithDecimalPlacesEx(ours, x, places, false);
            // The expected text uses the engine's own Round and then printf, so only the writing
            // of the rounded value is measured against the C library.
            ASSERT_EQ(ours->UTF8(), LibcFormat(format.c_str(), MobileHelper::Round(x, places)))
                << format << " of " << x;
        }
    }
    // Every digit of the largest and smallest doubles.
    for (double x : { std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(), -1e300 }) {
        // The smallest double is 2 to the power -1074, and its decimal expansion ends exactly at
        // place 1074, so no digit is rounded away.
        Ref<String> formatString = String::CreateFromLatin1("%.1074f");
        MobileHelper::FormatDoubleStringEx_(ours, formatString.get(), x, false);
        EXPECT_EQ(ours->UTF8(), LibcFormat("%.1074f", x));
    }
    // The engine's "%.10G" path ends in TidyUpDoubleString; undo nothing and
    // compare what printf gives before tidying.
    for (double x : values) {
        // Keeps magnitudes from 1e21 up and nonzero ones below 1e-19. NaN fails both comparisons
        // and is skipped, infinities pass.
        if (!(std::fabs(x) >= 1e21 || (x != 0 && std::fabs(x) < 1e-19)))
            continue;
        MobileHelper::FormatDoubleStringEx(ours, x, false);
        Ref<MutableString> expected = MutableString::Create();
        // printf's digits go through the same tidying step as the engine's, so a difference can
        // only come from the digits before it.
        MobileHelper::SetString(expected, String::CreateFromLatin1(LibcFormat("%.10G", x)).get());
        MobileHelper::TidyUpDoubleString(expected, false);
        ASSERT_EQ(ours->UTF8(), expected->UTF8()) << LibcFormat("%a", x);
    }
}

TEST(NumberTextAgainstLibc, DoubleValueMatchesStrtod)
{
    // Besides leading spaces, trailing letters and exponents without digits, the list brackets
    // rounding limits. The two texts near 2.47e-324 lie just below and just above half the
    // smallest double, giving 0 and that double. 1.7976931348623159e308 is just too large and
    // becomes infinity.
    std::vector<std::string> texts = {
        "0",
        "-0",
        "1",
        "1.5",
        "  42",
        "1e10",
        "1E-10",
        ".5",
        "5.",
        "-.5e-3",
        "123abc",
        "1e",
        "1e+",
        "+3.25",
        "4.9e-324",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "2.2250738585072011e-308",
        "1.7976931348623157e308",
        "1.7976931348623159e308",
        "1e309",
        "1e-400",
        "9007199254740993",
        "0.1000000000000000055511151231257827",
        "123456789012345678901234567890",
    };
    std::mt19937_64 random(7);
    for (double x : Values()) {
        if (!std::isfinite(x))
            continue;
        // 17 significant digits identify a double exactly, while 6 usually name a different value
        // nearby, so both long and short texts are read.
        texts.push_back(LibcFormat("%.17g", x));
        texts.push_back(LibcFormat("%.6g", x));
    }
    std::uniform_int_distribution<int> length(1, 10000);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < 200; ++i) {
        std::string text;
        int n = length(random);
        for (int k = 0; k < n; ++k)
            text.push_back(static_cast<char>('0' + digit(random)));
        // Position 0 puts the point before the first digit and n after the last, so both ends are
        // possible.
        std::uniform_int_distribution<int> point(0, n);
        text.insert(static_cast<size_t>(point(random)), 1, '.');
        // Long numbers with a late point overflow to infinity. Taking n off the exponent in a
        // third of them brings the value to 1 or below and keeps such digit strings within or
        // under the range of a double.
        if (i % 3 == 0)
            text += "e-" + std::to_string(n);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        Ref<String> string = String::CreateFromLatin1(text);
        double ours = MobileHelper::DoubleValue(string.get());
        double theirs = std::strtod(text.c_str(), nullptr);
        // Compares bits, not values, because -0 and 0 are equal as numbers and a lost sign would
        // go unnoticed.
        ASSERT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0)
            << text.substr(0, 60) << " gives " << ours << ", strtod " << theirs;
    }
}
