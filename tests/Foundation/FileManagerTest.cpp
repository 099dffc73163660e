/*
 * Exercises atomic file replacement and bounded whole-file reads against a real file system. Tests
 * work in a fresh temporary folder that the fixture makes and deletes, under a fixed umask, and
 * then look at three things: the contents, the mode bits and the list of names left behind. The
 * name list is what reveals a forgotten temporary file. Cases that would kill or permanently
 * restrict the process run in a forked child, whose wait status carries the verdict back to the
 * parent. Pipe cases need a second thread, because opening one end of a FIFO blocks until the
 * other is opened.
 */
#include "Platform/Foundation/FileManager.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kelmo {
namespace {

namespace fs = std::filesystem;

class FileManagerFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X's in place with the name it picked, so the pattern has to be a
        // modifiable string, and it is the folder's real path only after the call.
        std::string pattern = (fs::temp_directory_path() / "kelmo-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        // New files get a mode that depends on the umask, so it is pinned here and the caller's
        // value is kept for TearDown. The umask belongs to the whole process, not to one test.
        m_umask = ::umask(022);
    }
    void TearDown() override
    {
        ::umask(m_umask);
        // With an error_code, remove_all reports a failure instead of throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    std::string File(const std::string& name) const { return (m_dir / name).string(); }
    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Put(const std::string& path, const std::string& text, mode_t mode = 0644)
    {
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // the file closed before the chmod. The explicit chmod is needed because the mode of a
        // newly created file is cut by the umask, while chmod sets exactly what is asked.
        std::ofstream(path, std::ios::binary) << text;
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }
    static mode_t ModeOf(const std::string& path)
    {
        // lstat describes a symbolic link itself rather than what it names, which lets callers
        // tell a replaced link from a followed one.
        struct stat st { };
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        return st.st_mode;
    }
    // The names in the folder, so a left-over temporary file shows.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order; sorting makes the result comparable with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The span borrows the characters. A string made from a literal lives until the end of the
    // full expression, so the result may be passed straight to a call but not kept in a variable.
    static std::span<const uint8_t> Bytes(const std::string& text)
    {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }

    fs::path m_dir;
    mode_t m_umask = 022;
};

using Content = AtomicFileWriter::Content;

TEST_F(FileManagerFiles, WriteAtomicallyReplacesTheFileWholeAndLeavesNoTemporary)
{
    std::string out = File("out");
    // The old text is the longer one, so overwriting in place without truncation would leave a
    // visible tail.
    Put(out, "old contents, longer than the new");
    // Starting from -1 shows that success stores 0, rather than leaving the variable untouched.
    int error = -1;
    ASSERT_TRUE(FileManager::WriteAtomically(out, Bytes("new"), Content::Plain, &error));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Contents(out), "new");
    EXPECT_EQ(Names(), std::vector<std::string> { "out" });
}

TEST_F(FileManagerFiles, ModesOfNewAndExistingFiles)
{
    // A new plain file gets 0666 with the umask bits cleared: 022 gives 0644 and 077 gives 0600.
    // An existing file's mode is carried over without applying the umask, so 0640 under 077 stays
    // 0640. Private content ends at 0600 whatever the umask or the earlier mode.
    struct Case {
        const char* what;
        int existingMode; // -1: no file yet
        mode_t umask;
        Content content;
        mode_t expected;
    } cases[] = {
        { "new plain file: 0666 less the umask", -1, 022, Content::Plain, 0644 },
        { "new plain file, strict umask", -1, 077, Content::Plain, 0600 },
        { "new private file", -1, 022, Content::Private, 0600 },
        { "new private file, loose umask", -1, 0, Content::Private, 0600 },
        { "existing private file stays private", 0600, 022, Content::Plain, 0600 },
        { "private content over an existing file is private", 0644, 022, Content::Private, 0600 },
        { "private content over a file anyone may write", 0666, 0, Content::Private, 0600 },
        { "existing group-readable file", 0640, 077, Content::Plain, 0640 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out = File("out");
        // Each case must start without the file the previous one left, since an existing file's
        // mode would be inherited. Removing a missing file is not an error here.
        fs::remove(out);
        if (c.existingMode >= 0)
            Put(out, "old", static_cast<mode_t>(c.existingMode));
        ::umask(c.umask);
        EXPECT_TRUE(FileManager::WriteAtomically(out, Bytes("new"), c.content));
        ::umask(022);
        // The mask 07777 also covers the set-id and sticky bits, so a stray one fails the
        // comparison.
        EXPECT_EQ(ModeOf(out) & 07777, c.expected);
        EXPECT_EQ(Contents(out), "new");
    }
}

TEST_F(FileManagerFiles, SymbolicLinksAreReplacedNeverFollowed)
{
    std::string victim = File("victim");
    // 0640 differs from the default 0644, so a mode taken through the link would show up in the
    // new file.
    Put(victim, "victim", 0640);
    // The target names a file through a link: the link is replaced by a new
    // file of the default mode, not the mode of the file it named.
    std::string out = File("out");
    fs::create_symlink(victim, out);
    ::umask(022);
    ASSERT_TRUE(FileManager::WriteAtomically(out, Bytes("new")));
    EXPECT_EQ(Contents(victim), "victim");
    EXPECT_EQ(ModeOf(victim) & 0777, 0640u);
    // ModeOf does not follow links, so a regular file here proves that the link itself was
    // replaced.
    EXPECT_TRUE(S_ISREG(ModeOf(out)));
    EXPECT_EQ(ModeOf(out) & 0777, 0644u);
    EXPECT_EQ(Contents(out), "new");

    // Private content through a link to a file anyone may read is private.
    std::string open = File("open");
    Put(open, "open", 0666);
    std::string secret = File("secret");
    fs::create_symlink(open, secret);
    ASSERT_TRUE(FileManager::WriteAtomically(secret, Bytes("plain"), Content::Private));
    EXPECT_EQ(Contents(open), "open");
    EXPECT_EQ(ModeOf(secret) & 0777, 0600u);

    // A dangling link: nothing is created where it points.
    std::string dangling = File("dangling");
    std::string nowhere = File("nowhere");
    fs::create_symlink(nowhere, dangling);
    ASSERT_TRUE(FileManager::WriteAtomically(dangling, Bytes("new")));
    // symlink_status does not follow links either, so even a dangling link created at this name
    // would be noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
    EXPECT_EQ(Contents(dangling), "new");

    // A link planted at the name the temporary file once had (OUT.kelmo-PID).
    std::string planted = File("second.kelmo-" + std::to_string(::getpid()));
    fs::create_symlink(victim, planted);
    ASSERT_TRUE(FileManager::WriteAtomically(File("second"), Bytes("secret")));
    EXPECT_EQ(Contents(victim), "victim");
    EXPECT_EQ(Contents(File("second")), "secret");
}

// A program stopped by SIGINT or SIGTERM in the middle of a write leaves
// neither a temporary file nor a changed target, and dies of the signal.
TEST_F(FileManagerFiles, ASignalDuringAWriteRemovesTheTemporary)
{
    for (int signal : { SIGINT, SIGTERM }) {
        SCOPED_TRACE(signal);
        std::string out = File("out");
        Put(out, "old");
        // The signal has to end a process, so the write happens in a child and the parent inspects
        // the folder afterwards.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            AtomicFileWriter writer(out, Content::Plain);
            std::string part(1 << 16, 'x');
            bool wrote = writer.Write(Bytes(part));
            // Two names mean the target and the temporary file both exist, so the signal arrives
            // in mid-write. If that is not so, or the signal does not kill, the child exits with
            // 3; a failed write gives 4. Both make the WIFSIGNALED check fail and print the
            // status.
            if (wrote && Names().size() == 2)
                ::raise(signal);
            ::_exit(wrote ? 3 : 4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        // Death by a signal runs no destructors, so the temporary file must have been removed
        // while the signal was being handled.
        EXPECT_EQ(Names(), std::vector<std::string> { "out" });
        EXPECT_EQ(Contents(out), "old");
    }
}

TEST_F(FileManagerFiles, SpecialFilesAreWrittenInPlace)
{
    ASSERT_TRUE(FileManager::WriteAtomically("/dev/null", Bytes("discarded")));
    struct stat st { };
    // The path must still be a character device: replacing it by rename would have left a regular
    // file there.
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    std::string fifo = File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for writing waits for a reader, so the reader must already be on its own
    // thread when the writer is constructed. The checks up to the join are EXPECTs, because
    // returning early would destroy a joinable thread and terminate the program.
    std::thread reader([&] { received = Contents(fifo); });
    AtomicFileWriter writer(fifo, Content::Plain);
    EXPECT_TRUE(writer.WritesInPlace());
    EXPECT_TRUE(writer.Write(Bytes("through the pipe")));
    EXPECT_TRUE(writer.Commit());
    // The reader finishes only at end of file, which needs the write end closed. The writer is
    // still in scope, so it is Commit that must close it, or this join would hang.
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
    EXPECT_EQ(Names(), std::vector<std::string> { "fifo" });
}

TEST_F(FileManagerFiles, FailuresLeaveTheTargetAndNoTemporary)
{
    struct Case {
        const char* what;
        std::string path;
        int error;
    } cases[] = {
        { "missing folder", File("missing/out"), ENOENT },
        { "a folder as the target", m_dir.string(), EISDIR },
        { "a trailing slash", File("out") + "/", EISDIR },
        { "empty path", "", ENOENT },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int error = 0;
        EXPECT_FALSE(FileManager::WriteAtomically(c.path, Bytes("new"), Content::Plain, &error));
        EXPECT_EQ(error, c.error);
    }
    // This also covers the trailing slash case, which must not create a plain file called "out".
    EXPECT_TRUE(Names().empty());

    // A writer dropped before Commit removes its temporary file.
    std::string out = File("out");
    Put(out, "old");
    {
        // The inner block ends the writer's life without a Commit, while the two names seen inside
        // it show that there was a temporary file to remove.
        AtomicFileWriter writer(out, Content::Private);
        ASSERT_FALSE(writer.Failed());
        EXPECT_TRUE(writer.Write(Bytes("half")));
        EXPECT_EQ(Names().size(), 2u);
    }
    EXPECT_EQ(Contents(out), "old");
    EXPECT_EQ(Names(), std::vector<std::string> { "out" });
}

TEST_F(FileManagerFiles, FullDiskLeavesTheOldFile)
{
    // RLIMIT_FSIZE stands in for a full disk: past it a write fails (EFBIG
    // once SIGXFSZ is ignored), as it would with ENOSPC.
    std::string out = File("out");
    Put(out, "old", 0600);
    std::vector<uint8_t> big(256 * 1024, 'x');
    // Both the soft and the hard limit are lowered, which an unprivileged process cannot undo, so
    // this is confined to a child. The 256 KiB buffer passes the 64 KiB limit part of the way
    // through.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {
            64 * 1024, 64 * 1024
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int error = 0;
        bool written = FileManager::WriteAtomically(out, big, Content::Plain, &error);
        ::_exit(written ? 1 : (error == EFBIG ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write succeeded, 2: another error";
    EXPECT_EQ(Contents(out), "old");
    EXPECT_EQ(ModeOf(out) & 0777, 0600u);
    EXPECT_EQ(Names(), std::vector<std::string> { "out" });
}

TEST_F(FileManagerFiles, ReadWholeFileReadsEverySize)
{
    // The sizes cover empty, one byte, both sides of 64 KiB and a large odd length.
    for (size_t size : { 0u, 1u, 65535u, 65536u, 65537u, 1000003u }) {
        SCOPED_TRACE(size);
        std::string text(size, '\0');
        // 131 is odd, so the pattern passes through all 256 byte values, zero and newline
        // included, before it repeats.
        for (size_t i = 0; i < size; ++i)
            text[i] = static_cast<char>(i * 131 + 7);
        std::string path = File("in");
        Put(path, text);
        FileManager::ReadStatus status;
        // The cap equals the size, so it is inclusive; for size 0 the result is an empty object,
        // not null.
        RefPtr<Data> data = FileManager::ReadFileData(path, size, &status);
        ASSERT_TRUE(data);
        EXPECT_EQ(status.failure, FileManager::ReadFailure::None);
        EXPECT_EQ(std::string(data->Span().begin(), data->Span().end()), text);
        // For an empty file, size - 1 would wrap round to the largest size_t and be no limit at
        // all.
        if (size > 0) {
            // One byte under the size is refused.
            EXPECT_FALSE(FileManager::ReadWholeFile(path, size - 1, &status));
            EXPECT_EQ(status.failure, FileManager::ReadFailure::TooLarge);
        }
    }
}

TEST_F(FileManagerFiles, ReadWholeFileRefusesOrCapsSpecialFiles)
{
    // Only the Open failures carry an errno value here; the other kinds are decided by the reader
    // itself and report 0. A folder is refused even when special files are allowed.
    struct Case {
        const char* what;
        std::string path;
        bool specialFiles;
        FileManager::ReadFailure failure;
        int error;
    } cases[] = {
        { "missing file", File("missing"), false, FileManager::ReadFailure::Open, ENOENT },
        { "a folder", m_dir.string(), true, FileManager::ReadFailure::Open, EISDIR },
        { "a device is no regular file", "/dev/zero", false, FileManager::ReadFailure::NotRegularFile, 0 },
        { "an endless device ends at the cap", "/dev/zero", true, FileManager::ReadFailure::TooLarge, 0 },
        { "an endless random device too", "/dev/urandom", true, FileManager::ReadFailure::TooLarge, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileManager::ReadStatus status;
        EXPECT_FALSE(FileManager::ReadWholeFile(c.path, 64 * 1024, &status, c.specialFiles));
        EXPECT_EQ(status.failure, c.failure);
        EXPECT_EQ(status.error, c.error);
    }

    // A pipe nobody writes to is refused at once where only regular files
    // are read (its open does not wait for a writer).
    std::string fifo = File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    {
        FileManager::ReadStatus status;
        EXPECT_FALSE(FileManager::ReadFileData(fifo, 64 * 1024, &status));
        EXPECT_EQ(status.failure, FileManager::ReadFailure::NotRegularFile);
    }

    // A pipe is read to its end when special files are allowed, up to and
    // including the cap.
    for (size_t size : { 3u, 4096u }) {
        SCOPED_TRACE(size);
        std::string text(size, 'p');
        std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << text; });
        FileManager::ReadStatus status;
        std::optional<std::vector<uint8_t>> bytes = FileManager::ReadWholeFile(fifo, 4096, &status, true);
        // Joined before the assertion, since a failed ASSERT returns and would destroy a joinable
        // thread. The 4096-byte round fills the cap exactly and must still succeed.
        writer.join();
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text);
    }
}

} // namespace
} // namespace kelmo
