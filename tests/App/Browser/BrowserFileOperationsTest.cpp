// The browser's toolbar and edit modes over a real container: the
// enabling rules and count titles, deleting with one or two confirmations,
// moving and copying through the chooser's stack of picking browsers with
// the copy names and the versions, new folders and their names (hostile
// ones refused, nothing made outside Documents), and new documents made
// blank in the settings' formats, read back by the app's own readers.

#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/BlankOfficeFiles.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/UI/Shell/DetailViewController2.h"
#include "App/Classes/UI/Shell/MasterViewController.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "tests/App/Browser/GuideCopied.h"

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/UI/UITestHarness.h"
#include "tests/CorpusSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sys/mount.h>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

// Gives each test a container of its own under a fresh folder in /tmp. A test puts down its files
// and settings first, then calls start() and, for the Documents screen, documents(). Files added
// after that are unknown to the browser until reloadDelegateData() is called. The helpers look at
// the disk through plain file system calls, so what the app claims is checked against what is
// really there.
class BrowserFileOperationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old sink is kept so that TearDown can put it back; until then the container's log
        // lines are swallowed.
        m_oldSink = SetContainerLogSink([](const std::string&) {});
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/kelmo-browser-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        ContainerError error;
        m_container = SecureContainer::Open(m_scratch + "/root", m_harness.runLoop(), &error);
        ASSERT_TRUE(m_container) << error.message;
        m_root = m_container->root().hostPath();
        m_documents = m_root + "/Documents";
        // The default manager is reached through static calls, so the root has to point at this
        // test's container before setting() or the app uses it.
        OfficeFileManager::SetDefaultContainerRoot(m_container->root());
        fs::create_directories(m_documents);
    }
    void TearDown() override
    {
        // The settings store outlives the container: the next test starts
        // without these.
        for (const char16_t* key :
            { u"newDocumentPaperSize", u"newDocumentFormat", u"newSpreadsheetFormat", u"newPresentationFormat" })
            OfficeFileManager::defaultManager().removeObjectForKey(*String::Create(key));
        // The order matters: the controllers and the window's hold on them go first, then the
        // delegate, then the container the delegate was built on. The open sheet is static and
        // would otherwise carry over into the next test. The folder on disk is removed last, when
        // nothing is left that works in it.
        m_navigation = nullptr;
        m_browser = nullptr;
        m_harness.window().setRootViewController(nullptr);
        m_delegate.reset();
        m_container.reset();
        RootViewController::setOpenSheet(nullptr);
        SetContainerLogSink(m_oldSink);
        fs::remove_all(m_scratch);
    }
    // Missing parent folders are made on the way, so file("Full/inside.txt") also creates Full. An
    // existing file is overwritten, and the default content is the single byte "x".
    void file(const std::string& name, const std::string& bytes = "x")
    {
        const std::string path = m_documents + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A file that is missing reads as an empty string, so comparing with a text that is not empty
    // also proves that the file exists.
    std::string read(const std::string& relative)
    {
        std::ifstream in(m_documents + "/" + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void setting(const char16_t* key, int64_t value)
    {
        OfficeFileManager::defaultManager().setIntegerSetting(value, *String::Create(key));
    }
    // The browser learns that the user is authorised through onListLoaded, so the callback is set
    // before launch(), and the result is checked only after the loop has run for a moment. A
    // failed ASSERT here leaves this helper but not the test that called it.
    void start()
    {
        m_delegate = std::make_unique<SpreadSheetAppDelegate>(*m_container, m_harness.runLoop());
        browser_test::GuideCopiedBefore();
        m_browser = RootViewController::initWithNibName();
        m_navigation = BaseNavigationController::controllerWithRootViewController(*m_browser);
        m_harness.window().setRootViewController(m_navigation.get());
        m_delegate->onListLoaded = [this] { m_browser->userWasAuthorised(); };
        m_delegate->launch();
        m_harness.advance(0.1);
        ASSERT_TRUE(m_delegate->isAuthorised());
    }
    // The Documents folder's screen, pushed from the top level.
    RootViewController& documents()
    {
        m_browser->pushTopLevelFilesAnimated(false);
        m_harness.advance(0.5);
        return top();
    }
    // The cast is unchecked, so a browser screen must be on top. Where an editor may have been
    // pushed, use dynamic_cast on topViewController() as the editor test below does.
    RootViewController& top() { return *static_cast<RootViewController*>(m_navigation->topViewController()); }
    // The row of the entry with this shown name on the screen's list.
    UIIndexPath rowOf(RootViewController& screen, const std::string& name)
    {
        // Compares the shown name, which has no extension: "Plan" finds Plan.docx. Rows without an
        // entry or a name are passed over, and the first match wins.
        UITableView& table = *screen.myTableView();
        for (long s = 0; s < screen.numberOfSectionsInTableView(table); ++s)
            for (long r = 0; r < screen.numberOfRowsInSection(table, s); ++r)
                if (SpreadSheetObject* entry = screen.sheetFromIndexPath({ s, r });
                    entry && entry->name && entry->name->UTF8() == name)
                    return { s, r };
        // Marks the test as failed but lets it run on with the first row, so later failures in the
        // same test may only follow from this one.
        ADD_FAILURE() << "no row " << name;
        return { 0, 0 };
    }
    // Goes through the table's own selection handler, so the effect depends on the screen's state:
    // in an edit mode it chooses the entry, or drops it if it was chosen already; otherwise it
    // opens the entry.
    void select(RootViewController& screen, const std::string& name)
    {
        screen.didSelectRowAtIndexPath(*screen.myTableView(), rowOf(screen, name));
    }
    // Every path under the container root (folders end in "/"), the
    // Documents folder's alone or everything but it.
    std::set<std::string> paths(bool documents)
    {
        // Entries whose names start with a dot are included, so version files such as
        // ._1_Plan.docx show up. The Documents folder itself is in the first set as "Documents/",
        // so the tree of an empty folder has one element, not none.
        std::set<std::string> out;
        for (const auto& item : fs::recursive_directory_iterator(m_root)) {
            const std::string relative = fs::relative(item.path(), m_root).string();
            if (relative.starts_with("Documents") != documents)
                continue;
            out.insert(relative + (item.is_directory() ? "/" : ""));
        }
        return out;
    }
    std::set<std::string> tree() { return paths(true); }
    std::set<std::string> outside() { return paths(false); }
    std::string lastAlertTitle() { return m_harness.alerts().empty() ? "" : m_harness.alerts().back()->title(); }
    void newFolder(RootViewController& screen, const std::string& name)
    {
        // Field 0 takes the name and button 1 accepts it. An alert that follows is left standing
        // for the caller to look at and dismiss.
        screen.newFolder();
        ASSERT_TRUE(m_harness.typeIntoAlertField(0, name));
        ASSERT_TRUE(m_harness.tapAlertButton(1));
    }

    // Declared first and so destroyed last: the container and the delegate are built on its run
    // loop.
    UITestHarness m_harness;
    std::string m_scratch, m_root, m_documents;
    std::unique_ptr<SecureContainer> m_container;
    std::unique_ptr<SpreadSheetAppDelegate> m_delegate;
    RefPtr<RootViewController> m_browser;
    RefPtr<BaseNavigationController> m_navigation;
    std::function<void(const std::string&)> m_oldSink;
};

TEST_F(BrowserFileOperationsTest, ToolbarsEnablingAndCountTitles)
{
    file("Plan.docx");
    file("Notes.txt");
    fs::create_directories(m_documents + "/Reports");
    start();
    // The top level: settings and help only.
    EXPECT_EQ(m_browser->toolbarItems.size(), 3u);
    EXPECT_FALSE(m_browser->findToolbarButtonByTag(RootViewController::kDeleteItemTag));
    RootViewController& screen = documents();
    // Entering and leaving an edit mode changes the toolbar's items, so an index is only good for
    // the mode at hand: 9 items when browsing, 3 when deleting, 6 when moving or copying.
    ASSERT_EQ(screen.toolbarItems.size(), 9u);
    EXPECT_EQ(screen.toolbarItems[2]->tag, RootViewController::kNewFolderItemTag);
    EXPECT_EQ(screen.toolbarItems[4]->tag, RootViewController::kOrganiseItemTag);
    EXPECT_EQ(screen.toolbarItems[6]->tag, RootViewController::kDeleteItemTag);
    for (long tag : { RootViewController::kNewFolderItemTag, RootViewController::kOrganiseItemTag,
             RootViewController::kDeleteItemTag })
        EXPECT_TRUE(screen.findToolbarButtonByTag(tag)->isEnabled()) << tag;
    EXPECT_EQ(m_navigation->toolbar().items().size(), 9u);

    // Delete mode: nothing chosen disables Delete; one chosen retitles it.
    screen.findToolbarButtonByTag(RootViewController::kDeleteItemTag)->tap();
    ASSERT_TRUE(screen.isEditing());
    // Mode 0 is deleting and mode 1, further down, is moving or copying.
    EXPECT_EQ(screen.editMode(), 0);
    ASSERT_EQ(screen.toolbarItems.size(), 3u);
    EXPECT_FALSE(screen.toolbarItems[0]->isEnabled());
    EXPECT_TRUE(screen.toolbarItems[2]->isEnabled());
    select(screen, "Plan");
    EXPECT_TRUE(screen.toolbarItems[0]->isEnabled());
    EXPECT_EQ(screen.toolbarItems[0]->title, "Delete (1)");
    select(screen, "Reports");
    EXPECT_EQ(screen.toolbarItems[0]->title, "Delete (2)");
    EXPECT_EQ(screen.getTotalNumberOfSelectedItems(), 2u);
    // Leaving the mode has to empty the selection as well, or the next edit mode would start with
    // entries nobody chose in it.
    screen.toolbarItems[2]->tap(); // Cancel
    EXPECT_FALSE(screen.isEditing());
    EXPECT_EQ(screen.selections().Count(), 0u);
    EXPECT_EQ(screen.toolbarItems.size(), 9u);
    EXPECT_TRUE(fs::exists(m_documents + "/Plan.docx"));

    // Move-or-copy mode: a folder among the chosen disables both.
    screen.findToolbarButtonByTag(RootViewController::kOrganiseItemTag)->tap();
    EXPECT_EQ(screen.editMode(), 1);
    ASSERT_EQ(screen.toolbarItems.size(), 6u);
    EXPECT_FALSE(screen.toolbarItems[0]->isEnabled());
    EXPECT_FALSE(screen.toolbarItems[2]->isEnabled());
    EXPECT_TRUE(screen.toolbarItems[5]->isEnabled());
    select(screen, "Plan");
    EXPECT_TRUE(screen.toolbarItems[0]->isEnabled());
    EXPECT_EQ(screen.toolbarItems[0]->title, "Move (1)");
    EXPECT_EQ(screen.toolbarItems[2]->title, "Copy (1)");
    // Adding the folder disables both buttons although Plan alone allowed them. Choosing Reports
    // again takes it out, which leaves one file and enables both again.
    select(screen, "Reports");
    EXPECT_FALSE(screen.toolbarItems[0]->isEnabled());
    EXPECT_FALSE(screen.toolbarItems[2]->isEnabled());
    select(screen, "Reports");
    EXPECT_TRUE(screen.toolbarItems[0]->isEnabled());
    EXPECT_TRUE(screen.toolbarItems[2]->isEnabled());
    screen.cancelEditing();
    EXPECT_EQ(screen.selections().Count(), 0u);
    // The top level's Edit button is disabled by every update; when
    // tapped it only changes the look.
    m_navigation->popViewControllerAnimated(false);
    m_harness.advance(0.5);
    m_browser->enableButtons();
    ASSERT_TRUE(m_browser->navigationItem().leftBarButtonItem());
    EXPECT_FALSE(m_browser->navigationItem().leftBarButtonItem()->isEnabled());
    // Called directly, since the button that leads here is disabled.
    m_browser->editServices();
    EXPECT_TRUE(m_browser->editingService());
    EXPECT_TRUE(m_browser->myTableView()->isEditing());
    m_browser->finishEditingServices();
    EXPECT_FALSE(m_browser->myTableView()->isEditing());
}

TEST_F(BrowserFileOperationsTest, DeletingAsksOnceOrTwiceAndTakesVersionsAndRecentFiles)
{
    file("Plan.docx", "plan");
    // The ._1_ prefix marks an earlier version of the file whose name follows it. It has to go
    // together with Plan.docx, or a later file of that name would inherit it.
    file("._1_Plan.docx", "older");
    file("Full/inside.txt");
    fs::create_directories(m_documents + "/Empty");
    start();
    RootViewController& screen = documents();
    // An empty folder and a file: the sheet alone.
    screen.editToDeleteFiles();
    // Empty holds nothing, so the single question is enough for it; Full, below, holds a file and
    // brings the second one.
    select(screen, "Empty");
    select(screen, "Plan");
    screen.toolbarItems[0]->tap();
    ASSERT_EQ(m_harness.alerts().size(), 1u);
    EXPECT_EQ(lastAlertTitle(), "Delete 2 item(s)?");
    ASSERT_TRUE(m_harness.tapAlertButton("Delete"));
    EXPECT_TRUE(m_harness.alerts().empty());
    EXPECT_FALSE(fs::exists(m_documents + "/Empty"));
    EXPECT_FALSE(fs::exists(m_documents + "/Plan.docx"));
    EXPECT_FALSE(fs::exists(m_documents + "/._1_Plan.docx"));
    EXPECT_FALSE(screen.isEditing());
    // A folder holding a file: asked twice; "No" keeps it.
    screen.editToDeleteFiles();
    select(screen, "Full");
    screen.deleteSelections();
    ASSERT_TRUE(m_harness.tapAlertButton("Delete"));
    ASSERT_EQ(m_harness.alerts().size(), 1u);
    EXPECT_EQ(lastAlertTitle(), "Are you sure you wish to delete the selected items?");
    ASSERT_TRUE(m_harness.tapAlertButton("No"));
    EXPECT_TRUE(fs::exists(m_documents + "/Full/inside.txt"));
    // The "No" left the edit mode and the selection as they were, so the question can be asked
    // again without choosing Full anew.
    screen.deleteSelections();
    ASSERT_TRUE(m_harness.tapAlertButton("Delete"));
    ASSERT_TRUE(m_harness.tapAlertButton("Yes"));
    EXPECT_FALSE(fs::exists(m_documents + "/Full"));
    EXPECT_EQ(tree(), (std::set<std::string> { "Documents/" }));
    // The Delete key: nothing while nothing is chosen, then the same sheet.
    file("ByKey.docx");
    // The file was written without the app knowing, so the list is read again before its row can
    // be found.
    screen.reloadDelegateData();
    screen.editToDeleteFiles();
    // With nothing chosen the key must not bring up a sheet for 0 items, matching the disabled
    // button.
    m_harness.pressKey("Delete");
    EXPECT_TRUE(m_harness.alerts().empty());
    select(screen, "ByKey");
    m_harness.pressKey("Delete");
    ASSERT_EQ(lastAlertTitle(), "Delete 1 item(s)?");
    ASSERT_TRUE(m_harness.tapAlertButton("Delete"));
    EXPECT_FALSE(fs::exists(m_documents + "/ByKey.docx"));
    // The sheet's Cancel deletes nothing.
    file("Keep.docx");
    screen.reloadDelegateData();
    screen.editToDeleteFiles();
    select(screen, "Keep");
    screen.deleteSelections();
    ASSERT_TRUE(m_harness.tapAlertButton("Cancel"));
    EXPECT_TRUE(fs::exists(m_documents + "/Keep.docx"));
}

TEST_F(BrowserFileOperationsTest, TheChooserStackAndItsChooseButton)
{
    fs::create_directories(m_documents + "/Reports/2015");
    fs::create_directories(m_documents + "/A/B/C");
    start();
    RootViewController& screen = documents();
    // One screen for each part of the path plus the top level: "Reports/2015" gives "", "Reports"
    // and "2015", so Back works from the folder the chooser opens in. Each screen holds its own
    // name and its parent's path separately, which pathAsText() joins again. An empty path gives
    // the top level alone.
    Ref<UINavigationController> stack = screen.makeFolderChooser(u"Reports/2015", 0);
    ASSERT_EQ(stack->viewControllers().size(), 3u);
    auto level = [&](size_t i) { return static_cast<RootViewController*>(stack->viewControllers()[i].get()); };
    EXPECT_EQ(level(0)->subFolder(), u"");
    EXPECT_EQ(level(0)->parentFolder(), std::u16string());
    EXPECT_EQ(level(1)->subFolder(), u"Reports");
    EXPECT_EQ(level(1)->parentFolder(), std::u16string());
    EXPECT_EQ(level(2)->subFolder(), u"2015");
    EXPECT_EQ(level(2)->parentFolder(), std::u16string(u"Reports"));
    EXPECT_EQ(level(2)->pathAsText(), u"Reports/2015");
    EXPECT_TRUE(level(2)->folderPickerMode());
    EXPECT_EQ(level(0)->title, "Local Files");
    // Its bar hides the browser's bar under it.
    EXPECT_FALSE(stack->navigationBar().isTranslucent());
    EXPECT_EQ(stack->navigationBar().backgroundColor()->alpha, 1);
    Ref<UINavigationController> deep = screen.makeFolderChooser(u"A/B/C", 1);
    auto* c = static_cast<RootViewController*>(deep->viewControllers().back().get());
    EXPECT_EQ(c->subFolder(), u"C");
    // The parent is the whole path above the folder, not just the name of the one before it.
    EXPECT_EQ(c->parentFolder(), std::u16string(u"A/B"));
    EXPECT_EQ(c->subEditMode(), 1);
    EXPECT_EQ(screen.makeFolderChooser(u"", 0)->viewControllers().size(), 1u);

    // Presented for a move: Choose is disabled in the folder the entries
    // come from and enabled one level down.
    file("Plan.docx");
    screen.reloadDelegateData();
    screen.editToMoveFiles();
    select(screen, "Plan");
    screen.toolbarItems[0]->tap();
    m_harness.advance(0.5);
    UINavigationController* chooser = screen.folderChooser();
    ASSERT_TRUE(chooser);
    auto* first = static_cast<RootViewController*>(chooser->topViewController());
    UIBarButtonItem* choose = first->findToolbarButtonByTag(RootViewController::kChooseItemTag);
    ASSERT_TRUE(choose);
    // The chooser opens on the folder that Plan.docx lies in, where a move would change nothing.
    EXPECT_FALSE(choose->isEnabled());
    // In a picking browser a tap on a folder goes into it, where the same tap in move mode would
    // have chosen it.
    first->didSelectRowAtIndexPath(*first->myTableView(), rowOf(*first, "Reports"));
    m_harness.advance(0.5);
    auto* reports = static_cast<RootViewController*>(chooser->topViewController());
    ASSERT_NE(reports, first);
    EXPECT_EQ(reports->listedFolder(), u"Reports");
    // The screen that started the move is handed on to each screen pushed in the chooser, so
    // Choose reaches the right selection from any depth.
    EXPECT_EQ(reports->folderPickerTarget(), &screen);
    UIBarButtonItem* chooseHere = reports->findToolbarButtonByTag(RootViewController::kChooseItemTag);
    ASSERT_TRUE(chooseHere);
    EXPECT_EQ(chooseHere->title, "Choose \"Reports\"");
    EXPECT_TRUE(chooseHere->isEnabled());
    // One tap does it all: the move runs, the chooser is closed and the screen behind it leaves
    // its edit mode.
    chooseHere->tap();
    m_harness.advance(0.5);
    EXPECT_FALSE(screen.folderChooser());
    EXPECT_TRUE(fs::exists(m_documents + "/Reports/Plan.docx"));
    EXPECT_FALSE(fs::exists(m_documents + "/Plan.docx"));
    // The main browser lists its own folder again.
    EXPECT_EQ(m_delegate->currentSubFolder(), u"");
    EXPECT_FALSE(screen.isEditing());
    EXPECT_EQ(m_navigation->topViewController(), &screen);
}

TEST_F(BrowserFileOperationsTest, CopyNamesAndMovesWithVersions)
{
    file("Plan.docx", "plan");
    file("Budget.xls", "budget");
    file("._1_Budget.xls", "v1");
    file("._2_Budget.xls", "v2");
    fs::create_directories(m_documents + "/Reports");
    start();
    RootViewController& screen = documents();
    // Twice into Reports, once into its own folder.
    for (int i = 0; i < 2; ++i) {
        // Each copy ends the edit mode, so the mode is entered and Plan chosen again for the next
        // one. The return value counts failures, so 0 means everything was copied.
        screen.editToMoveFiles();
        select(screen, "Plan");
        EXPECT_EQ(screen.copyItemsToDestinationFolder(u"Reports"), 0u);
    }
    screen.editToMoveFiles();
    select(screen, "Plan");
    // The file's own folder already has a Plan.docx, so even the first copy there becomes
    // Plan-Copy1.docx. In Reports the first keeps its name and the second gets the suffix.
    EXPECT_EQ(screen.copyItemsToDestinationFolder(u""), 0u);
    EXPECT_EQ(read("Reports/Plan.docx"), "plan");
    EXPECT_EQ(read("Reports/Plan-Copy1.docx"), "plan");
    EXPECT_EQ(read("Plan-Copy1.docx"), "plan");
    EXPECT_FALSE(screen.isEditing());
    // A move carries the versions.
    screen.editToMoveFiles();
    select(screen, "Budget");
    EXPECT_EQ(screen.moveItemsToDestinationFolder(u"Reports"), 0u);
    EXPECT_EQ(read("Reports/Budget.xls"), "budget");
    EXPECT_EQ(read("Reports/._1_Budget.xls"), "v1");
    EXPECT_EQ(read("Reports/._2_Budget.xls"), "v2");
    // The exact set also proves what is gone: neither Budget.xls nor its two versions are left in
    // the old place.
    EXPECT_EQ(tree(),
        (std::set<std::string> { "Documents/", "Documents/Plan.docx", "Documents/Plan-Copy1.docx", "Documents/Reports/",
            "Documents/Reports/Plan.docx", "Documents/Reports/Plan-Copy1.docx", "Documents/Reports/Budget.xls",
            "Documents/Reports/._1_Budget.xls", "Documents/Reports/._2_Budget.xls" }));
    EXPECT_TRUE(m_harness.alerts().empty());
}

TEST_F(BrowserFileOperationsTest, AFileGoneBeforeTheMoveCountsAsAFailureAndTheRestMove)
{
    file("Gone.docx", "g");
    file("._1_Gone.docx", "gone's version");
    file("Kept.docx", "k");
    fs::create_directories(m_documents + "/Reports");
    start();
    RootViewController& screen = documents();
    screen.editToMoveFiles();
    // Gone is chosen first so that its failure comes before Kept is reached, if the selection is
    // worked through in order; the move must carry on either way.
    select(screen, "Gone");
    select(screen, "Kept");
    // Another process takes the file away; its version stays behind.
    fs::remove(m_documents + "/Gone.docx");
    // Returns the number of entries that failed, here one of two. The alert is a single one for
    // the whole move.
    EXPECT_EQ(screen.moveItemsToDestinationFolder(u"Reports"), 1u);
    EXPECT_EQ(lastAlertTitle(), "Error Moving Files");
    EXPECT_EQ(m_harness.alerts().back()->message(), "One or more files could not be moved.");
    // Dismissed so that the alert read after the copy below is a new one.
    m_harness.tapAlertButton(0);
    EXPECT_TRUE(fs::exists(m_documents + "/Reports/Kept.docx"));
    // The version is not handed to a file of that name that is not there.
    EXPECT_TRUE(fs::exists(m_documents + "/._1_Gone.docx"));
    EXPECT_FALSE(fs::exists(m_documents + "/Reports/._1_Gone.docx"));
    // A copy of a missing file fails the same way.
    file("Gone2.docx");
    screen.reloadDelegateData();
    screen.editToMoveFiles();
    select(screen, "Gone2");
    fs::remove(m_documents + "/Gone2.docx");
    EXPECT_EQ(screen.copyItemsToDestinationFolder(u"Reports"), 1u);
    EXPECT_EQ(lastAlertTitle(), "Error Copying Files");
    EXPECT_FALSE(fs::exists(m_documents + "/Reports/Gone2.docx"));
}

// A container on a small file system of its own: a copy that runs out of
// room fails with the alert and leaves no part of itself. Needs the right
// to mount (skipped without it).
TEST(BrowserFileOperationsFullDisk, ACopyThatRunsOutOfRoomLeavesNothing)
{
    char pattern[] = "/tmp/kelmo-browser-full-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string mountPoint = pattern;
    // Three megabytes hold the file of two but not a second one beside it, so the copy starts and
    // runs out on the way. Without the right to mount, the empty folder is removed again before
    // the test is skipped.
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=3m") != 0) {
        fs::remove(mountPoint);
        GTEST_SKIP() << "no right to mount a small file system here";
    }
    auto oldSink = SetContainerLogSink([](const std::string&) {});
    {
        // The inner block ends before the unmounting, so that the delegate, the container and the
        // harness are gone by then and nothing still works on the file system.
        UITestHarness harness;
        ContainerError error;
        std::unique_ptr<SecureContainer> container
            = SecureContainer::Open(mountPoint + "/root", harness.runLoop(), &error);
        ASSERT_TRUE(container) << error.message;
        OfficeFileManager::SetDefaultContainerRoot(container->root());
        const std::string documents = container->root().hostPath() + "/Documents";
        fs::create_directories(documents + "/Reports");
        {
            // The stream has a block of its own, so the file is flushed and closed before the
            // browser lists and copies it.
            std::ofstream big(documents + "/Big.docx", std::ios::binary);
            big << std::string(2 << 20, 'b');
        }
        auto delegate = std::make_unique<SpreadSheetAppDelegate>(*container, harness.runLoop());
        browser_test::GuideCopiedBefore();
        Ref<RootViewController> browser = RootViewController::initWithNibName();
        Ref<BaseNavigationController> navigation = BaseNavigationController::controllerWithRootViewController(*browser);
        harness.window().setRootViewController(navigation.get());
        delegate->onListLoaded = [&browser] { browser->userWasAuthorised(); };
        delegate->launch();
        harness.advance(0.1);
        browser->pushTopLevelFilesAnimated(false);
        harness.advance(0.5);
        auto& screen = *static_cast<RootViewController*>(navigation->topViewController());
        screen.editToMoveFiles();
        screen.selectCellAtIndexPath({ 1, 0 }, true);
        // The row was picked by its index and not by name, so the count makes sure that something
        // was really chosen.
        ASSERT_EQ(screen.selections().Count(), 1u);
        EXPECT_EQ(screen.copyItemsToDestinationFolder(u"Reports"), 1u);
        ASSERT_FALSE(harness.alerts().empty());
        EXPECT_EQ(harness.alerts().back()->title(), "Error Copying Files");
        // An empty folder shows that the part already written was removed again; the size check
        // after it shows that the source was not touched.
        EXPECT_TRUE(fs::is_empty(documents + "/Reports"));
        EXPECT_EQ(fs::file_size(documents + "/Big.docx"), size_t(2 << 20));
        harness.window().setRootViewController(nullptr);
    }
    SetContainerLogSink(oldSink);
    ::umount2(mountPoint.c_str(), MNT_DETACH);
    // A plain remove is enough, as the mount point is an empty folder once the file system is off
    // it.
    fs::remove(mountPoint);
}

TEST_F(BrowserFileOperationsTest, DelegateRefusesFoldersIntoThemselvesAndPathsOutOfDocuments)
{
    fs::create_directories(m_documents + "/Outer/Inner");
    file("Plan.docx");
    start();
    Ref<SpreadSheetObject> outer = SpreadSheetObject::entryForPath(*String::Create(u"/Documents/Outer"));
    // The entry is built from a path and not taken from the browser's list, so the test itself
    // says that it is a folder.
    outer->isFolder = true;
    // Both targets lie within the folder being moved: its own child and the folder itself.
    // Carrying out either would put Outer inside itself, so the delegate has to refuse before it
    // touches the disk.
    EXPECT_FALSE(m_delegate->moveSpreadSheetObject(*outer, u"Outer/Inner"));
    EXPECT_FALSE(m_delegate->moveSpreadSheetObject(*outer, u"Outer"));
    EXPECT_TRUE(fs::is_directory(m_documents + "/Outer/Inner"));
    Ref<SpreadSheetObject> plan = SpreadSheetObject::entryForPath(*String::Create(u"/Documents/Plan.docx"));
    // Refused are "..", wherever it stands in the path, and empty parts, as in "/" or
    // "Outer//Inner". The last is refused although the file system would take it for the existing
    // folder Outer/Inner.
    for (const char16_t* folder : { u"..", u"../..", u"a/../../b", u"Outer/../..", u"/", u"Outer//Inner" })
        EXPECT_FALSE(m_delegate->copySpreadSheetToFolder(*plan, folder)) << String::Create(folder)->UTF8();
    EXPECT_EQ(tree(),
        (std::set<std::string> { "Documents/", "Documents/Outer/", "Documents/Outer/Inner/", "Documents/Plan.docx" }));
    // A shown name that would climb out is not used as a target.
    plan->name = String::Create(u"../../escape");
    EXPECT_FALSE(m_delegate->moveSpreadSheetObject(*plan, u"Outer"));
    EXPECT_FALSE(m_delegate->copySpreadSheetToFolder(*plan, u"Outer"));
    EXPECT_TRUE(fs::exists(m_documents + "/Plan.docx"));
    // Deleting reaches only what lies under Documents.
    Ref<SpreadSheetObject> root = SpreadSheetObject::Create();
    root->filename = String::Create(u"/Documents");
    root->isFolder = true;
    EXPECT_FALSE(m_delegate->deleteSpreadSheet(*root));
    root->filename = String::Create(u"/Documents/../settings.xml");
    EXPECT_FALSE(m_delegate->deleteSpreadSheet(*root));
    EXPECT_TRUE(fs::is_directory(m_documents));
    // Copy names run on past an existing one.
    file("Outer/Plan.docx");
    file("Outer/Plan-Copy1.docx");
    // The result has no extension; the extension is passed only to see which names are taken. Plan
    // and Plan-Copy1 are, so 2 is the next number, while Other is free and comes back without a
    // suffix.
    EXPECT_EQ(SpreadSheetAppDelegate::getNextCopyFilenameFromName(u"Plan", u"docx", u"Outer")->UTF8(), "Plan-Copy2");
    EXPECT_EQ(SpreadSheetAppDelegate::getNextCopyFilenameFromName(u"Other", u"docx", u"Outer")->UTF8(), "Other");
    // Far past the first few names (the folder's listing answers there): a
    // gap is found, and a folder holding a candidate's name counts as taken.
    for (int n = 2; n <= 40; ++n)
        if (n != 30)
            file("Outer/Plan-Copy" + std::to_string(n) + ".docx");
    EXPECT_EQ(SpreadSheetAppDelegate::getNextCopyFilenameFromName(u"Plan", u"docx", u"Outer")->UTF8(), "Plan-Copy30");
    fs::create_directory(m_documents + "/Outer/Plan-Copy30.docx");
    EXPECT_EQ(SpreadSheetAppDelegate::getNextCopyFilenameFromName(u"Plan", u"docx", u"Outer")->UTF8(), "Plan-Copy41");
    // remove_all takes the files and the folder at 30 alike, and does not mind that 41 was never
    // made.
    for (int n = 2; n <= 41; ++n)
        fs::remove_all(m_documents + "/Outer/Plan-Copy" + std::to_string(n) + ".docx");
    // Renaming keeps the extension and carries the versions.
    file("._1_Plan.docx", "v");
    // The entry still has the climbing name it was given above, yet the rename works: the file is
    // found through filename, and only the new name has to be a fit one. The slash in "../x" makes
    // that one unfit.
    EXPECT_TRUE(m_delegate->renameSpreadSheet(*plan, u"Renamed"));
    EXPECT_TRUE(fs::exists(m_documents + "/Renamed.docx"));
    EXPECT_TRUE(fs::exists(m_documents + "/._1_Renamed.docx"));
    EXPECT_FALSE(m_delegate->renameSpreadSheet(*plan, u"../x"));
}

// Entries another program named: a name that is no UTF-8 cannot be
// addressed by the app's strings, so it is never listed, and a twin whose
// name is its lossy reading (U+FFFD) is listed once and acted on alone; a
// copy whose name would pass the file system's limit fails with the alert;
// a name differing only in case is a name of its own.
TEST_F(BrowserFileOperationsTest, EntriesWithNamesOtherProgramsGaveThem)
{
    // The byte FF never occurs in UTF-8. EF BF BD, in the next name, is the valid encoding of
    // U+FFFD, which is what a lossy reading of FF would give, so the two files would look alike in
    // the list.
    file("bad\xFF.docx", "invalid");
    file("bad\xEF\xBF\xBD.docx", "replacement");
    // These bytes are U+202E, which turns the reading direction of the text after it. The name
    // must be kept as it is, not cleaned or refused.
    file("\xE2\x80\xAEtxt.docx", "bidi");
    // 250 letters and ".docx" make 255 bytes, the longest name the file system takes, so the file
    // itself can still be made.
    const std::string longName(250, 'l');
    file(longName + ".docx", "long");
    file("Plan.docx", "upper");
    file("Reports/plan.docx", "lower");
    start();
    RootViewController& screen = documents();
    size_t listed = 0;
    for (uint32_t i = 0; i < m_delegate->spreadSheetList().Count(); ++i) {
        auto* entry = m_delegate->spreadSheetList().At<SpreadSheetObject>(i);
        listed += entry->name && entry->name->UTF8() == "bad\xEF\xBF\xBD";
    }
    // One and not two: the entry with the invalid name must not appear under its twin's name.
    EXPECT_EQ(listed, 1u);
    // Copies into Reports: the bidi name and the replacement twin as they
    // are, Plan beside plan.
    screen.editToMoveFiles();
    for (const char* name : { "bad\xEF\xBF\xBD", "\xE2\x80\xAEtxt", "Plan" })
        select(screen, name);
    EXPECT_EQ(screen.copyItemsToDestinationFolder(u"Reports"), 0u);
    EXPECT_EQ(read("Reports/bad\xEF\xBF\xBD.docx"), "replacement");
    EXPECT_EQ(read("Reports/\xE2\x80\xAEtxt.docx"), "bidi");
    EXPECT_EQ(read("Reports/Plan.docx"), "upper");
    // plan.docx keeps its content and Plan.docx got no -Copy1 suffix, so the search for a free
    // name minds the case of letters.
    EXPECT_EQ(read("Reports/plan.docx"), "lower");
    // 250 characters and "-Copy1" pass the 255 a name may have.
    screen.editToMoveFiles();
    select(screen, longName);
    // The copy goes into the file's own folder, where the name is taken. With the suffix it would
    // be 250 + 6 + 5 = 261 bytes, over the limit.
    EXPECT_EQ(screen.copyItemsToDestinationFolder(u""), 1u);
    EXPECT_EQ(lastAlertTitle(), "Error Copying Files");
    m_harness.tapAlertButton(0);
    // Deleting the twin leaves the file it cannot name.
    screen.editToDeleteFiles();
    select(screen, "bad\xEF\xBF\xBD");
    screen.deleteSelections();
    ASSERT_TRUE(m_harness.tapAlertButton("Delete"));
    EXPECT_FALSE(fs::exists(m_documents + "/bad\xEF\xBF\xBD.docx"));
    EXPECT_EQ(read("bad\xFF.docx"), "invalid");
    // Also shows that the failed copy of the long name left nothing behind, and that the copies in
    // Reports outlive the deleted twin.
    EXPECT_EQ(tree(),
        (std::set<std::string> { "Documents/", "Documents/bad\xFF.docx", "Documents/\xE2\x80\xAEtxt.docx",
            "Documents/" + longName + ".docx", "Documents/Plan.docx", "Documents/Reports/",
            "Documents/Reports/plan.docx", "Documents/Reports/Plan.docx", "Documents/Reports/bad\xEF\xBF\xBD.docx",
            "Documents/Reports/\xE2\x80\xAEtxt.docx" }));
    // A folder whose one file has such a name is not empty: asked twice.
    file("Odd/\xFF.txt");
    screen.reloadDelegateData();
    screen.editToDeleteFiles();
    select(screen, "Odd");
    screen.deleteSelections();
    ASSERT_TRUE(m_harness.tapAlertButton("Delete"));
    // The browser cannot list the file in Odd, so the second question has to come from what is on
    // the disk. Otherwise a file the user was never shown would go after a single question.
    EXPECT_EQ(lastAlertTitle(), "Are you sure you wish to delete the selected items?");
    ASSERT_TRUE(m_harness.tapAlertButton("No"));
    EXPECT_TRUE(fs::exists(m_documents + "/Odd/\xFF.txt"));
}

// The browser beside an editor (as the pad's popover is): a copy of the
// open file is the file as last saved, the editor keeps its own and its
// unsaved change, and its next save writes the original alone.
TEST_F(BrowserFileOperationsTest, ACopyOfAFileOpenInTheEditorIsTheFileAsSaved)
{
    if (!kelmo::test::CorpusPresent())
        GTEST_SKIP() << "the corpus is missing";
    const fs::path original = kelmo::test::CorpusRoot() / "generated" / "gen-docx-pydocx-sections.docx";
    std::string saved;
    {
        std::ifstream in(original, std::ios::binary);
        // The file's bytes are kept whole, so that each later stage can be compared with them byte
        // for byte.
        saved.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(saved.empty());
    file("Plan.docx", saved);
    fs::create_directories(m_documents + "/Reports");
    start();
    RootViewController& screen = documents();
    select(screen, "Plan");
    m_harness.advance(1);
    auto* editor = dynamic_cast<DocumentViewController*>(m_navigation->topViewController());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->pageView());
    // Typed text goes to the first responder, so the page has to be that before typeText() can
    // change the document.
    editor->pageView()->becomeFirstResponder();
    m_harness.typeText("Unsaved ");
    ASSERT_TRUE(editor->IsDirty());

    // The browser screen lies under the editor on the same stack and is driven directly, without
    // being brought to the top.
    screen.editToMoveFiles();
    select(screen, "Plan");
    EXPECT_EQ(screen.copyItemsToDestinationFolder(u"Reports"), 0u);
    EXPECT_TRUE(m_harness.alerts().empty());
    EXPECT_EQ(read("Reports/Plan.docx"), saved);
    EXPECT_EQ(m_navigation->topViewController(), editor);
    EXPECT_TRUE(editor->IsDirty());
    // The copying must not redirect the editor: the open sheet is still the very object the editor
    // holds, and its path is still the original's, so the next save goes there.
    ASSERT_EQ(RootViewController::openSheet(), editor->sheet.get());
    EXPECT_EQ(editor->sheet->filename->UTF8(), "/Documents/Plan.docx");

    m_harness.pressKey("s", kUIKeyModifierControl);
    EXPECT_FALSE(editor->IsDirty());
    // The save writes the changed document over the original and keeps the former bytes as version
    // 1. The copy in Reports was made before and shares nothing with the original, so it stays as
    // it was and gets no version of its own.
    EXPECT_NE(read("Plan.docx"), saved);
    EXPECT_EQ(read("._1_Plan.docx"), saved);
    EXPECT_EQ(read("Reports/Plan.docx"), saved);
    EXPECT_FALSE(fs::exists(m_documents + "/Reports/._1_Plan.docx"));
    m_harness.pressKey("w", kUIKeyModifierControl);
    m_harness.advance(1);
}

TEST_F(BrowserFileOperationsTest, TenThousandChosenEntriesDeleted)
{
    for (int i = 0; i < 10000; ++i)
        file("f" + std::to_string(i) + ".txt");
    start();
    RootViewController& screen = documents();
    screen.editToDeleteFiles();
    MutableArray& list = m_delegate->spreadSheetList();
    ASSERT_EQ(list.Count(), 10000u);
    // The entries are added to the selection directly. select() searches the rows from the start
    // each time, which for 10000 entries would come to some 50 million look-ups.
    for (uint32_t i = 0; i < list.Count(); ++i)
        screen.selections().Add(list.ObjectAt(i));
    // Adding entries directly bypasses the tap handler, so the button's title has to be brought up
    // to date by hand.
    screen.updateButtons();
    EXPECT_EQ(screen.toolbarItems[0]->title, "Delete (10000)");
    screen.deleteSelections();
    EXPECT_EQ(lastAlertTitle(), "Delete 10000 item(s)?");
    ASSERT_TRUE(m_harness.tapAlertButton("Delete"));
    EXPECT_TRUE(fs::is_empty(m_documents));
    EXPECT_EQ(m_delegate->getCountOfSpreadSheets(), 0u);
    EXPECT_FALSE(screen.isEditing());
}

TEST_F(BrowserFileOperationsTest, NewFolderNames)
{
    fs::create_directories(m_documents + "/Reports");
    // A plain file without an extension, for the case of a folder name that is taken by a file.
    file("Budget");
    start();
    RootViewController& screen = documents();
    const std::set<std::string> before = tree();
    const std::set<std::string> elsewhere = outside();
    struct Case {
        std::string name;
        std::string alert; // "" when no alert shows
        // Whether a folder with exactly this spelling is there at the end, no matter who made it:
        // true for Reports, which was there before and brings the warning.
        bool folderAfterwards;
    };
    const std::string invalid = "Invalid folder name";
    const std::string exists = "Error";
    // The table holds both sides of the length limit: 255 letters are made and 256 refused.
    // "reports" is refused because Reports exists, although the disk would hold both, so the
    // comparison ignores case and no folder of that spelling appears. "Budget" brings no alert,
    // but the file in its place stays a file.
    const Case cases[] = {
        { "", invalid, false },
        { "a/b", invalid, false },
        { "a/../../b", invalid, false },
        { "..", invalid, false },
        { ".", invalid, false },
        { "x\\y", invalid, false },
        { "what?", invalid, false },
        { std::string("bell\a"), invalid, false },
        { std::string("tab\tstop"), invalid, false },
        { ".autosaved.x", invalid, false },
        { "._1_x", invalid, false },
        { std::string(1000, 'n'), invalid, false },
        { std::string(256, 'n'), invalid, false },
        { "Reports", exists, true },
        { "reports", exists, false },
        { "Budget", "", false },
        { std::string(255, 'n'), "", true },
        { ".hidden", "", true },
        { " ", "", true },
        { "\u202Eevil", "", true },
        { "Plans 2015", "", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size() > 40 ? std::to_string(c.name.size()) + " characters" : c.name);
        newFolder(screen, c.name);
        EXPECT_EQ(lastAlertTitle(), c.alert);
        if (c.alert == exists) {
            EXPECT_EQ(m_harness.alerts().back()->message(), "A folder with that name already exists.");
        }
        // Goes on until no alert is left, so that the next case does not read the title of this
        // one.
        while (!m_harness.alerts().empty())
            m_harness.tapAlertButton(0);
        // The empty name, "." and ".." would point at folders that exist anyway, and a name over
        // 255 bytes makes is_directory throw instead of answering false.
        if (!c.name.empty() && c.name != "." && c.name != ".." && c.name.size() < 256) {
            EXPECT_EQ(fs::is_directory(m_documents + "/" + c.name), c.folderAfterwards);
        }
    }
    // Nothing was made anywhere but Documents, and there only the five.
    EXPECT_EQ(outside(), elsewhere);
    // The five are the 255 letters, ".hidden", the single space, the name with U+202E and "Plans
    // 2015".
    EXPECT_EQ(tree().size(), before.size() + 5);
    EXPECT_TRUE(fs::is_regular_file(m_documents + "/Budget"));
}

TEST_F(BrowserFileOperationsTest, NewDocumentsInTheSettingsFormatsOpenAtOnce)
{
    setting(u"newDocumentPaperSize", 2); // A4
    start();
    RootViewController& screen = documents();
    const std::string temporary = m_root + "/tmp";
    // The sheet: four kinds and Cancel; Cancel makes nothing.
    screen.addSheet();
    ASSERT_EQ(m_harness.alerts().size(), 1u);
    EXPECT_EQ(lastAlertTitle(), "Create new:");
    EXPECT_EQ(m_harness.alerts().back()->buttonTitles(),
        (std::vector<std::string> { "Document", "Spreadsheet", "Presentation", "Text File", "Cancel" }));
    ASSERT_TRUE(m_harness.tapAlertButton("Cancel"));
    // The folder for untitled files may be missing or be there and empty; both mean that nothing
    // was made.
    EXPECT_FALSE(fs::exists(temporary) && !fs::is_empty(temporary));
    EXPECT_EQ(screen.lastOpened(), RootViewController::Opened::kNothing);

    // Document, default DOCX, on A4.
    screen.addSheet();
    ASSERT_TRUE(m_harness.tapAlertButton("Document"));
    m_harness.advance(0.5);
    ASSERT_TRUE(fs::exists(temporary + "/Untitled.docx"));
    EXPECT_EQ(screen.lastOpened(), RootViewController::Opened::kEditor);
    ASSERT_TRUE(RootViewController::openSheet());
    EXPECT_TRUE(RootViewController::openSheet()->untitled);
    {
        // The file is opened again with the engine's own service and not through the editor, so
        // the check covers what was written to disk.
        DocumentService::OpenRequest request;
        DocumentOpenResult opened = DocumentService::OpenFile(temporary + "/Untitled.docx", request);
        ASSERT_TRUE(opened.document) << opened.reason;
        Document1* word = opened.document->GetWordDocument();
        ASSERT_TRUE(word);
        Section1* section = nullptr;
        DocumentContent* content = word->GetDocumentContent();
        // The section is searched for by type, because the content may hold objects of other kinds
        // before it; the loop stops at the first one found.
        for (uint32_t i = 0; i < content->GetObjectCount() && !section; ++i)
            section = dynamic_cast<Section1*>(content->GetObjectEx(i));
        ASSERT_TRUE(section);
        RefPtr<PaperInfo> paper = section->GetPaperInfo();
        ASSERT_TRUE(paper);
        // In inches: A4 is 210 x 297 mm, which is 8.27 x 11.69.
        EXPECT_NEAR(paper->GetWidth(), 8.27, 0.01);
        EXPECT_NEAR(paper->GetHeight(), 11.69, 0.01);
    }
    // A second new document replaces the first untitled one, no alert.
    fs::resize_file(temporary + "/Untitled.docx", 3);
    // Without this the first file would count as open, and the new document would become
    // Untitled2.docx instead of replacing it.
    RootViewController::setOpenSheet(nullptr);
    screen.createNewDocument();
    EXPECT_GT(fs::file_size(temporary + "/Untitled.docx"), 3u);
    EXPECT_TRUE(m_harness.alerts().empty());

    // Spreadsheet: XLSX by default, XLS when the setting says so, its one
    // sheet named from "SHEET_X".
    RootViewController::setOpenSheet(nullptr);
    screen.createNewSpreadsheet();
    EXPECT_TRUE(fs::exists(temporary + "/Untitled.xlsx"));
    m_delegate->setNewSpreadsheetFormat(0);
    RootViewController::setOpenSheet(nullptr);
    // The index counts the sheet's buttons from 0, so 1 is "Spreadsheet". Format 0 has been set,
    // so it makes an .xls beside the .xlsx from before.
    screen.addSheetForButtonIndex(1);
    ASSERT_TRUE(fs::exists(temporary + "/Untitled.xls"));
    for (const char* name : { "/Untitled.xls", "/Untitled.xlsx" }) {
        DocumentService::OpenRequest request;
        DocumentOpenResult opened = DocumentService::OpenFile(temporary + name, request);
        ASSERT_TRUE(opened.document) << name << ": " << opened.reason;
        Workbook* workbook = opened.document->GetWorkbook();
        ASSERT_TRUE(workbook);
        ASSERT_EQ(workbook->GetWorksheetCount(), 1u);
        EXPECT_EQ(workbook->GetSheetName(0)->UTF8(), "Sheet1");
    }
    // Presentations and text files, and DOC and PPT by the settings.
    m_delegate->setNewDocumentFormat(4);
    m_delegate->setNewPresentationFormat(6);
    // Document, Presentation and Text File. With the formats just set, 4 and 6, the first two come
    // out as .doc and .ppt; format 10, set afterwards, gives the .pptx.
    for (unsigned index : { 0u, 2u, 3u }) {
        RootViewController::setOpenSheet(nullptr);
        screen.addSheetForButtonIndex(index);
    }
    m_delegate->setNewPresentationFormat(10);
    RootViewController::setOpenSheet(nullptr);
    screen.createNewPresentation();
    for (const char* name : { "/Untitled.doc", "/Untitled.ppt", "/Untitled.pptx", "/Untitled.txt" }) {
        ASSERT_TRUE(fs::exists(temporary + name)) << name;
        DocumentService::OpenRequest request;
        request.name = name;
        DocumentOpenResult opened = DocumentService::OpenFile(temporary + name, request);
        EXPECT_TRUE(opened.document) << name << ": " << opened.reason;
    }
    EXPECT_TRUE(m_harness.alerts().empty());
    // Nothing new went into Documents: the untitled files wait for Save As.
    EXPECT_EQ(tree(), (std::set<std::string> { "Documents/" }));
}

TEST_F(BrowserFileOperationsTest, AnUntitledFileOpenInAnEditorIsNotReplacedUnderIt)
{
    start();
    RootViewController& screen = documents();
    screen.createNewDocument();
    SpreadSheetObject* first = RootViewController::openSheet();
    ASSERT_TRUE(first);
    const std::string temporary = m_root + "/tmp";
    const auto size = fs::file_size(temporary + "/Untitled.docx");
    // Six bytes are added to tell the files apart: a size of exactly six more at the end proves
    // that the file was neither rewritten nor cut.
    std::ofstream(temporary + "/Untitled.docx", std::ios::app) << "marker";
    // Still open (the pad keeps it while the next one opens).
    screen.createAndOpenSheet(nullptr, kFileTypeDOCX);
    EXPECT_EQ(fs::file_size(temporary + "/Untitled.docx"), size + 6);
    EXPECT_TRUE(fs::exists(temporary + "/Untitled2.docx"));
}

TEST_F(BrowserFileOperationsTest, NameAlertsAndTheirTags)
{
    // The tag tables are inverse on the codes they list.
    for (int32_t type : { 0, 4, 5, 6, 9, 10, 11, 12, 13, 14 }) {
        EXPECT_EQ(RootViewController::fileTypeFromTag(RootViewController::tagFromFileType(type)), type);
        EXPECT_EQ(
            RootViewController::fileTypeFromAlreadyExistsTag(RootViewController::alreadyExistsTagFromFileType(type)),
            type);
    }
    // Codes and tags outside the tables have fallbacks: type 77 becomes tag 2 or 4, and tag 99
    // becomes no type in one table and DOC in the other.
    EXPECT_EQ(RootViewController::tagFromFileType(77), 2);
    EXPECT_EQ(RootViewController::alreadyExistsTagFromFileType(77), 4);
    EXPECT_EQ(RootViewController::fileTypeFromTag(99), kFileTypeNone);
    EXPECT_EQ(RootViewController::fileTypeFromAlreadyExistsTag(99), kFileTypeDOC);
    file("Taken.docx");
    start();
    RootViewController& screen = documents();
    const std::set<std::string> elsewhere = outside();
    // Tag 4 at the already-exists path asks for a DOC name.
    static const std::string kOK = "OK";
    // The warning is shown by hand with its tag, and the tap on OK then has to lead to the name
    // alert. The tag alone carries the file type from one alert to the next.
    screen.showAlert(UIAlertView::alertWithTitle("Warning", "", nullptr, &kOK, {}), 4);
    ASSERT_TRUE(m_harness.tapAlertButton(0));
    ASSERT_EQ(m_harness.alerts().size(), 1u);
    EXPECT_EQ(lastAlertTitle(), "New Document");
    // The name given there makes a DOC.
    RootViewController::setOpenSheet(nullptr);
    ASSERT_TRUE(m_harness.typeIntoAlertField(0, "Older"));
    ASSERT_TRUE(m_harness.tapAlertButton(1));
    m_harness.advance(0.5);
    EXPECT_TRUE(fs::is_regular_file(m_documents + "/Older.doc"));
    // Whatever opening the new file may have brought up is cleared, since the steps below look at
    // the last alert.
    while (!m_harness.alerts().empty())
        m_harness.alerts().back()->dismiss();
    // Removed so that the exact set at the end holds just the two .docx files.
    fs::remove(m_documents + "/Older.doc");
    RootViewController::setOpenSheet(nullptr);
    // A taken name: the exists warning, then the name asked for again.
    screen.addSheetWithType(kFileTypeDOCX);
    ASSERT_TRUE(m_harness.typeIntoAlertField(0, "Taken"));
    ASSERT_TRUE(m_harness.tapAlertButton(1));
    EXPECT_EQ(
        m_harness.alerts().back()->message(), "A file with that name already exists. Please choose another name.");
    ASSERT_TRUE(m_harness.tapAlertButton(0));
    EXPECT_EQ(lastAlertTitle(), "New Document");
    ASSERT_TRUE(m_harness.typeIntoAlertField(0, "Fresh"));
    ASSERT_TRUE(m_harness.tapAlertButton(1));
    // The type survived the detour over the warning: the second name also became a .docx, and the
    // next line shows that the taken file was not written over.
    EXPECT_TRUE(fs::exists(m_documents + "/Fresh.docx"));
    EXPECT_EQ(read("Taken.docx"), "x");
    // A name that climbs out is refused and nothing is written.
    RootViewController::setOpenSheet(nullptr);
    // Refused by the return value alone; the two sets below confirm that neither call left a file
    // inside or outside Documents.
    EXPECT_FALSE(screen.createAndOpenSheet(String::Create(u"../../escape").get(), kFileTypeDOCX));
    EXPECT_FALSE(screen.createAndOpenSheet(String::Create(u"").get(), kFileTypeDOCX));
    EXPECT_EQ(outside(), elsewhere);
    EXPECT_EQ(tree(), (std::set<std::string> { "Documents/", "Documents/Fresh.docx", "Documents/Taken.docx" }));
}

// New documents under names a person may type: those that cannot be a
// file's name of its own here are refused with a warning and make nothing;
// a name too long once its extension is on fails the write and leaves no
// part of it; the rest are made as typed, nothing outside Documents.
TEST_F(BrowserFileOperationsTest, NewDocumentNames)
{
    file("Plan.docx", "upper");
    start();
    RootViewController& screen = documents();
    const std::set<std::string> elsewhere = outside();
    struct Case {
        std::u16string name;
        bool made;
    };
    // 251 letters pass as a name, but with ".docx" they make 256 bytes, one too many, so that case
    // fails only when the file is written. The lone surrogate has no UTF-8 form. "plan" is made
    // beside Plan.docx: unlike a new folder's name, a file's is compared with regard to case.
    const Case cases[] = {
        { u"", false },
        { u".", false },
        { u"..", false },
        { u"a/../../b", false },
        { u".autosaved.x", false },
        { u"._1_x", false },
        { std::u16string(1000, u'n'), false },
        { std::u16string(u"lone \xD800 half"), false },
        { std::u16string(251, u'n'), false },
        { u" ", true },
        { u".hidden", true },
        { u"\u202Eevil", true },
        { u"plan", true },
    };
    for (const Case& c : cases) {
        const std::string shown = String::Create(c.name)->UTF8();
        SCOPED_TRACE(c.name.size() > 40 ? std::to_string(c.name.size()) + " characters" : shown);
        // Cleared for each case, so that the sheet opened by the one before has no say in this
        // one.
        RootViewController::setOpenSheet(nullptr);
        const std::set<std::string> before = tree();
        EXPECT_EQ(screen.createAndOpenSheet(String::Create(c.name).get(), kFileTypeDOCX), c.made);
        m_harness.advance(0.5);
        if (c.made) {
            EXPECT_TRUE(fs::is_regular_file(m_documents + "/" + shown + ".docx"));
            EXPECT_EQ(tree().size(), before.size() + 1);
            EXPECT_TRUE(m_harness.alerts().empty()) << lastAlertTitle();
        } else {
            EXPECT_EQ(lastAlertTitle(), "Warning");
            // The unchanged tree covers the write that failed too: no part of the long name's file
            // is left.
            EXPECT_EQ(tree(), before);
        }
        while (!m_harness.alerts().empty())
            m_harness.alerts().back()->dismiss();
        // A file that was made opens on top of the browser, so the test goes back to it before the
        // next case. Four attempts are the limit, so a pop without effect cannot hang the test.
        for (int i = 0; i < 4 && m_navigation->topViewController() != &screen; ++i) {
            m_navigation->popViewControllerAnimated(false);
            m_harness.advance(1);
        }
    }
    // The original still has its content, so making plan.docx did not write through to Plan.docx.
    EXPECT_EQ(read("Plan.docx"), "upper");
    EXPECT_EQ(outside(), elsewhere);
    RootViewController::setOpenSheet(nullptr);
}

TEST_F(BrowserFileOperationsTest, BlankFilesForOtherApps)
{
    start();
    // The first name has its extension in capitals, so the kind has to be recognised whatever the
    // case.
    for (const char16_t* name : { u"/Documents/a.XLSX", u"/Documents/b.xls", u"/Documents/c.doc", u"/Documents/d.docx",
             u"/Documents/e.ppt", u"/Documents/f.pptx" })
        EXPECT_TRUE(RootViewController::CreateBlankOfficeFile(*String::Create(name))) << String::Create(name)->UTF8();
    EXPECT_FALSE(RootViewController::CreateBlankOfficeFile(*String::Create(u"/Documents/g.txt")));
    EXPECT_FALSE(RootViewController::CreateBlankOfficeFile(*String::Create(u"/Documents/noextension")));
    // Six files and the Documents folder itself; the two refused names left nothing.
    EXPECT_EQ(tree().size(), 7u);
    EXPECT_EQ(FirstSheetName()->UTF8(), "Sheet1");
}

// The pad's detail pane: its three new-file tiles reach the browser on
// top of the master pane, and the new file opens in the pane.
TEST(BrowserFileOperationsPad, TheDetailPanesTilesMakeAndOpenNewFiles)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    auto oldSink = SetContainerLogSink([](const std::string&) {});
    char pattern[] = "/tmp/kelmo-browser-pad-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string scratch = pattern;
    {
        ContainerError error;
        std::unique_ptr<SecureContainer> container
            = SecureContainer::Open(scratch + "/root", harness.runLoop(), &error);
        ASSERT_TRUE(container) << error.message;
        OfficeFileManager::SetDefaultContainerRoot(container->root());
        RootViewController::setOpenSheet(nullptr);
        auto delegate = std::make_unique<SpreadSheetAppDelegate>(*container, harness.runLoop());
        browser_test::GuideCopiedBefore();
        // The shell is built before launch() runs, because the callback set next passes the
        // authorisation on to its master view controller.
        delegate->launchPadShell(harness.window());
        delegate->onListLoaded = [&delegate] { delegate->masterViewController()->userWasAuthorised(); };
        delegate->launch();
        harness.advance(0.5);
        DetailViewController2& detail = *delegate->detailViewController();
        const std::string temporary = container->root().hostPath() + "/tmp";
        detail.createNewSpreadsheetAction();
        harness.advance(1);
        // The new file lies in tmp and not in Documents, the same as when the browser itself makes
        // one.
        EXPECT_TRUE(fs::exists(temporary + "/Untitled.xlsx"));
        EXPECT_TRUE(detail.openDocument());
        EXPECT_TRUE(harness.alerts().empty());
        RootViewController::setOpenSheet(nullptr);
        // The window lets go of the shell and the loop runs on for a second while the delegate and
        // the container still exist, so work left over from closing finds them alive.
        harness.window().setRootViewController(nullptr);
        harness.advance(1);
    }
    RootViewController::setOpenSheet(nullptr);
    SetContainerLogSink(oldSink);
    fs::remove_all(scratch);
}

} // namespace
