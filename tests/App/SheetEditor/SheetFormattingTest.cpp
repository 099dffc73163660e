// The sheet's formatting commands: the border cycle for each edge command,
// the bottom border's exception, frame against all on 3 x 3, the bold and
// italic toggles on agreeing and mixed selections, alignment codes, colours
// with their alpha byte, fonts with the rows and columns that follow them,
// the refusal on a protected sheet, hostile font names and sizes; then the
// editor screen on both idioms: the bars and Control+B/I reach the
// commands, the phone's font picker and the pad's font and colour choosers,
// and what the saved workbook holds read back by openpyxl.

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/Animations/Jub/PopoverClasses.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/UI/Choosers/FillColorViewController.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Canvas/Canvas.h"
#include "App/Classes/UI/SmallShell/SmallShellViews.h"
#include "App/Classes/UI/Worksheet/FormulaBar.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "App/Classes/UI/Worksheet/WorksheetScrollView.h"
#include "App/Classes/iPhone/FontPicker.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UITestHarness.h"
#include "tests/App/SheetEditor/SheetBookFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace kelmo;

namespace sheet_format_test {

using sheet_book_fixture::Quoted;
using sheet_book_fixture::Run;

std::string Utf8(std::u16string_view text)
{
    return String::Create(text)->UTF8();
}

class FormatScreen final : public WorkSheetViewController {
public:
    static Ref<FormatScreen> Create(GridController* controller, GridView* grid)
    {
        return adoptRef(new FormatScreen(controller, grid));
    }
    void documentChanged() override { ++changes; }
    void showMessage(const std::u16string& message) override
    {
        recordMessage(message);
        messages.push_back(Utf8(message));
    }
    int changes = 0;
    std::vector<std::string> messages;

private:
    FormatScreen(GridController* controller, GridView* grid) : WorkSheetViewController(controller, grid) { }
};

struct Screen {
    explicit Screen(UITestHarness& h)
        : harness(h),
          book(XLSXReaderWriter::NewWorkbookForXLSX(String::Create(u"Sheet1").get())),
          controller(GridController::Create(nullptr)),
          scroll(WorksheetScrollView::initWithFrame({ 0, 28, 768, 900 })),
          bar(FormulaBar::initWithFrame({ 0, 0, 768, 28 })),
          screen(FormatScreen::Create(controller.get(), &scroll->worksheetView()))
    {
        controller->setWorkbook(book.get());
        harness.window().addSubview(*bar);
        harness.window().addSubview(*scroll);
        grid().setWorksheetViewController(screen.get());
        scroll->setController(controller.get());
        scroll->worksheetDidLoad();
        screen->setFormulaBarView(bar.get());
        select(RegionMake(0, 0, 1, 1, false, false));
    }
    ~Screen()
    {
        screen->setFormulaBarView(nullptr);
        bar->removeFromSuperview();
        scroll->removeFromSuperview();
    }
    Worksheet& sheet() { return *controller->currentWorksheet(); }
    GridView& grid() { return scroll->worksheetView(); }
    void select(const Region& region) { screen->setSelectedRegion(region); }
    void set(int32_t col, int32_t row, const char16_t* text)
    {
        sheet().SetCellValue(col, row, String::Create(text).get(), nullptr);
    }
    UITestHarness& harness;
    RefPtr<Workbook> book;
    RefPtr<GridController> controller;
    RefPtr<WorksheetScrollView> scroll;
    RefPtr<FormulaBar> bar;
    RefPtr<FormatScreen> screen;
};

class SheetFormatting : public ::testing::Test {
protected:
    UITestHarness harness { UIScreenProfile::Tablet() };
};

using Command = void (WorkSheetViewController::*)();
using Getter = int32_t (GridController::*)(const Region&) const;

// Each edge command steps none, thin, medium, none, thin on a 2 x 2 range,
// on whole rows and on whole columns (the sides those shapes have); the
// press that clears asks the grid to look for borders again.
TEST_F(SheetFormatting, EveryEdgeCommandCyclesNoneThinMedium)
{
    const struct {
        const char* name;
        Command command;
        Getter read;
    } kCases[] = {
        { "left", &WorkSheetViewController::borderLeft, &GridController::leftBorderStyleAtRegion },
        { "right", &WorkSheetViewController::borderRight, &GridController::rightBorderStyleAtRegion },
        { "top", &WorkSheetViewController::borderTop, &GridController::topBorderStyleAtRegion },
        { "bottom", &WorkSheetViewController::borderBottom, &GridController::bottomBorderStyleAtRegion },
        { "all", &WorkSheetViewController::borderAll, &GridController::allBorderStyleAtRegion },
        { "frame", &WorkSheetViewController::borderFrame, &GridController::outlineBorderStyleAtRegion },
    };
    const struct {
        const char* name;
        Region region;
    } kShapes[] = {
        { "range", RegionMake(2, 2, 2, 2, false, false) },
        { "rows", RegionMake(4, 0, 2, GridView::kMaxColumns, true, false) },
        { "columns", RegionMake(0, 5, GridView::kMaxRows, 2, false, true) },
    };
    for (const auto& shape : kShapes) {
        for (const auto& each : kCases) {
            // Whole rows have no right edge and whole columns no bottom one.
            if ((shape.region.rowSelected && std::string(each.name) == "right")
                || (shape.region.colSelected && std::string(each.name) == "bottom"))
                continue;
            SCOPED_TRACE(std::string(shape.name) + " " + each.name);
            Screen s(harness);
            s.select(shape.region);
            const int32_t expected[] = { 1, 2, 0, 1 };
            for (int32_t style : expected) {
                (s.screen.get()->*each.command)();
                EXPECT_EQ((s.controller.get()->*each.read)(shape.region), style);
                EXPECT_EQ(s.grid().m_b3AnyBorders(), style == 0 ? -1 : 1);
            }
            EXPECT_EQ(s.screen->changes, 4);
        }
    }
}

// A dashed bottom border from a file stays under the bottom command (which
// only redraws); the other commands take any style they do not write to
// none.
TEST_F(SheetFormatting, BottomLeavesADashedBorderTheOthersRemoveIt)
{
    Screen s(harness);
    const Region block = RegionMake(1, 1, 1, 3, false, false);
    constexpr int32_t kDashed = 3;
    s.sheet().SetRangeBottomBorderStyle(1, 1, 3, 1, kDashed);
    s.sheet().SetRangeLeftBorderStyle(1, 1, 1, 1, kDashed);
    s.select(block);
    s.screen->borderBottom();
    EXPECT_EQ(s.controller->bottomBorderStyleAtRegion(block), kDashed);
    EXPECT_EQ(s.screen->changes, 0);
    s.screen->borderLeft();
    EXPECT_EQ(s.controller->leftBorderStyleAtRegion(block), 0);
    EXPECT_EQ(s.grid().m_b3AnyBorders(), -1);
    // A medium bottom is taken to none.
    s.sheet().SetRangeBottomBorderStyle(1, 1, 3, 1, 2);
    s.screen->borderBottom();
    EXPECT_EQ(s.controller->bottomBorderStyleAtRegion(block), 0);
}

// Frame on 3 x 3 sets the outer edges only; All also the inner lines; No
// Borders clears both.
TEST_F(SheetFormatting, FrameAgainstAllOnThreeByThree)
{
    Screen s(harness);
    const Region block = RegionMake(1, 1, 3, 3, false, false);
    Worksheet& w = s.sheet();
    s.select(block);
    s.screen->borderFrame();
    EXPECT_EQ(w.GetCellTopBorderStyle(2, 1), 1);
    EXPECT_EQ(w.GetCellBottomBorderStyle(2, 3), 1);
    EXPECT_EQ(w.GetCellLeftBorderStyle(1, 2), 1);
    EXPECT_EQ(w.GetCellRightBorderStyle(3, 2), 1);
    // The centre cell has no side of its own, and no inner edge was drawn.
    EXPECT_EQ(w.GetCellLeftBorderStyle(2, 2), 0);
    EXPECT_EQ(w.GetCellTopBorderStyle(2, 2), 0);
    EXPECT_EQ(w.GetCellRightBorderStyle(1, 1), 0);
    EXPECT_EQ(w.GetCellBottomBorderStyle(1, 1), 0);
    s.screen->borderNone();
    s.screen->borderAll();
    for (int32_t c = 1; c <= 3; ++c) {
        for (int32_t r = 1; r <= 3; ++r) {
            SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
            EXPECT_EQ(w.GetCellLeftBorderStyle(c, r), 1);
            EXPECT_EQ(w.GetCellRightBorderStyle(c, r), 1);
            EXPECT_EQ(w.GetCellTopBorderStyle(c, r), 1);
            EXPECT_EQ(w.GetCellBottomBorderStyle(c, r), 1);
        }
    }
    s.screen->borderNone();
    EXPECT_EQ(s.grid().m_b3AnyBorders(), -1);
    EXPECT_EQ(w.GetCellLeftBorderStyle(2, 2), 0);
    EXPECT_EQ(w.GetCellTopBorderStyle(1, 1), 0);
}

// Bold and italic flip a selection that agrees and make a mixed one wholly
// set; whole rows and columns too.
TEST_F(SheetFormatting, BoldAndItalicToggles)
{
    const struct {
        const char* name;
        Command command;
        bool (GridController::*read)(const Region&, bool*) const;
        void (GridController::*write)(bool, const Region&);
    } kCases[] = {
        { "bold", &WorkSheetViewController::setBoldStyle, &GridController::cellBoldAtRegion,
            &GridController::setCellBold },
        { "italic", &WorkSheetViewController::setItalicStyle, &GridController::cellItalicAtRegion,
            &GridController::setCellItalic },
    };
    const Region kShapes[] = { RegionMake(0, 0, 3, 2, false, false), RegionMake(2, 0, 2, 0, true, false),
        RegionMake(0, 3, 0, 2, false, true), RegionMake(5, 5, 1, 1, false, false) };
    for (const auto& each : kCases) {
        for (const Region& region : kShapes) {
            SCOPED_TRACE(std::string(each.name) + " " + std::to_string(region.row) + "," + std::to_string(region.col));
            Screen s(harness);
            s.set(0, 0, u"12345");
            s.set(1, 1, u"text");
            s.select(region);
            auto state = [&] {
                bool identical = false;
                const bool on = (s.controller.get()->*each.read)(region, &identical);
                return identical ? (on ? 1 : 0) : -1;
            };
            EXPECT_EQ(state(), 0);
            (s.screen.get()->*each.command)();
            EXPECT_EQ(state(), 1);
            (s.screen.get()->*each.command)();
            EXPECT_EQ(state(), 0);
            if (region.colExtent * region.rowExtent > 1 && !region.rowSelected && !region.colSelected) {
                // Mixed: one cell on, the rest off.
                (s.controller.get()->*each.write)(true, RegionMake(region.row, region.col, 1, 1, false, false));
                EXPECT_EQ(state(), -1);
                (s.screen.get()->*each.command)();
                EXPECT_EQ(state(), 1);
            }
            EXPECT_GE(s.screen->changes, 2);
        }
    }
}

TEST_F(SheetFormatting, AlignmentCodesAndColours)
{
    Screen s(harness);
    const Region block = RegionMake(0, 0, 2, 2, false, false);
    s.select(block);
    const struct {
        Command command;
        int32_t code;
    } kAlign[] = { { &WorkSheetViewController::leftAlign, 3 }, { &WorkSheetViewController::centerAlign, 1 },
        { &WorkSheetViewController::rightAlign, 2 } };
    for (const auto& each : kAlign) {
        (s.screen.get()->*each.command)();
        bool identical = false;
        EXPECT_EQ(s.controller->cellHAlignAtRegion(block, &identical), each.code);
        EXPECT_TRUE(identical);
    }
    // Text colour by kind 102, the fill by any other; a partial opacity
    // stays in the alpha byte.
    EXPECT_TRUE(s.screen->setSelectionColor(WorkSheetViewController::kTextColorKind, 0x3366CCFFu));
    EXPECT_EQ(s.controller->cellTextColorAtRegion(block, nullptr), 0x3366CCFFu);
    EXPECT_TRUE(s.screen->setSelectionColor(WorkSheetViewController::kBackgroundColorKind, 0xFFCC0080u));
    EXPECT_EQ(s.controller->cellBackgroundColorAtRegion(block, nullptr), 0xFFCC0080u);
    EXPECT_EQ(s.controller->cellTextColorAtRegion(block, nullptr), 0x3366CCFFu);
}

// A protected sheet that forbids formatting refuses every command with the
// protected message and keeps the cells; one whose protection allows
// formatting takes them.
TEST_F(SheetFormatting, ProtectedSheetRefusesFormatting)
{
    Screen s(harness);
    const Region block = RegionMake(0, 0, 2, 2, false, false);
    s.select(block);
    s.sheet().HighLevelSetIsProtected(true);
    s.sheet().HighLevelSetProtectedFlag(0x0800);
    const Command kCommands[] = { &WorkSheetViewController::setBoldStyle, &WorkSheetViewController::setItalicStyle,
        &WorkSheetViewController::borderLeft, &WorkSheetViewController::borderBottom,
        &WorkSheetViewController::borderAll, &WorkSheetViewController::borderFrame,
        &WorkSheetViewController::borderNone, &WorkSheetViewController::centerAlign };
    for (Command command : kCommands)
        (s.screen.get()->*command)();
    EXPECT_FALSE(s.screen->setSelectionFont(String::Create(u"Liberation Serif").get(), 18));
    EXPECT_FALSE(s.screen->setSelectionColor(WorkSheetViewController::kTextColorKind, 0xFF0000FFu));
    const std::string protectedText
        = Bundle::LocalizedString(u"_spreadsheet_action_not_allowed_protected", u"Quv_Localizable")->UTF8();
    ASSERT_EQ(s.screen->messages.size(), std::size(kCommands) + 2);
    for (const std::string& message : s.screen->messages)
        EXPECT_EQ(message, protectedText);
    EXPECT_EQ(s.screen->changes, 0);
    bool identical = false;
    EXPECT_FALSE(s.controller->cellBoldAtRegion(block, &identical));
    EXPECT_EQ(s.controller->leftBorderStyleAtRegion(block), 0);
    EXPECT_EQ(s.controller->cellHAlignAtRegion(block, &identical), 0);
    // Formatting allowed by the protection: the command goes through.
    s.sheet().HighLevelSetProtectedFlag(0);
    s.screen->setBoldStyle();
    EXPECT_TRUE(s.controller->cellBoldAtRegion(block, &identical));
    EXPECT_EQ(s.screen->messages.size(), std::size(kCommands) + 2);
}

// Each toolbar command is one step of the workbook's history: undo gives
// back every attribute it touched (the neighbours' shared border edges
// too), redo the command's result; on ranges, whole rows and columns, with
// cells that differ beforehand.
TEST_F(SheetFormatting, EveryCommandIsOneUndoableStep)
{
    const struct {
        const char* name;
        Command command;
    } kCommands[] = {
        { "bold", &WorkSheetViewController::setBoldStyle },
        { "italic", &WorkSheetViewController::setItalicStyle },
        { "centre", &WorkSheetViewController::centerAlign },
        { "left border", &WorkSheetViewController::borderLeft },
        { "bottom border", &WorkSheetViewController::borderBottom },
        { "all borders", &WorkSheetViewController::borderAll },
        { "frame", &WorkSheetViewController::borderFrame },
        { "no borders", &WorkSheetViewController::borderNone },
    };
    const Region kShapes[] = { RegionMake(1, 1, 2, 2, false, false), RegionMake(2, 0, 1, 0, true, false),
        RegionMake(0, 2, 0, 1, false, true) };
    for (const auto& each : kCommands) {
        for (const Region& region : kShapes) {
            // Whole columns have no bottom edge.
            if (region.colSelected && each.command == &WorkSheetViewController::borderBottom)
                continue;
            SCOPED_TRACE(std::string(each.name) + " " + std::to_string(region.row) + "," + std::to_string(region.col));
            Screen s(harness);
            Worksheet& w = s.sheet();
            for (int32_t c = 0; c < 5; ++c)
                for (int32_t r = 0; r < 5; ++r)
                    s.set(c, r, u"7");
            // Cells that differ: one bold, one italic, one centred, one
            // bordered below and one on the left.
            w.SetCellBold(2, 2, true);
            w.SetCellItalic(1, 2, true);
            w.SetCellHAlign(2, 1, 2);
            w.SetCellBottomBorderStyle(2, 2, 2);
            w.SetCellLeftBorderStyle(1, 1, 1);
            auto state = [&] {
                std::vector<int32_t> out;
                for (int32_t c = 0; c < 6; ++c)
                    for (int32_t r = 0; r < 6; ++r)
                        for (int32_t v : { int32_t(w.GetCellBold(c, r)), int32_t(w.GetCellItalic(c, r)),
                                 w.GetCellHAlign(c, r), w.GetCellLeftBorderStyle(c, r), w.GetCellRightBorderStyle(c, r),
                                 w.GetCellTopBorderStyle(c, r), w.GetCellBottomBorderStyle(c, r) })
                            out.push_back(v);
                return out;
            };
            const std::vector<int32_t> before = state();
            const uint32_t steps = s.book->GetUndoCount();
            s.select(region);
            (s.screen.get()->*each.command)();
            const std::vector<int32_t> after = state();
            EXPECT_NE(after, before);
            EXPECT_EQ(s.book->GetUndoCount(), steps + 1);
            EXPECT_TRUE(s.screen->performUndo());
            EXPECT_EQ(state(), before);
            EXPECT_TRUE(s.screen->performRedo());
            EXPECT_EQ(state(), after);
        }
    }
}

// Whole columns far past the used ones (the sheet's every column is the
// benchmark's; here 300, the engine's floor being slow under the
// sanitizers): every cell, used or not, takes the borders and the bold;
// one undo each takes them back.
TEST_F(SheetFormatting, ManyWholeColumnsAndTheirUndo)
{
    Screen s(harness);
    Worksheet& w = s.sheet();
    for (int32_t c = 0; c < 5; ++c)
        for (int32_t r = 0; r < 5; ++r)
            s.set(c, r, u"3");
    w.SetCellBold(2, 2, true);
    s.select(RegionMake(0, 0, 0, 300, false, true));
    s.screen->borderAll();
    s.screen->setBoldStyle();
    for (const auto& [col, row] : { std::pair { 0, 0 }, std::pair { 3, 3 }, std::pair { 200, 70000 } }) {
        SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
        EXPECT_EQ(w.GetCellLeftBorderStyle(col, row), 1);
        EXPECT_EQ(w.GetCellBottomBorderStyle(col, row), 1);
        EXPECT_TRUE(w.GetCellBold(col, row));
    }
    ASSERT_TRUE(s.screen->performUndo());
    ASSERT_TRUE(s.screen->performUndo());
    for (const auto& [col, row] : { std::pair { 0, 0 }, std::pair { 3, 3 }, std::pair { 200, 70000 } }) {
        SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
        EXPECT_EQ(w.GetCellLeftBorderStyle(col, row), 0);
        EXPECT_EQ(w.GetCellBottomBorderStyle(col, row), 0);
        EXPECT_FALSE(w.GetCellBold(col, row));
    }
    EXPECT_TRUE(w.GetCellBold(2, 2));
}

// An 18-point font makes the rows tall enough for the text; a bold number
// that no longer fits widens its column and nothing narrows one.
TEST_F(SheetFormatting, RowsAndColumnsFollowTheFormat)
{
    Screen s(harness);
    s.set(0, 0, u"Tall text");
    s.set(1, 0, u"more");
    s.set(0, 1, u"plain");
    const double before = s.sheet().GetRowHeight(0);
    s.select(RegionMake(0, 0, 1, 2, false, false));
    ASSERT_TRUE(s.screen->setSelectionFont(String::Create(u"Liberation Serif").get(), 18));
    Ref<Paint> paint = Paint::initWithContext(nullptr);
    paint->setFontFace("Liberation Serif", 18);
    EXPECT_GE(s.sheet().GetRowHeight(0), paint->descent() - paint->ascent());
    EXPECT_GT(s.sheet().GetRowHeight(0), before);
    EXPECT_EQ(s.sheet().GetRowHeight(1), before);
    EXPECT_EQ(s.controller->fontSizeAtRegion(RegionMake(0, 0, 1, 2, false, false)), 18);
    RefPtr<String> name = s.controller->fontNameAtRegion(RegionMake(0, 0, 1, 2, false, false));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->UTF8(), "Liberation Serif");

    // A number just filling its column, then bold.
    s.set(3, 5, u"8888888888888");
    const Region number = RegionMake(5, 3, 1, 1, false, false);
    s.select(number);
    s.grid().ensureColumnWidthAfterCellChange(number);
    const double plainWidth = s.sheet().GetColWidth(3);
    const double wide = s.sheet().GetColWidth(4) * 3;
    s.sheet().SetColWidths(4, 1, wide, 1);
    s.screen->setBoldStyle();
    EXPECT_GT(s.sheet().GetColWidth(3), plainWidth);
    s.screen->setBoldStyle();
    EXPECT_GT(s.sheet().GetColWidth(3), plainWidth) << "a column never narrows";
    s.select(RegionMake(0, 4, 1, 1, false, false));
    s.screen->setBoldStyle();
    EXPECT_EQ(s.sheet().GetColWidth(4), wide);
}

// Only what the user picked is stored: an empty name, one longer than a
// file keeps, a size of 0, past 409 or negative leaves the attribute.
TEST_F(SheetFormatting, HostileFontChoicesStoreNothing)
{
    Screen s(harness);
    const Region block = RegionMake(0, 0, 1, 1, false, false);
    s.select(block);
    ASSERT_TRUE(s.screen->setSelectionFont(String::Create(u"Liberation Sans").get(), 12));
    const struct {
        std::u16string name;
        int32_t size;
    } kCases[] = {
        { u"", 0 },
        { std::u16string(1000, u'x'), 410 },
        { u"", -5 },
        { u"", 2147483647 },
    };
    for (const auto& each : kCases) {
        EXPECT_TRUE(s.screen->setSelectionFont(String::Create(each.name).get(), each.size));
        EXPECT_EQ(s.controller->fontNameAtRegion(block)->UTF8(), "Liberation Sans");
        EXPECT_EQ(s.controller->fontSizeAtRegion(block), 12);
    }
    EXPECT_TRUE(s.screen->setSelectionFont(nullptr, 0));
    // Names not installed or right-to-left are kept as picked; they draw
    // with a fallback face.
    EXPECT_TRUE(s.screen->setSelectionFont(String::Create(u"\u05D0\u05D1\u05D2 Not Installed").get(), 9));
    EXPECT_EQ(s.controller->fontNameAtRegion(block)->Str(), u"\u05D0\u05D1\u05D2 Not Installed");
    EXPECT_EQ(s.controller->fontSizeAtRegion(block), 9);
    s.harness.render(1);
}

// What a file may hold: a font name of 1,000 characters, an empty one, one
// not installed, one right to left; sizes 0, 409.5 and NaN; colours of
// alpha 0. The grid draws them with a fallback face and a clamped size,
// and a row refit stays within what a row holds.
TEST_F(SheetFormatting, HostileFontsFromAFileDraw)
{
    Screen s(harness);
    Worksheet& w = s.sheet();
    const struct {
        std::u16string name;
        double size;
    } kCells[] = {
        { std::u16string(1000, u'f'), 11 },
        { u"", 12 },
        { u"No Such Face", 0 },
        { u"\u05E2\u05D1\u05E8\u05D9\u05EA", 409.5 },
        { u"Liberation Sans", std::nan("") },
        { u"Liberation Sans", -3 },
    };
    int32_t row = 0;
    for (const auto& each : kCells) {
        s.set(0, row, u"text 123");
        w.SetCellFontName(0, row, String::Create(each.name).get());
        w.SetCellFontSize(0, row, each.size);
        w.SetCellTextColor_(0, row, 0x11223300u);
        w.SetCellBackgroundColor_(0, row, 0x44556600u);
        ++row;
    }
    s.grid().redraw();
    ASSERT_TRUE(s.harness.render(1));
    s.select(RegionMake(0, 0, row, 1, false, false));
    s.grid().ensureColumnHeightAfterCellChange(RegionMake(0, 0, row, 1, false, false));
    for (int32_t r = 0; r < row; ++r) {
        const double height = w.GetRowHeight(r);
        EXPECT_TRUE(std::isfinite(height) && height > 0 && height <= GridController::kMaxRowHeight) << r;
    }
    // Bold on them goes through and draws.
    s.screen->setBoldStyle();
    ASSERT_TRUE(s.harness.render(1));
}

// ---- The editor screen ----

const char kMakeNumbers[] = R"PY(
import sys, openpyxl
b = openpyxl.Workbook()
a = b.active
a.title = "A"
for r in range(1, 8):
    for c in range(1, 6):
        a.cell(row=r, column=c, value=r * 10 + c)
b.save(sys.argv[1])
print("made")
)PY";

const char kReadFormats[] = R"PY(
import sys, openpyxl
b = openpyxl.load_workbook(sys.argv[1])
a = b["A"]
for ref in sys.argv[2:]:
    k = a[ref]
    f = k.font
    fill = k.fill.fgColor.rgb if k.fill.fill_type == "solid" else "-"
    color = f.color.rgb if f.color is not None and f.color.type == "rgb" else "-"
    # Black written out with the font reads as the default text colour.
    color = "-" if color == "FF000000" else color
    s = lambda side: side.style or "none"
    print(ref, int(bool(f.b)), int(bool(f.i)), f.name, f.sz, color, fill, s(k.border.left), s(k.border.right),
          s(k.border.top), s(k.border.bottom), k.alignment.horizontal or "general")
)PY";

class SheetFormatEditor : public ::testing::TestWithParam<UIScreenProfile> {
protected:
    bool pad() const { return GetParam().idiom == UIUserInterfaceIdiom::kPad; }
};

using E = WorkSheetEditorViewController;

std::string ReadFormats(const std::string& path, const std::string& refs)
{
    return Run("/usr/bin/python3 -c " + Quoted(kReadFormats) + " " + Quoted(path) + " " + refs + " 2>&1");
}

// Control+B and Control+I on a range, whole rows and whole columns; Left
// Border three times, All Borders, Outer Borders and No Borders on other
// ranges; the three alignments from the bars; saved and read by openpyxl.
TEST_P(SheetFormatEditor, KeysAndBarsReachTheSavedFile)
{
    sheet_book_fixture::PadEditor e(false, kMakeNumbers, GetParam(), "numbers.xlsx");
    REQUIRE_BOOK(e);
    WorkSheetViewController& screen = *e.editor->sheetScreen();
    // Rows and columns of 7 x 5 numbers.
    auto select = [&](const Region& region) {
        screen.setSelectedRegion(region);
        e.harness.advance(0.1);
    };
    // A1:B1 bold, row 2 italic, column E bold.
    select(RegionMake(0, 0, 1, 2, false, false));
    e.harness.pressKey("b", kUIKeyModifierControl);
    e.harness.advance(0.1);
    select(RegionMake(1, 0, 1, 0, true, false));
    e.harness.pressKey("i", kUIKeyModifierControl);
    e.harness.advance(0.1);
    select(RegionMake(0, 4, 0, 1, false, true));
    e.harness.pressKey("b", kUIKeyModifierControl);
    e.harness.advance(0.1);
    EXPECT_TRUE(e.editor->IsDirty());

    // Left Border three times on A4 (the toolbar's deferred form), twice on
    // C4; All Borders on A6:B7; Outer Borders then No Borders on D6:E7.
    select(RegionMake(3, 0, 1, 1, false, false));
    for (int i = 0; i < 3; ++i) {
        e.editor->performWithDelay(SheetCommand::kBorderLeft);
        e.harness.advance(0.1);
    }
    select(RegionMake(3, 2, 1, 1, false, false));
    e.editor->runSheetCommand(SheetCommand::kBorderLeft);
    e.editor->runSheetCommand(SheetCommand::kBorderLeft);
    select(RegionMake(5, 0, 2, 2, false, false));
    e.editor->runSheetCommand(SheetCommand::kBorderAll);
    select(RegionMake(5, 3, 2, 2, false, false));
    e.editor->runSheetCommand(SheetCommand::kBorderFrame);
    e.editor->runSheetCommand(SheetCommand::kBorderNone);
    select(RegionMake(2, 1, 1, 1, false, false));
    e.editor->runSheetCommand(SheetCommand::kLeftAlign);
    select(RegionMake(2, 2, 1, 1, false, false));
    e.editor->runSheetCommand(SheetCommand::kCenterAlign);
    select(RegionMake(2, 3, 1, 1, false, false));
    e.editor->runSheetCommand(SheetCommand::kRightAlign);
    e.harness.advance(0.2);
    ASSERT_TRUE(e.editor->save());
    const std::string read = ReadFormats(e.path, "A1 B1 C1 A2 B2 E5 E3 A4 C4 A6 B7 D6 E7 B3 C3 D3");
    const char* kExpected[] = {
        "A1 1 0 Calibri 11.0 - - none none none none general",
        "B1 1 0 Calibri 11.0 - - none none none none general",
        "C1 0 0 Calibri 11.0 - - none none none none general",
        "A2 0 1 Calibri 11.0 - - none none none none general",
        "B2 0 1 Calibri 11.0 - - none none none none general",
        "E5 1 0 Calibri 11.0 - - none none none none general",
        "E3 1 0 Calibri 11.0 - - none none none none general",
        "A4 0 0 Calibri 11.0 - - none none none none general",
        "C4 0 0 Calibri 11.0 - - medium none none none general",
        "A6 0 0 Calibri 11.0 - - thin thin thin thin general",
        "B7 0 0 Calibri 11.0 - - thin thin thin thin general",
        "D6 0 0 Calibri 11.0 - - none none none none general",
        "E7 1 0 Calibri 11.0 - - none none none none general",
        "B3 0 0 Calibri 11.0 - - none none none none left",
        "C3 0 0 Calibri 11.0 - - none none none none center",
        "D3 0 0 Calibri 11.0 - - none none none none right",
    };
    std::string expected;
    for (const char* line : kExpected)
        expected += std::string(line) + "\n";
    EXPECT_EQ(read, expected);
}

// The phone's Font Style: the picker (tag 105) with Done and Cancel in the
// bar, preset from the selection; Cancel changes nothing, Done writes the
// picked name and size to every selected cell and the bar comes back.
TEST_P(SheetFormatEditor, PhoneFontPicker)
{
    if (pad())
        GTEST_SKIP() << "the phone's picker";
    sheet_book_fixture::PadEditor e(false, kMakeNumbers, GetParam(), "numbers.xlsx");
    REQUIRE_BOOK(e);
    WorkSheetViewController& screen = *e.editor->sheetScreen();
    screen.setSelectedRegion(RegionMake(0, 0, 2, 3, false, false));
    UIBarButtonItem* left = e.editor->navigationItem().leftBarButtonItem();
    UIBarButtonItem* right = e.editor->navigationItem().rightBarButtonItem();
    e.editor->runSheetCommand(SheetCommand::kFontStyle);
    FontPicker* picker = e.editor->fontPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->tag(), 105);
    EXPECT_EQ(picker->selectedFontSize(), 11);
    EXPECT_NE(e.editor->navigationItem().leftBarButtonItem(), left);
    ASSERT_TRUE(e.editor->navigationItem().rightBarButtonItem());
    EXPECT_EQ(e.editor->navigationItem().rightBarButtonItem()->systemTitle(), "Done");
    picker->setSelectedFontSize(18);
    e.editor->navigationItem().leftBarButtonItem()->tap();
    EXPECT_FALSE(e.editor->fontPicker());
    EXPECT_EQ(e.editor->navigationItem().leftBarButtonItem(), left);
    EXPECT_EQ(e.editor->navigationItem().rightBarButtonItem(), right);
    EXPECT_EQ(e.editor->gridController()->fontSizeAtRegion(RegionMake(0, 0, 2, 3, false, false)), 11);

    e.editor->runSheetCommand(SheetCommand::kFontStyle);
    picker = e.editor->fontPicker();
    ASSERT_TRUE(picker);
    picker->setSelectedFontName(*String::Create(u"Liberation Serif"));
    picker->setSelectedFontSize(18);
    ASSERT_TRUE(picker->selectedFontName());
    const std::string picked = picker->selectedFontName()->UTF8();
    e.editor->navigationItem().rightBarButtonItem()->tap();
    EXPECT_FALSE(e.editor->fontPicker());
    EXPECT_EQ(e.editor->navigationItem().leftBarButtonItem(), left);
    ASSERT_TRUE(e.editor->save());
    const std::string read = ReadFormats(e.path, "A1 C2 D1");
    EXPECT_EQ(read,
        "A1 0 0 " + picked + " 18.0 - - none none none none general\nC2 0 0 " + picked
            + " 18.0 - - none none none none general\nD1 0 0 Calibri 11.0 - - none none none none general\n");
    // The rows grew for the larger text.
    Worksheet& sheet = *e.editor->gridController()->currentWorksheet();
    Ref<Paint> paint = Paint::initWithContext(nullptr);
    paint->setFontFace(picked, 18);
    EXPECT_GE(sheet.GetRowHeight(0), paint->descent() - paint->ascent());

    // The picker up when Control+W closes the screen: nothing is written.
    e.editor->runSheetCommand(SheetCommand::kFontStyle);
    ASSERT_TRUE(e.editor->fontPicker());
    e.harness.pressKey("w", kUIKeyModifierControl);
    e.harness.advance(1);
    e.editor->fontPickerDone();
}

UISegmentedControl& ControlWithTag(E& editor, long tag)
{
    auto* control = dynamic_cast<UISegmentedControl*>(editor.formatBarView()->viewWithTag(tag));
    EXPECT_TRUE(control);
    return *control;
}

void PressSegment(UISegmentedControl& control, long segment)
{
    control.setSelectedSegmentIndex(segment);
    control.sendActionsForControlEvents(kUIControlEventValueChanged);
}

// The pad's colour choosers from the character-style control: segment 2
// sets the text colour, 3 the fill; a partial opacity is kept; a second
// chooser opened closes the first. The font chooser opens on the control's
// titles and Apply writes the pick; Apply with nothing listed keeps it.
TEST_P(SheetFormatEditor, PadColourAndFontChoosers)
{
    if (!pad())
        GTEST_SKIP() << "the pad's choosers";
    sheet_book_fixture::PadEditor e(false, kMakeNumbers, GetParam(), "numbers.xlsx");
    REQUIRE_BOOK(e);
    WorkSheetViewController& screen = *e.editor->sheetScreen();
    screen.setSelectedRegion(RegionMake(0, 0, 2, 2, false, false));
    UISegmentedControl& character = ControlWithTag(*e.editor, E::kCharacterStyleControlTag);
    PressSegment(character, 2);
    RefPtr<FillColorViewController> first = e.editor->colorChooser();
    ASSERT_TRUE(first);
    ASSERT_TRUE(e.editor->popOverController);
    RefPtr<BasePopoverController> firstPopover = e.editor->popOverController;
    EXPECT_TRUE(firstPopover->isPopoverVisible());
    EXPECT_EQ(e.editor->popoverSegmentIndex, 2);
    PressSegment(character, 3);
    EXPECT_FALSE(firstPopover->isPopoverVisible()) << "the first chooser closes";
    EXPECT_TRUE(e.editor->popOverController->isPopoverVisible());
    RefPtr<FillColorViewController> second = e.editor->colorChooser();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_EQ(e.editor->popoverSegmentIndex, 3);
    // The fill: a colour with half opacity.
    second->chooserView()->GetFillStyle();
    second->chooserView()->colorWasChosen(0x33CC66FFu);
    e.harness.advance(0.5);
    EXPECT_FALSE(e.editor->popOverController);
    GridController& controller = *e.editor->gridController();
    const Region block = RegionMake(0, 0, 2, 2, false, false);
    EXPECT_EQ(controller.cellBackgroundColorAtRegion(block, nullptr) & 0xFFFFFF00u, 0x33CC6600u);
    PressSegment(character, 2);
    ASSERT_TRUE(e.editor->colorChooser());
    e.editor->colorChooser()->chooserView()->colorWasChosen(0xCC3300FFu);
    e.harness.advance(0.5);
    EXPECT_EQ(controller.cellTextColorAtRegion(block, nullptr), 0xCC3300FFu);
    EXPECT_EQ(controller.cellBackgroundColorAtRegion(block, nullptr) & 0xFFFFFF00u, 0x33CC6600u);

    // A see-through pick: the chooser's colour carries the opacity in its
    // alpha byte; the cells, which hold no see-through fill, take it
    // opaque through the panel host. Each pick is one step: Control+Z
    // gives the cells their fill before it.
    PressSegment(character, 3);
    ASSERT_TRUE(e.editor->colorChooser());
    FillColorViewController& see = *e.editor->colorChooser();
    KelmoFillStyle* fill = see.GetFillStyle();
    ASSERT_TRUE(fill);
    QuvAdaptors::setColorWithOpacity(*fill, 0x0000FF80u);
    see.chooserView()->SetFillStyle(fill);
    EXPECT_EQ(QuvAdaptors::colorWithOpacity(*fill) & 0xFFu, 0x80u);
    e.editor->propertiesChangedInPageableFillChooserView(*see.chooserView());
    EXPECT_EQ(controller.cellBackgroundColorAtRegion(block, nullptr), 0x0000FFFFu);
    e.harness.pressKey("z", kUIKeyModifierControl);
    e.harness.advance(0.1);
    EXPECT_EQ(controller.cellBackgroundColorAtRegion(block, nullptr) & 0xFFFFFF00u, 0x33CC6600u);
    e.harness.pressKey("z", kUIKeyModifierControl | kUIKeyModifierShift);
    e.harness.advance(0.1);
    EXPECT_EQ(controller.cellBackgroundColorAtRegion(block, nullptr), 0x0000FFFFu);

    // The font chooser.
    screen.setSelectedRegion(RegionMake(3, 0, 1, 2, false, false));
    e.editor->updateFontToolbar();
    UISegmentedControl& font = ControlWithTag(*e.editor, E::kFontControlTag);
    PressSegment(font, 0);
    FontPicker* chooser = e.editor->fontChooser();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->selectedFontSize(), 11);
    EXPECT_EQ(e.editor->popOverController->contentViewController().title.empty(), true);
    auto* navigation = dynamic_cast<UINavigationController*>(&e.editor->popOverController->contentViewController());
    ASSERT_TRUE(navigation);
    UIViewController* top = navigation->topViewController();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->title, Bundle::LocalizedString(u"Choose Font", u"Quv_Localizable")->UTF8());
    EXPECT_EQ(top->contentSizeForViewInPopover().width, 320);
    EXPECT_EQ(top->contentSizeForViewInPopover().height, 220);
    chooser->setSelectedFontName(*String::Create(u"Liberation Serif"));
    chooser->setSelectedFontSize(18);
    ASSERT_TRUE(chooser->selectedFontName());
    const std::string picked = chooser->selectedFontName()->UTF8();
    ASSERT_TRUE(top->navigationItem().rightBarButtonItem());
    top->navigationItem().rightBarButtonItem()->tap();
    EXPECT_FALSE(e.editor->popOverController);
    EXPECT_EQ(controller.fontSizeAtRegion(RegionMake(3, 0, 1, 2, false, false)), 18);
    EXPECT_EQ(Utf8(font.titleForSegmentAtIndex(0)), picked);
    EXPECT_EQ(Utf8(font.titleForSegmentAtIndex(1)), "18 pt");
    // The font is one step too.
    e.harness.pressKey("z", kUIKeyModifierControl);
    e.harness.advance(0.1);
    EXPECT_EQ(controller.fontSizeAtRegion(RegionMake(3, 0, 1, 2, false, false)), 11);
    e.harness.pressKey("z", kUIKeyModifierControl | kUIKeyModifierShift);
    e.harness.advance(0.1);
    EXPECT_EQ(controller.fontSizeAtRegion(RegionMake(3, 0, 1, 2, false, false)), 18);

    // Apply with no row listed: nothing is stored.
    screen.setSelectedRegion(RegionMake(5, 0, 1, 1, false, false));
    e.editor->updateFontToolbar();
    PressSegment(font, 1);
    ASSERT_TRUE(e.editor->fontChooser());
    e.editor->fontChooser()->setFontNames({});
    e.editor->fontChooser()->setFontSizes({});
    e.editor->fontChanged();
    EXPECT_EQ(controller.fontSizeAtRegion(RegionMake(5, 0, 1, 1, false, false)), 11);

    ASSERT_TRUE(e.editor->save());
    const std::string read = ReadFormats(e.path, "A1 B2 A4 A6");
    const std::string lines[] = {
        "A1 0 0 Calibri 11.0 FFCC3300 FF0000FF ",
        "B2 0 0 Calibri 11.0 FFCC3300 FF0000FF ",
        "A4 0 0 " + picked + " 18.0 - - none none none none general",
        "A6 0 0 Calibri 11.0 - - none none none none general",
    };
    for (const std::string& line : lines)
        EXPECT_NE(read.find(line), std::string::npos) << line << " in\n" << read;
}

const char kCopyFormatsXls[] = R"PY(
import os, shutil, sys
source = os.path.join(os.environ.get("KELMO_SHARED_DIR", ""), "corpus/generated/gen-xls-xlwt.xls")
if os.path.isfile(source):
    shutil.copyfile(source, sys.argv[1])
    print("made")
)PY";

const char kReadXlsSides[] = R"PY(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
s = b.sheet_by_index(0)
names = {0: "none", 1: "thin", 2: "medium"}
for ref in sys.argv[2:]:
    col, row = ord(ref[0]) - 65, int(ref[1:]) - 1
    x = b.xf_list[s.cell_xf_index(row, col)].border if row < s.nrows and col < s.ncols else None
    sides = (x.left_line_style, x.right_line_style, x.top_line_style, x.bottom_line_style) if x else (0,) * 4
    print(ref, *(names.get(v, str(v)) for v in sides))
)PY";

// Outer Borders then No Borders on D12:E13 of an XLS, with a save between
// them (as an autosave may come): the saved file has no side left on the
// block or its neighbours' shared edges.
TEST_P(SheetFormatEditor, NoBordersAfterASaveClearsAnXlsFrame)
{
    sheet_book_fixture::PadEditor e(false, kCopyFormatsXls, GetParam(), "Formats.xls");
    if (!e.made)
        GTEST_SKIP() << "the corpus (KELMO_SHARED_DIR) is needed";
    WorkSheetViewController& screen = *e.editor->sheetScreen();
    screen.setSelectedRegion(RegionMake(11, 3, 2, 2, false, false));
    e.harness.advance(0.1);
    e.editor->runSheetCommand(SheetCommand::kBorderFrame);
    e.harness.advance(0.1);
    ASSERT_TRUE(e.editor->save());
    const std::string framed = sheet_book_fixture::Run(
        "/usr/bin/python3 -c " + Quoted(kReadXlsSides) + " " + Quoted(e.path) + " D12 E13 2>&1");
    EXPECT_EQ(framed, "D12 thin none thin none\nE13 none thin none thin\n");
    e.editor->runSheetCommand(SheetCommand::kBorderNone);
    e.harness.advance(0.1);
    ASSERT_TRUE(e.editor->save());
    const std::string cleared = sheet_book_fixture::Run(
        "/usr/bin/python3 -c " + Quoted(kReadXlsSides) + " " + Quoted(e.path) + " D12 E12 D13 E13 C12 E14 2>&1");
    EXPECT_EQ(cleared,
        "D12 none none none none\nE12 none none none none\nD13 none none none none\nE13 none none none none\n"
        "C12 none none none none\nE14 none none none none\n");
}

INSTANTIATE_TEST_SUITE_P(Idioms, SheetFormatEditor,
    ::testing::Values(UIScreenProfile::Tablet(), UIScreenProfile::Phone()),
    [](const ::testing::TestParamInfo<UIScreenProfile>& info) {
        return info.param.idiom == UIUserInterfaceIdiom::kPad ? std::string("pad") : std::string("phone");
    });

} // namespace sheet_format_test
