#pragma once

// The editor screens' command bar: a paged toolbar of MenuItems, where a
// parent item opens a PopupMenuView above the bar with its sub-items (a
// column of rows with labels, or one row of icon cells when the bar's
// tallest column would not fit in viewRect). Lifting a finger on a
// sub-item sends its action 0.2 s later while the pop-up fades.
//
// The pop-up carries the tag 1001 and is found through the window; only a
// PopupMenuView with that tag counts, so another view using the tag is
// neither closed nor hit by the bar.
//
// Where this differs from the plain reading of the bar's behaviour:
// - the delayed action is dropped when the bar leaves its window or is
//   freed (cancelPendingActions), so an editor that closes its document
//   within the 0.2 s gets no call;
// - a pop-up is never wider than viewRect nor left of its left edge.

#include "App/Classes/iPhone/SlidingToolbar.h"
#include "Platform/UI/UIImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

class MenuToolbar;

class MenuItem : public UIBarButtonItem {
public:
    static Ref<MenuItem> init() { return adoptRef(new MenuItem()); }
    static Ref<MenuItem> initWithFlexibleSpacer();
    static Ref<MenuItem> itemWithFlexibleSpacer() { return initWithFlexibleSpacer(); }
    // target names who handles the action (never retained).
    static Ref<MenuItem> initWithImage(
        RefPtr<UIImage> image, std::optional<std::u16string> label, Style style, const void* target, Action action);
    static Ref<MenuItem> itemWithImage(
        RefPtr<UIImage> image, std::optional<std::u16string> label, Style style, const void* target, Action action)
    {
        return initWithImage(std::move(image), std::move(label), style, target, std::move(action));
    }
    // The named image of the app's resources (none when missing).
    static Ref<MenuItem> itemWithImageNamed(
        const std::string& name, std::optional<std::u16string> label, Style style, const void* target, Action action);

    void addSubItem(MenuItem& item);
    void addSubItems(const std::vector<Ref<MenuItem>>& items);

    bool isParent() const { return m_isParent; }
    const std::vector<Ref<MenuItem>>& subItems() const { return m_subItems; }
    const std::optional<std::u16string>& label() const { return m_label; }
    void setLabel(std::optional<std::u16string> label) { m_label = std::move(label); }
    const void* target() const { return m_target; }
    void setTarget(const void* target) { m_target = target; }
    std::u16string shownLabel() const override { return m_label.value_or(std::u16string()); }

protected:
    MenuItem() = default;

private:
    bool m_isParent = false;
    std::vector<Ref<MenuItem>> m_subItems;
    std::optional<std::u16string> m_label;
    const void* m_target = nullptr;
};

class PopupMenuView : public UIView {
public:
    static constexpr long kTag = 1001;
    static constexpr double kCell = 40;
    static constexpr double kStrokeWidth = 2;
    static constexpr double kRadius = 9;
    static constexpr double kLabelFontSize = 14;
    static constexpr double kActionDelay = 0.2;
    static constexpr double kFadeSeconds = 0.2;

    static Ref<PopupMenuView> initWithFrame(GraphicsRect frame);

    void drawRect(const GraphicsRect& dirty) override;
    void drawMenu(GraphicsContext& context, const GraphicsRect& rect);
    void drawRoundedRect(GraphicsContext& context, const GraphicsRect& rect, double strokeWidth,
        const GraphicsColor& strokeColor, const GraphicsColor& rectColor, double radius);
    MenuItem* menuItemFromPoint(GraphicsPoint point) const;
    // Each sub-item's cell with its label.
    std::vector<ShownPart> shownParts() const override;

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

    void hideMenu() { hideMenuWithAnimation(); }
    void hideMenuWithAnimation();
    void hideAnimationDidStop();
    bool isHiding() const { return m_hiding; }
    bool canBecomeFirstResponder() override { return true; }

    bool horizontalDisplay = false;
    RefPtr<MenuItem> menuItem;
    RefPtr<MenuItem> selectedMenuItem;
    double toolbarHeight = 0;
    double subMenuBaseYOffset = 0;
    double subMenuWidth = 0;
    double tabLeftX = 0;

    // The tab's left edge in the pop-up's coordinates (step 2 of drawing).
    double tabLeft() const;

protected:
    explicit PopupMenuView(GraphicsRect frame);

private:
    void drawHorizontalMenu(GraphicsContext& context);
    void drawVerticalMenu(GraphicsContext& context);
    void drawCell(GraphicsContext& context, const MenuItem& item, const GraphicsRect& cell) const;
    MenuToolbar* toolbar() const;
    void track(const UITouchSet& touches);
    bool m_hiding = false;
};

class MenuToolbar : public SlidingToolbar {
public:
    static constexpr int32_t kPortraitSpacing = 10;
    static constexpr int32_t kLandscapeSpacing = 16;

    static Ref<MenuToolbar> initWithFrame(GraphicsRect frame);
    ~MenuToolbar() override;

    void startMenuDefinition();
    void addMenuItem(UIBarButtonItem& item, MenuItem* parentItem = nullptr);
    void addMenuItems(const UIBarButtonItemList& items, MenuItem* parentItem = nullptr);
    void endMenuDefinition();

    int64_t indexOfMenuItemWithTag(long tag) const;
    int32_t GetMenuItemX(const UIBarButtonItem& item) const;
    int32_t maxSubMenuHeight() const;
    int32_t subMenuWidth(const MenuItem& item, bool horizontalDisplay) const;
    void showSubMenuForItem(MenuItem& item);
    void animateMenuPopup(UIView& view);
    void hideSubMenu();
    void toolbarBeganScrolling() override { hideSubMenu(); }
    void setOrientation(int orientation);
    int orientation() const { return m_eOrientation; }
    UIView* hitTest(GraphicsPoint point, UIEvent* event) override;

    const GraphicsRect& viewRect() const { return m_viewRect; }
    void setViewRect(GraphicsRect rect) { m_viewRect = rect; }
    int32_t menuItemSpacing() const { return m_menuItemSpacing; }
    void setMenuItemSpacing(int32_t spacing) { m_menuItemSpacing = spacing; }
    const UIBarButtonItemList& itemsToAdd() const { return m_itemsToAdd; }
    void setItemsToAdd(UIBarButtonItemList items) { m_itemsToAdd = std::move(items); }

    // The open pop-up of the bar's window (a PopupMenuView with tag 1001).
    PopupMenuView* openPopup() const;
    // Sends item's action 0.2 s from now unless cancelled first.
    void sendActionAfterDelay(MenuItem& item);
    void cancelPendingActions();
    void willMoveToWindow(UIWindow* window) override;

protected:
    explicit MenuToolbar(GraphicsRect frame);

private:
    // A tap on the parent opens its sub-items.
    void opensSubMenu(MenuItem& menu);
    int m_eOrientation = 1;
    int32_t m_menuItemSpacing = kPortraitSpacing;
    UIBarButtonItemList m_itemsToAdd;
    GraphicsRect m_viewRect;
};

// The word-processing editor's bar: at most two pages.
class VorlanToolbar final : public MenuToolbar {
public:
    static Ref<VorlanToolbar> initWithFrame(GraphicsRect frame);
    int32_t numberOfPages() const override;
    // Never more than two page bars.
    void setNumberOfPages(int32_t pages) override { MenuToolbar::setNumberOfPages(pages < 2 ? pages : 2); }

private:
    explicit VorlanToolbar(GraphicsRect frame) : MenuToolbar(frame) { }
};

// The presentation editor's one-page bar.
class PresentationToolbar final : public MenuToolbar {
public:
    static Ref<PresentationToolbar> initWithFrame(GraphicsRect frame);
    int32_t numberOfPages() const override { return 1; }

private:
    explicit PresentationToolbar(GraphicsRect frame) : MenuToolbar(frame) { }
};

} // namespace kelmo
