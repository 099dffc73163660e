/*
 * Collects the body properties, list style and paragraphs of a text body for an owner that offers
 * its children one at a time, and reads their text back. Parsing hands each accepted child to its
 * own class and keeps the typed object; writing and text extraction then work from those objects
 * and from the tags behind them.
 */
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
    // Past the nesting limit the child is refused like a foreign one, so the owner decides what
    // becomes of it.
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

std::u16string A4_1_CT_TextBody::RunsAndFieldsText(char16_t separator) const
{
    std::u16string text;
    bool first = true;
    for (const Ref<DML_21_1_2_2_p>& paragraph : m_pPs) {
        if (!first)
            text += separator;
        first = false;
        const XMLTag* p = paragraph->GetXMLTag();
        size_t next = 0;
        for (uint32_t r = 0; p && r < p->GetSubTagCount(); ++r) {
            XMLTag* child = p->GetSubTag(r);
            // Runs are matched to tags by pointer, and next moves on only at a match, so m_pRs
            // must stay in tag order or the later runs lose their text.
            if (next < paragraph->m_pRs.size() && paragraph->m_pRs[next]->GetXMLTag() == child) {
                if (const DML_21_1_2_3_t* t = paragraph->m_pRs[next++]->m_t.get()) {
                    if (String* runText = t->GetCText())
                        text += runText->View();
                }
            } else if (child && XMLNamespaceScope::LocalName(child->NameView()) == u"fld") {
                // Only the first "t" of a field counts; the break stops at it.
                for (uint32_t k = 0; k < child->GetSubTagCount(); ++k) {
                    XMLTag* t = child->GetSubTag(k);
                    if (t && XMLNamespaceScope::LocalName(t->NameView()) == u"t") {
                        text += t->GetCText(true)->View();
                        break;
                    }
                }
            }
        }
    }
    return text;
}

} // namespace kelmo
