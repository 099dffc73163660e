#pragma once

// What one undo or redo hands to every action of the group it applies: the
// word-processing cookie carries the selection to restore after the step.
// The base carries nothing.

#include "Platform/Foundation/Object.h"

namespace kelmo {

class UndoCookie : public Object {
public:
    static Ref<UndoCookie> Create() { return adoptRef(new UndoCookie()); }

protected:
    UndoCookie() = default;
};

} // namespace kelmo
