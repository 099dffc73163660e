// Formatting a sheet: bold on every cell of a 1,000 x 100 block in a
// workbook that holds 5,000 formats, with the format index and with the
// lists walked (the cost the index removes grows with the formats); bold on
// 5 whole columns of a sheet with 1,000,000 used rows; the bold flag read
// over 20 whole columns of it. The peer is openpyxl doing the same
// (bench/sheet_format_openpyxl_peer.py, run once): *_x_openpyxl is ours
// over openpyxl's (below 1: ours is faster).

#include "Engine/Spreadsheet/Formats/CellFormat.h"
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

// Times bold operations on generated sheets and sets each mean beside openpyxl's figure. The
// benchmarks build their workbooks outside the clock, time the formatting call alone with
// steady_clock, and pass the mean seconds to Report under a key. Report looks that key up in Peer,
// which runs the Python script on first use and keeps the key=value pairs of its first output line
// for the rest of the process. If the script yields no such key, the benchmark still runs and just
// lacks the openpyxl counters.
const std::map<std::string, double>& Peer()
{
    static std::map<std::string, double> figures = [] {
        std::map<std::string, double> peer;
        FILE* pipe = popen("/usr/bin/python3 " KELMO_BENCH_SOURCE_DIR "/sheet_format_openpyxl_peer.py", "r");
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

// Takes the mean seconds of one iteration, not the total: 0.5 s here against 2 s for openpyxl
// gives 0.25. Requiring a figure above zero keeps the division defined.
void Report(benchmark::State& state, const char* key, double seconds)
{
    const auto& peer = Peer();
    auto it = peer.find(key);
    if (it != peer.end() && it->second > 0) {
        state.counters["openpyxl_s"] = it->second;
        state.counters["time_x_openpyxl"] = seconds / it->second;
    }
}

// A workbook whose file list holds 5,000 distinct formats and a sheet of
// rows x cols numbers.
Ref<Workbook> FormattedWorkbook(Worksheet** sheet, int32_t rows, int32_t cols, uint32_t formats)
{
    Ref<Workbook> workbook = Workbook::Create();
    for (uint32_t i = 0; i < formats; ++i) {
        Ref<MutableCellFormat> format = MutableCellFormat::Create(CellFormat::CreateDefaultFormat().get());
        format->GetMutableFontFormat()->SetFontSize(8 + i % 50);
        // The colour, not the size, keeps the formats distinct: sizes run from 8 to 57 and repeat
        // every 50, so i = 0 and i = 50 both get size 8, but their colours are 0x000000FF and
        // 0x000032FF.
        format->GetMutableFontFormat()->SetTextColor_((i << 8) | 0xFFu);
        workbook->SetCellFormat(i, CellFormat::Create(*format->GetCellFormat()).get());
    }
    *sheet = workbook->CreateEmptyWorksheet(String::Create(u"Sheet1").get());
    (*sheet)->EnableCaching(false);
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t col = 0; col < cols; ++col)
            (*sheet)->DoSetCellNumericValue(col, row, double(row * cols + col), 2, 0, true);
    }
    return workbook;
}

void BM_BoldBlockAmong5000Formats(benchmark::State& state)
{
    const bool indexed = state.range(0) != 0;
    double total = 0;
    for (auto _ : state) {
        Worksheet* sheet = nullptr;
        // Built anew in each iteration, so that the call meets cells not yet bold and a format
        // list that no earlier pass has added to.
        Ref<Workbook> workbook = FormattedWorkbook(&sheet, 1000, 100, 5000);
        workbook->SetFormatIndexEnabled(indexed);
        const auto start = std::chrono::steady_clock::now();
        // The end column and row are included: columns 0 to 99 and rows 0 to 999 make the 100,000
        // cells counted in cells_per_s.
        sheet->SetRangeBold(0, 0, 99, 999, true);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        benchmark::DoNotOptimize(sheet->GetCellBold(50, 500));
    }
    state.counters["cells_per_s"] = benchmark::Counter(100000.0 * double(state.iterations()) / total);
    Report(state, "bold_100k", total / double(state.iterations()));
}
// Manual time leaves the building of the workbook out of the result, and the fixed count limits
// how often that untimed work is repeated.
BENCHMARK(BM_BoldBlockAmong5000Formats)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("index")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// 1,000,000 rows with a number in column A, and a first row 20 wide.
Ref<Workbook> TallWorkbook(Worksheet** sheet)
{
    Ref<Workbook> workbook = Workbook::Create();
    *sheet = workbook->CreateEmptyWorksheet(String::Create(u"Sheet1").get());
    (*sheet)->EnableCaching(false);
    for (int32_t row = 0; row < 1000000; ++row)
        (*sheet)->DoSetCellNumericValue(0, row, double(row), 2, 0, true);
    // Starts at column 1 because column 0 of this row is already filled; columns B to T hold one
    // number each.
    for (int32_t col = 1; col < 20; ++col)
        (*sheet)->DoSetCellNumericValue(col, 0, double(col), 2, 0, true);
    return workbook;
}

void BM_BoldFiveColumnsOfAMillionRows(benchmark::State& state)
{
    Worksheet* sheet = nullptr;
    Ref<Workbook> workbook = TallWorkbook(&sheet);
    double total = 0;
    bool bold = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        sheet->SetColsBold(0, 5, bold);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        // The iterations share one sheet, so the flag flips to give each call a real change to
        // make: on, off, on over the three.
        bold = !bold;
    }
    Report(state, "bold_columns", total / double(state.iterations()));
}
BENCHMARK(BM_BoldFiveColumnsOfAMillionRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadBoldOverTwentyColumns(benchmark::State& state)
{
    Worksheet* sheet = nullptr;
    Ref<Workbook> workbook = TallWorkbook(&sheet);
    // With all twenty columns bold there is no difference between them at which a read could stop
    // early.
    sheet->SetColsBold(0, 20, true);
    double total = 0;
    for (auto _ : state) {
        bool bold = false;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(sheet->GetColsBold(0, 20, &bold));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Report(state, "read_columns", total / double(state.iterations()));
}
BENCHMARK(BM_ReadBoldOverTwentyColumns)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
