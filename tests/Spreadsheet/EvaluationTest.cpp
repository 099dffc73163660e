// Lazy evaluation, circular references, deep chains and cache clearing, on
// hand-built content trees (the formula grammar comes with the formula
// engine).

#include "SpreadsheetTestSupport.h"

#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <gtest/gtest.h>

namespace kelmo::sheettest {
namespace {

struct EvaluationFixture : ::testing::Test {
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Sheet1").get());
};

TEST_F(EvaluationFixture, SelfReferenceShowsCircular)
{
    RefPtr<Cell> cell = sheet->GetOrCreateCell(0, 0);
    cell->SetContent(adoptRef(new TestRefContent(cell.get())).get(), true);
    EXPECT_EQ(cell->GetCellType_(), 7);
    EXPECT_EQ(cell->GetErrorValue_(), 100);
    EXPECT_EQ(U8(cell->GetValueString().get()), "#CIRC!");
}

TEST_F(EvaluationFixture, TwoCellCycleAndItsNeighbours)
{
    RefPtr<Cell> a = sheet->GetOrCreateCell(0, 0);
    RefPtr<Cell> b = sheet->GetOrCreateCell(0, 1);
    RefPtr<Cell> c = sheet->GetOrCreateCell(0, 2);
    a->SetContent(adoptRef(new TestRefContent(b.get())).get(), true);
    b->SetContent(adoptRef(new TestRefContent(a.get())).get(), true);
    c->SetNumericValue_(4, 2, 0);
    EXPECT_EQ(U8(a->GetValueString().get()), "#CIRC!");
    EXPECT_EQ(U8(c->GetValueString().get()), "4");
}

TEST_F(EvaluationFixture, ValuesAreEvaluatedOnceUntilTheNextEdit)
{
    RefPtr<Cell> source = sheet->GetOrCreateCell(0, 0);
    source->SetNumericValue_(2, 2, 0);
    RefPtr<Cell> formula = sheet->GetOrCreateCell(1, 0);
    int32_t evaluations = 0;
    formula->SetContent(adoptRef(new TestRefContent(source.get(), &evaluations)).get(), true);
    EXPECT_EQ(formula->GetNumberValue_(nullptr), 2);
    EXPECT_EQ(U8(formula->GetValueString().get()), "2");
    EXPECT_EQ(formula->GetCellType_(), 2);
    EXPECT_EQ(evaluations, 1);
    // Any edit of the workbook clears every cached value; the formula then
    // reads the new value.
    sheet->SetCellNumericValue(0, 0, 5, 2, 0);
    EXPECT_EQ(U8(formula->GetValueString().get()), "5");
    EXPECT_EQ(evaluations, 2);
}

TEST_F(EvaluationFixture, CachingOffKeepsValuesUntilItIsOnAgain)
{
    RefPtr<Cell> source = sheet->GetOrCreateCell(0, 0);
    source->SetNumericValue_(1, 2, 0);
    RefPtr<Cell> formula = sheet->GetOrCreateCell(1, 0);
    formula->SetContent(adoptRef(new TestRefContent(source.get())).get(), true);
    // Switching off clears the caches once, while still on.
    EXPECT_TRUE(sheet->EnableCaching(false));
    EXPECT_EQ(formula->GetNumberValue_(nullptr), 1);
    sheet->DoSetCellNumericValue(0, 0, 9, 2, 0, true);
    EXPECT_EQ(formula->GetNumberValue_(nullptr), 1);
    EXPECT_FALSE(sheet->EnableCaching(true));
    EXPECT_EQ(formula->GetNumberValue_(nullptr), 9);
}

TEST_F(EvaluationFixture, HundredThousandDeepChainEvaluatesWithoutDeepRecursion)
{
    // A1 holds 1; each next row reads the row above. Evaluating the last one
    // first evaluates the whole chain, deepest first.
    constexpr int32_t kDepth = 100000;
    sheet->EnableCaching(false);
    sheet->DoSetCellNumericValue(0, 0, 1, 2, 0, true);
    for (int32_t row = 1; row < kDepth; ++row) {
        RefPtr<Cell> cell = sheet->GetOrCreateCell(0, row);
        cell->SetContent(adoptRef(new TestRefContent(sheet->GetCell(0, row - 1))).get(), true);
    }
    sheet->EnableCaching(true);
    Cell* last = sheet->GetCell(0, kDepth - 1);
    EXPECT_EQ(last->GetNumberValue_(nullptr), 1);
    EXPECT_EQ(U8(last->GetValueString().get()), "1");
    // Clearing every cache of the chain is one step, and the chain evaluates
    // again.
    sheet->SetCellNumericValue(0, 0, 3, 2, 0);
    EXPECT_EQ(last->GetNumberValue_(nullptr), 3);
}

TEST_F(EvaluationFixture, HundredThousandLongCycleEndsAsCircular)
{
    constexpr int32_t kDepth = 100000;
    sheet->EnableCaching(false);
    for (int32_t row = 0; row < kDepth; ++row)
        sheet->GetOrCreateCell(0, row);
    for (int32_t row = 0; row < kDepth; ++row) {
        Cell* target = sheet->GetCell(0, (row + 1) % kDepth);
        sheet->GetCell(0, row)->SetContent(adoptRef(new TestRefContent(target)).get(), true);
    }
    sheet->EnableCaching(true);
    EXPECT_EQ(sheet->GetCell(0, 0)->GetErrorValue_(), 100);
}

TEST_F(EvaluationFixture, DeepContentTreeClearsAndTearsDownIteratively)
{
    RefPtr<CellContentBase> tree = adoptRef(new CellNumberContent(nullptr, 1, false));
    for (int32_t i = 0; i < 100000; ++i)
        tree = adoptRef(new TestWrapContent(std::move(tree)));
    RefPtr<Cell> cell = sheet->GetOrCreateCell(0, 0);
    cell->SetContent(tree.get(), true);
    tree = nullptr;
    cell->ClearCache_();
    // Emptying the cell releases the whole tree.
    sheet->EmptyCell(0, 0, 0);
    EXPECT_EQ(sheet->GetCell(0, 0), nullptr);
}

} // namespace
} // namespace kelmo::sheettest
