// The sheet's formatting commands on a workbook of a million numbers
// (1,000 x 1,000): bold through the screen on the whole block and on 10
// whole columns, All Borders on 100,000 x 10, each against the worksheet's
// own formatting operation on the same cells (the floor: what
// `kelmo edit -e 'format RANGE bold=1'` does between its load and save);
// the screen adds the toggle's read, the undo step's values and the refit.
// Then the grid's frame of 60 x 40 cells with dashed and double borders and
// double underlines against the same frame of plain cells, with the
// allocations each frame makes (a counting allocator): *_allocs_per_cell.

#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/FormulaBar.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UITestHarness.h"

#include "SheetBenchBook.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> g_allocations { 0 };
} // namespace

void* operator new(size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

namespace kelmo {
namespace {

using Book = SheetBenchBook;

Book& Million()
{
    static Book book(1000, 1000);
    return book;
}

void BM_ScreenBoldOn1000x1000(benchmark::State& state)
{
    Book& b = Million();
    b.screen->setSelectedRegion(RegionMake(0, 0, 1000, 1000, false, false));
    for (auto _ : state)
        b.screen->setBoldStyle();
}
BENCHMARK(BM_ScreenBoldOn1000x1000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_WorksheetBoldOn1000x1000Floor(benchmark::State& state)
{
    Book& b = Million();
    bool on = true;
    for (auto _ : state) {
        b.sheet().SetRegionBold(WorksheetRegion(0, 0, 1000, 1000, 1), on);
        on = !on;
    }
}
BENCHMARK(BM_WorksheetBoldOn1000x1000Floor)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ScreenBoldOn10WholeColumns(benchmark::State& state)
{
    Book& b = Million();
    b.screen->setSelectedRegion(RegionMake(0, 0, 0, 10, false, true));
    for (auto _ : state)
        b.screen->setBoldStyle();
}
BENCHMARK(BM_ScreenBoldOn10WholeColumns)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_WorksheetBoldOn10WholeColumnsFloor(benchmark::State& state)
{
    Book& b = Million();
    bool on = true;
    for (auto _ : state) {
        b.sheet().SetRegionBold(WorksheetRegion(0, 10, true), on);
        on = !on;
    }
}
BENCHMARK(BM_WorksheetBoldOn10WholeColumnsFloor)->Unit(benchmark::kMillisecond)->Iterations(2);

// The whole sheet of the million numbers (every column selected): every
// column the sheet holds is kept for the undo step, the rest as one.
void BM_ScreenAllBordersOnTheWholeSheet(benchmark::State& state)
{
    Book& b = Million();
    b.screen->setSelectedRegion(RegionMake(0, 0, 0, GridView::kMaxColumns, false, true));
    for (auto _ : state)
        b.screen->borderAll();
}
BENCHMARK(BM_ScreenAllBordersOnTheWholeSheet)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ControllerAllBordersOnTheWholeSheetFloor(benchmark::State& state)
{
    Book& b = Million();
    for (auto _ : state)
        b.controller->setAllBorderStyle(2, RegionMake(0, 0, 0, GridView::kMaxColumns, false, true));
}
BENCHMARK(BM_ControllerAllBordersOnTheWholeSheetFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

Book& Tall()
{
    static Book book(100000, 10);
    return book;
}

void BM_ScreenAllBordersOn100000x10(benchmark::State& state)
{
    Book& b = Tall();
    b.screen->setSelectedRegion(RegionMake(0, 0, 100000, 10, false, false));
    for (auto _ : state)
        b.screen->borderAll();
}
BENCHMARK(BM_ScreenAllBordersOn100000x10)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ControllerAllBordersOn100000x10Floor(benchmark::State& state)
{
    Book& b = Tall();
    int32_t style = 1;
    for (auto _ : state) {
        b.controller->setAllBorderStyle(style, RegionMake(0, 0, 100000, 10, false, false));
        style = (style + 1) % 3;
    }
}
BENCHMARK(BM_ControllerAllBordersOn100000x10Floor)->Unit(benchmark::kMillisecond)->Iterations(3);

// A frame of the grid; decorated: dashed left and top, double bottom
// borders and a double underline on every cell.
void Frame(benchmark::State& state, bool decorated)
{
    Book b(60, 30);
    if (decorated) {
        const WorksheetRegion all(0, 0, 30, 60, 1);
        b.sheet().SetRegionLeftBorderStyle(all, 3);
        b.sheet().SetRegionTopBorderStyle(all, 3);
        b.sheet().SetRegionBottomBorderStyle(all, 6);
        b.sheet().SetRegionUnderlineType(all, 2);
    }
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(768, 900);
    auto draw = [&] {
        GraphicsContext::PushCurrent(*image);
        b.grid->drawRect({ 0, 0, 768, 900 });
        GraphicsContext::PopCurrent();
    };
    draw();
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = g_allocations.load();
        draw();
        allocations += g_allocations.load() - before;
    }
    const double cells = 60.0 * 30.0;
    state.counters["allocs_per_cell"] = double(allocations) / double(state.iterations()) / cells;
}

void BM_FramePlainCells(benchmark::State& state)
{
    Frame(state, false);
}
BENCHMARK(BM_FramePlainCells)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FrameDashedDoubleUnderlinedCells(benchmark::State& state)
{
    Frame(state, true);
}
BENCHMARK(BM_FrameDashedDoubleUnderlinedCells)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace kelmo

BENCHMARK_MAIN();
