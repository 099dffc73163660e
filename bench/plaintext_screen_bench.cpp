// The plain-text screen's document view: opening a long text to its first
// drawn frame against the layout alone (what kelmo dump layout does), a
// frame drawn at the end against one at the top (only the visible lines
// are touched), the relayout at the end of a pinch against a full layout,
// and the resident memory per input byte. Run by hand:
//   build/bench/plaintext_screen_bench [--benchmark_filter=...]
// KELMO_BENCH_TEXT_MB sets the text's size (10 by default).

#include "App/Classes/WordProcessor/Editor/DocumentView.h"
#include "App/Classes/WordProcessor/Fonts/PlatformDocumentView.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UITestHarness.h"

#include "PlainTextBenchText.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace kelmo;

const std::string& LongText()
{
    const std::string& text = bench::PlainTextBenchText();
    return text;
}

Ref<wp::Document> Read()
{
    std::vector<uint8_t> bytes(LongText().begin(), LongText().end());
    return wp::WPDocumentFromTextData(*Data::Create(std::move(bytes)), nullptr, nullptr);
}

long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

void Draw(DocumentView& view)
{
    const GraphicsRect f = view.frame();
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ f.width, f.height }, 1);
    const GraphicsPoint o = view.contentOffset();
    image->TranslateCTM(-o.x, -o.y);
    GraphicsContext::PushCurrent(*image);
    view.drawRect({ o.x, o.y, f.width, f.height });
    GraphicsContext::PopCurrent();
}

// The floor: the text read and every line broken, as the layout dump does.
void BM_LayoutOnly(benchmark::State& state)
{
    wp::RegisterAppFontList();
    for (auto _ : state) {
        Ref<wp::Document> document = Read();
        wp::PlatformDocumentView fonts(1.5);
        document->registerView(&fonts);
        document->setWidth(355);
        document->recalculateLines();
        benchmark::DoNotOptimize(document->height());
        document->unregisterView(&fonts);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(LongText().size()));
}
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenToFirstFrame(benchmark::State& state)
{
    UITestHarness harness;
    const long before = ResidentKilobytes();
    for (auto _ : state) {
        Ref<wp::Document> document = Read();
        Ref<DocumentView> view = DocumentView::initWithFrame({ 0, 0, 375, 579 });
        view->setDocument(document.get());
        Draw(*view);
        state.counters["rss_bytes_per_input_byte"]
            = double(ResidentKilobytes() - before) * 1024.0 / double(LongText().size());
        view->setDocument(nullptr);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(LongText().size()));
}
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

struct Opened {
    UITestHarness harness;
    Ref<wp::Document> document = Read();
    Ref<DocumentView> view = DocumentView::initWithFrame({ 0, 0, 375, 579 });
    Opened() { view->setDocument(document.get()); }
    ~Opened() { view->setDocument(nullptr); }
};

Opened& Shared()
{
    static Opened* opened = new Opened();
    return *opened;
}

void BM_FrameAtTop(benchmark::State& state)
{
    Opened& opened = Shared();
    opened.view->setContentOffset({ 0, 0 });
    for (auto _ : state)
        Draw(*opened.view);
}
BENCHMARK(BM_FrameAtTop)->Unit(benchmark::kMicrosecond);

void BM_FrameAtEnd(benchmark::State& state)
{
    Opened& opened = Shared();
    opened.view->setContentOffset({ 0, opened.view->contentSize().height - opened.view->frame().height });
    for (auto _ : state)
        Draw(*opened.view);
}
BENCHMARK(BM_FrameAtEnd)->Unit(benchmark::kMicrosecond);

// The floor of a pinch's end: every line broken again.
void BM_FullLayout(benchmark::State& state)
{
    Opened& opened = Shared();
    for (auto _ : state)
        opened.document->recalculateLines();
}
BENCHMARK(BM_FullLayout)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PinchEndRelayout(benchmark::State& state)
{
    Opened& opened = Shared();
    bool in = true;
    for (auto _ : state) {
        opened.view->viewForZoomingInScrollView(*opened.view);
        opened.view->scrollViewDidEndZooming(*opened.view, nullptr, in ? 1.1 : 1 / 1.1);
        in = !in;
    }
}
BENCHMARK(BM_PinchEndRelayout)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
