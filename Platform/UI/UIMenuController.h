#pragma once

// The shared edit menu: custom items (title and action) after the standard
// ones, a target rect in a view, an arrow direction, and visibility. Showing
// and hiding are immediate headless (animated or not); hiding posts
// kDidHideMenuNotification. Tapping an item sends its action to the first
// responder along the chain that can perform it (canPerformAction), and
// hides the menu. The items shown are those the chain can perform.
//
// What the app uses: the shared menu of frames; items, canPerformAction;
// itemWithTitle.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/UI/UIView.h"

#include <string>
#include <vector>

namespace kelmo {

struct UIMenuItem {
    std::string title;
    std::string action;
    static UIMenuItem itemWithTitle(std::string title, std::string action)
    {
        return { std::move(title), std::move(action) };
    }
};

enum class UIMenuControllerArrowDirection { kDefault = 0, kUp = 1, kDown = 2, kLeft = 3, kRight = 4 };

class UIMenuController final {
public:
    static UIMenuController& sharedMenuController();
    static const String& kDidHideMenuNotification();
    static const String& kDidShowMenuNotification();
    // The standard actions offered before the custom items, in order.
    static const std::vector<UIMenuItem>& standardItems();

    const std::vector<UIMenuItem>& menuItems() const { return m_items; }
    void setMenuItems(std::vector<UIMenuItem> items) { m_items = std::move(items); }
    void setTargetRect(const GraphicsRect& rect, UIView* view);
    GraphicsRect targetRect() const { return m_target; }
    UIView* targetView() const { return m_view.get(); }
    UIMenuControllerArrowDirection arrowDirection() const { return m_arrow; }
    void setArrowDirection(UIMenuControllerArrowDirection arrow) { m_arrow = arrow; }
    bool isMenuVisible() const { return m_visible; }
    void setMenuVisible(bool visible, bool animated = false);
    void update() { }

    // The items the first responder's chain can perform now, standard
    // items first.
    std::vector<UIMenuItem> visibleItems() const;
    // Taps the visible item with the title; false when there is none.
    bool tapItemWithTitle(const std::string& title);

    // Forgets items, target and visibility (between tests).
    void reset();

private:
    UIMenuController() = default;
    std::vector<UIMenuItem> m_items;
    GraphicsRect m_target;
    RefPtr<UIView> m_view;
    UIMenuControllerArrowDirection m_arrow = UIMenuControllerArrowDirection::kDefault;
    bool m_visible = false;
};

} // namespace kelmo
