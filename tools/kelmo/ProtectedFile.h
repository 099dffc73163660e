#pragma once

// File handling shared by the protected-file commands.

#include "Engine/OfficeBinary/MSOffCryptoHelper.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo::tool {

// The file's bytes; raises CommandError (status 1) when it cannot be read.
std::vector<uint8_t> ReadWholeFile(const std::string& path);
// Writes through a temporary file renamed over the path; raises
// CommandError (status 1) when that fails.
void WriteWholeFile(const std::string& path, const uint8_t* bytes, size_t count);

// Raises CommandError with the exit status and one-line message of a check
// that did not find the password correct.
[[noreturn]] void FailCheck(OffCryptoCheck check, const std::string& file);

} // namespace kelmo::tool
