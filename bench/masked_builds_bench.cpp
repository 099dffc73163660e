// Masked builds. The start of the circle, wheel and wedge builds on objects
// of 1000 x 1000 and 4000 x 4000 points is their pictures: the circle's
// hole (a radial gradient) and the fans (ten filled wedges), drawn (without
// the cache) or taken from the shared object cache (with it; a second
// start on an object of the same size), against the floor of raw Cairo
// filling a radial gradient and the same ten triangles at the same pixel
// size (the pictures are drawn at most 2048 pixels a side, so the 4000
// point objects draw 2048 x 2048). The memory of each start is its
// pictures' bytes (4 a pixel). Then a frame of a 1024 x 768 slide with a
// 600 x 400 object halfway through the plus (eight masked gradient layers)
// and the checkerboard (six cell groups) against the floor of the same
// slide masked by one gradient layer.

#include "App/Classes/Animations/Builds/MaskBuildSupport.h"
#include "App/Classes/Animations/Builds/ShapeAnimation.h"
#include "App/Classes/Animations/Builds/WheelWedgeAnimations.h"
#include "App/Classes/Animations/BuiltinAnimations.h"
#include "App/Classes/Animations/ObjectCache.h"
#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIView.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

using namespace kelmo;

namespace {

int Pixels(double side)
{
    return int(std::min(side, kMaxMaskBitmapSide));
}

void PictureCounters(benchmark::State& state, int pictures)
{
    const double side = Pixels(double(state.range(0)));
    state.counters["MB_per_start"] = pictures * side * side * 4 / 1e6;
}

void BM_CircleHoleDrawn(benchmark::State& state)
{
    const double side = double(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ShapeAnimation::ringImage({ side, side }, GraphicsColor { 1, 1, 1, 0 }, GraphicsColor { 1, 1, 1, 1 }));
    PictureCounters(state, 1);
}

void BM_CircleHoleCached(benchmark::State& state)
{
    const double side = double(state.range(0));
    ShapeAnimation::holeImage({ side, side });
    for (auto _ : state)
        benchmark::DoNotOptimize(ShapeAnimation::holeImage({ side, side }));
}

void BM_CairoRadialFloor(benchmark::State& state)
{
    const int side = Pixels(double(state.range(0)));
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
        cairo_t* cr = cairo_create(surface);
        cairo_pattern_t* gradient
            = cairo_pattern_create_radial(side / 2.0, side / 2.0, 0, side / 2.0, side / 2.0, side / 2.0);
        cairo_pattern_add_color_stop_rgba(gradient, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(gradient, 0.8, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(gradient, 1, 1, 1, 1, 1);
        cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
        cairo_set_source(cr, gradient);
        cairo_paint(cr);
        cairo_pattern_destroy(gradient);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface)[0]);
        cairo_surface_destroy(surface);
    }
}

void BM_WheelFanDrawn(benchmark::State& state)
{
    const double side = double(state.range(0));
    const double base = double(WheelAnimation::kFanBaseAngle);
    for (auto _ : state)
        benchmark::DoNotOptimize(fanImage({ side, side }, -1.8 * base, 2 * base / 10));
    PictureCounters(state, 1);
}

void BM_WedgeFansDrawn(benchmark::State& state)
{
    const double side = double(state.range(0));
    const double base = double(WheelAnimation::kFanBaseAngle);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fanImage({ side, side }, -2 * base, 2 * base / 10));
        benchmark::DoNotOptimize(fanImage({ side, side }, 2 * base, -2 * base / 10));
    }
    PictureCounters(state, 2);
}

void BM_WheelFanCached(benchmark::State& state)
{
    const double side = double(state.range(0));
    WheelAnimation::fan({ side, side });
    for (auto _ : state)
        benchmark::DoNotOptimize(WheelAnimation::fan({ side, side }));
}

void BM_CairoTrianglesFloor(benchmark::State& state)
{
    const int side = Pixels(double(state.range(0)));
    const double base = double(WheelAnimation::kFanBaseAngle);
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
        cairo_t* cr = cairo_create(surface);
        const double c = side / 2.0, r = side;
        double a = -1.8 * base;
        for (int k = 0; k < 10; ++k) {
            cairo_move_to(cr, c, c);
            cairo_line_to(cr, c + r * std::cos(a), c + r * std::sin(a));
            a += 2 * base / 10;
            cairo_line_to(cr, c + r * std::cos(a), c + r * std::sin(a));
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, (k + 1) / 10.0);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface)[0]);
        cairo_surface_destroy(surface);
    }
}

// A slide with one object halfway through a build of a long duration.
struct MaskedSlide {
    RunLoop loop;
    Ref<UIView> slide = UIView::Create({ 0, 0, 1024, 768 });
    Ref<UIView> object = UIView::Create({ 212, 184, 600, 400 });
    RefPtr<ViewAnimation> effect;
    RefPtr<GraphicsContext> frame = GraphicsContext::CreateImageContext({ 1024, 768 }, 1);
    MaskedSlide(const char* name, uint32_t options)
    {
        UIApplication::setRunLoop(&loop);
        TransitionAndAnimationBase::setLookupReporter([](const std::string&) {});
        slide->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
        object->setBackgroundColor(GraphicsColor { 0.1, 0.2, 0.5, 1 });
        slide->addSubview(*object);
        if (name) {
            effect = BuiltinAnimation::animationWithClassName(name, { object }, std::nullopt, nullptr, options, 0, 1e5f,
                1, kOnTapStartType, NAN, nullptr, false, 0, 0);
            effect->start();
        } else {
            // The floor: one gradient layer moving across as the mask.
            Ref<CAGradientLayer> mask = CAGradientLayer::Create();
            mask->setFrame({ 0, 0, 600, 400 });
            mask->setColors({ GraphicsColor { 1, 1, 1, 1 }, GraphicsColor { 1, 1, 1, 0 } });
            mask->setStartPoint({ 0.4, 0 });
            mask->setEndPoint({ 0.6, 0 });
            object->setMask(mask.get());
            Ref<CABasicAnimation> sweep = animationWithKeyPath<CABasicAnimation>("position", 0, 1e5f, 1, false);
            setFromPoint(*sweep, { -300, 200 });
            setToPoint(*sweep, { 900, 200 });
            addToLayer(*sweep, *mask);
        }
        loop.Advance(5e4);
    }
    ~MaskedSlide()
    {
        if (effect)
            effect->stop();
        object->setMask(nullptr);
        UIApplication::setRunLoop(nullptr);
    }
    void render()
    {
        loop.Advance(1.0 / 60);
        frame->Clear({ 0, 0, 0, 0 });
        slide->renderInContext(*frame);
        benchmark::DoNotOptimize(frame->GetPixel(512, 384));
    }
};

void BM_FramePlus(benchmark::State& state)
{
    MaskedSlide s("ShapeAnimation", kOptionEntrance | kOptionShapePlus | kOptionIn);
    for (auto _ : state)
        s.render();
}

void BM_FrameCheckerboard(benchmark::State& state)
{
    MaskedSlide s("CheckerboardAnimation", kOptionEntrance);
    for (auto _ : state)
        s.render();
}

void BM_FrameOneGradientMaskFloor(benchmark::State& state)
{
    MaskedSlide s(nullptr, 0);
    for (auto _ : state)
        s.render();
}

} // namespace

BENCHMARK(BM_CircleHoleDrawn)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CircleHoleCached)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoRadialFloor)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelFanDrawn)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WedgeFansDrawn)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelFanCached)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoTrianglesFloor)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramePlus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCheckerboard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOneGradientMaskFloor)->Unit(benchmark::kMillisecond);
