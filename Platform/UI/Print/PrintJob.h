#pragma once

// A print job's bytes on their way: the pages are drawn as PDF on the
// caller's thread and handed over in chunks through a bounded queue to one
// worker thread, which writes them to the job's sink (a print server's job,
// a folder's new file). The worker is where a slow or silent server may
// block; the drawing side never waits unless it asks to.

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/Print/PrintPaper.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace kelmo {

// What a job asks of its destination.
struct PrintJobOptions {
    // Cleaned for the server (PrintJobNames::ForServer).
    std::string jobName;
    int copies = 1;
    PrintPaper paper;
    bool landscape = false;
    // The IPP "sides" keyword.
    std::string sides = "one-sided";
    // Greyscale output: print-color-mode monochrome.
    bool monochrome = false;
    // The pages the PDF holds.
    int64_t pages = 0;
};

// One job's destination, driven from the worker thread: begin, writes,
// then finish, or abort when the job is cancelled or failed.
class PrintJobSink {
public:
    virtual ~PrintJobSink() = default;
    virtual bool begin(std::string& error) = 0;
    virtual bool write(std::span<const uint8_t> bytes, std::string& error) = 0;
    // True only when the destination took every byte.
    virtual bool finish(std::string& error) = 0;
    // Undoes what begin started: the server's job cancelled, a partial file
    // removed.
    virtual void abort() = 0;
    // Where the job went once finished (a path, a server's job).
    virtual std::string description() const { return {}; }
    // The job's cancel flag, which long waits check.
    void setCancelFlag(const std::atomic<bool>* flag) { m_cancelled = flag; }

protected:
    bool isCancelled() const { return m_cancelled && m_cancelled->load(); }
    const std::atomic<bool>* cancelFlag() const { return m_cancelled; }

private:
    const std::atomic<bool>* m_cancelled = nullptr;
};

// Writes the PDF into a folder under a free name: NAME.pdf, else
// NAME-Copy1.pdf, NAME-Copy2.pdf...; 0600, through a temporary file that
// becomes the name only when complete (never replacing a file). With a
// log name, each finished job also appends a JSON line of its options to
// that file in the folder (the test spool).
class PrintFolderSink final : public PrintJobSink {
public:
    PrintFolderSink(std::string folder, std::string baseName, PrintJobOptions options, std::string logName = {});
    ~PrintFolderSink() override;
    bool begin(std::string& error) override;
    bool write(std::span<const uint8_t> bytes, std::string& error) override;
    bool finish(std::string& error) override;
    void abort() override;
    std::string description() const override { return m_finalPath; }
    // The name the folder gives base: NAME.pdf or the first free copy.
    static std::string FreeName(const std::string& folder, const std::string& base, int* copy = nullptr);

private:
    std::string m_folder;
    std::string m_base;
    PrintJobOptions m_options;
    std::string m_logName;
    std::string m_temporary;
    std::string m_finalPath;
    int m_fd = -1;
};

// Gathers a PDF context's bytes between hand-overs.
class PrintPDFStream final {
public:
    explicit PrintPDFStream(const GraphicsRect& paper);
    GraphicsContext* context() { return m_context.get(); }
    // Begins a page of the paper (or of box, a page turned on it), y down
    // from its top left.
    bool beginPage(const GraphicsRect* box = nullptr);
    void endPage();
    // Ends the document; false when the PDF could not be finished.
    bool close();
    std::vector<uint8_t> take() { return std::exchange(m_pending, {}); }
    size_t pendingSize() const { return m_pending.size(); }

private:
    GraphicsRect m_paper;
    std::vector<uint8_t> m_pending;
    RefPtr<GraphicsContext> m_context;
};

class PrintJob final {
public:
    // Pages a job may hold.
    static constexpr int64_t kMaxPages = 100000;
    // Bytes queued for the worker before the drawing side holds back.
    static constexpr size_t kQueueBytes = size_t(4) << 20;

    explicit PrintJob(std::unique_ptr<PrintJobSink> sink);
    // Cancels a job still running and waits for the worker.
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    void start();
    // Whether the queue has room for another page's bytes.
    bool hasRoom() const;
    void push(std::vector<uint8_t> bytes);
    // Waits for room first (for callers without a window to keep live).
    void pushWaiting(std::vector<uint8_t> bytes);
    // No more bytes: the worker finishes the job.
    void close();
    // Stops the job after the chunk in hand; the sink aborts.
    void cancel();
    // The drawing side failed: the sink aborts with this reason.
    void fail(std::string reason);

    bool isDone() const { return m_done.load(); }
    // Waits for the worker to end, at most seconds; whether it ended.
    bool waitUntilDone(double seconds);
    // Once done: whether the destination took the whole job.
    bool succeeded() const;
    bool wasCancelled() const;
    std::string error() const;
    std::string description() const;

private:
    void run();

    std::unique_ptr<PrintJobSink> m_sink;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<uint8_t>> m_queue;
    size_t m_queuedBytes = 0;
    bool m_closed = false;
    std::atomic<bool> m_cancelled { false };
    std::atomic<bool> m_done { false };
    bool m_succeeded = false;
    std::string m_failure;
    std::string m_error;
    std::string m_description;
    std::thread m_worker;
};

} // namespace kelmo
