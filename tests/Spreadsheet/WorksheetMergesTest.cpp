// Merged regions: merging and unmerging, the queries, and how regions
// follow inserted, deleted and copied columns and rows.

#include "SheetShapeFakes.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace kelmo::sheettest {
namespace {

// Tests merge cells, edit the sheet around the regions and compare the whole region list, order
// included, with the expected one. cols and rows count what lies beyond the top-left cell, so { 1,
// 1, 2, 1 } covers columns 1 to 3 and rows 1 to 2. The workbook comes from StoredWorkbook, whose
// log shows which merges and unmerges were passed on.
struct Region {
    int32_t col, row, cols, rows;
    bool operator==(const Region&) const = default;
};

// A null list from GetMergeInfo reads as no regions, so tests need not tell null from empty.
std::vector<Region> Regions(Worksheet* sheet)
{
    std::vector<Region> regions;
    if (const auto* list = sheet->GetMergeInfo()) {
        for (const CellHolder& holder : *list)
            regions.push_back({ holder.m_uiCol, holder.m_uiRow, holder.m_uiColsMerged, holder.m_uiRowsMerged });
    }
    return regions;
}

struct MergeFixture : ::testing::Test {
    StoredWorkbook book { u"Sheet1", u"Sheet2" };
    Worksheet* sheet = book.Sheet(0);
};

TEST_F(MergeFixture, MergeEmptiesCoveredCellsAndSpreadsTheTopLeftFormat)
{
    book.Fill(0,
        { { 1, 1, u"top" }, { 2, 1, u"x" }, { 3, 1, u"y" }, { 1, 2, u"z" }, { 3, 2, u"w" }, { 4, 1, u"out" },
            { 1, 3, u"below" } });
    // Two different format indexes make the spread visible: (3, 2) has to give up its 9 for the
    // top-left's 7.
    sheet->GetCell(1, 1)->SetNewFormatIndex(7);
    sheet->GetCell(3, 2)->SetNewFormatIndex(9);

    sheet->MergeCells(1, 1, 2, 1);

    EXPECT_EQ(Regions(sheet), (std::vector<Region> { { 1, 1, 2, 1 } }));
    EXPECT_EQ(TextAt(sheet, 1, 1), "top");
    for (auto [col, row] : { std::pair { 2, 1 }, { 3, 1 }, { 1, 2 }, { 3, 2 } }) {
        SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
        EXPECT_TRUE(sheet->GetCell(col, row)->IsEmpty());
    }
    // Every cell of the region, the missing (2, 2) included, takes the
    // top-left's format; the cells outside keep theirs.
    for (int32_t row = 1; row <= 2; ++row) {
        for (int32_t col = 1; col <= 3; ++col) {
            ASSERT_NE(sheet->GetCell(col, row), nullptr);
            EXPECT_EQ(sheet->GetCell(col, row)->GetNewFormatIndex(), 7u);
        }
    }
    EXPECT_EQ(TextAt(sheet, 4, 1), "out");
    EXPECT_EQ(TextAt(sheet, 1, 3), "below");
    EXPECT_EQ(book.Log().Count("MergeCells 1,1 2,1"), 1u);

    // Merging again from the same top-left replaces the region: one entry remains, now columns 1
    // to 2 and rows 1 to 4.
    sheet->MergeCells(1, 1, 1, 3);
    EXPECT_EQ(Regions(sheet), (std::vector<Region> { { 1, 1, 1, 3 } }));
    // Counts of 0 and 0 cover a single cell, so MergeCells adds nothing.
    sheet->MergeCells(5, 5, 0, 0);
    EXPECT_EQ(Regions(sheet).size(), 1u);
}

TEST_F(MergeFixture, RegionsFollowInsertedAndDeletedColumns)
{
    // Each case starts from a region over columns 2 to 5. Inserting 2 at 4 falls inside it and
    // gives 3 + 2 = 5; deleting 3 at 0 takes column 2 along, and columns 3 to 5 slide to 0 to 2.
    // Inserting INT_MAX at 3 stops at 16381 because 2 + 16381 = 16383, the last column.
    const struct {
        const char* what;
        bool insert;
        int32_t at;
        int32_t count;
        std::optional<Region> after;
    } cases[] = {
        { "insert 3 at 1 moves it", true, 1, 3, Region { 5, 0, 3, 0 } },
        { "insert 2 at 4 widens it", true, 4, 2, Region { 2, 0, 5, 0 } },
        { "insert at 6 leaves it", true, 6, 1, Region { 2, 0, 3, 0 } },
        { "insert at its top-left moves it", true, 2, 1, Region { 3, 0, 3, 0 } },
        { "delete 2 at 3 narrows it", false, 3, 2, Region { 2, 0, 1, 0 } },
        { "delete 3 at 0 cuts its left", false, 0, 3, Region { 0, 0, 2, 0 } },
        { "delete 4 at 2 removes it", false, 2, 4, std::nullopt },
        { "delete left of it moves it", false, 0, 1, Region { 1, 0, 3, 0 } },
        { "delete INT_MAX at 4 cuts its right", false, 4, INT_MAX, Region { 2, 0, 1, 0 } },
        { "insert INT_MAX at 3 keeps it inside the grid", true, 3, INT_MAX, Region { 2, 0, 16381, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StoredWorkbook fresh { u"S" };
        Worksheet* s = fresh.Sheet(0);
        fresh.Fill(0, { { 0, 0, u"a" }, { 7, 0, u"h" } });
        s->MergeCells_(2, 0, 3, 0);
        c.insert ? s->InsertCols(c.at, c.count) : s->DeleteCols(c.at, c.count);
        EXPECT_EQ(Regions(s), c.after ? std::vector<Region> { *c.after } : std::vector<Region> {});
    }
}

TEST_F(MergeFixture, RegionsFollowRowsAndAreWalkedWithoutSkipping)
{
    book.Fill(0, { { 0, 9, u"a" } });
    sheet->MergeCells_(0, 1, 1, 1);
    sheet->MergeCells_(3, 2, 0, 0);
    sheet->MergeCells_(0, 6, 2, 2);
    // Rows 1 and 2 hold the first two regions entirely, and these are neighbours in the list: a
    // walk that stepped on after removing one would skip the other. The third moves from row 6 to
    // 4.
    sheet->DeleteRows(1, 2);
    EXPECT_EQ(Regions(sheet), (std::vector<Region> { { 0, 4, 2, 2 } }));
    // Row 5 lies inside the region's rows 4 to 6, so the region grows: 2 + 3 = 5.
    sheet->InsertRows(5, 3);
    EXPECT_EQ(Regions(sheet), (std::vector<Region> { { 0, 4, 2, 5 } }));
}

TEST_F(MergeFixture, MergeQueriesAnswerForTopLeftCoveredAndOutsideCells)
{
    book.Fill(0, { { 2, 2, u"tl" }, { 3, 3, u"covered" } });
    sheet->MergeCells(2, 2, 2, 1);
    // The region covers columns 2 to 4 and rows 2 to 3. For a covered cell the size outputs are
    // left alone, so the -9 set before the call remains; for the other cells the top-left outputs
    // are written as 0.
    const struct {
        int32_t col, row;
        bool merged, mergedExcludingTopLeft, covered;
        int32_t cols, rows, topCol, topRow;
    } cases[] = {
        { 2, 2, true, false, false, 2, 1, 0, 0 },
        { 3, 3, true, true, true, -9, -9, 2, 2 },
        { 4, 2, true, true, true, -9, -9, 2, 2 },
        { 5, 2, false, false, false, 0, 0, 0, 0 },
        { 2, 4, false, false, false, 0, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        EXPECT_EQ(sheet->IsCellMerged(c.col, c.row, false), c.merged);
        EXPECT_EQ(sheet->IsCellMerged(c.col, c.row, true), c.mergedExcludingTopLeft);
        for (int pass = 0; pass < 2; ++pass) { // the second read comes from the cell's cache
            bool covered = !c.covered;
            int32_t cols = -9, rows = -9, topCol = -1, topRow = -1;
            sheet->GetCellMergeInfo(c.col, c.row, true, &covered, &cols, &rows, &topCol, &topRow);
            EXPECT_EQ(covered, c.covered);
            EXPECT_EQ(cols, c.cols);
            EXPECT_EQ(rows, c.rows);
            EXPECT_EQ(topCol, c.topCol);
            EXPECT_EQ(topRow, c.topRow);
        }
    }
    // Unmerging clears the caches: the covered cell is free again.
    sheet->UnMergeCell(2, 2);
    bool covered = true;
    int32_t cols = -1, rows = -1;
    sheet->GetCellMergeInfo(3, 3, true, &covered, &cols, &rows, nullptr, nullptr);
    EXPECT_FALSE(covered);
    EXPECT_EQ(cols, 0);
    // Unmerging does not bring back the text that the merge emptied.
    EXPECT_TRUE(sheet->GetCell(3, 3)->IsEmpty());
    EXPECT_EQ(book.Log().Count("UnMergeCell 2,2"), 1u);
}

TEST_F(MergeFixture, CopyRepeatsRegionsAndClearingKeepsRegionsReachingIn)
{
    book.Fill(0, { { 0, 0, u"a" }, { 9, 9, u"z" } });
    sheet->MergeCells_(0, 0, 1, 1);
    // Unlike MergeCells, MergeCells_ does store a region of a single cell.
    sheet->MergeCells_(4, 4, 0, 0);
    // Only the region at (0, 0) lies in the copied block; its copy goes to the end of the list.
    sheet->CopyCells(0, 0, 5, 0, 3, 3, true);
    EXPECT_EQ(Regions(sheet), (std::vector<Region> { { 0, 0, 1, 1 }, { 4, 4, 0, 0 }, { 5, 0, 1, 1 } }));
    EXPECT_EQ(book.Log().Count("MergeCells 5,0 1,1"), 1u);

    // A block holding only the lower-right part of a region leaves it.
    sheet->MergedCellsClear(1, 1, 3, 3);
    EXPECT_EQ(Regions(sheet).size(), 3u);
    sheet->MergedCellsClear(4, 4, 4, 4);
    EXPECT_EQ(Regions(sheet), (std::vector<Region> { { 0, 0, 1, 1 }, { 5, 0, 1, 1 } }));
    EXPECT_EQ(book.Log().Count("UnMergeCell 4,4"), 1u);

    // Copied from another sheet: that sheet's regions come along.
    book.Sheet(1)->MergeCells_(0, 0, 2, 0);
    book.Sheet(1)->SetCellValue(0, 0, S(u"o").get(), nullptr);
    sheet->CopyCellsEx(book.Sheet(1), 0, 0, 0, 20, 3, 1, true);
    EXPECT_EQ(Regions(sheet).back(), (Region { 0, 20, 2, 0 }));
}

TEST_F(MergeFixture, HostileRegionsStayBoundedAndOverlapsAnswerTheFirst)
{
    book.Fill(0, { { 0, 0, u"a" }, { 5, 5, u"e" } });
    sheet->MergeCells(0, 0, 16383, 1048575);
    EXPECT_EQ(Regions(sheet), (std::vector<Region> { { 0, 0, 16383, 1048575 } }));
    EXPECT_TRUE(sheet->GetCell(5, 5)->IsEmpty());
    // The merge must not create rows for its whole area: row 5 is the last stored one, so the
    // extent stays within 6.
    EXPECT_LE(sheet->GetRowExtent(), 6);

    // The counts are cut at the grid's edge: 16383 - 3 = 16380 and 1048575 - 3 = 1048572.
    sheet->MergeCells(3, 3, INT_MAX, INT_MAX);
    EXPECT_EQ(Regions(sheet).back(), (Region { 3, 3, 16380, 1048572 }));
    // A start outside the grid or a negative count adds no region.
    sheet->MergeCells(INT_MAX, 0, 1, 1);
    sheet->MergeCells(0, 0, -4, 2);
    EXPECT_EQ(Regions(sheet).size(), 2u);

    bool covered = false;
    int32_t topCol = -1, topRow = -1;
    // (4, 4) lies in both regions; the one stored first answers.
    sheet->GetCellMergeInfo(4, 4, true, &covered, nullptr, nullptr, &topCol, &topRow);
    EXPECT_TRUE(covered);
    EXPECT_EQ(topCol, 0);
    EXPECT_EQ(topRow, 0);
}

} // namespace
} // namespace kelmo::sheettest
