// kelmo: the command-line program of Kelmo Office.

#include "Command.h"
#include "OutputQuoting.h"
#include "Printers/XLSPrinter.h"
#include "ProcessEnd.h"

#include "App/Classes/WordProcessor/WPDocument.h"
#include "Engine/Base/Helpers/EngineDefaults.h"

#include "Platform/Foundation/FixedClock.h"
#if KELMO_HAVE_GL
#include "Platform/GL/GLDisplay.h"
#endif
#if KELMO_HAVE_DIGIT_HOST
#include "App/Classes/Adaptors/DigitExtentHost.h"
#endif
#if KELMO_HAVE_APP_GL
#include "App/Classes/Animations/OpenGL/GLViewAnimation.h"
#include "App/Classes/Animations/OpenGL/GLViewTransitions.h"
#endif

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>

namespace kelmo::tool {

namespace {
std::vector<KelmoCommand>& Registry()
{
    static std::vector<KelmoCommand> commands;
    return commands;
}

void PrintUsage(FILE* out)
{
    std::fprintf(out,
        "usage: kelmo [--help] [--version [--gl]] COMMAND [ARGS...]\n"
        "\n"
        "Commands:\n");
    std::vector<KelmoCommand> sorted = Commands();
    std::sort(sorted.begin(), sorted.end(),
        [](const KelmoCommand& a, const KelmoCommand& b) { return std::strcmp(a.name, b.name) < 0; });
    for (const KelmoCommand& c : sorted)
        std::fprintf(out, "  %-10s %-28s %s\n", c.name, c.usage, c.summary);
    if (sorted.empty())
        std::fprintf(out, "  (none yet)\n");
}

const KelmoCommand* FindCommand(const char* name)
{
    for (const KelmoCommand& c : Commands())
        if (std::strcmp(c.name, name) == 0)
            return &c;
    return nullptr;
}
} // namespace

const std::vector<KelmoCommand>& Commands()
{
    return Registry();
}

KelmoCommandRegistration::KelmoCommandRegistration(const KelmoCommand& command)
{
    Registry().push_back(command);
}

} // namespace kelmo::tool

namespace kelmo::tool {

int RunCommandLine(const std::vector<std::string>& commandLine)
{
    if (commandLine.empty()) {
        PrintUsage(stderr);
        return kExitUsage;
    }
    const std::string& first = commandLine[0];
#if KELMO_HAVE_APP_GL
    // The GL builds join the effect registry for every verb (play, dump).
    registerGLViewAnimations();
    registerGLViewTransitions();
#endif
    if (first == "--help" || first == "-h" || first == "help") {
        PrintUsage(stdout);
        return kExitOK;
    }
    if (first == "--version") {
        const bool withGL = commandLine.size() == 2 && commandLine[1] == "--gl";
        if (commandLine.size() > 1 && !withGL) {
            std::fprintf(stderr, "kelmo: --version takes only --gl\n");
            PrintUsage(stderr);
            return kExitUsage;
        }
        std::printf("kelmo %s\n", kelmo::EngineDefaults::GetEngineVersion()->UTF8().c_str());
        // Describing GL opens the driver (a third of the libraries and most
        // of the start-up's faults), so only --gl asks for it.
#if KELMO_HAVE_GL
        if (withGL) {
            // The line itself says what the display's log would.
            kelmo::GLDisplay::setLogSink([](const std::string&) {});
            std::printf("%s\n", kelmo::GLDisplay::describe().c_str());
        }
#endif
        return kExitOK;
    }
    const KelmoCommand* command = FindCommand(first.c_str());
    if (!command) {
        std::fprintf(stderr, "kelmo: unknown command or option '%s'\n", MessageEscaped(first).c_str());
        PrintUsage(stderr);
        return kExitUsage;
    }
    std::vector<std::string> args(commandLine.begin() + 1, commandLine.end());
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::printf("usage: kelmo %s %s\n  %s\n", command->name, command->usage, command->summary);
        if (command->details)
            std::printf("\n%s", command->details);
        if (command->makeDetails)
            std::printf("\n%s", command->makeDetails().c_str());
        return kExitOK;
    }
    try {
        return command->run(args);
    } catch (const UsageError& e) {
        if (!e.message.empty())
            std::fprintf(stderr, "kelmo %s: %s\n", command->name, MessageEscaped(e.message).c_str());
        std::fprintf(stderr, "usage: kelmo %s %s\n", command->name, command->usage);
        return kExitUsage;
    } catch (const CommandError& e) {
        std::fprintf(stderr, "kelmo %s: %s\n", command->name, MessageEscaped(e.message).c_str());
        return e.status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelmo %s: %s\n", command->name, MessageEscaped(e.what()).c_str());
        return kExitFailure;
    }
}

} // namespace kelmo::tool

int main(int argc, char** argv)
{
    // Past a file-size limit a write then fails with EFBIG, and the output
    // file's temporary is cleaned up, instead of the signal killing kelmo.
    std::signal(SIGXFSZ, SIG_IGN);
    // Reproducible output: "now" (revision and comment times) is the
    // given moment when SOURCE_DATE_EPOCH holds whole seconds.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        std::string_view text(epoch);
        int64_t seconds = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (!text.empty() && error == std::errc() && end == text.data() + text.size() && seconds >= 0
            && seconds < 253402300800)
            kelmo::FixedClock::Set(static_cast<double>(seconds));
    }
    // Checks only: XLS formulas of the cell table decoded straight from
    // their tokens, the road the text road is compared with.
    if (const char* road = std::getenv("KELMO_CHECK_XLS_DIRECT_FORMULAS"); road && std::string_view(road) == "1")
        kelmo::tool::ForceXLSDirectFormulaRoad();
    // Text named *.txt opens as plain text.
    kelmo::wp::RegisterPlainTextFormat();
#if KELMO_HAVE_DIGIT_HOST
    // Column widths from the digits of the faces the pages draw.
    kelmo::DigitExtentHost::Install();
#endif
    // One command is the whole process: what it opened is left to the exit.
    kelmo::tool::SetLeavingAtProcessEnd(true);
    const int status = kelmo::tool::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    return kelmo::tool::EndProcessIfLeaving(status);
}
