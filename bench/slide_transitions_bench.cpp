// Slide transitions at 1024 × 768 and 1920 × 1080 (the argument picks the
// size): a frame of a fade and of a wipe in flight against the floor of
// Cairo blitting the two full pictures; the circle's start (its disc
// bitmap drawn in start) against Cairo's radial-gradient fill of the same
// size; a frame of the plus (eight masked gradient slabs). The memory a
// running transition holds beyond its two pictures is reported as a
// counter (the circle's disc, W × H × 4 bytes, is the largest).

#include "App/Classes/Animations/BuiltinTransitions.h"
#include "App/Classes/Animations/Transitions/ShapeTransition.h"
#include "App/Classes/Animations/ViewTransitionHelper.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIView.h"

#include "TransitionBenchSupport.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <string>

using namespace kelmo;

namespace {

GraphicsSize Size(const benchmark::State& state)
{
    return bench::TransitionSize(state);
}

Ref<UIImage> Picture(GraphicsSize size, GraphicsColor colour)
{
    return bench::SlidePicture(size, colour);
}

struct Run {
    RunLoop loop;
    GraphicsSize size;
    Ref<UIView> view;
    RefPtr<BuiltinTransition> transition;
    Run(const std::string& name, uint32_t options, GraphicsSize s)
        : size(s),
          view(UIView::Create({ 0, 0, s.width, s.height }))
    {
        UIApplication::setRunLoop(&loop);
        CATransform3D perspective;
        perspective.m34 = ViewTransitionHelper::kPerspective;
        view->layer().setSublayerTransform(perspective);
        transition = BuiltinTransition::transitionWithClassName(name, view.get(), nullptr,
            Picture(s, { 0.8, 0.2, 0.2, 1 }), Picture(s, { 0.2, 0.3, 0.8, 1 }), options, 0, 1e5f, 1);
        transition->runTransition();
        loop.Advance(5e4);
    }
    ~Run()
    {
        transition->stop();
        UIApplication::setRunLoop(nullptr);
    }
};

void Frame(benchmark::State& state, const char* name, uint32_t options)
{
    Run run(name, options, Size(state));
    RefPtr<GraphicsContext> frame = GraphicsContext::CreateImageContext(run.size, 1);
    for (auto _ : state) {
        run.loop.Advance(1.0 / 60);
        frame->Clear({ 0, 0, 0, 0 });
        run.view->renderInContext(*frame);
        benchmark::DoNotOptimize(frame->GetPixel(10, 10));
    }
}

void BM_FadeFrame(benchmark::State& state)
{
    Frame(state, "FadeTransition", 0);
}

void BM_WipeFrame(benchmark::State& state)
{
    Frame(state, "WipeTransition", kOptionFromLeft);
}

void BM_PlusFrame(benchmark::State& state)
{
    Frame(state, "ShapeTransition", kOptionShapePlus | kOptionIn);
}

// The floor: the two pictures blitted whole, the upper one at half alpha.
void BM_CairoTwoPictures(benchmark::State& state)
{
    bench::CairoTwoPicturesFloor(state);
}

void BM_CircleStart(benchmark::State& state)
{
    const GraphicsSize size = Size(state);
    RunLoop loop;
    UIApplication::setRunLoop(&loop);
    Ref<UIImage> a = Picture(size, { 0.8, 0.2, 0.2, 1 }), b = Picture(size, { 0.2, 0.3, 0.8, 1 });
    for (auto _ : state) {
        Ref<UIView> view = UIView::Create({ 0, 0, size.width, size.height });
        RefPtr<BuiltinTransition> t
            = BuiltinTransition::transitionWithClassName("ShapeTransition", view.get(), nullptr, a, b, 0, 0, 1, 1);
        t->runTransition();
        benchmark::DoNotOptimize(t.get());
        state.PauseTiming();
        t->stop();
        state.ResumeTiming();
    }
    // The disc: the one allocation a run makes beyond its views.
    state.counters["disc_bytes"] = size.width * size.height * 4;
    UIApplication::setRunLoop(nullptr);
}

// The peer: Cairo's radial gradient filling a surface of the same size.
void BM_CairoRadialFill(benchmark::State& state)
{
    const GraphicsSize size = Size(state);
    const double r = std::min(size.width, size.height) / 2;
    for (auto _ : state) {
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(size.width), int(size.height));
        cairo_t* cr = cairo_create(target);
        cairo_pattern_t* disc
            = cairo_pattern_create_radial(size.width / 2, size.height / 2, 0, size.width / 2, size.height / 2, r);
        cairo_pattern_add_color_stop_rgba(disc, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(disc, 0.8, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(disc, 1, 1, 1, 1, 0);
        cairo_pattern_set_extend(disc, CAIRO_EXTEND_PAD);
        cairo_set_source(cr, disc);
        cairo_paint(cr);
        cairo_pattern_destroy(disc);
        cairo_destroy(cr);
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target)[0]);
        cairo_surface_destroy(target);
    }
}

} // namespace

BENCHMARK(BM_FadeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WipeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoTwoPictures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CircleStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoRadialFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlusFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
