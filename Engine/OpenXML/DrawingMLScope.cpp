/*
 * Resolves element and attribute names to namespace URIs across several parsed documents, and
 * creates elements whose names resolve the same way. Entering a document records its root by arena
 * and gives each tag below an inner declaration an index into m_frames, whose parent links lead
 * outward to kNoFrame. A lookup tries the tag's own attributes, then that chain, then the root of
 * the tag's document, and last m_scope. A document has to be entered before its tags are queried,
 * or its inner declarations are missed. Creating a child writes to the frame tables even though
 * the method is const.
 */
#include "Engine/OpenXML/DrawingMLScope.h"

#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"

#include <algorithm>

namespace kelmo {

void DrawingMLScope::AddDocument(const XMLDocument* document)
{
    if (!document || !document->GetRootTag())
        return;
    for (const RefPtr<const XMLDocument>& entered : m_documents) {
        if (entered.get() == document)
            return;
    }
    m_documents.push_back(RefPtr<const XMLDocument>(document));
    const XMLTag* root = document->GetRootTag();
    // emplace keeps the first root noted for an arena; a later one with the same arena does not
    // replace it.
    if (const XMLArena* arena = root->GetArena())
        m_rootOfArena.emplace(arena, root);
    m_scope.Enter(*root);
    NoteInnerDeclarations(*document->GetRootTag());
}

void DrawingMLScope::NoteInnerDeclarations(const XMLTag& root)
{
    // Depth first with an explicit stack: (tag, frame in force for its
    // children). Each tag is visited once, each declaration noted once, so
    // the walk is linear in the document whatever its depth.
    struct Step {
        const XMLTag* tag;
        uint32_t frame;
    };
    std::vector<Step> pending;
    // Children start with kNoFrame because the root's own declarations get no frame here; RootURI
    // reads them from the root itself. Pushing in reverse makes the stack pop them in document
    // order.
    for (uint32_t i = root.GetSubTagCount(); i-- > 0;) {
        if (const XMLTag* child = root.GetSubTag(i))
            pending.push_back({ child, kNoFrame });
    }
    while (!pending.empty()) {
        Step step = pending.back();
        pending.pop_back();
        // This is the frame above the tag, not the one it may make below: ResolvePrefix reads a
        // tag's own declarations directly. With "xmlns:a" on a root's child X, X gets no entry,
        // frame 0 is made with parent kNoFrame, and all tags under X map to 0 until one of them
        // declares something itself.
        if (step.frame != kNoFrame)
            m_innerFrames[step.tag] = step.frame;
        uint32_t frame = step.frame;
        for (uint32_t i = 0, count = step.tag->GetAttributeCount(); i < count; ++i) {
            XMLAttribute* attribute = step.tag->GetAttribute(i);
            std::u16string_view prefix;
            if (!attribute || !XMLNamespaceScope::DeclaredPrefix(attribute->NameView(), prefix))
                continue;
            // True only at the tag's first declaration, so several declarations on one tag share
            // one frame and a tag without any passes its inherited frame on.
            if (frame == step.frame) {
                m_frames.push_back({ step.frame, {} });
                frame = static_cast<uint32_t>(m_frames.size() - 1);
                m_ownFrames[step.tag] = frame;
            }
            m_frames[frame].bindings.emplace_back(prefix, XMLAttribute::Unquote(attribute->ValueView()));
        }
        for (uint32_t i = step.tag->GetSubTagCount(); i-- > 0;) {
            if (const XMLTag* child = step.tag->GetSubTag(i))
                pending.push_back({ child, frame });
        }
    }
}

std::u16string_view DrawingMLScope::RootURI(const XMLTag* tag, std::u16string_view prefix) const
{
    // The document's own root goes first because m_scope also holds the roots of other documents,
    // which may bind the same prefix differently. m_scope answers only when the arena is unknown
    // or that root lacks the prefix.
    if (const XMLArena* arena = tag ? tag->GetArena() : nullptr) {
        auto root = m_rootOfArena.find(arena);
        std::u16string_view uri;
        if (root != m_rootOfArena.end() && XMLNamespaceScope::OwnBinding(*root->second, prefix, uri))
            return uri;
    }
    return m_scope.URIForPrefix(prefix);
}

std::u16string_view DrawingMLScope::ResolvePrefix(const XMLTag* tag, std::u16string_view prefix) const
{
    if (!tag)
        return {};
    std::u16string_view uri;
    if (XMLNamespaceScope::OwnBinding(*tag, prefix, uri))
        return uri;
    if (!m_innerFrames.empty()) {
        auto found = m_innerFrames.find(tag);
        // The chain ends in RootURI as well, so a prefix that no frame binds still reaches the
        // root.
        if (found != m_innerFrames.end())
            return ResolveInFrame(found->second, prefix, tag);
    }
    return RootURI(tag, prefix);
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
    case Ns::MC:
        return uri == N::kMarkupCompatibility;
    }
    return false;
}

std::u16string_view DrawingMLScope::NamespaceOf(const XMLTag* tag) const
{
    return tag ? ResolvePrefix(tag, XMLNamespaceScope::Prefix(tag->NameView())) : std::u16string_view();
}

bool DrawingMLScope::Is(const XMLTag* tag, Ns ns, std::u16string_view local) const
{
    return tag && Local(tag) == local && InNs(NamespaceOf(tag), ns);
}

bool DrawingMLScope::IsLike(const XMLTag* tag, const XMLTag* like, std::u16string_view local) const
{
    // The URIs are compared as they are, so a transitional and a strict name do not match here,
    // unlike in Is. Two unbound names both give an empty URI and do match.
    return tag && like && Local(tag) == local && NamespaceOf(tag) == NamespaceOf(like);
}

XMLTag* DrawingMLScope::Child(const XMLTag* parent, Ns ns, std::u16string_view local, uint32_t n) const
{
    if (!parent)
        return nullptr;
    uint32_t count = parent->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* child = parent->GetSubTag(i);
        // n drops only on a match, since && stops before it otherwise. For n = 1 the first match
        // sees 1 and leaves 0, and the second sees 0 and is returned.
        if (Is(child, ns, local) && n-- == 0)
            return child;
    }
    return nullptr;
}

XMLTag* DrawingMLScope::OwnChild(const XMLTag* parent, std::u16string_view local) const
{
    if (!parent)
        return nullptr;
    std::u16string_view uri = NamespaceOf(parent);
    uint32_t count = parent->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* child = parent->GetSubTag(i);
        if (Local(child) == local && NamespaceOf(child) == uri)
            return child;
    }
    return nullptr;
}

// Each step takes the first matching child and never backtracks, so a later sibling that would
// complete the path is not tried. An empty list gives parent itself.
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

uint32_t DrawingMLScope::ChildFrame(const XMLTag* tag) const
{
    if (!tag)
        return kNoFrame;
    auto own = m_ownFrames.find(tag);
    // A frame once made is reused without reading the attributes again, so a tag's declarations
    // have to be in place before its first child is noted.
    if (own != m_ownFrames.end())
        return own->second;
    auto inner = m_innerFrames.find(tag);
    uint32_t frame = inner == m_innerFrames.end() ? kNoFrame : inner->second;
    Frame declared { frame, {} };
    for (uint32_t i = 0, count = tag->GetAttributeCount(); i < count; ++i) {
        XMLAttribute* attribute = tag->GetAttribute(i);
        std::u16string_view prefix;
        if (attribute && XMLNamespaceScope::DeclaredPrefix(attribute->NameView(), prefix))
            declared.bindings.emplace_back(prefix, XMLAttribute::Unquote(attribute->ValueView()));
    }
    // With nothing declared, children share the inherited frame and no empty link is added to the
    // chain.
    if (declared.bindings.empty())
        return frame;
    // This can reallocate m_frames, so frames are passed around by index and no reference into it
    // may be kept across a call to ChildFrame.
    m_frames.push_back(std::move(declared));
    uint32_t made = static_cast<uint32_t>(m_frames.size() - 1);
    m_ownFrames[tag] = made;
    return made;
}

std::u16string_view DrawingMLScope::ResolveInFrame(uint32_t frame, std::u16string_view prefix, const XMLTag* tag) const
{
    // Goes from the nearest frame outward, so an inner declaration hides an outer one. The tag's
    // own attributes are not read here: callers have checked them already or pass the frame made
    // from them.
    for (; frame != kNoFrame; frame = m_frames[frame].parent) {
        const auto& bindings = m_frames[frame].bindings;
        for (auto binding = bindings.rbegin(); binding != bindings.rend(); ++binding) {
            if (binding->first == prefix)
                return binding->second;
        }
    }
    return RootURI(tag, prefix);
}

void DrawingMLScope::NoteNewChild(const XMLTag* parent, const XMLTag* child) const
{
    // Only the child itself is noted, not any tags it already has below it. Without a frame no
    // entry is needed, as the lookup then goes to RootURI.
    uint32_t frame = ChildFrame(parent);
    if (child && frame != kNoFrame)
        m_innerFrames[child] = frame;
}

XMLTag* DrawingMLScope::CreateDrawingMLSubTag(XMLTag* parent, std::u16string_view local) const
{
    if (!parent)
        return nullptr;
    uint32_t frame = ChildFrame(parent);
    // A prefix bound to DrawingML above the new element and not hidden by
    // a nearer declaration of the same prefix.
    std::u16string_view uri = OpenXMLNamespaces::kDrawingML;
    std::u16string_view prefix;
    bool found = false;
    for (uint32_t f = frame; f != kNoFrame && !found; f = m_frames[f].parent) {
        for (const auto& [declared, bound] : m_frames[f].bindings) {
            // If an outer frame binds "a" to DrawingML and an inner one binds "a" to something
            // else, the outer entry matches the URI but resolves to the inner one, and is passed
            // over.
            if (bound == uri && ResolveInFrame(frame, declared, parent) == uri) {
                prefix = declared;
                found = true;
                break;
            }
        }
    }
    // m_scope answers for everything entered, so its prefix is resolved again from parent, where a
    // frame or the document's root may give it another URI.
    if (!found)
        found = m_scope.PrefixForURI(uri, prefix) && ResolveInFrame(frame, prefix, parent) == uri;
    // For local "off": an empty prefix means the default namespace and gives "off", prefix "d"
    // gives "d:off", and no usable prefix gives "a:off".
    std::u16string name = found && prefix.empty() ? std::u16string(local)
        : found                                   ? std::u16string(prefix) + u":" + std::u16string(local)
                                                  : u"a:" + std::u16string(local);
    Ref<String> tagName = String::Create(name);
    XMLTag* child = parent->CreateSubTag(tagName.get(), false);
    if (!child)
        return nullptr;
    // Without this declaration the "a:" just written would be unbound, or bound to another URI, at
    // this place.
    if (!found)
        child->SetAttributeEx(KSTR("xmlns:a"), String::Create(uri).get(), true, true);
    // The child is filed under parent's frame; an "xmlns:a" set above is still found first, as the
    // child's own binding.
    NoteNewChild(parent, child);
    return child;
}

RefPtr<String> DrawingMLScope::Attr(const XMLTag* tag, const char16_t* name)
{
    if (!tag)
        return nullptr;
    // The whole written name is compared, so "id" does not match "r:id".
    std::u16string_view wanted(name);
    uint32_t count = tag->GetAttributeCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLAttribute* attribute = tag->GetAttribute(i);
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
        // namespace and cannot match.
        if (prefix.empty())
            continue;
        // The attribute's prefix resolves as an element's would.
        if (InNs(ResolvePrefix(tag, prefix), ns))
            return attribute->GetUnquotedValue(true);
    }
    return nullptr;
}

} // namespace kelmo
