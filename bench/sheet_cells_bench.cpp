// The sheet's cell commands on a block of 100,000 rows by 10 columns (a
// million numbers): the screen's copy (the cell bytes, the table form and
// the text) against the worksheet's cell bytes alone (the floor); the
// table form of whole columns (1,024 rows); the screen's paste of the block
// against the grid controller's paste alone; a row inserted at row 1 and
// column A deleted through the screen against the controller's edit; the
// automatic range above a cell under 100,000 numbers and under 10,000.

#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/FormulaBar.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kelmo {
namespace {

constexpr int32_t kRows = 100000;
constexpr int32_t kCols = 10;

struct Book {
    UITestHarness harness;
    Ref<Workbook> book = XLSXReaderWriter::NewWorkbookForXLSX(String::Create(u"Sheet1").get());
    SheetScreen view = DocumentScreens::sheetView(book.get(), 0, { 0, 28, 768, 900 });
    Ref<FormulaBar> bar = FormulaBar::initWithFrame({ 0, 0, 768, 28 });
    Ref<WorkSheetViewController> screen = WorkSheetViewController::Create(view.controller.get(), view.grid.get());
    Worksheet& sheet() { return *view.controller->currentWorksheet(); }
    Book()
    {
        harness.window().addSubview(bar);
        harness.window().addSubview(view.grid);
        view.grid->setWorksheetViewController(screen.get());
        screen->setFormulaBarView(bar.get());
        for (int32_t r = 0; r < kRows; ++r)
            for (int32_t c = 0; c < kCols; ++c)
                sheet().SetCellNumericValue(c, r, double(r * kCols + c), 0, 0);
    }
    ~Book() { screen->setFormulaBarView(nullptr); }
};

const Region kBlock = RegionMake(0, 0, kRows, kCols, false, false);

void BM_ScreenCopyOfTheBlock(benchmark::State& state)
{
    Book b;
    b.screen->setSelectedRegion(kBlock);
    for (auto _ : state)
        b.screen->copyCells();
    UIPasteboard::generalPasteboard().setItems({});
}
BENCHMARK(BM_ScreenCopyOfTheBlock)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_WorksheetClipboardDataFloor(benchmark::State& state)
{
    Book b;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.view.controller->clipboardDataForRegion(kBlock));
}
BENCHMARK(BM_WorksheetClipboardDataFloor)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_TableFormOfWholeColumns(benchmark::State& state)
{
    Book b;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.screen->docClipboardFormatWithSelection(RegionMake(0, 0, 1, kCols, false, true)));
}
BENCHMARK(BM_TableFormOfWholeColumns)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScreenPasteOfTheBlock(benchmark::State& state)
{
    Book b;
    RefPtr<Data> bytes = b.view.controller->clipboardDataForRegion(kBlock);
    for (auto _ : state) {
        UIPasteboard::generalPasteboard().setData(*bytes, WorkSheetViewController::kSheetClipboardType);
        b.screen->setSelectedRegion(RegionMake(0, 20, 1, 1, false, false));
        b.screen->pasteCells();
    }
    UIPasteboard::generalPasteboard().setItems({});
}
BENCHMARK(BM_ScreenPasteOfTheBlock)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ControllerPasteFloor(benchmark::State& state)
{
    Book b;
    RefPtr<Data> bytes = b.view.controller->clipboardDataForRegion(kBlock);
    for (auto _ : state)
        b.view.controller->pasteClipboardData(true, RegionMake(0, 20, 1, 1, false, false), bytes.get(), false);
}
BENCHMARK(BM_ControllerPasteFloor)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ScreenInsertRowAndDeleteColumn(benchmark::State& state)
{
    Book b;
    for (auto _ : state) {
        b.screen->setSelectedRegion(RegionMake(0, 0, 1, 1, true, false));
        b.screen->insertCells();
        b.screen->cellSheet()->tapButtonAtIndex(b.screen->cellSheet()->destructiveButtonIndex());
        b.screen->setSelectedRegion(RegionMake(0, 0, 1, 1, false, true));
        b.screen->cutCells();
        b.screen->cutCells();
        b.screen->cellSheet()->tapButtonAtIndex(b.screen->cellSheet()->destructiveButtonIndex());
    }
}
BENCHMARK(BM_ScreenInsertRowAndDeleteColumn)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ControllerInsertRowAndDeleteColumnFloor(benchmark::State& state)
{
    Book b;
    for (auto _ : state) {
        b.view.controller->perform(true, RegionMake(0, 0, 1, 1, true, false));
        b.view.controller->deleteCellsAtRegion(true, RegionMake(0, 0, 1, 1, false, true));
    }
}
BENCHMARK(BM_ControllerInsertRowAndDeleteColumnFloor)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_AutomaticRangeAbove100000Numbers(benchmark::State& state)
{
    Book b;
    for (auto _ : state) {
        b.screen->setSelectedRegion(RegionMake(kRows, 0, 1, 1, false, false));
        benchmark::DoNotOptimize(b.screen->selectSuitableFormulaRange());
    }
}
BENCHMARK(BM_AutomaticRangeAbove100000Numbers)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same search from row 10,001: a tenth of the cells above, for the
// figure's ratio (the search is linear when it takes a tenth of the time).
void BM_AutomaticRangeAbove10000Numbers(benchmark::State& state)
{
    Book b;
    for (auto _ : state) {
        b.screen->setSelectedRegion(RegionMake(kRows / 10, 0, 1, 1, false, false));
        benchmark::DoNotOptimize(b.screen->selectSuitableFormulaRange());
    }
}
BENCHMARK(BM_AutomaticRangeAbove10000Numbers)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
} // namespace kelmo

BENCHMARK_MAIN();
