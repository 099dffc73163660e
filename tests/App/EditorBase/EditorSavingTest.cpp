// The editor base's saving and closing on an editor of the tests' own over
// a real container file: the save prompt and its delays, the autosave
// timeline on the harness clock (the copy read back by python-docx, the
// document's file untouched), the close prompt and its answers, the save
// back by each route, failed saves and hand-backs, and the automatic close.

#include "App/Classes/Animations/Jub/ToastLabel.h"
#include "App/Classes/Files/AutoSaveFileHandler.h"
#include "App/Classes/Files/SettingsStore.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/UI/EditorBase/ContainerSaveBackChannel.h"
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"
#include "App/Classes/UI/EditorBase/ExceptionHandler.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Platform/Container/ContainerBus.h"
#include "Platform/Container/ContainerJSON.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Number.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UILimits.h"
#include "Platform/UI/UIPasteboard.h"
#include "tests/App/AppTestSupport.h"
#include "tests/CorpusSupport.h"
#include "tests/Graphics/RasterCompare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelmo {
namespace {

using apptest::S;

// A fixed moment the tests' dates count from (a whole number of seconds,
// so whole offsets subtract exactly).
constexpr double kEpoch = 1800000000;

// One record for each call made on the channel, with the three kinds folded into one shape. A
// reply keeps its request id in method and leaves role empty; a mail leaves app, role and method
// empty. This lets SaveBackByEachRoute compare plain strings such as "reply::req-7" or "mail::".
struct Sent {
    std::string kind; // "mail", "reply" or "request"
    std::string app;
    std::string role;
    std::string method;
    bool removeFlag = false;
    std::vector<std::string> attachments;
    // Only a request carries the caller's value here; a reply is recorded with true and a mail
    // with false as constants, so the field says nothing about those two.
    bool foreground = false;
    std::string attachedText; // python-docx's reading of the attachment, when asked
};

// Stands in for the other apps. A call is recorded first and answered afterwards, so an entry in
// sent proves that the editor asked, not that the hand-back succeeded. Nothing reaches a real peer
// through it.
class RecordingChannel final : public EditorSaveBackChannel {
public:
    std::vector<Sent> sent;
    // What reply and sendRequest return. Setting it to false makes the hand-back fail while the
    // call is still recorded.
    bool answer = true;
    bool mailAllowed = true;
    // The mail's completion, kept until the test calls it. The test can thus look at the editor
    // between the send and its answer, and choose the answer. Clearing sent leaves this in place,
    // and a later mail replaces it.
    std::function<void(bool)> pendingMail;
    bool maySendToSecureMail() override { return mailAllowed; }
    void sendToSecureMail(const std::string& path, std::function<void(bool)> completion) override
    {
        sent.push_back({ "mail", "", "", "", false, { path }, false, "" });
        pendingMail = std::move(completion);
    }
    bool reply(const std::string& app, const std::string& requestId, const std::string& path) override
    {
        sent.push_back({ "reply", app, "", requestId, false, { path }, true, "" });
        return answer;
    }
    bool sendRequest(const std::string& app, const std::string& role, const std::string& method, bool remove,
        const std::vector<std::string>& attachments, bool foreground) override
    {
        sent.push_back({ "request", app, role, method, remove, attachments, foreground, "" });
        return answer;
    }
};

// The smallest editor the base can drive: it counts the calls the base makes on it and does real
// work only for saving and closing. The delegate methods of the note object chooser are empty
// because these tests insert no objects.
class SavingEditor final : public AbstractOfficeDocumentViewController, public NewNoteObjectViewControllerDelegate {
public:
    int closes = 0;
    int saveAsCalls = 0;
    int delayedSaves = 0;
    bool lastDelayedSave = false;

    UIView* toolBarView() override { return nullptr; }
    // Counts first, then hands on to the base's doCancelDocument. The tests read closes as "the
    // editor really closed", so a prompt, a cancelled close or a failed hand-back must leave it at
    // zero.
    void closeSheet() override
    {
        ++closes;
        doCancelDocument();
    }
    void hideKeyboard() override { }
    void markClean() override { }
    // Saves at once: the delay has already passed when this is called, as the Control+S test shows
    // by finding the count at 0 after 0.09 s and at 1 after 0.11 s. The activity screen is taken
    // down whatever save() answered, since a failed save must not leave the editor covered.
    void saveWithDelay() override
    {
        ++delayedSaves;
        lastDelayedSave = save();
        showActivityScreen(false);
    }
    // Only counts and never completes. An editor sent to Save As on closing therefore stays open
    // with shouldCloseAfterSaveAsComplete set, which is the state the tests check.
    void saveAs() override { ++saveAsCalls; }
    // A sheet, workbook or document that is null reads as clean, so the question can be put when
    // nothing is loaded. document() below makes no such check.
    bool IsDirty() override
    {
        Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr;
        return document && document->IsDirty();
    }
    // The activity screen is added after the base has set up its view, and starts hidden. busy()
    // finds it again by its tag, so without this step it would return null and the tests that look
    // at it would crash.
    void viewDidLoad() override
    {
        AbstractOfficeDocumentViewController::viewDidLoad();
        Ref<ActivityScreen> screen = ActivityScreen::initWithFrame(view()->bounds());
        screen->setTag(kActivityScreenViewTag);
        screen->setHidden(true);
        view()->addSubview(screen);
    }
    ActivityScreen* busy() { return dynamic_cast<ActivityScreen*>(view()->viewWithTag(kActivityScreenViewTag)); }
    // Needs a loaded sheet, because each pointer is followed unchecked. Call it after Open, whose
    // load has run, and not after the editor has closed.
    Document1& document() { return *sheet->workbook->GetWordDocument(); }
    // Typing at the start of the first paragraph.
    void type(std::u16string_view text)
    {
        // The position is made anew at offset 0 on each call, so later text lands in front of
        // earlier text: typing "Hello " and then "again " gives "again Hello ", which the autosave
        // test looks for in the copy.
        Ref<DocumentPosition> at = DocumentPosition::Create(document().GetDocumentContent(), 0);
        // A failed ASSERT returns from this method alone; the calling test is marked failed but
        // runs on.
        ASSERT_TRUE(document().InsertText(*at, text));
    }

    void imageAdded(UIImage&) override { }
    void tableChosen(const wp::TableProperties&) override { }
    void shapeChosen(KelmoObjectBase&) override { }

private:
    // The constructor is private, so an editor comes from the base's create<SavingEditor>(), which
    // needs this friendship to reach it.
    friend class AbstractOfficeDocumentViewController;
    SavingEditor() = default;
};

// A file that cannot be opened gives an empty string, so a comparison with the original bytes also
// fails when the file has vanished. Binary mode keeps the bytes as they are on disk.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The output of python3 running the script with the arguments (its status
// in status); empty when it does not run.
std::string Python(const std::string& script, const std::vector<std::string>& arguments, int* status)
{
    // mkstemp writes the unique name over the X's, so this must be a writable array and not a
    // string literal. If it fails, the function returns before touching status; callers start
    // status at -1, so that reads as a failed run.
    char name[] = "/tmp/kelmo-saving-py-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        return {};
    (void)!::write(fd, script.data(), script.size());
    ::close(fd);
    // The script goes through a file instead of the command line, so the quotes and newlines in it
    // need no escaping for the shell.
    std::string command = "/usr/bin/python3 ";
    command += name;
    // Single quotes keep spaces and dollar signs in an argument from the shell. An argument must
    // not hold a single quote itself; the callers pass paths under the tests' own temporary
    // folders.
    for (const std::string& each : arguments)
        command += " '" + each + "'";
    // Error output is dropped, so a traceback never mixes with the text the tests compare. A
    // script that raises shows itself by its exit status, which is why callers check that and not
    // only the output.
    command += " 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, count);
        // pclose gives a wait status, not an exit code. A normal exit is unpacked to its code, so
        // a script ended by an exception gives 1; a process ended by a signal becomes -1, which no
        // caller takes for success.
        const int code = ::pclose(pipe);
        if (status)
            *status = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
    }
    ::unlink(name);
    return out;
}

// Needs both modules, since a failed import of either makes Python exit with a status other than
// 0. Each call starts a new interpreter, so loops are better off keeping the answer, as
// SaveBackByEachRoute does.
bool HavePythonDocx()
{
    int status = -1;
    Python("import docx, msoffcrypto\n", {}, &status);
    return status == 0;
}

// The paragraphs' texts as python-docx reads them, one a line.
std::string DocxParagraphs(const std::string& path)
{
    int status = -1;
    std::string out = Python(
        "import sys, docx\nfor p in docx.Document(sys.argv[1]).paragraphs:\n    print(p.text)\n", { path }, &status);
    // A marker instead of an empty string, so an unreadable file cannot be mistaken for a document
    // without text, and the failed comparison shows the reason.
    return status == 0 ? out : "(unreadable)";
}

// Without a newline, find gives npos and substr then returns the whole text, so a single
// unterminated line comes back complete.
std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

// Writes past a few kilobytes fail while it lives (a disk that fills
// half way through the save); root is held to it too.
class FileSizeLimit final {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Going over the limit raises SIGXFSZ, whose default action ends the process. With the
        // signal ignored the write fails with an error instead, which is what the save has to cope
        // with.
        m_previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        // Only the soft limit is lowered. The hard limit keeps its old value, so the destructor
        // can raise the soft one again without special rights. The limit holds for the whole
        // process, so keep the object's scope down to the save itself.
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        // Put back after the limit has been raised. In the other order a write between the two
        // steps could still hit the low limit with the default action in force and end the test
        // run.
        std::signal(SIGXFSZ, m_previousSignal);
    }

private:
    rlimit m_previous {};
    void (*m_previousSignal)(int) = nullptr;
};

// Gives each test a fresh root folder, a fixed date and a recording channel. Time runs on two
// clocks here: the harness drives the timers, while Date decides how old a change is. At() moves
// both, and a test that calls harness.advance directly moves only the first.
class EditorSavingTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kelmo-editorsaving-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        // The default root belongs to the process and not to the fixture. Tests that switch to a
        // container's root set it back to m_root at their end.
        OfficeFileManager::SetDefaultRoot(m_root);
        ASSERT_TRUE(OfficeFileManager::defaultManager().IsOpen());
        Date::SetFixedNowForTesting(kEpoch);
    }
    void TearDown() override
    {
        Date::SetFixedNowForTesting(std::numeric_limits<double>::quiet_NaN());
        std::error_code ignored;
        // A folder without read or search rights could not be emptied, so rights are given back
        // before the removal. The error code forms are used so that a failure while cleaning up
        // neither throws nor fails the test.
        for (auto& each : std::filesystem::recursive_directory_iterator(m_root, ignored))
            ::chmod(each.path().c_str(), 0700);
        ::chmod(m_root.c_str(), 0700);
        std::filesystem::remove_all(m_root, ignored);
    }
    std::string Host(const std::string& path) const { return m_root + path; }
    // False both when the corpus is absent and when the copy fails; NEED_CORPUS turns either into
    // a skip. Overwriting lets a loop bring the same file again after an earlier case has saved
    // over it.
    bool Bring(const std::string& relative, const std::string& path) const
    {
        if (!test::CorpusPresent())
            return false;
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(Host(path)).parent_path(), error);
        return std::filesystem::copy_file(
            test::CorpusRoot() / relative, Host(path), std::filesystem::copy_options::overwrite_existing, error);
    }
    // The editor over the container file, loaded (at 0.1 s on the clock,
    // which the tests' dates count from).
    Ref<SavingEditor> Open(UITestHarness& harness, const std::u16string& path, const char* password = nullptr)
    {
        Ref<SavingEditor> editor = AbstractOfficeDocumentViewController::create<SavingEditor>();
        editor->sheet = SpreadSheetObject::entryForPath(*S(path));
        // The password has to be on the sheet before the advance below, because that advance is
        // what runs the load.
        if (password)
            editor->sheet->password = String::CreateFromUTF8Lossy(password);
        editor->saveBackChannel = &m_channel;
        harness.window().setRootViewController(editor.get());
        harness.advance(AbstractOfficeDocumentViewController::kLoadDelay);
        // Taken right after the load, which is when the autosave timer starts, so the seconds
        // given to At() match the timer's own count.
        m_loadedAt = harness.now();
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns the editor. A test that depends on the load asserts it again.
        EXPECT_TRUE(editor->sheet->isLoaded());
        return editor;
    }
    // Moves the clock to seconds after the load, the dates with it.
    void At(UITestHarness& harness, double seconds)
    {
        // The date is set before the timers run, so a timer that fires during the advance already
        // sees the new time. Timers that fire within one call all see that same date, so tests
        // step to each tick they care about instead of jumping over several.
        Date::SetFixedNowForTesting(kEpoch + seconds);
        // The target is counted from the load and not from the previous step, so steps add up
        // without drift: At(60) followed by At(62) advances exactly 2 s. The extra 0.0005 s
        // carries the clock past a timer due on the named second, in spite of rounding. The
        // seconds must not go backwards within a test.
        harness.advance(m_loadedAt + seconds + 0.0005 - harness.now());
    }
    // Searches from the newest alert back and skips those already answered, so it gives the one on
    // top, or null when none is visible.
    UIAlertView* Shown(UITestHarness& harness)
    {
        for (auto it = harness.alerts().rbegin(); it != harness.alerts().rend(); ++it)
            if ((*it)->isVisible())
                return it->get();
        return nullptr;
    }
    std::string m_root;
    double m_loadedAt = 0;
    // Shared by the editors that Open makes in one test. Its recorded calls and its answers carry
    // over from one loop case to the next, so the loops clear sent before each case.
    RecordingChannel m_channel;
};

// Has to be a macro: GTEST_SKIP returns from the function it stands in, and a helper function
// would end only itself. The do-while makes it one statement that takes a semicolon.
#define NEED_CORPUS(relative, path)                                                                                    \
    do {                                                                                                               \
        if (!Bring(relative, path))                                                                                    \
            GTEST_SKIP() << "no corpus";                                                                               \
    } while (false)

constexpr const char* kPlan = "poi/document/52288.docx";

// ---- The autosave timeline ----

TEST_F(EditorSavingTest, AutosaveWaitsForFiveQuietSecondsWritesTheCopyAndNeverTheFile)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    const std::string original = ReadAll(Host("/Documents/Plan.docx"));
    UITestHarness harness;
    Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
    ASSERT_TRUE(editor->autoSaveTimer);
    EXPECT_DOUBLE_EQ(editor->autoSaveTimer->Interval(), 60.0);
    editor->type(u"Hello ");
    EXPECT_TRUE(editor->IsDirty());
    // Puts the newest change 3 s before the tick at 60 s. That tick is put off by 2 s to 62 s,
    // where the change is exactly 5.0 s old and still does not count as quiet, and then to 64 s,
    // where it is 7 s old and the write is announced.
    At(harness, 57);
    editor->type(u"again ");
    // 60 s: the change is 3 s old; postponed by 2 s.
    At(harness, 60);
    EXPECT_FALSE(editor->autosaving);
    ASSERT_TRUE(editor->autoSaveTimer);
    EXPECT_DOUBLE_EQ(editor->autoSaveTimer->Interval(), 2.0);
    // 62 s: exactly 5.0 s old still postpones.
    At(harness, 62);
    EXPECT_FALSE(editor->autosaving);
    EXPECT_FALSE(editor->autoSaveWriteTimer());
    // 64 s: announced, the toast shows, nothing written yet.
    At(harness, 64);
    EXPECT_TRUE(editor->autosaving);
    ASSERT_TRUE(editor->autoSaveToast());
    EXPECT_EQ(static_cast<ToastLabel*>(editor->autoSaveToast())->text(), u"Auto saving...");
    ASSERT_TRUE(editor->autoSaveWriteTimer());
    const std::string copy = Host("/Documents/.autosaved.Plan.docx");
    EXPECT_FALSE(std::filesystem::exists(copy));
    // 64.1 s: written; the toast hidden; the period 60 s again.
    At(harness, 64.1);
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_FALSE(editor->autosaving);
    EXPECT_FALSE(editor->autoSaveToast());
    ASSERT_TRUE(editor->autoSaveTimer);
    EXPECT_DOUBLE_EQ(editor->autoSaveTimer->Interval(), 60.0);
    // lastSaved comes from the fixed date that At() set, 64.1 s after the epoch, and not from the
    // machine's clock. Later ticks compare the newest change with this moment.
    EXPECT_NEAR(editor->lastSaved->SecondsSince1970(), kEpoch + 64.1, 1e-6);
    // An autosave is not a save: the document's file keeps its bytes, the document stays dirty so
    // that closing still prompts, and no numbered version of the old file is made.
    EXPECT_EQ(ReadAll(Host("/Documents/Plan.docx")), original);
    EXPECT_TRUE(editor->IsDirty());
    EXPECT_FALSE(std::filesystem::exists(Host("/Documents/._1_Plan.docx")));
    if (HavePythonDocx()) {
        EXPECT_EQ(FirstLine(DocxParagraphs(copy)).rfind("again Hello ", 0), 0u) << DocxParagraphs(copy);
    }
    // No change since: the next tick writes nothing again.
    std::filesystem::remove(copy);
    At(harness, 124.2);
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_FALSE(editor->autosaving);
    // Closing (Don't Save) deletes the copy and keeps the file as it was.
    At(harness, 130);
    // A change newer than lastSaved makes the tick at about 184.1 s announce again. The two steps
    // below let first the announcement and then the write 0.1 s later take place, each with its
    // own date.
    editor->type(u"x");
    At(harness, 184.2);
    At(harness, 184.3);
    ASSERT_TRUE(std::filesystem::exists(copy));
    editor->closeDocument();
    ASSERT_TRUE(Shown(harness));
    harness.tapAlertButton("Don't Save");
    EXPECT_EQ(editor->closes, 1);
    EXPECT_FALSE(std::filesystem::exists(copy));
    // Closing must stop the timer; otherwise a later tick could write the copy again after the
    // close had deleted it.
    EXPECT_FALSE(editor->autoSaveTimer);
    EXPECT_EQ(ReadAll(Host("/Documents/Plan.docx")), original);
}

TEST_F(EditorSavingTest, AHostsAutosavePeriodOutlivesTheFirstTick)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    UITestHarness harness;
    Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
    editor->setTimeIntervalBetweenAutosaves(30);
    // The new period takes hold on the running timer at once, without waiting for the old 60 s to
    // end.
    EXPECT_DOUBLE_EQ(editor->autoSaveTimer->Interval(), 30.0);
    // Neither a negative period nor a NaN is taken over; the last good value, 30, stays in force.
    editor->setTimeIntervalBetweenAutosaves(-1);
    editor->setTimeIntervalBetweenAutosaves(std::nan(""));
    EXPECT_DOUBLE_EQ(editor->timeIntervalBetweenAutosaves, 30.0);
    At(harness, 1);
    editor->type(u"Hi ");
    At(harness, 30); // 30 s old: written 0.1 s later
    At(harness, 30.1);
    EXPECT_TRUE(std::filesystem::exists(Host("/Documents/.autosaved.Plan.docx")));
    // After the write the period returns to the host's 30 s and not to the default 60 s.
    EXPECT_DOUBLE_EQ(editor->autoSaveTimer->Interval(), 30.0);
}

TEST_F(EditorSavingTest, ACleanOrOlderChangeIsNotAutosavedAndACloseStopsAnAnnouncedWrite)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    UITestHarness harness;
    Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
    const std::string copy = Host("/Documents/.autosaved.Plan.docx");
    // Clean: the tick does nothing and keeps its period.
    At(harness, 60);
    EXPECT_FALSE(editor->autosaving);
    EXPECT_DOUBLE_EQ(editor->autoSaveTimer->Interval(), 60.0);
    // A change older than lastSaved: not written again.
    editor->type(u"A ");
    // The change above was made at 60 s on the date clock. With lastSaved at 100 s it counts as
    // already written, so the tick at 120 s leaves it alone even though the document is dirty and
    // has long been quiet.
    editor->setLastSaved(Date::Create(kEpoch + 100));
    At(harness, 120);
    EXPECT_FALSE(editor->autosaving);
    EXPECT_FALSE(std::filesystem::exists(copy));
    // Announced, then closed before the 0.1 s: nothing is written after.
    editor->setLastSaved(Date::Create(kEpoch));
    At(harness, 180);
    ASSERT_TRUE(editor->autosaving);
    editor->readOnly = true; // closes without a prompt
    editor->closeDocument();
    EXPECT_EQ(editor->closes, 1);
    // The write was due at 180.1 s. The close has to cancel its timer and take the toast down; the
    // step to 200 s then shows that nothing was left to write the copy.
    EXPECT_FALSE(editor->autoSaveWriteTimer());
    EXPECT_FALSE(editor->autoSaveToast());
    At(harness, 200);
    EXPECT_FALSE(std::filesystem::exists(copy));
}

TEST_F(EditorSavingTest, AProtectedDocumentsCopyIsProtectedWithTheSamePassword)
{
    NEED_CORPUS("generated/gen-enc-agile-officecrypto.docx", "/Documents/Secret.docx");
    if (!HavePythonDocx())
        GTEST_SKIP() << "python3-docx or python3-msoffcrypto-tool missing";
    UITestHarness harness;
    Ref<SavingEditor> editor = Open(harness, u"/Documents/Secret.docx", "secret");
    ASSERT_TRUE(editor->sheet->isLoaded());
    At(harness, 1);
    editor->type(u"Typed ");
    At(harness, 60);
    At(harness, 60.1);
    const std::string copy = Host("/Documents/.autosaved.Secret.docx");
    ASSERT_TRUE(std::filesystem::exists(copy));
    // verify_password makes a wrong password raise, which the script prints as "refused". The file
    // is opened afresh for each password, so one attempt cannot affect the next. The output shows
    // three things: the copy is encrypted, it opens with the document's password, and it holds the
    // typed text.
    const char* script = "import sys, io, msoffcrypto, docx\n"
                         "f = msoffcrypto.OfficeFile(open(sys.argv[1], 'rb'))\n"
                         "print('encrypted' if f.is_encrypted() else 'plain')\n"
                         "for pw in ('wrong', 'secret'):\n"
                         "    try:\n"
                         "        f = msoffcrypto.OfficeFile(open(sys.argv[1], 'rb'))\n"
                         "        f.load_key(password=pw, verify_password=True)\n"
                         "        out = io.BytesIO(); f.decrypt(out); out.seek(0)\n"
                         "        print(pw, docx.Document(out).paragraphs[0].text)\n"
                         "    except Exception as e:\n"
                         "        print(pw, 'refused')\n";
    int status = -1;
    const std::string out = Python(script, { copy }, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("encrypted\n"), std::string::npos) << out;
    EXPECT_NE(out.find("wrong refused\n"), std::string::npos) << out;
    EXPECT_NE(out.find("secret Typed "), std::string::npos) << out;
}

// ---- Save and its prompt ----

TEST_F(EditorSavingTest, ControlSWithoutSaveAsSavesATenthOfASecondLaterKeepingTheOldBytesAsVersionOne)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    const std::string original = ReadAll(Host("/Documents/Plan.docx"));
    const std::string before = HavePythonDocx() ? DocxParagraphs(Host("/Documents/Plan.docx")) : std::string();
    UITestHarness harness;
    Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
    editor->type(u"Hello ");
    harness.pressKey("s", kUIKeyModifierControl);
    // The activity screen shows at once while the save itself is still waiting; it covers the 0.1
    // s and is taken down by saveWithDelay.
    EXPECT_FALSE(editor->busy()->isHidden());
    EXPECT_FALSE(Shown(harness));
    harness.advance(0.09);
    EXPECT_EQ(editor->delayedSaves, 0);
    harness.advance(0.02);
    EXPECT_EQ(editor->delayedSaves, 1);
    EXPECT_TRUE(editor->lastDelayedSave);
    EXPECT_TRUE(editor->busy()->isHidden());
    EXPECT_FALSE(editor->IsDirty());
    // The version file holds the bytes from before the save, byte for byte, and not a second
    // rendering of the document.
    EXPECT_EQ(ReadAll(Host("/Documents/._1_Plan.docx")), original);
    if (HavePythonDocx()) {
        const std::string after = DocxParagraphs(Host("/Documents/Plan.docx"));
        // Compares the text of the whole document and not just its first line, so a save that
        // dropped or changed a later paragraph would fail here.
        EXPECT_EQ(after, "Hello " + before);
    }
    // A thousand presses in one turn queue one save.
    editor->type(u"x");
    // The thousand calls come with no advance between them, so they meet a save that is already
    // waiting and add nothing to it: the count goes from 1 to 2, not to 1001.
    for (int i = 0; i < 1000; ++i)
        editor->doSaveWithPrompt();
    harness.advance(0.2);
    EXPECT_EQ(editor->delayedSaves, 2);
}

TEST_F(EditorSavingTest, TheSavePromptOffersSaveAndSaveAsWhereSaveAsExists)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    UITestHarness harness;
    Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
    // This flag alone turns the direct save of the test before into a sheet that asks first.
    editor->supportsSaveAs = true;
    editor->type(u"Hello ");
    editor->doSaveWithPrompt();
    UIAlertView* prompt = Shown(harness);
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->tag(), kSavePromptTag);
    EXPECT_EQ(prompt->kind(), UIAlertView::Kind::kActionSheet);
    EXPECT_EQ(prompt->title(), "Save the current file, or choose another filename to save as.");
    EXPECT_EQ(prompt->buttonTitles(), (std::vector<std::string> { "Save", "Save As", "Cancel" }));
    harness.tapAlertButton("Save As");
    EXPECT_EQ(editor->saveAsCalls, 1);
    editor->doSaveWithPrompt();
    harness.tapAlertButton("Cancel");
    // Far longer than the 0.1 s delay, so a save that Cancel had left waiting would have run by
    // now.
    harness.advance(0.5);
    EXPECT_EQ(editor->delayedSaves, 0);
    EXPECT_TRUE(editor->IsDirty());
    editor->doSaveWithPrompt();
    harness.tapAlertButton("Save");
    EXPECT_FALSE(editor->busy()->isHidden());
    harness.advance(0.11);
    EXPECT_EQ(editor->delayedSaves, 1);
    EXPECT_FALSE(editor->IsDirty());
}

TEST_F(EditorSavingTest, AnUntitledSaveOpensSaveAsAndAnswersNo)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    UITestHarness harness;
    Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
    editor->sheet->untitled = true;
    // Without a name of its own the document is not written: save() opens Save As and answers
    // false, so a caller does not take it for saved.
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(editor->saveAsCalls, 1);
    // Closing it with Save: Save As, which closes afterwards.
    editor->type(u"x");
    editor->closeDocument();
    harness.tapAlertButton("Save");
    EXPECT_EQ(editor->saveAsCalls, 2);
    // The close is put off and remembered in this flag. closes stays at 0 because saveAs in this
    // editor only counts and never finishes.
    EXPECT_TRUE(editor->shouldCloseAfterSaveAsComplete);
    EXPECT_EQ(editor->closes, 0);
}

// A save that cannot be written: the old file whole, "Save Failed", the
// document dirty, nothing handed back, the editor open.
TEST_F(EditorSavingTest, AFailedSaveKeepsTheOldFileTheEditsAndTheEditor)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    const std::string original = ReadAll(Host("/Documents/Plan.docx"));
    // Four ways into the same failing save: the delayed save from the key, the close prompt of a
    // plain file, the close prompt of a save-back file, and doSaveBack called directly. They must
    // leave the same state behind, so one set of checks serves them.
    struct Case {
        const char* name;
        int saveBackType; // 0: a plain file
        bool throughClose;
    } cases[] = { { "plain Control+S", 0, false }, { "plain close Save", 0, true }, { "save back type 2", 2, true },
        { "save back type 1", 1, false } };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        m_channel.sent.clear();
        UITestHarness harness;
        Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
        if (each.saveBackType) {
            editor->sheet->saveBack = SaveBackInfo::infoWithUTI(S(u"org.example.peer").get());
            editor->sheet->saveBack->type = each.saveBackType;
            editor->sheet->saveBack->metadata = S(u"req-1");
        }
        editor->type(u"Hello ");
        {
            // 4096 bytes are fewer than the saved document needs, so the write breaks off part
            // way. The block ends before the checks, so reading the results and preparing the next
            // case run under the normal limit.
            FileSizeLimit full(4096);
            if (each.throughClose) {
                editor->closeDocument();
                harness.tapAlertButton(each.saveBackType ? "Save Back" : "Save");
            } else if (each.saveBackType) {
                EXPECT_FALSE(editor->doSaveBack(true));
            } else {
                harness.pressKey("s", kUIKeyModifierControl);
                // The key only queues the save, so the clock has to pass 0.1 s while the limit is
                // still in force.
                harness.advance(0.11);
            }
        }
        UIAlertView* alert = Shown(harness);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "Save Failed");
        EXPECT_TRUE(editor->IsDirty());
        EXPECT_EQ(editor->closes, 0);
        EXPECT_TRUE(editor->sheet->isLoaded());
        // The save comes before the hand-back, so when it fails the other app must hear nothing;
        // it would otherwise be given a file without the edits.
        EXPECT_TRUE(m_channel.sent.empty());
        // Has to be false again after the failure, so that the user can try to close once more.
        EXPECT_FALSE(editor->closeButtonCallbackHandlerWasCalled);
        EXPECT_TRUE(editor->busy()->isHidden());
        EXPECT_TRUE(editor->document().HasContentEdits());
        EXPECT_EQ(ReadAll(Host("/Documents/Plan.docx")), original);
        harness.tapAlertButton("OK");
    }
}

TEST_F(EditorSavingTest, AFileDeletedOrReplacedByAFolderBeforeTheSaveFailsCleanly)
{
    for (bool folder : { false, true }) {
        SCOPED_TRACE(folder ? "a folder" : "deleted");
        NEED_CORPUS(kPlan, "/Documents/Plan.docx");
        UITestHarness harness;
        Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
        editor->type(u"Hello ");
        std::filesystem::remove(Host("/Documents/Plan.docx"));
        if (folder) {
            std::filesystem::create_directory(Host("/Documents/Plan.docx"));
            // The temporary stream is closed at the end of this statement, so the text is on disk
            // before the save runs. It shows later that a failed save did not empty the folder
            // standing in the file's place.
            std::ofstream(Host("/Documents/Plan.docx/inside.txt")) << "kept";
        }
        const bool saved = editor->save();
        if (folder) {
            EXPECT_FALSE(saved);
            ASSERT_TRUE(Shown(harness));
            EXPECT_EQ(Shown(harness)->title(), "Save Failed");
            EXPECT_TRUE(editor->IsDirty());
            EXPECT_EQ(ReadAll(Host("/Documents/Plan.docx/inside.txt")), "kept");
            harness.tapAlertButton("OK");
            std::filesystem::remove_all(Host("/Documents/Plan.docx"));
        } else {
            // A deleted file is written anew: the edits are not lost.
            EXPECT_TRUE(saved);
            EXPECT_TRUE(std::filesystem::is_regular_file(Host("/Documents/Plan.docx")));
        }
    }
}

// ---- Closing ----

TEST_F(EditorSavingTest, TheCloseCases)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    const std::string original = ReadAll(Host("/Documents/Plan.docx"));
    // Each row gives a starting state and an answer to the prompt, with the closes and the file
    // change they must lead to. The closed notification is held to the same count as closes: one
    // for a close, none for a cancel.
    struct Case {
        const char* name;
        bool dirty;
        bool readOnly;
        const char* answer; // null: no prompt expected
        int closes;
        bool fileChanged;
    } cases[] = {
        { "clean closes at once", false, false, nullptr, 1, false },
        { "read-only closes at once though changed", true, true, nullptr, 1, false },
        { "Don't Save closes and keeps the file", true, false, "Don't Save", 1, false },
        { "Save saves and closes", true, false, "Save", 1, true },
        { "Cancel keeps the editor", true, false, "Cancel", 0, false },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        std::filesystem::remove(Host("/Documents/._1_Plan.docx"));
        {
            // Puts the original bytes back, since the Save case writes over the file. The braces
            // close the stream, and so flush it, before the editor opens the file.
            std::ofstream(Host("/Documents/Plan.docx"), std::ios::binary) << original;
        }
        UITestHarness harness;
        Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
        if (each.dirty)
            editor->type(u"Hello ");
        editor->readOnly = each.readOnly;
        int posted = 0;
        const Ref<String> closedName = String::Create(kDocumentClosedNotification);
        // The address of posted serves as the observer's identity, and the block refers to it as
        // well. It is removed at the end of the loop body, before the variable goes away.
        NotificationCenter::Default().AddObserver(
            &posted, closedName.get(), nullptr, [&posted](const Notification&) { ++posted; });
        harness.pressKey("w", kUIKeyModifierControl);
        UIAlertView* prompt = Shown(harness);
        if (!each.answer) {
            EXPECT_FALSE(prompt);
        } else {
            ASSERT_TRUE(prompt);
            EXPECT_EQ(prompt->tag(), kClosePromptTag);
            EXPECT_EQ(prompt->title(), "Save changes to this document?");
            EXPECT_EQ(prompt->buttonTitles(), (std::vector<std::string> { "Don't Save", "Save", "Cancel" }));
            EXPECT_EQ(prompt->destructiveButtonIndex(), 0);
            EXPECT_TRUE(editor->closePromptShown());
            // A second close while it shows puts up no second prompt.
            editor->closeDocument();
            EXPECT_EQ(Shown(harness), prompt);
            harness.tapAlertButton(each.answer);
            // Any of the answers has to clear this state, Cancel included, or the next close would
            // be taken for a repeat and show nothing.
            EXPECT_FALSE(editor->closePromptShown());
        }
        EXPECT_EQ(editor->closes, each.closes);
        EXPECT_EQ(posted, each.closes);
        EXPECT_EQ(editor->sheet->isLoaded(), each.closes == 0);
        EXPECT_EQ(ReadAll(Host("/Documents/Plan.docx")) != original, each.fileChanged);
        if (each.closes == 0) {
            // Cancel left it as it was: open, dirty, the timer running, and
            // the next close prompts again.
            EXPECT_FALSE(editor->closeButtonCallbackHandlerWasCalled);
            EXPECT_TRUE(editor->IsDirty());
            EXPECT_TRUE(editor->autoSaveTimer);
            harness.pressKey("w", kUIKeyModifierControl);
            EXPECT_TRUE(Shown(harness));
        }
        NotificationCenter::Default().RemoveObserver(&posted);
    }
}

// Return on the close prompt in the window saves; it never drops the edits.
TEST_F(EditorSavingTest, ReturnOnTheClosePromptPressesSaveNotDontSave)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    const std::string original = ReadAll(Host("/Documents/Plan.docx"));
    UITestHarness harness;
    Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
    editor->type(u"Hello ");
    harness.pressKey("w", kUIKeyModifierControl);
    ASSERT_TRUE(Shown(harness));
    harness.pressKey(UIKey::kReturn);
    EXPECT_EQ(editor->closes, 1);
    // "Don't Save" is the first button, so the close alone would not tell which one Return
    // pressed. The changed bytes do: it was Save.
    EXPECT_NE(ReadAll(Host("/Documents/Plan.docx")), original);
}

// The crash record names the open file until the editor is gone: a
// cancelled close keeps it, a close empties it; a path with a storage
// service or no path leaves it as it was.
TEST_F(EditorSavingTest, TheCrashRecordIsEmptiedByTheCloseAndNotByACancelledPrompt)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    ExceptionHandler& record = ExceptionHandler::instance();
    UITestHarness harness;
    Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
    record.setDocument(S(u"/Documents/Plan.docx").get(), nullptr);
    // A path that comes with a service, and then no path at all, must both leave the local path
    // set above in the record.
    record.setDocument(S(u"/Remote/Other.docx").get(), S(u"a service").get());
    record.setDocument(nullptr, nullptr);
    EXPECT_EQ(record.filepath().UTF8(), "/Documents/Plan.docx");
    editor->type(u"Hello ");
    editor->closeDocument();
    ASSERT_TRUE(Shown(harness));
    harness.tapAlertButton("Cancel");
    EXPECT_EQ(editor->closes, 0);
    EXPECT_EQ(record.filepath().UTF8(), "/Documents/Plan.docx");
    editor->closeDocument();
    harness.tapAlertButton("Don't Save");
    EXPECT_EQ(editor->closes, 1);
    EXPECT_EQ(record.filepath().UTF8(), "");
}

// The close prompt's card as the command line's editor shows it (a 900 by
// 1000 window at one pixel a point): the window check
// (interop editor_save_close_xvfb) compares the real one's card with it.
TEST_F(EditorSavingTest, TheClosePromptsCardMatchesItsGolden)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.portraitSize = { 900, 1000 };
    profile.scale = 1;
    UITestHarness harness(profile);
    Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
    editor->type(u"Hello ");
    editor->closeDocument();
    // Gives the card time to come to rest, so the picture does not depend on how far an appearance
    // has got.
    harness.advance(1);
    ASSERT_TRUE(Shown(harness));
    const std::filesystem::path golden
        = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "EditorBase" / "golden" / "close-prompt.png";
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-editorbase";
    std::filesystem::create_directories(out);
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->WritePNG((out / "close-prompt.png").string()));
    // With the variable set, the picture just drawn becomes the new golden and nothing is
    // compared, so such a run proves nothing about the card. Without it a missing golden fails the
    // test with a hint.
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(image->WritePNG(golden.string()));
    } else {
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden);
        ASSERT_GT(expected.width, 0) << "no golden " << golden << "; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts
            = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / "close-prompt-diff.png");
        EXPECT_EQ(counts.strict, 0) << "see " << (out / "close-prompt.png");
    }
    harness.tapAlertButton("Cancel");
}

TEST_F(EditorSavingTest, TheCloseSheetOffersSaveAsOnlyWhereItExists)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    UITestHarness harness;
    Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
    editor->type(u"Hello ");
    editor->showSaveAsOption = true;
    editor->closeDocument();
    ASSERT_TRUE(Shown(harness));
    EXPECT_EQ(Shown(harness)->tag(), kClosePromptTag);
    harness.tapAlertButton("Cancel");
    // showSaveAsOption was already set for the first prompt and changed nothing by itself; both
    // flags are needed. The two sheets have different tags because the same position means
    // different things: the third button is Cancel on one and Save As on the other.
    editor->supportsSaveAs = true;
    editor->closeDocument();
    UIAlertView* prompt = Shown(harness);
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->tag(), kClosePromptWithSaveAsTag);
    EXPECT_EQ(prompt->buttonTitles(), (std::vector<std::string> { "Don't Save", "Save", "Save As", "Cancel" }));
    harness.tapAlertButton("Save As");
    EXPECT_EQ(editor->saveAsCalls, 1);
    EXPECT_TRUE(editor->shouldCloseAfterSaveAsComplete);
    EXPECT_EQ(editor->closes, 0);
}

TEST_F(EditorSavingTest, ControlSAndControlWInOneTurn)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    UITestHarness harness;
    Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
    editor->type(u"Hello ");
    // Both keys go straight to the editor with no advance between them, so the save queued by the
    // first is still waiting out its 0.1 s when the second puts up the close prompt.
    editor->handleEditorKey(UIKeyCommand::ForName("s", kUIKeyModifierControl));
    editor->handleEditorKey(UIKeyCommand::ForName("w", kUIKeyModifierControl));
    ASSERT_TRUE(Shown(harness));
    harness.tapAlertButton("Don't Save");
    EXPECT_EQ(editor->closes, 1);
    // The waiting save does not run on the closed editor.
    harness.advance(1);
    EXPECT_EQ(editor->delayedSaves, 0);
}

TEST_F(EditorSavingTest, CloseRemovesOnlyTheCopiesNamesItMakes)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    // This name merely contains the word; a copy's name begins with ".autosaved.". The close must
    // leave this user's file alone but does clear the copy of another document in the same folder,
    // here Other.docx.
    std::ofstream(Host("/Documents/Budget.autosaved.xlsx")) << "mine";
    std::ofstream(Host("/Documents/.autosaved.Other.docx")) << "left";
    UITestHarness harness;
    Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
    editor->closeDocument();
    EXPECT_EQ(editor->closes, 1);
    EXPECT_TRUE(std::filesystem::exists(Host("/Documents/Budget.autosaved.xlsx")));
    EXPECT_FALSE(std::filesystem::exists(Host("/Documents/.autosaved.Other.docx")));
}

TEST_F(EditorSavingTest, TheBackButtonClosesWithThePromptUnlessAHoldingViewShows)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    // Zero stands for no holding view. The two tags each mark a view whose presence in the window
    // means that the pop is not the user leaving the document.
    for (long holding : { 0L, long(kSheetListViewTag), long(kSearchTypeRowViewTag) }) {
        SCOPED_TRACE(holding);
        UITestHarness harness;
        Ref<UIViewController> base = UIViewController::Create();
        // The editor is pushed on top of a base controller, so that the pop has something to
        // return to and the editor learns of it as it would from the back button.
        Ref<UINavigationController> navigation = UINavigationController::controllerWithRootViewController(*base);
        harness.window().setRootViewController(navigation.get());
        harness.advance(0);
        Ref<SavingEditor> editor = AbstractOfficeDocumentViewController::create<SavingEditor>();
        editor->sheet = SpreadSheetObject::entryForPath(*S(u"/Documents/Plan.docx"));
        navigation->pushViewController(*editor, false);
        harness.advance(0.2);
        ASSERT_TRUE(editor->sheet->isLoaded());
        editor->type(u"Hello ");
        RefPtr<UIView> holder;
        if (holding) {
            // An empty 10 by 10 view with the right tag is enough: the editor goes by the tag in
            // the window and not by the view's type or content.
            holder = UIView::Create({ 0, 0, 10, 10 });
            holder->setTag(holding);
            harness.window().addSubview(*holder);
        }
        navigation->popViewControllerAnimated(false);
        harness.advance(0.5);
        if (holding) {
            EXPECT_FALSE(Shown(harness));
            EXPECT_FALSE(editor->closeButtonCallbackHandlerWasCalled);
        } else {
            ASSERT_TRUE(Shown(harness));
            EXPECT_EQ(Shown(harness)->tag(), kClosePromptTag);
            harness.tapAlertButton("Don't Save");
            EXPECT_EQ(editor->closes, 1);
        }
    }
}

// ---- Save back ----

TEST_F(EditorSavingTest, SaveBackByEachRoute)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    const bool readers = HavePythonDocx();
    struct Case {
        int type;
        // The recorded calls as strings. Types 2 and 3 send two requests, the first with the file
        // and the second without; type 1 answers a waiting request, with the metadata "req-7" as
        // its id; type 4 is a single mail.
        std::vector<std::string> expected; // kind:role:method, in order
    } cases[] = {
        { 1, { "reply::req-7" } },
        { 2, { "request:saveEdit:saveEdit", "request:saveEdit:releaseEdit" } },
        { 3, { "request:transferFile:transferFile", "request:transferFile:transferFile" } },
        { 4, { "mail::" } },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.type);
        m_channel.sent.clear();
        UITestHarness harness;
        Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
        editor->sheet->saveBack = SaveBackInfo::infoWithUTI(S(u"org.example.peer").get());
        editor->sheet->saveBack->type = each.type;
        editor->sheet->saveBack->metadata = S(u"req-7");
        editor->type(u"Hello ");
        editor->closeDocument();
        ASSERT_TRUE(Shown(harness));
        EXPECT_EQ(Shown(harness)->buttonTitles()[1], "Save Back");
        harness.tapAlertButton("Save Back");
        // The mail route alone learns its result later. The editor stays open until the completion
        // is called with true; the other routes have closed by the time the button has been
        // handled.
        if (each.type == 4) {
            EXPECT_EQ(editor->closes, 0); // waits for the send's answer
            ASSERT_TRUE(m_channel.pendingMail);
            m_channel.pendingMail(true);
        }
        std::vector<std::string> got;
        for (const Sent& sent : m_channel.sent)
            got.push_back(sent.kind + ":" + sent.role + ":" + sent.method);
        EXPECT_EQ(got, each.expected);
        ASSERT_FALSE(m_channel.sent.empty());
        const Sent& first = m_channel.sent[0];
        ASSERT_EQ(first.attachments.size(), 1u);
        EXPECT_EQ(first.attachments[0], "/Documents/Plan.docx");
        if (each.type != 4) {
            EXPECT_EQ(first.app, "org.example.peer");
        }
        if (each.type == 2 || each.type == 3) {
            // The flag comes from the save-back info, where it is true unless it has been changed.
            EXPECT_TRUE(first.removeFlag);
            EXPECT_TRUE(first.foreground);
            EXPECT_TRUE(m_channel.sent[1].attachments.empty());
        }
        if (readers) {
            EXPECT_EQ(FirstLine(DocxParagraphs(Host(first.attachments[0]))).rfind("Hello ", 0), 0u);
        }
        EXPECT_EQ(editor->closes, 1);
    }
}

TEST_F(EditorSavingTest, ASaveBackFileIsNeverAutosavedAndSavesBackASecondAfterControlS)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    UITestHarness harness;
    // Built by hand and not with Open, because the save-back info must be on the sheet before the
    // load: that is what keeps the autosave timer from starting. Open would load first and the
    // timer would already be there.
    Ref<SavingEditor> editor = AbstractOfficeDocumentViewController::create<SavingEditor>();
    editor->sheet = SpreadSheetObject::entryForPath(*S(u"/Documents/Plan.docx"));
    editor->sheet->saveBack = SaveBackInfo::infoWithUTI(S(u"org.example.peer").get());
    editor->sheet->saveBack->type = 2;
    editor->sheet->saveBack->metadata = S(u"req-1");
    editor->saveBackChannel = &m_channel;
    harness.window().setRootViewController(editor.get());
    harness.advance(0.1);
    m_loadedAt = harness.now();
    ASSERT_TRUE(editor->sheet->isLoaded());
    EXPECT_FALSE(editor->autoSaveTimer);
    editor->type(u"Hello ");
    At(harness, 200);
    EXPECT_FALSE(std::filesystem::exists(Host("/Documents/.autosaved.Plan.docx")));
    harness.pressKey("s", kUIKeyModifierControl);
    EXPECT_FALSE(editor->busy()->isHidden());
    // The two steps bracket the delay: nothing has been sent after 0.9 s, and the file has gone
    // after 1.1 s. A plain file waits only 0.1 s.
    harness.advance(0.9);
    EXPECT_TRUE(m_channel.sent.empty());
    harness.advance(0.2);
    // Exactly one request, the file itself. The release that follows on a close is left out,
    // because the editor stays open and goes on holding the file.
    ASSERT_EQ(m_channel.sent.size(), 1u);
    EXPECT_EQ(m_channel.sent[0].method, "saveEdit");
    EXPECT_EQ(editor->closes, 0);
    EXPECT_TRUE(editor->busy()->isHidden());
}

TEST_F(EditorSavingTest, AFailedHandBackKeepsTheEditorOpenAndSaysSo)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    // Types 1 to 3 fail by the channel's answer and type 4 because mail is not allowed. Type 9 is
    // no route the editor knows, and it must end in the same alert instead of closing as if the
    // file had been sent.
    for (int type : { 1, 2, 3, 4, 9 }) {
        SCOPED_TRACE(type);
        m_channel.sent.clear();
        m_channel.answer = false;
        m_channel.mailAllowed = false;
        UITestHarness harness;
        Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
        editor->sheet->saveBack = SaveBackInfo::infoWithUTI(S(u"org.example.peer").get());
        editor->sheet->saveBack->type = type;
        editor->sheet->saveBack->metadata = S(u"req-1");
        editor->type(u"Hello ");
        editor->closeDocument();
        harness.tapAlertButton("Save Back");
        ASSERT_TRUE(Shown(harness));
        EXPECT_EQ(Shown(harness)->title(), "Not Sent Back");
        EXPECT_EQ(editor->closes, 0);
        EXPECT_TRUE(editor->sheet->isLoaded());
        EXPECT_FALSE(editor->closeButtonCallbackHandlerWasCalled);
        harness.tapAlertButton("OK");
    }
    // A mail send that answers no later keeps it open too.
    m_channel.mailAllowed = true;
    UITestHarness harness;
    Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
    editor->sheet->saveBack = SaveBackInfo::infoWithUTI(S(u"org.example.peer").get());
    editor->sheet->saveBack->type = 4;
    editor->type(u"Hello ");
    // True here means that the mail was accepted for sending. The refusal arrives later through
    // the completion, so the editor has to be still open to show it.
    EXPECT_TRUE(editor->doSaveBack(true));
    ASSERT_TRUE(m_channel.pendingMail);
    m_channel.pendingMail(false);
    EXPECT_EQ(editor->closes, 0);
    ASSERT_TRUE(Shown(harness));
    EXPECT_EQ(Shown(harness)->title(), "Not Sent Back");
}

TEST_F(EditorSavingTest, DontSaveOnAnEditedFileSendsOnlyTheReleaseInTheBackgroundWhenAFileWaits)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    for (bool queued : { false, true }) {
        SCOPED_TRACE(queued);
        m_channel.sent.clear();
        UITestHarness harness;
        Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
        editor->sheet->saveBack = SaveBackInfo::infoWithUTI(S(u"org.example.peer").get());
        editor->sheet->saveBack->type = 2;
        editor->sheet->saveBack->metadata = S(u"req-1");
        // Tells the editor whether another file is waiting to be opened. If one is, the release
        // goes out with foreground false, so that the other app does not come to the front while
        // this one opens its next file.
        editor->isFileQueuedWaitingToOpen = [queued] { return queued; };
        int reloads = 0;
        editor->reloadFileLists = [&reloads] { ++reloads; };
        editor->type(u"Hello ");
        editor->closeDocument();
        harness.tapAlertButton("Don't Save");
        // Just the release and no saveEdit: the edits were dropped, but the other app still has to
        // learn that the file is free again.
        ASSERT_EQ(m_channel.sent.size(), 1u);
        EXPECT_EQ(m_channel.sent[0].method, "releaseEdit");
        EXPECT_EQ(m_channel.sent[0].role, "saveEdit");
        EXPECT_TRUE(m_channel.sent[0].attachments.empty());
        EXPECT_EQ(m_channel.sent[0].foreground, !queued);
        EXPECT_EQ(reloads, 1);
        EXPECT_EQ(editor->closes, 1);
    }
}

TEST_F(EditorSavingTest, ARefusedSaveIsSilentEverywhere)
{
    NEED_CORPUS(kPlan, "/Documents/Plan.docx");
    const std::string original = ReadAll(Host("/Documents/Plan.docx"));
    UITestHarness harness;
    Ref<SavingEditor> editor = Open(harness, u"/Documents/Plan.docx");
    editor->saveAllowedCheck = [](const SpreadSheetObject&) { return false; };
    editor->type(u"Hello ");
    EXPECT_FALSE(editor->save());
    EXPECT_FALSE(editor->saveSheetIfAllowed());
    // The change dates from the load, so it is quiet long before the first tick and an autosave
    // would have been due. The second step also covers the 0.1 s until a write, and the copy must
    // still not exist.
    At(harness, 70);
    At(harness, 70.2);
    EXPECT_FALSE(std::filesystem::exists(Host("/Documents/.autosaved.Plan.docx")));
    EXPECT_FALSE(Shown(harness));
    EXPECT_EQ(ReadAll(Host("/Documents/Plan.docx")), original);
}

TEST_F(EditorSavingTest, TheInboxFolderOfASourceAppIsRemovedOnlyByAPlainName)
{
    ASSERT_TRUE(std::filesystem::create_directories(Host("/Inbox/org.example.peer")));
    std::filesystem::create_directories(Host("/Documents/keep"));
    // None of these names one folder directly under the Inbox: the empty name and "." mean the
    // Inbox itself, ".." its parent, "../Documents" a neighbour, and "a/b" goes a level deeper.
    // The keep folder created above would be lost if the fourth were followed.
    for (const char16_t* bad : { u"", u".", u"..", u"../Documents", u"a/b" })
        EXPECT_FALSE(AbstractOfficeDocumentViewController::removeInboxFolderForApplication(*S(bad))) << S(bad)->UTF8();
    EXPECT_TRUE(std::filesystem::exists(Host("/Documents/keep")));
    EXPECT_TRUE(AbstractOfficeDocumentViewController::removeInboxFolderForApplication(*S(u"org.example.peer")));
    EXPECT_FALSE(std::filesystem::exists(Host("/Inbox/org.example.peer")));
}

TEST_F(EditorSavingTest, SaveBackInfoBuildsItsParametersAndKnowsNoPartnerUnlessSet)
{
    Ref<SaveBackInfo> info = SaveBackInfo::initWithUTI(S(u"org.example.peer").get());
    EXPECT_EQ(info->type, 0);
    EXPECT_TRUE(info->removeFileOnSaveBack);
    EXPECT_EQ(info->uti->UTF8(), "org.example.peer");
    for (bool flag : { true, false }) {
        info->removeFileOnSaveBack = flag;
        Ref<Dictionary> parameters = info->build();
        EXPECT_EQ(parameters->Count(), 1u);
        auto* value = dynamic_cast<Number*>(parameters->Find(u"removeFileOnSaveBack"));
        ASSERT_TRUE(value);
        // The kind matters and not just the value: as a boolean it is written as true in JSON,
        // which the container channel's test compares as text, and not as 1.
        EXPECT_EQ(value->GetKind(), Number::Kind::Boolean);
        EXPECT_EQ(value->BoolValue(), flag);
    }
    info->type = 5;
    EXPECT_TRUE(info->isFirstPartnerSaveBack());
    EXPECT_FALSE(info->isSecondPartnerSaveBack());
    EXPECT_FALSE(SaveBackInfo::isFirstPartnerApplication(*S(u"com.partner.app")));
    EXPECT_FALSE(SaveBackInfo::isFirstPartnerApplication(*S(u"")));
    // The prefix setting matches by the beginning of the name, so "com.partner.app" fits
    // "com.partner." while the shorter "com.partne" does not. The app setting below is compared
    // whole: "org.one" matches and "org.one.more" does not.
    ASSERT_TRUE(SetSettingString(*S(u"save_back_partner_prefix"), S(u"com.partner.").get(), *S(u"s")));
    EXPECT_TRUE(SaveBackInfo::isFirstPartnerApplication(*S(u"com.partner.app")));
    EXPECT_FALSE(SaveBackInfo::isFirstPartnerApplication(*S(u"com.partne")));
    ASSERT_TRUE(SetSettingString(*S(u"save_back_partner_app"), S(u"org.one").get(), *S(u"s")));
    EXPECT_TRUE(SaveBackInfo::isFirstPartnerApplication(*S(u"org.one")));
    EXPECT_FALSE(SaveBackInfo::isFirstPartnerApplication(*S(u"org.one.more")));
    // Settings are not part of the fixture's state, so they are removed here to keep later tests
    // from seeing a partner.
    RemoveSetting(*S(u"save_back_partner_prefix"));
    RemoveSetting(*S(u"save_back_partner_app"));
}

// The real channel: a peer on the container's request socket receives
// "saveEdit" with the file, then "releaseEdit", as the Part lists them.
TEST_F(EditorSavingTest, TheContainersChannelCarriesTheSaveEditAndReleaseRequests)
{
    if (!test::CorpusPresent())
        GTEST_SKIP() << "no corpus";
    UITestHarness harness;
    const std::string rootPath = m_root + "/container";
    ContainerError error;
    std::unique_ptr<SecureContainer> container = SecureContainer::Open(rootPath, harness.runLoop(), &error);
    ASSERT_TRUE(container) << error.message;
    ASSERT_TRUE(container->startBus(&error)) << error.message;
    OfficeFileManager::SetDefaultContainerRoot(container->root());
    const std::string host = container->root().hostPath();
    std::filesystem::create_directories(host + "/Documents");
    ASSERT_TRUE(std::filesystem::copy_file(test::CorpusRoot() / kPlan, host + "/Documents/Plan.docx"));
    // The peer connects and registers before the editor sends anything, so that the request finds
    // its receiver under the name given in the save-back info.
    std::unique_ptr<ContainerBusClient> peer = ContainerBusClient::Connect(container->root(), &error);
    ASSERT_TRUE(peer) << error.message;
    ASSERT_TRUE(peer->send(*JSONValue::Parse(R"({"type":"register","app":"org.example.peer","services":[]})")));
    std::optional<JSONValue> ok = peer->receive(5000);
    ASSERT_TRUE(ok && ok->find("type")->string() == "ok");

    ContainerSaveBackChannel channel(*container);
    Ref<SavingEditor> editor = AbstractOfficeDocumentViewController::create<SavingEditor>();
    editor->sheet = SpreadSheetObject::entryForPath(*S(u"/Documents/Plan.docx"));
    editor->sheet->saveBack = SaveBackInfo::infoWithUTI(S(u"org.example.peer").get());
    editor->sheet->saveBack->type = 2;
    editor->sheet->saveBack->metadata = S(u"edit-1");
    editor->saveBackChannel = &channel;
    harness.window().setRootViewController(editor.get());
    harness.advance(0.1);
    ASSERT_TRUE(editor->sheet->isLoaded());
    editor->type(u"Hello ");
    editor->closeDocument();
    harness.tapAlertButton("Save Back");
    EXPECT_EQ(editor->closes, 1);
    std::vector<std::string> methods;
    for (int i = 0; i < 2; ++i) {
        std::optional<JSONValue> request = peer->receive(5000);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->find("type")->string(), "request");
        EXPECT_EQ(request->find("service")->string(), "org.kelmo.container.save-edited-file");
        EXPECT_EQ(request->find("version")->string(), "1.0.0.0");
        EXPECT_EQ(request->find("parameters")->Serialize(), R"({"removeFileOnSaveBack":true})");
        methods.push_back(request->find("method")->string());
        const auto& attachments = request->find("attachments")->items();
        // The order is part of the agreement: the file comes first and the release second, without
        // an attachment. Attachment paths are given inside the container, so the host's path is
        // put in front before Python can read them.
        if (i == 0) {
            ASSERT_EQ(attachments.size(), 1u);
            if (HavePythonDocx()) {
                EXPECT_EQ(FirstLine(DocxParagraphs(host + attachments[0].string())).rfind("Hello ", 0), 0u);
            }
        } else {
            EXPECT_TRUE(attachments.empty());
        }
    }
    EXPECT_EQ(methods, (std::vector<std::string> { "saveEdit", "releaseEdit" }));
    peer.reset();
    container.reset();
    // Points the process back at the fixture's folder, so nothing later looks for files under the
    // container just released.
    OfficeFileManager::SetDefaultRoot(m_root);
}

// The other app answers the hand-back badly: bytes that are no frame, a
// reply whose parameters are neither null nor an error, a frame of 10 MB,
// a closed socket, or nothing. The hand-back is not waited for: the file
// is saved with the edit, the editor closes once, and the bus goes on
// serving the next app.
TEST_F(EditorSavingTest, APeerThatAnswersBadlyLeavesTheSavedFileAndTheBusServing)
{
    if (!test::CorpusPresent())
        GTEST_SKIP() << "no corpus";
    UITestHarness harness;
    ContainerError error;
    std::unique_ptr<SecureContainer> container
        = SecureContainer::Open(m_root + "/container", harness.runLoop(), &error);
    ASSERT_TRUE(container) << error.message;
    ASSERT_TRUE(container->startBus(&error)) << error.message;
    OfficeFileManager::SetDefaultContainerRoot(container->root());
    const std::string host = container->root().hostPath();
    std::filesystem::create_directories(host + "/Documents");
    ContainerSaveBackChannel channel(*container);
    // MSG_NOSIGNAL turns a send to a closed socket into an error. Without it the SIGPIPE would end
    // the whole test run.
    auto raw = [](ContainerBusClient& client, const std::string& bytes) {
        // A peer the bus has closed may not take all of it.
        (void)::send(client.descriptor(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    };
    // A frame's header is its length in four bytes, highest first: 9 gives 0, 0, 0, 9, and 10 MB
    // (0xA00000) gives 0, 0xA0, 0, 0.
    auto frame = [](uint32_t length) {
        return std::string { char(length >> 24), char(length >> 16), char(length >> 8), char(length) };
    };
    const char* cases[] = { "not a frame", "garbage parameters", "10 MB", "closes", "never answers" };
    // Holds the peer that never answers until after the loop. If it were destroyed at the end of
    // its turn, its socket would close and the case would become the same as "closes".
    std::vector<std::unique_ptr<ContainerBusClient>> silent;
    int index = 0;
    for (const std::string what : cases) {
        SCOPED_TRACE(what);
        // A name of its own for each case, so a peer left over from an earlier case, such as one
        // still connected, cannot receive this request.
        const std::string app = "org.example.peer" + std::to_string(++index);
        ASSERT_TRUE(std::filesystem::copy_file(test::CorpusRoot() / kPlan, host + "/Documents/Plan.docx",
            std::filesystem::copy_options::overwrite_existing));
        std::unique_ptr<ContainerBusClient> peer = ContainerBusClient::Connect(container->root(), &error);
        ASSERT_TRUE(peer) << error.message;
        ASSERT_TRUE(peer->send(*JSONValue::Parse(R"({"type":"register","app":")" + app + R"(","services":[]})")));
        std::optional<JSONValue> ok = peer->receive(5000);
        ASSERT_TRUE(ok && ok->find("type")->string() == "ok");

        Ref<SavingEditor> editor = AbstractOfficeDocumentViewController::create<SavingEditor>();
        editor->sheet = SpreadSheetObject::entryForPath(*S(u"/Documents/Plan.docx"));
        editor->sheet->saveBack = SaveBackInfo::infoWithUTI(String::CreateFromUTF8Lossy(app).get());
        editor->sheet->saveBack->type = 2;
        editor->sheet->saveBack->metadata = S(u"edit-1");
        editor->saveBackChannel = &channel;
        harness.window().setRootViewController(editor.get());
        harness.advance(0.1);
        ASSERT_TRUE(editor->sheet->isLoaded());
        editor->type(u"Hello ");
        editor->closeDocument();
        harness.tapAlertButton("Save Back");
        std::optional<JSONValue> request = peer->receive(5000);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->find("method")->string(), "saveEdit");
        // The bad reply below carries the id of the real request, so it cannot be set aside merely
        // as an answer to something unknown.
        const std::string id = request->find("id") ? request->find("id")->string() : "";
        const auto& attachments = request->find("attachments")->items();
        ASSERT_EQ(attachments.size(), 1u);
        if (HavePythonDocx()) {
            EXPECT_EQ(FirstLine(DocxParagraphs(host + attachments[0].string())).rfind("Hello ", 0), 0u);
        }
        // The header is right, since "not json!" has nine characters; it is the body that cannot
        // be parsed.
        if (what == "not a frame")
            raw(*peer, frame(9) + "not json!");
        else if (what == "garbage parameters") {
            const std::string body = R"({"type":"reply","to":"x","parameters":[1,[2],{"3":null}],"id":")" + id
                + R"(","front":"yes","attachments":"/etc/passwd"})";
            raw(*peer, frame(uint32_t(body.size())) + body);
        } else if (what == "10 MB")
            raw(*peer, frame(10u << 20) + std::string(10u << 20, '{'));
        else if (what == "closes")
            peer.reset();
        else
            silent.push_back(std::move(peer));
        // Gives the bus time to read the bad bytes. The editor had already closed on sending, so
        // the answer may neither close it a second time nor bring up an alert.
        harness.advance(1.0);
        EXPECT_EQ(editor->closes, 1);
        EXPECT_FALSE(Shown(harness));
        // The bus still serves another app at once.
        std::unique_ptr<ContainerBusClient> next = ContainerBusClient::Connect(container->root(), &error);
        ASSERT_TRUE(next) << error.message;
        ASSERT_TRUE(next->send(*JSONValue::Parse(R"({"type":"register","app":"org.example.next","services":[]})")));
        std::optional<JSONValue> served = next->receive(5000);
        ASSERT_TRUE(served);
        EXPECT_EQ(served->find("type")->string(), "ok");
    }
    silent.clear();
    container.reset();
    OfficeFileManager::SetDefaultRoot(m_root);
}

// Type 4 through the container's secure mail: the Outbox message, read by
// Python's email, carries the saved file byte for byte; then the editor
// closes. Hostile addresses (10 KB, a NUL) are refused and keep it open.
TEST_F(EditorSavingTest, TheContainersSecureMailAndHostileAddresses)
{
    if (!test::CorpusPresent())
        GTEST_SKIP() << "no corpus";
    UITestHarness harness;
    ContainerError error;
    std::unique_ptr<SecureContainer> container
        = SecureContainer::Open(m_root + "/container", harness.runLoop(), &error);
    ASSERT_TRUE(container) << error.message;
    ASSERT_TRUE(container->startBus(&error)) << error.message;
    OfficeFileManager::SetDefaultContainerRoot(container->root());
    const std::string host = container->root().hostPath();
    std::filesystem::create_directories(host + "/Documents");
    ASSERT_TRUE(std::filesystem::copy_file(test::CorpusRoot() / kPlan, host + "/Documents/Plan.docx"));
    ContainerSaveBackChannel channel(*container);
    // Opens a fresh editor on the same file for a given route and address. The info is set before
    // the load, so these editors start as save-back files.
    auto open = [&](int type, const std::u16string& uti) {
        Ref<SavingEditor> editor = AbstractOfficeDocumentViewController::create<SavingEditor>();
        editor->sheet = SpreadSheetObject::entryForPath(*S(u"/Documents/Plan.docx"));
        editor->sheet->saveBack = SaveBackInfo::infoWithUTI(S(uti).get());
        editor->sheet->saveBack->type = type;
        editor->sheet->saveBack->metadata = S(u"id-1");
        editor->saveBackChannel = &channel;
        harness.window().setRootViewController(editor.get());
        harness.advance(0.1);
        return editor;
    };
    std::u16string nul = u"org.example.peer";
    // The NUL is added by itself because a string built from a plain literal ends at the first
    // NUL; the "x" after it would be lost and the address would be an ordinary one.
    nul.push_back(u'\0');
    nul += u"x";
    for (const std::u16string& uti : { std::u16string(10240, u'a'), nul }) {
        for (int type : { 1, 2, 3 }) {
            SCOPED_TRACE(type);
            Ref<SavingEditor> editor = open(type, uti);
            ASSERT_TRUE(editor->sheet->isLoaded());
            editor->type(u"x");
            EXPECT_FALSE(editor->doSaveBack(true));
            EXPECT_EQ(editor->closes, 0);
            ASSERT_TRUE(Shown(harness));
            EXPECT_EQ(Shown(harness)->title(), "Not Sent Back");
            harness.tapAlertButton("OK");
        }
    }
    Ref<SavingEditor> editor = open(4, u"org.example.source");
    editor->type(u"Hello ");
    editor->closeDocument();
    harness.tapAlertButton("Save Back");
    // The mail's answer comes through the run loop, so the loop is turned in steps of 0.01 s until
    // the editor closes, giving up after 50 turns, or half a second.
    for (int i = 0; i < 50 && editor->closes == 0; ++i)
        harness.advance(0.01);
    EXPECT_EQ(editor->closes, 1);
    std::vector<std::string> messages;
    for (const auto& entry : std::filesystem::directory_iterator(host + "/Outbox"))
        if (entry.is_regular_file())
            messages.push_back(entry.path().string());
    // Exactly one message: the refused addresses before it must have left nothing in the Outbox.
    ASSERT_EQ(messages.size(), 1u);
    int status = -1;
    const std::string out = Python("import sys, email, hashlib\n"
                                   "m = email.message_from_binary_file(open(sys.argv[1], 'rb'))\n"
                                   "parts = [p for p in m.walk() if p.get_filename()]\n"
                                   "print(len(parts), parts[0].get_filename(), "
                                   "hashlib.sha256(parts[0].get_payload(decode=True)).hexdigest())\n",
        { messages[0] }, &status);
    EXPECT_EQ(status, 0) << out;
    const std::string saved = ReadAll(host + "/Documents/Plan.docx");
    int digestStatus = -1;
    const std::string digest
        = Python("import sys, hashlib\nprint(hashlib.sha256(open(sys.argv[1], 'rb').read()).hexdigest())\n",
            { host + "/Documents/Plan.docx" }, &digestStatus);
    // The digest already ends with the newline that print added, as does the other output, so the
    // two can be compared whole. The leading 1 is the number of attachments in the message.
    EXPECT_EQ(out, "1 Plan.docx " + digest);
    EXPECT_FALSE(saved.empty());
    container.reset();
    OfficeFileManager::SetDefaultRoot(m_root);
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// A notice drawn over a whole window (the start's recovery notice): its
// button and Return both answer it.
TEST(EditorAlertPanelOverAWindow, TapAndReturnAnswerTheNotice)
{
    for (bool byKey : { false, true }) {
        UITestHarness harness;
        Ref<UIViewController> root = UIViewController::Create();
        harness.window().setRootViewController(root.get());
        harness.advance(0);
        const std::string ok = "OK";
        Ref<UIAlertView> notice
            = UIAlertView::alertWithTitle("Recovered file", "kept as A.docx", nullptr, nullptr, { ok });
        notice->show();
        Ref<EditorAlertPanel> panel = EditorAlertPanel::Create(harness.window(), *notice);
        int answered = 0;
        // The handler counts instead of setting a flag, so a tap or key that answered the notice
        // twice would fail the check for exactly 1.
        notice->setHandler([&answered](UIAlertView&, long) { ++answered; });
        panel->focus();
        harness.advance(0.1);
        if (byKey) {
            harness.pressKey(UIKey::kReturn);
        } else {
            // Buttons are tagged from 100 in the order they stand, with Cancel after the titles
            // given, so 100 is the single OK here and 102 is Cancel in the sheet test below.
            UIView* button = panel->viewWithTag(100);
            ASSERT_TRUE(button);
            harness.tap(harness.pointInView(*button, { button->bounds().width / 2, button->bounds().height / 2 }));
        }
        EXPECT_EQ(answered, 1) << (byKey ? "Return" : "tap");
        panel->detach();
        panel->removeFromSuperview();
    }
}

// A sheet whose titles a row would cut stands its buttons in a column,
// each as wide as the card; one whose titles fit keeps its row.
TEST(EditorAlertPanelOverAWindow, ASheetOfLongTitlesStandsInAColumn)
{
    UITestHarness harness;
    Ref<UIViewController> root = UIViewController::Create();
    harness.window().setRootViewController(root.get());
    harness.advance(0);
    const std::string cancel = "Cancel";
    struct Case {
        std::vector<std::string> titles;
        bool column;
    };
    for (const Case& c :
        { Case { { "Practice Presentation", "Play Presentation" }, true }, Case { { "Yes", "No" }, false } }) {
        SCOPED_TRACE(c.titles[0]);
        Ref<UIAlertView> sheet
            = UIAlertView::sheetWithTitle("Do you want to practice or play?", nullptr, &cancel, nullptr, c.titles);
        sheet->show();
        Ref<EditorAlertPanel> panel = EditorAlertPanel::Create(harness.window(), *sheet);
        harness.advance(0.1);
        UIView* first = panel->viewWithTag(100);
        UIView* second = panel->viewWithTag(101);
        UIView* last = panel->viewWithTag(102);
        ASSERT_TRUE(first && second && last);
        if (c.column) {
            // In a column the buttons share their left edge and go down the card in the order of
            // their tags, with Cancel last. In a row they share their top edge instead, as the
            // other branch checks.
            EXPECT_EQ(first->frame().x, second->frame().x);
            EXPECT_LT(first->frame().y, second->frame().y);
            EXPECT_LT(second->frame().y, last->frame().y);
            // Offered a width of a million points, a button reports what its title needs uncut.
            // Being at least that wide shows that no title is shortened.
            for (UIView* button : { first, second, last })
                EXPECT_GE(button->frame().width, button->sizeThatFits({ 1e6, 36 }).width);
        } else {
            EXPECT_EQ(first->frame().y, last->frame().y);
            EXPECT_LT(first->frame().x, second->frame().x);
        }
        panel->detach();
        panel->removeFromSuperview();
        sheet->dismiss();
    }
}

// The alert's field takes its editing keys: Control+V pastes the
// clipboard into it (a password copied from elsewhere), a paste past the
// field's limit is refused whole, and the editor's other Control keys
// still wait.
TEST(EditorAlertPanelOverAWindow, TheFieldTakesPasteAndTheOtherControlKeysWait)
{
    UITestHarness harness;
    Ref<UIViewController> root = UIViewController::Create();
    harness.window().setRootViewController(root.get());
    harness.advance(0);
    const std::string cancel = "Cancel";
    Ref<UIAlertView> prompt = UIAlertView::alertWithTitle("Password", "", nullptr, &cancel, { "OK" });
    // This style is what gives the alert the text field fetched below.
    prompt->setAlertViewStyle(UIAlertViewStyle::kSecureTextInput);
    prompt->show();
    Ref<EditorAlertPanel> panel = EditorAlertPanel::Create(harness.window(), *prompt);
    panel->focus();
    harness.advance(0.1);
    UITextField* field = prompt->textFieldAtIndex(0);
    ASSERT_TRUE(field);
    UIPasteboard::generalPasteboard().setString("s3cret");
    harness.pressKey("v", kUIKeyModifierControl);
    EXPECT_EQ(field->text(), u"s3cret");
    // One character over the limit. The field must keep "s3cret" as it was, neither cut the paste
    // to fit nor take a part of it.
    UIPasteboard::generalPasteboard().setString(std::string(UILimits::kMaxInsertedText + 1, 'x'));
    harness.pressKey("v", kUIKeyModifierControl);
    EXPECT_EQ(field->text(), u"s3cret") << "a paste past the limit is refused whole";
    // True means that the panel has used up the key, so it does not go on to the editor behind and
    // start a save there. The alert must stay up, as the key is no answer to it.
    EXPECT_TRUE(panel->handleKeyCommand(UIKeyCommand::ForName("s", kUIKeyModifierControl)))
        << "Control+S waits while the alert shows";
    EXPECT_TRUE(prompt->isVisible());
    panel->detach();
    panel->removeFromSuperview();
}

} // namespace
} // namespace kelmo
