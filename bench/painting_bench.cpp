// Painted drawing objects: repainting 200 mixed shapes through their frames
// (paths converted, filled and stroked by the path painter every time)
// against the same paths filled and stroked on raw Cairo; and a picture
// frame's work on a large picture (downSize and the greyscale recolour)
// against the same scaling and greyscale done by Cairo and a plain loop.

#include "App/Classes/UI/Frames/BaseOfficeDocumentFrameView.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "App/Classes/iPhone/PictureFilters.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Styles/KelmoAdjustPictureStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoPattern.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsPath.h"

#include "RawCairoPath.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <vector>

namespace kelmo {
namespace {

// Given to the container and to each shape frame alike, so that the outlines taken from the frames
// and the frames themselves share one scale.
constexpr double kScale = 96;
constexpr int kShapes = 200;

struct Scene {
    Scene()
    {
        container = BaseOfficeDocumentFrameView::initWithFrame({ 0, 0, 1000, 1000 });
        container->setTopLevelView(true);
        container->setScaleFactor(kScale);
        static const char* const kPresets[] = { "rect", "ellipse", "triangle", "star5", "roundRect", "rightArrow" };
        for (int i = 0; i < kShapes; ++i) {
            // Widens the ASCII preset name by building the UTF-16 string from the pointer range
            // between its first character and its terminator.
            Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr,
                String::Create(
                    std::u16string(kPresets[i % 6], kPresets[i % 6] + std::char_traits<char>::length(kPresets[i % 6])))
                    .get());
            // Ten shapes to a row, in cells of 1.0 by 0.5 with a small gap. The integer division
            // picks the row: shape 57 is column 7, row 5, and spans (7, 2.5) to (7.9, 2.95).
            const double x = (i % 10) * 1.0, y = (i / 10) * 0.5;
            shape->SetExtent_(x, y, x + 0.9, y + 0.45);
            KelmoFillStyle* fill = shape->GetOrCreateFillStyle();
            fill->SetOpacity_(1);
            // The presets repeat every 6 shapes and the fills every 3, so a preset always meets
            // the same fill: rect and star5 are solid, ellipse and roundRect have gradients,
            // triangle and rightArrow have patterns. The line style repeats every 5 and so varies
            // within a preset.
            switch (i % 3) {
            case 0:
                fill->SetFillType_(1);
                fill->SetColor_(0x3060C0FF);
                break;
            case 1: {
                fill->SetFillType_(3);
                Ref<KelmoGradient> g = KelmoGradient::Create(fill);
                g->SetGradientColor_(0, 0xC00000FF);
                g->SetGradientColor_(1, 0x0030C0FF);
                fill->SetGradient_(g);
                break;
            }
            default: {
                fill->SetFillType_(4);
                Ref<KelmoPattern> p = KelmoPattern::Create(fill);
                // This case sees i = 2, 5, 8 and so on, and 54 is a multiple of 3, so 18 different
                // pattern types come up, 2 to 53 in steps of 3. Shape 56 starts again at 2.
                p->SetPatternType_(i % 54);
                p->SetForegroundColor_(0x002080FF);
                p->SetBackgroundColor_(0xF0C000FF);
                fill->SetPattern_(p);
            }
            }
            KelmoLineStyle* line = shape->GetLineStyle();
            line->SetHasLine_(true);
            line->SetColor_(0x000000FF);
            line->SetOpacity_(1);
            line->SetThickness_(1.5);
            line->SetStyle_(i % 5);
            const GraphicsRect r = container->GetObjectBaseRect(shape.get());
            const double m = BaseOfficeDocumentFrameView::kFrameMargin;
            // The frame is larger than the shape by the margin on each side; GetRectInner below
            // supplies the rectangle the outline is built in.
            RefPtr<ShapeFrameView> frame
                = ShapeFrameView::initWithFrame({ r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m });
            container->addFrame(*frame);
            frame->SetDorvelObjectBase(shape.get());
            frame->setScaleFactor(kScale);
            frame->setDelegate(container.get());
            // The same outline as a platform path, in the page's pixels.
            Ref<GraphicsPath> path = GraphicsPath::Create();
            GraphicsRect inner = frame->GetRectInner();
            // Elements that are not a KelmoPath are passed over. The rest are gathered into one
            // platform path per shape.
            for (const RefPtr<Object>& e : shape->GetPaths()->Elements())
                if (auto* kp = DynamicCast<KelmoPath>(e.get()))
                    frame->constructPathFromKelmoPath(*kp, inner, nullptr, path.get(), shape.get());
            // The outline was built in the frame's own coordinates. Moving it by the frame's
            // origin, r less the margin, puts it where BM_RepaintFrames draws the same shape.
            paths.push_back(path->CreateTransformedCopy(GraphicsTransform::Translation(r.x - m, r.y - m)));
            shapes.push_back(shape);
            // Empties the local pointer, so it has to stay the last use of frame in the loop.
            frames.push_back(frame.releaseNonNull());
        }
    }
    // Declared first and therefore destroyed last: the frames, which have the container as their
    // delegate, are let go before this reference to it.
    RefPtr<BaseOfficeDocumentFrameView> container;
    std::vector<Ref<DorvelRectangle>> shapes;
    std::vector<Ref<ShapeFrameView>> frames;
    std::vector<Ref<GraphicsPath>> paths;
};

void BM_RepaintFrames(benchmark::State& state)
{
    Scene scene;
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(1000, 1000);
    for (auto _ : state) {
        context->Clear({ 1, 1, 1, 1 });
        // drawRect is given no context, so the target has to be the current one while the frames
        // draw. Push and pop stay paired within an iteration.
        GraphicsContext::PushCurrent(*context);
        for (Ref<ShapeFrameView>& frame : scene.frames) {
            const GraphicsRect f = frame->frame();
            // Each frame draws in its own bounds, so the origin is moved to the frame first.
            // Without the save and restore the translations would add up from shape to shape.
            context->SaveState();
            context->TranslateCTM(f.x, f.y);
            frame->drawRect(frame->bounds());
            context->RestoreState();
        }
        GraphicsContext::PopCurrent();
        benchmark::DoNotOptimize(context->GetPixel(500, 500));
    }
    state.counters["shapes"] = kShapes;
}
BENCHMARK(BM_RepaintFrames)->Unit(benchmark::kMillisecond);

void BM_RepaintRawCairo(benchmark::State& state)
{
    Scene scene;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1000, 1000);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (const Ref<GraphicsPath>& path : scene.paths) {
            bench::AppendToCairo(cr, *path);
            // One flat colour and one solid line for all the paths: no gradients, patterns or line
            // styles, and no conversion from KelmoPath, which Scene has already done.
            cairo_set_source_rgb(cr, 0.2, 0.4, 0.75);
            // Keeps the path for the stroke that follows. The stroke then clears it, so the next
            // shape starts from an empty path.
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        // Cairo requires a flush before the pixel data is accessed directly.
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.counters["shapes"] = kShapes;
}
BENCHMARK(BM_RepaintRawCairo)->Unit(benchmark::kMillisecond);

// An opaque test picture whose channels vary at different rates. The moduli are below 256, so each
// value fits a byte. At a width of 6000, pixel 6001 gets red 6001 % 251 = 228, green 1 (its row)
// and blue 42007 % 239 = 182.
Ref<GraphicsImage> Photo(int w, int h)
{
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const size_t p = i / 4;
        rgba[i] = uint8_t(p % 251), rgba[i + 1] = uint8_t(p / w % 241), rgba[i + 2] = uint8_t(p * 7 % 239),
        rgba[i + 3] = 255;
    }
    return GraphicsImage::CreateFromRGBA(w, h, std::move(rgba)).releaseNonNull();
}

// A 24 MP picture down to 300 x 200 by downSize, against one Cairo scale.
void BM_DownSize24MP(benchmark::State& state)
{
    Ref<GraphicsImage> photo = Photo(6000, 4000);
    for (auto _ : state)
        benchmark::DoNotOptimize(downSize(photo, 300, 200));
}
BENCHMARK(BM_DownSize24MP)->Unit(benchmark::kMillisecond);

void BM_CairoScale24MP(benchmark::State& state)
{
    Ref<GraphicsImage> photo = Photo(6000, 4000);
    // Borrowed from the photo, which has to outlive the loop; it is not destroyed here.
    cairo_surface_t* source = photo->GetSurface();
    for (auto _ : state) {
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 200);
        cairo_t* cr = cairo_create(target);
        // 0.05 both ways, so the proportions are kept. The scale comes before the source is set,
        // because Cairo fixes a source to the user space in force when it is set; the other way
        // round the picture would not shrink.
        cairo_scale(cr, 300.0 / 6000, 200.0 / 4000);
        cairo_set_source_surface(cr, source, 0, 0);
        // Applies to the pattern that cairo_set_source_surface has just created, so it cannot come
        // earlier.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_destroy(cr);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
        cairo_surface_destroy(target);
    }
}
BENCHMARK(BM_CairoScale24MP)->Unit(benchmark::kMillisecond);

// The greyscale recolour of a 12 MP picture, against a bare luminance loop
// over the same bytes.
void BM_Greyscale12MP(benchmark::State& state)
{
    Ref<GraphicsImage> photo = Photo(4000, 3000);
    Ref<KelmoAdjustPictureStyle> style = KelmoAdjustPictureStyle::Create(nullptr);
    style->SetRecolorType_(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageAfterApplyingAdjustPictureStyle(photo, style.get()));
}
BENCHMARK(BM_Greyscale12MP)->Unit(benchmark::kMillisecond);

void BM_GreyLoop12MP(benchmark::State& state)
{
    std::vector<uint8_t> rgba(size_t(4000) * 3000 * 4, 100);
    for (auto _ : state) {
        for (size_t i = 0; i < rgba.size(); i += 4) {
            // The weights add up to 256, so the shift by 8 divides by their sum and no channel can
            // overflow: white stays 255. The buffer is changed in place, and its uniform 100 gives
            // 25600 >> 8 = 100, so each pass works on the same values. Alpha is left alone.
            const uint8_t g = uint8_t((54 * rgba[i] + 183 * rgba[i + 1] + 19 * rgba[i + 2]) >> 8);
            rgba[i] = rgba[i + 1] = rgba[i + 2] = g;
        }
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(BM_GreyLoop12MP)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo
