/*
 * Gives the app's base classes their shared behaviour: dropping notification observers, answering
 * a navigation controller only to screens on its stack, and making a scroll view the delegate of
 * its own recognisers. The toolbar code relies on that stack test, so a screen embedded in another
 * leaves the toolbar alone.
 */
#include "App/Classes/Animations/Jub/BaseClasses.h"

#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>

namespace kelmo {

void unsubscribeFromNotifications(const void* observer)
{
    NotificationCenter::Default().RemoveObserver(observer);
}

UINavigationController* BaseViewController::navigationController() const
{
    UINavigationController* navigation = UIViewController::navigationController();
    if (!navigation)
        return nullptr;
    const auto& stack = navigation->viewControllers();
    const bool onStack
        = std::any_of(stack.begin(), stack.end(), [&](const Ref<UIViewController>& c) { return c.get() == this; });
    return onStack ? navigation : nullptr;
}

void ToolbarViewController::viewWillAppear(bool animated)
{
    // Set both ways at each appearance, so a screen without items hides a toolbar the previous
    // screen had shown.
    if (UINavigationController* navigation = navigationController())
        navigation->setToolbarHidden(toolbarItems.empty());
    BaseViewController::viewWillAppear(animated);
}

FixScrollView::FixScrollView(GraphicsRect frame) : UIScrollView(frame)
{
    panGestureRecognizer().setDelegate(this);
    pinchGestureRecognizer().setDelegate(this);
}

FixScrollView::~FixScrollView()
{
    // A recogniser held elsewhere must not ask a view that is gone.
    panGestureRecognizer().setDelegate(nullptr);
    pinchGestureRecognizer().setDelegate(nullptr);
}

bool FixScrollView::shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&, UIGestureRecognizer& other)
{
    // The cast follows inheritance, so subclasses of the swipe recogniser are refused too.
    return dynamic_cast<UISwipeGestureRecognizer*>(&other) == nullptr;
}

} // namespace kelmo
