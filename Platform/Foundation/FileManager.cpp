#include "FileManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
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

// A special file is read in blocks of this size into a buffer that doubles;
// a regular file is probed past its size with one such block.
constexpr size_t kReadBlock = 64 * 1024;
// A special file's buffer is sized for the whole cap up to here, so a small
// read (a password) never moves to a new buffer and leaves a copy behind.
constexpr uint64_t kSpecialFileFirstBuffer = 1024 * 1024;

// Moves the first used bytes of block into a new block of length bytes,
// wiping the old one (it may hold a secret). False when memory runs out.
bool Grow(ByteBlock& block, size_t used, size_t length)
{
    ByteBlock larger = ByteBlock::Allocate(length);
    if (!larger.Bytes())
        return false;
    if (used)
        std::memcpy(larger.Bytes(), block.Bytes(), used);
    block.WipeAndFree();
    block = std::move(larger);
    return true;
}

} // namespace

// The one whole-file read: with read(2) into memory that is not zeroed
// first, never through a mapping of the file. A mapped file that another
// process shortens raises SIGBUS at the next touch of a page past its new
// end, anywhere in the engine; a copy made by read cannot change under us.
// The copy costs little next to the kernel's own work (the page faults of a
// fresh buffer), which a mapping would only move elsewhere.
std::optional<ByteBlock> FileManager::ReadFileBlock(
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
    // Where only regular files are read, a pipe without a writer must not
    // block the open: it is refused below.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (specialFiles ? 0 : O_NONBLOCK);
    int fd;
    do {
        fd = ::open(path.c_str(), flags);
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
    if (first > SIZE_MAX)
        return fail(ReadFailure::TooLarge, 0);
    ByteBlock block = ByteBlock::Allocate(static_cast<size_t>(first));
    if (first && !block.Bytes())
        return fail(ReadFailure::Read, ENOMEM);
    size_t got = 0;
    for (;;) {
        ssize_t n;
        if (got < block.Length()) {
            n = ::read(fd, block.Bytes() + got, block.Length() - got);
        } else {
            // Full: probe for more (a regular file that grew, a pipe), and
            // keep what comes in a larger buffer.
            uint8_t probe[kReadBlock];
            n = ::read(fd, probe, sizeof probe);
            if (n > 0) {
                uint64_t wanted = std::max<uint64_t>(static_cast<uint64_t>(got) * 2, got + static_cast<size_t>(n));
                wanted = std::min(wanted, std::max<uint64_t>(capPlusOne, got + static_cast<size_t>(n)));
                if (!Grow(block, got, static_cast<size_t>(wanted))) {
                    block.WipeAndFree();
                    return fail(ReadFailure::Read, ENOMEM);
                }
                std::memcpy(block.Bytes() + got, probe, static_cast<size_t>(n));
                volatile uint8_t* wipe = probe;
                for (ssize_t i = 0; i < n; ++i)
                    wipe[i] = 0;
            }
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int error = errno;
            block.WipeAndFree();
            return fail(ReadFailure::Read, error);
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
        if (got > maxBytes)
            break;
    }
    if (got > maxBytes) {
        block.WipeAndFree();
        return fail(ReadFailure::TooLarge, 0);
    }
    block.Shorten(got);
    return block;
}

std::optional<std::vector<uint8_t>> FileManager::ReadWholeFile(
    const std::string& path, uint64_t maxBytes, ReadStatus* status, bool specialFiles)
{
    std::optional<ByteBlock> block = ReadFileBlock(path, maxBytes, status, specialFiles);
    if (!block)
        return std::nullopt;
    std::vector<uint8_t> bytes(block->Bytes(), block->Bytes() + block->Length());
    block->WipeAndFree();
    return bytes;
}

RefPtr<Data> FileManager::ReadFileData(
    const std::string& path, uint64_t maxBytes, ReadStatus* status, bool specialFiles)
{
    std::optional<ByteBlock> block = ReadFileBlock(path, maxBytes, status, specialFiles);
    if (!block)
        return nullptr;
    return Data::Create(std::move(*block));
}

} // namespace kelmo
