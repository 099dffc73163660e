/*
 * Gets a protected file's password as raw bytes and keeps stray copies of it out of memory, core
 * dumps and the screen. ObtainPassword turns core dumps off first, then takes the first source
 * present: the password file, the environment variable, or a prompt on the terminal. While the
 * prompt has echo off, a TerminalRestore shares the saved settings and the descriptor with the
 * signal handler through file-level variables, so one such object may live at a time. Bytes cut
 * away from a password are overwritten before their buffer shrinks.
 */
#include "PasswordInput.h"

#include "Command.h"
#include "KelmoLimits.h"

#include "Platform/Foundation/SecretString.h"
#include "Platform/Foundation/FileManager.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <span>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

namespace kelmo::tool {

// The statuses 3 to 6 repeat the values of PasswordExitStatus, and 64 KiB is written out here
// while ReadPasswordFile's message works it out from the limit; change them together.
const char* const kPasswordHelp = "The password comes from, in this order:\n"
                                  "  --password-file F   the first line of F (its line break is not part of it;\n"
                                  "                      F may be a pipe, and is read up to 64 KiB)\n"
                                  "  KELMO_PASSWORD      the environment variable\n"
                                  "  the terminal        typed at a prompt, not echoed\n"
                                  "It is never printed or logged. An empty one (an empty file, an empty\n"
                                  "line) is the empty password, tried like any other.\n"
                                  "\n"
                                  "Exit status:\n"
                                  "  0  done\n"
                                  "  1  a file could not be read or written\n"
                                  "  2  wrong arguments\n"
                                  "  3  password required (no password given; error 0x8000)\n"
                                  "  4  unreadable or unsupported encryption (error 0x8001 or 0x8003)\n"
                                  "  5  wrong password (error 0x8002)\n"
                                  "  6  the file is not encrypted\n";

// A lone "-" is one character long, so it passes the option test and counts as a file.
PasswordOptions ParsePasswordOptions(const std::vector<std::string>& args)
{
    PasswordOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--password-file") {
            if (i + 1 >= args.size())
                throw UsageError { "--password-file needs a file" };
            // Takes the next word whatever it looks like, even one starting with '-', and steps
            // over it. When the option is repeated, the last file wins.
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

// The first line of the bytes, its line break (and a carriage return before
// it) cut off, in place.
void KeepFirstLine(std::vector<uint8_t>& bytes)
{
    // For "ab\r\ncd" the scan stops at 3, the carriage return moves the end back to 2, and "ab" is
    // kept. Without a line break the whole buffer is the line.
    size_t end = 0;
    while (end < bytes.size() && bytes[end] != '\n')
        ++end;
    if (end > 0 && bytes[end - 1] == '\r')
        --end;
    // Must come before the resize, which changes the size but leaves the old bytes in memory.
    WipeBytes(std::span<uint8_t>(bytes).subspan(end));
    bytes.resize(end);
}

std::vector<uint8_t> ReadPasswordFile(const std::string& path)
{
    FileManager::ReadStatus status;
    // A pipe (--password-file <(...)) is fine; the cap ends /dev/zero.
    std::optional<std::vector<uint8_t>> bytes
        = FileManager::ReadWholeFile(path, KelmoLimits::kMaxPasswordFileBytes, &status, true);
    // A file that was named but can't be read ends the command; the environment and the terminal
    // are not tried instead.
    if (!bytes) {
        if (status.failure == FileManager::ReadFailure::TooLarge)
            throw CommandError { "the password file " + path + " is longer than "
                + std::to_string(KelmoLimits::kMaxPasswordFileBytes / 1024) + " KiB" };
        throw CommandError { "cannot read the password file " + path
            + (status.error ? std::string(": ") + std::strerror(status.error) : std::string()) };
    }
    KeepFirstLine(*bytes);
    return std::move(*bytes);
}

std::vector<uint8_t> TakeEnvironmentPassword(char* value)
{
    // The length is taken while the text is still there, because the wipe below overwrites the
    // very string it is measured on.
    size_t length = std::strlen(value);
    std::vector<uint8_t> bytes(value, value + length);
    // The environment's copy would otherwise stay in memory to the end.
    WipeBytes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(value), length));
    ::unsetenv("KELMO_PASSWORD");
    return bytes;
}

// The terminal being read with echo off, for the signal handler.
volatile sig_atomic_t s_restoreFd = -1;
// Written before s_restoreFd is set, so a handler that sees a descriptor also finds settings to
// restore.
struct termios s_restoreSettings;
struct sigaction s_formerActions[4];
constexpr int kRestoreSignals[4] = { SIGINT, SIGTERM, SIGHUP, SIGQUIT };

// The signal is blocked while its handler runs, so the raised one stays pending and ends the
// process when the handler returns. The tcsetattr, signal and raise calls are all allowed inside a
// signal handler.
extern "C" void RestoreTerminalAndRaise(int signal)
{
    int fd = s_restoreFd;
    if (fd >= 0)
        ::tcsetattr(fd, TCSAFLUSH, &s_restoreSettings);
    // Die of the signal itself, so the caller sees how the program ended.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Longest line a terminal hands over in canonical mode.
constexpr size_t kMaxTerminalLine = 4096;

std::optional<std::vector<uint8_t>> ReadFromTerminal(const std::string& forFile)
{
    // Only a person at a terminal is asked; a script gets "password required".
    if (!isatty(STDIN_FILENO))
        return std::nullopt;
    // Opens the controlling terminal itself, so the prompt does not land in redirected standard
    // output.
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    termios saved {};
    if (!isatty(fd) || tcgetattr(fd, &saved) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    std::string prompt = "Password for " + forFile + ": ";
    if (::write(fd, prompt.data(), prompt.size()) < 0) { }
    // The buffer is sized once: no growth leaves a copy of what was typed.
    std::vector<uint8_t> text(kMaxTerminalLine + 1);
    size_t length = 0;
    bool read = false;
    bool complete = false;
    {
        TerminalRestore restore(fd, saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ECHONL still shows the Enter key's line break, so later output starts on a new line.
        quiet.c_lflag |= ECHONL;
        tcsetattr(fd, TCSAFLUSH, &quiet);
        while (length < text.size()) {
            // Reads one byte at a time into the final buffer, so nothing typed passes through a
            // second one. An interrupted read is tried again; end of input or an error ends the
            // loop.
            ssize_t n = ::read(fd, text.data() + length, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            read = true;
            if (text[length] == '\n') {
                complete = true;
                break;
            }
            ++length;
        }
    }
    ::close(fd);
    // A line of 4096 bytes and its line break just fill the 4097 places. A buffer filled without a
    // break is refused rather than cut short.
    if (!complete && length == text.size()) {
        WipeBytes(text);
        throw CommandError { "the password typed is longer than " + std::to_string(kMaxTerminalLine) + " bytes" };
    }
    // Tells end of input with nothing typed, which is no password, from a bare Enter, which is the
    // empty password.
    if (!read) {
        WipeBytes(text);
        return std::nullopt;
    }
    if (length > 0 && text[length - 1] == '\r')
        --length;
    WipeBytes(std::span<uint8_t>(text).subspan(length));
    text.resize(length);
    return text;
}

} // namespace

TerminalRestore::TerminalRestore(int fd, const struct termios& saved)
{
    // The settings go in first and the descriptor second; the handlers are installed last, when
    // both are ready.
    s_restoreSettings = saved;
    s_restoreFd = fd;
    struct sigaction action { };
    action.sa_handler = RestoreTerminalAndRaise;
    sigemptyset(&action.sa_mask);
    // Blocks all four signals while the handler runs, so a second one can't break into the
    // restoring.
    for (int signal : kRestoreSignals)
        sigaddset(&action.sa_mask, signal);
    for (size_t i = 0; i < std::size(kRestoreSignals); ++i)
        ::sigaction(kRestoreSignals[i], &action, &s_formerActions[i]);
}

TerminalRestore::~TerminalRestore()
{
    // Puts the terminal back while the handlers are still installed; a signal arriving in between
    // restores the same settings again.
    int fd = s_restoreFd;
    if (fd >= 0)
        ::tcsetattr(fd, TCSAFLUSH, &s_restoreSettings);
    for (size_t i = 0; i < std::size(kRestoreSignals); ++i)
        ::sigaction(kRestoreSignals[i], &s_formerActions[i], nullptr);
    s_restoreFd = -1;
}

void DisableCoreDumps()
{
    // Zero for both the soft and the hard limit; without privileges a process can't raise the hard
    // one again.
    struct rlimit none { };
    ::setrlimit(RLIMIT_CORE, &none);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

std::optional<std::vector<uint8_t>> ObtainPassword(const PasswordOptions& options, const std::string& forFile)
{
    DisableCoreDumps();
    if (options.passwordFile)
        return ReadPasswordFile(*options.passwordFile);
    // A variable that is set but empty counts as the empty password. Once taken it is unset, so a
    // second call goes on to the terminal.
    if (char* env = std::getenv("KELMO_PASSWORD"))
        return TakeEnvironmentPassword(env);
    return ReadFromTerminal(forFile);
}

} // namespace kelmo::tool
