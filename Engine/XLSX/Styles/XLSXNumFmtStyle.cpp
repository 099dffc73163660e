/*
 * Reads a number format's id and code from its element in Setup, and writes changed values
 * straight back to that element. Made from a model format or a bare code it has no element, so its
 * setters then change the fields alone.
 */
#include "Engine/XLSX/Styles/XLSXNumFmtStyle.h"

#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/XLSX/XLSXHelper.h"
#include "Engine/XLSX/Styles/XLSXStyles.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

namespace kelmo {

XLSXNumFmtStyle::XLSXNumFmtStyle(XLSXStyles* styles) : OXMLStyle_(styles) { }

Ref<XLSXNumFmtStyle> XLSXNumFmtStyle::Create(XLSXStyles* styles)
{
    return adoptRef(new XLSXNumFmtStyle(styles));
}

Ref<XLSXNumFmtStyle> XLSXNumFmtStyle::Create(const CellNumberFormat& format)
{
    return Create(format.GetCustomType());
}

Ref<XLSXNumFmtStyle> XLSXNumFmtStyle::Create(const String* code)
{
    Ref<XLSXNumFmtStyle> style = adoptRef(new XLSXNumFmtStyle(nullptr));
    style->m_psFormatCode = code ? RefPtr<String>(String::Create(code->View())) : nullptr;
    return style;
}

void XLSXNumFmtStyle::DoSetup()
{
    XMLTag* element = GetXMLStyleTag();
    if (!element)
        return;
    if (auto* owner = static_cast<XLSXStyles*>(m_pStyles))
        owner->NoteParsed();
    m_numFmtId = XLSXHelper::Int32(*element, u"numFmtId", 0);
    m_psFormatCode = XLSXXMLHelper::DecodedValue(*element, u"formatCode");
}

void XLSXNumFmtStyle::SetFormatCode(const String* code)
{
    Setup();
    m_psFormatCode = code ? RefPtr<String>(String::Create(code->View())) : nullptr;
    // A null code is stored as null but written as an empty attribute; the temporary String lives
    // until the call has returned.
    if (XMLTag* element = GetXMLStyleTag())
        XLSXXMLHelper::SetValue(*element, u"formatCode", code ? code : String::Create(u"").get());
}

void XLSXNumFmtStyle::SetNumFmtId(int32_t id)
{
    Setup();
    m_numFmtId = id;
    if (XMLTag* element = GetXMLStyleTag())
        XLSXHelper::SetNumber(*element, u"numFmtId", id);
}

// Ids are left out, so a detached candidate with id 0 can equal a stored entry. A null code and an
// empty one compare equal, and both match a null other.
bool XLSXNumFmtStyle::Match(XLSXNumFmtStyle* other)
{
    Setup();
    std::u16string_view mine = m_psFormatCode ? m_psFormatCode->View() : std::u16string_view();
    if (!other)
        return mine.empty();
    std::u16string_view theirs = other->GetFormatCode() ? other->GetFormatCode()->View() : std::u16string_view();
    return mine == theirs;
}

} // namespace kelmo
