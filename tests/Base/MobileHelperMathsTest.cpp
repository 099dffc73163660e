/*
 * Checks the numeric, sorting, string and diagnostic helpers of MobileHelper together with
 * AngleHelper. Most tests run a table of cases through one helper and compare with constants, the
 * standard library or a property such as sortedness, with a trace naming the failing row. The
 * search tests hand BinaryChop a callback that counts its calls, so that termination is checked as
 * well as the answer. The array sorts work on small reference-counted items, whose counts show
 * whether an element was lost or held too long, and on comparators that are random or hostile.
 * Random data comes from fixed seeds, so failures repeat.
 */
#include "Engine/Base/Drawing/AngleHelper.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Same value, NaN matching NaN and the sign of zero counting.
::testing::AssertionResult SameDouble(double actual, double expected)
{
    // NaN is unequal even to itself and so needs its own branch. The signbit check is there
    // because 0.0 == -0.0 is true.
    bool same = std::isnan(expected) ? std::isnan(actual)
                                     : (actual == expected && std::signbit(actual) == std::signbit(expected));
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected;
}

std::string UTF8(const String& s)
{
    return s.UTF8();
}

} // namespace

// ---- Numbers ----

TEST(MobileHelperMaths, EvenAndOddRoundAwayFromZero)
{
    // A value that already fits stays, others move to the next even or odd integer away from zero:
    // 1.5 gives 2 and 3, -3.2 gives -4 and -5. Zero is even, and its odd result is 1. Near 4.5e15
    // doubles still hold every integer, so there the step from ...497 to ...498 must be exact.
    struct Case {
        double x, even, odd;
    } cases[] = {
        { 1.5, 2, 3 },
        { 2, 2, 3 },
        { -1, -2, -1 },
        { -2, -2, -3 },
        { 0, 0, 1 },
        { -0.5, -2, -1 },
        { 0.1, 2, 1 },
        { 3, 4, 3 },
        { -3.2, -4, -5 },
        // Beyond 2^53 every double is even; no integer conversion is involved.
        { 1e300, 1e300, 1e300 },
        { -1e300, -1e300, -1e300 },
        { 4503599627370497.0, 4503599627370498.0, 4503599627370497.0 },
        { kInf, kInf, kInf },
        { -kInf, -kInf, -kInf },
        { kNaN, kNaN, kNaN },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_TRUE(SameDouble(MobileHelper::Even(c.x), c.even));
        EXPECT_TRUE(SameDouble(MobileHelper::Odd(c.x), c.odd));
    }
}

TEST(MobileHelperMaths, IsValidDoubleRefusesInfinitiesAndNaN)
{
    EXPECT_TRUE(MobileHelper::IsValidDouble(0));
    // The limits of the finite range are valid: the most negative double here, the smallest
    // subnormal on the next line.
    EXPECT_TRUE(MobileHelper::IsValidDouble(-1.7976931348623157e308));
    EXPECT_TRUE(MobileHelper::IsValidDouble(4.9e-324));
    EXPECT_FALSE(MobileHelper::IsValidDouble(kInf));
    EXPECT_FALSE(MobileHelper::IsValidDouble(-kInf));
    EXPECT_FALSE(MobileHelper::IsValidDouble(kNaN));
}

TEST(MobileHelperMaths, AverageMedianAndMode)
{
    // Empty input gives 0 for all three. Among equally frequent values the mode is the one that
    // appears first, so { 5, 3, 3, 5 } gives 5. The average may overflow to infinity, but the
    // median of the same two values may not.
    struct Case {
        const char* what;
        std::vector<double> values;
        double average, median, mode;
    } cases[] = {
        { "empty", {}, 0, 0, 0 },
        { "one", { 7 }, 7, 7, 7 },
        { "odd count", { 3, 1, 2 }, 2, 2, 3 },
        { "even count", { 4, 1, 3, 2 }, 2.5, 2.5, 4 },
        { "first of two modes", { 1, 2, 2, 3, 3 }, 2.2, 2, 2 },
        { "no repeats: the first", { 4, 5, 6 }, 5, 5, 4 },
        { "later value more frequent", { 9, 1, 1, 9, 1 }, 4.2, 1, 1 },
        { "order of appearance decides", { 5, 3, 3, 5 }, 4, 4, 5 },
        { "signed zeros are equal", { -0.0, 1, 0.0 }, 1.0 / 3, 0, -0.0 },
        // The mean of the two middle values must not overflow.
        { "near the top of the range", { 1.7e308, 1.7e308 }, kInf, 1.7e308, 1.7e308 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Median reorders its input and the table is const, so each row works on a copy.
        std::vector<double> values = c.values;
        EXPECT_DOUBLE_EQ(MobileHelper::Average(values.data(), uint32_t(values.size())), c.average);
        // Mode has to run before Median. On the sorted { 3, 3, 5, 5 } the first of the two modes
        // would be 3 instead of 5. SameDouble also checks that -0.0, the first of two equal zeros,
        // comes back with its sign.
        EXPECT_TRUE(SameDouble(MobileHelper::Mode(values.data(), uint32_t(values.size())), c.mode));
        EXPECT_DOUBLE_EQ(MobileHelper::Median(values.data(), uint32_t(values.size())), c.median);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "Median sorts in place";
    }
}

TEST(MobileHelperMaths, ModeComparesExactlySoNaNMatchesNothing)
{
    // Both values occur twice, but each NaN counts as a single occurrence, so 7 wins with two
    // although a NaN comes first.
    double twoNaNs[] = { kNaN, 7, kNaN, 7 };
    EXPECT_EQ(MobileHelper::Mode(twoNaNs, 4), 7);
    // Here each value counts once, and the tie goes to the first, the NaN.
    double onlyNaN[] = { kNaN, 1 };
    EXPECT_TRUE(std::isnan(MobileHelper::Mode(onlyNaN, 2)));
    // Near-equal values are different values.
    double close[] = { 0.1 + 0.2, 0.3, 0.3 };
    // 0.1 + 0.2 is 0.30000000000000004 as a double. It stays a group of one, against two for 0.3.
    EXPECT_EQ(MobileHelper::Mode(close, 3), 0.3);
}

TEST(MobileHelperMaths, ModeOfManyValuesIsNotQuadratic)
{
    // Every value from 0 to 99999 occurs twice, and the extra 42 makes that one the single winner
    // with three. Comparing every pair would take about 2e10 steps, which shows as a test that
    // hardly finishes.
    std::vector<double> values(200000);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = double(i % 100000);
    values.push_back(42);
    EXPECT_EQ(MobileHelper::Mode(values.data(), uint32_t(values.size())), 42);
}

TEST(MobileHelperMaths, InverseHyperbolicFunctionsHoldOverTheWholeRange)
{
    // Reference values computed independently (gnumeric).
    struct Case {
        // The arguments are those where the textbook logarithm formulas break. For -1e8, x +
        // sqrt(x² + 1) cancels almost completely; for 1e200 the square overflows; for 1e-20 adding
        // 1 loses the argument. The tolerance is absolute and set per row: 1e-35 around 1e-20
        // still asks for about 15 digits. Near 1, atanh magnifies the rounding of its argument,
        // hence the loose 1e-6.
        const char* what;
        double (*f)(double);
        double x, expected, tolerance;
    } cases[] = {
        { "asinh(-1e8)", MobileHelper::ASinh, -1e8, -19.113827924512310807, 1e-12 },
        { "asinh(1e200)", MobileHelper::ASinh, 1e200, 461.21016577936908212, 1e-12 },
        { "asinh(1e-20)", MobileHelper::ASinh, 1e-20, 1e-20, 1e-35 },
        { "asinh(-2)", MobileHelper::ASinh, -2, -1.4436354751788103, 1e-15 },
        { "acosh(1e200)", MobileHelper::ACosh, 1e200, 461.21016577936908212, 1e-12 },
        { "acosh(1)", MobileHelper::ACosh, 1, 0, 0 },
        { "acosh(2)", MobileHelper::ACosh, 2, 1.3169578969248166, 1e-15 },
        { "atanh(0.5)", MobileHelper::ATanh, 0.5, 0.54930614433405484573, 1e-15 },
        { "atanh(-1e-20)", MobileHelper::ATanh, -1e-20, -1e-20, 1e-35 },
        { "atanh(0.9999999999)", MobileHelper::ATanh, 0.9999999999, 11.859499013869, 1e-6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.f(c.x), c.expected, c.tolerance);
    }
    // The poles at 1 and -1 give infinities. Arguments outside the domain give NaN, not a clamped
    // value.
    EXPECT_EQ(MobileHelper::ATanh(1), kInf);
    EXPECT_EQ(MobileHelper::ATanh(-1), -kInf);
    EXPECT_TRUE(std::isnan(MobileHelper::ATanh(1.5)));
    EXPECT_TRUE(std::isnan(MobileHelper::ACosh(0.5)));
    EXPECT_EQ(MobileHelper::ASinh(-kInf), -kInf);
}

TEST(MobileHelperMaths, ComplementaryErrorFunctionStaysWithinItsFit)
{
    // The fit's fractional error is below 1.2e-7 everywhere.
    for (double x = -6; x <= 6; x += 0.01) {
        // The bound scales with the expected value. At x = 6 erfc is about 2e-17, and a fixed
        // bound of 1.2e-7 would accept even 0 there.
        double expected = std::erfc(x);
        ASSERT_NEAR(MobileHelper::ComplementaryErrorFunction(x), expected, 1.2e-7 * expected) << x;
    }
    EXPECT_NEAR(MobileHelper::ComplementaryErrorFunction(0), 1, 1.2e-7);
}

TEST(MobileHelperMaths, NormalDistribution)
{
    // Reference values computed independently (gnumeric), to the fit's 1e-7.
    struct Case {
        double x, mean, sd;
        // True asks for the probability up to x, false for the density at x. Both rows for 42 use
        // the same z of 1.333, with results 0.9088 and 0.1093.
        bool cumulative;
        double expected;
    } cases[] = {
        { 1, 0, 1, true, 0.8413447460685429486 },
        { 42, 40, 1.5, true, 0.90878878027413213017 },
        { 42, 40, 1.5, false, 0.109340049783995746505 },
        { -3, 0, 1, true, 0.0013498980316300945263 },
        { 0, 0, 1, false, 0.3989422804014327 },
        { 5, 5, 2, true, 0.5 },
        { 60, 0, 1, true, 1 },
        { -60, 0, 1, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.mean << " " << c.sd << " " << c.cumulative);
        double p = MobileHelper::NormalDistribution(c.x, c.mean, c.sd, c.cumulative);
        EXPECT_NEAR(p, c.expected, 1e-7);
        // The tolerance above would let 1.00000005 through, which is no probability. The density
        // rows pass as well because their standard deviations are large enough; below about 0.4
        // the peak of a density exceeds 1.
        EXPECT_LE(p, 1);
    }
}

// ---- Annuities ----

TEST(MobileHelperMaths, AnnuityFormulas)
{
    // Reference values computed independently (gnumeric PMT, PV, FV).
    struct Case {
        // Money received and money paid have opposite signs: 1000 received and repaid over 10
        // periods without interest is a payment of -100. The rate is per period, so 0.08 / 12 is a
        // yearly 8% charged monthly, and the last argument is true when payments fall at the start
        // of a period. A rate of 0 needs its own rows because the usual formula divides by the
        // rate. For the future value without interest, 12 * 50 + 100 gives 700.
        const char* what;
        double actual, expected;
    } cases[] = {
        { "payment, no interest", MobileHelper::Payment(0, 10, 1000, 0, false), -100 },
        { "payment", MobileHelper::Payment(0.08 / 12, 10, 10000, 0, false), -1037.0320893591521756 },
        { "payment in advance", MobileHelper::Payment(0.05, 10, 800, 0, true), -98.67015235463367278 },
        { "present value", MobileHelper::PrincipleValue(0.08 / 12, 240, 500, 0, false), -59777.145851188021904 },
        { "present value, no interest", MobileHelper::PrincipleValue(0, 10, -100, 50, false), 950 },
        { "future value in advance", MobileHelper::FutureValue(0.06 / 12, 10, -200, -500, true), 2581.403374060179154 },
        { "future value", MobileHelper::FutureValue(0.05, 10, -100, 1000, false), -371.10537322255859394 },
        { "future value, no interest", MobileHelper::FutureValue(0, 12, -50, -100, false), 700 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Relative for large amounts, with a floor of 1 so that small ones do not get an
        // impossibly tight bound.
        EXPECT_NEAR(c.actual, c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected)));
    }
}

TEST(MobileHelperMaths, RateValueSolvesForThePayment)
{
    // The first and fourth rows differ only in the guess and must reach the same rate. In the last
    // row 12 payments of 500 make exactly 5000 + 1000, so the rate is 0.
    struct Case {
        double n, p, pv, fv;
        bool type;
        double guess, expected;
    } cases[] = {
        { 10, -100, 800, 0, false, 0, 0.042774978035111461596 },
        { 48, -200, 8000, 0, false, 0, 0.007701472488202043822 },
        { 60, -1000, 50000, 0, true, 0, 0.00640798577778380708 },
        { 10, -100, 800, 0, false, 0.5, 0.042774978035111461596 },
        // The answer is a rate of 0, where 1 + rate keeps little of the rate.
        { 12, -500, 5000, 1000, false, 0.5, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.p << " " << c.pv << " guess " << c.guess);
        double rate = MobileHelper::RateValue(c.n, c.p, c.pv, c.fv, c.type, c.guess);
        EXPECT_NEAR(rate, c.expected, 1e-9);
        // Putting the rate back into Payment checks the equation itself, not just the reference
        // value.
        EXPECT_NEAR(MobileHelper::Payment(rate, c.n, c.pv, c.fv, c.type), c.p, 1e-9);
    }
}

// The number of periods is not rounded: 10.588 is a valid answer.
TEST(MobileHelperMaths, NPerValueSolvesForThePayment)
{
    // Reference values computed independently (gnumeric NPER).
    EXPECT_NEAR(MobileHelper::NPerValue(0.01, -100, 1000, 0, false), 10.588644459423235997, 1e-8);
    EXPECT_NEAR(MobileHelper::NPerValue(0.01, -100, -1000, 10000, true), 59.67386567429462559, 1e-8);
}

TEST(MobileHelperMaths, SearchesWithoutAnAnswerFail)
{
    // Payment and present value of one sign: no rate gives the payment. The
    // search reaches rates where the payment is NaN, which must not pass for
    // a match.
    EXPECT_TRUE(std::isnan(MobileHelper::RateValue(10, 100, 800, 0, false, 0)));
    // With a fractional period count, a power such as (-0.5)^10.5 is NaN, so rates below -1 have
    // no payment at all here.
    EXPECT_TRUE(std::isnan(MobileHelper::RateValue(10.5, 100, 800, 0, false, 0)));
    EXPECT_TRUE(std::isnan(MobileHelper::RateValue(7.3, 5, 5, 5, true, 0)));
    // No payment: the start of the period search is not a number.
    EXPECT_TRUE(std::isnan(MobileHelper::NPerValue(0.01, 0, 1000, 0, false)));
    EXPECT_TRUE(std::isnan(MobileHelper::NPerValue(0.01, 0, 1000, 1000, false)));
}

namespace {

// Passes each call on to a plain function together with its index, beginning at 0, so that a test
// function can change its answer as the search goes on. The value pointer must be set before the
// search starts, since Callback calls it unchecked.
struct CountingCallback : BinaryChopHelper {
    uint64_t calls = 0;
    double (*value)(double x, uint64_t call) = nullptr;
    double Callback(double x) override { return value(x, calls++); }
};

} // namespace

TEST(MobileHelperMaths, BinaryChopAlwaysEnds)
{
    struct Case {
        const char* what;
        double (*value)(double, uint64_t);
        // Tells whether the search must return a finite number. The noise row only has to end with
        // some finite value, and the infinite row changes sign near 1e10, which counts as a
        // crossing.
        bool answers;
    } cases[] = {
        { "increasing", [](double x, uint64_t) { return 3 * x - 1; }, true },
        { "decreasing", [](double x, uint64_t) { return 5 - x * x * x; }, true },
        { "NaN everywhere", [](double, uint64_t) { return kNaN; }, false },
        { "NaN away from the start", [](double x, uint64_t) { return x > 0.15 ? kNaN : -1.0; }, false },
        { "below the target for ever", [](double, uint64_t call) { return -1.0 - double(call); }, false },
        { "above the target for ever", [](double, uint64_t call) { return 1.0 + double(call); }, false },
        { "infinite values", [](double x, uint64_t) { return x < 1e10 ? -kInf : kInf; }, true },
        { "noise", [](double x, uint64_t call) { return std::sin(x * 1e9 + double(call)) * 1e3; }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingCallback callback;
        callback.value = c.value;
        // Looks for the input whose value is 0, starting at 0.1 with a first step of 0.1 and
        // comparing to ten places.
        double x = MobileHelper::BinaryChop(0, callback, 0.1, 0.1, 10);
        // The cap on steps is what guarantees an end when the value never approaches the target.
        // The two calls on top allow for evaluations outside the counted steps.
        EXPECT_LE(callback.calls, MobileHelper::kMaxBinaryChopSteps + 2);
        EXPECT_EQ(std::isfinite(x), c.answers) << x;
    }
    CountingCallback increasing;
    increasing.value = [](double x, uint64_t) { return 3 * x - 1; };
    // 3x - 1 is 0 at one third.
    EXPECT_NEAR(MobileHelper::BinaryChop(0, increasing, 0.1, 0.1, 10), 1.0 / 3, 1e-10);
}

TEST(MobileHelperMaths, BinaryChopKeepsWholePartsApartAtOne)
{
    // 1.7 and 0.99999999999 differ in their whole parts: they must not meet
    // to ten places, or the search stops at its start.
    CountingCallback identity;
    identity.value = [](double x, uint64_t) { return x; };
    // The target itself rounds to 1.0000000000 at ten places, so its whole part changes under
    // rounding while its fraction becomes 0.
    EXPECT_NEAR(MobileHelper::BinaryChop(0.99999999999, identity, 1.7, 0.1, 10), 1.0, 1e-9);
}

TEST(MobileHelperMaths, UpdateInputWalksOutThenBisects)
{
    // The function changes all four variables, so each call below continues from the state the
    // previous one left.
    double current = 1, low = 0, high = 1, step = 1;
    // Below the target at the top: walk up, doubling the step.
    EXPECT_TRUE(MobileHelper::UpdateInput(-1, 0, current, low, high, step));
    EXPECT_EQ(current, 2);
    EXPECT_EQ(high, 2);
    EXPECT_EQ(step, 2);
    // Above: bisect towards low, halving the step.
    EXPECT_TRUE(MobileHelper::UpdateInput(1, 0, current, low, high, step));
    // Halfway between low 0 and the current 2. The current value becomes the new high before the
    // move.
    EXPECT_EQ(current, 1);
    EXPECT_EQ(high, 2);
    EXPECT_EQ(step, 1);
    // Below, not at the top: bisect towards high.
    EXPECT_TRUE(MobileHelper::UpdateInput(-1, 0, current, low, high, step));
    EXPECT_EQ(low, 1);
    // The old current value 1 becomes low, and the midpoint of 1 and 2 is 1.5.
    EXPECT_EQ(current, 1.5);
    // A step below the spacing of doubles leaves the input where it is.
    double a = 1, b = std::nextafter(1.0, 2.0), s = 1e-30;
    double c = a;
    // False reports that the input did not move. A caller that went on would evaluate the same
    // point again and again.
    EXPECT_FALSE(MobileHelper::UpdateInput(1, 0, c, a, b, s));
}

// ---- Angles ----

TEST(AngleHelper, NormalizeBringsAnglesIntoRange)
{
    // The upper end is excluded in both ranges: 360 becomes 0, and 180 becomes -180 in the signed
    // form. For -1e-20 adding a full turn rounds to exactly 360 or 2π, which lies outside the
    // range, so the result has to be 0. Inverting 0 likewise gives 0, not a full turn.
    constexpr double T = AngleHelper::kTwoPi;
    struct Case {
        const char* what;
        double actual, expected;
    } cases[] = {
        { "degrees -30 positive", AngleHelper::NormalizeDegrees(-30, true), 330 },
        { "degrees 190 signed", AngleHelper::NormalizeDegrees(190, false), -170 },
        { "degrees 360 positive", AngleHelper::NormalizeDegrees(360, true), 0 },
        { "degrees -180 signed", AngleHelper::NormalizeDegrees(-180, false), -180 },
        { "degrees 180 signed", AngleHelper::NormalizeDegrees(180, false), -180 },
        { "degrees 725 positive", AngleHelper::NormalizeDegrees(725, true), 5 },
        { "degrees -1e-20 positive", AngleHelper::NormalizeDegrees(-1e-20, true), 0 },
        { "radians -1 positive", AngleHelper::NormalizeRadians(-1, true), -1 + T },
        { "radians 7 positive", AngleHelper::NormalizeRadians(7, true), 7 - T },
        { "radians 2π positive", AngleHelper::NormalizeRadians(T, true), 0 },
        { "radians 4 signed", AngleHelper::NormalizeRadians(4, false), 4 - T },
        { "radians -1e-20 positive", AngleHelper::NormalizeRadians(-1e-20, true), 0 },
        { "rotate 350 by 20", AngleHelper::RotateDegrees(350, 20, true), 10 },
        { "rotate 10 back by 20", AngleHelper::RotateDegrees(10, 20, false), 350 },
        { "rotate 1 radian by 6", AngleHelper::RotateRadians(1, 6, true), 7 - T },
        { "invert 90 degrees", AngleHelper::InvertDegrees(90), 270 },
        { "invert 0 radians", AngleHelper::InvertRadians(0), 0 },
        { "invert 1 radian", AngleHelper::InvertRadians(1), T - 1 },
        { "half turn", AngleHelper::RadiansToDegrees(AngleHelper::kPi), 180 },
        { "quarter turn", AngleHelper::DegreesToRadians(90), T / 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(c.actual, c.expected);
    }
}

TEST(AngleHelper, HugeAndNonFiniteAnglesEndInRange)
{
    // Stepping by whole turns never ends for infinities and makes no progress
    // for 1e300 (1e300 − 2π is 1e300).
    for (double x : { 1e300, -1e300, 1.7976931348623157e308, 123456789.0, -9.87654321e15, kInf, -kInf, kNaN }) {
        SCOPED_TRACE(x);
        double positive = AngleHelper::NormalizeRadians(x, true);
        double signedAngle = AngleHelper::NormalizeRadians(x, false);
        double degrees = AngleHelper::NormalizeDegrees(x, true);
        // Comparisons with NaN are false, so a NaN result fails these range checks too.
        EXPECT_TRUE(positive >= 0 && positive < AngleHelper::kTwoPi) << positive;
        EXPECT_TRUE(signedAngle >= -AngleHelper::kPi && signedAngle < AngleHelper::kPi) << signedAngle;
        EXPECT_TRUE(degrees >= 0 && degrees < 360) << degrees;
        // An infinity or NaN has no direction, so the positive forms settle on 0.
        if (!std::isfinite(x)) {
            EXPECT_EQ(positive, 0);
            EXPECT_EQ(degrees, 0);
        }
    }
    // Whole turns come off exactly: 1e6 turns and a bit is the bit.
    EXPECT_NEAR(AngleHelper::NormalizeDegrees(360e6 + 12.5, true), 12.5, 1e-7);
}

// ---- Sorting ----

namespace {

// Builds the same kinds of input for each element type: empty, single, swapped, ordered and all
// equal, then for each size random values, many duplicates from 0 to 5, and a run that rises and
// falls again. For int32_t the conversion of the 32-bit random numbers also yields negative
// values. The generator is taken by reference and moves on, so each call gives other data.
template <typename T> std::vector<std::vector<T>> SortInputs(std::mt19937& random)
{
    std::vector<std::vector<T>> inputs
        = { {}, { T(1) }, { T(2), T(1) }, { T(1), T(2), T(3) }, std::vector<T>(100, T(7)) };
    std::uniform_int_distribution<int> small(0, 5);
    for (size_t n : { 17u, 100u, 1000u, 10007u }) {
        std::vector<T> v(n);
        for (T& x : v)
            x = T(random());
        inputs.push_back(v);
        for (T& x : v)
            x = T(small(random));
        inputs.push_back(v);
        // For n = 17 this is 0 to 7, then 9 down to 1. Such a shape is awkward for sorts that take
        // their pivot from the middle or the ends.
        std::vector<T> organ(n);
        for (size_t i = 0; i < n; ++i)
            organ[i] = T(i < n / 2 ? i : n - i);
        inputs.push_back(organ);
    }
    return inputs;
}

} // namespace

TEST(MobileHelperMaths, NumericQuickSortsMatchTheStandardSort)
{
    // One generator serves all three loops, so changing the order of the loops changes the data
    // the later ones see.
    std::mt19937 random(1163);
    for (const auto& input : SortInputs<double>(random)) {
        SCOPED_TRACE(input.size());
        std::vector<double> ours = input, expected = input;
        MobileHelper::QuickSortDoubles(ours.data(), uint32_t(ours.size()));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ours, expected);
    }
    for (const auto& input : SortInputs<int32_t>(random)) {
        SCOPED_TRACE(input.size());
        std::vector<int32_t> ours = input, expected = input;
        MobileHelper::QuickSortINTs(ours.data(), uint32_t(ours.size()));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ours, expected);
    }
    for (const auto& input : SortInputs<uint32_t>(random)) {
        SCOPED_TRACE(input.size());
        std::vector<uint32_t> ours = input, expected = input;
        MobileHelper::QuickSortUINTs(ours.data(), uint32_t(ours.size()));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ours, expected);
    }
}

TEST(MobileHelperMaths, NumericQuickSortsCompareBySign)
{
    // Read as signed, 0xFFFFFFFF would be -1 and sort first. As unsigned it has to come last.
    uint32_t unsignedValues[] = { 0xFFFFFFFFu, 1, 0x80000000u };
    MobileHelper::QuickSortUINTs(unsignedValues, 3);
    EXPECT_EQ(unsignedValues[0], 1u);
    EXPECT_EQ(unsignedValues[2], 0xFFFFFFFFu);
    // A comparison by subtraction would overflow between INT32_MIN and 1 and put them in the wrong
    // order.
    int32_t signedValues[] = { 1, -1, INT32_MIN, INT32_MAX };
    MobileHelper::QuickSortINTs(signedValues, 4);
    EXPECT_EQ(signedValues[0], INT32_MIN);
    EXPECT_EQ(signedValues[1], -1);
    EXPECT_EQ(signedValues[3], INT32_MAX);
}

TEST(MobileHelperMaths, QuickSortExSortsOnlyItsInclusiveRange)
{
    double values[] = { 9, 5, 4, 3, 2, 1, 0 };
    // Positions 1 to 4 hold 5, 4, 3, 2. The smaller 1 and 0 behind them must stay where they are.
    MobileHelper::QuickSortDoublesEx(values, 1, 4);
    EXPECT_EQ(std::vector<double>(values, values + 7), (std::vector<double> { 9, 2, 3, 4, 5, 1, 0 }));
    // last <= first: nothing to do.
    MobileHelper::QuickSortDoublesEx(values, 5, 5);
    MobileHelper::QuickSortDoublesEx(values, 6, 0);
    EXPECT_EQ(std::vector<double>(values, values + 7), (std::vector<double> { 9, 2, 3, 4, 5, 1, 0 }));
    int32_t ints[] = { 3, 2, 1 };
    MobileHelper::QuickSortINTsEx(ints, 0, 1);
    EXPECT_EQ(std::vector<int32_t>(ints, ints + 3), (std::vector<int32_t> { 2, 3, 1 }));
    uint32_t uints[] = { 3, 2, 1 };
    MobileHelper::QuickSortUINTsEx(uints, 1, 2);
    EXPECT_EQ(std::vector<uint32_t>(uints, uints + 3), (std::vector<uint32_t> { 3, 1, 2 }));
    // With a count of 0 the pointer must not be touched.
    MobileHelper::QuickSortINTs(nullptr, 0);
}

TEST(MobileHelperMaths, QuickSortsOfAMillionOrderedValuesKeepTheStackShallow)
{
    // A first-element pivot with plain recursion would nest a million deep.
    const uint32_t n = 1000000;
    std::vector<double> ascending(n), descending(n);
    std::iota(ascending.begin(), ascending.end(), 0.0);
    for (uint32_t i = 0; i < n; ++i)
        descending[i] = double(n - i);
    MobileHelper::QuickSortDoubles(ascending.data(), n);
    MobileHelper::QuickSortDoubles(descending.data(), n);
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
    EXPECT_TRUE(std::is_sorted(descending.begin(), descending.end()));
    EXPECT_EQ(descending.front(), 1);

    std::vector<int32_t> ints(n);
    // n - i is computed unsigned and is at least 1. Only after the conversion is 500000 taken off,
    // which gives 500000 down to -499999.
    for (uint32_t i = 0; i < n; ++i)
        ints[i] = int32_t(n - i) - 500000;
    MobileHelper::QuickSortINTs(ints.data(), n);
    EXPECT_TRUE(std::is_sorted(ints.begin(), ints.end()));
    std::vector<uint32_t> uints(n);
    std::iota(uints.begin(), uints.end(), 0u);
    MobileHelper::QuickSortUINTs(uints.data(), n);
    EXPECT_TRUE(std::is_sorted(uints.begin(), uints.end()));
    EXPECT_EQ(uints[n - 1], n - 1);
}

TEST(MobileHelperMaths, QuickSortDoublesSurvivesNaN)
{
    std::vector<double> values = { 3, kNaN, 1, kNaN, 2, -kInf, kInf, 0 };
    // Five doublings turn 8 values into 256, so the two NaNs become 64 and the one infinity 32.
    // Inserting from a copy is needed because a vector's own range is not a valid source for its
    // insert.
    for (int i = 0; i < 5; ++i) {
        std::vector<double> copy = values;
        values.insert(values.end(), copy.begin(), copy.end());
    }
    MobileHelper::QuickSortDoubles(values.data(), uint32_t(values.size()));
    // Only the contents are checked. NaN has no place in the order, so there is no sorted result
    // to compare with, but no element may be lost or overwritten.
    EXPECT_EQ(std::count_if(values.begin(), values.end(), [](double x) { return std::isnan(x); }), 64);
    EXPECT_EQ(std::count(values.begin(), values.end(), kInf), 32);
}

namespace {

// An element with a sort key and a tag that tells apart elements of equal key. Construction goes
// through Create, which hands the first reference to the caller's Ref.
class Item final : public Object {
public:
    static Ref<Item> Create(int32_t key, int32_t tag = 0) { return adoptRef(new Item(key, tag)); }
    int32_t key;
    int32_t tag;

private:
    Item(int32_t k, int32_t t) : key(k), tag(t) { }
};

struct ByKey : SortHelper {
    uint64_t comparisons = 0;
    int32_t Compare(Object* a, Object* b) override
    {
        ++comparisons;
        // The cast is unchecked, so these comparators may only be used on arrays that hold nothing
        // but Items.
        int32_t x = static_cast<Item*>(a)->key, y = static_cast<Item*>(b)->key;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
};

// Answers at random: no order at all.
struct Erratic : SortHelper {
    // The fixed seed makes the same senseless answers come back in each run.
    std::mt19937 random { 7 };
    int32_t Compare(Object*, Object*) override { return int32_t(random() % 3) - 1; }
};

// The adversary of McIlroy's "A Killer Adversary for Quicksort": keys are
// fixed only when a comparison needs them, chosen so that the sort's pivot
// is always the smallest candidate left.
struct Adversary : SortHelper {
    // Indexed by Item key, so the keys must be distinct and run from 0 to n - 1. Each entry starts
    // at n, the undecided value, which is above every number that solid can hand out.
    std::vector<int32_t> value;
    int32_t gas;
    int32_t solid = 0;
    // The undecided element most recently compared, which is likely to be the pivot.
    int32_t candidate = 0;
    uint64_t comparisons = 0;
    explicit Adversary(int32_t n) : value(size_t(n), n), gas(n) { }
    int32_t Compare(Object* a, Object* b) override
    {
        ++comparisons;
        int32_t x = static_cast<Item*>(a)->key, y = static_cast<Item*>(b)->key;
        // When both are undecided one has to be fixed: x if it is the candidate, otherwise y. It
        // receives the next smallest number, so a pivot treated this way splits off almost
        // nothing.
        if (value[x] == gas && value[y] == gas)
            value[x == candidate ? x : y] = solid++;
        if (value[x] == gas)
            candidate = x;
        else if (value[y] == gas)
            candidate = y;
        // A fixed value never changes and undecided ones stay above all fixed ones, so earlier
        // answers remain true and the sort faces a consistent order.
        return value[x] < value[y] ? -1 : (value[x] > value[y] ? 1 : 0);
    }
};

} // namespace

TEST(MobileHelperMaths, QuickSortArraySortsByTheComparatorAndKeepsReferences)
{
    std::mt19937 random(5);
    Ref<MutableArray> array = MutableArray::Create();
    std::vector<RefPtr<Item>> items;
    for (int32_t i = 0; i < 2000; ++i) {
        // 2000 elements share 300 keys, so there are many ties. The tag records the insertion
        // position.
        items.push_back(Item::Create(int32_t(random() % 300), i));
        array->Add(items.back().get());
    }
    ByKey byKey;
    MobileHelper::QuickSortArray(array.get(), &byKey);
    ASSERT_EQ(array->Count(), 2000u);
    for (uint32_t i = 1; i < array->Count(); ++i)
        ASSERT_LE(array->At<Item>(i - 1)->key, array->At<Item>(i)->key);
    std::vector<int32_t> tags;
    for (uint32_t i = 0; i < array->Count(); ++i)
        tags.push_back(array->At<Item>(i)->tag);
    // Sorted tags must read 0 to 1999. A duplicated or dropped element would break the sequence
    // even if the keys looked right.
    std::sort(tags.begin(), tags.end());
    for (int32_t i = 0; i < 2000; ++i)
        ASSERT_EQ(tags[size_t(i)], i) << "every element exactly once";
    // Each element is held by the test and by the array, no more, no less.
    for (const RefPtr<Item>& item : items)
        ASSERT_EQ(item->RefCount(), 2u);

    // An order-less comparator gives some order, never a lost element.
    Erratic erratic;
    // Runs on the array sorted above. Only the count and the references are checked, as there is
    // no right order here.
    MobileHelper::QuickSortArray(array.get(), &erratic);
    ASSERT_EQ(array->Count(), 2000u);
    for (const RefPtr<Item>& item : items)
        ASSERT_EQ(item->RefCount(), 2u);

    Ref<MutableArray> empty = MutableArray::Create();
    MobileHelper::QuickSortArray(empty.get(), &byKey);
    EXPECT_EQ(empty->Count(), 0u);
}

TEST(MobileHelperMaths, QuickSortArrayResistsAnAdversary)
{
    // Against a comparator that fixes keys as the sort goes, a quicksort
    // without a fallback does about n²/2 comparisons.
    const int32_t n = 20000;
    Ref<MutableArray> array = MutableArray::Create(uint32_t(n));
    for (int32_t i = 0; i < n; ++i)
        array->Add(Item::Create(i).get());
    Adversary adversary(n);
    MobileHelper::QuickSortArray(array.get(), &adversary);
    // The bound is 12 million comparisons; n²/2 would be 200 million. 15 is log2 of 20000 rounded
    // up, and 40 is a generous constant factor.
    EXPECT_LT(adversary.comparisons, uint64_t(40) * uint64_t(n) * 15) << "O(n log n)";
    // The order is judged by the values the adversary settled on. Elements left undecided all hold
    // n and compare as equal.
    for (uint32_t i = 1; i < uint32_t(n); ++i)
        ASSERT_LE(
            adversary.value[size_t(array->At<Item>(i - 1)->key)], adversary.value[size_t(array->At<Item>(i)->key)]);

    // The keys it settled on are a worst case for the numeric sorts too.
    std::vector<int32_t> killer = adversary.value;
    MobileHelper::QuickSortINTs(killer.data(), uint32_t(killer.size()));
    EXPECT_TRUE(std::is_sorted(killer.begin(), killer.end()));
}

TEST(MobileHelperMaths, QuickSortArrayExAndRearrangeArray)
{
    Ref<MutableArray> array = MutableArray::Create();
    for (int32_t key : { 4, 3, 2, 1, 0 })
        array->Add(Item::Create(key).get());
    uint32_t permutation[] = { 0, 1, 2, 3, 4 };
    ByKey byKey;
    // Sorts indices instead of objects, over the inclusive range 1 to 3. The keys there are 3, 2,
    // 1, so the indices become 3, 2, 1, while 0 and 4 stay.
    MobileHelper::QuickSortArrayEx(array.get(), permutation, &byKey, 1, 3);
    EXPECT_EQ(std::vector<uint32_t>(permutation, permutation + 5), (std::vector<uint32_t> { 0, 3, 2, 1, 4 }));
    // Objects do not move until the array is rearranged.
    EXPECT_EQ(array->At<Item>(1)->key, 3);
    // Slot 1 receives the object from slot 3, with key 1, and slot 3 the one from slot 1. The keys
    // then read 4, 1, 2, 3, 0.
    MobileHelper::RearrangeArray(array.get(), permutation);
    std::vector<int32_t> keys;
    for (uint32_t i = 0; i < array->Count(); ++i)
        keys.push_back(array->At<Item>(i)->key);
    EXPECT_EQ(keys, (std::vector<int32_t> { 4, 1, 2, 3, 0 }));

    // A permutation pointing outside the array changes nothing.
    uint32_t bad[] = { 0, 1, 2, 3, 5 };
    // The last valid index is 4. The 5 makes the whole call do nothing instead of moving some of
    // the elements.
    MobileHelper::RearrangeArray(array.get(), bad);
    EXPECT_EQ(array->At<Item>(4)->key, 0);
}

// ---- Strings and diagnostics ----

TEST(MobileHelperMaths, LocalizeStringLooksUpTheDefaultTable)
{
    RefPtr<String> month = MobileHelper::LocalizeString(KSTR("JANUARY"));
    ASSERT_TRUE(month);
    EXPECT_EQ(UTF8(*month), "January");
    // A key missing from the table comes back as its own text; the second argument does not show
    // in the result.
    RefPtr<String> unknown = MobileHelper::LocalizeString(KSTR("NO_SUCH_KEY_X"), KSTR("ignored"));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(UTF8(*unknown), "NO_SUCH_KEY_X");
    EXPECT_FALSE(MobileHelper::LocalizeString(nullptr));
}

TEST(MobileHelperMaths, ReplaceCharactersInRange)
{
    // Start is limited to the length, so 5 on "abc" appends, and count to what remains. The rows
    // with 0xFFFFFFFF matter because start + count wraps in 32 bits: 2 + 0xFFFFFFFF is 1. A null
    // replacement only deletes.
    struct Case {
        const char16_t* text;
        uint32_t start, count;
        const char16_t* replacement;
        const char16_t* expected;
    } cases[] = {
        { u"abc", 5, 2, u"xy", u"abcxy" },
        { u"abcdef", 2, 100, nullptr, u"ab" },
        { u"abcdef", 1, 2, u"XYZ", u"aXYZdef" },
        { u"abcdef", 1, 0, u"XY", u"aXYbcdef" },
        { u"abcdef", 1, 0, nullptr, u"abcdef" },
        { u"abc", 3, 1, nullptr, u"abc" },
        { u"abc", 0xFFFFFFFFu, 0xFFFFFFFFu, u"!", u"abc!" },
        { u"abc", 2, 0xFFFFFFFFu, u"", u"ab" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "+" << c.count);
        Ref<MutableString> s = MutableString::Create(c.text);
        RefPtr<String> replacement = c.replacement ? RefPtr<String>(String::Create(c.replacement)) : nullptr;
        MobileHelper::ReplaceCharactersInRange(s.get(), c.start, c.count, replacement.get());
        EXPECT_TRUE(s->Equals(c.expected)) << UTF8(*s);
    }
    Ref<MutableString> self = MutableString::Create(u"abc");
    // The string is its own replacement, so its text must be read before it is changed: a + abc +
    // c gives "aabcc".
    MobileHelper::ReplaceCharactersInRange(self.get(), 1, 1, self.get());
    EXPECT_TRUE(self->Equals(u"aabcc"));
}

TEST(MobileHelperMaths, BinaryToStringDumpsHex)
{
    // Covers a printable byte, a control byte that shows as a dot, and a percent sign, which must
    // come out as itself and not act as a format directive.
    const uint8_t three[] = { 0x41, 0x0A, 0x25 };
    std::string expected = "0x0000 41 0a 25 ";
    // A row has 32 columns of three characters. The 29 unused ones are padded so that the text
    // part lines up.
    for (int i = 0; i < 29; ++i)
        expected += "   ";
    expected += "A.%\r\n";
    EXPECT_EQ(UTF8(MobileHelper::BinaryToString(three, 3)), expected);

    const uint8_t bytes[] = { 0x00, 0x7F, 0xE9, 0x20, 0x31, 0xFF };
    // Four bytes per row and at most ten rows. Bytes from 0x80 up are shown as the character of
    // the same code, so 0xE9 becomes é, and 0x7F passes through.
    EXPECT_EQ(UTF8(MobileHelper::BinaryToStringEx(bytes, 6, 4, 10)),
        "0x0000 00 7f e9 20 .\x7f\xC3\xA9 \r\n0x0004 31 ff       1\xC3\xBF\r\n");
    // A limit of one row cuts the dump without any mark that bytes are left.
    EXPECT_EQ(UTF8(MobileHelper::BinaryToStringEx(bytes, 6, 4, 1)), "0x0000 00 7f e9 20 .\x7f\xC3\xA9 \r\n");
    // A row width of 0 could never advance, so the result is empty. Null data gives the same,
    // whatever the count says.
    EXPECT_TRUE(MobileHelper::BinaryToStringEx(bytes, 6, 0, 10)->IsEmpty());
    EXPECT_TRUE(MobileHelper::BinaryToString(nullptr, 10)->IsEmpty());

    // The second row starts at 0x10000, which needs five digits: the offset field has to widen
    // past its usual four.
    std::vector<uint8_t> big(0x12345, 0x41);
    Ref<MutableString> dump = MobileHelper::BinaryToStringEx(big.data(), uint32_t(big.size()), 0x10000, 5);
    EXPECT_NE(UTF8(dump).find("\r\n0x10000 "), std::string::npos);
}

TEST(MobileHelperMaths, MatchStringWithReleaseTakesTheReference)
{
    Ref<String> hello = String::Create(u"Hello");
    RefPtr<String> given = hello.get();
    EXPECT_EQ(hello->RefCount(), 2u);
    // The match ignores case. The reference is moved in and released by the call, so the count is
    // back to 1 and the caller's pointer is null.
    EXPECT_TRUE(MobileHelper::MatchStringWithRelease(std::move(given), KSTR("hELLO")));
    EXPECT_FALSE(given);
    EXPECT_EQ(hello->RefCount(), 1u);

    // Null matches an empty string, but not "a".
    EXPECT_TRUE(MobileHelper::MatchStringWithRelease_(String::Create(u""), nullptr));
    EXPECT_FALSE(MobileHelper::MatchStringWithRelease(String::Create(u"a"), nullptr));
    EXPECT_FALSE(MobileHelper::MatchStringWithRelease(String::Create(u"a"), KSTR("b")));
}

TEST(MobileHelperMaths, MakeProperCaseWorksOnLetters)
{
    // The first letter after a non-letter is raised and the rest are lowered, so a hyphen, an
    // apostrophe or a digit starts a new word while a combining mark does not. The digraph U+01C6
    // becomes its title form U+01C5, not the full capital. A surrogate pair counts as one letter,
    // and a lone surrogate stays and separates. That literal is split because \xD800 would
    // otherwise swallow the a, b and c as hex digits.
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        { u"hello wORLD-2go", u"Hello World-2Go" },
        { u"m\u00fcller", u"M\u00fcller" },
        { u"M\u00dcLLER", u"M\u00fcller" },
        { u"\u00e9mile zola", u"\u00c9mile Zola" },
        { u"e\u0301mile", u"E\u0301mile" },
        // Marks outside the combining-diacritics blocks do not split a word.
        { u"\u0436\u0483\u0436", u"\u0416\u0483\u0436" },
        { u"a\u0903e", u"A\u0903e" },
        { u"o'neil", u"O'Neil" },
        { u"\u01c6emal", u"\u01c5emal" },
        { u"\u03b1\u03b2\u03b3 \u0394\u0395", u"\u0391\u03b2\u03b3 \u0394\u03b5" },
        { u"\U00010428\U00010428", u"\U00010400\U00010428" },
        { u"\xD800"
          u"abc",
            u"\xD800"
            u"Abc" },
        { u"", u"" },
    };
    for (const Case& c : cases) {
        Ref<MutableString> s = MutableString::Create(c.text);
        // Taken before the call, as the string is changed in place and the trace should show the
        // input.
        SCOPED_TRACE(UTF8(*s));
        MobileHelper::MakeProperCase(s.get());
        EXPECT_TRUE(s->Equals(c.expected)) << UTF8(*s);
    }
}

TEST(MobileHelperMaths, VerifyAndReportError)
{
    EXPECT_TRUE(MobileHelper::Verify(true, true));
    EXPECT_FALSE(MobileHelper::Verify(true, false));
    // Reports go to standard error, never into a command's output.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // A check that holds writes nothing, so "quiet" must not appear in the captured text.
    MobileHelper::Verify_(true, KSTR("quiet"));
    MobileHelper::Verify_(false, KSTR("check failed: \u00e9"));
    MobileHelper::ReportError(nullptr);
    // The message ends with one newline, and the null report adds only its own, hence two in a
    // row.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "check failed: \xC3\xA9\n\n");
    // Reading the capture also restores the stream, so this call is needed even though nothing is
    // expected.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
