#pragma once

// Subcommands of the kelmo program. Each lives in its own file and registers
// itself with a static KelmoCommandRegistration.

#include <string>
#include <vector>

namespace kelmo::tool {

enum ExitStatus { kExitOK = 0, kExitFailure = 1, kExitUsage = 2 };

// Thrown by a command for bad arguments: main prints the command's usage and
// exits with status 2.
struct UsageError {
    std::string message;
};
// Thrown by a command for a failure: main prints "kelmo: <message>" and exits
// with status 1 (or the given status).
struct CommandError {
    std::string message;
    int status = kExitFailure;
};

struct KelmoCommand {
    const char* name;
    const char* usage; // arguments, e.g. "FILE [OUT]"
    const char* summary;
    int (*run)(const std::vector<std::string>& args);
    // Further lines for "kelmo COMMAND --help" (options, exit statuses), or
    // null.
    const char* details = nullptr;
    // Details made when asked (for lists other files register into), or null.
    std::string (*makeDetails)() = nullptr;
};

const std::vector<KelmoCommand>& Commands();

// Runs one command line (without the program name) as main does: the
// command's status, 2 for usage errors, 1 for failures.
int RunCommandLine(const std::vector<std::string>& commandLine);

struct KelmoCommandRegistration {
    explicit KelmoCommandRegistration(const KelmoCommand& command);
};

} // namespace kelmo::tool
