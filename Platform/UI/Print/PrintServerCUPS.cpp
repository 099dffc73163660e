#include "Platform/UI/Print/PrintServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>

#if KELMO_HAVE_CUPS
#include <cups/cups.h>
#endif

namespace kelmo {

namespace {
std::atomic<double> s_timeoutSeconds { PrintServer::kTimeoutSeconds };
}

double PrintServer::TimeoutSeconds() { return s_timeoutSeconds.load(); }

void PrintServer::SetTimeoutSeconds(double seconds)
{
    s_timeoutSeconds = std::isfinite(seconds) && seconds > 0 ? seconds : kTimeoutSeconds;
}

const char* PrintDestination::StateTitle(State state)
{
    switch (state) {
    case State::kIdle:
        return "Idle";
    case State::kPrinting:
        return "Printing";
    case State::kStopped:
        return "Stopped";
    }
    return "";
}

#if KELMO_HAVE_CUPS

namespace {

struct Deadline {
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    const std::atomic<bool>* cancelled = nullptr;
};

// Called by libcups each time a wait runs out with nothing received:
// 1 waits on, 0 gives up.
int KeepWaiting(http_t*, void* data)
{
    const Deadline* deadline = static_cast<const Deadline*>(data);
    if (deadline->cancelled && deadline->cancelled->load())
        return 0;
    const double waited
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - deadline->started).count();
    return waited < PrintServer::TimeoutSeconds() ? 1 : 0;
}

// A connection to the server CUPS is set up for (CUPS_SERVER, client.conf),
// with the time limit; null when there is none.
http_t* Connect(Deadline& deadline, int* cancel = nullptr)
{
    // libcups keeps the server per thread once read: read CUPS_SERVER and
    // client.conf again, so a server named since is the one reached.
    cupsSetServer(nullptr);
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
        static_cast<int>(PrintServer::TimeoutSeconds() * 1000), cancel);
    if (http)
        httpSetTimeout(http, 1.0, KeepWaiting, &deadline);
    return http;
}

PrintDestination::State StateOf(const cups_dest_t& dest)
{
    const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
    const int value = state ? std::atoi(state) : 3;
    return value == 5 ? PrintDestination::State::kStopped
        : value == 4  ? PrintDestination::State::kPrinting
                      : PrintDestination::State::kIdle;
}

std::string LastError(const char* what)
{
    const char* message = cupsLastErrorString();
    return std::string(what) + (message && *message ? std::string(": ") + message : std::string());
}

class CUPSJobSink final : public PrintJobSink {
public:
    CUPSJobSink(std::string printer, PrintJobOptions options)
        : m_printer(std::move(printer)),
          m_options(std::move(options))
    {
    }
    ~CUPSJobSink() override { close(); }

    bool begin(std::string& error) override
    {
        m_http = Connect(m_deadline);
        if (!m_http) {
            error = LastError("the print server could not be reached");
            return false;
        }
        m_dest = cupsGetNamedDest(m_http, m_printer.c_str(), nullptr);
        if (!m_dest) {
            error = LastError(("no printer " + m_printer).c_str());
            return false;
        }
        if (StateOf(*m_dest) == PrintDestination::State::kStopped) {
            const char* message = cupsGetOption("printer-state-message", m_dest->num_options, m_dest->options);
            const char* reasons = cupsGetOption("printer-state-reasons", m_dest->num_options, m_dest->options);
            error = "the printer " + m_printer + " is stopped"
                + (message && *message ? std::string(": ") + message
                        : reasons && *reasons ? std::string(" (") + reasons + ")"
                                              : std::string());
            return false;
        }
        m_info = cupsCopyDestInfo(m_http, m_dest);
        if (!m_info) {
            error = LastError("the printer's details could not be read");
            return false;
        }
        cups_option_t* options = nullptr;
        int count = 0;
        const std::string copies = std::to_string(std::clamp(m_options.copies, 1, 9999));
        count = cupsAddOption("copies", copies.c_str(), count, &options);
        if (!m_options.paper.name.empty())
            count = cupsAddOption("media", m_options.paper.name.c_str(), count, &options);
        count = cupsAddOption("orientation-requested", m_options.landscape ? "4" : "3", count, &options);
        count = cupsAddOption("sides", m_options.sides.c_str(), count, &options);
        const ipp_status_t created
            = cupsCreateDestJob(m_http, m_dest, m_info, &m_jobID, m_options.jobName.c_str(), count, options);
        cupsFreeOptions(count, options);
        if (created > IPP_STATUS_OK_EVENTS_COMPLETE || !m_jobID) {
            error = LastError("the print server refused the job");
            m_jobID = 0;
            return false;
        }
        if (cupsStartDestDocument(m_http, m_dest, m_info, m_jobID, m_options.jobName.c_str(), CUPS_FORMAT_PDF, 0,
                nullptr, 1)
            != HTTP_STATUS_CONTINUE) {
            error = LastError("the print server refused the document");
            return false;
        }
        m_started = true;
        return true;
    }

    bool write(std::span<const uint8_t> bytes, std::string& error) override
    {
        m_deadline.started = std::chrono::steady_clock::now();
        if (cupsWriteRequestData(m_http, reinterpret_cast<const char*>(bytes.data()), bytes.size())
            != HTTP_STATUS_CONTINUE) {
            error = LastError("the print server stopped taking the job");
            return false;
        }
        return true;
    }

    bool finish(std::string& error) override
    {
        m_deadline.started = std::chrono::steady_clock::now();
        m_started = false;
        const ipp_status_t status = cupsFinishDestDocument(m_http, m_dest, m_info);
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
            error = LastError("the print server did not accept the job");
            return false;
        }
        m_finished = true;
        return true;
    }

    void abort() override
    {
        if (m_jobID && !m_finished) {
            // A fresh connection: the job's own may be mid-request or gone.
            Deadline deadline;
            if (http_t* http = Connect(deadline)) {
                cupsCancelDestJob(http, m_dest, m_jobID);
                httpClose(http);
            }
            m_jobID = 0;
        }
        close();
    }

    std::string description() const override
    {
        return m_finished ? m_printer + "-" + std::to_string(m_jobID) : std::string();
    }

private:
    void close()
    {
        if (m_info)
            cupsFreeDestInfo(m_info);
        m_info = nullptr;
        if (m_dest)
            cupsFreeDests(1, m_dest);
        m_dest = nullptr;
        if (m_http)
            httpClose(m_http);
        m_http = nullptr;
    }

    std::string m_printer;
    PrintJobOptions m_options;
    Deadline m_deadline;
    http_t* m_http = nullptr;
    cups_dest_t* m_dest = nullptr;
    cups_dinfo_t* m_info = nullptr;
    int m_jobID = 0;
    bool m_started = false;
    bool m_finished = false;
};

} // namespace

bool PrintServer::IsBuiltWithCUPS() { return true; }

std::vector<PrintDestination> PrintServer::Destinations(std::string* error)
{
    std::vector<PrintDestination> list;
    Deadline deadline;
    http_t* http = Connect(deadline);
    if (!http) {
        if (error)
            *error = LastError("no print server");
        return list;
    }
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    for (int i = 0; i < count && list.size() < kMaxDestinations; ++i) {
        const cups_dest_t& dest = dests[i];
        if (!dest.name || dest.instance)
            continue;
        PrintDestination d;
        d.name = dest.name;
        d.title = PrintJobNames::ForDisplay(dest.name);
        const char* info = cupsGetOption("printer-info", dest.num_options, dest.options);
        d.info = info ? PrintJobNames::ForDisplay(info) : std::string();
        d.state = StateOf(dest);
        d.isDefault = dest.is_default != 0;
        list.push_back(std::move(d));
    }
    cupsFreeDests(count, dests);
    httpClose(http);
    std::stable_sort(list.begin(), list.end(), [](const PrintDestination& a, const PrintDestination& b) {
        return a.isDefault != b.isDefault ? a.isDefault : a.name < b.name;
    });
    return list;
}

std::vector<PrintPaper> PrintServer::Papers(const std::string& printer, std::optional<PrintPaper>* defaultPaper)
{
    std::vector<PrintPaper> papers;
    Deadline deadline;
    http_t* http = Connect(deadline);
    if (!http)
        return papers;
    cups_dest_t* dest = cupsGetNamedDest(http, printer.c_str(), nullptr);
    cups_dinfo_t* info = dest ? cupsCopyDestInfo(http, dest) : nullptr;
    if (info) {
        const int count = std::min(cupsGetDestMediaCount(http, dest, info, 0), 1000);
        for (int i = 0; i < count; ++i) {
            cups_size_t size {};
            if (!cupsGetDestMediaByIndex(http, dest, info, i, 0, &size))
                continue;
            size.media[sizeof size.media - 1] = 0;
            std::optional<PrintPaper> paper = PrintPapers::FromHundredthsOfMillimetre(
                size.media, size.width, size.length, size.left, size.top, size.right, size.bottom);
            if (paper && std::none_of(papers.begin(), papers.end(), [&](const PrintPaper& p) { return p.name == paper->name; }))
                papers.push_back(*paper);
        }
        cups_size_t size {};
        if (defaultPaper && cupsGetDestMediaDefault(http, dest, info, 0, &size)) {
            size.media[sizeof size.media - 1] = 0;
            for (const PrintPaper& p : papers)
                if (p.name == size.media)
                    *defaultPaper = p;
        }
        cupsFreeDestInfo(info);
    }
    if (dest)
        cupsFreeDests(1, dest);
    httpClose(http);
    return papers;
}

std::unique_ptr<PrintJobSink> PrintServer::CreateJobSink(const std::string& printer, const PrintJobOptions& options)
{
    return std::make_unique<CUPSJobSink>(printer, options);
}

#else

bool PrintServer::IsBuiltWithCUPS() { return false; }

std::vector<PrintDestination> PrintServer::Destinations(std::string* error)
{
    if (error)
        *error = "this build has no print server support";
    return {};
}

std::vector<PrintPaper> PrintServer::Papers(const std::string&, std::optional<PrintPaper>*) { return {}; }

std::unique_ptr<PrintJobSink> PrintServer::CreateJobSink(const std::string&, const PrintJobOptions&) { return nullptr; }

#endif

} // namespace kelmo
