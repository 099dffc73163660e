#pragma once

// Where the protected-file commands take a password from, and the exit
// statuses they share. A password is never echoed, printed or logged.

#include <optional>
#include <string>
#include <vector>

namespace kelmo::tool {

// Exit statuses of decrypt and encrypt, beyond kExitOK, kExitFailure and
// kExitUsage; each names the engine's error code it stands for.
enum PasswordExitStatus {
    kExitPasswordRequired = 3, // 0x8000
    kExitUnreadableEncryption = 4, // 0x8001 / 0x8003
    kExitWrongPassword = 5, // 0x8002
    kExitNotEncrypted = 6,
};

// The text "kelmo decrypt --help" and "kelmo encrypt --help" show.
extern const char* const kPasswordHelp;

struct PasswordOptions {
    std::optional<std::string> passwordFile;
    std::vector<std::string> files;
};

// Takes --password-file F out of the arguments; the rest are files.
PasswordOptions ParsePasswordOptions(const std::vector<std::string>& args);

// The password as UTF-8: the first line of the password file (without its
// line break), else $KELMO_PASSWORD, else typed at the terminal with echo
// off; nullopt when none of them is there. Raises CommandError when the file
// cannot be read.
std::optional<std::string> ObtainPassword(const PasswordOptions& options, const std::string& forFile);

// Overwrites the text before it is released.
void ForgetPassword(std::string& password);

} // namespace kelmo::tool
