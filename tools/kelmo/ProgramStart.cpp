#include "ProgramStart.h"

#include "Printers/XLSPrinter.h"
#include "ProcessEnd.h"

#include "App/Classes/WordProcessor/WPDocument.h"
#include "Platform/Foundation/FixedClock.h"

#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace kelmo::tool {

void StartCommandProcess()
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
        ForceXLSDirectFormulaRoad();
    // Text named *.txt opens as plain text.
    kelmo::wp::RegisterPlainTextFormat();
    // One command is the whole process: what it opened is left to the exit.
    SetLeavingAtProcessEnd(true);
}

} // namespace kelmo::tool
