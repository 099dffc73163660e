/*
 * Matches tags and attributes by resolving their prefixes through m_scope, the one state the
 * look-ups share. A part's root has to go through AddDocument before its names are looked up, or
 * its prefixes stay unknown to the scope. The child look-ups then walk direct children only and
 * hand back pointers into the tree, which the caller does not own.
 */
#include "Engine/OpenXMLReaderWriter/DrawingMLScope.h"

#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"

#include <algorithm>

namespace kelmo {

void DrawingMLScope::AddDocument(const XMLDocument* document)
{
    if (!document || !document->GetRootTag())
        return;
    // The pointer serves only as the mark of an entered root and owns nothing, so a document has
    // to outlive the scope.
    if (std::find(m_documents.begin(), m_documents.end(), document) != m_documents.end())
        return;
    m_documents.push_back(document);
    m_scope.Enter(*document->GetRootTag());
}

bool DrawingMLScope::InNs(std::u16string_view uri, Ns ns)
{
    using N = OpenXMLNamespaces;
    switch (ns) {
    case Ns::A:
        return uri == N::kDrawingML || uri == N::kDrawingMLStrict;
    case Ns::P:
        return uri == N::kPresentationML || uri == N::kPresentationMLStrict;
    case Ns::XDR:
        return uri == N::kSpreadsheetDrawing || uri == N::kSpreadsheetDrawingStrict;
    case Ns::R:
        return uri == N::kRelationships || uri == N::kRelationshipsStrict;
    case Ns::C:
        return uri == N::kChart || uri == N::kChartStrict;
    case Ns::DGM:
        return uri == N::kDiagram || uri == N::kDiagramStrict;
    // Markup compatibility is matched by one URI, the other vocabularies by two each.
    case Ns::MC:
        return uri == N::kMarkupCompatibility;
    }
    return false;
}

std::u16string_view DrawingMLScope::NamespaceOf(const XMLTag* tag) const
{
    return tag ? m_scope.NamespaceOf(*tag) : std::u16string_view();
}

bool DrawingMLScope::Is(const XMLTag* tag, Ns ns, std::u16string_view local) const
{
    // The name is compared first, so a namespace is resolved only for tags that could match.
    return tag && Local(tag) == local && InNs(m_scope.NamespaceOf(*tag), ns);
}

bool DrawingMLScope::IsLike(const XMLTag* tag, const XMLTag* like, std::u16string_view local) const
{
    // The URIs must be equal as text: a strict tag is not like a transitional one, though Is
    // accepts both.
    return tag && like && Local(tag) == local && m_scope.NamespaceOf(*tag) == m_scope.NamespaceOf(*like);
}

XMLTag* DrawingMLScope::Child(const XMLTag* parent, Ns ns, std::u16string_view local, uint32_t n) const
{
    if (!parent)
        return nullptr;
    uint32_t count = parent->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* child = parent->GetSubTag(i);
        // n drops only on a match, since && skips the decrement otherwise. With n = 1 the first
        // match lowers it to 0 and the second is returned.
        if (Is(child, ns, local) && n-- == 0)
            return child;
    }
    return nullptr;
}

XMLTag* DrawingMLScope::OwnChild(const XMLTag* parent, std::u16string_view local) const
{
    if (!parent)
        return nullptr;
    std::u16string_view uri = m_scope.NamespaceOf(*parent);
    uint32_t count = parent->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* child = parent->GetSubTag(i);
        // A null child has an empty local name, so it fails here before it is dereferenced,
        // provided local is not empty.
        if (Local(child) == local && m_scope.NamespaceOf(*child) == uri)
            return child;
    }
    return nullptr;
}

// Each step takes the first match and never goes back to a later sibling. An empty list gives
// parent itself.
XMLTag* DrawingMLScope::Path(const XMLTag* parent, std::initializer_list<std::u16string_view> locals, Ns ns) const
{
    const XMLTag* tag = parent;
    for (std::u16string_view local : locals) {
        tag = Child(tag, ns, local);
        if (!tag)
            return nullptr;
    }
    return const_cast<XMLTag*>(tag);
}

Ref<String> DrawingMLScope::NameForNewDrawingMLTag(std::u16string_view local, XMLTag* declareOn) const
{
    std::u16string_view prefix;
    if (m_scope.PrefixForURI(OpenXMLNamespaces::kDrawingML, prefix)) {
        // An empty prefix means DrawingML is the default namespace, so the bare name is already
        // right.
        if (prefix.empty())
            return String::Create(local);
        return String::Create(std::u16string(prefix) + u":" + std::u16string(local));
    }
    // The look-up keeps a second call from declaring the prefix again. With a null declareOn
    // nothing is declared and the caller has to bind "a".
    if (declareOn && !DrawingMLScope::Attr(declareOn, u"xmlns:a"))
        declareOn->SetAttributeEx(KSTR("xmlns:a"), String::Create(OpenXMLNamespaces::kDrawingML).get(), true, true);
    return String::Create(u"a:" + std::u16string(local));
}

RefPtr<String> DrawingMLScope::Attr(const XMLTag* tag, const char16_t* name)
{
    if (!tag)
        return nullptr;
    std::u16string_view wanted(name);
    uint32_t count = tag->GetAttributeCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLAttribute* attribute = tag->GetAttribute(i);
        // The whole qualified name is compared, so "val" does not find "x:val", while "xmlns:a"
        // can be asked for.
        if (attribute && attribute->NameView() == wanted)
            return attribute->GetUnquotedValue(true);
    }
    return nullptr;
}

RefPtr<String> DrawingMLScope::AttrNs(const XMLTag* tag, Ns ns, std::u16string_view local) const
{
    if (!tag)
        return nullptr;
    uint32_t count = tag->GetAttributeCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLAttribute* attribute = tag->GetAttribute(i);
        if (!attribute || XMLNamespaceScope::LocalName(attribute->NameView()) != local)
            continue;
        std::u16string_view prefix = XMLNamespaceScope::Prefix(attribute->NameView());
        // A default namespace does not apply to attributes, so one without a prefix is in no
        // namespace.
        if (prefix.empty())
            continue;
        // The attribute's prefix resolves as an element's would.
        std::u16string_view uri = m_scope.URIForPrefix(prefix);
        bool own = false;
        uint32_t attributes = tag->GetAttributeCount();
        for (uint32_t j = 0; j < attributes; ++j) {
            XMLAttribute* declaration = tag->GetAttribute(j);
            std::u16string_view name = declaration ? declaration->NameView() : std::u16string_view();
            // "xmlns:" is 6 characters long: for prefix "r" only the 7 characters of "xmlns:r"
            // fit.
            if (name.size() == prefix.size() + 6 && name.substr(0, 6) == u"xmlns:" && name.substr(6) == prefix) {
                own = InNs(declaration->GetUnquotedValue(true)->View(), ns);
                // The tag's own declaration replaces the outer binding either way. When it names
                // another vocabulary, uri becomes empty so that the root's binding cannot match
                // below.
                uri = own ? std::u16string_view(u"-") : std::u16string_view();
                break;
            }
        }
        if (own || InNs(uri, ns))
            return attribute->GetUnquotedValue(true);
    }
    return nullptr;
}

} // namespace kelmo
