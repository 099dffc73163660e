#pragma once

// A tab bar controller: child controllers, one shown at a time above a bar
// of their tab items along the bottom; a tap on an item selects its child.
//
// Rules, as the platform has them and the app assumes:
// - Each child's tab item is its tabBarItem, else one titled with its
//   title. Items share the bar's width equally.
// - Selecting (a tap or selectedIndex): the delegate's should-select (false
//   keeps the selection), the switch, then did-select (for taps only; a
//   set selectedIndex tells the delegate nothing). The children hear, in
//   the layer's order for a switch: the old viewWillDisappear, the new
//   viewWillAppear, the old viewDidDisappear, the new viewDidAppear.
// - No children: an empty bar and no selection (selectedIndex kNoSelection);
//   an index past the children is ignored.
//
// What the app uses: the pad's document tabs.

#include "Platform/UI/UIViewController.h"

#include <functional>
#include <string>
#include <vector>

namespace kelmo {

class UITabBarController;

// The bar: its items equally wide; onSelect is told the tapped index.
class UITabBar final : public UIView {
public:
    static constexpr double kHeight = 49;
    static Ref<UITabBar> Create(GraphicsRect frame = {}) { return adoptRef(new UITabBar(frame)); }
    const std::vector<Ref<UITabBarItem>>& items() const { return m_items; }
    void setItems(std::vector<Ref<UITabBarItem>> items);
    long selectedIndex() const { return m_selected; }
    void setSelectedIndex(long index);
    GraphicsRect rectForItem(size_t index) const;
    std::function<void(long)> onSelect;
    void drawRect(const GraphicsRect& dirty) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    explicit UITabBar(GraphicsRect frame);
    std::vector<Ref<UITabBarItem>> m_items;
    long m_selected = -1;
};

class UITabBarControllerDelegate {
public:
    virtual ~UITabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(UITabBarController&, UIViewController&) { return true; }
    virtual void didSelectViewController(UITabBarController&, UIViewController&) { }
};

class UITabBarController : public UIViewController {
public:
    static constexpr long kNoSelection = -1;
    static Ref<UITabBarController> Create() { return adoptRef(new UITabBarController()); }
    ~UITabBarController() override;

    const std::vector<Ref<UIViewController>>& viewControllers() const { return m_tabs; }
    void setViewControllers(std::vector<Ref<UIViewController>> controllers, bool animated = false);
    long selectedIndex() const { return m_selected; }
    void setSelectedIndex(long index);
    UIViewController* selectedViewController() const;
    UITabBar& tabBar() { return *m_bar; }
    UITabBarControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(UITabBarControllerDelegate* delegate) { m_delegate = delegate; }
    // The item the bar shows for a child.
    static Ref<UITabBarItem> tabItemFor(UIViewController& controller);

    void viewDidLoad() override;

protected:
    UITabBarController();

private:
    void select(long index, bool byUser);
    void layoutTabs();
    std::vector<Ref<UIViewController>> m_tabs;
    long m_selected = kNoSelection;
    Ref<UITabBar> m_bar;
    UITabBarControllerDelegate* m_delegate = nullptr;
};

} // namespace kelmo
