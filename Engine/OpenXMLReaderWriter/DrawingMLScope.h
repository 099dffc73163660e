#pragma once

// How the drawing reader matches element and attribute names: on (namespace
// URI, local name), whatever prefix a producer chose, with the transitional
// and strict URIs of each vocabulary accepted alike.
//
// One scope serves a whole read: it has entered the root of every part the
// read looks into (the part itself, its layout and master, the theme), so a
// tag's prefix resolves through its own declarations, then those roots.
// Declarations on elements between a root and a tag are not seen; producers
// declare the drawing vocabularies on the root.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Foundation/String.h"

#include <string_view>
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
    // The qualified name for a new DrawingML element: the prefix the read's
    // roots bind to the DrawingML namespace, else "a", then declared on
    // declareOn.
    Ref<String> NameForNewDrawingMLTag(std::u16string_view local, XMLTag* declareOn) const;
    // The namespace URI of the tag's name.
    std::u16string_view NamespaceOf(const XMLTag* tag) const;

private:
    static bool InNs(std::u16string_view uri, Ns ns);

    XMLNamespaceScope m_scope;
    std::vector<const XMLDocument*> m_documents;
};

} // namespace kelmo
