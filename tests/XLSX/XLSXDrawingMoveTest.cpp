// Moving a worksheet's floating object: the anchor in its drawing part
// takes the new top-left cell and offsets; nothing else of the part moves.

#include "XLSXTestSupport.h"

#include "Engine/Spreadsheet/CSV/SpreadsheetCSV.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXWorkbook.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

using namespace xlsxtest;

// Checks that moving an anchor rewrites its cell and offset numbers in the saved drawing part, and
// that a refused move leaves the part's text as it was. The part below holds a one-cell, a
// two-cell and an absolute anchor, which the tests address as objects 0, 1 and 2. DrawingBook
// wraps it in a one-sheet package. One test moves anchors on the package's sheet directly, the
// other through the workbook model, and both look for the result in the bytes of a saved package.
constexpr const char* kDrawing
    = R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing">)"
      R"(<xdr:oneCellAnchor><xdr:from><xdr:col>4</xdr:col><xdr:colOff>10</xdr:colOff><xdr:row>17</xdr:row><xdr:rowOff>20</xdr:rowOff></xdr:from><xdr:ext cx="5" cy="6"/><xdr:sp/><xdr:clientData/></xdr:oneCellAnchor>)"
      R"(<xdr:twoCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>)"
      R"(<xdr:to><xdr:col>3</xdr:col><xdr:colOff>100</xdr:colOff><xdr:row>4</xdr:row><xdr:rowOff>50</xdr:rowOff></xdr:to><xdr:sp/><xdr:clientData/></xdr:twoCellAnchor>)"
      R"(<xdr:absoluteAnchor><xdr:pos x="1" y="2"/><xdr:ext cx="3" cy="4"/><xdr:sp/><xdr:clientData/></xdr:absoluteAnchor>)"
      R"(</xdr:wsDr>)";

// The sheet reaches its drawing by a chain of names that must agree: r:id rD in the sheet, the
// relationship of that Id, and its Target, which is relative to xl/worksheets and so resolves to
// xl/drawings/drawing1.xml.
Entries DrawingBook()
{
    Entries entries = MakeWorkbookEntries({ { "S", R"(<sheetData/><drawing r:id="rD"/>)" } });
    for (auto& [name, text] : entries) {
        // The Override goes in before the closing tag so that it stays inside the root element.
        if (name == "[Content_Types].xml")
            text.insert(text.find("</Types>"),
                R"(<Override PartName="/xl/drawings/drawing1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawing+xml"/>)");
    }
    entries.push_back({ "xl/worksheets/_rels/sheet1.xml.rels",
        std::string(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)")
            + "<Relationship Id=\"rD\" Type=\"" + kRel
            + "/drawing\" Target=\"../drawings/drawing1.xml\"/></Relationships>" });
    entries.push_back({ "xl/drawings/drawing1.xml", kDrawing });
    return entries;
}

TEST(XLSXDrawingMove, AnchorsTakeTheNewPlace)
{
    // Each case: the move -> whether it is done and the text expected in
    // the saved part.
    struct Case {
        // Position among the anchors in document order, counted from 0 and including the absolute
        // one.
        uint32_t index;
        int32_t col;
        // Offsets are in EMU, 914400 to the inch, so 457200 is half an inch.
        int64_t colOff;
        int32_t row;
        int64_t rowOff;
        bool done;
        std::vector<std::string> saved;
    };
    // In the two-cell case the from corner goes from column 1, row 1 to column 5, row 10. The to
    // corner shifts by the same 4 columns and 9 rows, from 3 and 4 to 7 and 13, and its column
    // offset grows by 30, from 100 to 130.
    const Case cases[] = {
        // Column 3 + 0.5 in, row 7.
        { 0, 3, 457200, 7, 0, true,
            { "<xdr:from><xdr:col>3</xdr:col><xdr:colOff>457200</xdr:colOff><xdr:row>7</xdr:row><xdr:rowOff>0</"
              "xdr:rowOff></xdr:from><xdr:ext cx=\"5\" cy=\"6\"/>" } },
        // A two-cell anchor keeps its size.
        { 1, 5, 30, 10, 0, true,
            { "<xdr:from><xdr:col>5</xdr:col><xdr:colOff>30</xdr:colOff><xdr:row>10</xdr:row><xdr:rowOff>0</"
              "xdr:rowOff></xdr:from>",
                "<xdr:to><xdr:col>7</xdr:col><xdr:colOff>130</xdr:colOff><xdr:row>13</xdr:row><xdr:rowOff>50</"
                "xdr:rowOff></xdr:to>" } },
        // Absolute anchors have no cell; no fourth object; off the sheet.
        { 2, 1, 0, 1, 0, false, {} },
        { 3, 1, 0, 1, 0, false, {} },
        { 0, -1, 0, 1, 0, false, {} },
        { 0, 1, 0, 2147483647, 0, false, {} },
        { 0, 1, -5, 1, 0, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // A new package for each case, so that no earlier move shows in the text compared.
        Ref<Data> zip = MakeZip(DrawingBook());
        Ref<XLSXDocument> package = ReadPackage(*zip);
        XLSXSheet* sheet = package->GetXLSXWorkbook()->GetSheet(0);
        EXPECT_EQ(sheet->MoveDrawingAnchor(c.index, c.col, c.colOff, c.row, c.rowOff), c.done);
        RefPtr<Data> saved = package->SaveToData();
        ASSERT_TRUE(saved);
        const std::string part = EntriesOf(*saved)["xl/drawings/drawing1.xml"];
        if (!c.done) {
            // The whole part is compared, so even a partly applied move would fail here.
            EXPECT_EQ(part, kDrawing);
        }
        for (const std::string& text : c.saved)
            EXPECT_NE(part.find(text), std::string::npos) << part;
        // The other anchors are untouched.
        if (c.index == 0 && c.done) {
            // Only checked for object 0, since the move of object 1 changes this very corner.
            EXPECT_NE(part.find("<xdr:to><xdr:col>3</xdr:col><xdr:colOff>100</xdr:colOff>"), std::string::npos);
        }
    }
}

// A front end asks the workbook model: its backing says whether it keeps
// floating objects, and the sheet's back-end moves one in the package.
TEST(XLSXDrawingMove, ThroughTheWorkbookModel)
{
    Ref<Data> zip = MakeZip(DrawingBook());
    Ref<XLSXDocument> package = ReadPackage(*zip);
    RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXDocument(*package);
    ASSERT_TRUE(workbook);
    ASSERT_TRUE(workbook->GetSpreadsheetModifier());
    EXPECT_TRUE(workbook->GetSpreadsheetModifier()->KeepsFloatingObjects());
    LowLevelWorksheet* sheet = workbook->FindWorksheetByIndex(0)->GetLowLevelWorksheet();
    ASSERT_TRUE(sheet);
    // The refused move comes first, so the next one also shows that a refusal does not block later
    // moves.
    EXPECT_FALSE(sheet->MoveFloatingObject(3, 1, 0, 1, 0));
    ASSERT_TRUE(sheet->MoveFloatingObject(0, 3, 457200, 7, 0));
    RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*workbook, nullptr, false);
    ASSERT_TRUE(saved);
    EXPECT_NE(EntriesOf(*saved)["xl/drawings/drawing1.xml"].find(
                  "<xdr:from><xdr:col>3</xdr:col><xdr:colOff>457200</xdr:colOff><xdr:row>7</xdr:row>"),
        std::string::npos);

    // Text read as a workbook keeps none.
    const std::string text = "a,b\n";
    // The span only points into text, which therefore has to outlive the call.
    Ref<Workbook> csv = SpreadsheetCSV::ReadWorkbookFromCSVData(
        std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    SpreadsheetModifier* backing = csv->GetSpreadsheetModifier();
    // Having no modifier at all passes too, as does having no low-level sheet below.
    EXPECT_FALSE(backing && backing->KeepsFloatingObjects());
    LowLevelWorksheet* plain = csv->FindWorksheetByIndex(0)->GetLowLevelWorksheet();
    EXPECT_FALSE(plain && plain->MoveFloatingObject(0, 1, 0, 1, 0));
}

} // namespace
} // namespace kelmo
