// Table parts of XLSX worksheets: columns, style switches and sort state as
// read, column inserts and deletes kept in the part, custom table styles,
// and the model's tables of an opened workbook.

#include "XLSXTestSupport.h"

#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXTable.h"
#include "Engine/XLSX/XLSXWorkbook.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

using namespace xlsxtest;

// As the right or bottom edge of an edit block this leaves the block open-ended, so an edit given
// as (c1, 0, kEnd, kEnd) covers whole columns from c1 on.
constexpr int32_t kEnd = INT32_MAX;

// Builds the entries of a one-sheet workbook whose sheet "S" owns one table part. The table text
// continues the root's start tag, so it has to begin with attributes and hold the ">" that ends
// them; what follows that is the root's content. With empty styles the package gets no styles
// part, content type or relationship for one.
Entries TableBook(
    const std::string& table, const std::string& styles = "", const std::string& sheetBody = "<sheetData/>")
{
    // The r: prefix works here because MakeWorkbookEntries declares it on the worksheet root. The
    // id "rT" has to match the relationship written below.
    Entries entries
        = MakeWorkbookEntries({ { "S", sheetBody + R"(<tableParts count="1"><tablePart r:id="rT"/></tableParts>)" } });
    // MakeWorkbookEntries returns these two parts already closed, so additions go in just before
    // the closing tag. If that tag were not found, insert would throw on the npos position.
    for (auto& [name, text] : entries) {
        if (name == "[Content_Types].xml") {
            // The package's default for the xml extension is plain application/xml, so the table
            // part needs its own override to carry the table type.
            text.insert(text.find("</Types>"),
                R"(<Override PartName="/xl/tables/table1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml"/>)");
            if (!styles.empty())
                text.insert(text.find("</Types>"),
                    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)");
        }
        // rId200 keeps clear of the ids MakeWorkbookEntries gives out: rId1 upwards for sheets,
        // rId100 and rId101 for shared strings and the calculation chain.
        if (name == "xl/_rels/workbook.xml.rels" && !styles.empty())
            text.insert(text.find("</Relationships>"),
                std::string("<Relationship Id=\"rId200\" Type=\"") + kRel + "/styles\" Target=\"styles.xml\"/>");
    }
    // The target is relative to the sheet's folder: from xl/worksheets, "../tables/table1.xml"
    // resolves to xl/tables/table1.xml, the name of the entry pushed next.
    entries.push_back({ "xl/worksheets/_rels/sheet1.xml.rels",
        std::string(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)")
            + "<Relationship Id=\"rT\" Type=\"" + kRel
            + "/table\" Target=\"../tables/table1.xml\"/></Relationships>" });
    entries.push_back({ "xl/tables/table1.xml",
        std::string(R"(<table xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )") + table
            + "</table>" });
    if (!styles.empty())
        entries.push_back({ "xl/styles.xml",
            std::string(R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)") + styles
                + "</styleSheet>" });
    return entries;
}

// B2:E6: Region, Sales, Cost, Sales1; sorted on C, filtered.
const std::string kTable
    = R"(id="1" name="T" displayName="T" ref="B2:E6"><autoFilter ref="B2:E6"/>)"
      R"(<sortState ref="B3:E6"><sortCondition descending="1" ref="C3:C6"/><sortCondition sortBy="icon" iconSet="3Flags" iconId="2" ref="D3:D6"/></sortState>)"
      R"(<tableColumns count="4"><tableColumn id="1" name="Region"/><tableColumn id="2" name="Sales" totalsRowFunction="sum"/>)"
      R"(<tableColumn id="5" name="Cost" totalsRowFunction="countNums"/><tableColumn id="4" name="Sales1" totalsRowFunction="bogus"/></tableColumns>)"
      R"(<tableStyleInfo name="Custom" showFirstColumn="0" showLastColumn="1" showRowStripes="true" showColumnStripes="x"/>)";

// An opened package with its first sheet and that sheet's table. The two raw pointers are borrowed
// from the package, so the struct keeps a reference to it beside them.
struct OpenTable {
    Ref<XLSXDocument> package;
    XLSXSheet* sheet;
    XLSXTable* table;
};

// Zips, reads and picks out the table in one step. A table count other than one is recorded as a
// failure without stopping the test, as a fatal assertion cannot be used in a function that
// returns a value; with no table at all the pointer is null.
OpenTable Open(const std::string& table, const std::string& sheetBody = "<sheetData/>")
{
    Ref<Data> zip = MakeZip(TableBook(table, "", sheetBody));
    Ref<XLSXDocument> package = ReadPackage(*zip);
    XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
    const auto& tables = sheet->GetXLSXTables();
    EXPECT_EQ(tables.size(), 1u);
    return { package, sheet, tables.empty() ? nullptr : tables[0].get() };
}

// The first sheet's XML from a saved package; an entry that is absent gives an empty string,
// through the map's operator[].
std::string SheetPart(const Data& saved)
{
    return EntriesOf(saved)["xl/worksheets/sheet1.xml"];
}

std::vector<std::string> Names(XLSXTable& table)
{
    std::vector<std::string> names;
    for (const auto& column : table.GetColumns())
        names.push_back(Text(column->GetName()));
    return names;
}

// A null tag gives "<gone>", so a range that was dropped shows up as a readable mismatch instead
// of a null dereference.
std::string RefText(XLSXRefTag* tag)
{
    return tag ? tag->GetReferences()->GetFormula()->UTF8() : std::string("<gone>");
}

TEST(XLSXTable, ColumnsSwitchesAndSortStateAsRead)
{
    OpenTable open = Open(kTable);
    XLSXTable& table = *open.table;
    EXPECT_EQ(Text(table.GetRId()), "rT");
    EXPECT_EQ(Text(table.GetPath()), "xl/tables/table1.xml");
    EXPECT_EQ(Names(table), (std::vector<std::string> { "Region", "Sales", "Cost", "Sales1" }));
    // Function names are read as numbers: "sum" gives 1 and "countNums" 6, while the unknown
    // "bogus" gives 0.
    EXPECT_EQ(table.GetColumns()[1]->GetTotalsRowFunction(), 1);
    EXPECT_EQ(table.GetColumns()[2]->GetTotalsRowFunction(), 6);
    EXPECT_EQ(table.GetColumns()[3]->GetTotalsRowFunction(), 0);
    // Ids come from the file and do not follow position: the third column has id 5.
    EXPECT_EQ(table.GetColumns()[2]->GetId(), 5u);
    EXPECT_EQ(Text(table.GetStyleName()), "Custom");
    // The four switches cover the spellings of a boolean: "0" is off, "1" and "true" are on, and
    // "x", which is no boolean, reads as off.
    EXPECT_FALSE(table.GetShowFirstColumn());
    EXPECT_TRUE(table.GetShowLastColumn());
    EXPECT_TRUE(table.GetShowRowStripes());
    EXPECT_FALSE(table.GetShowColumnStripes());
    XLSXSortState* sort = table.GetSortState();
    ASSERT_TRUE(sort);
    // Fatal, because the checks below index both conditions.
    ASSERT_EQ(sort->GetSortConditions().size(), 2u);
    EXPECT_TRUE(sort->GetSortConditions()[0]->GetDescending());
    EXPECT_EQ(sort->GetSortConditions()[1]->GetSortByType(), 3);
    EXPECT_EQ(sort->GetSortConditions()[1]->GetIconSet(), 3);
    EXPECT_EQ(sort->GetSortConditions()[1]->GetIconId(), 2u);
    // The first condition has no iconSet attribute, and its default reads as 4, not as 0.
    EXPECT_EQ(sort->GetSortConditions()[0]->GetIconSet(), 4);
}

// Every case starts from a fresh kTable, makes one edit, compares the table in memory, then saves
// and reads the package again to show that the XML was changed along with the objects.
TEST(XLSXTable, WholeColumnEditsKeepThePartInStep)
{
    // Each case: an edit as a reference update (block, offset) -> the
    // table's range, its column names, "count", and the sort and filter
    // ranges.
    struct Case {
        const char* what;
        // Columns and rows count from 0. The block is what moves, by dc columns and dr rows: with
        // c1 = 2 and dc = 1, C and everything right of it shift, leaving a new column at C. A
        // negative offset deletes the columns just before the block: c1 = 7 with dc = -4 removes 3
        // to 6, that is D to G.
        int32_t c1, r1, c2, r2, dc, dr;
        const char* ref;
        std::vector<std::string> names;
        const char* sortRef;
        const char* filterRef;
    };
    // New columns are named after the column on their left plus the first free number. Two columns
    // after Sales become Sales2 and Sales3, as Sales1 exists. An insert at the table's first
    // column or just past its last one adds no table column, so the names stay.
    const Case cases[] = {
        { "one column inserted right of Region", 2, 0, kEnd, kEnd, 1, 0, "B2:F6",
            { "Region", "Region1", "Sales", "Cost", "Sales1" }, "B3:F6", "B2:F6" },
        { "two columns inserted right of Sales: Sales1 is taken", 3, 0, kEnd, kEnd, 2, 0, "B2:G6",
            { "Region", "Sales", "Sales2", "Sales3", "Cost", "Sales1" }, "B3:G6", "B2:G6" },
        { "a column inserted at the table's first column moves it", 1, 0, kEnd, kEnd, 1, 0, "C2:F6",
            { "Region", "Sales", "Cost", "Sales1" }, "C3:F6", "C2:F6" },
        { "a column inserted right after the table", 5, 0, kEnd, kEnd, 1, 0, "B2:E6",
            { "Region", "Sales", "Cost", "Sales1" }, "B3:E6", "B2:E6" },
        { "the last two columns and two beyond deleted", 7, 0, kEnd, kEnd, -4, 0, "B2:C6", { "Region", "Sales" },
            "B3:C6", "B2:C6" },
        { "a column deleted away from the table", 11, 0, kEnd, kEnd, -1, 0, "B2:E6",
            { "Region", "Sales", "Cost", "Sales1" }, "B3:E6", "B2:E6" },
        { "a row inserted above", 0, 0, kEnd, kEnd, 0, 1, "B3:E7", { "Region", "Sales", "Cost", "Sales1" }, "B4:E7",
            "B3:E7" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened anew for each case, since the edit changes the package itself.
        OpenTable open = Open(kTable);
        XLSXTable& table = *open.table;
        // True is expected even for the deletion at column K, which leaves the table as it was.
        ASSERT_TRUE(table.UpdateReferences(c.c1, c.r1, c.c2, c.r2, c.dc, c.dr));
        EXPECT_EQ(RefText(table.GetMainRefTag()), c.ref);
        EXPECT_EQ(Names(table), c.names);
        EXPECT_EQ(RefText(table.GetSortState() ? table.GetSortState()->GetRefTag() : nullptr), c.sortRef);
        EXPECT_EQ(RefText(table.GetAutoFilterRefTag()), c.filterRef);
        // Two names remain only in the deletion case. There the sort on C3:C6 (Sales) stays and
        // the one on D3:D6 (Cost) goes, leaving one condition of two.
        if (XLSXSortState* sort = table.GetSortState()) {
            // The condition on a deleted column went with it.
            EXPECT_EQ(sort->GetSortConditions().size(), c.names.size() == 2 ? 1u : 2u);
        }
        // What is saved: the part read again gives the same table.
        RefPtr<Data> saved = open.package->SaveToData();
        ASSERT_TRUE(saved);
        const std::string xml = EntriesOf(*saved)["xl/tables/table1.xml"];
        EXPECT_NE(xml.find("ref=\"" + std::string(c.ref) + "\""), std::string::npos) << xml;
        // The count attribute is stored apart from the column elements, so it has to be rewritten
        // whenever columns are added or removed.
        EXPECT_NE(xml.find("<tableColumns count=\"" + std::to_string(c.names.size()) + "\""), std::string::npos) << xml;
        Ref<XLSXDocument> again = ReadPackage(*saved);
        EXPECT_EQ(Names(*again->GetXLSXWorkbook()->GetSheet(0)->GetXLSXTables().at(0)), c.names);
    }
}

// Inserts a column after one whose name holds markup characters, once with a header row and once
// without. The new name has to survive escaping and reading back, and may reach a sheet cell only
// when the table has a header row.
TEST(XLSXTable, NewColumnNamesAreEscapedAndHeadersOnlyWhereTheTableHasThem)
{
    // The empty string leaves headerRowCount out, which by default means one header row. The other
    // value ends in a space because it is put in front of the id attribute.
    for (const char* headerRows : { "", "headerRowCount=\"0\" " }) {
        SCOPED_TRACE(headerRows);
        // B1 holds a number in the place where the new column's header would be written.
        const std::string body
            = R"(<sheetData><row r="1"><c r="A1"><v>42</v></c><c r="B1"><v>43</v></c></row></sheetData>)";
        OpenTable open = Open(std::string(headerRows)
                + R"(id="1" name="T" displayName="T" ref="A1:B3"><tableColumns count="2"><tableColumn id="1" name="R&amp;D &lt;&quot;x&quot;&gt;"/><tableColumn id="2" name="B"/></tableColumns>)",
            body);
        XLSXTable& table = *open.table;
        // This updates the table alone and does not shift the sheet's cells, so B1 still holds 43
        // unless a header text replaces it.
        table.UpdateReferences(1, 0, kEnd, kEnd, 1, 0);
        ASSERT_EQ(table.GetColumns().size(), 3u);
        EXPECT_EQ(Text(table.GetColumns()[1]->GetName()), "R&D <\"x\">1");
        // Ids 1 and 2 are taken, so the new column gets 3 although it stands second.
        EXPECT_EQ(table.GetColumns()[1]->GetId(), 3u);
        RefPtr<Data> saved = open.package->SaveToData();
        ASSERT_TRUE(saved);
        // Without a header row the first row is data and keeps its value.
        const bool kept = SheetPart(*saved).find(R"(<c r="B1"><v>43</v></c>)") != std::string::npos;
        // True is expected in the headerRowCount="0" pass, where B1 is data; in the default pass
        // the header has replaced the 43.
        EXPECT_EQ(kept, *headerRows != '\0');
        // An unescaped "<" or "&" in the attribute would keep the part from parsing, so reading it
        // again checks the escaping as well as the name.
        Ref<XLSXDocument> again = ReadPackage(*saved);
        XLSXTable* reread = again->GetXLSXWorkbook()->GetSheet(0)->GetXLSXTables().at(0).get();
        EXPECT_EQ(Text(reread->GetColumns()[1]->GetName()), "R&D <\"x\">1");
    }
}

// Tables that break the format's rules still have to be listed, take edits and save. The test
// checks that a save gives data, not what the table then contains.
TEST(XLSXTable, HostileTablesAreHarmless)
{
    // 16385 columns, one more than the 16384 (A to XFD) a sheet has, and all with the same name.
    const std::string many = [] {
        std::string columns = R"(<tableColumns count="16385">)";
        for (int i = 0; i < 16385; ++i)
            columns += "<tableColumn id=\"" + std::to_string(i + 1) + "\" name=\"C\"/>";
        return columns + "</tableColumns>";
    }();
    // In order: no range, a range without columns, a range one past the last column and row with a
    // column that has no id, and a full-width range with one column too many.
    const std::string cases[] = {
        R"(id="1" name="T"><tableColumns count="1"><tableColumn id="1" name="A"/></tableColumns>)",
        R"(id="1" name="T" ref="A1:C3">)",
        R"(id="1" name="T" ref="A1:XFE1048577"><tableColumns><tableColumn name="A"/></tableColumns>)",
        std::string(R"(id="1" name="T" ref="A1:XFD9">)") + many,
    };
    for (const std::string& table : cases) {
        OpenTable open = Open(table);
        ASSERT_TRUE(open.table);
        open.table->UpdateReferences(1, 0, kEnd, kEnd, 3, 0);
        // The offset reaches far left of column A: a block starting at column 1 moved by -20000.
        open.table->UpdateReferences(1, 0, kEnd, kEnd, -20000, 0);
        // Calls the insert directly, with a count far above the width of the small tables.
        open.table->InsertCols(0, 100);
        EXPECT_TRUE(open.package->SaveToData());
    }
}

// Follows a custom table style from the styles part to the model, then checks that a save without
// edits leaves the table part alone.
TEST(XLSXTable, ModelTablesWithCustomStyles)
{
    // Two formats, indices 0 and 1, and four style elements: a header row using format 1, a stripe
    // with no format id, an unknown type, and a total row naming format 9, which does not exist.
    const std::string styles
        = R"(<dxfs count="2"><dxf><fill><patternFill><bgColor rgb="FFFF0000"/></patternFill></fill></dxf><dxf><font><b/></font></dxf></dxfs>)"
          R"(<tableStyles count="1"><tableStyle name="Custom" count="4"><tableStyleElement type="headerRow" dxfId="1"/>)"
          R"(<tableStyleElement type="firstRowStripe" size="2"/><tableStyleElement type="bogus" dxfId="0"/><tableStyleElement type="totalRow" dxfId="9"/></tableStyle></tableStyles>)";
    Ref<Data> zip = MakeZip(TableBook(kTable, styles));
    Ref<XLSXDocument> package = ReadPackage(*zip);
    XLSXTableStyle* style = package->GetXLSXWorkbook()->GetXLSXStyles()->GetXLSXTableStyle(S("Custom").get());
    ASSERT_TRUE(style);
    // The style has neither a pivot nor a table attribute, and both default to on.
    EXPECT_TRUE(style->GetPivot());
    EXPECT_TRUE(style->GetTable());
    // The package side keeps all four elements, even the one of unknown type and the one whose
    // format does not exist.
    ASSERT_EQ(style->GetTableStyleElements().size(), 4u);
    EXPECT_EQ(style->GetTableStyleElements()[0]->GetStyleType(), 9);
    // An absent dxfId reads as 0, which is also a valid index, so this value alone does not tell
    // the two apart.
    EXPECT_EQ(style->GetTableStyleElements()[1]->GetDxfId(), 0u);
    EXPECT_EQ(style->GetTableStyleElements()[1]->GetSize(), 2u);
    EXPECT_EQ(style->GetTableStyleElements()[2]->GetStyleType(), 0);
    EXPECT_EQ(style->GetTableStyleElements()[2]->GetSize(), 1u);

    RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXDocument(*package);
    ASSERT_TRUE(workbook);
    Worksheet& sheet = *workbook->FindWorksheetByIndex(0);
    ASSERT_EQ(sheet.GetTables().size(), 1u);
    SpreadsheetTable& table = *sheet.GetTables()[0];
    EXPECT_EQ(Text(table.Getref()), "B2:E6");
    EXPECT_EQ(Text(table.GetdisplayName()), "T");
    EXPECT_TRUE(table.GetShowLastColumn());
    ASSERT_EQ(table.GetTableColumns().size(), 4u);
    EXPECT_EQ(Text(table.GetTableColumns()[1]->Getname()), "Sales");
    // The model holds the function as its file text, where the XLSX column above holds a number.
    EXPECT_EQ(Text(table.GetTableColumns()[1]->GettotalsRowFunction()), "sum");
    // Counted from 0, so column E of B2:E6 is 4.
    EXPECT_EQ(table.GetRightColumn(), 4);
    // The custom style: the three elements whose format exists.
    SpreadsheetTableStyle* model = workbook->FindTableStyleByName(S("Custom").get());
    ASSERT_TRUE(model);
    // The same object, not an equal copy: the table's style and the workbook's lookup by name lead
    // to one instance.
    EXPECT_EQ(table.GetStyle(), model);
    // A save with no edit keeps the table part's bytes.
    RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*workbook, nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(EntriesOf(*saved)["xl/tables/table1.xml"], EntriesOf(*zip)["xl/tables/table1.xml"]);
}

// Formulas naming a column the table has are computed; those naming "Cost", which it lacks, show
// the result stored in the file and keep their text when saved.
TEST(XLSXTable, FormulasNamingColumnsReadAsTheFileMeansThem)
{
    // T over A1:B3, columns "Qty " (a trailing space) and "Price".
    const std::string table = R"(id="1" name="T" displayName="T" ref="A1:B3"><tableColumns count="2">)"
                              R"(<tableColumn id="1" name="Qty "/><tableColumn id="2" name="Price"/></tableColumns>)";
    // C2 and C3 store 99, which neither formula gives, so a 99 on show would mean the stored
    // result was used instead of a computed one.
    const std::string body
        = R"(<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>Qty </t></is></c><c r="B1" t="inlineStr"><is><t>Price</t></is></c></row>)"
          R"(<row r="2"><c r="A2"><v>2</v></c><c r="B2"><v>5</v></c>)"
          R"(<c r="C2"><f>T[[#This Row],[Qty ]]*T[[#This Row],[Price]]</f><v>99</v></c>)"
          // A column the table lacks: the file's result, the formula kept.
          R"(<c r="D2"><f>T[[#This Row],[Cost]]*2</f><v>14</v></c>)"
          R"(<c r="E2"><f t="shared" ref="E2:E3" si="0">T[[#This Row],[Cost]]+1</f><v>8</v></c></row>)"
          R"(<row r="3"><c r="A3"><v>3</v></c><c r="B3"><v>4</v></c><c r="C3"><f>SUM(T[Qty ])</f><v>99</v></c>)"
          R"(<c r="E3"><f t="shared" si="0"/><v>9</v></c></row></sheetData>)";
    Ref<Data> zip = MakeZip(TableBook(table, "", body));
    Ref<XLSXDocument> package = ReadPackage(*zip);
    RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXDocument(*package);
    ASSERT_TRUE(workbook);
    Worksheet& sheet = *workbook->FindWorksheetByIndex(0);
    // Takes the column first, both counted from 0, so (2, 1) is C2.
    auto shown = [&](int32_t col, int32_t row) { return sheet.GetCellValue(col, row)->UTF8(); };
    // Row 2 has Qty 2 and Price 5, so 2 * 5 = 10.
    EXPECT_EQ(shown(2, 1), "10");
    // The sum of the column's data rows, 2 + 3; the header in A1 is left out.
    EXPECT_EQ(shown(2, 2), "5");
    EXPECT_EQ(sheet.GetEditString(2, 1)->UTF8(), "=T[[#This Row],[Qty ]]*T[[#This Row],[Price]]");
    EXPECT_EQ(shown(3, 1), "14");
    EXPECT_EQ(shown(4, 1), "8");
    // E3 follows the shared formula of E2 but has a stored result of its own, 9.
    EXPECT_EQ(shown(4, 2), "9");
    RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*workbook, nullptr);
    ASSERT_TRUE(saved);
    const std::string part = SheetPart(*saved);
    EXPECT_NE(part.find("<f>T[[#This Row],[Cost]]*2</f>"), std::string::npos) << part;
    // Matches just the end of the element, as the shared formula's start tag carries attributes.
    EXPECT_NE(part.find("T[[#This Row],[Cost]]+1</f>"), std::string::npos) << part;
}

} // namespace
} // namespace kelmo
