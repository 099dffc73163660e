// Text, date and rounding function calls over 100,000 rows, ten passes per
// iteration (1M calls, every cache cleared between passes, as after an
// edit): MID, SUBSTITUTE, TEXT, DATE, YEAR and ROUND, each reading the
// row's own cells. The same workbook for the peers comes from
// bench/textfuncs_peer.py.
//
//     build/bench/bench/textfuncs_bench --benchmark_counters_tabular=true

#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kelmo;

namespace {

constexpr int32_t kRows = 100000;
constexpr int kPasses = 10;

Ref<String> BenchText(const std::string& text)
{
    RefPtr<String> value = String::CreateFromUTF8(text);
    return value ? Ref<String>(*value) : String::Create();
}

// Column A holds a text, B a number (a date serial with a time), C the
// formula of the row, with {row} standing for the row number.
struct TextColumn {
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = nullptr;

    explicit TextColumn(const std::string& pattern)
    {
        Ref<String> name = String::Create(u"Sheet1");
        sheet = workbook->CreateEmptyWorksheet(name.get());
        for (int32_t r = 0; r < kRows; ++r) {
            Ref<Cell> text = Cell::Create(sheet);
            Ref<String> value = BenchText("row-" + std::to_string(r) + "-of-the-text-column");
            text->SetValue(value.get(), nullptr, 1, 0);
            sheet->AddOrReplaceCell(0, r, text.get());
            Ref<Cell> number = Cell::Create(sheet);
            number->SetNumericValue_(30000 + r * 0.37, 2, 0);
            sheet->AddOrReplaceCell(1, r, number.get());
            std::string formula = pattern;
            for (size_t at; (at = formula.find("{row}")) != std::string::npos;)
                formula.replace(at, 5, std::to_string(r + 1));
            Ref<String> text2 = BenchText(formula);
            Ref<Cell> cell = BNFHelper::CellFromText(sheet, text2.get(), nullptr, false);
            sheet->AddOrReplaceCell(2, r, cell.get());
        }
    }
};

void EvaluateTextColumn(benchmark::State& state, const std::string& pattern)
{
    TextColumn column(pattern);
    for (auto _ : state) {
        size_t total = 0;
        for (int pass = 0; pass < kPasses; ++pass) {
            column.workbook->ClearCache();
            for (int32_t r = 0; r < kRows; ++r) {
                CellStack stack;
                CellContentBase* value = column.sheet->GetCell(2, r)->GetEvaluatedValue(&stack);
                total += value ? size_t(value->GetCellType(nullptr, nullptr)) : 0;
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows * kPasses);
    state.counters["ns_per_call"] = benchmark::Counter(double(kRows) * kPasses * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}

void BM_Mid(benchmark::State& state)
{
    EvaluateTextColumn(state, "=MID(A{row},5,8)");
}
BENCHMARK(BM_Mid)->Unit(benchmark::kMillisecond);

void BM_Substitute(benchmark::State& state)
{
    EvaluateTextColumn(state, "=SUBSTITUTE(A{row},\"-\",\"+\")");
}
BENCHMARK(BM_Substitute)->Unit(benchmark::kMillisecond);

void BM_Text(benchmark::State& state)
{
    EvaluateTextColumn(state, "=TEXT(B{row},\"#,##0.00\")");
}
BENCHMARK(BM_Text)->Unit(benchmark::kMillisecond);

void BM_Date(benchmark::State& state)
{
    EvaluateTextColumn(state, "=DATE(2000,{row},15)");
}
BENCHMARK(BM_Date)->Unit(benchmark::kMillisecond);

void BM_Year(benchmark::State& state)
{
    EvaluateTextColumn(state, "=YEAR(B{row})");
}
BENCHMARK(BM_Year)->Unit(benchmark::kMillisecond);

void BM_Round(benchmark::State& state)
{
    EvaluateTextColumn(state, "=ROUND(B{row},1)");
}
BENCHMARK(BM_Round)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
