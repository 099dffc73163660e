// The toolkit classes round the shell: the badge bar button item and its
// numeric badge, the master-detail split controller's per-orientation
// panes, gestures and toggle button, and the web view that passes the
// standard edit actions to its internal browser view. Renders are
// compared with golden images.

#include "App/Classes/Animations/Jub/JubWebView.h"
#include "App/Classes/Animations/Jub/SplitViewController.h"
#include "App/Classes/Animations/Jub/UIBadgeBarButtonItem.h"
#include "Graphics/RasterCompare.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

// Renders the window, always writes the picture to the build tree, then either replaces the golden
// image or compares with it. An ASSERT that fails in here returns from this function only, so the
// calling test carries on.
void ExpectGolden(UITestHarness& harness, const std::string& stem)
{
    const fs::path golden = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "golden";
    const fs::path out = fs::path(KELMO_BINARY_DIR) / "app-toolkit";
    fs::create_directories(out);
    const std::string name = stem + ".png";
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    // Written before the comparison, so a failing run leaves its picture next to the diff.
    ASSERT_TRUE(image->WritePNG((out / name).string()));
    // Any value counts, even an empty one, since only the variable's presence is tested. In this
    // mode the function returns without comparing, so a changed rendering does not fail.
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        fs::create_directories(golden);
        ASSERT_TRUE(image->WritePNG((golden / name).string()));
        return;
    }
    const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
    // A width of zero stands for a golden image that could not be read, and the message says how
    // to make one.
    ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
    const RasterCompare::Counts counts
        = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / (stem + "-diff.png"));
    EXPECT_EQ(counts.strict, 0) << "see " << (out / name);
}

// ---- Badge bar button item ----

TEST(UIBadgeBarButtonItem, NoBadgeForZeroOrLessAndTheBadgeAtTheTopRightOtherwise)
{
    // The rows cover both sides of zero and both ends of int32_t. A null text means no badge is
    // expected, and larger numbers are grouped by thousands, so 1234 reads "1,234".
    struct Case {
        int32_t count;
        const char* text;
    } cases[] = {
        { 0, nullptr },
        { -1, nullptr },
        { std::numeric_limits<int32_t>::min(), nullptr },
        { 7, "7" },
        { 1234, "1,234" },
        { std::numeric_limits<int32_t>::max(), "2,147,483,647" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        int taps = 0;
        UIBarButtonItem* sender = nullptr;
        Ref<UIBadgeBarButtonItem> item
            = UIBadgeBarButtonItem::initWithTitle("Inbox", c.count, [&](UIBarButtonItem& from) {
                  ++taps;
                  sender = &from;
              });
        ASSERT_TRUE(item->customView);
        // The container holds the toolbar with its single button and, for positive counts, the
        // badge as a second subview.
        UIView& container = *item->customView;
        EXPECT_EQ(container.frame().height, 44);
        const double W = container.frame().width;
        EXPECT_EQ(item->toolbar().items().size(), 1u);
        EXPECT_EQ(item->button().style, UIBarButtonItem::Style::kBordered);
        EXPECT_EQ(item->button().title, "Inbox");
        item->button().tap();
        EXPECT_EQ(taps, 1);
        // The inner button is what gets tapped, but the handler is given the badge item as sender,
        // the object its owner knows.
        EXPECT_EQ(sender, item.get());
        if (!c.text) {
            // For zero or less the badge is not created at all, as opposed to being hidden, so the
            // container has one subview.
            EXPECT_EQ(item->badge(), nullptr);
            EXPECT_EQ(container.subviews().size(), 1u);
            continue;
        }
        NumericBadgeView* badge = item->badge();
        ASSERT_TRUE(badge);
        EXPECT_EQ(String::Create(badge->text())->UTF8(), c.text);
        ASSERT_EQ(container.subviews().size(), 2u);
        // Later subviews are drawn over earlier ones, so the badge has to come second to lie on
        // top of the button.
        EXPECT_EQ(container.subviews()[1], badge);
        const GraphicsSize size = badge->badgeSize();
        // The badge sticks out of the container on purpose. With W = 80 and a badge 20 wide, x is
        // 65 and the frame is 22 wide, so it ends at 87, 7 points past the right edge.
        EXPECT_DOUBLE_EQ(badge->frame().x, W - size.width + 5);
        EXPECT_DOUBLE_EQ(badge->frame().y, 0);
        EXPECT_DOUBLE_EQ(badge->frame().width, size.width + 2);
        EXPECT_DOUBLE_EQ(badge->frame().height, size.height + 2);
        // Wider counts make wider badges, never narrower than high.
        EXPECT_GE(size.width, size.height);
    }
}

TEST(UIBadgeBarButtonItem, Renders)
{
    UITestHarness harness;
    harness.window().setBackgroundColor(GraphicsColor { 0.9, 0.9, 0.9, 1 });
    Ref<UIToolbar> bar = UIToolbar::Create({ 0, 100, harness.window().bounds().width, 44 });
    harness.window().addSubview(*bar);
    Ref<UIBadgeBarButtonItem> seven = UIBadgeBarButtonItem::initWithTitle("Inbox", 7, nullptr);
    Ref<UIBadgeBarButtonItem> many = UIBadgeBarButtonItem::initWithTitle("Outbox", 1234, nullptr);
    // A one-digit and a grouped four-digit badge share one picture, so both widths are covered.
    bar->setItems({ *seven, *many });
    harness.advance(0.1);
    ExpectGolden(harness, "badge-items");
}

// ---- Master-detail split controller ----

class SplitViewControllerTest : public ::testing::Test {
protected:
    // The tablet profile gives the 768 by 1024 screen that the pane positions in these tests are
    // worked out from.
    SplitViewControllerTest() : m_harness(UIScreenProfile::Tablet()) { }
    // The orientation belongs to the shared main screen and outlives the fixture, so it is put
    // back for whichever test runs next.
    void TearDown() override
    {
        m_harness.window().setRootViewController(nullptr);
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
    }
    // Builds the whole screen for one orientation. The order matters: the orientation decides the
    // screen's bounds, the window takes its frame from them, and only then is the split controller
    // put in the window.
    void make(UIInterfaceOrientation orientation)
    {
        UIScreen::mainScreen().setOrientation(orientation);
        m_harness.window().setFrame(UIScreen::mainScreen().bounds());
        m_masterRoot = BaseViewController::Create();
        m_masterRoot->title = "Master";
        m_detailRoot = BaseViewController::Create();
        m_detailRoot->title = "Detail";
        m_master = UINavigationController::controllerWithRootViewController(*m_masterRoot);
        m_detail = UINavigationController::controllerWithRootViewController(*m_detailRoot);
        // Different background colours let the golden images show where each pane ends.
        m_master->view()->setBackgroundColor(GraphicsColor { 0.8, 0.85, 0.95, 1 });
        m_detailRoot->view()->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
        m_split = SplitViewController::splitControllerWithMasterNavigationController(*m_master, *m_detail);
        m_harness.window().setRootViewController(m_split.get());
        m_harness.advance(0.1);
    }
    UIBarButtonItem* toggle()
    {
        // Looked up by tag on every call, so the tests see the button as it is now. It is null
        // when the detail's root screen has none.
        return m_detailRoot->navigationItem().leftBarButtonItemWithTag(SplitViewController::kToggleButtonTag);
    }
    // Declared first and so destroyed last, after the controllers below have dropped their
    // references.
    UITestHarness m_harness;
    RefPtr<BaseViewController> m_masterRoot, m_detailRoot;
    RefPtr<UINavigationController> m_master, m_detail;
    RefPtr<SplitViewController> m_split;
};

TEST_F(SplitViewControllerTest, LandscapeShowsTheMasterBesideTheDetail)
{
    make(UIInterfaceOrientation::kLandscapeLeft);
    EXPECT_EQ(SplitViewController::singleton(), m_split.get());
    EXPECT_EQ(m_split->masterHolder()->frame().x, 0);
    EXPECT_EQ(m_split->masterHolder()->frame().width, 320);
    EXPECT_EQ(m_split->detailHolder()->frame().x, 321);
    // The master takes 0 to 320 and one point is left as a gap, so the detail starts at 321 and
    // gets the remaining 703.
    EXPECT_EQ(m_split->detailHolder()->frame().width, 1024 - 321);
    EXPECT_EQ(m_split->detailMask()->alpha(), 0);
    ASSERT_TRUE(toggle());
    // The title shows what a tap would do: "<<<" while the master is shown, ">>>" while it is
    // hidden.
    EXPECT_EQ(toggle()->title, "<<<");
    ExpectGolden(m_harness, "split-landscape-beside");
}

TEST_F(SplitViewControllerTest, PortraitHidesTheMasterAndToggleSlidesItOverTheDimmedDetail)
{
    make(UIInterfaceOrientation::kPortrait);
    // Hidden means moved left by the master's own width, just out of sight, while the detail takes
    // the full 768.
    EXPECT_EQ(m_split->masterHolder()->frame().x, -320);
    EXPECT_EQ(m_split->detailHolder()->frame().x, 0);
    EXPECT_EQ(m_split->detailHolder()->frame().width, 768);
    EXPECT_EQ(toggle()->title, ">>>");
    ExpectGolden(m_harness, "split-portrait-hidden");
    toggle()->tap();
    // Waits a little longer than the slide lasts, so the frames are read at rest and not in
    // mid-animation.
    m_harness.advance(SplitViewController::kPaneSeconds + 0.05);
    EXPECT_EQ(m_split->masterHolder()->frame().x, 0);
    EXPECT_DOUBLE_EQ(m_split->detailMask()->alpha(), 0.7);
    // The mask has to take touches: the tap at (600, 600) further down lands right of the
    // 320-point master and must close it.
    EXPECT_TRUE(m_split->detailMask()->isUserInteractionEnabled());
    EXPECT_EQ(toggle()->title, "<<<");
    // Shown in portrait: shown for landscape too.
    EXPECT_TRUE(m_split->masterVisibleInOrientations(SplitViewController::kLandscapeGroup));
    ExpectGolden(m_harness, "split-portrait-overlay");
    // A tap on the dimmed detail hides it again.
    m_harness.tap({ 600, 600 });
    m_harness.advance(SplitViewController::kPaneSeconds + 0.05);
    EXPECT_EQ(m_split->masterHolder()->frame().x, -320);
    EXPECT_EQ(m_split->detailMask()->alpha(), 0);
}

TEST_F(SplitViewControllerTest, SwipesFollowTheGroupsGestureSwitch)
{
    make(UIInterfaceOrientation::kPortrait);
    // A swipe is recognised only when it would change something: right to show a hidden master,
    // left to hide a shown one. The last row repeats the first with gestures off.
    struct Case {
        const char* what;
        bool allowed;
        bool shown;
        bool right;
        bool recognised;
    } cases[] = {
        { "right swipe, hidden", true, false, true, true },
        { "left swipe, hidden", true, false, false, false },
        { "left swipe, shown", true, true, false, true },
        { "right swipe, shown", true, true, true, false },
        { "right swipe, hidden, gestures off", false, false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both settings are made anew for each row, since the answer depends on both and the row
        // before left its own values.
        m_split->setGesturesAllowed(c.allowed);
        m_split->setMasterVisible(c.shown);
        UIGestureRecognizer& swipe = c.right ? static_cast<UIGestureRecognizer&>(*m_split->rightGesture())
                                             : static_cast<UIGestureRecognizer&>(*m_split->leftGesture());
        EXPECT_EQ(m_split->shouldRecognizeGesture(swipe), c.recognised);
    }
    // The tap only over a shown overlay; a recogniser of another view never.
    m_split->setMasterVisible(true);
    // The last row left gestures switched off, and the tap is still recognised: the switch governs
    // the swipes and not the tap.
    EXPECT_TRUE(m_split->shouldRecognizeGesture(*m_split->tapGesture()));
    // Beside the detail there is no overlay to dismiss, so the same tap is refused although the
    // master is still shown.
    m_split->setMasterMode(SplitViewController::kModeBeside);
    EXPECT_FALSE(m_split->shouldRecognizeGesture(*m_split->tapGesture()));
    Ref<UITapGestureRecognizer> other = UITapGestureRecognizer::Create();
    EXPECT_FALSE(m_split->shouldRecognizeGesture(*other));
    // A real right swipe with the master hidden and gestures on shows it.
    m_split->setMasterMode(SplitViewController::kModeOverlay);
    m_split->setMasterVisible(false);
    // Needed because the last row of the table turned gestures off. The wait after it lets the
    // panes settle before the real drag.
    m_split->setGesturesAllowed(true);
    m_harness.advance(0.5);
    m_harness.drag({ 300, 500 }, { 450, 500 }, 0.2, 8);
    m_harness.advance(0.5);
    EXPECT_TRUE(m_split->masterVisible());
}

TEST_F(SplitViewControllerTest, SettingsPerGroupAndRotation)
{
    make(UIInterfaceOrientation::kPortrait);
    // Landscape's mode changed in portrait: stored, nothing moves.
    m_split->setMasterMode(SplitViewController::kModeOverlay, SplitViewController::kLandscapeGroup);
    EXPECT_EQ(m_split->masterHolder()->frame().x, -320);
    EXPECT_EQ(m_split->masterModeInOrientations(SplitViewController::kLandscapeGroup), 3);
    // Portrait reads 3 without having been set here, so overlay is the mode it starts with.
    EXPECT_EQ(m_split->masterModeInOrientations(SplitViewController::kPortraitGroup), 3);
    // Readers of a set naming neither group.
    EXPECT_EQ(m_split->masterModeInOrientations(4), 0);
    EXPECT_TRUE(m_split->masterVisibleInOrientations(4));
    EXPECT_FALSE(m_split->gesturesAllowedInOrientations(4));
    // The rotation applies landscape's state (shown, now overlay).
    m_split->setMasterMode(SplitViewController::kModeBeside, SplitViewController::kLandscapeGroup);
    // Called by hand while the screen still reports portrait, so the panes have to follow the
    // orientation passed in.
    m_split->willRotateToInterfaceOrientation(3, 0);
    EXPECT_EQ(m_split->masterHolder()->frame().x, 0);
    EXPECT_EQ(m_split->detailHolder()->frame().x, 321);
    // Hidden in landscape: hidden for portrait too.
    UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kLandscapeLeft);
    // Portrait is first made visible, so finding it hidden afterwards can only be the work of
    // toggleMaster.
    m_split->setMasterVisible(true, SplitViewController::kPortraitGroup);
    m_split->toggleMaster();
    EXPECT_FALSE(m_split->masterVisibleInOrientations(SplitViewController::kLandscapeGroup));
    EXPECT_FALSE(m_split->masterVisibleInOrientations(SplitViewController::kPortraitGroup));
    m_harness.advance(0.3);
    ExpectGolden(m_harness, "split-landscape-hidden");
}

TEST_F(SplitViewControllerTest, AMissingToggleButtonIsSaidAndASecondLoadIsReported)
{
    make(UIInterfaceOrientation::kPortrait);
    // Another screen on the detail: its top has no toggle button.
    Ref<BaseViewController> pushed = BaseViewController::Create();
    m_detail->pushViewController(*pushed, false);
    // Capturing starts right before the one call under test, because the text is compared whole
    // and any earlier output would spoil the match.
    testing::internal::CaptureStdout();
    m_split->updatePanes();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "button not found, check logic\n");
    UIView* holder = m_split->masterHolder();
    m_split->viewDidLoad();
    // The same pointer means the second load kept the existing panes and did not build a new set
    // over them.
    EXPECT_EQ(m_split->masterHolder(), holder);
    // The fixture and the window each hold a reference, and both must go before the controller is
    // destroyed. The singleton then reads null, so it does not keep the controller alive itself.
    m_split = nullptr;
    m_harness.window().setRootViewController(nullptr);
    EXPECT_EQ(SplitViewController::singleton(), nullptr);
}

// ---- The web view's edit actions ----

TEST(JubWebView, EditActionsReachTheInternalViewAndOwnActionsStay)
{
    UITestHarness harness;
    Ref<JubWebView> web = JubWebView::Create({ 0, 0, 320, 400 });
    harness.window().addSubview(*web);
    web->webView().loadHTMLString("<p>Copied through the internal view</p>", "");
    // The load's passes run one per turn of the loop.
    for (int i = 0; i < 4; ++i)
        harness.advance(0);
    ASSERT_TRUE(web->webView().content());
    // Before the wake-up nothing is forwarded.
    EXPECT_FALSE(web->canPerformAction("copy:", nullptr));
    // Called by hand because the view was made in code. This is the step that fills the list of
    // forwarded actions.
    web->awakeFromNib();
    EXPECT_EQ(web->forwardedActions().size(), JubWebView::kEditActions.size());
    ASSERT_EQ(web->JubinternalView(), &web->webView().documentView());
    // The general pasteboard is shared, so it is emptied first. Text found later must then come
    // from this copy.
    UIPasteboard::generalPasteboard().setString("");
    // Selecting comes first, since copy takes the current selection.
    EXPECT_TRUE(web->performAction("selectAll:", nullptr));
    EXPECT_TRUE(web->performAction("copy:", web.get()));
    // value_or turns a missing string into an empty one, so an empty pasteboard fails the check
    // and does not throw.
    EXPECT_NE(UIPasteboard::generalPasteboard().string().value_or("").find("Copied through"), std::string::npos);
    // The internal view refuses the other actions, and so the web view does.
    EXPECT_FALSE(web->canPerformAction("toggleBoldface:", nullptr));
    // A second wake-up adds nothing.
    web->awakeFromNib();
    EXPECT_EQ(web->forwardedActions().size(), JubWebView::kEditActions.size());

    class OwnCopy final : public JubWebView {
    public:
        OwnCopy() : JubWebView({ 0, 0, 100, 100 }) { }
        // Claims "copy:" as the subclass's own action, which keeps it out of the forwarded list.
        bool implementsOwnAction(std::string_view action) const override { return action == "copy:"; }
    };
    Ref<OwnCopy> own = adoptRef(new OwnCopy());
    // Fills the list directly, without the wake-up. It runs on the finished object, when the
    // override above is in force; from the base's constructor the virtual call would not reach it.
    own->avoidCutAndPasteDeliveryBug();
    EXPECT_EQ(own->forwardedActions().count("copy:"), 0u);
    // Exactly one action is missing, so the subclass's claim did not affect the others.
    EXPECT_EQ(own->forwardedActions().size(), JubWebView::kEditActions.size() - 1);
}

} // namespace
