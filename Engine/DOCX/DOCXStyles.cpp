#include "Engine/DOCX/DOCXStyles.h"

#include "Engine/OpenXML/OpenXMLHelper.h"

namespace kelmo {

Ref<DOCXDocumentDefaults> DOCXDocumentDefaults::Create(DOCXPart* part, XMLTag* docDefaults)
{
    Ref<DOCXDocumentDefaults> made = adoptRef(new DOCXDocumentDefaults());
    if (!part || !docDefaults)
        return made;
    if (XMLTag* paragraph = part->Find(part->Find(docDefaults, u"pPrDefault"), u"pPr"))
        made->m_pParagraphProperties = DOCXParagraphProperties::Create(part, nullptr, paragraph);
    if (XMLTag* run = part->Find(part->Find(docDefaults, u"rPrDefault"), u"rPr"))
        made->m_pRunProperties = DOCXRunProperties::Create(part, nullptr, run);
    return made;
}

// Style -----------------------------------------------------------------------------

Ref<DOCXStyle> DOCXStyle::Create(DOCXStyles* styles)
{
    return adoptRef(new DOCXStyle(styles));
}

DOCXStyle::DOCXStyle(DOCXStyles* styles) : OXMLStyle_(styles) { }

DOCXPart* DOCXStyle::Part() const
{
    return m_pStyles ? static_cast<DOCXStyles*>(m_pStyles)->GetPart() : nullptr;
}

void DOCXStyle::DoSetup()
{
    DOCXPart* part = Part();
    if (!part || !m_pXMLStyleTag)
        return;
    RefPtr<String> type = part->GetAttribute(m_pXMLStyleTag, u"type");
    std::u16string_view kind = type ? type->View() : std::u16string_view();
    m_type = kind == u"character" ? 1 : kind == u"table" ? 2 : kind == u"numbering" ? 3 : 0;
    for (uint32_t i = 0, count = m_pXMLStyleTag->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = m_pXMLStyleTag->GetSubTag(i);
        if (part->Is(*child, u"name"))
            m_psName = part->GetAttribute(child, u"val");
        else if (part->Is(*child, u"basedOn"))
            m_psBasedOn = part->GetAttribute(child, u"val");
        else if (part->Is(*child, u"next"))
            m_psNext = part->GetAttribute(child, u"val");
        else if (part->Is(*child, u"link"))
            m_psLink = part->GetAttribute(child, u"val");
        else if (part->Is(*child, u"uiPriority"))
            m_psPriority = part->GetAttribute(child, u"val");
        else if (part->Is(*child, u"pPr"))
            m_pParagraphPropertiesTag = child;
        else if (part->Is(*child, u"rPr"))
            m_pRunPropertiesTag = child;
    }
}

int32_t DOCXStyle::GetStyleType()
{
    Setup();
    return m_type;
}

String* DOCXStyle::GetName()
{
    Setup();
    return m_psName.get();
}

String* DOCXStyle::GetBasedOn()
{
    Setup();
    return m_psBasedOn.get();
}

String* DOCXStyle::GetNextParagraph()
{
    Setup();
    return m_psNext.get();
}

String* DOCXStyle::GetLink()
{
    Setup();
    return m_psLink.get();
}

DOCXParagraphProperties* DOCXStyle::GetParagraphProperties()
{
    Setup();
    if (!m_pParagraphProperties && m_pParagraphPropertiesTag)
        m_pParagraphProperties = DOCXParagraphProperties::Create(Part(), nullptr, m_pParagraphPropertiesTag);
    return m_pParagraphProperties.get();
}

DOCXRunProperties* DOCXStyle::GetRunProperties()
{
    Setup();
    if (!m_pRunProperties && m_pRunPropertiesTag)
        m_pRunProperties = DOCXRunProperties::Create(Part(), nullptr, m_pRunPropertiesTag);
    return m_pRunProperties.get();
}

String* DOCXStyle::GetAlign(bool* present)
{
    DOCXParagraphProperties* properties = GetParagraphProperties();
    if (!properties || !properties->GetAlign())
        return nullptr;
    if (present)
        *present = true;
    return properties->GetAlign();
}

int16_t DOCXStyle::GetFirstLeftMargin(bool* present)
{
    DOCXParagraphProperties* properties = GetParagraphProperties();
    return properties ? properties->GetFirstLeftMargin(present) : 0;
}

int16_t DOCXStyle::GetLeftMargin(bool* present)
{
    DOCXParagraphProperties* properties = GetParagraphProperties();
    if (!properties || !properties->GetLeftIndent())
        return 0;
    return properties->GetLeftMargin(present);
}

int16_t DOCXStyle::GetRightMargin(bool* present)
{
    DOCXParagraphProperties* properties = GetParagraphProperties();
    return properties ? properties->GetRightMargin(present) : 0;
}

int16_t DOCXStyle::GetTopMargin(bool* present)
{
    DOCXParagraphProperties* properties = GetParagraphProperties();
    return properties ? properties->GetSpacingBeforeTWIPS(present) : 0;
}

int16_t DOCXStyle::GetBottomMargin(bool* present)
{
    DOCXParagraphProperties* properties = GetParagraphProperties();
    return properties ? properties->GetSpacingAfterTWIPS(present) : 0;
}

int32_t DOCXStyle::GetSpacingLine(bool* present)
{
    DOCXParagraphProperties* properties = GetParagraphProperties();
    return properties ? properties->GetSpacingLineNum(present) : 0;
}

int32_t DOCXStyle::GetSpacingLineRule(bool* present)
{
    DOCXParagraphProperties* properties = GetParagraphProperties();
    return properties ? properties->GetSpacingLineRuleType(present) : 0;
}

bool DOCXStyle::GetKeepNext(bool* present)
{
    DOCXParagraphProperties* properties = GetParagraphProperties();
    return properties && properties->GetKeepNext(present);
}

bool DOCXStyle::GetPageBreakBefore(bool* present)
{
    DOCXParagraphProperties* properties = GetParagraphProperties();
    return properties && properties->GetPageBreakBefore(present);
}

bool DOCXStyle::GetKeepLines(bool* present)
{
    DOCXParagraphProperties* properties = GetParagraphProperties();
    return properties && properties->GetKeepLines(present);
}

bool DOCXStyle::GetWidowControl(bool* present)
{
    DOCXParagraphProperties* properties = GetParagraphProperties();
    return properties ? properties->GetWidowControl(present) : true;
}

// Styles -------------------------------------------------------------------------------

Ref<OXMLStyle_> DOCXStyles::CreateStyle()
{
    return DOCXStyle::Create(this);
}

void DOCXStyles::ReadFromPart(Ref<DOCXPart> part)
{
    m_pPart = std::move(part);
    SetXMLDocument(m_pPart->GetXMLDocument());
    XMLTag* root = m_pPart->GetRootTag();
    for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = root->GetSubTag(i);
        if (m_pPart->Is(*child, u"docDefaults"))
            m_pDocDefaults = DOCXDocumentDefaults::Create(m_pPart.get(), child);
        else if (m_pPart->Is(*child, u"style"))
            AddStyleFromXML(child);
    }
}

void DOCXStyles::AddStyleFromXML(XMLTag* element)
{
    Ref<DOCXStyle> style = DOCXStyle::Create(this);
    if (m_pPart) {
        style->SetType(m_pPart->GetAttribute(element, u"type").get());
        style->SetDefault(m_pPart->GetAttribute(element, u"default").get());
        style->SetStyleId(m_pPart->GetAttribute(element, u"styleId").get());
    }
    style->SetXMLStyleTag(element);
    AddDOCXStyle(std::move(style));
}

void DOCXStyles::AddDOCXStyle(Ref<DOCXStyle> style)
{
    DOCXStyle* added = style.get();
    AddStyle(std::move(style));
    String* flag = added->GetDefault();
    String* type = added->GetType();
    if (!flag || !type || !OpenXMLHelper::BoolFromString(flag))
        return;
    std::u16string_view kind = type->View();
    if (kind == u"paragraph")
        m_pDefaultParagraphStyle = added;
    else if (kind == u"character")
        m_pDefaultCharacterStyle = added;
    else if (kind == u"table")
        m_pDefaultTableStyle = added;
    else if (kind == u"numbering")
        m_pDefaultNumberingStyle = added;
}

DOCXStyle* DOCXStyles::FindDOCXStyle(const String* id) const
{
    return static_cast<DOCXStyle*>(FindStyle(id));
}

} // namespace kelmo
