#pragma once

// The print server, through CUPS where the build has it: its destinations
// (the default first), a destination's papers, and a job sent as PDF.
// Every call opens its own connection with a time limit, so a server that
// accepts and never answers fails the call instead of holding it.

#include "Platform/UI/Print/PrintJob.h"
#include "Platform/UI/Print/PrintPaper.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

struct PrintDestination {
    enum class Kind { kPrinter, kSaveAsPDF, kSpool };
    enum class State { kIdle, kPrinting, kStopped };
    Kind kind = Kind::kPrinter;
    // The server's name of the queue (for a spool or save, its title).
    std::string name;
    // The shown title (PrintJobNames::ForDisplay of the name) and the
    // server's description of it.
    std::string title;
    std::string info;
    State state = State::kIdle;
    bool isDefault = false;
    // Save as PDF and the test spool: where the files go.
    std::string folder;

    static const char* StateTitle(State state);
};

class PrintServer final {
public:
    // Seconds a call waits on the server with nothing happening.
    static constexpr double kTimeoutSeconds = 10;
    // The limit of the lists the panel asks for on the main thread.
    static constexpr double kListingSeconds = 2;
    static double ListingSeconds();
    // The limit in force (tests shorten it).
    static double TimeoutSeconds();
    static void SetTimeoutSeconds(double seconds);
    // Destinations a list holds.
    static constexpr size_t kMaxDestinations = 10000;

    static bool IsBuiltWithCUPS();
    // The server's printers, the default first, then by name; empty when
    // there is no server (error says why when given).
    static std::vector<PrintDestination> Destinations(std::string* error = nullptr);
    // A printer's papers (media-supported), ignoring sizes no page can
    // have; defaultPaper gets its media-default when that is one of them.
    static std::vector<PrintPaper> Papers(
        const std::string& printer, std::optional<PrintPaper>* defaultPaper = nullptr);
    // A job of PDF bytes for the named printer with the options as IPP
    // attributes (copies, media, orientation-requested, sides, job-name).
    // Null when the build has no CUPS.
    static std::unique_ptr<PrintJobSink> CreateJobSink(const std::string& printer, const PrintJobOptions& options);
};

} // namespace kelmo
