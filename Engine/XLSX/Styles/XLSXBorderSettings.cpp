/*
 * Holds the line style and colour of one border side, either bound to an XML element or detached.
 * On a bound side, style changes and copied colours go through to the element, while a detached
 * side keeps them in its fields alone. Match and MatchKey follow the same rule that colour does
 * not count when the style is 0.
 */
#include "Engine/XLSX/Styles/XLSXBorderSettings.h"

#include "Engine/Spreadsheet/Formats/CellBorderFormat.h"
#include "Engine/XLSX/XLSXHelper.h"
#include "Engine/XLSX/Styles/XLSXStyles.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

namespace kelmo {

// The result has no element, and its colour is created without one as well, so it can serve as a
// source for Match or Copy.
Ref<XLSXBorderSettings> XLSXBorderSettings::Create(const CellBorderLineInfo& line)
{
    Ref<XLSXBorderSettings> side = Create();
    side->m_eStyle = XLSXHelper::BorderTypeToXLSXBorderStyleType(line.GetBorderStyle());
    side->m_pXLSXColorSettings = XLSXColorSettings::Create(nullptr);
    if (line.GetBorderColorIsAuto())
        side->m_pXLSXColorSettings->SetAuto(true);
    else
        side->m_pXLSXColorSettings->SetRGBA(line.GetBorderColor_());
    return side;
}

void XLSXBorderSettings::Setup()
{
    if (!m_pXMLStyleTag)
        return;
    std::u16string_view style = XLSXXMLHelper::RawValue(*m_pXMLStyleTag, u"style");
    // A missing or empty style reads as 0; an unknown word leaves the code as it was.
    int32_t code = style.empty() ? 0 : XLSXHelper::CodeOf(XLSXHelper::BorderStyles(), style);
    if (code >= 0)
        m_eStyle = code;
    XMLTag* color = m_pStyles ? m_pStyles->FindChild(*m_pXMLStyleTag, u"color") : nullptr;
    m_pXLSXColorSettings = XLSXColorSettings::Create(color);
    if (!color)
        m_pXLSXColorSettings->SetAuto(true);
}

void XLSXBorderSettings::SetStyle(int32_t code)
{
    m_eStyle = code;
    if (!m_pXMLStyleTag)
        return;
    // Style 0 is written by leaving the attribute out, which Setup reads back as 0.
    if (code >= 1 && code <= 13)
        XLSXHelper::SetText(*m_pXMLStyleTag, u"style", XLSXHelper::ValueOf(XLSXHelper::BorderStyles(), code));
    else
        XLSXHelper::Remove(*m_pXMLStyleTag, u"style");
}

bool XLSXBorderSettings::Match(XLSXBorderSettings* other)
{
    int32_t otherStyle = other ? other->m_eStyle : 0;
    if (m_eStyle != otherStyle)
        return false;
    if (m_eStyle == 0)
        return true;
    XLSXColorSettings* mine = m_pXLSXColorSettings.get();
    XLSXColorSettings* theirs = other ? other->m_pXLSXColorSettings.get() : nullptr;
    // Whichever colour exists does the comparing and decides how it stands against a missing one;
    // two missing colours are equal.
    if (mine)
        return mine->Match(theirs);
    return !theirs || theirs->Match(nullptr);
}

std::u16string XLSXBorderSettings::MatchKey()
{
    std::u16string key(XLSXXMLHelper::Decimal(m_eStyle)->View());
    // Two sides of style 0 with different colours both give the key "0", in line with Match.
    if (m_eStyle != 0)
        XLSXHelper::AppendColorKey(key, m_pXLSXColorSettings.get());
    return key;
}

void XLSXBorderSettings::Copy(XLSXBorderSettings* other)
{
    if (!other)
        return;
    // Holds a reference so that the source lives until the copy is done.
    Ref<XLSXBorderSettings> protect(*other);
    SetStyle(other->m_eStyle);
    // The style is taken over, but this side's own colour stays.
    if (!other->m_pXLSXColorSettings)
        return;
    XMLTag* color = nullptr;
    if (m_pXMLStyleTag && m_pStyles) {
        color = m_pStyles->FindChild(*m_pXMLStyleTag, u"color");
        // The colour child is created when absent, so that the copied colour has an element to be
        // written to. A detached side passes null instead.
        if (!color)
            color = m_pXMLStyleTag->CreateSubTag(m_pStyles->NameFor(u"color").get(), false);
    }
    m_pXLSXColorSettings = XLSXColorSettings::Create(color);
    m_pXLSXColorSettings->Copy(other->m_pXLSXColorSettings.get());
}

} // namespace kelmo
