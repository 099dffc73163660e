#pragma once

// The placeholder atom of a PPT shape's client data.

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class PlaceholderAtom : public Object {
public:
    static Ref<PlaceholderAtom> Create(int32_t position) { return adoptRef(new PlaceholderAtom(position)); }

    // The placeholder's position index; -1 when it has none.
    int32_t position;

private:
    explicit PlaceholderAtom(int32_t value) : position(value) { }
};

} // namespace kelmo
