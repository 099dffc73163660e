/*
 * Drives the mail composer end to end against a real container in a temporary folder, then judges
 * the outcome by the files it leaves on the host. A test fills a composer through setters or typed
 * input, sends or cancels, and advances the harness, because the result reaches the delegate from
 * the run loop and not from the call itself. The recorder keeps each result it hears, so counting
 * them shows whether a double press reported once. Messages that were written are handed to a
 * Python script with a JSON list of expectations, while refusals are read from the list of
 * presented alerts.
 */
#include "Platform/Container/ContainerJSON.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/Mail/MFMailComposeViewController.h"
#include "Platform/UI/UIAlertController.h"
#include "Platform/UI/UITestHarness.h"

#include "Container/ContainerTestSupport.h"

#include <chrono>
#include <filesystem>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelmo {
namespace {

using Unicode::DecodeUTF8Lossy;
using Unicode::EncodeUTF8;

using testing::Mode;
using testing::ReadHostFile;
using testing::TemporaryFolder;

// One delegate call. The error's text is copied out of the pointer the callback receives, and a
// null error becomes an empty string, so a test can tell a failure with a reason from a result
// without one.
struct Heard {
    MFMailComposeResult result;
    std::string error;
};

// Appends before it dismisses, so the result is on record whatever the dismissal sets off. Tests
// that present several composers give each its own Recorder, which lets them expect exactly one
// entry without subtracting earlier ones.
class Recorder final : public MFMailComposeViewControllerDelegate {
public:
    void mailComposeController(
        MFMailComposeViewController& controller, MFMailComposeResult result, const ContainerError* error) override
    {
        heard.push_back({ result, error ? error->message : "" });
        // The app dismisses the composer here.
        controller.dismissViewControllerAnimated(true);
    }
    std::vector<Heard> heard;
};

// A harness, a container with (or without) a mail account, and a composer
// presented over a root page.
class Composer : public ::testing::Test {
protected:
    // The order matters: the container must be open before setAccount writes its policy, and the
    // root page must be in a visible window before present() can put a composer over it. The
    // composer is created here but not presented, so a test can fill it first or send without any
    // screen.
    void SetUp() override
    {
        UIAlertController::reset();
        ContainerError error;
        m_container = SecureContainer::Open(m_parent.path() + "/root", m_harness.runLoop(), &error);
        ASSERT_TRUE(m_container) << error.message;
        setAccount("Ann Writer <ann@kelmo.example>");
        m_root = UIViewController::Create();
        m_harness.window().setRootViewController(m_root.get());
        m_harness.window().makeKeyAndVisible();
        composer = MFMailComposeViewController::Create();
        composer->setMailComposeDelegate(&recorder);
    }
    void TearDown() override
    {
        // setContainer is static and was given pointers into m_container. They are cleared here
        // because TearDown runs before the fixture's members are destroyed, and the pointers would
        // otherwise outlive the container.
        MFMailComposeViewController::setContainer(nullptr, nullptr);
        UIAlertController::reset();
    }
    // Starts from the default document on each call instead of editing the current one, so a
    // sender set earlier does not carry over. With a null from, no "mail" entry is added, which is
    // how a test gets a container without an account.
    void setAccount(const char* from)
    {
        JSONValue document = ContainerPolicy::DefaultDocument();
        JSONValue configuration = *document.find("configuration");
        JSONValue mail = JSONValue::Object();
        if (from) {
            mail.set("from", JSONValue::String(from));
            configuration.set("mail", std::move(mail));
        }
        document.set("configuration", std::move(configuration));
        // A failed ASSERT returns from this helper alone, so setContainer is then not reached and
        // the caller goes on.
        ASSERT_TRUE(m_container->policy().write(document));
        MFMailComposeViewController::setContainer(&m_container->fileSystem(), &m_container->policy());
    }
    // Presents with animation, then moves the harness on by 1 so that the transition has run
    // before a test taps at positions on the screen.
    void present()
    {
        m_root->presentViewController(*composer, true);
        m_harness.advance(1);
    }
    // Gives host paths, ready for Mode, unlink or the Python check. A folder that cannot be listed
    // counts as empty, so this works before the first message creates the Outbox. The name must be
    // longer than the suffix: "a.eml" is kept, a bare ".eml" is not.
    std::vector<std::string> messages(const std::string& folder = "/Outbox")
    {
        std::vector<std::string> out;
        auto names = m_container->fileSystem().list(folder);
        for (const std::string& name : names ? *names : std::vector<std::string> {}) {
            if (name.size() > 4 && name.substr(name.size() - 4) == ".eml")
                out.push_back(hostPath(folder + "/" + name));
        }
        return out;
    }
    // Must match the root passed to Open in SetUp: "/Outbox/a.eml" becomes the temporary folder's
    // path plus "/root/Outbox/a.eml".
    std::string hostPath(const std::string& containerPath) { return m_parent.path() + "/root" + containerPath; }
    // Python's email package reads the message as expectations say.
    void expectPythonReads(const std::string& message, const JSONValue& expectations)
    {
        // The skip leaves this helper only. The calling test is marked as skipped, yet its
        // remaining checks still run.
        if (::access("/usr/bin/python3", X_OK) != 0)
            GTEST_SKIP() << "/usr/bin/python3 is missing";
        std::string script = std::string(KELMO_TEST_SOURCE_DIR) + "/UI/Mail/check_composed.py";
        // The expectations travel as a single command-line argument, and the system limits how
        // long that may be. Keep them short: the 2 MB body test passes just the first 1000
        // characters of its text.
        std::string json = expectations.Serialize();
        // In the child, execl returns only if it failed. The _exit(127) then ends the child at
        // once, without running the test program's exit handlers or flushing its copied output a
        // second time, and the nonzero code makes the parent report a failure.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::execl("/usr/bin/python3", "python3", script.c_str(), message.c_str(), json.c_str(), nullptr);
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Both halves are needed, since the exit status means something only for a child that
        // exited by itself; one killed by a signal fails the first half.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "check_composed.py rejected " << message;
    }
    // Joins title and message as "title: message", so one search can look for either. It gives an
    // empty string when nothing was presented. Alerts from earlier steps stay in the list until
    // reset(), so a match may come from an older alert if the last step raised none.
    std::string newestAlertMessage()
    {
        const auto& shown = UIAlertController::presented();
        return shown.empty() ? std::string() : shown.back()->title() + ": " + shown.back()->message();
    }

    // Members are destroyed in reverse order, so keep this sequence: the container goes before the
    // harness whose run loop it was opened with, and the temporary folder goes last, after
    // everything that uses files in it.
    TemporaryFolder m_parent;
    UITestHarness m_harness;
    std::unique_ptr<SecureContainer> m_container;
    Ref<UIViewController> m_root = UIViewController::Create();
    RefPtr<MFMailComposeViewController> composer;
    Recorder recorder;
};

JSONValue Strings(const std::vector<std::string>& items)
{
    std::vector<JSONValue> out;
    for (const std::string& item : items)
        out.push_back(JSONValue::String(item));
    return JSONValue::Array(std::move(out));
}

// Six names belong to every composed message here and extra holds the ones a test adds, so
// Headers({ "To", "Bcc" }) lists eight. Subject is in the base set, which is why the tests that
// use this also give their message a subject.
JSONValue Headers(std::vector<std::string> extra)
{
    std::vector<std::string> names = { "From", "Subject", "Date", "Message-ID", "MIME-Version", "Content-Type" };
    names.insert(names.end(), extra.begin(), extra.end());
    return Strings(names);
}

// A view and not a copy: the string must live as long as the span is in use. A temporary, as in
// Bytes("abc"), lasts until the end of the full expression, which covers the call it is passed to.
std::span<const uint8_t> Bytes(const std::string& text)
{
    return { reinterpret_cast<const uint8_t*>(text.data()), text.size() };
}

// What a document's mailto link gives (decoded), plus a DOCX of the
// corpus: one message in the Outbox, 0600, read back whole.
TEST_F(Composer, MailtoLinkWithDocxIsSentOnce)
{
    std::string docx = std::string(KELMO_SHARED_DIR) + "/corpus/poi/document/52288.docx";
    if (::access(docx.c_str(), R_OK) != 0)
        GTEST_SKIP() << "corpus file " << docx << " is missing";
    std::string bytes = ReadHostFile(docx);
    EXPECT_TRUE(MFMailComposeViewController::canSendMail());
    composer->setToRecipients({ "a@b.example", "c@d.example" });
    composer->setCcRecipients({ "e@f.example" });
    composer->setSubject("Hej d\xc3\xa4r");
    composer->setMessageBody("<b>Hi</b>", true);
    composer->addAttachmentData(Bytes(bytes), MailMessage::ContentTypeForName("52288.docx"), "52288.docx");
    present();
    m_harness.advance(1);
    EXPECT_FALSE(composer->htmlView().isHidden());
    ASSERT_NE(composer->htmlView().content(), nullptr) << "the HTML body is shown in the web view";
    EXPECT_NE(composer->htmlView().content()->plainText().find("Hi"), std::string::npos);
    EXPECT_TRUE(composer->bodyView().text().empty()) << "the note above it starts empty";
    composer->sendItem().tap();
    // The second tap lands before the run loop has delivered the first result, so it is the
    // composer's own state that must stop a second message; the single result and single file
    // below prove it.
    composer->sendItem().tap(); // pressed twice quickly
    EXPECT_TRUE(recorder.heard.empty()) << "the result comes on the run loop";
    m_harness.advance(1);
    ASSERT_EQ(recorder.heard.size(), 1u);
    EXPECT_EQ(recorder.heard[0].result, MFMailComposeResult::kSent);
    EXPECT_EQ(m_root->presentedViewController(), nullptr) << "dismissed in the callback";
    std::vector<std::string> sent = messages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Mode(sent[0]), 0600u);
    JSONValue expect = JSONValue::Object();
    expect.set("headers", Headers({ "To", "Cc" }));
    expect.set("to", Strings({ "a@b.example", "c@d.example" }));
    expect.set("cc", Strings({ "e@f.example" }));
    expect.set("subject", JSONValue::String("Hej d\xc3\xa4r"));
    // Nobody set a plain text: it is derived from the HTML body, "<b>Hi</b>" giving "Hi".
    expect.set("text", JSONValue::String("Hi"));
    expect.set("html", JSONValue::String("<b>Hi</b>"));
    // An attachment is expected as a triple of file name, host file with the same content, and
    // MIME type. Tests whose attachments exist only in memory put a default JSONValue in the
    // middle.
    expect.set("attachments",
        JSONValue::Array({ JSONValue::Array({ JSONValue::String("52288.docx"), JSONValue::String(docx),
            JSONValue::String("application/vnd.openxmlformats-officedocument.wordprocessingml.document") }) }));
    expectPythonReads(sent[0], expect);
}

// A note typed above an HTML body goes before it as a paragraph, escaped;
// the body's markup stays as written and its script is not shown.
TEST_F(Composer, NoteAboveHTMLBody)
{
    composer->setToRecipients({ "a@b.example" });
    composer->setSubject("Note");
    composer->setMessageBody("<p>Doc <a href=\"http://x.example/\">link</a></p><script>alert(1)</script>", true);
    present();
    m_harness.advance(1);
    UIWebView& web = composer->htmlView();
    ASSERT_NE(web.content(), nullptr);
    EXPECT_EQ(web.content()->plainText().find("alert"), std::string::npos) << "scripts are not shown nor run";
    // The tap gives the note view the focus, and typeText goes to whatever has it.
    m_harness.tap(m_harness.pointInView(composer->bodyView(), { 20, 20 }));
    m_harness.typeText("Mine <first> & more");
    // When this variable names a folder, the rendered screen is kept there for a person to look
    // at; no check depends on it.
    if (const char* keep = std::getenv("KELMO_KEEP_RENDERS"))
        m_harness.writePNG(std::string(keep) + "/composer-html.png");
    composer->send();
    m_harness.advance(1);
    ASSERT_EQ(recorder.heard.size(), 1u) << newestAlertMessage();
    std::vector<std::string> sent = messages();
    ASSERT_EQ(sent.size(), 1u);
    JSONValue expect = JSONValue::Object();
    expect.set("headers", Headers({ "To" }));
    expect.set("to", Strings({ "a@b.example" }));
    expect.set("subject", JSONValue::String("Note"));
    // The same note appears in two forms: as typed in the plain text, and with <, > and & turned
    // into entities in the HTML. The HTML expectation is the note's paragraph, a newline, then the
    // body's markup without its script element.
    expect.set("text", JSONValue::String("Mine <first> & more"));
    expect.set("html",
        JSONValue::String("<p>Mine &lt;first&gt; &amp; more</p>\n<p>Doc <a href=\"http://x.example/\">link</a></p>"));
    expectPythonReads(sent[0], expect);
}

TEST_F(Composer, CancelDeletesOrSavesTheDraft)
{
    composer->setToRecipients({ "a@b.example" });
    composer->setSubject("Draft");
    composer->setMessageBody("Body text", false);
    present();
    composer->cancelItem().tap();
    // The alert is presented during the tap on Cancel, so it can be answered at once, while the
    // result still needs the advance that follows.
    ASSERT_TRUE(UIAlertController::presented().back()->tapActionWithTitle("Delete Draft"));
    m_harness.advance(1);
    ASSERT_EQ(recorder.heard.size(), 1u);
    EXPECT_EQ(recorder.heard[0].result, MFMailComposeResult::kCancelled);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(messages(ContainerOutbox::kDraftsFolder).empty());

    // A fresh recorder and composer, because the first pair has already reported its result and
    // been dismissed.
    Recorder second;
    composer = MFMailComposeViewController::Create();
    composer->setMailComposeDelegate(&second);
    composer->setToRecipients({ "a@b.example" });
    composer->setBccRecipients({ "hidden@b.example" });
    composer->setSubject("Draft");
    composer->setMessageBody("Body text", false);
    present();
    composer->cancelItem().tap();
    // The way back changes nothing.
    ASSERT_TRUE(UIAlertController::presented().back()->tapActionWithTitle("Cancel"));
    m_harness.advance(1);
    EXPECT_TRUE(second.heard.empty());
    // The composer must still be usable after backing out, so the same one is cancelled again and
    // raises a new alert.
    composer->cancelItem().tap();
    ASSERT_TRUE(UIAlertController::presented().back()->tapActionWithTitle("Save Draft"));
    m_harness.advance(1);
    ASSERT_EQ(second.heard.size(), 1u);
    EXPECT_EQ(second.heard[0].result, MFMailComposeResult::kSaved);
    EXPECT_TRUE(messages().empty()) << "a draft is not sent";
    std::vector<std::string> drafts = messages(ContainerOutbox::kDraftsFolder);
    ASSERT_EQ(drafts.size(), 1u);
    JSONValue expect = JSONValue::Object();
    // Bcc is expected as a header in the draft, since a saved draft that dropped it would lose
    // those recipients.
    expect.set("headers", Headers({ "To", "Bcc" }));
    expect.set("to", Strings({ "a@b.example" }));
    expect.set("bcc", Strings({ "hidden@b.example" }));
    expect.set("subject", JSONValue::String("Draft"));
    expect.set("text", JSONValue::String("Body text"));
    expectPythonReads(drafts[0], expect);
}

// Covers three ways to have no sender: no address in the policy, an address that does not parse,
// and no container at all. The last state stays in place for the send, which must raise an alert
// and leave the delegate uncalled, because nothing was attempted.
TEST_F(Composer, NoAccountMeansCannotSend)
{
    setAccount(nullptr);
    EXPECT_FALSE(MFMailComposeViewController::canSendMail());
    setAccount("not an address");
    EXPECT_FALSE(MFMailComposeViewController::canSendMail());
    MFMailComposeViewController::setContainer(nullptr, nullptr);
    EXPECT_FALSE(MFMailComposeViewController::canSendMail());
    composer->setToRecipients({ "a@b.example" });
    present();
    composer->send();
    m_harness.advance(1);
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_NE(newestAlertMessage().find("Cannot Send Mail"), std::string::npos);
    EXPECT_TRUE(messages().empty());
}

TEST_F(Composer, BadRecipientsAlertAndSendNothing)
{
    present();
    composer->send();
    EXPECT_NE(newestAlertMessage().find("No Recipients"), std::string::npos) << newestAlertMessage();
    // In turn: no @ sign, an empty label in the domain, a line break followed by a header, and an
    // angle bracket that is not closed. A good address comes first in the list, so checking just
    // the first recipient would not pass.
    for (const char* bad : { "not-an-address", "a@b..example", "a@b.example\r\nBcc: x@y.example", "<a@b.example" }) {
        composer->setToRecipients({ "ok@b.example", bad });
        composer->send();
        EXPECT_NE(newestAlertMessage().find("Invalid Address"), std::string::npos) << bad;
        // The raw text may hold line breaks, so the alert is compared with the HeaderSafe form,
        // taken through the same lossy UTF-8 round trip.
        EXPECT_NE(
            newestAlertMessage().find(EncodeUTF8(DecodeUTF8Lossy(MailMessage::HeaderSafe(bad)))), std::string::npos)
            << "the alert names the bad one: " << newestAlertMessage();
    }
    std::vector<std::string> many(MFMailComposeViewController::kMaxRecipients + 1, "r@b.example");
    // The list ends up with exactly 100000 entries. Each is a valid address, so the count alone
    // must cause the refusal.
    many.resize(100000, "r@b.example");
    composer->setToRecipients(many);
    composer->send();
    EXPECT_NE(newestAlertMessage().find("Too Many Recipients"), std::string::npos);
    m_harness.advance(1);
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_TRUE(messages().empty());
    // Typed into the field, a fixed address goes.
    composer->toField().setText(u"Bo <bo@b.example>");
    // setText replaced the whole field, so the long list is gone. The same composer must still be
    // able to send after all the refusals above.
    composer->send();
    m_harness.advance(1);
    ASSERT_EQ(recorder.heard.size(), 1u);
    EXPECT_EQ(recorder.heard[0].result, MFMailComposeResult::kSent);
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(Composer, AFailedWriteIsAFailedResult)
{
    // An Outbox that cannot take the message: a plain file where the folder
    // goes (for every user), and a read-only folder (for all but root).
    std::vector<std::function<void()>> spoilers
        = { [&] { ASSERT_TRUE(m_container->fileSystem().writeFile("/Outbox", Bytes("not a folder"))); } };
    // Root is not held back by permission bits, so the read-only folder would not make the write
    // fail for it.
    if (::geteuid() != 0) {
        spoilers.push_back([&] {
            ASSERT_TRUE(m_container->fileSystem().createFolder("/Outbox"));
            ASSERT_EQ(::chmod(hostPath("/Outbox").c_str(), 0500), 0);
        });
    }
    for (auto& spoil : spoilers) {
        // Clears what the previous round left, as a plain file at this path would stop the next
        // spoiler from creating its folder.
        std::filesystem::remove_all(hostPath("/Outbox"));
        spoil();
        Recorder heard;
        composer = MFMailComposeViewController::Create();
        composer->setMailComposeDelegate(&heard);
        composer->setToRecipients({ "a@b.example" });
        composer->send();
        composer->send();
        // The folder has to stay spoiled until the result has been delivered; its mode is restored
        // just after, so that later cleanup can delete inside it.
        m_harness.advance(1);
        ::chmod(hostPath("/Outbox").c_str(), 0700);
        ASSERT_EQ(heard.heard.size(), 1u);
        EXPECT_EQ(heard.heard[0].result, MFMailComposeResult::kFailed);
        EXPECT_FALSE(heard.heard[0].error.empty());
        EXPECT_TRUE(messages().empty()) << "nothing half-written stays";
        // messages() sees only .eml names, so the folder is listed again to catch leftovers under
        // other names. Where a plain file stands in its place, the listing itself fails, which is
        // accepted too.
        auto names = m_container->fileSystem().list("/Outbox");
        EXPECT_TRUE(!names || names->empty());
    }
}

// Values from a document's link or the person, each trying to add a
// header: the message holds exactly the headers meant, lines under 998.
TEST_F(Composer, HeaderInjectionAddsNoHeader)
{
    const std::string longWord(2000, 'w');
    struct Case {
        std::string subject;
        std::string to;
        std::string attachmentName;
        std::string mimeType;
        std::string expectedSubject;
        std::string expectedName;
        std::string expectedType;
    };
    // Line breaks and NULs are dropped from subjects and names: "Hi\r\nBcc: x" reads back as
    // "HiBcc: x". A MIME type is cut at the break, and one without a slash falls back to
    // text/plain. The explicit lengths 8 and 7 keep the embedded NUL, where a plain literal would
    // end. Folders are stripped from attachment names, each invalid UTF-8 byte in a subject
    // becomes one U+FFFD, and the 2000-letter word forces the header to be split over lines.
    const Case cases[] = {
        { "Hi\r\nBcc: x@y.example", "a@b.example", "r.txt", "text/plain", "HiBcc: x@y.example", "r.txt", "text/plain" },
        { "lone\rCR", "\"Evil\r\nBcc: x@y.example\" <a@b.example>", "x\r\nBcc: x@y.example.pdf",
            "application/pdf\r\nBcc: x@y.example", "loneCR", "xBcc: x@y.example.pdf", "application/pdf" },
        { std::string("nul\0byte", 8), "a@b.example", std::string("n\0m.txt", 7), "text/plain", "nulbyte", "nm.txt",
            "text/plain" },
        { longWord, "a@b.example", "../../etc/" + longWord.substr(0, 200) + ".txt", "text/plain", longWord,
            longWord.substr(0, 200) + ".txt", "text/plain" },
        { "bad \xff\xfe utf-8", "a@b.example", "\x01\x1b[31m.txt", "bad type", "bad \xef\xbf\xbd\xef\xbf\xbd utf-8",
            "\x01\x1b[31m.txt", "text/plain" },
    };
    for (const Case& c : cases) {
        UIAlertController::reset();
        Recorder heard;
        composer = MFMailComposeViewController::Create();
        composer->setMailComposeDelegate(&heard);
        composer->setToRecipients({ c.to });
        composer->setSubject(c.subject);
        composer->setMessageBody("text", false);
        composer->addAttachmentData(Bytes("abc"), c.mimeType, c.attachmentName);
        composer->send();
        m_harness.advance(1);
        ASSERT_EQ(heard.heard.size(), 1u) << newestAlertMessage();
        ASSERT_EQ(heard.heard[0].result, MFMailComposeResult::kSent);
        std::vector<std::string> sent = messages();
        ASSERT_EQ(sent.size(), 1u);
        JSONValue expect = JSONValue::Object();
        expect.set("headers", Headers({ "To" }));
        expect.set("to", Strings({ "a@b.example" }));
        expect.set("subject", JSONValue::String(c.expectedSubject));
        expect.set("text", JSONValue::String("text"));
        expect.set("attachments",
            JSONValue::Array({ JSONValue::Array(
                { JSONValue::String(c.expectedName), JSONValue(), JSONValue::String(c.expectedType) }) }));
        expectPythonReads(sent[0], expect);
        // Removes this case's message, so that the next round again finds exactly one file.
        ASSERT_EQ(::unlink(sent[0].c_str()), 0);
    }
}

TEST_F(Composer, AttachmentCapsAlert)
{
    // A gigabyte the composer refuses without reading it.
    const size_t gigabyte = size_t(1) << 30;
    // With MAP_NORESERVE the gigabyte takes address space but no memory until a page is touched.
    // It is unmapped right after being added, so a composer that kept the span and read it at Send
    // would crash the test.
    void* huge = ::mmap(nullptr, gigabyte, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(huge, MAP_FAILED);
    composer->setToRecipients({ "a@b.example" });
    composer->addAttachmentData({ static_cast<const uint8_t*>(huge), gigabyte }, "video/mp4", "film.mp4");
    ::munmap(huge, gigabyte);
    composer->send();
    m_harness.advance(1);
    EXPECT_NE(newestAlertMessage().find("Attachment Too Large"), std::string::npos) << newestAlertMessage();
    EXPECT_NE(newestAlertMessage().find("film.mp4"), std::string::npos);
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_TRUE(messages().empty());

    // A thousand small ones all go.
    Recorder heard;
    composer = MFMailComposeViewController::Create();
    composer->setMailComposeDelegate(&heard);
    composer->setToRecipients({ "a@b.example" });
    composer->setSubject("Many");
    std::vector<JSONValue> expected;
    // Each file's content is its own name, n0.txt to n999.txt, and the expected list is built in
    // the order of adding.
    for (int i = 0; i < 1000; ++i) {
        std::string name = "n" + std::to_string(i) + ".txt";
        composer->addAttachmentData(Bytes(name), "text/plain", name);
        expected.push_back(JSONValue::Array({ JSONValue::String(name), JSONValue(), JSONValue::String("text/plain") }));
    }
    composer->send();
    m_harness.advance(1);
    ASSERT_EQ(heard.heard.size(), 1u) << newestAlertMessage();
    std::vector<std::string> sent = messages();
    ASSERT_EQ(sent.size(), 1u);
    JSONValue expect = JSONValue::Object();
    expect.set("headers", Headers({ "To" }));
    expect.set("to", Strings({ "a@b.example" }));
    expect.set("attachments", JSONValue::Array(std::move(expected)));
    expectPythonReads(sent[0], expect);
}

// 100 MB of body, plain or HTML, alerts at Send and writes nothing; set
// and presented, it costs no more than its bytes.
TEST_F(Composer, HugeBodyAlerts)
{
    // 100 << 20 is 104857600 bytes. The string is built outside the timed part of the loop.
    const std::string body(size_t(100) << 20, 'x');
    for (bool html : { false, true }) {
        UIAlertController::reset();
        Recorder heard;
        composer = MFMailComposeViewController::Create();
        composer->setMailComposeDelegate(&heard);
        composer->setToRecipients({ "a@b.example" });
        const auto start = std::chrono::steady_clock::now();
        composer->setMessageBody(html ? "<p>" + body + "</p>" : body, html);
        present();
        composer->send();
        m_harness.advance(1);
        // Wall-clock time for setting, presenting and sending together; work that grows faster
        // than the body's length would overrun it.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
        EXPECT_NE(newestAlertMessage().find("Message Too Long"), std::string::npos) << newestAlertMessage();
        EXPECT_TRUE(heard.heard.empty());
        EXPECT_TRUE(messages().empty());
        // No result was reported, so the recorder did not dismiss this composer. The test does it,
        // since the next round presents another over the same root page.
        composer->dismissViewControllerAnimated(false);
        m_harness.advance(1);
    }
    // 2 MB goes whole; the screen shows its start, read-only.
    const std::string long_(size_t(2) << 20, 'y');
    composer = MFMailComposeViewController::Create();
    composer->setMailComposeDelegate(&recorder);
    composer->setToRecipients({ "a@b.example" });
    composer->setSubject("Long");
    composer->setMessageBody(long_, false);
    present();
    EXPECT_FALSE(composer->bodyView().isEditable());
    // The text is ASCII, so bytes and characters count the same. The extra 100 leaves room for a
    // little more than the cut text.
    EXPECT_LT(composer->bodyView().text().size(), MFMailComposeViewController::kMaxShownBodyBytes + 100);
    // What is shown is shortened but the stored body is not, so Send has to take its text from the
    // stored one.
    EXPECT_EQ(composer->messageBody(), long_);
    composer->send();
    m_harness.advance(1);
    ASSERT_EQ(recorder.heard.size(), 1u) << newestAlertMessage();
    std::vector<std::string> sent = messages();
    ASSERT_EQ(sent.size(), 1u);
    JSONValue expect = JSONValue::Object();
    expect.set("headers", Headers({ "To" }));
    expect.set("to", Strings({ "a@b.example" }));
    expect.set("text", JSONValue::String(long_.substr(0, 1000)));
    expectPythonReads(sent[0], expect);
    // Base64 turns 3 bytes into 4, so 2097152 bytes need at least 2796202. Headers and line breaks
    // add to that, which makes a strict comparison right.
    EXPECT_GT(std::filesystem::file_size(sent[0]), long_.size() * 4 / 3) << "the whole text, base64";
}

// Dismissed by the app right after Send, before the result: the message
// is there whole and the delegate hears one result.
TEST_F(Composer, DismissedAfterSendStillReportsOnce)
{
    composer->setToRecipients({ "a@b.example" });
    composer->setSubject("Gone");
    composer->setMessageBody("text", false);
    present();
    composer->send();
    m_root->dismissViewControllerAnimated(false);
    // A second send on a dismissed composer must add neither a message nor a result.
    composer->send();
    // Drops the test's own reference before the result is delivered, so whatever is pending must
    // keep alive what it needs for the callback.
    composer = nullptr;
    m_harness.advance(1);
    ASSERT_EQ(recorder.heard.size(), 1u);
    EXPECT_EQ(recorder.heard[0].result, MFMailComposeResult::kSent);
    std::vector<std::string> sent = messages();
    ASSERT_EQ(sent.size(), 1u);
    JSONValue expect = JSONValue::Object();
    expect.set("headers", Headers({ "To" }));
    expect.set("to", Strings({ "a@b.example" }));
    expect.set("subject", JSONValue::String("Gone"));
    expect.set("text", JSONValue::String("text"));
    expectPythonReads(sent[0], expect);
}

// The screen as a person sees it, typed into.
TEST_F(Composer, TypedFieldsAreSent)
{
    present();
    composer->setMessageBody("", false);
    // Points are relative to the view that is passed in. Each tap moves the focus, and the address
    // is left without a closing Return, so Send must read the field as it stands.
    m_harness.tap(m_harness.pointInView(composer->toField(), { 20, 16 }));
    m_harness.typeText("zoe@b.example");
    m_harness.tap(m_harness.pointInView(composer->subjectField(), { 20, 16 }));
    m_harness.typeText("Typed subject");
    m_harness.tap(m_harness.pointInView(composer->bodyView(), { 20, 20 }));
    m_harness.typeText("Typed body");
    ASSERT_TRUE(m_harness.writePNG(m_parent.path() + "/composer.png"));
    if (const char* keep = std::getenv("KELMO_KEEP_RENDERS"))
        m_harness.writePNG(std::string(keep) + "/composer.png");
    // Taps on the item's view go through the window's hit testing, unlike sendItem().tap(), so
    // this also proves that the button can be reached on the screen.
    UIView* send = composer->sendItem().view();
    ASSERT_NE(send, nullptr);
    ASSERT_EQ(send->superview(), &composer->navigationBar()) << "the bar shows the item";
    m_harness.tap(m_harness.pointInView(*send, { 10, 10 }));
    m_harness.tap(m_harness.pointInView(*send, { 10, 10 }));
    m_harness.advance(1);
    ASSERT_EQ(recorder.heard.size(), 1u) << newestAlertMessage();
    std::vector<std::string> sent = messages();
    ASSERT_EQ(sent.size(), 1u);
    JSONValue expect = JSONValue::Object();
    expect.set("headers", Headers({ "To" }));
    expect.set("to", Strings({ "zoe@b.example" }));
    expect.set("subject", JSONValue::String("Typed subject"));
    expect.set("text", JSONValue::String("Typed body"));
    expectPythonReads(sent[0], expect);
}

// The app tints the composer's bar (the feedback mail): Cancel and Send
// are drawn in that colour.
TEST_F(Composer, TintedBarDrawsItsItemsInTheTint)
{
    composer->navigationBar().setTintColor(GraphicsColor { 0.9, 0.1, 0.1, 1 });
    present();
    for (UIBarButtonItem* item : { &composer->cancelItem(), &composer->sendItem() }) {
        ASSERT_NE(item->view(), nullptr);
        RefPtr<GraphicsContext> image = m_harness.render(1);
        ASSERT_TRUE(image);
        // Converting to a null view gives window coordinates, and the image is rendered at scale
        // 1, so points can be used directly as pixel positions.
        const GraphicsRect r = item->view()->convertRectToView(item->view()->bounds(), nullptr);
        const std::vector<GraphicsPixel> pixels = image->GetPixels();
        int tinted = 0, blue = 0;
        for (int y = int(r.y); y < int(r.MaxY()) && y < image->GetHeight(); ++y) {
            for (int x = std::max(0, int(r.x)); x < int(r.MaxX()) && x < image->GetWidth(); ++x) {
                // Pixels are stored row by row: in an image 320 wide, x 5 and y 2 is index 645.
                const GraphicsPixel& p = pixels[size_t(y) * size_t(image->GetWidth()) + size_t(x)];
                // The tint's 0.9 and 0.1 are about 230 and 26 out of 255, well inside the limits
                // of 180 and 90. Blended edge pixels may fall outside them, so the check asks for
                // more than 10 matches and not for a full title.
                tinted += p.red > 180 && p.green < 90 && p.blue < 90;
                blue += p.blue > 180 && p.red < 90;
            }
        }
        EXPECT_GT(tinted, 10) << "the item's title in the tint";
        EXPECT_EQ(blue, 0) << "no title in the default colour";
    }
}

TEST(MailComposerAddress, ParsesTheFormsPeopleType)
{
    auto a = MFMailComposeViewController::ParseAddress("  \"Ann W\" <ann@b.example> ");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->displayName, "Ann W");
    EXPECT_EQ(a->addrSpec, "ann@b.example");
    auto b = MFMailComposeViewController::ParseAddress("bo@b.example");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->displayName, "");
    // Empty text, empty brackets, a bracket missing on either side, and two addresses in one
    // string are refused: a call parses a single address, so lists must be split beforehand.
    for (const char* bad : { "", "<>", "Ann <ann@b.example", "Ann ann@b.example>", "a@b.example, c@d.example" })
        EXPECT_FALSE(MFMailComposeViewController::ParseAddress(bad)) << bad;
    // Entities are decoded, the script goes along with its content, and the paragraph end followed
    // by <br> gives one newline, not two.
    EXPECT_EQ(
        MailMessage::TextOfHTML("<p>One &amp; two</p><script>alert(1)</script><br>Three&lt;"), "One & two\nThree<");
}

} // namespace
} // namespace kelmo
