#pragma once

// Shared by the word-processing tree tests.

#include "Engine/Document/Tree/BaseChildObject1.h"

#include <cstdint>

// Inserting at this index appends.
inline constexpr uint32_t kEnd = kelmo::BaseChildObject1::kAppend;
