// Structural edits of an XLS worksheet through the record-level workbook: a
// sheet of 60,000 numbers in column A read by 60,000 formulas in column B
// (=A1+1 and so on), with 10,000 merged ranges and 1,000 conditional-format
// groups of its own:
// - BM_InsertRows/1 and /100: rows inserted at the top;
// - BM_DeleteRows/1 and /100: rows deleted from the top;
// - BM_SortRows: rows 1-10,000 put in reverse order.
// Every edit visits every record and parses every formula once (its tokens
// are parsed, moved and written back); the counters give the time per
// formula and the process's peak memory. The workbook is written to
// /tmp/kelmo-xls-structure.xls, where bench/xls_structure_uno_peer.py times
// LibreOffice's UNO doing the same edits.

#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSWorksheet.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

using namespace kelmo;

namespace {

constexpr uint32_t kFormulas = 60000;

void U16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void Record(std::vector<uint8_t>& out, uint16_t number, const std::vector<uint8_t>& body)
{
    U16(out, number);
    U16(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
}

std::vector<uint8_t> Bof(uint16_t dt)
{
    std::vector<uint8_t> body;
    for (uint32_t v : { 0x0600u, uint32_t(dt), 0x1F0Bu, 1997u, 0x00C1u, 0x0001u, 0x0406u, 0u })
        U16(body, v);
    return body;
}

std::vector<uint8_t> Workbook()
{
    std::vector<uint8_t> out;
    Record(out, 0x0809, Bof(0x0005));
    std::vector<uint8_t> bound(4, 0);
    bound.insert(bound.end(), { 0, 0, 5, 0 });
    bound.insert(bound.end(), { 'B', 'e', 'n', 'c', 'h' });
    const size_t boundAt = out.size() + 4;
    Record(out, 0x0085, bound);
    Record(out, 0x000A, {});
    const uint32_t sheetAt = uint32_t(out.size());
    for (int k = 0; k < 4; ++k)
        out[boundAt + size_t(k)] = uint8_t(sheetAt >> (8 * k));
    Record(out, 0x0809, Bof(0x0010));
    Record(out, 0x0200, std::vector<uint8_t>(14, 0));
    for (uint32_t r = 0; r < kFormulas; ++r) {
        std::vector<uint8_t> number;
        U16(number, r);
        U16(number, 0);
        U16(number, 15);
        double value = r;
        uint8_t bytes[8];
        std::memcpy(bytes, &value, 8);
        number.insert(number.end(), bytes, bytes + 8);
        Record(out, 0x0203, number);
        // =A{r+1}+1: PtgRef (relative), PtgInt 1, PtgAdd.
        std::vector<uint8_t> formula;
        U16(formula, r);
        U16(formula, 1);
        U16(formula, 15);
        formula.insert(formula.end(), 8, 0);
        U16(formula, 0);
        formula.insert(formula.end(), 4, 0);
        U16(formula, 9);
        formula.push_back(0x24);
        U16(formula, r);
        U16(formula, 0xC000);
        formula.insert(formula.end(), { 0x1E, 1, 0, 0x03 });
        Record(out, 0x0006, formula);
    }
    Record(out, 0x023E, { 0xB6, 0, 0, 0, 0, 0, 64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    for (uint32_t first = 0; first < 10000; first += 1026) {
        const uint32_t count = std::min<uint32_t>(1026, 10000 - first);
        std::vector<uint8_t> merge;
        U16(merge, count);
        for (uint32_t i = first; i < first + count; ++i) {
            U16(merge, 2 * i);
            U16(merge, 2 * i);
            U16(merge, 3);
            U16(merge, 4);
        }
        Record(out, 0x00E5, merge);
    }
    // 1,000 groups over E{4i+1}:F{4i+4}, each with one rule comparing the
    // cell with its left neighbour.
    const uint8_t rule[] = { 1, 5, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x4C, 0x00, 0x00 };
    for (uint32_t i = 0; i < 1000; ++i) {
        std::vector<uint8_t> group;
        U16(group, 1);
        U16(group, 0);
        for (uint32_t v : { 4 * i, 4 * i + 3, 5u, 6u })
            U16(group, v);
        U16(group, 1);
        for (uint32_t v : { 4 * i, 4 * i + 3, 5u, 6u })
            U16(group, v);
        Record(out, 0x01B0, group);
        Record(out, 0x01B1, std::vector<uint8_t>(rule, rule + sizeof rule));
    }
    Record(out, 0x000A, {});
    return out;
}

const std::vector<uint8_t>& Stream()
{
    static const std::vector<uint8_t> stream = [] {
        std::vector<uint8_t> bytes = Workbook();
        if (FILE* file = std::fopen("/tmp/kelmo-xls-structure.workbook", "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        return bytes;
    }();
    return stream;
}

XLSWorksheet* Open(Ref<XLSDocument>& document)
{
    document = XLSDocument::Create();
    if (!document->ReadWorkbookStream(Stream()))
        return nullptr;
    return DynamicCast<XLSWorksheet>(document->GetSheet(0));
}

void Counters(benchmark::State& state)
{
    state.counters["per_formula"] = benchmark::Counter(
        double(kFormulas), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

template <bool Insert> void BM_Rows(benchmark::State& state)
{
    const auto count = uint16_t(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Ref<XLSDocument> document = XLSDocument::Create();
        XLSWorksheet* sheet = Open(document);
        state.ResumeTiming();
        if (!sheet) {
            state.SkipWithError("the workbook does not read");
            return;
        }
        Insert ? sheet->InsertRows(0, count) : sheet->DeleteRows(0, count);
        benchmark::DoNotOptimize(sheet->GetRows().size());
    }
    Counters(state);
}

void BM_InsertRows(benchmark::State& state)
{
    BM_Rows<true>(state);
}

void BM_DeleteRows(benchmark::State& state)
{
    BM_Rows<false>(state);
}

void BM_SortRows(benchmark::State& state)
{
    std::vector<int32_t> order(10000);
    std::iota(order.rbegin(), order.rend(), 0);
    for (auto _ : state) {
        state.PauseTiming();
        Ref<XLSDocument> document = XLSDocument::Create();
        XLSWorksheet* sheet = Open(document);
        state.ResumeTiming();
        if (!sheet) {
            state.SkipWithError("the workbook does not read");
            return;
        }
        sheet->RearrangeRows(order, 0, 0, 1, 9999);
        benchmark::DoNotOptimize(sheet->GetRows().size());
    }
    Counters(state);
}

BENCHMARK(BM_InsertRows)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteRows)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
