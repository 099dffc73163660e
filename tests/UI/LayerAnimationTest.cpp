// Property animations on layers: timing, values by key path, presentation
// values sampled on the harness's virtual clock, delegates and removal,
// display links, 4×4 transforms and layers drawn under perspective.

#include "Platform/UI/CAAnimation.h"
#include "Platform/UI/CALayer.h"
#include "Platform/UI/CAShapeLayer.h"
#include "Platform/UI/UITestHarness.h"
#include "tests/UI/CurveReference.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace kelmo {
namespace {

constexpr double kTurn = 3.14159265358979323846; // half a turn: π

double Number(const CAValue& v)
{
    // A value of another kind, or none, becomes NaN. NaN is equal to nothing and near nothing, so
    // the comparison in the test fails instead of a null pointer being read.
    const double* d = v.As<double>();
    return d ? *d : NAN;
}

// Writes down every callback.
class LoggingDelegate final : public CAAnimationDelegate {
public:
    // The constructor is private, so instances come from here and are held by Ref from the start.
    // The log is a borrowed pointer: the vector has to outlive any animation that may still report
    // to it.
    static Ref<LoggingDelegate> Create(std::vector<std::string>* log, std::string name)
    {
        return adoptRef(new LoggingDelegate(log, std::move(name)));
    }
    void animationDidStart(CAAnimation&) override
    {
        // The entry is written before onStart runs, so whatever the hook sets off is logged after
        // it, as in "other start", "other stop no".
        log->push_back(name + " start");
        if (onStart)
            onStart();
    }
    void animationDidStop(CAAnimation&, bool finished) override
    {
        log->push_back(name + (finished ? " stop yes" : " stop no"));
        if (onStop)
            onStop();
    }
    std::vector<std::string>* log;
    std::string name;
    // Optional hooks for tests that change layers or animations from inside a callback; an empty
    // one is skipped.
    std::function<void()> onStart, onStop;

private:
    LoggingDelegate(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) { }
};

// The setters' results are dropped here. Tests about refused values therefore build the animation
// themselves and look at what each setter returns.
Ref<CABasicAnimation> Basic(const std::string& keyPath, CAValue from, CAValue to, double duration)
{
    Ref<CABasicAnimation> a = CABasicAnimation::animationWithKeyPath(keyPath);
    a->setFromValue(std::move(from));
    a->setToValue(std::move(to));
    a->setDuration(duration);
    return a;
}

using test::BezierByBisection;

// Checks the solver against a separate one that finds the curve's parameter by bisection, so an
// error in the solver's own method cannot hide in the expected values.
TEST(LayerAnimationTiming, NamedCurvesMatchTheirBeziers)
{
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
    } cases[] = {
        { "linear", 0, 0, 1, 1 },
        { "easeIn", 0.42, 0, 1, 1 },
        { "easeOut", 0, 0, 0.58, 1 },
        { "easeInEaseOut", 0.42, 0, 0.58, 1 },
        { "default", 0.25, 0.1, 0.25, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<CAMediaTimingFunction> f = CAMediaTimingFunction::functionWithName(c.name);
        ASSERT_TRUE(f);
        // 51 samples, with both ends among them: i = 0 gives x = 0 and i = 50 gives x = 1.
        for (int i = 0; i <= 50; ++i) {
            const double x = i / 50.0;
            EXPECT_NEAR(f->solve(x), BezierByBisection(c.x1, c.y1, c.x2, c.y2, x), 1e-6) << x;
        }
    }
    // An unknown name yields null, not a fallback curve.
    EXPECT_FALSE(CAMediaTimingFunction::functionWithName("bouncy"));
    // x outside [0, 1] would not be a function of time.
    EXPECT_FALSE(CAMediaTimingFunction::functionWithControlPoints(-0.1, 0, 1, 1));
    EXPECT_FALSE(CAMediaTimingFunction::functionWithControlPoints(0.2, NAN, 1, 1));
    // y may overshoot.
    RefPtr<CAMediaTimingFunction> back = CAMediaTimingFunction::functionWithControlPoints(0.3, -0.5, 0.7, 1.5);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->solve(0.9), BezierByBisection(0.3, -0.5, 0.7, 1.5, 0.9), 1e-6);
    // With control heights of -0.5 and 1.5 the curve has already passed its target at x = 0.9,
    // where it is about 1.08. The result must not be clamped to 1.
    EXPECT_GT(back->solve(0.9), 1);
}

// Damping 1.0 is still accepted, while 0, which would swing for ever, and 1.5 are refused. Both
// ends are compared exactly, so an animation starts and lands on its true values and not merely
// near them.
TEST(LayerAnimationTiming, SpringStartsWithItsVelocityAndSettles)
{
    for (double zeta : { 0.3, 0.7, 1.0 }) {
        for (double v0 : { 0.0, 2.0 }) {
            SCOPED_TRACE(zeta);
            RefPtr<CAMediaTimingFunction> f = CAMediaTimingFunction::springWithDamping(zeta, v0);
            ASSERT_TRUE(f);
            EXPECT_EQ(f->solve(0), 0);
            EXPECT_EQ(f->solve(1), 1);
            const double h = 1e-6;
            // The curve starts at 0, so solve(h) / h is its slope there, which must be the initial
            // velocity that was asked for.
            EXPECT_NEAR(f->solve(h) / h, v0, 1e-2);
            // Just before the end the spring has to be within 0.01 of the target, or the exact 1
            // at the end would show as a jump.
            EXPECT_NEAR(f->solve(0.999), 1, 1e-2);
        }
    }
    // Under-damped springs overshoot.
    RefPtr<CAMediaTimingFunction> loose = CAMediaTimingFunction::springWithDamping(0.3, 0);
    double peak = 0;
    for (int i = 0; i < 1000; ++i)
        peak = std::max(peak, loose->solve(i / 1000.0));
    // The textbook overshoot for a damping ratio of 0.3 is e^(−0.3π / √(1 − 0.09)), about 0.37,
    // which puts the peak near 1.37 and leaves 1.2 with room to spare.
    EXPECT_GT(peak, 1.2);
    EXPECT_FALSE(CAMediaTimingFunction::springWithDamping(0, 0));
    EXPECT_FALSE(CAMediaTimingFunction::springWithDamping(1.5, 0));
    EXPECT_FALSE(CAMediaTimingFunction::springWithDamping(0.5, INFINITY));
}

TEST(LayerAnimationTiming, PhasesFillsRepeatsAndReversal)
{
    // Local time is layer time − begin; duration 1 from 0 to 1 (linear).
    struct Case {
        const char* what;
        // 0 stands for a single run, as the "middle" and "end" rows show. With autoreverse one
        // repeat is the way out and back, so 1.5 repeats of a 1 second animation last 3 seconds
        // and 1.25 repeats last 2.5.
        double repeat;
        bool autoreverse;
        CAFillMode fill;
        double at;
        // The run takes in its start but not its end: at 0 there is an effect without any fill, at
        // 1 there is one only with a forwards fill.
        bool effect;
        // Where the run stopped is what a fill holds. 2.5 repeats freeze halfway, at 0.5; 3
        // repeats freeze at 1, where a plain remainder of 3 by 1 would give 0. Reversed, 1.25
        // repeats end halfway through the third leg, which runs forwards again: 0.5. Not compared
        // when no effect is expected.
        double progress;
    } cases[] = {
        { "before, no fill", 0, false, CAFillMode::kRemoved, -0.5, false, 0 },
        { "before, backwards", 0, false, CAFillMode::kBackwards, -0.5, true, 0 },
        { "before, both", 0, false, CAFillMode::kBoth, -0.5, true, 0 },
        { "before, forwards", 0, false, CAFillMode::kForwards, -0.5, false, 0 },
        { "start", 0, false, CAFillMode::kRemoved, 0, true, 0 },
        { "middle", 0, false, CAFillMode::kRemoved, 0.25, true, 0.25 },
        { "end, no fill", 0, false, CAFillMode::kRemoved, 1, false, 1 },
        { "end, forwards", 0, false, CAFillMode::kForwards, 1, true, 1 },
        { "after, both", 0, false, CAFillMode::kBoth, 7, true, 1 },
        { "second repeat", 2.5, false, CAFillMode::kRemoved, 1.25, true, 0.25 },
        { "fractional end", 2.5, false, CAFillMode::kForwards, 2.5, true, 0.5 },
        { "whole end", 3, false, CAFillMode::kForwards, 3, true, 1 },
        { "reverse leg", 0, true, CAFillMode::kRemoved, 1.25, true, 0.75 },
        { "reversed end", 0, true, CAFillMode::kForwards, 2, true, 0 },
        { "reverse, 1.5 repeats, third leg", 1.5, true, CAFillMode::kRemoved, 2.25, true, 0.25 },
        { "reverse, 1.5 repeats, end", 1.5, true, CAFillMode::kForwards, 3, true, 1 },
        { "reverse, 1.25 repeats, end", 1.25, true, CAFillMode::kForwards, 2.5, true, 0.5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<CAAnimation> a = CAAnimation::animation();
        a->setBeginTime(10);
        a->setDuration(1);
        a->setRepeatCount(c.repeat);
        a->setAutoreverses(c.autoreverse);
        a->setFillMode(c.fill);
        // Starting at 10 makes sure the begin time is really subtracted, and keeps the "before"
        // rows at a positive time, 9.5.
        const CAAnimation::State s = a->stateAtTime(10 + c.at);
        EXPECT_EQ(s.hasEffect, c.effect);
        if (c.effect) {
            EXPECT_NEAR(s.progress, c.progress, 1e-12);
        }
    }
}

TEST(LayerAnimationTiming, SpeedAndTimeOffsetAndRefusals)
{
    Ref<CAAnimation> a = CAAnimation::animation();
    a->setBeginTime(1);
    a->setDuration(2);
    a->setSpeed(2);
    a->setTimeOffset(0.5);
    // local = (2 − 1) × 2 = 2 → past the end; the offset does not shorten
    // the run.
    EXPECT_EQ(a->stateAtTime(2).phase, CAAnimation::Phase::kAfter);
    // Local time is (1.25 − 1) × 2 = 0.5; with the offset of 0.5 that shows second 1 of 2, a
    // progress of 0.5.
    EXPECT_NEAR(a->stateAtTime(1.25).progress, 0.5, 1e-12);
    // local 1.8 shows 1.8 + 0.5 wrapped round the span of 2: 0.3 of 2.
    EXPECT_EQ(a->stateAtTime(1.9).phase, CAAnimation::Phase::kActive);
    EXPECT_NEAR(a->stateAtTime(1.9).progress, 0.15, 1e-12);
    // Refused values keep the old ones.
    for (double bad : { double(NAN), double(INFINITY), -double(INFINITY), -1.0, 1e300 }) {
        EXPECT_FALSE(a->setDuration(bad));
        EXPECT_FALSE(a->setRepeatCount(bad));
        EXPECT_FALSE(a->setSpeed(bad));
    }
    for (double bad : { double(NAN), double(INFINITY), 1e300 }) {
        EXPECT_FALSE(a->setBeginTime(bad));
        EXPECT_FALSE(a->setTimeOffset(bad));
    }
    EXPECT_EQ(a->duration(), 2);
    EXPECT_EQ(a->speed(), 2);
    EXPECT_EQ(a->beginTime(), 1);
    EXPECT_EQ(a->timeOffset(), 0.5);
    Ref<CABasicAnimation> b = CABasicAnimation::animationWithKeyPath("opacity");
    EXPECT_FALSE(b->setFromValue(NAN));
    EXPECT_FALSE(b->setToValue(GraphicsPoint { 0, INFINITY }));
    CATransform3D nan;
    // One bad entry among the sixteen is enough for the whole matrix to be refused.
    nan.m34 = NAN;
    EXPECT_FALSE(b->setToValue(nan));
    // A refused value is not stored in part either: the animation still has no from value.
    EXPECT_TRUE(b->fromValue().IsNone());
}

// Transforms.

CATransform3D Perspective(double d)
{
    CATransform3D p;
    p.m34 = -1 / d;
    return p;
}

void ExpectTransformNear(const CATransform3D& a, const CATransform3D& b, double tolerance)
{
    const auto u = a.Values(), v = b.Values();
    // Compares entry by entry, so a failure names the entry that is off.
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR(u[i], v[i], tolerance) << "entry " << i;
}

// Concat(a, b) applies a first and b second. The tests further down build their expected matrices
// on this order, so changing it would break them as well.
TEST(LayerTransform3D, ComposesInRowVectorOrder)
{
    // First a scale, then a translation: the translation is not scaled.
    const CATransform3D m = CATransform3D::Concat(CATransform3D::Scaling(2, 3, 1), CATransform3D::Translation(5, 7, 0));
    // In the other order the shift would have been scaled too, giving 2 × 5 = 10 here.
    EXPECT_EQ(m.m41, 5);
    EXPECT_EQ(m.m42, 7);
    EXPECT_EQ(m.m11, 2);
    // A quarter turn about z takes +x to +y (y down on screen: clockwise).
    const CATransform3D r = CATransform3D::Rotation(kTurn / 2, 0, 0, 1);
    EXPECT_NEAR(r.m11, 0, 1e-12);
    EXPECT_NEAR(r.m12, 1, 1e-12);
    EXPECT_NEAR(r.Affine().Apply({ 1, 0 }).y, 1, 1e-12);
    CATransform3D inv;
    ASSERT_TRUE(m.Invert(inv));
    ExpectTransformNear(CATransform3D::Concat(m, inv), CATransform3D(), 1e-12);
    // A scale of 0 flattens space along x, so there is no way back and Invert reports false.
    EXPECT_FALSE(CATransform3D::Scaling(0, 1, 1).Invert(inv));
    // The volume factor is 2 × 3 × 1 = 6; the translation has no part in it.
    EXPECT_NEAR(m.Determinant(), 6, 1e-12);
}

TEST(LayerTransform3D, DecompositionRoundTrips)
{
    // The seed is fixed, so one build meets the same 200 matrices on each run and a failing index
    // can be run again. The order in which a call's arguments are evaluated is up to the compiler,
    // so another build may give the numbers to other axes.
    std::mt19937 random(7);
    // Scales start at 0.3, well away from 0, because a singular matrix cannot be taken apart.
    std::uniform_real_distribution<double> angle(-3, 3), scale(0.3, 3), shift(-200, 200), skew(-0.5, 0.5);
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        CATransform3D m = CATransform3D::Scaling(scale(random), scale(random), scale(random));
        CATransform3D k;
        k.m21 = skew(random);
        m = CATransform3D::Concat(m, k);
        // The axis always has 1 as its z part, so it can never have length 0, whatever x and y are
        // drawn.
        m = CATransform3D::Concat(m, CATransform3D::Rotation(angle(random), angle(random), angle(random), 1));
        m = CATransform3D::Concat(m, CATransform3D::Translation(shift(random), shift(random), shift(random)));
        // Every second matrix gets a perspective. After a shift by z this makes m44 = 1 − z / 500,
        // between 0.6 and 1.4 here, which is why the comparison below divides by m44.
        if (i % 2)
            m = CATransform3D::Concat(m, Perspective(500));
        // A mirror image has a negative determinant, which no rotation can produce; the
        // decomposition has to carry the sign in its scale.
        if (i % 5 == 0)
            m = CATransform3D::Concat(m, CATransform3D::Scaling(-1, 1, 1));
        CATransformParts parts;
        ASSERT_TRUE(DecomposeTransform(m, parts));
        // Homogeneous: equal up to scale, compared with m44 normalised.
        std::array<double, 16> v = m.Values();
        for (double& x : v)
            x /= m.m44;
        // The tolerance is widened by 200, the size of the largest shifts, since rounding errors
        // grow with the entries.
        ExpectTransformNear(RecomposeTransform(parts), CATransform3D::FromValues(v), 1e-9 * 200);
    }
    CATransformParts parts;
    EXPECT_FALSE(DecomposeTransform(CATransform3D::Scaling(0, 1, 1), parts));
    CATransform3D bad;
    bad.m11 = NAN;
    EXPECT_FALSE(DecomposeTransform(bad, parts));
}

// Blending goes through the decomposed parts, and falls back to a switch at the half when one end
// has no decomposition.
TEST(LayerTransform3D, InterpolatesByParts)
{
    // Turns interpolate as turns, not as matrix entries.
    const CATransform3D half
        = CATransform3D::Interpolate(CATransform3D(), CATransform3D::Rotation(kTurn / 2, 0, 0, 1), 0.5);
    // Halfway between the identity and a quarter turn the entries themselves would average to 0.5
    // and 0.5, a turn that also shrinks things to about 0.71. By parts it is a clean 45°.
    ExpectTransformNear(half, CATransform3D::Rotation(kTurn / 4, 0, 0, 1), 1e-8);
    const CATransform3D flip
        = CATransform3D::Interpolate(CATransform3D(), CATransform3D::Rotation(kTurn * 0.9, 0, 1, 0), 1.0 / 3);
    // A third of 0.9 half turns is 0.3 half turns, or 54°, here about the y axis.
    ExpectTransformNear(flip, CATransform3D::Rotation(kTurn * 0.3, 0, 1, 0), 1e-8);
    const CATransform3D moved = CATransform3D::Interpolate(CATransform3D::Translation(0, 0, 0),
        CATransform3D::Concat(CATransform3D::Scaling(3, 3, 1), CATransform3D::Translation(100, 40, -20)), 0.25);
    // A quarter of the way: the scale is 1 + 2 × 0.25 = 1.5 and the shift is a quarter of (100,
    // 40, −20).
    ExpectTransformNear(moved,
        CATransform3D::Concat(CATransform3D::Scaling(1.5, 1.5, 1), CATransform3D::Translation(25, 10, -5)), 1e-12);
    // A singular end jumps at the half.
    const CATransform3D zero = CATransform3D::Scaling(0, 0, 1);
    EXPECT_EQ(CATransform3D::Interpolate(CATransform3D(), zero, 0.4), CATransform3D());
    EXPECT_EQ(CATransform3D::Interpolate(CATransform3D(), zero, 0.6), zero);
}

// Animations on layers, on the harness's clock.

class LayerAnimationTest : public ::testing::Test {
protected:
    // Declared before the layer, so the harness and its clock exist first and are destroyed last.
    UITestHarness harness;
    Ref<CALayer> layer = CALayer::Create();
    void SetUp() override
    {
        // Around its position of (100, 100) the layer covers x from 80 to 120 and y from 90 to
        // 110. Pixel tests further down count on these numbers.
        layer->setBounds({ 0, 0, 40, 20 });
        layer->setPosition({ 100, 100 });
        // Animations run without a window too, but only layers in its tree are drawn.
        harness.window().addSublayer(*layer);
    }
};

TEST_F(LayerAnimationTest, PresentationMovesModelStays)
{
    std::vector<std::string> log;
    Ref<CABasicAnimation> fade = Basic("opacity", 0.0, 1.0, 1);
    fade->setDelegate(LoggingDelegate::Create(&log, "fade"));
    // The model's 0.5 lies on neither end of the fade, so a presented value can be told from the
    // model's at each check.
    layer->setOpacity(0.5);
    layer->addAnimation(*fade, "fade");
    // Changing the original after adding does nothing: the layer has a copy.
    fade->setToValue(0.0);
    EXPECT_EQ(layer->animationKeys(), std::vector<std::string> { "fade" });
    EXPECT_NE(layer->animationForKey("fade"), fade.get());
    harness.advance(0.25);
    EXPECT_NEAR(Number(layer->presentationValueForKeyPath("opacity")), 0.25, 1e-9);
    EXPECT_EQ(layer->opacity(), 0.5);
    EXPECT_EQ(log, std::vector<std::string> { "fade start" });
    harness.advance(0.5);
    EXPECT_NEAR(Number(layer->presentationValueForKeyPath("opacity")), 0.75, 1e-9);
    // This brings the clock to 1.05, just past the end of the one second fade.
    harness.advance(0.3);
    // Ended: removed, reported once, the model shows again.
    EXPECT_EQ(layer->animationCount(), 0u);
    EXPECT_EQ(log, (std::vector<std::string> { "fade start", "fade stop yes" }));
    // Without a fill nothing of the animation remains and the model's 0.5 shows, not the fade's
    // final 1.
    EXPECT_EQ(Number(layer->presentationValueForKeyPath("opacity")), 0.5);
    harness.advance(1);
    // A further second must not report the same end again.
    EXPECT_EQ(log.size(), 2u);
    // The count is static and covers layers of the whole program, so a layer left registered here
    // would also upset later tests that read it.
    EXPECT_EQ(CALayer::AnimatedLayerCount(), 0u);
}

// Values so large that their difference or a blend of them overflows are
// refused as the non-finite ones are: the animation is left without them
// and the layer keeps showing its model value, never an infinite one.
TEST_F(LayerAnimationTest, HugeValuesAreRefusedAndTheModelShows)
{
    const double huge = 1e300;
    struct Case {
        const char* what;
        const char* keyPath;
        CAValue from, to;
    };
    // Starts as the identity, so the single huge shift is the only thing wrong with it.
    CATransform3D hugeTransform;
    hugeTransform.m41 = huge;
    const Case cases[] = {
        { "opacity from huge", "opacity", huge, 0.0 },
        { "opacity to minus huge", "opacity", 0.0, -huge },
        { "position across the range", "position", GraphicsPoint { huge, 0 }, GraphicsPoint { -huge, 0 } },
        { "bounds of huge size", "bounds", GraphicsRect { 0, 0, 40, 20 }, GraphicsRect { 0, 0, huge, huge } },
        { "transform moved by huge", "transform", CATransform3D(), hugeTransform },
        { "scale huge", "transform.scale", 1.0, huge },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CAValue model = layer->valueForKeyPath(c.keyPath);
        Ref<CABasicAnimation> a = CABasicAnimation::animationWithKeyPath(c.keyPath);
        const bool fromTaken = a->setFromValue(c.from), toTaken = a->setToValue(c.to);
        // In some rows one end is an ordinary value and is accepted, so the check asks only that
        // not both are.
        EXPECT_FALSE(fromTaken && toTaken);
        a->setDuration(1);
        layer->addAnimation(*a, "huge");
        harness.advance(0.5);
        const CAValue shown = layer->presentationValueForKeyPath(c.keyPath);
        // With one end refused, the animation still runs between the accepted end and the model's
        // value.
        EXPECT_TRUE(shown.IsFinite());
        // The refused end is the model's: the blend lies between finite values.
        harness.render();
        layer->removeAllAnimations();
        EXPECT_TRUE(layer->presentationValueForKeyPath(c.keyPath).IsFinite());
        EXPECT_EQ(layer->valueForKeyPath(c.keyPath).IsFinite(), model.IsFinite());
    }
    Ref<CAKeyframeAnimation> k = CAKeyframeAnimation::animationWithKeyPath("opacity");
    // A single bad value refuses the whole list.
    EXPECT_FALSE(k->setValues({ 0.0, huge, 1.0 }));
    EXPECT_FALSE(layer->setValueForKeyPath("position", GraphicsPoint { huge, 0 }));
    // The refused write leaves the position SetUp gave.
    EXPECT_EQ(layer->position().x, 100);
}

TEST_F(LayerAnimationTest, MissingFromAndToUsePresentedAndModelValues)
{
    layer->setPosition({ 10, 10 });
    Ref<CABasicAnimation> to = CABasicAnimation::animationWithKeyPath("position");
    // With no from value the run starts at what is shown, x = 10, and half of the way to 110 is 10
    // + 50 = 60.
    to->setToValue(GraphicsPoint { 110, 10 });
    to->setDuration(1);
    layer->addAnimation(*to);
    harness.advance(0.5);
    // As hands out a pointer, so the value stays in a local for as long as the pointer is read.
    const CAValue pValue = layer->presentationValueForKeyPath("position");
    const GraphicsPoint* p = pValue.As<GraphicsPoint>();
    ASSERT_TRUE(p);
    // From the presented value (the model, nothing before it).
    EXPECT_NEAR(p->x, 60, 1e-9);
    // The opposite case: only the start is given, and the animation runs towards the model's own
    // bounds of 40 x 20.
    Ref<CABasicAnimation> from = CABasicAnimation::animationWithKeyPath("bounds");
    from->setFromValue(GraphicsRect { 0, 0, 0, 0 });
    from->setDuration(1);
    layer->addAnimation(*from);
    harness.advance(0.25);
    const CAValue rValue = layer->presentationValueForKeyPath("bounds");
    const GraphicsRect* r = rValue.As<GraphicsRect>();
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->width, 10, 1e-9); // a quarter of the way to the model's 40
    EXPECT_NEAR(r->height, 5, 1e-9);
}

// An animation without length is still stored and still reports both its start and its end.
// Neither happens inside addAnimation; the next pass does it.
TEST_F(LayerAnimationTest, ZeroDurationEndsOnTheNextPass)
{
    std::vector<std::string> log;
    Ref<CABasicAnimation> a = Basic("opacity", 0.0, 0.2, 0);
    a->setDelegate(LoggingDelegate::Create(&log, "zero"));
    layer->addAnimation(*a, "z");
    EXPECT_EQ(layer->animationCount(), 1u);
    harness.advance(0);
    EXPECT_EQ(log, (std::vector<std::string> { "zero start", "zero stop yes" }));
    EXPECT_EQ(layer->animationCount(), 0u);
    // The end value of 0.2 is not kept: the model's 1 shows.
    EXPECT_EQ(Number(layer->presentationValueForKeyPath("opacity")), 1);
}

TEST_F(LayerAnimationTest, FillForwardsKeepsTheEndWhenNotRemoved)
{
    Ref<CABasicAnimation> a = Basic("opacity", 1.0, 0.0, 1);
    a->setFillMode(CAFillMode::kForwards);
    // Staying on the layer goes together with the forwards fill: once an animation is removed
    // there is nothing left that could hold its end value.
    a->setRemovedOnCompletion(false);
    // The begin time is absolute on the media clock, so one second from now has to be added to the
    // current time.
    a->setBeginTime(CACurrentMediaTime() + 1);
    Ref<CABasicAnimation> b = Basic("cornerRadius", 4.0, 8.0, 1);
    b->setFillMode(CAFillMode::kBackwards);
    b->setBeginTime(CACurrentMediaTime() + 1);
    layer->addAnimation(*a, "a");
    layer->addAnimation(*b, "b");
    harness.advance(0.5);
    EXPECT_EQ(Number(layer->presentationValueForKeyPath("opacity")), 1); // not yet, no backwards fill
    EXPECT_EQ(Number(layer->presentationValueForKeyPath("cornerRadius")), 4); // backwards fill
    harness.advance(1);
    // The clock has moved 1.5, which is half a second into the run: the fade from 1 to 0 shows
    // 0.5.
    EXPECT_NEAR(Number(layer->presentationValueForKeyPath("opacity")), 0.5, 1e-9);
    harness.advance(5);
    EXPECT_EQ(Number(layer->presentationValueForKeyPath("opacity")), 0);
    // The animation "b" kept the default and left the layer at its end; "a" is still there, long
    // after its own.
    EXPECT_EQ(layer->animationKeys(), std::vector<std::string> { "a" });
    EXPECT_EQ(layer->opacity(), 1);
}

// An animation cut short reports its end once, with finished false, whether it was removed by key,
// replaced, or cleared with the rest.
TEST_F(LayerAnimationTest, RemovalReportsStopNoOnce)
{
    std::vector<std::string> log;
    for (const char* key : { "a", "b", "c" }) {
        Ref<CABasicAnimation> x = Basic("opacity", 0.0, 1.0, 1);
        x->setDelegate(LoggingDelegate::Create(&log, key));
        layer->addAnimation(*x, key);
    }
    // The three start callbacks come out of this pass; without it the log would begin with a stop.
    harness.advance(0.1);
    layer->removeAnimationForKey("b");
    // Removing a key for the second time, or one that was never there, reports nothing.
    layer->removeAnimationForKey("b");
    layer->removeAnimationForKey("nothing");
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string> { "a", "c" }));
    // A key added again replaces, with the old one told.
    Ref<CABasicAnimation> again = Basic("opacity", 0.0, 1.0, 1);
    again->setDelegate(LoggingDelegate::Create(&log, "a2"));
    layer->addAnimation(*again, "a");
    // The replacement goes to the back of the order and does not take over the old one's place.
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string> { "c", "a" }));
    layer->removeAllAnimations();
    harness.advance(2);
    // "a2" was added and removed with no pass in between, so it has a stop but no start. The two
    // removed together at the end are told in the order they had on the layer: "c", then "a2".
    EXPECT_EQ(log,
        (std::vector<std::string> {
            "a start", "b start", "c start", "b stop no", "a stop no", "c stop no", "a2 stop no" }));
    EXPECT_FALSE(layer->hasAnimations());
}

TEST_F(LayerAnimationTest, DelegatesMayChangeTheTreeAndTheAnimations)
{
    std::vector<std::string> log;
    Ref<CABasicAnimation> first = Basic("opacity", 0.0, 1.0, 0.5);
    Ref<LoggingDelegate> d = LoggingDelegate::Create(&log, "first");
    // did-stop adds the next animation and removes the layer from its tree.
    CALayer* raw = layer.get();
    d->onStop = [raw, &log]() {
        Ref<CABasicAnimation> next = Basic("position", GraphicsPoint { 0, 0 }, GraphicsPoint { 10, 0 }, 0.5);
        next->setDelegate(LoggingDelegate::Create(&log, "next"));
        raw->addAnimation(*next, "next");
        raw->removeFromSuperlayer();
    };
    first->setDelegate(d);
    layer->addAnimation(*first, "first");
    // did-start of another removes every animation, itself included.
    Ref<CABasicAnimation> other = Basic("cornerRadius", 0.0, 1.0, 2);
    Ref<LoggingDelegate> od = LoggingDelegate::Create(&log, "other");
    Ref<CALayer> second = CALayer::Create();
    harness.window().addSublayer(*second);
    CALayer* secondRaw = second.get();
    od->onStart = [secondRaw]() { secondRaw->removeAllAnimations(); };
    other->setDelegate(od);
    second->addAnimation(*other, "other");
    // One call covers both callbacks: the starts come first, with the second layer's animation
    // removed at once, then the first animation ends at 0.5 and its successor starts in the time
    // that is left.
    harness.advance(0.6);
    EXPECT_EQ(log,
        (std::vector<std::string> { "first start", "other start", "other stop no", "first stop yes", "next start" }));
    EXPECT_EQ(layer->superlayer(), nullptr);
    EXPECT_EQ(layer->animationKeys(), std::vector<std::string> { "next" });
    harness.advance(0.6);
    // The layer is no longer in a tree, but its animation is still run and finished.
    EXPECT_EQ(log.back(), "next stop yes");
}

// Two layers held only by their tree, each with an animation ending in the
// same pass; the first's callback releases or changes what the pass is
// walking. Under ASan a use after release fails the test by itself.
TEST_F(LayerAnimationTest, CallbacksMayReleaseWhatThePassIsWalking)
{
    // What the first layer's callback does while the pass that called it is still under way.
    enum class Action {
        kReleaseOwnLayer,
        kReleaseOtherLayer,
        kStopOthersAnimations,
        kReplaceSelfOnStart,
        kReleaseOwnLayerOnStart
    };
    struct Case {
        const char* what;
        Action action;
        // The exact order expected, so a callback too many, missing or out of place shows.
        std::vector<std::string> log;
    };
    const Case cases[] = {
        { "did-stop releases its own layer", Action::kReleaseOwnLayer,
            { "first start", "second start", "first stop yes", "second stop yes" } },
        { "did-stop releases the other layer: no callback after it is gone", Action::kReleaseOtherLayer,
            { "first start", "second start", "first stop yes" } },
        { "did-stop removes the other layer's animations: did-stop(NO) once", Action::kStopOthersAnimations,
            { "first start", "second start", "first stop yes", "second stop no" } },
        { "did-start replaces itself under its key: the replacement starts after those already in the pass",
            Action::kReplaceSelfOnStart,
            { "first start", "first stop no", "second start", "replacement start", "second stop yes",
                "replacement stop yes" } },
        { "did-start releases its own layer", Action::kReleaseOwnLayerOnStart,
            { "first start", "second start", "second stop yes" } },
    };
    // The fixture's own layer is not needed; each case works with two new ones.
    layer->removeFromSuperlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        // The stage holds the two; it goes at the end with what is left.
        RefPtr<CALayer> stage = CALayer::Create();
        harness.window().addSublayer(*stage);
        CALayer* first = nullptr;
        CALayer* second = nullptr;
        {
            // These references end with the block, which leaves the stage as the only owner.
            // Taking a layer out of the stage then really destroys it, and that is what this test
            // needs.
            Ref<CALayer> a = CALayer::Create(), b = CALayer::Create();
            stage->addSublayer(*a);
            stage->addSublayer(*b);
            // Good only for as long as the tree holds the layer; the hooks below use the pointers
            // before that ends.
            first = a.get();
            second = b.get();
        }
        Ref<LoggingDelegate> d = LoggingDelegate::Create(&log, "first");
        switch (c.action) {
        case Action::kReleaseOwnLayer:
            // The layer loses its last owner while its own did-stop callback is running.
            d->onStop = [first] { first->removeFromSuperlayer(); };
            break;
        case Action::kReleaseOtherLayer:
            // Here the other layer goes before its turn in the same pass. It is gone, not stopped,
            // so its delegate hears nothing more.
            d->onStop = [second] { second->removeFromSuperlayer(); };
            break;
        case Action::kStopOthersAnimations:
            // The other layer lives on without its animation, so its delegate is told once, with
            // finished false, and not a second time when the pass gets to it.
            d->onStop = [second] { second->removeAllAnimations(); };
            break;
        case Action::kReplaceSelfOnStart:
            // The same key "a" is used again, so adding the replacement stops the animation whose
            // start is just being reported: "first stop no" is logged before "second start".
            d->onStart = [first, &log] {
                Ref<CABasicAnimation> r = Basic("opacity", 1.0, 0.0, 0.5);
                r->setDelegate(LoggingDelegate::Create(&log, "replacement"));
                first->addAnimation(*r, "a");
            };
            break;
        case Action::kReleaseOwnLayerOnStart:
            d->onStart = [first] { first->removeFromSuperlayer(); };
            break;
        }
        Ref<CABasicAnimation> a = Basic("opacity", 0.0, 1.0, 0.5);
        a->setDelegate(d);
        // The first layer's animation is added before the second's, and the expected logs follow
        // that order.
        first->addAnimation(*a, "a");
        Ref<CABasicAnimation> b = Basic("opacity", 0.0, 1.0, 0.5);
        b->setDelegate(LoggingDelegate::Create(&log, "second"));
        second->addAnimation(*b, "b");
        a = Basic("opacity", 0.0, 1.0, 0.5); // the caller's reference goes; the layer holds its copy
        // 0.6 passes the end at 0.5 for both. The second advance lets the replacement finish and
        // would show a late callback.
        harness.advance(0.6);
        harness.render();
        harness.advance(0.6);
        EXPECT_EQ(log, c.log);
        stage->removeFromSuperlayer();
        stage = nullptr;
        // Nothing may stay registered for layers that were destroyed during a pass.
        EXPECT_EQ(CALayer::AnimatedLayerCount(), 0u);
    }
}

// Destroying a layer is not the same as removing its animation: no did-stop follows, not even with
// finished false.
TEST_F(LayerAnimationTest, LayerGoneMeansNoCallback)
{
    std::vector<std::string> log;
    {
        Ref<CALayer> doomed = CALayer::Create();
        harness.window().addSublayer(*doomed);
        Ref<CABasicAnimation> a = Basic("opacity", 0.0, 1.0, 1);
        a->setDelegate(LoggingDelegate::Create(&log, "gone"));
        doomed->addAnimation(*a, "a");
        // Lets the start be reported, so the log shows that the delegate was in use before the
        // layer went.
        harness.advance(0.1);
        // Takes away the tree's reference; the local one goes at the closing brace and the layer
        // with it.
        doomed->removeFromSuperlayer();
    }
    harness.advance(2);
    EXPECT_EQ(log, std::vector<std::string> { "gone start" });
    EXPECT_EQ(CALayer::AnimatedLayerCount(), 0u);
}

// Sub-keys change one part of the transform and leave the others to the model, so two of them can
// run side by side.
TEST_F(LayerAnimationTest, TransformSubKeysComposeOverTheModel)
{
    layer->setTransform(CATransform3D::Translation(5, 0, 0));
    Ref<CABasicAnimation> turn = Basic("transform.rotation.z", 0.0, kTurn, 1);
    Ref<CABasicAnimation> grow = Basic("transform.scale", 1.0, 3.0, 1);
    layer->addAnimation(*turn, "turn");
    layer->addAnimation(*grow, "grow");
    harness.advance(0.5);
    const CAValue tValue = layer->presentationValueForKeyPath("transform");
    const CATransform3D* t = tValue.As<CATransform3D>();
    ASSERT_TRUE(t);
    // Scale 2, then a quarter turn, then the model's translation.
    CATransform3D expected = CATransform3D::Concat(
        CATransform3D::Concat(CATransform3D::Scaling(2, 2, 1), CATransform3D::Rotation(kTurn / 2, 0, 0, 1)),
        CATransform3D::Translation(5, 0, 0));
    ExpectTransformNear(*t, expected, 1e-9);
    EXPECT_NEAR(Number(layer->presentationValueForKeyPath("transform.rotation.z")), kTurn / 2, 1e-9);
    // The key without an axis grows x and y alike: halfway from 1 to 3 is 2.
    EXPECT_NEAR(Number(layer->presentationValueForKeyPath("transform.scale.y")), 2, 1e-9);
    // "transform" itself replaces the whole, sub-keys after it compose on it.
    Ref<CABasicAnimation> whole
        = Basic("transform", CATransform3D::Translation(0, 50, 0), CATransform3D::Translation(0, 50, 0), 1);
    // Both ends are the same, so it shows its full value as soon as it is added, with no need to
    // move the clock. Being the last one added, it covers the turn and the growth.
    layer->addAnimation(*whole, "whole");
    const CAValue again = layer->presentationValueForKeyPath("transform");
    t = again.As<CATransform3D>();
    // The model's shift of 5 is gone too, since the whole transform is replaced.
    EXPECT_NEAR(t->m41, 0, 1e-9);
    EXPECT_NEAR(t->m42, 50, 1e-9);
}

TEST_F(LayerAnimationTest, AdditiveAnimationsAddToWhatIsPresented)
{
    layer->setPosition({ 100, 100 });
    // At 0.75 the shake is at −10 + 20 × 0.75 = 5, which is added to the model's 100.
    Ref<CABasicAnimation> shake = Basic("position", GraphicsPoint { -10, 0 }, GraphicsPoint { 10, 0 }, 1);
    shake->setAdditive(true);
    Ref<CABasicAnimation> scale = Basic("transform.scale", 1.0, 2.0, 1);
    // For a scale, additive means multiplied: 1.75 on top of the model's 3 gives 5.25.
    scale->setAdditive(true);
    layer->setTransform(CATransform3D::Scaling(3, 3, 1));
    layer->addAnimation(*shake);
    layer->addAnimation(*scale);
    harness.advance(0.75);
    const CAValue pValue = layer->presentationValueForKeyPath("position");
    const GraphicsPoint* p = pValue.As<GraphicsPoint>();
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 105, 1e-9);
    EXPECT_NEAR(Number(layer->presentationValueForKeyPath("transform.scale.x")), 3 * 1.75, 1e-9);
    // Keyless animations are not in the keys.
    EXPECT_TRUE(layer->animationKeys().empty());
    // Neither has replaced the other: two animations without a key live side by side.
    EXPECT_EQ(layer->animationCount(), 2u);
}

// Evaluates key frames directly at a given progress, without a layer or a clock. The values are 0,
// 10 and 30, with uneven steps so that the modes give different results.
TEST_F(LayerAnimationTest, KeyFramesLinearDiscreteAndPaced)
{
    struct Case {
        const char* what;
        CACalculationMode mode;
        // One time for each value, in rising order; a list that breaks this falls back to even
        // spacing. With { 0, 0.8, 1 } a progress of 0.9 is halfway through the second segment, 20.
        // The list { 0, 1 } is too short, so 0.75 is read on the even spacing and gives 20 as
        // well.
        std::vector<double> keyTimes;
        double at;
        // Discrete mode gives three values three equal thirds of the time, so 0.3 still shows 0
        // and 0.5 shows 10. Paced mode goes by distance and disregards key times: two thirds of 30
        // is 20 along, which is the value 20.
        double expected;
    } cases[] = {
        { "linear, even", CACalculationMode::kLinear, {}, 0.25, 5 },
        { "linear, key times", CACalculationMode::kLinear, { 0, 0.8, 1 }, 0.4, 5 },
        { "linear, second segment", CACalculationMode::kLinear, { 0, 0.8, 1 }, 0.9, 20 },
        { "linear, times out of order ignored", CACalculationMode::kLinear, { 0, 1, 0.5 }, 0.25, 5 },
        { "linear, wrong count ignored", CACalculationMode::kLinear, { 0, 1 }, 0.75, 20 },
        { "discrete, even", CACalculationMode::kDiscrete, {}, 0.5, 10 },
        { "discrete, early", CACalculationMode::kDiscrete, {}, 0.3, 0 },
        { "discrete, key times", CACalculationMode::kDiscrete, { 0, 0.1, 0.2 }, 0.15, 10 },
        // Paced: 0 → 10 → 30 is 30 long; a third of the way is 10.
        { "paced", CACalculationMode::kPaced, { 0, 0.9, 1 }, 1.0 / 3, 10 },
        { "paced, late", CACalculationMode::kPaced, {}, 2.0 / 3, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<CAKeyframeAnimation> k = CAKeyframeAnimation::animationWithKeyPath("opacity");
        ASSERT_TRUE(k->setValues({ 0.0, 10.0, 30.0 }));
        k->setKeyTimes(c.keyTimes);
        k->setCalculationMode(c.mode);
        EXPECT_NEAR(Number(k->valueAtProgress(c.at, {}, {})), c.expected, 1e-9);
    }
    Ref<CAKeyframeAnimation> k = CAKeyframeAnimation::animationWithKeyPath("opacity");
    EXPECT_FALSE(k->setValues({ 0.0, NAN }));
    EXPECT_FALSE(k->setKeyTimes({ 0, INFINITY }));
    // One value, or a paced list of no length, holds it.
    k->setValues({ 4.0 });
    EXPECT_EQ(Number(k->valueAtProgress(0.5, {}, {})), 4);
    // Two equal values have no distance between them, so pacing has no length to divide by.
    k->setValues({ 4.0, 4.0 });
    k->setCalculationMode(CACalculationMode::kPaced);
    EXPECT_EQ(Number(k->valueAtProgress(0.5, {}, {})), 4);
    // A timing function per segment.
    k->setCalculationMode(CACalculationMode::kLinear);
    k->setValues({ 0.0, 1.0, 2.0 });
    // Three values make two segments and so take two functions, the first easing in and the second
    // linear.
    k->setTimingFunctions(
        { CAMediaTimingFunction::functionWithName("easeIn"), CAMediaTimingFunction::functionWithName("linear") });
    // A progress of 0.25 is the middle of the first segment, so that segment's curve is asked for
    // 0.5. The segment runs from 0 to 1, so the curve's result is the value itself.
    EXPECT_NEAR(Number(k->valueAtProgress(0.25, {}, {})), BezierByBisection(0.42, 0, 1, 1, 0.5), 1e-6);
    EXPECT_NEAR(Number(k->valueAtProgress(0.75, {}, {})), 1.5, 1e-9);
}

TEST_F(LayerAnimationTest, PathKeyFramesMoveAtConstantArcLength)
{
    // A quarter circle of radius 100, then a line of length 100.
    Ref<GraphicsPath> path = GraphicsPath::Create();
    // From (100, 0) round the origin to (0, 100); the line then carries on to the left.
    path->AddRelativeArc(0, 0, 100, 0, kTurn / 2);
    path->LineTo(-100, 100);
    Ref<CAKeyframeAnimation> k = CAKeyframeAnimation::animationWithKeyPath("position");
    k->setPath(path.get());
    k->setCalculationMode(CACalculationMode::kPaced);
    // The quarter circle is 100 × π / 2, about 157.1 long, and the path about 257.1 in total.
    // Dividing a distance by the total gives its progress in paced mode.
    const double arc = kTurn * 50, total = arc + 100;
    for (double s : { 0.0, 40.0, arc / 2, arc, arc + 30 }) {
        SCOPED_TRACE(s);
        const CAValue pValue = k->valueAtProgress(s / total, {}, {});
        const GraphicsPoint* p = pValue.As<GraphicsPoint>();
        ASSERT_TRUE(p);
        if (s <= arc) {
            // On a circle of radius 100 the angle is the distance travelled divided by 100.
            const double theta = s / 100;
            // Flattened within 0.05 point: the chord's arc length differs a
            // little from the circle's.
            EXPECT_NEAR(p->x, 100 * std::cos(theta), 0.3);
            EXPECT_NEAR(p->y, 100 * std::sin(theta), 0.3);
            // Held much tighter than the two coordinates: a flattened point may be a little late
            // along the arc but hardly off it.
            EXPECT_NEAR(std::hypot(p->x, p->y), 100, 0.06);
        } else {
            EXPECT_NEAR(p->y, 100, 1e-6);
            // On the line x is minus the distance since the arc ended, so 30 further on it is −30.
            EXPECT_NEAR(p->x, -(s - arc), 0.3);
        }
    }
    // Linear: each element an equal share of time.
    k->setCalculationMode(CACalculationMode::kLinear);
    // The arc and the line take half the time each, so the middle is where they meet, (0, 100).
    // Paced, the same progress would still be on the arc, about 128.5 along.
    const CAValue midValue = k->valueAtProgress(0.5, {}, {});
    const GraphicsPoint* mid = midValue.As<GraphicsPoint>();
    ASSERT_TRUE(mid);
    EXPECT_NEAR(mid->x, 0, 1e-6);
    EXPECT_NEAR(mid->y, 100, 1e-6);
    // A path of one point holds it; an empty path animates nothing.
    Ref<GraphicsPath> dot = GraphicsPath::Create();
    dot->MoveTo(3, 4);
    k->setPath(dot.get());
    k->setCalculationMode(CACalculationMode::kPaced);
    EXPECT_EQ(k->valueAtProgress(0.5, {}, {}).As<GraphicsPoint>()->x, 3);
    k->setPath(GraphicsPath::Create().get());
    // No points, no value: the result is none, not the origin.
    EXPECT_TRUE(k->valueAtProgress(0.5, {}, {}).IsNone());
}

// A cubic whose control points lie in line with its chord but beyond an
// end overshoots: the point passes the end and comes back.
TEST_F(LayerAnimationTest, CurvesInLineWithTheirChordStillOvershoot)
{
    Ref<GraphicsPath> path = GraphicsPath::Create();
    path->MoveTo(0, 700);
    // The heights are 700, 700, −200 and 300 with x always 0. A flatness test that looked only at
    // the distance from the chord's line would find 0 and draw straight from 700 to 300, never
    // below 300.
    path->CubicTo(0, 700, 0, -200, 0, 300);
    Ref<CAKeyframeAnimation> k = CAKeyframeAnimation::animationWithKeyPath("position");
    k->setPath(path.get());
    double least = 1e9;
    for (int i = 0; i <= 200; ++i)
        least = std::min(least, k->valueAtProgress(i / 200.0, {}, {}).As<GraphicsPoint>()->y);
    // The curve's own least y: y(s) = 700(1 − s)³ + 2100(1 − s)²s − 600(1 − s)s² + 300s³.
    double exact = 1e9;
    for (int i = 0; i <= 20000; ++i) {
        const double s = i / 20000.0, m = 1 - s;
        exact = std::min(exact, 700 * m * m * m + 2100 * m * m * s - 600 * m * s * s + 300 * s * s * s);
    }
    // The true lowest point is near 149, well under the end's 300, so a flattened curve that
    // missed the overshoot could not pass.
    EXPECT_LT(exact, 200);
    // Half a point allows for the coarse 200 steps and for the flattening.
    EXPECT_NEAR(least, exact, 0.5);
}

TEST_F(LayerAnimationTest, PathsMorphPointByPointWhenTheyMatch)
{
    Ref<GraphicsPath> a = GraphicsPath::Create();
    a->AddRect({ 0, 0, 10, 10 });
    Ref<GraphicsPath> b = GraphicsPath::Create();
    b->AddRect({ 10, 20, 30, 40 });
    Ref<GraphicsPath> c = GraphicsPath::Create();
    c->AddEllipse({ 0, 0, 10, 10 });
    const CAValue mid = CAValue::Interpolate(RefPtr<GraphicsPath>(a.get()), RefPtr<GraphicsPath>(b.get()), 0.5);
    const auto* p = mid.As<RefPtr<GraphicsPath>>();
    ASSERT_TRUE(p && *p);
    const GraphicsRect box = (*p)->GetBoundingBox();
    // Each point goes halfway: x from 0 to 10 gives 5, and the width from 10 to 30 gives 20.
    EXPECT_NEAR(box.x, 5, 1e-9);
    EXPECT_NEAR(box.width, 20, 1e-9);
    // Different structure: discrete at the half.
    EXPECT_EQ(CAValue::Interpolate(RefPtr<GraphicsPath>(a.get()), RefPtr<GraphicsPath>(c.get()), 0.4)
                  .As<RefPtr<GraphicsPath>>()
                  ->get(),
        a.get());
    EXPECT_EQ(CAValue::Interpolate(RefPtr<GraphicsPath>(a.get()), RefPtr<GraphicsPath>(c.get()), 0.6)
                  .As<RefPtr<GraphicsPath>>()
                  ->get(),
        c.get());
}

TEST_F(LayerAnimationTest, PauseThenResumeContinuesWhereItStopped)
{
    layer->addAnimation(*Basic("opacity", 0.0, 1.0, 1), "fade");
    harness.advance(0.3);
    // Pause: speed 0, time offset = the layer's time now.
    const double t = layer->convertMediaTime(CACurrentMediaTime());
    // At speed 0 the clock drops out of the layer's time and only the offset is left, so the
    // offset has to be the moment of the pause or the picture would jump.
    layer->setSpeed(0);
    layer->setTimeOffset(t);
    harness.advance(5);
    EXPECT_NEAR(Number(layer->presentationValueForKeyPath("opacity")), 0.3, 1e-9);
    // Five seconds went by on the clock, but not for the layer, so its one second animation has
    // not ended.
    EXPECT_EQ(layer->animationCount(), 1u);
    // Resume.
    const double paused = layer->timeOffset();
    layer->setSpeed(1);
    layer->setTimeOffset(0);
    // The begin time is cleared first because the next line converts with the values set here.
    // With the clock at 5.3 and a pause at 0.3 the new begin time is 5.0, and the layer's time
    // goes on from 0.3.
    layer->setBeginTime(0);
    layer->setBeginTime(layer->convertMediaTime(CACurrentMediaTime()) - paused);
    EXPECT_NEAR(Number(layer->presentationValueForKeyPath("opacity")), 0.3, 1e-9);
    harness.advance(0.4);
    EXPECT_NEAR(Number(layer->presentationValueForKeyPath("opacity")), 0.7, 1e-9);
    // The layer's time is now 1.1, past the end.
    harness.advance(0.4);
    EXPECT_EQ(layer->animationCount(), 0u);
}

// A layer's time is its parent's, less the begin time, times the speed, plus the offset. The
// result is handed on to the sublayers.
TEST_F(LayerAnimationTest, LayerTimeComesDownTheTree)
{
    Ref<CALayer> child = CALayer::Create();
    layer->addSublayer(*child);
    layer->setSpeed(2);
    layer->setBeginTime(1);
    child->setTimeOffset(3);
    child->setSpeed(0.5);
    // parent: (10 − 1) × 2 = 18; child: 18 × 0.5 + 3 = 12.
    EXPECT_DOUBLE_EQ(child->convertMediaTime(10), 12);
    EXPECT_FALSE(layer->setSpeed(NAN));
    EXPECT_FALSE(layer->setSpeed(-1));
    EXPECT_FALSE(layer->setTimeOffset(INFINITY));
    // The refused speeds have left the earlier one in place.
    EXPECT_EQ(layer->speed(), 2);
}

// A mask is not a sublayer, but it takes its time from the layer it masks just as a sublayer
// would.
TEST_F(LayerAnimationTest, MasksKeepTheTimeOfTheLayerTheyMask)
{
    Ref<CALayer> mask = CALayer::Create();
    layer->setMask(mask.get());
    // One layer's mask only.
    Ref<CALayer> other = CALayer::Create();
    other->setMask(mask.get());
    // The mask is taken already, so the second layer stays without one. Once the first gives it
    // up, further down, the same call succeeds.
    EXPECT_EQ(other->mask(), nullptr);
    mask->addAnimation(*Basic("opacity", 0.0, 1.0, 1));
    harness.advance(0.25);
    // Pausing the layer pauses its mask.
    layer->setSpeed(0);
    // 0.25 is what has run so far, so the mask's fade has to stand still at a quarter.
    layer->setTimeOffset(0.25);
    harness.advance(5);
    EXPECT_NEAR(Number(mask->presentationValueForKeyPath("opacity")), 0.25, 1e-9);
    layer->setMask(nullptr);
    other->setMask(mask.get());
    EXPECT_EQ(other->mask(), mask.get());
}

// Writes go through checks of the path, the kind of value and its finiteness, and report false
// when one fails.
TEST_F(LayerAnimationTest, ValuesByKeyPath)
{
    EXPECT_TRUE(layer->setValueForKeyPath("position", GraphicsPoint { 1, 2 }));
    EXPECT_EQ(layer->position().x, 1);
    // Reaches one coordinate inside the point.
    EXPECT_TRUE(layer->setValueForKeyPath("position.y", 9.0));
    EXPECT_EQ(layer->position().y, 9);
    EXPECT_TRUE(layer->setValueForKeyPath("transform.rotation.z", kTurn / 2));
    // In the affine form b is the sine of the angle, which is 1 for a quarter turn.
    EXPECT_NEAR(layer->affineTransform().b, 1, 1e-12);
    EXPECT_TRUE(layer->setValueForKeyPath("backgroundColor", GraphicsColor { 1, 0, 0, 1 }));
    EXPECT_EQ(layer->backgroundColor()->red, 1);
    EXPECT_FALSE(layer->setValueForKeyPath("opacity", GraphicsPoint { 0, 0 }));
    EXPECT_FALSE(layer->setValueForKeyPath("nonsense", 1.0));
    EXPECT_FALSE(layer->setValueForKeyPath("opacity", NAN));
    EXPECT_TRUE(layer->valueForKeyPath("nonsense").IsNone());
    // An animation of a path the layer does not have presents nothing.
    layer->addAnimation(*Basic("nonsense", 0.0, 1.0, 1));
    harness.advance(0.5);
    EXPECT_TRUE(layer->presentationValueForKeyPath("nonsense").IsNone());
    // An animation of the wrong kind of value is ignored.
    layer->addAnimation(*Basic("opacity", GraphicsPoint { 0, 0 }, GraphicsPoint { 1, 1 }, 1));
    // The point animation is on the layer but does not fit opacity, so the model's 1 shows
    // through.
    EXPECT_EQ(Number(layer->presentationValueForKeyPath("opacity")), 1);
}

TEST_F(LayerAnimationTest, ManyAnimationsStayBounded)
{
    // Without keys none replaces another, so 10000 of them pile up on one property, with durations
    // from 1 up to 1.9999.
    for (int i = 0; i < 10000; ++i)
        layer->addAnimation(*Basic("opacity", 0.0, 1.0, 1 + i * 1e-4));
    EXPECT_EQ(layer->animationCount(), 10000u);
    harness.advance(0.5);
    // The last one added covers the others. It lasts 1.9999, so after half a second it shows about
    // 0.25.
    EXPECT_NEAR(Number(layer->presentationValueForKeyPath("opacity")), 0.5 / (1 + 9999 * 1e-4), 1e-9);
    // The clock reaches 3, beyond the longest duration, and the list has to be empty again.
    harness.advance(2.5);
    EXPECT_EQ(layer->animationCount(), 0u);
}

TEST_F(LayerAnimationTest, HundredThousandLayersEndTogether)
{
    // These layers are in no tree; this vector holds the only references left after the loop.
    std::vector<Ref<CALayer>> many;
    std::vector<std::string> log;
    Ref<LoggingDelegate> last = LoggingDelegate::Create(&log, "last");
    for (int i = 0; i < 100000; ++i) {
        Ref<CALayer> l = CALayer::Create();
        Ref<CABasicAnimation> a = Basic("opacity", 0.0, 1.0, 0.05);
        // Just one of the layers has a delegate, and it is among those destroyed below.
        if (i == 99999)
            a->setDelegate(last);
        l->addAnimation(*a);
        many.push_back(l);
    }
    // An exact match on a static count, so this relies on no other layer being animated at this
    // point.
    EXPECT_EQ(CALayer::AnimatedLayerCount(), 100000u);
    harness.advance(0.025);
    EXPECT_NEAR(Number(many[500]->presentationValueForKeyPath("opacity")), 0.5, 1e-9);
    // Half the layers go while animated (the last among them): nothing
    // reaches them.
    many.erase(many.begin() + 50000, many.end());
    harness.advance(0.1);
    EXPECT_EQ(CALayer::AnimatedLayerCount(), 0u);
    // The watched layer was destroyed before its end, so its start is the only entry.
    EXPECT_EQ(log, std::vector<std::string> { "last start" });
}

TEST_F(LayerAnimationTest, BadTransformsDrawNothing)
{
    Ref<CALayer> stage = CALayer::Create();
    stage->setFrame({ 0, 0, 300, 300 });
    stage->setSublayerTransform(Perspective(500));
    harness.window().addSublayer(*stage);
    Ref<CALayer> card = CALayer::Create();
    card->setFrame({ 100, 100, 100, 100 });
    card->setBackgroundColor(GraphicsColor { 1, 0, 0, 1 });
    stage->addSublayer(*card);
    layer->removeFromSuperlayer();
    CATransform3D bad = CATransform3D::Rotation(0.5, 0, 1, 0);
    bad.m11 = NAN;
    // The NaN replaces an entry of an otherwise proper rotation, so the refusal is due to that
    // entry alone.
    card->setTransform(bad); // refused: the model stays
    EXPECT_EQ(card->transform(), CATransform3D());
    // Singular under perspective: the plane collapses to a line.
    CATransform3D flat = CATransform3D::Rotation(0.5, 0, 1, 0);
    // With the first row at 0 the result no longer depends on x, so the card's left and right
    // edges fall together. The entries are finite, so this matrix is a matter for the drawing
    // code.
    flat.m11 = flat.m12 = flat.m13 = flat.m14 = 0;
    card->setTransform(flat);
    RefPtr<GraphicsContext> frame = harness.render(1);
    // White has green at 255 and the red card has it at 0, so a single drawn pixel along this row
    // would show.
    for (int x = 90; x < 210; x += 5)
        EXPECT_EQ(frame->GetPixel(x, 150).green, 255) << x;
    // A NaN from or to is refused, so the animation presents the model.
    Ref<CABasicAnimation> a = CABasicAnimation::animationWithKeyPath("transform");
    EXPECT_FALSE(a->setToValue(bad));
    // With both ends missing, the animation runs from the model's transform to the same transform.
    a->setDuration(1);
    card->setTransform(CATransform3D());
    card->addAnimation(*a);
    harness.advance(0.5);
    frame = harness.render(1);
    // The card is drawn as usual again: red has no green in it.
    EXPECT_EQ(frame->GetPixel(150, 150).green, 0);
}

// Display links.

TEST(LayerDisplayLink, FiresEveryFrameOfTheMediaClock)
{
    UITestHarness harness;
    int frames = 0, halves = 0;
    Ref<CADisplayLink> link = CADisplayLink::displayLinkWithAction([&](CADisplayLink&) { ++frames; });
    link->start();
    Ref<CADisplayLink> slow = CADisplayLink::displayLinkWithAction([&](CADisplayLink&) { ++halves; });
    // An interval of 0 would never get on to a next frame and is refused.
    EXPECT_FALSE(slow->setFrameInterval(0));
    slow->setFrameInterval(2);
    slow->start();
    harness.advance(1.0);
    EXPECT_EQ(frames, 60);
    // An interval of 2 fires on every second frame: 60 / 2 = 30.
    EXPECT_EQ(halves, 30);
    // The time of the last frame fired, which falls on the end of the second.
    EXPECT_NEAR(link->timestamp(), 1.0, 1e-9);
    link->setPaused(true);
    harness.advance(1.0);
    EXPECT_EQ(frames, 60);
    // The actions hold references to this function's counters, so the links are shut down before
    // those go.
    link->invalidate();
    slow->invalidate();
    // Invalidated inside its own callback.
    int once = 0;
    Ref<CADisplayLink> self = CADisplayLink::displayLinkWithAction([&](CADisplayLink& l) {
        ++once;
        l.invalidate();
    });
    self->start();
    harness.advance(1.0);
    // A full second of frames follows the first call, and none of them may reach the link again.
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(self->isValid());
}

// Renders show presentation values.

GraphicsPixel PixelAt(GraphicsContext& context, int x, int y)
{
    return context.GetPixel(x, y);
}

TEST_F(LayerAnimationTest, RendersShowPresentationValues)
{
    layer->setBackgroundColor(GraphicsColor { 1, 0, 0, 1 });
    layer->addAnimation(*Basic("backgroundColor", GraphicsColor { 1, 0, 0, 1 }, GraphicsColor { 0, 0, 1, 1 }, 1));
    layer->addAnimation(*Basic("position", GraphicsPoint { 100, 100 }, GraphicsPoint { 200, 100 }, 1));
    harness.advance(0.5);
    // At scale 1 a pixel is a point, so layer positions can be used as pixel positions.
    RefPtr<GraphicsContext> frame = harness.render(1);
    ASSERT_TRUE(frame);
    // At 150, 100: half red, half blue.
    const GraphicsPixel p = PixelAt(*frame, 150, 100);
    EXPECT_NEAR(p.red, 128, 2);
    EXPECT_NEAR(p.blue, 128, 2);
    // The model spot is white now.
    EXPECT_EQ(PixelAt(*frame, 100 - 15, 100).green, 255);
    // The model is back after the render.
    EXPECT_EQ(layer->position().x, 100);
    EXPECT_EQ(layer->backgroundColor()->red, 1);
    harness.advance(1);
    frame = harness.render(1);
    EXPECT_EQ(PixelAt(*frame, 100, 100).red, 255);
    EXPECT_EQ(PixelAt(*frame, 100, 100).blue, 0);
}

// Under perspective.

// Where the layer's corner lands: (x, y, 0, 1) · M, divided by w.
GraphicsPoint Project(const CATransform3D& m, double x, double y)
{
    // The point has z = 0, so the third row plays no part. w must not come out as 0, and callers
    // that want window pixels add the stage's origin.
    const double w = x * m.m14 + y * m.m24 + m.m44;
    return { (x * m.m11 + y * m.m21 + m.m41) / w, (x * m.m12 + y * m.m22 + m.m42) / w };
}

TEST_F(LayerAnimationTest, CardTurningUnderPerspective)
{
    // A container at the window's middle holding the eye 500 away.
    Ref<CALayer> stage = CALayer::Create();
    stage->setBounds({ 0, 0, 200, 200 });
    // The 200-point stage is centred on 150, which puts its origin at (50, 50) in the window.
    stage->setPosition({ 150, 150 });
    stage->setSublayerTransform(Perspective(500));
    harness.window().addSublayer(*stage);
    Ref<CALayer> card = CALayer::Create();
    card->setBounds({ 0, 0, 100, 100 });
    card->setPosition({ 100, 100 });
    card->setBackgroundColor(GraphicsColor { 0, 0, 1, 1 });
    card->setDoubleSided(false);
    stage->addSublayer(*card);
    layer->removeFromSuperlayer();
    card->setTransform(CATransform3D::Rotation(kTurn / 3, 0, 1, 0));
    RefPtr<GraphicsContext> frame = harness.render(1);
    ASSERT_TRUE(frame);
    // The card's corners by hand: anchor, turn, position, then the stage's
    // perspective about its middle, then the stage's place in the window.
    const CATransform3D m = card->transform3DToSuperlayer();
    const CATransform3D expected = CATransform3D::Concat(
        CATransform3D::Concat(
            CATransform3D::Concat(CATransform3D::Translation(-50, -50, 0), CATransform3D::Rotation(kTurn / 3, 0, 1, 0)),
            CATransform3D::Translation(100, 100, 0)),
        CATransform3D::Concat(CATransform3D::Concat(CATransform3D::Translation(-100, -100, 0), Perspective(500)),
            CATransform3D::Translation(100, 100, 0)));
    ExpectTransformNear(m, expected, 1e-12);
    // The nearer edge (x = 0 turns towards the eye) is taller than the far one.
    const GraphicsPoint nearTop = Project(m, 0, 0), farTop = Project(m, 100, 0);
    // By hand: the near edge has w of about 0.913 and reaches 54.7 above the middle, the far edge
    // about 1.087 and 46.0. A smaller y is higher up.
    EXPECT_LT(nearTop.y, farTop.y);
    // Probe inside and outside the projected quad, in window pixels (the
    // stage's origin is at 50, 50).
    auto blue = [&](GraphicsPoint p) {
        // Both channels are needed: the white background also has blue at 255, and only its red
        // tells it from the card.
        return PixelAt(*frame, int(p.x + 50), int(p.y + 50)).blue > 200
            && PixelAt(*frame, int(p.x + 50), int(p.y + 50)).red < 50;
    };
    const GraphicsPoint centre = Project(m, 50, 50);
    EXPECT_TRUE(blue(centre));
    // The probes sit 4 points inside the card's edges, clear of the blended pixels along them.
    EXPECT_TRUE(blue(Project(m, 4, 4)));
    EXPECT_TRUE(blue(Project(m, 96, 50)));
    // Just above the near corner and just right of the far edge, where the background has to be
    // left alone.
    EXPECT_FALSE(blue({ nearTop.x + 2, nearTop.y - 3 }));
    EXPECT_FALSE(blue({ farTop.x + 3, farTop.y + 1 }));
    // Past 90°: the back faces the eye, a single-sided card draws nothing.
    card->setTransform(CATransform3D::Rotation(kTurn * 0.6, 0, 1, 0));
    frame = harness.render(1);
    EXPECT_FALSE(blue(Project(card->transform3DToSuperlayer(), 50, 50)));
    card->setDoubleSided(true);
    frame = harness.render(1);
    EXPECT_TRUE(blue(Project(card->transform3DToSuperlayer(), 50, 50)));
    // At or behind the eye: nothing, and no division by zero.
    card->setTransform(CATransform3D::Translation(0, 0, 500));
    frame = harness.render(1);
    EXPECT_FALSE(blue({ 100, 100 }));
    // At z = 900 w is −0.8. Dividing by it would give finite points and an upside-down card, so
    // drawing has to go by the sign of w.
    card->setTransform(CATransform3D::Translation(0, 0, 900));
    frame = harness.render(1);
    EXPECT_FALSE(blue({ 100, 100 }));
    // Moved back in z it stays affine (smaller, centred).
    card->setTransform(CATransform3D::Translation(0, 0, -500));
    frame = harness.render(1);
    EXPECT_TRUE(blue({ 100, 100 }));
    EXPECT_TRUE(blue({ 100 - 24, 100 }));
    EXPECT_FALSE(blue({ 100 - 27, 100 }));
}

TEST(LayerProjection, AWallReachingPastTheEyeKeepsStraightEdges)
{
    UIScreenProfile profile = UIScreenProfile::Tablet();
    // A frame of 1024 x 768 at scale 1, so the loops below can walk it pixel by pixel.
    profile.portraitSize = { 1024, 768 };
    profile.scale = 1;
    profile.nativeScale = 1;
    UITestHarness harness(profile);
    // A card turned about y and moved towards the eye until its far side
    // passes behind it, as a cube's face does seen from inside: what lies in
    // front is drawn, and since a turn about y leaves y alone, it is
    // symmetric about the stage's middle row in every column (its edges
    // straight lines running out of the frame, not bent where the cut
    // polygon's points lie far outside it).
    Ref<CALayer> stage = CALayer::Create();
    stage->setBounds({ 0, 0, 1024, 768 });
    stage->setPosition({ 512, 384 });
    stage->setSublayerTransform(Perspective(500));
    // On black only the card is blue. The white background of the other tests would count as blue
    // in every column.
    harness.window().setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    harness.window().addSublayer(*stage);
    Ref<CALayer> card = CALayer::Create();
    card->setBounds({ 0, 0, 1024, 768 });
    card->setPosition({ 512, 384 });
    card->setBackgroundColor(GraphicsColor { 0, 0, 1, 1 });
    stage->addSublayer(*card);
    for (const double z : { 300.0, 420.0, 480.0, 499.0 }) {
        SCOPED_TRACE(z);
        // Turned first, then moved. At 1.2 radians the 512-point half width reaches about 477 in
        // depth, so even the smallest shift, 300, takes the near side to 777, beyond the eye at
        // 500.
        card->setTransform(
            CATransform3D::Concat(CATransform3D::Rotation(1.2, 0, 1, 0), CATransform3D::Translation(0, 0, z)));
        RefPtr<GraphicsContext> frame = harness.render(1);
        ASSERT_TRUE(frame);
        int columns = 0, crooked = 0;
        for (int x = 0; x < 1024; ++x) {
            // -1 means that no blue has been found yet. The first hit sets the top, and the bottom
            // follows each later one.
            int top = -1, bottom = -1;
            for (int y = 0; y < 768; ++y) {
                if (PixelAt(*frame, x, y).blue > 128) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            }
            if (top < 0)
                continue;
            ++columns;
            // A symmetric column has as many rows free above as below: top equals 767 − bottom.
            // One pixel is allowed for rounding at the edges.
            crooked += std::abs(top - (767 - bottom)) > 1;
        }
        // Empty columns are skipped, so without this a card that was not drawn at all would pass.
        EXPECT_GT(columns, 100);
        EXPECT_EQ(crooked, 0);
    }
}

TEST_F(LayerAnimationTest, ProjectedEdgesShowTheLayersOwnEdgePixels)
{
    // A card red above and green below, turned under perspective: the
    // pixels along its top edge are red and along its bottom edge green (a
    // projective fetch that wrapped drew the far edge's colour there).
    Ref<CALayer> stage = CALayer::Create();
    stage->setBounds({ 0, 0, 200, 200 });
    stage->setPosition({ 150, 150 });
    stage->setSublayerTransform(Perspective(500));
    harness.window().addSublayer(*stage);
    layer->removeFromSuperlayer();
    Ref<CALayer> card = CALayer::Create();
    card->setBounds({ 0, 0, 120, 80 });
    card->setPosition({ 100, 100 });
    stage->addSublayer(*card);
    for (int half = 0; half < 2; ++half) {
        Ref<CALayer> part = CALayer::Create();
        // The first pass makes the red upper half from y = 0 and the second the green lower half
        // from y = 40.
        part->setFrame({ 0, half * 40.0, 120, 40 });
        part->setBackgroundColor(half ? GraphicsColor { 0, 0.8, 0, 1 } : GraphicsColor { 0.8, 0, 0, 1 });
        card->addSublayer(*part);
    }
    // One turn about y alone and one about y and then x, so that the edges also run at a slant.
    for (const CATransform3D& turn : { CATransform3D::Rotation(-0.9, 0, 1, 0),
             CATransform3D::Concat(CATransform3D::Rotation(0.6, 0, 1, 0), CATransform3D::Rotation(0.5, 1, 0, 0)) }) {
        card->setTransform(turn);
        RefPtr<GraphicsContext> frame = harness.render(1);
        ASSERT_TRUE(frame);
        const CATransform3D m = card->transform3DToSuperlayer();
        int top = 0, bottom = 0;
        for (double x = 2; x <= 118; x += 2) {
            // A fifth of a point inside the top and the bottom edge of the 80-point card.
            for (const double y : { 0.2, 79.8 }) {
                const GraphicsPoint p = Project(m, x, y);
                const GraphicsPixel c = PixelAt(*frame, int(p.x + 50), int(p.y + 50));
                // Blended with the white around it, the near colour leads.
                if (y < 1)
                    top += c.red > c.green + 25;
                else
                    bottom += c.green > c.red + 25;
            }
        }
        // From 2 to 118 in steps of 2 there are 59 samples, and all of them have to show the right
        // colour.
        EXPECT_EQ(top, 59);
        EXPECT_EQ(bottom, 59);
    }
}

TEST_F(LayerAnimationTest, TurnAnimationRendersItsFrames)
{
    Ref<CALayer> stage = CALayer::Create();
    stage->setBounds({ 0, 0, 200, 200 });
    stage->setPosition({ 150, 150 });
    stage->setSublayerTransform(Perspective(500));
    harness.window().addSublayer(*stage);
    Ref<CALayer> card = CALayer::Create();
    card->setBounds({ 0, 0, 100, 100 });
    card->setPosition({ 100, 100 });
    card->setBackgroundColor(GraphicsColor { 0, 0.5, 0, 1 });
    card->setDoubleSided(false);
    stage->addSublayer(*card);
    card->addAnimation(*Basic("transform.rotation.y", 0.0, kTurn, 1)); // not a sub-key we compose: ignored
    // 0.9 of a half turn about x, from facing the eye to almost fully flipped.
    card->addAnimation(*Basic("transform", CATransform3D(), CATransform3D::Rotation(kTurn * 0.9, 1, 0, 0), 1), "flip");
    harness.advance(0.25);
    const CAValue shownValue = card->presentationValueForKeyPath("transform");
    const CATransform3D* shown = shownValue.As<CATransform3D>();
    ASSERT_TRUE(shown);
    // A quarter of the way is 0.225 π, or 40.5°: the turn about y has added nothing.
    ExpectTransformNear(*shown, CATransform3D::Rotation(kTurn * 0.225, 1, 0, 0), 1e-9);
    RefPtr<GraphicsContext> frame = harness.render(1);
    EXPECT_GT(PixelAt(*frame, 150, 150).green, 100);
    harness.advance(0.5); // 0.675 π: the back faces the eye
    // At three quarters the card has turned by 121.5°. It is single-sided, so the white behind it
    // shows.
    frame = harness.render(1);
    EXPECT_EQ(PixelAt(*frame, 150, 150).green, 255);
    EXPECT_EQ(PixelAt(*frame, 150, 150).red, 255);
}

// Shape layers.

TEST_F(LayerAnimationTest, ShapeFillColourAnimatesInItsPixels)
{
    Ref<CAShapeLayer> shape = CAShapeLayer::Create();
    shape->setBounds({ 0, 0, 60, 60 });
    shape->setPosition({ 100, 200 });
    Ref<GraphicsPath> disc = GraphicsPath::Create();
    disc->AddEllipse({ 0, 0, 60, 60 });
    shape->setPath(disc.get());
    harness.window().addSublayer(*shape);
    // Opaque black by default.
    RefPtr<GraphicsContext> frame = harness.render(1);
    EXPECT_EQ(PixelAt(*frame, 100, 200).red, 0);
    EXPECT_EQ(PixelAt(*frame, 100, 200).alpha, 255);
    // The shape covers 70 to 130 by 170 to 230. This pixel lies 28 points from the centre both
    // ways, about 39.6 in all, and the radius is 30.
    EXPECT_EQ(PixelAt(*frame, 72, 172).red, 255); // the corner is outside the disc
    shape->setFillColor(GraphicsColor { 0.2, 0.6, 1, 1 });
    shape->addAnimation(*Basic("fillColor", GraphicsColor { 0.2, 0.6, 1, 1 }, GraphicsColor { 0.8, 0.4, 0.4, 1 }, 1));
    harness.advance(0.5);
    frame = harness.render(1);
    const GraphicsPixel mid = PixelAt(*frame, 100, 200);
    // Halfway the channels are averages: (0.2 + 0.8) / 2 = 0.5, (0.6 + 0.4) / 2 = 0.5 and (1 +
    // 0.4) / 2 = 0.7.
    EXPECT_NEAR(mid.red, 0.5 * 255, 1.5);
    EXPECT_NEAR(mid.green, 0.5 * 255, 1.5);
    EXPECT_NEAR(mid.blue, 0.7 * 255, 1.5);
    EXPECT_NEAR(shape->fillColor()->red, 0.2, 1e-12);
    harness.advance(0.6);
    frame = harness.render(1);
    // The clock is at 1.1, the animation is over, and the pixels are back at the model's fill.
    EXPECT_NEAR(PixelAt(*frame, 100, 200).red, 0.2 * 255, 1.5);
    EXPECT_NEAR(PixelAt(*frame, 100, 200).blue, 255, 1.5);
}

TEST_F(LayerAnimationTest, ShapePathsMorphAndMasksReadAlpha)
{
    Ref<CAShapeLayer> shape = CAShapeLayer::Create();
    shape->setBounds({ 0, 0, 200, 200 });
    // A 200-point layer centred on 100 starts at the window's origin, so path coordinates are
    // window coordinates too.
    shape->setPosition({ 100, 100 });
    shape->setFillColor(GraphicsColor { 0, 0, 0, 1 });
    Ref<GraphicsPath> small = GraphicsPath::Create();
    small->AddRect({ 0, 0, 20, 20 });
    Ref<GraphicsPath> large = GraphicsPath::Create();
    large->AddRect({ 0, 0, 100, 100 });
    shape->setPath(small.get());
    harness.window().addSublayer(*shape);
    // The squares have matching points, so halfway the side is (20 + 100) / 2 = 60.
    shape->addAnimation(*Basic("path", RefPtr<GraphicsPath>(small.get()), RefPtr<GraphicsPath>(large.get()), 1));
    harness.advance(0.5);
    RefPtr<GraphicsContext> frame = harness.render(1);
    EXPECT_EQ(PixelAt(*frame, 55, 55).red, 0); // inside the 60-point square
    EXPECT_EQ(PixelAt(*frame, 65, 5).red, 255);
    // The model still holds the path it was given, not the morphed one.
    EXPECT_EQ(shape->path(), small.get());

    // A layer masked by a gradient layer that is itself masked by a shape
    // of half alpha and of a colour that does not matter.
    Ref<CALayer> masked = CALayer::Create();
    masked->setBounds({ 0, 0, 100, 100 });
    // The layer covers x from 100 to 200 and y from 300 to 400; the probes below are taken from
    // this.
    masked->setPosition({ 150, 350 });
    masked->setBackgroundColor(GraphicsColor { 0, 0, 1, 1 });
    Ref<CAGradientLayer> gradient = CAGradientLayer::Create();
    gradient->setFrame({ 0, 0, 100, 100 });
    // The same black twice, so only the alpha changes, from 1 at the left to 0 at the right.
    gradient->setColors({ GraphicsColor { 0, 0, 0, 1 }, GraphicsColor { 0, 0, 0, 0 } });
    gradient->setStartPoint({ 0, 0.5 });
    gradient->setEndPoint({ 1, 0.5 });
    Ref<CAShapeLayer> cut = CAShapeLayer::Create();
    cut->setFrame({ 0, 0, 100, 100 });
    Ref<GraphicsPath> top = GraphicsPath::Create();
    // Covers only the upper half of the 100-point mask, down to y = 350 in the window.
    top->AddRect({ 0, 0, 100, 50 });
    cut->setPath(top.get());
    cut->setFillColor(GraphicsColor { 1, 0, 0, 0.5 });
    // Masks nest: the shape cuts the gradient first, and the result masks the blue layer, so the
    // two alphas multiply.
    gradient->setMask(cut.get());
    masked->setMask(gradient.get());
    harness.window().addSublayer(*masked);
    frame = harness.render(1);
    // Top left: gradient alpha ≈ 1 × shape alpha 0.5 → half blue over white.
    const GraphicsPixel a = PixelAt(*frame, 102, 302);
    // Half blue over white keeps blue at 255 and brings red down to about 128. Had the shape's own
    // red been drawn, blue could not stay at 255.
    EXPECT_NEAR(a.red, 128, 6);
    EXPECT_EQ(a.blue, 255);
    // Bottom half: the shape does not cover it.
    const GraphicsPixel b = PixelAt(*frame, 102, 380);
    EXPECT_EQ(b.red, 255);
    // Top, three quarters across: 0.25 × 0.5.
    EXPECT_NEAR(PixelAt(*frame, 175, 302).red, 255 * (1 - 0.125), 6);
}

} // namespace
} // namespace kelmo
