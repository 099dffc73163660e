// Changing a sheet's shape: one row inserted at the top of a 100k x 20
// sheet, 1,000 rows deleted from its middle, a 10k x 10 block moved (each
// source emptied with a whole-workbook cache clear), and 100 rows inserted
// inside a 50k-row table (each new cell set by typed entry). The peer is
// openpyxl doing the first three edits on the same data
// (bench/sheet_shape_openpyxl_peer.py, run once): *_x_openpyxl is ours over
// openpyxl's (below 1: ours is faster).

#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

using namespace kelmo;

namespace {

constexpr int32_t kRows = 100000;
constexpr int32_t kCols = 20;

// openpyxl's seconds per edit, measured once.
const std::map<std::string, double>& Peer()
{
    static std::map<std::string, double> figures = [] {
        std::map<std::string, double> peer;
        FILE* pipe = popen("/usr/bin/python3 " KELMO_BENCH_SOURCE_DIR "/sheet_shape_openpyxl_peer.py", "r");
        if (!pipe)
            return peer;
        char line[512] = {};
        if (fgets(line, sizeof line, pipe)) {
            std::istringstream in(line);
            std::string pair;
            while (in >> pair) {
                const size_t eq = pair.find('=');
                if (eq != std::string::npos)
                    peer[pair.substr(0, eq)] = std::stod(pair.substr(eq + 1));
            }
        }
        pclose(pipe);
        return peer;
    }();
    return figures;
}

Ref<Workbook> FilledWorkbook(Worksheet** sheet, int32_t rows, int32_t cols)
{
    Ref<Workbook> workbook = Workbook::Create();
    *sheet = workbook->CreateEmptyWorksheet(String::Create(u"Sheet1").get());
    (*sheet)->EnableCaching(false);
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t col = 0; col < cols; ++col)
            (*sheet)->DoSetCellNumericValue(col, row, double(row * cols + col), 2, 0, true);
    }
    (*sheet)->EnableCaching(true);
    return workbook;
}

void Report(benchmark::State& state, double seconds, const char* peerKey)
{
    const auto& peer = Peer();
    auto it = peer.find(peerKey);
    if (it != peer.end() && it->second > 0) {
        state.counters["openpyxl_s"] = it->second;
        state.counters["time_x_openpyxl"] = seconds / it->second;
    }
}

template <typename Edit>
void TimedOnFreshSheet(benchmark::State& state, int32_t rows, int32_t cols, Edit edit, const char* peerKey)
{
    double total = 0;
    for (auto _ : state) {
        Worksheet* sheet = nullptr;
        Ref<Workbook> workbook = FilledWorkbook(&sheet, rows, cols);
        auto start = std::chrono::steady_clock::now();
        edit(*sheet);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total += seconds;
        state.SetIterationTime(seconds);
    }
    Report(state, total / double(state.iterations()), peerKey);
}

void BM_InsertRowAtTop(benchmark::State& state)
{
    TimedOnFreshSheet(
        state, kRows, kCols, [](Worksheet& sheet) { sheet.InsertRows(0, 1); }, "insert_top");
}
BENCHMARK(BM_InsertRowAtTop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DeleteRowsFromMiddle(benchmark::State& state)
{
    TimedOnFreshSheet(
        state, kRows, kCols, [](Worksheet& sheet) { sheet.DeleteRows(kRows / 2, 1000); }, "delete_middle");
}
BENCHMARK(BM_DeleteRowsFromMiddle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MoveBlock(benchmark::State& state)
{
    TimedOnFreshSheet(
        state, kRows, kCols, [](Worksheet& sheet) { sheet.MoveCells(0, 0, 12, 0, 10, 10000); }, "move_block");
}
BENCHMARK(BM_MoveBlock)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_InsertRowsInsideTable(benchmark::State& state)
{
    TimedOnFreshSheet(
        state, 50000, kCols,
        [](Worksheet& sheet) {
            Ref<SpreadsheetTable> table = SpreadsheetTable::Create(nullptr);
            table->Setname(String::Create(u"Big").get());
            table->Setref(String::Create(u"A1:T50000").get());
            sheet.AddTable(table.get());
            sheet.InsertRows(25000, 100);
        },
        "");
}
BENCHMARK(BM_InsertRowsInsideTable)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
