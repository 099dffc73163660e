// Rows inserted into an XLSX workbook whose other sheets read the edited
// one (bench/gen_xlsx_struct.py): one row at the top of Sheet1, then 100
// more one by one, each followed by a save. Reported per edit and per save;
// the first edit also indexes the formulas of every sheet. The peer
// (LibreOffice through UNO) is run by bench/xlsx_structure_peer.py. Set
// KELMO_BENCH_XLSX_STRUCT to the workbook.

#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using namespace kelmo;

RefPtr<Data> StructureWorkbookBytes(benchmark::State& state)
{
    const char* path = std::getenv("KELMO_BENCH_XLSX_STRUCT");
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in) {
        state.SkipWithError("set KELMO_BENCH_XLSX_STRUCT to the workbook of bench/gen_xlsx_struct.py");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Data::Create(std::move(bytes));
}

void BM_InsertRowsAndSave(benchmark::State& state)
{
    RefPtr<Data> bytes = StructureWorkbookBytes(state);
    if (!bytes)
        return;
    using Clock = std::chrono::steady_clock;
    double first = 0, edits = 0, saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXData(bytes.get(), nullptr, nullptr);
        state.ResumeTiming();
        Worksheet* sheet = workbook ? workbook->FindWorksheetByIndex(0) : nullptr;
        if (!sheet) {
            state.SkipWithError("the workbook does not open");
            return;
        }
        auto at = Clock::now();
        sheet->InsertRows(0, 1);
        first = std::chrono::duration<double>(Clock::now() - at).count();
        for (int i = 0; i < 100; ++i) {
            at = Clock::now();
            sheet->InsertRows(0, 1);
            edits += std::chrono::duration<double>(Clock::now() - at).count();
            at = Clock::now();
            RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*workbook, nullptr);
            saves += std::chrono::duration<double>(Clock::now() - at).count();
            benchmark::DoNotOptimize(saved);
        }
    }
    state.counters["first_edit_s"] = first;
    state.counters["edit_s"] = edits / 100 / double(state.iterations());
    state.counters["save_s"] = saves / 100 / double(state.iterations());
}
BENCHMARK(BM_InsertRowsAndSave)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
