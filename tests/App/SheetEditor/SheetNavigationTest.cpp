// The worksheet screen's keys on a fresh workbook in the harness, typed
// through the grid's hidden key trapper: plain and shifted arrows with the
// pivot cell, the merge step, the sheet's edges, Return and typing into a
// cell, Page Down/Up (also over hostile row heights), and the on-screen
// keyboard's states on the harness clock.

#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/CursorKeyTrapper.h"
#include "App/Classes/UI/Worksheet/FormulaBar.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "App/Classes/UI/Worksheet/WorksheetScrollView.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

using namespace kelmo;

namespace sheet_keys_test {

std::string Utf8(std::u16string_view text)
{
    return String::Create(text)->UTF8();
}

std::string CellName(int32_t col, int32_t row)
{
    return Utf8(ColumnTitleAtIndex(col)->View()) + std::to_string(int64_t(row) + 1);
}

// "C3" or "C3:C5"; whole rows and columns as "3:5" and "C:D".
std::string RegionText(const Region& r)
{
    if (r.rowSelected)
        return std::to_string(r.row + 1) + ":" + std::to_string(r.row + r.rowExtent);
    if (r.colSelected)
        return Utf8(ColumnTitleAtIndex(r.col)->View()) + ":"
            + Utf8(ColumnTitleAtIndex(r.col + r.colExtent - 1)->View());
    if (r.rowExtent <= 1 && r.colExtent <= 1)
        return CellName(r.col, r.row);
    return CellName(r.col, r.row) + ":" + CellName(r.col + r.colExtent - 1, r.row + r.rowExtent - 1);
}

class KeyScreen final : public WorkSheetViewController {
public:
    static Ref<KeyScreen> Create(GridController* controller, GridView* grid)
    {
        return adoptRef(new KeyScreen(controller, grid));
    }
    void showKeyboard() override
    {
        if (formulaBarView())
            formulaBarView()->setFocus();
    }
    void hideKeyboard() override
    {
        if (formulaBarView())
            formulaBarView()->hideKeyboard();
    }
    void showMessage(const std::u16string& message) override { recordMessage(message); }
    void keyboardButtonImageChanged() override { ++imageChanges; }
    bool takesKeys() const override { return keys; }
    int imageChanges = 0;
    bool keys = true;

private:
    KeyScreen(GridController* controller, GridView* grid) : WorkSheetViewController(controller, grid)
    {
        setHardwareKeyboardInUse(true);
    }
};

struct KeysFixture {
    explicit KeysFixture(UIScreenProfile profile = UIScreenProfile::Tablet(), bool hardware = true)
        : harness(profile),
          book(XLSXReaderWriter::NewWorkbookForXLSX(String::Create(u"Sheet1").get())),
          controller(GridController::Create(nullptr)),
          scroll(WorksheetScrollView::initWithFrame({ 0, 28, 768, 900 })),
          bar(FormulaBar::initWithFrame({ 0, 0, 768, 28 })),
          screen(KeyScreen::Create(controller.get(), &scroll->worksheetView()))
    {
        UIKeyboard::setHardwareKeyboard(hardware);
        controller->setWorkbook(book.get());
        sheet = controller->currentWorksheet();
        harness.window().addSubview(*bar);
        harness.window().addSubview(*scroll);
        grid().setWorksheetViewController(screen.get());
        scroll->setController(controller.get());
        scroll->worksheetDidLoad();
        screen->setFormulaBarView(bar.get());
        screen->setSelectedRegion(RegionMake(0, 0, 1, 1, false, false));
        screen->registerForKeyboardNotifications();
        EXPECT_TRUE(grid().becomeFirstResponder());
        harness.advance(0.1);
    }
    ~KeysFixture()
    {
        screen->unRegisterForKeyboardNotifications();
        grid().RemoveCursorTrapper();
        grid().setWorksheetViewController(nullptr);
    }
    GridView& grid() { return scroll->worksheetView(); }
    std::string selection() { return RegionText(grid().selectedRegion()); }
    GraphicsPoint cell(int32_t col, int32_t row)
    {
        return harness.pointInView(*scroll,
            { grid().XFromCol(col, true) + grid().getColumnWidth(col) / 2,
                grid().YFromRow(row, true) + grid().getRowHeight(row) / 2 });
    }
    // A tap on the cell: the selection and the pivot cell, the keys back
    // at the grid.
    void tap(int32_t col, int32_t row)
    {
        harness.tap(cell(col, row));
        harness.advance(0.4);
    }
    // Selects a region as a tap on it would, with the pivot where given.
    void select(const Region& region, const Region& pivot)
    {
        Region r = region;
        grid().selectRegion(r);
        screen->setPivotCell(pivot);
    }
    void key(const std::string& name)
    {
        const bool shift = name.rfind("shift+", 0) == 0;
        const std::string bare = shift ? name.substr(6) : name;
        const unsigned modifiers = shift ? unsigned(kUIKeyModifierShift) : 0u;
        if (bare == "Down")
            harness.pressKey(UIKey::kDown, modifiers);
        else if (bare == "Up")
            harness.pressKey(UIKey::kUp, modifiers);
        else if (bare == "Left")
            harness.pressKey(UIKey::kLeft, modifiers);
        else if (bare == "Right")
            harness.pressKey(UIKey::kRight, modifiers);
        else if (bare == "Next")
            harness.pressKey(UIKey::kPageDown, modifiers);
        else if (bare == "Prior")
            harness.pressKey(UIKey::kPageUp, modifiers);
        else if (bare == "Return")
            harness.pressKey(UIKey::kReturn, modifiers);
        else
            harness.typeText(bare);
        harness.advance(0);
    }
    std::string edit(int32_t col, int32_t row) { return Utf8(sheet->GetEditString(col, row)->View()); }

    UITestHarness harness;
    Ref<Workbook> book;
    Ref<GridController> controller;
    Ref<WorksheetScrollView> scroll;
    Ref<FormulaBar> bar;
    Ref<KeyScreen> screen;
    Worksheet* sheet = nullptr;
};

// The arrow keys' cases, each from a tap or a set selection, every step's
// selection checked.
TEST(SheetKeys, ArrowsAndShiftedArrowsMoveGrowAndShrinkTheSelection)
{
    const struct {
        const char* what;
        Region start;
        Region pivot;
        std::vector<std::pair<const char*, const char*>> steps;
    } kCases[] = {
        { "C3, Shift+Down twice then Shift+Up", RegionMake(2, 2, 1, 1, false, false),
            RegionMake(2, 2, 1, 1, false, false),
            { { "shift+Down", "C3:C4" }, { "shift+Down", "C3:C5" }, { "shift+Up", "C3:C4" } } },
        { "C3:C5 with the pivot at its top shrinks from the top", RegionMake(2, 2, 3, 1, false, false),
            RegionMake(2, 2, 1, 1, false, false), { { "shift+Down", "C4:C5" }, { "shift+Down", "C5" } } },
        { "a range: Down to below its left column", RegionMake(2, 2, 3, 2, false, false),
            RegionMake(2, 2, 1, 1, false, false), { { "Down", "C6" } } },
        { "a range: Up from above its top-left cell", RegionMake(2, 2, 3, 2, false, false),
            RegionMake(2, 2, 1, 1, false, false), { { "Up", "C2" } } },
        { "a range: Right to past its right column, in its top row", RegionMake(2, 2, 3, 2, false, false),
            RegionMake(2, 2, 1, 1, false, false), { { "Right", "E3" } } },
        { "Shift+Left then Shift+Right back", RegionMake(4, 4, 1, 1, false, false),
            RegionMake(4, 4, 1, 1, false, false),
            { { "shift+Left", "D5:E5" }, { "shift+Left", "C5:E5" }, { "shift+Right", "D5:E5" }, { "shift+Right", "E5" },
                { "shift+Right", "E5:F5" } } },
        { "Up at row 1 and Left at column A do nothing, also shifted", RegionMake(0, 0, 2, 2, false, false),
            RegionMake(1, 1, 1, 1, false, false),
            { { "Up", "A1:B2" }, { "Left", "A1:B2" }, { "shift+Up", "A1:B2" }, { "shift+Left", "A1:B2" } } },
        { "Shift+Down on whole columns is whole columns no more", RegionMake(0, 2, 0, 2, false, true),
            RegionMake(0, 2, 1, 1, false, false), { { "shift+Down", "C1:D1" } } },
        { "Shift+Right on whole rows stays whole rows", RegionMake(3, 0, 2, 0, true, false),
            RegionMake(3, 0, 1, 1, false, false), { { "shift+Right", "4:5" }, { "shift+Down", "5:5" } } },
        { "the last row: Down and Shift+Down stay", RegionMake(GridView::kMaxRows - 1, 3, 1, 1, false, false),
            RegionMake(GridView::kMaxRows - 1, 3, 1, 1, false, false),
            { { "Down", "D1048576" }, { "shift+Down", "D1048576" }, { "shift+Up", "D1048575:D1048576" },
                { "Down", "D1048576" } } },
        { "the last column: Right and Shift+Right stay", RegionMake(7, GridView::kMaxColumns - 1, 1, 1, false, false),
            RegionMake(7, GridView::kMaxColumns - 1, 1, 1, false, false),
            { { "Right", "XFD8" }, { "shift+Right", "XFD8" }, { "Left", "XFC8" } } },
        { "a range ending at the last row: Down goes to the last row",
            RegionMake(GridView::kMaxRows - 3, 0, 3, 1, false, false),
            RegionMake(GridView::kMaxRows - 3, 0, 1, 1, false, false), { { "Down", "A1048576" } } },
    };
    KeysFixture f;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        f.select(c.start, c.pivot);
        for (const auto& [key, expected] : c.steps) {
            SCOPED_TRACE(key);
            f.key(key);
            EXPECT_EQ(f.selection(), expected);
            // What the window's view list gives window checks to read.
            EXPECT_EQ(String::Create(f.grid().shownText())->UTF8(), expected);
            const Region r = f.grid().selectedRegion();
            EXPECT_GE(r.row, 0);
            EXPECT_GE(r.col, 0);
            EXPECT_LE(int64_t(r.row) + std::max(r.rowExtent, 1), int64_t(GridView::kMaxRows));
            EXPECT_LE(int64_t(r.col) + std::max(r.colExtent, 1), int64_t(GridView::kMaxColumns));
        }
    }
}

// Shift+arrow on the whole sheet, as Control+A leaves it, never leaves it.
TEST(SheetKeys, ShiftedArrowsOnTheWholeSheetStayInside)
{
    KeysFixture f;
    for (const char* key : { "shift+Down", "shift+Right", "shift+Up", "shift+Left" }) {
        SCOPED_TRACE(key);
        f.select(RegionMake(0, 0, GridView::kMaxRows, GridView::kMaxColumns, false, false),
            RegionMake(GridView::kMaxRows - 1, GridView::kMaxColumns - 1, 1, 1, false, false));
        f.key(key);
        const Region r = f.grid().selectedRegion();
        EXPECT_GE(r.row, 0);
        EXPECT_GE(r.col, 0);
        EXPECT_LE(int64_t(r.row) + r.rowExtent, int64_t(GridView::kMaxRows));
        EXPECT_LE(int64_t(r.col) + r.colExtent, int64_t(GridView::kMaxColumns));
    }
}

// A tap sets the pivot cell: after a tap on C3, Shift+Down grows from it.
TEST(SheetKeys, ATapSetsThePivotCell)
{
    KeysFixture f;
    f.tap(2, 2);
    EXPECT_EQ(f.selection(), "C3");
    EXPECT_EQ(RegionText(f.screen->pivotCell()), "C3");
    f.key("shift+Down");
    f.key("shift+Down");
    EXPECT_EQ(f.selection(), "C3:C5");
    f.key("shift+Up");
    EXPECT_EQ(f.selection(), "C3:C4");
    f.key("Down");
    EXPECT_EQ(f.selection(), "C5");
}

// Down and Right from a merged block's top-left cell step over the block;
// an arrow onto a covered cell selects the whole block.
TEST(SheetKeys, TheMergeStepGoesPastTheBlock)
{
    KeysFixture f;
    f.sheet->MergeCells(1, 1, 1, 1); // B2:C3
    f.sheet->MergeCells(4, 6, 2, 0); // E7:G7
    f.tap(1, 0);
    f.key("Down");
    EXPECT_EQ(f.selection(), "B2:C3");
    f.key("Down");
    EXPECT_EQ(f.selection(), "B4");
    f.key("Up");
    EXPECT_EQ(f.selection(), "B2:C3");
    f.key("Right");
    EXPECT_EQ(f.selection(), "D2");
    f.select(RegionMake(6, 4, 1, 1, false, false), RegionMake(6, 4, 1, 1, false, false));
    EXPECT_EQ(f.selection(), "E7:G7");
    f.key("Right");
    EXPECT_EQ(f.selection(), "H7");
    f.key("Left");
    EXPECT_EQ(f.selection(), "E7:G7");
    f.key("Down");
    EXPECT_EQ(f.selection(), "E8");
}

// Return starts editing the selected cell; a printable key starts it with
// that character in place of the cell's text; Return commits, moves down
// and gives the keys back to the grid.
TEST(SheetKeys, ReturnAndTypingEditTheSelectedCell)
{
    KeysFixture f;
    f.sheet->SetCellValue(1, 1, String::Create(u"old").get(), nullptr);
    f.tap(1, 1);
    f.key("Return");
    EXPECT_TRUE(f.bar->formulaField().isFirstResponder());
    EXPECT_EQ(Utf8(f.bar->formulaField().text()), "old");
    f.harness.typeText("er");
    f.key("Return");
    EXPECT_EQ(f.edit(1, 1), "older");
    EXPECT_EQ(f.selection(), "B3");
    EXPECT_FALSE(f.bar->formulaField().isFirstResponder());
    EXPECT_TRUE(f.grid().cursorTrapper()->isFirstResponder());

    // Typed straight into B3, then into C3 after an arrow.
    f.key("4");
    EXPECT_TRUE(f.bar->formulaField().isFirstResponder());
    f.harness.typeText("2");
    f.key("Return");
    EXPECT_EQ(f.edit(1, 2), "42");
    f.key("Up");
    f.key("Right");
    EXPECT_EQ(f.selection(), "C3");
    // = then a tap on a cell writes its reference.
    f.key("=");
    f.tap(1, 2);
    f.harness.typeText("*2");
    f.key("Return");
    EXPECT_EQ(f.edit(2, 2), "=B3*2");
    EXPECT_EQ(Utf8(f.sheet->GetCellValue(2, 2)->View()), "84");
    // A typed letter replaces what the cell held.
    f.key("Up");
    f.key("Up");
    f.key("Left");
    EXPECT_EQ(f.selection(), "B2");
    f.key("x");
    f.key("Return");
    EXPECT_EQ(f.edit(1, 1), "x");
}

// Page Down counts rows whose heights reach the grid's height from the
// selected row on; Page Up the same upwards and never above row 1.
TEST(SheetKeys, PageDownAndUpMoveByAScreenful)
{
    KeysFixture f;
    const double h = f.grid().frame().height;
    f.tap(3, 4);
    double total = 0;
    int32_t n = 0;
    while (total < h) {
        total += f.sheet->GetRowHeight(4 + n);
        ++n;
    }
    f.key("Next");
    EXPECT_EQ(f.selection(), CellName(3, 4 + n));
    f.key("Prior");
    EXPECT_EQ(f.grid().selectedRegion().row, 4);
    f.select(RegionMake(3, 1, 1, 1, false, false), RegionMake(3, 1, 1, 1, false, false));
    f.key("Prior");
    EXPECT_EQ(f.selection(), "B1");
    // Taller rows: fewer of them fill the height.
    f.sheet->SetRowHeights(0, 20, 100, 1);
    f.select(RegionMake(0, 0, 1, 1, false, false), RegionMake(0, 0, 1, 1, false, false));
    f.key("Next");
    EXPECT_EQ(f.grid().selectedRegion().row, int32_t(std::ceil(h / 100)));
}

// Row heights a file may give: under a point on every row, none at all,
// or huge; Page Down ends at the sheet's last row at the latest, and the
// arrows stay inside.
TEST(SheetKeys, PagingOverHostileRowHeightsEndsInsideTheSheet)
{
    const double kHeights[]
        = { 0.3, 1e-9, 1e6, -5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() };
    for (double height : kHeights) {
        SCOPED_TRACE(height);
        KeysFixture f;
        f.sheet->SetAllRowHeights(height);
        f.select(RegionMake(GridView::kMaxRows - 40, 2, 1, 1, false, false),
            RegionMake(GridView::kMaxRows - 40, 2, 1, 1, false, false));
        const auto began = std::chrono::steady_clock::now();
        f.key("Next");
        f.key("Next");
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
        const Region r = f.grid().selectedRegion();
        EXPECT_GE(r.row, GridView::kMaxRows - 40);
        EXPECT_LE(r.row, GridView::kMaxRows - 1);
        f.key("Down");
        EXPECT_LE(f.grid().selectedRegion().row, GridView::kMaxRows - 1);
        f.key("Prior");
        EXPECT_GE(f.grid().selectedRegion().row, 0);
        f.select(RegionMake(0, 2, 1, 1, false, false), RegionMake(0, 2, 1, 1, false, false));
        f.key("Next");
        EXPECT_GT(f.grid().selectedRegion().row, 0);
        EXPECT_LE(f.grid().selectedRegion().row, GridView::kMaxRows - 1);
        f.select(RegionMake(10, 2, 1, 1, false, false), RegionMake(10, 2, 1, 1, false, false));
        f.key("Prior");
        EXPECT_GE(f.grid().selectedRegion().row, 0);
        EXPECT_LE(f.grid().selectedRegion().row, 10);
    }
}

// While the screen takes no keys (a load, a prompt, an alert), the
// trapper's keys move and edit nothing.
TEST(SheetKeys, NoKeysWhileTheScreenTakesNone)
{
    KeysFixture f;
    f.tap(2, 2);
    f.screen->keys = false;
    for (const char* key : { "Down", "shift+Right", "Next", "Prior", "Return", "x" })
        f.key(key);
    EXPECT_EQ(f.selection(), "C3");
    EXPECT_FALSE(f.bar->formulaField().isFirstResponder());
    f.screen->keys = true;
    f.key("Down");
    EXPECT_EQ(f.selection(), "C4");
}

// Keys faster than the run loop turns each move once.
TEST(SheetKeys, KeysInOneTurnEachMoveOnce)
{
    KeysFixture f;
    f.tap(0, 0);
    for (int i = 0; i < 60; ++i)
        f.harness.pressKey(i % 3 == 2 ? UIKey::kRight : UIKey::kDown);
    f.harness.advance(0);
    EXPECT_EQ(f.selection(), "U41");
}

void PostKeyboard(const String& name, double height)
{
    Ref<Dictionary> info = Dictionary::Create();
    info->Set(UIKeyboard::kFrameEndUserInfoKey, UIRectValue::Create({ 0, 1024 - height, 768, height }));
    NotificationCenter::Default().Post(name, nullptr, info.get());
}

// The keyboard's states: a frame of 5 points or less keeps the hardware
// assumption; a taller one clears it for good; heights are clamped; the
// selection scrolls above the keyboard; hiding puts the image back.
TEST(SheetKeys, KeyboardFramesOnTheHarnessClock)
{
    KeysFixture f;
    const double gridHeight = f.grid().frame().height;
    PostKeyboard(UIKeyboard::kDidShowNotification(), 5);
    EXPECT_FALSE(f.screen->keyboardVisible());
    EXPECT_TRUE(f.screen->hardwareKeyboardInUse());
    EXPECT_EQ(f.screen->showKeyboardButtonImage(), "keyboard_pressed.png");
    EXPECT_DOUBLE_EQ(f.grid().keyboardHeight(), 5);

    const struct {
        double height;
        double expected;
    } kClamps[] = { { std::numeric_limits<double>::quiet_NaN(), 0 }, { -30, 0 }, { 1e9, gridHeight }, { 3, 3 } };
    for (const auto& c : kClamps) {
        SCOPED_TRACE(c.height);
        PostKeyboard(UIKeyboard::kDidShowNotification(), c.height);
        EXPECT_DOUBLE_EQ(f.grid().keyboardHeight(), c.expected);
        EXPECT_EQ(f.screen->keyboardVisible(), c.expected > 5);
    }
    // 1e9 was taller than 5 points: the assumption went.
    EXPECT_FALSE(f.screen->hardwareKeyboardInUse());
}

TEST(SheetKeys, TheSelectionScrollsAboveTheKeyboardAndHidingPutsTheImageBack)
{
    KeysFixture g;
    // A cell near the grid's bottom stays above a 264-point keyboard.
    const int32_t row = g.grid().rowFromY(g.grid().frame().height - 30);
    g.select(RegionMake(row, 1, 1, 1, false, false), RegionMake(row, 1, 1, 1, false, false));
    PostKeyboard(UIKeyboard::kDidShowNotification(), 264);
    EXPECT_TRUE(g.screen->keyboardVisible());
    EXPECT_FALSE(g.screen->hardwareKeyboardInUse());
    g.harness.advance(0.1);
    // The row, in the grid's frame, comes above the keyboard as the
    // grid's scroll places it: its top one sheet row height above it.
    const double top = g.grid().YFromRow(row) - g.grid().GetContentOffset().y;
    EXPECT_DOUBLE_EQ(top, g.grid().frame().height - 264 - g.sheet->GetRowHeight(row));
    EXPECT_GT(g.grid().GetContentOffset().y, 0);
    PostKeyboard(UIKeyboard::kDidShowNotification(), 2);
    EXPECT_FALSE(g.screen->hardwareKeyboardInUse()) << "cleared for good";
    PostKeyboard(UIKeyboard::kWillHideNotification(), 0);
    EXPECT_FALSE(g.screen->keyboardVisible());
    EXPECT_EQ(g.screen->showKeyboardButtonImage(), "keyboard.png");
    EXPECT_DOUBLE_EQ(g.grid().keyboardHeight(), 0);
    EXPECT_GE(g.screen->imageChanges, 2);
}

// Phone and pad on-screen keyboards (216 and 264 points) as the harness
// brings them up for the formula field: the screen sees their heights.
TEST(SheetKeys, TheHarnessKeyboardsOfBothIdiomsReachTheScreen)
{
    const struct {
        UIScreenProfile profile;
        double height;
    } kProfiles[] = { { UIScreenProfile::Phone(), 216 }, { UIScreenProfile::Tablet(), 264 } };
    for (const auto& p : kProfiles) {
        SCOPED_TRACE(p.height);
        UIKeyboard::reset();
        KeysFixture f(p.profile, false);
        f.tap(1, 1);
        f.key("Return");
        f.harness.advance(1);
        EXPECT_TRUE(f.screen->keyboardVisible());
        EXPECT_DOUBLE_EQ(f.grid().keyboardHeight(), std::min(p.height, f.grid().frame().height));
        EXPECT_FALSE(f.screen->hardwareKeyboardInUse());
        f.screen->toggleKeyboard();
        f.harness.advance(1);
        EXPECT_FALSE(f.screen->keyboardVisible());
        EXPECT_FALSE(f.bar->formulaField().isFirstResponder());
    }
    UIKeyboard::reset();
}

} // namespace sheet_keys_test
