// kelmo batch: many command lines run in one process, for scripts that run
// kelmo over many files and would otherwise pay a process start-up each.

#include "Command.h"
#include "ProcessEnd.h"
#include "CommandFiles.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KELMO_BATCH_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELMO_BATCH_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(KELMO_BATCH_ADDRESS_SANITIZER)
// The sanitizer runtime's: empties its quarantine and gives its free memory
// back to the system.
extern "C" __attribute__((weak)) void __sanitizer_purge_allocator();
#else
#include <malloc.h>
#endif

namespace kelmo::tool {

namespace {

struct Job {
    size_t line;
    std::vector<std::string> args;
};

// A line's fields are separated by tabs; "\t", "\n", "\r" and "\\" stand for
// those characters inside a field. Raises CommandError on any other escape.
std::vector<std::string> SplitJobLine(std::string_view text, size_t line)
{
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\t') {
            fields.emplace_back();
            continue;
        }
        if (c != '\\') {
            fields.back() += c;
            continue;
        }
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (next) {
        case 't':
            fields.back() += '\t';
            break;
        case 'n':
            fields.back() += '\n';
            break;
        case 'r':
            fields.back() += '\r';
            break;
        case '\\':
            fields.back() += '\\';
            break;
        default:
            throw CommandError { "line " + std::to_string(line) + ": a backslash must be followed by t, n, r or \\" };
        }
        ++i;
    }
    return fields;
}

// The job on one line (without its newline), or none for a blank line.
std::optional<Job> ParseJobLine(std::string_view current, size_t line)
{
    if (!current.empty() && current.back() == '\r')
        current.remove_suffix(1);
    if (current.empty())
        return std::nullopt;
    Job job { line, SplitJobLine(current, line) };
    if (job.args[0] == "batch")
        throw CommandError { "line " + std::to_string(line) + ": a batch cannot run another batch" };
    return job;
}

std::vector<Job> ParseJobs(const Data& bytes)
{
    std::string_view text(reinterpret_cast<const char*>(bytes.Bytes()), bytes.Length());
    std::vector<Job> jobs;
    size_t line = 0;
    while (!text.empty()) {
        ++line;
        size_t end = text.find('\n');
        std::string_view current = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (std::optional<Job> job = ParseJobLine(current, line))
            jobs.push_back(std::move(*job));
    }
    return jobs;
}

// Job lines read one at a time from a descriptor, for a batch fed as it
// goes: read(2) in its own buffer, so no job sees the lines still to come.
class JobLineReader {
public:
    explicit JobLineReader(int fd) : m_fd(fd) { }

    // The next job, or none at the end of the input.
    std::optional<Job> Next()
    {
        for (;;) {
            size_t end = m_buffer.find('\n', m_scanned);
            if (end == std::string::npos && !m_ended) {
                m_scanned = m_buffer.size();
                Fill();
                continue;
            }
            if (end == std::string::npos && m_buffer.empty())
                return std::nullopt;
            size_t take = end == std::string::npos ? m_buffer.size() : end;
            std::string current = m_buffer.substr(0, take);
            m_buffer.erase(0, end == std::string::npos ? take : take + 1);
            m_scanned = 0;
            if (std::optional<Job> job = ParseJobLine(current, ++m_line))
                return job;
        }
    }

private:
    void Fill()
    {
        char chunk[1 << 16];
        for (;;) {
            ssize_t n = ::read(m_fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw CommandError { std::string("cannot read the jobs: ") + std::strerror(errno) };
            if (n == 0)
                m_ended = true;
            m_buffer.append(chunk, static_cast<size_t>(n));
            return;
        }
    }

    int m_fd;
    std::string m_buffer;
    size_t m_scanned = 0;
    size_t m_line = 0;
    bool m_ended = false;
};

[[noreturn]] void FailSystem(const char* what)
{
    throw CommandError { std::string(what) + ": " + std::strerror(errno) };
}

// Standard input, output and error of one job: /dev/null and two in-memory
// files, swapped in for the job and back out after it.
class JobStreams {
public:
    JobStreams()
    {
        m_input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        m_output = ::memfd_create("kelmo-batch-stdout", MFD_CLOEXEC);
        m_error = ::memfd_create("kelmo-batch-stderr", MFD_CLOEXEC);
        for (int i = 0; i < 3; ++i)
            m_saved[i] = ::fcntl(i, F_DUPFD_CLOEXEC, 3);
        if (m_input < 0 || m_output < 0 || m_error < 0 || m_saved[0] < 0 || m_saved[1] < 0 || m_saved[2] < 0) {
            Close();
            FailSystem("cannot set up a job's streams");
        }
    }
    ~JobStreams() { Close(); }
    JobStreams(const JobStreams&) = delete;
    JobStreams& operator=(const JobStreams&) = delete;

    void SwapIn()
    {
        Flush();
        if (::dup2(m_input, 0) < 0 || ::dup2(m_output, 1) < 0 || ::dup2(m_error, 2) < 0) {
            SwapOut();
            FailSystem("cannot redirect a job's streams");
        }
    }

    void SwapOut()
    {
        Flush();
        for (int i = 0; i < 3; ++i)
            ::dup2(m_saved[i], i);
        std::clearerr(stdin);
        std::clearerr(stdout);
        std::clearerr(stderr);
    }

    std::string TakeOutput() { return Take(m_output); }
    // Bytes the two in-memory files hold: memory the batch keeps for the job.
    uint64_t HeldBytes() const { return Size(m_output) + Size(m_error); }
    std::string TakeError() { return Take(m_error); }

private:
    static void Flush()
    {
        std::fflush(stdout);
        std::fflush(stderr);
    }

    static uint64_t Size(int fd)
    {
        struct stat about;
        return ::fstat(fd, &about) == 0 ? static_cast<uint64_t>(about.st_size) : 0;
    }

    static std::string Take(int fd)
    {
        std::string bytes;
        off_t size = ::lseek(fd, 0, SEEK_END);
        if (size < 0 || ::lseek(fd, 0, SEEK_SET) < 0)
            FailSystem("cannot read a job's output");
        bytes.resize(static_cast<size_t>(size));
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                FailSystem("cannot read a job's output");
            done += static_cast<size_t>(n);
        }
        // Empty again for the next job.
        if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) < 0)
            FailSystem("cannot reuse a job's output");
        return bytes;
    }

    void Close()
    {
        for (int* fd : { &m_input, &m_output, &m_error, &m_saved[0], &m_saved[1], &m_saved[2] }) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
    }

    int m_input = -1;
    int m_output = -1;
    int m_error = -1;
    int m_saved[3] = { -1, -1, -1 };
};

void WriteOut(const std::string& bytes)
{
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        FailSystem("cannot write the batch's output");
}

// What a job may use when it runs in a worker process: wall-clock seconds
// and megabytes (0: no bound).
struct JobBounds {
    double seconds = 0;
    uint64_t megabytes = 0;
    bool Any() const { return seconds > 0 || megabytes > 0; }
};

struct JobOutcome {
    int status = 0;
    double seconds = 0;
    uint64_t peakKiB = 0;
    const char* bound = "-"; // "time" or "memory" when the job was stopped by one
};

#if !defined(KELMO_BATCH_ADDRESS_SANITIZER)
// Set by the child when an allocation failed under its address-space bound.
volatile uint8_t* s_allocationRefused = nullptr;

void RefuseJobAllocation()
{
    if (s_allocationRefused)
        *s_allocationRefused = 1;
    std::set_new_handler(nullptr);
    throw std::bad_alloc();
}
#endif

uint64_t JobResidentBytes(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/statm", static_cast<int>(pid));
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[128];
    ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return 0;
    std::string_view fields(text, static_cast<size_t>(n));
    size_t space = fields.find(' ');
    if (space == std::string_view::npos)
        return 0;
    fields.remove_prefix(space + 1);
    uint64_t pages = 0;
    std::from_chars(fields.data(), fields.data() + fields.size(), pages);
    return pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

bool SingleThreaded()
{
    FILE* status = std::fopen("/proc/self/status", "re");
    if (!status)
        return false;
    char line[256];
    long threads = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "Threads: %ld", &threads) == 1)
            break;
    std::fclose(status);
    return threads == 1;
}

// Unmaps the pages of private mappings of files that still hold the
// files' bytes: of the program's own writable mappings before the first
// fork, so that a fork copies no page-table entries for them (under the
// sanitizers the data segment is over a hundred megabytes of check-site
// descriptors, read once at start, and copying its entries made a fork
// dearer than a short job's own work); of every file after a worker's job,
// so that the next job's peak counts only the code and data it touches, as
// a kelmo of its own would. Those pages read back from the files when
// touched; a page written since it was mapped (anonymous now) or swapped
// out is kept. Only while no other thread writes.
void DropCleanFilePages(bool programDataOnly)
{
    // A page another thread wrote between the look and the drop would lose
    // that write: with any other thread running nothing is dropped.
    if (!SingleThreaded())
        return;
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return;
    int pagemap = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (pagemap < 0) {
        std::fclose(maps);
        return;
    }
    char self[4096];
    const ssize_t selfLength = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (selfLength <= 0) {
        ::close(pagemap);
        std::fclose(maps);
        return;
    }
    const std::string_view program(self, static_cast<size_t>(selfLength));
    const uint64_t page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    constexpr uint64_t kPresent = 1ull << 63, kSwapped = 1ull << 62, kFilePage = 1ull << 61;
    char line[4096];
    std::vector<uint64_t> entries;
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long long begin = 0, end = 0, offset = 0;
        char permissions[8] = {};
        int path = 0;
        if (std::sscanf(line, "%llx-%llx %7s %llx %*s %*s %n", &begin, &end, permissions, &offset, &path) < 4)
            continue;
        std::string_view file(line + path);
        if (!file.empty() && file.back() == '\n')
            file.remove_suffix(1);
        const bool wanted = programDataOnly
            ? std::strcmp(permissions, "rw-p") == 0 && file == program
            : permissions[3] == 'p' && file.starts_with('/') && !file.ends_with(" (deleted)");
        if (!wanted || end <= begin)
            continue;
        entries.resize((end - begin) / page);
        const ssize_t want = static_cast<ssize_t>(entries.size() * sizeof(uint64_t));
        if (::pread(pagemap, entries.data(), static_cast<size_t>(want), static_cast<off_t>(begin / page * 8)) != want)
            continue;
        size_t at = 0;
        while (at < entries.size()) {
            auto droppable = [&](size_t i) {
                const uint64_t e = entries[i];
                return (e & kPresent) ? (e & kFilePage) != 0 : (e & kSwapped) == 0;
            };
            while (at < entries.size() && !droppable(at))
                ++at;
            size_t run = at;
            while (run < entries.size() && droppable(run))
                ++run;
            if (run > at)
                ::madvise(reinterpret_cast<void*>(begin + at * page), (run - at) * page, MADV_DONTNEED);
            at = run;
        }
    }
    ::close(pagemap);
    std::fclose(maps);
}

// Whole messages on the socket between the batch and its job worker; false
// once the other end is gone.
bool SendAll(int fd, const void* data, size_t length)
{
    const char* at = static_cast<const char*>(data);
    while (length > 0) {
        ssize_t n = ::send(fd, at, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

bool ReceiveAll(int fd, void* data, size_t length)
{
    char* at = static_cast<char*>(data);
    while (length > 0) {
        ssize_t n = ::recv(fd, at, length, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// A job as the worker receives it: the count of arguments, then each
// argument's length and bytes.
std::string EncodeJob(const std::vector<std::string>& args)
{
    std::string message;
    auto put = [&](uint32_t value) { message.append(reinterpret_cast<const char*>(&value), sizeof value); };
    put(static_cast<uint32_t>(args.size()));
    for (const std::string& arg : args) {
        put(static_cast<uint32_t>(arg.size()));
        message += arg;
    }
    return message;
}

std::optional<std::vector<std::string>> ReceiveJob(int fd)
{
    uint32_t count = 0;
    if (!ReceiveAll(fd, &count, sizeof count))
        return std::nullopt;
    std::vector<std::string> args(count);
    for (std::string& arg : args) {
        uint32_t length = 0;
        if (!ReceiveAll(fd, &length, sizeof length))
            return std::nullopt;
        arg.resize(length);
        if (length > 0 && !ReceiveAll(fd, arg.data(), length))
            return std::nullopt;
    }
    return args;
}

struct WorkerReply {
    int32_t status = 0;
    uint32_t more = 0; // the worker takes another job
    uint64_t peakKiB = 0;
};

// A "Name:   N kB" field of /proc/self/status, 0 when it cannot be read.
uint64_t OwnStatusKiB(const char* name)
{
    FILE* status = std::fopen("/proc/self/status", "re");
    if (!status)
        return 0;
    char line[256];
    uint64_t value = 0;
    const size_t length = std::strlen(name);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
            value = std::strtoull(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return value;
}

// Starts the peak resident size over from the present one, so that each
// job's peak is its own (the worker's start-up included, as a kelmo of its
// own has it).
bool ResetOwnPeak()
{
    int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool done = ::write(fd, "5", 1) == 1;
    ::close(fd);
    return done;
}

// Gives back what the jobs so far freed: under the address sanitizer its
// quarantine too, which a child of its own would start without.
void ReleaseFreedMemory()
{
#if defined(KELMO_BATCH_ADDRESS_SANITIZER)
    if (__sanitizer_purge_allocator)
        __sanitizer_purge_allocator();
#else
    ::malloc_trim(0);
#endif
}

// The CPU-time backstop, should the batch be stopped before it can kill
// the job: the worker's own time so far and the job's bound.
void SetJobCPUBackstop(double seconds)
{
    struct rusage self { };
    struct rlimit limit { };
    if (::getrusage(RUSAGE_SELF, &self) != 0 || ::getrlimit(RLIMIT_CPU, &limit) != 0)
        return;
    rlim_t used = static_cast<rlim_t>(self.ru_utime.tv_sec + self.ru_stime.tv_sec) + 1;
    rlim_t cpu = used + static_cast<rlim_t>(std::ceil(seconds)) + 1;
    // The hard limit stays, so that the next job may raise the soft one.
    if (limit.rlim_max != RLIM_INFINITY && cpu > limit.rlim_max)
        cpu = limit.rlim_max;
    limit.rlim_cur = cpu;
    ::setrlimit(RLIMIT_CPU, &limit);
}

// What a worker may keep between jobs beyond what it held when it started
// (resident memory; without the address sanitizer, address space too)
// before it is replaced: what a job leaves would count in the next one's
// peak and bound.
constexpr uint64_t kWorkerGrowthKiB = 8 << 10;
// The pages of the program and its libraries that earlier jobs brought in
// and the next job's peak may count, before they are let go.
constexpr uint64_t kWorkerFilesKiB = 4 << 10;

[[noreturn]] void RunJobWorker(int socket, const JobBounds& bounds, [[maybe_unused]] volatile uint8_t* refused)
{
    // A batch that dies takes its jobs with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#if !defined(KELMO_BATCH_ADDRESS_SANITIZER)
    s_allocationRefused = refused;
    // The address sanitizer reserves terabytes of address space up front, so
    // under it the batch watches resident memory instead.
    if (bounds.megabytes > 0) {
        rlim_t bytes = static_cast<rlim_t>(bounds.megabytes) << 20;
        struct rlimit limit {
            bytes, bytes
        };
        ::setrlimit(RLIMIT_AS, &limit);
    }
#endif
    // The worker outlives each job: jobs free what they open, as in the
    // batch's own process.
    SetLeavingAtProcessEnd(false);
    ReleaseFreedMemory();
    const uint64_t startResident = OwnStatusKiB("RssAnon");
    [[maybe_unused]] const uint64_t startSize = OwnStatusKiB("VmSize");
    const uint64_t startFiles = OwnStatusKiB("RssFile");
    for (;;) {
        std::optional<std::vector<std::string>> args = ReceiveJob(socket);
        if (!args)
            ::_exit(0);
        const bool peakOwn = ResetOwnPeak();
        if (bounds.seconds > 0)
            SetJobCPUBackstop(bounds.seconds);
#if !defined(KELMO_BATCH_ADDRESS_SANITIZER)
        if (bounds.megabytes > 0)
            std::set_new_handler(RefuseJobAllocation);
#endif
        std::clearerr(stdin);
        std::clearerr(stdout);
        std::clearerr(stderr);
        WorkerReply reply;
        reply.status = RunCommandLine(*args) & 0xff;
        std::fflush(stdout);
        std::fflush(stderr);
        reply.peakKiB = OwnStatusKiB("VmHWM");
        bool more = peakOwn && !*refused && SingleThreaded();
#if !defined(KELMO_BATCH_ADDRESS_SANITIZER)
        std::set_new_handler(nullptr);
#endif
        try {
            ReleaseFreedMemory();
            if (more && OwnStatusKiB("RssFile") > startFiles + kWorkerFilesKiB)
                DropCleanFilePages(false);
        } catch (const std::bad_alloc&) {
            more = false;
        }
        more = more && OwnStatusKiB("RssAnon") <= startResident + kWorkerGrowthKiB;
#if !defined(KELMO_BATCH_ADDRESS_SANITIZER)
        more = more && OwnStatusKiB("VmSize") <= startSize + kWorkerGrowthKiB;
#endif
        reply.more = more ? 1 : 0;
        if (!SendAll(socket, &reply, sizeof reply) || !more)
            ::_exit(0);
    }
}

// The process that runs a bounded batch's jobs one after another, as an
// unbounded batch runs them in its own, forked from the batch when a job
// needs one: a job that crashes or passes a bound ends only the worker, and
// the next job gets a new one, as does a job after one that left a thread
// running or memory held. Under the sanitizers a fork cost more than most
// jobs' own work, so one for each job made the sweeps over the corpus
// spend more in the kernel than in kelmo.
class JobWorker {
public:
    explicit JobWorker(const JobBounds& bounds) : m_bounds(bounds)
    {
        void* shared = ::mmap(nullptr, 1, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED)
            FailSystem("cannot set up a job's bounds");
        m_refused = static_cast<volatile uint8_t*>(shared);
    }
    ~JobWorker()
    {
        Stop();
        ::munmap(const_cast<uint8_t*>(m_refused), 1);
    }
    JobWorker(const JobWorker&) = delete;
    JobWorker& operator=(const JobWorker&) = delete;

    // Runs the job (its streams already swapped in; a new worker takes them
    // as its own) and waits for it, killing the worker when the job passes a
    // bound: wall-clock time measured here, memory as the resident size
    // polled here (and the job's peak as the worker or, when it ended, the
    // kernel reports it) plus the output the batch holds for it; in a build
    // without the address sanitizer the worker's address space is capped
    // as well.
    JobOutcome Run(const Job& job, const JobStreams& streams)
    {
        *m_refused = 0;
        const auto start = std::chrono::steady_clock::now();
        const std::string message = EncodeJob(job.args);
        if (m_pid < 0 || !SendAll(m_socket, message.data(), message.size())) {
            // None yet, or it ended between jobs.
            Stop();
            Start();
            if (!SendAll(m_socket, message.data(), message.size()))
                FailSystem("cannot start a job");
        }
        const uint64_t limitBytes = m_bounds.megabytes << 20;
        JobOutcome outcome;
        WorkerReply reply;
        bool replied = false;
        for (;;) {
            double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const char* passed = nullptr;
            if (m_bounds.seconds > 0 && elapsed > m_bounds.seconds)
                passed = "time";
            else if (limitBytes > 0 && JobResidentBytes(m_pid) + streams.HeldBytes() > limitBytes)
                passed = "memory";
            if (passed && std::strcmp(outcome.bound, "-") == 0) {
                outcome.bound = passed;
                ::kill(m_pid, SIGKILL);
            }
            struct pollfd ready[2] = { { m_socket, POLLIN, 0 }, { m_watch, POLLIN, 0 } };
            int n = ::poll(ready, m_watch >= 0 ? 2 : 1, 10);
            if (n < 0 && errno != EINTR)
                FailSystem("cannot wait for a job");
            if (n <= 0) {
                // Without a process descriptor, a grandchild holding the
                // socket would hide the worker's end.
                siginfo_t ended {};
                if (m_watch < 0 && ::waitid(P_PID, static_cast<id_t>(m_pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0
                    && ended.si_pid == m_pid)
                    break;
                continue;
            }
            if (ready[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                replied = ReceiveAll(m_socket, &reply, sizeof reply);
                break;
            }
            if (ready[1].revents)
                break;
        }
        outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (replied) {
            outcome.status = reply.status;
            outcome.peakKiB = reply.peakKiB;
            if (!reply.more || std::strcmp(outcome.bound, "-") != 0)
                Stop();
        } else {
            // The job ended the worker: a crash, a kill for a bound, an exit.
            int waitStatus = 0;
            struct rusage usage { };
            Reap(&waitStatus, &usage);
            outcome.peakKiB = static_cast<uint64_t>(std::max<long>(usage.ru_maxrss, 0));
            // A job ended by a signal reads as a shell shows it.
            outcome.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
            if (WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGXCPU)
                outcome.bound = "time";
        }
        if (*m_refused || (limitBytes > 0 && (outcome.peakKiB << 10) > limitBytes))
            outcome.bound = "memory";
        return outcome;
    }

private:
    void Start()
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            FailSystem("cannot start a job");
        pid_t pid = ::fork();
        if (pid < 0) {
            ::close(ends[0]);
            ::close(ends[1]);
            FailSystem("cannot start a job");
        }
        if (pid == 0) {
            ::close(ends[0]);
            RunJobWorker(ends[1], m_bounds, m_refused);
        }
        ::close(ends[1]);
        m_pid = pid;
        m_socket = ends[0];
        m_watch = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    }

    // Waits for the worker's end (once the socket is closed, a worker
    // between jobs ends by itself) and forgets it.
    void Reap(int* waitStatus, struct rusage* usage)
    {
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
        while (::wait4(m_pid, waitStatus, 0, usage) < 0 && errno == EINTR) { }
        if (m_watch >= 0)
            ::close(m_watch);
        m_watch = -1;
        m_pid = -1;
    }

    void Stop()
    {
        if (m_pid < 0)
            return;
        ::kill(m_pid, SIGKILL);
        int waitStatus = 0;
        struct rusage usage { };
        Reap(&waitStatus, &usage);
    }

    JobBounds m_bounds;
    volatile uint8_t* m_refused = nullptr;
    pid_t m_pid = -1;
    int m_socket = -1;
    int m_watch = -1;
};

double ParseJobSeconds(const std::string& text)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value > 0) || value > 86400)
        throw UsageError { "--job-timeout takes seconds, more than 0 and at most 86400" };
    return value;
}

uint64_t ParseJobMegabytes(const std::string& text)
{
    uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > (1u << 24))
        throw UsageError { "--job-memory takes whole megabytes, from 1 to 16777216" };
    return value;
}

int RunBatch(const std::vector<std::string>& args)
{
    JobBounds bounds;
    std::optional<std::string> jobsFile;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if ((arg == "--job-timeout" || arg == "--job-memory") && i + 1 < args.size()) {
            if (arg == "--job-timeout")
                bounds.seconds = ParseJobSeconds(args[++i]);
            else
                bounds.megabytes = ParseJobMegabytes(args[++i]);
        } else if (arg.starts_with("--") || jobsFile) {
            throw UsageError { "one JOBS file, after the options" };
        } else {
            jobsFile = arg;
        }
    }
    if (!jobsFile)
        throw UsageError { "one JOBS file" };
    // "-": jobs read from standard input as they come, each answered before
    // the next is read, so a check can send its next job from the answers.
    bool fed = *jobsFile == "-";
    std::vector<Job> jobs;
    if (!fed)
        jobs = ParseJobs(*ReadWholeFile(*jobsFile));
    // Jobs run in this process free what they open; a forked job leaves it.
    SetLeavingAtProcessEnd(false);
    // The environment's password is taken (and wiped) by the first command
    // that asks; jobs name their password files instead.
    ::unsetenv("KELMO_PASSWORD");
    if (bounds.Any())
        DropCleanFilePages(true);
    JobStreams streams;
    std::optional<JobWorker> worker;
    if (bounds.Any())
        worker.emplace(bounds);
    JobLineReader reader(STDIN_FILENO);
    size_t next = 0;
    for (;;) {
        std::optional<Job> fedJob;
        if (fed)
            fedJob = reader.Next();
        if (fed ? !fedJob : next == jobs.size())
            break;
        const Job& job = fed ? *fedJob : jobs[next++];
        streams.SwapIn();
        JobOutcome outcome;
        if (bounds.Any())
            outcome = worker->Run(job, streams);
        else
            outcome.status = RunCommandLine(job.args);
        streams.SwapOut();
        std::string output = streams.TakeOutput();
        std::string error = streams.TakeError();
        std::string header = "job " + std::to_string(job.line) + " " + std::to_string(outcome.status) + " "
            + std::to_string(output.size()) + " " + std::to_string(error.size());
        if (bounds.Any()) {
            header += " " + std::to_string(static_cast<uint64_t>(std::llround(outcome.seconds * 1000))) + " "
                + std::to_string(outcome.peakKiB) + " " + outcome.bound;
        }
        header += "\n";
        WriteOut(header);
        WriteOut(output);
        WriteOut(error);
        if (fed && std::fflush(stdout) != 0)
            FailSystem("cannot write the batch's output");
    }
    if (std::fflush(stdout) != 0)
        FailSystem("cannot write the batch's output");
    return kExitOK;
}

const KelmoCommandRegistration s_batch({ "batch", "[--job-timeout S] [--job-memory MB] JOBS",
    "run many kelmo command lines in one process, each with its own output", RunBatch,
    "JOBS holds one command line per line (blank lines are skipped): the\n"
    "command and its arguments separated by tabs, with \\t, \\n, \\r and \\\\\n"
    "standing for those characters. Each job runs with standard input from\n"
    "/dev/null; the environment's KELMO_PASSWORD is not passed on (use\n"
    "--password-file). For each job, in order, standard output gets the line\n"
    "\"job LINE STATUS OUTBYTES ERRBYTES\" followed by the job's standard\n"
    "output and then its standard error, OUTBYTES and ERRBYTES long. Exit\n"
    "status 0 when every job ran, whatever their statuses; 1 when JOBS cannot\n"
    "be read or holds a bad line (no job is run then).\n"
    "\n"
    "JOBS \"-\" reads the lines from standard input one at a time, each job's\n"
    "answer written and flushed before the next line is read, so a program\n"
    "can feed jobs as it goes; a bad line ends the batch there, with status 1.\n"
    "\n"
    "With --job-timeout S (wall-clock seconds) or --job-memory MB, the jobs run\n"
    "in a worker process apart from the batch, one after another; a job that\n"
    "passes a bound is killed with its worker, a crash ends only that job, and\n"
    "the next job gets a new worker (as it does after a job that left a thread\n"
    "running or memory held). The memory bound counts the worker's resident\n"
    "memory (polled, and its peak during the job) and the output the batch\n"
    "holds for the job; without the address sanitizer, whose shadow needs\n"
    "terabytes of address space, the worker's address space (RLIMIT_AS) is\n"
    "capped to it too, and a failed allocation counts as passing it. The line\n"
    "before each job's output then reads \"job LINE STATUS OUTBYTES ERRBYTES\n"
    "MILLISECONDS PEAKKIB BOUND\": STATUS 128+N for a job ended by signal N,\n"
    "PEAKKIB the peak resident memory during the job (the worker's start-up\n"
    "included, as a kelmo of its own would have), BOUND \"time\", \"memory\"\n"
    "or \"-\".\n" });

} // namespace

} // namespace kelmo::tool
