// A merge spreads the top-left cell's format over its region and frames the
// region with the borders its outer edges had in common; lines inside the
// region go, and a region as large as the sheet frames only what exists.

#include "SheetShapeFakes.h"

#include <gtest/gtest.h>

namespace kelmo::mergeborders {
namespace {

using sheettest::S;

struct Line {
    int32_t style = 0;
    uint32_t color = 0x000000FFu;
};

struct MergeBorderFixture : ::testing::Test {
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Sheet1").get());

    // Sets the cell's lines (top, left, bottom, right; style 0 leaves the
    // side without a line) and, with bold, its font.
    void Lines(int32_t col, int32_t row, Line top, Line left, Line bottom, Line right, bool bold = false)
    {
        RefPtr<Cell> cell = sheet->GetOrCreateCell(col, row);
        Ref<MutableCellFormat> format = MutableCellFormat::Create(cell->GetFormat());
        MutableCellBorderFormat* border = format->GetMutableBorderFormat();
        const Line lines[4] = { top, left, bottom, right };
        const CellBorderFormat::Side sides[4]
            = { CellBorderFormat::kTop, CellBorderFormat::kLeft, CellBorderFormat::kBottom, CellBorderFormat::kRight };
        for (int i = 0; i < 4; ++i) {
            if (!lines[i].style)
                continue;
            MutableCellBorderLineInfo* line = border->GetMutableBorder(sides[i]);
            line->SetBorderStyle(lines[i].style);
            line->SetBorderColor_(lines[i].color);
        }
        if (bold)
            format->GetMutableFontFormat()->SetBold(true);
        cell->SetFormat(format.get());
    }
    // "top,left,bottom,right" styles of the cell's format.
    std::string Styles(int32_t col, int32_t row)
    {
        Cell* cell = sheet->GetCell(col, row);
        if (!cell)
            return "no cell";
        CellFormat* f = cell->GetFormat();
        return std::to_string(f->GetTopBorderStyle()) + "," + std::to_string(f->GetLeftBorderStyle()) + ","
            + std::to_string(f->GetBottomBorderStyle()) + "," + std::to_string(f->GetRightBorderStyle());
    }
};

TEST_F(MergeBorderFixture, TheRegionIsFramedByTheLinesItsEdgesShared)
{
    const Line red { 1, 0xFF0000FFu };
    const Line blue { 1, 0x0000FFFFu };
    const Line thick { 5 };
    const Line dbl { 6 };
    // Region B2:D3. Top: all red thin. Left: thick on both rows. Bottom:
    // D3 has no cell, so the bottom edge does not agree. Right: D2 double,
    // D3 none. B2 also bold, with a line on its right inside the region.
    Lines(1, 1, red, thick, {}, blue, true);
    Lines(2, 1, red, {}, dbl, {});
    Lines(3, 1, red, {}, {}, dbl);
    Lines(1, 2, {}, thick, dbl, {});
    Lines(2, 2, {}, {}, dbl, {});
    Lines(4, 1, {}, blue, {}, {}); // outside, beside the right edge

    sheet->MergeCells(1, 1, 2, 1);

    const struct {
        int32_t col, row;
        const char* styles;
    } expected[] = {
        { 1, 1, "1,5,0,0" },
        { 2, 1, "1,0,0,0" },
        { 3, 1, "1,0,0,0" },
        { 1, 2, "0,5,0,0" },
        { 2, 2, "0,0,0,0" },
        { 3, 2, "0,0,0,0" },
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(std::to_string(e.col) + "," + std::to_string(e.row));
        EXPECT_EQ(Styles(e.col, e.row), e.styles);
        EXPECT_TRUE(sheet->GetCell(e.col, e.row)->GetFormat()->GetBold());
    }
    EXPECT_EQ(sheet->GetCell(3, 1)->GetFormat()->GetTopBorderColor_(), 0xFF0000FFu);
    // Cells outside keep theirs.
    EXPECT_EQ(Styles(4, 1), "0,1,0,0");
    EXPECT_FALSE(sheet->GetCell(4, 1)->GetFormat()->GetBold());
    EXPECT_EQ(Styles(1, 3), "no cell");
}

TEST_F(MergeBorderFixture, EdgesThatAgreeOnStyleButNotColourOrAreAllBareStayBare)
{
    Lines(0, 0, { 2, 0xFF0000FFu }, {}, { 2 }, {});
    Lines(1, 0, { 2, 0x00FF00FFu }, {}, { 2 }, {});
    sheet->MergeCells(0, 0, 1, 0);
    EXPECT_EQ(Styles(0, 0), "0,0,2,0");
    EXPECT_EQ(Styles(1, 0), "0,0,2,0");

    // No lines at all: the formats are spread unchanged.
    Lines(4, 4, {}, {}, {}, {}, true);
    sheet->MergeCells(4, 4, 1, 1);
    EXPECT_EQ(Styles(5, 5), "0,0,0,0");
    EXPECT_TRUE(sheet->GetCell(5, 5)->GetFormat()->GetBold());
}

TEST_F(MergeBorderFixture, AWholeSheetRegionFramesOnlyTheCellsThatExist)
{
    // A top line on every cell of the first row; one cell further down.
    for (int32_t col = 0; col < 16384; col += 1)
        Lines(col, 0, { 1 }, {}, {}, {});
    Lines(0, 3, {}, { 1 }, {}, {});
    sheet->MergeCells(0, 0, 16383, 1048575);
    EXPECT_EQ(Styles(0, 0), "1,0,0,0");
    EXPECT_EQ(Styles(16383, 0), "1,0,0,0");
    EXPECT_EQ(Styles(9000, 0), "1,0,0,0");
    // The left edge runs past the stored rows, where no cell has a line.
    EXPECT_EQ(Styles(0, 3), "0,0,0,0");
    EXPECT_EQ(sheet->GetCell(0, 100), nullptr);
    EXPECT_LE(sheet->GetRowExtent(), 4);
}

} // namespace
} // namespace kelmo::mergeborders
