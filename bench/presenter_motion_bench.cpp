// The presenter's motion on a 1280 x 800 pad window, frames drawn at 60
// frames a second of the harness's clock with animations shown:
//  - the full-screen spring (0.5 s) and the carousel (0.3 s) of the
//    presenter screen: frames drawn per second of wall time;
//  - the floor: as many plain image views, with the same pictures and
//    frames, moved by an empty view animation (a linear block, nothing
//    else on screen) over the same time.
// The deck is a stand-in of five slides with still pictures.

#include "App/Classes/PresentersModeState.h"
#include "App/Classes/SlideImageManager.h"
#include "App/Classes/UI/Presenter/PresentersModeViewController.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/CALayer.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIProgressView.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "tests/App/Presentation/PresenterPictureDeck.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

namespace kelmo {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60;

Ref<UIImage> Picture(double w, double h, double shade)
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ w, h }, 1);
    context->SetFillColor({ 0.2, shade, 0.6, 1 });
    context->FillRect({ 0, 0, w, h });
    return UIImage::Create(context->CreateImageSnapshot().releaseNonNull());
}

UIScreenProfile PadAt1280()
{
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.portraitSize = { 800, 1280 };
    return profile;
}

// Frames drawn over `seconds` of the clock, 60 a second; frames per
// second of wall time.
double DrawFrames(UITestHarness& harness, double seconds)
{
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        harness.advance(kFrame);
        benchmark::DoNotOptimize(harness.render(1));
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return frames / wall;
}

// 0: the spring into full screen and back; 1: the carousel forward and
// back; 2: the floor for the spring; 3: the floor for the carousel.
void BM_PresenterMotion(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    UITestHarness harness(PadAt1280());
    test::PreparePresenterScreen(harness, PadAt1280(), UIInterfaceOrientation::kLandscapeLeft);
    Ref<test::ShadedDeck> deck = test::ShadedDeck::Create();
    deck->slides = 5;
    test::RowCache cache(*deck);
    RefPtr<PresentersModeState> presenterState = PresentersModeState::init();
    RefPtr<PresentersModeViewController> screen
        = PresentersModeViewController::initWithNibName(nullptr, nullptr, *presenterState);
    screen->setPresentersModeProtocol(deck.get());
    screen->setSlideViewCache(&cache);
    harness.window().setRootViewController(screen.get());
    harness.advance(1.2);
    screen->progressIndicator()->setProgress(1.0);
    screen->updateContentThatAffectsGeometry();
    screen->advanceCurrentSlide();
    harness.advance(0.5);
    // The floor's views: plain image views at the presenter's frames.
    std::vector<Ref<UIImageView>> plain;
    std::vector<GraphicsRect> from, to;
    if (kind >= 2) {
        const int count = kind == 2 ? 1 : 4;
        for (int i = 0; i < count; ++i) {
            const GraphicsRect f = screen->imageViews()[std::min(i, 2)]->frame();
            plain.push_back(UIImageView::Create(f, Picture(f.width, f.height, 0.4)));
            from.push_back(f);
            to.push_back(kind == 2 ? harness.window().bounds() : GraphicsRect { f.x - 300, f.y, f.width, f.height });
        }
        harness.window().setRootViewController(nullptr);
        for (auto& v : plain)
            harness.window().addSubview(*v);
    }
    CALayer::setShowsAnimations(true);
    double sum = 0;
    int runs = 0;
    for (auto _ : state) {
        for (int leg = 0; leg < 2; ++leg) {
            double seconds = 0;
            if (kind == 0) {
                leg == 0 ? screen->enterFullScreenMode() : screen->leaveFullScreenMode();
                seconds = leg == 0 ? 0.5 : 0.3;
            } else if (kind == 1) {
                screen->carouselSlidesForSwipe(leg == 0 ? kSwipeToNextSlide : kSwipeToPreviousSlide, [] {});
                seconds = 0.3;
            } else {
                const double duration = kind == 2 ? (leg == 0 ? 0.5 : 0.3) : 0.3;
                UIView::animateWithDuration(duration, 0, [&] {
                    for (size_t i = 0; i < plain.size(); ++i)
                        plain[i]->setFrame(leg == 0 ? to[i] : from[i]);
                });
                seconds = duration;
            }
            sum += DrawFrames(harness, seconds);
            ++runs;
            harness.advance(1.0);
        }
    }
    CALayer::setShowsAnimations(false);
    state.counters["frames_per_s"] = sum / std::max(runs, 1);
    if (kind < 2)
        screen->finalization();
    harness.window().setRootViewController(nullptr);
}
BENCHMARK(BM_PresenterMotion)->DenseRange(0, 3)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace kelmo
