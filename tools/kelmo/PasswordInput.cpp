#include "PasswordInput.h"

#include "Command.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <termios.h>
#include <unistd.h>

namespace kelmo::tool {

const char* const kPasswordHelp = "The password comes from, in this order:\n"
                                  "  --password-file F   the first line of F (its line break is not part of it)\n"
                                  "  KELMO_PASSWORD      the environment variable\n"
                                  "  the terminal        typed at a prompt, not echoed\n"
                                  "It is never printed or logged.\n"
                                  "\n"
                                  "Exit status:\n"
                                  "  0  done\n"
                                  "  1  a file could not be read or written\n"
                                  "  2  wrong arguments\n"
                                  "  3  password required (no password given; error 0x8000)\n"
                                  "  4  unreadable or unsupported encryption (error 0x8001 or 0x8003)\n"
                                  "  5  wrong password (error 0x8002)\n"
                                  "  6  the file is not encrypted\n";

PasswordOptions ParsePasswordOptions(const std::vector<std::string>& args)
{
    PasswordOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--password-file") {
            if (i + 1 >= args.size())
                throw UsageError { "--password-file needs a file" };
            options.passwordFile = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError { "unknown option " + arg };
        } else {
            options.files.push_back(arg);
        }
    }
    return options;
}

namespace {

std::optional<std::string> ReadPasswordFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CommandError { "cannot read the password file " + path };
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t end = text.find('\n');
    if (end != std::string::npos)
        text.resize(end);
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}

std::optional<std::string> ReadFromTerminal(const std::string& forFile)
{
    // Only a person at a terminal is asked; a script gets "password required".
    if (!isatty(STDIN_FILENO))
        return std::nullopt;
    FILE* tty = std::fopen("/dev/tty", "r+");
    if (!tty)
        return std::nullopt;
    int fd = fileno(tty);
    termios saved {};
    if (!isatty(fd) || tcgetattr(fd, &saved) != 0) {
        std::fclose(tty);
        return std::nullopt;
    }
    std::fprintf(tty, "Password for %s: ", forFile.c_str());
    std::fflush(tty);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    tcsetattr(fd, TCSAFLUSH, &quiet);
    std::string text;
    int c;
    bool read = false;
    while ((c = std::fgetc(tty)) != EOF) {
        read = true;
        if (c == '\n')
            break;
        text.push_back(static_cast<char>(c));
    }
    tcsetattr(fd, TCSAFLUSH, &saved);
    std::fclose(tty);
    if (!read)
        return std::nullopt;
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}

} // namespace

std::optional<std::string> ObtainPassword(const PasswordOptions& options, const std::string& forFile)
{
    if (options.passwordFile)
        return ReadPasswordFile(*options.passwordFile);
    if (const char* env = std::getenv("KELMO_PASSWORD"))
        return std::string(env);
    return ReadFromTerminal(forFile);
}

void ForgetPassword(std::string& password)
{
    volatile char* bytes = password.data();
    for (size_t i = 0; i < password.size(); ++i)
        bytes[i] = 0;
    password.clear();
}

} // namespace kelmo::tool
