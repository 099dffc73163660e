#pragma once

// kelmo-office's command line: its options and exit statuses, and the
// files it is handed. A FILE is the device's "open in": it enters the
// container as a copy in the Inbox and reaches the delegate as an open-URL
// request for the copy; the user's own file is only read.

#include "Platform/Container/SecureContainer.h"
#include "Platform/UI/UIExternalDisplayOption.h"

#include <optional>
#include <string>
#include <vector>

namespace kelmo::AppProgram {

// Exit statuses.
inline constexpr int kExitClosed = 0;
inline constexpr int kExitUnavailable = 1;
inline constexpr int kExitUsage = 2;

// The source application of a request made from the command line.
inline constexpr const char* kCommandLineSource = "org.kelmo.commandline";

enum class Idiom { kPhone, kPad };

struct Options {
    std::string container;
    Idiom idiom = Idiom::kPhone;
    // A second screen for the presentation: off unless asked for.
    UIExternalDisplayOption externalDisplay;
    std::vector<std::string> files;
    bool help = false;
    bool version = false;
};

// The options, or nothing with a one-line reason (a usage error).
// "--" ends the options; "--container=DIR", "--idiom=pad" and
// "--external-display=auto" are taken too.
std::optional<Options> ParseArguments(const std::vector<std::string>& arguments, std::string* error);

std::string UsageText();
std::string VersionText();

// One FILE handed over: its Inbox copy (a container path, and its file
// URL), or the reason it was refused.
struct HandedFile {
    std::string hostPath;
    std::string inboxPath;
    std::string url;
    std::string error;
};

// Copies each file, in order, into the container's Inbox.
std::vector<HandedFile> ImportFiles(const SecureContainer& container, const std::vector<std::string>& hostPaths);

// A file URL for an absolute host path: bytes outside the unreserved set
// and "/" are percent-encoded, so a name with "?", "#", "%" or a newline
// comes back as itself.
std::string FileURLForPath(const std::string& absolutePath);

} // namespace kelmo::AppProgram
