/*
 * Checks how the app's command line becomes options, how a host path becomes a file URL, and how
 * files named on the command line are copied into a container's Inbox. The parsing tests run
 * tables through AppProgram::ParseArguments, where a refusal is an empty optional plus a one-line
 * reason. The import tests share a fixture that makes a scratch folder, opens a container in a
 * subfolder of it and hands ImportFiles paths that lie outside that container. Results come back
 * one per path in the order given, so the tests find them by index.
 */
#include "App/OtherSources/AppProgram.h"

#include "Platform/Foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <optional>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

struct ParseCase {
    std::vector<std::string> arguments;
    bool valid;
    std::string container;
    AppProgram::Idiom idiom;
    std::vector<std::string> files;
};

TEST(AppProgram, ParsesOptionsAndFilesOrRefusesWithAReason)
{
    using I = AppProgram::Idiom;
    // Both spellings of an option, "--idiom pad" and "--idiom=pad", must parse alike, and options
    // may stand between files. After "--" everything is a file, so "--help" and "-" come back as
    // names. An option without a value, with an empty one, given twice or unknown refuses the
    // whole line.
    const ParseCase cases[] = {
        { {}, true, "", I::kPhone, {} },
        { { "--container", "/c", "a.docx", "b.xlsx" }, true, "/c", I::kPhone, { "a.docx", "b.xlsx" } },
        { { "--container=/c", "--idiom=pad", "x" }, true, "/c", I::kPad, { "x" } },
        { { "--idiom", "phone", "--", "--help", "-" }, true, "", I::kPhone, { "--help", "-" } },
        { { "a", "--idiom", "pad", "b" }, true, "", I::kPad, { "a", "b" } },
        { { "--idiom", "desk" }, false, "", I::kPhone, {} },
        { { "--idiom" }, false, "", I::kPhone, {} },
        { { "--container" }, false, "", I::kPhone, {} },
        { { "--container=" }, false, "", I::kPhone, {} },
        { { "--container", "a", "--container", "b" }, false, "", I::kPhone, {} },
        { { "--frobnicate" }, false, "", I::kPhone, {} },
        { { "-x", "file" }, false, "", I::kPhone, {} },
    };
    for (const ParseCase& c : cases) {
        std::string error;
        std::optional<AppProgram::Options> options = AppProgram::ParseArguments(c.arguments, &error);
        std::string label = c.arguments.empty() ? std::string("(none)") : c.arguments[0];
        ASSERT_EQ(options.has_value(), c.valid) << label;
        if (!c.valid) {
            EXPECT_FALSE(error.empty()) << label;
            // The reason must fit on one line, so a newline in it fails the case.
            EXPECT_EQ(error.find('\n'), std::string::npos) << label;
            continue;
        }
        EXPECT_EQ(options->container, c.container) << label;
        EXPECT_EQ(options->idiom, c.idiom) << label;
        EXPECT_EQ(options->files, c.files) << label;
    }
    // A null error pointer is accepted when the caller does not want the reason.
    std::optional<AppProgram::Options> help = AppProgram::ParseArguments({ "--help" }, nullptr);
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->help);
    EXPECT_TRUE(AppProgram::ParseArguments({ "--version" }, nullptr)->version);
    EXPECT_NE(AppProgram::UsageText().find("--idiom pad|phone"), std::string::npos);
}

TEST(AppProgram, TakesTheExternalDisplayOptionOnce)
{
    using Kind = UIExternalDisplayOption::Kind;
    struct Case {
        std::vector<std::string> arguments;
        // An empty kind marks a line that must be refused; the sizes below are then not looked at.
        std::optional<Kind> kind;
        // Auto and off carry no size, so these defaults also check that the parsed width and
        // height stay 0.
        int width = 0, height = 0;
    };
    const Case cases[] = {
        { {}, Kind::kOff },
        { { "--external-display", "auto", "a.pptx" }, Kind::kAuto },
        { { "--external-display=1280x720" }, Kind::kSize, 1280, 720 },
        { { "--external-display", "off" }, Kind::kOff },
        { { "--external-display" }, std::nullopt },
        { { "--external-display", "0x720" }, std::nullopt },
        { { "--external-display", "1280x720\nx" }, std::nullopt },
        { { "--external-display=" }, std::nullopt },
        { { "--external-display", "auto", "--external-display", "off" }, std::nullopt },
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<AppProgram::Options> options = AppProgram::ParseArguments(c.arguments, &error);
        // The last argument labels the case here, because the first is the same option in nearly
        // every row.
        const std::string label = c.arguments.empty() ? std::string("(none)") : c.arguments.back();
        ASSERT_EQ(options.has_value(), c.kind.has_value()) << label;
        if (!options) {
            EXPECT_FALSE(error.empty()) << label;
            // The value "1280x720\nx" is the hard case: a reason that quoted it raw would carry
            // its newline and break the one-line rule.
            EXPECT_EQ(error.find('\n'), std::string::npos) << label;
            continue;
        }
        EXPECT_EQ(options->externalDisplay.kind, *c.kind) << label;
        EXPECT_EQ(options->externalDisplay.width, c.width) << label;
        EXPECT_EQ(options->externalDisplay.height, c.height) << label;
    }
    // The option takes exactly one following argument as its value, so "auto" must not turn up
    // among the files.
    EXPECT_EQ(AppProgram::ParseArguments({ "--external-display", "auto", "a.pptx" }, nullptr)->files,
        std::vector<std::string> { "a.pptx" });
    EXPECT_NE(AppProgram::UsageText().find("--external-display auto|WxH|off"), std::string::npos);
}

TEST(AppProgram, FileURLsEncodeEveryByteThatWouldChangeThePath)
{
    // Slashes stay as separators. A space, "?", "#", "%" and a newline become %20, %3F, %23, %25
    // and %0A, and bytes outside ASCII are encoded one by one, so \xFF, which is not valid UTF-8,
    // still gives %FF.
    EXPECT_EQ(AppProgram::FileURLForPath("/r/Inbox/Report.docx"), "file:///r/Inbox/Report.docx");
    EXPECT_EQ(AppProgram::FileURLForPath("/r/a b?c#d%e\n.docx"), "file:///r/a%20b%3Fc%23d%25e%0A.docx");
    EXPECT_EQ(AppProgram::FileURLForPath("/r/\xC3\xA9\xFF"), "file:///r/%C3%A9%FF");
}

class AppProgramImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/kelmo-program-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        ContainerError error;
        // The container root is a subfolder, which leaves the rest of the scratch folder for
        // source files that are outside the container.
        m_container = SecureContainer::Open(m_scratch + "/root", m_loop, &error);
        ASSERT_TRUE(m_container) << error.message;
    }
    void TearDown() override { fs::remove_all(m_scratch); }
    std::string write(const std::string& name, const std::string& bytes)
    {
        std::string path = m_scratch + "/" + name;
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string m_scratch;
    // Declared before the container that is opened with it, so it is destroyed after the
    // container.
    RunLoop m_loop;
    std::unique_ptr<SecureContainer> m_container;
};

TEST_F(AppProgramImport, CopiesEachFileInOrderAndLeavesTheUsersFileAlone)
{
    std::string report = write("Report.docx", "PK\x03\x04 report bytes");
    std::string empty = write("empty.txt", "");
    ::chmod(report.c_str(), 0444);
    // Taken after the chmod to read-only and before the import, so any later difference in time or
    // inode comes from the import.
    struct stat before;
    ASSERT_EQ(::stat(report.c_str(), &before), 0);
    // Nothing writes to this pipe, so an import that opened it for blocking reads would hang the
    // test; /dev/zero below would likewise never reach an end.
    std::string fifo = m_scratch + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(m_scratch + "/folder");
    fs::create_symlink(report, m_scratch + "/link.docx");

    // The results keep these positions: 0 the report, 1 the folder, 2 the pipe, 3 the device, 4
    // the empty file, 5 the missing one, 6 the link, 7 the report again. The index lists below
    // depend on this order.
    std::vector<AppProgram::HandedFile> handed = AppProgram::ImportFiles(*m_container,
        { report, m_scratch + "/folder", fifo, "/dev/zero", empty, m_scratch + "/missing", m_scratch + "/link.docx",
            report });
    ASSERT_EQ(handed.size(), 8u);
    const std::string root = m_container->root().hostPath();
    // Refused: a folder, a FIFO, a device, a missing file.
    for (size_t refused : { 1, 2, 3, 5 }) {
        EXPECT_FALSE(handed[refused].error.empty()) << handed[refused].hostPath;
        EXPECT_TRUE(handed[refused].url.empty());
    }
    for (size_t taken : { 0, 4, 6, 7 }) {
        ASSERT_TRUE(handed[taken].error.empty()) << handed[taken].error;
        // inboxPath is relative to the container root; rfind with position 0 can match just at the
        // start, which makes it a prefix test.
        EXPECT_EQ(handed[taken].inboxPath.rfind("/Inbox/", 0), 0u) << handed[taken].inboxPath;
        EXPECT_EQ(handed[taken].url, AppProgram::FileURLForPath(root + handed[taken].inboxPath));
        std::string copy = root + handed[taken].inboxPath;
        // For the link the copy must be a real file with the target's bytes, not a second link
        // back to the user's file.
        EXPECT_FALSE(fs::is_symlink(copy)) << copy;
        EXPECT_EQ(read(copy), read(handed[taken].hostPath));
    }
    // The same file twice gives two copies, never one overwritten.
    EXPECT_NE(handed[0].inboxPath, handed[7].inboxPath);
    EXPECT_NE(handed[6].inboxPath, handed[0].inboxPath);

    struct stat after;
    ASSERT_EQ(::stat(report.c_str(), &after), 0);
    // Seconds and nanoseconds catch a rewrite in place, and the inode catches a file replaced by
    // another of the same name.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(read(report), std::string("PK\x03\x04 report bytes"));
    EXPECT_TRUE(fs::is_symlink(m_scratch + "/link.docx"));
}

TEST_F(AppProgramImport, AwkwardNamesAreCopiedAsThemselvesAndTenThousandArgumentsAreTaken)
{
    // Each name's bytes reach the Inbox copy unchanged, and its URL comes
    // back to the copy's path whatever the name holds.
    const std::vector<std::string> names = { "line\nbreak.docx", "bad\xff\xfe utf8.docx",
        std::string(240, 'n') + ".docx", ".docx", ".hidden.docx", "percent%2F..%2Fname.docx", "query?x=1#frag.docx" };
    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back(write(name, "bytes of " + name));
    std::vector<AppProgram::HandedFile> handed = AppProgram::ImportFiles(*m_container, paths);
    ASSERT_EQ(handed.size(), names.size());
    const std::string root = m_container->root().hostPath();
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(handed[i].error.empty()) << handed[i].error;
        const std::string copy = root + handed[i].inboxPath;
        EXPECT_EQ(read(copy), "bytes of " + names[i]);
        EXPECT_EQ(fs::path(copy).parent_path(), fs::path(root + "/Inbox"));
        EXPECT_EQ(handed[i].url, AppProgram::FileURLForPath(copy));
        // A raw "?" or "#" would start a query or fragment and cut the path short, so none may be
        // left in the URL.
        EXPECT_EQ(handed[i].url.find_first_of("\n?#"), std::string::npos) << handed[i].url;
    }
    // Ten thousand arguments: parsed in order, each missing one refused
    // with its reason, the real ones taken.
    std::vector<std::string> arguments;
    // The real file goes in at 0, 2500, 5000 and 7500, which is where the count of four taken
    // files comes from.
    for (int i = 0; i < 10000; ++i)
        arguments.push_back(i % 2500 == 0 ? paths[0] : m_scratch + "/missing-" + std::to_string(i));
    std::string why;
    std::optional<AppProgram::Options> options = AppProgram::ParseArguments(arguments, &why);
    ASSERT_TRUE(options) << why;
    ASSERT_EQ(options->files.size(), 10000u);
    std::vector<AppProgram::HandedFile> many = AppProgram::ImportFiles(*m_container, options->files);
    ASSERT_EQ(many.size(), 10000u);
    size_t taken = 0;
    for (const AppProgram::HandedFile& file : many) {
        taken += file.error.empty() ? 1 : 0;
        // Exactly one of error and url is empty for each file: a refusal has no URL, and a copy
        // has no error.
        EXPECT_NE(file.error.empty(), file.url.empty());
    }
    EXPECT_EQ(taken, 4u);
}

} // namespace
