// The sheet editor's search bar, Replace All and sort over the workbook of
// bench/gen_sheet_editor_book.py (KELMO_BENCH_EDITOR_XLSX, default
// /tmp/kelmo_sheet_editor.xlsx: 100,000 rows of 10 columns, 1M cells),
// loaded once, on the pad profile:
//   BM_NewSearch        "text" (column C: 10 % of the cells) as the bar's
//                       new search does it: the count, then the first match
//                       selected; against
//   BM_EngineFindAll    the worksheet's search walked from A1 to the end
//                       (kelmo find's step, without its load: the floor);
//   BM_ReplaceAll       "text 1" (11,112 cells) replaced through the bar's
//                       Replace All, one undo step (undone between runs);
//                       against
//   BM_EntryOnly        the same cells' new texts entered with the
//                       worksheet's cell entry alone;
//   BM_SortRows         the 100,000 rows sorted by column C descending
//                       through the screen's sort (checks and one undo
//                       step; undone between runs); against
//   BM_EngineSortRows   the worksheet's own sort of the same block (kelmo
//                       edit -e sort's step); LibreOffice's UNO sort of
//                       the same range is sheet_sort_uno_peer.py's.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/UI/Choosers/SearchBarView.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using Clock = std::chrono::steady_clock;

std::string WorkbookPath()
{
    const char* path = std::getenv("KELMO_BENCH_EDITOR_XLSX");
    return path && *path ? path : "/tmp/kelmo_sheet_editor.xlsx";
}

struct Screen {
    Screen() : harness(UIScreenProfile::Tablet())
    {
        char pattern[] = "/tmp/kelmo-sheetsearchbench-XXXXXX";
        scratch = ::mkdtemp(pattern) ? pattern : "/tmp";
        ContainerError error;
        container = SecureContainer::Open(scratch + "/root", harness.runLoop(), &error);
        if (container)
            OfficeFileManager::SetDefaultContainerRoot(container->root());
        WorkSheetEditorViewController::Setup setup;
        setup.ownWindow = true;
        const std::string file = WorkbookPath();
        setup.open = [file](const String*) {
            DocumentService::OpenRequest request;
            request.name = file;
            return DocumentService::OpenFile(file, request);
        };
        editor = WorkSheetEditorViewController::initWithSetup(std::move(setup));
        editor->supportsAutoSave = false;
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::CreateFromUTF8Lossy("bench.xlsx");
        editor->sheet = entry;
        navigation = UINavigationController::controllerWithRootViewController(*editor);
        harness.window().setRootViewController(navigation.get());
        for (int i = 0; i < 600 && !(editor->workbook() && editor->worksheetView()); ++i)
            harness.advance(0.05);
        ready = editor->workbook() && editor->worksheetView();
        if (ready) {
            editor->search();
            harness.advance(0.1);
            ready = editor->searchBar() != nullptr;
        }
    }
    ~Screen()
    {
        harness.window().setRootViewController(nullptr);
        harness.advance(1);
        editor = nullptr;
        navigation = nullptr;
        container.reset();
        std::filesystem::remove_all(scratch);
    }
    void request(const std::u16string& text, const std::u16string& replacement)
    {
        // A change of the grid's selection ends the bar's editing, and
        // with it the bar: it is opened again.
        if (!editor->searchBar())
            editor->search();
        editor->searchBar()->searchTextField().setText(text);
        editor->searchBar()->replaceTextField().setText(replacement);
        // The bar's own timer is not waited for: the bench calls the steps.
        if (Timer* timer = editor->searchBar()->searchTimer())
            timer->Invalidate();
    }
    Worksheet& sheet() { return *editor->gridController()->currentWorksheet(); }
    WorkSheetViewController& grid() { return *editor->sheetScreen(); }

    UITestHarness harness;
    std::string scratch;
    std::unique_ptr<SecureContainer> container;
    RefPtr<WorkSheetEditorViewController> editor;
    RefPtr<UINavigationController> navigation;
    bool ready = false;
};

Screen& Shared()
{
    static Screen* screen = new Screen();
    return *screen;
}

bool Ready(benchmark::State& state)
{
    if (Shared().ready)
        return true;
    state.SkipWithError(("no workbook at " + WorkbookPath() + " (bench/gen_sheet_editor_book.py)").c_str());
    return false;
}

void BM_NewSearch(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Screen& s = Shared();
    s.harness.advance(0.1);
    s.request(u"text", u"");
    int64_t count = 0;
    for (auto _ : state)
        count = s.grid().searchDone();
    state.counters["matches"] = double(count);
}
BENCHMARK(BM_NewSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EngineFindAll(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Worksheet& sheet = Shared().sheet();
    Ref<String> text = String::Create(u"text");
    int64_t count = 0;
    for (auto _ : state) {
        count = 0;
        int32_t col = 0, row = 0, c = 0, r = 0;
        while (sheet.Search(text.get(), col, row, true, false, false, 3, 2, &c, &r, nullptr)) {
            ++count;
            col = c + 1;
            row = r;
        }
    }
    state.counters["matches"] = double(count);
}
BENCHMARK(BM_EngineFindAll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReplaceAll(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Screen& s = Shared();
    int64_t replaced = 0;
    for (auto _ : state) {
        s.grid().setSelectedRegion(RegionMake(0, 0, 1, 1, false, false));
        s.harness.advance(0.1);
        s.request(u"text 1", u"TEXT 1");
        const Clock::time_point start = Clock::now();
        replaced = s.grid().searchReplaceAll().replaced;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (replaced == 0) {
            state.SkipWithError("nothing was replaced");
            return;
        }
        if (s.editor->presentedAlert()) {
            s.harness.tapAlertButton(0);
            s.harness.advance(0.5);
        }
        if (!s.grid().performUndo()) {
            state.SkipWithError("the Replace All was not undone");
            return;
        }
    }
    state.counters["replaced"] = double(replaced);
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_EntryOnly(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Worksheet& sheet = Shared().sheet();
    // The cells Replace All changes and their new texts.
    std::vector<std::pair<int32_t, Ref<String>>> cells, olds;
    for (int32_t r = 0; r < 100000; ++r) {
        Ref<String> text = sheet.GetEditString(2, r);
        std::u16string value(text->View());
        if (value.rfind(u"text 1", 0) == 0) {
            olds.emplace_back(r, text);
            cells.emplace_back(r, String::Create(u"TEXT 1" + value.substr(6)));
        }
    }
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (const auto& [row, text] : cells) {
            Ref<WorksheetError> errors = WorksheetError::Create();
            sheet.SetCellValue(2, row, text.get(), errors.get());
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        for (const auto& [row, text] : olds) {
            Ref<WorksheetError> errors = WorksheetError::Create();
            sheet.SetCellValue(2, row, text.get(), errors.get());
        }
    }
    state.counters["cells"] = double(cells.size());
}
BENCHMARK(BM_EntryOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_SortRows(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Screen& s = Shared();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const bool sorted = s.grid().sortRegion(RegionMake(0, 0, 100000, 10, false, false), 0, 2, false);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!sorted) {
            state.SkipWithError("the sort was refused");
            return;
        }
        s.grid().performUndo();
    }
}
BENCHMARK(BM_SortRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_EngineSortRows(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Screen& s = Shared();
    Workbook& book = *s.editor->workbook();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        s.sheet().SortRangeByCol(0, 0, 9, 99999, 2, false);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        book.Undo();
    }
}
BENCHMARK(BM_EngineSortRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace
} // namespace kelmo

BENCHMARK_MAIN();
