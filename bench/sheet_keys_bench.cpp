// Arrow keys through the cursor-key trapper and the bench's host, against
// the same selection moves called on the host directly (the floor); and the
// function help's lookup of every function number against one walk of the
// registry's groups.

#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/CursorKeyBenchHost.h"
#include "App/Classes/UI/Worksheet/CursorKeyTrapper.h"
#include "App/Classes/UI/Worksheet/SpreadsheetFunctionInfo.h"
#include "Engine/Spreadsheet/Functions/FunctionDetails.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace kelmo {
namespace {

// Times 10,000 arrow keys by three routes, then the function lookup by number. The first two
// benchmarks send keys to the window, from where they reach the host by way of the trapper, and
// differ in how often they advance the harness; the third calls the host's apply with the matching
// key names. Each of the three builds its own Sheet before the timed loop.
constexpr int kKeys = 10000;
// Four keys in this order walk a small loop back to the start, so the selection stays near cell
// 100, 100, clear of the sheet's first row and column, however many iterations run; 10,000 keys
// make 2,500 whole loops.
const UIKey kArrows[] = { UIKey::kDown, UIKey::kRight, UIKey::kUp, UIKey::kLeft };

struct Sheet {
    UITestHarness harness;
    Ref<Workbook> book = XLSXReaderWriter::NewWorkbookForXLSX(String::Create(u"Sheet1").get());
    SheetScreen screen = DocumentScreens::sheetView(book.get(), 0, { 0, 0, 375, 600 });
    Ref<CursorKeyTrapper> trapper = CursorKeyTrapper::Create();
    size_t lines = 0;
    // Declared after the screen and the counter because members are initialised in order of
    // declaration. The callback captures this, so a Sheet must stay where it was made.
    CursorKeyBenchHost host { *screen.grid, [this](const std::string&) { ++lines; } };
    Sheet()
    {
        harness.window().addSubview(screen.grid);
        screen.grid->addSubview(trapper);
        trapper->hideInputView(true);
        trapper->becomeFirstResponder();
        host.selectCell(100, 100);
    }
};

void BM_ArrowKeysThroughTheTrapper(benchmark::State& state)
{
    Sheet sheet;
    for (auto _ : state) {
        for (int i = 0; i < kKeys; ++i) {
            sheet.harness.window().sendKey(kArrows[i % 4]);
            sheet.harness.advance(0);
        }
    }
    benchmark::DoNotOptimize(sheet.lines);
}
BENCHMARK(BM_ArrowKeysThroughTheTrapper)->Unit(benchmark::kMillisecond);

// The same keys queued in one turn: no display pass between them.
void BM_ArrowKeysQueuedInOneTurn(benchmark::State& state)
{
    Sheet sheet;
    for (auto _ : state) {
        for (int i = 0; i < kKeys; ++i)
            sheet.harness.window().sendKey(kArrows[i % 4]);
        // Inside the timed loop, so that the work of the queued keys counts in the iteration that
        // sent them.
        sheet.harness.advance(0);
    }
    benchmark::DoNotOptimize(sheet.lines);
}
BENCHMARK(BM_ArrowKeysQueuedInOneTurn)->Unit(benchmark::kMillisecond);

void BM_SelectionMovesCalledDirectly(benchmark::State& state)
{
    Sheet sheet;
    // Kept in the order of kArrows, so that i % 4 picks the same move here as in the benchmarks
    // that send keys.
    const String* names[] = { &CursorKeyTrapper::kCursorKeyDown(), &CursorKeyTrapper::kCursorKeyRight(),
        &CursorKeyTrapper::kCursorKeyUp(), &CursorKeyTrapper::kCursorKeyLeft() };
    for (auto _ : state) {
        for (int i = 0; i < kKeys; ++i)
            benchmark::DoNotOptimize(sheet.host.apply(*names[i % 4]));
    }
}
BENCHMARK(BM_SelectionMovesCalledDirectly)->Unit(benchmark::kMillisecond);

std::vector<int32_t> FunctionNumbers()
{
    std::vector<int32_t> numbers;
    for (const auto& group : Workbook::GetFunctionGroups()) {
        for (const Ref<FunctionDetails>& details : Workbook::GetGroupFunctions(group.first))
            numbers.push_back(details->GetFunction());
    }
    return numbers;
}

void BM_InfoForEveryFunctionNumber(benchmark::State& state)
{
    // Gathered before the clock starts, so that only the lookups are timed. A lookup that walked
    // the groups afresh for each number would cost up to one walk per number.
    const std::vector<int32_t> numbers = FunctionNumbers();
    for (auto _ : state) {
        for (int32_t number : numbers)
            benchmark::DoNotOptimize(SpreadsheetFunctionInfo::infoWithFunctionID(number));
    }
    state.counters["functions"] = double(numbers.size());
}
BENCHMARK(BM_InfoForEveryFunctionNumber)->Unit(benchmark::kMillisecond);

void BM_OneWalkOfTheRegistrysGroups(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FunctionNumbers());
}
BENCHMARK(BM_OneWalkOfTheRegistrysGroups)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo
