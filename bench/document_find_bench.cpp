// The document editor's find and ruler, run by hand on a long document
// (some 500 pages, written once as a DOCX under the temporary folder):
//   BM_ReplaceAllScreen   the find bar's Replace All of the whole word "the"
//                         (any case) by "a", one ReplaceContent a match,
//                         against LibreOffice's replaceAll through UNO of
//                         the same words in the same file, in the same run
//                         (bench/document_find_uno_peer.py);
//   BM_ReplaceAllEngine   the same replacements straight on the engine, no
//                         screen (its floor);
//   BM_StartSearchScreen  the bar's startSearch (the engine's search, the
//                         first valid match, the page scrolled to it);
//   BM_FindFloor          kelmo find's work on that document (the engine's
//                         search and every whole-word match filtered);
//   BM_TabMarkersRebuilt  the ruler's tab markers rebuilt for a paragraph of
//                         200 stops, as on every selection change.
//   build/bench/bench/document_find_bench --benchmark_counters_tabular=true

#include "App/Classes/DocumentEditor/DocumentRuler.h"
#include "App/Classes/DocumentEditor/DocumentSearchFilter.h"
#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Choosers/SearchBarView.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kelmo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char16_t kWord[] = u"the";
constexpr char16_t kBy[] = u"a";

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// 6,000 paragraphs of four sentences (about three and a half lines each at
// the default page): some 500 pages, five whole words "the" a sentence.
const std::string& LongFile()
{
    static const std::string path = [] {
        const fs::path made = fs::temp_directory_path() / "kelmo-document-find-500.docx";
        RefPtr<ServiceDocument> document = DocumentService::NewDocument(OfficeFileKind::DOCX);
        std::u16string text;
        for (int i = 0; i < 6000; ++i) {
            for (int s = 0; s < 4; ++s)
                text += u"The theme of the day is the weather, then the news and the rest of it. ";
            if (i + 1 < 6000)
                text += u'\r';
        }
        Document1& word = *document->GetWordDocument();
        word.InsertText(*word.GetStartPosition(), text);
        DocumentSaveResult written = DocumentService::Write(*document, DocumentWriteFormat::Same);
        if (!written.bytes)
            return std::string();
        std::ofstream out(made, std::ios::binary);
        out.write(reinterpret_cast<const char*>(written.bytes->Bytes()), std::streamsize(written.bytes->Length()));
        return out ? made.string() : std::string();
    }();
    return path;
}

DocumentOpenResult OpenLongFile()
{
    DocumentService::OpenRequest request;
    request.name = LongFile();
    request.password = []() { return RefPtr<String>(); };
    return DocumentService::OpenFile(LongFile(), request);
}

// LibreOffice's Replace All of the same words in the same file, once a run.
struct Peer {
    double ms = 0;
    long replaced = -1;
    long pages = 0;
};

const Peer& LibreOfficeReplaceAll()
{
    static const Peer peer = [] {
        Peer result;
        if (LongFile().empty() || std::system("command -v soffice >/dev/null 2>&1") != 0)
            return result;
        // KELMO_SOURCE_DIR names the checkout; else this file's path, taken
        // from the build tree (two folders above the program) when relative.
        fs::path source = fs::path(__FILE__).parent_path();
        if (const char* given = std::getenv("KELMO_SOURCE_DIR"))
            source = fs::path(given) / "bench";
        else if (source.is_relative())
            source = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / source;
        const fs::path script = source / "document_find_uno_peer.py";
        const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + LongFile() + "' the a";
        FILE* out = popen(command.c_str(), "r");
        if (!out)
            return result;
        char line[256] = {};
        if (std::fgets(line, sizeof line, out))
            std::sscanf(line, "replaced %ld ms %lf pages %ld", &result.replaced, &result.ms, &result.pages);
        pclose(out);
        return result;
    }();
    return peer;
}

// The pad's editor screen over the long file, its find bar open on "the"
// with Whole Word chosen and "a" to replace with.
struct Screen {
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<DocumentViewController> editor;
    Screen()
    {
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
        harness.window().setFrame(UIScreen::mainScreen().bounds());
        DocumentViewController::Setup setup;
        setup.ownWindow = true;
        setup.open = [](const String*) { return OpenLongFile(); };
        setup.screen.save = [] { return true; };
        editor = DocumentViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"Long.docx");
        editor->sheet = entry;
        editor->supportsAutoSave = false;
        harness.window().setRootViewController(editor.get());
        harness.advance(1);
        if (!editor->sheet->workbook || !editor->pageView())
            return;
        harness.pressKey("f", kUIKeyModifierControl);
        SearchBarView* bar = editor->searchBar();
        if (!bar)
            return;
        bar->searchTextField().setText(kWord);
        bar->replaceTextField().setText(kBy);
        if (SearchFilterObject* type = bar->searchTypeViewController().filter(1)) {
            type->selectedIndex = DocumentSearchFilter::kWholeWord;
            NotificationCenter::Default().Post(SearchBarView::kSearchFilterChanged());
        }
        harness.advance(0.8);
    }
    ~Screen() { harness.window().setRootViewController(nullptr); }
    bool ready() const { return editor->searchBar() && editor->sheet->workbook; }
    Document1& document() { return *editor->sheet->workbook->GetWordDocument(); }
};

const DocumentSearchFilter::Options kWholeWordAnyCase { false, DocumentSearchFilter::kWholeWord };

void BM_ReplaceAllScreen(benchmark::State& state)
{
    double ms = 0;
    uint32_t replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Screen screen;
        if (!screen.ready()) {
            state.SkipWithError("the editor did not open the long document");
            return;
        }
        state.ResumeTiming();
        const auto start = Clock::now();
        screen.editor->searchReplaceAll();
        // The pages laid out again after the edit are part of the wait.
        screen.harness.advance(0.05);
        ms = Since(start);
        state.PauseTiming();
        replaced = screen.editor->lastReplaceAllCount();
        if (screen.document().GetDocumentContent()->GetText()->View().find(u" the ") != std::u16string_view::npos)
            state.SkipWithError("a whole word was left");
        state.ResumeTiming();
    }
    const Peer& peer = LibreOfficeReplaceAll();
    state.counters["replaced"] = replaced;
    state.counters["ms"] = ms;
    state.counters["lo_replaced"] = double(peer.replaced);
    state.counters["lo_ms"] = peer.ms;
    state.counters["lo_pages"] = double(peer.pages);
    state.counters["ratio_to_lo"] = peer.ms > 0 ? ms / peer.ms : 0;
}
BENCHMARK(BM_ReplaceAllScreen)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReplaceAllEngine(benchmark::State& state)
{
    uint32_t replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DocumentOpenResult opened = OpenLongFile();
        if (!opened.document) {
            state.SkipWithError("the long document did not open");
            return;
        }
        Document1& document = *opened.document->GetWordDocument();
        Ref<String> term = String::Create(kWord);
        state.ResumeTiming();
        RefPtr<DocSearchResults> results = document.Search(term.get());
        const DocumentSearchFilter::Ranges ranges
            = DocumentSearchFilter::ValidRanges(document, *results, kWord, kWholeWordAnyCase);
        replaced = DocumentSearchFilter::ReplaceRanges(document, ranges, kBy);
        benchmark::DoNotOptimize(document.GetGlyphLength());
    }
    state.counters["replaced"] = replaced;
}
BENCHMARK(BM_ReplaceAllEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

Screen& SharedScreen()
{
    static Screen* screen = new Screen();
    return *screen;
}

void BM_StartSearchScreen(benchmark::State& state)
{
    Screen& screen = SharedScreen();
    if (!screen.ready()) {
        state.SkipWithError("the editor did not open the long document");
        return;
    }
    for (auto _ : state)
        screen.editor->startSearch();
}
BENCHMARK(BM_StartSearchScreen)->Unit(benchmark::kMillisecond);

void BM_FindFloor(benchmark::State& state)
{
    DocumentOpenResult opened = OpenLongFile();
    if (!opened.document) {
        state.SkipWithError("the long document did not open");
        return;
    }
    Document1& document = *opened.document->GetWordDocument();
    Ref<String> term = String::Create(kWord);
    size_t found = 0;
    for (auto _ : state) {
        RefPtr<DocSearchResults> results = document.Search(term.get());
        found = DocumentSearchFilter::ValidResults(document, *results, kWord, kWholeWordAnyCase).size();
    }
    state.counters["matches"] = double(found);
}
BENCHMARK(BM_FindFloor)->Unit(benchmark::kMillisecond);

void BM_TabMarkersRebuilt(benchmark::State& state)
{
    RefPtr<ServiceDocument> made = DocumentService::NewDocument(OfficeFileKind::DOCX);
    RefPtr<ParagraphStyleBase> a = made->GetWordDocument()->CreateParagraphStyle();
    RefPtr<ParagraphStyleBase> b = made->GetWordDocument()->CreateParagraphStyle();
    for (int i = 0; i < 200; ++i) {
        a->GetTabInfoForWriting()->AddTabStop_(i * 0.04, 0, 0);
        b->GetTabInfoForWriting()->AddTabStop_(i * 0.04 + 0.01, 1, 0);
    }
    Ref<DocumentRuler> ruler = DocumentRuler::initWithFrame({ 0, 0, 1024, 40 }, 0);
    ruler->setPixelsPerLogicalUnit(120);
    ruler->SetCurrentParagraphRect({ 72, 0, 432, 20 });
    bool flip = false;
    for (auto _ : state) {
        ruler->SetParagraphStyle((flip = !flip) ? a.get() : b.get());
        benchmark::DoNotOptimize(ruler->tabs().size());
    }
    state.counters["markers"] = double(ruler->tabs().size());
    state.counters["budget_us"] = 1000;
}
BENCHMARK(BM_TabMarkersRebuilt)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelmo
