#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"

#include "Platform/Container/ContainerLog.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIApplication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

class SpreadSheetAppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UIApplication::reset();
        UIApplication::setRunLoop(&m_loop);
        m_oldSink = SetContainerLogSink([this](const std::string& line) { m_log.push_back(line); });
        char pattern[] = "/tmp/kelmo-delegate-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        fs::create_directory(m_scratch + "/home");
        ContainerError error;
        m_container = SecureContainer::Open(m_scratch + "/root", m_loop, &error);
        ASSERT_TRUE(m_container) << error.message;
        m_root = m_container->root().hostPath();
    }
    void TearDown() override
    {
        m_delegate.reset();
        m_container.reset();
        UIApplication::reset();
        UIApplication::setRunLoop(nullptr);
        SetContainerLogSink(m_oldSink);
        fs::remove_all(m_scratch);
    }
    void setCopyPaste(int value)
    {
        JSONValue document = ContainerPolicy::DefaultDocument();
        std::string error;
        ASSERT_TRUE(ContainerPolicy::SetKey(document, "copyPasteOn=" + std::to_string(value), &error)) << error;
        ASSERT_TRUE(m_container->policy().write(document));
    }
    // A file handed over from the command line: its Inbox copy's URL.
    std::string handOver(const std::string& name, const std::string& bytes)
    {
        std::string host = m_scratch + "/home/" + name;
        std::ofstream(host, std::ios::binary) << bytes;
        std::optional<std::string> copy = m_container->inbox().importHostFile(host);
        EXPECT_TRUE(copy);
        return "file://" + m_root + copy.value_or("");
    }
    void turns(int count = 6)
    {
        for (int i = 0; i < count; ++i)
            m_loop.Advance(0);
    }
    std::vector<std::string> names(const std::string& folder)
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(m_root + folder))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    RunLoop m_loop;
    std::string m_scratch, m_root;
    std::unique_ptr<SecureContainer> m_container;
    std::unique_ptr<SpreadSheetAppDelegate> m_delegate;
    std::vector<std::string> m_log;
    std::function<void(const std::string&)> m_oldSink;
};

TEST_F(SpreadSheetAppDelegateTest, ALockedStartQueuesOneRequestAndReplaysItOnceAfterTheAuthorisation)
{
    m_delegate = std::make_unique<SpreadSheetAppDelegate>(*m_container, m_loop);
    std::string first = handOver("First.docx", "first");
    std::string report = handOver("Report.docx", "report");
    EXPECT_FALSE(m_delegate->openURL(first, "org.kelmo.commandline"));
    EXPECT_FALSE(m_delegate->openURL(report, "org.kelmo.commandline"));
    // The replaced request's copy is gone; nothing is in Documents yet.
    EXPECT_EQ(names("/Inbox"), std::vector<std::string> { "Report.docx" });
    EXPECT_FALSE(m_delegate->isAuthorised());
    turns();
    EXPECT_TRUE(names("/Documents").empty());
    m_delegate->launch();
    turns();
    ASSERT_TRUE(m_delegate->isAuthorised());
    EXPECT_EQ(m_delegate->lastReceivedFile(), std::optional<std::string>("/Documents/Report.docx"));
    EXPECT_EQ(read(m_root + "/Documents/Report.docx"), "report");
    EXPECT_TRUE(names("/Inbox").empty());
    // A second authorisation replays nothing.
    m_container->authorisation().authorise();
    turns();
    EXPECT_EQ(names("/Documents"), (std::vector<std::string> { "Report.docx", "User guide.pdf" }));
    EXPECT_TRUE(UIApplication::presentedAlerts().empty());
}

TEST_F(SpreadSheetAppDelegateTest, ThePolicyRefusesWithAnAlertWhenAuthorisedAndSilentlyOnReplay)
{
    setCopyPaste(1);
    m_delegate = std::make_unique<SpreadSheetAppDelegate>(*m_container, m_loop);
    EXPECT_FALSE(m_delegate->openURL(handOver("Locked.docx", "x"), "org.kelmo.commandline"));
    m_delegate->launch();
    turns();
    ASSERT_TRUE(m_delegate->isAuthorised());
    EXPECT_TRUE(names("/Inbox").empty());
    // Only the user guide, written at the authorisation.
    EXPECT_EQ(names("/Documents"), std::vector<std::string> { "User guide.pdf" });
    EXPECT_TRUE(UIApplication::presentedAlerts().empty());

    EXPECT_FALSE(m_delegate->openURL(handOver("Now.docx", "y"), "org.kelmo.commandline"));
    EXPECT_TRUE(names("/Inbox").empty());
    ASSERT_EQ(UIApplication::presentedAlerts().size(), 1u);
    EXPECT_EQ(UIApplication::presentedAlerts()[0]->title(), "Open In Denied");
    EXPECT_NE(UIApplication::presentedAlerts()[0]->message().find("security policy"), std::string::npos);

    // A refused URL outside the container is left alone.
    std::string mine = m_scratch + "/home/mine.docx";
    std::ofstream(mine) << "mine";
    EXPECT_FALSE(m_delegate->openURL("file://" + mine, {}));
    EXPECT_EQ(read(mine), "mine");
}

TEST_F(SpreadSheetAppDelegateTest, AnOutsideFileIsCopiedInAndAZipOnlyAnnounced)
{
    m_delegate = std::make_unique<SpreadSheetAppDelegate>(*m_container, m_loop);
    m_delegate->launch();
    turns();
    ASSERT_TRUE(m_delegate->isAuthorised());
    std::string mine = m_scratch + "/home/Plan.pptx";
    std::ofstream(mine) << "plan";
    EXPECT_TRUE(m_delegate->openURL("file://" + mine, "org.other"));
    turns();
    EXPECT_EQ(read(mine), "plan");
    EXPECT_EQ(read(m_root + "/Documents/Plan.pptx"), "plan");
    EXPECT_TRUE(names("/Inbox").empty());

    EXPECT_TRUE(m_delegate->openURL(handOver("Pack.zip", "PK"), "org.kelmo.commandline"));
    turns();
    EXPECT_EQ(names("/Documents"), (std::vector<std::string> { "Pack.zip", "Plan.pptx", "User guide.pdf" }));
    ASSERT_EQ(UIApplication::presentedAlerts().size(), 1u);
    EXPECT_EQ(UIApplication::presentedAlerts()[0]->message(), "File copied successfully.");

    // Not URLs of either kind, a percent-encoded way out: nothing at all.
    for (const char* bad : { "", "http://example.invalid/a.docx", "file:///a/%2e%2e/b", "file:///a?b" })
        EXPECT_FALSE(m_delegate->openURL(bad, {})) << bad;
    turns();
    EXPECT_EQ(names("/Documents").size(), 3u);
}

} // namespace
