// SUMPRODUCT over two 100,000-row columns, SUBTOTAL(109,...) over 100,000
// rows with every tenth hidden, and per-call costs of the trigonometric and
// Bessel functions over a column of cells (caches cleared between passes).
//
//     build/bench/bench/engineering_functions_bench --benchmark_counters_tabular=true

#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kelmo;

namespace {

// Times formula evaluation over a sheet with two columns of numbers. NumberSheet fills columns A
// and B and adds formula cells on request. Evaluate then computes one such cell from an empty
// cache, while EvaluateColumn fills column C with one formula per row and computes them all in
// each pass. Filling the sheet and parsing the formulas happen before the timed loops; clearing
// the cache happens inside them.
struct NumberSheet {
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = nullptr;

    explicit NumberSheet(int32_t rows)
    {
        Ref<String> name = String::Create(u"Sheet1");
        sheet = workbook->CreateEmptyWorksheet(name.get());
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < 2; ++c) {
                Ref<Cell> cell = Cell::Create(sheet);
                // Values run from 0.5 to 10.5 and are never zero: row 0 holds 0.5 in A and 3.5 in
                // B, row 1 holds 7.5 and 10.5.
                cell->SetNumericValue_(double((r * 7 + c * 3) % 11) + 0.5, 2, 0);
                sheet->AddOrReplaceCell(c, r, cell.get());
            }
        }
    }

    Cell* Formula(int32_t col, int32_t row, const std::string& text)
    {
        RefPtr<String> formula = String::CreateFromUTF8(text);
        Ref<Cell> cell = BNFHelper::CellFromText(sheet, formula.get(), nullptr, false);
        sheet->AddOrReplaceCell(col, row, cell.get());
        // Read back from the sheet, so callers evaluate the cell the sheet holds at that place.
        return sheet->GetCell(col, row);
    }
};

double Evaluate(Workbook* workbook, Cell* cell)
{
    // Without this, passes after the first could return the stored result instead of computing it.
    workbook->ClearCache();
    CellStack stack;
    CellContentBase* value = cell->GetEvaluatedValue(&stack);
    return value ? value->GetNumberValue(nullptr, nullptr, nullptr) : 0;
}

void BM_SumProductTwoColumns(benchmark::State& state)
{
    const int32_t rows = int32_t(state.range(0));
    NumberSheet book(rows);
    // Column index 4 is E, outside both ranges, so the formula never refers to itself.
    Cell* cell = book.Formula(4, 0, "=SUMPRODUCT(A1:A" + std::to_string(rows) + ",B1:B" + std::to_string(rows) + ")");
    for (auto _ : state)
        benchmark::DoNotOptimize(Evaluate(book.workbook.get(), cell));
    state.SetItemsProcessed(int64_t(state.iterations()) * rows);
}
BENCHMARK(BM_SumProductTwoColumns)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SubtotalVisibleRows(benchmark::State& state)
{
    const int32_t rows = int32_t(state.range(0));
    NumberSheet book(rows);
    // Hides rows 0, 10, 20 and so on: 10,000 of 100,000. Function 109 sums without hidden rows, so
    // 90,000 values count, though the item rate below is still per row scanned.
    for (int32_t r = 0; r < rows; r += 10)
        book.sheet->GetOrCreateRow(r)->SetHidden(true);
    Cell* cell = book.Formula(4, 0, "=SUBTOTAL(109,A1:A" + std::to_string(rows) + ")");
    for (auto _ : state)
        benchmark::DoNotOptimize(Evaluate(book.workbook.get(), cell));
    state.SetItemsProcessed(int64_t(state.iterations()) * rows);
}
BENCHMARK(BM_SubtotalVisibleRows)->Arg(100000)->Unit(benchmark::kMillisecond);

void EvaluateColumn(benchmark::State& state, const char* pattern)
{
    const int32_t rows = int32_t(state.range(0));
    NumberSheet book(rows);
    for (int32_t r = 0; r < rows; ++r) {
        std::string text = pattern;
        // Sheet rows count from 0 and formula rows from 1, so r = 0 turns "=SIN(A{row})" into
        // "=SIN(A1)". The pattern must contain {row}, or replace throws.
        text.replace(text.find("{row}"), 5, std::to_string(r + 1));
        book.Formula(2, r, text);
    }
    for (auto _ : state) {
        // Cleared once per pass, not per cell; each cell still gets a fresh stack.
        book.workbook->ClearCache();
        double total = 0;
        for (int32_t r = 0; r < rows; ++r) {
            CellStack stack;
            CellContentBase* value = book.sheet->GetCell(2, r)->GetEvaluatedValue(&stack);
            total += value ? value->GetNumberValue(nullptr, nullptr, nullptr) : 0;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * rows);
}

void BM_SinCalls(benchmark::State& state)
{
    EvaluateColumn(state, "=SIN(A{row})");
}
BENCHMARK(BM_SinCalls)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BesselICalls(benchmark::State& state)
{
    EvaluateColumn(state, "=BESSELI(A{row},3)");
}
BENCHMARK(BM_BesselICalls)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BesselJCalls(benchmark::State& state)
{
    EvaluateColumn(state, "=BESSELJ(A{row},3)");
}
BENCHMARK(BM_BesselJCalls)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
