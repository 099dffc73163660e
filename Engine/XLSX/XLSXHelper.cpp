/*
 * Translates between styles-part XML and the model's formatting: attribute words to codes, codes
 * to model numbers, attribute text to typed values, and parsed dxf styles to FormatInfo records. A
 * word's code is its position in one of the tables below, and small maps turn codes into the
 * model's numbering. GetFormatInfo builds on the border, font and colour converters, which answer
 * null for null input. The methods keep no state between calls.
 */
#include "Engine/XLSX/XLSXHelper.h"

#include "Engine/XLSX/Styles/XLSXBorderSettings.h"
#include "Engine/XLSX/Styles/XLSXColorSettings.h"
#include "Engine/XLSX/Styles/XLSXDxfStyle.h"
#include "Engine/XLSX/Styles/XLSXFontStyle.h"
#include "Engine/XLSX/Styles/XLSXNumFmtStyle.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kelmo {

namespace {

// In each of these tables the position is the code, so reordering one changes what its codes mean:
// "solid" is 1 and "gray125" is 17.
constexpr std::u16string_view kPatternTypes[] = { u"none", u"solid", u"mediumGray", u"darkGray", u"lightGray",
    u"darkHorizontal", u"darkVertical", u"darkDown", u"darkUp", u"darkGrid", u"darkTrellis", u"lightHorizontal",
    u"lightVertical", u"lightDown", u"lightUp", u"lightGrid", u"lightTrellis", u"gray125", u"gray0625" };
// kBorderTypes below runs in this same order, so the two must change together: "thin" has code 13,
// and kBorderTypes[13] gives model style 1.
constexpr std::u16string_view kBorderStyles[] = { u"none", u"dashDot", u"dashDotDot", u"dashed", u"dotted", u"double",
    u"hair", u"medium", u"mediumDashDot", u"mediumDashDotDot", u"mediumDashed", u"slantDashDot", u"thick", u"thin" };
constexpr std::u16string_view kUnderlines[]
    = { u"none", u"double", u"doubleAccounting", u"single", u"singleAccounting" };
constexpr std::u16string_view kVertAligns[] = { u"baseline", u"subscript", u"superscript" };
constexpr std::u16string_view kSchemes[] = { u"none", u"major", u"minor" };
constexpr std::u16string_view kHorizontals[]
    = { u"general", u"left", u"center", u"right", u"fill", u"justify", u"centerContinuous", u"distributed" };
constexpr std::u16string_view kVerticals[] = { u"top", u"center", u"bottom", u"justify", u"distributed" };

// Styles-part border code to model line style, by code.
constexpr int32_t kBorderTypes[] = { 0, 9, 11, 3, 4, 6, 7, 2, 10, 12, 8, 13, 5, 1 };

} // namespace

// Compares exactly, case included, and answers -1 for a word not in the table; ValueOf turns that
// -1 into an empty view.
int32_t XLSXHelper::CodeOf(std::span<const std::u16string_view> table, std::u16string_view value)
{
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i] == value)
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::u16string_view XLSXHelper::ValueOf(std::span<const std::u16string_view> table, int32_t code)
{
    return code >= 0 && static_cast<size_t>(code) < table.size() ? table[code] : std::u16string_view();
}

std::span<const std::u16string_view> XLSXHelper::PatternTypes()
{
    return kPatternTypes;
}
std::span<const std::u16string_view> XLSXHelper::BorderStyles()
{
    return kBorderStyles;
}
std::span<const std::u16string_view> XLSXHelper::Underlines()
{
    return kUnderlines;
}
std::span<const std::u16string_view> XLSXHelper::VertAligns()
{
    return kVertAligns;
}
std::span<const std::u16string_view> XLSXHelper::Schemes()
{
    return kSchemes;
}
std::span<const std::u16string_view> XLSXHelper::HorizontalAlignments()
{
    return kHorizontals;
}
std::span<const std::u16string_view> XLSXHelper::VerticalAlignments()
{
    return kVerticals;
}

int32_t XLSXHelper::XLSXBorderStyleTypeToBorderType(int32_t code)
{
    return code >= 0 && code <= 13 ? kBorderTypes[code] : 0;
}

// Looks the style up in the forward table, which works because each number from 0 to 13 stands
// there once: model style 5 is found at code 12, "thick".
int32_t XLSXHelper::BorderTypeToXLSXBorderStyleType(int32_t type)
{
    for (int32_t code = 0; code <= 13; ++code) {
        if (kBorderTypes[code] == type)
            return code;
    }
    // An unknown model style still draws a line.
    return type < 0 ? 0 : 13;
}

int32_t XLSXHelper::XLSXUnderlineToUnderlineType(int32_t code)
{
    // Indexed by the code in kUnderlines: "single" is code 3 and gives 1, "double" is code 1 and
    // gives 2. Codes outside the table, such as -1, give 0.
    constexpr int32_t map[] = { 0, 2, 4, 1, 3 };
    return code >= 1 && code <= 4 ? map[code] : 0;
}

int32_t XLSXHelper::UnderlineTypeToXLSXUnderline(int32_t type)
{
    // The inverse of the map above: type 1 gives code 3, which maps back to 1.
    constexpr int32_t map[] = { 0, 3, 1, 4, 2 };
    return type >= 1 && type <= 4 ? map[type] : 0;
}

int32_t XLSXHelper::XLSXVertAlignToVertAlignType(int32_t code)
{
    // Subscript (1) and superscript (2) have the same number on both sides; the rest, -1 included,
    // becomes 0, the baseline.
    return code == 1 || code == 2 ? code : 0;
}

int32_t XLSXHelper::VertAlignTypeToXLSXVertAlign(int32_t type)
{
    return type == 1 || type == 2 ? type : 0;
}

// Keeps "not set" apart from "off": 1 for true, 0 for false, and -1 when the attribute is absent
// or holds other text.
int32_t XLSXHelper::TriState(const XMLTag& tag, std::u16string_view name)
{
    bool present = false;
    std::u16string_view value = XLSXXMLHelper::RawValue(tag, name, &present);
    if (!present)
        return -1;
    if (value == u"1" || value == u"true")
        return 1;
    if (value == u"0" || value == u"false")
        return 0;
    return -1;
}

bool XLSXHelper::BoolFromString(std::u16string_view value)
{
    return value == u"1" || value == u"true";
}

// present tells that the attribute exists, even when its text does not parse and the fallback
// comes back. UInt32 and Real set it only when a value was read.
int32_t XLSXHelper::Int32(const XMLTag& tag, std::u16string_view name, int32_t fallback, bool* present)
{
    bool has = false;
    std::u16string_view text = XLSXXMLHelper::RawValue(tag, name, &has);
    if (present)
        *present = has;
    int32_t value = 0;
    return has && XLSXXMLHelper::ParseInt32(text, &value) ? value : fallback;
}

uint32_t XLSXHelper::UInt32(const XMLTag& tag, std::u16string_view name, uint32_t fallback, bool* present)
{
    bool has = false;
    std::u16string_view text = XLSXXMLHelper::RawValue(tag, name, &has);
    int64_t value = 0;
    bool read = has && XLSXXMLHelper::ParseUnsigned(text, UINT32_MAX, &value);
    if (present)
        *present = read;
    return read ? static_cast<uint32_t>(value) : fallback;
}

double XLSXHelper::Real(const XMLTag& tag, std::u16string_view name, double fallback, bool* present)
{
    bool has = false;
    std::u16string_view text = XLSXXMLHelper::RawValue(tag, name, &has);
    double value = 0;
    // Text that parses to infinity or NaN counts as unread, so the fallback is used instead.
    bool read = has && XLSXXMLHelper::ParseReal(text, &value) && std::isfinite(value);
    if (present)
        *present = read;
    return read ? value : fallback;
}

void XLSXHelper::SetText(XMLTag& tag, std::u16string_view name, std::u16string_view value)
{
    XLSXXMLHelper::SetValue(tag, name, String::Create(value).get());
}

void XLSXHelper::SetNumber(XMLTag& tag, std::u16string_view name, int64_t value)
{
    XLSXXMLHelper::SetValue(tag, name, XLSXXMLHelper::Decimal(value).get());
}

void XLSXHelper::SetReal(XMLTag& tag, std::u16string_view name, double value)
{
    XLSXXMLHelper::SetValue(tag, name, XLSXXMLHelper::Real(value).get());
}

void XLSXHelper::Remove(XMLTag& tag, std::u16string_view name)
{
    XLSXXMLHelper::SetValue(tag, name, nullptr);
}

// The closing bar keeps neighbouring numbers apart: 1 then 23 gives "1|23|", 12 then 3 gives
// "12|3|". Without it both would read "123".
void XLSXHelper::AppendKey(std::u16string& key, uint64_t value)
{
    key += XLSXXMLHelper::Decimal(static_cast<int64_t>(value))->View();
    key += u'|';
}

// Zero is singled out because 0.0 and -0.0 are equal but differ in their bits; both give 0. Other
// values give their exact bits, so even a tiny difference makes another key.
uint64_t XLSXHelper::RealKey(double value)
{
    return value == 0 ? 0 : std::bit_cast<uint64_t>(value);
}

void XLSXHelper::AppendColorKey(std::u16string& key, XLSXColorSettings* color)
{
    // Made before the test so that it outlives the borrowed pointer below. A missing colour
    // thereby gets the same key as a default one.
    Ref<XLSXColorSettings> defaults = XLSXColorSettings::Create(nullptr);
    if (!color)
        color = defaults.get();
    AppendKey(key, color->GetAuto());
    AppendKey(key, color->GetIndexed());
    AppendKey(key, color->GetRGBA());
    AppendKey(key, color->GetTheme());
    AppendKey(key, RealKey(color->GetTint()));
}

// The first form present wins, in the order RGB, theme, indexed, automatic, and the first argument
// of Create carries the choice as 1, 2, 3 or 0. A colour with both RGB and theme gives 1, with 0
// in the theme's place.
RefPtr<SpreadsheetColor> XLSXHelper::PopulateOrCreateSpreadsheetColorFromXLSXColor(XLSXColorSettings* color)
{
    if (!color)
        return nullptr;
    if (color->IsPresent(XLSXColorSettings::kRGB))
        return SpreadsheetColor::Create(1, false, 0, color->GetRGBA(), 0, 0);
    if (color->IsPresent(XLSXColorSettings::kTheme))
        return SpreadsheetColor::Create(2, false, 0, 0xFFFFFF00, color->GetTheme(), color->GetTint());
    if (color->IsPresent(XLSXColorSettings::kIndexed))
        return SpreadsheetColor::Create(3, false, color->GetIndexed(), 0xFFFFFF00, 0, 0);
    return SpreadsheetColor::Create(0, color->GetAuto(), 0, 0xFFFFFF00, 0, 0);
}

RefPtr<FormatBorderInfo> XLSXHelper::GetFormatBorderInfo(XLSXBorderSettings* side)
{
    if (!side)
        return nullptr;
    // A side read without a "color" child has no colour of its own.
    XLSXColorSettings* color = side->GetColorSettings();
    bool hasColor = color && (color->GetXMLStyleTag() || !side->GetXMLStyleTag());
    return FormatBorderInfo::Create(XLSXBorderStyleTypeToBorderType(side->GetStyle()),
        hasColor ? PopulateOrCreateSpreadsheetColorFromXLSXColor(color) : nullptr);
}

RefPtr<FormatFontInfo> XLSXHelper::GetFormatFontInfo(XLSXFontStyle* font)
{
    if (!font)
        return nullptr;
    Ref<FormatFontInfo> info = FormatFontInfo::Create();
    // Holds the model's own bits, not those of XLSXFontStyle, collected as fields are carried
    // over: bold and underline alone give 0x1 + 0x8 = 0x9.
    uint32_t mask = 0;
    uint32_t presence = font->GetPresenceMask();
    // The comma puts setter and bit in one statement, so both depend on the test. Bold that is
    // present but false still gets its bit, which tells "not bold" from "not mentioned".
    if (presence & XLSXFontStyle::kBold)
        info->SetBold(font->GetBold()), mask |= 0x1;
    if (presence & XLSXFontStyle::kItalic)
        info->SetItalic(font->GetItalic()), mask |= 0x2;
    if (presence & XLSXFontStyle::kStrike)
        info->SetStrikeThrough(font->GetStrike()), mask |= 0x4;
    if (presence & XLSXFontStyle::kUnderline)
        info->SetUnderlineType(XLSXUnderlineToUnderlineType(font->GetUnderline())), mask |= 0x8;
    // The model's font record has no outline or shadow fields; their bits
    // still say the format sets them.
    if (presence & XLSXFontStyle::kOutline)
        mask |= 0x20;
    if (presence & XLSXFontStyle::kShadow)
        mask |= 0x40;
    if ((presence & XLSXFontStyle::kColor) && font->GetColorSettings()) {
        info->SetTextColor(PopulateOrCreateSpreadsheetColorFromXLSXColor(font->GetColorSettings()));
        mask |= 0x10;
    }
    info->SetPresenceMask(mask);
    return info;
}

// Answers an empty record, not null, for a null style. A part the style lacks is not set in the
// record, so a style with only a font sets just the font.
Ref<FormatInfo> XLSXHelper::GetFormatInfo(XLSXDxfStyle* dxf)
{
    Ref<FormatInfo> info = FormatInfo::Create();
    if (!dxf)
        return info;
    if (XLSXBorderStyle* border = dxf->GetBorderStyle()) {
        Ref<FormatBordersInfo> borders = FormatBordersInfo::Create();
        borders->SetTopBorder(GetFormatBorderInfo(border->GetTopBorderSettings(true)));
        borders->SetBottomBorder(GetFormatBorderInfo(border->GetBottomBorderSettings(true)));
        borders->SetLeftBorder(GetFormatBorderInfo(border->GetLeftBorderSettings(true)));
        borders->SetRightBorder(GetFormatBorderInfo(border->GetRightBorderSettings(true)));
        borders->SetHorizontalInnerBorder(GetFormatBorderInfo(border->GetHorizontalBorderSettings(true)));
        borders->SetVerticalInnerBorder(GetFormatBorderInfo(border->GetVerticalBorderSettings(true)));
        info->SetBordersInfo_(std::move(borders));
    }
    if (XLSXFillStyle* fill = dxf->GetFillStyle()) {
        Ref<FormatBackgroundInfo> background = FormatBackgroundInfo::Create();
        if (fill->GetBgColorSettings())
            background->SetBgColor(PopulateOrCreateSpreadsheetColorFromXLSXColor(fill->GetBgColorSettings()));
        if (fill->GetFgColorSettings())
            background->SetFgColor(PopulateOrCreateSpreadsheetColorFromXLSXColor(fill->GetFgColorSettings()));
        info->SetBackgroundInfo_(std::move(background));
    }
    if (XLSXFontStyle* font = dxf->GetFontStyle())
        info->SetFontInfo_(GetFormatFontInfo(font));
    // A rule that shows its cells in another number format.
    if (XLSXNumFmtStyle* numFmt = dxf->GetNumFmtStyle()) {
        Ref<FormatNumberInfo> number = FormatNumberInfo::Create();
        // A negative id is raised to 0 first; cast as it is, -1 would become 4294967295.
        number->SetNumFmtId(static_cast<uint32_t>(std::max<int32_t>(numFmt->GetNumFmtId(), 0)));
        number->SetFormatCode(numFmt->GetFormatCode());
        info->SetNumberInfo_(std::move(number));
    }
    return info;
}

} // namespace kelmo
