/*
 * Reads a defined name's values from its tag on first use and serves them from members afterwards.
 * The setters store the new value in the member and pass it to the tag together, so later reads
 * need no parsing.
 */
#include "Engine/XLSX/XLSXDefinedName.h"

#include "Engine/XLSX/XLSXXMLHelper.h"

namespace kelmo {

String* XLSXDefinedName::GetName()
{
    if (!m_bNameSetup) {
        m_bNameSetup = true;
        m_psName = XLSXXMLHelper::DecodedValue(*m_pTag, u"name");
    }
    return m_psName.get();
}

int32_t XLSXDefinedName::GetLocalSheetId()
{
    if (!m_bLocalSheetIdSetup) {
        m_bLocalSheetIdSetup = true;
        int32_t id = -1;
        // An id that does not parse, or a negative one such as "-3", is cached as -1.
        m_iLocalSheetId
            = XLSXXMLHelper::ParseInt32(XLSXXMLHelper::RawValue(*m_pTag, u"localSheetId"), &id) && id >= 0 ? id : -1;
    }
    return m_iLocalSheetId;
}

void XLSXDefinedName::SetLocalSheetId(int32_t index)
{
    m_bLocalSheetIdSetup = true;
    // Each negative index becomes -1, and SetValue then gets null instead of a number.
    m_iLocalSheetId = index < 0 ? -1 : index;
    XLSXXMLHelper::SetValue(
        *m_pTag, u"localSheetId", m_iLocalSheetId >= 0 ? XLSXXMLHelper::Decimal(m_iLocalSheetId).get() : nullptr);
}

String* XLSXDefinedName::GetContent()
{
    if (!m_psContent)
        m_psContent = m_pTag->GetCTextNow(true);
    return m_psContent.get();
}

XLSXReferences& XLSXDefinedName::GetReferences()
{
    if (!m_pReferences)
        m_pReferences = XLSXReferences::Create(GetContent());
    return *m_pReferences;
}

void XLSXDefinedName::UpdateContent(const String* text)
{
    m_psContent = text ? text->Copy() : String::Create();
    m_pTag->SetCText(m_psContent->Copy().get());
}

} // namespace kelmo
