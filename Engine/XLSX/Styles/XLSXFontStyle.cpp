/*
 * Keeps a font's values in fields beside the XML element they come from. An attached font fills
 * the fields from its element's children in Setup, and its setters change the field, set a
 * presence bit and write the child, so that fields and tree stay in step. A detached font has no
 * element: the same setters then touch the fields alone, and it serves as a candidate for Match
 * and MatchKey or as a source for ApplyChange. The presence mask tells a stated value from a field
 * still at its default.
 */
#include "Engine/XLSX/Styles/XLSXFontStyle.h"

#include "Engine/Spreadsheet/Formats/CellFontFormat.h"
#include "Engine/XLSX/XLSXHelper.h"
#include "Engine/XLSX/Styles/XLSXStyles.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

namespace kelmo {

XLSXFontStyle::XLSXFontStyle(XLSXStyles* styles) : OXMLStyle_(styles) { }

Ref<XLSXFontStyle> XLSXFontStyle::Create(XLSXStyles* styles)
{
    return adoptRef(new XLSXFontStyle(styles));
}

// Flags that are off in the model are skipped, so their presence bits stay clear and ApplyChange
// passes over them. With null styles the setters find no element and change the fields only.
Ref<XLSXFontStyle> XLSXFontStyle::Create(const CellFontFormat& format)
{
    Ref<XLSXFontStyle> font = adoptRef(new XLSXFontStyle(nullptr));
    if (format.GetBold())
        font->SetBold(true);
    if (format.GetItalic())
        font->SetItalic(true);
    if (format.GetStrikethrough())
        font->SetStrike(true);
    if (format.GetOutline())
        font->SetOutline(true);
    if (format.GetShadow())
        font->SetShadow(true);
    if (format.GetUnderlineType())
        font->SetUnderline(XLSXHelper::UnderlineTypeToXLSXUnderline(format.GetUnderlineType()));
    if (format.GetFontVertAlign())
        font->SetVertAlign(XLSXHelper::VertAlignTypeToXLSXVertAlign(format.GetFontVertAlign()));
    String* name = format.GetFontName();
    // A null or empty model name becomes Calibri, so a font built here has a name that Match can
    // compare.
    font->m_psFontName = String::Create(name && !name->IsEmpty() ? name->View() : std::u16string_view(u"Calibri"));
    font->m_dwPresenceMask |= kName;
    // Scheme 2 is what SetScheme writes as "minor" and 1 as "major"; a format claiming both body
    // and heading counts as body.
    if (format.IsThemeBodyFont() || format.IsThemeHeadingFont()) {
        font->m_eScheme = format.IsThemeBodyFont() ? 2 : 1;
        font->m_dwPresenceMask |= kScheme;
    }
    font->SetFontSize(format.GetFontSize());
    font->m_pXLSXColorSettings = XLSXColorSettings::Create(nullptr);
    font->m_pXLSXColorSettings->SetRGBA(format.GetTextColor_());
    return font;
}

XLSXStyles* XLSXFontStyle::Owner() const
{
    return static_cast<XLSXStyles*>(m_pStyles);
}

// Without an element or owner nothing is read, which leaves the values that the setters gave a
// detached font untouched. Names are tested through the owner because the part's namespace is
// known there.
void XLSXFontStyle::DoSetup()
{
    XMLTag* element = GetXMLStyleTag();
    XLSXStyles* owner = Owner();
    if (!element || !owner)
        return;
    owner->NoteParsed();
    ReadValues(
        *element, [owner](const XMLTag& tag, std::u16string_view local) { return owner->Is(tag, local); }, false);
}

Ref<XLSXFontStyle> XLSXFontStyle::CreateFromRunProperties(const XMLTag& properties, const NameTest& is)
{
    Ref<XLSXFontStyle> font = adoptRef(new XLSXFontStyle(nullptr));
    font->ReadValues(properties, is, true);
    return font;
}

// Walks the children once and lets a later duplicate overwrite an earlier one. A value without a
// child keeps its default and a clear presence bit, and a child of another name is passed over.
void XLSXFontStyle::ReadValues(const XMLTag& element, const NameTest& is, bool detached)
{
    struct Flag {
        std::u16string_view name;
        bool XLSXFontStyle::*field;
        uint32_t bit;
    };
    static constexpr Flag kFlags[] = { { u"b", &XLSXFontStyle::m_bBold, kBold },
        { u"i", &XLSXFontStyle::m_bItalic, kItalic }, { u"condense", &XLSXFontStyle::m_bCondense, kCondense },
        { u"extend", &XLSXFontStyle::m_bExtend, kExtend }, { u"outline", &XLSXFontStyle::m_bOutline, kOutline },
        { u"shadow", &XLSXFontStyle::m_bShadow, kShadow }, { u"strike", &XLSXFontStyle::m_bStrike, kStrike } };
    for (uint32_t i = 0, count = element.GetSubTagCount(); i < count; ++i) {
        XMLTag* child = element.GetSubTag(i);
        bool known = false;
        for (const Flag& flag : kFlags) {
            if (is(*child, flag.name)) {
                // Any result but 0 switches the flag on. The bit is set for an off flag too, since
                // a stated "0" must be able to turn the flag off in ApplyChange.
                this->*flag.field = XLSXHelper::TriState(*child, u"val") != 0;
                m_dwPresenceMask |= flag.bit;
                known = true;
                break;
            }
        }
        if (known)
            continue;
        std::u16string_view val = XLSXXMLHelper::RawValue(*child, u"val");
        if (is(*child, u"u")) {
            // A "u" without a "val" still means an underline, so it takes code 3 rather than 0.
            // Unknown text gives a negative code, which leaves the field alone while the bit
            // records that the child was there.
            int32_t code = val.empty() ? 3 : XLSXHelper::CodeOf(XLSXHelper::Underlines(), val);
            if (code >= 0)
                m_eUnderline = code;
            m_dwPresenceMask |= kUnderline;
        } else if (is(*child, detached ? u"rFont" : u"name")) {
            m_psFontName = XLSXXMLHelper::DecodedValue(*child, u"val");
            m_dwPresenceMask |= kName;
        } else if (is(*child, u"sz")) {
            m_dFontSize = XLSXHelper::Real(*child, u"val", 0);
            m_dwPresenceMask |= kSize;
        } else if (is(*child, u"family")) {
            m_uiFamily = XLSXHelper::UInt32(*child, u"val", 0);
            m_dwPresenceMask |= kFamily;
        } else if (is(*child, u"charset")) {
            m_uiCharset = XLSXHelper::UInt32(*child, u"val", 0);
            m_dwPresenceMask |= kCharset;
        } else if (is(*child, u"scheme")) {
            int32_t code = val.empty() ? 0 : XLSXHelper::CodeOf(XLSXHelper::Schemes(), val);
            if (code >= 0)
                m_eScheme = code;
            m_dwPresenceMask |= kScheme;
        } else if (is(*child, u"vertAlign")) {
            int32_t code = val.empty() ? 0 : XLSXHelper::CodeOf(XLSXHelper::VertAligns(), val);
            if (code >= 0)
                m_eVertAlign = code;
            m_dwPresenceMask |= kVertAlign;
        } else if (is(*child, u"color")) {
            m_pXLSXColorSettings = XLSXColorSettings::Create(child);
            // A run's properties outlive their tree.
            if (detached) {
                Ref<XLSXColorSettings> own = XLSXColorSettings::Create(nullptr);
                own->Copy(m_pXLSXColorSettings.get());
                m_pXLSXColorSettings = std::move(own);
            }
            m_dwPresenceMask |= kColor;
        }
    }
}

// Returns the tag a setter writes to. An existing child is reused, so setting a value twice leaves
// one child; null tells the caller that there is only the field to change.
XMLTag* XLSXFontStyle::ValueTag(std::u16string_view local)
{
    XMLTag* element = GetXMLStyleTag();
    XLSXStyles* owner = Owner();
    if (!element || !owner)
        return nullptr;
    if (XMLTag* child = owner->FindChild(*element, local))
        return child;
    owner->MarkChanged();
    return element->CreateSubTag(owner->NameFor(local).get(), false);
}

void XLSXFontStyle::WriteVal(std::u16string_view local, std::u16string_view value)
{
    if (XMLTag* child = ValueTag(local))
        XLSXHelper::SetText(*child, u"val", value);
}

// Setup goes first in each setter: were the element parsed after the field was changed, the parse
// would overwrite the new value. An off flag is written as "0" instead of being removed, because a
// differential format needs to say "not bold" and an absent child says nothing.
#define KELMO_FONT_FLAG_SETTER(Name, field, bit, local)                                                                \
    void XLSXFontStyle::Set##Name(bool value)                                                                          \
    {                                                                                                                  \
        Setup();                                                                                                       \
        field = value;                                                                                                 \
        m_dwPresenceMask |= bit;                                                                                       \
        WriteVal(local, value ? u"1" : u"0");                                                                          \
    }

KELMO_FONT_FLAG_SETTER(Bold, m_bBold, kBold, u"b")
KELMO_FONT_FLAG_SETTER(Italic, m_bItalic, kItalic, u"i")
KELMO_FONT_FLAG_SETTER(Extend, m_bExtend, kExtend, u"extend")
KELMO_FONT_FLAG_SETTER(Condense, m_bCondense, kCondense, u"condense")
KELMO_FONT_FLAG_SETTER(Outline, m_bOutline, kOutline, u"outline")
KELMO_FONT_FLAG_SETTER(Shadow, m_bShadow, kShadow, u"shadow")
KELMO_FONT_FLAG_SETTER(Strike, m_bStrike, kStrike, u"strike")

#undef KELMO_FONT_FLAG_SETTER

void XLSXFontStyle::SetUnderline(int32_t code)
{
    Setup();
    m_eUnderline = code;
    m_dwPresenceMask |= kUnderline;
    // Codes 1 to 4 have a text in the table; 0 and all others are written as "none".
    WriteVal(u"u", code >= 1 && code <= 4 ? XLSXHelper::ValueOf(XLSXHelper::Underlines(), code) : u"none");
}

void XLSXFontStyle::SetFontName(const String* name)
{
    Setup();
    m_psFontName = name ? RefPtr<String>(String::Create(name->View())) : RefPtr<String>();
    m_dwPresenceMask |= kName;
    WriteVal(u"name", name ? name->View() : std::u16string_view());
    // Both calls go last and reset family and scheme to 2 with their bits clear. A caller that
    // wants to keep them has to set them after the name.
    ClearFamily();
    ClearScheme();
}

void XLSXFontStyle::SetFontSize(double points)
{
    Setup();
    m_dFontSize = points;
    m_dwPresenceMask |= kSize;
    if (XMLTag* child = ValueTag(u"sz"))
        XLSXHelper::SetReal(*child, u"val", points);
}

void XLSXFontStyle::SetFamily(uint32_t family)
{
    Setup();
    m_uiFamily = family;
    m_dwPresenceMask |= kFamily;
    if (XMLTag* child = ValueTag(u"family"))
        XLSXHelper::SetNumber(*child, u"val", family);
}

void XLSXFontStyle::SetScheme(int32_t code)
{
    Setup();
    m_eScheme = code;
    m_dwPresenceMask |= kScheme;
    WriteVal(u"scheme", code == 1 ? u"major" : code == 2 ? u"minor" : u"none");
}

void XLSXFontStyle::SetCharset(uint32_t charset)
{
    Setup();
    m_uiCharset = charset;
    m_dwPresenceMask |= kCharset;
    if (XMLTag* child = ValueTag(u"charset"))
        XLSXHelper::SetNumber(*child, u"val", charset);
}

void XLSXFontStyle::SetVertAlign(int32_t code)
{
    Setup();
    m_eVertAlign = code;
    m_dwPresenceMask |= kVertAlign;
    WriteVal(u"vertAlign", code == 2 ? u"superscript" : code == 1 ? u"subscript" : u"baseline");
}

// Resets to the default 2, the value a font without a "scheme" child has, so that Match treats the
// two alike. The child is looked up with FindChild, since ValueTag would create a missing one just
// to have it deleted.
void XLSXFontStyle::ClearScheme()
{
    Setup();
    m_eScheme = 2;
    m_dwPresenceMask &= ~kScheme;
    if (GetXMLStyleTag() && Owner()) {
        if (XMLTag* child = Owner()->FindChild(*GetXMLStyleTag(), u"scheme"))
            GetXMLStyleTag()->DeleteSubTag(child);
    }
}

void XLSXFontStyle::ClearFamily()
{
    Setup();
    m_uiFamily = 2;
    m_dwPresenceMask &= ~kFamily;
    if (GetXMLStyleTag() && Owner()) {
        if (XMLTag* child = Owner()->FindChild(*GetXMLStyleTag(), u"family"))
            GetXMLStyleTag()->DeleteSubTag(child);
    }
}

// Leaves the kColor bit as it is; SetRGBAColor, ApplyChange and the copy in XLSXStyles set it once
// they have filled the colour.
XLSXColorSettings* XLSXFontStyle::GetOrCreateColorSettings()
{
    Setup();
    if (m_pXLSXColorSettings)
        return m_pXLSXColorSettings.get();
    XMLTag* child = nullptr;
    if (GetXMLStyleTag() && Owner()) {
        child = GetXMLStyleTag()->CreateSubTag(Owner()->NameFor(u"color").get(), false);
        XLSXHelper::SetText(*child, u"theme", u"1");
        Owner()->MarkChanged();
    }
    m_pXLSXColorSettings = XLSXColorSettings::Create(child);
    return m_pXLSXColorSettings.get();
}

void XLSXFontStyle::SetRGBAColor(uint32_t rgba)
{
    XLSXColorSettings* color = GetOrCreateColorSettings();
    // Clearing first keeps the theme "1" of a newly made child from standing beside the RGB value.
    color->Clear();
    color->SetRGBA(rgba);
    m_dwPresenceMask |= kColor;
}

uint32_t XLSXFontStyle::GetRGBAColor()
{
    Setup();
    return m_pXLSXColorSettings ? m_pXLSXColorSettings->GetRGBA() : 0;
}

// Presence bits take no part: a stated "0" for bold equals a font that says nothing about bold.
bool XLSXFontStyle::Match(XLSXFontStyle* other)
{
    Setup();
    if (!other) {
        // These are the fields' initial values plus the name Calibri. A font without a name thus
        // doesn't match null, even with all else at its default.
        return !m_bBold && !m_bItalic && m_eUnderline == 0 && m_psFontName && m_psFontName->View() == u"Calibri"
            && m_dFontSize == 12.0 && m_eScheme == 2 && m_uiFamily == 2 && m_uiCharset == 0 && !m_bCondense
            && !m_bExtend && !m_bOutline && !m_bShadow && !m_bStrike && m_eVertAlign == 0 && !m_pXLSXColorSettings;
    }
    other->Setup();
    auto sameName = [](const String* a, const String* b) {
        std::u16string_view x = a ? a->View() : std::u16string_view();
        std::u16string_view y = b ? b->View() : std::u16string_view();
        return x == y;
    };
    if (m_bBold != other->m_bBold || m_bItalic != other->m_bItalic || m_eUnderline != other->m_eUnderline
        || !sameName(m_psFontName.get(), other->m_psFontName.get()) || m_dFontSize != other->m_dFontSize
        || m_eScheme != other->m_eScheme || m_uiFamily != other->m_uiFamily || m_uiCharset != other->m_uiCharset
        || m_bCondense != other->m_bCondense || m_bExtend != other->m_bExtend || m_bOutline != other->m_bOutline
        || m_bShadow != other->m_bShadow || m_bStrike != other->m_bStrike || m_eVertAlign != other->m_eVertAlign)
        return false;
    // The colour is asked from whichever side has one, so a colour object that matches null equals
    // no colour at all, in either direction.
    if (m_pXLSXColorSettings)
        return m_pXLSXColorSettings->Match(other->m_pXLSXColorSettings.get());
    return !other->m_pXLSXColorSettings || other->m_pXLSXColorSettings->Match(nullptr);
}

std::u16string XLSXFontStyle::MatchKey()
{
    Setup();
    std::u16string key;
    // One bit a flag, bold lowest: bold with strike gives 1 + 64 = 65.
    XLSXHelper::AppendKey(key,
        m_bBold | m_bItalic << 1 | m_bCondense << 2 | m_bExtend << 3 | m_bOutline << 4 | m_bShadow << 5
            | m_bStrike << 6);
    XLSXHelper::AppendKey(key, static_cast<uint32_t>(m_eUnderline));
    XLSXHelper::AppendKey(key, static_cast<uint32_t>(m_eScheme));
    XLSXHelper::AppendKey(key, m_uiFamily);
    XLSXHelper::AppendKey(key, m_uiCharset);
    XLSXHelper::AppendKey(key, static_cast<uint32_t>(m_eVertAlign));
    // Sizes equal as doubles (0 and -0 too) key alike.
    XLSXHelper::AppendKey(key, XLSXHelper::RealKey(m_dFontSize));
    XLSXHelper::AppendColorKey(key, m_pXLSXColorSettings.get());
    // The name has no fixed length and goes last, so its characters can't shift the fields before
    // it. A null name adds nothing, as an empty one does, in line with Match.
    if (m_psFontName)
        key += m_psFontName->View();
    return key;
}

void XLSXFontStyle::ApplyChange(XLSXFontStyle* other)
{
    if (!other)
        return;
    // Holds other for the whole call, as its values are read between writes to this font.
    Ref<XLSXFontStyle> protect(*other);
    other->Setup();
    Setup();
    uint32_t mask = other->m_dwPresenceMask;
    if (mask & kSize)
        SetFontSize(other->m_dFontSize);
    if ((mask & kColor) && other->m_pXLSXColorSettings) {
        GetOrCreateColorSettings()->Copy(other->m_pXLSXColorSettings.get());
        m_dwPresenceMask |= kColor;
    }
    // The name has to come before family and scheme: SetFontName clears both, and the two steps
    // below then restore those that other states.
    if (mask & kName)
        SetFontName(other->m_psFontName.get());
    if (mask & kFamily)
        SetFamily(other->m_uiFamily);
    if (mask & kScheme)
        SetScheme(other->m_eScheme);
    if (mask & kBold)
        SetBold(other->m_bBold);
    if (mask & kItalic)
        SetItalic(other->m_bItalic);
    if (mask & kUnderline)
        SetUnderline(other->m_eUnderline);
    if (mask & kVertAlign)
        SetVertAlign(other->m_eVertAlign);
    if (mask & kCharset)
        SetCharset(other->m_uiCharset);
    if (mask & kCondense)
        SetCondense(other->m_bCondense);
    if (mask & kExtend)
        SetExtend(other->m_bExtend);
    if (mask & kOutline)
        SetOutline(other->m_bOutline);
    if (mask & kShadow)
        SetShadow(other->m_bShadow);
    if (mask & kStrike)
        SetStrike(other->m_bStrike);
}

} // namespace kelmo
