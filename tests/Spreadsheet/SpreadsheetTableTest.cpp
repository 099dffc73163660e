// Tables: set-up from the loaded texts, and how tables follow inserted and
// deleted rows and columns (with what the back-end is sent).

#include "SheetShapeFakes.h"

#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"

#include <gtest/gtest.h>

#include <climits>

namespace kelmo::sheettest {
namespace {

// Columns and rows count from 0 and both corners are included: B2:D5 with one header row is { 1,
// 1, 3, 4, 1, 0 }.
struct Bounds {
    int32_t left, top, right, bottom;
    uint32_t header, totals;
    bool operator==(const Bounds&) const = default;
};

// Lets a failed comparison print readable bounds. It sits in the namespace of Bounds so that the
// test library finds it by argument lookup.
std::ostream& operator<<(std::ostream& out, const Bounds& b)
{
    return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ") header " << b.header
               << " totals " << b.totals;
}

Bounds BoundsOf(SpreadsheetTable* table)
{
    return { table->GetLeftColumn(), table->GetTopRow(), table->GetRightColumn(), table->GetBottomRow(),
        table->GetHeaderRowsCount(), table->GetTotalsRowsCount() };
}

// A null count means the setter is not called at all, which the cases keep apart from an empty
// text. Column ids are one digit counted from 1, so at most nine columns can be given.
Ref<SpreadsheetTable> MakeTable(const char16_t* name, const char16_t* ref, const char16_t* header = nullptr,
    const char16_t* totals = nullptr, std::initializer_list<const char16_t*> columns = {})
{
    // A table made without a style still answers GetStyle with one that has no elements, as the
    // column test below checks.
    Ref<SpreadsheetTable> table = SpreadsheetTable::Create(nullptr);
    table->Setname(S(name).get());
    table->Setref(S(ref).get());
    if (header)
        table->SetheaderRowCount(S(header).get());
    if (totals)
        table->SettotalsRowCount(S(totals).get());
    int id = 1;
    for (const char16_t* column : columns) {
        Ref<String> idText = String::Create(std::u16string(1, char16_t(u'0' + id++)));
        table->AddTableColumn(idText.get(), S(column).get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    return table;
}

// The header takes its rows first and the totals get what is left: in A1:A4, 3 and 5 become 3 and
// 1. In A1:A9 a header count too large for 64 bits is cut to 9, which leaves 0 for the totals.
TEST(SpreadsheetTableSetup, BoundsAndCountsComeFromTheTexts)
{
    const struct {
        const char* what;
        const char16_t* ref;
        const char16_t* header;
        const char16_t* totals;
        Bounds bounds;
    } cases[] = {
        { "defaults: one header row, no totals", u"B2:D6", nullptr, nullptr, { 1, 1, 3, 5, 1, 0 } },
        { "empty texts take the defaults", u"B2:D6", u"", u"", { 1, 1, 3, 5, 1, 0 } },
        { "given counts", u"B2:D6", u"2", u"1", { 1, 1, 3, 5, 2, 1 } },
        { "reversed corners", u"D6:B2", u"0", u"0", { 1, 1, 3, 5, 0, 0 } },
        { "an unparsable ref covers A1 only", u"nonsense", nullptr, nullptr, { 0, 0, 0, 0, 1, 0 } },
        { "a count that is not a number is 0", u"A1:A9", u"many", u"x1", { 0, 0, 0, 8, 0, 0 } },
        { "negative counts are 0", u"A1:A9", u"-3", u"-1", { 0, 0, 0, 8, 0, 0 } },
        { "huge counts are cut to the height", u"A1:A9", u"99999999999999999999", u"4294967297", { 0, 0, 0, 8, 9, 0 } },
        { "header and totals share the height", u"A1:A4", u"3", u"5", { 0, 0, 0, 3, 3, 1 } },
        { "no ref: never set up from texts", u"", u"4", u"4", { 0, 0, 0, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<SpreadsheetTable> table = MakeTable(u"T", c.ref, c.header, c.totals);
        EXPECT_EQ(BoundsOf(table.get()), c.bounds);
        // The reference text stays as it was given, so reversed corners are put in order in the
        // bounds but not in the text.
        EXPECT_EQ(U8(table->Getref()), U8(S(c.ref).get()));
    }
}

// Inserting at index 1 pushes Price and Qty to offsets 2 and 3. Index 9 is past the end and must
// add nothing. Names are matched by case, so "qty" finds no column.
TEST(SpreadsheetTableSetup, ColumnsKeepTheirOffsetsAndAreFoundByName)
{
    Ref<SpreadsheetTable> table = MakeTable(u"T", u"A1:C4", nullptr, nullptr, { u"Name", u"Price", u"Qty" });
    table->InsertTableColumnAtIndex(1, nullptr, S(u"New").get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    table->InsertTableColumnAtIndex(9, nullptr, S(u"Past").get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    std::vector<std::pair<std::string, uint32_t>> seen;
    for (const auto& column : table->GetTableColumns())
        seen.push_back({ U8(column->Getname()), column->GetOffset() });
    // The parentheses around the vector keep the macro from splitting its braces at the commas.
    EXPECT_EQ(seen,
        (std::vector<std::pair<std::string, uint32_t>> { { "Name", 0 }, { "New", 1 }, { "Price", 2 }, { "Qty", 3 } }));
    EXPECT_EQ(table->FindTableColumn(S(u"Qty").get())->GetOffset(), 3u);
    EXPECT_EQ(table->FindTableColumn(S(u"qty").get()), nullptr);
    EXPECT_EQ(table->GetStyle()->GetTableStyleElements().size(), 0u);
}

// Sales covers columns 1 to 3 and rows 1 to 4, with its header in row 1. The raw pointers come
// from the book, which must therefore be declared before them.
struct TableFixture : ::testing::Test {
    StoredWorkbook book { u"Sheet1" };
    Worksheet* sheet = book.Sheet(0);
    StoringLowLevelWorksheet* store = book.Store(0);
    Ref<SpreadsheetTable> table = MakeTable(u"Sales", u"B2:D5", nullptr, nullptr, { u"Item", u"Price", u"Qty" });

    void SetUp() override
    {
        // Entries are column, row and text. "far" at (6,8) is outside the table, so it shows how
        // ordinary cells move.
        book.Fill(0,
            { { 1, 1, u"Item" }, { 2, 1, u"Price" }, { 3, 1, u"Qty" }, { 1, 2, u"pen" }, { 2, 2, u"2" },
                { 3, 2, u"10" }, { 1, 4, u"ink" }, { 3, 4, u"7" }, { 6, 8, u"far" } });
        sheet->AddTable(table.get());
    }
    std::vector<std::string> ColumnNames() const
    {
        std::vector<std::string> names;
        for (const auto& column : table->GetTableColumns())
            names.push_back(U8(column->Getname()) + "@" + std::to_string(column->GetOffset()));
        return names;
    }
};

// Column 3 is inside the table, so the insertion widens it from 1..3 to 1..5. The new columns take
// the name of the column on their left with a number added, Price1 and Price2, and Qty moves from
// offset 2 to 4.
TEST_F(TableFixture, ColumnsInsertedInsideATableTakeTheModelColumnsName)
{
    SpreadsheetTableColumn* qty = table->FindTableColumn(S(u"Qty").get());
    // Finds the cell from the table's corner and the column's offset on every call: column 1 + 2
    // before the insertion, 1 + 4 after it. The value stays "10" only if table, offsets and cells
    // move together.
    auto qtyCell
        = [&] { return TextAt(sheet, table->GetLeftColumn() + int32_t(qty->GetOffset()), table->GetTopRow() + 1); };
    EXPECT_EQ(qtyCell(), "10");

    sheet->InsertCols(3, 2);

    EXPECT_EQ(BoundsOf(table.get()), (Bounds { 1, 1, 5, 4, 1, 0 }));
    EXPECT_EQ(ColumnNames(), (std::vector<std::string> { "Item@0", "Price@1", "Price1@2", "Price2@3", "Qty@4" }));
    EXPECT_EQ(TextAt(sheet, 3, 1), "Price1");
    EXPECT_EQ(TextAt(sheet, 4, 1), "Price2");
    EXPECT_NE(sheet->GetCell(4, 3), nullptr);
    // A structured reference past the new columns finds the same cells.
    EXPECT_EQ(qtyCell(), "10");
    // The back-end saw the insertion before the new cells, so its copy is
    // the model's.
    EXPECT_EQ(store->m_cells, book.Model(0));
    EXPECT_LT(std::find(book.Log().calls.begin(), book.Log().calls.end(), "InsertCols 3 2"),
        std::find(book.Log().calls.begin(), book.Log().calls.end(), "SetCellValue 3,1 Price1"));
}

// The steps build on each other. An insertion at column 1, the table's first, moves it instead of
// widening it; row 8 is just below its last row 7, so the last insertion leaves it alone.
TEST_F(TableFixture, InsertionsAtOrBeforeItsStartMoveIt)
{
    sheet->InsertCols(1, 1);
    EXPECT_EQ(BoundsOf(table.get()), (Bounds { 2, 1, 4, 4, 1, 0 }));
    EXPECT_EQ(table->GetTableColumns().size(), 3u);
    sheet->InsertRows(0, 3);
    EXPECT_EQ(BoundsOf(table.get()), (Bounds { 2, 4, 4, 7, 1, 0 }));
    sheet->InsertRows(8, 2);
    EXPECT_EQ(BoundsOf(table.get()), (Bounds { 2, 4, 4, 7, 1, 0 }));
    EXPECT_EQ(store->m_cells, book.Model(0));
}

// Unlike columns, rows inserted at the table's first row make it grow: the top stays at 1 and the
// bottom goes from 4 to 6. The old header text moves to row 3, and new cells exist in the row that
// is now on top.
TEST_F(TableFixture, RowsInsertedAtItsTopWidenItDownwardAndReachTheBackEndIntact)
{
    sheet->InsertRows(1, 2);
    EXPECT_EQ(BoundsOf(table.get()), (Bounds { 1, 1, 3, 6, 1, 0 }));
    EXPECT_EQ(TextAt(sheet, 2, 3), "Price");
    for (int32_t col = 1; col <= 3; ++col) {
        ASSERT_NE(sheet->GetCell(col, 1), nullptr);
        EXPECT_EQ(TextAt(sheet, col, 2), "");
    }
    EXPECT_EQ(TextAt(sheet, 6, 10), "far");
    // The fault this guards: texts sent before the back-end's own insertion
    // land on rows it then shifts, over the header it should keep.
    EXPECT_EQ(store->m_cells, book.Model(0));
    EXPECT_EQ(store->m_cells.at({ 2, 3 }), "Price");
}

// Totals covers columns 5 to 6 and rows 9 to 14, the last being its totals row. Losing the header
// or totals row lowers that count to 0, while a table left with nothing but its totals row is
// removed. The INT_MAX count checks that position plus count does not overflow.
TEST_F(TableFixture, DeletionsClipTheTableToWhatSurvives)
{
    Ref<SpreadsheetTable> totals = MakeTable(u"Totals", u"F10:G15", u"1", u"1", { u"A", u"B" });
    sheet->AddTable(totals.get());
    const struct {
        const char* what;
        bool rows;
        int32_t at, count;
        // An empty optional means that the table must be gone.
        std::optional<Bounds> sales, totals;
        // Empty when the case does not check the columns.
        std::vector<std::string> salesColumns;
    } cases[] = {
        { "rows wholly below", true, 20, 3, Bounds { 1, 1, 3, 4, 1, 0 }, Bounds { 5, 9, 6, 14, 1, 1 }, {} },
        { "rows wholly above moves it up", true, 0, 1, Bounds { 1, 0, 3, 3, 1, 0 }, Bounds { 5, 8, 6, 13, 1, 1 }, {} },
        { "data rows inside shrink it", true, 2, 2, Bounds { 1, 1, 3, 2, 1, 0 }, Bounds { 5, 7, 6, 12, 1, 1 }, {} },
        { "every row removes it", true, 1, 4, std::nullopt, Bounds { 5, 5, 6, 10, 1, 1 }, {} },
        { "the header row goes, the data stays", true, 0, 2, Bounds { 1, 0, 3, 2, 0, 0 }, Bounds { 5, 7, 6, 12, 1, 1 },
            {} },
        { "the totals and last data rows", true, 13, 5, Bounds { 1, 1, 3, 4, 1, 0 }, Bounds { 5, 9, 6, 12, 1, 0 }, {} },
        { "all but the totals row removes it", true, 9, 5, Bounds { 1, 1, 3, 4, 1, 0 }, std::nullopt, {} },
        { "a column inside", false, 2, 1, Bounds { 1, 1, 2, 4, 1, 0 }, Bounds { 4, 9, 5, 14, 1, 1 },
            { "Item@0", "Qty@1" } },
        { "columns from before its left", false, 0, 2, Bounds { 0, 1, 1, 4, 1, 0 }, Bounds { 3, 9, 4, 14, 1, 1 },
            { "Price@0", "Qty@1" } },
        { "columns past its right", false, 3, INT_MAX, Bounds { 1, 1, 2, 4, 1, 0 }, std::nullopt,
            { "Item@0", "Price@1" } },
        { "every column", false, 1, 3, std::nullopt, Bounds { 2, 9, 3, 14, 1, 1 }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Deletions change the model for good, so each case starts from its own workbook.
        StoredWorkbook fresh { u"S" };
        Worksheet* s = fresh.Sheet(0);
        fresh.Fill(0, { { 1, 1, u"Item" }, { 6, 15, u"end" } });
        // These references keep both tables alive after the sheet drops one, so names and columns
        // can still be read below.
        Ref<SpreadsheetTable> a = MakeTable(u"Sales", u"B2:D5", nullptr, nullptr, { u"Item", u"Price", u"Qty" });
        Ref<SpreadsheetTable> b = MakeTable(u"Totals", u"F10:G15", u"1", u"1", { u"A", u"B" });
        s->AddTable(a.get());
        s->AddTable(b.get());
        c.rows ? s->DeleteRows(c.at, c.count) : s->DeleteCols(c.at, c.count);
        for (auto [table, expected] : { std::pair { a.get(), c.sales }, std::pair { b.get(), c.totals } }) {
            SpreadsheetTable* found = s->DoFindTable(table->Getname());
            EXPECT_EQ(found != nullptr, expected.has_value()) << U8(table->Getname());
            if (found && expected) {
                EXPECT_EQ(BoundsOf(found), *expected);
                // The lookup by position must follow the move as well; the lower left cell is used
                // because it depends on both new edges.
                EXPECT_EQ(s->GetTableStyleManager()->GetSpreadsheetTable(expected->left, expected->bottom), found);
            }
        }
        if (!c.salesColumns.empty()) {
            std::vector<std::string> names;
            for (const auto& column : a->GetTableColumns())
                names.push_back(U8(column->Getname()) + "@" + std::to_string(column->GetOffset()));
            EXPECT_EQ(names, c.salesColumns);
        }
        if (!c.sales) {
            EXPECT_EQ(fresh.workbook->FindTable(S(u"Sales").get()), nullptr);
        }
    }
}

// Second covers columns 2 to 7 and rows 2 to 8 and shares cell (2,2) with Sales. The table added
// first answers for shared cells.
TEST_F(TableFixture, OverlappingTablesAnswerTheFirstAndHugeInsertionsStayInTheGrid)
{
    Ref<SpreadsheetTable> second = MakeTable(u"Second", u"C3:H9");
    sheet->AddTable(second.get());
    SpreadsheetTableStyleManager* manager = sheet->GetTableStyleManager();
    EXPECT_EQ(manager->GetSpreadsheetTable(2, 2), table.get());
    EXPECT_EQ(manager->GetSpreadsheetTable(7, 8), second.get());
    EXPECT_EQ(manager->GetSpreadsheetTable(0, 0), nullptr);
    EXPECT_EQ(book.workbook->FindTable(S(u"Second").get()), second.get());

    // Pushed past the grid's end, the tables go; nothing wraps.
    sheet->InsertRows(0, INT_MAX);
    EXPECT_TRUE(sheet->GetTables().empty());
}

// The table spans all 16384 columns, and row 21 is its last row. Creating a cell for each new
// position would take 16384 times 100000, over 1.6 billion cells, so the insertion has to widen
// the table without doing that.
TEST_F(TableFixture, WideTableInsertionsGrowWithoutFillingMillionsOfCells)
{
    Ref<SpreadsheetTable> wide = MakeTable(u"Wide", u"A20:XFD22");
    sheet->AddTable(wide.get());
    book.Fill(0, { { 0, 21, u"in" } });
    sheet->InsertRows(21, 100000);
    EXPECT_EQ(wide->GetBottomRow(), 100021);
    // The filled cell ends up in row 100021; the limit leaves a little slack above it.
    EXPECT_LT(sheet->GetRowExtent(), 100100);
    EXPECT_EQ(TextAt(sheet, 0, 100021), "in");
}

} // namespace
} // namespace kelmo::sheettest
