// The app's PDF documents in their viewer: the bytes handed to the web
// view and let go, the pages fitted, the first page at its top edge after
// the load; the copyright line and the message.

#include "App/Classes/UI/Shell/InformationScreens.h"
#include "App/Classes/UI/SmallShell/HelpViewController.h"
#include "App/Classes/iPhone/QuvPDFViewController.h"
#include "Platform/UI/UIAlertController.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace informationscreens {
namespace {

// Each test starts with the recorded alerts cleared and a root controller inside a navigation
// controller on a visible window, since the screens are presented over m_root and need a window to
// appear in.
class InformationScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        UIAlertController::reset();
        m_root = UIViewController::Create();
        m_navigation = BaseNavigationController::controllerWithRootViewController(*m_root);
        m_harness.window().setRootViewController(m_navigation.get());
        m_harness.window().makeKeyAndVisible();
        m_harness.advance(0.1);
    }
    void wait(double seconds)
    {
        m_harness.advance(seconds);
        // Zero-length turns after the clock has moved let work that a callback queues for a later
        // turn run as well; six of them cover several such steps in a row.
        for (int i = 0; i < 6; ++i)
            m_harness.advance(0);
    }
    QuvPDFViewController* viewer() const
    {
        // A document may be presented by the root or by the navigation controller around it, so
        // both are asked, the root first. Null means that no navigation controller with this
        // viewer on top is up, which is how a test sees that it has closed.
        UIViewController* over = m_root->presentedViewController() ? m_root->presentedViewController()
                                                                   : m_navigation->presentedViewController();
        auto* presented = dynamic_cast<UINavigationController*>(over);
        return presented ? dynamic_cast<QuvPDFViewController*>(presented->topViewController()) : nullptr;
    }
    UITestHarness m_harness;
    RefPtr<UIViewController> m_root;
    RefPtr<BaseNavigationController> m_navigation;
};

TEST_F(InformationScreens, TheLegalDocumentsOpenAsPDF)
{
    // The title and the text are checked apart: the licence has "License" in its title and
    // "Licence" in its pages, so finding the text shows that the right PDF was loaded.
    struct Case {
        const char* what;
        bool (*show)(UIViewController&);
        const char* title;
        const char* text;
    } const cases[] = {
        { "licence", ShowEULA, "End User License Agreement", "End User Licence" },
        { "privacy", ShowPrivacyPolicy, "Privacy Policy", "Privacy Policy" },
        { "open source", ShowOpenSourceStatement, "Open Source Statement", "zlib" },
        { "user guide", ShowUserGuide, "User Guide", "Kelmo Office - User Guide" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.show(*m_root));
        wait(1);
        QuvPDFViewController* shown = viewer();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->title, c.title);
        EXPECT_FALSE(shown->data()) << "the bytes are let go once the web view has them";
        ASSERT_TRUE(shown->webView()->content());
        EXPECT_EQ(shown->webView()->content()->kind(), WebContent::Kind::kPDF);
        EXPECT_TRUE(shown->webView()->scalesPageToFit());
        EXPECT_NE(shown->webView()->content()->plainText().find(c.text), std::string::npos);
        // Each document is closed through its own button, so the next one is presented over a bare
        // root.
        UIBarButtonItem* done = shown->navigationItem().rightBarButtonItem();
        ASSERT_TRUE(done && done->action);
        done->action(*done);
        wait(1);
        EXPECT_FALSE(viewer());
    }
}

TEST_F(InformationScreens, TheFirstPageStartsUnderTheBar)
{
    ASSERT_TRUE(ShowEULA(*m_root));
    QuvPDFViewController* shown = viewer();
    ASSERT_TRUE(shown);
    UIScrollView& scroll = shown->webView()->scrollView();
    // With a 64-point inset at the top, an offset of -64 puts the page's top edge just below the
    // bar. Starting from 40 makes sure that the correction, and not the initial position, gives
    // that result.
    scroll.setContentInset({ 64, 0, 0, 0 });
    scroll.setContentOffset({ 0, 40 });
    wait(0.005);
    m_harness.advance(QuvPDFViewController::kFixOffsetSeconds);
    m_harness.advance(0.05);
    EXPECT_EQ(scroll.contentOffset().y, -64);
}

TEST_F(InformationScreens, TheAppTexts)
{
    EXPECT_EQ(AppCopyrightString()->UTF8(), "Copyright the Kelmo Office authors");
    ShowMessage("Title", "Text");
    ASSERT_FALSE(m_harness.alerts().empty());
    EXPECT_EQ(m_harness.alerts().back()->title(), "Title");
    EXPECT_EQ(m_harness.alerts().back()->buttonTitles(), std::vector<std::string> { "OK" });
}

} // namespace
} // namespace informationscreens
} // namespace kelmo
