// The display format of a position: stored components served once looked
// up, the number format's section colour on the text, and the factory's
// entries following inserted and deleted rows and columns.

#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "SpreadsheetTestSupport.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

using sheettest::LocaleScope;
using sheettest::S;
using sheettest::U8;

// Members are built in this order and destroyed in reverse, so the locale scope is in place before
// the workbook exists and outlasts it.
struct DisplayFixture : ::testing::Test {
    LocaleScope locale;
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Sheet1").get());

    // Sets the value first, then edits a mutable format made from the cell's own and assigns it
    // back. Bold is switched on so that tests can tell the stored font from a default one. The
    // returned reference is to the cell held by the sheet.
    Cell& NumberCell(int32_t col, int32_t row, const char16_t* value, const char16_t* code)
    {
        Ref<WorksheetError> errors = WorksheetError::Create();
        sheet->SetCellValue(col, row, S(value).get(), errors.get());
        RefPtr<Cell> cell = sheet->GetOrCreateCell(col, row);
        Ref<MutableCellFormat> format = MutableCellFormat::Create(cell->GetFormat());
        format->GetMutableNumberFormat()->SetUsingFormat(S(code).get());
        format->GetMutableFontFormat()->SetBold(true);
        cell->SetFormat(format.get());
        return *sheet->GetCell(col, row);
    }
};

TEST_F(DisplayFixture, StoredComponentsAreServedWithoutRepeatLookups)
{
    Cell& cell = NumberCell(0, 0, u"5", u"0.00");
    Ref<CellDisplayFormat> display = CellDisplayFormat::Create(sheet, 0, 0, cell.GetFormat(), false);
    EXPECT_EQ(display->GetBorderFormat(), cell.GetFormat()->GetBorderFormat());
    EXPECT_EQ(display->GetFontFormat(), cell.GetFormat()->GetFontFormat());
    EXPECT_EQ(display->GetFillFormat(), cell.GetFormat()->GetFillFormat());
    EXPECT_EQ(display->GetNumberFormat(), cell.GetFormat()->GetNumberFormat());
    // Read after the four getters above, so the first lookup is already counted and any rise in
    // the loop would be a repeated one.
    const uint32_t first = display->GetTableStyleLookups_();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(display->GetBold());
        EXPECT_EQ(display->GetTopBorderStyle(), 0);
        EXPECT_EQ(display->GetBackgroundColor_(), CellFillFormat::kNoFill);
    }
    EXPECT_EQ(display->GetTableStyleLookups_(), first);
    display->ClearCache();
    display->GetBold();
    // Clearing drops the remembered result, and the single GetBold call then costs exactly one new
    // lookup.
    EXPECT_EQ(display->GetTableStyleLookups_(), first + 1);
    // The number passed in is formatted, not the cell's stored 5: 2.5 under "0.00" gives "2.50".
    EXPECT_EQ(U8(display->GetDisplayNumberValue(nullptr, 2.5, false).get()), "2.50");
}

TEST_F(DisplayFixture, ASectionColourColoursTheText)
{
    // The second section of a code applies to negative numbers, so -5 picks the red one while 5
    // uses the first section, which names no colour. Colours are RGBA with the alpha in the low
    // byte.
    Cell& negative = NumberCell(1, 1, u"-5", u"0;[Red]0");
    Cell& positive = NumberCell(1, 2, u"5", u"0;[Red]0");
    Ref<CellDisplayFormat> red = CellDisplayFormat::Create(sheet, 1, 1, negative.GetFormat(), false);
    Ref<CellDisplayFormat> plain = CellDisplayFormat::Create(sheet, 1, 2, positive.GetFormat(), false);
    EXPECT_EQ(red->GetTextColor_(), 0xFF0000FFu);
    // The section colour replaces the text colour only; the rest of the stored font still shows.
    EXPECT_TRUE(red->GetBold());
    EXPECT_EQ(plain->GetTextColor_(), 0x000000FFu);
    // The stored format is left as it was.
    EXPECT_EQ(negative.GetFormat()->GetTextColor_(), 0x000000FFu);
}

TEST_F(DisplayFixture, FactoryEntriesFollowRowsAndColumns)
{
    Ref<CellDisplayFormatFactory> factory = CellDisplayFormatFactory::Create(sheet);
    const struct {
        int32_t col;
        int32_t row;
    } positions[] = { { 2, 5 }, { 3, 40000 }, { 70000, 1 }, { 0, 1000000 } };
    // Positions go past 16 bits in both directions, and the second request must return the same
    // entry and not a new one.
    for (const auto& p : positions) {
        CellDisplayFormat* entry = factory->GetCellDisplayFormat(p.col, p.row);
        EXPECT_EQ(factory->GetCellDisplayFormat(p.col, p.row), entry);
    }
    EXPECT_EQ(factory->GetEntryCount(), 4u);
    CellDisplayFormat* far = factory->GetCellDisplayFormat(3, 40000);
    CellDisplayFormat* right = factory->GetCellDisplayFormat(70000, 1);
    factory->RowsInserted(10, 3);
    // Rows from 10 on shift by 3, so 40000 becomes 40003 while row 5 stays. The entry itself is
    // kept and its own row updated.
    EXPECT_EQ(far->GetRow(), 40003);
    EXPECT_EQ(factory->GetCellDisplayFormat(3, 40003), far);
    EXPECT_EQ(factory->GetCellDisplayFormat(2, 5)->GetRow(), 5);
    // A request for an unknown position creates an entry, so the unchanged count is what shows
    // that the lookups above found existing ones.
    EXPECT_EQ(factory->GetEntryCount(), 4u);
    factory->RowsDeleted(10, 3);
    EXPECT_EQ(factory->GetCellDisplayFormat(3, 40000), far);
    factory->ColsInserted(0, 2);
    EXPECT_EQ(right->GetColumn(), 70002);
    EXPECT_EQ(factory->GetCellDisplayFormat(70002, 1), right);
    factory->ColsDeleted(0, 2);
    // Deleting the rows that hold entries drops them; the next request
    // makes a fresh one.
    factory->RowsDeleted(39990, 20);
    EXPECT_EQ(factory->GetEntryCount(), 3u);
    CellDisplayFormat* fresh = factory->GetCellDisplayFormat(3, 40000);
    EXPECT_EQ(fresh->GetRow(), 40000);
    EXPECT_EQ(factory->GetEntryCount(), 4u);
    // Covers columns 69000 to 73999 and so drops just the entry at column 70000.
    factory->ColsDeleted(69000, 5000);
    EXPECT_EQ(factory->GetEntryCount(), 3u);
    // Keys order by row, then column, for every row.
    EXPECT_LT(CellDisplayFormatFactory::Key(65535, 32767), CellDisplayFormatFactory::Key(0, 32768));
    // Column 70000 needs more than 16 bits and must not carry into the row part of the key, or it
    // would sort after the next row.
    EXPECT_LT(CellDisplayFormatFactory::Key(70000, 40000), CellDisplayFormatFactory::Key(0, 40001));
}

} // namespace
} // namespace kelmo
