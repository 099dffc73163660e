#pragma once

// Thin screens of the shell: a screen locked to one orientation (the
// presenter mode's), a popover's content screen that tells its target when
// it appears and goes (the font picker's on the pad), and the navigation
// controller of modal screens (Save As, statistics, spelling options),
// which turns on the pad only.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "Platform/UI/UIScreen.h"

#include <functional>

namespace kelmo {

// Orientation masks: 1 << orientation.
constexpr unsigned kOrientationMaskPortrait = 1u << 1;
constexpr unsigned kOrientationMaskLandscape = (1u << 3) | (1u << 4);

class FixedOrientationViewController : public BaseViewController {
public:
    static Ref<FixedOrientationViewController> initWithOrientation(UIInterfaceOrientation orientation, unsigned mask);
    // The presenter mode's: portrait only for a portrait start, both
    // landscape orientations otherwise.
    static Ref<FixedOrientationViewController> forPresenterStartingIn(UIInterfaceOrientation orientation);

    void viewDidLoad() override;
    unsigned supportedInterfaceOrientations() const { return m_mask; }
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const
    {
        return orientation == m_orientation;
    }
    bool shouldAutorotate() const { return true; }
    UIInterfaceOrientation preferredInterfaceOrientationForPresentation() const { return m_orientation; }
    // Full screen (0).
    long modalPresentationStyle() const { return 0; }

    UIInterfaceOrientation orientation() const { return m_orientation; }
    void setOrientation(UIInterfaceOrientation orientation) { m_orientation = orientation; }
    unsigned mask() const { return m_mask; }
    void setMask(unsigned mask) { m_mask = mask; }

private:
    FixedOrientationViewController(UIInterfaceOrientation orientation, unsigned mask)
        : m_orientation(orientation),
          m_mask(mask)
    {
    }
    UIInterfaceOrientation m_orientation;
    unsigned m_mask;
};

// The target is not held: it is the screen that shows the popover, which
// outlives its content. An action is called with the container.
class iPadGenericViewContainer : public BaseViewController {
public:
    using Action = std::function<void(Object& target, iPadGenericViewContainer& container)>;
    static Ref<iPadGenericViewContainer> initWithNibName() { return adoptRef(new iPadGenericViewContainer()); }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    Object* target() const { return m_target; }
    void setTarget(Object* target) { m_target = target; }
    const Action& appearAction() const { return m_appear; }
    void setAppearAction(Action action) { m_appear = std::move(action); }
    const Action& disappearAction() const { return m_disappear; }
    void setDisappearAction(Action action) { m_disappear = std::move(action); }

private:
    iPadGenericViewContainer() = default;
    Object* m_target = nullptr;
    Action m_appear, m_disappear;
};

class GenericNavigationController : public TintedNavigationController {
public:
    static Ref<GenericNavigationController> controllerWithRootViewController(UIViewController& root)
    {
        return withRoot(adoptRef(new GenericNavigationController()), root);
    }
    // Every orientation on the pad; portrait only on the phone.
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const;

private:
    GenericNavigationController() = default;
};

} // namespace kelmo
