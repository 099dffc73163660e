/*
 * Reads the children of a run's properties element into cached tag pointers and values, and writes
 * setter changes back into the part's XML tree. Setup_ runs DoSetup, which walks the element and
 * records each child it recognises; most getters then answer from those fields, while the font
 * size is parsed on first request. Setters update the kept value first, then go through
 * EnsureChild or RemoveChild, which create or drop the element and keep the held pointer in step.
 * The held pointers double as the "present" state, so a tag must not be deleted without clearing
 * its field. ModifyCharacterStyle drives the single setters from a bit mask, and their order
 * matters for the underline and its colour.
 */
#include "Engine/DOCX/DOCXRunProperties.h"

#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/OpenXML/OpenXMLHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

namespace kelmo {

namespace {

// The children of "w:rPr" in schema order.
constexpr std::u16string_view kRunPropertiesOrder[]
    = { u"rStyle", u"rFonts", u"b", u"bCs", u"i", u"iCs", u"caps", u"smallCaps", u"strike", u"dstrike", u"outline",
          u"shadow", u"emboss", u"imprint", u"noProof", u"snapToGrid", u"vanish", u"webHidden", u"color", u"spacing",
          u"w", u"kern", u"position", u"sz", u"szCs", u"highlight", u"u", u"effect", u"bdr", u"shd", u"fitText",
          u"vertAlign", u"rtl", u"cs", u"em", u"lang", u"eastAsianLayout", u"specVanish", u"oMath", u"rPrChange" };

// Reads at most two hex digits, so the result fits in a byte: "BF" gives 11 * 16 + 15 = 191. Null
// text gives 0, and parsing stops at the first character that is not a hex digit, so "7" and "7x"
// both give 7.
uint8_t Hex8(const String* text)
{
    if (!text)
        return 0;
    uint32_t value = 0;
    for (char16_t unit : text->View().substr(0, 2)) {
        int digit = unit >= u'0' && unit <= u'9' ? unit - u'0'
            : unit >= u'a' && unit <= u'f'       ? unit - u'a' + 10
            : unit >= u'A' && unit <= u'F'       ? unit - u'A' + 10
                                                 : -1;
        if (digit < 0)
            break;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return static_cast<uint8_t>(value);
}

// "RRGGBB" as engine RGBA, opaque; false when it is not six hex digits.
bool ParseColor(std::u16string_view text, uint32_t& color)
{
    if (text.size() != 6)
        return false;
    uint32_t value = 0;
    for (char16_t unit : text) {
        int digit = unit >= u'0' && unit <= u'9' ? unit - u'0'
            : unit >= u'a' && unit <= u'f'       ? unit - u'a' + 10
            : unit >= u'A' && unit <= u'F'       ? unit - u'A' + 10
                                                 : -1;
        if (digit < 0)
            return false;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    // Six digits fill 24 bits, so the shift loses nothing and leaves the low byte for alpha:
    // "FF8000" becomes 0xFF8000FF. On the failure paths color is not written, so the caller's
    // earlier value stands.
    color = (value << 8) | 0xFF;
    return true;
}

} // namespace

// Base ---------------------------------------------------------------------------

void DOCXPropertiesBase::Setup_(bool force)
{
    if (!m_bSetup || force)
        DoSetup();
    // Set even when DoSetup found no properties element. An element created later by a setter is
    // therefore not read back unless the caller forces it; the setters keep the fields current
    // themselves.
    m_bSetup = true;
}

// A missing val means on, so a bare "b" element is bold; only a val that is present goes through
// the on/off parser.
bool DOCXPropertiesBase::OnOff(const XMLTag* tag) const
{
    RefPtr<String> value = Val(tag);
    return !value || OpenXMLHelper::BoolFromString(value.get());
}

int32_t DOCXPropertiesBase::GetRTL() const
{
    if (!m_pXMLRTLTag)
        return -1;
    RefPtr<String> value = Val(m_pXMLRTLTag);
    return value && value->View() == u"0" ? 0 : 1;
}

void DOCXPropertiesBase::SetRTL(int32_t state)
{
    if (!SetupXMLPropertiesTag() || !m_pPart)
        return;
    if (state == -1) {
        RemoveChild(m_pXMLRTLTag);
        return;
    }
    XMLTag* bidi = EnsureChild(m_pXMLRTLTag, u"bidi");
    // An element without val already means on, so state 1 strips any earlier "0" instead of
    // writing a value. Other states store "0", which is the one value GetRTL reports as 0.
    if (state == 1)
        m_pPart->RemoveAttribute(bidi, u"val");
    else
        m_pPart->SetAttribute(bidi, u"val", KSTR("0"));
}

bool DOCXPropertiesBase::CreatePropertiesTagInOwner(std::u16string_view local)
{
    if (m_pXMLPropertiesTag)
        return true;
    if (!m_pPart || !m_pOwnerTag)
        return false;
    // Index 0 puts the element ahead of the owner's existing content, since WordprocessingML
    // expects a run's properties before its text. A null owner, as for a style or the document
    // defaults, fails above, and the setters then have no element to write to.
    m_pXMLPropertiesTag = m_pPart->CreateChild(m_pOwnerTag, local, 0);
    return m_pXMLPropertiesTag != nullptr;
}

// held is a reference to the caller's pointer, so a newly made element is remembered and the next
// call returns it instead of adding a duplicate. The properties element itself is made on demand
// here. In DOCXRunProperties a non-null result implies a part, because tags are held only after a
// NameIs match or a creation here; the setters dereference m_pPart on that basis.
XMLTag* DOCXPropertiesBase::EnsureChild(XMLTag*& held, std::u16string_view local)
{
    if (held)
        return held;
    if (!SetupXMLPropertiesTag() || !m_pPart)
        return nullptr;
    // The order list decides the position: adding "b" to properties that hold "rFonts" and "sz"
    // places it between the two.
    held = m_pPart->CreateOrderedChild(m_pXMLPropertiesTag, local, ChildOrder());
    return held;
}

void DOCXPropertiesBase::RemoveChild(XMLTag*& held)
{
    if (held && m_pPart && m_pXMLPropertiesTag)
        m_pPart->DeleteChild(m_pXMLPropertiesTag, held);
    // Cleared even when nothing was deleted, because the getters take a non-null pointer to mean
    // that the property is present.
    held = nullptr;
}

// Border line ---------------------------------------------------------------------

void DOCXBorderLineProperty::DoSetup()
{
    if (m_bSetup || !m_pPart || !m_pXMLBorderLineTag)
        return;
    // Set before reading, so later calls return at the top and the values are those of the first
    // read. Unlike Setup_, this method has no way to force a second read.
    m_bSetup = true;
    const XMLTag* tag = m_pXMLBorderLineTag;
    m_psStyle = m_pPart->GetAttribute(tag, u"val");
    m_psColor = m_pPart->GetAttribute(tag, u"color");
    RefPtr<String> shadow = m_pPart->GetAttribute(tag, u"shadow");
    // A missing attribute means off here, the opposite of OnOff, where an element without val
    // means on. The frame attribute follows the same rule.
    m_bShadow = shadow && OpenXMLHelper::BoolFromString(shadow.get());
    RefPtr<String> frame = m_pPart->GetAttribute(tag, u"frame");
    m_bFrame = frame && OpenXMLHelper::BoolFromString(frame.get());
    m_ulThickness = DOCXHelper::LeadingUnsigned(m_pPart->GetAttribute(tag, u"sz").get());
    m_ulSpace = DOCXHelper::LeadingUnsigned(m_pPart->GetAttribute(tag, u"space").get());
    m_psThemeColor = m_pPart->GetAttribute(tag, u"themeColor");
    m_ThemeTint = Hex8(m_pPart->GetAttribute(tag, u"themeTint").get());
    m_ThemeShade = Hex8(m_pPart->GetAttribute(tag, u"themeShade").get());
}

int32_t DOCXBorderLineProperty::GetStyle() const
{
    return DOCXHelper::GetDOCXBorderLineStyleFromBorderLineString(m_psStyle.get());
}

// Run properties ---------------------------------------------------------------------

std::span<const std::u16string_view> DOCXRunProperties::ChildOrder() const
{
    return kRunPropertiesOrder;
}

// Called through EnsureChild, so "rPr" appears in the tree only once a setter needs it; reading a
// run without properties adds nothing.
bool DOCXRunProperties::SetupXMLPropertiesTag()
{
    return CreatePropertiesTagInOwner(u"rPr");
}

// Narrower than the base version: an "rPr" that is empty, or that holds only children outside this
// list such as "rStyle" or "rtl", counts as having no properties.
bool DOCXRunProperties::HasProperties() const
{
    return m_pXMLFontsTag || m_pXMLSzTag || m_pXMLSzCsTag || m_pXMLBoldTag || m_pXMLItalicTag || m_pXMLUnderlineTag
        || m_pXMLColorTag || m_pXMLHighlightTag || m_pXMLShadingTag || m_pXMLNoProofTag || m_pXMLSuperSubScriptTag
        || m_pXMLStrikethroughTag || m_pXMLDoubleStrikethroughTag || m_pXMLCapsTag || m_pXMLSmallCapsTag
        || m_pXMLHiddenTag || m_pXMLBorderLineTag;
}

void DOCXRunProperties::DoSetup()
{
    if (!m_pXMLPropertiesTag || !m_pPart)
        return;
    // Each match overwrites its fields, so when a child name occurs twice the last one wins.
    // Children that match no branch are skipped and stay in the tree untouched.
    for (uint32_t i = 0, count = m_pXMLPropertiesTag->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = m_pXMLPropertiesTag->GetSubTag(i);
        if (NameIs(*child, u"rFonts")) {
            m_pXMLFontsTag = child;
            m_psFont = m_pPart->GetAttribute(child, u"ascii");
            m_useThemeBodyFont = m_useThemeHeadingFont = false;
            // A literal ascii name takes precedence. The theme attribute is consulted only when
            // that name is missing or empty, and only its prefix counts: "minorHAnsi" selects the
            // body font, "majorHAnsi" the heading font. m_psFont is null in the theme case, so
            // callers need the two flags as well.
            if (!m_psFont || m_psFont->IsEmpty()) {
                m_psFont = nullptr;
                RefPtr<String> theme = m_pPart->GetAttribute(child, u"asciiTheme");
                if (theme && theme->View().starts_with(u"minor"))
                    m_useThemeBodyFont = true;
                else if (theme && theme->View().starts_with(u"major"))
                    m_useThemeHeadingFont = true;
            }
        } else if (NameIs(*child, u"sz")) {
            m_pXMLSzTag = child;
            // Marks the size as unread. GetFontSize parses it on first use, and a forced re-read
            // discards the earlier result this way.
            m_b3FontSizeSetup = -1;
        } else if (NameIs(*child, u"szCs"))
            m_pXMLSzCsTag = child;
        else if (NameIs(*child, u"b")) {
            m_pXMLBoldTag = child;
            m_bBold = OnOff(child);
        } else if (NameIs(*child, u"i")) {
            m_pXMLItalicTag = child;
            m_bItalic = OnOff(child);
        } else if (NameIs(*child, u"u")) {
            m_pXMLUnderlineTag = child;
            m_psUnderline = Val(child);
            m_psUnderlineColor = m_pPart->GetAttribute(child, u"color");
        } else if (NameIs(*child, u"color")) {
            m_pXMLColorTag = child;
            m_psColor = Val(child);
        } else if (NameIs(*child, u"highlight")) {
            m_pXMLHighlightTag = child;
            m_psHighlight = Val(child);
        } else if (NameIs(*child, u"shd"))
            m_pXMLShadingTag = child;
        else if (NameIs(*child, u"noProof")) {
            m_pXMLNoProofTag = child;
            m_bNoProof = true;
        } else if (NameIs(*child, u"vertAlign")) {
            m_pXMLSuperSubScriptTag = child;
            m_psSuperSubscript = Val(child);
        } else if (NameIs(*child, u"strike")) {
            m_pXMLStrikethroughTag = child;
            m_bStrikethrough = OnOff(child);
        } else if (NameIs(*child, u"dstrike")) {
            m_pXMLDoubleStrikethroughTag = child;
            m_bDoubleStrikethrough = OnOff(child);
        } else if (NameIs(*child, u"caps")) {
            m_pXMLCapsTag = child;
            m_bCaps = OnOff(child);
        } else if (NameIs(*child, u"smallCaps")) {
            m_pXMLSmallCapsTag = child;
            m_bSmallCaps = OnOff(child);
        } else if (NameIs(*child, u"vanish")) {
            m_pXMLHiddenTag = child;
            m_bHidden = OnOff(child);
        } else if (NameIs(*child, u"bdr")) {
            m_pXMLBorderLineTag = child;
            // The border object borrows the part and the element, so both must outlive its use. It
            // is read at once, since its getters do not trigger a read.
            m_BorderLineProperty = DOCXBorderLineProperty::Create(m_pPart, child);
            m_BorderLineProperty->DoSetup();
        } else if (NameIs(*child, u"rStyle"))
            m_psCharacterStyle = Val(child);
    }
}

// m_b3FontSizeSetup has three states: -1 not parsed yet, 0 no size, 1 size known. The file stores
// half-points, so "21" yields 10.5. The method is not const because the first call caches the
// result; SetFontSize writes the same cache, so a size just set is returned without parsing the
// tree.
double DOCXRunProperties::GetFontSize(bool* present)
{
    if (m_b3FontSizeSetup < 0) {
        RefPtr<String> value = m_pXMLSzTag ? Val(m_pXMLSzTag) : nullptr;
        m_b3FontSizeSetup = value ? 1 : 0;
        if (value)
            m_fontSize_ = OpenXMLHelper::NumberFromString(value.get()) * 0.5;
    }
    if (present)
        *present = m_b3FontSizeSetup == 1;
    return m_fontSize_;
}

bool DOCXRunProperties::GetDoubleStrikethrough(bool* present) const
{
    // A single strike that is on hides the double one: with both on, this reports present and
    // false, so a caller sees just one kind. A "strike" that is present but off does not
    // interfere, and "dstrike" is then reported as it stands.
    if (m_pXMLStrikethroughTag && m_bStrikethrough) {
        if (present)
            *present = true;
        return false;
    }
    return Flag(m_pXMLDoubleStrikethroughTag, m_bDoubleStrikethrough, present);
}

int32_t DOCXRunProperties::GetUnderlineStyle(bool* present) const
{
    if (!present)
        return 0;
    *present = m_pXMLUnderlineTag != nullptr;
    // The stored string is translated on each call, so a change made by SetUnderlineStyle shows
    // without a new read. Zero also stands for an absent element, which is why present is needed
    // to tell the cases apart.
    return m_pXMLUnderlineTag ? DOCXHelper::GetDOCXUnderlineStyleFromUnderlineString(m_psUnderline.get()) : 0;
}

int32_t DOCXRunProperties::GetSuperSubscript(bool* present) const
{
    if (!present)
        return 0;
    *present = m_pXMLSuperSubScriptTag != nullptr;
    return m_pXMLSuperSubScriptTag
        ? DOCXHelper::GetDOCXSuperSubscriptStyleFromSuperSubscriptString(m_psSuperSubscript.get())
        : 0;
}

bool DOCXRunProperties::GetShadingColor_(uint32_t* color) const
{
    if (!m_pXMLShadingTag)
        return false;
    RefPtr<String> fill = m_pPart->GetAttribute(m_pXMLShadingTag, u"fill");
    uint32_t value = 0xFFFFFF00;
    // The fallback is assigned again for "auto", a missing fill and text that does not parse, so
    // all three give white with alpha 0. A fill of "D9D9D9" gives 0xD9D9D9FF. The method still
    // returns true for them, because the return value reports only that "shd" exists.
    if (!fill || fill->View() == u"auto" || !ParseColor(fill->View(), value))
        value = 0xFFFFFF00;
    if (color)
        *color = value;
    return true;
}

DOCXBorderLineProperty* DOCXRunProperties::GetBorderLineProperty(bool* present) const
{
    if (present)
        *present = m_pXMLBorderLineTag != nullptr;
    // Null when no "bdr" child was read.
    return m_BorderLineProperty.get();
}

// Null removes the whole "rFonts" element, including any attributes for other scripts. A name
// replaces only the ascii and hAnsi slots and leaves the other scripts' fonts alone.
void DOCXRunProperties::SetFont(const String* name)
{
    m_useThemeBodyFont = m_useThemeHeadingFont = false;
    m_psFont = name ? String::Create(name->View()) : RefPtr<String>();
    if (!name) {
        RemoveChild(m_pXMLFontsTag);
        return;
    }
    if (XMLTag* fonts = EnsureChild(m_pXMLFontsTag, u"rFonts")) {
        m_pPart->SetAttribute(fonts, u"ascii", name);
        m_pPart->SetAttribute(fonts, u"hAnsi", name);
        // Theme attributes take precedence over literal names in WordprocessingML, so one left
        // behind would hide the new font.
        m_pPart->RemoveAttribute(fonts, u"asciiTheme");
        m_pPart->RemoveAttribute(fonts, u"hAnsiTheme");
    }
}

// The mirror of SetFont: the literal names go and the theme attributes come in. The values written
// start with "minor" or "major", the prefixes DoSetup tests, so the choice survives saving and
// reading.
void DOCXRunProperties::SetThemeFont(bool body)
{
    m_psFont = nullptr;
    m_useThemeBodyFont = body;
    m_useThemeHeadingFont = !body;
    if (XMLTag* fonts = EnsureChild(m_pXMLFontsTag, u"rFonts")) {
        m_pPart->RemoveAttribute(fonts, u"ascii");
        m_pPart->RemoveAttribute(fonts, u"hAnsi");
        String* theme = body ? KSTR("minorHAnsi") : KSTR("majorHAnsi");
        m_pPart->SetAttribute(fonts, u"asciiTheme", theme);
        m_pPart->SetAttribute(fonts, u"hAnsiTheme", theme);
    }
}

void DOCXRunProperties::SetUseThemeBodyFont()
{
    SetThemeFont(true);
}

void DOCXRunProperties::SetUseThemeHeadingFont()
{
    SetThemeFont(false);
}

void DOCXRunProperties::SetFontSize(double points)
{
    m_fontSize_ = points;
    m_b3FontSizeSetup = points != 0 ? 1 : 0;
    // Zero is the request to clear the size; a value that is not finite removes the elements too,
    // as it has no half-point form.
    if (points == 0 || !std::isfinite(points)) {
        RemoveChild(m_pXMLSzTag);
        RemoveChild(m_pXMLSzCsTag);
        return;
    }
    // Stored sizes are whole half-points, rounded toward zero: 10.5 writes "21", while 10.3 gives
    // 20.6 and writes "20". The kept value stays 10.3 until the element is read again.
    double halfPoints = std::trunc(points * 2);
    // Converting a double outside the int32_t range is undefined behaviour, so the clamp must come
    // before the cast.
    halfPoints = std::clamp(halfPoints, -2147483648.0, 2147483647.0);
    Ref<String> text = OpenXMLHelper::StringFromNumber(static_cast<int32_t>(halfPoints));
    if (XMLTag* size = EnsureChild(m_pXMLSzTag, u"sz"))
        m_pPart->SetAttribute(size, u"val", text.get());
    if (XMLTag* size = EnsureChild(m_pXMLSzCsTag, u"szCs"))
        m_pPart->SetAttribute(size, u"val", text.get());
}

// There are three outcomes. On writes the element without val, off with explicitOff writes
// val="0", and plain off removes the element so that an inherited value applies again. For bold
// these are a bare "b", a "b" with val "0", and no "b". Removing val in the on case matters when
// the held element previously said "0".
void DOCXRunProperties::SetOnOff(XMLTag*& held, bool& value, std::u16string_view local, bool flag, bool explicitOff)
{
    value = flag;
    if (!flag && !explicitOff) {
        RemoveChild(held);
        return;
    }
    XMLTag* tag = EnsureChild(held, local);
    if (tag && flag)
        m_pPart->RemoveAttribute(tag, u"val");
    else if (tag)
        m_pPart->SetAttribute(tag, u"val", KSTR("0"));
}

void DOCXRunProperties::SetBold(bool flag, bool explicitOff)
{
    SetOnOff(m_pXMLBoldTag, m_bBold, u"b", flag, explicitOff);
}

void DOCXRunProperties::SetItalic(bool flag, bool explicitOff)
{
    SetOnOff(m_pXMLItalicTag, m_bItalic, u"i", flag, explicitOff);
}

void DOCXRunProperties::SetUnderlineStyle(int32_t style)
{
    String* text = DOCXHelper::GetUnderlineStringFromDOCXUnderlineStyle(style);
    m_psUnderline = text;
    // Null text means the style has no underline to write. The kept colour is dropped too, because
    // it lives as an attribute on the element being removed.
    if (!text) {
        m_psUnderlineColor = nullptr;
        RemoveChild(m_pXMLUnderlineTag);
        return;
    }
    if (XMLTag* underline = EnsureChild(m_pXMLUnderlineTag, u"u"))
        m_pPart->SetAttribute(underline, u"val", text);
}

void DOCXRunProperties::SetUnderlineColor(const String* color)
{
    // The colour has no element of its own, so without an underline the call does nothing and
    // keeps nothing. A null color removes the attribute and leaves the underline in place.
    if (!m_pXMLUnderlineTag)
        return;
    m_psUnderlineColor = color ? String::Create(color->View()) : RefPtr<String>();
    m_pPart->SetAttribute(m_pXMLUnderlineTag, u"color", color);
}

void DOCXRunProperties::SetColor(const String* color)
{
    m_psColor = color ? String::Create(color->View()) : RefPtr<String>();
    if (!color) {
        RemoveChild(m_pXMLColorTag);
        return;
    }
    if (XMLTag* tag = EnsureChild(m_pXMLColorTag, u"color"))
        m_pPart->SetAttribute(tag, u"val", color);
}

void DOCXRunProperties::SetHighlight(const String* name)
{
    m_psHighlight = name ? String::Create(name->View()) : RefPtr<String>();
    if (!name) {
        RemoveChild(m_pXMLHighlightTag);
        return;
    }
    if (XMLTag* tag = EnsureChild(m_pXMLHighlightTag, u"highlight"))
        m_pPart->SetAttribute(tag, u"val", name);
}

void DOCXRunProperties::SetNoProof(bool flag)
{
    m_bNoProof = flag;
    if (!flag)
        RemoveChild(m_pXMLNoProofTag);
    else
        EnsureChild(m_pXMLNoProofTag, u"noProof");
}

void DOCXRunProperties::SetRunRTL(bool flag)
{
    if (!SetupXMLPropertiesTag() || !m_pPart)
        return;
    // DoSetup holds no pointer for "rtl", so it is looked up on each call, and the properties
    // element must exist before the search. The local pointer serves as the held reference for the
    // two helpers. This is the run's own direction, separate from the "bidi" element that SetRTL
    // handles.
    XMLTag* rtl = m_pPart->Find(m_pXMLPropertiesTag, u"rtl");
    if (!flag)
        RemoveChild(rtl);
    else
        EnsureChild(rtl, u"rtl");
}

void DOCXRunProperties::SetStrikethroughStyle(int32_t style)
{
    // The two strikes exclude each other: one goes when the other is set.
    SetOnOff(m_pXMLStrikethroughTag, m_bStrikethrough, u"strike", style == 1);
    // Style 2 removes "strike" and writes "dstrike"; style 0 matches neither comparison and
    // removes both.
    SetOnOff(m_pXMLDoubleStrikethroughTag, m_bDoubleStrikethrough, u"dstrike", style == 2);
}

void DOCXRunProperties::SetCapsStyle(int32_t style)
{
    // Works like the strikes: each call matches one style number, so choosing all capitals (2)
    // removes "smallCaps" before "caps" is written.
    SetOnOff(m_pXMLSmallCapsTag, m_bSmallCaps, u"smallCaps", style == 1);
    SetOnOff(m_pXMLCapsTag, m_bCaps, u"caps", style == 2);
}

void DOCXRunProperties::SetHidden(bool flag)
{
    SetOnOff(m_pXMLHiddenTag, m_bHidden, u"vanish", flag);
}

void DOCXRunProperties::SetSuperSubscript(int32_t style)
{
    std::u16string_view name = style == 1 ? u"superscript" : style == 2 ? u"subscript" : u"";
    // An empty name removes the element instead of writing a value, so the run states no alignment
    // of its own.
    if (name.empty()) {
        m_psSuperSubscript = nullptr;
        RemoveChild(m_pXMLSuperSubScriptTag);
        return;
    }
    Ref<String> text = String::Create(name);
    m_psSuperSubscript = text.get();
    if (XMLTag* tag = EnsureChild(m_pXMLSuperSubScriptTag, u"vertAlign"))
        m_pPart->SetAttribute(tag, u"val", text.get());
}

// Each group follows one pattern: a set bit writes the field, a clear bit leaves it alone or, with
// replace, clears it. Mask 0x21 without replace changes just size and bold. A null style counts as
// mask 0, so with replace it clears every group, and style is dereferenced only under a set bit.
// The character style reference, shading, border and noProof are not touched in either mode.
void DOCXRunProperties::ModifyCharacterStyle(const DOCXCharacterStyleValues* style, bool replace)
{
    const uint32_t mask = style ? style->mask : 0;
    if (mask & 0x40) {
        // The body theme font wins over the heading one, and either wins over fontName. A null
        // fontName under a set bit removes the font element.
        if (style->useThemeBodyFont)
            SetUseThemeBodyFont();
        else if (style->useThemeHeadingFont)
            SetUseThemeHeadingFont();
        else
            SetFont(style->fontName.get());
    } else if (replace)
        SetFont(nullptr);
    if (mask & 0x20)
        SetFontSize(style->fontSize);
    else if (replace)
        SetFontSize(0);
    if (mask & 0x08)
        SetColor(DOCXHelper::ColorStringFromColor(style->textColor).get());
    else if (replace)
        SetColor(nullptr);
    if (mask & 0x10)
        SetHighlight(DOCXHelper::HighlightNameFromColor(style->highlightColor));
    else if (replace)
        SetHighlight(nullptr);
    if (mask & 0x04)
        SetUnderlineStyle(style->underline);
    else if (replace)
        SetUnderlineStyle(0);
    // Must follow the underline step, because SetUnderlineColor needs the "u" element to exist.
    // With replace and only 0x200 set, the step above has removed the underline, so the colour is
    // not written.
    if (mask & 0x200)
        SetUnderlineColor(DOCXHelper::ColorStringFromColor(style->underlineColor).get());
    else if (replace)
        SetUnderlineColor(nullptr);
    // An "off" the run states itself is written as such: it overrides a
    // style that turns the trait on.
    if (mask & 0x01)
        SetBold(style->bold, true);
    else if (replace)
        SetBold(false);
    if (mask & 0x02)
        SetItalic(style->italic, true);
    else if (replace)
        SetItalic(false);
    if (mask & 0x80)
        SetStrikethroughStyle(style->strike);
    else if (replace)
        SetStrikethroughStyle(0);
    if (mask & 0x400)
        SetCapsStyle(style->caps);
    else if (replace)
        SetCapsStyle(0);
    if (mask & 0x800)
        SetHidden(style->hidden);
    else if (replace)
        SetHidden(false);
    if (mask & 0x100)
        SetSuperSubscript(style->superSubscript);
    else if (replace)
        SetSuperSubscript(0);
}

} // namespace kelmo
