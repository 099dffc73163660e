// OpenXMLHelper: the colour-string codec and the DrawingML name tables
// (dash kinds, preset patterns, guide formulas, length units).

#include "Engine/OpenXML/OpenXMLHelper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace kelmo {

namespace {

struct NamedColor {
    std::u16string_view name;
    uint32_t color;
};

// Names read from colour attributes. "fuschia" is kept beside "fuchsia"
// because files written by older builds of this system carry it.
constexpr NamedColor kReadNames[] = {
    { u"black", 0x000000FF },
    { u"silver", 0xC0C0C0FF },
    { u"grey", 0x808080FF },
    { u"white", 0xFFFFFFFF },
    { u"maroon", 0x800000FF },
    { u"red", 0xFF0000FF },
    { u"purple", 0x800080FF },
    { u"fuchsia", 0xFF00FFFF },
    { u"fuschia", 0xFF00FFFF },
    { u"green", 0x008000FF },
    { u"lime", 0x00FF00FF },
    { u"olive", 0x808000FF },
    { u"yellow", 0xFFFF00FF },
    { u"teal", 0x008080FF },
    { u"none", 0xFFFFFF00 },
    { u"cyan", 0x00FFFFFF },
    { u"darkBlue", 0x000080FF },
    { u"darkCyan", 0x008080FF },
    { u"darkGray", 0x808080FF },
    { u"darkGreen", 0x008000FF },
    { u"darkMagenta", 0x800080FF },
    { u"darkRed", 0x800000FF },
    { u"darkYellow", 0x808000FF },
    { u"lightGray", 0xC4C4C4FF },
    { u"magenta", 0xFF00FFFF },
    { u"navy", 0x000080FF },
    { u"blue", 0x0000FFFF },
    { u"aqua", 0x00FFFFFF },
};

struct WrittenName {
    uint32_t color;
    const char16_t* web; // table 1
    const char16_t* highlight; // table 2
};

constexpr WrittenName kWrittenNames[] = {
    { 0x000000FF, u"black", u"black" },
    { 0xFFFFFFFF, u"white", u"white" },
    { 0xFF0000FF, u"red", u"red" },
    { 0x0000FFFF, u"blue", u"blue" },
    { 0xFFFF00FF, u"yellow", u"yellow" },
    { 0x00FF00FF, u"lime", u"green" },
    { 0x00FFFFFF, u"aqua", u"cyan" },
    { 0xFF00FFFF, u"fuchsia", u"magenta" },
    { 0x000080FF, u"navy", u"darkBlue" },
    { 0x008080FF, u"teal", u"darkCyan" },
    { 0x008000FF, u"green", u"darkGreen" },
    { 0x800080FF, u"purple", u"darkMagenta" },
    { 0x800000FF, u"maroon", u"darkRed" },
    { 0x808000FF, u"olive", u"darkYellow" },
    { 0x808080FF, u"grey", u"darkGray" },
    { 0xC0C0C0FF, u"silver", nullptr },
    { 0xC4C4C4FF, nullptr, u"lightGray" },
};

// The candidates of the nearest-colour search, after black.
constexpr uint32_t kNearestCandidates[] = { 0xFF0000FF, 0xFFFFFFFF, 0xFFFF00FF, 0x0000FFFF, 0x00FF00FF, 0x00FFFFFF,
    0xFF00FFFF, 0x000080FF, 0x008080FF, 0x008000FF, 0x800080FF, 0x800000FF, 0x808000FF, 0x808080FF, 0xC4C4C4FF };

int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

constexpr std::u16string_view kPatterns[] = { u"cross", u"dashDnDiag", u"dashHorz", u"dashUpDiag", u"dashVert",
    u"diagBrick", u"diagCross", u"divot", u"dkDnDiag", u"dkHorz", u"dkUpDiag", u"dkVert", u"dnDiag", u"dotDmnd",
    u"dotGrid", u"horz", u"horzBrick", u"lgCheck", u"lgConfetti", u"lgGrid", u"ltDnDiag", u"ltHorz", u"ltUpDiag",
    u"ltVert", u"narHorz", u"narVert", u"openDmnd", u"pct10", u"pct20", u"pct25", u"pct30", u"pct40", u"pct5", u"pct50",
    u"pct60", u"pct70", u"pct75", u"pct80", u"pct90", u"plaid", u"shingle", u"smCheck", u"smConfetti", u"smGrid",
    u"solidDmnd", u"sphere", u"trellis", u"upDiag", u"vert", u"wave", u"wdDnDiag", u"wdUpDiag", u"weave", u"zigZag" };

char16_t FoldASCII(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

bool ContainsIgnoringCase(std::u16string_view text, std::u16string_view unit)
{
    if (unit.size() > text.size())
        return false;
    for (size_t i = 0; i + unit.size() <= text.size(); ++i) {
        size_t j = 0;
        while (j < unit.size() && FoldASCII(text[i + j]) == unit[j])
            ++j;
        if (j == unit.size())
            return true;
    }
    return false;
}

} // namespace

uint32_t OpenXMLHelper::ColorFromColorString(const String* text, uint32_t defaultColor)
{
    if (!text || text->View().empty())
        return defaultColor;
    std::u16string_view view = text->View();
    char16_t first = view.front();
    if ((first >= u'a' && first <= u'z') || (first >= u'A' && first <= u'Z')) {
        if (view == u"auto")
            return defaultColor;
        for (const NamedColor& named : kReadNames) {
            if (named.name == view)
                return named.color;
        }
    }
    if (view.front() == u'#')
        view.remove_prefix(1);
    // Only the last eight digits can matter; longer text is still checked
    // digit by digit so a stray letter is caught.
    uint32_t value = 0;
    for (char16_t c : view) {
        int digit = HexDigit(c);
        if (digit < 0)
            return defaultColor;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    if (view.size() > 3)
        return (value & 0xFFFFFF) << 8 | 0xFF;
    uint32_t red = (value >> 8 & 0xF) * 0x11;
    uint32_t green = (value >> 4 & 0xF) * 0x11;
    uint32_t blue = (value & 0xF) * 0x11;
    return red << 24 | green << 16 | blue << 8 | 0xFF;
}

uint32_t OpenXMLHelper::GetSquareColorDiff(uint32_t a, uint32_t b)
{
    auto channel = [](uint32_t color, int shift) { return static_cast<double>(color >> shift & 0xFF); };
    double dr = channel(a, 24) - channel(b, 24);
    double dg = channel(a, 16) - channel(b, 16);
    double db = channel(a, 8) - channel(b, 8);
    return static_cast<uint32_t>(db * db * 0.11 + (dr * dr * 0.3 + dg * dg * 0.59));
}

uint32_t OpenXMLHelper::GetClosestSquareColorDiff(uint32_t color, uint32_t candidate, uint32_t bestDiff, uint32_t& best)
{
    uint32_t diff = GetSquareColorDiff(color, candidate);
    if (diff < bestDiff) {
        best = candidate;
        return diff;
    }
    return bestDiff;
}

RefPtr<String> OpenXMLHelper::ColorStringFromColorEx(
    uint32_t color, int nameTable, bool hexFallback, bool withHash, bool alphaPrefix, bool nearest)
{
    if ((color & 0xFF) == 0)
        return nullptr;
    if (nearest) {
        uint32_t best = 0x000000FF;
        uint32_t bestDiff = GetSquareColorDiff(color, best);
        for (uint32_t candidate : kNearestCandidates)
            bestDiff = GetClosestSquareColorDiff(color, candidate, bestDiff, best);
        color = best;
    }
    if (nameTable == 1 || nameTable == 2) {
        for (const WrittenName& named : kWrittenNames) {
            const char16_t* name = nameTable == 1 ? named.web : named.highlight;
            if (named.color == color && name)
                return String::Create(name);
        }
    }
    if (!hexFallback)
        return nullptr;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s%s%06X", withHash ? "#" : "", alphaPrefix ? "FF" : "",
        static_cast<unsigned>(color >> 8 & 0xFFFFFF));
    return String::CreateFromLatin1(buffer);
}

int OpenXMLHelper::GetClrSchemeIndex(std::u16string_view name)
{
    static constexpr std::u16string_view kSlots[] = { u"dk1", u"lt1", u"dk2", u"lt2", u"accent1", u"accent2",
        u"accent3", u"accent4", u"accent5", u"accent6", u"hlink", u"folHlink" };
    for (int i = 0; i < 12; ++i) {
        if (kSlots[i] == name)
            return i;
    }
    return -1;
}

int OpenXMLHelper::LineStyleFromPrstDash(const String* name)
{
    if (!name)
        return 0;
    std::u16string_view text = name->View();
    if (text == u"dot" || text == u"sysDash")
        return 1;
    if (text == u"dash" || text == u"dashDot" || text == u"sysDashDot" || text == u"sysDashDotDot")
        return 2;
    if (text == u"lgDash" || text == u"lgDashDot" || text == u"lgDashDotDot")
        return 3;
    if (text == u"sysDot")
        return 4;
    return 0;
}

int OpenXMLHelper::PatternTypeFromPatternValue(const String* name)
{
    if (!name)
        return -1;
    const auto* end = std::end(kPatterns);
    const auto* found = std::find(std::begin(kPatterns), end, name->View());
    return found == end ? -1 : static_cast<int>(found - std::begin(kPatterns));
}

String* OpenXMLHelper::PatternValueFromPatternType(int type)
{
    static String* const* s_names = [] {
        static String* names[std::size(kPatterns)];
        for (size_t i = 0; i < std::size(kPatterns); ++i)
            names[i] = String::CreateConstant(kPatterns[i]);
        return names;
    }();
    if (type < 0 || type >= static_cast<int>(std::size(kPatterns)))
        return nullptr;
    return s_names[type];
}

double OpenXMLHelper::GetFormulaValueFromString(const String* formula)
{
    if (!formula)
        return 0;
    std::u16string_view text = formula->View();
    size_t space = text.find(u' ');
    if (space == std::u16string_view::npos || space != 3)
        return 0;
    std::u16string_view head = text.substr(0, 3);
    if (FoldASCII(head[0]) != u'v' || FoldASCII(head[1]) != u'a' || FoldASCII(head[2]) != u'l')
        return 0;
    Ref<String> number = String::Create(text.substr(space + 1));
    return PercentageFromString(number.get());
}

Ref<String> OpenXMLHelper::GetStringFromFormulaValue(double fraction)
{
    Ref<String> number = StringFromPercentage(fraction);
    return String::Create(u"val " + std::u16string(number->View()));
}

double OpenXMLHelper::GetPointSize(const String* text)
{
    double number = RealFromString(text);
    if (!text || number == 0)
        return 0;
    std::u16string_view view = text->View();
    if (ContainsIgnoringCase(view, u"em") || ContainsIgnoringCase(view, u"ex") || ContainsIgnoringCase(view, u"%"))
        return 12;
    if (ContainsIgnoringCase(view, u"in"))
        return number * 72;
    if (ContainsIgnoringCase(view, u"cm"))
        return number / 2.54 * 72;
    if (ContainsIgnoringCase(view, u"mm"))
        return number / 25.4 * 72;
    if (ContainsIgnoringCase(view, u"pt"))
        return number;
    return number / 12700;
}

} // namespace kelmo
