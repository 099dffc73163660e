#pragma once

// The app's one look for bars and screens: black bars, a light grey tint on
// dark bars and a dark grey tint on light ones. "Modern" operations act;
// "legacy" ones stand in for settings the app no longer applies and do
// nothing. The tinted controllers tint themselves when they load or appear.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UITableView.h"
#include "Platform/UI/UIViewController.h"

#include <optional>
#include <string>

namespace kelmo {

// The platform's black bar style.
int AppBarStyle();

// White 0.2 and white 0.9, opaque; the tint a fresh view reports, read on
// the first call and kept for the run.
GraphicsColor darkTintColor();
GraphicsColor lightTintColor();
GraphicsColor defaultTintColor();

// A host's colour with unusable components made 0 and the rest kept in
// range.
GraphicsColor SafeTint(const GraphicsColor& colour);

GraphicsColor modernTintColor(const UIView& view);
void setModernTintColor(UIView& view, const GraphicsColor& color);

std::optional<GraphicsColor> legacyTintColor(const UIToolbar& bar);
std::optional<GraphicsColor> legacyTintColor(const UINavigationBar& bar);
std::optional<GraphicsColor> legacyTintColor(const UIBarButtonItem& item);
GraphicsColor legacyTintColor(const UISegmentedControl& control);
void setLegacyTintColor(UIToolbar&, const GraphicsColor&);
void setLegacyTintColor(UINavigationBar&, const GraphicsColor&);
void setLegacyTintColor(UIBarButtonItem&, const GraphicsColor&);
void setLegacyTintColor(UISegmentedControl&, const GraphicsColor&);

int legacyBarStyle(const UIToolbar& bar);
int legacyBarStyle(const UINavigationBar& bar);
int modernBarStyle(const UIToolbar& bar);
int modernBarStyle(const UINavigationBar& bar);
void setLegacyBarStyle(UIToolbar&, int);
void setLegacyBarStyle(UINavigationBar&, int);
// Sets the style and makes the bar translucent.
void setModernBarStyle(UIToolbar& bar, int style);
void setModernBarStyle(UINavigationBar& bar, int style);
// The light tint on a bar of a style other than 0, the dark one on 0.
GraphicsColor derivedTintColor(const UIToolbar& bar);
GraphicsColor derivedTintColor(const UINavigationBar& bar);
GraphicsColor derivedTintColor(UINavigationController& controller);
// Both bars in AppBarStyle, the view tinted with the bar's derived tint.
void modernStyle(UINavigationController& controller);

// The named image, drawn as it is: bars here never tint pictures, so this
// is the image of that name.
RefPtr<UIImage> originalImageNamed(const std::string& name);

// Kept for the screens that set them; nothing here lays out by them.
unsigned modernEdgesForExtendedLayout(const UIViewController& controller);
void setModernEdgesForExtendedLayout(UIViewController& controller, unsigned edges);
bool modernAutomaticallyAdjustsScrollViewInsets(const UIViewController& controller);
void setModernAutomaticallyAdjustsScrollViewInsets(UIViewController& controller, bool adjusts);

// A screen whose size in a popover is 320 × 1100 points.
class PopoverFixViewController : public ToolbarViewController {
public:
    static constexpr GraphicsSize kPopoverSize { 320, 1100 };
    static Ref<PopoverFixViewController> Create() { return adoptRef(new PopoverFixViewController()); }

protected:
    PopoverFixViewController() { preferredContentSize = kPopoverSize; }
};

class LightTintedViewController : public PopoverFixViewController {
public:
    static Ref<LightTintedViewController> Create() { return adoptRef(new LightTintedViewController()); }
    void viewDidLoad() override;

protected:
    LightTintedViewController() = default;
};

class DarkTintedViewController : public PopoverFixViewController {
public:
    static Ref<DarkTintedViewController> Create() { return adoptRef(new DarkTintedViewController()); }
    void viewDidLoad() override;

protected:
    DarkTintedViewController() = default;
};

// Both table screens take the dark tint.
class LightTintedTableViewController : public UITableViewController {
public:
    static Ref<LightTintedTableViewController> Create(UITableViewStyle style = UITableViewStyle::kPlain)
    {
        return adoptRef(new LightTintedTableViewController(style));
    }
    void viewDidLoad() override;

protected:
    explicit LightTintedTableViewController(UITableViewStyle style) : UITableViewController(style) { }
};

class DarkTintedTableViewController : public UITableViewController {
public:
    static Ref<DarkTintedTableViewController> Create(UITableViewStyle style = UITableViewStyle::kPlain)
    {
        return adoptRef(new DarkTintedTableViewController(style));
    }
    void viewDidLoad() override;

protected:
    explicit DarkTintedTableViewController(UITableViewStyle style) : UITableViewController(style) { }
};

// Tints its navigation bar as it appears (dark on bar styles 0 and 4,
// light otherwise); forgets a shown print panel whenever it disappears.
class TintedNavigationController : public BaseNavigationController {
public:
    static Ref<TintedNavigationController> controllerWithRootViewController(UIViewController& root)
    {
        return withRoot(adoptRef(new TintedNavigationController()), root);
    }
    bool printInteractionControllerShown() const { return m_printShown; }
    void setPrintInteractionControllerShown(bool shown) { m_printShown = shown; }
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    TintedNavigationController() = default;

private:
    bool m_printShown = false;
};

// Black bars, tinted light, from its first appearance.
class LightTintedNavigationController : public TintedNavigationController {
public:
    static Ref<LightTintedNavigationController> controllerWithRootViewController(UIViewController& root)
    {
        return withRoot(adoptRef(new LightTintedNavigationController()), root);
    }
    void viewWillAppear(bool animated) override;

protected:
    LightTintedNavigationController() = default;
};

} // namespace kelmo
