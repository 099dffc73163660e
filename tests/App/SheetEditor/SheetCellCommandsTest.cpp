// The sheet's cell commands on a fresh workbook in the harness: copy's one
// pasteboard item (its representations, the table form of the cells), paste
// within the workbook and from bytes, cut and its pending move, the insert
// and clear sheets for the three shapes, refusals on a protected sheet, the
// automatic range's case table, the function chooser, hostile clipboard
// bytes and the sheet's edges, the event orders where a source sheet goes
// away; then the editor screen: bar items reach the commands, Control+C, X,
// V and Delete, the sheets shown in the editor, on both idioms.

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/FormulaBar.h"
#include "App/Classes/UI/Worksheet/FunctionHelpViewController.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "App/Classes/UI/Worksheet/WorksheetScrollView.h"
#include "App/Classes/WordProcessor/Block.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Foundation/Bundle.h"
#include "App/Classes/SheetEditor/SpreadsheetToolbar.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Graphics/RasterCompare.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIPopoverController.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UITestHarness.h"
#include "tests/CorpusSupport.h"
#include "tests/TestDirs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

using namespace kelmo;
namespace fs = std::filesystem;

namespace sheet_cells_test {

std::string Utf8(std::u16string_view text)
{
    return String::Create(text)->UTF8();
}

std::string Text(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

class CellScreen final : public WorkSheetViewController {
public:
    static Ref<CellScreen> Create(GridController* controller, GridView* grid)
    {
        return adoptRef(new CellScreen(controller, grid));
    }
    void documentChanged() override { ++changes; }
    void showMessage(const std::u16string& message) override
    {
        recordMessage(message);
        messages.push_back(Utf8(message));
    }
    std::u16string clipboardFileName() const override { return fileName; }
    void presentFunctionChooser(GenericChooserViewController& chooser) override { shownChooser = &chooser; }
    void closeFunctionChooser(GenericChooserViewController&) override { ++chooserClosed; }
    int changes = 0;
    std::vector<std::string> messages;
    std::u16string fileName;
    RefPtr<GenericChooserViewController> shownChooser;
    int chooserClosed = 0;

private:
    CellScreen(GridController* controller, GridView* grid) : WorkSheetViewController(controller, grid) { }
};

// One workbook on a grid and formula bar in the harness's window.
struct Screen {
    explicit Screen(UITestHarness& h)
        : harness(h),
          book(XLSXReaderWriter::NewWorkbookForXLSX(String::Create(u"Sheet1").get())),
          controller(GridController::Create(nullptr)),
          scroll(WorksheetScrollView::initWithFrame({ 0, 28, 768, 900 })),
          bar(FormulaBar::initWithFrame({ 0, 0, 768, 28 })),
          screen(CellScreen::Create(controller.get(), &scroll->worksheetView()))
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
    void selectCell(int32_t col, int32_t row) { select(RegionMake(row, col, 1, 1, false, false)); }
    void set(int32_t col, int32_t row, const char16_t* text)
    {
        sheet().SetCellValue(col, row, String::Create(text).get(), nullptr);
    }
    std::string edit(int32_t col, int32_t row) { return Utf8(sheet().GetEditString(col, row)->View()); }
    std::string value(int32_t col, int32_t row) { return Utf8(sheet().GetCellValue(col, row)->View()); }
    std::string field() { return Utf8(bar->formulaField().text()); }
    // Taps the sheet's button with the localised title.
    void choose(std::u16string_view key)
    {
        ASSERT_TRUE(screen->cellSheet());
        ASSERT_TRUE(screen->cellSheet()->tapButtonWithTitle(Text(key))) << Utf8(key);
    }
    std::vector<std::string> sheetButtons()
    {
        return screen->cellSheet() ? screen->cellSheet()->buttonTitles() : std::vector<std::string> {};
    }
    UITestHarness& harness;
    RefPtr<Workbook> book;
    RefPtr<GridController> controller;
    RefPtr<WorksheetScrollView> scroll;
    RefPtr<FormulaBar> bar;
    RefPtr<CellScreen> screen;
};

class CellCommands : public ::testing::Test {
protected:
    void SetUp() override { UIPasteboard::generalPasteboard().setItems({}); }
    void TearDown() override { UIPasteboard::generalPasteboard().setItems({}); }
    UITestHarness harness { UIScreenProfile::Tablet() };
};

UIPasteboard& Board()
{
    return UIPasteboard::generalPasteboard();
}

// Copy: one item, four representations with a file name and three without;
// the text is the top-left cell's value only; the table form holds the
// block's texts with bold, italic, colour and fill; whole columns give 1024
// rows and whole rows 20 columns.
TEST_F(CellCommands, CopyPutsOneItemOfEveryForm)
{
    Screen s(harness);
    s.set(1, 1, u"12.5");
    s.set(2, 1, u"top right");
    s.set(1, 2, u"=B2*2");
    s.set(2, 2, u"bottom");
    const Region block = RegionMake(1, 1, 2, 2, false, false);
    s.controller->setCellBold(true, RegionMake(1, 1, 1, 1, false, false));
    s.controller->setCellItalic(true, RegionMake(2, 1, 1, 1, false, false));
    s.sheet().SetRegionTextColor_(ToWorksheetRegion(RegionMake(1, 2, 1, 1, false, false)), 0xFF0000FFu);
    s.sheet().SetRegionBackgroundColor_(ToWorksheetRegion(RegionMake(2, 2, 1, 1, false, false)), 0x00FF00FFu);
    s.select(block);
    s.screen->copyCells();
    EXPECT_EQ(s.screen->lastCommand(), 1);
    EXPECT_TRUE(s.grid().selectedFormulaRegionVisible());
    EXPECT_TRUE(IsRegionSame(s.grid().selectedFormulaRegion(), block));
    ASSERT_EQ(Board().numberOfItems(), 1u);
    EXPECT_EQ(Board().pasteboardTypes(),
        (std::vector<std::string> { "com.vantrel.doc2.1", "com.vantrel.sheet2.1", "public.utf8-plain-text" }));
    EXPECT_EQ(Board().string().value_or(""), "12.5");

    // The table form read back with the plain-text model's own reader.
    RefPtr<Data> doc = Board().dataForPasteboardType("com.vantrel.doc2.1");
    ASSERT_TRUE(doc);
    Ref<wp::Document> reader = wp::Document::Create();
    std::vector<Ref<wp::DocumentObject>> objects = reader->documentObjectsFromData(doc->Span());
    ASSERT_EQ(objects.size(), 1u);
    auto* table = dynamic_cast<wp::Table*>(objects[0].get());
    ASSERT_TRUE(table);
    ASSERT_EQ(table->objectCount(), 2u);
    auto cellAt = [&](size_t r, size_t c) -> wp::TableCell& {
        auto* row = dynamic_cast<wp::TableRow*>(table->objectAtIndex(r));
        EXPECT_TRUE(row);
        return *row->cellAtIndex(int64_t(c));
    };
    auto blockOf = [&](size_t r, size_t c) -> wp::TextBlock& {
        auto* paragraph = dynamic_cast<wp::Paragraph*>(cellAt(r, c).objectAtIndex(0));
        EXPECT_TRUE(paragraph);
        // The reader starts each paragraph with an empty block of its own.
        return *dynamic_cast<wp::TextBlock*>(paragraph->objectAtIndex(int64_t(paragraph->objectCount()) - 1));
    };
    EXPECT_EQ(blockOf(0, 0).text().UTF8(), "12.5");
    EXPECT_EQ(blockOf(0, 1).text().UTF8(), "top right");
    EXPECT_EQ(blockOf(1, 0).text().UTF8(), "25");
    EXPECT_EQ(blockOf(1, 1).text().UTF8(), "bottom");
    EXPECT_TRUE(blockOf(0, 0).style()->bold);
    EXPECT_FALSE(blockOf(0, 0).style()->italic);
    EXPECT_TRUE(blockOf(1, 0).style()->italic);
    EXPECT_EQ(blockOf(0, 1).style()->color, 0xFF0000FFu);
    EXPECT_EQ(blockOf(1, 1).style()->color, 0x000000FFu);
    EXPECT_EQ(cellAt(1, 1).GetCellBackgroundColor(), 0x00FF00FFu);
    EXPECT_EQ(cellAt(0, 0).GetCellBackgroundColor(), 0xFFFFFF00u);

    // With a file name: four.
    s.screen->fileName = u"Budget.xlsx";
    s.screen->copyCells();
    EXPECT_EQ(Board().pasteboardTypes().size(), 4u);
    EXPECT_EQ(Board().dataForPasteboardType("com.vantrel.file")->Span().size(), 11u);

    struct Shape {
        const char* what;
        Region region;
        size_t rows, cols;
    } const kShapes[] = {
        { "whole columns", RegionMake(0, 1, 1, 2, false, true), 1024, 2 },
        { "whole rows", RegionMake(1, 0, 3, 1, true, false), 3, 20 },
    };
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.what);
        RefPtr<Data> form = s.screen->docClipboardFormatWithSelection(shape.region);
        ASSERT_TRUE(form);
        std::vector<Ref<wp::DocumentObject>> read = reader->documentObjectsFromData(form->Span());
        ASSERT_EQ(read.size(), 1u);
        auto* t = dynamic_cast<wp::Table*>(read[0].get());
        ASSERT_TRUE(t);
        EXPECT_EQ(t->objectCount(), shape.rows);
        EXPECT_EQ(dynamic_cast<wp::TableRow*>(t->objectAtIndex(0))->objectCount(), shape.cols);
    }
}

// Paste of a copy within the workbook: the block lands at the selection's
// top-left cell with its relative references moved, as one undo step; a
// copy on another sheet of the workbook is pasted from that sheet.
TEST_F(CellCommands, PasteWithinTheWorkbookIsOneUndoStep)
{
    Screen s(harness);
    s.set(0, 0, u"1");
    s.set(0, 1, u"2");
    s.set(0, 2, u"=A1+A2");
    s.select(RegionMake(0, 0, 3, 1, false, false));
    s.screen->copyCells();
    s.selectCell(2, 4);
    s.screen->pasteCells();
    EXPECT_TRUE(s.screen->messages.empty());
    EXPECT_EQ(s.edit(2, 4), "1");
    EXPECT_EQ(s.edit(2, 6), "=C5+C6");
    EXPECT_EQ(s.value(2, 6), "3");
    EXPECT_EQ(s.field(), "1");
    EXPECT_FALSE(s.grid().selectedFormulaRegionVisible());
    EXPECT_EQ(s.screen->changes, 1);
    EXPECT_EQ(s.edit(0, 2), "=A1+A2");

    // From another sheet of the same workbook.
    s.select(RegionMake(0, 0, 3, 1, false, false));
    s.screen->copyCells();
    Worksheet* second = QuvAdaptors::addEmptyWorksheet(*s.book, String::Create(u"Second").get());
    ASSERT_TRUE(second);
    s.controller->setWorksheetIndex(1);
    s.screen->worksheetDidChange();
    s.selectCell(1, 1);
    s.screen->pasteCells();
    EXPECT_EQ(Utf8(second->GetEditString(1, 3)->View()), "=B2+B3");
    EXPECT_EQ(Utf8(second->GetCellValue(1, 3)->View()), "3");
}

// Cut: the first puts only the cell form on the pasteboard and leaves the
// cells; the paste moves them (references follow) and leaves state 0; a
// second paste takes the bytes. A second cut shows the sheet for the shape.
TEST_F(CellCommands, CutMovesAtThePasteAndCutTwiceOffersTheSheet)
{
    Screen s(harness);
    s.set(0, 0, u"5");
    s.set(0, 1, u"=A1*3");
    s.set(3, 0, u"=A2+1");
    s.select(RegionMake(0, 0, 2, 1, false, false));
    s.screen->cutCells();
    EXPECT_EQ(s.screen->lastCommand(), 3);
    EXPECT_EQ(Board().pasteboardTypes(), std::vector<std::string> { "com.vantrel.sheet2.1" });
    EXPECT_EQ(s.edit(0, 0), "5");
    EXPECT_FALSE(s.screen->cellSheet());
    s.selectCell(4, 9);
    s.screen->pasteCells();
    EXPECT_EQ(s.screen->lastCommand(), 0);
    EXPECT_EQ(s.edit(0, 0), "");
    EXPECT_EQ(s.edit(4, 9), "5");
    EXPECT_EQ(s.edit(4, 10), "=E10*3");
    // A formula pointing at a moved cell follows it.
    EXPECT_EQ(s.edit(3, 0), "=E11+1");
    s.selectCell(6, 9);
    s.screen->pasteCells();
    EXPECT_EQ(s.edit(6, 9), "5");
    EXPECT_EQ(s.edit(4, 9), "5");

    struct Case {
        const char* what;
        Region region;
        std::vector<std::u16string> buttons;
    } const kCases[] = {
        { "rows", RegionMake(2, 0, 2, 1, true, false), { u"Delete row(s)", u"Clear row(s)", u"Cancel" } },
        { "columns", RegionMake(0, 2, 1, 1, false, true), { u"Delete column(s)", u"Clear column(s)", u"Cancel" } },
        { "cells", RegionMake(1, 1, 2, 2, false, false), { u"Clear cells", u"Cancel" } },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        s.select(c.region);
        s.screen->cutCells();
        EXPECT_FALSE(s.screen->cellSheet());
        s.screen->cutCells();
        std::vector<std::string> expected;
        for (const auto& key : c.buttons)
            expected.push_back(Text(key));
        EXPECT_EQ(s.sheetButtons(), expected);
        ASSERT_TRUE(s.screen->cellSheet());
        EXPECT_EQ(s.screen->cellSheet()->tag(), 3202);
        s.choose(u"Cancel");
        EXPECT_EQ(s.screen->lastCommand(), 0);
        EXPECT_FALSE(s.grid().selectedFormulaRegionVisible());
    }

    // Cut twice on column E, then delete: column F's formula moves to E.
    s.set(5, 0, u"=E10+1");
    s.select(RegionMake(0, 4, 1, 1, false, true));
    s.screen->cutCells();
    s.screen->cutCells();
    s.choose(u"Delete column(s)");
    EXPECT_EQ(s.edit(4, 0), "=#REF!+1");
    EXPECT_EQ(s.edit(4, 9), "");
    // Its pending cut is forgotten: the next paste takes the bytes.
    EXPECT_EQ(s.screen->lastCommand(), 0);
}

// The clear command: whole rows offer only "Clear row(s)"; a cell block
// "Clear cells"; the values go, the formats stay.
TEST_F(CellCommands, ClearSheetForEachShape)
{
    Screen s(harness);
    s.set(0, 0, u"a");
    s.set(1, 0, u"b");
    s.set(0, 3, u"c");
    s.controller->setCellBold(true, RegionMake(0, 0, 1, 1, false, false));
    s.select(RegionMake(0, 0, 1, 1, true, false));
    s.screen->clearSelectedCells();
    EXPECT_EQ(s.sheetButtons(), (std::vector<std::string> { Text(u"Clear row(s)"), Text(u"Cancel") }));
    EXPECT_EQ(s.screen->lastCommand(), 3);
    s.choose(u"Clear row(s)");
    EXPECT_EQ(s.value(0, 0), "");
    EXPECT_EQ(s.value(1, 0), "");
    EXPECT_EQ(s.value(0, 3), "c");
    EXPECT_TRUE(s.sheet().GetCellBold(0, 0));
    EXPECT_EQ(s.screen->lastCommand(), 0);

    s.select(RegionMake(3, 0, 1, 1, false, false));
    s.screen->clearSelectedCells();
    EXPECT_EQ(s.sheetButtons(), (std::vector<std::string> { Text(u"Clear cells"), Text(u"Cancel") }));
    s.choose(u"Clear cells");
    EXPECT_EQ(s.value(0, 3), "");
}

// Insert: cells offer columns (destructive) and rows; three rows high at
// row 3 with "Insert row(s)" inserts three rows at row 3; whole columns
// offer only "Insert column(s)"; cancel inserts nothing.
TEST_F(CellCommands, InsertSheetForEachShape)
{
    Screen s(harness);
    s.set(0, 2, u"row3");
    s.set(0, 5, u"=A3");
    s.select(RegionMake(2, 0, 3, 1, false, false));
    EXPECT_EQ(s.screen->canInsertCells(), 0);
    s.screen->insertCells();
    EXPECT_EQ(s.screen->lastCommand(), 2);
    EXPECT_EQ(s.sheetButtons(),
        (std::vector<std::string> { Text(u"Insert column(s)"), Text(u"Insert row(s)"), Text(u"Cancel") }));
    s.choose(u"Insert row(s)");
    EXPECT_EQ(s.value(0, 2), "");
    EXPECT_EQ(s.value(0, 5), "row3");
    EXPECT_EQ(s.edit(0, 8), "=A6");
    EXPECT_FALSE(s.grid().selectedFormulaRegionVisible());

    s.select(RegionMake(0, 0, 1, 2, false, true));
    s.screen->insertCells();
    EXPECT_EQ(s.sheetButtons(), (std::vector<std::string> { Text(u"Insert column(s)"), Text(u"Cancel") }));
    s.choose(u"Cancel");
    EXPECT_EQ(s.value(0, 5), "row3");
    EXPECT_EQ(s.screen->lastCommand(), 2);
    s.screen->insertCells();
    s.choose(u"Insert column(s)");
    EXPECT_EQ(s.value(2, 5), "row3");
    EXPECT_EQ(s.edit(2, 8), "=C6");

    // A cell block and the destructive button: whole columns.
    s.select(RegionMake(0, 0, 1, 1, false, false));
    s.screen->insertCells();
    s.choose(u"Insert column(s)");
    EXPECT_EQ(s.value(3, 5), "row3");
}

// A protected sheet's locked cells: paste, cut, clear (both ways), delete,
// insert and typing each show the protected message and change nothing.
TEST_F(CellCommands, RefusalsOnAProtectedSheetChangeNothing)
{
    Screen s(harness);
    s.set(0, 0, u"kept");
    s.set(1, 1, u"=A1");
    s.selectCell(0, 0);
    s.screen->copyCells();
    s.sheet().HighLevelSetIsProtected(true);
    // Protection that forbids inserting rows and columns too.
    s.sheet().HighLevelSetProtectedFlag(0xFFFFFFFFu);
    const std::string message = Text(u"_spreadsheet_action_not_allowed_protected");
    using Command = void (*)(Screen&);
    const struct {
        const char* what;
        Region region;
        Command run;
    } kCases[] = {
        { "paste", RegionMake(1, 1, 1, 1, false, false), [](Screen& x) { x.screen->pasteCells(); } },
        { "cut", RegionMake(0, 0, 1, 1, false, false), [](Screen& x) { x.screen->cutCells(); } },
        { "clear sheet", RegionMake(0, 0, 1, 1, false, false), [](Screen& x) { x.screen->clearSelectedCells(); } },
        { "clear", RegionMake(0, 0, 2, 2, false, false), [](Screen& x) { x.screen->clearCells(); } },
        { "insert rows", RegionMake(0, 0, 1, 1, true, false), [](Screen& x) { x.screen->insertCells(); } },
        { "insert columns", RegionMake(0, 0, 1, 1, false, true), [](Screen& x) { x.screen->insertCells(); } },
        { "delete rows", RegionMake(0, 0, 1, 1, true, false),
            [](Screen& x) {
                x.grid().setSelectedFormulaRegion(x.grid().selectedRegion());
                x.screen->deleteCells();
            } },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        s.screen->messages.clear();
        const int32_t before = s.screen->lastCommand();
        s.select(c.region);
        c.run(s);
        ASSERT_EQ(s.screen->messages.size(), 1u);
        EXPECT_EQ(s.screen->messages[0], message);
        EXPECT_EQ(s.edit(0, 0), "kept");
        EXPECT_EQ(s.edit(1, 1), "=A1");
        EXPECT_FALSE(s.screen->cellSheet());
        EXPECT_EQ(s.screen->lastCommand(), before);
    }
    EXPECT_EQ(s.screen->changes, 0);
    // The table of messages for the other verdicts.
    const struct {
        int32_t verdict;
        const char16_t* key;
    } kMessages[] = { { 1, u"_spreadsheet_action_not_allowed_array" }, { 2, u"_spreadsheet_action_not_allowed_table" },
        { 3, u"_spreadsheet_action_not_allowed_pivot_table" }, { 4, u"_spreadsheet_action_not_allowed_protected" } };
    for (const auto& m : kMessages) {
        s.screen->messages.clear();
        s.screen->showDisallowedError(m.verdict);
        ASSERT_EQ(s.screen->messages.size(), 1u);
        EXPECT_EQ(s.screen->messages[0], Text(m.key));
        EXPECT_NE(s.screen->messages[0], Utf8(m.key));
    }
    s.screen->messages.clear();
    s.screen->showDisallowedError(0);
    EXPECT_TRUE(s.screen->messages.empty());
}

// The automatic range and the formula start: the worked results and the
// case table (the far end, Text cells, the left search, A1 and row 1).
TEST_F(CellCommands, AutomaticRangeCases)
{
    struct Cell {
        int32_t col, row;
        const char16_t* text;
        bool asText = false;
    };
    const struct {
        const char* what;
        std::vector<Cell> cells;
        int32_t col, row;
        const char* formula;
    } kCases[] = {
        { "C1:C5 then empty C6, start C7",
            { { 2, 0, u"1" }, { 2, 1, u"2" }, { 2, 2, u"3" }, { 2, 3, u"4" }, { 2, 4, u"5" } }, 2, 6, "=SUM(C1:C6)" },
        { "C1:C5, start C6", { { 2, 0, u"1" }, { 2, 1, u"2" }, { 2, 2, u"3" }, { 2, 3, u"4" }, { 2, 4, u"5" } }, 2, 5,
            "=SUM(C1:C5)" },
        { "C2:C4 with C1 empty", { { 2, 1, u"1" }, { 2, 2, u"2" }, { 2, 3, u"3" } }, 2, 4, "=SUM(C2:C4)" },
        { "C1:C4", { { 2, 0, u"9" }, { 2, 1, u"1" }, { 2, 2, u"2" }, { 2, 3, u"3" } }, 2, 4, "=SUM(C1:C4)" },
        { "a heading is taken", { { 2, 0, u"Total" }, { 2, 1, u"1" }, { 2, 2, u"2" } }, 2, 3, "=SUM(C1:C3)" },
        { "a Text cell ends the range", { { 2, 0, u"1" }, { 2, 1, u"7", true }, { 2, 2, u"2" } }, 2, 3, "=SUM(C3:C3)" },
        { "Text directly above: the left", { { 2, 0, u"1" }, { 2, 1, u"7", true }, { 0, 2, u"4" }, { 1, 2, u"5" } }, 2,
            2, "=SUM(A3:B3)" },
        { "above wins over left", { { 2, 0, u"1" }, { 1, 1, u"5" } }, 2, 1, "=SUM(C1:C1)" },
        { "row 1: the left", { { 0, 0, u"4" }, { 1, 0, u"5" } }, 2, 0, "=SUM(A1:B1)" },
        { "A1: nothing", {}, 0, 0, "=SUM(" },
        { "empty column", {}, 3, 5, "=SUM(" },
        { "last row", { { 0, 1048574, u"2" } }, 0, 1048575, "=SUM(A1048575:A1048575)" },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Screen s(harness);
        for (const Cell& cell : c.cells) {
            s.set(cell.col, cell.row, cell.text);
            if (cell.asText)
                s.controller->setCellType(7, RegionMake(cell.row, cell.col, 1, 1, false, false));
        }
        s.selectCell(c.col, c.row);
        s.screen->sumCells();
        EXPECT_EQ(s.field(), c.formula);
        EXPECT_TRUE(s.bar->formulaField().isFirstResponder());
    }
    // Return commits the sum; a range or whole rows selected does nothing.
    Screen s(harness);
    s.set(1, 0, u"10");
    s.set(1, 1, u"20");
    s.selectCell(1, 2);
    s.screen->sumCells();
    s.harness.pressKey(UIKey::kReturn);
    EXPECT_EQ(s.edit(1, 2), "=SUM(B1:B2)");
    EXPECT_EQ(s.value(1, 2), "30");
    s.select(RegionMake(3, 1, 2, 1, false, false));
    s.screen->sumCells();
    EXPECT_EQ(s.field(), "");
    s.select(RegionMake(3, 0, 1, 1, true, false));
    s.screen->sumCells();
    EXPECT_EQ(s.field(), "");
}

// The chooser: a section per group in the registry's order, then its
// functions by name with their ids; every row has a detail button whose
// help is the function's; AVERAGE takes the range above, PI closes at once,
// IF stays open, a block selected inserts nothing; a copy's marker still
// showing is never taken as the argument.
TEST_F(CellCommands, FunctionChooserAndItsFormulas)
{
    Screen s(harness);
    s.screen->functionCells();
    ASSERT_TRUE(s.screen->shownChooser);
    GenericChooserViewController& chooser = *s.screen->shownChooser;
    EXPECT_EQ(chooser.navigationItem().title, Text(u"Choose Function"));
    EXPECT_EQ(chooser.value(), -1);
    std::vector<std::string> sections;
    size_t functions = 0;
    for (const Ref<SelectionObject>& row : chooser.selections()) {
        if (row->heading())
            sections.push_back(row->desc().UTF8());
        else
            ++functions;
    }
    std::vector<std::string> groups;
    for (const auto& [group, name] : Workbook::GetFunctionGroups()) {
        groups.push_back(name->UTF8());
        EXPECT_NE(group, 9);
    }
    EXPECT_EQ(sections, groups);
    EXPECT_GT(functions, 100u);
    ASSERT_TRUE(chooser.delegate());
    EXPECT_TRUE(chooser.delegate()->shouldShowAccessoryButtonInGenericChooserViewController(chooser));

    auto pick = [&](const char* name) {
        for (const Ref<SelectionObject>& row : chooser.selections())
            if (!row->heading() && row->desc().UTF8() == name) {
                chooser.setValue(row->value());
                chooser.doExitPageAction();
                return row->value();
            }
        ADD_FAILURE() << name;
        return -1;
    };
    s.set(0, 0, u"2");
    s.set(0, 1, u"4");
    s.selectCell(0, 2);
    EXPECT_EQ(pick("AVERAGE"), 3);
    EXPECT_EQ(s.field(), "=AVERAGE(A1:A2)");
    EXPECT_EQ(s.screen->chooserClosed, 1);
    s.harness.pressKey(UIKey::kReturn);
    EXPECT_EQ(s.value(0, 2), "3");

    s.selectCell(3, 3);
    pick("PI");
    EXPECT_EQ(s.field(), "=PI()");
    s.harness.pressKey(UIKey::kReturn);
    EXPECT_EQ(s.edit(3, 3), "=PI()");
    s.selectCell(3, 5);
    pick("IF");
    EXPECT_EQ(s.field(), "=IF(");
    s.bar->hideKeyboard();
    s.bar->setFormula(u"");

    // A block selected: nothing, the chooser still closes.
    s.select(RegionMake(2, 2, 2, 2, false, false));
    pick("AVERAGE");
    EXPECT_EQ(s.field(), "");
    EXPECT_EQ(s.screen->chooserClosed, 4);

    // A copy's marker from another cell is not the argument.
    s.set(5, 0, u"8");
    s.selectCell(5, 0);
    s.screen->copyCells();
    s.selectCell(7, 7);
    pick("AVERAGE");
    EXPECT_EQ(s.field(), "=AVERAGE(");
    EXPECT_FALSE(s.grid().selectedFormulaRegionVisible());
    // The copy is still pasteable from its own record.
    s.bar->hideKeyboard();
    s.bar->setFormula(u"");
    s.selectCell(6, 6);
    s.screen->pasteCells();
    EXPECT_EQ(s.value(6, 6), "8");
}

// Bytes on the pasteboard that did not come from this screen: random,
// truncated, huge counts. Nothing is pasted from what does not read, and
// nothing crashes; good bytes from another workbook paste as values,
// formats and formulas.
TEST_F(CellCommands, ForeignAndHostileClipboardBytes)
{
    Screen from(harness);
    from.set(0, 0, u"7");
    from.set(1, 0, u"=A1*2");
    from.controller->setCellBold(true, RegionMake(0, 0, 1, 1, false, false));
    from.select(RegionMake(0, 0, 1, 2, false, false));
    from.screen->copyCells();
    Ref<Data> good = *Board().dataForPasteboardType("com.vantrel.sheet2.1");

    Screen to(harness);
    to.set(3, 3, u"untouched");
    to.selectCell(2, 2);
    to.screen->pasteCells();
    EXPECT_EQ(to.edit(2, 2), "7");
    EXPECT_EQ(to.edit(3, 2), "=C3*2");
    EXPECT_EQ(to.value(3, 2), "14");
    EXPECT_TRUE(to.sheet().GetCellBold(2, 2));

    std::vector<std::vector<uint8_t>> hostile;
    const std::span<const uint8_t> bytes = good->Span();
    for (size_t cut : { size_t(0), size_t(1), size_t(4), bytes.size() / 2, bytes.size() - 1 })
        hostile.emplace_back(bytes.begin(), bytes.begin() + std::ptrdiff_t(std::min(cut, bytes.size())));
    std::mt19937 random(226);
    for (int i = 0; i < 40; ++i) {
        std::vector<uint8_t> noise(bytes.begin(), bytes.end());
        for (int j = 0; j < 4; ++j)
            noise[random() % noise.size()] = uint8_t(random());
        hostile.push_back(std::move(noise));
    }
    for (int i = 0; i < 20; ++i) {
        std::vector<uint8_t> noise(size_t(random() % 200));
        for (uint8_t& b : noise)
            b = uint8_t(random());
        hostile.push_back(std::move(noise));
    }
    // Counts of 2^31 - 1 and a block wider than the sheet, written over
    // every 4-byte place of the real bytes in turn.
    for (uint32_t count : { 0x7FFFFFFFu, 16385u, 0xFFFFFFFFu })
        for (size_t at = 0; at + 4 <= std::min<size_t>(bytes.size(), 64); at += 4) {
            std::vector<uint8_t> wide(bytes.begin(), bytes.end());
            for (int k = 0; k < 4; ++k)
                wide[at + size_t(k)] = uint8_t(count >> (8 * k));
            hostile.push_back(std::move(wide));
        }
    for (const auto& h : hostile) {
        Board().setData(Data::Create(h), "com.vantrel.sheet2.1");
        to.selectCell(5, 5);
        to.screen->pasteCells();
        EXPECT_EQ(to.edit(3, 3), "untouched");
        EXPECT_EQ(to.edit(2, 2), "7");
    }
    // Good bytes beside a file name of 100 KB that is no UTF-8 (or one that
    // names this screen's own file): pasted from the bytes all the same.
    std::vector<uint8_t> name(100 * 1024, 0xFF);
    name[7] = 0xC3;
    for (const std::vector<uint8_t>& file : { name, std::vector<uint8_t> { 0xC3 } }) {
        UIPasteboard::Item item;
        item.emplace("com.vantrel.sheet2.1", good);
        item.emplace("com.vantrel.file", Data::Create(file));
        Board().setItems({ std::move(item) });
        to.set(6, 6, u"");
        to.selectCell(6, 6);
        to.screen->pasteCells();
        EXPECT_EQ(to.value(6, 6), "7");
        EXPECT_EQ(to.edit(7, 6), "=G7*2");
    }
    // Only the text of another program: nothing pasted, nothing shown.
    Board().setString("from elsewhere");
    to.selectCell(8, 8);
    to.screen->pasteCells();
    EXPECT_EQ(to.edit(8, 8), "");
    EXPECT_TRUE(to.screen->messages.empty());
}

// Two workbooks of the same file name (and two without one) are two
// sources: the paste reads the bytes, never the other workbook's sheet; a
// copy whose workbook closed pastes from its bytes.
TEST_F(CellCommands, SameNamedWorkbooksAndClosedSources)
{
    auto first = std::make_unique<Screen>(harness);
    first->screen->fileName = u"Budget.xlsx";
    first->set(0, 0, u"from first");
    first->selectCell(0, 0);
    first->screen->copyCells();
    Screen second(harness);
    second.screen->fileName = u"BUDGET.XLSX";
    second.set(0, 0, u"second's own");
    second.selectCell(0, 4);
    second.screen->pasteCells();
    EXPECT_EQ(second.value(0, 4), "from first");
    // The first workbook goes; its copy still pastes, from the bytes.
    first.reset();
    second.selectCell(0, 6);
    second.screen->pasteCells();
    EXPECT_EQ(second.value(0, 6), "from first");
}

// A pending cut whose sheet is deleted (or a copy's): forgotten, the paste
// falls back to the bytes; paste twice in a row; the sheet's edges.
TEST_F(CellCommands, SourceSheetGoneAndTheSheetsEdges)
{
    Screen s(harness);
    Worksheet* other = QuvAdaptors::addEmptyWorksheet(*s.book, String::Create(u"Other").get());
    ASSERT_TRUE(other);
    s.controller->setWorksheetIndex(1);
    s.screen->worksheetDidChange();
    s.set(0, 0, u"cut me");
    s.selectCell(0, 0);
    s.screen->cutCells();
    EXPECT_EQ(s.screen->lastCommand(), 3);
    s.controller->setWorksheetIndex(0);
    s.screen->worksheetDidChange();
    ASSERT_TRUE(QuvAdaptors::deleteWorksheetAtIndex(*s.book, 1));
    s.screen->forgetGoneClipboardSource();
    EXPECT_EQ(s.screen->lastCommand(), 0);
    s.selectCell(2, 2);
    s.screen->pasteCells();
    EXPECT_EQ(s.value(2, 2), "cut me");
    s.screen->pasteCells();
    EXPECT_EQ(s.value(2, 2), "cut me");

    // A block pasted at the sheet's last cell keeps to the sheet.
    s.set(0, 0, u"a");
    s.set(1, 1, u"b");
    s.select(RegionMake(0, 0, 2, 2, false, false));
    s.screen->copyCells();
    s.selectCell(16383, 1048575);
    s.screen->messages.clear();
    s.screen->pasteCells();
    EXPECT_EQ(s.value(16383, 1048575), "a");
    EXPECT_FALSE(s.sheet().IsInsideGrid(16384, 1048576));

    // Rows inserted while the last row holds data: refused with a message.
    s.set(0, 1048575, u"last");
    s.select(RegionMake(0, 0, 2, 1, true, false));
    s.screen->messages.clear();
    s.screen->insertCells();
    if (s.screen->cellSheet())
        s.choose(u"Insert row(s)");
    EXPECT_EQ(s.value(0, 1048575), "last");
    ASSERT_EQ(s.screen->messages.size(), 1u);
    EXPECT_EQ(s.screen->messages[0], Text(u"_spreadsheet_action_cells_leave_sheet"));

    // Every column deleted.
    Screen t(harness);
    t.set(0, 0, u"x");
    t.set(300, 70000, u"y");
    t.select(RegionMake(0, 0, 1, 16384, false, true));
    t.screen->cutCells();
    t.screen->cutCells();
    t.choose(u"Delete column(s)");
    EXPECT_EQ(t.value(0, 0), "");
    EXPECT_EQ(t.value(300, 70000), "");
}

// The source sheet deleted behind the screen's back (no notice reaches it,
// as after an undo of the sheet's creation): the paste itself finds the
// sheet gone, pastes the bytes taken at the cut or copy, and forgets the
// pending move.
TEST_F(CellCommands, PasteAfterItsSourceSheetWentUnnoticed)
{
    for (const bool cut : { true, false }) {
        SCOPED_TRACE(cut ? "cut" : "copy");
        Screen s(harness);
        ASSERT_TRUE(QuvAdaptors::addEmptyWorksheet(*s.book, String::Create(u"Other").get()));
        s.controller->setWorksheetIndex(1);
        s.screen->worksheetDidChange();
        s.set(0, 0, u"taken");
        s.set(1, 0, u"=A1&\"!\"");
        s.select(RegionMake(0, 0, 1, 2, false, false));
        if (cut)
            s.screen->cutCells();
        else
            s.screen->copyCells();
        s.controller->setWorksheetIndex(0);
        s.screen->worksheetDidChange();
        ASSERT_TRUE(QuvAdaptors::deleteWorksheetAtIndex(*s.book, 1));
        ASSERT_EQ(s.book->GetWorksheetCount(), 1u);
        s.selectCell(2, 4);
        s.screen->pasteCells();
        EXPECT_EQ(s.value(2, 4), "taken");
        EXPECT_EQ(s.edit(3, 4), "=C5&\"!\"");
        EXPECT_EQ(s.value(3, 4), "taken!");
        EXPECT_EQ(s.screen->lastCommand(), 0);
        EXPECT_FALSE(s.grid().selectedFormulaRegionVisible());
        EXPECT_TRUE(s.screen->messages.empty());
    }
}

// ---- The editor screen ----

DocumentOpenResult OpenPath(const std::string& path)
{
    DocumentService::OpenRequest request;
    request.name = path;
    request.password = []() { return RefPtr<String>(); };
    return DocumentService::OpenFile(path, request);
}

// The editor over a copy of a corpus workbook in its own window.
class EditorScreen {
public:
    EditorScreen(const UIScreenProfile& profile, bool viewOnly = false) : m_harness(profile)
    {
        char pattern[] = "/tmp/kelmo-sheetcells-XXXXXX";
        EXPECT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        ContainerError error;
        m_container = SecureContainer::Open(m_scratch + "/root", m_harness.runLoop(), &error);
        if (m_container)
            OfficeFileManager::SetDefaultContainerRoot(m_container->root());
        m_path = m_scratch + "/book.xlsx";
        fs::copy_file(test::CorpusRoot() / "generated/gen-xlsx-openpyxl.xlsx", m_path);
        fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write);
        WorkSheetEditorViewController::Setup setup;
        setup.ownWindow = true;
        const std::string file = m_path;
        setup.open = [file](const String*) { return OpenPath(file); };
        m_editor = WorkSheetEditorViewController::initWithSetup(std::move(setup));
        m_editor->viewOnly = viewOnly;
        m_editor->supportsAutoSave = false;
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"book");
        m_editor->sheet = entry;
        m_navigation = UINavigationController::controllerWithRootViewController(*m_editor);
        m_harness.window().setRootViewController(m_navigation.get());
        m_harness.advance(1);
    }
    ~EditorScreen()
    {
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
        m_editor = nullptr;
        m_navigation = nullptr;
        m_container.reset();
        fs::remove_all(m_scratch);
    }
    WorkSheetEditorViewController& editor() { return *m_editor; }
    WorkSheetViewController& screen() { return *m_editor->sheetScreen(); }
    UITestHarness& harness() { return m_harness; }
    UINavigationController& navigation() { return *m_navigation; }
    Worksheet& sheet() { return *m_editor->gridController()->currentWorksheet(); }
    GridView& grid() { return *m_editor->worksheetView(); }
    void select(const Region& region)
    {
        screen().setSelectedRegion(region);
        screen().setPivotCell(region);
        m_harness.advance(0.1);
    }
    std::string value(int32_t col, int32_t row) { return Utf8(sheet().GetCellValue(col, row)->View()); }
    void golden(const std::string& stem)
    {
        const fs::path golden = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "SheetEditor" / "golden";
        const fs::path out = fs::path(KELMO_BINARY_DIR) / "app-sheeteditor";
        fs::create_directories(out);
        m_harness.advance(0.6);
        RefPtr<GraphicsContext> image = m_harness.render(1);
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->WritePNG((out / (stem + ".png")).string()));
        if (std::getenv("KELMO_UPDATE_GOLDEN")) {
            ASSERT_TRUE(image->WritePNG((golden / (stem + ".png")).string()));
            return;
        }
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / (stem + ".png"));
        ASSERT_GT(expected.width, 0) << "no golden " << stem << "; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts
            = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / (stem + "-diff.png"));
        EXPECT_EQ(counts.asCoverage, 0) << "see " << (out / (stem + ".png"));
    }

private:
    UITestHarness m_harness;
    std::string m_scratch, m_path;
    std::unique_ptr<SecureContainer> m_container;
    RefPtr<WorkSheetEditorViewController> m_editor;
    RefPtr<UINavigationController> m_navigation;
};

class SheetCellEditor : public ::testing::TestWithParam<UIScreenProfile> {
protected:
    void SetUp() override
    {
        ResetApplicationConfigurationAndPolicy();
        UIPasteboard::generalPasteboard().setItems({});
    }
    void TearDown() override
    {
        ResetApplicationConfigurationAndPolicy();
        UIPasteboard::generalPasteboard().setItems({});
    }
    bool pad() const { return GetParam().idiom == UIUserInterfaceIdiom::kPad; }
    std::string idiom() const { return pad() ? "pad" : "phone"; }
};

using E = WorkSheetEditorViewController;

// The desktop keys: Control+C outlines the copy (drawn), Control+V pastes,
// Delete clears without a sheet; the phone's Cells menu has its items on.
TEST_P(SheetCellEditor, KeysAndTheCopyOutline)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    EditorScreen e(GetParam());
    e.select(RegionMake(1, 1, 3, 1, false, false));
    e.harness().pressKey("c", kUIKeyModifierControl);
    e.harness().advance(0.1);
    EXPECT_EQ(e.screen().lastCommand(), 1);
    EXPECT_TRUE(e.grid().selectedFormulaRegionVisible());
    EXPECT_EQ(Board().string().value_or(""), "-3.75");
    e.golden("cells-copy-" + idiom());
    if (!pad()) {
        MenuToolbar& bar = *e.editor().menuToolbar();
        const int64_t index = bar.indexOfMenuItemWithTag(E::kCellsMenuTag);
        ASSERT_GE(index, 0);
        auto& cells = static_cast<MenuItem&>(*bar.items().at(size_t(index)));
        for (size_t i = 0; i < 5; ++i)
            EXPECT_TRUE(cells.subItems()[i]->isEnabled()) << i;
    }
    e.select(RegionMake(1, 6, 1, 1, false, false));
    e.harness().pressKey("v", kUIKeyModifierControl);
    e.harness().advance(0.1);
    EXPECT_EQ(e.value(6, 1), "-3.75");
    EXPECT_EQ(e.value(6, 2), e.value(1, 2));
    EXPECT_TRUE(e.editor().IsDirty());
    e.select(RegionMake(1, 6, 2, 1, false, false));
    e.harness().pressKey("Delete");
    e.harness().advance(0.1);
    EXPECT_EQ(e.value(6, 1), "");
    EXPECT_EQ(e.value(6, 2), "");
    EXPECT_FALSE(e.editor().presentedAlert());
    // While the formula field is edited the keys are the field's own.
    e.select(RegionMake(0, 0, 1, 1, false, false));
    e.editor().formulaBarView()->setFocus();
    e.harness().pressKey("v", kUIKeyModifierControl);
    e.harness().advance(0.1);
    EXPECT_EQ(e.value(0, 0), "integer");
}

// The insert and clear sheets in the editor: drawn, Escape cancels the
// insert (nothing inserted), the clear sheet's button clears; a view-only
// screen refuses the clear silently.
TEST_P(SheetCellEditor, SheetsInTheEditor)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    EditorScreen e(GetParam());
    e.select(RegionMake(2, 0, 2, 1, false, false));
    e.editor().runSheetCommand(SheetCommand::kInsertCells);
    UIAlertView* sheet = e.editor().presentedAlert();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->tag(), 3201);
    e.golden("cells-insert-sheet-" + idiom());
    const std::string third = e.value(0, 2);
    e.harness().pressKey("Escape");
    e.harness().advance(0.2);
    EXPECT_FALSE(e.editor().presentedAlert());
    EXPECT_EQ(e.value(0, 2), third);
    EXPECT_FALSE(e.grid().selectedFormulaRegionVisible());

    e.editor().runSheetCommand(SheetCommand::kCutCells);
    e.editor().runSheetCommand(SheetCommand::kCutCells);
    sheet = e.editor().presentedAlert();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->tag(), 3202);
    e.golden("cells-clear-sheet-" + idiom());
    ASSERT_TRUE(e.harness().tapAlertButton(Text(u"Clear cells")));
    e.harness().advance(0.2);
    EXPECT_EQ(e.value(0, 2), "");
    EXPECT_EQ(e.value(0, 3), "");
    EXPECT_EQ(e.screen().lastCommand(), 0);

    EditorScreen viewOnly(GetParam(), true);
    viewOnly.select(RegionMake(0, 0, 1, 1, false, false));
    viewOnly.screen().clearCells();
    viewOnly.editor().runSheetCommand(SheetCommand::kClearSelectedCells);
    EXPECT_EQ(viewOnly.value(0, 0), "integer");
    EXPECT_FALSE(viewOnly.editor().presentedAlert());
}

// The function chooser: pushed on the phone, in a popover at the Functions
// control on the pad; drawn with its group sections; the detail button
// pushes the function's help; the screen closed with help on top.
TEST_P(SheetCellEditor, FunctionChooserShows)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    auto e = std::make_unique<EditorScreen>(GetParam());
    e->select(RegionMake(17, 1, 1, 1, false, false));
    e->editor().runSheetCommand(SheetCommand::kFunctionCells);
    e->harness().advance(0.6);
    GenericChooserViewController* chooser = nullptr;
    if (pad()) {
        ASSERT_FALSE(UIPopoverController::visiblePopovers().empty());
        auto* wrapped = dynamic_cast<UINavigationController*>(
            &UIPopoverController::visiblePopovers().back()->contentViewController());
        ASSERT_TRUE(wrapped);
        chooser = dynamic_cast<GenericChooserViewController*>(wrapped->topViewController());
    } else {
        chooser = dynamic_cast<GenericChooserViewController*>(e->navigation().topViewController());
    }
    ASSERT_TRUE(chooser);
    e->golden("cells-functions-" + idiom());
    SelectionObject* sum = nullptr;
    for (const Ref<SelectionObject>& row : chooser->selections())
        if (!row->heading() && row->desc().UTF8() == "SUM")
            sum = row.get();
    ASSERT_TRUE(sum);
    ASSERT_TRUE(chooser->delegate());
    chooser->delegate()->accessoryButtonWasTapped(*sum, *chooser);
    e->harness().advance(0.6);
    UINavigationController* navigation = chooser->navigationController();
    ASSERT_TRUE(navigation);
    EXPECT_TRUE(dynamic_cast<FunctionHelpViewController*>(navigation->topViewController()));
    // Picked from the chooser: the rows above (B2:B17) summed.
    Ref<GenericChooserViewController> keep(*chooser);
    chooser->setValue(sum->value());
    chooser->doExitPageAction();
    e->harness().advance(0.6);
    EXPECT_EQ(Utf8(e->editor().formulaBarView()->formulaField().text()), "=SUM(B1:B17)");
    e.reset();
    // The chooser outlived the screen: its row does nothing now.
    keep->doExitPageAction();
}

// The chooser closed while a function's help is pushed on it (the pad's
// popover dismissed, the phone's Back twice): nothing is started, the
// screen is the editor's again, and the chooser opens and picks anew.
TEST_P(SheetCellEditor, ChooserClosedWhileItsHelpShows)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    EditorScreen e(GetParam());
    e.select(RegionMake(17, 1, 1, 1, false, false));
    const std::string before = Utf8(e.editor().formulaBarView()->formulaField().text());
    auto open = [&]() -> GenericChooserViewController* {
        e.editor().runSheetCommand(SheetCommand::kFunctionCells);
        e.harness().advance(0.6);
        if (!pad())
            return dynamic_cast<GenericChooserViewController*>(e.navigation().topViewController());
        if (UIPopoverController::visiblePopovers().empty())
            return nullptr;
        auto* wrapped = dynamic_cast<UINavigationController*>(
            &UIPopoverController::visiblePopovers().back()->contentViewController());
        return wrapped ? dynamic_cast<GenericChooserViewController*>(wrapped->topViewController()) : nullptr;
    };
    auto row = [](GenericChooserViewController& chooser, const char* name) -> SelectionObject* {
        for (const Ref<SelectionObject>& r : chooser.selections())
            if (!r->heading() && r->desc().UTF8() == name)
                return r.get();
        return nullptr;
    };
    GenericChooserViewController* chooser = open();
    ASSERT_TRUE(chooser);
    SelectionObject* average = row(*chooser, "AVERAGE");
    ASSERT_TRUE(average);
    chooser->delegate()->accessoryButtonWasTapped(*average, *chooser);
    e.harness().advance(0.6);
    UINavigationController* stack = chooser->navigationController();
    ASSERT_TRUE(stack);
    ASSERT_TRUE(dynamic_cast<FunctionHelpViewController*>(stack->topViewController()));
    if (pad()) {
        e.editor().dismissExistingPopovers();
        e.harness().advance(0.6);
        EXPECT_TRUE(UIPopoverController::visiblePopovers().empty());
    } else {
        e.navigation().popViewControllerAnimated(true);
        e.harness().advance(0.6);
        e.navigation().popViewControllerAnimated(true);
        e.harness().advance(0.6);
        EXPECT_EQ(e.navigation().topViewController(), &e.editor());
    }
    EXPECT_EQ(Utf8(e.editor().formulaBarView()->formulaField().text()), before);
    EXPECT_FALSE(e.grid().selectedFormulaRegionVisible());

    chooser = open();
    ASSERT_TRUE(chooser);
    SelectionObject* sum = row(*chooser, "SUM");
    ASSERT_TRUE(sum);
    chooser->setValue(sum->value());
    chooser->doExitPageAction();
    e.harness().advance(0.6);
    EXPECT_EQ(Utf8(e.editor().formulaBarView()->formulaField().text()), "=SUM(B1:B17)");
    if (pad())
        EXPECT_TRUE(UIPopoverController::visiblePopovers().empty());
    else
        EXPECT_EQ(e.navigation().topViewController(), &e.editor());
}

INSTANTIATE_TEST_SUITE_P(Idioms, SheetCellEditor,
    ::testing::Values(UIScreenProfile::Tablet(), UIScreenProfile::Phone()),
    [](const ::testing::TestParamInfo<UIScreenProfile>& info) {
        return info.param.idiom == UIUserInterfaceIdiom::kPad ? std::string("Pad") : std::string("Phone");
    });

} // namespace sheet_cells_test
