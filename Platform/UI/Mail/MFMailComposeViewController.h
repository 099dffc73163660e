#pragma once

// The mail composer: a navigation controller whose page holds To, Cc, Bcc
// and Subject fields, the body and the attachments, with Cancel and Send
// in its bar. Nothing leaves the machine: Send writes the message whole
// into the container's Outbox, and "sent" means it is there. Cancel offers
// Delete Draft (cancelled), Save Draft (into the Outbox's Drafts, saved)
// and a way back. The delegate hears one result, on the run loop after the
// write: cancelled 0, saved 1, sent 2, failed 3 (with the error).
//
// Every header value goes through MailMessage (CR, LF and NUL removed);
// recipients are checked as addresses before anything is written, so a
// link's decoded CR LF can neither add a header nor a hidden recipient.
// An HTML body is shown through the web view (no scripts, network, files
// or links followed), read-only, under an editable note; it is sent as
// written, the note, when one is typed, as a paragraph before it.

#include "Platform/Container/ContainerError.h"
#include "Platform/Container/ContainerFileSystem.h"
#include "Platform/Container/ContainerPolicy.h"
#include "Platform/Container/MailMessage.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITextField.h"
#include "Platform/UI/UITextView.h"
#include "Platform/UI/UIViewController.h"
#include "Platform/UI/Web/UIWebView.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelmo {

enum class MFMailComposeResult { kCancelled = 0, kSaved = 1, kSent = 2, kFailed = 3 };

class MFMailComposeViewController;

class MFMailComposeViewControllerDelegate {
public:
    virtual ~MFMailComposeViewControllerDelegate() = default;
    // error is set for kFailed only.
    virtual void mailComposeController(
        MFMailComposeViewController& controller, MFMailComposeResult result, const ContainerError* error)
        = 0;
};

class MFMailComposeViewController final : public UINavigationController, private UIWebViewDelegate {
public:
    // Above these, Send alerts and writes nothing.
    static constexpr size_t kMaxRecipients = 1000;
    static constexpr size_t kMaxBodyBytes = size_t(16) << 20;
    // A plain body longer than this is shown in part, read-only, and sent
    // whole as given: laying out megabytes of text would stall the screen.
    static constexpr size_t kMaxShownBodyBytes = size_t(256) << 10;
    static constexpr size_t kMaxAttachments = 1000;
    static constexpr uint64_t kMaxAttachmentBytes = uint64_t(64) << 20; // all attachments together

    // Tags of the page's views, for tests and scripts.
    enum Tag : long {
        kToFieldTag = 13001,
        kCcFieldTag,
        kBccFieldTag,
        kSubjectFieldTag,
        kBodyViewTag,
        kAttachmentsLabelTag,
        kNoteLabelTag,
        kHTMLViewTag,
    };

    // The container composers write into, set by the program (null: none).
    // The account is its configuration's "mail": {"from": "Name <address>"}.
    static void setContainer(const ContainerFileSystem* fileSystem, const ContainerPolicy* policy);
    // Whether a container with a valid mail account is set.
    static bool canSendMail();
    // The account a configuration names, if any and valid.
    static std::optional<MailMessage::Address> AccountOf(const JSONValue& configuration);
    // "Name <a@b>", "<a@b>" or "a@b", surrounding spaces ignored; null
    // unless the address is an addr-spec.
    static std::optional<MailMessage::Address> ParseAddress(std::string_view text);

    static Ref<MFMailComposeViewController> Create();
    ~MFMailComposeViewController() override;

    MFMailComposeViewControllerDelegate* mailComposeDelegate() const { return m_delegate; }
    void setMailComposeDelegate(MFMailComposeViewControllerDelegate* delegate) { m_delegate = delegate; }

    // Each list fills its field ("a@b, c@d"); the person may edit it.
    void setToRecipients(const std::vector<std::string>& recipients);
    void setCcRecipients(const std::vector<std::string>& recipients);
    void setBccRecipients(const std::vector<std::string>& recipients);
    void setSubject(const std::string& subject);
    void setMessageBody(const std::string& body, bool isHTML);
    // The bytes are copied; the name keeps its last path component only.
    // One that would pass kMaxAttachmentBytes is kept by name only and
    // makes Send alert.
    void addAttachmentData(std::span<const uint8_t> bytes, const std::string& mimeType, const std::string& fileName);

    UITextField& toField() { return *m_to; }
    UITextField& ccField() { return *m_cc; }
    UITextField& bccField() { return *m_bcc; }
    UITextField& subjectField() { return *m_subject; }
    // The plain body, or the note above an HTML body.
    UITextView& bodyView() { return *m_body; }
    // The HTML body as shown (hidden for a plain body).
    UIWebView& htmlView() { return *m_webView; }
    // The bar's items; their views (view()) are the bar's, tinted with it.
    UIBarButtonItem& cancelItem() { return *m_cancelItem; }
    UIBarButtonItem& sendItem() { return *m_sendItem; }
    // The body as it will be sent (HTML and long text as given; plain text
    // as edited).
    std::string messageBody() const;
    bool isHTMLBody() const { return m_isHTML; }
    // Whether a result was reported (the composer then writes no more).
    bool hasFinished() const { return m_finished; }

    // What the bar items do.
    void send();
    void cancel();

    void viewDidLoad() override;

private:
    MFMailComposeViewController();
    struct Pending {
        MailMessage::Attachment attachment;
        bool refused = false;
        uint64_t size = 0;
    };
    // The message the fields give, or null after an alert.
    std::optional<MailMessage> composeMessage(bool forDraft);
    void write(bool draft);
    void finish(MFMailComposeResult result, std::optional<ContainerError> error);
    void alert(const std::string& title, const std::string& message);
    void layoutPage();
    bool webViewShouldStartLoadWithRequest(UIWebView&, const UIWebRequest&, UIWebViewNavigationType type) override;
    void updateAttachmentsLabel();

    Ref<UIViewController> m_page;
    Ref<UITextField> m_to;
    Ref<UITextField> m_cc;
    Ref<UITextField> m_bcc;
    Ref<UITextField> m_subject;
    Ref<UITextView> m_body;
    Ref<UIWebView> m_webView;
    Ref<UILabel> m_attachmentsLabel;
    Ref<UILabel> m_note;
    Ref<UIBarButtonItem> m_cancelItem;
    Ref<UIBarButtonItem> m_sendItem;
    MFMailComposeViewControllerDelegate* m_delegate = nullptr;
    // The body sent as given (HTML, or plain text too long to edit; a note
    // typed above HTML goes before it).
    std::string m_fixedBody;
    bool m_hasFixedBody = false;
    // The size of a body above kMaxBodyBytes, not kept (Send alerts).
    size_t m_refusedBodyBytes = 0;
    bool m_isHTML = false;
    std::vector<Pending> m_attachments;
    uint64_t m_attachmentBytes = 0;
    bool m_finished = false;
};

} // namespace kelmo
