// kelmo: the command-line program of Kelmo Office. The commands that draw
// nothing (text, xml, --version) run here, linked over the engine alone, so
// they map none of the drawing, font, window and GL libraries; every other
// command line is handed whole to the full program (kelmo-full), which
// this process becomes.

#include "Command.h"
#include "ProcessEnd.h"
#include "ProgramStart.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool RunsHere(int argc, char** argv)
{
    if (argc < 2)
        return false;
    if (std::strcmp(argv[1], "--version") == 0)
        return argc == 2;
    for (const kelmo::tool::KelmoCommand& command : kelmo::tool::Commands())
        if (std::strcmp(command.name, argv[1]) == 0)
            return true;
    return false;
}

// Set to this process's id before handing over: the process (the id
// outlives execv) finding its own id here was handed to itself again, by a
// "kelmo-full" that is this program.
constexpr const char* kHandedOver = "KELMO_HANDED_OVER";

// This program's folder, from the kernel's link, else from a path it was
// started by; empty where neither names it.
std::string ProgramFolder(const char* started)
{
    std::vector<char> path(PATH_MAX + 1);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    std::string program;
    if (length > 0 && static_cast<size_t>(length) < path.size() - 1)
        program.assign(path.data(), static_cast<size_t>(length));
    else if (started && std::strchr(started, '/'))
        program = started;
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash + (slash == 0 ? 1 : 0));
}

// Becomes the full program with the same arguments and environment: beside
// this one in a build tree, under the library folder where installed.
int RunFullProgram(char** argv)
{
    const std::string self = std::to_string(getpid());
    if (const char* handed = std::getenv(kHandedOver); handed && self == handed) {
        std::fprintf(stderr, "kelmo: the kelmo-full it found is kelmo itself, not the full program\n");
        return kelmo::tool::kExitFailure;
    }
    const std::string folder = ProgramFolder(argv[0]);
    if (folder.empty()) {
        std::fprintf(stderr, "kelmo: cannot find its own program file\n");
        return kelmo::tool::kExitFailure;
    }
    const std::string base = folder.back() == '/' ? folder : folder + "/";
    const std::string candidates[] = { base + "kelmo-full", base + KELMO_FULL_PROGRAM_FROM_BINDIR };
    setenv(kHandedOver, self.c_str(), 1);
    // The last one that exists but would not run is the one to name.
    const std::string* named = &candidates[1];
    int error = ENOENT;
    for (const std::string& path : candidates) {
        execv(path.c_str(), argv);
        if (errno != ENOENT && error == ENOENT) {
            error = errno;
            named = &path;
        }
    }
    unsetenv(kHandedOver);
    std::fprintf(stderr, "kelmo: cannot run %s: %s\n", named->c_str(), std::strerror(error));
    return kelmo::tool::kExitFailure;
}

} // namespace

int main(int argc, char** argv)
{
    if (!RunsHere(argc, argv))
        return RunFullProgram(argv);
    kelmo::tool::StartCommandProcess();
    const int status = kelmo::tool::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    return kelmo::tool::EndProcessIfLeaving(status);
}
