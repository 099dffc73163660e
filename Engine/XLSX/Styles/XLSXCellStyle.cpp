/*
 * Reads the attributes of a cellStyle element into plain fields, which keep their defaults when
 * there is no element.
 */
#include "Engine/XLSX/Styles/XLSXCellStyle.h"

#include "Engine/XLSX/XLSXHelper.h"
#include "Engine/XLSX/Styles/XLSXStyles.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

namespace kelmo {

XLSXCellStyle::XLSXCellStyle(XLSXStyles* styles) : OXMLStyle_(styles) { }

Ref<XLSXCellStyle> XLSXCellStyle::Create(XLSXStyles* styles)
{
    return adoptRef(new XLSXCellStyle(styles));
}

void XLSXCellStyle::DoSetup()
{
    XMLTag* element = GetXMLStyleTag();
    if (!element)
        return;
    // The owner is optional here, as attributes are read without its name lookup.
    if (auto* owner = static_cast<XLSXStyles*>(m_pStyles))
        owner->NoteParsed();
    m_uiBuiltinId = XLSXHelper::UInt32(*element, u"builtinId", 0);
    m_uiILevel = XLSXHelper::UInt32(*element, u"iLevel", 0);
    m_uiXfId = XLSXHelper::UInt32(*element, u"xfId", 0);
    // Only an explicit true sets a flag; an absent attribute reads as false.
    m_bCustomBuiltin = XLSXHelper::TriState(*element, u"customBuiltin") == 1;
    m_bHidden = XLSXHelper::TriState(*element, u"hidden") == 1;
    m_psName = XLSXXMLHelper::DecodedValue(*element, u"name");
}

} // namespace kelmo
