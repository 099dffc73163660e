// The pad's split shell driven through the harness on the tablet profile:
// the welcome panel and its Open button, the browser in its popover, a
// corpus document opened in the detail pane with its Close item, the
// request made while it is open waiting for its close prompt, cancelled
// and carried out later, full screen and its restore, rotation.

#include "App/Classes/PageView/TrackChangesView.h"
#include "App/Classes/Animations/Jub/CloudMoviePlayer.h"
#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/UI/Browser/BrowserTexts.h"
#include "App/Classes/UI/Browser/GenericFileViewController.h"
#include "App/Classes/UI/EditorBase/SaveAsViewController.h"
#include "App/Classes/UI/EditorBase/ChooseFolderViewController.h"
#include "App/Classes/UI/Shell/CustomSplitViewController.h"
#include "App/Classes/UI/Shell/DetailViewController2.h"
#include "App/Classes/UI/Shell/MasterViewController.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/WordProcessor/Editor/TextWordProcessorViewController.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/Document1.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/Media/MoviePipeline.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/Web/WebContent.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "tests/CorpusSupport.h"
#include "Graphics/RasterCompare.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

// Reads the whole file unchanged, so two files can be compared byte for byte. A file that cannot
// be opened gives an empty string.
std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives the heading as the bundle words it, so that tapRow can compare it with the title the
// browser shows. The view is copied into a string of its own before the looked-up object goes
// away.
std::u16string BrowserText(const char16_t* key)
{
    return std::u16string(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

// Runs the app against a container in a scratch directory and drives it by taps, keys and time
// moved on by the harness. Much of the state it touches belongs to the process: the open sheet,
// the editing switches, the device idiom, the default container root, the log sink and the
// screen's orientation. SetUp and TearDown set these so that one test does not colour the next. A
// test calls start itself, which lets it put files in Documents before the launch.
class PadShellTest : public ::testing::Test {
protected:
    PadShellTest() : m_harness(UIScreenProfile::Tablet()) { }
    void SetUp() override
    {
        m_oldSink = SetContainerLogSink([](const std::string&) {});
        // The pad's idiom, whatever an earlier test of the process left
        // cached (the review bubbles are half size on the phone).
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
        char pattern[] = "/tmp/kelmo-padshell-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        ContainerError error;
        m_container = SecureContainer::Open(m_scratch + "/root", m_harness.runLoop(), &error);
        ASSERT_TRUE(m_container) << error.message;
        // The tests write files through this host path, while the app names the same files from
        // the container's root: Plan.docx here is /Documents/Plan.docx there.
        m_documents = m_container->root().hostPath() + "/Documents";
        OfficeFileManager::SetDefaultContainerRoot(m_container->root());
        fs::create_directories(m_documents);
        RootViewController::editingSwitches() = {};
        RootViewController::setOpenSheet(nullptr);
    }
    // Takes things down from the outside in. The window lets go of the shell first, and a second
    // of run loop lets pending timers and transitions end while the delegate and container still
    // exist. The delegate goes before the container it was given by reference, and the directory
    // goes when neither is left to write in it.
    void TearDown() override
    {
        RootViewController::setOpenSheet(nullptr);
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
        m_delegate.reset();
        m_container.reset();
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
        SetContainerLogSink(m_oldSink);
        fs::remove_all(m_scratch);
    }
    void copyIn(const fs::path& from, const std::string& name)
    {
        fs::copy_file(from, m_documents + "/" + name, fs::copy_options::overwrite_existing);
        // copy_file carries the source's permissions over, and a corpus file may be read-only; the
        // editor has to be able to write the copy.
        fs::permissions(m_documents + "/" + name, fs::perms::owner_read | fs::perms::owner_write);
    }
    // Launches the shell and waits until the app counts as authorised. The callback is set before
    // launch, because the list may finish loading during it; from there the user is reported as
    // authorised. Time moves only when the harness is told, so the advances are what gives the
    // launch its turns.
    void start()
    {
        m_delegate = std::make_unique<SpreadSheetAppDelegate>(*m_container, m_harness.runLoop());
        m_delegate->launchPadShell(m_harness.window());
        m_delegate->onListLoaded = [this] { m_delegate->masterViewController()->userWasAuthorised(); };
        m_delegate->launch();
        m_harness.advance(0.1);
        ASSERT_TRUE(m_delegate->isAuthorised());
        m_delegate->setDocumentWrapToScreenWidth(false);
        m_harness.advance(0.5);
    }
    // These shortcuts follow pointers without a check and are valid only once start has made the
    // shell.
    CustomSplitViewController& split() { return *m_delegate->splitController(); }
    DetailViewController2& detail() { return *m_delegate->detailViewController(); }
    UINavigationController& masterNavigation() { return split().masterNavigationController(); }
    RootViewController* topBrowser()
    {
        return dynamic_cast<RootViewController*>(masterNavigation().topViewController());
    }
    // Null when the pane is empty and also when it holds a screen that is no
    // DocumentViewController.
    DocumentViewController* editor() { return dynamic_cast<DocumentViewController*>(detail().openDocument()); }
    // The pane may still hold a popover that is no longer on screen, so visibility is checked too.
    UIPopoverController* shownPopover()
    {
        UIPopoverController* popover = detail().popoverController();
        return popover && popover->isPopoverVisible() ? popover : nullptr;
    }
    // Taps through the window at the centre of the item's view, so the item must really be in a
    // bar and reachable. An ASSERT in this and the other helpers ends only the helper, not the
    // test that called it, so a test still has to check the result after the call.
    void tapItem(UIBarButtonItem& item)
    {
        ASSERT_TRUE(item.view()) << "the item is in no bar";
        const GraphicsRect b = item.view()->bounds();
        m_harness.tap(m_harness.pointInView(*item.view(), { b.width / 2, b.height / 2 }));
        m_harness.advance(0.5);
    }
    void tapOpen()
    {
        UIBarButtonItem* open = detail().openButton();
        ASSERT_TRUE(open) << "no Open button";
        tapItem(*open);
    }
    // Taps the row of the top browser whose title is name (the
    // first row of section when name is empty).
    void tapRow(const std::u16string& section, const std::string& name)
    {
        // The rows are read from the browser's own data source, then the tap goes to the place the
        // table gives for the row, so the selection travels through the table like a user's.
        RootViewController& browser = *topBrowser();
        UITableView& table = *browser.myTableView();
        for (long s = 0; s < browser.numberOfSectionsInTableView(table); ++s) {
            auto title = browser.titleForHeaderInSection(table, s);
            if (!section.empty() && (!title || *title != section))
                continue;
            for (long r = 0; r < browser.numberOfRowsInSection(table, s); ++r) {
                RefPtr<UITableViewCell> cell = browser.cellForRowAtIndexPath(table, { s, r });
                // Cells with a tagged title label are read from it, the others from their standard
                // text label.
                auto* label = dynamic_cast<UILabel*>(cell->contentView().viewWithTag(RootViewController::kTitleTag));
                std::string text
                    = label ? String::Create(label->text())->UTF8() : String::Create(cell->textLabel().text())->UTF8();
                // The title is compared whole and the first match wins, so two files with the same
                // title, such as Plan.doc and Plan.docx, cannot be told apart here.
                if (!name.empty() && text != name)
                    continue;
                const GraphicsRect rect = table.rectForRowAtIndexPath({ s, r });
                m_harness.tap(m_harness.pointInView(table, { rect.x + 150, rect.y + rect.height / 2 }));
                m_harness.advance(0.5);
                return;
            }
        }
        FAIL() << "no row " << name;
    }
    // Open, Local Files, the file's row; the load timer runs.
    void openFromPopover(const std::string& name)
    {
        // The Open button is there only while the pane is empty. With a document open the browser
        // is called up by the key command, handed straight to the split controller.
        if (!shownPopover()) {
            if (detail().openButton())
                tapOpen();
            else
                split().handleShellKey(UIKeyCommand::ForName("o", kUIKeyModifierControl | kUIKeyModifierAlternate));
        }
        ASSERT_TRUE(shownPopover()) << "no popover";
        // A popover opened again may still show the file list from the last visit; only the
        // top-level screen needs the step through "All files".
        if (topBrowser()->isTopLevelScreen())
            tapRow(BrowserText(u"All files"), "");
        tapRow(std::u16string(), name);
        m_harness.advance(1);
    }
    UIAlertView* visibleAlert()
    {
        // The list may hold alerts that have already closed, so the search runs from the newest
        // back and takes the first one still visible.
        for (auto it = m_harness.alerts().rbegin(); it != m_harness.alerts().rend(); ++it)
            if ((*it)->isVisible())
                return it->get();
        return nullptr;
    }
    // Renders the window and compares it with the stored picture. The render is written to the
    // build directory first, so it can be looked at whatever the comparison says. With
    // KELMO_UPDATE_GOLDEN set, it is stored as the new picture instead and nothing is compared, so
    // such a run proves nothing about the image.
    void expectGolden(const std::string& stem)
    {
        const fs::path golden = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "Shell" / "golden";
        const fs::path out = fs::path(KELMO_BINARY_DIR) / "app-shell";
        fs::create_directories(out);
        const std::string name = stem + ".png";
        RefPtr<GraphicsContext> image = m_harness.render(1);
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->WritePNG((out / name).string()));
        if (std::getenv("KELMO_UPDATE_GOLDEN")) {
            fs::create_directories(golden);
            ASSERT_TRUE(image->WritePNG((golden / name).string()));
            return;
        }
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
        ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts
            = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / (stem + "-diff.png"));
        EXPECT_EQ(counts.strict, 0) << "see " << (out / name);
    }
    static fs::path Sample() { return test::CorpusRoot() / "generated" / "gen-docx-pydocx-sections.docx"; }

    // Declared first and so destroyed last: the container and the delegate are both given its run
    // loop.
    UITestHarness m_harness;
    std::function<void(const std::string&)> m_oldSink;
    std::string m_scratch, m_documents;
    std::unique_ptr<SecureContainer> m_container;
    std::unique_ptr<SpreadSheetAppDelegate> m_delegate;
};

TEST_F(PadShellTest, LaunchShowsTheSplitControllerWithTheEmptyPaneAndItsOpenButton)
{
    start();
    EXPECT_EQ(m_harness.window().rootViewController(), m_delegate->splitController());
    // The welcome panel is itself a controller in the detail stack, so an empty pane is this
    // controller on top.
    EXPECT_EQ(split().emptyDetailController(), &detail());
    EXPECT_EQ(split().detailViewController().topViewController(), &detail());
    ASSERT_TRUE(detail().openButton());
    EXPECT_EQ(detail().openButton()->title, "Open");
    EXPECT_EQ(String::Create(detail().titleLabel()->text())->UTF8(), "Create New");
    EXPECT_EQ(m_delegate->masterColumnWidth(), 320);
    EXPECT_EQ(m_delegate->universalNavigationController(), &masterNavigation());
    EXPECT_EQ(m_delegate->universalNavigationController2(), &split().detailViewController());
    EXPECT_FALSE(m_delegate->IsFileQueuedWaitingToOpen());
    // The detail fills the container, which fills the window.
    const GraphicsRect window = m_harness.window().bounds();
    const GraphicsRect frame = split().detailViewController().view()->frame();
    EXPECT_EQ(frame.width, window.width);
    EXPECT_EQ(frame.height, window.height);
}

TEST_F(PadShellTest, OpenShowsTheBrowserInA320PointPopoverOnceHoweverOftenTapped)
{
    start();
    tapOpen();
    UIPopoverController* popover = shownPopover();
    ASSERT_TRUE(popover);
    EXPECT_EQ(&popover->contentViewController(), &masterNavigation());
    EXPECT_EQ(popover->popoverContentSize().width, 320);
    EXPECT_EQ(popover->popoverContentSize().height, 1100);
    EXPECT_EQ(popover->delegate(), m_delegate.get());
    // The box is 320 wide; the window holds less than 1100 points.
    EXPECT_EQ(popover->boxFrame().width, 320);
    // Tapped twenty times more within a second: the one popover stays.
    for (int i = 0; i < 20; ++i)
        detail().showMasterViewControllerInPopover();
    EXPECT_EQ(shownPopover(), popover);
    EXPECT_EQ(UIPopoverController::visiblePopovers().size(), 1u);
    detail().dismissPopover();
    EXPECT_FALSE(shownPopover());
    EXPECT_EQ(detail().popoverController(), nullptr);
    EXPECT_TRUE(UIPopoverController::visiblePopovers().empty());
}

TEST_F(PadShellTest, ADocumentOpensInTheDetailPaneWithCloseAndCloseReturnsToTheWelcomePanel)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    copyIn(Sample(), "Plan.docx");
    start();
    openFromPopover("Plan");
    DocumentViewController* screen = editor();
    ASSERT_TRUE(screen) << "no editor in the pane";
    EXPECT_FALSE(shownPopover());
    EXPECT_EQ(split().detailViewController().topViewController(), screen);
    EXPECT_EQ(screen->rootViewController, &detail());
    EXPECT_EQ(screen->title, "Plan");
    EXPECT_TRUE(screen->sheet->isLoaded());
    EXPECT_EQ(RootViewController::openSheet(), screen->sheet.get());
    // The pane's Open button is withdrawn while a document is open, and openFromPopover relies on
    // this to choose its way to the browser.
    EXPECT_EQ(detail().openButton(), nullptr);
    // The document editor answers NO to the navigation bar's Save: Close
    // only, in a 120-point transparent toolbar.
    UIBarButtonItem* left = screen->navigationItemLeftBarButtonItem();
    ASSERT_TRUE(left && left->customView);
    auto* toolbar = dynamic_cast<UITransparentToolbar*>(left->customView.get());
    ASSERT_TRUE(toolbar);
    EXPECT_EQ(toolbar->frame().width, 120);
    ASSERT_EQ(toolbar->items().size(), 1u);
    EXPECT_EQ(toolbar->items()[0]->title, "Close");
    EXPECT_EQ(screen->substituteLeftBarButtonItem.get(), left);

    toolbar->items()[0]->tap();
    m_harness.advance(1);
    EXPECT_EQ(detail().openDocument(), nullptr);
    EXPECT_EQ(RootViewController::openSheet(), nullptr);
    EXPECT_EQ(split().detailViewController().topViewController(), &detail());
    EXPECT_TRUE(detail().openButton());
    EXPECT_EQ(split().masterColumnWidth(), 320);
    ASSERT_EQ(m_delegate->recentFiles().Count(), 1u);
}

TEST_F(PadShellTest, ASecondFileWaitsForTheClosePromptAndOpensOnlyAfterTheSave)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    copyIn(Sample(), "Plan.docx");
    copyIn(Sample(), "Plan2.docx");
    start();
    openFromPopover("Plan");
    DocumentViewController* first = editor();
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->pageView());
    // Typed keys go to the first responder, so the page has to be that before the text can change
    // it.
    first->pageView()->becomeFirstResponder();
    m_harness.typeText("Hello ");
    ASSERT_TRUE(first->IsDirty());

    // Control+Alt+O shows the browser with the editor open.
    openFromPopover("Plan2");
    EXPECT_EQ(editor(), first) << "nothing else opens before the close";
    EXPECT_TRUE(m_delegate->IsFileQueuedWaitingToOpen());
    ASSERT_TRUE(m_delegate->masterViewController()->sheetQueuedToOpen());
    UIAlertView* prompt = visibleAlert();
    ASSERT_TRUE(prompt) << "no close prompt";
    // While the prompt waits for an answer the file on disk is still untouched.
    EXPECT_EQ(Bytes(m_documents + "/Plan.docx"), Bytes(Sample()));

    // Save sets off the whole chain: the first file is written, its editor closes, and the waiting
    // request is then carried out. Checking the bytes, the title and the queue together shows that
    // no step was left out.
    m_harness.tapAlertButton("Save");
    m_harness.advance(1);
    EXPECT_NE(Bytes(m_documents + "/Plan.docx"), Bytes(Sample()));
    DocumentViewController* second = editor();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->title, "Plan2");
    EXPECT_FALSE(m_delegate->IsFileQueuedWaitingToOpen());
    EXPECT_EQ(RootViewController::openSheet(), second->sheet.get());
}

TEST_F(PadShellTest, ACancelledCloseKeepsTheRequestForTheNextClose)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    copyIn(Sample(), "Plan.docx");
    copyIn(Sample(), "Plan2.docx");
    start();
    openFromPopover("Plan");
    DocumentViewController* first = editor();
    ASSERT_TRUE(first && first->pageView());
    first->pageView()->becomeFirstResponder();
    m_harness.typeText("Hello ");
    openFromPopover("Plan2");
    ASSERT_TRUE(visibleAlert());
    // Cancel stops the close but not the request. It stays queued, so the test closes the editor
    // again and expects Plan2 to open without being asked for a second time.
    m_harness.tapAlertButton("Cancel");
    m_harness.advance(1);
    EXPECT_EQ(editor(), first);
    EXPECT_TRUE(m_delegate->IsFileQueuedWaitingToOpen());
    // The next close, without saving, carries the request out.
    UIBarButtonItem* left = first->navigationItemLeftBarButtonItem();
    ASSERT_TRUE(left && left->customView);
    static_cast<UIToolbar*>(left->customView.get())->items()[0]->tap();
    m_harness.advance(0.5);
    ASSERT_TRUE(visibleAlert());
    m_harness.tapAlertButton("Don't Save");
    m_harness.advance(1);
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->title, "Plan2");
    // Don't Save must leave the typed text out of the file: its bytes still equal the sample's.
    EXPECT_EQ(Bytes(m_documents + "/Plan.docx"), Bytes(Sample()));
}

TEST_F(PadShellTest, AFileForTheViewerShowsInThePaneAndCloseEmptiesIt)
{
    // A PDF of two letter pages, made here.
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFData();
    // 612 by 792 points is US Letter at 72 points to the inch, 8.5 by 11 inches. The blue
    // rectangle leaves 100 points on each side: 612 - 200 = 412 and 792 - 200 = 592.
    GraphicsRect letter { 0, 0, 612, 792 };
    for (int i = 0; i < 2; ++i) {
        pdf->BeginPage(&letter);
        pdf->SetFillColor({ 0, 0, 1, 1 });
        pdf->FillRect({ 100, 100, 412, 592 });
        pdf->EndPage();
    }
    pdf->ClosePDF();
    const std::vector<uint8_t> bytes = pdf->GetPDFBytes();
    std::ofstream(m_documents + "/Manual.pdf", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    start();
    openFromPopover("Manual");
    m_harness.advance(1);
    // Not an alert that the viewer is missing: the viewer, across the pane.
    EXPECT_FALSE(visibleAlert());
    EXPECT_FALSE(shownPopover());
    GenericFileViewController* viewer = detail().shownViewer();
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(viewer->webView && viewer->webView->content());
    EXPECT_EQ(viewer->webView->content()->kind(), WebContent::Kind::kPDF);
    EXPECT_EQ(viewer->title, "Manual");
    ASSERT_TRUE(viewer->view()->window());
    // The portrait window is 768 points wide, so more than 700 means the viewer spans the pane and
    // is not in the 320-point column.
    EXPECT_GT(viewer->view()->bounds().width, 700);
    // Close: the offset kept, the file let go, the pane empty with its Open
    // button.
    UIBarButtonItem* close = viewer->navigationItemLeftBarButtonItem();
    ASSERT_TRUE(close);
    // Scrolls the page by script, so that the offset saved at the close can be recognised: 300
    // comes back from the setting named after the file's container path.
    viewer->webView->stringByEvaluatingJavaScriptFromString("window.scrollTo(0, 300);");
    ASSERT_TRUE(close->action);
    close->action(*close);
    m_harness.advance(1);
    EXPECT_FALSE(detail().shownViewer());
    EXPECT_TRUE(detail().openButton());
    EXPECT_EQ(
        OfficeFileManager::defaultManager().getIntegerSetting(*String::Create(u"scrollY_/Documents/Manual.pdf")), 300);
}

TEST_F(PadShellTest, TwoRequestsDuringOneCloseOpenOnlyTheLast)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    copyIn(Sample(), "Plan.docx");
    copyIn(Sample(), "Plan2.docx");
    copyIn(Sample(), "Plan3.docx");
    start();
    openFromPopover("Plan");
    DocumentViewController* first = editor();
    ASSERT_TRUE(first && first->pageView());
    first->pageView()->becomeFirstResponder();
    m_harness.typeText("x");
    MasterViewController& master = *m_delegate->masterViewController();
    Ref<SpreadSheetObject> two = SpreadSheetObject::entryForPath(*String::Create(u"/Documents/Plan2.docx"));
    Ref<SpreadSheetObject> three = SpreadSheetObject::entryForPath(*String::Create(u"/Documents/Plan3.docx"));
    // The three calls come without a turn of the run loop between them. A new request replaces the
    // waiting one whatever its kind: asking to edit Plan3 also clears the request to view Plan2,
    // so one answer to the prompt below leads to one document.
    master.editSheet(*two);
    master.viewSheet(*two);
    master.editSheet(*three);
    EXPECT_EQ(master.sheetQueuedToOpen(), three.get());
    EXPECT_EQ(master.sheetQueuedToView(), nullptr);
    m_harness.advance(0.5);
    m_harness.tapAlertButton("Don't Save");
    m_harness.advance(1);
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->title, "Plan3");
}

TEST_F(PadShellTest, AQueuedFileDeletedBeforeItOpensFailsOnceAndThePaneIsNotStuck)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    copyIn(Sample(), "Plan.docx");
    copyIn(Sample(), "Plan2.docx");
    start();
    openFromPopover("Plan");
    ASSERT_TRUE(editor());
    // The entry was listed; its file goes before the request is carried
    // out (an unchanged document closes at once, without a prompt).
    Ref<SpreadSheetObject> two = SpreadSheetObject::entryForPath(*String::Create(u"/Documents/Plan2.docx"));
    // The entry object outlives its file, as a row in a list that is out of date would, so the
    // failure comes only when the file is to be loaded.
    fs::remove(m_documents + "/Plan2.docx");
    m_delegate->masterViewController()->editSheet(*two);
    m_harness.advance(1);
    // Counts the visible alerts instead of asking for the newest, since a repeated failure would
    // show as a second one underneath.
    size_t failures = 0;
    for (const Ref<UIAlertView>& alert : m_harness.alerts())
        if (alert->isVisible())
            ++failures;
    EXPECT_EQ(failures, 1u) << "one Load Failed";
    m_harness.tapAlertButton(0);
    m_harness.advance(1);
    // A failed load has to clear the open sheet and give the Open button back; otherwise the shell
    // would take the pane for occupied.
    EXPECT_EQ(detail().openDocument(), nullptr);
    EXPECT_TRUE(detail().openButton());
    EXPECT_EQ(RootViewController::openSheet(), nullptr);
}

// Every kind has its editor now: a workbook opens in the sheet editor in
// the detail pane, with no alert.
TEST_F(PadShellTest, AWorkbookOpensInTheSheetEditorInThePane)
{
    std::ofstream(m_documents + "/Sums.csv") << "1,2\n";
    start();
    openFromPopover("Sums");
    EXPECT_TRUE(dynamic_cast<WorkSheetEditorViewController*>(detail().openDocument()));
    EXPECT_NE(RootViewController::openSheet(), nullptr);
    for (const Ref<UIAlertView>& alert : m_harness.alerts())
        EXPECT_FALSE(alert->isVisible()) << alert->title();
    EXPECT_FALSE(detail().openButton());
}

// A new untitled document saved under a name from the pane: the pane's
// editor holds the written file from then on, so its title, its close and
// its next Control+S follow the name.
TEST_F(PadShellTest, ANewDocumentSavedAsANameIsThatFileFromThenOn)
{
    start();
    detail().createNewDocument();
    m_harness.advance(1);
    DocumentViewController* screen = editor();
    ASSERT_TRUE(screen) << "no editor in the pane";
    ASSERT_TRUE(screen->sheet && screen->sheet->untitled);
    ASSERT_TRUE(screen->pageView());
    screen->pageView()->becomeFirstResponder();
    m_harness.typeText("Hello ");
    ASSERT_TRUE(screen->IsDirty());

    m_harness.pressKey("S", kUIKeyModifierControl | kUIKeyModifierShift);
    m_harness.advance(0.5);
    SaveAsViewController* form = screen->saveAsForm();
    ASSERT_TRUE(form) << "no Save As form";
    form->chooseFolderViewController()->reload();
    m_harness.advance(0.5);
    // The name field may not exist until the table has built its rows. If it is still absent after
    // the reload, the name is given to the form directly, so the test does not depend on which
    // rows were laid out.
    if (!form->filenameTextField())
        form->tableView()->reloadData();
    m_harness.advance(0.1);
    if (UITextField* field = form->filenameTextField())
        field->setText(u"Letter");
    else
        form->setFilename(u"Letter");
    screen->doSaveAs();
    m_harness.advance(1);
    // The text after << is evaluated only when the expectation fails, that is when there is an
    // alert, so the null pointer of a passing run is not followed.
    EXPECT_FALSE(visibleAlert()) << visibleAlert()->title();
    ASSERT_TRUE(fs::is_regular_file(m_documents + "/Letter.docx"));
    const std::string written = Bytes(m_documents + "/Letter.docx");

    // Still the one editor, on the written file, with the name on show.
    ASSERT_EQ(editor(), screen);
    EXPECT_FALSE(screen->sheet->untitled);
    ASSERT_TRUE(screen->sheet->filename);
    EXPECT_EQ(fs::path(screen->sheet->filename->UTF8()).filename(), "Letter.docx");
    EXPECT_EQ(RootViewController::openSheet(), screen->sheet.get());
    EXPECT_EQ(screen->title, "Letter");
    EXPECT_EQ(split().detailViewController().topViewController(), screen);
    // The controller's title and the label in the bar are checked apart; the bar must have been
    // told of the new name too.
    auto* shownTitle = dynamic_cast<UILabel*>(split().detailViewController().navigationBar().titleViewShown());
    ASSERT_TRUE(shownTitle);
    EXPECT_EQ(shownTitle->text(), u"Letter");
    EXPECT_FALSE(screen->IsDirty());

    // Control+S writes the file again without asking.
    m_harness.typeText("again ");
    m_harness.pressKey("s", kUIKeyModifierControl);
    m_harness.advance(1);
    EXPECT_FALSE(screen->saveAsForm());
    EXPECT_FALSE(visibleAlert()) << visibleAlert()->title();
    EXPECT_NE(Bytes(m_documents + "/Letter.docx"), written);
    EXPECT_FALSE(screen->IsDirty());

    // Closing asks nothing and empties the pane.
    UIBarButtonItem* left = screen->navigationItemLeftBarButtonItem();
    ASSERT_TRUE(left && left->customView);
    auto* toolbar = dynamic_cast<UITransparentToolbar*>(left->customView.get());
    ASSERT_TRUE(toolbar && !toolbar->items().empty());
    toolbar->items()[0]->tap();
    m_harness.advance(1);
    EXPECT_FALSE(visibleAlert()) << visibleAlert()->title();
    EXPECT_EQ(detail().openDocument(), nullptr);
}

TEST_F(PadShellTest, FullScreenAndRestore)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    copyIn(Sample(), "Plan.docx");
    start();
    // Nothing open: nothing happens.
    size_t fullScreens = 0, restores = 0;
    // The variable's address is the observer's identity. Both registrations use it, so the one
    // RemoveObserver at the end takes both away; its value does not matter.
    int token = 0;
    NotificationCenter::Default().AddObserver(
        &token, String::Create(kDetailViewDidFullScreen).get(), nullptr, [&](const Notification&) { ++fullScreens; });
    NotificationCenter::Default().AddObserver(
        &token, String::Create(kDetailViewDidRestoreScreen).get(), nullptr, [&](const Notification&) { ++restores; });
    detail().makeFullScreen();
    EXPECT_EQ(split().masterColumnWidth(), 320);
    EXPECT_EQ(fullScreens, 0u);
    openFromPopover("Plan");
    ASSERT_TRUE(editor());
    detail().makeFullScreen();
    // Full screen takes the column from 320 to 0, hides the browser's bar and fades its view out.
    // The restore has to undo all three, and each is checked again after the close.
    EXPECT_TRUE(split().masterViewHidden());
    EXPECT_EQ(m_delegate->masterColumnWidth(), 0);
    EXPECT_EQ(fullScreens, 1u);
    EXPECT_TRUE(masterNavigation().isNavigationBarHidden());
    EXPECT_EQ(m_delegate->masterViewController()->view()->alpha(), 0);
    // Already hidden: nothing more.
    detail().makeFullScreen();
    EXPECT_EQ(fullScreens, 1u);
    // Closing in full screen restores.
    detail().closeSheet(nullptr);
    m_harness.advance(1);
    EXPECT_EQ(detail().openDocument(), nullptr);
    EXPECT_EQ(split().masterColumnWidth(), 320);
    EXPECT_FALSE(masterNavigation().isNavigationBarHidden());
    EXPECT_EQ(m_delegate->masterViewController()->view()->alpha(), 1);
    EXPECT_GE(restores, 1u);
    NotificationCenter::Default().RemoveObserver(&token);
}

TEST_F(PadShellTest, ControlRTurnsTheShellAndTheDetailFillsTheTurnedScreen)
{
    start();
    tapOpen();
    ASSERT_TRUE(shownPopover());
    GraphicsSize told {};
    split().onRotated = [&](GraphicsSize size) { told = size; };
    m_harness.pressKey("r", kUIKeyModifierControl);
    m_harness.advance(0.5);
    // 3 is landscape right in UIKit's numbering, 1 is portrait. One press makes a quarter turn, so
    // 768 by 1024 becomes 1024 by 768, and three more presses complete the circle back to 1.
    EXPECT_EQ(int(UIScreen::mainScreen().orientation()), 3);
    EXPECT_TRUE(split().isLandscape());
    EXPECT_EQ(told.width, 1024);
    EXPECT_EQ(told.height, 768);
    const GraphicsRect frame = split().detailViewController().view()->frame();
    EXPECT_EQ(frame.width, 1024);
    EXPECT_EQ(frame.height, 768);
    // The rotation dismissed the popover; the Open button is back.
    EXPECT_FALSE(shownPopover());
    EXPECT_TRUE(detail().openButton());
    // Back to portrait: the master view sits just off the left edge.
    m_harness.pressKey("r", kUIKeyModifierControl);
    m_harness.pressKey("r", kUIKeyModifierControl);
    m_harness.pressKey("r", kUIKeyModifierControl);
    m_harness.advance(0.5);
    EXPECT_EQ(int(UIScreen::mainScreen().orientation()), 1);
    EXPECT_FALSE(split().isLandscape());
    const GraphicsRect master = masterNavigation().view()->frame();
    EXPECT_EQ(master.x, -320);
    EXPECT_EQ(master.width, 320);
}

} // namespace

namespace {

// The German fixture's texts, read with the bundle's own table parser.
std::map<std::u16string, std::u16string> GermanTable()
{
    std::ifstream in(fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "Shell" / "fixtures" / "Quv_Localizable.de.strings",
        std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::map<std::u16string, std::u16string> table;
    // The map travels through the context argument, so the callback captures nothing. A key that
    // came twice would keep its last value.
    Bundle::ParseStringsTable(
        text,
        [](void* context, std::u16string key, std::u16string value) {
            (*static_cast<std::map<std::u16string, std::u16string>*>(context))[key] = value;
        },
        &table);
    return table;
}

// The width Pango's own tool gives one line of text in DejaVu Sans at
// size (points at 72 dpi are pixels); -1 when it cannot be had.
int PangoWidth(const std::u16string& text, double size, const fs::path& scratch)
{
    // Measures by rendering: pango-view draws the line without margins into a PNG, whose width is
    // then the text's width. The text goes through a file, so no character in it needs quoting for
    // the shell. The font size is cut to a whole number.
    const fs::path png = scratch / "measure.png";
    const fs::path textFile = scratch / "text.txt";
    std::ofstream(textFile, std::ios::binary) << String::Create(text)->UTF8();
    const std::string command = "pango-view -q --margin=0 --dpi=72 --font='DejaVu Sans " + std::to_string(int(size))
        + "' --output='" + png.string() + "' '" + textFile.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return -1;
    std::ifstream in(png, std::ios::binary);
    // A PNG begins with an 8-byte signature and the 4-byte length and 4-byte name of its first
    // chunk, so the width stands at bytes 16 to 19, highest byte first. The bytes 0, 0, 1, 44 give
    // 256 + 44 = 300.
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return -1;
    return (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
}

TEST_F(PadShellTest, WelcomePanelAndPopoverRenders)
{
    start();
    EXPECT_DOUBLE_EQ(detail().documentLabel()->font().pointSize(), DetailViewController2::kCaptionFontSize);
    expectGolden("welcome");
    tapOpen();
    m_harness.advance(0.5);
    expectGolden("popover");
}

TEST_F(PadShellTest, EditorInThePaneRender)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    copyIn(Sample(), "Plan.docx");
    start();
    openFromPopover("Plan");
    ASSERT_TRUE(editor());
    m_harness.advance(1);
    expectGolden("editor");
}

// The window check's road on the pad (interop.document_editor_xvfb), for
// its DOCX and its DOC: "Hello " and a Return typed at the text's start,
// saved, closed and the file opened again; the check compares each
// reopened window with these.
TEST_F(PadShellTest, EditorReopenedAfterTheWindowEditRender)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const struct {
        fs::path source;
        std::string name, golden;
    } rounds[] = {
        { Sample(), "Plan.docx", "editor-reopened" },
        { test::CorpusRoot() / "generated" / "gen-docx-pydocx.doc", "Plan.doc", "editor-reopened-doc" },
    };
    start();
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.name);
        // Removes the first round's file and the copy kept at its save, so that in the second
        // round "Plan" can only be Plan.doc. In the first round there is nothing to remove, and
        // fs::remove accepts that.
        fs::remove(m_documents + "/Plan.docx");
        fs::remove(m_documents + "/._1_Plan.docx");
        copyIn(round.source, round.name);
        openFromPopover("Plan");
        DocumentViewController* screen = editor();
        ASSERT_TRUE(screen && screen->pageView());
        screen->pageView()->becomeFirstResponder();
        m_harness.typeText("Hello ");
        m_harness.pressKey("Return");
        ASSERT_TRUE(screen->IsDirty());
        screen->save();
        m_harness.advance(1);
        EXPECT_FALSE(screen->IsDirty());
        EXPECT_NE(Bytes(m_documents + "/" + round.name), Bytes(round.source));
        // The save keeps the file as it was before under the ._1_ prefix, while the file itself
        // changes. Comparing both with the source shows which is which.
        EXPECT_EQ(Bytes(m_documents + "/._1_" + round.name), Bytes(round.source));
        UIBarButtonItem* left = screen->navigationItemLeftBarButtonItem();
        auto* toolbar = left ? dynamic_cast<UITransparentToolbar*>(left->customView.get()) : nullptr;
        ASSERT_TRUE(toolbar && !toolbar->items().empty());
        toolbar->items()[0]->tap();
        m_harness.advance(1);
        ASSERT_EQ(detail().openDocument(), nullptr);
        openFromPopover("Plan");
        DocumentViewController* reopened = editor();
        ASSERT_TRUE(reopened && reopened->pageView());
        m_harness.advance(1);
        expectGolden(round.golden);
        reopened->closeSheet();
        m_harness.advance(1);
        ASSERT_EQ(detail().openDocument(), nullptr);
    }
}

// A review document LibreOffice made (two authors' insertions and
// deletions, two comments; review.docx, written by
// tests/interop/doc_review_window_xvfb.py --fixture) opens in page layout
// with its markup: a bubble per deletion and comment beside the page.
// interop.doc_review_window_xvfb compares the window with this.
TEST_F(PadShellTest, ReviewDocumentOpensWithMarkupRender)
{
    start();
    copyIn(fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "Shell" / "review.docx", "Review.docx");
    openFromPopover("Review");
    DocumentViewController* screen = editor();
    ASSERT_TRUE(screen && screen->pageView());
    m_harness.advance(2);
    EXPECT_TRUE(screen->pageView()->showCommentsPanel());
    // The content fits the window: the page's panel stands inside it.
    CoreTextScrollView& page = *screen->pageView();
    ASSERT_LE(page.contentSize().width * page.zoomScale(), page.bounds().width + 0.5);
    bool panels = false;
    // Looks through the three page slots and passes over those without a panel. The flag makes
    // sure that at least one panel was measured, since a loop that found none would otherwise
    // pass.
    for (size_t slot = 0; slot < 3; ++slot) {
        CoreTextPageView* view = page.pageViewAt(slot);
        if (!view || !view->commentsPanel())
            continue;
        panels = true;
        UIView& panel = *view->commentsPanel();
        const GraphicsRect column = panel.convertRectToView(panel.bounds(), nullptr);
        EXPECT_LE(column.x + column.width, page.convertRectToView(page.bounds(), nullptr).width + 0.5);
    }
    EXPECT_TRUE(panels);
    expectGolden("editor-review-markup");
    screen->closeSheet();
    m_harness.advance(1);
}

// A text opened from the popover shows in the plain-text screen in the
// pane; interop.plaintext_screen_xvfb compares the window with these.
TEST_F(PadShellTest, TextEditorInThePaneRenders)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const fs::path licence = "/usr/share/common-licenses/GPL-3";
    if (!fs::exists(licence))
        GTEST_SKIP() << "no " << licence;
    copyIn(test::CorpusRoot() / "generated" / "gen-text-utf8.txt", "utf8.txt");
    copyIn(licence, "GPL-3.txt");
    // The window check's other two: the licence repeated to 3 MB, and its
    // first 4,000 bytes as UTF-16LE with its mark and CR line ends.
    std::ifstream in(licence, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(text.empty());
    {
        std::ofstream big(m_documents + "/big.txt", std::ios::binary);
        // Whole copies are written until the total reaches 3 MB, 3,145,728 bytes, so the file may
        // end a little above it. A text of 35,000 bytes would be written 90 times, giving
        // 3,150,000.
        for (size_t written = 0; written < 3 * 1024 * 1024; written += text.size())
            big << text;
        std::ofstream utf16(m_documents + "/utf16.txt", std::ios::binary);
        utf16 << "\xFF\xFE";
        // A zero byte after each character makes UTF-16LE only out of ASCII text: A becomes 41 00,
        // and a line end 0D 00. 4,000 characters therefore give 8,002 bytes with the mark.
        for (char ch : text.substr(0, 4000)) {
            utf16.put(ch == '\n' ? '\r' : ch);
            utf16.put('\0');
        }
    }
    start();
    for (const char* name : { "utf8", "GPL-3", "big", "utf16" }) {
        // The texts are opened one after another without a close between them. An unchanged one
        // closes by itself when the next is asked for, and from the second on the key command has
        // to bring up the browser.
        openFromPopover(name);
        ASSERT_TRUE(dynamic_cast<TextWordProcessorViewController*>(detail().openDocument())) << name;
        // The 3 MB text loads behind the busy screen.
        m_harness.advance(std::string(name) == "big" ? 4 : 1);
        expectGolden(std::string("text-") + name);
    }
}

// Long German captions force the fitting: the three labels share the size
// at which Pango's own measurement of the widest first fits the label.
TEST_F(PadShellTest, GermanCaptionsShareTheSizePangoMeasuresAsFitting)
{
    const std::map<std::u16string, std::u16string> german = GermanTable();
    // The at() calls below throw on a missing key, so a fixture that was not read is caught here
    // first.
    ASSERT_EQ(german.size(), 4u);
    start();
    DetailViewController2& pane = detail();
    pane.titleLabel()->setText(german.at(u"Create New"));
    pane.documentLabel()->setText(german.at(u"MS Word Document"));
    pane.presentationLabel()->setText(german.at(u"Presentation"));
    pane.spreadsheetLabel()->setText(german.at(u"Spreadsheet"));
    pane.fitCaptions();
    // Any of the three would do, since they must share one size; the next checks hold the others
    // to this one. Being smaller than the full size shows that the German words really forced a
    // fit.
    const double fitted = pane.presentationLabel()->font().pointSize();
    EXPECT_LT(fitted, DetailViewController2::kCaptionFontSize);
    EXPECT_DOUBLE_EQ(pane.documentLabel()->font().pointSize(), fitted);
    EXPECT_DOUBLE_EQ(pane.spreadsheetLabel()->font().pointSize(), fitted);
    m_harness.advance(0.1);
    expectGolden("welcome-german");

    // Placed after the golden check, so that a machine without the tool still runs the part that
    // does not need it.
    if (std::system("command -v pango-view >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pango-view (pango1.0-tools) is not installed";
    // The widest caption by Pango, then the first size down from the
    // label's where it fits.
    const double width = pane.presentationLabel()->frame().width;
    std::u16string widest;
    int widestWidth = -1;
    // Width, not length in characters, decides which caption is the widest, so each is measured.
    // On a tie the first stays.
    for (const char16_t* key : { u"MS Word Document", u"Presentation", u"Spreadsheet" }) {
        const int w = PangoWidth(german.at(key), DetailViewController2::kCaptionFontSize, m_scratch);
        ASSERT_GT(w, 0);
        if (w > widestWidth) {
            widestWidth = w;
            widest = german.at(key);
        }
    }
    // Finds the expected size apart from the app's own text measuring: down by one from the full
    // size until the widest caption fits or the floor is reached. If the full size were 20 and the
    // text fitted from 17, it would try 20, 19 and 18 and stop at 17.
    double expected = DetailViewController2::kCaptionFontSize;
    while (expected > DetailViewController2::kMinimumCaptionFontSize && PangoWidth(widest, expected, m_scratch) > width)
        expected -= 1;
    EXPECT_DOUBLE_EQ(fitted, expected);
}

// Captions that never fit stop at the floor; empty ones keep the size; a
// negative or NaN width changes nothing.
TEST(CaptionFitting, StopsAtTheFloorAndKeepsTheSizeWithNothingToFit)
{
    Ref<Font> font = Font::SystemFont(DetailViewController2::kCaptionFontSize);
    const std::u16string huge(10000, u'W');
    // In the first row the long caption stands between two short ones, so looking only at the
    // first or the last would miss it. A width of zero is a real width in which no word fits and
    // leads to the floor, while NaN and captions without text leave the full size.
    struct Case {
        const char* what;
        std::vector<std::u16string> captions;
        double width;
        double size;
    } cases[] = {
        { "10,000 characters", { u"a", huge, u"b" }, 180, DetailViewController2::kMinimumCaptionFontSize },
        { "empty captions", { u"", u"", u"" }, 180, DetailViewController2::kCaptionFontSize },
        { "no captions", {}, 180, DetailViewController2::kCaptionFontSize },
        { "a zero width", { u"Word" }, 0, DetailViewController2::kMinimumCaptionFontSize },
        { "a NaN width", { u"Word" }, std::nan(""), DetailViewController2::kCaptionFontSize },
        { "short captions", { u"Doc", u"Slides", u"Sheet" }, 180, DetailViewController2::kCaptionFontSize },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(DetailViewController2::fittedCaptionFontSize(c.captions, *font, c.width), c.size);
    }
    // The widest is kept by order on a tie: the size still fits both.
    const double size
        = DetailViewController2::fittedCaptionFontSize({ u"Tabellenkalkulation", u"Tabellenkalkulation" }, *font, 120);
    EXPECT_LE(std::ceil(StringDrawing::SizeOnOneLine(*font->CopyWithSize(size), u"Tabellenkalkulation").width), 120);
}

} // namespace

namespace {

// Runs the command through the shell with its output thrown away, and reports whether it ended
// with status 0. It serves both to ask whether a tool is there and to do the work with it.
bool Have(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Adds clips made on the spot to the pad's fixture. A clip needs GStreamer in the build, its
// command-line tool and the right encoder; the macro below checks the first two, and an empty path
// from makeClip tells of the third, so a test can skip when one is absent.
class PadMovieTest : public PadShellTest {
protected:
    // A 2-second VP8 clip of 60 frames whose pattern moves each frame, in
    // Documents as name; empty when GStreamer's tools cannot make it.
    fs::path makeClip(const std::string& name)
    {
        const fs::path out = fs::path(m_documents) / name;
        const std::string command = "gst-launch-1.0 -q videotestsrc num-buffers=60 pattern=smpte horizontal-speed=4 "
                                    "! video/x-raw,width=320,height=240,framerate=30/1 ! vp8enc deadline=1 ! webmmux "
                                    "! filesink location='"
            + out.string() + "'";
        // The file is checked as well as the exit status, because a pipeline that fails may leave
        // a missing or empty file behind.
        if (!Have(command) || !fs::exists(out) || fs::file_size(out) == 0)
            return {};
        fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write);
        return out;
    }
    Ref<SpreadSheetObject> entry(const std::string& name)
    {
        return SpreadSheetObject::entryForPath(*String::CreateFromUTF8Lossy("/Documents/" + name));
    }
    MoviePlayerViewController* player()
    {
        return m_delegate->detailViewController()->cloudMoviePlayer()
            ? m_delegate->detailViewController()->cloudMoviePlayer()->playerController()
            : nullptr;
    }
};

// The skip returns from the function it stands in, so this belongs in the test's body and not in a
// helper. The do-while makes it a single statement that takes a semicolon.
#define KELMO_SKIP_WITHOUT_GSTREAMER()                                                                                 \
    do {                                                                                                               \
        if (!MoviePipeline::Available())                                                                               \
            GTEST_SKIP() << "built without GStreamer";                                                                 \
        if (!Have("command -v gst-launch-1.0"))                                                                        \
            GTEST_SKIP() << "gst-launch-1.0 absent (Debian package gstreamer1.0-tools)";                               \
    } while (0)

// gst-launch-1.0's own decode of the clip, one PNG a frame.
std::vector<RasterCompare::RGBImage> GStreamerFrames(const fs::path& clip, const fs::path& dir)
{
    fs::create_directories(dir);
    // With snapshot=false the encoder goes on past the first picture, and the file sink numbers
    // them from 000. The number in the name is therefore the frame's index in the result.
    const std::string command = "gst-launch-1.0 -q filesrc location='" + clip.string()
        + "' ! decodebin ! videoconvert ! video/x-raw,format=RGB ! pngenc snapshot=false ! multifilesink location='"
        + (dir / "frame%03d.png").string() + "'";
    std::vector<RasterCompare::RGBImage> frames;
    if (!Have(command))
        return frames;
    for (int i = 0;; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%03d.png", i);
        if (!fs::exists(dir / name))
            break;
        frames.push_back(RasterCompare::ReadPNG(dir / name));
    }
    return frames;
}

// Averages the difference of the red, green and blue values, on their scale of 0 to 255. If each
// pixel were off by 6 in red alone, the result would be 6 / 3 = 2. Pictures of different pixel
// counts give a huge number, so a test for closeness fails instead of reading past the end.
double MeanDifference(const GraphicsImage& ours, const RasterCompare::RGBImage& theirs)
{
    const std::vector<GraphicsPixel> pixels = ours.GetPixels();
    if (theirs.width <= 0 || pixels.size() != size_t(theirs.width) * size_t(theirs.height))
        return 1e9;
    double sum = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        sum += std::abs(int(pixels[i].red) - int(theirs.pixels[i][0]));
        sum += std::abs(int(pixels[i].green) - int(theirs.pixels[i][1]));
        sum += std::abs(int(pixels[i].blue) - int(theirs.pixels[i][2]));
    }
    return sum / (pixels.size() * 3.0);
}

TEST_F(PadMovieTest, AClipPlaysFullScreenWithGStreamersFramesAndItsEndEmptiesThePane)
{
    KELMO_SKIP_WITHOUT_GSTREAMER();
    const fs::path clip = makeClip("clip.webm");
    if (clip.empty())
        GTEST_SKIP() << "vp8enc or webmmux absent (gstreamer1.0-plugins-good)";
    const std::vector<RasterCompare::RGBImage> reference = GStreamerFrames(clip, fs::path(m_scratch) / "frames");
    ASSERT_EQ(reference.size(), 60u);
    start();
    m_delegate->masterViewController()->playMovie(*entry("clip.webm"));
    ASSERT_TRUE(player());
    EXPECT_EQ(player()->presentingViewController(), &split());
    EXPECT_EQ(player()->moviePlayer().scalingMode(), MPMovieScalingMode::kAspectFit);
    EXPECT_EQ(player()->moviePlayer().controlStyle(), MPMovieControlStyle::kFullscreen);
    EXPECT_TRUE(player()->moviePlayer().isFullscreen());
    // The player becomes the open document only when its presentation has finished, so the
    // transition is run to just past its end.
    m_harness.advance(UIViewController::kTransitionSeconds + 0.01);
    EXPECT_EQ(detail().openDocument(), player());
    // A movie gets no toolbar, and the pane shows no Open button under it.
    bool close = true, save = true, toolbar = true;
    DetailViewController2::queryPolicyForViewController(nullptr, player(), &close, &save, &toolbar);
    EXPECT_FALSE(close || save || toolbar);
    EXPECT_EQ(RootViewController::openSheet(), nullptr);
    MPMoviePlayerController& movie = player()->moviePlayer();
    // Frame 0 is the start, 30 is one second in, and 59 the last of the 60, at 59 / 30 = 1.967
    // seconds.
    for (int frame : { 0, 30, 59 }) {
        SCOPED_TRACE(frame);
        const double at = frame / 30.0;
        if (frame == 59) {
            // The last frame and the end share a tick, and the end takes
            // the screen away: paused one frame short, then stepped on.
            movie.pause();
            // 2 ms beyond the frame's start makes the seek land in frame 59 even if its time is
            // rounded, and stays well inside its 33 ms.
            movie.setCurrentPlaybackTime(at + 0.002);
        }
        // Steps of 1/120 second are a quarter of a frame, so the wanted frame is not stepped over.
        // 200 of them, about 1.7 seconds, are more than the one second between the first two
        // frames checked, and the limit ends the loop if no frame comes.
        for (int step = 0; step < 200 && !(movie.currentFrame() && movie.currentFrameTime() >= at - 1e-3); ++step)
            m_harness.advance(1.0 / 120);
        ASSERT_TRUE(player()->moviePlayer().currentFrame());
        ASSERT_NEAR(player()->moviePlayer().currentFrameTime(), at, 1.0 / 60);
        EXPECT_LT(MeanDifference(*player()->moviePlayer().currentFrame(), reference[size_t(frame)]), 8);
        if (frame < 59) {
            // Closeness alone could be met by a neighbour, as the pattern moves little from frame
            // to frame; the picture must also be nearer its own reference than the one three
            // frames, 0.1 second, later. Frame 59 has no such reference, as index 62 is past the
            // last.
            EXPECT_GT(MeanDifference(*player()->moviePlayer().currentFrame(), reference[size_t(frame + 3)]),
                MeanDifference(*player()->moviePlayer().currentFrame(), reference[size_t(frame)]));
        }
    }
    // Playing on from the pause reaches the end, which takes the player down and gives the pane
    // back without a tap.
    movie.play();
    m_harness.advance(1);
    EXPECT_EQ(split().presentedViewController(), nullptr);
    EXPECT_EQ(detail().openDocument(), nullptr);
    EXPECT_TRUE(detail().openButton());
}

TEST_F(PadMovieTest, FilesThatAreNoMovieSayWhyAndLeaveThePaneEmpty)
{
    KELMO_SKIP_WITHOUT_GSTREAMER();
    const fs::path clip = makeClip("clip.webm");
    if (clip.empty())
        GTEST_SKIP() << "vp8enc or webmmux absent (gstreamer1.0-plugins-good)";
    const std::string bytes = Bytes(clip);
    // A third of the clip keeps its beginning, so a player can recognise it and show the frames
    // before the cut.
    std::ofstream(m_documents + "/truncated.webm", std::ios::binary) << bytes.substr(0, bytes.size() / 3);
    std::ofstream(m_documents + "/empty.webm", std::ios::binary);
    std::ofstream(m_documents + "/text.webm", std::ios::binary) << "not a movie at all\n";
    {
        std::ofstream(m_documents + "/huge.webm", std::ios::binary);
        // Makes a file of 4 GiB by moving its end, which on most file systems takes hardly any
        // disk space. The cast comes before the shift because 4 << 30 does not fit in a 32-bit
        // int.
        fs::resize_file(m_documents + "/huge.webm", uint64_t(4) << 30);
    }
    start();
    for (const char* name : { "empty.webm", "text.webm", "huge.webm", "truncated.webm" }) {
        SCOPED_TRACE(name);
        m_delegate->masterViewController()->playMovie(*entry(name));
        ASSERT_TRUE(player());
        // Waits up to 40 * 0.25 = 10 seconds and stops as soon as the player is gone, whether it
        // failed or came to its end.
        for (int step = 0; step < 40 && split().presentedViewController(); ++step)
            m_harness.advance(0.25);
        EXPECT_EQ(split().presentedViewController(), nullptr);
        EXPECT_EQ(detail().openDocument(), nullptr);
        EXPECT_TRUE(detail().openButton());
        // The truncated clip plays what it has; the others say why.
        if (std::string(name) != "truncated.webm") {
            UIAlertView* alert = visibleAlert();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->title(), "Cannot Play Movie");
        }
        // Clears the alerts so that the next file's check cannot find this one's.
        while (visibleAlert())
            m_harness.tapAlertButton(0);
    }
}

TEST_F(PadMovieTest, AMovieAskedForWhileAnEditorIsOpenPlaysAfterTheClose)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    KELMO_SKIP_WITHOUT_GSTREAMER();
    if (makeClip("clip.webm").empty())
        GTEST_SKIP() << "vp8enc or webmmux absent";
    copyIn(Sample(), "Plan.docx");
    start();
    openFromPopover("Plan");
    ASSERT_TRUE(editor());
    m_delegate->masterViewController()->playMovie(*entry("clip.webm"));
    // Long enough for the close and for the player to be made. The player is expected as the open
    // document only after the next half second, which covers its presentation.
    m_harness.advance(0.1);
    // The unchanged document closed at once; the pane emptied, then the
    // movie is presented over it.
    ASSERT_TRUE(player());
    EXPECT_EQ(split().detailViewController().topViewController(), &detail());
    m_harness.advance(0.5);
    EXPECT_EQ(detail().openDocument(), player());
    player()->moviePlayer().done();
    m_harness.advance(0.5);
    EXPECT_EQ(detail().openDocument(), nullptr);
    EXPECT_TRUE(detail().openButton());
}

TEST_F(PadMovieTest, APlayerDismissedBeforeItsPresentationFinishedIsNeverTheOpenDocument)
{
    KELMO_SKIP_WITHOUT_GSTREAMER();
    if (makeClip("clip.webm").empty())
        GTEST_SKIP() << "vp8enc or webmmux absent";
    start();
    m_delegate->masterViewController()->playMovie(*entry("clip.webm"));
    ASSERT_TRUE(player());
    // No time has passed since the request, so the presentation is still under way. The second
    // that follows gives its completion the chance to name the player as the open document, which
    // must not happen.
    player()->dismiss();
    m_harness.advance(1);
    EXPECT_EQ(detail().openDocument(), nullptr);
    EXPECT_EQ(split().presentedViewController(), nullptr);
    EXPECT_TRUE(detail().openButton());
}

// A player without an owner, or an owner without a controller to present
// from: reported, nothing presented, the owner's screen as it was.
TEST(CloudMoviePlayer, MissingPiecesPresentNothing)
{
    // Plays the pane's part: it answers which controller to present from and counts how often a
    // movie is reported as shown.
    struct Owner final : MoviePlayerViewControllerDelegate {
        UIViewController* controller = nullptr;
        int shown = 0;
        UIViewController* controllerToPresentMovie() override { return controller; }
        void moviePlayerWasShown(MPMoviePlayerController&) override { ++shown; }
    } owner;
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<UIViewController> root = UIViewController::Create();
    harness.window().setRootViewController(root.get());
    Ref<CloudMoviePlayer> noOwner = CloudMoviePlayer::initWithContentURL("/Documents/clip.webm", nullptr);
    EXPECT_EQ(noOwner->playerController(), nullptr);
    Ref<CloudMoviePlayer> noController = CloudMoviePlayer::initWithContentURL("/Documents/clip.webm", &owner);
    EXPECT_EQ(noController->playerController(), nullptr);
    // From here the owner can present, so the third case lacks only its URL.
    owner.controller = root.get();
    Ref<CloudMoviePlayer> noURL = CloudMoviePlayer::initWithContentURL("", &owner);
    EXPECT_EQ(noURL->playerController(), nullptr);
    harness.advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(owner.shown, 0);
    harness.window().setRootViewController(nullptr);
}

} // namespace

TEST_F(PadShellTest, TheSecuritySplashCoversTheShellInTheScreensOrientationAndGoes)
{
    start();
    // Looks the view up by its tag at each call, so it gives null once the splash has been taken
    // down.
    const auto splash = [this] { return split().view()->viewWithTag(SpreadSheetAppDelegate::kSecuritySplashTag); };
    // Portrait comes first because the single Control+R turns the screen from there; in the other
    // order the expected names and sizes would not match.
    for (const bool landscape : { false, true }) {
        if (landscape) {
            m_harness.pressKey("r", kUIKeyModifierControl);
            m_harness.advance(0.5);
        }
        EXPECT_EQ(SpreadSheetAppDelegate::backgroundImageDuringSecurityChallenge(),
            landscape ? "Default-KelmoHD-Landscape.png" : "Default-KelmoHD-Portrait.png");
        m_delegate->showSplashScreenForSecurityReasons();
        m_delegate->showSplashScreenForSecurityReasons();
        m_harness.advance(0.1);
        auto* shown = dynamic_cast<UIImageView*>(splash());
        ASSERT_TRUE(shown && shown->image());
        EXPECT_EQ(shown->frame(), (GraphicsRect { 0, 0, landscape ? 1024.0 : 768.0, landscape ? 768.0 : 1024.0 }));
        // One splash however often asked, on top of the shell.
        EXPECT_EQ(split().view()->subviews().back(), shown);
        if (!landscape)
            expectGolden("security-splash");
        m_delegate->hideSplashScreenShownForSecurityReasons();
        EXPECT_FALSE(splash());
    }
}

TEST_F(PadShellTest, AnIdleLockOutEmptiesTheBrowserAndDisablesPlusUntilTheNextAuthorisation)
{
    copyIn(Sample(), "Report.docx");
    start();
    tapOpen();
    tapRow(BrowserText(u"All files"), "");
    // The reference is held through the lock-out and back, so the test expects the same browser to
    // stay and refill instead of a new one taking its place.
    RootViewController& browser = *topBrowser();
    UITableView& table = *browser.myTableView();
    // Counts through the data source, not the cells on screen, so an empty list is told apart from
    // one not drawn again yet.
    const auto rows = [&] {
        long count = 0;
        for (long s = 0; s < browser.numberOfSectionsInTableView(table); ++s)
            count += browser.numberOfRowsInSection(table, s);
        return count;
    };
    const auto plus = [&] {
        UIBarButtonItem* item = browser.navigationItem().rightBarButtonItem();
        return item && item->isEnabled();
    };
    ASSERT_GT(rows(), 0);
    EXPECT_TRUE(plus());
    // This delivery withdraws the authorisation, and the one with two zeros further down grants it
    // again; after each the run loop gets half a second to carry the change to the browser.
    m_container->authorisation().deliver(1, -300);
    m_harness.advance(0.5);
    ASSERT_FALSE(m_delegate->isAuthorised());
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(plus());
    EXPECT_FALSE(browser.canCreateFiles());
    m_container->authorisation().deliver(0, 0);
    m_harness.advance(0.5);
    EXPECT_GT(rows(), 0);
    EXPECT_TRUE(plus());
}
