/*
 * Sorts the colour child of a DrawingML element into a typed field. ParseColorChoice builds the
 * choice and runs the base parse, whose children arrive in ParseSubTag; what is not taken there
 * goes on to the base class. The scope is held by reference, so it must outlive the parsing.
 */
#include "Engine/OpenXMLReaderWriter/DML_20_1_ClrBase.h"

namespace kelmo {

bool DML_20_1_sysClr::ParseAttribute(XMLAttribute& attribute, Object* context)
{
    if (attribute.NameView() == u"lastClr") {
        m_psLastClr = attribute.GetUnquotedValue(true);
        return true;
    }
    return OpenXMLBase::ParseAttribute(attribute, context);
}

Ref<DML_20_1_ClrBase> DML_20_1_ClrBase::ParseColorChoice(const DrawingMLScope& scope, XMLTag* element)
{
    Ref<DML_20_1_ClrBase> choice = adoptRef(new DML_20_1_ClrBase(scope, element));
    choice->OpenXMLBase::Parse(nullptr);
    return choice;
}

bool DML_20_1_ClrBase::ParseSubTag(XMLTag& child, Object* context)
{
    // The null test keeps the first child of a kind; a second schemeClr falls through to the base
    // handler.
    if (m_scope.IsLike(&child, m_pXMLTag, u"schemeClr") && !m_schemeClr) {
        m_schemeClr = OpenXMLBase::CreateKeepingName(&child);
        m_schemeClr->Parse(context);
        return true;
    }
    if (m_scope.IsLike(&child, m_pXMLTag, u"srgbClr") && !m_srgbClr) {
        m_srgbClr = OpenXMLBase::CreateKeepingName(&child);
        m_srgbClr->Parse(context);
        return true;
    }
    if (m_scope.IsLike(&child, m_pXMLTag, u"sysClr") && !m_sysClr) {
        m_sysClr = DML_20_1_sysClr::Create(&child);
        m_sysClr->Parse(context);
        return true;
    }
    return OpenXMLBase::ParseSubTag(child, context);
}

} // namespace kelmo
