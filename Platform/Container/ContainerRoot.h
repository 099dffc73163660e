#pragma once

// The container's root folder on the host. Resolved, in order, from the
// folder the program was given (--container DIR), $KELMO_CONTAINER_ROOT,
// else $XDG_DATA_HOME/kelmo-office (~/.local/share/kelmo-office); a root
// left by an older build at .../kelmo is used, with a notice, when only it
// exists (never moved).
//
// Opening makes the root (0700) when missing and its folders Documents/,
// tmp/, Inbox/, Outbox/, Pictures/ and run/ (0700, set explicitly). A root
// that is a symbolic link, is not the user's, or is writable by group or
// others is refused: a person or program other than the user could
// otherwise plant or swap files in it.

#include "ContainerError.h"
#include "ContainerFileSystem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

class ContainerRoot {
public:
    // The folders every root holds.
    static const std::vector<std::string>& StandardFolders();

    // Reads an environment variable (tests pass their own).
    using Environment = std::function<std::optional<std::string>(const char* name)>;
    static Environment ProcessEnvironment();

    // The host path of the root for the program's option (empty: none);
    // notice receives a line to show a person ("using the old root ...")
    // when there is one. Empty when no home folder is known.
    static std::string Resolve(const std::string& option, const Environment& environment, std::string* notice);

    // Opens (and makes) the root at hostPath; null with the reason when it
    // is refused.
    static std::unique_ptr<ContainerRoot> Open(const std::string& hostPath, ContainerError* error = nullptr);

    const std::string& hostPath() const noexcept { return m_hostPath; }
    const ContainerFileSystem& fileSystem() const noexcept { return m_fileSystem; }

private:
    ContainerRoot(std::string hostPath, int rootFd) : m_hostPath(std::move(hostPath)), m_fileSystem(rootFd) { }
    std::string m_hostPath;
    ContainerFileSystem m_fileSystem;
};

} // namespace kelmo
