// The slide show on the device, headless on the pad and the phone: Play
// and its sheet, the 1.0 s fade, hidden slides skipped, taps through builds
// and transitions, swipes, the end of the show back in the editor, the
// external display's window (connect, letterbox, disconnect, mode change,
// blank after play) and the paired watch (the record stored once per
// change, its notices, its requests from any thread).

#include "App/Classes/Animations/SlideTransitionPlayer.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/SingleSlideViewManager.h"
#include "App/Classes/SlideImageManager.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/UI/Presentation/PresentationWatchLink.h"
#include "App/Classes/UI/Presentation/ScrollingSlideList.h"
#include "App/Classes/UI/Presenter/PresentersModeViewController.h"
#include "App/Classes/UI/SmallShell/SmallShellViews.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/PageView/UIRichTextView.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/OtherSources/KelmoAPI.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Container/WatchChannel.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Foundation/Number.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "tests/CorpusSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace kelmo {
namespace slide_show_test {

// Runs the presentation screen inside a simulated device and checks play mode, the external
// display, the watch link and the hand-over to the presenter view, mostly by reading the screen's
// own fields. ShowScreen builds the editor over a corpus deck, and the tests then call its
// gesture, button and key handlers or send real touches through the harness. Waiting is an
// explicit advance of the harness, so each check sits at a chosen moment of a fade, transition or
// delay. WatchLog and PresenterProgram install process-wide hooks; tests declare them before the
// screen so that they outlive it.
struct Profile {
    const char* name;
    UIScreenProfile screen;
    // True turns the main screen to kLandscapeLeft, which the hand-over tests read back as
    // orientation 3; false means portrait, read back as 1.
    bool landscape;
};

const Profile kPad { "pad landscape", UIScreenProfile::Tablet(), true };
const Profile kPhone { "phone portrait", UIScreenProfile::Phone(), false };

// Paths are relative to the corpus root. The presenter queries check what the other tests lean on
// here: at least five slides, and at least one with a transition.
const char* kTransitions = "poi/slideshow/45541_Footer.pptx";
// Must hold a slide with three or more on-tap steps, which FirstBuiltSlide looks for, and for the
// watch test two more slides after it.
const char* kBuilds = "poi/slideshow/alterman_security.pptx";
const char* kHidden = "poi/slideshow/60810.pptx";

// What the watch heard: each record stored and each notice posted.
struct WatchLog {
    // Oldest first, so the newest record is at size() - 1. A refused write leaves no entry here.
    std::vector<Ref<Dictionary>> stored;
    // While true the store answers false, as for a write that was not confirmed, and the screen
    // has to offer the same record again later.
    bool refuse = false;
    WatchLog()
    {
        // The watch state is static and outlives a screen. Clearing it keeps a record from an
        // earlier test from making this test's first one look like a repeat.
        PresentationViewController::resetWatchStateForTesting();
        // The hook captures this object, so a WatchLog must stay where it was made until its
        // destructor takes the hook out again.
        PresentationWatchLink::setStoreForTesting([this](std::u16string_view, Dictionary& record) {
            if (refuse)
                return false;
            // The entries are copied because the watch test changes one Dictionary in place
            // between publishes; keeping the reference would rewrite the earlier entries as well.
            // The values themselves are shared, which is enough as they are replaced, not edited.
            Ref<Dictionary> copy = Dictionary::Create();
            for (const auto& [key, value] : record.Entries())
                copy->Set(key, value);
            stored.push_back(copy);
            return true;
        });
    }
    // Without this the static hook would go on calling into a destroyed log when the next screen
    // publishes.
    ~WatchLog() { PresentationWatchLink::setStoreForTesting(nullptr); }
    int64_t current(size_t i) const
    {
        // A missing key or a value that is not a Number gives -99, which no slide index can equal,
        // so the comparison fails readably. An index past the end, such as size() - 1 of an empty
        // log, makes at() throw instead of reading stray memory.
        auto* n = DynamicCast<Number>(stored.at(i)->Find(u"currentSlide"));
        return n ? n->IntegerValue() : -99;
    }
};

// Owns the harness and the editor shown in its window. The harness is declared before the editor,
// so the editor's reference is dropped first and the window and run loop are still there when it
// goes.
class ShowScreen {
public:
    // hostPlay sets the two flags an embedding host would set on the editor, while playOnLoad
    // travels through the Setup. With playOnLoad the show is already in play state when the
    // constructor returns.
    explicit ShowScreen(
        const Profile& profile, const char* deck, bool viewOnly = false, bool hostPlay = false, bool playOnLoad = false)
        : m_harness(profile.screen)
    {
        // The idiom is set before the editor is created, and the cached system checks are dropped
        // with it. Tests loop over pad and phone in one process, so answers cached for the
        // previous profile would otherwise be used for this one.
        DeviceInfo::SetIdiom(profile.screen.idiom == UIUserInterfaceIdiom::kPad ? DeviceInfo::InterfaceIdiom::Pad
                                                                                : DeviceInfo::InterfaceIdiom::Phone);
        ResetCachedSystemChecks();
        // The orientation comes before the window's frame, because the frame is taken from the
        // screen's bounds.
        UIScreen::mainScreen().setOrientation(
            profile.landscape ? UIInterfaceOrientation::kLandscapeLeft : UIInterfaceOrientation::kPortrait);
        m_harness.window().setFrame(UIScreen::mainScreen().bounds());
        PresentationViewController::Setup setup;
        const std::string path = (test::CorpusRoot() / deck).string();
        // The path is captured by value, since the editor may call this after the constructor's
        // local is gone. The argument is ignored and the password callback answers null, so a deck
        // that needs a password cannot be used here.
        setup.open = [path](const String*) {
            DocumentService::OpenRequest request;
            request.name = path;
            request.password = []() { return RefPtr<String>(); };
            return DocumentService::OpenFile(path, request);
        };
        setup.playOnLoad = playOnLoad;
        // Writes into this object, which must therefore outlive the editor's use of the callback.
        // m_ended already holds -1 here, as member initialisers run before the constructor's body.
        setup.ended = [this](int status) { m_ended = status; };
        m_editor = PresentationViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"deck.pptx");
        m_editor->sheet = entry;
        // The deck is opened from the corpus itself, not from a copy, and many tests hide slides
        // or mark the deck as changed. Autosave stays off so that the long waits do not bring a
        // save.
        m_editor->supportsAutoSave = false;
        m_editor->viewOnly = viewOnly;
        m_editor->presentationEditorPlayRequested = hostPlay;
        m_editor->presentationEditorPreferLocalPlay = hostPlay;
        m_harness.window().setRootViewController(m_editor.get());
        // Time for the deck to load and the views to appear. deck(), slide() and selected()
        // dereference what the load creates, so they are usable from here on.
        m_harness.advance(1.2);
    }
    ~ShowScreen()
    {
        // The editor is taken off the window first, then a second passes, so that work still
        // queued can run while the editor, the harness and m_ended all exist.
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
        // Pad and portrait are put back whatever the profile was, and the cached checks dropped
        // once more, so the next test in the process starts from the same device state.
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
    }
    PresentationViewController& editor() { return *m_editor; }
    PresentationDocument& deck() { return *m_editor->presentationDocument(); }
    // Practising takes the editor's slide view away until the presenter exits, so this must not be
    // called in between.
    SingleSlideView& slide() { return *m_editor->_singleSlideView; }
    UITestHarness& harness() { return m_harness; }
    // The screen's end status (-1 while it stays).
    int ended() const { return m_ended; }
    // The slide selected in the strip, which can differ from the one shown: when a show ends
    // before hidden slides at the end of the deck, the strip is on the last slide played and the
    // view on the deck's last slide.
    int64_t selected() { return m_editor->_scrollingSlideList->selectedSlideIndex(); }
    int32_t shownIndex()
    {
        // Found by object identity, not by content, so two equal slides are still told apart. The
        // answer is -1 when the view has no slide or one that is no longer in the deck.
        Slide* shown = slide().GetSlide();
        for (uint32_t i = 0; i < deck().GetSlideCount(); ++i)
            if (deck().FindSlideByIndex(i) == shown)
                return int32_t(i);
        return -1;
    }
    void hide(std::initializer_list<uint32_t> slides)
    {
        // Adds to the slides already hidden and shows none again. Each index must be in the deck,
        // as the slide found is dereferenced at once.
        for (uint32_t i : slides)
            deck().FindSlideByIndex(i)->SetHidden_(true);
    }
    // Play through the sheet's "Play Presentation", past the fade.
    void play()
    {
        // The sheet is optional: a view-only screen or a second display starts play straight from
        // the button, and then there is nothing to tap. A failed ASSERT leaves only this helper,
        // so the calling test goes on and fails at its own checks.
        m_editor->playPressed(m_editor->_playButtonItem.get());
        if (UIAlertView* sheet = m_editor->presentedAlert()) {
            ASSERT_EQ(sheet->tag(), PresentationViewController::kPlayOrPractiseSheetTag);
            ASSERT_TRUE(sheet->tapButtonWithTitle("Play Presentation"));
        }
        // Just past the 1.0 s fade, so that the show is running but little of the first slide's
        // own animation time has gone by.
        m_harness.advance(1.05);
    }
    void tap()
    {
        // Calls the handler directly with no recognizer, leaving out touch delivery, which
        // TouchesOnTheSlideAreThePlayGestures covers. The 0.02 s is kept short so that a
        // transition started by the tap is still running when the test looks at it.
        m_editor->singleTapGestureRecognizer(nullptr);
        m_harness.advance(0.02);
    }
    // Long enough for any transition and after-previous builds to end.
    void settle() { m_harness.advance(6); }

    // The shown slide's on-tap build steps played, so the next tap moves
    // on to the next slide.
    void playBuilds()
    {
        // Each tap is followed by a settle so that it starts one step instead of cutting a running
        // one short. The bound of 100 lets a step that never finishes fail the test rather than
        // hang it.
        for (int k = 0; k < 100 && slide().animationsPending(); ++k) {
            tap();
            settle();
        }
    }

private:
    UITestHarness m_harness;
    RefPtr<PresentationViewController> m_editor;
    int m_ended = -1;
};

// The first slide with at least three on-tap steps of built effects and
// its step count; -1 when the deck has none.
std::pair<int32_t, uint32_t> FirstBuiltSlide(ShowScreen& screen)
{
    PresentationDocument& deck = screen.deck();
    for (uint32_t i = 0; i < deck.GetSlideCount(); ++i) {
        // The steps are counted on a throwaway view with a schedule prepared for it, so nothing is
        // played and the editor's own slide view is untouched. The frame's size is arbitrary, as
        // the picture is not looked at.
        Ref<SingleSlideView> probe = *SingleSlideView::initBasicWithFrame({ 0, 0, 400, 300 }, deck.GetSlideWidth());
        Ref<ViewAnimationScheduler> scheduler
            = screen.editor().prepareAnimationSchedulerForSlide(*deck.FindSlideByIndex(i), *probe);
        // The count is read before the schedule is taken off, and the probe is then dropped with
        // no schedule attached.
        const uint32_t taps = scheduler->numberOfTapAnimations();
        probe->setAnimationScheduler(nullptr);
        // Several steps are needed to tell one step from the next slide, and to make the picture
        // after the first step differ from the one after the last.
        if (taps >= 3)
            return { int32_t(i), taps };
    }
    return { -1, 0 };
}

// Every slide hidden but those from first on, count of them.
void PlayOnly(ShowScreen& screen, int32_t first, int32_t count)
{
    PresentationDocument& deck = screen.deck();
    // Sets the flag both ways, so slides hidden in the file or by an earlier call are shown again
    // when they fall in the range. With first 3 and count 2, slides 3 and 4 stay visible and the
    // rest are hidden. A range that runs past the deck is cut by the loop.
    for (uint32_t i = 0; i < deck.GetSlideCount(); ++i)
        deck.FindSlideByIndex(i)->SetHidden_(int32_t(i) < first || int32_t(i) >= first + count);
}

TEST(SlideShow, PlaySheetFadesIntoTheShowAndTheLastTapReturnsToTheEditor)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (const Profile& profile : { kPad, kPhone }) {
        SCOPED_TRACE(profile.name);
        WatchLog watch;
        ShowScreen screen(profile, kTransitions);
        PresentationViewController& editor = screen.editor();
        ASSERT_TRUE(editor._playButtonItem && editor._playButtonItem->isEnabled());

        // The sheet's texts; Cancel stays in the editor.
        editor.playPressed(editor._playButtonItem.get());
        UIAlertView* sheet = editor.presentedAlert();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), "Do you want to practice or play?");
        // Exactly two buttons: "Practice Presentation" is not offered here, because no presenter
        // view is registered in this test. The hand-over tests register one through
        // PresenterProgram first.
        EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string> { "Play Presentation", "Cancel" }));
        ASSERT_TRUE(sheet->tapButtonWithTitle("Cancel"));
        EXPECT_EQ(editor._playState, 0);

        screen.play();
        EXPECT_EQ(editor._playState, 2);
        EXPECT_TRUE(screen.slide().playMode());
        EXPECT_TRUE(editor._scrollingSlideList->isHidden());
        // Black behind the slide, the slide fitted to the whole screen.
        const GraphicsRect visible = editor._scrollView->bounds();
        const GraphicsRect fitted = screen.slide().frame();
        // The slide keeps its aspect ratio, so it has to meet the screen in one direction,
        // whichever comes first, and must not exceed it in either. Half a point is allowed for
        // rounding.
        EXPECT_TRUE(std::fabs(fitted.width - visible.width) < 0.5 || std::fabs(fitted.height - visible.height) < 0.5);
        EXPECT_LE(fitted.width, visible.width + 0.5);
        EXPECT_LE(fitted.height, visible.height + 0.5);
        EXPECT_NEAR(fitted.x + fitted.width / 2, visible.x + visible.width / 2, 0.5);
        EXPECT_EQ(screen.shownIndex(), 0);
        ASSERT_FALSE(watch.stored.empty());
        // The first record of the show carries the starting slide, so the watch is right before
        // anything has moved.
        EXPECT_EQ(watch.current(0), 0);

        // Every slide in order, then the editor on the last one.
        const uint32_t count = screen.deck().GetSlideCount();
        // A deck of three slides takes three taps here: i = 1 and 2 move on, and i = 3 ends the
        // show. The three spare rounds keep a show that does not end from looping for ever, and
        // the check of the state after the loop then fails.
        for (uint32_t i = 1; i < count + 3 && editor._playState != 0; ++i) {
            screen.settle();
            // The comma makes the tap and the settle one loop body. All builds must have played
            // first, or the tap below would play a step instead of moving on.
            while (screen.slide().animationsPending())
                screen.tap(), screen.settle();
            screen.tap();
            // Asked again because the tap may have just ended the show; there is then no slide i
            // to compare with.
            if (editor._playState != 0) {
                EXPECT_EQ(screen.shownIndex(), int32_t(i));
                EXPECT_EQ(watch.current(watch.stored.size() - 1), int64_t(i)) << "the record follows each move";
            }
        }
        // Lets the fade back to the editor finish before its strip and slide view are checked.
        screen.harness().advance(1.5);
        EXPECT_EQ(editor._playState, 0);
        EXPECT_EQ(screen.selected(), int64_t(count) - 1);
        EXPECT_EQ(screen.shownIndex(), int32_t(count) - 1);
        EXPECT_FALSE(editor._scrollingSlideList->isHidden());
        EXPECT_FALSE(screen.slide().playMode());
        EXPECT_EQ(watch.current(watch.stored.size() - 1), int64_t(count) - 1);
    }
}

TEST(SlideShow, HiddenSlidesAreSkipped)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    struct Case {
        const char* name;
        // Slides from 5 on are hidden in each case too, so these decide what is visible among
        // slides 0 to 4.
        std::vector<uint32_t> hidden; // of the first five slides, the rest cut
        int32_t first;
        std::vector<int32_t> shown;
    } const cases[] = {
        { "slides 0 and 1 hidden", { 0, 1 }, 2, { 2, 3, 4 } },
        { "the last hidden", { 4 }, 0, { 0, 1, 2, 3 } },
        { "all hidden", { 0, 1, 2, 3, 4 }, 4, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WatchLog watch;
        // A fresh screen for each case, since the hidden flags are set on the loaded deck and
        // would carry over.
        ShowScreen screen(kPad, kTransitions);
        PresentationDocument& deck = screen.deck();
        // Five slides played: the rest hidden too.
        for (uint32_t i = 5; i < deck.GetSlideCount(); ++i)
            deck.FindSlideByIndex(i)->SetHidden_(true);
        for (uint32_t i : c.hidden)
            deck.FindSlideByIndex(i)->SetHidden_(true);
        PresentationViewController& editor = screen.editor();
        // Five hidden here means the whole deck is hidden. The query then falls back to the deck's
        // last slide, not to slide 4; in the other cases it gives the first visible one, such as 2
        // when 0 and 1 are hidden.
        EXPECT_EQ(editor.indexOfFirstSlideToPlay(), c.hidden.size() == 5 ? int32_t(deck.GetSlideCount()) - 1 : c.first);
        screen.play();
        if (c.shown.empty()) {
            // Play ends at once with the last slide left.
            screen.harness().advance(1.5);
            EXPECT_EQ(editor._playState, 0);
            EXPECT_EQ(screen.shownIndex(), int32_t(deck.GetSlideCount()) - 1);
            continue;
        }
        EXPECT_EQ(screen.shownIndex(), c.shown.front());
        // A swipe right on the first shown does nothing.
        editor.swipeRightGestureRecognizer(nullptr);
        EXPECT_EQ(screen.shownIndex(), c.shown.front());
        EXPECT_EQ(editor._playState, 2);
        // With slides 0 and 1 hidden the show starts on 2 and two swipes reach 3 and 4. No time is
        // advanced between swipes, because a swipe moves at once and leaves no transition to wait
        // for.
        for (size_t k = 1; k < c.shown.size(); ++k) {
            editor.swipeLeftGestureRecognizer(nullptr);
            EXPECT_EQ(screen.shownIndex(), c.shown[k]);
        }
        // Past the last shown: the editor, on the last one played.
        editor.swipeLeftGestureRecognizer(nullptr);
        // Checked without advancing: the play state returns to 0 within the swipe itself, not at
        // the end of a fade.
        EXPECT_EQ(editor._playState, 0);
        // With slide 4 and the later ones hidden, the last slide played is 3. The strip goes
        // there, while the slide view is left on the deck's last slide, which the next check
        // expects.
        EXPECT_EQ(screen.selected(), c.shown.back()) << "the strip on the last slide played";
        EXPECT_EQ(screen.shownIndex(), int32_t(deck.GetSlideCount()) - 1) << "the last slide is left shown";
    }
}

TEST(SlideShow, TapsRunTransitionsAndBuildsSwipesNeither)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ShowScreen screen(kPad, kTransitions);
    PresentationViewController& editor = screen.editor();
    screen.play();
    screen.settle();
    // Clears slide 0's steps so that the next tap is sure to be a move and not a build.
    while (screen.slide().animationsPending())
        screen.tap(), screen.settle();
    // A tap moves on with the transition; a tap during it cuts it short
    // and goes on with the slide's step or the next slide.
    screen.tap();
    EXPECT_EQ(screen.shownIndex(), 1);
    EXPECT_TRUE(editor.transitionPlayer().transitionsRunning());
    screen.tap();
    // The second tap may leave slide 1 showing with its transition cut, or go straight on to slide
    // 2 and start that slide's transition. Both are right, so the check rules out just the first
    // transition still running over slide 1.
    EXPECT_FALSE(editor.transitionPlayer().transitionsRunning() && screen.shownIndex() == 1);
    screen.settle();
    // A swipe left: no transition, no scheduler; the next tap moves on at
    // once, with a transition.
    const int32_t before = screen.shownIndex();
    editor.swipeLeftGestureRecognizer(nullptr);
    EXPECT_EQ(screen.shownIndex(), before + 1);
    EXPECT_FALSE(editor.transitionPlayer().transitionsRunning());
    // A slide reached by a swipe has no schedule, so it has no steps waiting and the following tap
    // can move on immediately.
    EXPECT_EQ(screen.slide().animationScheduler(), nullptr);
    screen.tap();
    EXPECT_EQ(screen.shownIndex(), before + 2);
    EXPECT_TRUE(editor.transitionPlayer().transitionsRunning());
    // Keys: Left is a swipe right, Escape ends the show.
    editor.handleKeyCommand(UIKeyCommand::ForName(" "));
    // Space arrives while the transition to before + 2 is still running, so it cuts that short and
    // goes on to before + 3 in the same stroke.
    EXPECT_EQ(screen.shownIndex(), before + 3) << "Space is the tap";
    screen.settle();
    editor.handleKeyCommand(UIKeyCommand::ForName("Left"));
    editor.handleKeyCommand(UIKeyCommand::ForName("Left"));
    // Two strokes of Left go back two whole slides, from before + 3 to before + 1, with no builds
    // replayed on the way.
    EXPECT_EQ(screen.shownIndex(), before + 1);
    editor.handleKeyCommand(UIKeyCommand::ForName("Escape"));
    EXPECT_EQ(editor._playState, 0);
}

TEST(SlideShow, BuildStepsTakeOneTapEach)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ShowScreen screen(kPad, kBuilds);
    PresentationDocument& deck = screen.deck();
    PresentationViewController& editor = screen.editor();
    // The first slide with three or more on-tap steps, played first.
    const auto [built, taps] = FirstBuiltSlide(screen);
    ASSERT_GE(built, 0) << "a slide with three steps";
    // Leaves the built slide and its follower, so the show starts right on the slide under test
    // and has one slide to move to afterwards.
    PlayOnly(screen, built, 2);
    screen.play();
    screen.settle();
    ASSERT_EQ(screen.shownIndex(), built);
    ASSERT_TRUE(screen.slide().animationScheduler());
    // The number of taps came from the probe's schedule, so this also checks that the show splits
    // the slide into the same steps. After the last one nothing may be pending.
    for (uint32_t k = 0; k < taps; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(screen.slide().animationsPending());
        screen.tap();
        EXPECT_EQ(screen.shownIndex(), built) << "a step, not the next slide";
        screen.settle();
    }
    EXPECT_FALSE(screen.slide().animationsPending());
    screen.tap();
    // Slide built + 1 exists unless the built slide closes the deck, in which case the same tap
    // ends the show.
    if (built + 1 < int32_t(deck.GetSlideCount()))
        EXPECT_EQ(screen.shownIndex(), built + 1);
    else
        EXPECT_EQ(editor._playState, 0);

    // 100 taps at once end the show without harm.
    for (int k = 0; k < 100; ++k)
        editor.singleTapGestureRecognizer(nullptr);
    screen.harness().advance(1.5);
    EXPECT_EQ(editor._playState, 0);
}

TEST(SlideShow, LetterboxByTheAspectRatio)
{
    struct Case {
        double slideW, slideH, screenW, screenH;
        GraphicsRect expected;
    } const cases[] = {
        { 16, 9, 1024, 768, { 0, 96, 1024, 576 } }, // 16:9 on 4:3: bands above and below
        { 4, 3, 1920, 1080, { 240, 0, 1440, 1080 } }, // 4:3 on 16:9: bands at the sides
        { 4, 3, 1024, 768, { 0, 0, 1024, 768 } },
        { 10, 7.5, 1280, 720, { 160, 0, 960, 720 } },
    };
    for (const Case& c : cases) {
        // The ratio is height over width. For 16:9 on 1024 x 768 it is 0.5625: the full width
        // gives a height of 576, and (768 - 576) / 2 = 96 is the band. For 4:3 on 1920 x 1080 the
        // height decides: 1080 / 0.75 = 1440, with bands of 240.
        const GraphicsRect r = PresentationViewController::trimAwayUnuseableSpaceFromDisplayArea(
            { 0, 0, c.screenW, c.screenH }, c.slideH / c.slideW);
        EXPECT_NEAR(r.x, c.expected.x, 1e-9);
        EXPECT_NEAR(r.y, c.expected.y, 1e-9);
        EXPECT_NEAR(r.width, c.expected.width, 1e-9);
        EXPECT_NEAR(r.height, c.expected.height, 1e-9);
    }
    // Zero sizes and bad ratios give an empty rectangle, never NaN.
    for (double ratio : { 0.0, -1.0, double(NAN), double(INFINITY) }) {
        // Here the area is good and the ratio is not. An exact 0 is expected, which also fails for
        // NaN, as NaN compares equal to nothing.
        const GraphicsRect r
            = PresentationViewController::trimAwayUnuseableSpaceFromDisplayArea({ 0, 0, 100, 100 }, ratio);
        EXPECT_EQ(r.width, 0);
    }
    // The opposite case: a usable ratio with an area of no size.
    EXPECT_EQ(PresentationViewController::trimAwayUnuseableSpaceFromDisplayArea({ 0, 0, 0, 0 }, 0.75).width, 0);
}

TEST(SlideShow, ExternalDisplayFollowsThePlay)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ShowScreen screen(kPad, kTransitions);
    PresentationViewController& editor = screen.editor();
    screen.play();
    screen.settle();
    // With the builds played, the tap after the connect moves to a new slide, and that move is
    // what puts a slide on the display.
    screen.playBuilds();
    // A connect during play: the window 0.1 s later, the next slide there
    // letterboxed on black.
    RefPtr<UIScreen> outside = screen.harness().connectScreen({ 1024, 768 }, { { { 1280, 720 } } });
    ASSERT_TRUE(outside);
    // The first wait ends at 0.05 s and the second at 0.15 s, one on each side of the 0.1 s delay
    // before the window is made.
    screen.harness().advance(0.05);
    EXPECT_FALSE(editor._externalWindow) << "not before 0.1 s";
    screen.harness().advance(0.1);
    ASSERT_TRUE(editor._externalWindow);
    EXPECT_EQ(&editor._externalWindow->screen(), outside.get());
    EXPECT_TRUE(editor._playInExternalScreen);
    screen.tap();
    ASSERT_TRUE(editor._externalSingleSlideView);
    // The tag marks the slide view in the external window; the presenter's external slide is
    // expected to carry the same one.
    EXPECT_EQ(editor._externalSingleSlideView->tag(), 555);
    EXPECT_EQ(editor._externalSingleSlideView->GetSlide(), screen.slide().GetSlide());
    const GraphicsRect letterbox = PresentationViewController::trimAwayUnuseableSpaceFromDisplayArea(
        { 0, 0, 1024, 768 }, editor.aspectRatioOfSlides());
    EXPECT_EQ(editor._externalSingleSlideView->frame().width, letterbox.width);
    EXPECT_EQ(editor._externalSingleSlideView->frame().y, letterbox.y);
    // The transition plays on both screens.
    EXPECT_TRUE(editor.transitionPlayer().transitionOver(*editor._externalSingleSlideView));
    EXPECT_TRUE(editor.transitionPlayer().transitionOver(screen.slide()));
    screen.settle();

    // A mode change resizes the window and the slide's letterbox.
    ASSERT_TRUE(screen.harness().setScreenMode(*outside, 1));
    screen.harness().advance(0.05);
    EXPECT_EQ(editor._externalWindow->frame().width, 1280);
    ASSERT_TRUE(editor._externalSingleSlideView);
    // The slide fills the full 720 points of height in the new mode, so any bands are at its
    // sides.
    EXPECT_EQ(editor._externalSingleSlideView->frame().height, 720);

    // Leaving play blanks the display.
    editor.doubleTapGestureRecognizer(nullptr);
    EXPECT_EQ(editor._playState, 0);
    // The window itself outlives the show, as its screen is still connected. Its slide view is
    // gone, which leaves the background as the one subview.
    ASSERT_TRUE(editor._externalWindow);
    EXPECT_FALSE(editor._externalSingleSlideView);
    EXPECT_EQ(editor._externalWindow->subviews().size(), 1u) << "the black background alone";

    // Play again, then a disconnect: play goes on on the device.
    screen.play();
    EXPECT_TRUE(editor._externalSingleSlideView);
    ASSERT_TRUE(screen.harness().disconnectScreen(*outside));
    screen.harness().advance(0.05);
    EXPECT_FALSE(editor._externalWindow);
    EXPECT_FALSE(editor._playInExternalScreen);
    screen.settle();
    screen.playBuilds();
    // Read after the steps have played, so that the next tap is a move and the difference is
    // exactly one slide.
    const int32_t before = screen.shownIndex();
    screen.tap();
    EXPECT_EQ(screen.shownIndex(), before + 1);
    EXPECT_EQ(editor._playState, 2);

    // Connected and gone 100 times, some between a connect and its
    // rebuild: no window outlives its screen.
    for (int k = 0; k < 100; ++k) {
        RefPtr<UIScreen> flicker = screen.harness().connectScreen({ 800, 600 });
        ASSERT_TRUE(flicker);
        // Odd rounds wait past the 0.1 s delay, so a window is built and then loses its screen.
        // Even rounds disconnect after 0.01 s, while the rebuild is still to come, and that late
        // rebuild must not bring a window up for a screen that is gone.
        screen.harness().advance(k % 2 ? 0.2 : 0.01);
        screen.harness().disconnectScreen(*flicker);
        screen.harness().advance(0.01);
    }
    // Longer than the connect delay, so a rebuild left over from the last round has fired before
    // the check.
    screen.harness().advance(0.3);
    // Either no window or one that is not shown is accepted; what counts is that nothing is
    // visible on a screen that has been removed.
    EXPECT_FALSE(editor._externalWindow && editor._externalWindow->isShownOnScreen());
    // Notices without a screen object change nothing.
    NotificationCenter::Default().Post(UIScreenDidDisconnectNotification(), nullptr, nullptr);
    NotificationCenter::Default().Post(UIScreenModeDidChangeNotification(), nullptr, nullptr);
    screen.harness().advance(0.2);
    EXPECT_EQ(editor._playState, 2);
}

TEST(SlideShow, BuildStepsPlayOnBothScreens)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ShowScreen screen(kPad, kTransitions);
    PresentationViewController& editor = screen.editor();
    RefPtr<UIScreen> outside = screen.harness().connectScreen({ 1280, 720 });
    ASSERT_TRUE(outside);
    // The window has to exist before Play is pressed, because the number of screens decides
    // whether the sheet appears.
    screen.harness().advance(0.2);
    ASSERT_TRUE(editor._externalWindow);
    editor._playInExternalScreen = true;
    // Two screens play on the device, the slides mirrored outside.
    editor.playPressed(editor._playButtonItem.get());
    EXPECT_FALSE(editor.presentedAlert());
    screen.harness().advance(1.05);
    EXPECT_EQ(editor._playState, 2);
    // Unlike a connect during play, a display already there when the show starts gets its slide
    // without waiting for a tap.
    ASSERT_TRUE(editor._externalSingleSlideView);
    // One scheduler drives the frames on both screens.
    EXPECT_EQ(editor._externalSingleSlideView->animationScheduler(), screen.slide().animationScheduler());
    // Disconnected while the editor is still alive, so that it can take its external window down
    // itself.
    screen.harness().disconnectScreen(*outside);
}

TEST(SlideShow, WatchRecordsAndRequests)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    WatchLog watch;
    ShowScreen screen(kPad, kBuilds);
    PresentationViewController& editor = screen.editor();
    const auto [built, taps] = FirstBuiltSlide(screen);
    ASSERT_GE(built, 0);
    // Keeps up to four slides from the built one on. The requests below go as far as built + 2, so
    // one more is left and no request here runs into the end of the show.
    PlayOnly(screen, built, 4);

    // The same record twice: stored once; one differing only in
    // "currentAnimation" stored too.
    Ref<Dictionary> record = editor.propertyListFromDurableStateAndUIState();
    editor.publishUserInterfaceAsModel(*record);
    editor.publishUserInterfaceAsModel(*record);
    // Also shows that loading the deck published nothing: the one entry is from the two calls
    // above.
    EXPECT_EQ(watch.stored.size(), 1u);
    // The same Dictionary object is changed in place and published again. Storing it a second time
    // shows that the screen compares contents and does not rely on the object being a different
    // one.
    record->Set(u"currentAnimation", Number::CreateInteger(1));
    editor.publishUserInterfaceAsModel(*record);
    EXPECT_EQ(watch.stored.size(), 2u);
    // A write the store does not confirm is tried again with the same
    // record.
    record->Set(u"currentAnimation", Number::CreateInteger(2));
    // The refused record must not be remembered as the last one stored, or the second publish
    // would pass for a repeat and be dropped. The count goes from 2 to 3 for the second call
    // alone.
    watch.refuse = true;
    editor.publishUserInterfaceAsModel(*record);
    watch.refuse = false;
    editor.publishUserInterfaceAsModel(*record);
    EXPECT_EQ(watch.stored.size(), 3u);

    // Requests while editing do nothing.
    KelmoAPI::resetWatchStateForTesting();
    // Each request carries a number, and one that repeats the last number is dropped. The tests
    // therefore increase it for each new request and reuse it on purpose to test a repeat.
    int64_t salt = 10;
    // The request is handed over first and acted on when the main loop runs, hence the short
    // advance. At 0.02 s a step or transition it started is still under way afterwards.
    auto request = [&](std::u16string_view text, int64_t number) {
        KelmoAPI::handleKelmoWearableRequestWithDictionary(WatchChannel::MakeRequest(text, number).get(), nullptr);
        screen.harness().advance(0.02);
    };
    request(WatchChannel::kNextSlide, ++salt);
    EXPECT_EQ(editor._playState, 0);

    screen.play();
    screen.settle();
    ASSERT_EQ(screen.shownIndex(), built);
    // Next with a step pending plays the step, not the next slide.
    ASSERT_TRUE(screen.slide().animationsPending());
    // Counted before the request because the slide stays the same; the consumed taps are what
    // shows that a step was played.
    const int32_t before = screen.slide().tapsConsumed();
    request(WatchChannel::kNextSlide, ++salt);
    EXPECT_EQ(screen.shownIndex(), built);
    EXPECT_EQ(screen.slide().tapsConsumed(), before + 1);
    screen.settle();
    while (screen.slide().animationsPending())
        screen.tap(), screen.settle();
    request(WatchChannel::kNextSlide, ++salt);
    EXPECT_EQ(screen.shownIndex(), built + 1);
    screen.settle();
    // A repeated salt does nothing; a new one moves on.
    request(WatchChannel::kNextSlide, salt);
    EXPECT_EQ(screen.shownIndex(), built + 1);
    while (screen.slide().animationsPending())
        screen.tap(), screen.settle();
    request(WatchChannel::kNextSlide, ++salt);
    EXPECT_EQ(screen.shownIndex(), built + 2);
    EXPECT_EQ(watch.current(watch.stored.size() - 1), built + 2);
    // Previous is a swipe right.
    request(WatchChannel::kPreviousSlide, ++salt);
    EXPECT_EQ(screen.shownIndex(), built + 1);
    // Going back takes the path of a swipe, so the slide changes without a transition.
    EXPECT_FALSE(editor.transitionPlayer().transitionsRunning());
    // Unknown texts, wrong types and missing keys are ignored.
    request(u"org.kelmo.wearable.watch.sideways", ++salt);
    // The request text is a Number instead of a string, with a fresh salt, so that it is the wrong
    // type and not a repeat that has it ignored.
    Ref<Dictionary> bad = Dictionary::Create();
    bad->Set(WatchChannel::kRequestKey, Number::CreateInteger(3));
    bad->Set(WatchChannel::kSaltKey, Number::CreateInteger(++salt));
    KelmoAPI::handleKelmoWearableRequestWithDictionary(bad.get(), nullptr);
    NotificationCenter::Default().Post(*String::Create(WatchChannel::kRequestNotice), nullptr, nullptr);
    // The exit request is meant for the presenter view. In a plain show it changes nothing, so the
    // state is still 2 below; the second-screen hand-over test shows it ending the presentation.
    request(WatchChannel::kShouldExit, ++salt);
    screen.harness().advance(0.1);
    EXPECT_EQ(screen.shownIndex(), built + 1);
    EXPECT_EQ(editor._playState, 2);

    // From another thread: acted on from the main loop, not on the caller.
    const int64_t threaded = ++salt;
    std::thread sender([threaded] {
        KelmoAPI::handleKelmoWearableRequestWithDictionary(
            WatchChannel::MakeRequest(WatchChannel::kNextSlide, threaded).get(), nullptr);
    });
    // Joined before the first check, so the request has been fully handed over by then. If the
    // slide had changed already, the work would have been done on the sender's thread.
    sender.join();
    EXPECT_EQ(screen.shownIndex(), built + 1) << "not before the main loop runs";
    screen.harness().advance(0.05);
    EXPECT_EQ(screen.shownIndex(), built + 2);
}

TEST(SlideShow, ViewOnlyPlaysAtOnce)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ShowScreen screen(kPhone, kHidden, true);
    PresentationViewController& editor = screen.editor();
    editor.playPressed(editor._playButtonItem.get());
    EXPECT_FALSE(editor.presentedAlert());
    // The state is 2 as soon as the button is handled; the slide view's play mode is checked after
    // the fade.
    EXPECT_EQ(editor._playState, 2);
    screen.harness().advance(1.05);
    EXPECT_TRUE(screen.slide().playMode());
    // The deck's hidden slides are left out on the way through.
    std::vector<int32_t> shown { screen.shownIndex() };
    // The bound ends the loop if the show does not. It must stay above the number of visible
    // slides in the deck, or the count below would come up short.
    for (int k = 0; k < 40 && editor._playState != 0; ++k) {
        editor.swipeLeftGestureRecognizer(nullptr);
        if (editor._playState != 0)
            shown.push_back(screen.shownIndex());
    }
    EXPECT_EQ(editor._playState, 0);
    for (int32_t index : shown)
        EXPECT_FALSE(screen.deck().FindSlideByIndex(uint32_t(index))->GetHidden()) << index;
    size_t visible = 0;
    for (uint32_t i = 0; i < screen.deck().GetSlideCount(); ++i)
        visible += !screen.deck().FindSlideByIndex(i)->GetHidden();
    // Each slide seen was visible, and there are as many as the deck has visible slides, so none
    // was left out or added on the way.
    EXPECT_EQ(shown.size(), visible);
}

TEST(SlideShow, GesturesDuringTheFadesAreHarmless)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ShowScreen screen(kPhone, kTransitions);
    PresentationViewController& editor = screen.editor();
    // Escape during the fade in: back to the editor, and the fade's end
    // starts no show.
    editor.handleKeyCommand(UIKeyCommand::ForName("F5"));
    ASSERT_TRUE(editor.presentedAlert());
    ASSERT_TRUE(editor.presentedAlert()->tapButtonWithTitle("Play Presentation"));
    // Half of the 1.0 s fade. Escape therefore comes while the fade's end is still scheduled, and
    // the 1.5 s further on passes the moment when it would have started the show.
    screen.harness().advance(0.5);
    editor.handleKeyCommand(UIKeyCommand::ForName("Escape"));
    EXPECT_EQ(editor._playState, 0);
    screen.harness().advance(1.5);
    EXPECT_EQ(editor._playState, 0);
    EXPECT_FALSE(editor._scrollingSlideList->isHidden());
    // Taps, swipes and a pinch while editing do nothing.
    const int32_t shown = screen.shownIndex();
    // The state is 0 here, and the play handlers must check it for themselves, because they are
    // called without a gesture recognizer deciding whether they apply.
    editor.singleTapGestureRecognizer(nullptr);
    editor.swipeLeftGestureRecognizer(nullptr);
    editor.pinchGestureRecognizer(nullptr);
    EXPECT_EQ(screen.shownIndex(), shown);
    EXPECT_EQ(editor._playState, 0);
    // A pinch during a transition ends the show with nothing left running.
    screen.play();
    screen.settle();
    // The steps are played first so that the tap starts a transition; the pinch then has to stop
    // it and drop the slide's schedule at the same time.
    screen.playBuilds();
    screen.tap();
    ASSERT_TRUE(editor.transitionPlayer().transitionsRunning());
    editor.pinchGestureRecognizer(nullptr);
    EXPECT_EQ(editor._playState, 0);
    EXPECT_FALSE(editor.transitionPlayer().transitionsRunning());
    EXPECT_EQ(screen.slide().animationScheduler(), nullptr);
    // Gives anything left scheduled by the cut transition time to fire while the editor still
    // exists, where it would show up in this test.
    screen.harness().advance(2);
}

TEST(SlideShow, AHostsShowClosesThroughThePrompt)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    // Straight into the show; its end closes the screen, never writing a
    // changed deck unasked: the close prompt comes first.
    ShowScreen screen(kPad, kTransitions, false, true);
    PresentationViewController& editor = screen.editor();
    screen.harness().advance(1.2);
    ASSERT_EQ(editor._playState, 2);
    // Marked as changed so that closing has something to ask about.
    screen.deck().SetDirty();
    editor.doubleTapGestureRecognizer(nullptr);
    EXPECT_EQ(editor._playState, 0);
    ASSERT_TRUE(editor.presentedAlert());
    // Either form of the close prompt will do; which one appears depends on whether the screen
    // offers Save As.
    EXPECT_TRUE(editor.presentedAlert()->tag() == kClosePromptTag
        || editor.presentedAlert()->tag() == kClosePromptWithSaveAsTag);
    EXPECT_TRUE(screen.deck().IsDirty()) << "nothing saved unasked";
    // Answers the prompt without closing or saving, so that the teardown does not meet an open
    // alert.
    editor.presentedAlert()->tapButtonWithTitle("Cancel");
    screen.harness().advance(0.5);
}

TEST(SlideShow, PlayOnLoadGoesStraightIntoTheShowAndEscapeReturnsToTheScreen)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (const Profile& profile : { kPad, kPhone }) {
        SCOPED_TRACE(profile.name);
        // The command line's show: no sheet asked, the fade begun at the load.
        ShowScreen screen(profile, kHidden, false, false, true);
        PresentationViewController& editor = screen.editor();
        EXPECT_FALSE(editor.presentedAlert());
        ASSERT_EQ(editor._playState, 2);
        screen.harness().advance(2.1);
        EXPECT_TRUE(screen.slide().playMode());
        EXPECT_TRUE(editor._scrollingSlideList->isHidden());
        // The deck may start with hidden slides, so the expected slide is asked of the editor
        // instead of being taken as 0.
        EXPECT_EQ(screen.shownIndex(), editor.indexOfFirstSlideToPlay());
        screen.settle();
        screen.playBuilds();
        screen.tap();
        screen.settle();
        EXPECT_EQ(screen.shownIndex(), editor.indexOfNextSlideToPlayFrom(editor.indexOfFirstSlideToPlay()));
        // Escape leaves play for the screen, which stays open, the deck as
        // it was.
        screen.harness().pressKey("Escape");
        screen.harness().advance(1.5);
        EXPECT_EQ(editor._playState, 0);
        EXPECT_FALSE(editor._scrollingSlideList->isHidden());
        EXPECT_FALSE(editor.presentedAlert());
        // Still the initial value, so the ended callback has not run. This is where playOnLoad
        // differs from a host's show, whose end asks to close the screen.
        EXPECT_EQ(screen.ended(), -1);
        EXPECT_FALSE(screen.deck().IsDirty());
        // Play asked once: a second load of the screen's views plays nothing.
        screen.harness().advance(2);
        EXPECT_EQ(editor._playState, 0);
    }
}

TEST(SlideShow, TouchesOnTheSlideAreThePlayGestures)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ShowScreen screen(kPad, kTransitions);
    PresentationViewController& editor = screen.editor();
    screen.play();
    screen.settle();
    screen.playBuilds();
    // The frame is in the superview's coordinates, so the centre is converted from there. A null
    // target asks for window coordinates, which the harness takes for touches.
    const GraphicsRect f = screen.slide().frame();
    const GraphicsPoint centre
        = screen.slide().superview()->convertPointToView({ f.x + f.width / 2, f.y + f.height / 2 }, nullptr);
    // A tap moves on; a double tap ends the show; a pinch does too.
    screen.harness().tap(centre);
    screen.harness().advance(0.5);
    screen.settle();
    EXPECT_EQ(screen.shownIndex(), 1);
    screen.harness().doubleTap(centre);
    screen.harness().advance(1.5);
    EXPECT_EQ(editor._playState, 0);
    screen.play();
    screen.harness().pinch(centre, 200, 100);
    screen.harness().advance(1.5);
    EXPECT_EQ(editor._playState, 0);
    // The window's Control + wheel, a pinch with no fingers, ends it too.
    screen.play();
    screen.settle();
    EXPECT_NE(editor._playState, 0);
    // The answer tells whether a view took the pinch: true during the show, and false further
    // down, once the editor has removed its play gestures. The factor 1 / 1.1 is a step of zooming
    // out.
    EXPECT_TRUE(screen.harness().window().sendPinch(centre, 1 / 1.1));
    screen.harness().advance(1.5);
    EXPECT_EQ(editor._playState, 0);
    // Back in the editor the gestures are gone: a tap plays nothing, and
    // the wheel's pinch is no one's (the window zooms the scroll view).
    screen.harness().tap(centre);
    screen.harness().advance(0.5);
    EXPECT_EQ(editor._playState, 0);
    // Refused, so the caller can use the wheel for zooming. A factor that is not a number is
    // refused as well.
    EXPECT_FALSE(screen.harness().window().sendPinch(centre, 1.1));
    EXPECT_FALSE(screen.harness().window().sendPinch(centre, std::nan("")));
}

// The presenter view's neighbours skip hidden slides and answer -1 past
// either end; a transition is asked of the slide's own record.
TEST(SlideShow, PresenterQueriesSkipHiddenSlides)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ShowScreen screen(kPad, kTransitions);
    PresentationViewController& editor = screen.editor();
    PresentationDocument& deck = screen.deck();
    const int32_t count = int32_t(deck.GetSlideCount());
    ASSERT_GE(count, 5);
    EXPECT_EQ(editor.nextSlideIndexGivenIndex(count - 1), -1) << "the last slide";
    EXPECT_EQ(editor.nextSlideIndexGivenIndex(0), 1);
    EXPECT_EQ(editor.previousSlideIndexGivenIndex(0), -1);
    // The two queries treat an index past the end differently: going back starts from the last
    // slide, while asking for the next one from count gives -1.
    EXPECT_EQ(editor.previousSlideIndexGivenIndex(count + 10), count - 1) << "past the end counts from the last";
    for (int32_t i : { -1, count })
        EXPECT_EQ(editor.nextSlideIndexGivenIndex(i), -1) << i;
    // Slides 3 on hidden: nothing after 2; slides 0 and 1 hidden: nothing
    // before 2.
    for (int32_t i = 3; i < count; ++i)
        deck.FindSlideByIndex(uint32_t(i))->SetHidden_(true);
    EXPECT_EQ(editor.nextSlideIndexGivenIndex(2), -1);
    EXPECT_EQ(editor.nextSlideIndexGivenIndex(1), 2);
    screen.hide({ 0, 1 });
    EXPECT_EQ(editor.previousSlideIndexGivenIndex(2), -1);
    // Just slide 2 is visible now, so the search from the last slide walks back over the hidden
    // ones until it gets there.
    EXPECT_EQ(editor.previousSlideIndexGivenIndex(count - 1), 2);
    for (int32_t i = 0; i < count; ++i)
        EXPECT_EQ(editor.transitionEffectRequiredToMoveToSlide(i),
            deck.FindSlideByIndex(uint32_t(i))->GetTransition() != nullptr);
    EXPECT_FALSE(editor.transitionEffectRequiredToMoveToSlide(-1));
    EXPECT_FALSE(editor.transitionEffectRequiredToMoveToSlide(count));
    // The loop above would also pass on a deck where no slide had a transition; this makes sure
    // that both answers were met.
    bool any = false;
    for (int32_t i = 0; i < count; ++i)
        any = any || editor.transitionEffectRequiredToMoveToSlide(i);
    EXPECT_TRUE(any) << "the transitions deck has transitions";

    // The strip's thumbnails, without the notes marker; none outside.
    screen.harness().advance(3);
    ASSERT_TRUE(editor.thumbnailForSlideAtIndex(0));
    // The same picture object as the strip's, so nothing is drawn again for the presenter view.
    EXPECT_EQ(editor.thumbnailForSlideAtIndex(0),
        editor._scrollingSlideList->slideObjectAtIndex(0)->thumbnailIgnoringNotesMarker());
    EXPECT_EQ(editor.thumbnailForSlideAtIndex(-1), nullptr);
    EXPECT_EQ(editor.thumbnailForSlideAtIndex(count), nullptr);

    // The show's slide pictures are let go when play ends.
    Ref<UIImage> picture = editor.referenceBlackImage();
    // Storing at index 2 makes the flag list three long, for slides 0 to 2. That is the size
    // looked for during play, and the end of the show has to empty both lists.
    SlideImageManager::sharedInstance().setImage(picture.get(), 2, SlideImageManager::kFlagSilent);
    // Shows the slides hidden above again, so that the show has its whole deck.
    for (int32_t i = 0; i < count; ++i)
        deck.FindSlideByIndex(uint32_t(i))->SetHidden_(false);
    screen.play();
    EXPECT_EQ(SlideImageManager::sharedInstance().flags().size(), 3u);
    editor.doubleTapGestureRecognizer(nullptr);
    EXPECT_EQ(editor._playState, 0);
    EXPECT_TRUE(SlideImageManager::sharedInstance().images().empty());
    EXPECT_TRUE(SlideImageManager::sharedInstance().flags().empty());
}

// The presenter view's picture of a slide after some taps: blank for no
// slide or no room, entrances shown once their step has played, a
// negative count as none.
TEST(SlideShow, ImageForSlideAtPositionPlaysItsTaps)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ShowScreen screen(kPad, kBuilds);
    PresentationViewController& editor = screen.editor();
    const GraphicsPixel offWhite { 231, 231, 231, 255 };
    struct Blank {
        const char* name;
        int32_t slide;
        GraphicsRect frame;
    } const blanks[] = {
        { "zero width", 0, { 0, 0, 0, 300 } },
        { "no slide", -1, { 0, 0, 400, 300 } },
        { "past the deck", int32_t(screen.deck().GetSlideCount()), { 0, 0, 400, 300 } },
        { "NaN frame", 0, { 0, 0, NAN, 300 } },
    };
    for (const Blank& b : blanks) {
        SCOPED_TRACE(b.name);
        // Starts at the opposite of the expected answer, so the call has to write it; the picture
        // helper below starts it at true for the same reason.
        bool wasBlank = false;
        Ref<UIImage> image = editor.imageForSlideAtPosition({ b.slide, 0 }, b.frame, 1, wasBlank);
        EXPECT_TRUE(wasBlank);
        // A blank picture is a single pixel whatever size was asked for, so a frame of no width or
        // NaN is never used for an allocation.
        ASSERT_EQ(image->GetCGImage().GetWidth(), 1);
        EXPECT_EQ(image->GetCGImage().GetPixels().at(0), offWhite);
    }
    const auto [built, taps] = FirstBuiltSlide(screen);
    ASSERT_GE(built, 0);
    // Gives the pixels by value, as the image is released when the lambda returns. A frame 200
    // wide at scale 2 makes 400 pixels. The pictures are compared whole, so drawing the same slide
    // at the same tap has to give the same bytes.
    auto picture = [&](int32_t tap) {
        bool wasBlank = true;
        Ref<UIImage> image = editor.imageForSlideAtPosition({ built, tap }, { 0, 0, 200, 150 }, 2, wasBlank);
        EXPECT_FALSE(wasBlank);
        EXPECT_EQ(image->GetCGImage().GetWidth(), 400);
        return image->GetCGImage().GetPixels();
    };
    const auto none = picture(0);
    EXPECT_EQ(picture(-1), none) << "a negative tap count plays nothing";
    EXPECT_NE(picture(1), none) << "the first step's entrance shown";
    EXPECT_NE(picture(int32_t(taps)), picture(1));
    EXPECT_EQ(picture(int32_t(taps) + 5), picture(int32_t(taps))) << "taps past the last step change nothing";
    // The editor's own slide view keeps its schedule.
    EXPECT_EQ(editor._playState, 0);
}

// Stopping one slide view stops its builds and its transition, and leaves
// the other screen's transition running.
TEST(SlideShow, StoppingOneSlideViewLeavesTheOther)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ShowScreen screen(kPad, kTransitions);
    PresentationViewController& editor = screen.editor();
    RefPtr<UIScreen> outside = screen.harness().connectScreen({ 1280, 720 });
    ASSERT_TRUE(outside);
    screen.harness().advance(0.2);
    screen.play();
    screen.settle();
    while (screen.slide().animationsPending())
        screen.tap(), screen.settle();
    // The handler is called without the short advance of tap(), so both transitions have only just
    // begun.
    editor.singleTapGestureRecognizer(nullptr);
    ASSERT_TRUE(editor._externalSingleSlideView);
    // Keeps the view at hand for the checks after the stop. The stop ends what runs on the view
    // and leaves the view itself in place.
    SingleSlideView& external = *editor._externalSingleSlideView;
    ASSERT_TRUE(editor.transitionPlayer().transitionOver(external));
    ASSERT_TRUE(editor.transitionPlayer().transitionOver(screen.slide()));
    editor.stopAnimationsAndTransitionsOnSlide(external);
    EXPECT_FALSE(editor.transitionPlayer().transitionOver(external));
    EXPECT_FALSE(external.animationScheduler());
    EXPECT_TRUE(editor.transitionPlayer().transitionOver(screen.slide())) << "the device's goes on";
    editor.stopAnimationsAndTransitionsOnSlide(screen.slide());
    EXPECT_FALSE(editor.transitionPlayer().transitionsRunning());
    EXPECT_FALSE(screen.slide().animationScheduler());
    // Twice, and on a view with nothing running: nothing happens.
    editor.stopAnimationsAndTransitionsOnSlide(screen.slide());
    screen.settle();
    EXPECT_EQ(editor._playState, 2);
}

// The presenter view registered for a test, with a settings file of its
// own; both gone at the end.
class PresenterProgram {
public:
    // The settings root is changed before the presenter is registered, so that the orientation and
    // layout it saves go into the scratch folder. Tests that practise must create this before the
    // screen, or the play sheet has no "Practice Presentation" button.
    PresenterProgram()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/kelmo-handover-XXXXXX";
        if (mkdtemp(pattern.data()))
            m_root = pattern;
        OfficeFileManager::SetDefaultRoot(m_root);
        registerPresentersModeViewController();
    }
    ~PresenterProgram()
    {
        // Takes the registration out, so later tests see the sheet with Play and Cancel alone, as
        // the first slide show test expects.
        PresentersModeView::setMaker(nullptr);
        // The registration's slide view cache goes too: later tests of the
        // process make presenters over their own.
        PresentersModeViewController::setDefaultSlideViewCache(nullptr);
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    // Gives -99 when nothing has been saved or the value is not a number, which is apart from the
    // orientations 1, 3 and 4 used here.
    int64_t savedOrientation() const
    {
        OfficeFileManager::SetDefaultRoot(m_root);
        RefPtr<Object> value = OfficeFileManager::defaultManager().objectForKey(
            *String::Create(PresentersModeState::kPreferredOrientationKey));
        auto* number = DynamicCast<Number>(value.get());
        return number ? number->IntegerValue() : -99;
    }
    void saveOrientation(int64_t orientation) const
    {
        // Must run before the presenter starts, because the starting orientation is chosen then.
        // The layout is stored along with it as 0, so that the presenter opens with a known one.
        OfficeFileManager::defaultManager().setObject(
            Number::CreateInteger(orientation).get(), *String::Create(PresentersModeState::kPreferredOrientationKey));
        OfficeFileManager::defaultManager().setObject(
            Number::CreateInteger(0).get(), *String::Create(PresentersModeState::kLayoutTrayIconSelectedKey));
        OfficeFileManager::defaultManager().synchronize();
    }

private:
    std::string m_root;
};

// "Practice Presentation" from the play sheet.
bool Practise(ShowScreen& screen)
{
    PresentationViewController& editor = screen.editor();
    // Answers false when no sheet comes up, as with a second display, or when the sheet has no
    // practise button because no presenter is registered. Callers assert on it, since the
    // presenter they go on to use would be null.
    editor.playPressed(editor._playButtonItem.get());
    UIAlertView* sheet = editor.presentedAlert();
    if (!sheet || sheet->tag() != PresentationViewController::kPlayOrPractiseSheetTag)
        return false;
    if (sheet->buttonTitles().size() < 2 || !sheet->tapButtonWithTitle("Practice Presentation"))
        return false;
    screen.harness().advance(0.5);
    return true;
}

PresentersModeViewController* Presenter(PresentationViewController& editor)
{
    // Null when no presenter is up or the controller is of another type. A restart replaces the
    // presenter, so tests ask again after each one instead of keeping the pointer.
    return dynamic_cast<PresentersModeViewController*>(editor._presentersModeViewController.get());
}

TEST(PresenterHandOver, PractiseHandsTheDeviceOverAndReturnsToTheEditor)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (const Profile& profile : { kPad, kPhone }) {
        SCOPED_TRACE(profile.name);
        PresenterProgram program;
        ShowScreen screen(profile, kTransitions);
        PresentationViewController& editor = screen.editor();
        editor.selectAdjacentSlide(1);
        editor.selectAdjacentSlide(1);
        screen.harness().advance(3);
        ASSERT_EQ(screen.selected(), 2);
        // Kept to show that the slide view built after the exit is laid out like the one that was
        // taken away.
        const GraphicsRect slideFrame = editor._singleSlideView->frame();
        ASSERT_TRUE(Practise(screen));
        // Practising is state 1; a show, with or without a presenter on the device, is state 2.
        EXPECT_EQ(editor._playState, 1);
        EXPECT_FALSE(editor._singleSlideView) << "the editor's slide views are gone";
        ASSERT_TRUE(editor._presentersModeState);
        PresentersModeViewController* presenter = Presenter(editor);
        ASSERT_TRUE(presenter);
        // The editor serves the presenter in two roles, as its protocol and as the source of the
        // slide pictures. Both links have to be cut on the way out.
        EXPECT_EQ(presenter->presentersModeProtocol(), &editor);
        EXPECT_EQ(presenter->presentersModeState(), editor._presentersModeState.get());
        EXPECT_EQ(SlideImageManager::sharedInstance().imageSource(), &editor);
        auto* fixed = dynamic_cast<FixedOrientationViewController*>(editor._fixedOrientationController.get());
        ASSERT_TRUE(fixed);
        EXPECT_EQ(fixed->presentedViewController(), presenter);
        EXPECT_TRUE(presenter->isVisible());
        if (profile.screen.idiom == UIUserInterfaceIdiom::kPad) {
            // Landscape left before: kept, saved.
            EXPECT_EQ(editor._startingOrientation, 3);
            EXPECT_EQ(fixed->mask(), kOrientationMaskLandscape);
            EXPECT_EQ(program.savedOrientation(), 3);
        } else {
            EXPECT_EQ(editor._startingOrientation, 1) << "portrait by default";
            EXPECT_EQ(fixed->mask(), kOrientationMaskPortrait);
        }

        // Stepping through the protocol skips hidden slides, once the
        // presenter's slides are loaded from the cache and the first
        // slide's builds are shown.
        screen.hide({ 1 });
        screen.harness().advance(3);
        // Slide 0 may have several build steps, and each advance plays one, so the loop goes on
        // until the slide changes. Ten rounds bound it. With slide 1 hidden the next slide is 2.
        for (int step = 0; step < 10 && presenter->presentersModeState()->currentSlidePositioning().slideIndex == 0;
             ++step) {
            presenter->advanceCurrentSlide();
            screen.harness().advance(2);
        }
        EXPECT_EQ(presenter->presentersModeState()->currentSlidePositioning().slideIndex, 2);
        presenter->gotoPreviousSlide();
        screen.harness().advance(2);
        EXPECT_EQ(presenter->presentersModeState()->currentSlidePositioning().slideIndex, 0);
        // The window's keys reach the presenter, not the editor behind it.
        for (int step = 0; step < 10 && presenter->presentersModeState()->currentSlidePositioning().slideIndex == 0;
             ++step) {
            screen.harness().pressKey("Right");
            screen.harness().advance(2);
        }
        EXPECT_EQ(presenter->presentersModeState()->currentSlidePositioning().slideIndex, 2);
        screen.harness().pressKey("Left");
        screen.harness().advance(2);
        EXPECT_EQ(presenter->presentersModeState()->currentSlidePositioning().slideIndex, 0);
        // Keys the presenter has no use for leave the slides behind it be.
        const size_t slides = screen.deck().GetSlideCount();
        // In the editor Delete would remove the selected slide and F5 would start play. The slide
        // count and the state show that neither key got through to it.
        screen.harness().pressKey("Delete");
        screen.harness().pressKey("F5");
        screen.harness().advance(1);
        EXPECT_EQ(screen.deck().GetSlideCount(), slides);
        EXPECT_EQ(editor._playState, 1);

        // Done: the editor as it was, in state 0.
        Ref<PresentersModeState> state = *editor._presentersModeState;
        presenter->presentersModeExitResponse(true);
        screen.harness().advance(2);
        EXPECT_EQ(editor._playState, 0);
        EXPECT_FALSE(editor._presentersModeViewController);
        EXPECT_FALSE(editor._fixedOrientationController);
        EXPECT_EQ(editor._presentersModeState.get(), state.get()) << "the state stays";
        EXPECT_EQ(editor.presentedViewController(), nullptr);
        EXPECT_EQ(SlideImageManager::sharedInstance().imageSource(), nullptr);
        ASSERT_TRUE(editor._singleSlideView);
        EXPECT_FALSE(editor._singleSlideView->playMode());
        // The strip is back on the slide chosen before practising, whatever the presenter had
        // moved to.
        EXPECT_EQ(screen.selected(), 2);
        EXPECT_EQ(screen.shownIndex(), 2);
        EXPECT_EQ(editor._singleSlideView->frame().width, slideFrame.width);
        EXPECT_EQ(editor._singleSlideView->frame().x, slideFrame.x);
        EXPECT_FALSE(editor._scrollingSlideList->isHidden());
        EXPECT_TRUE(editor._thumbnailsEnabled);
        EXPECT_EQ(SingleSlideViewManager::sharedInstance().presentationDoc(), nullptr) << "the cache stopped";
    }
}

TEST(PresenterHandOver, StartingOrientations)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    struct Case {
        const char* name;
        const Profile& profile;
        UIInterfaceOrientation before;
        int64_t saved; // 0: nothing saved
        // Orientations as numbers: 1 is portrait, 3 landscape left and 4 landscape right. The pad
        // keeps a landscape it is already in, takes 4 from portrait and ignores a saved portrait;
        // the phone follows what was saved.
        int64_t starts;
    };
    const Case cases[] = {
        { "pad in landscape right", kPad, UIInterfaceOrientation::kLandscapeRight, 0, 4 },
        { "pad in portrait", kPad, UIInterfaceOrientation::kPortrait, 0, 4 },
        { "pad with portrait saved", kPad, UIInterfaceOrientation::kLandscapeLeft, 1, 3 },
        { "phone with landscape saved", kPhone, UIInterfaceOrientation::kPortrait, 3, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PresenterProgram program;
        if (c.saved)
            program.saveOrientation(c.saved);
        ShowScreen screen(c.profile, kTransitions);
        // Turned after the screen is built, since ShowScreen sets the profile's own orientation,
        // and before Practise, which is when the editor notes the orientation to return to.
        UIScreen::mainScreen().setOrientation(c.before);
        ASSERT_TRUE(Practise(screen));
        PresentationViewController& editor = screen.editor();
        EXPECT_EQ(editor._startingOrientation, c.starts);
        EXPECT_EQ(editor._returningOrientation, int64_t(c.before));
        auto* fixed = dynamic_cast<FixedOrientationViewController*>(editor._fixedOrientationController.get());
        ASSERT_TRUE(fixed);
        EXPECT_EQ(fixed->mask(), c.starts == 1 ? kOrientationMaskPortrait : kOrientationMaskLandscape);
        EXPECT_EQ(int64_t(fixed->orientation()), c.starts);
        // On the pad the orientation chosen is written back: with portrait saved and the screen in
        // landscape left, the saved 1 becomes 3.
        if (c.profile.screen.idiom == UIUserInterfaceIdiom::kPad) {
            EXPECT_EQ(program.savedOrientation(), c.starts);
        }
        Presenter(editor)->presentersModeExitResponse(true);
        screen.harness().advance(2);
        EXPECT_EQ(editor._playState, 0);
    }
}

TEST(PresenterHandOver, ARestartKeepsThePassedState)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    PresenterProgram program;
    ShowScreen screen(kPhone, kTransitions);
    PresentationViewController& editor = screen.editor();
    ASSERT_TRUE(Practise(screen));
    // A counted reference keeps the replaced presenter alive, so that it can be asked below
    // whether it has let go of the editor.
    RefPtr<PresentersModeViewController> first = Presenter(editor);
    ASSERT_TRUE(first);
    // A separate object with a position of its own. The editor and the new presenter must both
    // hold this very object, which the pointer comparisons check, or they would work on different
    // positions.
    Ref<PresentersModeState> passed = editor._presentersModeState->shallowCopy();
    passed->setCurrentSlidePositioning({ 3, 0 });
    editor.bootstrapReplacementViewControllerWithState(*passed, 3);
    screen.harness().advance(1);
    PresentersModeViewController* second = Presenter(editor);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first.get());
    EXPECT_EQ(first->presentersModeProtocol(), nullptr) << "the old view let go of the screen";
    EXPECT_EQ(second->presentersModeProtocol(), &editor);
    EXPECT_EQ(editor._presentersModeState.get(), passed.get());
    EXPECT_EQ(second->presentersModeState(), passed.get());
    EXPECT_EQ(SlideImageManager::sharedInstance().imageSource(), &editor);
    auto* fixed = dynamic_cast<FixedOrientationViewController*>(editor._fixedOrientationController.get());
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->mask(), kOrientationMaskLandscape);
    EXPECT_EQ(fixed->presentedViewController(), second);
    // The new presenter sits in one fixed-orientation screen directly over the editor; the old one
    // must not be left underneath, or the exit would uncover it.
    EXPECT_EQ(editor.presentedViewController(), fixed) << "one fixed-orientation screen";
    // False is the answer for staying and must leave everything running; true right after it ends
    // the same presenter.
    second->presentersModeExitResponse(false);
    EXPECT_EQ(editor._playState, 1) << "staying";
    second->presentersModeExitResponse(true);
    screen.harness().advance(2);
    EXPECT_EQ(editor._playState, 0);
    EXPECT_EQ(editor.presentedViewController(), nullptr);
}

// On the phone, "Slides only" from the presenter's layout tray re-creates
// the presenter through the presentation screen in landscape: the screen
// and the window turn, the slide and the clocks stay; the first layout
// goes back to portrait; a second request while one is on its way leaves
// one presenter; the editor comes back in the orientation it had.
TEST(PresenterHandOver, ALayoutOfTheOtherOrientationReCreatesThePresenterTurned)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    PresenterProgram program;
    ShowScreen screen(kPhone, kTransitions);
    PresentationViewController& editor = screen.editor();
    UITestHarness& harness = screen.harness();
    const GraphicsRect window = harness.window().frame();
    ASSERT_LT(window.width, window.height);
    ASSERT_TRUE(Practise(screen));
    harness.advance(3);
    RefPtr<PresentersModeViewController> first = Presenter(editor);
    ASSERT_TRUE(first);
    first->advanceCurrentSlide();
    harness.advance(2);
    // Holds the slide and the step within it, so the checks after each turn show that neither is
    // lost when the presenter is made anew.
    const PresentersModeSlidePositioning at = first->presentersModeState()->currentSlidePositioning();
    // The point is given in the view's own coordinates, so just the frame's size is used and not
    // its origin.
    auto tap = [&](UIView& view) {
        const GraphicsRect f = view.frame();
        harness.tap(harness.pointInView(view, { f.width / 2, f.height / 2 }));
        harness.advance(0.1);
    };
    // The layout icons are in the tray, so it has to be opened before one of them can be tapped.
    tap(*first->layoutButton());
    ASSERT_TRUE(first->presentersModeState()->layoutButtonActivated());
    tap(*first->layoutIconViews()[kLayoutSlidesOnly]);
    harness.advance(1);
    RefPtr<PresentersModeViewController> second = Presenter(editor);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->presentersModeProtocol(), nullptr);
    EXPECT_TRUE(UIScreen::mainScreen().isLandscape());
    // A quarter turn: the window's new width is its old height, and the other way round.
    EXPECT_EQ(harness.window().frame().width, window.height);
    EXPECT_EQ(harness.window().frame().height, window.width);
    EXPECT_EQ(second->view()->frame().width, window.height) << "the presenter fills the turned window";
    auto* fixed = dynamic_cast<FixedOrientationViewController*>(editor._fixedOrientationController.get());
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->mask(), kOrientationMaskLandscape);
    EXPECT_EQ(fixed->presentedViewController(), second.get());
    EXPECT_EQ(second->presentersModeState()->currentSlidePositioning(), at);
    EXPECT_EQ(second->presentersModeState()->layoutTrayIconSelected(), kLayoutSlidesOnly);
    EXPECT_EQ(program.savedOrientation(), 4);

    // Back to portrait with the first layout.
    tap(*second->layoutCaptions()[kLayoutTimeSlidesAndNotes]);
    harness.advance(1);
    RefPtr<PresentersModeViewController> third = Presenter(editor);
    ASSERT_TRUE(third);
    EXPECT_NE(third, second);
    EXPECT_FALSE(UIScreen::mainScreen().isLandscape());
    EXPECT_EQ(harness.window().frame().width, window.width);
    EXPECT_EQ(third->presentersModeState()->currentSlidePositioning(), at);

    // Two requests at once: the last one stands, one fixed screen shown.
    Ref<PresentersModeState> a = third->presentersModeState()->shallowCopy();
    Ref<PresentersModeState> b = third->presentersModeState()->shallowCopy();
    a->setLayoutTrayIconSelected(kLayoutSlidesOnly);
    // No time passes between the two requests, so the second comes while the first is still being
    // carried out. The first asks for landscape and the second for portrait, and the state of the
    // second is the one that must end up in use.
    editor.bootstrapReplacementViewControllerWithState(*a, 4);
    editor.bootstrapReplacementViewControllerWithState(*b, 1);
    harness.advance(1);
    ASSERT_TRUE(Presenter(editor));
    EXPECT_EQ(Presenter(editor)->presentersModeState(), b.get());
    EXPECT_EQ(editor.presentedViewController(), editor._fixedOrientationController.get());
    EXPECT_EQ(editor._fixedOrientationController->presentedViewController(), Presenter(editor));

    // A landscape presenter ended: the editor comes back in portrait.
    EXPECT_TRUE(b->layoutButtonActivated()) << "the open tray is kept";
    // The layout icon is needed next, so the tray is opened here if it was not kept open.
    if (!b->layoutButtonActivated())
        tap(*Presenter(editor)->layoutButton());
    tap(*Presenter(editor)->layoutIconViews()[kLayoutSlidesOnly]);
    harness.advance(1);
    EXPECT_TRUE(UIScreen::mainScreen().isLandscape());
    Presenter(editor)->presentersModeExitResponse(true);
    harness.advance(2);
    EXPECT_EQ(editor._playState, 0);
    EXPECT_FALSE(UIScreen::mainScreen().isLandscape());
    EXPECT_EQ(harness.window().frame().width, window.width);
}

TEST(PresenterHandOver, PlayWithASecondScreenStartsThePresenterAtOnce)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    PresenterProgram program;
    ShowScreen screen(kPad, kTransitions);
    PresentationViewController& editor = screen.editor();
    // With slide 0 hidden, the first slide on the display has to be slide 1.
    screen.hide({ 0 });
    RefPtr<UIScreen> outside = screen.harness().connectScreen({ 1280, 720 });
    ASSERT_TRUE(outside);
    screen.harness().advance(0.2);
    // The display must have its window before Play is pressed; with one screen the sheet would
    // come up instead.
    ASSERT_TRUE(editor._externalWindow);
    editor.playPressed(editor._playButtonItem.get());
    EXPECT_FALSE(editor.presentedAlert()) << "no question with two screens";
    EXPECT_EQ(editor._playState, 2);
    ASSERT_TRUE(Presenter(editor));
    // The first slide that is not hidden, alone in the external window.
    ASSERT_EQ(editor._externalWindow->subviews().size(), 1u);
    auto* shown = dynamic_cast<SingleSlideView*>(editor._externalWindow->subviews()[0]);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->tag(), 555);
    // The display has its slide at once, before the cache has been started, so the first view
    // cannot depend on the cache.
    EXPECT_EQ(shown->GetSlide(), screen.deck().FindSlideByIndex(1));
    const GraphicsRect letterbox = PresentationViewController::trimAwayUnuseableSpaceFromDisplayArea(
        { 0, 0, 1280, 720 }, editor.aspectRatioOfSlides());
    EXPECT_EQ(shown->frame().width, letterbox.width);
    EXPECT_EQ(shown->frame().x, letterbox.x);

    // The cache through the screen's services: the external views at the
    // letterbox, a slide then shown from the cache.
    int passes = 0;
    editor.startSlideViewCachingNotifyingWith(nullptr, { 0, 0, 400, 300 }, [&] { ++passes; });
    SingleSlideViewManager& cache = SingleSlideViewManager::sharedInstance();
    EXPECT_TRUE(cache.externalDisplayPresent());
    EXPECT_EQ(cache.preferredAreaForExternalScreen().width, letterbox.width);
    // The cache works through the deck in timed steps, so the wait grows with the deck: 0.03 s for
    // each slide and two more. For ten slides that is 0.36 s.
    screen.harness().advance(0.03 * (screen.deck().GetSlideCount() + 2));
    EXPECT_EQ(passes, 1);
    editor.presentOnExternalScreenSlideAtIndex(2);
    ASSERT_EQ(editor._externalWindow->subviews().size(), 1u);
    // The view in the window is the cached one itself, not a new one for the same slide.
    EXPECT_EQ(editor._externalWindow->subviews()[0], cache.externalEntryAtIndex(2));
    EXPECT_EQ(editor._externalWindow->subviews()[0]->tag(), 555);
    // An index outside the deck must neither empty the window nor add a second child.
    editor.presentOnExternalScreenSlideAtIndex(-1);
    EXPECT_EQ(editor._externalWindow->subviews().size(), 1u) << "always one child";

    // The paired watch's requests step the presenter and answer its exit.
    KelmoAPI::resetWatchStateForTesting();
    int64_t salt = 40;
    auto request = [&](std::u16string_view text) {
        KelmoAPI::handleKelmoWearableRequestWithDictionary(WatchChannel::MakeRequest(text, ++salt).get(), nullptr);
        screen.harness().advance(2);
    };
    PresentersModeState& state = *editor._presentersModeState;
    screen.harness().advance(3);
    ASSERT_EQ(state.presentersModeStatus(), kPresentersModeStatusPresenting);
    // Slide and step together, so that a build step on the same slide also counts as movement.
    auto position = [&] {
        return std::pair { state.currentSlidePositioning().slideIndex, state.currentSlidePositioning().tapIndex };
    };
    const auto first = position();
    request(WatchChannel::kNextSlide);
    EXPECT_NE(position(), first) << "next steps";
    // Plays the rest of the first slide's steps, if there are more, until the slide itself
    // changes; after ten requests the assertion below decides.
    for (int step = 0; step < 10 && position().first == first.first; ++step)
        request(WatchChannel::kNextSlide);
    ASSERT_GT(position().first, first.first);
    request(WatchChannel::kPreviousSlide);
    EXPECT_EQ(position().first, first.first) << "previous goes back a slide";
    // Brings up the exit question, which the watch can answer. Staying closes it and keeps state
    // 2, and the exit request that follows ends the presentation.
    Presenter(editor)->exitButtonPressed();
    request(WatchChannel::kShouldNotExit);
    EXPECT_FALSE(Presenter(editor)->exitAlertView()->isVisible()) << "stay closes the alert";
    EXPECT_EQ(editor._playState, 2);
    request(WatchChannel::kShouldExit);
    EXPECT_EQ(editor._playState, 0);
    EXPECT_EQ(cache.presentationDoc(), nullptr) << "the cache stopped";
    EXPECT_EQ(cache.totalNumberOfSlides(), 0);
    ASSERT_TRUE(screen.harness().disconnectScreen(*outside));
    screen.harness().advance(0.1);
}

TEST(PresenterHandOver, NotesServices)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ShowScreen screen(kPad, kTransitions);
    PresentationViewController& editor = screen.editor();
    Slide& slide = *screen.deck().FindSlideByIndex(1);
    // A notes document that exists but is empty has to count as no notes, otherwise the strip
    // would mark slides with nothing to read.
    PresentationHelper::SetNotesDocument(slide, PresentationHelper::CreateNotesDocument(u""));
    EXPECT_FALSE(editor.notesPresentInSlideAtIndex(1)) << "empty notes are not present";
    EXPECT_FALSE(editor.notesPresentInSlideAtIndex(-1));
    EXPECT_FALSE(editor.notesPresentInSlideAtIndex(int32_t(screen.deck().GetSlideCount())));
    // A slide without notes: an empty notes document to type into.
    Slide& bare = *screen.deck().FindSlideByIndex(2);
    PresentationHelper::SetNotesDocument(bare, nullptr);
    Ref<UIRichTextView> blank = UIRichTextView::initWithFrame({ 0, 0, 300, 200 });
    // The slide has no notes document at all, yet the view must get one, or there would be nothing
    // to type into.
    editor.updatePresenterNotesInView(blank, 2);
    auto* empty = dynamic_cast<EmbeddedDocument*>(blank->GetDocument());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->IsEmpty());

    Ref<UIRichTextView> notes = UIRichTextView::initWithFrame({ 0, 0, 300, 200 });
    editor.updatePresenterNotesInView(notes, 1);
    notes->SetDocument(PresentationHelper::CreateNotesDocument(u"Mention the footer").get());
    editor.updateNotesForSlideAtIndex(1, notes);
    EXPECT_TRUE(editor.notesPresentInSlideAtIndex(1));
    EmbeddedDocument* stored = PresentationHelper::GetNotesDocument(slide);
    ASSERT_TRUE(stored);
    // rfind with position 0 tests whether the text starts with the phrase, so a paragraph end
    // after it does no harm.
    EXPECT_EQ(PresentationHelper::GetNotesDocumentText(*stored)->UTF8().rfind("Mention the footer", 0), 0u);
    Ref<UIRichTextView> other = UIRichTextView::initWithFrame({ 0, 0, 300, 200 });
    editor.updatePresenterNotesInView(other, 1);
    // The view is given the slide's own notes document and not a copy.
    EXPECT_EQ(other->GetDocument(), stored);
    EXPECT_TRUE(editor._scrollingSlideList->slideObjectAtIndex(1)->slideNotesPresent());
    // Cleared in the presenter view: the strip's marker goes too.
    notes->SetDocument(PresentationHelper::CreateNotesDocument(u"").get());
    editor.updateNotesForSlideAtIndex(1, notes);
    EXPECT_FALSE(editor.notesPresentInSlideAtIndex(1));
    EXPECT_FALSE(editor._scrollingSlideList->slideObjectAtIndex(1)->slideNotesPresent());
    // Indexes outside the deck have to be ignored by the write, as they are by the query above.
    editor.updateNotesForSlideAtIndex(-1, notes);
    editor.updateNotesForSlideAtIndex(9999, notes);
}

// Hears the presenter's transitions on the external display.
class TransitionEnds final : public Object, public ViewTransitionDelegate {
public:
    void viewTransitionStopped(ViewTransition&, bool finished) override
    {
        // One entry for each end, with true for a transition that ran through and false for one
        // that was stopped. The length of the list shows whether an end was told twice.
        heard.push_back(finished);
        times.push_back(UIApplication::now());
    }
    std::vector<bool> heard;
    std::vector<double> times;
};

TEST(PresenterHandOver, ATransitionOnTheExternalDisplayEndsOnce)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    PresenterProgram program;
    ShowScreen screen(kPad, kTransitions);
    PresentationViewController& editor = screen.editor();
    RefPtr<UIScreen> outside = screen.harness().connectScreen({ 1280, 720 });
    ASSERT_TRUE(outside);
    screen.harness().advance(0.2);
    editor.playPressed(editor._playButtonItem.get());
    ASSERT_TRUE(Presenter(editor));
    editor.startSlideViewCachingNotifyingWith(nullptr, { 0, 0, 400, 300 }, [] {});
    screen.harness().advance(0.03 * (screen.deck().GetSlideCount() + 2));
    int32_t to = -1;
    // Starts at 1 because the run needs a slide before the target to come from, and stops at the
    // first slide with a transition.
    for (int32_t i = 1; i < int32_t(screen.deck().GetSlideCount()) && to < 0; ++i)
        if (editor.transitionEffectRequiredToMoveToSlide(i))
            to = i;
    ASSERT_GE(to, 1) << "the deck has a transition";
    SingleSlideViewManager& cache = SingleSlideViewManager::sharedInstance();
    // The view for the slide before the target. The run turns this same view to the new slide and
    // lays the transition over it, which is why its slide is the target's straight after the call.
    Ref<SingleSlideView> external = cache.singleSlideViewForExternalDisplaySlideAtIndex(to - 1, false);
    Ref<TransitionEnds> ends = adoptRef(new TransitionEnds());
    const double start = UIApplication::now();
    editor.executeTransitionsOnSingleSlideView(external, { to - 1, 0 }, to, ends.get());
    BuiltinTransition* running = editor.transitionPlayer().transitionOver(external);
    ASSERT_TRUE(running);
    // Read while the transition is running, as the player lets go of it at the end.
    const double duration = running->duration();
    EXPECT_EQ(external->GetSlide(), screen.deck().FindSlideByIndex(to));
    EXPECT_EQ(external->tag(), 555);
    ASSERT_EQ(editor._externalWindow->subviews().size(), 2u) << "the slide and its transition view";
    EXPECT_EQ(editor._externalWindow->subviews()[0], external.get());
    EXPECT_EQ(editor._scrollingSlideList->selectedSlideIndex(), to);
    // The wait covers the transition and the guard's half second, so an end must have been heard
    // by now, whichever of the two gave it.
    screen.harness().advance(duration + 0.5);
    ASSERT_EQ(ends->heard.size(), 1u) << "ended within its duration and the guard's half second";
    EXPECT_TRUE(ends->heard[0]);
    // Measured on the application's own clock, with a small allowance for rounding in the sums.
    EXPECT_LE(ends->times[0] - start, duration + 0.5 + 1e-6);
    screen.harness().advance(3);
    EXPECT_EQ(ends->heard.size(), 1u) << "once";
    EXPECT_EQ(editor._externalWindow->subviews().size(), 1u) << "the transition view taken away";

    // Nothing to run: out of range, no slide before, nobody hears.
    editor.executeTransitionsOnSingleSlideView(external, { -1, 0 }, to, ends.get());
    editor.executeTransitionsOnSingleSlideView(external, { 0, 0 }, 9999, ends.get());
    screen.harness().advance(3);
    EXPECT_EQ(ends->heard.size(), 1u);

    // A stop during the run: heard once, not finished.
    editor.executeTransitionsOnSingleSlideView(external, { to - 1, 0 }, to, ends.get());
    // Stopped with no time passed since the start, so the end is reported as not finished; the
    // wait after it shows that the guard does not report the same run again.
    editor.stopAnimationsAndTransitionsOnSlide(external);
    screen.harness().advance(3);
    ASSERT_EQ(ends->heard.size(), 2u);
    EXPECT_FALSE(ends->heard[1]);

    // The display removed mid-transition: the run still ends once.
    editor.executeTransitionsOnSingleSlideView(external, { to - 1, 0 }, to, ends.get());
    // The window goes away with the display while the run is on. The delegate still has to hear
    // one end, or a presenter waiting for it would stay stuck; whether it counts as finished is
    // left open here.
    ASSERT_TRUE(screen.harness().disconnectScreen(*outside));
    screen.harness().advance(3);
    EXPECT_EQ(ends->heard.size(), 3u);
    EXPECT_FALSE(editor._externalWindow);

    Presenter(editor)->presentersModeExitResponse(true);
    screen.harness().advance(2);
    EXPECT_EQ(editor._playState, 0);
}

TEST(PresenterHandOver, ClosingTheScreenStopsTheCache)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    PresenterProgram program;
    ShowScreen screen(kPad, kTransitions);
    PresentationViewController& editor = screen.editor();
    ASSERT_TRUE(Practise(screen));
    int passes = 0;
    // A second caching run with a counter of its own, so that the test can tell whether the pass
    // was completed.
    editor.startSlideViewCachingNotifyingWith(nullptr, { 0, 0, 400, 300 }, [&] { ++passes; });
    SingleSlideViewManager& cache = SingleSlideViewManager::sharedInstance();
    // The cast gives the address of the editor's protocol base, which is the pointer type the
    // cache holds.
    EXPECT_EQ(cache.presentersDelegate(), static_cast<PresentersModeProtocol*>(&editor));
    // Long enough for the cache to have begun, at about 0.03 s a slide, and too short for the
    // whole deck, so the close comes in the middle of a pass.
    screen.harness().advance(0.05);
    editor.doCancelDocument();
    screen.harness().advance(2);
    // Ample time for the rest of the pass, had it gone on; a counter still at 0 shows that closing
    // stopped it.
    EXPECT_EQ(passes, 0) << "the pass ended at its next step";
    EXPECT_EQ(cache.presentationDoc(), nullptr);
    EXPECT_EQ(cache.presentersDelegate(), nullptr) << "the cache lets go of the screen";
    EXPECT_EQ(SlideImageManager::sharedInstance().imageSource(), nullptr);
}

} // namespace slide_show_test
} // namespace kelmo
