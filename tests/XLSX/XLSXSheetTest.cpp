// Worksheet parts: rows and cells indexed by their references (hostile ones
// included), values and types, shared strings, shared and array formulas,
// column intervals, and SpreadsheetML under any prefix.

#include "XLSXTestSupport.h"

#include "Engine/XLSX/XLSXDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using namespace xlsxtest;

XLSXSheet* FirstSheet(XLSXDocument& package)
{
    XLSXSheet* sheet = package.GetXLSXWorkbook()->GetSheet(0);
    EXPECT_TRUE(sheet && sheet->GetXMLWorksheetDocument());
    return sheet;
}

TEST(XLSXSheetTest, RowsAreIndexedByUsableNumbersOnly)
{
    // "ht" marks each row element; a row without a usable "r" (none, not a
    // number, 0, negative, past the sheet) follows the one before it; a
    // repeated number keeps its first row.
    const std::string body = "<sheetData>"
                             R"(<row r="3" ht="1"/>)"
                             R"(<row ht="2"/>)"
                             R"(<row r="0" ht="3"/>)"
                             R"(<row r="-1" ht="4"/>)"
                             R"(<row r="x7" ht="5"/>)"
                             R"(<row r="3" ht="6"/>)"
                             R"(<row r="1" ht="7"/>)"
                             R"(<row r="1048577" ht="8"/>)"
                             R"(<row r="2147483648" ht="9"/>)"
                             R"(<row r="1048576" ht="10"/>)"
                             "</sheetData>";
    Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", body } })));
    XLSXSheet* sheet = FirstSheet(package);
    struct Case {
        int32_t row;
        double height;
    } cases[] = { { 0, 7 }, { 1, 8 }, { 2, 1 }, { 3, 2 }, { 4, 3 }, { 5, 4 }, { 6, 5 }, { 7, -2 }, { 1048575, 10 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        XLSXRow* row = sheet->GetXLSXRow(c.row);
        if (c.height < -1) {
            EXPECT_EQ(row, nullptr);
            continue;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetRowHeight(), c.height);
    }
    // One row per number, in row order.
    std::vector<int32_t> numbers;
    for (XLSXRow* row : sheet->GetXLSXRows())
        numbers.push_back(row->GetRowIndex());
    EXPECT_EQ(numbers, (std::vector<int32_t> { 0, 1, 2, 3, 4, 5, 6, 1048575 }));
    // Positions off the sheet are refused, not allocated.
    EXPECT_EQ(sheet->GetOrCreateXLSXCell(0, 1048576), nullptr);
    EXPECT_EQ(sheet->GetOrCreateXLSXCell(16384, 0), nullptr);
    EXPECT_EQ(sheet->GetOrCreateXLSXCell(0, -1), nullptr);
}

TEST(XLSXSheetTest, CellsAreIndexedByUsableReferencesOnly)
{
    const std::string body = "<sheetData><row r=\"2\">"
                             R"(<c r="B2"><v>1</v></c>)"
                             R"(<c><v>2</v></c>)"
                             R"(<c r="XFE2"><v>3</v></c>)"
                             R"(<c r="A0"><v>4</v></c>)"
                             R"(<c r="AAAA2"><v>5</v></c>)"
                             R"(<c r="A1048577"><v>6</v></c>)"
                             R"(<c r="B2"><v>7</v></c>)"
                             R"(<c r="XFD2"><v>8</v></c>)"
                             R"(<c><v>9</v></c>)"
                             "</row></sheetData>";
    Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", body } })));
    XLSXSheet* sheet = FirstSheet(package);
    struct Case {
        int32_t column;
        const char* value;
    } cases[] = { { 1, "1" }, { 2, "2" }, { 3, "3" }, { 4, "4" }, { 5, "5" }, { 6, "6" }, { 7, "<null>" },
        { 16383, "8" }, { 0, "<null>" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        XLSXCell* cell = sheet->GetXLSXCell(c.column, 1);
        EXPECT_EQ(cell ? Text(cell->GetValueText().get()) : std::string("<null>"), c.value);
    }
}

TEST(XLSXSheetTest, ValuesByTypeWithSharedStringsResolved)
{
    const std::string strings = R"(<si><t>plain</t></si>)"
                                R"(<si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r></si>)"
                                R"(<si><t xml:space="preserve">  a &amp;amp; b </t></si>)";
    const std::string body = "<sheetData><row r=\"1\">"
                             R"(<c r="A1"><v>1.5</v></c>)"
                             R"(<c r="B1" t="b"><v>1</v></c>)"
                             R"(<c r="C1" t="e"><v>#DIV/0!</v></c>)"
                             R"(<c r="D1" t="inlineStr"><is><t>in</t><r><t>line</t></r></is></c>)"
                             R"(<c r="E1" t="s"><v>1</v></c>)"
                             R"(<c r="F1" t="s"><v>2</v></c>)"
                             R"(<c r="G1" t="s"><v>-1</v></c>)"
                             R"(<c r="H1" t="s"><v>3</v></c>)"
                             R"(<c r="I1" t="s"><v>1099511627776</v></c>)"
                             R"(<c r="J1" t="str"><f>"x"</f><v>x</v></c>)"
                             R"(<c r="K1" t="zz"><v>9</v></c>)"
                             R"(<c r="L1" s="4"/>)"
                             "</row></sheetData>";
    Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", body } }, strings)));
    XLSXSheet* sheet = FirstSheet(package);
    struct Case {
        int32_t column;
        int32_t type;
        const char* value;
    } cases[] = { { 0, XLSXCell::kNumber, "1.5" }, { 1, XLSXCell::kBoolean, "1" }, { 2, XLSXCell::kError, "#DIV/0!" },
        { 3, XLSXCell::kInlineString, "inline" }, { 4, XLSXCell::kSharedString, "rich" },
        { 5, XLSXCell::kSharedString, "  a &amp; b " }, { 6, XLSXCell::kSharedString, "<null>" },
        { 7, XLSXCell::kSharedString, "<null>" }, { 8, XLSXCell::kSharedString, "<null>" },
        { 9, XLSXCell::kFormulaString, "x" }, { 10, XLSXCell::kUnknown, "9" }, { 11, XLSXCell::kNumber, "<null>" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        XLSXCell* cell = sheet->GetXLSXCell(c.column, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetCellType(), c.type);
        EXPECT_EQ(Text(cell->GetValueText().get()), c.value);
    }
    double number = 0;
    EXPECT_TRUE(sheet->GetXLSXCell(0, 0)->GetNumericValue(&number));
    EXPECT_EQ(number, 1.5);
    EXPECT_TRUE(sheet->GetXLSXCell(1, 0)->GetBoolValue());
    EXPECT_EQ(sheet->GetCellStyleIndex(11, 0), 4);
    EXPECT_EQ(sheet->GetCellStyleIndex(0, 0), -1);
}

TEST(XLSXSheetTest, SharedFormulaFollowersFindTheirMasterOnce)
{
    // si 0: a master at B1 and a second "master" at B3 (the first wins);
    // si 1: only followers; si 2: a master without "ref"; a follower
    // without "si"; si 3: a master with empty text.
    const std::string body = "<sheetData>"
                             R"(<row r="1"><c r="B1"><f t="shared" ref="B1:B4" si="0">A1*2</f><v>2</v></c></row>)"
                             R"(<row r="2"><c r="B2"><f t="shared" si="0"/><v>4</v></c>)"
                             R"(<c r="C2"><f t="shared" si="1"/></c>)"
                             R"(<c r="D2"><f t="shared" si="2">A1</f></c>)"
                             R"(<c r="E2"><f t="shared"/></c>)"
                             R"(<c r="F2"><f t="shared" ref="F2:F3" si="3"></f></c></row>)"
                             R"(<row r="3"><c r="B3"><f t="shared" ref="B3:B4" si="0">A9</f></c>)"
                             R"(<c r="D3"><f t="shared" si="2"/></c>)"
                             R"(<c r="F3"><f t="shared" si="3"/></c></row>)"
                             "</sheetData>";
    Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", body } })));
    XLSXSheet* sheet = FirstSheet(package);
    struct Case {
        int32_t column, row;
        bool hasFormula;
        bool master;
        int32_t masterColumn, masterRow;
        const char* text;
    } cases[] = {
        { 1, 0, true, true, 1, 0, "A1*2" },
        { 1, 1, true, false, 1, 0, "" },
        { 2, 1, false, false, 0, 0, "" },
        { 3, 1, true, true, 3, 1, "A1" },
        { 4, 1, false, false, 0, 0, "" },
        { 5, 1, true, true, 5, 1, "" },
        { 1, 2, true, true, 1, 2, "A9" },
        { 3, 2, false, false, 0, 0, "" },
        { 5, 2, true, false, 5, 1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
        RefPtr<FormulaInfo> info = sheet->GetCellFormulaInfo(c.column, c.row);
        ASSERT_EQ(bool(info), c.hasFormula);
        if (!info)
            continue;
        EXPECT_EQ(info->Gettype(), 3);
        EXPECT_EQ(info->GetisMasterFormula(), c.master);
        EXPECT_EQ(info->GetmasterCol(), c.masterColumn);
        EXPECT_EQ(info->GetmasterRow(), c.masterRow);
        EXPECT_EQ(Text(info->GetformulaText()), c.text);
    }
}

TEST(XLSXSheetTest, ArrayFormulasCoverTheirRangeWithoutMakingCells)
{
    const std::string body = "<sheetData>"
                             R"(<row r="3"><c r="C3"><f t="array" ref="D4:C3">A1:B2*2</f><v>1</v></c></row>)"
                             R"(<row r="10"><c r="A10"><f t="array" ref="A10:XFD1048576">1</f></c></row>)"
                             R"(<row r="20"><c r="Z20"><f t="array" ref="no range">1</f></c>)"
                             R"(<c r="ZZ20"><f t="array">1</f></c></row>)"
                             "</sheetData>";
    Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", body } })));
    XLSXSheet* sheet = FirstSheet(package);
    struct Case {
        int32_t column, row;
        bool hasFormula;
        bool master;
        int32_t masterColumn, masterRow;
    } cases[] = {
        { 2, 2, true, true, 2, 2 },
        { 3, 3, true, false, 2, 2 },
        { 3, 2, true, false, 2, 2 },
        { 4, 3, false, false, 0, 0 },
        { 16383, 1048575, true, false, 0, 9 },
        { 5, 8, false, false, 0, 0 },
        { 26, 19, true, false, 0, 9 },
        { 25, 19, true, true, 25, 19 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
        RefPtr<FormulaInfo> info = sheet->GetCellFormulaInfo(c.column, c.row);
        ASSERT_EQ(bool(info), c.hasFormula);
        if (!info)
            continue;
        EXPECT_EQ(info->Gettype(), 1);
        EXPECT_EQ(info->GetisMasterFormula(), c.master);
        EXPECT_EQ(info->GetmasterCol(), c.masterColumn);
        EXPECT_EQ(info->GetmasterRow(), c.masterRow);
    }
    // Asking made no cell and left the part as it was read.
    EXPECT_EQ(sheet->GetXLSXRow(1048575), nullptr);
    EXPECT_FALSE(sheet->IsChanged());
}

TEST(XLSXSheetTest, ColumnIntervalsAreClampedAndTheFirstCoveringWins)
{
    std::string cols = "<cols>"
                       R"(<col min="5" max="3" style="1"/>)"
                       R"(<col min="2" max="4" style="2" width="9" customWidth="1"/>)"
                       R"(<col min="1" max="10" style="3" width="12"/>)"
                       R"(<col min="16000" max="2147483648" style="4" width="900" customWidth="1"/>)"
                       R"(<col min="0" max="2" style="5"/>)";
    // Many overlapping entries cost their count, not their widths.
    for (int i = 0; i < 20000; ++i)
        cols += R"(<col min="1" max="16384" style="6"/>)";
    cols += "</cols>";
    Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", cols + "<sheetData/>" } })));
    XLSXSheet* sheet = FirstSheet(package);
    struct Case {
        int32_t column;
        int32_t style;
        double width;
    } cases[]
        = { { 0, 3, -1 }, { 1, 2, 9 }, { 3, 2, 9 }, { 4, 3, -1 }, { 9, 3, -1 }, { 10, 6, -1 }, { 16383, 4, 255 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        XLSXCol* col = sheet->GetXLSXCol(c.column);
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(col->GetStyleIndex(), c.style);
        EXPECT_EQ(col->GetColWidth(), c.width);
        EXPECT_EQ(sheet->GetCellStyleIndex(c.column, 0), c.style);
    }
    EXPECT_EQ(sheet->GetXLSXCol(16384), nullptr);
}

TEST(XLSXSheetTest, PrefixedSpreadsheetMLIsReadAndNewElementsTakeThePrefix)
{
    Entries entries = MakeWorkbookEntries({ { "S", "" } });
    for (auto& [name, text] : entries) {
        if (name == "xl/worksheets/sheet1.xml")
            text = std::string(R"(<?xml version="1.0"?><x:worksheet xmlns:x=")") + kMain
                + R"("><x:sheetData><x:row r="1"><x:c r="A1"><x:v>5</x:v></x:c>)"
                  R"(<c r="B1" xmlns="urn:other"><v>6</v></c></x:row></x:sheetData>)"
                  R"(<x:pageMargins left="1" right="1" top="1" bottom="1" header="0" footer="0"/></x:worksheet>)";
    }
    Ref<XLSXDocument> package = ReadPackage(MakeZip(entries));
    XLSXSheet* sheet = FirstSheet(package);
    EXPECT_EQ(Text(sheet->GetXLSXCell(0, 0)->GetValueText().get()), "5");
    // An element of another vocabulary is no cell.
    EXPECT_EQ(sheet->GetXLSXCell(1, 0), nullptr);
    sheet->SetCellNumericValue(2, 4, 7);
    Ref<Data> saved = package->SaveToData().releaseNonNull();
    std::string part = EntriesOf(saved)["xl/worksheets/sheet1.xml"];
    EXPECT_NE(part.find(R"(<x:row r="5"><x:c r="C5"><x:v>7</x:v></x:c></x:row></x:sheetData>)"), std::string::npos)
        << part;

    // A part without "sheetData" gets one at its schema place.
    Ref<XLSXDocument> bare = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S",
        R"(<dimension ref="A1"/><pageMargins left="1" right="1" top="1" bottom="1" header="0" footer="0"/>)" } })));
    FirstSheet(bare)->SetCellBoolValue(0, 0, true);
    std::string made = EntriesOf(*bare->SaveToData())["xl/worksheets/sheet1.xml"];
    EXPECT_NE(
        made.find(
            R"(<dimension ref="A1"/><sheetData><row r="1"><c r="A1" t="b"><v>1</v></c></row></sheetData><pageMargins)"),
        std::string::npos)
        << made;
}

TEST(XLSXSheetTest, DefaultColumnWidthIsBoundedAndNeverDividesByZero)
{
    struct Case {
        const char* format;
        double characters;
        double extraPoints;
    } cases[] = {
        { "", 8, 5 },
        { R"(<sheetFormatPr defaultColWidth="10"/>)", 10, 0 },
        { R"(<sheetFormatPr defaultColWidth="1e300"/>)", 255, 0 },
        { R"(<sheetFormatPr defaultColWidth="-4" baseColWidth="3"/>)", 3, 5 },
        { R"(<sheetFormatPr baseColWidth="2147483647"/>)", 255, 0 },
        { R"(<sheetFormatPr baseColWidth="-9"/>)", 0, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Ref<XLSXDocument> package
            = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", std::string(c.format) + "<sheetData/>" } })));
        XLSXSheet* sheet = FirstSheet(package);
        // No styles part: the normal font's digit is still a width.
        const double digit = sheet->GetNormalFontWidth();
        ASSERT_GT(digit, 0);
        EXPECT_GT(sheet->GetNormalFontHeight(), 0);
        EXPECT_EQ(sheet->GetDefaultColWidth(),
            static_cast<int32_t>(std::lround((c.characters * digit + c.extraPoints) * 20)));
    }
}

} // namespace
} // namespace kelmo
