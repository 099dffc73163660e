// The pad's split shell driven through the harness on the tablet profile:
// the welcome panel and its Open button, the browser in its popover, a
// corpus document opened in the detail pane with its Close item, the
// request made while it is open waiting for its close prompt, cancelled
// and carried out later, full screen and its restore, rotation.

#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Browser/BrowserTexts.h"
#include "App/Classes/UI/Shell/CustomSplitViewController.h"
#include "App/Classes/UI/Shell/DetailViewController2.h"
#include "App/Classes/UI/Shell/MasterViewController.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/Document/Document1.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UITestHarness.h"
#include "tests/CorpusSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::u16string BrowserText(const char16_t* key)
{
    return std::u16string(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

class PadShellTest : public ::testing::Test {
protected:
    PadShellTest() : m_harness(UIScreenProfile::Tablet()) { }
    void SetUp() override
    {
        m_oldSink = SetContainerLogSink([](const std::string&) {});
        char pattern[] = "/tmp/kelmo-padshell-XXXXXX";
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
        fs::permissions(m_documents + "/" + name, fs::perms::owner_read | fs::perms::owner_write);
    }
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
    CustomSplitViewController& split() { return *m_delegate->splitController(); }
    DetailViewController2& detail() { return *m_delegate->detailViewController(); }
    UINavigationController& masterNavigation() { return split().masterNavigationController(); }
    RootViewController* topBrowser()
    {
        return dynamic_cast<RootViewController*>(masterNavigation().topViewController());
    }
    DocumentViewController* editor() { return dynamic_cast<DocumentViewController*>(detail().openDocument()); }
    UIPopoverController* shownPopover()
    {
        UIPopoverController* popover = detail().popoverController();
        return popover && popover->isPopoverVisible() ? popover : nullptr;
    }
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
        RootViewController& browser = *topBrowser();
        UITableView& table = *browser.myTableView();
        for (long s = 0; s < browser.numberOfSectionsInTableView(table); ++s) {
            auto title = browser.titleForHeaderInSection(table, s);
            if (!section.empty() && (!title || *title != section))
                continue;
            for (long r = 0; r < browser.numberOfRowsInSection(table, s); ++r) {
                RefPtr<UITableViewCell> cell = browser.cellForRowAtIndexPath(table, { s, r });
                auto* label = dynamic_cast<UILabel*>(cell->contentView().viewWithTag(RootViewController::kTitleTag));
                std::string text
                    = label ? String::Create(label->text())->UTF8() : String::Create(cell->textLabel().text())->UTF8();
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
        if (!shownPopover()) {
            if (detail().openButton())
                tapOpen();
            else
                split().handleShellKey(UIKeyCommand::ForName("o", kUIKeyModifierControl | kUIKeyModifierAlternate));
        }
        ASSERT_TRUE(shownPopover()) << "no popover";
        if (topBrowser()->isTopLevelScreen())
            tapRow(BrowserText(u"All files"), "");
        tapRow(std::u16string(), name);
        m_harness.advance(1);
    }
    UIAlertView* visibleAlert()
    {
        for (auto it = m_harness.alerts().rbegin(); it != m_harness.alerts().rend(); ++it)
            if ((*it)->isVisible())
                return it->get();
        return nullptr;
    }
    static fs::path Sample() { return test::CorpusRoot() / "generated" / "gen-docx-pydocx-sections.docx"; }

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
    EXPECT_EQ(Bytes(m_documents + "/Plan.docx"), Bytes(Sample()));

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
    EXPECT_EQ(Bytes(m_documents + "/Plan.docx"), Bytes(Sample()));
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
    fs::remove(m_documents + "/Plan2.docx");
    m_delegate->masterViewController()->editSheet(*two);
    m_harness.advance(1);
    size_t failures = 0;
    for (const Ref<UIAlertView>& alert : m_harness.alerts())
        if (alert->isVisible())
            ++failures;
    EXPECT_EQ(failures, 1u) << "one Load Failed";
    m_harness.tapAlertButton(0);
    m_harness.advance(1);
    EXPECT_EQ(detail().openDocument(), nullptr);
    EXPECT_TRUE(detail().openButton());
    EXPECT_EQ(RootViewController::openSheet(), nullptr);
}

TEST_F(PadShellTest, AKindWithoutItsEditorSaysSoOnceAndOpensNothing)
{
    std::ofstream(m_documents + "/Sums.csv") << "1,2\n";
    start();
    openFromPopover("Sums");
    EXPECT_EQ(detail().openDocument(), nullptr);
    EXPECT_EQ(RootViewController::openSheet(), nullptr);
    size_t shown = 0;
    for (const Ref<UIAlertView>& alert : m_harness.alerts())
        if (alert->isVisible()) {
            ++shown;
            EXPECT_EQ(alert->title(), "Cannot Open");
        }
    if (RootViewController::EditorForKind made = RootViewController::editorForKind(
            *SpreadSheetObject::entryForPath(*String::Create(u"/Documents/Sums.csv")), m_delegate.get(),
            *m_delegate->masterViewController(), nullptr);
        made.editor)
        GTEST_SKIP() << "the sheet editor is in this build";
    EXPECT_EQ(shown, 1u);
    EXPECT_TRUE(detail().openButton());
}

TEST_F(PadShellTest, FullScreenAndRestore)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    copyIn(Sample(), "Plan.docx");
    start();
    // Nothing open: nothing happens.
    size_t fullScreens = 0, restores = 0;
    int token = 0;
    NotificationCenter::Default().AddObserver(&token, String::Create(kDetailViewDidFullScreen).get(), nullptr,
        [&](const Notification&) { ++fullScreens; });
    NotificationCenter::Default().AddObserver(&token, String::Create(kDetailViewDidRestoreScreen).get(), nullptr,
        [&](const Notification&) { ++restores; });
    detail().makeFullScreen();
    EXPECT_EQ(split().masterColumnWidth(), 320);
    EXPECT_EQ(fullScreens, 0u);
    openFromPopover("Plan");
    ASSERT_TRUE(editor());
    detail().makeFullScreen();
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
