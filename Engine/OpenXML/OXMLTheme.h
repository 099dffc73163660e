#pragma once

// One theme part of a package (a theme or a theme override): its tree, the
// content-type entry that names it and its relationships. The package reads
// every theme on first use and writes them back; a theme that no edit
// changed keeps its parsed tree, so it is written as it was read.
//
// The content-type entry and the relationships are the package's objects
// (ContentTypePart, Relationships); the theme holds and hands them back
// without looking inside, so it is typed here as Object.

#include "Engine/Base/XML/XMLDocument.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class OXMLTheme final : public Object {
public:
    // Takes a reference to the tree (null when the part could not be read)
    // and to the entry; no relationships.
    static Ref<OXMLTheme> Create(XMLDocument* tree, Object* contentTypePart, const String* partName);

    XMLDocument* GetThemeXMLDocument() const noexcept { return m_pThemesXMLDocument.get(); }
    Object* GetThemeContentTypePart() const noexcept { return m_pThemeContentTypePart.get(); }
    Object* GetThemeRelationships() const noexcept { return m_pThemeRelationships.get(); }
    // The part's name as the entry gives it ("/ppt/theme/theme1.xml").
    String* GetPartName() const noexcept { return m_psPartName.get(); }
    // Releases the previous relationships; null leaves none.
    void SetThemeRelationships(Object* relationships) { m_pThemeRelationships = relationships; }

    // A theme for another package: a copy of the tree under a new document
    // (XMLTag::Clone of the root and declaration), which keeps the source
    // document, and so its buffer, alive for as long as the copy holds
    // slices of it. The entry and relationships are shared; the caller
    // replaces them with its own.
    Ref<OXMLTheme> Clone(const String* partName) const;

private:
    OXMLTheme(XMLDocument* tree, Object* contentTypePart, const String* partName);

    RefPtr<XMLDocument> m_pThemesXMLDocument;
    RefPtr<Object> m_pThemeContentTypePart;
    RefPtr<Object> m_pThemeRelationships;
    RefPtr<String> m_psPartName;
    // The document whose buffer a cloned tree's slices point into.
    RefPtr<XMLDocument> m_pBufferOwner;
};

} // namespace kelmo
