// A corpus deck's slide played through its slide view: the scheduler made
// from the slide's main timeline, text builds by paragraph, hostile
// paragraph ranges, and frames that move without their drawing objects.

#include "App/Classes/Animations/BuiltinAnimations.h"
#include "App/Classes/Animations/SlideBuildPlayer.h"
#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/Presentation/AnimatedMotion.h"
#include "Engine/Presentation/AnimatedProperties.h"
#include "Engine/Presentation/AnimationTimeline.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationUIInfo.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kelmo {
namespace {

// Slide 10 of this deck builds one text box paragraph by paragraph: the
// first paragraph on a click, the next seven with it.
constexpr const char* kDeck = "/corpus/poi/openxml4j/at.pzp.www_uploads_media_PP_Scheinecker-jdk6error.pptx";
// Zero-based index: 9 selects the tenth slide, and SetUp asserts that the deck holds more than
// nine before a test looks it up.
constexpr uint32_t kSlide = 9;

// Loads the deck anew for every test, since gtest builds a new fixture each time, so the tests may
// rewrite the timeline freely. They change the animations first and call play() afterwards.
class SlidePlayTest : public ::testing::Test {
protected:
    UITestHarness harness;
    RefPtr<PresentationDocument> deck;
    // Replaced on every play(). A test that plays twice takes the old view out of the window first
    // and fetches its frames and text view again.
    RefPtr<SingleSlideView> view;

    void SetUp() override
    {
        // The listed classes later families bring are not reported here.
        TransitionAndAnimationBase::setLookupReporter([](const std::string&) {});
        // A set, non-empty environment variable wins over the directory compiled in; an empty one
        // counts as unset.
        const char* shared = std::getenv("KELMO_SHARED_DIR");
        const std::string path = std::string(shared && *shared ? shared : KELMO_SHARED_DIR) + kDeck;
        RefPtr<Data> bytes = FileManager::ReadFileData(path, uint64_t(1) << 26);
        // A skip here, or a failed assertion below, keeps the test body from running, so the
        // helpers can use the deck without checking it.
        if (!bytes)
            GTEST_SKIP() << "the corpus is absent: " << path;
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<PresentationUIInfo> info = PresentationUIInfo::Create();
        deck = PPTXReaderWriter::PresentationFromPPTXData(bytes.get(), error.get(), info.get());
        ASSERT_TRUE(deck);
        ASSERT_GT(deck->GetSlideCount(), kSlide);
    }

    // The reporter is set by a static call and would outlive the fixture. gtest also runs TearDown
    // after a skip or failure in SetUp, so the silent one is replaced on those paths too.
    void TearDown() override { TransitionAndAnimationBase::setLookupReporter(nullptr); }

    Slide& slide() { return *deck->FindSlideByIndex(kSlide); }
    AnimationTimeline& timeline() { return *slide().GetMainAnimationTimeline(); }

    // Puts the slide in the window and lays it out before making the scheduler, so that the
    // object's frames exist by then. Nothing plays until the caller runs or taps the returned
    // scheduler.
    Ref<ViewAnimationScheduler> play()
    {
        view = SingleSlideView::initBasicWithFrame({ 0, 0, 800, 600 }, deck->GetSlideWidth());
        view->setPage(&slide());
        harness.window().addSubview(*view);
        view->layoutFramesIfNeeded();
        return prepareAnimationSchedulerForSlide(*view);
    }
    // Finds the text view through the shape of the first animation and takes the first frame that
    // has one. Null means no frame shows text, so callers assert on it before use.
    ShapeTextView* textView()
    {
        for (const Ref<UIView>& frame : view->framesOfObject(timeline().GetAnimations()[0]->GetAnimatedShape()))
            if (ShapeTextView* text = textViewOfAnimatedView(*frame))
                return text;
        return nullptr;
    }
    // Gives every build the same paragraph range, both ends included; animations without an
    // animated property are left alone.
    void setRanges(uint32_t start, uint32_t end)
    {
        for (const Ref<Animation>& animation : timeline().GetAnimations())
            if (AnimatedPropertyBase* property = animation->GetAnimatedProperty())
                property->SetTextAnimationByParagraph_(start, end);
    }
};

TEST_F(SlidePlayTest, TextBuildsHideTheirParagraphsUntilTheirTap)
{
    Ref<ViewAnimationScheduler> scheduler = play();
    // Eight builds but one tap: the first waits for the click and the other seven start with it.
    ASSERT_EQ(scheduler->totalNumberOfAnimations(), 8u);
    EXPECT_EQ(view->numberOfTapAnimations(), 1u);
    EXPECT_TRUE(view->shouldPerformAnAnimation());
    ShapeTextView* text = textView();
    ASSERT_TRUE(text);
    ASSERT_TRUE(text->visibleParagraphs());
    // Each range is a start and an end that is not included: { 0, 1 } holds only paragraph 0, and
    // { 9, 0x7FFFFFFF } begins just after the last hidden one. Showing 1 to 8 closes the gap and
    // leaves the single range checked after the tap.
    EXPECT_EQ(text->visibleParagraphs()->ranges(), (std::vector<IndexSet::Range> { { 0, 1 }, { 9, 0x7FFFFFFF } }))
        << "paragraphs 1 to 8 hidden, the rest of the text shown";
    scheduler->run();
    EXPECT_FALSE(text->visibleParagraphs()->containsIndex(1)) << "the first build waits for a tap";
    scheduler->performNextAnimation();
    harness.advance(0.2);
    EXPECT_EQ(text->visibleParagraphs()->ranges(), (std::vector<IndexSet::Range> { { 0, 0x7FFFFFFF } }));
    EXPECT_FALSE(view->shouldPerformAnAnimation());
    EXPECT_TRUE(view->dirtyFromAnimations());
    // Stopping makes the view let go of its scheduler; the local reference still holds it.
    view->stopTransitionsAndAnimations();
    EXPECT_EQ(view->animationScheduler(), nullptr);
}

TEST_F(SlidePlayTest, HostileParagraphRanges)
{
    // An end below the start names no paragraph: nothing is hidden.
    setRanges(5, 2);
    Ref<ViewAnimationScheduler> scheduler = play();
    ShapeTextView* text = textView();
    // The set must exist even when nothing is hidden, so a null pointer and a set showing
    // everything are different results.
    ASSERT_TRUE(text && text->visibleParagraphs());
    EXPECT_EQ(text->visibleParagraphs()->ranges(), (std::vector<IndexSet::Range> { { 0, 0x7FFFFFFF } }));
    view->removeFromSuperview();
    // 0 to 0xFFFFFFFF hides every paragraph and shows them again, one
    // range each time, however long.
    setRanges(0, 0xFFFFFFFF);
    scheduler = play();
    text = textView();
    ASSERT_TRUE(text && text->visibleParagraphs());
    // Hiding everything gives an empty set, not a missing one.
    EXPECT_TRUE(text->visibleParagraphs()->empty());
    scheduler->performNextAnimation();
    EXPECT_EQ(text->visibleParagraphs()->ranges().size(), 1u);
    // The largest index needs its own check: an excluded end worked out in 32 bits as 0xFFFFFFFF +
    // 1 would wrap to 0 and lose the range.
    EXPECT_TRUE(text->visibleParagraphs()->containsIndex(0xFFFFFFFF));
}

TEST_F(SlidePlayTest, FlyingFramesNeverReachTheModel)
{
    for (const Ref<Animation>& animation : timeline().GetAnimations()) {
        animation->SetEffectType_(14);
        animation->SetEffectDirectionType_(Animation::kDirLeft);
        // Without the text property the effect acts on the whole frame instead of on paragraphs.
        animation->SetAnimatedProperty_(nullptr);
        // Durations are in milliseconds and harness.advance takes seconds, so the 0.5 below stops
        // the flight halfway.
        animation->SetDuration_(1000);
    }
    KelmoObjectBase* shape = timeline().GetAnimations()[0]->GetAnimatedShape();
    const double x = shape->GetPositionX_(), y = shape->GetPositionY_();
    Ref<ViewAnimationScheduler> scheduler = play();
    std::vector<Ref<UIView>> frames = view->framesOfObject(shape);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0]->opacity(), 0) << "an entrance is hidden until it runs";
    const GraphicsPoint rest = frames[0]->position();
    scheduler->performNextAnimation();
    harness.advance(0.5);
    // The presentation value is what is on screen at this moment, while position() reads the
    // resting model value; the checks below need the two to differ.
    const CAValue value = frames[0]->presentationValueForKeyPath("position");
    const GraphicsPoint* shown = value.As<GraphicsPoint>();
    ASSERT_TRUE(shown);
    EXPECT_GT(shown->x, rest.x + 100) << "mid-flight, right of its place";
    EXPECT_EQ(frames[0]->position().x, rest.x) << "the model position of the frame stays";
    // A layout in mid-flight is the moment when a moved frame could be written back to its drawing
    // object.
    view->layoutFramesIfNeeded();
    EXPECT_EQ(shape->GetPositionX_(), x);
    EXPECT_EQ(shape->GetPositionY_(), y);
    // The slide's only tap is already used, so this call finds no further tap build; the stop then
    // comes while the frames are still halfway.
    scheduler->performNextAnimation();
    scheduler->stopAllAnimations();
    EXPECT_EQ(shape->GetPositionX_(), x);
}

// Grow, spin, a motion path, rise and credits played to their ends leave
// their scale, turn and places on the layers only: the drawing object keeps
// its extent and rotation, and a slide view made again draws it in place.
TEST_F(SlidePlayTest, KeptEndsNeverReachTheModel)
{
    const std::vector<Ref<Animation>> animations = timeline().GetAnimations();
    // Five are needed for each case of the switch to occur. With the deck's eight, indices 5, 6
    // and 7 repeat the scale, the turn and the path.
    ASSERT_GE(animations.size(), 5u);
    for (size_t i = 0; i < animations.size(); ++i) {
        Animation& a = *animations[i];
        // Each effect gets its own tap, so the loop below can play them one at a time and lay out
        // between them.
        a.SetStartType_(Animation::kStartOnClick);
        a.SetDuration_(500);
        switch (i % 5) {
        case 0: {
            a.SetEffectType_(62);
            a.SetEffectGroupType_(Animation::kClassEmphasis);
            Ref<AnimatedScale> scale = AnimatedScale::Create(&a);
            scale->SetByXPercentage_(1.5);
            a.SetAnimatedProperty_(std::move(scale));
            break;
        }
        case 1: {
            a.SetEffectType_(69);
            a.SetEffectGroupType_(Animation::kClassEmphasis);
            Ref<AnimatedRotation> turn = AnimatedRotation::Create(&a);
            turn->SetBy_(1.2);
            turn->SetClockwise_(true);
            a.SetAnimatedProperty_(std::move(turn));
            break;
        }
        case 2: {
            a.SetEffectType_(64);
            a.SetEffectGroupType_(Animation::kClassMotionPath);
            Ref<AnimatedMotion> motion = AnimatedMotion::Create(&a, 64, 0);
            Ref<KelmoPath> path = KelmoPath::Create();
            path->MoveToPoint(0, 0);
            // The path ends away from its start, so a kept end leaves the frame somewhere other
            // than its resting place.
            path->LineToPoint(0.3, 0.2);
            motion->SetPath_(RefPtr<KelmoPath>(path.get()));
            a.SetAnimatedProperty_(std::move(motion));
            break;
        }
        case 3:
            a.SetEffectType_(65);
            a.SetEffectGroupType_(Animation::kClassEntrance);
            a.SetAnimatedProperty_(nullptr);
            break;
        default:
            a.SetEffectType_(91);
            a.SetEffectGroupType_(Animation::kClassEntrance);
            a.SetAnimatedProperty_(nullptr);
            break;
        }
    }
    KelmoObjectBase* shape = animations[0]->GetAnimatedShape();
    double l0, t0, r0, b0;
    shape->GetExtent(&l0, &t0, &r0, &b0);
    const double turn0 = shape->GetRotation();
    Ref<ViewAnimationScheduler> scheduler = play();
    std::vector<Ref<UIView>> frames = view->framesOfObject(shape);
    ASSERT_FALSE(frames.empty());
    const GraphicsPoint rest = frames[0]->position();
    scheduler->run();
    bool moved = false;
    for (size_t tap = 0; tap < animations.size(); ++tap) {
        scheduler->performNextAnimation();
        // 0.6 seconds outlasts the 500 millisecond duration, so each effect reaches its end before
        // the next tap.
        harness.advance(0.6);
        // Collected over all taps, because a later effect may bring the frame back to where it
        // rested.
        moved = moved || frames[0]->position().x != rest.x;
        view->layoutFramesIfNeeded();
    }
    EXPECT_TRUE(moved) << "the path or the credits left the frame elsewhere";
    scheduler->stopAllAnimations();
    EXPECT_TRUE(view->dirtyFromAnimations() || !view->animationScheduler());
    view->layoutFramesIfNeeded();
    double l1, t1, r1, b1;
    shape->GetExtent(&l1, &t1, &r1, &b1);
    // Exact comparison is right here: the object's values must be untouched, not worked out again
    // to nearly the same numbers.
    EXPECT_EQ(l1, l0);
    EXPECT_EQ(t1, t0);
    EXPECT_EQ(r1, r0);
    EXPECT_EQ(b1, b0);
    EXPECT_EQ(shape->GetRotation(), turn0);
    // Shown again: a fresh slide view puts the frame at its resting place,
    // unscaled and unturned.
    view->removeFromSuperview();
    // The frame size and slide width match those in play(), so positions in the two views can be
    // compared directly.
    RefPtr<SingleSlideView> again = SingleSlideView::initBasicWithFrame({ 0, 0, 800, 600 }, deck->GetSlideWidth());
    again->setPage(&slide());
    harness.window().addSubview(*again);
    again->layoutFramesIfNeeded();
    std::vector<Ref<UIView>> fresh = again->framesOfObject(shape);
    ASSERT_FALSE(fresh.empty());
    EXPECT_NEAR(fresh[0]->position().x, rest.x, 1e-9);
    EXPECT_NEAR(fresh[0]->position().y, rest.y, 1e-9);
    const CAValue m = fresh[0]->valueForKeyPath("transform");
    ASSERT_TRUE(m.As<CATransform3D>());
    // An m11 of 1 with an m12 of 0 means no scale and no turn; a kept scale would change the first
    // and a kept rotation both.
    EXPECT_EQ(m.As<CATransform3D>()->m11, 1);
    EXPECT_EQ(m.As<CATransform3D>()->m12, 0);
}

TEST_F(SlidePlayTest, TenThousandEffectsOnOneSlide)
{
    // Refers to the animation itself, not to its slot in the list, so adding thousands more does
    // not invalidate it.
    Animation& model = *timeline().GetAnimations()[0];
    for (int i = 0; i < 10000; ++i) {
        Ref<Animation> extra = Animation::Create();
        extra->SetAnimatedShape_(model.GetAnimatedShape());
        extra->SetEffectType_(i % 2 ? 14 : 27);
        extra->SetEffectGroupType_(i % 3 == 0 ? Animation::kClassExit : Animation::kClassEntrance);
        extra->SetStartType_(i % 4 == 0 ? Animation::kStartOnClick : Animation::kStartWithPrevious);
        // Every fifth effect lasts 0xFFFFFFFF milliseconds, nearly 50 days, and the others take no
        // time, so both extremes meet in one timeline.
        extra->SetDuration_(i % 5 ? 0 : 0xFFFFFFFF);
        timeline().AddAnimation_(std::move(extra));
    }
    Ref<ViewAnimationScheduler> scheduler = play();
    EXPECT_EQ(scheduler->totalNumberOfAnimations(), 10008u);
    // Every fourth of the 10000 added effects starts on a click, which makes 2500, plus the deck's
    // own one.
    EXPECT_EQ(scheduler->numberOfTapAnimations(), 2501u);
    for (int tap = 0; tap < 3; ++tap)
        scheduler->performNextAnimation();
    scheduler->stopAllAnimations();
    EXPECT_FALSE(scheduler->animationsPending());
    // Only three taps were performed, yet all 2501 count as consumed: stopping uses up the
    // remaining ones too.
    EXPECT_EQ(scheduler->tapsConsumed(), 2501);
}

} // namespace
} // namespace kelmo
