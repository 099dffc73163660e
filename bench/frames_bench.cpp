// Frames of drawing objects: a drag step (the touch, the engine write and
// the frame's outline drawn again) against that drawing alone, hit testing and selecting among 200
// and 2,000 frames, and making the frames of 1,000 objects.

#include "App/Classes/UI/Frames/BaseOfficeDocumentFrameView.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace kelmo {
namespace {

// Page sets up a harness window holding one container view, and frameFor puts a child frame around
// an object inside it. The drag benchmark sends touches through the harness and draws the frame by
// hand into a pushed context; the redraw benchmark keeps just the drawing. The other two fill the
// container with a grid of overlapping frames, to search it or to time the filling itself.
constexpr double kScale = 72;

Ref<DorvelRectangle> Rectangle(double left, double top, double width, double height)
{
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, KSTR("rect"));
    shape->SetExtent_(left, top, left + width, top + height);
    return shape;
}

struct Page {
    Page()
    {
        container = BaseOfficeDocumentFrameView::initWithFrame({ 0, 0, 800, 800 });
        container->setTopLevelView(true);
        container->setScaleFactor(kScale);
        harness.window().addSubview(*container);
    }
    // The container gives the object's rectangle at the scale set in the constructor, and the
    // frame adds the margin on every side, hence twice the margin in width and height. Returns
    // null if the frame can't be made.
    RefPtr<BaseOfficeDocumentFrameView> frameFor(KelmoObjectBase& object)
    {
        const GraphicsRect r = container->GetObjectBaseRect(&object);
        const double m = BaseOfficeDocumentFrameView::kFrameMargin;
        RefPtr<BaseOfficeDocumentFrameView> frame
            = BaseOfficeDocumentFrameView::initWithFrame({ r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m });
        if (!frame)
            return nullptr;
        frame->setFrameType(2);
        container->addFrame(*frame);
        frame->SetDorvelObjectBase(&object);
        frame->setScaleFactor(kScale);
        frame->setDelegate(container.get());
        return frame;
    }
    // Declared before the container, so it is destroyed after the container reference is released.
    UITestHarness harness;
    RefPtr<BaseOfficeDocumentFrameView> container;
};

void BM_DragStep(benchmark::State& state)
{
    Page page;
    Ref<DorvelRectangle> shape = Rectangle(1, 1, 2, 1);
    RefPtr<BaseOfficeDocumentFrameView> frame = page.frameFor(*shape);
    // The shape spans 1 to 3 across and 1 to 2 down, so its middle is (2, 1.5), or (144, 108) at a
    // scale of 72. The tap and the later touch both land there.
    page.harness.tap(page.harness.pointInView(*page.container, { 144, 108 }));
    page.harness.advance(1);
    const GraphicsPoint start = page.harness.pointInView(*page.container, { 144, 108 });
    page.harness.touchDown(1, start);
    page.harness.advance(0.05);
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(200, 200);
    GraphicsContext::PushCurrent(*context);
    double dx = 0;
    for (auto _ : state) {
        // Runs 1, 2 and so on to 101, then back to 0, so every pass moves the touch to a different
        // place.
        dx = dx > 100 ? 0 : dx + 1;
        page.harness.touchMove(1, { start.x + dx, start.y });
        frame->drawRect(frame->bounds());
    }
    GraphicsContext::PopCurrent();
    page.harness.touchUp(1, { start.x + dx, start.y });
    benchmark::DoNotOptimize(shape->GetPositionX_());
}
BENCHMARK(BM_DragStep);

void BM_RedrawOnly(benchmark::State& state)
{
    Page page;
    Ref<DorvelRectangle> shape = Rectangle(1, 1, 2, 1);
    RefPtr<BaseOfficeDocumentFrameView> frame = page.frameFor(*shape);
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(200, 200);
    GraphicsContext::PushCurrent(*context);
    for (auto _ : state) {
        frame->setNeedsDisplay();
        frame->drawRect(frame->bounds());
    }
    GraphicsContext::PopCurrent();
}
BENCHMARK(BM_RedrawOnly);

void BM_HitTestAndSelect(benchmark::State& state)
{
    Page page;
    std::vector<Ref<DorvelRectangle>> shapes;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // Squares of 0.5 every 0.25, so neighbours overlap. Rows wrap after 40: shape 1650 lands
        // on shape 50, both at column 10, row 1.
        shapes.push_back(Rectangle(0.2 + (i % 40) * 0.25, 0.2 + (i / 40) % 40 * 0.25, 0.5, 0.5));
        page.frameFor(*shapes.back());
    }
    int i = 0;
    for (auto _ : state) {
        const GraphicsPoint at { 30.0 + (i * 37) % 700, 30.0 + (i * 53) % 700 };
        ++i;
        UIView* hit = page.container->hitTest(at, nullptr);
        auto* frame = dynamic_cast<BaseOfficeDocumentFrameView*>(hit);
        // A point outside the frames can hit the container, which passes the cast because it has
        // the same class. It is turned into null so that it is not taken for one of its own
        // frames.
        page.container->deselectAllOtherFrames(frame != page.container.get() ? frame : nullptr);
        benchmark::DoNotOptimize(page.container->activeFrameView());
    }
}
BENCHMARK(BM_HitTestAndSelect)->Arg(200)->Arg(2000);

void BM_CreateFrames(benchmark::State& state)
{
    std::vector<Ref<DorvelRectangle>> shapes;
    for (int i = 0; i < 1000; ++i)
        shapes.push_back(Rectangle(0.2 + (i % 40) * 0.25, 0.2 + (i / 40) * 0.25, 0.5, 0.5));
    for (auto _ : state) {
        // The harness and the container are built and torn down within each pass too, so their
        // cost is part of the time.
        Page page;
        for (const Ref<DorvelRectangle>& shape : shapes)
            page.frameFor(*shape);
        benchmark::DoNotOptimize(page.container->viewObjects().size());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CreateFrames)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo
