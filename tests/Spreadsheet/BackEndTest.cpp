// The back-end interface through the recording fake: lazy values, formula
// update counts, shared formula splitting, mirroring order and the reader
// paths that send nothing.

#include "SpreadsheetTestSupport.h"

#include <gtest/gtest.h>

namespace kelmo::sheettest {
namespace {

// Members initialise in declaration order, so backed must stay above sheet, which borrows its
// pointer from it.
struct BackEndFixture : ::testing::Test {
    BackedWorkbook backed { u"Sheet1" };
    Worksheet* sheet = backed.Sheet(0);

    // A cell as a reader makes it: a back-end cell and nothing else.
    FakeLowLevelCell* ReaderCell(int32_t col, int32_t row)
    {
        Ref<Cell> cell = Cell::Create(sheet);
        sheet->SetCell(col, row, cell.get());
        Ref<FakeLowLevelCell> lowLevel
            = FakeLowLevelCell::Create(backed.LowLevel(0), cell.get(), &backed.modifier->log);
        // The local references end with this function, so the returned raw pointer stays usable
        // only while the cell in the sheet holds its back-end cell.
        cell->SetLowLevelCell(lowLevel.get());
        return lowLevel.get();
    }
};

TEST_F(BackEndFixture, ValueIsTakenOnFirstAccessOnly)
{
    FakeLowLevelCell* lowLevel = ReaderCell(1, 1);
    lowLevel->m_number = 7;
    Cell* cell = sheet->GetCell(1, 1);
    EXPECT_FALSE(cell->IsFormula());
    // Neither placing the cell nor asking IsFormula has logged a call, so the 7 is still only in
    // the back end.
    EXPECT_TRUE(backed.Calls().empty());
    EXPECT_EQ(U8(sheet->GetCellValue(1, 1).get()), "7");
    EXPECT_EQ(U8(cell->GetEditString().get()), "7");
    // Reading again after the cache is cleared must still give 7 with the setup count at one: the
    // taken value lives in the cell, not in the cache.
    sheet->ClearCache();
    EXPECT_EQ(cell->GetNumberValue_(nullptr), 7);
    EXPECT_EQ(backed.modifier->log.Count("SetupCellFromLowLevelCell"), 1u);
}

TEST_F(BackEndFixture, RaisedUpdateCountReparsesOnceAndSurvivesWrapAround)
{
    FakeLowLevelCell* lowLevel = ReaderCell(0, 0);
    lowLevel->m_formula = "5";
    // Both counts start equal, yet the first access below still parses "5", because the cell has
    // no content so far.
    lowLevel->m_updateCount = 1;
    lowLevel->m_ulCachedFormulaUpdateCount = 1;
    Cell* cell = sheet->GetCell(0, 0);
    EXPECT_TRUE(cell->IsFormula());
    EXPECT_EQ(cell->GetNumberValue_(nullptr), 5);
    EXPECT_EQ(U8(cell->GetEditString().get()), "=5");
    struct Step {
        uint32_t count;
        const char* formula;
        double value;
    };
    // The step from 0xFFFFFFFF to 0 lowers the count, so a test for "greater than the cached
    // count" would miss it; any difference has to trigger the parse.
    const Step steps[] = { { 2, "8", 8 }, { 0xFFFFFFFFu, "9", 9 }, { 0, "11", 11 } };
    size_t parses = backed.modifier->log.Count("SetupCellFromLowLevelFormula");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.count);
        lowLevel->m_updateCount = step.count;
        lowLevel->m_formula = step.formula;
        EXPECT_EQ(cell->GetNumberValue_(nullptr), step.value);
        // The second read must reuse the parsed result: parses grows by one per step although the
        // value is read twice.
        EXPECT_EQ(cell->GetNumberValue_(nullptr), step.value);
        EXPECT_EQ(backed.modifier->log.Count("SetupCellFromLowLevelFormula"), ++parses);
    }
}

TEST_F(BackEndFixture, SharedFormulaIsSplitBeforeItsAnchorChanges)
{
    RecordingLowLevelWorksheet* lowLevel = backed.LowLevel(0);
    for (int32_t row = 0; row < 3; ++row) {
        Ref<FormulaInfo> info = FormulaInfo::Create();
        // The three records form one group with its master at 0,0, and only that anchor's record
        // carries the range A1:A3.
        info->Settype(3);
        info->SetmasterCol(0);
        info->SetmasterRow(0);
        if (row == 0)
            info->Setref(S(u"A1:A3").get());
        lowLevel->m_formulas[{ 0, row }] = info.get();
        RefPtr<Cell> cell = sheet->GetOrCreateCell(0, row);
        // Rows 0 to 2 hold 10, 11 and 12, so the values 11 and 12 in the expected calls identify
        // the two members below the anchor.
        cell->SetContent(adoptRef(new CellNumberContent(nullptr, row + 10, false)).get(), true);
    }
    // A cell of another group inside the range is left alone.
    Ref<FormulaInfo> other = FormulaInfo::Create();
    other->Settype(3);
    other->SetmasterCol(5);
    lowLevel->m_formulas[{ 0, 1 }]->SetmasterRow(0);
    backed.Calls().clear();
    sheet->SetCellValue(0, 0, S(u"9").get(), nullptr);
    // Order matters here: the members get records of their own while the group still exists, then
    // the group is deleted, and only then does the anchor take its 9.
    EXPECT_EQ(backed.Calls(),
        (std::vector<std::string> { "SetCellFormulaInfo 0,1 11", "SetCellFormulaInfo 0,2 12", "DeleteSharedFormula 0,0",
            "SetCellValue 0,0 9", "UnMergeCell 0,0" }));
    EXPECT_EQ((lowLevel->m_formulas[{ 0, 2 }]->Gettype()), 0);
    // A member that is not the anchor does not split the group.
    backed.Calls().clear();
    // This record names column 5 as its master column, so the cell at 0,3 is not the anchor of its
    // group.
    lowLevel->m_formulas[{ 0, 3 }] = other.get();
    sheet->SetCellValue(0, 3, S(u"1").get(), nullptr);
    EXPECT_EQ(backed.modifier->log.Count("DeleteSharedFormula"), 0u);
}

TEST_F(BackEndFixture, EachEditIsMirroredOnceInOrder)
{
    sheet->SetCellValue(2, 1, S(u"hello").get(), nullptr);
    sheet->SetCellNumericValue(3, 1, 4, 2, 0);
    sheet->EmptyCell(2, 1, 0);
    // Cell 2,1 is already empty by now, so of the two edited cells only 3,1 is sent as "none",
    // followed by a single EmptiedCells for the whole range.
    sheet->EmptyCells(0, 0, 5, 5, 3);
    EXPECT_EQ(backed.Calls(),
        (std::vector<std::string> { "SetCellValue 2,1 hello", "UnMergeCell 2,1", "SetCellValue 3,1 4",
            "UnMergeCell 3,1", "SetCellValue 2,1 none", "ClearCellFormat 2,1", "EmptiedCells 2,1 2,1",
            "SetCellValue 3,1 none", "EmptiedCells 0,0 5,5" }));
}

TEST_F(BackEndFixture, ReaderAndSkipFlagsSendNothing)
{
    sheet->EnableCaching(false);
    // The final true on each of these Do calls is what keeps the edit from being mirrored; the
    // plain calls in the test above do log.
    sheet->DoSetCellValue(0, 0, S(u"12").get(), nullptr, -1, 0, true);
    sheet->DoSetCellNumericValue(1, 0, 3, 2, 0, true);
    sheet->DoEmptyCells(0, 0, 1, 0, 0, true);
    sheet->DoSetFrozenState(1, 1, 0, 0, true);
    backed.workbook->DoCreateWorksheet(S(u"Loaded").get(), true);
    sheet->EnableCaching(true);
    EXPECT_TRUE(backed.Calls().empty());
}

TEST_F(BackEndFixture, DetachDropsTheBackEndEverywhere)
{
    // The 3 is set but not read before the detach, which is why no content is left to find at the
    // end.
    ReaderCell(0, 0)->m_number = 3;
    backed.workbook->DetachLowLevelWorkbook();
    EXPECT_EQ(sheet->GetLowLevelWorksheet(), nullptr);
    EXPECT_EQ(sheet->GetCell(0, 0)->GetLowLevelCell(), nullptr);
    EXPECT_FALSE(backed.workbook->Use1904DateSystem());
    // The value was never taken: the cell stays without content.
    EXPECT_EQ(sheet->GetCell(0, 0)->GetCellContent_(), nullptr);
}

} // namespace
} // namespace kelmo::sheettest
