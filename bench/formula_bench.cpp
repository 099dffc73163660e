// Formula parsing: one million generated formulas of mixed shapes (constants
// and operator chains with brackets) through BNFHelper::CellFromText in file
// syntax; the heap a parsed formula cell keeps; the cost of building a
// grammar root. Against openpyxl's Tokenizer over the same formulas
// (bench/formula_openpyxl_peer.py, run once in the same process run), a
// floor that only splits tokens: parse_x_tokenizer is our time over its
// (below 1: ours is faster).

#include "Engine/Base/Grammar/BNFNode.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Formula/CellContentBase.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Sizes both formula lists and is the numerator of the rates in BM_CellFromText, so the list and
// the rate change together.
constexpr size_t kFormulas = 1000000;

// Deterministic mixed shapes: a third constants, the rest chains of one to
// eight operators over numbers, texts, logicals, percentages and brackets.
std::vector<std::string> MakeFormulas()
{
    std::vector<std::string> formulas;
    formulas.reserve(kFormulas);
    // A fixed seed makes each run of a build parse the same formulas, so timings can be compared.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        // A linear congruential step that relies on unsigned wraparound at 32 bits. The low bits
        // of such a generator repeat after short cycles, so the lowest eight are dropped before
        // the remainder is taken.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    static const char* kOperators[] = { "+", "-", "*", "/", "^", "&", "=", "<", ">=", "<>" };
    auto operand = [&]() -> std::string {
        switch (next(6)) {
        case 0:
            return std::to_string(next(1000));
        case 1:
            return std::to_string(next(100)) + "." + std::to_string(next(100));
        case 2:
            return "\"t" + std::to_string(next(50)) + "\"";
        case 3:
            return next(2) ? "TRUE" : "FALSE";
        case 4:
            return std::to_string(next(100)) + "%";
        default:
            // Reached for 5, the sixth value: a bracketed sum such as (3+8).
            return "(" + std::to_string(next(10)) + "+" + std::to_string(next(10)) + ")";
        }
    };
    for (size_t i = 0; i < kFormulas; ++i) {
        if (next(3) == 0) {
            // Constants carry no equals sign: half are whole numbers below 100,000, half
            // percentages such as 42.5%.
            formulas.push_back(next(2) ? std::to_string(next(100000)) : std::to_string(next(100)) + ".5%");
            continue;
        }
        std::string formula = "=" + operand();
        // One to eight operators, hence two to nine operands: a chain of 2 may give
        // =17*(3+8)&"t4".
        const uint32_t chain = 1 + next(8);
        for (uint32_t k = 0; k < chain; ++k)
            formula += std::string(kOperators[next(10)]) + operand();
        formulas.push_back(std::move(formula));
    }
    return formulas;
}

const std::vector<std::string>& Formulas()
{
    // Made once and shared, so the parser and the tokenizer work on the same list.
    static std::vector<std::string> formulas = MakeFormulas();
    return formulas;
}

std::vector<Ref<String>> FormulaStrings()
{
    // Each call makes new String objects; callers do this before their loops so that the UTF-8
    // conversion is neither timed nor counted as heap.
    std::vector<Ref<String>> strings;
    strings.reserve(kFormulas);
    for (const std::string& formula : Formulas())
        strings.push_back(String::CreateFromUTF8Lossy(formula));
    return strings;
}

double TokenizerSeconds()
{
    // The script runs on the first call only and its result is kept. The value stays 0 if the
    // script can't be started or its first line doesn't read as seconds=, and the caller then
    // leaves out the comparison.
    static double seconds = [] {
        const std::string path = "/tmp/kelmo_formula_bench.txt";
        {
            // The inner block closes the stream, which flushes it; without that the script could
            // read a file missing its last lines.
            std::ofstream out(path);
            for (const std::string& formula : Formulas())
                out << formula << '\n';
        }
        // The macro must expand to a string literal, since it is joined to its neighbours at
        // compile time.
        const std::string command = "/usr/bin/python3 " KELMO_BENCH_SOURCE_DIR "/formula_openpyxl_peer.py " + path;
        double value = 0;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char line[256] = {};
            if (std::fgets(line, sizeof line, pipe))
                std::sscanf(line, "seconds=%lf", &value);
            // Waits for the script to end, so the file is removed only after its reader is done.
            pclose(pipe);
        }
        std::remove(path.c_str());
        return value;
    }();
    return seconds;
}

void BM_CellFromText(benchmark::State& state)
{
    std::vector<Ref<String>> strings = FormulaStrings();
    Ref<Workbook> workbook = Workbook::Create();
    Ref<String> name = String::Create(u"Sheet1");
    Worksheet* sheet = workbook->CreateEmptyWorksheet(name.get());
    // Asks for the grammar root ahead of the clock, so that any work done on first use doesn't
    // count as parsing.
    BNFHelper::GetBNFRootNode(false, false);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const Ref<String>& text : strings) {
            // The cell is released at the end of each turn, so the time covers freeing it as well
            // as parsing.
            Ref<Cell> cell = BNFHelper::CellFromText(sheet, text.get(), nullptr, false);
            benchmark::DoNotOptimize(cell.get());
        }
        // Holds the last pass only, which matches the single iteration registered below.
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["formulas_per_s"] = double(kFormulas) / seconds;
    const double peer = TokenizerSeconds();
    // Guards the divisions below against a peer that gave no time. With 6 s here and 12 s there,
    // parse_x_tokenizer is 0.5.
    if (peer > 0) {
        state.counters["tokenizer_formulas_per_s"] = double(kFormulas) / peer;
        state.counters["parse_x_tokenizer"] = seconds / peer;
    }
}
BENCHMARK(BM_CellFromText)->Unit(benchmark::kMillisecond)->Iterations(1);

// The recalculation workbook's shapes (chains, row sums, column totals,
// exact lookups), a million of them.
std::vector<Ref<String>> RecalcShapeStrings()
{
    std::vector<Ref<String>> strings;
    strings.reserve(kFormulas);
    for (size_t i = 0; i < kFormulas; ++i) {
        // Ten formulas share a row, one for each column A to J, and rows end at 100,000, the last
        // row of the lookup range. As i = 12 is column C, row 2, it gives =C2+1.
        const std::string column(1, char('A' + i % 10));
        const std::string row = std::to_string(i / 10 + 1);
        std::string formula;
        // Eleven shapes against ten columns, so each shape moves across all the columns. i = 10
        // gives =SUM(A2:J2), and i = 20 gives =SUM(A1:A3).
        switch (i % 11) {
        case 10:
            formula = "=SUM(A" + row + ":J" + row + ")";
            break;
        case 9:
            // Needs both i % 11 and i % 1000 to be 9, which happens once in 11,000: i = 9, 11,009
            // and so on, 91 lookups in all.
            formula = i % 1000 == 9 ? "=VLOOKUP(" + row + ",$A$1:$B$100000,2,FALSE)"
                                    : "=SUM(" + column + "1:" + column + row + ")";
            break;
        default:
            formula = "=" + column + row + "+1";
        }
        strings.push_back(String::CreateFromUTF8Lossy(formula));
    }
    return strings;
}

// The file syntax's read path (range(0) 1: the direct reader first) against
// the grammar alone (0), over the mixed shapes (range(1) 0) and the
// recalculation workbook's (1).
void BM_ReadPath(benchmark::State& state)
{
    const bool direct = state.range(0) != 0;
    std::vector<Ref<String>> strings = state.range(1) ? RecalcShapeStrings() : FormulaStrings();
    Ref<Workbook> workbook = Workbook::Create();
    Ref<String> name = String::Create(u"Sheet1");
    Worksheet* sheet = workbook->CreateEmptyWorksheet(name.get());
    BNFHelper::GetBNFRootNode(false, false);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const Ref<String>& text : strings) {
            bool formula = false;
            // Both calls take the same arguments, so the difference in time comes from the path
            // alone. The formula flag is required by the call and not used here.
            RefPtr<CellContentBase> content = direct
                ? BNFHelper::ContentFromText(sheet, text.get(), nullptr, false, &formula, nullptr)
                : BNFHelper::ContentFromTextThroughGrammar(sheet, text.get(), nullptr, false, &formula, nullptr);
            benchmark::DoNotOptimize(content.get());
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["formulas_per_s"] = double(strings.size()) / seconds;
}
// Runs all four pairs of path and shape, each once.
BENCHMARK(BM_ReadPath)->ArgsProduct({ { 0, 1 }, { 0, 1 } })->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BytesPerParsedFormula(benchmark::State& state)
{
    std::vector<Ref<String>> strings = FormulaStrings();
    Ref<Workbook> workbook = Workbook::Create();
    Ref<String> name = String::Create(u"Sheet1");
    Worksheet* sheet = workbook->CreateEmptyWorksheet(name.get());
    BNFHelper::GetBNFRootNode(false, false);
    double perFormula = 0;
    for (auto _ : state) {
        std::vector<Ref<Cell>> kept;
        // Reserved before the first heap reading, so the vector's own array is left out of the
        // figure.
        kept.reserve(strings.size());
        const size_t before = mallinfo2().uordblks;
        for (const Ref<String>& text : strings)
            kept.push_back(BNFHelper::CellFromText(sheet, text.get(), nullptr, false));
        // Read while kept still holds every cell; the texts were made before the first reading and
        // so don't count. The figure is what malloc has in use, its own rounding included.
        perFormula = double(mallinfo2().uordblks - before) / double(strings.size());
    }
    state.counters["bytes_per_formula"] = perFormula;
}
BENCHMARK(BM_BytesPerParsedFormula)->Unit(benchmark::kMillisecond)->Iterations(1);

// The heap the parsed trees of the recalculation workbook's shapes keep,
// without their cells.
void BM_BytesPerRecalcTree(benchmark::State& state)
{
    std::vector<Ref<String>> strings = RecalcShapeStrings();
    Ref<Workbook> workbook = Workbook::Create();
    Ref<String> name = String::Create(u"Sheet1");
    Worksheet* sheet = workbook->CreateEmptyWorksheet(name.get());
    BNFHelper::GetBNFRootNode(false, false);
    double perFormula = 0;
    for (auto _ : state) {
        std::vector<RefPtr<CellContentBase>> kept;
        kept.reserve(strings.size());
        const size_t before = mallinfo2().uordblks;
        for (const Ref<String>& text : strings) {
            bool formula = false;
            // Keeps the content alone, with no Cell made around it, so this figure can be set
            // against bytes_per_formula only with the different shapes in mind.
            kept.push_back(BNFHelper::ContentFromText(sheet, text.get(), nullptr, false, &formula, nullptr));
        }
        perFormula = double(mallinfo2().uordblks - before) / double(strings.size());
    }
    state.counters["bytes_per_tree"] = perFormula;
}
BENCHMARK(BM_BytesPerRecalcTree)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BuildRoot(benchmark::State& state)
{
    for (auto _ : state) {
        Ref<BNFNode> root = BNFHelper::SetupBNFEx(false, false);
        benchmark::DoNotOptimize(root.get());
        // Reference counts can't free nodes that refer to each other, so the cycles are cut before
        // the root is let go; otherwise each iteration could leave a grammar behind. This teardown
        // is part of the measured time.
        root->BreakCircularReferences();
    }
}
BENCHMARK(BM_BuildRoot)->Unit(benchmark::kMicrosecond);

} // namespace
