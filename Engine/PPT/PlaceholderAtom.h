#pragma once

// The placeholder atom of a PPT shape's client data. A shape keeps it as its
// cookie; the drawing model reads it as a KelmoPlaceholderCookie.

#include "Engine/OfficeDocument/Drawing/KelmoPlaceholderCookie.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class PlaceholderAtom : public Object, public KelmoPlaceholderCookie {
public:
    static Ref<PlaceholderAtom> Create(int32_t position) { return adoptRef(new PlaceholderAtom(position)); }

    int32_t GetPlaceholderPosition() const override { return position; }

    // The placeholder's position index; -1 when it has none.
    int32_t position;

private:
    explicit PlaceholderAtom(int32_t value) : position(value) { }
};

} // namespace kelmo
