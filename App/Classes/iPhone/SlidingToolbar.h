#pragma once

// A toolbar whose items are spread over several bars, one a page, laid side
// by side in a horizontally paged scroll view, with a thin page control
// along the bottom edge. The page count is asked through numberOfPages, so
// a subclass may answer a count of its own (made into pages at creation).
//
// Where this differs from the plain reading of the bar's behaviour:
// - pageControlUsed is cleared when the page control's scroll animation
//   ends and when the user starts dragging, so swipes go on moving the page
//   control after it was tapped once;
// - a page that receives no item in setItems is emptied, so no button of an
//   older definition stays on show wired to its old action.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "Platform/UI/UIPageControl.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UIViewController.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace kelmo {

class SlidingToolbar : public UIView, public UIScrollViewDelegate {
public:
    // The not-found index of the tag lookups.
    static constexpr int64_t kNotFound = std::numeric_limits<int64_t>::max();
    static constexpr double kBarHeight = 44;
    static constexpr double kPageControlHeight = 6;

    // A frame that is not finite or negative counts as 0.
    static Ref<SlidingToolbar> initWithFrame(GraphicsRect frame);
    ~SlidingToolbar() override;

    virtual int32_t numberOfPages() const { return m_numberOfPages; }
    virtual void setNumberOfPages(int32_t pages);
    // Spreads the items over the pages; animated has no effect.
    virtual void setItems(const UIBarButtonItemList& items, bool animated = false);
    // The items of the page bars, page by page, over the pages that exist.
    UIBarButtonItemList items() const;
    UIBarButtonItem* itemWithTag(long tag) const;
    int64_t indexForItemWithTag(long tag) const;

    long currentPage() const { return m_pageControl->currentPage(); }
    void setPage(int32_t page);
    void snapToCurrentPage();
    void changePage();
    // Run at every scroll of the pages; nothing here.
    virtual void toolbarBeganScrolling() { }
    UIToolbar* GetPrimaryToolbar() const;

    void setLegacyTintColor(const GraphicsColor& color);
    void setDarkGreyTheme();
    void setWhiteTheme();
    void setToolbarThemeForSDKWithTintColor(const GraphicsColor&) { }
    void addButtons() { }

    bool pageControlUsed() const { return m_pageControlUsed; }
    const std::vector<Ref<UIToolbar>>& toolbars() const { return m_toolbars; }
    FixScrollView& scrollView() const { return *m_scrollView; }
    UIPageControl& pageControl() const { return *m_pageControl; }

    void layoutSubviews() override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) override;

protected:
    explicit SlidingToolbar(GraphicsRect frame);
    // Creation's page bars, made after construction so that a subclass's
    // page count applies.
    void buildPages();
    template <typename Bar> static Ref<Bar> made(Ref<Bar> bar)
    {
        bar->buildPages();
        return bar;
    }
    // Width truncated to a whole point, 0 when unusable.
    double wholeWidth() const;
    void makePage(size_t index);

private:
    bool m_pageControlUsed = false;
    int32_t m_numberOfPages = 2;
    std::vector<Ref<UIToolbar>> m_toolbars;
    Ref<FixScrollView> m_scrollView;
    Ref<UIPageControl> m_pageControl;
};

// A finite, bounded value (NaN and infinities as 0), for geometry that
// callers may hand unusable numbers.
double SlidingToolbarSafe(double value);

} // namespace kelmo
