#pragma once

// A WordprocessingML element of a DOCX package (a paragraph "w:p" or a
// table) that a paragraph node of the document tree is linked to. The
// floating-object edits of DOCXDocument address a drawing by this element
// and the drawing's offset inside it.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLTag.h"

namespace kelmo {

class DOCXDocumentObject : public Object {
public:
    // element is borrowed from document, which is kept alive by this object
    // (the tree's slices point into the document's buffer). Either may be
    // null for an element with no XML yet.
    static Ref<DOCXDocumentObject> Create(RefPtr<XMLDocument> document, XMLTag* element)
    {
        return adoptRef(new DOCXDocumentObject(std::move(document), element));
    }

    XMLDocument* GetXMLDocument() const { return m_pXMLDocument.get(); }
    XMLTag* GetElement() const { return m_pElement; }

protected:
    DOCXDocumentObject(RefPtr<XMLDocument> document, XMLTag* element)
        : m_pXMLDocument(std::move(document)),
          m_pElement(element)
    {
    }

private:
    RefPtr<XMLDocument> m_pXMLDocument;
    XMLTag* m_pElement;
};

} // namespace kelmo
