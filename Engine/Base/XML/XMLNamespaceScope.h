#pragma once

// The prefix-to-URI bindings in force while a reader walks down a tree, so
// that elements and attributes are matched on (namespace URI, local name)
// whatever prefix a producer chose ("w:p", "ns0:p" and an unprefixed "p"
// under a default namespace are one element). A reader calls Enter on each
// element it descends into and Leave on the way back up; the name queries
// also consult the queried tag's own declarations, so a tag can be asked
// about before it is entered.
//
// The scope holds views of the tree's names and values: it must not outlive
// the tree, nor an edit of a declaration it has entered.

#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/Base/XML/XMLTag.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelmo {

class XMLNamespaceScope {
public:
    static constexpr std::u16string_view kXMLNamespace = u"http://www.w3.org/XML/1998/namespace";

    // Pushes the tag's xmlns and xmlns:p declarations.
    void Enter(const XMLTag& tag);
    // Pops what the matching Enter pushed; nothing when nothing was entered.
    void Leave();
    // Enters every tag on the path from root down to target, target
    // included; false (and the scope unchanged) when target is not in the
    // tree under root.
    bool EnterPath(const XMLTag& root, const XMLTag& target);
    // The target's parent under root and the target's index there, found
    // as EnterPath finds its path (around the thread's last path first, so
    // walking siblings in turn costs no search of the whole tree); false
    // when target is root or not in the tree under it.
    static bool FindParent(const XMLTag& root, const XMLTag& target, XMLTag*& parent, uint32_t& index);
    uint32_t Depth() const noexcept { return m_depth; }
    // How many declarations are in force (a declaring Enter adds to it).
    size_t BindingCount() const noexcept { return m_bindings.size(); }

    // The URI bound to a prefix (empty prefix: the default namespace); empty
    // when unbound. "xml" is always bound.
    std::u16string_view URIForPrefix(std::u16string_view prefix) const noexcept;
    // A prefix bound to uri and not hidden by an inner binding of that
    // prefix; false when none (an empty prefix found means the default).
    bool PrefixForURI(std::u16string_view uri, std::u16string_view& prefix) const noexcept;

    // The namespace URI of the tag's name, its own declarations first.
    std::u16string_view NamespaceOf(const XMLTag& tag) const noexcept;
    static std::u16string_view LocalName(std::u16string_view qualifiedName) noexcept;
    static std::u16string_view Prefix(std::u16string_view qualifiedName) noexcept;

    bool NameIs(const XMLTag& tag, std::u16string_view uri, std::u16string_view local) const noexcept;
    // An unprefixed attribute is in no namespace (an empty uri matches it);
    // owner is the attribute's element, whose declarations come first.
    bool AttributeNameIs(const XMLTag& owner, const XMLAttribute& attribute, std::u16string_view uri,
        std::u16string_view local) const noexcept;

    // The n-th direct sub-tag of parent with that name; null when fewer. The
    // scope must be that of parent (parent entered, or its declarations
    // otherwise in force).
    XMLTag* FindSubTag(
        const XMLTag& parent, std::u16string_view uri, std::u16string_view local, uint32_t n = 0) const noexcept;
    XMLAttribute* FindAttribute(const XMLTag& owner, std::u16string_view uri, std::u16string_view local) const noexcept;

    // The prefix an attribute name declares: true for "xmlns" (empty prefix)
    // and "xmlns:p".
    static bool DeclaredPrefix(std::u16string_view name, std::u16string_view& prefix) noexcept;
    // The URI the tag's own attributes bind to prefix; false when they do not.
    static bool OwnBinding(const XMLTag& tag, std::u16string_view prefix, std::u16string_view& uri) noexcept;

private:
    struct Binding {
        std::u16string_view prefix;
        std::u16string_view uri;
    };
    // Looks in the tag's own declarations; false when it declares none for
    // the prefix.
    std::u16string_view Resolve(const XMLTag& tag, std::u16string_view prefix) const noexcept;

    // Entered tags that declare nothing share one frame: a copy of the
    // scope then costs the declarations in force, not the depth, so a walk
    // that hands each level its scope stays linear however deep it goes.
    struct Frame {
        uint32_t bindings;
        uint32_t tags;
    };
    std::vector<Binding> m_bindings;
    std::vector<Frame> m_frames;
    uint32_t m_depth = 0;
};

} // namespace kelmo
