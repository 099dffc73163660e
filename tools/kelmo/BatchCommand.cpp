// kelmo batch: many command lines run in one process, for scripts that run
// kelmo over many files and would otherwise pay a process start-up each.

#include "Command.h"
#include "CommandFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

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
        if (!current.empty() && current.back() == '\r')
            current.remove_suffix(1);
        if (current.empty())
            continue;
        Job job { line, SplitJobLine(current, line) };
        if (job.args[0] == "batch")
            throw CommandError { "line " + std::to_string(line) + ": a batch cannot run another batch" };
        jobs.push_back(std::move(job));
    }
    return jobs;
}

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
    std::string TakeError() { return Take(m_error); }

private:
    static void Flush()
    {
        std::fflush(stdout);
        std::fflush(stderr);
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

int RunBatch(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        throw UsageError { "one JOBS file" };
    std::vector<Job> jobs = ParseJobs(*ReadWholeFile(args[0]));
    // The environment's password is taken (and wiped) by the first command
    // that asks; jobs name their password files instead.
    ::unsetenv("KELMO_PASSWORD");
    JobStreams streams;
    for (const Job& job : jobs) {
        streams.SwapIn();
        int status = RunCommandLine(job.args);
        streams.SwapOut();
        std::string output = streams.TakeOutput();
        std::string error = streams.TakeError();
        std::string header = "job " + std::to_string(job.line) + " " + std::to_string(status) + " "
            + std::to_string(output.size()) + " " + std::to_string(error.size()) + "\n";
        WriteOut(header);
        WriteOut(output);
        WriteOut(error);
    }
    if (std::fflush(stdout) != 0)
        FailSystem("cannot write the batch's output");
    return kExitOK;
}

const KelmoCommandRegistration s_batch(
    { "batch", "JOBS", "run many kelmo command lines in one process, each with its own output", RunBatch,
        "JOBS holds one command line per line (blank lines are skipped): the\n"
        "command and its arguments separated by tabs, with \\t, \\n, \\r and \\\\\n"
        "standing for those characters. Each job runs with standard input from\n"
        "/dev/null; the environment's KELMO_PASSWORD is not passed on (use\n"
        "--password-file). For each job, in order, standard output gets the line\n"
        "\"job LINE STATUS OUTBYTES ERRBYTES\" followed by the job's standard\n"
        "output and then its standard error, OUTBYTES and ERRBYTES long. Exit\n"
        "status 0 when every job ran, whatever their statuses; 1 when JOBS cannot\n"
        "be read or holds a bad line (no job is run then).\n" });

} // namespace

} // namespace kelmo::tool
