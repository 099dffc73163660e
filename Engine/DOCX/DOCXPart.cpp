/*
 * Wraps the XML tree of one part: finds WordprocessingML elements and attributes by namespace, and
 * writes new ones with the prefixes the part already uses. Names resolve against m_scope, which
 * holds the root's declarations and so must be read again whenever one is added there. Elements
 * and attributes keep separate prefixes, since a default namespace applies to elements but not to
 * attributes. Edits made through these methods set m_bChanged.
 */
#include "Engine/DOCX/DOCXPart.h"

#include "Engine/OpenXML/OpenXMLNamespaces.h"

namespace kelmo {

namespace {

constexpr std::u16string_view kW = OpenXMLNamespaces::kWordprocessingML;

} // namespace

// A part that was just made starts out as changed. The "w" given here is replaced by
// ReadElementPrefix, which needs the tree to have a root.
DOCXPart::DOCXPart(Ref<XMLDocument> tree, RefPtr<String> name, bool made)
    : m_pXMLDocument(std::move(tree)),
      m_psName(std::move(name)),
      m_bChanged(made),
      m_psElementPrefix(String::Create(u"w"))
{
    ReadElementPrefix();
}

void DOCXPart::ReadPrefixes()
{
    // The scope is emptied first, so that repeated calls do not stack the root's declarations on
    // top of older ones.
    while (m_scope.Depth())
        m_scope.Leave();
    m_scope.Enter(*GetRootTag());
}

void DOCXPart::ReadElementPrefix()
{
    ReadPrefixes();
    std::u16string_view prefix;
    // The strict URI is tried only when the transitional one has no prefix; the part is unbound
    // when neither is declared. An empty prefix means a default namespace, which cannot serve
    // attributes, so m_psAttributePrefix then stays unset until AttributeName chooses one.
    m_bUnbound = !m_scope.PrefixForURI(kW, prefix)
        && !m_scope.PrefixForURI(OpenXMLNamespaces::kWordprocessingMLStrict, prefix);
    if (!m_bUnbound && !prefix.empty())
        m_psAttributePrefix = String::Create(prefix);
    // The part's own prefix is the one its root is written with, when the
    // root is a WordprocessingML element (a default namespace beside a
    // named binding of the same URI gives none).
    const XMLTag& root = *GetRootTag();
    if (!m_bUnbound && OpenXMLNamespaces::IsNamespace(m_scope.NamespaceOf(root), kW))
        prefix = XMLNamespaceScope::Prefix(root.NameView());
    m_psElementPrefix = String::Create(m_bUnbound ? std::u16string_view(u"w") : prefix);
}

bool DOCXPart::Is(const XMLTag& tag, std::u16string_view local) const noexcept
{
    return IsIn(tag, kW, local);
}

bool DOCXPart::IsIn(const XMLTag& tag, std::u16string_view uri, std::u16string_view local) const noexcept
{
    return XMLNamespaceScope::LocalName(tag.NameView()) == local
        && OpenXMLNamespaces::IsNamespace(m_scope.NamespaceOf(tag), uri);
}

XMLTag* DOCXPart::Find(const XMLTag* parent, std::u16string_view local, uint32_t n) const noexcept
{
    if (!parent)
        return nullptr;
    for (uint32_t i = 0, count = parent->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = parent->GetSubTag(i);
        // The count goes down on matches only, as && skips it for other children. With children p,
        // tbl, p and n = 1, the first p lowers n to 0, tbl leaves it alone and the second p is
        // returned.
        if (Is(*child, local) && n-- == 0)
            return child;
    }
    return nullptr;
}

XMLAttribute* DOCXPart::FindAttribute(const XMLTag* owner, std::u16string_view local) const noexcept
{
    return FindAttributeIn(owner, kW, local);
}

XMLAttribute* DOCXPart::FindAttributeIn(
    const XMLTag* owner, std::u16string_view uri, std::u16string_view local) const noexcept
{
    if (!owner)
        return nullptr;
    XMLAttribute* bare = nullptr;
    for (uint32_t i = 0, count = owner->GetAttributeCount(); i < count; ++i) {
        XMLAttribute* attribute = owner->GetAttribute(i);
        std::u16string_view name = attribute->NameView();
        if (XMLNamespaceScope::LocalName(name) != local)
            continue;
        // An unprefixed attribute is only remembered, the first one winning, because a later one
        // in the right namespace takes precedence: of id="1" w:id="2" the second is returned.
        if (XMLNamespaceScope::Prefix(name).empty()) {
            if (!bare)
                bare = attribute;
            continue;
        }
        if (m_scope.AttributeNameIs(*owner, *attribute, uri, local)
            || m_scope.AttributeNameIs(*owner, *attribute, OpenXMLNamespaces::StrictTwin(uri), local))
            return attribute;
    }
    return bare;
}

RefPtr<String> DOCXPart::GetAttribute(const XMLTag* owner, std::u16string_view local) const
{
    return GetAttributeIn(owner, kW, local);
}

RefPtr<String> DOCXPart::GetAttributeIn(const XMLTag* owner, std::u16string_view uri, std::u16string_view local) const
{
    XMLAttribute* attribute = FindAttributeIn(owner, uri, local);
    if (!attribute)
        return nullptr;
    return attribute->GetUnquotedValue(true);
}

Ref<String> DOCXPart::ElementName(std::u16string_view local) const
{
    if (m_psElementPrefix->IsEmpty())
        return String::Create(local);
    return String::Create(std::u16string(m_psElementPrefix->View()) + u":" + std::u16string(local));
}

Ref<String> DOCXPart::AttributeName(std::u16string_view local)
{
    if (!m_psAttributePrefix) {
        // A part without a named prefix for WordprocessingML (unbound, or
        // bound as the default namespace) gets one on its root.
        std::u16string prefix = u"w";
        // Stops at the first prefix that is free or already means WordprocessingML. If "w" is
        // bound to something else, "w0" is tried next, then "w1".
        for (char16_t digit = u'0';
             digit <= u'9' && !m_scope.URIForPrefix(prefix).empty() && m_scope.URIForPrefix(prefix) != kW; ++digit)
            prefix = std::u16string(u"w") + digit;
        if (m_scope.URIForPrefix(prefix).empty()) {
            Ref<String> declaration = String::Create(u"xmlns:" + prefix);
            Ref<String> uri = String::Create(kW);
            GetRootTag()->SetAttributeEx(declaration.get(), uri.get(), true, true);
            m_bChanged = true;
            // Without this the scope would not know the new prefix, and FindAttribute would miss
            // the attributes written with it.
            ReadPrefixes();
        }
        m_psAttributePrefix = String::Create(prefix);
    }
    return String::Create(std::u16string(m_psAttributePrefix->View()) + u":" + std::u16string(local));
}

void DOCXPart::SetAttribute(XMLTag* owner, std::u16string_view local, const String* value)
{
    if (!owner)
        return;
    if (!value) {
        RemoveAttribute(owner, local);
        return;
    }
    m_bChanged = true;
    // An existing attribute is rewritten under the name it has, prefixed or not, so no second
    // spelling of it appears beside the first.
    if (XMLAttribute* attribute = FindAttribute(owner, local)) {
        attribute->SetValue_(const_cast<String*>(value), true, true);
        return;
    }
    Ref<String> name = AttributeName(local);
    owner->AddAttributeEx(name.get(), const_cast<String*>(value), true, true);
}

void DOCXPart::RemoveAttribute(XMLTag* owner, std::u16string_view local)
{
    if (!owner)
        return;
    // One pass may not be enough: once a prefixed attribute is gone, FindAttribute would return an
    // unprefixed one of the same name.
    while (XMLAttribute* attribute = FindAttribute(owner, local)) {
        owner->DeleteAttribute(attribute);
        m_bChanged = true;
    }
}

XMLTag* DOCXPart::CreateChild(XMLTag* parent, std::u16string_view local, uint32_t index)
{
    if (!parent)
        return nullptr;
    if (m_bUnbound) {
        // Bind the prefix the new elements take before the first is made.
        Ref<String> uri = String::Create(kW);
        GetRootTag()->SetAttributeEx(KSTR("xmlns:w"), uri.get(), true, true);
        // Reading the prefixes again clears m_bUnbound, so the declaration is written once, and
        // gives ElementName the prefix used below.
        ReadElementPrefix();
    }
    m_bChanged = true;
    Ref<String> name = ElementName(local);
    return parent->CreateSubTagEx(name.get(), false, index);
}

XMLTag* DOCXPart::CreateOrderedChild(
    XMLTag* parent, std::u16string_view local, std::span<const std::u16string_view> order)
{
    if (!parent)
        return nullptr;
    auto rank = [&](std::u16string_view name) -> size_t {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == name)
                return i;
        return order.size();
    };
    // Places the child before the first sibling that ranks later. With order rStyle, b, i, sz and
    // children rStyle, sz, a new b has rank 1, sz has rank 3, and the index is 1. A name outside
    // the order, or one with no later sibling, keeps UINT32_MAX.
    size_t wanted = rank(local);
    uint32_t index = UINT32_MAX;
    if (wanted < order.size()) {
        for (uint32_t i = 0, count = parent->GetSubTagCount(); i < count; ++i) {
            XMLTag* child = parent->GetSubTag(i);
            // The child is compared with its own local name, so this tests the namespace alone;
            // elements of other namespaces do not affect the place.
            if (!Is(*child, XMLNamespaceScope::LocalName(child->NameView())))
                continue;
            size_t at = rank(XMLNamespaceScope::LocalName(child->NameView()));
            if (at < order.size() && at > wanted) {
                index = i;
                break;
            }
        }
    }
    return CreateChild(parent, local, index);
}

bool DOCXPart::DeleteChild(XMLTag* parent, XMLTag* child)
{
    // The part is marked as changed only when the parent reports that the child was really
    // deleted.
    if (!parent || !child || !parent->DeleteSubTag(child))
        return false;
    m_bChanged = true;
    return true;
}

} // namespace kelmo
