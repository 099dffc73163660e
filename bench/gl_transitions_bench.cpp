// The ten GL transitions' views frame by frame on the GL layer, each frame
// including the read-back into the view's layer: flash (0), dissolve (1),
// blinds (2), ripple (3), honeycomb (4), glitter (5), vortex (6, its grid
// of 40 from a fixed budget), shred (7), Ferris wheel (8) and random bars
// (9), at 1024 x 768 and 1920 x 1080, against the floor of two textured
// quads drawn and read back by a GL view of the same size; the vortex at
// grids of 10, 40 and the cap; two at once (the device's and the external
// display's); the heap a set-up view of each holds. Items per second are
// frames per second (for two views, frames of both).

#include "App/Classes/Animations/OpenGL/GLTileViews.h"
#include "App/Classes/Animations/OpenGL/GLView.h"
#include "Platform/GL/GLDisplay.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <vector>

namespace {

using namespace kelmo;

// Two full-size textured quads, blended: the floor every effect pays.
class GLFloorView final : public GLView {
public:
    static Ref<GLView> make(GraphicsRect frame) { return adoptRef(new GLFloorView(frame)); }
    void updateTransition(bool) override
    {
        gl().glEnable(GL_BLEND);
        gl().glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        drawRestQuad(textureOf(0));
        drawRestQuad(textureOf(1));
        gl().glDisable(GL_BLEND);
    }

private:
    using GLView::GLView;
};

Ref<GraphicsImage> BenchPicture(int w, int h, int seed)
{
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x + seed);
            p[1] = uint8_t(y * 3 + seed);
            p[2] = uint8_t((x ^ y) + seed);
            p[3] = 255;
        }
    return GraphicsImage::CreateFromRGBA(w, h, std::move(rgba)).releaseNonNull();
}

// The budget that gives the vortex a grid of n (the cap for n above it).
float BudgetForGrid(int n)
{
    return float((double(n) + 0.5) * 3145728.0 / 100.0);
}

// Effect numbers are 0-9; -1 is the floor.
Ref<GLView> MakeView(int32_t effect, GraphicsRect frame, int grid)
{
    Ref<GLView> view
        = effect < 0 ? GLFloorView::make(frame) : GLView::viewClassForEffectType(effect)->viewWithFrame(frame);
    view->setScreenResolution(BudgetForGrid(grid));
    return view;
}

// Runs `count` views of the effect one display-link frame per iteration,
// each over the middle of a long run (the effects' per-run state made).
void RunViews(benchmark::State& state, int32_t effect, int count, int grid = 40)
{
    std::string why;
    if (!GLDisplay::available(&why)) {
        state.SkipWithError(("GL is absent: " + why).c_str());
        return;
    }
    const int w = int(state.range(0)), h = int(state.range(1));
    UITestHarness harness;
    Ref<GraphicsImage> first = BenchPicture(w, h, 0), second = BenchPicture(w, h, 90);
    std::vector<Ref<GLView>> views;
    for (int i = 0; i < count; ++i) {
        Ref<GLView> view = MakeView(effect, { 0, 0, double(w), double(h) }, grid);
        view->setupWithImage1(first.get(), second.get());
        // A run of 1,000 s moved to its middle: the frames are those of
        // time 0.5, not of its start.
        view->animateWithEffect(effect, 1000, effect == 5 ? 0x1000004 : 0);
        view->clockJumpForTesting(500);
        views.push_back(view);
    }
    for (auto _ : state)
        harness.advance(1.0 / 60);
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    if (effect == 6)
        state.counters["grid"] = double(dynamic_cast<GLVortexView&>(*views[0]).grid());
    for (const Ref<GLView>& view : views)
        view->clockJumpForTesting(2e6);
    harness.advance(0.05);
}

void BM_GLFloor(benchmark::State& state)
{
    RunViews(state, -1, 1);
}
void BM_GLTransition(benchmark::State& state)
{
    RunViews(state, int32_t(state.range(2)), 1);
}
void BM_GLVortexGrid(benchmark::State& state)
{
    RunViews(state, 6, 1, int(state.range(2)));
}
void BM_GLTwoAtOnce(benchmark::State& state)
{
    RunViews(state, int32_t(state.range(2)), 2);
}

double HeapMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The heap one set-up view holds after its first frame, per effect.
void BM_GLTransitionMemory(benchmark::State& state)
{
    if (!GLDisplay::available()) {
        state.SkipWithError("GL is absent");
        return;
    }
    const int w = int(state.range(0)), h = int(state.range(1));
    const int32_t effect = int32_t(state.range(2));
    UITestHarness harness;
    Ref<GraphicsImage> first = BenchPicture(w, h, 0), second = BenchPicture(w, h, 90);
    double held = 0;
    for (auto _ : state) {
        const double before = HeapMiB();
        Ref<GLView> view = MakeView(effect, { 0, 0, double(w), double(h) }, 40);
        view->setupWithImage1(first.get(), second.get());
        view->animateWithEffect(effect, 1000, 0);
        harness.advance(1.0 / 60);
        held = HeapMiB() - before;
        view->clockJumpForTesting(2e6);
        harness.advance(0.05);
    }
    state.counters["MiB"] = held;
}

void EachEffect(benchmark::internal::Benchmark* b)
{
    for (int effect = 0; effect <= 9; ++effect)
        for (auto size : { std::pair { 1024, 768 }, std::pair { 1920, 1080 } })
            b->Args({ size.first, size.second, effect });
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_GLFloor)->Args({ 1024, 768 })->Args({ 1920, 1080 })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GLTransition)->Apply(EachEffect);
BENCHMARK(BM_GLVortexGrid)
    ->Args({ 1024, 768, 10 })
    ->Args({ 1024, 768, 40 })
    ->Args({ 1024, 768, 64 })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_GLTwoAtOnce)->Args({ 1024, 768, 6 })->Args({ 1024, 768, 4 })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GLTransitionMemory)
    ->ArgsProduct({ { 1024 }, { 768 }, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
