/*
 * Lays examples out in a sideways paging grid and keeps a page control in step with it. The grid
 * works out cells and pages from its own width and reports its content size; the wrapper turns
 * that size into the control's page count. After that, control and grid follow each other: a tap
 * on the control scrolls the grid, and the end of a swipe sets the control's current page. Both
 * sides measure with UsableLength, so bad or huge frames are treated alike.
 */
#include "App/Classes/UI/Choosers/AbstractPageableChooserView.h"

#include "Engine/Base/SelfTest/BasicAssertFailed.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// A frame length as the layout takes it: NaN and negatives are 0, the
// rest at most kMaxChooserSide.
double UsableLength(double length)
{
    // The test is written as a negated "greater than" because NaN fails every comparison and so
    // takes this branch too; infinity passes it and is cut to the cap below.
    if (!(length > 0))
        return 0;
    return std::min(length, AbstractPageableChooserView::kMaxChooserSide);
}

} // namespace

// ---- AbstractPageableChooserView ----

AbstractPageableChooserView::AbstractPageableChooserView(GraphicsRect frame) : UIView(frame) { }

// This cannot move into the constructor: while the base is being built, the dynamic_cast would not
// find the interface, which only the concrete class adds.
void AbstractPageableChooserView::init()
{
    KELMO_BASIC_ASSERT(dynamic_cast<AbstractPageableChooserViewInterface*>(this) != nullptr);
    setBackgroundColor(kBackgroundColor);
    m_pageControl = UIPageControl::Create({});
    m_pageControl->setTag(kPageControlTag);
    m_pageControl->setBackgroundColor(GraphicsColor { 1.0 / 3, 1.0 / 3, 1.0 / 3, 1 });
    // The control's value-changed event goes to the concrete chooser.
    m_pageControl->addTarget(
        this,
        [this](UIControl& sender, UIEvent*) {
            // The interface is not a base of this class, so it is looked up on the whole object; a
            // chooser without it ignores the event.
            if (auto* chooser = dynamic_cast<AbstractPageableChooserViewInterface*>(this))
                chooser->pageChanged(static_cast<UIPageControl&>(sender));
        },
        kUIControlEventValueChanged);
    m_pageControl->setCurrentPage(0);
    addSubview(*m_pageControl);
}

UIPageControl* AbstractPageableChooserView::pageControl()
{
    return dynamic_cast<UIPageControl*>(viewWithTag(kPageControlTag));
}

GraphicsRect AbstractPageableChooserView::pageControlFrame() const
{
    const double w = UsableLength(bounds().width);
    const double h = UsableLength(bounds().height);
    return { 0, h - kPageControlHeight, w, kPageControlHeight };
}

long AbstractPageableChooserView::pageForOffset(double x, double w)
{
    if (!(w > 0) || !std::isfinite(w) || !std::isfinite(x))
        return 0;
    // Rounds to the nearest page, with halves going up. For w = 320, x = 150 gives floor(-0.03) +
    // 1 = 0, while x = 160 gives floor(0) + 1 = 1.
    const double page = std::floor((x - w / 2) / w) + 1;
    if (!(page > 0))
        return 0;
    // The cap comes before the cast, since a double beyond the range of long has no defined
    // conversion.
    return page > 1e9 ? 1000000000L : static_cast<long>(page);
}

void AbstractPageableChooserView::layoutSubviews()
{
    if (UIPageControl* control = pageControl())
        control->setFrame(pageControlFrame());
}

void AbstractPageableChooserView::scrollViewDidEndDecelerating(UIScrollView& scrollView)
{
    UIPageControl* control = pageControl();
    if (!control)
        return;
    control->setFrame(pageControlFrame());
    control->setCurrentPage(pageForOffset(scrollView.contentOffset().x, scrollView.frame().width));
}

// ---- BaseChooserView ----

BaseChooserView::BaseChooserView(GraphicsRect frame) : UIScrollView(frame)
{
    setPagingEnabled(true);
    setBounces(true);
    setAlwaysBounceHorizontal(true);
    setAlwaysBounceVertical(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
}

Ref<BaseChooserView> BaseChooserView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new BaseChooserView(frame));
}

// ---- ExampleGridChooserView ----

ExampleGridChooserView::ExampleGridChooserView(GraphicsRect frame, const ExampleGridParameters& parameters)
    : BaseChooserView(frame),
      m_parameters(parameters)
{
}

Ref<ExampleGridChooserView> ExampleGridChooserView::initWithFrame(
    GraphicsRect frame, const ExampleGridParameters& parameters)
{
    return adoptRef(new ExampleGridChooserView(frame, parameters));
}

double ExampleGridChooserView::usableWidth() const
{
    return UsableLength(frame().width);
}

int ExampleGridChooserView::cellWidth() const
{
    const ExampleGridParameters& p = m_parameters;
    const double width = usableWidth();
    if (width <= 0 || p.columns <= 0)
        return 0;
    // The columns share what is left after a gap on both sides of each one. The shape grid at
    // width 320 gives (320 - 4 x 20) / 3 = 80; the table grid gives (320 - 3 x 20) / 2 = 130. A
    // frame narrower than its gaps gives 0.
    return std::max(0, static_cast<int>((width - (p.columns + 1) * p.gapX) / p.columns));
}

int ExampleGridChooserView::cellHeight() const
{
    // Multiplying first keeps the integer division from losing points: 80 x 3 / 3 is 80, but 80 /
    // 3 x 3 would be 78.
    return cellWidth() * m_parameters.heightFactor / 3;
}

int ExampleGridChooserView::numberOfPages() const
{
    const int perPage = m_parameters.perPage();
    if (perPage <= 0)
        return 0;
    const size_t n = subviews().size();
    // A part-filled last page counts as a whole one: 13 examples at 12 a page make 1 + 1 = 2
    // pages, and no examples make 0.
    return static_cast<int>(n / perPage + (n % perPage ? 1 : 0));
}

GraphicsSize ExampleGridChooserView::GetContentSize() const
{
    const double width = usableWidth();
    if (width <= 0)
        return { 0, 0 };
    const ExampleGridParameters& p = m_parameters;
    return { std::trunc(width * numberOfPages()), static_cast<double>(p.rows * (cellHeight() + p.gapY) + p.gapY) };
}

// Examples fill a page row by row before the next page starts. In the shape grid at width 320,
// index 13 is place 1 of page 1: row 0, column 1, left = 1 x (80 + 20) + 1 x 320 + 20 = 440. The
// left edge is 64-bit because it grows with the page number.
ExampleGridChooserView::CellPlace ExampleGridChooserView::cellPlace(size_t index) const
{
    const ExampleGridParameters& p = m_parameters;
    const int perPage = std::max(1, p.perPage());
    const int k = static_cast<int>(index % perPage);
    CellPlace place;
    place.width = cellWidth();
    place.height = cellHeight();
    place.row = k / p.columns;
    // The page's left edge and the column's offset on it.
    place.left = int64_t(k % p.columns) * (place.width + p.gapX)
        + int64_t(index / perPage) * static_cast<int>(usableWidth()) + p.gapX;
    return place;
}

GraphicsRect ExampleGridChooserView::cellFrame(size_t index) const
{
    const ExampleGridParameters& p = m_parameters;
    const CellPlace c = cellPlace(index);
    const int y = c.row * (c.height + p.gapY) + p.gapY;
    return { static_cast<double>(c.left), static_cast<double>(y), static_cast<double>(c.width),
        static_cast<double>(c.height) };
}

// The sliver stands at the middle of its cell's width and has the cell's full height, so the
// example opens out to both sides. Its top is worked out apart from the cell's: in row 0 of the
// shape grid it starts at 20 and ends at 15.
GraphicsRect ExampleGridChooserView::sliverFrame(size_t index) const
{
    const ExampleGridParameters& p = m_parameters;
    const CellPlace c = cellPlace(index);
    const int64_t x = c.left + c.width / 2;
    const int top = c.row * (c.height + p.growTopGap) + 20;
    return { static_cast<double>(x), static_cast<double>(top), 1, static_cast<double>(c.height) };
}

void ExampleGridChooserView::layoutSubviews()
{
    BaseChooserView::layoutSubviews();
    const double width = usableWidth();
    // A pass at zero width lays nothing out and keeps the flag for the
    // first real width; a new width lays the grid out again.
    if (width <= 0)
        return;
    if (!m_bNeedsLayout && width == m_laidOutWidth)
        return;
    m_bNeedsLayout = false;
    m_laidOutWidth = width;
    const std::vector<UIView*> examples = subviews();
    for (size_t i = 0; i < examples.size(); ++i) {
        UIView& example = *examples[i];
        // The starting frame is set outside the animation block, so only the change from sliver to
        // cell is animated.
        example.setFrame(sliverFrame(i));
        UIView::beginAnimations();
        example.setFrame(cellFrame(i));
        UIView::commitAnimations();
    }
    const GraphicsSize size = GetContentSize();
    // The delegate hears the new size before the scroll view itself takes it, so a delegate should
    // use the size it is passed, not the grid's content size.
    reportContentSize(size);
    setContentSize(size);
}

void ExampleGridChooserView::reportContentSize(GraphicsSize size)
{
    if (m_viewDelegate)
        m_viewDelegate->exampleGridContentSizeDidChange(*this, size);
}

// ---- PageableExampleGridView ----

PageableExampleGridView::PageableExampleGridView(Ref<ExampleGridChooserView> grid)
    : AbstractPageableChooserView({}),
      m_grid(std::move(grid))
{
}

Ref<PageableExampleGridView> PageableExampleGridView::initWithGrid(Ref<ExampleGridChooserView> grid)
{
    Ref<PageableExampleGridView> view = adoptRef(new PageableExampleGridView(std::move(grid)));
    // The base step comes first: it creates the page control that the grid's reports are later
    // written to.
    view->init();
    view->initWrapper();
    return view;
}

void PageableExampleGridView::initWrapper()
{
    setBackgroundColor(kBackgroundColor);
    m_grid->setTag(kContentTag);
    m_grid->setAutoresizesSubviews(true);
    m_grid->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    m_grid->setViewDelegate(this);
    m_grid->setDelegate(this);
    addSubview(*m_grid);
}

void PageableExampleGridView::layoutSubviews()
{
    AbstractPageableChooserView::layoutSubviews();
    const GraphicsRect control = pageControlFrame();
    // The grid gets all the height above the control: a chooser 300 high leaves it 280. Below 20
    // points the control's y is negative, and the grid height stops at 0.
    m_grid->setFrame({ 0, 0, control.width, std::max(0.0, control.y) });
}

void PageableExampleGridView::pageChanged(UIPageControl& pageControl)
{
    const double w = pageControlFrame().width;
    // Only the horizontal offset changes, with animation; page 2 at width 320 scrolls to 640.
    m_grid->setContentOffset({ pageControl.currentPage() * w, m_grid->contentOffset().y }, true);
}

void PageableExampleGridView::exampleGridContentSizeDidChange(ExampleGridChooserView&, GraphicsSize size)
{
    UIPageControl* control = pageControl();
    if (!control)
        return;
    const double w = pageControlFrame().width;
    control->setNumberOfPages(w > 0 ? static_cast<long>(size.width / w) : 0);
}

} // namespace kelmo
