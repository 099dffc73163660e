// Sorting blocks of a sheet: the type order, the block's bounds, several
// keys, references of moved formulas, the back-end's order, and keys that
// are no strict order by themselves (NaN, collation ties) or that start
// another sort while theirs runs.

#include "SpreadsheetTestSupport.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/ShiftReferencesContext.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/Unicode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using sheettest::S;
using sheettest::U8;

// A back-end sheet that records the orders it is handed.
class OrderRecordingSheet final : public LowLevelWorksheet {
public:
    // The constructor is private, so a recorder starts out owned by a Ref: adoptRef takes over the
    // first reference instead of adding one.
    static Ref<OrderRecordingSheet> Create(Worksheet* sheet) { return adoptRef(new OrderRecordingSheet(sheet)); }
    void RearrangeRows(
        const std::vector<int32_t>& order, int32_t col1, int32_t row1, int32_t col2, int32_t row2) override
    {
        // The order is copied into the record, so a test can still read it after the sort has
        // returned.
        calls.push_back({ true, order, col1, row1, col2, row2 });
    }
    void RearrangeCols(
        const std::vector<int32_t>& order, int32_t col1, int32_t row1, int32_t col2, int32_t row2) override
    {
        calls.push_back({ false, order, col1, row1, col2, row2 });
    }
    struct Call {
        // True for a call of RearrangeRows, false for one of RearrangeCols.
        bool rows;
        // Entry i is the old index of the line that ends up at place i of the block. Indexes count
        // from the start of the sheet, not of the block.
        std::vector<int32_t> order;
        // The block's bounds, first and last line both included.
        int32_t col1, row1, col2, row2;
    };
    // Calls in the order they came. Undoing a sort adds one too, so the undo test finds the sort
    // at 0 and its undo at 1.
    std::vector<Call> calls;

private:
    explicit OrderRecordingSheet(Worksheet* sheet) : LowLevelWorksheet(nullptr, sheet) { }
};

// A formula stand-in that refers to one cell by a relative reference and
// shows it as "Cn" (row n, 1-based; the cell puts "=" before it): a copy moves it by the copy's shift.
class RelativeRowContent final : public CellValueContentBase {
public:
    explicit RelativeRowContent(int32_t row) : CellValueContentBase(nullptr), m_row(row) { }
    // 2 is the type of a number, the same value the NaN test looks for when it picks out number
    // cells.
    int32_t DoGetCellType(CellContext*, CellStack*) override { return 2; }
    double DoGetNumberValue(CellContext*, CellStack*, WorksheetError*) override { return m_row; }
    RefPtr<String> DoGetEditString(bool) const override { return S((u"C" + Digits(m_row + 1)).c_str()); }
    // Only the row shift counts, as the column shown is fixed. A formula on row 1 showing C2 that
    // moves to row 0 gets a shift of -1 and then shows C1.
    void ShiftReferences(ShiftReferencesContext* context) override { m_row += context->GetShiftY(); }

private:
    static std::u16string Digits(int32_t n)
    {
        // to_string gives plain ASCII digits and perhaps a minus sign, so widening char by char is
        // a correct conversion to UTF-16.
        std::string text = std::to_string(n);
        return std::u16string(text.begin(), text.end());
    }
    int32_t m_row;
};

// A number whose type query starts a sort of another sheet the first time
// it is asked.
class SortingNumberContent final : public CellValueContentBase {
public:
    // With a null sheet this is an ordinary number; the test gives a sheet to just one of its
    // three cells.
    SortingNumberContent(double value, Worksheet* other) : CellValueContentBase(nullptr), m_value(value), m_other(other)
    {
    }
    int32_t DoGetCellType(CellContext*, CellStack*) override
    {
        if (m_other) {
            // The pointer is cleared before the inner sort starts, so a further type query, even
            // one made during that sort, returns 2 at once and starts nothing.
            Worksheet* other = std::exchange(m_other, nullptr);
            // The inner sort is descending while the outer one is ascending. If the two shared
            // their direction or keys, one of the results would come out in the wrong order.
            EXPECT_TRUE(other->SortRangeByCol(0, 0, 0, 2, 0, false));
        }
        return 2;
    }
    double DoGetNumberValue(CellContext*, CellStack*, WorksheetError*) override { return m_value; }

private:
    double m_value;
    // Not owned, and null once the sort has been started.
    Worksheet* m_other;
};

// The new sheet is looked up at the last index, which relies on the workbook adding sheets at the
// end. The result is a plain pointer, so callers keep the workbook in a Ref beside it.
Worksheet* AddSheet(Workbook& workbook, const char16_t* name)
{
    workbook.CreateEmptyWorksheet(S(name).get());
    return workbook.FindWorksheetByIndex(workbook.GetWorksheetCount() - 1);
}

// A null text leaves the cell missing instead of creating an empty one, which lets a table of
// values describe gaps.
void Put(Worksheet& sheet, int32_t col, int32_t row, const char16_t* text)
{
    if (text)
        sheet.SetCellValue(col, row, S(text).get(), nullptr);
}

// Reads the displayed values from row1 to row2, both included. A missing cell gives an empty
// string, so gaps show up in the comparison.
std::vector<std::string> Column(Worksheet& sheet, int32_t col, int32_t row1, int32_t row2)
{
    std::vector<std::string> values;
    for (int32_t r = row1; r <= row2; ++r)
        values.push_back(U8(sheet.GetCellValue(col, r).get()));
    return values;
}

// The row comes first here and then the columns, unlike the cell calls, which take the column
// first.
std::vector<std::string> Row(Worksheet& sheet, int32_t row, int32_t col1, int32_t col2)
{
    std::vector<std::string> values;
    for (int32_t c = col1; c <= col2; ++c)
        values.push_back(U8(sheet.GetCellValue(c, row).get()));
    return values;
}

// Ascending puts numbers first, then texts, logical values and errors. Descending turns that
// around but leaves the empty key at the end, so the second list is not simply the first one
// reversed.
TEST(WorksheetSort, MixedTypesFollowTheTypeOrderWithEmptyCellsLastBothWays)
{
    const char16_t* column[] = { u"3", u"apple", u"TRUE", u"#DIV/0!", nullptr, u"1" };
    struct Case {
        const char* what;
        bool ascending;
        std::vector<std::string> expected;
    } cases[] = {
        { "ascending", true, { "1", "3", "apple", "TRUE", "#DIV/0!", "" } },
        { "descending", false, { "#DIV/0!", "TRUE", "apple", "3", "1", "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each direction gets its own workbook, so the descending case starts from the mixed order
        // and not from the ascending result.
        Ref<Workbook> workbook = Workbook::Create();
        Worksheet* sheet = AddSheet(*workbook, u"S");
        for (int32_t r = 0; r < 6; ++r)
            Put(*sheet, 0, r, column[r]);
        // Row 4 has a cell beside its empty key: the row moves as a whole.
        Put(*sheet, 1, 4, u"beside the empty key");
        // The arguments are first column, first row, last column, last row, then the key and the
        // direction. The block is two columns wide so that the neighbour of the empty key moves
        // too.
        EXPECT_TRUE(sheet->SortRangeByCol(0, 0, 1, 5, 0, c.ascending));
        EXPECT_EQ(Column(*sheet, 0, 0, 5), c.expected);
        EXPECT_EQ(U8(sheet->GetCellValue(1, 5).get()), "beside the empty key");
        EXPECT_EQ(sheet->GetCell(0, 5), nullptr) << "a missing cell stays missing";
    }
}

// Each case stays within one type and has no equal values, so the descending result must be the
// exact reverse of the ascending one.
TEST(WorksheetSort, CellComparisonsWithinEachType)
{
    struct Case {
        const char* what;
        std::vector<const char16_t*> values;
        std::vector<std::string> ascending;
    } cases[] = {
        { "numbers by value", { u"10", u"-2", u"2.5" }, { "-2", "2.5", "10" } },
        { "logical values false first", { u"TRUE", u"FALSE" }, { "FALSE", "TRUE" } },
        // #NULL! is 1, #DIV/0! 2, #N/A 7: the lower code is the greater.
        { "errors by code, lower last", { u"#NULL!", u"#N/A", u"#DIV/0!" }, { "#N/A", "#DIV/0!", "#NULL!" } },
        { "texts by collation, case after", { u"b", u"B", u"a" }, { "a", "b", "B" } },
    };
    // The place of B after b depends on the collator, so the locale is fixed for all cases instead
    // of taken from the machine.
    Unicode::SetCollationLocale("en_US");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Workbook> workbook = Workbook::Create();
        Worksheet* sheet = AddSheet(*workbook, u"S");
        // Block bounds are inclusive, so three values give a last row of 2.
        const int32_t last = int32_t(c.values.size()) - 1;
        for (int32_t r = 0; r <= last; ++r)
            Put(*sheet, 0, r, c.values[size_t(r)]);
        ASSERT_TRUE(sheet->SortRangeByCol(0, 0, 0, last, 0, true));
        EXPECT_EQ(Column(*sheet, 0, 0, last), c.ascending);
        // This sort starts from the ascending result, so every case with its ends out of place
        // really has to move rows.
        ASSERT_TRUE(sheet->SortRangeByCol(0, 0, 0, last, 0, false));
        std::vector<std::string> descending(c.ascending.rbegin(), c.ascending.rend());
        EXPECT_EQ(Column(*sheet, 0, 0, last), descending);
        // The cell comparison agrees with the sort.
        Cell* top = sheet->GetCell(0, 0);
        // After the descending sort the top cell is the greatest and the bottom one the least: 10
        // and -2 in the number case.
        Cell* bottom = sheet->GetCell(0, last);
        // The sign already includes the direction: positive means that the first cell belongs
        // after the second. So 10 against -2 is positive when ascending and negative when
        // descending.
        EXPECT_GT(Worksheet::CompareCellsForSorting(top, bottom, true), 0);
        EXPECT_LT(Worksheet::CompareCellsForSorting(top, bottom, false), 0);
        // A null pointer stands for a missing cell. The direction does not flip this result, which
        // is what keeps empty keys last both ways.
        EXPECT_LT(Worksheet::CompareCellsForSorting(top, nullptr, false), 0) << "empty last when descending";
        EXPECT_LT(Worksheet::CompareCellsForSorting(top, nullptr, true), 0) << "empty last when ascending";
    }
    Unicode::SetCollationLocale("");
}

TEST(WorksheetSort, EmptyBlocksAreRefusedAndTouchNothing)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = AddSheet(*workbook, u"S");
    // The values stand in falling order, so an ascending sort that ran in spite of the bad bounds
    // would swap them and be noticed below.
    Put(*sheet, 0, 0, u"2");
    Put(*sheet, 0, 1, u"1");
    Ref<OrderRecordingSheet> backEnd = OrderRecordingSheet::Create(sheet);
    sheet->SetLowLevelWorksheet(backEnd.get());
    const int32_t keys[] = { 0 };
    EXPECT_FALSE(sheet->SortRangeByCols(0, 1, 0, 0, keys, 1, true)) << "last row before the first";
    EXPECT_FALSE(sheet->SortRangeByCols(1, 0, 0, 1, keys, 1, true)) << "last column before the first";
    EXPECT_FALSE(sheet->SortRangeByRows(0, 1, 0, 0, keys, 1, true));
    // The key counts from the block's first column, here 1, and 1 + INT32_MAX does not fit in 32
    // bits. The sort must refuse it, not wrap to a negative column.
    EXPECT_FALSE(sheet->SortRangeByCol(1, 0, 1, 1, INT32_MAX, true)) << "a key column past 32 bits";
    EXPECT_EQ(Column(*sheet, 0, 0, 1), (std::vector<std::string> { "2", "1" }));
    // A refused sort must not reach the back-end either, or it would reorder lines that the sheet
    // left in place.
    EXPECT_TRUE(backEnd->calls.empty());
    // backEnd is destroyed before workbook, being declared later, so the sheet lets go of it while
    // it still exists.
    sheet->DetachLowLevelWorksheet();
}

TEST(WorksheetSort, OnlyTheBlockMovesAndRowsStayWhole)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = AddSheet(*workbook, u"S");
    // Columns 1 to 4, rows 1 to 6; column 1 holds the key, and each cell
    // names its row so that whole rows can be followed.
    const int32_t keys[] = { 3, 1, 4, 2 };
    for (int32_t r = 1; r <= 6; ++r) {
        // Rows 2 to 5 take 3, 1, 4, 2 and the rows around them take 9. The 9 on row 1 would sink
        // to the bottom if the sort reached past its block.
        std::string key = std::to_string(r >= 2 && r <= 5 ? keys[r - 2] : 9);
        Put(*sheet, 1, r, std::u16string(key.begin(), key.end()).c_str());
        for (int32_t c = 2; c <= 4; ++c) {
            std::string text = "r" + std::to_string(r) + "c" + std::to_string(c);
            Put(*sheet, c, r, std::u16string(text.begin(), text.end()).c_str());
        }
    }
    Ref<OrderRecordingSheet> backEnd = OrderRecordingSheet::Create(sheet);
    sheet->SetLowLevelWorksheet(backEnd.get());
    // Key 0 is the block's first column, which is column 1 of the sheet. The block covers columns
    // 1 to 3 and rows 2 to 5.
    ASSERT_TRUE(sheet->SortRangeByCol(1, 2, 3, 5, 0, true));

    EXPECT_EQ(Column(*sheet, 1, 1, 6), (std::vector<std::string> { "9", "1", "2", "3", "4", "9" }));
    // Keys 1, 2, 3, 4 were on rows 3, 5, 2, 4.
    EXPECT_EQ(Column(*sheet, 2, 2, 5), (std::vector<std::string> { "r3c2", "r5c2", "r2c2", "r4c2" }));
    EXPECT_EQ(Column(*sheet, 3, 2, 5), (std::vector<std::string> { "r3c3", "r5c3", "r2c3", "r4c3" }));
    EXPECT_EQ(Column(*sheet, 4, 1, 6), (std::vector<std::string> { "r1c4", "r2c4", "r3c4", "r4c4", "r5c4", "r6c4" }))
        << "column 4 is outside the block";
    EXPECT_EQ(Row(*sheet, 1, 1, 4), (std::vector<std::string> { "9", "r1c2", "r1c3", "r1c4" }));
    EXPECT_EQ(Row(*sheet, 6, 1, 4), (std::vector<std::string> { "9", "r6c2", "r6c3", "r6c4" }));

    // The back-end hears the order and the block once.
    ASSERT_EQ(backEnd->calls.size(), 1u);
    const OrderRecordingSheet::Call& call = backEnd->calls[0];
    EXPECT_TRUE(call.rows);
    // Place 0 of the block is row 2 and takes old row 3, which had key 1. Offsets within the block
    // would have read 1, 3, 0, 2.
    EXPECT_EQ(call.order, (std::vector<int32_t> { 3, 5, 2, 4 }));
    EXPECT_EQ(
        std::vector<int32_t>({ call.col1, call.row1, call.col2, call.row2 }), (std::vector<int32_t> { 1, 2, 3, 5 }));
    sheet->DetachLowLevelWorksheet();
}

// The third column is no key; it only names the rows, so that the two rows with equal keys b and 2
// can be told apart.
TEST(WorksheetSort, SecondKeyOrdersRowsEqualInTheFirstAndTiesKeepTheirOrder)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = AddSheet(*workbook, u"S");
    const char16_t* rows[][3] = {
        { u"b", u"2", u"first b2" },
        { u"a", u"9", u"a9" },
        { u"b", u"1", u"b1" },
        { u"a", u"3", u"a3" },
        { u"b", u"2", u"second b2" },
    };
    for (int32_t r = 0; r < 5; ++r) {
        for (int32_t c = 0; c < 3; ++c)
            Put(*sheet, c, r, rows[r][c]);
    }
    // Keys are tried in this order, and a later one counts only when all before it are equal.
    const int32_t keys[] = { 0, 1 };
    ASSERT_TRUE(sheet->SortRangeByCols(0, 0, 2, 4, keys, 2, true));
    EXPECT_EQ(Column(*sheet, 2, 0, 4), (std::vector<std::string> { "a3", "a9", "b1", "first b2", "second b2" }));
    // Descending reverses the keys but not the ties: "first b2" still comes before "second b2", as
    // a stable sort requires.
    ASSERT_TRUE(sheet->SortRangeByCols(0, 0, 2, 4, keys, 2, false));
    EXPECT_EQ(Column(*sheet, 2, 0, 4), (std::vector<std::string> { "first b2", "second b2", "b1", "a9", "a3" }));
    // With no key every pair is equal, and the rows stay.
    ASSERT_TRUE(sheet->SortRangeByCols(0, 0, 2, 4, nullptr, 0, true));
    EXPECT_EQ(Column(*sheet, 2, 0, 4), (std::vector<std::string> { "first b2", "second b2", "b1", "a9", "a3" }));
    // After the last sorts rows 0 and 1 are the two b2 rows. They are equal in both keys, and the
    // comparison says 0 without using the row number to part them.
    EXPECT_EQ(sheet->DoCompareRows(0, 1, keys, 2, true), 0);
    // Row 2 is b1 and row 3 is a9. The first key decides, and descending puts b before a, so the
    // result is negative whatever the second key holds.
    EXPECT_LT(sheet->DoCompareRows(2, 3, keys, 2, false), 0);
}

TEST(WorksheetSort, ColumnsSortByKeyRows)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = AddSheet(*workbook, u"S");
    const char16_t* keyRow[] = { u"pear", u"10", u"apple", u"2" };
    for (int32_t c = 0; c < 4; ++c) {
        Put(*sheet, c, 0, keyRow[c]);
        std::string text = "under " + std::to_string(c);
        Put(*sheet, c, 1, std::u16string(text.begin(), text.end()).c_str());
    }
    Ref<OrderRecordingSheet> backEnd = OrderRecordingSheet::Create(sheet);
    sheet->SetLowLevelWorksheet(backEnd.get());
    // The key is now a row, counted from the block's first row, and whole columns move: columns 0
    // to 3 with both of their rows.
    ASSERT_TRUE(sheet->SortRangeByRow(0, 0, 3, 1, 0, true));
    // 2 comes before 10 because both were entered as numbers; compared as texts they would stand
    // the other way round. The texts follow.
    EXPECT_EQ(Row(*sheet, 0, 0, 3), (std::vector<std::string> { "2", "10", "apple", "pear" }));
    EXPECT_EQ(Row(*sheet, 1, 0, 3), (std::vector<std::string> { "under 3", "under 1", "under 2", "under 0" }));
    ASSERT_EQ(backEnd->calls.size(), 1u);
    EXPECT_FALSE(backEnd->calls[0].rows);
    // Here the entries are old column indexes: column 3, with key 2, comes first, and column 0,
    // with pear, last.
    EXPECT_EQ(backEnd->calls[0].order, (std::vector<int32_t> { 3, 1, 2, 0 }));
    sheet->DetachLowLevelWorksheet();
}

TEST(WorksheetSort, AMovedFormulaStillRefersToItsOwnRow)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = AddSheet(*workbook, u"S");
    const char16_t* keys[] = { u"30", u"10", u"20" };
    for (int32_t r = 0; r < 3; ++r) {
        Put(*sheet, 0, r, keys[r]);
        // The text only makes the cell exist, so that GetCell on the next line has something to
        // return; its content is replaced at once.
        Put(*sheet, 2, r, u"x");
        sheet->GetCell(2, r)->SetContent(adoptRef(new RelativeRowContent(r)).get(), true);
    }
    ASSERT_TRUE(sheet->SortRangeByCol(0, 0, 2, 2, 0, true));
    EXPECT_EQ(Column(*sheet, 0, 0, 2), (std::vector<std::string> { "10", "20", "30" }));
    for (int32_t r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        // Key 10 moves from row 1 to row 0, so its formula must change from C2 to C1. Without the
        // shift row 0 would still show C2.
        std::string expected = "=C" + std::to_string(r + 1);
        EXPECT_EQ(U8(sheet->GetEditString(2, r).get()), expected);
    }
}

TEST(WorksheetSort, MovedFormulasReadTheSameCellsOfOtherSheets)
{
    // Rows sorted by A: B's formulas into T keep their cells, so their
    // values stay with their rows; C's formula on its own row follows it.
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = AddSheet(*workbook, u"S");
    Worksheet* other = AddSheet(*workbook, u"T");
    // The same order as the values put into the other sheet, 300, 100 and 200, so each row starts
    // with B ten times its A.
    const char16_t* keys[] = { u"30", u"10", u"20" };
    const char16_t* formulas[] = { u"=T!A1", u"=T!A2", u"=T!A3" };
    const char16_t* own[] = { u"=A1*2", u"=A2*2", u"=A3*2" };
    const char16_t* values[] = { u"300", u"100", u"200" };
    for (int32_t r = 0; r < 3; ++r) {
        Put(*sheet, 0, r, keys[r]);
        Put(*other, 0, r, values[r]);
        Put(*sheet, 1, r, formulas[r]);
        Put(*sheet, 2, r, own[r]);
    }
    ASSERT_TRUE(sheet->SortRangeByCol(0, 0, 2, 2, 0, true));
    // Row 0 now holds the formula from row 1, which still reads A2 of T, so 100. Shifted like a
    // reference within the sheet, it would read A1 and give 300.
    EXPECT_EQ(Column(*sheet, 1, 0, 2), (std::vector<std::string> { "100", "200", "300" }));
    EXPECT_EQ(U8(sheet->GetEditString(1, 0).get()), "='T'!A2");
    // The formula A2*2 moved up by one row along with key 10 and became A1*2, so it gives 20 as
    // before.
    EXPECT_EQ(Column(*sheet, 2, 0, 2), (std::vector<std::string> { "20", "40", "60" }));
    EXPECT_EQ(U8(sheet->GetEditString(2, 0).get()), "=A1*2");
}

// An order must have one entry for each line and name every line of the block once. Any other
// order would lose one line or copy another, so it is refused before anything moves.
TEST(WorksheetSort, RearrangingRefusesWhatIsNoPermutationOfTheBlock)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = AddSheet(*workbook, u"S");
    for (int32_t r = 0; r < 3; ++r)
        Put(*sheet, 0, r, std::u16string(1, char16_t(u'a' + r)).c_str());
    struct Case {
        const char* what;
        std::vector<int32_t> order;
    } cases[] = {
        { "short", { 0, 1 } },
        { "repeated row", { 0, 0, 1 } },
        { "row outside the block", { 0, 1, 3 } },
        { "negative row", { -1, 0, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(sheet->RearrangeRows(c.order, 0, 0, 0, 2));
        // This block is three columns wide and one row high, so the same four orders are just as
        // wrong for columns.
        EXPECT_FALSE(sheet->RearrangeCols(c.order, 0, 0, 2, 0));
        // All cases share one sheet, so the check after each shows which order moved something.
        EXPECT_EQ(Column(*sheet, 0, 0, 2), (std::vector<std::string> { "a", "b", "c" }));
    }
    // Place 0 takes old row 2, place 1 old row 0 and place 2 old row 1, which turns a, b, c into
    // c, a, b.
    EXPECT_TRUE(sheet->RearrangeRows({ 2, 0, 1 }, 0, 0, 0, 2));
    EXPECT_EQ(Column(*sheet, 0, 0, 2), (std::vector<std::string> { "c", "a", "b" }));
}

// Keys that are no strict weak order by themselves: NaN among numbers and
// texts the collator finds equal. The sort must end ordered and hold every
// row once (under the sanitizers, without reading outside the block).
TEST(WorksheetSort, NaNAndCollationTiesStillGiveATotalOrder)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = AddSheet(*workbook, u"S");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int32_t count = 300;
    for (int32_t r = 0; r < count; ++r) {
        // The key cell is created on every row. Where r % 5 is 4 it gets no content, so the empty
        // keys here are cells that exist but hold nothing.
        Ref<Cell> cell = *sheet->GetOrCreateCell(0, r);
        switch (r % 5) {
        case 0:
            cell->SetContent(adoptRef(new CellNumberContent(nullptr, nan)).get(), false);
            break;
        case 1:
            // Scatters the values 0 to 12 with many repeats: row 1 gets 2 and row 6 gets 12. The
            // product stays near 2.4 million, well within an int.
            cell->SetContent(adoptRef(new CellNumberContent(nullptr, double((r * 7919) % 13))).get(), false);
            break;
        case 2:
            // Precomposed and decomposed e-acute: equal to the collator.
            Put(*sheet, 0, r, (r % 2) ? u"\u00e9" : u"e\u0301");
            break;
        case 3:
            Put(*sheet, 0, r, u"TRUE");
            break;
        default:
            break;
        }
        // The second column keeps the original row number, by which each row can be recognised
        // after the sort.
        std::string tag = std::to_string(r);
        Put(*sheet, 1, r, std::u16string(tag.begin(), tag.end()).c_str());
    }
    // The second pass sorts the ascending result downwards, so it also starts from long runs of
    // equal keys.
    for (bool ascending : { true, false }) {
        SCOPED_TRACE(ascending);
        ASSERT_TRUE(sheet->SortRangeByCol(0, 0, 1, count - 1, 0, ascending));
        std::vector<bool> seen(count, false);
        for (int32_t r = 0; r < count; ++r) {
            int32_t tag = std::stoi(U8(sheet->GetCellValue(1, r).get()));
            // The loop reads 300 tags, each from 0 to 299, so if none comes twice none is missing
            // either. An assert stops before the output fills with follow-on failures.
            ASSERT_FALSE(seen[size_t(tag)]) << "row " << tag << " twice";
            seen[size_t(tag)] = true;
            if (r > 0) {
                // Neighbours may be equal but never the wrong way round. The temporary key vector
                // lives until the whole expression ends, so its data pointer is good during the
                // call.
                EXPECT_LE(sheet->DoCompareRows(r - 1, r, std::vector<int32_t> { 0 }.data(), 1, ascending), 0)
                    << "rows " << r - 1 << " and " << r;
            }
        }
        // NaN is the largest number: last among the numbers ascending.
        Cell* lastNumber = nullptr;
        // Keeps overwriting the pointer, so it ends at the lowest number cell in the sheet,
        // wherever the numbers stand among the other types.
        for (int32_t r = 0; r < count; ++r) {
            if (sheet->GetCell(0, r) && sheet->GetCell(0, r)->GetCellType_() == 2)
                lastNumber = sheet->GetCell(0, r);
        }
        ASSERT_NE(lastNumber, nullptr);
        // Descending puts the NaN rows at the head of the numbers, so the last number is then an
        // ordinary one.
        EXPECT_EQ(std::isnan(lastNumber->GetValueAsNumber(nullptr)), ascending);
    }
}

// Column 0 is 5 throughout and column 1 holds the row number, so any row that moved gives itself
// away. Descending is used because reversing an ascending result would turn the ties around.
TEST(WorksheetSort, ManyEqualKeysKeepTheirOrder)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = AddSheet(*workbook, u"S");
    const int32_t count = 20000;
    for (int32_t r = 0; r < count; ++r) {
        sheet->GetOrCreateCell(0, r)->SetContent(adoptRef(new CellNumberContent(nullptr, 5)).get(), false);
        sheet->GetOrCreateCell(1, r)->SetContent(adoptRef(new CellNumberContent(nullptr, r)).get(), false);
    }
    ASSERT_TRUE(sheet->SortRangeByCol(0, 0, 1, count - 1, 0, false));
    for (int32_t r = 0; r < count; ++r) {
        // FAIL leaves the test at the first moved row, so one fault does not print thousands of
        // messages.
        if (sheet->GetCell(1, r)->GetValueAsNumber(nullptr) != r)
            FAIL() << "row " << r << " moved";
    }
}

TEST(WorksheetSort, ASortStartedWhileAnotherRunsDisturbsNeither)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* outer = AddSheet(*workbook, u"Outer");
    Worksheet* inner = AddSheet(*workbook, u"Inner");
    // Neither ascending nor descending to begin with, so the expected 3, 2, 1 can come only from a
    // descending sort that ran to its end.
    const char16_t* innerValues[] = { u"1", u"3", u"2" };
    for (int32_t r = 0; r < 3; ++r)
        Put(*inner, 0, r, innerValues[r]);
    const double outerValues[] = { 2, 0, 1 };
    for (int32_t r = 0; r < 3; ++r) {
        // Only the middle cell starts the inner sort, so the outer one has cells on both sides of
        // it still to put in order.
        Worksheet* starts = r == 1 ? inner : nullptr;
        outer->GetOrCreateCell(0, r)->SetContent(
            adoptRef(new SortingNumberContent(outerValues[r], starts)).get(), false);
    }
    ASSERT_TRUE(outer->SortRangeByCol(0, 0, 0, 2, 0, true));
    std::vector<double> sorted;
    for (int32_t r = 0; r < 3; ++r)
        sorted.push_back(outer->GetCell(0, r)->GetValueAsNumber(nullptr));
    // The inner sort has its own direction; had it replaced the outer one's, this would read 2, 1,
    // 0.
    EXPECT_EQ(sorted, (std::vector<double> { 0, 1, 2 })) << "the outer sort kept its ascending setting";
    EXPECT_EQ(Column(*inner, 0, 0, 2), (std::vector<std::string> { "3", "2", "1" })) << "the inner sort ran descending";
}

TEST(WorksheetSort, TheSheetsOwnQuickSortOrdersAnOrderArray)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = AddSheet(*workbook, u"S");
    const char16_t* values[] = { u"5", u"b", u"1", u"a", u"3" };
    for (int32_t r = 0; r < 5; ++r)
        Put(*sheet, 0, r, values[r]);
    // The array names rows of the sheet and starts in sheet order. The sort moves these numbers by
    // comparing the rows they stand for.
    std::vector<int32_t> order = { 0, 1, 2, 3, 4 };
    const int32_t keys[] = { 0 };
    sheet->QuickSortRows(order.data(), 5, keys, 1, true);
    // Row 2 holds 1, row 4 holds 3, row 0 holds 5, row 3 holds a and row 1 holds b: numbers before
    // texts, each in rising order.
    EXPECT_EQ(order, (std::vector<int32_t> { 2, 4, 0, 3, 1 }));
    sheet->QuickSortRows(order.data(), 0, keys, 1, false);
    EXPECT_EQ(order, (std::vector<int32_t> { 2, 4, 0, 3, 1 })) << "a count of 0 does nothing";
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

TEST(WorksheetSort, EachSortThatMovesLinesIsOneUndoStep)
{
    Ref<Workbook> workbook = Workbook::Create();
    workbook->EnableUndo(true);
    Worksheet* sheet = AddSheet(*workbook, u"S");
    const char16_t* keys[] = { u"3", u"1", u"2" };
    const char16_t* tags[] = { u"c", u"a", u"b" };
    for (int32_t r = 0; r < 3; ++r) {
        Put(*sheet, 0, r, keys[r]);
        Put(*sheet, 1, r, tags[r]);
    }
    Put(*sheet, 2, 0, u"=A1*10");
    Ref<OrderRecordingSheet> lowLevel = OrderRecordingSheet::Create(sheet);
    sheet->SetLowLevelWorksheet(lowLevel.get());
    // Taken after the cells are filled, since undo is already on and those edits may have recorded
    // steps of their own.
    const uint32_t before = workbook->GetUndoCount();
    ASSERT_TRUE(sheet->SortRangeByCol(0, 0, 2, 2, 0, true));
    EXPECT_EQ(Column(*sheet, 1, 0, 2), (std::vector<std::string> { "a", "b", "c" }));
    // Key 3 moved from row 0 to row 2 and its formula went along as A3*10, so it still gives 30.
    EXPECT_EQ(U8(sheet->GetCellValue(2, 2).get()), "30");
    ASSERT_EQ(workbook->GetUndoCount(), before + 1);
    EXPECT_EQ(U8(workbook->GetUndoDescription()), "Sort");
    // Back: the lines and the formula's reference where they were, the
    // back-end told the inverse order.
    ASSERT_TRUE(workbook->Undo());
    EXPECT_EQ(Column(*sheet, 1, 0, 2), (std::vector<std::string> { "c", "a", "b" }));
    EXPECT_EQ(U8(sheet->GetEditString(2, 0).get()), "=A1*10");
    ASSERT_EQ(lowLevel->calls.size(), 2u);
    // The sort sent the order 1, 2, 0. To go back, row 0 must come from row 2, row 1 from row 0
    // and row 2 from row 1, hence 2, 0, 1.
    EXPECT_EQ(lowLevel->calls[1].order, (std::vector<int32_t> { 2, 0, 1 }));
    ASSERT_TRUE(workbook->Redo());
    EXPECT_EQ(Column(*sheet, 1, 0, 2), (std::vector<std::string> { "a", "b", "c" }));
    // A sort that moves nothing records nothing; columns sort the same way.
    ASSERT_TRUE(sheet->SortRangeByCol(0, 0, 2, 2, 0, true));
    // The rows are already in order, so an extra step here would make the next Undo appear to do
    // nothing.
    EXPECT_EQ(workbook->GetUndoCount(), before + 1);
    ASSERT_TRUE(sheet->SortRangeByRow(0, 0, 1, 0, 0, false));
    // Only the first two columns of row 0 take part. Descending puts the text before the number,
    // so this sort does move something and can be undone.
    EXPECT_EQ(Row(*sheet, 0, 0, 1), (std::vector<std::string> { "a", "1" }));
    ASSERT_TRUE(workbook->Undo());
    EXPECT_EQ(Row(*sheet, 0, 0, 1), (std::vector<std::string> { "1", "a" }));
    sheet->SetLowLevelWorksheet(nullptr);
}

} // namespace
} // namespace kelmo
