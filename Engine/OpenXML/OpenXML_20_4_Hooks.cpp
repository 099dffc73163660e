/*
 * Replaces the table-driven parse for two word-processing drawing classes. The anchor reading
 * feeds attributes first, then children, to the object's own parse methods, using the caller's
 * context or one made for the call. The offset reading only stores text and ignores its context.
 */
#include "Engine/OpenXML/OpenXML_20_4_Hooks.h"

#include "Engine/OpenXML/OpenXML_20_4.h"

namespace kelmo {

namespace {

// Whether a table of the class's chain names the child (local name and
// vocabulary).
bool Named(const DrawingMLClass& kind, const XMLTag& child, OpenXMLParseContext& context)
{
    std::u16string_view local = XMLNamespaceScope::LocalName(child.NameView());
    // Walks from the class itself up through its bases, so a child listed only by a base still
    // counts.
    for (const DrawingMLClass* level = &kind; level; level = level->base) {
        for (size_t i = 0; i < level->childCount; ++i) {
            if (level->children[i].local == local && context.IsElementOf(child, level->children[i].vocabulary))
                return true;
        }
    }
    return false;
}

} // namespace

void WMLAnchorParse(OpenXMLBase& object, Object* given)
{
    auto& anchor = static_cast<WML_20_4_anchor&>(object);
    XMLTag* tag = anchor.GetXMLTag();
    if (!tag)
        return;
    // Keeps a locally made context alive until return, since context is only a raw pointer.
    RefPtr<OpenXMLParseContext> own;
    OpenXMLParseContext* context = DrawingMLBase::ContextOf(given);
    if (!context) {
        own = OpenXMLParseContext::Create();
        context = own.get();
        context->Enter(*tag);
    }
    Ref<XMLTag> protect(*tag);
    for (uint32_t i = 0; i < protect->GetAttributeCount(); ++i) {
        if (XMLAttribute* attribute = protect->GetAttribute(i))
            anchor.ParseAttribute(*attribute, context);
    }
    for (uint32_t i = 0; i < protect->GetSubTagCount(); ++i) {
        XMLTag* child = protect->GetSubTag(i);
        if (!child)
            continue;
        // The qualified call in the other branch bypasses any override, so unnamed children go
        // straight to the base handling.
        if (Named(anchor.Class(), *child, *context))
            anchor.ParseSubTag(*child, context);
        else
            anchor.OpenXMLBase::ParseSubTag(*child, context);
    }
}

void WMLPosOffsetParse(OpenXMLBase& object, Object*)
{
    auto& offset = static_cast<WML_20_4_posOffset&>(object);
    // An element without text yields an empty string, not null; with no tag the field stays
    // untouched.
    if (XMLTag* tag = offset.GetXMLTag())
        offset.m_psPosOffset = tag->HasCText() ? RefPtr<String>(tag->GetCText(true)) : RefPtr<String>(String::Create());
}

} // namespace kelmo
