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

namespace {

// One level of a path: the tag and the index of the child the path goes
// on through (0 for the path's last tag).
struct PathStep {
    const XMLTag* tag;
    uint32_t next;
};

// Depth-first search of the subtree under top for target, without
// recursion; on success the steps from top down to target are appended
// to path.
bool FindBelow(const XMLTag& top, const XMLTag& target, std::vector<PathStep>& path)
{
    const size_t base = path.size();
    path.push_back({ &top, 0 });
    while (path.size() > base) {
        PathStep& step = path.back();
        if (step.tag == &target) {
            // The steps above keep the index past their child: set it back
            // to the child's own.
            for (size_t i = base; i + 1 < path.size(); ++i)
                --path[i].next;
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

// The paths the thread's last searches found. Readers and editors ask for
// paths near each other in turn (the runs of one paragraph, the next or
// the previous paragraph), so a search first looks around the last path:
// each of its levels, deepest first, from the child it went through
// outwards. Every link of the kept path is checked against the live tree
// before it is followed, so a tree edited or freed since only costs the
// full search.
// A few trees are worked on in turn (the body, its styles, a header), so
// the last path of each of the last few roots is kept, the latest first.
constexpr size_t kKeptPaths = 4;
thread_local std::vector<PathStep> t_lastPaths[kKeptPaths];

std::vector<PathStep>* KeptPathFor(const XMLTag& root) noexcept
{
    for (std::vector<PathStep>& kept : t_lastPaths) {
        if (!kept.empty() && kept.front().tag == &root)
            return &kept;
    }
    return nullptr;
}

// Keeps path as the root's latest, in front of the others.
void KeepPath(const std::vector<PathStep>& path)
{
    size_t slot = kKeptPaths - 1;
    for (size_t i = 0; i < kKeptPaths; ++i) {
        if (!t_lastPaths[i].empty() && t_lastPaths[i].front().tag == path.front().tag) {
            slot = i;
            break;
        }
    }
    for (size_t i = slot; i > 0; --i)
        t_lastPaths[i].swap(t_lastPaths[i - 1]);
    t_lastPaths[0] = path;
}

bool StillAPath(const XMLTag& root, const std::vector<PathStep>& path) noexcept
{
    if (path.empty() || path.front().tag != &root)
        return false;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        if (path[i].next >= path[i].tag->GetSubTagCount() || path[i].tag->GetSubTag(path[i].next) != path[i + 1].tag)
            return false;
    }
    return true;
}

// Searches the kept path's neighbourhood; the whole tree in the end, each
// subtree once.
bool FindNear(const XMLTag& target, const std::vector<PathStep>& kept, std::vector<PathStep>& found)
{
    for (size_t level = kept.size(); level-- > 0;) {
        const XMLTag& at = *kept[level].tag;
        found.assign(kept.begin(), kept.begin() + ptrdiff_t(level));
        if (&at == &target) {
            found.push_back({ &at, 0 });
            return true;
        }
        if (level + 1 == kept.size())
            continue; // The last tag's own subtree is searched below.
        const uint32_t count = at.GetSubTagCount();
        const uint32_t searched = kept[level].next;
        // Children outwards from the one the path went through; that one's
        // subtree was searched at the level below, save for the deepest
        // level, whose own subtree is searched first.
        for (uint32_t distance = 1; distance <= count; ++distance) {
            bool any = false;
            for (int side = 0; side < 2; ++side) {
                int64_t index = side ? int64_t(searched) + distance : int64_t(searched) - distance;
                if (index < 0 || index >= count)
                    continue;
                any = true;
                const XMLTag* child = at.GetSubTag(uint32_t(index));
                found.resize(level);
                found.push_back({ &at, uint32_t(index) });
                if (child && FindBelow(*child, target, found))
                    return true;
            }
            if (!any)
                break;
        }
    }
    return false;
}

// The path from root to target, root first; false (and the path empty)
// when target is not in the tree under root.
bool FindPath(const XMLTag& root, const XMLTag& target, std::vector<PathStep>& path)
{
    path.clear();
    bool ok = false;
    std::vector<PathStep>* kept = KeptPathFor(root);
    if (kept && StillAPath(root, *kept)) {
        // The deepest tag's own subtree first, then outwards.
        const PathStep& last = kept->back();
        path.assign(kept->begin(), kept->end() - 1);
        ok = FindBelow(*last.tag, target, path) || FindNear(target, *kept, path);
    } else {
        ok = FindBelow(root, target, path);
    }
    if (!ok) {
        path.clear();
        return false;
    }
    path.back().next = 0;
    KeepPath(path);
    return true;
}

} // namespace

bool XMLNamespaceScope::EnterPath(const XMLTag& root, const XMLTag& target)
{
    std::vector<PathStep> found;
    if (!FindPath(root, target, found))
        return false;
    for (const PathStep& entered : found)
        Enter(*entered.tag);
    return true;
}

bool XMLNamespaceScope::FindParent(const XMLTag& root, const XMLTag& target, XMLTag*& parent, uint32_t& index)
{
    parent = nullptr;
    index = 0;
    std::vector<PathStep> found;
    if (&root == &target || !FindPath(root, target, found) || found.size() < 2)
        return false;
    const PathStep& above = found[found.size() - 2];
    parent = const_cast<XMLTag*>(above.tag);
    index = above.next;
    return true;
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
