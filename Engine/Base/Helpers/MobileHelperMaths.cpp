/*
 * Keeps no state between calls: results come back as return values or in the caller's own buffers,
 * and Median and KthSmallest reorder the values they are given. Payment, PrincipleValue and
 * FutureValue solve one annuity balance for different unknowns through two shared growth factors.
 * RateValue and NPerValue have no closed form here, so they pack the known amounts into a callback
 * object and hand it to BinaryChop, which evaluates it and lets UpdateInput choose each next
 * input. Object arrays are sorted in two stages: a permutation of indexes is ordered first, then
 * RearrangeArray applies it to the elements.
 */
#include "Engine/Base/Helpers/MobileHelperMaths.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/PlatformHelper.h"
#include "Engine/Base/Helpers/QuickSortRange.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace kelmo {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Compares instead of subtracting, because a difference can overflow: INT32_MIN against 1 gives -1
// here, while a - b would leave the int32_t range.
template <typename T> int32_t CompareNumbers(T a, T b) noexcept
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool EqualToPlaces(double value, double target, int32_t places)
{
    return MobileHelper::CompareDoublesWithDP(value, target, places) == 0;
}

// q^n − 1 and 1 − q^(−n) for q = 1 + rate. Through log1p and expm1 while q
// is positive: 1 + rate rounds away most of a small rate, and the power's
// difference from 1 then cancels to noise (a rate search near 0 finds false
// roots). Below that the power of a negative q is taken as it is.
double GrowthLessOne(double rate, double periods) noexcept
{
    // The test is strict because log1p(-1) is minus infinity. A negative base has no real
    // logarithm, but pow accepts it for whole periods: rate -3 over 2 periods gives (-2)^2 - 1 =
    // 3. With fractional periods it gives NaN.
    if (rate > -1)
        return std::expm1(periods * std::log1p(rate));
    return std::pow(1 + rate, periods) - 1;
}

// Same split as GrowthLessOne with the exponent negated, and the sign of the result turned to
// match. Rate 0.1 over 2 periods gives 1 - 1/1.21, about 0.17355.
double OneLessDiscount(double rate, double periods) noexcept
{
    if (rate > -1)
        return -std::expm1(-periods * std::log1p(rate));
    return 1 - std::pow(1 + rate, -periods);
}

void AppendHexByte(std::u16string& out, uint32_t value)
{
    // Just the low eight bits of value are printed; higher bits are masked off.
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    out.push_back(kDigits[(value >> 4) & 0xF]);
    out.push_back(kDigits[value & 0xF]);
}

// "0x%04x ": at least four hex digits.
void AppendOffset(std::u16string& out, uint64_t offset)
{
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    // Sixteen places are enough for every hex digit of a 64-bit offset.
    char16_t digits[16];
    int count = 0;
    // Digits come out lowest first, so they are padded at the end and then emitted backwards: 0x20
    // is stored as 0, 2, 0, 0 and printed as "0x0020 ". Running the body before the test gives
    // offset 0 a digit too.
    do {
        digits[count++] = kDigits[offset & 0xF];
        offset >>= 4;
    } while (offset);
    while (count < 4)
        digits[count++] = u'0';
    out += u"0x";
    while (count > 0)
        out.push_back(digits[--count]);
    out.push_back(u' ');
}

} // namespace

// ---- Numbers ----

double MobileHelperMaths::Abs(double x) noexcept
{
    return std::fabs(x);
}

// Parity through fmod, so values beyond any integer type stay defined (every
// double from 2^53 up is even).
double MobileHelperMaths::Even(double x) noexcept
{
    // Ceil for x >= 0 and floor below both move away from zero, and an odd result moves one
    // further: 2.1 goes to 3, then 4. The parity test compares with 0 rather than 1 because fmod
    // of a negative odd number is -1. NaN fails x >= 0 and passes through the lower branch
    // unchanged.
    if (x >= 0) {
        double c = std::ceil(x);
        return std::fmod(c, 2) != 0 ? c + 1 : c;
    }
    double f = std::floor(x);
    return std::fmod(f, 2) != 0 ? f - 1 : f;
}

double MobileHelperMaths::Odd(double x) noexcept
{
    // The mirror of Even with the parity test reversed: 1.5 goes to 2, then 3, and -2 goes to -3.
    // Negative zero also satisfies x >= 0, so it gives 1.
    if (x >= 0) {
        double c = std::ceil(x);
        return std::fmod(c, 2) == 0 ? c + 1 : c;
    }
    double f = std::floor(x);
    return std::fmod(f, 2) == 0 ? f - 1 : f;
}

double MobileHelperMaths::Average(const double* values, uint32_t count) noexcept
{
    if (!values || count == 0)
        return 0;
    double sum = 0;
    for (uint32_t i = 0; i < count; ++i)
        sum += values[i];
    return sum / count;
}

double MobileHelperMaths::Median(double* values, uint32_t count) noexcept
{
    if (!values || count == 0)
        return 0;
    QuickSortDoubles(values, count);
    // Depends on the sort just done: 5 values take index 2, while 4 values use indexes 1 and 2.
    if (count % 2)
        return values[count / 2];
    double a = values[count / 2 - 1];
    double b = values[count / 2];
    // Adding before halving keeps very small values exact, since halving a subnormal number can
    // round it. Halving first is therefore left to the overflow case.
    double mean = (a + b) / 2;
    // Two finite values near the top of the range overflow when added.
    if (std::isinf(mean) && IsValidDouble(a) && IsValidDouble(b))
        mean = a / 2 + b / 2;
    return mean;
}

double MobileHelperMaths::SquaredDeviations(const double* values, uint32_t count, double mean) noexcept
{
    double total = 0;
    // The null test sits in the loop condition, so a null pointer gives 0 whatever the count.
    for (uint32_t i = 0; values && i < count; ++i)
        total += (values[i] - mean) * (values[i] - mean);
    return total;
}

double MobileHelperMaths::KthSmallest(double* values, uint32_t count, uint32_t k) noexcept
{
    // Since k is at least 1 past this test, k > count also rejects an empty array.
    if (!values || k == 0 || k > count)
        return 0;
    // Puts at index k - 1 the value a full sort would put there, with no larger value before it
    // and no smaller one after. For 5, 1, 4 and k = 2, index 1 ends up holding 4. The ordering by
    // < assumes there are no NaN values.
    std::nth_element(values, values + (k - 1), values + count);
    return values[k - 1];
}

double MobileHelperMaths::Mode(const double* values, uint32_t count)
{
    if (!values || count == 0)
        return 0;
    // Sort (value, position) pairs so equal values sit together in order of
    // appearance; NaN equals nothing, so each NaN is a group of its own.
    std::vector<std::pair<double, uint32_t>> entries;
    entries.reserve(count);
    uint32_t bestCount = 0;
    uint32_t bestFirst = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // NaN is kept out of the sorted entries because it would break the ordering std::sort
        // requires. The first NaN is recorded as a group of one; later ones could at best tie with
        // it and appear later.
        if (std::isnan(values[i])) {
            if (bestCount == 0) {
                bestCount = 1;
                bestFirst = i;
            }
        } else {
            entries.emplace_back(values[i], i);
        }
    }
    // The position is part of the key because std::sort is not stable. It makes the first entry of
    // each run the value's earliest appearance.
    std::sort(entries.begin(), entries.end(),
        [](const auto& a, const auto& b) { return a.first < b.first || (a.first == b.first && a.second < b.second); });
    for (size_t start = 0; start < entries.size();) {
        size_t end = start + 1;
        while (end < entries.size() && entries[end].first == entries[start].first)
            ++end;
        uint32_t groupCount = static_cast<uint32_t>(end - start);
        uint32_t groupFirst = entries[start].second;
        // A tie goes to the group that appeared first: in 3, 7, 7, 3 both values occur twice, and
        // 3 wins with position 0 against 1. In NaN, 5 the NaN stays the answer because its
        // position is lower.
        if (groupCount > bestCount || (groupCount == bestCount && groupFirst < bestFirst)) {
            bestCount = groupCount;
            bestFirst = groupFirst;
        }
        start = end;
    }
    // Reads from the input rather than the sorted entries, since a winning NaN is not among them.
    return values[bestFirst];
}

double MobileHelperMaths::Sin(double x) noexcept
{
    return std::sin(x);
}
double MobileHelperMaths::Cos(double x) noexcept
{
    return std::cos(x);
}
double MobileHelperMaths::Tan(double x) noexcept
{
    return std::tan(x);
}
double MobileHelperMaths::ASin(double x) noexcept
{
    return std::asin(x);
}
double MobileHelperMaths::ACos(double x) noexcept
{
    return std::acos(x);
}
double MobileHelperMaths::ATan(double x) noexcept
{
    return std::atan(x);
}
double MobileHelperMaths::Sinh(double x) noexcept
{
    return std::sinh(x);
}
double MobileHelperMaths::Cosh(double x) noexcept
{
    return std::cosh(x);
}
double MobileHelperMaths::Tanh(double x) noexcept
{
    return std::tanh(x);
}

// The library forms, not the logarithm formulas: ln(√(x·x + 1) + x) cancels
// to −∞ for large negative x and x·x overflows beyond 1e154.
double MobileHelperMaths::ASinh(double x) noexcept
{
    return std::asinh(x);
}
double MobileHelperMaths::ACosh(double x) noexcept
{
    return std::acosh(x);
}
double MobileHelperMaths::ATanh(double x) noexcept
{
    return std::atanh(x);
}

double MobileHelperMaths::NormalDistribution(double x, double mean, double standardDeviation, bool cumulative) noexcept
{
    double sd = standardDeviation;
    // The density needs no error function. The cumulative branch uses erfc(-z/√2)/2 with z = (x -
    // mean)/sd, which is why its divisor is negative: at x = mean it is erfc(0)/2, about 0.5.
    if (!cumulative)
        return std::exp((x - mean) * (x - mean) / (sd * -2 * sd)) / (sd * 2.5066282746309994);
    double p = 0.5 * ComplementaryErrorFunction((x - mean) / (sd * -1.4142135623730951));
    // The fit gives erfc slightly above 2 far out on the left.
    return p > 1 ? 1 : p;
}

double MobileHelperMaths::ComplementaryErrorFunction(double x) noexcept
{
    // The fit is evaluated for |x|, so t stays between 0 and 1 and equals 1 at x = 0. Negative x
    // is handled at the end through erfc(-x) = 2 - erfc(x).
    double t = 1 / (1 + 0.5 * std::fabs(x));
    double p = t
        * (1.00002368
            + t
                * (0.37409196
                    + t
                        * (0.09678418
                            + t
                                * (-0.18628806
                                    + t
                                        * (0.27886807
                                            + t
                                                * (-1.13520398
                                                    + t * (1.48851587 + t * (-0.82215223 + t * 0.17087277))))))));
    double r = t * std::exp(-1.26551223 - x * x + p);
    return x >= 0 ? r : 2 - r;
}

// ---- Annuities ----

double MobileHelperMaths::Payment(
    double rate, double periods, double presentValue, double futureValue, bool type) noexcept
{
    // At rate 0 both growth factors are 0 and the general formula would divide 0 by 0. Without
    // interest the total is simply spread: a present value of 1200 over 12 periods gives -100.
    if (MobileHelper::DoubleIsZero(rate))
        return (-presentValue - futureValue) / periods;
    double q = 1 + rate;
    // The first term saves up the future value, the second pays off the present value. Rate 0.1, 2
    // periods and present value 100 give -(0.1 * 100 / 0.17355), about -57.62. A payment at the
    // start of a period earns one more period of interest, so type divides this by 1.1, giving
    // about -52.38.
    double payment
        = -(rate * futureValue / GrowthLessOne(rate, periods)) - rate * presentValue / OneLessDiscount(rate, periods);
    return type ? payment / q : payment;
}

double MobileHelperMaths::PrincipleValue(
    double rate, double periods, double payment, double futureValue, bool type) noexcept
{
    if (MobileHelper::DoubleIsZero(rate))
        return -(periods * payment + futureValue);
    // Converts a start-of-period payment to its end-of-period equivalent, the reverse of the
    // division in Payment.
    double q = 1 + rate;
    double p = type ? payment * q : payment;
    // The quotient of the two factors is q^(-periods), so the second term discounts the future
    // value to today. With rate 0.1, 2 periods and payment -57.62 the result is about 100, undoing
    // the example in Payment.
    return -(OneLessDiscount(rate, periods) * (p + rate * futureValue / GrowthLessOne(rate, periods)) / rate);
}

double MobileHelperMaths::FutureValue(
    double rate, double periods, double payment, double presentValue, bool type) noexcept
{
    if (MobileHelper::DoubleIsZero(rate))
        return -(periods * payment + presentValue);
    double q = 1 + rate;
    double p = type ? payment * q : payment;
    // Here the quotient of the factors is q^periods, so the present value is compounded forward:
    // -100 at rate 0.1 for 2 periods with no payment gives 121.
    return -(GrowthLessOne(rate, periods) * (p + rate * presentValue / OneLessDiscount(rate, periods)) / rate);
}

double MobileHelperMaths::RateValue(
    double periods, double payment, double presentValue, double futureValue, bool type, double guess)
{
    RateHelper helper;
    helper.m_dPayments = periods;
    helper.m_dPrincipleValue = presentValue;
    helper.m_dFutureValue = futureValue;
    helper.m_bType = type;
    // The first step handed to the solver is 0.1, on the scale of a rate; NPerValue uses 1, on the
    // scale of a period count.
    double start = MobileHelper::DoubleIsZero(guess) ? 0.1 : guess;
    return BinaryChop(payment, helper, start, 0.1, 10);
}

double MobileHelperMaths::NPerValue(double rate, double payment, double presentValue, double futureValue, bool type)
{
    NPerHelper helper;
    helper.m_dRate = rate;
    helper.m_dPrincipleValue = presentValue;
    helper.m_dFutureValue = futureValue;
    helper.m_bType = type;
    // Starts from the count that would hold without interest. Present value 1000, future value 0
    // and payment -100 give -1000/100 = -10, which the sign change below turns into 10. A payment
    // of 0 makes start infinite or NaN, and BinaryChop then answers NaN at its first check.
    double start = (futureValue - presentValue) / -payment;
    if (futureValue < presentValue)
        start = -start;
    return BinaryChop(payment, helper, start, 1, 10);
}

double MobileHelperMaths::BinaryChop(
    double target, BinaryChopHelper& callback, double start, double step, int32_t decimalPlaces)
{
    // An input that has left the finite numbers, or a value that is NaN
    // (which would compare equal to any target), means there is no answer.
    if (!IsValidDouble(start) || !IsValidDouble(step))
        return kNaN;
    double current = start;
    // Zero serves as the other edge of the first interval without being evaluated: a start of 0.1
    // gives low 0 and high 0.1, a start of -5 gives low -5 and high 0.
    double low = std::min(start, 0.0);
    double high = std::max(start, 0.0);

    double y0 = callback.Callback(start);
    if (std::isnan(y0))
        return kNaN;
    if (EqualToPlaces(y0, target, decimalPlaces))
        return start;
    // No movement means the step was too small to change the input at double precision, so another
    // evaluation would repeat the same value.
    if (!UpdateInput(y0, target, current, low, high, step))
        return current;
    if (!IsValidDouble(current))
        return kNaN;

    double y1 = callback.Callback(current);
    if (std::isnan(y1))
        return kNaN;
    if (EqualToPlaces(y1, target, decimalPlaces))
        return current;
    double last = y1;
    // UpdateInput assumes the value rises with the input. If both values lie on the same side of
    // the target and the second is farther off, the first step went away from the answer. A step
    // that crosses the target is not counted as wrong.
    bool fartherBelow = y0 < target && y1 < target && std::fabs(y1 - target) > std::fabs(y0 - target);
    bool fartherAbove = y0 > target && y1 > target && std::fabs(y1 - target) > std::fabs(y0 - target);
    if (fartherBelow || fartherAbove) {
        // The first step went the wrong way: go back and walk the other way.
        current = low = high = start;
        // With a negative step, low and high are roles rather than numeric order: high is still
        // the edge that moves when the value is below target, but it now moves downward. The step
        // keeps the size left by the first update: from 0.1 with step 0.1 the first try is 0.2 and
        // the step 0.2, so the reversed walk continues at -0.1.
        step = -step;
        // The input is back at start, so its value must be y0 again. Every pass of the loop relies
        // on last being the value at current.
        last = y0;
    }

    for (uint32_t steps = 0; steps < kMaxBinaryChopSteps; ++steps) {
        if (!UpdateInput(last, target, current, low, high, step))
            return current;
        if (!IsValidDouble(current))
            return kNaN;
        double y = callback.Callback(current);
        if (std::isnan(y))
            return kNaN;
        if (y == last || EqualToPlaces(y, target, decimalPlaces))
            return current;
        last = y;
    }
    return kNaN;
}

// Chooses between walking and bisecting by whether current sits on the edge it would have to pass.
// With low 0, high 10, current 10 and step 1, a value below target moves current and high to 11
// and doubles the step to 2. A value at or above target instead keeps high at 10, tries the
// midpoint 5 and halves the step to 0.5.
bool MobileHelperMaths::UpdateInput(
    double value, double target, double& current, double& low, double& high, double& step) noexcept
{
    double previous = current;
    if (value < target) {
        if (current == high) {
            current = high = current + step;
            step *= 2;
        } else {
            low = current;
            current = (current + high) / 2;
            step /= 2;
        }
    } else {
        if (current == low) {
            current = low = current - step;
            step *= 2;
        } else {
            high = current;
            current = (low + current) / 2;
            step /= 2;
        }
    }
    // Exact comparison is intended: once low and high are neighbouring doubles their midpoint
    // rounds to one of them, and this result is what ends the search.
    return current != previous;
}

// ---- Sorting ----

int MobileHelperMaths::ComparePtrDoubles(const void* a, const void* b) noexcept
{
    // Both pointers must point to doubles; the untyped signature is the one qsort expects.
    return CompareNumbers(*static_cast<const double*>(a), *static_cast<const double*>(b));
}

void MobileHelperMaths::QuickSortDoubles(double* values, uint32_t count) noexcept
{
    // The range form takes an inclusive last index, so count 0 would wrap to 4294967295. The
    // integer versions below guard against the same thing.
    if (count > 0)
        QuickSortDoublesEx(values, 0, count - 1);
}

void MobileHelperMaths::QuickSortDoublesEx(double* values, uint32_t first, uint32_t last) noexcept
{
    QuickSort::SortRange(values, first, last, [](double a, double b) { return CompareNumbers(a, b); });
}

void MobileHelperMaths::QuickSortINTs(int32_t* values, uint32_t count) noexcept
{
    if (count > 0)
        QuickSortINTsEx(values, 0, count - 1);
}

void MobileHelperMaths::QuickSortINTsEx(int32_t* values, uint32_t first, uint32_t last) noexcept
{
    QuickSort::SortRange(values, first, last, [](int32_t a, int32_t b) { return CompareNumbers(a, b); });
}

void MobileHelperMaths::QuickSortUINTs(uint32_t* values, uint32_t count) noexcept
{
    if (count > 0)
        QuickSortUINTsEx(values, 0, count - 1);
}

void MobileHelperMaths::QuickSortUINTsEx(uint32_t* values, uint32_t first, uint32_t last) noexcept
{
    // Compared as unsigned, so 3000000000 sorts after 1; read as int32_t it would be negative and
    // sort before it.
    QuickSort::SortRange(values, first, last, [](uint32_t a, uint32_t b) { return CompareNumbers(a, b); });
}

void MobileHelperMaths::QuickSortArray(MutableArray* array, SortHelper* comparator)
{
    // Fewer than two elements are already in order, and returning here also keeps Count() - 1 from
    // wrapping.
    if (!array || !comparator || array->Count() < 2)
        return;
    // Starts as the identity, so each entry names an element by its original position until
    // RearrangeArray applies the order.
    std::vector<uint32_t> permutation(array->Count());
    for (uint32_t i = 0; i < permutation.size(); ++i)
        permutation[i] = i;
    QuickSortArrayEx(array, permutation.data(), comparator, 0, array->Count() - 1);
    RearrangeArray(array, permutation.data());
}

void MobileHelperMaths::QuickSortArrayEx(
    MutableArray* array, uint32_t* permutation, SortHelper* comparator, uint32_t first, uint32_t last)
{
    PlatformHelper::QuickSortArray(array, permutation, comparator, first, last);
}

void MobileHelperMaths::RearrangeArray(MutableArray* array, const uint32_t* permutation)
{
    if (!array || !permutation)
        return;
    std::vector<RefPtr<Object>>& elements = array->Storage();
    uint32_t count = array->Count();
    // All indexes are checked before anything is written, so a bad one cannot leave the array half
    // rewritten. Repeated indexes are not detected: 0, 0 would put the first element in both
    // places and drop the second, so the caller must pass a true permutation.
    for (uint32_t i = 0; i < count; ++i) {
        if (permutation[i] >= count)
            return;
    }
    // The temporary holds its own reference to each element while the array
    // is rewritten.
    std::vector<RefPtr<Object>> reordered;
    reordered.reserve(count);
    // Elements a, b, c with permutation 2, 0, 1 become c, a, b.
    for (uint32_t i = 0; i < count; ++i)
        reordered.push_back(elements[permutation[i]]);
    for (uint32_t i = 0; i < count; ++i)
        elements[i] = std::move(reordered[i]);
}

// ---- Strings and diagnostics ----

RefPtr<String> MobileHelperMaths::LocalizeString(const String* key, const String*)
{
    if (!key)
        return nullptr;
    return Bundle::LocalizedString(key->View(), u"Quv_Localizable");
}

void MobileHelperMaths::ReplaceCharactersInRange(
    MutableString* string, uint32_t start, uint32_t count, const String* replacement)
{
    if (!string)
        return;
    uint32_t length = string->Length();
    // The replacement may be the string itself.
    std::u16string text = replacement ? std::u16string(replacement->View()) : std::u16string();
    // A start at or beyond the end does not pad: replacing from 10 in a string of length 3 appends
    // at 3, and count is ignored.
    if (start < length) {
        // Clamping against length - start avoids computing start + count, which could wrap. With
        // count 0 and a replacement this becomes an insertion at start.
        count = std::min(count, length - start);
        if (replacement)
            string->ReplaceRange(start, count, text);
        else if (count > 0)
            string->DeleteRange(start, count);
    } else if (replacement) {
        string->Append(text);
    }
}

Ref<MutableString> MobileHelperMaths::BinaryToString(const uint8_t* bytes, uint32_t length)
{
    return BinaryToStringEx(bytes, length, 32, 32);
}

Ref<MutableString> MobileHelperMaths::BinaryToStringEx(
    const uint8_t* bytes, uint32_t length, uint32_t bytesPerLine, uint32_t maximumLines)
{
    Ref<MutableString> dump = MutableString::Create();
    if (!bytes || length == 0 || bytesPerLine == 0)
        return dump;
    // Rounds up, so 33 bytes at 32 per line make 2 lines. The sum is done in 64 bits because a
    // length near the uint32_t limit would wrap; the offsets below are 64-bit for the same reason.
    uint64_t lines = (uint64_t(length) + bytesPerLine - 1) / bytesPerLine;
    lines = std::min<uint64_t>(lines, maximumLines);
    std::u16string& out = dump->Storage();
    for (uint64_t line = 0; line < lines; ++line) {
        uint64_t offset = line * bytesPerLine;
        uint64_t end = std::min<uint64_t>(offset + bytesPerLine, length);
        AppendOffset(out, offset);
        // Runs to the full line width, not to end, so the character column of a short last line
        // stays aligned with the lines above.
        for (uint64_t i = offset; i < offset + bytesPerLine; ++i) {
            if (i < end) {
                AppendHexByte(out, bytes[i]);
                out.push_back(u' ');
            } else {
                out += u"   ";
            }
        }
        for (uint64_t i = offset; i < end; ++i) {
            uint8_t byte = bytes[i];
            // Bytes from 128 up become the code unit with the same number; they are not decoded as
            // UTF-8.
            out.push_back(byte == '%' ? u'%' : (byte < 32 ? u'.' : char16_t(byte)));
        }
        out += u"\r\n";
    }
    return dump;
}

bool MobileHelperMaths::MatchStringWithRelease(RefPtr<String>&& string, const String* other)
{
    // Moving into a local keeps the string alive through the comparison and drops this reference
    // on return.
    RefPtr<String> held = std::move(string);
    return MobileHelper::MatchStringNoCase(held.get(), other);
}

bool MobileHelperMaths::MatchStringWithRelease_(RefPtr<String>&& string, const String* other)
{
    return MatchStringWithRelease(std::move(string), other);
}

void MobileHelperMaths::MakeProperCase(MutableString* string)
{
    if (!string)
        return;
    // The view refers to the string's own text, so the result is built separately and stored after
    // the loop.
    std::u16string_view text = string->View();
    std::u16string result;
    result.reserve(text.size());
    bool wordStart = true;
    for (size_t i = 0; i < text.size();) {
        size_t units = 1;
        // units is the number of UTF-16 code units read, 2 for a surrogate pair; advancing by it
        // keeps pairs whole.
        char32_t c = Unicode::CodePointAt(text, i, &units);
        if (Unicode::IsLetter(c)) {
            Unicode::AppendCodePoint(result, wordStart ? Unicode::ToTitle(c) : Unicode::ToLower(c));
            wordStart = false;
        } else {
            result.append(text.substr(i, units));
            // A combining mark belongs to the letter before it.
            if (!Unicode::IsMark(c))
                wordStart = true;
        }
        i += units;
    }
    string->SetString(result);
}

bool MobileHelperMaths::Verify(bool a, bool b) noexcept
{
    return a && b;
}

void MobileHelperMaths::Verify_(bool condition, const String* message)
{
    if (!condition)
        ReportError(message);
}

void MobileHelperMaths::ReportError(const String* message)
{
    // Diagnostics go to standard error: standard output carries what a
    // command was asked for (a dump, a picture).
    if (message) {
        const std::string bytes = message->UTF8();
        // Writing by length means a percent sign or a zero character in the message has no special
        // effect. A null message still produces the line feed.
        std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    }
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Rounds the printed digits of |x| as text and restores the sign at the end, so the modes act
// symmetrically around zero. For 2.675 at 2 places the digits start 2675, three are kept, the
// dropped 5 raises 267 to 268, and "268e-2" is parsed as 2.68.
double MobileHelperMaths::RoundDecimal(double x, int32_t places, int32_t mode)
{
    if (!std::isfinite(x) || x == 0)
        return x == 0 ? 0.0 : x;
    // 15 significant digits: "d.dddddddddddddde+XX".
    constexpr int kDigits = 15;
    char printed[40];
    const auto printedEnd
        = std::to_chars(printed, printed + sizeof printed, std::fabs(x), std::chars_format::scientific, kDigits - 1)
              .ptr;
    std::string digits;
    digits.reserve(kDigits);
    const char* at = printed;
    for (; at < printedEnd && *at != 'e'; ++at) {
        if (*at != '.')
            digits.push_back(*at);
    }
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so the plus of "e+05" is stepped over.
    if (at < printedEnd)
        std::from_chars(at + 1 + (at[1] == '+' ? 1 : 0), printedEnd, exponent);
    // Digits kept: those down to the unit 10^-places.
    const int64_t keep = int64_t(exponent) + 1 + places;
    if (keep >= int64_t(digits.size()))
        return x;
    bool up = false;
    std::string kept;
    // A negative count means |x| is below a tenth of the unit, so nearest rounding gives 0. With
    // mode 1, 0.001 at one place leaves kept empty, and the carry below turns it into "1e-1".
    if (keep < 0) {
        // Every digit lies beyond the places; only rounding away from zero
        // reaches the next unit.
        up = mode == 1;
    } else {
        kept = digits.substr(0, size_t(keep));
        const std::string_view rest = std::string_view(digits).substr(size_t(keep));
        // rest cannot be empty, because the case where every digit is kept has returned. The first
        // dropped digit decides alone, since an exact half also rounds up.
        if (mode == 0)
            up = rest[0] >= '5';
        else if (mode == 1)
            up = rest.find_first_not_of('0') != std::string_view::npos;
    }
    if (up) {
        // Carries through trailing nines: 9.995 at 2 places keeps 999, which becomes 000 and then
        // 1000, so the result is 10. An empty kept also arrives with i at 0 and becomes "1".
        size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9')
            kept[--i] = '0';
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }
    if (kept.empty() || kept.find_first_not_of('0') == std::string::npos)
        return 0.0;
    // Parsing the decimal text gives the double nearest to it, where scaling by a power of ten
    // could add a rounding error. Widening places before negating it keeps the lowest int32_t
    // value from overflowing.
    kept += 'e' + std::to_string(-int64_t(places));
    double result = 0;
    const auto parsed = std::from_chars(kept.data(), kept.data() + kept.size(), result);
    // from_chars leaves result untouched when the number is out of range, so without this the
    // answer would be 0. Rounding 1.7e308 with places -308 and mode 0 builds "2e308", which
    // exceeds the largest double.
    if (parsed.ec == std::errc::result_out_of_range)
        result = std::numeric_limits<double>::infinity();
    return x < 0 ? -result : result;
}

} // namespace kelmo
