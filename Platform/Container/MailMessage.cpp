/*
 * Builds a complete mail message as MIME text from addresses, a subject, a body and attachments.
 * Addresses are checked when they are added, so Serialize can write them unchanged; free text such
 * as names and subjects is cleaned and encoded while it is written. Headers are made as lists of
 * tokens that must not be cut, which Folded then lays out in lines. Bodies and attachments all go
 * out as base64, which keeps lines short and makes it impossible for content to look like a part
 * boundary. Nothing is sent from here.
 */
#include "MailMessage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <sys/random.h>

namespace kelmo {

namespace {

constexpr size_t kLineLimit = 78;

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four characters. A rest of one or two bytes is padded with "=": "Man" gives
// "TWFu", "Ma" gives "TWE=" and "M" gives "TQ==". The reserve rounds up to whole groups, so 4
// bytes reserve 8 characters.
std::string Base64(std::span<const uint8_t> bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kBase64[v >> 18];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    if (size_t left = bytes.size() - i) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (left == 2)
            v |= uint32_t(bytes[i + 1]) << 8;
        out += kBase64[v >> 18];
        out += kBase64[(v >> 12) & 63];
        out += left == 2 ? kBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Base64(std::string_view text)
{
    return Base64({ reinterpret_cast<const uint8_t*>(text.data()), text.size() });
}

// Base64 body lines of 76 characters, CRLF after each.
std::string Base64Lines(std::span<const uint8_t> bytes)
{
    std::string encoded = Base64(bytes);
    std::string out;
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    // 76 characters hold 57 bytes, so 58 bytes give one full line and one of 4 characters. Empty
    // input gives no line at all.
    for (size_t at = 0; at < encoded.size(); at += 76) {
        out.append(encoded, at, 76);
        out += "\r\n";
    }
    return out;
}

bool IsPrintableASCII(std::string_view text)
{
    // Bytes of multi-byte UTF-8 fail this test whether char is signed or not: they are either
    // negative or above 0x7f. Empty text passes.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// RFC 2047 "B" words of at most 75 characters, split between UTF-8
// sequences.
std::vector<std::string> EncodedWords(std::string_view text)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        // 45 bytes make 60 base64 characters, and the 12 of "=?UTF-8?B?" and "?=" bring the word
        // to 72, within the limit of 75.
        size_t end = std::min(text.size(), at + 45);
        // Steps back while the next word would begin with a continuation byte (10xxxxxx), since
        // each word has to decode by itself. If a run of such bytes leads all the way back to the
        // start, the text is not valid UTF-8 and is cut at 45 after all, so that the loop always
        // moves on.
        while (end < text.size() && end > at && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80)
            --end;
        if (end == at)
            end = std::min(text.size(), at + 45);
        words.push_back("=?UTF-8?B?" + Base64(text.substr(at, end - at)) + "?=");
        at = end;
    }
    return words;
}

// Tokens joined by spaces, folded before a token that would pass the line
// limit; name is the header's name.
std::string Folded(const std::string& name, const std::vector<std::string>& tokens)
{
    std::string out = name + ":";
    size_t line = out.size();
    for (const std::string& token : tokens) {
        // The second test keeps the first token on the header's own line, however long it is, so
        // no header begins with a blank line. After a fold the count restarts at 1 for the space
        // that marks a continuation.
        if (line + 1 + token.size() > kLineLimit && line > name.size() + 1) {
            out += "\r\n ";
            line = 1;
        } else {
            out += ' ';
            ++line;
        }
        out += token;
        line += token.size();
    }
    return out + "\r\n";
}

// Runs of spaces yield no empty words, so a subject sent plain has single spaces between its
// words. Encoded words carry the text exactly.
std::vector<std::string> SplitWords(std::string_view text)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > at)
            words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// Unstructured text (a subject): words as they are when plain ASCII,
// else encoded words. A plain word longer than a line also goes encoded.
std::vector<std::string> UnstructuredTokens(std::string_view text)
{
    std::vector<std::string> words = SplitWords(text);
    // Text that contains "=?" is encoded even when it is ASCII, or a reader could take it for an
    // encoded word and decode it.
    bool plain = IsPrintableASCII(text) && text.find("=?") == std::string_view::npos;
    for (const std::string& word : words)
        plain = plain && word.size() < kLineLimit - 10;
    if (plain)
        return words;
    return EncodedWords(text);
}

// Escapes only the quote and the backslash. Line breaks are not handled here, so callers pass text
// that has been through HeaderSafe.
std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

void AddressTokens(const std::vector<MailMessage::Address>& list, std::vector<std::string>& tokens)
{
    for (size_t i = 0; i < list.size(); ++i) {
        const MailMessage::Address& address = list[i];
        std::string name = MailMessage::HeaderSafe(address.displayName);
        // The comma is part of the address token, so a fold can never part it from its address.
        // The last address has none.
        std::string spec = "<" + address.addrSpec + ">" + (i + 1 < list.size() ? "," : "");
        if (name.empty()) {
            tokens.push_back(spec);
            continue;
        }
        // A name that needs encoding goes out without quotes, because encoded words are not
        // decoded inside a quoted string.
        if (IsPrintableASCII(name) && name.size() < 60 && name.find("=?") == std::string::npos) {
            tokens.push_back(Quoted(name));
        } else {
            for (std::string& word : EncodedWords(name))
                tokens.push_back(std::move(word));
        }
        tokens.push_back(spec);
    }
}

bool IsAtext(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // strchr also finds the terminating zero of its list, so NUL has to be ruled out separately.
    return std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr && c != '\0';
}

std::string RandomHex(size_t bytes)
{
    std::vector<uint8_t> random(bytes);
    if (::getrandom(random.data(), random.size(), 0) != ssize_t(random.size()))
        std::fill(random.begin(), random.end(), 0x5a);
    static const char hex[] = "0123456789abcdef";
    std::string out;
    // Two lower-case digits a byte, high half first: 8 bytes give 16 characters.
    for (uint8_t byte : random) {
        out += hex[byte >> 4];
        out += hex[byte & 15];
    }
    return out;
}

// The RFC 5322 date, in English whatever the locale.
std::string DateText(std::time_t date)
{
    static const char* const days[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    static const char* const months[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    // Broken down as UTC, which is what makes the fixed "+0000" true. strftime is no use here, as
    // its names follow the locale.
    std::tm tm {};
    ::gmtime_r(&date, &tm);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[tm.tm_wday % 7], tm.tm_mday,
        months[tm.tm_mon % 12], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buffer;
}

// RFC 2231's attribute-char: a token character other than "*", "'" and
// "%".
bool IsAttributeChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || (c && std::strchr("!#$&+-.^_`|~", c));
}

// A file name's parameter: a quoted string when the name is short printable
// ASCII, else the exact name in RFC 2231 form cut into continuations (only
// that form: readers differ on which of two forms they take).
std::string FileNameParameters(const std::string& parameter, const std::string& name)
{
    if (IsPrintableASCII(name) && name.size() <= 60)
        return ";\r\n " + parameter + "=" + Quoted(name);
    std::string encoded;
    static const char hex[] = "0123456789ABCDEF";
    // Works byte by byte on the UTF-8, so "é" becomes "%C3%A9". A "%" in the name is itself
    // escaped as "%25", so each "%" in encoded starts an escape; the cutting below relies on that.
    for (unsigned char c : name) {
        if (IsAttributeChar(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    std::string out;
    size_t part = 0;
    for (size_t at = 0; at < encoded.size(); ++part) {
        size_t end = std::min(encoded.size(), at + 60);
        // Never cut a %XX escape.
        if (end < encoded.size()) {
            // With a cut planned at 60, a "%" at 59 moves it to 59 and a "%" at 58 moves it to 58,
            // so the whole escape goes to the next part.
            if (encoded[end - 1] == '%')
                end -= 1;
            else if (end - at >= 2 && encoded[end - 2] == '%')
                end -= 2;
        }
        // Parts are numbered from 0, as in "filename*0*=", and only the first names the character
        // set.
        out += ";\r\n " + parameter + "*" + std::to_string(part) + "*=" + (part == 0 ? "utf-8''" : "")
            + encoded.substr(at, end - at);
        at = end;
    }
    return out;
}

} // namespace

// Takes the plain form only: a dot-separated local part of up to 64 characters, then a domain of
// letters, digits and hyphens. Quoted local parts and bracketed IP addresses are refused. No
// space, line break or angle bracket can pass, which AddressTokens needs because it writes the
// address as it stands.
bool MailMessage::IsValidAddrSpec(std::string_view text)
{
    if (text.empty() || text.size() > 254)
        return false;
    // Splits at the last "@"; an earlier one is left in the local part, where IsAtext refuses it.
    size_t at = text.rfind('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= text.size() || at > 64)
        return false;
    std::string_view local = text.substr(0, at);
    std::string_view domain = text.substr(at + 1);
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos)
        return false;
    for (char c : local) {
        if (c != '.' && !IsAtext(c))
            return false;
    }
    // Checks one label at a time. "a..b" and a dot at the end both give an empty label and fail,
    // while a single label such as "localhost" is enough.
    size_t start = 0;
    for (;;) {
        size_t dot = domain.find('.', start);
        std::string_view label = domain.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (char c : label) {
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'))
                return false;
        }
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

// Without line breaks a value cannot start a header of its own: "a\r\nBcc: b" comes out as "aBcc:
// b", on one line.
std::string MailMessage::HeaderSafe(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\r' && c != '\n' && c != '\0')
            out += c;
    }
    return out;
}

std::string MailMessage::ContentTypeForName(std::string_view fileName)
{
    static const std::pair<const char*, const char*> types[] = {
        { "docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document" },
        { "docm", "application/vnd.ms-word.document.macroEnabled.12" },
        { "xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet" },
        { "xlsm", "application/vnd.ms-excel.sheet.macroEnabled.12" },
        { "pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation" },
        { "pptm", "application/vnd.ms-powerpoint.presentation.macroEnabled.12" },
        { "doc", "application/msword" },
        { "xls", "application/vnd.ms-excel" },
        { "ppt", "application/vnd.ms-powerpoint" },
        { "pdf", "application/pdf" },
        { "txt", "text/plain" },
        { "csv", "text/csv" },
        { "png", "image/png" },
        { "jpg", "image/jpeg" },
        { "jpeg", "image/jpeg" },
        { "gif", "image/gif" },
        { "zip", "application/zip" },
    };
    size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos)
        return "application/octet-stream";
    // Only what follows the last dot counts, in any ASCII case: "Report.DOCX" is looked up as
    // "docx", and "a.tar.gz" as "gz", which is not listed and gets the general type.
    std::string extension(fileName.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    for (const auto& [name, type] : types) {
        if (extension == name)
            return type;
    }
    return "application/octet-stream";
}

bool MailMessage::setFrom(Address address)
{
    if (!IsValidAddrSpec(address.addrSpec))
        return false;
    // Replaces an earlier sender instead of adding one. It is kept as a list so that AddressTokens
    // can write it like the others. A refused address leaves the old sender in place.
    m_from = { std::move(address) };
    return true;
}

bool MailMessage::addTo(Address address)
{
    if (!IsValidAddrSpec(address.addrSpec))
        return false;
    m_to.push_back(std::move(address));
    return true;
}

bool MailMessage::addCc(Address address)
{
    if (!IsValidAddrSpec(address.addrSpec))
        return false;
    m_cc.push_back(std::move(address));
    return true;
}

bool MailMessage::addBcc(Address address)
{
    if (!IsValidAddrSpec(address.addrSpec))
        return false;
    m_bcc.push_back(std::move(address));
    return true;
}

void MailMessage::setHTML(std::string html)
{
    // The text is made first, as the move on the next line empties html. Any plain text set
    // earlier is replaced.
    m_text = TextOfHTML(html);
    m_html = std::move(html);
}

// Walks the HTML once, dropping tags, turning block tags into line breaks and decoding a few named
// entities. It is no parser: a "<" that is never closed ends the text there.
std::string MailMessage::TextOfHTML(std::string_view html)
{
    static const std::pair<const char*, const char*> entities[] = {
        { "amp", "&" },
        { "lt", "<" },
        { "gt", ">" },
        { "quot", "\"" },
        { "apos", "'" },
        { "nbsp", "\xc2\xa0" },
    };
    auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& c : out)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return out;
    };
    std::string out;
    size_t at = 0;
    while (at < html.size()) {
        char c = html[at];
        if (c == '<') {
            size_t end = html.find('>', at);
            if (end == std::string_view::npos)
                break;
            std::string tag = lower(html.substr(at + 1, end - at - 1));
            size_t nameEnd = tag.find_first_of(" \t\r\n/");
            std::string name = tag.substr(0, nameEnd);
            // In a closing tag the search above stops at the slash and leaves an empty name, so
            // the name is taken from behind the slash: "</p >" gives "p".
            if (name.empty() && tag.size() > 1 && tag[0] == '/')
                name = tag.substr(1, tag.find_first_of(" \t\r\n", 1) - 1);
            at = end + 1;
            // What scripts and styles hold is no text.
            if (name == "script" || name == "style") {
                std::string close = "</" + name;
                // Lowering changes ASCII letters only and keeps the length, so positions in rest
                // also hold in html, counted from at. A script or style that is never closed drops
                // all that follows.
                std::string rest = lower(html.substr(at));
                size_t found = rest.find(close);
                if (found == std::string::npos)
                    break;
                size_t closeEnd = rest.find('>', found);
                at += closeEnd == std::string::npos ? rest.size() : closeEnd + 1;
                continue;
            }
            static const char* const breaks[]
                = { "br", "p", "/p", "div", "/div", "li", "tr", "/tr", "h1", "h2", "h3", "/h1", "/h2", "/h3" };
            for (const char* b : breaks) {
                if (name == b || (b[0] == '/' && tag == b)) {
                    // Adds a break only after text that does not already end in one:
                    // "<p>a</p><p>b</p>" gives "a\nb\n", with no blank line between and none at
                    // the start.
                    if (!out.empty() && out.back() != '\n')
                        out += '\n';
                    break;
                }
            }
            continue;
        }
        if (c == '&') {
            size_t end = html.find(';', at);
            // The ten-character limit keeps a lone "&" from pairing with a semicolon far away.
            // Names not in the table, numeric ones included, are copied as written. Decoded text
            // is not read again, so "&amp;lt;" gives "&lt;".
            if (end != std::string_view::npos && end - at <= 10) {
                std::string name = lower(html.substr(at + 1, end - at - 1));
                const char* value = nullptr;
                for (const auto& [entity, text] : entities) {
                    if (name == entity)
                        value = text;
                }
                if (value) {
                    out += value;
                    at = end + 1;
                    continue;
                }
            }
        }
        out += c == '\r' ? '\n' : c;
        ++at;
    }
    return out;
}

std::string MailMessage::Serialize(std::time_t date, const std::string& messageId) const
{
    std::string out;
    std::vector<std::string> tokens;
    std::string domain = "localhost";
    if (!m_from.empty()) {
        AddressTokens(m_from, tokens);
        out += Folded("From", tokens);
        // The part after "@" in the sender's address also serves as the right side of the
        // Message-ID; without a sender that is "localhost".
        domain = m_from[0].addrSpec.substr(m_from[0].addrSpec.rfind('@') + 1);
    }
    if (!m_to.empty()) {
        tokens.clear();
        AddressTokens(m_to, tokens);
        out += Folded("To", tokens);
    }
    if (!m_cc.empty()) {
        tokens.clear();
        AddressTokens(m_cc, tokens);
        out += Folded("Cc", tokens);
    }
    if (!m_bcc.empty()) {
        tokens.clear();
        AddressTokens(m_bcc, tokens);
        out += Folded("Bcc", tokens);
    }
    std::string subject = HeaderSafe(m_subject);
    if (!subject.empty())
        out += Folded("Subject", UnstructuredTokens(subject));
    out += "Date: " + DateText(date) + "\r\n";
    std::string id;
    // Characters that may not stand in an id become "-", and so does "/": "a/b c" gives "a-b-c".
    // Dots at the front are then dropped, and an id with nothing left is replaced by a random one.
    for (char c : messageId)
        id += (IsAtext(c) || c == '.') && c != '/' ? c : '-';
    while (!id.empty() && id.front() == '.')
        id.erase(id.begin());
    if (id.empty())
        id = RandomHex(8);
    out += "Message-ID: <" + id + "@" + domain + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    // Base64 has neither "-" nor "_", so no encoded line can match a boundary. The "=" is why the
    // parameter has to be quoted.
    std::string boundary = "=_kelmo_" + RandomHex(12);
    out += "Content-Type: multipart/mixed;\r\n boundary=\"" + boundary + "\"\r\n";
    out += "\r\nThis is a message in MIME format.\r\n";
    out += "\r\n--" + boundary + "\r\n";
    auto textPart = [&out](const char* type, const std::string& text) {
        out += std::string("Content-Type: ") + type + "; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
        out += Base64Lines({ reinterpret_cast<const uint8_t*>(text.data()), text.size() });
    };
    if (m_html.empty()) {
        textPart("text/plain", m_text);
    } else {
        // The outer boundary must not be a prefix of this one, or readers could end the outer part
        // early. The "l" in "alt" is no hex digit, so it cannot be.
        std::string inner = "=_kelmo_alt_" + RandomHex(12);
        out += "Content-Type: multipart/alternative;\r\n boundary=\"" + inner + "\"\r\n";
        out += "\r\n--" + inner + "\r\n";
        // Plain text comes first because readers show the last alternative they understand, which
        // should be the HTML.
        textPart("text/plain", m_text);
        out += "\r\n--" + inner + "\r\n";
        textPart("text/html", m_html);
        out += "\r\n--" + inner + "--\r\n";
    }
    for (const Attachment& attachment : m_attachments) {
        std::string name = HeaderSafe(attachment.fileName);
        std::string type = HeaderSafe(attachment.contentType);
        // A declared type must be type/subtype of token characters.
        bool tokenType = std::count(type.begin(), type.end(), '/') == 1 && type.front() != '/' && type.back() != '/'
            && std::all_of(type.begin(), type.end(), [](char c) {
                   return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                       || std::strchr("!#$&-^_.+/", c);
               });
        // A declared type with parameters, such as "text/html; charset=x", fails on the semicolon
        // and the space, and the file name decides instead. An empty type fails at the slash
        // count, before front() and back() are reached.
        if (!tokenType)
            type = ContentTypeForName(name);
        out += "\r\n--" + boundary + "\r\n";
        // The name is given twice, here as "name" and below as "filename", since some readers look
        // only at the first.
        out += "Content-Type: " + type + FileNameParameters("name", name) + "\r\n";
        out += "Content-Disposition: attachment" + FileNameParameters("filename", name) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += Base64Lines(attachment.bytes);
    }
    // The two hyphens after the boundary close the whole message; they are written even when there
    // are no attachments.
    out += "\r\n--" + boundary + "--\r\n";
    return out;
}

} // namespace kelmo
