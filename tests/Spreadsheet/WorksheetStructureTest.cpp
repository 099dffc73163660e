// Inserting and deleting rows, columns and blocks of cells, copying and
// moving: what the model holds afterwards, and that the back-end's own copy
// (the storing fake) ends up holding the same.

#include "SheetShapeFakes.h"

#include <gtest/gtest.h>

#include <climits>

namespace kelmo::sheettest {
namespace {

using Store = std::map<std::pair<int32_t, int32_t>, std::string>;

// The members depend on declaration order: sheet and store are initialised from book, so book has
// to stay first. GoogleTest builds a new fixture for each test, so nothing carries over from one
// to the next. Positions in Fill, Store and GetCell run column first, then row, while the row and
// column calls take an index and a count.
struct StructureFixture : ::testing::Test {
    StoredWorkbook book { u"Sheet1", u"Sheet2" };
    Worksheet* sheet = book.Sheet(0);
    StoringLowLevelWorksheet* store = book.Store(0);
};

// Two rows go in at row 1, so rows 1, 2 and 3 become 3, 4 and 5 and the row count rises from 4 to
// 6. Row 0 lies above the insertion and stays.
TEST_F(StructureFixture, InsertedRowsMoveCellsHeightsAndFormatsDown)
{
    book.Fill(0, { { 0, 0, u"r0" }, { 0, 1, u"r1" }, { 1, 2, u"r2" }, { 0, 3, u"r3" } });
    sheet->GetOrCreateRow(1)->SetHeight(30);
    sheet->GetRow_(1)->SetDefaultFormatIndex(5);
    // Taken before the insertion, so that the pointer check below tells a cell that was moved from
    // one that was made anew at row 3.
    Cell* moved = sheet->GetCell(0, 1);

    sheet->InsertRows(1, 2);

    EXPECT_EQ(
        book.Model(0), (Store { { { 0, 0 }, "r0" }, { { 0, 3 }, "r1" }, { { 1, 4 }, "r2" }, { { 0, 5 }, "r3" } }));
    EXPECT_EQ(sheet->GetCell(0, 3), moved);
    EXPECT_EQ(moved->GetRow(), 3);
    EXPECT_EQ(sheet->GetCell(1, 4)->GetRow(), 4);
    EXPECT_EQ(sheet->GetRow_(3)->GetHeight(), 30);
    EXPECT_EQ(sheet->GetRow_(3)->GetDefaultFormatIndex(), 5u);
    // Height and format travel with the row's own record to row 3; the opened row has no record at
    // all, not a blank one.
    EXPECT_EQ(sheet->GetRow_(1), nullptr);
    EXPECT_EQ(sheet->GetRowCount(), 6);
    // Comparing the whole log demands a single call for the insertion: no call for each shifted
    // cell, and no trace of the filling, height or format set before it.
    EXPECT_EQ(book.Log().calls, (std::vector<std::string> { "InsertRows 1 2" }));
    EXPECT_EQ(store->m_cells, book.Model(0));
    EXPECT_TRUE(book.workbook->IsDirty());
}

TEST_F(StructureFixture, InsertionPastTheUsedAreaTellsNobody)
{
    book.Fill(0, { { 0, 0, u"a" }, { 2, 1, u"b" } });
    // The two cells use columns 0 to 2 and rows 0 to 1, so row 2 and column 3 are the first
    // positions with nothing behind them to push. INT_MAX - 1 plus INT_MAX does not fit in an
    // int32_t, so the range cannot be judged by simply adding the two.
    const struct {
        const char* what;
        bool rows;
        int32_t at;
        int32_t count;
    } cases[] = {
        { "rows at the row just past the last slot", true, 2, 3 },
        { "rows far past", true, INT_MAX - 1, INT_MAX },
        { "columns at the column count", false, 3, 2 },
        { "a negative row", true, -1, 2 },
        { "a zero count", true, 0, 0 },
        { "a negative count", false, 0, -5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Store before = book.Model(0);
        c.rows ? sheet->InsertRows(c.at, c.count) : sheet->InsertCols(c.at, c.count);
        EXPECT_EQ(book.Model(0), before);
        EXPECT_EQ(book.Log().Count("Insert"), 0u);
        // Clears the log for the next case but leaves the cells, which is why one filled workbook
        // serves the whole table.
        book.Reset();
    }
}

// The count is cut to what lies between the insertion point and the grid's end. With 16384
// columns, an insertion at 0 can be 16384 wide and one at 1 only 16383; with 1048576 rows, one at
// row 1 gets 1048575. The back-end must be told the cut count, not the one asked for.
TEST_F(StructureFixture, InsertionsAreCutToTheGrid)
{
    const struct {
        const char* what;
        bool rows;
        int32_t at;
        int32_t count;
        const char* told;
        Store after;
    } cases[] = {
        { "20000 columns at 0 insert 16384: everything is pushed off", false, 0, 20000, "InsertCols 0 16384",
            Store {} },
        { "INT_MAX columns at 1 insert what fits", false, 1, INT_MAX, "InsertCols 1 16383",
            Store { { { 0, 0 }, "a" }, { { 0, 1 }, "keep" } } },
        { "INT_MAX rows at 1 insert what fits", true, 1, INT_MAX, "InsertRows 1 1048575",
            Store { { { 0, 0 }, "a" }, { { 3, 0 }, "d" } } },
        { "one column near the grid's end", false, 3, 1, "InsertCols 3 1",
            Store { { { 0, 0 }, "a" }, { { 4, 0 }, "d" }, { { 0, 1 }, "keep" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StoredWorkbook fresh { u"S" };
        // Three cells tell the directions apart. Columns inserted at 1 push off "d" in column 3
        // and spare "keep" in column 0; rows inserted at 1 push off "keep" in row 1 and spare "d"
        // in row 0. Each case needs them afresh, since an insertion can destroy them.
        fresh.Fill(0, { { 0, 0, u"a" }, { 3, 0, u"d" }, { 0, 1, u"keep" } });
        Worksheet* s = fresh.Sheet(0);
        c.rows ? s->InsertRows(c.at, c.count) : s->InsertCols(c.at, c.count);
        EXPECT_EQ(fresh.Log().calls, (std::vector<std::string> { c.told }));
        EXPECT_EQ(fresh.Model(0), c.after);
        // Looks only at the corner cell in the back-end: it is gone when everything is pushed off
        // and present in the other cases.
        EXPECT_EQ(fresh.Store(0)->m_cells.count({ 0, 0 }), c.after.count({ 0, 0 }));
        EXPECT_LE(s->GetColCount(), SpreadsheetLimits::kMaxSheetCols);
        EXPECT_LE(s->GetRowExtent(), SpreadsheetLimits::kMaxSheetRows);
        // A surviving cell must know its new column itself, not merely be found there.
        for (const auto& [at, text] : fresh.Model(0))
            EXPECT_EQ(s->GetCell(at.first, at.second)->GetCol(), at.first);
    }
}

// Columns 1 to 3 go, so column 4 becomes 1 and column 5 becomes 2, and the column count falls from
// 6 to 3.
TEST_F(StructureFixture, DeletedColumnsTakeTheirCellsAndColumnInfos)
{
    book.Fill(0, { { 0, 0, u"a" }, { 2, 0, u"gone" }, { 5, 0, u"f" }, { 5, 2, u"g" }, { 1, 1, u"gone too" } });
    // Each width names the column it began in, so after the deletion a width of 14 in column 1 can
    // only have come from column 4.
    for (int32_t col = 0; col < 6; ++col)
        sheet->GetOrCreateColInfo(col)->SetWidth(10 + col);
    Cell* f = sheet->GetCell(5, 0);

    sheet->DeleteCols(1, 3);

    EXPECT_EQ(book.Model(0), (Store { { { 0, 0 }, "a" }, { { 2, 0 }, "f" }, { { 2, 2 }, "g" } }));
    EXPECT_EQ(sheet->GetCell(2, 0), f);
    EXPECT_EQ(f->GetCol(), 2);
    EXPECT_EQ(sheet->GetColInfo_(0)->GetWidth(), 10);
    EXPECT_EQ(sheet->GetColInfo_(1)->GetWidth(), 14);
    EXPECT_EQ(sheet->GetColInfo_(2)->GetWidth(), 15);
    EXPECT_EQ(sheet->GetColInfo_(3), nullptr);
    EXPECT_EQ(sheet->GetColCount(), 3);
    EXPECT_EQ(store->m_cells, book.Model(0));
    EXPECT_EQ(book.Log().Count("DeleteCols 1 3"), 1u);
}

TEST_F(StructureFixture, DeletedRowsLowerTheCountsAndKeepTheBackEndInStep)
{
    book.Fill(0, { { 0, 0, u"a" }, { 0, 2, u"c" }, { 3, 3, u"d" }, { 0, 4, u"e" } });
    // The expected row count follows the last row still holding something, not plain subtraction.
    // Deleting from row 2 onwards leaves rows 0 and 1, but row 1 is empty, so the count is 1. In
    // the middle case "d" goes from row 3 to 1 and "e" from 4 to 2, giving 3.
    const struct {
        const char* what;
        int32_t row;
        int32_t count;
        Store after;
        int32_t rows;
    } cases[] = {
        { "the middle", 1, 2, Store { { { 0, 0 }, "a" }, { { 3, 1 }, "d" }, { { 0, 2 }, "e" } }, 3 },
        { "the last rows", 3, 5, Store { { { 0, 0 }, "a" }, { { 0, 2 }, "c" } }, 3 },
        { "a count near INT_MAX", 2, INT_MAX, Store { { { 0, 0 }, "a" } }, 1 },
        { "past the row slots: the model keeps all", 7, 3,
            Store { { { 0, 0 }, "a" }, { { 0, 2 }, "c" }, { { 3, 3 }, "d" }, { { 0, 4 }, "e" } }, 5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StoredWorkbook fresh { u"S" };
        fresh.Fill(0, { { 0, 0, u"a" }, { 0, 2, u"c" }, { 3, 3, u"d" }, { 0, 4, u"e" } });
        fresh.Sheet(0)->DeleteRows(c.row, c.count);
        EXPECT_EQ(fresh.Model(0), c.after);
        EXPECT_EQ(fresh.Store(0)->m_cells, c.after);
        EXPECT_EQ(fresh.Sheet(0)->GetRowCount(), c.rows);
        // Holds for the case past the row slots too: unlike an insertion there, a deletion is
        // still passed on to the back-end, though the model has nothing to remove.
        EXPECT_EQ(fresh.Log().Count("DeleteRows"), 1u);
    }
}

TEST_F(StructureFixture, ZeroCountDeletionsDifferInTheDirtyMark)
{
    book.Fill(0, { { 0, 0, u"a" } });
    // Rows have to come first. The column call sets the dirty mark even for a count of zero, and
    // after it the check for a clean workbook could no longer pass.
    sheet->DeleteRows(0, 0);
    EXPECT_FALSE(book.workbook->IsDirty());
    sheet->DeleteCols(0, 0);
    EXPECT_TRUE(book.workbook->IsDirty());
    EXPECT_EQ(TextAt(sheet, 0, 0), "a");
    EXPECT_EQ(book.Log().Count("Delete"), 0u);
}

// A formula shared by rows 3 to 5 is anchored in row 3. Deleting rows 2 to 4 takes the anchor away
// while row 5 survives, so row 5 must get a formula of its own before the rows go.
TEST_F(StructureFixture, SharedFormulaAnchoredInDeletedRowsIsSplitFirst)
{
    book.Fill(0, { { 0, 3, u"1" }, { 0, 4, u"2" }, { 0, 5, u"3" } });
    for (int32_t row = 3; row <= 5; ++row) {
        Ref<FormulaInfo> info = FormulaInfo::Create();
        info->Settype(3);
        info->SetmasterCol(0);
        info->SetmasterRow(3);
        // Only the anchor carries the range; the other two just point to it. A4:A6 counts rows
        // from one, so it means rows 3 to 5 here.
        if (row == 3)
            info->Setref(S(u"A4:A6").get());
        // Put straight into the back-end's store, so the deletion has to find the shared formula
        // there.
        store->m_formulas[{ 0, row }] = info.get();
    }
    sheet->DeleteRows(2, 3);
    const auto& calls = book.Log().calls;
    auto split = std::find(calls.begin(), calls.end(), "DeleteSharedFormula 0,3");
    auto deleted = std::find(calls.begin(), calls.end(), "DeleteRows 2 3");
    ASSERT_NE(split, calls.end());
    ASSERT_NE(deleted, calls.end());
    // Both iterators come from the same log, so their order is the order of the calls. Once the
    // rows are deleted, position 0,3 no longer means the anchor.
    EXPECT_LT(split, deleted);
    // The survivor is addressed by its old row 5. Written after the deletion it would have been
    // row 2, so this too shows that the split comes first.
    EXPECT_EQ(book.Log().Count("SetCellFormulaInfo 0,5"), 1u);
}

TEST_F(StructureFixture, InsertedBlockShiftsItsColumnsDownAndTheBackEndFollows)
{
    book.Fill(0, { { 1, 1, u"b1" }, { 2, 2, u"c2" }, { 1, 5, u"b5" }, { 0, 5, u"a5" }, { 3, 5, u"d5" } });
    // The block covers columns 1 to 2 and rows 1 to 2, so cells in those columns from row 1 down
    // move by its height of 2: "b5" goes from row 5 to 7. Columns 0 and 3 are outside it and stay.
    sheet->InsertCells(1, 1, 2, 2, true);
    EXPECT_EQ(book.Model(0),
        (Store { { { 1, 3 }, "b1" }, { { 2, 4 }, "c2" }, { { 0, 5 }, "a5" }, { { 3, 5 }, "d5" }, { { 1, 7 }, "b5" } }));
    EXPECT_EQ(sheet->GetCell(1, 7)->GetRow(), 7);
    EXPECT_EQ(store->m_cells, book.Model(0));
    // A block shift is not reported as a row or column insertion, which would also move the
    // columns beside it.
    EXPECT_EQ(book.Log().Count("Insert"), 0u);

    // With the last argument false the cells move right instead: row 5 alone shifts by one column,
    // "a5" from 0 to 1 and "d5" from 3 to 4.
    sheet->InsertCells(0, 5, 0, 5, false);
    EXPECT_EQ(TextAt(sheet, 1, 5), "a5");
    EXPECT_EQ(TextAt(sheet, 4, 5), "d5");
    EXPECT_EQ(TextAt(sheet, 0, 5), "");
    EXPECT_EQ(store->m_cells, book.Model(0));

    const Store before = book.Model(0);
    // A block whose end lies before its start, and one that starts far outside the grid, must both
    // leave the cells alone.
    sheet->InsertCells(2, 2, 1, 1, true);
    sheet->InsertCells(INT_MAX, 0, INT_MAX, 0, false);
    EXPECT_EQ(book.Model(0), before);
}

TEST_F(StructureFixture, BlockShiftedPastTheGridDropsWhatFallsOff)
{
    book.Fill(0, { { 0, 1048570, u"low" }, { 16380, 3, u"right" } });
    // The block is INT_MAX rows high, so the new row of "low" would not fit in an int32_t; the
    // cell has to be dropped, not wrapped round to a wrong row. "right" is in another column and
    // is untouched until the next call.
    sheet->InsertCells(0, 0, 0, INT_MAX - 1, true);
    EXPECT_EQ(sheet->GetCell(0, 1048570), nullptr);
    // The block is INT_MAX - 16000 columns wide, which would take column 16380 to INT_MAX + 380.
    sheet->InsertCells(16000, 3, INT_MAX - 1, 3, false);
    EXPECT_EQ(book.Model(0), Store {});
    EXPECT_EQ(store->m_cells, Store {});
}

// ---- Copy and move

TEST_F(StructureFixture, OverlappingCopyTakesTheSourceAsItWas)
{
    book.Fill(0, { { 0, 0, u"a" }, { 1, 0, u"b" }, { 0, 1, u"c" }, { 1, 1, u"d" } });
    // The 2 by 2 source and its target share position (1, 1). "a" is written there, yet "d", which
    // stood there before, must still arrive at (2, 2), so the source has to be read in full before
    // anything is written.
    sheet->CopyCells(0, 0, 1, 1, 2, 2, true);
    EXPECT_EQ(book.Model(0),
        (Store { { { 0, 0 }, "a" }, { { 1, 0 }, "b" }, { { 0, 1 }, "c" }, { { 1, 1 }, "a" }, { { 2, 1 }, "b" },
            { { 1, 2 }, "c" }, { { 2, 2 }, "d" } }));
    EXPECT_EQ(store->m_cells, book.Model(0));
    EXPECT_EQ(sheet->GetCell(2, 2)->GetCol(), 2);
}

TEST_F(StructureFixture, CopyFromAnEmptyPositionEmptiesTheTarget)
{
    book.Fill(0, { { 3, 3, u"x" }, { 4, 3, u"y" } });
    // Copying nothing is still a copy: the target cell is removed. "y" lies just outside the 1 by
    // 1 target and stays.
    sheet->CopyCells(0, 0, 3, 3, 1, 1, true);
    EXPECT_EQ(sheet->GetCell(3, 3), nullptr);
    EXPECT_EQ(TextAt(sheet, 4, 3), "y");
    EXPECT_EQ(store->m_cells, book.Model(0));
}

// The content fake records the shifts it receives. Copying from (1, 1) to (4, 3) must shift the
// new content once, by 3 columns and 2 rows; moving keeps the same cell and content and shifts
// nothing.
TEST_F(StructureFixture, CopiedCellsAreShiftedByTheDistanceAndMovedOnesAreNot)
{
    // This reference keeps the cell alive through the move, so the pointer comparisons stay valid.
    Ref<Cell> cell = sheet->GetOrCreateCell(1, 1).releaseNonNull();
    cell->SetContent(adoptRef(new ShiftRecordingContent()).get(), true);
    sheet->CopyCells(1, 1, 4, 3, 1, 1, true);
    auto* copied = static_cast<ShiftRecordingContent*>(sheet->GetCell(4, 3)->GetCellContent_());
    EXPECT_EQ(copied->m_shiftX, 3);
    EXPECT_EQ(copied->m_shiftY, 2);
    EXPECT_EQ(copied->m_shifts, 1);
    EXPECT_NE(copied, cell->GetCellContent_());

    CellContentBase* original = cell->GetCellContent_();
    sheet->MoveCells(1, 1, 6, 6, 1, 1);
    EXPECT_EQ(sheet->GetCell(6, 6), cell.get());
    EXPECT_EQ(cell->GetCellContent_(), original);
    // A zero here covers both steps, since the earlier copy must not have shifted its source
    // either.
    EXPECT_EQ(static_cast<ShiftRecordingContent*>(original)->m_shifts, 0);
    EXPECT_EQ(sheet->GetCell(1, 1), nullptr);
}

TEST_F(StructureFixture, FillCopiesOneCellIntoEveryOtherCellOfTheRange)
{
    book.Fill(0, { { 0, 0, u"x" } });
    sheet->CopyCellToRange(0, 0, 2, 2, 0, 0, true);
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t col = 0; col < 3; ++col)
            EXPECT_EQ(TextAt(sheet, col, row), "x") << col << "," << row;
    }
    // Nine positions less the source itself, which is not written again.
    EXPECT_EQ(book.Log().Count("SetCellValue"), 8u);
    EXPECT_EQ(store->m_cells, book.Model(0));

    // An empty source over the whole grid empties only the cells there are.
    book.Fill(0, { { 9, 900000, u"far" } });
    // The range spans 16384 by 1048576 positions, far too many to visit one by one. The ten writes
    // expected below are the nine cells holding "x" and the one at row 900000.
    sheet->CopyCellToRange(20, 20, 0, 0, 16383, 1048575, true);
    EXPECT_EQ(book.Model(0), Store {});
    EXPECT_EQ(store->m_cells, Store {});
    EXPECT_EQ(book.Log().Count("SetCellValue"), 10u);
}

TEST_F(StructureFixture, WholeRowsCopyFromAnotherSheetPastThisSheetsRows)
{
    book.Fill(1, { { 0, 10, u"p" }, { 2, 11, u"q" } });
    sheet->CopyRowsEx(book.Sheet(1), 10, 20, 2, true);
    EXPECT_EQ(book.Model(0), (Store { { { 0, 20 }, "p" }, { { 2, 21 }, "q" } }));
    EXPECT_EQ(store->m_cells, book.Model(0));

    book.Reset();
    // Row 30 is past the last used row of the source, so nothing is copied, and the cells now in
    // rows 20 and 21 are not emptied either: removing a cell would count as a SetCellValue too.
    sheet->CopyRowsEx(book.Sheet(1), 30, 0, INT_MAX, true);
    EXPECT_EQ(book.Log().Count("SetCellValue"), 0u);
}

TEST_F(StructureFixture, MovesWithinASheetAndBetweenSheets)
{
    book.Fill(0, { { 0, 0, u"a" }, { 1, 0, u"b" }, { 5, 5, u"stays" } });
    book.Fill(1, { { 0, 0, u"other" } });
    sheet->MoveCells(0, 0, 2, 2, 2, 1);
    EXPECT_EQ(book.Model(0), (Store { { { 2, 2 }, "a" }, { { 3, 2 }, "b" }, { { 5, 5 }, "stays" } }));
    // A move within one sheet is announced as such; the move between sheets below is not, though
    // the cell object itself still changes hands and takes the new sheet as its owner.
    EXPECT_EQ(book.Log().Count("MovedCells"), 1u);
    EXPECT_EQ(store->m_cells, book.Model(0));

    book.Reset();
    Cell* moved = book.Sheet(1)->GetCell(0, 0);
    sheet->MoveCellsEx(book.Sheet(1), 0, 0, 7, 7, 1, 1);
    EXPECT_EQ(book.Log().Count("MovedCells"), 0u);
    EXPECT_EQ(sheet->GetCell(7, 7), moved);
    EXPECT_EQ(moved->GetWorksheet(), sheet);
    EXPECT_EQ(book.Sheet(1)->GetCell(0, 0), nullptr);
    EXPECT_EQ(book.Store(1)->m_cells, Store {});
    EXPECT_EQ(store->m_cells, book.Model(0));

    book.Reset();
    // A move of no cells writes nothing but still marks the workbook dirty.
    sheet->MoveCells(0, 0, 1, 1, 0, 0);
    EXPECT_TRUE(book.workbook->IsDirty());
    EXPECT_EQ(book.Log().Count("SetCellValue"), 0u);
}

TEST_F(StructureFixture, WholeRowAndColumnMovesTakeTheUsedWidthAndHeight)
{
    book.Fill(0, { { 0, 1, u"a" }, { 4, 1, u"e" }, { 2, 3, u"c" } });
    // The width comes from the used columns, so "e" in column 4 moves along with "a".
    sheet->MoveRows(1, 6, 1);
    EXPECT_EQ(book.Model(0), (Store { { { 0, 6 }, "a" }, { { 4, 6 }, "e" }, { { 2, 3 }, "c" } }));
    // The whole destination column is replaced: its "a" goes.
    sheet->MoveCols(2, 0, 1);
    EXPECT_EQ(book.Model(0), (Store { { { 4, 6 }, "e" }, { { 0, 3 }, "c" } }));
    EXPECT_EQ(store->m_cells, book.Model(0));
    // Start plus count passes INT_MAX in both calls. What is required is that the model and the
    // back-end still agree, whatever cells remain.
    sheet->MoveRows(INT_MAX - 1, 0, INT_MAX);
    sheet->MoveCols(0, INT_MAX - 2, INT_MAX);
    EXPECT_EQ(store->m_cells, book.Model(0));
}

} // namespace
} // namespace kelmo::sheettest
