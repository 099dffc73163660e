#pragma once

// What the slide-transition benchmarks share: the two sizes (the
// argument picks 1024 × 768 or 1920 × 1080), a slide picture of a colour
// with a white block, and the floor of Cairo blitting the two full
// pictures, the upper one at half alpha.

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIImage.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

namespace kelmo::bench {

inline GraphicsSize TransitionSize(const benchmark::State& state)
{
    return state.range(0) == 0 ? GraphicsSize { 1024, 768 } : GraphicsSize { 1920, 1080 };
}

inline Ref<UIImage> SlidePicture(GraphicsSize size, GraphicsColor colour)
{
    RefPtr<GraphicsContext> c = GraphicsContext::CreateImageContext(size, 1);
    c->SetFillColor(colour);
    c->FillRect({ 0, 0, size.width, size.height });
    c->SetFillColor({ 1, 1, 1, 1 });
    c->FillRect({ size.width * 0.2, size.height * 0.2, size.width * 0.3, size.height * 0.3 });
    return UIImage::Create(c->CreateImageSnapshot().releaseNonNull());
}

inline void CairoTwoPicturesFloor(benchmark::State& state)
{
    const GraphicsSize size = TransitionSize(state);
    Ref<UIImage> a = SlidePicture(size, { 0.8, 0.2, 0.2, 1 }), b = SlidePicture(size, { 0.2, 0.3, 0.8, 1 });
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(size.width), int(size.height));
    for (auto _ : state) {
        cairo_t* cr = cairo_create(target);
        cairo_set_source_surface(cr, a->GetCGImage().GetSurface(), 0, 0);
        cairo_paint(cr);
        cairo_set_source_surface(cr, b->GetCGImage().GetSurface(), 0, 0);
        cairo_paint_with_alpha(cr, 0.5);
        cairo_destroy(cr);
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target)[0]);
    }
    cairo_surface_destroy(target);
}

} // namespace kelmo::bench
