// The Format Cells panel on a workbook of a million numbers (1,000 x
// 1,000): setController's nineteen reads of the selection on whole columns
// A:J and on the whole 1,000 x 1,000 block, against the same grid
// controller getters called alone (the floor); then Save of a number
// format (Number, 2 decimals, picked on the Type page) over 100,000 x 10
// through the screen's undoable step, against the worksheet's own
// operation on the same cells (the floor: what `kelmo edit -e 'format
// RANGE numfmt=0.00'` does between its load and save).

#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/FormatCellTabController.h"
#include "App/Classes/UI/Worksheet/FormatCellType.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "Platform/UI/UITestHarness.h"

#include "SheetBenchBook.h"

#include <benchmark/benchmark.h>

namespace kelmo {
namespace {

using Book = SheetBenchBook;

Book& Million()
{
    static Book book(1000, 1000);
    return book;
}

void Read(benchmark::State& state, const Region& region)
{
    Book& b = Million();
    for (auto _ : state) {
        Ref<FormatCellTabController> panel = FormatCellTabController::init();
        panel->setSelectedRegion(region);
        panel->setController(b.controller.get());
        benchmark::DoNotOptimize(panel->formatCellTypePage()->cellType());
    }
}

// The getters setController calls, in its order, without the panel.
void GettersAlone(benchmark::State& state, const Region& region)
{
    Book& b = Million();
    GridController& g = *b.controller;
    for (auto _ : state) {
        bool same = true;
        int64_t sum = g.cellBackgroundColorAtRegion(region, &same) + g.cellTextColorAtRegion(region, &same)
            + g.cellBoldAtRegion(region, &same) + g.cellItalicAtRegion(region, &same)
            + g.cellTypeAtRegion(region, &same) + g.cellThousandSeparatorAtRegion(region, &same)
            + g.cellDecimalPlacesAtRegion(region, &same) + g.cellNegativeStyleAtRegion(region, &same)
            + g.cellPrefixCurrencyAtRegion(region, &same) + g.cellCurrencySymbolAtRegion(region, &same)
            + g.dateFormatTypeAtRegion(region, &same, false) + g.timeFormatTypeAtRegion(region, &same, false)
            + g.cellHAlignAtRegion(region, &same) + g.cellVAlignAtRegion(region, &same)
            + g.cellsMergedAtRegion(region, &same) + g.cellsWrapAtRegion(region, &same);
        sum += int64_t(b.sheet().GetColWidth(region.col)) + int64_t(b.sheet().GetRowHeight(region.row));
        benchmark::DoNotOptimize(sum);
    }
}

const Region kColumnsAtoJ = RegionMake(0, 0, 0, 10, false, true);
const Region kBlock = RegionMake(0, 0, 1000, 1000, false, false);

void BM_PanelReadsColumnsAtoJ(benchmark::State& state)
{
    Read(state, kColumnsAtoJ);
}
BENCHMARK(BM_PanelReadsColumnsAtoJ)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GettersAloneColumnsAtoJFloor(benchmark::State& state)
{
    GettersAlone(state, kColumnsAtoJ);
}
BENCHMARK(BM_GettersAloneColumnsAtoJFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PanelReads1000x1000(benchmark::State& state)
{
    Read(state, kBlock);
}
BENCHMARK(BM_PanelReads1000x1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GettersAlone1000x1000Floor(benchmark::State& state)
{
    GettersAlone(state, kBlock);
}
BENCHMARK(BM_GettersAlone1000x1000Floor)->Unit(benchmark::kMillisecond)->Iterations(3);

Book& Tall()
{
    static Book book(100000, 10);
    return book;
}

// Picks a row of the Type page's chooser by its value, as a tap does.
void Pick(FormatCellType& page, UIIndexPath row, int32_t value)
{
    page.view();
    page.didSelectRowAtIndexPath(*page.myTableView(), row);
    auto* chooser = dynamic_cast<GenericChooserViewController*>(page.navigationController()->topViewController());
    if (!chooser)
        return;
    const auto& rows = chooser->selections();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->value() == value)
            return chooser->selectRow({ 0, long(i) });
}

void BM_PanelSavesNumberFormatOn100000x10(benchmark::State& state)
{
    Book& b = Tall();
    const Region region = RegionMake(0, 0, 100000, 10, false, false);
    b.screen->setSelectedRegion(region);
    int32_t decimals = 2;
    for (auto _ : state) {
        state.PauseTiming();
        Ref<FormatCellTabController> panel = FormatCellTabController::init();
        panel->setSelectedRegion(region);
        WorkSheetViewController* screen = b.screen.get();
        panel->setWriteStep(
            [screen, region](const std::function<void()>& writes) { return screen->formatCellsStep(region, writes); });
        panel->setController(b.controller.get());
        FormatCellType& page = *panel->formatCellTypePage();
        Pick(page, { 0, 0 }, 1);
        Pick(page, { 1, 0 }, decimals);
        state.ResumeTiming();
        panel->updateModelData();
        decimals = decimals == 2 ? 3 : 2;
    }
}
BENCHMARK(BM_PanelSavesNumberFormatOn100000x10)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WorksheetNumberFormatOn100000x10Floor(benchmark::State& state)
{
    Book& b = Tall();
    Ref<String> codes[] = { String::Create(u"0.00"), String::Create(u"0.000") };
    int which = 0;
    for (auto _ : state) {
        b.sheet().SetRegionCustomFormatType(WorksheetRegion(0, 0, 10, 100000, 1), codes[which].get());
        which ^= 1;
    }
}
BENCHMARK(BM_WorksheetNumberFormatOn100000x10Floor)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace kelmo

BENCHMARK_MAIN();
