#pragma once

// A "mailto" link of a document made into a message of the mail composer,
// which writes it into the container's Outbox when the person sends it.
//
// The link's decoded values come from the document, so they are checked
// before they reach the composer: CR, LF and NUL leave the subject and the
// recipients (a link cannot add a header line or a hidden recipient), a
// recipient that is not an address is dropped, and at most the composer's
// recipient cap is kept; what was dropped is said in an alert over the
// composer.

#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"

#include "Platform/Foundation/Object.h"
#include "Platform/UI/Mail/MFMailComposeViewController.h"

#include <string>
#include <vector>

namespace kelmo {

class MailComposer final : public Object, public MFMailComposeViewControllerDelegate {
public:
    // What a link gives the composer, as checked.
    struct Fields {
        std::vector<std::string> to;
        std::vector<std::string> cc;
        std::vector<std::string> bcc;
        std::string subject;
        std::string body;
        bool hasBody = false;
        // Recipients left out: not addresses, or past the cap.
        size_t droppedRecipients = 0;
    };

    static Ref<MailComposer> initWithDelegate(MailComposerDelegate* delegate);
    ~MailComposer() override;

    // The fields of a "mailto:" link (the scheme compared without regard to
    // case); null for a link with more than one "?" or another scheme.
    static std::optional<Fields> ParseLink(std::string_view link);

    // Presents a composer filled from link over parent; with no mail account
    // the "COMPOSE_FAILED" alert instead. False when nothing was presented.
    bool showMail(const std::string& link, UIViewController& parent);
    void mailComposeController(
        MFMailComposeViewController& controller, MFMailComposeResult result, const ContainerError* error) override;

    MailComposerDelegate* delegate() const { return m_delegate; }
    // The composer presented last, until it finishes.
    MFMailComposeViewController* composer() const { return m_composer.get(); }

private:
    explicit MailComposer(MailComposerDelegate* delegate) : m_delegate(delegate) { }
    void alert(UIViewController& over, const std::u16string& titleKey, const std::string& message);

    MailComposerDelegate* m_delegate;
    RefPtr<MFMailComposeViewController> m_composer;
    RefPtr<UIView> m_alertCard;
};

} // namespace kelmo
