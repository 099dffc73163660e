/*
 * Runs a tabbed panel in which one page view at a time fills a container. loadView builds the view
 * tree and puts the first page in; after that a tap travels from the control's action through
 * indexDidChangeForSegmentedControl to switchToViewAtIndex, which swaps the container's subview.
 * The controller itself stores only the page list: the control, the container and the page on show
 * are looked up afresh on each use. The container points back to the controller without holding
 * it, from loadView until the controller's destructor, and reaches the navigation stack through
 * that pointer.
 */
#include "App/Classes/UI/Choosers/SwitchableViewController.h"

#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/UI/UIScreen.h"

#include <algorithm>

namespace kelmo {

void SwitchableViewContainer::pushViewController(UIViewController& controller, bool animated)
{
    // The stack is looked up on each call, so a container whose panel is gone, or whose panel is
    // on no stack, ignores the request.
    UINavigationController* navigation = m_viewController ? m_viewController->navigationController() : nullptr;
    if (navigation)
        navigation->loadAndPushViewController(controller, animated);
}

void SwitchableViewContainer::popViewControllerAnimated(bool animated)
{
    if (UINavigationController* navigation = m_viewController ? m_viewController->navigationController() : nullptr)
        navigation->popViewControllerAnimated(animated);
}

SwitchableViewController::SwitchableViewController()
{
    // layoutViews moves the container below the navigation bar itself; an automatic inset on a
    // page that scrolls would leave that space a second time.
    setModernAutomaticallyAdjustsScrollViewInsets(*this, false);
}

SwitchableViewController::~SwitchableViewController()
{
    // The container may outlive the panel in someone's hands.
    if (SwitchableViewContainer* container = isViewLoaded() ? GetViewContainer() : nullptr)
        container->setViewController(nullptr);
}

Ref<SwitchableViewController> SwitchableViewController::initWithViews(const std::vector<Ref<UIView>>& pages)
{
    Ref<SwitchableViewController> controller = init();
    for (const Ref<UIView>& page : pages)
        controller->m_views.push_back(page);
    return controller;
}

void SwitchableViewController::loadView()
{
    const GraphicsRect screen = UIScreen::mainScreen().bounds();
    // The pad takes the popover's size, other devices the whole screen.
    const GraphicsSize size
        = IsIPadTarget() ? contentSizeForViewInPopover() : GraphicsSize { screen.width, screen.height };
    Ref<UIView> root = UIView::Create({ 0, 0, size.width, size.height });
    root->setBackgroundColor(kBackgroundColor);
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    setView(root);

    Ref<UISegmentedControl> control = UISegmentedControl::Create();
    control->setSegmentedControlStyle(UISegmentedControlStyle::kBar);
    control->setTag(kSegmentedControlTag);
    SwitchableViewController* self = this;
    // The control lives in this controller's navigation item, which the
    // controller outlives.
    control->addTarget(
        this,
        [self](UIControl& sender, UIEvent*) {
            if (auto* segments = dynamic_cast<UISegmentedControl*>(&sender))
                self->indexDidChangeForSegmentedControl(*segments);
        },
        kUIControlEventValueChanged);

    // This frame is provisional: layoutViews below replaces it with one taken from the root's
    // bounds.
    Ref<SwitchableViewContainer> container = SwitchableViewContainer::initWithFrame(
        { 0, 0, screen.width, std::max(0.0, screen.height - kSegmentedControlHeight) });
    container->setTag(kViewContainerTag);
    container->setAutoresizesSubviews(true);
    container->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    container->setViewController(this);

    // The title view and the container must both be in place before layoutViews, which finds them
    // by lookup. The page comes after it, because its frame is read from the container's final
    // bounds.
    navigationItem().titleView = control;
    root->addSubview(container);
    layoutViews();
    if (!m_views.empty()) {
        container->addSubview(m_views.front());
        const GraphicsRect bounds = container->bounds();
        m_views.front()->setFrame({ 0, 0, bounds.width, bounds.height });
    }
}

void SwitchableViewController::viewWillAppear(bool animated)
{
    DarkTintedViewController::viewWillAppear(animated);
    // The navigation bar is known only once the panel is on its stack.
    layoutViews();
    // With no page on show the cast gets null and yields null, so an empty panel passes through
    // here too.
    if (auto* page = dynamic_cast<ClearsWhenShown*>(pageOnShow()))
        page->clearShapes();
}

// Measures in the coordinates of the navigation controller's view. With a bar at y 0 and 44 high,
// a view whose top is at 0 gives 44, one at 20 gives 24, and one at 44 or lower gives 0.
double SwitchableViewController::navigationBarOverlap()
{
    UINavigationController* navigation = navigationController();
    UIView* own = viewIfLoaded();
    UIView* stack = navigation ? navigation->viewIfLoaded() : nullptr;
    // The conversion below needs both views in one tree, so a view not yet under the stack's view
    // counts as not overlapped.
    if (!own || !stack || navigation->isNavigationBarHidden() || !own->isDescendantOfView(*stack))
        return 0;
    const GraphicsRect bar = navigation->navigationBar().frame();
    const double top = own->convertRectToView(own->bounds(), stack).y;
    return std::clamp(bar.y + bar.height - top, 0.0, bar.height);
}

void SwitchableViewController::layoutViews()
{
    UIView* root = viewIfLoaded();
    if (!root)
        return;
    const GraphicsRect b = root->bounds();
    const double bar = navigationBarOverlap();
    if (UISegmentedControl* control = GetSegmentedControl())
        control->setFrame({ 0, 0, b.width, kSegmentedControlHeight });
    // For a root 480 high and an overlap of 44 the container gets y 44 and height 436. An overlap
    // larger than the root gives height 0, not a negative one.
    if (SwitchableViewContainer* container = GetViewContainer())
        container->setFrame({ 0, bar, b.width, std::max(0.0, b.height - bar) });
}

bool SwitchableViewController::switchToViewAtIndex(long index)
{
    const bool inside = index >= 0 && static_cast<size_t>(index) < m_views.size();
    KELMO_BASIC_ASSERT(inside);
    // view() comes before the lookup because GetViewContainer only looks at a view that is already
    // loaded.
    SwitchableViewContainer* container = view() ? GetViewContainer() : nullptr;
    if (!inside || !container)
        return false;
    // The page is held across the swap; choosing the page already on show takes it out and puts it
    // back.
    Ref<UIView> page = m_views[static_cast<size_t>(index)];
    const std::vector<UIView*> shown = container->subviews();
    if (!shown.empty())
        shown.front()->removeFromSuperview();
    container->addSubview(page);
    const GraphicsRect bounds = container->bounds();
    page->setFrame({ 0, 0, bounds.width, bounds.height });
    return true;
}

void SwitchableViewController::indexDidChangeForSegmentedControl(UISegmentedControl& control)
{
    switchToViewAtIndex(control.selectedSegmentIndex());
}

void SwitchableViewController::setSelectedPageIndex(long index)
{
    if (UISegmentedControl* control = GetSegmentedControl())
        control->setSelectedSegmentIndex(index);
}

SwitchableViewContainer* SwitchableViewController::GetViewContainer()
{
    UIView* root = viewIfLoaded();
    if (!root)
        return nullptr;
    // A direct subview: the pages keep tags of their own (a paged chooser
    // tags its grid 10002 too).
    for (UIView* child : root->subviews())
        if (child->tag() == kViewContainerTag)
            if (auto* container = dynamic_cast<SwitchableViewContainer*>(child))
                return container;
    return nullptr;
}

UISegmentedControl* SwitchableViewController::GetSegmentedControl()
{
    // Found through the title view, not its tag. Before loadView has set one, or if the title is
    // another kind of view, the cast gives null.
    return dynamic_cast<UISegmentedControl*>(navigationItem().titleView.get());
}

UIView* SwitchableViewController::pageOnShow()
{
    SwitchableViewContainer* container = GetViewContainer();
    if (!container)
        return nullptr;
    const std::vector<UIView*> shown = container->subviews();
    return shown.empty() ? nullptr : shown.front();
}

} // namespace kelmo
