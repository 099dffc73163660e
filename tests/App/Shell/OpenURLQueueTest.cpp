/*
 * Checks what happens to a file another application asks the app to open: the URL is parsed, a
 * decision is made, and the request waits in a one-place queue until it is taken. Parse yields
 * nothing for a URL it refuses, and Decide turns that into no action. The queue tests use a
 * scratch directory as container root, with a home folder beside it for files that belong to the
 * user. They watch the disk, because replacing or refusing a request may delete a file.
 */
#include "App/Classes/UI/Shell/OpenURLQueue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

class OpenURLQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/kelmo-openq-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        m_root = m_scratch + "/root";
        fs::create_directories(m_root + "/Inbox");
        fs::create_directories(m_root + "/Documents");
        fs::create_directories(m_scratch + "/home");
    }
    void TearDown() override { fs::remove_all(m_scratch); }
    std::string file(const std::string& path)
    {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the path is used.
        std::ofstream(path) << "bytes";
        return path;
    }
    OpenURLRequest request(const std::string& path) { return *OpenURLQueue::Parse("file://" + path, "vesk", {}); }
    std::string m_scratch, m_root;
};

TEST_F(OpenURLQueueTest, DecidesByAuthorisationSchemeFeatureAndZip)
{
    using A = OpenURLQueue::Action;
    std::optional<OpenURLRequest> plain
        = OpenURLQueue::Parse("file:///r/Inbox/a.docx", "vesk", "org.kelmo.commandline");
    std::optional<OpenURLRequest> secure = OpenURLQueue::Parse("vesk://docs/r/a.docx", "vesk", {});
    std::optional<OpenURLRequest> zip = OpenURLQueue::Parse("file:///r/Inbox/Pack.ZIP", "vesk", {});
    ASSERT_TRUE(plain && secure && zip);
    EXPECT_EQ(secure->scheme, "vesk");
    EXPECT_EQ(secure->host, "docs");
    EXPECT_EQ(secure->path, "/r/a.docx");
    EXPECT_EQ(plain->sourceApplication, "org.kelmo.commandline");
    struct Case {
        std::optional<OpenURLRequest> request;
        bool authorised, feature102;
        A expected;
    };
    // Authorisation is decided first: an unauthorised request waits even when the feature is off.
    // After that the secure scheme opens without the feature, while a file URL needs it. Pack.ZIP
    // in capitals shows that the extension is matched without regard to case.
    const Case cases[] = {
        { std::nullopt, true, true, A::kNothing },
        { plain, false, true, A::kQueued },
        { secure, false, false, A::kQueued },
        { plain, true, true, A::kOpen },
        { plain, true, false, A::kRefuse },
        { secure, true, false, A::kOpen },
        { zip, true, true, A::kOpenWithAlert },
        { zip, true, false, A::kRefuse },
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenURLQueue::Decide(c.request, c.authorised, "vesk", c.feature102), c.expected)
            << (c.request ? c.request->url : "(none)") << c.authorised << c.feature102;
    // Without a secure scheme, no scheme matches it.
    EXPECT_EQ(OpenURLQueue::Decide(secure, true, "", false), A::kRefuse);
    for (const char* bad : { "", "vesk", "http://example.invalid/a.docx", "other://h/a", "file:///r/%2e%2e/x",
             "vesk://h/a/../../etc/passwd", "file:///r/a?b" })
        EXPECT_FALSE(OpenURLQueue::Parse(bad, "vesk", {})) << bad;
}

TEST_F(OpenURLQueueTest, AReplacedRequestLosesOnlyTheContainersOwnCopy)
{
    OpenURLQueue queue(m_root);
    std::string first = file(m_root + "/Inbox/first.docx");
    std::string users = file(m_scratch + "/home/mine.docx");
    std::string second = file(m_root + "/Inbox/second.docx");
    // The result tells whether a file was deleted, not whether the request was accepted: the first
    // request replaces nothing and gives false.
    EXPECT_FALSE(queue.enqueue(request(first)));
    // The Inbox copy the new request replaces is deleted.
    EXPECT_TRUE(queue.enqueue(request(users)));
    EXPECT_FALSE(fs::exists(first));
    // A user's file outside the container, replaced, stays.
    EXPECT_FALSE(queue.enqueue(request(second)));
    EXPECT_TRUE(fs::exists(users));
    // The same request again deletes nothing.
    EXPECT_FALSE(queue.enqueue(request(second)));
    EXPECT_TRUE(fs::exists(second));
    std::optional<OpenURLRequest> taken = queue.take();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->path, second);
    EXPECT_TRUE(queue.empty());
    EXPECT_FALSE(queue.take());
}

TEST_F(OpenURLQueueTest, RefusedFilesAreDeletedOnlyInsideInboxAndTmp)
{
    OpenURLQueue queue(m_root);
    fs::create_directories(m_root + "/tmp");
    std::string inbox = file(m_root + "/Inbox/a.docx");
    std::string tmp = file(m_root + "/tmp/b.docx");
    std::string documents = file(m_root + "/Documents/c.docx");
    // settings.xml lies in the container but in neither folder, so being under the root is not
    // enough.
    std::string settings = file(m_root + "/settings.xml");
    std::string users = file(m_scratch + "/home/d.docx");
    EXPECT_TRUE(queue.deleteReceivedFile(inbox));
    EXPECT_TRUE(queue.deleteReceivedFile(tmp));
    for (const std::string& kept : { documents, settings, users }) {
        EXPECT_FALSE(queue.deleteReceivedFile(kept)) << kept;
        EXPECT_TRUE(fs::exists(kept)) << kept;
    }
    EXPECT_FALSE(fs::exists(inbox));
    EXPECT_FALSE(fs::exists(tmp));
}

} // namespace
