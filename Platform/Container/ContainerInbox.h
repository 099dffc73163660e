#pragma once

// Files handed to the app from the host (a FILE on kelmo-office's command
// line) enter the container as copies in /Inbox. The original is the
// user's own file: it is only read, never moved or deleted, so what the
// app later deletes (a refused hand-over, a file moved into Documents) is
// the copy.

#include "ContainerError.h"
#include "ContainerFileSystem.h"

#include <optional>
#include <string>

namespace kelmo {

class ContainerInbox {
public:
    explicit ContainerInbox(const ContainerFileSystem& fileSystem) : m_fileSystem(fileSystem) { }

    // Copies the regular file at hostPath into /Inbox under its own name
    // ("a-1.docx" and so on when that is taken); the copy's container path,
    // or nothing with the reason.
    std::optional<std::string> importHostFile(const std::string& hostPath, ContainerError* error = nullptr) const;

    // The largest file taken in (the copy is made in memory).
    static constexpr uint64_t kMaxImportBytes = uint64_t(2) << 30;

private:
    const ContainerFileSystem& m_fileSystem;
};

} // namespace kelmo
