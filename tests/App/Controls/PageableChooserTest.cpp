// The paged choosers' base: the page control's place and nearest-page
// rule, the paging scroll view's settings, the example grid's two
// parameter sets (cells, slivers, content size, pages) and the wrapper's
// page count and page taps, at usable and unusable widths.

#include "App/Classes/UI/Choosers/AbstractPageableChooserView.h"

#include "App/AppTestSupport.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelmo {
namespace {

// These tests drive the choosers through explicit layout passes and compare frames, page counts
// and offsets with hand-worked numbers. The helpers below build a grid of blank examples and force
// its layout, so no test waits for a frame to be drawn. The wrapper gives the grid its frame, the
// grid works out cells and pages, and the page control shows the count. Taps and swipes are then
// checked in both directions between control and scroll offset. A harness supplies the window and
// clock where views animate or are dragged.
constexpr double kPagingNaN = std::numeric_limits<double>::quiet_NaN();

// The grid starts with an empty frame and blank examples, so the sizes a test reads later come
// from its own layout pass.
Ref<ExampleGridChooserView> PagingGridWith(const ExampleGridParameters& parameters, int examples)
{
    Ref<ExampleGridChooserView> grid = ExampleGridChooserView::initWithFrame({}, parameters);
    for (int i = 0; i < examples; ++i)
        grid->addSubview(*UIView::Create({}));
    return grid;
}

// Marking the view first makes the pass run even if the frame is the one it already had.
void PagingLayOut(UIView& view, GraphicsRect frame)
{
    view.setFrame(frame);
    view.setNeedsLayout();
    view.layoutIfNeeded();
}

// The order matters: the chooser's pass sets the grid's frame, and the grid's pass then reads that
// width. The other way round, the grid would lay out for its old size.
void PagingLayOutTree(PageableExampleGridView& chooser, GraphicsRect frame)
{
    PagingLayOut(chooser, frame);
    chooser.grid().setNeedsLayout();
    chooser.grid().layoutIfNeeded();
}

// A chooser that leaves out the interface: creation reports it and goes on.
class NoInterfaceChooser final : public AbstractPageableChooserView {
public:
    static Ref<NoInterfaceChooser> Create()
    {
        Ref<NoInterfaceChooser> view = adoptRef(new NoInterfaceChooser());
        // Called on the finished object, not from a constructor, so virtual calls made in it reach
        // this class.
        view->init();
        return view;
    }

private:
    NoInterfaceChooser() : AbstractPageableChooserView({}) { }
};

TEST(PageableChooser, NearestPageAfterASwipe)
{
    // The quotient x / w is rounded with halves going up: 159.9 / 320 is just under 0.5 and gives
    // 0, 480 / 320 is 1.5 and gives 2. A negative offset, NaN on either side or a zero width gives
    // page 0, and a huge quotient stops at 1000000000, which a 32-bit long still holds.
    struct Case {
        double x, w;
        long page;
    } const cases[] = {
        { 0, 320, 0 },
        { 320, 320, 1 },
        { 640, 320, 2 }, // a swipe stopping at 2w shows the third dot
        { 159.9, 320, 0 },
        { 160, 320, 1 }, // the middle goes to the later page
        { 480, 320, 2 },
        { -200, 320, 0 },
        { kPagingNaN, 320, 0 },
        { 100, 0, 0 },
        { 100, kPagingNaN, 0 },
        { 1e300, 1, 1000000000L },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " / " << c.w);
        EXPECT_EQ(AbstractPageableChooserView::pageForOffset(c.x, c.w), c.page);
    }
}

TEST(PageableChooser, BaseChooserViewPagesAndBouncesSidewaysOnly)
{
    Ref<BaseChooserView> view = BaseChooserView::initWithFrame({ 0, 0, 320, 200 });
    EXPECT_TRUE(view->isPagingEnabled());
    EXPECT_TRUE(view->bounces());
    EXPECT_TRUE(view->alwaysBounceHorizontal());
    EXPECT_FALSE(view->alwaysBounceVertical());
    EXPECT_FALSE(view->showsHorizontalScrollIndicator());
    EXPECT_FALSE(view->showsVerticalScrollIndicator());
}

TEST(PageableChooser, GridCellsOfBothParameterSetsAt320)
{
    // Shapes stand 3 by 4 to a page: (320 - 4 x 20) / 3 = 80 wide, and 4 x (80 + 15) + 15 = 395
    // high. Tables stand 2 by 2: (320 - 3 x 20) / 2 = 130 wide, and 2 x (86 + 20) + 20 = 232 high.
    // A part-filled page counts whole, so 13 shapes need 2 pages, and the content keeps its full
    // height.
    struct Case {
        const char* what;
        ExampleGridParameters parameters;
        int examples, cellWidth, cellHeight, pages;
        double contentHeight;
    } const cases[] = {
        { "shapes", kShapeChooserGrid, 48, 80, 80, 4, 395 },
        { "tables", kTableChooserGrid, 24, 130, 86, 6, 232 },
        { "13 shapes", kShapeChooserGrid, 13, 80, 80, 2, 395 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<ExampleGridChooserView> grid = PagingGridWith(c.parameters, c.examples);
        PagingLayOut(*grid, { 0, 0, 320, 460 });
        EXPECT_EQ(grid->cellWidth(), c.cellWidth);
        EXPECT_EQ(grid->cellHeight(), c.cellHeight);
        EXPECT_EQ(grid->numberOfPages(), c.pages);
        EXPECT_EQ(grid->GetContentSize().width, 320.0 * c.pages);
        EXPECT_EQ(grid->GetContentSize().height, c.contentHeight);
        EXPECT_EQ(grid->contentSize().width, 320.0 * c.pages);
        EXPECT_FALSE(grid->needsGridLayout());
    }
}

TEST(PageableChooser, ExamplesGrowFromASliverIntoTheirCells)
{
    UITestHarness harness;
    Ref<ExampleGridChooserView> grid = PagingGridWith(kShapeChooserGrid, 13);
    harness.window().addSubview(*grid);
    PagingLayOut(*grid, { 0, 0, 320, 460 });
    const std::vector<UIView*> examples = grid->subviews();
    ASSERT_EQ(examples.size(), 13u);
    // The 13th example: page 1, row 0, column 0; its sliver at 40 + 320 + 20.
    EXPECT_EQ(grid->sliverFrame(12).x, 380);
    // The sliver stands on the cell's middle line, 340 + 80 / 2 = 380, so the example widens to
    // both sides.
    EXPECT_EQ(grid->sliverFrame(12).width, 1);
    // For shapes the sliver's top is 5 below the cell's, 20 against 15; for tables the two tops
    // agree.
    EXPECT_EQ(grid->sliverFrame(12).y, 20);
    EXPECT_EQ(grid->cellFrame(12).x, 340);
    EXPECT_EQ(grid->cellFrame(12).y, 15);
    // Row 3, column 2 of page 0: top 3 x (80 + 15) + 15, left 2 x 100 + 20.
    EXPECT_EQ(grid->cellFrame(11).x, 220);
    EXPECT_EQ(grid->cellFrame(11).y, 300);
    EXPECT_EQ(grid->sliverFrame(11).y, 3 * (80 + 15) + 20);
    // Each example's frame is the cell's (the block's end values).
    for (size_t i = 0; i < examples.size(); ++i) {
        SCOPED_TRACE(i);
        // Read straight after the layout with no time passed: the frame already holds the end
        // value while the growth is still to be shown.
        const GraphicsRect frame = examples[i]->frame();
        const GraphicsRect cell = grid->cellFrame(i);
        EXPECT_EQ(frame.x, cell.x);
        EXPECT_EQ(frame.y, cell.y);
        EXPECT_EQ(frame.width, 80);
        EXPECT_EQ(frame.height, 80);
    }
    // The table grid's sliver top: row x (CH + 20) + 20.
    Ref<ExampleGridChooserView> tables = PagingGridWith(kTableChooserGrid, 4);
    PagingLayOut(*tables, { 0, 0, 320, 300 });
    // Example 3 is row 1, column 1 of the two-column page, so one row step of 86 + 20 comes before
    // the top margin.
    EXPECT_EQ(tables->sliverFrame(3).y, 86 + 20 + 20);
    EXPECT_EQ(tables->cellFrame(3).y, 86 + 20 + 20);
    // The cell's left is 130 + 20 + 20 = 170, and half its width, 65, leads to the middle at 235.
    EXPECT_EQ(tables->sliverFrame(3).x, 130 + 20 + 65 + 20);
    harness.advance(1);
}

TEST(PageableChooser, ChooserWithoutTheInterfaceIsReportedAndStillMade)
{
    RefPtr<NoInterfaceChooser> made;
    const std::string printed = apptest::PrintedBy([&] { made = NoInterfaceChooser::Create(); });
    ASSERT_TRUE(made);
    // Exactly one report is wanted; the page control must still exist, with its tag, after it.
    EXPECT_EQ(apptest::ReportedConditions(printed).size(), 1u) << printed;
    ASSERT_TRUE(made->pageControl());
    EXPECT_EQ(made->pageControl()->tag(), AbstractPageableChooserView::kPageControlTag);
    // The wrapper implements it: nothing is reported.
    const std::string quiet
        = apptest::PrintedBy([] { PageableExampleGridView::initWithGrid(PagingGridWith(kShapeChooserGrid, 1)); });
    EXPECT_TRUE(apptest::ReportedConditions(quiet).empty()) << quiet;
}

TEST(PageableChooser, WrapperPlacesTheControlAndCountsPages)
{
    UITestHarness harness;
    Ref<PageableExampleGridView> chooser = PageableExampleGridView::initWithGrid(PagingGridWith(kShapeChooserGrid, 48));
    harness.window().addSubview(*chooser);
    EXPECT_EQ(chooser->backgroundColor()->blue, 0.93);
    UIPageControl* control = chooser->pageControl();
    ASSERT_TRUE(control);
    EXPECT_EQ(chooser->viewWithTag(AbstractPageableChooserView::kContentTag), &chooser->grid());
    // Made with zero size: no pages yet, and the zero-width pass lays out
    // nothing.
    PagingLayOutTree(*chooser, {});
    EXPECT_EQ(control->numberOfPages(), 0);
    // The flag stays set after a pass without width, so the next pass with a usable one does the
    // work.
    EXPECT_TRUE(chooser->grid().needsGridLayout());
    PagingLayOutTree(*chooser, { 0, 0, 320, 480 });
    // The control takes the bottom 20 of the 480, and the grid gets the 460 above it.
    EXPECT_EQ(control->frame().y, 460);
    EXPECT_EQ(control->frame().height, 20);
    EXPECT_EQ(control->frame().width, 320);
    EXPECT_EQ(chooser->grid().frame().height, 460);
    EXPECT_EQ(control->numberOfPages(), 4);
    EXPECT_EQ(control->currentPage(), 0);
    // A tap on the control's page goes to the grid's offset.
    control->setCurrentPage(2);
    // The handler is called by hand once the control holds the new page; the offset becomes 2 x
    // 320 = 640.
    chooser->pageChanged(*control);
    EXPECT_EQ(chooser->grid().contentOffset().x, 640);
    // A swipe's end puts the dot on the visible page.
    chooser->grid().setContentOffset({ 320, 0 });
    // Setting the offset is no swipe, so the end of one is reported by hand. The dot was on page
    // 2, so reading 1 shows that it moved.
    chooser->scrollViewDidEndDecelerating(chooser->grid());
    EXPECT_EQ(control->currentPage(), 1);
    // A new width lays the grid out again.
    PagingLayOutTree(*chooser, { 0, 0, 400, 480 });
    // Whole-number division: 320 / 3 gives 106, and the remainder is left unused.
    EXPECT_EQ(chooser->grid().cellWidth(), (400 - 80) / 3);
    // Example 12 opens page 1, so its left edge follows the new page width: 400 + 20 instead of
    // 320 + 20.
    EXPECT_EQ(chooser->grid().subviews()[12]->frame().x, 400 + 20);
    EXPECT_EQ(control->numberOfPages(), 4);
    harness.advance(1);
}

TEST(PageableChooser, SwipesEndOnThePageTheyShow)
{
    UITestHarness harness;
    Ref<PageableExampleGridView> chooser = PageableExampleGridView::initWithGrid(PagingGridWith(kTableChooserGrid, 24));
    harness.window().addSubview(*chooser);
    PagingLayOutTree(*chooser, { 0, 0, 320, 480 });
    UIPageControl& control = *chooser->pageControl();
    // 24 tables at 4 to a page make 6 pages, so page 3 is not the last and the walk turns back in
    // mid-content.
    for (long page : { 1L, 2L, 3L, 2L, 1L, 0L }) {
        const long from = control.currentPage();
        // A drag to a later page runs from 280 to 40, one to an earlier page from 40 to 280.
        const double x = page > from ? 280 : 40;
        // Points are in the grid's content coordinates, so the offset is added to stay on the
        // visible page: from page 1 to 2 the drag runs from 600 to 360.
        harness.drag(harness.pointInView(chooser->grid(), { chooser->grid().contentOffset().x + x, 100 }),
            harness.pointInView(chooser->grid(), { chooser->grid().contentOffset().x + 320 - x, 100 }), 0.3, 10);
        // Time for the scroll to settle; offset and dot are compared only afterwards.
        harness.advance(1);
        SCOPED_TRACE(page);
        EXPECT_EQ(chooser->grid().contentOffset().x, page * 320.0);
        EXPECT_EQ(control.currentPage(), page);
    }
}

TEST(PageableChooser, UnusableSizesGiveNoNegativeCellsAndBoundedContent)
{
    // A width of 30 is positive but smaller than the 80 taken by the gaps, so the plain formula
    // (30 - 80) / 3 would go below zero.
    for (double width : { 0.0, -50.0, kPagingNaN, 1e7, 30.0, std::numeric_limits<double>::infinity() }) {
        for (double height : { 0.0, -5.0, kPagingNaN, 1e7, 480.0 }) {
            SCOPED_TRACE(testing::Message() << width << " x " << height);
            Ref<PageableExampleGridView> chooser
                = PageableExampleGridView::initWithGrid(PagingGridWith(kShapeChooserGrid, 48));
            PagingLayOutTree(*chooser, { 0, 0, width, height });
            ExampleGridChooserView& grid = chooser->grid();
            EXPECT_GE(grid.cellWidth(), 0);
            EXPECT_GE(grid.cellHeight(), 0);
            const GraphicsSize size = grid.GetContentSize();
            EXPECT_TRUE(std::isfinite(size.width) && std::isfinite(size.height));
            // 48 shapes fill 4 pages, and each page may be at most the largest side wide, even for
            // a width of 1e7 or infinity.
            EXPECT_LE(size.width, AbstractPageableChooserView::kMaxChooserSide * 4);
            EXPECT_GE(chooser->pageControl()->numberOfPages(), 0);
            EXPECT_LE(chooser->pageControl()->numberOfPages(), 4);
            // A NaN width would fail this comparison as well as a negative one.
            for (UIView* example : grid.subviews())
                EXPECT_GE(example->frame().width, 0);
        }
    }
}

} // namespace
} // namespace kelmo
