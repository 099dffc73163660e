#pragma once

// The container's file system: every path is an absolute container path
// ("/Documents/a.docx") resolved from a descriptor of the root, never by
// joining strings. A path is refused before any call when it is not
// absolute, longer than kMaxPathBytes, holds a NUL, an empty component
// ("//", a trailing "/"), "." or "..", or a component over
// kMaxComponentBytes. A symbolic link anywhere on the path is refused where
// it is met: through openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS when
// the kernel has it, else a walk that opens one component at a time with
// O_NOFOLLOW. The descriptor opened is the one used, so a folder swapped for
// a link between a check and a use cannot lead out of the root.
//
// Files the layer makes are 0600 and folders 0700, set explicitly (the
// umask does not decide). Whole-file writes go to a temporary file beside
// the target, are flushed and renamed over it: a reader sees the old bytes
// or the new, a short write is a failure and leaves the old file intact.
//
// Every operation is safe from several threads at once (the only state is
// the root's descriptor, fixed at construction).

#include "ContainerError.h"

#include <cstdint>
#include <sys/types.h>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

struct ContainerFileStatus {
    uint64_t size = 0;
    uint64_t modificationTime = 0; // seconds since 1970-01-01 UTC
    bool isFolder = false;
};

// A stream over one file of the container, open until closed or destroyed.
class ContainerReadStream {
public:
    ~ContainerReadStream();
    ContainerReadStream(const ContainerReadStream&) = delete;
    ContainerReadStream& operator=(const ContainerReadStream&) = delete;

    // Whether bytes remain before the end (false after a read failure).
    bool hasBytesAvailable() const noexcept { return m_fd >= 0 && !m_failed && !m_atEnd; }
    // Up to buffer.size() bytes; 0 at the end, -1 on failure (sticky).
    int64_t read(std::span<uint8_t> buffer);
    void close();

private:
    friend class ContainerFileSystem;
    explicit ContainerReadStream(int fd) : m_fd(fd) { }
    int m_fd;
    bool m_failed = false;
    bool m_atEnd = false;
};

// A stream that replaces one file: the bytes go to a temporary file that
// close() renames over the target. Destroyed without close(), nothing
// changes.
class ContainerWriteStream {
public:
    ~ContainerWriteStream();
    ContainerWriteStream(const ContainerWriteStream&) = delete;
    ContainerWriteStream& operator=(const ContainerWriteStream&) = delete;

    // Writes every byte of bytes: their count, or -1 on failure (sticky; a
    // failed stream's close() changes nothing and answers false).
    int64_t write(std::span<const uint8_t> bytes);
    // Flushes and renames over the target; true when the file now holds
    // every byte written.
    bool close(ContainerError* error = nullptr);

private:
    friend class ContainerFileSystem;
    ContainerWriteStream(int folderFd, std::string name, std::string temporaryName, int fd)
        : m_folderFd(folderFd),
          m_name(std::move(name)),
          m_temporaryName(std::move(temporaryName)),
          m_fd(fd)
    {
    }
    void discard();
    int m_folderFd;
    std::string m_name;
    std::string m_temporaryName;
    int m_fd;
    bool m_failed = false;
    int m_failedErrno = 0;
};

class ContainerFileSystem {
public:
    static constexpr size_t kMaxPathBytes = 4096;
    static constexpr size_t kMaxComponentBytes = 255;
    // Folders deeper than this are not removed (each level holds a
    // descriptor while the tree is removed).
    static constexpr size_t kMaxRemoveDepth = 256;
    // Largest whole-file read (the whole file is held in memory).
    static constexpr uint64_t kMaxWholeFileBytes = uint64_t(4) << 30;

    // Takes rootFd, a descriptor of the root folder, and closes it when
    // destroyed.
    explicit ContainerFileSystem(int rootFd);
    ~ContainerFileSystem();
    ContainerFileSystem(const ContainerFileSystem&) = delete;
    ContainerFileSystem& operator=(const ContainerFileSystem&) = delete;

    // Splits a container path into its components ("/" gives none); false
    // with the reason for a path the container refuses.
    static bool SplitPath(std::string_view path, std::vector<std::string_view>& components, ContainerError* error);

    // Tests: walk components with O_NOFOLLOW even where openat2 exists.
    static void SetForceComponentWalk(bool force);
    // Whether openat2 is used on this kernel (and not forced off).
    static bool UsesOpenat2();

    std::unique_ptr<ContainerReadStream> openReadStream(std::string_view path, ContainerError* error = nullptr) const;
    std::unique_ptr<ContainerWriteStream> openWriteStream(std::string_view path, ContainerError* error = nullptr) const;

    std::optional<std::vector<uint8_t>> readFile(std::string_view path, ContainerError* error = nullptr) const;
    bool writeFile(std::string_view path, std::span<const uint8_t> bytes, ContainerError* error = nullptr) const;

    // Whether something is there; isFolder tells a folder. A refused path
    // (a link on it included) answers false.
    bool exists(std::string_view path, bool* isFolder = nullptr, ContainerError* error = nullptr) const;
    std::optional<ContainerFileStatus> status(std::string_view path, ContainerError* error = nullptr) const;
    // The names in a folder (without "." and ".."), sorted by code point
    // (byte order of their UTF-8).
    std::optional<std::vector<std::string>> list(std::string_view path, ContainerError* error = nullptr) const;
    // Renames from to to; an existing target is not replaced.
    bool move(std::string_view from, std::string_view to, ContainerError* error = nullptr) const;
    // A regular file's bytes to a new target, all of them or none (they go
    // to a temporary file renamed over the target once complete).
    bool copy(std::string_view from, std::string_view to, ContainerError* error = nullptr) const;
    // A file, a link (the link itself) or a folder with everything in it;
    // links inside are removed, never followed.
    bool remove(std::string_view path, ContainerError* error = nullptr) const;
    // The folder and its missing parents, each made 0700; true when it is
    // there (also when it already was).
    bool createFolder(std::string_view path, ContainerError* error = nullptr) const;

    // A descriptor of the folder at path (the caller closes it), or -1.
    int openFolder(std::string_view path, ContainerError* error = nullptr) const;
    int rootDescriptor() const noexcept { return m_rootFd; }

private:
    // Opens the folder holding the path's last component; name receives
    // that component. The root itself has no parent and is refused.
    int openParent(std::string_view path, std::string& name, ContainerError* error) const;
    // openat2 or the component walk from the root; flags for the last
    // component (O_NOFOLLOW is added).
    int openBeneath(const std::vector<std::string_view>& components, int flags, mode_t mode, std::string_view path,
        ContainerError* error) const;

    int m_rootFd;
};

} // namespace kelmo
