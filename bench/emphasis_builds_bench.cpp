// Moving builds. 50 objects spiralling and 50 bouncing (paced and even-time
// key-frame paths, each object's presented place evaluated once a frame)
// against the floor of the layer animations themselves: 50 objects each
// moved by one basic "position" animation. Then the spiral's and the
// bounce's path building, done once per start.

#include "App/Classes/Animations/Builds/MovingAnimations.h"
#include "App/Classes/Animations/BuiltinAnimations.h"
#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "Platform/UI/UIView.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace kelmo;

namespace {

constexpr int kObjects = 50;

struct Slide {
    Ref<UIView> slide = UIView::Create({ 0, 0, 1024, 768 });
    std::vector<Ref<UIView>> objects;
    std::vector<RefPtr<ViewAnimation>> effects;

    explicit Slide(const char* name)
    {
        for (int i = 0; i < kObjects; ++i) {
            Ref<UIView> view = UIView::Create({ 20.0 * (i % 10), 100.0 * (i / 10), 80, 60 });
            slide->addSubview(*view);
            objects.push_back(view);
            if (name) {
                effects.push_back(BuiltinAnimation::animationWithClassName(name, { view }, std::nullopt, nullptr,
                    kOptionEntrance, 0, 1000, 1, kOnTapStartType, NAN, nullptr, false, 0, 0));
                effects.back()->start();
            } else {
                Ref<CABasicAnimation> move = animationWithKeyPath<CABasicAnimation>("position", 0, 1000, 1, false);
                setFromPoint(*move, { 0, 0 });
                setToPoint(*move, { 1000, 700 });
                addAnimation(*view, *move);
            }
        }
    }
    // One frame: every object's presented place.
    double frame(double when)
    {
        double sum = 0;
        for (const Ref<UIView>& view : objects) {
            const CAValue p = view->presentationValueForKeyPath("position", when);
            if (const GraphicsPoint* q = p.As<GraphicsPoint>())
                sum += q->x + q->y;
        }
        return sum;
    }
};

void PerFrame(benchmark::State& state, const char* name)
{
    Slide slide(name);
    // Within the 1000 s runs: frames of the first 900 s, over again.
    const double start = CACurrentMediaTime();
    double when = start;
    for (auto _ : state) {
        when += 1.0 / 60;
        if (when > start + 900)
            when = start;
        benchmark::DoNotOptimize(slide.frame(when));
    }
    state.counters["objects"] = kObjects;
}

void BM_SpiralsPerFrame(benchmark::State& state)
{
    PerFrame(state, "SpiralInOutAnimation");
}

void BM_BouncesPerFrame(benchmark::State& state)
{
    PerFrame(state, "BounceAnimation");
}

void BM_LayerAnimationFloor(benchmark::State& state)
{
    PerFrame(state, nullptr);
}

void BM_SpiralPathPerStart(benchmark::State& state)
{
    Slide slide(nullptr);
    RefPtr<ViewAnimation> made = BuiltinAnimation::animationWithClassName("SpiralInOutAnimation", { slide.objects[0] },
        std::nullopt, nullptr, kOptionEntrance, 0, 1, 1, kOnTapStartType, NAN, nullptr, false, 0, 0);
    auto& spiral = static_cast<SpiralInOutAnimation&>(*made);
    for (auto _ : state)
        benchmark::DoNotOptimize(spiral.spiralPath(*slide.objects[0]));
}

void BM_BouncePathPerStart(benchmark::State& state)
{
    Slide slide(nullptr);
    RefPtr<ViewAnimation> made = BuiltinAnimation::animationWithClassName("BounceAnimation", { slide.objects[0] },
        std::nullopt, nullptr, kOptionEntrance, 0, 1, 1, kOnTapStartType, NAN, nullptr, false, 0, 0);
    auto& bounce = static_cast<BounceAnimation&>(*made);
    for (auto _ : state)
        benchmark::DoNotOptimize(bounce.bouncePath(*slide.objects[0]));
}

} // namespace

BENCHMARK(BM_SpiralsPerFrame);
BENCHMARK(BM_BouncesPerFrame);
BENCHMARK(BM_LayerAnimationFloor);
BENCHMARK(BM_SpiralPathPerStart);
BENCHMARK(BM_BouncePathPerStart);
