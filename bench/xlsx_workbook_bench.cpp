// XLSX workbooks in the model on the 1M-cell workbook of bench/gen_xlsx_1m.py:
// the open alone (package read, model built, cells linked, no value read),
// the first read of every value after it, and the bytes each cell costs
// (resident growth of the open over the cells). The whole-process peers
// (LibreOffice, gnumeric, openpyxl) are run by bench/xlsx_workbook_peer.py.
// Set KELMO_BENCH_XLSX to the workbook.

#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace kelmo;

// Resident size now, in bytes.
double ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096.0;
}

RefPtr<Data> WorkbookBytes(benchmark::State& state)
{
    const char* path = std::getenv("KELMO_BENCH_XLSX");
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in) {
        state.SkipWithError("set KELMO_BENCH_XLSX to the workbook of bench/gen_xlsx_1m.py");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Data::Create(std::move(bytes));
}

uint64_t CountCells(Workbook& workbook)
{
    uint64_t cells = 0;
    for (uint32_t i = 0; i < workbook.GetWorksheetCount(); ++i) {
        Worksheet& sheet = *workbook.FindWorksheetByIndex(i);
        for (int32_t r = 0; r < sheet.GetRowExtent(); ++r)
            if (WorksheetRow* row = sheet.GetRow_(r))
                cells += row->GetOccupiedCount();
    }
    return cells;
}

uint64_t ReadValues(Workbook& workbook)
{
    uint64_t length = 0;
    for (uint32_t i = 0; i < workbook.GetWorksheetCount(); ++i) {
        Worksheet& sheet = *workbook.FindWorksheetByIndex(i);
        for (int32_t r = 0; r < sheet.GetRowExtent(); ++r) {
            WorksheetRow* row = sheet.GetRow_(r);
            if (!row)
                continue;
            for (const auto& slot : row->GetOccupiedCells())
                length += sheet.GetCellValue(int32_t(slot.first), r)->Length();
        }
    }
    return length;
}

void BM_OpenWorkbook(benchmark::State& state)
{
    RefPtr<Data> bytes = WorkbookBytes(state);
    if (!bytes)
        return;
    double perCell = 0;
    uint64_t cells = 0;
    for (auto _ : state) {
        const double before = ResidentBytes();
        RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXData(bytes.get(), nullptr, nullptr);
        const double after = ResidentBytes();
        cells = workbook ? CountCells(*workbook) : 0;
        perCell = cells ? (after - before) / double(cells) : 0;
        benchmark::DoNotOptimize(workbook.get());
    }
    state.counters["cells"] = double(cells);
    state.counters["B_per_cell"] = perCell;
}
BENCHMARK(BM_OpenWorkbook)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FirstReadOfAllValues(benchmark::State& state)
{
    RefPtr<Data> bytes = WorkbookBytes(state);
    if (!bytes)
        return;
    for (auto _ : state) {
        state.PauseTiming();
        RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXData(bytes.get(), nullptr, nullptr);
        state.ResumeTiming();
        benchmark::DoNotOptimize(workbook ? ReadValues(*workbook) : 0);
        state.PauseTiming();
        workbook = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstReadOfAllValues)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
