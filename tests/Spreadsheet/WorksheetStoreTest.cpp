// The worksheet store: rows, cells, counts, trimming, caching, and the sheet
// properties; hostile coordinates and sizes.

#include "SpreadsheetTestSupport.h"

#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/WorksheetRegion.h"

#include <gtest/gtest.h>

#include <climits>

namespace kelmo::sheettest {
namespace {

struct StoreFixture : ::testing::Test {
    // Must stay above sheet, whose initialiser uses it: members are set up in the order they are
    // declared. Each test gets a new fixture and so an empty workbook.
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Sheet1").get());
};

TEST_F(StoreFixture, NewSheetDefaults)
{
    EXPECT_EQ(sheet->GetRowCount(), 0);
    EXPECT_EQ(sheet->GetColCount(), 0);
    EXPECT_EQ(sheet->GetRowExtent(), 0);
    EXPECT_TRUE(sheet->GetShowGridlines());
    EXPECT_TRUE(sheet->GetShowRowColHeaders());
    EXPECT_EQ(sheet->GetColor(), 0xFFFFFF00u);
    EXPECT_EQ(sheet->GetVisibleState(), 0);
}

TEST_F(StoreFixture, SetCellCountsAndLookups)
{
    Ref<Cell> cell = Cell::Create(sheet);
    sheet->SetCell(3, 5, cell.get());
    // Counts are one past the highest index in use, so a single cell at column 3, row 5 gives 6
    // rows and 4 columns.
    EXPECT_EQ(sheet->GetRowCount(), 6);
    EXPECT_EQ(sheet->GetColCount(), 4);
    EXPECT_EQ(sheet->GetCell(3, 5), cell.get());
    EXPECT_EQ(sheet->GetCell(2, 5), nullptr);
    EXPECT_EQ(sheet->GetCell(3, 4), nullptr);
    EXPECT_EQ(sheet->GetCell(-1, 0), nullptr);
    EXPECT_EQ(sheet->GetCell(0, -1), nullptr);
    // Storing the cell also tells it its position; the test never set one on the cell itself.
    EXPECT_EQ(cell->GetCol(), 3);
    EXPECT_EQ(cell->GetRow(), 5);
}

TEST_F(StoreFixture, FormattedOrSizedRowCountsInExtentOnly)
{
    RefPtr<WorksheetRow> row = sheet->GetOrCreateRow(7);
    row->SetHeight(20);
    // The height alone makes row 7 count for the extent, 7 + 1 = 8, while the row count looks at
    // cells and stays 0.
    EXPECT_EQ(sheet->GetRowExtent(), 8);
    EXPECT_EQ(sheet->GetRowCount(), 0);
}

TEST_F(StoreFixture, RowSlotSemanticsAreKeptBySparseRows)
{
    Ref<WorksheetRow> row = WorksheetRow::Create(sheet);
    EXPECT_EQ(row->GetCellCount(), 0u);
    EXPECT_EQ(row->GetActualCellCount(), 0u);
    EXPECT_EQ(row->GetCell(0), nullptr);
    Ref<Cell> a = Cell::Create(sheet);
    row->SetCell(a.get(), 5);
    EXPECT_EQ(row->GetCellCount(), 6u);
    // Not the number of cells held, which is one, but one past the last slot that holds a cell.
    EXPECT_EQ(row->GetActualCellCount(), 6u);
    row->SetCell(nullptr, 5);
    // Clearing a slot does not shorten the row, so the slot count stays 6 while the actual count
    // falls to 0.
    EXPECT_EQ(row->GetCellCount(), 6u);
    EXPECT_EQ(row->GetActualCellCount(), 0u);

    Ref<WorksheetRow> four = WorksheetRow::Create(sheet);
    Ref<Cell> cells[4] = { Cell::Create(sheet), Cell::Create(sheet), Cell::Create(sheet), Cell::Create(sheet) };
    for (int32_t c = 0; c < 4; ++c)
        four->SetCell(cells[c].get(), c);
    // Inserting null opens a gap: slots 2 and 3 move to 3 and 4, and a row of four slots becomes
    // one of five.
    four->InsertCell(nullptr, 2);
    EXPECT_EQ(four->GetCellCount(), 5u);
    EXPECT_EQ(four->GetCell(2), nullptr);
    EXPECT_EQ(four->GetCell(3), cells[2].get());
    EXPECT_EQ(four->GetCell(4), cells[3].get());
    four->RemoveCell(0);
    // Removing slot 0 moves the later ones down by one, so the second cell comes first and the
    // count returns to 4.
    EXPECT_EQ(four->GetCell(0), cells[1].get());
    EXPECT_EQ(four->GetCellCount(), 4u);
}

TEST_F(StoreFixture, OneHighColumnCellPerRowCostsOneSlot)
{
    // A cell at column 16,383 on each of 1M rows: each row holds one entry,
    // not sixteen thousand.
    constexpr int32_t kRows = SpreadsheetLimits::kMaxSheetRows;
    // Caching is off only while the million rows are filled and on again before the counts are
    // read.
    sheet->EnableCaching(false);
    for (int32_t row = 0; row < kRows; ++row)
        sheet->DoSetCellNumericValue(16383, row, row, 2, 0, true);
    sheet->EnableCaching(true);
    EXPECT_EQ(sheet->GetRowCount(), kRows);
    EXPECT_EQ(sheet->GetColCount(), 16384);
    // One entry is held although the column index is 16,383, so the cost follows the cells in use
    // and not the highest column.
    EXPECT_EQ(sheet->GetRow_(kRows - 1)->GetOccupiedCount(), 1u);
    EXPECT_EQ(sheet->GetCell(16383, kRows - 1)->GetNumberValue_(nullptr), kRows - 1);
}

TEST_F(StoreFixture, HostileCoordinatesAreRefused)
{
    // 16384 and 1048576 are the first column and row past the end. The values near INT_MAX and
    // INT_MIN catch checks that add to an index before comparing it.
    const std::pair<int32_t, int32_t> positions[] = { { INT_MAX, 0 }, { 0, INT_MAX }, { -1, 0 }, { 0, -5 },
        { INT_MIN, INT_MIN }, { 16384, 0 }, { 0, 1048576 }, { INT_MAX - 1, INT_MAX - 1 } };
    for (auto [col, row] : positions) {
        SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
        EXPECT_FALSE(sheet->CheckSetCellArguments(col, row));
        sheet->SetCellValue(col, row, S(u"1").get(), nullptr);
        sheet->SetCellNumericValue(col, row, 1, 2, 0);
        EXPECT_EQ(sheet->GetOrCreateCell(col, row), nullptr);
        EXPECT_EQ(sheet->GetCell(col, row), nullptr);
        sheet->EmptyCell(col, row, 0);
    }
    // Refused writes must not leave a row behind either, so the extent is checked as well as the
    // cells.
    EXPECT_EQ(sheet->GetRowExtent(), 0);
    EXPECT_EQ(sheet->GetColCount(), 0);
}

TEST_F(StoreFixture, EmptyRowsAndColsNearIntMax)
{
    sheet->SetCellValue(2, 3, S(u"x").get(), nullptr);
    sheet->SetCellValue(4, 9, S(u"y").get(), nullptr);
    // The range runs far past the last row. Row 9 lies in it and loses its cell; row 3 lies before
    // its start and keeps its own.
    sheet->EmptyRows(5, INT_MAX, 0);
    EXPECT_NE(sheet->GetCell(2, 3), nullptr);
    EXPECT_EQ(sheet->GetCell(4, 9), nullptr);
    sheet->EmptyCols(0, INT_MAX, 0);
    EXPECT_EQ(sheet->GetCell(2, 3), nullptr);
    EXPECT_EQ(sheet->GetRowExtent(), 0);
    // These calls only have to return: with both numbers at or near INT_MAX, adding them up or
    // stepping past the end would overflow.
    sheet->EmptyRows(INT_MAX, INT_MAX, 3);
    sheet->EmptyCols(INT_MAX - 1, INT_MAX, 1);
    sheet->EmptyCells(0, 0, INT_MAX, INT_MAX, 2);
}

TEST_F(StoreFixture, ShrinkFollowsItsAlgorithm)
{
    // Rows 0 and 3 hold cells, row 6 only a height, row 9 an emptied cell.
    sheet->SetCellValue(0, 0, S(u"a").get(), nullptr);
    sheet->SetCellValue(5, 3, S(u"b").get(), nullptr);
    sheet->GetOrCreateRow(6)->SetHeight(30);
    sheet->SetCellValue(1, 9, S(u"c").get(), nullptr);
    EXPECT_EQ(sheet->GetRowExtent(), 10);
    sheet->EmptyCell(1, 9, 0);
    // Trimming from the bottom stops at the sized row 6; the empty rows
    // between row 3 and row 6 stay.
    EXPECT_EQ(sheet->GetRowExtent(), 7);
    // Row 3 is the last one with a cell, so the count is 4 although the extent reaches the sized
    // row 6.
    EXPECT_EQ(sheet->GetRowCount(), 4);
    sheet->EmptyCell(5, 3, 0);
    EXPECT_EQ(sheet->GetRowExtent(), 7);
    // The row emptied in the middle stays in the sheet, but its slots are trimmed away, and the
    // column count falls back to the one cell at column 0.
    EXPECT_EQ(sheet->GetRow_(3)->GetCellCount(), 0u);
    EXPECT_EQ(sheet->GetColCount(), 1);
}

TEST_F(StoreFixture, CachingSwitch)
{
    // The call returns the setting it replaces: true here because caching was on, then false twice
    // because it was off.
    EXPECT_TRUE(sheet->EnableCaching(false));
    EXPECT_FALSE(sheet->EnableCaching(false));
    Ref<Cell> cell = Cell::Create(sheet);
    sheet->SetCell(0, 4, cell.get());
    // The result is dropped. The call asks for a count while the cell is still there, so one
    // wrongly kept from here could show up in the checks below.
    sheet->GetRowCount();
    sheet->SetCell(0, 4, nullptr);
    sheet->Shrink();
    // With caching off the cache clear does nothing: the counts stay.
    sheet->ClearCache();
    EXPECT_EQ(sheet->GetColCount(), 0);
    EXPECT_FALSE(sheet->EnableCaching(true));
    EXPECT_EQ(sheet->GetRowCount(), 0);
}

TEST_F(StoreFixture, SheetPropertiesFollowTheEditPattern)
{
    BackedWorkbook backed({ u"A" });
    Worksheet* backedSheet = backed.Sheet(0);
    backed.workbook->SetClean(false);
    // An empty name is refused without a trace: the old name stays, the workbook is not dirty and
    // the back-end hears nothing.
    backedSheet->SetName(S(u"").get());
    EXPECT_FALSE(backed.workbook->IsDirty());
    EXPECT_EQ(U8(backedSheet->GetName_()), "A");
    backedSheet->SetName(S(u"Renamed").get());
    EXPECT_TRUE(backed.workbook->IsDirty());
    // The panes are not frozen yet, so this changes nothing and is not passed on. The expected
    // list starts its pane calls with the next line.
    backedSheet->SetFrozenState(0, 0, 0, 0);
    // The back-end gets the first two numbers the other way round, as 1,2.
    backedSheet->SetFrozenState(2, 1, 0, 0);
    backedSheet->SetFrozenState(0, 0, 0, 0);
    EXPECT_EQ(backed.Calls(), (std::vector<std::string> { "SetName Renamed", "FreezePane 1,2 0,0", "UnfreezePane" }));
    EXPECT_FALSE(backed.workbook->InternalCallsAllowed());
}

TEST(WorksheetRegionValues, InitForms)
{
    // With a last argument of 0 the third and fourth numbers are the last column and row, so the
    // extents are 4 - 2 + 1 = 3 and 6 - 3 + 1 = 4.
    WorksheetRegion lasts(2, 3, 4, 6, 0);
    EXPECT_EQ(lasts.m_colExtent, 3);
    EXPECT_EQ(lasts.m_rowExtent, 4);
    // With 1 the same two numbers are taken as the extents themselves.
    WorksheetRegion extents(2, 3, 4, 6, 1);
    EXPECT_EQ(extents.m_colExtent, 4);
    EXPECT_EQ(extents.m_rowExtent, 6);
    // Two whole rows from row 5 on, so the last is 5 + 2 - 1 = 6. No columns are given, and the
    // end column reads -1.
    WorksheetRegion rows(5, 2, false);
    EXPECT_TRUE(rows.m_rowsSelected);
    EXPECT_EQ(rows.GetEndRow(), 6);
    EXPECT_EQ(rows.GetEndCol(), -1);
}

} // namespace
} // namespace kelmo::sheettest
