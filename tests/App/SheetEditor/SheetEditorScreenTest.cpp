// The spreadsheet editor screen the browser opens, driven through the
// harness on both idioms: a corpus workbook tapped in the file list, cells
// clicked at the grid's own positions, values and formulas typed into the
// formula field with references by click and drag, undo and redo through
// the editor's keys, Control+S, and the saved file read back; the load
// states on the harness clock; the password prompt and "Load Failed".

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/UI/Browser/BrowserTexts.h"
#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/EditFormulaViewController.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UITestHarness.h"
#include "Graphics/RasterCompare.h"
#include "tests/CorpusSupport.h"
#include "tests/TestDirs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

std::string Utf8(const std::u16string& text)
{
    return String::Create(text)->UTF8();
}

class SheetEditorScreenTest : public ::testing::TestWithParam<UIScreenProfile> {
protected:
    SheetEditorScreenTest() : m_harness(GetParam()) { }
    void SetUp() override
    {
        m_oldSink = SetContainerLogSink([](const std::string&) {});
        char pattern[] = "/tmp/kelmo-sheeteditor-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        ContainerError error;
        m_container = SecureContainer::Open(m_scratch + "/root", m_harness.runLoop(), &error);
        ASSERT_TRUE(m_container) << error.message;
        m_documents = m_container->root().hostPath() + "/Documents";
        OfficeFileManager::SetDefaultContainerRoot(m_container->root());
        fs::create_directories(m_documents);
        RootViewController::editingSwitches() = {};
        RootViewController::setOpenSheet(nullptr);
    }
    void TearDown() override
    {
        RootViewController::setOpenSheet(nullptr);
        m_navigation = nullptr;
        m_browser = nullptr;
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
        m_delegate.reset();
        m_container.reset();
        SetContainerLogSink(m_oldSink);
        fs::remove_all(m_scratch);
    }
    void copyIn(const fs::path& from, const std::string& name)
    {
        fs::copy_file(from, m_documents + "/" + name, fs::copy_options::overwrite_existing);
        fs::permissions(m_documents + "/" + name, fs::perms::owner_read | fs::perms::owner_write);
    }
    void start()
    {
        m_delegate = std::make_unique<SpreadSheetAppDelegate>(*m_container, m_harness.runLoop());
        m_browser = RootViewController::initWithNibName();
        m_navigation = BaseNavigationController::controllerWithRootViewController(*m_browser);
        m_harness.window().setRootViewController(m_navigation.get());
        m_delegate->onListLoaded = [this] { m_browser->userWasAuthorised(); };
        m_delegate->launch();
        m_harness.advance(0.1);
        ASSERT_TRUE(m_delegate->isAuthorised());
    }
    UIViewController* topController() { return m_navigation->topViewController(); }
    RootViewController* topBrowser() { return dynamic_cast<RootViewController*>(topController()); }
    WorkSheetEditorViewController* editor() { return dynamic_cast<WorkSheetEditorViewController*>(topController()); }
    // Taps the row of the top browser whose title starts with name; the
    // clock then runs by `after` seconds.
    bool tapRow(const std::string& name, double after, const std::u16string& section = {})
    {
        RootViewController* browser = topBrowser();
        if (!browser)
            return false;
        UITableView& table = *browser->myTableView();
        for (long s = 0; s < browser->numberOfSectionsInTableView(table); ++s) {
            auto title = browser->titleForHeaderInSection(table, s);
            if (!section.empty() && (!title || *title != section))
                continue;
            for (long r = 0; r < browser->numberOfRowsInSection(table, s); ++r) {
                RefPtr<UITableViewCell> cell = browser->cellForRowAtIndexPath(table, { s, r });
                auto* label = dynamic_cast<UILabel*>(cell->contentView().viewWithTag(RootViewController::kTitleTag));
                const std::string text = label ? Utf8(label->text()) : Utf8(cell->textLabel().text());
                if (!name.empty() && text.rfind(name, 0) != 0)
                    continue;
                table.scrollToRowAtIndexPath({ s, r }, UITableViewScrollPosition::kTop, false);
                const GraphicsRect rect = table.rectForRowAtIndexPath({ s, r });
                m_harness.tap(m_harness.pointInView(table, { rect.x + 150, rect.y + rect.height / 2 }));
                m_harness.advance(after);
                return true;
            }
        }
        return false;
    }
    // All files, then the file's row.
    bool openFile(const std::string& name, double after = 1)
    {
        if (topBrowser() && topBrowser()->isTopLevelScreen())
            tapRow(
                std::string(), 0.5, std::u16string(Bundle::LocalizedString(u"All files", u"Quv_Localizable")->View()));
        return tapRow(name, after);
    }
    // A cell's centre in the window, where the grid draws it.
    GraphicsPoint cellPoint(int32_t col, int32_t row)
    {
        GridView& grid = *editor()->worksheetView();
        return m_harness.pointInView(*editor()->worksheetScrollView(),
            { grid.XFromCol(col, true) + grid.getColumnWidth(col) / 2,
                grid.YFromRow(row, true) + grid.getRowHeight(row) / 2 });
    }
    void click(int32_t col, int32_t row)
    {
        m_harness.tap(cellPoint(col, row));
        m_harness.advance(0.4);
    }
    void clickFormulaField()
    {
        UITextField& field = editor()->formulaBarView()->formulaField();
        m_harness.tap(m_harness.pointInView(field, { field.bounds().width - 40, field.bounds().height / 2 }));
        m_harness.advance(0.4);
    }
    std::u16string fieldText() { return editor()->formulaBarView()->formulaField().text(); }
    Worksheet* shownSheet() { return editor()->gridController()->currentWorksheet(); }
    std::u16string edit(int32_t col, int32_t row)
    {
        return std::u16string(shownSheet()->GetEditString(col, row)->View());
    }
    // A column whose first rows are empty, and the next one too.
    int32_t emptyColumn()
    {
        Worksheet* sheet = shownSheet();
        for (int32_t col = 0; col < 40; ++col) {
            bool empty = true;
            for (int32_t row = 0; row < 8 && empty; ++row)
                empty = sheet->GetEditString(col, row)->IsEmpty() && sheet->GetEditString(col + 1, row)->IsEmpty();
            if (empty)
                return col;
        }
        return 40;
    }

    UITestHarness m_harness;
    std::function<void(const std::string&)> m_oldSink;
    std::string m_scratch, m_documents;
    std::unique_ptr<SecureContainer> m_container;
    std::unique_ptr<SpreadSheetAppDelegate> m_delegate;
    RefPtr<RootViewController> m_browser;
    RefPtr<UINavigationController> m_navigation;
};

// The main road on each kind of workbook: open from the list, type a
// value, a formula with a reference dragged over three cells, a formula
// with a clicked reference, undo, redo, undo, save, and read back.
TEST_P(SheetEditorScreenTest, TypeFormulasWithClickedReferencesUndoRedoSaveAndReadBack)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const struct {
        const char* corpus;
        const char* name;
    } kFiles[] = {
        { "generated/gen-xlsx-openpyxl.xlsx", "Alpha.xlsx" },
        { "generated/gen-xls-xlwt.xls", "Bravo.xls" },
        { "generated/gen-csv-rfc4180.csv", "Charlie.csv" },
    };
    for (const auto& file : kFiles)
        copyIn(test::CorpusRoot() / file.corpus, file.name);
    start();
    for (const auto& file : kFiles) {
        SCOPED_TRACE(file.corpus);
        const std::string stem = fs::path(file.name).stem().string();
        ASSERT_TRUE(openFile(stem));
        WorkSheetEditorViewController* screen = editor();
        ASSERT_TRUE(screen) << "no sheet editor on top";
        ASSERT_EQ(screen->loadCount(), 1);
        EXPECT_DOUBLE_EQ(screen->formulaBarView()->alpha(), 1);
        EXPECT_DOUBLE_EQ(screen->worksheetView()->alpha(), 1);
        const int32_t c = emptyColumn();
        const std::u16string col = std::u16string(ColumnTitleAtIndex(c)->View());

        // The grid shows the column (a phone's screen is narrow).
        GridView& grid = *screen->worksheetView();
        grid.SetContentOffset({ std::max(0.0, grid.XFromCol(c) - grid.getHeaderColumnWidth()), 0 });
        m_harness.advance(0.1);

        // 42 Return in the empty cell at row 1: a number, the selection
        // one row down.
        click(c, 0);
        EXPECT_EQ(Utf8(screen->formulaBarView()->coordLabel().text()), Utf8(col + u"1"));
        clickFormulaField();
        m_harness.typeText("42");
        m_harness.pressKey(UIKey::kReturn);
        EXPECT_EQ(Utf8(edit(c, 0)), "42");
        EXPECT_EQ(shownSheet()->GetCellDataType(c, 0), 2);
        EXPECT_EQ(screen->worksheetView()->selectedRegion().row, 1);

        // In the next column, =SUM( then clicks on three cells of column c
        // and a drag over them.
        click(c + 1, 0);
        clickFormulaField();
        m_harness.typeText("=SUM(");
        click(c, 4);
        EXPECT_EQ(Utf8(fieldText()), Utf8(u"=SUM(" + col + u"5)"));
        click(c, 5);
        EXPECT_EQ(Utf8(fieldText()), Utf8(u"=SUM(" + col + u"6)"));
        click(c, 0);
        m_harness.drag(cellPoint(c, 0), cellPoint(c, 2));
        m_harness.advance(0.4);
        EXPECT_EQ(Utf8(fieldText()), Utf8(u"=SUM(" + col + u"1:" + col + u"3)"));
        // The selection stayed on the edited cell, the reference outlined.
        EXPECT_EQ(screen->worksheetView()->selectedRegion().col, c + 1);
        EXPECT_TRUE(screen->worksheetView()->selectedFormulaRegionVisible());
        // The reference becomes typed text with what follows it.
        m_harness.pressKey(UIKey::kBackSpace);
        m_harness.typeText(")*2");
        m_harness.pressKey(UIKey::kReturn);
        EXPECT_FALSE(screen->worksheetView()->selectedFormulaRegionVisible());
        EXPECT_EQ(Utf8(edit(c + 1, 0)), Utf8(u"=SUM(" + col + u"1:" + col + u"3)*2"));
        EXPECT_EQ(Utf8(std::u16string(shownSheet()->GetCellValue(c + 1, 0)->View())), "84");

        // = then a click on another cell, +1 Return (the bar is on the
        // cell below after Return).
        m_harness.typeText("=");
        click(c, 0);
        m_harness.typeText("+1");
        m_harness.pressKey(UIKey::kReturn);
        EXPECT_EQ(Utf8(edit(c + 1, 1)), Utf8(u"=" + col + u"1+1"));
        EXPECT_EQ(Utf8(std::u16string(shownSheet()->GetCellValue(c + 1, 1)->View())), "43");

        // Undo, redo, undo: the last formula is gone and the bar shows what
        // the selected cell holds, so Return writes nothing back.
        m_harness.pressKey("z", kUIKeyModifierControl);
        EXPECT_TRUE(edit(c + 1, 1).empty());
        m_harness.pressKey("z", kUIKeyModifierControl | kUIKeyModifierShift);
        EXPECT_EQ(Utf8(edit(c + 1, 1)), Utf8(u"=" + col + u"1+1"));
        m_harness.pressKey("z", kUIKeyModifierControl);
        EXPECT_TRUE(edit(c + 1, 1).empty());
        m_harness.pressKey(UIKey::kReturn);
        EXPECT_TRUE(edit(c + 1, 1).empty());
        EXPECT_TRUE(edit(c + 1, 2).empty());
        EXPECT_TRUE(screen->IsDirty());

        m_harness.pressKey("s", kUIKeyModifierControl);
        m_harness.advance(1);
        EXPECT_FALSE(screen->IsDirty());
        m_harness.pressKey("w", kUIKeyModifierControl);
        m_harness.advance(1);
        EXPECT_EQ(editor(), nullptr);

        // The saved file, read again by the document service.
        DocumentService::OpenRequest request;
        request.name = file.name;
        FileManager::ReadStatus unread;
        DocumentOpenResult saved = DocumentService::OpenFile(m_documents + "/" + file.name, request, &unread);
        ASSERT_TRUE(saved.document) << saved.reason;
        Workbook* book = saved.document->GetWorkbook();
        ASSERT_TRUE(book);
        Worksheet* sheet = book->FindWorksheetByIndex(book->GetActiveWorksheetIndex());
        ASSERT_TRUE(sheet);
        EXPECT_EQ(Utf8(std::u16string(sheet->GetEditString(c, 0)->View())), "42");
        if (stem == "Charlie") {
            // A CSV keeps values only.
            EXPECT_EQ(Utf8(std::u16string(sheet->GetEditString(c + 1, 0)->View())), "84");
        } else {
            EXPECT_EQ(Utf8(std::u16string(sheet->GetEditString(c + 1, 0)->View())),
                Utf8(u"=SUM(" + col + u"1:" + col + u"3)*2"));
        }
        EXPECT_TRUE(sheet->GetEditString(c + 1, 1)->IsEmpty());

        // Opened again: the formula bar shows the formula at its cell.
        ASSERT_TRUE(openFile(stem));
        ASSERT_TRUE(editor());
        GridView& again = *editor()->worksheetView();
        again.SetContentOffset({ std::max(0.0, again.XFromCol(c) - again.getHeaderColumnWidth()), 0 });
        m_harness.advance(0.1);
        click(c + 1, 0);
        EXPECT_EQ(Utf8(fieldText()), stem == "Charlie" ? "84" : Utf8(u"=SUM(" + col + u"1:" + col + u"3)*2"));
        m_harness.pressKey("w", kUIKeyModifierControl);
        m_harness.advance(1);
        ASSERT_EQ(editor(), nullptr);
    }
}

// The load on the harness clock: nothing at 0.09 s, loaded at 0.1 s, the
// grid and the formula bar faded in by 0.7 s; keys while the load waits
// touch nothing. A protected workbook asks for its password (a wrong one
// asks again in the wrong-password form), a damaged one shows "Load
// Failed", which closes the screen.
TEST_P(SheetEditorScreenTest, LoadStatesPasswordAndLoadFailed)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    copyIn(test::CorpusRoot() / "generated" / "gen-xlsx-formulas.xlsx", "Delta.xlsx");
    copyIn(test::CorpusRoot() / "generated" / "gen-enc-standard-lo.xlsx", "Echo.xlsx");
    copyIn(test::CorpusRoot() / "poi" / "openxml4j" / "invalid.xlsx", "Foxtrot.xlsx");
    start();
    ASSERT_TRUE(openFile("Delta", 0));
    WorkSheetEditorViewController* screen = editor();
    ASSERT_TRUE(screen);
    // The clock counts from the screen's first showing (after the push).
    for (int step = 0; step < 2000 && !screen->loadTimer(); ++step)
        m_harness.advance(0.001);
    ASSERT_TRUE(screen->loadTimer()) << screen->willLoadFile() << screen->sheet->isLoaded() << screen->loadCount()
                                     << " view " << (screen->viewIfLoaded() != nullptr);
    m_harness.pressKey("z", kUIKeyModifierControl);
    // Moves, typing, Return and a save while the load waits.
    for (UIKey key : { UIKey::kDown, UIKey::kRight, UIKey::kPageDown })
        m_harness.pressKey(key);
    m_harness.typeText("7");
    m_harness.pressKey(UIKey::kReturn);
    m_harness.pressKey("s", kUIKeyModifierControl);
    m_harness.advance(0.089);
    EXPECT_EQ(screen->loadCount(), 0);
    EXPECT_FALSE(screen->sheet->isLoaded());
    m_harness.advance(0.011);
    EXPECT_EQ(screen->loadCount(), 1);
    EXPECT_LT(screen->formulaBarView()->alpha(), 1);
    m_harness.advance(0.6);
    EXPECT_DOUBLE_EQ(screen->formulaBarView()->alpha(), 1);
    EXPECT_DOUBLE_EQ(screen->worksheetView()->alpha(), 1);
    EXPECT_FALSE(screen->IsDirty());
    // The stored selection's top-left cell is in the bar.
    const Region shown = screen->worksheetView()->selectedRegion();
    const Region stored = screen->sheetScreen()->getRegionForSelectedWorksheet();
    EXPECT_EQ(std::make_pair(shown.row, shown.col), std::make_pair(stored.row, stored.col))
        << "no key moved the selection before the load";
    EXPECT_EQ(Utf8(screen->formulaBarView()->coordLabel().text()),
        Utf8(std::u16string(ColumnTitleAtIndex(shown.col)->View())
            + std::u16string(RowTitleAtIndex(shown.row)->View())));
    m_harness.pressKey("w", kUIKeyModifierControl);
    m_harness.advance(1);
    EXPECT_EQ(editor(), nullptr);

    // The password prompt: wrong, then right.
    ASSERT_TRUE(openFile("Echo", 0.5));
    screen = editor();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->presentedAlert());
    EXPECT_EQ(screen->presentedAlert()->tag(), kPasswordPromptTag);
    EXPECT_EQ(screen->loadCount(), 0);
    // Keys under the prompt edit nothing and move nothing.
    m_harness.pressKey("s", kUIKeyModifierControl);
    for (UIKey key : { UIKey::kDown, UIKey::kRight, UIKey::kPageDown, UIKey::kReturn })
        m_harness.pressKey(key);
    ASSERT_TRUE(m_harness.typeIntoAlertField(0, "wrong"));
    m_harness.tapAlertButton(1);
    m_harness.advance(0.5);
    ASSERT_TRUE(screen->presentedAlert());
    EXPECT_EQ(screen->presentedAlert()->title(),
        Bundle::LocalizedString(u"INCORRECT_PASSWORD_TITLE", u"Quv_Localizable")->UTF8());
    ASSERT_TRUE(m_harness.typeIntoAlertField(0, "secret"));
    m_harness.tapAlertButton(1);
    m_harness.advance(1);
    EXPECT_EQ(screen->loadCount(), 1) << screen->lastFailure() << " alert "
                                      << (screen->presentedAlert() ? screen->presentedAlert()->title() : "none");
    EXPECT_FALSE(screen->presentedAlert());
    EXPECT_FALSE(screen->IsDirty());
    {
        const Region at = screen->worksheetView()->selectedRegion();
        const Region was = screen->sheetScreen()->getRegionForSelectedWorksheet();
        EXPECT_EQ(std::make_pair(at.row, at.col), std::make_pair(was.row, was.col));
    }
    m_harness.pressKey("w", kUIKeyModifierControl);
    m_harness.advance(1);

    // A damaged file: "Load Failed", tag 3; OK closes the screen.
    ASSERT_TRUE(openFile("Foxtrot", 0.5));
    screen = editor();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->presentedAlert());
    EXPECT_EQ(screen->presentedAlert()->tag(), kLoadFailedAlertTag);
    EXPECT_EQ(screen->presentedAlert()->title(), Bundle::LocalizedString(u"Load Failed", u"Quv_Localizable")->UTF8());
    EXPECT_EQ(screen->loadCount(), 0);
    m_harness.tapAlertButton(0);
    m_harness.advance(1);
    EXPECT_EQ(editor(), nullptr);
}

// The sizes of the bars on each idiom, and full screen.
TEST_P(SheetEditorScreenTest, BarsSizesAndFullScreen)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    copyIn(test::CorpusRoot() / "generated" / "gen-xlsx-openpyxl.xlsx", "Golf.xlsx");
    start();
    ASSERT_TRUE(openFile("Golf"));
    WorkSheetEditorViewController* screen = editor();
    ASSERT_TRUE(screen);
    const bool pad = GetParam().idiom == UIUserInterfaceIdiom::kPad;
    EXPECT_EQ(screen->formulaBarView()->frame().height, 28);
    EXPECT_EQ(WorkSheetEditorViewController::getFormatBarHeight(pad), pad ? 44 : 0);
    EXPECT_EQ(WorkSheetEditorViewController::getToolBarHeight(pad), pad ? 0 : 44);
    EXPECT_EQ(WorkSheetEditorViewController::GetToolbarButtonSpacing(pad), pad ? 35 : 15);
    EXPECT_EQ(screen->tabStripView() != nullptr, pad);
    if (pad) {
        EXPECT_EQ(screen->tabStripView()->tag(), WorkSheetEditorViewController::kScrollingTabTag);
        EXPECT_EQ(screen->tabStripView()->frame().height, 40);
        EXPECT_EQ(
            screen->formatBarView()->viewWithTag(WorkSheetEditorViewController::kFormatBarPlaceHolderTag) != nullptr,
            true);
    }
    // The grid fills what the bars leave.
    const GraphicsRect bar = screen->formulaBarView()->frame();
    const GraphicsRect grid = screen->worksheetScrollView()->frame();
    EXPECT_DOUBLE_EQ(grid.y, bar.y + bar.height);
    EXPECT_GT(grid.height, 100);
    EXPECT_EQ(screen->view()->viewWithTag(WorkSheetEditorViewController::kWorksheetScrollViewTag),
        screen->worksheetScrollView());
    // Full screen and back: the headers 0, then 20 and 30.
    screen->toggleScreenEstate();
    EXPECT_TRUE(screen->fullScreen());
    EXPECT_EQ(screen->worksheetView()->headerRowHeight(), 0);
    EXPECT_EQ(screen->worksheetView()->headerColumnWidth(), 0);
    screen->toggleScreenEstate();
    EXPECT_FALSE(screen->fullScreen());
    EXPECT_EQ(screen->worksheetView()->headerRowHeight(), 20);
    EXPECT_EQ(screen->worksheetView()->headerColumnWidth(), 30);
}

// Every corpus XLSX and XLS and the two CSVs through the factory and the
// screen's own load: each either loads with doLoadSheet run once, or shows
// the password prompt exactly when the file is protected (then loads with
// its password, a wrong one showing the wrong-password form), or shows
// "Load Failed" (tag 3); never two of these.
TEST_P(SheetEditorScreenTest, EveryCorpusWorkbookLoadsAsksForItsPasswordOrFailsOnce)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    if (GetParam().idiom != UIUserInterfaceIdiom::kPad)
        GTEST_SKIP() << "the sweep runs once, on the pad";
    start();
    std::ifstream manifest(test::CorpusRoot() / "MANIFEST.tsv");
    int loaded = 0, prompted = 0, failed = 0;
    std::vector<std::string> failures;
    std::string line;
    while (std::getline(manifest, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        if (cells.size() < 6 || (cells[1] != "xlsx" && cells[1] != "xls" && cells[1] != "csv"))
            continue;
        SCOPED_TRACE(cells[0]);
        const bool encrypted = cells[3] == "yes";
        const std::string name = "w." + cells[1];
        copyIn(test::CorpusRoot() / cells[0], name);
        m_browser->editOrViewSheet(
            *SpreadSheetObject::entryForPath(*String::CreateFromUTF8Lossy("/Documents/" + name)));
        WorkSheetEditorViewController* screen = editor();
        ASSERT_TRUE(screen);
        Ref<WorkSheetEditorViewController> keep(*screen);
        m_harness.advance(0.6);
        UIAlertView* alert = screen->presentedAlert();
        const long tag = alert ? alert->tag() : 0;
        if (tag == kPasswordPromptTag) {
            EXPECT_TRUE(encrypted);
            EXPECT_EQ(screen->loadCount(), 0);
            ++prompted;
            ASSERT_TRUE(m_harness.typeIntoAlertField(0, cells[5].empty() ? "x" : cells[5] + "-wrong"));
            m_harness.tapAlertButton(1);
            m_harness.advance(0.3);
            ASSERT_TRUE(screen->presentedAlert());
            if (screen->presentedAlert()->tag() == kPasswordPromptTag) {
                EXPECT_EQ(screen->presentedAlert()->title(),
                    Bundle::LocalizedString(u"INCORRECT_PASSWORD_TITLE", u"Quv_Localizable")->UTF8());
                if (!cells[5].empty()) {
                    ASSERT_TRUE(m_harness.typeIntoAlertField(0, cells[5]));
                }
                m_harness.tapAlertButton(cells[5].empty() ? 0 : 1);
                m_harness.advance(0.5);
            }
            alert = screen->presentedAlert();
        }
        if (alert && alert->tag() == kLoadFailedAlertTag) {
            EXPECT_EQ(screen->loadCount(), 0);
            ++failed;
            failures.push_back(cells[0]);
            m_harness.tapAlertButton(0);
            m_harness.advance(0.5);
        } else if (screen->loadCount() == 1) {
            EXPECT_FALSE(alert);
            if (tag != kPasswordPromptTag) {
                // The formats' built-in read-only password opens without
                // a prompt.
                EXPECT_FALSE(encrypted && !cells[5].empty() && cells[5] != "VelvetSweatshop")
                    << "a protected file loaded without its password";
                ++loaded;
            }
            EXPECT_TRUE(screen->gridController()->currentWorksheet());
            screen->closeSheet();
            m_harness.advance(0.5);
        } else {
            // Cancelled at the prompt (a file whose password is not known).
            EXPECT_EQ(screen->loadCount(), 0);
        }
        EXPECT_LE(screen->loadCount(), 1);
        m_navigation->popToRootViewControllerAnimated(false);
        m_harness.advance(0.1);
    }
    std::string last;
    for (const std::string& each : failures)
        last += " " + each;
    std::printf(
        "corpus workbooks through the sheet editor: %d loaded, %d asked for a password, %d \"Load Failed\":%s\n",
        loaded, prompted, failed, last.c_str());
    EXPECT_GT(loaded, 0);
    EXPECT_GT(prompted, 0);
}

// Events and files that come at the wrong moment: a screen torn down
// before its load timer fires loads nothing; taps and keys while the load
// waits touch no workbook; a read-only screen opens no formula editor on a
// triple tap and takes no typing; a file replaced by a folder before the
// tap, a password of 10,000 characters and a CSV of one 10 MB field end in
// their ordinary outcomes.
TEST_P(SheetEditorScreenTest, EventsAndFilesAtTheWrongMoment)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    copyIn(test::CorpusRoot() / "generated" / "gen-xlsx-openpyxl.xlsx", "Juliet.xlsx");
    copyIn(test::CorpusRoot() / "generated" / "gen-xlsx-openpyxl.xlsx", "Kilo.xlsx");
    copyIn(test::CorpusRoot() / "generated" / "gen-enc-standard-lo.xlsx", "Lima.xlsx");
    {
        std::ofstream big(m_documents + "/Mike.csv", std::ios::binary);
        big << "\"" << std::string(10 * 1024 * 1024, 'q') << "\",2\r\n3,4\r\n";
    }
    start();

    // Torn down before the timer fires.
    ASSERT_TRUE(openFile("Juliet", 0));
    RefPtr<SpreadSheetObject> entry;
    {
        WorkSheetEditorViewController* screen = editor();
        ASSERT_TRUE(screen);
        for (int step = 0; step < 2000 && !screen->loadTimer(); ++step)
            m_harness.advance(0.001);
        entry = screen->sheet;
        // A tap on the grid while the load waits.
        m_harness.tap(m_harness.pointInView(*screen->worksheetScrollView(), { 200, 60 }));
        m_harness.pressKey("s", kUIKeyModifierControl);
        EXPECT_EQ(screen->loadCount(), 0);
        m_navigation->popToRootViewControllerAnimated(false);
    }
    m_harness.advance(1);
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->isLoaded());
    RootViewController::setOpenSheet(nullptr);

    // Read-only: no formula editor, no typing.
    RootViewController::editingSwitches().spreadsheet = false;
    ASSERT_TRUE(openFile("Kilo"));
    WorkSheetEditorViewController* screen = editor();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->readOnly);
    m_harness.tripleTap(cellPoint(2, 2));
    m_harness.advance(1);
    EXPECT_FALSE(screen->formulaEditor());
    clickFormulaField();
    m_harness.typeText("x");
    m_harness.pressKey(UIKey::kReturn);
    // The read-only field takes no tap: the bar's tap asked "Goto Cell",
    // whose field took the typing; "x" is no cell, and that is said.
    m_harness.advance(0.1);
    if (UIAlertView* refusal = screen->presentedAlert()) {
        EXPECT_NE(refusal->message().find("not a cell"), std::string::npos) << refusal->message();
        m_harness.tapAlertButton(0);
        m_harness.advance(0.1);
    }
    EXPECT_TRUE(edit(2, 0).empty());
    EXPECT_FALSE(screen->IsDirty());
    m_harness.pressKey("w", kUIKeyModifierControl);
    m_harness.advance(1);
    EXPECT_EQ(editor(), nullptr);
    RootViewController::editingSwitches() = {};

    // Replaced by a folder between the listing and the tap.
    if (topBrowser() && topBrowser()->isTopLevelScreen())
        tapRow(std::string(), 0.5, std::u16string(Bundle::LocalizedString(u"All files", u"Quv_Localizable")->View()));
    fs::remove(m_documents + "/Juliet.xlsx");
    fs::create_directory(m_documents + "/Juliet.xlsx");
    tapRow("Juliet", 1);
    if (WorkSheetEditorViewController* replaced = editor()) {
        ASSERT_TRUE(replaced->presentedAlert());
        EXPECT_EQ(replaced->presentedAlert()->tag(), kLoadFailedAlertTag);
        EXPECT_EQ(replaced->loadCount(), 0);
        m_harness.tapAlertButton(0);
        m_harness.advance(1);
    }
    EXPECT_EQ(editor(), nullptr);

    // A password of 10,000 characters: the wrong-password form.
    ASSERT_TRUE(openFile("Lima", 0.6));
    screen = editor();
    ASSERT_TRUE(screen && screen->presentedAlert());
    ASSERT_TRUE(m_harness.typeIntoAlertField(0, std::string(10000, 'p')));
    m_harness.tapAlertButton(1);
    m_harness.advance(0.5);
    ASSERT_TRUE(screen->presentedAlert());
    EXPECT_EQ(screen->presentedAlert()->tag(), kPasswordPromptTag);
    EXPECT_EQ(screen->loadCount(), 0);
    m_harness.tapAlertButton(0);
    m_harness.advance(1);
    EXPECT_EQ(editor(), nullptr);

    // One field of 10 MB: the cell holds what the reader made of it, the
    // formula bar shows it back, the rest loads.
    ASSERT_TRUE(openFile("Mike", 2));
    screen = editor();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->loadCount(), 1);
    EXPECT_GE(edit(0, 0).size(), 32767u);
    EXPECT_EQ(fieldText().size(), edit(0, 0).size());
    EXPECT_EQ(Utf8(edit(1, 1)), "4");
    m_harness.pressKey("w", kUIKeyModifierControl);
    m_harness.advance(1);
}

// The window against its golden picture (KELMO_UPDATE_GOLDEN=1 writes it):
// edges may differ by their antialiasing only.
void ExpectWindowGolden(UITestHarness& harness, const std::string& stem)
{
    const std::filesystem::path golden
        = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "SheetEditor" / "golden";
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-sheeteditor";
    std::filesystem::create_directories(out);
    const std::string name = stem + ".png";
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->WritePNG((out / name).string()));
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(golden);
        ASSERT_TRUE(image->WritePNG((golden / name).string()));
        return;
    }
    const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
    ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
    const RasterCompare::Counts counts
        = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / (stem + "-diff.png"));
    EXPECT_EQ(counts.asCoverage, 0) << "see " << (out / name) << " and its -diff.png";
}

// Golden renders of the screen: loaded, the formula bar while a formula is
// typed with a tapped reference outlined, full screen, the formula editor,
// and "Load Failed".
TEST_P(SheetEditorScreenTest, GoldenScreens)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const std::string idiom = GetParam().idiom == UIUserInterfaceIdiom::kPad ? "pad" : "phone";
    copyIn(test::CorpusRoot() / "generated" / "gen-xlsx-openpyxl.xlsx", "Hotel.xlsx");
    copyIn(test::CorpusRoot() / "poi" / "openxml4j" / "invalid.xlsx", "India.xlsx");
    start();
    ASSERT_TRUE(openFile("Hotel"));
    WorkSheetEditorViewController* screen = editor();
    ASSERT_TRUE(screen);
    ExpectWindowGolden(m_harness, "sheet-loaded-" + idiom);

    click(2, 0);
    clickFormulaField();
    m_harness.typeText("=SUM(");
    m_harness.drag(cellPoint(1, 0), cellPoint(1, 3));
    m_harness.advance(0.6);
    ASSERT_EQ(Utf8(fieldText()), "=SUM(B1:B4)");
    ExpectWindowGolden(m_harness, "sheet-formula-" + idiom);
    m_harness.pressKey(UIKey::kReturn);
    m_harness.advance(0.6);

    screen->toggleScreenEstate();
    m_harness.advance(0.6);
    ExpectWindowGolden(m_harness, "sheet-fullscreen-" + idiom);
    screen->setFullScreenEstate();
    m_harness.advance(0.6);

    click(2, 0);
    screen->sheetScreen()->editFormula();
    m_harness.advance(1);
    EditFormulaViewController* formulaEditor = screen->formulaEditor();
    ASSERT_TRUE(formulaEditor);
    ExpectWindowGolden(m_harness, "sheet-formula-editor-" + idiom);
    // A change of profile while the editor is up: it fills the new frame.
    screen->didRotateFromInterfaceOrientation();
    ASSERT_TRUE(formulaEditor->formulaTextView());
    EXPECT_EQ(formulaEditor->formulaTextView()->frame().width, formulaEditor->view()->bounds().width);
    formulaEditor->cancel();
    m_harness.advance(1);
    EXPECT_FALSE(screen->formulaEditor());
    // Closing a changed workbook asks first.
    m_harness.pressKey("w", kUIKeyModifierControl);
    m_harness.advance(0.5);
    ASSERT_TRUE(m_harness.tapAlertButton("Don't Save"));
    m_harness.advance(1);
    ASSERT_EQ(editor(), nullptr);

    ASSERT_TRUE(openFile("India", 0.6));
    ASSERT_TRUE(editor() && editor()->presentedAlert());
    ExpectWindowGolden(m_harness, "sheet-load-failed-" + idiom);
    m_harness.tapAlertButton(0);
    m_harness.advance(1);
}

INSTANTIATE_TEST_SUITE_P(Idioms, SheetEditorScreenTest,
    ::testing::Values(UIScreenProfile::Tablet(), UIScreenProfile::Phone()),
    [](const ::testing::TestParamInfo<UIScreenProfile>& info) {
        return info.param.idiom == UIUserInterfaceIdiom::kPad ? std::string("Pad") : std::string("Phone");
    });

} // namespace
