/*
 * Turns text into a printable form in which control characters show as escapes. The plain
 * functions share AppendPlain, whose flags choose what happens to quotes, tabs and backslashes,
 * while the hex and JSON forms have loops of their own. ControlAt finds controls for the plain and
 * JSON forms, including the two-byte ones. UTF-16 input is first converted to UTF-8, and other
 * non-ASCII characters pass through unchanged.
 */
#include "OutputQuoting.h"

#include "Platform/Foundation/String.h"

#include <cstdio>

namespace kelmo::tool {

namespace {

// The control character at at (C0, DEL, or C1 as C2 80 to C2 9F in
// UTF-8) as its code; -1 for none.
int ControlAt(std::string_view utf8, size_t at)
{
    auto c = static_cast<unsigned char>(utf8[at]);
    if (c < 0x20 || c == 0x7F)
        return c;
    // C2 as the last byte has no partner to look at, so it is no control.
    if (c != 0xC2 || at + 1 >= utf8.size())
        return -1;
    auto next = static_cast<unsigned char>(utf8[at + 1]);
    // For these characters the second byte equals the code: C2 85 is U+0085.
    return next >= 0x80 && next <= 0x9F ? next : -1;
}

void AppendPlain(
    std::string& out, std::string_view utf8, bool quoted, bool keepTabs = false, bool keepBackslashes = false)
{
    for (size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        const char* named = nullptr;
        switch (c) {
        case '"':
            named = quoted ? "\\\"" : nullptr;
            break;
        case '\\':
            // Doubling keeps a backslash in the text apart from one that begins an escape; with
            // keepBackslashes the two look alike.
            named = keepBackslashes ? "\\" : "\\\\";
            break;
        case 7:
            named = "\\a";
            break;
        case 8:
            named = "\\b";
            break;
        case 9:
            named = keepTabs ? "\t" : "\\t";
            break;
        case 10:
            named = "\\n";
            break;
        case 11:
            named = "\\v";
            break;
        case 12:
            named = "\\f";
            break;
        case 13:
            named = "\\r";
            break;
        default:
            break;
        }
        int control = ControlAt(utf8, i);
        if (named) {
            out += named;
        } else if (control >= 0) {
            char octal[8];
            // Always three digits, so a digit that follows in the text is not read as part of the
            // escape: code 27 becomes \033.
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(control));
            out += octal;
            // A C1 control took two bytes, so the second is skipped here.
            i += control >= 0x80 ? 1 : 0;
        } else {
            out += static_cast<char>(c);
        }
    }
}

} // namespace

std::string PlainEscaped(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    AppendPlain(out, utf8, false);
    return out;
}

std::string MessageEscaped(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    AppendPlain(out, utf8, false, false, true);
    return out;
}

std::string PlainEscaped(std::u16string_view text)
{
    return PlainEscaped(std::string_view(String::Create(text)->UTF8()));
}

std::string PlainQuoted(std::string_view utf8)
{
    std::string out = "\"";
    AppendPlain(out, utf8, true);
    return out + "\"";
}

std::string PlainQuoted(std::u16string_view text)
{
    return PlainQuoted(std::string_view(String::Create(text)->UTF8()));
}

std::string PlainEscapedKeepingBackslashes(std::u16string_view text)
{
    std::string utf8 = String::Create(text)->UTF8();
    std::string out;
    AppendPlain(out, utf8, false, false, true);
    return out;
}

std::string PlainQuotedKeepingTabs(std::u16string_view text)
{
    std::string utf8 = String::Create(text)->UTF8();
    std::string out = "\"";
    AppendPlain(out, utf8, true, true);
    return out + "\"";
}

// Null gives none without quotes, which keeps it distinct from an empty string, printed as "".
std::string PlainQuoted(const String* text, std::string_view none)
{
    return text ? PlainQuoted(text->View()) : std::string(none);
}

// Works byte by byte, so a newline becomes \x0A, but two-byte C1 controls are copied as they are.
// Null gives an empty pair of quotes.
void AppendHexQuoted(std::string& out, const String* text)
{
    out += '"';
    for (unsigned char c : text ? text->UTF8() : std::string()) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

std::string JsonQuoted(std::string_view utf8)
{
    std::string out = "\"";
    for (size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        int control = ControlAt(utf8, i);
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (control >= 0) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(control));
            out += escaped;
            i += control >= 0x80 ? 1 : 0;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

} // namespace kelmo::tool
