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
    if (UINavigationController* navigation = navigationController())
        navigation->setToolbarHidden(toolbarItems.empty());
    BaseViewController::viewWillAppear(animated);
}

} // namespace kelmo
