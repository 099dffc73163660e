// The effect bases, the scheduler, the effect table and the appear, fly and
// peek builds, driven on the harness's virtual clock.

#include "App/Classes/Animations/Builds/AppearFlyPeekAnimations.h"
#include "App/Classes/Animations/BuiltinAnimations.h"
#include "App/Classes/Animations/ViewAnimationHelper.h"
#include "App/Classes/Animations/ViewAnimationScheduler.h"
#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/Presentation/AnimatedMotion.h"
#include "Engine/Presentation/AnimatedProperties.h"
#include "Engine/Presentation/Animation.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/IndexSet.h"
#include "Platform/Foundation/String.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// A build whose end the test reports by hand; its per-view end is the
// base's (removes its group, clears its delegate).
class StubBuild final : public BuiltinAnimation {
public:
    static Ref<StubBuild> make() { return adoptRef(new StubBuild()); }
    const char* className() const override { return "StubBuild"; }
    // Every bit is allowed, so the options a test passes reach the scheduler unmasked and one stub
    // class can stand for an entrance or an exit. The options are masked by the allowed bits, so a
    // narrower word here would drop flags the scheduler tests depend on.
    uint32_t allowedOptions() const override { return 0xFFFFFFFF; }
    // One entry is recorded per view, in the order the base walks them, so the position in
    // startCalls is the view's position and the value is the primary flag it was given. The base
    // runs first and does the real per-view start.
    void startWithView(UIView& view, bool primary) override
    {
        BuiltinAnimation::startWithView(view, primary);
        startCalls.push_back(primary);
    }
    // The flag is recorded before the base ends the view, so the entry is already there when the
    // base's own work, and whatever that work sets off, takes place.
    void stopWithView(UIView& view, bool primary, bool finished) override
    {
        stopCalls.push_back(primary);
        BuiltinAnimation::stopWithView(view, primary, finished);
    }
    // Counts starts made through the virtual call, which is how the scheduler's starts show up in
    // the tests. A test that writes build->ViewAnimation::start() skips this override: the views
    // are started but the counter stays at 0.
    void start() override
    {
        ++starts;
        ViewAnimation::start();
    }
    std::vector<bool> startCalls, stopCalls;
    int starts = 0;

private:
    StubBuild() = default;
};

class RequiredThroughBlack final : public ViewTransition {
public:
    static Ref<RequiredThroughBlack> make() { return adoptRef(new RequiredThroughBlack()); }
    const char* className() const override { return "RequiredThroughBlack"; }
    // The bit is required by the class itself, so it appears in effectiveOptions() even when
    // setOptions(0) was called. The test below relies on this being the single required bit.
    uint32_t requiredOptions() const override { return kOptionThroughBlack; }

private:
    RequiredThroughBlack() = default;
};

// Stands in for the slide show as the scheduler's delegate and keeps the reports in order of
// arrival. The scheduler is handed a plain pointer to it, so each test declares its Reports before
// the scheduler, and the reverse order of destruction then releases the scheduler's handle first.
class Reports final : public ViewAnimationSchedulerDelegate {
public:
    void viewAnimationStopped(ViewAnimation& animation, bool finished) override
    {
        // The entry is pushed before the callback runs, so a callback that taps again and sets off
        // more reports finds its own stop already listed. The stored pointer is not an owning one
        // and serves to tell effects apart.
        stops.push_back({ &animation, finished });
        if (onStop)
            onStop(animation);
    }
    std::vector<std::pair<ViewAnimation*, bool>> stops;
    std::function<void(ViewAnimation&)> onStop;
};

// Each test gets a fresh window with one slide in it. The members are destroyed in reverse order,
// so the slide goes before the harness that owns the window and the clock.
class SlideBuildsTest : public ::testing::Test {
protected:
    UITestHarness harness;
    // The expected coordinates in the tests below come from this size. A view centred at (100,
    // 200) that is pushed off by a whole slide lands at 1024 + 100 = 1124 across or 768 + 200 =
    // 968 down, so changing the size means recomputing those tables.
    Ref<UIView> slide = UIView::Create({ 0, 0, 1024, 768 });
    std::vector<std::string> reports;

    void SetUp() override
    {
        harness.window().addSubview(*slide);
        // The record of names already reported outlives a single test. Without this reset, a name
        // that an earlier test had looked up would stay silent here and the counts would depend on
        // the order of the tests.
        TransitionAndAnimationBase::resetLookupReports();
        TransitionAndAnimationBase::setLookupReporter([this](const std::string& m) { reports.push_back(m); });
    }
    // The reporter captures this fixture, and the place it is stored outlives the fixture. It is
    // taken out here so that a later lookup cannot call into a destroyed object.
    void TearDown() override { TransitionAndAnimationBase::setLookupReporter(nullptr); }

    // The frame is in the slide's coordinates. Tests that look at nothing but opacity or start
    // counts pass {}, because the position plays no part in them.
    Ref<UIView> object(GraphicsRect frame)
    {
        Ref<UIView> view = UIView::Create(frame);
        slide->addSubview(*view);
        return view;
    }
    // Builds a stub directly, without the lookup by class name, so it needs no registration and
    // cannot come back null. The start type is relative to whatever was added to the scheduler
    // before it.
    Ref<StubBuild> stub(int32_t startType, uint32_t options, ViewAnimation::Views views = {})
    {
        Ref<StubBuild> build = StubBuild::make();
        build->initWithViews(
            std::move(views), std::nullopt, nullptr, options, 0, 1, 1, startType, NAN, nullptr, false, 0, 0);
        return build;
    }
    // Builds a real effect through the lookup by name, the way a caller with a class name in hand
    // does. The result is null when the class is not held by the program, which is why tests that
    // care assert on it first.
    RefPtr<ViewAnimation> effect(const std::string& name, uint32_t options, float duration, ViewAnimation::Views views,
        int32_t startType = kOnTapStartType)
    {
        return BuiltinAnimation::animationWithClassName(name, std::move(views), std::nullopt, nullptr, options, 0,
            duration, 1, startType, NAN, nullptr, false, 0, 0);
    }
    // Reads the position as it is on screen at the current virtual time, not the value the layer
    // will rest at. It takes a CALayer so that it serves for a view and for its mask alike.
    static GraphicsPoint shown(CALayer& view)
    {
        const CAValue value = view.presentationValueForKeyPath("position");
        const GraphicsPoint* p = value.As<GraphicsPoint>();
        // NaN makes a missing value fail: EXPECT_NEAR compares the difference with the tolerance,
        // and a comparison with NaN is false. A default of (0, 0) could pass by chance.
        return p ? *p : GraphicsPoint { NAN, NAN };
    }
};

// ---- Paragraph ranges ----

TEST(ParagraphRanges, RangesMergeSplitAndNeverWrap)
{
    // Ranges are half-open: the set holds 0 up to 0x7FFFFFFE and the end 0x7FFFFFFF is outside.
    // One pair describes two billion indexes, so "every paragraph" costs no more than a single
    // one.
    IndexSet all(0, 0x7FFFFFFF);
    EXPECT_EQ(all.ranges().size(), 1u) << "every paragraph is one entry";
    EXPECT_TRUE(all.containsIndex(0x7FFFFFFE));
    EXPECT_FALSE(all.containsIndex(0x7FFFFFFF));
    // The arguments are a start and a length, while ranges() answers with begin and end. Taking
    // out 3 from 2 removes 2, 3 and 4, which leaves { 0, 2 } and a second range that starts at 5.
    all.removeIndexesInRange(2, 3);
    EXPECT_EQ(all.ranges(), (std::vector<IndexSet::Range> { { 0, 2 }, { 5, 0x7FFFFFFF } }));
    all.addIndexesInRange(2, 3);
    EXPECT_EQ(all.ranges().size(), 1u) << "touching ranges merge";
    IndexSet some;
    // Added out of order and overlapping: [10, 12), [4, 5) and [11, 16). The set sorts them and
    // joins the first and last to [10, 16), so the count is 1 + 6 = 7 and the shared index 11 is
    // counted once.
    some.addIndexesInRange(10, 2);
    some.addIndexesInRange(4, 1);
    some.addIndexesInRange(11, 5);
    EXPECT_EQ(some.ranges(), (std::vector<IndexSet::Range> { { 4, 5 }, { 10, 16 } }));
    EXPECT_EQ(some.count(), 7u);
    // A length reaching past the 32-bit index space is cut at its top.
    IndexSet top;
    // In 32-bit arithmetic this end would wrap to 0xFFFFFFEF, which lies below the start, and the
    // range would be lost or inverted. The cut at kMaxEnd keeps the end above the start.
    top.addIndexesInRange(0xFFFFFFF0u, 0xFFFFFFFFu);
    EXPECT_EQ(top.ranges().back().end, IndexSet::kMaxEnd);
    top.removeIndexesInRange(0, UINT64_MAX);
    EXPECT_TRUE(top.empty());
}

// ---- Effect bases ----

TEST_F(SlideBuildsTest, OptionsResolveThroughAllowedAndRequired)
{
    Ref<RequiredThroughBlack> transition = RequiredThroughBlack::make();
    // With no options set, whatever comes back was added by the required mask, so 0x200 is the
    // required bit itself.
    transition->setOptions(0);
    EXPECT_EQ(transition->effectiveOptions(), 0x200u);
    RefPtr<ViewAnimation> fly = effect("FlyInOutAnimation", 0xFFFFFFFF, 1, {});
    ASSERT_TRUE(fly);
    // All 32 bits go in, so the result is exactly the mask the effect allows. Fly keeps four low
    // bits that appear, a few lines down, does not: an appear takes no direction.
    EXPECT_EQ(fly->effectiveOptions(), 0xC000000Fu);
    RefPtr<ViewAnimation> appear = effect("AppearDisappearAnimation", 0xFFFFFFFF, 1, {});
    ASSERT_TRUE(appear);
    EXPECT_EQ(appear->effectiveOptions(), 0xC0000000u);
    // The mask is applied when effectiveOptions() is asked, not when the options are stored, so
    // options() still returns the word as it was given.
    EXPECT_EQ(appear->options(), 0xFFFFFFFFu);
}

// Primary views come first and external ones after them, and the flag is true for index 0 alone.
// That single view is what keeps an effect on several views from reporting its end several times.
TEST_F(SlideBuildsTest, OnlyTheFirstPrimaryViewIsPrimaryAndStartedStays)
{
    Ref<StubBuild> build = StubBuild::make();
    ViewAnimation::Views primary { object({}), object({}), object({}) };
    ViewAnimation::Views external { object({}), object({}) };
    build->initWithViews(primary, external, nullptr, 0, 0, 1, 1, 0, NAN, nullptr, false, 0, 0);
    // The qualified call goes straight to the base's start, which still reaches the stub through
    // the virtual startWithView. The three primary and two external views give five entries.
    build->ViewAnimation::start();
    EXPECT_EQ(build->startCalls, (std::vector<bool> { true, false, false, false, false }));
    build->stop();
    EXPECT_EQ(build->stopCalls, (std::vector<bool> { true, false, false, false, false }));
    EXPECT_TRUE(build->started()) << "an animation stays started";
    EXPECT_EQ(build->allAnimatedViews().size(), 5u);

    // A transition differs from an animation here: its stop clears started again, so the same
    // object can tell whether it is running, while an animation's flag records that it was started
    // at some time.
    Ref<RequiredThroughBlack> transition = RequiredThroughBlack::make();
    transition->runTransition();
    EXPECT_TRUE(transition->started());
    transition->stop();
    EXPECT_FALSE(transition->started());

    Ref<StubBuild> alone = stub(0, 0, primary);
    // The addresses are compared, not the contents. With no external views the effect hands out
    // its own list and does not build a joined copy, so a caller must not assume the two results
    // are separate objects.
    EXPECT_EQ(&alone->allAnimatedViews(), &alone->animatedViews());
    // No views: start still sets started.
    Ref<StubBuild> none = stub(0, 0);
    none->ViewAnimation::start();
    EXPECT_TRUE(none->started());
    EXPECT_TRUE(none->startCalls.empty());
}

TEST_F(SlideBuildsTest, ClassLookupReportsOncePerNameAndProcess)
{
    // Two separate questions decide a lookup: is the name in the list passed in, and is a class
    // registered for it. Both yes is silent, listed but not registered gives null and a report,
    // registered but not listed gives the object and a report.
    const std::vector<std::string> names { "StubBuild" };
    TransitionAndAnimationBase::registerClass(
        "test", { "StubBuild", [] { return Ref<TransitionAndAnimationBase>(StubBuild::make()); } });
    EXPECT_TRUE(TransitionAndAnimationBase::classNamed("test", names, "StubBuild"));
    EXPECT_TRUE(reports.empty()) << "a listed, existing class reports nothing";
    // A listed name whose class this program does not hold (the GL builds
    // are not linked here): no effect, one report however often it is asked
    // for.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(effect("RandomBarsAnimation", 0, 1, {}));
    // The reports are filtered by the name in their text, so reports about other names would not
    // disturb the count. Three lookups must leave one match.
    const auto count = std::count_if(reports.begin(), reports.end(),
        [](const std::string& m) { return m.find("cls (RandomBarsAnimation)") != std::string::npos; });
    EXPECT_EQ(count, 1);
    // This counts names and not linked classes, so it holds in this program even though some of
    // the listed effects cannot be made here.
    EXPECT_EQ(BuiltinAnimation::classNames().size(), 48u);
    // Not listed, but existing: reported and still returned.
    reports.clear();
    // The earlier lookup of StubBuild was silent, so its one report is still unspent and can show
    // up now. Had that lookup reported, this one would stay quiet and the count below would be 0.
    EXPECT_TRUE(TransitionAndAnimationBase::classNamed("test", {}, "StubBuild"));
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(SlideBuildsTest, OptionBitNamesSpellTheWord)
{
    EXPECT_EQ(optionBitNames(0), "");
    EXPECT_EQ(optionBitNames(kOptionFromLeft | kOptionExit), "kOptionFromLeft|kOptionExit");
    // The amount is a number stored in a field of several bits, so it is printed by its value, 3,
    // and not as two flags. A bit without a name comes out in hex, so no set bit of the word goes
    // unmentioned.
    EXPECT_EQ(optionBitNames(kOptionShapeDiamond | (3u << kOptionAmountShift) | 0x20000),
        "kOptionShapeDiamond|amount 3|0x20000");
}

// ---- Built-in base ----

TEST_F(SlideBuildsTest, StartingPointRules)
{
    Ref<UIView> view = object({ 50, 150, 100, 100 }); // centre (100, 200)
    RefPtr<ViewAnimation> made = effect("FlyInOutAnimation", 0, 1, { view });
    // The helper returns the general effect type, while startingPointWithView belongs to
    // SimpleAnimation. The cast is unchecked and holds because the fly effect is built on that
    // class.
    auto& fly = static_cast<SimpleAnimation&>(*made);
    // There are two option words on purpose. The effect's own options choose between the entrance
    // and the exit rules, and the options passed to the call give the direction. Forward and
    // reverse mirror each other: for an entrance from the left, reverse gives 1024 + 100 = 1124
    // and forward gives -100. An axis without a direction keeps the view's centre.
    struct Case {
        const char* what;
        uint32_t effectOptions;
        uint32_t options;
        bool reverse;
        float x, y;
    } cases[] = {
        { "entrance left, reverse", 0, kOptionFromLeft, true, 1124, 200 },
        { "entrance left, forward", 0, kOptionFromLeft, false, -100, 200 },
        { "left and right: the later rule wins", 0, kOptionFromLeft | kOptionFromRight, true, -100, 200 },
        { "entrance top, reverse", 0, kOptionFromTop, true, 100, 968 },
        { "exit rules from the effect's own options", kOptionExit, kOptionFromLeft, true, -100, 200 },
        { "exit right, forward", kOptionExit, kOptionFromRight, false, -100, 200 },
        { "exit bottom, reverse", kOptionExit, kOptionFromBottom, true, 100, 968 },
        { "centre wins", 0, kOptionCenter | kOptionFromLeft | kOptionFromTop, true, 512, 384 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fly.setOptions(c.effectOptions);
        // One effect and one view are reused for all cases, so the answer may depend on nothing
        // but the options set just above and the arguments of this call.
        const Vector<float, 2u> p = fly.startingPointWithView(*view, c.options, c.reverse);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
    }
    Ref<UIView> orphan = UIView::Create({ 50, 150, 100, 100 });
    fly.setOptions(0);
    // The distance is measured against the superview. Without one the width counts as 0, so the
    // point is 0 + 100, the view's own centre, and the call still returns a usable value.
    EXPECT_FLOAT_EQ(fly.startingPointWithView(*orphan, kOptionFromRight, false).x, 100) << "no superview: W = 0";
}

TEST_F(SlideBuildsTest, GroupNamesAreOwnAndRemovalLeavesOthers)
{
    // Both effects animate the same view at the same time, which is where a shared name would
    // show: stopping one would take the other's animation along.
    Ref<UIView> view = object({ 0, 0, 100, 100 });
    RefPtr<ViewAnimation> a = effect("FlyInOutAnimation", kOptionFromLeft, 2, { view });
    RefPtr<ViewAnimation> b = effect("FlyInOutAnimation", kOptionFromTop, 2, { view });
    auto& ba = static_cast<BuiltinAnimation&>(*a);
    auto& bb = static_cast<BuiltinAnimation&>(*b);
    EXPECT_EQ(ba.animationGroupName(), ba.animationGroupName());
    EXPECT_NE(ba.animationGroupName(), bb.animationGroupName());
    // The name is the class name, a dash and a part that differs per instance. rfind with position
    // 0 looks for the text at the very start, so a result of 0 means "begins with".
    EXPECT_EQ(ba.animationGroupName().rfind("FlyInOutAnimation-", 0), 0u);
    a->start();
    b->start();
    EXPECT_EQ(view->animationCount(), 2u);
    a->stop();
    // Asserted rather than expected, because the next line reads the first key and needs it to
    // exist. The key left over begins with the second effect's group name, which is how removal
    // tells the two apart.
    ASSERT_EQ(view->animationCount(), 1u);
    EXPECT_EQ(view->animationKeys()[0].rfind(bb.animationGroupName(), 0), 0u);
}

// Two primary views and one external one are animated by each effect, so a report per view would
// give three. The three effects end in different ways, so each needs its own check.
TEST_F(SlideBuildsTest, OneReportFromThePrimaryViewOnly)
{
    Ref<UIView> one = object({ 0, 0, 10, 10 }), two = object({ 20, 0, 10, 10 }), outside = object({ 0, 0, 10, 10 });
    for (const char* name : { "FlyInOutAnimation", "PeekInOutAnimation", "AppearDisappearAnimation" }) {
        SCOPED_TRACE(name);
        RefPtr<ViewAnimation> build = BuiltinAnimation::animationWithClassName(name, { one, two },
            ViewAnimation::Views { outside }, nullptr, kOptionFromLeft, 0, 0.5f, 1, 0, NAN, nullptr, false, 0, 0);
        ASSERT_TRUE(build);
        Reports reportsOf;
        Ref<ViewAnimationScheduler> scheduler = ViewAnimationScheduler::schedulerWithDelegate(&reportsOf);
        scheduler->addAnimation(build.get());
        scheduler->performNextAnimation();
        // One second is well past the 0.5 s duration, so the ends of all three views have come in
        // before the count is read.
        harness.advance(1);
        EXPECT_EQ(reportsOf.stops.size(), 1u);
    }
}

TEST_F(SlideBuildsTest, TextBuildOnAViewWithoutTextRevealsNothing)
{
    // A view that carries no text is a normal case for these lookups, and so is null for the first
    // of them: they answer null, and a caller has to check before using the result.
    Ref<UIView> plain = object({ 0, 0, 10, 10 });
    EXPECT_EQ(DocumentNoteViewForAnimatableFrameView(nullptr), nullptr);
    EXPECT_EQ(DocumentNoteViewForAnimatableFrameView(plain.get()), nullptr);
    EXPECT_EQ(textViewOfAnimatedView(*plain), nullptr);
}

// ---- Appear, fly, peek ----

TEST_F(SlideBuildsTest, AppearReportsAfterATenthWhateverItsDuration)
{
    Ref<UIView> view = object({ 0, 0, 10, 10 });
    // The duration of 5 s is there to be ignored. If the effect used it, no report would arrive
    // within the 0.11 s the test lets pass.
    RefPtr<ViewAnimation> appear = effect("AppearDisappearAnimation", kOptionEntrance, 5, { view });
    Reports reportsOf;
    Ref<ViewAnimationScheduler> scheduler = ViewAnimationScheduler::schedulerWithDelegate(&reportsOf);
    scheduler->addAnimation(appear.get());
    // Adding an entrance hides its object at once, before anything has started, so the object does
    // not flash up while the slide waits for its tap.
    EXPECT_EQ(view->opacity(), 0);
    scheduler->performNextAnimation();
    EXPECT_EQ(view->opacity(), 1);
    // The two steps sit on either side of a tenth of a second: 0.09 is too early, and 0.09 + 0.02
    // = 0.11 is past it.
    harness.advance(0.09);
    EXPECT_TRUE(reportsOf.stops.empty());
    harness.advance(0.02);
    ASSERT_EQ(reportsOf.stops.size(), 1u);
    EXPECT_TRUE(reportsOf.stops[0].second);
}

TEST_F(SlideBuildsTest, FlyFramesFollowTheFormula)
{
    // A view centred at x = 100 on a slide 1024 wide.
    struct Case {
        const char* what;
        uint32_t options;
        GraphicsPoint from, to;
    } cases[] = {
        { "in from left travels leftwards", kOptionEntrance | kOptionFromLeft, { 1124, 300 }, { 100, 300 } },
        { "in from right", kOptionEntrance | kOptionFromRight, { -100, 300 }, { 100, 300 } },
        { "in from top travels upwards", kOptionEntrance | kOptionFromTop, { 100, 1068 }, { 100, 300 } },
        { "in from bottom", kOptionEntrance | kOptionFromBottom, { 100, -300 }, { 100, 300 } },
        { "in diagonal 3", kOptionEntrance | kOptionFromTop | kOptionFromLeft, { 1124, 1068 }, { 100, 300 } },
        { "out to left", kOptionExit | kOptionFromLeft, { 100, 300 }, { -100, 300 } },
        { "out to right", kOptionExit | kOptionFromRight, { 100, 300 }, { 1124, 300 } },
        { "out to bottom", kOptionExit | kOptionFromBottom, { 100, 300 }, { 100, 1068 } },
        { "out diagonal 12", kOptionExit | kOptionFromBottom | kOptionFromRight, { 100, 300 }, { 1124, 1068 } },
        { "no direction stays", kOptionEntrance, { 100, 300 }, { 100, 300 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The view is 100 high but centred at y = 300, which tells the two possible formulas
        // apart: the expected 768 + 300 = 1068 and -300 are built from the centre, not from the
        // height.
        Ref<UIView> view = object({ 50, 250, 100, 100 });
        RefPtr<ViewAnimation> fly = effect("FlyInOutAnimation", c.options, 1, { view });
        fly->start();
        // The motion is linear and lasts one second, so the elapsed time is also the fraction
        // travelled. In from the left, a quarter of the way is 1124 - 1024 * 0.25 = 868. The loop
        // leaves the clock at 1.0, the nominal end.
        for (double t : { 0.0, 0.25, 0.5, 0.75 }) {
            const GraphicsPoint p = shown(*view);
            EXPECT_NEAR(p.x, c.from.x + (c.to.x - c.from.x) * t, 0.5) << t;
            EXPECT_NEAR(p.y, c.from.y + (c.to.y - c.from.y) * t, 0.5) << t;
            harness.advance(0.25);
        }
        // The end lands on the next frame of the display link.
        harness.advance(0.05);
        EXPECT_EQ(view->animationCount(), 0u);
        view->removeFromSuperview();
    }
}

TEST_F(SlideBuildsTest, PeekWindowStaysOverTheRestingPlace)
{
    // The view starts one and a half widths from its rest, here 1.5 * 200 = 300: 500 + 300 = 800
    // or 500 - 300 = 200. The mask's position is inside the view, with its rest at 100, and is
    // moved by the same amount the other way: 100 - 300 = -200 or 100 + 300 = 400.
    struct Case {
        const char* what;
        uint32_t options;
        double viewStartX, maskStartX;
    } cases[] = {
        { "in from left", kOptionEntrance | kOptionFromLeft, 800, -200 },
        { "in from right", kOptionEntrance | kOptionFromRight, 200, 400 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<UIView> view = object({ 400, 300, 200, 100 }); // centre x 500
        RefPtr<ViewAnimation> peek = effect("PeekInOutAnimation", c.options, 1, { view });
        Reports reportsOf;
        Ref<ViewAnimationScheduler> scheduler = ViewAnimationScheduler::schedulerWithDelegate(&reportsOf);
        scheduler->addAnimation(peek.get());
        scheduler->performNextAnimation();
        ASSERT_TRUE(view->mask());
        EXPECT_NEAR(shown(*view).x, c.viewStartX, 0.5);
        EXPECT_NEAR(shown(*view->mask()).x, c.maskStartX, 0.5);
        // The mask moves against the view so that the two shifts cancel. At the start from the
        // left the sum is (800 - 100) + (-200 - 100) = 400, the left edge of the resting frame,
        // and it has to stay there at each quarter.
        for (int step = 0; step < 4; ++step) {
            // The window's left edge on the slide: the view's left plus the
            // mask's left inside it.
            const double left = (shown(*view).x - 100) + (shown(*view->mask()).x - 100);
            EXPECT_NEAR(left, 400, 0.5) << step;
            harness.advance(0.25);
        }
        harness.advance(0.05);
        EXPECT_EQ(reportsOf.stops.size(), 1u);
        EXPECT_FALSE(view->mask()) << "the object rests whole";
        view->removeFromSuperview();
    }
    // Without a direction the motion is vertical.
    Ref<UIView> view = object({ 400, 300, 200, 100 });
    RefPtr<ViewAnimation> peek = effect("PeekInOutAnimation", kOptionEntrance, 1, { view });
    // Started and stopped directly, with no scheduler involved, so the removal of the mask below
    // is the effect's own doing.
    peek->start();
    EXPECT_NEAR(shown(*view).x, 500, 0.5);
    // The vertical distance uses the height: 1.5 * 100 = 150 above the resting centre at 350.
    EXPECT_NEAR(shown(*view).y, 350 - 150, 0.5);
    peek->stop();
    EXPECT_FALSE(view->mask()) << "a stopped peek takes its mask off too";
}

// ---- Scheduler ----

TEST_F(SlideBuildsTest, EmptySlide)
{
    // A scheduler works without a delegate, and many tests below use that when the reports
    // themselves do not matter.
    Ref<ViewAnimationScheduler> scheduler = ViewAnimationScheduler::schedulerWithDelegate(nullptr);
    EXPECT_FALSE(scheduler->animationsPending());
    scheduler->run();
    EXPECT_EQ(scheduler->tapsConsumed(), 0);
    EXPECT_EQ(scheduler->numberOfAnimationsStarted(), 0);
    EXPECT_FALSE(scheduler->dirtyFromAnimations());
    // A null effect is dropped and not stored, so callers can hand over the result of a failed
    // lookup without shifting the order or the counts of the others.
    scheduler->addAnimation(nullptr);
    EXPECT_EQ(scheduler->totalNumberOfAnimations(), 0u);
}

TEST_F(SlideBuildsTest, TapWithPreviousAfterPreviousTap)
{
    Ref<UIView> va = object({}), vb = object({}), vc = object({}), vd = object({});
    Ref<StubBuild> a = stub(kOnTapStartType, kOptionEntrance, { va });
    Ref<StubBuild> b = stub(kWithPreviousStartType, kOptionEntrance, { vb });
    Ref<StubBuild> c = stub(kAfterPreviousStartType, kOptionEntrance, { vc });
    Ref<StubBuild> d = stub(kOnTapStartType, kOptionEntrance, { vd });
    Ref<ViewAnimationScheduler> s = ViewAnimationScheduler::schedulerWithDelegate(nullptr);
    // The order of adding is the order of playing. "With previous" and "after previous" refer to
    // the effect added just before, so swapping two entries changes the meaning of the list.
    for (StubBuild* e : { a.get(), b.get(), c.get(), d.get() })
        s->addAnimation(e);
    EXPECT_EQ(s->numberOfTapAnimations(), 2u);
    EXPECT_EQ(s->numberOfAfterPreviousAnimations(), 1u);
    EXPECT_EQ(va->opacity(), 0);
    // run() starts a leading effect that needs no tap. Here the first one waits for a tap, so
    // nothing moves and no tap is counted.
    s->run();
    EXPECT_EQ(a->starts, 0) << "the first effect is on-tap";
    s->performNextAnimation();
    EXPECT_EQ(a->starts, 1);
    EXPECT_EQ(b->starts, 1);
    EXPECT_EQ(s->runningCount(), 2);
    EXPECT_EQ(va->opacity(), 1);
    EXPECT_EQ(vc->opacity(), 0);
    // reportStopped plays the part of an effect that ended by itself. The group of A and B counts
    // as over when both have reported, so after A alone the after-previous effect C must still
    // wait.
    a->reportStopped(true);
    EXPECT_EQ(c->starts, 0);
    b->reportStopped(true);
    EXPECT_EQ(c->starts, 1) << "after both reported, C starts by itself";
    c->reportStopped(true);
    EXPECT_EQ(d->starts, 0);
    // Equal indexes mean that no started group is open: C has ended and D has not begun, because D
    // needs a tap of its own.
    EXPECT_EQ(s->firstIndex(), s->lastIndex());
    s->performNextAnimation();
    EXPECT_EQ(d->starts, 1);
    EXPECT_EQ(s->tapsConsumed(), 2);
}

// The second tap finds A and B running. It ends them, brings C to its finished state without
// waiting for it, and goes on to start D, so one tap moves the slide to the next tap effect.
TEST_F(SlideBuildsTest, TapWhileTheGroupRuns)
{
    Ref<UIView> va = object({}), vb = object({}), vc = object({}), vd = object({});
    Ref<StubBuild> a = stub(kOnTapStartType, kOptionEntrance, { va });
    Ref<StubBuild> b = stub(kWithPreviousStartType, kOptionExit, { vb });
    Ref<StubBuild> c = stub(kAfterPreviousStartType, kOptionEntrance, { vc });
    Ref<StubBuild> d = stub(kOnTapStartType, kOptionEntrance, { vd });
    Reports reportsOf;
    Ref<ViewAnimationScheduler> s = ViewAnimationScheduler::schedulerWithDelegate(&reportsOf);
    for (StubBuild* e : { a.get(), b.get(), c.get(), d.get() })
        s->addAnimation(e);
    s->performNextAnimation();
    s->performNextAnimation();
    EXPECT_TRUE(reportsOf.stops.empty()) << "A and B were stopped by the scheduler: no report";
    EXPECT_EQ(vb->opacity(), 0) << "an exit cut short by a tap ends hidden";
    EXPECT_EQ(c->starts, 1);
    EXPECT_EQ(vc->opacity(), 1) << "C was completed at once and shown";
    EXPECT_EQ(d->starts, 1);
    // The stopped effects owe no report: only D is counted.
    EXPECT_EQ(s->runningCount(), 1);
    // A late report of a stopped effect is not counted again.
    s->viewAnimationStopped(*a, false);
    // The direct call just above imitates an end that arrives after the scheduler has already
    // written the effect off. Counting it would bring the number to 0 while D is still running,
    // and anything waiting for D would start too early.
    EXPECT_EQ(s->runningCount(), 1);
}

// A was cut short and owes no report. If the scheduler still waited for it, B's report would leave
// the count at 1 and C would not start.
TEST_F(SlideBuildsTest, AfterPreviousStillStartsAfterACutShortGroup)
{
    Ref<StubBuild> a = stub(kOnTapStartType, 0, { object({}) });
    Ref<StubBuild> b = stub(kOnTapStartType, 0, { object({}) });
    Ref<StubBuild> c = stub(kAfterPreviousStartType, 0, { object({}) });
    Ref<ViewAnimationScheduler> s = ViewAnimationScheduler::schedulerWithDelegate(nullptr);
    for (StubBuild* e : { a.get(), b.get(), c.get() })
        s->addAnimation(e);
    s->performNextAnimation(); // A
    s->performNextAnimation(); // cuts A short, starts B
    b->reportStopped(true);
    EXPECT_EQ(c->starts, 1);
}

// The leading after-previous effect has nothing before it, so run() starts it, and the
// with-previous effect goes along. The chain stops at C, which waits for a tap.
TEST_F(SlideBuildsTest, FirstEffectWithoutATapRunsAtRun)
{
    Ref<StubBuild> a = stub(kAfterPreviousStartType, 0, { object({}) });
    Ref<StubBuild> b = stub(kWithPreviousStartType, 0, { object({}) });
    Ref<StubBuild> c = stub(kOnTapStartType, 0, { object({}) });
    Ref<ViewAnimationScheduler> s = ViewAnimationScheduler::schedulerWithDelegate(nullptr);
    for (StubBuild* e : { a.get(), b.get(), c.get() })
        s->addAnimation(e);
    s->run();
    EXPECT_EQ(a->starts, 1);
    EXPECT_EQ(b->starts, 1);
    EXPECT_EQ(c->starts, 0);
}

// The scheduler's cases as one table: each slide of four stub effects
// (start types and entrance or exit) is driven step by step, and after
// each step the effects' start counts, the running count, the objects'
// opacities, the reports reaching the delegate, the taps and whether
// effects are still to start are checked.
// The tapped-again case counts only the effect still owing a report (1,
// not the 4 of a count that never drops) and hides the exit cut short.
TEST_F(SlideBuildsTest, SchedulerCaseTable)
{
    // The four report actions must stay next to each other and in this order, because the effect's
    // index is the action minus kReportA. An action added later needs its own case in the switch,
    // since the default branch takes what is left for a report.
    enum Action { kRun, kTap, kReportA, kReportB, kReportC, kReportD, kStopAll };
    // The numbers are totals after the action, not changes made by it. The running count is
    // compared after every action except kStopAll; the other columns are compared each time.
    struct Step {
        Action action;
        std::array<int, 4> starts;
        int running;
        std::array<float, 4> opacity;
        size_t reports;
        int taps;
        bool pending;
    };
    struct Case {
        const char* what;
        std::array<int32_t, 4> startTypes;
        std::array<uint32_t, 4> options;
        std::vector<Step> steps;
    };
    constexpr int32_t T = kOnTapStartType, W = kWithPreviousStartType, P = kAfterPreviousStartType;
    constexpr uint32_t In = kOptionEntrance, Out = kOptionExit;
    // In the second slide the second tap shows most of the rules at once: A and B are cut, B is an
    // exit and drops to opacity 0, C is completed and shown, D starts. That gives starts { 1, 1,
    // 1, 1 }, one running effect, no reports and two taps.
    const Case cases[] = {
        { "A tap, B with previous, C after previous, D tap: each at its time", { T, W, P, T }, { In, In, In, In },
            {
                { kRun, { 0, 0, 0, 0 }, 0, { 0, 0, 0, 0 }, 0, 0, true },
                { kTap, { 1, 1, 0, 0 }, 2, { 1, 1, 0, 0 }, 0, 1, true },
                { kReportA, { 1, 1, 0, 0 }, 1, { 1, 1, 0, 0 }, 1, 1, true },
                { kReportB, { 1, 1, 1, 0 }, 1, { 1, 1, 1, 0 }, 2, 1, true },
                { kReportC, { 1, 1, 1, 0 }, 0, { 1, 1, 1, 0 }, 3, 1, true },
                { kTap, { 1, 1, 1, 1 }, 1, { 1, 1, 1, 1 }, 3, 2, false },
                { kReportD, { 1, 1, 1, 1 }, 0, { 1, 1, 1, 1 }, 4, 2, false },
            } },
        { "the same slide tapped again while A and B run (B an exit)", { T, W, P, T }, { In, Out, In, In },
            {
                { kTap, { 1, 1, 0, 0 }, 2, { 1, 1, 0, 0 }, 0, 1, true },
                { kTap, { 1, 1, 1, 1 }, 1, { 1, 0, 1, 1 }, 0, 2, false },
                { kReportD, { 1, 1, 1, 1 }, 0, { 1, 0, 1, 1 }, 1, 2, false },
            } },
        { "first effect after previous, its with-previous follower, then a tap", { P, W, T, W }, { In, In, In, In },
            {
                { kRun, { 1, 1, 0, 0 }, 2, { 1, 1, 0, 0 }, 0, 0, true },
                { kReportA, { 1, 1, 0, 0 }, 1, { 1, 1, 0, 0 }, 1, 0, true },
                { kReportB, { 1, 1, 0, 0 }, 0, { 1, 1, 0, 0 }, 2, 0, true },
                { kTap, { 1, 1, 1, 1 }, 2, { 1, 1, 1, 1 }, 2, 1, false },
            } },
        { "first effect with previous: run starts it", { W, T, T, T }, { In, In, In, In },
            {
                { kRun, { 1, 0, 0, 0 }, 1, { 1, 0, 0, 0 }, 0, 0, true },
            } },
        { "an exit that ends by itself leaves its object hidden", { T, T, T, T }, { Out, In, In, In },
            {
                { kTap, { 1, 0, 0, 0 }, 1, { 1, 0, 0, 0 }, 0, 1, true },
                { kReportA, { 1, 0, 0, 0 }, 0, { 0, 0, 0, 0 }, 1, 1, true },
            } },
        { "stopping everything shows the entrances and counts every tap", { T, W, P, T }, { In, In, In, In },
            {
                { kTap, { 1, 1, 0, 0 }, 2, { 1, 1, 0, 0 }, 0, 1, true },
                // C, after previous, is started and completed at once; D is shown unstarted.
                { kStopAll, { 1, 1, 1, 0 }, 0, { 1, 1, 1, 1 }, 0, 2, false },
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<Ref<UIView>, 4> views { object({}), object({}), object({}), object({}) };
        std::vector<Ref<StubBuild>> effects;
        Reports reportsOf;
        Ref<ViewAnimationScheduler> s = ViewAnimationScheduler::schedulerWithDelegate(&reportsOf);
        for (size_t i = 0; i < 4; ++i) {
            effects.push_back(stub(c.startTypes[i], c.options[i], { views[i] }));
            s->addAnimation(effects.back().get());
        }
        // The & binds tighter than the ?:, so this asks whether the entrance bit is set. Exits
        // keep their object visible until they have played.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(views[i]->opacity(), c.options[i] & kOptionEntrance ? 0 : 1)
                << "an entrance's object is hidden from addAnimation on; effect " << i;
        int step = 0;
        for (const Step& st : c.steps) {
            SCOPED_TRACE(testing::Message() << "step " << step++);
            switch (st.action) {
            case kRun:
                s->run();
                break;
            case kTap:
                s->performNextAnimation();
                break;
            case kStopAll:
                s->stopAllAnimations();
                break;
            default:
                // The report actions map to the effect by their distance from kReportA: kReportC
                // is 2 further on and picks effects[2].
                effects[size_t(st.action - kReportA)]->reportStopped(true);
                break;
            }
            // All four effects are compared after each step, including those the step should leave
            // alone, so an effect started or shown too early fails at the step where it happened.
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(effects[i]->starts, st.starts[i]) << "starts of effect " << i;
                EXPECT_EQ(views[i]->opacity(), st.opacity[i]) << "opacity of effect " << i << "'s object";
            }
            if (st.action != kStopAll) {
                EXPECT_EQ(s->runningCount(), st.running);
            }
            EXPECT_EQ(reportsOf.stops.size(), st.reports);
            EXPECT_EQ(s->tapsConsumed(), st.taps);
            EXPECT_EQ(s->animationsPending(), st.pending);
            // Holds in every state the table passes through: the first index may catch up with the
            // last, but does not run past it.
            EXPECT_LE(s->firstIndex(), s->lastIndex());
        }
    }
}

TEST_F(SlideBuildsTest, ExitEndsHiddenAndStopAllCompletes)
{
    Ref<UIView> gone = object({ 0, 0, 10, 10 });
    RefPtr<ViewAnimation> out = effect("FlyInOutAnimation", kOptionExit | kOptionFromLeft, 0.5f, { gone });
    Ref<UIView> later = object({});
    Ref<StubBuild> next = stub(kOnTapStartType, kOptionEntrance, { later });
    Ref<ViewAnimationScheduler> s = ViewAnimationScheduler::schedulerWithDelegate(nullptr);
    s->addAnimation(out.get());
    s->addAnimation(next.get());
    s->performNextAnimation();
    // An exit's object stays visible while it is leaving and is hidden when the effect ends.
    // Hiding it at the start would make the flight invisible.
    EXPECT_EQ(gone->opacity(), 1);
    // The extra 0.1 s covers the frame after the 0.5 s duration on which the end is delivered.
    harness.advance(0.6);
    EXPECT_EQ(gone->opacity(), 0);
    // The second effect was not started, and stopping does not start it: its object is shown and
    // its tap is counted, but its start count stays 0.
    s->stopAllAnimations();
    EXPECT_FALSE(s->animationsPending());
    EXPECT_EQ(s->tapsConsumed(), 2);
    EXPECT_EQ(later->opacity(), 1);
    EXPECT_EQ(next->starts, 0);
}

// The second tap arrives while A runs, so the exit B is started and finished within that tap. Its
// object must end hidden although B had no time to play.
TEST_F(SlideBuildsTest, ExitCompletedAtOnceEndsHidden)
{
    Ref<UIView> gone = object({});
    Ref<StubBuild> a = stub(kOnTapStartType, 0, { object({}) });
    Ref<StubBuild> b = stub(kAfterPreviousStartType, kOptionExit, { gone });
    Ref<StubBuild> c = stub(kOnTapStartType, 0, { object({}) });
    Ref<ViewAnimationScheduler> s = ViewAnimationScheduler::schedulerWithDelegate(nullptr);
    for (StubBuild* e : { a.get(), b.get(), c.get() })
        s->addAnimation(e);
    s->performNextAnimation();
    s->performNextAnimation();
    EXPECT_EQ(b->starts, 1);
    EXPECT_EQ(gone->opacity(), 0);
}

TEST_F(SlideBuildsTest, EventOrders)
{
    // Taps faster than the frames: every tap lands on a consistent state.
    std::vector<Ref<UIView>> views;
    Ref<ViewAnimationScheduler> s = ViewAnimationScheduler::schedulerWithDelegate(nullptr);
    std::vector<RefPtr<ViewAnimation>> effects;
    // The start types alternate, so effects 0, 2 and 4 wait for a tap and 1, 3 and 5 follow the
    // one before. That makes three groups of a tap effect and its follower.
    for (int i = 0; i < 6; ++i) {
        views.push_back(object({ 10.0 * i, 0, 10, 10 }));
        effects.push_back(effect("FlyInOutAnimation", kOptionEntrance | kOptionFromBottom, 1, { views.back() },
            i % 2 ? kAfterPreviousStartType : kOnTapStartType));
        s->addAnimation(effects.back().get());
    }
    // Four taps for three tap effects: the fourth finds nothing but effect 5 left to start. About
    // 4 ms pass in total against a duration of 1 s, so each tap lands in the middle of a running
    // group.
    for (int i = 0; i < 4; ++i) {
        s->performNextAnimation();
        harness.advance(0.001);
        EXPECT_LE(s->firstIndex(), s->lastIndex());
    }
    EXPECT_FALSE(s->animationsPending());
    // Two seconds are more than any effect still running needs, so the running count can be
    // checked at rest.
    harness.advance(2);
    EXPECT_EQ(s->runningCount(), 0);
    for (const Ref<UIView>& v : views)
        EXPECT_EQ(v->opacity(), 1);

    // A tap inside a did-stop.
    Reports reportsOf;
    Ref<ViewAnimationScheduler> t = ViewAnimationScheduler::schedulerWithDelegate(&reportsOf);
    RefPtr<ViewAnimation> first = effect("FlyInOutAnimation", kOptionEntrance, 0.5f, { object({}) });
    RefPtr<ViewAnimation> second = effect("FlyInOutAnimation", kOptionEntrance, 0.5f, { object({}) });
    t->addAnimation(first.get());
    t->addAnimation(second.get());
    // The tap comes from inside the scheduler's own report, so its state must already be in order
    // when it calls the delegate. The check for pending effects ends the chain: when the second
    // effect stops, nothing is left and no further tap is made.
    reportsOf.onStop = [&](ViewAnimation&) {
        if (t->animationsPending())
            t->performNextAnimation();
    };
    t->performNextAnimation();
    harness.advance(0.6);
    EXPECT_TRUE(second->started());
    harness.advance(0.6);
    EXPECT_EQ(t->runningCount(), 0);

    // The scheduler released while its effects run: no report reaches it.
    Ref<UIView> flying = object({});
    RefPtr<ViewAnimation> orphaned = effect("FlyInOutAnimation", kOptionEntrance, 0.5f, { flying });
    RefPtr<ViewAnimation> appear = effect("AppearDisappearAnimation", kOptionEntrance, 0.5f, { object({}) });
    {
        // The scheduler lives in this block alone. The second tap cuts the fly and starts the
        // appear, so the appear is still running when the block ends, while the test goes on
        // holding both effects.
        Ref<ViewAnimationScheduler> u = ViewAnimationScheduler::schedulerWithDelegate(nullptr);
        u->addAnimation(orphaned.get());
        u->addAnimation(appear.get());
        u->performNextAnimation();
        u->performNextAnimation();
    }
    // Once the scheduler is gone, an effect must not keep a pointer to it. Advancing the clock
    // afterwards lets the remaining ends arrive, which would reach a destroyed scheduler if the
    // link were still in place.
    EXPECT_EQ(orphaned->delegate(), nullptr);
    harness.advance(1);
}

// With no view there is no layer animation whose end could be reported. The effect has to report
// all the same, or the after-previous effect behind it would wait for good.
TEST_F(SlideBuildsTest, EffectsOfShapesWithoutViewsStillReport)
{
    Ref<UIView> after = object({});
    RefPtr<ViewAnimation> nowhere = effect("FlyInOutAnimation", kOptionEntrance, 0.5f, {});
    RefPtr<ViewAnimation> next = effect("FlyInOutAnimation", kOptionEntrance, 0.5f, { after }, kAfterPreviousStartType);
    Ref<ViewAnimationScheduler> s = ViewAnimationScheduler::schedulerWithDelegate(nullptr);
    s->addAnimation(nowhere.get());
    s->addAnimation(next.get());
    s->performNextAnimation();
    // The end does not come at once either: the empty effect takes its 0.5 s, so the follower's
    // timing is as if an object had been there.
    EXPECT_FALSE(next->started());
    harness.advance(0.6);
    EXPECT_TRUE(next->started()) << "the chain goes on behind an object with no view";
}

TEST_F(SlideBuildsTest, ZeroAndHugeDurationsStillAdvanceOnATap)
{
    // The middle value is the largest 32-bit number of milliseconds in seconds, about 4.3 million,
    // or close to 50 days. None of the three is waited for; the taps must move the slide on by
    // themselves, whatever the duration is.
    for (float duration : { 0.0f, float(0xFFFFFFFFu / 1000.0), NAN }) {
        SCOPED_TRACE(duration);
        Ref<UIView> v1 = object({}), v2 = object({});
        RefPtr<ViewAnimation> one = effect("FlyInOutAnimation", kOptionEntrance | kOptionFromLeft, duration, { v1 });
        RefPtr<ViewAnimation> two = effect("PeekInOutAnimation", kOptionEntrance | kOptionFromTop, duration, { v2 });
        Ref<ViewAnimationScheduler> s = ViewAnimationScheduler::schedulerWithDelegate(nullptr);
        s->addAnimation(one.get());
        s->addAnimation(two.get());
        s->performNextAnimation();
        s->performNextAnimation();
        EXPECT_TRUE(two->started());
        // The second tap ends the first effect and removes its animation from the view. With the
        // huge duration it would otherwise stay there for days.
        EXPECT_EQ(v1->animationCount(), 0u) << "the first group was brought to its end";
        s->stopAllAnimations();
        EXPECT_EQ(v2->animationCount(), 0u);
    }
}

// ---- Effect table ----

Ref<Animation> EngineAnimation(int32_t effect, int32_t group, uint32_t direction, uint32_t ms = 500)
{
    // The four values are what the effect table reads: the effect number, the group, the direction
    // word and the time in milliseconds. An animated property is added by the tests that need one.
    Ref<Animation> a = Animation::Create();
    a->SetEffectType_(effect);
    a->SetEffectGroupType_(group);
    a->SetEffectDirectionType_(direction);
    a->SetDuration_(ms);
    return a;
}

TEST(EffectTable, PartCases)
{
    {
        // Effect 49 is an appear. A text property by paragraph leaves the class as it is and
        // passes the paragraphs 2 and 4 on; the block after this one shows the same effect with a
        // property by character.
        Ref<Animation> a = EngineAnimation(49, 0, 0);
        Ref<AnimatedPropertyBase> p = AnimatedPropertyBase::Create(a.get());
        p->SetTextAnimationByParagraph_(2, 4);
        a->SetAnimatedProperty_(std::move(p));
        const ViewAnimationHelper::Params params = ViewAnimationHelper::getParamsForAnimation(*a);
        EXPECT_EQ(params.className, "AppearDisappearAnimation");
        EXPECT_TRUE(params.isTextAnimation);
        EXPECT_EQ(params.startParagraph, 2u);
        EXPECT_EQ(params.endParagraph, 4u);
    }
    {
        // By character the same effect becomes a fade on the whole object: the class changes and
        // the result is no longer a text animation, so the class depends on the property and not
        // on the effect number alone.
        Ref<Animation> a = EngineAnimation(49, 0, 0);
        Ref<AnimatedPropertyBase> p = AnimatedPropertyBase::Create(a.get());
        p->SetTextAnimationByCharacter_(2, 4);
        a->SetAnimatedProperty_(std::move(p));
        const ViewAnimationHelper::Params params = ViewAnimationHelper::getParamsForAnimation(*a);
        EXPECT_EQ(params.className, "FadeAnimation");
        EXPECT_FALSE(params.isTextAnimation);
    }
    // The options come from all three inputs. Group 0 adds the entrance bit, group 2 the exit bit
    // and group 1 neither, and group 3 turns the effect into a path: effect 14 is a fly in group 0
    // and a path in group 3. The direction is translated bit by bit, so 0x404 becomes centre plus
    // from left. An unknown effect number falls back to the fly.
    struct Case {
        int32_t effect, group;
        uint32_t direction;
        const char* className;
        uint32_t options;
    } cases[] = {
        { 1, 0, 0, "FlyInOutAnimation", kOptionEntrance },
        { 57, 1, 0x2, "FloatInOutAnimation", kOptionFromBottom },
        { 57, 1, 0x1, "FloatInOutAnimation", kOptionFromTop },
        { 14, 0, 0x404, "FlyInOutAnimation", kOptionEntrance | kOptionCenter | kOptionFromLeft },
        { 85, 2, 0x8020, "ZoomAnimation", kOptionExit | kOptionSlightly | kOptionOut },
        // The table gives each shape effect its shape.
        { 11, 0, 0, "ShapeAnimation", kOptionEntrance | kOptionShapeDiamond },
        { 30, 2, 0x20, "ShapeAnimation", kOptionExit | kOptionShapePlus | kOptionOut },
        { 33, 0, 0x10, "ShapeAnimation", kOptionEntrance | kOptionShapeBox | kOptionIn },
        { 34, 0, 0x10, "ShapeAnimation", kOptionEntrance | kOptionIn },
        { 14, 3, 0x4, "PathAnimation", kOptionFromLeft },
        { -1, 0, 0xFFFFFFFF, "FlyInOutAnimation", 0x400180FFu },
        { 0x7FFFFFFF, 7, 0, "FlyInOutAnimation", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        // The animation is a temporary that is gone at the end of this statement. The parameters
        // are returned by value, so they can be read afterwards.
        const ViewAnimationHelper::Params p
            = ViewAnimationHelper::getParamsForAnimation(*EngineAnimation(c.effect, c.group, c.direction));
        EXPECT_EQ(p.className, c.className);
        EXPECT_EQ(p.options, c.options) << std::hex << p.options;
    }
    // The engine counts in milliseconds and the effects in seconds, so 2500 becomes 2.5. A
    // duration of 0 stays 0 and is not replaced by a default.
    EXPECT_EQ(ViewAnimationHelper::getParamsForAnimation(*EngineAnimation(0, 0, 0, 2500)).duration, 2.5f);
    EXPECT_EQ(ViewAnimationHelper::getParamsForAnimation(*EngineAnimation(0, 0, 0, 0)).duration, 0.0f);
    // The file's repeat count reaches the effect; one the layer animations
    // cannot play (without end, past their cap) runs once.
    for (auto [count, played] : { std::pair { 2.0f, 2.0f }, { 0.5f, 0.5f }, { 1e6f, 1e6f }, { 1e9f, 1.0f },
             { Animation::kRepeatIndefinite, 1.0f } }) {
        Ref<Animation> a = EngineAnimation(85, 0, 0x10);
        a->SetRepeatCount_(count);
        EXPECT_EQ(ViewAnimationHelper::getParamsForAnimation(*a).repeatCount, played) << count;
        // Checked a second time on the finished effect, so a count that is right in the parameters
        // but lost when the effect is built would be noticed. No views are needed for that.
        RefPtr<ViewAnimation> effect = ViewAnimationHelper::animationWithAnime(*a, {}, std::nullopt);
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->repeatCount(), played) << count;
    }
    // NaN stands for "this effect has no amount". Effect 62 does take one, its scale, and without
    // a property it gets 0, so a reader of floatParam has to tell the two apart.
    EXPECT_TRUE(std::isnan(ViewAnimationHelper::getParamsForAnimation(*EngineAnimation(0, 0, 0)).floatParam));
    EXPECT_EQ(ViewAnimationHelper::getParamsForAnimation(*EngineAnimation(62, 1, 0)).floatParam, 0.0f)
        << "no property: 0";
}

TEST(EffectTable, AllRowsAndTheFallback)
{
    int rows = 0;
    // The loop starts below 0 and runs past the named effect types, so numbers outside the table
    // are asked for as well and must answer null.
    for (int32_t n = -2; n < 140; ++n) {
        const char* name = ViewAnimationHelper::classNameForEffectNumber(n);
        if (!name)
            continue;
        ++rows;
        const auto& names = BuiltinAnimation::classNames();
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << n;
        // Group 1 is used because the path group would replace the class whatever the row says.
        EXPECT_EQ(ViewAnimationHelper::getParamsForAnimation(*EngineAnimation(n, 1, 0)).className, name);
    }
    // The 54 rows and effect 3, the box.
    EXPECT_EQ(rows, 55);
    // Effect 3 has to give the same options as effect 33, including the box shape and the
    // direction.
    EXPECT_EQ(ViewAnimationHelper::getParamsForAnimation(*EngineAnimation(3, 0, 16)).options,
        ViewAnimationHelper::getParamsForAnimation(*EngineAnimation(33, 0, 16)).options);
    const std::pair<int32_t, const char*> spot[]
        = { { 0, "AppearDisappearAnimation" }, { 3, "ShapeAnimation" }, { 15, "FlyInOutAnimation" },
              { 28, "PeekInOutAnimation" }, { 69, "SpinAnimation" }, { 102, "SwivelAnimation" } };
    for (const auto& [n, name] : spot)
        EXPECT_STREQ(ViewAnimationHelper::classNameForEffectNumber(n), name);
}

TEST(EffectTable, ScaleAndSignedTurn)
{
    Ref<Animation> grow = EngineAnimation(62, 1, 0);
    Ref<AnimatedScale> scale = AnimatedScale::Create(grow.get());
    scale->SetByXPercentage_(1.5);
    grow->SetAnimatedProperty_(std::move(scale));
    // The amount is passed on as a ratio and is not divided by 100, in spite of the setter's name:
    // 1.5 goes in and 1.5 comes out.
    EXPECT_EQ(ViewAnimationHelper::getParamsForAnimation(*grow).floatParam, 1.5f);
    // One float carries both the size and the sense of the turn. Clockwise is positive and the
    // other way negative, so a turn of 3.0 arrives as 3 or -3, in the unit it was given.
    for (bool clockwise : { true, false }) {
        Ref<Animation> spin = EngineAnimation(69, 1, 0);
        Ref<AnimatedRotation> turn = AnimatedRotation::Create(spin.get());
        turn->SetBy_(3.0);
        turn->SetClockwise_(clockwise);
        spin->SetAnimatedProperty_(std::move(turn));
        EXPECT_EQ(ViewAnimationHelper::getParamsForAnimation(*spin).floatParam, clockwise ? 3.0f : -3.0f);
    }
}

TEST(EffectTable, NamesAndDirections)
{
    EXPECT_STREQ(ViewAnimationHelper::nameForEffectType(85), "AE_Zoom");
    EXPECT_STREQ(ViewAnimationHelper::nameForEffectType(57), "AE_Ascend");
    EXPECT_STREQ(ViewAnimationHelper::nameForEffectType(58), "AE_Revolve");
    EXPECT_STREQ(ViewAnimationHelper::nameForEffectType(97), "AE_Pinwheel");
    EXPECT_STREQ(ViewAnimationHelper::nameForEffectType(135), "AE_Custom");
    // The numbering has a gap: 93 lies inside the range 0 to 135 but has no name. Callers have to
    // expect null in the middle of the range and not just beyond its ends.
    EXPECT_EQ(ViewAnimationHelper::nameForEffectType(93), nullptr);
    EXPECT_EQ(ViewAnimationHelper::nameForEffectType(-1), nullptr);
    EXPECT_EQ(ViewAnimationHelper::nameForEffectType(136), nullptr);
    EXPECT_STREQ(ViewAnimationHelper::nameForClassType(3), "APC_MotionPath");
    EXPECT_EQ(ViewAnimationHelper::nameForClassType(6), nullptr);
    EXPECT_STREQ(ViewAnimationHelper::nameForStartType(2), "AST_AfterPrevious");
    EXPECT_EQ(ViewAnimationHelper::nameForStartType(-1), nullptr);
    // The word is taken apart from the lowest bit up: 0x5 is 0x1, top, and 0x4, left. An empty
    // word still gives the brackets.
    EXPECT_EQ(ViewAnimationHelper::nameForDirection(0x5), "(top|left)");
    EXPECT_EQ(ViewAnimationHelper::nameForDirection(0), "()");
    EXPECT_EQ(ViewAnimationHelper::nameForDirection(0x108000), "(slightly|eight)");
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

TEST(EffectTable, EveryKeyHasItsText)
{
    std::vector<std::string> keys;
    for (int32_t n = 0; n < 136; ++n)
        if (const char* key = ViewAnimationHelper::nameForEffectType(n))
            keys.push_back(key);
    keys.push_back("AE_Descend"); // 57's second key, for the effect moving down
    // The numbers 0 to 135 give 135 names, since 93 has none, and the extra key makes 136.
    EXPECT_EQ(keys.size(), 136u);
    // Unlike the effect loop, this one and the next do not test for null, because a std::string
    // cannot be made from a null pointer. The bounds must therefore stay within the class types
    // and start types that have a name.
    for (int32_t n = 0; n < 6; ++n)
        keys.push_back(ViewAnimationHelper::nameForClassType(n));
    for (int32_t n = 0; n < 3; ++n)
        keys.push_back(ViewAnimationHelper::nameForStartType(n));
    for (const std::string& key : keys) {
        RefPtr<String> utf16 = String::CreateFromUTF8Lossy(key);
        Ref<String> text = Bundle::LocalizedString(utf16->View(), u"Quv_Localizable");
        // A key without a text comes back as the key itself, so a difference between the two is
        // the sign that a text was found. Each key is checked, so one run names all that are
        // lacking.
        EXPECT_NE(text->UTF8(), key) << "no text for " << key;
    }
    EXPECT_EQ(Bundle::LocalizedString(u"AE_Fly_In", u"Quv_Localizable")->UTF8(), "Fly In");
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// Every peek direction, entrance and exit: the window over the resting
// place stays still while the view travels one and a half sizes.
TEST_F(SlideBuildsTest, PeekEveryDirectionKeepsItsWindow)
{
    // The final 0 is a peek with no direction, which moves vertically, so it is measured against
    // the height below.
    const uint32_t directions[] = { kOptionFromLeft, kOptionFromTop, kOptionFromRight, kOptionFromBottom, 0 };
    for (bool exit : { false, true })
        for (uint32_t direction : directions) {
            SCOPED_TRACE(std::string(exit ? "exit " : "entrance ") + optionBitNames(direction));
            Ref<UIView> view = object({ 400, 300, 200, 100 }); // centre (500, 350)
            RefPtr<ViewAnimation> peek
                = effect("PeekInOutAnimation", (exit ? kOptionExit : kOptionEntrance) | direction, 1, { view });
            peek->start();
            double travelled = 0;
            // Five samples, at 0, 0.25, 0.5, 0.75 and 0.99 s. The last step is 0.24 because the
            // mask is taken off when the effect ends at 1 s, and the loop reads the mask's
            // position.
            for (int step = 0; step <= 4; ++step) {
                const GraphicsPoint v = shown(*view), m = shown(*view->mask());
                EXPECT_NEAR((v.x - 100) + (m.x - 100), 400, 0.5) << step;
                EXPECT_NEAR((v.y - 50) + (m.y - 50), 300, 0.5) << step;
                // An entrance is farthest from its rest at the first sample and an exit at the
                // last one. Keeping the largest distance lets one check serve both.
                travelled = std::max(travelled, std::hypot(v.x - 500, v.y - 350));
                if (step < 3)
                    harness.advance(0.25);
                else if (step == 3)
                    harness.advance(0.24);
            }
            const bool horizontal = direction & (kOptionFromLeft | kOptionFromRight);
            // The full way is one and a half sizes, 1.5 * 200 = 300 across or 1.5 * 100 = 150
            // down. The threshold asks for more than 222 or 111, which an effect that stands still
            // could not reach even though its window would pass the checks above.
            EXPECT_GT(travelled, (horizontal ? 300 : 150) * 0.74) << "the view travels";
            peek->stop();
            view->removeFromSuperview();
        }
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// Motion paths with NaN points or a million points, and NaN or infinite
// scale and turn amounts, go through the table without a crash; the path
// keeps what the platform path takes of them.
TEST(EffectTable, HostilePathsAndAmounts)
{
    {
        // The path mixes a NaN start, an infinite point and a sound one. The class is still the
        // path effect: it follows from the group and does not depend on the points being usable.
        Ref<Animation> a = EngineAnimation(64, Animation::kClassMotionPath, 0);
        Ref<AnimatedMotion> motion = AnimatedMotion::Create(a.get(), 64, 0);
        Ref<KelmoPath> path = KelmoPath::Create();
        path->MoveToPoint(NAN, 0);
        path->LineToPoint(1, INFINITY);
        path->LineToPoint(0.5, 0.5);
        motion->SetPath_(RefPtr<KelmoPath>(path.get()));
        a->SetAnimatedProperty_(std::move(motion));
        const ViewAnimationHelper::Params p = ViewAnimationHelper::getParamsForAnimation(*a);
        EXPECT_EQ(p.className, "PathAnimation");
    }
    {
        Ref<Animation> a = EngineAnimation(64, Animation::kClassMotionPath, 0);
        Ref<AnimatedMotion> motion = AnimatedMotion::Create(a.get(), 64, 0);
        Ref<KelmoPath> path = KelmoPath::Create();
        path->MoveToPoint(0, 0);
        // The points go round within the unit square. With the opening move the path has 1,000,001
        // points, which is the upper limit checked below.
        for (int i = 0; i < 1000000; ++i)
            path->LineToPoint(i % 7 / 7.0, i % 5 / 5.0);
        motion->SetPath_(RefPtr<KelmoPath>(path.get()));
        a->SetAnimatedProperty_(std::move(motion));
        const ViewAnimationHelper::Params p = ViewAnimationHelper::getParamsForAnimation(*a);
        EXPECT_EQ(p.className, "PathAnimation");
        // The result may hold no path or fewer points than were put in, so the count is a ceiling
        // and is read when a path is there.
        if (p.path) {
            EXPECT_LE(p.path->GetPointCount(), 1000001u);
        }
    }
    for (double amount : { double(NAN), double(INFINITY), -double(INFINITY) }) {
        Ref<Animation> grow = EngineAnimation(62, 1, 0);
        Ref<AnimatedScale> scale = AnimatedScale::Create(grow.get());
        scale->SetByXPercentage_(amount);
        grow->SetAnimatedProperty_(std::move(scale));
        const float grown = ViewAnimationHelper::getParamsForAnimation(*grow).floatParam;
        // The amount goes through without being clamped: NaN stays NaN and an infinity stays
        // infinite. Code that uses floatParam must therefore be ready for values that are not
        // finite.
        EXPECT_TRUE(std::isnan(amount) ? std::isnan(grown) : std::isinf(grown));
        Ref<Animation> spin = EngineAnimation(69, 1, 0);
        Ref<AnimatedRotation> turn = AnimatedRotation::Create(spin.get());
        turn->SetBy_(amount);
        turn->SetClockwise_(false);
        spin->SetAnimatedProperty_(std::move(turn));
        const float turned = ViewAnimationHelper::getParamsForAnimation(*spin).floatParam;
        // Turning the other way flips the sign, so a positive infinity arrives as a negative one.
        // isinf accepts both signs, and NaN is still NaN after the change of sign.
        EXPECT_TRUE(std::isnan(amount) ? std::isnan(turned) : std::isinf(turned));
    }
}

} // namespace
} // namespace kelmo
