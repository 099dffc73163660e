#pragma once

// The one shared placeholder that containers hold where an element is
// missing (containers never hold a null pointer). Immortal.

#include "Object.h"

namespace kelmo {

class Null final : public Object {
public:
    static Null* Get();

private:
    Null() : Object(ImmortalTag {}) { }
};

inline bool IsNullPlaceholder(const Object* object) noexcept
{
    return object && dynamic_cast<const Null*>(object) != nullptr;
}

} // namespace kelmo
