// Split and wipe: the object's mask, rendered at t = 0, 0.25, 0.5, 0.75 and
// at rest, along the line the edges move across, against the masks' own
// geometry (layer positions interpolated linearly, gradient stops, masks of
// the edge layers), pixels within a pixel of a hard edge left out.

#include "App/Classes/Animations/Builds/SplitWipeAnimations.h"
#include "App/Classes/Animations/BuiltinAnimations.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace kelmo {
namespace {

// The fixture's object and both reference functions are sized from these extents. They differ so
// that a run along the wrong axis would compare against geometry of the wrong length.
constexpr double kW = 200, kH = 100;
// Width of the soft edge as a fraction of the object's extent along the moving axis: 20 points
// across the width, 10 down the height. The outward split applies it to its scaled layer instead,
// so there the edge widens as the layer grows.
constexpr double kF = 0.1;

// Only the upper end is held, so a sample taken after the end, such as t = 1.2, gives b exactly.
// Callers pass no negative t.
double MaskLerp(double a, double b, double t)
{
    return a + (b - a) * std::min(t, 1.0);
}

double MaskClamp(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// The alpha a gradient layer of extent `size` centred at `centre` shows at
// `at` along its axis, from its own gradient at its unit coordinate; 0
// outside the layer.
double LayerAlpha(double at, double centre, double size, const std::function<double(double)>& gradient)
{
    // Divides by size, so a caller with a layer of no extent has to return before coming here.
    const double u = (at - (centre - size / 2)) / size;
    if (u < 0 || u > 1)
        return 0;
    return gradient(u);
}

// Coverage of two layers composited over each other: 0.5 and 0.5 give 0.75, and either one at 1
// gives 1.
double MaskUnion(double a, double b)
{
    return 1 - (1 - a) * (1 - b);
}

// The mask's alpha at `at` (object coordinates along the moving axis) at
// time t of a split with these options.
double SplitReference(uint32_t options, double t, double at)
{
    const bool horizontal = options & kOptionHorizontal;
    const bool out = options & kOptionOut;
    const bool exit = options & kOptionExit;
    const double size = horizontal ? kH : kW;
    // The outward split is one centred layer that grows, with a ramp at both ends. The exit bit is
    // not consulted, so both roles expect the same mask. Across the width at t = 0.5 the scale is
    // 0.6, so the layer spans 40 to 160 with 12-point ramps.
    if (out) {
        const double scale = MaskLerp(0, 1 + 2 * kF, t);
        if (scale <= 0)
            return 0;
        return LayerAlpha(at, size / 2, size * scale, [](double u) {
            if (u < kF)
                return u / kF;
            if (u > 1 - kF)
                return (1 - u) / kF;
            return 1.0;
        });
    }
    auto first = [](double u) { return 1 - MaskClamp((u - (1 - kF)) / kF); };
    auto second = [](double u) { return MaskClamp(u / kF); };
    // Two full-size layers slide in from beyond either end, soft edges leading. They go past the
    // middle by the ramp width, so at rest one covers 0 to 0.6 of the size and the other 0.4
    // onwards, and each is fully white where the other fades.
    if (!exit) {
        const double a = LayerAlpha(at, MaskLerp(-0.5 * size, kF * size, t), size, first);
        const double b = LayerAlpha(at, MaskLerp(1.5 * size, (1 - kF) * size, t), size, second);
        return MaskUnion(a, b);
    }
    // Each layer moves outwards while its own mask moves by the same amount the opposite way
    // inside it. The sums p1 + m1 and p2 + m2 stay constant, which pins the cut at the object's
    // middle while the soft outer edge closes in on it. Across the width at t = 0.5 the first
    // layer shows 100 to 150, fading from 130.
    const double p1 = MaskLerp(size / 2, 0, t), p2 = MaskLerp(size / 2, size, t);
    const double m1 = MaskLerp(size, 1.5 * size, t), m2 = MaskLerp(0, -0.5 * size, t);
    auto masked = [&](double p, double m, const std::function<double(double)>& gradient) {
        // The mask's position is relative to the layer it masks, so the point is moved into that
        // layer's coordinates first.
        const double local = at - (p - size / 2);
        if (local < m - size / 2 || local > m + size / 2)
            return 0.0;
        return LayerAlpha(at, p, size, gradient);
    };
    return MaskUnion(masked(p1, m1, first), masked(p2, m2, second));
}

double WipeReference(uint32_t options, double t, double at)
{
    const bool exit = options & kOptionExit;
    // The side the layer lies on when it is outside the object. The chains below also settle
    // conflicts: an entrance tests left before right, an exit right before left, and with no bit
    // set both end at kAbove.
    enum { kRight, kLeft, kBelow, kAbove } form = kAbove;
    if (!exit)
        form = options & kOptionFromLeft ? kRight
            : options & kOptionFromRight ? kLeft
            : options & kOptionFromTop   ? kBelow
                                         : kAbove;
    else
        form = options & kOptionFromRight ? kRight
            : options & kOptionFromLeft   ? kLeft
            : options & kOptionFromBottom ? kBelow
                                          : kAbove;
    const bool horizontal = form == kRight || form == kLeft;
    const double size = horizontal ? kW : kH;
    double outside = 0, inside = 0, resting = 0;
    std::function<double(double)> gradient;
    // Clear at the start point, white halfway to the end point and beyond.
    switch (form) {
    case kRight:
        // The layer is twice the object's extent, so a ramp over the first twentieth of it is a
        // tenth of the object. At the inside position that ramp lies just off the object, from
        // -0.1 to 0 of the size. Halfway across the width the centre is at 290, the layer starts
        // at 90, and alpha at 100 is 0.5.
        outside = 2 * size, inside = (1 - kF) * size, resting = 0;
        gradient = [](double u) { return MaskClamp(2 * u / kF); };
        break;
    case kLeft:
        outside = -size, inside = kF * size, resting = size;
        gradient = [](double u) { return MaskClamp(2 * (1 - u) / kF); };
        break;
    case kBelow:
        outside = 2 * size, inside = (1 - kF) * size, resting = 0;
        gradient = [](double u) { return MaskClamp(2 * u / kF); };
        break;
    case kAbove:
        outside = -size, inside = kF * size, resting = size;
        gradient = [](double u) { return MaskClamp(2 * (1 - u) / kF); };
        break;
    }
    // From t = 1 the layer sits at its resting place, where it covers the whole object. For an
    // exit this is a jump, from almost clear just before the end to fully white.
    const double centre = t >= 1 ? resting : exit ? MaskLerp(inside, outside, t) : MaskLerp(outside, inside, t);
    return LayerAlpha(at, centre, 2 * size, gradient);
}

class SplitWipeBuildsTest : public ::testing::Test {
protected:
    UITestHarness harness;
    Ref<UIView> slide = UIView::Create({ 0, 0, 400, 300 });
    Ref<UIView> object = UIView::Create({ 100, 100, kW, kH });
    void SetUp() override
    {
        // White on black makes the red channel of a rendered pixel read directly as the mask's
        // alpha.
        slide->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
        object->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
        harness.window().addSubview(*slide);
        slide->addSubview(*object);
    }

    // Plays the effect and compares each sampled time along the moving
    // axis (through the object's centre) with the reference.
    void check(
        const char* name, uint32_t options, const std::function<double(double, double)>& reference, bool horizontalAxis)
    {
        RefPtr<ViewAnimation> effect = BuiltinAnimation::animationWithClassName(
            name, { object }, std::nullopt, nullptr, options, 0, 1, 1, kOnTapStartType, NAN, nullptr, false, 0, 0);
        ASSERT_TRUE(effect);
        effect->start();
        double now = 0;
        // The same t goes to the clock and to the reference, so the effect has to run linearly
        // over one unit of harness time. The last sample is past the end and checks the resting
        // state.
        for (double t : { 0.0, 0.25, 0.5, 0.75, 1.2 }) {
            SCOPED_TRACE("t = " + std::to_string(t));
            // The harness takes a step, not an absolute time, hence the running value in now.
            harness.advance(t - now);
            now = t;
            RefPtr<GraphicsContext> frame = harness.render(1);
            ASSERT_TRUE(frame);
            // A true horizontalAxis samples down the column through the object's centre; false
            // samples along the row. It follows the line of a horizontal split, not the direction
            // of movement.
            const int extent = int(horizontalAxis ? kH : kW);
            int compared = 0;
            for (int i = 1; i < extent - 1; ++i) {
                // Pixel centres lie at half coordinates.
                const double at = i + 0.5;
                const double expected = reference(t, at);
                // A hard edge within a pixel: either side may show.
                if (std::abs(reference(t, at - 1.0) - reference(t, at + 1.0)) > 0.3)
                    continue;
                const int x = horizontalAxis ? 100 + int(kW / 2) : 100 + i;
                const int y = horizontalAxis ? 100 + i : 100 + int(kH / 2);
                const double shown = frame->GetPixel(x, y).red / 255.0;
                EXPECT_NEAR(shown, expected, 0.04) << "at " << i;
                ++compared;
            }
            // Steep ramps are skipped along with hard edges: a 6-point ramp changes by 0.33 over
            // the two points tested, a 12-point one by 0.17. This keeps a run from passing with
            // too few pixels compared.
            EXPECT_GT(compared, extent / 2);
        }
        effect->stop();
        // One object serves several calls within a test, so the next effect has to start without
        // this one's mask.
        object->setMask(nullptr);
    }
};

TEST_F(SplitWipeBuildsTest, SplitMenuChoicesAsEntranceAndExit)
{
    // Choices come from the effect's own menu, so an entry added there is tested without a change
    // here.
    for (const auto& [options, text] : SplitAnimation::optionsArray()) {
        for (uint32_t role : { uint32_t(kOptionEntrance), uint32_t(kOptionExit) }) {
            SCOPED_TRACE(std::string(text) + (role == kOptionExit ? " exit" : " entrance"));
            const uint32_t all = options | role;
            check(
                "SplitAnimation", all, [all](double t, double at) { return SplitReference(all, t, at); },
                all & kOptionHorizontal);
        }
    }
}

TEST_F(SplitWipeBuildsTest, WipeDirectionsAndNoneAsEntranceAndExit)
{
    const uint32_t directions[] = { kOptionFromLeft, kOptionFromRight, kOptionFromTop, kOptionFromBottom, 0 };
    for (uint32_t direction : directions) {
        for (uint32_t role : { uint32_t(kOptionEntrance), uint32_t(kOptionExit) }) {
            SCOPED_TRACE(std::to_string(direction) + (role == kOptionExit ? " exit" : " entrance"));
            const uint32_t all = direction | role;
            // Sideways wipes are sampled along the row, all others, including no direction at all,
            // down the column.
            const bool sideways = direction == kOptionFromLeft || direction == kOptionFromRight;
            check(
                "WipeAnimation", all, [all](double t, double at) { return WipeReference(all, t, at); }, !sideways);
        }
    }
}

TEST_F(SplitWipeBuildsTest, ConflictingBitsResolveAsListed)
{
    // Both split bits split along a horizontal line; neither, a vertical one.
    const uint32_t both = kOptionHorizontal | kOptionVertical | kOptionOut | kOptionEntrance;
    // The reference gets only the bits expected to win, so the test does not lean on the reference
    // to settle the conflict.
    check(
        "SplitAnimation", both,
        [](double t, double at) { return SplitReference(kOptionHorizontal | kOptionOut, t, at); }, true);
    check(
        "SplitAnimation", kOptionIn | kOptionEntrance,
        [](double t, double at) { return SplitReference(kOptionIn, t, at); }, false);
    // Left and right: an entrance takes left, an exit right; a horizontal
    // bit wins over a vertical one.
    const uint32_t sideways = kOptionFromLeft | kOptionFromRight;
    check(
        "WipeAnimation", sideways | kOptionEntrance,
        [](double t, double at) { return WipeReference(kOptionFromLeft, t, at); }, false);
    check(
        "WipeAnimation", sideways | kOptionExit,
        [](double t, double at) { return WipeReference(kOptionFromRight | kOptionExit, t, at); }, false);
    check(
        "WipeAnimation", kOptionFromTop | kOptionFromRight | kOptionEntrance,
        [](double t, double at) { return WipeReference(kOptionFromRight, t, at); }, false);
}

TEST_F(SplitWipeBuildsTest, OptionsMenusAndResolution)
{
    RefPtr<ViewAnimation> split = BuiltinAnimation::animationWithClassName("SplitAnimation", { object }, std::nullopt,
        nullptr, 0xFFFFFFFF, 0, 1, 1, kOnTapStartType, NAN, nullptr, false, 0, 0);
    RefPtr<ViewAnimation> wipe = BuiltinAnimation::animationWithClassName("WipeAnimation", { object }, std::nullopt,
        nullptr, 0xFFFFFFFF, 0, 1, 1, kOnTapStartType, NAN, nullptr, false, 0, 0);
    ASSERT_TRUE(split && wipe);
    // With every bit requested, each effect keeps its own group of four, bits 4 to 7 for the split
    // and 0 to 3 for the wipe, plus the top two. Literals are used so that renumbering the
    // constants shows up as a failure.
    EXPECT_EQ(split->effectiveOptions(), 0xC00000F0u);
    EXPECT_EQ(wipe->effectiveOptions(), 0xC000000Fu);
    const auto menu = WipeAnimation::optionsArray();
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(menu[0].first, 4u);
    EXPECT_STREQ(menu[3].second, "!From Bottom!");
    // A wipe keeps its mask layer; at rest it covers the object.
    auto* wiping = static_cast<WipeAnimation*>(wipe.get());
    wiping->start();
    // Checked first so that two null pointers cannot pass the comparison below.
    ASSERT_TRUE(wiping->gradient());
    EXPECT_EQ(object->mask(), wiping->gradient());
    wiping->stop();
}

} // namespace
} // namespace kelmo
