// Row and column sizes, the selection, the sheet's caches and services,
// edit permissions, defined names and the workbook's load options.

#include "SpreadsheetTestSupport.h"

#include "Engine/Spreadsheet/Formula/CellFunctionContent.h"
#include "Engine/Spreadsheet/Functions/FunctionRegistry.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"
#include "Engine/Spreadsheet/SupportingWorkbook.h"
#include "Engine/Spreadsheet/WBReadContext.h"
#include "Engine/Spreadsheet/WorkbookUIInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace kelmo::sheettest {
namespace {

// A back-end that answers the permission questions as told and logs every
// question and size call.
class SvcBackEnd final : public LowLevelWorksheet {
public:
    // The test keeps this Ref while the sheet is handed the raw pointer, so it can still change
    // the answers and read the log later.
    static Ref<SvcBackEnd> Create(Worksheet* sheet) { return adoptRef(new SvcBackEnd(sheet)); }
    int32_t CanEditCells(int32_t c1, int32_t r1, int32_t c2, int32_t r2) override
    {
        return Log("edit", c1, r1, c2, r2, editAnswer);
    }
    int32_t CanDeleteCells(int32_t c1, int32_t r1, int32_t c2, int32_t r2) override
    {
        // The first block asked is the one refused when refuseFirstOnly.
        const int32_t answer = refuseFirstOnly && !calls.empty() ? 0 : deleteAnswer;
        // The answer is chosen before Log adds the entry, so the log is still empty for the first
        // question. If Log ran first, refuseFirstOnly would let the first block through as well.
        return Log("delete", c1, r1, c2, r2, answer);
    }
    int32_t CanInsertCols(int32_t col, int32_t count) override
    {
        // An insert has only a position and a count, so the last two logged numbers are 0:
        // CanInsertRows(1, 1) is logged as "insertRows 1,1 0,0".
        return Log("insertCols", col, count, 0, 0, insertAnswer);
    }
    int32_t CanInsertRows(int32_t row, int32_t count) override
    {
        return Log("insertRows", row, count, 0, 0, insertAnswer);
    }
    // Size calls have no answer to give and carry a double, so they bypass Log. std::to_string
    // writes six decimals, which is why 25.0 is expected as "25.000000".
    void SetColWidth(int32_t first, int32_t count, double size, int32_t fit) override
    {
        calls.push_back("width " + std::to_string(first) + " " + std::to_string(count) + " " + std::to_string(size)
            + " " + std::to_string(fit));
    }
    void SetHideRow(int32_t first, int32_t count, bool hidden) override
    {
        calls.push_back(
            "hideRows " + std::to_string(first) + " " + std::to_string(count) + " " + std::to_string(hidden));
    }
    // 0 allows and any other number is a refusal code that the sheet should pass on. All start at
    // 0, so a test sets only the answers it needs.
    int32_t editAnswer = 0, deleteAnswer = 0, insertAnswer = 0;
    bool refuseFirstOnly = false;
    std::vector<std::string> calls;

private:
    explicit SvcBackEnd(Worksheet* sheet) : LowLevelWorksheet(nullptr, sheet) { }
    // Writes "what a,b c,d" and returns the answer unchanged, so an override can record the
    // question and reply in one statement. Tests compare these strings exactly, so a change of
    // format breaks them.
    int32_t Log(const char* what, int32_t a, int32_t b, int32_t c, int32_t d, int32_t answer)
    {
        calls.push_back(std::string(what) + " " + std::to_string(a) + "," + std::to_string(b) + " " + std::to_string(c)
            + "," + std::to_string(d));
        return answer;
    }
};

// A workbook with the given sheets in the given order, which makes the first name sheet 0. The
// helpers take the sheet index first, then column before row, so Set(0, 1, 0, text) writes to B1
// of the first sheet.
struct SvcBook {
    Ref<Workbook> workbook = Workbook::Create();
    explicit SvcBook(std::initializer_list<const char16_t*> names = { u"Sheet1" })
    {
        for (const char16_t* name : names)
            workbook->CreateEmptyWorksheet(S(name).get());
        // Marked clean after the sheets are added, so that a later IsDirty tells only what the
        // test itself did.
        workbook->SetClean(true);
    }
    Worksheet* Sheet(uint32_t index = 0) const { return workbook->FindWorksheetByIndex(index); }
    void Set(uint32_t sheet, int32_t col, int32_t row, const char16_t* text)
    {
        Sheet(sheet)->SetCellValue(col, row, S(text).get(), nullptr);
    }
    // Values are compared as text, so a numeric result of 10 is expected as "10".
    std::string Value(uint32_t sheet, int32_t col, int32_t row)
    {
        return U8(Sheet(sheet)->GetCellValue(col, row).get());
    }
};

// ---- Sizes

TEST(SheetSizes, WithoutRecordsEveryColumnAndRowAnswersTheDefaults)
{
    SvcBook book;
    Worksheet* sheet = book.Sheet();
    // The same index serves as a column and as a row; 16383 is the last column of the grid.
    for (int32_t i : { 0, 3, 16383 }) {
        EXPECT_EQ(sheet->GetColWidth(i), 65.0);
        EXPECT_TRUE(sheet->GetColBestFit(i));
        EXPECT_FALSE(sheet->GetHideCol(i));
        EXPECT_EQ(sheet->GetRowHeight(i), 15.0);
        EXPECT_FALSE(sheet->GetRowCustomHeight(i));
    }
}

TEST(SheetSizes, ZeroWidthHidesTheRunAndKeepsItsWidths)
{
    SvcBook book;
    Worksheet* sheet = book.Sheet();
    sheet->SetColWidths(3, 2, 30.0, -1);
    // A width of 0 hides columns 3 to 5 and does not overwrite their widths. Columns 3 and 4 still
    // answer 30, and column 5, which never had a width set, answers the default 65.
    sheet->SetColWidths(3, 3, 0.0, 1);
    for (int32_t col : { 3, 4, 5 })
        EXPECT_TRUE(sheet->GetHideCol(col)) << col;
    EXPECT_EQ(sheet->GetColWidth(3), 30.0);
    EXPECT_EQ(sheet->GetColWidth(4), 30.0);
    EXPECT_EQ(sheet->GetColWidth(5), 65.0);
    EXPECT_FALSE(sheet->GetHideCol(6));
}

TEST(SheetSizes, FitFlagDecidesBestFitAndCustomWidthIsAlwaysSet)
{
    // A fit of -1 keeps the flag as it was, 1 sets it and 0 clears it. The first two rows show
    // that -1 keeps either state.
    const struct {
        bool bestFitBefore;
        int32_t fit;
        bool bestFitAfter;
    } cases[] = { { true, -1, true }, { false, -1, false }, { false, 1, true }, { true, 0, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bestFitBefore) + " fit " + std::to_string(c.fit));
        SvcBook book;
        Worksheet* sheet = book.Sheet();
        // The record is fetched before the width is set and read again afterwards, which shows
        // that the setter changes the existing record and does not put a new one in its place.
        RefPtr<WorksheetColInfo> info = sheet->GetOrCreateColInfo(2);
        info->SetBestFit(c.bestFitBefore);
        sheet->SetColWidths(2, 1, 40.0, c.fit);
        EXPECT_EQ(info->GetBestFit(), c.bestFitAfter);
        EXPECT_TRUE(info->GetCustomWidth());
        EXPECT_EQ(info->GetWidth(), 40.0);
        EXPECT_EQ(sheet->GetColBestFit(2), c.bestFitAfter);
    }
}

TEST(SheetSizes, RowHeightsTakeTheirCustomFlagFromTheFitFlag)
{
    SvcBook book;
    Worksheet* sheet = book.Sheet();
    // For rows, a fit of 1 turns the custom flag on, for both rows of the run. The 0 given to row
    // 2 below turns it off, and the -1 given to row 1 leaves it on.
    sheet->SetRowHeights(1, 2, 22.5, 1);
    EXPECT_TRUE(sheet->GetRowCustomHeight(1));
    EXPECT_TRUE(sheet->GetRowCustomHeight(2));
    EXPECT_EQ(sheet->GetRowHeight(2), 22.5);
    sheet->SetRowHeights(2, 1, 18.0, 0);
    EXPECT_FALSE(sheet->GetRowCustomHeight(2));
    sheet->SetRowHeights(1, 1, 19.0, -1);
    EXPECT_TRUE(sheet->GetRowCustomHeight(1));
}

TEST(SheetSizes, RefusedArgumentsChangeNothingAndLeaveTheSheetClean)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        int32_t first, count;
        double size;
        // The hide calls take no size, so they belong only to the cases with a bad position or
        // count. In the bad size cases the run itself is valid, and hiding it would rightly create
        // records.
        bool hideToo;
    } cases[] = {
        { "count 0", 2, 0, 20.0, true },
        { "negative count", 2, -5, 20.0, true },
        { "negative first", -1, 3, 20.0, true },
        { "first INT_MAX", INT_MAX, 1, 20.0, true },
        { "NaN", 2, 1, nan, false },
        { "infinity", 2, 1, inf, false },
        { "minus infinity", 2, 1, -inf, false },
        { "negative size", 2, 1, -3.0, false },
    };
    for (const auto& c : cases) {
        // Each case gets its own book, so records or a dirty mark left by one cannot affect the
        // next.
        SCOPED_TRACE(c.what);
        SvcBook book;
        Worksheet* sheet = book.Sheet();
        sheet->SetColWidths(c.first, c.count, c.size, 1);
        sheet->SetRowHeights(c.first, c.count, c.size, 1);
        if (c.hideToo) {
            sheet->SetHideCols(c.first, c.count, true);
            sheet->SetHideRows(c.first, c.count, true);
        }
        // GetColInfo_ and GetRow_ do not create what they look for, so null shows that no record
        // was made at index 2, where most of the runs start. The dirty check also covers the runs
        // that start elsewhere.
        EXPECT_EQ(sheet->GetColInfo_(2), nullptr);
        EXPECT_EQ(sheet->GetRow_(2), nullptr);
        EXPECT_FALSE(book.workbook->IsDirty());
    }
}

TEST(SheetSizes, ARunPastTheGridIsCutAtItsEdge)
{
    SvcBook book;
    Worksheet* sheet = book.Sheet();
    // Start plus count would overflow a 32-bit integer here. The run is cut to columns 16380 to
    // 16383, and no record appears at 16384.
    sheet->SetColWidths(16380, INT_MAX, 12.0, -1);
    EXPECT_EQ(sheet->GetColWidth(16383), 12.0);
    EXPECT_EQ(sheet->GetColInfo_(16384), nullptr);
    double width = 0;
    // The query is cut at the same edge, so it compares four columns of width 12 and reports that
    // they agree.
    EXPECT_TRUE(sheet->GetColWidths(16380, INT_MAX, &width));
    EXPECT_EQ(width, 12.0);
    // Rows are cut in the same way, with 1048575 as the last one.
    sheet->SetHideRows(1048570, INT_MAX, true);
    EXPECT_TRUE(sheet->GetHideRow(1048575));
    EXPECT_TRUE(book.workbook->IsDirty());
}

TEST(SheetSizes, SettingAllRowHeightsTouchesOnlyExistingRowsAndTheDefault)
{
    SvcBook book;
    Worksheet* sheet = book.Sheet();
    sheet->GetOrCreateRow(0);
    sheet->GetOrCreateRow(7);
    sheet->SetAllRowHeights(30.0);
    EXPECT_EQ(sheet->GetRowHeight(0), 30.0);
    EXPECT_EQ(sheet->GetRowHeight(7), 30.0);
    EXPECT_TRUE(sheet->GetRowCustomHeight(7));
    // Row 3 still has no record after the call; the 30 it answers below comes from the changed
    // default height.
    EXPECT_EQ(sheet->GetRow_(3), nullptr);
    EXPECT_EQ(sheet->GetRowHeight(3), 30.0);
    EXPECT_EQ(sheet->GetDefaultRowHeight(), 30.0);
    // Setting all heights leaves the workbook clean, unlike the run setters in the test before.
    EXPECT_FALSE(book.workbook->IsDirty());
}

TEST(SheetSizes, EqualFractionalSizesAgreeAndADifferentOneDoesNot)
{
    SvcBook book;
    Worksheet* sheet = book.Sheet();
    sheet->SetColWidths(0, 3, 10.7, -1);
    double width = 0;
    EXPECT_TRUE(sheet->GetColWidths(0, 3, &width));
    EXPECT_EQ(width, 10.7);
    // 10.7 and 10.8 have the same whole part, so a comparison that dropped the fraction would
    // wrongly call the three columns equal.
    sheet->SetColWidths(2, 1, 10.8, -1);
    EXPECT_FALSE(sheet->GetColWidths(0, 3, &width));
    // Starts as true so that the false expected below proves that the call wrote its result.
    bool hidden = true;
    EXPECT_TRUE(sheet->GetHideCols(0, 3, &hidden));
    EXPECT_FALSE(hidden);
}

TEST(SheetSizes, TheBackEndReceivesTheRunOnceWithSizeThenFit)
{
    SvcBook book;
    Worksheet* sheet = book.Sheet();
    Ref<SvcBackEnd> backEnd = SvcBackEnd::Create(sheet);
    sheet->SetLowLevelWorksheet(backEnd.get());
    sheet->SetColWidths(4, 3, 25.0, 1);
    // A height of 0 reaches the back-end as a hide call for the run, without size or fit. Both
    // setters send one call for the whole run, not one for each column or row.
    sheet->SetRowHeights(2, 2, 0.0, 1);
    EXPECT_EQ(backEnd->calls, (std::vector<std::string> { "width 4 3 25.000000 1", "hideRows 2 2 1" }));
}

// ---- Selection

TEST(SheetSelection, TheActiveCellAlwaysLiesInTheSelection)
{
    const struct {
        const char* what;
        bool withRange;
        int32_t col, row;
        // The number of areas expected after the cell is made active.
        uint32_t areas;
    } cases[] = {
        { "inside a range adds nothing", true, 3, 4, 1 },
        { "outside appends a one-cell area", true, 9, 9, 2 },
        { "on an empty selection becomes it", false, 9, 9, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SvcBook book;
        Worksheet* sheet = book.Sheet();
        if (c.withRange)
            sheet->GetSelectedCells()->AddRange(2, 2, 5, 6);
        sheet->SetActiveCell_(c.col, c.row);
        ASSERT_EQ(sheet->GetSelectedCells()->CountAreas(), c.areas);
        // The last area must hold the active cell in every case: it is the existing range, the
        // area just appended, or the first area of a selection that was empty.
        WorksheetSelectionArea* last = sheet->GetSelectedCells()->GetAreaAt(c.areas - 1);
        EXPECT_TRUE(last->Contains(c.col, c.row));
        int32_t col = -1, row = -1;
        sheet->GetActiveCell(&col, &row);
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(row, c.row);
    }
}

TEST(SheetSelection, NullEmptiesTheSelectionAndKeepsTheObject)
{
    SvcBook book;
    Worksheet* sheet = book.Sheet();
    Ref<WorksheetSelection> given = WorksheetSelection::Create();
    given->AddCell(1, 1);
    sheet->SetSelectedCells_(given.get());
    EXPECT_EQ(sheet->GetSelectedCells(), given.get());
    // Null clears the areas but does not drop the object. Whoever holds the selection, as this
    // test does through given, sees it become empty.
    sheet->SetSelectedCells_(nullptr);
    EXPECT_EQ(sheet->GetSelectedCells(), given.get());
    EXPECT_EQ(given->CountAreas(), 0u);
}

TEST(SheetSelection, AreasReportTheirKindAndOpenEnds)
{
    Ref<WorksheetSelection> selection = WorksheetSelection::Create();
    // The second argument is the last index and not a count, unlike in the size setters:
    // AddColumns(2, 4) covers columns 2, 3 and 4.
    selection->AddColumns(2, 4);
    selection->AddRows(5, 6);
    selection->AddWholeSheet();
    selection->AddCell(7, 8);
    const struct {
        // An open end is stored as INT_MAX, not as the last row or column of the grid. The type is
        // 3 for columns, 2 for rows, 5 for the whole sheet and 1 for a cell.
        int32_t left, top, right, bottom, type;
    } expected[]
        = { { 2, 0, 4, INT_MAX, 3 }, { 0, 5, INT_MAX, 6, 2 }, { 0, 0, INT_MAX, INT_MAX, 5 }, { 7, 8, 7, 8, 1 } };
    ASSERT_EQ(selection->CountAreas(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        WorksheetSelectionArea* area = selection->GetAreaAt(i);
        EXPECT_EQ(area->GetLeftCol(), expected[i].left) << i;
        EXPECT_EQ(area->GetTopRow(), expected[i].top) << i;
        EXPECT_EQ(area->GetRightCol(), expected[i].right) << i;
        EXPECT_EQ(area->GetBottomRow(), expected[i].bottom) << i;
        EXPECT_EQ(area->GetSelectionType(), expected[i].type) << i;
    }
    EXPECT_EQ(selection->GetAreaAt(4), nullptr);
    // The largest index must answer null too, so the bounds check may not wrap around.
    EXPECT_EQ(selection->GetAreaAt(UINT32_MAX), nullptr);
}

TEST(SheetSelection, PositionsOutsideTheSheetAreNotMadeActive)
{
    SvcBook book;
    Worksheet* sheet = book.Sheet();
    // A negative position and INT_MAX are both refused, although INT_MAX is a valid open end for
    // an area. A refused call neither adds an area nor moves the active cell from 0,0.
    for (auto [col, row] : { std::pair { -1, 0 }, { 0, INT_MIN }, { INT_MAX, 0 } })
        sheet->SetActiveCell_(col, row);
    EXPECT_EQ(sheet->GetSelectedCells()->CountAreas(), 0u);
    // Starting at -1 shows that the zeros below were written by GetActiveCell.
    int32_t col = -1, row = -1;
    sheet->GetActiveCell(&col, &row);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 0);
}

// ---- Caches and services

TEST(SheetServices, WithCachingOffValuesStayAndReEnablingClearsThem)
{
    SvcBook book;
    Worksheet* sheet = book.Sheet();
    book.Set(0, 0, 0, u"1");
    book.Set(0, 1, 0, u"=A1*10");
    sheet->EnableCaching(false);
    // Read once before A1 changes, so that B1 has a value that can go stale.
    EXPECT_EQ(book.Value(0, 1, 0), "10");
    // With caching off, this edit does not clear the value held for B1, so it still answers 10
    // although A1 is now 2.
    book.Set(0, 0, 0, u"2");
    EXPECT_EQ(book.Value(0, 1, 0), "10");
    // Turning caching on drops the held values, and the next read works out 2*10.
    sheet->EnableCaching(true);
    EXPECT_EQ(book.Value(0, 1, 0), "20");
}

TEST(SheetServices, ASheetOutsideAWorkbookClearsOnlyItself)
{
    Ref<Worksheet> first = Worksheet::worksheet();
    Ref<Worksheet> second = Worksheet::worksheet();
    for (Worksheet* sheet : { first.get(), second.get() }) {
        sheet->SetCellValue(0, 0, S(u"1").get(), nullptr);
        sheet->SetCellValue(1, 0, S(u"=A1+1").get(), nullptr);
        // This read fills the cache with 1+1 before the number underneath is changed to 5.
        EXPECT_EQ(U8(sheet->GetCellValue(1, 0).get()), "2");
        // Changed under the cache, without an edit's clearing.
        sheet->GetCell(0, 0)->SetNumericValue_(5, 2, 0);
    }
    // Only the first sheet is cleared, so it works out 5+1 again while the second keeps its cached
    // 2.
    first->ClearCache();
    EXPECT_EQ(U8(first->GetCellValue(1, 0).get()), "6");
    EXPECT_EQ(U8(second->GetCellValue(1, 0).get()), "2");
}

TEST(SheetServices, FindTableNamesTheSheetThatHoldsTheTable)
{
    SvcBook book({ u"One", u"Two" });
    Ref<SpreadsheetTable> table = SpreadsheetTable::Create(nullptr);
    table->Setname(S(u"Sales").get());
    table->Setref(S(u"A1:B3").get());
    // The table lies on the second sheet. A lookup from either sheet must find it and report the
    // sheet that holds it, not the one that was asked.
    book.Sheet(1)->AddTable(table.get());
    Worksheet* where = nullptr;
    EXPECT_EQ(book.Sheet(0)->FindTable(S(u"Sales").get(), &where), table.get());
    EXPECT_EQ(where, book.Sheet(1));
    where = nullptr;
    EXPECT_EQ(book.Sheet(1)->FindTable(S(u"Sales").get(), &where), table.get());
    EXPECT_EQ(where, book.Sheet(1));
    EXPECT_EQ(book.Sheet(0)->FindTable(S(u"Costs").get(), &where), nullptr);
}

TEST(SheetServices, ASharedNewFormatIsListedOnce)
{
    SvcBook book;
    Worksheet* sheet = book.Sheet();
    // Three cells share format 3 and one has format 5, so four cells must give two entries.
    for (auto [col, row] : { std::pair { 0, 0 }, { 3, 0 }, { 1, 4 } })
        sheet->GetOrCreateCell(col, row)->SetNewFormatIndex(3);
    sheet->GetOrCreateCell(2, 2)->SetNewFormatIndex(5);
    std::vector<uint32_t> used;
    sheet->GetUsedNewCellFormatIndices(used);
    // Sorted first because the order of the list is not what is tested.
    std::sort(used.begin(), used.end());
    EXPECT_EQ(used, (std::vector<uint32_t> { 3, 5 }));
}

TEST(SheetServices, DetachingWithoutABackEndKeepsTheCells)
{
    SvcBook book;
    book.Set(0, 0, 0, u"kept");
    book.Sheet()->DetachLowLevelWorksheet();
    EXPECT_EQ(book.Sheet()->GetLowLevelWorksheet(), nullptr);
    EXPECT_EQ(book.Value(0, 0, 0), "kept");
}

TEST(SheetServices, DeletingASheetTurnsReferencesToItIntoRefErrors)
{
    SvcBook book({ u"Sheet1", u"Sheet2" });
    book.Set(1, 0, 0, u"4");
    book.Set(0, 0, 0, u"=Sheet2!A1+1");
    book.Set(0, 1, 0, u"=SUM(Sheet2!A1:B2)");
    // Reading the 5 before the deletion means a cached result has to be dropped as well. The SUM
    // formula in B1 is not read until afterwards, and its range must also become a reference
    // error.
    EXPECT_EQ(book.Value(0, 0, 0), "5");
    ASSERT_TRUE(book.workbook->DeleteWorksheet(1));
    EXPECT_EQ(book.Value(0, 0, 0), "#REF!");
    EXPECT_EQ(book.Value(0, 1, 0), "#REF!");
}

TEST(SheetServices, FunctionsUsedAreListedOnceEach)
{
    SvcBook book;
    // The two formulas hold four calls but only two functions, so the list must have two entries.
    book.Set(0, 0, 0, u"=SUM(1,ABS(-2))");
    book.Set(0, 0, 1, u"=ABS(3)+SUM(4)");
    std::vector<int32_t> used;
    book.Sheet()->GetFunctionsUsed(used);
    // The expected function numbers are taken from the parsed formula and not written out here, so
    // the test does not depend on their values.
    auto* call = DynamicCast<CellFunctionContent>(book.Sheet()->GetCell(0, 0)->GetCellContent_());
    ASSERT_NE(call, nullptr);
    // The second argument of SUM(1,ABS(-2)) is the call to ABS. Outer and inner call together give
    // both expected numbers.
    auto* inner = DynamicCast<CellFunctionContent>(call->GetArguments()[1].get());
    ASSERT_NE(inner, nullptr);
    std::sort(used.begin(), used.end());
    std::vector<int32_t> expected { call->GetFunction(), inner->GetFunction() };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(used, expected);
}

// ---- Permissions

using SvcCheck = std::function<int32_t(Worksheet*)>;

// Pairs the permission checks with their names, so that one loop can run them all and name the one
// that fails. A result of 0 means allowed. A check added to this list is covered by the test below
// without further change.
std::vector<std::pair<const char*, SvcCheck>> SvcEveryCheck()
{
    return {
        { "CanEditCell", [](Worksheet* s) { return s->CanEditCell(1, 1); } },
        { "CanEditCells", [](Worksheet* s) { return s->CanEditCells(0, 0, 3, 3); } },
        { "CanEmptyCell", [](Worksheet* s) { return s->CanEmptyCell(1, 1); } },
        { "CanEmptyCells", [](Worksheet* s) { return s->CanEmptyCells(0, 0, 3, 3); } },
        { "CanEmptyCols", [](Worksheet* s) { return s->CanEmptyCols(1, 2); } },
        { "CanEmptyRows", [](Worksheet* s) { return s->CanEmptyRows(1, 2); } },
        { "CanDeleteCell", [](Worksheet* s) { return s->CanDeleteCell(1, 1, true); } },
        { "CanDeleteCells", [](Worksheet* s) { return s->CanDeleteCells(0, 0, 3, 3, false); } },
        { "CanDeleteCols", [](Worksheet* s) { return s->CanDeleteCols(1, 2); } },
        { "CanDeleteRows", [](Worksheet* s) { return s->CanDeleteRows(1, 2); } },
        { "CanInsertCols", [](Worksheet* s) { return s->CanInsertCols(1, 2); } },
        { "CanInsertRows", [](Worksheet* s) { return s->CanInsertRows(1, 2); } },
        { "CanMoveCells", [](Worksheet* s) { return s->CanMoveCells(0, 0, 5, 5, 2, 2); } },
        { "CanMoveCols", [](Worksheet* s) { return s->CanMoveCols(0, 5, 2); } },
        { "CanMoveRows", [](Worksheet* s) { return s->CanMoveRows(0, 5, 2); } },
        { "CanCopyCells", [](Worksheet* s) { return s->CanCopyCells(0, 0, 5, 5, 2, 2); } },
        { "CanCopyCols", [](Worksheet* s) { return s->CanCopyCols(0, 5, 2); } },
        { "CanCopyRows", [](Worksheet* s) { return s->CanCopyRows(0, 5, 2); } },
        { "CanFormatCell", [](Worksheet* s) { return s->CanFormatCell(1, 1); } },
        { "CanFormatCells", [](Worksheet* s) { return s->CanFormatCells(0, 0, 3, 3); } },
        { "CanFormatCols", [](Worksheet* s) { return s->CanFormatCols(1, 2); } },
        { "CanFormatRows", [](Worksheet* s) { return s->CanFormatRows(1, 2); } },
    };
}

TEST(SheetPermissions, AnUnprotectedSheetWithoutABackEndAllowsEverything)
{
    SvcBook book;
    // The flags are set but the sheet is not protected, so the checks in the list must ignore
    // them.
    book.Sheet()->HighLevelSetProtectedFlag(0x7FFF);
    for (const auto& [name, check] : SvcEveryCheck())
        EXPECT_EQ(check(book.Sheet()), 0) << name;
}

TEST(SheetPermissions, ProtectionRefusesLockedCellsAndEveryCellDeletion)
{
    SvcBook book;
    Worksheet* sheet = book.Sheet();
    // Only the cell at 1,1 is unlocked; the cell at 2,2 is refused later because cells are locked
    // unless told otherwise.
    sheet->SetCellLocked(1, 1, false);
    sheet->HighLevelSetIsProtected(true);
    // Deleting is refused even for the unlocked cell, while editing and emptying follow the lock.
    // The sheet's own refusal is 4, which keeps it apart from the codes 1 to 3 used for the
    // back-end in these tests.
    EXPECT_EQ(sheet->CanDeleteCell(1, 1, true), 4);
    EXPECT_EQ(sheet->CanEditCell(1, 1), 0);
    EXPECT_EQ(sheet->CanEmptyCell(1, 1), 0);
    EXPECT_EQ(sheet->CanEditCell(2, 2), 4);
    EXPECT_EQ(sheet->CanEmptyCell(2, 2), 4);
}

TEST(SheetPermissions, ProtectionFlagsDecideInsertsDeletesAndFormatting)
{
    SvcBook book;
    Worksheet* sheet = book.Sheet();
    Ref<SvcBackEnd> backEnd = SvcBackEnd::Create(sheet);
    // A 2 can only come from the back-end and a 4 only from the sheet's protection, so each result
    // shows who refused.
    backEnd->insertAnswer = 2;
    sheet->SetLowLevelWorksheet(backEnd.get());
    // Position and count: this unlocks rows 3 and 4, and the next line columns 3 and 4. Refusals
    // for them below therefore come from the flags, not from locked cells.
    sheet->SetRowsLocked(3, 2, false);
    sheet->SetColsLocked(3, 2, false);
    sheet->HighLevelSetIsProtected(true);

    // A set bit refuses its action. This one stops column inserts before the back-end is asked,
    // while row inserts go through to it, so the log holds only the row question.
    sheet->HighLevelSetProtectedFlag(0x0100);
    EXPECT_EQ(sheet->CanInsertCols(1, 1), 4);
    EXPECT_EQ(sheet->CanInsertRows(1, 1), 2);
    EXPECT_EQ(backEnd->calls, (std::vector<std::string> { "insertRows 1,1 0,0" }));

    // This bit refuses deleting rows, even unlocked ones. Deleting the unlocked columns 3 and 4
    // still passes; 0x0020 is the bit that refuses that.
    sheet->HighLevelSetProtectedFlag(0x0010);
    EXPECT_EQ(sheet->CanDeleteRows(3, 2), 4);
    EXPECT_EQ(sheet->CanDeleteCols(3, 2), 0);
    sheet->HighLevelSetProtectedFlag(0x0020);
    EXPECT_EQ(sheet->CanDeleteCols(3, 2), 4);

    sheet->HighLevelSetProtectedFlag(0x0400);
    EXPECT_EQ(sheet->CanFormatCols(3, 1), 0);
    // 0x0400 left column formatting alone, but 0x0800 refuses it. Under 0x0800 a single cell is
    // refused too, although its row and column are unlocked.
    sheet->HighLevelSetProtectedFlag(0x0800);
    EXPECT_EQ(sheet->CanFormatCols(3, 1), 4);
    EXPECT_EQ(sheet->CanFormatCell(3, 3), 4);
}

TEST(SheetPermissions, AMoveAnswersTheSourceRefusalWithoutAskingAboutTheTarget)
{
    SvcBook book;
    Worksheet* sheet = book.Sheet();
    Ref<SvcBackEnd> backEnd = SvcBackEnd::Create(sheet);
    backEnd->deleteAnswer = 1;
    backEnd->refuseFirstOnly = true;
    sheet->SetLowLevelWorksheet(backEnd.get());
    // The source is 2 columns by 3 rows from 0,0, which gives the block 0,0 to 1,2. It is asked
    // about as a deletion. The back-end would allow a second question, so the single log entry
    // shows that the refusal ended the check.
    EXPECT_EQ(sheet->CanMoveCells(0, 0, 10, 10, 2, 3), 1);
    EXPECT_EQ(backEnd->calls, (std::vector<std::string> { "delete 0,0 1,2" }));
}

TEST(SheetPermissions, DeletingCellsAsksAboutTheCellsThatWouldShift)
{
    SvcBook book;
    Worksheet* sheet = book.Sheet();
    Ref<SvcBackEnd> backEnd = SvcBackEnd::Create(sheet);
    sheet->SetLowLevelWorksheet(backEnd.get());
    // With true the cells below move up, so after the block itself the sheet asks about columns 1
    // to 3 from row 5 to the open end.
    sheet->CanDeleteCells(1, 2, 3, 4, true);
    // With false the cells to the right move left, so the second question covers rows 2 to 4 from
    // column 4 onwards.
    sheet->CanDeleteCells(1, 2, 3, 4, false);
    // 5 plus INT_MAX would overflow; the end is held at INT_MAX. The rows reach the open end
    // already, so one question is enough.
    sheet->CanDeleteRows(5, INT_MAX);
    EXPECT_EQ(backEnd->calls,
        (std::vector<std::string> { "delete 1,2 3,4", "delete 1,5 3,2147483647", "delete 1,2 3,4",
            "delete 4,2 2147483647,4", "delete 0,5 2147483647,2147483647" }));
}

TEST(SheetPermissions, BackEndRefusalsComeThroughAsTheirCodes)
{
    for (int32_t code : { 1, 2, 3 }) {
        SvcBook book;
        Worksheet* sheet = book.Sheet();
        Ref<SvcBackEnd> backEnd = SvcBackEnd::Create(sheet);
        backEnd->editAnswer = backEnd->deleteAnswer = backEnd->insertAnswer = code;
        sheet->SetLowLevelWorksheet(backEnd.get());
        EXPECT_EQ(sheet->CanEditCell(0, 0), code);
        EXPECT_EQ(sheet->CanEmptyRows(0, 1), code);
        EXPECT_EQ(sheet->CanDeleteCols(0, 1), code);
        EXPECT_EQ(sheet->CanInsertRows(0, 1), code);
        // The back-end's refusals do not apply to formatting, so this is allowed whatever the
        // code.
        EXPECT_EQ(sheet->CanFormatCell(0, 0), 0);
    }
}

TEST(SheetPermissions, RunsToTheOpenEndAndNegativeStartsAreJudgedWithoutWalkingThem)
{
    SvcBook book;
    Worksheet* sheet = book.Sheet();
    sheet->SetCellValue(2, 2, S(u"x").get(), nullptr);
    // Unlocks columns 5 to 7. Emptying just those is allowed further down, while runs that also
    // take in locked columns are refused.
    sheet->SetColsLocked(5, 3, false);
    sheet->HighLevelSetIsProtected(true);
    EXPECT_EQ(sheet->CanDeleteRows(0, INT_MAX), 4);
    EXPECT_EQ(sheet->CanEmptyCols(0, INT_MAX), 4);
    EXPECT_EQ(sheet->CanEditCells(0, 0, INT_MAX, INT_MAX), 4);
    EXPECT_EQ(sheet->CanEmptyCols(5, 3), 0);
    // Extreme starts and counts must neither overflow nor be stepped through cell by cell, which
    // would take far too long. Protected, the answer is 4; the same arguments without protection
    // give 0.
    EXPECT_EQ(sheet->CanMoveCells(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX), 4);
    sheet->HighLevelSetIsProtected(false);
    EXPECT_EQ(sheet->CanMoveCells(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX), 0);
}

TEST(SheetPermissions, PerformingAnActionLooksAtTheFlagsEvenUnprotected)
{
    SvcBook book;
    Worksheet* sheet = book.Sheet();
    sheet->HighLevelSetProtectedFlag(0x0008);
    EXPECT_FALSE(sheet->IsProtected());
    // Unlike the checks above, CanPerformAction reads the flag bits without looking at the
    // protected state. 0x0008 is set and so refused, while 0x0004 is not set and passes.
    EXPECT_FALSE(sheet->CanPerformAction(0x0008));
    EXPECT_TRUE(sheet->CanPerformAction(0x0004));
}

// ---- Names and options

TEST(SheetNames, LocalNamesMatchTheirSheetOnlyAndCaseDoesNotMatter)
{
    // The last argument is the index of the sheet the name belongs to; -1 in the next line makes a
    // name that matches on every sheet.
    Ref<DefinedName> local = DefinedName::Create(S(u"Total").get(), S(u"=1").get(), 1);
    Ref<DefinedName> global = DefinedName::Create(S(u"Rate").get(), S(u"=2").get(), -1);
    EXPECT_TRUE(local->Match(S(u"Total").get(), 1));
    EXPECT_TRUE(local->Match(S(u"TOTAL").get(), 1));
    EXPECT_FALSE(local->Match(S(u"Total").get(), 0));
    for (int32_t sheet : { 0, 1, 7 })
        EXPECT_TRUE(global->Match(S(u"rate").get(), sheet)) << sheet;
    // The whole name has to match, so "Rate" does not answer for "Rates".
    EXPECT_FALSE(global->Match(S(u"Rates").get(), 0));
}

TEST(SheetNames, AnUnparsableNameGivesNullEveryTime)
{
    SvcBook book;
    Ref<DefinedName> name = DefinedName::Create(S(u"Bad").get(), S(u"=1+*").get(), -1);
    EXPECT_EQ(name->ParseCellContent(book.Sheet()), nullptr);
    // Asked a second time because a failed parse must not leave anything behind that a later call
    // would return.
    EXPECT_EQ(name->ParseCellContent(book.Sheet()), nullptr);
}

TEST(SheetNames, AFileFormulaParsesWhateverTheLocaleListSeparator)
{
    LocaleScope locale;
    // The list separator is set to ';' while the definition below separates its arguments with a
    // comma. A defined name holds its formula in file form, so it must parse all the same.
    MobileHelper::SetLocaleSettings(u'.', u'-', u',', u'.', u';');
    BNFHelper::Reset();
    SvcBook book;
    Ref<DefinedName> name = DefinedName::Create(S(u"Two").get(), S(u"=SUM(1,1)").get(), -1);
    EXPECT_NE(name->ParseCellContent(book.Sheet()), nullptr);
}

TEST(SheetNames, ALocalNameFollowsItsSheetWhenSheetsMove)
{
    SvcBook book({ u"A", u"B", u"C" });
    book.workbook->AddDefinedName(S(u"OnB").get(), S(u"=1").get(), 1);
    book.workbook->AddDefinedName(S(u"OnC").get(), S(u"=2").get(), 2);
    // Moving C to the front shifts A from 0 to 1 and B from 1 to 2. The local index of each name
    // has to follow its sheet, or OnB would end up on A.
    ASSERT_TRUE(book.workbook->MoveWorksheet(2, 0));
    // C, A, B now.
    EXPECT_EQ(book.workbook->GetDefinedName(0)->GetLocalSheetIndex(), 2);
    EXPECT_EQ(book.workbook->GetDefinedName(1)->GetLocalSheetIndex(), 0);
    // Lookups use the new positions: C is found at 0, and index 1 is now A, where OnB must not be
    // found.
    EXPECT_EQ(book.workbook->FindDefinedName(S(u"OnC").get(), 0), book.workbook->GetDefinedName(1));
    EXPECT_EQ(book.workbook->FindDefinedName(S(u"OnB").get(), 1), nullptr);
}

TEST(SheetNames, LoadOptionsSupportingWorkbooksAndReadContextStartAsStated)
{
    Ref<WorkbookUIInfo> info = WorkbookUIInfo::Create();
    for (uint32_t field : { info->m_uiSelectedTab, info->m_uiRowOffset, info->m_uiColOffset, info->m_uiSelRowTop,
             info->m_uiSelRowBottom, info->m_uiSelColLeft, info->m_uiSelColRight })
        EXPECT_EQ(field, 0u);
    EXPECT_FALSE(info->m_bForGoogle);
    EXPECT_TRUE(info->m_bSupportPasswordProtection);
    EXPECT_TRUE(info->m_bSetCleanOnSave);
    EXPECT_EQ(info->GetPassword(), nullptr);

    // Only the address matters here; it is handed back as given and compared.
    int record = 0;
    std::vector<Ref<SupportingWorkbook>> books { SupportingWorkbook::Create(&record) };
    EXPECT_TRUE(books[0]->IsSelf());
    EXPECT_EQ(books[0]->GetSupBook(), &record);
    EXPECT_TRUE(SupportingWorkbook::IsSelfAt(books, 0));
    // An index past the end or below zero answers false and must not read outside the list.
    EXPECT_FALSE(SupportingWorkbook::IsSelfAt(books, 1));
    EXPECT_FALSE(SupportingWorkbook::IsSelfAt(books, -1));

    SvcBook book({ u"Data" });
    Ref<WBReadContext> context = WBReadContext::Create(book.workbook.get(), 21);
    EXPECT_EQ(context->GetVersion(), 21);
    EXPECT_EQ(context->FindWorksheetByName(S(u"Data").get()), book.Sheet());
    EXPECT_EQ(context->FindWorksheetByName(S(u"Missing").get()), nullptr);
    // A context made without a workbook has no sheets to search, so a lookup answers null.
    EXPECT_EQ(WBReadContext::Create(nullptr, 22)->FindWorksheetByName(S(u"Data").get()), nullptr);
}

} // namespace
} // namespace kelmo::sheettest
