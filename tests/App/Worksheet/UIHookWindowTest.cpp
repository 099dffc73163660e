// The hook window's tap rule on touches sent through the window: one
// report 0.5 s after a single tap's finger lifts, in the observed view's
// own coordinates; nothing for double taps, taps outside, two fingers, or
// a view gone before the report is due.

#include "App/Classes/UI/Worksheet/UIHookWindow.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

class Observer final : public UIHookWindowDelegate {
public:
    std::vector<std::vector<std::string>> taps;
    void userDidTapWebView(const std::vector<std::string>& point) override { taps.push_back(point); }
};

struct HookFixture {
    UITestHarness harness; // the run loop and clock
    Observer observer;
    Ref<UIView> observed = UIView::Create({ 40, 100, 200, 150 });
    Ref<UIView> inner = UIView::Create({ 10, 10, 50, 50 });
    Ref<UIView> beside = UIView::Create({ 40, 300, 200, 100 });
    Ref<UIHookWindow> window = UIHookWindow::initWithViewToObserver(observed.get(), &observer);
    HookFixture()
    {
        observed->addSubview(inner);
        window->addSubview(observed);
        window->addSubview(beside);
        window->setHidden(false);
    }
    void down(int finger, GraphicsPoint at) { window->sendTouches({ { finger, at, UITouchPhase::kBegan } }); }
    void up(int finger, GraphicsPoint at) { window->sendTouches({ { finger, at, UITouchPhase::kEnded } }); }
    void tap(GraphicsPoint at)
    {
        down(1, at);
        harness.advance(0.05);
        up(1, at);
    }
};

TEST(UIHookWindow, ASingleTapReportsOnceHalfASecondAfterTheLiftInTheViewsCoordinates)
{
    HookFixture f;
    f.tap({ 65.5, 130.25 }); // inside the inner view, inside the observed one
    f.harness.advance(0.49);
    EXPECT_TRUE(f.observer.taps.empty());
    f.harness.advance(0.02);
    ASSERT_EQ(f.observer.taps.size(), 1u);
    EXPECT_EQ(f.observer.taps[0], (std::vector<std::string> { "25.500000", "30.250000" }));
    f.harness.advance(5);
    EXPECT_EQ(f.observer.taps.size(), 1u);
}

TEST(UIHookWindow, DoubleTapsTapsOutsideAndTwoFingersReportNothing)
{
    {
        HookFixture f;
        f.tap({ 100, 150 });
        f.harness.advance(0.15);
        f.tap({ 101, 151 });
        f.harness.advance(2);
        EXPECT_TRUE(f.observer.taps.empty()) << "double tap";
    }
    {
        HookFixture f;
        f.tap({ 100, 320 }); // in the view beside
        f.tap({ 5, 5 }); // on the window itself
        f.harness.advance(2);
        EXPECT_TRUE(f.observer.taps.empty()) << "outside";
    }
    {
        HookFixture f;
        f.window->sendTouches({ { 1, { 100, 150 }, UITouchPhase::kBegan }, { 2, { 160, 150 }, UITouchPhase::kBegan } });
        f.harness.advance(0.05);
        f.window->sendTouches({ { 1, { 100, 150 }, UITouchPhase::kEnded }, { 2, { 160, 150 }, UITouchPhase::kEnded } });
        f.harness.advance(2);
        EXPECT_TRUE(f.observer.taps.empty()) << "two fingers lifting together";
        // One lifting after the other: the last finger alone is no tap.
        f.harness.advance(1);
        f.down(3, { 100, 150 });
        f.down(4, { 160, 150 });
        f.harness.advance(0.05);
        f.up(3, { 100, 150 });
        f.up(4, { 160, 150 });
        f.harness.advance(2);
        EXPECT_TRUE(f.observer.taps.empty()) << "two fingers lifting in turn";
        // A later single tap still reports.
        f.tap({ 100, 150 });
        f.harness.advance(0.6);
        EXPECT_EQ(f.observer.taps.size(), 1u);
    }
}

TEST(UIHookWindow, ADragIsNoTapAndReportsNothing)
{
    HookFixture f;
    f.down(1, { 60, 120 });
    for (int step = 1; step <= 5; ++step) {
        f.harness.advance(0.02);
        f.window->sendTouches({ { 1, { 60.0 + step * 10, 120 }, UITouchPhase::kMoved } });
    }
    f.up(1, { 110, 120 });
    f.harness.advance(1);
    EXPECT_TRUE(f.observer.taps.empty());
    // A finger that trembles a little still taps.
    f.down(1, { 60, 120 });
    f.window->sendTouches({ { 1, { 63, 121 }, UITouchPhase::kMoved } });
    f.harness.advance(0.05);
    f.up(1, { 63, 121 });
    f.harness.advance(0.6);
    ASSERT_EQ(f.observer.taps.size(), 1u);
    EXPECT_EQ(f.observer.taps[0], (std::vector<std::string> { "23.000000", "21.000000" }));
}

TEST(UIHookWindow, AViewRemovedBeforeTheReportIsDueReportsNothing)
{
    HookFixture f;
    f.tap({ 100, 150 });
    f.observed->removeFromSuperview();
    f.harness.advance(1);
    EXPECT_TRUE(f.observer.taps.empty());
    // Without a view or a delegate the rule does not run.
    HookFixture g;
    g.window->setViewToObserve(nullptr);
    g.tap({ 100, 150 });
    g.harness.advance(1);
    EXPECT_TRUE(g.observer.taps.empty());
    EXPECT_FALSE(g.window->isTapPending());
}

TEST(UIHookWindow, AThousandTapsASecondReportOnlyTheLastSingleTap)
{
    HookFixture f;
    // Apart by more than the multiple-tap distance, so each is a single tap
    // that replaces the one still waiting.
    for (int i = 0; i < 1000; ++i) {
        const GraphicsPoint at { 45 + double(i % 10) * 19, 105 + double(i / 10 % 7) * 20 };
        f.down(1, at);
        f.harness.advance(0.0005);
        f.up(1, at);
        f.harness.advance(0.0005);
    }
    f.harness.advance(1);
    ASSERT_EQ(f.observer.taps.size(), 1u);
    EXPECT_EQ(f.observer.taps[0],
        (std::vector<std::string> { std::to_string(9.0 * 19 + 5), std::to_string(double(999 / 10 % 7) * 20 + 5) }));
    // In one place they count up as one long multiple tap: nothing.
    HookFixture g;
    for (int i = 0; i < 1000; ++i)
        g.tap({ 100, 150 });
    g.harness.advance(1);
    EXPECT_TRUE(g.observer.taps.empty());
}

} // namespace
} // namespace kelmo
