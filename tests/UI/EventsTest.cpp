// Touches, timers, animation blocks, recognisers, keys and text input, the
// edit menu, alerts and controllers, driven through the harness.

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIGestureRecognizer.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIViewController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// A view that writes down every touch call it gets.
class LoggingView final : public UIView {
public:
    // The log is kept as a raw pointer, so the vector must outlive the view and any touch still to
    // be delivered to it. Several views may share one log, which then also shows the order of
    // calls between them.
    static Ref<LoggingView> Create(GraphicsRect frame, std::vector<std::string>* log, std::string name)
    {
        return adoptRef(new LoggingView(frame, log, std::move(name)));
    }
    void touchesBegan(const UITouchSet& touches, UIEvent*) override { note("began", touches); }
    void touchesMoved(const UITouchSet& touches, UIEvent*) override { note("moved", touches); }
    void touchesEnded(const UITouchSet& touches, UIEvent*) override
    {
        // The entry is written before the removal because leaving the superview can drop the last
        // reference to this view. No member may be touched after removeFromSuperview.
        note("ended", touches);
        if (removeOnEnd)
            removeFromSuperview();
    }
    void touchesCancelled(const UITouchSet& touches, UIEvent*) override { note("cancelled", touches); }
    // Tap count of the first touch in the latest call. Each phase overwrites it, so a test that
    // wants the count from the began call must read it before the finger lifts.
    int lastTapCount = 0;
    bool removeOnEnd = false;

private:
    LoggingView(GraphicsRect frame, std::vector<std::string>* log, std::string name)
        : UIView(frame),
          m_log(log),
          m_name(std::move(name))
    {
    }
    void note(const char* what, const UITouchSet& touches)
    {
        // Only the first touch is looked at; an empty set gives 0, so front() is never called on
        // it.
        lastTapCount = touches.empty() ? 0 : touches.front()->tapCount();
        // The number is how many touches this one call carries, not how many fingers rest on the
        // view: two fingers landing in one event on "a" give "a began x2".
        m_log->push_back(m_name + " " + what + " x" + std::to_string(touches.size()));
    }
    std::vector<std::string>* m_log;
    std::string m_name;
};

TEST(UITouches, TapCountsFollowTheIntervalAndDistance)
{
    // gap is the clock time let pass after the first tap, and dx how far right of it the second
    // finger lands. The rows lie on both sides of each limit: 0.35 s counts and 0.4 s does not, 10
    // points count and 11 do not.
    struct Case {
        const char* what;
        double gap;
        double dx;
        int expected;
    } cases[] = {
        { "0.2 s apart at one place", 0.2, 0, 2 },
        { "0.35 s apart still counts", 0.35, 0, 2 },
        { "0.4 s apart starts over", 0.4, 0, 1 },
        { "10 points away still counts", 0.2, 10, 2 },
        { "11 points away starts over", 0.2, 11, 1 },
    };
    for (const Case& c : cases) {
        // Declared before the harness and the view, so it is destroyed after them and their raw
        // pointer to it holds throughout.
        std::vector<std::string> log;
        // A new harness for each row, so that no row starts with the taps of the row before it.
        UITestHarness harness;
        Ref<LoggingView> view = LoggingView::Create({ 0, 0, 300, 300 }, &log, "v");
        harness.window().addSubview(view);
        harness.tap({ 100, 100 });
        harness.advance(c.gap);
        harness.touchDown(1, { 100 + c.dx, 100 });
        // Checked while the second finger is still down: the count is already settled in the began
        // call, and the lift below would overwrite the field.
        EXPECT_EQ(view->lastTapCount, c.expected) << c.what;
        harness.touchUp(1, { 100 + c.dx, 100 });
    }
    std::vector<std::string> log;
    UITestHarness harness;
    Ref<LoggingView> view = LoggingView::Create({ 0, 0, 300, 300 }, &log, "v");
    harness.window().addSubview(view);
    // Three taps at one place go on counting past two. The value read here is the one left by the
    // last ended call.
    harness.tripleTap({ 50, 50 });
    EXPECT_EQ(view->lastTapCount, 3);
}

TEST(UITouches, DeliveryTwoFingersAndCancellation)
{
    std::vector<std::string> log;
    UITestHarness harness;
    Ref<LoggingView> a = LoggingView::Create({ 0, 0, 100, 100 }, &log, "a");
    Ref<LoggingView> b = LoggingView::Create({ 200, 0, 100, 100 }, &log, "b");
    harness.window().addSubview(a);
    harness.window().addSubview(b);
    // Two fingers on one view in one event, then a third on another.
    harness.window().sendTouches({ { 1, { 10, 10 }, UITouchPhase::kBegan }, { 2, { 20, 20 }, UITouchPhase::kBegan } });
    // x 210 lies in the second view, which spans 200 to 300, so this finger has its own view and
    // must not be affected by what happens to the first.
    harness.touchDown(3, { 210, 10 });
    // A touch stays with its view even when it moves outside it.
    harness.touchMove(1, { 150, 10 });
    // Removing a touched view cancels the touches it holds.
    a->removeFromSuperview();
    // Finger 1 was last at x 150, between the two views and inside neither, yet its move was
    // logged by the view it began in.
    harness.touchUp(1, { 150, 10 }); // ignored: the touch is gone
    harness.touchUp(3, { 210, 10 });
    // Removal cancels both fingers of the first view in one call, hence x2, though only one of
    // them had moved. The finger on the other view ends in the normal way.
    EXPECT_EQ(
        log, (std::vector<std::string> { "a began x2", "b began x1", "a moved x1", "a cancelled x2", "b ended x1" }));
    // Cancelled touches must leave the window's count as well as ended ones; finger 2 never got a
    // lift of its own.
    EXPECT_EQ(harness.window().activeTouchCount(), 0u);

    log.clear();
    harness.touchDown(1, { 210, 10 });
    // Hiding cancels at once, as removal does, and without waiting for another event. Finger
    // number 1 can be used again here because its earlier touch is over.
    b->setHidden(true);
    EXPECT_EQ(log, (std::vector<std::string> { "b began x1", "b cancelled x1" }));
}

TEST(UITouches, AViewRemovedInItsOwnTouchesEndedCausesNoFault)
{
    std::vector<std::string> log;
    UITestHarness harness;
    {
        // The inner scope drops the test's own reference before the tap. The removal inside
        // touchesEnded then gives up the window's reference while the view's own method is still
        // running.
        Ref<LoggingView> view = LoggingView::Create({ 0, 0, 100, 100 }, &log, "v");
        view->removeOnEnd = true;
        harness.window().addSubview(view);
    }
    harness.tap({ 50, 50 });
    EXPECT_EQ(log, (std::vector<std::string> { "v began x1", "v ended x1" }));
    EXPECT_TRUE(harness.window().subviews().empty());
}

TEST(UITouches, EventsForViewsAlreadyGoneAndRemovalsInTimers)
{
    std::vector<std::string> log;
    UITestHarness harness;
    {
        Ref<LoggingView> view = LoggingView::Create({ 0, 0, 100, 100 }, &log, "v");
        harness.window().addSubview(view);
        // The finger is left down on purpose: the removal that follows has to cancel a live touch,
        // and the move and lift after the scope arrive when the test no longer holds the view.
        harness.touchDown(1, { 10, 10 });
        view->removeFromSuperview();
    }
    // The view is gone entirely; later events for its touch go nowhere.
    harness.touchMove(1, { 20, 20 });
    harness.touchUp(1, { 20, 20 });
    EXPECT_EQ(log, (std::vector<std::string> { "v began x1", "v cancelled x1" }));
    // The reference stays in the test's scope, so the superview can still be asked for after the
    // timer has taken the view out of the window.
    Ref<UIView> doomed = UIView::viewWithFrame({ 0, 0, 10, 10 }, &harness.window());
    // The removal happens inside the run loop's own pass, while the harness is advancing the
    // clock, rather than between two calls of the test.
    harness.runLoop().ScheduleTimer(0.1, false, [&](Timer&) { doomed->removeFromSuperview(); });
    harness.advance(0.2);
    EXPECT_EQ(doomed->superview(), nullptr);
    // Rendering afterwards shows that the window can still be drawn once the timer has changed its
    // tree.
    EXPECT_TRUE(harness.render(1));
}

TEST(UITimers, ATimerFiresAtItsTimeNotBefore)
{
    UITestHarness harness;
    int fired = 0;
    harness.runLoop().ScheduleTimer(0.3, false, [&](Timer&) { ++fired; });
    // The two steps, 0.29 and 0.01, add up to the timer's 0.3 s. Nothing may fire in the first,
    // and reaching the due time exactly is enough in the second.
    harness.advance(0.29);
    EXPECT_EQ(fired, 0);
    harness.advance(0.01);
    EXPECT_EQ(fired, 1);
}

TEST(UIAnimation, ABlockEndsOnTheClockWithItsFinalValues)
{
    // Records how each block ended and what the view's alpha was at that moment. It is declared
    // before the harness, so it outlives whatever holds a pointer to it, and its view pointer is
    // filled in once the view exists.
    struct Delegate final : UIViewAnimationDelegate {
        void animationDidStop(const std::string& id, bool finished, Object*) override
        {
            stops.push_back(id + (finished ? " finished" : " cut"));
            alphaThen = view->alpha();
        }
        UIView* view = nullptr;
        std::vector<std::string> stops;
        // No alpha is negative, so -1 left here would show that the callback never ran.
        double alphaThen = -1;
    } delegate;
    UITestHarness harness;
    Ref<UIView> view = UIView::viewWithFrame({ 0, 0, 10, 10 }, &harness.window());
    delegate.view = view.get();
    // The setters between begin and commit belong to this block, and so do its duration and
    // delegate, which are therefore set inside it.
    UIView::beginAnimations("fade");
    UIView::setAnimationDuration(0.4);
    UIView::setAnimationDelegate(&delegate);
    view->setAlpha(0.25);
    view->setFrame({ 5, 5, 20, 20 });
    UIView::commitAnimations();
    // 0.39 s is just short of the block's 0.4 s; the further 0.01 s brings the clock to its end.
    harness.advance(0.39);
    EXPECT_TRUE(delegate.stops.empty());
    harness.advance(0.01);
    // Two properties changed in the block, yet the delegate hears one stop for the whole block,
    // carrying its name.
    EXPECT_EQ(delegate.stops, (std::vector<std::string> { "fade finished" }));
    // The final value is already in place when the delegate is called, not only after the callback
    // returns.
    EXPECT_EQ(delegate.alphaThen, 0.25);
    EXPECT_EQ(view->frame(), (GraphicsRect { 5, 5, 20, 20 }));

    // A completion that removes its own view is safe.
    bool completed = false;
    // A duration of 0.1 s after a delay of 0.2 s puts the completion at 0.3 s. The checks below
    // stand at 0.29 s and 0.31 s, on either side of it.
    UIView::animateWithDuration(
        0.1, 0.2, [&] { view->setAlpha(1); },
        [&](bool) {
            // The test's own reference keeps the view alive past this removal, so its superview
            // can be checked afterwards.
            view->removeFromSuperview();
            completed = true;
        });
    harness.advance(0.29);
    EXPECT_FALSE(completed);
    harness.advance(0.02);
    EXPECT_TRUE(completed);
    EXPECT_EQ(view->superview(), nullptr);
}

TEST(UIAnimation, AWindowShowingAnimationsBlendsFrameAndAlpha)
{
    UITestHarness harness(UIScreenProfile::Phone());
    // White behind a black view makes the red value a direct measure of the view's alpha at a
    // pixel: 255 where it is absent, 0 where it is opaque.
    harness.window().setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    Ref<UIView> view = UIView::viewWithFrame({ 0, 0, 20, 20 }, &harness.window());
    view->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    // This is a static switch shared by all layers, not a setting of this window, so the test has
    // to turn it off again.
    CALayer::setShowsAnimations(true);
    UIView::animateWithDuration(0.4, 0, [&] {
        view->setFrame({ 200, 0, 20, 20 });
        view->setAlpha(0.5);
    });
    EXPECT_EQ(view->frame().x, 200) << "the model value changes at once";
    // 0.2 s of 0.4 s. The checks expect half the change at half the time, which a linear or a
    // symmetric curve gives; another curve would need other numbers.
    harness.advance(0.2);
    RefPtr<GraphicsContext> mid = harness.render(1);
    EXPECT_TRUE(CALayer::animationsInFlight());
    harness.advance(0.2);
    RefPtr<GraphicsContext> end = harness.render(1);
    // At exactly 0.4 s the animation already counts as over, and the render just made shows the
    // final values.
    EXPECT_FALSE(CALayer::animationsInFlight());
    // Turned off before the assertion below, which returns from the test on failure and would
    // otherwise leave the switch on for later tests.
    CALayer::setShowsAnimations(false);
    ASSERT_TRUE(mid && end);
    // Halfway: at x 100, alpha 0.75; at the end: at x 200, alpha 0.5.
    EXPECT_NEAR(mid->GetPixel(110, 10).red, 64, 2);
    // Halfway, the view covers x 100 to 120, so both the place it left and the place it is going
    // to must still be plain white.
    EXPECT_EQ(mid->GetPixel(10, 10).red, 255);
    EXPECT_EQ(mid->GetPixel(210, 10).red, 255);
    // Black at alpha 0.5 over white leaves about 255 x 0.5 = 128, just as alpha 0.75 left 255 x
    // 0.25 = 64 in the halfway picture. The margin of 2 allows for rounding.
    EXPECT_NEAR(end->GetPixel(210, 10).red, 128, 2);
}

TEST(UIAnimation, TheLastRenderNamesWhereLayersMovedAndWhetherThatHoldsThem)
{
    UITestHarness harness(UIScreenProfile::Phone());
    harness.window().setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    Ref<UIView> view = UIView::viewWithFrame({ 0, 0, 20, 20 }, &harness.window());
    view->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    CALayer::setShowsAnimations(true);
    UIView::animateWithDuration(0.4, 0, [&] { view->setFrame({ 200, 40, 20, 20 }); });
    harness.advance(0.2);
    GraphicsRect box;
    ASSERT_TRUE(harness.render(1));
    // The result says whether one box holds everything that moved; the box itself comes back
    // through the argument. The answer belongs to the last render, so a render must come first.
    ASSERT_TRUE(CALayer::lastFlightArea(box));
    // Halfway, at (100, 20): the box holds it with a pixel of fringe and no more.
    EXPECT_LE(box.x, 100);
    EXPECT_LE(box.y, 20);
    // The view is 20 by 20, so at the halfway point its far corner is (120, 40).
    EXPECT_GE(box.x + box.width, 120);
    EXPECT_GE(box.y + box.height, 40);
    // 20 points and a pixel of fringe on each side make 22. The limit of 26 leaves a little room
    // but rejects a box that covers the whole path from 0 to 220.
    EXPECT_LT(box.width, 26);
    EXPECT_LT(box.height, 26);

    // A moving layer with sublayers may draw outside its own box.
    Ref<UIView> child = UIView::viewWithFrame({ 30, 0, 5, 5 }, view.get());
    // The clock has not moved since the last render; only the new child differs. It starts at x 30
    // in a parent 20 wide, so the parent's own box would miss it.
    ASSERT_TRUE(harness.render(1));
    EXPECT_FALSE(CALayer::lastFlightArea(box));
    // 0.2 s and 0.3 s make 0.5 s, past the end of the 0.4 s animation.
    harness.advance(0.3);
    ASSERT_TRUE(harness.render(1));
    EXPECT_FALSE(CALayer::lastFlightArea(box)) << "nothing moves at the end";
    CALayer::setShowsAnimations(false);
}

TEST(UIAnimation, GroupsDrawnUnderAClipGiveTheWholeRendersPixels)
{
    // Shadowed and half-opaque layers are composited through offscreens as
    // large as the clip (and the shadow's reach): a frame drawn again only
    // in part must show what the whole frame shows there.
    UITestHarness harness(UIScreenProfile::Phone());
    harness.window().setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    Ref<UIView> page = UIView::viewWithFrame({ 30, 30, 120, 160 }, &harness.window());
    page->setBackgroundColor(GraphicsColor { 0.9, 0.95, 1, 1 });
    // The shadow draws outside the page's frame, down and to the right by the offset and further
    // by the blur, so a clip beyond the page's edge still has pixels to get right.
    page->layer().setShadowOpacity(0.6);
    page->layer().setShadowRadius(6);
    page->layer().setShadowOffset({ 4, 5 });
    // In window coordinates this lies at (40, 40), 60 by 40, as its frame is relative to the page
    // at (30, 30).
    Ref<UIView> veil = UIView::viewWithFrame({ 10, 10, 60, 40 }, page.get());
    veil->setBackgroundColor(GraphicsColor { 0.8, 0.1, 0.1, 1 });
    veil->setAlpha(0.5);
    RefPtr<GraphicsContext> whole = harness.render(1);
    ASSERT_TRUE(whole);
    // The first clip holds the page's lower right corner at (150, 190) with its shadow, the second
    // cuts through the corner of the half-opaque view at (40, 40), and the third takes in all that
    // is drawn.
    const GraphicsRect clips[] = { { 140, 180, 30, 30 }, { 35, 35, 30, 20 }, { 0, 0, 400, 400 } };
    for (const GraphicsRect& clip : clips) {
        // Same size and scale as the whole picture, so one pair of coordinates names the same
        // pixel in both.
        RefPtr<GraphicsContext> part
            = GraphicsContext::CreateImageContext({ double(whole->GetWidth()), double(whole->GetHeight()) }, 1);
        ASSERT_TRUE(part);
        // The clip has to be set before the window draws, since it is the drawing under it that is
        // being compared.
        part->ClipToRect(clip);
        harness.window().renderInContext(*part);
        int differing = 0;
        // Only pixels inside the clip are compared, as nothing is drawn outside it. The upper
        // bounds are cut to the picture because the third clip may be larger than the screen.
        for (int y = int(clip.y); y < std::min(int(clip.MaxY()), whole->GetHeight()); ++y) {
            for (int x = int(clip.x); x < std::min(int(clip.MaxX()), whole->GetWidth()); ++x)
                differing += !(part->GetPixel(x, y) == whole->GetPixel(x, y));
        }
        // The pixels have to be equal with no tolerance; counting them first gives one message for
        // each clip instead of one for each pixel.
        EXPECT_EQ(differing, 0) << "clip at " << clip.x << ", " << clip.y;
    }
}

TEST(UIGestures, RecognisersClaimTouchesAndCancelThemInTheView)
{
    std::vector<std::string> log;
    UITestHarness harness;
    Ref<LoggingView> view = LoggingView::Create({ 0, 0, 300, 300 }, &log, "v");
    harness.window().addSubview(view);
    std::vector<std::string> states;
    double translation = 0;
    // The state is written down as its number, so the log shows both the order of the action calls
    // and how many there were.
    Ref<UIPanGestureRecognizer> pan = UIPanGestureRecognizer::Create([&](UIGestureRecognizer& r) {
        states.push_back("pan " + std::to_string(int(r.state())));
        // The cast holds because this action is given to a pan recogniser and to no other kind.
        translation = static_cast<UIPanGestureRecognizer&>(r).translationInView(nullptr).x;
    });
    view->addGestureRecognizer(pan);
    harness.drag({ 50, 50 }, { 150, 50 }, 0.3, 4);
    // The drag's four steps account for one call with state 1 and three with state 2, and the lift
    // for the last with state 3.
    EXPECT_EQ(states, (std::vector<std::string> { "pan 1", "pan 2", "pan 2", "pan 2", "pan 3" }));
    // Once the pan has begun, the view is told its touch is cancelled and hears nothing more: no
    // moved and no ended call reaches it.
    EXPECT_EQ(log, (std::vector<std::string> { "v began x1", "v cancelled x1" }));
    // The last value comes from the final call and is still the whole way from the start, 150 -
    // 50, not the length of the last step.
    EXPECT_DOUBLE_EQ(translation, 100);

    // Taken off so that it plays no part in the taps and presses that follow on the same view.
    view->removeGestureRecognizer(pan);
    int taps = 0, doubles = 0, presses = 0;
    Ref<UITapGestureRecognizer> tap = UITapGestureRecognizer::Create([&](UIGestureRecognizer&) { ++taps; });
    Ref<UITapGestureRecognizer> doubleTap = UITapGestureRecognizer::Create([&](UIGestureRecognizer&) { ++doubles; });
    doubleTap->numberOfTapsRequired = 2;
    Ref<UILongPressGestureRecognizer> press = UILongPressGestureRecognizer::Create([&](UIGestureRecognizer& r) {
        // The action also runs for later states of the same press, so counting the begin alone
        // gives one for each press.
        if (r.state() == UIGestureRecognizerState::kBegan)
            ++presses;
    });
    view->addGestureRecognizer(tap);
    view->addGestureRecognizer(doubleTap);
    view->addGestureRecognizer(press);
    harness.doubleTap({ 20, 20 });
    EXPECT_EQ(doubles, 1);
    // The single-tap recogniser answers each of the two taps and does not wait to see whether a
    // double tap comes of them.
    EXPECT_EQ(taps, 2);
    // The two holds, 0.49 s and 0.6 s, lie on either side of the press time the recogniser uses
    // when none is set.
    harness.longPress({ 20, 20 }, 0.49);
    EXPECT_EQ(presses, 0);
    harness.longPress({ 20, 20 }, 0.6);
    EXPECT_EQ(presses, 1);
}

TEST(UIGestures, SwipesNeedTheirDirectionDistanceAndSpeed)
{
    // Each drag starts at (100, 100), and to is where it ends. The first and last rows cover the
    // same 60 points, at 300 and at 75 points a second, so speed alone decides between them.
    struct Case {
        const char* what;
        GraphicsPoint to;
        double duration;
        bool recognised;
    } cases[] = {
        { "60 points right in 0.2 s", { 160, 100 }, 0.2, true },
        { "60 points left", { 40, 100 }, 0.2, false },
        { "40 points right: too short", { 140, 100 }, 0.2, false },
        { "right but 40 points astray", { 170, 140 }, 0.2, false },
        { "right but slow", { 160, 100 }, 0.8, false },
    };
    for (const Case& c : cases) {
        UITestHarness harness;
        Ref<UIView> view = UIView::viewWithFrame({ 0, 0, 300, 300 }, &harness.window());
        int swipes = 0;
        // No direction is set, so the table checks the default one: right is recognised and left
        // is not.
        Ref<UISwipeGestureRecognizer> swipe = UISwipeGestureRecognizer::Create([&](UIGestureRecognizer&) { ++swipes; });
        view->addGestureRecognizer(swipe);
        harness.drag({ 100, 100 }, c.to, c.duration, 4);
        EXPECT_EQ(swipes, c.recognised ? 1 : 0) << c.what;
    }
}

// Answers the simultaneous-recognition question with a fixed verdict and
// may refuse to let its recogniser begin.
class FixedDelegate final : public UIGestureRecognizerDelegate {
public:
    bool together = false;
    bool begin = true;
    bool gestureRecognizerShouldBegin(UIGestureRecognizer&) override { return begin; }
    // Both arguments are ignored, so the answer is the same whichever recogniser asks; what varies
    // in the test is which of the two holds this delegate.
    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&, UIGestureRecognizer&) override
    {
        return together;
    }
};

TEST(UIGestures, RecognisersSharingATouchRecogniseTogetherAsTheirDelegatesSay)
{
    // First and second mean the order in which the recognisers come to begin: the press then the
    // pan in the first half of each row, the pan then the swipe in the second half.
    enum class Who { kNone, kFirst, kSecond };
    // The first recogniser succeeds in each row, as it has already begun when the question comes
    // up. The delegate's answer decides only the second, and one delegate is enough to refuse or
    // allow, whichever side holds it.
    struct Case {
        const char* what;
        Who delegated;
        bool together;
        bool firstRecognised, secondRecognised;
    };
    // First a long press that begins while the finger rests, then a pan
    // that wants to begin when the finger moves on; then a pan that begins
    // during a fast drag while a swipe still waits for the finger to lift.
    const Case cases[] = {
        { "no delegate: both, as before", Who::kNone, false, true, true },
        { "the later one's delegate refuses", Who::kSecond, false, true, false },
        { "the earlier one's delegate refuses", Who::kFirst, false, true, false },
        { "the later one's delegate allows it", Who::kSecond, true, true, true },
        { "the earlier one's delegate allows it", Who::kFirst, true, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared outside both scopes, so it outlives the recognisers that are given its address.
        FixedDelegate delegate;
        delegate.together = c.together;
        {
            UITestHarness harness;
            Ref<UIView> view = UIView::viewWithFrame({ 0, 0, 300, 300 }, &harness.window());
            // These are set with |=, so a later call with another state cannot clear a begin that
            // was seen.
            bool pressed = false, panned = false;
            Ref<UILongPressGestureRecognizer> press = UILongPressGestureRecognizer::Create(
                [&](UIGestureRecognizer& r) { pressed |= r.state() == UIGestureRecognizerState::kBegan; });
            Ref<UIPanGestureRecognizer> pan = UIPanGestureRecognizer::Create(
                [&](UIGestureRecognizer& r) { panned |= r.state() == UIGestureRecognizerState::kBegan; });
            view->addGestureRecognizer(press);
            view->addGestureRecognizer(pan);
            if (c.delegated == Who::kFirst)
                press->setDelegate(&delegate);
            if (c.delegated == Who::kSecond)
                pan->setDelegate(&delegate);
            harness.touchDown(1, { 100, 100 });
            // Long enough for the press to begin before the finger has moved at all, which makes
            // the press the earlier of the two.
            harness.advance(0.6);
            // Four moves of 10 points, ending at x 140, where the finger is then lifted.
            for (int step = 1; step <= 4; ++step) {
                harness.touchMove(1, { 100.0 + 10 * step, 100 });
                harness.advance(0.02);
            }
            harness.touchUp(1, { 140, 100 });
            EXPECT_EQ(pressed, c.firstRecognised);
            EXPECT_EQ(panned, c.secondRecognised);
        }
        {
            UITestHarness harness;
            Ref<UIView> view = UIView::viewWithFrame({ 0, 0, 300, 300 }, &harness.window());
            // Counts instead of flags: the checks ask for exactly one begin and one swipe, so a
            // second recognition would fail the row as well.
            int panned = 0, swiped = 0;
            Ref<UIPanGestureRecognizer> pan = UIPanGestureRecognizer::Create(
                [&](UIGestureRecognizer& r) { panned += r.state() == UIGestureRecognizerState::kBegan; });
            Ref<UISwipeGestureRecognizer> swipe
                = UISwipeGestureRecognizer::Create([&](UIGestureRecognizer&) { ++swiped; });
            view->addGestureRecognizer(pan);
            view->addGestureRecognizer(swipe);
            if (c.delegated == Who::kFirst)
                pan->setDelegate(&delegate);
            if (c.delegated == Who::kSecond)
                swipe->setDelegate(&delegate);
            // 60 points in 0.2 s is a drag that counts as a swipe on its own, so a missing swipe
            // here can only come from the pan that began before it.
            harness.drag({ 100, 100 }, { 160, 100 }, 0.2, 4);
            EXPECT_EQ(panned, c.firstRecognised ? 1 : 0);
            EXPECT_EQ(swiped, c.secondRecognised ? 1 : 0);
        }
    }

    // A delegate that refuses the begin fails its recogniser, which then
    // excludes nobody.
    UITestHarness harness;
    Ref<UIView> view = UIView::viewWithFrame({ 0, 0, 300, 300 }, &harness.window());
    FixedDelegate refusing;
    refusing.begin = false;
    int panned = 0, swiped = 0;
    // Counts action calls in any state, unlike the pan above, so 0 means the action never ran, not
    // even to report a failure.
    Ref<UIPanGestureRecognizer> pan = UIPanGestureRecognizer::Create([&](UIGestureRecognizer&) { ++panned; });
    Ref<UISwipeGestureRecognizer> swipe = UISwipeGestureRecognizer::Create([&](UIGestureRecognizer&) { ++swiped; });
    pan->setDelegate(&refusing);
    view->addGestureRecognizer(pan);
    view->addGestureRecognizer(swipe);
    harness.drag({ 100, 100 }, { 160, 100 }, 0.2, 4);
    EXPECT_EQ(panned, 0);
    // The pan was attached first and would have begun first; having been refused, it does not
    // stand in the swipe's way even though no delegate allows the two together.
    EXPECT_EQ(swiped, 1);
}

TEST(UIGestures, PinchAndRotationMeasureTwoFingers)
{
    UITestHarness harness;
    Ref<UIView> view = UIView::viewWithFrame({ 0, 0, 300, 300 }, &harness.window());
    double lastScale = 0, lastRotation = 0;
    Ref<UIPinchGestureRecognizer> pinch = UIPinchGestureRecognizer::Create([&](UIGestureRecognizer& r) {
        auto& p = static_cast<UIPinchGestureRecognizer&>(r);
        // Calls in the ended state are skipped, so the values kept are the last ones reported
        // while the gesture was still going on.
        if (p.state() != UIGestureRecognizerState::kEnded) {
            lastScale = p.scale;
            lastRotation = p.rotation;
        }
    });
    view->addGestureRecognizer(pinch);
    harness.pinch({ 150, 150 }, 50, 150);
    // The spread grows from 50 to 150, so the scale is 150 / 50 = 3.
    EXPECT_NEAR(lastScale, 3, 1e-9);
    harness.rotate({ 150, 150 }, 40, 0.5);
    EXPECT_NEAR(lastRotation, 0.5, 1e-9);
    // The fingers turn without changing their distance, so the scale is 1. It also shows that a
    // new gesture measures from its own start instead of going on from the 3 before it.
    EXPECT_NEAR(lastScale, 1, 1e-9);
}

// A responder with a text buffer that logs the text-input calls it gets.
class TextResponder final : public UIView, public UITextInput {
public:
    // A place in the text, counted in UTF-16 units from its start. It is a plain number and does
    // not move when the text changes.
    class Position final : public UITextPosition {
    public:
        explicit Position(long at) : offset(at) { }
        long offset;
    };
    class Range final : public UITextRange {
    public:
        // Makes its own two positions from the offsets. Nothing checks that the first is not after
        // the second, so callers have to pass them in order.
        Range(long a, long b) : m_start(adoptRef(new Position(a))), m_end(adoptRef(new Position(b))) { }
        // A raw pointer into the range, which owns the position: it is good only as long as the
        // range is.
        UITextPosition* start() const override { return m_start.get(); }
        UITextPosition* end() const override { return m_end.get(); }
        bool isEmpty() const override { return m_start->offset == m_end->offset; }

    private:
        Ref<Position> m_start, m_end;
    };
    static Ref<TextResponder> Create() { return adoptRef(new TextResponder()); }
    // The cast is unchecked, so the argument must be non-null and a position made by this class.
    static long At(UITextPosition* p) { return static_cast<Position*>(p)->offset; }

    bool canBecomeFirstResponder() override { return true; }
    bool canPerformAction(const std::string& action, Object*) override
    {
        // Copy is offered at any time, paste only while the pasteboard has text, and anything else
        // is refused. The edit menu tests rely on this to decide which items show.
        return action == "copy:" || (action == "paste:" && UIPasteboard::generalPasteboard().string());
    }
    bool performAction(const std::string& action, Object*) override
    {
        // Only notes the action and touches neither the text nor the pasteboard, so a menu test
        // sees that the call arrived and nothing else changes.
        log.push_back("perform " + action);
        return true;
    }
    bool hasText() override { return !text.empty(); }
    void insertText(const std::u16string& t) override
    {
        // Each UTF-16 unit is cut to one char for the log, so the entry is readable for plain
        // ASCII text only; the buffer below gets the full units.
        log.push_back("insert " + std::string(t.begin(), t.end()));
        text.insert(size_t(caret), t);
        caret += long(t.size());
        // Inserting ends any marked state but leaves the marked text in the buffer.
        marked = -1;
    }
    void deleteBackward() override
    {
        log.push_back("delete");
        // The caret steps back first, and the unit it then stands before is erased: with "ab" and
        // the caret at 1, the caret goes to 0 and "a" goes. At 0 nothing is removed, though the
        // call is still logged.
        if (caret > 0)
            text.erase(size_t(--caret), 1);
    }
    std::u16string textInRange(UITextRange* r) override
    {
        // The start must not lie past the end of the text, or substr throws. A length that runs
        // past the end is cut to what is there.
        return text.substr(size_t(At(r->start())), size_t(At(r->end()) - At(r->start())));
    }
    void replaceRange(UITextRange*, const std::u16string&) override { }
    // The selection is always empty and sits at the caret; this responder has no notion of
    // selected text.
    RefPtr<UITextRange> selectedTextRange() override { return adoptRef(new Range(caret, caret)); }
    void setSelectedTextRange(UITextRange* r) override
    {
        // Only the start of the range is kept, so a range with text in it collapses to its first
        // position.
        caret = At(r->start());
        log.push_back("select " + std::to_string(caret));
    }
    RefPtr<UITextRange> markedTextRange() override
    {
        // Marked text runs from where marking began up to the caret; null stands for none.
        return marked < 0 ? nullptr : RefPtr<UITextRange>(adoptRef(new Range(marked, caret)));
    }
    void setMarkedText(const std::u16string& t, size_t, size_t) override
    {
        log.push_back("mark " + std::to_string(t.size()));
        // New marked text replaces the old. With "b" after the caret at 1, marking one unit moves
        // the caret to 2; marking two units next erases from 1 to 2, puts the caret back to 1,
        // inserts both and ends at 3. Without the erase each step of a composition would pile up.
        if (marked >= 0) {
            text.erase(size_t(marked), size_t(caret - marked));
            caret = marked;
        }
        marked = caret;
        text.insert(size_t(caret), t);
        caret += long(t.size());
    }
    void unmarkText() override
    {
        // The text stays where it is; only the mark is dropped, which is how a composition becomes
        // ordinary text.
        log.push_back("unmark");
        marked = -1;
    }
    RefPtr<UITextPosition> beginningOfDocument() override { return adoptRef(new Position(0)); }
    RefPtr<UITextPosition> endOfDocument() override { return adoptRef(new Position(long(text.size()))); }
    RefPtr<UITextRange> textRangeFromPosition(UITextPosition* a, UITextPosition* b) override
    {
        return adoptRef(new Range(At(a), At(b)));
    }
    RefPtr<UITextPosition> positionFromPosition(UITextPosition* p, long offset) override
    {
        const long to = At(p) + offset;
        // Both ends of the text are valid places, so with two units the offsets 0, 1 and 2 are
        // accepted; a move beyond either end gives null instead of stopping there.
        return to < 0 || to > long(text.size()) ? nullptr : RefPtr<UITextPosition>(adoptRef(new Position(to)));
    }
    RefPtr<UITextPosition> positionFromPositionInDirection(UITextPosition* p, int direction, long offset) override
    {
        // Written as the direction's number, so that the key test can tell a left key from a plain
        // change of selection.
        log.push_back("move " + std::to_string(direction));
        // The buffer has no lines, so up counts as going back and any direction not named here as
        // going forward, by the same number of units.
        const bool back = direction == kUITextLayoutDirectionLeft || direction == kUITextLayoutDirectionUp
            || direction == kUITextStorageDirectionBackward;
        return positionFromPosition(p, back ? -offset : offset);
    }
    UIComparisonResult comparePosition(UITextPosition* a, UITextPosition* b) override
    {
        return At(a) < At(b) ? UIComparisonResult::kAscending
                             : (At(a) == At(b) ? UIComparisonResult::kSame : UIComparisonResult::kDescending);
    }
    // Positive when the second position is the later one, so the order of the arguments matters.
    long offsetFromPosition(UITextPosition* a, UITextPosition* b) override { return At(b) - At(a); }
    // There is no layout behind this text, so the questions about geometry below get empty
    // rectangles or null.
    GraphicsRect firstRectForRange(UITextRange*) override { return {}; }
    GraphicsRect caretRectForPosition(UITextPosition*) override { return {}; }
    RefPtr<UITextPosition> closestPositionToPoint(GraphicsPoint) override { return nullptr; }
    UITextInputTokenizer* tokenizer() override { return nullptr; }

    std::u16string text;
    // Kept between 0 and the text's length by the edits above; setSelectedTextRange trusts its
    // caller for this.
    long caret = 0;
    // Start of the marked text, or -1 for none. While it is set it is not after the caret, as the
    // marked text ends there.
    long marked = -1;
    std::vector<std::string> log;

private:
    TextResponder() : UIView({ 0, 0, 100, 100 }) { }
};

TEST(UITextInputCalls, KeysReachTheFirstResponderInTheOrderTyped)
{
    UITestHarness harness;
    Ref<TextResponder> responder = TextResponder::Create();
    // Being willing is not enough: canBecomeFirstResponder says yes, but the call fails until the
    // view is in a window.
    EXPECT_FALSE(responder->becomeFirstResponder()) << "not in a window yet";
    harness.window().addSubview(responder);
    ASSERT_TRUE(responder->becomeFirstResponder());
    EXPECT_TRUE(responder->isFirstResponder());
    harness.typeText("ab");
    // From 2 the caret goes to 1. The key is carried out in two calls, first asking for the
    // position to the left and then selecting it, hence "move 3" and "select 1" in the log.
    harness.pressKey(UIKey::kLeft);
    harness.pressKey(UIKey::kBackSpace);
    harness.pressKey(UIKey::kReturn);
    // Two marked steps and then the final text, as UTF-8. The second is "e" with a combining
    // accent, two UTF-16 units; the final one is the single accented letter, one unit. That gives
    // mark 2 and then mark 1.
    harness.compose({ "e", "e\xCC\x81" }, "\xC3\xA9");
    EXPECT_EQ(responder->log,
        (std::vector<std::string> { "insert a", "insert b", "move 3", "select 1", "delete", "insert \n", "mark 1",
            "mark 2", "mark 1", "unmark" }));
    // "ab" lost its "a" to the backspace, and the line break and the composed letter then went in
    // before the "b". The earlier forms of the composition have left nothing behind.
    EXPECT_EQ(responder->text, u"\n\u00e9b");
    // Leaving the window resigns.
    responder->removeFromSuperview();
    EXPECT_FALSE(responder->isFirstResponder());
}

TEST(UIEditMenu, ItemsShownAndTappedThroughTheResponderChain)
{
    UITestHarness harness;
    Ref<TextResponder> responder = TextResponder::Create();
    harness.window().addSubview(responder);
    ASSERT_TRUE(responder->becomeFirstResponder());
    // One controller shared by the whole process, so its items and target last beyond this test.
    UIMenuController& menu = UIMenuController::sharedMenuController();
    menu.setMenuItems({ UIMenuItem::itemWithTitle("Define", "define:") });
    menu.setTargetRect({ 10, 10, 20, 5 }, responder.get());
    menu.setArrowDirection(UIMenuControllerArrowDirection::kDown);
    int hidden = 0;
    // The address of the counter serves as the observer's identity and is what removes it again
    // below.
    NotificationCenter::Default().AddObserver(
        &hidden, &UIMenuController::kDidHideMenuNotification(), nullptr, [&](const Notification&) { ++hidden; });
    menu.setMenuVisible(true, true);
    // Clears text an earlier test may have left on the shared pasteboard, since the responder
    // offers paste whenever there is some.
    UIPasteboard::generalPasteboard().setItems({});
    std::vector<std::string> titles;
    for (const UIMenuItem& item : menu.visibleItems())
        titles.push_back(item.title);
    EXPECT_EQ(titles, (std::vector<std::string> { "Copy" })) << "paste needs text; define is not performed";
    // An item that is not shown cannot be tapped, and the failed attempt leaves the menu open for
    // the next one.
    EXPECT_FALSE(harness.tapMenuItem("Paste"));
    EXPECT_TRUE(harness.tapMenuItem("Copy"));
    EXPECT_FALSE(menu.isMenuVisible());
    // The tap closed the menu, and that one closing was announced once.
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(responder->log.back(), "perform copy:");
    // The observer refers to a local counter, so it has to be gone before the test returns.
    NotificationCenter::Default().RemoveObserver(&hidden);
}

TEST(UIEditMenu, TheCalloutGoesWhereTheArrowSaysAndStaysInTheWindow)
{
    using D = UIMenuControllerArrowDirection;
    const GraphicsRect window { 0, 0, 320, 480 };
    const GraphicsSize size { 120, UIMenuController::kCalloutHeight };
    // The height of a callout whose arrow points up or down. With a sideways arrow the arrow adds
    // to the width instead.
    const double a = UIMenuController::kCalloutArrow, h = size.height + a;
    struct Case {
        const char* what;
        GraphicsRect target;
        D arrow;
        // The arrow actually used, which can differ from the one asked for: the default becomes
        // down or up, according to the room above the target.
        D drawn;
        GraphicsRect frame;
    };
    // The callout is centred on the target: one from 100 to 140 has its middle at 120, less half
    // of 120 gives x 60. The frame is then kept 4 points inside the window, so at the right edge x
    // is 320 - 4 - 120 = 196. A default arrow turns over when there is no room above, while one
    // asked for by name keeps its side and the frame is moved.
    const Case cases[] = {
        { "room above: above, arrow down", { 100, 200, 40, 14 }, D::kDefault, D::kDown, { 60, 200 - h, 120, h } },
        { "no room above: below, arrow up", { 100, 20, 40, 14 }, D::kDefault, D::kUp, { 60, 34, 120, h } },
        { "up asked: below", { 100, 200, 40, 14 }, D::kUp, D::kUp, { 60, 214, 120, h } },
        { "down asked at the top: kept inside", { 100, 10, 40, 14 }, D::kDown, D::kDown, { 60, 4, 120, h } },
        { "at the right edge: moved left", { 300, 200, 20, 14 }, D::kDefault, D::kDown, { 196, 200 - h, 120, h } },
        { "at the left edge: moved right", { -50, 200, 20, 14 }, D::kDefault, D::kDown, { 4, 200 - h, 120, h } },
        { "left: to the right of the target", { 100, 200, 40, 20 }, D::kLeft, D::kLeft,
            { 140, 210 - size.height / 2, 120 + a, size.height } },
        { "right: to the left of the target", { 200, 200, 40, 20 }, D::kRight, D::kRight,
            { 200 - 120 - a, 210 - size.height / 2, 120 + a, size.height } },
        { "far below the window: at its bottom", { 100, 5000, 40, 14 }, D::kDefault, D::kDown,
            { 60, 480 - 4 - h, 120, h } },
    };
    for (const Case& c : cases) {
        // Starts as a value no row expects, so a call that did not fill it in would fail the
        // check.
        D drawn = D::kDefault;
        const GraphicsRect f = UIMenuController::CalloutFrame(c.target, size, window, c.arrow, &drawn);
        EXPECT_EQ(drawn, c.drawn) << c.what;
        EXPECT_DOUBLE_EQ(f.x, c.frame.x) << c.what;
        EXPECT_DOUBLE_EQ(f.y, c.frame.y) << c.what;
        EXPECT_DOUBLE_EQ(f.width, c.frame.width) << c.what;
        EXPECT_DOUBLE_EQ(f.height, c.frame.height) << c.what;
    }
}

TEST(UIEditMenu, TheCalloutDrawsTheItemsAndATapOnOnePerformsIt)
{
    UITestHarness harness;
    Ref<TextResponder> responder = TextResponder::Create();
    harness.window().addSubview(responder);
    ASSERT_TRUE(responder->becomeFirstResponder());
    UIMenuController& menu = UIMenuController::sharedMenuController();
    // The controller is shared, so items or a target left by another test are cleared before this
    // one starts.
    menu.reset();
    UIPasteboard::generalPasteboard().setItems({});
    // Hidden, the callout is not made.
    menu.setTargetRect({ 100, 200, 40, 14 }, responder.get());
    menu.showCallout();
    EXPECT_EQ(menu.calloutView(), nullptr);
    menu.setMenuVisible(true);
    // Two things are needed before there is a view: the menu has to be visible, and the callout
    // has to be asked for.
    menu.showCallout();
    UIView* callout = menu.calloutView();
    ASSERT_NE(callout, nullptr);
    EXPECT_EQ(callout->superview(), &harness.window());
    const GraphicsRect f = callout->frame();
    EXPECT_LE(f.MaxY(), 200 + 1e-9) << "above the target";
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    int dark = 0, light = 0;
    // Stops short of the arrow's strip at the bottom, so that only the bar's own pixels are
    // counted.
    for (int y = int(f.y); y < int(f.MaxY() - UIMenuController::kCalloutArrow); ++y)
        for (int x = int(f.x); x < int(f.MaxX()); ++x) {
            const GraphicsPixel p = image->GetPixel(x, y);
            // Pixels between the two limits, such as the smoothed edges of letters, count as
            // neither dark nor light.
            dark += p.red < 60 && p.green < 60 && p.blue < 60;
            light += p.red > 200 && p.green > 200 && p.blue > 200;
        }
    // More than 20 full rows' worth of dark pixels.
    EXPECT_GT(dark, int(f.width * 20)) << "the bar";
    EXPECT_GT(light, 20) << "the title";
    // The arrow's tip under the bar, over the target's middle.
    const GraphicsPixel tip = image->GetPixel(120, int(f.MaxY()) - 3);
    EXPECT_LT(tip.red, 80);
    // The clear strip beside the arrow lies over what is under the menu
    // and lets its touches through; the arrow takes them.
    responder->setFrame({ 0, 0, 400, 400 });
    // The responder was enlarged because at 100 by 100 it would not reach down to the callout, and
    // there would be nothing under the strip to hit.
    EXPECT_EQ(harness.window().hitTest({ f.x + 4, f.MaxY() - 3 }, nullptr), responder.get());
    EXPECT_EQ(harness.window().hitTest({ 120, f.MaxY() - 3 }, nullptr), callout);
    // The only item the responder performs is Copy: a tap on it performs
    // it and takes the callout away.
    harness.tap({ f.x + f.width / 2, f.y + 15 });
    EXPECT_EQ(responder->log.back(), "perform copy:");
    EXPECT_FALSE(menu.isMenuVisible());
    // The callout has to go with the tap itself; nothing else is called here to hide it.
    EXPECT_EQ(menu.calloutView(), nullptr);
    // Hiding or a reset removes it too.
    menu.setMenuVisible(true);
    menu.showCallout();
    ASSERT_NE(menu.calloutView(), nullptr);
    // A reference of the test's own, so the view can still be asked for its superview after the
    // controller has let go of it.
    Ref<UIView> held(*menu.calloutView());
    menu.setMenuVisible(false);
    EXPECT_EQ(held->superview(), nullptr);
    menu.setMenuVisible(true);
    menu.showCallout();
    menu.reset();
    EXPECT_EQ(menu.calloutView(), nullptr);
    // Without a window nothing is drawn.
    responder->removeFromSuperview();
    menu.setTargetRect({ 0, 0, 1, 1 }, responder.get());
    menu.setMenuVisible(true);
    menu.showCallout();
    EXPECT_EQ(menu.calloutView(), nullptr);
    // Leaves the shared controller in its reset state for whichever test runs next.
    menu.reset();
}

TEST(UIAlerts, TheHarnessSeesAndTapsButtons)
{
    UITestHarness harness;
    const std::string cancel = "Cancel", destroy = "Delete";
    Ref<UIAlertView> sheet = UIAlertView::sheetWithTitle("Sheet", nullptr, &cancel, &destroy, { "A", "B" });
    // The order shown is not the order passed in: the destructive button comes first, the others
    // keep their order and cancel goes last. The indices checked below follow this list.
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string> { "Delete", "A", "B", "Cancel" }));
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    long tapped = -1;
    sheet->setHandler([&](UIAlertView&, long index) { tapped = index; });
    sheet->show();
    ASSERT_EQ(harness.alerts().size(), 1u);
    // Four buttons have the indices 0 to 3. The refused tap must not close the sheet, as the next
    // one still needs it.
    EXPECT_FALSE(harness.tapAlertButton(4));
    EXPECT_TRUE(harness.tapAlertButton("B"));
    EXPECT_EQ(tapped, 2);
    EXPECT_TRUE(harness.alerts().empty());

    // The second way to hear of a tap: this alert reports to a delegate, where the sheet above
    // called a handler.
    struct Delegate final : UIAlertViewDelegate {
        void alertViewClickedButtonAtIndex(UIAlertView&, long index) override { clicked = index; }
        long clicked = -1;
    } delegate;
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle("T", "M", &delegate, &cancel, { "OK" });
    alert->show();
    EXPECT_TRUE(harness.tapAlertButton(1));
    EXPECT_EQ(delegate.clicked, 1);
}

// Logs its name with each of the five view callbacks. The controllers of a test share one log,
// which is what shows the order between them; the vector must outlive them all.
class LoggingController final : public UIViewController {
public:
    static Ref<LoggingController> Create(std::string name, std::vector<std::string>* log)
    {
        return adoptRef(new LoggingController(std::move(name), log));
    }
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    LoggingController(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) { }
    void note(const char* what) { m_log->push_back(m_name + " " + what); }
    std::string m_name;
    std::vector<std::string>* m_log;
};

TEST(UIControllers, AppearanceCallbacksComeInTheWrittenOrder)
{
    std::vector<std::string> log;
    UITestHarness harness;
    Ref<LoggingController> a = LoggingController::Create("A", &log);
    Ref<UINavigationController> nav = UINavigationController::controllerWithRootViewController(a);
    harness.window().setRootViewController(nav.get());
    // Setting the root makes it appear at once, with no need to advance the clock.
    EXPECT_EQ(log, (std::vector<std::string> { "A load", "A willAppear", "A didAppear" }));

    log.clear();
    Ref<LoggingController> b = LoggingController::Create("B", &log);
    nav->pushViewController(b, true);
    // An animated push loads the new view and sends both "will" calls straight away; the "did"
    // calls have to wait until the transition's time has passed.
    EXPECT_EQ(log, (std::vector<std::string> { "B load", "A willDisappear", "B willAppear" }));
    harness.advance(UIViewController::kTransitionSeconds);
    EXPECT_EQ(log,
        (std::vector<std::string> { "B load", "A willDisappear", "B willAppear", "A didDisappear", "B didAppear" }));
    EXPECT_EQ(b->navigationController(), nav.get());

    log.clear();
    Ref<LoggingController> modal = LoggingController::Create("M", &log);
    bool done = false;
    // Without animation the whole sequence and the completion are over before the call returns.
    b->presentViewController(modal, false, [&] { done = true; });
    EXPECT_TRUE(done);
    // For a presentation the arriving controller finishes first and the covered one last; the push
    // above has it the other way round.
    EXPECT_EQ(log,
        (std::vector<std::string> { "M load", "B willDisappear", "M willAppear", "M didAppear", "B didDisappear" }));
    EXPECT_EQ(UIViewController::leafFromRoot(), modal.get());

    log.clear();
    modal->dismissViewControllerAnimated(false);
    // Leaving a presentation keeps that order: the one coming back has appeared before the other
    // has gone.
    EXPECT_EQ(log, (std::vector<std::string> { "M willDisappear", "B willAppear", "B didAppear", "M didDisappear" }));

    log.clear();
    nav->popViewControllerAnimated(false);
    // A pop follows the push's order, the leaving one first. There is no second "A load", since
    // its view was kept while it was covered.
    EXPECT_EQ(log, (std::vector<std::string> { "B willDisappear", "A willAppear", "B didDisappear", "A didAppear" }));
    EXPECT_EQ(nav->topViewController(), a.get());
}

// A form sheet sits 540 by 620 in the middle of a window larger than it,
// over a dimming view that swallows taps outside it and goes with it; in
// a smaller window it covers the window as a full-screen presentation.
TEST(UIControllers, AFormSheetIsCentredOverTheDimmedWindowAndGoesWithIt)
{
    for (const UIScreenProfile& profile : { UIScreenProfile::Tablet(), UIScreenProfile::Phone() }) {
        UITestHarness harness(profile);
        Ref<UIViewController> root = UIViewController::Create();
        harness.window().setRootViewController(root.get());
        // Taken after the root is in place, so what is added later is due to the sheet alone.
        const size_t before = harness.window().subviews().size();
        Ref<UIViewController> sheet = UIViewController::Create();
        sheet->modalPresentationStyle = UIViewController::ModalPresentationStyle::kFormSheet;
        root->presentViewController(sheet, false);
        const GraphicsRect window = harness.window().bounds();
        const GraphicsRect frame = sheet->view()->frame();
        // The window has to be larger in both directions; one exactly as wide or as high as the
        // sheet is covered whole.
        const bool fits = window.width > 540 && window.height > 620;
        if (fits) {
            EXPECT_EQ(frame.width, 540);
            EXPECT_EQ(frame.height, 620);
            // Rounded to a whole point, so an odd amount of spare room does not put the sheet's
            // edges on a half.
            EXPECT_EQ(frame.x, std::round((window.width - 540) / 2));
            EXPECT_EQ(frame.y, std::round((window.height - 620) / 2));
            // Two views are added, the dimming and the sheet. The full-screen case below adds the
            // sheet's view alone, since there is nothing left to dim.
            EXPECT_EQ(harness.window().subviews().size(), before + 2);
            // A tap beside the sheet reaches the dimming, not the root.
            UIView* hit = harness.window().hitTest({ 5, 5 }, nullptr);
            EXPECT_NE(hit, root->view());
            EXPECT_NE(hit, nullptr);
        } else {
            EXPECT_EQ(frame.width, window.width);
            EXPECT_EQ(frame.height, window.height);
            EXPECT_EQ(harness.window().subviews().size(), before + 1);
        }
        sheet->dismissViewControllerAnimated(false);
        // Back to the earlier count in both cases, so the dimming view does not stay behind and go
        // on taking touches.
        EXPECT_EQ(harness.window().subviews().size(), before);
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
}

TEST(UIControllers, BarButtonItemsByTag)
{
    Ref<UINavigationItem> item = UINavigationItem::Create();
    Ref<UIBarButtonItem> one = UIBarButtonItem::itemWithTitle("one");
    Ref<UIBarButtonItem> two = UIBarButtonItem::itemWithTitle("two");
    Ref<UIBarButtonItem> three = UIBarButtonItem::itemWithTitle("three");
    item->insertRightBarButtonItem(one, 0);
    ASSERT_EQ(item->rightBarButtonItems.size(), 1u);
    // Goes in before the item already at 0. The next insert asks for place 5 in a list of two,
    // which must not fail or leave gaps.
    item->insertRightBarButtonItem(two, 0);
    item->insertRightBarButtonItem(three, 5);
    EXPECT_EQ(item->rightBarButtonItems.back().get(), three.get()) << "past the count goes last";
    // The arguments after the item are its tag, 7, and its place, 0. Repeating the same call must
    // not add the item twice.
    item->resetLeftBarButtonItem(one, 7, 0);
    item->resetLeftBarButtonItem(one, 7, 0);
    EXPECT_EQ(item->leftBarButtonItems.size(), 1u) << "the same item with the tag: unchanged";
    EXPECT_EQ(item->leftBarButtonItemWithTag(7), one.get());
    item->removeLeftBarButtonItemWithTag(7);
    EXPECT_TRUE(item->leftBarButtonItems.empty());
}

TEST(UIPasteboardItems, TypedRepresentations)
{
    UIPasteboard& board = UIPasteboard::generalPasteboard();
    UIPasteboard::Item item;
    item.emplace("com.vantrel.doc2.2", Data::Create(std::vector<uint8_t> { 1, 2, 3 }));
    // The same item under a second type, as raw UTF-8 bytes; this is the representation that
    // string() finds below.
    item.emplace(UIPasteboard::kTypeUTF8PlainText, Data::Create(std::vector<uint8_t> { 'h', 'i' }));
    board.setItems({ item });
    EXPECT_EQ(board.pasteboardTypes(), (std::vector<std::string> { "com.vantrel.doc2.2", "public.utf8-plain-text" }));
    EXPECT_EQ(board.string(), "hi");
    ASSERT_TRUE(board.dataForPasteboardType("com.vantrel.doc2.2"));
    EXPECT_EQ(board.dataForPasteboardType("com.vantrel.doc2.2")->Length(), 3u);
    // A type the item does not have gives null, not empty data.
    EXPECT_FALSE(board.dataForPasteboardType(UIPasteboard::kTypePNG));
    EXPECT_EQ(UIPasteboard::mimeTypeForType(UIPasteboard::kTypePNG), "image/png");
    EXPECT_EQ(UIPasteboard::typeForMIMEType("image/jpeg"), UIPasteboard::kTypeJPEG);
    board.setItems({});
    // With no items there is no string at all, which is what the responder's paste check relies
    // on.
    EXPECT_FALSE(board.string());
}

TEST(UIScreens, ProfilesAndVersionAnswers)
{
    UITestHarness harness(UIScreenProfile::LargePhone());
    // The reference is used to the end of the test: the later profile changes show through it
    // without asking for the screen again.
    UIScreen& screen = UIScreen::mainScreen();
    EXPECT_EQ(screen.bounds(), (GraphicsRect { 0, 0, 414, 736 }));
    // No scale is passed, so the screen's own is used: 414 points at 3 pixels each make 1242.
    EXPECT_EQ(harness.render()->GetWidth(), 414 * 3);
    screen.setOrientation(UIInterfaceOrientation::kLandscapeLeft);
    // Turning the screen swaps width and height, and the origin stays at 0.
    EXPECT_EQ(screen.bounds(), (GraphicsRect { 0, 0, 736, 414 }));
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.systemVersion = "7.0.3";
    UIScreen::setProfile(profile);
    // The major number counts thousands and the minor one hundreds: 7.0 gives 7000 and 8.1 gives
    // 8100. The third part, here 3, leaves no trace in the result.
    EXPECT_EQ(UIScreen::systemVersionValue(), 7000u);
    profile.systemVersion = "8.1";
    UIScreen::setProfile(profile);
    EXPECT_EQ(UIScreen::systemVersionValue(), 8100u);
    EXPECT_EQ(screen.idiom(), UIUserInterfaceIdiom::kPad);
}

} // namespace
} // namespace kelmo
