#pragma once

// One WordprocessingML part the package holds as a tree: its archive name,
// whether an edit changed it (a part made here counts as changed), and the
// names its elements go by. Names are matched on (namespace URI, local
// name) through the root's declarations and the element's own, so a part
// that binds WordprocessingML to "ns0" or to the default namespace reads
// like one that binds it to "w". Elements made here take the part's own
// prefix (none for a default namespace); attributes take a prefix bound to
// WordprocessingML, declared on the root when the part has none.
//
// A save writes the tree of a changed part; every other part goes out with
// the bytes it was read with.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace kelmo {

class DOCXPart : public Object {
public:
    // made: the part did not come from the archive (always written).
    static Ref<DOCXPart> Create(Ref<XMLDocument> tree, RefPtr<String> name, bool made)
    {
        return adoptRef(new DOCXPart(std::move(tree), std::move(name), made));
    }

    XMLDocument* GetXMLDocument() const noexcept { return m_pXMLDocument.get(); }
    XMLTag* GetRootTag() const noexcept { return m_pXMLDocument->GetRootTag(); }
    // The archive name, without a leading "/".
    String* GetName() const noexcept { return m_psName.get(); }

    bool IsChanged() const noexcept { return m_bChanged; }
    void MarkChanged() noexcept { m_bChanged = true; }

    // The prefix of the part's WordprocessingML elements ("" for a default
    // namespace).
    String* GetPrefix() const noexcept { return m_psElementPrefix.get(); }

    // WordprocessingML element of that local name (the strict twin too).
    bool Is(const XMLTag& tag, std::u16string_view local) const noexcept;
    bool IsIn(const XMLTag& tag, std::u16string_view uri, std::u16string_view local) const noexcept;
    // The n-th WordprocessingML child of that name; null when fewer.
    XMLTag* Find(const XMLTag* parent, std::u16string_view local, uint32_t n = 0) const noexcept;
    // A WordprocessingML attribute (an unprefixed one is taken as well: some
    // producers leave the attributes of a default namespace bare).
    XMLAttribute* FindAttribute(const XMLTag* owner, std::u16string_view local) const noexcept;
    XMLAttribute* FindAttributeIn(
        const XMLTag* owner, std::u16string_view uri, std::u16string_view local) const noexcept;
    // The decoded value, or null when absent.
    RefPtr<String> GetAttribute(const XMLTag* owner, std::u16string_view local) const;
    RefPtr<String> GetAttributeIn(const XMLTag* owner, std::u16string_view uri, std::u16string_view local) const;

    // Patching (each marks the part changed). A null value removes the
    // attribute.
    void SetAttribute(XMLTag* owner, std::u16string_view local, const String* value);
    void RemoveAttribute(XMLTag* owner, std::u16string_view local);
    // A new child inserted at index (UINT32_MAX appends).
    XMLTag* CreateChild(XMLTag* parent, std::u16string_view local, uint32_t index = UINT32_MAX);
    // Inserts at the child's place in the schema order of the parent's
    // children (order lists local names; names it does not list do not
    // move anything).
    XMLTag* CreateOrderedChild(XMLTag* parent, std::u16string_view local, std::span<const std::u16string_view> order);
    bool DeleteChild(XMLTag* parent, XMLTag* child);

    Ref<String> ElementName(std::u16string_view local) const;
    Ref<String> AttributeName(std::u16string_view local);

private:
    DOCXPart(Ref<XMLDocument> tree, RefPtr<String> name, bool made);
    void ReadPrefixes();
    void ReadElementPrefix();

    Ref<XMLDocument> m_pXMLDocument;
    RefPtr<String> m_psName;
    bool m_bChanged;
    XMLNamespaceScope m_scope;
    Ref<String> m_psElementPrefix;
    RefPtr<String> m_psAttributePrefix;
    // The root declares nothing for WordprocessingML: the first element made
    // declares "w" on the root.
    bool m_bUnbound = false;
};

} // namespace kelmo
