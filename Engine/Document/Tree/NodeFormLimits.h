#pragma once

// Caps of the node form (the clipboard payload and what undo keeps of
// deleted content). The form is read and written by recursion, one level
// per nested node, so nesting is capped well below what the stack holds;
// real documents nest tables a few levels, a note's paragraph two more.

#include <cstdint>

namespace kelmo::NodeFormLimits {

inline constexpr uint32_t kMaxNodeDepth = 256;

} // namespace kelmo::NodeFormLimits
