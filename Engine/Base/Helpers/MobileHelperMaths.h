#pragma once

// MobileHelper's share of numeric operations: even and odd rounding, mean,
// median and mode, trigonometric and hyperbolic functions, the normal
// distribution, the annuity formulas with the bisection solver behind RATE
// and NPER, the engine's quicksorts of numbers and object arrays, and a few
// small string and diagnostic helpers.
//
// The operations report no failure of their own: a division by zero or a
// logarithm of a negative number gives the platform's infinity or NaN, and a
// search that cannot find its input answers NaN.

#include "Engine/Base/Helpers/BinaryChopHelper.h"
#include "Engine/Base/Helpers/EngineLimits.h"
#include "Engine/Base/Helpers/SortHelper.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cmath>
#include <cstdint>

namespace kelmo {

class MobileHelperMaths {
public:
    // ---- Numbers ----
    static double Abs(double x) noexcept;
    // x rounded away from zero to the nearest even / odd integer: Even(-0.5)
    // is -2, Odd(0) is 1.
    static double Even(double x) noexcept;
    static double Odd(double x) noexcept;
    // False for infinities and NaN.
    static bool IsValidDouble(double x) noexcept { return std::isfinite(x); }
    // Sum / count; 0 for no values.
    static double Average(const double* values, uint32_t count) noexcept;
    // Sorts the values in place and answers the middle one, or the mean of
    // the two middle ones for an even count; 0 for no values.
    static double Median(double* values, uint32_t count) noexcept;
    // The most frequent value (compared exactly: NaN matches nothing), the
    // first to appear among equally frequent ones; 0 for no values.
    static double Mode(const double* values, uint32_t count);
    // stats: the sum of the squared distances of the values from mean (the
    // second pass of a variance); 0 for no values.
    static double SquaredDeviations(const double* values, uint32_t count, double mean) noexcept;
    // stats: the k-th smallest value (k from 1), found by selection in
    // linear time on average; the values are reordered. 0 when k is 0 or
    // above the count.
    static double KthSmallest(double* values, uint32_t count, uint32_t k) noexcept;

    static double Sin(double x) noexcept;
    static double Cos(double x) noexcept;
    static double Tan(double x) noexcept;
    static double ASin(double x) noexcept;
    static double ACos(double x) noexcept;
    static double ATan(double x) noexcept;
    static double Sinh(double x) noexcept;
    static double Cosh(double x) noexcept;
    static double Tanh(double x) noexcept;
    // Inverse hyperbolic functions, accurate over the whole double range
    // (ASinh(-1e8) is -19.11..., ASinh(1e200) is finite).
    static double ASinh(double x) noexcept;
    static double ACosh(double x) noexcept;
    static double ATanh(double x) noexcept;

    // The density, or with cumulative set the distribution function (capped
    // at 1, through ComplementaryErrorFunction).
    static double NormalDistribution(double x, double mean, double standardDeviation, bool cumulative) noexcept;
    // erfc(x) by a Chebyshev fit with a fractional error below 1.2e-7.
    static double ComplementaryErrorFunction(double x) noexcept;

    // x rounded to places decimal places (tens, hundreds... for places
    // below 0) on its decimal form of 15 significant digits, the precision a
    // cell shows: mode 0 to nearest with halves away from zero, 1 away from
    // zero, 2 toward zero. So 2.675 rounds to 2.68 and 0.1+0.2 rounds up to
    // 0.3 at one place, where the binary value lies just off the decimal.
    // x itself when no digit of that form falls beyond the places; infinity
    // and NaN stay as they are; a result that is 0 is +0.
    static double RoundDecimal(double x, int32_t places, int32_t mode);

    // ---- Annuities: rate per period, number of periods, payment, present
    // and future value; type set means payments at the start of each period.
    static double Payment(double rate, double periods, double presentValue, double futureValue, bool type) noexcept;
    static double PrincipleValue(double rate, double periods, double payment, double futureValue, bool type) noexcept;
    static double FutureValue(double rate, double periods, double payment, double presentValue, bool type) noexcept;
    // The rate at which Payment gives payment, to 10 decimal places, searched
    // from guess (0.1 for 0); NaN when the search finds none.
    static double RateValue(
        double periods, double payment, double presentValue, double futureValue, bool type, double guess);
    // The number of periods at which Payment gives payment; NaN when the
    // search finds none.
    static double NPerValue(double rate, double payment, double presentValue, double futureValue, bool type);

    // The input at which callback's value meets target to decimalPlaces
    // places. Walks outward from start with a doubling step until the target
    // is bracketed, then bisects. Answers the last input when the input stops
    // changing or two successive values are equal; NaN when the input or the
    // value leaves the finite numbers or no answer comes within
    // kMaxBinaryChopSteps steps.
    static double BinaryChop(
        double target, BinaryChopHelper& callback, double start, double step, int32_t decimalPlaces);
    // One solver step; true when current changed.
    static bool UpdateInput(
        double value, double target, double& current, double& low, double& high, double& step) noexcept;
    // Bound on the solver's steps.
    static constexpr uint32_t kMaxBinaryChopSteps = EngineLimits::kMaxBinaryChopSteps;

    // ---- Sorting (ascending; not stable) ----
    // -1 when *a < *b, 1 when greater, else 0 (NaN compares equal).
    static int ComparePtrDoubles(const void* a, const void* b) noexcept;
    static void QuickSortDoubles(double* values, uint32_t count) noexcept;
    // In-place sort of the inclusive range [first, last].
    static void QuickSortDoublesEx(double* values, uint32_t first, uint32_t last) noexcept;
    static void QuickSortINTs(int32_t* values, uint32_t count) noexcept;
    static void QuickSortINTsEx(int32_t* values, uint32_t first, uint32_t last) noexcept;
    static void QuickSortUINTs(uint32_t* values, uint32_t count) noexcept;
    static void QuickSortUINTsEx(uint32_t* values, uint32_t first, uint32_t last) noexcept;

    // Sorts an engine array by the comparator (Compare(a, b) negative when a
    // sorts before b; placeholders arrive as null); the elements are
    // borrowed by the comparator.
    static void QuickSortArray(MutableArray* array, SortHelper* comparator);
    // Sorts permutation[first..last] (inclusive), a permutation of indexes
    // into array, by the comparator's order of the objects they point to
    // (PlatformHelper::QuickSortArray).
    static void QuickSortArrayEx(
        MutableArray* array, uint32_t* permutation, SortHelper* comparator, uint32_t first, uint32_t last);
    // Reorders the array so that position i holds the element that was at
    // permutation[i]; permutation holds Count() indexes. Nothing changes when
    // an index is outside the array.
    static void RearrangeArray(MutableArray* array, const uint32_t* permutation);

    // ---- Strings and diagnostics ----
    // New string: the key's text in the application's default localisation
    // table ("Quv_Localizable"), or the key itself; null for a null key. The
    // comment is not used.
    static RefPtr<String> LocalizeString(const String* key, const String* comment = nullptr);
    // From start < length: count is cut to the string; the range is replaced
    // by replacement, or deleted when replacement is null. From start >=
    // length: replacement, when there is one, is appended.
    static void ReplaceCharactersInRange(
        MutableString* string, uint32_t start, uint32_t count, const String* replacement);
    // A hex dump, 32 bytes per line and at most 32 lines.
    static Ref<MutableString> BinaryToString(const uint8_t* bytes, uint32_t length);
    // A hex dump: per line the offset ("0x%04x "), each byte ("%02x ", three
    // spaces for each missing byte of a short last line), the bytes as
    // characters ("." below 32), then "\r\n". Empty for 0 bytes per line.
    static Ref<MutableString> BinaryToStringEx(
        const uint8_t* bytes, uint32_t length, uint32_t bytesPerLine, uint32_t maximumLines);
    // MatchStringNoCase of the two; takes over and releases the caller's
    // reference to string.
    static bool MatchStringWithRelease(RefPtr<String>&& string, const String* other);
    static bool MatchStringWithRelease_(RefPtr<String>&& string, const String* other);
    // Title-cases the first letter of each word and lower-cases the others;
    // any code point other than a letter or a combining mark
    // starts a new word: "hello wORLD-2go" becomes "Hello World-2Go",
    // "müller" becomes "Müller".
    static void MakeProperCase(MutableString* string);
    static bool Verify(bool a, bool b) noexcept;
    // ReportError(message) when condition is false.
    static void Verify_(bool condition, const String* message);
    // The message and a line feed on standard error.
    static void ReportError(const String* message);
};

} // namespace kelmo
