// Controls driven by harness touches on the virtual clock: target/action
// and its order, tracking inside and outside, disabled controls, buttons'
// per-state values, segments, switches, sliders, page controls, progress
// and spinners, and hostile values.

#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIPageControl.h"
#include "Platform/UI/UIProgressView.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UISlider.h"
#include "Platform/UI/UISwitch.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Writes down each event a control sends, by name.
std::vector<std::string>& Watch(UIControl& control, std::vector<std::string>& log, unsigned events)
{
    // One entry per single event bit, so that a combined mask can be taken apart and every event
    // logged under its own name.
    static const struct {
        unsigned bit;
        const char* name;
    } kNames[] = {
        { kUIControlEventTouchDown, "down" },
        { kUIControlEventTouchDownRepeat, "repeat" },
        { kUIControlEventTouchDragInside, "drag-in" },
        { kUIControlEventTouchDragOutside, "drag-out" },
        { kUIControlEventTouchDragEnter, "enter" },
        { kUIControlEventTouchDragExit, "exit" },
        { kUIControlEventTouchUpInside, "up-in" },
        { kUIControlEventTouchUpOutside, "up-out" },
        { kUIControlEventTouchCancel, "cancel" },
        { kUIControlEventValueChanged, "changed" },
    };
    // An action isn't told which event called it, so one action is registered per requested bit,
    // with that bit's name captured in it. The log's address serves as the target token. The log
    // is held by reference and must exist for as long as the control can send events.
    for (const auto& each : kNames) {
        if (!(events & each.bit))
            continue;
        const std::string name = each.name;
        control.addTarget(
            &log, [&log, name](UIControl&, UIEvent*) { log.push_back(name); }, each.bit);
    }
    return log;
}

// Works from the bounds and converts the point, so the result also holds for a view that has been
// moved or transformed. It is in window coordinates, which the harness's touches take.
GraphicsPoint Centre(UIView& view)
{
    const GraphicsRect b = view.bounds();
    return view.convertPointToView({ b.x + b.width / 2, b.y + b.height / 2 }, nullptr);
}

TEST(UIControlTracking, TouchUpInsideOnlyWhenLiftedInside)
{
    // Drag-inside, drag-outside and repeat are left out of the mask, so the expected lists hold
    // the crossings of the edge and not an entry for every move.
    const unsigned kTouchEvents = kUIControlEventTouchDown | kUIControlEventTouchDragEnter
        | kUIControlEventTouchDragExit | kUIControlEventTouchUpInside | kUIControlEventTouchUpOutside
        | kUIControlEventTouchCancel;
    // The control is at (100, 100, 60, 40); offsets from its centre.
    const struct {
        const char* what;
        std::vector<GraphicsPoint> moves;
        // Also an offset from the centre. It equals the last move where there is one, so the lift
        // adds no movement of its own.
        GraphicsPoint lift;
        std::vector<std::string> expected;
    } kCases[] = {
        { "a tap", {}, { 0, 0 }, { "down", "up-in" } },
        { "69 points out is still inside", { { 0, 20 + 69 } }, { 0, 20 + 69 }, { "down", "up-in" } },
        { "70 points out is outside", { { 0, 20 + 70 } }, { 0, 20 + 70 }, { "down", "exit", "up-out" } },
        { "out and back in", { { 0, 200 }, { 5, 5 } }, { 5, 5 }, { "down", "exit", "enter", "up-in" } },
        { "in, out and lifted out", { { 5, 5 }, { 200, 0 } }, { 200, 0 }, { "down", "exit", "up-out" } },
    };
    // Every case gets its own harness and control, so no touch, clock time or highlight carries
    // over from the case before.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        UITestHarness harness;
        Ref<UIControl> control = UIControl::Create({ 100, 100, 60, 40 });
        harness.window().addSubview(control);
        std::vector<std::string> log;
        Watch(control, log, kTouchEvents);
        const GraphicsPoint centre { 130, 120 };
        harness.touchDown(1, centre);
        EXPECT_TRUE(control->isHighlighted());
        EXPECT_EQ(control->state(), unsigned(kUIControlStateHighlighted));
        // The control's bottom edge is at y = 140, 20 below the centre. A move of 20 + 69 ends at
        // 209, 69 past the edge, and still counts as inside; one point further, at 210, sends
        // exit. The tracking area thus reaches nearly 70 points beyond the bounds.
        for (const GraphicsPoint& move : c.moves)
            harness.touchMove(1, { centre.x + move.x, centre.y + move.y });
        harness.touchUp(1, { centre.x + c.lift.x, centre.y + c.lift.y });
        EXPECT_EQ(log, c.expected);
        // The highlight has to go however the touch ended, whether lifted inside or outside.
        EXPECT_FALSE(control->isHighlighted());
    }
}

TEST(UIControlTracking, DisabledSendsNothingCancelAndTargets)
{
    UITestHarness harness;
    Ref<UIButton> button = UIButton::buttonWithType(UIButtonType::kSystem);
    button->setFrame({ 10, 10, 100, 40 });
    harness.window().addSubview(button);
    std::vector<std::string> log;
    // Covers the touch events but not value changed, so an empty log after the tap shows that no
    // stage of the touch got through.
    Watch(button, log, kUIControlEventAllTouchEvents);
    button->setEnabled(false);
    EXPECT_EQ(button->state(), unsigned(kUIControlStateDisabled));
    harness.tap(Centre(button));
    EXPECT_TRUE(log.empty());

    // A cancelled touch sends cancel, not up.
    button->setEnabled(true);
    // Puts a second between this touch and the tap before it, so that the two aren't taken for a
    // double tap, which would add a repeat to the log.
    harness.advance(1);
    harness.touchDown(1, Centre(button));
    harness.touchCancel(1);
    EXPECT_EQ(log, (std::vector<std::string> { "down", "cancel" }));

    // Added twice: called twice; removed inside a callback: not called
    // again; a control freed inside its own action survives the call.
    int calls = 0;
    int other = 0;
    // The addresses of these two serve as target tokens and their values aren't read. They must be
    // separate objects, because removal goes by address.
    const int tokenA = 0, tokenB = 0;
    UIControl::Action count = [&](UIControl&, UIEvent*) { ++calls; };
    button->addTarget(&tokenA, count, kUIControlEventTouchUpInside);
    button->addTarget(&tokenA, count, kUIControlEventTouchUpInside);
    // The first of tokenB's actions removes every action registered under that token while the
    // event is still being sent. Sending therefore has to cope with a list that changes under it
    // and check that a later entry is still registered before calling it.
    button->addTarget(
        &tokenB,
        [&](UIControl& sender, UIEvent*) {
            sender.removeTarget(&tokenB);
            ++other;
        },
        kUIControlEventTouchUpInside);
    button->addTarget(
        &tokenB, [&](UIControl&, UIEvent*) { ++other; }, kUIControlEventTouchUpInside);
    harness.tap(Centre(button));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(other, 1) << "the second of tokenB's was removed before its turn";
    harness.tap(Centre(button));
    // Two more calls from the doubled registration, 2 + 2 = 4, while tokenB's count stays at 1
    // because both of its entries are gone.
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(other, 1);
    // With tokenB's entries already gone and tokenA's removed here, the log's is the one up-inside
    // action left. The combined mask must still report the bit because of it.
    button->removeTarget(&tokenA, kUIControlEventTouchUpInside);
    EXPECT_EQ(button->allControlEvents() & kUIControlEventTouchUpInside, unsigned(kUIControlEventTouchUpInside))
        << "the log's own up-inside stays";

    // A plain pointer is kept because the reference is about to be handed to another button. The
    // action's removeFromSuperview then drops the last reference while the button is still
    // sending, so raw must not be used once the tap returns.
    UIButton* raw = button.get();
    raw->addTarget([&](UIControl& sender, UIEvent*) { sender.removeFromSuperview(); }, kUIControlEventTouchUpInside);
    button = UIButton::buttonWithType(UIButtonType::kCustom); // the window holds the only reference now
    harness.tap(Centre(*raw));
    // Asks the window and not the button, which may no longer exist.
    EXPECT_TRUE(harness.window().subviews().size() == 0);
}

TEST(UIButtonStates, PerStateValuesFallBackToNormalAndSizeToFit)
{
    UITestHarness harness;
    Ref<UIButton> button = UIButton::buttonWithType(UIButtonType::kSystem);
    button->setTitle(u"Save");
    button->setTitle(u"Saving", kUIControlStateHighlighted);
    button->setTitleColor(GraphicsColor { 1, 0, 0, 1 }, kUIControlStateDisabled);
    EXPECT_EQ(button->titleForState(kUIControlStateSelected), u"Save");
    EXPECT_EQ(button->titleForState(kUIControlStateHighlighted), u"Saving");
    // No title was set for the combination of highlighted and selected. The lookup falls back to
    // the highlighted title before it tries the normal one.
    EXPECT_EQ(button->titleForState(kUIControlStateHighlighted | kUIControlStateSelected), u"Saving");
    EXPECT_EQ(button->titleColorForState(kUIControlStateDisabled).red, 1);
    EXPECT_EQ(button->titleColorForState(kUIControlStateNormal).blue, 1) << "the tint";
    Ref<UIButton> custom = UIButton::buttonWithType(UIButtonType::kCustom);
    EXPECT_EQ(custom->titleColorForState(kUIControlStateNormal).green, 1) << "white";
    // A missing title is reported as no value, even for the normal state, which has nothing
    // further to fall back to.
    EXPECT_FALSE(custom->titleForState(kUIControlStateNormal).has_value());

    // The insets are top 4, left 10, bottom 6 and right 12. The fitted width is the title's plus
    // 10 + 12 = 22, and the title starts at x = 10.
    button->setContentEdgeInsets({ 4, 10, 6, 12 });
    button->sizeToFit();
    const GraphicsRect title = button->titleRect();
    EXPECT_NEAR(button->bounds().width, title.width + 22, 1e-9);
    // The fitted height doesn't drop below 30, however low the title is.
    EXPECT_GE(button->bounds().height, 30);
    EXPECT_NEAR(title.x, 10, 1e-9);

    harness.window().addSubview(button);
    // Moves the button but hands back the size that sizeToFit chose.
    button->setFrame({ 20, 20, button->bounds().width, button->bounds().height });
    harness.touchDown(1, Centre(button));
    // The current title follows the state: the touch highlights the button, and lifting it brings
    // the normal title back.
    EXPECT_EQ(button->currentTitle(), u"Saving");
    harness.touchUp(1, Centre(button));
    EXPECT_EQ(button->currentTitle(), u"Save");

    // A detail disclosure button is 22 points with no frame given.
    Ref<UIButton> detail = UIButton::buttonWithType(UIButtonType::kDetailDisclosure);
    EXPECT_EQ(detail->bounds().width, 22);
}

TEST(UISegmentedControlTaps, SelectionMomentaryWidthsAndEnabledFlags)
{
    UITestHarness harness;
    Ref<UISegmentedControl> segments
        = UISegmentedControl::CreateWithTitles({ u"One", u"Two", u"Three" }, { 10, 10, 300, 30 });
    harness.window().addSubview(segments);
    std::vector<std::string> log;
    Watch(segments, log, kUIControlEventValueChanged);
    EXPECT_EQ(segments->selectedSegmentIndex(), -1);
    // Taps 5 points in from a segment's left edge, halfway down the 30 point height. The rectangle
    // is asked for at every call, so the helper keeps hitting the right segment after widths
    // change or segments are inserted.
    auto tapSegment = [&](size_t i) {
        harness.tap(segments->convertPointToView({ segments->rectForSegmentAtIndex(i).x + 5, 15 }, nullptr));
    };
    tapSegment(1);
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    tapSegment(1);
    EXPECT_EQ(log.size(), 1u) << "a tap on the selected segment sends nothing";
    segments->setEnabledForSegmentAtIndex(false, 2);
    tapSegment(2);
    EXPECT_EQ(segments->selectedSegmentIndex(), 1) << "a disabled segment takes no tap";
    EXPECT_EQ(log.size(), 1u);

    // Widths: fixed ones are kept, zeros share the rest.
    segments->setWidth(120, 0);
    segments->setWidth(40, 2);
    EXPECT_EQ(segments->rectForSegmentAtIndex(0).width, 120);
    // 300 - 120 - 40 leaves 140 for the one segment without a fixed width, so the last one starts
    // at 120 + 140 = 260.
    EXPECT_EQ(segments->rectForSegmentAtIndex(1).width, 140);
    EXPECT_EQ(segments->rectForSegmentAtIndex(2).x, 260);

    // Indexes past the end select none; removing the selected one too.
    segments->setSelectedSegmentIndex(7);
    EXPECT_EQ(segments->selectedSegmentIndex(), -1);
    // Segment 2 was disabled above, which stops taps but not a selection made in code.
    segments->setSelectedSegmentIndex(2);
    // Inserting in front moves the selected segment from index 2 to 3, and the stored index has to
    // move along.
    segments->insertSegmentWithTitle(u"Zero", 0);
    EXPECT_EQ(segments->selectedSegmentIndex(), 3) << "the selection stays on its segment";
    // An index past the end appends: with four segments present, 99 becomes 4.
    segments->insertSegmentWithTitle(u"Last", 99);
    EXPECT_EQ(segments->titleForSegmentAtIndex(4), u"Last");
    // Index 3 is the selected segment at this point. Its removal clears the selection and doesn't
    // pass it on to a neighbour.
    segments->removeSegmentAtIndex(3);
    EXPECT_EQ(segments->selectedSegmentIndex(), -1);
    EXPECT_EQ(segments->titleForSegmentAtIndex(99), u"");

    // Momentary: fires with the segment selected, then none stays.
    segments->setMomentary(true);
    // Starts at a value that is neither an index nor the -1 for no selection, so a check against 0
    // also proves that the action ran.
    long seen = -2;
    // The selection is read inside the action because a momentary control has cleared it by the
    // time the tap returns. The cast holds because the sender is the control the action was added
    // to.
    segments->addTarget(
        [&](UIControl& c, UIEvent*) { seen = static_cast<UISegmentedControl&>(c).selectedSegmentIndex(); },
        kUIControlEventValueChanged);
    tapSegment(0);
    tapSegment(0);
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(segments->selectedSegmentIndex(), -1);
    // One entry from the first tap plus two momentary ones. The selections made in code and the
    // insertions and removals in between added none.
    EXPECT_EQ(log.size(), 3u) << "momentary fires every time";

    segments->removeAllSegments();
    EXPECT_EQ(segments->numberOfSegments(), 0u);
    // The helper asks for the rectangle of segment 0 when there are no segments, so that lookup
    // has to cope with an index past the end just as the tap does.
    tapSegment(0);
    EXPECT_EQ(log.size(), 3u) << "no segments: nothing";
    EXPECT_EQ(segments->segmentAtPoint({ 5, 5 }), -1);
    // Nothing is compared here: drawing a control without segments has to finish without failing.
    harness.render(1);
}

TEST(UISwitchTouches, TapTogglesDragPastHalfAndNoChangeNoEvent)
{
    const struct {
        const char* what;
        bool startOn;
        // The thumb travels 51 - 31 = 20 points, so half is 10. From off, 14 points reach 0.7 and
        // turn the switch on, while 8 reach 0.4 and fall back. From on, 20 more points to the
        // right are held at the end.
        double dragBy; // 0: a tap
        bool on;
        size_t changes;
    } kCases[] = {
        { "a tap turns it on", false, 0, true, 1 },
        { "a tap turns it off", true, 0, false, 1 },
        { "a drag past half turns it on", false, 14, true, 1 },
        { "a drag under half stays off", false, 8, false, 0 },
        { "a drag back past half turns it off", true, -14, false, 1 },
        { "a drag the wrong way stays on", true, 20, true, 0 },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        UITestHarness harness;
        Ref<UISwitch> toggle = UISwitch::Create({ 20, 20 });
        harness.window().addSubview(toggle);
        toggle->setOn(c.startOn);
        std::vector<std::string> log;
        Watch(toggle, log, kUIControlEventValueChanged);
        // The thumb's centre is 2 + 27 / 2 = 15.5 points from the switch's left edge when off, and
        // 20 further, 35.5, when on. The first 20 is the switch's origin in the window.
        const GraphicsPoint thumb { 20 + (c.startOn ? 35.5 : 15.5), 35.5 };
        if (c.dragBy == 0)
            harness.tap(thumb);
        else
            harness.drag(thumb, { thumb.x + c.dragBy, thumb.y });
        EXPECT_EQ(toggle->isOn(), c.on);
        // A drag that ends in the state it began with must stay silent, so the count is 0 for
        // those cases and not merely the state unchanged.
        EXPECT_EQ(log.size(), c.changes);
    }
    UITestHarness harness;
    Ref<UISwitch> toggle = UISwitch::Create();
    // The switch takes the origin of a frame but keeps its own size of 51 by 31.
    toggle->setFrame({ 0, 0, 300, 300 });
    EXPECT_EQ(toggle->bounds().width, 51);
    EXPECT_EQ(toggle->bounds().height, 31);
    // With animation, isOn changes at once while the thumb follows on the harness clock. This
    // switch was never put in a window, and the animation runs all the same.
    toggle->setOn(true, true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_LT(toggle->thumbPosition(), 1);
    harness.advance(0.125);
    // Halfway after 0.125 seconds means a run of a quarter of a second. The next 0.2 seconds go
    // past its end, where the position must be exactly 1.
    EXPECT_NEAR(toggle->thumbPosition(), 0.5, 1e-6);
    harness.advance(0.2);
    EXPECT_EQ(toggle->thumbPosition(), 1);
}

TEST(UISliderDrags, ClampingContinuousAndNotAndTheTrackAlone)
{
    UITestHarness harness;
    Ref<UISlider> slider = UISlider::Create({ 20, 100, 228, 31 });
    harness.window().addSubview(slider);
    slider->setMinimumValue(1);
    slider->setMaximumValue(25);
    // Values outside the range are pulled to the nearer end: 30 becomes 25 and -4 becomes 1. The
    // slider is left at its minimum, with the thumb at the far left for the drag below.
    slider->setValue(30);
    EXPECT_EQ(slider->value(), 25);
    slider->setValue(-4);
    EXPECT_EQ(slider->value(), 1);
    std::vector<std::string> log;
    Watch(slider, log, kUIControlEventValueChanged);

    // Continuous: one value changed a drag step.
    const GraphicsRect thumb = slider->thumbRect();
    // The drag has to begin on the thumb, since a touch elsewhere on the track moves nothing. The
    // point is found from the thumb's own rectangle and converted to the window.
    const GraphicsPoint start = slider->convertPointToView({ thumb.x + thumb.width / 2, 15.5 }, nullptr);
    harness.drag(start, { start.x + 100, start.y }, 0.3, 10);
    EXPECT_EQ(log.size(), 10u);
    // The thumb's centre can travel 200 of the 228 points, so 100 points are half of the range: 1
    // + 24 * 0.5 = 13.
    EXPECT_NEAR(slider->value(), 1 + 24 * 100 / 200.0, 1e-9);

    // Not continuous: one in all.
    log.clear();
    slider->setContinuous(false);
    // The first drag moved the thumb, so its rectangle is read again; the old starting point would
    // now miss it.
    const GraphicsRect thumb2 = slider->thumbRect();
    const GraphicsPoint start2 = slider->convertPointToView({ thumb2.x + thumb2.width / 2, 15.5 }, nullptr);
    harness.drag(start2, { start2.x - 50, start2.y }, 0.3, 10);
    // The same ten steps send a single event. Moving 50 of 200 points back takes a quarter of the
    // range, 6, which leaves the value at 7.
    EXPECT_EQ(log.size(), 1u);

    // A touch on the track away from the thumb moves nothing.
    log.clear();
    const double before = slider->value();
    // At a value of 7 the thumb is a quarter of the way along, well clear of x = 220.
    const GraphicsPoint far = slider->convertPointToView({ 220, 15.5 }, nullptr);
    harness.drag(far, { far.x - 100, far.y });
    EXPECT_EQ(slider->value(), before);
    EXPECT_TRUE(log.empty());

    // Hostile ranges: NaN and infinities ignored, reversed used swapped.
    slider->setMinimumValue(std::numeric_limits<double>::quiet_NaN());
    slider->setMaximumValue(std::numeric_limits<double>::infinity());
    EXPECT_EQ(slider->minimumValue(), 1);
    EXPECT_EQ(slider->maximumValue(), 25);
    slider->setValue(std::numeric_limits<double>::quiet_NaN());
    // NaN leaves the value as it was. Clamping alone wouldn't do this, because every comparison
    // with NaN is false.
    EXPECT_EQ(slider->value(), before);
    // Setting a minimum of 40 above the maximum, then a maximum of 10, leaves the ends reversed.
    // Clamping uses the lower one as the floor, so 5 becomes 10 and 50 becomes 40.
    slider->setMinimumValue(40);
    slider->setMaximumValue(10);
    slider->setValue(5);
    EXPECT_EQ(slider->value(), 10);
    slider->setValue(50);
    EXPECT_EQ(slider->value(), 40);
}

TEST(UISliderDrags, ARotatedSliderFollowsTheTouchAlongItself)
{
    UITestHarness harness;
    Ref<UISlider> slider = UISlider::Create({ 0, 0, 228, 31 });
    slider->setCenter({ 187, 300 });
    // The turn is about the centre set just before, and the bounds stay 228 by 31, so thumbRect
    // still describes an unrotated slider.
    slider->setTransform(GraphicsTransform::Rotation(M_PI / 2));
    harness.window().addSubview(slider);
    std::vector<std::string> log;
    Watch(slider, log, kUIControlEventValueChanged);
    const GraphicsRect thumb = slider->thumbRect();
    const GraphicsPoint start = slider->convertPointToView({ thumb.x + thumb.width / 2, 15.5 }, nullptr);
    // A point at mid-height of the slider, 15.5, lies on the axis of rotation, so its window x
    // must equal the centre's 187.
    EXPECT_NEAR(start.x, 187, 1e-6);
    // Turned a quarter clockwise, the track runs down the screen.
    harness.drag(start, { start.x, start.y + 100 });
    // The touch moves 100 points down the window, which is 100 along the slider's own length: half
    // of the 200 point travel. Tracking must therefore convert touches to the slider's
    // coordinates, as the window x doesn't change at all.
    EXPECT_NEAR(slider->value(), 0.5, 1e-9);
    EXPECT_FALSE(log.empty());
}

TEST(UIPageControlTaps, StepsClampingAndSinglePage)
{
    UITestHarness harness;
    Ref<UIPageControl> pages = UIPageControl::Create({ 0, 400, 375, 37 });
    harness.window().addSubview(pages);
    pages->setNumberOfPages(3);
    std::vector<std::string> log;
    Watch(pages, log, kUIControlEventValueChanged);
    const GraphicsRect dot = pages->rectForPage(0);
    // A tap steps one page towards its side, however far out it lands. That is why the later tap
    // at x = 5 goes from page 2 to page 1 and not to the first page.
    harness.tap({ dot.x + dot.width / 2 + 30, 418 });
    EXPECT_EQ(pages->currentPage(), 1);
    harness.tap({ dot.x + dot.width / 2 + 80, 418 });
    EXPECT_EQ(pages->currentPage(), 2);
    harness.tap({ 370, 418 });
    EXPECT_EQ(pages->currentPage(), 2) << "at the end nothing moves";
    harness.tap({ 5, 418 });
    EXPECT_EQ(pages->currentPage(), 1);
    // Four taps but three events: the one at the last page changed nothing and sent nothing.
    EXPECT_EQ(log.size(), 3u);

    pages->setCurrentPage(9);
    EXPECT_EQ(pages->currentPage(), 2);
    // A negative count becomes 0, and the current page has to drop from 2 to 0 with it.
    pages->setNumberOfPages(-1);
    EXPECT_EQ(pages->numberOfPages(), 0);
    EXPECT_EQ(pages->currentPage(), 0);
    pages->setNumberOfPages(long(1) << 31);
    EXPECT_LE(pages->rectForPage(0).MaxX(), 375) << "only the dots that fit are drawn";
    // With far more pages than fit, the dots shown must include the current page wherever it is,
    // so its rectangle may not be empty.
    pages->setCurrentPage(long(1) << 30);
    EXPECT_FALSE(pages->rectForPage(long(1) << 30).IsEmpty());
    // Drawing has to depend on the dots that fit and not on the count, or two billion pages would
    // keep it from finishing.
    harness.render(1);

    pages->setNumberOfPages(1);
    pages->setHidesForSinglePage(true);
    EXPECT_FALSE(pages->isShowing());
    // While the lone dot is hidden the control takes no touches either: the hit test goes through
    // it to the window.
    EXPECT_EQ(harness.window().hitTest({ 187, 418 }, nullptr), &harness.window());
    pages->setHidesForSinglePage(false);
    EXPECT_TRUE(pages->isShowing());
}

TEST(UIProgressAndSpinner, ProgressClampsAnimatesAndTheSpinnerIsTimedOnlyWhenShown)
{
    UITestHarness harness;
    Ref<UIProgressView> progress = UIProgressView::Create(UIProgressViewStyle::kBar, { 10, 10, 200, 9 });
    // The height of 9 given above is ignored and the bar keeps its own 2 points.
    EXPECT_EQ(progress->bounds().height, 2);
    const struct {
        double set, expected;
    } kValues[]
        = { { 0.5, 0.5 }, { 2, 1 }, { -1, 0 }, { std::nan(""), 0 }, { std::numeric_limits<double>::infinity(), 1 } };
    // Out-of-range values are clamped, and infinity counts as one of them and gives 1, unlike the
    // slider's maximum, which ignores it.
    for (const auto& v : kValues) {
        progress->setProgress(v.set);
        EXPECT_EQ(progress->progress(), v.expected);
    }
    progress->setProgress(0);
    progress->setProgress(1, true);
    // progress() reports the target at once, while displayedProgress() is what the animation
    // moves, from 0 to 1 over a quarter of a second.
    EXPECT_EQ(progress->progress(), 1);
    EXPECT_EQ(progress->displayedProgress(), 0);
    harness.advance(0.125);
    EXPECT_NEAR(progress->displayedProgress(), 0.5, 1e-6);
    harness.advance(0.2);
    EXPECT_EQ(progress->displayedProgress(), 1);

    Ref<UIActivityIndicatorView> spinner = UIActivityIndicatorView::Create(UIActivityIndicatorViewStyle::kGray);
    EXPECT_EQ(spinner->bounds().width, 20);
    EXPECT_TRUE(spinner->isHidden()) << "hidden while stopped";
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    // Three things are needed for the timer to run: the spinner is animating, it is in a window
    // and it isn't hidden. The lines below change them one at a time.
    EXPECT_FALSE(spinner->isTimed()) << "not in a window";
    harness.window().addSubview(spinner);
    EXPECT_TRUE(spinner->isTimed());
    // The leading spoke moves on every twelfth of a second. The extra millisecond puts the clock
    // clearly past the fifth step, so rounding in the sum can't leave it at the fourth.
    harness.advance(1.0 / 12 * 5 + 0.001);
    EXPECT_EQ(spinner->leadingSpoke(), 5);
    harness.advance(1.0 / 12 * 7);
    // 5 + 7 = 12 steps bring it back to the first spoke.
    EXPECT_EQ(spinner->leadingSpoke(), 0) << "a turn a second";
    // Hiding the spinner stops its timer without ending the animation, so nothing ticks for a view
    // that can't be seen.
    spinner->setHidden(true);
    EXPECT_FALSE(spinner->isTimed());
    spinner->setHidden(false);
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    EXPECT_FALSE(spinner->isTimed());
    // Takes effect at once on a spinner that has already stopped, and shows it again.
    spinner->setHidesWhenStopped(false);
    EXPECT_FALSE(spinner->isHidden());
    Ref<UIActivityIndicatorView> large = UIActivityIndicatorView::Create(UIActivityIndicatorViewStyle::kWhiteLarge);
    EXPECT_EQ(large->bounds().width, 37);
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

TEST(UIWheel, InnermostScrollViewThatCanMoveThenItsAncestors)
{
    UITestHarness harness;
    // The outer strip scrolls sideways; the inner list up and down.
    Ref<UIScrollView> outer = UIScrollView::Create({ 0, 0, 300, 300 });
    outer->setContentSize({ 900, 300 });
    harness.window().addSubview(outer);
    Ref<UIScrollView> inner = UIScrollView::Create({ 0, 0, 300, 300 });
    // The list is 380 high in a 300 view, so it can move 80 points down and not at all sideways.
    // The strip is the opposite: 600 sideways and nothing down. This decides which of the two
    // takes each wheel turn.
    inner->setContentSize({ 300, 380 });
    outer->addSubview(inner);
    EXPECT_TRUE(harness.wheel({ 150, 150 }, 0, 40));
    EXPECT_EQ(inner->contentOffset().y, 40);
    EXPECT_TRUE(harness.wheel({ 150, 150 }, 0, 40));
    // Two turns of 40 use up the whole 80, so the next one finds no room in the list or in the
    // strip around it and is reported as not handled.
    EXPECT_EQ(inner->contentOffset().y, 80) << "kept within the content";
    EXPECT_FALSE(harness.wheel({ 150, 150 }, 0, 40)) << "neither can move further down";
    EXPECT_TRUE(harness.wheel({ 150, 150 }, 40, 0));
    EXPECT_EQ(outer->contentOffset().x, 40) << "sideways goes past the list to the strip";
    EXPECT_EQ(inner->contentOffset().x, 0);
    EXPECT_FALSE(harness.wheel({ 350, 350 }, 0, 40)) << "no scroll view under the point";
    EXPECT_FALSE(harness.wheel({ 150, 150 }, std::nan(""), 40));
    // The list is at 80 and would have room to move up, so the refusal comes from scrolling being
    // switched off. The strip can't take over, having no vertical room.
    inner->setScrollEnabled(false);
    EXPECT_FALSE(harness.wheel({ 150, 150 }, 0, -40));
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

TEST(UIScrollViewPaging, DragsEndOnTheNearestPageAndFastSwipesOnTheNext)
{
    const struct {
        const char* what;
        // Pages are multiplied by the 375 point width to give offsets, so page 2 is 750, the
        // furthest the three-page content allows.
        double startPage;
        double dragBy; // points the finger moves (negative: leftwards)
        // Time separates the swipes from the slow drags: 40 points in 0.05 seconds is 800 points a
        // second and turns the page, though it covers about a tenth of it. In the slow cases
        // distance decides: 150 / 375 = 0.4 goes back, 250 / 375 = 0.67 goes on.
        double seconds;
        double endPage;
    } kCases[] = {
        { "a short fast swipe pages on", 0, -40, 0.05, 1 },
        { "a short fast swipe back", 1, 40, 0.05, 0 },
        { "a slow drag under half returns", 0, -150, 1.0, 0 },
        { "a slow drag past half pages on", 0, -250, 1.0, 1 },
        { "a fast swipe past the last page stays", 2, -60, 0.05, 2 },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        UITestHarness harness;
        Ref<UIScrollView> strip = UIScrollView::Create({ 0, 0, 375, 300 });
        strip->setContentSize({ 375 * 3, 300 });
        strip->setPagingEnabled(true);
        harness.window().addSubview(strip);
        strip->setContentOffset({ 375 * c.startPage, 0 });
        harness.drag({ 200, 150 }, { 200 + c.dragBy, 150 }, c.seconds, 5);
        // The view is still gliding to its page when the finger lifts. A second on the virtual
        // clock lets it arrive, so the offset can be compared exactly.
        harness.advance(1);
        EXPECT_EQ(strip->contentOffset().x, 375 * c.endPage);
        // The content is no higher than the view, so paging must leave the vertical offset alone.
        EXPECT_EQ(strip->contentOffset().y, 0);
    }
    // A wheel notch moves a paged view a page, within the content.
    UITestHarness harness;
    Ref<UIScrollView> strip = UIScrollView::Create({ 0, 0, 375, 300 });
    strip->setContentSize({ 375 * 3, 300 });
    strip->setPagingEnabled(true);
    harness.window().addSubview(strip);
    EXPECT_TRUE(harness.wheel({ 100, 100 }, 40, 0));
    // A turn of 40 moves a full 375 points here, not 40, and the offset is read without advancing
    // the clock.
    EXPECT_EQ(strip->contentOffset().x, 375);
    EXPECT_TRUE(harness.wheel({ 100, 100 }, 40, 0));
    EXPECT_FALSE(harness.wheel({ 100, 100 }, 40, 0)) << "the last page";
    EXPECT_EQ(strip->contentOffset().x, 750);
    // Standing at the last page blocks the forward direction but not the way back: 750 - 375 =
    // 375.
    EXPECT_TRUE(harness.wheel({ 100, 100 }, -40, 0));
    EXPECT_EQ(strip->contentOffset().x, 375);
}

} // namespace
} // namespace kelmo
