#pragma once

// How the drawing reader matches element and attribute names: on (namespace
// URI, local name), whatever prefix a producer chose, with the transitional
// and strict URIs of each vocabulary accepted alike.
//
// One scope serves a whole read: it has entered the root of every part the
// read looks into (the part itself, its layout and master, the theme), so a
// tag's prefix resolves through its own declarations, then those roots.
// Declarations below a root (an "xmlns:a" on "p:cSld" or "p:spTree") are
// found too: entering a document notes, for every tag under such a
// declaration, the declarations in force for it, so a tag of a layout or
// master resolves by its own ancestors even while a slide's shape is read.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Foundation/String.h"

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelmo {

class DrawingMLScope {
public:
    // The vocabularies the reader asks for by name.
    enum class Ns {
        A, // DrawingML main ("a:")
        P, // PresentationML ("p:")
        XDR, // spreadsheet drawing ("xdr:")
        R, // relationships ("r:embed", "r:id")
        C, // chart ("c:chart")
        DGM, // diagram ("dgm:relIds")
        MC, // markup compatibility
    };

    DrawingMLScope() = default;
    DrawingMLScope(const DrawingMLScope&) = delete;
    DrawingMLScope& operator=(const DrawingMLScope&) = delete;

    // Enters the document's root once (a document already entered, or null,
    // changes nothing).
    void AddDocument(const XMLDocument* document);

    // While an element is read, its own declarations are in force for its
    // descendants: the reader enters each tree, group and shape it reads.
    class ElementScope {
    public:
        ElementScope(DrawingMLScope& scope, const XMLTag* tag) : m_scope(scope.m_scope), m_entered(tag != nullptr)
        {
            if (tag)
                m_scope.Enter(*tag);
        }
        ~ElementScope()
        {
            if (m_entered)
                m_scope.Leave();
        }
        ElementScope(const ElementScope&) = delete;
        ElementScope& operator=(const ElementScope&) = delete;

    private:
        XMLNamespaceScope& m_scope;
        bool m_entered;
    };

    // The tag is (ns, local).
    bool Is(const XMLTag* tag, Ns ns, std::u16string_view local) const;
    // The tag has local as its name, in like's namespace.
    bool IsLike(const XMLTag* tag, const XMLTag* like, std::u16string_view local) const;
    // The n-th child named (ns, local); null when fewer.
    XMLTag* Child(const XMLTag* parent, Ns ns, std::u16string_view local, uint32_t n = 0) const;
    // The first child named local in parent's own namespace.
    XMLTag* OwnChild(const XMLTag* parent, std::u16string_view local) const;
    // A path of (ns, local) steps; null when one is missing.
    XMLTag* Path(const XMLTag* parent, std::initializer_list<std::u16string_view> locals, Ns ns = Ns::A) const;
    // The local name of a tag.
    static std::u16string_view Local(const XMLTag* tag)
    {
        return tag ? XMLNamespaceScope::LocalName(tag->NameView()) : std::u16string_view();
    }
    // An attribute in no namespace ("val", "prst"), unquoted and decoded;
    // null when absent.
    static RefPtr<String> Attr(const XMLTag* tag, const char16_t* name);
    // An attribute of (ns, local) ("r:embed").
    RefPtr<String> AttrNs(const XMLTag* tag, Ns ns, std::u16string_view local) const;
    // A new DrawingML element appended to parent, named with a prefix that
    // is bound to DrawingML where it stands, else "a" declared on the new
    // element itself; the scope resolves it from then on.
    XMLTag* CreateDrawingMLSubTag(XMLTag* parent, std::u16string_view local) const;
    // A child just made under parent resolves its names by parent's
    // declarations and those above it.
    void NoteNewChild(const XMLTag* parent, const XMLTag* child) const;
    // The namespace URI of the tag's name.
    std::u16string_view NamespaceOf(const XMLTag* tag) const;
    // The URI a prefix has where the tag stands (an "mc:Choice"'s Requires
    // prefixes, a prefixed attribute's); empty when unbound.
    std::u16string_view PrefixNamespace(const XMLTag* tag, std::u16string_view prefix) const
    {
        return tag ? ResolvePrefix(tag, prefix) : std::u16string_view();
    }

private:
    static bool InNs(std::u16string_view uri, Ns ns);
    // The URI its own document's root gives a prefix, else the entered scope.
    std::u16string_view RootURI(const XMLTag* tag, std::u16string_view prefix) const;
    // The URI a prefix has at the tag: its own declarations, then those of
    // its ancestors below a root when it has any, then the entered scope.
    std::u16string_view ResolvePrefix(const XMLTag* tag, std::u16string_view prefix) const;
    // Notes the declarations below the root of a document just entered.
    void NoteInnerDeclarations(const XMLTag& root);
    // The frame in force for the children of tag (one is made for the tag's
    // own declarations), kNoFrame when only the entered scope applies.
    uint32_t ChildFrame(const XMLTag* tag) const;
    // The URI of a prefix for a child under frame.
    // tag: one in the frame's document, whose root binds what the frames do
    // not.
    std::u16string_view ResolveInFrame(uint32_t frame, std::u16string_view prefix, const XMLTag* tag) const;

    // The declarations of one element below a root, and the frame of its
    // nearest declaring ancestor (kNoFrame at a root's child).
    struct Frame {
        uint32_t parent;
        std::vector<std::pair<std::u16string_view, std::u16string_view>> bindings;
    };
    static constexpr uint32_t kNoFrame = 0xFFFFFFFF;

    XMLNamespaceScope m_scope;
    // Held, not borrowed: the frames below are keyed by tag address and the
    // scope holds views of the documents' declarations, so a document freed
    // while the scope lives would let a later document's tags, made at the
    // same addresses, resolve through the freed one's declarations.
    std::vector<RefPtr<const XMLDocument>> m_documents;
    // The root of each entered document by the arena its tags live in: a
    // parsed tag resolves by its own document's root, whatever else is
    // entered above it (a chart's default namespace is not the drawing's,
    // and a theme entered while a shape is read stays in force after it).
    std::unordered_map<const XMLArena*, const XMLTag*> m_rootOfArena;
    // Mutable: a write under a declaration below a root notes the new
    // element and, once, the declarations of the element it goes under.
    mutable std::vector<Frame> m_frames;
    // Each tag under an inner declaration: the innermost frame over it.
    mutable std::unordered_map<const XMLTag*, uint32_t> m_innerFrames;
    // The frame made for a parent's own declarations by ChildFrame.
    mutable std::unordered_map<const XMLTag*, uint32_t> m_ownFrames;
};

} // namespace kelmo
