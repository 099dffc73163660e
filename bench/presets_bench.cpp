// Preset geometry evaluation, as every drawing of a preset shape runs it.
//
//   build/bench/bench/presets_bench --benchmark_counters_tabular=true
//
// - EvaluateAll: each of the 187 presets evaluated 1,000 times at 200 x 100
//   with its own adjust values.
// - SlideRedraw/*: a slide of 500 preset shapes (a mix of presets, sizes and
//   adjust values) redrawn: every shape's paths evaluated, then walked into
//   a counting sink the way a canvas is drawn into. The peer is the same
//   redraw through a cache keyed by (preset, aspect ratio, adjust values),
//   since the paths are fractions of the box and depend on nothing else:
//   "Cached" hands out the cached paths, "CachedCopy" a copy of them, which
//   is what callers that own and edit their paths (flips) would need.
// - SlideRedraw_Cairo (when the graphics layer is built): the same slide
//   evaluated and really drawn, filled and outlined with smoothing, into a
//   1000 x 750 image, to weigh evaluation against drawing.

#include "tests/PresetRendering/PresetPathPainter.h"

#include "Engine/OfficeDocument/Shapes/KelmoAdjustor.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"

#include <benchmark/benchmark.h>

#ifdef KELMO_BENCH_GRAPHICS
#include "Platform/Graphics/GraphicsContext.h"
#endif

#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

using namespace kelmo;

namespace {

using Helper = PresetShapeDefinitionsHelper;

// Counts commands and sums coordinates so the walk cannot be left out.
struct CountingSink {
    size_t commands = 0;
    double sum = 0;
    void BeginPath() { }
    void MoveTo(double x, double y) { ++commands, sum += x + y; }
    void LineTo(double x, double y) { ++commands, sum += x + y; }
    void CurveTo(double, double, double, double, double x, double y) { ++commands, sum += x + y; }
    void QuadCurveTo(double, double, double x, double y) { ++commands, sum += x + y; }
    void AddEllipticalArc(double cx, double cy, double, double, double, double sweep)
    {
        ++commands, sum += cx + cy + sweep;
    }
    void ClosePath() { ++commands; }
    void FillPath() { }
    void StrokePath() { }
    void FillAndStrokePath() { }
};

struct Shape {
    Ref<String> preset;
    double width, height;
    Ref<MutableArray> adjustors;
    rendering::PresetBox box;
};

std::vector<Shape> MakeSlide()
{
    // Everyday shapes dominate real slides; a few complex ones mixed in.
    const char16_t* names[] = { u"rect", u"roundRect", u"ellipse", u"rightArrow", u"wedgeRoundRectCallout", u"star5",
        u"cloud", u"flowChartDecision", u"chevron", u"donut", u"gear9", u"curvedRightArrow", u"blockArc",
        u"snip2SameRect", u"heart" };
    std::vector<Shape> slide;
    for (int i = 0; i < 500; ++i) {
        Ref<MutableArray> adjust = MutableArray::Create();
        // One shape in five carries its own adjust value, from a few choices.
        if (i % 5 == 0)
            adjust->Add(RefPtr<Object>(KelmoAdjustor::Create(0, 10000 + 5000 * (i % 3))));
        const double width = 40 + 20 * (i % 4), height = 30 + 15 * (i % 3);
        slide.push_back({ String::Create(names[i % std::size(names)]), width, height, std::move(adjust),
            { double(i % 25) * 40, double(i / 25) * 30, width, height } });
    }
    return slide;
}

// A bounded, thread-safe cache of evaluated paths, least recently used out.
class PathCache {
public:
    explicit PathCache(size_t capacity) : m_capacity(capacity) { }

    Ref<MutableArray> Get(const Shape& shape)
    {
        std::string key = Key(shape);
        {
            std::lock_guard lock(m_lock);
            auto found = m_map.find(key);
            if (found != m_map.end()) {
                m_order.splice(m_order.begin(), m_order, found->second.second);
                return found->second.first;
            }
        }
        Ref<MutableArray> paths
            = *Helper::GetShapePathsForAdjustors(shape.preset.get(), shape.width, shape.height, shape.adjustors.get());
        std::lock_guard lock(m_lock);
        if (m_map.size() >= m_capacity) {
            m_map.erase(m_order.back());
            m_order.pop_back();
        }
        m_order.push_front(key);
        m_map.emplace(std::move(key), std::pair { paths, m_order.begin() });
        return paths;
    }

private:
    static std::string Key(const Shape& shape)
    {
        double nw = 0, nh = 0;
        Helper::SetNewWidthAndHightForPresetshape(shape.width, shape.height, nw, nh);
        std::string key = shape.preset->UTF8();
        auto append = [&](const void* p, size_t n) { key.append(static_cast<const char*>(p), n); };
        append(&nw, sizeof nw);
        append(&nh, sizeof nh);
        for (uint32_t i = 0; i < shape.adjustors->Count(); ++i) {
            const KelmoAdjustor* a = shape.adjustors->At<KelmoAdjustor>(i);
            append(&a->m_uiAdjId, sizeof a->m_uiAdjId);
            append(&a->m_dAdjust, sizeof a->m_dAdjust);
        }
        return key;
    }

    size_t m_capacity;
    std::mutex m_lock;
    std::list<std::string> m_order;
    std::unordered_map<std::string, std::pair<Ref<MutableArray>, std::list<std::string>::iterator>> m_map;
};

Ref<MutableArray> CopyPaths(const MutableArray& paths)
{
    Ref<MutableArray> copy = MutableArray::Create(paths.Count());
    for (uint32_t i = 0; i < paths.Count(); ++i)
        copy->Add(RefPtr<Object>(paths.At<KelmoPath>(i)->Clone()));
    return copy;
}

void BM_EvaluateAll(benchmark::State& state)
{
    const uint32_t count = Helper::GetCountPresetShapes();
    std::vector<Ref<String>> names;
    for (uint32_t id = 0; id < count; ++id)
        names.push_back(*PresetShapeDefinitionsHandler::FindPresetShapeDefinitionById(id)->GetName());
    for (auto _ : state) {
        for (const Ref<String>& name : names) {
            RefPtr<MutableArray> paths = Helper::GetShapePathsForAdjustors(name.get(), 200, 100, nullptr);
            benchmark::DoNotOptimize(paths.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EvaluateAll)->Iterations(1000)->Unit(benchmark::kMillisecond);

void BM_SlideRedraw_Evaluate(benchmark::State& state)
{
    std::vector<Shape> slide = MakeSlide();
    CountingSink sink;
    for (auto _ : state) {
        for (const Shape& shape : slide) {
            RefPtr<MutableArray> paths = Helper::GetShapePathsForAdjustors(
                shape.preset.get(), shape.width, shape.height, shape.adjustors.get());
            rendering::PaintPaths(sink, *paths, shape.box);
        }
    }
    benchmark::DoNotOptimize(sink.sum);
    state.SetItemsProcessed(state.iterations() * slide.size());
    state.counters["commands"] = static_cast<double>(sink.commands) / state.iterations();
}
BENCHMARK(BM_SlideRedraw_Evaluate)->Unit(benchmark::kMillisecond);

void BM_SlideRedraw_Cached(benchmark::State& state)
{
    std::vector<Shape> slide = MakeSlide();
    PathCache cache(256);
    CountingSink sink;
    for (auto _ : state) {
        for (const Shape& shape : slide) {
            Ref<MutableArray> paths = cache.Get(shape);
            rendering::PaintPaths(sink, *paths, shape.box);
        }
    }
    benchmark::DoNotOptimize(sink.sum);
    state.SetItemsProcessed(state.iterations() * slide.size());
}
BENCHMARK(BM_SlideRedraw_Cached)->Unit(benchmark::kMillisecond);

void BM_SlideRedraw_CachedCopy(benchmark::State& state)
{
    std::vector<Shape> slide = MakeSlide();
    PathCache cache(256);
    CountingSink sink;
    for (auto _ : state) {
        for (const Shape& shape : slide) {
            Ref<MutableArray> paths = CopyPaths(*cache.Get(shape));
            rendering::PaintPaths(sink, *paths, shape.box);
        }
    }
    benchmark::DoNotOptimize(sink.sum);
    state.SetItemsProcessed(state.iterations() * slide.size());
}
BENCHMARK(BM_SlideRedraw_CachedCopy)->Unit(benchmark::kMillisecond);

#ifdef KELMO_BENCH_GRAPHICS
void BM_SlideRedraw_Cairo(benchmark::State& state)
{
    std::vector<Shape> slide = MakeSlide();
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(1000, 750);
    context->SetFillColor({ 0.62, 0.77, 0.91, 1 });
    context->SetStrokeColor({ 0.12, 0.25, 0.45, 1 });
    for (auto _ : state) {
        context->Clear({ 1, 1, 1, 1 });
        for (const Shape& shape : slide) {
            RefPtr<MutableArray> paths = Helper::GetShapePathsForAdjustors(
                shape.preset.get(), shape.width, shape.height, shape.adjustors.get());
            rendering::PaintPaths(*context, *paths, shape.box);
        }
        benchmark::DoNotOptimize(context->GetPixel(500, 375));
    }
    state.SetItemsProcessed(state.iterations() * slide.size());
}
BENCHMARK(BM_SlideRedraw_Cairo)->Unit(benchmark::kMillisecond);
#endif

} // namespace
