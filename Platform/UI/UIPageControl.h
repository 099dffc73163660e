#pragma once

// A page control: a row of dots, one a page, the current one marked.
//
// Rules, as the platform has them (and where values are unusable):
// - numberOfPages below 0 is 0; currentPage is kept within 0 ...
//   pages - 1 (0 with no pages).
// - Dots are 7 points wide, 16 apart, centred; only as many are drawn as
//   fit the bounds, so a page count of 2^31 draws a bounded row.
// - hidesForSinglePage: with one page or none the control draws nothing
//   and takes no touches.
// - A tap right of the current dot moves one page on, left of it one
//   back, each with value changed; at an end nothing changes and nothing
//   is sent.
// - Colours: the other pages' dots, the current page's dot, and the
//   view's background colour behind them.
//
// What the app uses: numberOfPages, currentPage, hidesForSinglePage, dot
// colours, value changed.

#include "Platform/UI/UIControl.h"

namespace kelmo {

class UIPageControl final : public UIControl {
public:
    static constexpr double kDotSide = 7;
    static constexpr double kDotPitch = 16;

    static Ref<UIPageControl> Create(GraphicsRect frame = {});

    long numberOfPages() const { return m_pages; }
    void setNumberOfPages(long pages);
    long currentPage() const { return m_current; }
    void setCurrentPage(long page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);
    const GraphicsColor& pageIndicatorTintColor() const { return m_dotColor; }
    void setPageIndicatorTintColor(const GraphicsColor& color);
    const GraphicsColor& currentPageIndicatorTintColor() const { return m_currentColor; }
    void setCurrentPageIndicatorTintColor(const GraphicsColor& color);

    // Whether the control shows (and takes touches) now.
    bool isShowing() const { return !(m_hidesForSinglePage && m_pages <= 1); }
    // The dot of a page in the bounds (empty when it is not drawn).
    GraphicsRect rectForPage(long page) const;
    // The size the dots of that many pages take.
    static GraphicsSize sizeForNumberOfPages(long pages);
    GraphicsSize sizeThatFits(GraphicsSize size) override;
    UIView* hitTest(GraphicsPoint point, UIEvent* event) override;

protected:
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;
    void drawControl(GraphicsContext& context, const GraphicsRect& bounds) override;

private:
    explicit UIPageControl(GraphicsRect frame);
    long drawnPages() const;
    long m_pages = 0;
    long m_current = 0;
    bool m_hidesForSinglePage = false;
    GraphicsColor m_dotColor { 1, 1, 1, 0.35 };
    GraphicsColor m_currentColor = UIControlColors::kWhite;
};

} // namespace kelmo
