/*
 * Checks how a received file moves into the container's Documents folder under a name that is
 * still free. The tests run over a container root opened in a scratch folder; they place files
 * through its file system, hand paths to ReceivedFiles and read the result back through the same
 * file system. A successful take leaves the file in Documents and nothing at the old path, while a
 * failed one fills in the error and leaves the source where it was.
 */
#include "App/Classes/UI/Shell/ReceivedFiles.h"

#include "Platform/Container/ContainerRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

using namespace kelmo;

namespace {

class ReceivedFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/kelmo-received-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        m_root = ContainerRoot::Open(m_scratch + "/root");
        ASSERT_TRUE(m_root);
    }
    void TearDown() override
    {
        m_root.reset();
        std::filesystem::remove_all(m_scratch);
    }
    const ContainerFileSystem& fs() { return m_root->fileSystem(); }
    void put(const std::string& path, const std::string& bytes)
    {
        ASSERT_TRUE(fs().writeFile(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
    }
    std::string m_scratch;
    std::unique_ptr<ContainerRoot> m_root;
};

TEST_F(ReceivedFilesTest, EachReceivedFileGetsTheNextFreeNameAndNothingIsReplaced)
{
    put("/Documents/Report.docx", "old");
    put("/Documents/Copy.txt", "a");
    put("/Documents/Copy-Copy1.txt", "b");
    fs().createFolder("/Documents/Folder-Copy1");
    EXPECT_EQ(ReceivedFiles::NextCopyName(fs(), "Copy", "txt", {}), "Copy-Copy2");
    EXPECT_EQ(ReceivedFiles::NextCopyName(fs(), "Fresh", "txt", {}), "Fresh");
    fs().createFolder("/Documents/Folder");
    // A folder takes its name as a file does.
    EXPECT_EQ(ReceivedFiles::NextCopyName(fs(), "Folder", "", {}), "Folder-Copy2");

    // The rows share one Documents folder, so their order matters: Report.docx is held by "old",
    // the first row takes Report-Copy1.docx and the third then gets Report-Copy2.docx. A name with
    // a leading dot or a control character falls back to "Untitled" but keeps its extension; an
    // unusable extension is dropped.
    const std::pair<const char*, const char*> received[] = {
        { "/Inbox/Report.docx", "/Documents/Report-Copy1.docx" },
        { "/Inbox/Report-1.docx", "/Documents/Report-1.docx" },
        { "/tmp/Report.docx", "/Documents/Report-Copy2.docx" },
        { "/Inbox/.docx", "/Documents/Untitled.docx" },
        { "/Inbox/.hidden.xlsx", "/Documents/Untitled.xlsx" },
        { "/Inbox/a\nb.pptx", "/Documents/Untitled.pptx" },
        { "/Inbox/noextension", "/Documents/noextension" },
        { "/Inbox/x.\x01", "/Documents/x" },
    };
    for (auto [from, to] : received) {
        // Each file holds its own source path, so the bytes read back tell which file arrived.
        put(from, from);
        ContainerError error;
        std::optional<std::string> taken = ReceivedFiles::TakeIntoDocuments(fs(), from, "Untitled", &error);
        ASSERT_TRUE(taken) << from << ": " << error.message;
        EXPECT_EQ(*taken, to) << from;
        EXPECT_FALSE(fs().exists(from)) << from;
        std::optional<std::vector<uint8_t>> bytes = fs().readFile(*taken);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), from);
    }
    std::optional<std::vector<uint8_t>> old = fs().readFile("/Documents/Report.docx");
    ASSERT_TRUE(old);
    EXPECT_EQ(std::string(old->begin(), old->end()), "old");
}

TEST_F(ReceivedFilesTest, AFailedCopyKeepsTheReceivedFile)
{
    ContainerError error;
    EXPECT_FALSE(ReceivedFiles::TakeIntoDocuments(fs(), "/Inbox/missing.docx", "Untitled", &error));
    EXPECT_FALSE(error.message.empty());
    // Documents replaced by a file: nothing can go in, the received file stays.
    std::filesystem::remove_all(m_scratch + "/root/Documents");
    put("/Documents", "not a folder");
    put("/Inbox/a.docx", "a");
    EXPECT_FALSE(ReceivedFiles::TakeIntoDocuments(fs(), "/Inbox/a.docx", "Untitled", &error));
    EXPECT_TRUE(fs().exists("/Inbox/a.docx"));
}

} // namespace
