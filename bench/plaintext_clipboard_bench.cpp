// The plain-text view's clipboard: select all and copy of a long text, and
// its paste into an empty document, against the model's own copySelection
// and pasteAtInsertionPoint of the same range (the floor); a frame with the
// whole text selected against one without (only the visible lines are
// drawn: near 1); a text paste of 10^5 lines against the model's paste of
// the same lines as paragraphs. Run by hand:
//   build/bench/bench/plaintext_clipboard_bench [--benchmark_filter=...]
// KELMO_BENCH_TEXT_MB sets the long text's size (10 by default).

#include "App/Classes/WordProcessor/Editor/DocumentView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace kelmo;

std::u16string LongText()
{
    const char* mb = std::getenv("KELMO_BENCH_TEXT_MB");
    const size_t size = size_t(mb ? std::max(1, std::atoi(mb)) : 10) * 1024 * 1024;
    std::ifstream in("/usr/share/common-licenses/GPL-3", std::ios::binary);
    std::string licence((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (licence.empty())
        licence = "A line of plain text that is long enough to wrap on a phone's screen at least once.\n";
    std::u16string out;
    while (out.size() < size)
        out.append(licence.begin(), licence.end());
    return out;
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

struct Opened {
    UITestHarness harness;
    Ref<wp::Document> document;
    Ref<DocumentView> view = DocumentView::initWithFrame({ 0, 0, 375, 579 });
    explicit Opened(std::u16string_view text) : document(wp::WPDocumentFromText(text, nullptr, nullptr))
    {
        view->setDocument(document.get());
        DocumentView::registerPlatformPasteboard();
    }
    ~Opened() { view->setDocument(nullptr); }
};

Opened& LongOpened()
{
    static Opened* opened = new Opened(LongText());
    return *opened;
}

void BM_ViewSelectAllAndCopy(benchmark::State& state)
{
    Opened& opened = LongOpened();
    for (auto _ : state) {
        opened.view->selectDocument();
        opened.view->performCopy();
    }
}
BENCHMARK(BM_ViewSelectAllAndCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ModelCopySelection(benchmark::State& state)
{
    Opened& opened = LongOpened();
    opened.view->selectDocument();
    const wp::SelectionRange range = opened.view->selectedRange();
    for (auto _ : state)
        opened.document->copySelection(range);
}
BENCHMARK(BM_ModelCopySelection)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ViewPasteIntoEmpty(benchmark::State& state)
{
    Opened& source = LongOpened();
    source.view->selectDocument();
    source.view->performCopy();
    for (auto _ : state) {
        state.PauseTiming();
        auto* target = new Opened(u"");
        state.ResumeTiming();
        target->view->paste();
        state.PauseTiming();
        delete target;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ViewPasteIntoEmpty)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ModelPasteIntoEmpty(benchmark::State& state)
{
    Opened& source = LongOpened();
    source.view->selectDocument();
    source.view->performCopy();
    for (auto _ : state) {
        state.PauseTiming();
        Ref<wp::Document> target = wp::WPDocumentFromText(u"", nullptr, nullptr);
        wp::InsertionPoint ip;
        target->moveInsertionPointToStart(ip);
        state.ResumeTiming();
        target->pasteAtInsertionPoint(ip);
        target->layoutDocumentObjects();
    }
}
BENCHMARK(BM_ModelPasteIntoEmpty)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FrameWithWholeSelection(benchmark::State& state)
{
    Opened& opened = LongOpened();
    opened.view->selectDocument();
    opened.view->setContentOffset({ 0, opened.view->contentSize().height / 2 });
    for (auto _ : state)
        Draw(*opened.view);
}
BENCHMARK(BM_FrameWithWholeSelection)->Unit(benchmark::kMicrosecond)->Iterations(50);

void BM_FrameWithoutSelection(benchmark::State& state)
{
    Opened& opened = LongOpened();
    opened.view->setInsertionPointToSelectionStart();
    opened.view->setContentOffset({ 0, opened.view->contentSize().height / 2 });
    for (auto _ : state)
        Draw(*opened.view);
}
BENCHMARK(BM_FrameWithoutSelection)->Unit(benchmark::kMicrosecond)->Iterations(50);

std::string ShortLines()
{
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "line of ten\n";
    return text;
}

void BM_ViewTextPasteOfManyLines(benchmark::State& state)
{
    const std::string text = ShortLines();
    for (auto _ : state) {
        state.PauseTiming();
        auto* target = new Opened(u"");
        UIPasteboard::generalPasteboard().setString(text);
        state.ResumeTiming();
        target->view->paste();
        state.PauseTiming();
        delete target;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ViewTextPasteOfManyLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: the model's own paste of the same lines, as paragraphs read
// from the text (outside the timing) merged in at the caret and broken
// into lines. Typing them one at a time at the end walks every paragraph
// above for each line: that never finished.
void BM_ModelPasteOfManyLines(benchmark::State& state)
{
    const std::string text = ShortLines();
    for (auto _ : state) {
        state.PauseTiming();
        auto* target = new Opened(u"");
        std::vector<uint8_t> bytes(text.begin(), text.end());
        Ref<wp::Document> source = wp::WPDocumentFromTextData(*Data::Create(std::move(bytes)), nullptr, nullptr);
        std::vector<Ref<wp::DocumentObject>> list;
        for (const Ref<wp::BaseChildObject>& node : source->objects())
            if (auto* object = DynamicCast<wp::DocumentObject>(node.get()))
                list.push_back(*object);
        wp::Document& document = *target->document;
        wp::InsertionPoint ip;
        document.moveInsertionPointToStart(ip);
        state.ResumeTiming();
        document.pasteArray(list, ip);
        document.recalculateLines();
        state.PauseTiming();
        delete target;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ModelPasteOfManyLines)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
