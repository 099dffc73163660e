#pragma once

// Controllers: a view loaded on first use, the appearance life cycle,
// child controllers, modal presentation, the navigation controller with
// its navigation items, toolbars and bar button items.
//
// The order of the callbacks, as the platform has them:
// - a view loads (loadView, viewDidLoad) the first time it is asked for;
// - showing: viewWillAppear, the view joins the window, viewDidAppear;
//   hiding: viewWillDisappear, the view leaves, viewDidDisappear; children
//   hear each after their parent;
// - presenting B over A: B loads, A viewWillDisappear, B viewWillAppear,
//   B viewDidAppear, A viewDidDisappear, the completion; dismissing: B
//   viewWillDisappear, A viewWillAppear, A viewDidAppear, B
//   viewDidDisappear, the completion;
// - pushing B over A: B loads, A viewWillDisappear, B viewWillAppear,
//   A viewDidDisappear, B viewDidAppear; popping mirrors it;
// - adding a child: willMoveToParentViewController(parent) at once;
//   removing: didMoveToParentViewController(null).
// Animated transitions run their did- callbacks kTransitionSeconds later on
// the run loop's clock; others at once.
//
// What the app uses: life cycle, base classes; bar button items by tag,
// short constructors, leafFromRoot, orientation.

#include "Platform/Foundation/Object.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIView.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

class UINavigationController;

// A child's item in a tab bar (UITabBarController.h).
class UITabBarItem final : public Object {
public:
    static Ref<UITabBarItem> Create(std::string title, RefPtr<UIImage> image = nullptr, long tag = 0)
    {
        Ref<UITabBarItem> item = adoptRef(new UITabBarItem());
        item->title = std::move(title);
        item->image = std::move(image);
        item->tag = tag;
        return item;
    }
    std::string title;
    RefPtr<UIImage> image;
    long tag = 0;

private:
    UITabBarItem() = default;
};

// The platform's system items, by number.
enum UIBarButtonSystemItem : int {
    kUIBarButtonSystemItemDone = 0,
    kUIBarButtonSystemItemCancel = 1,
    kUIBarButtonSystemItemEdit = 2,
    kUIBarButtonSystemItemSave = 3,
    kUIBarButtonSystemItemAdd = 4,
    kUIBarButtonSystemItemFlexibleSpace = 5,
    kUIBarButtonSystemItemFixedSpace = 6,
    kUIBarButtonSystemItemCompose = 7,
    kUIBarButtonSystemItemReply = 8,
    kUIBarButtonSystemItemAction = 9,
    kUIBarButtonSystemItemOrganize = 10,
    kUIBarButtonSystemItemBookmarks = 11,
    kUIBarButtonSystemItemSearch = 12,
    kUIBarButtonSystemItemRefresh = 13,
    kUIBarButtonSystemItemStop = 14,
    kUIBarButtonSystemItemCamera = 15,
    kUIBarButtonSystemItemTrash = 16,
    kUIBarButtonSystemItemPlay = 17,
    kUIBarButtonSystemItemPause = 18,
    kUIBarButtonSystemItemRewind = 19,
    kUIBarButtonSystemItemFastForward = 20,
    kUIBarButtonSystemItemUndo = 21,
    kUIBarButtonSystemItemRedo = 22,
};

// An item of a toolbar or navigation bar: a title, an image (with its
// landscape form for the compact bar), a system item or a custom view.
// Open for the app's items, which override setEnabled.
class UIBarButtonItem : public Object {
public:
    enum class Style { kPlain = 0, kBordered = 1, kDone = 2 };
    using Action = std::function<void(UIBarButtonItem&)>;
    static Ref<UIBarButtonItem> itemWithTitle(std::string title, Style style = Style::kPlain, Action action = nullptr);
    static Ref<UIBarButtonItem> itemWithCustomView(UIView& view);
    // A platform system item by its number (0 to 22; another number is a
    // plain item without a title).
    static Ref<UIBarButtonItem> itemWithBarButtonSystemItem(int kind, Action action = nullptr);
    static Ref<UIBarButtonItem> itemWithImage(RefPtr<UIImage> image, RefPtr<UIImage> landscapeImagePhone,
        Style style = Style::kPlain, Action action = nullptr);
    ~UIBarButtonItem() override;

    std::string title;
    Style style = Style::kPlain;
    long tag = 0;
    int systemItem = -1;
    RefPtr<UIView> customView;
    Action action;
    RefPtr<UIImage> image;
    RefPtr<UIImage> landscapeImagePhone;
    // A width of its own (fixed spaces, or any item); 0: measured.
    double width = 0;
    std::optional<GraphicsColor> tintColor;

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);
    bool isFlexibleSpace() const { return systemItem == kUIBarButtonSystemItemFlexibleSpace; }
    bool isFixedSpace() const { return systemItem == kUIBarButtonSystemItemFixedSpace; }
    // The system item's title ("Done", "Cancel" ...), empty for glyphs.
    std::string systemTitle() const;
    // The view showing the item in a bar now; null when it is in none.
    UIView* view() const { return m_view; }
    // What tapping the item does (nothing while disabled).
    void tap();
    // The text a person reads for an item of a picture only (a menu
    // item's label), for tools that find views by what they show.
    virtual std::u16string shownLabel() const { return {}; }

protected:
    UIBarButtonItem() = default;

private:
    friend class UIToolbar;
    friend class UIBarItemView;
    friend class UINavigationBar;
    bool m_enabled = true;
    UIView* m_view = nullptr;
};

using UIBarButtonItemList = std::vector<Ref<UIBarButtonItem>>;

class UINavigationItem final : public Object {
public:
    static Ref<UINavigationItem> Create() { return adoptRef(new UINavigationItem()); }
    std::string title;
    RefPtr<UIView> titleView;
    UIBarButtonItemList leftBarButtonItems;
    UIBarButtonItemList rightBarButtonItems;
    RefPtr<UIBarButtonItem> backBarButtonItem;

    UIBarButtonItem* leftBarButtonItem() const;
    void setLeftBarButtonItem(UIBarButtonItem* item);
    UIBarButtonItem* rightBarButtonItem() const;
    void setRightBarButtonItem(UIBarButtonItem* item);

    // The first item with the tag; insertion at an index (the end
    // when past the count); removal of every entry equal to the item; reset
    // gives the item the tag and inserts it when no item has the tag,
    // removes another item that has it (and does not insert then).
    UIBarButtonItem* leftBarButtonItemWithTag(long tag) const;
    void insertLeftBarButtonItem(UIBarButtonItem& item, size_t index);
    void removeLeftBarButtonItem(UIBarButtonItem& item);
    void removeLeftBarButtonItemWithTag(long tag);
    void resetLeftBarButtonItem(UIBarButtonItem& item, long tag, size_t index);
    UIBarButtonItem* rightBarButtonItemWithTag(long tag) const;
    void insertRightBarButtonItem(UIBarButtonItem& item, size_t index);
    void removeRightBarButtonItem(UIBarButtonItem& item);
    void removeRightBarButtonItemWithTag(long tag);
    void resetRightBarButtonItem(UIBarButtonItem& item, long tag, size_t index);

private:
    UINavigationItem() = default;
};

// A bar of items across a view's bottom (or top), laid out left to right:
// kEdgeMargin from each end, kItemSpacing between two items unless one of
// them is a fixed or flexible space; a fixed space as wide as its width,
// a custom view as its own frame (or the item's width) and centred
// vertically, a titled item as its title in the bar's font plus
// kTitlePadding each side, an image item as its image (the landscape image
// when the bar is under 44 points high) plus kTitlePadding each side, a
// system glyph kGlyphWidth; flexible spaces share what is left equally
// (none when nothing is left). Bar styles: default 0 (light), black 1.
// Open for the app's bars.
class UIToolbar : public UIView {
public:
    static constexpr double kEdgeMargin = 12;
    static constexpr double kItemSpacing = 8;
    static constexpr double kTitlePadding = 4;
    static constexpr double kGlyphWidth = 22;
    static constexpr double kTitleFontSize = 17;

    static Ref<UIToolbar> Create(GraphicsRect frame);
    ~UIToolbar() override;

    const UIBarButtonItemList& items() const { return m_items; }
    virtual void setItems(UIBarButtonItemList items, bool animated = false);
    int barStyle() const { return m_barStyle; }
    void setBarStyle(int style);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool on);
    const std::optional<GraphicsColor>& tintColor() const { return m_tint; }
    void setTintColor(std::optional<GraphicsColor> color);

    // The frames the items take (in the bar's coordinates), as laid out.
    std::vector<GraphicsRect> itemFrames();
    // An item's width before flexible spaces share the rest.
    double measuredWidth(const UIBarButtonItem& item) const;

    void layoutSubviews() override;
    void drawRect(const GraphicsRect& dirty) override;
    void setBounds(GraphicsRect bounds) override;

protected:
    explicit UIToolbar(GraphicsRect frame);

private:
    UIBarButtonItemList m_items;
    std::vector<Ref<UIView>> m_views;
    std::vector<GraphicsRect> m_frames;
    int m_barStyle = 0;
    bool m_translucent = true;
    std::optional<GraphicsColor> m_tint;
};

// The navigation controller's bar: the top item's title (or title view)
// centred, its left items from the left edge (or, without them, the back
// item: the previous item's backBarButtonItem title, else its title, else
// "Back"), its right items from the right edge, kItemMargin from the ends
// and kItemSpacing apart. A tap on the back item runs onBack. Bar styles
// default 0 and black 1.
class UINavigationBar : public UIView {
public:
    static constexpr double kItemMargin = 8;
    static constexpr double kItemSpacing = 8;
    static constexpr double kBackChevronWidth = 14;

    static Ref<UINavigationBar> Create(GraphicsRect frame = {});
    ~UINavigationBar() override;

    const std::vector<Ref<UINavigationItem>>& items() const { return m_items; }
    // fallbackTitles[i] is shown for item i when its own title is empty
    // (the navigation controller passes its controllers' titles).
    void setItems(
        std::vector<Ref<UINavigationItem>> items, bool animated = false, std::vector<std::string> fallbackTitles = {});
    void pushNavigationItem(UINavigationItem& item, bool animated);
    void popNavigationItemAnimated(bool animated);
    UINavigationItem* topItem() const { return m_items.empty() ? nullptr : m_items.back().get(); }
    UINavigationItem* backItem() const { return m_items.size() < 2 ? nullptr : m_items[m_items.size() - 2].get(); }
    // The back item's title as shown; empty when there is no back item.
    std::string backTitle() const;
    std::string topTitle() const;

    int barStyle() const { return m_barStyle; }
    void setBarStyle(int style);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool on);
    const std::optional<GraphicsColor>& tintColor() const { return m_tint; }
    void setTintColor(std::optional<GraphicsColor> color);
    std::function<void()> onBack;

    // The views shown now (null when none): the back button, the title's
    // view (the title view, or the bar's own title label).
    UIView* backButtonView() const { return m_backView.get(); }
    UIView* titleViewShown() const { return m_titleShown.get(); }
    void reloadItems();

    void layoutSubviews() override;
    void setBounds(GraphicsRect bounds) override;

protected:
    explicit UINavigationBar(GraphicsRect frame);

private:
    std::vector<Ref<UINavigationItem>> m_items;
    std::vector<std::string> m_fallbackTitles;
    std::vector<Ref<UIView>> m_itemViews;
    RefPtr<UIView> m_backView;
    RefPtr<UIView> m_titleShown;
    RefPtr<UIView> m_titleLabel;
    int m_barStyle = 0;
    bool m_translucent = true;
    std::optional<GraphicsColor> m_tint;
};

class UIViewController : public Object, public UIResponder {
public:
    static constexpr double kTransitionSeconds = 0.35;

    static Ref<UIViewController> Create() { return adoptRef(new UIViewController()); }
    ~UIViewController() override;

    // The view, loaded on first use.
    UIView* view();
    UIView* viewIfLoaded() const { return m_view.get(); }
    bool isViewLoaded() const { return m_view != nullptr; }
    void setView(RefPtr<UIView> view);

    virtual void loadView();
    virtual void viewDidLoad() { }
    virtual void viewWillAppear(bool /*animated*/) { }
    virtual void viewDidAppear(bool /*animated*/) { }
    virtual void viewWillDisappear(bool /*animated*/) { }
    virtual void viewDidDisappear(bool /*animated*/) { }
    virtual void willMoveToParentViewController(UIViewController* /*parent*/) { }
    virtual void didMoveToParentViewController(UIViewController* /*parent*/) { }

    // Runs the will- (begin) and did- (end) callbacks once each, for this
    // controller and then its children.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    bool isVisible() const { return m_appearance == Appearance::kAppeared; }

    std::string title;
    // Kept for the screens that set them (all four edges: 15).
    unsigned edgesForExtendedLayout = 15;
    bool automaticallyAdjustsScrollViewInsets = true;
    // The size the controller's view wants in a popover; zero: none.
    GraphicsSize preferredContentSize {};
    GraphicsSize contentSizeForViewInPopover() const { return preferredContentSize; }
    void setContentSizeForViewInPopover(GraphicsSize size) { preferredContentSize = size; }
    UINavigationItem& navigationItem() { return *m_navigationItem; }
    UIBarButtonItemList toolbarItems;
    // The item a tab bar controller shows for this controller (null: one
    // titled with the title).
    RefPtr<UITabBarItem> tabBarItem;
    UIBarButtonItem* navigationItemLeftBarButtonItem() { return m_navigationItem->leftBarButtonItem(); }
    UIBarButtonItem* navigationItemRightBarButtonItem() { return m_navigationItem->rightBarButtonItem(); }
    void setNavigationItemLeftBarButtonItem(UIBarButtonItem* item) { m_navigationItem->setLeftBarButtonItem(item); }
    void setNavigationItemRightBarButtonItem(UIBarButtonItem* item) { m_navigationItem->setRightBarButtonItem(item); }

    // Children.
    UIViewController* parentViewController() const { return m_parent; }
    const std::vector<Ref<UIViewController>>& childViewControllers() const { return m_children; }
    void addChildViewController(UIViewController& child);
    void removeFromParentViewController();
    UINavigationController* navigationController() const;

    // Modal presentation into this controller's window, by its outermost
    // parent (or over what that already presents).
    void presentViewController(UIViewController& controller, bool animated, std::function<void()> completion = nullptr);
    // How this controller is presented: over the whole window, or as a
    // sheet of kFormSheetSize centred over the dimmed window (the whole
    // window where the window is not larger than the sheet).
    enum class ModalPresentationStyle { kFullScreen, kFormSheet };
    static constexpr GraphicsSize kFormSheetSize { 540, 620 };
    ModalPresentationStyle modalPresentationStyle = ModalPresentationStyle::kFullScreen;
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = nullptr);
    UIViewController* presentedViewController() const { return m_presented.get(); }
    UIViewController* presentingViewController() const { return m_presenting; }
    // The last of the chain of presented controllers from the key window's
    // root; null when there is no root.
    static UIViewController* leafFromRoot();

    UIInterfaceOrientation interfaceOrientation() const { return UIScreen::mainScreen().orientation(); }
    bool isPortraitOrientation() const
    {
        const int o = int(interfaceOrientation());
        return o == 1 || o == 2;
    }
    bool isLandscapeOrientation() const
    {
        const int o = int(interfaceOrientation());
        return o == 3 || o == 4;
    }

    UIResponder* nextResponder() const override;

protected:
    UIViewController();
    bool isInResponderTree() const override { return m_view && m_view->window(); }
    // Runs done now, or after kTransitionSeconds when animated.
    static void afterTransition(bool animated, std::function<void()> done);

private:
    friend class UINavigationController;
    enum class Appearance { kDisappeared, kAppearing, kAppeared, kDisappearing };
    RefPtr<UIView> m_view;
    Ref<UINavigationItem> m_navigationItem;
    Appearance m_appearance = Appearance::kDisappeared;
    bool m_animatedTransition = false;
    UIViewController* m_parent = nullptr;
    std::vector<Ref<UIViewController>> m_children;
    RefPtr<UIViewController> m_presented;
    UIViewController* m_presenting = nullptr;
    // What had the keys when this controller was presented: they go back
    // there when it is dismissed (a window's keyboard has no other way in).
    RefPtr<UIView> m_keysBeforePresentation;
    // The dimmed window behind a form sheet while it is presented.
    RefPtr<UIView> m_formSheetBackdrop;
};

// Open for the app's base navigation controller: push and pop are the
// steps its subclasses extend.
class UINavigationController : public UIViewController {
public:
    static Ref<UINavigationController> controllerWithRootViewController(UIViewController& root);
    ~UINavigationController() override;

    const std::vector<Ref<UIViewController>>& viewControllers() const { return childViewControllers(); }
    UIViewController* topViewController() const;
    UIViewController* visibleViewController() const;
    virtual void pushViewController(UIViewController& controller, bool animated);
    // The popped controller, or null at the root.
    virtual RefPtr<UIViewController> popViewControllerAnimated(bool animated);
    void popToRootViewControllerAnimated(bool animated);
    // Pushes, then loads the view when the push did not.
    void loadAndPushViewController(UIViewController& controller, bool animated);

    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden);
    bool isToolbarHidden() const { return m_toolbarHidden; }
    void setToolbarHidden(bool hidden);
    UINavigationBar& navigationBar() { return *m_bar; }
    void setNavigationBarHidden(bool hidden, bool animated);
    UIToolbar& toolbar() { return *m_toolbar; }
    // A controller of the stack has a new title: the bar shows it now (it
    // reads titles as the stack changes).
    void titleDidChange() { layoutStack(); }

    void viewDidLoad() override;

protected:
    UINavigationController();

private:
    void layoutStack();
    void transition(UIViewController* from, UIViewController* to, bool animated);
    Ref<UINavigationBar> m_bar;
    Ref<UIToolbar> m_toolbar;
    bool m_barHidden = false;
    bool m_toolbarHidden = true;
};

} // namespace kelmo
