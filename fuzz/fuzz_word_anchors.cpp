// A word-processing drawing's "wp:inline" or "wp:anchor" from arbitrary
// XML, parsed as both: the fields must hold texts and objects bound to
// elements of the input. Checked: no crash, no hang, nothing unbound.

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/OpenXML/OpenXML_20_4.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kelmo;

namespace {

void Bound(const OpenXMLBase* object)
{
    if (object && !object->GetXMLTag())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text(data, data + size);
    RefPtr<XMLDocument> xml = XMLHelper::ParseXML(String::Create(text).get(), false, false);
    XMLTag* root = xml ? xml->GetRootTag() : nullptr;
    if (!root)
        return 0;
    // The root itself and each of its children, as the drawing's anchor.
    for (uint32_t i = 0; i <= root->GetSubTagCount(); ++i) {
        XMLTag* element = i == 0 ? root : root->GetSubTag(i - 1);
        Ref<OpenXMLParseContext> context = OpenXMLParseContext::CreateForElement(root, element);
        Ref<WML_20_4_inline> inlineObject = WML_20_4_inline::ParseInline(element, context.get());
        Ref<WML_20_4_anchor> anchor = WML_20_4_anchor::ParseAnchor(element, nullptr);
        for (const WML_20_4_drawing_Base* base : { static_cast<const WML_20_4_drawing_Base*>(inlineObject.get()),
                 static_cast<const WML_20_4_drawing_Base*>(anchor.get()) }) {
            Bound(base->m_pWML_extent_.get());
            Bound(base->m_pWML_docPr_.get());
            Bound(base->m_pDML_graphic_.get());
        }
        if (const WML_20_4_positionH* h = anchor->m_pWML_positionH.get())
            Bound(h->m_pWML_posOffset.get());
        if (const WML_20_4_positionV* v = anchor->m_pWML_positionV.get())
            Bound(v->m_pWML_posOffset.get());
        // What the anchor keeps unrecognised is among its own children.
        for (const Ref<XMLTag>& child : anchor->GetUnrecognisedSubTags()) {
            bool own = false;
            for (uint32_t c = 0; c < element->GetSubTagCount() && !own; ++c)
                own = element->GetSubTag(c) == child.get();
            if (!own)
                std::abort();
        }
    }
    return 0;
}
