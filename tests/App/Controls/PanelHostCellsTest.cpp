// The panel host's text colour and font on a workbook's selected cells:
// each report one step of the workbook's stack whose undo gives every
// cell (and whole line) its value back; names and sizes a cell cannot
// keep, lines whose cells differ and a read-only workbook are refused with
// one message and change nothing.

#include "App/Classes/UI/Choosers/PanelHost.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kelmo {
namespace {

struct Cells {
    Cells()
    {
        book->EnableUndo(true);
        for (int32_t c = 0; c < 4; ++c)
            for (int32_t r = 0; r < 4; ++r)
                sheet->SetCellNumericValue(c, r, c + r, 0, 0);
        sheet->SetCellTextColor_(1, 1, 0x00FF00FFu);
        sheet->SetCellFontSize(2, 2, 20);
        host.refused = [this](const std::string& message) { said.push_back(message); };
    }
    Ref<Workbook> book = XLSXReaderWriter::NewWorkbookForXLSX(String::Create(u"Sheet1").get());
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    PanelSheetSelection selection { sheet, WorksheetRegion(1, 1, 2, 2, 1) };
    PanelHost host { *book, [this]() { return selection; }, false };
    std::vector<std::string> said;
};

TEST(PanelHostCells, TextColourAndFontAreOneStepEach)
{
    Cells f;
    Worksheet& w = *f.sheet;
    const uint32_t steps = f.book->GetUndoCount();
    ASSERT_TRUE(f.host.apply(PanelReport::TextColor(0xCC0000FFu)));
    ASSERT_TRUE(f.host.apply(PanelReport::Font("Liberation Serif", 18)));
    EXPECT_EQ(f.book->GetUndoCount(), steps + 2);
    for (int32_t c = 0; c < 4; ++c)
        for (int32_t r = 0; r < 4; ++r) {
            const bool inside = c >= 1 && c <= 2 && r >= 1 && r <= 2;
            SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
            EXPECT_EQ(w.GetCellTextColor_(c, r) == 0xCC0000FFu, inside);
            EXPECT_EQ(w.GetCellFontSize(c, r) == 18, inside);
        }
    RefPtr<String> name = w.GetCellFontName(2, 1);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->UTF8(), "Liberation Serif");
    // Undo the font: each cell its own size again (C3 was 20).
    ASSERT_TRUE(f.host.undo());
    EXPECT_EQ(w.GetCellFontSize(2, 2), 20);
    EXPECT_EQ(w.GetCellFontSize(1, 1), 11);
    EXPECT_EQ(w.GetCellTextColor_(1, 1), 0xCC0000FFu);
    ASSERT_TRUE(f.host.undo());
    EXPECT_EQ(w.GetCellTextColor_(1, 1), 0x00FF00FFu);
    EXPECT_EQ(w.GetCellTextColor_(2, 2), 0x000000FFu);
    ASSERT_TRUE(f.host.redo());
    ASSERT_TRUE(f.host.redo());
    EXPECT_EQ(w.GetCellFontSize(2, 2), 18);
    // A face or a size alone.
    ASSERT_TRUE(f.host.apply(PanelReport::FontSize(9)));
    EXPECT_EQ(w.GetCellFontSize(1, 2), 9);
    EXPECT_EQ(w.GetCellFontName(1, 2)->UTF8(), "Liberation Serif");
    ASSERT_TRUE(f.host.apply(PanelReport::FontFace("Liberation Mono")));
    EXPECT_EQ(w.GetCellFontSize(1, 2), 9);
    // Whole rows whose cells agree: one value per row, put back by undo.
    f.selection.region = WorksheetRegion(6, 2, false);
    ASSERT_TRUE(f.host.apply(PanelReport::TextColor(0x0000FFFFu)));
    EXPECT_EQ(w.GetCellTextColor_(700, 7), 0x0000FFFFu);
    ASSERT_TRUE(f.host.undo());
    EXPECT_EQ(w.GetCellTextColor_(700, 7), 0x000000FFu);
    EXPECT_TRUE(f.said.empty());
}

TEST(PanelHostCells, WhatACellCannotKeepIsRefused)
{
    Cells f;
    const uint32_t steps = f.book->GetUndoCount();
    const PanelReport kBad[] = {
        PanelReport::FontFace(""),
        PanelReport::FontFace(std::string(PanelHost::kMaxCellFontNameBytes + 1, 'x')),
        PanelReport::Font("Liberation Serif", 0),
        PanelReport::Font("Liberation Serif", 409.5),
        PanelReport::FontSize(std::nan("")),
        PanelReport::FontSize(-12),
    };
    for (const PanelReport& report : kBad)
        EXPECT_FALSE(f.host.apply(report));
    // Whole rows whose cells differ (B2's colour) are refused: their cells
    // are the selection to make.
    f.selection.region = WorksheetRegion(0, 3, false);
    EXPECT_FALSE(f.host.apply(PanelReport::TextColor(0x0000FFFFu)));
    f.selection.region = WorksheetRegion(-1, 2, 2, 2, 1);
    EXPECT_FALSE(f.host.apply(PanelReport::TextColor(0x0000FFFFu)));
    EXPECT_EQ(f.said.size(), std::size(kBad) + 2);
    EXPECT_EQ(f.book->GetUndoCount(), steps);
    EXPECT_EQ(f.sheet->GetCellFontSize(1, 1), 11);
    EXPECT_EQ(f.sheet->GetCellTextColor_(1, 1), 0x00FF00FFu);

    PanelHost readOnly(
        *f.book, [&f]() { return f.selection; }, true);
    f.selection.region = WorksheetRegion(1, 1, 1, 1, 1);
    EXPECT_FALSE(readOnly.apply(PanelReport::TextColor(0x0000FFFFu)));
    EXPECT_EQ(f.sheet->GetCellTextColor_(1, 1), 0x00FF00FFu);
}

} // namespace
} // namespace kelmo
