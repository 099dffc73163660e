#include "FileManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo {

namespace fs = std::filesystem;

FileManager::ItemKind FileManager::KindOfItem(const std::string& path)
{
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return ItemKind::None;
    return S_ISDIR(st.st_mode) ? ItemKind::Folder : ItemKind::File;
}

uint64_t FileManager::FileSize(const std::string& path)
{
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || st.st_size < 0)
        return 0;
    return static_cast<uint64_t>(st.st_size);
}

bool FileManager::RemoveItem(const std::string& path)
{
    std::error_code ec;
    if (path.empty())
        return false;
    return fs::remove_all(path, ec) != static_cast<std::uintmax_t>(-1) && !ec;
}

bool FileManager::MoveItem(const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty())
        return false;
    // renameat2 with RENAME_NOREPLACE refuses an existing destination
    // without a window between the test and the move.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    int error = errno;
    std::error_code ec;
    if (error == EINVAL || error == ENOSYS) {
        // A file system without the flag: test, then rename.
        if (fs::exists(fs::symlink_status(to, ec)))
            return false;
        return ::rename(from.c_str(), to.c_str()) == 0;
    }
    if (error != EXDEV)
        return false;
    if (fs::exists(fs::symlink_status(to, ec)))
        return false;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        fs::remove_all(to, ec);
        return false;
    }
    fs::remove_all(from, ec);
    return true;
}

bool FileManager::WriteAtomically(
    const std::string& path, std::span<const uint8_t> bytes, AtomicFileWriter::Content content, int* error)
{
    AtomicFileWriter writer(path, content);
    bool ok = writer.Write(bytes) && writer.Commit();
    if (!ok)
        writer.Discard();
    if (error)
        *error = writer.Error();
    return ok;
}

namespace {

// Reads of special files and the probe past a regular file's size go
// through blocks of this size.
constexpr size_t kReadBlock = 64 * 1024;
// A special file's buffer is sized for the whole cap up to here, so a small
// read (a password) never moves to a new buffer and leaves a copy behind.
constexpr uint64_t kSpecialFileFirstBuffer = 1024 * 1024;

// A large buffer is faulted in 2 MiB pages where the system offers them:
// thousands of small page faults otherwise cost more than the copy itself.
constexpr size_t kLargePage = 2 * 1024 * 1024;

void AskForLargePages(uint8_t* buffer, size_t size)
{
    uintptr_t start = (reinterpret_cast<uintptr_t>(buffer) + kLargePage - 1) & ~(kLargePage - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(buffer) + size) & ~(kLargePage - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

void Wipe(std::vector<uint8_t>& bytes)
{
    volatile uint8_t* p = bytes.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        p[i] = 0;
    bytes.clear();
}

} // namespace

std::optional<std::vector<uint8_t>> FileManager::ReadWholeFile(
    const std::string& path, uint64_t maxBytes, ReadStatus* status, bool specialFiles)
{
    ReadStatus ignored;
    ReadStatus& result = status ? *status : ignored;
    result = {};
    auto fail = [&](ReadFailure failure, int error) {
        result.failure = failure;
        result.error = error;
        return std::nullopt;
    };
    if (path.empty())
        return fail(ReadFailure::Open, ENOENT);
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(ReadFailure::Open, errno);
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer { fd };
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return fail(ReadFailure::Read, errno);
    if (S_ISDIR(st.st_mode))
        return fail(ReadFailure::Open, EISDIR);
    bool regular = S_ISREG(st.st_mode);
    if (!regular && !specialFiles)
        return fail(ReadFailure::NotRegularFile, 0);
    if (regular && static_cast<uint64_t>(st.st_size) > maxBytes)
        return fail(ReadFailure::TooLarge, 0);

    // A regular file is read straight into a buffer of its size, then probed
    // for bytes added meanwhile; a special file fills a buffer sized for the
    // cap and one byte more (up to kSpecialFileFirstBuffer), which tells "too
    // large" from "exactly the cap" without a second buffer.
    uint64_t capPlusOne = maxBytes < UINT64_MAX ? maxBytes + 1 : maxBytes;
    uint64_t first = regular ? static_cast<uint64_t>(st.st_size) : std::min(capPlusOne, kSpecialFileFirstBuffer);
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(first));
    AskForLargePages(bytes.data(), bytes.capacity());
    bytes.resize(static_cast<size_t>(first));
    size_t got = 0;
    for (;;) {
        ssize_t n;
        if (got < bytes.size()) {
            n = ::read(fd, bytes.data() + got, bytes.size() - got);
        } else {
            if (got > maxBytes)
                break;
            uint8_t probe[kReadBlock];
            n = ::read(fd, probe, sizeof probe);
            if (n > 0)
                bytes.insert(bytes.end(), probe, probe + n);
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int error = errno;
            Wipe(bytes);
            return fail(ReadFailure::Read, error);
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
        if (got > maxBytes)
            break;
    }
    if (got > maxBytes) {
        Wipe(bytes);
        return fail(ReadFailure::TooLarge, 0);
    }
    bytes.resize(got);
    return bytes;
}

RefPtr<Data> FileManager::ReadFileData(
    const std::string& path, uint64_t maxBytes, ReadStatus* status, bool specialFiles)
{
    std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path, maxBytes, status, specialFiles);
    if (!bytes)
        return nullptr;
    return Data::Create(std::move(*bytes));
}

} // namespace kelmo
