// The GL effect views frame by frame on the GL layer, each frame including
// the read-back into the view's layer: dissolve (1, its 15,000 vertices
// streamed every frame), blinds (2), random bars (9), the random-bars build
// (10) and strips (11), at 1024 x 768 and 1920 x 1080, against the floor of
// two textured quads drawn and read back by a GL view of the same size; ten
// dissolving views at once; the heap a set-up view holds. Items per
// second are frames per second (for ten views, frames of all ten).

#include "App/Classes/Animations/OpenGL/GLView.h"
#include "Platform/GL/GLDisplay.h"
#include "Platform/UI/UIApplication.h"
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

// Runs `count` views of the effect (0: the floor) one display-link frame
// per iteration, on a long run that never ends.
void RunViews(benchmark::State& state, int32_t effect, int count)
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
        const GraphicsRect frame { 0, 0, double(w), double(h) };
        Ref<GLView> view
            = effect ? GLView::viewClassForEffectType(effect)->viewWithFrame(frame) : GLFloorView::make(frame);
        view->setIsAnimation(effect == 10 || effect == 11);
        view->setupWithImage1(view->isAnimation() ? nullptr : first.get(), second.get());
        view->animateWithEffect(effect, 1e6f, 0);
        views.push_back(view);
    }
    for (auto _ : state)
        harness.advance(1.0 / 60);
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    for (const Ref<GLView>& view : views)
        view->clockJumpForTesting(2e6);
    harness.advance(0.05);
}

void BM_GLFloor(benchmark::State& state)
{
    RunViews(state, 0, 1);
}
void BM_GLDissolve(benchmark::State& state)
{
    RunViews(state, 1, 1);
}
void BM_GLBlinds(benchmark::State& state)
{
    RunViews(state, 2, 1);
}
void BM_GLRandomBars(benchmark::State& state)
{
    RunViews(state, 9, 1);
}
void BM_GLRandomBarsBuild(benchmark::State& state)
{
    RunViews(state, 10, 1);
}
void BM_GLStrips(benchmark::State& state)
{
    RunViews(state, 11, 1);
}
void BM_GLTenDissolves(benchmark::State& state)
{
    RunViews(state, 1, 10);
}

// Heap bytes in use (the driver's buffers and textures are on the heap
// too); resident size would miss pages freed by earlier benchmarks and
// taken again.
double HeapMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The heap ten set-up dissolve views hold, per view.
void BM_GLViewMemory(benchmark::State& state)
{
    if (!GLDisplay::available()) {
        state.SkipWithError("GL is absent");
        return;
    }
    const int w = int(state.range(0)), h = int(state.range(1));
    UITestHarness harness;
    Ref<GraphicsImage> first = BenchPicture(w, h, 0), second = BenchPicture(w, h, 90);
    double perView = 0;
    for (auto _ : state) {
        const double before = HeapMiB();
        std::vector<Ref<GLView>> views;
        for (int i = 0; i < 10; ++i) {
            Ref<GLView> view = GLView::viewClassForEffectType(1)->viewWithFrame({ 0, 0, double(w), double(h) });
            view->setupWithImage1(first.get(), second.get());
            view->animateWithEffect(1, 1e6f, 0);
            views.push_back(view);
        }
        harness.advance(1.0 / 60);
        perView = (HeapMiB() - before) / 10;
        for (const Ref<GLView>& view : views)
            view->clockJumpForTesting(2e6);
        harness.advance(0.05);
    }
    state.counters["MiB_per_view"] = perView;
}

void GLSizes(benchmark::internal::Benchmark* b)
{
    b->Args({ 1024, 768 })->Args({ 1920, 1080 })->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_GLFloor)->Apply(GLSizes);
BENCHMARK(BM_GLDissolve)->Apply(GLSizes);
BENCHMARK(BM_GLBlinds)->Apply(GLSizes);
BENCHMARK(BM_GLRandomBars)->Apply(GLSizes);
BENCHMARK(BM_GLRandomBarsBuild)->Apply(GLSizes);
BENCHMARK(BM_GLStrips)->Apply(GLSizes);
BENCHMARK(BM_GLTenDissolves)->Args({ 1024, 768 })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GLViewMemory)->Args({ 1024, 768 })->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
