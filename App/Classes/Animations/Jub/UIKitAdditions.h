#pragma once

// What the app toolkit adds to the UI layer's classes beyond what the layer
// has itself: the version texts from the bundle information, the nearest
// ancestor of a class, and a depth-first walk of a view tree that the
// visitor can stop; screen geometry that keeps its answers upright when a
// status bar frame comes turned; texts on labels, buttons and text views
// that show plain text; segmented controls from titles, images or image
// names; legacy tint setters that do nothing.

#include "Platform/Foundation/AttributedString.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIPickerView.h"
#include "Platform/UI/UIPopoverController.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UITableView.h"
#include "Platform/UI/UITextView.h"
#include "Platform/UI/UIView.h"
#include "Platform/UI/UIViewController.h"

#include <cstdint>

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace kelmo {

// The bundle's short version and build texts.
std::string appVersion();
std::string appBuild();
// The version alone when both texts are equal, else "version (build)".
std::string appVersionAndBuild(const std::string& version, const std::string& build);
std::string appVersionAndBuild();

// The nearest ancestor (not the view) of the class or a subclass; none.
template <typename View> View* superviewOfClass(const UIView& view)
{
    // Through a pointer: a reference's address is never null, which the
    // cast's own null test would warn of.
    return static_cast<View*>(view.superviewPassing([](UIView& v) {
        UIView* candidate = &v;
        return dynamic_cast<View*>(candidate) != nullptr;
    }));
}

// What a walk carries from visit to visit: the caller's value, the result
// a visitor may set, and the flag that ends the walk.
struct ViewWalkRecord {
    Object* userInfo = nullptr;
    RefPtr<Object> result;
    bool stop = false;
};

// Visits the view and its subviews depth first, parents before children,
// subviews in order, until a visitor sets the stop flag; the result the
// visitors left. The walk is iterative, so a deep tree cannot exhaust the
// stack.
RefPtr<Object> iterateWithTarget(
    UIView& root, const std::function<void(UIView&, ViewWalkRecord&)>& visit, Object* userInfo = nullptr);

// A status bar frame taller than it is wide was reported turned.
bool requireOrientationWorkaround(const GraphicsRect& statusBarFrame);
// (y, x, height, width).
GraphicsRect swappedOrientation(const GraphicsRect& rect);
// The rect, swapped when the status bar frame needs the workaround.
GraphicsRect orientationAware(const GraphicsRect& rect, const GraphicsRect& statusBarFrame);
// The same over the main screen.
bool requireOrientationWorkaroundNow();
GraphicsRect statusBarFrameOrientationAware();
GraphicsRect applicationFrameOrientationAware();
GraphicsRect screenBoundsOrientationAware();
GraphicsSize screenSize();
GraphicsSize applicationFrameSize();
double statusBarHeight();
bool isMainScreenRetina();
// A phone whose longer side is 736 points (667 when zoomed).
bool isMainScreenStandardiPhone6Plus();
bool isMainScreenZoomediPhone6Plus();
// A phone with a native scale above 2.5.
bool isMainScreeniPhone6Plus();
double retinaScaleFactorForiPhone6Plus();

// Labels show plain text: setting an attributed text shows its
// characters (none for null); reading gives them back without attributes.
void setSafeAttributedText(UILabel& label, const MutableAttributedString* text);
Ref<MutableAttributedString> safeAttributedText(const UILabel& label);
// The same for a button's title in a state (null clears that state's
// title, so the normal one shows) and a text view's text (none for null).
void setSafeAttributedTitle(UIButton& button, const MutableAttributedString* title, unsigned state);
void setSafeAttributedText(UITextView& view, const MutableAttributedString* text);

// A segmented control with a segment per item in order: a title or an
// image (an item with a null image is a segment without one).
using SegmentItem = std::variant<std::u16string, RefPtr<UIImage>>;
Ref<UISegmentedControl> segmentsWithItems(const std::vector<SegmentItem>& items);
// The same with the images of the names in the app's resources (as
// imageNamed finds them); a name with no image still has its segment.
Ref<UISegmentedControl> segmentsWithImageNames(const std::vector<std::string>& names);

// The legacy tint setters (they do nothing) are the tints' own, in
// TintAdditions.h.

// Short constructors of tables, cells, controllers, popovers and items.
Ref<UITableView> tableWithFrame(GraphicsRect frame, UITableViewStyle style);
Ref<UITableViewCell> cellWithStyle(UITableViewCellStyle style, std::string reuseIdentifier);
Ref<UITableViewController> tableControllerWithStyle(UITableViewStyle style);
// A popover of the class named (the app's popover classes have Create).
template <typename Popover = UIPopoverController>
Ref<Popover> popoverWithContentViewController(UIViewController& content)
{
    return Popover::Create(content);
}
// An item with the image, used as its landscape image on phones too.
Ref<UIBarButtonItem> itemWithImage(
    RefPtr<UIImage> image, UIBarButtonItem::Style style, UIBarButtonItem::Action action = nullptr);
Ref<UIBarButtonItem> itemWithImage(RefPtr<UIImage> image, RefPtr<UIImage> landscapeImage, UIBarButtonItem::Style style,
    UIBarButtonItem::Action action = nullptr);
// An item with the image of that name in the app's resources (none when
// there is no such image).
Ref<UIBarButtonItem> itemWithImageNamed(
    const std::string& name, UIBarButtonItem::Style style, UIBarButtonItem::Action action = nullptr);
void setImageNamed(UIBarButtonItem& item, const std::string& name);
// The picture of a resource by name ("close.png"; "close" is taken as a
// PNG); null when there is none or it does not decode.
RefPtr<UIImage> imageNamed(const std::string& name);

// The cell holding the view; none ("no cell" on the debug log, standard
// error, so a command line's standard output stays clean).
UITableViewCell* tableViewCell(const UIView& view);
// The table holding the cell; none.
UITableView* tableView(const UITableViewCell& cell);
// Reloads the cell's own row in its table; nothing when it has no row.
void updateWithRowAnimation(UITableViewCell& cell, UITableViewRowAnimation animation);

// Selects the row unless it is the not-found value (the largest signed
// 64-bit integer, SharedHelpers' kNotFound); the picker itself ignores
// rows outside its counts.
void safeSelectRow(UIPickerView& picker, int64_t row, long component, bool animated);
// The first row of component 0 whose title (as the picker's delegate gives
// it) equals title exactly; the not-found value when none.
int64_t indexOfString(UIPickerView& picker, const std::u16string& title);

// The cell's title (its text label's text).
void SetCellText(UITableViewCell& cell, std::u16string text);
// A settings row: disclosure indicator, the title, the detail text in the
// colour (0xRRGGBBAA) on the right.
void SetupCell(UITableViewCell& cell, std::u16string title, std::u16string detail, uint32_t color);

} // namespace kelmo
