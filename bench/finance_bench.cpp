// Financial function calls, one formula per row with the row's inputs in
// its own cells, every cache cleared before each pass (as after an edit):
// IRR, XIRR and RATE over 10,000 rows (IRR and XIRR of 30 flows, XIRR with
// 30 dates; RATE over 30 periods), and PMT, YEARFRAC and COUPDAYS over
// 100,000 rows. bench/finance_peer.py writes the same workbooks for the
// peers.
//
//     build/bench/bench/finance_bench --benchmark_counters_tabular=true

#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// The inputs of row r (zero-based), in columns from A; the peers' script
// computes the same numbers.
double FinanceFlow(int32_t r, int32_t j)
{
    // Flow 0 is an outlay of 1000 to 1960 and the 29 after it are receipts of 40 to 89, so the
    // signs change once and the rate is well defined; r = 1, j = 1 gives 40 + 20 % 50 = 60.
    return j == 0 ? -(1000.0 + (r % 97) * 10) : 40.0 + ((r * 7 + j * 13) % 50);
}
double FinanceFlowDate(int32_t r, int32_t j)
{
    // Dates rise by 30 days per flow, with the whole row shifted by 0 to 4 days: r = 7, j = 2
    // gives 43831 + 60 + 2 = 43893.
    return 43831.0 + j * 30 + (r % 5);
}
double FinanceStart(int32_t r)
{
    return 36526.0 + (r % 3000);
}

// A sheet whose row r holds its inputs from column A on and, right after them, one formula over
// those inputs.
struct FinanceSheet {
    Ref<Workbook> workbook = Workbook::Create();
    // A plain pointer into the workbook, whose reference is held by the member above.
    Worksheet* sheet = nullptr;
    int32_t rows = 0;
    // Equals the number of inputs, so 30 flows put the formula in AE. It is set again on each row
    // and read once for the whole sheet, so inputs must return the same number of values for every
    // row.
    int32_t formulaColumn = 0;

    FinanceSheet(
        int32_t rowCount, const std::function<std::vector<double>(int32_t)>& inputs, const std::string& pattern)
        : rows(rowCount)
    {
        Ref<String> name = String::Create(u"Sheet1");
        sheet = workbook->CreateEmptyWorksheet(name.get());
        for (int32_t r = 0; r < rows; ++r) {
            const std::vector<double> values = inputs(r);
            formulaColumn = int32_t(values.size());
            for (size_t c = 0; c < values.size(); ++c) {
                Ref<Cell> number = Cell::Create(sheet);
                number->SetNumericValue_(values[c], 2, 0);
                sheet->AddOrReplaceCell(int32_t(c), r, number.get());
            }
            std::string formula = pattern;
            // Replaces every {row}, five characters long, with the one-based row number: row 0
            // turns =IRR(A{row}:AD{row}) into =IRR(A1:AD1). Digits never form a new {row}, so the
            // loop ends.
            for (size_t at; (at = formula.find("{row}")) != std::string::npos;)
                formula.replace(at, 5, std::to_string(r + 1));
            // Widens char by char, which is right only while the pattern is plain ASCII.
            Ref<String> text = String::Create(std::u16string(formula.begin(), formula.end()));
            Ref<Cell> cell = BNFHelper::CellFromText(sheet, text.get(), nullptr, false);
            sheet->AddOrReplaceCell(formulaColumn, r, cell.get());
        }
    }
};

void EvaluateFinanceSheet(benchmark::State& state, const FinanceSheet& book)
{
    size_t errors = 0;
    for (auto _ : state) {
        // Without this, later passes could read stored results instead of calculating. The
        // clearing is part of the measured time.
        book.workbook->ClearCache();
        errors = 0;
        for (int32_t r = 0; r < book.rows; ++r) {
            CellStack stack;
            CellContentBase* value = book.sheet->GetCell(book.formulaColumn, r)->GetEvaluatedValue(&stack);
            // A null value adds nothing; the count starts again in each pass, so the counter shows
            // one pass, not their sum.
            errors += value && value->GetCellType(nullptr, nullptr) == 7 ? 1 : 0;
        }
        benchmark::DoNotOptimize(errors);
    }
    state.counters["errors"] = double(errors);
    state.SetItemsProcessed(int64_t(state.iterations()) * book.rows);
    // A rate turned over gives seconds per call: 10 passes over 10,000 rows in 0.5 s come out as
    // 0.000005.
    state.counters["ns_per_call"] = benchmark::Counter(double(book.rows) * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}

// Flows fill columns 0 to 29 (A:AD) and dates, when asked for, 30 to 59 (AE:BH), which are the
// ranges the IRR and XIRR patterns name.
std::vector<double> FinanceFlows(int32_t r, bool withDates)
{
    std::vector<double> values;
    for (int32_t j = 0; j < 30; ++j)
        values.push_back(FinanceFlow(r, j));
    for (int32_t j = 0; withDates && j < 30; ++j)
        values.push_back(FinanceFlowDate(r, j));
    return values;
}

void BM_IRR(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles the
    // iteration count; the sheet is built on the first call, before the timed loop.
    static const FinanceSheet book(
        10000, [](int32_t r) { return FinanceFlows(r, false); }, "=IRR(A{row}:AD{row})");
    EvaluateFinanceSheet(state, book);
}
BENCHMARK(BM_IRR)->Unit(benchmark::kMillisecond);

void BM_XIRR(benchmark::State& state)
{
    static const FinanceSheet book(
        10000, [](int32_t r) { return FinanceFlows(r, true); }, "=XIRR(A{row}:AD{row},AE{row}:BH{row})");
    EvaluateFinanceSheet(state, book);
}
BENCHMARK(BM_XIRR)->Unit(benchmark::kMillisecond);

void BM_RATE(benchmark::State& state)
{
    static const FinanceSheet book(
        10000,
        [](int32_t r) {
            // The payment, 60 to 99, has the opposite sign to the 1000 received, and 30 payments
            // exceed it, so a positive rate exists.
            return std::vector<double> { -(60.0 + r % 40), 1000.0 };
        },
        "=RATE(30,A{row},B{row})");
    EvaluateFinanceSheet(state, book);
}
BENCHMARK(BM_RATE)->Unit(benchmark::kMillisecond);

void BM_PMT(benchmark::State& state)
{
    static const FinanceSheet book(
        100000,
        [](int32_t r) {
            // Rates run from 0.001 to 0.0505 and are never zero, periods from 12 to 359.
            return std::vector<double> { 0.001 + (r % 100) * 0.0005, 12.0 + r % 348, 1000.0 + r };
        },
        "=PMT(A{row},B{row},C{row})");
    EvaluateFinanceSheet(state, book);
}
BENCHMARK(BM_PMT)->Unit(benchmark::kMillisecond);

void BM_YEARFRAC(benchmark::State& state)
{
    static const FinanceSheet book(
        100000,
        [](int32_t r) {
            // The end falls 1 to 2000 days after the start, and the third argument cycles through
            // the day count bases 0 to 4.
            return std::vector<double> { FinanceStart(r), FinanceStart(r) + 1 + r % 2000, double(r % 5) };
        },
        "=YEARFRAC(A{row},B{row},C{row})");
    EvaluateFinanceSheet(state, book);
}
BENCHMARK(BM_YEARFRAC)->Unit(benchmark::kMillisecond);

void BM_COUPDAYS(benchmark::State& state)
{
    static const FinanceSheet book(
        100000,
        [](int32_t r) {
            // Maturity is 30 to 10,029 days after settlement, so it is always the later date;
            // frequency 2 and basis 1 stay fixed in the pattern.
            return std::vector<double> { FinanceStart(r), FinanceStart(r) + 30 + r % 10000 };
        },
        "=COUPDAYS(A{row},B{row},2,1)");
    EvaluateFinanceSheet(state, book);
}
BENCHMARK(BM_COUPDAYS)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
