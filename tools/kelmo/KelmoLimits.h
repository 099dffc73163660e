#pragma once

// The command's caps on what it reads, in one place.

#include <cstdint>

namespace kelmo::tool::KelmoLimits {

// An input file is read whole; the engine's streams are 32-bit, so nothing
// larger could be opened anyway.
inline constexpr uint64_t kMaxInputFileBytes = UINT32_MAX;

// A password file is read up to here: far beyond any password (the engine
// hashes at most 255 characters), small enough that /dev/zero or a runaway
// pipe is refused at once.
inline constexpr uint64_t kMaxPasswordFileBytes = 64 * 1024;

} // namespace kelmo::tool::KelmoLimits
