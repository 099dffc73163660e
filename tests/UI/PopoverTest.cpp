// Popovers and bars driven by harness touches and keys: the arrow chosen
// by room for rects at the four edges, the box kept inside the window and
// above the keyboard, dismissal by a tap outside or Escape (told once) and
// by a call (never told), the content's appearance callbacks, hostile
// presentations and sizes; the toolbar's layout of the 17-item format bar,
// measured items, the derivable bar button item's enabled setter.

#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UIPopoverController.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UITextField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Logs its appearance callbacks into a list the test owns. The list is held by reference and so
// has to outlive the content; sharing it with Delegate puts the calls of both into one order.
class Content final : public UIViewController {
public:
    static Ref<Content> Create(std::vector<std::string>& log) { return adoptRef(new Content(log)); }
    void viewWillAppear(bool) override { m_log.push_back("willAppear"); }
    void viewDidAppear(bool) override { m_log.push_back("didAppear"); }
    void viewWillDisappear(bool) override { m_log.push_back("willDisappear"); }
    void viewDidDisappear(bool) override { m_log.push_back("didDisappear"); }

private:
    explicit Content(std::vector<std::string>& log) : m_log(log) { }
    std::vector<std::string>& m_log;
};

struct Delegate : UIPopoverControllerDelegate {
    std::vector<std::string>& log;
    bool allow = true;
    explicit Delegate(std::vector<std::string>& l) : log(l) { }
    bool popoverControllerShouldDismissPopover(UIPopoverController&) override
    {
        // Logged before the answer is given, so a refused dismissal leaves a lone "should" behind.
        log.push_back("should");
        return allow;
    }
    void popoverControllerDidDismissPopover(UIPopoverController&) override { log.push_back("did"); }
};

// Holds for the default window of 375 by 667: with a margin of 10 the box may span 10 to 365
// across and 10 to 657 down. The 1e-9 forgives rounding, and a NaN coordinate fails, since it
// makes a comparison false.
bool InsideWindowLessMargin(const GraphicsRect& box)
{
    return box.x >= 10 - 1e-9 && box.y >= 10 - 1e-9 && box.MaxX() <= 375 - 10 + 1e-9 && box.MaxY() <= 667 - 10 + 1e-9;
}

TEST(UIPopoverController, ChoosesTheFirstPermittedArrowWithRoom)
{
    UITestHarness harness;
    std::vector<std::string> log;
    Ref<Content> content = Content::Create(log);
    // The sizes decide which side has room. Below the top-edge rect the box runs from 30 + 13 = 43
    // to 243, 13 being the arrow's height, and above it there is nothing. A box 600 high fits
    // neither above nor below a rect at 300 to 350, so the two side cases have to turn left or
    // right.
    const struct {
        const char* what;
        GraphicsRect rect;
        GraphicsSize size;
        unsigned permitted;
        UIPopoverArrowDirection arrow;
    } cases[] = {
        { "top edge", { 150, 0, 50, 30 }, { 200, 200 }, kUIPopoverArrowDirectionAny, kUIPopoverArrowDirectionUp },
        { "bottom edge", { 150, 637, 50, 30 }, { 200, 200 }, kUIPopoverArrowDirectionAny,
            kUIPopoverArrowDirectionDown },
        { "left edge", { 0, 300, 30, 50 }, { 200, 600 }, kUIPopoverArrowDirectionAny, kUIPopoverArrowDirectionLeft },
        { "right edge", { 345, 300, 30, 50 }, { 200, 600 }, kUIPopoverArrowDirectionAny,
            kUIPopoverArrowDirectionRight },
        { "top edge, down only", { 150, 0, 50, 30 }, { 200, 200 }, kUIPopoverArrowDirectionDown,
            kUIPopoverArrowDirectionDown },
        { "bottom edge, up or left", { 300, 637, 50, 30 }, { 200, 200 },
            kUIPopoverArrowDirectionUp | kUIPopoverArrowDirectionRight, kUIPopoverArrowDirectionRight },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The direction names where the arrow points, so the box lies on the opposite side: up
        // puts it below the rect, left to the right of it. Each round makes a new popover around
        // the one shared content, which is why each is dismissed before the next.
        Ref<UIPopoverController> popover = UIPopoverController::Create(content);
        popover->setPopoverContentSize(c.size);
        ASSERT_TRUE(popover->presentPopoverFromRect(c.rect, harness.window(), c.permitted, false));
        EXPECT_EQ(popover->popoverArrowDirection(), c.arrow);
        const GraphicsRect box = popover->boxFrame();
        EXPECT_TRUE(InsideWindowLessMargin(box)) << box.x << "," << box.y << " " << box.width << "x" << box.height;
        const GraphicsPoint tip = popover->arrowTip();
        switch (c.arrow) {
        case kUIPopoverArrowDirectionUp:
            EXPECT_EQ(tip.y, c.rect.MaxY());
            EXPECT_EQ(box.y, c.rect.MaxY() + UIPopoverController::kArrowHeight);
            EXPECT_EQ(box.height, c.size.height);
            break;
        case kUIPopoverArrowDirectionDown:
            // Two cases end here. At the bottom edge the tip meets the rect's top at 637. At the
            // top edge with down alone permitted there is no room above, so the box is kept inside
            // the window and its tip falls below the rect's top at 0; the maximum then picks the
            // tip.
            EXPECT_EQ(box.MaxY() + UIPopoverController::kArrowHeight, std::max(c.rect.y, tip.y));
            break;
        case kUIPopoverArrowDirectionLeft:
            EXPECT_EQ(tip.x, c.rect.MaxX());
            EXPECT_EQ(box.x, c.rect.MaxX() + UIPopoverController::kArrowHeight);
            break;
        case kUIPopoverArrowDirectionRight:
            EXPECT_EQ(tip.x, box.MaxX() + UIPopoverController::kArrowHeight);
            EXPECT_LE(box.MaxX() + UIPopoverController::kArrowHeight, c.rect.x + 1e-9);
            break;
        default:
            ADD_FAILURE();
        }
        popover->dismissPopoverAnimated(false);
    }
}

TEST(UIPopoverController, TellsItsDelegateOnlyWhenTheUserDismisses)
{
    UITestHarness harness;
    std::vector<std::string> log;
    Ref<Content> content = Content::Create(log);
    Delegate delegate(log);
    // A RefPtr rather than a Ref, because the end of this test lets go of the popover while it is
    // shown.
    RefPtr<UIPopoverController> popover = UIPopoverController::Create(content);
    popover->setDelegate(&delegate);
    popover->setPopoverContentSize({ 200, 200 });
    ASSERT_TRUE(
        popover->presentPopoverFromRect({ 100, 100, 20, 20 }, harness.window(), kUIPopoverArrowDirectionAny, true));
    // An animated showing splits the pair: willAppear comes within the call, didAppear once the
    // animation's time has been advanced.
    EXPECT_EQ(log, (std::vector<std::string> { "willAppear" }));
    harness.advance(UIPopoverController::kAnimationSeconds);
    EXPECT_EQ(log.back(), "didAppear");
    log.clear();
    // A tap inside the box goes to the content; one outside asks and closes.
    harness.tap({ popover->boxFrame().x + 20, popover->boxFrame().y + 20 });
    EXPECT_TRUE(popover->isPopoverVisible());
    // The point (300, 600) is outside the box, which hangs from a rect ending at y 120 and is 200
    // high. The same tap is made twice, so the delegate's answer is all that differs.
    delegate.allow = false;
    harness.tap({ 300, 600 });
    EXPECT_TRUE(popover->isPopoverVisible());
    delegate.allow = true;
    harness.tap({ 300, 600 });
    EXPECT_FALSE(popover->isPopoverVisible());
    // The tap inside left no entry. The refused tap gave the first "should" and nothing more; the
    // rest belongs to the allowed one, with "did" last, after the content has gone.
    EXPECT_EQ(log, (std::vector<std::string> { "should", "should", "willDisappear", "didDisappear", "did" }));
    EXPECT_EQ(popover->overlayView(), nullptr);
    log.clear();
    // By a call: the delegate hears nothing, animated or not.
    popover->presentPopoverFromRect({ 100, 100, 20, 20 }, harness.window(), kUIPopoverArrowDirectionAny, false);
    popover->dismissPopoverAnimated(true);
    harness.advance(1);
    EXPECT_EQ(log, (std::vector<std::string> { "willAppear", "didAppear", "willDisappear", "didDisappear" }));
    log.clear();
    // Escape is a user's dismissal.
    popover->presentPopoverFromRect({ 100, 100, 20, 20 }, harness.window(), kUIPopoverArrowDirectionAny, false);
    harness.pressKey(UIKey::kEscape);
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_EQ(log,
        (std::vector<std::string> { "willAppear", "didAppear", "should", "willDisappear", "didDisappear", "did" }));
    log.clear();
    // A shown popover lives on when its presenter lets it go.
    popover->presentPopoverFromRect({ 100, 100, 20, 20 }, harness.window(), kUIPopoverArrowDirectionAny, false);
    // The test's own reference goes while the popover is up. The tap below still has to find it
    // alive, tell the delegate and take it off the list of visible popovers.
    popover = nullptr;
    ASSERT_EQ(UIPopoverController::visiblePopovers().size(), 1u);
    harness.tap({ 300, 600 });
    EXPECT_TRUE(UIPopoverController::visiblePopovers().empty());
    EXPECT_EQ(log.back(), "did");
}

TEST(UIPopoverController, HostilePresentationsAndSizes)
{
    UITestHarness harness;
    std::vector<std::string> log;
    Ref<Content> content = Content::Create(log);
    Ref<UIPopoverController> popover = UIPopoverController::Create(content);
    // A view in no window, and no permitted direction: refused.
    Ref<UIView> loose = UIView::Create({ 0, 0, 50, 50 });
    EXPECT_FALSE(popover->presentPopoverFromRect({ 0, 0, 10, 10 }, loose, kUIPopoverArrowDirectionAny, false));
    EXPECT_FALSE(popover->presentPopoverFromRect({ 0, 0, 10, 10 }, harness.window(), 0, false));
    // This item was put in no bar, so it has no place on screen for an arrow to point at. Like the
    // two refusals above it must leave the log empty, without even a willAppear.
    Ref<UIBarButtonItem> hidden = UIBarButtonItem::itemWithTitle("Hidden");
    EXPECT_FALSE(popover->presentPopoverFromBarButtonItem(hidden, kUIPopoverArrowDirectionAny, false));
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_TRUE(log.empty());
    // Twice: moved, not shown again.
    ASSERT_TRUE(
        popover->presentPopoverFromRect({ 100, 100, 20, 20 }, harness.window(), kUIPopoverArrowDirectionAny, false));
    ASSERT_TRUE(
        popover->presentPopoverFromRect({ 100, 400, 20, 20 }, harness.window(), kUIPopoverArrowDirectionAny, false));
    EXPECT_EQ(log, (std::vector<std::string> { "willAppear", "didAppear" }));
    // The side is chosen anew on a move. Under the first rect the box can hang from 133; under the
    // second just 657 - (420 + 13) = 224 points are left, against 400 - 13 - 10 = 377 above it,
    // and the arrow turns down.
    EXPECT_EQ(popover->popoverArrowDirection(), kUIPopoverArrowDirectionDown);
    popover->dismissPopoverAnimated(false);
    // Dismissed mid-animation: every callback still comes, once.
    log.clear();
    // No time is advanced between these four calls, so each has to finish what the one before
    // began: the first dismissal brings didAppear in before its own willDisappear, and the second
    // showing does the same for didDisappear. That makes two full rounds of four.
    popover->presentPopoverFromRect({ 100, 100, 20, 20 }, harness.window(), kUIPopoverArrowDirectionAny, true);
    popover->dismissPopoverAnimated(true);
    popover->presentPopoverFromRect({ 100, 100, 20, 20 }, harness.window(), kUIPopoverArrowDirectionAny, true);
    popover->dismissPopoverAnimated(false);
    harness.advance(1);
    EXPECT_EQ(log,
        (std::vector<std::string> { "willAppear", "didAppear", "willDisappear", "didDisappear", "willAppear",
            "didAppear", "willDisappear", "didDisappear" }));
    // The animations cut short must not leave an overlay behind in the window.
    EXPECT_EQ(harness.window().subviews().size(), 0u);
    // Sizes of 0, NaN or 10^6 are clamped into the window.
    for (GraphicsSize size : { GraphicsSize { 0, 0 }, GraphicsSize { NAN, 100 }, GraphicsSize { 1e6, 1e6 } }) {
        popover->setPopoverContentSize(size);
        ASSERT_TRUE(popover->presentPopoverFromRect(
            { 180, 300, 10, 10 }, harness.window(), kUIPopoverArrowDirectionAny, false));
        EXPECT_TRUE(InsideWindowLessMargin(popover->boxFrame()));
        // NaN fails this comparison, so the check also proves that the width came out as a number.
        EXPECT_GT(popover->boxFrame().width, 0);
        popover->dismissPopoverAnimated(false);
    }
    // New content while shown: the old leaves, the new arrives.
    log.clear();
    // The new content gets a list of its own, so the two sides can be told apart. No time is
    // advanced after the setter, so the whole exchange has to take place within it.
    std::vector<std::string> other;
    Ref<Content> replacement = Content::Create(other);
    popover->presentPopoverFromRect({ 100, 100, 20, 20 }, harness.window(), kUIPopoverArrowDirectionAny, false);
    popover->setContentViewController(replacement);
    EXPECT_EQ(log, (std::vector<std::string> { "willAppear", "didAppear", "willDisappear", "didDisappear" }));
    EXPECT_EQ(other, (std::vector<std::string> { "willAppear", "didAppear" }));
    EXPECT_TRUE(replacement->view()->window());
    EXPECT_FALSE(content->view()->window());
    popover->dismissPopoverAnimated(false);
    popover->setContentViewController(content);
    // The content's own size, else the default.
    popover->setPopoverContentSize({});
    EXPECT_EQ(popover->popoverContentSize(), UIPopoverController::kDefaultContentSize);
    content->preferredContentSize = { 320, 460 };
    EXPECT_EQ(popover->popoverContentSize(), (GraphicsSize { 320, 460 }));
}

TEST(UIPopoverController, MovesUpOverTheKeyboard)
{
    UITestHarness harness;
    // With a hardware keyboard the on-screen one would stay away, and there would be nothing to
    // move clear of.
    UIKeyboard::setHardwareKeyboard(false);
    std::vector<std::string> log;
    Ref<Content> content = Content::Create(log);
    Ref<UIPopoverController> popover = UIPopoverController::Create(content);
    popover->setPopoverContentSize({ 250, 320 });
    Ref<UITextField> field = UITextField::Create({ 10, 20, 200, 30 });
    harness.window().addSubview(field);
    ASSERT_TRUE(
        popover->presentPopoverFromRect({ 150, 100, 20, 20 }, harness.window(), kUIPopoverArrowDirectionUp, false));
    const GraphicsRect before = popover->boxFrame();
    // The rect ends at 100 + 20 = 120 and the arrow takes 13, hence 133; a box 320 high then
    // reaches down to 453.
    EXPECT_EQ(before.y, 133);
    ASSERT_TRUE(field->becomeFirstResponder());
    harness.advance(1);
    ASSERT_TRUE(UIKeyboard::isVisible());
    const GraphicsRect keyboard = UIKeyboard::frame();
    const GraphicsRect after = popover->boxFrame();
    EXPECT_LE(after.MaxY(), keyboard.y - UIPopoverController::kWindowMargin + 1e-9);
    EXPECT_LT(after.y, before.y);
    field->resignFirstResponder();
    harness.advance(1);
    // With the keyboard gone the box is back at 133 exactly, so moving up must not replace the
    // place it was first given.
    EXPECT_EQ(popover->boxFrame().y, before.y);
    popover->dismissPopoverAnimated(false);
}

// An item whose enabling setter always disables it, as the app's
// read-only keyboard button does.
class PrivateEnabledItem final : public UIBarButtonItem {
public:
    static Ref<PrivateEnabledItem> Create() { return adoptRef(new PrivateEnabledItem()); }
    // Ignores its argument. Naming the base class makes the call reach that setter and not this
    // override again, which would recurse without end.
    void setEnabled(bool) override { UIBarButtonItem::setEnabled(false); }
};

TEST(UIToolbar, LaysOutTheFormatBarsSeventeenItems)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<UIToolbar> bar = UIToolbar::Create({ 0, 0, 768, 44 });
    harness.window().addSubview(bar);
    // The format bar: nine controls, flexible spaces between them.
    const double widths[] = { 44, 0, 120, 0, 96, 0, 44, 0, 66, 66, 0, 96, 0, 66, 0, 96, 0 };
    UIBarButtonItemList items;
    std::vector<Ref<UIView>> controls;
    for (double w : widths) {
        if (w == 0) {
            items.push_back(UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemFlexibleSpace));
            continue;
        }
        Ref<UIView> control = UIView::Create({ 0, 0, w, 30 });
        controls.push_back(control);
        items.push_back(UIBarButtonItem::itemWithCustomView(control));
    }
    bar->setItems(items, true);
    ASSERT_EQ(bar->items().size(), 17u);
    // Read right after an animated setItems, with no time advanced: the frames have to be the
    // final ones at once.
    const std::vector<GraphicsRect> frames = bar->itemFrames();
    // What is left after the margins, the controls and the one spacing
    // (items 8 and 9 stand side by side) is shared by the eight spaces.
    double fixed = 0;
    for (double w : widths)
        fixed += w;
    const double share = (768 - 2 * UIToolbar::kEdgeMargin - fixed - UIToolbar::kItemSpacing) / 8;
    double x = UIToolbar::kEdgeMargin;
    for (size_t i = 0; i < 17; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(frames[i].x, x);
        const double w = widths[i] == 0 ? share : widths[i];
        EXPECT_DOUBLE_EQ(frames[i].width, w);
        if (widths[i] != 0) {
            // Half of what a control 30 high leaves in a bar 44 high: (44 - 30) / 2 = 7.
            EXPECT_EQ(frames[i].y, 7) << "centred vertically";
            EXPECT_EQ(items[i]->view(), items[i]->customView.get());
        }
        // Spacing follows item 8 alone, because every other pair of neighbours has a flexible
        // space in it, and next to a space none is added.
        x += w + (i == 8 ? UIToolbar::kItemSpacing : 0);
    }
    EXPECT_DOUBLE_EQ(frames[16].MaxX(), 768 - UIToolbar::kEdgeMargin);
    // Replaced: the old views leave the bar.
    bar->setItems({}, false);
    EXPECT_TRUE(bar->subviews().empty());
    // The test's list still holds the item, so it is alive and has given up its view; view()
    // answers for an item's place in a bar, not for the custom view it was made with.
    EXPECT_EQ(items[0]->view(), nullptr);
}

TEST(UIToolbar, MeasuresItemsAndTapsThem)
{
    UITestHarness harness;
    Ref<UIToolbar> bar = UIToolbar::Create({ 0, 623, 375, 44 });
    harness.window().addSubview(bar);
    std::vector<std::string> taps;
    Ref<UIBarButtonItem> done = UIBarButtonItem::itemWithBarButtonSystemItem(
        kUIBarButtonSystemItemDone, [&](UIBarButtonItem&) { taps.push_back("done"); });
    Ref<UIBarButtonItem> fixed = UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemFixedSpace);
    // Given before setItems lays the bar out: a fixed space has no title or glyph to measure, and
    // this number is its whole width.
    fixed->width = 30;
    Ref<UIBarButtonItem> trash = UIBarButtonItem::itemWithBarButtonSystemItem(
        kUIBarButtonSystemItemTrash, [&](UIBarButtonItem&) { taps.push_back("trash"); });
    Ref<UIBarButtonItem> flexible = UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemFlexibleSpace);
    Ref<PrivateEnabledItem> keyboard = PrivateEnabledItem::Create();
    keyboard->title = "Keys";
    keyboard->action = [&](UIBarButtonItem&) { taps.push_back("keys"); };
    bar->setItems({ done, fixed, trash, flexible, keyboard });
    EXPECT_EQ(done->systemTitle(), "Done");
    EXPECT_EQ(done->style, UIBarButtonItem::Style::kDone);
    const std::vector<GraphicsRect> f = bar->itemFrames();
    EXPECT_EQ(f[0].x, UIToolbar::kEdgeMargin);
    // A title's width depends on the font, so the check asks just that the text added something to
    // the padding on its two sides.
    EXPECT_GT(f[0].width, 2 * UIToolbar::kTitlePadding);
    EXPECT_EQ(f[1].x, f[0].MaxX()) << "no spacing next to a space";
    EXPECT_EQ(f[1].width, 30);
    EXPECT_EQ(f[2].width, UIToolbar::kGlyphWidth);
    EXPECT_DOUBLE_EQ(f[4].MaxX(), 375 - UIToolbar::kEdgeMargin) << "the flexible space takes the rest";
    // Taps the centre of an item's view, wherever the layout put it; converting to a null view
    // gives window coordinates. ASSERT_TRUE returns from the lambda alone, so after a missing view
    // the test goes on without that tap.
    auto tapItem = [&](UIBarButtonItem& item) {
        ASSERT_TRUE(item.view());
        const GraphicsRect b = item.view()->bounds();
        harness.tap(item.view()->convertPointToView({ b.width / 2, b.height / 2 }, nullptr));
    };
    tapItem(done);
    tapItem(trash);
    // Disabled between two equal taps: the second must add nothing, so the final list holds
    // "trash" once.
    trash->setEnabled(false);
    tapItem(trash);
    // The override of the virtual setter holds the item disabled.
    keyboard->setEnabled(true);
    EXPECT_FALSE(keyboard->isEnabled());
    tapItem(keyboard);
    EXPECT_EQ(taps, (std::vector<std::string> { "done", "trash" }));
    // A popover from an item of a bar at the bottom points down at it.
    std::vector<std::string> log;
    Ref<Content> content = Content::Create(log);
    Ref<UIPopoverController> popover = UIPopoverController::Create(content);
    popover->setPopoverContentSize({ 200, 200 });
    ASSERT_TRUE(popover->presentPopoverFromBarButtonItem(trash, kUIPopoverArrowDirectionAny, false));
    EXPECT_EQ(popover->popoverArrowDirection(), kUIPopoverArrowDirectionDown);
    // The top edge of the bar, 667 - 44 = 623. The trash item is disabled by now, which does not
    // keep it from holding a popover's arrow.
    EXPECT_EQ(popover->arrowTip().y, 623);
    popover->dismissPopoverAnimated(false);
    // Hostile widths are none.
    fixed->width = NAN;
    // The items are set again so that the changed width is laid out. Taken as it is, a NaN would
    // carry over into the x of the item behind it, since positions add up from the left.
    bar->setItems({ fixed, done });
    EXPECT_EQ(bar->itemFrames()[0].width, 0);
}

} // namespace
} // namespace kelmo
