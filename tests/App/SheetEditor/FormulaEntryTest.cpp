// The formula bar and the worksheet screen's hand-over of text between the
// selection and the cells, on a fresh workbook in the harness: when a tap
// goes into the formula, the references a tap or a drag writes (cells,
// ranges, whole rows and columns), the commit and its move down (never past
// the last row), refusals, the clear button, undo reloading the bar, the
// stored selection, the starting sheet, and the column titles.

#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/EditFormulaViewController.h"
#include "App/Classes/UI/Worksheet/FormulaBar.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "App/Classes/UI/Worksheet/WorksheetScrollView.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/WorksheetSelection.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelmo;

namespace {

std::string Utf8(std::u16string_view text)
{
    return String::Create(text)->UTF8();
}

// Records the hooks the editor screen overrides.
class WatchedScreen final : public WorkSheetViewController {
public:
    static Ref<WatchedScreen> Create(GridController* controller, GridView* grid)
    {
        return adoptRef(new WatchedScreen(controller, grid));
    }
    void documentChanged() override { ++changes; }
    void showMessage(const std::u16string& message) override
    {
        recordMessage(message);
        messages.push_back(message);
    }
    void presentFormulaEditor(EditFormulaViewController& controller) override { editor = &controller; }
    int changes = 0;
    std::vector<std::u16string> messages;
    RefPtr<EditFormulaViewController> editor;

private:
    WatchedScreen(GridController* controller, GridView* grid) : WorkSheetViewController(controller, grid) { }
};

struct EntryFixture {
    EntryFixture()
        : book(XLSXReaderWriter::NewWorkbookForXLSX(String::Create(u"Sheet1").get())),
          controller(GridController::Create(nullptr)),
          scroll(WorksheetScrollView::initWithFrame({ 0, 28, 768, 900 })),
          bar(FormulaBar::initWithFrame({ 0, 0, 768, 28 })),
          screen(WatchedScreen::Create(controller.get(), &scroll->worksheetView()))
    {
        controller->setWorkbook(book.get());
        sheet = controller->currentWorksheet();
        harness.window().addSubview(*bar);
        harness.window().addSubview(*scroll);
        grid().setWorksheetViewController(screen.get());
        scroll->setController(controller.get());
        scroll->worksheetDidLoad();
        screen->setFormulaBarView(bar.get());
        screen->setSelectedRegion(RegionMake(0, 0, 1, 1, false, false));
    }
    GridView& grid() { return scroll->worksheetView(); }
    UITextField& field() { return bar->formulaField(); }
    std::string text() { return Utf8(field().text()); }
    std::string edit(int32_t col, int32_t row) { return Utf8(sheet->GetEditString(col, row)->View()); }
    GraphicsPoint cell(int32_t col, int32_t row)
    {
        return harness.pointInView(*scroll,
            { grid().XFromCol(col, true) + grid().getColumnWidth(col) / 2,
                grid().YFromRow(row, true) + grid().getRowHeight(row) / 2 });
    }
    void tap(int32_t col, int32_t row)
    {
        harness.tap(cell(col, row));
        harness.advance(0.4);
    }
    // Selects the cell, starts editing and types text.
    void type(int32_t col, int32_t row, const std::string& typed)
    {
        screen->doSelectRegion(RegionMake(row, col, 1, 1, false, false));
        ASSERT_TRUE(bar->setFocus());
        harness.typeText(typed);
    }

    UITestHarness harness { UIScreenProfile::Tablet() };
    Ref<Workbook> book;
    Ref<GridController> controller;
    Ref<WorksheetScrollView> scroll;
    Ref<FormulaBar> bar;
    Ref<WatchedScreen> screen;
    Worksheet* sheet = nullptr;
};

// Whether a tap goes into the formula, by the text's end.
TEST(FormulaBar, ATapGoesIntoTheFormulaAfterAnOperatorAnOpenParenthesisOrTheLastReference)
{
    EntryFixture f;
    const struct {
        const char* typed;
        bool takes;
    } kCases[] = {
        { "=SUM(", true },
        { "=A1+", true },
        { "=A1*", true },
        { "=A1-", true },
        { "=A1/", true },
        { "=A1^", true },
        { "=A1<", true },
        { "=A1>", true },
        { "=", true },
        { "=MAX(1,", true },
        { "=SUM(A1:", true },
        { "=A1:", false },
        { "=SUM(A1)", false },
        { "=A1", false },
        { "42", false },
    };
    for (const auto& each : kCases) {
        SCOPED_TRACE(each.typed);
        f.type(1, 1, each.typed);
        EXPECT_EQ(f.bar->cellClickWillUpdateFormula(), each.takes);
        EXPECT_EQ(Utf8(f.bar->currentFormula()), each.typed);
        f.bar->hideKeyboard();
        f.bar->setFormula(u"");
    }
    // Not editing: never.
    f.bar->setFormula(u"=SUM(");
    EXPECT_FALSE(f.bar->cellClickWillUpdateFormula());
}

// The formula-entry examples as keystrokes and taps.
TEST(FormulaBar, TapsAndDragsWriteReferencesAsTheExamplesShow)
{
    EntryFixture f;
    struct Step {
        int32_t col, row, toCol = -1, toRow = -1;
    };
    const struct {
        const char* typed;
        std::vector<Step> taps;
        const char* shown;
    } kCases[] = {
        { "=SUM(", { { 2, 2 } }, "=SUM(C3)" },
        { "=SUM(", { { 2, 2 }, { 2, 4 } }, "=SUM(C5)" },
        { "=SUM(", { { 2, 2, 3, 5 } }, "=SUM(C3:D6)" },
        { "=A1+", { { 3, 0 } }, "=A1+D1" },
        { "=IF(SUM(", { { 2, 2 } }, "=IF(SUM(C3" },
        { "=SUM(", { { 2, 2, 4, 2 } }, "=SUM(C3:E3)" },
        { "=A1+", { { 3, 3 }, { 4, 6 } }, "=A1+E7" },
    };
    for (const auto& each : kCases) {
        SCOPED_TRACE(each.typed + std::string(" -> ") + each.shown);
        f.type(7, 10, each.typed);
        for (const Step& step : each.taps) {
            if (step.toCol < 0) {
                f.tap(step.col, step.row);
            } else {
                f.harness.drag(f.cell(step.col, step.row), f.cell(step.toCol, step.toRow));
                f.harness.advance(0.4);
            }
        }
        EXPECT_EQ(f.text(), each.shown);
        EXPECT_EQ(Utf8(f.bar->currentFormula()), each.typed);
        // The selection stayed on the cell being edited.
        EXPECT_EQ(f.grid().selectedRegion().col, 7);
        EXPECT_EQ(f.grid().selectedRegion().row, 10);
        f.bar->hideKeyboard();
        f.bar->setFormula(u"");
        f.screen->setSelectedRegion(RegionMake(10, 7, 1, 1, false, false));
    }
    // Typing after a reference makes it typed text: the next tap commits
    // the edit and selects the tapped cell.
    f.type(7, 10, "=A1+");
    f.tap(4, 6);
    f.harness.typeText("1");
    EXPECT_EQ(f.text(), "=A1+E71");
    EXPECT_EQ(Utf8(f.bar->currentFormula()), "=A1+E71");
    EXPECT_FALSE(f.bar->cellClickWillUpdateFormula());
    f.bar->hideKeyboard();
    f.tap(1, 1);
    EXPECT_EQ(f.edit(7, 10), "=A1+E71");
    EXPECT_EQ(f.grid().selectedRegion().row, 1);
    // The same reference earlier in the text: the last one is not at the
    // end by its first occurrence, so the tap does not go in.
    f.bar->setFormula(u"=C3+");
    f.bar->setFocus();
    f.bar->appendFormula(u"C3");
    f.bar->setCurrentFormula(u"=C3+");
    EXPECT_EQ(f.text(), "=C3+C3");
    EXPECT_FALSE(f.bar->cellClickWillUpdateFormula());
}

// Whole rows and whole columns tapped or dragged on the headers are
// written as rows and columns, which the formula reader takes back.
TEST(FormulaBar, HeaderTapsWriteWholeRowsAndColumns)
{
    EntryFixture f;
    GridView& grid = f.grid();
    auto rowHeader = [&](int32_t row) {
        return f.harness.pointInView(
            *f.scroll, { grid.getHeaderColumnWidth() / 2, grid.YFromRow(row, true) + grid.getRowHeight(row) / 2 });
    };
    auto colHeader = [&](int32_t col) {
        return f.harness.pointInView(
            *f.scroll, { grid.XFromCol(col, true) + grid.getColumnWidth(col) / 2, grid.getHeaderRowHeight() / 2 });
    };
    f.type(7, 10, "=SUM(");
    f.harness.tap(rowHeader(4));
    f.harness.advance(0.4);
    EXPECT_EQ(f.text(), "=SUM(5:5)");
    f.harness.tap(colHeader(2));
    f.harness.advance(0.4);
    EXPECT_EQ(f.text(), "=SUM(C:C)");
    // Several at once, as a drag over the headers gives them.
    f.screen->doSelectRegion(RegionMake(2, 0, 5, 0, true, false));
    EXPECT_EQ(f.text(), "=SUM(3:7)");
    f.screen->doSelectRegion(RegionMake(0, 2, 0, 3, false, true));
    EXPECT_EQ(f.text(), "=SUM(C:E)");
    f.harness.pressKey(UIKey::kReturn);
    EXPECT_EQ(f.edit(7, 10), "=SUM(C:E)");
    f.sheet->SetCellValue(2, 0, String::Create(u"5").get(), nullptr);
    f.sheet->SetCellValue(4, 3, String::Create(u"6").get(), nullptr);
    EXPECT_EQ(Utf8(f.sheet->GetCellValue(7, 10)->View()), "11");
}

// Return commits and moves down, a range's top-left cell is committed
// without moving, the last row keeps the selection, an empty text empties
// the value and keeps the format.
TEST(FormulaBar, ReturnCommitsMovesDownAndStaysInTheLastRow)
{
    EntryFixture f;
    f.type(1, 1, "12");
    f.harness.pressKey(UIKey::kReturn);
    EXPECT_EQ(f.edit(1, 1), "12");
    EXPECT_EQ(f.grid().selectedRegion().row, 2);
    EXPECT_EQ(f.screen->changes, 1);
    EXPECT_EQ(Utf8(f.bar->coordLabel().text()), "B3");

    // A range: its top-left cell, no move.
    f.screen->doSelectRegion(RegionMake(4, 1, 3, 2, false, false));
    EXPECT_EQ(Utf8(f.bar->coordLabel().text()), "B5");
    f.bar->setFocus();
    f.harness.typeText("x");
    f.harness.pressKey(UIKey::kReturn);
    EXPECT_EQ(f.edit(1, 4), "x");
    EXPECT_EQ(f.grid().selectedRegion().row, 4);
    EXPECT_EQ(f.grid().selectedRegion().rowExtent, 3);

    // The last row: committed, the selection stays inside the sheet.
    const int32_t last = GridView::kMaxRows - 1;
    f.type(0, last, "7");
    f.harness.pressKey(UIKey::kReturn);
    EXPECT_EQ(f.edit(0, last), "7");
    EXPECT_EQ(f.grid().selectedRegion().row, last);
    EXPECT_EQ(Utf8(f.bar->coordLabel().text()), "A1048576");
    EXPECT_EQ(f.text(), "7");

    // Empty: the value goes, the format stays.
    f.sheet->SetCellBold(1, 1, true);
    f.screen->doSelectRegion(RegionMake(1, 1, 1, 1, false, false));
    f.bar->setFocus();
    f.field().setSelection(0, f.field().text().size());
    f.harness.pressKey(UIKey::kBackSpace);
    f.harness.pressKey(UIKey::kReturn);
    EXPECT_EQ(f.edit(1, 1), "");
    EXPECT_TRUE(f.sheet->GetCellBold(1, 1));
}

// A selection that leaves a changed cell commits it first; one that leaves
// an unchanged cell commits nothing and changes nothing.
TEST(FormulaBar, LeavingACellCommitsOnlyAChangedText)
{
    EntryFixture f;
    f.sheet->SetCellValue(0, 0, String::Create(u"old").get(), nullptr);
    f.screen->setSelectedRegion(RegionMake(0, 0, 1, 1, false, false));
    EXPECT_EQ(f.text(), "old");
    f.tap(3, 3);
    EXPECT_EQ(f.screen->changes, 0);
    f.type(0, 0, "!");
    f.bar->hideKeyboard();
    f.tap(3, 4);
    EXPECT_EQ(f.edit(0, 0), "old!");
    EXPECT_EQ(f.screen->changes, 1);
    EXPECT_EQ(f.grid().selectedRegion().row, 4);
}

// A locked cell of a protected sheet: the message, the old text back, no
// move. An entry the sheet cannot keep stays in the bar with a message.
TEST(FormulaBar, RefusalsKeepTheCellAndSayWhy)
{
    EntryFixture f;
    f.sheet->SetCellValue(2, 2, String::Create(u"kept").get(), nullptr);
    f.sheet->HighLevelSetIsProtected(true);
    f.type(2, 2, "X");
    f.harness.pressKey(UIKey::kReturn);
    EXPECT_EQ(f.edit(2, 2), "kept");
    EXPECT_EQ(f.text(), "kept");
    EXPECT_EQ(f.grid().selectedRegion().row, 2);
    ASSERT_EQ(f.screen->messages.size(), 1u);
    EXPECT_EQ(Utf8(f.screen->messages[0]),
        Bundle::LocalizedString(u"_spreadsheet_action_not_allowed_protected", u"Quv_Localizable")->UTF8());
    EXPECT_EQ(f.screen->changes, 0);
    f.sheet->HighLevelSetIsProtected(false);

    // Hostile entries: each leaves the cell holding what the engine makes
    // of it (or refused with a message and the text kept), never a crash.
    const std::u16string kLong(32767, u'a');
    const std::u16string kLonger(32768, u'a');
    std::u16string nested = u"=";
    nested += std::u16string(10000, u'(');
    nested += u"1";
    nested += std::u16string(10000, u')');
    const std::u16string kCases[] = { kLong, kLonger, nested, u"=", u"=SUM(", std::u16string(u"a\0b", 3), u"\x01\x1f",
        std::u16string(1, char16_t(0xD800)) };
    for (const std::u16string& entry : kCases) {
        SCOPED_TRACE(entry.size());
        f.screen->setSelectedRegion(RegionMake(5, 5, 1, 1, false, false));
        f.bar->setFormula(entry);
        const size_t before = f.screen->messages.size();
        const bool stored = f.screen->cellFormulaChanged(true);
        const std::u16string held(f.sheet->GetEditString(5, 5)->View());
        if (stored) {
            EXPECT_EQ(f.screen->messages.size(), before);
            EXPECT_EQ(f.grid().selectedRegion().row, 6);
            f.screen->setSelectedRegion(RegionMake(5, 5, 1, 1, false, false));
            EXPECT_EQ(f.field().text(), held);
        } else {
            EXPECT_EQ(f.screen->messages.size(), before + 1);
            EXPECT_EQ(f.field().text(), entry);
            EXPECT_EQ(f.grid().selectedRegion().row, 5);
        }
        // Only the entry past a cell's 32,767 characters is refused.
        EXPECT_EQ(stored, entry.size() <= 32767);
        f.sheet->EmptyCell(5, 5, 3);
    }
}

// The clear button: the first press restores the cell's text, the second
// empties the field; neither commits. A read-only bar refuses every edit.
TEST(FormulaBar, ClearButtonAndReadOnly)
{
    EntryFixture f;
    f.sheet->SetCellValue(0, 0, String::Create(u"cell").get(), nullptr);
    f.screen->setSelectedRegion(RegionMake(0, 0, 1, 1, false, false));
    f.bar->setFocus();
    f.harness.typeText("ZZ");
    EXPECT_EQ(f.text(), "cellZZ");
    EXPECT_FALSE(f.bar->textFieldShouldClear(f.field()));
    EXPECT_EQ(f.text(), "cell");
    EXPECT_TRUE(f.bar->textFieldShouldClear(f.field()));
    EXPECT_EQ(f.edit(0, 0), "cell");
    EXPECT_EQ(f.screen->changes, 0);
    f.bar->setReadOnly(true);
    EXPECT_FALSE(f.bar->shouldChangeCharactersInRange(f.field(), 0, 0, u"x"));
    EXPECT_FALSE(f.bar->textFieldShouldClear(f.field()));
    EXPECT_TRUE(f.field().placeholder().empty());
    f.bar->setReadOnly(false);
    // A range past the text's end is refused.
    EXPECT_FALSE(f.bar->shouldChangeCharactersInRange(f.field(), 3, 5, u"x"));
    EXPECT_FALSE(f.bar->shouldChangeCharactersInRange(f.field(), 99, 0, u"x"));
}

// Undo and redo step the workbook and load the bar from the selection, so
// Return cannot write an undone text back; nothing to undo changes nothing.
TEST(FormulaBar, UndoAndRedoReloadTheBar)
{
    EntryFixture f;
    EXPECT_TRUE(f.screen->performUndo());
    EXPECT_EQ(f.screen->changes, 0);
    f.type(0, 0, "=1+1");
    f.harness.pressKey(UIKey::kReturn);
    f.screen->setSelectedRegion(RegionMake(0, 0, 1, 1, false, false));
    EXPECT_EQ(f.text(), "=1+1");
    EXPECT_TRUE(f.screen->performUndo());
    EXPECT_EQ(f.edit(0, 0), "");
    EXPECT_EQ(f.text(), "");
    f.bar->setFocus();
    f.harness.pressKey(UIKey::kReturn);
    EXPECT_EQ(f.edit(0, 0), "");
    EXPECT_TRUE(f.screen->performRedo());
    EXPECT_EQ(f.edit(0, 0), "=1+1");
    EXPECT_EQ(Utf8(f.sheet->GetCellValue(0, 0)->View()), "2");
}

// The formula editor: Done commits without moving, Cancel drops the text;
// a read-only screen opens none.
TEST(FormulaBar, FormulaEditorDoneCommitsWithoutMovingAndCancelDrops)
{
    EntryFixture f;
    f.screen->setSelectedRegion(RegionMake(3, 3, 1, 1, false, false));
    f.screen->editFormula();
    ASSERT_TRUE(f.screen->editor);
    EXPECT_EQ(f.screen->editor->title, Bundle::LocalizedString(u"Edit Formula", u"Quv_Localizable")->UTF8());
    f.screen->editor->loadView();
    ASSERT_TRUE(f.screen->editor->formulaTextView());
    f.screen->editor->formulaTextView()->setText(u"=2*3");
    f.screen->editor->updateFormula();
    EXPECT_EQ(f.edit(3, 3), "=2*3");
    EXPECT_EQ(f.grid().selectedRegion().row, 3);
    f.screen->editor = nullptr;
    f.screen->editFormula();
    ASSERT_TRUE(f.screen->editor);
    f.screen->editor->loadView();
    f.screen->editor->formulaTextView()->setText(u"dropped");
    f.screen->editor->cancel();
    EXPECT_EQ(f.edit(3, 3), "=2*3");
    EXPECT_EQ(f.text(), "=2*3");
    f.screen->editor = nullptr;
    f.screen->setViewOnly(true);
    f.screen->editFormula();
    EXPECT_FALSE(f.screen->editor);
}

// The stored selection: the last range area wins, other kinds are passed
// over, none gives A1; a range past the sheet is brought within it.
TEST(FormulaBar, StoredSelectionRestoresTheLastRange)
{
    EntryFixture f;
    WorksheetSelection* selection = f.sheet->GetSelectedCells();
    ASSERT_TRUE(selection);
    selection->Clear();
    selection->AddCell(4, 4);
    Region r = f.screen->getRegionForSelectedWorksheet();
    EXPECT_TRUE(IsRegionSame(r, RegionMake(0, 0, 1, 1, false, false)));
    selection->AddRange(1, 2, 3, 6);
    selection->AddRows(3, 4);
    r = f.screen->getRegionForSelectedWorksheet();
    EXPECT_TRUE(IsRegionSame(r, RegionMake(2, 1, 5, 3, false, false)));
    selection->AddRange(16380, 1048570, WorksheetSelectionArea::kOpenEnd, WorksheetSelectionArea::kOpenEnd);
    r = f.screen->getRegionForSelectedWorksheet();
    EXPECT_EQ(r.row + r.rowExtent, GridView::kMaxRows);
    EXPECT_EQ(r.col + r.colExtent, GridView::kMaxColumns);
    EXPECT_EQ(WorkSheetViewController::getCountOfCharacter(u'(', u"=((1)"), 2u);
    EXPECT_TRUE(WorkSheetViewController::formulaNeedsCloseParenthesis(u"=SUM("));
    EXPECT_FALSE(WorkSheetViewController::formulaNeedsCloseParenthesis(u"=IF(SUM("));
    EXPECT_FALSE(WorkSheetViewController::formulaNeedsCloseParenthesis(u"=A1"));
    EXPECT_FALSE(WorkSheetViewController::formulaNeedsCloseParenthesis(u")("));
}

// The grid starts on the active sheet, or the first visible one when the
// active one is hidden or past the count; SetCellValue's empty text.
TEST(GridControllerCells, StartsOnAVisibleSheetAndEmptiesWithAnEmptyText)
{
    Ref<Workbook> book = XLSXReaderWriter::NewWorkbookForXLSX(String::Create(u"One").get());
    book->CreateEmptyWorksheet(String::Create(u"Two").get());
    book->CreateEmptyWorksheet(String::Create(u"Three").get());
    Ref<GridController> controller = GridController::Create(nullptr);
    EXPECT_EQ(controller->currentWorksheet(), nullptr);
    EXPECT_FALSE(controller->SetCellValue(0, 0, String::Create(u"1").get()));
    book->SetActiveWorksheetIndex(2);
    controller->setWorkbook(book.get());
    EXPECT_EQ(controller->currentWorksheetIndex(), 2);
    book->FindWorksheetByIndex(2)->HighLevelSetVisibleState(1);
    book->FindWorksheetByIndex(0)->HighLevelSetVisibleState(2);
    controller->setWorkbook(book.get());
    EXPECT_EQ(controller->currentWorksheetIndex(), 1);
    controller->setWorksheetIndex(7);
    EXPECT_EQ(controller->currentWorksheet(), nullptr);
    controller->setWorksheetIndex(1);
    Worksheet* sheet = controller->currentWorksheet();
    EXPECT_TRUE(controller->SetCellValue(1, 1, String::Create(u"3.5").get()));
    sheet->SetCellBold(1, 1, true);
    EXPECT_TRUE(controller->SetCellValue(1, 1, String::Create(u"").get()));
    EXPECT_TRUE(sheet->GetEditString(1, 1)->IsEmpty());
    EXPECT_TRUE(sheet->GetCellBold(1, 1));
    EXPECT_FALSE(controller->SetCellValue(GridView::kMaxColumns, 0, String::Create(u"1").get()));
}

TEST(GridControllerCells, ColumnAndRowTitles)
{
    const struct {
        int32_t index;
        const char* title;
    } kColumns[] = { { 0, "A" }, { 25, "Z" }, { 26, "AA" }, { 51, "AZ" }, { 52, "BA" }, { 701, "ZZ" }, { 702, "AAA" },
        { 16383, "XFD" }, { -1, "" } };
    for (const auto& each : kColumns) {
        SCOPED_TRACE(each.index);
        EXPECT_EQ(ColumnTitleAtIndex(each.index)->UTF8(), each.title);
        EXPECT_EQ(WorkSheetViewController::columnTitleAtIndex(each.index)->UTF8(), each.title);
    }
    EXPECT_EQ(RowTitleAtIndex(0)->UTF8(), "1");
    EXPECT_EQ(RowTitleAtIndex(1048575)->UTF8(), "1048576");
}

} // namespace
