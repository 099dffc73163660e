#pragma once

// What the shell's tests ask of independent programs (Python's html.parser,
// python3-oauthlib): a program run with its arguments, no shell between.

#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace kelmo::shelltest {

// Runs argv[0] (a path) with the arguments; its standard output in *out.
// True when it ran and exited 0.
inline bool ProgramOutput(const std::vector<std::string>& argv, std::string* out)
{
    out->clear();
    if (argv.empty() || ::access(argv[0].c_str(), X_OK) != 0)
        return false;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        std::vector<char*> pointers;
        for (const std::string& each : argv)
            pointers.push_back(const_cast<char*>(each.c_str()));
        pointers.push_back(nullptr);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out->append(buffer, size_t(got));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace kelmo::shelltest
