#pragma once

// The size of a file from the file system's attributes of its path.

#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

// Size in bytes of the file at path; 0 when its attributes cannot be read
// (no such file, no access, a null path or one no file can have).
uint64_t GetFileSize(const String* path);

} // namespace kelmo
