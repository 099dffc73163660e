/*
 * Chooses the host folder that holds a container and opens it as a checked descriptor. Resolve
 * only works out a path from the option and the environment and makes nothing; Open takes such a
 * path, makes what is missing and hands the descriptor to a new ContainerRoot. Open tests owner
 * and mode on the descriptor, not on the path, so the folder tested is the folder used from then
 * on. A failure returns null, with no partly opened root.
 */
#include "ContainerRoot.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo {

namespace {

bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// HOME wins over the user database, and an empty value counts as unset. The database entry lives
// in storage the C library reuses, so its folder is copied into a string.
std::optional<std::string> Home(const ContainerRoot::Environment& environment)
{
    if (std::optional<std::string> home = environment("HOME"); home && !home->empty())
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return std::string(entry->pw_dir);
    return std::nullopt;
}

// Makes the missing folders of path (absolute or relative) with mode 0700.
bool MakeFolders(const std::string& path, ContainerError* error)
{
    // Starts at 1 so that the leading slash of an absolute path gives no empty prefix, and runs up
    // to path.size() so that the last component is made too: "/a/b" makes "/a" at 2 and "/a/b" at
    // 4.
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/')
            continue;
        std::string prefix = path.substr(0, at);
        if (::mkdir(prefix.c_str(), S_IRWXU) != 0 && errno != EEXIST)
            return Fail(error, ContainerErrorCode::IO,
                "container root '" + path + "': cannot make '" + prefix + "': " + std::strerror(errno), errno);
    }
    return true;
}

} // namespace

const std::vector<std::string>& ContainerRoot::StandardFolders()
{
    static const std::vector<std::string> folders { "Documents", "tmp", "Inbox", "Outbox", "Pictures", "run" };
    return folders;
}

ContainerRoot::Environment ContainerRoot::ProcessEnvironment()
{
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value)
            return std::nullopt;
        return std::string(value);
    };
}

std::string ContainerRoot::Resolve(const std::string& option, const Environment& environment, std::string* notice)
{
    if (!option.empty())
        return option;
    if (std::optional<std::string> root = environment("KELMO_CONTAINER_ROOT"); root && !root->empty())
        return *root;
    std::string data;
    if (std::optional<std::string> xdg = environment("XDG_DATA_HOME"); xdg && !xdg->empty() && (*xdg)[0] == '/')
        data = *xdg;
    else if (std::optional<std::string> home = Home(environment))
        data = *home + "/.local/share";
    else
        return {};
    std::string root = data + "/kelmo-office";
    std::string old = data + "/kelmo";
    // The old folder is taken only while nothing at all stands at the new path; even a dangling
    // link there counts, because Exists uses lstat.
    if (!Exists(root) && IsFolder(old)) {
        if (notice)
            *notice = "using the container of an earlier version at '" + old + "' (move it to '" + root
                + "' to use the new place)";
        return old;
    }
    return root;
}

std::unique_ptr<ContainerRoot> ContainerRoot::Open(const std::string& hostPath, ContainerError* error)
{
    if (hostPath.empty() || hostPath.find('\0') != std::string::npos) {
        Fail(error, ContainerErrorCode::InvalidPath, "no container root");
        return nullptr;
    }
    std::string path = hostPath;
    // With a slash at the end, lstat and O_NOFOLLOW would follow a link in the last place. The
    // size test keeps "/" itself.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            Fail(error, ContainerErrorCode::IO, "container root '" + path + "': " + std::strerror(errno), errno);
            return nullptr;
        }
        // The umask can cut the mode given to mkdir, so the chmod after it sets 0700 outright.
        // Both run only when the root was missing; the mode of an existing root is judged below,
        // not changed.
        if (!MakeFolders(path, error))
            return nullptr;
        ::chmod(path.c_str(), S_IRWXU);
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, since the lstat below may change errno. That lstat only picks the code and
        // wording of the error.
        int err = errno;
        bool link = ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
        Fail(error, link ? ContainerErrorCode::Link : ContainerErrorCode::IO,
            "container root '" + path + "': " + (link ? "is a symbolic link" : std::strerror(err)), err);
        return nullptr;
    }
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        Fail(error, ContainerErrorCode::IO, "container root '" + path + "': " + std::strerror(err), err);
        return nullptr;
    }
    if (st.st_uid != ::geteuid()) {
        ::close(fd);
        Fail(error, ContainerErrorCode::Refused,
            "container root '" + path + "': belongs to uid " + std::to_string(st.st_uid) + ", not to this user");
        return nullptr;
    }
    // 0755 passes; 0775 is refused and reported as "775", one octal digit for each three bits.
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        ::close(fd);
        Fail(error, ContainerErrorCode::Refused,
            "container root '" + path + "': writable by group or others (mode " + std::to_string((st.st_mode >> 6) & 7)
                + std::to_string((st.st_mode >> 3) & 7) + std::to_string(st.st_mode & 7) + ")");
        return nullptr;
    }
    // From here the descriptor belongs to the new object, so the returns below do not close it.
    std::unique_ptr<ContainerRoot> root(new ContainerRoot(path, fd));
    for (const std::string& folder : StandardFolders()) {
        ContainerError failure;
        if (!root->fileSystem().createFolder("/" + folder, &failure)) {
            failure.message = "container root '" + path + "': " + failure.message;
            if (error)
                *error = failure;
            return nullptr;
        }
        // The layer's own folders are private even when an older build
        // made them with another mode: group and others lose their bits,
        // the owner's stay as they are (a read-only folder stays so).
        int sub = root->fileSystem().openFolder("/" + folder);
        struct stat folderStatus;
        if (sub >= 0) {
            // 0755 becomes 0700 and 0555 becomes 0500.
            if (::fstat(sub, &folderStatus) == 0 && (folderStatus.st_mode & (S_IRWXG | S_IRWXO)))
                ::fchmod(sub, folderStatus.st_mode & S_IRWXU);
            ::close(sub);
        }
    }
    return root;
}

} // namespace kelmo
