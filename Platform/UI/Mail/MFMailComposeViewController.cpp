/*
 * Fills and reads back the fields of a mail composer page, and turns them into one message written
 * to the container's Outbox. The setters put caller data into the text fields, or into a fixed
 * body and an attachment list that the person can't edit. Send and Save Draft both go through
 * write, which asks composeMessage to validate everything, writes the result and hands the outcome
 * to finish. A failed check only shows an alert, so the composer stays open for correction. Once
 * finish has run, m_finished blocks further writes and results. The container and policy are
 * shared by all composers and are read again at each check, so the account is the one configured
 * at that moment.
 */
#include "MFMailComposeViewController.h"

#include "Platform/Container/ContainerOutbox.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/UIAlertController.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UIApplication.h"

#include <cstdio>

namespace kelmo {

namespace {

using Unicode::DecodeUTF8Lossy;
using Unicode::EncodeUTF8;

// Both pointers are borrowed and never freed here, so the objects must outlive any composer that
// may still send. Null in either one means no mail can be sent.
const ContainerFileSystem* g_fileSystem = nullptr;
const ContainerPolicy* g_policy = nullptr;

// Strips spaces and tabs only, from both ends. Text that is empty or all blanks gives an empty
// string; the early return matters because the substr below needs a valid start.
std::string Trimmed(std::string_view text)
{
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    size_t end = text.find_last_not_of(" \t");
    return std::string(text.substr(start, end - start + 1));
}

// Writes the form that Entries later splits apart. An empty item in the middle leaves two commas
// in a row, as in "a, , b", and Entries drops the gap.
std::string Joined(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items) {
        if (!out.empty())
            out += ", ";
        out += item;
    }
    return out;
}

// Header text as a field shows it: valid UTF-8 (invalid bytes replaced),
// without CR, LF and NUL.
std::u16string FieldText(std::string_view text)
{
    return DecodeUTF8Lossy(MailMessage::HeaderSafe(text));
}

// A field's comma-separated entries, empty ones dropped.
std::vector<std::string> Entries(const UITextField& field)
{
    std::string text = EncodeUTF8(field.text());
    std::vector<std::string> out;
    size_t at = 0;
    // The bound is inclusive so that the piece after the last comma is visited. For "a@b," the
    // second pass starts at the end, finds an empty entry and drops it; the last step sets at to
    // size + 1, which ends the loop.
    while (at <= text.size()) {
        size_t comma = text.find(',', at);
        if (comma == std::string::npos)
            comma = text.size();
        std::string entry = Trimmed(std::string_view(text).substr(at, comma - at));
        if (!entry.empty())
            out.push_back(std::move(entry));
        at = comma + 1;
    }
    return out;
}

// Reduces a caller's file name to something without folders: "docs\a/b.txt" gives "b.txt", while
// "docs/" and ".." both give "attachment".
std::string LastComponent(const std::string& name)
{
    // Cleaning comes before the tests below, since removing a control character can itself produce
    // "..", which must still be caught.
    std::string safe = MailMessage::HeaderSafe(name);
    size_t slash = safe.find_last_of("/\\");
    std::string last = slash == std::string::npos ? safe : safe.substr(slash + 1);
    if (last.empty() || last == "." || last == "..")
        return "attachment";
    return last;
}

// Uses binary units with one decimal: 1000 gives "1000 bytes", 1536 gives "1.5 KB" and 64 << 20
// gives "64.0 MB". Even the largest 64-bit value fits the 32-character buffer.
std::string SizeText(uint64_t bytes)
{
    char buffer[32];
    if (bytes < 1024)
        std::snprintf(buffer, sizeof buffer, "%llu bytes", (unsigned long long)bytes);
    else if (bytes < (uint64_t(1) << 20))
        std::snprintf(buffer, sizeof buffer, "%.1f KB", double(bytes) / 1024);
    else
        std::snprintf(buffer, sizeof buffer, "%.1f MB", double(bytes) / (1 << 20));
    return buffer;
}

} // namespace

void MFMailComposeViewController::setContainer(const ContainerFileSystem* fileSystem, const ContainerPolicy* policy)
{
    g_fileSystem = fileSystem;
    g_policy = policy;
}

// Accepts a bare address or one in angle brackets after an optional name. The addr-spec is checked
// in both cases, and nothing is returned if it is malformed.
std::optional<MailMessage::Address> MFMailComposeViewController::ParseAddress(std::string_view text)
{
    std::string entry = Trimmed(text);
    MailMessage::Address address;
    // The last "<" is taken, so a name may itself contain one.
    size_t open = entry.rfind('<');
    if (open != std::string::npos) {
        if (entry.back() != '>')
            return std::nullopt;
        // For "Ann <a@b>" open is 4 and the size 9, so three characters from index 5 are taken.
        // The check above guarantees a ">" after open, which keeps the subtraction from going
        // below zero.
        address.addrSpec = entry.substr(open + 1, entry.size() - open - 2);
        std::string name = Trimmed(std::string_view(entry).substr(0, open));
        // One pair of surrounding quotes is dropped. The size test keeps a name that is a single
        // quote character from counting as its own pair.
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        address.displayName = name;
    } else {
        address.addrSpec = entry;
    }
    if (!MailMessage::IsValidAddrSpec(address.addrSpec))
        return std::nullopt;
    return address;
}

// Tolerates any shape of configuration: a missing "mail", a "mail" that is not an object or a
// "from" that is not a string all mean no account.
std::optional<MailMessage::Address> MFMailComposeViewController::AccountOf(const JSONValue& configuration)
{
    const JSONValue* mail = configuration.find("mail");
    const JSONValue* from = mail && mail->isObject() ? mail->find("from") : nullptr;
    if (!from || !from->isString())
        return std::nullopt;
    return ParseAddress(from->string());
}

bool MFMailComposeViewController::canSendMail()
{
    return g_fileSystem && g_policy && AccountOf(g_policy->current()->configuration).has_value();
}

Ref<MFMailComposeViewController> MFMailComposeViewController::Create()
{
    Ref<MFMailComposeViewController> composer = adoptRef(new MFMailComposeViewController());
    // The page is attached here, once a Ref owns the composer, rather than inside the constructor.
    composer->addChildViewController(composer->m_page);
    return composer;
}

MFMailComposeViewController::MFMailComposeViewController()
    : m_page(UIViewController::Create()),
      m_to(UITextField::Create()),
      m_cc(UITextField::Create()),
      m_bcc(UITextField::Create()),
      m_subject(UITextField::Create()),
      m_body(UITextView::Create()),
      m_webView(UIWebView::Create()),
      m_attachmentsLabel(UILabel::Create()),
      m_note(UILabel::Create()),
      m_cancelItem(UIBarButtonItem::itemWithTitle("Cancel")),
      m_sendItem(UIBarButtonItem::itemWithTitle("Send", UIBarButtonItem::Style::kDone))
{
    title = "New Message";
    m_page->title = title;
    // The actions capture a plain this because the composer owns both items; a counted reference
    // here would form a cycle and keep the composer alive forever.
    m_cancelItem->action = [this](UIBarButtonItem&) { cancel(); };
    m_sendItem->action = [this](UIBarButtonItem&) { send(); };
    m_page->navigationItem().title = title;
    m_page->navigationItem().setLeftBarButtonItem(m_cancelItem.get());
    m_page->navigationItem().setRightBarButtonItem(m_sendItem.get());
    m_to->setTag(kToFieldTag);
    m_cc->setTag(kCcFieldTag);
    m_bcc->setTag(kBccFieldTag);
    m_subject->setTag(kSubjectFieldTag);
    m_body->setTag(kBodyViewTag);
    m_webView->setTag(kHTMLViewTag);
    m_webView->setDelegate(this);
    m_webView->setHidden(true);
    m_attachmentsLabel->setTag(kAttachmentsLabelTag);
    m_note->setTag(kNoteLabelTag);
    m_to->setPlaceholder(u"To");
    m_cc->setPlaceholder(u"Cc");
    m_bcc->setPlaceholder(u"Bcc");
    m_subject->setPlaceholder(u"Subject");
    m_note->setText(u"Send puts the message in the Outbox here; nothing leaves the machine.");
    m_note->setNumberOfLines(2);
    m_note->setFont(Font::SystemFont(12));
    m_note->setTextColor(GraphicsColor { 0.45, 0.45, 0.45, 1 });
    m_attachmentsLabel->setNumberOfLines(4);
}

MFMailComposeViewController::~MFMailComposeViewController() = default;

void MFMailComposeViewController::viewDidLoad()
{
    UINavigationController::viewDidLoad();
    layoutPage();
}

// Stacks the views from top to bottom, with y as the running offset. It can be run again whenever
// the body or the attachments change: frames are reset, and a view is added only if it has no
// superview yet. With the four fields ending at 148 and the note at 184, the body starts at 184
// without attachments and at 250 with them.
void MFMailComposeViewController::layoutPage()
{
    UIView& page = *m_page->view();
    page.setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    // The floor of 200 keeps the field widths positive even if the screen reports no size.
    const double width = std::max(200.0, UIScreen::mainScreen().bounds().width);
    double y = 4;
    for (UITextField* field : { m_to.get(), m_cc.get(), m_bcc.get(), m_subject.get() }) {
        field->setFrame({ 8, y, width - 16, 32 });
        field->setBorderStyle(UITextBorderStyle::kRoundedRect);
        field->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
        if (!field->superview())
            page.addSubview(*field);
        // Text set before the field had its width was scrolled for none:
        // set again, it shows from its start.
        field->setText(std::u16string(field->text()));
        y += 36;
    }
    m_note->setFrame({ 8, y, width - 16, 34 });
    m_note->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
    y += 36;
    m_attachmentsLabel->setFrame({ 8, y, width - 16, m_attachments.empty() ? 0.0 : 64.0 });
    m_attachmentsLabel->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
    y += m_attachments.empty() ? 0 : 66;
    // A refused HTML body counts as plain here, so that the notice shown in its place gets the
    // tall text view and the web view stays hidden.
    const bool html = m_isHTML && !m_refusedBodyBytes;
    m_body->setFrame({ 4, y, width - 8, html ? 72.0 : 240.0 });
    m_body->setAutoresizingMask(
        html ? kUIViewAutoresizingFlexibleWidth : kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    y += html ? 76 : 244;
    m_webView->setHidden(!html);
    m_webView->setFrame({ 4, y, width - 8, 320 });
    m_webView->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    for (UIView* view : { static_cast<UIView*>(m_note.get()), static_cast<UIView*>(m_attachmentsLabel.get()),
             static_cast<UIView*>(m_body.get()), static_cast<UIView*>(m_webView.get()) }) {
        if (!view->superview())
            page.addSubview(*view);
    }
}

void MFMailComposeViewController::setToRecipients(const std::vector<std::string>& recipients)
{
    m_to->setText(FieldText(Joined(recipients)));
}

void MFMailComposeViewController::setCcRecipients(const std::vector<std::string>& recipients)
{
    m_cc->setText(FieldText(Joined(recipients)));
}

void MFMailComposeViewController::setBccRecipients(const std::vector<std::string>& recipients)
{
    m_bcc->setText(FieldText(Joined(recipients)));
}

void MFMailComposeViewController::setSubject(const std::string& subject)
{
    m_subject->setText(FieldText(subject));
}

// Replaces the body in one of four ways: too large (a notice only, nothing kept), HTML (fixed,
// with an editable note), short plain text (editable) or long plain text (fixed, with a read-only
// excerpt). The state of an earlier body is cleared first, so calls can be repeated in any order.
void MFMailComposeViewController::setMessageBody(const std::string& body, bool isHTML)
{
    m_isHTML = isHTML;
    m_fixedBody.clear();
    m_hasFixedBody = false;
    m_refusedBodyBytes = 0;
    if (body.size() > kMaxBodyBytes) {
        m_refusedBodyBytes = body.size();
        m_body->setText(DecodeUTF8Lossy("(The message's text, " + SizeText(body.size()) + ", is too long to send.)"));
        m_body->setEditable(false);
    } else if (isHTML) {
        // Markup from a document goes to the web view, which runs no script
        // and reads nothing; the text view above takes a note.
        m_fixedBody = EncodeUTF8(DecodeUTF8Lossy(body));
        m_hasFixedBody = true;
        m_body->setText(u"");
        m_body->setEditable(true);
        m_webView->loadHTMLString(m_fixedBody, "");
    } else if (body.size() <= kMaxShownBodyBytes) {
        m_body->setText(DecodeUTF8Lossy(body));
        m_body->setEditable(true);
    } else {
        m_fixedBody = EncodeUTF8(DecodeUTF8Lossy(body));
        m_hasFixedBody = true;
        // Moves the cut back over UTF-8 continuation bytes (10xxxxxx) so that the excerpt never
        // ends inside a character. If a three-byte character starts at 262143, the cut moves from
        // 262144 to 262143 and the whole character counts as not shown.
        size_t cut = kMaxShownBodyBytes;
        while (cut > 0 && (static_cast<unsigned char>(m_fixedBody[cut]) & 0xc0) == 0x80)
            --cut;
        m_body->setText(DecodeUTF8Lossy(m_fixedBody.substr(0, cut) + "\n\u2026 (" + SizeText(m_fixedBody.size() - cut)
            + " more, sent as it stands)"));
        m_body->setEditable(false);
    }
    if (isViewLoaded())
        layoutPage();
}

bool MFMailComposeViewController::webViewShouldStartLoadWithRequest(
    UIWebView&, const UIWebRequest&, UIWebViewNavigationType type)
{
    // The body itself loads; a link in it goes nowhere from here.
    return type == UIWebViewNavigationType::kOther;
}

// Without a fixed body, the text view is the body. With one, the text view holds either a note
// (HTML), which goes in front, or an excerpt (long plain text), which must not be sent and is
// therefore ignored.
std::string MFMailComposeViewController::messageBody() const
{
    if (!m_hasFixedBody)
        return EncodeUTF8(m_body->text());
    const std::string note = m_isHTML ? EncodeUTF8(m_body->text()) : std::string();
    if (note.empty())
        return m_fixedBody;
    // The note is plain text entering markup, so its special characters are escaped and line feeds
    // become breaks; otherwise a typed "<" could be read as a tag.
    std::string paragraph = "<p>";
    for (char c : note) {
        if (c == '<')
            paragraph += "&lt;";
        else if (c == '>')
            paragraph += "&gt;";
        else if (c == '&')
            paragraph += "&amp;";
        else if (c == '\n')
            paragraph += "<br>";
        else
            paragraph += c;
    }
    return paragraph + "</p>\n" + m_fixedBody;
}

// A refused attachment stays in the list without its bytes, so that the label can show it and
// composeMessage can name it. It doesn't count towards the total: after 40 MB is accepted, 30 MB
// is refused, yet 20 MB still fits.
void MFMailComposeViewController::addAttachmentData(
    std::span<const uint8_t> bytes, const std::string& mimeType, const std::string& fileName)
{
    Pending pending;
    pending.attachment.fileName = EncodeUTF8(DecodeUTF8Lossy(LastComponent(fileName)));
    pending.attachment.contentType = MailMessage::HeaderSafe(mimeType);
    pending.size = bytes.size();
    // The single size is tested before the sum, so the addition is reached only with a small value
    // and cannot wrap around.
    if (m_attachments.size() >= kMaxAttachments || bytes.size() > kMaxAttachmentBytes
        || m_attachmentBytes + bytes.size() > kMaxAttachmentBytes) {
        pending.refused = true;
    } else {
        pending.attachment.bytes.assign(bytes.begin(), bytes.end());
        m_attachmentBytes += bytes.size();
    }
    m_attachments.push_back(std::move(pending));
    updateAttachmentsLabel();
    if (isViewLoaded())
        layoutPage();
}

// Lists at most three attachments and then a count, so five give three lines and "… and 2 more".
// That matches the label's limit of four lines.
void MFMailComposeViewController::updateAttachmentsLabel()
{
    std::string text;
    size_t shown = 0;
    for (const Pending& pending : m_attachments) {
        if (++shown > 3) {
            text += "\n… and " + std::to_string(m_attachments.size() - 3) + " more";
            break;
        }
        if (!text.empty())
            text += "\n";
        text += pending.attachment.fileName + " (" + SizeText(pending.size) + ")";
    }
    m_attachmentsLabel->setText(DecodeUTF8Lossy(text));
}

void MFMailComposeViewController::alert(const std::string& title, const std::string& message)
{
    Ref<UIAlertController> controller
        = UIAlertController::alertControllerWithTitle(title, message, UIAlertControllerStyle::kAlert);
    controller->addAction(UIAlertAction::actionWithTitle("OK", UIAlertActionStyle::kCancel));
    controller->present();
}

// Runs every check before returning a message, so a caller that gets one may write it at once. A
// draft is excused only from having recipients and from having valid ones; the account, recipient
// count, attachment and body limits apply to it as well.
std::optional<MailMessage> MFMailComposeViewController::composeMessage(bool forDraft)
{
    std::optional<MailMessage::Address> account
        = g_policy ? AccountOf(g_policy->current()->configuration) : std::nullopt;
    if (!g_fileSystem || !account) {
        alert("Cannot Send Mail", "No mail account is set up for this device.");
        return std::nullopt;
    }
    MailMessage message;
    message.setFrom(*account);
    std::vector<std::string> to = Entries(*m_to), cc = Entries(*m_cc), bcc = Entries(*m_bcc);
    // Entries are counted over all three lists before validation, so duplicates and invalid ones
    // count too.
    size_t count = to.size() + cc.size() + bcc.size();
    if (count > kMaxRecipients) {
        alert("Too Many Recipients",
            "A message goes to at most " + std::to_string(kMaxRecipients) + " recipients; this one names "
                + std::to_string(count) + ".");
        return std::nullopt;
    }
    if (count == 0 && !forDraft) {
        alert("No Recipients", "Enter at least one recipient.");
        return std::nullopt;
    }
    for (int list = 0; list < 3; ++list) {
        for (const std::string& entry : list == 0 ? to : list == 1 ? cc : bcc) {
            std::optional<MailMessage::Address> address = ParseAddress(entry);
            if (!address) {
                if (forDraft)
                    continue; // a draft keeps only what is valid
                // Cutting at 200 bytes may split a character; the lossy decoding replaces the
                // broken end, so the alert gets valid text.
                std::string shown = EncodeUTF8(DecodeUTF8Lossy(entry.substr(0, 200)));
                alert("Invalid Address", "\"" + shown + "\" is not a valid e-mail address.");
                return std::nullopt;
            }
            address->displayName = EncodeUTF8(DecodeUTF8Lossy(address->displayName));
            if (list == 0)
                message.addTo(std::move(*address));
            else if (list == 1)
                message.addCc(std::move(*address));
            else
                message.addBcc(std::move(*address));
        }
    }
    for (const Pending& pending : m_attachments) {
        if (pending.refused) {
            alert("Attachment Too Large",
                "\"" + pending.attachment.fileName + "\" (" + SizeText(pending.size)
                    + ") cannot be sent: attachments may hold " + SizeText(kMaxAttachmentBytes) + " together.");
            return std::nullopt;
        }
    }
    // For a refused body the text view holds the notice, which messageBody would return as if it
    // were the message, so it isn't called.
    std::string body = m_refusedBodyBytes ? std::string() : messageBody();
    // The size is checked again because typed text, or a note added to HTML, can push a body past
    // the limit that setMessageBody applied.
    if (m_refusedBodyBytes || body.size() > kMaxBodyBytes) {
        alert("Message Too Long", "The message's text passes " + SizeText(kMaxBodyBytes) + ".");
        return std::nullopt;
    }
    message.setSubject(EncodeUTF8(m_subject->text()));
    if (m_isHTML)
        message.setHTML(std::move(body));
    else
        message.setText(std::move(body));
    for (const Pending& pending : m_attachments)
        message.addAttachment(pending.attachment);
    return message;
}

// The one path to the Outbox for both Send and Save Draft. A validation failure leaves the
// composer usable, but a failed write ends it with kFailed.
void MFMailComposeViewController::write(bool draft)
{
    // Needed for drafts too, since the Save Draft action of an open sheet can fire after a result
    // was already reported.
    if (m_finished)
        return;
    std::optional<MailMessage> message = composeMessage(draft);
    if (!message)
        return;
    // Dereferencing g_fileSystem relies on composeMessage, which gives no message when it is null.
    ContainerOutbox outbox(*g_fileSystem);
    ContainerError error;
    std::optional<std::string> written = draft ? outbox.writeMessageTo(ContainerOutbox::kDraftsFolder, *message, &error)
                                               : outbox.writeMessage(*message, &error);
    if (!written) {
        // Gives the delegate a readable reason even when the outbox reported none.
        if (error.message.empty())
            error.message = "the message could not be written";
        finish(MFMailComposeResult::kFailed, error);
        return;
    }
    finish(draft ? MFMailComposeResult::kSaved : MFMailComposeResult::kSent, std::nullopt);
}

void MFMailComposeViewController::send()
{
    write(false);
}

void MFMailComposeViewController::cancel()
{
    if (m_finished)
        return;
    Ref<UIAlertController> sheet
        = UIAlertController::alertControllerWithTitle("", "", UIAlertControllerStyle::kActionSheet);
    // The sheet's actions hold a counted reference, so the composer stays alive for as long as
    // they can still be chosen.
    RefPtr<MFMailComposeViewController> self(this);
    sheet->addAction(UIAlertAction::actionWithTitle("Delete Draft", UIAlertActionStyle::kDestructive,
        [self](UIAlertAction&) { self->finish(MFMailComposeResult::kCancelled, std::nullopt); }));
    sheet->addAction(UIAlertAction::actionWithTitle(
        "Save Draft", UIAlertActionStyle::kDefault, [self](UIAlertAction&) { self->write(true); }));
    // Has no handler: choosing it returns to the message with nothing changed.
    sheet->addAction(UIAlertAction::actionWithTitle("Cancel", UIAlertActionStyle::kCancel));
    sheet->present();
}

// The first result wins and later calls do nothing, so the delegate is told at most once.
void MFMailComposeViewController::finish(MFMailComposeResult result, std::optional<ContainerError> error)
{
    if (m_finished)
        return;
    // Set before the task is queued, so that nothing can write or finish again while the
    // delegate's call is pending.
    m_finished = true;
    m_sendItem->setEnabled(false);
    m_cancelItem->setEnabled(false);
    RefPtr<MFMailComposeViewController> self(this);
    // The task keeps the composer alive and owns a copy of the error, so the pointer passed to the
    // delegate is good only during the call. m_delegate is read when the task runs: a delegate
    // cleared before then hears nothing, and one about to be destroyed has to be cleared first.
    UIApplication::runLoop().Perform([self, result, error] {
        if (self->m_delegate)
            self->m_delegate->mailComposeController(*self, result, error ? &*error : nullptr);
    });
}

} // namespace kelmo
