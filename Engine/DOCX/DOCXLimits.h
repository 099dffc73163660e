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

namespace kelmo::DOCXLimits {

// Block containers (content controls, custom XML, tables in cells) nested
// deeper than this are not entered when a container's objects, rows or
// cells are walked: each level is a few frames of recursion, and real
// documents nest tables a handful deep.
constexpr uint32_t kMaxBlockDepth = 64;

} // namespace kelmo::DOCXLimits
