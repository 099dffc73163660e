#include "Engine/Base/XML/XMLNamespaceScope.h"

namespace kelmo {

namespace {

constexpr std::u16string_view kXmlns = u"xmlns";

} // namespace

std::u16string_view XMLNamespaceScope::LocalName(std::u16string_view qualifiedName) noexcept
{
    size_t colon = qualifiedName.find(u':');
    return colon == std::u16string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

std::u16string_view XMLNamespaceScope::Prefix(std::u16string_view qualifiedName) noexcept
{
    size_t colon = qualifiedName.find(u':');
    return colon == std::u16string_view::npos ? std::u16string_view() : qualifiedName.substr(0, colon);
}

void XMLNamespaceScope::Enter(const XMLTag& tag)
{
    auto bindings = static_cast<uint32_t>(m_bindings.size());
    if (!m_frames.empty() && m_frames.back().bindings == bindings)
        ++m_frames.back().tags;
    else
        m_frames.push_back({ bindings, 1 });
    ++m_depth;
    for (uint32_t i = 0, count = tag.GetAttributeCount(); i < count; ++i) {
        XMLAttribute* attribute = tag.GetAttribute(i);
        std::u16string_view prefix;
        if (attribute && DeclaredPrefix(attribute->NameView(), prefix))
            m_bindings.push_back({ prefix, XMLAttribute::Unquote(attribute->ValueView()) });
    }
}

void XMLNamespaceScope::Leave()
{
    if (m_frames.empty())
        return;
    m_bindings.resize(m_frames.back().bindings);
    if (--m_frames.back().tags == 0)
        m_frames.pop_back();
    --m_depth;
}

bool XMLNamespaceScope::EnterPath(const XMLTag& root, const XMLTag& target)
{
    // Depth-first with an explicit stack of (tag, next child) so any depth
    // the reader accepted is walked without recursion.
    struct Step {
        const XMLTag* tag;
        uint32_t next;
    };
    std::vector<Step> path { { &root, 0 } };
    while (!path.empty()) {
        Step& step = path.back();
        if (step.tag == &target) {
            for (const Step& entered : path)
                Enter(*entered.tag);
            return true;
        }
        if (step.next < step.tag->GetSubTagCount()) {
            const XMLTag* child = step.tag->GetSubTag(step.next++);
            if (child)
                path.push_back({ child, 0 });
        } else {
            path.pop_back();
        }
    }
    return false;
}

std::u16string_view XMLNamespaceScope::URIForPrefix(std::u16string_view prefix) const noexcept
{
    for (size_t i = m_bindings.size(); i-- > 0;) {
        if (m_bindings[i].prefix == prefix)
            return m_bindings[i].uri;
    }
    if (prefix == u"xml")
        return kXMLNamespace;
    return {};
}

bool XMLNamespaceScope::PrefixForURI(std::u16string_view uri, std::u16string_view& prefix) const noexcept
{
    for (size_t i = m_bindings.size(); i-- > 0;) {
        if (m_bindings[i].uri != uri)
            continue;
        // An inner declaration of the same prefix to another URI hides it.
        if (URIForPrefix(m_bindings[i].prefix) != uri)
            continue;
        prefix = m_bindings[i].prefix;
        return true;
    }
    if (uri == kXMLNamespace) {
        prefix = u"xml";
        return true;
    }
    return false;
}

bool XMLNamespaceScope::DeclaredPrefix(std::u16string_view name, std::u16string_view& prefix) noexcept
{
    // Asked of every attribute a walk passes: most fail on the first letter.
    if (name.empty() || name[0] != u'x' || name.substr(0, kXmlns.size()) != kXmlns)
        return false;
    if (name.size() == kXmlns.size()) {
        prefix = {};
        return true;
    }
    if (name[kXmlns.size()] != u':')
        return false;
    prefix = name.substr(kXmlns.size() + 1);
    return true;
}

bool XMLNamespaceScope::OwnBinding(const XMLTag& tag, std::u16string_view prefix, std::u16string_view& uri) noexcept
{
    for (uint32_t i = 0, count = tag.GetAttributeCount(); i < count; ++i) {
        XMLAttribute* attribute = tag.GetAttribute(i);
        std::u16string_view declared;
        if (attribute && DeclaredPrefix(attribute->NameView(), declared) && declared == prefix) {
            uri = XMLAttribute::Unquote(attribute->ValueView());
            return true;
        }
    }
    return false;
}

std::u16string_view XMLNamespaceScope::Resolve(const XMLTag& tag, std::u16string_view prefix) const noexcept
{
    std::u16string_view uri;
    if (OwnBinding(tag, prefix, uri))
        return uri;
    return URIForPrefix(prefix);
}

std::u16string_view XMLNamespaceScope::NamespaceOf(const XMLTag& tag) const noexcept
{
    return Resolve(tag, Prefix(tag.NameView()));
}

bool XMLNamespaceScope::NameIs(const XMLTag& tag, std::u16string_view uri, std::u16string_view local) const noexcept
{
    std::u16string_view name = tag.NameView();
    return LocalName(name) == local && Resolve(tag, Prefix(name)) == uri;
}

bool XMLNamespaceScope::AttributeNameIs(const XMLTag& owner, const XMLAttribute& attribute, std::u16string_view uri,
    std::u16string_view local) const noexcept
{
    std::u16string_view name = attribute.NameView();
    if (LocalName(name) != local)
        return false;
    std::u16string_view prefix = Prefix(name);
    if (prefix.empty())
        return uri.empty() && name != kXmlns;
    return Resolve(owner, prefix) == uri;
}

XMLTag* XMLNamespaceScope::FindSubTag(
    const XMLTag& parent, std::u16string_view uri, std::u16string_view local, uint32_t n) const noexcept
{
    // A child's prefix resolves through the child's own declarations, then
    // the parent's, then the scope: entering the parent is done on the fly.
    for (uint32_t i = 0, count = parent.GetSubTagCount(); i < count; ++i) {
        XMLTag* child = parent.GetSubTag(i);
        if (!child)
            continue;
        std::u16string_view name = child->NameView();
        if (LocalName(name) != local)
            continue;
        std::u16string_view prefix = Prefix(name);
        std::u16string_view found;
        if (!OwnBinding(*child, prefix, found))
            found = Resolve(parent, prefix);
        if (found == uri && n-- == 0)
            return child;
    }
    return nullptr;
}

XMLAttribute* XMLNamespaceScope::FindAttribute(
    const XMLTag& owner, std::u16string_view uri, std::u16string_view local) const noexcept
{
    for (uint32_t i = 0, count = owner.GetAttributeCount(); i < count; ++i) {
        XMLAttribute* attribute = owner.GetAttribute(i);
        if (attribute && AttributeNameIs(owner, *attribute, uri, local))
            return attribute;
    }
    return nullptr;
}

} // namespace kelmo
