#pragma once

// Names of the slide layout types.

#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class PresentationBaseHelper final {
public:
    PresentationBaseHelper() = delete;

    // A new string: for 0, 10, 19 and 22 the "Quv_Localizable" text of
    // their key (the key without a text), for the others a fixed text,
    // "Custom Layout" outside 0 to 36.
    static Ref<String> GetSlideLayoutNameForType(int32_t type);
    // The layout type of a PresentationML slide layout "type" value; 9 for
    // none or an unknown value.
    static int32_t GetSlideLayoutTypeForName(const String* name);
};

} // namespace kelmo
