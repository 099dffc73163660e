// Worksheet parts: rows and cells indexed by their references (hostile ones
// included), values and types, shared strings, shared and array formulas,
// column intervals, and SpreadsheetML under any prefix.

#include "XLSXTestSupport.h"

#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using namespace xlsxtest;

// EXPECT is used because ASSERT can't return from a function with a result; a missing sheet is
// therefore recorded as a failure but the pointer is still handed back. The sheet is a raw pointer
// into the package, so callers keep the package in a local for as long as they use the sheet.
XLSXSheet* FirstSheet(XLSXDocument& package)
{
    XLSXSheet* sheet = package.GetXLSXWorkbook()->GetSheet(0);
    EXPECT_TRUE(sheet && sheet->GetXMLWorksheetDocument());
    return sheet;
}

// Ten row elements give eight rows. Height 6 is lost because it repeats row 3. Height 8 follows
// row 1 and lands on row 2, and height 9 would follow that onto row 3, which is taken, so it is
// lost as well.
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
    // Row indexes here are zero-based while "r" counts from 1, so r="3" is looked up as 2. A
    // height below -1 is the table's mark for a row that must not exist.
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
    // The list is sorted by number although row 1 comes after row 3 in the file.
    EXPECT_EQ(numbers, (std::vector<int32_t> { 0, 1, 2, 3, 4, 5, 6, 1048575 }));
    // Positions off the sheet are refused, not allocated.
    EXPECT_EQ(sheet->GetOrCreateXLSXCell(0, 1048576), nullptr);
    // Columns run from 0 to 16383 and rows from 0 to 1048575, so 16384 and 1048576 are the first
    // indexes past each edge. The column is the first argument.
    EXPECT_EQ(sheet->GetOrCreateXLSXCell(16384, 0), nullptr);
    EXPECT_EQ(sheet->GetOrCreateXLSXCell(0, -1), nullptr);
}

// A cell whose reference can't be used takes the column after the cell before it, so values 2 to 6
// fill columns C to G after B2. The second B2 loses to the first, and the last cell would follow
// XFD, the final column, so it has no place and is dropped.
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
    // Column 0 must stay empty: "A0" and "A1048577" both start with a valid column letter, but a
    // bad row number makes the whole reference unusable, so neither may land in column A.
    struct Case {
        int32_t column;
        const char* value;
    } cases[] = { { 1, "1" }, { 2, "2" }, { 3, "3" }, { 4, "4" }, { 5, "5" }, { 6, "6" }, { 7, "<null>" },
        { 16383, "8" }, { 0, "<null>" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        XLSXCell* cell = sheet->GetXLSXCell(c.column, 1);
        // A missing cell is given the same "<null>" text as a cell without a value, which lets one
        // table cover both.
        EXPECT_EQ(cell ? Text(cell->GetValueText().get()) : std::string("<null>"), c.value);
    }
}

TEST(XLSXSheetTest, RowCellIndexStaysInColumnOrderThroughEachFirstChange)
{
    // A row read in column order serves as its own index until a change;
    // whichever change comes first must leave the index in column order,
    // one cell a column, and every cell still owned once.
    const std::string body = "<sheetData><row r=\"1\">"
                             R"(<c r="B1"><v>2</v></c><c r="D1"><v>4</v></c><c r="F1"><v>6</v></c>)"
                             "</row></sheetData>";
    // Each change works on columns 1, 3 and 5 (B, D, F) and the table gives the columns and values
    // left afterwards, in index order. The values show that the cell moved with its content and
    // was not made anew.
    struct Case {
        const char* name;
        std::function<void(XLSXRow&)> change;
        std::vector<int32_t> columns;
        std::vector<std::string> values;
    } cases[] = {
        { "create between", [](XLSXRow& row) { row.CreateXLSXCell(2)->SetNumericValue(3); }, { 1, 2, 3, 5 },
            { "2", "3", "4", "6" } },
        { "create last", [](XLSXRow& row) { row.CreateXLSXCell(9)->SetNumericValue(10); }, { 1, 3, 5, 9 },
            { "2", "4", "6", "10" } },
        { "take and put back first",
            [](XLSXRow& row) {
                RefPtr<XMLTag> element;
                // Taking a cell hands out both the record and its XML element, and the column is
                // then empty. Both go back together, here at column 0, so the value 4 moves from
                // the middle of the row to its front.
                RefPtr<XLSXCell> taken = row.TakeXLSXCell(3, &element);
                // ASSERT in a lambda returns from the lambda only, so the checks after the change
                // still run.
                ASSERT_TRUE(taken && element);
                EXPECT_EQ(row.GetXLSXCell(3), nullptr);
                row.PutXLSXCell(taken.releaseNonNull(), element.releaseNonNull(), 0);
            },
            { 0, 1, 5 }, { "4", "2", "6" } },
        { "delete a column",
            [](XLSXRow& row) {
                std::vector<Ref<XMLTag>> removed;
                // Shifting the cells from column 2 on by -1 deletes column 1: B1 is the one handed
                // back, still saying column 1, while D1 moves to column 2 and F1 to column 4. The
                // XML elements of the deleted cells come back through the last argument.
                std::vector<Ref<XLSXCell>> taken = row.ShiftCells(2, -1, removed);
                ASSERT_EQ(taken.size(), 1u);
                EXPECT_EQ(taken[0]->GetColumnIndex(), 1);
                EXPECT_EQ(removed.size(), 1u);
            },
            { 2, 4 }, { "4", "6" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The package is read again for each case, since only an untouched row can show what its
        // first change does.
        Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", body } })));
        XLSXRow* row = FirstSheet(package)->GetXLSXRow(0);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->GetXLSXCells().size(), 3u);
        c.change(*row);
        std::vector<int32_t> columns;
        std::vector<std::string> values;
        for (XLSXCell* cell : row->GetXLSXCells()) {
            columns.push_back(cell->GetColumnIndex());
            values.push_back(Text(cell->GetValueText().get()));
            // The lookup by column and the ordered list must give the same record, not merely
            // equal ones.
            EXPECT_EQ(row->GetXLSXCell(cell->GetColumnIndex()), cell);
        }
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(values, c.values);
        // This second list is counted as well: a cell left behind or held twice after a move would
        // make the two disagree.
        EXPECT_EQ(row->GetAllXLSXCells().size(), c.columns.size());
    }
}

// The column letter in the body and the zero-based column in the table run in parallel, A1 to L1
// against 0 to 11. Values are compared as text, and "<null>" stands for a cell that exists but has
// no value to give.
TEST(XLSXSheetTest, ValuesByTypeWithSharedStringsResolved)
{
    // Three strings, so valid indexes are 0 to 2. The second is cut into two runs that must read
    // as "rich". The third keeps its outer spaces and is unescaped exactly once: "&amp;amp;" reads
    // as "&amp;", not as "&".
    const std::string strings = R"(<si><t>plain</t></si>)"
                                R"(<si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r></si>)"
                                R"(<si><t xml:space="preserve">  a &amp;amp; b </t></si>)";
    // G1 to I1 point outside the string table: below it, one past its end, and at 2 to the 40th
    // power. That last one would become 0 if cut to 32 bits and wrongly read as "plain". The type
    // stays shared string in each case and only the value is missing.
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
    // An unknown type such as "zz" keeps its raw text, and a cell with neither type nor value
    // counts as a number without a value.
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
    // L1 has a style but no value, and A1 has a value but no style; -1 means that no style was
    // given.
    EXPECT_EQ(sheet->GetCellStyleIndex(11, 0), 4);
    EXPECT_EQ(sheet->GetCellStyleIndex(0, 0), -1);
}

// A cell counts as a master when it has formula text or a "ref". D2 has text only, so it is a
// formula of its own, yet D3 can't follow it. F2 has a "ref" but no text, and F3 still finds it.
// B3 keeps its own A9 while B2 goes on following B1.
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
    // A follower reports its master's position and an empty text, so the table has "" both for
    // followers and for the master that really is empty; the master flag tells them apart. The
    // masterColumn and masterRow of rows without a formula are not compared.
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
        // The pointer is turned into a bool so that it can be compared with the table's flag; an
        // unexpected formula fails here just as a missing one does.
        ASSERT_EQ(bool(info), c.hasFormula);
        if (!info)
            continue;
        // Type 3 is what a t="shared" formula reads as, for masters and followers alike.
        EXPECT_EQ(info->Gettype(), 3);
        EXPECT_EQ(info->GetisMasterFormula(), c.master);
        EXPECT_EQ(info->GetmasterCol(), c.masterColumn);
        EXPECT_EQ(info->GetmasterRow(), c.masterRow);
        EXPECT_EQ(Text(info->GetformulaText()), c.text);
    }
}

TEST(XLSXSheetTest, CellRecordsKeepFormulaReferencesAndUpdateCountsThroughEdits)
{
    // A cell record keeps its formula, the formula's references and its
    // update count in one slot that grows only when asked: each step below
    // must read back what it set, in any order.
    const std::string body = "<sheetData>"
                             R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f>A1+C1</f><v>3</v></c>)"
                             R"(<c r="C1"><f t="shared" ref="C1:C2" si="0">A1*2</f><v>2</v></c></row>)"
                             R"(<row r="2"><c r="C2"><f t="shared" si="0"/><v>2</v></c></row>)"
                             "</sheetData>";
    Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", body } })));
    XLSXSheet* sheet = FirstSheet(package);
    ASSERT_TRUE(sheet);
    // A dash means that the cell has no formula at all, while an empty string means a formula
    // without text of its own, which is what a shared follower gives.
    auto text = [](XLSXCell& cell) {
        FormulaInfo* info = cell.GetFormulaInfo();
        return info ? Text(info->GetformulaText()) : std::string("-");
    };
    // Joins the references with a semicolon after each, so A1+C1 gives "A1;C1;". A range such as
    // B1:C1 is one reference and not two.
    auto tokens = [](XLSXCell& cell) {
        std::string all;
        for (const Ref<XLSXFormulaToken>& token : cell.GetFormulaTokens())
            all += Text(token->GetString()) + ";";
        return all;
    };
    // The steps run on one cell of a fresh sheet, then the count, the formula text and the
    // references are compared. A cell with a formula starts at count 1 and one with a plain value
    // at 0, so two increments on B1 end at 3 while three on A1 end at 3 as well.
    struct Case {
        const char* what;
        int32_t column, row;
        std::function<void(XLSXCell&)> steps;
        uint32_t updates;
        const char* formula;
        const char* references;
    } cases[] = {
        { "a value, counted up past one", 0, 0,
            [](XLSXCell& cell) {
                EXPECT_EQ(cell.GetUpdateCount(), 0u);
                for (int i = 0; i < 3; ++i)
                    cell.IncUpdateCount();
            },
            3, "-", "" },
        { "a formula, its references asked first", 1, 0, [&](XLSXCell& cell) { EXPECT_EQ(tokens(cell), "A1;C1;"); }, 1,
            "A1+C1", "A1;C1;" },
        { "a formula counted up, then read again", 1, 0,
            [&](XLSXCell& cell) {
                cell.GetFormulaInfo();
                EXPECT_EQ(cell.GetUpdateCount(), 1u);
                cell.IncUpdateCount();
                cell.IncUpdateCount();
                // The address of the list is kept across ForgetFormulaInfo: dropping the parsed
                // formula must not move the list, since a caller may still hold a reference to it.
                std::vector<Ref<XLSXFormulaToken>>* held = &cell.GetFormulaTokens();
                cell.ForgetFormulaInfo();
                EXPECT_EQ(&cell.GetFormulaTokens(), held) << "the list a caller holds stays";
            },
            3, "A1+C1", "A1;C1;" },
        { "a reference replaced", 1, 0,
            [&](XLSXCell& cell) {
                // Replacing the reference counts as an update, so the count goes from 1 to 2. The
                // formula text is rebuilt with it: A1+C1 becomes D4+C1, and the reference after
                // the replaced one stays as it was.
                EXPECT_EQ(cell.GetUpdateCount(), 1u);
                tokens(cell);
                cell.ReplaceFormulaToken(0, S("D4").get());
            },
            2, "D4+C1", "D4;C1;" },
        { "a value given a formula", 0, 0,
            [](XLSXCell& cell) {
                // Giving a plain value a formula brings its count from 0 to 1, the same as a
                // formula cell that was read from the file.
                Ref<FormulaInfo> info = FormulaInfo::Create();
                info->SetformulaText(S("SUM(B1:C1)").get());
                cell.SetFormulaInfo(*info);
            },
            1, "SUM(B1:C1)", "B1:C1;" },
        { "a formula given a value after its references were read", 1, 0,
            [&](XLSXCell& cell) {
                // The references are read and the count raised first so that there is something to
                // drop: after the number is set, the count is back at 0 and the formula and its
                // references are gone.
                tokens(cell);
                cell.IncUpdateCount();
                cell.SetNumericValue(5);
            },
            0, "-", "" },
        { "a shared follower", 2, 1, [](XLSXCell&) {}, 1, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on a fresh read.
        Ref<XLSXDocument> fresh = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", body } })));
        // FirstSheet returns a pointer into this iteration's package, which stays alive until the
        // end of the loop body.
        XLSXCell* cell = FirstSheet(fresh)->GetXLSXCell(c.column, c.row);
        ASSERT_TRUE(cell);
        c.steps(*cell);
        EXPECT_EQ(cell->GetUpdateCount(), c.updates);
        EXPECT_EQ(text(*cell), c.formula);
        EXPECT_EQ(tokens(*cell), c.references);
    }
}

// The reversed range D4:C3 is read as C3:D4, so D3 and D4 belong to the master at C3 and E4 does
// not. Z20's range is unreadable, so its formula covers Z20 alone; its neighbour AA20 falls under
// the large range that starts at A10.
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
    // The pair 16383, 1048575 is the last cell of the sheet and belongs to the range from A10. The
    // pair 5, 8 is F9, one row above that range, and has no formula. Z20 lies inside the range
    // too, but a formula written in the cell itself comes first.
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
        // Type 1 is what a t="array" formula reads as, also when asked of a covered cell that has
        // no record.
        EXPECT_EQ(info->Gettype(), 1);
        EXPECT_EQ(info->GetisMasterFormula(), c.master);
        EXPECT_EQ(info->GetmasterCol(), c.masterColumn);
        EXPECT_EQ(info->GetmasterRow(), c.masterRow);
    }
    // Asking made no cell and left the part as it was read.
    EXPECT_EQ(sheet->GetXLSXRow(1048575), nullptr);
    // A lookup over a range that reaches the last cell would be very costly if it created cells,
    // so the sheet must still count as unchanged afterwards.
    EXPECT_FALSE(sheet->IsChanged());
}

TEST(XLSXSheetTest, ColumnIntervalsAreClampedAndTheFirstCoveringWins)
{
    // "min" and "max" count from 1, so columns 0 to 3 of the table are 1 to 4 here. The reversed
    // entry covers nothing. A width without customWidth reads as -1, which is why style 3 shows no
    // 12. The entry ending at 2147483648 is cut to the last column and its width of 900 to 255.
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
    // Column 10 is the first one that none of the entries before the repeats covers, so style 6
    // shows there. Column 16383 shows style 4 because that entry stands before the repeats.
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
        // There is no cell at all in this sheet, so the cell's style has to come from its column.
        EXPECT_EQ(sheet->GetCellStyleIndex(c.column, 0), c.style);
    }
    EXPECT_EQ(sheet->GetXLSXCol(16384), nullptr);
}

TEST(XLSXSheetTest, PrefixedSpreadsheetMLIsReadAndNewElementsTakeThePrefix)
{
    // The workbook is built with an empty sheet and then its worksheet part is swapped for one in
    // which the main vocabulary is bound to the prefix "x". B1 has no prefix and a default
    // namespace of its own, so it only looks like a cell.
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
    // Column 2 and row 4 are C5, which needs a new row, a new cell and a new value. Each must be
    // written with the "x" prefix, because a name without it would not belong to the main
    // vocabulary in this part.
    sheet->SetCellNumericValue(2, 4, 7);
    Ref<Data> saved = package->SaveToData().releaseNonNull();
    std::string part = EntriesOf(saved)["xl/worksheets/sheet1.xml"];
    EXPECT_NE(part.find(R"(<x:row r="5"><x:c r="C5"><x:v>7</x:v></x:c></x:row></x:sheetData>)"), std::string::npos)
        << part;

    // A part without "sheetData" gets one at its schema place.
    Ref<XLSXDocument> bare = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S",
        R"(<dimension ref="A1"/><pageMargins left="1" right="1" top="1" bottom="1" header="0" footer="0"/>)" } })));
    // The new element has to stand between "dimension" and "pageMargins": the children of a
    // worksheet have a fixed order, so appending it at the end would give an invalid part.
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
    // The width is expected as characters times digit width plus extra points, in twentieths of a
    // point. If the digit were 6 points wide, the empty format would give (8*6+5)*20 = 1060. The 5
    // extra points go only with a width built from baseColWidth, not with a given defaultColWidth
    // or one cut to 255.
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
    // A negative defaultColWidth is passed over in favour of baseColWidth, 3 in the fourth case. A
    // negative baseColWidth counts as 0 characters, which leaves the 5 extra points alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Ref<XLSXDocument> package
            = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", std::string(c.format) + "<sheetData/>" } })));
        XLSXSheet* sheet = FirstSheet(package);
        // No styles part: the normal font's digit is still a width.
        const double digit = sheet->GetNormalFontWidth();
        // The tests that convert widths back to characters divide by this digit width, so it must
        // be above 0.
        ASSERT_GT(digit, 0);
        EXPECT_GT(sheet->GetNormalFontHeight(), 0);
        EXPECT_EQ(sheet->GetDefaultColWidth(),
            static_cast<int32_t>(std::lround((c.characters * digit + c.extraPoints) * 20)));
    }
}

// The entries of the sheet as zero-based (first, last) pairs, in list order;
// also checks they are the children of the one "cols" element.
std::vector<std::pair<int32_t, int32_t>> Intervals(XLSXSheet& sheet)
{
    std::vector<std::pair<int32_t, int32_t>> intervals;
    for (const Ref<XLSXCol>& col : sheet.GetXLSXCols())
        intervals.push_back({ col->GetMin(), col->GetMax() });
    // A sheet without entries may have no "cols" element, and that counts as 0 children. Otherwise
    // the number of children must match the list, so a stale element left in the XML is noticed.
    XMLTag* cols = sheet.FindRootChild(u"cols");
    EXPECT_EQ(cols ? cols->GetSubTagCount() : 0u, intervals.size());
    return intervals;
}

// Turns zero-based inclusive pairs into the file's one-based form: 0 to 9 becomes min="1"
// max="10". The entries share style 3, by which the callers can tell pieces cut from them from
// newly made ones.
std::string ColsBody(const std::vector<std::pair<int32_t, int32_t>>& intervals)
{
    // An empty "cols" element isn't valid, so without intervals the element is left out
    // altogether.
    if (intervals.empty())
        return "<sheetData/>";
    std::string cols = "<cols>";
    for (const auto& [first, last] : intervals)
        cols += "<col min=\"" + std::to_string(first + 1) + "\" max=\"" + std::to_string(last + 1)
            + R"(" style="3" width="12" customWidth="1"/>)";
    return cols + "</cols><sheetData/>";
}

TEST(XLSXSheetTest, ColumnRunsAreSplitAndGapsFilledExactlyForTheAskedColumns)
{
    using Intervals_ = std::vector<std::pair<int32_t, int32_t>>;
    // The first and last expected are positions in the entry list after the call, not columns.
    // Asking for columns 3 to 5 of the entry 0 to 9 cuts it in three and answers 1 and 1, the
    // middle piece. A request that touches no column of the sheet answers -1 and -1 and changes
    // nothing.
    struct Case {
        const char* what;
        Intervals_ before;
        int32_t column, count;
        int32_t first, last;
        Intervals_ after;
    } cases[] = {
        { "inside one entry", { { 0, 9 } }, 3, 3, 1, 1, { { 0, 2 }, { 3, 5 }, { 6, 9 } } },
        { "no entries", {}, 3, 3, 0, 0, { { 3, 5 } } },
        { "gaps around entries", { { 2, 3 }, { 6, 7 } }, 0, 10, 0, 4,
            { { 0, 1 }, { 2, 3 }, { 4, 5 }, { 6, 7 }, { 8, 9 } } },
        { "exactly one entry", { { 2, 3 } }, 2, 2, 0, 0, { { 2, 3 } } },
        { "last column of a whole-sheet entry", { { 0, 16383 } }, 16383, 5, 1, 1, { { 0, 16382 }, { 16383, 16383 } } },
        { "negative start", { { 5, 6 } }, -5, 7, 0, 0, { { 0, 1 }, { 5, 6 } } },
        { "no columns", { { 5, 6 } }, 3, 0, -1, -1, { { 5, 6 } } },
        { "past the sheet", { { 5, 6 } }, 16384, 2, -1, -1, { { 5, 6 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", ColsBody(c.before) } })));
        XLSXSheet* sheet = FirstSheet(package);
        // Starting from -2 makes sure that the -1 answers were really written by the call.
        int32_t first = -2;
        int32_t last = -2;
        // The asked range is cut to the sheet first: start -5 with 7 columns ends at column 1, so
        // only 0 and 1 get an entry, and start 16383 with 5 columns is just the last column.
        sheet->PrepareColumnIntervalForStyles(c.column, c.count, &first, &last);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(Intervals(*sheet), c.after);
        // Split pieces keep the attributes they were cut from.
        for (const Ref<XLSXCol>& col : sheet->GetXLSXCols()) {
            bool old = false;
            // A piece lying wholly within one of the original intervals was cut from it and has
            // style 3. An entry made for a gap has no style yet and reads as -1.
            for (const auto& [a, b] : c.before)
                old = old || (col->GetMin() >= a && col->GetMax() <= b);
            EXPECT_EQ(col->GetStyleIndex(), old ? 3 : -1);
        }
    }
    // "cols" is made at its place, before "sheetData".
    Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S",
        R"(<dimension ref="A1"/><sheetData/><pageMargins left="1" right="1" top="1" bottom="1" header="0" footer="0"/>)" } })));
    XLSXSheet* sheet = FirstSheet(package);
    int32_t first = -1;
    int32_t last = -1;
    // Columns 3 to 5 become min="4" max="6" in the file. The new "cols" has to come after
    // "dimension" and before "sheetData", because the order is fixed.
    sheet->PrepareColumnIntervalForStyles(3, 3, &first, &last);
    std::string part = EntriesOf(*package->SaveToData())["xl/worksheets/sheet1.xml"];
    EXPECT_NE(part.find(R"(<dimension ref="A1"/><cols><col min="4" max="6")"), std::string::npos) << part;
    EXPECT_NE(part.find(R"(</cols><sheetData/>)"), std::string::npos) << part;
}

TEST(XLSXSheetTest, InsertedAndDeletedColumnsMoveIntervalsWithinTheSheet)
{
    using Intervals_ = std::vector<std::pair<int32_t, int32_t>>;
    // The cases use column 3 and mostly a count of 2. An insertion moves 5-6 to 7-8 and widens 1-4
    // to 1-6, since columns 3 and 4 move on. A deletion removes columns 3 and 4, so 4-9 loses one
    // column and the rest, 5-9, moves down to 3-7.
    struct Case {
        const char* what;
        Intervals_ before;
        bool insert;
        int32_t column, count;
        Intervals_ after;
    } cases[] = {
        { "every column stays", { { 0, 16383 } }, true, 3, 2, { { 0, 16383 } } },
        { "after the insertion moves", { { 5, 6 } }, true, 3, 2, { { 7, 8 } } },
        { "straddling widens", { { 1, 4 } }, true, 3, 2, { { 1, 6 } } },
        { "pushed off the sheet goes", { { 16382, 16383 } }, true, 3, 2, {} },
        { "widened to the edge is clamped", { { 16000, 16383 } }, true, 3, 2, { { 16002, 16383 } } },
        { "before the insertion stays", { { 0, 1 }, { 5, 6 } }, true, 3, 2, { { 0, 1 }, { 7, 8 } } },
        { "huge insertion", { { 0, 1 }, { 5, 6 } }, true, 3, 2147483647, { { 0, 1 } } },
        { "end inside the deletion", { { 1, 4 } }, false, 3, 2, { { 1, 2 } } },
        { "around the deletion", { { 1, 9 } }, false, 3, 2, { { 1, 7 } } },
        { "wholly deleted", { { 3, 4 } }, false, 3, 2, {} },
        { "start inside the deletion", { { 4, 9 } }, false, 3, 2, { { 3, 7 } } },
        { "after the deletion", { { 6, 9 } }, false, 3, 2, { { 4, 7 } } },
        { "mixed", { { 0, 0 }, { 3, 4 }, { 8, 8 } }, false, 3, 2, { { 0, 0 }, { 6, 6 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", ColsBody(c.before) } })));
        XLSXSheet* sheet = FirstSheet(package);
        // With a count of 2147483647 the new position, 5 plus the count, no longer fits in 32
        // bits. The interval must count as pushed off the sheet and not wrap round to a negative
        // column.
        if (c.insert)
            sheet->InsertionUpdateCols(c.column, c.count);
        else
            sheet->DeletionUpdateCols(c.column, c.count);
        EXPECT_EQ(Intervals(*sheet), c.after);
        // The part says what the list says.
        std::string part = EntriesOf(*package->SaveToData())["xl/worksheets/sheet1.xml"];
        // When no interval is left, the "cols" element itself must be gone from the saved part,
        // not just its children.
        EXPECT_EQ(part.find("<cols"), c.after.empty() ? std::string::npos : part.find("<cols>"));
        // The pairs are zero-based and inclusive, so both ends are raised by one to match the
        // file: 7-8 is looked for as min="8" max="9".
        for (const auto& [first, last] : c.after)
            EXPECT_NE(part.find("min=\"" + std::to_string(first + 1) + "\" max=\"" + std::to_string(last + 1) + "\""),
                std::string::npos)
                << part;
    }
}

TEST(XLSXSheetTest, HostileColumnListsAreMadeOrderlyBeforeAnEdit)
{
    // Reversed, overlapping, past the sheet, 20,000 repeats and a second
    // "cols": each column keeps the entry that covered it first, in one
    // "cols".
    std::string cols = "<cols>"
                       R"(<col min="5" max="3" style="1"/>)"
                       R"(<col min="2" max="4" style="2" width="9" customWidth="1"/>)"
                       R"(<col min="1" max="10" style="3" width="12" customWidth="1"/>)"
                       R"(<col min="16000" max="2147483648" style="4"/>)";
    for (int i = 0; i < 20000; ++i)
        cols += R"(<col min="1" max="16384" style="6"/>)";
    cols += "</cols><cols><col min=\"12\" max=\"12\" style=\"7\"/></cols>";
    Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", cols + "<sheetData/>" } })));
    XLSXSheet* sheet = FirstSheet(package);
    // The styles are taken down before the edit, from the disorderly list as it was read. After
    // the edit each column except the edited one must give the same answer, which shows that
    // tidying the list changed no column's style.
    std::vector<int32_t> before;
    for (int32_t column = 0; column < 16384; ++column)
        before.push_back(sheet->GetCellStyleIndex(column, 0));
    // One column is styled inside the run 4-9, which forces the list into order and splits that
    // run into 4-5, 6 and 7-9.
    sheet->SetColStyleIndex(6, 9);
    before[6] = 9;
    std::vector<std::pair<int32_t, int32_t>> intervals = Intervals(*sheet);
    // Each interval must start after the end of the one before it, so no column is covered twice.
    for (size_t i = 1; i < intervals.size(); ++i)
        EXPECT_GT(intervals[i].first, intervals[i - 1].second);
    EXPECT_EQ(intervals.size(), 7u); // 0 | 1-3 | 4-5 | 6 | 7-9 | 10-15998 | 15999-16383
    // ASSERT stops at the first wrong column, as EXPECT could report more than 16,000 of them.
    for (int32_t column = 0; column < 16384; ++column)
        ASSERT_EQ(sheet->GetCellStyleIndex(column, 0), before[column]) << column;
    std::string part = EntriesOf(*package->SaveToData())["xl/worksheets/sheet1.xml"];
    // The first and the last "<cols>" are the same one, so the second element was merged away. Its
    // entry for column 12 vanishes too, because a style 6 entry had covered that column earlier.
    EXPECT_EQ(part.find("<cols>"), part.rfind("<cols>"));
    EXPECT_NE(part.find(R"(<col min="11" max="15999" style="6"/>)"), std::string::npos) << part;
    EXPECT_NE(part.find(R"(<col min="16000" max="16384" style="4"/>)"), std::string::npos) << part;
}

TEST(XLSXSheetTest, WidthsHeightsHidingAndStylesOfColumnsAndRows)
{
    Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S",
        R"(<cols><col min="1" max="10" style="3" width="12" customWidth="1"/>)"
        R"(<col min="12" max="12" width="0" customWidth="1" hidden="1"/>)"
        R"(<col min="13" max="13" width="0" customWidth="1" hidden="1" style="2"/></cols>)"
        R"(<sheetData><row r="2" ht="30" customHeight="1" s="4" customFormat="1"/></sheetData>)" } })));
    XLSXSheet* sheet = FirstSheet(package);
    // Widths in the file are in characters while the setters take twentieths of a point. The digit
    // width converts between them: characters times digit times 20 one way, and divided by 20 and
    // by the digit the other way.
    const double digit = sheet->GetNormalFontWidth();
    const double defaultCharacters = sheet->GetDefaultColWidth() / 20.0 / digit;

    // Two columns inside the run take 20 characters; best fit set.
    sheet->SetColWidth(2, 2, static_cast<int32_t>(std::lround(20 * digit * 20)), 1);
    // Column 5 only gets hidden and keeps its width of 12. Column 7 is set to style 0, the
    // default, which is read back as -1, no style.
    sheet->SetHideCol(5, 1, true);
    sheet->SetColStyleIndex(7, 0);
    // The zero-width columns come back: one loses its entry, the other
    // (it holds a style) takes the default width.
    sheet->SetHideCol(11, 2, false);
    // Columns 1 to 7 all come from the one run 0 to 9, so the cases also check that splitting
    // keeps the attributes an edit didn't touch. A hidden value of -1 means that the attribute
    // isn't set.
    struct ColCase {
        int32_t column;
        double width;
        int32_t style, hidden;
    } colCases[] = { { 1, 12, 3, -1 }, { 2, 20, 3, -1 }, { 3, 20, 3, -1 }, { 4, 12, 3, -1 }, { 5, 12, 3, 1 },
        { 7, 12, -1, -1 }, { 12, defaultCharacters, 2, -1 } };
    for (const ColCase& c : colCases) {
        SCOPED_TRACE(c.column);
        XLSXCol* col = sheet->GetXLSXCol(c.column);
        ASSERT_NE(col, nullptr);
        // The width was rounded to whole twentieths of a point on the way in, so it doesn't come
        // back exactly.
        EXPECT_NEAR(col->GetColWidth(), c.width, 0.01);
        EXPECT_EQ(col->GetStyleIndex(), c.style);
        EXPECT_EQ(col->GetHidden(), c.hidden);
    }
    EXPECT_EQ(sheet->GetXLSXCol(11), nullptr);
    EXPECT_EQ(XLSXXMLHelper::RawValue(*sheet->GetXLSXCol(2)->GetXMLColTag(), u"bestFit"), u"1");

    // Rows: heights in twentieths of a point, the row kept in order; rows
    // off the sheet are not made.
    sheet->SetRowHeight(0, 3, 300, 1);
    // The count runs far past the sheet and is cut at its last row, so only the six rows 1048570
    // to 1048575 are made. A height of 200 is 10 points, and the final 0 leaves them without
    // customHeight.
    sheet->SetRowHeight(1048570, 1000000, 200, 0);
    // Row 3 doesn't exist yet and is made just to be hidden, so its height reads -1. Showing rows
    // 7 to 9, which don't exist either, must make nothing.
    sheet->SetHideRow(2, 2, true);
    sheet->SetHideRow(7, 3, false);
    // Row 1 came with style 4 and customFormat="1". Setting style 0 has to turn customFormat off
    // as well, or the row would still claim a format of its own.
    sheet->SetRowStyleIndex(1, 0);
    sheet->SetRowStyleIndex(5, 6);
    struct RowCase {
        int32_t row;
        double height;
        int32_t hidden, style;
        const char* customHeight;
    } rowCases[] = { { 0, 15, -1, -1, "1" }, { 1, 15, -1, -1, "1" }, { 2, 15, 1, -1, "1" }, { 3, -1, 1, -1, "" },
        { 5, -1, -1, 6, "" }, { 1048570, 10, -1, -1, "" }, { 1048575, 10, -1, -1, "" } };
    for (const RowCase& c : rowCases) {
        SCOPED_TRACE(c.row);
        XLSXRow* row = sheet->GetXLSXRow(c.row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetRowHeight(), c.height);
        EXPECT_EQ(row->GetHidden(), c.hidden);
        EXPECT_EQ(row->GetStyleIndex(), c.style);
        EXPECT_EQ(XLSXXMLHelper::RawValue(*row->GetXMLRowTag(), u"customHeight"), S(c.customHeight)->View());
    }
    EXPECT_EQ(sheet->GetXLSXRow(7), nullptr);
    EXPECT_EQ(XLSXXMLHelper::RawValue(*sheet->GetXLSXRow(1)->GetXMLRowTag(), u"customFormat"), u"0");
    std::vector<int32_t> order;
    for (XLSXRow* row : sheet->GetXLSXRows())
        order.push_back(row->GetRowIndex());
    // Rows 4 and 7 are absent since no edit needed them, and row 0 stands before row 1 although
    // the file began with row 1.
    EXPECT_EQ(order, (std::vector<int32_t> { 0, 1, 2, 3, 5, 1048570, 1048571, 1048572, 1048573, 1048574, 1048575 }));
}

TEST(XLSXSheetTest, TabColourIsWrittenAtItsPlaceAndReadBack)
{
    // The expected text fixes the place: "sheetPr" is the first child of the worksheet, and
    // "tabColor" comes first inside it, before "outlinePr". An old colour is replaced whole, so
    // its theme and tint may not stay beside the new rgb.
    struct Case {
        const char* body;
        const char* expected;
    } cases[] = {
        { "<sheetData/>", R"(<sheetPr><tabColor rgb="80123456"/></sheetPr><sheetData/>)" },
        { R"(<dimension ref="A1"/><sheetData/>)",
            R"(<sheetPr><tabColor rgb="80123456"/></sheetPr><dimension ref="A1"/>)" },
        { R"(<sheetPr codeName="X"><outlinePr summaryBelow="0"/></sheetPr><sheetData/>)",
            R"(<sheetPr codeName="X"><tabColor rgb="80123456"/><outlinePr summaryBelow="0"/></sheetPr>)" },
        { R"(<sheetPr><tabColor theme="4" tint="0.5"/></sheetPr><sheetData/>)",
            R"(<sheetPr><tabColor rgb="80123456"/></sheetPr>)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", c.body } })));
        XLSXSheet* sheet = FirstSheet(package);
        // The call takes red, green, blue, alpha, while the file stores alpha first: 0x12345680
        // has alpha 80 and is written as "80123456".
        sheet->SetColor(0x12345680);
        uint32_t rgba = 0;
        ASSERT_TRUE(sheet->GetColor(&rgba));
        EXPECT_EQ(rgba, 0x12345680u);
        std::string part = EntriesOf(*package->SaveToData())["xl/worksheets/sheet1.xml"];
        EXPECT_NE(part.find(c.expected), std::string::npos) << part;
    }
    Ref<XLSXDocument> package
        = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", R"(<sheetPr><tabColor indexed="2"/></sheetPr>)" },
            { "T", R"(<sheetPr><tabColor theme="1"/></sheetPr>)" }, { "U", "" } })));
    uint32_t rgba = 0;
    ASSERT_TRUE(package->GetXLSXWorkbook()->GetSheet(0)->GetColor(&rgba));
    // Indexed colour 2 is red, which with full alpha in the last byte gives 0xFF0000FF. The theme
    // colour of the second sheet and the missing colour of the third both answer false.
    EXPECT_EQ(rgba, 0xFF0000FFu);
    EXPECT_FALSE(package->GetXLSXWorkbook()->GetSheet(1)->GetColor(&rgba));
    EXPECT_FALSE(package->GetXLSXWorkbook()->GetSheet(2)->GetColor(&rgba));
}

TEST(XLSXSheetTest, OverwrittenSharedFormulaMasterHandsItsFormulaOn)
{
    // si 0 down column B; si 1 over A5:C6 (A5 master; B5 and C6 follow; C5
    // holds a number, A6 nothing); si 2: a follower outside its master's
    // range is not taken on.
    const std::string body
        = "<sheetData>"
          R"(<row r="1"><c r="B1"><f t="shared" ref="B1:B4" si="0">A1*2+$A$1+SUM(A:A)+Other!C1</f><v>2</v></c></row>)"
          R"(<row r="2"><c r="B2"><f t="shared" si="0"/><v>4</v></c></row>)"
          R"(<row r="3"><c r="B3"><f t="shared" si="0"/><v>6</v></c></row>)"
          R"(<row r="4"><c r="B4"><f t="shared" si="0"/><v>8</v></c></row>)"
          R"(<row r="5"><c r="A5"><f t="shared" ref="A5:C6" si="1">D1&amp;"x"</f></c>)"
          R"(<c r="B5"><f t="shared" si="1"/></c><c r="C5"><v>1</v></c></row>)"
          R"(<row r="6"><c r="C6"><f t="shared" si="1"/></c></row>)"
          R"(<row r="8"><c r="A8"><f t="shared" ref="A8" si="2">1</f></c><c r="B8"><f t="shared" si="2"/></c></row>)"
          "</sheetData>";
    Ref<XLSXDocument> package = ReadPackage(MakeZip(MakeWorkbookEntries({ { "S", body } })));
    XLSXSheet* sheet = FirstSheet(package);
    // Read before the edit, so cached answers must be dropped.
    ASSERT_TRUE(sheet->GetCellFormulaInfo(1, 2));
    // B3 follows B1, in row 0, before the edit. The later steps would fail if this remembered
    // master were used after B1 has lost its formula.
    EXPECT_EQ(sheet->GetCellFormulaInfo(1, 2)->GetmasterRow(), 0);

    // The steps run in order on the same sheet, and each builds on what the one before left. When
    // a master is overwritten, the next follower inside its range takes over the formula, moved by
    // the distance between them, and "ref" shrinks to start there. From B1 to B2, A1 becomes A2
    // and Other!C1 becomes Other!C2, while $A$1 and A:A stay.
    struct Step {
        const char* what;
        std::function<void()> edit;
        struct Expect {
            int32_t column, row;
            bool hasFormula, master;
            int32_t masterColumn, masterRow;
            const char* text;
            const char* ref;
        };
        // A5's range is cut to B5:C6 and its D1 becomes E1, one column to the right. Emptying the
        // follower B4 leaves B3's range at B3:B4, as only a lost master calls for a new one. B8
        // shares the index of A8 but lies outside the range A8, so it ends up without a formula.
        std::vector<Expect> expected;
    } steps[] = {
        { "number over B1", [&] { sheet->SetCellNumericValue(1, 0, 5); },
            { { 1, 0, false, false, 0, 0, "", "" }, { 1, 1, true, true, 1, 1, "A2*2+$A$1+SUM(A:A)+Other!C2", "B2:B4" },
                { 1, 2, true, false, 1, 1, "", "" }, { 1, 3, true, false, 1, 1, "", "" } } },
        { "formula over B2",
            [&] {
                // An info with text only, no type and no index, is a plain formula. It takes B2
                // out of the group, so B3 becomes the third master in turn.
                Ref<FormulaInfo> info = FormulaInfo::Create();
                info->SetformulaText(S("7").get());
                sheet->SetCellFormulaInfo(1, 1, *info);
            },
            { { 1, 1, true, true, 1, 1, "7", "" }, { 1, 2, true, true, 1, 2, "A3*2+$A$1+SUM(A:A)+Other!C3", "B3:B4" },
                { 1, 3, true, false, 1, 2, "", "" } } },
        { "follower B4 emptied", [&] { sheet->SetCellEmpty(1, 3); },
            { { 1, 2, true, true, 1, 2, "A3*2+$A$1+SUM(A:A)+Other!C3", "B3:B4" },
                { 1, 3, false, false, 0, 0, "", "" } } },
        { "text over A5", [&] { sheet->SetCellTextValue(0, 4, S("t").get()); },
            { { 1, 4, true, true, 1, 4, "E1&\"x\"", "B5:C6" }, { 2, 5, true, false, 1, 4, "", "" },
                { 2, 4, false, false, 0, 0, "", "" } } },
        { "empty over A8", [&] { sheet->SetCellEmpty(0, 7); }, { { 1, 7, false, false, 0, 0, "", "" } } },
        // Formulas written later join the indexes already made.
        { "new master, follower and array",
            [&] {
                // The master must carry type 3, the index, the text and a "ref"; the follower
                // below needs only the type and the same index 5 to find it.
                Ref<FormulaInfo> master = FormulaInfo::Create();
                master->Settype(3);
                master->SetsharedIndex(5);
                master->SetformulaText(S("A1").get());
                master->Setref(S("D1:D2").get());
                sheet->SetCellFormulaInfo(3, 0, *master);
                Ref<FormulaInfo> follower = FormulaInfo::Create();
                follower->Settype(3);
                follower->SetsharedIndex(5);
                sheet->SetCellFormulaInfo(3, 1, *follower);
                // The array is written to E1 alone with E1:E3 as its range, and the check at E3
                // shows that the range index made earlier learned of it.
                Ref<FormulaInfo> array = FormulaInfo::Create();
                array->Settype(1);
                array->SetformulaText(S("A1:A3").get());
                array->Setref(S("E1:E3").get());
                sheet->SetCellFormulaInfo(4, 0, *array);
            },
            { { 3, 0, true, true, 3, 0, "A1", "D1:D2" }, { 3, 1, true, false, 3, 0, "", "" },
                { 4, 2, true, false, 4, 0, "", "" } } },
    };
    for (Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        for (const Step::Expect& e : step.expected) {
            SCOPED_TRACE(std::to_string(e.column) + "," + std::to_string(e.row));
            RefPtr<FormulaInfo> info = sheet->GetCellFormulaInfo(e.column, e.row);
            // A cell that should have lost its formula is checked here and then skipped, since
            // there are no further fields to compare.
            ASSERT_EQ(bool(info), e.hasFormula);
            if (!info)
                continue;
            EXPECT_EQ(info->GetisMasterFormula(), e.master);
            EXPECT_EQ(info->GetmasterCol(), e.masterColumn);
            EXPECT_EQ(info->GetmasterRow(), e.masterRow);
            EXPECT_EQ(Text(info->GetformulaText()), e.text);
            // Only a master reports a range; followers and plain formulas give an empty "ref".
            EXPECT_EQ(Text(info->Getref()), e.ref);
        }
    }
    std::string part = EntriesOf(*package->SaveToData())["xl/worksheets/sheet1.xml"];
    // The promoted cell must also be right in the XML: it keeps its index and its stored value 6
    // and gains "ref" and the moved text.
    EXPECT_NE(part.find(R"(<c r="B3"><f t="shared" si="0" ref="B3:B4">A3*2+$A$1+SUM(A:A)+Other!C3</f><v>6</v></c>)"),
        std::string::npos)
        << part;
}

} // namespace
} // namespace kelmo
