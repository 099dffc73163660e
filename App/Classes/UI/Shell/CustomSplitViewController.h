#pragma once

// The pad's window root: a container of the app's own, not a platform
// split view. The detail content (a navigation controller) fills it and is
// its only subview; the master pane lives in its own navigation controller
// (UIJointNavigationController) that the detail pane shows in a popover.
// The children are not registered as child controllers, so the container
// lays them out by hand and forwards rotation and appearance to them. A
// master column width of 0 marks the detail pane's full screen.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"

#include <functional>

namespace kelmo {

// The rotation callbacks of a controller (orientations by the platform's
// numbers 1 to 4; durations in seconds). A navigation controller passes
// each to its top controller (ForwardRotation).
class UIRotationCallbacks {
public:
    virtual ~UIRotationCallbacks() = default;
    virtual void willRotateToInterfaceOrientation(int /*orientation*/, double /*duration*/) { }
    virtual void willAnimateRotationToInterfaceOrientation(int /*orientation*/, double /*duration*/) { }
    virtual void didRotateFromInterfaceOrientation(int /*fromOrientation*/) { }
    virtual void willAnimateFirstHalfOfRotationToInterfaceOrientation(int /*orientation*/, double /*duration*/) { }
    virtual void didAnimateFirstHalfOfRotationToInterfaceOrientation(int /*orientation*/) { }
    virtual void willAnimateSecondHalfOfRotationFromInterfaceOrientation(int /*fromOrientation*/, double /*duration*/)
    {
    }
    // Whether the controller turns to the orientation / turns at all.
    virtual bool shouldAutorotateToInterfaceOrientationFor(int /*orientation*/) { return true; }
    virtual bool shouldAutorotateNow() { return true; }
};

// A controller that keeps a popover and dismisses it when asked (the
// detail pane after a rotation), and shows the master pane in it.
class PopoverDismissing {
public:
    virtual ~PopoverDismissing() = default;
    virtual void dismissPopover() = 0;
    virtual void showMasterPopover() { }
};

// Calls call on the controller when it takes rotation callbacks, and on a
// navigation controller's top controller as the platform's does.
void ForwardRotation(UIViewController* controller, const std::function<void(UIRotationCallbacks&)>& call);

// The master pane's navigation controller: every orientation, the modern
// style once its view has loaded.
// Rotation callbacks reach its top controller (ForwardRotation).
class UIJointNavigationController final : public TintedNavigationController {
public:
    static Ref<UIJointNavigationController> controllerWithRootViewController(UIViewController& root)
    {
        return withRoot(adoptRef(new UIJointNavigationController()), root);
    }
    void viewDidLoad() override;
    unsigned supportedInterfaceOrientations() const { return 30; }

private:
    UIJointNavigationController() = default;
};

class CustomSplitViewController final : public BaseViewController, public UIRotationCallbacks {
public:
    static constexpr double kMasterColumnWidth = 320;
    // A platform rotation's duration, for the forwarded callbacks.
    static constexpr double kRotationSeconds = 0.4;

    // The master is the root of a new UIJointNavigationController; a detail
    // that is no navigation controller is wrapped in a
    // LightTintedNavigationController.
    static Ref<CustomSplitViewController> initWithMasterViewController(
        UIViewController& master, UIViewController& detail);
    ~CustomSplitViewController() override;

    // Replaces the detail content (the same controller again changes
    // nothing); the caller lays out afterwards.
    void setDetailController(UIViewController& controller);
    // Not held.
    void setEmptyDetailController(UIViewController* controller) { m_emptyDetailController = controller; }
    UIViewController* emptyDetailController() const { return m_emptyDetailController; }
    // Not held; covers the whole container when set.
    UIViewController* overlayViewController() const { return m_overlayViewController; }
    void setOverlayViewController(UIViewController* controller) { m_overlayViewController = controller; }

    void layoutSplitViews();
    // The flag is not used.
    void layoutSplitViews(bool) { layoutSplitViews(); }
    bool masterViewHidden() const { return m_masterColumnWidth == 0; }

    double masterColumnWidth() const { return m_masterColumnWidth; }
    void setMasterColumnWidth(double width) { m_masterColumnWidth = width; }
    double gutterWidth() const { return m_gutterWidth; }
    void setGutterWidth(double width) { m_gutterWidth = width; }
    bool hidesMasterViewInPortrait() const { return m_hidesMasterViewInPortrait; }
    void setHidesMasterViewInPortrait(bool hides) { m_hidesMasterViewInPortrait = hides; }
    bool isLandscape() const { return m_isLandscape; }
    bool firstEverLayout() const { return m_bFirstEverLayout; }
    UIJointNavigationController& masterNavigationController() const { return *m_masterNavigationController; }
    UINavigationController& detailViewController() const { return *m_detailViewController; }

    void loadView() override;
    void viewDidLoad() override;
    // The first pass: isLandscape from the screen's orientation, then a
    // layout.
    void viewWillLayoutSubviews();
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Forwarded to the master, the detail, the empty detail controller and
    // the overlay, in that order; then the container's own steps.
    void willRotateToInterfaceOrientation(int orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    void didRotateFromInterfaceOrientation(int fromOrientation) override;
    void willAnimateFirstHalfOfRotationToInterfaceOrientation(int orientation, double duration) override;
    void didAnimateFirstHalfOfRotationToInterfaceOrientation(int orientation) override;
    void willAnimateSecondHalfOfRotationFromInterfaceOrientation(int fromOrientation, double duration) override;
    bool shouldAutorotateToInterfaceOrientationFor(int orientation) override;
    bool shouldAutorotateNow() override;
    unsigned supportedInterfaceOrientations() const { return 30; }

    // Turns the screen to orientation when shouldAutorotate allows: the
    // callbacks in the platform's order, the window resized to the turned
    // screen. False when refused or already there.
    bool rotateToInterfaceOrientation(int orientation);
    // Control+R turns the screen a quarter and Control+O shows the master
    // popover, with or without Alt. An editor takes its Control keys
    // first, so the window gives Control+Alt+R and Control+Alt+O here
    // before the tree sees them; the plain forms arrive when nothing
    // before the container took them (the empty pane).
    bool handleShellKey(const UIKeyCommand& command);
    bool handleKeyCommand(const UIKeyCommand& command) override;
    // Told with the window's new size after a rotation (the X11 window
    // resizes itself).
    std::function<void(GraphicsSize)> onRotated;

private:
    CustomSplitViewController() = default;
    void forward(const std::function<void(UIRotationCallbacks&)>& call);

    UIViewController* m_emptyDetailController = nullptr;
    UIViewController* m_overlayViewController = nullptr;
    double m_masterColumnWidth = kMasterColumnWidth;
    double m_gutterWidth = 1;
    bool m_hidesMasterViewInPortrait = true;
    bool m_isLandscape = false;
    bool m_bFirstEverLayout = true;
    RefPtr<UIJointNavigationController> m_masterNavigationController;
    RefPtr<UINavigationController> m_detailViewController;
};

} // namespace kelmo
