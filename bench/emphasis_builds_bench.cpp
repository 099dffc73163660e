// Moving builds. 50 objects spiralling and 50 bouncing (paced and even-time
// key-frame paths, each object's presented place evaluated once a frame)
// against the floor of the layer animations themselves: 50 objects each
// moved by one basic "position" animation. Then the spiral's and the
// bounce's path building, done once per start. Colour builds: a frame of
// a fill colour change on a 1000 x 1000 gradient-filled rectangle (the
// shape drawn again from the presentation colour) against the floor of
// Cairo filling the same rectangle with the same two-stop gradient.

#include "App/Classes/Animations/Builds/MovingAnimations.h"
#include "App/Classes/Animations/BuiltinAnimations.h"
#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIView.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <vector>

using namespace kelmo;

namespace {

// Measures the per-frame cost of animated places, the cost of building two motion paths, and the
// cost of repainting a shape whose fill colour is animated. The place benches share PerFrame,
// which fills a Slide with one kind of animation and then asks every view for its place at times
// it works out itself, so nothing waits for a real clock. The colour bench drives a window, a
// container and a shape frame through a harness and checks the painted pixels afterwards. Its
// Cairo counterpart paints the same rectangle without any views.
constexpr int kObjects = 50;

// A null name gives each view a plain position animation and leaves effects empty; otherwise
// effects holds the started builds for as long as the slide lives.
struct Slide {
    Ref<UIView> slide = UIView::Create({ 0, 0, 1024, 768 });
    std::vector<Ref<UIView>> objects;
    std::vector<RefPtr<ViewAnimation>> effects;

    explicit Slide(const char* name)
    {
        for (int i = 0; i < kObjects; ++i) {
            // Ten views to a row: object 23 sits at x 60, y 200.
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
            // A value that is not a point gives null here and adds nothing to the sum.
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
    // Taken once, after the slide has started its animations; later times are computed from it.
    double when = start;
    for (auto _ : state) {
        // The step comes before the wrap test, so the first frame is start + 1/60 and about 54,000
        // frames pass before the time returns to start itself.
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
    // Supplies the view only. The build made below is never started, so the loop times path
    // building and no playback.
    Slide slide(nullptr);
    RefPtr<ViewAnimation> made = BuiltinAnimation::animationWithClassName("SpiralInOutAnimation", { slide.objects[0] },
        std::nullopt, nullptr, kOptionEntrance, 0, 1, 1, kOnTapStartType, NAN, nullptr, false, 0, 0);
    // The cast is unchecked and relies on the factory answering this name with exactly this class.
    auto& spiral = static_cast<SpiralInOutAnimation&>(*made);
    for (auto _ : state)
        benchmark::DoNotOptimize(spiral.spiralPath(*slide.objects[0]));
}

void BM_BouncePathPerStart(benchmark::State& state)
{
    Slide slide(nullptr);
    RefPtr<ViewAnimation> made = BuiltinAnimation::animationWithClassName("BounceAnimation", { slide.objects[0] },
        std::nullopt, nullptr, kOptionEntrance, 0, 1, 1, kOnTapStartType, NAN, nullptr, false, 0, 0);
    // Tied to the class name above in the same way as the spiral's cast.
    auto& bounce = static_cast<BounceAnimation&>(*made);
    for (auto _ : state)
        benchmark::DoNotOptimize(bounce.bouncePath(*slide.objects[0]));
}

// The frames' top-level container, as a slide view is one.
class Container final : public BaseOfficeDocumentFrameView {
public:
    static Ref<Container> make(GraphicsRect frame)
    {
        Ref<Container> c = adoptRef(new Container(frame));
        c->setTopLevelView(true);
        c->setScaleFactor(1);
        return c;
    }

private:
    explicit Container(GraphicsRect frame) : BaseOfficeDocumentFrameView(frame) { }
};

constexpr double kSide = 1000;
// Packed as red, green, blue, alpha from the high byte down: 0x2060C0FF is red 0x20, green 0x60,
// blue 0xC0, opaque. The Cairo floor spells out the same two colours, so a change here must be
// made there too.
constexpr uint32_t kFrom = 0x2060C0FF, kTo = 0xF0C020FF;

void BM_GradientColorFrame(benchmark::State& state)
{
    UITestHarness harness;
    // The extra 100 leaves room around the shape, which spans 20 to 1020 on both axes.
    Ref<Container> container = Container::make({ 0, 0, kSide + 100, kSide + 100 });
    harness.window().addSubview(*container);
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, KSTR("rect"));
    shape->SetExtent_(20, 20, 20 + kSide, 20 + kSide);
    KelmoGradient* gradient = shape->GetOrCreateFillStyle()->GetOrCreateGradient();
    gradient->SetGradientColor_(0, kFrom);
    gradient->SetGradientColor_(1, kTo);
    const GraphicsRect r = container->GetObjectBaseRect(shape.get());
    const double m = BaseOfficeDocumentFrameView::kFrameMargin;
    // The frame is wider than the shape by the margin on both sides, hence m off the origin and 2
    // * m on the size.
    RefPtr<ShapeFrameView> frame
        = ShapeFrameView::initWithFrame({ r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m });
    if (!frame) {
        state.SkipWithError("no frame");
        return;
    }
    frame->setFrameType(2);
    container->addFrame(*frame);
    frame->SetDorvelObjectBase(shape.get());
    frame->setScaleFactor(1);
    frame->setDelegate(container.get());
    // The 1000 s run outlasts the loop as long as it makes fewer than 60,000 passes of 1/60 s.
    RefPtr<ViewAnimation> effect = BuiltinAnimation::animationWithClassName("FillColorAnimation", { *frame },
        std::nullopt, nullptr, 0, 0, 1000, 1, kOnTapStartType, NAN, nullptr, false, 0, 0);
    effect->start();
    for (auto _ : state) {
        harness.advance(1.0 / 60);
        // Marks the frame dirty on every pass. Without it displayIfNeeded could find nothing to
        // draw and the pass would time an idle view.
        frame->setNeedsDisplay();
        frame->displayIfNeeded(1);
    }
    // The run is drawn: the fill's middle is one solid colour on its way
    // from the gradient's first colour to the class's fixed one.
    RefPtr<GraphicsContext> shown
        = GraphicsContext::CreateImageContext({ frame->bounds().width, frame->bounds().height }, 1);
    frame->renderInContext(*shown);
    // Both points lie at mid-height near opposite ends of the fill, where the horizontal gradient
    // would give different colours and a solid fill gives equal ones. The alpha test is needed
    // because two empty pixels would be equal as well.
    const GraphicsPixel left = shown->GetPixel(100, 500), right = shown->GetPixel(900, 500);
    if (left != right || left.alpha != 255)
        state.SkipWithError("the fill is not the solid presented colour");
    state.counters["red"] = left.red;
    // Stopped only after the pixels are read, since the check needs the colour the running effect
    // presents.
    effect->stop();
    state.counters["pixels"] = kSide * kSide;
}

void BM_CairoGradientFloor(benchmark::State& state)
{
    const int side = int(kSide);
    // The 36 is 18 on each side, matching the rectangle's origin below.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side + 36, side + 36);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        // The surface is reused, so each pass first wipes it to transparent, then goes back to
        // OVER for the fill.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        // Runs left to right across the rectangle, from x 18 to 1018; equal y values keep it
        // horizontal.
        cairo_pattern_t* g = cairo_pattern_create_linear(18, 0, 18 + side, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, 0x20 / 255.0, 0x60 / 255.0, 0xC0 / 255.0, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, 0xF0 / 255.0, 0xC0 / 255.0, 0x20 / 255.0, 1);
        cairo_rectangle(cr, 18, 18, side, side);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // The context holds its own reference to the pattern, so this drops ours and cairo_destroy
        // releases the last one.
        cairo_pattern_destroy(g);
        cairo_destroy(cr);
        // Cairo requires a flush before the pixel data is read directly.
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface)[0]);
    }
    cairo_surface_destroy(surface);
    state.counters["pixels"] = kSide * kSide;
}

} // namespace

BENCHMARK(BM_GradientColorFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoGradientFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpiralsPerFrame);
BENCHMARK(BM_BouncesPerFrame);
BENCHMARK(BM_LayerAnimationFloor);
BENCHMARK(BM_SpiralPathPerStart);
BENCHMARK(BM_BouncePathPerStart);
