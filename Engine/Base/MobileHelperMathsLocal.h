#pragma once

// Private stand-ins for the few operations of neighbouring MobileHelper areas
// and of PlatformHelper that the maths share calls. They follow those
// operations' contracts closely enough for the maths share and its tests;
// each is meant to give way to the shared operation named beside it.

#include "Engine/Base/QuickSortRange.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"

#include <concepts>
#include <cstdint>

namespace kelmo {

// A comparator object as the object sorts take it: Compare(a, b) answers
// negative, zero or positive as a sorts before, equal to or after b.
template<typename C>
concept ObjectComparator = requires(C& comparator, Object* a, Object* b) {
    { comparator.Compare(a, b) } -> std::convertible_to<int32_t>;
};

namespace MathsLocal {

// MobileHelper::CompareDoubles: -1, 1, else 0 (also when either is NaN).
inline int32_t CompareDoubles(double a, double b) noexcept { return a < b ? -1 : (a > b ? 1 : 0); }
// MobileHelper::DoubleIsZero.
inline bool DoubleIsZero(double x) noexcept { return CompareDoubles(x, 0) == 0; }

// MobileHelper::Round, RoundDown, RoundUp to a number of decimal places.
double Round(double x, int32_t places) noexcept;
double RoundDown(double x, int32_t places) noexcept;
double RoundUp(double x, int32_t places) noexcept;

// MobileHelper::CompareDoublesWithDP: a and b compared to a number of
// decimal places. Integer parts are compared as doubles, so no magnitude
// overflows an integer type.
int32_t CompareDoublesWithDP(double a, double b, int32_t places) noexcept;

// MobileHelper::MatchStringNoCase: null and empty match only each other;
// otherwise equality of the case-folded texts.
bool MatchStringNoCase(const String* a, const String* b);

// MobileHelper::OutputMessage: the text's UTF-8 and a line feed to standard
// output (just the line feed for null).
void OutputMessage(const String* text);

// PlatformHelper::QuickSortArray: sorts indexes[low..high] (inclusive) so the
// objects they point to come in the comparator's order; the objects are not
// moved. An index outside the array raises the range exception.
template<ObjectComparator C>
void QuickSortIndexes(Array* objects, uint32_t* indexes, C* comparator, uint32_t low, uint32_t high)
{
    if (!objects || !indexes || !comparator || high <= low)
        return;
    QuickSort::SortRange(indexes, low, high, [objects, comparator](uint32_t a, uint32_t b) -> int32_t {
        return static_cast<int32_t>(comparator->Compare(objects->ObjectAt(a), objects->ObjectAt(b)));
    });
}

} // namespace MathsLocal

} // namespace kelmo
