/*
 * Implements the checked allocation, the float mapping of values and rects, and the wording of the
 * type-check report.
 */
#include "App/Classes/Animations/Jub/RuntimeHelpers.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace kelmo {

void* Malloc(uint32_t size)
{
    return Malloc64(size);
}

void* Malloc64(uint64_t size)
{
    // Where size_t has 32 bits, the cast below would cut 0x100000001 down to 1 and hand back a far
    // too small block.
    if (size > SIZE_MAX)
        std::abort();
    // malloc(0) may answer null, which the next test would take for a failure.
    void* block = std::malloc(size ? static_cast<size_t>(size) : 1);
    if (!block)
        std::abort();
    return block;
}

float SquareRoot(float value)
{
    return std::sqrt(value);
}

float MapValue(float value, float fromStart, float fromEnd, float toStart, float toEnd)
{
    // Mapping 5 from 0..10 to 100..200 gives 100 + 5 x 100 / 10 = 150, and 15 gives 250.
    return toStart + (value - fromStart) * (toEnd - toStart) / (fromEnd - fromStart);
}

CGRect MapRect(CGRect rect, CGRect fromRect, CGRect toRect)
{
    auto mapX = [&](double v) {
        return MapValue(static_cast<float>(v), static_cast<float>(fromRect.origin.x),
            static_cast<float>(fromRect.origin.x + fromRect.size.width), static_cast<float>(toRect.origin.x),
            static_cast<float>(toRect.origin.x + toRect.size.width));
    };
    auto mapY = [&](double v) {
        return MapValue(static_cast<float>(v), static_cast<float>(fromRect.origin.y),
            static_cast<float>(fromRect.origin.y + fromRect.size.height), static_cast<float>(toRect.origin.y),
            static_cast<float>(toRect.origin.y + toRect.size.height));
    };
    float x = mapX(rect.origin.x);
    float y = mapY(rect.origin.y);
    // Size comes from the mapped edges: x 2, width 3, taken from 0..10 to 0..100, gives edges 20
    // and 50, so width 30.
    float right = mapX(rect.origin.x + rect.size.width);
    float bottom = mapY(rect.origin.y + rect.size.height);
    return CGRect { { x, y }, { right - x, bottom - y } };
}

void ReportCheckTypeFailure(const char* className)
{
    std::string condition = std::string("value == null || value is ") + className;
    BasicAssertFailed(condition.c_str(), __FILE_NAME__, __LINE__, "CheckType");
}

} // namespace kelmo
