/*
 * Lists printers and their papers and sends jobs through libcups, with a set of stand-alone
 * answers at the end for builds without it. A listing opens a connection with Connect, copies what
 * it needs into the program's own types, frees libcups's data and disconnects. A job runs through
 * CUPSJobSink: begin connects, creates the job and opens its document, write passes the chunks on,
 * finish closes the document, and abort cancels the job over a second connection. A Deadline
 * watches each connection once it is open; its thread shuts the socket when the limit passes or
 * the job is cancelled, so it has to outlive the connection.
 */
#include "Platform/UI/Print/PrintServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <cmath>
#include <cstring>

#if KELMO_HAVE_CUPS
#include "Platform/UI/Print/CupsCalls.h"
#endif

namespace kelmo {

namespace {
// Atomic because jobs read it on their worker threads while another thread may set it.
std::atomic<double> s_timeoutSeconds { PrintServer::kTimeoutSeconds };
}

double PrintServer::TimeoutSeconds()
{
    return s_timeoutSeconds.load();
}

double PrintServer::ListingSeconds()
{
    // A limit set below kListingSeconds also shortens the listings: 0.5 gives 0.5, while the
    // default of 10 gives 2.
    return std::min(TimeoutSeconds(), kListingSeconds);
}

void PrintServer::SetTimeoutSeconds(double seconds)
{
    // Zero, negative and non-finite values bring back the default instead of making calls expire
    // at once or never.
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

// libcups's table; only reached once Connect found it loaded.
const CupsCalls& Calls()
{
    return *Cups();
}

// Ends a connection's waits once nothing happened on it for the limit:
// libcups's own per-call waits are longer (a minute) than a print service
// may wait, so a watching thread shuts the socket, which wakes the call.
class Deadline {
public:
    // The thread starts inside the initializer list and reads the other members at once, so
    // m_watcher must stay the last member declared. The cancelled flag is kept as a pointer and
    // has to outlive this object.
    explicit Deadline(double seconds, const std::atomic<bool>* cancelled = nullptr)
        : m_seconds(seconds),
          m_cancelled(cancelled),
          m_watcher([this] { watch(); })
    {
    }
    // The flag is set under the lock and the lock released before the join, since the watcher
    // needs the mutex to leave its wait.
    ~Deadline()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_watcher.join();
    }
    // Takes the mutex that watch() holds while it uses the socket. Once this returns after being
    // given null, the watcher no longer touches the old connection and it can be closed.
    void watchConnection(http_t* http)
    {
        std::lock_guard lock(m_mutex);
        m_http = http;
    }
    // The limit runs only inside calls on the server, from their start:
    // a job waiting for its next page is not a server that stopped.
    class Call {
    public:
        explicit Call(Deadline& deadline) : m_deadline(deadline) { m_deadline.setInCall(true); }
        ~Call() { m_deadline.setInCall(false); }

    private:
        Deadline& m_deadline;
    };
    // Restarts the clock on entry and on leaving. The calls made within one Call share a single
    // limit: begin's connection, lookups and job creation are timed together, while each write has
    // its own.
    void setInCall(bool inCall)
    {
        std::lock_guard lock(m_mutex);
        m_inCall = inCall;
        m_last = std::chrono::steady_clock::now();
    }
    bool expired() const { return m_expired.load(); }
    bool cancelled() const { return m_cancelled && m_cancelled->load(); }

private:
    void watch()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            // The cancel flag is set elsewhere without a notification, so it is polled; a cancel
            // or a passed limit is noticed in about 50 ms.
            m_changed.wait_for(lock, std::chrono::milliseconds(50));
            const double idle = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_last).count();
            // Nothing expires before a connection is being watched; until then httpConnect2's own
            // timeout applies. A cancel expires the connection too, even between calls, which is
            // why TimedOut has to tell the two apart.
            if (!m_stop && m_http && !m_expired && ((m_inCall && idle > m_seconds) || cancelled()))
                m_expired = true;
            // Again on each turn: libcups may connect anew after a failure
            // and wait on the new socket.
            if (m_expired && m_http) {
                const int fd = Calls().httpGetFd(m_http);
                // shutdown wakes a thread blocked on the socket but leaves the descriptor open, so
                // its number cannot be reused while libcups still holds it; httpClose closes it
                // later.
                if (fd >= 0)
                    shutdown(fd, SHUT_RDWR);
            }
        }
    }
    double m_seconds;
    const std::atomic<bool>* m_cancelled;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
    http_t* m_http = nullptr;
    bool m_stop = false;
    // Starts true so that the listings and abort, which make no Call objects, are timed as a whole
    // from the Deadline's construction.
    bool m_inCall = true;
    std::atomic<bool> m_expired { false };
    std::thread m_watcher;
};

// Called by libcups each time a wait runs out with nothing received:
// 1 waits on, 0 gives up.
int KeepWaiting(http_t*, void* data)
{
    const Deadline* deadline = static_cast<const Deadline*>(data);
    // Runs on the thread that is inside libcups, so it reads only the atomic flags and does not
    // take the mutex.
    return deadline->expired() || deadline->cancelled() ? 0 : 1;
}

// A connection to the server CUPS is set up for (CUPS_SERVER, client.conf),
// watched by deadline; null when there is none.
http_t* Connect(Deadline& deadline)
{
    if (!Cups())
        return nullptr;
    // libcups keeps the server per thread once read: read CUPS_SERVER and
    // client.conf again, so a server named since is the one reached.
    Calls().cupsSetServer(nullptr);
    // The limit is passed in milliseconds, so 10 seconds becomes 10000; the 1 before it asks for a
    // blocking connection.
    http_t* http = Calls().httpConnect2(Calls().cupsServer(), Calls().ippPort(), nullptr, AF_UNSPEC,
        Calls().cupsEncryption(), 1, static_cast<int>(PrintServer::TimeoutSeconds() * 1000), nullptr);
    if (!http)
        return nullptr;
    // With a wait of one second, KeepWaiting is asked about once a second during a silence, and a
    // cancelled or expired call gives up there instead of waiting again.
    Calls().httpSetTimeout(http, 1.0, KeepWaiting, &deadline);
    deadline.watchConnection(http);
    // A first question on this connection: some of libcups's calls ask on
    // a connection of their own, which the deadline cannot end, so a
    // server is asked here first and left alone when it does not answer.
    ipp_t* response = Calls().cupsDoRequest(http, Calls().ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    // Only a missing response counts as failure. An error reply, for example from a server with no
    // default printer, still shows that the server answers. The watcher has to let go of the
    // connection before it is closed.
    if (!response) {
        deadline.watchConnection(nullptr);
        Calls().httpClose(http);
        return nullptr;
    }
    Calls().ippDelete(response);
    return http;
}

// Closes a connection the deadline watches.
void Disconnect(Deadline& deadline, http_t* http)
{
    deadline.watchConnection(nullptr);
    Calls().httpClose(http);
}

std::string TimedOut(const Deadline& deadline, std::string error)
{
    // After a cancel the original error is kept, since the socket was shut on request and not
    // because the server was slow.
    return deadline.expired() && !deadline.cancelled() ? "the print server did not answer within "
            + std::to_string(static_cast<int>(PrintServer::TimeoutSeconds())) + " seconds"
                                                       : error;
}

PrintDestination::State StateOf(const cups_dest_t& dest)
{
    const char* state = Calls().cupsGetOption("printer-state", dest.num_options, dest.options);
    // IPP numbers printer-state 3 idle, 4 processing and 5 stopped. A missing or unreadable value
    // counts as idle, so it does not keep a job from being sent.
    const int value = state ? std::atoi(state) : 3;
    return value == 5 ? PrintDestination::State::kStopped
        : value == 4  ? PrintDestination::State::kPrinting
                      : PrintDestination::State::kIdle;
}

std::string LastError(const char* what)
{
    // This is also reached when Connect failed because libcups is not loaded, and Calls() would
    // then dereference null; hence the test of Cups() first.
    const char* message = Cups() ? Calls().cupsLastErrorString() : "libcups could not be loaded";
    return std::string(what) + (message && *message ? std::string(": ") + message : std::string());
}

// Driven from one thread in the order begin, writes, then finish or abort. write and finish use
// the connection without checking it, so they need a begin that succeeded.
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
        // Created here and not in the constructor, so the clock starts with the job's first
        // request and the cancel flag has already been handed over.
        m_deadline = std::make_unique<Deadline>(PrintServer::TimeoutSeconds(), cancelFlag());
        Deadline::Call call(*m_deadline);
        const bool ok = start(error);
        if (!ok)
            error = TimedOut(*m_deadline, error);
        return ok;
    }

    // A failure returns at once and leaves what was opened in the members, where abort or the
    // destructor releases it.
    bool start(std::string& error)
    {
        m_http = Connect(*m_deadline);
        if (!m_http) {
            error = LastError("the print server could not be reached");
            return false;
        }
        m_dest = Calls().cupsGetNamedDest(m_http, m_printer.c_str(), nullptr);
        if (!m_dest) {
            error = LastError(("no printer " + m_printer).c_str());
            return false;
        }
        if (StateOf(*m_dest) == PrintDestination::State::kStopped) {
            const char* message = Calls().cupsGetOption("printer-state-message", m_dest->num_options, m_dest->options);
            const char* reasons = Calls().cupsGetOption("printer-state-reasons", m_dest->num_options, m_dest->options);
            error = "the printer " + m_printer + " is stopped"
                + (message && *message        ? std::string(": ") + message
                        : reasons && *reasons ? std::string(" (") + reasons + ")"
                                              : std::string());
            return false;
        }
        m_info = Calls().cupsCopyDestInfo(m_http, m_dest);
        if (!m_info) {
            error = LastError("the printer's details could not be read");
            return false;
        }
        cups_option_t* options = nullptr;
        int count = 0;
        // Keeps the count within 1 to 9999: 0 copies is sent as "1".
        const std::string copies = std::to_string(std::clamp(m_options.copies, 1, 9999));
        // cupsAddOption may move the array and returns its new length, so both options and count
        // must be carried from call to call.
        count = Calls().cupsAddOption("copies", copies.c_str(), count, &options);
        if (!m_options.paper.name.empty())
            count = Calls().cupsAddOption("media", m_options.paper.name.c_str(), count, &options);
        // The IPP values are 3 for portrait and 4 for landscape.
        count = Calls().cupsAddOption("orientation-requested", m_options.landscape ? "4" : "3", count, &options);
        count = Calls().cupsAddOption("sides", m_options.sides.c_str(), count, &options);
        if (m_options.monochrome)
            count = Calls().cupsAddOption("print-color-mode", "monochrome", count, &options);
        const ipp_status_t created
            = Calls().cupsCreateDestJob(m_http, m_dest, m_info, &m_jobID, m_options.jobName.c_str(), count, options);
        // Freed before the result is examined, so the refused and the accepted job both release
        // the options.
        Calls().cupsFreeOptions(count, options);
        // IPP's success codes come first, so a job accepted with substituted attributes passes.
        // Clearing m_jobID on refusal leaves abort nothing to cancel.
        if (created > IPP_STATUS_OK_EVENTS_COMPLETE || !m_jobID) {
            error = LastError("the print server refused the job");
            m_jobID = 0;
            return false;
        }
        // The job already exists on the server here. If its document is refused, m_jobID stays set
        // so that abort cancels the empty job.
        if (Calls().cupsStartDestDocument(
                m_http, m_dest, m_info, m_jobID, m_options.jobName.c_str(), CUPS_FORMAT_PDF, 0, nullptr, 1)
            != HTTP_STATUS_CONTINUE) {
            error = LastError("the print server refused the document");
            return false;
        }
        m_started = true;
        return true;
    }

    bool write(std::span<const uint8_t> bytes, std::string& error) override
    {
        Deadline::Call call(*m_deadline);
        const http_status_t status
            = Calls().cupsWriteRequestData(m_http, reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // HTTP_STATUS_CONTINUE means the server wants more data; anything else ends the job.
        if (status != HTTP_STATUS_CONTINUE) {
            // A failed write leaves libcups's last IPP message as it was:
            // the connection's own error says what happened.
            const int failure = Calls().httpError(m_http);
            error = TimedOut(*m_deadline,
                std::string("the print server stopped taking the job: ")
                    + (failure ? std::strerror(failure) : Calls().httpStatus(status)));
            return false;
        }
        return true;
    }

    bool finish(std::string& error) override
    {
        Deadline::Call call(*m_deadline);
        m_started = false;
        const ipp_status_t status = Calls().cupsFinishDestDocument(m_http, m_dest, m_info);
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
            error = TimedOut(*m_deadline, LastError("the print server did not accept the job"));
            return false;
        }
        // From here abort no longer cancels the job, and description() can name it, such as
        // "Office-42" for job 42 on the printer Office. After a failure the flag stays false, so
        // abort still cancels.
        m_finished = true;
        return true;
    }

    void abort() override
    {
        // The second connection's Deadline gets no cancel flag: after a cancel the flag is already
        // set and would shut this connection before the request got through. m_dest is needed for
        // the request, so close() comes last.
        if (m_jobID && !m_finished) {
            // A fresh connection: the job's own may be mid-request or gone.
            Deadline deadline(PrintServer::TimeoutSeconds());
            if (http_t* http = Connect(deadline)) {
                Calls().cupsCancelDestJob(http, m_dest, m_jobID);
                Disconnect(deadline, http);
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
        // Disconnect uses *m_deadline, so the connection goes before the Deadline is destroyed.
        closeConnection();
        m_deadline.reset();
    }
    // Each pointer is set to null once released, so the destructor can run this again after abort,
    // or after a begin that stopped halfway or never ran.
    void closeConnection()
    {
        if (m_info)
            Calls().cupsFreeDestInfo(m_info);
        m_info = nullptr;
        if (m_dest)
            Calls().cupsFreeDests(1, m_dest);
        m_dest = nullptr;
        if (m_http)
            Disconnect(*m_deadline, m_http);
        m_http = nullptr;
    }

    std::string m_printer;
    PrintJobOptions m_options;
    std::unique_ptr<Deadline> m_deadline;
    http_t* m_http = nullptr;
    cups_dest_t* m_dest = nullptr;
    cups_dinfo_t* m_info = nullptr;
    int m_jobID = 0;
    bool m_started = false;
    bool m_finished = false;
};

} // namespace

// Speaks of the build only. libcups may still fail to load at run time, which shows as a failed
// Connect.
bool PrintServer::IsBuiltWithCUPS()
{
    return true;
}

std::vector<PrintDestination> PrintServer::Destinations(std::string* error)
{
    std::vector<PrintDestination> list;
    Deadline deadline(ListingSeconds());
    http_t* http = Connect(deadline);
    if (!http) {
        // error is written only when no connection was made; a server without printers gives an
        // empty list and leaves it untouched.
        if (error)
            *error = LastError("no print server");
        return list;
    }
    cups_dest_t* dests = nullptr;
    const int count = Calls().cupsGetDests2(http, &dests);
    for (int i = 0; i < count && list.size() < kMaxDestinations; ++i) {
        const cups_dest_t& dest = dests[i];
        // An instance is a saved set of options for a queue that is also listed by itself, so it
        // would show the same printer twice.
        if (!dest.name || dest.instance)
            continue;
        PrintDestination d;
        // The name is kept exactly as the server spells it, because later requests look the
        // printer up by it; only the title is altered for display.
        d.name = dest.name;
        d.title = PrintJobNames::ForDisplay(dest.name);
        const char* info = Calls().cupsGetOption("printer-info", dest.num_options, dest.options);
        d.info = info ? PrintJobNames::ForDisplay(info) : std::string();
        d.state = StateOf(dest);
        d.isDefault = dest.is_default != 0;
        list.push_back(std::move(d));
    }
    Calls().cupsFreeDests(count, dests);
    Disconnect(deadline, http);
    // Putting the default first before comparing names gives, with C as default, the order C, A,
    // B. Names compare by byte, so capitals come before small letters.
    std::stable_sort(list.begin(), list.end(), [](const PrintDestination& a, const PrintDestination& b) {
        return a.isDefault != b.isDefault ? a.isDefault : a.name < b.name;
    });
    return list;
}

std::vector<PrintPaper> PrintServer::Papers(const std::string& printer, std::optional<PrintPaper>* defaultPaper)
{
    std::vector<PrintPaper> papers;
    Deadline deadline(ListingSeconds());
    http_t* http = Connect(deadline);
    if (!http)
        return papers;
    cups_dest_t* dest = Calls().cupsGetNamedDest(http, printer.c_str(), nullptr);
    // A printer that is not found, or whose details cannot be read, gives no papers; the
    // destination and connection are still released below.
    cups_dinfo_t* info = dest ? Calls().cupsCopyDestInfo(http, dest) : nullptr;
    if (info) {
        const int count = std::min(Calls().cupsGetDestMediaCount(http, dest, info, 0), 1000);
        for (int i = 0; i < count; ++i) {
            cups_size_t size {};
            if (!Calls().cupsGetDestMediaByIndex(http, dest, info, i, 0, &size))
                continue;
            // media is a fixed array, so it is ended by force before being read as a string.
            size.media[sizeof size.media - 1] = 0;
            std::optional<PrintPaper> paper = PrintPapers::FromHundredthsOfMillimetre(
                size.media, size.width, size.length, size.left, size.top, size.right, size.bottom);
            // The first entry of a name wins; later ones with the same name, perhaps with other
            // margins, are dropped so that a name stands for one paper.
            if (paper && std::none_of(papers.begin(), papers.end(), [&](const PrintPaper& p) {
                    return p.name == paper->name;
                }))
                papers.push_back(*paper);
        }
        cups_size_t size {};
        if (defaultPaper && Calls().cupsGetDestMediaDefault(http, dest, info, 0, &size)) {
            size.media[sizeof size.media - 1] = 0;
            // Picks from the filtered list, so a default that was rejected above, or whose name
            // was changed by cleaning, leaves *defaultPaper as the caller set it.
            for (const PrintPaper& p : papers)
                if (p.name == size.media)
                    *defaultPaper = p;
        }
        Calls().cupsFreeDestInfo(info);
    }
    if (dest)
        Calls().cupsFreeDests(1, dest);
    Disconnect(deadline, http);
    return papers;
}

std::unique_ptr<PrintJobSink> PrintServer::CreateJobSink(const std::string& printer, const PrintJobOptions& options)
{
    // Does not contact the server: an unknown or stopped printer shows only when the worker calls
    // begin.
    return std::make_unique<CUPSJobSink>(printer, options);
}

#else

bool PrintServer::IsBuiltWithCUPS()
{
    return false;
}

// Without CUPS the list is empty and the reason is given, so a caller handles it just as it does a
// server that cannot be reached.
std::vector<PrintDestination> PrintServer::Destinations(std::string* error)
{
    if (error)
        *error = "this build has no print server support";
    return {};
}

std::vector<PrintPaper> PrintServer::Papers(const std::string&, std::optional<PrintPaper>*)
{
    return {};
}

// Callers have to check for null before they build a job on the result.
std::unique_ptr<PrintJobSink> PrintServer::CreateJobSink(const std::string&, const PrintJobOptions&)
{
    return nullptr;
}

#endif

} // namespace kelmo
