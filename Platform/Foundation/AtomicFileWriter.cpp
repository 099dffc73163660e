#include "AtomicFileWriter.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo {

namespace {

// The temporary name is the target's name, cut so that the suffix still
// fits in a file name, plus ".kelmo-" and mkstemp's six random characters.
constexpr size_t kMaxStemBytes = 200;

int OpenRetrying(const char* path, int flags)
{
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

mode_t CurrentUmask()
{
    // There is no call that only reads the mask; kelmo sets it nowhere else.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The temporary files that exist now, for the signal handler: fixed slots
// of names, so the handler neither allocates nor locks. A writer that finds
// every slot taken is not cleaned up on a signal, and is otherwise the same.
constexpr int kTemporarySlots = 64;
std::atomic<const char*> s_temporaries[kTemporarySlots];
constexpr int kCleanedSignals[] = { SIGINT, SIGTERM, SIGHUP };

extern "C" void RemoveTemporariesAndRaise(int signal)
{
    int saved = errno;
    for (std::atomic<const char*>& slot : s_temporaries) {
        if (const char* name = slot.load())
            ::unlink(name);
    }
    errno = saved;
    // The action was reset on entry: the signal, blocked while this runs,
    // ends the process once the handler returns.
    ::raise(signal);
}

void InstallSignalCleanup()
{
    static const bool s_installed = [] {
        for (int signal : kCleanedSignals) {
            struct sigaction current { };
            if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL
                || (current.sa_flags & SA_SIGINFO))
                continue;
            struct sigaction action { };
            action.sa_handler = RemoveTemporariesAndRaise;
            sigemptyset(&action.sa_mask);
            for (int other : kCleanedSignals)
                sigaddset(&action.sa_mask, other);
            action.sa_flags = SA_RESETHAND;
            ::sigaction(signal, &action, nullptr);
        }
        return true;
    }();
    (void)s_installed;
}

} // namespace

void AtomicFileWriter::HoldTemporary()
{
    InstallSignalCleanup();
    for (int i = 0; i < kTemporarySlots; ++i) {
        const char* empty = nullptr;
        if (s_temporaries[i].compare_exchange_strong(empty, m_temporary.c_str())) {
            m_slot = i;
            return;
        }
    }
}

void AtomicFileWriter::ReleaseTemporary()
{
    if (m_slot >= 0)
        s_temporaries[m_slot].store(nullptr);
    m_slot = -1;
}

AtomicFileWriter::AtomicFileWriter(const std::string& path, Content content) : m_path(path)
{
    if (path.empty() || path.back() == '/') {
        Fail(path.empty() ? ENOENT : EISDIR);
        return;
    }
    struct stat existing;
    bool exists = ::stat(path.c_str(), &existing) == 0;
    // A link at the target is replaced by a file of our own: the mode and
    // owner of the file it named are not handed to the new one.
    struct stat named;
    const bool link = ::lstat(path.c_str(), &named) == 0 && S_ISLNK(named.st_mode);
    if (exists && S_ISDIR(existing.st_mode)) {
        Fail(EISDIR);
        return;
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        // /dev/null, a FIFO, a terminal: nothing can stand in for them.
        m_inPlace = true;
        m_fd = OpenRetrying(path.c_str(), O_WRONLY | O_NOCTTY);
        if (m_fd < 0)
            Fail(errno);
        return;
    }

    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > kMaxStemBytes)
        name.resize(kMaxStemBytes);
    m_temporary = folder + name + ".kelmo-XXXXXX";
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC | O_NOFOLLOW);
    if (m_fd < 0) {
        int error = errno;
        m_temporary.clear();
        Fail(error);
        return;
    }
    HoldTemporary();
    mode_t mode;
    if (content == Content::Private) {
        // Plaintext is never readable by others, nor handed to the owner
        // of whatever stood at the target before.
        mode = 0600;
    } else if (exists && !link) {
        // Keep the owner where we may (root writing a user's file); a plain
        // user cannot, and then the file is theirs, as any new file is.
        if (::fchown(m_fd, existing.st_uid, existing.st_gid) != 0) { }
        mode = existing.st_mode & 0777;
    } else {
        mode = content == Content::Private ? 0600 : (0666 & ~CurrentUmask());
    }
    if (::fchmod(m_fd, mode) != 0)
        Fail(errno);
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (!m_done)
        Discard();
}

void AtomicFileWriter::Fail(int error)
{
    if (m_error == 0)
        m_error = error ? error : EIO;
}

int AtomicFileWriter::WriteFully(int fd, std::span<const uint8_t> bytes)
{
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes makes no progress: report it as a full disk.
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

bool AtomicFileWriter::Write(std::span<const uint8_t> bytes)
{
    if (m_error != 0 || m_done || m_fd < 0)
        return false;
    if (int error = WriteFully(m_fd, bytes)) {
        Fail(error);
        return false;
    }
    return true;
}

bool AtomicFileWriter::Seek(uint64_t offset)
{
    if (m_error != 0 || m_done || m_fd < 0 || offset > static_cast<uint64_t>(INT64_MAX))
        return false;
    return ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool AtomicFileWriter::Commit()
{
    if (m_done)
        return m_error == 0;
    if (m_error != 0 || m_fd < 0) {
        Discard();
        return false;
    }
    if (m_inPlace) {
        m_done = true;
        int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            Fail(errno);
        return m_error == 0;
    }
    // The data must be on disk before the name points at it, or a crash
    // right after the rename can leave an empty file in the target's place.
    if (::fsync(m_fd) != 0 && errno != EINVAL)
        Fail(errno);
    int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        Fail(errno);
    if (m_error == 0 && ::rename(m_temporary.c_str(), m_path.c_str()) != 0)
        Fail(errno);
    if (m_error != 0) {
        Discard();
        return false;
    }
    m_done = true;
    ReleaseTemporary();
    m_temporary.clear();
    // The rename itself is durable once the folder is flushed; a folder
    // that cannot be opened or flushed does not undo the write.
    size_t slash = m_path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : m_path.substr(0, slash + 1);
    int dirFd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        if (::fsync(dirFd) != 0) { }
        ::close(dirFd);
    }
    return true;
}

void AtomicFileWriter::Discard()
{
    m_done = true;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        ReleaseTemporary();
        m_temporary.clear();
    }
    Fail(ECANCELED);
}

} // namespace kelmo
