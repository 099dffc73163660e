// Typed entry: parsing through the position's format, the format carried
// over to a parsed cell, Text positions, and the four clear types.

#include "SpreadsheetTestSupport.h"

#include "Engine/Spreadsheet/Formats/CellFormat.h"

#include <gtest/gtest.h>

namespace kelmo::sheettest {
namespace {

// Drives values into worksheet cells and checks the content type, the shown text and the format
// each position ends with. Every test gets a fresh one-sheet workbook, and the locale scope is
// declared first so that it is in place before the workbook exists and outlives it. Formats are
// put on a cell, row or column before the entry, because the outcome depends on what the position
// already holds. The clear test uses a backed workbook of its own, whose recorded calls show what
// is reported to the backing side.
struct TypedEntryFixture : ::testing::Test {
    LocaleScope locale;
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Sheet1").get());

    static Ref<MutableCellFormat> FormatOfType(int32_t displayType)
    {
        Ref<MutableCellFormat> format = MutableCellFormat::Create();
        format->GetMutableNumberFormat()->SetDisplayType(displayType);
        return format;
    }
    // A position without a format gives -1, which no table expects, so a missing format cannot
    // pass for display type 0.
    int32_t DisplayTypeAt(int32_t col, int32_t row)
    {
        CellFormat* format = sheet->GetCellFormat(col, row);
        return format ? format->GetDisplayType() : -1;
    }
};

TEST_F(TypedEntryFixture, ParsedFormatCarryOverTable)
{
    // old: the position's display type; new: the parsed cell's. The result
    // is the display type the position ends with.
    struct Case {
        int32_t oldType, newType, result;
    };
    // Types 1, 2, 5, 9 and 11 stay whatever is parsed, while 0, 3, 4 and 6 give way to a parsed
    // format. With { 6, 0, 6 } the parsed cell brings no format, so the old 6 remains. Type 8
    // gives way to 9 but not to a custom format.
    const Case cases[]
        = { { 0, 6, 6 }, { 0, 0, 0 }, { 0, 4, 4 }, { 1, 6, 1 }, { 2, 4, 2 }, { 5, 6, 5 }, { 9, 6, 9 }, { 11, 6, 11 },
              { 3, 6, 6 }, { 4, 6, 6 }, { 4, 4, 4 }, { 6, 4, 4 }, { 6, 0, 6 }, { 7, 1, 7 }, { 8, 9, 9 }, { 8, 10, 8 } };
    int32_t col = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.oldType) + " -> " + std::to_string(c.newType));
        // Each case has its own column, so the format one case leaves behind cannot be the old
        // format of the next.
        RefPtr<Cell> existing = sheet->GetOrCreateCell(col, 0);
        existing->SetFormat(FormatOfType(c.oldType).get());
        Ref<Cell> parsed = Cell::Create(sheet);
        parsed->SetContent(adoptRef(new CellNumberContent(nullptr, 1, false)).get(), false);
        if (c.newType != 0) {
            Ref<MutableCellFormat> own = MutableCellFormat::Create();
            Ref<MutableCellNumberFormat> number = MutableCellNumberFormat::Create();
            // Here 10 stands for a format built from a custom code instead of a display type set
            // directly.
            if (c.newType == 10) {
                own->SetNumberFormat(CellNumberFormat::CreateCustomFormat(S(u"x").get()).get());
            } else {
                number->SetDisplayType(c.newType);
                own->SetMutableNumberFormat(number.get());
            }
            parsed->SetFormatEx(own.get(), false);
        }
        sheet->AddOrReplaceCell(col, 0, parsed.get());
        EXPECT_EQ(sheet->GetCell(col, 0), parsed.get());
        EXPECT_EQ(DisplayTypeAt(col, 0), c.result == 10 ? 11 : c.result);
        ++col;
    }
}

TEST_F(TypedEntryFixture, TypedTextThroughTheParser)
{
    struct Case {
        const char* what;
        const char16_t* text;
        int32_t type;
        const char* shown;
        int32_t displayType;
    };
    // Formulas report the type of their result: =1+1 gives 2, as a typed number does. Spaces
    // around a logical value are ignored, but an entry of spaces alone is kept as text with its
    // spaces.
    const Case cases[] = {
        { "number", u"12.5", 2, "12.5", 0 },
        { "percentage", u"12%", 2, "12%", 6 },
        { "percentage with decimals", u"12.5%", 2, "12.50%", 6 },
        { "logical", u" true ", 6, "TRUE", 0 },
        { "error", u"#div/0!", 7, "#DIV/0!", 0 },
        { "text", u"abc", 1, "abc", 0 },
        { "formula", u"=1+1", 2, "2", 0 },
        { "formula of texts", u"=\"a\"&\"b\"", 1, "ab", 0 },
        { "spaces stay text", u"   ", 1, "   ", 0 },
    };
    int32_t row = 0;
    // A new row per case matters: after "12%" a reused cell would keep display type 6 for the
    // entries that bring no format.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet->SetCellValue(0, row, S(c.text).get(), nullptr);
        Cell* cell = sheet->GetCell(0, row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetCellType_(), c.type);
        EXPECT_EQ(U8(sheet->GetCellValue(0, row).get()), c.shown);
        EXPECT_EQ(DisplayTypeAt(0, row), c.displayType);
        ++row;
    }
    // A Number-formatted position keeps its format for a percentage.
    sheet->GetOrCreateCell(1, 0)->SetFormat(FormatOfType(1).get());
    sheet->SetCellValue(1, 0, S(u"50%").get(), nullptr);
    EXPECT_EQ(DisplayTypeAt(1, 0), 1);
    // Only the format is refused; the percent sign is still parsed, so 50% is stored as 0.5.
    EXPECT_DOUBLE_EQ(sheet->GetCell(1, 0)->GetNumberValue_(nullptr), 0.5);
}

TEST_F(TypedEntryFixture, TextPositionsStoreTextUnparsed)
{
    sheet->GetOrCreateCell(0, 0)->SetFormat(FormatOfType(9).get());
    sheet->SetCellValue(0, 0, S(u"=SUM(A1:A2)").get(), nullptr);
    sheet->GetOrCreateRow(1)->SetFormat(sheet, 1, FormatOfType(9).get());
    sheet->SetCellValue(3, 1, S(u"0012").get(), nullptr);
    sheet->GetOrCreateColInfo(5)->SetFormat(sheet, 5, FormatOfType(9).get());
    sheet->SetCellValue(5, 7, S(u"TRUE").get(), nullptr);
    // The three positions take display type 9 from the cell, the row and the column in turn; the
    // last two have no cell of their own before the entry.
    const std::pair<int32_t, int32_t> positions[] = { { 0, 0 }, { 3, 1 }, { 5, 7 } };
    const char* texts[] = { "=SUM(A1:A2)", "0012", "TRUE" };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(texts[i]);
        Cell* cell = sheet->GetCell(positions[i].first, positions[i].second);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetCellType_(), 1);
        EXPECT_EQ(U8(cell->GetEditString().get()), texts[i]);
    }
    // The row's format wins over the column's: a General row under a Text
    // column parses.
    sheet->GetOrCreateRow(2)->SetFormat(sheet, 2, FormatOfType(1).get());
    sheet->SetCellValue(5, 2, S(u"7").get(), nullptr);
    // Column 5 still has display type 9, so content type 1 here would mean that the column had
    // won.
    EXPECT_EQ(sheet->GetCell(5, 2)->GetCellType_(), 2);
}

TEST_F(TypedEntryFixture, FourClearTypes)
{
    BackedWorkbook backed({ u"S" });
    Worksheet* backedSheet = backed.Sheet(0);
    // Four places differ from the default of two, which makes a reset visible. All four cells are
    // given this same format object, so the later checks also show that the reset in column 1 does
    // not reach columns 2 and 3.
    Ref<MutableCellFormat> percent = MutableCellFormat::Create();
    percent->SetNumberFormat(CellNumberFormat::CreatePercentageFormat(4).get());
    for (int32_t col = 0; col < 4; ++col) {
        backedSheet->SetCellNumericValue(col, 0, 0.25, 2, 6);
        backedSheet->GetCell(col, 0)->SetFormat(percent.get());
    }
    // Drops whatever the setup recorded, since the list below is compared whole and in order.
    backed.Calls().clear();
    // The loop variable is both column and clear type, so column n shows the effect of type n.
    for (int32_t clearType = 0; clearType < 4; ++clearType)
        backedSheet->EmptyCell(clearType, 0, clearType);
    // Type 0 removes the cell itself; the other types leave an empty cell that still has a format.
    EXPECT_EQ(backedSheet->GetCell(0, 0), nullptr);
    for (int32_t clearType = 1; clearType < 4; ++clearType) {
        SCOPED_TRACE(clearType);
        Cell* cell = backedSheet->GetCell(clearType, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetCellType_(), 0);
        CellNumberFormat* number = cell->GetFormat()->GetNumberFormat();
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->GetDisplayType(), 6);
        // Type 1 resets the number format to its type's default places.
        EXPECT_EQ(number->GetDecimalPlaces(), clearType == 1 ? 2 : 4);
    }
    // Each clear reports the value first and the emptied range last; only type 0 has a format call
    // between them.
    EXPECT_EQ(backed.Calls(),
        (std::vector<std::string> { "SetCellValue 0,0 none", "ClearCellFormat 0,0", "EmptiedCells 0,0 0,0",
            "SetCellValue 1,0 none", "EmptiedCells 1,0 1,0", "SetCellValue 2,0 none", "EmptiedCells 2,0 2,0",
            "SetCellValue 3,0 none", "EmptiedCells 3,0 3,0" }));
    // The start column 3 lies beyond the end column 1. Type 0 would remove the cell, so its
    // survival shows that a reversed range is not swapped into order.
    backedSheet->EmptyCells(3, 0, 1, 0, 0);
    EXPECT_NE(backedSheet->GetCell(3, 0), nullptr);
}

} // namespace
} // namespace kelmo::sheettest
