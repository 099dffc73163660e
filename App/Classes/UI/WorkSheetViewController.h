#pragma once

// The worksheet editor screen's titles for the grid's headers. The editor
// itself grows around these.

#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class WorkSheetViewController {
public:
    // "A" to "Z" for 0 to 25, then "AA" for 26 and on; empty for negatives.
    static Ref<String> columnTitleAtIndex(int32_t index);
    // The one-based row number.
    static Ref<String> rowTitleAtIndex(int32_t index);
};

} // namespace kelmo
