/*
 * Moves print data from the thread that makes it to a sink on a worker thread, and supplies a sink
 * that saves the data as a PDF in a folder. The owner calls start once, pushes chunks and then
 * calls close; the worker calls begin, write for each chunk and finish, or abort on failure or
 * cancellation. One mutex guards the queue, its byte count and the result texts, and one condition
 * variable wakes both sides. The PDF stream turns drawn pages into bytes gathered in m_pending.
 */
#include "Platform/UI/Print/PrintJob.h"

#include "Platform/Foundation/AtomicFileWriter.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo {

namespace {

std::string JSONString(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string Reason(const char* what, int error)
{
    return std::string(what) + ": " + std::strerror(error);
}

} // namespace

// ---- PrintFolderSink ----

PrintFolderSink::PrintFolderSink(std::string folder, std::string baseName, PrintJobOptions options, std::string logName)
    : m_folder(std::move(folder)),
      m_base(PrintJobNames::ForFile(baseName)),
      m_options(std::move(options)),
      m_logName(std::move(logName))
{
}

PrintFolderSink::~PrintFolderSink()
{
    abort();
}

// For base "Report" this tries Report.pdf, Report-Copy1.pdf and so on, and returns an empty string
// when none is free. Only ENOENT counts as free, and lstat makes a dangling link count as taken.
// The name can be taken again before it is used.
std::string PrintFolderSink::FreeName(const std::string& folder, const std::string& base, int* copy)
{
    for (int n = 0; n < 100000; ++n) {
        const std::string name = n ? base + "-Copy" + std::to_string(n) + ".pdf" : base + ".pdf";
        struct stat st;
        if (lstat((folder + "/" + name).c_str(), &st) != 0 && errno == ENOENT) {
            if (copy)
                *copy = n;
            return name;
        }
    }
    return {};
}

bool PrintFolderSink::begin(std::string& error)
{
    struct stat st;
    if (stat(m_folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "the folder " + m_folder + " is not there";
        return false;
    }
    // The temporary sits in the target folder because link cannot cross file systems. mkostemp
    // overwrites the X's, so pattern then holds the real path.
    std::string pattern = m_folder + "/.print-XXXXXX";
    m_fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0) {
        error = Reason("the PDF could not be started", errno);
        return false;
    }
    m_temporary = pattern;
    fchmod(m_fd, 0600);
    return true;
}

bool PrintFolderSink::write(std::span<const uint8_t> bytes, std::string& error)
{
    if (const int failed = AtomicFileWriter::WriteFully(m_fd, bytes)) {
        error = Reason("the PDF could not be written", failed);
        return false;
    }
    return true;
}

bool PrintFolderSink::finish(std::string& error)
{
    // The bytes are flushed to disk before link gives them their final name.
    if (fsync(m_fd) != 0 || close(m_fd) != 0) {
        m_fd = -1;
        error = Reason("the PDF could not be written", errno);
        return false;
    }
    m_fd = -1;
    // link fails on a name taken meanwhile, so no file is ever replaced.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = FreeName(m_folder, m_base);
        if (name.empty())
            break;
        const std::string path = m_folder + "/" + name;
        if (link(m_temporary.c_str(), path.c_str()) == 0) {
            unlink(m_temporary.c_str());
            m_temporary.clear();
            m_finalPath = path;
            break;
        }
        // EEXIST means the name was taken after FreeName looked, so the loop asks for another;
        // other errors end the job.
        if (errno != EEXIST) {
            error = Reason("the PDF could not be saved", errno);
            return false;
        }
    }
    if (m_finalPath.empty()) {
        error = "no free name for " + m_base + ".pdf";
        return false;
    }
    if (!m_logName.empty()) {
        const std::string line = "{\"file\":" + JSONString(m_finalPath.substr(m_folder.size() + 1))
            + ",\"job-name\":" + JSONString(m_options.jobName) + ",\"copies\":" + std::to_string(m_options.copies)
            + ",\"media\":" + JSONString(m_options.paper.name) + ",\"orientation-requested\":"
            + (m_options.landscape ? "4" : "3") + ",\"sides\":" + JSONString(m_options.sides)
            + (m_options.monochrome ? ",\"print-color-mode\":\"monochrome\"" : "")
            + ",\"pages\":" + std::to_string(m_options.pages) + "}\n";
        const int fd
            = open((m_folder + "/" + m_logName).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        const int failed = fd < 0
            ? errno
            : AtomicFileWriter::WriteFully(fd, std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()));
        if (fd >= 0)
            close(fd);
        // The PDF already has its final name here and abort removes only the temporary, so a
        // failed log leaves the PDF in place.
        if (failed) {
            error = Reason("the job's log could not be written", failed);
            return false;
        }
    }
    return true;
}

// Both fields are reset, so a repeated call does nothing, and after a successful finish there is
// nothing left to remove.
void PrintFolderSink::abort()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        unlink(m_temporary.c_str());
    m_temporary.clear();
}

// ---- PrintPDFStream ----

PrintPDFStream::PrintPDFStream(const GraphicsRect& paper) : m_paper(paper)
{
    // The callback captures this, so the stream must keep its address while the context lives.
    m_context = GraphicsContext::CreatePDFStream(
        [this](std::span<const uint8_t> bytes) {
            m_pending.insert(m_pending.end(), bytes.begin(), bytes.end());
            return true;
        },
        paper);
}

bool PrintPDFStream::beginPage(const GraphicsRect* box)
{
    GraphicsRect page = box ? *box : m_paper;
    if (!m_context || !m_context->BeginPage(&page))
        return false;
    // Flips PDF's upward y axis to run down from the top: on a page 792 high, y 0 lands at 792 and
    // y 792 at 0. endPage restores the saved state, so it may follow only a successful beginPage.
    m_context->SaveState();
    m_context->TranslateCTM(0, page.height);
    m_context->ScaleCTM(1, -1);
    return true;
}

void PrintPDFStream::endPage()
{
    m_context->RestoreState();
    m_context->EndPage();
}

bool PrintPDFStream::close()
{
    return m_context && m_context->ClosePDF();
}

// ---- PrintJob ----

PrintJob::PrintJob(std::unique_ptr<PrintJobSink> sink) : m_sink(std::move(sink))
{
    m_sink->setCancelFlag(&m_cancelled);
}

// The worker uses this object, so it is joined here. An unfinished job is cancelled first; an
// owner wanting the output must wait for it beforehand.
PrintJob::~PrintJob()
{
    if (m_worker.joinable()) {
        if (!m_done)
            cancel();
        m_worker.join();
    }
}

void PrintJob::start()
{
    m_worker = std::thread([this] { run(); });
}

bool PrintJob::hasRoom() const
{
    std::lock_guard lock(m_mutex);
    // The limit is soft: with one byte of room left, push still takes a chunk of any size whole.
    return m_queuedBytes < kQueueBytes;
}

void PrintJob::push(std::vector<uint8_t> bytes)
{
    if (bytes.empty())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_queuedBytes += bytes.size();
        m_queue.push_back(std::move(bytes));
    }
    m_changed.notify_all();
}

void PrintJob::pushWaiting(std::vector<uint8_t> bytes)
{
    {
        std::unique_lock lock(m_mutex);
        // Done and cancelled also end the wait, since nobody would empty the queue then. The lock
        // is released before push takes the same mutex.
        m_changed.wait(lock, [this] { return m_queuedBytes < kQueueBytes || m_done || m_cancelled; });
    }
    push(std::move(bytes));
}

void PrintJob::close()
{
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_changed.notify_all();
}

void PrintJob::cancel()
{
    m_cancelled = true;
    m_changed.notify_all();
}

void PrintJob::fail(std::string reason)
{
    {
        // The reason is stored before cancelling, so the worker reports it as the error and
        // wasCancelled stays false.
        std::lock_guard lock(m_mutex);
        m_failure = std::move(reason);
    }
    cancel();
}

bool PrintJob::waitUntilDone(double seconds)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_done.load(); });
}

bool PrintJob::succeeded() const
{
    std::lock_guard lock(m_mutex);
    return m_done && m_succeeded;
}

bool PrintJob::wasCancelled() const
{
    std::lock_guard lock(m_mutex);
    return m_cancelled && m_failure.empty() && !m_succeeded && m_error.empty();
}

std::string PrintJob::error() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

std::string PrintJob::description() const
{
    std::lock_guard lock(m_mutex);
    return m_description;
}

void PrintJob::run()
{
    std::string error;
    bool ok = m_sink->begin(error);
    while (ok) {
        std::vector<uint8_t> chunk;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_closed || m_cancelled; });
            // Checked before the queue, so cancelling drops waiting chunks, whereas close lets
            // them be written first.
            if (m_cancelled)
                break;
            if (m_queue.empty())
                break; // closed, all written
            chunk = std::move(m_queue.front());
            m_queue.pop_front();
            m_queuedBytes -= chunk.size();
        }
        m_changed.notify_all();
        // Written without the lock, so producers can keep pushing during a slow write.
        ok = m_sink->write(chunk, error);
    }
    // Read once: a cancel arriving during finish no longer changes the outcome, and the job still
    // succeeds.
    const bool cancelled = m_cancelled;
    if (ok && !cancelled)
        ok = m_sink->finish(error);
    if (!ok || cancelled)
        m_sink->abort();
    {
        // Results and m_done change under one lock, so a woken waiter sees them complete. A reason
        // from fail outranks the sink's error, and a plain cancel leaves the error empty.
        std::lock_guard lock(m_mutex);
        m_succeeded = ok && !cancelled;
        if (!m_failure.empty())
            m_error = m_failure;
        else if (!ok && !cancelled)
            m_error = error.empty() ? "the job failed" : error;
        m_description = m_sink->description();
        m_queue.clear();
        m_queuedBytes = 0;
        m_done = true;
    }
    m_changed.notify_all();
}

} // namespace kelmo
