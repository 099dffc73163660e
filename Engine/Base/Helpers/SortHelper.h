#pragma once

// The comparator base of PlatformHelper::QuickSortArray. Subclasses order
// the engine's objects; the base finds everything equal.

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class SortHelper {
public:
    virtual ~SortHelper() = default;

    // Negative, zero or positive as a sorts before, equal to or after b.
    // Null entries of the sorted array arrive as null pointers.
    virtual int32_t Compare(Object* a, Object* b)
    {
        (void)a;
        (void)b;
        return 0;
    }
};

} // namespace kelmo
