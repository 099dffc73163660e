/*
 * Supplies the shared bar styles and tints and applies them to views, bars and controllers. Most
 * functions forward to one property of the object passed in, so the object itself holds the state.
 * The tint for a bar is derived from its current style, which means the style has to be set before
 * the tint is computed. The tinted controllers apply their colours after the base class's load or
 * appearance step.
 */
#include "App/Classes/Animations/Jub/TintAdditions.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

int AppBarStyle()
{
    return 1;
}

GraphicsColor darkTintColor()
{
    return { 0.2, 0.2, 0.2, 1 };
}

GraphicsColor lightTintColor()
{
    return { 0.9, 0.9, 0.9, 1 };
}

// The static is initialised once from a temporary view, so a default tint that changes later in
// the run is not picked up here.
GraphicsColor defaultTintColor()
{
    static const GraphicsColor tint = UIView::Create()->tintColor();
    return tint;
}

// Finiteness is tested first because clamp passes NaN through. Infinity therefore becomes 0 rather
// than 1, while 1.5 becomes 1 and -0.2 becomes 0.
GraphicsColor SafeTint(const GraphicsColor& colour)
{
    auto safe = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    return GraphicsColor { safe(colour.red), safe(colour.green), safe(colour.blue), safe(colour.alpha) };
}

GraphicsColor modernTintColor(const UIView& view)
{
    return view.tintColor();
}

void setModernTintColor(UIView& view, const GraphicsColor& color)
{
    view.setTintColor(color);
}

// The legacy getters read the object's live tint, the same property other code sets.
std::optional<GraphicsColor> legacyTintColor(const UIToolbar& bar)
{
    return bar.tintColor();
}

std::optional<GraphicsColor> legacyTintColor(const UINavigationBar& bar)
{
    return bar.tintColor();
}

std::optional<GraphicsColor> legacyTintColor(const UIBarButtonItem& item)
{
    return item.tintColor;
}

GraphicsColor legacyTintColor(const UISegmentedControl& control)
{
    return control.tintColor();
}

// With these setters empty, a legacy getter called afterwards still returns what the object had
// before.
void setLegacyTintColor(UIToolbar&, const GraphicsColor&) { }
void setLegacyTintColor(UINavigationBar&, const GraphicsColor&) { }
void setLegacyTintColor(UIBarButtonItem&, const GraphicsColor&) { }
void setLegacyTintColor(UISegmentedControl&, const GraphicsColor&) { }

int legacyBarStyle(const UIToolbar& bar)
{
    return bar.barStyle();
}

int legacyBarStyle(const UINavigationBar& bar)
{
    return bar.barStyle();
}

int modernBarStyle(const UIToolbar& bar)
{
    return bar.barStyle();
}

int modernBarStyle(const UINavigationBar& bar)
{
    return bar.barStyle();
}

// Likewise without effect on the style, which legacyBarStyle and modernBarStyle both read from the
// same property.
void setLegacyBarStyle(UIToolbar&, int) { }
void setLegacyBarStyle(UINavigationBar&, int) { }

void setModernBarStyle(UIToolbar& bar, int style)
{
    bar.setBarStyle(style);
    bar.setTranslucent(true);
}

void setModernBarStyle(UINavigationBar& bar, int style)
{
    bar.setBarStyle(style);
    bar.setTranslucent(true);
}

// Style 1 gives white 0.9 and style 0 gives white 0.2. Style 4 counts as non-zero here and gets
// the light tint, whereas TintedNavigationController treats it as dark.
GraphicsColor derivedTintColor(const UIToolbar& bar)
{
    return bar.barStyle() != 0 ? lightTintColor() : darkTintColor();
}

GraphicsColor derivedTintColor(const UINavigationBar& bar)
{
    return bar.barStyle() != 0 ? lightTintColor() : darkTintColor();
}

GraphicsColor derivedTintColor(UINavigationController& controller)
{
    return derivedTintColor(controller.navigationBar());
}

// The styles go on first because the derived tint reads the navigation bar's style. AppBarStyle is
// 1, so the controller's view ends up with the light tint.
void modernStyle(UINavigationController& controller)
{
    setModernBarStyle(controller.navigationBar(), AppBarStyle());
    setModernBarStyle(controller.toolbar(), AppBarStyle());
    controller.view()->setTintColor(derivedTintColor(controller.navigationBar()));
}

RefPtr<UIImage> originalImageNamed(const std::string& name)
{
    return imageNamed(name);
}

unsigned modernEdgesForExtendedLayout(const UIViewController& controller)
{
    return controller.edgesForExtendedLayout;
}

void setModernEdgesForExtendedLayout(UIViewController& controller, unsigned edges)
{
    controller.edgesForExtendedLayout = edges;
}

bool modernAutomaticallyAdjustsScrollViewInsets(const UIViewController& controller)
{
    return controller.automaticallyAdjustsScrollViewInsets;
}

void setModernAutomaticallyAdjustsScrollViewInsets(UIViewController& controller, bool adjusts)
{
    controller.automaticallyAdjustsScrollViewInsets = adjusts;
}

// The base class loads first, then the tint goes on, replacing any tint the base step gave the
// view.
void LightTintedViewController::viewDidLoad()
{
    PopoverFixViewController::viewDidLoad();
    view()->setTintColor(lightTintColor());
}

void DarkTintedViewController::viewDidLoad()
{
    PopoverFixViewController::viewDidLoad();
    view()->setTintColor(darkTintColor());
}

void LightTintedTableViewController::viewDidLoad()
{
    UITableViewController::viewDidLoad();
    view()->setTintColor(darkTintColor());
}

void DarkTintedTableViewController::viewDidLoad()
{
    UITableViewController::viewDidLoad();
    view()->setTintColor(darkTintColor());
}

// Only the navigation bar is tinted, from the style it has at that moment, and this repeats on
// each appearance, so a style changed while off screen is picked up next time.
void TintedNavigationController::viewWillAppear(bool animated)
{
    BaseNavigationController::viewWillAppear(animated);
    const int style = navigationBar().barStyle();
    navigationBar().setTintColor(style == 0 || style == 4 ? darkTintColor() : lightTintColor());
}

// The flag is cleared on any disappearance, including being covered by another screen, so code
// that needs it must set it again.
void TintedNavigationController::viewWillDisappear(bool animated)
{
    BaseNavigationController::viewWillDisappear(animated);
    m_printShown = false;
}

// modernStyle must run before the base class, which picks the bar's tint from its style. In the
// other order, a bar still at style 0 would get the dark tint on its first appearance. Any other
// style set in between is overwritten each time.
void LightTintedNavigationController::viewWillAppear(bool animated)
{
    modernStyle(*this);
    TintedNavigationController::viewWillAppear(animated);
}

} // namespace kelmo
