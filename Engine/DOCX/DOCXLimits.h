#pragma once

// Caps on what the DOCX backing walks in a package's XML, kept here so tests
// can find them.

#include <cstdint>

namespace kelmo::DOCXLimits {

// Run containers (hyperlinks, insertions, content controls, smart tags,
// simple fields) nested deeper than this inside one paragraph are not
// entered: real documents nest a handful, and a hostile part could nest
// thousands.
constexpr uint32_t kMaxRunContainerDepth = 64;

} // namespace kelmo::DOCXLimits
