// Rows kept as the part's text: what every record reads from the text equals
// what it reads once the rows are in the tree (built files and every corpus
// workbook); parts of other shapes are read whole; edits and saves find
// every row, also when only something outside the rows changed, and a save
// of rows partly still text writes what the whole tree writes.

#include "XLSXTestSupport.h"

#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSX/XLSXLimits.h"
#include "Engine/XLSX/XLSXStringTable.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using namespace xlsxtest;

// Everything the records answer, one line per row and cell.
std::string ReadAll(XLSXSheet& sheet)
{
    std::ostringstream out;
    auto text = [](const RefPtr<String>& value) { return value ? "\"" + value->UTF8() + "\"" : std::string("-"); };
    for (XLSXRow* row : sheet.GetXLSXRows()) {
        out << "row " << row->GetRowIndex() << " ht " << row->GetRowHeight() << " hidden " << row->GetHidden() << " s "
            << row->GetStyleIndex() << " custom "
            << String::Create(row->GetRawAttribute(u"customHeight").ToU16String())->UTF8() << "\n";
        for (XLSXCell* cell : row->GetXLSXCells()) {
            out << " c " << cell->GetColumnIndex() << " s " << cell->GetStyleIndex() << " t " << cell->GetCellType()
                << " empty " << cell->IsEmpty() << " v " << text(cell->GetRawValue()) << " text "
                << text(cell->GetValueText()) << " f " << cell->HasFormula() << " " << text(cell->GetFormulaText())
                << " ft " << String::Create(cell->GetFormulaAttribute(u"t").ToU16String())->UTF8() << " ref "
                << String::Create(cell->GetFormulaAttribute(u"ref").ToU16String())->UTF8() << " si "
                << String::Create(cell->GetFormulaAttribute(u"si").ToU16String())->UTF8() << " updates "
                << cell->GetUpdateCount();
            if (FormulaInfo* info = cell->GetFormulaInfo())
                out << " info " << info->Gettype() << " " << text(RefPtr<String>(info->GetformulaText())) << " master "
                    << info->GetmasterCol() << "," << info->GetmasterRow();
            out << "\n";
        }
    }
    return out.str();
}

// Reads every record from the text, then again from the tree made for it.
void ExpectSameReadBothWays(XLSXSheet& sheet)
{
    ASSERT_NE(sheet.GetSheetData(), nullptr);
    const std::string fromText = ReadAll(sheet);
    sheet.BindSheetData();
    EXPECT_EQ(sheet.GetSheetData(), nullptr);
    EXPECT_EQ(ReadAll(sheet), fromText);
}

Ref<XLSXDocument> PackageOf(const std::string& body, const std::string& strings = "")
{
    return ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", body } }, strings)));
}

const std::string kPlainRows = "<sheetData>\n  "
                               R"(<row r="1" spans="1:4" ht="15.5" customHeight="1" r:dy="0.25">)"
                               R"(<c r="A1" s="2" t="s"><v>0</v></c>)"
                               R"(<c r="B1"><v>3.25</v></c>)"
                               R"(<c r="C1" t="str"><f>A1&amp;"&lt;x&gt;"</f><v>a&lt;x&gt;</v></c>)"
                               R"(<c r="D1" t='b'><v>1</v></c>)"
                               R"(<c r="E1" t="e"><v>#N/A</v></c>)"
                               R"(<c r="F1" s="4"/>)"
                               R"(<c t="inlineStr"/>)"
                               "</row>\n  "
                               R"(<row r="3" hidden="1" s="5" customFormat="1">)"
                               R"(<c r="A3"><f t="shared" ref="A3:A5" si="0">B1*2</f><v>6.5</v></c>)"
                               R"(<c r="B3"><f t="array" ref="B3:B4">C1:C2</f><v>1</v></c>)"
                               R"(<c r="XFE3"><v>9</v></c>)"
                               R"(<c r="C3"></c>)"
                               R"(<c r="C3"><v>repeat</v></c>)"
                               "</row>\n  "
                               R"(<row><c r="A4"><f t="shared" si="0"/><v>7</v></c><c r="B4"><v>2</v></c></row>)"
                               R"(<row r="2000000"><c r="A1"><v>off the sheet</v></c></row>)"
                               R"(<row r="5"><c r="A5"><f t="shared" si="0"></f><v>8</v></c></row>)"
                               "\n</sheetData>";

TEST(XLSXSheetDataTest, PlainRowsReadTheSameFromTextAndTree)
{
    const std::string strings = R"(<si><t>first</t></si>)";
    Ref<XLSXDocument> package
        = PackageOf(std::string(R"(<sheetPr><tabColor rgb="FF00FF00"/></sheetPr><dimension ref="A1:F5"/>)") + kPlainRows
                + R"(<mergeCells count="1"><mergeCell ref="A1:B1"/></mergeCells>)",
            strings);
    XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SetupXMLWorksheetDocument());
    // The tree holds the rest of the part but none of the rows.
    EXPECT_NE(sheet->FindRootChild(u"mergeCells"), nullptr);
    EXPECT_EQ(sheet->FindRootChild(u"sheetData")->GetSubTagCount(), 0u);
    const std::string read = ReadAll(*sheet);
    EXPECT_NE(read.find("text \"first\""), std::string::npos) << read;
    EXPECT_NE(read.find("\"A1&\"<x>\"\""), std::string::npos) << read;
    ExpectSameReadBothWays(*sheet);
    EXPECT_EQ(sheet->FindRootChild(u"sheetData")->GetSubTagCount(), 5u);
}

TEST(XLSXSheetDataTest, OtherShapesAreReadWhole)
{
    // Each body holds what the text reader leaves to the tree; each must
    // still read as the tree reads it.
    const struct Case {
        const char* name;
        std::string body;
        std::string value; // A1's value text
    } cases[] = {
        { "comment", R"(<sheetData><!-- x --><row r="1"><c r="A1"><v>1</v></c></row></sheetData>)", "1" },
        { "inline string", R"(<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>in</t></is></c></row></sheetData>)",
            "in" },
        { "character reference", R"(<sheetData><row r="1"><c r="A1" t="str"><v>&#65;</v></c></row></sheetData>)", "A" },
        // Indented markup's white space is no part of a number; a text
        // result keeps it.
        { "space before a value", R"(<sheetData><row r="1"><c r="A1"><v> 2</v></c></row></sheetData>)", "2" },
        { "space around a text result", R"(<sheetData><row r="1"><c r="A1" t="str"><v> 2 </v></c></row></sheetData>)",
            " 2 " },
        { "CDATA", R"(<sheetData><row r="1"><c r="A1" t="str"><v><![CDATA[<b>]]></v></c></row></sheetData>)", "<b>" },
        { "other child", R"(<sheetData><row r="1"><c r="A1"><v>3</v><extLst/></c></row></sheetData>)", "3" },
        { "declaration", R"(<sheetData><row r="1" xmlns:q="urn:q" q:a="1"><c r="A1"><v>4</v></c></row></sheetData>)",
            "4" },
        { "tab in a value", "<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\t\"><v>5</v></c></row></sheetData>", "5" },
        { "reference in a value", R"(<sheetData><row r="1"><c r="A&#49;"><v>6</v></c></row></sheetData>)", "6" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<XLSXDocument> package = PackageOf(c.body);
        XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
        ASSERT_TRUE(sheet && sheet->SetupXMLWorksheetDocument());
        EXPECT_EQ(sheet->GetSheetData(), nullptr);
        XLSXCell* cell = sheet->GetXLSXCell(0, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(Text(cell->GetValueText().get()), c.value);
    }
}

TEST(XLSXSheetDataTest, MalformedRowsFailAsTheWholeReadDoes)
{
    // The text reader takes none of these; the part fails to load as before.
    for (const char* body : {
             R"(<sheetData><row r="1"><c r="A1"><v>1</c></row></sheetData>)",
             R"(<sheetData><row r="1"><c r="A1"><v>1</v><f>x</v></c></row></sheetData>)",
             R"(<sheetData><row r="1" q:a="1"><c r="A1"><v>1</v></c></row></sheetData>)",
             R"(<sheetData><row r="1" r="2"><c r="A1"><v>1</v></c></row></sheetData>)",
             R"(<sheetData><row r="1"><c r="A1"><v>1</v></c></row>)",
         }) {
        SCOPED_TRACE(body);
        Ref<XLSXDocument> package = XLSXDocument::Create();
        ASSERT_TRUE(package->ReadFromData(MakeZip(MakeWorkbookEntries({ { "S", body } }))));
        XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
        ASSERT_NE(sheet, nullptr);
        EXPECT_FALSE(sheet->SetupXMLWorksheetDocument());
    }
}

// The sheet part a save wrote, parsed by the tree reader.
std::string SavedSheetPart(XLSXDocument& package)
{
    RefPtr<Data> saved = package.SaveToData();
    EXPECT_TRUE(saved);
    return saved ? EntriesOf(*saved)["xl/worksheets/sheet1.xml"] : std::string();
}

TEST(XLSXSheetDataTest, SavesAndEditsFindEveryRow)
{
    // A change outside the rows still writes every row; an edit of one cell
    // makes the tree and changes only that cell.
    for (const bool editCell : { false, true }) {
        SCOPED_TRACE(editCell);
        Ref<XLSXDocument> package = PackageOf(kPlainRows, R"(<si><t>first</t></si>)");
        XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
        ASSERT_TRUE(sheet && sheet->SetupXMLWorksheetDocument());
        const std::string before = ReadAll(*sheet);
        if (editCell) {
            sheet->GetXLSXCell(1, 0)->SetNumericValue(42);
            // Only the edited row leaves the text.
            ASSERT_NE(sheet->GetSheetData(), nullptr);
        } else {
            sheet->SetColor(0xFF0000FF);
            ASSERT_NE(sheet->GetSheetData(), nullptr);
        }
        const std::string part = SavedSheetPart(package);
        EXPECT_NE(part.find(R"(<c r="C1" t="str"><f>A1&amp;"&lt;x&gt;"</f><v>a&lt;x&gt;</v></c>)"), std::string::npos)
            << part;
        EXPECT_NE(part.find(R"(<row r="2000000"><c r="A1"><v>off the sheet</v></c></row>)"), std::string::npos);
        EXPECT_EQ(part.find("3.25") == std::string::npos, editCell) << part;
        EXPECT_EQ(part.find("<v>42</v>") != std::string::npos, editCell) << part;

        RefPtr<Data> saved = package->SaveToData();
        ASSERT_TRUE(saved);
        Ref<XLSXDocument> reread = ReadPackage(*saved);
        XLSXSheet* again = reread->GetXLSXWorkbook()->GetSheet(0);
        ASSERT_TRUE(again && again->SetupXMLWorksheetDocument());
        std::string expected = before;
        if (editCell) {
            const std::string old = " c 1 s -1 t 0 empty 0 v \"3.25\" text \"3.25\"";
            expected.replace(expected.find(old), old.size(), " c 1 s -1 t 0 empty 0 v \"42\" text \"42\"");
        }
        EXPECT_EQ(ReadAll(*again), expected);
    }
}

// The edits a save test makes on a sheet: one cell in each listed row (by
// position among the rows), then, with grow, a new row past the last.
void EditRows(XLSXSheet& sheet, const std::vector<size_t>& rows, bool grow)
{
    const std::vector<XLSXRow*>& all = sheet.GetXLSXRows();
    for (size_t at : rows) {
        if (at >= all.size() || all[at]->GetXLSXCells().empty())
            continue;
        all[at]->GetXLSXCells().front()->SetNumericValue(double(at) + 0.5);
    }
    if (grow && !all.empty() && all.back()->GetRowIndex() + 1 < XLSXLimits::kMaxRows)
        sheet.GetOrCreateXLSXCell(0, all.back()->GetRowIndex() + 1)->SetNumericValue(-1);
    sheet.MarkChanged();
}

// The sheet part saved after the edits, made with the rows kept as text as
// far as the edits allow (or, with whole, all in the tree first).
std::string SavedAfterEdits(
    const Data& bytes, uint32_t index, bool whole, const std::vector<size_t>& rows, bool grow, bool* keptText = nullptr)
{
    Ref<XLSXDocument> package = ReadPackage(bytes);
    XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(index);
    EXPECT_TRUE(sheet && sheet->SetupXMLWorksheetDocument());
    if (!sheet)
        return {};
    if (whole)
        sheet->BindSheetData();
    EditRows(*sheet, rows, grow);
    if (keptText)
        *keptText = sheet->GetSheetData() != nullptr;
    RefPtr<String> path = sheet->GetPath();
    RefPtr<Data> saved = package->SaveToData();
    // Some damaged corpus files fail the save either way.
    return saved && path ? EntriesOf(*saved)[path->UTF8()] : std::string("(not saved)");
}

TEST(XLSXSheetDataTest, SavesOfRowsKeptAsTextWriteWhatTheTreeWrites)
{
    std::string many = "<sheetData>";
    for (int r = 1; r <= 200; ++r)
        many += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" + std::to_string(r)
            + "</v></c><c r=\"B" + std::to_string(r) + "\" t=\"s\"><v>0</v></c></row>\n";
    many += "</sheetData>";
    std::vector<size_t> everyOther;
    for (size_t r = 0; r < 200; r += 2)
        everyOther.push_back(r);
    const struct Case {
        const char* name;
        const std::string& body;
        std::vector<size_t> rows;
        bool grow;
        bool keptText;
    } cases[] = {
        { "no row edited", kPlainRows, {}, false, true },
        { "first and last rows", kPlainRows, { 0, 3 }, false, true },
        { "a row, then a new one", kPlainRows, { 1 }, true, false },
        { "rows in runs", many, { 3, 4, 150 }, false, true },
        { "more rows than are bound apart", many, everyOther, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Data> bytes = MakeZip(MakeWorkbookEntries({ { "S", c.body } }, R"(<si><t>first</t></si>)"));
        bool keptText = false;
        const std::string fromText = SavedAfterEdits(*bytes, 0, false, c.rows, c.grow, &keptText);
        EXPECT_EQ(keptText, c.keptText);
        ASSERT_NE(fromText.find("</sheetData>"), std::string::npos) << fromText;
        EXPECT_EQ(fromText, SavedAfterEdits(*bytes, 0, true, c.rows, c.grow));
        for (size_t at : c.rows)
            EXPECT_NE(fromText.find("<v>" + std::to_string(at) + ".5</v>"), std::string::npos) << at;
    }
}

TEST(XLSXSheetDataTest, CharactersBeyondASCIIReadAndSaveTheSameInEitherForm)
{
    // Characters of two, three and four UTF-8 bytes in values, formulas
    // and attribute values (beside references), and a row of wide text
    // where UTF-8 would be larger than UTF-16, so the rows stay UTF-16.
    std::string cjk;
    for (int i = 0; i < 200; ++i)
        cjk += "\xE4\xB8\xAD";
    const std::string mixed = "<sheetData>\n"
                              R"(<row r="1" x="é€"><c r="A1" t="str"><f>"é€😀"&amp;B1</f><v>é€😀&lt;b</v></c>)"
                              R"(<c r="B1" t="str" note='😀'><v>ÿ😀€</v></c><c r="C1"><v>1</v></c></row>)"
                              "\n  <row r=\"2\"><c r=\"A2\" t=\"str\"><v>\xC3\xA9</v></c></row>\n</sheetData>";
    const std::string wide = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"str\"><v>" + cjk
        + "</v></c><c r=\"B1\" t=\"str\"><f>\"" + cjk + "\"</f><v>x</v></c></row></sheetData>";
    const struct Case {
        const char* name;
        const std::string& body;
        bool narrow;
        const char* a1;
        std::u16string_view rowX; // the first row's "x"
    } cases[] = {
        { "mixed", mixed, true, "é€😀<b", u"é€" },
        { "mostly three-byte characters", wide, false, nullptr, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Data> bytes = MakeZip(MakeWorkbookEntries({ { "S", c.body } }));
        Ref<XLSXDocument> package = ReadPackage(*bytes);
        XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
        ASSERT_TRUE(sheet && sheet->SetupXMLWorksheetDocument());
        ASSERT_NE(sheet->GetSheetData(), nullptr);
        EXPECT_EQ(sheet->GetSheetData()->IsNarrow(), c.narrow);
        XLSXCell* a1 = sheet->GetXLSXCell(0, 0);
        ASSERT_NE(a1, nullptr);
        EXPECT_EQ(Text(a1->GetValueText().get()), c.a1 ? std::string(c.a1) : cjk);
        EXPECT_TRUE(sheet->GetXLSXRows().front()->GetRawAttribute(u"x") == c.rowX);
        ExpectSameReadBothWays(*sheet);
        for (const std::vector<size_t>& rows : { std::vector<size_t> {}, std::vector<size_t> { 0 } })
            EXPECT_EQ(SavedAfterEdits(*bytes, 0, false, rows, false), SavedAfterEdits(*bytes, 0, true, rows, false));
    }
}

TEST(XLSXSheetDataTest, CorpusSheetsSaveTheSameFromTextAndTree)
{
    // A save with the middle row edited (the others written from their
    // text) writes what the same save writes from the whole tree.
    int compared = 0;
    const bool found = ForEachCorpusWorkbook([&](const std::string& name, const Data& bytes, XLSXDocument& package) {
        for (uint32_t i = 0; i < package.GetXLSXWorkbook()->GetSheetCount(); ++i) {
            XLSXSheet* sheet = package.GetXLSXWorkbook()->GetSheet(i);
            if (!sheet || !sheet->SetupXMLWorksheetDocument() || !sheet->GetSheetData())
                continue;
            SCOPED_TRACE(name + " sheet " + std::to_string(i));
            const std::vector<size_t> middle { sheet->GetXLSXRows().size() / 2 };
            EXPECT_EQ(SavedAfterEdits(bytes, i, false, middle, false), SavedAfterEdits(bytes, i, true, middle, false));
            ++compared;
        }
    });
    if (!found)
        GTEST_SKIP() << "no corpus";
    EXPECT_GT(compared, 100);
}

// When a formula result is given to a sheet's formula cells: before the
// rows leave the text, or (the tree's road) after they are all bound.
enum class ResultRoad { Tree, Text, TextThenBound, TextThenRead };

// Gives every formula cell a result, the types in turn (text that needs
// escapes, a number, a flag, an error), one of every five given twice and
// the cells taken from the last row up, so results come out of part order.
void GiveFormulaResults(XLSXSheet& sheet, ResultRoad road)
{
    if (road == ResultRoad::Tree)
        sheet.BindSheetData();
    const std::vector<XLSXRow*>& rows = sheet.GetXLSXRows();
    Ref<String> text = String::Create(u"a<b&\x01z");
    size_t n = 0;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        for (XLSXCell* cell : (*row)->GetXLSXCells()) {
            if (!cell->HasFormula())
                continue;
            for (size_t times = n % 5 == 4 ? 2 : 1; times > 0; --times, ++n) {
                switch (n % 4) {
                case 0:
                    cell->SetFormulaResult(XLSXCell::kFormulaString, text.get());
                    break;
                case 1:
                    cell->SetFormulaNumberResult(double(n) + 0.25);
                    break;
                case 2:
                    cell->SetFormulaResult(XLSXCell::kBoolean, KSTR("1"));
                    break;
                default:
                    cell->SetFormulaResult(XLSXCell::kError, KSTR("#N/A"));
                    break;
                }
            }
        }
    }
    if (road == ResultRoad::TextThenBound)
        sheet.BindSheetData();
    if (road == ResultRoad::TextThenRead)
        for (XLSXRow* row : rows)
            for (XLSXCell* cell : row->GetXLSXCells())
                (void)cell->GetRawValue();
}

// The sheet part saved after GiveFormulaResults by road, and what its
// records read before the save; kept says whether the rows stayed text.
std::string SavedWithResults(const Data& bytes, uint32_t index, ResultRoad road, std::string* read, bool* kept)
{
    Ref<XLSXDocument> package = ReadPackage(bytes);
    XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(index);
    EXPECT_TRUE(sheet && sheet->SetupXMLWorksheetDocument());
    if (!sheet)
        return {};
    GiveFormulaResults(*sheet, road);
    if (kept)
        *kept = sheet->GetSheetData() != nullptr;
    RefPtr<String> path = sheet->GetPath();
    RefPtr<Data> saved = package->SaveToData();
    if (read)
        *read = ReadAll(*sheet);
    return saved && path ? EntriesOf(*saved)[path->UTF8()] : std::string("(not saved)");
}

void ExpectResultsSavedAsTheTreeSavesThem(const Data& bytes, uint32_t index, bool keptText)
{
    std::string treeRead;
    const std::string tree = SavedWithResults(bytes, index, ResultRoad::Tree, &treeRead, nullptr);
    for (ResultRoad road : { ResultRoad::Text, ResultRoad::TextThenBound, ResultRoad::TextThenRead }) {
        SCOPED_TRACE(int(road));
        std::string read;
        bool kept = false;
        EXPECT_EQ(SavedWithResults(bytes, index, road, &read, &kept), tree);
        EXPECT_EQ(read, treeRead);
        if (road == ResultRoad::Text) {
            EXPECT_EQ(kept, keptText);
        }
    }
}

TEST(XLSXSheetDataTest, FormulaResultsOfRowsKeptAsTextSaveAsTheTreeSavesThem)
{
    std::string many = "<sheetData>";
    for (int r = 1; r <= 300; ++r) {
        const std::string n = std::to_string(r);
        many += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n + "\"><f>A" + n
            + "+1</f></c><c r=\"C" + n + "\" t=\"n\"><f>B" + n + "*2</f><v>7</v></c><c r=\"D" + n
            + "\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c></row>\n";
    }
    many += "</sheetData>";
    for (const std::string* body : { &kPlainRows, static_cast<const std::string*>(&many) }) {
        Ref<Data> bytes = MakeZip(MakeWorkbookEntries({ { "S", *body } }, R"(<si><t>first</t></si>)"));
        std::string read;
        const std::string part = SavedWithResults(*bytes, 0, ResultRoad::Text, &read, nullptr);
        // Results in every row, none of them bound for it.
        ExpectResultsSavedAsTheTreeSavesThem(*bytes, 0, true);
        EXPECT_NE(part.find("<v>a&lt;b&amp;_x0001_z</v>"), std::string::npos) << part;
        EXPECT_NE(part.find(R"(t="b"><f)"), std::string::npos) << part;
    }
    std::string read;
    Ref<Data> bytes = MakeZip(MakeWorkbookEntries({ { "S", many } }, ""));
    const std::string part = SavedWithResults(*bytes, 0, ResultRoad::Text, &read, nullptr);
    // A kept result replaces the stored one; "t" changes only with the type.
    EXPECT_NE(part.find(R"(<c r="C300" t="n"><f>B300*2</f><v>1.25</v></c><c r="D300" t="b"><f>1/0</f><v>1</v></c>)"),
        std::string::npos)
        << part.substr(part.size() - 400);
}

TEST(XLSXSheetDataTest, CorpusFormulaResultsSaveAsTheTreeSavesThem)
{
    int compared = 0;
    const bool found = ForEachCorpusWorkbook([&](const std::string& name, const Data& bytes, XLSXDocument& package) {
        for (uint32_t i = 0; i < package.GetXLSXWorkbook()->GetSheetCount(); ++i) {
            XLSXSheet* sheet = package.GetXLSXWorkbook()->GetSheet(i);
            if (!sheet || !sheet->SetupXMLWorksheetDocument() || !sheet->GetSheetData())
                continue;
            bool formulas = false;
            for (XLSXRow* row : sheet->GetXLSXRows())
                for (XLSXCell* cell : row->GetXLSXCells())
                    formulas = formulas || cell->HasFormula();
            if (!formulas)
                continue;
            SCOPED_TRACE(name + " sheet " + std::to_string(i));
            ExpectResultsSavedAsTheTreeSavesThem(bytes, i, true);
            ++compared;
        }
    });
    if (!found)
        GTEST_SKIP() << "no corpus";
    EXPECT_GT(compared, 20);
    std::printf("corpus sheets with formula results compared: %d\n", compared);
}

TEST(XLSXSheetDataTest, ResultsGivenInAnyOrderAndAgainSaveAsTheTreeSavesThem)
{
    // Results in a scattered order, each cell's given again: at once, a
    // few results later, long after, and after a row bound in the middle
    // took its own; numbers and texts alike.
    constexpr int kRows = 240;
    std::string body = "<sheetData>";
    for (int r = 1; r <= kRows; ++r) {
        const std::string n = std::to_string(r);
        body += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><f>" + n + "+1</f><v>0</v></c></row>";
    }
    body += "</sheetData>";
    Ref<Data> bytes = MakeZip(MakeWorkbookEntries({ { "S", body } }));
    auto saved = [&](bool tree, bool* kept) {
        Ref<XLSXDocument> package = ReadPackage(*bytes);
        XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
        EXPECT_TRUE(sheet && sheet->SetupXMLWorksheetDocument());
        if (!sheet)
            return std::string();
        if (tree)
            sheet->BindSheetData();
        std::vector<XLSXCell*> cells;
        for (XLSXRow* row : sheet->GetXLSXRows())
            for (XLSXCell* cell : row->GetXLSXCells())
                cells.push_back(cell);
        EXPECT_EQ(cells.size(), size_t(kRows));
        std::vector<XLSXCell*> given;
        auto give = [&](XLSXCell* cell, int n) {
            if (n % 3 == 0)
                cell->SetFormulaResult(
                    XLSXCell::kFormulaString, String::CreateFromLatin1("r<" + std::to_string(n)).get());
            else
                cell->SetFormulaNumberResult(double(n) + 0.5);
        };
        int n = 0;
        for (int k = 0; k < kRows; ++k) {
            // 7 and 240 share no factor: every cell once, out of order.
            given.push_back(cells[size_t(k * 7 % kRows)]);
            give(given.back(), ++n);
            if (k % 4 == 1)
                give(given.back(), ++n);
            if (k % 5 == 2 && k >= 20)
                give(given[size_t(k - 20)], ++n);
            if (k % 9 == 0 && k >= 100)
                give(given[size_t(k - 100)], ++n);
            if (k == kRows / 2)
                (void)sheet->GetXLSXRows()[kRows / 3]->GetXMLRowTag();
        }
        for (int k = 0; k < kRows; k += 11)
            give(given[size_t(k)], ++n);
        if (kept)
            *kept = sheet->GetSheetData() != nullptr;
        RefPtr<String> path = sheet->GetPath();
        RefPtr<Data> data = package->SaveToData();
        return data && path ? EntriesOf(*data)[path->UTF8()] : std::string("(not saved)");
    };
    bool kept = false;
    const std::string fromText = saved(false, &kept);
    EXPECT_TRUE(kept);
    const std::string fromTree = saved(true, nullptr);
    EXPECT_EQ(fromText, fromTree);
    // The last result given to A1 (the first cell given) is in its row.
    EXPECT_NE(fromTree.find("<c r=\"A1\" t=\"str\"><f>1+1</f><v>r&lt;"), std::string::npos) << fromTree.substr(0, 400);
}

TEST(XLSXSheetDataTest, FormulaRecordsLetGoAreReadAgainTheSame)
{
    Ref<XLSXDocument> package = PackageOf(kPlainRows);
    XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
    ASSERT_TRUE(sheet && sheet->SetupXMLWorksheetDocument());
    const std::string before = ReadAll(*sheet);
    int released = 0;
    for (XLSXRow* row : sheet->GetXLSXRows()) {
        for (XLSXCell* cell : row->GetXLSXCells()) {
            FormulaInfo* info = cell->GetFormulaInfo();
            if (!info)
                continue;
            const bool letGo = (info->Gettype() == 0 && info->GetisMasterFormula())
                || (info->Gettype() == 3 && !info->GetisMasterFormula());
            cell->ReleaseFormulaInfoAfterSetup();
            // A shared master's record and an array's stay: followers and
            // covered cells find their master through them.
            if (!letGo) {
                EXPECT_EQ(cell->GetFormulaInfo(), info) << cell->GetColumnIndex() << "," << cell->GetRowIndex();
            }
            released += letGo;
        }
    }
    // C1's plain formula and A4's follower.
    EXPECT_EQ(released, 2);
    EXPECT_EQ(ReadAll(*sheet), before);
    // One held elsewhere is not let go.
    XLSXCell* c1 = sheet->GetXLSXCell(2, 0);
    ASSERT_TRUE(c1);
    Ref<FormulaInfo> held(*c1->GetFormulaInfo());
    c1->ReleaseFormulaInfoAfterSetup();
    EXPECT_EQ(c1->GetFormulaInfo(), held.get());
}

TEST(XLSXSheetDataTest, CorpusSheetsReadTheSameFromTextAndTree)
{
    int sheetsFromText = 0;
    int sheetsWhole = 0;
    const bool found = ForEachCorpusWorkbook([&](const std::string& name, const Data&, XLSXDocument& package) {
        for (uint32_t i = 0; i < package.GetXLSXWorkbook()->GetSheetCount(); ++i) {
            XLSXSheet* sheet = package.GetXLSXWorkbook()->GetSheet(i);
            if (!sheet || !sheet->SetupXMLWorksheetDocument())
                continue;
            SCOPED_TRACE(name + " sheet " + std::to_string(i));
            if (!sheet->GetSheetData()) {
                ++sheetsWhole;
                continue;
            }
            ++sheetsFromText;
            ExpectSameReadBothWays(*sheet);
        }
    });
    if (!found)
        GTEST_SKIP() << "no corpus";
    // Most real sheets are of the plain shape.
    EXPECT_GT(sheetsFromText, sheetsWhole);
    std::printf("corpus sheets: %d read from their text, %d whole\n", sheetsFromText, sheetsWhole);
}

} // namespace
} // namespace kelmo
