// Slide builds at 1024 × 768: a frame of 200 objects flying in on one tap
// (the scheduler's effects over views with pictures) against the floor of
// Cairo painting the same 200 pictures at the same places; the latency of
// one tap (starting a group of 200, completing it at once, stopping all);
// the effect table over 10,000 engine animations (dump effects' work); the
// scheduler's counts on 10,000 effects, as a slide view asks them each
// frame.

#include "App/Classes/Animations/BuiltinAnimations.h"
#include "App/Classes/Animations/ViewAnimationHelper.h"
#include "App/Classes/Animations/ViewAnimationScheduler.h"
#include "Engine/Presentation/Animation.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIView.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace kelmo;

namespace {

// Measures slide builds on a scene of 200 small pictured views whose effects all start on one tap.
// Slide200 builds the scene; the frame benchmark gives it a very long effect and steps the run
// loop, while the tap benchmarks rebuild it with a one-second effect while timing is paused. The
// Cairo floor takes its pictures and grid positions from the same Picture and Place helpers. The
// last two load a scheduler with 10,000 effects that have no views. The application's run loop is
// a global pointer, so whoever sets it must clear it before its loop dies.
constexpr int kWidth = 1024, kHeight = 768;

// A solid 64 x 64 tile. The three remainders repeat together after 7 x 5 x 3 = 105 tiles, so the
// 200 pictures are separate images in 105 colours.
Ref<GraphicsImage> Picture(int i)
{
    RefPtr<GraphicsContext> c = GraphicsContext::CreateImageContext({ 64, 64 }, 1);
    c->SetFillColor({ (i % 7) / 7.0, (i % 5) / 5.0, (i % 3) / 3.0, 1 });
    c->FillRect({ 0, 0, 64, 64 });
    return c->CreateImageSnapshot().releaseNonNull();
}

// The centre of tile i, 20 to a row; the integer division picks the row. Tile 25 is column 5, row
// 1, at (280, 110), and tile 199 is at (952, 670), so the whole grid fits the slide. Neighbours in
// a row overlap by 16, as tiles are 64 wide and 48 apart.
GraphicsPoint Place(int i)
{
    return { 40.0 + (i % 20) * 48, 40.0 + (i / 20) * 70 };
}

// Only one may be alive at a time, since the constructor sets the application's run loop to its
// own member and the destructor clears it.
struct Slide200 {
    RunLoop loop;
    Ref<UIView> slide = UIView::Create({ 0, 0, kWidth, kHeight });
    std::vector<Ref<UIView>> views;
    std::vector<Ref<GraphicsImage>> pictures;
    RefPtr<ViewAnimationScheduler> scheduler;
    explicit Slide200(float duration)
    {
        UIApplication::setRunLoop(&loop);
        TransitionAndAnimationBase::setLookupReporter([](const std::string&) {});
        scheduler = ViewAnimationScheduler::schedulerWithDelegate(nullptr);
        for (int i = 0; i < 200; ++i) {
            // Place gives centres, so half the tile's size comes off: tile 0 has its origin at (8,
            // 8).
            Ref<UIView> view = UIView::Create({ Place(i).x - 32, Place(i).y - 32, 64, 64 });
            pictures.push_back(Picture(i));
            view->setContents(pictures.back().get());
            slide->addSubview(*view);
            views.push_back(view);
            // Only the first effect waits for a tap and the other 199 start with the one before
            // them, so a single performNextAnimation starts the whole group.
            RefPtr<ViewAnimation> fly = BuiltinAnimation::animationWithClassName("FlyInOutAnimation", { view },
                std::nullopt, nullptr, kOptionEntrance | kOptionFromLeft, 0, duration, 1,
                i ? kWithPreviousStartType : kOnTapStartType, NAN, nullptr, false, 0, 0);
            scheduler->addAnimation(fly.get());
        }
    }
    ~Slide200()
    {
        // The scheduler and the views' animations go while the run loop is still set; the loop
        // member itself dies after this body.
        scheduler = nullptr;
        for (auto& v : views)
            v->removeAllAnimations();
        UIApplication::setRunLoop(nullptr);
    }
};

void BM_Frame200FlyingObjects(benchmark::State& state)
{
    // At 1/60 second a frame, 100,000 seconds last 6,000,000 frames, so the effects do not finish
    // while frames are being timed.
    Slide200 s(1e5f);
    s.scheduler->performNextAnimation();
    RefPtr<GraphicsContext> frame = GraphicsContext::CreateImageContext({ kWidth, kHeight }, 1);
    for (auto _ : state) {
        // Time moves only through this call, so each pass draws the effects one frame further on,
        // however long the drawing took.
        s.loop.Advance(1.0 / 60);
        frame->Clear({ 0, 0, 0, 0 });
        s.slide->renderInContext(*frame);
        benchmark::DoNotOptimize(frame->GetPixel(10, 10));
    }
}

// The floor: the same pictures moving the same way, raw Cairo.
void BM_Frame200CairoFloor(benchmark::State& state)
{
    std::vector<Ref<GraphicsImage>> pictures;
    for (int i = 0; i < 200; ++i)
        pictures.push_back(Picture(i));
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 60;
        cairo_t* cr = cairo_create(target);
        // Wipes the last frame, since the surface is kept between passes. The operator must go
        // back to OVER, or the paints below would clear instead of draw.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        const double u = t / 1e5;
        for (int i = 0; i < 200; ++i) {
            // Save and restore keep each translation to its own picture; without them the offsets
            // would add up across the 200.
            cairo_save(cr);
            cairo_translate(cr, Place(i).x + 1024 * (1 - u) - 32, Place(i).y - 32);
            cairo_set_source_surface(cr, pictures[size_t(i)]->GetSurface(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        // Cairo asks for a flush before an image surface's bytes are read directly.
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target)[0]);
    }
    cairo_surface_destroy(target);
}

// One tap starting a group of 200; then a tap completing it at once; then
// a stop of everything.
void BM_TapStart200(benchmark::State& state)
{
    std::unique_ptr<Slide200> s;
    for (auto _ : state) {
        state.PauseTiming();
        // The old scene must go before the new one is made. Assigning straight over it would build
        // the new scene first, and the old destructor would then clear the run loop the new one
        // had just set.
        s.reset();
        s = std::make_unique<Slide200>(1);
        state.ResumeTiming();
        s->scheduler->performNextAnimation();
    }
}

void BM_TapComplete200(benchmark::State& state)
{
    std::unique_ptr<Slide200> s;
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();
        s = std::make_unique<Slide200>(1);
        // An untimed first tap starts the group. The run loop is not advanced before the timed
        // second tap, so that tap finds the one-second effects still running.
        s->scheduler->performNextAnimation();
        state.ResumeTiming();
        s->scheduler->performNextAnimation();
    }
}

void BM_StopAll200(benchmark::State& state)
{
    std::unique_ptr<Slide200> s;
    for (auto _ : state) {
        state.PauseTiming();
        s.reset();
        s = std::make_unique<Slide200>(1);
        // Starts the group first, so the timed stop has 200 running effects to end.
        s->scheduler->performNextAnimation();
        state.ResumeTiming();
        s->scheduler->stopAllAnimations();
    }
}

std::vector<Ref<Animation>> EngineAnimations(int count)
{
    std::vector<Ref<Animation>> animations;
    for (int i = 0; i < count; ++i) {
        Ref<Animation> a = Animation::Create();
        // Types run 0 to 102, directions 0 to 15. Group and start type share the same remainder,
        // so they change together: animation 105 has type 2, group 0, direction 9 and start type
        // 0.
        a->SetEffectType_(i % 103);
        a->SetEffectGroupType_(i % 3);
        a->SetEffectDirectionType_(uint32_t(i) & 0xF);
        a->SetStartType_(i % 3);
        a->SetDuration_(500);
        animations.push_back(a);
    }
    return animations;
}

void BM_EffectTable10000(benchmark::State& state)
{
    TransitionAndAnimationBase::setLookupReporter([](const std::string&) {});
    const std::vector<Ref<Animation>> animations = EngineAnimations(10000);
    for (auto _ : state) {
        // A new scheduler for each pass; a kept one would hold 20,000 effects after the second.
        Ref<ViewAnimationScheduler> scheduler = ViewAnimationScheduler::schedulerWithDelegate(nullptr);
        for (const Ref<Animation>& a : animations) {
            RefPtr<ViewAnimation> effect = ViewAnimationHelper::animationWithAnime(*a, {}, std::nullopt);
            scheduler->addAnimation(effect.get());
        }
        benchmark::DoNotOptimize(scheduler->numberOfTapAnimations());
    }
}

void BM_Counts10000(benchmark::State& state)
{
    // Declared before the scheduler, so it is destroyed after it.
    RunLoop loop;
    UIApplication::setRunLoop(&loop);
    TransitionAndAnimationBase::setLookupReporter([](const std::string&) {});
    Ref<ViewAnimationScheduler> scheduler = ViewAnimationScheduler::schedulerWithDelegate(nullptr);
    for (int i = 0; i < 10000; ++i) {
        // Odd effects wait for a tap and even ones follow the effect before them, which makes
        // 5,000 of each.
        RefPtr<ViewAnimation> effect
            = BuiltinAnimation::animationWithClassName("AppearDisappearAnimation", {}, std::nullopt, nullptr,
                kOptionEntrance, 0, 0, 1, i % 2 ? kOnTapStartType : kAfterPreviousStartType, NAN, nullptr, false, 0, 0);
        scheduler->addAnimation(effect.get());
    }
    // Half as many calls as there are on-tap effects, so the counters have moved off their
    // starting values before they are timed.
    for (int tap = 0; tap < 2500; ++tap)
        scheduler->performNextAnimation();
    // Nothing here taps or advances the loop, so the passes time the questions alone.
    for (auto _ : state) {
        benchmark::DoNotOptimize(scheduler->numberOfTapAnimations());
        benchmark::DoNotOptimize(scheduler->numberOfAfterPreviousAnimations());
        benchmark::DoNotOptimize(scheduler->tapsConsumed());
        benchmark::DoNotOptimize(scheduler->numberOfAnimationsStarted());
        benchmark::DoNotOptimize(scheduler->animationsPending());
    }
    // Stops the effects while the run loop is still set and alive, then clears the global pointer
    // before loop goes out of scope.
    scheduler->stopAllAnimations();
    UIApplication::setRunLoop(nullptr);
}

} // namespace

// Whole frames are given in milliseconds, to be read against the 16.7 ms of a frame at 60 a
// second; single taps are given in microseconds.
BENCHMARK(BM_Frame200FlyingObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame200CairoFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TapStart200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapComplete200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StopAll200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EffectTable10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Counts10000)->Unit(benchmark::kMicrosecond);
