// Formulas that read other cells: a column of single-reference formulas
// evaluated after a cache clear (as after an edit), a whole-column sum
// against the area that covers the same used rows, and defined-name
// look-ups over 10,000 names.
//
//     build/bench/bench/reference_bench --benchmark_counters_tabular=true
//
// The peers named for these figures (gnumeric's ssconvert and LibreOffice
// headless recalculating the same workbook) are timed by hand when they are
// installed; see bench/README.md.

#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kelmo;

namespace {

Ref<String> Text(const std::string& text)
{
    RefPtr<String> value = String::CreateFromUTF8(text);
    return value ? Ref<String>(*value) : String::Create();
}

// Column A holds numbers in rows 1 to rows; column C one formula per row
// made from the pattern ({row} the row number), or none when it is empty.
struct ReferenceSheet {
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = nullptr;

    ReferenceSheet(int32_t rows, const std::string& pattern)
    {
        Ref<String> name = String::Create(u"Sheet1");
        sheet = workbook->CreateEmptyWorksheet(name.get());
        for (int32_t r = 0; r < rows; ++r) {
            Ref<Cell> cell = Cell::Create(sheet);
            cell->SetNumericValue_(double(r % 97), 2, 0);
            sheet->AddOrReplaceCell(0, r, cell.get());
        }
        if (pattern.empty())
            return;
        for (int32_t r = 0; r < rows; ++r)
            Put(2, r, Replace(pattern, r + 1));
    }
    static std::string Replace(std::string text, int32_t row)
    {
        for (size_t at; (at = text.find("{row}")) != std::string::npos;)
            text.replace(at, 5, std::to_string(row));
        return text;
    }
    Cell* Put(int32_t col, int32_t row, const std::string& formula)
    {
        Ref<String> text = Text(formula);
        Ref<Cell> cell = BNFHelper::CellFromText(sheet, text.get(), nullptr, false);
        sheet->AddOrReplaceCell(col, row, cell.get());
        return sheet->GetCell(col, row);
    }
};

void BM_SingleReferenceReads(benchmark::State& state)
{
    const int32_t rows = int32_t(state.range(0));
    ReferenceSheet book(rows, "=A{row}");
    double sum = 0;
    for (auto _ : state) {
        book.workbook->ClearCache();
        for (int32_t r = 0; r < rows; ++r) {
            CellStack stack;
            CellContentBase* value = book.sheet->GetCell(2, r)->GetEvaluatedValue(&stack);
            sum += value ? value->GetNumberValue(nullptr, nullptr, nullptr) : 0;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(int64_t(state.iterations()) * rows);
}
BENCHMARK(BM_SingleReferenceReads)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One sum over the used rows, written as a whole column or as the area.
void SumOver(benchmark::State& state, const std::string& formula)
{
    const int32_t rows = int32_t(state.range(0));
    ReferenceSheet book(rows, "");
    Cell* cell = book.Put(3, 0, formula);
    double sum = 0;
    for (auto _ : state) {
        book.workbook->ClearCache();
        CellStack stack;
        CellContentBase* value = cell->GetEvaluatedValue(&stack);
        sum += value ? value->GetNumberValue(nullptr, nullptr, nullptr) : 0;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(int64_t(state.iterations()) * rows);
}

void BM_SumWholeColumn(benchmark::State& state)
{
    SumOver(state, "=SUM(A:A)");
}
BENCHMARK(BM_SumWholeColumn)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SumArea(benchmark::State& state)
{
    SumOver(state, "=SUM(A1:A" + std::to_string(state.range(0)) + ")");
}
BENCHMARK(BM_SumArea)->Arg(100000)->Unit(benchmark::kMillisecond);

// 10,000 names, half of them local to the second sheet; each look-up finds
// one by a name in another letter case.
void BM_NameLookup(benchmark::State& state)
{
    const int32_t count = int32_t(state.range(0));
    Ref<Workbook> workbook = Workbook::Create();
    Ref<String> first = String::Create(u"Sheet1");
    Ref<String> second = String::Create(u"Sheet2");
    workbook->CreateEmptyWorksheet(first.get());
    workbook->CreateEmptyWorksheet(second.get());
    for (int32_t i = 0; i < count; ++i) {
        Ref<String> name = Text("Name" + std::to_string(i));
        Ref<String> formula = Text(std::to_string(i));
        workbook->AddDefinedName(name.get(), formula.get(), i % 2 ? 1 : -1);
    }
    std::vector<Ref<String>> probes;
    for (int32_t i = 0; i < 1000; ++i)
        probes.push_back(Text("NAME" + std::to_string((i * 7919) % count)));
    size_t found = 0;
    for (auto _ : state) {
        for (const Ref<String>& probe : probes)
            found += workbook->FindDefinedName(probe.get(), 0) != nullptr;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(probes.size()));
}
BENCHMARK(BM_NameLookup)->Arg(10000);

// A column of formulas each reading a name that stands for a cell.
void BM_NameReads(benchmark::State& state)
{
    const int32_t rows = int32_t(state.range(0));
    ReferenceSheet book(rows, "=Rate*A{row}");
    Ref<String> name = String::Create(u"Rate");
    Ref<String> formula = String::Create(u"Sheet1!$A$2");
    book.workbook->AddDefinedName(name.get(), formula.get(), -1);
    double sum = 0;
    for (auto _ : state) {
        book.workbook->ClearCache();
        for (int32_t r = 0; r < rows; ++r) {
            CellStack stack;
            CellContentBase* value = book.sheet->GetCell(2, r)->GetEvaluatedValue(&stack);
            sum += value ? value->GetNumberValue(nullptr, nullptr, nullptr) : 0;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(int64_t(state.iterations()) * rows);
}
BENCHMARK(BM_NameReads)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
