/*
 * Gathers the property elements of one shape into a flat record and answers lookups on them. A
 * factory picks the child elements and parses the typed properties at once, and the caller may
 * then attach a parent. Lookups start at the record they are called on and move to its parent when
 * nothing is found there, which is how a placeholder inherits. The ignore flags are state kept
 * between calls, so a search that widens them affects later searches until they are set again. The
 * non-visual record works separately and reads its element on first use.
 */
#include "Engine/OpenXMLReaderWriter/OpenXMLShapeProperties.h"

#include "Engine/OpenXML/OpenXMLHelper.h"

#include <utility>
#include <vector>

namespace kelmo {

using Ns = DrawingMLScope::Ns;

Ref<OpenXMLShapeProperties> OpenXMLShapeProperties::CreateFlatShapeProperties(
    const DrawingMLScope& scope, XMLTag* shape)
{
    Ref<OpenXMLShapeProperties> properties = adoptRef(new OpenXMLShapeProperties(scope));
    properties->m_shapeTag = shape;
    properties->m_shapePropertiesTag = scope.OwnChild(shape, u"spPr");
    if (!properties->m_shapePropertiesTag)
        properties->m_shapePropertiesTag = scope.OwnChild(shape, u"grpSpPr");
    properties->m_shapeStyleTag = scope.OwnChild(shape, u"style");
    properties->m_blipFillTag = scope.OwnChild(shape, u"blipFill");
    // Runs last because it parses the element picked above. With neither spPr nor grpSpPr the
    // typed properties stay null.
    properties->ParseProperties();
    return properties;
}

void OpenXMLShapeProperties::ParseProperties()
{
    if (!m_shapePropertiesTag)
        return;
    Ref<OpenXMLParseContext> context = OpenXMLParseContext::CreateForScope(m_scope);
    // The local name alone picks the parser, and the type made here is what lets GetShapeSpPr give
    // null for a group.
    if (DrawingMLScope::Local(m_shapePropertiesTag) == u"grpSpPr")
        m_spPr = DML_20_1_2_2_grpSpPr::ParseGrpSpPr(m_shapePropertiesTag, context.get());
    else
        m_spPr = DML_20_1_2_2_spPr::ParseSpPr(m_shapePropertiesTag, context.get());
}

void OpenXMLShapeProperties::TakeAlternateContentBlipFills()
{
    if (!m_shapeTag || m_blipFillTag)
        return;
    // The blipFill of a branch, in the shape's own namespace.
    auto blipFillOf = [&](const XMLTag* branch) -> XMLTag* {
        uint32_t count = branch ? branch->GetSubTagCount() : 0;
        for (uint32_t i = 0; i < count; ++i) {
            XMLTag* child = branch->GetSubTag(i);
            if (m_scope.IsLike(child, m_shapeTag, u"blipFill"))
                return child;
        }
        return nullptr;
    };
    uint32_t count = m_shapeTag->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* alternate = m_shapeTag->GetSubTag(i);
        if (!m_scope.Is(alternate, Ns::MC, u"AlternateContent"))
            continue;
        XMLTag* choice = blipFillOf(m_scope.Child(alternate, Ns::MC, u"Choice"));
        XMLTag* fallback = blipFillOf(m_scope.Child(alternate, Ns::MC, u"Fallback"));
        // An AlternateContent whose branches hold no blipFill is passed over, so a later one can
        // still supply the picture.
        if (!choice && !fallback)
            continue;
        m_blipFillTag = choice ? choice : fallback;
        // With only a fallback blipFill, that one becomes the fill and the alternative is cleared.
        m_altBlipFillTag = choice ? fallback : nullptr;
        return;
    }
}

Ref<OpenXMLShapeProperties> OpenXMLShapeProperties::CreateFlatShapePropertiesFromSpPrTag(
    const DrawingMLScope& scope, XMLTag* spPr)
{
    Ref<OpenXMLShapeProperties> properties = adoptRef(new OpenXMLShapeProperties(scope));
    // The shape tag stays null, so TakeAlternateContentBlipFills does nothing on such a record.
    properties->m_shapePropertiesTag = spPr;
    properties->ParseProperties();
    return properties;
}

XMLTag* OpenXMLShapeProperties::GetTxBodyTag() const
{
    for (const OpenXMLShapeProperties* level = this; level; level = level->m_parent.get()) {
        if (XMLTag* body = m_scope.OwnChild(level->m_shapeTag, u"txBody"))
            return body;
    }
    return nullptr;
}

// A refused child is neither entered nor tested, so a search for "ln" itself finds nothing below
// the root unless kEnterLine is set. Without the flag, a search for solidFill cannot mistake the
// line's colour for the shape's fill.
bool OpenXMLShapeProperties::ShouldRecurseIntoTag(const XMLTag* child) const
{
    std::u16string_view local = DrawingMLScope::Local(child);
    if (local == u"ln")
        return m_ignoreFlags & kEnterLine;
    if (local == u"extLst")
        return m_ignoreFlags & kEnterExtList;
    return true;
}

XMLTag* OpenXMLShapeProperties::SearchLevel(std::u16string_view local, const XMLTag* root) const
{
    if (!root)
        return nullptr;
    // The namespace counts too: a "p:blipFill" root does not answer a search for blipFill, but its
    // "a:blip" child answers one for blip.
    if (m_scope.Is(root, Ns::A, local))
        return const_cast<XMLTag*>(root);
    // Pre-order through an explicit stack: children pushed in reverse so
    // they pop in document order.
    std::vector<const XMLTag*> pending;
    auto pushChildren = [&](const XMLTag* tag) {
        for (uint32_t i = tag->GetSubTagCount(); i-- > 0;) {
            const XMLTag* child = tag->GetSubTag(i);
            if (child && ShouldRecurseIntoTag(child))
                pending.push_back(child);
        }
    };
    pushChildren(root);
    while (!pending.empty()) {
        const XMLTag* tag = pending.back();
        pending.pop_back();
        if (m_scope.Is(tag, Ns::A, local))
            return const_cast<XMLTag*>(tag);
        pushChildren(tag);
    }
    return nullptr;
}

XMLTag* OpenXMLShapeProperties::FindXMLTagResolved(std::u16string_view local, bool& inherited) const
{
    inherited = false;
    for (const OpenXMLShapeProperties* level = this; level; level = level->m_parent.get()) {
        // All three elements of a level are searched before the parent, so a match in this shape's
        // style hides one in the parent's spPr.
        for (const XMLTag* root : { level->m_shapePropertiesTag, level->m_shapeStyleTag, level->m_blipFillTag }) {
            if (XMLTag* found = level->SearchLevel(local, root)) {
                inherited = level != this;
                return found;
            }
        }
    }
    return nullptr;
}

XMLTag* OpenXMLShapeProperties::FindXMLTagOnLevel(std::u16string_view local) const
{
    for (const XMLTag* root : { m_shapePropertiesTag, m_shapeStyleTag, m_blipFillTag }) {
        if (XMLTag* found = SearchLevel(local, root))
            return found;
    }
    return nullptr;
}

RefPtr<String> OpenXMLShapeProperties::FindXMLAttribute(std::u16string_view element, const char16_t* attribute) const
{
    for (const OpenXMLShapeProperties* level = this; level; level = level->m_parent.get()) {
        for (const XMLTag* root : { level->m_shapePropertiesTag, level->m_shapeStyleTag, level->m_blipFillTag }) {
            // One match per root is asked: if the first such element lacks the attribute, the
            // search goes to the next root, not to a later match under the same one.
            if (RefPtr<String> value = DrawingMLScope::Attr(level->SearchLevel(element, root), attribute))
                return value;
        }
    }
    return nullptr;
}

void OpenXMLShapeProperties::SetIgnoreFlags(uint32_t flags)
{
    // The flags are stored per record, so a parent attached after this call keeps its own.
    for (OpenXMLShapeProperties* level = this; level; level = level->m_parent.get())
        level->m_ignoreFlags = flags;
}

void OpenXMLNvSpPr::Setup()
{
    if (m_bSetup)
        return;
    // Set before the early return, so an element without non-visual properties is not searched
    // again on each call.
    m_bSetup = true;
    bool picture = DrawingMLScope::Local(m_pXMLGroupOrShapeTag) == u"pic";
    XMLTag* nv = m_scope.OwnChild(m_pXMLGroupOrShapeTag, picture ? u"nvPicPr" : u"nvSpPr");
    if (!nv)
        return;
    if (XMLTag* cNvSpPr = m_scope.OwnChild(nv, u"cNvSpPr")) {
        RefPtr<String> txBox = DrawingMLScope::Attr(cNvSpPr, u"txBox");
        // An absent attribute leaves -1, which DoIsTextBox must be able to tell from an explicit
        // false.
        if (txBox)
            m_b3TxBox = OpenXMLHelper::BoolFromString(txBox.get()) ? 1 : 0;
    }
    m_pXMLPlaceholderTag_ = m_scope.OwnChild(m_scope.OwnChild(nv, u"nvPr"), u"ph");
}

XMLTag* OpenXMLNvSpPr::GetPlaceholderTag()
{
    Setup();
    // The own element wins here, the reverse of DoIsTextBox.
    if (m_pXMLPlaceholderTag_ || !m_pOverridingOpenXMLNvSpPr)
        return m_pXMLPlaceholderTag_;
    return const_cast<OpenXMLNvSpPr*>(m_pOverridingOpenXMLNvSpPr)->GetPlaceholderTag();
}

int OpenXMLNvSpPr::DoIsTextBox()
{
    Setup();
    // The overriding record is asked first: with its txBox "0" and "1" here the answer is 0, and
    // with none there it is 1.
    if (m_pOverridingOpenXMLNvSpPr) {
        int overriding = const_cast<OpenXMLNvSpPr*>(m_pOverridingOpenXMLNvSpPr)->DoIsTextBox();
        if (overriding != -1)
            return overriding;
    }
    return m_b3TxBox;
}

} // namespace kelmo
