/*
 * Controllers load their views lazily, hold a tree of children and a chain of presented
 * controllers, and move through four appearance states. Presenting, dismissing, pushing and
 * popping on screen share one pattern: begin calls on both controllers, the view change, then end
 * calls handed to afterTransition, which runs them at once or on a run loop timer. Owning links
 * point downwards (children, presented), while the links back up are raw pointers that must be
 * cleared by hand. The navigation controller uses its child list as its stack, and layoutStack
 * derives the bar, toolbar and top view from that list, so the list has to change before layout
 * runs.
 */
#include "Platform/UI/UIViewController.h"

#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

// Navigation items.

namespace {

// Returns a borrowed pointer that the list keeps alive. Items start with tag 0, so a search for 0
// finds the first item nobody tagged.
UIBarButtonItem* WithTag(const UIBarButtonItemList& list, long tag)
{
    for (const Ref<UIBarButtonItem>& item : list) {
        if (item->tag == tag)
            return item.get();
    }
    return nullptr;
}

void InsertAt(UIBarButtonItemList& list, UIBarButtonItem& item, size_t index)
{
    // Clamping keeps the iterator in range: index 9 in a list of three becomes 3, which appends.
    index = std::min(index, list.size());
    list.insert(list.begin() + std::ptrdiff_t(index), Ref<UIBarButtonItem>(item));
}

// Matches by address, not by tag or title, so an item inserted twice loses both entries while a
// look-alike stays.
void RemoveAll(UIBarButtonItemList& list, const UIBarButtonItem& item)
{
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Ref<UIBarButtonItem>& i) { return i.get() == &item; }),
        list.end());
}

void Reset(UIBarButtonItemList& list, UIBarButtonItem& item, long tag, size_t index)
{
    // The lookup has to come before the tag is assigned. Otherwise an item already in the list
    // could match itself under its new tag and hide the entry that held the tag before.
    UIBarButtonItem* found = WithTag(list, tag);
    item.tag = tag;
    if (!found) {
        InsertAt(list, item, index);
    } else if (found != &item) {
        // The list may hold the last reference, and RemoveAll takes the item by reference, so it
        // is kept alive until the erase is done. With A holding tag 5, resetting B to 5 removes A,
        // and B carries the tag without being inserted.
        Ref<UIBarButtonItem> keep(*found);
        RemoveAll(list, *found);
    }
}

} // namespace

UIBarButtonItem* UINavigationItem::leftBarButtonItem() const
{
    return leftBarButtonItems.empty() ? nullptr : leftBarButtonItems.front().get();
}

// Replaces the whole left list, not just its first entry; null leaves it empty.
void UINavigationItem::setLeftBarButtonItem(UIBarButtonItem* item)
{
    leftBarButtonItems.clear();
    if (item)
        leftBarButtonItems.push_back(Ref<UIBarButtonItem>(*item));
}

UIBarButtonItem* UINavigationItem::rightBarButtonItem() const
{
    return rightBarButtonItems.empty() ? nullptr : rightBarButtonItems.front().get();
}

void UINavigationItem::setRightBarButtonItem(UIBarButtonItem* item)
{
    rightBarButtonItems.clear();
    if (item)
        rightBarButtonItems.push_back(Ref<UIBarButtonItem>(*item));
}

UIBarButtonItem* UINavigationItem::leftBarButtonItemWithTag(long tag) const
{
    return WithTag(leftBarButtonItems, tag);
}
void UINavigationItem::insertLeftBarButtonItem(UIBarButtonItem& item, size_t index)
{
    InsertAt(leftBarButtonItems, item, index);
}
void UINavigationItem::removeLeftBarButtonItem(UIBarButtonItem& item)
{
    RemoveAll(leftBarButtonItems, item);
}
void UINavigationItem::removeLeftBarButtonItemWithTag(long tag)
{
    if (UIBarButtonItem* item = WithTag(leftBarButtonItems, tag)) {
        // Holds the item through the erase, as the list may own the last reference to it.
        Ref<UIBarButtonItem> keep(*item);
        RemoveAll(leftBarButtonItems, *item);
    }
}
void UINavigationItem::resetLeftBarButtonItem(UIBarButtonItem& item, long tag, size_t index)
{
    Reset(leftBarButtonItems, item, tag, index);
}
UIBarButtonItem* UINavigationItem::rightBarButtonItemWithTag(long tag) const
{
    return WithTag(rightBarButtonItems, tag);
}
void UINavigationItem::insertRightBarButtonItem(UIBarButtonItem& item, size_t index)
{
    InsertAt(rightBarButtonItems, item, index);
}
void UINavigationItem::removeRightBarButtonItem(UIBarButtonItem& item)
{
    RemoveAll(rightBarButtonItems, item);
}
void UINavigationItem::removeRightBarButtonItemWithTag(long tag)
{
    if (UIBarButtonItem* item = WithTag(rightBarButtonItems, tag)) {
        Ref<UIBarButtonItem> keep(*item);
        RemoveAll(rightBarButtonItems, *item);
    }
}
void UINavigationItem::resetRightBarButtonItem(UIBarButtonItem& item, long tag, size_t index)
{
    Reset(rightBarButtonItems, item, tag, index);
}

// Controllers.

UIViewController::UIViewController() : m_navigationItem(UINavigationItem::Create()) { }

// Children, a presented controller and the view can outlive this object through other references,
// so their raw pointers back to it are cleared here.
UIViewController::~UIViewController()
{
    for (Ref<UIViewController>& child : m_children)
        child->m_parent = nullptr;
    if (m_presented)
        m_presented->m_presenting = nullptr;
    if (m_view)
        m_view->setViewController(nullptr);
}

UIView* UIViewController::view()
{
    if (!m_view) {
        // loadView and viewDidLoad are overridable and may drop the last outside reference to this
        // controller.
        Ref<UIViewController> keep(*this);
        loadView();
        if (!m_view)
            setView(UIView::Create(UIScreen::mainScreen().bounds()));
        // Runs once m_view is set, so an override can call view() without starting another load.
        viewDidLoad();
    }
    return m_view.get();
}

// The old view lets go of its controller before the new one is bound. Setting null unloads: the
// next view() call runs loadView and viewDidLoad again.
void UIViewController::setView(RefPtr<UIView> view)
{
    if (m_view)
        m_view->setViewController(nullptr);
    m_view = std::move(view);
    if (m_view)
        m_view->setViewController(this);
}

// An override should install its view with setView before it reads view(), because view() calls
// loadView again for as long as m_view is null.
void UIViewController::loadView()
{
    setView(UIView::Create(UIScreen::mainScreen().bounds()));
}

void UIViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    Ref<UIViewController> keep(*this);
    m_animatedTransition = animated;
    if (appearing) {
        // Repeated begins in the same direction are dropped, but a reversal is accepted: a
        // controller still in kAppearing can go straight to kDisappearing, and the next end call
        // then reports viewDidDisappear.
        if (m_appearance == Appearance::kAppeared || m_appearance == Appearance::kAppearing)
            return;
        m_appearance = Appearance::kAppearing;
        viewWillAppear(animated);
    } else {
        if (m_appearance == Appearance::kDisappeared || m_appearance == Appearance::kDisappearing)
            return;
        m_appearance = Appearance::kDisappearing;
        viewWillDisappear(animated);
    }
    // Children shown inside this controller's view follow it.
    const std::vector<Ref<UIViewController>> children = m_children;
    // Iterates over a copy because callbacks may add or remove children, which would invalidate
    // iterators into m_children. The copied references also keep each child alive.
    for (const Ref<UIViewController>& child : children) {
        UIView* v = child->viewIfLoaded();
        // A child whose view is elsewhere, such as a covered controller in a navigation stack, is
        // not on screen and hears nothing.
        if (v && m_view && v->isDescendantOf(*m_view))
            child->beginAppearanceTransition(appearing, animated);
    }
}

void UIViewController::endAppearanceTransition()
{
    Ref<UIViewController> keep(*this);
    if (m_appearance == Appearance::kAppearing) {
        m_appearance = Appearance::kAppeared;
        viewDidAppear(m_animatedTransition);
    } else if (m_appearance == Appearance::kDisappearing) {
        m_appearance = Appearance::kDisappeared;
        viewDidDisappear(m_animatedTransition);
    } else {
        // Nothing is in progress, for example when a second timer fires after an earlier one
        // settled the state. Children are not told either.
        return;
    }
    const std::vector<Ref<UIViewController>> children = m_children;
    // Every child is called, without the view test used at the beginning; one that never began a
    // transition returns at once from its own settled state.
    for (const Ref<UIViewController>& child : children)
        child->endAppearanceTransition();
}

void UIViewController::addChildViewController(UIViewController& child)
{
    if (&child == this || child.m_parent == this)
        return;
    // Walks up from this controller. If the child is found among the ancestors, adding it would
    // close a loop in the tree, and the parent walks elsewhere would never end.
    for (UIViewController* p = this; p; p = p->m_parent) {
        if (p == &child)
            return; // a controller under its own descendant
    }
    Ref<UIViewController> keep(child);
    // A controller has one parent at a time, so it leaves the old one first and hears didMove with
    // null before willMove with the new parent.
    if (child.m_parent)
        child.removeFromParentViewController();
    child.willMoveToParentViewController(this);
    m_children.push_back(keep);
    child.m_parent = this;
}

void UIViewController::removeFromParentViewController()
{
    UIViewController* parent = m_parent;
    if (!parent)
        return;
    // Erasing the entry may release the last reference while this method still has members to
    // write and a callback to make.
    Ref<UIViewController> keep(*this);
    auto& list = parent->m_children;
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Ref<UIViewController>& c) { return c.get() == this; }),
        list.end());
    m_parent = nullptr;
    didMoveToParentViewController(nullptr);
}

// The search starts at the parent, so a navigation controller never returns itself, only one that
// encloses it.
UINavigationController* UIViewController::navigationController() const
{
    for (UIViewController* p = m_parent; p; p = p->m_parent) {
        if (auto* nav = dynamic_cast<UINavigationController*>(p))
            return nav;
    }
    return nullptr;
}

// Without animation, done runs before this returns. With it, the caller has long returned, so
// callbacks must hold references to whatever they touch.
void UIViewController::afterTransition(bool animated, std::function<void()> done)
{
    if (animated)
        UIApplication::runLoop().ScheduleTimer(kTransitionSeconds, false, [done](Timer&) { done(); });
    else
        done();
}

void UIViewController::presentViewController(
    UIViewController& controller, bool animated, std::function<void()> completion)
{
    // The outermost parent presents, as the platform's full-screen
    // presentations do; a presented controller presents over itself.
    if (m_parent) {
        UIViewController* host = m_parent;
        while (host->m_parent)
            host = host->m_parent;
        host->presentViewController(controller, animated, std::move(completion));
        return;
    }
    // Follows the chain to its end: if A already presents B, presenting C on A makes B the
    // presenter.
    if (m_presented) {
        m_presented->presentViewController(controller, animated, std::move(completion));
        return;
    }
    // A controller can have only one presenter. A refused request ends here without running the
    // completion.
    if (&controller == this || controller.m_presenting)
        return;
    Ref<UIViewController> presenter(*this);
    Ref<UIViewController> presented(controller);
    m_presented = &controller;
    controller.m_presenting = this;
    // Recorded before the view loads, since loading may move the focus. The cast gives null when
    // the first responder is not a view, and then nothing is restored later.
    controller.m_keysBeforePresentation = dynamic_cast<UIView*>(UIApplication::firstResponder());
    UIView* v = controller.view();
    UIWindow* window = m_view ? m_view->window() : nullptr;
    beginAppearanceTransition(false, animated);
    controller.beginAppearanceTransition(true, animated);
    if (window) {
        GraphicsRect frame = window->bounds();
        if (controller.modalPresentationStyle == ModalPresentationStyle::kFormSheet
            && frame.width > kFormSheetSize.width && frame.height > kFormSheetSize.height) {
            Ref<UIView> backdrop = UIView::Create(frame);
            backdrop->setBackgroundColor(GraphicsColor { 0, 0, 0, 0.4 });
            // Added before the controller's view so that the sheet lies above the dimming.
            window->addSubview(backdrop);
            controller.m_formSheetBackdrop = backdrop.get();
            // Centres the sheet on whole points: in a 768 by 1024 window the origin is (114, 202).
            // A window exactly 540 wide fails the strict comparison above and gets the full-window
            // frame.
            frame = { std::round((frame.width - kFormSheetSize.width) / 2),
                std::round((frame.height - kFormSheetSize.height) / 2), kFormSheetSize.width, kFormSheetSize.height };
        }
        v->setFrame(frame);
        // The presenter's own view stays in the window underneath, which is why dismissing needs
        // no step to put it back.
        window->addSubview(*v);
    }
    afterTransition(animated, [presenter, presented, completion] {
        presented->endAppearanceTransition();
        presenter->endAppearanceTransition();
        if (completion)
            completion();
    });
}

void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    // With nothing presented, the call came from the presented side, so the presenter does the
    // work. Without a presenter either, nothing happens and the completion is not run.
    if (!m_presented) {
        if (m_presenting)
            m_presenting->dismissViewControllerAnimated(animated, std::move(completion));
        return;
    }
    Ref<UIViewController> presenter(*this);
    Ref<UIViewController> presented(*m_presented);
    presented->beginAppearanceTransition(false, animated);
    beginAppearanceTransition(true, animated);
    afterTransition(animated, [presenter, presented, completion] {
        if (UIView* v = presented->viewIfLoaded())
            v->removeFromSuperview();
        if (RefPtr<UIView> backdrop = std::move(presented->m_formSheetBackdrop))
            backdrop->removeFromSuperview();
        presenter->endAppearanceTransition();
        presented->endAppearanceTransition();
        // The links are cleared after the end calls, so the did- callbacks can still ask who
        // presented whom. The captured references keep both controllers alive past this point.
        presenter->m_presented = nullptr;
        presented->m_presenting = nullptr;
        // The keys return to where they were unless something took them
        // while the controller went.
        RefPtr<UIView> before = std::move(presented->m_keysBeforePresentation);
        // A view that has left its window cannot take the keys back, and a responder chosen during
        // the dismissal keeps them.
        if (before && before->window() && !UIApplication::firstResponder())
            before->becomeFirstResponder();
        if (completion)
            completion();
    });
}

// Follows presentations only, not children: when the root is a navigation controller presenting
// nothing, the result is that controller and not its top screen.
UIViewController* UIViewController::leafFromRoot()
{
    UIWindow* window = UIWindow::keyWindow();
    UIViewController* leaf = window ? window->rootViewController() : nullptr;
    while (leaf && leaf->m_presented)
        leaf = leaf->m_presented.get();
    return leaf;
}

// The parent is the next link only while the view is unloaded or has no superview.
UIResponder* UIViewController::nextResponder() const
{
    if (m_view && m_view->superview())
        return m_view->superview();
    return m_parent;
}

// Navigation.

UINavigationController::UINavigationController() : m_bar(UINavigationBar::Create()), m_toolbar(UIToolbar::Create({}))
{
    // The bar's back item pops; the bar holds the controller by address
    // and the controller outlives its bar's use of it.
    UINavigationController* self = this;
    // A raw pointer is captured because a counted one would form a cycle, with the controller
    // owning the bar and the bar owning the controller. The pop is virtual, so a subclass override
    // also runs for the back item.
    m_bar->onBack = [self] { self->popViewControllerAnimated(true); };
}

UINavigationController::~UINavigationController()
{
    // Someone else may still hold the bar; without this, a later tap would call into a destroyed
    // controller.
    m_bar->onBack = nullptr;
}

Ref<UINavigationController> UINavigationController::controllerWithRootViewController(UIViewController& root)
{
    // The root joins as a plain child, without a transition or a view load. Its view is brought in
    // when viewDidLoad runs.
    Ref<UINavigationController> nav = adoptRef(new UINavigationController());
    nav->addChildViewController(root);
    return nav;
}

void UINavigationController::viewDidLoad()
{
    m_toolbar->setBackgroundColor(GraphicsColor { 0.97, 0.97, 0.97, 1 });
    m_toolbar->setHidden(m_toolbarHidden);
    m_bar->setHidden(m_barHidden);
    // A later size of the view (a popover's box, a pane's width) keeps the
    // bar across the top, the toolbar at the bottom and the top screen
    // between them.
    m_bar->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
    m_toolbar->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleTopMargin);
    // The bars go in first and the top screen's view is then inserted at index 0, beneath them.
    view()->addSubview(m_bar);
    view()->addSubview(m_toolbar);
    if (UIViewController* top = topViewController())
        view()->insertSubview(*top->view(), 0);
    layoutStack();
}

UIViewController* UINavigationController::topViewController() const
{
    return viewControllers().empty() ? nullptr : viewControllers().back().get();
}

UIViewController* UINavigationController::visibleViewController() const
{
    UIViewController* top = topViewController();
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

// Recomputes everything from the current stack, so it can be called after any change. Before the
// view is loaded it does nothing, and viewDidLoad makes up for it.
void UINavigationController::layoutStack()
{
    UIView* root = viewIfLoaded();
    if (!root)
        return;
    const UIScreenProfile& profile = UIScreen::mainScreen().profile();
    const GraphicsRect b = root->bounds();
    // A hidden bar gives its height to the content, though its own frame below keeps the full
    // height.
    const double barHeight = m_barHidden ? 0 : profile.navigationBarHeight;
    const double toolHeight = m_toolbarHidden ? 0 : profile.toolbarHeight;
    m_bar->setFrame({ 0, 0, b.width, profile.navigationBarHeight });
    // The bar shows the stack's items; the toolbar the top's items.
    std::vector<Ref<UINavigationItem>> items;
    std::vector<std::string> titles;
    for (const Ref<UIViewController>& controller : viewControllers()) {
        items.push_back(controller->navigationItem());
        titles.push_back(controller->title);
    }
    m_bar->setItems(std::move(items), false, std::move(titles));
    if (UIViewController* top = topViewController()) {
        // Items are compared by identity, so a call made only for a title or a size does not set
        // the same toolbar items again.
        bool same = top->toolbarItems.size() == m_toolbar->items().size();
        for (size_t i = 0; same && i < top->toolbarItems.size(); ++i)
            same = top->toolbarItems[i].get() == m_toolbar->items()[i].get();
        if (!same)
            m_toolbar->setItems(top->toolbarItems);
    }
    m_toolbar->setFrame({ 0, b.height - profile.toolbarHeight, b.width, profile.toolbarHeight });
    if (UIViewController* top = topViewController()) {
        if (UIView* v = top->viewIfLoaded()) {
            // In 320 by 480 bounds, with both bars showing and taken as 44 high, the content is
            // 392 high starting at y 44. The maximum keeps the height from going negative in a
            // view shorter than its bars.
            v->setFrame({ 0, barHeight, b.width, std::max(0.0, b.height - barHeight - toolHeight) });
            v->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
        }
    }
}

// The caller has already changed the stack: from is the controller that was on top, to is the one
// that is now.
void UINavigationController::transition(UIViewController* from, UIViewController* to, bool animated)
{
    Ref<UINavigationController> self(*this);
    RefPtr<UIViewController> leaving = from, arriving = to;
    const bool shown = isVisible() && viewIfLoaded();
    // Loading comes before any appearance callback, so viewDidLoad precedes viewWillAppear.
    UIView* toView = to ? to->view() : nullptr;
    // Off screen, the views are swapped without callbacks. The new top hears its own when this
    // controller begins to appear, because its view is by then inside this one's.
    if (!shown) {
        if (from && from->viewIfLoaded())
            from->viewIfLoaded()->removeFromSuperview();
        if (toView && viewIfLoaded())
            view()->insertSubview(*toView, 0);
        layoutStack();
        return;
    }
    if (from)
        from->beginAppearanceTransition(false, animated);
    if (to)
        to->beginAppearanceTransition(true, animated);
    if (toView)
        view()->insertSubview(*toView, 0);
    layoutStack();
    afterTransition(animated, [self, leaving, arriving] {
        // The leaving controller may have been pushed again before the timer fired; it is then the
        // top once more and its view must stay.
        if (leaving && leaving != self->topViewController()) {
            if (UIView* v = leaving->viewIfLoaded())
                v->removeFromSuperview();
        }
        if (leaving)
            leaving->endAppearanceTransition();
        if (arriving)
            arriving->endAppearanceTransition();
    });
}

void UINavigationController::pushViewController(UIViewController& controller, bool animated)
{
    if (controller.parentViewController() == this)
        return;
    Ref<UIViewController> keep(controller);
    // Taken before the child is added, because afterwards topViewController is already the new
    // controller.
    RefPtr<UIViewController> from = topViewController();
    addChildViewController(controller);
    // addChildViewController refuses a controller that is an ancestor of this one; the push then
    // stops with the stack unchanged.
    if (controller.parentViewController() != this)
        return;
    controller.view();
    transition(from.get(), &controller, animated);
    controller.didMoveToParentViewController(this);
}

RefPtr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated)
{
    if (viewControllers().size() < 2)
        return nullptr;
    // Holds the popped controller, since pop_back may drop the last reference and it is still
    // needed for the transition and the result.
    Ref<UIViewController> top(*topViewController());
    // In a stack of A, B, C this is index 1, so B is uncovered.
    UIViewController* below = viewControllers()[viewControllers().size() - 2].get();
    top->willMoveToParentViewController(nullptr);
    auto& list = m_children;
    // The stack is edited directly rather than through removeFromParentViewController, which would
    // send didMove before the transition had begun.
    list.pop_back();
    top->m_parent = nullptr;
    transition(top.get(), below, animated);
    top->didMoveToParentViewController(nullptr);
    if (!isVisible() || !animated) {
        if (UIView* v = top->viewIfLoaded())
            v->removeFromSuperview();
    }
    return RefPtr<UIViewController>(top.get());
}

void UINavigationController::popToRootViewControllerAnimated(bool animated)
{
    while (viewControllers().size() > 1)
        popViewControllerAnimated(animated && viewControllers().size() == 2);
}

void UINavigationController::loadAndPushViewController(UIViewController& controller, bool animated)
{
    const bool wasLoaded = controller.isViewLoaded();
    pushViewController(controller, animated);
    // The push is virtual and an override might not load the view, so it is asked for here; if it
    // is loaded already, this only returns it.
    if (animated && !wasLoaded)
        controller.view();
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    if (!animated || !isVisible()) {
        setNavigationBarHidden(hidden);
        return;
    }
    // The bar slides: it takes its new place at once and the did- part
    // (the frame) settles after the transition.
    Ref<UINavigationController> self(*this);
    setNavigationBarHidden(hidden);
    // Lays out again against the bounds and stack as they are when the timer fires, which may
    // differ from those at the call.
    afterTransition(true, [self] { self->layoutStack(); });
}

// Can be called before the view loads: the flag is kept, the layout does nothing yet, and
// viewDidLoad applies both.
void UINavigationController::setNavigationBarHidden(bool hidden)
{
    m_barHidden = hidden;
    m_bar->setHidden(hidden);
    layoutStack();
}

// Also resizes the top screen, which gains or loses the toolbar's height through layoutStack.
void UINavigationController::setToolbarHidden(bool hidden)
{
    m_toolbarHidden = hidden;
    m_toolbar->setHidden(hidden);
    layoutStack();
}

} // namespace kelmo
