// The crash record: real crashes of child processes write the crash file,
// the next start moves it into the settings, and the offer sends it.

#include "App/Classes/UI/EditorBase/ExceptionHandler.h"
#include "App/Classes/UI/EditorBase/MessageView.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Platform/Container/ContainerJSON.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Foundation/Array.h"
#include "Platform/UI/UIAlertController.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "tests/Graphics/RasterCompare.h"

#include "tests/App/EditorBase/MailTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelmo {
namespace crashreport {
namespace {

// A file that cannot be opened reads as an empty string, with no error. Binary mode keeps the
// bytes as they are.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held. It does not create the folder and reports no failure; putFile makes
// the folder first.
void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Value(const char16_t* key)
{
    RefPtr<String> value = OfficeFileManager::defaultManager().stringForKey(String::Create(key));
    return value ? value->UTF8() : std::string("<none>");
}

// Writes to the store directly, past the functions that build a record, so a test can plant a
// value of any length or only part of a record.
void SetValue(const char16_t* key, const std::string& value)
{
    OfficeFileManager::defaultManager().setObject(String::CreateFromUTF8Lossy(value).get(), String::Create(key));
}

// A container with a mail account, the settings over it, and a window.
class CrashReport : public ::testing::Test {
protected:
    // The settings store and the crash handler are single objects that outlive a test, so state
    // left by an earlier one is cleared here. The order matters: the container is opened first,
    // then the store is pointed at its root, and only then is the record reset, so that the reset
    // works on this test's settings.
    void SetUp() override
    {
        UIAlertController::reset();
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
        // X characters.
        char pattern[] = "/tmp/kelmo-crashreport-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_parent = pattern;
        ContainerError error;
        // The container takes a folder inside the temporary one. The crash file and the link
        // target of a later test lie beside it, outside the container.
        m_container = SecureContainer::Open(m_parent + "/root", m_harness.runLoop(), &error);
        ASSERT_TRUE(m_container) << error.message;
        setAccount(true);
        OfficeFileManager::SetDefaultContainerRoot(m_container->root());
        resetExceptionDetails(&OfficeFileManager::defaultManager());
        // An empty path clears the remembered document. Null would leave the one from an earlier
        // test in place.
        ExceptionHandler::instance().setDocument(String::Create(u"").get(), nullptr);
        m_root = UIViewController::Create();
        m_harness.window().setRootViewController(m_root.get());
        m_harness.window().makeKeyAndVisible();
        // The callback holds this fixture's address, so TearDown has to take it back before the
        // fixture goes.
        MessageView::setComposerPresenter([this]() -> UIViewController* { return m_root.get(); });
        crashFile = m_parent + "/crash-record";
    }
    // Undoes the set-up from the outside in: first the offer still on show, then the callbacks
    // that point into the fixture, then the container, and last the folder on disk.
    void TearDown() override
    {
        // A test may end with its offer still open, and the handler would carry that view into the
        // next test.
        if (ExceptionHandler::instance().hasMessageView())
            ExceptionHandler::instance().messageView().removeMessageBox();
        MessageView::setComposerPresenter(nullptr);
        // The composer lets go of the container before the container is destroyed below.
        MFMailComposeViewController::setContainer(nullptr, nullptr);
        UIAlertController::reset();
        m_container.reset();
        std::error_code ignored;
        // This overload reports through the error code and does not throw, so a folder that cannot
        // be removed does not fail the test.
        std::filesystem::remove_all(m_parent, ignored);
    }
    void setAccount(bool on) { mailtest::UseMailAccount(*m_container, on); }
    // Turns a container path into the real one by joining the strings: /Documents/a.docx lies
    // under root in the temporary folder. Nothing is resolved, so a path with dot-dot stays as
    // written.
    std::string host(const std::string& path) const { return m_parent + "/root" + path; }
    void putFile(const std::string& path, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(host(path)).parent_path());
        WriteAll(host(path), bytes);
    }
    // Returns the text of the messages, not their paths, so a test can search them directly.
    std::vector<std::string> outbox()
    {
        std::vector<std::string> out;
        for (const std::string& path : mailtest::OutboxMessages(*m_container, m_parent + "/root"))
            out.push_back(ReadAll(path));
        return out;
    }
    // Records a crash as a start after one would: the crash file, moved.
    void recordCrash(const std::string& reason, const std::string& filepath)
    {
        // Both texts carry their length in bytes, as in "reason 3", then "abc" on the next line. A
        // reader therefore needs no end mark and the text may hold line breaks. The signal line is
        // 11 whatever the reason says.
        std::ostringstream file;
        file << ExceptionHandler::kCrashFileMagic << "\nreason " << reason.size() << "\n"
             << reason << "\nfilepath " << filepath.size() << "\n"
             << filepath << "\nsignal 11\nstack\n0 kelmo-office 0x1234 frame\n";
        WriteAll(crashFile, file.str());
        std::string why;
        // A failed assertion leaves this helper but not the test that called it.
        ASSERT_TRUE(ExceptionHandler::importCrashFile(crashFile, OfficeFileManager::defaultManager(), &why)) << why;
    }
    // Needs a record with a reason, as recordCrash leaves one; with an empty record nothing is
    // offered and the first check fails. That check is an EXPECT because an ASSERT cannot be used
    // in a function that returns a value.
    MessageView& offer()
    {
        EXPECT_TRUE(ExceptionHandler::instance().sendExceptionDataIfExists(m_harness.window()));
        m_harness.advance(0.1);
        return ExceptionHandler::instance().messageView();
    }
    // Gives null both for a tag that is not there and for a view that is no button. The press
    // helper turns that null into a test failure.
    static UIButton* button(MessageView& view, long tag) { return dynamic_cast<UIButton*>(view.viewWithTag(tag)); }
    static void press(UIButton* button)
    {
        ASSERT_TRUE(button);
        button->sendActionsForControlEvents(kUIControlEventTouchUpInside);
    }

    // Declared before the container, which was opened with this harness's run loop. Members are
    // destroyed in reverse order, so the harness goes last.
    UITestHarness m_harness;
    std::string m_parent;
    std::unique_ptr<SecureContainer> m_container;
    RefPtr<UIViewController> m_root;
    std::string crashFile;
};

// ---- Real crashes of a child process ----

enum class Crash { kSegmentationFault, kAbort, kUncaughtException, kFloatingPointSignal, kTerminateInThread };

// Runs in a forked child only. If a crash fails to happen, the child ends with exit code 0, which
// the parent sees as an exit without a signal, and the test fails instead of running on twice.
[[noreturn]] void CrashNow(Crash how)
{
    switch (how) {
    case Crash::kSegmentationFault: {
        // A page no one may touch: a real fault the sanitizers do not see.
        void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = 1;
        break;
    }
    case Crash::kAbort:
        // Needs no break, since abort does not return. The throw below leaves the function in the
        // same way.
        std::abort();
    case Crash::kUncaughtException:
        throw std::runtime_error("the model lost its page");
    case Crash::kFloatingPointSignal:
        ::raise(SIGFPE);
        break;
    case Crash::kTerminateInThread: {
        // An exception that leaves a thread's function calls std::terminate, which ends the whole
        // process by SIGABRT. The join keeps the main thread waiting until then.
        std::thread worker([] { throw std::logic_error("a worker gave up"); });
        worker.join();
        break;
    }
    }
    ::_exit(0);
}

// Each case forks a child that installs the capture, names its document and crashes. The parent
// waits for it, checks which signal ended it and imports the file it left. The handlers are
// installed in the child alone, so the test process keeps its own. The last path holds a line
// break and must come back whole, which works because the lengths are stored.
TEST_F(CrashReport, ChildCrashesLeaveARecordTheNextStartMoves)
{
    struct Case {
        const char* what;
        Crash how;
        int signal;
        const char* reason;
        const char* file;
    } const cases[] = {
        { "null write", Crash::kSegmentationFault, SIGSEGV, "Signal 11 (SIGSEGV) was raised.", "/Documents/Plan.docx" },
        { "abort", Crash::kAbort, SIGABRT, "Signal 6 (SIGABRT) was raised.", "/Documents/Sub/Budget.xlsx" },
        { "uncaught exception", Crash::kUncaughtException, SIGABRT, "Uncaught exception: the model lost its page",
            "/Documents/Plan.docx" },
        { "raised SIGFPE", Crash::kFloatingPointSignal, SIGFPE, "Signal 8 (SIGFPE) was raised.", "" },
        { "exception in a thread", Crash::kTerminateInThread, SIGABRT, "Uncaught exception: a worker gave up",
            "/Inbox/a b\nc.docx" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The child gets a copy of the handler and the store; what it sets in memory is not seen
        // by the parent. The crash file is the one way back.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string why;
            // 90 marks a capture that could not be installed. The message of the signal check
            // below prints it, apart from the 0 of a crash that did not happen.
            if (!ExceptionHandler::installCrashCapture(crashFile, &why))
                ::_exit(90);
            ExceptionHandler::instance().setDocument(String::CreateFromUTF8Lossy(c.file).get(), nullptr);
            // Nothing of the test framework may catch what is thrown.
            [how = c.how]() noexcept { CrashNow(how); }();
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The handler must record the crash and still let the signal end the process. A handler
        // that exits by itself would fail here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), c.signal);
        ASSERT_TRUE(std::filesystem::exists(crashFile));
        EXPECT_FALSE(std::filesystem::exists(crashFile + ".tmp"));

        std::string why;
        ASSERT_TRUE(ExceptionHandler::importCrashFile(crashFile, OfficeFileManager::defaultManager(), &why)) << why;
        EXPECT_FALSE(std::filesystem::exists(crashFile)) << "the moved file is deleted";
        EXPECT_EQ(Value(u"exception_reason"), c.reason);
        EXPECT_EQ(Value(u"exception_filepath"), c.file);
        const std::string info = Value(u"exception_info");
        // A search limited to position 0 that returns 0 means that the text begins with this
        // string.
        EXPECT_EQ(info.rfind("signal " + std::to_string(c.signal) + "\n", 0), 0u) << info;
        // The symbolised stack follows the signal line.
        EXPECT_GT(std::count(info.begin(), info.end(), '\n'), 1) << info;
        RefPtr<String> details = exceptionDetails(&OfficeFileManager::defaultManager(), false);
        ASSERT_TRUE(details);
        // The details are the reason, an empty line and then the info, which itself begins with
        // the signal.
        EXPECT_EQ(details->UTF8().rfind(std::string(c.reason) + "\n\nsignal ", 0), 0u);
    }
}

TEST_F(CrashReport, AHandlerThatCannotWriteStillEndsByTheSignal)
{
    // The record's folder is gone: the handler writes nothing and the
    // default action follows, with no loop.
    const std::string missing = m_parent + "/no-such-folder/crash-record";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The missing folder does not stop the installation, or the child would exit with 90. It
        // matters only once the handler tries to write.
        if (!ExceptionHandler::installCrashCapture(missing))
            ::_exit(90);
        CrashNow(Crash::kSegmentationFault);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_FALSE(std::filesystem::exists(missing));
    // A relative path, in contrast, is refused at installation.
    EXPECT_FALSE(ExceptionHandler::installCrashCapture("relative/path"));
}

// Calls the handler directly, with no capture installed. The child has no exit of its own and
// relies on handleException to end the process.
TEST_F(CrashReport, HandleExceptionWritesTheSettingsAndEndsByTheSignal)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ExceptionHandler::instance().setDocument(String::Create(u"/Documents/x.docx").get(), nullptr);
        HandledException exception;
        exception.name = UncaughtExceptionHandlerSignalExceptionName;
        exception.reason = u"Signal 7 was raised.";
        // The signal to end by comes from this field. The reason is plain text and is stored as
        // given.
        exception.signal = SIGBUS;
        exception.addresses = ExceptionHandler::backtrace();
        ExceptionHandler::instance().handleException(exception);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGBUS);
    // The child's settings file, read afresh.
    OfficeFileManager::SetDefaultContainerRoot(m_container->root());
    // This way writes straight into the settings, so there is no crash file to import.
    EXPECT_EQ(Value(u"exception_reason"), "Signal 7 was raised.");
    EXPECT_EQ(Value(u"exception_filepath"), "/Documents/x.docx");
    // Only an upper limit: fewer frames pass as well.
    EXPECT_LE(ExceptionHandler::backtrace().size(), 5u);
}

TEST_F(CrashReport, ACrashDuringTheSettingsWriteLeavesAFileThatParses)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!ExceptionHandler::installCrashCapture(crashFile))
            ::_exit(90);
        // Writes without end, so the signal can arrive in the middle of a write. The length runs
        // from 2000 to 2499 and the letter changes, so the file differs from one round to the
        // next.
        for (int i = 0;; ++i)
            SetValue(u"busy_key", std::string(size_t(2000 + i % 500), char('a' + i % 26)));
    }
    // Gives the child time to install the capture and finish at least one write. Without a
    // finished write there would be no value to read below.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_EQ(::kill(child, SIGSEGV), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    OfficeFileManager::SetDefaultContainerRoot(m_container->root());
    const std::string busy = Value(u"busy_key");
    EXPECT_GE(busy.size(), 2000u) << "the settings file still reads, with a whole value";
    EXPECT_FALSE(std::filesystem::exists(host("/settings.xml.unreadable")));
    // The crash record is a file of its own, so it is complete even when the settings write was
    // cut off.
    EXPECT_TRUE(ExceptionHandler::importCrashFile(crashFile, OfficeFileManager::defaultManager()));
    EXPECT_EQ(Value(u"exception_reason"), "Signal 11 (SIGSEGV) was raised.");
}

// ---- Hostile crash files and record values ----

TEST_F(CrashReport, DamagedOrForeignCrashFilesAreDropped)
{
    // The cases start from the real first line, so a damaged one fails for its damage and not for
    // a wrong heading.
    const std::string magic(ExceptionHandler::kCrashFileMagic);
    // Only the last two cases are moved. In the first of them the reason is 6 bytes: a, NUL, b,
    // 0xFF, 0xFE and c. The NUL is dropped and the two invalid bytes become one replacement
    // character each. The length is given to std::string because a NUL would end the literal, and
    // the c stands in a literal of its own because it would otherwise be read as a hex digit of
    // the escape before it.
    struct Case {
        const char* what;
        std::string bytes;
        bool moved;
        const char* reason;
    } const cases[] = {
        { "newer version", "kelmo-crash-record 2\nreason 3\nabc\nfilepath 0\n\nsignal 6\nstack\n", false, "" },
        { "empty", "", false, "" },
        { "length past the end", magic + "\nreason 99\nabc\n", false, "" },
        { "no length", magic + "\nreason \nabc\n", false, "" },
        { "huge length", magic + "\nreason 999999999999\nabc\n", false, "" },
        { "NUL and invalid UTF-8 in the reason",
            magic + "\nreason 6\n"
                + std::string("a\0b\xff\xfe"
                              "c",
                    6)
                + "\nfilepath 0\n\nsignal 6\nstack\n",
            true,
            "ab\xEF\xBF\xBD\xEF\xBF\xBD"
            "c" },
        { "control characters",
            magic
                + "\nreason 4\na\x01\x1b"
                  "b\nfilepath 0\n\nsignal 6\nstack\n",
            true, "ab" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before has stored, so the reason checked below comes from this
        // file.
        resetExceptionDetails(&OfficeFileManager::defaultManager());
        WriteAll(crashFile, c.bytes);
        std::string why;
        EXPECT_EQ(ExceptionHandler::importCrashFile(crashFile, OfficeFileManager::defaultManager(), &why), c.moved);
        // The file goes whether it was moved or dropped, so a damaged one is not met again at the
        // next start.
        EXPECT_FALSE(std::filesystem::exists(crashFile));
        // A dropped file must come with an explanation and a moved one without.
        EXPECT_EQ(c.moved, why.empty()) << why;
        EXPECT_EQ(Value(u"exception_reason"), c.reason);
    }
    // No file: nothing moved and nothing to say.
    std::string why;
    // A start with no crash behind it also returns false, but with an empty explanation. That
    // tells it from a damaged file.
    EXPECT_FALSE(ExceptionHandler::importCrashFile(crashFile, OfficeFileManager::defaultManager(), &why));
    EXPECT_EQ(why, "");
    // A link in the file's place is not followed.
    WriteAll(m_parent + "/elsewhere", magic + "\nreason 1\nx\nfilepath 0\n\nsignal 6\nstack\n");
    // The target is a valid record, so the refusal is due to the link and not to the content.
    std::filesystem::create_symlink(m_parent + "/elsewhere", crashFile);
    EXPECT_FALSE(ExceptionHandler::importCrashFile(crashFile, OfficeFileManager::defaultManager()));
}

TEST_F(CrashReport, LongFilesAndValuesAreCut)
{
    const std::string magic(ExceptionHandler::kCrashFileMagic);
    // 10 << 20 is 10 * 1048576 = 10485760 bytes.
    const std::string stack(10 << 20, 'f');
    WriteAll(crashFile, magic + "\nreason 1\nx\nfilepath 0\n\nsignal 11\nstack\n" + stack);
    ASSERT_TRUE(ExceptionHandler::importCrashFile(crashFile, OfficeFileManager::defaultManager()));
    // The limit counts UTF-16 units and this size counts UTF-8 bytes. The text is plain ASCII,
    // where both are the same.
    EXPECT_LE(Value(u"exception_info").size(), ExceptionHandler::kMaxRecordValueUnits);
    // A 10 MB value put in the store by hand is read back cut.
    SetValue(u"exception_info", std::string(10 << 20, 'i'));
    // The reader cuts by itself, because a value can reach the store without passing the import.
    // It keeps exactly the limit, not less.
    EXPECT_EQ(validExceptionInfoStringOrEmptyFromUserDefaults(&OfficeFileManager::defaultManager())->View().size(),
        ExceptionHandler::kMaxRecordValueUnits);
}

TEST_F(CrashReport, TheRecordReaders)
{
    const OfficeFileManager& store = OfficeFileManager::defaultManager();
    // Without a store the reader returns an empty string and not null, so the result can be used
    // unchecked.
    EXPECT_EQ(validExceptionReasonStringOrEmptyFromUserDefaults(nullptr)->UTF8(), "");
    // With no record the details are null, even when the session line is asked for.
    EXPECT_FALSE(exceptionDetails(&store, true));
    SetValue(u"exception_info", "stack");
    SetValue(u"exception_reason", "why");
    SetValue(u"lastSessionUUID", "SESSION-1");
    EXPECT_EQ(exceptionDetails(&store, false)->UTF8(), "why\n\nstack");
    EXPECT_EQ(exceptionDetails(&store, true)->UTF8(), "SessionID: SESSION-1\nwhy\n\nstack");
    resetExceptionDetails(&store);
    EXPECT_EQ(Value(u"exception_reason"), "");
    EXPECT_EQ(Value(u"exception_info"), "");
    // The session is not part of the record, so clearing a crash does not touch it.
    EXPECT_EQ(Value(u"lastSessionUUID"), "SESSION-1") << "a reset keeps the session";
}

// The handler remembers the last local path for a later crash. A path with a service, or a null
// path, leaves the old one standing, and only an empty string clears it.
TEST_F(CrashReport, SetDocument)
{
    ExceptionHandler& handler = ExceptionHandler::instance();
    handler.setDocument(String::Create(u"/Documents/a.docx").get(), nullptr);
    EXPECT_EQ(handler.filepath().UTF8(), "/Documents/a.docx");
    Ref<String> service = String::Create(u"cloud");
    handler.setDocument(String::Create(u"/Documents/b.docx").get(), service.get());
    EXPECT_EQ(handler.filepath().UTF8(), "/Documents/a.docx") << "a service leaves the record";
    handler.setDocument(nullptr, nullptr);
    EXPECT_EQ(handler.filepath().UTF8(), "/Documents/a.docx");
    handler.setDocument(String::Create(u"").get(), nullptr);
    EXPECT_EQ(handler.filepath().UTF8(), "");
}

// ---- The offer ----

TEST_F(CrashReport, AnEmptyRecordIsResetAndOffersNothing)
{
    // A path alone is not a crash: reason and info are still empty after the set-up. The call
    // finds nothing to send and wipes the path too.
    SetValue(u"exception_filepath", "/Documents/a.docx");
    EXPECT_FALSE(ExceptionHandler::instance().sendExceptionDataIfExists(m_harness.window()));
    EXPECT_FALSE(ExceptionHandler::instance().hasMessageView());
    EXPECT_EQ(Value(u"exception_filepath"), "");
}

TEST_F(CrashReport, TheCheckBoxOnlyForARecordedFileThatExists)
{
    // The same name exists in the sub-folder and at the root. The dot-dot case would resolve to
    // the existing root file, so it is refused for the form of its path and not for a missing
    // file.
    putFile("/Documents/Sub/Plan.docx", "sub");
    putFile("/Documents/Plan.docx", "root");
    // A folder named like a document shows that existing is not enough; it has to be a file.
    std::filesystem::create_directories(host("/Documents/Folder.docx"));
    struct Case {
        const char* what;
        const char* recorded;
        bool box;
    } const cases[] = {
        { "a file in a sub-folder", "/Documents/Sub/Plan.docx", true },
        { "no file", "", false },
        { "a file that is gone", "/Documents/Gone.docx", false },
        { "a folder", "/Documents/Folder.docx", false },
        { "outside the container", "/../../etc/passwd", false },
        { "dot-dot inside", "/Documents/Sub/../Plan.docx", false },
        { "relative", "Documents/Plan.docx", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recordCrash("Signal 11 (SIGSEGV) was raised.", c.recorded);
        MessageView& view = offer();
        EXPECT_EQ(view.viewWithTag(MessageView::kCheckBoxTag) != nullptr, c.box);
        if (c.box) {
            auto* label = dynamic_cast<UILabel*>(view.viewWithTag(MessageView::kCheckBoxLabelTag));
            ASSERT_TRUE(label);
            // The label gives the file's name without its folders.
            EXPECT_EQ(label->text(), u"Also send the file that caused the crash\n(Plan.docx)");
        }
        // A second offer while one shows does nothing.
        EXPECT_FALSE(ExceptionHandler::instance().sendExceptionDataIfExists(m_harness.window()));
        // Closes the offer and empties the record, so the next case starts clean.
        press(button(view, MessageView::kNoTag));
        EXPECT_FALSE(ExceptionHandler::instance().hasMessageView());
        EXPECT_FALSE(view.superview());
        EXPECT_FALSE(exceptionDetails(&OfficeFileManager::defaultManager(), false)) << "No, thanks empties it";
    }
}

// The offer with the check box as the phone window shows it (375 by 667
// at one pixel a point): the window check (interop crash_report_xvfb)
// compares the real one's box with it.
TEST_F(CrashReport, TheOfferMatchesItsGolden)
{
    // The file has to exist, or the offer would come without the check box.
    putFile("/Documents/Plan.docx", "plan");
    recordCrash("Signal 11 (SIGSEGV) was raised.", "/Documents/Plan.docx");
    offer();
    const std::filesystem::path golden
        = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "EditorBase" / "golden" / "crash-report-offer.png";
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-editorbase";
    std::filesystem::create_directories(out);
    RefPtr<GraphicsContext> image = m_harness.render(1);
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->WritePNG((out / "crash-report-offer.png").string()));
    // With the variable set the picture becomes the new golden and is not compared. The check of
    // the ticked box below still runs.
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(image->WritePNG(golden.string()));
    } else {
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden);
        ASSERT_GT(expected.width, 0) << "no golden " << golden << "; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts
            = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / "crash-report-offer-diff.png");
        EXPECT_EQ(counts.strict, 0) << "see " << (out / "crash-report-offer.png");
    }
    // Ticked, the box shows the other picture.
    ExceptionHandler::instance().messageView().checkboxClick();
    // Compared with the picture rendered above and not with the golden, so this step also holds
    // while the golden is being rewritten.
    RefPtr<GraphicsContext> ticked = m_harness.render(1);
    ASSERT_TRUE(ticked);
    EXPECT_GT(
        RasterCompare::Compare(RasterCompare::FromContext(*ticked), RasterCompare::FromContext(*image), {}).strict, 20);
}

TEST_F(CrashReport, TheBoxLayoutPerIdiom)
{
    // No file is recorded, so this is the box without its check box.
    recordCrash("r", "");
    MessageView& view = offer();
    ASSERT_TRUE(view.messageBox());
    const bool pad = UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPad;
    const GraphicsRect box = view.messageBox()->frame();
    EXPECT_EQ(box.width, pad ? 500 : 300);
    EXPECT_EQ(box.height, pad ? 290 : 270);
    const GraphicsRect screen = view.bounds();
    // On a screen 375 wide the phone box starts at (375 - 300) / 2 = 37.5, so the position need
    // not be a whole number.
    EXPECT_DOUBLE_EQ(box.x, (screen.width - box.width) / 2);
    // The space left and right of the two buttons. On the phone No starts at 30 and Yes at 300 -
    // 30 - 100 = 170, both at 270 - 50 = 220 down. On the pad they start at 90 and 310, at 240
    // down.
    const double M = pad ? 90 : 30;
    EXPECT_EQ(button(view, MessageView::kNoTag)->frame(), (GraphicsRect { M, box.height - 50, 100, 40 }));
    EXPECT_EQ(
        button(view, MessageView::kYesTag)->frame(), (GraphicsRect { box.width - M - 100, box.height - 50, 100, 40 }));
    // 34 from the right with a width of 28 leaves 6 free, the same as at the top.
    EXPECT_EQ(button(view, MessageView::kCloseTag)->frame(), (GraphicsRect { box.width - 34, 6, 28, 28 }));
    auto* message = dynamic_cast<UILabel*>(view.viewWithTag(MessageView::kMessageTag));
    ASSERT_TRUE(message);
    const std::string app = AppName()->UTF8();
    EXPECT_EQ(String::Create(message->text())->UTF8(),
        "We’re sorry that " + app + " quit unexpectedly! Would you like to send a report to the " + app + " team?");
    press(button(view, MessageView::kCloseTag));
    EXPECT_FALSE(exceptionDetails(&OfficeFileManager::defaultManager(), false)) << "the close button empties it";
}

TEST_F(CrashReport, YesWithTheFileSendsTheReportIntoTheOutbox)
{
    struct Case {
        const char* what;
        const char* path;
        const char* type;
        bool tick;
    } const cases[] = {
        { "a document in a sub-folder", "/Documents/Sub/Plan.docx",
            "application/vnd.openxmlformats-officedocument.wordprocessingml.document", true },
        { "a PDF keeps its type", "/Documents/Report.pdf", "application/pdf", true },
        { "unticked: no attachment", "/Documents/Plan.docx", nullptr, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The NUL is added as a string of its own because it would end a literal. With the 0xFF
        // after it the file is not valid text.
        const std::string bytes = std::string("bytes of ") + c.path + std::string(1, '\0') + "\x01\xff";
        putFile(c.path, bytes);
        // Another file of the same name at the root is never the one sent.
        putFile("/Documents/Plan.docx", c.tick ? "the wrong one" : bytes);
        // Emptied for each case, so the count of one message below belongs to this case alone.
        std::filesystem::remove_all(host("/Outbox"));
        std::filesystem::create_directories(host("/Outbox"));
        recordCrash("Signal 11 (SIGSEGV) was raised.", c.path);
        MessageView& view = offer();
        // Read after the offer has been made. 36 characters is the length of a UUID written with
        // its hyphens.
        const std::string session = Value(u"lastSessionUUID");
        EXPECT_EQ(session.size(), 36u);
        if (c.tick) {
            press(button(view, MessageView::kCheckBoxTag));
            EXPECT_TRUE(view.isAttachmentSelected);
        }
        press(button(view, MessageView::kYesTag));
        m_harness.advance(1);
        MFMailComposeViewController* composer = view.composer();
        ASSERT_TRUE(composer);
        EXPECT_EQ(composer->toField().text(), String::CreateFromUTF8Lossy(GetFeedbackEmail(false))->View());
        const std::string body = composer->messageBody();
        EXPECT_FALSE(composer->isHTMLBody());
        const std::string name = std::filesystem::path(c.path).filename().string();
        // Only the beginning is compared, because the stack that follows is not part of the check.
        // The file is named here even when the box is not ticked, so leaving out the attachment
        // does not leave out the name.
        EXPECT_EQ(body.rfind("Steps before application crashed:\n- Opened file " + name
                          + "\n- \n\n\nSessionID: " + session + "\nSignal 11 (SIGSEGV) was raised.\n\nsignal 11\n",
                      0),
            0u)
            << body;
        // Sending puts the message into the container's outbox, where it can be read as a file.
        composer->send();
        m_harness.advance(1);
        const std::vector<std::string> messages = outbox();
        ASSERT_EQ(messages.size(), 1u);
        const std::string& mail = messages[0];
        EXPECT_NE(mail.find("Error Report for " + AppName()->UTF8() + " " + AppProductVersion(true)->UTF8()),
            std::string::npos);
        // A null type stands for the case without an attachment.
        if (c.type) {
            EXPECT_NE(mail.find(std::string("Content-Type: ") + c.type), std::string::npos) << mail;
            EXPECT_NE(mail.find(name), std::string::npos);
        } else {
            EXPECT_EQ(mail.find("Content-Disposition: attachment"), std::string::npos);
        }
        EXPECT_FALSE(exceptionDetails(&OfficeFileManager::defaultManager(), false)) << "sent: the record is empty";
        EXPECT_FALSE(view.composer());
    }
}

TEST_F(CrashReport, YesWithoutAMailAccountAlertsAndKeepsTheRecord)
{
    // Takes away the account that the set-up has added, before the offer is made.
    setAccount(false);
    recordCrash("Signal 6 (SIGABRT) was raised.", "");
    MessageView& view = offer();
    press(button(view, MessageView::kYesTag));
    m_harness.advance(0.5);
    // Stops here if there is no alert, since the next line reads the last one.
    ASSERT_FALSE(m_harness.alerts().empty());
    EXPECT_EQ(m_harness.alerts().back()->title(), "Cannot Send Mail");
    // The offer closes although nothing was sent. Unlike No and the close button, this way leaves
    // the record in place.
    EXPECT_FALSE(view.superview());
    EXPECT_FALSE(view.composer());
    EXPECT_TRUE(outbox().empty());
    EXPECT_TRUE(exceptionDetails(&OfficeFileManager::defaultManager(), false)) << "the record waits for a later offer";
}

} // namespace
} // namespace crashreport
} // namespace kelmo
