/*
 * Gathers free functions over the UI classes: version texts, a stoppable view walk, screen
 * geometry, plain-text setters, short constructors, image lookup and table or picker helpers. The
 * geometry functions pass each rect through one test on the status bar frame, so they swap
 * together or not at all. Image helpers lead to a single lookup that tries the bundle first and
 * then the pictures drawn by the build. The functions keep no state of their own and read the main
 * screen afresh on each call.
 */
#include "App/Classes/Animations/Jub/UIKitAdditions.h"

#include "App/BundleInfo.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/EmbeddedResources.h"
#include "Platform/UI/UIScreen.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>
#include <span>

#include <vector>

namespace kelmo {

// The pictures the build draws into the app; the list ends with a null
// name.
const EmbeddedResource* GeneratedAppImages();

std::string appVersion()
{
    return BundleInfo::kShortVersion;
}

std::string appBuild()
{
    return BundleInfo::kBundleVersion;
}

std::string appVersionAndBuild(const std::string& version, const std::string& build)
{
    // "2.1" with "2.1" gives "2.1"; "2.1" with "57" gives "2.1 (57)".
    return version == build ? version : version + " (" + build + ")";
}

std::string appVersionAndBuild()
{
    return appVersionAndBuild(appVersion(), appBuild());
}

RefPtr<Object> iterateWithTarget(
    UIView& root, const std::function<void(UIView&, ViewWalkRecord&)>& visit, Object* userInfo)
{
    // Lives for the one walk: visitors share it by reference, and the last result set is the one
    // returned.
    ViewWalkRecord record;
    record.userInfo = userInfo;
    // Views still to visit, held so a visitor that changes the tree cannot
    // pull one away mid-walk; the last pushed is visited next.
    std::vector<Ref<UIView>> pending { Ref<UIView>(root) };
    while (!pending.empty() && !record.stop) {
        Ref<UIView> view = std::move(pending.back());
        pending.pop_back();
        visit(*view, record);
        if (record.stop)
            break;
        // Read after the visit, so subviews the visitor adds to or removes from this view are
        // taken into account. They are pushed in reverse because the stack pops from its end: a
        // root with A (holding A1) and B is visited as root, A, A1, B.
        const std::vector<UIView*> children = view->subviews();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back(Ref<UIView>(**it));
    }
    return record.result;
}

bool requireOrientationWorkaround(const GraphicsRect& statusBarFrame)
{
    // Strictly taller: an empty frame, as 0 by 0, counts as upright.
    return statusBarFrame.height > statusBarFrame.width;
}

GraphicsRect swappedOrientation(const GraphicsRect& rect)
{
    // Origin and size both swap: (0, 0, 20, 480) becomes (0, 0, 480, 20). Applying it twice gives
    // the first rect back.
    return { rect.y, rect.x, rect.height, rect.width };
}

GraphicsRect orientationAware(const GraphicsRect& rect, const GraphicsRect& statusBarFrame)
{
    return requireOrientationWorkaround(statusBarFrame) ? swappedOrientation(rect) : rect;
}

bool requireOrientationWorkaroundNow()
{
    return requireOrientationWorkaround(UIScreen::mainScreen().statusBarFrame());
}

GraphicsRect statusBarFrameOrientationAware()
{
    const GraphicsRect bar = UIScreen::mainScreen().statusBarFrame();
    // The bar is both the rect and the test, so the result is never taller than wide, and
    // statusBarHeight gets the thin side: 20 for a bar reported as 20 by 480.
    return orientationAware(bar, bar);
}

GraphicsRect applicationFrameOrientationAware()
{
    const UIScreen& screen = UIScreen::mainScreen();
    // The status bar decides, not the frame itself: an upright application frame is normally
    // taller than wide and must not be swapped for that.
    return orientationAware(screen.applicationFrame(), screen.statusBarFrame());
}

GraphicsRect screenBoundsOrientationAware()
{
    const UIScreen& screen = UIScreen::mainScreen();
    return orientationAware(screen.bounds(), screen.statusBarFrame());
}

GraphicsSize screenSize()
{
    const GraphicsRect r = screenBoundsOrientationAware();
    return { r.width, r.height };
}

GraphicsSize applicationFrameSize()
{
    const GraphicsRect r = applicationFrameOrientationAware();
    return { r.width, r.height };
}

double statusBarHeight()
{
    return statusBarFrameOrientationAware().height;
}

bool isMainScreenRetina()
{
    return UIScreen::mainScreen().scale() >= 2;
}

namespace {

double LongerSide()
{
    // Taking the longer side makes the phone tests below independent of whether the bounds come in
    // portrait or landscape.
    const GraphicsRect b = UIScreen::mainScreen().bounds();
    return std::max(b.width, b.height);
}

} // namespace

bool isMainScreenStandardiPhone6Plus()
{
    return IsiPhoneApp() && LongerSide() == 736;
}

bool isMainScreenZoomediPhone6Plus()
{
    return IsiPhoneApp() && LongerSide() == 667;
}

bool isMainScreeniPhone6Plus()
{
    const double native = UIScreen::mainScreen().nativeScale();
    return IsiPhoneApp() && native > 0 && native > 2.5;
}

double retinaScaleFactorForiPhone6Plus()
{
    // Only the 736-point screen passes its own scale on; any other, the zoomed 667-point one
    // included, gets 2 whatever its real scale.
    return isMainScreenStandardiPhone6Plus() ? UIScreen::mainScreen().scale() : 2;
}

void setSafeAttributedText(UILabel& label, const MutableAttributedString* text)
{
    label.setText(text ? std::u16string(text->Text()) : std::u16string());
}

Ref<MutableAttributedString> safeAttributedText(const UILabel& label)
{
    return MutableAttributedString::Create(label.text());
}

void setSafeAttributedTitle(UIButton& button, const MutableAttributedString* title, unsigned state)
{
    // Null and empty differ here: null passes no title, while an attributed string without
    // characters sets an empty title for the state.
    button.setTitle(title ? std::optional<std::u16string>(std::u16string(title->Text())) : std::nullopt, state);
}

void setSafeAttributedText(UITextView& view, const MutableAttributedString* text)
{
    view.setText(text ? std::u16string(text->Text()) : std::u16string());
}

Ref<UISegmentedControl> segmentsWithItems(const std::vector<SegmentItem>& items)
{
    std::vector<UISegmentedControl::Item> segments;
    segments.reserve(items.size());
    for (const SegmentItem& item : items) {
        // The variant has just two alternatives, so an item that is not a title must hold an image
        // pointer, and std::get cannot throw here.
        if (const auto* title = std::get_if<std::u16string>(&item))
            segments.push_back({ *title, nullptr });
        else
            segments.push_back({ {}, std::get<RefPtr<UIImage>>(item) });
    }
    return UISegmentedControl::Create(segments);
}

Ref<UISegmentedControl> segmentsWithImageNames(const std::vector<std::string>& names)
{
    std::vector<SegmentItem> items;
    items.reserve(names.size());
    // The null from a failed lookup is kept as an item, so segment indexes still match the
    // positions in names.
    for (const std::string& name : names)
        items.emplace_back(imageNamed(name));
    return segmentsWithItems(items);
}

Ref<UITableView> tableWithFrame(GraphicsRect frame, UITableViewStyle style)
{
    return UITableView::Create(frame, style);
}

Ref<UITableViewCell> cellWithStyle(UITableViewCellStyle style, std::string reuseIdentifier)
{
    return UITableViewCell::Create(style, std::move(reuseIdentifier));
}

Ref<UITableViewController> tableControllerWithStyle(UITableViewStyle style)
{
    return UITableViewController::Create(style);
}

Ref<UIBarButtonItem> itemWithImage(RefPtr<UIImage> image, UIBarButtonItem::Style style, UIBarButtonItem::Action action)
{
    // Copied in its own statement before the move: within one call the order in which arguments
    // are evaluated is not fixed, and the copy could be taken from an emptied pointer.
    RefPtr<UIImage> landscape = image;
    return UIBarButtonItem::itemWithImage(std::move(image), std::move(landscape), style, std::move(action));
}

Ref<UIBarButtonItem> itemWithImage(
    RefPtr<UIImage> image, RefPtr<UIImage> landscapeImage, UIBarButtonItem::Style style, UIBarButtonItem::Action action)
{
    return UIBarButtonItem::itemWithImage(std::move(image), std::move(landscapeImage), style, std::move(action));
}

RefPtr<UIImage> imageNamed(const std::string& name)
{
    // Split at the last dot: "a.b.png" is base "a.b" and type "png", while "close" has no dot and
    // is looked up as "close" with type "png".
    const size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string type = dot == std::string::npos ? "png" : name.substr(dot + 1);
    const std::optional<std::string_view> bytes = Bundle::Resource(base, type);
    // Reached only when the bundle has no such resource, so a bundle picture wins over a drawn one
    // of the same name. The drawn pictures are compared with the whole name as passed, without the
    // "png" default applied above.
    if (!bytes) {
        // The pictures the build draws (App/Generators) ship beside the
        // bundle's.
        for (const EmbeddedResource* r = GeneratedAppImages(); r && r->name; ++r)
            if (name == r->name)
                return UIImage::CreateWithData(
                    std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(r->data), r->size));
        return nullptr;
    }
    return UIImage::CreateWithData(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
}

Ref<UIBarButtonItem> itemWithImageNamed(
    const std::string& name, UIBarButtonItem::Style style, UIBarButtonItem::Action action)
{
    return itemWithImage(imageNamed(name), style, std::move(action));
}

void setImageNamed(UIBarButtonItem& item, const std::string& name)
{
    item.image = imageNamed(name);
}

UITableViewCell* tableViewCell(const UIView& view)
{
    // The search starts at the view's parent, so a cell passed in does not find itself.
    UITableViewCell* cell = superviewOfClass<UITableViewCell>(view);
    if (!cell)
        std::fputs("no cell\n", stderr);
    return cell;
}

UITableView* tableView(const UITableViewCell& cell)
{
    return superviewOfClass<UITableView>(cell);
}

void updateWithRowAnimation(UITableViewCell& cell, UITableViewRowAnimation animation)
{
    UITableView* table = tableView(cell);
    if (!table)
        return;
    // The path is looked up at the time of the call, so a cell that has moved reloads the row it
    // has now, and one without a row reloads nothing.
    if (std::optional<UIIndexPath> path = table->indexPathForCell(cell))
        table->reloadRowsAtIndexPaths({ *path }, animation);
}

void safeSelectRow(UIPickerView& picker, int64_t row, long component, bool animated)
{
    // Clamping matters where long has 32 bits: there a plain cast would turn 5,000,000,000 into
    // row 705,032,704, while the clamp gives LONG_MAX.
    if (row != kNotFound)
        picker.selectRow(long(std::clamp<int64_t>(row, LONG_MIN, LONG_MAX)), component, animated);
}

int64_t indexOfString(UIPickerView& picker, const std::u16string& title)
{
    // Titles come from the delegate, so without one there is nothing to compare. The not-found
    // value returned can go straight to safeSelectRow, which then leaves the selection alone.
    UIPickerViewDelegate* delegate = picker.delegate();
    if (!delegate)
        return kNotFound;
    const long rows = picker.numberOfRowsInComponent(0);
    for (long row = 0; row < rows; ++row) {
        // A row for which the delegate gives no title is passed over; it does not match an empty
        // title.
        const std::optional<std::u16string> t = delegate->titleForRow(picker, row, 0);
        if (t && *t == title)
            return row;
    }
    return kNotFound;
}

void SetCellText(UITableViewCell& cell, std::u16string text)
{
    cell.textLabel().setText(std::move(text));
}

void SetupCell(UITableViewCell& cell, std::u16string title, std::u16string detail, uint32_t color)
{
    cell.setAccessoryType(UITableViewCellAccessoryType::kDisclosureIndicator);
    SetCellText(cell, std::move(title));
    // A cell without a detail label gets just the indicator and the title; the detail text and
    // colour are dropped.
    if (UILabel* label = cell.detailTextLabel()) {
        label->setText(std::move(detail));
        // Red is the top byte and alpha the lowest: 0xFF8000FF gives 1, 128 / 255 (about 0.5), 0
        // and 1. A colour written without its alpha byte would shift each channel.
        label->setTextColor({ ((color >> 24) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0,
            ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0 });
    }
}

} // namespace kelmo
