#include "FileManager.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo {

namespace fs = std::filesystem;

namespace {

bool WriteAllTo(int fd, const uint8_t* bytes, size_t count)
{
    while (count > 0) {
        ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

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

bool FileManager::WriteAtomically(const std::string& path, std::span<const uint8_t> bytes)
{
    if (path.empty())
        return false;
    std::string temp = path + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = WriteAllTo(fd, bytes.data(), bytes.size());
    // A new file gets the usual permissions (mkstemp makes it private).
    mode_t mask = ::umask(0);
    ::umask(mask);
    ok = ok && ::fchmod(fd, 0666 & ~mask) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

std::optional<std::vector<uint8_t>> FileManager::ReadWholeFile(const std::string& path, uint64_t maxBytes)
{
    if (path.empty())
        return std::nullopt;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || st.st_size < 0
        || static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    // The size is only a first guess: the file may change while it is read,
    // so the loop runs to the end and checks the cap as it goes.
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    uint8_t block[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || bytes.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), block, block + n);
    }
    ::close(fd);
    return bytes;
}

} // namespace kelmo
