// Structural edits of XLS worksheets: the move object's geometry, the cell
// table's rows and columns, every formula token and sheet record following
// an insertion or deletion, sorting and the edit checks.

#include "Engine/XLS/XLSCellFormula.h"
#include "Engine/XLS/XLSCellTable.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLS/XLSFormulaRecords.h"
#include "Engine/XLS/XLSMoveCellReferences.h"
#include "Engine/XLS/XLSRowColumnRecords.h"
#include "Engine/XLS/XLSSheetRecords.h"
#include "Engine/XLS/XLSSheetViewRecords.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "Platform/Foundation/String.h"
#include "XLSWorkbookBuilder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace xlsstructureeditstest {

using Bytes = std::vector<uint8_t>;

// ---- The move object ----

struct Area {
    // Corners are inclusive and zero-based, with columns before rows, the order AdjustRange and
    // IsRangeDeleted take. BIFF tokens and records put rows first, so the builders and MergeOf
    // below have to swap the order.
    uint16_t c1, r1, c2, r2;
    // The defaulted comparison lets whole areas go into EXPECT_EQ, and it lets the loop work out
    // whether a move should have changed an area.
    bool operator==(const Area&) const = default;
};

// A corner inside a deleted band moves to the edge of what is left. With rows 2-4 deleted, rows
// 3-9 become 2-6: the first corner falls to the band's start and the last loses three. Rows 0-3
// become 0-1, as the last corner steps back to the row before the band. An area wholly inside the
// band counts as deleted.
TEST(XLSStructureEdits, MoveObjectDeletesShrinksAndShifts)
{
    // All rows and columns zero-based.
    auto deleteRows2to4 = [] { return XLSMoveCellReferences::DeleteRows(2, 3); };
    // The arguments are the first index and a count, not a first and last index: (1, 2) covers
    // columns 1 and 2, as (2, 3) covers rows 2, 3 and 4.
    auto deleteCols1and2 = [] { return XLSMoveCellReferences::DeleteCols(1, 2); };
    auto insert2RowsAt10 = [] { return XLSMoveCellReferences::InsertRows(10, 2); };
    // Five rows are enough to pass the sheet's edge: 65533 + 5 is 65538, beyond the last row
    // 65535. A single cell there is lost, while an area that starts higher has its last corner
    // held at 65535.
    auto insert5RowsAt10 = [] { return XLSMoveCellReferences::InsertRows(10, 5); };
    // Rows 1-4 of columns 0-3 moved up by one; and down by one.
    auto up = [] { return XLSMoveCellReferences::Create(0, 1, 3, 4, 0, -1); };
    // Create takes the block's corners, column before row, then the column and row distance.
    // Moving down leaves rows 2-8 as they are, whereas moving up pulls their top edge from 2 to 1,
    // because the block then carries that edge outwards.
    auto down = [] { return XLSMoveCellReferences::Create(0, 1, 3, 4, 0, 1); };
    // Two columns right and two rows down. An area wholly inside the block goes along, but one
    // that reaches below it, such as rows 2-8 against rows 1-4, keeps its place, since its cells
    // no longer move as one.
    auto diagonal = [] { return XLSMoveCellReferences::Create(0, 1, 3, 4, 2, 2); };
    // 60000 + 5536 is 65536, so the band ends exactly on the last row and nothing lies below it to
    // shift up. This is the boundary for 16-bit row arithmetic.
    auto throughLastRow = [] { return XLSMoveCellReferences::DeleteRows(60000, 5536); };
    auto insertCol = [] { return XLSMoveCellReferences::InsertCols(1, 3); };
    struct Case {
        const char* what;
        // A factory rather than a finished object: each case needs a fresh move, because the
        // change flag checked at the end is state kept in the object.
        std::function<Ref<XLSMoveCellReferences>()> move;
        Area before;
        bool deleted;
        // For a deleted case this repeats the area before the move, since the loop does not adjust
        // such an area.
        Area after;
    } cases[] = {
        { "deleting rows 2-4: a cell in row 3", deleteRows2to4, { 0, 3, 0, 3 }, true, { 0, 3, 0, 3 } },
        { "deleting rows 2-4: rows 1-7", deleteRows2to4, { 0, 1, 0, 7 }, false, { 0, 1, 0, 4 } },
        { "deleting rows 2-4: rows 3-9", deleteRows2to4, { 0, 3, 0, 9 }, false, { 0, 2, 0, 6 } },
        { "deleting rows 2-4: rows 2-4", deleteRows2to4, { 0, 2, 0, 4 }, true, { 0, 2, 0, 4 } },
        { "deleting rows 2-4: rows 0-3", deleteRows2to4, { 0, 0, 0, 3 }, false, { 0, 0, 0, 1 } },
        { "deleting columns 1-2: columns 0-4", deleteCols1and2, { 0, 0, 4, 0 }, false, { 0, 0, 2, 0 } },
        { "deleting columns 1-2: columns 1-3", deleteCols1and2, { 1, 0, 3, 0 }, false, { 1, 0, 1, 0 } },
        { "deleting columns 1-2: column 2", deleteCols1and2, { 2, 0, 2, 0 }, true, { 2, 0, 2, 0 } },
        { "inserting 2 rows at 10: row 9", insert2RowsAt10, { 0, 9, 0, 9 }, false, { 0, 9, 0, 9 } },
        { "inserting 2 rows at 10: row 10", insert2RowsAt10, { 0, 10, 0, 10 }, false, { 0, 12, 0, 12 } },
        { "inserting 2 rows at 10: rows 5-20", insert2RowsAt10, { 0, 5, 0, 20 }, false, { 0, 5, 0, 22 } },
        { "inserting rows: a cell carried past the last row", insert5RowsAt10, { 0, 65533, 0, 65533 }, true,
            { 0, 65533, 0, 65533 } },
        { "inserting rows: an area's last corner stops at the edge", insert5RowsAt10, { 0, 20, 0, 65533 }, false,
            { 0, 25, 0, 65535 } },
        { "inserting rows: a whole column stays whole", insert5RowsAt10, { 0, 0, 0, 65535 }, false,
            { 0, 0, 0, 65535 } },
        { "deleting rows: a whole column stays whole", deleteRows2to4, { 0, 0, 0, 65535 }, false, { 0, 0, 0, 65535 } },
        { "inserting columns: a whole row stays whole", insertCol, { 0, 4, 255, 4 }, false, { 0, 4, 255, 4 } },
        { "inserting columns: a cell carried past column 255", insertCol, { 254, 0, 254, 0 }, true,
            { 254, 0, 254, 0 } },
        { "moving cells left past column 0", [] { return XLSMoveCellReferences::Create(2, 0, 5, 5, -3, 0); },
            { 2, 1, 2, 1 }, true, { 2, 1, 2, 1 } },
        { "moving up a block with the area's top edge", up, { 1, 2, 2, 8 }, false, { 1, 1, 2, 8 } },
        { "moving down the same block", down, { 1, 2, 2, 8 }, false, { 1, 2, 2, 8 } },
        { "a diagonal move: an area inside", diagonal, { 1, 2, 2, 3 }, false, { 3, 4, 4, 5 } },
        { "a diagonal move: an area across", diagonal, { 1, 2, 2, 8 }, false, { 1, 2, 2, 8 } },
        { "deleting through the last row: row 65535", throughLastRow, { 0, 65535, 0, 65535 }, true,
            { 0, 65535, 0, 65535 } },
        { "deleting through the last row: rows above stay", throughLastRow, { 0, 59999, 0, 59999 }, false,
            { 0, 59999, 0, 59999 } },
        { "deleting through the last row: an area into the band", throughLastRow, { 0, 100, 0, 60010 }, false,
            { 0, 100, 0, 59999 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<XLSMoveCellReferences> move = c.move();
        Area area = c.before;
        // The deletion question comes first and works on the unadjusted corners. Adjusting before
        // asking would test the new position against the old band.
        EXPECT_EQ(move->IsRangeDeleted(area.c1, area.r1, area.c2, area.r2), c.deleted);
        if (!c.deleted)
            move->AdjustRange(area.c1, area.r1, area.c2, area.r2);
        EXPECT_EQ(area, c.after);
        // The flag reports a real change, not just a call. A whole column across inserted rows
        // stays 0-65535, so the flag must remain unset even though AdjustRange ran.
        EXPECT_EQ(move->GetbChangeMade(), !(c.before == c.after) && !c.deleted);
    }
}

// Two variations on the plain move: a sort, where absolute parts stay put, and a block of emptied
// cells, where nothing shifts. The last part takes a deletion whose count runs over the end of the
// sheet.
TEST(XLSStructureEdits, MoveObjectKeepFixedAndEmptied)
{
    // A sort moving a cell from row 9 to row 2: the relative last row of an
    // area with an absolute first row follows, then the corners swap.
    Ref<XLSMoveCellReferences> sort = XLSMoveCellReferences::Create(0, 0, 255, 0xFFFF, 0, -7);
    sort->SetbKeepFixed(true);
    Area area { 0, 5, 0, 9 };
    // The four flags follow the corner order c1, r1, c2, r2 and mark the relative parts, here just
    // the last row. Row 9 becomes 9 - 7 = 2 while the first row stays 5. That leaves 5-2, so the
    // rows have to be swapped to give 2-5.
    EXPECT_TRUE(sort->AdjustRangeEx(area.c1, area.r1, area.c2, area.r2, false, false, false, true));
    EXPECT_EQ(area, (Area { 0, 2, 0, 5 }));

    // Both corners belong to the block, so cell (3, 3) is emptied and (4, 3) is not. A range
    // counts when it lies wholly inside: columns 0-2 stick out at column 0 and do not.
    Ref<XLSEmptyCells> emptied = XLSEmptyCells::Create(1, 1, 3, 3);
    EXPECT_TRUE(emptied->IsRangeEmptied(1, 1, 3, 3));
    EXPECT_FALSE(emptied->IsRangeEmptied(0, 1, 2, 2));
    EXPECT_TRUE(emptied->IsCellEmptied(3, 3));
    EXPECT_FALSE(emptied->IsCellEmptied(4, 3));

    // A deletion reaching past the sheet keeps its band on the sheet and
    // its block past it: nothing below moves.
    Ref<XLSMoveCellReferences> past = XLSMoveCellReferences::DeleteRows(65530, 100);
    EXPECT_TRUE(past->IsRowDeleted(65535));
    EXPECT_TRUE(past->IsRowDeleted(65530));
    EXPECT_FALSE(past->IsRowDeleted(65529));
    EXPECT_FALSE(past->IsRowMoved(65535));
}

// ---- Through a workbook ----

Bytes RefTok(uint8_t ptg, uint16_t row, uint16_t column)
{
    // The token byte is followed by the row and then the column. The column field also carries the
    // relative flags in its top two bits, so callers pass kRel or a single flag combined with the
    // column number.
    Bytes out { ptg };
    PutU16(out, row);
    PutU16(out, column);
    return out;
}

Bytes AreaTok(uint8_t ptg, uint16_t row1, uint16_t row2, uint16_t col1, uint16_t col2)
{
    // Both rows come before both columns, unlike Area's corner order. Each column carries its own
    // relative flags, so the two corners can differ.
    Bytes out { ptg };
    PutU16(out, row1);
    PutU16(out, row2);
    PutU16(out, col1);
    PutU16(out, col2);
    return out;
}

Bytes Ref3d(uint16_t ixti, uint16_t row, uint16_t column)
{
    // The index after the token byte selects an entry of the ExternSheet table, not a sheet
    // directly. In OpenBook entry 0 leads to Data and entry 1 to Other.
    Bytes out { 0x3A };
    PutU16(out, ixti);
    PutU16(out, row);
    PutU16(out, column);
    return out;
}

Bytes Area3d(uint16_t ixti, uint16_t row1, uint16_t row2, uint16_t col1, uint16_t col2)
{
    Bytes out { 0x3B };
    PutU16(out, ixti);
    for (uint16_t v : { row1, row2, col1, col2 })
        PutU16(out, v);
    return out;
}

Bytes Sum(Bytes operand)
{
    // Tokens are in postfix order, so the operand stays in front and the call is appended: a
    // function token, one argument, then the 16-bit function index 4, which is SUM.
    operand.insert(operand.end(), { 0x42, 1, 4, 0 });
    return operand;
}

// Builds a Formula record with a zero cached result, so the tests depend on the tokens and not on
// a stored value. Cells that belong to a shared formula pass 0x0008 as flags; the others keep 0.
Rec FormulaRec(uint16_t row, uint16_t col, const Bytes& rgce, uint16_t flags = 0)
{
    Rec rec { 0x0006, {} };
    PutU16(rec.body, row);
    PutU16(rec.body, col);
    PutU16(rec.body, 15);
    for (int i = 0; i < 8; ++i)
        rec.body.push_back(0);
    PutU16(rec.body, flags);
    PutU32(rec.body, 0);
    // The token length must match the bytes appended after it, because a reader uses it to find
    // where the tokens end.
    PutU16(rec.body, static_cast<uint32_t>(rgce.size()));
    rec.body.insert(rec.body.end(), rgce.begin(), rgce.end());
    return rec;
}

// The name's length goes into a single byte and its characters are written one byte each, so this
// suits short ASCII names. The zero sheet index makes the name global to the workbook.
Rec LblRec(const std::string& name, const Bytes& rgce)
{
    Rec rec { 0x0018, {} };
    PutU16(rec.body, 0);
    rec.body.push_back(0);
    rec.body.push_back(static_cast<uint8_t>(name.size()));
    PutU16(rec.body, static_cast<uint32_t>(rgce.size()));
    PutU16(rec.body, 0);
    PutU16(rec.body, 0);
    PutU32(rec.body, 0);
    rec.body.push_back(0);
    rec.body.insert(rec.body.end(), name.begin(), name.end());
    rec.body.insert(rec.body.end(), rgce.begin(), rgce.end());
    return rec;
}

// One record with a range count of 1. The parameters follow the record's order, rows before
// columns, so the merge A8:B9 is (7, 8, 0, 1).
Rec MergeRec(uint16_t r1, uint16_t r2, uint16_t c1, uint16_t c2)
{
    Rec rec { 0x00E5, {} };
    PutU16(rec.body, 1);
    for (uint16_t v : { r1, r2, c1, c2 })
        PutU16(rec.body, v);
    return rec;
}

// Both relative flags of a BIFF8 column field: 0x8000 for the row and 0x4000 for the column. By
// itself it also means column 0, so a row of 4 with kRel reads as A5, and with 0 as $A$5.
constexpr uint16_t kRel = 0xC000;

// Sheets "Data" and "Other" with a self SupBook (XTI 0 Data, 1 Other), the
// name Rate = Data!$A$6 and Other!A1 = Data!A5. Data holds numbers in
// A1:A10, the merge A8:B9 and the given records after them.
RefPtr<XLSDocument> OpenBook(const std::vector<Rec>& dataRecords)
{
    Rec supSelf { 0x01AE, {} };
    PutU16(supSelf.body, 2);
    // This marker in place of a file name makes the SupBook refer to the workbook itself, with the
    // sheet count of 2 in front of it.
    PutU16(supSelf.body, 0x0401);
    Rec externSheet { 0x0017, {} };
    PutU16(externSheet.body, 2);
    // Two entries of three values each: the SupBook index, the first sheet and the last sheet. (0,
    // 0, 0) is Data alone and (0, 1, 1) is Other alone.
    for (uint16_t v : { 0, 0, 0, 0, 1, 1 })
        PutU16(externSheet.body, v);
    std::vector<Rec> data;
    for (uint16_t r = 0; r < 10; ++r)
        data.push_back(NumberRec(r, 0));
    data.insert(data.end(), dataRecords.begin(), dataRecords.end());
    // The merge goes in last, after the cells and whatever view records a test passes, so
    // dataRecords may hold formulas and view state alike.
    data.push_back(MergeRec(7, 8, 0, 1));
    const std::vector<uint8_t> stream = BuildWorkbook({}, { BoundSheetRec("Data"), BoundSheetRec("Other") },
        { supSelf, externSheet, LblRec("Rate", Ref3d(0, 5, 0)) },
        { SheetRecords(data), SheetRecords({ FormulaRec(0, 0, Ref3d(0, 4, kRel)) }) });
    Ref<XLSDocument> document = XLSDocument::Create();
    // A stream that does not read gives null, which the tests catch with ASSERT_TRUE before they
    // use the document.
    if (!document->ReadWorkbookStream(stream))
        return nullptr;
    return document;
}

// Reads one cell's formula back as text, with the column before the row. A failure comes back as
// text in angle brackets, with the reader's reason if there is one, so a mismatch shows why the
// formula is missing.
std::string FormulaText(XLSDocument& document, uint32_t sheet, uint16_t col, uint16_t row)
{
    auto* worksheet = DynamicCast<XLSWorksheet>(document.GetSheet(sheet));
    const XLSCell* cell = worksheet ? worksheet->GetCell(col, row) : nullptr;
    if (!cell)
        return "<no cell>";
    // The name table is created on each call instead of being kept across an edit, as the edit may
    // have changed the definitions it is made from.
    Ref<XLSFormulaNames> names = XLSFormulaNames::Create(document);
    XLSCellFormula::Reading reading = XLSCellFormula::Read(*names, *worksheet, *cell);
    if (!reading.info || !reading.info->GetformulaText())
        return "<none: " + reading.reason + ">";
    return reading.info->GetformulaText()->UTF8();
}

std::string NameText(XLSDocument& document)
{
    Ref<XLSFormulaNames> names = XLSFormulaNames::Create(document);
    std::u16string text;
    // Takes the first name in the workbook, which is enough because OpenBook defines just Rate.
    if (names->GetNames().empty() || !XLSCellFormula::GetNameFormulaText(*names, *names->GetNames()[0].record, text))
        return "<none>";
    return String::Create(text)->UTF8();
}

// Returns the first range of Data's merge record, turned into Area's column-first order. With no
// merge it returns 0xFFFF in all four corners, which matches none of the expected areas.
Area MergeOf(XLSDocument& document)
{
    XLSDocumentRecord* record = document.GetSheet(0)->GetRecord(XLS_MergeCells::kRecordNumber);
    auto* merge = record ? DynamicCast<XLS_MergeCells>(record->GetXLSRecord()) : nullptr;
    if (!merge || !merge->GetRange(0))
        return { 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF };
    Ref8* range = merge->GetRange(0);
    return { range->GetcolFirst(), range->GetrwFirst(), range->GetcolLast(), range->GetrwLast() };
}

// Absolute references follow too, because the dollar sign governs copying and not structural
// edits. Two rows inserted at index 2 take row index 4 to 6, so both A5 and $A$5 read row 7, and
// A2:A4 grows to A2:A6 as the insertion falls inside it. Whole rows and columns keep their full
// extent.
TEST(XLSStructureEdits, EveryFormulaTokenNameAndMergeFollows)
{
    // Row 1 holds the formulas, in columns D to I.
    const std::vector<Rec> formulas = {
        FormulaRec(0, 3, RefTok(0x24, 4, kRel)),
        FormulaRec(0, 4, RefTok(0x24, 4, 0)),
        FormulaRec(0, 5, Sum(AreaTok(0x25, 0, 0xFFFF, 0x4000, 0x4000))),
        FormulaRec(0, 6, Sum(AreaTok(0x25, 1, 3, kRel, kRel))),
        FormulaRec(0, 7, RefTok(0x24, 2, kRel)),
        FormulaRec(0, 8, Sum(AreaTok(0x25, 2, 2, 0x8000, 0x80FF))),
    };
    struct Expected {
        // The column where the formula cell stands after the edit. Column edits move the formulas
        // as well: inserting at B takes D-I to E-J, and deleting A takes them to C-H.
        uint16_t col;
        const char* text;
    };
    struct Case {
        const char* what;
        std::function<void(XLSWorksheet&)> edit;
        std::vector<Expected> row1;
        const char* other;
        const char* name;
        Area merge;
    } cases[] = {
        { "two rows inserted at row 3", [](XLSWorksheet& s) { s.InsertRows(2, 2); },
            { { 3, "A7" }, { 4, "$A$7" }, { 5, "SUM(A:A)" }, { 6, "SUM(A2:A6)" }, { 7, "A5" }, { 8, "SUM(5:5)" } },
            "Data!A7", "Data!$A$8", { 0, 9, 1, 10 } },
        { "rows 2-4 deleted", [](XLSWorksheet& s) { s.DeleteRows(1, 3); },
            { { 3, "A2" }, { 4, "$A$2" }, { 5, "SUM(A:A)" }, { 6, "SUM(#REF!)" }, { 7, "#REF!" }, { 8, "SUM(#REF!)" } },
            "Data!A2", "Data!$A$3", { 0, 4, 1, 5 } },
        { "a column inserted at B", [](XLSWorksheet& s) { s.InsertColumns(1, 1); },
            { { 4, "A5" }, { 5, "$A$5" }, { 6, "SUM(A:A)" }, { 7, "SUM(A2:A4)" }, { 8, "A3" }, { 9, "SUM(3:3)" } },
            "Data!A5", "Data!$A$6", { 0, 7, 2, 8 } },
        { "column A deleted", [](XLSWorksheet& s) { s.DeleteColumns(0, 1); },
            { { 2, "#REF!" }, { 3, "#REF!" }, { 4, "SUM(#REF!)" }, { 5, "SUM(#REF!)" }, { 6, "#REF!" },
                { 7, "SUM(3:3)" } },
            "Data!#REF!", "Data!#REF!", { 0, 7, 0, 8 } },
        { "rows 60001-65536 deleted", [](XLSWorksheet& s) { s.DeleteRows(60000, 5536); },
            { { 3, "A5" }, { 4, "$A$5" }, { 5, "SUM(A:A)" }, { 6, "SUM(A2:A4)" }, { 7, "A3" }, { 8, "SUM(3:3)" } },
            "Data!A5", "Data!$A$6", { 0, 7, 1, 8 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens its own workbook, since the edit changes it in place and the expected
        // texts start from the untouched formulas.
        RefPtr<XLSDocument> document = OpenBook(formulas);
        ASSERT_TRUE(document);
        auto* data = DynamicCast<XLSWorksheet>(document->GetSheet(0));
        ASSERT_TRUE(data);
        c.edit(*data);
        for (const Expected& e : c.row1)
            EXPECT_EQ(FormulaText(*document, 0, e.col, 0), e.text) << "column " << e.col;
        // Other is not edited itself, but its A1 points into Data, so an edit there has to reach
        // formulas on the remaining sheets and the defined names.
        EXPECT_EQ(FormulaText(*document, 1, 0, 0), c.other);
        EXPECT_EQ(NameText(*document), c.name);
        EXPECT_EQ(MergeOf(*document), c.merge);
    }
}

// Checks that the moved formulas are in the written bytes and not merely in the objects in memory.
// Three rows inserted at the top take the formula from D1 to D4 and its target from A5 to A8,
// while the merge goes from rows 7-8 to 10-11.
TEST(XLSStructureEdits, WrittenMovedFormulasReadBack)
{
    RefPtr<XLSDocument> document = OpenBook({ FormulaRec(0, 3, RefTok(0x24, 4, kRel)) });
    ASSERT_TRUE(document);
    DynamicCast<XLSWorksheet>(document->GetSheet(0))->InsertRows(0, 3);
    RefPtr<Data> written = document->WriteWorkbookStream();
    ASSERT_TRUE(written);
    Ref<XLSDocument> again = XLSDocument::Create();
    ASSERT_TRUE(again->ReadWorkbookStream(written->Span()));
    EXPECT_EQ(FormulaText(*again, 0, 3, 3), "A8");
    EXPECT_EQ(FormulaText(*again, 1, 0, 0), "Data!A8");
    EXPECT_EQ(MergeOf(*again), (Area { 0, 10, 1, 11 }));
}

// ---- The cell table ----

std::vector<uint16_t> RowNumbers(const XLSWorksheet& sheet)
{
    // Collects row numbers in stored order and passes over empty slots. The row number is held
    // both by the row and by each of its cells, so a shift that updates one and not the other
    // fails here.
    std::vector<uint16_t> rows;
    for (const RefPtr<XLSRow>& row : sheet.GetRows()) {
        if (!row)
            continue;
        rows.push_back(row->GetRowNumber());
        for (const XLSCell& cell : row->GetCells())
            EXPECT_EQ(cell.GetRow(), row->GetRowNumber());
    }
    return rows;
}

// Gives the first column of each ColInfo. That identifies the record fully in these tests, because
// they build them one column wide.
std::vector<uint16_t> ColInfoColumns(const XLSWorksheet& sheet)
{
    std::vector<uint16_t> cols;
    for (const Ref<XLSCol>& col : sheet.GetColInfos())
        cols.push_back(col->GetCol());
    return cols;
}

// Builds a workbook with the single sheet S. The document goes back through the parameter so that
// the caller can keep it beside the sheet and write it later. It is replaced even when the read
// fails and null is returned.
RefPtr<XLSWorksheet> SheetOf(RefPtr<XLSDocument>& document, std::vector<Rec> records)
{
    document = XLSDocument::Create();
    const std::vector<uint8_t> stream = BuildWorkbook({}, { BoundSheetRec("S") }, {}, { SheetRecords(records) });
    if (!document->ReadWorkbookStream(stream))
        return nullptr;
    return DynamicCast<XLSWorksheet>(document->GetSheet(0));
}

TEST(XLSStructureEdits, CellTableRowsAndColumns)
{
    auto rows = [](std::initializer_list<uint16_t> numbers) {
        std::vector<Rec> records;
        for (uint16_t r : numbers)
            records.push_back(NumberRec(r, 0));
        return records;
    };
    auto cols = [](std::initializer_list<uint16_t> numbers) {
        std::vector<Rec> records;
        for (uint16_t c : numbers)
            records.push_back(ColInfoRec(c, c, 3000));
        return records;
    };
    struct Case {
        const char* what;
        std::vector<Rec> records;
        std::function<void(XLSWorksheet&)> edit;
        // Expected row numbers after the edit, zero-based. Deleting rows 3-4 from 1, 3, 4, 5, 8
        // leaves 1 and takes 5 to 3 and 8 to 6. Inserting one row at 0 takes 65534 to 65535 and
        // drops the old 65535, which has nowhere to go.
        std::vector<uint16_t> rows;
        std::vector<uint16_t> colInfos;
    } cases[] = {
        { "rows 1, 3, 5 and two rows inserted at 3", rows({ 1, 3, 5 }), [](XLSWorksheet& s) { s.InsertRows(3, 2); },
            { 1, 5, 7 }, {} },
        { "rows 1, 3, 4, 5, 8 and rows 3-4 deleted", rows({ 1, 3, 4, 5, 8 }),
            [](XLSWorksheet& s) { s.DeleteRows(3, 2); }, { 1, 3, 6 }, {} },
        { "a deletion past the last row", rows({ 1, 3 }), [](XLSWorksheet& s) { s.DeleteRows(10, 5); }, { 1, 3 }, {} },
        { "a row at the sheet's end pushed off", rows({ 2, 65534, 65535 }), [](XLSWorksheet& s) { s.InsertRows(0, 1); },
            { 3, 65535 }, {} },
        { "rows deleted through the sheet's end", rows({ 2, 60000, 65535 }),
            [](XLSWorksheet& s) { s.DeleteRows(60000, 5536); }, { 2 }, {} },
        { "columns 254 and 255 and one inserted at 10", cols({ 254, 255 }),
            [](XLSWorksheet& s) { s.InsertColumns(10, 1); }, {}, { 255 } },
        { "columns 2, 3, 4 and two deleted at 2", cols({ 2, 3, 4 }), [](XLSWorksheet& s) { s.DeleteColumns(2, 2); }, {},
            { 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<XLSDocument> document;
        RefPtr<XLSWorksheet> sheet = SheetOf(document, c.records);
        ASSERT_TRUE(sheet);
        c.edit(*sheet);
        EXPECT_EQ(RowNumbers(*sheet), c.rows);
        EXPECT_EQ(ColInfoColumns(*sheet), c.colInfos);
        // The edited table writes and reads back as it stands.
        RefPtr<Data> written = document->WriteWorkbookStream();
        ASSERT_TRUE(written);
        Ref<XLSDocument> again = XLSDocument::Create();
        ASSERT_TRUE(again->ReadWorkbookStream(written->Span()));
        auto* read = DynamicCast<XLSWorksheet>(again->GetSheet(0));
        ASSERT_TRUE(read);
        EXPECT_EQ(RowNumbers(*read), c.rows);
        EXPECT_EQ(ColInfoColumns(*read), c.colInfos);
    }

    // Cells move with their columns; those carried past column 255 go.
    RefPtr<XLSDocument> document;
    // Two columns inserted at 1 take column 1 to 3 and 200 to 202. Column 254 would become 256,
    // past the last column 255, so that cell is dropped and not held at the edge.
    RefPtr<XLSWorksheet> sheet = SheetOf(document, { NumberRec(0, 1), NumberRec(0, 200), NumberRec(0, 254) });
    ASSERT_TRUE(sheet);
    sheet->InsertColumns(1, 2);
    EXPECT_TRUE(sheet->GetCell(3, 0));
    EXPECT_TRUE(sheet->GetCell(202, 0));
    EXPECT_FALSE(sheet->GetCell(254, 0));
    EXPECT_FALSE(sheet->GetCell(255, 0));
    ASSERT_TRUE(sheet->GetRow(0));
    EXPECT_EQ(sheet->GetRow(0)->GetRowRecord()->GetcolMic(), 3);
    // The row record's end column is one past the last used cell, so 202 gives 203. Both bounds
    // have to be worked out again after the move, as the dropped cell at 254 no longer counts.
    EXPECT_EQ(sheet->GetRow(0)->GetRowRecord()->GetcolMac(), 203);
}

TEST(XLSStructureEdits, SortingMovesRelativePartsOnly)
{
    // A2:A4 hold a number, a number and (row 4) =A5 with =$A$5 beside it in
    // B4; sorting rows 2-4 with the order 4, 2, 3 puts row 4 first.
    RefPtr<XLSDocument> document;
    RefPtr<XLSWorksheet> sheet = SheetOf(document,
        { NumberRec(2, 0), NumberRec(3, 0), FormulaRec(4, 0, RefTok(0x24, 5, kRel)),
            FormulaRec(4, 1, RefTok(0x24, 5, 0)) });
    ASSERT_TRUE(sheet);
    // Entry i of the list names the source row for target row 2 + i, and the other arguments are
    // the area's corners, column before row. Source 4 lands on 2, a shift of -2, so the relative
    // row index 5 becomes 3 and reads A4. The absolute one still reads $A$6.
    sheet->RearrangeRows({ 4, 2, 3 }, 0, 2, 1, 4);
    EXPECT_EQ(FormulaText(*document, 0, 0, 2), "A4");
    EXPECT_EQ(FormulaText(*document, 0, 1, 2), "$A$6");
    ASSERT_TRUE(sheet->GetCell(0, 3));
    EXPECT_EQ(sheet->GetCell(0, 3)->GetCellType(), XLSCell::NumberValue);
    EXPECT_EQ(sheet->GetCell(0, 4)->GetCellType(), XLSCell::NumberValue);
    // Row 4 now holds what came from row 3, which had no cell in column 1. The sort must therefore
    // clear the old formula there and not leave it behind.
    EXPECT_FALSE(sheet->GetCell(1, 4));
}

TEST(XLSStructureEdits, SortedFormulasCarryTheirRelativePartsOnTheirSheet)
{
    // Column C of Data, rows 11-16 (0-based 10-15), reversed by a sort:
    // each formula's relative parts on Data move by (target - source)
    // rows, as if copied there; those into Other read the same cells.
    struct Case {
        uint16_t source;
        Bytes tokens;
        const char* moved;
    } cases[] = {
        { 10, Ref3d(1, 2, kRel), "Other!A3" },
        { 11, Ref3d(1, 2, 0), "Other!$A$3" },
        { 12, Ref3d(0, 0, kRel), "Data!A2" },
        { 13, Sum(Area3d(0, 0, 1, kRel, kRel)), "SUM(Data!#REF!)" },
        { 14, Sum(AreaTok(0x25, 0, 0xFFFF, kRel, kRel)), "SUM(A:A)" },
        { 15, Ref3d(0, 2, kRel), "Data!#REF!" },
    };
    std::vector<Rec> records;
    for (const Case& c : cases)
        records.push_back(FormulaRec(c.source, 2, c.tokens));
    RefPtr<XLSDocument> document = OpenBook(records);
    ASSERT_TRUE(document);
    auto* data = DynamicCast<XLSWorksheet>(document->GetSheet(0));
    ASSERT_TRUE(data);
    // The reversed order sends source row s to 25 - s. Row 12 goes to 13, so Data!A1 becomes A2.
    // Row 13 goes to 12, which would take the first row of A1:A2 to -1 and gives #REF!. Row 14
    // moves up by three, but its whole-column area keeps its full height.
    data->RearrangeRows({ 15, 14, 13, 12, 11, 10 }, 2, 10, 2, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        EXPECT_EQ(FormulaText(*document, 0, 2, uint16_t(25 - c.source)), c.moved);
    }
    // The other sheet's formula into Data is not one of the sorted cells.
    EXPECT_EQ(FormulaText(*document, 1, 0, 0), "Data!A5");
}

TEST(XLSStructureEdits, SharedFormulasFollowAsEachCellsOwn)
{
    // B1:B3 share =A1*2 (PtgRefN with a row offset 0, column offset -1).
    const Bytes shared = { 0x4C, 0, 0, 0xFF, 0xFF, 0x1E, 2, 0, 0x05 };
    Rec shrFmla { 0x04BC, {} };
    for (uint16_t v : { 0, 2 })
        PutU16(shrFmla.body, v);
    // The range's columns are single bytes here, unlike its 16-bit rows. They are followed by a
    // reserved byte and the number of cells that use the formula.
    shrFmla.body.insert(shrFmla.body.end(), { 1, 1, 0, 3 });
    PutU16(shrFmla.body, uint32_t(shared.size()));
    shrFmla.body.insert(shrFmla.body.end(), shared.begin(), shared.end());
    // The pointer token each member stores in place of a formula: row 0, column 1, the first cell
    // of the shared group.
    const Bytes exp { 0x01, 0, 0, 1, 0 };
    RefPtr<XLSDocument> document;
    RefPtr<XLSWorksheet> sheet = SheetOf(document,
        { NumberRec(0, 0), NumberRec(1, 0), NumberRec(2, 0), FormulaRec(0, 1, exp, 0x0008), shrFmla,
            FormulaRec(1, 1, exp, 0x0008), FormulaRec(2, 1, exp, 0x0008) });
    ASSERT_TRUE(sheet);
    // The new row splits the group: B1 stays while B2 and B3 become B3 and B4. One shared range
    // can no longer describe them, so each cell ends up with its own tokens, and looking up a
    // shared formula for B3 finds none.
    sheet->InsertRows(1, 1);
    EXPECT_EQ(FormulaText(*document, 0, 1, 0), "A1*2");
    EXPECT_EQ(FormulaText(*document, 0, 1, 2), "A3*2");
    EXPECT_EQ(FormulaText(*document, 0, 1, 3), "A4*2");
    EXPECT_FALSE(sheet->FindSharedFormulaForCell(1, 2));

    // Overlapping shared ranges: C1:C3 share 1+1, C2:C3 share 2+2, and C3
    // points at C2's; each member keeps the formula it pointed at.
    auto sharedRec = [](uint16_t row1, uint16_t row2, const Bytes& tokens) {
        Rec rec { 0x04BC, {} };
        PutU16(rec.body, row1);
        PutU16(rec.body, row2);
        rec.body.insert(rec.body.end(), { 2, 2, 0, 2 });
        PutU16(rec.body, uint32_t(tokens.size()));
        rec.body.insert(rec.body.end(), tokens.begin(), tokens.end());
        return rec;
    };
    RefPtr<XLSDocument> overlapping;
    RefPtr<XLSWorksheet> both = SheetOf(overlapping,
        { FormulaRec(0, 2, { 0x01, 0, 0, 2, 0 }, 0x0008), sharedRec(0, 2, { 0x1E, 1, 0, 0x1E, 1, 0, 0x03 }),
            FormulaRec(1, 2, { 0x01, 1, 0, 2, 0 }, 0x0008), sharedRec(1, 2, { 0x1E, 2, 0, 0x1E, 2, 0, 0x03 }),
            FormulaRec(2, 2, { 0x01, 1, 0, 2, 0 }, 0x0008) });
    ASSERT_TRUE(both);
    // The insertion lies below all three cells and moves none of them, yet their formulas must
    // survive it. C3 lies in both shared ranges, so the range alone cannot decide. Its pointer to
    // row 1 selects 2+2.
    both->InsertRows(10, 1);
    EXPECT_EQ(FormulaText(*overlapping, 0, 2, 0), "1+1");
    EXPECT_EQ(FormulaText(*overlapping, 0, 2, 1), "2+2");
    EXPECT_EQ(FormulaText(*overlapping, 0, 2, 2), "2+2");
}

TEST(XLSStructureEdits, EditChecks)
{
    // An array formula over B2:C3 (columns 1-2, rows 1-2), or a data table.
    auto book = [](bool table) {
        Bytes range;
        for (uint16_t v : { 1, 2 })
            PutU16(range, v);
        range.insert(range.end(), { 1, 2 });
        PutU16(range, 0);
        // The Array or Table record directly follows the formula of the block's first cell. The
        // other three cells carry just a pointer to that cell at row 1, column 1.
        Rec follow { uint16_t(table ? 0x0236 : 0x0221), range };
        if (table) {
            for (uint16_t v : { 0, 0, 0, 0 })
                PutU16(follow.body, v);
        } else {
            PutU32(follow.body, 0);
            const Bytes tokens = RefTok(0x24, 0, 0);
            PutU16(follow.body, uint32_t(tokens.size()));
            follow.body.insert(follow.body.end(), tokens.begin(), tokens.end());
        }
        const Bytes pointer { uint8_t(table ? 0x02 : 0x01), 1, 0, 1, 0 };
        return std::vector<Rec> { FormulaRec(1, 1, pointer), follow, FormulaRec(1, 2, pointer),
            FormulaRec(2, 1, pointer), FormulaRec(2, 2, pointer) };
    };
    struct Case {
        const char* what;
        std::function<int32_t(const XLSWorksheet&)> check;
        // 0 allows the edit and 1 stands for a refusal, whatever the kind of block. An edit is
        // allowed if it misses the block, holds it whole or shifts it whole. Inserting at row
        // index 1 pushes all of B2:C3 down, while index 2 would split it.
        int32_t answer;
    } cases[] = {
        { "editing the cell C3", [](const XLSWorksheet& s) { return s.CanEditCells(2, 2, 2, 2); }, 1 },
        { "editing column D", [](const XLSWorksheet& s) { return s.CanEditCells(3, 0, 3, 8); }, 0 },
        { "deleting A1:D9, which holds it", [](const XLSWorksheet& s) { return s.CanDeleteCells(0, 0, 3, 8); }, 0 },
        { "deleting B2:B9, which cuts it", [](const XLSWorksheet& s) { return s.CanDeleteCells(1, 1, 1, 8); }, 1 },
        { "inserting at row 3", [](const XLSWorksheet& s) { return s.CanInsertRows(2, 1); }, 1 },
        { "inserting at row 2", [](const XLSWorksheet& s) { return s.CanInsertRows(1, 1); }, 0 },
        { "inserting at row 4", [](const XLSWorksheet& s) { return s.CanInsertRows(3, 1); }, 0 },
        { "inserting at column C", [](const XLSWorksheet& s) { return s.CanInsertCols(2, 1); }, 1 },
    };
    for (bool table : { false, true }) {
        RefPtr<XLSDocument> document;
        RefPtr<XLSWorksheet> sheet = SheetOf(document, book(table));
        ASSERT_TRUE(sheet);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (table ? " (data table)" : " (array)"));
            // Turns the table's yes or no into the code expected for the kind of block: 1 for an
            // array formula and 2 for a data table.
            EXPECT_EQ(c.check(*sheet), c.answer == 0 ? 0 : (table ? 2 : 1));
        }
    }

    // A formula whose tokens do not read could not follow: structural
    // edits are refused, editing other cells is not.
    RefPtr<XLSDocument> document;
    RefPtr<XLSWorksheet> sheet = SheetOf(document, { FormulaRec(0, 0, { 0xFF, 0xFF }) });
    ASSERT_TRUE(sheet);
    // Starting at 9 shows that the call really writes both outputs, because the cell it should
    // find is column 0, row 0.
    uint16_t col = 9, row = 9;
    EXPECT_TRUE(sheet->FindUnreadFormula(col, row));
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(sheet->CanInsertRows(0, 1), XLSWorksheet::kUnreadFormula);
    // The area starts at row 3 and does not touch the unread formula in A1. The refusal still
    // applies, because that formula might refer to cells that the deletion moves.
    EXPECT_EQ(sheet->CanDeleteCells(0, 3, 0xFF, 0xFFFF), XLSWorksheet::kUnreadFormula);
    EXPECT_EQ(sheet->CanEditCells(2, 2, 2, 2), 0);
}

// ---- View state ----

Rec PaneRec(uint16_t x, uint16_t y, uint16_t rwTop, uint16_t colLeft, uint8_t pnnAcct)
{
    // The record stores the top row before the left column, the reverse of the column-first pair
    // x, y. A padding byte follows the active pane.
    Rec rec { 0x0041, {} };
    for (uint16_t v : { x, y, rwTop, colLeft })
        PutU16(rec.body, v);
    rec.body.insert(rec.body.end(), { pnnAcct, 0 });
    return rec;
}

// Takes column before row like Area, but writes row before column as the record does. Range
// columns are narrowed to bytes. The active range index is fixed at 0, so the active cell given
// should lie in the first range.
Rec SelectionRec(uint8_t pnn, std::vector<Area> ranges, uint16_t col = 0, uint16_t row = 0)
{
    Rec rec { 0x001D, { pnn } };
    PutU16(rec.body, row);
    PutU16(rec.body, col);
    PutU16(rec.body, 0);
    PutU16(rec.body, uint32_t(ranges.size()));
    for (const Area& a : ranges) {
        PutU16(rec.body, a.r1);
        PutU16(rec.body, a.r2);
        rec.body.push_back(uint8_t(a.c1));
        rec.body.push_back(uint8_t(a.c2));
    }
    return rec;
}

// Lists the record numbers in sheet order, for tests that check where a new record was placed and
// not just that it exists.
std::vector<uint16_t> OwnNumbers(const XLSWorksheet& sheet)
{
    std::vector<uint16_t> numbers;
    for (const Ref<XLSDocumentRecord>& record : sheet.GetRecords())
        numbers.push_back(record->GetRecordNumber());
    return numbers;
}

// The pointers are borrowed from the sheet's records, in sheet order, so they last no longer than
// those records. An edit that removes a record calls for a new lookup.
template <typename T> std::vector<T*> RecordsOf(const XLSWorksheet& sheet)
{
    std::vector<T*> found;
    for (const Ref<XLSDocumentRecord>& record : sheet.GetRecords())
        if (T* typed = DynamicCast<T>(record->GetXLSRecord()))
            found.push_back(typed);
    return found;
}

TEST(XLSStructureEdits, FrozenPanes)
{
    struct Case {
        const char* what;
        uint16_t col, row;
        uint16_t x, y;
        int32_t pnnAcct;
    } cases[] = {
        { "columns and rows", 2, 3, 2, 3, 0 },
        { "rows only", 0, 3, 0, 3, 2 },
        { "columns only", 2, 0, 2, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<XLSDocument> document;
        RefPtr<XLSWorksheet> sheet
            = SheetOf(document, { Window2Rec(0x00B6), PaneRec(0, 0, 0, 0, 3), SelectionRec(3, { { 0, 0, 0, 0 } }) });
        ASSERT_TRUE(sheet);
        sheet->FreezePane(c.col, c.row, 0, 0);
        Window2* window = RecordsOf<Window2>(*sheet).at(0);
        // Freezing adds 0x0008 and 0x0100 to the 0x00B6 the sheet began with, the frozen and
        // frozen-without-split flags. The other view flags must survive.
        EXPECT_EQ(window->GetwFlags(), 0x01BE);
        XLS_Pane* pane = RecordsOf<XLS_Pane>(*sheet).at(0);
        EXPECT_EQ(pane->Getx(), c.x);
        EXPECT_EQ(pane->Gety(), c.y);
        EXPECT_EQ(pane->GetcolLeft()->Getcol(), c.col);
        EXPECT_EQ(pane->GetrwTop()->Getrw(), c.row);
        // The active pane is the scrolling one: 0 is bottom right, 1 top right and 2 bottom left.
        // With rows alone frozen there is no right-hand pane, so bottom left is the one that
        // scrolls.
        EXPECT_EQ(pane->GetpnnAcct(), c.pnnAcct);
        uint16_t col = 9, row = 9, left = 9, top = 9;
        EXPECT_TRUE(sheet->GetFreezePaneInfo(&col, &row, &left, &top));
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(row, c.row);
        // The zeros match the last two arguments of FreezePane. They differ from the record's own
        // colLeft and rwTop, which hold the first scrolling column and row and here equal the
        // split.
        EXPECT_EQ(left, 0);
        EXPECT_EQ(top, 0);
    }

    // Unfreezing drops the Pane and the other panes' selections; freezing
    // again puts a new Pane between Window2 and the Selection.
    RefPtr<XLSDocument> document;
    RefPtr<XLSWorksheet> sheet = SheetOf(document,
        { Window2Rec(0x01BE), PaneRec(2, 3, 3, 2, 0), SelectionRec(3, { { 0, 0, 0, 0 } }),
            SelectionRec(1, { { 2, 0, 2, 0 } }), SelectionRec(0, { { 2, 3, 2, 3 } }) });
    ASSERT_TRUE(sheet);
    sheet->UnfreezePane();
    EXPECT_TRUE(RecordsOf<XLS_Pane>(*sheet).empty());
    ASSERT_EQ(RecordsOf<Selection>(*sheet).size(), 1u);
    // The selection that stays is that of pane 3, the top-left one, which is the sole pane of an
    // unsplit window.
    EXPECT_EQ(RecordsOf<Selection>(*sheet)[0]->Getpnn(), 3);
    EXPECT_FALSE(sheet->GetFreezePaneInfo(nullptr, nullptr, nullptr, nullptr));
    sheet->FreezePane(1, 1, 0, 0);
    const std::vector<uint16_t> numbers = OwnNumbers(*sheet);
    const auto window = std::find(numbers.begin(), numbers.end(), 0x023E);
    ASSERT_NE(window, numbers.end());
    ASSERT_LT(window + 2, numbers.end());
    EXPECT_EQ(*(window + 1), 0x0041);
    EXPECT_EQ(*(window + 2), 0x001D);

    // Panes follow whole columns inserted and deleted before the split.
    struct Move {
        const char* what;
        std::function<void(XLSWorksheet&)> edit;
        // Expected split column, starting from 3. Deleting columns 1-2 gives 3 - 2 = 1. Deleting
        // 0-4 would take all the frozen columns, but the pane stays frozen with one. An insertion
        // at the split itself lands on the scrolling side and leaves 3.
        uint16_t split;
    } moves[] = {
        { "columns 1-2 deleted", [](XLSWorksheet& s) { s.DeleteColumns(1, 2); }, 1 },
        { "columns 0-4 deleted", [](XLSWorksheet& s) { s.DeleteColumns(0, 5); }, 1 },
        { "two columns inserted at 1", [](XLSWorksheet& s) { s.InsertColumns(1, 2); }, 5 },
        { "a column inserted at the split", [](XLSWorksheet& s) { s.InsertColumns(3, 1); }, 3 },
        { "rows inserted", [](XLSWorksheet& s) { s.InsertRows(0, 4); }, 3 },
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        RefPtr<XLSDocument> book;
        RefPtr<XLSWorksheet> frozen = SheetOf(book, { Window2Rec(0x01BE), PaneRec(3, 0, 0, 3, 1) });
        ASSERT_TRUE(frozen);
        m.edit(*frozen);
        uint16_t col = 0, row = 0;
        EXPECT_TRUE(frozen->GetFreezePaneInfo(&col, &row, nullptr, nullptr));
        EXPECT_EQ(col, m.split);
        EXPECT_EQ(row, 0);
    }
}

TEST(XLSStructureEdits, MergesSelectionAndTabColour)
{
    // The 1,027th merged range starts a second MergeCells record, and the
    // two write and read back.
    RefPtr<XLSDocument> document;
    RefPtr<XLSWorksheet> sheet = SheetOf(document, { Window2Rec(0x00B6), SelectionRec(3, { { 0, 0, 0, 0 } }) });
    ASSERT_TRUE(sheet);
    // Merging every second row keeps the ranges apart. The last one lies on row 2 * 1026 = 2052,
    // and it is the one that goes into the second record.
    for (uint16_t i = 0; i < 1027; ++i)
        sheet->MergeCells(0, uint16_t(2 * i), 1, uint16_t(2 * i));
    ASSERT_EQ(RecordsOf<XLS_MergeCells>(*sheet).size(), 2u);
    EXPECT_EQ(RecordsOf<XLS_MergeCells>(*sheet)[0]->CountRanges(), 1026u);
    EXPECT_EQ(RecordsOf<XLS_MergeCells>(*sheet)[1]->CountRanges(), 1u);
    sheet->UnmergeCell(0, 2052);
    // Unmerging the sole range of the second record removes the record as well, so no MergeCells
    // record with a zero count is left behind.
    EXPECT_EQ(RecordsOf<XLS_MergeCells>(*sheet).size(), 1u);
    // A cell inside a range but not its first leaves it.
    sheet->UnmergeCell(1, 0);
    EXPECT_EQ(RecordsOf<XLS_MergeCells>(*sheet)[0]->CountRanges(), 1026u);

    // A whole-column selection over columns 2-3, the active cell A1.
    sheet->SetSelectedCells({ { 2, 0, 3, 0xFFFF } });
    Selection* selection = RecordsOf<Selection>(*sheet).at(0);
    ASSERT_EQ(selection->CountRanges(), 1u);
    EXPECT_EQ(selection->GetRange(0)->GetrwLast(), 0xFFFF);
    EXPECT_EQ(selection->GetRange(0)->GetcolFirst(), 2);
    EXPECT_EQ(selection->GetirefAct(), 0);
    // The active cell was read as column 0, row 0, which lies outside the new range, so it moves
    // to the range's first cell. The active range index has to name a range that holds the active
    // cell.
    EXPECT_EQ(selection->GetcolAct()->Getcol(), 2);
    EXPECT_EQ(selection->GetrwAct()->Getrw(), 0);
    // An active cell outside the ranges adds its own.
    sheet->SetSelectedCells({ { 0, 0, 1, 1 } });
    sheet->SetActiveCell(5, 5);
    ASSERT_EQ(selection->CountRanges(), 2u);
    EXPECT_EQ(selection->GetirefAct(), 1);
    EXPECT_EQ(selection->GetRange(1)->GetrwFirst(), 5);
    // A selection of 10,000 ranges keeps what one record holds.
    std::vector<XLSWorksheet::SelectionRange> many;
    // Each range takes six bytes after a nine-byte head, so 10,000 of them would need 60,009
    // bytes. A BIFF8 record holds at most 8224, so the list has to be cut.
    for (uint16_t i = 0; i < 10000; ++i)
        many.push_back({ 0, i, 0, i });
    sheet->SetSelectedCells(many);
    EXPECT_LE(selection->GetDataLength(), 8224u);

    // The tab colour goes into a new SheetExt just before the EOF.
    sheet->SetColor(0xFF8000FF);
    const std::vector<uint16_t> numbers = OwnNumbers(*sheet);
    ASSERT_GE(numbers.size(), 2u);
    EXPECT_EQ(numbers[numbers.size() - 2], SheetExt::kRecordNumber);
    EXPECT_EQ(RecordsOf<SheetExt>(*sheet).at(0)->GetColor(), 0xFF8000FFu);
    sheet->SetColor(SheetExt::kNoColor);
    // Clearing the colour keeps the SheetExt record and sets its colour to none; at(0) still finds
    // it.
    EXPECT_EQ(RecordsOf<SheetExt>(*sheet).at(0)->GetColor(), SheetExt::kNoColor);
    RefPtr<Data> written = document->WriteWorkbookStream();
    ASSERT_TRUE(written);
    Ref<XLSDocument> again = XLSDocument::Create();
    EXPECT_TRUE(again->ReadWorkbookStream(written->Span()));

    // Without Window2, Pane or Selection: panes still get their record, a
    // selection has nowhere to go.
    RefPtr<XLSDocument> bare;
    RefPtr<XLSWorksheet> plain = SheetOf(bare, { NumberRec(0, 0) });
    ASSERT_TRUE(plain);
    plain->SetSelectedCells({ { 0, 0, 1, 1 } });
    plain->SetActiveCell(1, 1);
    EXPECT_TRUE(RecordsOf<Selection>(*plain).empty());
    plain->FreezePane(1, 1, 0, 0);
    EXPECT_EQ(RecordsOf<XLS_Pane>(*plain).size(), 1u);
    plain->UnfreezePane();
    EXPECT_TRUE(RecordsOf<XLS_Pane>(*plain).empty());
}

TEST(XLSStructureEdits, SelectionFollowsItsOwnSheet)
{
    // The selection covers rows 4-6 of columns 1-2, with the active cell at column 1, row 4.
    // Inserting two rows above must shift the ranges and the active cell together, or the active
    // cell would fall outside its range.
    RefPtr<XLSDocument> document = OpenBook({ Window2Rec(0x00B6), SelectionRec(3, { { 1, 4, 2, 6 } }, 1, 4) });
    ASSERT_TRUE(document);
    auto* data = DynamicCast<XLSWorksheet>(document->GetSheet(0));
    data->InsertRows(0, 2);
    Selection* selection = RecordsOf<Selection>(*data).at(0);
    ASSERT_EQ(selection->CountRanges(), 1u);
    EXPECT_EQ(selection->GetRange(0)->GetrwFirst(), 6);
    EXPECT_EQ(selection->GetRange(0)->GetrwLast(), 8);
    EXPECT_EQ(selection->GetrwAct()->Getrw(), 6);
    // Deleting the selected rows leaves the active cell's own range.
    data->DeleteRows(6, 3);
    ASSERT_EQ(selection->CountRanges(), 1u);
    // The rows are compared with each other and not with a fixed number: what matters is that the
    // one remaining range holds the active cell, wherever the deletion puts it.
    EXPECT_EQ(selection->GetRange(0)->GetrwFirst(), selection->GetrwAct()->Getrw());
}

} // namespace xlsstructureeditstest
