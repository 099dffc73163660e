// The page view's table and spelling commands:
// - a column-width drag on a table of three pages: each move is the
//   overlay's setWidth (the widths checked and kept, the visible pages laid
//   out again), against a frame's budget of 16 ms; BM_ColumnWidthEngineOnly
//   is the engine's two width changes without layout;
// - the spelling menu of one misspelt word (the checker's guesses and the
//   menu items), against `hunspell -d en_US -a` on the same word, its
//   start-up (the same command on no input) measured apart to subtract.

#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Platform/Text/Spelling/SpellChecker.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace kelmo {
namespace {

constexpr uint32_t kEnd = BaseChildObject1::kAppend;
constexpr uint32_t kRows = 120;

// A letter page with a paragraph, a table of three columns and kRows rows
// (about three pages of one-line cells), and a paragraph after it.
struct TableView {
    UITestHarness harness { UIScreenProfile::Tablet() };
    Ref<Document1> document = Document1::CreateEmpty();
    RefPtr<CoreTextScrollView> view;
    Table1* table = nullptr;
    TableView()
    {
        Section1* section = document->GetDocumentContent()->NewSection_(kEnd);
        section->GetOrCreatePaperInfo()->SetWidth_(8.5);
        section->GetOrCreatePaperInfo()->SetHeight_(11);
        MarginInfo* margins = section->GetMarginInfoForWriting();
        margins->SetLeftMargin_(1), margins->SetRightMargin_(1), margins->SetTopMargin_(1),
            margins->SetBottomMargin_(1);
        section->NewParagraphEx(kEnd, true)->NewTextRun(kEnd)->SetText_(*String::Create(u"before"));
        section->NewParagraphEx(kEnd, true)->NewTextRun(kEnd)->SetText_(*String::Create(u"after"));
        document->GetDocumentContent()->ClearCache();
        Ref<DocumentPosition> at = DocumentPosition::Create(document->GetDocumentContent(), 6);
        table = document->CreateTable(*at, 3, kRows);
        view = DocumentScreens::pageView(
            *document, { .frame = harness.window().bounds(), .parent = &harness.window(), .loadedPages = 1 });
        view->invalidateAllPages();
        view->relayoutVisiblePages();
        CoreTextPageInfo* page = view->documentInfo()->pageInfoForPage(0);
        TableFrame* frame = page && table ? page->tableFrameFromTable(*table) : nullptr;
        if (frame)
            view->selectTable(*frame, *DocumentPosition::Create(document->GetDocumentContent(), 7));
    }
    // The pages holding part of the table, every page laid out.
    int tablePages()
    {
        int pages = 0;
        for (int64_t i = 0; i < 50 && table; ++i) {
            CoreTextPageInfo* page = view->documentInfo()->pageInfoForPage(i, true);
            if (!page)
                break;
            pages += page->tableFrameFromTable(*table) ? 1 : 0;
        }
        return pages;
    }
};

void BM_ColumnWidthDragThreePageTable(benchmark::State& state)
{
    TableView t;
    if (!t.table || !t.view->TableSelectionOverlayVisible()) {
        state.SkipWithError("the table was not selected");
        return;
    }
    const double start = t.table->GetColumnWidth(1);
    int64_t move = 0;
    for (auto _ : state) {
        // Back and forth by a twentieth of an inch, as a drag's moves come.
        const double inches = start + ((move++ % 2) ? 0.05 : -0.05);
        if (!t.view->setWidth(t.view->LogicalUnitToUnit(inches), 1)) {
            state.SkipWithError("the width was refused");
            return;
        }
    }
    state.counters["table_pages"] = double(t.tablePages());
    state.counters["budget_ms"] = 16;
}
BENCHMARK(BM_ColumnWidthDragThreePageTable)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_ColumnWidthEngineOnly(benchmark::State& state)
{
    TableView t;
    if (!t.table) {
        state.SkipWithError("no table");
        return;
    }
    const double one = t.table->GetColumnWidth(1), two = t.table->GetColumnWidth(2);
    int64_t move = 0;
    for (auto _ : state) {
        const double d = (move++ % 2) ? 0.05 : -0.05;
        t.table->SetColumnWidth(2, two - d);
        t.table->SetColumnWidth(1, one + d);
    }
}
BENCHMARK(BM_ColumnWidthEngineOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Misspellings as the corpus has them: a common slip, a transposition, a
// doubled letter left out and a run of letters with no close word.
const char* const kWords[] = { "recieve", "documnet", "acommodation", "qzxvbnt" };

void BM_SpellMenuOneWord(benchmark::State& state)
{
    SpellChecker& checker = SpellChecker::ForLanguage("en_US");
    if (!checker.HasDictionary()) {
        state.SkipWithError("no en_US dictionary");
        return;
    }
    const std::string word = kWords[state.range(0)];
    const std::u16string text(word.begin(), word.end());
    size_t items = 0;
    for (auto _ : state) {
        const std::vector<UIMenuItem> menu
            = CoreTextScrollView::spellMenuItemsForGuesses(checker.GuessesForWordRange(text, { 0, text.size() }));
        items = menu.size();
        benchmark::DoNotOptimize(items);
    }
    state.SetLabel(word);
    state.counters["items"] = double(items);
}
BENCHMARK(BM_SpellMenuOneWord)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// hunspell -a on a file holding the word, or nothing for its start-up.
void Hunspell(benchmark::State& state, const std::string& input)
{
    const std::string path = "/tmp/edit_commands_bench_" + std::to_string(getpid()) + ".txt";
    std::ofstream(path) << input;
    const std::string command = "hunspell -d en_US -a < " + path + " > /dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("hunspell failed");
            break;
        }
    std::remove(path.c_str());
}

void BM_HunspellOneWord(benchmark::State& state)
{
    Hunspell(state, std::string(kWords[state.range(0)]) + "\n");
    state.SetLabel(kWords[state.range(0)]);
}
BENCHMARK(BM_HunspellOneWord)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_HunspellStartUp(benchmark::State& state)
{
    Hunspell(state, "");
}
BENCHMARK(BM_HunspellStartUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace
} // namespace kelmo

BENCHMARK_MAIN();
