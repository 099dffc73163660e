// The Format Cells panel on a workbook of a million numbers (1,000 x
// 1,000): setController's nineteen reads of the selection on whole columns
// A:J and on the whole 1,000 x 1,000 block, against the same grid
// controller getters called alone (the floor); then Save of a number
// format (Number, 2 decimals, picked on the Type page) over 100,000 x 10
// through the screen's undoable step, against the worksheet's own
// operation on the same cells (the floor: what `kelmo edit -e 'format
// RANGE numfmt=0.00'` does between its load and save).
// Then the Size and Align pages' Saves: a width on whole rows (every
// column) and on the 16,384 columns A:XFD of the million-cell book, a
// height on whole columns A:J of 100,000 rows, a merge of the 1,000 x 1,000
// block (and its undo), each through the screen's undoable step against
// what `kelmo edit`'s width, height and merge steps do between load and
// save (the floors); kept_MB the heap the step's undo record holds, and
// frame_ms the grid's frame drawn after each against one frame of the
// untouched book (BM_GridFrameFloor).

#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/FormatCellAlign.h"
#include "App/Classes/UI/Worksheet/FormatCellSize.h"
#include "App/Classes/UI/Worksheet/FormatCellTabController.h"
#include "App/Classes/UI/Worksheet/FormatCellType.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UISlider.h"
#include "Platform/UI/UITestHarness.h"

#include "SheetBenchBook.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <malloc.h>
#include <memory>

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

// ---- The Size and Align pages.

double HeapMB()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// One frame of the grid at its origin, in milliseconds.
double FrameMs(Book& b)
{
    static RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(768, 900);
    const auto start = std::chrono::steady_clock::now();
    GraphicsContext::PushCurrent(*image);
    b.grid->drawRect({ 0, 0, 768, 900 });
    GraphicsContext::PopCurrent();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A panel over region, its Save the screen's undoable step, its reads done.
Ref<FormatCellTabController> PanelOn(Book& b, const Region& region)
{
    b.screen->setSelectedRegion(region);
    Ref<FormatCellTabController> panel = FormatCellTabController::init();
    panel->setSelectedRegion(region);
    WorkSheetViewController* screen = b.screen.get();
    panel->setWriteStep(
        [screen, region](const std::function<void()>& writes) { return screen->formatCellsStep(region, writes); });
    panel->setController(b.controller.get());
    return panel;
}

// The Size page's slider moved to value, as a drag's last event.
void Slide(FormatCellTabController& panel, bool width, double value)
{
    FormatCellSize& page = *panel.formatCellSizePage();
    page.view();
    page.cellForRowAtIndexPath(*page.myTableView(), { 0, 0 });
    page.cellForRowAtIndexPath(*page.myTableView(), { 1, 0 });
    UISlider* slider = width ? page.widthSlider() : page.heightSlider();
    slider->setValue(value);
    slider->sendActionsForControlEvents(kUIControlEventValueChanged);
}

// Saves of a size through the panel: each iteration a new value, the
// frame after the last, the heap its undo records keep.
void PanelSize(benchmark::State& state, Book& b, const Region& region, bool width)
{
    double value = 40;
    const double heap = HeapMB();
    for (auto _ : state) {
        state.PauseTiming();
        Ref<FormatCellTabController> panel = PanelOn(b, region);
        Slide(*panel, width, value);
        state.ResumeTiming();
        panel->updateModelData();
        value = value == 40 ? 60 : 40;
    }
    state.counters["kept_MB"] = (HeapMB() - heap) / double(state.iterations());
    state.counters["frame_ms"] = FrameMs(b);
}

void BM_PanelWidthOnWholeRows(benchmark::State& state)
{
    PanelSize(state, Million(), RegionMake(0, 0, 1000, 0, true, false), true);
}
BENCHMARK(BM_PanelWidthOnWholeRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PanelWidthOn16384Columns(benchmark::State& state)
{
    PanelSize(state, Million(), RegionMake(0, 0, 0, 16384, false, true), true);
}
BENCHMARK(BM_PanelWidthOn16384Columns)->Unit(benchmark::kMillisecond)->Iterations(3);

// kelmo edit's own size step, each iteration a new value, the frame after.
void SizeFloor(benchmark::State& state, Book& b, void (*set)(Worksheet&, double))
{
    double value = 40;
    for (auto _ : state) {
        set(b.sheet(), value);
        value = value == 40 ? 60 : 40;
    }
    state.counters["frame_ms"] = FrameMs(b);
}

// `width A:XFD W`: every column's width, as kelmo edit sets it.
void BM_WorksheetWidthOn16384ColumnsFloor(benchmark::State& state)
{
    SizeFloor(state, Million(), [](Worksheet& sheet, double value) { sheet.SetColWidths(0, 16384, value, 0); });
}
BENCHMARK(BM_WorksheetWidthOn16384ColumnsFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PanelHeightOnWholeColumnsOf100000Rows(benchmark::State& state)
{
    PanelSize(state, Tall(), RegionMake(0, 0, 0, 10, false, true), false);
}
BENCHMARK(BM_PanelHeightOnWholeColumnsOf100000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

// `height 1:100000 H`.
void BM_WorksheetHeightOn100000RowsFloor(benchmark::State& state)
{
    SizeFloor(state, Tall(), [](Worksheet& sheet, double value) { sheet.SetRowHeights(0, 100000, value, 1); });
}
BENCHMARK(BM_WorksheetHeightOn100000RowsFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

// Merge of the whole 1,000 x 1,000 block through the Align page, on a book
// of its own (the merge empties 999,999 cells); then its undo.
void BM_PanelMerge1000x1000(benchmark::State& state)
{
    const Region block = RegionMake(0, 0, 1000, 1000, false, false);
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<Book>(1000, 1000);
        Ref<FormatCellTabController> panel = PanelOn(*b, block);
        FormatCellAlign& page = *panel->formatCellAlignPage();
        page.view();
        for (UIIndexPath row : { UIIndexPath { 2, 0 }, UIIndexPath { 2, 1 } })
            page.cellForRowAtIndexPath(*page.myTableView(), row);
        page.mergeCellsControl()->setSelectedSegmentIndex(0);
        page.mergeCellsControl()->sendActionsForControlEvents(kUIControlEventValueChanged);
        const double heap = HeapMB();
        state.ResumeTiming();
        panel->updateModelData();
        state.PauseTiming();
        state.counters["kept_MB"] = HeapMB() - heap;
        state.counters["frame_ms"] = FrameMs(*b);
        const auto start = std::chrono::steady_clock::now();
        b->book->Undo();
        state.counters["undo_ms"]
            = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.counters["undone_ok"] = b->sheet().GetCellValue(999, 999)->UTF8() == "999999" ? 1 : 0;
        b.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PanelMerge1000x1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// `merge A1:ALL1000`.
void BM_WorksheetMerge1000x1000Floor(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<Book>(1000, 1000);
        state.ResumeTiming();
        b->sheet().MergeCells(0, 0, 999, 999);
        state.PauseTiming();
        state.counters["frame_ms"] = FrameMs(*b);
        b.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WorksheetMerge1000x1000Floor)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GridFrameFloor(benchmark::State& state)
{
    Book b(1000, 1000);
    FrameMs(b);
    double total = 0;
    for (auto _ : state)
        total += FrameMs(b);
    state.counters["frame_ms"] = total / double(state.iterations());
}
BENCHMARK(BM_GridFrameFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace kelmo

BENCHMARK_MAIN();
