// The presenter screen over a stand-in presentation screen and a stand-in
// slide view cache, on the harness's virtual clock: creation, the loading
// pass and its delayed caching request, stepping through builds and
// slides with hidden slides, going back, transitions on the external
// display (and one refused), the exit alert's answers, notes editing,
// slide numbers and the cache windows.

#include "App/Classes/UI/Presenter/PresentersModeViewController.h"
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"
#include "App/Classes/UI/PresentersModeSlideList.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Platform/UI/UICollectionView.h"
#include "App/Classes/UI/Presenter/PresentersModeSharedSlideViewCache.h"
#include "App/Classes/UI/Presenter/PresentersModeTimer.h"
#include "Platform/Foundation/String.h"
#include "Platform/UI/UIPickerView.h"
#include "Platform/UI/UISegmentedControl.h"
#include "App/Classes/PageView/UIRichTextView.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PresentersModeState.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/Slide.h"
#include "tests/CorpusSupport.h"
#include "App/Classes/SlideImageManager.h"
#include "App/Classes/Slides/AnimationControlProtocol.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIProgressView.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "App/Controls/ChooserGolden.h"
#include "tests/App/Presentation/PresenterPictureDeck.h"
#include "tests/App/Presentation/PresentersModeProtocolDouble.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace kelmo {
namespace {

using test::TapScheduler;

// The deck: slides, hidden ones, tap builds per slide, transitions, notes.
class Deck final : public PresentersModeProtocolDouble {
public:
    static Ref<Deck> Create() { return adoptRef(new Deck()); }
    // Keyed by zero-based slide index, with the number of taps the slide needs before it is
    // finished. An index that is absent counts as zero, so { 2, 3 } gives three builds to the
    // third slide and none to the others.
    std::map<int32_t, uint32_t> taps;
    // Zero-based indices of the slides being moved to, not the ones being left: an entry 4 makes
    // the step into slide 5 ask for a transition.
    std::set<int32_t> transitions;
    // One entry for each notes update, in call order, negative indices included. A test that cares
    // about a single step clears it first.
    std::vector<int32_t> notesShown;
    // What the transition reports: 1 finished, 0 refused, -1 nothing yet.
    int transitionAnswer = 1;
    ViewTransitionDelegate* lastTransitionDelegate = nullptr;
    // Holds references to the published dictionaries in order, so a test can look back at an
    // earlier publication by its position as well as at the last one.
    std::vector<RefPtr<Dictionary>> records;

    // Slide pictures in light grey, so the side slides show.
    Ref<UIImage> referenceBlankImage() const override
    {
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 4, 3 }, 1);
        context->SetFillColor({ 0.8, 0.8, 0.85, 1 });
        context->FillRect({ 0, 0, 4, 3 });
        return UIImage::Create(context->CreateImageSnapshot().releaseNonNull());
    }
    // With painted pictures: black as black, and the pictures of build
    // steps in the slides' grey.
    bool paintedPictures = false;
    Ref<UIImage> referenceBlackImage() const override
    {
        if (!paintedPictures)
            return PresentersModeProtocolDouble::referenceBlackImage();
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 1, 1 }, 1);
        context->SetFillColor({ 0, 0, 0, 1 });
        context->FillRect({ 0, 0, 1, 1 });
        return UIImage::Create(context->CreateImageSnapshot().releaseNonNull());
    }
    // With painted pictures on, the position, frame and scale play no part: any slide or build
    // step comes out as the same grey picture.
    Ref<UIImage> imageForSlideAtPosition(
        PresentersModeSlidePositioning position, GraphicsRect frame, float scale, bool& wasBlank) override
    {
        if (!paintedPictures)
            return PresentersModeProtocolDouble::imageForSlideAtPosition(position, frame, scale, wasBlank);
        // Reported as a real picture although the image is the one used for blanks, so the caller
        // shows it as a finished slide.
        wasBlank = false;
        return referenceBlankImage();
    }
    bool transitionEffectRequiredToMoveToSlide(int32_t index) const override { return transitions.count(index) > 0; }
    void refreshAnimationSchedulerForSlideView(SingleSlideView& view, int32_t index, bool ignorePeers) override
    {
        // The base class goes first so its own work is kept; the scheduler set afterwards replaces
        // whatever it left on the view. For a negative index the base's result stands.
        PresentersModeProtocolDouble::refreshAnimationSchedulerForSlideView(view, index, ignorePeers);
        if (index >= 0)
            view.setAnimationScheduler(TapScheduler::Create(taps.count(index) ? taps[index] : 0));
    }
    // Records the request, then rebuilds the view's text from an empty document, so the notes of
    // the slide shown before do not remain in front of the new ones.
    void updatePresenterNotesInView(UIRichTextView& view, int32_t index) override
    {
        notesShown.push_back(index);
        view.SetDocument(MakeEmptyRichText().get());
        view.placeInsertionPointAtBeginning();
        // The view is read-only while presenting: the notes are typed in
        // with it writable, as the deck's document would hold them.
        const bool readOnly = view.readOnly;
        view.readOnly = false;
        if (index >= 0)
            view.SetText(u"Notes of slide " + std::u16string(1, static_cast<char16_t>(u'1' + index % 9)));
        // Puts back the value found on entry rather than plain true, so a view that was being
        // edited stays writable.
        view.readOnly = readOnly;
    }
    // The outcome is reported from inside this call, before the screen gets control back, unless
    // transitionAnswer is -1. In that case the test ends the transition itself by calling
    // transitionStopped on the screen.
    void executeTransitionsOnSingleSlideView(SingleSlideView& view, PresentersModeSlidePositioning from, int32_t to,
        ViewTransitionDelegate* delegate) override
    {
        PresentersModeProtocolDouble::executeTransitionsOnSingleSlideView(view, from, to, delegate);
        lastTransitionDelegate = delegate;
        if (transitionAnswer >= 0 && delegate)
            static_cast<PresentersModeViewController*>(delegate)->transitionStopped(transitionAnswer == 1);
    }
    void publishUserInterfaceAsModel(Dictionary& record) override
    {
        PresentersModeProtocolDouble::publishUserInterfaceAsModel(record);
        // Takes a reference, not a copy of the contents, so a record shows the dictionary as it is
        // when the test reads it.
        records.push_back(&record);
    }
    // Keeps the state alive after the request returns. The layout tests build the next screen from
    // it later, outside this call.
    void bootstrapReplacementViewControllerWithState(PresentersModeState& state, int64_t orientation) override
    {
        PresentersModeProtocolDouble::bootstrapReplacementViewControllerWithState(state, orientation);
        replacementState = &state;
    }
    // Null until the screen asks to be re-created, and set to null again once ReCreate has used
    // it.
    RefPtr<PresentersModeState> replacementState;
    // Looks at the last publication alone. No publication yet, a record without the key (such as
    // the loading banner) and a value that is not a number all count as no prompt.
    bool exitPromptPublished() const
    {
        if (records.empty())
            return false;
        auto* number = DynamicCast<Number>(records.back()->Find(u"exitPrompt"));
        return number && number->IntegerValue() != 0;
    }
};

// The slide view cache: one view per slide, made on first use with its
// build schedule; windows recorded; one pending completion run on the
// main queue.
class ViewCache final : public PresentersModeSlideViewCache {
public:
    // Holds the deck by reference and reads its slide count, taps and display flag at each call,
    // so the deck must outlive the cache.
    explicit ViewCache(Deck& deck) : m_deck(deck) { }
    // Gives back the same view for a slide each time, so the taps already consumed on it survive a
    // move away and back. Only the frame is set anew on each request.
    RefPtr<SingleSlideView> singleSlideViewForSlideAtIndex(int32_t index, GraphicsRect frame, bool) override
    {
        // As the process's cache does: one shared placeholder off the deck.
        if (index < 0 || index >= m_deck.slides)
            return placeholder;
        // The index operator adds an empty slot for a new slide, which is filled straight away;
        // the reference lets the new view land in the map itself.
        RefPtr<SingleSlideView>& view = m_views[index];
        if (!view) {
            view = SingleSlideView::initBasicWithFrame({ 0, 0, 100, 75 }, 10);
            // The build schedule is fixed when the view is made. Changing the deck's taps later
            // does not reach a view that is already kept, which is why opening a screen clears the
            // cache first.
            m_deck.refreshAnimationSchedulerForSlideView(*view, index, false);
        }
        view->setFrame(frame);
        return view;
    }
    // A new view for each request, unlike the kept ones above. Without an external display, or for
    // an index off the deck, there is none.
    RefPtr<SingleSlideView> singleSlideViewForExternalDisplaySlideAtIndex(int32_t index, bool) override
    {
        if (!m_deck.external || index < 0 || index >= m_deck.slides)
            return nullptr;
        return SingleSlideView::initBasicWithFrame({ 0, 0, 100, 75 }, 10);
    }
    void invalidateSingleSlideViewForExternalDisplayAtIndex(int32_t index) override { invalidated.push_back(index); }
    void clearTransitionEffectArtefactsAtIndex(int32_t) override { }
    // The window runs from start up to but not including limit, so { 7, 10 } means slides 7, 8 and
    // 9. The completion runs later on the main queue, never inside this call.
    void ensureCacheFreshFrom(int32_t start, int32_t limit, std::function<void()> completion) override
    {
        // Recorded before the range check, so a test sees windows that are then turned down as
        // well.
        windows.push_back({ start, limit });
        // A window outside the deck drops its completion altogether; limit may equal the slide
        // count because it is exclusive.
        if (start < 0 || limit < start || limit > m_deck.slides)
            return;
        // Has to be read before the assignment below, which makes m_pending non-empty whether or
        // not a run was already queued.
        const bool queued = static_cast<bool>(m_pending);
        // A newer completion replaces the one waiting. A hundred requests made before the queue
        // runs therefore end in a single completion, which is what makes a burst of presses take
        // one step.
        m_pending = std::move(completion);
        // One run on the queue is enough for any number of requests. The closure holds a bare
        // pointer to the cache, so the cache has to be alive when the loop reaches it.
        if (!queued)
            UIApplication::runLoop().Perform([this] {
                // Taken out before it is called, so a completion that asks for another window
                // finds nothing pending and queues a fresh run.
                std::function<void()> run = std::move(m_pending);
                // A moved-from std::function is not guaranteed to be empty, and emptiness is what
                // the queued test relies on, so it is cleared by hand.
                m_pending = nullptr;
                if (run)
                    run();
            });
    }
    void optimizeForArea(GraphicsRect) override { }
    void reduceMemoryUsage() override { ++reductions; }
    // Looks without creating: null for a slide whose view was not yet asked for. The pointer is
    // borrowed from the map.
    SingleSlideView* view(int32_t index) { return m_views.count(index) ? m_views[index].get() : nullptr; }
    // Another deck: no view kept.
    void clear()
    {
        m_views.clear();
        windows.clear();
    }

    // Shared by the indices off the deck, so callers get a view rather than null there.
    RefPtr<SingleSlideView> placeholder = SingleSlideView::initBasicWithFrame({ 0, 0, 10, 10 }, 10);
    // Pairs of first slide and exclusive limit, in the order they were asked for, including the
    // refused ones.
    std::vector<std::pair<int32_t, int32_t>> windows;
    std::vector<int32_t> invalidated;
    int reductions = 0;

private:
    Deck& m_deck;
    std::map<int32_t, RefPtr<SingleSlideView>> m_views;
    // Doubles as the flag for a queued run: non-empty from the first request until the main queue
    // takes it.
    std::function<void()> m_pending;
};

// Each test drives one screen through the harness clock. Open builds it in its loading state,
// OpenLoaded carries it on to presenting, and Current and Number read the position from the shared
// state and the labels from the screen. Settings on the deck have to be made before opening,
// because the cached views take their builds from it then.
class PresenterScreenTest : public testing::Test {
protected:
    // The defaults give a pad in landscape; the phone fixtures pass their own profile and
    // orientation. The cache is built from the deck, so the deck has to be declared before it.
    explicit PresenterScreenTest(const UIScreenProfile& profile = UIScreenProfile::Tablet(),
        UIInterfaceOrientation orientation = UIInterfaceOrientation::kLandscapeLeft)
        : m_harness(profile),
          m_deck(Deck::Create()),
          m_cache(*m_deck)
    {
        test::PreparePresenterScreen(m_harness, profile, orientation);
    }
    // The screen against its golden picture; regenerate with
    //   KELMO_UPDATE_GOLDEN=1 build/test/tests/PresentationEditorTests --gtest_filter='*PresenterGolden*'
    void ExpectGolden(const std::string& stem)
    {
        test::ExpectWindowGolden(m_harness, "App/Presentation/golden", "app-presenter", "presenter-" + stem + ".png");
    }
    // The seven-slide deck of the show: slide 2 hidden, slide 3 with three
    // tap builds, a transition into slide 5.
    void UseTalkDeck()
    {
        // The values below are zero-based, so hidden { 1 } is slide 2. With these builds the steps
        // forward read 1, 3a, 3b, 3c, 3d, 4, 5, 6, 7.
        m_deck->slides = 7;
        m_deck->hidden = { 1 };
        m_deck->taps = { { 2, 3 } };
        m_deck->transitions = { 4 };
    }
    // Builds a screen on a new state and runs just 0.05 s, which is enough for the first layout
    // pass but not for the caching request that follows a second later.
    void Open()
    {
        // Views kept from an earlier screen would bring their consumed taps and old build
        // schedules into this one.
        m_cache.clear();
        m_state = PresentersModeState::init();
        m_screen = PresentersModeViewController::initWithNibName(nullptr, nullptr, *m_state);
        // The deck and the cache are handed over before the window gets the screen, so both are
        // there when the first layout pass asks for slides.
        m_screen->setPresentersModeProtocol(m_deck.get());
        m_screen->setSlideViewCache(&m_cache);
        // Replacing the window's root is what puts the screen up and leads to its first layout
        // pass.
        m_harness.window().setRootViewController(m_screen.get());
        m_harness.advance(0.05);
    }
    // Loaded: the caching request made and answered.
    void OpenLoaded()
    {
        Open();
        // With the 0.05 s already spent in Open this makes 1.15 s, past the one-second wait for
        // the caching request.
        m_harness.advance(1.1);
        // A full bar means the pictures are ready. The geometry update that follows lets the
        // screen act on it at once, without waiting for another pass.
        m_screen->progressIndicator()->setProgress(1.0);
        m_screen->updateContentThatAffectsGeometry();
        m_harness.advance(0.05);
    }
    // Reads the fixture's state, so after a re-creation it describes the new screen, because
    // m_state is then replaced by the copy.
    PresentersModeSlidePositioning Current() const { return m_state->currentSlidePositioning(); }
    // Takes a slot such as kCurrentSlide, not a slide number. Inside the fixtures this method
    // hides the class of the same name, which is why code further down writes kelmo::Number.
    std::u16string Number(int32_t element) const { return m_screen->slideNumberLabels()[element]->text(); }
    // A key, then the time its step takes (the carousel's 0.3 s).
    void Press(const char* key)
    {
        m_harness.pressKey(key);
        // Slightly longer than the step's animation: a key that arrives while the row still turns
        // is dropped, so the next press would otherwise be lost.
        m_harness.advance(0.35);
    }

    // Members are destroyed in reverse order, so the screen and its state go first while the
    // cache, the deck and the harness are still there.
    UITestHarness m_harness;
    Ref<Deck> m_deck;
    // Lent to the screen by address, so it must stay in place for as long as any screen uses it.
    ViewCache m_cache;
    RefPtr<PresentersModeState> m_state;
    RefPtr<PresentersModeViewController> m_screen;
};

TEST_F(PresenterScreenTest, CreationTextsThemeAndGestureSlots)
{
    Open();
    // The key comes back as its own text here, so the expected strings below are written out in
    // plain English.
    EXPECT_EQ(m_screen->text(u"Exit Alert"), u"Exit Alert");
    ASSERT_NE(m_screen->exitAlertView(), nullptr);
    EXPECT_EQ(m_screen->exitAlertView()->title(), "Exit Alert");
    EXPECT_EQ(m_screen->exitAlertView()->message(), "Do you want to stop presenting slides?");
    EXPECT_EQ(m_screen->exitAlertView()->buttonTitles(), (std::vector<std::string> { "Cancel", "OK" }));
    const auto blue = m_screen->themeColors();
    // The theme holds components from 0 to 1; multiplying by 255 lets the expected values be
    // written as whole bytes.
    EXPECT_DOUBLE_EQ(blue[7].red * 255, 104);
    EXPECT_DOUBLE_EQ(blue[6].blue * 255, 232);
    m_screen->setGreenThemeColors();
    const auto green = m_screen->themeColors();
    EXPECT_DOUBLE_EQ(green[7].green * 255, 190);
    // Entry 7 is the one the green theme replaces, so it is left out; the others are expected to
    // match the first theme.
    for (size_t i = 0; i < 10; ++i) {
        if (i != 7) {
            EXPECT_EQ(green[i].red, blue[i].red) << i;
        }
    }
    // Two sets of 32: taps, swipes (left 2, right 1) and the pinch.
    for (const auto* set : { &m_screen->slideGestures(), &m_screen->imageGestures() }) {
        // Checked as an assertion because the slots below are indexed up to 31.
        ASSERT_EQ(set->size(), 32u);
        EXPECT_NE(dynamic_cast<UIPinchGestureRecognizer*>((*set)[11].get()), nullptr);
        // The reference cast throws when a slot holds another kind of recognizer, so a wrong type
        // fails the test as well as a wrong direction.
        for (size_t slot : { 4u, 6u, 8u, 10u, 13u, 31u })
            EXPECT_EQ(dynamic_cast<UISwipeGestureRecognizer&>(*(*set)[slot]).direction, 2u) << slot;
        for (size_t slot : { 5u, 7u, 9u })
            EXPECT_EQ(dynamic_cast<UISwipeGestureRecognizer&>(*(*set)[slot]).direction, 1u) << slot;
        for (size_t slot : { 0u, 1u, 2u, 3u, 12u, 30u })
            EXPECT_NE(dynamic_cast<UITapGestureRecognizer*>((*set)[slot].get()), nullptr) << slot;
    }
    // Finalization twice is harmless.
    m_screen->finalization();
    m_screen->finalization();
    // The screen lets go of its state, but the fixture's own reference keeps the object, so the
    // cleared position can still be read from it.
    EXPECT_EQ(m_screen->state(), nullptr);
    EXPECT_EQ(m_state->previousSlidePositioning(), kClearPosition);
}

TEST_F(PresenterScreenTest, LoadingAsksForCachingOneSecondAfterThePass)
{
    UseTalkDeck();
    Open();
    ASSERT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusLoading);
    // Open has used 0.05 s, so this stops at 0.99 s and the next 0.02 s carries the clock to 1.01
    // s, just across the one-second mark.
    m_harness.advance(0.94);
    EXPECT_TRUE(m_deck->cachingAreas.empty()); // 0.99 s after the pass
    m_harness.advance(0.02);
    ASSERT_EQ(m_deck->cachingAreas.size(), 1u);
    // The answer leaves loading on the first slide that plays.
    EXPECT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusPresenting);
    EXPECT_EQ(Current(), (PresentersModeSlidePositioning { 0, 0 }));
    EXPECT_FALSE(m_screen->imageViews()[kCurrentSlide]->isHidden());
    EXPECT_TRUE(m_screen->progressIndicator()->isHidden());
    // Later passes do not start the caching again.
    m_screen->view()->setNeedsLayout();
    // Twice the delay, so a second request started by this layout pass would have had time to
    // arrive.
    m_harness.advance(2);
    EXPECT_EQ(m_deck->cachingAreas.size(), 1u);
}

TEST_F(PresenterScreenTest, StepsThroughBuildsAndSlidesSkippingTheHiddenOne)
{
    UseTalkDeck();
    OpenLoaded();
    EXPECT_EQ(Number(kCurrentSlide), u"1");
    std::vector<std::u16string> seen { Number(kCurrentSlide) };
    // Seven presses give eight labels. Slide 3 takes four of them because its three builds are
    // preceded by "3a", the state before any build; slides without builds carry no letter.
    for (int step = 0; step < 7; ++step) {
        Press("Right");
        seen.push_back(Number(kCurrentSlide));
    }
    EXPECT_EQ(seen, (std::vector<std::u16string> { u"1", u"3a", u"3b", u"3c", u"3d", u"4", u"5", u"6" }));
    EXPECT_EQ(Current(), (PresentersModeSlidePositioning { 5, 0 }));
    EXPECT_EQ(Number(kPreviousSlide), u"5");
    EXPECT_EQ(Number(kNextSlide), u"7");
    EXPECT_EQ(Number(kLayoutTrayBackground), u"");
    // The audience's screen followed each slide; slide 2 never shown.
    for (int32_t index : m_deck->externalSlides)
        EXPECT_NE(index, 1);
    // Going back: never through builds, hidden slide skipped, to tap 0.
    for (int step = 0; step < 3; ++step)
        Press("Left");
    EXPECT_EQ(Current(), (PresentersModeSlidePositioning { 2, 0 }));
    // From index 2 the step back passes over hidden index 1 and lands on 0. The Up key after it
    // finds no earlier slide and leaves the position alone.
    Press("BackSpace");
    EXPECT_EQ(Current(), (PresentersModeSlidePositioning { 0, 0 }));
    Press("Up");
    EXPECT_EQ(Current(), (PresentersModeSlidePositioning { 0, 0 }));
}

TEST_F(PresenterScreenTest, TapsAndSwipesReachTheSameSteps)
{
    m_deck->slides = 3;
    OpenLoaded();
    SingleSlideView* current = m_screen->slideViews()[kCurrentSlide].get();
    ASSERT_NE(current, nullptr);
    const GraphicsRect frame = current->frame();
    // A tap in the middle of the current slide goes forward, like the Right key.
    m_harness.tap(m_harness.pointInView(*current, { frame.width / 2, frame.height / 2 }));
    m_harness.advance(0.5);
    EXPECT_EQ(Current().slideIndex, 1);
    // Fetched again because a step moves the views between slots, so the old pointer may now
    // belong to a side slide.
    current = m_screen->slideViews()[kCurrentSlide].get();
    // Drags from a fifth to nine tenths of the width, that is to the right, which goes back one
    // slide.
    m_harness.drag(m_harness.pointInView(*current, { current->frame().width * 0.2, 20 }),
        m_harness.pointInView(*current, { current->frame().width * 0.9, 20 }), 0.2, 8);
    m_harness.advance(0.5);
    EXPECT_EQ(Current().slideIndex, 0);
}

TEST_F(PresenterScreenTest, CacheWindowsAndStripMap)
{
    m_deck->slides = 10;
    OpenLoaded();
    // -9 is a value no window can have, so it shows whether the call wrote to its outputs.
    int32_t start = -9, limit = -9;
    // With true the window starts one slide before the index and ends three after it: 5 gives 4 to
    // 8. With false it starts two before, giving 3 to 8.
    m_screen->cacheRangeForIndex(5, true, &start, &limit);
    EXPECT_EQ(std::make_pair(start, limit), std::make_pair(4, 8));
    m_screen->cacheRangeForIndex(5, false, &start, &limit);
    EXPECT_EQ(std::make_pair(start, limit), std::make_pair(3, 8));
    // The plain window would be 7 to 11; it is cut to the deck's ten slides.
    m_screen->cacheRangeForIndex(8, true, &start, &limit);
    EXPECT_EQ(std::make_pair(start, limit), std::make_pair(7, 10));
    start = limit = -9;
    // A negative index leaves both outputs as they were, so start still holds -9 afterwards.
    m_screen->cacheRangeForIndex(-1, true, &start, &limit);
    EXPECT_EQ(start, -9);
    // A null output must be tolerated; the call has nothing to compare and only has to return.
    m_screen->cacheRangeForIndex(0, true, nullptr, &limit);

    // The strip lists only slides that play; selections reset the builds.
    m_deck->hidden = { 0, 3 };
    // Changing the hidden slides on the deck does not reach the screen by itself. Taking the
    // protocol away and giving it back makes the list be built again.
    m_screen->setPresentersModeProtocol(nullptr); // the map made again
    m_screen->setPresentersModeProtocol(m_deck.get());
    const int32_t* map = nullptr;
    int32_t count = 0;
    m_screen->SlideListToSlideMap(&map, &count);
    // An assertion, since the map is indexed right after. With 0 and 3 hidden it holds 1, 2, 4, 5,
    // 6, 7, 8, 9, so item 2 is slide index 4 and slide index 9 is item 7.
    ASSERT_EQ(count, 8);
    EXPECT_EQ(map[0], 1);
    EXPECT_EQ(map[2], 4);
    EXPECT_EQ(m_screen->slideIndexToSlideListItem(3), -1);
    EXPECT_EQ(m_screen->slideIndexToSlideListItem(9), 7);
    // Index 3 is on the deck but hidden; the others lie outside it. Each must leave the position
    // where it was.
    for (int32_t bad : { -1, -2, 3, 10, 99 }) {
        m_screen->selectedSlideAtIndex(bad);
        EXPECT_EQ(Current().slideIndex, 0) << bad;
    }
    m_screen->selectedSlideAtIndex(6);
    EXPECT_EQ(Current(), (PresentersModeSlidePositioning { 6, 0 }));
    EXPECT_TRUE(m_screen->shouldAllowSlideSelection());
    // While notes are being edited a selection is refused, so the position stays at 6 although
    // index 2 is a slide that plays.
    m_state->setPresentersModeStatus(kPresentersModeStatusEditingNotes);
    EXPECT_FALSE(m_screen->shouldAllowSlideSelection());
    m_screen->selectedSlideAtIndex(2);
    EXPECT_EQ(Current().slideIndex, 6);
}

TEST_F(PresenterScreenTest, OneSlideLeavesBothSidesEmptyAndItsEndAsksToExit)
{
    m_deck->slides = 1;
    OpenLoaded();
    // The cache would hand out its placeholder for an index off the deck, yet the side slots must
    // stay empty.
    EXPECT_EQ(m_screen->slideViews()[kPreviousSlide], nullptr);
    EXPECT_EQ(m_screen->slideViews()[kNextSlide], nullptr);
    EXPECT_TRUE(m_screen->imageViews()[kPreviousSlide]->isHidden());
    EXPECT_TRUE(m_screen->imageViews()[kNextSlide]->isHidden());
    ASSERT_NE(m_screen->slideViews()[kCurrentSlide], nullptr);
    // The only slide has no builds, so the first step forward already runs off the end and brings
    // up the exit question.
    Press("Right");
    EXPECT_TRUE(m_screen->exitAlertView()->isVisible());
    EXPECT_TRUE(m_deck->exitPromptPublished());
}

TEST_F(PresenterScreenTest, NothingStepsWhileLoading)
{
    m_deck->slides = 4;
    // Builds on the first slide mean a step would show even without changing slide, so both the
    // tap index and the slide index are put to the test.
    m_deck->taps = { { 0, 2 } };
    Open();
    ASSERT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusLoading);
    m_screen->advanceCurrentSlide();
    m_screen->gotoPreviousSlide();
    // Gives the main queue a turn, so a step that had been queued in spite of the loading state
    // would run before the checks.
    m_harness.advance(0.01);
    EXPECT_TRUE(m_cache.windows.empty());
    EXPECT_EQ(Current(), (PresentersModeSlidePositioning { 0, 0 }));
    EXPECT_FALSE(m_state->animationInProgress());
}

// Sets the state up by hand instead of calling Open: a state that already says presenting is what
// marks the screen as a restarted one, so loading and its caching request are left out.
TEST_F(PresenterScreenTest, ARestartedScreenRebuildsAndReplaysItsBuilds)
{
    UseTalkDeck();
    m_state = PresentersModeState::init();
    m_state->setPresentersModeStatus(kPresentersModeStatusPresenting);
    // Index 2 with two builds taken: the screen has to replay two taps on the new view, which the
    // label then shows as "3c".
    m_state->setCurrentSlidePositioning({ 2, 2 });
    m_screen = PresentersModeViewController::initWithNibName(nullptr, nullptr, *m_state);
    EXPECT_TRUE(m_screen->slideContentDirtyDueToBootstrap());
    m_screen->setPresentersModeProtocol(m_deck.get());
    m_screen->setSlideViewCache(&m_cache);
    m_harness.window().setRootViewController(m_screen.get());
    m_harness.advance(0.05);
    // The flag is raised when the screen is created on such a state and must be down again after
    // the first layout pass has rebuilt the slides.
    EXPECT_FALSE(m_screen->slideContentDirtyDueToBootstrap());
    EXPECT_EQ(m_screen->progressIndicator()->progress(), 1.0);
    ASSERT_NE(m_screen->slideViews()[kCurrentSlide], nullptr);
    EXPECT_EQ(m_screen->slideViews()[kCurrentSlide]->tapsConsumed(), 2);
    EXPECT_EQ(Number(kCurrentSlide), u"3c");
    EXPECT_TRUE(m_deck->cachingAreas.empty());
}

TEST_F(PresenterScreenTest, LiveViewsOrStillImages)
{
    m_deck->slides = 3;
    // One build on the second slide and none on the first: the two neighbours then show the two
    // ways of drawing a slide at the same time.
    m_deck->taps = { { 1, 1 } };
    OpenLoaded();
    // Slide 1 has no builds: its picture shows; the next one's live view.
    EXPECT_FALSE(m_screen->imageViews()[kCurrentSlide]->isHidden());
    EXPECT_TRUE(m_screen->slideViews()[kCurrentSlide]->isHidden());
    EXPECT_TRUE(m_screen->imageViews()[kNextSlide]->isHidden());
    EXPECT_FALSE(m_screen->slideViews()[kNextSlide]->isHidden());
    // After a memory warning every slide shows its live view.
    m_screen->didReceiveMemoryWarning();
    // The warning has to be passed on to the slide view cache, once.
    EXPECT_EQ(m_cache.reductions, 1);
    m_screen->updateContentThatAffectsGeometry();
    EXPECT_TRUE(m_screen->imageViews()[kCurrentSlide]->isHidden());
    EXPECT_FALSE(m_screen->slideViews()[kCurrentSlide]->isHidden());
    // A layout pass during a transition moves nothing.
    const GraphicsRect before = m_screen->slideViews()[kCurrentSlide]->frame();
    // The flag is set by hand, then the window is resized, so the layout call below has a real
    // change to act on if it did not hold back.
    m_state->setTransitionInProgress(true);
    m_harness.window().setFrame({ 0, 0, 900, 700 });
    m_screen->viewWillLayoutSubviews();
    EXPECT_EQ(m_screen->slideViews()[kCurrentSlide]->frame(), before);
}

TEST_F(PresenterScreenTest, ManyPressesWithinATenthTakeOneStep)
{
    m_deck->slides = 5;
    OpenLoaded();
    // Asked before the cache answers: one pending step, taken once.
    for (int press = 0; press < 100; ++press)
        m_screen->advanceCurrentSlide();
    m_harness.advance(0.35);
    EXPECT_EQ(Current().slideIndex, 1);
    // Keys while the row turns are dropped.
    for (int press = 0; press < 100; ++press)
        m_harness.pressKey("Right");
    m_harness.advance(0.35);
    EXPECT_EQ(Current().slideIndex, 2);
    // Keys each after its step: to the last slide, then the exit
    // question, asked once.
    for (int press = 0; press < 100; ++press) {
        m_harness.pressKey("Right");
        m_harness.advance(0.35);
    }
    m_harness.advance(0.1);
    EXPECT_EQ(Current().slideIndex, 4);
    EXPECT_TRUE(m_screen->exitAlertView()->isVisible());
    EXPECT_EQ(m_harness.alerts().size(), 1u);
}

TEST_F(PresenterScreenTest, TransitionsPlayOnlyOnTheExternalDisplay)
{
    UseTalkDeck();
    m_deck->external = true;
    // With -1 the deck leaves the transition open, so the test can look at the screen in the
    // middle of it and end it when it chooses.
    m_deck->transitionAnswer = -1; // the transition runs until told
    OpenLoaded();
    // The position just before index 4, the one slide that the talk deck enters with a transition.
    m_screen->selectedSlideAtIndex(3);
    // Drops the updates made while opening and selecting, so the list below shows just the one
    // made by the transition.
    m_deck->notesShown.clear();
    Press("Right");
    m_harness.advance(0.4); // the hint's tint, then the transition
    // The notes change when the transition begins, the slide when it ends.
    ASSERT_EQ(m_deck->transitionsRun, (std::vector<int32_t> { 4 }));
    EXPECT_EQ(m_deck->notesShown, (std::vector<int32_t> { 4 }));
    EXPECT_EQ(Current().slideIndex, 3);
    EXPECT_TRUE(m_state->transitionInProgress());
    // Steps are refused while it plays, and the layout pass is skipped.
    Press("Right");
    Press("Left");
    EXPECT_EQ(m_deck->transitionsRun.size(), 1u);
    // Called by hand in place of the display's report. Only now does the position change from 3 to
    // 4.
    m_screen->transitionStopped(true);
    EXPECT_EQ(Current().slideIndex, 4);
    EXPECT_FALSE(m_state->transitionInProgress());
    // The guard's late second report moves nothing.
    m_screen->transitionStopped(true);
    EXPECT_EQ(Current().slideIndex, 4);
}

TEST_F(PresenterScreenTest, ARefusedTransitionStillMovesOn)
{
    UseTalkDeck();
    m_deck->external = true;
    // The deck answers false straight from the call that starts the transition. The step still has
    // to be completed, or the presenter would stay stuck on the old slide.
    m_deck->transitionAnswer = 0; // the display went away
    OpenLoaded();
    m_screen->selectedSlideAtIndex(3);
    Press("Right");
    m_harness.advance(0.4); // the hint's tint, then the transition
    EXPECT_EQ(Current().slideIndex, 4);
    EXPECT_FALSE(m_state->transitionInProgress());
    // Shows that steps are accepted again afterwards, so the refusal left no transition flag
    // behind.
    Press("Right");
    EXPECT_EQ(Current().slideIndex, 5);
}

TEST_F(PresenterScreenTest, WithoutAnExternalDisplayNoTransitionPlays)
{
    UseTalkDeck();
    OpenLoaded();
    m_screen->selectedSlideAtIndex(3);
    // The deck still asks for a transition into index 4, but with no external display the slide
    // changes within the ordinary step time.
    Press("Right");
    EXPECT_TRUE(m_deck->transitionsRun.empty());
    EXPECT_EQ(Current().slideIndex, 4);
}

TEST_F(PresenterScreenTest, ExitAlertCancelStaysOkExitsOnce)
{
    UseTalkDeck();
    OpenLoaded();
    // The last slide of the talk deck, where a step forward leads to the exit question.
    m_screen->selectedSlideAtIndex(6);
    Press("Right");
    ASSERT_TRUE(m_screen->exitAlertView()->isVisible());
    EXPECT_TRUE(m_deck->exitPromptPublished());
    ASSERT_TRUE(m_harness.tapAlertButton("Cancel"));
    EXPECT_EQ(Current().slideIndex, 6);
    // Counted after Cancel, so that the one-second wait for the next publication can be measured:
    // nothing at 0.99 s, something at 1.01 s.
    const size_t before = m_deck->records.size();
    m_harness.advance(0.99);
    EXPECT_EQ(m_deck->records.size(), before);
    m_harness.advance(0.02);
    // Asserted first because exitPromptPublished reads the last record; without a new one it would
    // still see the old prompt.
    ASSERT_GT(m_deck->records.size(), before);
    EXPECT_FALSE(m_deck->exitPromptPublished());

    Press("Escape");
    ASSERT_TRUE(m_screen->exitAlertView()->isVisible());
    ASSERT_TRUE(m_harness.tapAlertButton("OK"));
    EXPECT_EQ(m_deck->exitRequests, 1);
    EXPECT_EQ(m_deck->cachingStops, 1);
    // The watch's answer after it, and steps after it, do nothing.
    m_screen->presentersModeExitResponse(true);
    m_screen->advanceCurrentSlide();
    m_screen->gotoPreviousSlide();
    m_harness.advance(1.5);
    EXPECT_EQ(m_deck->exitRequests, 1);
}

TEST_F(PresenterScreenTest, WatchAnswersCloseTheAlert)
{
    m_deck->slides = 2;
    OpenLoaded();
    // The alert is drawn in the window over the presenter until answered.
    auto panels = [this] {
        size_t count = 0;
        for (const auto& view : m_harness.window().subviews())
            count += dynamic_cast<EditorAlertPanel*>(view) != nullptr;
        return count;
    };
    m_screen->exitButtonPressed();
    EXPECT_EQ(panels(), 1u);
    m_screen->exitButtonPressed();
    EXPECT_EQ(panels(), 1u) << "once";
    m_screen->presentersModeExitResponse(false);
    EXPECT_FALSE(m_screen->exitAlertView()->isVisible());
    EXPECT_EQ(panels(), 0u);
    EXPECT_EQ(m_deck->exitRequests, 0);
    // A stop from the watch ends presenter mode with no alert on screen.
    m_screen->presentersModeExitResponse(true);
    EXPECT_EQ(m_deck->exitRequests, 1);
}

TEST_F(PresenterScreenTest, NotesEditingAlwaysSaves)
{
    m_deck->slides = 5;
    OpenLoaded();
    m_screen->selectedSlideAtIndex(3);
    ASSERT_NE(m_screen->notesEditButton()->imageForState(0), nullptr); // the pencil, no external display
    // The same button starts and ends the editing: its title becomes "Done" in between, and the
    // second press stores the notes of the slide shown.
    m_screen->notesEditButton()->sendActionsForControlEvents(kUIControlEventTouchUpInside);
    EXPECT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusEditingNotes);
    EXPECT_EQ(m_screen->notesEditButton()->titleForState(0), std::optional<std::u16string>(u"Done"));
    // Keys type into the notes rather than step.
    Press("Right");
    EXPECT_EQ(Current().slideIndex, 3);
    m_screen->notesEditButton()->sendActionsForControlEvents(kUIControlEventTouchUpInside);
    EXPECT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusPresenting);
    EXPECT_EQ(m_deck->notesUpdated, (std::vector<int32_t> { 3 }));

    // Started by the keyboard, ended by it hiding.
    Ref<Dictionary> info = Dictionary::Create(1);
    // The rectangle is the keyboard's final frame, 268 points high, which the state keeps while
    // the notes are edited.
    info->Set(UIKeyboard::kFrameEndUserInfoKey, UIRectValue::Create({ 0, 500, 1024, 268 }));
    NotificationCenter::Default().Post(UIKeyboard::kDidShowNotification(), nullptr, info.get());
    EXPECT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusEditingNotes);
    EXPECT_EQ(m_state->keyboardAreaWhenEditingNotes().height, 268);
    // The keyboard going away ends the editing as the button does, so it has to save too and
    // brings the count to two.
    NotificationCenter::Default().Post(UIKeyboard::kWillHideNotification());
    EXPECT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusPresenting);
    EXPECT_EQ(m_deck->notesUpdated.size(), 2u);

    // A hostile end frame cuts nothing; confirming the exit while editing saves.
    Ref<Dictionary> bad = Dictionary::Create(1);
    // The x is not a number, the width is negative, and y plus height is too large for a double.
    // Editing still begins, but with an empty keyboard area.
    bad->Set(UIKeyboard::kFrameEndUserInfoKey, UIRectValue::Create({ std::nan(""), 1e308, -5, 1e308 }));
    NotificationCenter::Default().Post(UIKeyboard::kDidShowNotification(), nullptr, bad.get());
    EXPECT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusEditingNotes);
    EXPECT_EQ(m_state->keyboardAreaWhenEditingNotes(), GraphicsRect {});
    // The exit comes while the notes are still being edited, so they are stored a third time
    // before presenter mode ends.
    m_screen->presentersModeExitResponse(true);
    EXPECT_EQ(m_deck->notesUpdated.size(), 3u);
    EXPECT_EQ(m_deck->exitRequests, 1);
}

TEST_F(PresenterScreenTest, AnExternalDisplayTakesTheEditButtonsImage)
{
    m_deck->slides = 2;
    m_deck->external = true;
    OpenLoaded();
    // With a display connected the button carries neither picture nor text, the opposite of the
    // pencil shown without one.
    EXPECT_EQ(m_screen->notesEditButton()->imageForState(0), nullptr);
    EXPECT_EQ(m_screen->notesEditButton()->titleForState(0), std::optional<std::u16string>(u""));
}

TEST_F(PresenterScreenTest, PresenterGoldenPadLoadingAndPresenting)
{
    UseTalkDeck();
    Open();
    // Taken 0.05 s after opening, before the caching request, so the picture shows the loading
    // state.
    ExpectGolden("pad-landscape-loading");
    m_harness.advance(1.1);
    m_screen->progressIndicator()->setProgress(1.0);
    // Slide 3 at its start; the two presses below take two of its three builds and lead to "3c".
    m_screen->selectedSlideAtIndex(2);
    Press("Right");
    Press("Right");
    ASSERT_EQ(Number(kCurrentSlide), u"3c");
    // Lets the step's animation finish, so the picture does not depend on a frame in the middle of
    // it.
    m_harness.advance(0.5);
    ExpectGolden("pad-landscape-slide3-two-steps");
}

class PresenterPhoneTest : public PresenterScreenTest {
protected:
    PresenterPhoneTest() : PresenterScreenTest(UIScreenProfile::Phone(), UIInterfaceOrientation::kPortrait) { }
};

TEST_F(PresenterPhoneTest, PresenterGoldenPhonePortraitWithAndWithoutExternalDisplay)
{
    // Both cases run on the same fixture, each with a newly opened screen on an emptied cache.
    for (bool external : { false, true }) {
        SCOPED_TRACE(external);
        UseTalkDeck();
        m_deck->external = external;
        OpenLoaded();
        // The picture is only comparable in the first layout, so the test stops here if the state
        // starts in another one.
        ASSERT_EQ(m_state->layoutTrayIconSelected(), kLayoutTimeSlidesAndNotes);
        Press("Right");
        m_harness.advance(0.5);
        EXPECT_EQ(m_screen->notesEditButton()->imageForState(0) != nullptr, !external);
        ExpectGolden(external ? "phone-portrait-external" : "phone-portrait");
        // Takes the screen out of the window before the next round replaces it.
        m_harness.window().setRootViewController(nullptr);
    }
}

// Every frame of the root view's subtree is a number.
bool FramesFinite(const UIView& view)
{
    const GraphicsRect f = view.frame();
    if (!std::isfinite(f.x) || !std::isfinite(f.y) || !std::isfinite(f.width) || !std::isfinite(f.height))
        return false;
    for (const auto& child : view.subviews())
        if (!FramesFinite(*child))
            return false;
    return true;
}

TEST_F(PresenterScreenTest, HostileDecks)
{
    // Slides of no shape, or of a shape that is not a number.
    for (double ratio : { 0.0, -0.75, std::nan(""), 1e7 }) {
        SCOPED_TRACE(ratio);
        m_deck->slides = 3;
        m_deck->aspectRatio = ratio;
        OpenLoaded();
        Press("Right");
        EXPECT_TRUE(FramesFinite(*m_screen->view()));
        m_harness.window().setRootViewController(nullptr);
    }
    // No slide plays: the presenter shows the last one and its end asks.
    m_deck->aspectRatio = 0.75;
    m_deck->slides = 4;
    // With all four slides hidden there is no playing slide to start on; the screen falls back to
    // the last one, index 3, and a step from there asks to exit.
    m_deck->hidden = { 0, 1, 2, 3 };
    OpenLoaded();
    EXPECT_EQ(Current().slideIndex, 3);
    Press("Right");
    EXPECT_TRUE(m_screen->exitAlertView()->isVisible());
    m_harness.window().setRootViewController(nullptr);
    // Forty tap builds: the numbers run to "z", then "...".
    m_deck->hidden.clear();
    // Twenty-five presses go from "1a" to "1z", and the next one runs out of letters. The fifteen
    // after that bring the total to forty-one: forty builds and the step onto slide 2.
    m_deck->taps = { { 0, 40 } };
    OpenLoaded();
    for (int step = 0; step < 25; ++step)
        Press(" ");
    EXPECT_EQ(Number(kCurrentSlide), u"1z");
    Press("Return");
    EXPECT_EQ(Number(kCurrentSlide), u"...");
    for (int step = 0; step < 15; ++step)
        Press("Page_Down");
    EXPECT_EQ(Current(), (PresentersModeSlidePositioning { 1, 0 }));
    m_harness.window().setRootViewController(nullptr);
    // Ten thousand slides: the strip's map and the cache window stay small.
    m_deck->taps.clear();
    m_deck->slides = 10000;
    OpenLoaded();
    // The slide before the last, so one press reaches the end of the deck, where the window has to
    // be cut.
    m_screen->selectedSlideAtIndex(9998);
    Press("Right");
    EXPECT_EQ(Current().slideIndex, 9999);
    // Three slides, 9997 to 9999, however long the deck is; the limit does not go past 10000.
    EXPECT_EQ(m_cache.windows.back(), std::make_pair(9997, 10000));
    Press("Right");
    EXPECT_TRUE(m_screen->exitAlertView()->isVisible());
    int32_t count = 0;
    // The map pointer may be null when only the number of playing slides is wanted.
    m_screen->SlideListToSlideMap(nullptr, &count);
    EXPECT_EQ(count, 10000);
}

TEST_F(PresenterScreenTest, TheAlertAnsweredTwiceAtOnceIsActedOnOnce)
{
    m_deck->slides = 2;
    OpenLoaded();
    Press("Escape");
    ASSERT_TRUE(m_harness.tapAlertButton("OK"));
    // The alert's OK has already started the exit. The further answers, one of each kind, and the
    // Escape key must not bring a second exit or another alert.
    m_screen->presentersModeExitResponse(true);
    m_screen->presentersModeExitResponse(false);
    Press("Escape");
    m_harness.advance(2);
    EXPECT_EQ(m_deck->exitRequests, 1);
    EXPECT_EQ(m_deck->cachingStops, 1);
    EXPECT_TRUE(m_harness.alerts().empty());
}

TEST_F(PresenterScreenTest, AReplacedScreenLeavesThePictureStoreToItsSuccessor)
{
    m_deck->slides = 2;
    OpenLoaded();
    // A deck of its own for the new screen, so it can be told apart which of the two the shared
    // picture store is using.
    Ref<Deck> other = Deck::Create();
    Ref<PresentersModeState> copy = m_state->shallowCopy();
    RefPtr<PresentersModeViewController> successor
        = PresentersModeViewController::initWithNibName(nullptr, nullptr, *copy);
    successor->setPresentersModeProtocol(other.get());
    m_harness.window().setRootViewController(successor.get());
    // The old screen lets go after the new one has taken over the store, so it must clear the
    // source only if it is still its own. Otherwise the new screen would be left without pictures.
    m_screen->setPresentersModeProtocol(nullptr);
    m_screen = nullptr;
    EXPECT_EQ(SlideImageManager::sharedInstance().imageSource(), other.get());
    // Now the store's source does belong to the screen that lets go, so it is cleared and no
    // pointer to the deck remains.
    successor->setPresentersModeProtocol(nullptr);
    EXPECT_EQ(SlideImageManager::sharedInstance().imageSource(), nullptr);
}

TEST_F(PresenterScreenTest, ShadowsStackingPositionsAndTearDown)
{
    UseTalkDeck();
    OpenLoaded();
    m_screen->selectedSlideAtIndex(2);
    UIView& root = *m_screen->view();
    // Pad shadows: level L gives radius L and opacity L / 10.
    EXPECT_DOUBLE_EQ(m_screen->imageViews()[kCurrentSlide]->shadowRadius(), 8);
    EXPECT_NEAR(m_screen->imageViews()[kCurrentSlide]->shadowOpacity(), 0.8, 1e-6);
    EXPECT_DOUBLE_EQ(m_screen->imageViews()[kPreviousSlide]->shadowRadius(), 3);
    // The loading bar and its text stay above the current slide.
    const auto& children = root.subviews();
    // Gives a view's place among the root's children. A later child is drawn in front, so a larger
    // number means nearer the viewer.
    auto at = [&](const UIView* view) {
        return std::find_if(children.begin(), children.end(), [&](const auto& child) { return child == view; })
            - children.begin();
    };
    EXPECT_GT(at(m_screen->progressIndicator()), at(m_screen->slideViews()[kCurrentSlide].get()));
    // Around a slide view: the next build, then the next slide.
    PresentersModeSlidePositioning previous {}, next {};
    m_screen->getPositioningForPreviousSlide(&previous, &next, m_screen->slideViews()[kCurrentSlide].get());
    // The slide before index 2 is 0, not 1, because slide 2 is hidden; forward there is still a
    // build to take, so the slide stays and the tap becomes 1.
    EXPECT_EQ(previous, (PresentersModeSlidePositioning { 0, 0 }));
    EXPECT_EQ(next, (PresentersModeSlidePositioning { 2, 1 }));
    // The builds are played on the view itself, without the screen's own stepping. The next
    // position changes to the following slide, so it is worked out from what the view has
    // consumed.
    for (int step = 0; step < 3; ++step)
        m_screen->slideViews()[kCurrentSlide]->animationScheduler()->performNextAnimation();
    m_screen->getPositioningForPreviousSlide(&previous, &next, m_screen->slideViews()[kCurrentSlide].get());
    EXPECT_EQ(next, (PresentersModeSlidePositioning { 3, 0 }));
    // Neither a missing output nor a missing view may be followed.
    m_screen->getPositioningForPreviousSlide(nullptr, &next, nullptr); // reported, nothing done
    // Another slide's view swapped into a slot.
    SingleSlideView* before = m_screen->slideViews()[kNextSlide].get();
    // Puts the view of slide index 5 into the slot for the next slide, and the new view has to be
    // attached to the root.
    m_screen->replaceViewFrom(kNextSlide, 5);
    EXPECT_NE(m_screen->slideViews()[kNextSlide].get(), before);
    EXPECT_EQ(m_screen->slideViews()[kNextSlide]->superview(), &root);
    // Tear-down keeps the exit and edit buttons only.
    m_screen->removeAllControls(root);
    EXPECT_EQ(m_screen->exitButton()->superview(), &root);
    EXPECT_EQ(m_screen->notesEditButton()->superview(), &root);
    EXPECT_EQ(m_screen->progressIndicator()->superview(), nullptr);
    EXPECT_EQ(m_screen->notesTextView()->superview(), nullptr);
    EXPECT_EQ(m_screen->imageViews()[kCurrentSlide]->superview(), nullptr);
}

// A process cache as the presentation screen's is called.
struct ProcessCache {
    Ref<SingleSlideView> placeholder = SingleSlideView::initBasicWithFrame({ 0, 0, 10, 10 }, 10).releaseNonNull();
    Ref<SingleSlideView> slide = SingleSlideView::initBasicWithFrame({ 0, 0, 10, 10 }, 10).releaseNonNull();
    std::vector<std::string> calls;
    Ref<SingleSlideView> placeholderSingleSlideView() const { return placeholder; }
    Ref<SingleSlideView> singleSlideViewForSlideAtIndex(int32_t index, GraphicsRect, bool)
    {
        calls.push_back("view " + std::to_string(index));
        // Index 0 is the only slide with a view of its own; other indices get the placeholder,
        // which the adapter has to recognise.
        return index == 0 ? slide : placeholder;
    }
    // Leaves no entry in the list, so the expected calls further down do not mention the external
    // display.
    Ref<SingleSlideView> singleSlideViewForExternalDisplaySlideAtIndex(int32_t, bool) { return placeholder; }
    void invalidateSingleSlideViewForExternalDisplayAtIndex(int32_t) { calls.push_back("invalidate"); }
    void clearTransitionEffectArtefactsAtIndex(int32_t) { calls.push_back("clear"); }
    void ensureCacheFreshFrom(int32_t start, int32_t limit, std::function<void()> completion)
    {
        calls.push_back("window " + std::to_string(start) + " " + std::to_string(limit));
        // Runs the completion at once, so the test can check it without a run loop.
        completion();
    }
    void optimizeForArea(GraphicsRect) { calls.push_back("area"); }
    void reduceMemoryUsage() { calls.push_back("reduce"); }
};

TEST(PresenterScreenCache, TheProcessCachesPlaceholderIsNoView)
{
    ProcessCache process;
    PresentersModeSharedSlideViewCache<ProcessCache> cache(process);
    EXPECT_EQ(cache.singleSlideViewForSlideAtIndex(0, {}, true).get(), process.slide.get());
    // The placeholder is turned into null, so the screen can tell a slide without a view from a
    // real one. The external display's view is treated the same way.
    EXPECT_EQ(cache.singleSlideViewForSlideAtIndex(5, {}, false), nullptr);
    EXPECT_EQ(cache.singleSlideViewForExternalDisplaySlideAtIndex(0, false), nullptr);
    bool ran = false;
    cache.ensureCacheFreshFrom(2, 5, [&] { ran = true; });
    cache.invalidateSingleSlideViewForExternalDisplayAtIndex(1);
    cache.clearTransitionEffectArtefactsAtIndex(1);
    cache.optimizeForArea({});
    cache.reduceMemoryUsage();
    EXPECT_TRUE(ran);
    EXPECT_EQ(process.calls,
        (std::vector<std::string> { "view 0", "view 5", "window 2 5", "invalidate", "clear", "area", "reduce" }));
}

// No live views: the notes need none.
class NoViews final : public PresentersModeSlideViewCache {
public:
    RefPtr<SingleSlideView> singleSlideViewForSlideAtIndex(int32_t, GraphicsRect, bool) override { return nullptr; }
    RefPtr<SingleSlideView> singleSlideViewForExternalDisplaySlideAtIndex(int32_t, bool) override { return nullptr; }
    void invalidateSingleSlideViewForExternalDisplayAtIndex(int32_t) override { }
    void clearTransitionEffectArtefactsAtIndex(int32_t) override { }
    void ensureCacheFreshFrom(int32_t, int32_t, std::function<void()> completion) override
    {
        // Queued rather than called directly, so the screen's request has returned before the
        // completion runs.
        UIApplication::runLoop().Perform(std::move(completion));
    }
    void optimizeForArea(GraphicsRect) override { }
    void reduceMemoryUsage() override { }
};

TEST(PresenterScreenDeck, NotesTypedOnTheScreenReachTheSlidesNotes)
{
    // Needs a real presentation from the corpus, so the test is passed over where there is none.
    KELMO_SKIP_WITHOUT_CORPUS();
    UITestHarness harness(UIScreenProfile::Tablet());
    // The pad idiom is set by hand because no fixture prepares the screen here; the checks cached
    // from the earlier idiom are dropped right after it.
    DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
    ResetCachedSystemChecks();
    UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kLandscapeLeft);
    harness.window().setFrame(UIScreen::mainScreen().bounds());
    PresentationViewController::Setup setup;
    const std::string path = (test::CorpusRoot() / "poi/slideshow/bug62513.pptx").string();
    // The path is captured by value, since the function is moved into the editor together with the
    // setup and called later.
    setup.open = [path](const String*) {
        DocumentService::OpenRequest request;
        request.name = path;
        // A null string answers the password question with none.
        request.password = []() { return RefPtr<String>(); };
        return DocumentService::OpenFile(path, request);
    };
    RefPtr<PresentationViewController> editor = PresentationViewController::initWithSetup(std::move(setup));
    Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
    entry->name = String::Create(u"deck.pptx");
    editor->sheet = entry;
    editor->supportsAutoSave = false;
    harness.window().setRootViewController(editor.get());
    harness.advance(1.2);
    PresentationDocument* deck = editor->presentationDocument();
    ASSERT_TRUE(deck);
    // The test edits slide 4, index 3, so a shorter deck would make it meaningless.
    ASSERT_GE(deck->GetSlideCount(), 4u);
    // Returns the text of a slide's notes, or an empty string when the slide or its notes document
    // does not exist, so both cases can be compared alike.
    auto notesOf = [&](uint32_t index) -> std::string {
        Slide* slide = deck->FindSlideByIndex(index);
        EmbeddedDocument* notes = slide ? PresentationHelper::GetNotesDocument(*slide) : nullptr;
        return notes ? PresentationHelper::GetNotesDocumentText(*notes)->UTF8() : std::string();
    };
    // The notes of all slides before the edit, used at the end to see that the other slides were
    // left alone.
    std::vector<std::string> before;
    for (uint32_t i = 0; i < deck->GetSlideCount(); ++i)
        before.push_back(notesOf(i));

    // A restarted screen on slide 4, editing its notes with the keys.
    Ref<PresentersModeState> state = PresentersModeState::init();
    // A state that already presents makes the screen start without its loading phase, straight on
    // the slide given below.
    state->setPresentersModeStatus(kPresentersModeStatusPresenting);
    state->setCurrentSlidePositioning({ 3, 0 });
    NoViews cache;
    RefPtr<PresentersModeViewController> screen
        = PresentersModeViewController::initWithNibName(nullptr, nullptr, *state);
    // The editor itself supplies the slides and takes the notes back. It is kept alive by the
    // local reference after the presenter has replaced it as the window's root.
    screen->setPresentersModeProtocol(editor.get());
    screen->setSlideViewCache(&cache);
    harness.window().setRootViewController(screen.get());
    harness.advance(0.1);
    // The first call starts editing and the second one ends it; only the second writes the text
    // into the slide's notes.
    screen->actionForNote();
    ASSERT_EQ(state->presentersModeStatus(), kPresentersModeStatusEditingNotes);
    harness.typeText("Ask about Q3 ");
    harness.advance(0.1);
    screen->actionForNote();
    EXPECT_EQ(state->presentersModeStatus(), kPresentersModeStatusPresenting);
    // The insertion point starts at the beginning, so the typed words come before the notes that
    // were already there.
    EXPECT_EQ(notesOf(3), "Ask about Q3 " + before[3]);
    for (uint32_t i = 0; i < before.size(); ++i) {
        if (i != 3) {
            EXPECT_EQ(notesOf(i), before[i]) << i;
        }
    }
    harness.window().setRootViewController(nullptr);
    // The screen drops the editor while the editor still exists; after this the screen can go in
    // any order.
    screen->setPresentersModeProtocol(nullptr);
    screen = nullptr;
    // The main screen is shared by the tests of this process, so its orientation is put back for
    // the next one.
    UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
}

TEST(PresenterScreenLabels, SlideNumbersWithBuildSteps)
{
    using S = PresentersModeSlidePositioning;
    // Tap 0 is "a" and tap 25 is "z"; from 26 on there is no letter left and the whole label turns
    // into dots. Slide index 11 is shown as 12.
    EXPECT_EQ(PresentersModeViewController::labelWithPosition(S { 11, 0 }, true), u"12a");
    EXPECT_EQ(PresentersModeViewController::labelWithPosition(S { 11, 25 }, true), u"12z");
    EXPECT_EQ(PresentersModeViewController::labelWithPosition(S { 11, 26 }, true), u"...");
    EXPECT_EQ(PresentersModeViewController::labelWithPosition(S { 11, 40 }, true), u"...");
    // With the second argument false the builds are ignored and the bare number is returned.
    EXPECT_EQ(PresentersModeViewController::labelWithPosition(S { 11, 3 }, false), u"12");
    // Negative indices stand for no slide, so the label is empty with or without the build letter.
    EXPECT_EQ(PresentersModeViewController::labelWithPosition(S { -1, 0 }, true), u"");
    EXPECT_EQ(PresentersModeViewController::labelWithPosition(S { -2, 0 }, false), u"");
}

// ---- Clocks, the published state and visibility ----

std::string Ascii(const std::u16string& value)
{
    // Cuts each unit down to one byte, which is right for plain ASCII only; the labels, titles and
    // keys compared here are of that kind.
    return std::string(value.begin(), value.end());
}

// The screen's clocks and what it publishes, driven by taps where a
// person would tap.
class PresenterClockTest : public PresenterScreenTest {
protected:
    explicit PresenterClockTest(const UIScreenProfile& profile = UIScreenProfile::Tablet(),
        UIInterfaceOrientation orientation = UIInterfaceOrientation::kLandscapeLeft)
        : PresenterScreenTest(profile, orientation)
    {
        // The remembered thresholds belong to the class, not to one screen, so those of an earlier
        // test would otherwise decide what this one publishes.
        PresentersModeViewController::forgetPublishedTimerThresholds();
        m_deck->slides = 5;
    }

public:
    // What the shared checks below drive.
    using PresenterScreenTest::m_deck;
    using PresenterScreenTest::m_harness;
    using PresenterScreenTest::m_screen;
    using PresenterScreenTest::m_state;
    using PresenterScreenTest::OpenLoaded;
    void Tap(UIView& view)
    {
        // Tapping a hidden view would reach whatever lies behind it. The assertion only leaves
        // this helper, so the test itself goes on.
        ASSERT_FALSE(view.isHidden());
        const GraphicsRect frame = view.frame();
        // No time after the tap: what it published is of this moment.
        m_harness.tap(m_harness.pointInView(view, { frame.width / 2, frame.height / 2 }));
    }
    void TapSegment(long index)
    {
        UISegmentedControl& control = *m_screen->countdownSegmentedControl();
        const GraphicsRect r = control.rectForSegmentAtIndex(static_cast<size_t>(index));
        m_harness.tap(m_harness.pointInView(control, { r.x + r.width / 2, r.y + r.height / 2 }));
    }
    std::string Label() const { return Ascii(m_screen->currentTimerLabel()->text()); }
    // A button without a title for the normal state reads as an empty string.
    std::string Title(UIButton* button) const
    {
        return Ascii(button->titleForState(kUIControlStateNormal).value_or(u""));
    }
    // Compares for pure red exactly; a label without a background colour counts as not red.
    bool LabelRed() const
    {
        const auto colour = m_screen->currentTimerLabel()->backgroundColor();
        return colour && colour->red == 1 && colour->green == 0 && colour->blue == 0;
    }
    // Turns each wheel without animation and then reports the row by hand, as the picker does once
    // a wheel has settled. The third value counts quarters of a minute, so 3 means 45 seconds.
    void Choose(long hours, long minutes, long quarter)
    {
        UIPickerView& picker = *m_screen->picker();
        const long rows[3] = { hours, minutes, quarter };
        for (long component = 0; component < 3; ++component) {
            picker.selectRow(rows[component], component, false);
            m_screen->didSelectRow(picker, rows[component], component);
        }
    }
    double Countdown() const { return m_screen->presentersModeTimer()->timeInSecondsFromTimer(kTimerTypeCountdown); }
    // The dictionary the watch should see now, from the screen itself.
    void ExpectPublishedMatchesScreen(const Dictionary& record)
    {
        // Written with the namespace because the fixture's own Number method hides the class.
        auto number = [&](const char16_t* key) { return DynamicCast<kelmo::Number>(record.Find(key)); };
        auto expectInteger = [&](const char16_t* key, int64_t value) {
            kelmo::Number* n = number(key);
            // An assertion in a lambda leaves only the lambda, so a missing key is reported and
            // the remaining keys are still checked.
            ASSERT_NE(n, nullptr) << Ascii(key);
            EXPECT_EQ(n->GetKind(), kelmo::Number::Kind::Integer) << Ascii(key);
            EXPECT_EQ(n->IntegerValue(), value) << Ascii(key);
        };
        auto expectBoolean = [&](const char16_t* key, bool value) {
            kelmo::Number* n = number(key);
            ASSERT_NE(n, nullptr) << Ascii(key);
            EXPECT_EQ(n->GetKind(), kelmo::Number::Kind::Boolean) << Ascii(key);
            EXPECT_EQ(n->BoolValue(), value) << Ascii(key);
        };
        auto expectDouble = [&](const char16_t* key, double value) {
            kelmo::Number* n = number(key);
            ASSERT_NE(n, nullptr) << Ascii(key);
            EXPECT_EQ(n->GetKind(), kelmo::Number::Kind::Double) << Ascii(key);
            EXPECT_NEAR(n->DoubleValue(), value, 1e-9) << Ascii(key);
        };
        PresentersModeTimer& clocks = *m_screen->presentersModeTimer();
        // The total counts the slides that play: five slides with one hidden give 4.
        const int32_t playing = m_deck->slides - static_cast<int32_t>(m_deck->hidden.size());
        const long shown = m_screen->countdownSegmentedControl()->selectedSegmentIndex();
        const double countdown = clocks.timeInSecondsFromTimer(kTimerTypeCountdown);
        SingleSlideView* current = m_screen->slideViews()[kCurrentSlide].get();
        // Thirteen is the number of keys checked below, so an additional key fails here even
        // though no line asks for it.
        EXPECT_EQ(record.Count(), 13u);
        expectInteger(u"currentSlide", m_state->currentSlidePositioning().slideIndex);
        expectInteger(u"totalSlides", playing);
        // An empty current slot has no animations to count, so zero is expected.
        expectInteger(u"totalAnimations", current ? current->numberOfTapAnimations() : 0);
        expectInteger(u"currentAnimation", m_state->currentSlidePositioning().tapIndex);
        expectDouble(u"elapsedTime", clocks.timeInSecondsFromTimer(kTimerTypeElapsed));
        expectDouble(u"countdownTime", countdown);
        expectInteger(u"timerShownToUser", shown);
        expectInteger(u"elapsedTimeStatus", m_state->pmts_elapsedTime().status);
        expectInteger(u"countdownTimeStatus", m_state->pmts_countdownTime().status);
        expectBoolean(u"settingCountdownTime", m_screen->picker() != nullptr);
        expectBoolean(u"externalDisplayPresent", m_deck->external);
        // Only the countdown, segment 1, has thresholds: 45 s left reads as running, 29.9 s as
        // nearly expired, and zero or less as expired. With the elapsed clock shown it is running
        // whatever the countdown says.
        const char* threshold = shown != 1 ? "timerDisplayRunning"
            : countdown < 0.001            ? "timerDisplayExpired"
            : countdown < 30               ? "timerDisplayNearlyExpired"
                                           : "timerDisplayRunning";
        auto* value = DynamicCast<String>(record.Find(u"timerDisplayThreshold"));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->UTF8(), threshold);
        expectBoolean(u"exitPrompt", m_screen->exitAlertView() && m_screen->exitAlertView()->isVisible());
    }
    void ExpectLastPublishedMatchesScreen()
    {
        ASSERT_FALSE(m_deck->records.empty());
        // Checks both what was sent last and what would be sent now. If the screen changed without
        // publishing, the first of the two differs.
        ExpectPublishedMatchesScreen(*m_deck->records.back());
        ExpectPublishedMatchesScreen(*m_screen->propertyListFromDurableStateAndUIState());
    }
    // Takes the position in the deck's records, so a test can name the publication it means; a
    // missing key gives an empty string.
    std::string Threshold(size_t record) const
    {
        auto* value = DynamicCast<String>(m_deck->records[record]->Find(u"timerDisplayThreshold"));
        return value ? value->UTF8() : std::string();
    }
};

class PresenterPhoneClockTest : public PresenterClockTest {
protected:
    PresenterPhoneClockTest() : PresenterClockTest(UIScreenProfile::Phone(), UIInterfaceOrientation::kPortrait) { }
};

// Start at 0.3 s after the screen is ready; the label follows the ticks,
// a pause keeps its value for as long as it lasts.
template <typename Fixture> void RunElapsedClock(Fixture& t)
{
    t.OpenLoaded();
    PresentersModeViewController& screen = *t.m_screen;
    EXPECT_EQ(t.Label(), "00:00:00");
    EXPECT_EQ(t.Title(screen.startPauseButton()), "Start");
    EXPECT_EQ(t.Title(screen.setResetButton()), "Reset");
    // Aims at a start 0.3 s from now. The wait stops 0.05 s short to leave room for the time the
    // tap itself takes, and the check below allows 0.02 s either way.
    const double start = t.m_harness.now() + 0.3;
    t.m_harness.advance(0.3 - 0.05);
    t.Tap(*screen.startPauseButton());
    EXPECT_NEAR(t.m_harness.now(), start, 0.02);
    EXPECT_EQ(t.m_state->pmts_elapsedTime().status, kTimerStatusRunning);
    EXPECT_EQ(t.Title(screen.startPauseButton()), "Pause");
    t.ExpectLastPublishedMatchesScreen();
    // Waits are worked out from the start time rather than added up, so small differences do not
    // build up over the hour.
    t.m_harness.advance(start + 60.5 - t.m_harness.now());
    // Half a second past the minute the label still shows the last full second.
    EXPECT_EQ(t.Label(), "00:01:00");
    t.m_harness.advance(start + 3599.9 - t.m_harness.now());
    t.Tap(*screen.startPauseButton());
    EXPECT_EQ(t.Label(), "01:00:00");
    EXPECT_EQ(t.Title(screen.startPauseButton()), "Start");
    // A paused clock needs no ticks, so the platform timer has to be gone and not merely ignored.
    EXPECT_EQ(screen.presentersModeTimer()->platformTimer(), nullptr);
    t.ExpectLastPublishedMatchesScreen();
    // Goes on to two hours on the harness clock; a clock that kept counting would show more than
    // the hour it was paused at.
    t.m_harness.advance(7200 - t.m_harness.now());
    EXPECT_EQ(t.Label(), "01:00:00");
    EXPECT_FALSE(t.LabelRed());
    // Reset on the elapsed clock goes back to zero and keeps it paused.
    t.Tap(*screen.setResetButton());
    EXPECT_EQ(t.Label(), "00:00:00");
    // The stored state, too, goes back to zeros, so a screen made from it later starts afresh.
    EXPECT_EQ(t.m_state->pmts_elapsedTime(), (PresentersModeTimerState { 0, 0, 0, kTimerStatusPaused }));
}

TEST_F(PresenterClockTest, ElapsedClockOnTheHarnessClockPad)
{
    RunElapsedClock(*this);
}

TEST_F(PresenterPhoneClockTest, ElapsedClockOnTheHarnessClockPhone)
{
    RunElapsedClock(*this);
}

// The countdown: Set opens the picker at 0/5/0, a choice shows in the
// label, Set stores it; the label runs down to zero and turns red while
// the value goes on below zero; two threshold publications only.
TEST_F(PresenterClockTest, CountdownSetThroughThePickerRunsDownAndExpires)
{
    OpenLoaded();
    TapSegment(1);
    EXPECT_EQ(m_screen->timerTypeShownInUI(), kTimerTypeCountdown);
    // Five minutes is the value the countdown has before anyone sets it; the picker opens on the
    // same 0, 5, 0.
    EXPECT_EQ(Label(), "00:05:00");
    EXPECT_EQ(Title(m_screen->startPauseButton()), "Start");
    EXPECT_EQ(Title(m_screen->setResetButton()), "Set");
    ExpectLastPublishedMatchesScreen();
    Tap(*m_screen->setResetButton());
    UIPickerView* picker = m_screen->picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(m_screen->isSettingCountdownValue());
    EXPECT_EQ(picker->superview(), m_screen->view());
    EXPECT_EQ(picker->numberOfComponents(), 3);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 24);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 60);
    // Four rows for the seconds because they go in steps of 15: row 3 reads "45".
    EXPECT_EQ(picker->numberOfRowsInComponent(2), 4);
    EXPECT_DOUBLE_EQ(picker->rowSizeForComponent(1).height, 20);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    EXPECT_EQ(picker->selectedRowInComponent(1), 5);
    EXPECT_EQ(picker->selectedRowInComponent(2), 0);
    auto* row = dynamic_cast<UILabel*>(m_screen->viewForRow(*picker, 3, 2, nullptr).get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Ascii(row->text()), "45");
    EXPECT_EQ(Ascii(dynamic_cast<UILabel*>(m_screen->viewForRow(*picker, 7, 1, nullptr).get())->text()), "07");
    ASSERT_FALSE(m_deck->records.empty());
    ExpectLastPublishedMatchesScreen();
    // 1 h 30 min 45 s is 5445 s.
    Choose(1, 30, 3);
    EXPECT_EQ(m_screen->secondsFromPicker(*picker), 5445);
    EXPECT_EQ(Label(), "01:30:45");
    // A wheel turned by a notch reports its row once it settles.
    picker->stepComponent(1, -30);
    m_harness.advance(0.5);
    EXPECT_EQ(picker->selectedRowInComponent(1), 0);
    // The desktop: a mouse wheel over the minutes, then Down once the
    // picker has been clicked, each settle on a row and show in the label.
    const GraphicsRect minutes = picker->componentRect(1);
    const GraphicsPoint overMinutes = m_harness.pointInView(*picker, { minutes.x + minutes.width / 2, 40 });
    // One notch of the mouse wheel moves the minutes by one row, so the label goes from 01:00:45
    // to 01:01:45.
    m_harness.wheel(overMinutes, 0, 1);
    m_harness.advance(0.5);
    EXPECT_EQ(picker->selectedRowInComponent(1), 1);
    EXPECT_EQ(Label(), "01:01:45");
    // Down is also a key the presenter may act on. The position is kept here to show that it went
    // to the picker and no slide was changed.
    const SlidePositioning where = Current();
    m_harness.tap(m_harness.pointInView(*picker, { minutes.x + minutes.width / 2, picker->bounds().height / 2 }));
    m_harness.pressKey("Down");
    m_harness.advance(0.5);
    EXPECT_EQ(picker->selectedRowInComponent(1), 2);
    EXPECT_EQ(Label(), "01:02:45");
    EXPECT_EQ(Current(), where);
    Choose(0, 0, 3);
    EXPECT_EQ(Label(), "00:00:45");
    // The label already shows the choice, but the clock keeps its old 300 s until Set is pressed.
    EXPECT_DOUBLE_EQ(Countdown(), 300);
    Tap(*m_screen->setResetButton());
    EXPECT_EQ(m_screen->picker(), nullptr);
    // Both the remaining time and the value to return to on Reset become 45, and the clock waits
    // to be started.
    EXPECT_EQ(m_state->pmts_countdownTime(), (PresentersModeTimerState { 45, 45, 0, kTimerStatusPaused }));
    ExpectLastPublishedMatchesScreen();

    Tap(*m_screen->startPauseButton());
    EXPECT_EQ(Title(m_screen->setResetButton()), "Reset");
    const double start = m_harness.now();
    const size_t before = m_deck->records.size();
    std::vector<std::string> labels;
    for (int second = 1; second <= 50; ++second) {
        // Looks at the label 0.1 s after each full second, when that second's tick has certainly
        // been handled.
        m_harness.advance(start + second + 0.1 - m_harness.now());
        labels.push_back(Label());
        // The clock has moved on 0.1 s since the tick, so that part is added back to get the value
        // the label was drawn from. It is 45 minus the second, which reaches zero at 45; the
        // second condition settles rounding at exactly that point.
        EXPECT_EQ(LabelRed(), Countdown() + (m_harness.now() - start - second) < 0.001 || second >= 45) << second;
    }
    // Entry 0 belongs to the first second, so entry 43 is second 44 with one second left, and from
    // entry 44 on the label stays at zero.
    EXPECT_EQ(labels[0], "00:00:44");
    EXPECT_EQ(labels[43], "00:00:01");
    EXPECT_EQ(labels[44], "00:00:00");
    EXPECT_EQ(labels[49], "00:00:00");
    // About 50.1 s after starting from 45 the value is near -5.1: the clock itself does not stop
    // at zero, only its label does.
    EXPECT_LT(Countdown(), -4.9);
    // Only the two crossings published while the clock alone ran.
    ASSERT_EQ(m_deck->records.size(), before + 2);
    EXPECT_EQ(Threshold(before), "timerDisplayNearlyExpired");
    EXPECT_EQ(Threshold(before + 1), "timerDisplayExpired");
    ExpectPublishedMatchesScreen(*m_screen->propertyListFromDurableStateAndUIState());
    // Reset restarts the running countdown from its set value.
    Tap(*m_screen->setResetButton());
    EXPECT_EQ(Label(), "00:00:45");
    EXPECT_FALSE(LabelRed());
    EXPECT_EQ(m_state->pmts_countdownTime().status, kTimerStatusRunning);
}

TEST_F(PresenterClockTest, SwitchingToACountdownWithTenSecondsLeftPublishesNearlyExpired)
{
    OpenLoaded();
    // The clock is set and started directly while the elapsed clock is on view, so no threshold is
    // due until the segment changes.
    m_screen->presentersModeTimer()->setTimer(kTimerTypeCountdown, 10);
    m_screen->presentersModeTimer()->startTimer(kTimerTypeCountdown);
    m_harness.advance(0.5);
    TapSegment(1);
    ExpectLastPublishedMatchesScreen();
    // With about 9.5 s left the switch itself has to publish the right threshold, without waiting
    // for the next crossing.
    EXPECT_EQ(Threshold(m_deck->records.size() - 1), "timerDisplayNearlyExpired");
    // Back to the elapsed clock: running, and no threshold check.
    TapSegment(0);
    EXPECT_EQ(Threshold(m_deck->records.size() - 1), "timerDisplayRunning");
    EXPECT_FALSE(m_screen->timerEventNeedsPublishing());
}

// Hostile use of the picker and the buttons around it.
TEST_F(PresenterClockTest, PickerUnderHostileUse)
{
    OpenLoaded();
    TapSegment(1);
    Tap(*m_screen->setResetButton());
    UIPickerView* picker = m_screen->picker();
    ASSERT_NE(picker, nullptr);
    // Rows and components out of range: no view, no rows.
    EXPECT_EQ(m_screen->numberOfRowsInComponent(*picker, 3), 0);
    EXPECT_EQ(m_screen->numberOfRowsInComponent(*picker, -1), 0);
    EXPECT_EQ(m_screen->viewForRow(*picker, 24, 0, nullptr), nullptr);
    EXPECT_EQ(m_screen->viewForRow(*picker, -1, 1, nullptr), nullptr);
    EXPECT_EQ(m_screen->viewForRow(*picker, 0, 3, nullptr), nullptr);
    // Neither the impossible rows nor the reports about them may change the wheels, which still
    // stand at five minutes, 300 s.
    picker->selectRow(99, 0, false);
    picker->selectRow(2, 3, false);
    m_screen->didSelectRow(*picker, 99, 0);
    m_screen->didSelectRow(*picker, 2, 3);
    EXPECT_EQ(m_screen->secondsFromPicker(*picker), 300);
    // Start/Pause while the picker is up: no clock moves; titles and a
    // publication only.
    const size_t published = m_deck->records.size();
    const PresentersModeTimerState countdown = m_state->pmts_countdownTime();
    const PresentersModeTimerState elapsed = m_state->pmts_elapsedTime();
    // Called directly because the button is hidden while the picker is up and a tap could not
    // reach it.
    m_screen->actionStartPauseTimer();
    EXPECT_EQ(m_state->pmts_countdownTime(), countdown);
    EXPECT_EQ(m_state->pmts_elapsedTime(), elapsed);
    EXPECT_EQ(m_deck->records.size(), published + 1);
    EXPECT_TRUE(m_screen->startPauseButton()->isHidden());
    EXPECT_FALSE(m_screen->countdownSegmentedControl()->isUserInteractionEnabled());
    // The segmented control changes nothing while the value is set.
    m_screen->countdownSegmentedControl()->setSelectedSegmentIndex(0);
    m_screen->actionElapsedCountdownChangedValue();
    m_screen->countdownSegmentedControl()->setSelectedSegmentIndex(1);
    EXPECT_NE(m_screen->picker(), nullptr);

    // A choice arriving from the picker once it is gone changes nothing.
    Ref<UIPickerView> old(*picker);
    Choose(0, 2, 0);
    // With the picker open this button means Set, so it stores the two minutes chosen and takes
    // the picker away.
    m_screen->actionResetTimer();
    EXPECT_EQ(m_screen->picker(), nullptr);
    // The picker no longer points back at the screen, so a wheel that is still turning has no one
    // to call.
    EXPECT_EQ(old->delegate(), nullptr);
    EXPECT_EQ(Label(), "00:02:00");
    m_screen->didSelectRow(*old, 10, 0);
    EXPECT_EQ(Label(), "00:02:00");

    // Set pressed 100 times in 0.1 s: open and close alternate, the last
    // close stores the wheels' value, one picker at most.
    for (int press = 0; press < 100; ++press) {
        m_screen->actionResetTimer();
        if (m_screen->picker())
            Choose(0, press % 60, 1);
        m_harness.runLoop().Advance(0.001);
        // Counts the pickers among the view's children each time, so one left behind by an earlier
        // press would be found.
        const std::vector<UIView*> children = m_screen->view()->subviews();
        EXPECT_LE(std::count_if(children.begin(), children.end(),
                      [](UIView* child) { return dynamic_cast<UIPickerView*>(child) != nullptr; }),
            1);
    }
    EXPECT_EQ(m_screen->picker(), nullptr);
    // 98 leaves 38 when divided by 60, so the stored value is 38 minutes and a quarter, 2295 s.
    EXPECT_DOUBLE_EQ(Countdown(), 98 % 60 * 60 + 15);
    ExpectLastPublishedMatchesScreen();
}

// A tick after the screen went: the observer is gone and the ticker
// stopped; the clock still runs in the state for the next screen.
TEST_F(PresenterClockTest, ATickAfterTheScreenIsTornDown)
{
    OpenLoaded();
    Tap(*m_screen->startPauseButton());
    // Held by the test so that the ticker can still be asked whether it was stopped after the
    // screen has gone.
    RefPtr<Timer> ticker = m_screen->presentersModeTimer()->platformTimer();
    ASSERT_NE(ticker, nullptr);
    // Leaves the window, then the deck, then the last reference; once the screen is destroyed the
    // ticker must be invalid.
    m_harness.window().setRootViewController(nullptr);
    m_screen->setPresentersModeProtocol(nullptr);
    m_screen = nullptr;
    EXPECT_FALSE(ticker->IsValid());
    const size_t published = m_deck->records.size();
    m_harness.advance(3);
    // Posts the clock's notification by hand. A screen that had stayed registered would be called
    // here after its end.
    NotificationCenter::Default().Post(*String::Create(kPresentersModeTimerNotification));
    EXPECT_EQ(m_deck->records.size(), published);
    EXPECT_EQ(m_state->pmts_elapsedTime().status, kTimerStatusRunning);
    // The next screen on the same state finds the clock running.
    m_screen = PresentersModeViewController::initWithNibName(nullptr, nullptr, *m_state);
    ASSERT_NE(m_screen->presentersModeTimer()->platformTimer(), nullptr);
    // Three seconds passed without any screen or ticker, and the new clock shows them, since the
    // time is worked out from the stored start and not from counted ticks.
    EXPECT_NEAR(m_screen->presentersModeTimer()->timeInSecondsFromTimer(kTimerTypeElapsed), 3.01, 0.02);
}

TEST_F(PresenterClockTest, PublishedStateWhileLoadingExitingAndWithoutAProtocol)
{
    Open();
    ASSERT_FALSE(m_deck->records.empty());
    const Dictionary& banner = *m_deck->records.back();
    // While loading, the publication holds the banner and nothing else, so none of the thirteen
    // presenting keys may appear.
    EXPECT_EQ(banner.Count(), 1u);
    auto* message = DynamicCast<String>(banner.Find(u"bannerMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->UTF8(), "Loading");
    m_harness.advance(1.1);
    m_screen->progressIndicator()->setProgress(1.0);
    m_screen->updateContentThatAffectsGeometry();
    m_screen->advanceCurrentSlide();
    m_harness.advance(0.1);
    ExpectLastPublishedMatchesScreen();
    // The display appears without the screen being told; publishing again has to read the flag
    // anew.
    m_deck->external = true;
    m_screen->publishUserInterface();
    ExpectLastPublishedMatchesScreen();
    // The exit alert: shown, then cancelled, then the delayed publication.
    m_screen->exitButtonPressed();
    m_harness.advance(0.1);
    EXPECT_TRUE(m_deck->exitPromptPublished());
    ExpectLastPublishedMatchesScreen();
    ASSERT_TRUE(m_harness.tapAlertButton("Cancel"));
    m_harness.advance(1.1);
    EXPECT_FALSE(m_deck->exitPromptPublished());
    ExpectLastPublishedMatchesScreen();
    // Without a protocol nothing goes out; exiting, nothing either.
    const size_t published = m_deck->records.size();
    // Each case has its own obstacle: first no one to publish to, then a status in which
    // publishing, even through the clock's button, is held back.
    m_screen->setPresentersModeProtocol(nullptr);
    m_screen->publishUserInterface();
    m_screen->setPresentersModeProtocol(m_deck.get());
    m_state->setPresentersModeStatus(kPresentersModeStatusExiting);
    m_screen->publishUserInterface();
    m_screen->actionStartPauseTimer();
    EXPECT_EQ(m_deck->records.size(), published);
    m_state->setPresentersModeStatus(kPresentersModeStatusPresenting);
}

// What the watch's requests reach: steps refused while loading, a
// thousand "next" in one second ending on a slide that plays with the
// published state in line, an exit answer that ends at once with no alert,
// and nothing after it.
TEST_F(PresenterClockTest, WatchRequestsWhileLoadingInBurstsAndAfterExit)
{
    m_deck->hidden = { 1 };
    Open();
    // Calls go through the general presenter interface rather than the screen's own type, the way
    // a remote request comes in.
    PresentersModeView& presenter = *m_screen;
    // Ten requests during loading must not be saved up and carried out once the slides are ready.
    for (int request = 0; request < 10; ++request)
        presenter.advanceCurrentSlide();
    EXPECT_EQ(Current(), (PresentersModeSlidePositioning { 0, 0 }));
    m_harness.advance(1.1);
    m_screen->progressIndicator()->setProgress(1.0);
    m_screen->updateContentThatAffectsGeometry();
    m_harness.advance(0.05);
    // A request each millisecond while a step takes about 0.3 s: most arrive during an animation
    // and are dropped, so the position moves by a few slides and not by a thousand.
    for (int request = 0; request < 1000; ++request) {
        presenter.advanceCurrentSlide();
        m_harness.advance(0.001);
    }
    m_harness.advance(0.5);
    // Somewhere past the first slide, still on the deck and not on hidden index 1; the exact slide
    // is left open because it depends on the animation's timing.
    EXPECT_GT(Current().slideIndex, 0);
    EXPECT_LT(Current().slideIndex, m_deck->slides);
    EXPECT_NE(Current().slideIndex, 1);
    ExpectLastPublishedMatchesScreen();
    presenter.gotoPreviousSlide();
    m_harness.advance(0.5);
    ExpectLastPublishedMatchesScreen();
    // The watch's exit answer: no alert, presenter mode ends once.
    presenter.presentersModeExitResponse(true);
    m_harness.advance(0.1);
    // No button can be tapped because no alert was put up for an answer that came from the watch.
    EXPECT_FALSE(m_harness.tapAlertButton("Cancel"));
    EXPECT_EQ(m_deck->exitRequests, 1);
    // From here neither steps, nor a second answer, nor an explicit publication may add a record
    // or another exit.
    const size_t published = m_deck->records.size();
    presenter.advanceCurrentSlide();
    presenter.gotoPreviousSlide();
    presenter.presentersModeExitResponse(true);
    presenter.publishUserInterface();
    m_harness.advance(2);
    EXPECT_EQ(m_deck->exitRequests, 1);
    EXPECT_EQ(m_deck->records.size(), published);
}

// The resulting visibility over status, layout, tray, picker and external
// display, from the table of what a person sees.
template <typename Fixture> void CheckVisibilityTable(Fixture& t, bool phone)
{
    t.m_deck->hidden = {};
    t.OpenLoaded();
    t.m_screen->selectedSlideAtIndex(2);
    PresentersModeViewController& s = *t.m_screen;
    PresentersModeState& state = *t.m_state;
    for (int32_t status : { kPresentersModeStatusLoading, kPresentersModeStatusPresenting,
             kPresentersModeStatusFullScreen, kPresentersModeStatusEditingNotes }) {
        for (int32_t layout = 0; layout < 5; ++layout) {
            for (bool tray : { false, true }) {
                for (bool picker : { false, true }) {
                    for (bool external : { false, true }) {
                        SCOPED_TRACE(testing::Message() << "status " << status << " layout " << layout << " tray "
                                                        << tray << " picker " << picker << " external " << external);
                        t.m_deck->external = external;
                        // Set first on each round, because the picker is taken away and brought in
                        // below while presenting; the status under test is applied once that is
                        // done.
                        state.setPresentersModeStatus(kPresentersModeStatusPresenting);
                        state.setLayoutTrayIconSelected(layout);
                        // Clears the picker of the round before, so each combination starts
                        // without one.
                        if (s.picker())
                            s.removePicker();
                        if (picker) {
                            // The picker sets the countdown, so that segment is chosen before it
                            // appears.
                            s.countdownSegmentedControl()->setSelectedSegmentIndex(1);
                            s.introducePicker();
                        }
                        state.setPresentersModeStatus(status);
                        // The pad has the slide strip as its tray and the phone the layout tray,
                        // so the one switch opens whichever belongs to the device.
                        state.setScrollingSlideListTrayActivated(!phone && tray);
                        state.setLayoutButtonActivated(phone && tray);
                        // The state was changed behind the screen's back; this call alone has to
                        // bring all views into line with it.
                        s.updateViewPropertiesForState();

                        const bool P = status == kPresentersModeStatusPresenting;
                        const bool L = status == kPresentersModeStatusLoading;
                        const bool full = status == kPresentersModeStatusFullScreen;
                        const bool editing = status == kPresentersModeStatusEditingNotes;
                        const bool normal = P || L;
                        const bool timeLayout = layout == kLayoutTimeSlidesAndNotes || layout == kLayoutTimeAndSlides;
                        // A slide counts as shown if either its still picture or its live view is
                        // visible, since which of the two is used depends on its builds.
                        auto shownSlide = [&](int32_t element) {
                            return !s.imageViews()[element]->isHidden()
                                || (s.slideViews()[element] && !s.slideViews()[element]->isHidden());
                        };
                        // The slides (this screen is past loading: its
                        // pictures are ready).
                        EXPECT_EQ(shownSlide(kCurrentSlide), !editing && !(phone && layout == kLayoutNotesOnly));
                        // The side slides belong to the pad. The previous one appears only while
                        // presenting, the next one while loading as well.
                        EXPECT_EQ(shownSlide(kPreviousSlide), !phone && P);
                        EXPECT_EQ(shownSlide(kNextSlide), !phone && normal);
                        for (int32_t element = kPreviousSlide; element <= kNextSlide; ++element)
                            EXPECT_EQ(s.slideNumberLabels()[element]->isHidden(), phone || !normal || picker);
                        EXPECT_TRUE(s.slideNumberLabels()[kFlyInSlide]->isHidden());
                        // On the phone the clock needs a layout with time in it; on the pad the
                        // layout makes no difference to it.
                        const bool clock = normal && (!phone || timeLayout);
                        EXPECT_EQ(!s.currentTimerLabel()->isHidden(), clock);
                        EXPECT_EQ(!s.countdownSegmentedControl()->isHidden(), clock);
                        EXPECT_EQ(!s.setResetButton()->isHidden(), clock);
                        // Stricter than the clock it belongs to: it needs the presenting status, a
                        // layout with time on either device, and no picker.
                        EXPECT_EQ(!s.startPauseButton()->isHidden(), P && timeLayout && !picker);
                        EXPECT_EQ(!s.scrollingSlideListTrayButton()->isHidden(), !phone && normal && !picker);
                        EXPECT_EQ(!s.layoutButton()->isHidden(), phone && normal && !picker);
                        // Full screen and the picker leave no room for notes, and two of the
                        // layouts have none; loading and editing do not hide them.
                        const bool notes
                            = !full && !picker && layout != kLayoutTimeAndSlides && layout != kLayoutSlidesOnly;
                        EXPECT_EQ(!s.softEdgeNotesContainerView()->isHidden(), notes);
                        EXPECT_EQ(!s.notesEditButton()->isHidden(), notes && !external);
                        EXPECT_EQ(!s.exitButton()->isHidden(), normal);
                        EXPECT_EQ(!s.closeFullScreenModeButton()->isHidden(), full);
                        EXPECT_EQ(!s.imageViews()[kLayoutTrayBackground]->isHidden(), phone && tray);
                        EXPECT_TRUE(s.progressIndicator()->isHidden());
                    }
                }
            }
        }
    }
    state.setPresentersModeStatus(kPresentersModeStatusPresenting);
    if (s.picker())
        s.removePicker();
    // While exiting nothing changes.
    s.exitButton()->setHidden(false);
    state.setPresentersModeStatus(kPresentersModeStatusExiting);
    s.updateViewPropertiesForState();
    EXPECT_FALSE(s.exitButton()->isHidden());
    state.setPresentersModeStatus(kPresentersModeStatusPresenting);
}

TEST_F(PresenterClockTest, VisibilityTablePad)
{
    CheckVisibilityTable(*this, false);
}

TEST_F(PresenterPhoneClockTest, VisibilityTablePhone)
{
    CheckVisibilityTable(*this, true);
}

TEST_F(PresenterClockTest, FullScreenTouchHandlersAndTheSegmentColours)
{
    OpenLoaded();
    // The status is set directly and applied by the update call, so no gesture or animation has a
    // part in what is attached.
    m_state->setPresentersModeStatus(kPresentersModeStatusFullScreen);
    m_screen->updateViewPropertiesForState();
    EXPECT_TRUE(m_screen->slideGestures()[0]->view() == nullptr || m_screen->slideGestures().size() == 32);
    // Counts the recognizers of a set that sit on the given view; a null view gives zero, although
    // unattached recognizers also have no view.
    auto attachedTo = [](const std::vector<Ref<UIGestureRecognizer>>& set, UIView* view) {
        return std::count_if(set.begin(), set.end(), [&](const auto& g) { return view && g->view() == view; });
    };
    SingleSlideView* next = m_screen->slideViews()[kNextSlide].get();
    SingleSlideView* current = m_screen->slideViews()[kCurrentSlide].get();
    ASSERT_NE(current, nullptr);
    // Remembered so that the count after leaving and re-entering can be compared with it.
    const auto currentHandlers = attachedTo(m_screen->slideGestures(), current);
    EXPECT_GT(currentHandlers, 0);
    EXPECT_EQ(attachedTo(m_screen->slideGestures(), next), 0);
    m_state->setPresentersModeStatus(kPresentersModeStatusEditingNotes);
    m_screen->updateViewPropertiesForState();
    EXPECT_EQ(attachedTo(m_screen->slideGestures(), current), 0);
    m_state->setPresentersModeStatus(kPresentersModeStatusPresenting);
    m_screen->updateViewPropertiesForState();
    // Updated twice on purpose: the handlers must not be attached a second time, which the
    // unchanged count below shows.
    m_screen->updateViewPropertiesForState();
    EXPECT_EQ(attachedTo(m_screen->slideGestures(), current), currentHandlers);
    EXPECT_GT(attachedTo(m_screen->slideGestures(), next), 0);
    // The screen's segment titles: white selected, its own normal colour;
    // a control made elsewhere keeps the defaults.
    UISegmentedControl& control = *m_screen->countdownSegmentedControl();
    auto same = [](const GraphicsColor& a, const GraphicsColor& b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
    };
    EXPECT_TRUE(same(control.titleColor(kUIControlStateSelected), { 1, 1, 1, 1 }));
    EXPECT_TRUE(same(control.titleColor(kUIControlStateNormal), m_screen->themeColors()[8]));
    EXPECT_FALSE(same(control.titleColor(kUIControlStateNormal), control.tintColor()));
    // Made without the screen, to show that the presenter's title colours were set on its own
    // control and not for the whole class.
    Ref<UISegmentedControl> other = UISegmentedControl::CreateWithTitles({ u"A", u"B" });
    EXPECT_TRUE(same(other->titleColor(kUIControlStateNormal), other->tintColor()));
    // The ideal button side: the widest of the four titles plus 6.
    EXPECT_GT(m_screen->buttonIdealWidth(), 6);
    EXPECT_EQ(Title(m_screen->startPauseButton()), "Start");
}

TEST_F(PresenterClockTest, PresenterGoldenCountdownRunningPickerAndExpired)
{
    OpenLoaded();
    TapSegment(1);
    Tap(*m_screen->setResetButton());
    // Two quarters of a minute, 30 s. The later pictures are taken with about 20 s left and then
    // some 5 s after zero.
    Choose(0, 0, 2);
    m_harness.advance(0.5);
    ExpectGolden("pad-countdown-picker");
    Tap(*m_screen->setResetButton());
    Tap(*m_screen->startPauseButton());
    m_harness.advance(10.2);
    ExpectGolden("pad-countdown-running");
    m_harness.advance(25);
    EXPECT_TRUE(LabelRed());
    ExpectGolden("pad-countdown-expired");
}

TEST_F(PresenterPhoneClockTest, PresenterGoldenPhoneLayouts)
{
    OpenLoaded();
    // The three portrait layouts follow each other on one screen; each change is made in the state
    // and applied by the geometry update.
    for (int32_t layout : { kLayoutTimeSlidesAndNotes, kLayoutTimeAndSlides, kLayoutNotesOnly }) {
        m_state->setLayoutTrayIconSelected(layout);
        m_screen->updateContentThatAffectsGeometry();
        m_harness.advance(0.1);
        ExpectGolden("phone-portrait-layout" + std::to_string(layout));
    }
}

class PresenterPhoneLandscapeClockTest : public PresenterClockTest {
protected:
    PresenterPhoneLandscapeClockTest()
        : PresenterClockTest(UIScreenProfile::Phone(), UIInterfaceOrientation::kLandscapeLeft)
    {
    }
};

// Landscape on the phone is the slides-only layout's: no clock, no notes,
// the current slide in the middle.
TEST_F(PresenterPhoneLandscapeClockTest, PresenterGoldenPhoneLandscapeSlidesOnly)
{
    OpenLoaded();
    m_state->setLayoutTrayIconSelected(kLayoutSlidesOnly);
    m_screen->updateContentThatAffectsGeometry();
    m_harness.advance(0.1);
    EXPECT_TRUE(m_screen->currentTimerLabel()->isHidden());
    EXPECT_TRUE(m_screen->startPauseButton()->isHidden());
    EXPECT_TRUE(m_screen->softEdgeNotesContainerView()->isHidden());
    EXPECT_FALSE(m_screen->imageViews()[kCurrentSlide]->isHidden());
    ExpectGolden("phone-landscape-slides-only");
    // The orientation belongs to the shared main screen, so the next test would otherwise begin in
    // landscape.
    UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
}

// ---- Layouts, the trays and re-creation ----

bool SameColour(const GraphicsColor& a, const GraphicsColor& b)
{
    // Exact comparison is meant: the colours are copied from the theme, not computed.
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// Gives each test a settings folder of its own, because choosing a layout stores it and a later
// presenter state reads it back.
class PresenterLayoutsTest : public PresenterPhoneClockTest {
protected:
    PresenterLayoutsTest()
    {
        // A writable array and not a string constant, since mkdtemp writes the folder's final name
        // over the six X characters.
        char pattern[] = "/tmp/kelmo-presenter-layouts-XXXXXX";
        // The call returns null on failure, and then the root stays empty, which the destructor
        // checks for.
        if (mkdtemp(pattern))
            m_root = pattern;
        OfficeFileManager::SetDefaultRoot(m_root);
        // Two builds on the second slide, so a re-creation can be tried in the middle of a slide.
        m_deck->taps = { { 1, 2 } };
        m_deck->paintedPictures = true;
    }
    ~PresenterLayoutsTest() override
    {
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // must not leave a destructor.
        std::error_code ignored;
        if (!m_root.empty())
            std::filesystem::remove_all(m_root, ignored);
    }
    // What the presentation screen does with the request: the old screen
    // loses its protocol, the screen turns, the new screen on the copy
    // takes the window.
    void ReCreate()
    {
        ASSERT_TRUE(m_deck->replacementState);
        // Read before anything is replaced: the last entry is the orientation asked for by the
        // request being carried out.
        const int64_t orientation = m_deck->replacements.back();
        // Keeps the old screen alive to the end of this function, so it is finalized after the new
        // one has taken the window.
        RefPtr<PresentersModeViewController> old = m_screen;
        old->setPresentersModeProtocol(nullptr);
        const bool landscape = orientation == 3 || orientation == 4;
        // Width and height are exchanged only when the screen really goes from upright to sideways
        // or back; a turn between two landscape sides keeps the frame.
        if (UIScreen::mainScreen().isLandscape() != landscape) {
            const GraphicsRect was = m_harness.window().frame();
            m_harness.window().setFrame({ was.x, was.y, was.height, was.width });
        }
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation(orientation));
        // The fixture moves over to the copy, so Current and the other helpers read the new
        // screen's state from here on.
        m_state = m_deck->replacementState;
        m_deck->replacementState = nullptr;
        m_screen = PresentersModeViewController::initWithNibName(nullptr, nullptr, *m_state);
        m_screen->setPresentersModeProtocol(m_deck.get());
        // The same cache with its views, not an emptied one, so the views come over with the
        // builds they have consumed.
        m_screen->setSlideViewCache(&m_cache);
        m_harness.window().setRootViewController(m_screen.get());
        old->finalization();
    }
    void OpenTray()
    {
        Tap(*m_screen->layoutButton());
        ASSERT_TRUE(m_state->layoutButtonActivated());
    }
    // Reads the stored setting back as a number. -99 stands for a missing or unusable one, as no
    // layout or orientation has that value.
    int64_t Saved(const char16_t* key)
    {
        OfficeFileManager::SetDefaultRoot(m_root);
        RefPtr<Object> value = OfficeFileManager::defaultManager().objectForKey(*String::Create(key));
        auto* number = DynamicCast<kelmo::Number>(value.get());
        return number ? number->IntegerValue() : -99;
    }
    std::string m_root;
};

// The phone's headline: the tray opens and the content moves right by 110
// points without narrowing; "Slides only" re-creates the screen in
// landscape on the same slide and build step with the countdown still
// counting on the harness clock; "Time, slides & notes" goes back to
// portrait the same way; "Notes only" from "Time & slides" changes in
// place; a new presenter mode opens in the layout chosen last.
TEST_F(PresenterLayoutsTest, TrayChoicesReCreateInTheOtherOrientationKeepingSlideBuildAndClocks)
{
    OpenLoaded();
    // The masks have one bit for each orientation number: 2 is bit 1, portrait, and 24 is bits 3
    // and 4, the two landscape sides.
    EXPECT_EQ(m_screen->supportedInterfaceOrientations(), 2u);
    // Slide 2 at its first build.
    Press("Right");
    // The first press moves to slide 2 before its builds, the second takes the first build, hence
    // { 1, 1 }.
    Press("Right");
    ASSERT_EQ(Current(), (PresentersModeSlidePositioning { 1, 1 }));
    TapSegment(1);
    Tap(*m_screen->startPauseButton());
    m_harness.advance(10);
    ASSERT_EQ(m_state->pmts_countdownTime().status, kTimerStatusRunning);

    const GraphicsRect before = m_screen->imageViews()[kCurrentSlide]->frame();
    for (const auto& icon : m_screen->layoutIconViews())
        EXPECT_TRUE(icon->isHidden());
    OpenTray();
    const GraphicsRect moved = m_screen->imageViews()[kCurrentSlide]->frame();
    // Only the position changes. The same width shows that the content is pushed aside by the tray
    // and not squeezed into what is left.
    EXPECT_DOUBLE_EQ(moved.x, before.x + 110);
    EXPECT_DOUBLE_EQ(moved.width, before.width);
    EXPECT_FALSE(m_screen->imageViews()[kLayoutTrayBackground]->isHidden());
    EXPECT_EQ(m_screen->imageViews()[kLayoutTrayBackground]->frame().width, 110);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FALSE(m_screen->layoutIconViews()[i]->isHidden());
        EXPECT_EQ(Ascii(m_screen->layoutCaptions()[i]->text()), Ascii(layoutIcons[i].captionKey));
        // The selected layout's icon is its active picture.
        EXPECT_EQ(SameColour(m_screen->layoutCaptions()[i]->textColor(), m_screen->themeColors()[5]), i == 0);
    }

    const double countdown = Countdown();
    // The pair of countdown and clock time is the fixed point for the checks after the
    // re-creation, where the difference of the two must still agree.
    const double sampled = m_harness.now();
    Tap(*m_screen->layoutIconViews()[kLayoutSlidesOnly]);
    ASSERT_EQ(m_deck->replacements, (std::vector<int64_t> { 4 }));
    EXPECT_EQ(m_state->preferredOrientation(), 4);
    EXPECT_EQ(Saved(PresentersModeState::kLayoutTrayIconSelectedKey), 4);
    EXPECT_EQ(Saved(PresentersModeState::kPreferredOrientationKey), 4);
    // Written to the old state after the request, so it can show up in the new screen only if the
    // two share one state.
    m_state->setFlyInPositioning({ 3, 1 });
    ReCreate();
    EXPECT_EQ(m_state->flyInPositioning(), (PresentersModeSlidePositioning { 0, 0 }));
    m_harness.advance(0.05);
    EXPECT_GT(m_harness.window().frame().width, m_harness.window().frame().height);
    EXPECT_EQ(m_screen->supportedInterfaceOrientations(), 24u);
    EXPECT_EQ(m_screen->preferredInterfaceOrientationForPresentation(), 4);
    EXPECT_EQ(Current(), (PresentersModeSlidePositioning { 1, 1 }));
    // The cached view has taken exactly one tap. Replaying the build on top of the one already
    // consumed would give two.
    EXPECT_EQ(m_cache.view(1)->tapsConsumed(), 1);
    EXPECT_EQ(m_state->layoutTrayIconSelected(), kLayoutSlidesOnly);
    EXPECT_EQ(m_state->pmts_countdownTime().status, kTimerStatusRunning);
    EXPECT_EQ(m_state->pmts_elapsedTime().status, kTimerStatusPaused);
    // No jump, no reset: the harness time gone since the sample, less.
    EXPECT_NEAR(Countdown(), countdown - (m_harness.now() - sampled), 1e-6);
    m_harness.advance(5);
    EXPECT_NEAR(Countdown(), countdown - (m_harness.now() - sampled), 1e-6);
    EXPECT_LT(Countdown(), countdown - 5);
    EXPECT_TRUE(m_state->layoutButtonActivated());

    // The landscape tray: two columns.
    const GraphicsRect first = m_screen->layoutIconViews()[0]->frame();
    const GraphicsRect third = m_screen->layoutIconViews()[2]->frame();
    EXPECT_EQ(first.y, third.y);
    EXPECT_LT(first.x, third.x);
    // The caption works like the icon above it; this one leads back to a portrait layout and so to
    // a second request.
    Tap(*m_screen->layoutCaptions()[kLayoutTimeSlidesAndNotes]);
    ASSERT_EQ(m_deck->replacements, (std::vector<int64_t> { 4, 1 }));
    ReCreate();
    m_harness.advance(0.05);
    EXPECT_LT(m_harness.window().frame().width, m_harness.window().frame().height);
    EXPECT_EQ(m_screen->supportedInterfaceOrientations(), 2u);
    EXPECT_EQ(Current(), (PresentersModeSlidePositioning { 1, 1 }));
    EXPECT_EQ(m_state->pmts_countdownTime().status, kTimerStatusRunning);

    // Between portrait layouts: in place.
    Tap(*m_screen->layoutIconViews()[kLayoutTimeAndSlides]);
    // Both layouts are portrait, so no new screen is asked for and the number of replacements
    // stays at two.
    Tap(*m_screen->layoutCaptions()[kLayoutNotesOnly]);
    EXPECT_EQ(m_deck->replacements.size(), 2u);
    EXPECT_FALSE(m_screen->replacementRequested());
    EXPECT_EQ(m_state->layoutTrayIconSelected(), kLayoutNotesOnly);
    EXPECT_FALSE(m_screen->softEdgeNotesContainerView()->isHidden());
    EXPECT_TRUE(m_screen->currentTimerLabel()->isHidden());
    // The layout already shown: saved again, no re-creation.
    Tap(*m_screen->layoutIconViews()[kLayoutNotesOnly]);
    EXPECT_EQ(m_deck->replacements.size(), 2u);
    // The button closes the tray; the content goes back.
    Tap(*m_screen->layoutButton());
    EXPECT_FALSE(m_state->layoutButtonActivated());
    EXPECT_TRUE(m_screen->layoutIconViews()[0]->isHidden());

    // Presenter mode again: the last layout, read from the store.
    EXPECT_EQ(Saved(PresentersModeState::kLayoutTrayIconSelectedKey), kLayoutNotesOnly);
    EXPECT_EQ(Saved(PresentersModeState::kPreferredOrientationKey), 1);
    // A state made from nothing finds the last choice in the store, as a newly started presenter
    // mode would.
    Ref<PresentersModeState> again = PresentersModeState::init();
    EXPECT_EQ(again->layoutTrayIconSelected(), kLayoutNotesOnly);
    EXPECT_EQ(again->preferredOrientation(), 1);
}

// Refused: taps with the tray closed, on its background, during a
// transition, with the picker up or while loading; a burst of fifty taps
// asks for one re-creation; a memory warning during the re-creation is
// kept by the new screen.
TEST_F(PresenterLayoutsTest, HostileLayoutTaps)
{
    Open();
    // Loading: the button does nothing.
    m_screen->layoutButtonPressed();
    EXPECT_FALSE(m_state->layoutButtonActivated());
    m_harness.advance(1.1);
    m_screen->progressIndicator()->setProgress(1.0);
    m_screen->updateContentThatAffectsGeometry();
    m_harness.advance(0.05);

    // A hidden caption is not there to tap.
    UIGestureRecognizer& captionTap = *m_screen->imageGestures()[14 + 4 * kLayoutSlidesOnly];
    ASSERT_EQ(captionTap.view(), m_screen->layoutCaptions()[kLayoutSlidesOnly].get());
    // Handed straight to the handler, because with the tray closed a touch would not find the
    // caption.
    m_screen->layoutTap(captionTap);
    EXPECT_TRUE(m_deck->replacements.empty());
    EXPECT_EQ(m_state->layoutTrayIconSelected(), 0);

    OpenTray();
    // The background takes no tap; its left swipe closes the tray.
    const GraphicsRect background = m_screen->imageViews()[kLayoutTrayBackground]->frame();
    // The lower left corner of the tray, away from the icons and captions.
    m_harness.tap({ background.x + 5, background.y + background.height - 5 });
    EXPECT_TRUE(m_state->layoutButtonActivated());
    EXPECT_EQ(m_state->layoutTrayIconSelected(), 0);
    // Ninety points to the left across the tray's background.
    m_harness.drag({ background.x + 100, background.y + 200 }, { background.x + 10, background.y + 200 }, 0.2, 8);
    m_harness.advance(0.05);
    EXPECT_FALSE(m_state->layoutButtonActivated());
    OpenTray();

    // During a transition, and with the picker up: refused.
    m_state->setTransitionInProgress(true);
    Tap(*m_screen->layoutIconViews()[kLayoutSlidesOnly]);
    m_state->setTransitionInProgress(false);
    EXPECT_EQ(m_state->layoutTrayIconSelected(), 0);
    // Closed first, so the picker can be opened and the tray button tried from a closed tray.
    Tap(*m_screen->layoutButton());
    TapSegment(1);
    Tap(*m_screen->setResetButton());
    ASSERT_NE(m_screen->picker(), nullptr);
    m_screen->layoutButtonPressed();
    EXPECT_FALSE(m_state->layoutButtonActivated());
    // The tray is marked open by hand. Otherwise the tap would already be refused for a closed
    // tray and the picker would not be tested.
    m_state->setLayoutButtonActivated(true);
    m_screen->layoutTap(*m_screen->imageGestures()[12 + 4 * kLayoutSlidesOnly]);
    EXPECT_EQ(m_state->layoutTrayIconSelected(), 0);
    m_screen->removePicker();
    EXPECT_TRUE(m_deck->replacements.empty());

    // Fifty taps in a second between "Slides only" and the first layout:
    // one request; the screen being replaced takes no more.
    for (int i = 0; i < 50; ++i) {
        m_screen->layoutTap(*m_screen->imageGestures()[12 + 4 * (i % 2 ? 0 : kLayoutSlidesOnly)]);
        m_harness.advance(0.02);
    }
    EXPECT_EQ(m_deck->replacements, (std::vector<int64_t> { 4 }));
    EXPECT_TRUE(m_screen->replacementRequested());
    // The tray stays open, as the button of a screen being replaced no longer does anything.
    m_screen->layoutButtonPressed();
    EXPECT_TRUE(m_state->layoutButtonActivated());
    // A memory warning while the new screen is on its way.
    m_screen->didReceiveMemoryWarning();
    ReCreate();
    m_harness.advance(0.05);
    m_screen->didReceiveMemoryWarning();
    EXPECT_TRUE(m_state->hadMemoryPressure());
    EXPECT_EQ(m_state->layoutTrayIconSelected(), kLayoutSlidesOnly);
    EXPECT_GE(m_cache.reductions, 2);
}

// What the copy a re-creation is asked with keeps and loses.
TEST_F(PresenterLayoutsTest, TheReCreationCopyKeepsTheStateButTheFlyInPosition)
{
    OpenLoaded();
    Press("Right");
    Press("Right");
    // The values from here on are chosen to differ from the defaults, so a field left out of the
    // copy would show.
    m_state->setKeyboardAreaWhenEditingNotes({ 0, 400, 375, 267 });
    m_state->setHadMemoryPressure(true);
    m_state->setFlyInPositioning({ 2, 1 });
    m_state->setPmts_elapsedTime({ 42, 0, 0, kTimerStatusPaused });
    // Still the first screen's state: the test does not call ReCreate, so both objects can be
    // compared side by side.
    const PresentersModeState& old = *m_state;
    OpenTray();
    Tap(*m_screen->layoutIconViews()[kLayoutSlidesOnly]);
    ASSERT_TRUE(m_deck->replacementState);
    const PresentersModeState& copy = *m_deck->replacementState;
    EXPECT_NE(&copy, &old);
    EXPECT_EQ(copy.presentersModeStatus(), old.presentersModeStatus());
    EXPECT_EQ(copy.currentSlidePositioning(), old.currentSlidePositioning());
    EXPECT_EQ(copy.previousSlidePositioning(), old.previousSlidePositioning());
    EXPECT_EQ(copy.nextSlidePositioning(), old.nextSlidePositioning());
    EXPECT_EQ(copy.pmts_elapsedTime(), old.pmts_elapsedTime());
    EXPECT_EQ(copy.pmts_countdownTime(), old.pmts_countdownTime());
    EXPECT_EQ(copy.layoutTrayIconSelected(), kLayoutSlidesOnly);
    EXPECT_EQ(copy.preferredOrientation(), 4);
    EXPECT_TRUE(copy.layoutButtonActivated());
    EXPECT_EQ(copy.scrollingSlideListTrayActivated(), old.scrollingSlideListTrayActivated());
    EXPECT_EQ(copy.keyboardAreaWhenEditingNotes(), (GraphicsRect { 0, 400, 375, 267 }));
    EXPECT_TRUE(copy.hadMemoryPressure());
    EXPECT_FALSE(copy.transitionInProgress());
    // Lost: the fly-in position and the animation flag.
    EXPECT_EQ(copy.flyInPositioning(), (PresentersModeSlidePositioning { 0, 0 }));
    EXPECT_FALSE(copy.animationInProgress());
}

// The stored layout out of range opens the first layout, its tables
// never read outside their five rows.
TEST_F(PresenterLayoutsTest, AStoredLayoutOutOfRangeOpensTheFirstLayout)
{
    // Just past the table, below it, and the largest 32-bit value. The orientation 99 stored with
    // them is no orientation either, so both fall back to their first choice.
    for (int64_t stored : { int64_t(7), int64_t(-1), int64_t(2147483647) }) {
        SCOPED_TRACE(stored);
        OfficeFileManager::defaultManager().setObject(
            Number::CreateInteger(stored).get(), *String::Create(PresentersModeState::kLayoutTrayIconSelectedKey));
        OfficeFileManager::defaultManager().setObject(
            Number::CreateInteger(99).get(), *String::Create(PresentersModeState::kPreferredOrientationKey));
        OpenLoaded();
        EXPECT_EQ(m_state->layoutTrayIconSelected(), 0);
        EXPECT_EQ(m_state->preferredOrientation(), 1);
        OpenTray();
        // The first caption has to carry the selected colour; an index taken over unchecked would
        // mark none or read outside the captions.
        EXPECT_TRUE(SameColour(m_screen->layoutCaptions()[0]->textColor(), m_screen->themeColors()[5]));
        EXPECT_FALSE(m_screen->currentTimerLabel()->isHidden());
        // Ends this round's screen before the next one is opened on new stored values.
        m_screen->finalization();
    }
}

TEST_F(PresenterLayoutsTest, PresenterGoldenPhoneLayoutTrayPortraitAndLandscape)
{
    OpenLoaded();
    OpenTray();
    m_harness.advance(0.1);
    // One column in whole points, the gaps even.
    double gap = -1;
    for (size_t i = 0; i < 5; ++i) {
        const GraphicsRect icon = m_screen->layoutIconViews()[i]->frame();
        // A whole number of points keeps the icon's edges sharp, and with five icons the even gaps
        // have to be rounded too.
        EXPECT_EQ(icon.y, std::floor(icon.y));
        EXPECT_EQ(m_screen->layoutCaptions()[i]->frame().x, 20);
        if (i > 0) {
            const GraphicsRect above = m_screen->layoutIconViews()[i - 1]->frame();
            const double g = icon.y - (above.y + above.height);
            if (gap >= 0) {
                EXPECT_EQ(g, gap);
            }
            gap = g;
        }
    }
    EXPECT_GT(gap, 38);
    ExpectGolden("phone-layout-tray-portrait");
    Tap(*m_screen->layoutIconViews()[kLayoutSlidesOnly]);
    ReCreate();
    m_harness.advance(0.1);
    ExpectGolden("phone-layout-tray-landscape");
}

// The pad turned between its landscape sides: the same state, the layout
// pass run again.
TEST_F(PresenterScreenTest, ATurnBetweenTheLandscapeSidesOnlyLaysOutAgain)
{
    UseTalkDeck();
    OpenLoaded();
    Press("Right");
    const GraphicsRect exit = m_screen->exitButton()->frame();
    const PresentersModeSlidePositioning at = Current();
    // The frame is wiped so that its return to the earlier value can only come from a new layout
    // pass.
    m_screen->exitButton()->setFrame({});
    UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kLandscapeRight);
    // Posted by hand after the orientation is set, since the screen answers to the notification
    // and reads the orientation itself.
    NotificationCenter::Default().Post(UIScreenOrientationDidChangeNotification(), &UIScreen::mainScreen());
    EXPECT_EQ(m_screen->exitButton()->frame(), exit);
    EXPECT_EQ(Current(), at);
    EXPECT_EQ(m_state->presentersModeStatus(), kPresentersModeStatusPresenting);
    EXPECT_FALSE(m_state->layoutButtonActivated() || m_state->scrollingSlideListTrayActivated());
    EXPECT_EQ(m_screen->supportedInterfaceOrientations(), 24u);
    // Back to the side the fixture started with.
    UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kLandscapeLeft);
}

// The pad's slide-strip tray: the tab 221 points down opens a 122-point
// strip at the left with exactly the playing slides; a tap on an item goes
// there at build step 0 and the audience screen follows; the strip's
// selection follows the steps; the tab closes it.
TEST_F(PresenterScreenTest, SlideStripTrayListsThePlayingSlidesAndMovesThere)
{
    UseTalkDeck();
    m_deck->external = true;
    OpenLoaded();
    UIButton& tab = *m_screen->scrollingSlideListTrayButton();
    EXPECT_EQ(tab.frame().y, 20 + 221);
    PresentersModeSlideList* list = m_screen->slideList();
    ASSERT_NE(list, nullptr);
    UICollectionView* strip = list->presentersModeSlideListView();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isHidden());
    // Kept for the end of the test, when closing the tray has to bring the slide back to exactly
    // this place.
    const GraphicsRect closed = m_screen->imageViews()[kCurrentSlide]->frame();

    m_harness.tap(m_harness.pointInView(tab, { tab.frame().width / 2, tab.frame().height / 2 }));
    m_harness.advance(0.05);
    ASSERT_TRUE(m_state->scrollingSlideListTrayActivated());
    EXPECT_FALSE(strip->isHidden());
    EXPECT_EQ(strip->frame().x, 0);
    EXPECT_LE(strip->frame().width, 122);
    EXPECT_GT(m_screen->imageViews()[kCurrentSlide]->frame().x, closed.x);
    // Six items, slide 2 (hidden) absent.
    ASSERT_EQ(list->numberOfSlides(), 6);
    EXPECT_EQ(m_screen->slideIndexToSlideListItem(1), -1);
    EXPECT_EQ(m_screen->slideIndexToSlideListItem(6), 5);
    EXPECT_EQ(list->selectedSlideIndex(), 0);

    // A step on: the selection follows.
    Press("Right");
    EXPECT_EQ(Current().slideIndex, 2);
    EXPECT_EQ(list->selectedSlideIndex(), m_screen->slideIndexToSlideListItem(2));
    EXPECT_EQ(list->selectedSlideIndex(), 1);

    // A tap on the fifth item (slide 6) moves there at build step 0.
    const size_t shownBefore = m_deck->externalSlides.size();
    // Item 4 of the only section, which is slide index 5.
    const GraphicsRect item = strip->frameForItemAtIndexPath(UIIndexPath { 0, 4 });
    // The strip may be shorter than its six items, so the item is brought into view before it is
    // tapped.
    strip->scrollRectToVisible(item, false);
    m_harness.advance(0.05);
    m_harness.tap(m_harness.pointInView(*strip, { item.x + item.width / 2, item.y + item.height / 2 }));
    m_harness.advance(0.05);
    EXPECT_EQ(Current(), (PresentersModeSlidePositioning { 5, 0 }));
    ASSERT_GT(m_deck->externalSlides.size(), shownBefore);
    EXPECT_EQ(m_deck->externalSlides.back(), 5);
    EXPECT_EQ(list->selectedSlideIndex(), 4);
    // The items drawn selected follow: the shown one, and only it.
    auto selectedItems = [&] {
        std::vector<long> shown;
        for (long item = 0; item < 6; ++item)
            if (auto* cell = dynamic_cast<SlideListItem*>(strip->cellForItemAtIndexPath(UIIndexPath { 0, item })))
                if (cell->slideSelected())
                    shown.push_back(item);
        return shown;
    };
    EXPECT_EQ(selectedItems(), (std::vector<long> { 4 }));
    // A step by key has to move the mark as well: the old cell loses it and item 5, slide index 6,
    // gets it.
    Press("Right");
    m_harness.advance(0.5);
    EXPECT_EQ(Current().slideIndex, 6);
    EXPECT_EQ(selectedItems(), (std::vector<long> { 5 }));

    m_harness.tap(m_harness.pointInView(tab, { tab.frame().width / 2, tab.frame().height / 2 }));
    m_harness.advance(0.05);
    EXPECT_FALSE(m_state->scrollingSlideListTrayActivated());
    EXPECT_TRUE(strip->isHidden());
    EXPECT_EQ(m_screen->imageViews()[kCurrentSlide]->frame(), closed);
}

} // namespace
} // namespace kelmo
