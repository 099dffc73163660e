// The editor base on a minimal editor of the tests' own: the load
// sequence on the harness clock, the busy screen rule, the password loop,
// "Load Failed", the display flags and geometry, popovers, semi-modal
// panels, links, and the desktop keys.

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Engine/Document/DocumentHyperlink.h"
#include "Engine/OfficeDocument/KelmoHyperlink.h"
#include "Platform/Foundation/SecretString.h"
#include "Platform/UI/UITestHarness.h"
#include "tests/App/AppTestSupport.h"
#include "tests/CorpusSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of heap bytes in use.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace kelmo {
namespace {

using apptest::S;

// Stands in for a real editor. Its overrides count or record the calls the base makes instead of
// doing the work, so a test can drive the base and then read what reached the subclass. Two of
// them, doCancelDocument and viewDidLoad, run the base's version first, because the tests also
// depend on what that does.
class TestEditor final : public AbstractOfficeDocumentViewController, public NewNoteObjectViewControllerDelegate {
public:
    // Rises when the base calls doLoadSheet, so it stays 0 when the load ends in a password prompt
    // or a failure alert.
    int loads = 0;
    int autosaveStarts = 0;
    int closes = 0;
    int cancels = 0;
    double loadedAt = -1;
    // Keyed by operation name. Reading a missing name through the index operator adds it with a
    // count of 0, which leaves sums over the map unchanged.
    std::map<std::string, int> reached;
    // Set by editorFind and cleared by editorCloseFindBar, so Escape has something to close
    // exactly once after each find.
    bool findBarOpen = false;
    std::vector<double> zooms;

    UIView* toolBarView() override { return nullptr; }
    void closeSheet() override { ++closes; }
    void hideKeyboard() override { }
    void markClean() override { }
    void saveWithDelay() override { }
    void doLoadSheet() override
    {
        // Reads no file here. The first load test still finds the sheet loaded afterwards, so
        // reading it is the base's work and this call is the notice to the subclass.
        ++loads;
        loadedAt = UIApplication::now();
    }
    void StartAutoSaveTimer() override { ++autosaveStarts; }
    void doCancelDocument() override
    {
        // The base goes first. It drops the entry's password and stops a pending load timer, and
        // tests check both after a cancel.
        AbstractOfficeDocumentViewController::doCancelDocument();
        ++cancels;
    }
    void viewDidLoad() override
    {
        AbstractOfficeDocumentViewController::viewDidLoad();
        // The base is given no pointer to this screen, so the tag is what ties the two together,
        // and busy() looks it up the same way. It starts hidden, so a visible screen in a test
        // means the base showed it.
        Ref<ActivityScreen> screen = ActivityScreen::initWithFrame(view()->bounds());
        screen->setTag(kActivityScreenViewTag);
        screen->setHidden(true);
        view()->addSubview(screen);
    }
    void editorSave() override { ++reached["save"]; }
    void editorClose() override { ++reached["close"]; }
    void editorUndo() override { ++reached["undo"]; }
    void editorRedo() override { ++reached["redo"]; }
    void editorFind() override
    {
        ++reached["find"];
        findBarOpen = true;
    }
    bool editorCloseFindBar() override
    {
        // The result tells the key handler whether Escape was used up here. False lets it go on to
        // whatever else could be closed.
        if (!findBarOpen)
            return false;
        findBarOpen = false;
        ++reached["closeFind"];
        return true;
    }
    void editorCopy() override { ++reached["copy"]; }
    void editorCut() override { ++reached["cut"]; }
    void editorPaste() override { ++reached["paste"]; }
    void editorSelectAll() override { ++reached["selectAll"]; }
    // Keeps the factor and drops the point, since the wheel test checks the number of reports and
    // the direction of each.
    void editorZoomByFactor(double factor, GraphicsPoint) override { zooms.push_back(factor); }
    void fadeInDidFinish() override { fadedAt = UIApplication::now(); }
    // Stays at -1 until the fade ends. The harness clock does not go below zero, so a negative
    // value means "not finished yet".
    double fadedAt = -1;

    void imageAdded(UIImage&) override { }
    void tableChosen(const wp::TableProperties&) override { }
    void shapeChosen(KelmoObjectBase&) override { }

    // Null when no view carries the tag or when that view is of another type. Callers dereference
    // it directly, so the editor's view must have gone through viewDidLoad first.
    ActivityScreen* busy() { return dynamic_cast<ActivityScreen*>(view()->viewWithTag(kActivityScreenViewTag)); }
    using AbstractOfficeDocumentViewController::presentAlert;

private:
    // The constructor is private and editors are made through the base's create template. That
    // template needs access to the constructor, and friendship is not inherited, so it is granted
    // here.
    friend class AbstractOfficeDocumentViewController;
    TestEditor() = default;
};

// Counts the notices an editor sends its root controller. The tests expect one notice after a good
// load, but also when a password prompt or "Load Failed" is showing, so the count means "the
// attempt has reported", not "the document is open".
class RootRecorder final : public UIViewController, public OfficeDocumentRootCallbacks {
public:
    static Ref<RootRecorder> Create() { return adoptRef(new RootRecorder()); }
    int loaded = 0;
    void documentWasLoaded(SpreadSheetObject&) override { ++loaded; }
};

class EditorBaseTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kelmo-editorbase-XXXXXX";
        // mkdtemp writes the unique name over the X characters, so the pattern has to be a
        // writable array and not a string literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        // Moves the file manager's root into this test's own directory. From here
        // "/Documents/a.docx" in an entry and Host("/Documents/a.docx") name the same file. The
        // tests write into /Documents without creating it, so this step has to come before them.
        OfficeFileManager::SetDefaultRoot(m_root);
        ASSERT_TRUE(OfficeFileManager::defaultManager().IsOpen());
    }
    void TearDown() override
    {
        // Cleanup uses the overloads that report through an error code, so a missing directory or
        // a failed removal throws nothing and does not cover the test's own result.
        std::error_code ignored;
        // A test may have taken the permissions off an entry. Giving the owner full access back
        // lets remove_all enter and empty whatever is left.
        for (auto& each : std::filesystem::recursive_directory_iterator(m_root, ignored))
            ::chmod(each.path().c_str(), 0700);
        std::filesystem::remove_all(m_root, ignored);
    }
    std::string Host(const std::string& path) const { return m_root + path; }
    bool Bring(const std::string& relative, const std::string& path) const
    {
        // False covers both an absent corpus and a copy that failed. Tests ask first and skip on
        // false, and those that copy again in a loop assert it there.
        if (!test::CorpusPresent())
            return false;
        std::error_code error;
        // Overwriting lets one test put a fresh copy at the same path several times.
        return std::filesystem::copy_file(
            test::CorpusRoot() / relative, Host(path), std::filesystem::copy_options::overwrite_existing, error);
    }
    void WriteBytes(const std::string& path, size_t count) const
    {
        std::ofstream(Host(path), std::ios::binary) << std::string(count, 'x');
    }
    // A new editor over the container file, shown in the harness's window.
    Ref<TestEditor> Show(UITestHarness& harness, const std::u16string& path)
    {
        // The entry and the root controller are set before the editor goes into the window,
        // because appearing is what starts the load sequence. Advancing by 0 lets the appearance
        // happen without moving the clock, so the caller gets an editor whose load timer is set
        // but has not fired.
        Ref<TestEditor> editor = AbstractOfficeDocumentViewController::create<TestEditor>();
        editor->sheet = SpreadSheetObject::entryForPath(*S(path));
        editor->rootViewController = m_rootController.get();
        harness.window().setRootViewController(editor.get());
        harness.advance(0);
        return editor;
    }
    std::string m_root;
    // Held by the fixture for the whole test, so its count runs on across several editors. A test
    // that loops over editors has to set it back to 0 itself.
    Ref<RootRecorder> m_rootController = RootRecorder::Create();
};

// ---- Load sequence ----

TEST_F(EditorBaseTest, LoadsOnceAtTheTenthOfASecondAndNotBefore)
{
    if (!Bring("poi/document/52288.docx", "/Documents/a.docx"))
        GTEST_SKIP() << "no corpus";
    UITestHarness harness;
    Ref<TestEditor> editor = Show(harness, u"/Documents/a.docx");
    ASSERT_TRUE(editor->loadTimer());
    EXPECT_FALSE(editor->willLoadFile());
    // Compared with the harness clock, which stands still between advances, so the tolerance needs
    // to cover rounding alone.
    EXPECT_NEAR(editor->loadTimer()->FireDate() - harness.now(), 0.1, 1e-9);
    // 0.09 s is just short of the 0.1 s delay. The next step of 0.011 brings the total to 0.101,
    // just past it, so the two checks close in on the firing time from both sides.
    harness.advance(0.09);
    EXPECT_EQ(editor->loads, 0);
    EXPECT_EQ(editor->autosaveStarts, 0);
    harness.advance(0.011);
    EXPECT_EQ(editor->loads, 1);
    EXPECT_EQ(editor->autosaveStarts, 1);
    // The root controller's count comes from the same pass as the load, so a second notice for one
    // document would show here as 2.
    EXPECT_EQ(m_rootController->loaded, 1);
    EXPECT_TRUE(editor->sheet->isLoaded());
    EXPECT_TRUE(editor->busy()->isHidden());
    // A later appearance loads nothing again.
    editor->viewDidAppear(false);
    // One second is ten times the load delay, so a timer set again by the second appearance would
    // have fired by the end of it.
    harness.advance(1);
    EXPECT_EQ(editor->loads, 1);
    EXPECT_FALSE(editor->loadTimer());
}

TEST_F(EditorBaseTest, AnEntryAlreadyLoadedSchedulesNoTimer)
{
    if (!Bring("poi/document/52288.docx", "/Documents/a.docx"))
        GTEST_SKIP() << "no corpus";
    UITestHarness harness;
    // Built by hand and not with Show, because the entry has to be loaded before the editor first
    // appears.
    Ref<TestEditor> editor = AbstractOfficeDocumentViewController::create<TestEditor>();
    editor->sheet = SpreadSheetObject::entryForPath(*S(u"/Documents/a.docx"));
    bool asynchronous = false, password = false;
    ASSERT_TRUE(editor->sheet->load(true, &asynchronous, &password));
    harness.window().setRootViewController(editor.get());
    harness.advance(0);
    EXPECT_FALSE(editor->loadTimer());
    harness.advance(1);
    // Even doLoadSheet is not called in this case: the count stays 0 although the entry is loaded.
    EXPECT_EQ(editor->loads, 0);
}

TEST_F(EditorBaseTest, TheBusyScreenShowsAboveThirtyKilobytesAndForCloudEntries)
{
    // The limit is 30 * 1024 = 30720 bytes and is itself not busy, while one byte more is. The
    // third case has just 10 bytes, so its service value alone must bring the screen up.
    struct Case {
        size_t bytes;
        bool cloud;
        bool busy;
    } cases[] = { { 30720, false, false }, { 30721, false, true }, { 10, true, true } };
    for (const Case& each : cases) {
        UITestHarness harness;
        WriteBytes("/Documents/b.txt", each.bytes);
        // The service has to be on the entry before the editor appears, since the choice to show
        // the busy screen is made then. That is why Show is not used.
        Ref<TestEditor> editor = AbstractOfficeDocumentViewController::create<TestEditor>();
        editor->sheet = SpreadSheetObject::entryForPath(*S(u"/Documents/b.txt"));
        if (each.cloud)
            editor->sheet->service = S(u"cloud");
        // Stands for the editor's close button. The base turns it off while the busy screen is up,
        // and the test checks that it comes back on.
        Ref<UIBarButtonItem> item = UIBarButtonItem::itemWithTitle("Close");
        editor->navigationItem().setLeftBarButtonItem(item.get());
        harness.window().setRootViewController(editor.get());
        // The editor has appeared but its timer is still 0.1 s away, which is the moment when the
        // busy screen can be seen.
        harness.advance(0);
        EXPECT_EQ(!editor->busy()->isHidden(), each.busy) << each.bytes;
        EXPECT_EQ(editor->busy()->actionText(), each.busy ? "Opening..." : "") << each.bytes;
        EXPECT_EQ(item->isEnabled(), !each.busy) << each.bytes;
        // The timer fires here. In all three cases the screen must be hidden and the button
        // enabled again, also where neither had changed.
        harness.advance(0.1);
        EXPECT_TRUE(editor->busy()->isHidden()) << each.bytes;
        EXPECT_TRUE(item->isEnabled()) << each.bytes;
        // Takes the editor out of the window while this case's harness is still alive, before the
        // next pass builds another.
        harness.window().setRootViewController(nullptr);
    }
}

TEST_F(EditorBaseTest, PasswordTitlesInOrderUntilRightAndTheSecretIsKeptAsOne)
{
    if (!Bring("poi/document/bug53475-password-is-pass.docx", "/Documents/p.docx"))
        GTEST_SKIP() << "no corpus";
    UITestHarness harness;
    Ref<TestEditor> editor = Show(harness, u"/Documents/p.docx");
    harness.advance(0.1);
    ASSERT_EQ(harness.alerts().size(), 1u);
    // A counted reference, because this first alert is answered further down and its field is read
    // once more after a new prompt has taken its place.
    Ref<UIAlertView> alert = harness.alerts().back();
    EXPECT_EQ(alert->tag(), kPasswordPromptTag);
    EXPECT_EQ(alert->title(), "Password Required");
    EXPECT_EQ(alert->message(), "Please enter the password to open the file");
    // The order matters to the rest of these tests, which tap by index: 0 is Cancel and 1 is OK.
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string> { "Cancel", "OK" }));
    UITextField* field = alert->textFieldAtIndex(0);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->placeholder(), u"<Enter password>");
    EXPECT_EQ(field->textAlignment(), StringDrawing::Alignment::kCenter);
    // No autosave over a document that is not there.
    EXPECT_EQ(editor->autosaveStarts, 0);
    // The root controller has its notice already, although the document is still waiting for a
    // password.
    EXPECT_EQ(m_rootController->loaded, 1);
    ASSERT_TRUE(harness.typeIntoAlertField(0, "wrong"));
    ASSERT_TRUE(harness.tapAlertButton(1));
    // One alert and not two: the answered prompt must be gone by the time the next one is up.
    ASSERT_EQ(harness.alerts().size(), 1u);
    EXPECT_EQ(harness.alerts().back()->title(), "Incorrect Password");
    EXPECT_EQ(harness.alerts().back()->message(), "The password you entered is not correct. Try again.");
    EXPECT_EQ(field->text(), u""); // the answered field keeps nothing
    // A refused password goes back to the prompt without doLoadSheet being called.
    EXPECT_EQ(editor->loads, 0);
    ASSERT_TRUE(harness.typeIntoAlertField(0, "pass"));
    ASSERT_TRUE(harness.tapAlertButton(1));
    EXPECT_TRUE(harness.alerts().empty());
    EXPECT_EQ(editor->loads, 1);
    EXPECT_EQ(editor->autosaveStarts, 1);
    ASSERT_TRUE(editor->sheet->password);
    // The password was typed as plain text, so the type shows that the entry wraps it in a
    // SecretString before keeping it.
    EXPECT_TRUE(dynamic_cast<SecretString*>(editor->sheet->password.get()));
    EXPECT_EQ(editor->sheet->password->View(), u"pass");
    // The entry's archive keeps no password.
    Ref<Data> record = editor->sheet->encodeWithCoder();
    // Built from pointer and length, because the archive is binary and a zero byte would end a C
    // string early.
    const std::string archived(reinterpret_cast<const char*>(record->Bytes()), record->Length());
    EXPECT_EQ(archived.find("pass\0", 0, 4), std::string::npos);
    // Unloaded with the editor, the password goes with it.
    editor->doCancelDocument();
    EXPECT_FALSE(editor->sheet->password);
}

// The prompt in the window: drawn over the editor, its field taking the
// keys, Return answering OK and Escape Cancel.
TEST_F(EditorBaseTest, ThePromptInTheWindowTakesTypedKeysReturnAndEscape)
{
    if (!Bring("poi/document/bug53475-password-is-pass.docx", "/Documents/p.docx"))
        GTEST_SKIP() << "no corpus";
    UITestHarness harness;
    Ref<TestEditor> editor = Show(harness, u"/Documents/p.docx");
    harness.advance(0.1);
    ASSERT_EQ(harness.alerts().size(), 1u);
    UITextField* field = harness.alerts().back()->textFieldAtIndex(0);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->window(), &harness.window());
    // The field has the keys without a tap, and the typing below depends on that, since it goes to
    // whatever holds them.
    EXPECT_EQ(UIApplication::firstResponder(), static_cast<UIResponder*>(field));
    harness.typeText("wrong");
    EXPECT_EQ(field->text(), u"wrong");
    harness.pressKey(UIKey::kReturn);
    ASSERT_EQ(harness.alerts().size(), 1u);
    EXPECT_EQ(harness.alerts().back()->title(), "Incorrect Password");
    // Nothing selects a field between the two attempts, so this passes only if the new prompt's
    // field took the keys by itself.
    harness.typeText("pass");
    harness.pressKey(UIKey::kReturn);
    EXPECT_TRUE(harness.alerts().empty());
    EXPECT_EQ(editor->loads, 1);
    // A second editor: Escape at the prompt cancels.
    harness.window().setRootViewController(nullptr);
    // Opens the same file again. The right password given to the first editor does not carry over,
    // so a prompt must come up here too.
    Ref<TestEditor> second = Show(harness, u"/Documents/p.docx");
    harness.advance(0.1);
    ASSERT_EQ(harness.alerts().size(), 1u);
    // The field lets go of the keys at the first Escape; the second cancels.
    harness.pressKey(UIKey::kEscape);
    EXPECT_EQ(harness.alerts().size(), 1u);
    harness.pressKey(UIKey::kEscape);
    EXPECT_TRUE(harness.alerts().empty());
    EXPECT_EQ(second->cancels, 1);
}

// A window that goes while an editor's alert is up (the program ending)
// takes the editor down with it: the panel leaves with nothing of the
// window touched again, and an editor that goes while its window stays
// takes its panel out of that window.
TEST_F(EditorBaseTest, AWindowEndingUnderAnEditorsAlertEndsOnce)
{
    UITestHarness harness;
    WriteBytes("/Documents/a.txt", 10);
    for (const bool windowGoes : { true, false }) {
        SCOPED_TRACE(windowGoes ? "the window goes" : "the editor goes");
        // A window of the test's own, since it has to be destroyed in the middle of the test while
        // the harness lives on. RefPtr and not Ref, so that it can be set to null.
        RefPtr<UIWindow> window = UIWindow::Create({ 0, 0, 400, 600 });
        window->makeKeyAndVisible();
        {
            // The inner scope ends the test's own references to the editor and the alert. With
            // windowGoes true the window still holds the editor after it. With false nothing does,
            // so the closing brace is where the editor ends.
            Ref<TestEditor> editor = AbstractOfficeDocumentViewController::create<TestEditor>();
            editor->sheet = SpreadSheetObject::entryForPath(*S(u"/Documents/a.txt"));
            window->setRootViewController(editor.get());
            harness.advance(0);
            const std::string ok = "OK";
            Ref<UIAlertView> notice = UIAlertView::alertWithTitle("Notice", "Shown", nullptr, &ok, {});
            editor->presentAlert(*notice);
            const size_t before = window->subviews().size();
            // Two subviews at least: the editor's own view and the alert's panel above it. Without
            // this check the test could pass with no panel ever shown.
            ASSERT_GE(before, 2u) << "no panel over the editor";
            ASSERT_TRUE(UIApplication::firstResponder());
            if (!windowGoes) {
                window->setRootViewController(nullptr);
                // The editor is only this test's now: its end takes the
                // panel out of the window that stays.
            }
        }
        if (windowGoes) {
            // Drops the test's reference to the window, and the window takes the editor and the
            // panel along. The responder check after it finds a field or panel that outlived them.
            window = nullptr;
            // Nothing of the gone window keeps the keys.
            EXPECT_EQ(UIApplication::firstResponder(), nullptr);
            continue;
        }
        // The editor's view left with setRootViewController(nullptr), so anything still here would
        // be the alert's panel.
        EXPECT_TRUE(window->subviews().empty());
        window = nullptr;
    }
}

TEST_F(EditorBaseTest, AnEntryHoldingAFailingPasswordIsToldItIsIncorrectFirst)
{
    if (!Bring("poi/document/bug53475-password-is-solrcell.docx", "/Documents/s.docx"))
        GTEST_SKIP() << "no corpus";
    UITestHarness harness;
    Ref<TestEditor> editor = AbstractOfficeDocumentViewController::create<TestEditor>();
    editor->sheet = SpreadSheetObject::entryForPath(*S(u"/Documents/s.docx"));
    // Put on the entry before the editor appears, so the first load already tries it and fails.
    // That is why the first title is "Incorrect Password" and not "Password Required".
    editor->sheet->password = S(u"not it");
    harness.window().setRootViewController(editor.get());
    harness.advance(0.1);
    // 33,792 bytes: the busy screen stays under the prompt.
    EXPECT_FALSE(editor->busy()->isHidden());
    ASSERT_EQ(harness.alerts().size(), 1u);
    EXPECT_EQ(harness.alerts().back()->title(), "Incorrect Password");
    // Cancel closes the editor.
    ASSERT_TRUE(harness.tapAlertButton(0));
    EXPECT_EQ(editor->cancels, 1);
    EXPECT_EQ(editor->loads, 0);
    // Cancelling clears the password even though it was set on the entry from outside and never
    // opened anything.
    EXPECT_FALSE(editor->sheet->password);
}

// Heap bytes in use, without the freed blocks the sanitizer holds back; 0
// where the build has no such count.
size_t LiveHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    // Both readings are then 0, and the comparison of the two in the test below passes as 0 <
    // 65536.
    return 0;
#endif
}

TEST_F(EditorBaseTest, ManyWrongPasswordsEachPromptAgainAndCancelEndsIt)
{
    if (!Bring("poi/document/bug53475-password-is-pass.docx", "/Documents/p.docx"))
        GTEST_SKIP() << "no corpus";
    UITestHarness harness;
    Ref<TestEditor> editor = Show(harness, u"/Documents/p.docx");
    harness.advance(0.1);
    // Long, NUL and lone surrogates typed through the input method; each
    // attempt leaves one prompt.
    const std::string attempts[] = { std::string(10000, 'k'), std::string("a\0b", 3), "\xed\xa0\x80", "" };
    // Each attempt derives the key anew (a tenth of a second here), so CI
    // makes 25; KELMO_PASSWORD_ROUNDS=1000 makes the long run by hand.
    const char* asked = std::getenv("KELMO_PASSWORD_ROUNDS");
    // Unset gives 25 and "1000" gives 1000. "5" and text that is no number, which atoi turns into
    // 0, are raised to 25. The floor matters: the heap is first measured at round 12, so there
    // must be enough rounds after it to show growth.
    const int rounds = asked ? std::clamp(std::atoi(asked), 25, 100000) : 25;
    size_t settled = 0;
    for (int round = 0; round < rounds; ++round) {
        // Twelve attempts are done at this point, rounds 0 to 11, so each of the four kinds of
        // input has been tried three times and one-time allocations should be behind.
        if (round == 12)
            settled = LiveHeapBytes();
        ASSERT_EQ(harness.alerts().size(), 1u);
        // The inputs take turns: round 0 is the long text, 1 the text with a NUL, 2 the lone
        // surrogate, 3 the empty one, and round 4 is the long text again.
        const std::string& typed = attempts[round % 4];
        harness.compose({}, typed);
        // For the empty input nothing is typed, so OK is tapped on an untouched field. That must
        // count as a wrong password like the others.
        if (!typed.empty()) {
            ASSERT_TRUE(harness.typeIntoAlertField(0, typed));
        }
        ASSERT_TRUE(harness.tapAlertButton(1));
    }
    // Past the first rounds' warm-up, a refused password leaves nothing
    // behind: the heap stays where it was, however many rounds follow.
    const size_t live = LiveHeapBytes();
    std::printf("%d attempts: heap %zu bytes after 12, %zu at the end\n", rounds, settled, live);
    // The slack is 65536 bytes. With 25 rounds the long text comes up again in rounds 12, 16, 20
    // and 24, so keeping one two-byte copy of its 10,000 characters each time would add 80,000
    // bytes and fail here.
    EXPECT_LT(live, settled + 64 * 1024) << rounds << " attempts";
    ASSERT_EQ(harness.alerts().size(), 1u);
    // The editor's own idea of its alert must match the one on screen after so many replacements,
    // or Cancel would act on an old one.
    EXPECT_EQ(editor->presentedAlert(), harness.alerts().back().get());
    ASSERT_TRUE(harness.tapAlertButton(0));
    EXPECT_TRUE(harness.alerts().empty());
    EXPECT_EQ(editor->cancels, 1);
    EXPECT_EQ(editor->loads, 0);
    EXPECT_EQ(editor->autosaveStarts, 0);
}

TEST_F(EditorBaseTest, LoadFailedWhenTheFileChangedUnderTheEditor)
{
    if (!Bring("poi/document/52288.docx", "/Documents/a.docx"))
        GTEST_SKIP() << "no corpus";
    enum class Change { kRemoved, kDirectory, kUnreadable, kGarbage };
    // Each change is made after the entry was created from a good file and before the timer fires,
    // so the failure happens in the load itself.
    for (Change change : { Change::kRemoved, Change::kDirectory, Change::kUnreadable, Change::kGarbage }) {
        // Permission bits do not stop root from reading, so the file would load normally and the
        // expected alert would not come.
        if (change == Change::kUnreadable && ::geteuid() == 0)
            continue; // root reads everything
        // The previous case left the path empty, so each case starts again from a good copy.
        ASSERT_TRUE(Bring("poi/document/52288.docx", "/Documents/a.docx"));
        UITestHarness harness;
        Ref<TestEditor> editor = Show(harness, u"/Documents/a.docx");
        std::error_code ignored;
        switch (change) {
        case Change::kRemoved:
            std::filesystem::remove(Host("/Documents/a.docx"));
            break;
        case Change::kDirectory:
            // The file has to go first, since create_directory does not replace a file.
            std::filesystem::remove(Host("/Documents/a.docx"));
            std::filesystem::create_directory(Host("/Documents/a.docx"));
            break;
        case Change::kUnreadable:
            ::chmod(Host("/Documents/a.docx").c_str(), 0);
            break;
        case Change::kGarbage:
            // Starts with the four bytes that open a zip entry, so a look at the first bytes takes
            // it for a package. Opening the stream this way also empties the old file, so nothing
            // of the real document is left behind the text.
            std::ofstream(Host("/Documents/a.docx"), std::ios::binary) << "PK\x03\x04 not a package";
            break;
        }
        harness.advance(0.1);
        ASSERT_EQ(harness.alerts().size(), 1u) << int(change);
        UIAlertView& alert = *harness.alerts().back();
        EXPECT_EQ(alert.tag(), kLoadFailedAlertTag);
        EXPECT_EQ(alert.title(), "Load Failed");
        EXPECT_EQ(alert.message(), "An error occurred while opening the workbook.");
        EXPECT_EQ(alert.buttonTitles(), std::vector<std::string> { "OK" });
        EXPECT_EQ(editor->loads, 0);
        EXPECT_EQ(editor->autosaveStarts, 0);
        EXPECT_EQ(m_rootController->loaded, 1);
        // The recorder belongs to the fixture and outlives this case, so the count goes back to 0
        // for the next.
        m_rootController->loaded = 0;
        ASSERT_TRUE(harness.tapAlertButton(0));
        // OK on this alert closes the editor by the same route as Cancel on the password prompt.
        EXPECT_EQ(editor->cancels, 1);
        harness.window().setRootViewController(nullptr);
        // remove_all takes both a file and a directory. A directory left at this path would make
        // the next copy fail.
        std::filesystem::remove_all(Host("/Documents/a.docx"), ignored);
    }
}

TEST_F(EditorBaseTest, AnEditorClosedBeforeItsTimerLoadsNothing)
{
    if (!Bring("poi/document/52288.docx", "/Documents/a.docx"))
        GTEST_SKIP() << "no corpus";
    UITestHarness harness;
    Ref<TestEditor> editor = Show(harness, u"/Documents/a.docx");
    // A reference of the test's own, so the timer can still be asked whether it is valid after the
    // editor has let go of it.
    Ref<Timer> timer = *editor->loadTimer();
    editor->doCancelDocument();
    EXPECT_FALSE(timer->IsValid());
    // Goes well past the 0.1 s delay, so a timer that was still running would have loaded the
    // sheet.
    harness.advance(1);
    EXPECT_EQ(editor->loads, 0);
    EXPECT_FALSE(editor->sheet->isLoaded());
    // One released before its timer takes the timer with it.
    Ref<TestEditor> second = Show(harness, u"/Documents/a.docx");
    Ref<Timer> secondTimer = *second->loadTimer();
    harness.window().setRootViewController(nullptr);
    // The window let go of the earlier editor on the line above, and assigning to second drops the
    // test's reference. The earlier editor is destroyed here without a cancel, which is the case
    // secondTimer is kept for.
    second = Show(harness, u"/Documents/a.docx");
    harness.window().setRootViewController(nullptr);
    harness.advance(1);
    EXPECT_FALSE(secondTimer->IsValid());
}

// Every corpus word-processing file through the base: loaded once, or
// asked for a password exactly when the manifest says it is encrypted, or
// "Load Failed" — never two of these.
TEST_F(EditorBaseTest, EveryCorpusWordFileLoadsAsksOrFailsOnce)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    std::ifstream manifest(test::CorpusRoot() / "MANIFEST.tsv");
    int loaded = 0, asked = 0, failed = 0;
    std::vector<std::string> failures;
    std::string line;
    while (std::getline(manifest, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        // Cells are split at tabs. The ones used are 0, the path under the corpus root, 1, the
        // file type, and 3, which is "yes" for an encrypted file. Rows with fewer than four cells
        // or another type are passed over.
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        if (cells.size() < 4 || (cells[1] != "docx" && cells[1] != "doc"))
            continue;
        const bool encrypted = cells[3] == "yes";
        // Keeps the real extension, so a doc and a docx are each opened under a name that fits
        // them. Files of one type reuse the same path in turn.
        const std::string target = "/Documents/f." + cells[1];
        ASSERT_TRUE(Bring(cells[0], target)) << cells[0];
        UITestHarness harness;
        Ref<TestEditor> editor = Show(harness, String::CreateFromUTF8Lossy(target)->Str());
        harness.advance(0.1);
        // The kind of alert is told by its tag, so a change to the titles does not disturb this
        // count.
        const bool prompt = !harness.alerts().empty() && harness.alerts().back()->tag() == kPasswordPromptTag;
        const bool failure = !harness.alerts().empty() && harness.alerts().back()->tag() == kLoadFailedAlertTag;
        EXPECT_LE(harness.alerts().size(), 1u) << cells[0];
        // Each outcome counts as 0 or 1 and the sum must be 1. A file that loaded and also raised
        // an alert gives 2, and one that did nothing at all gives 0.
        EXPECT_EQ(int(editor->loads == 1) + int(prompt) + int(failure), 1) << cells[0];
        EXPECT_LE(editor->loads, 1) << cells[0];
        EXPECT_EQ(prompt, encrypted) << cells[0];
        loaded += editor->loads == 1;
        asked += prompt;
        if (failure) {
            ++failed;
            failures.push_back(cells[0]);
        }
        harness.window().setRootViewController(nullptr);
        // Unloads the entry before the next file is copied over the same path.
        editor->doCancelDocument();
    }
    std::string list;
    for (const std::string& each : failures)
        list += " " + each;
    std::printf(
        "corpus word files: %d loaded, %d asked for a password, %d failed:%s\n", loaded, asked, failed, list.c_str());
    // If the manifest could not be read or had no matching rows, the loop would check nothing and
    // pass. These two counts rule that out.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(asked, 0);
}

// ---- Display flags and geometry ----

TEST(EditorBaseFlags, ReadOnlyAndViewOnlyShowNeitherSaveNorCloseNorThePadTitle)
{
    struct Case {
        bool pad, readOnly, viewOnly;
        // Expected results. Save and close need both flags off, and the title needs that and a
        // pad. The bottom toolbar needs a phone that is not view-only, and the navigation buttons
        // need just that view-only is off. So a read-only phone keeps its toolbar and navigation
        // but loses save and close.
        bool save, close, title, bottom, navigation;
    } cases[] = {
        { true, false, false, true, true, true, false, true },
        { true, true, false, false, false, false, false, true },
        { true, false, true, false, false, false, false, false },
        { false, false, false, true, true, false, true, true },
        { false, true, false, false, false, false, true, true },
        { false, false, true, false, false, false, false, false },
    };
    // The idiom is set for the whole process, so it is put back after the loop and later tests see
    // the value they started with.
    const DeviceInfo::InterfaceIdiom saved = DeviceInfo::Idiom();
    for (const Case& each : cases) {
        UITestHarness harness(each.pad ? UIScreenProfile::Tablet() : UIScreenProfile::Phone());
        DeviceInfo::SetIdiom(each.pad ? DeviceInfo::InterfaceIdiom::Pad : DeviceInfo::InterfaceIdiom::Phone);
        // The device checks are cached, so without this the editor would still answer for the
        // previous case's idiom. The same call is needed after the idiom is restored.
        ResetCachedSystemChecks();
        Ref<TestEditor> editor = AbstractOfficeDocumentViewController::create<TestEditor>();
        editor->readOnly = each.readOnly;
        editor->viewOnly = each.viewOnly;
        EXPECT_EQ(editor->showSaveButton(), each.save);
        EXPECT_EQ(editor->showCloseButton(), each.close);
        EXPECT_EQ(editor->showTitle(), each.title);
        EXPECT_EQ(editor->showIPhoneBottomToolbar(), each.bottom);
        EXPECT_EQ(editor->showNavigationButtons(), each.navigation);
        EXPECT_EQ(editor->onlyPlayMode(), each.viewOnly);
        EXPECT_EQ(editor->showTopToolbarWithPlayButton(), each.viewOnly);
    }
    DeviceInfo::SetIdiom(saved);
    ResetCachedSystemChecks();
}

TEST(EditorBaseGeometry, ViewOnlyIsTheParentFrameAtTheOriginAndBadFramesAreZero)
{
    UITestHarness harness;
    Ref<TestEditor> editor = AbstractOfficeDocumentViewController::create<TestEditor>();
    editor->viewOnly = true;
    editor->parentViewFrame = { 40, 60, 300, 200 };
    // The size of the parent frame is kept and its origin of 40, 60 is dropped.
    EXPECT_EQ(editor->getAppRect(), (GraphicsRect { 0, 0, 300, 200 }));
    // One width that is not a number and one negative height: each must come out as 0.
    editor->parentViewFrame = { 0, 0, NAN, -5 };
    EXPECT_EQ(editor->getAppRect(), (GraphicsRect { 0, 0, 0, 0 }));
    // On a navigation stack whose bar is taller than the screen, no
    // negative height.
    editor->viewOnly = false;
    Ref<UINavigationController> navigation = UINavigationController::controllerWithRootViewController(*editor);
    harness.window().setRootViewController(navigation.get());
    harness.advance(0);
    // A bar of 5000 points leaves less than nothing below it, so a plain subtraction would give a
    // negative height.
    navigation->navigationBar().setFrame({ 0, 0, 320, 5000 });
    const GraphicsRect rect = editor->getAppRect();
    EXPECT_GE(rect.height, 0);
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, 0);
    navigation->setNavigationBarHidden(true);
    navigation->navigationBar().setFrame({ 0, 0, 320, 44 });
    const GraphicsRect hidden = editor->getAppRect();
    navigation->setNavigationBarHidden(false);
    // The same bar is measured hidden and then shown, and the heights must differ by exactly its
    // 44 points. Comparing the two keeps the test free of the screen's own size.
    EXPECT_NEAR(hidden.height - editor->getAppRect().height, 44, 1e-9);
}

TEST(EditorBaseBusy, FadeInWaitsAFifthThenTakesHalfASecond)
{
    UITestHarness harness;
    Ref<TestEditor> editor = AbstractOfficeDocumentViewController::create<TestEditor>();
    harness.window().setRootViewController(editor.get());
    harness.advance(0);
    Ref<UIView> view = UIView::Create({ 0, 0, 50, 50 });
    view->setAlpha(0);
    editor->view()->addSubview(view);
    harness.advance(0);
    const double start = harness.now();
    editor->fadeIn(*view);
    // Reads the value being shown at this moment of the animation, whereas alpha() gives the
    // view's set value. The -1 for a missing value lies outside the ranges checked below, so it
    // fails them.
    auto shown = [&] {
        const CAValue value = view->presentationValueForKeyPath("opacity");
        return value.As<double>() ? *value.As<double>() : -1;
    };
    // Still inside the 0.2 s wait, so the view has not begun to appear.
    harness.advance(0.15);
    EXPECT_NEAR(shown(), 0, 1e-9);
    // Now 0.45 s after the start, which is 0.25 s into the half-second fade. The bounds are wide
    // because the test fixes the timing and not the curve.
    harness.advance(0.3);
    EXPECT_GT(shown(), 0.05);
    EXPECT_LT(shown(), 0.95);
    EXPECT_LT(editor->fadedAt, 0);
    // Brings the total to 0.75 s, past the expected end at 0.2 + 0.5 = 0.7 s.
    harness.advance(0.3);
    EXPECT_NEAR(editor->fadedAt - start, 0.7, 0.02);
    EXPECT_EQ(view->alpha(), 1);
}

// ---- Popovers ----

TEST(EditorBasePopovers, ASecondPopoverClosesTheFirstAndTakesTheIndexes)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<TestEditor> editor = AbstractOfficeDocumentViewController::create<TestEditor>();
    harness.window().setRootViewController(editor.get());
    harness.advance(0);
    Ref<BasePopoverController> first
        = BasePopoverController::popoverWithContentViewController(*UIViewController::Create());
    ASSERT_TRUE(first->presentPopoverFromRect({ 10, 10, 20, 20 }, *editor->view(), kUIPopoverArrowDirectionAny, false));
    // The popover is already on screen when it is handed over. The two numbers are the bar
    // button's index and the segment's, and both are kept until another popover or a close
    // replaces them.
    editor->setPopover(*first, 2, 5);
    EXPECT_EQ(first->delegate(), editor.get());
    EXPECT_EQ(editor->popoverBarButtonIndex, 2);
    Ref<BasePopoverController> second
        = BasePopoverController::popoverWithContentViewController(*UIViewController::Create());
    ASSERT_TRUE(
        second->presentPopoverFromRect({ 10, 10, 20, 20 }, *editor->view(), kUIPopoverArrowDirectionAny, false));
    editor->setPopover(*second, 3, 1);
    EXPECT_FALSE(first->isPopoverVisible());
    // The first popover must lose its delegate as well. Otherwise a late notice from it could
    // reach the editor and reset the indexes that now belong to the second.
    EXPECT_EQ(first->delegate(), nullptr);
    EXPECT_EQ(editor->popOverController.get(), second.get());
    EXPECT_EQ(editor->popoverBarButtonIndex, 3);
    EXPECT_EQ(editor->popoverSegmentIndex, 1);
    // Escape closes it as a tap outside would, and the indexes go to -1.
    EXPECT_TRUE(editor->handleEditorKey(UIKeyCommand::ForKey(UIKey::kEscape)));
    EXPECT_FALSE(second->isPopoverVisible());
    EXPECT_FALSE(editor->popOverController);
    EXPECT_EQ(editor->popoverBarButtonIndex, -1);
    EXPECT_EQ(editor->popoverSegmentIndex, -1);
}

TEST(EditorBasePopovers, SegmentRectsAndTheirBadIndexes)
{
    Ref<UISegmentedControl> control = UISegmentedControl::CreateWithTitles({ u"A", u"B", u"C" });
    control->setFrame({ 5, 7, 301, 30 });
    // With no width set for the segment, each gets an equal share cut to whole points: 301 / 3 =
    // 100.33 becomes 100. Segment 1 is then expected at x 100, y 7, 100 wide and 30 high. The y
    // comes from the control's frame, but the frame's x of 5 is not added.
    const double width
        = std::trunc(control->widthForSegmentAtIndex(1) > 0 ? control->widthForSegmentAtIndex(1) : 301.0 / 3);
    EXPECT_EQ(AbstractOfficeDocumentViewController::rectOfButtonInSegmentedView(*control, 1),
        (GraphicsRect { width, 7, width, 30 }));
    for (long index : { -1L, 3L, 1000L })
        EXPECT_EQ(AbstractOfficeDocumentViewController::rectOfButtonInSegmentedView(*control, index), GraphicsRect {})
            << index;
    // With no segments index 0 is already past the end, and there is no count to divide the width
    // by.
    Ref<UISegmentedControl> empty = UISegmentedControl::CreateWithTitles({});
    EXPECT_EQ(AbstractOfficeDocumentViewController::rectOfButtonInSegmentedView(*empty, 0), GraphicsRect {});
}

// ---- Semi-modal panels ----

TEST(EditorBaseSemiModal, PanelsCoverHalfOrAllAndSlideBetweenTheirPositions)
{
    for (const UIScreenProfile& profile : { UIScreenProfile::Phone(), UIScreenProfile::Tablet() }) {
        for (bool interactive : { true, false }) {
            UITestHarness harness(profile);
            Ref<TestEditor> editor = AbstractOfficeDocumentViewController::create<TestEditor>();
            Ref<UINavigationController> navigation = UINavigationController::controllerWithRootViewController(*editor);
            harness.window().setRootViewController(navigation.get());
            harness.advance(0);
            Ref<UIViewController> content = UIViewController::Create();
            editor->pushSemiModalViewController(*content, interactive);
            EXPECT_TRUE(editor->isSemiModalViewControllerVisible());
            // The panel is added to the navigation controller's view, so it has to be looked up
            // there and not in the editor's.
            UIView* panel = navigation->view()->viewWithTag(kSemiModalViewTag);
            ASSERT_TRUE(panel);
            const GraphicsRect frame = applicationFrameOrientationAware();
            // The size follows the interactive flag: half the application frame's height when
            // true, the whole of it when false.
            EXPECT_EQ(
                panel->bounds(), (GraphicsRect { 0, 0, frame.width, interactive ? frame.height / 2 : frame.height }));
            EXPECT_TRUE(content->navigationItem().rightBarButtonItem());
            GraphicsPoint start {}, end {};
            ASSERT_TRUE(AbstractOfficeDocumentViewController::calculateSemiModalViewAnimationPositioningFor(
                panel, &start, &end));
            const GraphicsSize screen = screenSize();
            EXPECT_EQ(start, (GraphicsPoint { screen.width / 2, screen.height * 1.2 }));
            // Positions are centres. On a screen 1000 high, a panel of 500 ends with its centre at
            // 1000 - 250 = 750, so its lower edge meets the bottom of the screen.
            EXPECT_EQ(end, (GraphicsPoint { screen.width / 2, screen.height - panel->bounds().height / 2 }));
            // Reads where the panel is shown at this moment, not the position it is heading for.
            // Comparisons with NAN are false, so a missing value fails each check that uses it.
            auto centre = [&] {
                const CAValue value = panel->presentationValueForKeyPath("position");
                return value.As<GraphicsPoint>() ? *value.As<GraphicsPoint>() : GraphicsPoint { NAN, NAN };
            };
            EXPECT_NEAR(centre().y, start.y, 1e-6);
            // Half of the 0.3 s slide. The panel must be clearly between the two positions, at
            // least a point away from either.
            harness.advance(0.15);
            const double middle = centre().y;
            EXPECT_LT(middle, start.y - 1);
            EXPECT_GT(middle, end.y + 1);
            harness.advance(0.15);
            EXPECT_NEAR(centre().y, end.y, 1e-6);
            // Out over 0.4 s, removed 0.4 s later.
            editor->popSemiModalViewController();
            // The flag falls at once, while the view itself stays in place until its way out is
            // finished.
            EXPECT_FALSE(editor->isSemiModalViewControllerVisible());
            // Keeps the panel alive past its removal, so that its superview can still be asked
            // for.
            Ref<UIView> kept(*panel);
            harness.advance(0.39);
            EXPECT_TRUE(kept->superview());
            harness.advance(0.02);
            EXPECT_FALSE(kept->superview());
        }
    }
}

TEST(EditorBaseSemiModal, PopWithNoPanelChangesOnlyTheFlag)
{
    UITestHarness harness;
    Ref<TestEditor> editor = AbstractOfficeDocumentViewController::create<TestEditor>();
    Ref<UINavigationController> navigation = UINavigationController::controllerWithRootViewController(*editor);
    harness.window().setRootViewController(navigation.get());
    harness.advance(0);
    const size_t before = navigation->view()->subviews().size();
    // Sets the flag with no panel pushed, so the pop finds nothing to slide out but must still
    // clear it.
    editor->semiModalViewControllerVisible = true;
    editor->popSemiModalViewController();
    EXPECT_FALSE(editor->semiModalViewControllerVisible);
    harness.advance(1);
    EXPECT_EQ(navigation->view()->subviews().size(), before);
    // Missing out-positions are reported, not written.
    GraphicsPoint start {};
    std::string printed = apptest::PrintedBy([&] {
        EXPECT_FALSE(AbstractOfficeDocumentViewController::calculateSemiModalViewAnimationPositioningFor(
            editor->view(), &start, nullptr));
    });
    // One missing pointer must give one report, along with the false result.
    EXPECT_EQ(apptest::ReportedConditions(printed).size(), 1u);
}

// ---- Links ----

Ref<KelmoHyperlink> Link(int32_t type, const std::u16string& url)
{
    Ref<KelmoHyperlink> link = KelmoHyperlink::Create();
    link->SetHyperlinkType(type);
    link->SetURL(S(url).get());
    return link;
}

TEST(EditorBaseLinks, OnlyParsedWebAndFTPLinksReachThePlatform)
{
    // The two results are separate questions. The mailto link is supported, yet launching it opens
    // nothing. For the rest of the table the two agree.
    struct Case {
        int32_t type;
        std::u16string url;
        bool supported;
        bool opened;
    } cases[] = {
        { 1, u"http://example.org/a", true, true },
        { 1, u"https://example.org/a?b=c#d", true, true },
        { 1, u"ftp://files.example.org/x", true, true },
        { 1, u"mailto:someone@example.org", true, false },
        { 0, u"http://example.org/", false, false },
        { 2, u"http://example.org/", false, false },
        { 1, u"HTTP://example.org/", false, false },
        { 1, u"file:///etc/passwd", false, false },
        { 1, u"javascript:alert(1)", false, false },
        { 1, u"example.org", false, false },
        { 1, u"-http://example.org", false, false },
        { 1, u"http://-x.example.org", false, false },
        { 1, u"http://example.org/a b", false, false },
        { 1, u"http://example.org/\nx", false, false },
        { 1, u"http:", false, false },
        { 1, u"http://", false, false },
        { 1, u"http://exa\u00e9mple.org", false, false },
        { 1, u"http://example.org/" + std::u16string(65536, u'a'), false, false },
    };
    for (const Case& each : cases) {
        // A new harness for each case starts with an empty list of opened URLs, so the size check
        // counts this link alone.
        UITestHarness harness;
        Ref<TestEditor> editor = AbstractOfficeDocumentViewController::create<TestEditor>();
        Ref<KelmoHyperlink> link = Link(each.type, each.url);
        EXPECT_EQ(editor->isHyperlinkSupported(*link), each.supported) << String::Create(each.url)->UTF8();
        editor->launchHyperlink(*link);
        ASSERT_EQ(harness.openedURLs().size(), each.opened ? 1u : 0u) << String::Create(each.url)->UTF8();
        if (each.opened) {
            EXPECT_EQ(harness.openedURLs()[0], String::Create(each.url)->UTF8());
        }
    }
    // The frames' and the text's forms: a text field's URL link is one; its
    // bookmark link and any other object are not.
    {
        UITestHarness harness;
        Ref<TestEditor> editor = AbstractOfficeDocumentViewController::create<TestEditor>();
        Ref<DocumentHyperlink> field = DocumentHyperlink::Create(DocumentHyperlink::kTypeURL);
        field->SetURL(S(u"https://example.org/field").get());
        Ref<DocumentHyperlink> bookmark = DocumentHyperlink::Create(DocumentHyperlink::kTypeBookmark);
        // The bookmark gets a well-formed web address on purpose: its type is then the one thing
        // that can make the editor refuse it.
        bookmark->SetURL(S(u"https://example.org/bookmark").get());
        Ref<KelmoHyperlink> shape = Link(1, u"http://example.org/shape");
        // Called through the interface, whose forms take a pointer to an object of any kind, where
        // the editor's own take a KelmoHyperlink reference. This is the way in that has to sort
        // out the types and ignore null.
        DocumentDelegate& frames = *editor;
        EXPECT_TRUE(frames.isHyperlinkSupported(field.get()));
        EXPECT_FALSE(frames.isHyperlinkSupported(bookmark.get()));
        EXPECT_FALSE(frames.isHyperlinkSupported(S(u"http://example.org/").get()));
        frames.launchHyperlink(field.get());
        frames.launchHyperlink(bookmark.get());
        frames.launchHyperlink(shape.get());
        frames.launchHyperlink(nullptr);
        // Of the four launches two arrive, in the order they were made.
        EXPECT_EQ(harness.openedURLs(),
            (std::vector<std::string> { "https://example.org/field", "http://example.org/shape" }));
    }
    // A platform that cannot open the URL: nothing happens.
    UITestHarness harness;
    harness.setCanOpenURLs(false);
    Ref<TestEditor> editor = AbstractOfficeDocumentViewController::create<TestEditor>();
    editor->launchHyperlink(*Link(1, u"http://example.org/"));
    EXPECT_TRUE(harness.openedURLs().empty());
}

// The real opener: one argument, no shell; xdg-open hands a web URL to
// $BROWSER as it is.
class OpenerTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kelmo-opener-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_script = m_dir + "/record.sh";
        // The script writes the number of its arguments and then each one on its own line. It
        // writes to args.tmp and renames that to args, and a rename within one directory is a
        // single step, so Recorded cannot read a half-written file.
        std::ofstream(m_script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << m_dir << "/args.tmp\"\nmv \""
                                << m_dir << "/args.tmp\" \"" << m_dir << "/args\"\n";
        ::chmod(m_script.c_str(), 0700);
    }
    void TearDown() override
    {
        // The opener program is set for the whole process, so it is put back to empty before the
        // script it named is deleted.
        UIApplication::setURLOpenerProgram({});
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    // What the script recorded (waits for the detached opener, at most 10 s).
    std::string Recorded()
    {
        // 1000 waits of 10,000 microseconds make up the ten seconds. If the file never appears,
        // the result is an empty string and the caller's comparison fails.
        for (int i = 0; i < 1000 && !std::filesystem::exists(m_dir + "/args"); ++i)
            ::usleep(10000);
        std::ifstream in(m_dir + "/args");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string m_dir;
    std::string m_script;
};

TEST_F(OpenerTest, TheURLIsOneArgumentAndNoShellReadsIt)
{
    UIApplication::setURLRecorder(nullptr);
    UIApplication::setURLOpenerProgram(m_script);
    // Holds a command substitution, a semicolon, an ampersand and backticks. If a shell read any
    // of it, the URL would arrive changed or cut, or the touch command would leave the file that
    // is looked for below.
    const std::string url = "http://example.org/$(touch%20" + m_dir + "/pwned);x&y=`id`";
    ASSERT_TRUE(UIApplication::openURL(url));
    // The leading 1 is the argument count, so a URL split into several arguments fails even if its
    // text is complete.
    EXPECT_EQ(Recorded(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/pwned"));
    // Refused before any program runs.
    for (const std::string& bad : { std::string("-x"), std::string("http://a b"), std::string("/etc/passwd"),
             std::string("http://a\nb"), std::string(UIApplication::kMaxURLLength + 1, 'a') })
        EXPECT_FALSE(UIApplication::openURL(bad)) << bad.substr(0, 20);
}

TEST_F(OpenerTest, XdgOpenHandsAWebURLToTheBrowser)
{
    if (::access("/usr/bin/xdg-open", X_OK) != 0)
        GTEST_SKIP() << "xdg-open is not installed (xdg-utils)";
    UIApplication::setURLRecorder(nullptr);
    ::setenv("BROWSER", m_script.c_str(), 1);
    const char* display = std::getenv("DISPLAY");
    // Copied into a string, because the pointer from getenv may no longer be good once the
    // variable is unset.
    const std::string saved = display ? display : "";
    ::unsetenv("DISPLAY");
    const std::string url = "https://example.org/a?b=c&d=%20e";
    const bool opened = UIApplication::openURL(url);
    ::unsetenv("BROWSER");
    if (!saved.empty())
        ::setenv("DISPLAY", saved.c_str(), 1);
    // Checked only after the environment is put back, since a failing ASSERT returns at once and
    // would leave the changes to later tests.
    ASSERT_TRUE(opened);
    EXPECT_EQ(Recorded(), "1\n" + url + "\n");
}

// ---- Keys ----

TEST(EditorBaseKeys, EachKeyReachesItsOperationOnce)
{
    struct Case {
        const char* name;
        unsigned modifiers;
        const char* operation;
    } cases[] = {
        { "s", kUIKeyModifierControl, "save" },
        { "w", kUIKeyModifierControl, "close" },
        { "z", kUIKeyModifierControl, "undo" },
        { "Z", kUIKeyModifierControl | kUIKeyModifierShift, "redo" },
        { "f", kUIKeyModifierControl, "find" },
        { "c", kUIKeyModifierControl, "copy" },
        { "x", kUIKeyModifierControl, "cut" },
        { "v", kUIKeyModifierControl, "paste" },
        { "a", kUIKeyModifierControl, "selectAll" },
    };
    for (const Case& each : cases) {
        // A new editor for each key, so its counts start at zero.
        UITestHarness harness;
        Ref<TestEditor> editor = AbstractOfficeDocumentViewController::create<TestEditor>();
        harness.window().setRootViewController(editor.get());
        harness.advance(0);
        harness.pressKey(each.name, each.modifiers);
        EXPECT_EQ(editor->reached[each.operation], 1) << each.name;
        // The sum over all operations shows that the key reached its own operation and no other.
        // The check above may add a zero entry to the map, which does not change the sum.
        int total = 0;
        for (const auto& [name, count] : editor->reached)
            total += count;
        EXPECT_EQ(total, 1) << each.name;
    }
    // Escape: the find bar first, then nothing else to close.
    UITestHarness harness;
    Ref<TestEditor> editor = AbstractOfficeDocumentViewController::create<TestEditor>();
    harness.window().setRootViewController(editor.get());
    harness.advance(0);
    harness.pressKey("f", kUIKeyModifierControl);
    // True means the key was used, here to close the find bar opened just before. The second
    // Escape finds no bar and no popover, so it returns false.
    EXPECT_TRUE(editor->handleEditorKey(UIKeyCommand::ForKey(UIKey::kEscape)));
    EXPECT_EQ(editor->reached["closeFind"], 1);
    EXPECT_FALSE(editor->handleEditorKey(UIKeyCommand::ForKey(UIKey::kEscape)));
    // Control + wheel: one pinch report a step; the plain wheel is the
    // window's.
    EXPECT_TRUE(editor->handleEditorWheel({ 10, 10 }, -1, true));
    EXPECT_TRUE(editor->handleEditorWheel({ 10, 10 }, 1, true));
    EXPECT_FALSE(editor->handleEditorWheel({ 10, 10 }, 1, false));
    // A step that is not a number is refused even with Control held, so no such factor reaches the
    // editor.
    EXPECT_FALSE(editor->handleEditorWheel({ 10, 10 }, NAN, true));
    // Four wheel calls but two reports: the plain wheel and the NAN step left nothing behind.
    ASSERT_EQ(editor->zooms.size(), 2u);
    // The first report came from the step of -1 and enlarges, the second from +1 and shrinks.
    EXPECT_GT(editor->zooms[0], 1);
    EXPECT_LT(editor->zooms[1], 1);
}

} // namespace
} // namespace kelmo
