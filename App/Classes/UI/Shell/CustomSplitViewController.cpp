/*
 * Runs a container that shows the detail controller over its whole area and keeps the master's
 * column off the left edge in portrait. Neither is registered as a child, so appearance, layout
 * and rotation callbacks are passed on by hand. Layout starts from the container view's layout
 * pass and from rotation, and both end in layoutSplitViews, which reads m_isLandscape. Rotation
 * callbacks go through forward to the master, the detail, the empty detail and the overlay. A
 * keyboard turn plays the whole rotation sequence itself.
 */
#include "CustomSplitViewController.h"

#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"

namespace kelmo {

namespace {

// Orientations are the platform's numbers: 1 and 2 are the portrait pair, 3 and 4 the landscape
// pair.
bool IsLandscapeOrientation(int orientation)
{
    return orientation == 3 || orientation == 4;
}

// A navigation controller is used as it is, since wrapping it would nest one navigation stack in
// another; anything else becomes the root of a new one.
Ref<UINavigationController> AsNavigation(UIViewController& controller)
{
    if (auto* navigation = dynamic_cast<UINavigationController*>(&controller))
        return *navigation;
    Ref<UINavigationController> wrapped = LightTintedNavigationController::controllerWithRootViewController(controller);
    return wrapped;
}

// The container's view: its first layout pass is the controller's
// viewWillLayoutSubviews; a window resized on the desktop lays out again.
class SplitContainerView final : public UIView {
public:
    static Ref<SplitContainerView> Create(GraphicsRect frame, CustomSplitViewController& owner)
    {
        return adoptRef(new SplitContainerView(frame, owner));
    }
    // The view may be retained past its controller, so the controller's destructor clears the raw
    // owner pointer and later layout passes do nothing.
    void detach() { m_owner = nullptr; }
    void layoutSubviews() override
    {
        if (!m_owner)
            return;
        // Read before the owner's callback, which clears the flag. Read afterwards, it would be
        // false even on the first pass, and the panes would be laid out twice.
        const bool first = m_owner->firstEverLayout();
        m_owner->viewWillLayoutSubviews();
        // Only a change of size lays out again; a pass at the same size leaves the panes alone.
        if (!first && (bounds().width != m_laidOut.width || bounds().height != m_laidOut.height))
            m_owner->layoutSplitViews();
        m_laidOut = { bounds().width, bounds().height };
    }
    void setBounds(GraphicsRect bounds) override
    {
        UIView::setBounds(bounds);
        setNeedsLayout();
    }

private:
    SplitContainerView(GraphicsRect frame, CustomSplitViewController& owner) : UIView(frame), m_owner(&owner) { }
    CustomSplitViewController* m_owner;
    GraphicsSize m_laidOut {};
};

} // namespace

// Calls the controller itself if it takes rotation callbacks; otherwise a navigation controller is
// skipped over and its top controller tried, recursively. A null controller ends the walk, so
// optional panes can be passed unchecked.
void ForwardRotation(UIViewController* controller, const std::function<void(UIRotationCallbacks&)>& call)
{
    if (!controller)
        return;
    // A callback may drop the last outside reference to the controller, which is still used after
    // the call.
    Ref<UIViewController> keep(*controller);
    if (auto* callbacks = dynamic_cast<UIRotationCallbacks*>(controller))
        call(*callbacks);
    // A navigation controller of ours forwards by itself (it is one of
    // UIRotationCallbacks only when it says so); the platform's passes the
    // callbacks to its top controller.
    if (auto* navigation = dynamic_cast<UINavigationController*>(controller);
        navigation && !dynamic_cast<UIRotationCallbacks*>(controller))
        ForwardRotation(navigation->topViewController(), call);
}

// ---- UIJointNavigationController ----

void UIJointNavigationController::viewDidLoad()
{
    TintedNavigationController::viewDidLoad();
    modernStyle(*this);
}

// ---- CustomSplitViewController ----

Ref<CustomSplitViewController> CustomSplitViewController::initWithMasterViewController(
    UIViewController& master, UIViewController& detail)
{
    Ref<CustomSplitViewController> split = adoptRef(new CustomSplitViewController());
    // The master is always wrapped in a new navigation controller, while the detail is wrapped
    // only when it isn't one already.
    split->m_masterNavigationController = UIJointNavigationController::controllerWithRootViewController(master);
    split->m_detailViewController = AsNavigation(detail);
    return split;
}

CustomSplitViewController::~CustomSplitViewController()
{
    if (auto* container = dynamic_cast<SplitContainerView*>(viewIfLoaded()))
        container->detach();
}

void CustomSplitViewController::setDetailController(UIViewController& controller)
{
    if (&controller == m_detailViewController.get())
        return;
    // Taking the old detail down may release what held the incoming controller, so it is retained
    // for the whole swap.
    Ref<UIViewController> keep(controller);
    UIView* container = viewIfLoaded();
    // The container registers no child controllers: the detail's
    // appearance is told here, as the window would tell a root's.
    const bool shown = container && container->window();
    // Begin comes before the view leaves the container and end after it, so the old detail gets a
    // complete disappearance. With the container outside a window, neither is sent.
    RefPtr<UINavigationController> old = m_detailViewController;
    if (old) {
        if (shown)
            old->beginAppearanceTransition(false, false);
        if (UIView* oldView = old->viewIfLoaded())
            oldView->removeFromSuperview();
        if (shown)
            old->endAppearanceTransition();
    }
    m_detailViewController = AsNavigation(controller);
    // Before the container is loaded the new detail is only stored; loadView adds its view later.
    if (container) {
        UIView& detailView = *m_detailViewController->view();
        detailView.setFrame(container->bounds());
        detailView.setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
        if (shown)
            m_detailViewController->beginAppearanceTransition(true, false);
        container->addSubview(detailView);
        if (shown)
            m_detailViewController->endAppearanceTransition();
    }
}

// Places every pane from the container's bounds. It uses viewIfLoaded throughout, so laying out
// never forces a view to load, and a pane not loaded yet is passed over.
void CustomSplitViewController::layoutSplitViews()
{
    UIView* container = viewIfLoaded();
    if (!container)
        return;
    const GraphicsRect b = container->bounds();
    if (UIView* detail = m_detailViewController ? m_detailViewController->viewIfLoaded() : nullptr)
        detail->setFrame(b);
    // The empty detail is framed here only when its view sits directly in the container; inside a
    // navigation controller, its frame belongs to that parent.
    if (m_emptyDetailController && m_emptyDetailController != m_detailViewController.get())
        if (UIView* empty = m_emptyDetailController->viewIfLoaded(); empty && empty->superview() == container)
            empty->setFrame(b);
    // With the container at x 0 and a column 320 wide, the master runs from -320 to 0. A master
    // view already in a window is left where it is.
    if (m_hidesMasterViewInPortrait && !m_isLandscape) {
        // Just off the left edge; the popover shows it.
        if (UIView* master = m_masterNavigationController->viewIfLoaded(); master && !master->window())
            master->setFrame({ b.x - m_masterColumnWidth, b.y, m_masterColumnWidth, b.height });
    }
    if (m_overlayViewController)
        if (UIView* overlay = m_overlayViewController->viewIfLoaded())
            overlay->setFrame(b);
}

void CustomSplitViewController::loadView()
{
    Ref<SplitContainerView> container = SplitContainerView::Create(UIScreen::mainScreen().applicationFrame(), *this);
    container->setAutoresizesSubviews(true);
    container->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    container->setBackgroundColor(GraphicsColor { 0.333, 0.333, 0.333, 1 });
    setView(container.get());
    UIView& detail = *m_detailViewController->view();
    detail.setFrame(container->bounds());
    detail.setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    container->addSubview(detail);
}

void CustomSplitViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The master's view loads now, which runs its viewDidLoad once.
    m_masterNavigationController->view();
    // Comes after the master's view has loaded, because the layout skips views that aren't.
    layoutSplitViews();
}

void CustomSplitViewController::viewWillLayoutSubviews()
{
    // Only the first pass takes the orientation from the screen; after that, m_isLandscape changes
    // with the rotation callbacks.
    if (!m_bFirstEverLayout)
        return;
    m_bFirstEverLayout = false;
    m_isLandscape = UIScreen::mainScreen().isLandscape();
    layoutSplitViews();
}

// Opens the detail's appearance transition, which viewDidAppear closes; the two calls must stay
// paired.
void CustomSplitViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    m_masterNavigationController->viewWillAppear(animated);
    // The detail is no registered child: it appears with the container.
    if (m_detailViewController && m_detailViewController->isViewLoaded())
        m_detailViewController->beginAppearanceTransition(true, animated);
}

void CustomSplitViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    m_masterNavigationController->viewDidAppear(animated);
    if (m_detailViewController && m_detailViewController->isViewLoaded())
        m_detailViewController->endAppearanceTransition();
}

void CustomSplitViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    m_masterNavigationController->viewWillDisappear(animated);
}

void CustomSplitViewController::viewDidDisappear(bool animated)
{
    BaseViewController::viewDidDisappear(animated);
    m_masterNavigationController->viewDidDisappear(animated);
}

// Sends one callback to the panes in a fixed order: master, detail, empty detail, overlay. The
// controller retains itself because a callback may release it midway.
void CustomSplitViewController::forward(const std::function<void(UIRotationCallbacks&)>& call)
{
    Ref<CustomSplitViewController> protect(*this);
    ForwardRotation(m_masterNavigationController.get(), call);
    ForwardRotation(m_detailViewController.get(), call);
    // The empty detail controller is the detail pane, which may also be the
    // top of the detail: it hears each callback once.
    UIViewController* empty = m_emptyDetailController;
    if (empty && !(m_detailViewController && m_detailViewController->topViewController() == empty))
        ForwardRotation(empty, call);
    ForwardRotation(m_overlayViewController, call);
}

void CustomSplitViewController::willRotateToInterfaceOrientation(int orientation, double duration)
{
    forward([=](UIRotationCallbacks& c) { c.willRotateToInterfaceOrientation(orientation, duration); });
}

void CustomSplitViewController::willAnimateRotationToInterfaceOrientation(int orientation, double duration)
{
    forward([=](UIRotationCallbacks& c) { c.willAnimateRotationToInterfaceOrientation(orientation, duration); });
    // Set after the panes have heard the callback and before the layout, which chooses the
    // master's place by it.
    m_isLandscape = IsLandscapeOrientation(orientation);
    layoutSplitViews();
}

void CustomSplitViewController::didRotateFromInterfaceOrientation(int fromOrientation)
{
    forward([=](UIRotationCallbacks& c) { c.didRotateFromInterfaceOrientation(fromOrientation); });
    // When the empty detail is a navigation controller, the popover belongs to its visible
    // controller, so that one is asked. The casts give null for a missing controller, and nothing
    // happens.
    UIViewController* empty = m_emptyDetailController;
    if (auto* navigation = dynamic_cast<UINavigationController*>(empty))
        empty = navigation->visibleViewController();
    if (auto* pane = dynamic_cast<PopoverDismissing*>(empty))
        pane->dismissPopover();
}

void CustomSplitViewController::willAnimateFirstHalfOfRotationToInterfaceOrientation(int orientation, double duration)
{
    forward(
        [=](UIRotationCallbacks& c) { c.willAnimateFirstHalfOfRotationToInterfaceOrientation(orientation, duration); });
}

void CustomSplitViewController::didAnimateFirstHalfOfRotationToInterfaceOrientation(int orientation)
{
    forward([=](UIRotationCallbacks& c) { c.didAnimateFirstHalfOfRotationToInterfaceOrientation(orientation); });
}

void CustomSplitViewController::willAnimateSecondHalfOfRotationFromInterfaceOrientation(
    int fromOrientation, double duration)
{
    forward([=](UIRotationCallbacks& c) {
        c.willAnimateSecondHalfOfRotationFromInterfaceOrientation(fromOrientation, duration);
    });
}

bool CustomSplitViewController::shouldAutorotateToInterfaceOrientationFor(int orientation)
{
    // Only the empty detail controller can refuse an orientation; without one, or when it takes no
    // rotation callbacks, every orientation is allowed.
    auto* empty = dynamic_cast<UIRotationCallbacks*>(m_emptyDetailController);
    return !empty || empty->shouldAutorotateToInterfaceOrientationFor(orientation);
}

bool CustomSplitViewController::shouldAutorotateNow()
{
    UIViewController* empty = m_emptyDetailController;
    if (!empty)
        return true;
    // In a navigation controller only a document editor on top has a say; any other top controller
    // allows the turn.
    if (auto* navigation = dynamic_cast<UINavigationController*>(empty)) {
        if (auto* editor = dynamic_cast<AbstractOfficeDocumentViewController*>(navigation->topViewController()))
            return editor->shouldAutorotate();
        return true;
    }
    auto* callbacks = dynamic_cast<UIRotationCallbacks*>(empty);
    return !callbacks || callbacks->shouldAutorotateNow();
}

// Performs a turn from start to finish and returns true only if it took place. An orientation
// outside 1 to 4, the current one, or a refusal by the empty detail returns false before any
// callback is sent.
bool CustomSplitViewController::rotateToInterfaceOrientation(int orientation)
{
    if (orientation < 1 || orientation > 4)
        return false;
    UIScreen& screen = UIScreen::mainScreen();
    const int from = int(screen.orientation());
    if (from == orientation || !shouldAutorotateNow() || !shouldAutorotateToInterfaceOrientationFor(orientation))
        return false;
    Ref<CustomSplitViewController> protect(*this);
    // Sent while the screen still has its old orientation and bounds, so receivers can record
    // their state before the change.
    willRotateToInterfaceOrientation(orientation, kRotationSeconds);
    screen.setOrientation(UIInterfaceOrientation(orientation));
    const GraphicsRect bounds = screen.bounds();
    UIWindow* window = view()->window();
    if (window)
        window->setFrame(bounds);
    // The view takes the window's bounds, read after the window's resize, or the screen's bounds
    // when it is in no window.
    view()->setFrame(window ? window->bounds() : bounds);
    willAnimateRotationToInterfaceOrientation(orientation, kRotationSeconds);
    willAnimateFirstHalfOfRotationToInterfaceOrientation(orientation, kRotationSeconds / 2);
    didAnimateFirstHalfOfRotationToInterfaceOrientation(orientation);
    willAnimateSecondHalfOfRotationFromInterfaceOrientation(from, kRotationSeconds / 2);
    didRotateFromInterfaceOrientation(from);
    // Called last, when the panes have their final frames and have heard the closing callback.
    if (onRotated)
        onRotated({ bounds.width, bounds.height });
    return true;
}

bool CustomSplitViewController::handleShellKey(const UIKeyCommand& command)
{
    // Takes only a single-character key with Control, without Shift, and not a repeat, so holding
    // the key down turns the screen once.
    if (!command.control || command.shift || command.repeat || command.name.size() != 1)
        return false;
    const char key = command.name[0];
    if (key == 'r' || key == 'R') {
        // A quarter turn: portrait, landscape-left, upside down,
        // landscape-right, portrait (the platform's numbers 1, 3, 2, 4).
        static constexpr int kNext[5] = { 1, 3, 4, 2, 1 };
        // The table is indexed by the current orientation: 3 leads to 2, and 2 to 4. Slot 0 serves
        // any value outside 1 to 4 and leads to 1. The key counts as handled even when the turn is
        // refused.
        const int now = int(UIScreen::mainScreen().orientation());
        rotateToInterfaceOrientation(kNext[now >= 1 && now <= 4 ? now : 0]);
        return true;
    }
    if (key == 'o' || key == 'O') {
        // Without a pane that can show the popover, the key isn't consumed and goes on to the base
        // class.
        if (auto* pane = dynamic_cast<PopoverDismissing*>(m_emptyDetailController)) {
            pane->showMasterPopover();
            return true;
        }
    }
    return false;
}

bool CustomSplitViewController::handleKeyCommand(const UIKeyCommand& command)
{
    // Shell keys are tried first, so the base class never sees one that was handled here.
    if (handleShellKey(command))
        return true;
    return BaseViewController::handleKeyCommand(command);
}

} // namespace kelmo
