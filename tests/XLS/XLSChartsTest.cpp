// An XLS workbook's charts as the reader makes them: embedded charts placed
// on their sheets by their drawing's anchors with the kind, series, names,
// title and values their chart substream names; chart sheets listed in the
// workbook's order; and chart substreams cut short, swollen or naming
// cells past the sheet read bounded, never a crash.

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "Engine/XLSReaderWriter/XLSSpreadsheetModifier.h"
#include "Platform/Foundation/Data.h"

#include "XLSTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using xlstest::CorpusDir;
using xlstest::FileBytes;

// Walks the drawings in order and keeps the graphics that are charts, so an index into the result
// counts charts alone. When wrappers is given it grows in step: wrappers[i] holds charts[i]. The
// pointers are plain ones into the sheet's drawings, so the workbook must outlive them.
std::vector<KelmoChartBase*> Charts(Worksheet& sheet, std::vector<SpreadsheetGraphicWrapper*>* wrappers = nullptr)
{
    std::vector<KelmoChartBase*> out;
    for (uint32_t d = 0; d < sheet.GetDrawingCount(); ++d) {
        for (uint32_t w = 0; w < sheet.GetDrawing(d)->GetGraphicWrapperCount(); ++w) {
            SpreadsheetGraphicWrapper* wrapper = sheet.GetDrawing(d)->GetGraphicWrapper(w);
            if (auto* chart = dynamic_cast<KelmoChartBase*>(wrapper->GetGraphic())) {
                out.push_back(chart);
                if (wrappers)
                    wrappers->push_back(wrapper);
            }
        }
    }
    return out;
}

// No error object is passed, so a failed read shows only as a null workbook, which callers check
// first.
RefPtr<Workbook> Read(const std::vector<uint8_t>& bytes)
{
    return XLSReaderWriter::WorkbookFromXLSData(Data::Create(bytes).get(), nullptr, nullptr);
}

// The parsed XLS document is reached through the workbook's modifier; a workbook whose modifier is
// of another class gives null.
XLSDocument* DocumentOf(Workbook& workbook)
{
    auto* modifier = DynamicCast<XLSSpreadsheetModifier>(workbook.GetSpreadsheetModifier());
    return modifier ? modifier->GetXLSDocument() : nullptr;
}

// A missing string becomes a visible mark, so a chart without a title can be compared in the same
// table as one with a title.
std::string Text(const String* text)
{
    return text ? text->UTF8() : std::string("(none)");
}

// "(empty)" stands for a slot with no series at all, while a series without a label gives Text's
// "(none)".
std::vector<std::string> SeriesNames(const KelmoChartBase& chart)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < chart.GetDataSeriesCount(); ++i)
        out.push_back(chart.GetDataSeries(i) ? Text(chart.GetDataSeries(i)->GetLabel()) : "(empty)");
    return out;
}

// A series that does not exist gives an empty list. A value missing within a series gives -1,
// which keeps the later values at their own positions.
std::vector<double> Values(const KelmoChartBase& chart, uint32_t series)
{
    std::vector<double> out;
    const KelmoDataSeries* read = chart.GetDataSeries(series);
    for (uint32_t i = 0; read && i < read->GetDataValueCount(); ++i)
        out.push_back(read->GetDataValue(i) ? read->GetDataValue(i)->GetYValue() : -1);
    return out;
}

// A null chart fails each cast and falls through to "none"; "other" is a chart that exists but is
// of none of the tested classes.
std::string Kind(const KelmoChartBase* chart)
{
    if (dynamic_cast<const KelmoBarChart*>(chart))
        return "bar";
    // Area charts share the line chart's class and differ only in GetArea, so the flag has to be
    // asked here.
    if (auto* line = dynamic_cast<const KelmoLineChart*>(chart))
        return line->GetArea() ? "area" : "line";
    if (dynamic_cast<const KelmoPieChart*>(chart))
        return "pie";
    if (dynamic_cast<const KelmoScatterChart*>(chart))
        return "scatter";
    return chart ? "other" : "none";
}

// The Workbook stream's bytes of the chart substream (BOF of type 0x20)
// that follows the sheet substream's first OBJ record.
std::vector<uint8_t> FirstEmbeddedChart(XLSDocument& document)
{
    CompoundFile* file = document.GetCompoundFile();
    uint32_t length = 0;
    Ref<String> name = String::Create(u"\\Workbook");
    const uint8_t* bytes = file ? file->GetStreamData(name.get(), &length) : nullptr;
    if (!bytes)
        return {};
    // Records are a two-byte type, a two-byte body size, both low byte first, then the body. Eight
    // bytes must remain because the test below reads the body's bytes 2 and 3, the substream type
    // of a BOF record.
    for (size_t at = 0; at + 8 <= length;) {
        const uint16_t type = uint16_t(bytes[at] | bytes[at + 1] << 8);
        const size_t size = size_t(bytes[at + 2] | bytes[at + 3] << 8);
        if (type == 0x0809 && bytes[at + 6] == 0x20 && bytes[at + 7] == 0) {
            size_t end = at;
            // Runs from the BOF through the first EOF record (0x000A), which is included. If there
            // is none, the walk ends where no whole record header is left.
            while (end + 4 <= length) {
                const uint16_t t = uint16_t(bytes[end] | bytes[end + 1] << 8);
                end += 4 + size_t(bytes[end + 2] | bytes[end + 3] << 8);
                if (t == 0x000A)
                    break;
            }
            // The last record's size may reach past the stream, so the end is clamped before the
            // bytes are copied.
            return std::vector<uint8_t>(bytes + at, bytes + std::min<size_t>(end, length));
        }
        at += 4 + size;
    }
    return {};
}

// Appends one record: type and body size as 16-bit numbers, low byte first, then the body. The
// size field holds at most 65535, so a longer body would be written with a wrapped size. Type
// 0x1033 with an empty body gives 33 10 00 00.
void Record(std::vector<uint8_t>& out, uint16_t type, const std::vector<uint8_t>& body)
{
    out.push_back(uint8_t(type));
    out.push_back(uint8_t(type >> 8));
    out.push_back(uint8_t(body.size()));
    out.push_back(uint8_t(body.size() >> 8));
    out.insert(out.end(), body.begin(), body.end());
}

TEST(XLSCharts, EmbeddedChartsPlacedWithTheSeriesTheyName)
{
    struct Case {
        const char* file;
        int32_t sheet;
        // The number of charts expected on the sheet, checked before at is used as an index.
        size_t charts;
        // Of the sheet's first chart (at) in drawing order.
        size_t at;
        const char* kind;
        const char* title;
        std::vector<std::string> names;
        std::vector<double> firstValues;
    };
    const Case cases[] = {
        // Values B1:B25 named, the used rows 1 to 15 read; no name: "Series1".
        { "SimpleChart.xls", 0, 1, 0, "bar", "(none)", { "Series1" }, { 3, 4, 5, 6, 8, 9, 2, 4, 5, 8, 5, 4, 2, 8, 8 } },
        { "WithThreeCharts.xls", 1, 2, 0, "line", "(none)", { "1st Column", "2nd Column" }, { 1, 2, 3, 4, 5, 6 } },
        { "WithThreeCharts.xls", 1, 2, 1, "pie", "Pie Chart Title Thingy", { "Series1" }, { 10, 12, 14, 9, 15, 17 } },
        // Drawn in the series' own order, not their records'.
        { "WithThreeCharts.xls", 2, 1, 0, "area", "Sheet 3 Chart with Title", { "Base Numbers", "Squares" },
            { 5, 6, 7, 8, 9, 10 } },
    };
    for (const Case& c : cases) {
        const std::string path = CorpusDir() + "/poi/spreadsheet/" + c.file;
        // The skip returns from the whole test, so one absent file also leaves out the remaining
        // cases and the category check after the loop.
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "corpus file not found: " << path;
        RefPtr<Workbook> workbook = Read(FileBytes(path));
        ASSERT_TRUE(workbook) << c.file;
        Worksheet* sheet = workbook->FindWorksheetByIndex(c.sheet);
        ASSERT_TRUE(sheet) << c.file;
        std::vector<SpreadsheetGraphicWrapper*> wrappers;
        const std::vector<KelmoChartBase*> charts = Charts(*sheet, &wrappers);
        ASSERT_EQ(charts.size(), c.charts) << c.file << " sheet " << c.sheet;
        KelmoChartBase* chart = charts[c.at];
        EXPECT_EQ(Kind(chart), c.kind) << c.file;
        EXPECT_EQ(Text(chart->GetTitle()), c.title) << c.file;
        EXPECT_EQ(SeriesNames(*chart), c.names) << c.file;
        EXPECT_EQ(Values(*chart, 0), c.firstValues) << c.file;
        // Drawn from a chart part like a package's chart.
        EXPECT_TRUE(chart->GetChartSpace()) << c.file;
        SpreadsheetGraphicWrapper* wrapper = wrappers[c.at];
        EXPECT_EQ(wrapper->GetAnchorType(), SpreadsheetGraphicWrapper::kAnchorTwoCell);
        // The comparison is strict: the chart must end in a later column, and below in a later
        // row, than it starts, which shows that both anchor corners were read.
        EXPECT_LT(wrapper->GetFromCol_(), wrapper->GetToCol_()) << c.file;
        EXPECT_LT(wrapper->GetFromRow_(), wrapper->GetToRow_()) << c.file;
        EXPECT_GT(wrapper->GetWidth(), 1) << c.file;
        EXPECT_GT(wrapper->GetHeight(), 1) << c.file;
    }
    // The categories are the cells' texts as the sheet shows them.
    const std::string path = CorpusDir() + "/poi/spreadsheet/SimpleChart.xls";
    RefPtr<Workbook> workbook = Read(FileBytes(path));
    Worksheet* sheet = workbook ? workbook->FindWorksheetByIndex(0) : nullptr;
    ASSERT_TRUE(sheet);
    // at() throws when the sheet has no chart, where an index would read past the end. The vector
    // is a temporary, but the chart belongs to the sheet and stays valid.
    KelmoChartBase* chart = Charts(*sheet).at(0);
    ASSERT_EQ(chart->GetDataCategoryCount(), 15u);
    // GetCellValue takes the column first, so this walks column A from row 0 to row 14, one
    // category for each of the 15 used rows.
    for (uint32_t row = 0; row < 15; ++row)
        EXPECT_EQ(Text(chart->GetDataCategory(row)->GetLabel()), sheet->GetCellValue(0, int32_t(row))->UTF8());
}

TEST(XLSCharts, ChartSheetsListedInTheWorkbooksOrder)
{
    struct Case {
        const char* file;
        // For each chart sheet, the number of worksheets that stand before it. In 34775.xls,
        // Chart1 and Chart2 follow one worksheet and give 1, 1; Pareto is the second worksheet, so
        // Chart3 and Chart4 give 2, 2.
        std::vector<uint32_t> after;
        const char* firstKind;
    };
    const Case cases[] = {
        { "SimpleScatterChart.xls", { 1 }, "scatter" },
        // Sheet1, Chart1, Chart2, Pareto, Chart3, Chart4, then worksheets.
        { "34775.xls", { 1, 1, 2, 2 }, "bar" },
        { "SimpleChart.xls", {}, "none" },
    };
    for (const Case& c : cases) {
        const std::string path = CorpusDir() + "/poi/spreadsheet/" + c.file;
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "corpus file not found: " << path;
        RefPtr<Workbook> workbook = Read(FileBytes(path));
        ASSERT_TRUE(workbook) << c.file;
        XLSDocument* document = DocumentOf(*workbook);
        ASSERT_TRUE(document) << c.file;
        const std::vector<XLSReaderWriter::ChartSheet> sheets = XLSReaderWriter::ReadChartSheets(*document, *workbook);
        std::vector<uint32_t> after;
        for (const XLSReaderWriter::ChartSheet& sheet : sheets) {
            after.push_back(sheet.after);
            EXPECT_GT(sheet.chart->GetDataSeriesCount(), 0u) << c.file;
        }
        EXPECT_EQ(after, c.after) << c.file;
        // A workbook without chart sheets has no front element, so null is passed instead and Kind
        // answers "none".
        EXPECT_EQ(Kind(sheets.empty() ? nullptr : sheets.front().chart.get()), c.firstKind) << c.file;
    }
}

TEST(XLSCharts, HostileChartSubstreamsReadBounded)
{
    const std::string path = CorpusDir() + "/poi/spreadsheet/SimpleChart.xls";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "corpus file not found: " << path;
    RefPtr<Workbook> workbook = Read(FileBytes(path));
    ASSERT_TRUE(workbook);
    XLSDocument* document = DocumentOf(*workbook);
    ASSERT_TRUE(document);
    // The names come from the real document and serve every substream below, so the hand-made
    // formulas resolve against the same sheets as the file's own.
    Ref<XLSFormulaNames> names = XLSFormulaNames::Create(*document);
    const std::vector<uint8_t> whole = FirstEmbeddedChart(*document);
    // Makes sure a real chart was found; with an empty substream the cutting loop would run no
    // pass and prove nothing.
    ASSERT_GT(whole.size(), 200u);
    RefPtr<KelmoChartBase> full = XLSReaderWriter::ChartFromSubstream(whole, *names, *workbook);
    ASSERT_TRUE(full);
    // Cut short anywhere: a chart of no more than the whole's, or none.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        // The span covers the first cut bytes, from none at all to one short of the whole, so cuts
        // fall inside headers and bodies as well as between records.
        RefPtr<KelmoChartBase> part
            = XLSReaderWriter::ChartFromSubstream(std::span<const uint8_t>(whole.data(), cut), *names, *workbook);
        if (part) {
            EXPECT_LE(part->GetDataSeriesCount(), full->GetDataSeriesCount()) << "cut at " << cut;
        }
    }

    // 10^4 series, each naming a whole column down to the grid's last row:
    // the series are capped and each reads the sheet's used rows alone.
    std::vector<uint8_t> swollen;
    // The smallest chart is built by hand: a BOF of type 0x20, then the Chart record. Records
    // 0x1033 and 0x1034 open and close a block, so each one opened here needs its end further
    // down.
    Record(swollen, 0x0809, { 0x00, 0x06, 0x20, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    Record(swollen, 0x1002, std::vector<uint8_t>(16, 0));
    Record(swollen, 0x1033, {});
    // BRAI values: PtgArea3d (ixti 0) B1:B65536.
    const std::vector<uint8_t> values = { 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x3B, 0x00, 0x00, 0x00, 0x00,
        0xFF, 0xFF, 0x01, 0x00, 0x01, 0x00 };
    for (int i = 0; i < 10000; ++i) {
        Record(swollen, 0x1003, std::vector<uint8_t>(12, 0));
        Record(swollen, 0x1033, {});
        // The values reference carries an 11-byte formula: token 0x3B, sheet index 0, rows 0 to
        // 0xFFFF, and column 1 as both first and last. That is the whole of column B.
        Record(swollen, 0x1051, values);
        Record(swollen, 0x1034, {});
    }
    // The chart group follows the series, and the 0x1017 record inside its block makes it a bar
    // chart. The two ends after it close the group and then the chart.
    Record(swollen, 0x1014, std::vector<uint8_t>(20, 0));
    Record(swollen, 0x1033, {});
    Record(swollen, 0x1017, { 0, 0, 150, 0, 0, 0 });
    Record(swollen, 0x1034, {});
    Record(swollen, 0x1034, {});
    Record(swollen, 0x000A, {});
    RefPtr<KelmoChartBase> many = XLSReaderWriter::ChartFromSubstream(swollen, *names, *workbook);
    ASSERT_TRUE(many);
    EXPECT_EQ(Kind(many.get()), "bar");
    // Of the 10000 series 255 are kept, so 254 is the last valid index in the next check.
    EXPECT_EQ(many->GetDataSeriesCount(), 255u);
    // The file's own series names B1:B25 and this one B1:B65536, yet both come down to the same 15
    // used rows, so even the last series kept must hold equal values.
    EXPECT_EQ(Values(*many, 254), Values(*full, 0));

    // A record type turned unknown: without its chart group's kind the
    // chart is its frame alone (no series drawn); without its Chart record
    // it is no chart.
    auto without = [&whole](uint16_t type) {
        std::vector<uint8_t> bytes(whole);
        for (size_t at = 0; at + 4 <= bytes.size();) {
            // Every record of the type is renamed to 0x0000 while its size and body stay. The walk
            // therefore remains in step, and the rest of the substream keeps its offsets.
            if (bytes[at] == uint8_t(type) && bytes[at + 1] == uint8_t(type >> 8))
                bytes[at] = bytes[at + 1] = 0x00;
            at += 4 + size_t(bytes[at + 2] | bytes[at + 3] << 8);
        }
        return bytes;
    };
    // SimpleChart.xls holds a bar chart, so 0x1017 is the record that gives its kind; for a chart
    // of another kind this change would remove nothing.
    RefPtr<KelmoChartBase> kindless = XLSReaderWriter::ChartFromSubstream(without(0x1017), *names, *workbook);
    ASSERT_TRUE(kindless);
    EXPECT_EQ(Kind(kindless.get()), "other");
    EXPECT_EQ(kindless->GetDataSeriesCount(), 0u);
    EXPECT_FALSE(XLSReaderWriter::ChartFromSubstream(without(0x1002), *names, *workbook));
}

TEST(XLSCharts, ChartsOfOneSeriesOrNone)
{
    struct Case {
        const char* file;
        int32_t sheet;
        size_t at;
        // Null means that the title is not checked for this case.
        const char* title;
        uint32_t series;
    };
    const Case cases[] = {
        // A title of no text of its own names the single series.
        { "49581.xls", 0, 1, "Series A", 1 },
        // Charts of no series: placed, their frames drawn (their titles
        // stand in records not read here).
        { "46137.xls", 0, 3, nullptr, 0 },
    };
    for (const Case& c : cases) {
        const std::string path = CorpusDir() + "/poi/spreadsheet/" + c.file;
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "corpus file not found: " << path;
        RefPtr<Workbook> workbook = Read(FileBytes(path));
        Worksheet* sheet = workbook ? workbook->FindWorksheetByIndex(c.sheet) : nullptr;
        ASSERT_TRUE(sheet) << c.file;
        const std::vector<KelmoChartBase*> charts = Charts(*sheet);
        // Index at must exist before it is used; at is 0-based, so 3 asks for at least four
        // charts.
        ASSERT_GT(charts.size(), c.at) << c.file;
        if (c.title) {
            EXPECT_EQ(Text(charts[c.at]->GetTitle()), c.title) << c.file;
        }
        EXPECT_EQ(charts[c.at]->GetDataSeriesCount(), c.series) << c.file;
    }
}

TEST(XLSCharts, ChartAnchorsPastTheSheetPlaceNothing)
{
    const std::string path = CorpusDir() + "/poi/spreadsheet/SimpleChart.xls";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "corpus file not found: " << path;
    const std::vector<uint8_t> good = FileBytes(path);
    // The header of the drawing's client anchor record: version and instance 0, type 0xF010 low
    // byte first, then a 32-bit body length of 0x12 = 18 bytes.
    static const uint8_t kHeader[] = { 0x00, 0x00, 0x10, 0xF0, 0x12, 0x00, 0x00, 0x00 };
    // Searches the raw file bytes rather than a parsed stream, and takes the first match.
    auto anchor = std::search(good.begin(), good.end(), std::begin(kHeader), std::end(kHeader));
    ASSERT_NE(anchor, good.end());
    // Steps over the eight header bytes to the anchor's body, which is what the edits below
    // receive.
    const size_t at = size_t(anchor - good.begin()) + sizeof kHeader;
    struct Case {
        const char* name;
        // Edits the 18-byte body in place. After two flag bytes come 16-bit fields: left column at
        // 2, top row at 6 with its offset at 8, right column at 10, bottom row at 14 with its
        // offset at 16. Bytes beyond index 17 belong to the next record.
        void (*lie)(uint8_t* anchor);
        size_t charts;
    };
    // The first case changes nothing and shows that the unedited bytes do place a chart. The last
    // one copies the top row and its offset over the bottom ones, so the anchor starts and ends at
    // the same height.
    const Case cases[] = {
        { "as read", [](uint8_t*) {}, 1 },
        { "columns past the grid", [](uint8_t* a) { a[2] = a[3] = a[10] = a[11] = 0xFF; }, 0 },
        { "rows past the grid", [](uint8_t* a) { a[6] = a[7] = a[14] = a[15] = 0xFF; }, 0 },
        { "no height", [](uint8_t* a) { a[14] = a[6], a[15] = a[7], a[16] = a[8], a[17] = a[9]; }, 0 },
    };
    for (const Case& c : cases) {
        // Each case edits a fresh copy, so one change cannot carry over into the next. The length
        // stays the same, and with it every offset in the compound file.
        std::vector<uint8_t> bytes = good;
        c.lie(bytes.data() + at);
        RefPtr<Workbook> workbook = Read(bytes);
        ASSERT_TRUE(workbook) << c.name;
        Worksheet* sheet = workbook->FindWorksheetByIndex(0);
        ASSERT_TRUE(sheet) << c.name;
        EXPECT_EQ(Charts(*sheet).size(), c.charts) << c.name;
        // The cells are read all the same.
        EXPECT_EQ(sheet->GetCellValue(1, 0)->UTF8(), "3") << c.name;
    }
}

} // namespace
} // namespace kelmo
