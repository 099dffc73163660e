#pragma once

// MobileHelper's share: the null test and operations on numbers and strings.

#include "Platform/Foundation/Null.h"
#include "Platform/Foundation/Object.h"

namespace kelmo {

class MobileHelperStrings {
public:
    // True for a null pointer and for the shared Null placeholder.
    static bool IsNull(const Object* object) noexcept { return !object || IsNullPlaceholder(object); }
};

} // namespace kelmo
