#pragma once

// File handling shared by the protected-file commands.

#include "CommandFiles.h"
#include "PasswordInput.h"

#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OfficeBinary/OfficeFileIdentifier.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo::tool {

// Raises CommandError with the exit status and one-line message of a check
// that did not find the password correct.
[[noreturn]] void FailCheck(OffCryptoCheck check, const std::string& file);

// What the file at path is, by its content alone
// (DocumentService::IdentifyFile); raises CommandError (status 1) when it
// cannot be read.
Ref<OfficeFileIdentity> IdentifyWholeFile(const std::string& path);

// The password as text (see ObtainPassword), a SecretString wiped when its
// last reference goes; null when none was given.
// Raises UsageError when it is not UTF-8.
RefPtr<String> ObtainPasswordText(const PasswordOptions& options, const std::string& forFile);

} // namespace kelmo::tool
