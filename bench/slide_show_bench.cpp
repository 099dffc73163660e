// The slide show in the presentation editor at 1024 × 768 (the argument 1
// adds a 1920 × 1080 external window): from a tap to the next slide shown
// (the tap, one frame of the clock, the render of every screen: the
// transition started) on 45541_Footer.pptx, and from a tap to the next
// build group's first frame on alterman_security.pptx, against a two-frame
// budget of 33 ms, with kelmo play's path (a slide view per move, its
// scheduler, the transition from the two pictures) over the same decks as
// the floor in the same run; the 1.0 s entry (fade, then the zoom to the
// fitted slide) and the exit, each frame against 16 ms.

#include "App/Classes/Animations/SlideBuildPlayer.h"
#include "App/Classes/Animations/SlideTransitionPlayer.h"
#include "App/Classes/Animations/ViewAnimations.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using Clock = std::chrono::steady_clock;
// Seconds, the unit harness.advance takes, so one step of the harness clock is about 16.7 ms of
// show time.
constexpr double kFrame = 1.0 / 60;
const char* kTransitions = "/corpus/poi/slideshow/45541_Footer.pptx";
const char* kBuilds = "/corpus/poi/slideshow/alterman_security.pptx";

std::string DeckPath(const char* deck)
{
    // An unset or empty variable falls back to ../shared, which is relative to the working
    // directory. The deck constants begin with a slash, so plain joining gives
    // "../shared/corpus/poi/slideshow/45541_Footer.pptx".
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    return std::string(shared && *shared ? shared : "../shared") + deck;
}

DocumentOpenResult Open(const std::string& path)
{
    DocumentService::OpenRequest request;
    request.name = path;
    // The callback answers null, so the open has no password to offer.
    request.password = []() { return RefPtr<String>(); };
    return DocumentService::OpenFile(path, request);
}

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Samples in milliseconds. Both results are 0 when nothing was added: the mean would otherwise
// divide by zero, and max_element would give end(), which can't be dereferenced. Samples of 10, 20
// and 60 give a mean of 30 and a worst of 60.
struct Times {
    std::vector<double> ms;
    void add(double value) { ms.push_back(value); }
    double mean() const
    {
        double sum = 0;
        for (double v : ms)
            sum += v;
        return ms.empty() ? 0 : sum / double(ms.size());
    }
    double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// Every screen drawn once, as a frame shows them.
void RenderAll(UITestHarness& harness, UIScreen* outside)
{
    // DoNotOptimize makes the result count as used, so the compiler can't drop the render being
    // timed.
    benchmark::DoNotOptimize(harness.render(1));
    if (outside)
        benchmark::DoNotOptimize(harness.renderScreen(*outside));
}

// The editor over a deck, on the pad in landscape, with the external
// screen connected before play when asked.
// Effects of classes not built yet are left out, as kelmo play leaves them.
void QuietLookups()
{
    TransitionAndAnimationBase::setLookupReporter([](const std::string&) {});
}

// The harness is declared first and so destroyed last, after the controller and the screen that
// were set up through it.
struct Editor {
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<PresentationViewController> editor;
    RefPtr<UIScreen> outside;
    Editor(const char* deck, bool external)
    {
        QuietLookups();
        // The orientation is set before the bounds are read, so the window gets the size of the
        // turned screen.
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kLandscapeLeft);
        harness.window().setFrame(UIScreen::mainScreen().bounds());
        PresentationViewController::Setup setup;
        const std::string path = DeckPath(deck);
        // The path is captured by value because the controller may call this after the
        // constructor's local is gone.
        setup.open = [path](const String*) { return Open(path); };
        editor = PresentationViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"deck.pptx");
        editor->sheet = entry;
        editor->supportsAutoSave = false;
        harness.window().setRootViewController(editor.get());
        // Show time for the editor to come up and the deck to open; loaded() is asked only after
        // this.
        harness.advance(1.2);
        if (external) {
            outside = harness.connectScreen({ 1920, 1080 });
            harness.advance(0.2);
        }
    }
    ~Editor()
    {
        // The controller leaves the window while the harness is still alive, and one more second
        // runs what it left scheduled. The main screen is shared by the whole process, so its
        // orientation is put back for the next user.
        harness.window().setRootViewController(nullptr);
        harness.advance(1);
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
    }
    // More than one slide is required, since a single slide leaves no next slide to tap to. A null
    // document counts as not loaded.
    bool loaded() { return editor->presentationDocument() && editor->presentationDocument()->GetSlideCount() > 1; }
    void play()
    {
        // Pressing play may put up an alert with a choice; its button is then tapped by title.
        // With no alert there is nothing more to answer.
        editor->playPressed(editor->_playButtonItem.get());
        if (UIAlertView* sheet = editor->presentedAlert())
            sheet->tapButtonWithTitle("Play Presentation");
    }
    // True while the shown slide still has builds waiting, in which case a tap plays a build
    // instead of moving on. False when no slide view exists.
    bool pending() { return editor->_singleSlideView && editor->_singleSlideView->animationsPending(); }
};

// kelmo play's show over the same screens: a slide view made per move,
// its scheduler, the incoming slide's transition from the two pictures.
struct Floor {
    UITestHarness harness { UIScreenProfile::Tablet() };
    DocumentOpenResult opened;
    // Borrowed from opened.document, so it is valid only as long as opened is. Null when the open
    // failed; moveTo and makeView use it unchecked, and the benchmarks get here only after Editor
    // has loaded the same deck.
    PresentationDocument* deck = nullptr;
    RefPtr<UIScreen> outside;
    RefPtr<UIWindow> externalWindow;
    Ref<SlideTransitionPlayer> transitions = SlideTransitionPlayer::Create();
    RefPtr<SingleSlideView> view, externalView;
    RefPtr<ViewAnimationScheduler> scheduler;

    Floor(const char* deck_, bool external)
    {
        QuietLookups();
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kLandscapeLeft);
        harness.window().setFrame(UIScreen::mainScreen().bounds());
        harness.window().setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
        opened = Open(DeckPath(deck_));
        deck = opened.document ? opened.document->GetPresentation() : nullptr;
        if (external) {
            outside = harness.connectScreen({ 1920, 1080 });
            harness.advance(0);
            externalWindow = UIWindow::Create({ 0, 0, 1920, 1080 });
            externalWindow->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
            externalWindow->setScreen(*outside);
            externalWindow->setHidden(false);
        }
    }
    ~Floor()
    {
        // Views and animations are taken down while the windows and the deck they use still exist.
        stop();
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
    }
    // Transitions stop first, then each view's own animations; only then are the views detached
    // and released, and the scheduler goes last. Null views are passed over, so the first moveTo
    // can call this with nothing shown.
    void stop()
    {
        transitions->stopTransitions();
        for (RefPtr<SingleSlideView>* v : { &view, &externalView })
            if (*v) {
                (*v)->stopTransitionsAndAnimations();
                (*v)->removeFromSuperview();
                *v = nullptr;
            }
        scheduler = nullptr;
    }
    RefPtr<SingleSlideView> makeView(UIWindow& window, Slide& slide)
    {
        const GraphicsRect bounds = window.bounds();
        // A deck without a usable size is taken as 10 by 7.5, which also keeps the scale from
        // dividing by zero.
        const double sw = deck->GetSlideWidth() > 0 ? deck->GetSlideWidth() : 10;
        const double sh = deck->GetSlideHeight() > 0 ? deck->GetSlideHeight() : 7.5;
        // The smaller ratio fits the whole slide, and the frame centres it. A 10 by 7.5 slide in
        // 1920 by 1080 has ratios 192 and 144; 144 gives 1440 by 1080 at x = 240. In 1024 by 768
        // both are 102.4 and the slide fills the window.
        const double scale = std::min(bounds.width / sw, bounds.height / sh);
        RefPtr<SingleSlideView> made = SingleSlideView::initBasicWithFrame(
            { (bounds.width - sw * scale) / 2, (bounds.height - sh * scale) / 2, sw * scale, sh * scale }, sw);
        made->setPage(&slide);
        window.addSubview(*made);
        // Laid out at once, because moveTo goes on to prepare the scheduler and ask for the view's
        // picture without a frame in between.
        made->layoutFramesIfNeeded();
        return made;
    }
    void moveTo(uint32_t index, bool withTransition)
    {
        Slide* slide = deck->FindSlideByIndex(index);
        Slide* from = view ? view->GetSlide() : nullptr;
        // The outgoing slide and pictures must be read before stop(), which releases the views
        // they come from. They stay null when there is no transition or no earlier view.
        RefPtr<UIImage> fromImage = withTransition && view ? view->slideImage() : nullptr;
        RefPtr<UIImage> externalFromImage = withTransition && externalView ? externalView->slideImage() : nullptr;
        stop();
        view = makeView(harness.window(), *slide);
        if (externalWindow)
            externalView = makeView(*externalWindow, *slide);
        // One scheduler serves both screens, so it is prepared once both views exist; the external
        // one may be null.
        scheduler = prepareAnimationSchedulerForSlide(*view, externalView.get());
        if (!withTransition) {
            scheduler->run();
            return;
        }
        // A second reference keeps the scheduler alive through the transition calls.
        Ref<ViewAnimationScheduler> run = *scheduler;
        RefPtr<BuiltinTransition> device
            = transitions->runTransitionFromImage(fromImage, from, view->slideImage(), *slide, *view);
        if (externalView)
            transitions->runTransitionFromImage(
                externalFromImage, from, externalView->slideImage(), *slide, *externalView, true);
        // Only the main screen's transition decides here: if none was started, the builds run at
        // once. Otherwise this method leaves the scheduler unstarted.
        if (!device)
            run->run();
    }
};

void Report(benchmark::State& state, const Times& ours, const Times& floor)
{
    state.counters["taps"] = double(ours.ms.size());
    state.counters["mean_ms"] = ours.mean();
    state.counters["worst_ms"] = ours.worst();
    state.counters["floor_mean_ms"] = floor.mean();
    state.counters["floor_worst_ms"] = floor.worst();
    // Means of 24 ms and 12 ms give 2. A ratio of 0 means the floor has no usable samples.
    state.counters["ratio_to_floor"] = floor.mean() > 0 ? ours.mean() / floor.mean() : 0;
    state.counters["budget_ms"] = 33;
}

// A tap moving to the next slide, every slide of the deck in turn.
void BM_TapToNextSlide(benchmark::State& state)
{
    const bool external = state.range(0) != 0;
    Times ours, floor;
    for (auto _ : state) {
        Editor screen(kTransitions, external);
        if (!screen.loaded()) {
            state.SkipWithError("no deck (KELMO_SHARED_DIR)");
            return;
        }
        screen.play();
        // Runs past the 1.0 s fade and the 1.0 s zoom, so the first tap doesn't land in the entry.
        screen.harness.advance(2.1);
        UIScreen* outside = screen.outside.get();
        while (screen.editor->_playState != 0) {
            // Waiting builds are played out untimed, so that the timed tap below moves to another
            // slide.
            while (screen.pending())
                screen.editor->singleTapGestureRecognizer(nullptr), screen.harness.advance(6);
            const auto start = Clock::now();
            screen.editor->singleTapGestureRecognizer(nullptr);
            screen.harness.advance(kFrame);
            RenderAll(screen.harness, outside);
            // The state is checked after the tap, so the one that ends the show and leaves state 0
            // adds no sample.
            if (screen.editor->_playState == 2)
                ours.add(Since(start));
            // Untimed: lets the transition finish before the next tap.
            screen.harness.advance(6);
        }

        Floor show(kTransitions, external);
        // The first slide has no outgoing picture, so it is shown without a transition and isn't
        // timed.
        show.moveTo(0, false);
        for (uint32_t i = 1; i < show.deck->GetSlideCount(); ++i) {
            if (show.deck->FindSlideByIndex(i)->GetHidden())
                continue;
            // playerTap returns false once no build is left to start, which ends the loop; this
            // matches the draining done for the editor.
            while (show.scheduler && playerTap(*show.scheduler))
                show.harness.advance(6);
            const auto start = Clock::now();
            show.moveTo(i, true);
            show.harness.advance(kFrame);
            RenderAll(show.harness, show.outside.get());
            floor.add(Since(start));
            show.harness.advance(6);
        }
    }
    Report(state, ours, floor);
}
// A single iteration walks the whole deck. The library's own time also covers loading and the
// untimed waits, so the counters hold the figures to read.
BENCHMARK(BM_TapToNextSlide)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// A tap starting the next build group, to its first frame drawn.
void BM_TapToBuildFirstFrame(benchmark::State& state)
{
    const bool external = state.range(0) != 0;
    Times ours, floor;
    for (auto _ : state) {
        Editor screen(kBuilds, external);
        if (!screen.loaded()) {
            state.SkipWithError("no deck (KELMO_SHARED_DIR)");
            return;
        }
        screen.play();
        screen.harness.advance(2.1);
        // The limit on moves ends the loop even if the show doesn't reach state 0.
        for (int moves = 0; screen.editor->_playState != 0 && moves < 1000; ++moves) {
            // Read before the tap, which uses up the waiting group. On a slide with three groups,
            // three taps are recorded and the fourth, which moves on, is not.
            const bool build = screen.pending();
            const auto start = Clock::now();
            screen.editor->singleTapGestureRecognizer(nullptr);
            screen.harness.advance(kFrame);
            RenderAll(screen.harness, screen.outside.get());
            if (build)
                ours.add(Since(start));
            screen.harness.advance(6);
        }

        Floor show(kBuilds, external);
        for (uint32_t i = 0; i < show.deck->GetSlideCount(); ++i) {
            if (show.deck->FindSlideByIndex(i)->GetHidden())
                continue;
            // Without a transition the scheduler starts inside moveTo, and the 6 s let builds that
            // need no tap play before the first timed one.
            show.moveTo(i, false);
            show.harness.advance(6);
            for (int taps = 0; taps < 1000; ++taps) {
                // The clock starts before playerTap because starting the group is part of the
                // cost. When it returns false the loop ends and that reading is dropped.
                const auto start = Clock::now();
                if (!playerTap(*show.scheduler))
                    break;
                show.harness.advance(kFrame);
                RenderAll(show.harness, show.outside.get());
                floor.add(Since(start));
                show.harness.advance(6);
            }
        }
    }
    Report(state, ours, floor);
}
BENCHMARK(BM_TapToBuildFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The entry (1.0 s fade, then the 1.0 s zoom to the fitted slide) and the
// exit back to the editor, frame by frame.
void BM_EntryAndExitFrames(benchmark::State& state)
{
    Times entry, exit;
    for (auto _ : state) {
        Editor screen(kTransitions, false);
        if (!screen.loaded()) {
            state.SkipWithError("no deck (KELMO_SHARED_DIR)");
            return;
        }
        screen.play();
        // About 126 frames: both 1.0 s phases and a little over.
        for (double t = 0; t < 2.1; t += kFrame) {
            const auto start = Clock::now();
            screen.harness.advance(kFrame);
            RenderAll(screen.harness, nullptr);
            entry.add(Since(start));
        }
        screen.editor->doubleTapGestureRecognizer(nullptr);
        // About 66 frames, timed from after the double tap's own call, which isn't part of any
        // sample.
        for (double t = 0; t < 1.1; t += kFrame) {
            const auto start = Clock::now();
            screen.harness.advance(kFrame);
            RenderAll(screen.harness, nullptr);
            exit.add(Since(start));
        }
        // A show still running here would mean the exit samples don't cover the whole exit, so the
        // run is marked as an error.
        if (screen.editor->_playState != 0)
            state.SkipWithError("the show did not end");
    }
    state.counters["entry_frames"] = double(entry.ms.size());
    state.counters["entry_mean_ms"] = entry.mean();
    state.counters["entry_worst_ms"] = entry.worst();
    state.counters["exit_mean_ms"] = exit.mean();
    state.counters["exit_worst_ms"] = exit.worst();
    state.counters["frame_ms"] = 16;
}
BENCHMARK(BM_EntryAndExitFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace kelmo
