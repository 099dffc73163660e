#pragma once

// Bounds of the shell's stored lists.

#include "App/Classes/Files/SettingsKeys.h"

#include <cstddef>

namespace kelmo {

// Longest version text the bookkeeping reads (longer reads as none).
inline constexpr size_t kMaxVersionTextUnits = 256;

} // namespace kelmo
