/*
 * Reads a host file whole into memory through one descriptor, then writes the bytes under a free
 * name in /Inbox. Nothing is written until the read has reached the end, so a host file that fails
 * or is too large leaves no copy. The copy's name comes from the host path, and a number is raised
 * until the container reports that nothing is there.
 */
#include "ContainerInbox.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo {

namespace {

// The host file's last component as a container name: "file" when it
// could not be one ("..", too long, empty).
std::string InboxName(const std::string& hostPath)
{
    // "docs/a.docx//" gives "a.docx": trailing slashes go first, or the part after the last slash
    // would be empty. "/" leaves nothing after its slash and becomes "file".
    std::string name = hostPath;
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    if (size_t slash = name.rfind('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || name.size() > ContainerFileSystem::kMaxComponentBytes)
        return "file";
    return name;
}

std::string Numbered(const std::string& name, int number)
{
    size_t dot = name.rfind('.');
    // A leading dot starts no extension: ".notes" gives ".notes-1", while "a.tar.gz" gives
    // "a.tar-1.gz".
    if (dot == std::string::npos || dot == 0)
        return name + "-" + std::to_string(number);
    return name.substr(0, dot) + "-" + std::to_string(number) + name.substr(dot);
}

} // namespace

std::optional<std::string> ContainerInbox::importHostFile(const std::string& hostPath, ContainerError* error) const
{
    // O_NONBLOCK: a FIFO named on the command line must not hang the start.
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Fail(error, errno == ENOENT ? ContainerErrorCode::NotFound : ContainerErrorCode::IO,
            "'" + hostPath + "': " + std::strerror(errno), errno);
        return std::nullopt;
    }
    struct stat st;
    // Asked of the descriptor, so the answer is about the file being read even if the path changes
    // meanwhile. A folder can be opened read-only and is turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Fail(error, ContainerErrorCode::NotAFile, "'" + hostPath + "': not a regular file");
        return std::nullopt;
    }
    if (static_cast<uint64_t>(st.st_size) > kMaxImportBytes) {
        ::close(fd);
        Fail(error, ContainerErrorCode::IO, "'" + hostPath + "': too large to take in");
        return std::nullopt;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            Fail(error, ContainerErrorCode::IO, "'" + hostPath + "': " + std::strerror(err), err);
            return std::nullopt;
        }
        if (n == 0)
            break;
        // Counted again because the file may grow after fstat.
        if (bytes.size() + size_t(n) > kMaxImportBytes) {
            ::close(fd);
            Fail(error, ContainerErrorCode::IO, "'" + hostPath + "': too large to take in");
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    std::string name = InboxName(hostPath);
    for (int number = 0; number < 10000; ++number) {
        std::string candidate = "/Inbox/" + (number ? Numbered(name, number) : name);
        ContainerError probe;
        std::vector<std::string_view> components;
        // With a 255-byte name already taken, number 1 makes 257 bytes and is refused; the next
        // try is "file-2".
        if (!ContainerFileSystem::SplitPath(candidate, components, &probe)) {
            name = "file"; // a name too long once numbered
            continue;
        }
        if (m_fileSystem.status(candidate, &probe) || probe.code != ContainerErrorCode::NotFound)
            continue;
        if (!m_fileSystem.writeFile(candidate, bytes, error))
            return std::nullopt;
        return candidate;
    }
    Fail(error, ContainerErrorCode::Exists, "no free name in /Inbox for '" + name + "'");
    return std::nullopt;
}

} // namespace kelmo
