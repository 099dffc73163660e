#pragma once

// A WordprocessingML element of a DOCX package (a paragraph "w:p" or a
// table) that a paragraph node of the document tree is linked to. The
// floating-object edits of DOCXDocument address a drawing by this element
// and the drawing's offset inside it.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/Document/Tree/ParagraphObject.h"

namespace kelmo {

class DOCXDocumentObject : public ParagraphObjectBinding {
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
    // The element this object stands for now, in the same document: the
    // one that took over its content when its own left the tree.
    virtual void Rebind(XMLTag* element) { m_pElement = element; }

    // A run made for one character element shows as a reader sees that
    // element: a symbol or an optional hyphen not at all, a non-breaking
    // hyphen as "-", a break as a line.
    PlainText GetPlainText() const override
    {
        const std::u16string_view local
            = m_pElement ? XMLNamespaceScope::LocalName(m_pElement->NameView()) : std::u16string_view();
        if (local == u"sym" || local == u"softHyphen")
            return PlainText::Nothing;
        if (local == u"noBreakHyphen")
            return PlainText::Hyphen;
        if (local == u"br" || local == u"cr")
            return PlainText::LineBreak;
        return PlainText::Glyphs;
    }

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

// One child element of a run ("w:t", "w:tab", a drawing...) that a
// run-level node of the document tree stays linked to across edits, with
// the run ("w:r") that held it when the link was made. An edit that moves
// the element into another run (a split, a revision) keeps the element, so
// users go by the element and find its run again in the paragraph when
// this one no longer holds it.
class DOCXRunContent final : public DOCXDocumentObject {
public:
    static Ref<DOCXRunContent> Create(RefPtr<XMLDocument> document, XMLTag* element, XMLTag* run)
    {
        return adoptRef(new DOCXRunContent(std::move(document), element, run));
    }

    // The run, as a link of its own (shared, the same object each call).
    DOCXDocumentObject* GetRun() const { return m_pDOCXRun.get(); }

private:
    DOCXRunContent(RefPtr<XMLDocument> document, XMLTag* element, XMLTag* run)
        : DOCXDocumentObject(document, element),
          m_pDOCXRun(DOCXDocumentObject::Create(std::move(document), run))
    {
    }

    Ref<DOCXDocumentObject> m_pDOCXRun;
};

} // namespace kelmo
