/*
 * Converts printers' media sizes to points, names and titles them against one small table of
 * standard papers, and filters text for requests, file names and display.
 * FromHundredthsOfMillimetre checks a raw entry, then asks NameForSize for a name when the entry
 * has no usable one and TitleForName for the shown title. Clean and ForDisplay both step through
 * text with DecodeUTF8, so they agree on what is invalid. Nothing here keeps changing state:
 * results depend on the arguments and, for the order of the Save as PDF papers, on the locale's
 * environment variables.
 */
#include "Platform/UI/Print/PrintPaper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kelmo {

namespace {

// Letter() and A4() pick rows 0 and 1 of the table by position, so those two rows must stay first;
// the name and title lookups search it in order.
struct StandardPaper {
    const char* name;
    const char* title;
    double width;
    double height;
};

// Points; the names PWG 5101.1 gives them.
constexpr StandardPaper kStandard[] = {
    { "na_letter_8.5x11in", "Letter", 612, 792 },
    { "iso_a4_210x297mm", "A4", 595.28, 841.89 },
    { "na_legal_8.5x14in", "Legal", 612, 1008 },
    { "iso_a3_297x420mm", "A3", 841.89, 1190.55 },
    { "iso_a5_148x210mm", "A5", 419.53, 595.28 },
    { "na_ledger_11x17in", "Tabloid", 792, 1224 },
    { "iso_b5_176x250mm", "B5", 498.9, 708.66 },
    { "na_executive_7.25x10.5in", "Executive", 522, 756 },
};

// Decodes one UTF-8 character at s[i]; answers its length, 0 when invalid.
size_t DecodeUTF8(const std::string& s, size_t i, char32_t& c)
{
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = b(i);
    // The lead byte's top bits give the length: 0xE2 >> 4 is 14, so three bytes. A stray
    // continuation byte such as 0x80 matches no pattern and gets 0.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (!length || i + length > s.size())
        return 0;
    // Keeps the lead's payload bits; the loop then appends six bits per continuation byte. E2 80
    // A6 goes 0x2, 0x80, 0x2026.
    c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (size_t k = 1; k < length; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b(i + k) & 0x3F);
    }
    static constexpr char32_t kMin[] = { 0, 0, 0x80, 0x800, 0x10000 };
    // Refuses overlong forms (C0 80 would give 0, under the two-byte minimum of 0x80), surrogates
    // and values past U+10FFFF.
    if (c < kMin[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

bool IsControl(char32_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// Valid UTF-8 without control characters; max bytes cut at a boundary.
std::string Clean(const std::string& s, size_t maxBytes)
{
    std::string out;
    for (size_t i = 0; i < s.size();) {
        char32_t c = 0;
        const size_t length = DecodeUTF8(s, i, c);
        // An invalid byte is replaced on its own and decoding resumes at the very next byte. The
        // replacement is three bytes long, so the output can outgrow the input, which is why the
        // limit is checked against the output.
        const std::string piece = length ? s.substr(i, length) : std::string("\xEF\xBF\xBD");
        i += length ? length : 1;
        if (length && IsControl(c))
            continue;
        // Stops at the first piece that does not fit instead of trying shorter ones after it, so
        // the limit only drops the end of the text.
        if (out.size() + piece.size() > maxBytes)
            break;
        out += piece;
    }
    return out;
}

// The first variable that is set and not empty decides, even when it names no country: LC_ALL=C
// gives an empty result without a look at LANG. "en_US.UTF-8" gives "US".
std::string CountryOfLocale()
{
    for (const char* variable : { "LC_ALL", "LC_PAPER", "LANG" }) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        const char* underscore = std::strchr(value, '_');
        if (!underscore || std::strlen(underscore) < 3)
            return {};
        return std::string(underscore + 1, 2);
    }
    return {};
}

} // namespace

// Margins wider than the paper give a zero width or height, never a negative one.
GraphicsRect PrintPaper::printableRect() const
{
    return { left, top, std::max(0.0, size.width - left - right), std::max(0.0, size.height - top - bottom) };
}

PrintPaper PrintPapers::Letter()
{
    const StandardPaper& p = kStandard[0];
    return { p.name, p.title, { p.width, p.height } };
}

PrintPaper PrintPapers::A4()
{
    const StandardPaper& p = kStandard[1];
    return { p.name, p.title, { p.width, p.height } };
}

bool PrintPapers::LocalePrefersLetter()
{
    static const char* const kLetterCountries[]
        = { "US", "CA", "MX", "PH", "CL", "CO", "VE", "CR", "GT", "PR", "SV", "PA", "BZ", "NI", "DO" };
    // An empty country matches nothing in the list, so a locale without one puts A4 first.
    const std::string country = CountryOfLocale();
    return std::any_of(
        std::begin(kLetterCountries), std::end(kLetterCountries), [&](const char* c) { return country == c; });
}

std::vector<PrintPaper> PrintPapers::SaveAsPDFPapers()
{
    std::vector<PrintPaper> papers { Letter(), A4() };
    if (!LocalePrefersLetter())
        std::swap(papers[0], papers[1]);
    for (PrintPaper& paper : papers)
        paper.left = paper.top = paper.right = paper.bottom = kSaveAsPDFMargin;
    return papers;
}

std::optional<PrintPaper> PrintPapers::FromHundredthsOfMillimetre(
    const std::string& name, int width, int length, int left, int top, int right, int bottom)
{
    // An inch is 2540 hundredths of a millimetre and 72 points: 21000 becomes 595.28, the width of
    // A4.
    const auto points = [](int hundredths) { return hundredths * 72.0 / 2540.0; };
    const double w = points(width);
    const double h = points(length);
    if (!(w >= kMinSide && w <= kMaxSide && h >= kMinSide && h <= kMaxSide))
        return std::nullopt;
    if (left < 0 || top < 0 || right < 0 || bottom < 0)
        return std::nullopt;
    PrintPaper paper;
    // The title is made from the cleaned name, and a name that cleaning empties is replaced by one
    // made from the size, so both fields are filled in.
    paper.name = Clean(name, 127);
    if (paper.name.empty())
        paper.name = NameForSize({ w, h });
    paper.title = TitleForName(paper.name);
    paper.size = { w, h };
    paper.left = points(left);
    paper.top = points(top);
    paper.right = points(right);
    paper.bottom = points(bottom);
    // A margin that leaves under a point is the printer's mistake.
    if (paper.left + paper.right > w - 1 || paper.top + paper.bottom > h - 1)
        return std::nullopt;
    return paper;
}

std::string PrintPapers::NameForSize(GraphicsSize points)
{
    // Width and height are compared in the order given, so a landscape A4 size does not match the
    // A4 row and gets a custom name.
    for (const StandardPaper& p : kStandard)
        if (std::abs(points.width - p.width) < 1 && std::abs(points.height - p.height) < 1)
            return p.name;
    // Clamping bounds the length of the printed numbers, and a side that is not finite falls back
    // to Letter's.
    const double w = std::isfinite(points.width) ? std::clamp(points.width, 1.0, kMaxSide) : 612;
    const double h = std::isfinite(points.height) ? std::clamp(points.height, 1.0, kMaxSide) : 792;
    // PWG custom sizes are in inches or millimetres; millimetres keep two
    // decimals of a point's worth.
    char text[80];
    // 288 by 432 points gives "custom_101.60x152.40mm_101.60x152.40mm".
    std::snprintf(text, sizeof text, "custom_%.2fx%.2fmm_%.2fx%.2fmm", w * 25.4 / 72, h * 25.4 / 72, w * 25.4 / 72,
        h * 25.4 / 72);
    return text;
}

std::string PrintPapers::TitleForName(const std::string& name)
{
    // A printer's variants of a size ("iso_a4_210x297mm_borderless") keep
    // the size's title.
    std::string base = name;
    // The strict comparison leaves a name that is nothing but the suffix as it is, so the base
    // cannot become empty here.
    const bool borderless = base.size() > 11 && base.compare(base.size() - 11, 11, "_borderless") == 0;
    if (borderless)
        base.resize(base.size() - 11);
    const std::string suffix = borderless ? " (borderless)" : "";
    for (const StandardPaper& p : kStandard)
        if (base == p.name)
            return p.title + suffix;
    // "na_foo_8x10in" -> "8x10in"; a name without that shape as it is.
    const size_t last = base.rfind('_');
    const std::string shown = last == std::string::npos ? base : base.substr(last + 1);
    return PrintJobNames::ForDisplay(shown, 40) + suffix;
}

std::string PrintJobNames::ForServer(const std::string& title)
{
    return Clean(title, 255);
}

std::string PrintJobNames::ForFile(const std::string& title)
{
    std::string name = Clean(title, 255);
    // Replacing single bytes cannot break a character, since the bytes of multi-byte UTF-8 are all
    // 0x80 or above. "..a/b. " becomes "..a-b. ", then "a-b. " and at last "a-b".
    for (char& c : name)
        if (c == '/' || c == '\\')
            c = '-';
    const size_t first = name.find_first_not_of('.');
    name = first == std::string::npos ? std::string() : name.substr(first);
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    name = Clean(name, 200);
    return name.empty() ? "Untitled" : name;
}

std::string PrintJobNames::ForDisplay(const std::string& text, size_t maxCharacters)
{
    std::string out;
    size_t characters = 0;
    for (size_t i = 0; i < text.size();) {
        // Tested only while text remains, so a text of exactly maxCharacters characters gets no
        // ellipsis.
        if (characters == maxCharacters) {
            out += "\xE2\x80\xA6";
            break;
        }
        char32_t c = 0;
        const size_t length = DecodeUTF8(text, i, c);
        if (!length) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else if (IsControl(c)) {
            char escaped[8];
            // An escape counts as one character towards the limit though it shows as four, such as
            // \x1B; IsControl ends below 0xA0, so two hex digits are enough.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
            out += escaped;
            i += length;
        } else {
            out.append(text, i, length);
            i += length;
        }
        ++characters;
    }
    return out;
}

} // namespace kelmo
