/*
 * Keeps a page count and a current page, and turns them into a centred row of dots and into page
 * changes made by taps. The setters clamp what they are given and ask for a redraw; drawing and
 * the tap test both take their geometry from drawnPages and rectForPage, so a tap is judged
 * against the dot as drawn. Only a tap sends value changed; setting the page from code just
 * redraws.
 */
#include "Platform/UI/UIPageControl.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

UIPageControl::UIPageControl(GraphicsRect frame) : UIControl(frame) { }

Ref<UIPageControl> UIPageControl::Create(GraphicsRect frame)
{
    return adoptRef(new UIPageControl(frame));
}

void UIPageControl::setNumberOfPages(long pages)
{
    m_pages = std::max(0L, pages);
    // Shrinking the count pulls the current page back: with index 4 current, a count of 3 makes it
    // 2. The inner max keeps the upper bound at 0 when there are no pages, since clamp needs low
    // <= high.
    m_current = std::clamp(m_current, 0L, std::max(0L, m_pages - 1));
    setNeedsDisplay();
}

void UIPageControl::setCurrentPage(long page)
{
    m_current = std::clamp(page, 0L, std::max(0L, m_pages - 1));
    setNeedsDisplay();
}

void UIPageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    setNeedsDisplay();
}

void UIPageControl::setPageIndicatorTintColor(const GraphicsColor& color)
{
    m_dotColor = color;
    setNeedsDisplay();
}

void UIPageControl::setCurrentPageIndicatorTintColor(const GraphicsColor& color)
{
    m_currentColor = color;
    setNeedsDisplay();
}

GraphicsSize UIPageControl::sizeForNumberOfPages(long pages)
{
    if (pages <= 0)
        return { 0, 37 };
    // The pitch runs from one dot's left edge to the next, so the last dot adds only its own side:
    // 3 pages take 7 + 16 * 2 = 39 points.
    return { kDotSide + kDotPitch * double(pages - 1), 37 };
}

GraphicsSize UIPageControl::sizeThatFits(GraphicsSize)
{
    return sizeForNumberOfPages(m_pages);
}

long UIPageControl::drawnPages() const
{
    const double width = bounds().Standardized().width;
    // The first dot needs 7 points and each further one 16: a width of 100 gives floor(93 / 16) +
    // 1 = 6 dots. The cap at 1e9 comes before the cast, because converting a double too large for
    // long is undefined.
    const long fit = width >= kDotSide ? long(std::min(1e9, std::floor((width - kDotSide) / kDotPitch))) + 1 : 0;
    return std::min(m_pages, fit);
}

GraphicsRect UIPageControl::rectForPage(long page) const
{
    const long drawn = drawnPages();
    if (page < 0 || drawn <= 0)
        return {};
    // With more pages than fit, the row shows a window holding the current page.
    const long first = std::clamp(m_current - drawn / 2, 0L, std::max(0L, m_pages - drawn));
    // With 20 pages, 6 drawn and page 10 current, first is 10 - 3 = 7, so pages 7 to 12 have a dot
    // and the others answer an empty rect.
    if (page < first || page >= first + drawn)
        return {};
    const GraphicsRect b = bounds().Standardized();
    const double width = kDotSide + kDotPitch * double(drawn - 1);
    const double x = b.x + (b.width - width) / 2 + kDotPitch * double(page - first);
    return { x, b.y + (b.height - kDotSide) / 2, kDotSide, kDotSide };
}

UIView* UIPageControl::hitTest(GraphicsPoint point, UIEvent* event)
{
    return isShowing() ? UIControl::hitTest(point, event) : nullptr;
}

void UIPageControl::endTrackingWithTouch(UITouch* touch, UIEvent* event)
{
    if (!touch || !isShowing() || m_pages <= 0)
        return;
    const GraphicsPoint at = touch->locationInView(this);
    if (!isPointInsideForTracking(at))
        return;
    const GraphicsRect dot = rectForPage(m_current);
    const double centre = dot.IsEmpty() ? bounds().Standardized().x + bounds().width / 2 : dot.x + dot.width / 2;
    const long next = at.x > centre ? m_current + 1 : at.x < centre ? m_current - 1 : m_current;
    if (next < 0 || next >= m_pages || next == m_current)
        return;
    // Stored before the action goes out, so a target that reads currentPage sees the new page.
    m_current = next;
    setNeedsDisplay();
    sendActionsForControlEvents(kUIControlEventValueChanged, event);
}

void UIPageControl::drawControl(GraphicsContext& context, const GraphicsRect&)
{
    if (!isShowing())
        return;
    const long drawn = drawnPages();
    const GraphicsRect firstDot = rectForPage(std::clamp(m_current - drawn / 2, 0L, std::max(0L, m_pages - drawn)));
    for (long i = 0; i < drawn; ++i) {
        const GraphicsRect dot { firstDot.x + kDotPitch * double(i), firstDot.y, kDotSide, kDotSide };
        // The same window start as in rectForPage, so dot i stands for page first + i.
        const long page = std::clamp(m_current - drawn / 2, 0L, std::max(0L, m_pages - drawn)) + i;
        context.SetFillColor(page == m_current ? m_currentColor : m_dotColor);
        context.FillEllipse(dot);
    }
}

} // namespace kelmo
