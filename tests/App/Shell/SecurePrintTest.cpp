// The delegate's secure-print route: "allowPrinting" 1 leaves printing to
// the caller; 2 sends the file to the container's print app (its
// stand-in copies it into /Outbox/print) or, without that app among the
// transfer-file service's providers, says it is not installed.

#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Platform/Container/ContainerJSON.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Container/ContainerPolicy.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIApplication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace kelmo {
namespace {

namespace fs = std::filesystem;

// Runs the delegate over a real container in a scratch folder, with one run loop shared by the
// container, the delegate and UIApplication. Nothing is opened in SetUp: a test calls Open() with
// its policy, then uses m_delegate and looks for jobs under m_root.
class SecurePrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UIApplication::reset();
        UIApplication::setRunLoop(&m_loop);
        // The call hands back the sink it replaces; it is kept so that TearDown can put it back
        // for the tests that follow.
        m_oldSink = SetContainerLogSink([](const std::string&) {});
        char pattern[] = "/tmp/kelmo-secureprint-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
    }
    void TearDown() override
    {
        // The delegate was built on a reference to the container, so it has to go before the
        // container does.
        m_delegate.reset();
        m_container.reset();
        UIApplication::reset();
        UIApplication::setRunLoop(nullptr);
        SetContainerLogSink(m_oldSink);
        fs::remove_all(m_scratch);
    }
    // A container whose policy has the assignments, and the delegate.
    void Open(const std::vector<std::string>& assignments)
    {
        ContainerError error;
        m_container = SecureContainer::Open(m_scratch + "/root", m_loop, &error);
        ASSERT_TRUE(m_container) << error.message;
        // Starting from the default document means that only the assigned keys differ from the
        // defaults.
        JSONValue document = ContainerPolicy::DefaultDocument();
        for (const std::string& assignment : assignments) {
            std::string why;
            ASSERT_TRUE(ContainerPolicy::SetKey(document, assignment, &why)) << why;
        }
        ASSERT_TRUE(m_container->policy().write(document));
        // The first opening serves to get a root to write the policy into. The container is then
        // closed and opened again, so that the bus and the delegate start over a container that
        // found this policy at opening.
        m_container.reset();
        m_container = SecureContainer::Open(m_scratch + "/root", m_loop, &error);
        ASSERT_TRUE(m_container) << error.message;
        ASSERT_TRUE(m_container->startBus(&error)) << error.message;
        m_root = m_container->root().hostPath();
        fs::create_directories(m_root + "/Documents");
        std::ofstream(m_root + "/Documents/Plan.txt") << "print me";
        // Built last on purpose: a failed ASSERT above leaves only this helper, not the test, so a
        // null m_delegate is how a caller can tell that Open() stopped early.
        m_delegate = std::make_unique<SpreadSheetAppDelegate>(*m_container, m_loop);
    }
    std::vector<std::string> printed()
    {
        std::vector<std::string> found;
        // With an error code the directory iterator becomes an end iterator when the folder is
        // missing, so "nothing printed yet" gives an empty list and not an exception.
        std::error_code ignored;
        // A job is its .bin once its .json line is in place; the outbox's
        // half-written temporaries are neither.
        for (const auto& entry : fs::directory_iterator(m_root + "/Outbox/print", ignored)) {
            fs::path line = entry.path();
            line.replace_extension(".json");
            if (entry.path().extension() == ".bin" && fs::exists(line, ignored))
                found.push_back(entry.path().string());
        }
        return found;
    }
    void turns()
    {
        // Moves the loop's clock on by 20 steps of 0.01, 0.2 seconds in all, in small turns so
        // that work queued by one turn can run in the next.
        for (int i = 0; i < 20; ++i)
            m_loop.Advance(0.01);
    }
    RunLoop m_loop;
    std::string m_scratch, m_root;
    std::unique_ptr<SecureContainer> m_container;
    std::unique_ptr<SpreadSheetAppDelegate> m_delegate;
    std::function<void(const std::string&)> m_oldSink;
};

TEST_F(SecurePrintTest, TheThreeCases)
{
    struct Case {
        const char* name;
        std::vector<std::string> policy;
        bool handled;
        bool printed;
        bool notice;
    } cases[] = {
        { "allowPrinting 1 does nothing", { "allowPrinting=1" }, false, false, false },
        { "2 with the print app sends it", { "allowPrinting=2" }, true, true, false },
        { "2 without it says it is missing", { "allowPrinting=2", "securePrintApp=org.example.absent" }, true, false,
            true },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Every case begins with an empty root. Without this the job printed by the second case
        // would still lie in the outbox and fail the third, which expects none.
        m_delegate.reset();
        m_container.reset();
        fs::remove_all(m_scratch + "/root");
        UIApplication::reset();
        UIApplication::setRunLoop(&m_loop);
        Open(each.policy);
        ASSERT_TRUE(m_delegate);
        EXPECT_EQ(m_delegate->shouldShowVeskPrintInterfaceForPath("/Documents/Plan.txt"), each.handled);
        // The stand-in print app answers on the bus's thread.
        std::vector<std::string> jobs;
        // When a job is due this waits up to 500 rounds of at least 10 ms, about 5 seconds, and
        // stops at the first job found. When none is due it still runs all 20 rounds, so that an
        // unwanted job has time to show up.
        for (int i = 0; i < (each.printed ? 500 : 20) && jobs.empty(); ++i) {
            turns();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            jobs = printed();
        }
        EXPECT_EQ(!jobs.empty(), each.printed);
        if (!jobs.empty()) {
            std::ifstream in(jobs[0], std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "print me");
        }
        bool notice = false;
        for (const Ref<UIAlertView>& alert : UIApplication::presentedAlerts())
            notice = notice || alert->title() == "Secure Print Not Installed";
        EXPECT_EQ(notice, each.notice);
    }
}

TEST_F(SecurePrintTest, TheProviderLookUpAnswersOnlyAnAppThatProvidesTheService)
{
    Open({ "allowPrinting=2" });
    const ContainerService* transfer = m_container->policy().current()->service("transferFile");
    ASSERT_TRUE(transfer);
    const std::string app = m_container->policy().current()->securePrintApp;
    // The look-up succeeds only for the policy's own print app. Another app, an unknown service
    // and, for the request itself, an empty app each have to be refused.
    EXPECT_TRUE(m_delegate->applicationBundleIDFromService(transfer->identifier, transfer->version, app));
    EXPECT_FALSE(m_delegate->applicationBundleIDFromService(transfer->identifier, transfer->version, "org.other"));
    EXPECT_FALSE(m_delegate->applicationBundleIDFromService("org.no.such.service", "", app));
    EXPECT_FALSE(m_delegate->sendPrintRequest("/Documents/Plan.txt", ""));
}

// While the app runs over a container its feature gates follow that
// container's policy file, read again when the file changes; a value the
// embedding forces still wins, and without the app nothing is allowed.
TEST_F(SecurePrintTest, TheAppsFeatureGatesFollowTheContainersPolicy)
{
    // Forced policy values are kept outside the fixture, so any left by an earlier test must be
    // cleared before the gates can show the container's policy.
    ResetApplicationConfigurationAndPolicy();
    Open({ "enableSaveAs=false", "allowPrinting=2", "enableInsertPhoto=true", "copyPasteOn=1" });
    EXPECT_FALSE(IsFeatureEnabled(kFeatureSaveAs));
    EXPECT_TRUE(IsFeatureEnabled(kFeaturePrinting));
    EXPECT_EQ(ApplicationPolicyValue("allowPrinting"), 2);
    EXPECT_TRUE(IsFeatureEnabled(kFeatureInsertPhoto));
    EXPECT_FALSE(IsFeatureEnabled(kFeatureOpenHandedOverFile));

    // The new document is built from the defaults, so it also drops the four assignments above:
    // saving a copy and opening a handed-over file become allowed although only allowPrinting is
    // set. The container is not reopened, so the gates must notice the rewritten file themselves.
    JSONValue document = ContainerPolicy::DefaultDocument();
    std::string why;
    ASSERT_TRUE(ContainerPolicy::SetKey(document, "allowPrinting=0", &why)) << why;
    ASSERT_TRUE(m_container->policy().write(document));
    EXPECT_TRUE(IsFeatureEnabled(kFeatureSaveAs));
    EXPECT_FALSE(IsFeatureEnabled(kFeaturePrinting));
    EXPECT_TRUE(IsFeatureEnabled(kFeatureOpenHandedOverFile));

    // The policy file allows this feature at this point, so a false answer can come only from the
    // forced 0.
    SetApplicationPolicyValue("enableSaveAs", 0);
    EXPECT_FALSE(IsFeatureEnabled(kFeatureSaveAs));
    // The forced value has to go first; otherwise the refusal of kFeatureSaveAs below could be due
    // to it and not to the missing delegate.
    ResetApplicationConfigurationAndPolicy();

    // The container stays open with its policy in place, so it is the end of the delegate that
    // closes the gates.
    m_delegate.reset();
    EXPECT_FALSE(IsFeatureEnabled(kFeatureSaveAs));
    EXPECT_FALSE(IsFeatureEnabled(kFeatureInsertPhoto));
}

} // namespace
} // namespace kelmo
