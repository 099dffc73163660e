// kelmo: the command-line program of Kelmo Office. The commands that draw
// nothing (text, --version) run here, linked over the engine alone, so
// they map none of the drawing, font, window and GL libraries; every other
// command line is handed whole to the full program (kelmo-full), which
// this process becomes.

#include "Command.h"
#include "ProcessEnd.h"
#include "ProgramStart.h"

#include <cerrno>
#include <climits>
#include <cstdio>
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

// This program's folder, from the kernel's link (argv[0] may name it by a
// search of PATH or not at all); empty where the link cannot be read.
std::string ProgramFolder()
{
    std::vector<char> path(PATH_MAX + 1);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0 || static_cast<size_t>(length) >= path.size() - 1)
        return {};
    std::string folder(path.data(), static_cast<size_t>(length));
    const size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

// Becomes the full program with the same arguments and environment: beside
// this one in a build tree, under the library folder where installed.
int RunFullProgram(char** argv)
{
    const std::string folder = ProgramFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "kelmo: cannot find its own program file: %s\n", std::strerror(errno));
        return kelmo::tool::kExitFailure;
    }
    const std::string candidates[] = { folder + "/kelmo-full", folder + "/" KELMO_FULL_PROGRAM_FROM_BINDIR };
    int error = ENOENT;
    for (const std::string& path : candidates) {
        execv(path.c_str(), argv);
        if (errno != ENOENT)
            error = errno;
    }
    std::fprintf(stderr, "kelmo: cannot run %s: %s\n", candidates[1].c_str(), std::strerror(error));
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
