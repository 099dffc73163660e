// The plain-text editor's panels and note, run by hand against their peers
// (bench/plaintext_panels_peer.py runs the peers on the same text):
// Replace All from the search bar over a long text, then the text written
// (peer: Python's str.replace of the decoded text and its write; floor:
// kelmo edit's replace), the statistics panel's count with its conversion
// (peer: wc -w -m), and a note growing by typed characters on one line
// (the keystrokes' times early and late should not grow).
//   build/bench/plaintext_panels_bench [--benchmark_filter=...]
// KELMO_BENCH_TEXT_MB sets the text's size (10 by default);
// KELMO_BENCH_SEARCH the text replaced ("License" by default; "the" gives
// ten times the matches).

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Choosers/SearchBarView.h"
#include "App/Classes/UI/DocumentNoteView.h"
#include "App/Classes/WordProcessor/Editor/DocumentPanels.h"
#include "App/Classes/WordProcessor/Editor/TextWordProcessorViewController.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "Engine/DocumentService/DocumentService.h"
#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "Platform/Text/GlyphShaper.h"
#include "Platform/UI/UITestHarness.h"

#include "PlainTextBenchText.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using namespace kelmo;

Ref<ServiceDocument> Open()
{
    static const bool registered = (wp::RegisterPlainTextFormat(), true);
    (void)registered;
    const std::string& text = bench::PlainTextBenchText();
    DocumentService::OpenRequest request;
    request.name = "bench.txt";
    DocumentOpenResult opened
        = DocumentService::OpenData(Data::Create(std::vector<uint8_t>(text.begin(), text.end())), request);
    return Ref<ServiceDocument>(*opened.document);
}

std::string SearchText()
{
    const char* text = std::getenv("KELMO_BENCH_SEARCH");
    return text && *text ? text : "License";
}

// The screen's Replace All from the text's start, then the text written.
void BM_ReplaceAllFromTheBar(benchmark::State& state)
{
    int64_t replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        UITestHarness harness(UIScreenProfile::Tablet());
        Ref<ServiceDocument> document = Open();
        TextWordProcessorViewController::Setup setup;
        setup.open = [&document](const String*) {
            DocumentOpenResult opened;
            opened.document = document.get();
            opened.outcome = DocumentOutcome::Done;
            return opened;
        };
        Ref<TextWordProcessorViewController> editor = TextWordProcessorViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"bench.txt");
        entry->filename = String::Create(u"bench.txt");
        editor->sheet = entry;
        editor->supportsAutoSave = false;
        Ref<BaseNavigationController> navigation = BaseNavigationController::controllerWithRootViewController(*editor);
        harness.window().setRootViewController(navigation.get());
        harness.advance(1.0);
        editor->searchText();
        harness.advance(0.3);
        SearchBarView* bar = editor->searchBar();
        bar->searchTextField().setText(String::CreateFromUTF8Lossy(SearchText())->Str());
        bar->replaceTextField().setText(u"Licence");
        // Case sensitive, as the peer's str.replace.
        bar->searchTypeViewController().filter(0)->selectedIndex = 1;
        state.ResumeTiming();
        replaced = editor->searchReplaceAll();
        DocumentSaveResult written = DocumentService::Write(*document, DocumentWriteFormat::Same);
        benchmark::DoNotOptimize(written.bytes);
        state.PauseTiming();
        harness.window().setRootViewController(nullptr);
        state.ResumeTiming();
    }
    state.counters["matches"] = double(replaced);
}
BENCHMARK(BM_ReplaceAllFromTheBar)->Unit(benchmark::kMillisecond)->Iterations(1);

// The statistics panel's count, the conversion included.
void BM_StatisticsCount(benchmark::State& state)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<ServiceDocument> document = Open();
    auto* text = dynamic_cast<wp::Document*>(document->GetPlainText());
    Ref<DocumentStatisticsViewController> panel = DocumentStatisticsViewController::initWithDocument(*text);
    for (auto _ : state) {
        panel->countDocument();
        benchmark::DoNotOptimize(panel->wordCount);
    }
    state.counters["words"] = panel->wordCount;
    state.counters["characters"] = double(panel->nonWSCharCount) + panel->spaceCharCount;
}
BENCHMARK(BM_StatisticsCount)->Unit(benchmark::kMillisecond)->Iterations(3);

// A note growing by 10,000 typed characters on one line (its host allows
// any width): the mean keystroke of the first hundred keys and of the
// hundred before the 1,000th, 5,000th and 10,000th, and the code points
// shaped a key over the last thousand.
class WideHost final : public DocumentNoteViewDelegate {
public:
    int32_t availableNoteWidth(DocumentNoteView&) override { return 1000000; }
};

void BM_NoteTyping(benchmark::State& state)
{
    const int marks[] = { 100, 1000, 5000, 10000 };
    double spans[4] = {};
    uint64_t shaped = 0;
    for (auto _ : state) {
        UITestHarness harness(UIScreenProfile::Tablet());
        WideHost host;
        Ref<DocumentNoteView> note = DocumentNoteView::initWithFrame({ 0, 0, 100, 40 });
        note->setDelegate(&host);
        harness.window().addSubview(*note);
        for (int i = 0; i < 10000; ++i) {
            const uint64_t shapedBefore = GlyphShaper::ShapedCodePoints();
            const auto start = std::chrono::steady_clock::now();
            note->insertText(i % 7 == 6 ? u" " : u"a");
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            for (int k = 0; k < 4; ++k) {
                if (i < marks[k] && i >= marks[k] - 100)
                    spans[k] += seconds;
            }
            if (i >= 9000)
                shaped += GlyphShaper::ShapedCodePoints() - shapedBefore;
        }
        state.counters["lines_one"] = note->mDocument()->firstLine() == note->mDocument()->lastLine();
        note->setDelegate(nullptr);
        note->removeFromSuperview();
        note->setDocument(nullptr);
    }
    const double runs = double(state.iterations());
    state.counters["first100_us"] = spans[0] / 100 * 1e6 / runs;
    state.counters["at1k_us"] = spans[1] / 100 * 1e6 / runs;
    state.counters["at5k_us"] = spans[2] / 100 * 1e6 / runs;
    state.counters["at10k_us"] = spans[3] / 100 * 1e6 / runs;
    state.counters["at10k_vs_first"] = spans[3] / spans[0];
    state.counters["shaped_a_key"] = double(shaped) / 1000 / runs;
}
BENCHMARK(BM_NoteTyping)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
