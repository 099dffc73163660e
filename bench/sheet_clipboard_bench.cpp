// The cell clipboard stream on a 1,024 x 100 block of numbers and texts:
// copy, paste once, paste tiled over ten times the block (decoded once),
// against our CSV import of the same block; and permission checks over whole
// columns of a protected sheet.

#include "Engine/Spreadsheet/CSV/SpreadsheetCSV.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/Data.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kelmo;

namespace {

// Times the cell clipboard stream, with CSV import as the yardstick, and permission checks on a
// protected sheet. ClipBenchBook and ClipBenchCSV follow the same rule for each cell, so the paste
// and import benchmarks load the same values and their item rates can be compared; change one and
// the other must follow. The source data is prepared once per run, while a paste or import gets a
// new, empty target workbook each iteration.
constexpr int32_t kBenchRows = 1024;
constexpr int32_t kBenchCols = 100;

Ref<Workbook> ClipBenchBook()
{
    Ref<Workbook> workbook = Workbook::Create();
    workbook->CreateEmptyWorksheet(String::Create(u"Sheet1").get());
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    sheet->EnableCaching(false);
    for (int32_t row = 0; row < kBenchRows; ++row) {
        for (int32_t col = 0; col < kBenchCols; ++col) {
            // Every fourth column is text, which makes 25 text and 75 number columns. A number is
            // half the row plus the column: row 3, column 2 holds 3.5.
            if (col % 4 == 3)
                sheet->SetCellValue(col, row, String::Create(u"text").get(), nullptr);
            else
                sheet->SetCellNumericValue(col, row, row * 0.5 + col, 2, 0);
        }
    }
    // Caching is off only during the fill and is back on before a benchmark sees the sheet.
    sheet->EnableCaching(true);
    return workbook;
}

std::string ClipBenchCSV()
{
    std::string csv;
    for (int32_t row = 0; row < kBenchRows; ++row) {
        for (int32_t col = 0; col < kBenchCols; ++col) {
            if (col)
                csv += ',';
            // std::to_string writes six decimals, so row 0 begins 0.000000,1.000000,2.000000,text.
            csv += col % 4 == 3 ? "text" : std::to_string(row * 0.5 + col);
        }
        csv += "\r\n";
    }
    return csv;
}

void BM_ClipboardCopy(benchmark::State& state)
{
    Ref<Workbook> book = ClipBenchBook();
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    size_t bytes = 0;
    for (auto _ : state) {
        RefPtr<Data> clip = sheet->GetClipboardData(0, 0, kBenchCols, kBenchRows, nullptr);
        // A null clip counts as zero bytes. The sheet does not change between iterations, so the
        // last length stands for all of them in the byte rate.
        bytes = clip ? clip->Length() : 0;
        benchmark::DoNotOptimize(clip);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchRows * kBenchCols);
}
BENCHMARK(BM_ClipboardCopy)->Unit(benchmark::kMillisecond);

void BM_ClipboardPaste(benchmark::State& state)
{
    Ref<Workbook> book = ClipBenchBook();
    RefPtr<Data> clip = book->FindWorksheetByIndex(0)->GetClipboardData(0, 0, kBenchCols, kBenchRows, nullptr);
    const int32_t tiles = int32_t(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Workbook> target = Workbook::Create();
        target->CreateEmptyWorksheet(String::Create(u"Sheet1").get());
        state.ResumeTiming();
        Worksheet* sheet = target->FindWorksheetByIndex(0);
        // With 10 tiles the destination is 100 columns by 10,240 rows, so one clip of 1,024 rows
        // has to be repeated ten times down the sheet.
        const bool ok = tiles == 1
            ? sheet->SetClipboardData(clip.get(), true, 0, 0, nullptr)
            : sheet->SetClipboardDataEx(clip.get(), true, 0, 0, kBenchCols, kBenchRows * tiles, nullptr);
        benchmark::DoNotOptimize(ok);
        state.PauseTiming();
        // Replacing the filled workbook here drops this reference to it while the clock is
        // stopped. Otherwise it would go at the end of the loop body, in timed code; now only an
        // empty workbook goes there.
        target = Workbook::Create();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchRows * kBenchCols * tiles);
}
BENCHMARK(BM_ClipboardPaste)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_CSVImportOfTheBlock(benchmark::State& state)
{
    const std::string csv = ClipBenchCSV();
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Workbook> target = Workbook::Create();
        target->CreateEmptyWorksheet(String::Create(u"Sheet1").get());
        state.ResumeTiming();
        SpreadsheetCSV::ImportCSV(
            *target->FindWorksheetByIndex(0), { reinterpret_cast<const uint8_t*>(csv.data()), csv.size() });
        state.PauseTiming();
        // As in the paste benchmark, the filled workbook is let go untimed.
        target = Workbook::Create();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchRows * kBenchCols);
}
BENCHMARK(BM_CSVImportOfTheBlock)->Unit(benchmark::kMillisecond);

void BM_PermissionWholeColumns(benchmark::State& state)
{
    Ref<Workbook> book = ClipBenchBook();
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    // Columns 10 to 14 are unlocked before protection goes on. The checks then ask about exactly
    // those five columns, and about the wider run of columns 0 to 99 that contains them.
    sheet->SetColsLocked(10, 5, false);
    sheet->HighLevelSetIsProtected(true);
    int32_t answer = 0;
    for (auto _ : state) {
        answer += sheet->CanEmptyCols(10, 5);
        answer += sheet->CanDeleteCols(0, 100);
        answer += sheet->CanEditCells(10, 0, 14, 2147483647);
    }
    // The summed answers are used here so that the calls in the loop cannot be dropped as dead
    // code.
    benchmark::DoNotOptimize(answer);
}
BENCHMARK(BM_PermissionWholeColumns)->Unit(benchmark::kMicrosecond);

} // namespace
