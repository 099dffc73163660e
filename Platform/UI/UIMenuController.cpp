#include "Platform/UI/UIMenuController.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIResponder.h"

namespace kelmo {

UIMenuController& UIMenuController::sharedMenuController()
{
    static UIMenuController menu;
    return menu;
}

const String& UIMenuController::kDidHideMenuNotification()
{
    static String* name = String::CreateConstant(u"UIMenuControllerDidHideMenuNotification");
    return *name;
}

const String& UIMenuController::kDidShowMenuNotification()
{
    static String* name = String::CreateConstant(u"UIMenuControllerDidShowMenuNotification");
    return *name;
}

const std::vector<UIMenuItem>& UIMenuController::standardItems()
{
    static const std::vector<UIMenuItem> items { { "Cut", "cut:" }, { "Copy", "copy:" }, { "Paste", "paste:" },
        { "Select", "select:" }, { "Select All", "selectAll:" }, { "Delete", "delete:" } };
    return items;
}

void UIMenuController::setTargetRect(const GraphicsRect& rect, UIView* view)
{
    m_target = rect;
    m_view = view;
}

void UIMenuController::setMenuVisible(bool visible, bool)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    NotificationCenter::Default().Post(visible ? kDidShowMenuNotification() : kDidHideMenuNotification());
}

std::vector<UIMenuItem> UIMenuController::visibleItems() const
{
    std::vector<UIMenuItem> shown;
    UIResponder* first = UIApplication::firstResponder();
    if (!first)
        return shown;
    auto offer = [&](const UIMenuItem& item) {
        if (first->targetForAction(item.action, nullptr))
            shown.push_back(item);
    };
    for (const UIMenuItem& item : standardItems())
        offer(item);
    for (const UIMenuItem& item : m_items)
        offer(item);
    return shown;
}

bool UIMenuController::tapItemWithTitle(const std::string& title)
{
    if (!m_visible)
        return false;
    for (const UIMenuItem& item : visibleItems()) {
        if (item.title != title)
            continue;
        UIResponder* first = UIApplication::firstResponder();
        UIResponder* target = first ? first->targetForAction(item.action, nullptr) : nullptr;
        setMenuVisible(false);
        return target && target->performAction(item.action, nullptr);
    }
    return false;
}

void UIMenuController::reset()
{
    m_items.clear();
    m_target = {};
    m_view = nullptr;
    m_arrow = UIMenuControllerArrowDirection::kDefault;
    m_visible = false;
}

} // namespace kelmo
