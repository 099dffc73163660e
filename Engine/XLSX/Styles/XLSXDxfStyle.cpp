/*
 * Sorts the children of a dxf element into up to five component objects and compares two formats
 * one component at a time. DoSetup only creates the components and binds them to their children;
 * the getters and Match call Setup before they touch them.
 */
#include "Engine/XLSX/Styles/XLSXDxfStyle.h"

#include "Engine/XLSX/Styles/XLSXStyles.h"

namespace kelmo {

XLSXDxfStyle::XLSXDxfStyle(XLSXStyles* styles) : OXMLStyle_(styles) { }

Ref<XLSXDxfStyle> XLSXDxfStyle::Create(XLSXStyles* styles)
{
    return adoptRef(new XLSXDxfStyle(styles));
}

void XLSXDxfStyle::DoSetup()
{
    XMLTag* element = GetXMLStyleTag();
    auto* owner = static_cast<XLSXStyles*>(m_pStyles);
    if (!element || !owner)
        return;
    owner->NoteParsed();
    for (uint32_t i = 0, count = element->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = element->GetSubTag(i);
        // The null test in each branch makes the first child of a kind count. A second "font"
        // fails every branch and is ignored.
        if (owner->Is(*child, u"alignment") && !m_pAlignment) {
            m_dwPresenceMask |= kAlignment;
            m_pAlignment = XLSXAlignment::Create(child);
        } else if (owner->Is(*child, u"border") && !m_pBorderStyle) {
            m_dwPresenceMask |= kBorder;
            m_pBorderStyle = XLSXBorderStyle::Create(owner);
            m_pBorderStyle->SetXMLStyleTag(child);
        } else if (owner->Is(*child, u"fill") && !m_pFillStyle) {
            m_dwPresenceMask |= kFill;
            m_pFillStyle = XLSXFillStyle::Create(owner);
            m_pFillStyle->SetXMLStyleTag(child);
        } else if (owner->Is(*child, u"font") && !m_pFontStyle) {
            m_dwPresenceMask |= kFont;
            m_pFontStyle = XLSXFontStyle::Create(owner);
            m_pFontStyle->SetXMLStyleTag(child);
        } else if (owner->Is(*child, u"numFmt") && !m_pNumFmtStyle) {
            m_dwPresenceMask |= kNumFmt;
            m_pNumFmtStyle = XLSXNumFmtStyle::Create(owner);
            m_pNumFmtStyle->SetXMLStyleTag(child);
        }
    }
}

bool XLSXDxfStyle::Match(XLSXDxfStyle* other, uint32_t mask)
{
    Setup();
    if (other)
        other->Setup();
    // Each test returns at once, so the mask 0xA (border and font) compares borders only. If this
    // format lacks the component the result is false, even when the other lacks it too. If only
    // the other lacks it, the component's Match receives null and decides.
    if (mask & kAlignment)
        return m_pAlignment && m_pAlignment->Match(other ? other->m_pAlignment.get() : nullptr);
    if (mask & kBorder)
        return m_pBorderStyle && m_pBorderStyle->Match(other ? other->m_pBorderStyle.get() : nullptr);
    if (mask & kFill)
        return m_pFillStyle && m_pFillStyle->Match(other ? other->m_pFillStyle.get() : nullptr);
    if (mask & kFont)
        return m_pFontStyle && m_pFontStyle->Match(other ? other->m_pFontStyle.get() : nullptr);
    if (mask & kNumFmt)
        return m_pNumFmtStyle && m_pNumFmtStyle->Match(other ? other->m_pNumFmtStyle.get() : nullptr);
    return true;
}

} // namespace kelmo
