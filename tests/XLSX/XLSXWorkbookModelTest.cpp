// XLSX workbooks in the model: values read lazily from cell records,
// formats from the styles part, the worksheet set-up, edits mirrored into
// the package, saves and new workbooks.

#include "XLSXTestSupport.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Formats/CellFontFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formats/CellTextRuns.h"
#include "Engine/Spreadsheet/CellUnformattedValue.h"
#include "Engine/Spreadsheet/CSV/SpreadsheetCSV.h"
#include "Engine/Spreadsheet/SpreadsheetHyperlink.h"
#include "Engine/Spreadsheet/SpreadsheetSearch.h"
#include "Engine/Spreadsheet/Formula/DependencyGraph.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/SpreadsheetBase/SheetLimits.h"
#include "Engine/XLSX/XLSXTextEscapes.h"
#include "Engine/XLSXReaderWriter/LowLevelXLSXCell.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include "Platform/Foundation/Unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace kelmo::xlsxtest {

namespace {

struct OpenBook {
    Ref<XLSXDocument> package;
    Ref<Workbook> workbook;
};

OpenBook Open(const Entries& entries, bool readOnly = false)
{
    Ref<Data> zip = MakeZip(entries);
    Ref<XLSXDocument> package = ReadPackage(*zip);
    RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXDocument(*package, readOnly);
    EXPECT_TRUE(workbook);
    return { package, workbook ? workbook.releaseNonNull() : Workbook::Create() };
}

std::string CSVOf(Worksheet& sheet, SpreadsheetCSV::Values values = SpreadsheetCSV::Values::Displayed)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(0);
    EXPECT_TRUE(SpreadsheetCSV::WriteWorksheetToCSVStream(sheet, *stream.get(), values));
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

// Adds a styles part of the given body (numFmts, fonts, ... cellXfs).
void AddStylesPart(Entries& entries, const std::string& body)
{
    for (auto& [name, text] : entries) {
        if (name == "[Content_Types].xml")
            text.insert(text.find("</Types>"),
                R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)");
        if (name == "xl/_rels/workbook.xml.rels")
            text.insert(text.find("</Relationships>"),
                std::string("<Relationship Id=\"rId200\" Type=\"") + kRel + "/styles\" Target=\"styles.xml\"/>");
    }
    entries.push_back({ "xl/styles.xml",
        std::string(R"(<?xml version="1.0" encoding="UTF-8"?><styleSheet xmlns=")") + kMain + "\">" + body
            + "</styleSheet>" });
}

std::string Value(Worksheet& sheet, int32_t col, int32_t row)
{
    return sheet.GetCell(col, row) ? sheet.GetCellValue(col, row)->UTF8() : std::string("<none>");
}

std::string SheetXML(const Data& saved, int n = 1)
{
    return EntriesOf(saved)["xl/worksheets/sheet" + std::to_string(n) + ".xml"];
}

// Each place a search finds, "row,col+offset" a line.
std::string SearchOf(Worksheet& sheet, const char* text)
{
    Ref<SpreadsheetSearchResults> results = SpreadsheetSearch::Search(&sheet, String::CreateFromUTF8(text).get());
    std::string out;
    for (uint32_t i = 0; i < results->GetResultCount(); ++i) {
        SpreadsheetSearchResult* found = results->GetSpreadsheetResultAt(i);
        out += std::to_string(found->m_uiRow) + "," + std::to_string(found->m_uiCol) + "+"
            + std::to_string(found->m_uiOffset) + "\n";
    }
    return out;
}

// What the cells view shows of each cell the sheet holds, row by row in
// readings: type, formats, display and edit texts, formula state, and the
// places the dependency graph gives before and after it; each cell's
// display format is made, as the view makes it for conditional formats.
std::string CellsOf(Workbook& workbook, Worksheet& sheet)
{
    DependencyGraph& graph = workbook.GetDependencyGraph();
    auto name = [](Worksheet* where) { return where && where->GetName_() ? where->GetName_()->UTF8() : ""; };
    std::string out;
    for (int32_t row = 0; row < sheet.GetRowExtent(); ++row) {
        WorksheetRow* rowObject = sheet.GetRow_(row);
        if (!rowObject)
            continue;
        const Worksheet::RowReading reading(sheet, row);
        for (const auto& slot : rowObject->GetOccupiedCells()) {
            Cell* cell = slot.second.get();
            if (!cell)
                continue;
            const int32_t col = int32_t(slot.first);
            out += std::to_string(row) + "," + std::to_string(col) + " " + std::to_string(cell->GetCellType_()) + " "
                + std::to_string(cell->GetFormatIndex()) + " " + std::to_string(cell->GetNewFormatIndex()) + " ["
                + sheet.GetCellValue(col, row)->UTF8() + "] [" + sheet.GetEditString(col, row)->UTF8() + "] "
                + std::to_string(cell->GetFormulaState());
            CellDisplayFormat* display = sheet.GetCellDisplayFormat(col, row);
            out += display && display->GetCellCFFormat() ? " cf" : "";
            for (const DependencyGraph::Area& area : graph.GetPrecedents(&sheet, col, row))
                out += " <" + name(area.sheet) + "!" + std::to_string(area.col1) + "," + std::to_string(area.row1) + ":"
                    + std::to_string(area.col2) + "," + std::to_string(area.row2);
            for (const DependencyGraph::Place& place : graph.GetDependents(&sheet, col, row))
                out += " >" + name(place.sheet) + "!" + std::to_string(place.col) + "," + std::to_string(place.row);
            out += "\n";
        }
    }
    return out;
}

} // namespace

TEST(XLSXWorkbookModel, CellRecordsBecomeModelValuesOnFirstUse)
{
    // Each case: the "c" element at A1 -> cell type and displayed value.
    struct Case {
        const char* cell;
        int32_t type;
        const char* shown;
    };
    const Case cases[] = {
        { R"(<c r="A1" t="s"><v>3</v></c>)", 1, "fourth" },
        { R"(<c r="A1" t="str"><v>00123</v></c>)", 1, "00123" },
        { R"(<c r="A1" t="str"><v>1/2</v></c>)", 1, "1/2" },
        { R"(<c r="A1"><v>2.5</v></c>)", 2, "2.5" },
        { R"(<c r="A1" t="n"><v></v></c>)", 0, "" },
        { R"(<c r="A1" t="b"><v>1</v></c>)", 6, "TRUE" },
        { R"(<c r="A1" t="e"><v>#DIV/0!</v></c>)", 7, "#DIV/0!" },
        { R"(<c r="A1" t="inlineStr"><is><t>a_x000D_b</t></is></c>)", 1, "a\rb" },
        { R"(<c r="A1" t="inlineStr"/>)", 0, "" },
        { R"(<c r="A1" t="d"><v>2024-01-01T12:00:00</v></c>)", 2, "45292.5" },
        { R"(<c r="A1" t="d"><v>not a date</v></c>)", 7, "#VALUE!" },
        { R"(<c r="A1" t="weird"><v>=1+1</v></c>)", 1, "=1+1" },
        { R"(<c r="A1" s="0"/>)", 0, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        OpenBook book = Open(
            MakeWorkbookEntries({ { "S", std::string("<sheetData><row r=\"1\">") + c.cell + "</row></sheetData>" } },
                "<si><t>first</t></si><si><t>second</t></si><si><t>third</t></si><si><t>fourth</t></si>"));
        Worksheet& sheet = *book.workbook->FindWorksheetByIndex(0);
        Cell* cell = sheet.GetCell(0, 0);
        ASSERT_TRUE(cell);
        // Nothing is read before the first use.
        EXPECT_FALSE(cell->GetValueSet());
        EXPECT_EQ(cell->GetCellType_(), c.type);
        EXPECT_EQ(Value(sheet, 0, 0), c.shown);
    }
}

TEST(XLSXWorkbookModel, FormulasSharedFollowersAndStoredResults)
{
    OpenBook book = Open(MakeWorkbookEntries({ { "S",
        "<sheetData>"
        R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f t="shared" ref="B1:B3" si="0">A1*2</f><v>2</v></c>)"
        R"(<c r="C1"><f t="shared" ref="C1:C2" si="1">COUNT($D:$D)+A$1+A1</f></c></row>)"
        R"(<row r="2"><c r="A2"><v>5</v></c><c r="B2"><f t="shared" si="0"/><v>99</v></c>)"
        R"(<c r="C2"><f t="shared" si="1"/></c></row>)"
        R"(<row r="3"><c r="A3"><v>7</v></c><c r="B3"><f t="shared" si="0"/></c></row>)"
        R"(<row r="4"><c r="B4"><f>SUM(Sheet9:Sheet3!A1)</f><v>13</v></c></row>)"
        "</sheetData>" } }));
    Worksheet& sheet = *book.workbook->FindWorksheetByIndex(0);
    EXPECT_EQ(sheet.GetEditString(1, 1)->UTF8(), "=A2*2");
    EXPECT_EQ(sheet.GetEditString(1, 2)->UTF8(), "=A3*2");
    // Whole columns and fixed rows stay where they are.
    EXPECT_EQ(sheet.GetEditString(2, 1)->UTF8(), "=COUNT($D:$D)+A$1+A2");
    EXPECT_EQ(Value(sheet, 1, 1), "10");
    EXPECT_EQ(Value(sheet, 1, 2), "14");
    // The stored result, as the file has it (even a stale one), and none
    // where the file stores none.
    auto stored = [&](int32_t col, int32_t row) {
        auto* link = dynamic_cast<LowLevelXLSXCell*>(sheet.GetCell(col, row)->GetLowLevelCell());
        RefPtr<Cell> result = link ? link->CreateStoredResultCell() : nullptr;
        return result ? result->GetValueString()->UTF8() : std::string("<none>");
    };
    EXPECT_EQ(stored(1, 1), "99");
    EXPECT_EQ(stored(1, 2), "<none>");
    // A formula the grammar does not take keeps its stored result.
    EXPECT_EQ(stored(1, 3), "13");
}

TEST(XLSXWorkbookModel, StoredResultsShownWhileTheWorkbookAsks)
{
    OpenBook book = Open(MakeWorkbookEntries({ { "S",
        "<sheetData>"
        R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f>A1*2</f><v>99</v></c><c r="C1"><f>A1+1</f></c>)"
        R"(<c r="D1"><f>SUM(Sheet9:Sheet3!A1)</f><v>13</v></c><c r="E1" t="e"><f>A1/0</f><v>#DIV/0!</v></c>)"
        R"(<c r="F1" t="b"><f>A1=1</f><v>0</v></c><c r="G1" t="str"><f>"x"&amp;A1</f><v>old</v></c></row>)"
        "</sheetData>" } }));
    Workbook& workbook = *book.workbook;
    Worksheet& sheet = *workbook.FindWorksheetByIndex(0);
    auto csv = [&](SpreadsheetCSV::Values values) {
        Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(0);
        EXPECT_TRUE(SpreadsheetCSV::WriteWorksheetToCSVStream(sheet, *stream.get(), values));
        uint32_t length = 0;
        const uint8_t* bytes = stream->GetBytes(&length);
        return std::string(reinterpret_cast<const char*>(bytes), length);
    };
    // Off by default: every formula computed now.
    EXPECT_FALSE(workbook.GetShowStoredResults());
    EXPECT_EQ(sheet.GetShownCell(1, 0).get(), sheet.GetCell(1, 0));
    EXPECT_EQ(Value(sheet, 1, 0), "2");
    EXPECT_EQ(Value(sheet, 5, 0), "TRUE");
    EXPECT_EQ(Value(sheet, 6, 0), "x1");

    workbook.SetShowStoredResults(true);
    // The file's results, stale ones too, through the back-end's record;
    // a formula without one is computed.
    RefPtr<Cell> shown = sheet.GetShownCell(1, 0);
    ASSERT_TRUE(shown);
    EXPECT_NE(shown.get(), sheet.GetCell(1, 0));
    EXPECT_EQ(sheet.GetShownCell(2, 0).get(), sheet.GetCell(2, 0));
    EXPECT_EQ(sheet.GetShownCell(0, 0).get(), sheet.GetCell(0, 0));
    EXPECT_EQ(Value(sheet, 1, 0), "99");
    EXPECT_EQ(Value(sheet, 2, 0), "2");
    EXPECT_EQ(Value(sheet, 3, 0), "13");
    EXPECT_EQ(Value(sheet, 4, 0), "#DIV/0!");
    EXPECT_EQ(Value(sheet, 5, 0), "FALSE");
    EXPECT_EQ(Value(sheet, 6, 0), "old");
    EXPECT_EQ(csv(SpreadsheetCSV::Values::Displayed), "\"1\",\"99\",\"2\",\"13\",\"#DIV/0!\",\"FALSE\",\"old\"\r\n");
    EXPECT_EQ(csv(SpreadsheetCSV::Values::Unformatted), "\"1\",\"99\",\"2\",\"13\",\"#DIV/0!\",\"FALSE\",\"old\"\r\n");
    const CellUnformattedValue logical = CellUnformattedValue::Of(*sheet.GetShownCell(5, 0));
    EXPECT_EQ(logical.kind, CellUnformattedValue::Kind::Logical);
    EXPECT_FALSE(logical.logical);

    workbook.SetShowStoredResults(false);
    // The formula this engine does not parse shows the file's result, and
    // the record keeps its text.
    EXPECT_EQ(csv(SpreadsheetCSV::Values::Displayed), "\"1\",\"2\",\"2\",\"13\",\"#DIV/0!\",\"TRUE\",\"x1\"\r\n");
    RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(workbook, nullptr);
    ASSERT_TRUE(saved);
    EXPECT_NE(SheetXML(*saved).find("<f>SUM(Sheet9:Sheet3!A1)</f><v>13</v>"), std::string::npos) << SheetXML(*saved);

    // A model cell without a back-end record shows itself.
    Ref<Workbook> plain = Workbook::Create();
    Worksheet* other = plain->CreateEmptyWorksheet(S("S").get());
    other->SetCellValue(0, 0, S("=1+1").get(), nullptr);
    plain->SetShowStoredResults(true);
    EXPECT_EQ(other->GetShownCell(0, 0).get(), other->GetCell(0, 0));
    EXPECT_EQ(Value(*other, 0, 0), "2");
}

TEST(XLSXWorkbookModel, AShownCellsScopeMakesEachStoredResultOnce)
{
    OpenBook book = Open(MakeWorkbookEntries({ { "S",
        "<sheetData>"
        R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f>A1*2</f><v>99</v></c><c r="C1"><f>A1+1</f></c></row>)"
        R"(<row r="2"><c r="B2"><f>A1*3</f><v>7</v></c></row>)"
        "</sheetData>" } }));
    book.workbook->SetShowStoredResults(true);
    Worksheet& sheet = *book.workbook->FindWorksheetByIndex(0);
    // Without a scope each ask makes a new result cell.
    EXPECT_NE(sheet.GetShownCell(1, 0).get(), sheet.GetShownCell(1, 0).get());
    RefPtr<Cell> first, inner;
    {
        Worksheet::ShownCellsScope outer(sheet);
        first = sheet.GetShownCell(1, 0);
        ASSERT_TRUE(first);
        EXPECT_NE(first.get(), sheet.GetCell(1, 0));
        EXPECT_EQ(sheet.GetShownCell(1, 0).get(), first.get());
        // Each place keeps its own; a place without a stored result, or
        // without a cell, shows as before.
        RefPtr<Cell> below = sheet.GetShownCell(1, 1);
        ASSERT_TRUE(below);
        EXPECT_NE(below.get(), first.get());
        EXPECT_EQ(below->GetValueString()->View(), u"7");
        EXPECT_EQ(sheet.GetShownCell(2, 0).get(), sheet.GetCell(2, 0));
        EXPECT_EQ(sheet.GetShownCell(5, 5).get(), nullptr);
        EXPECT_EQ(sheet.GetCellValue(1, 0)->View(), u"99");
        {
            Worksheet::ShownCellsScope nested(sheet);
            inner = sheet.GetShownCell(1, 0);
        }
        // The outer scope still keeps its cells.
        EXPECT_EQ(inner.get(), first.get());
        EXPECT_EQ(sheet.GetShownCell(1, 0).get(), first.get());
    }
    // Once the last scope ends, the next ask makes a new one again.
    EXPECT_NE(sheet.GetShownCell(1, 0).get(), first.get());
    EXPECT_EQ(sheet.GetCellValue(1, 0)->View(), u"99");
}

TEST(XLSXWorkbookModel, StoredResultsFormatAsTheirCells)
{
    // Column B's own style is General: a stored result that lost its cell's
    // style would show as the column's.
    Entries entries = MakeWorkbookEntries({ { "S",
        R"(<cols><col min="2" max="2" width="10" style="0"/></cols><sheetData><row r="1"><c r="A1"><v>149</v></c>)"
        R"(<c r="B1" s="1"><f>A1/543</f><v>0.27440147329650094</v></c>)"
        R"(<c r="C1" s="2"><f>SUM((A1,A1))</f><v>298</v></c>)"
        R"(<c r="D1" s="1" t="str"><f>"x"&amp;A1</f><v>x149</v></c><c r="E1"><f>A1*2</f><v>298</v></c></row></sheetData>)" } });
    AddStylesPart(entries,
        R"(<numFmts count="2"><numFmt numFmtId="164" formatCode="0.0%"/><numFmt numFmtId="165" formatCode="#,##0.00"/></numFmts>)"
        R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
        R"(<fills count="1"><fill><patternFill patternType="none"/></fill></fills><borders count="1"><border/></borders>)"
        R"(<cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)"
        R"(<xf numFmtId="164" fontId="0" fillId="0" borderId="0" applyNumberFormat="1"/>)"
        R"(<xf numFmtId="165" fontId="0" fillId="0" borderId="0" applyNumberFormat="1"/></cellXfs>)");
    OpenBook book = Open(entries);
    Worksheet& sheet = *book.workbook->FindWorksheetByIndex(0);
    const std::string computed = CSVOf(sheet);
    EXPECT_EQ(computed, "\"149\",\"27.4%\",\"298.00\",\"x149\",\"298\"\r\n");
    // The file's results show as the computed ones do; the unformatted
    // values stay the stored numbers.
    book.workbook->SetShowStoredResults(true);
    EXPECT_EQ(CSVOf(sheet), computed);
    EXPECT_EQ(CSVOf(sheet, SpreadsheetCSV::Values::Unformatted),
        "\"149\",\"0.27440147329650094\",\"298\",\"x149\",\"298\"\r\n");
    RefPtr<Cell> shown = sheet.GetShownCell(1, 0);
    ASSERT_TRUE(shown);
    EXPECT_NE(shown.get(), sheet.GetCell(1, 0));
    EXPECT_EQ(shown->GetFormat(), sheet.GetCell(1, 0)->GetFormat());
}

TEST(XLSXWorkbookModel, AColourSectionsFontStaysWhileTheCellIsFirstRead)
{
    // The colour comes from the cell's value; reading it first sets the cell
    // up, which clears the display format's components: a font handed out
    // stays the one answered next.
    Entries entries = MakeWorkbookEntries({ { "S",
        R"(<sheetData><row r="1"><c r="A1"><v>2</v></c><c r="B1" s="1"><f>-A1</f><v>-2</v></c></row></sheetData>)" } });
    AddStylesPart(entries,
        R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="0.0;[Red]-0.0"/></numFmts>)"
        R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
        R"(<fills count="1"><fill><patternFill patternType="none"/></fill></fills><borders count="1"><border/></borders>)"
        R"(<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)"
        R"(<xf numFmtId="164" fontId="0" fillId="0" borderId="0" applyNumberFormat="1"/></cellXfs>)");
    for (bool stored : { false, true }) {
        SCOPED_TRACE(stored);
        OpenBook book = Open(entries);
        book.workbook->SetShowStoredResults(stored);
        Worksheet& sheet = *book.workbook->FindWorksheetByIndex(0);
        CellDisplayFormat* display = sheet.GetCellDisplayFormat(1, 0);
        ASSERT_TRUE(display);
        CellFontFormat* first = display->GetFontFormat();
        ASSERT_TRUE(first);
        CellFontFormat* again = display->GetFontFormat();
        EXPECT_EQ(first, again);
        EXPECT_EQ(first->GetTextColor_(), again->GetTextColor_());
        EXPECT_EQ(Value(sheet, 1, 0), "-2.0");
    }
}

TEST(XLSXWorkbookModel, ReadOnlyOpensMakeARowsCellsWhenAskedAndLetReadOnesGo)
{
    const Entries entries = MakeWorkbookEntries(
        { { "S",
            "<sheetData>"
            R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1"><v>2.5</v></c><c r="D1"><f>C1*2</f><v>5</v></c></row>)"
            R"(<row r="2" ht="30" customHeight="1"><c r="A2" t="b"><v>1</v></c><c r="XFD2"><v>7</v></c></row>)"
            R"(<row r="3"><c r="B3"><f>SUM(C1:C1)+A9</f><v>2.5</v></c></row>)"
            R"(<row r="5"><c r="A5" t="s"><v>1</v></c></row>)"
            "</sheetData>" } },
        "<si><t>first</t></si><si><t>second</t></si>");
    OpenBook whole = Open(entries);
    OpenBook lazy = Open(entries, true);
    Worksheet& sheet = *lazy.workbook->FindWorksheetByIndex(0);
    Worksheet& wholeSheet = *whole.workbook->FindWorksheetByIndex(0);
    // Rows and their sizes are there; cells not made yet, the columns as
    // wide as the cells would make them.
    for (int32_t row : { 0, 1, 2, 4 }) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(sheet.GetRow_(row));
        EXPECT_TRUE(sheet.GetRow_(row)->HasSource());
        EXPECT_FALSE(sheet.GetRow_(row)->CellsMade());
    }
    EXPECT_EQ(sheet.GetRow_(1)->GetHeight(), wholeSheet.GetRow_(1)->GetHeight());
    EXPECT_EQ(sheet.GetRowExtent(), wholeSheet.GetRowExtent());
    EXPECT_EQ(sheet.GetColCount(), wholeSheet.GetColCount());

    // Written through row readings, every row is unmade again (a formula
    // shown by its stored result is never read, nor what it names).
    lazy.workbook->SetShowStoredResults(true);
    whole.workbook->SetShowStoredResults(true);
    EXPECT_EQ(CSVOf(sheet), CSVOf(wholeSheet));
    for (int32_t row : { 0, 1, 2, 4 })
        EXPECT_FALSE(sheet.GetRow_(row)->CellsMade()) << row;

    // A row asked for outside a reading keeps its cells; a cell read before
    // a reading keeps its value after it, and its row its cells.
    ASSERT_TRUE(sheet.GetCell(0, 0));
    EXPECT_TRUE(sheet.GetRow_(0)->CellsMade());
    EXPECT_EQ(sheet.GetCellValue(0, 0)->UTF8(), "first");
    {
        const Worksheet::RowReading reading(sheet, 0);
        EXPECT_EQ(sheet.GetCellValue(2, 0)->UTF8(), "2.5");
    }
    EXPECT_TRUE(sheet.GetRow_(0)->CellsMade());
    EXPECT_TRUE(sheet.GetCell(0, 0)->GetValueSet());
    EXPECT_FALSE(sheet.GetCell(2, 0)->GetValueSet());
    // A cell someone holds keeps its row's cells.
    {
        RefPtr<Cell> held;
        {
            const Worksheet::RowReading reading(sheet, 4);
            held = sheet.GetCell(0, 4);
        }
        EXPECT_TRUE(sheet.GetRow_(4)->CellsMade());
    }
    // A reading lets go only the cells it made: a row made before it may
    // have lent its cells out.
    {
        const Worksheet::RowReading reading(sheet, 4);
        EXPECT_EQ(sheet.GetCellValue(0, 4)->UTF8(), "second");
    }
    EXPECT_TRUE(sheet.GetRow_(4)->CellsMade());
    {
        const Worksheet::RowReading reading(sheet, 1);
        EXPECT_EQ(sheet.GetCellValue(0, 1)->UTF8(), "TRUE");
    }
    EXPECT_FALSE(sheet.GetRow_(1)->CellsMade());

    // Every view is the same from both opens, formulas computed or not;
    // a formula computed reads the rows it names, which stay made.
    for (bool stored : { false, true }) {
        SCOPED_TRACE(stored);
        lazy.workbook->SetShowStoredResults(stored);
        whole.workbook->SetShowStoredResults(stored);
        EXPECT_EQ(CSVOf(sheet), CSVOf(wholeSheet));
        EXPECT_EQ(
            CSVOf(sheet, SpreadsheetCSV::Values::Unformatted), CSVOf(wholeSheet, SpreadsheetCSV::Values::Unformatted));
    }
    EXPECT_EQ(sheet.GetRowCount(), wholeSheet.GetRowCount());
    EXPECT_TRUE(sheet.GetRow_(0)->CellsMade());
    // Changing a row's slots makes its cells first; the row is the model's
    // from then on.
    sheet.GetRow_(1)->InsertSlots(0, 1, SpreadsheetLimits::kMaxSheetCols);
    EXPECT_FALSE(sheet.GetRow_(1)->HasSource());
    EXPECT_TRUE(sheet.GetCell(1, 1));
    EXPECT_FALSE(sheet.GetCell(0, 1));
}

TEST(XLSXWorkbookModel, ReadOnlyOpensOfOddRowsShowWhatWholeOpensShow)
{
    // Cells out of column order, two records for one column, and a row
    // given twice: the rows made when asked end as a whole read leaves them.
    const char* sheets[] = {
        R"(<row r="1"><c r="C1"><v>3</v></c><c r="A1"><v>1</v></c></row>)",
        R"(<row r="1"><c r="B1"><v>1</v></c><c r="B1"><v>2</v></c><c r="A1"><v>0</v></c></row>)",
        R"(<row r="2"><c r="A2"><v>1</v></c></row><row r="2"><c r="D2"><v>4</v></c></row>)",
    };
    for (const char* rows : sheets) {
        SCOPED_TRACE(rows);
        const Entries entries = MakeWorkbookEntries({ { "S", std::string("<sheetData>") + rows + "</sheetData>" } });
        OpenBook whole = Open(entries);
        OpenBook lazy = Open(entries, true);
        Worksheet& sheet = *lazy.workbook->FindWorksheetByIndex(0);
        Worksheet& wholeSheet = *whole.workbook->FindWorksheetByIndex(0);
        EXPECT_EQ(sheet.GetColCount(), wholeSheet.GetColCount());
        EXPECT_EQ(sheet.GetRowCount(), wholeSheet.GetRowCount());
        EXPECT_EQ(CSVOf(sheet), CSVOf(wholeSheet));
        // Made outside a reading, the cells are the same too.
        for (int32_t row = 0; row < 2; ++row) {
            for (int32_t col = 0; col < 5; ++col)
                EXPECT_EQ(Value(sheet, col, row), Value(wholeSheet, col, row)) << col << "," << row;
        }
    }
}

TEST(XLSXWorkbookModel, ReadOnlySearchesAndGraphsLetTheirRowsGo)
{
    // Rows 1-3 hold values, row 4 a formula over them and row 5 one over
    // another sheet.
    const Entries entries
        = MakeWorkbookEntries({ { "S",
                                    "<sheetData>"
                                    R"(<row r="1"><c r="A1"><v>12</v></c><c r="B1" t="s"><v>0</v></c></row>)"
                                    R"(<row r="2"><c r="A2"><v>2</v></c></row>)"
                                    R"(<row r="3"><c r="A3" t="s"><v>1</v></c></row>)"
                                    R"(<row r="4"><c r="A4"><f>SUM(A1:A2)</f><v>14</v></c></row>)"
                                    R"(<row r="5"><c r="A5"><f>T!A1+1</f><v>1</v></c></row>)"
                                    "</sheetData>" },
                                  { "T", R"(<sheetData><row r="1"><c r="A1"><v>0</v></c></row></sheetData>)" } },
            "<si><t>one two</t></si><si><t>two</t></si>");
    OpenBook whole = Open(entries);
    OpenBook lazy = Open(entries, true);
    // Formulas shown by their stored results read no other row.
    whole.workbook->SetShowStoredResults(true);
    lazy.workbook->SetShowStoredResults(true);
    Worksheet& sheet = *lazy.workbook->FindWorksheetByIndex(0);
    Worksheet& wholeSheet = *whole.workbook->FindWorksheetByIndex(0);
    auto made = [&](Worksheet& where) {
        std::string rows;
        for (int32_t row = 0; row < where.GetRowExtent(); ++row)
            rows += where.GetRow_(row) && where.GetRow_(row)->CellsMade() ? "1" : "0";
        return rows;
    };

    EXPECT_EQ(SearchOf(sheet, "two"), "0,1+4\n2,0+0\n");
    EXPECT_EQ(SearchOf(sheet, "two"), SearchOf(wholeSheet, "two"));
    EXPECT_EQ(SearchOf(sheet, "1"), SearchOf(wholeSheet, "1"));
    EXPECT_EQ(made(sheet), "00000");

    // The graph keeps places: the value rows go again, the formula rows
    // stay made (their cells hold the parsed formulas).
    lazy.workbook->GetDependencyGraph();
    EXPECT_EQ(made(sheet), "00011");
    EXPECT_EQ(made(*lazy.workbook->FindWorksheetByIndex(1)), "0");
    const std::string cells = CellsOf(*lazy.workbook, sheet);
    EXPECT_EQ(cells, CellsOf(*whole.workbook, wholeSheet));
    EXPECT_NE(cells.find("3,0 2 0 4294967295 [14] [=SUM(A1:A2)] 0 <S!0,0:0,1"), std::string::npos) << cells;
    EXPECT_NE(cells.find("0,0 2 0 4294967295 [12] [12] -1 >S!0,3"), std::string::npos) << cells;
    EXPECT_NE(cells.find("4,0 2 0 4294967295 [1] [='T'!A1+1] 0 <T!0,0:0,0"), std::string::npos) << cells;
    // Showing a formula's value first looks for formula cells among the
    // cells it names, outside any reading: those rows stay made, the
    // others go again.
    EXPECT_EQ(made(sheet), "11011");
}

TEST(XLSXWorkbookModel, CorpusWorkbooksShowTheSameFromAReadOnlyOpen)
{
    int sheets = 0;
    const bool found = ForEachCorpusWorkbook([&](const std::string& name, const Data& bytes, XLSXDocument&) {
        Ref<XLSXDocument> wholePackage = XLSXDocument::Create();
        Ref<XLSXDocument> lazyPackage = XLSXDocument::Create();
        if (!wholePackage->ReadFromData(Ref<Data>(const_cast<Data&>(bytes)))
            || !lazyPackage->ReadFromData(Ref<Data>(const_cast<Data&>(bytes))))
            return;
        RefPtr<Workbook> whole = XLSXReaderWriter::WorkbookFromXLSXDocument(*wholePackage);
        RefPtr<Workbook> lazy = XLSXReaderWriter::WorkbookFromXLSXDocument(*lazyPackage, true);
        ASSERT_EQ(bool(whole), bool(lazy)) << name;
        if (!whole)
            return;
        whole->SetShowStoredResults(true);
        lazy->SetShowStoredResults(true);
        ASSERT_EQ(whole->GetWorksheetCount(), lazy->GetWorksheetCount());
        for (uint32_t i = 0; i < whole->GetWorksheetCount(); ++i) {
            SCOPED_TRACE(name + " sheet " + std::to_string(i));
            Worksheet& lazySheet = *lazy->FindWorksheetByIndex(i);
            Worksheet& wholeSheet = *whole->FindWorksheetByIndex(i);
            EXPECT_EQ(CSVOf(lazySheet), CSVOf(wholeSheet));
            // The search and the cells view, graph marks included.
            EXPECT_EQ(SearchOf(lazySheet, "e"), SearchOf(wholeSheet, "e"));
            EXPECT_EQ(CellsOf(*lazy, lazySheet), CellsOf(*whole, wholeSheet));
            ++sheets;
        }
    });
    if (!found)
        GTEST_SKIP() << "no corpus";
    EXPECT_GT(sheets, 200);
}

TEST(XLSXWorkbookModel, FormatsFromTheStylesPart)
{
    Entries entries = MakeWorkbookEntries({ { "S",
        R"(<sheetData><row r="1"><c r="A1" s="1"><v>45292</v></c><c r="B1" s="2"><v>45292</v></c>)"
        R"(<c r="C1" s="3"><v>0.5</v></c><c r="D1" s="4"><v>1</v></c><c r="E1" s="99"><v>3</v></c></row></sheetData>)" } });
    AddStylesPart(entries,
        R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="0.000"/></numFmts>)"
        R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
        R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"><fgColor rgb="FFFF0000"/></patternFill></fill></fills>)"
        R"(<borders count="1"><border/></borders>)"
        R"(<cellXfs count="5"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)"
        // No apply flags (as some writers do): the ids count.
        R"(<xf numFmtId="14" fontId="0" fillId="1" borderId="0"/>)"
        // An explicit "0" leaves the number format out.
        R"(<xf numFmtId="14" fontId="0" fillId="0" borderId="0" applyNumberFormat="0"/>)"
        R"(<xf numFmtId="164" fontId="0" fillId="0" borderId="0"/>)"
        // An id with neither a numFmt nor a built-in code.
        R"(<xf numFmtId="163" fontId="0" fillId="0" borderId="0"/></cellXfs>)");
    OpenBook book = Open(entries);
    Worksheet& sheet = *book.workbook->FindWorksheetByIndex(0);
    struct Case {
        int32_t col;
        bool hasNumberFormat;
        const char* shown;
    };
    const Case cases[] = { { 0, true, "1/1/2024" }, { 1, false, "45292" }, { 2, true, "0.500" }, { 3, false, "1" },
        { 4, false, "3" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        CellFormat* format = sheet.GetCell(c.col, 0)->GetFormat();
        EXPECT_EQ(format && format->GetNumberFormat(), c.hasNumberFormat);
        // The date's text depends on the locale's date order.
        if (c.col != 0) {
            EXPECT_EQ(Value(sheet, c.col, 0), c.shown);
        }
    }
    // A gray125 pattern with a foreground colour shows as that colour.
    CellFormat* filled = book.workbook->GetCellFormat(1);
    ASSERT_TRUE(filled && filled->GetFillFormat());
    EXPECT_EQ(filled->GetFillFormat()->GetBackgroundColor(), 0xFF0000FFu);
}

TEST(XLSXWorkbookModel, WorksheetSetupFromHostileAndOrdinaryParts)
{
    OpenBook book = Open(MakeWorkbookEntries(
        {
            { "One",
                R"(<sheetViews><sheetView workbookViewId="0"><pane xSplit="-4" ySplit="99999999" topLeftCell="B2" state="frozen"/></sheetView></sheetViews>)"
                R"(<cols><col min="2" max="4" width="12" customWidth="1" style="0"/><col min="3" max="3" hidden="1"/></cols>)"
                R"(<sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData>)"
                R"(<mergeCells count="4"><mergeCell ref="A1:C3"/><mergeCell ref="B2:D4"/><mergeCell ref="nonsense"/><mergeCell ref="F1:F2"/></mergeCells>)"
                R"(<hyperlinks><hyperlink ref="A5" location="Two!B2"/><hyperlink ref="A6:B7" location="Two!B2"/><hyperlink ref="A8" location="NotARef name"/></hyperlinks>)" },
            { "Two", "<sheetData/>" },
            // A second sheet of the same name.
            { "two", "<sheetData/>" },
        },
        "", "", "", R"(<bookViews><workbookView activeTab="57"/></bookViews>)"));
    Workbook& workbook = *book.workbook;
    ASSERT_EQ(workbook.GetWorksheetCount(), 3u);
    EXPECT_EQ(workbook.GetActiveWorksheetIndex(), 0u);
    Worksheet& sheet = *workbook.FindWorksheetByIndex(0);
    // The first entry covering a column counts; columns 1 to 3 are styled.
    for (int32_t col = 1; col <= 3; ++col) {
        SCOPED_TRACE(col);
        ASSERT_TRUE(sheet.GetColInfo_(col));
        EXPECT_TRUE(sheet.GetColInfo_(col)->GetCustomWidth());
        EXPECT_EQ(sheet.GetColInfo_(col)->GetDefaultFormatIndex(), 0u);
    }
    EXPECT_FALSE(sheet.GetColInfo_(0));
    EXPECT_FALSE(sheet.GetHideCol(2));
    // A negative split is none, a huge one stops at the last row.
    EXPECT_EQ(sheet.GetFrozenCols(), 0);
    EXPECT_EQ(sheet.GetFrozenRows(), 1048575);
    // Merges: the first of two overlapping ones, no unparsable one.
    bool covered = false;
    int32_t cols = 0, rows = 0, topCol = 0, topRow = 0;
    sheet.GetCellMergeInfo(0, 0, true, &covered, &cols, &rows, &topCol, &topRow);
    EXPECT_EQ(cols, 2);
    EXPECT_EQ(rows, 2);
    cols = rows = 0;
    sheet.GetCellMergeInfo(5, 0, true, &covered, &cols, &rows, &topCol, &topRow);
    EXPECT_EQ(rows, 1);
    // One-cell hyperlinks reach their cells; a range does not.
    ASSERT_TRUE(sheet.GetCell(0, 4) && sheet.GetCell(0, 4)->GetHyperlink());
    EXPECT_EQ(sheet.GetCell(0, 4)->GetHyperlink()->GetHyperlinkType(), SpreadsheetHyperlink::kTypePlaceInWorkbook);
    EXPECT_FALSE(sheet.GetCell(0, 5));
    ASSERT_TRUE(sheet.GetCell(0, 7) && sheet.GetCell(0, 7)->GetHyperlink());
    EXPECT_EQ(sheet.GetCell(0, 7)->GetHyperlink()->GetHyperlinkType(), SpreadsheetHyperlink::kTypeDefinedName);
    // Reading wrote nothing back.
    EXPECT_FALSE(book.package->GetXLSXWorkbook()->GetSheet(0)->IsChanged());
}

TEST(XLSXWorkbookModel, EditsReachOnlyTheirRecords)
{
    OpenBook book = Open(MakeWorkbookEntries(
        { { "S",
            R"(<dimension ref="A1:B2"/><sheetData><row r="1"><c r="A1"><v>1</v></c><c r="B1"><f>A1+1</f><v>2</v></c></row>)"
            R"(<row r="2"><c r="A2"><v>7</v></c><c r="B2"><f>A2*2</f><v>14</v></c></row></sheetData>)"
            R"(<mergeCells count="2"><mergeCell ref="D1:E2"/><mergeCell ref="F4:G5"/></mergeCells>)" } },
        "", "", R"(<calcPr calcId="1"/>)"));
    Workbook& workbook = *book.workbook;
    Worksheet& sheet = *workbook.FindWorksheetByIndex(0);
    Ref<WorksheetError> errors = WorksheetError::Create();
    sheet.SetCellValue(0, 0, KSTR("10"), errors.get());
    sheet.SetCellValue(2, 3, KSTR("TRUE"), errors.get());
    sheet.SetCellValue(2, 4, KSTR("=1/0"), errors.get());
    RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(workbook, nullptr);
    ASSERT_TRUE(saved);
    const std::string xml = SheetXML(*saved);
    // The edited cell, and the stored result of the formula reading it;
    // the other formula keeps its bytes.
    EXPECT_NE(xml.find(R"(<c r="A1"><v>10</v></c>)"), std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(<c r="B1"><f>A1+1</f><v>11</v></c>)"), std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(<c r="B2"><f>A2*2</f><v>14</v></c>)"), std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(t="b")"), std::string::npos);
    // The error's code with the formula that gives it.
    EXPECT_NE(xml.find(R"(<f>1/0</f><v>#DIV/0!</v>)"), std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(<dimension ref="A1:C5"/>)"), std::string::npos) << xml;
    // Merges were not touched by values set beside them.
    EXPECT_NE(xml.find(R"(<mergeCell ref="F4:G5"/>)"), std::string::npos) << xml;
    // Every result was written: no recalculation asked of readers.
    EXPECT_EQ(EntriesOf(*saved)["xl/workbook.xml"].find("fullCalcOnLoad"), std::string::npos);
}

TEST(XLSXWorkbookModel, RecalculationAskedOnlyForResultsNotWritten)
{
    // Each case: the formula set into B1 -> whether readers are asked to
    // recalculate on load.
    struct Case {
        const char* formula;
        bool asked;
    };
    const Case cases[] = { { "=A1+1", false }, { "=NOSUCHFUNCTION(A1)", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        OpenBook book
            = Open(MakeWorkbookEntries({ { "S", R"(<sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData>)" } },
                "", "", R"(<calcPr calcId="1"/>)"));
        Worksheet& sheet = *book.workbook->FindWorksheetByIndex(0);
        Ref<WorksheetError> errors = WorksheetError::Create();
        sheet.SetCellValue(1, 0, String::CreateFromLatin1(c.formula).get(), errors.get());
        RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*book.workbook, nullptr);
        ASSERT_TRUE(saved);
        EXPECT_EQ(EntriesOf(*saved)["xl/workbook.xml"].find("fullCalcOnLoad=\"1\"") != std::string::npos, c.asked);
    }
}

TEST(XLSXWorkbookModel, RecalculatingSavesLeaveTheRowsAsText)
{
    // Plain formulas, a shared formula's master and followers, text and
    // error results, a stored result kept and one replaced, over more rows
    // than are bound one at a time.
    std::string body = "<sheetData>";
    for (int r = 1; r <= 150; ++r) {
        const std::string n = std::to_string(r);
        body += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n + "\"><f>A" + n
            + "+1</f></c>";
        body += r == 1 ? R"(<c r="C1"><f t="shared" ref="C1:C150" si="0">B1*2</f><v>4</v></c>)"
                       : "<c r=\"C" + n + "\"><f t=\"shared\" si=\"0\"/><v>7</v></c>";
        body += "<c r=\"D" + n + "\" t=\"str\"><f>\"x\"&amp;A" + n + "</f></c><c r=\"E" + n + "\"><f>1/(A" + n
            + "-7)</f></c></row>";
    }
    body += "</sheetData>";
    const Entries entries = MakeWorkbookEntries({ { "S", body } });
    auto save = [&](bool bindFirst, bool* keptText) {
        OpenBook book = Open(entries);
        XLSXSheet* part = book.package->GetXLSXWorkbook()->GetSheet(0);
        if (bindFirst)
            part->BindSheetData();
        RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*book.workbook, nullptr, true);
        EXPECT_TRUE(saved);
        *keptText = part->GetSheetData() != nullptr;
        // Plain formulas were read from their text, without records.
        XLSXCell* plain = part->GetXLSXCell(1, 99);
        EXPECT_TRUE(plain && (bindFirst || plain->HasPlainFormula()));
        return saved ? EntriesOf(*saved)["xl/worksheets/sheet1.xml"] : std::string();
    };
    bool keptText = false;
    bool bound = true;
    const std::string fromText = save(false, &keptText);
    const std::string fromTree = save(true, &bound);
    EXPECT_TRUE(keptText);
    EXPECT_FALSE(bound);
    EXPECT_EQ(fromText, fromTree);
    for (const char* cell :
        { R"(<c r="B150"><f>A150+1</f><v>151</v></c>)", R"(<c r="C150"><f t="shared" si="0"/><v>302</v></c>)",
            R"(<c r="C1"><f t="shared" ref="C1:C150" si="0">B1*2</f><v>4</v></c>)",
            R"(<c r="D3" t="str"><f>"x"&amp;A3</f><v>x3</v></c>)",
            R"(<c r="E7" t="e"><f>1/(A7-7)</f><v>#DIV/0!</v></c>)" })
        EXPECT_NE(fromText.find(cell), std::string::npos) << cell;
}

TEST(XLSXWorkbookModel, NameErrorWrittenUnlessAFunctionIsNotComputed)
{
    // A #NAME? of a name the workbook does not define is the workbook's own
    // answer and is written; one that comes from a function this engine
    // does not compute, in the formula or in a cell it reads, is not, and
    // readers are asked to recalculate.
    struct Case {
        const char* formula;
        bool written;
    };
    const Case cases[] = { { "=nosuchname*2", true }, { "=#NAME?", true }, { "=IF(TRUE,#NAME?)", true },
        { "=NOSUCHFUNCTION(1)", false }, { "=C1+1", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        OpenBook book
            = Open(MakeWorkbookEntries({ { "S", R"(<sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData>)" } },
                "", "", R"(<calcPr calcId="1"/>)"));
        Worksheet& sheet = *book.workbook->FindWorksheetByIndex(0);
        Ref<WorksheetError> errors = WorksheetError::Create();
        if (std::string(c.formula) == "=C1+1")
            sheet.SetCellValue(2, 0, KSTR("=NOSUCHFUNCTION(1)"), errors.get());
        sheet.SetCellValue(1, 0, String::CreateFromLatin1(c.formula).get(), errors.get());
        RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*book.workbook, nullptr);
        ASSERT_TRUE(saved);
        const std::string xml = SheetXML(*saved);
        EXPECT_EQ(xml.find("<v>#NAME?</v>") != std::string::npos, c.written) << xml;
        EXPECT_EQ(EntriesOf(*saved)["xl/workbook.xml"].find("fullCalcOnLoad=\"1\"") != std::string::npos, !c.written);
    }
}

TEST(XLSXWorkbookModel, MergesAndPanesWrittenIntoThePart)
{
    OpenBook book = Open(MakeWorkbookEntries({ { "S",
        R"(<sheetData/><mergeCells count="2"><mergeCell ref="A1:C3"/><mergeCell ref="C3:E5"/></mergeCells>)" } }));
    XLSXSheet& part = *book.package->GetXLSXWorkbook()->GetSheet(0);
    // Every merge the new one meets goes: readers repair two merges over one
    // cell away.
    part.MergeCells(0, 0, 3, 3, true);
    auto ranges = part.GetMergeCellRanges();
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].column2, 3);
    EXPECT_EQ(part.GetMergeCellCount(), 1);
    EXPECT_TRUE(part.UnmergeCell(0, 0));
    EXPECT_FALSE(part.FindRootChild(u"mergeCells"));
    // Freezing two rows after three columns and two rows.
    part.FreezePane(3, 2, 0, 0);
    part.FreezePane(0, 2, 0, 0);
    int32_t col = -1, row = -1, left = -1, top = -1;
    ASSERT_TRUE(part.GetFrozenPaneInfo(&col, &row, &left, &top));
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 2);
    part.UnfreezePane();
    EXPECT_FALSE(part.GetFrozenPaneInfo(&col, &row, &left, &top));
    // "sheetProtection" with only "sheet".
    OpenBook protectedBook = Open(MakeWorkbookEntries({ { "S", R"(<sheetData/><sheetProtection sheet="1"/>)" } }));
    uint32_t flags = 0;
    EXPECT_TRUE(protectedBook.package->GetXLSXWorkbook()->GetSheet(0)->GetIsProtectedAndProtectedFlags(&flags));
    EXPECT_EQ(flags, 0x1FFCu);
}

TEST(XLSXWorkbookModel, NewWorkbookSavesAPackageThatReadsBack)
{
    Ref<Workbook> workbook = XLSXReaderWriter::NewWorkbookForXLSX(KSTR("First"));
    ASSERT_EQ(workbook->GetWorksheetCount(), 1u);
    Ref<WorksheetError> errors = WorksheetError::Create();
    Worksheet& sheet = *workbook->FindWorksheetByIndex(0);
    sheet.SetCellValue(0, 0, KSTR("hello"), errors.get());
    sheet.SetCellValue(0, 1, KSTR("2"), errors.get());
    sheet.SetCellValue(0, 2, KSTR("=A2*3"), errors.get());
    RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*workbook, nullptr);
    ASSERT_TRUE(saved);
    auto entries = EntriesOf(*saved);
    EXPECT_TRUE(entries.count("xl/styles.xml"));
    EXPECT_FALSE(entries.count("xl/theme/theme1.xml"));
    EXPECT_FALSE(entries.count("xl/calcChain.xml"));
    OpenBook again = Open(Entries(entries.begin(), entries.end()));
    ASSERT_EQ(again.workbook->GetWorksheetCount(), 1u);
    Worksheet& read = *again.workbook->FindWorksheetByIndex(0);
    EXPECT_EQ(read.GetName_()->UTF8(), "First");
    EXPECT_EQ(Value(read, 0, 0), "hello");
    EXPECT_EQ(Value(read, 0, 2), "6");
    EXPECT_NE(SheetXML(*saved).find("<f>A2*3</f><v>6</v>"), std::string::npos) << SheetXML(*saved);
}

TEST(XLSXWorkbookModel, SavingWithoutEditsKeepsEveryEntry)
{
    RefPtr<Data> source = ReadCorpusFile("poi/openxml4j/sample.xlsx");
    if (!source)
        GTEST_SKIP() << "corpus not found";
    RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXData(source.get(), nullptr, nullptr);
    ASSERT_TRUE(workbook);
    // Reading every value writes nothing either.
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i) {
        Worksheet& sheet = *workbook->FindWorksheetByIndex(i);
        for (int32_t row = 0; row < sheet.GetRowCount(); ++row)
            for (int32_t col = 0; col < sheet.GetColCount(); ++col)
                sheet.GetCellValue(col, row);
    }
    RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*workbook, nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(EntriesOf(*saved), EntriesOf(*source));
}

TEST(XLSXWorkbookModel, ISODatesAsSerials)
{
    struct Case {
        const char16_t* text;
        bool use1904;
        bool valid;
        double serial;
    };
    const Case cases[] = {
        { u"1900-01-01", false, true, 1 },
        { u"1900-02-28", false, true, 59 },
        { u"1900-03-01", false, true, 61 },
        { u"2024-01-01T06:00:00Z", false, true, 45292.25 },
        { u"2024-01-01T06:00:00.5", false, true, 45292.25 + 0.5 / 86400 },
        { u"1904-01-02", true, true, 1 },
        { u"12:00:00", false, true, 0.5 },
        { u"2024-02-30", false, false, 0 },
        { u"2024-01-01T25:00", false, false, 0 },
        { u"1899-12-29", false, false, 0 },
        { u"2024-01-01+02:00", false, false, 0 },
        { u"", false, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String::Create(c.text)->UTF8());
        double serial = -1;
        EXPECT_EQ(XLSXReaderWriter::SerialFromISODateTime(c.text, c.use1904, &serial), c.valid);
        if (c.valid) {
            EXPECT_NEAR(serial, c.serial, 1e-9);
        }
    }
}

TEST(XLSXWorkbookModel, TextsPastACellsLimitAreCut)
{
    const size_t limit = SheetLimits::kMaxCellTextLength;
    auto digits = [](size_t length) {
        std::u16string text;
        for (size_t i = 0; i < length; ++i)
            text += char16_t(u'0' + i % 10);
        return text;
    };
    auto repeat = [](std::u16string_view unit, size_t count) {
        std::u16string text;
        for (size_t i = 0; i < count; ++i)
            text += unit;
        return text;
    };
    const std::u16string smile = u"😀";
    // Each case: the text as the file holds it, how A1 holds it ("s" the
    // shared string, "inlineStr" or "str"), the text a cell shows and
    // whether it was cut.
    struct Case {
        std::u16string file;
        const char* type;
        std::u16string shown;
        bool cut;
    };
    const Case cases[] = {
        { digits(limit), "s", digits(limit), false },
        { digits(limit + 1), "s", digits(limit), true },
        { digits(1000000), "s", digits(limit), true },
        { digits(limit + 1), "inlineStr", digits(limit), true },
        { digits(limit + 9), "str", digits(limit), true },
        // The cut never splits a surrogate pair.
        { digits(limit - 1) + smile, "s", digits(limit - 1), true },
        { digits(limit - 1) + smile, "inlineStr", digits(limit - 1), true },
        { digits(limit - 2) + smile, "s", digits(limit - 2) + smile, false },
        // The limit counts the text, not its escapes.
        { repeat(u"_x0041_", limit), "s", repeat(u"A", limit), false },
        { repeat(u"_x0041_", limit + 1), "inlineStr", repeat(u"A", limit), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " of " + std::to_string(c.file.size()));
        const std::string text = Unicode::EncodeUTF8(c.file);
        const std::string type = c.type;
        std::string cell = "<c r=\"A1\" t=\"" + type + "\">";
        if (type == "s")
            cell += "<v>0</v></c>";
        else if (type == "inlineStr")
            cell += "<is><t>" + text + "</t></is></c>";
        else
            cell += "<v>" + text + "</v></c>";
        OpenBook book = Open(MakeWorkbookEntries(
            { { "S", "<sheetData><row r=\"1\">" + cell + "</row></sheetData>" } }, "<si><t>" + text + "</t></si>"));
        Worksheet& sheet = *book.workbook->FindWorksheetByIndex(0);
        EXPECT_FALSE(book.workbook->GetCellTextCut());
        EXPECT_TRUE(sheet.GetCellValue(0, 0)->View() == c.shown);
        EXPECT_EQ(sheet.GetCellValue(0, 0)->Length(), c.shown.size());
        EXPECT_TRUE(sheet.GetEditString(0, 0)->View() == c.shown);
        // The workbook says a text was cut, for the front end to tell.
        EXPECT_EQ(book.workbook->GetCellTextCut(), c.cut);
        // The package keeps the file's text.
        RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*book.workbook, nullptr);
        ASSERT_TRUE(saved);
        std::map<std::string, std::string> entries = EntriesOf(*saved);
        EXPECT_NE((type == "s" ? entries["xl/sharedStrings.xml"] : SheetXML(*saved)).find(text), std::string::npos);
    }
}

TEST(XLSXWorkbookModel, CellsShowingOneSharedStringShareItsText)
{
    // A long entry (with an escape, which the cells see decoded) shown by
    // many cells: every cell holds the one string the entry made, as its
    // value, its display text and its edit text.
    const std::string entry = "_x0041_" + std::string(30000, 'x');
    std::string rows;
    for (int row = 1; row <= 200; ++row)
        rows += "<row r=\"" + std::to_string(row) + "\"><c r=\"A" + std::to_string(row) + "\" t=\"s\"><v>0</v></c>"
            + "<c r=\"B" + std::to_string(row) + "\" t=\"s\"><v>1</v></c></row>";
    OpenBook book = Open(MakeWorkbookEntries(
        { { "S", "<sheetData>" + rows + "</sheetData>" } }, "<si><t>" + entry + "</t></si><si><t>short</t></si>"));
    Worksheet& sheet = *book.workbook->FindWorksheetByIndex(0);
    Cell* first = sheet.GetCell(0, 0);
    ASSERT_TRUE(first);
    RefPtr<String> value = first->GetTextValue_(nullptr);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Length(), 30001u);
    EXPECT_EQ(value->View().substr(0, 2), u"Ax");
    for (int32_t row = 0; row < 200; ++row) {
        SCOPED_TRACE(row);
        Cell* cell = sheet.GetCell(0, row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->GetTextValue_(nullptr).get(), value.get());
        EXPECT_EQ(cell->GetValueString().get(), value.get());
        EXPECT_EQ(cell->GetEditString().get(), value.get());
        EXPECT_EQ(sheet.GetCell(1, row)->GetValueString()->UTF8(), "short");
    }
    EXPECT_FALSE(book.workbook->GetCellTextCut());
}

TEST(XLSXWorkbookModel, TextEscapesBothWays)
{
    struct Case {
        std::u16string_view encoded;
        std::u16string_view decoded;
    };
    const Case cases[] = {
        { u"a_x000D_b", u"a\rb" },
        { u"_x005F_x0041_", u"_x0041_" },
        { u"_x00", u"_x00" },
        { u"_xZZZZ_", u"_xZZZZ_" },
        { u"plain", u"plain" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String::Create(c.encoded)->UTF8());
        EXPECT_EQ(XLSXTextEscapes::Decode(c.encoded), c.decoded);
    }
    // Encoding reads back as the text, whatever it holds.
    for (std::u16string_view text : { u"a\x01"
                                      "b",
             u"_x0041_", u"tab\tand line\n", u"\xFFFF" }) {
        EXPECT_EQ(XLSXTextEscapes::Decode(XLSXTextEscapes::Encode(text)), text);
    }
}

// A rich string's runs come beside its text: what each run's properties
// set (their effects always, a flag left out is off; name, size and colour
// where they give them), over the text the cell shows (escapes decoded run
// by run). The cells showing one entry share its runs; an inline string has
// its own. A plain text, a run whose size is no size, and an edited cell
// show what they should, and a save that edited nothing keeps the part.
TEST(XLSXWorkbookModel, RichStringsKeepTheirRunsBesideTheirText)
{
    const std::string strings = R"(<si><r><t>Salary</t></r><r><rPr><b/><vertAlign val="superscript"/>)"
                                R"(<sz val="10"/><color rgb="FFFF0000"/><rFont val="Arial"/></rPr><t>(2)</t></r></si>)"
                                R"(<si><t>plain</t></si>)"
                                R"(<si><t xml:space="preserve">lead </t><r><rPr><i/><u/><strike/></rPr>)"
                                R"(<t>_x0041_b</t></r></si>)"
                                R"(<si><r><rPr><sz val="-5"/><color theme="99"/></rPr><t>x</t></r></si>)"
                                R"(<si><r><t>no</t></r><r><t>runs</t></r></si>)";
    const std::string cells
        = R"(<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
          R"(<c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>3</v></c><c r="E1" t="s"><v>4</v></c></row>)"
          R"(<row r="2"><c r="A2" t="s"><v>0</v></c></row>)"
          R"(<row r="3"><c r="A3" t="inlineStr"><is><r><t>H</t></r><r><rPr><vertAlign val="subscript"/></rPr>)"
          R"(<t>2</t></r><r><t>O</t></r></is></c></row></sheetData>)";
    const Entries entries = MakeWorkbookEntries({ { "S", cells } }, strings);
    OpenBook book = Open(entries);
    Worksheet& sheet = *book.workbook->FindWorksheetByIndex(0);
    auto runsAt = [&](int32_t col, int32_t row) -> RefPtr<CellTextRuns> {
        Cell* cell = sheet.GetCell(col, row);
        LowLevelCell* record = cell ? cell->GetLowLevelCell() : nullptr;
        return record ? record->GetTextRuns() : nullptr;
    };
    struct Expected {
        uint32_t start, length, mask;
    };
    auto expectRuns = [&](const CellTextRuns* runs, const char* text, std::vector<Expected> expected) {
        ASSERT_TRUE(runs);
        EXPECT_EQ(Text(runs->GetText()), text);
        ASSERT_EQ(runs->GetRuns().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(runs->GetRuns()[i].start, expected[i].start);
            EXPECT_EQ(runs->GetRuns()[i].length, expected[i].length);
            EXPECT_EQ(runs->GetRuns()[i].mask, expected[i].mask);
        }
    };
    constexpr uint32_t kEffects = CellTextRuns::kEffects;

    RefPtr<CellTextRuns> salary = runsAt(0, 0);
    expectRuns(salary.get(), "Salary(2)",
        { { 0, 6, 0 }, { 6, 3, kEffects | CellTextRuns::kName | CellTextRuns::kSize | CellTextRuns::kColor } });
    const CellFontFormat* raised = salary->GetRuns()[1].font.get();
    EXPECT_TRUE(raised->GetBold());
    EXPECT_FALSE(raised->GetItalic());
    EXPECT_EQ(raised->GetFontVertAlign(), 2);
    EXPECT_EQ(raised->GetFontSize(), 10);
    EXPECT_EQ(raised->GetTextColor_(), 0xFF0000FFu);
    EXPECT_EQ(Text(raised->GetFontName()), "Arial");
    EXPECT_TRUE(salary->Covers(sheet.GetCellValue(0, 0).get()));
    EXPECT_EQ(runsAt(0, 1).get(), salary.get()) << "one entry's runs are made once";

    EXPECT_FALSE(runsAt(1, 0)) << "a plain entry";
    EXPECT_FALSE(runsAt(4, 0)) << "runs without properties set nothing";
    RefPtr<CellTextRuns> lead = runsAt(2, 0);
    expectRuns(lead.get(), "lead Ab", { { 0, 5, 0 }, { 5, 2, kEffects } });
    EXPECT_TRUE(lead->GetRuns()[1].font->GetItalic());
    EXPECT_EQ(lead->GetRuns()[1].font->GetUnderlineType(), 1);
    EXPECT_TRUE(lead->GetRuns()[1].font->GetStrikethrough());
    // A size of no size leaves the cell's; a theme past the list is its last.
    expectRuns(runsAt(3, 0).get(), "x", { { 0, 1, kEffects | CellTextRuns::kColor } });
    expectRuns(runsAt(0, 2).get(), "H2O", { { 0, 1, 0 }, { 1, 1, kEffects }, { 2, 1, 0 } });
    EXPECT_EQ(runsAt(0, 2)->GetRuns()[1].font->GetFontVertAlign(), 1);

    // The runs are read, never written: the part is saved as it was read.
    RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*book.workbook, nullptr);
    ASSERT_TRUE(saved);
    const std::map<std::string, std::string> source = EntriesOf(*MakeZip(entries));
    EXPECT_EQ(EntriesOf(*saved)["xl/sharedStrings.xml"], source.at("xl/sharedStrings.xml"));

    // An edit gives the cell plain text, as typing does.
    sheet.SetCellValue(0, 0, S("Salary(2)").get(), nullptr);
    RefPtr<CellTextRuns> edited = runsAt(0, 0);
    EXPECT_FALSE(edited && edited->Covers(sheet.GetCellValue(0, 0).get()));
    EXPECT_EQ(runsAt(0, 1).get(), salary.get());
}

} // namespace kelmo::xlsxtest
