// The busy overlay over a 500-page DOCX's open (written by python-docx;
// KELMO_BENCH_DOCX names another): the load off the loop under the
// overlay, the loop turning and drawing the window, against the same open
// with no window at all (the floor, same run); the longest loop turn
// during the load is reported as a counter, and one turn of the overlay
// drawn with no load behind it measured alone. And the panel host: reports
// applied and undone against the same engine edits made directly (the
// floor: the same title set as often, with no undo step).

#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/UI/Choosers/ControlBench.h"
#include "App/Classes/UI/Choosers/PanelHost.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Undo/DocumentUndoCookie.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace kelmo {
namespace {

const std::string& LongDocument()
{
    static const std::string path = [] {
        if (const char* given = std::getenv("KELMO_BENCH_DOCX"))
            return std::string(given);
        const std::string file = (std::filesystem::temp_directory_path() / "kelmo-busy-bench-500.docx").string();
        if (!std::filesystem::exists(file)) {
            const std::string script = "/usr/bin/python3 -c \"import docx,sys\n"
                                       "d=docx.Document()\n"
                                       "for p in range(500):\n"
                                       "  for i in range(12): d.add_paragraph('Page %d paragraph %d of the long "
                                       "document the busy overlay covers.' % (p+1,i+1))\n"
                                       "  d.add_page_break()\n"
                                       "d.save(sys.argv[1])\" "
                + file;
            if (std::system(script.c_str()) != 0)
                std::fprintf(stderr, "python3-docx could not write %s\n", file.c_str());
        }
        return file;
    }();
    return path;
}

RefPtr<Document1> Load(const std::string& path)
{
    RefPtr<Data> bytes = FileManager::ReadFileData(path, uint64_t(1) << 30);
    if (!bytes)
        return nullptr;
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    return DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), ui.get());
}

void OpenWithoutWindow(benchmark::State& state)
{
    // The file made (when it is) before the timing.
    LongDocument();
    for (auto _ : state) {
        RefPtr<Document1> document = Load(LongDocument());
        if (!document) {
            state.SkipWithError("the document did not load");
            return;
        }
        benchmark::DoNotOptimize(document.get());
    }
}

void OpenUnderBusyOverlay(benchmark::State& state)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<ActivityScreen> overlay = ActivityScreen::initWithFrame(harness.window().bounds());
    harness.window().addSubview(*overlay);
    double longest = 0;
    uint64_t turns = 0;
    for (auto _ : state) {
        RefPtr<Document1> document;
        BusyWork load(*overlay, "Opening...", [&document] { document = Load(LongDocument()); }, {});
        while (!load.finished()) {
            const auto start = std::chrono::steady_clock::now();
            harness.advance(BusyWork::kPollSeconds);
            // The frame a window would show each turn.
            harness.render(1);
            const std::chrono::duration<double> turn = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, turn.count());
        }
        turns += load.turns();
        if (!document) {
            state.SkipWithError("the document did not load");
            return;
        }
    }
    state.counters["longest_turn_ms"] = longest * 1000;
    state.counters["turns"] = benchmark::Counter(double(turns), benchmark::Counter::kAvgIterations);
}

// One loop turn with the overlay shown over the window and its frame drawn,
// with no work behind it: what the open under the overlay may cost beyond
// the floor is its turns times this.
void OverlayTurnAlone(benchmark::State& state)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<ActivityScreen> overlay = ActivityScreen::initWithFrame(harness.window().bounds());
    harness.window().addSubview(*overlay);
    overlay->setActionText("Opening...");
    overlay->setHidden(false);
    for (auto _ : state) {
        harness.advance(BusyWork::kPollSeconds);
        benchmark::DoNotOptimize(harness.render(1).get());
    }
}

// The long document in a page view for the report loops.
struct Reports {
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<Document1> document;
    RefPtr<CoreTextScrollView> view;
    bool open()
    {
        document = Load(LongDocument());
        if (!document)
            return false;
        view
            = DocumentScreens::pageView(*document, { .frame = harness.window().bounds(), .parent = &harness.window() });
        view->documentInfo()->SetSelectionRange(*DocumentRange::Create(document->GetDocumentContent(), 0, 20));
        return true;
    }
};

constexpr int kReports = 10000;

void HostReportsAppliedAndUndone(benchmark::State& state)
{
    Reports reports;
    if (!reports.open()) {
        state.SkipWithError("the document did not load");
        return;
    }
    PanelHost host(*reports.document, nullptr, false);
    reports.document->GetUndoManager()->SetMaxUndoCount(kReports + 1);
    const std::string before = host.title();
    for (auto _ : state) {
        // Every report a step and every step taken back, or the figure
        // measures refusals.
        int stepped = 0;
        for (int i = 0; i < kReports; ++i)
            stepped += host.apply(PanelReport::Title(i % 2 ? "Q3 report" : "Q4 report"));
        for (int i = 0; i < kReports; ++i)
            stepped -= host.undo();
        if (stepped != 0 || host.title() != before) {
            state.SkipWithError("a report or an undo was refused");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kReports);
}

void DirectTitleEdits(benchmark::State& state)
{
    Reports reports;
    if (!reports.open()) {
        state.SkipWithError("the document did not load");
        return;
    }
    OfficeDocumentModifier* modifier = reports.document->GetOfficeDocumentModifier();
    for (auto _ : state) {
        for (int i = 0; i < 2 * kReports; ++i)
            modifier->SetDocumentTitle(String::Create(i % 2 ? u"Q3 report" : u"Q4 report").get());
    }
    state.SetItemsProcessed(state.iterations() * kReports);
}

BENCHMARK(OpenWithoutWindow)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenUnderBusyOverlay)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OverlayTurnAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(HostReportsAppliedAndUndone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DirectTitleEdits)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace kelmo
