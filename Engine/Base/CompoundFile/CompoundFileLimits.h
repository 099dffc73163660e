#pragma once

// Caps of the compound-file reader, in one place so tests can find them.
// Everything else the reader does is tied to the input's size: a chain walk
// takes at most one step per sector present, the directory walk visits each
// entry once, no allocation exceeds the bytes the chains really provide, and
// the streams of one read together claim no more sectors than the input
// holds (a stream whose chain would overdraw, crossing others, is damaged
// rather than copied again and again).

#include <cstdint>

namespace kelmo::CompoundFileLimits {

// Storages nested deeper than this refuse the file. Paths are rebuilt by
// walking up the parents, so depth multiplies the cost of every path look-up;
// real documents nest a handful of levels (object pools inside embedded
// documents).
constexpr uint32_t kMaxStorageDepth = 256;

} // namespace kelmo::CompoundFileLimits
