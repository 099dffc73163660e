/*
 * Implements three thin view controllers: one carries a fixed orientation, one passes its
 * appearing and disappearing on to a target, and one limits rotation by device. The lifecycle
 * overrides run the base class first and then add their own step.
 */
#include "App/Classes/UI/SmallShell/SmallShellViews.h"

#include "App/Classes/iPhone/SharedHelpers.h"

namespace kelmo {

Ref<FixedOrientationViewController> FixedOrientationViewController::initWithOrientation(
    UIInterfaceOrientation orientation, unsigned mask)
{
    return adoptRef(new FixedOrientationViewController(orientation, mask));
}

Ref<FixedOrientationViewController> FixedOrientationViewController::forPresenterStartingIn(
    UIInterfaceOrientation orientation)
{
    // Only an exact kPortrait gets the portrait mask; any other value gets the landscape mask, 8 |
    // 16 = 24.
    return initWithOrientation(orientation,
        orientation == UIInterfaceOrientation::kPortrait ? kOrientationMaskPortrait : kOrientationMaskLandscape);
}

void FixedOrientationViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(std::nullopt);
    view()->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
}

void iPadGenericViewContainer::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The target is a raw pointer dereferenced here, so it must be alive or reset to null whenever
    // the container appears or disappears.
    if (m_target && m_appear)
        m_appear(*m_target, *this);
}

void iPadGenericViewContainer::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (m_target && m_disappear)
        m_disappear(*m_target, *this);
}

bool GenericNavigationController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const
{
    return IsIPadTarget() || orientation == UIInterfaceOrientation::kPortrait;
}

} // namespace kelmo
