/*
 * Wraps a parsed theme tree with its content-type entry, and copies it for another package by
 * cloning declaration and root into a fresh document.
 */
#include "Engine/OpenXML/OXMLTheme.h"

namespace kelmo {

OXMLTheme::OXMLTheme(XMLDocument* tree, ContentTypePart* contentTypePart)
    : m_pThemesXMLDocument(tree),
      m_pThemeContentTypePart(contentTypePart)
{
}

Ref<OXMLTheme> OXMLTheme::Create(XMLDocument* tree, ContentTypePart* contentTypePart)
{
    return adoptRef(new OXMLTheme(tree, contentTypePart));
}

Ref<OXMLTheme> OXMLTheme::Clone(ContentTypePart* contentTypePart) const
{
    // Stays null when the source has no tree, so the clone has none either.
    RefPtr<XMLDocument> copy;
    if (m_pThemesXMLDocument) {
        copy = XMLDocument::Create();
        // A part read without a declaration keeps none.
        XMLTag* header = m_pThemesXMLDocument->GetHeaderTag();
        if (header->HasName()) {
            // Attributes come from a cloned header, so the new document never shares attribute
            // objects with the source's declaration.
            Ref<XMLTag> headerCopy = header->Clone();
            XMLTag* copyHeader = copy->GetHeaderTag();
            copyHeader->SetName(header->GetName_().get());
            for (uint32_t i = 0; i < headerCopy->GetAttributeCount(); ++i)
                copyHeader->DoAddAttribute(Ref<XMLAttribute>(*headerCopy->GetAttribute(i)));
        }
        copy->ReplaceRootTag(m_pThemesXMLDocument->GetRootTag()->Clone());
    }
    Ref<OXMLTheme> theme = Create(copy.get(), contentTypePart);
    theme->m_pThemeRelationships = m_pThemeRelationships;
    // Cloning a clone passes on the first owner: if B came from A, C cloned from B holds A's
    // document, not B's.
    theme->m_pBufferOwner = m_pBufferOwner ? m_pBufferOwner : m_pThemesXMLDocument;
    return theme;
}

} // namespace kelmo
