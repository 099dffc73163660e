#pragma once

// The word-processing document's modifier: it mirrors model edits into the
// document's DOCX backing, when it has one.

#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/OfficeDocument/OfficeDocumentModifier.h"

namespace kelmo {

class DocumentModifier : public OfficeDocumentModifier {
public:
    // docx is the DOCX backing (none for a document without one).
    static Ref<DocumentModifier> Create(RefPtr<DOCXDocument> docx)
    {
        return adoptRef(new DocumentModifier(std::move(docx)));
    }

    // The DOCX backing, or none.
    RefPtr<DOCXDocument> m_pDOCXDocument;

protected:
    explicit DocumentModifier(RefPtr<DOCXDocument> docx) : m_pDOCXDocument(std::move(docx)) { }
};

} // namespace kelmo
