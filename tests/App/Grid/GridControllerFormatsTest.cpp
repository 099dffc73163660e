// The grid controller's formatting attributes over a fresh workbook: the
// four region shapes, a null cellsIdentical, mixed fonts and sizes, the UI
// cell types both ways, the currency symbols, the value objects and the
// region conversions.

#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/Region.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

// Checks the grid controller against the worksheet beneath it, mostly by writing through one and
// reading through the other. The fixture joins a one-sheet workbook to a controller and keeps the
// controller's current worksheet as a plain pointer, so the fixture has to outlive its use.
// Regions are given row first, while the worksheet's cell calls take the column first; mixing the
// two orders tests the wrong cell. The later tests build state step by step, so their statements
// depend on the order they stand in.
struct FormatsFixture {
    // The controller's default initializer has run before this body starts, so it exists by the
    // time the workbook is handed over. The worksheet can be asked for only after that.
    FormatsFixture() : book(XLSXReaderWriter::NewWorkbookForXLSX(String::Create(u"Sheet1").get()))
    {
        controller->setWorkbook(book.get());
        sheet = controller->currentWorksheet();
    }
    Ref<Workbook> book;
    Ref<GridController> controller = GridController::Create(nullptr);
    Worksheet* sheet = nullptr;
};

TEST(GridControllerFormats, RegionsAndTheirWorksheetForm)
{
    const Region block = RegionMake(2, 3, 4, 5, false, false);
    EXPECT_EQ(block.row, 2);
    EXPECT_EQ(block.col, 3);
    EXPECT_EQ(block.rowExtent, 4);
    EXPECT_EQ(block.colExtent, 5);
    Region other = block;
    // A made-up non-null address that is only stored and compared, never followed. It shows that
    // IsRegionSame leaves the worksheet out of the comparison.
    Worksheet* anySheet = reinterpret_cast<Worksheet*>(uintptr_t(8));
    other.worksheet = anySheet;
    EXPECT_TRUE(IsRegionSame(block, other));
    // Starting again from the block leaves the column flag as the single difference.
    other = block;
    other.colSelected = true;
    EXPECT_FALSE(IsRegionSame(block, other));

    // The expected numbers are listed column first, the reverse of RegionMake: row 2, column 3,
    // extents 4 and 5 become 3, 2, 5, 4. For whole columns or rows the extent across the selection
    // stays 0. At the last cell, 16383 and 1048575, an extent of 100 shrinks to 1; negative starts
    // become 0 and extents below 1 become 1.
    const struct {
        Region region;
        bool cols, rows;
        int32_t col, row, colExtent, rowExtent;
    } kCases[] = {
        { RegionMake(2, 3, 4, 5, false, false), false, false, 3, 2, 5, 4 },
        { RegionMake(0, 0, 1, 1, false, false), false, false, 0, 0, 1, 1 },
        // Whole columns are tested first.
        { RegionMake(0, 2, 0, 3, true, true), true, false, 2, 0, 3, 0 },
        { RegionMake(4, 0, 2, 0, true, false), false, true, 0, 4, 0, 2 },
        // Hostile extents are brought within the sheet.
        { RegionMake(1048575, 16383, 100, 100, false, false), false, false, 16383, 1048575, 1, 1 },
        { RegionMake(-5, -5, -1, 0, false, false), false, false, 0, 0, 1, 1 },
    };
    for (const auto& each : kCases) {
        // The trace number packs the expected position, so the first case shows as 302.
        SCOPED_TRACE(each.col * 100 + each.row);
        const WorksheetRegion r = ToWorksheetRegion(each.region);
        EXPECT_EQ(r.m_colsSelected, each.cols);
        EXPECT_EQ(r.m_rowsSelected, each.rows);
        EXPECT_EQ(r.m_col, each.col);
        EXPECT_EQ(r.m_row, each.row);
        EXPECT_EQ(r.m_colExtent, each.colExtent);
        EXPECT_EQ(r.m_rowExtent, each.rowExtent);
    }
}

TEST(GridControllerFormats, ShapesNullFlagsAndMixedFonts)
{
    FormatsFixture f;
    const Region one = RegionMake(0, 0, 1, 1, false, false);
    const Region pair = RegionMake(0, 0, 1, 2, false, false);
    // Only A1 becomes bold here; B1 stays plain so that the pair disagrees further down.
    f.controller->setCellBold(true, one);
    // Starts false, so the true expected below must have been written by the getter.
    bool identical = false;
    EXPECT_TRUE(f.controller->cellBoldAtRegion(one, &identical));
    EXPECT_TRUE(identical);
    // A null flag pointer is fine.
    EXPECT_TRUE(f.controller->cellBoldAtRegion(one, nullptr));
    // A 1 by 2 region reads through the range getter: the cells differ.
    f.controller->cellBoldAtRegion(pair, &identical);
    EXPECT_FALSE(identical);
    f.controller->setCellBold(true, pair);
    EXPECT_TRUE(f.controller->cellBoldAtRegion(pair, &identical));
    EXPECT_TRUE(identical);

    // Fonts: mixed names give "Helvetica", not identical; none without
    // the flag; mixed sizes -1; 10.5 points read as 10.
    f.controller->setFontName(String::Create(u"Arial").get(), RegionMake(0, 0, 1, 1, false, false));
    f.controller->setFontName(String::Create(u"Courier").get(), RegionMake(0, 1, 1, 1, false, false));
    Ref<String> name = f.controller->fontNameAtRegion(pair, &identical);
    EXPECT_FALSE(identical);
    EXPECT_EQ(name->UTF8(), "Helvetica");
    // The same mixed pair that gave a fallback name with a flag gives a null string without one,
    // so callers that pass no flag have to test the result.
    EXPECT_FALSE(f.controller->fontNameAtRegion(pair));
    EXPECT_EQ(f.controller->fontNameAtRegion(one, &identical)->UTF8(), "Arial");
    f.controller->setFontSize(10, one);
    // Written straight to the sheet at column 1, row 0, which is B1, to store the half point.
    f.sheet->SetCellFontSize(1, 0, 10.5);
    EXPECT_EQ(f.controller->fontSizeAtRegion(RegionMake(0, 1, 1, 1, false, false), &identical), 10);
    // Both cells read as 10 on their own, yet the pair counts as mixed, because 10 and 10.5 differ
    // before the fraction is dropped.
    EXPECT_EQ(f.controller->fontSizeAtRegion(pair), -1);
    EXPECT_EQ(f.controller->fontSizeAtRegion(one), 10);

    // Whole rows and columns read and set every cell's value.
    const Region rows = RegionMake(3, 0, 2, 0, true, false);
    // With the row flag set, a column extent of 0 stands for the full width of rows 3 and 4.
    f.controller->setCellItalic(true, rows);
    EXPECT_TRUE(f.controller->cellItalicAtRegion(rows, &identical));
    EXPECT_TRUE(identical);
    // Column 900 of the second row shows that the write reached far along the row and did not stop
    // at its first cells.
    EXPECT_TRUE(f.controller->cellItalicAtRegion(RegionMake(4, 900, 1, 1, false, false), &identical));
    const Region cols = RegionMake(0, 6, 0, 1, false, true);
    f.controller->setCellHAlign(3, cols);
    EXPECT_EQ(f.controller->cellHAlignAtRegion(cols, &identical), 3);
    EXPECT_TRUE(identical);

    // Without a worksheet: zero, false, "Helvetica".
    Ref<GridController> empty = GridController::Create(nullptr);
    EXPECT_FALSE(empty->cellBoldAtRegion(one, &identical));
    // Unlike the mixed pair above, a controller with no worksheet gives the fallback name even
    // when the flag pointer is null.
    EXPECT_EQ(empty->fontNameAtRegion(one, nullptr)->UTF8(), "Helvetica");
    // Nothing can be read back here; the call only has to return.
    empty->setCellBold(true, one);
}

TEST(GridControllerFormats, CellTypesBothWaysAndCurrencySymbols)
{
    FormatsFixture f;
    // Display types without a UI code of their own, such as 3, 7 and 8, read as -3.
    const struct {
        int32_t displayType, uiCode;
    } kRead[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, -3 }, { 4, 3 }, { 5, 4 }, { 6, 6 }, { 7, -3 }, { 8, -3 }, { 9, 7 },
        { 11, -3 }, { 99, -3 } };
    for (const auto& each : kRead) {
        SCOPED_TRACE(each.displayType);
        EXPECT_EQ(UIDisplayCellTypeFromDisplayType(each.displayType), each.uiCode);
    }
    // The mapping is not one to one: UI codes 3 and 5 both write display type 4, which reads back
    // as 3. Code 7 writes 9 and does come back as 7. Codes outside 0 to 7 give -1 and an empty
    // key.
    const struct {
        int32_t uiCode, written;
        const char* key;
    } kWritten[] = { { 0, 0, "General" }, { 1, 1, "Number" }, { 2, 2, "Currency" }, { 3, 4, "Date" }, { 4, 5, "Time" },
        { 5, 4, "Date / Time" }, { 6, 6, "Percentage" }, { 7, 9, "Text" }, { 8, -1, "" }, { -1, -1, "" } };
    for (const auto& each : kWritten) {
        SCOPED_TRACE(each.uiCode);
        EXPECT_EQ(CellTypeFromUIDisplayCellType(each.uiCode), each.written);
        // The key is looked up by UI code, not by the written type, which is why 3 and 5 keep
        // separate names although both write 4.
        EXPECT_EQ(StringKeyFromCellType(each.uiCode)->UTF8(), each.key);
    }
    const Region one = RegionMake(1, 1, 1, 1, false, false);
    bool identical = false;
    // UI code 5 is stored as display type 4, and the read then answers 3, so the choice of date
    // with time is not kept as such.
    f.controller->setCellType(5, one);
    EXPECT_EQ(f.sheet->GetCellDisplayType(1, 1), 4);
    EXPECT_EQ(f.controller->cellTypeAtRegion(one, &identical), 3);
    // Type 8 cannot be set through a UI code, so it is stored directly to reach the -3 answer.
    f.sheet->SetCellDisplayType(1, 1, 8);
    EXPECT_EQ(f.controller->cellTypeAtRegion(one, &identical), -3);

    const struct {
        int32_t code;
        char16_t symbol;
    } kCurrencies[] = { { 47, u'\u00A3' }, { 68, u'\u20AC' }, { 51, u'\u00A5' }, { 26, u'$' }, { 69, u'$' } };
    for (const auto& each : kCurrencies) {
        SCOPED_TRACE(each.code);
        // The cell is made a currency cell before its code is set, and the same cell is reused for
        // the whole table.
        f.sheet->SetCellDisplayType(2, 2, 2);
        f.sheet->SetCellCurrencyCode(2, 2, each.code);
        EXPECT_EQ(
            f.controller->cellCurrencySymbolAtRegion(RegionMake(2, 2, 1, 1, false, false), &identical), each.symbol);
    }
    // A cell this test never wrote also answers with the dollar sign.
    EXPECT_EQ(f.controller->cellCurrencySymbolAtRegion(RegionMake(9, 9, 1, 1, false, false), nullptr), u'$');
    EXPECT_TRUE(f.controller->cellPrefixCurrencyAtRegion(one, &identical));
    EXPECT_TRUE(identical);
}

TEST(GridControllerFormats, ValueObjectsAndSegments)
{
    const ValueObject v = ValueObjectMake(7, false);
    // Segment -1 marks the value as indeterminate but keeps the 7 underneath. Reading the plain
    // value still gives 7, while the combined read gives -1.
    const ValueObject mixed = ValueObjectWithValueFromSegmentIndex(v, -1);
    EXPECT_TRUE(ValueObjectIndeterminate(mixed));
    EXPECT_EQ(ValueObjectValue(mixed), 7);
    EXPECT_EQ(ValueObjectValueOrIndeterminate(mixed), -1);
    EXPECT_EQ(ValueObjectSegmentIndex(mixed), -1);
    // Segments run opposite to values: segment 0 is on and stores 1, segment 1 is off and stores
    // 0. Choosing either also ends the indeterminate state.
    EXPECT_EQ(ValueObjectValue(ValueObjectWithValueFromSegmentIndex(mixed, 0)), 1);
    EXPECT_FALSE(ValueObjectIndeterminate(ValueObjectWithValueFromSegmentIndex(mixed, 0)));
    EXPECT_EQ(ValueObjectValue(ValueObjectWithValueFromSegmentIndex(v, 1)), 0);
    // Any nonzero value counts as on, so 5 selects segment 0 just as 1 would.
    EXPECT_EQ(ValueObjectSegmentIndex(ValueObjectMake(5, false)), 0);
    EXPECT_EQ(ValueObjectSegmentIndex(ValueObjectMake(0, false)), 1);
    // Setting a new value clears the indeterminate mark, so the combined read gives 3 and no
    // longer -1.
    const ValueObject changed = ValueObjectWithChangedValue(mixed, 3);
    EXPECT_EQ(ValueObjectValueOrIndeterminate(changed), 3);
    bool* none = nullptr;
    // A null pointer is replaced by one to a flag that already holds true, so code after this call
    // can write through it.
    InitCellsIdentical(&none);
    ASSERT_TRUE(none);
    EXPECT_TRUE(*none);
}

// Borders: one side along an edge; whole rows have no right edge and whole
// columns no bottom one; the outline of whole rows sets top, bottom and
// left; the all setter every side of every cell.
TEST(GridControllerFormats, BordersAlongTheEdges)
{
    FormatsFixture f;
    // Covers rows 2 to 4 and columns 2 to 4, so column 3, row 3 is the one cell that touches no
    // edge.
    const Region block = RegionMake(2, 2, 3, 3, false, false);
    f.controller->setOutlineBorderStyle(1, block);
    // The four reads take the middle cell of the top, bottom, left and right edge in turn, column
    // first.
    EXPECT_EQ(f.sheet->GetCellTopBorderStyle(3, 2), 1);
    EXPECT_EQ(f.sheet->GetCellBottomBorderStyle(3, 4), 1);
    EXPECT_EQ(f.sheet->GetCellLeftBorderStyle(2, 3), 1);
    EXPECT_EQ(f.sheet->GetCellRightBorderStyle(4, 3), 1);
    // Inner edges are untouched by the outline.
    EXPECT_EQ(f.sheet->GetCellTopBorderStyle(3, 3), 0);
    // The getters read the edge the worksheet shows (one cell here: the
    // worksheet's range getters decide when lines of several cells agree).
    EXPECT_EQ(f.controller->topBorderStyleAtRegion(RegionMake(2, 3, 1, 1, false, false)), 1);
    EXPECT_EQ(f.controller->leftBorderStyleAtRegion(RegionMake(3, 2, 1, 1, false, false)), 1);
    EXPECT_EQ(f.controller->rightBorderStyleAtRegion(RegionMake(3, 4, 1, 1, false, false)), 1);
    EXPECT_EQ(f.controller->bottomBorderStyleAtRegion(RegionMake(4, 3, 1, 1, false, false)), 1);
    f.controller->setAllBorderStyle(2, block);
    // The centre cell had no line after the outline, so a 2 here can only come from the all
    // setter.
    EXPECT_EQ(f.sheet->GetCellTopBorderStyle(3, 3), 2);
    EXPECT_EQ(f.sheet->GetCellLeftBorderStyle(3, 3), 2);
    EXPECT_EQ(f.controller->allBorderStyleAtRegion(RegionMake(3, 3, 1, 1, false, false)), 2);
    f.controller->setNoneBorderStyleAtRegion(block);
    EXPECT_EQ(f.controller->outlineBorderStyleAtRegion(block), 0);
    EXPECT_EQ(f.sheet->GetCellRightBorderStyle(4, 3), 0);

    const Region rows = RegionMake(10, 0, 2, 0, true, false);
    // Asking for a right edge on whole rows is accepted and leaves the cells as they were.
    f.controller->setRightBorderStyle(3, rows);
    EXPECT_EQ(f.sheet->GetCellRightBorderStyle(5, 10), 0);
    f.controller->setOutlineBorderStyle(3, rows);
    EXPECT_EQ(f.sheet->GetCellTopBorderStyle(5, 10), 3);
    EXPECT_EQ(f.sheet->GetCellBottomBorderStyle(5, 11), 3);
    // The left edge of whole rows lies in column 0, whereas their top and bottom lines are found
    // along the row, here in column 5.
    EXPECT_EQ(f.sheet->GetCellLeftBorderStyle(0, 10), 3);
    EXPECT_EQ(f.sheet->GetCellRightBorderStyle(5, 10), 0);
    const Region cols = RegionMake(0, 20, 0, 2, false, true);
    f.controller->setBottomBorderStyle(4, cols);
    EXPECT_EQ(f.sheet->GetCellBottomBorderStyle(20, 5), 0);
    f.controller->setLeftBorderStyle(4, cols);
    // A row picked from the middle shows that the left line runs down the column.
    EXPECT_EQ(f.sheet->GetCellLeftBorderStyle(20, 7), 4);
    // Without a worksheet: 0, and setters change nothing.
    Ref<GridController> none = GridController::Create(nullptr);
    EXPECT_EQ(none->leftBorderStyleAtRegion(block), 0);
    none->setAllBorderStyle(1, block);
}

// Copies without a verdict: one cell onto whole columns fills every row the
// grid shows and every used row (a sheet of 5,000 rows to its end), onto
// whole rows every column likewise; a range copies as a block.
TEST(GridControllerCopies, OneCellFillsWholeColumnsAndRowsOverTheUsedExtent)
{
    FormatsFixture f;
    f.sheet->SetCellValue(0, 0, String::Create(u"x").get(), nullptr);
    f.controller->copyCellsAtRegion(RegionMake(0, 0, 1, 1, false, false), RegionMake(0, 2, 0, 1, false, true));
    // On a sheet with so little in it the fill ends at row index 998, and index 999 stays empty.
    EXPECT_EQ(f.sheet->GetEditString(2, 998)->UTF8(), "x");
    EXPECT_TRUE(f.sheet->GetEditString(2, 999)->IsEmpty());
    f.controller->copyCellsAtRegion(RegionMake(0, 0, 1, 1, false, false), RegionMake(5, 0, 1, 0, true, false));
    EXPECT_EQ(f.sheet->GetEditString(77, 5)->UTF8(), "x");
    // Column 278 is past both the columns shown and those used, so the row fill has not reached
    // it.
    EXPECT_TRUE(f.sheet->GetEditString(78 + 200, 5)->IsEmpty());

    // A second workbook is needed because the used extent decides how far a fill runs, and the
    // copies above have already enlarged the first one's.
    FormatsFixture used;
    // Puts the last used row at index 4999, well past the rows filled on the small sheet above.
    used.sheet->SetCellValue(0, 4999, String::Create(u"end").get(), nullptr);
    used.sheet->SetCellValue(1, 0, String::Create(u"7").get(), nullptr);
    // The source is row 0, column 1, the cell holding 7, and the target is the whole of column 3.
    used.controller->copyCellsAtRegion(RegionMake(0, 1, 1, 1, false, false), RegionMake(0, 3, 0, 1, false, true));
    EXPECT_EQ(used.sheet->GetEditString(3, 4999)->UTF8(), "7");

    // A block, formats with it.
    used.sheet->SetCellBold(1, 0, true);
    // The source is A1:B1 and the target starts at row 10, column 10, so B1 with its bold lands in
    // column 11.
    used.controller->copyCellsAtRegion(RegionMake(0, 0, 1, 2, false, false), RegionMake(10, 10, 1, 2, false, false));
    EXPECT_EQ(used.sheet->GetEditString(11, 10)->UTF8(), "7");
    EXPECT_TRUE(used.sheet->GetCellBold(11, 10));
}

// The structural forms: a dry run answers the verdict and changes nothing;
// a protected sheet refuses with 4; an insert of a cell region is allowed
// and changes nothing.
TEST(GridControllerCopies, StructuralFormsAnswerVerdictsFirst)
{
    FormatsFixture f;
    f.sheet->SetCellValue(0, 0, String::Create(u"a").get(), nullptr);
    f.sheet->SetCellValue(0, 1, String::Create(u"b").get(), nullptr);
    const Region cell = RegionMake(0, 0, 1, 1, false, false);
    // The leading false makes this a dry run. A verdict of 0 means allowed, not done, so the
    // target is checked to be still empty.
    EXPECT_EQ(f.controller->copyCellsAtRegion(false, cell, 3, 3), 0);
    EXPECT_TRUE(f.sheet->GetEditString(3, 3)->IsEmpty());
    EXPECT_EQ(f.controller->copyCellsAtRegion(true, cell, 3, 3), 0);
    EXPECT_EQ(f.sheet->GetEditString(3, 3)->UTF8(), "a");
    // The source is row 1, column 0, holding b. Unlike the copy, a move leaves its source empty.
    EXPECT_EQ(f.controller->moveCellsAtRegion(true, RegionMake(1, 0, 1, 1, false, false), 4, 4), 0);
    EXPECT_EQ(f.sheet->GetEditString(4, 4)->UTF8(), "b");
    EXPECT_TRUE(f.sheet->GetEditString(0, 1)->IsEmpty());
    EXPECT_EQ(f.controller->perform(false, cell), 0);
    f.sheet->SetCellBold(0, 0, true);
    // Emptying removes the value but keeps the formatting, so the bold set just before survives.
    EXPECT_EQ(f.controller->emptyCellsAtRegion(true, cell), 0);
    EXPECT_TRUE(f.sheet->GetEditString(0, 0)->IsEmpty());
    EXPECT_TRUE(f.sheet->GetCellBold(0, 0));
    f.sheet->SetCellValue(0, 6, String::Create(u"row7").get(), nullptr);
    // Removing row index 5 moves the text stored at index 6 up by one.
    EXPECT_EQ(f.controller->deleteCellsAtRegion(true, RegionMake(5, 0, 1, 0, true, false)), 0);
    EXPECT_EQ(f.sheet->GetEditString(0, 5)->UTF8(), "row7");
    f.sheet->HighLevelSetIsProtected(true);
    EXPECT_EQ(f.controller->emptyCellsAtRegion(false, RegionMake(3, 3, 1, 1, false, false)), 4);
    // The real call is refused just like the dry run, and the text copied there earlier must still
    // be present afterwards.
    EXPECT_EQ(f.controller->emptyCellsAtRegion(true, RegionMake(3, 3, 1, 1, false, false)), 4);
    EXPECT_EQ(f.sheet->GetEditString(3, 3)->UTF8(), "a");
    // Protection comes off again so that the paste checks below run on a sheet that accepts
    // changes.
    f.sheet->HighLevelSetIsProtected(false);
    // The clipboard form round-trips a block.
    RefPtr<Data> data = f.controller->clipboardDataForRegion(RegionMake(3, 3, 2, 2, false, false));
    ASSERT_TRUE(data);
    EXPECT_EQ(f.controller->pasteClipboardData(false, RegionMake(20, 20, 1, 1, false, false), data.get(), true), 0);
    // A completed paste answers 1, where a completed copy or move answers 0. The dry run before it
    // and the null data after it both give 0, so the results of the two families cannot be tested
    // alike.
    EXPECT_EQ(f.controller->pasteClipboardData(true, RegionMake(20, 20, 1, 1, false, false), data.get(), true), 1);
    EXPECT_EQ(f.sheet->GetEditString(20, 20)->UTF8(), "a");
    EXPECT_EQ(f.controller->pasteClipboardData(true, RegionMake(20, 20, 1, 1, false, false), nullptr, true), 0);
}

} // namespace
} // namespace kelmo
