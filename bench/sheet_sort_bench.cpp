// Sorting, searching and re-anchoring on sheets: 100k rows sorted by one
// text key and by a text and a number key; every occurrence of a text in
// 1M cells (display texts made on demand); an object moved across a sheet
// of 16,384 sized columns. The Python peer (bench/sheet_sort_peer.py, run
// once) does the same sorts with keys made once per row and the same search
// with re.finditer; the x_python counters are our time over its.

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"
#include "Engine/Spreadsheet/SpreadsheetSearch.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/WorksheetColInfo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace kelmo {
namespace {

// Rows in the sort benchmarks. As ranges take inclusive last rows, the sort runs to kRows - 1.
constexpr int32_t kRows = 100000;
constexpr int32_t kCells = 1000000;

// The peer script runs on the first call and its figures are kept for the whole process. Both
// callers ask after their timed loop, so the script's run is never measured. If the pipe can't be
// opened the map stays empty, and callers then leave their peer counters out. The reference is
// mutable because one caller reads with operator[].
std::map<std::string, double>& Peer()
{
    static std::map<std::string, double> figures = [] {
        std::map<std::string, double> values;
        FILE* pipe = popen("/usr/bin/python3 " KELMO_BENCH_SOURCE_DIR "/sheet_sort_peer.py", "r");
        if (!pipe)
            return values;
        char line[512] = {};
        if (std::fgets(line, sizeof line, pipe)) {
            std::string text(line);
            size_t at = 0;
            while (at < text.size()) {
                // Takes one name=seconds pair per turn. With "sort_one=1.5 sort_two=2\n" the first
                // turn has eq 8 and end 12, stores 1.5 under sort_one and goes on at 13. A word
                // without '=' finds the sign of a later word, so eq > end and the parse stops
                // there.
                size_t eq = text.find('=', at);
                size_t end = text.find_first_of(" \n", at);
                if (eq == std::string::npos || eq > end)
                    break;
                // std::stod throws on a figure it can't read; that pair is dropped and the next
                // one is still tried.
                try {
                    values[text.substr(at, eq - at)] = std::stod(text.substr(eq + 1, end - eq - 1));
                } catch (...) {
                }
                at = end + 1;
            }
        }
        pclose(pipe);
        return values;
    }();
    return figures;
}

// Widens byte by byte, which is right for ASCII only; every text passed here is ASCII.
Ref<String> Text(const std::string& text)
{
    return String::Create(std::u16string(text.begin(), text.end()));
}

// The peer's rows: a text key over 5,000 words, a number key, a row tag.
void FillRows(Worksheet& sheet)
{
    char buffer[32];
    for (int32_t i = 0; i < kRows; ++i) {
        // The multiplier shares no factor with 5000, so each 5,000 consecutive rows use every word
        // once and each word ends up on 20 rows. Row 1 gets word0761. The 64-bit cast keeps the
        // product from wrapping at 32 bits, and the zero padding makes text order equal number
        // order.
        std::snprintf(buffer, sizeof buffer, "word%04u", unsigned((uint64_t(i) * 2654435761u) % 5000));
        sheet.GetOrCreateCell(0, i)->SetContent(
            adoptRef(new CellStringContent(nullptr, Text(buffer).get())).get(), false);
        // Rows that share a word get different numbers here, so the second key really decides
        // their order. Row 1 gets 40503 % 997 = 623.
        sheet.GetOrCreateCell(1, i)->SetContent(
            adoptRef(new CellNumberContent(nullptr, double((int64_t(i) * 40503) % 997))).get(), false);
        sheet.GetOrCreateCell(2, i)->SetContent(adoptRef(new CellNumberContent(nullptr, i)).get(), false);
    }
}

// Fills one sheet outside the timing and sorts it again and again. keyCount takes that many
// entries from the front of keys: 1 sorts by column 0 alone, 2 breaks ties by column 1.
void Sort(benchmark::State& state, int32_t keyCount, const char* peerName)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(Text("S").get());
    FillRows(*sheet);
    const int32_t keys[] = { 0, 1 };
    bool ascending = true;
    for (auto _ : state) {
        // Alternating directions: every run really reorders.
        benchmark::DoNotOptimize(sheet->SortRangeByCols(0, 0, 2, kRows - 1, keys, keyCount, ascending));
        ascending = !ascending;
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    auto peer = Peer().find(peerName);
    if (peer != Peer().end() && peer->second > 0) {
        state.counters["python_s"] = peer->second;
        // The rate divides by the measured seconds and the inversion turns it over, leaving our
        // time per run over the peer's. A peer of 2 s and 10 runs in 5 s give 20 / 5 = 4, shown as
        // 0.25.
        state.counters["x_python"] = benchmark::Counter(
            peer->second * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}

void BM_SortOneTextKey(benchmark::State& state)
{
    Sort(state, 1, "sort_one");
}
BENCHMARK(BM_SortOneTextKey)->Unit(benchmark::kMillisecond);

void BM_SortTextThenNumber(benchmark::State& state)
{
    Sort(state, 2, "sort_two");
}
BENCHMARK(BM_SortTextThenNumber)->Unit(benchmark::kMillisecond);

// Every key is the same, so this shows what a sort costs when no row has to be placed before
// another.
void BM_SortEqualKeysMillionRows(benchmark::State& state)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(Text("S").get());
    for (int32_t i = 0; i < 1000000; ++i)
        sheet->GetOrCreateCell(0, i)->SetContent(adoptRef(new CellNumberContent(nullptr, 1)).get(), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet->SortRangeByCol(0, 0, 0, 999999, 0, true));
}
BENCHMARK(BM_SortEqualKeysMillionRows)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SearchMillionCells(benchmark::State& state)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(Text("S").get());
    const int32_t cols = 10;
    for (int32_t i = 0; i < kCells; ++i) {
        // Cells run row by row: i = 25 lands in column 5, row 2, with 197975 % 100003 = 97972. The
        // product passes 32 bits near the end, hence the 64-bit cast.
        sheet->GetOrCreateCell(i % cols, i / cols)
            ->SetContent(adoptRef(new CellNumberContent(nullptr, double((int64_t(i) * 7919) % 100003))).get(), false);
    }
    Ref<String> needle = Text("42");
    uint32_t found = 0;
    for (auto _ : state) {
        // Display texts are made on demand: each run starts without them.
        sheet->ClearCache();
        // The cache clear sits inside the timed loop, so its cost is part of the figure.
        found = SpreadsheetSearch::Search(sheet, needle.get())->GetResultCount();
    }
    state.counters["found"] = found;
    state.SetItemsProcessed(state.iterations() * kCells);
    auto peer = Peer().find("search");
    if (peer != Peer().end() && peer->second > 0) {
        state.counters["python_s"] = peer->second;
        // A missing name is inserted by operator[] and reads as 0.
        state.counters["python_found"] = Peer()["found"];
        state.counters["x_python"] = benchmark::Counter(
            peer->second * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}
BENCHMARK(BM_SearchMillionCells)->Unit(benchmark::kMillisecond);

void BM_ReanchorAcrossSixteenThousandColumns(benchmark::State& state)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(Text("S").get());
    // Widths run from 40 to 89, so a column's position can't be had by multiplying one width.
    for (int32_t c = 0; c < 16384; ++c)
        sheet->GetOrCreateColInfo(c)->SetWidth(40 + c % 50);
    RefPtr<XMLDocument> xml = XMLHelper::ParseXML(
        Text("<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\">"
             "<xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row>"
             "<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff>"
             "<xdr:row>3</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to></xdr:twoCellAnchor></xdr:wsDr>")
            .get(),
        false, false);
    Drawing* drawing = sheet->GetNewDrawing();
    // The wrappers come from this low-level drawing, so it is set before they are created; index 0
    // is the XML's single anchor.
    drawing->SetLowLevelDrawing(LowLevelDrawing::Create(xml.get(), nullptr).get());
    drawing->CreateGraphicWrappers();
    SpreadsheetGraphicWrapper* wrapper = drawing->GetGraphicWrapper(0);
    // Flipped after each call, so no run asks for the position the object already has.
    bool far = true;
    for (auto _ : state) {
        // From the first columns to the last ones and back.
        benchmark::DoNotOptimize(wrapper->SetAnchorPosition(far ? 10000.0 : 1.0, 1.0));
        far = !far;
    }
}
BENCHMARK(BM_ReanchorAcrossSixteenThousandColumns)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelmo
