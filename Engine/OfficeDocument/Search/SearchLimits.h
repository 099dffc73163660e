#pragma once

// Caps on a search, kept here so tests can find them.

#include <cstdint>

namespace kelmo::SearchLimits {

// Terms kept from one search text. Each term is a pass over the whole
// flattened text, so a pasted megabyte of words would otherwise cost one
// pass per word; what a user types has a handful. Later terms are dropped.
constexpr uint32_t kMaxSearchTerms = 256;

} // namespace kelmo::SearchLimits
