// The bench's host over a real grid: keys through the trapper move the
// grid's selection as the direct calls of the same moves do, and each line
// names the key and the range.

#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/CursorKeyBenchHost.h"
#include "App/Classes/UI/Worksheet/CursorKeyTrapper.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

// Puts a real grid, a cursor-key trapper and the bench's host together and compares the selection
// that keys leave with the one direct calls leave. A key pressed in the harness goes to the
// trapper as first responder, the host applies the resulting name to the grid, and its callback
// appends a line to lines. The host holds the grid and a callback into this fixture, so sheet and
// lines are declared before it and outlive it. Each fixture starts at B2, since selectCell counts
// rows and columns from zero.
struct BenchFixture {
    UITestHarness harness;
    Ref<Workbook> book = XLSXReaderWriter::NewWorkbookForXLSX(String::Create(u"Sheet1").get());
    SheetScreen sheet = DocumentScreens::sheetView(book.get(), 0, { 0, 0, 375, 600 });
    Ref<CursorKeyTrapper> trapper = CursorKeyTrapper::Create();
    std::vector<std::string> lines;
    CursorKeyBenchHost host { *sheet.grid, [this](const std::string& line) { lines.push_back(line); } };
    BenchFixture()
    {
        harness.window().addSubview(sheet.grid);
        sheet.grid->addSubview(trapper);
        trapper->hideInputView(true);
        EXPECT_TRUE(trapper->becomeFirstResponder());
        host.selectCell(1, 1);
    }
};

TEST(CursorKeyBenchHost, KeysMoveTheGridsSelectionAsTheDirectMovesDo)
{
    BenchFixture keys;
    keys.harness.pressKey(UIKey::kDown);
    keys.harness.pressKey(UIKey::kDown);
    keys.harness.pressKey(UIKey::kRight);
    keys.harness.pressKey(UIKey::kRight, kUIKeyModifierShift);
    keys.harness.pressKey(UIKey::kDown, kUIKeyModifierShift);
    // A plain move after a Shift selection starts from the cell where the selection began, not
    // from the extended corner: C4:D5 becomes C3, not D4.
    keys.harness.pressKey(UIKey::kUp);
    keys.harness.pressKey(UIKey::kReturn);
    // A letter adds no line, so the list below ends with Return, which names the formula bar in
    // place of a range.
    keys.harness.typeText("a");
    EXPECT_EQ(keys.lines,
        (std::vector<std::string> { "kCursorKeyDown B3", "kCursorKeyDown B4", "kCursorKeyRight C4",
            "kCursorKeyShiftRight C4:D4", "kCursorKeyShiftDown C4:D5", "kCursorKeyUp C3",
            "kReturnPressedKey formula bar" }));

    // The same moves called directly leave the same selection in the grid.
    BenchFixture direct;
    // Pointers, because an initializer list cannot hold references. All keys were pressed before
    // this second fixture existed, so its selection comes from these six calls alone.
    for (const String* name : { &CursorKeyTrapper::kCursorKeyDown(), &CursorKeyTrapper::kCursorKeyDown(),
             &CursorKeyTrapper::kCursorKeyRight(), &CursorKeyTrapper::kCursorKeyShiftRight(),
             &CursorKeyTrapper::kCursorKeyShiftDown(), &CursorKeyTrapper::kCursorKeyUp() })
        EXPECT_TRUE(direct.host.apply(*name));
    // Return moves nothing, so apply answers false and the selection stays at C3.
    EXPECT_FALSE(direct.host.apply(CursorKeyTrapper::kReturnPressedKey()));
    EXPECT_TRUE(IsRegionSame(keys.sheet.grid->selectedRegion(), direct.sheet.grid->selectedRegion()));
    EXPECT_EQ(direct.host.rangeText(), "C3");
    EXPECT_EQ(keys.sheet.grid->selectedRegion().row, 2);
    EXPECT_EQ(keys.sheet.grid->selectedRegion().col, 2);
}

TEST(CursorKeyBenchHost, TheSheetsEdgesHoldTheSelection)
{
    BenchFixture f;
    f.host.selectCell(0, 0);
    f.harness.pressKey(UIKey::kUp);
    f.harness.pressKey(UIKey::kLeft);
    // Extending past the edge leaves a single cell, which is written A1 and not A1:A1.
    f.harness.pressKey(UIKey::kUp, kUIKeyModifierShift);
    EXPECT_EQ(f.lines, (std::vector<std::string> { "kCursorKeyUp A1", "kCursorKeyLeft A1", "kCursorKeyShiftUp A1" }));
    // The last cell of an XLSX sheet, counted from zero: row 1048575 is written 1048576 and column
    // 16383 is XFD.
    f.host.selectCell(1048575, 16383);
    f.lines.clear();
    f.harness.pressKey(UIKey::kDown);
    f.harness.pressKey(UIKey::kRight, kUIKeyModifierShift);
    EXPECT_EQ(f.lines, (std::vector<std::string> { "kCursorKeyDown XFD1048576", "kCursorKeyShiftRight XFD1048576" }));
    // Column letters carry after Z: 25 is Z and 26 is AA. The row comes first and is written one
    // higher, so 9 gives 10.
    EXPECT_EQ(CursorKeyBenchHost::CellName(0, 25), "Z1");
    EXPECT_EQ(CursorKeyBenchHost::CellName(9, 26), "AA10");
}

} // namespace
} // namespace kelmo
