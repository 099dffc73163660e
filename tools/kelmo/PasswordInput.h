#pragma once

// Where the protected-file commands take a password from, and the exit
// statuses they share. A password is never echoed, printed or logged.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct termios;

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

// The password's UTF-8 bytes: the first line of the password file (without
// its line break; at most KelmoLimits::kMaxPasswordFileBytes are read, a
// longer file is refused), else $KELMO_PASSWORD (wiped from the environment
// once taken), else typed at the terminal with echo off; nullopt when none of
// them is there. Core dumps are off from here on, so no dump can show it.
// Raises CommandError when the file cannot be read or is too long. The
// caller wipes the bytes (WipeBytes) when done.
std::optional<std::vector<uint8_t>> ObtainPassword(const PasswordOptions& options, const std::string& forFile);

// Turns core dumps off for the rest of the process: no dump limit, and not
// dumpable (which also keeps other processes of the user from reading its
// memory through ptrace or /proc).
void DisableCoreDumps();

// While the terminal's echo is off, SIGINT, SIGTERM, SIGHUP and SIGQUIT
// first put the terminal back as it was, then end the program as the signal
// would have. Exposed for tests.
class TerminalRestore {
public:
    // Remembers the terminal's settings and installs the handlers.
    TerminalRestore(int fd, const struct termios& saved);
    // Restores the settings and the former handlers.
    ~TerminalRestore();
    TerminalRestore(const TerminalRestore&) = delete;
    TerminalRestore& operator=(const TerminalRestore&) = delete;
};

} // namespace kelmo::tool
