// Formula text to BIFF8 tokens: 10,000 distinct formula texts turned into
// tokens by the token grammar and rendered back, with the model's own parse
// of the same texts (BNFHelper::CellFromText) timed in the same run as the
// yardstick; and 100,000 formula results written into their records.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLS/PtgBNFHelper.h"
#include "Engine/XLS/XLSCellTable.h"
#include "Engine/XLS/XLSFormulaParser.h"
#include "Engine/XLS/XLSFormulaRecords.h"
#include "Engine/XLSReaderWriter/LowLevelXLSWorksheet.h"
#include "Platform/Foundation/String.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Distinct texts over the grammar's forms: calls, operator chains, areas,
// constants, brackets.
std::vector<Ref<String>> Texts()
{
    // The number i is written into each text, so no two texts are equal and none can be answered
    // from an earlier one.
    std::vector<Ref<String>> texts;
    for (int i = 0; i < 10000; ++i) {
        const std::string n = std::to_string(i);
        // Rows are one-based as in formula text. The modulo keeps them at 60,000 or less, within
        // the 65,536 rows of a BIFF8 sheet; with 10,000 texts r is simply i + 1.
        const std::string r = std::to_string(i % 60000 + 1);
        std::string text;
        switch (i % 5) {
        case 0:
            // For i = 5 this gives SUM(A6:C6)*5.5.
            text = "SUM(A" + r + ":C" + r + ")*" + n + ".5";
            break;
        case 1:
            text = "IF(B" + r + ">" + n + ",\"yes " + n + "\",ROUND($D$" + r + "/7,2))";
            break;
        case 2:
            // For i = 7 this gives (A8+B8)^2-7%&"x", which mixes brackets, a power, a percent sign
            // and a text join in one chain.
            text = "(A" + r + "+B" + r + ")^2-" + n + "%&\"x\"";
            break;
        case 3:
            text = "VLOOKUP(" + n + ",$A$1:$D$" + r + ",3,FALSE)+MAX(1," + n + ",-3)";
            break;
        default:
            // For i = 9 this gives AVERAGE(A:A)+SUM({1,2;3,9})*COUNT(10:10), so whole columns,
            // whole rows and an array constant are covered too.
            text = "AVERAGE(A:A)+SUM({1,2;3," + n + "})*COUNT(" + r + ":" + r + ")";
            break;
        }
        // Widening char by char is correct only because the texts are plain ASCII.
        texts.push_back(String::Create(std::u16string(text.begin(), text.end())));
    }
    return texts;
}

// Each text goes to tokens, the tokens to a stream, and the same formula object back to text, all
// within the measured time.
void TextToTokensAndBack(benchmark::State& state)
{
    const std::vector<Ref<String>> texts = Texts();
    size_t bytes = 0;
    for (auto _ : state) {
        // Restarted on each iteration, so the average below covers one pass over the texts.
        bytes = 0;
        for (const Ref<String>& text : texts) {
            std::vector<Ref<PtgRecord>> tokens;
            if (!PtgBNFHelper::PtgRecordsFromText(text.get(), nullptr, nullptr, tokens, nullptr))
                state.SkipWithError("a text was refused");
            Ref<XLSParsedFormula> formula = XLSParsedFormula::Create(std::move(tokens));
            Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
            formula->WriteToStream(out.get());
            // The stream is new for each formula, so its position after writing is that formula's
            // size in bytes.
            bytes += out->GetPosition();
            std::u16string again;
            // Rendered for column 0 and row 0 with a default context, as the texts belong to no
            // particular cell.
            formula->GetAsText(XLSPtgRenderContext {}, 0, 0, again);
            benchmark::DoNotOptimize(again);
        }
    }
    state.counters["texts"] = double(texts.size());
    state.counters["token bytes per text"] = double(bytes) / double(texts.size());
}
BENCHMARK(TextToTokensAndBack)->Unit(benchmark::kMillisecond);

// The entries, with their equals signs, are made before the loop, so only the grammar's parse is
// timed.
void ModelGrammarYardstick(benchmark::State& state)
{
    const std::vector<Ref<String>> texts = Texts();
    std::vector<Ref<String>> entries;
    for (const Ref<String>& text : texts)
        entries.push_back(String::Create(u"=" + std::u16string(text->View())));
    // Must outlive the loop, since sheet is a plain pointer obtained from it.
    Ref<Workbook> workbook = Workbook::Create();
    Ref<String> name = String::Create(u"Sheet1");
    Worksheet* sheet = workbook->CreateEmptyWorksheet(name.get());
    for (auto _ : state) {
        for (const Ref<String>& entry : entries)
            benchmark::DoNotOptimize(BNFHelper::CellFromText(sheet, entry.get(), nullptr, false));
    }
    state.counters["texts"] = double(entries.size());
}
BENCHMARK(ModelGrammarYardstick)->Unit(benchmark::kMillisecond);

// The records are made once and reused, so iterations after the first write over results that are
// already there.
void SaveFormulaResults(benchmark::State& state)
{
    Ref<Workbook> workbook = Workbook::Create();
    Ref<String> name = String::Create(u"Sheet1");
    Worksheet* sheet = workbook->CreateEmptyWorksheet(name.get());
    // Number, text and error results, as a save meets them.
    std::vector<Ref<Cell>> cells;
    for (const char16_t* entry : { u"=1+2.5", u"=\"abc\"&\"def\"", u"=1/0", u"=TRUE" })
        cells.push_back(BNFHelper::CellFromText(sheet, String::Create(entry).get(), nullptr, false));
    std::vector<XLSCell> records;
    // Reserving up front means that no record is moved while the vector fills.
    records.reserve(100000);
    // The index is split into its low and high 16 bits to give distinct positions: 65,535 becomes
    // (65535, 0), 65,536 becomes (0, 1), and the last, 99,999, becomes (34463, 1).
    for (uint32_t i = 0; i < 100000; ++i)
        records.emplace_back(Formula::kRecordNumber, Formula::Create(uint16_t(i & 0xFFFF), uint16_t(i >> 16)));
    for (auto _ : state) {
        // The four cells are taken in turn, so the kinds of result are evenly mixed through the
        // records.
        for (size_t i = 0; i < records.size(); ++i)
            LowLevelXLSWorksheet::WriteFormulaResult(records[i], *cells[i % cells.size()]);
    }
    state.counters["results"] = double(records.size());
}
BENCHMARK(SaveFormulaResults)->Unit(benchmark::kMillisecond);

} // namespace
