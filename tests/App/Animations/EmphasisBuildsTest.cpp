// The fade, zoom and turn builds, the emphasis builds and the motion path,
// driven on the harness's virtual clock: what each layer presents at its
// key times against the effect's formulas evaluated here (the named timing
// curves as CSS cubic Béziers solved by bisection), the ends each leaves,
// and hostile amounts and paths.

#include "App/Classes/Animations/Builds/EmphasisAnimations.h"
#include "App/Classes/Animations/Builds/FadeZoomTurnAnimations.h"
#include "App/Classes/Animations/Builds/PathAnimation.h"
#include "App/Classes/Animations/BuiltinAnimations.h"
#include "App/Classes/Animations/ViewAnimationHelper.h"
#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "Engine/Presentation/AnimatedProperties.h"
#include "Engine/Presentation/Animation.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kelmo {
namespace emphasis_builds_test {

constexpr double kPi = 3.14159265358979323846;

// A CSS cubic-bezier(x1, y1, x2, y2) at x, by bisection on the curve's x.
double CubicBezier(double x1, double y1, double x2, double y2, double x)
{
    // One coordinate of a Bézier whose end points are 0 and 1: the (1 − s)³ term has weight 0 and
    // drops out, and the s³ term has weight 1. The same lambda serves x and y because just the two
    // control values differ.
    auto coord = [](double a, double b, double s) {
        return 3 * a * s * (1 - s) * (1 - s) + 3 * b * s * s * (1 - s) + s * s * s;
    };
    double lo = 0, hi = 1;
    // Bisection works because x grows with s whenever both control x values lie in [0, 1], as they
    // do for the curves used here. Sixty halvings shrink the bracket to 2⁻⁶⁰, below what a double
    // can resolve next to 1, so no tolerance test is needed.
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (coord(x1, x2, mid) < x ? lo : hi) = mid;
    }
    return coord(y1, y2, (lo + hi) / 2);
}

// kSecondHalf: from through the first half of each run, to through the
// second.
enum class Ease { kLinear, kOut, kInOut, kSecondHalf };

double Eased(Ease ease, double u)
{
    switch (ease) {
    case Ease::kOut:
        return CubicBezier(0, 0, 0.58, 1, u);
    case Ease::kInOut:
        return CubicBezier(0.42, 0, 0.58, 1, u);
    case Ease::kSecondHalf:
        // A step rather than a ramp: at exactly half the run the value is already the end one. A
        // leg from 1 to 0 therefore shows 1 at u = 0.49 and 0 at u = 0.5.
        return u >= 0.5 ? 1 : 0;
    default:
        return u;
    }
}

// One property's run as the effect describes it.
struct Leg {
    std::string key; // "opacity", "scale", "scale.x", "rotation"
    double from, to;
    double legFactor = 1; // the leg's duration ÷ the effect's
    double repeatAdd = 0; // added to the effect's repeat count
    bool autoreverse = false;
    double offsetFactor = 0; // the time offset ÷ the effect's duration
    Ease ease = Ease::kLinear;
    // The wait before the run ÷ the effect's duration. Until it has passed, at() gives NaN; span()
    // leaves it out, so callers that want the time of the run's end add it themselves.
    double delayFactor = 0;

    // The whole run in seconds; an autoreversing leg counts twice per repeat. The swivel with d =
    // 2 and r = 1 gives 0.4 · 2 · 2 · 1.25 = 2 s, one duration exactly; with r = 2 it gives 3.6 s,
    // short of the 4 s its fade takes.
    double span(double d, double r) const { return legFactor * d * (autoreverse ? 2 : 1) * (r + repeatAdd); }
    // The value at elapsed t, or NaN outside the run.
    double at(double t, double d, double r) const
    {
        const double L = legFactor * d, s = span(d, r);
        t -= delayFactor * d;
        // The run is half open: at t = s the leg is already over. Callers that want the final
        // value must sample slightly before the end. A zero-length leg also leaves here, so the
        // division by L below never sees 0.
        if (t < 0 || t >= s)
            return NAN;
        // The offset moves the start into the run, and the part pushed past the end wraps round to
        // the beginning. The teeter with d = 2 starts at pos = 0.5, a quarter of the way through
        // its first leg; at t = 1.5 it reaches pos = 2, its far end.
        const double pos = std::fmod(t + offsetFactor * d, s);
        const double q = pos / L;
        const double leg = std::floor(q);
        double u = q - leg;
        // Odd legs are the way back, so their progress is mirrored before the easing is applied.
        // At q = 1.25 the leg is 1 and u turns from 0.25 into 0.75.
        if (autoreverse && std::fmod(leg, 2.0) == 1)
            u = 1 - u;
        return from + (to - from) * Eased(ease, u);
    }
};

// The defaults describe an object at rest: opaque, unscaled and unturned. StateAt starts from
// them, and the tests use a plain Expected to check that a finished build has left nothing behind.
// The angle is in radians.
struct Expected {
    double opacity = 1, sx = 1, sy = 1, angle = 0;
};

// Combines the legs into what the layer should present at elapsed time t. If two legs named the
// same property, the later one in the list would win.
Expected StateAt(const std::vector<Leg>& legs, double t, double d, double r)
{
    Expected e;
    for (const Leg& leg : legs) {
        const double v = leg.at(t, d, r);
        // Outside its run a leg has no say, so its property stays at rest. In the faded swivel
        // with two repeats, the flip ends at 1.8 durations while the fade goes on to 2, and the
        // expected scale in between is 1.
        if (std::isnan(v))
            continue;
        // Any key not matched by the first three branches is taken as a rotation, so a new kind of
        // key needs its own branch here.
        if (leg.key == "opacity")
            e.opacity = v;
        else if (leg.key == "scale")
            e.sx = e.sy = v;
        else if (leg.key == "scale.x")
            e.sx = v;
        else
            e.angle = v;
    }
    return e;
}

// Gives the legs of the exit form. The list is taken by value, so the caller's entrance legs stay
// as they are. The easing is kept, not mirrored: an entrance that eases out has an exit that eases
// out too.
std::vector<Leg> Swapped(std::vector<Leg> legs)
{
    // The swivel's exit starts at its own beginning.
    for (Leg& leg : legs) {
        std::swap(leg.from, leg.to);
        leg.offsetFactor = 0;
    }
    return legs;
}

class EmphasisBuildsTest : public ::testing::Test {
protected:
    // Declared before the slide, so it is constructed first and destroyed last: the clock and
    // window exist for as long as the slide does.
    UITestHarness harness;
    // The size matters to the expected numbers: the slide's centre (512, 384), the 768 points of
    // an entrance from below and the scaling of motion paths all follow from it.
    Ref<UIView> slide = UIView::Create({ 0, 0, 1024, 768 });

    void SetUp() override { harness.window().addSubview(*slide); }

    // Adds a fresh view to the slide. Expected places refer to the centre of the frame: { 100,
    // 200, 300, 150 } is centred at (250, 275). Loops remove the view again after each case, so no
    // case sees the animations of an earlier one.
    Ref<UIView> object(GraphicsRect frame)
    {
        Ref<UIView> view = UIView::Create(frame);
        slide->addSubview(*view);
        return view;
    }
    // Builds an effect by its class name, as a tap-started one. NaN is the default amount: a class
    // with a menu then falls back on its option bits, as the transparency cases show with 0.25 to
    // 1. The result can be null, so callers assert it before use in most tests.
    static RefPtr<ViewAnimation> effect(const std::string& name, uint32_t options, float duration, float repeat,
        ViewAnimation::Views views, float floatParam = NAN, RefPtr<GraphicsPath> path = nullptr)
    {
        return BuiltinAnimation::animationWithClassName(name, std::move(views), std::nullopt, nullptr, options, 0,
            duration, repeat, kOnTapStartType, floatParam, std::move(path), false, 0, 0);
    }
    // The presented opacity and the presented transform's 2-D part at the
    // media time.
    static void ExpectShows(CALayer& layer, double when, const Expected& e, const std::string& what)
    {
        SCOPED_TRACE(what);
        const CAValue o = layer.presentationValueForKeyPath("opacity", when);
        // A fatal assertion leaves just this helper, not the test that called it; it also forces
        // the void return type. Here it keeps the dereference below from touching a null pointer.
        ASSERT_TRUE(o.As<double>());
        EXPECT_NEAR(*o.As<double>(), e.opacity, 2e-4);
        const CAValue m = layer.presentationValueForKeyPath("transform", when);
        ASSERT_TRUE(m.As<CATransform3D>());
        const CATransform3D& t = *m.As<CATransform3D>();
        // The expected matrix is a scale followed by a turn, with row vectors: the first row is sx
        // · (cos, sin), the second sy · (−sin, cos). Scale 1 at π/2 gives rows (0, 1) and (−1, 0);
        // a swivel at sx = −1 with no turn gives m11 = −1 and m22 = 1.
        const double c = std::cos(e.angle), s = std::sin(e.angle);
        EXPECT_NEAR(t.m11, e.sx * c, 2e-4);
        EXPECT_NEAR(t.m12, e.sx * s, 2e-4);
        EXPECT_NEAR(t.m21, -e.sy * s, 2e-4);
        EXPECT_NEAR(t.m22, e.sy * c, 2e-4);
    }
    static GraphicsPoint ShownPlace(CALayer& layer, double when)
    {
        const CAValue p = layer.presentationValueForKeyPath("position", when);
        // A missing position becomes NaN, which fails every EXPECT_NEAR, even against another NaN.
        // The callers therefore need no check of their own.
        return p.As<GraphicsPoint>() ? *p.As<GraphicsPoint>() : GraphicsPoint { NAN, NAN };
    }
};

// Keeps the finished flag of each stop in order. The length of the list is what lets the tests
// demand exactly one report, rather than at least one.
class Reports final : public ViewAnimationDelegate {
public:
    void viewAnimationStopped(ViewAnimation&, bool finished) override { stops.push_back(finished); }
    std::vector<bool> stops;
};

// One row of the table of builds: the legs describe the entrance, or the sole form of an emphasis
// effect, and Swapped derives the exit from them.
struct BuildCase {
    const char* name;
    bool hasExit; // the exit swaps every from and to
    std::vector<Leg> legs;
    // The leg whose end is the end of the effect. It has to be the right one where the legs differ
    // in length: with two repeats and d = 2, the faded swivel's flip ends at 3.6 s but its fade,
    // index 1, at 4 s.
    size_t reporting; // index of the reporting leg
    // Extra sample times counted from the start, for moments the even samples would miss, such as
    // the turning points of an autoreverse. They are scaled by the duration but not by the repeat
    // count.
    std::vector<double> keyTimes; // own key times, in durations
    uint32_t options = 0;
    float floatParam = NAN;
    // True when the end value stays on the layer after the run and stop() then writes it into the
    // layer itself. The rows that set it have a single leg, which the tests rely on when they take
    // legs[0] for the end state.
    bool keepsEnd = false;
};

std::vector<BuildCase> WholeObjectBuilds()
{
    const Leg opacity { "opacity", 0, 1 };
    const Leg scale { "scale", 0, 1 };
    // Each pass lasts 0.4 of the duration, there and back 0.8, and the added quarter repeat makes
    // 1.25 · 0.8 = 1 duration for one run. The start a sixth in puts the first full width at 0.4 −
    // 1/6 ≈ 0.233 durations and the next mirrored extreme at about 0.633.
    const Leg swivel { "scale.x", -1, 1, 1 / 2.5, 0.25, true, 1.0 / 6, Ease::kInOut };
    // After the key, from and to, a leg's braces fill the duration factor, added repeats,
    // autoreverse, offset and easing in that order. Entrance turns end on whole turns (−2π, 0,
    // −4π), so the object arrives upright and the jump to its own transform afterwards is not
    // visible.
    std::vector<BuildCase> cases = {
        { "FadeAnimation", true, { opacity }, 0, {} },
        { "FadedZoomAnimation", true, { scale, opacity }, 1, {} },
        { "ExpandContractAnimation", true, { { "scale.x", 0.5, 1 }, opacity }, 1, {} },
        { "GrowShrinkAndTurnAnimation", true, { { "rotation", -3 * kPi / 2, -2 * kPi }, scale, opacity }, 2, {} },
        { "SpinnerAnimation", true,
            { { "rotation", 3 * kPi / 2, 0, 1, 0, false, 0, Ease::kOut },
                { "opacity", 0, 1, 1, 0, false, 0, Ease::kOut }, { "scale", 0, 1, 1, 0, false, 0, Ease::kOut } },
            2, {} },
        { "PinwheelAnimation", true,
            { { "rotation", -kPi, -4 * kPi }, { "opacity", 0, 1, 1, 0, false, 0, Ease::kOut },
                { "scale", 0, 1, 1, 0, false, 0, Ease::kOut } },
            2, {} },
        // The swivel's passes: 0.4 of a duration each, started a sixth in.
        { "FadedSwivelAnimation", true, { swivel, opacity }, 1, { 0.4 - 1.0 / 6, 0.8 - 1.0 / 6 } },
        { "SwivelAnimation", true, { swivel }, 0, { 0.4 - 1.0 / 6, 0.8 - 1.0 / 6 } },
        // The zoom's six choices; the place is checked apart.
        { "ZoomAnimation", true, { { "scale", 0, 1 } }, 0, {}, 0x40 },
        { "ZoomAnimation", true, { { "scale", 0, 1 } }, 0, {}, 0x8040 },
        { "ZoomAnimation", true, { { "scale", 0.5, 1 } }, 0, {}, 0x10040 },
        { "ZoomAnimation", true, { { "scale", 2, 1 } }, 0, {}, 0x80 },
        { "ZoomAnimation", true, { { "scale", 2, 1 } }, 0, {}, 0x88 },
        { "ZoomAnimation", true, { { "scale", 0.5, 1 } }, 0, {}, 0x10080 },
        // Emphasis: no exit form.
        { "GrowShrinkAnimation", false, { { "scale", 1, 1.5 } }, 0, {}, 0x10000000, 1.5f, true },
        { "GrowShrinkAnimation", false, { { "scale", 1, 0.5 } }, 0, {}, 0x4000000, 0.5f, true },
        { "SpinAnimation", false, { { "rotation", 0, kPi / 2 } }, 0, {}, 0, float(kPi / 2), true },
        { "SpinAnimation", false, { { "rotation", 0, -2 * kPi } }, 0, {}, 0xC000000, float(-2 * kPi), true },
        { "TransparencyAnimation", false, { { "opacity", 0.25, 0.25 } }, 0, {}, 0 },
        { "TransparencyAnimation", false, { { "opacity", 0.5, 0.5 } }, 0, {}, 0x4000000 },
        { "TransparencyAnimation", false, { { "opacity", 0.75, 0.75 } }, 0, {}, 0x8000000 },
        { "TransparencyAnimation", false, { { "opacity", 1, 1 } }, 0, {}, 0xC000000 },
        // The teeter returns at one duration (there and back in two).
        { "TeeterAnimation", false, { { "rotation", -0.06283186, 0.06283186, 1, 0, true, 0.25, Ease::kInOut } }, 0,
            { 0.75, 1.0, 1.75 } },
        // The pulse peaks at half its duration.
        { "PulseAnimation", false,
            { { "scale", 1, 1.05, 0.5, 0, true, 0, Ease::kInOut },
                { "opacity", 1, 0.75, 0.5, 0, true, 0, Ease::kInOut } },
            1, { 0.5 } },
        // Shown, hidden through the second half of each run, shown at the
        // end.
        { "BlinkAnimation", false, { { "opacity", 1, 0, 1, 0, false, 0, Ease::kSecondHalf } }, 0,
            { 0.49, 0.51, 1.01, 1.51 } },
    };
    return cases;
}

TEST_F(EmphasisBuildsTest, FramesFollowTheFormulas)
{
    // Two seconds and not one, so that a time in seconds and a time in durations differ and a
    // mix-up of the two shows as a wrong value.
    const double d = 2;
    for (const BuildCase& c : WholeObjectBuilds()) {
        for (bool exit : { false, true }) {
            if (exit && !c.hasExit)
                continue;
            for (float repeat : { 1.0f, 2.0f }) {
                const std::string what = std::string(c.name) + " options " + std::to_string(c.options)
                    + (exit ? " exit" : " entrance") + " repeat " + std::to_string(int(repeat));
                SCOPED_TRACE(what);
                Ref<UIView> view = object({ 100, 200, 300, 150 });
                // Builds without an exit form get neither the entrance nor the exit bit, just the
                // options of their row.
                const uint32_t options
                    = c.options | (exit ? uint32_t(kOptionExit) : (c.hasExit ? uint32_t(kOptionEntrance) : 0u));
                RefPtr<ViewAnimation> build = effect(c.name, options, float(d), repeat, { view }, c.floatParam);
                ASSERT_TRUE(build);
                Reports reports;
                build->setDelegate(&reports);
                const std::vector<Leg> legs = exit ? Swapped(c.legs) : c.legs;
                // Read before start(). The clock is virtual and moves when the harness advances
                // it, so this is also the media time at which the animations begin.
                const double t0 = CACurrentMediaTime();
                build->start();
                const double run = legs[c.reporting].span(d, repeat) + legs[c.reporting].delayFactor * d;
                std::vector<double> times;
                // The last sample stops at 0.999 because the run is half open: at exactly 1 the
                // formulas would already give the resting state.
                for (double f : { 0.0, 0.25, 0.5, 0.75, 0.999 })
                    times.push_back(f * run);
                for (double k : c.keyTimes)
                    times.push_back(k * d);
                // The samples are taken before the clock moves: the layer is asked what it will
                // present at later media times. They can therefore be in any order, and the key
                // times need not be sorted in.
                for (double t : times)
                    ExpectShows(*view, t0 + t, StateAt(legs, t, d, repeat), "t = " + std::to_string(t));
                // The small margin carries the clock past the end, so the effect has reported by
                // the time the next line counts the stops.
                harness.advance(run + 0.05);
                ASSERT_EQ(reports.stops.size(), 1u);
                EXPECT_TRUE(reports.stops[0]);
                if (!c.keepsEnd) {
                    // Back to the object's own values: the scheduler shows
                    // or hides it.
                    ExpectShows(*view, CACurrentMediaTime(), Expected {}, "after the run");
                    EXPECT_EQ(view->animationCount(), 0u);
                } else {
                    // Sampled a millionth before the end, since at the end itself the leg gives
                    // NaN. The error, at most 2π · 10⁻⁶, is far below the tolerance. Repeats start
                    // over and do not add up: a quarter spin run twice is kept at π/2, not at π.
                    Expected end = StateAt(legs, legs[0].span(d, repeat) * 0.999999, d, repeat);
                    ExpectShows(*view, CACurrentMediaTime(), end, "kept after the run");
                    build->stop();
                    // Written back on the layer, the animations gone.
                    EXPECT_EQ(view->animationCount(), 0u);
                    ExpectShows(*view, CACurrentMediaTime(), end, "kept after the stop");
                }
                view->removeFromSuperview();
            }
        }
    }
}

// An object turned on its slide (0.5 radians here) turns from and back to
// its own angle: the builds' turns add to it, at half the run and at the
// kept end alike.
TEST_F(EmphasisBuildsTest, TurnsAddToTheObjectsOwnTurn)
{
    const double d = 2, own = 0.5;
    for (const BuildCase& c : WholeObjectBuilds()) {
        SCOPED_TRACE(c.name);
        Ref<UIView> view = object({ 100, 200, 300, 150 });
        // The 2-D part is set to a pure turn, laid out as ExpectShows expects it: cosines on the
        // diagonal, sine in m12 and minus sine in m21.
        CATransform3D turned;
        turned.m11 = turned.m22 = std::cos(own);
        turned.m12 = std::sin(own);
        turned.m21 = -std::sin(own);
        view->layer().setTransform(turned);
        RefPtr<ViewAnimation> build = effect(
            c.name, c.options | (c.hasExit ? uint32_t(kOptionEntrance) : 0u), float(d), 1, { view }, c.floatParam);
        ASSERT_TRUE(build);
        const double t0 = CACurrentMediaTime();
        build->start();
        const double run = c.legs[c.reporting].span(d, 1) + c.legs[c.reporting].delayFactor * d;
        for (double f : { 0.5, 0.999 }) {
            Expected e = StateAt(c.legs, f * run, d, 1);
            // Turns about the same axis add, and the scale is applied before them, so the object's
            // own angle can simply be added. The quarter spin halfway through is at π/4 + 0.5 ≈
            // 1.285 radians, and its kept end is at π/2 + 0.5 ≈ 2.071.
            e.angle += own;
            ExpectShows(*view, t0 + f * run, e, "at " + std::to_string(f));
        }
        harness.advance(run + 0.05);
        // Called for every build. For those that keep their end it replaces the animation with a
        // written value; for the others the object must still be at its own angle afterwards.
        build->stop();
        Expected rest;
        rest.angle = own;
        if (c.keepsEnd) {
            rest = StateAt(c.legs, c.legs[0].span(d, 1) * 0.999999, d, 1);
            rest.angle += own;
        }
        ExpectShows(*view, CACurrentMediaTime(), rest, "after the run");
        view->removeFromSuperview();
    }
}

TEST_F(EmphasisBuildsTest, ZoomPlacesAndScalings)
{
    // The starting point is the slide's own rule with the reverse flag
    // clear for both forms: from the bottom, an entrance comes from
    // (x, y + H) and an exit goes to (x, −y).
    struct Case {
        // The row with options 0 expects the same as 0x40: growth from nothing, in place.
        uint32_t options;
        float scaling;
        GraphicsPoint start, exitEnd; // for a view centred at (250, 275)
    } cases[] = {
        { 0x40, 0, { 250, 275 }, { 250, 275 } },
        { 0x8040, 0, { 512, 384 }, { 512, 384 } },
        { 0x10040, 0.5f, { 250, 275 }, { 250, 275 } },
        { 0x80, 2, { 250, 275 }, { 250, 275 } },
        { 0x88, 2, { 250, 275 + 768 }, { 250, -275 } },
        { 0x10080, 0.5f, { 250, 275 }, { 250, 275 } },
        { 0, 0, { 250, 275 }, { 250, 275 } },
    };
    EXPECT_EQ(ZoomAnimation::optionsArray().size(), 6u);
    for (const Case& c : cases) {
        for (bool exit : { false, true }) {
            SCOPED_TRACE(std::to_string(c.options) + (exit ? " exit" : ""));
            Ref<UIView> view = object({ 100, 200, 300, 150 });
            RefPtr<ViewAnimation> build
                = effect("ZoomAnimation", c.options | (exit ? kOptionExit : kOptionEntrance), 1, 1, { view });
            ASSERT_TRUE(build);
            // The cast relies on the factory having made a ZoomAnimation for that name; the
            // scaling is the size at the far end of the zoom and is the same for entrance and
            // exit.
            EXPECT_EQ(static_cast<ZoomAnimation&>(*build).zoomScaling(), c.scaling);
            const double t0 = CACurrentMediaTime();
            build->start();
            const GraphicsPoint from = exit ? GraphicsPoint { 250, 275 } : c.start;
            const GraphicsPoint to = exit ? c.exitEnd : GraphicsPoint { 250, 275 };
            // The duration is 1, so each time is also the fraction of the way. For 0x88 the
            // entrance starts at y = 1043 and is at 659 halfway; the exit heads for −275 and is at
            // 0 halfway.
            for (double t : { 0.0, 0.5, 0.75 }) {
                const GraphicsPoint p = ShownPlace(*view, t0 + t);
                EXPECT_NEAR(p.x, from.x + (to.x - from.x) * t, 0.01) << t;
                EXPECT_NEAR(p.y, from.y + (to.y - from.y) * t, 0.01) << t;
            }
            harness.advance(1.05);
            const GraphicsPoint rest = ShownPlace(*view, CACurrentMediaTime());
            // Compared exactly: the zoom moves just the presented position, so the view's own
            // place must come back untouched, even after an exit that left the slide.
            EXPECT_EQ(rest.x, 250);
            EXPECT_EQ(rest.y, 275);
            view->removeFromSuperview();
        }
    }
}

TEST_F(EmphasisBuildsTest, MenusAndAmounts)
{
    // PercentValue over every amount field, with and without other bits.
    const std::pair<uint32_t, float> amounts[] = { { 0, 0.25f }, { 0x4000000, 0.5f }, { 0x8000000, 0.75f },
        { 0xC000000, 1.0f }, { 0x10000000, 1.5f }, { 0x14000000, 2.0f }, { 0x18000000, 4.0f }, { 0x1C000000, 0.25f } };
    for (const auto& [field, value] : amounts) {
        EXPECT_EQ(PercentValue(field), value) << field;
        // The exit and direction bits share the word with the amount, so PercentValue has to mask
        // them out before it picks a value.
        EXPECT_EQ(PercentValue(field | kOptionExit | kOptionFromLeft), value) << field;
    }
    EXPECT_EQ(GrowShrinkAnimation::optionsArray().size(), 4u);
    EXPECT_STREQ(SpinAnimation::optionsArray()[2].second, "!Full Spin!");
    EXPECT_EQ(TransparencyAnimation::optionsArray()[3].first, 0xC000000u);
    // The exit bit is dropped by the three with menus.
    Ref<UIView> view = object({ 0, 0, 10, 10 });
    for (const char* name : { "GrowShrinkAnimation", "SpinAnimation", "TransparencyAnimation" }) {
        // The amount bits must survive while the exit bit goes, which is why the table in
        // WholeObjectBuilds lists these three without an exit form.
        RefPtr<ViewAnimation> build = effect(name, kOptionExit | 0x4000000, 1, 1, { view });
        ASSERT_TRUE(build);
        EXPECT_EQ(build->effectiveOptions(), 0x4000000u) << name;
    }
}

// A transparency from a file shows the file's opacity, not the menu's 0.25:
// a file's 0 (fully transparent) too; without one the menu's amount.
TEST_F(EmphasisBuildsTest, TransparencyTakesTheFilesAmount)
{
    // An opacity counts when it was set and is a number from 0 to 1. Set to 0 it is shown as 0,
    // while unset, NaN, 7 and −1 fall back to the menu's 0.25.
    struct Case {
        double fileOpacity;
        float shown;
        bool given = true;
    } cases[] = { { 0.5, 0.5f }, { 0.3, 0.3f }, { 1.0, 1.0f }, { 0, 0.0f }, { 0, 0.25f, false }, { NAN, 0.25f },
        { 7, 0.25f }, { -1, 0.25f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileOpacity << (c.given ? " given" : " not given"));
        Ref<Animation> engine = Animation::Create();
        engine->SetEffectGroupType_(Animation::kClassEmphasis);
        // The emphasis group with this type must lead the helper to TransparencyAnimation; the
        // class name is asserted below, before the cast depends on it.
        engine->SetEffectType_(71);
        engine->SetDuration_(1000);
        Ref<AnimatedEffect> see = AnimatedEffect::Create(engine.get());
        // Left unset on purpose in one row: a stored 0 and a missing value show different
        // opacities, so the property has to remember whether it was assigned.
        if (c.given)
            see->SetOpacity_(c.fileOpacity);
        engine->SetAnimatedProperty_(std::move(see));
        Ref<UIView> view = object({ 0, 0, 10, 10 });
        RefPtr<ViewAnimation> build = ViewAnimationHelper::animationWithAnime(*engine, { view }, std::nullopt);
        ASSERT_TRUE(build);
        EXPECT_STREQ(build->className(), "TransparencyAnimation");
        EXPECT_FLOAT_EQ(static_cast<TransparencyAnimation&>(*build).opacityShown(), c.shown);
        const double t0 = CACurrentMediaTime();
        build->start();
        // opacityShown() tells what the effect has decided, this what the layer really presents;
        // both have to agree. The opacity is constant through the run, so the halfway point stands
        // for the rest.
        const CAValue o = view->presentationValueForKeyPath("opacity", t0 + 0.5);
        ASSERT_TRUE(o.As<double>());
        EXPECT_NEAR(*o.As<double>(), c.shown, 1e-6);
        build->stop();
        view->removeFromSuperview();
    }
}

// Amounts that are not numbers change nothing; huge ones stay finite on
// the layer; every run still reports once.
TEST_F(EmphasisBuildsTest, HostileAmountsRepeatsAndDurations)
{
    // Each row bends one or two of the inputs: an amount that is not finite, zero, negative or
    // huge, a repeat count below 1, or a duration of 0.
    struct Case {
        const char* name;
        float param;
        float repeat;
        float duration;
    } cases[] = {
        { "GrowShrinkAnimation", NAN, 1, 1 },
        { "GrowShrinkAnimation", INFINITY, 1, 1 },
        { "GrowShrinkAnimation", -INFINITY, 1, 1 },
        { "GrowShrinkAnimation", 0, 1, 1 },
        { "GrowShrinkAnimation", -2, 1, 1 },
        { "GrowShrinkAnimation", 1e9f, 1, 1 },
        { "SpinAnimation", NAN, 1, 1 },
        { "SpinAnimation", INFINITY, 1, 1 },
        { "SpinAnimation", 1e9f, 1, 1 },
        { "SpinAnimation", -3, 0, 1 },
        { "SpinAnimation", 1, 0.5f, 1 },
        { "TeeterAnimation", NAN, 0, 1 },
        { "PulseAnimation", NAN, 0.5f, 1 },
        { "BlinkAnimation", NAN, 1, 0 },
        { "FadeAnimation", NAN, 1, 0 },
        { "SwivelAnimation", NAN, 0.5f, 1 },
        { "ZoomAnimation", NAN, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.param) + " r " + std::to_string(c.repeat));
        Ref<UIView> view = object({ 10, 10, 100, 100 });
        RefPtr<ViewAnimation> build = effect(c.name, kOptionEntrance, c.duration, c.repeat, { view }, c.param);
        ASSERT_TRUE(build);
        Reports reports;
        build->setDelegate(&reports);
        build->start();
        const CAValue m = view->presentationValueForKeyPath("transform", CACurrentMediaTime() + 0.3);
        ASSERT_TRUE(m.As<CATransform3D>());
        EXPECT_TRUE(std::isfinite(m.As<CATransform3D>()->m11) && std::isfinite(m.As<CATransform3D>()->m12));
        // Long enough for the slowest row: the teeter goes there and back in two durations, here 2
        // s.
        harness.advance(2.5);
        EXPECT_EQ(reports.stops.size(), 1u);
        build->stop();
        // Reads the layer's own value, not the presented one, so it sees what the effect has left
        // behind after the stop.
        const CAValue kept = view->valueForKeyPath("transform");
        ASSERT_TRUE(kept.As<CATransform3D>());
        // Without a usable amount the scale must stay 1 and the turn 0, and both give m11 = 1.
        // Finite amounts such as −2 or 1e9 may leave another value, so they are not compared.
        if (std::isnan(c.param) || std::isinf(c.param)) {
            EXPECT_NEAR(kept.As<CATransform3D>()->m11, 1, 1e-9);
        }
        view->removeFromSuperview();
    }
}

// A repeat count of 10⁹ is beyond what the layer animations take: each
// runs one iteration and the effect reports; the stop leaves
// finite values and no animation.
TEST_F(EmphasisBuildsTest, HugeRepeatCountsPlayOnceAndStopCleanly)
{
    for (const char* name : { "SwivelAnimation", "TeeterAnimation", "PulseAnimation", "GrowShrinkAnimation",
             "SpinAnimation", "PathAnimation" }) {
        SCOPED_TRACE(name);
        Ref<UIView> view = object({ 10, 10, 100, 100 });
        Ref<GraphicsPath> path = GraphicsPath::Create();
        path->MoveTo(0, 0);
        path->LineTo(0.1, 0.1);
        // Every class gets the same amount and path, so one call serves the whole list.
        RefPtr<ViewAnimation> build = effect(name, kOptionEntrance, 1, 1e9f, { view }, 2.0f, path);
        ASSERT_TRUE(build);
        Reports reports;
        build->setDelegate(&reports);
        build->start();
        // Taken literally, the repeat count would keep the effect running for 10⁹ seconds. 3.3 s
        // covers a single iteration of each, the teeter's 2 s included, so a report by now shows
        // that the count was not followed.
        harness.advance(3.3);
        EXPECT_EQ(reports.stops.size(), 1u);
        build->stop();
        EXPECT_EQ(view->animationCount(), 0u);
        const CAValue m = view->valueForKeyPath("transform");
        ASSERT_TRUE(m.As<CATransform3D>());
        EXPECT_TRUE(std::isfinite(m.As<CATransform3D>()->m11));
        EXPECT_TRUE(std::isfinite(view->position().x));
        view->removeFromSuperview();
    }
}

// ---- Motion path ----

// Run twice, every class shows in its second run what it showed in its
// first (one run of the teeter is there and back, two durations), and
// reports once, after both. Not the swivels: their flip makes 2.25 passes in
// 1.8 durations (FramesFollowTheFormulas).
TEST_F(EmphasisBuildsTest, TheSecondRunRepeatsTheFirst)
{
    struct Case {
        const char* name;
        bool hasExit;
        // Sets the distance between matching moments of the two runs. With d = 2 it is 2 s for
        // most classes and 4 s for the teeter.
        double runs; // durations per run
        float floatParam;
    } cases[] = {
        { "FadeAnimation", true, 1, NAN },
        { "FadedZoomAnimation", true, 1, NAN },
        { "SpinnerAnimation", true, 1, NAN },
        { "PinwheelAnimation", true, 1, NAN },
        { "ZoomAnimation", true, 1, NAN },
        { "ExpandContractAnimation", true, 1, NAN },
        { "GrowShrinkAndTurnAnimation", true, 1, NAN },
        { "FloatInOutAnimation", true, 1, NAN },
        { "RiseSinkAnimation", true, 1, NAN },
        { "SpiralInOutAnimation", true, 1, NAN },
        { "CenterRevolveAnimation", true, 1, NAN },
        { "CurveUpDownAnimation", true, 1, NAN },
        { "BoomerangAnimation", true, 1, NAN },
        { "BounceAnimation", true, 1, NAN },
        { "CreditsAnimation", true, 1, NAN },
        { "FloatAnimation", true, 1, NAN },
        { "GrowShrinkAnimation", false, 1, 1.5f },
        { "SpinAnimation", false, 1, float(kPi / 2) },
        { "TransparencyAnimation", false, 1, NAN },
        { "TeeterAnimation", false, 2, NAN },
        { "PulseAnimation", false, 1, NAN },
        { "BlinkAnimation", false, 1, NAN },
        { "PathAnimation", false, 1, NAN },
    };
    Ref<GraphicsPath> path = GraphicsPath::Create();
    path->MoveTo(0, 0);
    // A curve that sets off to the right and arrives heading down, so both coordinates change and
    // the second run has to repeat a bend, not just a straight line.
    path->QuadTo(0.3, 0, 0.3, 0.25);
    const double d = 2;
    for (const Case& c : cases) {
        for (bool exit : { false, true }) {
            if (exit && !c.hasExit)
                continue;
            SCOPED_TRACE(std::string(c.name) + (exit ? " exit" : ""));
            Ref<UIView> view = object({ 100, 200, 300, 150 });
            const uint32_t options = c.hasExit ? uint32_t(exit ? kOptionExit : kOptionEntrance) : 0u;
            RefPtr<ViewAnimation> build = effect(c.name, options, float(d), 2, { view }, c.floatParam, path);
            ASSERT_TRUE(build);
            Reports reports;
            build->setDelegate(&reports);
            const double t0 = CACurrentMediaTime(), run = c.runs * d;
            build->start();
            int changed = 0;
            // The fractions keep clear of 0 and 1, where one run ends and the next begins and a
            // sample could belong to either.
            for (double f : { 0.1, 0.25, 0.5, 0.75, 0.9 }) {
                // At f = 0.25 with d = 2 the pair is 0.5 s and 2.5 s after the start; for the
                // teeter it is 1 s and 5 s.
                const double first = t0 + f * run, second = first + run;
                SCOPED_TRACE(f);
                const CAValue o1 = view->layer().presentationValueForKeyPath("opacity", first);
                const CAValue o2 = view->layer().presentationValueForKeyPath("opacity", second);
                ASSERT_TRUE(o1.As<double>() && o2.As<double>());
                EXPECT_NEAR(*o1.As<double>(), *o2.As<double>(), 1e-6);
                const CAValue m1 = view->layer().presentationValueForKeyPath("transform", first);
                const CAValue m2 = view->layer().presentationValueForKeyPath("transform", second);
                ASSERT_TRUE(m1.As<CATransform3D>() && m2.As<CATransform3D>());
                const CATransform3D &a = *m1.As<CATransform3D>(), &b = *m2.As<CATransform3D>();
                for (auto [x, y] : { std::pair { a.m11, b.m11 }, { a.m12, b.m12 }, { a.m21, b.m21 }, { a.m22, b.m22 } })
                    EXPECT_NEAR(x, y, 1e-6);
                const GraphicsPoint p1 = ShownPlace(view->layer(), first), p2 = ShownPlace(view->layer(), second);
                EXPECT_NEAR(p1.x, p2.x, 1e-6);
                EXPECT_NEAR(p1.y, p2.y, 1e-6);
                // The first run shows something other than the object at
                // rest (the check compares runs, not two rests).
                changed += std::fabs(*o1.As<double>() - 1) > 1e-3 || std::fabs(a.m11 - 1) > 1e-3
                    || std::fabs(a.m12) > 1e-3 || std::fabs(p1.x - 250) > 1e-3 || std::fabs(p1.y - 275) > 1e-3;
            }
            EXPECT_GT(changed, 0);
            // Brackets the report: nothing may have come 0.05 s before the end of the second run,
            // and exactly one stop 0.05 s after it. For d = 2 these are 3.95 s and 4.05 s, so a
            // report after the first run would be caught.
            harness.advance(2 * run - 0.05);
            EXPECT_TRUE(reports.stops.empty());
            harness.advance(0.1);
            EXPECT_EQ(reports.stops.size(), 1u);
            build->stop();
            view->removeFromSuperview();
        }
    }
}

TEST_F(EmphasisBuildsTest, PathMovesByTheSlideSizePacedAndKeepsItsEnd)
{
    // Half the slide's width to the right, then a quarter of its height
    // down: 512 + 192 points, paced, so the corner comes at 512 / 704.
    Ref<GraphicsPath> path = GraphicsPath::Create();
    // Path coordinates are fractions of the slide's size and are taken as offsets from the
    // object's place, so the path starts at (0, 0) wherever the object stands.
    path->MoveTo(0, 0);
    path->LineTo(0.5, 0);
    path->LineTo(0.5, 0.25);
    Ref<UIView> view = object({ 100, 200, 40, 40 });
    RefPtr<ViewAnimation> build = effect("PathAnimation", kOptionEntrance, 2, 1, { view }, NAN, path);
    ASSERT_TRUE(build);
    Reports reports;
    build->setDelegate(&reports);
    const double t0 = CACurrentMediaTime();
    build->start();
    const double total = 512 + 192;
    for (double f : { 0.0, 0.25, 0.5, 0.75, 0.9 }) {
        const double s = f * total;
        // Paced means that equal times cover equal distances, whichever segment they fall in. The
        // view is centred at (120, 220); at f = 0.75 it has covered 528 points, 16 of them past
        // the corner, and stands at (632, 236).
        const GraphicsPoint expect
            = s <= 512 ? GraphicsPoint { 120 + s, 220 } : GraphicsPoint { 120 + 512, 220 + (s - 512) };
        const GraphicsPoint p = ShownPlace(*view, t0 + 2 * f);
        EXPECT_NEAR(p.x, expect.x, 0.01) << f;
        EXPECT_NEAR(p.y, expect.y, 0.01) << f;
    }
    harness.advance(2.05);
    ASSERT_EQ(reports.stops.size(), 1u);
    GraphicsPoint p = ShownPlace(*view, CACurrentMediaTime());
    EXPECT_NEAR(p.x, 632, 1e-6);
    EXPECT_NEAR(p.y, 412, 1e-6);
    build->stop();
    EXPECT_EQ(view->animationCount(), 0u);
    // The presented place was checked before the stop; this is the view's own position, which must
    // now hold the end without any animation.
    EXPECT_NEAR(view->position().x, 632, 1e-6);
    EXPECT_NEAR(view->position().y, 412, 1e-6);
    // The effect's own path is unchanged.
    EXPECT_EQ(build->path()->GetPoints()[1].x, 0.5);
}

TEST_F(EmphasisBuildsTest, UnusablePathsStandStillAndReport)
{
    std::vector<RefPtr<GraphicsPath>> paths;
    paths.push_back(nullptr);
    paths.push_back(GraphicsPath::Create());
    Ref<GraphicsPath> one = GraphicsPath::Create();
    // A lone point away from the origin: it must not pull the object to its own coordinates.
    one->MoveTo(0.2, 0.2);
    paths.push_back(one);
    Ref<GraphicsPath> nan = GraphicsPath::Create();
    nan->MoveTo(0, 0);
    nan->LineTo(NAN, 0.5);
    paths.push_back(nan);
    Ref<GraphicsPath> huge = GraphicsPath::Create();
    huge->MoveTo(0, 0);
    // The value is finite, but times the slide's width of 1024 it exceeds the largest double, so
    // the overflow arises in the scaling and not in the path itself.
    huge->LineTo(1e308, 0);
    paths.push_back(huge);
    Ref<GraphicsPath> many = GraphicsPath::Create();
    many->MoveTo(0, 0);
    // The points cycle through a small grid, so the coordinates stay below 1 while their number is
    // what strains the effect.
    for (int i = 0; i < 1000000; ++i)
        many->LineTo(i % 7 / 7.0, i % 5 / 5.0);
    paths.push_back(many);
    Ref<GraphicsPath> closed = GraphicsPath::Create();
    closed->MoveTo(0, 0);
    closed->LineTo(0.1, 0);
    closed->LineTo(0.1, 0.1);
    closed->LineTo(0, 0);
    paths.push_back(closed);
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(i);
        Ref<UIView> view = object({ 100, 200, 40, 40 });
        RefPtr<ViewAnimation> build = effect("PathAnimation", 0, 1, 1, { view }, NAN, paths[i]);
        ASSERT_TRUE(build);
        Reports reports;
        build->setDelegate(&reports);
        build->start();
        const GraphicsPoint mid = ShownPlace(*view, CACurrentMediaTime() + 0.5);
        EXPECT_TRUE(std::isfinite(mid.x) && std::isfinite(mid.y));
        harness.advance(1.05);
        EXPECT_EQ(reports.stops.size(), 1u);
        build->stop();
        // A path of one point, an unusable one and the closed one end in
        // place; the million points end where the last one lies; the huge
        // one ends somewhere finite.
        const GraphicsPoint end = view->position();
        // Told apart by pointer, since the expected end depends on which path was used. The null
        // entry matches neither and falls into the last branch.
        if (paths[i].get() == huge.get()) {
            EXPECT_TRUE(std::isfinite(end.x) && std::isfinite(end.y));
        } else if (paths[i].get() == many.get()) {
            // The index of the last point added. 999999 leaves 0 when divided by 7 and 4 when
            // divided by 5, so the view ends at x = 120 and y = 220 + 0.8 · 768 = 834.4.
            const int last = 999999;
            EXPECT_NEAR(end.x, 120 + last % 7 / 7.0 * 1024, 1e-3);
            EXPECT_NEAR(end.y, 220 + last % 5 / 5.0 * 768, 1e-3);
        } else {
            EXPECT_NEAR(end.x, 120, 1e-6);
            EXPECT_NEAR(end.y, 220, 1e-6);
        }
        view->removeFromSuperview();
    }
}

// A zero-width superview scales every path to a vertical line.
TEST_F(EmphasisBuildsTest, PathOnAZeroWidthSuperview)
{
    // The path is scaled by the view's direct superview, not by the slide: with a width of 0 each
    // horizontal offset becomes 0, while the height still gives 0.5 · 768 = 384.
    Ref<UIView> thin = UIView::Create({ 0, 0, 0, 768 });
    slide->addSubview(*thin);
    Ref<UIView> view = UIView::Create({ 0, 0, 10, 10 });
    thin->addSubview(*view);
    Ref<GraphicsPath> path = GraphicsPath::Create();
    path->MoveTo(0, 0);
    path->LineTo(0.5, 0.5);
    RefPtr<ViewAnimation> build = effect("PathAnimation", 0, 1, 1, { view }, NAN, path);
    build->start();
    harness.advance(1.05);
    build->stop();
    // The view's centre starts at (5, 5). Had the slide's width been used, x would be 517.
    EXPECT_NEAR(view->position().x, 5, 1e-9);
    EXPECT_NEAR(view->position().y, 5 + 384, 1e-9);
}

} // namespace emphasis_builds_test
} // namespace kelmo
