#pragma once

// Caps on the OfficeArt record trees read from DOC, PPT and XLS files, in
// one place so tests can find them.

#include <cstdint>

namespace kelmo {

struct OfficeArtLimits {
    // Groups nested inside a drawing's top group. Real drawings nest groups
    // a handful of levels; each level costs a few stack frames in read,
    // measure, write, traverse and release, so this bounds the stack long
    // before it could run out, sanitizers included.
    static constexpr uint32_t kMaxGroupDepth = 128;
};

} // namespace kelmo
