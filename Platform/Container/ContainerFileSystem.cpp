/*
 * Works on files and folders relative to one root descriptor, refusing symbolic links on the way.
 * A path is first checked as text by SplitPath, then opened by openBeneath, either with a single
 * openat2 call or one component at a time with O_NOFOLLOW. Operations that need an entry's name
 * open its folder through openParent and then use *at calls on that descriptor. New content goes
 * to a temporary file beside the target, which ContainerWriteStream::close renames into place.
 * Failures fill the caller's ContainerError through Fail or FailErrno; success leaves it as it
 * was, so callers must judge by the returned value.
 */
#include "ContainerFileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <memory>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kelmo {

bool Fail(ContainerError* error, ContainerErrorCode code, std::string message, int sysError)
{
    // A null error is allowed: the caller then learns only that the step failed. An earlier error
    // in the same object is overwritten, not added to.
    if (error) {
        error->code = code;
        error->sysError = sysError;
        error->message = std::move(message);
    }
    return false;
}

namespace {

// Shared by the whole process, so forcing the walk affects every ContainerFileSystem. Atomic
// because opens on other threads read it.
std::atomic<bool> s_forceWalk { false };

// A path as it may be printed: control bytes escaped, cut at 200 bytes.
std::string Shown(std::string_view path)
{
    std::string shown = "'";
    // The limit counts input bytes, so the output can be longer: a newline becomes the four
    // characters \x0a. A quote is escaped too, so the closing quote stays unambiguous. Bytes from
    // 0x80 up pass unchanged, which keeps UTF-8 names readable.
    for (size_t i = 0; i < path.size() && i < 200; ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (c < 0x20 || c == 0x7f || c == '\'') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    if (path.size() > 200)
        shown += "...";
    return shown + "'";
}

// Turns an errno into the container's code and a readable line. The errno comes in as an argument
// because callers often close or unlink something between the failing call and this one, which may
// change the global. For example ENOENT with doing "open" on /a gives NotFound and the message
// '/a': open: no such file or folder.
bool FailErrno(ContainerError* error, std::string_view path, int err, const char* doing)
{
    ContainerErrorCode code = ContainerErrorCode::IO;
    std::string why;
    switch (err) {
    case ELOOP:
        code = ContainerErrorCode::Link;
        why = "a symbolic link is on the path";
        break;
    // openat2 answers EXDEV when RESOLVE_BENEATH stops a path that would climb above the root.
    case EXDEV:
        code = ContainerErrorCode::Refused;
        why = "the path leaves the container";
        break;
    case ENOENT:
        code = ContainerErrorCode::NotFound;
        why = "no such file or folder";
        break;
    case ENOTDIR:
        code = ContainerErrorCode::NotAFolder;
        why = "a component is not a folder";
        break;
    case EEXIST:
    // Shares the Exists code with EEXIST; only the text and sysError tell the two apart.
    case ENOTEMPTY:
        code = ContainerErrorCode::Exists;
        why = err == EEXIST ? "already exists" : "folder not empty";
        break;
    case EISDIR:
        code = ContainerErrorCode::IsAFolder;
        why = "is a folder";
        break;
    default:
        why = std::strerror(err);
        break;
    }
    return Fail(error, code, Shown(path) + ": " + doing + ": " + why, err);
}

// Owns one file descriptor and closes it on scope exit, so the many early returns below leak
// nothing. Not copyable, since two owners would close the same number twice. release() hands the
// descriptor on to a stream or caller and leaves -1 behind.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    // Closes the old descriptor before taking the new one. The walks rely on this to hold just one
    // folder open at a time; the new one must already be open, since it is opened relative to the
    // old.
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

bool KernelHasOpenat2()
{
    // Tried once, on first use, by really opening "/" with openat2; the answer is kept for the
    // life of the process. Any failure, not only ENOSYS, selects the component walk.
    static const bool has = [] {
        open_how how {};
        how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
        long fd = ::syscall(SYS_openat2, AT_FDCWD, "/", &how, sizeof how);
        if (fd < 0)
            return false;
        ::close(static_cast<int>(fd));
        return true;
    }();
    return has;
}

// Every byte of bytes, or false (errno set; 0 from write counts as EIO).
bool WriteAll(int fd, std::span<const uint8_t> bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // One write may take fewer bytes than asked, so the loop goes on from done. Each call is
        // capped at 1 GiB: 2.5 GiB needs at least three calls.
        ssize_t n = ::write(fd, bytes.data() + done, std::min<size_t>(bytes.size() - done, size_t(1) << 30));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A name for the temporary file: eight random bytes as 16 hex digits between ".kelmo-" and ".tmp",
// 27 characters in all. The byte 0xa3 adds "a3". Uniqueness is not promised here; openWriteStream
// creates the file with O_EXCL and asks for another name on a clash.
std::string TemporaryName()
{
    uint8_t random[8] = {};
    if (::getrandom(random, sizeof random, 0) != sizeof random) {
        // Without random bytes, the process id, a counter and the time are mixed instead. The
        // counter makes two calls within the same second differ.
        static std::atomic<uint64_t> counter { 0 };
        uint64_t value = (uint64_t(::getpid()) << 32) ^ ++counter ^ uint64_t(::time(nullptr));
        std::memcpy(random, &value, sizeof random);
    }
    std::string name = ".kelmo-";
    static const char hex[] = "0123456789abcdef";
    for (uint8_t byte : random) {
        name += hex[byte >> 4];
        name += hex[byte & 15];
    }
    return name + ".tmp";
}

} // namespace

// Read stream.

ContainerReadStream::~ContainerReadStream()
{
    close();
}

// Returns the bytes read, 0 at the end or -1 on failure. Both outcomes stick: after the end, bytes
// appended to the file later are not seen, and after a failure each call answers -1. An empty
// buffer also gives 0, so a caller that takes 0 for the end must pass a buffer with room.
int64_t ContainerReadStream::read(std::span<uint8_t> buffer)
{
    if (m_fd < 0 || m_failed)
        return -1;
    if (buffer.empty() || m_atEnd)
        return 0;
    for (;;) {
        ssize_t n = ::read(m_fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_failed = true;
            return -1;
        }
        if (n == 0)
            m_atEnd = true;
        return n;
    }
}

void ContainerReadStream::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Set to -1 so that the destructor, or a second close, does nothing, and read answers -1 from
    // here on.
    m_fd = -1;
}

// Write stream.

ContainerWriteStream::~ContainerWriteStream()
{
    discard();
}

// Takes all the bytes or fails; a short count is never returned. After a failure the temporary
// file may hold part of them, so the stream refuses further writes and keeps the errno for close
// to report.
int64_t ContainerWriteStream::write(std::span<const uint8_t> bytes)
{
    if (m_fd < 0 || m_failed)
        return -1;
    if (!WriteAll(m_fd, bytes)) {
        m_failed = true;
        m_failedErrno = errno;
        return -1;
    }
    return static_cast<int64_t>(bytes.size());
}

// Drops whatever is still open and removes the temporary file, leaving the target as it was. Each
// descriptor is set to -1, so it may run more than once; the destructor calls it even after a
// successful close. The unlink must come before the folder is closed, as it is relative to that
// descriptor.
void ContainerWriteStream::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_folderFd >= 0) {
        if (!m_temporaryName.empty())
            ::unlinkat(m_folderFd, m_temporaryName.c_str(), 0);
        ::close(m_folderFd);
        m_folderFd = -1;
    }
}

// Commits the file. The order matters: the bytes are flushed and the descriptor closed before the
// rename, so the target's name never points at content that is not yet on disk. Until the rename
// succeeds, any failure discards the temporary file and the old target stays. A stream that is
// destroyed without this call leaves no new file.
bool ContainerWriteStream::close(ContainerError* error)
{
    if (m_fd < 0 || m_folderFd < 0)
        return Fail(error, ContainerErrorCode::IO, "'" + m_name + "': the stream is closed");
    if (m_failed) {
        // errno values are saved before discard() in each of these branches, because its own close
        // and unlink calls may overwrite errno.
        int err = m_failedErrno;
        discard();
        return FailErrno(error, m_name, err, "write");
    }
    if (::fsync(m_fd) != 0) {
        int err = errno;
        discard();
        return FailErrno(error, m_name, err, "flush");
    }
    // The member is given up before the call: Linux frees the descriptor even when close reports
    // an error, so discard() must not close that number again.
    int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0) {
        int err = errno;
        discard();
        return FailErrno(error, m_name, err, "close");
    }
    if (::renameat(m_folderFd, m_temporaryName.c_str(), m_folderFd, m_name.c_str()) != 0) {
        int err = errno;
        discard();
        return FailErrno(error, m_name, err, "replace");
    }
    // The temporary name no longer exists after the rename. An empty name makes discard() skip the
    // unlink and only close the folder.
    m_temporaryName.clear();
    ::fsync(m_folderFd); // the rename itself reaches the disk
    discard();
    return true;
}

// File system.

ContainerFileSystem::ContainerFileSystem(int rootFd) : m_rootFd(rootFd) { }

// The root descriptor is owned here. Streams hold descriptors of their own, so they keep working
// after the file system object is gone.
ContainerFileSystem::~ContainerFileSystem()
{
    if (m_rootFd >= 0)
        ::close(m_rootFd);
}

// Takes effect for opens that start later, in all instances. With false, the choice goes back to
// what the kernel offers.
void ContainerFileSystem::SetForceComponentWalk(bool force)
{
    s_forceWalk = force;
}

bool ContainerFileSystem::UsesOpenat2()
{
    return !s_forceWalk && KernelHasOpenat2();
}

// Checks a path as text and cuts it into components; nothing on disk is touched. "/a/b" gives "a"
// and "b", "/" gives an empty list, and "/a/", "/a//b" and "/a/../b" are refused. The components
// are views into path, so its bytes must outlive them. After a failure the list may hold the
// components before the bad one.
bool ContainerFileSystem::SplitPath(
    std::string_view path, std::vector<std::string_view>& components, ContainerError* error)
{
    components.clear();
    if (path.empty())
        return Fail(error, ContainerErrorCode::InvalidPath, "empty path");
    if (path.size() > kMaxPathBytes)
        return Fail(error, ContainerErrorCode::InvalidPath,
            "path of " + std::to_string(path.size()) + " bytes (at most " + std::to_string(kMaxPathBytes) + ")");
    // The names go to the kernel as C strings, where a NUL would end them early and name another
    // file than the one checked.
    if (path.find('\0') != std::string_view::npos)
        return Fail(error, ContainerErrorCode::InvalidPath, Shown(path) + ": the path holds a NUL");
    if (path[0] != '/')
        return Fail(error, ContainerErrorCode::InvalidPath, Shown(path) + ": not an absolute container path");
    if (path.size() == 1)
        return true; // the root
    size_t start = 1;
    for (;;) {
        size_t end = path.find('/', start);
        // With no further slash, npos as the count takes the rest. For "/a/" the second round
        // starts at 3, the very end, and yields the empty component refused next.
        std::string_view component = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (component.empty())
            return Fail(error, ContainerErrorCode::InvalidPath, Shown(path) + ": empty component");
        if (component == "." || component == "..")
            return Fail(
                error, ContainerErrorCode::InvalidPath, Shown(path) + ": '" + std::string(component) + "' component");
        if (component.size() > kMaxComponentBytes)
            return Fail(error, ContainerErrorCode::InvalidPath,
                Shown(path) + ": a component of " + std::to_string(component.size()) + " bytes (at most "
                    + std::to_string(kMaxComponentBytes) + ")");
        components.push_back(component);
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

// Opens the components below the root and returns a descriptor the caller owns, or -1 with error
// filled. No component may be a link, whichever way is used. path serves only for messages:
// openParent passes fewer components than the path holds, yet the error shows the whole path. An
// empty list means the root itself.
int ContainerFileSystem::openBeneath(const std::vector<std::string_view>& components, int flags, mode_t mode,
    std::string_view path, ContainerError* error) const
{
    flags |= O_NOFOLLOW | O_CLOEXEC;
    if (UsesOpenat2()) {
        std::string relative;
        for (std::string_view component : components) {
            if (!relative.empty())
                relative += '/';
            relative += component;
        }
        // The kernel refuses an empty path, so the root is asked for as ".".
        if (relative.empty())
            relative = ".";
        open_how how {};
        how.flags = static_cast<uint64_t>(flags);
        // openat2 answers EINVAL to a mode without O_CREAT, where openat would ignore it.
        how.mode = (flags & O_CREAT) ? mode : 0;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        for (int attempt = 0;; ++attempt) {
            long fd = ::syscall(SYS_openat2, m_rootFd, relative.c_str(), &how, sizeof how);
            if (fd >= 0)
                return static_cast<int>(fd);
            int err = errno;
            // openat2 may answer EAGAIN when something is renamed during the lookup, since it
            // cannot then be sure the path stayed beneath the root. It is tried again at most
            // eight times before the error is reported.
            if ((err == EAGAIN || err == EINTR) && attempt < 8)
                continue;
            // O_DIRECTORY | O_NOFOLLOW on a link answers ENOTDIR; say it is a link.
            if (err == ENOTDIR && (flags & O_DIRECTORY)) {
                // With O_PATH and O_NOFOLLOW together, RESOLVE_NO_SYMLINKS still lets a final link
                // be opened as itself, so fstat can see it. If the probe fails or finds something
                // else, ENOTDIR stands.
                open_how probe {};
                probe.flags = O_PATH | O_NOFOLLOW | O_CLOEXEC;
                probe.resolve = how.resolve;
                long link = ::syscall(SYS_openat2, m_rootFd, relative.c_str(), &probe, sizeof probe);
                if (link >= 0) {
                    struct stat st;
                    if (::fstat(static_cast<int>(link), &st) == 0 && S_ISLNK(st.st_mode))
                        err = ELOOP;
                    ::close(static_cast<int>(link));
                }
            }
            FailErrno(error, path, err, "open");
            return -1;
        }
    }
    // Opening "." gives a descriptor with its own read position. It can be closed or listed
    // without disturbing m_rootFd, which a dup would share the position with.
    Descriptor current(::openat(m_rootFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (current.get() < 0) {
        FailErrno(error, path, errno, "open the root");
        return -1;
    }
    if (components.empty()) {
        if (flags & O_DIRECTORY)
            return current.release();
        // The root always exists, so the flags for creating and truncating are dropped. A plain
        // read open succeeds on a folder; openReadStream rejects it afterwards by its type.
        int fd = ::openat(current.get(), ".", flags & ~(O_CREAT | O_EXCL | O_TRUNC));
        if (fd < 0)
            FailErrno(error, path, errno, "open");
        return fd;
    }
    // Walks all but the last component: for /a/b/c it opens a, then b inside a, and leaves c to
    // the caller's flags below. Each step is relative to the folder already open, so renaming an
    // upper folder meanwhile cannot redirect the rest.
    for (size_t i = 0; i + 1 < components.size(); ++i) {
        std::string name(components[i]);
        int next = ::openat(current.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            int err = errno;
            // O_DIRECTORY | O_NOFOLLOW on a link answers ENOTDIR; say it is a link.
            struct stat st;
            if (err == ENOTDIR && ::fstatat(current.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISLNK(st.st_mode))
                err = ELOOP;
            FailErrno(error, path, err, "open");
            return -1;
        }
        current.reset(next);
    }
    std::string last(components.back());
    int fd = ::openat(current.get(), last.c_str(), flags, mode);
    if (fd < 0) {
        int err = errno;
        struct stat st;
        // O_CREAT with O_EXCL answers EEXIST for a link, and O_DIRECTORY answers ENOTDIR; both are
        // reported as a link once the entry proves to be one.
        if ((err == ENOTDIR || err == EEXIST) && ::fstatat(current.get(), last.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISLNK(st.st_mode))
            err = ELOOP;
        FailErrno(error, path, err, "open");
        return -1;
    }
    return fd;
}

int ContainerFileSystem::openFolder(std::string_view path, ContainerError* error) const
{
    std::vector<std::string_view> components;
    if (!SplitPath(path, components, error))
        return -1;
    return openBeneath(components, O_RDONLY | O_DIRECTORY, 0, path, error);
}

// Opens the folder that holds the path's last component and puts that component in name, without
// looking at it: /a/b opens /a and gives "b", /a opens the root. Callers must check the entry's
// type themselves, with AT_SYMLINK_NOFOLLOW. "/" has no parent here and is refused, so the root
// can be neither moved, removed nor written.
int ContainerFileSystem::openParent(std::string_view path, std::string& name, ContainerError* error) const
{
    std::vector<std::string_view> components;
    if (!SplitPath(path, components, error))
        return -1;
    if (components.empty()) {
        Fail(error, ContainerErrorCode::InvalidPath, "'/': the root itself");
        return -1;
    }
    name = std::string(components.back());
    components.pop_back();
    return openBeneath(components, O_RDONLY | O_DIRECTORY, 0, path, error);
}

std::unique_ptr<ContainerReadStream> ContainerFileSystem::openReadStream(
    std::string_view path, ContainerError* error) const
{
    std::vector<std::string_view> components;
    if (!SplitPath(path, components, error))
        return nullptr;
    // O_NONBLOCK: a FIFO planted in the container must not hang the open.
    Descriptor fd(openBeneath(components, O_RDONLY | O_NONBLOCK, 0, path, error));
    if (fd.get() < 0)
        return nullptr;
    // The type is asked of the open descriptor, not the path, so the answer is about the very file
    // that will be read, even if the name is replaced meanwhile.
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) {
        FailErrno(error, path, errno, "status");
        return nullptr;
    }
    if (S_ISDIR(st.st_mode)) {
        Fail(error, ContainerErrorCode::IsAFolder, Shown(path) + ": is a folder");
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        Fail(error, ContainerErrorCode::NotAFile, Shown(path) + ": not a regular file");
        return nullptr;
    }
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return std::unique_ptr<ContainerReadStream>(new ContainerReadStream(fd.release()));
}

// Prepares a replacement for path without opening or changing the present file. The target may be
// absent or a regular file; links, folders and other kinds are refused. The temporary file lies in
// the same folder, which keeps the later rename within one folder.
std::unique_ptr<ContainerWriteStream> ContainerFileSystem::openWriteStream(
    std::string_view path, ContainerError* error) const
{
    std::string name;
    Descriptor folder(openParent(path, name, error));
    if (folder.get() < 0)
        return nullptr;
    struct stat st;
    if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) {
            FailErrno(error, path, ELOOP, "write");
            return nullptr;
        }
        if (S_ISDIR(st.st_mode)) {
            FailErrno(error, path, EISDIR, "write");
            return nullptr;
        }
        if (!S_ISREG(st.st_mode)) {
            Fail(error, ContainerErrorCode::NotAFile, Shown(path) + ": not a regular file");
            return nullptr;
        }
    }
    // O_EXCL makes the open fail on a name already taken rather than reuse that file; up to 16
    // names are tried.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string temporary = TemporaryName();
        int fd = ::openat(
            folder.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            FailErrno(error, path, errno, "create");
            return nullptr;
        }
        // The umask may have taken bits from the mode given to openat, so 0600 is set again
        // explicitly.
        if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
            int err = errno;
            ::close(fd);
            ::unlinkat(folder.get(), temporary.c_str(), 0);
            FailErrno(error, path, err, "set mode");
            return nullptr;
        }
        // The stream now owns both descriptors and the temporary name. From here its discard()
        // does the cleaning up.
        return std::unique_ptr<ContainerWriteStream>(
            new ContainerWriteStream(folder.release(), std::move(name), std::move(temporary), fd));
    }
    FailErrno(error, path, EEXIST, "create a temporary file");
    return nullptr;
}

std::optional<std::vector<uint8_t>> ContainerFileSystem::readFile(std::string_view path, ContainerError* error) const
{
    std::unique_ptr<ContainerReadStream> stream = openReadStream(path, error);
    if (!stream)
        return std::nullopt;
    struct stat st;
    std::vector<uint8_t> bytes;
    const size_t chunk = 1 << 16;
    // The size seen here only sizes the buffer and turns away files over the cap early. It may be
    // 0 or out of date, so the loop below does not depend on it.
    if (::fstat(stream->m_fd, &st) == 0 && st.st_size > 0) {
        if (static_cast<uint64_t>(st.st_size) > kMaxWholeFileBytes) {
            Fail(error, ContainerErrorCode::IO, Shown(path) + ": too large to read whole");
            return std::nullopt;
        }
        // Room for the read that finds the end too: a buffer of exactly the
        // size would grow (to twice the file) for that last, empty read.
        bytes.reserve(static_cast<size_t>(st.st_size) + chunk);
    }
    // Reads to the end, which may be past the size seen at the start.
    for (;;) {
        if (bytes.size() >= kMaxWholeFileBytes) {
            Fail(error, ContainerErrorCode::IO, Shown(path) + ": too large to read whole");
            return std::nullopt;
        }
        size_t at = bytes.size();
        // For a 10-byte file, with exactly the reserved 65,546 bytes of capacity, the first read
        // asks for 65,546 and gets 10. The second asks for 65,536, fits without growing, and gets
        // 0, which ends the loop.
        size_t want = std::max(chunk, bytes.capacity() - at);
        bytes.resize(at + want);
        int64_t n = stream->read(std::span<uint8_t>(bytes.data() + at, want));
        if (n < 0) {
            FailErrno(error, path, errno, "read");
            return std::nullopt;
        }
        // Cuts the buffer back to what was really read, so the zeroes added by the resize above
        // never reach the caller.
        bytes.resize(at + static_cast<size_t>(n));
        if (n == 0)
            return bytes;
    }
}

bool ContainerFileSystem::writeFile(std::string_view path, std::span<const uint8_t> bytes, ContainerError* error) const
{
    std::unique_ptr<ContainerWriteStream> stream = openWriteStream(path, error);
    if (!stream)
        return false;
    // The result is not looked at because the stream remembers a failed write; close then discards
    // the temporary file and reports that errno. Empty bytes give an empty file.
    stream->write(bytes);
    return stream->close(error);
}

// False means both "not there" and "could not be told", such as a link on the path; only the
// error's code, NotFound or another, separates them. isFolder is set in either case.
bool ContainerFileSystem::exists(std::string_view path, bool* isFolder, ContainerError* error) const
{
    if (isFolder)
        *isFolder = false;
    std::optional<ContainerFileStatus> found = status(path, error);
    if (found && isFolder)
        *isFolder = found->isFolder;
    return found.has_value();
}

// Looks at the entry without opening it, so a FIFO cannot block and a file without read permission
// still has a status. A link is an error, not a result.
std::optional<ContainerFileStatus> ContainerFileSystem::status(std::string_view path, ContainerError* error) const
{
    std::vector<std::string_view> components;
    if (!SplitPath(path, components, error))
        return std::nullopt;
    struct stat st;
    // The root has no parent to look it up in, so its own descriptor is asked.
    if (components.empty()) {
        if (::fstat(m_rootFd, &st) != 0) {
            FailErrno(error, path, errno, "status");
            return std::nullopt;
        }
    } else {
        std::string name;
        Descriptor folder(openParent(path, name, error));
        if (folder.get() < 0)
            return std::nullopt;
        if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            FailErrno(error, path, errno, "status");
            return std::nullopt;
        }
        if (S_ISLNK(st.st_mode)) {
            FailErrno(error, path, ELOOP, "status");
            return std::nullopt;
        }
    }
    ContainerFileStatus result;
    // Only a regular file has a size here; folders and devices give 0. Times before 1970 become 0
    // too, as -1 would turn into a huge unsigned number.
    result.size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
    result.modificationTime = st.st_mtim.tv_sec > 0 ? static_cast<uint64_t>(st.st_mtim.tv_sec) : 0;
    result.isFolder = S_ISDIR(st.st_mode);
    return result;
}

// The names of a folder's entries, sorted, without "." and "..". Nothing else is filtered: links
// and temporary files of unfinished writes appear as well.
std::optional<std::vector<std::string>> ContainerFileSystem::list(std::string_view path, ContainerError* error) const
{
    int fd = openFolder(path, error);
    if (fd < 0)
        return std::nullopt;
    // On success the DIR owns fd and closedir closes it; only when fdopendir fails must fd be
    // closed by hand.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        int err = errno;
        ::close(fd);
        FailErrno(error, path, err, "list");
        return std::nullopt;
    }
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error, and sets errno only for the latter. It
    // is zeroed before each call, as adding a name may have changed it.
    errno = 0;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, ".."))
            names.emplace_back(entry->d_name);
        errno = 0;
    }
    int err = errno;
    ::closedir(dir);
    if (err) {
        FailErrno(error, path, err, "list");
        return std::nullopt;
    }
    // std::string compares as unsigned bytes: UTF-8 byte order is code point order.
    std::sort(names.begin(), names.end());
    return names;
}

// Renames a file or folder and never replaces an existing target. A link is not moved, though the
// move itself would not follow it.
bool ContainerFileSystem::move(std::string_view from, std::string_view to, ContainerError* error) const
{
    std::string fromName, toName;
    std::vector<std::string_view> check;
    // A malformed target is reported before the source is looked at.
    if (!SplitPath(to, check, error))
        return false;
    Descriptor fromFolder(openParent(from, fromName, error));
    if (fromFolder.get() < 0)
        return false;
    Descriptor toFolder(openParent(to, toName, error));
    if (toFolder.get() < 0)
        return false;
    struct stat st;
    if (::fstatat(fromFolder.get(), fromName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return FailErrno(error, from, errno, "move");
    if (S_ISLNK(st.st_mode))
        return FailErrno(error, from, ELOOP, "move");
    // RENAME_NOREPLACE has the kernel test for the target and rename in one step, so nothing can
    // appear in between. EEXIST is about the target, so that error names to; others name from.
    if (::renameat2(fromFolder.get(), fromName.c_str(), toFolder.get(), toName.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    int err = errno;
    // EINVAL also comes from moving a folder into itself, such as /a to /a/b. The plain rename
    // below then fails with EINVAL again and reports it.
    if (err != EINVAL && err != ENOSYS)
        return FailErrno(error, err == EEXIST ? to : from, err, "move");
    // A file system without RENAME_NOREPLACE: test, then rename.
    if (::fstatat(toFolder.get(), toName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return FailErrno(error, to, EEXIST, "move");
    if (::renameat(fromFolder.get(), fromName.c_str(), toFolder.get(), toName.c_str()) != 0)
        return FailErrno(error, from, errno, "move");
    return true;
}

// Copies one regular file to a name that must not exist yet. Only the bytes are carried over: the
// copy gets mode 0600 and its own time. On any early return the target stream's destructor removes
// the unfinished temporary file.
bool ContainerFileSystem::copy(std::string_view from, std::string_view to, ContainerError* error) const
{
    std::vector<std::string_view> check;
    if (!SplitPath(to, check, error))
        return false;
    std::unique_ptr<ContainerReadStream> source = openReadStream(from, error);
    if (!source)
        return false;
    // A local error is needed because the code decides what happens next, and the caller may have
    // passed null. Only NotFound lets the copy go on. A missing parent folder also gives NotFound;
    // openWriteStream then reports it.
    ContainerError probe;
    if (status(to, &probe))
        return FailErrno(error, to, EEXIST, "copy");
    if (probe.code != ContainerErrorCode::NotFound) {
        if (error)
            *error = probe;
        return false;
    }
    std::unique_ptr<ContainerWriteStream> target = openWriteStream(to, error);
    if (!target)
        return false;
    // The kernel copies between the two descriptors (no pass through this
    // process, no buffer the file's size); a file system that cannot gets
    // the bytes a block at a time. The temporary file is renamed over the
    // target only once every byte is in it.
    bool inKernel = true;
    std::vector<uint8_t> block;
    for (;;) {
        ssize_t n = -1;
        if (inKernel) {
            // Null offsets make the kernel advance both descriptors' own positions. If it stops
            // supporting the copy partway, read and write below carry on exactly where it left
            // off.
            n = ::copy_file_range(source->m_fd, nullptr, target->m_fd, nullptr, size_t(1) << 30, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                // The block is allocated only now, so copies done in the kernel need no buffer.
                inKernel = false;
                block.resize(size_t(1) << 20);
                continue;
            }
            if (n < 0)
                return FailErrno(error, to, errno, "copy");
        } else {
            const int64_t got = source->read(block);
            if (got < 0)
                return FailErrno(error, from, errno, "read");
            if (got > 0 && target->write(std::span<const uint8_t>(block.data(), size_t(got))) < 0)
                return FailErrno(error, to, target->m_failedErrno, "write");
            n = ssize_t(got);
        }
        if (n == 0)
            break;
    }
    return target->close(error);
}

// Removes a file, or a folder with all it holds. A link is removed as itself, its target
// untouched. A missing path is an error. When a folder fails partway, what was already removed
// stays removed.
bool ContainerFileSystem::remove(std::string_view path, ContainerError* error) const
{
    std::string name;
    Descriptor folder(openParent(path, name, error));
    if (folder.get() < 0)
        return false;
    struct stat st;
    if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return FailErrno(error, path, errno, "remove");
    if (!S_ISDIR(st.st_mode)) {
        if (::unlinkat(folder.get(), name.c_str(), 0) != 0)
            return FailErrno(error, path, errno, "remove");
        return true;
    }
    // An explicit stack of open folders: no recursion, and each level is
    // entered through a descriptor with O_NOFOLLOW, so a folder swapped for
    // a link is removed as a link, never walked into.
    struct Level {
        DIR* dir;
        std::string name;
    };
    std::vector<Level> stack;
    // Opens a child folder and pushes it; answers 0, or the errno with the stack unchanged.
    auto enter = [&](int parent, const std::string& child) -> int {
        int fd = ::openat(parent, child.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return errno;
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            int err = errno;
            ::close(fd);
            return err;
        }
        stack.push_back({ dir, child });
        return 0;
    };
    auto closeAll = [&] {
        for (Level& level : stack)
            ::closedir(level.dir);
        stack.clear();
    };
    if (int err = enter(folder.get(), name))
        return FailErrno(error, path, err, "remove");
    while (!stack.empty()) {
        DIR* dir = stack.back().dir;
        errno = 0;
        dirent* entry = ::readdir(dir);
        // The end of a folder means its entries are gone, so it can be removed from its parent.
        // For x holding a, which holds f: f is unlinked, a ends and is removed through x's
        // descriptor, then x ends and is removed through the outer folder's.
        if (!entry) {
            if (int err = errno) {
                closeAll();
                return FailErrno(error, path, err, "remove");
            }
            // Copied out because pop_back destroys the level, and the name is still needed for
            // unlinkat.
            std::string done = stack.back().name;
            ::closedir(dir);
            stack.pop_back();
            int parent = stack.empty() ? folder.get() : ::dirfd(stack.back().dir);
            if (::unlinkat(parent, done.c_str(), AT_REMOVEDIR) != 0) {
                int err = errno;
                closeAll();
                return FailErrno(error, path, err, "remove");
            }
            continue;
        }
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, ".."))
            continue;
        std::string child = entry->d_name;
        struct stat childStatus;
        int here = ::dirfd(dir);
        if (::fstatat(here, child.c_str(), &childStatus, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone meanwhile
        if (S_ISDIR(childStatus.st_mode)) {
            // Each level keeps a descriptor open, so the depth is bounded. The folder being
            // removed counts as the first level.
            if (stack.size() >= kMaxRemoveDepth) {
                closeAll();
                return Fail(error, ContainerErrorCode::TooDeep,
                    Shown(path) + ": folders nested deeper than " + std::to_string(kMaxRemoveDepth));
            }
            int err = enter(here, child);
            if (err == ENOTDIR || err == ELOOP)
                err = ::unlinkat(here, child.c_str(), 0) == 0 ? 0 : errno; // swapped for a link
            // ENOENT means another program removed the child first, which is the wanted result.
            if (err && err != ENOENT) {
                closeAll();
                return FailErrno(error, path, err, "remove");
            }
            continue;
        }
        if (::unlinkat(here, child.c_str(), 0) != 0 && errno != ENOENT) {
            int err = errno;
            closeAll();
            return FailErrno(error, path, err, "remove");
        }
    }
    return true;
}

// Makes the folder and any missing parents. Folders already there are accepted, so "/" and
// repeated calls succeed. If a later component fails, the folders made before it remain.
bool ContainerFileSystem::createFolder(std::string_view path, ContainerError* error) const
{
    std::vector<std::string_view> components;
    if (!SplitPath(path, components, error))
        return false;
    Descriptor current(::openat(m_rootFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (current.get() < 0)
        return FailErrno(error, path, errno, "open the root");
    for (std::string_view component : components) {
        std::string name(component);
        bool made = ::mkdirat(current.get(), name.c_str(), S_IRWXU) == 0;
        // EEXIST says only that the name is taken. The open below decides: a folder is entered, a
        // file gives NotAFolder and a link gives Link.
        if (!made && errno != EEXIST)
            return FailErrno(error, path, errno, "create folder");
        int next = ::openat(current.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            int err = errno;
            struct stat st;
            if (err == ENOTDIR && ::fstatat(current.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISLNK(st.st_mode))
                err = ELOOP;
            return FailErrno(error, path, err, "create folder");
        }
        current.reset(next);
        // Only a folder made here gets its mode set, as the umask may have narrowed it; the mode
        // of an existing one is left alone.
        if (made && ::fchmod(current.get(), S_IRWXU) != 0)
            return FailErrno(error, path, errno, "set mode");
    }
    return true;
}

} // namespace kelmo
