#pragma once

// The shared edit menu: custom items (title and action) after the standard
// ones, a target rect in a view, an arrow direction, and visibility. Showing
// and hiding are immediate headless (animated or not); hiding posts
// kDidHideMenuNotification. Tapping an item sends its action to the first
// responder along the chain that can perform it (canPerformAction), and
// hides the menu. The items shown are those the chain can perform.
//
// What the app uses: the shared menu of frames; items, canPerformAction;
// itemWithTitle. A screen that draws no list of its own asks for the
// callout: the visible items on a dark bar in the target view's window,
// its arrow at the target rect, a tap on an item performing it.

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

    // Draws the shown menu as a callout in the target view's window until
    // the menu hides; nothing when hidden, without a window or with no
    // item the chain can perform.
    void showCallout();
    UIView* calloutView() const { return m_callout.get(); }
    // Where a callout of the given size goes in window coordinates: above
    // the target with the arrow down, below it with the arrow up (kUp, or
    // kDefault without room above), beside it for kLeft and kRight;
    // always inside the window. The direction drawn goes to used.
    static GraphicsRect CalloutFrame(const GraphicsRect& target, GraphicsSize size, const GraphicsRect& window,
        UIMenuControllerArrowDirection arrow, UIMenuControllerArrowDirection* used);
    static constexpr double kCalloutArrow = 10;
    static constexpr double kCalloutHeight = 38;

    // Forgets items, target and visibility (between tests).
    void reset();

private:
    UIMenuController() = default;
    std::vector<UIMenuItem> m_items;
    GraphicsRect m_target;
    RefPtr<UIView> m_view;
    void removeCallout();
    UIMenuControllerArrowDirection m_arrow = UIMenuControllerArrowDirection::kDefault;
    bool m_visible = false;
    RefPtr<UIView> m_callout;
};

} // namespace kelmo
