/*
 * Parses the colour attributes of an element into fields and a presence mask, and writes each edit
 * back to the element. Every setter runs Setup first, then updates field, mask bit and attribute
 * together, so the three stay in step. A detached colour takes the same path and skips the
 * attribute. Copy is built from Clear and the setters, while Match looks at values alone.
 */
#include "Engine/XLSX/Styles/XLSXColorSettings.h"

#include "Engine/XLSX/XLSXHelper.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

#include <cstdio>

namespace kelmo {

namespace {

// Six or eight hexadecimal digits; the colour as opaque RGBA.
bool ParseRGBText(std::u16string_view text, uint32_t* rgba)
{
    // On any failure *rgba is left untouched, so a malformed attribute leaves the colour at its
    // earlier value and its presence bit clear.
    if (text.size() != 6 && text.size() != 8)
        return false;
    uint32_t value = 0;
    for (char16_t c : text) {
        uint32_t digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        // Eight digits fill the 32 bits exactly. The mask below then drops a leading alpha pair,
        // so "FF8000" and "00FF8000" both end as 0xFF8000FF.
        value = value << 4 | digit;
    }
    *rgba = (value & 0xFFFFFF) << 8 | 0xFF;
    return true;
}

} // namespace

void XLSXColorSettings::Setup()
{
    // The constructor marks a detached colour as set up, so the tag dereferenced below is not
    // null.
    if (m_bSetup)
        return;
    m_bSetup = true;
    const XMLTag& tag = *m_pXMLStyleTag;
    int32_t automatic = XLSXHelper::TriState(tag, u"auto");
    if (automatic >= 0) {
        m_bAuto = automatic == 1;
        m_dwPresenceMask |= kAuto;
    }
    bool present = false;
    m_uiIndexed = XLSXHelper::UInt32(tag, u"indexed", kDefaultIndexed, &present);
    if (present)
        m_dwPresenceMask |= kIndexed;
    m_uiTheme = XLSXHelper::UInt32(tag, u"theme", kDefaultTheme, &present);
    if (present)
        m_dwPresenceMask |= kTheme;
    if (ParseRGBText(XLSXXMLHelper::RawValue(tag, u"rgb"), &m_rgbaColor))
        m_dwPresenceMask |= kRGB;
    double tint = XLSXHelper::Real(tag, u"tint", 0, &present);
    // The clamp changes only the field: a tint of 1.5 reads as 1 while the attribute keeps its
    // text.
    if (present) {
        // A tint lightens or darkens by at most the whole way.
        m_dTint = tint < -1 ? -1 : tint > 1 ? 1 : tint;
        m_dwPresenceMask |= kTint;
    }
}

void XLSXColorSettings::SetAuto(bool value)
{
    // Parsing first means that no later Setup rereads the element over the fields set here; the
    // other setters rely on the same order.
    Setup();
    m_bAuto = value;
    m_dwPresenceMask |= kAuto;
    if (m_pXMLStyleTag)
        XLSXHelper::SetText(*m_pXMLStyleTag, u"auto", value ? u"1" : u"0");
}

void XLSXColorSettings::SetIndexed(uint32_t index)
{
    Setup();
    m_uiIndexed = index;
    m_dwPresenceMask |= kIndexed;
    if (m_pXMLStyleTag)
        XLSXHelper::SetNumber(*m_pXMLStyleTag, u"indexed", index);
}

void XLSXColorSettings::SetRGBA(uint32_t rgba)
{
    Setup();
    m_rgbaColor = rgba;
    m_dwPresenceMask |= kRGB;
    if (m_pXMLStyleTag) {
        char text[9];
        // Moves alpha from the lowest byte to the highest: 0xFF8000FF becomes "FFFF8000". The
        // buffer holds eight digits and the terminator, which is not copied into the value.
        std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>((rgba >> 8) | (rgba << 24)));
        std::u16string value(text, text + 8);
        XLSXHelper::SetText(*m_pXMLStyleTag, u"rgb", value);
    }
}

void XLSXColorSettings::SetTheme(uint32_t theme)
{
    Setup();
    m_uiTheme = theme;
    m_dwPresenceMask |= kTheme;
    if (m_pXMLStyleTag)
        XLSXHelper::SetNumber(*m_pXMLStyleTag, u"theme", theme);
}

void XLSXColorSettings::SetTint(double tint)
{
    Setup();
    m_dTint = tint;
    m_dwPresenceMask |= kTint;
    if (m_pXMLStyleTag)
        XLSXHelper::SetReal(*m_pXMLStyleTag, u"tint", tint);
}

void XLSXColorSettings::Clear()
{
    Setup();
    m_bAuto = false;
    m_uiIndexed = kDefaultIndexed;
    m_rgbaColor = 0;
    m_uiTheme = kDefaultTheme;
    m_dTint = 0;
    m_dwPresenceMask = 0;
    if (m_pXMLStyleTag) {
        for (std::u16string_view name : { u"auto", u"indexed", u"rgb", u"theme", u"tint" })
            XLSXHelper::Remove(*m_pXMLStyleTag, name);
    }
}

void XLSXColorSettings::Copy(XLSXColorSettings* other)
{
    if (!other)
        return;
    Ref<XLSXColorSettings> protect(*other);
    other->Setup();
    // Clearing first drops items the other lacks: a theme colour that receives an rgb one loses
    // its theme attribute as well as its mask bit.
    Clear();
    if (other->m_dwPresenceMask & kAuto)
        SetAuto(other->m_bAuto);
    if (other->m_dwPresenceMask & kIndexed)
        SetIndexed(other->m_uiIndexed);
    if (other->m_dwPresenceMask & kRGB)
        SetRGBA(other->m_rgbaColor);
    if (other->m_dwPresenceMask & kTheme)
        SetTheme(other->m_uiTheme);
    if (other->m_dwPresenceMask & kTint)
        SetTint(other->m_dTint);
}

// Since presence is ignored, an element with indexed="64" matches one without attributes, and also
// matches null. Tints are compared exactly, with no tolerance.
bool XLSXColorSettings::Match(XLSXColorSettings* other)
{
    Setup();
    if (!other)
        return !m_bAuto && m_uiIndexed == kDefaultIndexed && m_rgbaColor == 0 && m_uiTheme == kDefaultTheme
            && m_dTint == 0;
    other->Setup();
    return m_bAuto == other->m_bAuto && m_uiIndexed == other->m_uiIndexed && m_rgbaColor == other->m_rgbaColor
        && m_uiTheme == other->m_uiTheme && m_dTint == other->m_dTint;
}

} // namespace kelmo
