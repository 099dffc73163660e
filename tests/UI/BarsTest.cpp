// The navigation bar of the navigation controller (titles, items, the back
// item's title and its pop), the tab bar controller's selection with the
// children's callbacks in order, and the page view controller turning by a
// drag or springing back, with its delegate's answers.

#include "Platform/UI/UIPageViewController.h"
#include "Platform/UI/UITabBarController.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

// Runs the navigation, tab bar and page view controllers in a harness window and compares what
// they show with the order of their callbacks. BarScreen writes its name and its appearance
// callbacks to a log the test owns; TabLog appends the delegate's calls to the same vector, so one
// comparison shows how the two interleave. Pages answers the pager as data source and delegate and
// keeps a log of its own. Logs are cleared ahead of a step so that the comparison covers that step
// alone, and the harness is advanced where a transition needs time to end.
class BarScreen final : public UIViewController {
public:
    // The private constructor leaves this as the way to make a screen, and adoptRef takes over the
    // reference the new object starts with. Without a log the screen stays silent.
    static Ref<BarScreen> Create(std::string name, std::vector<std::string>* log = nullptr)
    {
        return adoptRef(new BarScreen(std::move(name), log));
    }
    void viewWillAppear(bool) override { write("willAppear"); }
    void viewDidAppear(bool) override { write("didAppear"); }
    void viewWillDisappear(bool) override { write("willDisappear"); }
    void viewDidDisappear(bool) override { write("didDisappear"); }

private:
    // The title is set from m_name because name has already been moved from by then.
    BarScreen(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) { title = m_name; }
    void write(const char* what)
    {
        if (m_log)
            m_log->push_back(m_name + " " + what);
    }
    std::string m_name;
    // Not owned, and null for a silent screen. The vector must outlive the screen, so the tests
    // that pass one declare it before the harness and the screens.
    std::vector<std::string>* m_log;
};

// Starts from bounds, since the conversion begins in the view's own space; the null target asks
// for window coordinates, which is where harness.tap takes its points.
GraphicsPoint BarCentre(UIView& view)
{
    const GraphicsRect b = view.bounds();
    return view.convertPointToView({ b.width / 2, b.height / 2 }, nullptr);
}

TEST(UINavigationBar, ShowsTheStacksItemsAndItsBackItemPops)
{
    std::vector<std::string> log;
    UITestHarness harness;
    Ref<BarScreen> root = BarScreen::Create("Files", &log);
    Ref<UINavigationController> nav = UINavigationController::controllerWithRootViewController(root);
    harness.window().setRootViewController(nav.get());
    harness.advance(1);
    UINavigationBar& bar = nav->navigationBar();
    EXPECT_EQ(bar.topTitle(), "Files");
    EXPECT_FALSE(bar.backButtonView());
    // A pushed screen: the back item takes the previous title.
    Ref<BarScreen> folder = BarScreen::Create("Folder", &log);
    Ref<UIBarButtonItem> edit = UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemEdit);
    folder->navigationItem().setRightBarButtonItem(edit.get());
    nav->pushViewController(folder, false);
    EXPECT_EQ(bar.topTitle(), "Folder");
    EXPECT_EQ(bar.backTitle(), "Files");
    ASSERT_TRUE(bar.backButtonView());
    ASSERT_TRUE(edit->view());
    // The title centred, the edit item at the right edge.
    const GraphicsRect title = bar.titleViewShown()->frame();
    EXPECT_NEAR(title.x + title.width / 2, 375 / 2.0, 1);
    // The item ends one margin short of the bar's right edge at 375, so the check follows
    // kItemMargin if that changes.
    EXPECT_DOUBLE_EQ(edit->view()->frame().MaxX(), 375 - UINavigationBar::kItemMargin);
    // The previous item's back item, else its title, else "Back".
    Ref<BarScreen> third = BarScreen::Create("", &log);
    // The back item belongs to the screen one returns to: it is set on folder and shows once third
    // covers it.
    folder->navigationItem().backBarButtonItem = UIBarButtonItem::itemWithTitle("Up");
    nav->pushViewController(third, false);
    EXPECT_EQ(bar.backTitle(), "Up");
    Ref<BarScreen> fourth = BarScreen::Create("Fourth", &log);
    nav->pushViewController(fourth, false);
    // Third has an empty title and no back item of its own, so both earlier choices fail and the
    // fixed word is left.
    EXPECT_EQ(bar.backTitle(), "Back");
    // A tap on the back item pops, animated.
    log.clear();
    harness.tap(BarCentre(*bar.backButtonView()));
    harness.advance(1);
    // The pop takes away fourth alone, so the screen just below it is on top again.
    EXPECT_EQ(nav->topViewController(), third.get());
    // Both "will" calls come before both "did" calls, with the leaving screen first in each pair.
    // The entries starting with a space are third's, whose name is empty.
    EXPECT_EQ(
        log, (std::vector<std::string> { "Fourth willDisappear", " willAppear", "Fourth didDisappear", " didAppear" }))
        << "the pop's callbacks";
    EXPECT_EQ(bar.backTitle(), "Up");
    // Hidden: the content takes the bar's place.
    nav->setNavigationBarHidden(true, true);
    harness.advance(1);
    EXPECT_TRUE(bar.isHidden());
    // The frame is in the navigation controller's view, so 0 means the screen now begins at its
    // very top.
    EXPECT_EQ(third->view()->frame().y, 0);
    bar.setBarStyle(1);
    EXPECT_EQ(bar.barStyle(), 1);
}

TEST(UINavigationController, BarsFollowTheViewsLaterSize)
{
    // Laid out at the screen's size, then given a popover's box: the
    // toolbar stays at the bottom inside it, the screen between the bars.
    UITestHarness harness;
    Ref<BarScreen> root = BarScreen::Create("Files");
    // The toolbar takes its items from the screen on top, so they are set there and not on the
    // navigation controller.
    root->toolbarItems.push_back(UIBarButtonItem::itemWithTitle("Help"));
    Ref<UINavigationController> nav = UINavigationController::controllerWithRootViewController(root);
    nav->setToolbarHidden(false);
    harness.window().setRootViewController(nav.get());
    harness.advance(1);
    const GraphicsRect screen = nav->view()->bounds();
    EXPECT_DOUBLE_EQ(nav->toolbar().frame().MaxY(), screen.height);
    // The first box has an origin of 10, 10 and the second starts at 0, 0. Bars are placed in the
    // controller view's own space, so the origin must not show: in the second box the toolbar ends
    // at 300 and is 200 wide.
    for (GraphicsRect box : { GraphicsRect { 10, 10, 320, screen.height - 60 }, GraphicsRect { 0, 0, 200, 300 } }) {
        nav->view()->setFrame(box);
        EXPECT_DOUBLE_EQ(nav->toolbar().frame().MaxY(), box.height);
        EXPECT_DOUBLE_EQ(nav->toolbar().frame().width, box.width);
        EXPECT_DOUBLE_EQ(nav->navigationBar().frame().width, box.width);
        const GraphicsRect content = root->view()->frame();
        // This and the next check together leave neither a gap nor an overlap between the screen
        // and its two bars.
        EXPECT_DOUBLE_EQ(content.y, nav->navigationBar().frame().MaxY());
        EXPECT_DOUBLE_EQ(content.MaxY(), nav->toolbar().frame().y);
        EXPECT_DOUBLE_EQ(content.width, box.width);
    }
}

// Shares the screens' log by reference, so that vector must outlive it. The question is logged
// before it is answered, which leaves a trace of a refused tap too; allow is the answer given.
struct TabLog : UITabBarControllerDelegate {
    std::vector<std::string>& log;
    bool allow = true;
    explicit TabLog(std::vector<std::string>& l) : log(l) { }
    bool shouldSelectViewController(UITabBarController&, UIViewController& c) override
    {
        log.push_back("should " + c.title);
        return allow;
    }
    void didSelectViewController(UITabBarController&, UIViewController& c) override { log.push_back("did " + c.title); }
};

TEST(UITabBarController, ATapSwitchesChildrenWithTheirCallbacksInOrder)
{
    std::vector<std::string> log;
    TabLog delegate(log);
    UITestHarness harness;
    Ref<UITabBarController> tabs = UITabBarController::Create();
    // Before there are children the index is a marker, not 0, which would name a first child.
    EXPECT_EQ(tabs->selectedIndex(), UITabBarController::kNoSelection);
    tabs->setDelegate(&delegate);
    Ref<BarScreen> a = BarScreen::Create("A", &log), b = BarScreen::Create("B", &log), c = BarScreen::Create("C", &log);
    // A tab item set by hand wins over the title for what the bar shows; b has none, so its tab
    // reads "B". The log still says "C", since it uses the controller's title.
    c->tabBarItem = UITabBarItem::Create("Settings", nullptr, 7);
    tabs->setViewControllers({ a, b, c });
    harness.window().setRootViewController(tabs.get());
    harness.advance(1);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(tabs->tabBar().items()[2]->title, "Settings");
    EXPECT_EQ(tabs->tabBar().items()[1]->title, "B");
    log.clear();
    const GraphicsRect second = tabs->tabBar().rectForItem(1);
    // Aims at the middle of the item's width and 20 points down the bar, then converts to the
    // window.
    harness.tap(tabs->tabBar().convertPointToView({ second.x + second.width / 2, 20 }, nullptr));
    // The delegate's question comes first and its notice last, with the children's callbacks
    // between them. No advance is needed: the switch is complete when the tap returns.
    EXPECT_EQ(log,
        (std::vector<std::string> {
            "should B", "A willDisappear", "B willAppear", "A didDisappear", "B didAppear", "did B" }));
    EXPECT_EQ(tabs->selectedViewController(), b.get());
    EXPECT_TRUE(b->view()->window());
    // The child left behind is out of the window, not merely covered by the new one.
    EXPECT_FALSE(a->view()->window());
    // A refusal keeps the selection; a set index tells the delegate nothing.
    log.clear();
    delegate.allow = false;
    const GraphicsRect third = tabs->tabBar().rectForItem(2);
    harness.tap(tabs->tabBar().convertPointToView({ third.x + third.width / 2, 20 }, nullptr));
    EXPECT_EQ(log, (std::vector<std::string> { "should C" }));
    log.clear();
    tabs->setSelectedIndex(2);
    // The delegate still refuses at this point, yet the switch goes through, because a selection
    // made in code does not ask it.
    EXPECT_EQ(log, (std::vector<std::string> { "B willDisappear", "C willAppear", "B didDisappear", "C didAppear" }));
    // With three children 9 is out of range, and the old selection stays.
    tabs->setSelectedIndex(9);
    EXPECT_EQ(tabs->selectedIndex(), 2);
    // No children: nothing selected, taps do nothing.
    tabs->setViewControllers({});
    EXPECT_EQ(tabs->selectedIndex(), UITabBarController::kNoSelection);
    EXPECT_EQ(tabs->selectedViewController(), nullptr);
    // The bar has no items left, so a tap that would have hit one must find nothing to select; the
    // render after it shows the window can still be drawn.
    harness.tap(tabs->tabBar().convertPointToView({ 100, 20 }, nullptr));
    EXPECT_TRUE(harness.render(1));
}

// Null from the data source means there is no page on that side, which is the answer at either end
// of pages.
struct Pages : UIPageViewControllerDataSource, UIPageViewControllerDelegate {
    std::vector<Ref<UIViewController>> pages;
    std::vector<std::string> log;
    // When set, the page after any page is that same page.
    bool sameForAfter = false;
    // Compares by identity, not title. A controller that is not in pages gives -1, which both
    // callers must rule out.
    long indexOf(UIViewController& c)
    {
        for (size_t i = 0; i < pages.size(); ++i) {
            if (pages[i].get() == &c)
                return long(i);
        }
        return -1;
    }
    RefPtr<UIViewController> viewControllerBeforeViewController(UIPageViewController&, UIViewController& c) override
    {
        const long i = indexOf(c);
        // The test for i > 0 rejects the first page and the -1 of an unknown one together.
        return i > 0 ? RefPtr<UIViewController>(pages[size_t(i - 1)].get()) : nullptr;
    }
    RefPtr<UIViewController> viewControllerAfterViewController(UIPageViewController&, UIViewController& c) override
    {
        if (sameForAfter)
            return &c;
        const long i = indexOf(c);
        // Without i >= 0 an unknown page would pass: -1 + 1 is 0, and pages[0] would be given as
        // its successor.
        return i >= 0 && i + 1 < long(pages.size()) ? RefPtr<UIViewController>(pages[size_t(i + 1)].get()) : nullptr;
    }
    void didFinishAnimating(UIPageViewController&, bool finished, const std::vector<Ref<UIViewController>>& previous,
        bool completed) override
    {
        // Takes the first of the previous pages, so there must be one. The last word tells a
        // turned page from one that sprang back.
        log.push_back(std::string(finished ? "finished" : "unfinished") + " from " + previous.front()->title + " "
            + (completed ? "completed" : "not completed"));
    }
};

TEST(UIPageViewController, TurnsByADragAndSpringsBackOnAShortOne)
{
    Pages source;
    UITestHarness harness;
    for (const char* name : { "One", "Two", "Three" })
        source.pages.push_back(BarScreen::Create(name));
    Ref<UIPageViewController> pager = UIPageViewController::Create();
    pager->setDataSource(&source);
    pager->setDelegate(&source);
    harness.window().setRootViewController(pager.get());
    bool done = false;
    // Without animation the completion runs before the call returns, so done is checked with no
    // advance.
    pager->setViewControllers({ source.pages[0] }, UIPageViewControllerNavigationDirection::kForward, false,
        [&](bool finished) { done = finished; });
    EXPECT_TRUE(done);
    harness.advance(1);
    EXPECT_TRUE(source.log.empty()) << "a call tells the delegate nothing";
    // A long drag leftwards turns to the next page.
    harness.drag({ 300, 300 }, { 60, 300 }, 0.4, 10);
    harness.advance(1);
    ASSERT_EQ(pager->viewControllers().size(), 1u);
    EXPECT_EQ(pager->viewControllers().front().get(), source.pages[1].get());
    EXPECT_EQ(source.log, (std::vector<std::string> { "finished from One completed" }));
    EXPECT_TRUE(source.pages[1]->view()->window());
    // A short, slow one springs back.
    source.log.clear();
    // Moves 40 of 375 points, too little for a turn. The delegate still hears of it, with
    // completed false.
    harness.drag({ 300, 300 }, { 260, 300 }, 0.6, 10);
    harness.advance(1);
    EXPECT_EQ(pager->viewControllers().front().get(), source.pages[1].get());
    EXPECT_EQ(source.log, (std::vector<std::string> { "finished from Two not completed" }));
    // The offset is back at one page width, with none of the 40 dragged points left over.
    EXPECT_EQ(pager->scrollView().contentOffset().x, 375);
    // Rightwards back to the first.
    source.log.clear();
    harness.drag({ 60, 300 }, { 330, 300 }, 0.4, 10);
    harness.advance(1);
    EXPECT_EQ(pager->viewControllers().front().get(), source.pages[0].get());
    EXPECT_EQ(source.log, (std::vector<std::string> { "finished from Two completed" }));
    // A data source answering the page itself: no turn.
    source.sameForAfter = true;
    pager->setViewControllers({ source.pages[2] }, UIPageViewControllerNavigationDirection::kForward, true);
    // Lets the animated change end first, so that the drag meets a page at rest and the clear
    // below drops whatever was logged on the way.
    harness.advance(1);
    source.log.clear();
    harness.drag({ 300, 300 }, { 60, 300 }, 0.4, 10);
    harness.advance(1);
    // Taking the answer as a real neighbour would put one controller in two places at once; the
    // pager stays where it is.
    EXPECT_EQ(pager->viewControllers().front().get(), source.pages[2].get());
}

} // namespace
} // namespace kelmo
