// Formatting a sheet: the operations give every touched position a shared
// format, border sides reach the cells across each edge, rows and columns
// carry their own formats and cross each other, the getters answer a
// common value or "mixed", and the locked flag and protection fields
// follow.

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormatModifier.h"
#include "SpreadsheetTestSupport.h"

#include <climits>
#include <gtest/gtest.h>
#include <random>

namespace kelmo::sheetformatting {
namespace {

using sheettest::S;

// Each test gets a fresh workbook with one sheet. The workbook must be declared before the sheet
// pointer, because members are initialised in that order and the sheet is created from it.
struct FormattingFixture : ::testing::Test {
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Sheet1").get());

    // Every cell the sheet holds, as (col, row).
    std::vector<std::pair<int32_t, int32_t>> Cells() const
    {
        // Cells are gathered row by row, so expected lists must be written in that order too. A
        // row inside the extent may have no object, hence the null check.
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (int32_t r = 0; r < sheet->GetRowExtent(); ++r) {
            if (WorksheetRow* row = sheet->GetRow_(r)) {
                for (const auto& slot : row->GetOccupiedCells())
                    cells.emplace_back(int32_t(slot.first), r);
            }
        }
        return cells;
    }
    // Looks at the format stored on the cell itself. The sheet's getters also answer from row,
    // column and sheet formats, so they could not tell whether the cell has one.
    bool HasOwnFormat(int32_t col, int32_t row) const
    {
        Cell* cell = sheet->GetCell(col, row);
        return cell && cell->GetFormat_();
    }
};

using Positions = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(FormattingFixture, AnEmptyPositionGainsACellWithItsOwnFormatEvenForANoOp)
{
    // Decimals do not apply to a General format: the format stays equal,
    // and the cell still takes an index of its own.
    sheet->SetCellDecimalPlaces(3, 4, 2);
    EXPECT_EQ(Cells(), (Positions { { 3, 4 } }));
    EXPECT_TRUE(HasOwnFormat(3, 4));
    // Display type 0 is General: the decimals were not applied.
    EXPECT_EQ(sheet->GetCellDisplayType(3, 4), 0);
}

TEST_F(FormattingFixture, DefaultFormatChangesAloneMarkTheWorkbookDirty)
{
    struct Case {
        const char* name;
        void (*apply)(Worksheet*);
    };
    const Case cases[] = {
        { "columns", [](Worksheet* s) { s->SetColsBold(3, 2, true); } },
        { "rows", [](Worksheet* s) { s->SetRowsWrap(5, 1, true); } },
        { "whole sheet", [](Worksheet* s) { s->SetRowsItalic(0, INT_MAX, true); } },
        { "protection", [](Worksheet* s) { s->SetProtection(true, 0x8); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Workbook> book = Workbook::Create();
        Worksheet* s = book->CreateEmptyWorksheet(S(u"S").get());
        // Creating the sheet may already have marked the workbook, so the flag is reset and a
        // dirty state below can come from the change alone.
        book->SetClean(true);
        c.apply(s);
        // The change must live in the default formats: rows may exist afterwards, but none may
        // hold a cell. Without this check, a new cell could be what made the workbook dirty.
        for (int32_t r = 0; r < s->GetRowExtent(); ++r)
            EXPECT_FALSE(s->GetRow_(r) && s->GetRow_(r)->GetOccupiedCount()) << r;
        EXPECT_TRUE(book->IsDirty());
    }
}

TEST_F(FormattingFixture, ColumnsAndRowsCrossWhereTheOtherCarriesAFormat)
{
    // No column has a format yet, so formatting two rows creates no cells. The later column change
    // then meets rows 2 and 7 and needs a cell at each crossing, since one position must show both
    // bold and italic.
    sheet->SetRowsItalic(2, 1, true);
    sheet->SetRowsItalic(7, 1, true);
    EXPECT_TRUE(Cells().empty());
    sheet->SetColsBold(3, 1, true);
    EXPECT_EQ(Cells(), (Positions { { 3, 2 }, { 3, 7 } }));
    for (int32_t row : { 2, 7 }) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(sheet->GetCellBold(3, row));
        EXPECT_TRUE(sheet->GetCellItalic(3, row));
    }
    // Without a cell: the column's format below, the row's beside it.
    EXPECT_TRUE(sheet->GetCellBold(3, 5));
    EXPECT_FALSE(sheet->GetCellItalic(3, 5));
    EXPECT_FALSE(sheet->GetCellBold(4, 2));
}

TEST_F(FormattingFixture, ARowFillGainsACellWhereAColumnCarriesAFormat)
{
    // The reverse order of the test above: the column comes first, and the row change makes the
    // crossing cell. Column 9 has no format, so (9, 6) shows the fill from the row without a cell.
    sheet->SetColsItalic(4, 1, true);
    sheet->SetRowsBackgroundColor_(6, 1, 0xFF0000FFu);
    EXPECT_EQ(Cells(), (Positions { { 4, 6 } }));
    EXPECT_EQ(sheet->GetCellBackgroundColor_(4, 6), 0xFF0000FFu);
    EXPECT_TRUE(sheet->GetCellItalic(4, 6));
    EXPECT_EQ(sheet->GetCellBackgroundColor_(9, 6), 0xFF0000FFu);
    EXPECT_TRUE(workbook->IsDirty());
}

TEST_F(FormattingFixture, BorderSidesReachTheCellsAcrossTheEdge)
{
    struct Case {
        const char* name;
        void (*apply)(Worksheet*);
        Positions cells;
        // (col, row, side, style) expected on a cell's own format.
        std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> lines;
    };
    // A line between two cells is stored on both. Bottom on (2, 0) also writes top on (2, 1),
    // while an edge of the grid has no neighbour to write to. A range applies the side to each of
    // its rows: top on B2:C3 gives row 0 a bottom line, row 1 both lines and row 2 a top line.
    const Case cases[] = {
        { "top on (2, 0)", [](Worksheet* s) { s->SetCellTopBorderStyle(2, 0, 1); }, { { 2, 0 } },
            { { 2, 0, CellBorderFormat::kTop, 1 } } },
        { "bottom on (2, 0)", [](Worksheet* s) { s->SetCellBottomBorderStyle(2, 0, 2); }, { { 2, 0 }, { 2, 1 } },
            { { 2, 0, CellBorderFormat::kBottom, 2 }, { 2, 1, CellBorderFormat::kTop, 2 } } },
        { "left on (0, 3)", [](Worksheet* s) { s->SetCellLeftBorderStyle(0, 3, 1); }, { { 0, 3 } },
            { { 0, 3, CellBorderFormat::kLeft, 1 } } },
        { "right on the last column", [](Worksheet* s) { s->SetCellRightBorderStyle(16383, 0, 1); }, { { 16383, 0 } },
            { { 16383, 0, CellBorderFormat::kRight, 1 } } },
        { "bottom on the last row", [](Worksheet* s) { s->SetCellBottomBorderStyle(0, 1048575, 1); },
            { { 0, 1048575 } }, { { 0, 1048575, CellBorderFormat::kBottom, 1 } } },
        { "range top on B2:C3", [](Worksheet* s) { s->SetRangeTopBorderStyle(1, 1, 2, 2, 6); },
            { { 1, 0 }, { 2, 0 }, { 1, 1 }, { 2, 1 }, { 1, 2 }, { 2, 2 } },
            { { 1, 0, CellBorderFormat::kBottom, 6 }, { 2, 1, CellBorderFormat::kTop, 6 },
                { 2, 1, CellBorderFormat::kBottom, 6 }, { 1, 2, CellBorderFormat::kTop, 6 } } },
        { "range right at the last column", [](Worksheet* s) { s->SetRangeRightBorderStyle(16383, 0, 16383, 1, 1); },
            { { 16383, 0 }, { 16383, 1 } }, { { 16383, 1, CellBorderFormat::kRight, 1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A workbook for each case, so cells made by one case are not counted in the next.
        Ref<Workbook> book = Workbook::Create();
        Worksheet* s = book->CreateEmptyWorksheet(S(u"S").get());
        c.apply(s);
        Positions cells;
        for (int32_t r = 0; r < s->GetRowExtent(); ++r) {
            if (WorksheetRow* row = s->GetRow_(r)) {
                for (const auto& slot : row->GetOccupiedCells())
                    cells.emplace_back(int32_t(slot.first), r);
            }
        }
        EXPECT_EQ(cells, c.cells);
        for (const auto& [col, row, side, style] : c.lines) {
            SCOPED_TRACE(testing::Message() << col << "," << row << " side " << side);
            Cell* cell = s->GetCell(col, row);
            ASSERT_TRUE(cell && cell->GetFormat_());
            // The stored format is read here, because the sheet's border getters also take a line
            // from the neighbour and would hide one that was not written to both cells.
            ASSERT_TRUE(cell->GetFormat_()->GetBorderFormat());
            EXPECT_EQ(cell->GetFormat_()->GetBorderFormat()->GetBorderStyle(CellBorderFormat::Side(side)), style);
        }
    }
}

TEST_F(FormattingFixture, ColumnBordersSetTheEdgesOfTheColumnsBeside)
{
    auto leftAndRight = [&](int32_t col) {
        const CellFormat* format = sheet->GetColDefaultFormat(col);
        return std::make_pair(format->GetLeftBorderStyle(), format->GetRightBorderStyle());
    };
    // The arguments are first column, count and style, so columns 1 to 3 get a left line. Each
    // left line is also the right line of the column before: column 0 gains a right line, column 3
    // has no right line, and column 4 stays as it was.
    sheet->SetColsLeftBorderStyle(1, 3, 2);
    EXPECT_EQ(leftAndRight(0), std::make_pair(0, 2));
    EXPECT_EQ(leftAndRight(1), std::make_pair(2, 2));
    EXPECT_EQ(leftAndRight(3), std::make_pair(2, 0));
    EXPECT_EQ(leftAndRight(4), std::make_pair(0, 0));

    Ref<Workbook> book = Workbook::Create();
    Worksheet* alone = book->CreateEmptyWorksheet(S(u"S").get());
    // Column 0 has nothing to its left, so the change stays on that column and column 1 does not
    // even get an info record.
    alone->SetColsLeftBorderStyle(0, 1, 2);
    EXPECT_EQ(alone->GetColDefaultFormat(0)->GetLeftBorderStyle(), 2);
    EXPECT_EQ(alone->GetColDefaultFormat(0)->GetRightBorderStyle(), 0);
    EXPECT_FALSE(alone->GetColInfo_(1));

    // The same rule for rows: top lines on rows 1 to 3 become bottom lines on rows 0 to 2, and row
    // 3 keeps an open bottom.
    sheet->SetRowsTopBorderStyle(1, 3, 1);
    for (int32_t row : { 0, 1, 2 }) {
        SCOPED_TRACE(row);
        EXPECT_EQ(sheet->GetRowDefaultFormat(row)->GetBottomBorderStyle(), 1);
    }
    EXPECT_EQ(sheet->GetRowDefaultFormat(3)->GetBottomBorderStyle(), 0);
}

TEST_F(FormattingFixture, EqualChangesShareOneFormat)
{
    const uint32_t before = workbook->CountNewCellFormats();
    sheet->SetCellBold(0, 0, true);
    sheet->SetCellBold(5, 2, true);
    sheet->SetRangeBold(1, 1, 1, 1, true);
    // Three changes by two different operations may add one format at most. Equal results must
    // find the existing entry, or the format list would grow with each formatted cell.
    EXPECT_LE(workbook->CountNewCellFormats(), before + 1);
    EXPECT_EQ(sheet->GetCell(0, 0)->GetNewFormatIndex(), sheet->GetCell(5, 2)->GetNewFormatIndex());
    EXPECT_EQ(sheet->GetCell(0, 0)->GetNewFormatIndex(), sheet->GetCell(1, 1)->GetNewFormatIndex());
}

TEST_F(FormattingFixture, RefusedTargetsChangeNothing)
{
    struct Case {
        const char* name;
        void (*apply)(Worksheet*);
    };
    // A bad target is refused as a whole, not trimmed to its valid part: the range from column -5
    // to 2 leaves columns 0 to 2 alone. The last valid indices are column 16383 and row 1048575,
    // so 16384 and 1048576 are the first ones outside.
    const Case cases[] = {
        { "cell at the no-index column", [](Worksheet* s) { s->SetCellBold(INT_MAX, 0, true); } },
        { "negative cell", [](Worksheet* s) { s->SetCellBold(-1, 0, true); } },
        { "inverted columns", [](Worksheet* s) { s->SetRangeBold(3, 0, 2, 4, true); } },
        { "inverted rows", [](Worksheet* s) { s->SetRangeBold(0, 4, 2, 3, true); } },
        { "negative range", [](Worksheet* s) { s->SetRangeBold(-5, 0, 2, 2, true); } },
        { "columns count 0", [](Worksheet* s) { s->SetColsWrap(0, 0, true); } },
        { "columns count -1", [](Worksheet* s) { s->SetColsWrap(0, -1, true); } },
        { "rows count INT_MIN", [](Worksheet* s) { s->SetRowsWrap(0, INT_MIN, true); } },
        { "negative columns", [](Worksheet* s) { s->SetColsBold(-1, 3, true); } },
        { "negative rows border", [](Worksheet* s) { s->SetRowsTopBorderStyle(-2, 5, 1); } },
        { "past the last column", [](Worksheet* s) { s->SetColsBold(16384, 2, true); } },
        { "past the last row", [](Worksheet* s) { s->SetRowsBold(1048576, 2, true); } },
        { "negative region", [](Worksheet* s) { s->SetRegionBold(WorksheetRegion(-3, -3, 2, 2, 1), true); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Workbook> book = Workbook::Create();
        Worksheet* s = book->CreateEmptyWorksheet(S(u"S").get());
        c.apply(s);
        // Refusal must come before anything is allocated: no row or column extent, no sheet
        // default and no format left in the list.
        EXPECT_EQ(s->GetRowExtent(), 0);
        EXPECT_EQ(s->GetColExtent(), 0);
        EXPECT_FALSE(s->GetSheetDefaultFormat_());
        EXPECT_EQ(book->CountNewCellFormats(), 0u);
    }
    // The argument check by itself accepts a count of -1 and refuses 0, whereas SetColsWrap in the
    // table above changes nothing for either.
    EXPECT_TRUE(sheet->CheckSetColsArguments(0, -1));
    EXPECT_FALSE(sheet->CheckSetColsArguments(0, 0));
}

TEST_F(FormattingFixture, CountsNearTheLimitStopAtTheGridsEdge)
{
    // First row plus count would overflow a 32-bit int, so the count has to be cut before the two
    // are added. Six rows remain, 1048570 to 1048575, and the extent ends at 1048576.
    sheet->SetRowsBold(1048570, INT_MAX - 3, true);
    EXPECT_EQ(sheet->GetRowExtent(), 1048576);
    EXPECT_TRUE(sheet->GetCellBold(0, 1048575));
    EXPECT_FALSE(sheet->GetCellBold(0, 1048569));
    sheet->SetColsItalic(16380, INT_MAX, true);
    EXPECT_EQ(sheet->GetColExtent(), 16384);
    EXPECT_TRUE(sheet->GetCellItalic(16383, 0));
    // Here the third and fourth numbers are the last column and row, not counts. The last column
    // is cut to 16383, and column 15999, just before the range, stays plain.
    sheet->SetRangeUnderline(16000, 5, INT_MAX - 1, 6, true);
    EXPECT_EQ(sheet->GetCellUnderlineType(16383, 6), 1);
    EXPECT_EQ(sheet->GetCellUnderlineType(15999, 6), 0);
}

TEST_F(FormattingFixture, TheWholeSheetTakesTheChangeWithoutNewCells)
{
    // One cell, one row format and one column format, so the whole-sheet change has to reach each
    // kind of format. The crossing of row 8 and column 5 already has its cell before the positions
    // are noted.
    sheet->SetCellValue(2, 3, S(u"x").get(), nullptr);
    sheet->SetRowsItalic(8, 1, true);
    sheet->SetColsTextColor_(5, 1, 0x00FF00FFu);
    const Positions before = Cells();
    WorksheetRegion all;
    all.m_colsSelected = all.m_rowsSelected = true;
    sheet->SetRegionBold(all, true);
    EXPECT_EQ(Cells(), before);
    // The positions take their format from different places: a cell with a value, a row, a column,
    // the sheet default and a crossing cell. A change that missed one of these stores would fail
    // at that position.
    for (auto [col, row] : Positions { { 2, 3 }, { 0, 8 }, { 5, 0 }, { 16383, 1048575 }, { 5, 8 } }) {
        SCOPED_TRACE(testing::Message() << col << "," << row);
        EXPECT_TRUE(sheet->GetCellBold(col, row));
    }
    // The change adds bold to each stored format and does not replace it, so the row's italic and
    // the column's text colour survive.
    EXPECT_TRUE(sheet->GetCellItalic(5, 8));
    EXPECT_EQ(sheet->GetCellTextColor_(5, 100), 0x00FF00FFu);
    bool bold = false;
    EXPECT_TRUE(sheet->GetRegionBold(all, &bold));
    EXPECT_TRUE(bold);
    // Rows covering the grid are the whole sheet too; other sheets keep
    // the workbook's default.
    Worksheet* other = workbook->CreateEmptyWorksheet(S(u"Sheet2").get());
    EXPECT_FALSE(other->GetCellBold(0, 0));
    sheet->SetRowsWrap(0, INT_MAX, true);
    EXPECT_TRUE(sheet->GetCellWrap(700, 900000));
    EXPECT_EQ(Cells(), before);
}

TEST_F(FormattingFixture, NumberFamiliesBuildTheirPatterns)
{
    sheettest::LocaleScope locale;
    // The display type has to be set first, since date and time patterns are not applied to a
    // General cell, as the second cell below shows.
    sheet->SetCellDisplayType(0, 0, 4);
    sheet->SetCellDateTimeFormatType(0, 0, 1, 1);
    RefPtr<String> date = MobileHelper::GetDateFormatString(1);
    RefPtr<String> time = MobileHelper::GetTimeFormatString(1);
    ASSERT_TRUE(date && time);
    // The combined pattern is the date pattern, one space and the time pattern.
    EXPECT_EQ(sheettest::U8(sheet->GetCellDateTimeFormat(0, 0)), date->UTF8() + " " + time->UTF8());
    // A date pattern on a General cell changes nothing but the index.
    sheet->SetCellDateFormatType(1, 0, 2);
    EXPECT_TRUE(HasOwnFormat(1, 0));
    EXPECT_EQ(sheet->GetCellDisplayType(1, 0), 0);

    sheet->SetCellUnderline(2, 0, true);
    EXPECT_EQ(sheet->GetCellUnderlineType(2, 0), 1);
    sheet->SetCellUnderline(2, 0, false);
    EXPECT_EQ(sheet->GetCellUnderlineType(2, 0), 0);
}

TEST_F(FormattingFixture, ChangesThatMatchAFileFormatReachTheBackEnd)
{
    sheettest::BackedWorkbook backed({ u"Sheet1" });
    Workbook* book = backed.workbook.get();
    // Starting from the workbook default and adding bold gives the same format that SetCellBold
    // produces on an unformatted cell. A format built any other way might not match, and the
    // changes below would then count as new.
    Ref<MutableCellFormat> bold = MutableCellFormat::Create(book->GetDefaultFormat());
    bold->GetMutableFontFormat()->SetBold(true);
    book->SetCellFormat(0, CellFormat::Create(*bold->GetCellFormat()).get());
    Worksheet* s = backed.Sheet(0);
    // Each change finds the bold format at file index 0, so its index can go to the back end at
    // once. For row 6 the crossing cell is reported before the row itself.
    s->SetCellBold(1, 2, true);
    s->SetColsBold(4, 1, true);
    s->SetRowsBold(6, 1, true);
    s->SetCellItalic(1, 3, true);
    // The crossing of row 6 and the bold column 4 takes a cell of its own.
    EXPECT_EQ(backed.Calls(),
        (std::vector<std::string> {
            "SetCellStyleId 1,2 0", "SetColStyleId 4 0", "SetCellStyleId 4,6 0", "SetRowStyleId 6 0" }));
    EXPECT_EQ(s->GetCell(1, 2)->GetFormatIndex(), 0u);
    // The italic format is new: no index reaches the back-end yet.
    EXPECT_NE(s->GetCell(1, 3)->GetNewFormatIndex(), 0xFFFFFFFFu);
}

TEST_F(FormattingFixture, GettersAnswerTheCommonValueOrMixed)
{
    sheet->SetRangeBold(0, 0, 1, 0, true);
    sheet->SetCellItalic(2, 0, true);
    bool out = true;
    // Columns 0 and 1 are bold and column 2 is italic only, so there is no common value and the
    // getter returns false.
    EXPECT_FALSE(sheet->GetRangeBold(0, 0, 2, 0, &out));
    out = false;
    // Getters accept corners in either order, unlike the setters. Columns 2 to 0 are read as 0 to
    // 2, which is mixed, and columns 1 to 0 as 0 to 1, which is all bold.
    EXPECT_FALSE(sheet->GetRangeBold(2, 0, 0, 0, &out));
    EXPECT_FALSE(out);
    EXPECT_TRUE(sheet->GetRangeBold(1, 0, 0, 0, &out));
    EXPECT_TRUE(out);

    sheet->SetRangeHAlign(0, 2, 2, 2, 1);
    sheet->SetCellVAlign(1, 2, 0);
    // A value no alignment getter would give, to show whether the output was written. On a mixed
    // answer it must still be -7.
    int32_t align = -7;
    EXPECT_TRUE(sheet->GetRangeHAlign(0, 2, 2, 2, &align));
    EXPECT_EQ(align, 1);
    align = -7;
    EXPECT_FALSE(sheet->GetRangeVAlign(0, 2, 2, 2, &align));
    EXPECT_EQ(align, -7);

    // A new sheet's rows compare their default formats.
    Worksheet* fresh = workbook->CreateEmptyWorksheet(S(u"Fresh").get());
    out = true;
    EXPECT_TRUE(fresh->GetRowsBold(0, 5, &out));
    EXPECT_FALSE(out);
    fresh->SetRowsBold(3, 1, true);
    // Row 3 is bold among rows 0 to 4, so the range is mixed, while the read of that single row
    // agrees.
    EXPECT_FALSE(fresh->GetRowsBold(0, 5, &out));
    EXPECT_TRUE(fresh->GetRowsBold(3, 1, &out));
    // The output pointer may be null when just the answer matters. The columns are mixed because
    // bold row 3 crosses them.
    EXPECT_TRUE(fresh->GetColsBold(0, 3, nullptr) == false);
}

TEST_F(FormattingFixture, TheShownBorderLineComesFromEitherSideOfTheEdge)
{
    sheet->SetCellBottomBorderStyle(1, 1, 2);
    // The cell below took the top line when the side was set; one that did
    // not still shows the line above it.
    Ref<MutableCellFormat> plain = MutableCellFormat::Create(workbook->GetDefaultFormat());
    // Replacing the whole format removes the top line that the border change stored here, so the
    // line now exists on the upper cell alone.
    sheet->GetCell(1, 2)->SetFormat(plain.get());
    EXPECT_EQ(sheet->GetCellTopBorderStyle(1, 2), 2);
    // This getter reads the cell's own line, so it finds none where the shown style above is 2.
    EXPECT_FALSE(sheet->GetCellBorderInt(CellBorderFormat::kTop, 1, 2));
    EXPECT_EQ(sheet->GetCellBottomBorderStyle(1, 1), 2);
    EXPECT_EQ(sheet->GetCellTopBorderStyle(1, 1), 0);
    EXPECT_EQ(sheet->GetCellTopBorderColor_(1, 1), 255u);

    int32_t style = -1;
    EXPECT_TRUE(sheet->GetRangeTopBorderStyle(1, 2, 1, 2, &style));
    EXPECT_EQ(style, 2);
    // Cell (1, 1) shows no top line and (1, 2) shows style 2, so the range is mixed and the output
    // keeps the 2 from the previous read.
    EXPECT_FALSE(sheet->GetRangeTopBorderStyle(1, 1, 1, 2, &style));
    EXPECT_EQ(style, 2);
}

TEST_F(FormattingFixture, DataTypesWithAndWithoutEmptyCells)
{
    sheet->SetCellValue(0, 0, S(u"1").get(), nullptr);
    sheet->SetCellValue(0, 2, S(u"2").get(), nullptr);
    sheet->SetCellValue(1, 0, S(u"text").get(), nullptr);
    int32_t type = -5;
    // The last argument says whether empty cells are skipped. Row 1 is empty between two numbers:
    // counted, it makes the range mixed; skipped, the type is 2, a number.
    EXPECT_FALSE(sheet->GetRangeDataType(0, 0, 0, 2, &type, false));
    EXPECT_TRUE(sheet->GetRangeDataType(0, 0, 0, 2, &type, true));
    EXPECT_EQ(type, 2);
    // Skipping empty cells does not help here, since a number and a text differ.
    EXPECT_FALSE(sheet->GetRangeDataType(0, 0, 1, 0, &type, true));
    EXPECT_TRUE(sheet->GetColsDataType(0, 1, &type, true));
    EXPECT_EQ(type, 2);
    EXPECT_EQ(sheet->GetCellDataType(1, 0), 1);
    EXPECT_EQ(sheet->GetCellDataType(9, 9), 0);
    Worksheet* fresh = workbook->CreateEmptyWorksheet(S(u"Fresh").get());
    EXPECT_FALSE(fresh->GetRowsDataType(0, 3, &type, false));
}

TEST_F(FormattingFixture, ReadsOfTheWholeGridCostTheUsedCellsOnly)
{
    // Cells at two far corners make the used area the whole grid.
    sheet->SetCellValue(16383, 0, S(u"1").get(), nullptr);
    // The used area is now 16384 by 1048576, about 17 billion positions. The reads below finish in
    // reasonable time only if they go by stored cells and formats and do not visit each position.
    sheet->SetCellValue(0, 1048575, S(u"2").get(), nullptr);
    sheet->SetColsBold(20, 1, true);
    WorksheetRegion all;
    all.m_colsSelected = all.m_rowsSelected = true;
    bool bold = true;
    // Bold column 20 makes the sheet mixed for bold, but italic is the same everywhere, so that
    // read still succeeds.
    EXPECT_FALSE(sheet->GetRegionBold(all, &bold));
    bool italic = true;
    EXPECT_TRUE(sheet->GetRegionItalic(all, &italic));
    EXPECT_FALSE(italic);
    EXPECT_TRUE(sheet->GetColsBold(20, 1, &bold));
    EXPECT_TRUE(bold);
    EXPECT_FALSE(sheet->GetRangeBold(19, 5, 20, 5, &bold));
    int32_t type = -1;
    // With empty cells skipped, the two numbers at the corners decide the type. Counting the empty
    // ones makes the same range mixed.
    EXPECT_TRUE(sheet->GetRangeDataType(0, 0, 16383, 1048575, &type, true));
    EXPECT_EQ(type, 2);
    EXPECT_FALSE(sheet->GetRangeDataType(0, 0, 16383, 1048575, &type, false));
    sheet->SetRegionItalic(all, true);
    EXPECT_TRUE(sheet->GetRegionItalic(all, &italic));
    EXPECT_TRUE(italic);
    EXPECT_EQ(sheet->GetRowExtent(), 1048576);
    // Formatting the whole sheet went into the formats, so the two corner cells are still the only
    // ones.
    EXPECT_EQ(Cells().size(), 2u);
}

// Whole columns over many rows are answered from the formats when every
// format agrees, and by the walk otherwise: a format no selected cell has
// leaves the answer as the cells give it; one that a cell far down has
// makes it mixed.
TEST_F(FormattingFixture, ManyRowsAgreeThroughTheFormatsOrTheCells)
{
    for (int32_t row = 0; row < 2000; ++row)
        for (int32_t col = 0; col < 3; ++col)
            sheet->SetCellValue(col, row, S(u"7").get(), nullptr);
    double size = 0;
    EXPECT_TRUE(sheet->GetColsFontSize(0, 3, &size));
    EXPECT_EQ(size, 11.0);
    RefPtr<String> name;
    EXPECT_TRUE(sheet->GetColsFontName(0, 2, &name));
    // The name may come back null, so both reads are turned into plain strings before they are
    // compared.
    const std::u16string shown = name ? std::u16string(name->View()) : std::u16string();
    // Another column's font: the formats differ, the cells of A:B agree.
    sheet->SetColsFontName(10, 1, S(u"Courier New").get());
    name = nullptr;
    EXPECT_TRUE(sheet->GetColsFontName(0, 2, &name));
    EXPECT_EQ(name ? std::u16string(name->View()) : std::u16string(), shown);
    // Columns 9 to 11 include column 10 with its new font, so here the differing format does
    // count.
    EXPECT_FALSE(sheet->GetColsFontName(9, 3, nullptr));
    // A cell far down takes another size: mixed, and the rows above agree.
    sheet->SetCellFontSize(1, 1900, 20);
    EXPECT_FALSE(sheet->GetColsFontSize(0, 3, &size));
    // Rows 0 to 1800 end before the changed cell in row 1900, so the size is common again. Column
    // 2 alone does not hold that cell either.
    EXPECT_TRUE(sheet->GetRangeFontSize(0, 0, 2, 1800, &size));
    EXPECT_EQ(size, 11.0);
    EXPECT_TRUE(sheet->GetColsFontSize(2, 1, &size));
    // Locked cells read the same way.
    bool locked = false;
    EXPECT_TRUE(sheet->GetColsLocked(0, 3, &locked));
    EXPECT_TRUE(locked);
}

// The sparse reads answer what visiting every position of the block
// answers, near the origin and at the grid's far edges, where the first and
// last rows and columns have a neighbour on one side only.
TEST_F(FormattingFixture, SparseReadsAgreeWithEveryPosition)
{
    // A fixed seed gives the same edits and queries on each run, so a failure can be repeated. The
    // plain remainder in pick keeps this true across standard libraries, whose distributions may
    // differ.
    std::mt19937 random(1217);
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    // Each corner starts an 8 by 8 block. The far one covers columns 16376 to 16383 and rows
    // 1048568 to 1048575, so it touches the last of both.
    const int64_t corners[2][2] = { { 0, 0 }, { 16383 - 7, 1048575 - 7 } };
    for (const auto& corner : corners) {
        const int32_t c0 = int32_t(corner[0]), r0 = int32_t(corner[1]);
        for (int i = 0; i < 12; ++i) {
            const int32_t c = c0 + pick(8), r = r0 + pick(8);
            switch (pick(6)) {
            case 0:
                sheet->SetCellBold(c, r, true);
                break;
            case 1:
                sheet->SetRowsBottomBorderStyle(r, 1, 1 + pick(3));
                break;
            case 2:
                sheet->SetColsTopBorderStyle(c, 1, 5);
                break;
            case 3:
                sheet->SetCellRightBorderStyle(c, r, 2);
                break;
            case 4:
                sheet->SetColsBold(c, 1, true);
                break;
            default:
                sheet->SetCellValue(c, r, S(u"1").get(), nullptr);
                break;
            }
        }
        for (int q = 0; q < 60; ++q) {
            const int32_t col1 = c0 + pick(8), row1 = r0 + pick(8);
            // A range may reach past its block but not past the grid: column 16383 plus 7 is cut
            // back to 16383.
            const int32_t col2 = std::min(col1 + pick(8), 16383), row2 = std::min(row1 + pick(8), 1048575);
            SCOPED_TRACE(testing::Message() << col1 << "," << row1 << ":" << col2 << "," << row2);
            bool allBold = true, anyBold = false;
            std::vector<const CellBorderLineInfo*> tops, rights;
            for (int32_t r = row1; r <= row2; ++r) {
                for (int32_t c = col1; c <= col2; ++c) {
                    const bool bold = sheet->GetCellBold(c, r);
                    allBold = allBold && bold;
                    anyBold = anyBold || bold;
                    tops.push_back(sheet->GetCellBorderShown(CellBorderFormat::kTop, c, r));
                    rights.push_back(sheet->GetCellBorderShown(CellBorderFormat::kRight, c, r));
                }
            }
            // Two lines are the same when their contents match or when both are missing; a line
            // against a missing one makes the block mixed. Comparing with the first line is
            // enough, because the question is whether all are equal.
            auto same = [](const std::vector<const CellBorderLineInfo*>& lines) {
                for (const CellBorderLineInfo* line : lines) {
                    const CellBorderLineInfo* first = lines.front();
                    if (line && first ? !line->Match(first) : line != first)
                        return false;
                }
                return true;
            };
            bool bold = false;
            // A common value exists when each position is bold or when none is. That is the
            // expected answer of the sparse read, whichever of the two it turns out to be.
            EXPECT_EQ(sheet->GetRangeBold(col1, row1, col2, row2, &bold), allBold || !anyBold);
            RefPtr<CellBorderLineInfo> line;
            EXPECT_EQ(sheet->GetRangeTopBorder(col1, row1, col2, row2, &line), same(tops));
            EXPECT_EQ(sheet->GetRangeRightBorder(col1, row1, col2, row2, &line), same(rights));
        }
    }
    // Whole rows and columns at the grid's edges: a column whose format has
    // a bottom line only shows it on the top edge of every row but the
    // first; a row whose format has a left line only shows it on the right
    // edge of every column but the last.
    Ref<Workbook> book = Workbook::Create();
    Worksheet* edge = book->CreateEmptyWorksheet(S(u"Edge").get());
    edge->SetCellValue(2, 2, S(u"x").get(), nullptr);
    // The modifier is applied directly, so the format gets a line on one side, without the
    // matching one that SetColsBottomBorderStyle would be expected to keep. The reads must then
    // find the line across the edge.
    edge->ModifyColsCellFormat(1, 1, CellFormatModifierBottomBorderStyle::Create(5).get());
    edge->ModifyRowsCellFormat(4, 1, CellFormatModifierLeftBorderStyle::Create(6).get());
    int32_t style = -1;
    // Row 0 has no row above it and shows no top line, while the rows below show style 5. Leaving
    // out the first rows makes the answer common.
    EXPECT_FALSE(edge->GetColsTopBorderStyle(1, 1, &style));
    EXPECT_TRUE(edge->GetRangeTopBorderStyle(1, 5, 1, 1048575, &style));
    EXPECT_EQ(style, 5);
    // Column 16383 has no column to its right, so it shows no right line and the whole row is
    // mixed. Ending at 16382 leaves only columns that show style 6.
    EXPECT_FALSE(edge->GetRowsRightBorderStyle(4, 1, &style));
    EXPECT_TRUE(edge->GetRangeRightBorderStyle(2, 4, 16382, 4, &style));
    EXPECT_EQ(style, 6);
}

TEST_F(FormattingFixture, LockedCellsAndProtection)
{
    EXPECT_FALSE(sheet->IsProtected());
    EXPECT_EQ(sheet->GetProtectedFlag(), 0u);
    // The locked flag is part of the format and is true by default, even on a sheet that is not
    // protected.
    EXPECT_TRUE(sheet->GetCellLocked(4, 4));

    sheet->SetRangeLocked(0, 0, 1, 1, false);
    EXPECT_FALSE(sheet->IsCellInRangeLocked(0, 0, 1, 1));
    // This asks whether at least one cell is locked. Column 2 lies outside the unlocked block, so
    // the wider range answers true, while GetRangeLocked calls the same range mixed and leaves its
    // output alone.
    EXPECT_TRUE(sheet->IsCellInRangeLocked(0, 0, 2, 1));
    EXPECT_TRUE(sheet->GetCellLocked(2, 0));
    bool locked = true;
    EXPECT_TRUE(sheet->GetRangeLocked(0, 0, 1, 1, &locked));
    EXPECT_FALSE(locked);
    locked = true;
    EXPECT_FALSE(sheet->GetRangeLocked(0, 0, 2, 1, &locked));
    EXPECT_TRUE(locked);
    sheet->SetColsLocked(7, 2, false);
    EXPECT_FALSE(sheet->IsCellInColsLocked(7, 2));
    // Columns 7 and 8 were unlocked; this range covers 6 and 7, and column 6 is still locked.
    EXPECT_TRUE(sheet->IsCellInColsLocked(6, 2));

    sheet->HighLevelSetProtectedFlag(0xFFFFFFFFu);
    // The flag field keeps the low 15 bits, so all ones come back as 0x7FFF. SetProtection then
    // replaces the field and does not add to it, which leaves 0x0020 alone.
    EXPECT_EQ(sheet->GetProtectedFlag(), 0x7FFFu);
    sheet->SetProtection(true, 0x0020);
    EXPECT_TRUE(sheet->IsProtected());
    EXPECT_EQ(sheet->GetProtectedFlag(), 0x0020u);

    // A workbook whose default format is unlocked leaves unformatted cells
    // unlocked.
    Ref<Workbook> book = Workbook::Create();
    Ref<MutableCellFormat> unlocked = MutableCellFormat::Create(CellFormat::CreateDefaultFormat().get());
    unlocked->GetMutableProtectionFormat()->SetLocked(false);
    book->SetCellFormat(0, CellFormat::Create(*unlocked->GetCellFormat()).get());
    // Storing the format at index 0 does not make it the default; this call does, and the new
    // sheet's unformatted cells then take their locked state from it.
    book->SetDefaultFormatIndex(0);
    Worksheet* s = book->CreateEmptyWorksheet(S(u"S").get());
    EXPECT_FALSE(s->GetCellLocked(3, 3));
}

} // namespace
} // namespace kelmo::sheetformatting
