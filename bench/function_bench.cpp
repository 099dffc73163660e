// Function calls: the per-call cost of evaluating formulas with calls over a
// column of cells (every cache cleared between passes, as after an edit),
// the registry's lookups and the handler copy each request takes, and the
// bytes of a call node.
//
//     build/bench/bench/function_bench --benchmark_counters_tabular=true

#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellFunctionContent.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Functions/FunctionHandler.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kelmo;

namespace {

// The formula benchmarks fill a workbook from a text pattern, one parsed formula per row, and then
// evaluate the formula column again and again with the caches cleared before each pass. The
// remaining benchmarks need no workbook: they call the function registry directly or build call
// nodes by hand. Text carries patterns into the engine's strings and gives an empty string when
// the conversion yields nothing.
Ref<String> Text(const std::string& text)
{
    RefPtr<String> value = String::CreateFromUTF8(text);
    return value ? Ref<String>(*value) : String::Create();
}

// A sheet whose columns A and B hold numbers and whose column C holds the
// formula, one per row, with {row} standing for the row number.
struct FormulaColumn {
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = nullptr;

    FormulaColumn(int32_t rows, const std::string& pattern)
    {
        Ref<String> name = String::Create(u"Sheet1");
        sheet = workbook->CreateEmptyWorksheet(name.get());
        // Ten rows more than there are formulas, so that a range reaching nine rows down still
        // meets numbers. With 100 rows the last formula may refer to B100:B109, and rows 1 to 110
        // are filled.
        for (int32_t r = 0; r < rows + 10; ++r) {
            for (int32_t c = 0; c < 2; ++c) {
                Ref<Cell> cell = Cell::Create(sheet);
                // Values run from -5 to 5 in a fixed order: A1 is -5, B1 is -2, A2 is 2. Column A
                // is above zero in five of every eleven rows, which is how often the IF formula's
                // condition holds.
                cell->SetNumericValue_(double((r * 7 + c * 3) % 11) - 5, 2, 0);
                sheet->AddOrReplaceCell(c, r, cell.get());
            }
        }
        for (int32_t r = 0; r < rows; ++r) {
            std::string text = pattern;
            // Each loop replaces its placeholder until none is left. The two can't be confused,
            // since the closing brace differs, so their order is free. Row index 0 becomes 1 and
            // 10, giving SUM(B1:B10), a range of ten cells.
            for (size_t at; (at = text.find("{row}")) != std::string::npos;)
                text.replace(at, 5, std::to_string(r + 1));
            for (size_t at; (at = text.find("{row9}")) != std::string::npos;)
                text.replace(at, 6, std::to_string(r + 10));
            Ref<String> formula = Text(text);
            Ref<Cell> cell = BNFHelper::CellFromText(sheet, formula.get(), nullptr, false);
            sheet->AddOrReplaceCell(2, r, cell.get());
        }
    }
};

void EvaluateColumn(benchmark::State& state, const std::string& pattern)
{
    const int32_t rows = int32_t(state.range(0));
    FormulaColumn column(rows, pattern);
    for (auto _ : state) {
        // Without this, later passes could read stored results. The clearing itself is inside the
        // timed loop.
        column.workbook->ClearCache();
        double total = 0;
        for (int32_t r = 0; r < rows; ++r) {
            Cell* cell = column.sheet->GetCell(2, r);
            CellStack stack;
            CellContentBase* value = cell->GetEvaluatedValue(&stack);
            total += value ? value->GetNumberValue(nullptr, nullptr, nullptr) : 0;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * rows);
    // An inverted rate is seconds per formula: 0.5 s over 10 passes of 100,000 rows gives 5e-7, or
    // 500 ns. It counts one per row, although the IF formula holds two calls.
    state.counters["ns_per_call"] = benchmark::Counter(double(rows) * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}

void BM_IfSumCall(benchmark::State& state)
{
    EvaluateColumn(state, "=IF(A{row}>0,SUM(B{row}:B{row9}),0)");
}
BENCHMARK(BM_IfSumCall)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_AbsCall(benchmark::State& state)
{
    EvaluateColumn(state, "=ABS(A{row})*2");
}
BENCHMARK(BM_AbsCall)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_RegistryByNumber(benchmark::State& state)
{
    const int32_t numbers[] = { 0, 250, 610, 2009, 42, 9999 };
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FunctionHandler::FindFunctionHandler__(numbers[i++ % std::size(numbers)]));
}
BENCHMARK(BM_RegistryByNumber);

void BM_RegistryByName(benchmark::State& state)
{
    // The strings are made before the loop, so the time covers the lookups and not the making of
    // their arguments.
    Ref<String> names[] = { String::Create(u"sum"), String::Create(u"IFERROR"), String::Create(u"DSTDEVP"),
        String::Create(u"NOSUCHFUNC") };
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FunctionHandler::FindFunctionHandlerByName_(names[i++ % std::size(names)].get()));
}
BENCHMARK(BM_RegistryByName);

void BM_HandlerCopyPerRequest(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FunctionHandler::GetFunctionHandler(0));
}
BENCHMARK(BM_HandlerCopyPerRequest);

// The node itself and its argument list (excluding the arguments' own
// nodes), for calls of 1 and of 3 arguments.
void BM_CallNodeBytes(benchmark::State& state)
{
    const int32_t count = int32_t(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        FunctionArguments arguments;
        for (int32_t i = 0; i < count; ++i)
            arguments.push_back(adoptRef(new CellNumberContent(nullptr, i, false)));
        auto node = adoptRef(new CellFunctionContent(nullptr, 0, std::move(arguments)));
        // Capacity is counted, not size, so slots left spare by growth are included. Where storage
        // doubles from 1 to 2 to 4, three arguments take four slots.
        bytes = sizeof(CellFunctionContent) + node->GetArguments().capacity() * sizeof(RefPtr<CellContentBase>);
        benchmark::DoNotOptimize(node.get());
    }
    state.counters["node_bytes"] = double(bytes);
    state.counters["sizeof_node"] = double(sizeof(CellFunctionContent));
}
BENCHMARK(BM_CallNodeBytes)->Arg(1)->Arg(3);

} // namespace
