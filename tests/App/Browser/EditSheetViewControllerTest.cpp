// A file's Info panel over a real container, reached through the browser's
// detail button: which actions it offers, Set Password on corpus DOC and
// XLS files (the file read back protected by the app's own readers, no
// plain copy of its text left anywhere in the container, a mismatch or a
// refused password saving nothing, a failed save told), the rename rules,
// secure mail to the container's providers and Open In under the
// data-leakage policy.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Browser/DesktopApplications.h"
#include "App/Classes/UI/Browser/EditFileVersionsViewController.h"
#include "App/Classes/UI/Browser/EditSheetViewController.h"
#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "CorpusSupport.h"

#include "Platform/Container/ContainerLog.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, with no failure raised, so the tests that
// compare contents notice a missing file by its bytes not matching.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Little-endian, and for ASCII alone: each byte is followed by a zero, so "ab" becomes the four
// bytes a, 0, b, 0.
std::string Utf16(const std::string& ascii)
{
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// The container is opened in SetUp, but the delegate and the browser are built at the first info()
// call. A test can therefore place files and container.json beforehand and have them there at
// launch.
class EditSheetViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The container's log is silenced for the test. The former sink is kept because the
        // setting outlives the fixture and TearDown has to put it back.
        m_oldSink = SetContainerLogSink([](const std::string&) {});
        char pattern[] = "/tmp/kelmo-info-panel-XXXXXX";
        // mkdtemp writes the final name over the X's, which is why pattern is a writable array and
        // not a pointer to a literal.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        // The desktop's own applications stay out of these checks.
        for (const char* key : { "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME" }) {
            const char* old = std::getenv(key);
            // The old value is copied before setenv, which may invalidate the pointer getenv
            // returned. An empty optional records that the variable was not set, which differs
            // from set but empty.
            m_savedEnvironment.emplace_back(key, old ? std::optional<std::string>(old) : std::nullopt);
            ::setenv(key, (m_scratch + "/no-desktop").c_str(), 1);
        }
        open(m_scratch + "/root");
    }
    // Also called by the test with the small disk, after it has closed the first container. The
    // ASSERT leaves this helper and not the test that called it.
    void open(const std::string& rootPath)
    {
        ContainerError error;
        m_container = SecureContainer::Open(rootPath, m_harness.runLoop(), &error);
        ASSERT_TRUE(m_container) << error.message;
        m_root = m_container->root().hostPath();
        m_documents = m_root + "/Documents";
        // The default root is static state, so it has to be set again for each container opened,
        // or paths such as /Documents/x would go on resolving against the former one.
        OfficeFileManager::SetDefaultContainerRoot(m_container->root());
        fs::create_directories(m_documents);
    }
    void TearDown() override
    {
        for (const auto& [key, value] : m_savedEnvironment)
            value ? ::setenv(key.c_str(), value->c_str(), 1) : ::unsetenv(key.c_str());
        // The container is closed before its folder is deleted.
        shutdown();
        SetContainerLogSink(m_oldSink);
        fs::remove_all(m_scratch);
    }
    // Screens go first, then the delegate, which was built on a reference to the container, then
    // the container itself. A second call finds null pointers and does no harm, so a test may call
    // it before TearDown does.
    void shutdown()
    {
        m_navigation = nullptr;
        m_browser = nullptr;
        m_harness.window().setRootViewController(nullptr);
        m_delegate.reset();
        m_container.reset();
        // The open sheet is static and would otherwise carry over into the next test.
        RootViewController::setOpenSheet(nullptr);
    }
    // Writes straight to the host path, past the container's own classes, and replaces a file of
    // the same name. The default content serves tests where the name alone matters.
    void file(const std::string& name, const std::string& bytes = "x")
    {
        std::ofstream(m_documents + "/" + name, std::ios::binary) << bytes;
    }
    // copy_file throws when the target exists, so each name can be placed once per test.
    void corpus(const char* relative, const std::string& name)
    {
        fs::copy_file(test::CorpusRoot() / relative, m_documents + "/" + name);
    }
    // The stream is a temporary, closed at the end of the statement, so the configuration is
    // complete on disk before the next call reads it. Tests rewrite it while a panel is open and
    // expect the panel's next action to follow the new one.
    void configure(const std::string& json) { std::ofstream(m_root + "/container.json") << json; }
    void start()
    {
        // The callback that authorises the browser has to be in place before launch(), since the
        // list may be loaded while the harness advances. Without it the files screen is not pushed
        // with an authorised browser.
        m_delegate = std::make_unique<SpreadSheetAppDelegate>(*m_container, m_harness.runLoop());
        m_browser = RootViewController::initWithNibName();
        m_navigation = BaseNavigationController::controllerWithRootViewController(*m_browser);
        m_harness.window().setRootViewController(m_navigation.get());
        m_delegate->onListLoaded = [this] { m_browser->userWasAuthorised(); };
        ContainerError error;
        ASSERT_TRUE(m_container->startBus(&error)) << error.message;
        m_delegate->launch();
        m_harness.advance(0.1);
        ASSERT_TRUE(m_delegate->isAuthorised());
        m_browser->pushTopLevelFilesAnimated(false);
        m_harness.advance(0.5);
    }
    // Valid while a RootViewController is on top, as the cast's result is dereferenced unchecked.
    // info() pops other screens before it calls this.
    RootViewController& browser() { return *dynamic_cast<RootViewController*>(m_navigation->topViewController()); }
    // The detail button of the row showing name, then the panel it pushed.
    EditSheetViewController* info(const std::string& name)
    {
        if (!m_delegate)
            start();
        // An earlier panel or versions screen may still be on the stack. It is popped, so callers
        // must not use an old panel pointer after the next info().
        while (!dynamic_cast<RootViewController*>(m_navigation->topViewController()))
            m_navigation->popViewControllerAnimated(false);
        RootViewController& screen = browser();
        // Tests add and rename files behind the browser's back, so the rows are read afresh before
        // the search.
        screen.reloadData();
        UITableView& table = *screen.myTableView();
        for (long s = 0; s < screen.numberOfSectionsInTableView(table); ++s)
            for (long r = 0; r < screen.numberOfRowsInSection(table, s); ++r)
                if (SpreadSheetObject* entry = screen.sheetFromIndexPath({ s, r });
                    entry && entry->name && entry->name->UTF8() == name) {
                    // The match is exact and case-sensitive on the shown name, which has no
                    // extension: "Budget" finds Budget.xlsx, and "other" does not find Other.xlsx.
                    // The first matching row wins.
                    screen.accessoryButtonTappedForRowWithIndexPath(table, { s, r });
                    m_harness.advance(1);
                    // Null if the button pushed something else, hence the ASSERT_TRUE(panel) after
                    // the calls.
                    return dynamic_cast<EditSheetViewController*>(m_navigation->topViewController());
                }
        // ADD_FAILURE and not FAIL, because FAIL returns without a value and this method has to
        // return a pointer.
        ADD_FAILURE() << "no row " << name;
        return nullptr;
    }
    // The newest alert may already have been dismissed, since the harness keeps its list. Callers
    // check isVisible() or go through alertTag().
    UIAlertView* alert() { return m_harness.alerts().empty() ? nullptr : m_harness.alerts().back().get(); }
    // -1 stands for no alert on screen, whether none was shown yet or the last one was dismissed.
    long alertTag()
    {
        UIAlertView* shown = alert();
        return shown && shown->isVisible() ? shown->tag() : -1;
    }
    // Types into the newest alert's field and presses OK (1) or Cancel (0).
    void answer(const std::string& text, long button = 1)
    {
        UIAlertView* shown = alert();
        ASSERT_TRUE(shown && UITextAlert::textField(*shown));
        UITextAlert::textField(*shown)->setText(String::CreateFromUTF8Lossy(text)->Str());
        // The tap can bring up the next alert of a sequence at once, so callers read alertTag()
        // again after each answer.
        ASSERT_TRUE(m_harness.tapAlertButton(button));
    }
    // Returns the bytes themselves, so comparing two results compares the whole files.
    std::string sha(const std::string& relative) { return ReadAll(m_documents + "/" + relative); }
    // Whether the file now asks for a password, and whether it opens with
    // this one.
    void expectProtected(const std::string& name, const std::string& password)
    {
        Ref<SpreadSheetObject> entry
            = SpreadSheetObject::entryForPath(*String::CreateFromUTF8Lossy("/Documents/" + name));
        bool asynchronous = false, required = false;
        // Failing to load is not enough: required must be set too, which tells a file that asks
        // for its password from one that fails for another reason. The second load then has to
        // succeed with the password given.
        EXPECT_FALSE(entry->load(true, &asynchronous, &required)) << name << " opens without a password";
        EXPECT_TRUE(required);
        entry->password = String::CreateFromUTF8Lossy(password);
        EXPECT_TRUE(entry->load(true, &asynchronous, &required)) << entry->lastFailure();
        entry->unLoad();
    }
    void expectOpensWithoutPassword(const std::string& name)
    {
        Ref<SpreadSheetObject> entry
            = SpreadSheetObject::entryForPath(*String::CreateFromUTF8Lossy("/Documents/" + name));
        bool asynchronous = false, required = false;
        EXPECT_TRUE(entry->load(true, &asynchronous, &required)) << entry->lastFailure();
        EXPECT_FALSE(required);
        entry->unLoad();
    }
    // Every file under the container root that holds the word in 8-bit
    // or UTF-16 form.
    std::vector<std::string> holding(const std::string& word)
    {
        // The search covers whatever lies under the root, so kept versions, temporary files and
        // the outbox count as well as the document. It matches raw bytes: text that is compressed
        // or split in storage is not found, so a test should first show that its word is found in
        // the plain file.
        std::vector<std::string> out;
        for (const auto& item : fs::recursive_directory_iterator(m_root)) {
            if (!item.is_regular_file())
                continue;
            const std::string bytes = ReadAll(item.path());
            if (bytes.find(word) != std::string::npos || bytes.find(Utf16(word)) != std::string::npos)
                out.push_back(fs::relative(item.path(), m_root).string());
        }
        return out;
    }
    std::vector<std::string> outbox()
    {
        std::vector<std::string> out;
        // The folder may not exist before the first message is written, and directory_iterator
        // would throw on a missing one.
        if (fs::exists(m_root + "/Outbox"))
            for (const auto& item : fs::directory_iterator(m_root + "/Outbox"))
                if (item.is_regular_file())
                    out.push_back(item.path().string());
        return out;
    }
    // The bus answers on its own thread: polled in real time, generously.
    void waitForOutbox(size_t count)
    {
        // At most 1000 rounds of 10 ms, about ten seconds. Running out of time is not reported
        // here, so the caller has to check the count afterwards.
        for (int i = 0; i < 1000 && outbox().size() < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            m_harness.advance(0);
        }
    }
    // For a file without a password. On a protected one the first alert asks for the existing
    // password and the first ASSERT stops the helper.
    void setNewPassword(EditSheetViewController& panel, const std::string& password)
    {
        panel.setPassword();
        ASSERT_EQ(alertTag(), EditSheetViewController::kNewPasswordTag);
        answer(password);
        ASSERT_EQ(alertTag(), EditSheetViewController::kConfirmPasswordTag);
        answer(password);
    }

    // Members are destroyed in reverse order, so the harness, whose run loop the container and the
    // delegate were given, goes last.
    UITestHarness m_harness;
    std::string m_scratch, m_root, m_documents;
    std::unique_ptr<SecureContainer> m_container;
    std::unique_ptr<SpreadSheetAppDelegate> m_delegate;
    RefPtr<RootViewController> m_browser;
    RefPtr<BaseNavigationController> m_navigation;
    std::function<void(const std::string&)> m_oldSink;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_savedEnvironment;
};

// Upper-case Budget.XLS stands in the table to show that the type does not depend on the case of
// the extension.
TEST_F(EditSheetViewControllerTest, OffersByTypeAndTheHeader)
{
    const struct {
        const char* file;
        bool password, versions;
    } cases[] = {
        { "report.doc", true, true },
        { "Budget.XLS", true, true },
        { "Plan.docx", false, true },
        { "Sums.xlsx", false, true },
        { "Deck.ppt", false, true },
        { "Show.pptx", false, true },
        { "Manual.pdf", false, false },
    };
    for (const auto& c : cases)
        file(c.file);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Rows show the name without its extension, so "Budget.XLS" is looked up as "Budget".
        const std::string shown = fs::path(c.file).stem().string();
        EditSheetViewController* panel = info(shown);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->title, "Info");
        // The button on screen and the panel's own answer are checked separately, so the two
        // cannot drift apart.
        EXPECT_EQ(bool(panel->view()->viewWithTag(EditSheetViewController::kPasswordButtonTag)), c.password);
        EXPECT_EQ(panel->offersSetPassword(), c.password);
        // The versions row is the table's one section. For a PDF the table has no section at all.
        EXPECT_EQ(panel->numberOfSectionsInTableView(panel->tableView()), c.versions ? 1 : 0);
        EXPECT_TRUE(panel->view()->viewWithTag(EditSheetViewController::kRenameButtonTag));
        EXPECT_TRUE(panel->view()->viewWithTag(EditSheetViewController::kEmailButtonTag));
        // Copy stays hidden where folders are shown.
        EXPECT_FALSE(panel->view()->viewWithTag(EditSheetViewController::kCopyButtonTag));
        auto* name = dynamic_cast<UILabel*>(panel->view()->viewWithTag(EditSheetViewController::kNameLabelTag));
        ASSERT_TRUE(name);
        // Unlike the row in the browser, the label has the extension too.
        EXPECT_EQ(String::Create(name->text())->UTF8(), c.file);
        EXPECT_TRUE(panel->view()->viewWithTag(EditSheetViewController::kBusyTag)->isHidden());
    }
    // The versions row opens the versions screen of the entry.
    EditSheetViewController* panel = info("Plan");
    ASSERT_TRUE(panel);
    panel->didSelectRowAtIndexPath(panel->tableView(), { 0, 0 });
    m_harness.advance(1);
    auto* versions = dynamic_cast<EditFileVersionsViewController*>(m_navigation->topViewController());
    ASSERT_TRUE(versions);
    EXPECT_EQ(versions->sheet->filename->UTF8(), "/Documents/Plan.docx");
}

// The headline on a DOC and an XLS file: protected with "s3cret", no plain
// copy of the text left in the container (the version the save kept is
// removed), then the protection taken off again with an empty password.
TEST_F(EditSheetViewControllerTest, SetPasswordProtectsAndLeavesNoPlainCopy)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const struct {
        const char* corpusFile;
        const char* name;
        // Has to be plain ASCII, since holding() builds the UTF-16 form with Utf16(). A fragment
        // of a longer word will do.
        const char* word;
    } cases[] = {
        // A word of the body only: the title in the summary streams (which
        // RC4 leaves readable, as the format has it) holds others.
        { "poi/document/Bug28627.doc", "report.doc", "paragraph" },
        { "poi/hpsf/TestUnicode.xls", "Budget.xls", "berschriften" },
    };
    for (const auto& c : cases)
        corpus(c.corpusFile, c.name);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shown = fs::path(c.name).stem().string();
        // Shows that the search can find the word in this file. Without it, the empty result after
        // the save would prove nothing.
        ASSERT_FALSE(holding(c.word).empty());
        EditSheetViewController* panel = info(shown);
        ASSERT_TRUE(panel);
        setNewPassword(*panel, "s3cret");
        EXPECT_TRUE(panel->lastPasswordSaveSucceeded());
        // The streamed part is evaluated only when the check fails, and then an alert is visible,
        // so alert() is not null there.
        EXPECT_EQ(alertTag(), -1) << alert()->title();
        expectProtected(c.name, "s3cret");
        // Compared with an empty vector instead of calling empty(), so that a failure prints the
        // paths that still hold the word.
        EXPECT_EQ(holding(c.word), std::vector<std::string>());
        // The decrypted document must not stay loaded in the panel once the save is done.
        EXPECT_FALSE(panel->sheet->isLoaded());

        // The old password, then an empty new one: plain again.
        panel->setPassword();
        ASSERT_EQ(alertTag(), EditSheetViewController::kExistingPasswordTag);
        answer("s3cret");
        ASSERT_EQ(alertTag(), EditSheetViewController::kNewPasswordTag);
        answer("");
        ASSERT_EQ(alertTag(), EditSheetViewController::kConfirmPasswordTag);
        // Both prompts take an empty answer, and the matching pair means that the protection is
        // removed.
        answer("");
        expectOpensWithoutPassword(c.name);
        // The word is readable again, so its absence before came from the encryption and not from
        // lost text.
        EXPECT_FALSE(holding(c.word).empty());
    }
}

// A wrong existing password asks again under tag 6 however often it is
// wrong; cancel ends it, the file untouched. A mismatched confirmation,
// a password the formats cannot keep and a file an editor holds save
// nothing.
TEST_F(EditSheetViewControllerTest, PromptSequencesAndRefusalsSaveNothing)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    corpus("poi/hpsf/TestUnicode.xls", "Locked.xls");
    corpus("poi/document/Bug28627.doc", "report.doc");
    EditSheetViewController* panel = info("Locked");
    ASSERT_TRUE(panel);
    setNewPassword(*panel, "freedom");
    expectProtected("Locked.xls", "freedom");
    // Taken after the first protection. The hundred wrong answers and the cancel must leave
    // exactly these bytes.
    const std::string locked = sha("Locked.xls");
    panel->setPassword();
    ASSERT_EQ(alertTag(), EditSheetViewController::kExistingPasswordTag);
    answer("wrong");
    // The first wrong answer moves from the existing-password tag to the wrong-password tag, and
    // later ones stay there.
    ASSERT_EQ(alertTag(), EditSheetViewController::kWrongPasswordTag) << panel->sheet->lastFailure();
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(alertTag(), EditSheetViewController::kWrongPasswordTag) << i;
        answer("wrong" + std::to_string(i));
    }
    ASSERT_EQ(alertTag(), EditSheetViewController::kWrongPasswordTag);
    // Button 0 is Cancel, so the empty text is not tried as a password.
    answer("", 0);
    EXPECT_EQ(alertTag(), -1);
    EXPECT_FALSE(panel->sheet->isLoaded());
    EXPECT_EQ(sha("Locked.xls"), locked);
    // The right one leads to the new password, then to its confirmation.
    panel->setPassword();
    // After a cancel the sequence starts over, so this answers the existing-password prompt and
    // not the one for a wrong password.
    answer("freedom");
    ASSERT_EQ(alertTag(), EditSheetViewController::kNewPasswordTag);
    // Five characters in eight UTF-8 bytes, one of two bytes and one of three, to show that
    // passwords beyond ASCII survive the save and the reading back.
    answer("n\xC3\xA9w-\xE2\x82\xAC");
    ASSERT_EQ(alertTag(), EditSheetViewController::kConfirmPasswordTag);
    answer("n\xC3\xA9w-\xE2\x82\xAC");
    expectProtected("Locked.xls", "n\xC3\xA9w-\xE2\x82\xAC");

    panel = info("report");
    ASSERT_TRUE(panel);
    const std::string plain = sha("report.doc");
    // 256 characters is one more than the longest password taken below. The entry with a zero byte
    // is built with an explicit length of 3, as the literal alone would end after its first
    // letter.
    const struct {
        std::string first, second;
        const char* title;
    } refused[] = {
        { "s3cret", "s3cre7", "Passwords do not match" },
        { std::string(256, 'p'), std::string(256, 'p'), "Set Password" },
        { std::string(300, 'q'), std::string(300, 'q'), "Set Password" },
        { std::string("a\0b", 3), std::string("a\0b", 3), "Set Password" },
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.first.size());
        panel->setPassword();
        ASSERT_EQ(alertTag(), EditSheetViewController::kNewPasswordTag);
        answer(r.first);
        // A refusal may come after the first answer or after the confirmation. The second answer
        // is given only if it is asked for, and the final alert is checked either way.
        if (alertTag() == EditSheetViewController::kConfirmPasswordTag)
            answer(r.second);
        ASSERT_TRUE(alert() && alert()->isVisible());
        EXPECT_EQ(alert()->title(), r.title);
        // The alert is dismissed so that the next round's tag comes from its own prompt.
        ASSERT_TRUE(m_harness.tapAlertButton(0));
        EXPECT_EQ(sha("report.doc"), plain);
        EXPECT_FALSE(panel->sheet->isLoaded());
    }
    // The longest password the formats keep is taken.
    setNewPassword(*panel, std::string(255, 'k'));
    expectProtected("report.doc", std::string(255, 'k'));

    // Open in an editor: refused at once.
    RootViewController::setOpenSheet(panel->sheet.get());
    // The panel's own entry is registered as the open one, so the refusal has to come before any
    // prompt.
    panel->setPassword();
    ASSERT_TRUE(alert() && alert()->isVisible());
    EXPECT_EQ(alert()->title(), "Cannot Set Password");
    // The setting holds a raw pointer to the panel's entry and is cleared while that entry still
    // exists.
    RootViewController::setOpenSheet(nullptr);
}

// A file that is no DOC under a .doc name ends the flow without a prompt.
TEST_F(EditSheetViewControllerTest, NotADocUnderADocName)
{
    file("fake.doc", "this is plain text, not a compound file");
    EditSheetViewController* panel = info("fake");
    ASSERT_TRUE(panel);
    panel->setPassword();
    // -1 rules out an error alert as well as a password prompt.
    EXPECT_EQ(alertTag(), -1);
    EXPECT_EQ(ReadAll(m_documents + "/fake.doc"), "this is plain text, not a compound file");
}

// A save that cannot be written (the container's disk is full) says so
// and leaves the file as it was. Needs the right to mount.
TEST_F(EditSheetViewControllerTest, AFailedSaveIsToldAndChangesNothing)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const std::string mountPoint = m_scratch + "/small";
    fs::create_directories(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=512k") != 0)
        GTEST_SKIP() << "no right to mount a small file system here";
    // A destructor does the unmounting, so it also happens when an ASSERT leaves the test early.
    // It runs before TearDown deletes the scratch folder.
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount(at.c_str()); }
    } unmount { mountPoint };
    // The container from SetUp is closed before the second opens. From here m_root, m_documents
    // and the default root point into the small file system.
    m_container.reset();
    open(mountPoint + "/root");
    corpus("poi/document/Bug28627.doc", "report.doc");
    {
        // The rest of the room taken.
        std::ofstream filler(m_root + "/filler", std::ios::binary);
        // Blocks are written until the stream fails. The document has to be copied in before this,
        // as no room is left for it afterwards.
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size()))
            ;
    }
    const std::string before = sha("report.doc");
    EditSheetViewController* panel = info("report");
    ASSERT_TRUE(panel);
    setNewPassword(*panel, "s3cret");
    EXPECT_FALSE(panel->lastPasswordSaveSucceeded());
    ASSERT_TRUE(alert() && alert()->isVisible());
    EXPECT_EQ(alert()->title(), "Save Failed");
    EXPECT_EQ(sha("report.doc"), before);
    // The entry must not hold on to a password that the file on disk does not have. Null and empty
    // both count as none.
    EXPECT_FALSE(panel->sheet->password && !panel->sheet->password->IsEmpty());
    m_harness.tapAlertButton(0);
    // Closed here and not in TearDown, because the unmount runs at the end of this body and a file
    // system with open files cannot be unmounted.
    shutdown();
}

TEST_F(EditSheetViewControllerTest, RenameRules)
{
    file("Budget.xlsx", "budget");
    file("Other.xlsx", "other");
    file("Plan.docx", "plan");
    // Leaves a version beside the document, named ._1_Budget.xlsx, so that the rename below has
    // something to carry along.
    ASSERT_TRUE(SpreadSheetObject::entryForPath(*String::Create(u"/Documents/Budget.xlsx"))
                    ->addFileVersion(*String::Create(u"/Documents/Budget.xlsx")));
    EditSheetViewController* panel = info("Budget");
    ASSERT_TRUE(panel);

    // Refused names: told, nothing moved.
    const std::string refused[] = { "a/b", "?", "", ".", "..", ".autosaved.x", "._1_x", std::string(1000, 'n'),
        "abc\xE2\x80\xAEtxt.exe", "x\xE2\x81\xA7y", "a:b", "tab\tname" };
    // The list covers path separators and control characters, empty and dot names, the prefixes of
    // the app's own hidden files, excessive length, and two invisible characters that reverse the
    // direction of text and so could disguise an extension.
    for (const std::string& name : refused) {
        SCOPED_TRACE(name.substr(0, 20));
        panel->renameFile();
        ASSERT_EQ(alertTag(), EditSheetViewController::kRenameTag);
        answer(name);
        ASSERT_TRUE(alert() && alert()->isVisible());
        EXPECT_EQ(alert()->title(), "Invalid filename");
        m_harness.tapAlertButton(0);
        EXPECT_TRUE(fs::exists(m_documents + "/Budget.xlsx"));
    }
    // The same name: nothing happens, no warning, the file in place.
    panel->renameFile();
    // Names are typed without the extension, which the file keeps: "Budget" here means
    // Budget.xlsx.
    answer("Budget");
    EXPECT_EQ(alertTag(), -1);
    EXPECT_EQ(ReadAll(m_documents + "/Budget.xlsx"), "budget");
    // Another file's name: the warning, then the prompt again holding it.
    panel->renameFile();
    answer("Other");
    ASSERT_EQ(alertTag(), EditSheetViewController::kNameTakenTag);
    ASSERT_TRUE(m_harness.tapAlertButton(0));
    ASSERT_EQ(alertTag(), EditSheetViewController::kRenameTag);
    // The prompt comes back with the refused name, not the current one, so the user can amend what
    // was typed.
    EXPECT_EQ(UITextAlert::textField(*alert())->text(), u"Other");
    ASSERT_TRUE(m_harness.tapAlertButton(0));
    EXPECT_EQ(ReadAll(m_documents + "/Other.xlsx"), "other");
    EXPECT_EQ(ReadAll(m_documents + "/Budget.xlsx"), "budget");

    // Q1: the file and its version follow; the panel goes.
    panel->renameFile();
    answer("Q1");
    EXPECT_FALSE(fs::exists(m_documents + "/Budget.xlsx"));
    EXPECT_EQ(ReadAll(m_documents + "/Q1.xlsx"), "budget");
    EXPECT_TRUE(fs::exists(m_documents + "/._1_Q1.xlsx"));
    EXPECT_FALSE(fs::exists(m_documents + "/._1_Budget.xlsx"));
    // The panel describes a path that no longer exists, so a successful rename returns to the
    // browser.
    EXPECT_TRUE(dynamic_cast<RootViewController*>(m_navigation->topViewController()));

    // Names other files have but for case are other names here; a name
    // starting with a dot is a hidden file's, taken as typed.
    panel = info("Plan");
    ASSERT_TRUE(panel);
    panel->renameFile();
    answer("other");
    EXPECT_EQ(ReadAll(m_documents + "/other.docx"), "plan");
    // Found by the exact comparison in info(), though Other.xlsx is in the same list.
    panel = info("other");
    ASSERT_TRUE(panel);
    panel->renameFile();
    answer(".hidden");
    // A leading dot alone is accepted, unlike the two app prefixes refused above.
    EXPECT_EQ(ReadAll(m_documents + "/.hidden.docx"), "plan");
    EXPECT_EQ(ReadAll(m_documents + "/Other.xlsx"), "other");
}

// Copy, kept though this edition hides its button: the proposals, the
// copy made in the folder on show, a taken name refused.
TEST_F(EditSheetViewControllerTest, CopyProposalsAndTheCopy)
{
    file("Budget.xls", "budget");
    EditSheetViewController* panel = info("Budget");
    ASSERT_TRUE(panel);
    // Called directly, as there is no button to press.
    panel->copySheet();
    ASSERT_EQ(alertTag(), EditSheetViewController::kCopyNameTag);
    // The proposal takes the first free number: Copy1 now, then Copy2 once Budget-Copy1.xls
    // exists.
    EXPECT_EQ(UITextAlert::textField(*alert())->text(), u"Budget-Copy1");
    m_harness.tapAlertButton(0);
    // Created while the panel is open, so the next proposal has to look at the folder again and
    // cannot reuse the earlier answer.
    file("Budget-Copy1.xls", "first copy");
    panel->copySheet();
    EXPECT_EQ(UITextAlert::textField(*alert())->text(), u"Budget-Copy2");
    ASSERT_TRUE(m_harness.tapAlertButton(1));
    EXPECT_EQ(ReadAll(m_documents + "/Budget-Copy2.xls"), "budget");
    EXPECT_TRUE(dynamic_cast<RootViewController*>(m_navigation->topViewController()));
    // A successful copy closed the panel, so a new one is needed for the next attempt.
    panel = info("Budget");
    ASSERT_TRUE(panel);
    panel->copySheet();
    answer("Budget-Copy1");
    ASSERT_TRUE(alert() && alert()->isVisible());
    EXPECT_EQ(alert()->title(), "Warning");
    EXPECT_EQ(ReadAll(m_documents + "/Budget-Copy1.xls"), "first copy");
}

TEST_F(EditSheetViewControllerTest, SecureMailToTheContainersProviders)
{
    // The length of 20 counts each byte of the literal: 4 before the text, 14 of text with its
    // spaces, 2 after. The control bytes make it binary content, which calls for an encoded
    // attachment.
    file("Budget.xlsx", std::string("PK\x03\x04 budget bytes \x01\x02", 20));
    const std::string mailService = R"({"sendEmail":{"id":"org.kelmo.container.send-email","version":"1.0.0.0"}})";
    auto provider = [](const std::string& id, const std::string& name, const std::string& version = "1.0.0.0") {
        return R"({"id":")" + id + R"(","name":")" + name
            + R"(","inside":true,"services":[{"id":"org.kelmo.container.send-email","version":")" + version + R"("}]})";
    };
    // None: the alert, nothing written.
    configure(R"({"services":)" + mailService + R"(,"apps":[)" + provider("org.example.old", "Old", "0.9") + "]}");
    EditSheetViewController* panel = info("Budget");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->mailProviders().empty());
    panel->emailSheet();
    ASSERT_TRUE(alert() && alert()->isVisible());
    EXPECT_EQ(alert()->title(), "Unable to send to Vesk email service");
    m_harness.tapAlertButton(0);
    // Gives a message sent by mistake time to appear before the outbox is checked.
    m_harness.advance(0.5);
    EXPECT_TRUE(outbox().empty());

    // One (listed twice): sent at once, one message with the attachment.
    configure(R"({"services":)" + mailService + R"(,"apps":[)" + provider("org.kelmo.container.mail", "Secure Mail")
        + "," + provider("org.kelmo.container.mail", "Secure Mail") + "]}");
    // Two entries with the same id count as one provider, so no chooser is needed.
    ASSERT_EQ(panel->mailProviders().size(), 1u);
    panel->emailSheet();
    waitForOutbox(1);
    EXPECT_EQ(alertTag(), -1);
    ASSERT_EQ(outbox().size(), 1u);
    const std::string message = ReadAll(outbox().front());
    EXPECT_NE(message.find("Budget.xlsx"), std::string::npos);
    EXPECT_NE(message.find("Content-Transfer-Encoding: base64"), std::string::npos);

    // Two: the chooser, cancel first, then each in the container's order.
    configure(R"({"services":)" + mailService + R"(,"apps":[)" + provider("org.kelmo.container.mail", "Secure Mail")
        + "," + provider("org.example.work", "Work Mail") + "]}");
    panel->emailSheet();
    ASSERT_TRUE(alert() && alert()->isVisible());
    EXPECT_EQ(alert()->title(), "Please choose email service");
    // Cancel takes button 0, so the provider at index i is button i + 1, and tapping 1 below picks
    // Secure Mail.
    EXPECT_EQ(alert()->buttonTitles(), (std::vector<std::string> { "Cancel", "Secure Mail", "Work Mail" }));
    EXPECT_EQ(alert()->cancelButtonIndex(), 0);
    ASSERT_EQ(panel->mailProviders().size(), 2u);
    ASSERT_TRUE(m_harness.tapAlertButton(1));
    EXPECT_EQ(alertTag(), -1);
    // The count is cumulative: the first message is still in the outbox, so the second brings it
    // to 2.
    waitForOutbox(2);
    EXPECT_EQ(outbox().size(), 2u);
}

TEST_F(EditSheetViewControllerTest, OpenInUnderThePolicy)
{
    file("Budget.xlsx", "budget bytes");
    // Beside the container root and not under it, so a file found here has left the container.
    const std::string drop = m_scratch + "/outside-app";
    auto config = [&](int copyPasteOn) {
        configure(R"({"configuration":{"copyPasteOn":)" + std::to_string(copyPasteOn)
            + R"(},"apps":[{"id":"org.example.sheets","name":"Sheets","inside":false,"extensions":["xlsx"],)"
              R"("dropFolder":")"
            + drop + R"("}]})");
    };
    config(1);
    EditSheetViewController* panel = info("Budget");
    ASSERT_TRUE(panel);
    // The action and the app are offered even with copyPasteOn at 1. The refusal comes when an app
    // is chosen.
    ASSERT_TRUE(panel->offersOpenIn());
    EXPECT_EQ(panel->openInApplications(), std::vector<std::string> { "org.example.sheets" });
    panel->OpenIn();
    ASSERT_TRUE(alert() && alert()->isVisible());
    EXPECT_EQ(alert()->buttonTitles(), (std::vector<std::string> { "Cancel", "Sheets" }));
    ASSERT_TRUE(m_harness.tapAlertButton(1));
    ASSERT_TRUE(alert() && alert()->isVisible());
    EXPECT_EQ(alert()->title(), "Feature disabled");
    // Either state is accepted, as what matters is that no file arrived.
    EXPECT_TRUE(!fs::exists(drop) || fs::is_empty(drop));
    m_harness.tapAlertButton(0);

    // Without the protection the outside app gets the plain bytes.
    config(0);
    panel->OpenIn();
    ASSERT_TRUE(m_harness.tapAlertButton(1));
    ASSERT_TRUE(fs::exists(drop + "/Budget.xlsx"));
    EXPECT_EQ(ReadAll(drop + "/Budget.xlsx"), "budget bytes");

    // No app for the type: said so.
    configure(R"({"apps":[]})");
    // No desktop application can fill the gap, because SetUp pointed the desktop's folders at a
    // path that does not exist.
    panel->OpenIn();
    ASSERT_TRUE(alert() && alert()->isVisible());
    EXPECT_EQ(alert()->title(), "No app found");
}

// Exec lines become argument vectors: quotes and field codes as desktop
// entries have them, nothing a shell would read.
TEST(DesktopApplicationsTest, ExecLinesAsArgumentVectors)
{
    // A line without a field code gets the path appended, %% becomes a single percent sign, and
    // %i, %c and %k vanish. An empty vector means that nothing can be run: an unclosed quote, no
    // program before the file, or an empty line.
    const struct {
        const char* exec;
        std::vector<std::string> arguments;
    } cases[] = {
        { "viewer %f", { "viewer", "/f/x.xlsx" } },
        { "viewer --open %U --x", { "viewer", "--open", "/f/x.xlsx", "--x" } },
        { "viewer", { "viewer", "/f/x.xlsx" } },
        { R"("/opt/my app/run" "a \"b\"" %f)", { "/opt/my app/run", "a \"b\"", "/f/x.xlsx" } },
        { "run $(touch pwned) `id` ;rm %f", { "run", "$(touch", "pwned)", "`id`", ";rm", "/f/x.xlsx" } },
        { "run 100%% %i %c %k %f", { "run", "100%", "/f/x.xlsx" } },
        { R"(run "unclosed %f)", {} },
        { "%f", {} },
        { "", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(DesktopApplications::argumentsFor(c.exec, "/f/x.xlsx"), c.arguments);
    }
}

// Open In lists the desktop's applications for the file's type (the
// user's association first, hidden and other types' entries left out);
// with copyPasteOn 1 nothing is written outside the container; otherwise
// the chosen one gets the plain copy as one argument, however hostile its
// Exec line, and no shell runs.
TEST_F(EditSheetViewControllerTest, OpenInToDesktopApplications)
{
    file("Budget.xlsx", "budget bytes");
    const std::string xdg = m_scratch + "/xdg";
    fs::create_directories(xdg + "/data/applications");
    fs::create_directories(xdg + "/config");
    const std::string record = xdg + "/record.sh", out = xdg + "/argv.txt";
    // The script writes each argument on a line of its own, so the output shows exactly where one
    // argument ends and the next begins.
    std::ofstream(record) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << out << "\n";
    fs::permissions(record, fs::perms::owner_all);
    // Asked of the app itself, so the entries below match whatever type it gives an XLSX file.
    const std::string type = SpreadSheetObject::mimeTypeFromFileType(kFileTypeXLSX)->UTF8();
    auto entry = [&](const std::string& id, const std::string& body) {
        std::ofstream(xdg + "/data/applications/" + id) << "[Desktop Entry]\nType=Application\n" << body;
    };
    entry("a-sheets.desktop",
        "Name=Sheets\nMimeType=" + type + ";\nExec=" + record + " \"x;y\" $(touch " + xdg + "/pwned) %f\n");
    entry("b-hidden.desktop", "Name=Hidden\nNoDisplay=true\nMimeType=" + type + ";\nExec=true %f\n");
    entry("c-other.desktop", "Name=Other\nMimeType=text/plain;\nExec=true %f\n");
    entry("d-chosen.desktop", "Name=Chosen\nMimeType=" + type + ";\nExec=true %f\n");
    // The associated entry sorts last by file name, so it can reach the top of the list only
    // through this association.
    std::ofstream(xdg + "/config/mimeapps.list") << "[Default Applications]\n" << type << "=d-chosen.desktop;\n";
    // Restores the variables when the test body ends, which is before TearDown, so the fixture's
    // own restoring comes last. The one-byte string "\x01" marks a variable that was not set.
    struct Env {
        std::vector<std::pair<std::string, std::string>> saved;
        void set(const char* key, const std::string& value)
        {
            const char* old = std::getenv(key);
            saved.emplace_back(key, old ? old : "\x01");
            ::setenv(key, value.c_str(), 1);
        }
        ~Env()
        {
            for (const auto& [key, value] : saved)
                value == "\x01" ? ::unsetenv(key.c_str()) : ::setenv(key.c_str(), value.c_str(), 1);
        }
    } env;
    env.set("XDG_DATA_HOME", xdg + "/data");
    env.set("XDG_DATA_DIRS", xdg + "/none");
    env.set("XDG_CONFIG_HOME", xdg + "/config");
    // Set before handOverFolder() is called, so that the plain copies land in the scratch folder.
    env.set("TMPDIR", m_scratch);
    const std::string handOver = DesktopApplications::handOverFolder();
    ASSERT_FALSE(handOver.empty());
    // Exactly the owner's rights: the plain copies placed here must not be readable by other users
    // of the machine.
    EXPECT_EQ(fs::status(handOver).permissions() & fs::perms::all, fs::perms::owner_all);

    configure(R"({"configuration":{"copyPasteOn":1},"apps":[]})");
    EditSheetViewController* panel = info("Budget");
    ASSERT_TRUE(panel);
    // The prefix tells desktop entries from the apps that container.json lists by their id.
    EXPECT_EQ(panel->openInApplications(),
        (std::vector<std::string> { "desktop:d-chosen.desktop", "desktop:a-sheets.desktop" }));
    panel->OpenIn();
    ASSERT_TRUE(alert() && alert()->isVisible());
    EXPECT_EQ(alert()->buttonTitles(), (std::vector<std::string> { "Cancel", "Chosen", "Sheets" }));
    // With Cancel at 0 and Chosen at 1, button 2 is Sheets, the entry that runs the recording
    // script.
    ASSERT_TRUE(m_harness.tapAlertButton(2));
    ASSERT_TRUE(alert() && alert()->isVisible());
    EXPECT_EQ(alert()->title(), "Feature disabled");
    m_harness.tapAlertButton(0);
    // The refusal has to come before the plain copy is written, not after.
    EXPECT_TRUE(fs::is_empty(handOver));

    configure(R"({"configuration":{"copyPasteOn":0},"apps":[]})");
    panel->OpenIn();
    ASSERT_TRUE(m_harness.tapAlertButton(2));
    for (int i = 0; i < 1000 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates the output file before it writes the first line, so its existence does not
    // yet mean that the content is complete.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // "x;y" arrives without its quotes, the $(touch text is split at the space into two literal
    // arguments, and the file's path comes last as one argument.
    EXPECT_EQ(ReadAll(out), "x;y\n$(touch\n" + xdg + "/pwned)\n" + handOver + "/Budget.xlsx\n");
    EXPECT_FALSE(fs::exists(xdg + "/pwned"));
    EXPECT_EQ(ReadAll(handOver + "/Budget.xlsx"), "budget bytes");
    // The copy has to outlive the launch, since the application reads it in its own time, so it
    // stays until the folder is emptied explicitly.
    DesktopApplications::emptyHandOverFolder();
    EXPECT_TRUE(fs::is_empty(handOver));
}

} // namespace
