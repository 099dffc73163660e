// Recalculation of a generated workbook: 10 chains of ROWS rows (each cell the
// one above plus 1), a row sum of the 10 chain cells on every row, column
// totals under each chain, and LOOKUPS exact lookups into the first chain.
// Times a full recalculation from loaded formulas, and the time to
// consistent values after one edit at a chain's head and one at a leaf.
//
// KELMO_RECALC_ROWS (default 100000) and KELMO_RECALC_LOOKUPS (default 1000)
// size the workbook; with the defaults it holds 1,101,010 formulas.

#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/DependencyGraph.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/WorksheetRow.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace kelmo;

int32_t RecalcEnv(const char* name, int32_t fallback)
{
    const char* text = std::getenv(name);
    return text ? std::atoi(text) : fallback;
}

std::string Column(int32_t col)
{
    return std::string(1, char('A' + col));
}

struct RecalcBook {
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(String::Create(u"Sheet1").get());
    std::vector<Cell*> formulas;
    int32_t rows = RecalcEnv("KELMO_RECALC_ROWS", 100000);
    int32_t lookups = RecalcEnv("KELMO_RECALC_LOOKUPS", 1000);

    void Put(int32_t col, int32_t row, const std::string& text)
    {
        Ref<String> value = String::CreateFromUTF8Lossy(text);
        Ref<Cell> cell = BNFHelper::CellFromText(sheet, value.get(), nullptr, false);
        sheet->AddOrReplaceCell(col, row, cell.get());
    }

    RecalcBook()
    {
        for (int32_t c = 0; c < 10; ++c) {
            Put(c, 0, std::to_string(c + 1));
            for (int32_t r = 1; r < rows; ++r)
                Put(c, r, "=" + Column(c) + std::to_string(r) + "+1");
            Put(c, rows, "=SUM(" + Column(c) + "1:" + Column(c) + std::to_string(rows) + ")");
        }
        for (int32_t r = 0; r < rows; ++r)
            Put(10, r, "=SUM(A" + std::to_string(r + 1) + ":J" + std::to_string(r + 1) + ")");
        const std::string table = "$A$1:$B$" + std::to_string(rows);
        for (int32_t r = 0; r < lookups; ++r)
            Put(11, r, "=VLOOKUP(" + std::to_string((r * 7919) % rows + 1) + "," + table + ",2,FALSE)");
        for (int32_t r = 0; r < sheet->GetRowExtent(); ++r) {
            for (const auto& slot : sheet->GetRow_(r)->GetOccupiedCells()) {
                if (slot.second->IsFormula())
                    formulas.push_back(slot.second.get());
            }
        }
    }

    double EvaluateAll()
    {
        double total = 0;
        for (Cell* cell : formulas)
            total += cell->GetValueAsNumber(nullptr);
        return total;
    }
};

RecalcBook& Book()
{
    static RecalcBook book;
    return book;
}

void BM_RecalcFull(benchmark::State& state)
{
    RecalcBook& book = Book();
    for (auto _ : state) {
        book.workbook->ClearCache();
        benchmark::DoNotOptimize(book.EvaluateAll());
    }
    state.counters["formulas"] = double(book.formulas.size());
}
BENCHMARK(BM_RecalcFull)->Unit(benchmark::kMillisecond)->Iterations(3);

// One value typed at a place, then every formula read again.
void EditAndRead(benchmark::State& state, int32_t col, int32_t row)
{
    RecalcBook& book = Book();
    book.EvaluateAll();
    // The first edit after a full evaluation builds the graph.
    book.sheet->SetCellValue(col, row, String::Create(u"5").get(), nullptr);
    book.EvaluateAll();
    int32_t value = 1;
    for (auto _ : state) {
        Ref<String> text = String::CreateFromUTF8Lossy(std::to_string(++value));
        book.sheet->SetCellValue(col, row, text.get(), nullptr);
        benchmark::DoNotOptimize(book.EvaluateAll());
    }
    DependencyGraph& graph = book.workbook->GetDependencyGraph();
    state.counters["graph_bytes_per_formula"] = double(graph.GetByteSize()) / double(graph.GetFormulaCount());
}

void BM_RecalcEditChainHead(benchmark::State& state)
{
    EditAndRead(state, 0, 0);
}
BENCHMARK(BM_RecalcEditChainHead)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RecalcEditLeaf(benchmark::State& state)
{
    // The last cell of the last chain: read by its row sum and its total.
    EditAndRead(state, 9, Book().rows - 1);
}
BENCHMARK(BM_RecalcEditLeaf)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
