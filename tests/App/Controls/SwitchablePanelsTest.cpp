// The tabbed panel base and the segments navigation controller through the
// UI test harness: selection against page, the switch, the layout under a
// navigation bar, the clearing of a page at each appearance, the stack the
// segments controller replaces, the refusals of a panel without pages or a
// page index outside them, and golden renders of a three-page panel in the
// pad's popover and pushed on the phone. Regenerate the goldens with
//   KELMO_UPDATE_GOLDEN=1 build/test/tests/ControlsTests --gtest_filter='*Switchable*'

#include "App/Classes/Animations/Jub/PopoverClasses.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/UI/Choosers/SegmentsNavigationController.h"
#include "App/Classes/UI/Choosers/SwitchableViewController.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/Controls/ControlsTestSupport.h"

#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace kelmo {
namespace switchable_panels_test {

// The idiom checks are cached per process: each test sets its own.
class Idiom {
public:
    // Both members are ready before this body runs, so m_idiomBefore has read the idiom before
    // SetIdiom replaces it here. Tests declare Idiom as their first local, which makes it the last
    // one destroyed, after their panels' references are gone.
    explicit Idiom(const UIScreenProfile& profile) : harness(profile)
    {
        // Two outcomes only: a profile that is not kPad is run as a phone.
        DeviceInfo::SetIdiom(profile.idiom == UIUserInterfaceIdiom::kPad ? DeviceInfo::InterfaceIdiom::Pad
                                                                         : DeviceInfo::InterfaceIdiom::Phone);
        // Has to follow SetIdiom. Checks such as IsIPadTarget() would otherwise keep answering for
        // the test that ran before in the same process.
        ResetCachedSystemChecks();
    }
    ~Idiom()
    {
        // The screen comes down while the harness still exists and the test's idiom is still set.
        // The second of harness time lets the removal run its course before the idiom and its
        // cached checks go back for the next test.
        harness.window().setRootViewController(nullptr);
        harness.advance(1);
        DeviceInfo::SetIdiom(m_idiomBefore);
        ResetCachedSystemChecks();
    }
    UITestHarness harness;

private:
    const DeviceInfo::InterfaceIdiom m_idiomBefore = DeviceInfo::Idiom();
};

// Builds a page that can be told apart in a render by its words and colour. The 100 by 100 frame
// is only a start: switching to the page gives it the container's bounds, which is why the label
// may be wider than the page is here.
Ref<UIView> Page(const char16_t* words, GraphicsColor colour)
{
    Ref<UIView> page = UIView::Create({ 0, 0, 100, 100 });
    page->setBackgroundColor(colour);
    Ref<UILabel> label = UILabel::Create({ 20, 20, 200, 30 });
    label->setText(words);
    page->addSubview(label);
    return page;
}

// A panel as the contract has it: three titled pages, page 0 on show.
class ThreePagePanel final : public SwitchableViewController {
public:
    static Ref<ThreePagePanel> Create() { return adoptRef(new ThreePagePanel()); }
    // The base runs first because it creates the segmented control and the container used below.
    // Segments go in by the order of the constructor's appendView calls, so segment i stands for
    // page i. The last two calls are both needed: the first moves the highlight, the second puts
    // the page into the container.
    void loadView() override
    {
        SwitchableViewController::loadView();
        UISegmentedControl* control = GetSegmentedControl();
        control->insertSegmentWithTitle(u"Fill", 0);
        control->insertSegmentWithTitle(u"Line", 1);
        control->insertSegmentWithTitle(u"Text", 2);
        setSelectedPageIndex(0);
        switchToViewAtIndex(0);
    }

private:
    // The pages are appended before the view is loaded. With an empty list the switch to page 0 in
    // loadView would be refused and the panel would come up blank.
    ThreePagePanel()
    {
        preferredContentSize = { 320, 480 };
        appendView(Page(u"Fill page", { 1, 0.9, 0.8, 1 }));
        appendView(Page(u"Line page", { 0.8, 0.9, 1, 1 }));
        appendView(Page(u"Text page", { 0.85, 1, 0.85, 1 }));
    }
};

// Counts its clearShapes calls, so a test can tell one clearing from two and see that a page out
// of sight got none.
class ClearingPage final : public UIView, public ClearsWhenShown {
public:
    static Ref<ClearingPage> Create() { return adoptRef(new ClearingPage()); }
    void clearShapes() override { ++cleared; }
    int cleared = 0;

private:
    ClearingPage() : UIView({ 0, 0, 50, 50 }) { }
};

TEST(SwitchablePanel, SelectionMovesOnlyTheHighlightUntilASwitch)
{
    Idiom idiom(UIScreenProfile::Tablet());
    Ref<ThreePagePanel> panel = ThreePagePanel::Create();
    Ref<TintedNavigationController> navigation = TintedNavigationController::controllerWithRootViewController(*panel);
    idiom.harness.window().setRootViewController(navigation.get());
    idiom.harness.advance(0.5);
    // A plain pointer is enough, as the panel's own list keeps the page alive after it leaves the
    // container.
    UIView* first = panel->views()[0].get();
    ASSERT_EQ(panel->pageOnShow(), first);
    // Control and page disagree on purpose from here until the switch: segment 2 is highlighted
    // while page 0 is still in the container.
    panel->setSelectedPageIndex(2);
    EXPECT_EQ(panel->GetSegmentedControl()->selectedSegmentIndex(), 2);
    EXPECT_EQ(panel->pageOnShow(), first);
    EXPECT_TRUE(panel->switchToViewAtIndex(2));
    EXPECT_EQ(panel->pageOnShow(), panel->views()[2].get());
    // One subview means that the old page was taken out, not just covered by the new one.
    EXPECT_EQ(panel->GetViewContainer()->subviews().size(), 1u);
    // A tap on a segment does both.
    UISegmentedControl& control = *panel->GetSegmentedControl();
    const GraphicsRect second = control.rectForSegmentAtIndex(1);
    // The segment's rectangle is in the control's own coordinates, so its middle is converted by
    // pointInView before the tap. Going through the window tests the wiring from touch to action,
    // which the direct calls above bypass.
    idiom.harness.tap(idiom.harness.pointInView(control, { second.x + second.width / 2, second.height / 2 }));
    EXPECT_EQ(control.selectedSegmentIndex(), 1);
    EXPECT_EQ(panel->pageOnShow(), panel->views()[1].get());
}

TEST(SwitchablePanel, SwitchingToThePageOnShowResetsItsFrame)
{
    Idiom idiom(UIScreenProfile::Tablet());
    Ref<ThreePagePanel> panel = ThreePagePanel::Create();
    // Asking for the view is what loads it. ThreePagePanel's loadView then puts page 0 into the
    // container, so the switch below targets a page that is already there.
    panel->view();
    UIView& page = *panel->views()[0];
    // A frame that matches no container bounds, so that the reset can be seen.
    page.setFrame({ 7, 9, 11, 13 });
    Ref<UIView> other = UIView::Create({ 0, 0, 5, 5 });
    // A switch to the page on show still counts as done and returns true. It must refit the page
    // without adding it a second time, hence the single subview checked at the end.
    EXPECT_TRUE(panel->switchToViewAtIndex(0));
    const GraphicsRect bounds = panel->GetViewContainer()->bounds();
    EXPECT_EQ(page.frame(), (GraphicsRect { 0, 0, bounds.width, bounds.height }));
    EXPECT_EQ(page.superview(), panel->GetViewContainer());
    EXPECT_EQ(panel->GetViewContainer()->subviews().size(), 1u);
}

TEST(SwitchablePanel, LayoutUnderANavigationBar)
{
    Idiom idiom(UIScreenProfile::Tablet());
    Ref<ThreePagePanel> panel = ThreePagePanel::Create();
    Ref<TintedNavigationController> navigation = TintedNavigationController::controllerWithRootViewController(*panel);
    // 444 points are the 44 of the bar and 400 for the screen below it.
    navigation->view()->setFrame({ 0, 0, 320, 444 });
    idiom.harness.advance(0.1);
    // An assertion, since the frames expected below are worked out from a bar of exactly 44
    // points.
    ASSERT_EQ(navigation->navigationBar().frame().height, 44);
    // A view reaching under the bar, 400 points high: the bar covers 44.
    panel->view()->setFrame({ 0, 0, 320, 400 });
    // Called directly, so the frames can be read at once without advancing the harness.
    panel->layoutViews();
    // The view starts at 0 and the bar ends at 44, so the container begins at 44 and keeps 400 -
    // 44 = 356 points.
    EXPECT_EQ(panel->GetViewContainer()->frame(), (GraphicsRect { 0, 44, 320, 356 }));
    EXPECT_EQ(panel->GetSegmentedControl()->frame(), (GraphicsRect { 0, 0, 320, 30 }));
    // Laid out below the bar, as this navigation controller places its top
    // screen: nothing of the view is covered.
    panel->view()->setFrame({ 0, 44, 320, 400 });
    // The view's top at 44 meets the bar's lower edge, so the overlap is 0 and the container gets
    // all 400 points. Subtracting the bar's height regardless of the view's position would wrongly
    // give 356 here too.
    panel->layoutViews();
    EXPECT_EQ(panel->GetViewContainer()->frame(), (GraphicsRect { 0, 0, 320, 400 }));
    // Without a navigation controller there is no bar.
    Ref<ThreePagePanel> alone = ThreePagePanel::Create();
    // This view also starts at 0, as in the first case, yet keeps its full 200 points because
    // there is no bar to cover it.
    alone->view()->setFrame({ 0, 0, 300, 200 });
    alone->layoutViews();
    EXPECT_EQ(alone->GetViewContainer()->frame(), (GraphicsRect { 0, 0, 300, 200 }));
}

TEST(SwitchablePanel, LoadViewBuildsTheTaggedParts)
{
    struct Case {
        const char* name;
        // A function rather than a finished profile, so a profile is built only when its case
        // runs.
        UIScreenProfile (*profile)();
    };
    for (const Case& c : { Case { "pad", &UIScreenProfile::Tablet }, Case { "phone", &UIScreenProfile::Phone } }) {
        SCOPED_TRACE(c.name);
        // Scoped to the loop body: the pad's idiom is undone before the phone's case begins.
        Idiom idiom(c.profile());
        Ref<ThreePagePanel> panel = ThreePagePanel::Create();
        UIView& root = *panel->view();
        const GraphicsRect screen = UIScreen::mainScreen().bounds();
        // IsIPadTarget() is one of the cached checks, so this choice relies on Idiom having reset
        // them. The pad expects a fixed 320 by 480, the phone the size of its whole screen.
        const GraphicsSize want
            = IsIPadTarget() ? GraphicsSize { 320, 480 } : GraphicsSize { screen.width, screen.height };
        EXPECT_EQ(root.frame().width, want.width);
        EXPECT_EQ(root.frame().height, want.height);
        EXPECT_EQ(root.autoresizingMask(), 18u);
        ASSERT_TRUE(root.backgroundColor());
        const GraphicsColor background = *root.backgroundColor();
        EXPECT_DOUBLE_EQ(background.red, 0.9);
        EXPECT_DOUBLE_EQ(background.green, 0.9);
        EXPECT_DOUBLE_EQ(background.blue, 0.9);
        EXPECT_DOUBLE_EQ(background.alpha, 0.8);
        UISegmentedControl* control = panel->GetSegmentedControl();
        ASSERT_TRUE(control);
        EXPECT_EQ(control->tag(), 10001);
        EXPECT_EQ(control->segmentedControlStyle(), UISegmentedControlStyle::kBar);
        // The three segments come from ThreePagePanel's loadView; the base class supplies the
        // control.
        EXPECT_EQ(control->numberOfSegments(), 3u);
        SwitchableViewContainer* container = panel->GetViewContainer();
        ASSERT_TRUE(container);
        EXPECT_EQ(container->tag(), 10002);
        EXPECT_EQ(container->autoresizingMask(), 18u);
        EXPECT_EQ(container->viewController(), panel.get());
        EXPECT_FALSE(panel->automaticallyAdjustsScrollViewInsets);
    }
}

TEST(SwitchablePanel, AStylePageIsClearedAtEachAppearance)
{
    Idiom idiom(UIScreenProfile::Tablet());
    Ref<ClearingPage> style = ClearingPage::Create();
    Ref<ClearingPage> hidden = ClearingPage::Create();
    // The base class is used as it is, without segments or an explicit switch. The first count of
    // 1 therefore also shows that page 0 comes on show by itself.
    Ref<SwitchableViewController> panel = SwitchableViewController::initWithViews({ style, hidden });
    Ref<TintedNavigationController> navigation = TintedNavigationController::controllerWithRootViewController(*panel);
    idiom.harness.window().setRootViewController(navigation.get());
    idiom.harness.advance(0.5);
    EXPECT_EQ(style->cleared, 1);
    // Taking the root away and setting the same controller again makes a second appearance of the
    // same panel. The harness is advanced after each step so that the one has ended before the
    // other starts.
    idiom.harness.window().setRootViewController(nullptr);
    idiom.harness.advance(0.5);
    idiom.harness.window().setRootViewController(navigation.get());
    idiom.harness.advance(0.5);
    EXPECT_EQ(style->cleared, 2);
    // Only the page on show is cleared.
    EXPECT_EQ(hidden->cleared, 0);
    panel->switchToViewAtIndex(1);
    idiom.harness.window().setRootViewController(nullptr);
    idiom.harness.advance(0.5);
    idiom.harness.window().setRootViewController(navigation.get());
    idiom.harness.advance(0.5);
    EXPECT_EQ(style->cleared, 2);
    // Exactly 1 covers both the switch and the new appearance: if the switch cleared the page as
    // well, the count would be 2.
    EXPECT_EQ(hidden->cleared, 1);
}

TEST(SwitchablePanel, NoPagesOrAPageOutsideThemChangesNothing)
{
    Idiom idiom(UIScreenProfile::Tablet());
    Ref<SwitchableViewController> empty = SwitchableViewController::init();
    ASSERT_TRUE(empty->view());
    // A panel without pages still builds its container; it just stays empty.
    ASSERT_TRUE(empty->GetViewContainer());
    EXPECT_TRUE(empty->GetViewContainer()->subviews().empty());
    EXPECT_FALSE(empty->switchToViewAtIndex(0));
    EXPECT_TRUE(empty->GetViewContainer()->subviews().empty());

    Ref<ThreePagePanel> panel = ThreePagePanel::Create();
    panel->view();
    UIView* first = panel->views()[0].get();
    // With pages 0 to 2, these are one below the range, one past its end and one far outside it.
    for (long index : { -1L, 3L, 1000000L }) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(panel->switchToViewAtIndex(index));
        EXPECT_EQ(panel->pageOnShow(), first);
        // A refused switch must leave the old page in place, so the index has to be checked before
        // anything is removed.
        EXPECT_EQ(panel->GetViewContainer()->subviews().size(), 1u);
    }
    // A control with no selection sends -1 through the action.
    panel->GetSegmentedControl()->setSelectedSegmentIndex(UISegmentedControl::kNoSegment);
    panel->indexDidChangeForSegmentedControl(*panel->GetSegmentedControl());
    EXPECT_EQ(panel->pageOnShow(), first);
}

TEST(SwitchablePanel, TheContainerPushesOntoThePanelsStack)
{
    Idiom idiom(UIScreenProfile::Tablet());
    Ref<ThreePagePanel> panel = ThreePagePanel::Create();
    Ref<TintedNavigationController> navigation = TintedNavigationController::controllerWithRootViewController(*panel);
    idiom.harness.window().setRootViewController(navigation.get());
    idiom.harness.advance(0.5);
    Ref<UIViewController> sub = UIViewController::Create();
    panel->GetViewContainer()->pushViewController(*sub, false);
    EXPECT_EQ(navigation->topViewController(), sub.get());
    EXPECT_TRUE(sub->isViewLoaded());
    panel->GetViewContainer()->popViewControllerAnimated(false);
    EXPECT_EQ(navigation->topViewController(), panel.get());
    // A panel on no stack pushes nowhere.
    Ref<ThreePagePanel> alone = ThreePagePanel::Create();
    // The container exists only once the view is loaded, so this comes before the push.
    alone->view();
    alone->GetViewContainer()->pushViewController(*sub, false);
    // The pop above had already detached sub, so a parent found here could only come from this
    // push.
    EXPECT_EQ(sub->parentViewController(), nullptr);
    // The container does not keep its panel alive, nor point at it after.
    Ref<SwitchableViewContainer> container(*alone->GetViewContainer());
    // The assignment drops the last reference to the first panel, which is destroyed while the
    // container lives on through its own reference. Its link back must then read null rather than
    // dangle.
    alone = ThreePagePanel::Create();
    EXPECT_EQ(container->viewController(), nullptr);
}

// The title matters: the segments controller's test expects to find it as the text of the matching
// segment.
Ref<UIViewController> Titled(const char* title)
{
    Ref<UIViewController> controller = UIViewController::Create();
    controller->title = title;
    return controller;
}

TEST(SegmentsNavigation, ShowsTheFirstAndReplacesTheStack)
{
    Idiom idiom(UIScreenProfile::Phone());
    Ref<UIViewController> a = Titled("A"), b = Titled("B"), c = Titled("C");
    Ref<SegmentsNavigationController> navigation = SegmentsNavigationController::initWithViewControllers({ a, b, c });
    UISegmentedControl& control = navigation->segmentedControl();
    ASSERT_EQ(control.numberOfSegments(), 3u);
    EXPECT_EQ(control.titleForSegmentAtIndex(0), u"A");
    EXPECT_EQ(control.titleForSegmentAtIndex(2), u"C");
    EXPECT_EQ(control.segmentedControlStyle(), UISegmentedControlStyle::kBar);
    // Checked before any window is involved: creating the controller already selects segment 0,
    // makes A the whole stack and hands A the control as its title view.
    EXPECT_EQ(control.selectedSegmentIndex(), 0);
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->topViewController(), a.get());
    EXPECT_EQ(a->navigationItem().titleView.get(), &control);

    idiom.harness.window().setRootViewController(navigation.get());
    idiom.harness.advance(0.5);
    // A tap on C, as a person chooses it.
    UIView* shown = navigation->navigationBar().titleViewShown();
    // Compares identity, not looks: the tap below is aimed at this control, so it must be the very
    // view the bar displays.
    ASSERT_EQ(shown, &control);
    const GraphicsRect third = control.rectForSegmentAtIndex(2);
    idiom.harness.tap(idiom.harness.pointInView(control, { third.x + third.width / 2, third.height / 2 }));
    idiom.harness.advance(0.5);
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->topViewController(), c.get());
    EXPECT_EQ(c->navigationItem().titleView.get(), &control);
    // All screens share one control, so it has to leave A's navigation item when C receives it.
    EXPECT_EQ(a->navigationItem().titleView.get(), nullptr);
    EXPECT_EQ(a->parentViewController(), nullptr);
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(navigation->navigationBar().titleViewShown(), &control);
    // Back to A, then C again: each time the stack of one.
    control.setSelectedSegmentIndex(0);
    // The action is called by hand in place of a tap. The stack goes from C to A and back to C,
    // and its size of 1 shows that the choices replace the screen instead of piling up.
    navigation->segmentsController().indexDidChangeForSegmentedControl(control);
    control.setSelectedSegmentIndex(2);
    navigation->segmentsController().indexDidChangeForSegmentedControl(control);
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->topViewController(), c.get());
    // A segment without a controller changes nothing.
    control.setSelectedSegmentIndex(UISegmentedControl::kNoSegment);
    EXPECT_FALSE(navigation->segmentsController().indexDidChangeForSegmentedControl(control));
    EXPECT_EQ(navigation->topViewController(), c.get());
}

TEST(SegmentsNavigation, NoControllersShowsNothing)
{
    Idiom idiom(UIScreenProfile::Phone());
    Ref<SegmentsNavigationController> navigation = SegmentsNavigationController::initWithViewControllers({});
    EXPECT_EQ(navigation->segmentedControl().numberOfSegments(), 0u);
    EXPECT_TRUE(navigation->viewControllers().empty());
}

TEST(SegmentsNavigation, TheSegmentsControllerDoesNotKeepItsNavigationAlive)
{
    Idiom idiom(UIScreenProfile::Phone());
    // These references outlive the inner block, so both objects can still be used after their
    // navigation controller is gone.
    RefPtr<SegmentsController> segments;
    RefPtr<UISegmentedControl> control;
    {
        Ref<SegmentsNavigationController> navigation
            = SegmentsNavigationController::initWithViewControllers({ Titled("A"), Titled("B") });
        segments = &navigation->segmentsController();
        control = &navigation->segmentedControl();
    }
    EXPECT_EQ(segments->navigationController(), nullptr);
    control->setSelectedSegmentIndex(1);
    // Index 1 would be valid for the two controllers, so the refusal comes from the missing
    // navigation controller and not from the index.
    EXPECT_FALSE(segments->indexDidChangeForSegmentedControl(*control));
}

TEST(SwitchablePanel, GoldenInThePadsPopover)
{
    Idiom idiom(UIScreenProfile::Tablet());
    Ref<UIView> backdrop = UIView::Create(idiom.harness.window().bounds());
    backdrop->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    idiom.harness.window().addSubview(backdrop);
    Ref<ThreePagePanel> panel = ThreePagePanel::Create();
    Ref<TintedNavigationController> wrapper = TintedNavigationController::controllerWithRootViewController(*panel);
    Ref<BasePopoverController> popover = BasePopoverController::popoverWithContentViewController(*wrapper);
    // The size is asked of the panel itself, although the popover's content is the navigation
    // controller around it.
    popover->setPopoverContentSize(panel->contentSizeForViewInPopover());
    ASSERT_TRUE(popover->presentPopoverFromRect({ 600, 20, 40, 30 }, *backdrop, kUIPopoverArrowDirectionUp, false));
    idiom.harness.advance(0.5);
    // Both calls are needed for a consistent picture; with the first alone, the render would show
    // "Line" highlighted above the "Fill" page.
    panel->setSelectedPageIndex(1);
    panel->switchToViewAtIndex(1);
    idiom.harness.advance(0.1);
    controls_test::ExpectGolden(idiom.harness, "switchable-three-pages-pad");
    // Idiom's destructor clears only the window's root controller, and this popover was presented
    // from a plain subview, so the test dismisses it itself.
    popover->dismissPopoverAnimated(false);
}

TEST(SwitchablePanel, GoldenPushedOnThePhone)
{
    Idiom idiom(UIScreenProfile::Phone());
    Ref<UIViewController> editor = UIViewController::Create();
    editor->title = "Report.docx";
    Ref<TintedNavigationController> navigation = TintedNavigationController::controllerWithRootViewController(*editor);
    idiom.harness.window().setRootViewController(navigation.get());
    idiom.harness.advance(0.5);
    Ref<ThreePagePanel> panel = ThreePagePanel::Create();
    // Nothing is selected after the push, so the picture shows the state loadView leaves: "Fill"
    // highlighted and page 0 on show.
    navigation->pushViewController(*panel, false);
    idiom.harness.advance(0.5);
    controls_test::ExpectGolden(idiom.harness, "switchable-three-pages-phone");
}

} // namespace switchable_panels_test
} // namespace kelmo
