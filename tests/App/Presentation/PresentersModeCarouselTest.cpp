// The presenter's carousel, transition hint and full screen on the
// harness's virtual clock with animations shown: the start and end
// arrangements of the row and of the slide numbers, the frames half-way
// on the ease-in-out curve, a step dropped while the row turns, the hint's
// tint, the spring into full screen against its closed form, the
// high-resolution picture and the pinch under hostile scales.

#include "App/Classes/PresentersModeState.h"
#include "App/Classes/SlideImageManager.h"
#include "App/Classes/UI/Presenter/PresentersModeGeometry.h"
#include "App/Classes/UI/Presenter/PresentersModeViewController.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/CALayer.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIGestureRecognizer.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIProgressView.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "tests/App/Controls/ChooserGolden.h"
#include "tests/App/Presentation/PresenterPictureDeck.h"
#include "tests/UI/CurveReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelmo {
namespace {

// Expected progress at time fraction x on the cubic curve with control points (0.42, 0) and (0.58,
// 1). The curve is symmetric, so 0.5 maps to 0.5, while 0.25 gives only about 0.13: a quarter into
// a step, an image 1000 points from its goal has moved about 129.
double EaseInOut(double x)
{
    return test::BezierByBisection(0.42, 0, 0.58, 1, x);
}

// Expected progress of an under-damped spring, where x is the fraction of the duration gone, so v0
// has to be given per duration and not per second. The result may pass 1 before it settles.
double Spring(double x, double zeta, double v0)
{
    return test::UnderDampedSpring(x, zeta, v0);
}

// Blends each component on its own. u is not clamped, so a spring's overshoot gives a frame beyond
// b, as the comparison needs.
GraphicsRect Mixed(GraphicsRect a, GraphicsRect b, double u)
{
    auto mix = [u](double p, double q) { return p + (q - p) * u; };
    return { mix(a.x, b.x), mix(a.y, b.y), mix(a.width, b.width), mix(a.height, b.height) };
}

// Moves sideways only, since the row's images and numbers enter and leave horizontally.
GraphicsRect Shifted(GraphicsRect r, double dx)
{
    return { r.x + dx, r.y, r.width, r.height };
}

// Compares component by component, so a failure tells which edge or size is off. The default suits
// frames at rest; samples taken during an animation pass a wider 0.05.
void ExpectNear(GraphicsRect actual, GraphicsRect expected, const char* what, double tolerance = 0.01)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.width, expected.width, tolerance) << what;
    EXPECT_NEAR(actual.height, expected.height, tolerance) << what;
}

// False as soon as one component is NaN or infinite. A near comparison needs an expected value,
// this doesn't, so it suits frames reached through extreme input.
bool Finite(GraphicsRect r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// Holds one presenter over a five-slide deck, by default on a tablet in landscape. Nothing
// animates until m_harness.advance moves the clock, so a test can sample any instant exactly. Each
// test calls Open itself, which leaves room to set up the deck first.
class PresenterCarousel : public testing::Test {
protected:
    explicit PresenterCarousel(const UIScreenProfile& profile = UIScreenProfile::Tablet(),
        UIInterfaceOrientation orientation = UIInterfaceOrientation::kLandscapeLeft)
        : m_harness(profile),
          m_deck(test::ShadedDeck::Create()),
          m_cache(*m_deck)
    {
        // Has to come before Open builds the controller: it sets the idiom, clears the cached
        // idiom checks, sizes the window and empties the shared picture store, all of which would
        // otherwise carry over from an earlier test.
        test::PreparePresenterScreen(m_harness, profile, orientation);
        m_deck->slides = 5;
        // A static switch, not one of this fixture's members, which is why the destructor turns it
        // off again for the tests that follow.
        CALayer::setShowsAnimations(true);
    }
    ~PresenterCarousel() override
    {
        // Null if a test never reached Open. The screen is finalised here, while the deck and the
        // cache it was given still exist.
        if (m_screen)
            m_screen->finalization();
        CALayer::setShowsAnimations(false);
    }
    // Brings the screen up to the presenting status. The deck and the cache are handed over before
    // the controller becomes the window's root, so they are in place when it first appears. It
    // returns void because the ASSERT macros need that, and a failed one leaves only this
    // function.
    void Open()
    {
        m_state = PresentersModeState::init();
        m_screen = PresentersModeViewController::initWithNibName(nullptr, nullptr, *m_state);
        m_screen->setPresentersModeProtocol(m_deck.get());
        m_screen->setSlideViewCache(&m_cache);
        m_harness.window().setRootViewController(m_screen.get());
        m_harness.advance(1.2);
        m_screen->progressIndicator()->setProgress(1.0);
        m_screen->updateContentThatAffectsGeometry();
        m_harness.advance(0.05);
        ASSERT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusPresenting);
    }
    // Moves to the slide by steps, each let finish.
    void StepTo(int32_t slide)
    {
        // Goes forwards only; a target at or before the current slide does nothing. The loop ends
        // only when the index gets there, so the target must be a slide the deck can reach. Each
        // 0.4 s outlasts the carousel's 0.3 s, as a step asked for while the row turns would be
        // dropped.
        while (m_state->currentSlidePositioning().slideIndex < slide) {
            m_screen->advanceCurrentSlide();
            m_harness.advance(0.4);
        }
    }
    // The frame that was set, which during an animation is already the final one.
    GraphicsRect Image(int32_t element) const { return m_screen->imageViews()[element]->frame(); }
    // The frame on screen at this instant. It differs from Image while an animation runs and
    // equals it once the row rests; the label pair works the same way.
    GraphicsRect ShownImage(int32_t element) const { return m_screen->imageViews()[element]->presentedFrame(); }
    GraphicsRect Label(int32_t element) const { return m_screen->slideNumberLabels()[element]->frame(); }
    GraphicsRect ShownLabel(int32_t element) const { return m_screen->slideNumberLabels()[element]->presentedFrame(); }
    // A report of a new pinch of that scale.
    void Pinch(double scale)
    {
        // A new recogniser for each call, because one that has already changed the status is
        // ignored from then on. Two calls therefore count as two separate gestures.
        Ref<UIPinchGestureRecognizer> pinch = UIPinchGestureRecognizer::Create();
        pinch->scale = scale;
        m_screen->pinchCallback(*pinch);
    }
    // Compares the whole window with a stored picture; the stem "fullscreen-pad" stands for
    // presenter-fullscreen-pad.png.
    void ExpectGolden(const std::string& stem)
    {
        test::ExpectWindowGolden(m_harness, "App/Presentation/golden", "app-presenter", "presenter-" + stem + ".png");
    }
    // The start and end arrangement of one carousel step, sampled at 0,
    // 0.075, 0.15 and 0.3 s against the tables.
    void CheckCarousel(int32_t swipe)
    {
        // Expects a row at rest with slides on both sides, because the frames read next serve as
        // the start table. It drives carouselSlidesForSwipe directly and leaves the images at
        // their end frames, so a caller must lay the row out again before the next check.
        const bool pad = !IsiPhoneApp();
        const bool next = swipe == kSwipeToNextSlide;
        // Read before the step starts, since starting it sets the frames to their end values at
        // once.
        const GraphicsRect f0 = Image(kPreviousSlide), f1 = Image(kCurrentSlide), f2 = Image(kNextSlide);
        const GraphicsRect l0 = Label(kPreviousSlide), l1 = Label(kCurrentSlide), l2 = Label(kNextSlide);
        std::array<GraphicsRect, 4> start { f0, f1, f2, Image(kFlyInSlide) };
        if (pad) {
            // The fly-in waits 400 points outside the neighbour whose place it will take: right of
            // the next slide when going forwards, left of the previous one when going back.
            start[3] = next ? Shifted(f2, 400) : Shifted(f0, -400);
        } else {
            // On the phone the neighbours wait a full 1000 points either side of the current
            // slide, and the fly-in takes no part.
            start[0] = Shifted(f1, -1000);
            start[2] = Shifted(f1, 1000);
        }
        // Indexed by element, each entry being where that element goes. Forwards on the tablet,
        // the previous image leaves by 1000 points, the current takes the previous one's place,
        // the next becomes central and the fly-in fills the next one's place.
        std::array<GraphicsRect, 4> end;
        if (pad) {
            end = next ? std::array<GraphicsRect, 4> { Shifted(f0, -1000), f0, f1, f2 }
                       : std::array<GraphicsRect, 4> { f1, f2, Shifted(f2, 1000), f0 };
        } else {
            // Only two images move here. Going forwards with the current slide at x = 20, it ends
            // at -980 while the next comes from 1020 to 20; the other two end where they started.
            end = next ? std::array<GraphicsRect, 4> { start[0], Shifted(f1, -1000), f1, start[3] }
                       : std::array<GraphicsRect, 4> { f1, Shifted(f1, 1000), start[2], start[3] };
        }
        int ended = 0, dropped = 0;
        // No time has passed since this call, so the checks below see the shown frames still at
        // the start, while the set frames and animationFrames() already hold the end.
        m_screen->carouselSlidesForSwipe(swipe, [&] { ++ended; });
        EXPECT_TRUE(m_state->animationInProgress());
        const char* names[4] = { "previous", "current", "next", "fly-in" };
        for (int32_t i = 0; i < 4; ++i) {
            ExpectNear(ShownImage(i), start[i], names[i]);
            ExpectNear(Image(i), end[i], names[i]);
            ExpectNear(m_screen->animationFrames()[i], end[i], names[i]);
        }
        // The fly-in's number has the same 400-point lead as its image, but measured from the
        // outer label. It is checked on the tablet only.
        const GraphicsRect flyInLabelStart = next ? Shifted(l2, 400) : Shifted(l0, -400);
        if (pad)
            ExpectNear(ShownLabel(kFlyInSlide), flyInLabelStart, "fly-in label");
        // Kept as a copy, so the later checks compare with what the first step planned, even after
        // a second step has been asked for.
        const std::array<GraphicsRect, 5> labelsEnd = m_screen->animationLabels();
        // The incoming slide's number sits where the current one's goes.
        if (pad) {
            // Works out the expected place from the geometry with the incoming label's own size.
            // The horizontal check compares centres, not left edges, because what matters is that
            // the number is centred.
            const PresentersModeGeometry g(m_screen->geometryContext());
            const int32_t incoming = next ? kNextSlide : kPreviousSlide;
            const GraphicsRect central = g.areaForSlideNumberLabelGivenCurrentSlideArea(
                m_screen->slideViews()[kCurrentSlide]->frame(), Label(incoming));
            EXPECT_NEAR(labelsEnd[incoming].y, central.y, 0.01);
            EXPECT_NEAR(labelsEnd[incoming].x + labelsEnd[incoming].width / 2, central.x + central.width / 2, 0.6);
        }
        // A second step while the row turns is dropped.
        m_screen->carouselSlidesForSwipe(swipe, [&] { ++dropped; });
        // A quarter of the 0.3 s. Linear movement would fail here: it would have covered 25% of
        // the way, where the curve has covered about 13%.
        m_harness.advance(0.075);
        for (int32_t i = 0; i < 4; ++i)
            ExpectNear(ShownImage(i), Mixed(start[i], end[i], EaseInOut(0.25)), names[i], 0.05);
        // Now at 0.15 s, half-way, where the symmetric curve is at exactly 0.5.
        m_harness.advance(0.075);
        for (int32_t i = 0; i < 4; ++i) {
            const GraphicsRect mid = ShownImage(i);
            ExpectNear(mid, Mixed(start[i], end[i], 0.5), names[i], 0.05);
            // Images that stay put, such as the phone's fly-in, have no interior to lie in and are
            // skipped. For the others this rules out a frame that has jumped to either end.
            if (start[i].x != end[i].x) {
                EXPECT_GT(mid.x, std::min(start[i].x, end[i].x)) << names[i];
                EXPECT_LT(mid.x, std::max(start[i].x, end[i].x)) << names[i];
            }
        }
        if (pad) {
            for (int32_t i = 0; i < 4; ++i)
                EXPECT_TRUE(Finite(ShownLabel(i)));
            const GraphicsRect mid = ShownLabel(kFlyInSlide);
            ExpectNear(mid, Mixed(flyInLabelStart, labelsEnd[kFlyInSlide], 0.5), "fly-in label", 0.05);
        }
        // Half the duration is left, so the continuation must not have run yet.
        EXPECT_EQ(ended, 0);
        // Brings the total to 0.31 s, just past the end, so a continuation that came noticeably
        // late would be caught.
        m_harness.advance(0.16);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(dropped, 0) << "the dropped step's continuation never runs";
        if (!pad) {
            // On the phone no number label moves.
            ExpectNear(Label(kPreviousSlide), l0, "previous label");
            ExpectNear(Label(kCurrentSlide), l1, "current label");
            ExpectNear(Label(kNextSlide), l2, "next label");
        }
        EXPECT_FALSE(m_state->animationInProgress());
        for (int32_t i = 0; i < 4; ++i)
            ExpectNear(ShownImage(i), end[i], names[i]);
        if (pad) {
            for (int32_t i = 0; i < 4; ++i)
                ExpectNear(ShownLabel(i), labelsEnd[i], "label");
        }
        // Another second shows that the second step was really dropped and not just queued behind
        // the first.
        m_harness.advance(1);
        EXPECT_EQ(dropped, 0);
    }

    // The order matters: the cache's constructor binds a reference to the deck, so the deck comes
    // first. Destruction runs backwards, so the screen's reference is released before the cache,
    // deck and harness go.
    UITestHarness m_harness;
    Ref<test::ShadedDeck> m_deck;
    test::RowCache m_cache;
    RefPtr<PresentersModeState> m_state;
    RefPtr<PresentersModeViewController> m_screen;
};

// The same fixture on a phone in portrait, where the row has no moving numbers and pinches have no
// effect.
class PresenterCarouselPhone : public PresenterCarousel {
protected:
    PresenterCarouselPhone() : PresenterCarousel(UIScreenProfile::Phone(), UIInterfaceOrientation::kPortrait) { }
};

TEST_F(PresenterCarousel, PadStepForwardAndBackOnTheEaseInOutCurve)
{
    Open();
    StepTo(2);
    // Index 2 is the middle of five, so both directions have a full row: slides 1 and 3 beside it,
    // with 4 as the fly-in going forwards and 0 going back.
    for (int32_t swipe : { kSwipeToNextSlide, kSwipeToPreviousSlide }) {
        SCOPED_TRACE(swipe);
        // The check before this one left the images at their end frames; the layout has to be
        // restored for the start table to hold.
        m_screen->updateContentThatAffectsGeometry();
        CheckCarousel(swipe);
    }
}

TEST_F(PresenterCarouselPhone, PhoneStepForwardAndBackOnTheEaseInOutCurve)
{
    Open();
    StepTo(2);
    for (int32_t swipe : { kSwipeToNextSlide, kSwipeToPreviousSlide }) {
        SCOPED_TRACE(swipe);
        m_screen->updateContentThatAffectsGeometry();
        CheckCarousel(swipe);
        // The phone's step must not bring the fly-in's number into view.
        EXPECT_TRUE(m_screen->slideNumberLabels()[kFlyInSlide]->isHidden());
    }
}

// The index changes only when the row has finished turning, so until then the state still names
// the old slide.
TEST_F(PresenterCarousel, StepsRunTheCarouselThenMoveAndASecondStepIsDropped)
{
    Open();
    m_screen->advanceCurrentSlide();
    m_harness.advance(0.05);
    EXPECT_TRUE(m_state->animationInProgress()) << "the row turns";
    EXPECT_EQ(m_state->currentSlidePositioning().slideIndex, 0);
    // Asked 0.05 s into the turn. Were it queued or added, the index could go on to 2; after the
    // 0.4 s below it must be 1.
    m_screen->advanceCurrentSlide();
    m_harness.advance(0.4);
    EXPECT_EQ(m_state->currentSlidePositioning().slideIndex, 1) << "one step, the second dropped";
    m_screen->gotoPreviousSlide();
    // Two thirds into the 0.3 s turn the old index must still stand; the next 0.2 s completes it.
    m_harness.advance(0.2);
    EXPECT_EQ(m_state->currentSlidePositioning().slideIndex, 1);
    m_harness.advance(0.2);
    EXPECT_EQ(m_state->currentSlidePositioning().slideIndex, 0);
    // After the move the slides show again at their places.
    EXPECT_FALSE(
        m_screen->imageViews()[kCurrentSlide]->isHidden() && m_screen->slideViews()[kCurrentSlide]->isHidden());
    // A slide may be shown by its picture or by its live view, so it is enough that one of the two
    // is visible.
    EXPECT_FALSE(m_screen->imageViews()[kNextSlide]->isHidden() && m_screen->slideViews()[kNextSlide]->isHidden());
    EXPECT_EQ(m_screen->imageViews()[kCurrentSlide]->frame(), m_screen->slideViews()[kCurrentSlide]->frame());
}

// The fly-in lies two slides from the current one in the direction of the step, and -1 stands for
// none. From index 0 going back that would be -2, and from 4 going forwards 6; both are outside
// the deck, so the image and the number stay hidden.
TEST_F(PresenterCarousel, TheFlyInPastEitherEndIsHidden)
{
    Open();
    // From the first slide going forwards the fly-in is slide 3 (index 2);
    // from the last going forwards there is none.
    m_screen->carouselSlidesForSwipe(kSwipeToPreviousSlide, [] {});
    EXPECT_EQ(m_state->flyInPositioning().slideIndex, -1);
    EXPECT_TRUE(m_screen->imageViews()[kFlyInSlide]->isHidden());
    EXPECT_TRUE(m_screen->slideNumberLabels()[kFlyInSlide]->isHidden());
    // Lets the row finish, or the next step would be dropped.
    m_harness.advance(0.4);
    StepTo(4);
    m_screen->carouselSlidesForSwipe(kSwipeToNextSlide, [] {});
    EXPECT_EQ(m_state->flyInPositioning().slideIndex, -1);
    EXPECT_TRUE(m_screen->imageViews()[kFlyInSlide]->isHidden());
    EXPECT_TRUE(m_screen->slideNumberLabels()[kFlyInSlide]->isHidden());
    m_harness.advance(0.4);
    m_screen->gotoPreviousSlide();
    m_harness.advance(0.4);
    ASSERT_EQ(m_state->currentSlidePositioning().slideIndex, 3);
    m_screen->carouselSlidesForSwipe(kSwipeToPreviousSlide, [] {});
    // 3 - 2 = 1, a real slide, so the fly-in shows. Its label reads "2" because numbers start from
    // one.
    EXPECT_EQ(m_state->flyInPositioning().slideIndex, 1);
    EXPECT_FALSE(m_screen->imageViews()[kFlyInSlide]->isHidden());
    EXPECT_EQ(m_screen->slideNumberLabels()[kFlyInSlide]->text(), u"2");
    // Called while the row is still turning: the fly-in has to disappear at once, without waiting
    // for the end of the animation.
    m_screen->cleanupSceneAfterCarouselEffectEnded();
    EXPECT_TRUE(m_screen->imageViews()[kFlyInSlide]->isHidden());
    EXPECT_TRUE(m_screen->slideNumberLabels()[kFlyInSlide]->isHidden());
    m_harness.advance(0.4);
}

TEST_F(PresenterCarousel, ASlideWithBuildsTravelsWithItsLetterMeasured)
{
    // Slide index 2 gets two tap builds. This is set before Open because RowCache attaches the
    // scheduler when it first makes a slide's view.
    m_deck->taps = { { 2, 2 } };
    Open();
    StepTo(1);
    m_screen->updateContentThatAffectsGeometry();
    // The incoming slide 3 has builds: its number is "3a", measured so.
    const SlidePositioning next = m_state->nextSlidePositioning();
    ASSERT_EQ(next.slideIndex, 2);
    ASSERT_GT(m_screen->slideViews()[kNextSlide]->numberOfTapAnimations(), 0u);
    // The same position is measured twice. The element decides whether a letter is added: the next
    // slide's view has builds, the previous one's has none, so only the first includes the "a".
    const GraphicsRect lettered = m_screen->frameForPositioning(next, kNextSlide, true);
    const GraphicsRect plain = m_screen->frameForPositioning(next, kPreviousSlide, true);
    ASSERT_EQ(m_screen->slideViews()[kPreviousSlide]->numberOfTapAnimations(), 0u);
    EXPECT_GT(lettered.width, plain.width) << "\"3a\" is wider than \"3\"";
    m_screen->carouselSlidesForSwipe(kSwipeToNextSlide, [] {});
    const PresentersModeGeometry g(m_screen->geometryContext());
    const GraphicsRect central
        = g.areaForSlideNumberLabelGivenCurrentSlideArea(m_screen->slideViews()[kCurrentSlide]->frame(), lettered);
    // The lettered width must be the one used to centre the number; centring the plain "3" would
    // put the label off its place.
    ExpectNear(m_screen->animationLabels()[kNextSlide], central, "the incoming label");
    ExpectNear(Label(kNextSlide), central, "the incoming label");
    m_harness.advance(0.4);
}

// The warning makes RowCache drop all its views in the middle of a turn. The step must still
// finish, or animationInProgress would stay set and block later steps.
TEST_F(PresenterCarousel, AMemoryWarningWhileTheRowTurnsStillEndsTheStep)
{
    Open();
    m_screen->advanceCurrentSlide();
    m_harness.advance(0.1);
    ASSERT_TRUE(m_state->animationInProgress());
    m_screen->didReceiveMemoryWarning();
    EXPECT_EQ(m_cache.reductions, 1);
    m_harness.advance(0.3);
    EXPECT_FALSE(m_state->animationInProgress());
    EXPECT_EQ(m_state->currentSlidePositioning().slideIndex, 1);
}

// The transition is listed under the slide being moved to, index 1. The order checked is row
// first, then the red hint, then the transition, and last the change of index.
TEST_F(PresenterCarousel, TheHintIsRedWhileATransitionPlaysAndClearsAfter)
{
    m_deck->external = true;
    m_deck->transitions = { 1 };
    Open();
    auto alphaOf = [this] {
        // No background colour at all counts as clear, the same as alpha 0.
        const auto colour = m_screen->transitionHint()->backgroundColor();
        return colour ? colour->alpha : 0.0;
    };
    EXPECT_EQ(alphaOf(), 0);
    m_screen->advanceCurrentSlide();
    // Just past the 0.3 s carousel: the hint is already red, but its own 0.4 s has barely begun.
    m_harness.advance(0.35);
    ASSERT_TRUE(m_state->transitionInProgress());
    const auto red = m_screen->transitionHint()->backgroundColor();
    ASSERT_TRUE(red);
    EXPECT_EQ(red->red, 1);
    EXPECT_EQ(red->green, 0);
    EXPECT_EQ(red->blue, 0);
    EXPECT_DOUBLE_EQ(red->alpha, 0.2);
    EXPECT_TRUE(m_deck->transitionsRun.empty()) << "the transition waits for the hint's 0.4 s";
    // At 0.8 s both the 0.3 s turn and the 0.4 s hint are over, so the transition must have been
    // run once, for slide 1.
    m_harness.advance(0.45);
    ASSERT_EQ(m_deck->transitionsRun, (std::vector<int32_t> { 1 }));
    // The transition ends: the move asks for the next hint, which clears.
    m_screen->transitionStopped(true);
    EXPECT_EQ(m_state->currentSlidePositioning().slideIndex, 1);
    EXPECT_EQ(alphaOf(), 0);
    m_harness.advance(0.11);
    EXPECT_EQ(alphaOf(), 0);
    EXPECT_FALSE(m_state->transitionInProgress());
    // Without a transition the hint stays clear.
    m_screen->animateTransitionHint({});
    EXPECT_EQ(alphaOf(), 0);
}

// Follows one full-screen visit from start to end. The deck's list of asks and the cache's list of
// areas show which deferred work really ran and for what size.
TEST_F(PresenterCarousel, FullScreenSpringHighResolutionImageAndBack)
{
    Open();
    const GraphicsRect normal = Image(kCurrentSlide);
    const GraphicsRect next = Image(kNextSlide), previous = Image(kPreviousSlide);
    Pinch(1.2);
    ASSERT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusFullScreen);
    EXPECT_TRUE(m_state->animationInProgress());
    // The set frame jumps to the full-screen area at once; only the shown frame follows the
    // spring.
    const GraphicsRect full = Image(kCurrentSlide);
    EXPECT_GT(full.width, normal.width);
    // The spring, sampled against its closed form.
    double elapsed = 0;
    for (double t : { 0.05, 0.1, 0.25 }) {
        // The listed times count from the start, so the clock moves by the differences: 0.05, 0.05
        // and 0.15 s.
        m_harness.advance(t - elapsed);
        elapsed = t;
        // The spring lasts 0.5 s with damping 0.9. Its starting velocity of 20 per second becomes
        // 20 * 0.5 = 10 per duration, since the closed form takes time as a fraction: t = 0.1 is x
        // = 0.2.
        ExpectNear(ShownImage(kCurrentSlide), Mixed(normal, full, Spring(t / 0.5, 0.9, 20 * 0.5)), "spring", 0.05);
    }
    // 0.1 s after entering: one picture at twice the full-screen area.
    ASSERT_EQ(m_deck->asks.size(), 1u);
    const PresentersModeGeometry g(m_screen->geometryContext());
    // The area the slide fills.
    const GraphicsRect area = Image(kCurrentSlide);
    ExpectNear(m_deck->asks[0].area, area, "area");
    EXPECT_EQ(m_deck->asks[0].ratio, 2.0f);
    m_harness.advance(0.9);
    EXPECT_FALSE(m_state->animationInProgress());
    UIImage* image = m_screen->imageViews()[kCurrentSlide]->image();
    ASSERT_TRUE(image);
    // Two pixels a point, rounded down as the deck does: a width of 900.3 points gives 1800
    // pixels. This proves that the sharp picture, not the earlier one, is now in place.
    EXPECT_EQ(image->GetCGImage().GetWidth(), static_cast<int>(std::floor(area.width * 2)));
    EXPECT_DOUBLE_EQ(m_screen->imageViews()[kCurrentSlide]->alpha(), 1);
    ASSERT_FALSE(m_cache.optimised.empty());
    ExpectNear(m_cache.optimised.back(), Image(kCurrentSlide), "optimised");
    ExpectGolden("fullscreen-pad");
    // Only the slide and "Close" show.
    EXPECT_FALSE(m_screen->closeFullScreenModeButton()->isHidden());
    EXPECT_TRUE(m_screen->exitButton()->isHidden());
    EXPECT_TRUE(m_screen->currentTimerLabel()->isHidden());

    // Later reports of a pinch that changed the status do nothing.
    Ref<UIPinchGestureRecognizer> pinch = UIPinchGestureRecognizer::Create();
    pinch->scale = 0.5;
    // One recogniser is used for this and the following reports. The 0.5 leaves full screen; after
    // that even 1.3 and 2.0, enough to enter in a new pinch, must be ignored.
    m_screen->pinchCallback(*pinch);
    ASSERT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusPresenting);
    for (double scale : { 1.3, 2.0, 0.1 }) {
        pinch->scale = scale;
        m_screen->pinchCallback(*pinch);
        EXPECT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusPresenting);
    }
    m_harness.advance(0.4);
    Pinch(1.3);
    ASSERT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusFullScreen);
    m_harness.advance(1.5);

    // A step in full screen moves at once, without the carousel.
    m_screen->advanceCurrentSlide();
    // Far too short for a 0.3 s turn, so an index of 1 already means that the carousel was passed
    // over.
    m_harness.advance(0.01);
    EXPECT_EQ(m_state->currentSlidePositioning().slideIndex, 1);
    EXPECT_FALSE(m_state->animationInProgress());

    // "Close" leaves on the 0.3 s spring, the sides back at their areas.
    m_screen->closeFullScreenModeButton()->sendActionsForControlEvents(kUIControlEventTouchUpInside);
    // The status changes at once, while the frames still need the spring to get back.
    EXPECT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusPresenting);
    m_harness.advance(0.35);
    EXPECT_FALSE(m_state->animationInProgress());
    // The slide is now another one, but the areas are those measured before full screen was
    // entered.
    ExpectNear(Image(kCurrentSlide), normal, "current");
    ExpectNear(Image(kNextSlide), next, "next");
    ExpectNear(Image(kPreviousSlide), previous, "previous");
    ExpectNear(m_cache.optimised.back(), normal, "optimised");
    // The window's Control + wheel: up enters, down leaves.
    const GraphicsRect c = Image(kCurrentSlide);
    const GraphicsPoint centre { c.x + c.width / 2, c.y + c.height / 2 };
    EXPECT_TRUE(m_harness.window().sendPinch(centre, 1.2));
    EXPECT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusFullScreen);
    m_harness.advance(1.5);
    // 1 / 1.2 is about 0.83, low enough to leave, as 1.2 is high enough to enter.
    EXPECT_TRUE(m_harness.window().sendPinch(centre, 1 / 1.2));
    EXPECT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusPresenting);
    m_harness.advance(0.5);
}

// First the states in which entering is refused, then a table of scales around and far beyond the
// thresholds.
TEST_F(PresenterCarousel, FullScreenStateRowsAndRefusals)
{
    Open();
    // Refused during a transition, while the countdown is set, while
    // exiting; slot 0's action leaves without animation.
    m_state->setTransitionInProgress(true);
    m_screen->enterFullScreenMode();
    EXPECT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusPresenting);
    m_state->setTransitionInProgress(false);
    m_screen->introducePicker();
    m_screen->enterFullScreenMode();
    EXPECT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusPresenting);
    // Taking the picker away lifts the refusal, so the same call now succeeds.
    m_screen->removePicker();
    m_screen->enterFullScreenMode();
    EXPECT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusFullScreen);
    m_harness.advance(1.5);
    m_screen->fullScreenExited();
    EXPECT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusPresenting);
    // Checked without moving the clock: this way out must leave no animation behind.
    EXPECT_FALSE(m_state->animationInProgress());
    // While the notes are edited a pinch changes nothing.
    m_state->setPresentersModeStatus(kPresentersModeStatusEditingNotes);
    // One scale would enter and the other would leave, so neither direction may act while notes
    // are edited.
    Pinch(1.5);
    Pinch(0.5);
    EXPECT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusEditingNotes);
    m_state->setPresentersModeStatus(kPresentersModeStatusPresenting);
    // Pinch scales: only past the thresholds, never NaN frames.
    struct Case {
        double scale;
        int32_t from, to;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The rows form a chain: each starts in the status the row before ended in, so they can't be
    // reordered freely. 1.15 is not enough to enter but 1.16 is; 0.86 doesn't leave but 0.84 does.
    // A scale of 0 leaves full screen, while NaN and the infinities change nothing when
    // presenting, although the huge but finite 1e9 enters.
    const Case cases[] = {
        { 1.15, kPresentersModeStatusPresenting, kPresentersModeStatusPresenting },
        { 1.16, kPresentersModeStatusPresenting, kPresentersModeStatusFullScreen },
        { 0.86, kPresentersModeStatusFullScreen, kPresentersModeStatusFullScreen },
        { 0.84, kPresentersModeStatusFullScreen, kPresentersModeStatusPresenting },
        { 0.5, kPresentersModeStatusPresenting, kPresentersModeStatusPresenting },
        { 0, kPresentersModeStatusPresenting, kPresentersModeStatusPresenting },
        { std::nan(""), kPresentersModeStatusPresenting, kPresentersModeStatusPresenting },
        { -inf, kPresentersModeStatusPresenting, kPresentersModeStatusPresenting },
        { inf, kPresentersModeStatusPresenting, kPresentersModeStatusPresenting },
        { 1e9, kPresentersModeStatusPresenting, kPresentersModeStatusFullScreen },
        { 1e9, kPresentersModeStatusFullScreen, kPresentersModeStatusFullScreen },
        { 0, kPresentersModeStatusFullScreen, kPresentersModeStatusPresenting },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        ASSERT_EQ(m_state->presentersModeStatus(), c.from);
        Pinch(c.scale);
        EXPECT_EQ(m_state->presentersModeStatus(), c.to);
        // Samples every tenth for about 1.2 s, which covers the springs and the deferred picture
        // and lets the row rest before the next case.
        for (double t = 0; t < 1.2; t += 0.1) {
            m_harness.advance(0.1);
            for (int32_t i = 0; i < 4; ++i)
                EXPECT_TRUE(Finite(ShownImage(i)));
        }
    }
}

// Entering plans later work: a picture after 0.1 s, then a cross-fade to it. Each part leaves or
// exits at a different point of that plan, and the slide's own picture must survive.
TEST_F(PresenterCarousel, LeavingOrExitingBeforeTheDeferredStepsKeepsTheSlidesPicture)
{
    Open();
    // Kept as a pointer, so the later checks ask for this very image and not just an equal one.
    UIImage* before = m_screen->imageViews()[kCurrentSlide]->image();
    // Entered and left within the tenth: no full-screen picture is made.
    m_screen->enterFullScreenMode();
    m_harness.advance(0.04);
    m_screen->leaveFullScreenMode();
    m_harness.advance(1.5);
    // Left at 0.04 s, before the picture was due, so the deck must not have been asked at all.
    EXPECT_TRUE(m_deck->asks.empty());
    EXPECT_EQ(m_screen->imageViews()[kCurrentSlide]->image(), before);
    EXPECT_FALSE(m_state->animationInProgress());
    // Left during the cross-fade: the fade goes, the picture stays.
    m_screen->enterFullScreenMode();
    m_harness.advance(0.3);
    // At 0.3 s the ask has been made, so here leaving has to undo a fade already under way.
    ASSERT_EQ(m_deck->asks.size(), 1u);
    m_screen->leaveFullScreenMode();
    m_harness.advance(1.5);
    EXPECT_EQ(m_screen->imageViews()[kCurrentSlide]->image(), before);
    EXPECT_DOUBLE_EQ(m_screen->imageViews()[kCurrentSlide]->alpha(), 1);
    EXPECT_FALSE(m_state->animationInProgress());
    // Exit confirmed during the spring: the deferred step does nothing.
    m_screen->enterFullScreenMode();
    m_harness.advance(0.05);
    m_screen->handleExitPresentersModeAlertShouldExit(true);
    m_harness.advance(2);
    // Still the one ask from the part before: exiting at 0.05 s cancelled the third entry's
    // picture.
    EXPECT_EQ(m_deck->asks.size(), 1u);
    EXPECT_EQ(m_deck->exitRequests, 1);
}

TEST_F(PresenterCarousel, ExitConfirmedDuringTheCrossFade)
{
    Open();
    m_screen->enterFullScreenMode();
    m_harness.advance(0.4);
    ASSERT_EQ(m_deck->asks.size(), 1u);
    // Counted after the picture was asked for but before the exit, so anything added later could
    // only come from work that outlived the screen.
    const size_t optimised = m_cache.optimised.size();
    m_screen->handleExitPresentersModeAlertShouldExit(true);
    m_harness.advance(2);
    EXPECT_EQ(m_deck->exitRequests, 1);
    EXPECT_EQ(m_cache.optimised.size(), optimised) << "nothing is optimised for a screen that has gone";
}

TEST_F(PresenterCarousel, FiveHundredWheelStepsASecond)
{
    Open();
    const GraphicsRect c = Image(kCurrentSlide);
    const GraphicsPoint centre { c.x + c.width / 2, c.y + c.height / 2 };
    for (int step = 0; step < 500; ++step) {
        // Repeats two enlarging pinches and one reducing one, every 2 ms for one second.
        // Directions thus turn long before a 0.5 s spring can settle, and some pinches ask for the
        // status already held.
        m_harness.window().sendPinch(centre, step % 3 == 2 ? 1 / 1.2 : 1.2);
        m_harness.advance(0.002);
    }
    m_harness.advance(2);
    EXPECT_FALSE(m_state->animationInProgress());
    const int32_t status = m_state->presentersModeStatus();
    // Either status is accepted; what counts is that the screen settles in one of them with
    // nothing still running.
    EXPECT_TRUE(status == kPresentersModeStatusPresenting || status == kPresentersModeStatusFullScreen);
    for (const auto& ask : m_deck->asks)
        EXPECT_GT(ask.area.width, 0) << "never the blank of a zero area";
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(Finite(Image(i)));
    // Still answering afterwards.
    if (status == kPresentersModeStatusFullScreen)
        m_screen->leaveFullScreenMode();
    m_harness.advance(0.5);
    // Proves that no flag was left set by the burst that would refuse a later entry.
    m_screen->enterFullScreenMode();
    EXPECT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusFullScreen);
    m_harness.advance(1.5);
}

// Scales that switch the tablet both ways must change nothing here, and no full-screen picture may
// be asked for.
TEST_F(PresenterCarouselPhone, PinchesOnThePhoneAreIgnored)
{
    Open();
    for (double scale : { 1.2, 2.0, 1e9, 0.5 }) {
        Pinch(scale);
        EXPECT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusPresenting);
    }
    EXPECT_TRUE(m_deck->asks.empty());
}

TEST_F(PresenterCarousel, PresenterGoldenCarouselFrameHalfway)
{
    Open();
    StepTo(1);
    m_screen->advanceCurrentSlide();
    // A moment for the run loop to turn, after which the row must be moving. The 0.15 s that
    // follows is half of the 0.3 s step, so the picture shows the images midway.
    m_harness.advance(0.001);
    ASSERT_TRUE(m_state->animationInProgress());
    m_harness.advance(0.15);
    ExpectGolden("carousel-halfway-pad");
    m_harness.advance(0.3);
}

} // namespace
} // namespace kelmo
