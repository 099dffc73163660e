#pragma once

// The base of the tabbed panels: the pages are plain views, one per
// segment of a segmented control that is the navigation item's title view;
// the page on show is the only subview of a container under the control.
// Selecting a segment (setSelectedPageIndex) and switching the page
// (switchToViewAtIndex) are separate steps; a tap on a segment does both.
//
// A concrete panel appends its pages to views() in its initialiser, gives
// its popover size on the pad, and in its own loadView calls this loadView,
// inserts one titled segment per page, then setSelectedPageIndex(0) and
// switchToViewAtIndex(0).
//
// A panel without pages shows an empty container; an index outside the
// pages is reported through BasicAssertFailed and changes nothing.

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UIView.h"
#include "Platform/UI/UIViewController.h"

#include <vector>

namespace kelmo {

class SwitchableViewController;

// A page that forgets what it showed each time its panel is about to
// appear (the style chooser's pages clear their shapes).
class ClearsWhenShown {
public:
    virtual ~ClearsWhenShown() = default;
    virtual void clearShapes() = 0;
};

// Holds the page on show; lets a page push a further screen onto the
// panel's navigation stack.
class SwitchableViewContainer final : public UIView {
public:
    static Ref<SwitchableViewContainer> initWithFrame(GraphicsRect frame)
    {
        return adoptRef(new SwitchableViewContainer(frame));
    }

    // The owning panel; not held.
    SwitchableViewController* viewController() const { return m_viewController; }
    void setViewController(SwitchableViewController* controller) { m_viewController = controller; }
    // Through the owning panel's navigation controller; nothing without one.
    void pushViewController(UIViewController& controller, bool animated);
    void popViewControllerAnimated(bool animated);

private:
    explicit SwitchableViewContainer(GraphicsRect frame) : UIView(frame) { }
    SwitchableViewController* m_viewController = nullptr;
};

class SwitchableViewController : public DarkTintedViewController {
public:
    static constexpr long kSegmentedControlTag = 10001;
    static constexpr long kViewContainerTag = 10002;
    static constexpr double kSegmentedControlHeight = 30;
    // White 0.9 at 0.8.
    static constexpr GraphicsColor kBackgroundColor { 0.9, 0.9, 0.9, 0.8 };

    static Ref<SwitchableViewController> init() { return adoptRef(new SwitchableViewController()); }
    static Ref<SwitchableViewController> initWithViews(const std::vector<Ref<UIView>>& pages);
    ~SwitchableViewController() override;

    // The pages, in segment order.
    const std::vector<Ref<UIView>>& views() const { return m_views; }
    void setViews(std::vector<Ref<UIView>> pages) { m_views = std::move(pages); }
    void appendView(UIView& page) { m_views.push_back(page); }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    // Shows page index in the container, its frame the container's bounds;
    // false (reported) for an index outside the pages.
    virtual bool switchToViewAtIndex(long index);
    // The control's action for a change of value.
    void indexDidChangeForSegmentedControl(UISegmentedControl& control);
    // Moves the segment highlight only; the page stays.
    void setSelectedPageIndex(long index);
    // The control across the top, the container under the navigation bar.
    void layoutViews();

    // The container (tag 10002) and the control (the title view); none
    // before the view is loaded.
    SwitchableViewContainer* GetViewContainer();
    UISegmentedControl* GetSegmentedControl();
    // The page in the container now; none.
    UIView* pageOnShow();

protected:
    SwitchableViewController();
    // The part of the navigation bar that lies over this controller's view.
    double navigationBarOverlap();

private:
    std::vector<Ref<UIView>> m_views;
};

} // namespace kelmo
