// The presenter's slide view cache, slide list and clocks, on the harness's
// virtual clock:
//  - the first pass over a 500-slide deck at 1920 x 1080: each 30 ms
//    step's work against a 16 ms frame, the whole pass's wall time, a
//    window move, and the resident memory the pass adds against the bound
//    of six live views at that size plus every thumbnail at most 200
//    points wide;
//  - the presenter list's reload of 500 items against a 16 ms frame;
//  - a clock running for 10,000 ticks: per tick, the label's text and the
//    threshold check against an empty run-loop turn (the floor);
//  - the presenter over alterman_security.pptx on the pad (practised):
//    each step from the Right key to the redrawn window against the play
//    mode's own step on the same deck (the floor), the resident memory
//    the steps through the deck add, the geometry pass and
//    updateViewPropertiesForState against an empty layout pass;
//  - the phone's re-creation of the presenter in the other orientation
//    (the layout tap to the new screen's first frame) against a first
//    opening of presenter mode on the same deck.
// The cache's deck is made in memory (slides without shapes): the cost
// measured is the cache's and the views', not a file's reading.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PresentersModeState.h"
#include "App/Classes/SingleSlideViewManager.h"
#include "App/Classes/SlideImageManager.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/UI/Presenter/PresentersModeTimer.h"
#include "App/Classes/UI/Presenter/PresentersModeViewController.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Engine/DocumentService/DocumentService.h"
#include "App/Classes/UI/PresentersModeSlideList.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UICollectionView.h"
#include "Platform/UI/UIProgressView.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "tests/App/Presentation/PresentersModeProtocolDouble.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <numeric>
#include <vector>

namespace kelmo {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSlides = 500;
constexpr double kFrameMs = 16.0;
constexpr GraphicsRect kArea { 0, 0, 1920, 1080 };

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double ResidentMB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * 4096.0 / (1024.0 * 1024.0);
}

RefPtr<PresentationDocument> Deck(int slides)
{
    RefPtr<PresentationDocument> deck = PresentationDocument::Create();
    deck->SetSlideWidth_(10);
    deck->SetSlideHeight_(7.5);
    for (int i = 0; i < slides; ++i)
        deck->NewSlide();
    return deck;
}

struct Steps {
    std::vector<double> ms;
    double mean() const { return ms.empty() ? 0 : std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size()); }
    double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// Steps the virtual clock 30 ms at a time until done() holds, timing each.
template <typename Done> Steps StepUntil(UITestHarness& harness, Done done, int limit)
{
    Steps steps;
    for (int i = 0; i < limit && !done(); ++i) {
        const Clock::time_point start = Clock::now();
        harness.advance(SingleSlideViewManager::kStepDelay);
        steps.ms.push_back(Since(start));
    }
    return steps;
}

void BM_CacheFirstPassAndMove(benchmark::State& state)
{
    UITestHarness harness;
    for (auto _ : state) {
        SlideImageManager store;
        RefPtr<PresentationDocument> deck = Deck(kSlides);
        Ref<PresentersModeProtocolDouble> screen = adoptRef(new PresentersModeProtocolDouble());
        screen->slides = kSlides;
        Ref<SingleSlideViewManager> cache = SingleSlideViewManager::init(store);
        Ref<UIProgressView> progress = UIProgressView::Create(UIProgressViewStyle::kBar);
        const double before = ResidentMB();
        int passes = 0;
        const Clock::time_point start = Clock::now();
        cache->startCachingFromPresentationDocument(
            deck.get(), kArea, progress.get(), [&] { ++passes; }, screen.get());
        Steps pass = StepUntil(
            harness, [&] { return passes > 0; }, kSlides + 10);
        const double wall = Since(start);
        const double added = ResidentMB() - before;
        int moved = 0;
        cache->ensureCacheFreshFrom(250, 255, [&] { ++moved; });
        Steps move = StepUntil(
            harness, [&] { return moved > 0; }, 20);
        const double thumb = SingleSlideViewManager::desiredSlideWidthInThumbnailForSlides(kSlides);
        const double bound = (6.0 * kArea.width * kArea.height * 4.0 + double(kSlides) * thumb * thumb * 0.75 * 4.0)
            / (1024.0 * 1024.0);
        state.counters["pass_steps"] = double(pass.ms.size());
        state.counters["step_mean_ms"] = pass.mean();
        state.counters["step_worst_ms"] = pass.worst();
        state.counters["step_worst_per_frame"] = pass.worst() / kFrameMs;
        state.counters["pass_wall_s"] = wall / 1000.0;
        state.counters["move_steps"] = double(move.ms.size());
        state.counters["move_worst_ms"] = move.worst();
        state.counters["move_total_ms"] = std::accumulate(move.ms.begin(), move.ms.end(), 0.0);
        state.counters["resident_added_MB"] = added;
        state.counters["bound_MB"] = bound;
        state.counters["added_per_bound"] = bound > 0 ? added / bound : 0;
        cache->stopCachingCallbackWhenComplete(nullptr);
        harness.advance(1);
    }
}
BENCHMARK(BM_CacheFirstPassAndMove)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

class ListScreen final : public PresentersModeSlideListProtocol {
public:
    ListScreen()
    {
        for (int i = 0; i < kSlides; ++i)
            map.push_back(i);
    }
    PresentersModeSlideListVisualProperties getVisualProperties() override { return {}; }
    void SlideListToSlideMap(const int32_t*& out, int32_t& count) override
    {
        out = map.data();
        count = int32_t(map.size());
    }
    double aspectRatioOfSlides() const override { return 0.75; }
    bool shouldAllowSlideSelection() override { return true; }
    void selectedSlideAtIndex(int32_t) override { }
    std::vector<int32_t> map;
};

void BM_SlideListReload500(benchmark::State& state)
{
    UITestHarness harness;
    SlideImageManager store;
    ListScreen screen;
    Ref<PresentersModeSlideList> list = PresentersModeSlideList::init(&store);
    list->setDelegate(&screen);
    list->setupGeometryAndPropertiesWithArea({ 0, 600, 1024, 120 });
    UICollectionView* view = list->presentersModeSlideListView();
    harness.window().addSubview(*view);
    harness.advance(0.05);
    Steps reloads;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        // A store change while the list shows: the reload and the next
        // layout pass of the shown items.
        list->cacheRefreshed();
        view->layoutIfNeeded();
        benchmark::DoNotOptimize(harness.render(1));
        reloads.ms.push_back(Since(start));
    }
    state.counters["reload_mean_ms"] = reloads.mean();
    state.counters["reload_per_frame"] = reloads.mean() / kFrameMs;
    view->removeFromSuperview();
    list->setDelegate(nullptr);
}
BENCHMARK(BM_SlideListReload500)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10,000 ticks of a running elapsed clock: the tick (the notification the
// screen hears), the label's text and the threshold check; the floor is
// the same run-loop turns with no clock.
void BM_ClockTicks(benchmark::State& state)
{
    const bool clock = state.range(0) != 0;
    UITestHarness harness;
    Ref<PresentersModeState> record = PresentersModeState::init();
    RefPtr<PresentersModeTimer> timer = PresentersModeTimer::initWithState(record.get());
    int64_t ticks = 0, crossings = 0;
    bool near = false;
    NotificationCenter::Default().AddObserver(
        &harness, String::Create(kPresentersModeTimerNotification).get(), nullptr, [&](const Notification&) {
            ++ticks;
            const double left = timer->currentSecondsIncorporatingReferenceIntervalForTimerType(kTimerTypeElapsed);
            benchmark::DoNotOptimize(PresentersModeTimer::HHMMSS_fromSeconds(left));
            const bool nowNear = PresentersModeTimer::timerValueNearExpiration(left);
            crossings += nowNear != near;
            near = nowNear;
        });
    if (clock)
        timer->startTimer(kTimerTypeElapsed);
    Steps turns;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            const Clock::time_point start = Clock::now();
            harness.advance(1.0);
            turns.ms.push_back(Since(start));
        }
    }
    NotificationCenter::Default().RemoveObserver(&harness);
    state.counters["ticks"] = double(ticks);
    state.counters["turn_mean_us"] = turns.mean() * 1000.0;
    state.counters["threshold_changes"] = double(crossings);
    timer = nullptr;
}
BENCHMARK(BM_ClockTicks)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The presentation screen over the deck on the pad in landscape, its
// presenter view registered; practised or played.
struct Talk {
    UITestHarness harness;
    RefPtr<PresentationViewController> editor;
    RefPtr<UIScreen> outside;
    // With an external 1920 x 1080 screen, Play starts the presenter at once.
    // On the phone, upright, until start() is called.
    Talk(bool practise, bool external, bool phone = false, bool start = true)
        : harness(phone ? UIScreenProfile::Phone() : UIScreenProfile::Tablet())
    {
        registerPresentersModeViewController();
        DeviceInfo::SetIdiom(phone ? DeviceInfo::InterfaceIdiom::Phone : DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
        UIScreen::mainScreen().setOrientation(
            phone ? UIInterfaceOrientation::kPortrait : UIInterfaceOrientation::kLandscapeLeft);
        harness.window().setFrame(UIScreen::mainScreen().bounds());
        const char* shared = std::getenv("KELMO_SHARED_DIR");
        const std::string path
            = std::string(shared && *shared ? shared : "../shared") + "/corpus/poi/slideshow/alterman_security.pptx";
        PresentationViewController::Setup setup;
        setup.open = [path](const String*) {
            DocumentService::OpenRequest request;
            request.name = path;
            request.password = []() { return RefPtr<String>(); };
            return DocumentService::OpenFile(path, request);
        };
        editor = PresentationViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"deck.pptx");
        editor->sheet = entry;
        editor->supportsAutoSave = false;
        harness.window().setRootViewController(editor.get());
        harness.advance(1.2);
        if (external) {
            outside = harness.connectScreen({ 1920, 1080 });
            harness.advance(0.2);
        }
        if (!start)
            return;
        this->start(practise);
        // The cache's first pass and the entry.
        harness.advance(3);
    }
    void start(bool practise)
    {
        editor->playPressed(editor->_playButtonItem.get());
        if (UIAlertView* sheet = editor->presentedAlert())
            sheet->tapButtonWithTitle(practise ? "Practice Presentation" : "Play Presentation");
    }
    ~Talk()
    {
        harness.window().setRootViewController(nullptr);
        harness.advance(1);
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
    }
    PresentersModeViewController* presenter() const
    {
        return dynamic_cast<PresentersModeViewController*>(editor->_presentersModeViewController.get());
    }
    // Right, one frame, the window drawn; then the step's transition and
    // builds settle unmeasured.
    std::pair<int32_t, int32_t> last { -2, -2 };
    Steps stepThrough(int steps)
    {
        Steps out;
        auto at = [this] {
            PresentersModeViewController* p = presenter();
            return p ? std::pair { p->presentersModeState()->currentSlidePositioning().slideIndex,
                p->presentersModeState()->currentSlidePositioning().tapIndex }
                     : std::pair { -1, -1 };
        };
        for (int i = 0; i < steps && editor->_playState != 0; ++i) {
            // The presenter stays on the last slide: its steps end there.
            if (i > 0 && presenter() && at() == last)
                break;
            last = at();
            const Clock::time_point start = Clock::now();
            harness.pressKey("Right");
            harness.advance(1.0 / 60);
            benchmark::DoNotOptimize(harness.render(1));
            if (outside)
                benchmark::DoNotOptimize(harness.renderScreen(*outside));
            out.ms.push_back(Since(start));
            harness.advance(2);
        }
        return out;
    }
};

void BM_PresenterSteps(benchmark::State& state)
{
    for (auto _ : state) {
        double presenterMean = 0, playMean = 0, presenterWorst = 0, added = 0;
        double geometryUs = 0, propertiesUs = 0, emptyUs = 0;
        {
            Talk talk(true, false);
            PresentersModeViewController* presenter = talk.presenter();
            if (!presenter) {
                state.SkipWithError("no presenter view");
                return;
            }
            const double before = ResidentMB();
            Steps steps = talk.stepThrough(40);
            added = ResidentMB() - before;
            presenterMean = steps.mean();
            presenterWorst = steps.worst();
            UIView& root = *presenter->view();
            Ref<UIView> empty = UIView::Create({ 0, 0, 1024, 768 });
            constexpr int kPasses = 200;
            Clock::time_point start = Clock::now();
            for (int i = 0; i < kPasses; ++i)
                presenter->arrangeGeometry(root);
            geometryUs = Since(start) * 1000.0 / kPasses;
            start = Clock::now();
            for (int i = 0; i < kPasses; ++i)
                presenter->updateViewPropertiesForState();
            propertiesUs = Since(start) * 1000.0 / kPasses;
            start = Clock::now();
            for (int i = 0; i < kPasses; ++i) {
                empty->setNeedsLayout();
                empty->layoutIfNeeded();
            }
            emptyUs = Since(start) * 1000.0 / kPasses;
            state.counters["presenter_steps"] = double(steps.ms.size());
        }
        {
            Talk talk(false, false);
            Steps steps = talk.stepThrough(40);
            playMean = steps.mean();
            state.counters["play_steps"] = double(steps.ms.size());
        }
        {
            // The presenter with the audience's screen: the step and the
            // transition's first frame on both screens, against 33 ms.
            Talk talk(false, true);
            Steps steps = talk.stepThrough(40);
            state.counters["external_steps"] = double(steps.ms.size());
            state.counters["external_step_mean_ms"] = steps.mean();
            state.counters["external_step_worst_ms"] = steps.worst();
            state.counters["external_worst_per_33ms"] = steps.worst() / 33.0;
        }
        state.counters["presenter_step_mean_ms"] = presenterMean;
        state.counters["presenter_step_worst_ms"] = presenterWorst;
        state.counters["play_step_mean_ms"] = playMean;
        state.counters["presenter_per_play"] = playMean > 0 ? presenterMean / playMean : 0;
        state.counters["resident_added_MB"] = added;
        state.counters["geometry_us"] = geometryUs;
        state.counters["view_properties_us"] = propertiesUs;
        state.counters["empty_layout_us"] = emptyUs;
    }
}
BENCHMARK(BM_PresenterSteps)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The phone's re-creation of the presenter: from the tap on "Slides only"
// (or back on the first layout) to the new presenter's first drawn frame
// in the turned window, against a first opening of presenter mode on the
// same deck (the tap on "Practice Presentation" to its first frame). The
// harness clock steps one frame at a time until the new screen shows.
void BM_PresenterReCreation(benchmark::State& state)
{
    for (auto _ : state) {
        Steps opening, recreation;
        int turned = 0;
        for (int round = 0; round < 5; ++round) {
            Talk talk(true, false, true, false);
            // Frames until a presenter other than the one given shows, then
            // the window drawn: the time since the start.
            auto firstFrame = [&talk](PresentersModeViewController* before, Clock::time_point start) {
                for (int frames = 0; frames < 600; ++frames) {
                    PresentersModeViewController* shown = talk.presenter();
                    if (shown && shown != before && shown->isVisible())
                        break;
                    talk.harness.advance(1.0 / 60);
                }
                benchmark::DoNotOptimize(talk.harness.render(1));
                return Since(start);
            };
            const Clock::time_point start = Clock::now();
            talk.start(true);
            opening.ms.push_back(firstFrame(nullptr, start));
            talk.harness.advance(3);
            for (int32_t layout : { kLayoutSlidesOnly, kLayoutTimeSlidesAndNotes }) {
                RefPtr<PresentersModeViewController> old = talk.presenter();
                if (!old) {
                    state.SkipWithError("no presenter view");
                    return;
                }
                if (!old->presentersModeState()->layoutButtonActivated())
                    old->layoutButtonPressed();
                talk.harness.advance(0.1);
                UIGestureRecognizer& tap = *old->imageGestures()[12 + 4 * size_t(layout)];
                const Clock::time_point at = Clock::now();
                old->layoutTap(tap);
                recreation.ms.push_back(firstFrame(old.get(), at));
                const GraphicsRect window = talk.harness.window().frame();
                turned
                    += talk.presenter() != old.get() && (window.width > window.height) == (layout == kLayoutSlidesOnly);
                talk.harness.advance(1);
            }
        }
        // Re-creations that showed a new presenter in the turned window.
        state.counters["recreations_turned"] = double(turned);
        state.counters["opening_mean_ms"] = opening.mean();
        state.counters["recreation_mean_ms"] = recreation.mean();
        state.counters["recreation_worst_ms"] = recreation.worst();
        state.counters["recreation_per_opening"] = opening.mean() > 0 ? recreation.mean() / opening.mean() : 0;
    }
}
BENCHMARK(BM_PresenterReCreation)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace kelmo
