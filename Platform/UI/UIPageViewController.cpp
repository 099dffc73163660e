/*
 * Shows one child page at a time in a paging scroll view laid out as up to three slots: the page
 * before, the current one and the page after. arrange asks the data source for the neighbours and
 * rebuilds the slots with the scroll offset on the current page. A drag raises m_dragging, which
 * holds arrange off until settle reads the resting offset, decides whether a neighbour took over,
 * and rebuilds round the page that won. setViewControllers replaces the page from code and goes
 * through arrange as well.
 */
#include "Platform/UI/UIPageViewController.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

UIPageViewController::UIPageViewController() : m_scroll(UIScrollView::Create())
{
    m_scroll->setPagingEnabled(true);
    m_scroll->setShowsHorizontalScrollIndicator(false);
    m_scroll->setDelegate(this);
}

UIPageViewController::~UIPageViewController()
{
    // The scroll view is reference counted and can outlive this controller, so its pointer back is
    // cleared here.
    m_scroll->setDelegate(nullptr);
}

void UIPageViewController::setDataSource(UIPageViewControllerDataSource* dataSource)
{
    m_dataSource = dataSource;
    arrange();
}

void UIPageViewController::loadView()
{
    Ref<UIView> root = UIView::Create(UIScreen::mainScreen().bounds());
    setView(root.get());
}

void UIPageViewController::viewDidLoad()
{
    m_scroll->setFrame(view()->bounds());
    m_scroll->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    view()->addSubview(m_scroll);
    arrange();
}

void UIPageViewController::setViewControllers(std::vector<Ref<UIViewController>> controllers,
    UIPageViewControllerNavigationDirection, bool animated, std::function<void(bool)> completion)
{
    // An empty list is ignored altogether: the page stays and completion is not called.
    if (controllers.empty())
        return;
    Ref<UIPageViewController> keep(*this);
    const bool shown = isVisible() && viewIfLoaded();
    RefPtr<UIViewController> old = m_pages.empty() ? nullptr : RefPtr<UIViewController>(m_pages.front().get());
    Ref<UIViewController> next = controllers.front();
    if (shown && old && old != next.get())
        old->beginAppearanceTransition(false, animated);
    if (shown && old != next.get())
        next->beginAppearanceTransition(true, animated);
    m_pages = { next };
    if (next->parentViewController() != this)
        addChildViewController(next);
    arrange();
    // The lambda holds the controller and both pages, so they live as long as finish is held.
    // shown is captured as it was at the begin calls, so each begin gets its matching end even if
    // visibility changes in between.
    auto finish = [keep, old, next, shown, completion] {
        if (shown && old && old != next.get())
            old->endAppearanceTransition();
        if (shown && old != next.get())
            next->endAppearanceTransition();
        if (completion)
            completion(true);
    };
    if (animated)
        afterTransition(true, finish);
    else
        finish();
}

void UIPageViewController::arrange()
{
    UIView* root = viewIfLoaded();
    // Rebuilding during a drag would move the pages and the offset under the finger. settle clears
    // the flag and arranges then, which also picks up a data source set meanwhile.
    if (!root || m_pages.empty() || m_dragging)
        return;
    Ref<UIPageViewController> keep(*this);
    UIViewController& page = m_pages.front();
    m_before = m_dataSource ? m_dataSource->viewControllerBeforeViewController(*this, page) : nullptr;
    m_after = m_dataSource ? m_dataSource->viewControllerAfterViewController(*this, page) : nullptr;
    // The page itself is no neighbour.
    if (m_before.get() == &page)
        m_before = nullptr;
    if (m_after.get() == &page)
        m_after = nullptr;
    const GraphicsRect b = m_scroll->bounds();
    const double w = b.width, h = b.height;
    for (UIView* sub : m_scroll->subviews())
        sub->removeFromSuperview();
    double x = 0;
    for (UIViewController* c : { m_before.get(), &page, m_after.get() }) {
        if (!c)
            continue;
        c->view()->setFrame({ x, 0, w, h });
        m_scroll->addSubview(*c->view());
        x += w;
    }
    m_scroll->setContentSize({ x, h });
    // The offset puts the current page in sight: with a width of 320 and both neighbours, the
    // slots start at 0, 320 and 640, and the offset is 320. With no page before, the current one
    // is at 0.
    m_scroll->setContentOffset({ m_before ? w : 0, 0 });
}

void UIPageViewController::scrollViewWillBeginDragging(UIScrollView&)
{
    m_dragging = true;
}

void UIPageViewController::scrollViewDidEndDragging(UIScrollView&, bool willDecelerate)
{
    // While the scroll view still decelerates the offset is not final, so the turn is judged in
    // scrollViewDidEndDecelerating instead.
    if (!willDecelerate)
        settle();
}

void UIPageViewController::scrollViewDidEndDecelerating(UIScrollView&)
{
    settle();
}

void UIPageViewController::settle()
{
    // Needs a drag before it: a second end call, or one without a drag, does nothing.
    if (!m_dragging || m_pages.empty())
        return;
    m_dragging = false;
    Ref<UIPageViewController> keep(*this);
    const double w = m_scroll->bounds().width;
    // The offset at which the current page rests. With a width of 320 and a page before, home is
    // 320: below 160 turns back, above 480 turns on, and anything between springs back.
    const double home = m_before ? w : 0;
    const double offset = m_scroll->contentOffset().x;
    RefPtr<UIViewController> turned;
    if (w > 0 && offset < home - w / 2 && m_before)
        turned = m_before;
    else if (w > 0 && offset > home + w / 2 && m_after)
        turned = m_after;
    // Copied before m_pages changes, as the delegate is told which controllers were there before
    // the turn.
    const std::vector<Ref<UIViewController>> previous = m_pages;
    if (turned) {
        Ref<UIViewController> old = m_pages.front();
        old->beginAppearanceTransition(false, true);
        turned->beginAppearanceTransition(true, true);
        m_pages = { *turned };
        if (turned->parentViewController() != this)
            addChildViewController(*turned);
        arrange();
        old->endAppearanceTransition();
        turned->endAppearanceTransition();
    } else {
        arrange();
    }
    if (m_delegate)
        m_delegate->didFinishAnimating(*this, true, previous, turned != nullptr);
}

} // namespace kelmo
