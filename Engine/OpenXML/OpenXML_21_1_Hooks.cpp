#include "Engine/OpenXML/OpenXML_21_1_Hooks.h"

#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXML_21_1.h"

namespace kelmo {

void BodyPrParse(OpenXMLBase& object, Object* context)
{
    auto& body = static_cast<DML_21_1_2_1_bodyPr&>(object);
    const XMLTag* tag = body.GetXMLTag();
    body.m_iRot = OpenXMLHelper::GetAttributeNumber(tag, KSTR("rot"));
    // Text written explicitly horizontal is not vertical.
    const XMLAttribute* vert = tag ? tag->FindAttribute(KSTR("vert")) : nullptr;
    body.m_bVert = vert && vert->GetUnquotedValue(true)->View() != u"horz";
    body.DrawingMLBase::Parse(context);
}

void DefRPrParse(OpenXMLBase& object, Object* context)
{
    auto& properties = static_cast<DML_21_1_2_3_defRPr&>(object);
    const XMLTag* tag = properties.GetXMLTag();
    properties.m_bB = OpenXMLHelper::GetAttributeBoolean(tag, KSTR("b"));
    properties.m_bI = OpenXMLHelper::GetAttributeBoolean(tag, KSTR("i"));
    properties.m_iSz = OpenXMLHelper::GetAttributeNumber(tag, KSTR("sz"));
    properties.DrawingMLBase::Parse(context);
}

void TextParse(OpenXMLBase& object, Object* context)
{
    object.ParseCText(context);
}

} // namespace kelmo
