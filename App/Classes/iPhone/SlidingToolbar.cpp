/*
 * Spreads one list of bar button items over several toolbars laid side by side in a paged scroll
 * view, and keeps a page control in step with the scroll position. Creation builds the bars,
 * setItems deals items into them and sizes the scrollable area, and layoutSubviews repeats the
 * geometry whenever the bounds change. Paging runs in two directions: a tap on the page control
 * scrolls the view, while a swipe updates the page control. The flag m_pageControlUsed stops the
 * first from triggering the second. The bar at index i in m_toolbars is page i, which the item
 * lookups, layout and resizing rely on.
 */
#include "App/Classes/iPhone/SlidingToolbar.h"

#include "App/Classes/Animations/Jub/TintAdditions.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

constexpr double kLargest = 1e9;

GraphicsRect SafeFrame(GraphicsRect frame)
{
    frame.x = SlidingToolbarSafe(frame.x);
    frame.y = SlidingToolbarSafe(frame.y);
    frame.width = std::max(0.0, SlidingToolbarSafe(frame.width));
    frame.height = std::max(0.0, SlidingToolbarSafe(frame.height));
    return frame;
}

} // namespace

double SlidingToolbarSafe(double value)
{
    // This test must come first: std::clamp hands NaN straight back, because its comparisons with
    // NaN are false.
    if (!std::isfinite(value))
        return 0;
    return std::clamp(value, -kLargest, kLargest);
}

Ref<SlidingToolbar> SlidingToolbar::initWithFrame(GraphicsRect frame)
{
    return made(adoptRef(new SlidingToolbar(frame)));
}

SlidingToolbar::SlidingToolbar(GraphicsRect frame)
    : UIView(SafeFrame(frame)),
      m_scrollView(FixScrollView::Create({ 0, 0, SafeFrame(frame).width, kBarHeight })),
      m_pageControl(UIPageControl::Create())
{
    const double w = bounds().width;
    const double h = bounds().height;
    setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    m_pageControl->setFrame({ 0, h - kPageControlHeight, w, kPageControlHeight });
    m_pageControl->setCurrentPage(0);
    m_pageControl->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setScrollsToTop(false);
    m_scrollView->setBounces(false);
    m_scrollView->setDelegate(this);
    addSubview(*m_scrollView);
    addSubview(*m_pageControl);
    // The page control belongs to the bar, which outlives it.
    m_pageControl->addTarget(
        this, [this](UIControl&, UIEvent*) { changePage(); }, kUIControlEventValueChanged);
}

SlidingToolbar::~SlidingToolbar()
{
    // The scroll view is reference counted and may outlive this object, so the raw delegate
    // pointer and the target's captured this must both be withdrawn here.
    m_scrollView->setDelegate(nullptr);
    m_pageControl->removeTarget(this);
}

void SlidingToolbar::buildPages()
{
    for (int32_t i = 0; i < numberOfPages(); ++i)
        makePage(static_cast<size_t>(i));
}

double SlidingToolbar::wholeWidth() const
{
    return std::trunc(SlidingToolbarSafe(bounds().width));
}

// The new bar is appended, so index must equal m_toolbars.size() for position and page to agree.
// Both callers count up in that way.
void SlidingToolbar::makePage(size_t index)
{
    const double wi = wholeWidth();
    // 50 is the bar's 44 plus the page control's 6, so the bar ends where the page control begins.
    Ref<UIToolbar> bar = UIToolbar::Create({ static_cast<double>(index) * wi, bounds().height - 50, wi, kBarHeight });
    kelmo::setLegacyBarStyle(*bar, 1);
    setModernBarStyle(*bar, AppBarStyle());
    m_toolbars.push_back(bar);
    m_scrollView->addSubview(*bar);
}

void SlidingToolbar::setNumberOfPages(int32_t pages)
{
    m_numberOfPages = pages;
    m_pageControl->setHidden(pages < 2);
    // Pages are made one by one; a count beyond what a bar can show is
    // bounded so a hostile count cannot make millions of bars.
    const size_t wanted = static_cast<size_t>(std::clamp<int32_t>(pages, 0, 64));
    // Growing and shrinking both happen at the end of the list, so surviving bars keep their page
    // index and their items. A removed bar must leave the scroll view as well as the vector, since
    // makePage put it in both.
    while (m_toolbars.size() < wanted)
        makePage(m_toolbars.size());
    while (m_toolbars.size() > wanted) {
        m_toolbars.back()->removeFromSuperview();
        m_toolbars.pop_back();
    }
}

// Items are dealt in runs of q, the item count divided by the page count and rounded up. With 5
// items and 2 pages q is 3: items 0 to 2 gather in the buffer, item 3 belongs to group 1 and so
// flushes them to page 0, and item 4, being last, joins item 3 and flushes both to page 1.
void SlidingToolbar::setItems(const UIBarButtonItemList& items, bool)
{
    const int64_t c = static_cast<int64_t>(items.size());
    const int64_t p = numberOfPages();
    int64_t q = c;
    if (p > 1)
        q = c / p + (c % p != 0 ? 1 : 0);
    else if (p < 1)
        q = c; // no pages: everything counts as page 0
    const double wi = wholeWidth();
    const double h = bounds().height;
    std::vector<bool> filled(m_toolbars.size(), false);
    int64_t current = 0;
    double x = 0;
    UIBarButtonItemList buffer;
    for (int64_t i = 0; i < c; ++i) {
        const int64_t g = q > 0 ? i / q : 0;
        const bool last = i == c - 1;
        if (g > current || last) {
            if (last)
                buffer.push_back(items[static_cast<size_t>(i)]);
            // The page count may come from a subclass and exceed the bars that exist, so the index
            // is checked before use.
            if (current >= 0 && static_cast<size_t>(current) < m_toolbars.size()) {
                UIToolbar& bar = *m_toolbars[static_cast<size_t>(current)];
                bar.setItems(buffer, false);
                bar.setFrame({ x, h - 50, wi, kBarHeight });
                filled[static_cast<size_t>(current)] = true;
            }
            buffer.clear();
            x += wi;
            current = g;
        }
        if (!last)
            buffer.push_back(items[static_cast<size_t>(i)]);
    }
    // A page that received nothing shows nothing, never an older
    // definition's buttons.
    if (c > 0) {
        for (size_t page = 0; page < m_toolbars.size(); ++page) {
            if (!filled[page])
                m_toolbars[page]->setItems({}, false);
        }
    }
    m_pageControl->setNumberOfPages(numberOfPages());
    const double first = m_toolbars.empty() ? 0 : std::trunc(m_toolbars.front()->frame().height);
    m_scrollView->setContentSize(
        { bounds().width * static_cast<double>(std::max<long>(0, m_pageControl->numberOfPages())), first });
}

UIBarButtonItemList SlidingToolbar::items() const
{
    UIBarButtonItemList all;
    const size_t pages = static_cast<size_t>(std::max<int32_t>(0, numberOfPages()));
    // Bounded by both the page count and the bars, as the two can differ.
    for (size_t page = 0; page < pages && page < m_toolbars.size(); ++page) {
        for (const Ref<UIBarButtonItem>& item : m_toolbars[page]->items())
            all.push_back(item);
    }
    return all;
}

// An item without a custom view counts as tag 0, so looking for 0 can return such an item. The
// first match in page order wins. The pointer is borrowed and the caller gets no reference of its
// own.
UIBarButtonItem* SlidingToolbar::itemWithTag(long tag) const
{
    for (const Ref<UIBarButtonItem>& item : items()) {
        const long itemTag = item->customView ? item->customView->tag() : 0;
        if (itemTag == tag)
            return item.get();
    }
    return nullptr;
}

// The index runs across all pages, not within one: if page 0 holds 3 items, the first item of page
// 1 has index 3.
int64_t SlidingToolbar::indexForItemWithTag(long tag) const
{
    int64_t index = 0;
    for (const Ref<UIBarButtonItem>& item : items()) {
        const long itemTag = item->customView ? item->customView->tag() : 0;
        if (itemTag == tag)
            return index;
        ++index;
    }
    return kNotFound;
}

void SlidingToolbar::setPage(int32_t page)
{
    m_pageControl->setCurrentPage(page);
    snapToCurrentPage();
    setNeedsLayout();
}

void SlidingToolbar::snapToCurrentPage()
{
    // The page is read back from the page control, so the offset follows what the control holds,
    // not what setPage was given.
    m_scrollView->setContentOffset(
        { m_scrollView->bounds().width * static_cast<double>(m_pageControl->currentPage()), 0 });
}

void SlidingToolbar::changePage()
{
    const double width = m_scrollView->bounds().width;
    // Set before scrolling starts, because the animation reports intermediate offsets that would
    // otherwise pull the page control back towards the old page.
    m_pageControlUsed = true;
    m_scrollView->scrollRectToVisible(
        { width * static_cast<double>(m_pageControl->currentPage()), 0, width, m_scrollView->bounds().height }, true);
}

void SlidingToolbar::scrollViewDidScroll(UIScrollView& scrollView)
{
    // The overridable hook below may drop the last outside reference, so this one keeps the object
    // alive until the method returns.
    Ref<SlidingToolbar> keep(*this);
    toolbarBeganScrolling();
    if (m_pageControlUsed)
        return;
    const double width = scrollView.bounds().width;
    // Written as a negation so that NaN is turned away along with zero and negative widths.
    if (!(width > 0))
        return;
    // Rounds to the nearest page, switching at the halfway point. At width 320, offset 150 gives
    // floor(-0.03) + 1 = 0 and offset 200 gives floor(0.125) + 1 = 1.
    const double page = std::floor((scrollView.contentOffset().x - width / 2) / width) + 1;
    if (std::isfinite(page))
        m_pageControl->setCurrentPage(static_cast<long>(std::clamp(page, 0.0, 1e6)));
}

void SlidingToolbar::scrollViewWillBeginDragging(UIScrollView&)
{
    m_pageControlUsed = false;
}

void SlidingToolbar::scrollViewDidEndScrollingAnimation(UIScrollView&)
{
    m_pageControlUsed = false;
}

void SlidingToolbar::layoutSubviews()
{
    const double w = bounds().width;
    const double h = bounds().height;
    const double wi = wholeWidth();
    m_pageControl->setFrame({ 0, h - kPageControlHeight, w, kPageControlHeight });
    for (size_t i = 0; i < m_toolbars.size(); ++i)
        m_toolbars[i]->setFrame({ static_cast<double>(i) * wi, h - kBarHeight, wi, kBarHeight });
    // Read after the bars are placed, so the scroll view takes the height just given to them, or 0
    // when there are none.
    const double first = m_toolbars.empty() ? 0 : m_toolbars.front()->frame().height;
    m_scrollView->setFrame({ 0, 0, w, first });
    m_scrollView->setContentSize({ w * static_cast<double>(std::max<long>(0, m_pageControl->numberOfPages())), first });
}

UIToolbar* SlidingToolbar::GetPrimaryToolbar() const
{
    return m_toolbars.empty() ? nullptr : m_toolbars.front().get();
}

void SlidingToolbar::setLegacyTintColor(const GraphicsColor& color)
{
    for (const Ref<UIToolbar>& bar : m_toolbars)
        kelmo::setLegacyTintColor(*bar, color);
    m_pageControl->setBackgroundColor(color);
}

void SlidingToolbar::setDarkGreyTheme()
{
    for (const Ref<UIToolbar>& bar : m_toolbars)
        kelmo::setLegacyTintColor(*bar, GraphicsColor { 0.2, 0.2, 0.2, 1 });
    m_pageControl->setBackgroundColor(GraphicsColor { 0.18, 0.18, 0.18, 0 });
}

void SlidingToolbar::setWhiteTheme()
{
    const GraphicsColor white { 1, 1, 1, 1 };
    for (const Ref<UIToolbar>& bar : m_toolbars) {
        kelmo::setLegacyTintColor(*bar, white);
        setModernTintColor(*bar, white);
        kelmo::setLegacyBarStyle(*bar, 0);
        setModernBarStyle(*bar, 0);
        bar->setTranslucent(false);
    }
    m_pageControl->setBackgroundColor(white);
    setBackgroundColor(white);
}

} // namespace kelmo
