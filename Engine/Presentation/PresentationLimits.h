#pragma once

// Caps of the presentation model against malformed page trees.

#include <cstdint>

namespace kelmo {

struct PresentationLimits {
    // Parent links followed from a page (a slide, its layout, its master:
    // three); a longer or cyclic chain is cut here.
    static constexpr uint32_t kMaxParentChain = 8;
    // Objects and group members visited by one walk of a page's drawing.
    static constexpr uint32_t kMaxObjectsWalked = 1000000;
};

} // namespace kelmo
