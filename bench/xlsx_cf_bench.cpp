// Conditional formats of an XLSX sheet: 500 ranges over 100,000 cells (1,000
// rows by 100 columns, each range 10 columns by 20 rows, a cellIs rule with
// a fill), and a first screen of 2,000 cells (50 rows by 40 columns) drawn.
// BM_XLSXCFFirstScreen opens the workbook (not timed) and reads each screen
// cell's conditional result; the two priority benchmarks ask the sheet part
// for each cell and format kind the covering rule: through its row-block
// index, and by the walk over every rule and reference it replaces (the
// baseline, done here). The peer (LibreOffice exporting the range to PDF)
// is not installed here; the ratio is against the baseline walk.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Spreadsheet/ConditionalFormats/CellCFFormat.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/CellCFInfo.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXWorkbook.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace kelmo;

// The generator steps by 20 rows and 10 columns, so these sizes must stay multiples of 20 and 10:
// then the ranges tile the sheet without overlap, 50 bands of 10, and none reaches past the filled
// cells. The screen touches 3 bands of 4 ranges, thus 12 rules.
constexpr int kRows = 1000, kCols = 100, kScreenRows = 50, kScreenCols = 40;
// Each value is a single bit, so one lookup asks about one format kind. Twelve kinds over 2,000
// screen cells make 24,000 lookups per iteration.
constexpr uint32_t kKinds[] = { 0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x2000 };

// Turns a zero-based column into its letters. There is no zero digit in this numbering, hence the
// shift to one-based and the col - 1 in both the remainder and the quotient: 27 becomes 28, gives
// B (27 % 26 = 1), goes on with 27 / 26 = 1, gives A, and ends as "AB".
std::string ColumnName(int col)
{
    std::string name;
    for (++col; col > 0; col = (col - 1) / 26)
        name.insert(name.begin(), char('A' + (col - 1) % 26));
    return name;
}

// Writes each part of a minimal package as text, zips the parts in memory and hands back the
// archive's bytes, so the benchmark needs no input file.
Ref<Data> CFWorkbook()
{
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::string sheet = "<worksheet xmlns=\"" + main + "\"><sheetData>";
    for (int r = 0; r < kRows; ++r) {
        sheet += "<row r=\"" + std::to_string(r + 1) + "\">";
        // Along a row the 100 values are 0 to 99 in rotated order, so 49 cells of each row pass
        // the rule's "greater than 50". The screen sees only 40 of them: row 0 shows 0 to 39 and
        // no hit, row 5 shows 35 to 74 and 24 hits.
        for (int c = 0; c < kCols; ++c)
            sheet += "<c r=\"" + ColumnName(c) + std::to_string(r + 1) + "\"><v>" + std::to_string((r * 7 + c) % 100)
                + "</v></c>";
        sheet += "</row>";
    }
    sheet += "</sheetData>";
    // Priorities run from 1 to 500 across each band, then down: A1:J20 has 1, K1:T20 has 2, and
    // A21:J40 has 11. The last range on the screen, at row 40 and column 30 counted from zero, has
    // 24.
    int priority = 1;
    for (int r = 0; r < kRows; r += 20) {
        for (int c = 0; c < kCols; c += 10) {
            sheet += "<conditionalFormatting sqref=\"" + ColumnName(c) + std::to_string(r + 1) + ":" + ColumnName(c + 9)
                + std::to_string(r + 20) + "\"><cfRule type=\"cellIs\" dxfId=\"0\" priority=\""
                + std::to_string(priority++) + "\" operator=\"greaterThan\"><formula>50</formula></cfRule>"
                + "</conditionalFormatting>";
        }
    }
    sheet += "</worksheet>";
    // The names must agree across parts: r:id in the workbook part picks rId1 from its
    // relationships, whose targets are relative to xl/, and dxfId 0 in the rules is the one dxf of
    // the styles part. The cells hold plain numbers, so no string part is needed.
    const std::vector<std::pair<std::string, std::string>> entries = {
        { "[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
            "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
            "<Override PartName=\"/xl/styles.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/></Types>" },
        { "_rels/.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\""
                + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>" },
        { "xl/workbook.xml",
            "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel
                + "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>" },
        { "xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\""
                + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + rel
                + "/styles\" Target=\"styles.xml\"/></Relationships>" },
        { "xl/worksheets/sheet1.xml", sheet },
        { "xl/styles.xml",
            "<styleSheet xmlns=\"" + main
                + "\"><dxfs count=\"1\"><dxf><fill><patternFill><bgColor rgb=\"FFFF0000\"/></patternFill></fill>"
                  "</dxf></dxfs></styleSheet>" },
    };
    Ref<MutableArray> files = MutableArray::Create();
    for (const auto& [name, text] : entries) {
        // A view of the entry's own text; entries lives until the function returns, past the
        // writing of the archive.
        std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        files->Add(RefPtr<Object>(ZipHelper::CreateZippedFile(String::CreateFromUTF8Lossy(name).get(), bytes, true)));
    }
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1 << 20);
    ZipHelper::WriteZipFileToStream(stream.get(), files.get());
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    return Data::Create(std::span<const uint8_t>(bytes, length));
}

// Built once, at the first call. The benchmarks make that call while their clock is paused, so the
// generation is never timed. They cast the const away to suit the readers' parameters, yet the
// bytes must stay unchanged because later iterations open them again.
const Data& SharedWorkbook()
{
    static Ref<Data> data = CFWorkbook();
    return *data;
}

void BM_XLSXCFFirstScreen(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A new workbook for each iteration, so results kept in the workbook by one pass cannot
        // make the next one cheaper.
        RefPtr<Workbook> workbook
            = XLSXReaderWriter::WorkbookFromXLSXData(const_cast<Data*>(&SharedWorkbook()), nullptr, nullptr);
        Worksheet& sheet = *workbook->FindWorksheetByIndex(0);
        state.ResumeTiming();
        uint32_t set = 0;
        for (int r = 0; r < kScreenRows; ++r) {
            for (int c = 0; c < kScreenCols; ++c) {
                // The column comes before the row in this call.
                CellCFFormat* result = sheet.GetCellDisplayFormat(c, r)->GetCellCFFormat();
                set += result && (result->GetFormatsSetFlag() & 1) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(set);
        state.PauseTiming();
        // Released here, with the clock paused, because at the end of the loop body its teardown
        // would be timed. The clock has to run again before the loop takes its next step.
        workbook = nullptr;
        state.ResumeTiming();
    }
    // Cells over all iterations, divided by the time and then inverted: seconds per cell, which
    // the console shows with a suffix such as u for microseconds.
    state.counters["us_per_cell"] = benchmark::Counter(double(kScreenRows * kScreenCols) * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_XLSXCFFirstScreen)->Unit(benchmark::kMillisecond);

// The covering rule of each screen cell and kind, from priority 1 on.
template <typename Find> void PriorityScreen(benchmark::State& state, Find find)
{
    // Both lookups run through this one loop over identically prepared packages, so their times
    // differ by the find callable alone.
    for (auto _ : state) {
        state.PauseTiming();
        Ref<XLSXDocument> package = XLSXDocument::Create();
        package->ReadFromData(Ref<Data>(const_cast<Data&>(SharedWorkbook())));
        XLSXSheet& part = *package->GetXLSXWorkbook()->GetSheet(0);
        // Done before the clock starts, which keeps this preparation out of both figures.
        part.SetupXMLWorksheetDocument();
        state.ResumeTiming();
        int64_t sum = 0;
        for (int r = 0; r < kScreenRows; ++r) {
            for (int c = 0; c < kScreenCols; ++c) {
                // The priorities are summed so that the lookups have a result the compiler must
                // keep; a lookup without a rule adds -1.
                for (uint32_t kind : kKinds)
                    sum += find(part, c, r, kind);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_XLSXCFPriorityIndexed(benchmark::State& state)
{
    PriorityScreen(state, [](XLSXSheet& part, int c, int r, uint32_t kind) {
        // The answer comes back through the pointer. Starting from -1 gives a lookup that leaves
        // it untouched the same value as the baseline's miss.
        int32_t priority = -1;
        part.GetCellCFRulePriority(c, r, 0x7FFFF77F, kind, 1, &priority, nullptr);
        return priority;
    });
}
BENCHMARK(BM_XLSXCFPriorityIndexed)->Unit(benchmark::kMillisecond);

void BM_XLSXCFPriorityEveryRule(benchmark::State& state)
{
    PriorityScreen(state, [](XLSXSheet& part, int c, int r, uint32_t kind) {
        for (const Ref<XLSXCFRule>& rule : part.GetOrderedCFRules()) {
            // Matches the starting priority of 1 passed to the indexed lookup.
            if (rule->GetPriority() < 1)
                continue;
            XLSXReferences* references = part.GetXLSXReferencesFromCFRule(rule.get());
            for (uint32_t i = 0; references && i < references->GetReferenceCount(); ++i) {
                SpreadsheetReference* reference = references->GetReference(i);
                // The one-cell rectangle is tested first, so the format question is put only to a
                // rule that covers the cell. The ranges do not overlap, so at most one rule can
                // answer, whatever the order of the list.
                if (reference && reference->Intersects(c, r, c, r)
                    && (kind == 0 || part.DoesFormatTypeApply(rule.get(), kind)))
                    return rule->GetPriority();
            }
        }
        // Reached only after the whole list: a kind that the covering rule does not set costs a
        // walk over all 500 rules.
        return -1;
    });
}
BENCHMARK(BM_XLSXCFPriorityEveryRule)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
