/*
 * Converts between UTF-16 text and its "_xHHHH_" escaped form in single left-to-right passes.
 * EscapeAt decides what counts as an escape for both directions, so Encode protects just the
 * literal runs that Decode would otherwise convert.
 */
#include "Engine/XLSX/XLSXTextEscapes.h"

#include "Platform/Foundation/Unicode.h"

namespace kelmo {

namespace {

// The unit of a well-formed escape at position i, or -1.
int32_t EscapeAt(std::u16string_view text, size_t i)
{
    // The length test comes first, so the fixed offsets up to i + 6 stay inside the text.
    if (text.size() - i < 7 || text[i] != u'_' || text[i + 1] != u'x' || text[i + 6] != u'_')
        return -1;
    int32_t unit = 0;
    for (size_t k = 2; k < 6; ++k) {
        const int digit = Unicode::HexDigitValue(text[i + k]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

bool IsControl(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

} // namespace

bool XLSXTextEscapes::HasEscapes(std::u16string_view text)
{
    // The search resumes one unit on, so in "_x_x000A_" the escape at 2 is still found.
    for (size_t i = text.find(u"_x"); i != std::u16string_view::npos; i = text.find(u"_x", i + 1)) {
        if (EscapeAt(text, i) >= 0)
            return true;
    }
    return false;
}

std::u16string XLSXTextEscapes::Decode(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const int32_t unit = text[i] == u'_' ? EscapeAt(text, i) : -1;
        if (unit >= 0) {
            out.push_back(char16_t(unit));
            // Output is not scanned again: "_x005F_x000A_" gives "_" and then the plain "x000A_",
            // not a line feed.
            i += 7;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

bool XLSXTextEscapes::NeedsEncoding(std::u16string_view text)
{
    for (char16_t c : text) {
        if (IsControl(c))
            return true;
    }
    return HasEscapes(text);
}

std::u16string XLSXTextEscapes::Encode(std::u16string_view text)
{
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsControl(c) || (c == u'_' && EscapeAt(text, i) >= 0)) {
            out += u"_x";
            // Four digits, highest first: 0x0B is written as "_x000B_".
            for (int shift = 12; shift >= 0; shift -= 4)
                out.push_back(kHex[(c >> shift) & 0xF]);
            out.push_back(u'_');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace kelmo
