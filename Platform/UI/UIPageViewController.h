#pragma once

// A page view controller with the scroll transition and horizontal
// navigation: one page (a child controller) at a time over a paging scroll
// view holding the pages before and after it, which the data source gives.
//
// Rules, as the platform has them and the app assumes:
// - A drag moves the pages with the finger; released past half a page or
//   with a fast swipe it turns to the neighbour, else it springs back
//   (UIScrollView's paging). When the pages come to rest after a drag the
//   delegate hears didFinishAnimating(finished yes, the previous
//   controllers, completed: whether the page turned).
// - A data source answering null, or the page itself, for a neighbour: no
//   page that way (the drag springs back).
// - setViewControllers(direction, animated, completion): the page becomes
//   the first controller given; the completion is told finished (after the
//   transition when animated); the delegate hears nothing.
// - The shown page hears the appearance callbacks: the old one disappears
//   and the new one appears when a turn completes.
//
// What the app uses: the presenter's and the pad's paged screens.

#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UIViewController.h"

#include <functional>
#include <vector>

namespace kelmo {

class UIPageViewController;

class UIPageViewControllerDataSource {
public:
    virtual ~UIPageViewControllerDataSource() = default;
    virtual RefPtr<UIViewController> viewControllerBeforeViewController(UIPageViewController&, UIViewController&) = 0;
    virtual RefPtr<UIViewController> viewControllerAfterViewController(UIPageViewController&, UIViewController&) = 0;
};

class UIPageViewControllerDelegate {
public:
    virtual ~UIPageViewControllerDelegate() = default;
    virtual void didFinishAnimating(UIPageViewController&, bool /*finished*/,
        const std::vector<Ref<UIViewController>>& /*previousViewControllers*/, bool /*completed*/)
    {
    }
};

enum class UIPageViewControllerNavigationDirection { kForward = 0, kReverse = 1 };

class UIPageViewController : public UIViewController, private UIScrollViewDelegate {
public:
    static Ref<UIPageViewController> Create() { return adoptRef(new UIPageViewController()); }
    ~UIPageViewController() override;

    UIPageViewControllerDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(UIPageViewControllerDataSource* dataSource);
    UIPageViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(UIPageViewControllerDelegate* delegate) { m_delegate = delegate; }

    const std::vector<Ref<UIViewController>>& viewControllers() const { return m_pages; }
    void setViewControllers(std::vector<Ref<UIViewController>> controllers,
        UIPageViewControllerNavigationDirection direction, bool animated,
        std::function<void(bool finished)> completion = nullptr);
    UIScrollView& scrollView() { return *m_scroll; }

    void loadView() override;
    void viewDidLoad() override;

protected:
    UIPageViewController();

private:
    void arrange();
    void settle();
    void scrollViewDidEndDragging(UIScrollView&, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView&) override;
    void scrollViewWillBeginDragging(UIScrollView&) override;

    UIPageViewControllerDataSource* m_dataSource = nullptr;
    UIPageViewControllerDelegate* m_delegate = nullptr;
    std::vector<Ref<UIViewController>> m_pages;
    RefPtr<UIViewController> m_before;
    RefPtr<UIViewController> m_after;
    Ref<UIScrollView> m_scroll;
    bool m_dragging = false;
};

} // namespace kelmo
