#pragma once

// The toolkit's lowest layer: the non-fatal assertion report (the engine's
// BasicAssertFailed, which the app reports through too), an allocation that
// never answers null, single-precision value and rect mapping, and the type
// check for values taken out of collections.

#include "App/Classes/Animations/Jub/Geometry.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <limits>
#include <type_traits>

namespace kelmo {

// A block of at least size bytes from the C heap (one byte for 0, so the
// answer is a block the caller may free); aborts at once, with no message,
// when the heap cannot give it.
void* Malloc(uint32_t size);
// The same for the 64-bit sizes of buffers the app sizes from data it holds.
void* Malloc64(uint64_t size);

float SquareRoot(float value);

// toStart + (value - fromStart) x (toEnd - toStart) / (fromEnd - fromStart),
// in single precision and not clamped (an empty first interval divides by
// zero: callers keep it from happening).
float MapValue(float value, float fromStart, float fromEnd, float toStart, float toEnd);

// The same mapping computed in double, answered as Out: an int truncated
// toward zero (clamped to the int range, 0 for NaN), a float rounded to
// the nearest float. MapValue<double, int> and MapValue<double, float> are
// the effects' forms.
template <typename In, typename Out> Out MapValue(In value, In fromStart, In fromEnd, Out toStart, Out toEnd)
{
    const double v = double(toStart)
        + (double(value) - double(fromStart)) * (double(toEnd) - double(toStart))
            / (double(fromEnd) - double(fromStart));
    if constexpr (std::is_integral_v<Out>) {
        if (!(v == v))
            return 0;
        if (v <= double(std::numeric_limits<Out>::min()))
            return std::numeric_limits<Out>::min();
        if (v >= double(std::numeric_limits<Out>::max()))
            return std::numeric_limits<Out>::max();
    }
    return static_cast<Out>(v);
}

// rect, given in fromRect's coordinates, in toRect's; each edge mapped in
// single precision.
CGRect MapRect(CGRect rect, CGRect fromRect, CGRect toRect);

void ReportCheckTypeFailure(const char* className);

// The object unchanged; when it is neither null nor a T, an assertion saying
// so is reported first (function name "CheckType").
template <typename T> Object* CheckType(Object* object, const char* className)
{
    if (object && !dynamic_cast<T*>(object))
        ReportCheckTypeFailure(className);
    return object;
}

} // namespace kelmo
