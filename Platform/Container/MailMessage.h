#pragma once

// One e-mail message as RFC 5322 text with MIME: a multipart/mixed body of
// a text part (or, for an HTML body, a multipart/alternative of a text part
// made from it and the HTML) and base64 attachments. Every header value is made safe
// first: CR, LF and NUL are removed (a value can never start a header of
// its own), non-ASCII text becomes RFC 2047 encoded words, attachment file
// names are given in RFC 2231 form beside a quoted ASCII fallback, and long
// lines are folded. Addresses are checked as addr-specs
// (local-part@domain, dot-atoms) before they are taken.

#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class MailMessage {
public:
    struct Address {
        std::string displayName; // may be empty
        std::string addrSpec; // local@domain
    };
    struct Attachment {
        std::string fileName;
        std::string contentType;
        std::vector<uint8_t> bytes;
    };

    // Whether text is an addr-spec this writer takes: a dot-atom local
    // part, "@", a domain of letters, digits and hyphens in dot-separated
    // labels; at most 254 bytes.
    static bool IsValidAddrSpec(std::string_view text);
    // text without CR, LF and NUL (what every header value goes through).
    static std::string HeaderSafe(std::string_view text);
    // The MIME type of a file name's extension (application/octet-stream
    // when unknown).
    static std::string ContentTypeForName(std::string_view fileName);

    // false (nothing changed) for an address that is not an addr-spec.
    bool setFrom(Address address);
    bool addTo(Address address);
    bool addCc(Address address);
    // Bcc recipients are kept as a header: the Outbox copy records them.
    bool addBcc(Address address);
    void setSubject(std::string subject) { m_subject = std::move(subject); }
    void setText(std::string text)
    {
        m_text = std::move(text);
        m_html.clear();
    }
    // An HTML body, sent as written beside a text part of its text.
    void setHTML(std::string html);
    // The text an HTML body's text part carries: the markup without tags,
    // scripts and styles, block ends as line breaks, the common entities
    // decoded.
    static std::string TextOfHTML(std::string_view html);
    void addAttachment(Attachment attachment) { m_attachments.push_back(std::move(attachment)); }
    const std::vector<Attachment>& attachments() const noexcept { return m_attachments; }

    // The message text, CRLF line ends, dated date (UTC) and identified by
    // messageId (its local part; the domain is the From address's).
    std::string Serialize(std::time_t date, const std::string& messageId) const;

private:
    std::vector<Address> m_from;
    std::vector<Address> m_to;
    std::vector<Address> m_cc;
    std::vector<Address> m_bcc;
    std::string m_subject;
    std::string m_text;
    std::string m_html;
    std::vector<Attachment> m_attachments;
};

} // namespace kelmo
