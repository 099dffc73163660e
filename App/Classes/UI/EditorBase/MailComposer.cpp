/*
 * Turns a mailto link into a filled mail composer and presents it over the caller's controller.
 * showMail first asks whether mail can be sent, then ParseLink splits the link into recipients,
 * subject and body, and the composer is filled from those fields. Rejected recipients are counted
 * across the to, cc and bcc lists, and the count is shown over the composer once it is up. When
 * the composer finishes it calls mailComposeController, which lets go of it and passes the
 * dismissal to the delegate.
 */
#include "App/Classes/UI/EditorBase/MailComposer.h"

#include "App/Classes/Animations/Jub/StringAdditions.h"
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"
#include "App/Classes/iPhone/SharedHelpers.h"

#include "Platform/Container/MailMessage.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/UI/UIAlertView.h"

namespace kelmo {

namespace {

std::string MailText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// Percent-decoded as UTF-8; a text whose escapes are not all valid, or
// decode to bytes that are not UTF-8, stands as written.
std::string Decoded(std::string_view text)
{
    Ref<String> written = String::CreateFromUTF8Lossy(text);
    RefPtr<String> decoded = URLDecodedString(*written);
    return (decoded ? *decoded : *written).UTF8();
}

// Splits at ",", each piece trimmed and made header-safe; pieces that are
// not addresses are counted in dropped.
void AppendRecipients(std::string_view list, std::vector<std::string>& out, size_t& dropped)
{
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        std::string piece = MailMessage::HeaderSafe(list.substr(start, comma - start));
        const size_t first = piece.find_first_not_of(" \t");
        const size_t last = piece.find_last_not_of(" \t");
        piece = first == std::string::npos ? std::string() : piece.substr(first, last - first + 1);
        if (!piece.empty()) {
            // The cap holds for the list in out, not for the three lists together; a valid address
            // past it adds to the same count as an invalid one.
            if (MailMessage::IsValidAddrSpec(piece) && out.size() < MFMailComposeViewController::kMaxRecipients)
                out.push_back(std::move(piece));
            else
                ++dropped;
        }
        start = comma + 1;
    }
}

std::string Text(const Dictionary& query, std::u16string_view key, bool* found = nullptr)
{
    // An absent key and a value of another type both read as not found, while an empty string
    // counts as found.
    auto* value = dynamic_cast<String*>(query.Find(key));
    if (found)
        *found = value != nullptr;
    return value ? value->UTF8() : std::string();
}

} // namespace

Ref<MailComposer> MailComposer::initWithDelegate(MailComposerDelegate* delegate)
{
    return adoptRef(new MailComposer(delegate));
}

MailComposer::~MailComposer()
{
    // A composer that is still held elsewhere must not call back into this object once it is gone.
    if (m_composer)
        m_composer->setMailComposeDelegate(nullptr);
    EditorAlertPanel::TakeDown(m_alertCard);
}

std::optional<MailComposer::Fields> MailComposer::ParseLink(std::string_view link)
{
    constexpr std::string_view kScheme = "mailto:";
    if (link.size() < kScheme.size())
        return std::nullopt;
    for (size_t i = 0; i < kScheme.size(); ++i) {
        // Without the cast a byte above 127 could reach tolower as a negative value, which is
        // undefined.
        if (char(std::tolower(static_cast<unsigned char>(link[i]))) != kScheme[i])
            return std::nullopt;
    }
    const std::string_view specifier = link.substr(kScheme.size());
    const size_t question = specifier.find('?');
    if (question != std::string_view::npos && specifier.find('?', question + 1) != std::string_view::npos)
        return std::nullopt;
    Fields fields;
    // With no "?" question is npos, and substr then takes the whole specifier.
    const std::string_view head = specifier.substr(0, question);
    if (!head.empty())
        AppendRecipients(Decoded(head), fields.to, fields.droppedRecipients);
    if (question != std::string_view::npos) {
        Ref<Dictionary> query = dictionaryFromQueryString(String::CreateFromUTF8Lossy(specifier.substr(question + 1)));
        fields.subject = MailMessage::HeaderSafe(Text(*query, u"subject"));
        // hasBody tells "body=" from a link with no body at all; in the first case showMail still
        // sets the empty body.
        fields.body = Text(*query, u"body", &fields.hasBody);
        AppendRecipients(Text(*query, u"to"), fields.to, fields.droppedRecipients);
        AppendRecipients(Text(*query, u"cc"), fields.cc, fields.droppedRecipients);
        AppendRecipients(Text(*query, u"bcc"), fields.bcc, fields.droppedRecipients);
    }
    return fields;
}

void MailComposer::alert(UIViewController& over, const std::u16string& titleKey, const std::string& message)
{
    static const std::string kOK = MailText(u"OK");
    Ref<UIAlertView> shown = UIAlertView::alertWithTitle(MailText(titleKey), message, nullptr, &kOK, {});
    // The previous card goes first, because m_alertCard can name one card and the older one could
    // no longer be taken down.
    EditorAlertPanel::TakeDown(m_alertCard);
    m_alertCard = EditorAlertPanel::Present(over.viewIfLoaded(), *shown);
    shown->setHandler([this](UIAlertView&, long) { EditorAlertPanel::TakeDown(m_alertCard); });
}

bool MailComposer::showMail(const std::string& link, UIViewController& parent)
{
    if (!MFMailComposeViewController::canSendMail()) {
        alert(parent, u"COMPOSE_FAILED", MailText(u"FAIL_OPEN_COMPOSE_VIEW"));
        return false;
    }
    std::optional<Fields> fields = ParseLink(link);
    if (!fields)
        return false;
    Ref<MFMailComposeViewController> composer = MFMailComposeViewController::Create();
    composer->setMailComposeDelegate(this);
    composer->setToRecipients(fields->to);
    if (!fields->cc.empty())
        composer->setCcRecipients(fields->cc);
    if (!fields->bcc.empty())
        composer->setBccRecipients(fields->bcc);
    if (!fields->subject.empty())
        composer->setSubject(fields->subject);
    if (fields->hasBody)
        composer->setMessageBody(fields->body, true);
    m_composer = composer.get();
    parent.presentViewController(*composer, true);
    // This comes after the presentation because alert() uses viewIfLoaded(), which does not load
    // the composer's view itself.
    if (fields->droppedRecipients) {
        alert(*composer, u"MAIL_RECIPIENTS_DROPPED",
            std::to_string(fields->droppedRecipients)
                + (fields->droppedRecipients == 1 ? " recipient of the link was left out"
                                                  : " recipients of the link were left out")
                + " (not an address, or more than " + std::to_string(MFMailComposeViewController::kMaxRecipients)
                + ").");
    }
    return true;
}

void MailComposer::mailComposeController(MFMailComposeViewController&, MFMailComposeResult, const ContainerError*)
{
    // The delegate may release its last reference to this object inside dismissMailComposer, so
    // one is held until the method returns.
    Ref<MailComposer> protect(*this);
    AddGoogleAnalyticsEvent("Action", "Email link dismiss");
    m_composer = nullptr;
    if (m_delegate)
        m_delegate->dismissMailComposer();
}

} // namespace kelmo
