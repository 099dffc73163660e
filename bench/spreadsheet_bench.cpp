// The spreadsheet model: one million cells set by the reader path (caching
// off) and by typed entry, one edit on a million-cell workbook, and the heap
// per number cell and per short-text cell; against openpyxl setting the same
// cells (bench/spreadsheet_openpyxl_peer.py, run once in the same process
// run) as ratios: *_x_openpyxl is ours over openpyxl's (below 1: ours is
// faster or smaller).

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <string>

using namespace kelmo;

namespace {

// Times filling, editing, reading and emptying worksheets, and measures the heap they hold. The
// benchmarks build their own workbooks through one helper, and most of them fill a million cells
// in a grid of 10 columns by 100,000 rows. Reader-style fills switch caching off around the writes
// and on again afterwards. The peer script's figures are fetched on first request and kept for the
// process; if they can't be had, the comparison counters are left out and our own figures still
// appear.
constexpr int32_t kCells = 1000000;
constexpr int32_t kColumns = 10;

// The figures may be used as divisors only when ran is true; until then they can be zero or partly
// filled.
struct PeerFigures {
    double setSeconds = 0;
    double bytesPerNumber = 0;
    double bytesPerText = 0;
    bool ran = false;
};

// openpyxl's figures for the same cells, measured once.
const PeerFigures& Peer()
{
    // The script runs inside the initialiser of a static, so later calls return the stored result,
    // including a failed one.
    static PeerFigures figures = [] {
        PeerFigures peer;
        std::string command
            = "/usr/bin/python3 " KELMO_BENCH_SOURCE_DIR "/spreadsheet_openpyxl_peer.py " + std::to_string(kCells);
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return peer;
        char line[512] = {};
        // All three values must parse from the first line of output. A partial match leaves ran
        // false, so no ratio is worked out from it.
        if (fgets(line, sizeof line, pipe)
            && std::sscanf(line, "set_seconds=%lf bytes_per_number=%lf bytes_per_text=%lf", &peer.setSeconds,
                   &peer.bytesPerNumber, &peer.bytesPerText)
                == 3)
            peer.ran = true;
        pclose(pipe);
        return peer;
    }();
    return figures;
}

// Reads glibc's count of bytes in use, which includes allocator overhead and so reflects more than
// the sizes requested.
size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// The caller must keep the returned reference for as long as it uses the sheet, which is handed
// back as a raw pointer.
Ref<Workbook> NewWorkbook(Worksheet** sheet)
{
    Ref<Workbook> workbook = Workbook::Create();
    *sheet = workbook->CreateEmptyWorksheet(String::Create(u"Sheet1").get());
    return workbook;
}

// Fills row by row: i = 1234 goes to column 4, row 123, and holds 1234. Caching is off only during
// the loop, so the sheet is handed back with it on.
void FillNumbersByReader(Worksheet* sheet)
{
    sheet->EnableCaching(false);
    for (int32_t i = 0; i < kCells; ++i)
        sheet->DoSetCellNumericValue(i % kColumns, i / kColumns, i, 2, 0, true);
    sheet->EnableCaching(true);
}

void BM_ReaderPathNumbers(benchmark::State& state)
{
    // Fetched before the loop, so that the script's run falls outside the measured time.
    const PeerFigures& peer = Peer();
    double total = 0;
    for (auto _ : state) {
        Worksheet* sheet = nullptr;
        Ref<Workbook> workbook = NewWorkbook(&sheet);
        // The clock starts once the workbook exists and stops before it is destroyed, so only the
        // fill counts. The benchmark is registered with manual time to use this figure.
        auto start = std::chrono::steady_clock::now();
        FillNumbersByReader(sheet);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total += seconds;
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * kCells);
    if (peer.ran) {
        state.counters["openpyxl_s"] = peer.setSeconds;
        // Mean seconds per pass over the peer's seconds: 1.5 s in 3 passes against 2 s gives 0.25.
        state.counters["time_x_openpyxl"] = total / double(state.iterations()) / peer.setSeconds;
    }
}
BENCHMARK(BM_ReaderPathNumbers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SetCellValueNumbers(benchmark::State& state)
{
    const PeerFigures& peer = Peer();
    double seconds = 0;
    std::vector<Ref<String>> texts;
    texts.reserve(kCells);
    // The strings are made ahead of the timing, so the loop measures entry and not conversion.
    // Widening char by char is valid because the digits are ASCII.
    for (int32_t i = 0; i < kCells; ++i) {
        std::string digits = std::to_string(i);
        texts.push_back(String::Create(std::u16string(digits.begin(), digits.end())));
    }
    for (auto _ : state) {
        Worksheet* sheet = nullptr;
        Ref<Workbook> workbook = NewWorkbook(&sheet);
        auto start = std::chrono::steady_clock::now();
        for (int32_t i = 0; i < kCells; ++i)
            sheet->SetCellValue(i % kColumns, i / kColumns, texts[size_t(i)].get(), nullptr);
        // Overwritten on each pass and used for the ratio below, so it describes the whole run
        // only while the registration asks for a single iteration.
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * kCells);
    if (peer.ran) {
        state.counters["openpyxl_s"] = peer.setSeconds;
        state.counters["time_x_openpyxl"] = seconds / peer.setSeconds;
    }
}
BENCHMARK(BM_SetCellValueNumbers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OneEditOnMillionCells(benchmark::State& state)
{
    Worksheet* sheet = nullptr;
    Ref<Workbook> workbook = NewWorkbook(&sheet);
    FillNumbersByReader(sheet);
    // Every cell's display text is cached, so the edit has a whole workbook
    // of caches to invalidate.
    for (int32_t i = 0; i < kCells; ++i)
        benchmark::DoNotOptimize(sheet->GetCell(i % kColumns, i / kColumns)->GetValueString());
    Ref<String> text = String::Create(u"42");
    for (auto _ : state)
        sheet->SetCellValue(3, 3, text.get(), nullptr);
    // Reads the edited cell back as a number. It held 33 from the fill (row 3 × 10 + column 3), so
    // 42 shows that the edit took effect.
    state.counters["display_after_edit"] = sheet->GetCell(3, 3)->GetNumberValue_(nullptr);
}
BENCHMARK(BM_OneEditOnMillionCells)->Unit(benchmark::kMicrosecond);

void BM_GetValueStringAll(benchmark::State& state)
{
    Worksheet* sheet = nullptr;
    Ref<Workbook> workbook = NewWorkbook(&sheet);
    FillNumbersByReader(sheet);
    for (auto _ : state) {
        // Without this, passes after the first would find the texts already cached. The cost of
        // clearing is part of the measured time.
        workbook->ClearCache();
        for (int32_t i = 0; i < kCells; ++i)
            benchmark::DoNotOptimize(sheet->GetCell(i % kColumns, i / kColumns)->GetValueString());
    }
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_GetValueStringAll)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_EmptyBlock100x100(benchmark::State& state)
{
    for (auto _ : state) {
        // Each pass needs a new sheet, since the one before has lost its block. Building the
        // 200,000 cells is kept out of the timing.
        state.PauseTiming();
        Worksheet* sheet = nullptr;
        Ref<Workbook> workbook = NewWorkbook(&sheet);
        sheet->EnableCaching(false);
        for (int32_t row = 0; row < 1000; ++row) {
            for (int32_t col = 0; col < 200; ++col)
                sheet->DoSetCellNumericValue(col, row, col + row, 2, 0, true);
        }
        sheet->EnableCaching(true);
        state.ResumeTiming();
        // Both corners are included: columns 50 to 149 and rows 100 to 199 make 10,000 cells
        // inside the filled area.
        sheet->EmptyCells(50, 100, 149, 199, 3);
    }
}
BENCHMARK(BM_EmptyBlock100x100)->Unit(benchmark::kMillisecond);

// Heap held per cell: a million cells of one kind in a workbook of their own.
void HeapPerCell(benchmark::State& state, bool text)
{
    const PeerFigures& peer = Peer();
    double perCell = 0;
    for (auto _ : state) {
        // Taken after the peer's figures are loaded and before the workbook is created, so the
        // difference covers the workbook and its cells.
        size_t before = HeapInUse();
        Worksheet* sheet = nullptr;
        Ref<Workbook> workbook = NewWorkbook(&sheet);
        sheet->EnableCaching(false);
        // Each text cell holds a string of its own, as a reader makes them.
        for (int32_t i = 0; i < kCells; ++i) {
            if (text) {
                // Contents repeat every 1,000 cells, from t0 to t999, but a new string object is
                // made for each cell.
                std::string digits = "t" + std::to_string(i % 1000);
                Ref<String> shortText = String::Create(std::u16string(digits.begin(), digits.end()));
                sheet->DoSetCellValue(i % kColumns, i / kColumns, shortText.get(), nullptr, 1, 0, true);
            } else {
                sheet->DoSetCellNumericValue(i % kColumns, i / kColumns, i, 2, 0, true);
            }
        }
        sheet->EnableCaching(true);
        // Must be read while the workbook is still in scope. Its fixed cost is spread over the
        // cells: a growth of 64,000,000 bytes reads as 64 per cell.
        perCell = double(HeapInUse() - before) / kCells;
    }
    state.counters["bytes_per_cell"] = perCell;
    if (peer.ran)
        state.counters["openpyxl_bytes"] = text ? peer.bytesPerText : peer.bytesPerNumber;
    if (peer.ran)
        state.counters["bytes_x_openpyxl"] = perCell / (text ? peer.bytesPerText : peer.bytesPerNumber);
}

void BM_HeapPerNumberCell(benchmark::State& state)
{
    HeapPerCell(state, false);
}
BENCHMARK(BM_HeapPerNumberCell)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HeapPerShortTextCell(benchmark::State& state)
{
    HeapPerCell(state, true);
}
BENCHMARK(BM_HeapPerShortTextCell)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
