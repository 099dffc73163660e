#pragma once

// Caps on what the DOCX model readers build from a package.

#include <cstdint>

namespace kelmo::DOCXReaderLimits {

// Block containers (content controls, custom XML, tables in cells) nested
// deeper than this are not entered.
constexpr uint32_t kMaxBlockDepth = 64;
// Header and footer parts read in one document; a part named by many
// sections is read once and shared through inheritance beyond that.
constexpr uint32_t kMaxHeaderFooterReads = 256;
// Complex fields open at once in one story.
constexpr uint32_t kMaxOpenFields = 64;
// Text boxes read inside text boxes (each one's content goes through the
// body reader again).
constexpr uint32_t kMaxTextBoxDepth = 8;

} // namespace kelmo::DOCXReaderLimits
