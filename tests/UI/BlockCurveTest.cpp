// Animation blocks with a curve: the frame and opacity a render presents
// part-way, for the named curves and the damped spring, against their
// closed forms; a block without a curve stays linear.

#include "Platform/UI/CALayer.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIView.h"
#include "Platform/UI/UIWindow.h"
#include "tests/UI/CurveReference.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelmo {
namespace {

// Checks what a render presents while an animation block runs, against reference curves; Bezier
// and Spring are thin wrappers over the shared helpers. Each case pairs a call that starts a block
// with a function from the elapsed share of the duration to the share of the change made. The
// model values jump to their end at once, so the checks read the presented ones. Whether
// animations show is one static switch on CALayer: the first test turns it on and then off, and
// the second needs it off.
double Bezier(double x, double x1, double y1, double x2, double y2)
{
    return test::BezierByBisection(x1, y1, x2, y2, x);
}

double Spring(double x, double zeta, double v0)
{
    return test::UnderDampedSpring(x, zeta, v0);
}

TEST(BlockCurves, FramesPartWayFollowTheBlocksCurve)
{
    UITestHarness harness(UIScreenProfile::Phone());
    CALayer::setShowsAnimations(true);
    struct Case {
        const char* name;
        // Takes the change and the completion as arguments, so that one loop body can check blocks
        // started through different overloads.
        std::function<void(std::function<void()>, std::function<void(bool)>)> run;
        std::function<double(double)> curve;
    };
    // The blocks share a 0.4 s duration and no delay, which lets the loop divide by 0.4 for all of
    // them.
    const Case cases[] = {
        { "linear", [](auto change, auto done) { UIView::animateWithDuration(0.4, 0, change, done); },
            [](double x) { return x; } },
        { "ease-in-out",
            [](auto change, auto done) {
                UIView::animateWithDuration(0.4, 0, kUIViewAnimationOptionCurveEaseInOut, change, done);
            },
            [](double x) { return Bezier(x, 0.42, 0, 0.58, 1); } },
        { "ease-out",
            [](auto change, auto done) {
                UIView::animateWithDuration(0.4, 0, kUIViewAnimationOptionCurveEaseOut, change, done);
            },
            [](double x) { return Bezier(x, 0, 0, 0.58, 1); } },
        { "spring",
            [](auto change, auto done) {
                UIView::animateWithDuration(0.4, 0, 0.9, 20, kUIViewAnimationOptionAllowAnimatedContent, change, done);
            },
            // 20 distances a second over 0.4 s: 8 a duration.
            [](double x) { return Spring(x, 0.9, 8); } },
        { "a refused spring is ease-in-out",
            [](auto change, auto done) { UIView::animateWithDuration(0.4, 0, 1.5, 20, 0, change, done); },
            [](double x) { return Bezier(x, 0.42, 0, 0.58, 1); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<UIView> view = UIView::viewWithFrame({ 0, 0, 20, 20 }, &harness.window());
        int ended = 0;
        c.run(
            [&] {
                view->setFrame({ 200, 40, 60, 20 });
                view->setAlpha(0.5);
            },
            [&](bool) { ++ended; });
        EXPECT_EQ(view->frame(), (GraphicsRect { 200, 40, 60, 20 })) << "the model value changes at once";
        // No time has passed, so the start is still presented although the model frame has moved.
        EXPECT_EQ(view->presentedFrame(), (GraphicsRect { 0, 0, 20, 20 }));
        double elapsed = 0;
        for (double t : { 0.1, 0.2, 0.3 }) {
            // The harness moves by a step, not to a time, so the time already spent is taken off.
            harness.advance(t - elapsed);
            elapsed = t;
            const double u = c.curve(t / 0.4);
            const GraphicsRect shown = view->presentedFrame();
            // For the linear case at 0.1 s, u is 0.25: x is 50, y 10, width 30 and opacity 0.875.
            EXPECT_NEAR(shown.x, 200 * u, 0.05) << t;
            EXPECT_NEAR(shown.y, 40 * u, 0.05) << t;
            EXPECT_NEAR(shown.width, 20 + 40 * u, 0.05) << t;
            EXPECT_NEAR(view->presentedOpacity(), 1 - 0.5 * u, 1e-3) << t;
        }
        // Brings the total to 0.41 s, just past the end. The completion is counted, not flagged,
        // so a second call would fail too.
        harness.advance(0.11);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(view->presentedFrame(), view->frame());
        EXPECT_EQ(view->presentedOpacity(), 0.5);
        view->removeFromSuperview();
    }
    // The switch is shared by the whole process and would otherwise stay on for later tests.
    CALayer::setShowsAnimations(false);
}

TEST(BlockCurves, HeadlessBlocksPresentTheirEndAtOnce)
{
    UITestHarness harness(UIScreenProfile::Phone());
    Ref<UIView> view = UIView::viewWithFrame({ 0, 0, 20, 20 }, &harness.window());
    bool ended = false;
    UIView::animateWithDuration(
        0.3, 0, 0.9, 20, 0,
        [&] {
            view->setFrame({ 100, 0, 20, 20 });
        },
        [&](bool) { ended = true; });
    // Presenting the end at once does not end the block: the completion still waits for the 0.3 s
    // to pass.
    EXPECT_EQ(view->presentedFrame(), (GraphicsRect { 100, 0, 20, 20 }));
    EXPECT_FALSE(ended);
    harness.advance(0.31);
    EXPECT_TRUE(ended);
}

} // namespace
} // namespace kelmo
