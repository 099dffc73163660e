// Structural edits of worksheet parts: rows, cells, spans, dimension and
// calc chain renumbered; every reference of the package following the
// cells; the edit checks; sorting; and the same edits made through the
// model and saved.

#include "XLSXTestSupport.h"

#include "Engine/SpreadsheetBase/FormulaInfo.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSX/XLSXXMLHelper.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using namespace xlsxtest;

// Passed as the last row or column of a range, this stands for an open end: a deletion reaching it
// takes whole columns or whole rows, as in "delete columns J:M" further down.
constexpr int32_t kStructTestEnd = INT32_MAX;

// One edit written as data, so that a table of cases can mix all four kinds. StructApplyEdit turns
// it into the matching call on the sheet.
struct StructEdit {
    // Label for SCOPED_TRACE. Tables whose cases carry a label of their own leave it empty.
    const char* what;
    int32_t kind; // 0 insert columns, 1 insert rows, 2 delete columns, 3 delete rows
    // Zero-based row or column, while the labels use sheet notation: "insert row 2" has position
    // 1, and "insert column B" has position 1 as well.
    int32_t position;
    int32_t count;
};

// Returns the sheet's own answer, so callers can test refusals as well as successes. Kinds other
// than 0, 1 and 2 fall to the default and delete rows, so a new kind needs its own case here.
bool StructApplyEdit(XLSXSheet& sheet, const StructEdit& edit)
{
    switch (edit.kind) {
    case 0:
        return sheet.InsertColumns(edit.position, edit.count);
    case 1:
        return sheet.InsertRows(edit.position, edit.count);
    case 2:
        return sheet.DeleteColumns(edit.position, edit.count);
    default:
        return sheet.DeleteRows(edit.position, edit.count);
    }
}

// Adds entries to a package: a related part of sheet 1 per (type, target).
void StructAddSheetParts(
    Entries& entries, const std::vector<std::pair<std::string, std::string>>& relationships, const Entries& parts)
{
    // The relationship ids are handed out in list order, rIdS1, rIdS2 and so on. Worksheet XML
    // that names an id, such as r:id="rIdS3" on a hyperlink, depends on the position of its pair
    // in the list, so reordering or inserting pairs means changing that XML too.
    std::string rels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    int n = 1;
    // A target starting with "http" gets TargetMode "External", because it names no part of the
    // package. Other targets are paths relative to the worksheet's folder, hence the leading "../"
    // that callers write.
    for (const auto& [type, target] : relationships)
        rels += "<Relationship Id=\"rIdS" + std::to_string(n++) + "\" Type=\"" + std::string(kRel) + "/" + type
            + "\" Target=\"" + target + "\"" + (target.rfind("http", 0) == 0 ? " TargetMode=\"External\"" : "") + "/>";
    rels += "</Relationships>";
    // Appended without looking for an entry of the same name, so call this once per package and
    // give it all the relationships of sheet 1 together.
    entries.push_back({ "xl/worksheets/_rels/sheet1.xml.rels", rels });
    entries.insert(entries.end(), parts.begin(), parts.end());
}

// Saves the whole package, unzips the result and returns one entry's text, so the tests compare
// what a file would hold and not the state in memory. A failed save is reported as a test failure
// and gives an empty string, which lets the caller run on.
std::string StructSaved(XLSXDocument& package, const std::string& entry)
{
    RefPtr<Data> saved = package.SaveToData();
    EXPECT_NE(saved, nullptr);
    return saved ? EntriesOf(*saved)[entry] : std::string();
}

// The body is sparse on purpose: row 1 has a gap at B1, row 2 holds one cell and row 3 ends at
// column A. Each edit therefore changes the three spans differently. Deleting column B, for
// instance, moves C1 to B1 and narrows row 1 from 1:3 to 1:2, while row 2 loses its sole cell.
TEST(XLSXStructure, RowAndColumnEditsRenumberThePart)
{
    // The values 1 to 4 mark the cells, so a case can tell a moved cell from a removed one:
    // "<v>3</v>" must be gone once B2 is deleted, wherever the renumbering put the other cells.
    const std::string body = R"(<dimension ref="A1:C3"/><sheetData>)"
                             R"(<row r="1" spans="1:3"><c r="A1"><v>1</v></c><c r="C1"><v>2</v></c></row>)"
                             R"(<row r="2" spans="2:2"><c r="B2"><v>3</v></c></row>)"
                             R"(<row r="3" spans="1:1"><c r="A3"><v>4</v></c></row>)"
                             R"(</sheetData>)";
    struct Case {
        StructEdit edit;
        // Texts looked for in the saved worksheet XML as exact substrings, so they also pin the
        // attribute order and the absence of whitespace between elements.
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        // Rows move; spans of an insert of rows stay.
        { { "insert row 2", 1, 1, 1 },
            { R"(<row r="3" spans="2:2"><c r="B3">)", R"(<row r="4" spans="1:1"><c r="A4">)",
                R"(<dimension ref="A1:C4"/>)" },
            { R"(r="B2")" } },
        { { "delete row 2", 3, 1, 1 }, { R"(<row r="2" spans="1:1"><c r="A2">)", R"(<dimension ref="A1:C2"/>)" },
            { "<v>3</v>" } },
        // Columns move and spans follow; a row left without cells loses them.
        { { "insert column B", 0, 1, 2 },
            { R"(<c r="E1">)", R"(<row r="1" spans="1:5">)", R"(<c r="D2">)", R"(<dimension ref="A1:E3"/>)" }, {} },
        { { "delete column B", 2, 1, 1 }, { R"(<row r="2"/>)", R"(<c r="B1"><v>2</v>)", R"(spans="1:2")" },
            { "<v>3</v>", "spans=\"2:2\"" } },
        // Cells pushed past the sheet leave it in the same step.
        { { "insert 1048575 rows", 1, 0, 1048575 }, { R"(<row r="1048576" spans="1:3">)" },
            { "1048577", R"(r="1048578")", "<v>3</v>" } },
        { { "insert 16383 columns", 0, 0, 16383 }, { R"(<c r="XFD1"><v>1</v>)" }, { "XFE", "<v>2</v>" } },
        // Deleting every row leaves no cell.
        { { "delete every row", 3, 0, 1048576 }, { R"(<dimension ref="A1"/>)" }, { "<c ", "<row" } },
    };
    // Each case reads the package afresh, since an edit changes the sheet in place and the
    // expected numbers count from the original body.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit.what);
        // The largest inserts follow from the sheet's size of 1048576 rows and 16384 columns. With
        // 1048575 rows put in at the top, row 1 becomes 1048576, the last one, and row 2 would
        // become 1048577 and is dropped. Likewise 16383 new columns carry A1 to XFD1 and push C1
        // off.
        Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", body } })));
        XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
        ASSERT_TRUE(StructApplyEdit(*sheet, c.edit));
        const std::string part = StructSaved(package, "xl/worksheets/sheet1.xml");
        for (const std::string& text : c.present)
            EXPECT_NE(part.find(text), std::string::npos) << text << "\n" << part;
        for (const std::string& text : c.absent)
            EXPECT_EQ(part.find(text), std::string::npos) << text << "\n" << part;
    }
}

// A refusal has two parts here: the call returns false, and the sheet is not marked as changed.
// The second matters because a refused edit must not cause the part to be written anew.
TEST(XLSXStructure, EditsRefuseCountsAndPartsTheyCannotTake)
{
    // Without "sheetData" nothing changes; counts below 1 and positions off
    // the sheet are refused.
    Ref<XLSXDocument> bare = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", R"(<dimension ref="B2"/>)" } })));
    XLSXSheet* sheet = bare->GetXLSXWorkbook()->GetSheet(0);
    EXPECT_FALSE(sheet->InsertRows(0, 1));
    EXPECT_FALSE(sheet->DeleteColumns(0, 1));
    EXPECT_FALSE(sheet->IsChanged());
    Ref<XLSXDocument> package = ReadPackage(
        MakeZip(MakeWorkbookEntries({ { "S", R"(<sheetData><row r="1"><c r="A1"/></row></sheetData>)" } })));
    sheet = package->GetXLSXWorkbook()->GetSheet(0);
    // Positions are zero-based, so 1048576 and 16384 are the first row and the first column past
    // the sheet. The last valid positions are one less.
    for (StructEdit edit : { StructEdit { "zero", 1, 0, 0 }, StructEdit { "negative", 3, 0, -5 },
             StructEdit { "past the rows", 1, 1048576, 1 }, StructEdit { "past the columns", 0, 16384, 1 },
             StructEdit { "negative place", 2, -1, 1 } }) {
        SCOPED_TRACE(edit.what);
        EXPECT_FALSE(StructApplyEdit(*sheet, edit));
    }
    EXPECT_FALSE(sheet->IsChanged());
    // A count of 2^31 - 1 is cut at the sheet's end.
    EXPECT_TRUE(sheet->InsertRows(0, INT32_MAX));
    // A1 was the one cell and its new row would lie past the end, so none remains. The search text
    // ends in a space so that it matches cell elements and not longer names starting with "c".
    EXPECT_EQ(StructSaved(package, "xl/worksheets/sheet1.xml").find("<c "), std::string::npos);
}

// None of the bodies has a dimension element, so the calculation has to create it as well as fill
// it in. A sheet without rows gets "A1". In the last case the cells alone would give C4:C5; the
// column definition starting at 1 pulls the range left to A, while the one running to 16384 must
// not stretch it to XFD.
TEST(XLSXStructure, DimensionFromRowsCellsAndColumns)
{
    struct Case {
        const char* body;
        const char* dimension;
    } cases[] = {
        { "<sheetData/>", "A1" },
        { R"(<sheetData><row r="5"><c r="C5"/></row></sheetData>)", "C5" },
        { R"(<cols><col min="1" max="3" width="9"/><col min="4" max="16384" width="9"/></cols>)"
          R"(<sheetData><row r="4"><c r="C4"/></row><row r="5"><c r="C5"/></row></sheetData>)",
            "A4:C5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", c.body } })));
        XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
        // Called directly, without an edit before it, so that the result depends on the parsed
        // rows, cells and columns alone.
        sheet->CalculateWorksheetDimensions();
        XMLTag* dimension = sheet->GetDimensionTag();
        ASSERT_NE(dimension, nullptr);
        EXPECT_EQ(Text(String::Create(XLSXXMLHelper::RawValue(*dimension, u"ref")).get()), c.dimension);
    }
}

// In a calc chain an entry without "i" belongs to the sheet of the entry before it. Removing or
// moving entries must keep that meaning. In the first case A2 is removed and A3 becomes A2, now
// with i="2" written out.
TEST(XLSXStructure, CalcChainEntriesGoAndMoveWithTheirCells)
{
    const std::string cells
        = R"(<sheetData><row r="1"><c r="A1"><f>1</f></c></row><row r="2"><c r="A2"><f>2</f></c></row>)"
          R"(<row r="3"><c r="A3"><f>3</f></c></row></sheetData>)";
    struct Case {
        StructEdit edit;
        // The entries placed inside the calc chain part, in calculation order. Edits keep that
        // order and do not sort by cell.
        const char* chain;
        const char* expected; // null: the chain leaves the package
    } cases[] = {
        { { "delete row 2", 3, 1, 1 }, R"(<c r="A1" i="2"/><c r="A2"/><c r="A3"/>)",
            R"(<c r="A1" i="2"/><c r="A2" i="2"/>)" },
        // Another sheet's entries lean on their own "i".
        { { "insert row 1", 1, 0, 1 }, R"(<c r="A1" i="1"/><c r="A1" i="2"/><c r="A3"/>)",
            R"(<c r="A1" i="1"/><c r="A2" i="2"/><c r="A4"/>)" },
        { { "delete every row", 3, 0, 3 }, R"(<c r="A1" i="2"/><c r="A2"/>)", nullptr },
        // Unparsable places and unknown sheets are left alone.
        { { "insert column", 0, 0, 1 }, R"(<c r="A1" i="2"/><c r="??"/><c r="A2" i="77"/>)",
            R"(<c r="B1" i="2"/><c r="??"/><c r="A2" i="77"/>)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit.what);
        // The sheet being edited stands second and carries the value 2, which its chain entries
        // use as "i". Entries with i="1" belong to the other sheet and must stay: in the insert
        // case A1 of sheet 1 keeps its place, while A1 of sheet 2 becomes A2 and the A3 that
        // inherits its "i" becomes A4.
        SheetSpec other { "Other", "<sheetData/>", "", "1" };
        SheetSpec edited { "S", cells, "", "2" };
        Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ other, edited }, "", c.chain)));
        ASSERT_TRUE(StructApplyEdit(*package->GetXLSXWorkbook()->GetSheet(1), c.edit));
        RefPtr<Data> saved = package->SaveToData();
        ASSERT_NE(saved, nullptr);
        auto entries = EntriesOf(*saved);
        // When the last entry goes, the part is dropped instead of being saved empty. Its
        // relationship in the workbook has to go with it, or the package would point to a part
        // that is not there.
        if (!c.expected) {
            EXPECT_EQ(entries.count("xl/calcChain.xml"), 0u);
            EXPECT_EQ(entries["xl/_rels/workbook.xml.rels"].find("calcChain"), std::string::npos);
            continue;
        }
        EXPECT_NE(entries["xl/calcChain.xml"].find(c.expected), std::string::npos) << entries["xl/calcChain.xml"];
    }
}

// A two-sheet package with a holder of each kind on Sheet1.
Entries StructHolderPackage()
{
    // The positions are chosen so that one edit splits the holders. Deleting row 5 takes a comment
    // and leaves another at row 7; deleting row 3 empties one validation and thins out another.
    // The second formula spells the sheet name in lower case to show that names match without
    // regard to case. Many expected texts depend on these places, so moving a cell here means
    // going through the whole case table.
    const std::string sheet1
        = R"(<dimension ref="A1:F20"/>)"
          R"(<sheetData>)"
          R"(<row r="1"><c r="A1"><f>Sheet2!A5+A5</f></c><c r="B1"><f>'sheet2'!A5</f></c></row>)"
          R"(<row r="5"><c r="A5"><v>5</v></c></row>)"
          R"(<row r="7"><c r="A7"><v>7</v></c></row>)"
          R"(</sheetData>)"
          R"(<autoFilter ref="A1:C10"/>)"
          R"(<mergeCells count="2"><mergeCell ref="B2:C3"/><mergeCell ref="E5:F5"/></mergeCells>)"
          R"(<conditionalFormatting sqref="D1:D5"><cfRule type="expression" priority="1">)"
          R"(<formula>$F$20&gt;0</formula></cfRule></conditionalFormatting>)"
          R"(<dataValidations count="2">)"
          R"(<dataValidation type="list" sqref="A1 C3 E5"><formula1>$H$1:$H$3</formula1></dataValidation>)"
          R"(<dataValidation type="whole" sqref="B3"/></dataValidations>)"
          R"(<hyperlinks><hyperlink ref="A3" r:id="rIdS3"/><hyperlink ref="A9" location="Sheet2!C7"/></hyperlinks>)"
          R"(<extLst><ext uri="{05C60535-1F16-4fd2-B633-F4F36F0B64E0}" )"
          R"(xmlns:x14="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main">)"
          R"(<x14:sparklineGroups xmlns:xm="http://schemas.microsoft.com/office/excel/2006/main">)"
          R"(<x14:sparklineGroup><x14:sparklines><x14:sparkline><xm:f>Sheet1!A1:E1</xm:f>)"
          R"(<xm:sqref>F1</xm:sqref></x14:sparkline></x14:sparklines></x14:sparklineGroup>)"
          R"(</x14:sparklineGroups></ext></extLst>)";
    // The third sheet's name holds an ampersand, escaped in the XML, so matching the chart's
    // 'R&amp;D' reference needs the decoded name and writing it back needs the escape. Of the two
    // defined names one is qualified with a sheet and can follow it; "Loose" names no sheet and is
    // expected to stay A1.
    Entries entries = MakeWorkbookEntries(
        { { "Sheet1", sheet1 }, { "Sheet2", "<sheetData/>" }, { "R&amp;D", "<sheetData/>" } }, "", "",
        R"(<definedNames><definedName name="Range">Sheet1!$A$1:$A$10</definedName>)"
        R"(<definedName name="Loose">A1</definedName></definedNames>)");
    // Rows and columns in the note shapes are zero-based, so Row 4 and Row 6 belong to the
    // comments at A5 and A7. Shape n3 has a row that is no number and n4 has no client data at
    // all; neither can be tied to a cell, so both must outlive the deletion of row 5.
    const std::string vml
        = R"(<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:x="urn:schemas-microsoft-com:office:excel">)"
          R"(<v:shape id="n1"><x:ClientData ObjectType="Note"><x:Row>4</x:Row><x:Column>0</x:Column></x:ClientData></v:shape>)"
          R"(<v:shape id="n2"><x:ClientData ObjectType="Note"><x:Row>6</x:Row><x:Column>0</x:Column></x:ClientData></v:shape>)"
          R"(<v:shape id="n3"><x:ClientData ObjectType="Note"><x:Row>x</x:Row></x:ClientData></v:shape>)"
          R"(<v:shape id="n4"/></xml>)";
    const std::string comments = std::string(R"(<comments xmlns=")") + kMain
        + R"("><authors><author>a</author></authors><commentList>)"
          R"(<comment ref="A5" authorId="0"><text><t>five</t></text></comment>)"
          R"(<comment ref="A7" authorId="0"><text><t>seven</t></text></comment></commentList></comments>)";
    // The location covers H5:J8. Inserting a row above it must move both corners by one, to H6:J9,
    // and leave the header and page counts alone.
    const std::string pivot = std::string(R"(<pivotTableDefinition xmlns=")") + kMain
        + R"(" name="P" cacheId="1"><location ref="H5:J8" firstHeaderRow="1" firstDataRow="1" firstDataCol="1" rowPageCount="2"/></pivotTableDefinition>)";
    // The hyperlink has to stay third in this list, because the worksheet refers to it as rIdS3.
    // The chart is not in the list: it is added as a part without a relationship from the sheet,
    // and its series formulas are still expected to follow the edit. The pivot cache names its
    // source sheet in lower case, again to test matching without regard to case.
    StructAddSheetParts(entries,
        { { "comments", "../comments1.xml" }, { "vmlDrawing", "../drawings/vmlDrawing1.vml" },
            { "hyperlink", "https://example.com/" }, { "pivotTable", "../pivotTables/pivotTable1.xml" } },
        { { "xl/comments1.xml", comments }, { "xl/drawings/vmlDrawing1.vml", vml },
            { "xl/pivotTables/pivotTable1.xml", pivot },
            { "xl/charts/chart1.xml",
                R"(<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart><c:ser>)"
                R"(<c:val><c:numRef><c:f>Sheet1!$C$2:$C$10</c:f></c:numRef></c:val>)"
                R"(<c:cat><c:strRef><c:f>'R&amp;D'!$A$1</c:f></c:strRef></c:cat></c:ser></c:chart></c:chartSpace>)" },
            { "xl/pivotCache/pivotCacheDefinition1.xml",
                std::string(R"(<pivotCacheDefinition xmlns=")") + kMain
                    + R"("><cacheSource type="worksheet"><worksheetSource ref="A1:C10" sheet="sheet1"/></cacheSource></pivotCacheDefinition>)" } });
    // The pivot cache hangs off the workbook.
    for (auto& [name, text] : entries)
        if (name == "xl/_rels/workbook.xml.rels")
            text.insert(text.rfind("</Relationships>"),
                std::string("<Relationship Id=\"rIdC\" Type=\"") + kRel
                    + "/pivotCacheDefinition\" Target=\"pivotCache/pivotCacheDefinition1.xml\"/>");
    return entries;
}

// Each case makes one edit and reads one entry of the saved package, so a failure names the holder
// that was missed. Deleting row 3, for example, turns the list "A1 C3 E5" into "A1 E4": A1 lies
// above, C3 is removed and E5 moves up. The validation on B3 alone has nothing left, so it goes
// and the count drops from 2 to 1.
TEST(XLSXStructure, ReferencesOfEveryHolderFollowTheEdit)
{
    struct Case {
        const char* what;
        // Zero-based index of the sheet that is edited. It need not be the sheet whose part is
        // read: "formulas, Sheet2 rows" edits index 1 and looks at the formulas in sheet1.xml.
        uint32_t sheet;
        StructEdit edit;
        // Path of the saved entry to search. A merge, filter or validation sits in the worksheet
        // part, while comments, note shapes, charts and pivots have parts of their own.
        const char* entry;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        // Formulas: qualified references follow their sheet, whatever the
        // case of its name; unqualified ones their own sheet.
        { "formulas, Sheet2 rows", 1, { "", 1, 2, 1 }, "xl/worksheets/sheet1.xml",
            { "<f>Sheet2!A6+A5</f>", "<f>'sheet2'!A6</f>" }, {} },
        { "formulas, Sheet1 rows", 0, { "", 1, 2, 1 }, "xl/worksheets/sheet1.xml",
            { "<f>Sheet2!A5+A6</f>", "<f>'sheet2'!A5</f>" }, {} },
        { "defined names", 0, { "", 1, 0, 1 }, "xl/workbook.xml", { "Sheet1!$A$2:$A$11", ">A1</definedName>" }, {} },
        { "defined names, other sheet", 1, { "", 1, 0, 1 }, "xl/workbook.xml", { "Sheet1!$A$1:$A$10" }, {} },
        // Comments and note shapes go with row 5; those of row 7 move up.
        { "comments", 0, { "", 3, 4, 1 }, "xl/comments1.xml", { R"(ref="A6")" }, { "five", R"(ref="A7")" } },
        { "note shapes", 0, { "", 3, 4, 1 }, "xl/drawings/vmlDrawing1.vml",
            { "<x:Row>5</x:Row>", R"(id="n3")", R"(id="n4")" }, { R"(id="n1")", "<x:Row>6</x:Row>" } },
        // Validation lists lose what went; an emptied validation goes.
        { "validations", 0, { "", 3, 2, 1 }, "xl/worksheets/sheet1.xml",
            { R"(sqref="A1 E4")", R"(<dataValidations count="1">)" }, { R"(sqref="B3")" } },
        { "merges", 0, { "", 3, 2, 1 }, "xl/worksheets/sheet1.xml",
            { R"(<mergeCell ref="E4:F4"/>)", R"(<mergeCell ref="B2:C2"/>)" }, {} },
        { "merges left one cell", 0, { "", 3, 1, 1 }, "xl/worksheets/sheet1.xml", { R"(<mergeCell ref="B2:C2"/>)" },
            {} },
        { "merge cut to one cell", 0, { "", 2, 5, 1 }, "xl/worksheets/sheet1.xml", { R"(<mergeCells count="1">)" },
            { R"(<mergeCell ref="E5)" } },
        { "chart series", 0, { "", 1, 4, 2 }, "xl/charts/chart1.xml", { "Sheet1!$C$2:$C$12" }, {} },
        { "chart, other sheet", 1, { "", 1, 4, 2 }, "xl/charts/chart1.xml", { "Sheet1!$C$2:$C$10" }, {} },
        { "chart, escaped sheet name", 2, { "", 1, 0, 1 }, "xl/charts/chart1.xml", { "'R&amp;D'!$A$2" }, {} },
        { "conditional format below", 0, { "", 1, 9, 1 }, "xl/worksheets/sheet1.xml",
            { R"(sqref="D1:D5")", "$F$20&gt;0" }, {} },
        { "conditional format above", 0, { "", 1, 0, 1 }, "xl/worksheets/sheet1.xml",
            { R"(sqref="D2:D6")", "$F$21&gt;0" }, {} },
        // A hyperlink whose cell went goes with its relationship; the other
        // keeps its location.
        { "hyperlinks", 0, { "", 3, 2, 1 }, "xl/worksheets/sheet1.xml",
            { R"(<hyperlink ref="A8" location="Sheet2!C7"/>)" }, { "rIdS3" } },
        { "hyperlink relationship", 0, { "", 3, 2, 1 }, "xl/worksheets/_rels/sheet1.xml.rels", {}, { "example.com" } },
        // The filter moves instead of vanishing.
        { "auto filter", 0, { "", 1, 0, 1 }, "xl/worksheets/sheet1.xml", { R"(<autoFilter ref="A2:C11"/>)" }, {} },
        { "pivot location", 0, { "", 1, 0, 1 }, "xl/pivotTables/pivotTable1.xml", { R"(ref="H6:J9")" }, {} },
        { "pivot cache source", 0, { "", 1, 0, 1 }, "xl/pivotCache/pivotCacheDefinition1.xml", { R"(ref="A2:C11")" },
            {} },
        { "sparklines", 0, { "", 1, 0, 1 }, "xl/worksheets/sheet1.xml",
            { "<xm:f>Sheet1!A2:E2</xm:f>", "<xm:sqref>F2</xm:sqref>" }, {} },
    };
    // A merge must span at least two cells. Deleting column F cuts E5:F5 down to E5, so that merge
    // is removed and the count becomes 1, whereas deleting row 3 cuts B2:C3 to B2:C2, which still
    // joins two cells and stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XLSXDocument> package = ReadPackage(MakeZip(StructHolderPackage()));
        XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(c.sheet);
        // The worksheet document is set up before the edit and must load, so a parsing problem
        // shows up here and not as a missing text later.
        ASSERT_TRUE(sheet->SetupXMLWorksheetDocument());
        ASSERT_TRUE(StructApplyEdit(*sheet, c.edit));
        const std::string part = StructSaved(package, c.entry);
        // An empty text would satisfy each "absent" check, so a wrong path or a lost part has to
        // fail before the searches start.
        ASSERT_FALSE(part.empty());
        for (const std::string& text : c.present)
            EXPECT_NE(part.find(text), std::string::npos) << text << "\n" << part;
        for (const std::string& text : c.absent)
            EXPECT_EQ(part.find(text), std::string::npos) << text << "\n" << part;
    }
}

// Parsing a part and writing it again can change its bytes even when no reference moved. Comparing
// the unzipped entries shows that an edit leaves parts alone when it has nothing to change in
// them. The edited sheet's own part is not on the list.
TEST(XLSXStructure, PartsWithoutAMovedReferenceKeepTheirBytes)
{
    Entries entries = StructHolderPackage();
    Ref<Data> source = MakeZip(entries);
    Ref<XLSXDocument> package = ReadPackage(source);
    // Columns inserted far right of every holder.
    ASSERT_TRUE(package->GetXLSXWorkbook()->GetSheet(0)->InsertColumns(20, 1));
    RefPtr<Data> saved = package->SaveToData();
    ASSERT_NE(saved, nullptr);
    auto before = EntriesOf(*source);
    auto after = EntriesOf(*saved);
    for (const char* unchanged :
        { "xl/comments1.xml", "xl/drawings/vmlDrawing1.vml", "xl/charts/chart1.xml", "xl/pivotTables/pivotTable1.xml",
            "xl/pivotCache/pivotCacheDefinition1.xml", "xl/workbook.xml", "xl/worksheets/sheet2.xml" })
        EXPECT_EQ(before[unchanged], after[unchanged]) << unchanged;
}

// The first two numbers are the source column and row, the next two the target, the last two the
// size, all zero-based: the 2 by 2 block at B2 goes to E6. A range lying wholly inside the block
// follows it, so B2:C3 becomes E6:F7, while D9 outside keeps its place. The block holds no cells
// here, which leaves the references as the thing under test.
TEST(XLSXStructure, MovedBlockTakesItsReferencesAlong)
{
    const std::string body = R"(<sheetData><row r="1"><c r="A1"><f>SUM(B2:C3)+D9</f></c></row></sheetData>)"
                             R"(<mergeCells count="1"><mergeCell ref="B2:C3"/></mergeCells>)";
    Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", body } })));
    XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
    sheet->MovedCells(1, 1, 4, 5, 2, 2);
    const std::string part = StructSaved(package, "xl/worksheets/sheet1.xml");
    EXPECT_NE(part.find("<f>SUM(E6:F7)+D9</f>"), std::string::npos) << part;
    EXPECT_NE(part.find(R"(<mergeCell ref="E6:F7"/>)"), std::string::npos) << part;
}

// The checks answer 0 when the edit is allowed, 1 when it would cut an array formula, 2 for a data
// table and 3 for a pivot table. A structure may be removed whole but not in part: deleting C1:D10
// contains the array C3:D4 and gives 0, deleting D1:D10 would leave half of it and gives 1.
TEST(XLSXStructure, EditChecksNameTheStructureCut)
{
    // The third formula has a "ref" that cannot be parsed. It claims no range, so editing its cell
    // A30 is expected to give 0.
    const std::string body = R"(<sheetData>)"
                             R"(<row r="3"><c r="C3"><f t="array" ref="C3:D4">1</f></c></row>)"
                             R"(<row r="22"><c r="F22"><f t="dataTable" ref="F22:H28" r1="A1"/></c></row>)"
                             R"(<row r="30"><c r="A30"><f t="array" ref="bad">1</f></c></row>)"
                             R"(</sheetData>)";
    // The pivot table begins at row 35 with two page fields. These stand above the location with
    // an empty row between, so the protected area starts at 35 - 1 - 2 = row 32: editing J32 gives
    // 3 and J31 gives 0.
    Entries entries = MakeWorkbookEntries({ { "S", body } });
    StructAddSheetParts(entries, { { "pivotTable", "../pivotTables/pivotTable1.xml" } },
        { { "xl/pivotTables/pivotTable1.xml",
            std::string(R"(<pivotTableDefinition xmlns=")") + kMain
                + R"("><location ref="J35:M40" rowPageCount="2"/></pivotTableDefinition>)" } });
    Ref<XLSXDocument> package = ReadPackage(MakeZip(entries));
    XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
    // The answers are computed while the table is built, all on the sheet as it was read. The
    // checks change nothing, so the order of the rows does not matter.
    struct Case {
        const char* what;
        // Ranges are passed as first column, first row, last column, last row, zero-based and
        // inclusive: D4 is 3, 3, 3, 3. An insert at a structure's first row or column shifts it
        // whole and is allowed; one further in would split it. Hence inserting at C gives 0 for
        // the array C3:D4, and at D gives 1.
        int32_t answer;
        int32_t expected;
    } cases[] = {
        { "edit D4", sheet->CanEditCells(3, 3, 3, 3), 1 },
        { "edit E4", sheet->CanEditCells(4, 3, 4, 3), 0 },
        { "delete C1:D10 (array inside, table cut)", sheet->CanDeleteCells(2, 0, 3, 9), 0 },
        { "delete D1:D10", sheet->CanDeleteCells(3, 0, 3, 9), 1 },
        { "insert columns at C", sheet->CanInsertCols(2, 1), 0 },
        { "insert columns at D", sheet->CanInsertCols(3, 1), 1 },
        { "insert rows at 5", sheet->CanInsertRows(4, 1), 0 },
        { "edit G23", sheet->CanEditCells(6, 22, 6, 22), 2 },
        { "insert columns at G", sheet->CanInsertCols(6, 1), 2 },
        { "insert rows at 23", sheet->CanInsertRows(22, 1), 2 },
        { "delete F1:H30", sheet->CanDeleteCells(5, 0, 7, 29), 0 },
        { "edit J32 (page fields)", sheet->CanEditCells(9, 31, 9, 31), 3 },
        { "edit J31", sheet->CanEditCells(9, 30, 9, 30), 0 },
        { "insert rows at 37", sheet->CanInsertRows(36, 1), 3 },
        { "delete columns J:M", sheet->CanDeleteCells(9, 0, 12, kStructTestEnd), 0 },
        { "delete every row", sheet->CanDeleteCells(0, 0, kStructTestEnd, kStructTestEnd), 0 },
        { "edit the unparsable array", sheet->CanEditCells(0, 29, 0, 29), 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, c.expected) << c.what;

    // The checks follow edits (they read the sheet's index, not its cells):
    // the array's master given a number frees its cells, the data table's
    // master given a plain formula frees its, an array written later holds.
    sheet->SetCellNumericValue(2, 2, 5);
    // D4 holds no formula of its own; it was blocked through the range declared at C3. Replacing
    // that master must therefore release the other cells of the range too.
    EXPECT_EQ(sheet->CanEditCells(3, 3, 3, 3), 0) << "D4 after C3's array went";
    Ref<FormulaInfo> plain = FormulaInfo::Create();
    plain->SetformulaText(S("1+1").get());
    sheet->SetCellFormulaInfo(5, 21, *plain);
    EXPECT_EQ(sheet->CanEditCells(6, 22, 6, 22), 0) << "G23 after F22's table went";
    Ref<FormulaInfo> array = FormulaInfo::Create();
    array->SetformulaText(S("1").get());
    // Type 1 with a "ref" makes this an array formula that claims K5:L6. Both have to be set
    // before the formula is handed to the sheet.
    array->Settype(1);
    array->Setref(S("K5:L6").get());
    sheet->SetCellFormulaInfo(10, 4, *array);
    EXPECT_EQ(sheet->CanEditCells(11, 5, 11, 5), 1) << "L6 in the new array K5:L6";
    // Position 5 is row 6, the second row of the array, so the insert would separate its two rows.
    EXPECT_EQ(sheet->CanInsertRows(5, 1), 1) << "a row inserted through the new array";
    EXPECT_EQ(sheet->CanEditCells(12, 5, 12, 5), 0) << "M6 beside it";
}

// The order lists, for each target row, the row it takes its cells from: { 2, 0, 1 } puts old row
// 3 first, then old rows 1 and 2. The range is column A alone, so the sort must not carry column B
// along.
TEST(XLSXStructure, SortingRowsMovesCellsReferencesAndCalcChain)
{
    const std::string body = R"(<sheetData>)"
                             R"(<row r="1"><c r="A1"><f>B1</f></c><c r="B1"><v>1</v></c></row>)"
                             R"(<row r="2"><c r="A2"><v>2</v></c><c r="B2"><v>2</v></c></row>)"
                             R"(<row r="3"><c r="A3"><f>$B$3+B3</f></c><c r="B3"><v>3</v></c></row>)"
                             R"(</sheetData>)";
    Ref<XLSXDocument> package
        = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", body } }, "", R"(<c r="A1" i="1"/><c r="A3"/>)")));
    XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
    sheet->RearrangeRows({ 2, 0, 1 }, 0, 0, 0, 2);
    RefPtr<Data> saved = package->SaveToData();
    ASSERT_NE(saved, nullptr);
    auto entries = EntriesOf(*saved);
    const std::string part = entries["xl/worksheets/sheet1.xml"];
    // The formula moved up from row 3 to row 1. Its relative B3 shifts by the same two rows and
    // becomes B1; the absolute $B$3 stays.
    EXPECT_NE(part.find(R"(<c r="A1"><f>$B$3+B1</f></c>)"), std::string::npos) << part;
    EXPECT_NE(part.find(R"(<c r="A2"><f>B2</f></c>)"), std::string::npos) << part;
    EXPECT_NE(part.find(R"(<c r="A3"><v>2</v></c>)"), std::string::npos) << part;
    // Column B stayed.
    EXPECT_NE(part.find(R"(<c r="B1"><v>1</v></c>)"), std::string::npos) << part;
    const std::string chain = entries["xl/calcChain.xml"];
    // The chain keeps its order and just the places change: the entry for A1 now says A2 and the
    // one for A3 says A1. The second still takes its sheet from the first.
    EXPECT_NE(chain.find(R"(<c r="A2" i="1"/><c r="A1"/>)"), std::string::npos) << chain;
}

// The table covers A1:A2. Emptying A2 alone touches part of it and keeps it; the range A1:F6
// covers it whole and removes it, along with its relationship.
TEST(XLSXStructure, EmptyingSomeCellsOfATableKeepsIt)
{
    Entries entries = MakeWorkbookEntries({ { "S",
        R"(<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>h</t></is></c></row><row r="2"><c r="A2"><v>1</v></c></row></sheetData>)"
        R"(<tableParts count="1"><tablePart r:id="rIdS1"/></tableParts>)" } });
    // The table is the first relationship added and so gets rIdS1, the id that the tablePart
    // element in the body uses.
    StructAddSheetParts(entries, { { "table", "../tables/table1.xml" } },
        { { "xl/tables/table1.xml",
            std::string(R"(<table xmlns=")") + kMain
                + R"(" id="1" name="T" displayName="T" ref="A1:A2"><tableColumns count="1"><tableColumn id="1" name="h"/></tableColumns></table>)" } });
    Ref<XLSXDocument> package = ReadPackage(MakeZip(entries));
    XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
    sheet->DeleteTablesInRange(0, 1, 0, 1);
    EXPECT_EQ(sheet->GetXLSXTables().size(), 1u);
    sheet->DeleteTablesInRange(0, 0, 5, 5);
    EXPECT_EQ(sheet->GetXLSXTables().size(), 0u);
    // Dropping the table from the sheet's list is not enough: the saved relationships must not
    // point to it either.
    EXPECT_EQ(StructSaved(package, "xl/worksheets/_rels/sheet1.xml.rels").find("table1"), std::string::npos);
}

// The two edits run one after the other on the same sheet. A2 first becomes A3 through the new row
// and then #REF! when column A is deleted. XFE1 and A1048577 look like references but lie past the
// last column and the last row, so they are kept as plain text.
TEST(XLSXStructure, HostileTextsAndPartsFailSoftly)
{
    // Unterminated strings and names, references past the sheet, a long
    // list, shapes without data: nothing crashes, what parses moves.
    std::string list;
    // 100000 items over 1000 different cells, so the list is both long and full of repeats.
    for (int i = 0; i < 100000; ++i)
        list += (i ? " A" : "A") + std::to_string(i % 1000 + 1);
    std::string formula;
    // 10000 terms, all in column A, so the deletion replaces each of them with #REF! and the
    // formula's text changes length throughout.
    for (int i = 0; i < 10000; ++i)
        formula += "A" + std::to_string(i % 50 + 1) + "+";
    formula += "1";
    const std::string body = std::string(R"(<sheetData><row r="1">)")
        + R"(<c r="B1"><f>"open+A1</f></c><c r="C1"><f>'open!A1+B2</f></c><c r="D1"><f>XFE1+A1048577+A2</f></c>)"
        + "<c r=\"E1\"><f>" + formula + "</f></c></row></sheetData>"
        + "<dataValidations count=\"1\"><dataValidation sqref=\"" + list + "\"/></dataValidations>";
    // The chain starts with an entry that has no "i" and no predecessor to take one from, followed
    // by one without a place and with an "i" that is no number. Nothing is asserted about the
    // saved chain; both edits just have to succeed with it present.
    Ref<XLSXDocument> package
        = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", body } }, "", R"(<c r="A1"/><c i="x"/><c r="B1" i="1"/>)")));
    XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
    ASSERT_TRUE(sheet->InsertRows(0, 1));
    ASSERT_TRUE(sheet->DeleteColumns(0, 1));
    const std::string part = StructSaved(package, "xl/worksheets/sheet1.xml");
    EXPECT_NE(part.find("<f>\"open+A1</f>"), std::string::npos);
    // The failure message shows the first 400 characters, because the part also holds the very
    // long formula.
    EXPECT_NE(part.find("XFE1+A1048577+#REF!"), std::string::npos) << part.substr(0, 400);
    EXPECT_NE(part.find("<f>#REF!+#REF!"), std::string::npos);
    // Every item of the list lay in column A.
    EXPECT_EQ(part.find("dataValidation"), std::string::npos);
}

// ---- Through the model

RefPtr<Workbook> StructReadBook(const Data& data)
{
    // The reader takes a pointer to non-const data, hence the cast; callers can then pass a source
    // that they reuse for several reads.
    return XLSXReaderWriter::WorkbookFromXLSXData(const_cast<Data*>(&data), nullptr, nullptr);
}

// These edits go through Worksheet, so the model and the XML parts must stay in step. One row and
// one column are inserted in front of everything, which moves B2 to C3 and turns its formula A2*2
// into B3*2. The second sheet is not edited, but its reference S!B2 must become S!C3.
TEST(XLSXStructure, ModelEditsSaveAndReadBack)
{
    const std::string body = R"(<sheetData>)"
                             R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f>A1*2</f><v>2</v></c></row>)"
                             R"(<row r="2"><c r="A2"><v>3</v></c><c r="B2"><f>A2*2</f><v>6</v></c></row>)"
                             R"(</sheetData>)";
    // The third chain entry names A1 of the second sheet. It must stay, while the first two become
    // C2 and C3.
    Ref<Data> source = MakeZip(MakeWorkbookEntries(
        { { "S", body }, { "T", R"(<sheetData><row r="1"><c r="A1"><f>S!B2</f><v>6</v></c></row></sheetData>)" } }, "",
        R"(<c r="B1" i="1"/><c r="B2"/><c r="A1" i="2"/>)"));
    RefPtr<Workbook> workbook = StructReadBook(source);
    ASSERT_NE(workbook, nullptr);
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    sheet->InsertRows(0, 1);
    sheet->InsertCols(0, 1);
    RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*workbook, nullptr);
    ASSERT_NE(saved, nullptr);
    auto entries = EntriesOf(*saved);
    EXPECT_NE(entries["xl/worksheets/sheet1.xml"].find(R"(<c r="C3"><f>B3*2</f>)"), std::string::npos)
        << entries["xl/worksheets/sheet1.xml"];
    EXPECT_NE(entries["xl/worksheets/sheet2.xml"].find("<f>S!C3</f>"), std::string::npos);
    EXPECT_NE(entries["xl/calcChain.xml"].find(R"(<c r="C2" i="1"/><c r="C3"/><c r="A1" i="2"/>)"), std::string::npos)
        << entries["xl/calcChain.xml"];
    // The model reads what was saved.
    RefPtr<Workbook> again = StructReadBook(*saved);
    ASSERT_NE(again, nullptr);
    // Column 2, row 2 is C3, the former B2. Its value 6 must have moved with the formula and
    // survived the save.
    EXPECT_EQ(again->FindWorksheetByIndex(0)->GetCellValue(2, 2)->UTF8(), "6");
}

// The calc chain of one sheet after random edits: every entry names a cell
// with a formula, no cell twice.
void StructCheckCalcChain(const std::string& part, const std::string& chain, int step)
{
    // Each "c" element: its "r", and whether its content opens with "f".
    auto places = [](const std::string& text, bool needFormula) {
        // A plain text scan that expects "r" to be the first attribute of the cell element, in the
        // worksheet as in the chain.
        std::vector<std::string> found;
        for (size_t at = text.find("<c r=\""); at != std::string::npos; at = text.find("<c r=\"", at + 1)) {
            // The opening text is six characters long, so the place starts at offset 6 and runs to
            // the next quote. For A1 that gives two characters.
            const size_t start = at + 6, end = text.find('"', start);
            const size_t close = text.find('>', end);
            if (end == std::string::npos || close == std::string::npos)
                break;
            // A self-closing element has a slash before its bracket, and what follows it belongs
            // to the next element, so it must not count as content. Comparing from close + 1 is
            // valid even when the bracket is the last character, since that position equals the
            // length.
            if (!needFormula || (text[close - 1] != '/' && text.compare(close + 1, 2, "<f") == 0))
                found.push_back(text.substr(start, end - start));
        }
        return found;
    };
    std::vector<std::string> withFormula = places(part, true);
    // The places are compared without looking at "i", so this holds for a workbook with one sheet.
    // An empty chain passes, which covers a chain that has left the package. The check runs in one
    // direction: from chain entry to formula.
    const std::set<std::string> formulas(withFormula.begin(), withFormula.end());
    std::set<std::string> seen;
    for (const std::string& r : places(chain, false)) {
        EXPECT_TRUE(formulas.count(r)) << "step " << step << ": " << r << " has no formula";
        // The insertion reports false when the place is already in the set, which is how a
        // repeated entry is found.
        EXPECT_TRUE(seen.insert(r).second) << "step " << step << ": " << r << " twice";
    }
}

// Mixes structural edits, moves, clearing, sorting and overwriting, and checks the chain after
// each step. A single edit can be right while its leftovers upset the next one, and that shows up
// in such sequences.
TEST(XLSXStructure, RandomEditsKeepTheCalcChainTrue)
{
    std::string body = "<sheetData>";
    std::string chain;
    for (int r = 1; r <= 12; ++r) {
        body += "<row r=\"" + std::to_string(r) + "\">";
        for (char c = 'A'; c <= 'E'; ++c) {
            const std::string ref = std::string(1, c) + std::to_string(r);
            // The character code takes part in the sum, which spreads the formulas diagonally: 'A'
            // is 65, so A1 (66) and D1 (69) get one, in row 2 just C2, in row 3 B3 and E3. The
            // formulas hold constants alone, so the edits move or remove cells without altering
            // their text.
            if ((r + c) % 3 == 0) {
                body += "<c r=\"" + ref + "\"><f>" + std::to_string(r) + "+1</f><v>" + std::to_string(r + 1)
                    + "</v></c>";
                // Just the first entry states the sheet; the rest inherit it. Removing that entry
                // therefore tests that its successor still knows its sheet.
                chain += "<c r=\"" + ref + "\"" + (chain.empty() ? " i=\"1\"" : "") + "/>";
            } else {
                body += "<c r=\"" + ref + "\"><v>" + std::to_string(r * 10 + c) + "</v></c>";
            }
        }
        body += "</row>";
    }
    body += "</sheetData>";
    Ref<Data> source = MakeZip(MakeWorkbookEntries({ { "S", body } }, "", chain));
    // The fixed seed lets a failing sequence be repeated. The generator is not reset between runs,
    // so the four runs get different edits.
    std::mt19937 random(54);
    for (int run = 0; run < 4; ++run) {
        // Each run starts from the original package, and its 25 steps then build on one another.
        RefPtr<Workbook> workbook = StructReadBook(source);
        ASSERT_NE(workbook, nullptr);
        Worksheet* sheet = workbook->FindWorksheetByIndex(0);
        for (int step = 0; step < 25; ++step) {
            // The start row is 0 to 9, the start column 0 to 4 and the count 1 to 3, so the edits
            // fall mostly on the filled block A1:E12 and can also reach a little beyond it.
            const int32_t a = int32_t(random() % 10), b = int32_t(random() % 5), n = int32_t(random() % 3 + 1);
            switch (random() % 7) {
            case 0:
                sheet->InsertRows(a, n);
                break;
            case 1:
                sheet->DeleteRows(a, n);
                break;
            case 2:
                sheet->InsertCols(b, n);
                break;
            case 3:
                sheet->DeleteCols(b, n);
                break;
            case 4:
                // The target is drawn independently of the source, so the two blocks may overlap
                // or coincide, and the target may hold formulas that get overwritten.
                sheet->MoveCells(b, a, int32_t(random() % 6), int32_t(random() % 12), n, n);
                break;
            case 5:
                sheet->EmptyCells(b, a, b + n, a + n, 0);
                break;
            default:
                // Half of these draws sort five rows of columns A to E by column b. The other half
                // write a plain value, which may replace a formula; the chain entry of that cell
                // then has to go.
                if (random() % 2)
                    sheet->SortRangeByCol(0, a, 4, a + 4, b, random() % 2);
                else
                    sheet->SetCellValue(b, a, S("7").get(), nullptr);
                break;
            }
            // The same live workbook is saved after each step and then edited again, so saving
            // must not disturb the model either.
            RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*workbook, nullptr);
            ASSERT_NE(saved, nullptr);
            auto entries = EntriesOf(*saved);
            StructCheckCalcChain(entries["xl/worksheets/sheet1.xml"], entries["xl/calcChain.xml"], step);
            // Failed expectations in the helper do not end this test by themselves. Stopping here
            // leaves the first bad step as the last one reported, instead of repeating its effect
            // in later steps.
            if (HasFailure())
                return;
        }
    }
}

} // namespace
} // namespace kelmo
