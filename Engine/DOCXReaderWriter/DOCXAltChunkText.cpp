/*
 * Turns the bytes of an imported chunk into a list of UTF-16 paragraphs, choosing a reader by
 * content type. A web archive is first cut down to its decoded HTML part and then takes the same
 * path as plain HTML. The HTML reader collects raw bytes for one paragraph at a time and converts
 * them when a break is reached, so each paragraph settles its own encoding. An empty optional
 * means that no reader applied or the archive gave no HTML, while an empty vector means the chunk
 * was read and had no paragraphs. Nothing is kept between calls.
 */
#include "Engine/DOCXReaderWriter/DOCXAltChunkText.h"

#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cctype>

namespace kelmo {

namespace {

// Folds ASCII letters alone, whatever the locale. Bytes of 0x80 and up pass through and the length
// stays the same, so offsets found in a folded copy also hold in the original.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The prefix must already be in lower case, since folding is applied to the text alone.
bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix)
{
    // Clamping at to the size keeps the unsigned subtraction from wrapping when at lies past the
    // end.
    if (text.size() - std::min(at, text.size()) < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(text[at + i]) != prefix[i])
            return false;
    }
    return true;
}

std::string LowerCopy(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

// A paragraph's bytes as text: UTF-8 where they are, else each byte as its
// Latin-1 character (a chunk saved in a single-byte code page).
std::u16string Decode(std::string_view bytes)
{
    // One unit per byte is always enough: UTF-8 sequences of one to three bytes give one UTF-16
    // unit and those of four bytes give two.
    std::u16string out(bytes.size(), u'\0');
    size_t errorOffset = 0;
    const int64_t units = Unicode::DecodeUTF8(bytes, out.data(), errorOffset);
    if (units >= 0) {
        out.resize(size_t(units));
        return out;
    }
    // One malformed sequence sends the whole paragraph here. The buffer still has one unit per
    // byte, and the unsigned cast keeps 0xE9 from being sign-extended to U+FFE9.
    for (size_t i = 0; i < bytes.size(); ++i)
        out[i] = char16_t(static_cast<unsigned char>(bytes[i]));
    return out;
}

// Expects a code point no greater than 0x10FFFF and no surrogate, which Reference ensures. For
// example, U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUTF8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// The character a reference names ("amp", "#233", "#xE9"); 0 for none.
char32_t Reference(std::string_view name)
{
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        char32_t value = 0;
        const size_t from = hex ? 2 : 1;
        if (from >= name.size())
            return 0;
        for (size_t i = from; i < name.size(); ++i) {
            const char c = Lower(name[i]);
            const int digit = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0)
                return 0;
            value = value * (hex ? 16 : 10) + char32_t(digit);
            // Checked after each digit, so value is at most 0x10FFFF before the next
            // multiplication and a long run of digits can't overflow 32 bits.
            if (value > 0x10FFFF)
                return 0;
        }
        // Zero is the answer for "no reference", so "#0" has to become U+FFFD, as surrogates do,
        // to count as decoded.
        return (value >= 0xD800 && value <= 0xDFFF) || value == 0 ? 0xFFFD : value;
    }
    static constexpr std::pair<std::string_view, char32_t> kNamed[] = { { "amp", '&' }, { "lt", '<' }, { "gt", '>' },
        { "quot", '"' }, { "apos", '\'' }, { "nbsp", 0xA0 }, { "copy", 0xA9 }, { "reg", 0xAE }, { "ndash", 0x2013 },
        { "mdash", 0x2014 }, { "lsquo", 0x2018 }, { "rsquo", 0x2019 }, { "ldquo", 0x201C }, { "rdquo", 0x201D },
        { "hellip", 0x2026 }, { "euro", 0x20AC }, { "bull", 0x2022 } };
    // Names are matched with their case, because "Eacute" and "eacute" are different characters.
    for (const auto& [known, value] : kNamed) {
        if (name == known)
            return value;
    }
    // The Latin-1 characters, U+00A0 on, by their names.
    static constexpr std::string_view kLatin1[] = { "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect",
        "uml", "copy", "ordf", "laquo", "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro",
        "para", "middot", "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute",
        "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute",
        "Icirc", "Iuml", "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash", "Ugrave",
        "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc", "atilde", "auml", "aring",
        "aelig", "ccedil", "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml", "eth", "ntilde",
        "ograve", "oacute", "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave", "uacute", "ucirc", "uuml",
        "yacute", "thorn", "yuml" };
    // The position in the table is the offset from U+00A0: "cent" at index 2 gives U+00A2. An
    // entry added, dropped or moved would shift the value of those after it.
    for (size_t i = 0; i < std::size(kLatin1); ++i) {
        if (name == kLatin1[i])
            return char32_t(0xA0 + i);
    }
    return 0;
}

// Both the opening and the closing tag of these end the current paragraph. Table cells are absent
// because they separate text with tabs instead.
constexpr std::string_view kBreaking[] = { "p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "li", "tr", "table", "ul",
    "ol", "dl", "dt", "dd", "blockquote", "pre", "hr", "section", "article", "header", "footer", "address", "center",
    "caption", "body", "form", "fieldset", "figure", "figcaption", "main", "nav", "aside" };
constexpr std::string_view kSkipped[] = { "head", "script", "style", "title", "template", "noscript" };

// The comparison is exact, so the name has to be lower-cased first.
bool IsIn(std::string_view name, std::span<const std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

int HexDigit(char c)
{
    c = Lower(c);
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string QuotedPrintable(std::string_view body)
{
    std::string out;
    out.reserve(body.size());
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '=') {
            out.push_back(body[i]);
            continue;
        }
        // An "=" at a line's end is a soft break: it disappears together with the CR, LF or CRLF
        // after it, joining the two lines.
        if (i + 1 < body.size() && (body[i + 1] == '\n' || body[i + 1] == '\r')) {
            i += body[i + 1] == '\r' && i + 2 < body.size() && body[i + 2] == '\n' ? 2 : 1;
            continue;
        }
        const int high = i + 1 < body.size() ? HexDigit(body[i + 1]) : -1;
        const int low = i + 2 < body.size() ? HexDigit(body[i + 2]) : -1;
        // An "=" without two hex digits after it is kept as text, and the characters behind it are
        // then read normally.
        if (high < 0 || low < 0) {
            out.push_back('=');
            continue;
        }
        out.push_back(char(high * 16 + low));
        i += 2;
    }
    return out;
}

// Characters outside the alphabet are skipped, which takes care of line breaks and "=" padding
// alike.
std::string Base64(std::string_view body)
{
    std::string out;
    out.reserve(body.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0;
    for (char c : body) {
        int value = c >= 'A' && c <= 'Z' ? c - 'A'
            : c >= 'a' && c <= 'z'       ? c - 'a' + 26
            : c >= '0' && c <= '9'       ? c - '0' + 52
            : c == '+'                   ? 62
            : c == '/'                   ? 63
                                         : -1;
        if (value < 0)
            continue;
        bits = (bits << 6) | uint32_t(value);
        if (++count == 4) {
            out.push_back(char(bits >> 16));
            out.push_back(char(bits >> 8));
            out.push_back(char(bits));
            bits = 0;
            count = 0;
        }
    }
    // Three leftover characters hold 18 bits, so two bytes come out and the low 2 bits are
    // dropped; two hold 12 bits and give one byte. "TWE=" ends here with three and yields "Ma". A
    // single leftover character has too few bits for a byte and is ignored.
    if (count == 3) {
        out.push_back(char(bits >> 10));
        out.push_back(char(bits >> 2));
    } else if (count == 2) {
        out.push_back(char(bits >> 4));
    }
    return out;
}

// Where a MIME header block that starts at from ends, and where its body
// begins; npos for no blank line.
std::pair<size_t, size_t> HeaderEnd(std::string_view text, size_t from)
{
    const size_t crlf = text.find("\r\n\r\n", from);
    const size_t lf = text.find("\n\n", from);
    // The earlier blank line wins, so a later one of the other style inside the body can't be
    // taken for the end of the headers.
    if (crlf != std::string_view::npos && (lf == std::string_view::npos || crlf < lf))
        return { crlf, crlf + 4 };
    if (lf != std::string_view::npos)
        return { lf, lf + 2 };
    return { std::string_view::npos, std::string_view::npos };
}

// A header's value in a lower-cased header block ("content-type"), up to
// its line's end; empty when absent.
std::string HeaderValue(std::string_view headers, std::string_view name)
{
    for (size_t at = 0; at < headers.size();) {
        const size_t end = std::min(headers.find('\n', at), headers.size());
        std::string_view line = headers.substr(at, end - at);
        // The colon must follow directly, so a longer header name that merely begins with this one
        // doesn't match.
        if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':') {
            // The value keeps its leading space and a trailing CR, which is why callers search in
            // it rather than compare it whole.
            std::string value(line.substr(name.size() + 1));
            // Folded continuation lines belong to it.
            size_t next = end + 1;
            while (next < headers.size() && (headers[next] == ' ' || headers[next] == '\t')) {
                const size_t stop = std::min(headers.find('\n', next), headers.size());
                value += headers.substr(next, stop - next);
                next = stop + 1;
            }
            return value;
        }
        at = end + 1;
    }
    return std::string();
}

// Any other encoding, including the empty string of an absent header, leaves the bytes as they
// are.
std::string DecodedBody(std::string_view body, const std::string& encoding)
{
    if (encoding.find("quoted-printable") != std::string::npos)
        return QuotedPrintable(body);
    if (encoding.find("base64") != std::string::npos)
        return Base64(body);
    return std::string(body);
}

} // namespace

std::vector<std::u16string> DOCXAltChunkText::FromHTML(std::string_view html)
{
    std::vector<std::u16string> paragraphs;
    std::string text;
    // White space is only noted here and written by put before the next piece, if the paragraph
    // already has text. Thus "<p> a \n b </p>" becomes "a b", with no space at either end.
    bool pendingSpace = false;
    int pre = 0;
    bool cellSeen = false;
    // With always set, an empty paragraph is emitted too: "a<br><br>b" gives "a", "" and "b".
    // Block tags pass false, so nested or adjacent ones add no blank paragraphs.
    auto end = [&](bool always) {
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        if (!text.empty() || always)
            paragraphs.push_back(Decode(text));
        text.clear();
        pendingSpace = false;
        cellSeen = false;
    };
    auto put = [&](std::string_view piece) {
        if (pendingSpace && !text.empty())
            text.push_back(' ');
        pendingSpace = false;
        text.append(piece);
    };
    const size_t n = html.size();
    // A leading UTF-8 byte order mark is stepped over so that it doesn't become part of the first
    // paragraph.
    size_t i = html.size() >= 3 && html.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (i < n) {
        const char c = html[i];
        if (c == '<') {
            if (html.compare(i, 4, "<!--") == 0) {
                const size_t close = html.find("-->", i + 4);
                i = close == std::string_view::npos ? n : close + 3;
                continue;
            }
            if (i + 1 < n && (html[i + 1] == '!' || html[i + 1] == '?')) {
                const size_t close = html.find('>', i);
                i = close == std::string_view::npos ? n : close + 1;
                continue;
            }
            size_t k = i + 1;
            const bool closing = k < n && html[k] == '/';
            if (closing)
                ++k;
            const size_t nameStart = k;
            while (k < n && std::isalnum(static_cast<unsigned char>(html[k])))
                ++k;
            if (k == nameStart) {
                // A "<" that opens no tag is text.
                put("<");
                ++i;
                continue;
            }
            // The name stops at the first character that isn't a letter or digit, so "<o:p>" is
            // read as "o". Tags in none of the lists vanish while the text between them stays.
            const std::string name = LowerCopy(html.substr(nameStart, k - nameStart));
            // The tag's end, past quoted attribute values.
            char quote = 0;
            while (k < n && (quote || html[k] != '>')) {
                if (quote && html[k] == quote)
                    quote = 0;
                else if (!quote && (html[k] == '"' || html[k] == '\''))
                    quote = html[k];
                ++k;
            }
            // A self-closed element such as "<title/>" has no content, so searching for its
            // closing tag would swallow text that follows it.
            const bool selfClosing = k > 0 && k < n && html[k - 1] == '/';
            i = k < n ? k + 1 : n;
            if (!closing && !selfClosing && IsIn(name, kSkipped)) {
                // Everything up to its closing tag is left out.
                size_t at = i;
                while (true) {
                    at = html.find("</", at);
                    if (at == std::string_view::npos || StartsWithNoCase(html, at + 2, name))
                        break;
                    // Steps past a "</" that belongs to something else, for instance one inside a
                    // script's string, so the search moves on.
                    at += 2;
                }
                const size_t close = at == std::string_view::npos ? std::string_view::npos : html.find('>', at);
                i = close == std::string_view::npos ? n : close + 1;
                continue;
            }
            if (name == "br") {
                end(true);
            } else if (name == "pre") {
                // Depth is held at zero or more because any nonzero value counts as being inside
                // "pre"; a stray closing tag would otherwise switch collapsing off.
                pre = closing ? std::max(0, pre - 1) : pre + 1;
                end(false);
            } else if (IsIn(name, kBreaking)) {
                end(false);
            } else if ((name == "td" || name == "th") && !closing) {
                // The tab goes before each cell but the first, so empty cells keep their column:
                // cells "a", "" and "b" give "a", two tabs and "b".
                if (cellSeen)
                    text.push_back('\t');
                // White space between the cells' tags is layout of the markup and must not turn
                // into a space after the tab.
                pendingSpace = false;
                cellSeen = true;
            }
            continue;
        }
        if (c == '&') {
            const size_t semicolon = html.find(';', i + 1);
            // The limit allows names of up to nine characters, so a bare "&" isn't paired with a
            // semicolon far behind it. Whatever fails to decode leaves the "&" as text.
            if (semicolon != std::string_view::npos && semicolon - i <= 10) {
                if (char32_t value = Reference(html.substr(i + 1, semicolon - i - 1))) {
                    std::string piece;
                    AppendUTF8(piece, value);
                    put(piece);
                    i = semicolon + 1;
                    continue;
                }
            }
            put("&");
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
            // Inside "pre" each LF ends a paragraph even when it is empty, which keeps blank
            // lines. CR is dropped, so CRLF counts once.
            if (pre && c == '\n')
                end(true);
            else if (pre && c != '\r')
                text.push_back(c == '\t' ? '\t' : ' ');
            else if (!pre)
                pendingSpace = true;
            ++i;
            continue;
        }
        // A run of plain bytes at once.
        size_t stop = i + 1;
        // The stop characters must match those handled above. The byte at i has already been ruled
        // out, so the run is at least one byte long and the loop advances.
        while (stop < n && html[stop] != '<' && html[stop] != '&' && html[stop] != ' ' && html[stop] != '\t'
            && html[stop] != '\r' && html[stop] != '\n' && html[stop] != '\f')
            ++stop;
        put(html.substr(i, stop - i));
        i = stop;
    }
    end(false);
    return paragraphs;
}

std::vector<std::u16string> DOCXAltChunkText::FromText(std::string_view text)
{
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<std::u16string> paragraphs;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        paragraphs.push_back(Decode(text.substr(start, i - start)));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A final line break adds no empty paragraph: "a\r\n\r\nb\n" gives "a", "" and "b".
    if (start < text.size())
        paragraphs.push_back(Decode(text.substr(start)));
    return paragraphs;
}

std::optional<std::string> DOCXAltChunkText::HTMLOfWebArchive(std::string_view archive)
{
    const auto [headersEnd, bodyStart] = HeaderEnd(archive, 0);
    if (headersEnd == std::string_view::npos)
        return std::nullopt;
    const std::string headers = LowerCopy(archive.substr(0, headersEnd));
    const std::string type = HeaderValue(headers, "content-type");
    // The archive may be a single HTML message without parts; its whole body is then the answer.
    if (type.find("text/html") != std::string::npos)
        return DecodedBody(archive.substr(bodyStart), HeaderValue(headers, "content-transfer-encoding"));
    if (type.find("multipart/") == std::string::npos)
        return std::nullopt;
    // The boundary as written (its case kept), quoted or not.
    const size_t mark = type.find("boundary=");
    if (mark == std::string::npos)
        return std::nullopt;
    const std::string original(archive.substr(0, headersEnd));
    // The position comes from a folded copy and the value from the original, because the delimiter
    // search below respects case. The test on mark ensures this find succeeds, and 9 is the length
    // of "boundary=".
    const size_t at = LowerCopy(original).find("boundary=") + 9;
    std::string boundary;
    if (at < original.size() && original[at] == '"') {
        const size_t close = original.find('"', at + 1);
        boundary = original.substr(at + 1, close == std::string::npos ? std::string::npos : close - at - 1);
    } else {
        size_t stop = at;
        while (stop < original.size() && original[stop] != ';' && original[stop] != '\r' && original[stop] != '\n'
            && original[stop] != ' ')
            ++stop;
        boundary = original.substr(at, stop - at);
    }
    // An empty boundary would make the delimiter a bare "--", which could match anywhere in the
    // body.
    if (boundary.empty())
        return std::nullopt;
    const std::string delimiter = "--" + boundary;
    for (size_t part = archive.find(delimiter, bodyStart); part != std::string_view::npos;) {
        const size_t lineEnd = archive.find('\n', part);
        if (lineEnd == std::string_view::npos)
            break;
        // A part runs from the line after its delimiter to the next delimiter, or to the archive's
        // end if none follows. The first part typed as HTML is returned.
        const size_t next = archive.find(delimiter, lineEnd + 1);
        const std::string_view piece
            = archive.substr(lineEnd + 1, (next == std::string_view::npos ? archive.size() : next) - lineEnd - 1);
        const auto [partHeadersEnd, partBody] = HeaderEnd(piece, 0);
        if (partHeadersEnd != std::string_view::npos) {
            const std::string partHeaders = LowerCopy(piece.substr(0, partHeadersEnd));
            if (HeaderValue(partHeaders, "content-type").find("text/html") != std::string::npos)
                return DecodedBody(piece.substr(partBody), HeaderValue(partHeaders, "content-transfer-encoding"));
        }
        part = next;
    }
    return std::nullopt;
}

std::optional<std::vector<std::u16string>> DOCXAltChunkText::Paragraphs(
    std::span<const uint8_t> bytes, std::u16string_view contentType)
{
    std::string type;
    // Non-ASCII units become "?" because narrowing them could forge a letter: U+0174 would turn
    // into "t".
    for (char16_t c : contentType)
        type.push_back(c < 0x80 ? Lower(char(c)) : '?');
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Searching within the type lets parameters such as "; charset=utf-8" follow it; they have no
    // effect on decoding.
    if (type.find("text/html") != std::string::npos || type.find("application/xhtml+xml") != std::string::npos)
        return FromHTML(text);
    if (type.find("text/plain") != std::string::npos)
        return FromText(text);
    if (type.find("message/rfc822") != std::string::npos || type.find("multipart/related") != std::string::npos) {
        if (std::optional<std::string> html = HTMLOfWebArchive(text))
            return FromHTML(*html);
    }
    return std::nullopt;
}

} // namespace kelmo
