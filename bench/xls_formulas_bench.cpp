// XLS formula tokens to the model: a 65,536-row filled-down shared formula
// and 50,000 distinct formulas, each token array parsed, rendered as text
// relative to its cell, and the text parsed by the model's grammar
// (BNFHelper::CellFromText); the time of each step is a counter, with the
// bytes the parsed tokens keep per formula.

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLS/XLSFormulaParser.h"
#include "Engine/XLS/XLS_2_5/PtgRecords.h"
#include "Platform/Foundation/String.h"
#include "XLSBenchTokens.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstring>
#include <vector>

using namespace kelmo;

using kelmo::benchtokens::DistinctTokens;
using kelmo::benchtokens::SharedTokens;

namespace {

using Bytes = std::vector<uint8_t>;

// The three times are in seconds and kept is an average in bytes per token array.
struct Timing {
    double parse = 0;
    double text = 0;
    double model = 0;
    size_t kept = 0;
    size_t count = 0;
};

// Runs the steps one after another, each over all formulas, so each has a time of its own. There
// must be at least one array, and either exactly one, shared by all members, or no fewer than
// members. Each array has to parse, because the rendering step dereferences the result.
void Run(const std::vector<Bytes>& arrays, uint32_t members, Timing& timing)
{
    Ref<Workbook> workbook = Workbook::Create();
    Ref<String> name = String::Create(u"Sheet1");
    Worksheet* sheet = workbook->CreateEmptyWorksheet(name.get());
    BNFHelper::GetBNFRootNode(false, false);
    using Clock = std::chrono::steady_clock;
    std::vector<RefPtr<XLSParsedFormula>> parsed;
    // Read just before parsing. The growth in allocated heap bytes, divided by the number of
    // arrays, is the memory kept, and it includes the storage of the parsed vector itself.
    const size_t before = mallinfo2().uordblks;
    auto start = Clock::now();
    for (const Bytes& rgce : arrays)
        parsed.push_back(XLSFormulaParser::ParseRgce(rgce.data(), 0, static_cast<uint32_t>(rgce.size())));
    timing.parse = std::chrono::duration<double>(Clock::now() - start).count();
    // Taken before any text is made, so the strings do not count as token memory.
    timing.kept = (mallinfo2().uordblks - before) / arrays.size();
    std::vector<Ref<String>> texts;
    start = Clock::now();
    const XLSPtgRenderContext context;
    for (uint32_t i = 0; i < members; ++i) {
        // A single array serves every member, as a filled-down shared formula does; otherwise
        // member i has its own array.
        const XLSParsedFormula& formula = *parsed[arrays.size() == 1 ? 0 : i];
        std::u16string text = u"=";
        std::u16string body;
        // Column 3, row i. The largest run has 65,536 members, so the last row is 65,535 and still
        // fits the 16-bit type.
        formula.GetAsText(context, 3, static_cast<uint16_t>(i), body);
        text += body;
        texts.push_back(String::Create(text));
    }
    timing.text = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    for (const Ref<String>& text : texts) {
        Ref<Cell> cell = BNFHelper::CellFromText(sheet, text.get(), nullptr, false);
        benchmark::DoNotOptimize(cell.get());
    }
    timing.model = std::chrono::duration<double>(Clock::now() - start).count();
    timing.count = members;
}

void Report(benchmark::State& state, const Timing& timing)
{
    state.counters["formulas"] = double(timing.count);
    state.counters["parse_ms"] = timing.parse * 1e3;
    state.counters["text_ms"] = timing.text * 1e3;
    state.counters["grammar_ms"] = timing.model * 1e3;
    state.counters["token_bytes_kept_per_array"] = double(timing.kept);
}

void BM_SharedFilledDown(benchmark::State& state)
{
    Timing timing;
    // Run assigns its results instead of adding them, so the counters show the last iteration.
    for (auto _ : state)
        Run({ SharedTokens() }, 65536, timing);
    Report(state, timing);
}
BENCHMARK(BM_SharedFilledDown)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DistinctFormulas(benchmark::State& state)
{
    std::vector<Bytes> arrays;
    // The arrays are generated ahead of the loop and are not part of any measured step.
    for (uint32_t i = 0; i < 50000; ++i)
        arrays.push_back(DistinctTokens(i));
    Timing timing;
    for (auto _ : state)
        Run(arrays, 50000, timing);
    Report(state, timing);
}
BENCHMARK(BM_DistinctFormulas)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
