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

// What a job may use when it runs in a child of its own: wall-clock seconds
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

[[noreturn]] void RunJobChild(const Job& job, const JobBounds& bounds)
{
    // A batch that dies takes its jobs with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (bounds.seconds > 0) {
        // A backstop should the batch be stopped before it can kill the job.
        rlim_t cpu = static_cast<rlim_t>(std::ceil(bounds.seconds)) + 1;
        struct rlimit limit {
            cpu, cpu + 1
        };
        ::setrlimit(RLIMIT_CPU, &limit);
    }
#if !defined(KELMO_BATCH_ADDRESS_SANITIZER)
    // The address sanitizer reserves terabytes of address space up front, so
    // under it the batch watches resident memory instead.
    if (bounds.megabytes > 0) {
        rlim_t bytes = static_cast<rlim_t>(bounds.megabytes) << 20;
        struct rlimit limit {
            bytes, bytes
        };
        ::setrlimit(RLIMIT_AS, &limit);
        std::set_new_handler(RefuseJobAllocation);
    }
#endif
    // The job is the child's whole life: what it opens is left to its exit.
    SetLeavingAtProcessEnd(true);
    int status = RunCommandLine(job.args);
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status & 0xff);
}

// Unmaps the pages of the program's own writable mappings of its file that
// still hold the file's bytes, so that a fork copies no page-table entries
// for them: under the sanitizers the data segment is over a hundred
// megabytes of guarded-global descriptors, read once at start, and copying
// its entries made each job's fork dearer than a short job's own work.
// Those pages read back from the file when touched; a page written since it
// was mapped (anonymous now) or swapped out is kept. Called before any job
// runs, while no other thread writes the program's data.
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

void DropCleanDataPages()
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
        // Private, writable and of the program's own file.
        std::string_view file(line + path);
        if (!file.empty() && file.back() == '\n')
            file.remove_suffix(1);
        if (std::strcmp(permissions, "rw-p") != 0 || file != program || end <= begin)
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

// Runs the job in a forked child (its streams already swapped in) and waits
// for it, killing it when it passes a bound: wall-clock time measured here,
// memory as the resident size polled here (and the peak the kernel reports
// at its end) plus the output the batch holds for it; in a build without
// the address sanitizer the child's address space is capped as well.
JobOutcome RunJobBounded(const Job& job, const JobBounds& bounds, const JobStreams& streams)
{
    void* shared = ::mmap(nullptr, 1, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        FailSystem("cannot set up a job's bounds");
    auto* refused = static_cast<volatile uint8_t*>(shared);
    *refused = 0;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid < 0) {
        ::munmap(shared, 1);
        FailSystem("cannot start a job");
    }
    if (pid == 0) {
#if !defined(KELMO_BATCH_ADDRESS_SANITIZER)
        s_allocationRefused = refused;
#endif
        RunJobChild(job, bounds);
    }
    int watch = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    uint64_t limitBytes = bounds.megabytes << 20;
    JobOutcome outcome;
    int waitStatus = 0;
    struct rusage usage { };
    for (;;) {
        pid_t done = ::wait4(pid, &waitStatus, WNOHANG, &usage);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR) {
            ::munmap(shared, 1);
            FailSystem("cannot wait for a job");
        }
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const char* passed = nullptr;
        if (bounds.seconds > 0 && elapsed > bounds.seconds)
            passed = "time";
        else if (limitBytes > 0 && JobResidentBytes(pid) + streams.HeldBytes() > limitBytes)
            passed = "memory";
        if (passed) {
            outcome.bound = passed;
            ::kill(pid, SIGKILL);
        }
        if (watch >= 0) {
            struct pollfd ready {
                watch, POLLIN, 0
            };
            ::poll(&ready, 1, 10);
        } else {
            ::usleep(2000);
        }
    }
    if (watch >= 0)
        ::close(watch);
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.peakKiB = static_cast<uint64_t>(std::max<long>(usage.ru_maxrss, 0));
    if (*refused || (limitBytes > 0 && (outcome.peakKiB << 10) > limitBytes))
        outcome.bound = "memory";
    ::munmap(shared, 1);
    // A job ended by a signal reads as a shell shows it.
    outcome.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
    if (WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGXCPU)
        outcome.bound = "time";
    return outcome;
}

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
        DropCleanDataPages();
    JobStreams streams;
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
            outcome = RunJobBounded(job, bounds, streams);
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
    "With --job-timeout S (wall-clock seconds) or --job-memory MB, each job runs\n"
    "in a child process of its own, killed when it passes a bound, and a crash\n"
    "ends only that job. The memory bound counts the child's resident memory\n"
    "(polled, and its peak as the kernel reports it at the end) and the output\n"
    "the batch holds for it; without the address sanitizer, whose shadow needs\n"
    "terabytes of address space, the child's address space (RLIMIT_AS) is\n"
    "capped to it too, and a failed allocation counts as passing it. The line\n"
    "before each job's output then reads \"job LINE STATUS OUTBYTES ERRBYTES\n"
    "MILLISECONDS PEAKKIB BOUND\": STATUS 128+N for a job ended by signal N,\n"
    "PEAKKIB the child's peak resident memory (start-up included, as a kelmo\n"
    "of its own would have), BOUND \"time\", \"memory\" or \"-\".\n" });

} // namespace

} // namespace kelmo::tool
