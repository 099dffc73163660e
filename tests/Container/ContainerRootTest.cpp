/*
 * Checks how ContainerRoot picks a root path and opens it, with real folders on disk. Resolve gets
 * made-up environment variables through Env, so the process's own environment plays no part. Open
 * is judged by the folder modes it sets, by the error it hands back and by whether a refused
 * folder stays as it was. Two tests hand folders to uid 65534 and are skipped unless run as root.
 */
#include "Platform/Container/ContainerRoot.h"

#include "ContainerTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

namespace kelmo {
namespace {

using testing::Mode;
using testing::TemporaryFolder;

// The returned function holds its own copy of the map, so it may outlive the argument. A name that
// is not in the map gives nullopt, which stands for an unset variable; a name mapped to an empty
// string would count as set.
ContainerRoot::Environment Env(std::map<std::string, std::string> values)
{
    return [values](const char* name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end())
            return std::nullopt;
        return it->second;
    };
}

TEST(ContainerRoot, ResolvesOptionThenVariableThenDataFolder)
{
    TemporaryFolder home;
    std::string notice;
    EXPECT_EQ(ContainerRoot::Resolve("/given", Env({ { "KELMO_CONTAINER_ROOT", "/env" } }), &notice), "/given");
    EXPECT_EQ(
        ContainerRoot::Resolve("", Env({ { "KELMO_CONTAINER_ROOT", "/env" }, { "XDG_DATA_HOME", "/xdg" } }), &notice),
        "/env");
    EXPECT_EQ(ContainerRoot::Resolve("", Env({ { "XDG_DATA_HOME", "/xdg" }, { "HOME", home.path() } }), &notice),
        "/xdg/kelmo-office");
    EXPECT_EQ(ContainerRoot::Resolve("", Env({ { "HOME", home.path() } }), &notice),
        home.path() + "/.local/share/kelmo-office");
    EXPECT_TRUE(notice.empty());
    // A relative data folder is ignored, as the base-directory rules say.
    EXPECT_EQ(ContainerRoot::Resolve("", Env({ { "XDG_DATA_HOME", "rel" }, { "HOME", home.path() } }), &notice),
        home.path() + "/.local/share/kelmo-office");

    // Only the old root exists: it is used, with a notice, and not moved.
    std::filesystem::create_directories(home.path() + "/.local/share/kelmo/Documents");
    std::string old = ContainerRoot::Resolve("", Env({ { "HOME", home.path() } }), &notice);
    EXPECT_EQ(old, home.path() + "/.local/share/kelmo");
    EXPECT_NE(notice.find("earlier version"), std::string::npos) << notice;
    EXPECT_TRUE(std::filesystem::exists(home.path() + "/.local/share/kelmo/Documents"));
    // Both exist: the new one wins, silently.
    std::filesystem::create_directories(home.path() + "/.local/share/kelmo-office");
    notice.clear();
    EXPECT_EQ(ContainerRoot::Resolve("", Env({ { "HOME", home.path() } }), &notice),
        home.path() + "/.local/share/kelmo-office");
    EXPECT_TRUE(notice.empty());
}

TEST(ContainerRoot, MakesTheRootAndItsFoldersPrivate)
{
    TemporaryFolder parent;
    // Neither a nor b exists yet, so Open has to make the parents as well as the root.
    std::string root = parent.path() + "/a/b/root";
    ContainerError error;
    auto container = ContainerRoot::Open(root, &error);
    ASSERT_TRUE(container) << error.message;
    EXPECT_EQ(Mode(root), 0700u);
    for (const std::string& folder : ContainerRoot::StandardFolders())
        EXPECT_EQ(Mode(root + "/" + folder), 0700u) << folder;
    // An older build's 0755 Documents is made private on the next open.
    container.reset();
    ::chmod((root + "/Documents").c_str(), 0755);
    // The root is given with a trailing slash here, yet hostPath() must report it without one, as
    // the last check shows.
    container = ContainerRoot::Open(root + "/", &error);
    ASSERT_TRUE(container) << error.message;
    EXPECT_EQ(Mode(root + "/Documents"), 0700u);
    EXPECT_EQ(container->hostPath(), root);
}

TEST(ContainerRoot, RefusesUnsafeRoots)
{
    TemporaryFolder parent;
    std::string real = parent.path() + "/real";
    std::filesystem::create_directory(real);
    ::chmod(real.c_str(), 0700);
    std::filesystem::create_directory_symlink(real, parent.path() + "/link");
    std::string shared = parent.path() + "/shared";
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 0777);
    std::string group = parent.path() + "/group";
    std::filesystem::create_directory(group);
    ::chmod(group.c_str(), 0770);
    std::string file = parent.path() + "/file";
    testing::WriteHostFile(file, "x");
    std::string badDocuments = parent.path() + "/badDocuments";
    std::filesystem::create_directory(badDocuments);
    // Here the link sits one level below the root, so Open has to look at the standard folders too
    // and not follow them elsewhere.
    std::filesystem::create_directory_symlink("/etc", badDocuments + "/Documents");
    struct Case {
        std::string path;
        ContainerErrorCode code;
        const char* says;
    } cases[] = {
        { parent.path() + "/link", ContainerErrorCode::Link, "symbolic link" },
        { shared, ContainerErrorCode::Refused, "writable by group or others" },
        { group, ContainerErrorCode::Refused, "writable by group or others" },
        { file, ContainerErrorCode::IO, "Not a directory" },
        { badDocuments, ContainerErrorCode::Link, "symbolic link" },
        { "", ContainerErrorCode::InvalidPath, "no container root" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ContainerError error;
        EXPECT_FALSE(ContainerRoot::Open(c.path, &error));
        EXPECT_EQ(error.code, c.code) << error.message;
        EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
        EXPECT_EQ(error.message.find('\n'), std::string::npos) << "one line";
    }
    // Open makes folders private when it accepts a root, as the 0755 Documents above shows, so the
    // unchanged 0777 means that the refusal came before any chmod.
    EXPECT_EQ(Mode(shared), 0777u) << "a refused root is left as it was";
    EXPECT_TRUE(std::filesystem::is_symlink(badDocuments + "/Documents"));
}

TEST(ContainerRoot, RefusesARootOfAnotherUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder to another user";
    TemporaryFolder parent;
    std::string root = parent.path() + "/theirs";
    std::filesystem::create_directory(root);
    ::chmod(root.c_str(), 0700);
    // Changing a folder's owner takes root rights, hence the skip above. The mode is already 0700,
    // so ownership is the one thing left to refuse.
    ASSERT_EQ(::chown(root.c_str(), 65534, 65534), 0);
    ContainerError error;
    EXPECT_FALSE(ContainerRoot::Open(root, &error));
    EXPECT_EQ(error.code, ContainerErrorCode::Refused);
    EXPECT_NE(error.message.find("uid 65534"), std::string::npos) << error.message;
    EXPECT_FALSE(std::filesystem::exists(root + "/Documents"));
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// A root the user may not write (root reads through modes, so the check
// runs as another uid in a child).
TEST(ContainerRoot, AReadOnlyRootFailsClearly)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run a child as another uid";
    // mkdtemp makes the folder 0700, which uid 65534 could not pass through. Mode 0711 lets the
    // child reach bare and made by name without being able to list the parent.
    testing::TemporaryFolder parent;
    ::chmod(parent.path().c_str(), 0711);
    std::string bare = parent.path() + "/bare";
    std::string made = parent.path() + "/made";
    std::filesystem::create_directory(bare);
    // Opened once while still root, so that the standard folders exist before the modes are cut
    // down to 0500.
    ASSERT_TRUE(ContainerRoot::Open(made));
    // The child must own these folders; otherwise Open would refuse them for their owner, as in
    // the test above, and the permission errors would not be reached.
    for (const std::string& path : { bare, made, made + "/Documents" })
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    for (const std::string& folder : ContainerRoot::StandardFolders())
        ASSERT_EQ(::chown((made + "/" + folder).c_str(), 65534, 65534), 0);
    ::chmod(bare.c_str(), 0500);
    ::chmod(made.c_str(), 0500);
    ::chmod((made + "/Documents").c_str(), 0500);
    // Assertions that fail in the child would not count in the parent, so the child reports by
    // exit status: 10 for the change of user, 11 for bare, 12 to 14 for made. _exit skips
    // destructors; a normal return would let the child's copy of parent remove the folder.
    pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because once the uid is dropped the process may no longer change
        // its gid. Setting the real, effective and saved ids leaves no way back to root.
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(10);
        ContainerError error;
        // Its folders cannot be made: refused, with the reason.
        if (ContainerRoot::Open(bare, &error) || error.code != ContainerErrorCode::IO
            || error.message.find("Permission denied") == std::string::npos)
            ::_exit(11);
        // Made before: opens, but a write fails and leaves nothing behind.
        auto root = ContainerRoot::Open(made, &error);
        if (!root)
            ::_exit(12);
        std::vector<uint8_t> bytes { 'x' };
        if (root->fileSystem().writeFile("/Documents/new", bytes, &error) || error.code != ContainerErrorCode::IO)
            ::_exit(13);
        if (root->fileSystem().exists("/Documents/new") || !root->fileSystem().list("/Documents")->empty())
            ::_exit(14);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ::chmod(parent.path().c_str(), 0700);
}

} // namespace
} // namespace kelmo
