// The lookup shape of a recalculating sheet: a column of rows that each hold
// one COUNTIF, one exact VLOOKUP and one sorted MATCH over whole columns
// (every cache cleared between passes, as after an edit), and the order
// statistics and criteria over one large column.
//
// Walked, each lookup scans its column, so a pass costs rows squared;
// answered from the workbook's lookup index and criteria summaries it costs
// about rows. The second argument says which (1 indexed, 0 walked); the
// figures from 1,000 to 100,000 rows show the growth. The peers' figures for
// the same workbook come from their own recalculation (bench/README.md).
//
//     build/bench/bench/stats_lookup_bench --benchmark_counters_tabular=true

#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kelmo;

namespace {

Ref<String> StatsBenchText(const std::string& text)
{
    RefPtr<String> value = String::CreateFromUTF8(text);
    return value ? Ref<String>(*value) : String::Create();
}

// Column A holds keys (each twice, unsorted), B values, D sorted numbers;
// column F holds the formula of each row, {row} standing for its number.
struct LookupSheet {
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = nullptr;
    int32_t rows;

    LookupSheet(int32_t count, const std::string& pattern) : rows(count)
    {
        Ref<String> name = String::Create(u"Sheet1");
        sheet = workbook->CreateEmptyWorksheet(name.get());
        for (int32_t r = 0; r < rows; ++r) {
            const double values[] = { double((r * 7919) % (rows / 2 + 1)), double(r), 0, double(r * 2) };
            for (int32_t c = 0; c < 4; ++c) {
                if (c == 2)
                    continue;
                Ref<Cell> cell = Cell::Create(sheet);
                cell->SetNumericValue_(values[c], 2, 0);
                sheet->AddOrReplaceCell(c, r, cell.get());
            }
            std::string text = pattern;
            for (size_t at; (at = text.find("{row}")) != std::string::npos;)
                text.replace(at, 5, std::to_string(r + 1));
            Ref<String> formula = StatsBenchText(text);
            Ref<Cell> cell = BNFHelper::CellFromText(sheet, formula.get(), nullptr, false);
            sheet->AddOrReplaceCell(5, r, cell.get());
        }
    }

    double Recalculate()
    {
        workbook->ClearCache();
        double total = 0;
        for (int32_t r = 0; r < rows; ++r) {
            CellStack stack;
            CellContentBase* value = sheet->GetCell(5, r)->GetEvaluatedValue(&stack);
            total += value ? value->GetNumberValue(nullptr, nullptr, nullptr) : 0;
        }
        return total;
    }
};

void RecalculateColumn(benchmark::State& state, const std::string& pattern)
{
    LookupSheet sheet(int32_t(state.range(0)), pattern);
    sheet.workbook->GetLookupIndex().SetEnabled(state.range(1) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet.Recalculate());
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

// 1,000 and 10,000 rows walked (0) and indexed (1); 100,000 indexed only.
void IndexedAndWalkedSizes(benchmark::internal::Benchmark* bench)
{
    for (int64_t rows : { 1000, 10000 })
        bench->Args({ rows, 0 })->Args({ rows, 1 });
    bench->Args({ 100000, 1 });
}

void BM_CountIfVLookupMatchPerRow(benchmark::State& state)
{
    RecalculateColumn(state, "=COUNTIF(A:A,A{row})+VLOOKUP(A{row},A:B,2,FALSE)+MATCH(B{row},D:D,1)");
}
BENCHMARK(BM_CountIfVLookupMatchPerRow)->Apply(IndexedAndWalkedSizes)->Unit(benchmark::kMillisecond);

// COUNTIF with an equality and an ordering per row, and SUMIF and COUNTIFS
// per row, over whole columns.
void BM_CriteriaPerRow(benchmark::State& state)
{
    RecalculateColumn(state,
        "=COUNTIF(A:A,A{row})+COUNTIF(D:D,\">\"&B{row})+SUMIF(A:A,A{row},B:B)"
        "+COUNTIFS(A:A,A{row},D:D,D{row})");
}
BENCHMARK(BM_CriteriaPerRow)->Apply(IndexedAndWalkedSizes)->Unit(benchmark::kMillisecond);

// Exact VLOOKUP and MATCH per row over whole columns, answered by the
// workbook's lookup index (indexed 1) or by the walk (indexed 0).
void BM_ExactLookupPerRow(benchmark::State& state)
{
    RecalculateColumn(state, "=VLOOKUP(A{row},A:B,2,FALSE)+MATCH(B{row},B:B,0)");
}
BENCHMARK(BM_ExactLookupPerRow)->Apply(IndexedAndWalkedSizes)->Unit(benchmark::kMillisecond);

void BM_LargeSmallPerRow(benchmark::State& state)
{
    RecalculateColumn(state, "=LARGE(B:B,{row})+SMALL(D:D,{row})");
}
BENCHMARK(BM_LargeSmallPerRow)->Args({ 1000, 1 })->Args({ 10000, 1 })->Unit(benchmark::kMillisecond);

void BM_RankPerRow(benchmark::State& state)
{
    RecalculateColumn(state, "=RANK.AVG(A{row},A:A)");
}
BENCHMARK(BM_RankPerRow)->Apply(IndexedAndWalkedSizes)->Unit(benchmark::kMillisecond);

// One criterion of many runs against long texts: linear in the text.
void BM_WildcardManyRuns(benchmark::State& state)
{
    Ref<Workbook> workbook = Workbook::Create();
    Ref<String> name = String::Create(u"Sheet1");
    Worksheet* sheet = workbook->CreateEmptyWorksheet(name.get());
    const std::u16string text(32767, u'a');
    for (int32_t r = 0; r < 100; ++r) {
        Ref<Cell> cell = Cell::Create(sheet);
        Ref<String> value = String::Create(text);
        cell->SetValue(value.get(), nullptr, 1, 0);
        sheet->AddOrReplaceCell(0, r, cell.get());
    }
    std::string pattern;
    for (int i = 0; i < 100; ++i)
        pattern += "*a";
    Ref<String> formula = StatsBenchText("=COUNTIF(A1:A100,\"" + pattern + "*b\")");
    Ref<Cell> cell = BNFHelper::CellFromText(sheet, formula.get(), nullptr, false);
    sheet->AddOrReplaceCell(2, 0, cell.get());
    for (auto _ : state) {
        workbook->ClearCache();
        CellStack stack;
        benchmark::DoNotOptimize(sheet->GetCell(2, 0)->GetEvaluatedValue(&stack));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 100 * 32767 * 2);
}
BENCHMARK(BM_WildcardManyRuns)->Unit(benchmark::kMillisecond);

} // namespace
