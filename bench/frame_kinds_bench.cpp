// Frames of every kind on one page: making and drawing 100 mixed frames
// (rectangles, ellipses, preset shapes, lines with arrowheads, callouts)
// through the frame container, against the same outlines filled and
// stroked on raw Cairo; and flattening a group of 10,000 members into
// their frames.

#include "App/Classes/UI/Frames/FloatingItemContainerView.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Shapes/DorvelEllipse.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoCallout.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsPath.h"

#include "RawCairoPath.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <vector>

namespace kelmo {
namespace {

// MakeObject turns an index into a styled shape, and Scene keeps a hundred of them together with
// their outlines as ready paths. The outlines come from a temporary page, where each object gets a
// frame whose geometry places its paths. One benchmark puts the objects into a fresh page and
// draws it on every pass; the other replays the stored paths straight on Cairo. The group
// benchmark needs no Scene and borrows just its Page function.
constexpr int kObjects = 100;
constexpr double kScale = 72;

Ref<KelmoObjectBase> MakeObject(int i)
{
    // Ten objects to a row, 1.3 apart; the integer division picks the row. Object 37 sits in
    // column 7, row 3, at x 9.3 and y 4.1. The last column ends at 12.9, which is 928.8 pixels at
    // a scale of 72 and so fits the 1000-pixel page.
    const double x = (i % 10) * 1.3 + 0.2, y = (i / 10) * 1.3 + 0.2;
    RefPtr<KelmoComplexShapeWithLine> withLine;
    RefPtr<KelmoComplexShape> shape;
    // Five kinds over rows of ten put one kind in each column: columns 0 and 5 hold the
    // rectangles. Each kind comes up 20 times in 100.
    switch (i % 5) {
    case 0:
        shape = DorvelRectangle::Create(nullptr, KSTR("roundRect"));
        break;
    case 1:
        shape = DorvelEllipse::Create(nullptr, KSTR("ellipse"));
        break;
    case 2:
        shape = KelmoComplexShape::Create(nullptr, KSTR("star5"));
        break;
    case 3: {
        Ref<KelmoLine> line = KelmoLine::Create(nullptr);
        // For the lines i is 3, 8, 13, 18 and so on, so this steps through styles 4, 1, 2, 3 and
        // round again.
        line->SetStartArrowheadStyle_(1 + i % 4);
        line->SetEndArrowheadStyle_(6);
        withLine = line.get();
        shape = line.get();
        break;
    }
    default: {
        Ref<KelmoCallout> callout = KelmoCallout::Create(nullptr, KSTR("borderCallout1"));
        callout->SetEndArrowheadStyle_(2);
        withLine = callout.get();
        shape = callout.get();
    }
    }
    shape->SetExtent_(x, y, x + 1, y + 0.8);
    KelmoFillStyle* fill = shape->GetOrCreateFillStyle();
    fill->SetFillType_(1);
    fill->SetColor_(0x3060C0FF);
    fill->SetOpacity_(1);
    KelmoLineStyle* line = shape->GetLineStyle();
    line->SetHasLine_(true);
    line->SetColor_(0x000000FF);
    line->SetOpacity_(1);
    line->SetThickness_(2);
    return shape.releaseNonNull();
}

struct Scene {
    Scene()
    {
        for (int i = 0; i < kObjects; ++i)
            objects.push_back(MakeObject(i));
        // The same outlines as platform paths in the page's pixels, for the
        // raw peer.
        RefPtr<FloatingItemContainerView> container = Page();
        for (Ref<KelmoObjectBase>& object : objects) {
            RefPtr<BaseOfficeDocumentFrameView> frame = container->insertDorvelObject(object.get());
            // A kind added to MakeObject has to give a ShapeFrameView here and be a
            // KelmoGraphicObjectBase below, as both casts are used directly.
            auto* shape = dynamic_cast<ShapeFrameView*>(frame.get());
            Ref<GraphicsPath> path = GraphicsPath::Create();
            const GraphicsRect inner = shape->GetRectInner(), f = shape->frame();
            auto* graphic = dynamic_cast<KelmoGraphicObjectBase*>(object.get());
            for (const RefPtr<Object>& e : graphic->GetPaths()->Elements())
                if (auto* kp = DynamicCast<KelmoPath>(e.get()))
                    shape->constructPathFromKelmoPath(*kp, inner, nullptr, path.get(), object.get());
            // The path is built in the frame's own coordinates. Moving it by the frame's origin
            // gives page pixels, so the raw benchmark can draw it with no transform.
            paths.push_back(path->CreateTransformedCopy(GraphicsTransform::Translation(f.x, f.y)));
        }
    }
    static RefPtr<FloatingItemContainerView> Page()
    {
        RefPtr<FloatingItemContainerView> page = FloatingItemContainerView::initWithFrame({ 0, 0, 1000, 1000 });
        page->setTopLevelView(true);
        page->setScaleFactor(kScale);
        return page;
    }
    std::vector<Ref<KelmoObjectBase>> objects;
    std::vector<Ref<GraphicsPath>> paths;
};

void BM_MakeAndDrawMixedFrames(benchmark::State& state)
{
    // Making the objects stays outside the timing, but making their frames is inside it, as each
    // pass inserts the same objects into a new page. That page is let go at the end of the pass,
    // still within the timed loop.
    Scene scene;
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(1000, 1000);
    for (auto _ : state) {
        context->Clear({ 1, 1, 1, 1 });
        RefPtr<FloatingItemContainerView> page = Scene::Page();
        for (Ref<KelmoObjectBase>& object : scene.objects)
            page->insertDorvelObject(object.get());
        page->drawFramesInContext(*context);
        benchmark::DoNotOptimize(context->GetPixel(500, 500));
    }
    state.counters["frames"] = kObjects;
}
BENCHMARK(BM_MakeAndDrawMixedFrames)->Unit(benchmark::kMillisecond);

void BM_SamePathsOnRawCairo(benchmark::State& state)
{
    Scene scene;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1000, 1000);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (const Ref<GraphicsPath>& path : scene.paths) {
            bench::AppendToCairo(cr, *path);
            cairo_set_source_rgb(cr, 0.2, 0.4, 0.75);
            // The preserving fill keeps the path for the stroke that follows; cairo_stroke then
            // clears it, so the next outline starts from an empty path.
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.counters["frames"] = kObjects;
}
BENCHMARK(BM_SamePathsOnRawCairo)->Unit(benchmark::kMillisecond);

void BM_FlattenGroupOf10000(benchmark::State& state)
{
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(nullptr, false);
    group->SetExtent_(0, 0, 13, 13);
    for (int i = 0; i < 10000; ++i) {
        Ref<DorvelRectangle> member = DorvelRectangle::Create(group.get(), KSTR("rect"));
        // A 100 by 100 grid with a pitch of 0.13: member 1234 is in column 34, row 12, at 4.42 and
        // 1.56. The last one ends at 12.97, inside the group's extent of 13.
        const double x = (i % 100) * 0.13, y = (i / 100) * 0.13;
        member->SetExtent_(x, y, x + 0.1, y + 0.1);
        group->AddObject(member);
    }
    for (auto _ : state) {
        RefPtr<FloatingItemContainerView> page = Scene::Page();
        page->insertDorvelObject(group.get());
        benchmark::DoNotOptimize(page->viewObjects().size());
    }
    state.counters["members"] = 10000;
}
BENCHMARK(BM_FlattenGroupOf10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo

BENCHMARK_MAIN();
