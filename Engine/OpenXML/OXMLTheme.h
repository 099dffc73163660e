#pragma once

// One theme part of a package (a theme or a theme override): its tree, the
// content-type entry that names it and its relationships. The package reads
// every theme on first use and writes them back; a theme that no edit
// changed keeps its parsed tree, so it is written as it was read.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/OpenXML/ContentTypes.h"
#include "Engine/OpenXML/Relationships.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class OXMLTheme final : public Object {
public:
    // Takes a reference to the tree (null when the part could not be read)
    // and to the entry; no relationships.
    static Ref<OXMLTheme> Create(XMLDocument* tree, ContentTypePart* contentTypePart);

    XMLDocument* GetThemeXMLDocument() const noexcept { return m_pThemesXMLDocument.get(); }
    ContentTypePart* GetThemeContentTypePart() const noexcept { return m_pThemeContentTypePart.get(); }
    Relationships* GetThemeRelationships() const noexcept { return m_pThemeRelationships.get(); }
    // The part's name as the entry gives it ("/ppt/theme/theme1.xml"); null
    // without an entry.
    String* GetPartName() const noexcept
    {
        return m_pThemeContentTypePart ? m_pThemeContentTypePart->GetPath() : nullptr;
    }
    // The entry that names the part (a theme taking the place of one listed
    // under that name keeps the listed entry).
    void SetThemeContentTypePart(ContentTypePart* contentTypePart) { m_pThemeContentTypePart = contentTypePart; }
    // Releases the previous relationships; null leaves none.
    void SetThemeRelationships(Relationships* relationships) { m_pThemeRelationships = relationships; }
    // Another tree for the same part (a swapped theme); the previous tree
    // and the buffer it was cut from are released.
    void SetThemeXMLDocument(XMLDocument* tree)
    {
        m_pThemesXMLDocument = tree;
        m_pBufferOwner = nullptr;
    }

    // A theme for another package, named by that package's entry: a copy of
    // the tree under a new document (XMLTag::Clone of the root and
    // declaration), which keeps the source document, and so its buffer,
    // alive for as long as the copy holds slices of it. The relationships
    // are shared; the caller replaces them with its own.
    Ref<OXMLTheme> Clone(ContentTypePart* contentTypePart) const;

private:
    OXMLTheme(XMLDocument* tree, ContentTypePart* contentTypePart);

    RefPtr<XMLDocument> m_pThemesXMLDocument;
    RefPtr<ContentTypePart> m_pThemeContentTypePart;
    RefPtr<Relationships> m_pThemeRelationships;
    // The document whose buffer a cloned tree's slices point into.
    RefPtr<XMLDocument> m_pBufferOwner;
};

} // namespace kelmo
