#pragma once

// The reading context handed to every step that reads package content into
// the word-processing model: the package, the document being built, the
// header or footer being read, the open complex fields and the headers and
// footers the previous section ended with.

#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Tree/HeaderFooter1.h"

#include <vector>

namespace kelmo {

class DocFromDOCXHelper : public Object {
public:
    static Ref<DocFromDOCXHelper> Create(DOCXDocument* package, Document1* document)
    {
        return adoptRef(new DocFromDOCXHelper(package, document));
    }

    DOCXDocument* GetPackage() const noexcept { return m_pPackage; }
    Document1* m_pRootDocument;
    // The header or footer part being read (none for the body, notes and
    // comments).
    XMLDocument* m_pDOCXHeaderFooter = nullptr;
    std::vector<RefPtr<Object>> m_pFieldStack;
    HeaderFooter1* m_pPrevDefaultHeader = nullptr;
    HeaderFooter1* m_pPrevDefaultFooter = nullptr;
    HeaderFooter1* m_pPrevFirstHeader = nullptr;
    HeaderFooter1* m_pPrevFirstFooter = nullptr;
    HeaderFooter1* m_pPrevEvenHeader = nullptr;
    HeaderFooter1* m_pPrevEvenFooter = nullptr;

    // The relationships ids of the part being read resolve against: the
    // main document's.
    Relationships* GetRelationships() const { return m_pPackage->GetMainPartRelationships(); }
    ZipFile* GetZipFile() const { return m_pPackage->GetZipFile(); }

private:
    DocFromDOCXHelper(DOCXDocument* package, Document1* document) : m_pRootDocument(document), m_pPackage(package) { }
    DOCXDocument* m_pPackage;
};

} // namespace kelmo
