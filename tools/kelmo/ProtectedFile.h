#pragma once

// File handling shared by the protected-file commands.

#include "PasswordInput.h"

#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OfficeBinary/OfficeFileIdentifier.h"
#include "Platform/Foundation/String.h"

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

// What the file at path is (OfficeFileIdentifier); raises CommandError
// (status 1) when it cannot be read.
Ref<OfficeFileIdentity> IdentifyWholeFile(const std::string& path);

// The password as text (see ObtainPassword); null when none was given.
// Raises UsageError when it is not UTF-8.
RefPtr<String> ObtainPasswordText(const PasswordOptions& options, const std::string& forFile);

} // namespace kelmo::tool
