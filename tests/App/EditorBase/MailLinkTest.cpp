// "mailto" links of a document: parsed, checked and composed into the
// container's Outbox through the editor base's launchHyperlink.

#include "App/Classes/UI/EditorBase/MailComposer.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "Engine/OfficeDocument/KelmoHyperlink.h"
#include "Platform/Container/ContainerJSON.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/UI/UIAlertController.h"
#include "Platform/UI/UITestHarness.h"

#include "tests/App/EditorBase/MailTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

namespace kelmo {
namespace maillink {
namespace {

// Decoded by hand, %20 is a space, %3C and %3E are the angle brackets and %2F is a slash, so the
// subject becomes "Q3 plan" and the body "<b>Hi</b>". Both the parser table and the editor test
// that sends the message expect these values, so a change here must be carried to both.
constexpr const char* kHeadline
    = "mailto:a@b.example,c@d.example?subject=Q3%20plan&cc=e@f.example&body=%3Cb%3EHi%3C%2Fb%3E";

TEST(MailLinks, ParseLink)
{
    using V = std::vector<std::string>;
    // One row per rule of the parser. Escaped line breaks show the finest distinction: at the end
    // of a cc address they are stripped and the address is kept, but in the middle of a recipient
    // the whole entry is dropped and counted.
    struct Case {
        const char* what;
        std::string link;
        // False means ParseLink returns no value at all; the remaining columns of such a row are
        // then not compared.
        bool opens;
        V to, cc, bcc;
        std::string subject;
        std::string body;
        size_t dropped;
    } const cases[] = {
        { "headline", kHeadline, true, { "a@b.example", "c@d.example" }, { "e@f.example" }, {}, "Q3 plan", "<b>Hi</b>",
            0 },
        { "query only", "mailto:?to=x@y.example,z@y.example&bcc=h@i.example", true, { "x@y.example", "z@y.example" },
            {}, { "h@i.example" }, "", "", 0 },
        { "head first, then to", "mailto:a@b.example?to=x@y.example", true, { "a@b.example", "x@y.example" }, {}, {},
            "", "", 0 },
        { "two question marks", "mailto:a@b.example?subject=x?y", false, {}, {}, {}, "", "", 0 },
        { "alone", "mailto:", true, {}, {}, {}, "", "", 0 },
        { "scheme in capitals", "MAILTO:a@b.example", true, { "a@b.example" }, {}, {}, "", "", 0 },
        { "another scheme", "http://a@b.example", false, {}, {}, {}, "", "", 0 },
        { "unknown keys ignored", "mailto:?subject=s&x-header=y&in-reply-to=z", true, {}, {}, {}, "s", "", 0 },
        { "encoded CR LF in the subject", "mailto:?subject=a%0D%0ABcc:%20evil@x.example", true, {}, {}, {},
            "aBcc: evil@x.example", "", 0 },
        { "encoded CR LF in a recipient", "mailto:a@b.example%0D%0ABcc:evil@x.example", true, {}, {}, {}, "", "", 1 },
        { "CR LF and NUL in cc", "mailto:?cc=e@f.example%0A%00,g@h.example", true, {}, { "e@f.example", "g@h.example" },
            {}, "", "", 0 },
        { "not addresses", "mailto:someone,@x,a@b.example,%22q%22@z.example?to=<x@y>", true, { "a@b.example" }, {}, {},
            "", "", 4 },
        { "invalid escapes stand", "mailto:?subject=100%zz%2&body=%E2%82", true, {}, {}, {}, "100%zz%2", "", 0 },
        { "UTF-8 subject", "mailto:?subject=caf%C3%A9", true, {}, {}, {}, "caf\xC3\xA9", "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<MailComposer::Fields> fields = MailComposer::ParseLink(c.link);
        // A mismatch here ends the whole test, so the rows after it do not run; the EXPECT checks
        // below let the loop go on.
        ASSERT_EQ(fields.has_value(), c.opens);
        if (!fields)
            continue;
        EXPECT_EQ(fields->to, c.to);
        EXPECT_EQ(fields->cc, c.cc);
        EXPECT_EQ(fields->bcc, c.bcc);
        EXPECT_EQ(fields->subject, c.subject);
        // An empty body column means "not compared". The row whose body is the cut-off UTF-8
        // sequence %E2%82 therefore claims nothing about what becomes of it.
        if (!c.body.empty()) {
            EXPECT_EQ(fields->body, c.body);
        }
        EXPECT_EQ(fields->droppedRecipients, c.dropped);
    }
}

// Only the recipient list has a limit here; a long body must come through at full length.
TEST(MailLinks, LargeLinksAreCapped)
{
    std::string many = "mailto:";
    for (int i = 0; i < 10000; ++i)
        many += (i ? "," : "") + std::string("r") + std::to_string(i) + "@x.example";
    std::optional<MailComposer::Fields> fields = MailComposer::ParseLink(many);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->to.size(), MFMailComposeViewController::kMaxRecipients);
    // Recipients over the limit are counted as dropped instead of vanishing, so kept and dropped
    // add up to 10000.
    EXPECT_EQ(fields->droppedRecipients, 10000 - MFMailComposeViewController::kMaxRecipients);
    // 10 << 20 is 10485760 bytes of a letter that needs no escaping, so link length and decoded
    // length agree.
    const std::string body(10 << 20, 'b');
    fields = MailComposer::ParseLink("mailto:a@b.example?body=" + body);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->body.size(), body.size());
}

// The overrides do nothing, so what the tests see of links, composer and alerts comes from the
// base class.
class Editor final : public AbstractOfficeDocumentViewController, public NewNoteObjectViewControllerDelegate {
public:
    void imageAdded(UIImage&) override { }
    void tableChosen(const wp::TableProperties&) override { }
    void shapeChosen(KelmoObjectBase&) override { }
    UIView* toolBarView() override { return nullptr; }
    void closeSheet() override { }
    void hideKeyboard() override { }
    void markClean() override { }
    void saveWithDelay() override { }
};

// An editor on screen over a container with (or without) a mail account.
class MailLinkEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        UIAlertController::reset();
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array, not a
        // pointer to a literal.
        char pattern[] = "/tmp/kelmo-maillink-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_parent = pattern;
        ContainerError error;
        m_container = SecureContainer::Open(m_parent + "/root", m_harness.runLoop(), &error);
        ASSERT_TRUE(m_container) << error.message;
        m_editor = AbstractOfficeDocumentViewController::create<Editor>();
        m_harness.window().setRootViewController(m_editor.get());
        m_harness.window().makeKeyAndVisible();
        m_harness.advance(0.1);
    }
    // Order matters: the composer class lets go of the container before it is destroyed, and the
    // directory is deleted only after the container is gone.
    void TearDown() override
    {
        MFMailComposeViewController::setContainer(nullptr, nullptr);
        UIAlertController::reset();
        m_container.reset();
        // With an error code passed in, a failed cleanup does not throw out of the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(m_parent, ignored);
    }
    void setAccount(bool on) { mailtest::UseMailAccount(*m_container, on); }
    // Takes the same route as a tapped link, then runs the clock for a second so that a sheet or
    // alert has appeared before the caller looks.
    void launch(const std::string& url)
    {
        Ref<KelmoHyperlink> link = KelmoHyperlink::Create();
        link->SetHyperlinkType(KelmoHyperlink::kTypeURL);
        link->SetURL(String::CreateFromUTF8Lossy(url).get());
        m_editor->launchHyperlink(*link);
        m_harness.advance(1);
    }
    std::vector<std::string> outbox() { return mailtest::OutboxMessages(*m_container, m_parent + "/root"); }
    // Compares the message with the expectations in a separate Python process, an independent
    // reader of the mail format. The skip and the assertion return from this helper only, so the
    // calling test carries on with its next line.
    void expectPythonReads(const std::string& message, const JSONValue& expectations)
    {
        if (::access("/usr/bin/python3", X_OK) != 0)
            GTEST_SKIP() << "/usr/bin/python3 is missing";
        const std::string script = std::string(KELMO_TEST_SOURCE_DIR) + "/UI/Mail/check_composed.py";
        // Built before the fork, so the child has nothing left to do but exec.
        const std::string json = expectations.Serialize();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // execl returns only when it fails. _exit then ends the child without running the test
        // program's exit handlers or further tests, and 127 reaches the parent as a failure.
        if (child == 0) {
            ::execl("/usr/bin/python3", "python3", script.c_str(), message.c_str(), json.c_str(), nullptr);
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // The exit code means something only after a normal exit, so a child killed by a signal
        // also counts as a rejection.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "check_composed.py rejected " << message;
    }
    static JSONValue Strings(const std::vector<std::string>& items)
    {
        std::vector<JSONValue> out;
        for (const std::string& item : items)
            out.push_back(JSONValue::String(item));
        return JSONValue::Array(std::move(out));
    }

    // Declared first and so destroyed last: the container is opened on this harness's run loop,
    // and the editor is shown in its window.
    UITestHarness m_harness;
    std::string m_parent;
    std::unique_ptr<SecureContainer> m_container;
    RefPtr<Editor> m_editor;
};

TEST_F(MailLinkEditor, TheHeadlineLinkIsSentAsPythonReadsIt)
{
    setAccount(true);
    launch(kHeadline);
    // Kept to compare addresses at the end, once the sheet has been dismissed.
    MailComposer& composer = m_editor->getMailComposer();
    EXPECT_EQ(composer.delegate(), static_cast<MailComposerDelegate*>(m_editor.get()));
    MFMailComposeViewController* shown = composer.composer();
    ASSERT_TRUE(shown);
    EXPECT_EQ(m_editor->presentedViewController(), shown);
    EXPECT_TRUE(shown->isHTMLBody());
    EXPECT_EQ(shown->messageBody(), "<b>Hi</b>");
    shown->send();
    m_harness.advance(1);
    const std::vector<std::string> sent = outbox();
    // Must stop the test on failure, since sent[0] is read below.
    ASSERT_EQ(sent.size(), 1u);
    JSONValue expected = JSONValue::Object();
    expected.set(
        "headers", Strings({ "From", "To", "Cc", "Subject", "Date", "Message-ID", "MIME-Version", "Content-Type" }));
    expected.set("to", Strings({ "a@b.example", "c@d.example" }));
    expected.set("cc", Strings({ "e@f.example" }));
    expected.set("subject", JSONValue::String("Q3 plan"));
    // The link gives only an HTML body; the plain text expected beside it is the same content
    // without its tags.
    expected.set("text", JSONValue::String("Hi"));
    expected.set("html", JSONValue::String("<b>Hi</b>"));
    expected.set("attachments", JSONValue::Array({}));
    expectPythonReads(sent[0], expected);
    // Done: the editor dismissed the composer and forgot it.
    EXPECT_FALSE(m_editor->presentedViewController());
    EXPECT_NE(&m_editor->getMailComposer(), &composer);
}

// The account is on, so a missing account cannot be why nothing opens. The bare "mailto:" gets
// through ParseLink with empty fields, yet the editor still presents nothing for it.
TEST_F(MailLinkEditor, AMalformedLinkOpensNothing)
{
    setAccount(true);
    launch("mailto:a@b.example?subject=x?y");
    EXPECT_FALSE(m_editor->presentedViewController());
    launch("mailto:");
    EXPECT_FALSE(m_editor->presentedViewController()) << "a bare scheme is no supported link";
    EXPECT_TRUE(UIAlertController::presented().empty());
}

// The link itself is well formed, leaving the account as the only obstacle.
TEST_F(MailLinkEditor, NoMailAccountAlertsAndWritesNothing)
{
    setAccount(false);
    launch("mailto:a@b.example?subject=x");
    EXPECT_FALSE(m_editor->presentedViewController());
    ASSERT_FALSE(m_harness.alerts().empty());
    EXPECT_EQ(m_harness.alerts().back()->title(), "Cannot Send Mail");
    EXPECT_EQ(m_harness.alerts().back()->message(),
        "No mail account is set up in the secure container, so the message cannot be written.");
    EXPECT_TRUE(outbox().empty());
}

TEST_F(MailLinkEditor, DroppedRecipientsAreSaid)
{
    setAccount(true);
    launch("mailto:a@b.example%0D%0ABcc:evil@x.example,ok@b.example");
    MFMailComposeViewController* shown = m_editor->getMailComposer().composer();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->toField().text(), u"ok@b.example");
    EXPECT_EQ(shown->bccField().text(), u"");
    ASSERT_FALSE(m_harness.alerts().empty());
    EXPECT_EQ(m_harness.alerts().back()->title(), "Some recipients were left out");
    EXPECT_NE(m_harness.alerts().back()->message().find("1 recipient of the link was left out"), std::string::npos);
}

} // namespace
} // namespace maillink
} // namespace kelmo
