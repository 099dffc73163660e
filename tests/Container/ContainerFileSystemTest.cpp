/*
 * Checks that paths and links cannot lead the container's file system out of its root, and that
 * ordinary work inside the root behaves as promised. A fixture builds a root beside a folder of
 * outside files, records that outside state and compares it again after operations have run.
 * Escape cases and path operations are two separate tables that one runner crosses, so a new row
 * in either is tried against the whole of the other. The component walk is switched on through
 * static state, so a test that sets it must also set it back. Further tests cover limits, file
 * modes, short writes, copies and threads racing each other.
 */
#include "Platform/Container/ContainerFileSystem.h"
#include "Platform/Container/ContainerRoot.h"

#include "ContainerTestSupport.h"

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kelmo {
namespace {

using testing::Mode;
using testing::ReadHostFile;
using testing::Snapshot;
using testing::TemporaryFolder;
using testing::WriteHostFile;

// The span views the string's storage and copies nothing, so the string must outlive it. With a
// literal argument the temporary string lasts until the end of the full expression, which covers
// the call it is passed to; a span kept in a variable would dangle.
std::span<const uint8_t> Bytes(const std::string& text)
{
    return { reinterpret_cast<const uint8_t*>(text.data()), text.size() };
}

// Built from the byte range, so a zero byte does not cut the text short before it is compared.
std::string Text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A parent folder holding the container root and, beside it, a folder of
// "outside" files that no operation may read or change; links inside the
// root lead to it, to /etc, to the parent, to themselves and in a loop.
class ContainerFixture {
public:
    ContainerFixture()
    {
        // Just a name at this point: Open below makes the root and its Documents folder, which is
        // why the links can be placed only after it.
        m_root = m_parent.path() + "/root";
        std::string outside = m_parent.path() + "/outside";
        std::filesystem::create_directory(outside);
        // The outside files hold a text that differs from plain.txt's "inside", so leaked bytes
        // can be told from permitted ones.
        WriteHostFile(outside + "/secret", "OUTSIDE");
        WriteHostFile(m_parent.path() + "/passwd", "OUTSIDE");
        ContainerError error;
        m_container = ContainerRoot::Open(m_root, &error);
        EXPECT_TRUE(m_container) << error.message;
        // Relative targets resolve from the folder holding the link. From root/Documents, "../.."
        // climbs to the root and then to the parent, so /Documents/up/passwd would reach the
        // parent's passwd file; from the root itself one ".." is enough, as in /first.
        std::filesystem::create_directory_symlink("/etc", m_root + "/Documents/etc");
        std::filesystem::create_directory_symlink("../..", m_root + "/Documents/up");
        // Creating a link does not check its target, so self can name itself and loopA can name
        // loopB before that exists.
        std::filesystem::create_symlink("self", m_root + "/Documents/self");
        std::filesystem::create_symlink("loopB", m_root + "/Documents/loopA");
        std::filesystem::create_symlink("loopA", m_root + "/Documents/loopB");
        std::filesystem::create_directory_symlink("../outside", m_root + "/first");
        std::filesystem::create_directory_symlink("../../outside", m_root + "/Documents/middle");
        std::filesystem::create_symlink("../../outside/secret", m_root + "/Documents/last");
        WriteHostFile(m_root + "/Documents/plain.txt", "inside");
        // Taken once the outside files are in place, or the set-up itself would show up as a
        // change. The root is passed too because the tests go on to alter its contents, which must
        // not count as a change outside.
        m_before = Snapshot(m_parent.path(), m_root);
    }
    const ContainerFileSystem& fs() const { return m_container->fileSystem(); }
    const std::string& root() const { return m_root; }
    void expectOutsideUnchanged() const { EXPECT_EQ(Snapshot(m_parent.path(), m_root), m_before); }

private:
    // Members are destroyed in reverse order, so the container goes before the folder it lives in;
    // keep this one first.
    TemporaryFolder m_parent;
    std::string m_root;
    std::unique_ptr<ContainerRoot> m_container;
    std::map<std::string, std::string> m_before;
};

struct EscapeCase {
    const char* what;
    // A std::string rather than a C string, because one case carries a NUL byte in the middle.
    std::string path;
    // The path's last component is itself a link: remove takes the link
    // away (inside the root) instead of refusing.
    bool lastIsLink = false;
};

std::vector<EscapeCase> EscapeCases()
{
    // The NUL case gives its length because a plain literal would end at the zero byte: 20 bytes
    // of "/Documents/plain.txt", the zero byte and 13 bytes of "/../../passwd" make 34. Passed on
    // as a C string it would open plain.txt. Cases such as "/Documents/./plain.txt" would also
    // name an inside file if tidied up; they must be refused as written.
    return {
        { "parent component", "../x" },
        { "climbs out", "/Documents/../../etc/passwd" },
        { "parent at the end", "/Documents/.." },
        { "relative with a dot", "a/./b" },
        { "dot inside", "/Documents/./plain.txt" },
        { "double slash", "//a" },
        { "trailing slash", "/Documents/plain.txt/" },
        { "empty", "" },
        { "relative", "Documents/plain.txt" },
        { "NUL", std::string("/Documents/plain.txt\0/../../passwd", 34) },
        { "256-byte name", "/Documents/" + std::string(256, 'n') },
        { "4,097-byte path", "/" + std::string(4096, 'p') },
        { "link to /etc", "/Documents/etc/passwd" },
        { "link to /etc itself", "/Documents/etc", true },
        { "link to the root's parent", "/Documents/up/passwd" },
        { "link to itself", "/Documents/self", true },
        { "link to itself, below", "/Documents/self/x" },
        { "link loop", "/Documents/loopA", true },
        { "link loop, below", "/Documents/loopA/x" },
        { "link first", "/first/secret" },
        { "link in the middle", "/Documents/middle/secret" },
        { "link last", "/Documents/last", true },
    };
}

// Every operation that takes a path, with the case's path at each end.
struct PathOperation {
    const char* name;
    // Returns whether the operation succeeded and leaves the reason for a refusal in the error, so
    // the runner can judge different calls in one way.
    std::function<bool(const ContainerFileSystem&, const std::string&, ContainerError&)> run;
    bool removes = false;
};

std::vector<PathOperation> PathOperations()
{
    // The other end of a move or copy is a valid path, so a refusal has to come from the case's
    // own path. The entries run in turn on one fixture: an entry placed after remove would find
    // the link gone and could, for instance, write a plain file in its place.
    return {
        { "read stream",
            [](const ContainerFileSystem& fs, const std::string& path, ContainerError& error) {
                auto stream = fs.openReadStream(path, &error);
                if (!stream)
                    return false;
                // A stream that opens is already a failure. Up to 64 bytes are read just to show
                // in the message what leaked, and a read error, with n below zero, prints as no
                // bytes.
                uint8_t buffer[64];
                int64_t n = stream->read(buffer);
                ADD_FAILURE() << "read " << std::string(reinterpret_cast<char*>(buffer), n > 0 ? size_t(n) : 0);
                return true;
            } },
        { "write stream",
            [](const ContainerFileSystem& fs, const std::string& path, ContainerError& error) {
                auto stream = fs.openWriteStream(path, &error);
                if (!stream)
                    return false;
                stream->write(Bytes("WRITTEN"));
                // The target is replaced at close, so close decides whether the write counts as
                // done.
                return stream->close(&error);
            } },
        { "whole-file read",
            [](const ContainerFileSystem& fs, const std::string& path, ContainerError& error) {
                auto bytes = fs.readFile(path, &error);
                if (bytes)
                    ADD_FAILURE() << "read " << Text(*bytes);
                return bytes.has_value();
            } },
        { "whole-file write",
            [](const ContainerFileSystem& fs, const std::string& path, ContainerError& error) {
                return fs.writeFile(path, Bytes("WRITTEN"), &error);
            } },
        { "exists",
            [](const ContainerFileSystem& fs, const std::string& path, ContainerError& error) {
                bool folder = false;
                // False could also mean that nothing is there, which is why the runner looks at
                // the error as well as the answer.
                return fs.exists(path, &folder, &error);
            } },
        { "status",
            [](const ContainerFileSystem& fs, const std::string& path, ContainerError& error) {
                return fs.status(path, &error).has_value();
            } },
        { "list",
            [](const ContainerFileSystem& fs, const std::string& path, ContainerError& error) {
                return fs.list(path, &error).has_value();
            } },
        { "create folder",
            [](const ContainerFileSystem& fs, const std::string& path, ContainerError& error) {
                return fs.createFolder(path, &error);
            } },
        { "move from",
            [](const ContainerFileSystem& fs, const std::string& path, ContainerError& error) {
                return fs.move(path, "/Documents/moved", &error);
            } },
        { "move to",
            [](const ContainerFileSystem& fs, const std::string& path, ContainerError& error) {
                return fs.move("/Documents/plain.txt", path, &error);
            } },
        { "copy from",
            [](const ContainerFileSystem& fs, const std::string& path, ContainerError& error) {
                return fs.copy(path, "/Documents/copied", &error);
            } },
        { "copy to",
            [](const ContainerFileSystem& fs, const std::string& path, ContainerError& error) {
                return fs.copy("/Documents/plain.txt", path, &error);
            } },
        { "remove",
            [](const ContainerFileSystem& fs, const std::string& path, ContainerError& error) {
                return fs.remove(path, &error);
            },
            true },
    };
}

void RunEscapeTable()
{
    for (const EscapeCase& escape : EscapeCases()) {
        // One fixture per case: remove, the only operation that may take a
        // link away, comes last.
        ContainerFixture fixture;
        for (const PathOperation& operation : PathOperations()) {
            SCOPED_TRACE(std::string(escape.what) + " / " + operation.name);
            // A new error for each run, so a code left by the previous operation cannot satisfy
            // the checks below.
            ContainerError error;
            bool done = operation.run(fixture.fs(), escape.path, error);
            if (operation.removes && escape.lastIsLink) {
                EXPECT_TRUE(done) << error.message;
                struct stat st;
                // lstat does not follow the last link, so it would still succeed on a looping or
                // dangling link; its failure shows that the link itself was removed.
                EXPECT_NE(::lstat((fixture.root() + escape.path).c_str(), &st), 0) << "the link is gone";
            } else {
                EXPECT_FALSE(done);
                EXPECT_NE(error.code, ContainerErrorCode::None);
                EXPECT_FALSE(error.message.empty());
            }
            // Nothing moved or copied out of a refused path reached the
            // container either.
            EXPECT_FALSE(fixture.fs().exists("/Documents/moved"));
            EXPECT_FALSE(fixture.fs().exists("/Documents/copied"));
            // plain.txt is the source of "move to" and "copy to", and several refused spellings
            // point at it, so a wrongly accepted path would move or overwrite it.
            EXPECT_EQ(ReadHostFile(fixture.root() + "/Documents/plain.txt"), "inside");
            fixture.expectOutsideUnchanged();
        }
    }
}

TEST(ContainerFileSystem, NoPathLeavesTheRootThroughAnyOperation)
{
    // Without openat2 this test would silently repeat the component-walk test below, so it stops
    // here instead of passing for the wrong reason.
    ASSERT_TRUE(ContainerFileSystem::UsesOpenat2()) << "this kernel has no openat2: the walk is the only path";
    RunEscapeTable();
}

TEST(ContainerFileSystem, NoPathLeavesTheRootThroughTheComponentWalk)
{
    // The switch is static and would stay on for later tests. The table uses EXPECT checks, which
    // do not return early, so the reset is reached after a failed check too.
    ContainerFileSystem::SetForceComponentWalk(true);
    RunEscapeTable();
    ContainerFileSystem::SetForceComponentWalk(false);
}

TEST(ContainerFileSystem, RefusalsSayWhy)
{
    ContainerFixture fixture;
    // These codes must be the same with openat2 and with the walk, so that callers cannot tell
    // which of the two resolved the path.
    struct Case {
        std::string path;
        ContainerErrorCode code;
    } cases[] = {
        { "../x", ContainerErrorCode::InvalidPath },
        { "/Documents/" + std::string(256, 'n'), ContainerErrorCode::InvalidPath },
        { "/Documents/etc/passwd", ContainerErrorCode::Link },
        { "/Documents/last", ContainerErrorCode::Link },
        { "/Documents/missing", ContainerErrorCode::NotFound },
        { "/Documents", ContainerErrorCode::IsAFolder },
        { "/Documents/plain.txt/x", ContainerErrorCode::NotAFolder },
    };
    for (bool walk : { false, true }) {
        ContainerFileSystem::SetForceComponentWalk(walk);
        ContainerError error;
        // The link leads to a real folder, /etc, yet the answer must be Link and not a listing; a
        // plain file in the same call gives NotAFolder.
        EXPECT_FALSE(fixture.fs().list("/Documents/etc", &error));
        EXPECT_EQ(error.code, ContainerErrorCode::Link) << error.message;
        EXPECT_FALSE(fixture.fs().list("/Documents/plain.txt", &error));
        EXPECT_EQ(error.code, ContainerErrorCode::NotAFolder) << error.message;
    }
    for (bool walk : { false, true }) {
        ContainerFileSystem::SetForceComponentWalk(walk);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path + (walk ? " (walk)" : ""));
            ContainerError error;
            EXPECT_FALSE(fixture.fs().readFile(c.path, &error));
            EXPECT_EQ(error.code, c.code) << error.message;
        }
    }
    ContainerFileSystem::SetForceComponentWalk(false);
    // A 255-byte name and a 4,096-byte path are the largest allowed.
    std::vector<std::string_view> components;
    EXPECT_TRUE(ContainerFileSystem::SplitPath("/Documents/" + std::string(255, 'n'), components, nullptr));
    std::string longest;
    // Names stay at 200 bytes or fewer, so the path limit is tested without touching the name
    // limit. Twenty rounds of 201 bytes give 4,020; the last round adds a slash and min(200, 4096
    // - 4020 - 1) = 75 letters, which ends at exactly 4,096.
    while (longest.size() < ContainerFileSystem::kMaxPathBytes)
        longest
            += "/" + std::string(std::min<size_t>(200, ContainerFileSystem::kMaxPathBytes - longest.size() - 1), 'p');
    EXPECT_EQ(longest.size(), ContainerFileSystem::kMaxPathBytes);
    EXPECT_TRUE(ContainerFileSystem::SplitPath(longest, components, nullptr));
    // The extra byte lengthens the last name from 75 to 76, well within the name limit, so the
    // total length alone causes this refusal.
    EXPECT_FALSE(ContainerFileSystem::SplitPath(longest + "p", components, nullptr));
    // A real write must work at the name limit too. A temporary file named by extending the
    // target's name would break the 255-byte limit usual on Linux file systems.
    EXPECT_TRUE(fixture.fs().writeFile("/Documents/" + std::string(255, 'n'), Bytes("x")));
}

TEST(ContainerFileSystem, OperationsInsideTheRoot)
{
    ContainerFixture fixture;
    const ContainerFileSystem& fs = fixture.fs();
    EXPECT_TRUE(fs.createFolder("/Documents/a/b/c"));
    EXPECT_TRUE(fs.createFolder("/Documents/a/b/c")) << "already there";
    EXPECT_TRUE(fs.writeFile("/Documents/a/b/c/one.docx", Bytes("first")));
    EXPECT_TRUE(fs.writeFile("/Documents/a/b/c/one.docx", Bytes("second, longer")));
    EXPECT_EQ(Text(*fs.readFile("/Documents/a/b/c/one.docx")), "second, longer");
    // An empty span still creates a file, and reading it gives an empty vector, which differs from
    // the empty optional of a failed read.
    EXPECT_TRUE(fs.writeFile("/Documents/empty", {}));
    EXPECT_EQ(fs.readFile("/Documents/empty")->size(), 0u);

    // Starts as true so that the false expected for a file proves the call wrote to it.
    bool folder = true;
    EXPECT_TRUE(fs.exists("/Documents/a/b/c/one.docx", &folder));
    EXPECT_FALSE(folder);
    EXPECT_TRUE(fs.exists("/Documents/a", &folder));
    EXPECT_TRUE(folder);
    EXPECT_TRUE(fs.exists("/", &folder));
    EXPECT_TRUE(folder);
    EXPECT_FALSE(fs.exists("/Documents/none", &folder));

    auto status = fs.status("/Documents/a/b/c/one.docx");
    ASSERT_TRUE(status);
    // "second, longer" has 14 bytes, so the status describes the file after its replacement and
    // not the 5 bytes first written.
    EXPECT_EQ(status->size, 14u);
    EXPECT_GT(status->modificationTime, 1600000000u);

    // Streams: a write stream replaces only on close, a read stream reads
    // in pieces.
    auto writer = fs.openWriteStream("/Documents/stream.bin");
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->write(Bytes("abc")), 3);
    EXPECT_EQ(writer->write(Bytes("defg")), 4);
    EXPECT_FALSE(fs.exists("/Documents/stream.bin")) << "not there before close";
    EXPECT_TRUE(writer->close());
    auto reader = fs.openReadStream("/Documents/stream.bin");
    ASSERT_TRUE(reader);
    std::string read;
    uint8_t piece[2];
    // Seven bytes through a 2-byte buffer arrive as at most 2 at a time. A read of 0 is accepted,
    // since the end may show only after a further read, but a negative result must stop the test
    // before it is cast to a huge size_t.
    while (reader->hasBytesAvailable()) {
        int64_t n = reader->read(piece);
        ASSERT_GE(n, 0);
        read.append(reinterpret_cast<char*>(piece), size_t(n));
    }
    EXPECT_EQ(read, "abcdefg");
    {
        // The block ends without a close, so the destructor runs on an unfinished write and has to
        // discard it.
        auto abandoned = fs.openWriteStream("/Documents/stream.bin");
        abandoned->write(Bytes("lost"));
    }
    EXPECT_EQ(Text(*fs.readFile("/Documents/stream.bin")), "abcdefg") << "a stream never closed changes nothing";

    // Listing by code point, NFC and NFD names kept apart.
    const std::string nfc = "/Documents/caf\xc3\xa9";
    const std::string nfd = "/Documents/cafe\xcc\x81";
    EXPECT_TRUE(fs.writeFile(nfc, Bytes("composed")));
    EXPECT_TRUE(fs.writeFile(nfd, Bytes("decomposed")));
    EXPECT_TRUE(fs.writeFile("/Documents/Zed", Bytes("z")));
    EXPECT_EQ(Text(*fs.readFile(nfc)), "composed");
    EXPECT_EQ(Text(*fs.readFile(nfd)), "decomposed");
    auto names = fs.list("/Documents");
    ASSERT_TRUE(names);
    // Capital Z sorts before "a", and the decomposed name comes first because its fourth byte, "e"
    // (0x65), is below 0xc3. The fixture's links are listed by name without being followed, so a
    // link added there must be added here.
    std::vector<std::string> expected { "Zed", "a", "cafe\xcc\x81", "caf\xc3\xa9", "empty", "etc", "last", "loopA",
        "loopB", "middle", "plain.txt", "self", "stream.bin", "up" };
    EXPECT_EQ(*names, expected);

    // Move never replaces; copy reads and writes whole.
    EXPECT_TRUE(fs.move("/Documents/stream.bin", "/Documents/a/moved.bin"));
    EXPECT_FALSE(fs.exists("/Documents/stream.bin"));
    ContainerError error;
    EXPECT_FALSE(fs.move("/Documents/a/moved.bin", "/Documents/plain.txt", &error));
    EXPECT_EQ(error.code, ContainerErrorCode::Exists);
    EXPECT_EQ(ReadHostFile(fixture.root() + "/Documents/plain.txt"), "inside");
    EXPECT_TRUE(fs.copy("/Documents/a/moved.bin", "/Documents/copy.bin"));
    EXPECT_EQ(Text(*fs.readFile("/Documents/copy.bin")), "abcdefg");
    // A missing source must fail without leaving an empty target behind.
    EXPECT_FALSE(fs.copy("/Documents/missing", "/Documents/copy2.bin"));
    EXPECT_FALSE(fs.exists("/Documents/copy2.bin"));
    EXPECT_FALSE(fs.copy("/Documents/a", "/Documents/copy3")) << "folders are not copied";

    // A tree with a link inside: the link goes, its target stays.
    std::filesystem::create_directory_symlink("../../../../outside", fixture.root() + "/Documents/a/b/out");
    EXPECT_TRUE(fs.remove("/Documents/a"));
    EXPECT_FALSE(fs.exists("/Documents/a"));
    EXPECT_FALSE(fs.remove("/", &error));
    EXPECT_EQ(error.code, ContainerErrorCode::InvalidPath);
    fixture.expectOutsideUnchanged();
}

// A copy goes through the kernel into a temporary file renamed over the
// target: every byte of a large file, an empty file empty, nothing beside
// the target afterwards; an existing target is never replaced.
TEST(ContainerFileSystem, CopiesAreWholeAndLeaveNothingBeside)
{
    TemporaryFolder parent;
    std::string root = parent.path() + "/r";
    auto container = ContainerRoot::Open(root);
    ASSERT_TRUE(container);
    const ContainerFileSystem& fs = container->fileSystem();
    // 5 MiB of varied bytes, so a part that is lost, repeated or put in the wrong place by a copy
    // made in several steps shows up in the comparison.
    std::vector<uint8_t> large(5u << 20);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = uint8_t((i * 2654435761u) >> 13);
    ASSERT_TRUE(fs.writeFile("/Documents/large.bin", large));
    ASSERT_TRUE(fs.writeFile("/Documents/empty.bin", {}));
    ASSERT_TRUE(fs.createFolder("/Documents/into"));
    EXPECT_TRUE(fs.copy("/Documents/large.bin", "/Documents/into/large.bin"));
    EXPECT_TRUE(fs.copy("/Documents/empty.bin", "/Documents/into/empty.bin"));
    EXPECT_EQ(*fs.readFile("/Documents/into/large.bin"), large);
    EXPECT_TRUE(fs.readFile("/Documents/into/empty.bin")->empty());
    // The exact list matters: a temporary file left beside the targets would be a third name.
    EXPECT_EQ(*fs.list("/Documents/into"), (std::vector<std::string> { "empty.bin", "large.bin" }));
    ContainerError error;
    EXPECT_FALSE(fs.copy("/Documents/empty.bin", "/Documents/into/large.bin", &error));
    EXPECT_EQ(error.code, ContainerErrorCode::Exists);
    EXPECT_EQ(*fs.readFile("/Documents/into/large.bin"), large);
    EXPECT_EQ(fs.list("/Documents/into")->size(), 2u);
}

TEST(ContainerFileSystem, ModesAreExplicit)
{
    // With no umask the modes come purely from what the code asks for. Under a umask of 077, a
    // file wrongly created with 0666 would still end up as 0600 and the mistake would stay hidden.
    mode_t old = ::umask(0);
    {
        TemporaryFolder parent;
        std::string root = parent.path() + "/r";
        auto container = ContainerRoot::Open(root);
        ASSERT_TRUE(container);
        const ContainerFileSystem& fs = container->fileSystem();
        EXPECT_TRUE(fs.createFolder("/Documents/x/y"));
        EXPECT_TRUE(fs.writeFile("/Documents/x/y/f", Bytes("data")));
        EXPECT_TRUE(fs.copy("/Documents/x/y/f", "/Outbox/g"));
        EXPECT_EQ(Mode(root), 0700u);
        for (const std::string& folder : ContainerRoot::StandardFolders())
            EXPECT_EQ(Mode(root + "/" + folder), 0700u) << folder;
        // One createFolder call made both x and y, so the folders it adds along the way need the
        // private mode as well as the last one.
        EXPECT_EQ(Mode(root + "/Documents/x"), 0700u);
        EXPECT_EQ(Mode(root + "/Documents/x/y"), 0700u);
        EXPECT_EQ(Mode(root + "/Documents/x/y/f"), 0600u);
        EXPECT_EQ(Mode(root + "/Outbox/g"), 0600u);
    }
    ::umask(old);
}

TEST(ContainerFileSystem, AWholeReadHoldsOneCopyOfTheFile)
{
    // A whole read's buffer is the file and one read's worth more, never
    // twice the file: copying a large file peaks at one copy of it.
    ContainerFixture fixture;
    const ContainerFileSystem& fs = fixture.fs();
    // One byte, exactly 65,536 bytes and 3 MiB: a tiny file, one the size of the permitted slack,
    // and one large enough for wasteful growth to show.
    for (size_t size : { size_t(1), size_t(65536), size_t(3) << 20 }) {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = uint8_t(i * 7);
        ASSERT_TRUE(fs.writeFile("/Documents/large", bytes));
        std::optional<std::vector<uint8_t>> read = fs.readFile("/Documents/large");
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, bytes) << size;
        // Capacity is checked, not size, because that is the memory held. For 3 MiB the bound is
        // 3,145,728 + 65,536 = 3,211,264 bytes, which a buffer grown by doubling could far exceed.
        EXPECT_LE(read->capacity(), size + 65536) << size;
    }
}

TEST(ContainerFileSystem, AShortWriteFailsAndKeepsTheOldFile)
{
    ContainerFixture fixture;
    const ContainerFileSystem& fs = fixture.fs();
    ASSERT_TRUE(fs.writeFile("/Documents/kept", Bytes("old bytes")));
    // A file-size limit stands in for a full disk: the write stops part way.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // The limit holds for the whole process, so both writes run under it, their results are kept
    // in variables, and the checks wait until the old limit and signal handler are back.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::vector<uint8_t> big(100000, 'x');
    ContainerError error;
    bool written = fs.writeFile("/Documents/kept", big, &error);
    auto stream = fs.openWriteStream("/Documents/kept");
    // The stream must answer -1 and not the number of bytes that did fit, or a caller could take
    // the part for a success.
    int64_t streamed = stream ? stream->write(big) : 0;
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(error.code, ContainerErrorCode::IO) << error.message;
    EXPECT_EQ(streamed, -1);
    // After a failed write, close must refuse too; otherwise it would put the truncated data in
    // place of the old file.
    EXPECT_FALSE(stream->close());
    EXPECT_EQ(Text(*fs.readFile("/Documents/kept")), "old bytes");
    // The stream is still in scope, so its destructor has not run: clearing away the temporary
    // file cannot be left to it.
    auto names = fs.list("/Documents");
    for (const std::string& name : *names)
        EXPECT_EQ(name.find(".kelmo-"), std::string::npos) << "temporary file left: " << name;
}

TEST(ContainerFileSystem, AFifoIsNotOpened)
{
    ContainerFixture fixture;
    // Opening a FIFO for reading normally blocks until a writer appears, so a plain open in
    // readFile would hang the test here.
    ASSERT_EQ(::mkfifo((fixture.root() + "/Documents/fifo").c_str(), 0600), 0);
    ContainerError error;
    EXPECT_FALSE(fixture.fs().readFile("/Documents/fifo", &error));
    EXPECT_EQ(error.code, ContainerErrorCode::NotAFile);
    // Writing is refused as well, because renaming a new file over the target would silently
    // replace the FIFO.
    EXPECT_FALSE(fixture.fs().writeFile("/Documents/fifo", Bytes("x"), &error));
    EXPECT_EQ(error.code, ContainerErrorCode::NotAFile);
}

// A folder on the path is swapped for a link to the outside 10,000 times by
// one thread while another reads through it: every read answers the
// inside's bytes or a refusal, never a byte from outside.
void RunSwapRace()
{
    TemporaryFolder parent;
    std::string outside = parent.path() + "/outside";
    std::filesystem::create_directory(outside);
    WriteHostFile(outside + "/f", "OUTSIDE");
    auto container = ContainerRoot::Open(parent.path() + "/root");
    ASSERT_TRUE(container);
    const ContainerFileSystem& fs = container->fileSystem();
    std::string documents = parent.path() + "/root/Documents";
    ASSERT_TRUE(fs.createFolder("/Documents/swap"));
    ASSERT_TRUE(fs.writeFile("/Documents/swap/f", Bytes("inside")));
    // The link's target also holds a file named f, so a read that follows it succeeds and returns
    // "OUTSIDE" rather than failing as missing.
    std::filesystem::create_directory_symlink("../../outside", documents + "/alt");
    // The descriptor belongs to the caller. It must stay open until the swapping thread has been
    // joined, because that thread renames through it.
    int folderFd = fs.openFolder("/Documents");
    ASSERT_GE(folderFd, 0);

    std::atomic<bool> done { false };
    std::atomic<int> swaps { 0 };
    std::thread swapper([&] {
        for (int i = 0; i < 10000; ++i) {
            // RENAME_EXCHANGE swaps the two names in one atomic step, so "swap" is there
            // throughout, as either the folder or the link. A failure leaves the loop, and done is
            // still set afterwards so that the reader does not spin for ever.
            if (::renameat2(folderFd, "swap", folderFd, "alt", RENAME_EXCHANGE) != 0)
                break;
            ++swaps;
        }
        done = true;
    });
    // Plain integers are enough, since just the reading thread touches them.
    int inside = 0, refused = 0, outsideBytes = 0;
    while (!done) {
        if (auto bytes = fs.readFile("/Documents/swap/f")) {
            if (Text(*bytes) == "inside")
                ++inside;
            else
                ++outsideBytes;
        } else {
            ++refused;
        }
        // "inside" has 6 bytes and "OUTSIDE" has 7, so the size alone reveals a status taken
        // through the link.
        if (auto status = fs.status("/Documents/swap/f"); status && status->size != 6)
            ++outsideBytes;
    }
    swapper.join();
    ::close(folderFd);
    EXPECT_EQ(swaps, 10000);
    EXPECT_EQ(outsideBytes, 0);
    // Requires that at least one read ran during the swaps, without asking for both outcomes,
    // because thread timing decides which of them occur.
    EXPECT_GT(inside + refused, 0);
}

TEST(ContainerFileSystem, AFolderSwappedForALinkNeverLeaksOutside)
{
    RunSwapRace();
}

TEST(ContainerFileSystem, AFolderSwappedForALinkNeverLeaksOutsideThroughTheWalk)
{
    // A failed ASSERT in the race returns from the helper and not from this test, so the reset
    // below still runs.
    ContainerFileSystem::SetForceComponentWalk(true);
    RunSwapRace();
    ContainerFileSystem::SetForceComponentWalk(false);
}

TEST(ContainerFileSystem, ThreadsWriteAndReadSideBySide)
{
    ContainerFixture fixture;
    const ContainerFileSystem& fs = fixture.fs();
    std::vector<std::thread> threads;
    std::atomic<int> failures { 0 };
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                // The thread number in the name means no two threads share a file, so a mismatch
                // is a fault in the file system and not a lost race. Five names over 20 rounds
                // write each file four times, such as t0-0 with 100, 105, 110 and 115 bytes.
                std::string path = "/tmp/t" + std::to_string(t) + "-" + std::to_string(i % 5);
                std::string text(size_t(100 + i), char('a' + t));
                if (!fs.writeFile(path, Bytes(text)) || Text(*fs.readFile(path)) != text)
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
}

} // namespace
} // namespace kelmo
