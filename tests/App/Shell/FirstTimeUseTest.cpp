// The first-time-use viewer with the bench's three pages: the page control,
// dots that jump without a slide, the data source's ends, the buttons, and
// an empty page list that a tap closes.

#include "App/Classes/UI/Shell/FTUViewController.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace firsttimeuse {
namespace {

// Counts the calls instead of just noting that one came, so a button that reported twice would
// fail the checks for 1.
class Listener final : public FTUViewControllerDelegateProtocol {
public:
    void userCancelledFTU() override { ++cancelled; }
    void userFinishedFTU() override { ++finished; }
    int cancelled = 0;
    int finished = 0;
};

class FirstTimeUse : public ::testing::Test {
protected:
    // Called from the test bodies and not from a SetUp, because the page list differs between
    // them. The delegate is set before the window shows the viewer, and the half second lets the
    // first page settle.
    void show(std::vector<Ref<FTUPageModel>> pages = FTUModel::standardPages())
    {
        viewer = FTUViewController::Create(std::move(pages));
        viewer->ftuDelegate = &listener;
        m_harness.window().setRootViewController(viewer.get());
        m_harness.window().makeKeyAndVisible();
        m_harness.advance(0.5);
    }
    // Null for an empty page list as well as for a page of another class. headline turns that null
    // into a fixed text, so a failed comparison prints something and does not crash.
    FTUPageInformationViewController* page() const
    {
        const auto& shown = viewer->pageViewController()->viewControllers();
        return shown.empty() ? nullptr : dynamic_cast<FTUPageInformationViewController*>(shown.front().get());
    }
    std::u16string headline() const { return page() ? page()->handleHeadlineLabel()->text() : u"<none>"; }

    UITestHarness m_harness;
    Listener listener;
    RefPtr<FTUViewController> viewer;
};

TEST_F(FirstTimeUse, ThePagesAndTheirControl)
{
    show();
    UIPageControl* dots = viewer->pageControl();
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->numberOfPages(), 3);
    EXPECT_EQ(dots->currentPage(), 0);
    const GraphicsColor dot = dots->pageIndicatorTintColor();
    // Scaled by 255 so that the expected channels read as whole numbers; alpha is left between 0
    // and 1.
    EXPECT_EQ(std::vector<double>({ dot.red * 255, dot.green * 255, dot.blue * 255, dot.alpha }),
        std::vector<double>({ 141, 203, 150, 1 }));
    const GraphicsColor current = dots->currentPageIndicatorTintColor();
    EXPECT_EQ(std::vector<double>({ current.red, current.green, current.blue, current.alpha }),
        std::vector<double>({ 1, 1, 1, 1 }));
    const GraphicsRect screen = viewer->view()->bounds();
    const GraphicsRect placed = dots->frame();
    EXPECT_DOUBLE_EQ(placed.x + placed.width / 2, screen.width / 2);
    EXPECT_DOUBLE_EQ(placed.y + placed.height, screen.height);
    // The page view is taller than the screen by the height of the dots: with a screen 1000 high
    // and dots 40 high it would be 1040.
    EXPECT_DOUBLE_EQ(viewer->pageViewController()->view()->frame().height, screen.height + placed.height)
        << "the built-in dots are pushed below the screen";
    EXPECT_EQ(headline(), u"Your secure container");
    EXPECT_FALSE(page()->handleCloseButton()->isHidden());
    EXPECT_TRUE(page()->handleGetStartedButton()->isHidden());
    EXPECT_TRUE(page()->handleDiagramImageView()->image());
    // What a person sees, for a look by eye.
    if (RefPtr<GraphicsContext> image = m_harness.render(1))
        image->WritePNG(std::string(KELMO_BINARY_DIR) + "/first-time-use.png");

    // A dot jumps at once, even backwards.
    dots->setCurrentPage(2);
    // The page number is set in code, so the event that a touch on the dots would cause is sent by
    // hand; the viewer changes its page in answer to it.
    dots->sendActionsForControlEvents(kUIControlEventValueChanged);
    m_harness.advance(0.1);
    EXPECT_EQ(headline(), u"The editors");
    EXPECT_FALSE(page()->handleGetStartedButton()->isHidden());
    dots->setCurrentPage(1);
    dots->sendActionsForControlEvents(kUIControlEventValueChanged);
    m_harness.advance(0.1);
    EXPECT_EQ(headline(), u"The file browser");

    // The buttons reach the delegate.
    page()->handleCloseButton()->sendActionsForControlEvents(kUIControlEventTouchUpInside);
    EXPECT_EQ(listener.cancelled, 1);
    dots->setCurrentPage(2);
    dots->sendActionsForControlEvents(kUIControlEventValueChanged);
    // No time passes after the jump here, so this press also checks that the viewer swaps the page
    // while it handles the event.
    page()->handleGetStartedButton()->sendActionsForControlEvents(kUIControlEventTouchUpInside);
    EXPECT_EQ(listener.finished, 1);
}

TEST_F(FirstTimeUse, TheDataSourcesEnds)
{
    show();
    FTUModel& model = *viewer->ftuModelController();
    UIPageViewController& pages = *viewer->pageViewController();
    RefPtr<FTUPageInformationViewController> first = model.viewControllerAtIndex(0);
    RefPtr<FTUPageInformationViewController> last = model.viewControllerAtIndex(2);
    ASSERT_TRUE(first && last);
    // Three pages have the indices 0 to 2, so 3 and -1 are the nearest ones outside and give null.
    EXPECT_FALSE(model.viewControllerAtIndex(3));
    EXPECT_FALSE(model.viewControllerAtIndex(-1));
    EXPECT_FALSE(model.viewControllerBeforeViewController(pages, *first)) << "nothing before the first";
    EXPECT_FALSE(model.viewControllerAfterViewController(pages, *last)) << "nothing after the last";
    RefPtr<UIViewController> second = model.viewControllerAfterViewController(pages, *first);
    ASSERT_TRUE(second);
    EXPECT_EQ(model.indexOfViewController(*second), 1);
    // show sets the delegate on the viewer alone, so a page made by the model must have been given
    // it from there.
    EXPECT_EQ(first->firstTimeUseDelegate, &listener);
    Ref<FTUPageInformationViewController> stranger = FTUPageInformationViewController::Create();
    // This model is not in the viewer's list, so the page has no index and no neighbour to turn
    // to.
    stranger->pageModel = FTUPageModel::Create();
    EXPECT_EQ(model.indexOfViewController(*stranger), FTUModel::kNotFound);
    EXPECT_FALSE(model.viewControllerAfterViewController(pages, *stranger));
    // A completed turn moves the dots to the page shown.
    pages.setViewControllers(
        { Ref<UIViewController>(*last) }, UIPageViewControllerNavigationDirection::kForward, false);
    // The last argument says whether the turn was completed. With true the dots take index 2 from
    // the page set above; with false, below, they are left where they are.
    viewer->didFinishAnimating(pages, true, {}, true);
    EXPECT_EQ(viewer->pageControl()->currentPage(), 2);
    viewer->didFinishAnimating(pages, true, {}, false);
    EXPECT_EQ(viewer->pageControl()->currentPage(), 2);
}

TEST_F(FirstTimeUse, APageWithNoButtonAndAnEmptyList)
{
    Ref<FTUPageModel> bare = FTUPageModel::Create();
    bare->headline = u"Nothing to press";
    show({ bare });
    EXPECT_EQ(headline(), u"Nothing to press");
    EXPECT_TRUE(page()->handleCloseButton()->isHidden());
    EXPECT_TRUE(page()->handleGetStartedButton()->isHidden());

    // A second show replaces the viewer in the same window, while the listener keeps its counts.
    // cancelled is still 0 at this point, as nothing on the bare page was pressed.
    show({});
    EXPECT_FALSE(page());
    EXPECT_EQ(viewer->pageControl()->numberOfPages(), 0);
    m_harness.tap({ 100, 100 });
    m_harness.advance(0.5);
    EXPECT_EQ(listener.cancelled, 1) << "a tap closes an empty viewer";
}

} // namespace
} // namespace firsttimeuse
} // namespace kelmo
