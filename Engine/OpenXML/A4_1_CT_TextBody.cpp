#include "Engine/OpenXML/A4_1_CT_TextBody.h"

#include "Engine/OpenXML/DrawingMLElementLimits.h"

namespace kelmo {

bool A4_1_CT_TextBody::ParseSubTag(XMLTag& element, Object* context)
{
    std::u16string_view local = XMLNamespaceScope::LocalName(element.NameView());
    if (local != u"bodyPr" && local != u"lstStyle" && local != u"p")
        return false;
    RefPtr<OpenXMLParseContext> own;
    OpenXMLParseContext* walk = DrawingMLBase::ContextOf(context);
    if (!walk) {
        own = OpenXMLParseContext::Create();
        walk = own.get();
    }
    if (!walk->IsElementOf(element, DrawingMLVocabulary::kDrawingML))
        return false;
    if (walk->Depth() >= DrawingMLElementLimits::kMaxElementNesting)
        return false;
    if (local == u"bodyPr")
        m_bodyPr = DML_21_1_2_1_bodyPr::ParseBodyPr(&element, walk);
    else if (local == u"lstStyle")
        m_lstStyle = DML_21_1_2_4_lstStyle::ParseLstStyle(&element, walk);
    else
        m_pPs.push_back(DML_21_1_2_2_p::ParseP(&element, walk));
    return true;
}

void A4_1_CT_TextBody::AddSubTags(XMLTag& parent)
{
    if (m_bodyPr)
        m_bodyPr->CreateXMLTag(parent);
    if (m_lstStyle)
        m_lstStyle->CreateXMLTag(parent);
    for (const Ref<DML_21_1_2_2_p>& paragraph : m_pPs)
        paragraph->CreateXMLTag(parent);
}

} // namespace kelmo
