// The plain-text view's formatting and printing: a long text printed to a
// PDF page by page against the same pages drawn into an image context (the
// floor: what the PDF context adds; LibreOffice's --convert-to pdf of the
// same text is timed by plaintext_format_print_peer.sh); bold on the whole
// document through the view's command against the model's applyStyle of
// the same range (the floor), with the undo step's copies' bytes; the
// table overlay drawn over a 100 x 20 table against the table alone. Run
// by hand:
//   build/bench/bench/plaintext_format_print_bench --benchmark_counters_tabular=true
// KELMO_BENCH_TEXT_MB sets the text's size (10 by default).

#include "App/Classes/UI/EditorBase/OfficeDocumentPrinting.h"
#include "App/Classes/WordProcessor/Editor/DocumentView.h"
#include "App/Classes/WordProcessor/Fonts/PlatformDocumentView.h"
#include "App/Classes/WordProcessor/Overlay/TableSelectionOverlayView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/StyleObject.h"
#include "App/Classes/WordProcessor/Table.h"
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
    // The same text for the peer's run.
    static const bool written = [&text] {
        if (const char* keep = std::getenv("KELMO_BENCH_TEXT_OUT")) {
            std::ofstream file(keep, std::ios::binary);
            file << text;
        }
        return true;
    }();
    (void)written;
    return text;
}

Ref<wp::Document> Read()
{
    std::vector<uint8_t> bytes(LongText().begin(), LongText().end());
    return wp::WPDocumentFromTextData(*Data::Create(std::move(bytes)), nullptr, nullptr);
}

struct Viewed {
    UITestHarness harness;
    Ref<wp::Document> document = Read();
    Ref<DocumentView> view = DocumentView::initWithFrame({ 0, 0, 375, 579 });
    Viewed() { view->setDocument(document.get()); }
    ~Viewed() { view->setDocument(nullptr); }
};

void BM_PrintToPDF(benchmark::State& state)
{
    Viewed viewed;
    for (auto _ : state) {
        std::vector<uint8_t> pdf = DrawPrintableAsPDF(viewed.view.get());
        benchmark::DoNotOptimize(pdf.data());
        state.counters["pdf_MB"] = double(pdf.size()) / 1e6;
    }
    state.counters["pages"] = double(viewed.view->numberOfPrintPages());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(LongText().size()));
}
BENCHMARK(BM_PrintToPDF)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor: the same pages drawn into one image context.
void BM_PagesToImage(benchmark::State& state)
{
    Viewed viewed;
    DocumentView& view = *viewed.view;
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ 612, 792 }, 1);
    for (auto _ : state) {
        view.SetPageHeight(792);
        view.prepareForPrintRendering({ 0, 0, 612, 792 });
        const int64_t pages = view.numberOfPrintPages();
        for (int64_t i = 0; i < pages; ++i) {
            image->Clear({ 1, 1, 1, 1 });
            view.prepareForPrintPage(i, { 0, 0, 612, 792 });
            view.drawPage(i, { 0, 0, 612, 792 }, *image);
        }
        view.finishPrintRendering();
        state.counters["pages"] = double(pages);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(LongText().size()));
}
BENCHMARK(BM_PagesToImage)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BoldWholeDocumentCommand(benchmark::State& state)
{
    Viewed viewed;
    DocumentView& view = *viewed.view;
    for (auto _ : state) {
        view.selectDocument();
        view.performBold();
        view.setUndoBoundary();
        state.PauseTiming();
        view.performUndo();
        state.ResumeTiming();
    }
    // What the step keeps: the range's objects before and after.
    std::vector<Ref<wp::DocumentObject>> copies;
    view.selectDocument();
    viewed.document->copySelection(view.selectedRange(), copies);
    state.counters["undo_step_MB"] = 2.0 * double(viewed.document->serializedLength(copies)) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(LongText().size()));
}
BENCHMARK(BM_BoldWholeDocumentCommand)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: the model's applyStyle of the same range, no undo copies.
void BM_BoldWholeDocumentModel(benchmark::State& state)
{
    Viewed viewed;
    DocumentView& view = *viewed.view;
    Ref<wp::StyleChange> bold = wp::StyleChange::Create();
    bool on = true;
    for (auto _ : state) {
        view.selectDocument();
        bold->bold = on;
        on = !on;
        bold->setMask(wp::StyleChange::kBold);
        viewed.document->applyStyle(*bold, view.selectedRange());
        viewed.document->layoutDocumentObjects();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(LongText().size()));
}
BENCHMARK(BM_BoldWholeDocumentModel)->Unit(benchmark::kMillisecond)->Iterations(3);

struct Tabled {
    UITestHarness harness;
    Ref<wp::Document> document = wp::WPDocumentFromText(u"Above.\n", nullptr, nullptr);
    Ref<DocumentView> view = DocumentView::initWithFrame({ 0, 0, 1200, 2400 });
    wp::Table* table = nullptr;
    Tabled()
    {
        view->setDocument(document.get());
        table = view->tableWithRows(100, 20);
    }
    ~Tabled() { view->setDocument(nullptr); }
};

void BM_OverlayOverATable(benchmark::State& state)
{
    Tabled t;
    TableSelectionOverlayView* overlay = t.view->tableOverlay();
    if (!overlay) {
        state.SkipWithError("no overlay");
        return;
    }
    overlay->selectedRegion = TableRegionMake(50, -1, 1, 1, true, false);
    overlay->selectionVisible = true;
    const GraphicsRect f = overlay->frame();
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ f.width, f.height }, 1);
    for (auto _ : state) {
        GraphicsContext::PushCurrent(*image);
        overlay->drawRect(overlay->bounds());
        GraphicsContext::PopCurrent();
    }
}
BENCHMARK(BM_OverlayOverATable)->Unit(benchmark::kMicrosecond);

// The floor: the table alone.
void BM_TableAlone(benchmark::State& state)
{
    Tabled t;
    const GraphicsRect f { 0, 0, double(t.table->width) + 50, t.table->height() + 25 };
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ f.width, f.height }, 1);
    for (auto _ : state) {
        GraphicsContext::PushCurrent(*image);
        t.view->drawTable(*t.table, 0, 0);
        GraphicsContext::PopCurrent();
    }
}
BENCHMARK(BM_TableAlone)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
