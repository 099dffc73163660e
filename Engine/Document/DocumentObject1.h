#pragma once

// A paragraph of the word-processing tree. In a DOCX-backed document it
// keeps the paragraph element that backs it, through which drawing edits
// inside the paragraph reach the package (DocumentModifier).

#include "Engine/Document/BaseChildObject1.h"

namespace kelmo {

class DocumentObject1 : public BaseChildObject1 {
public:
    static Ref<DocumentObject1> Create(BaseChildObject1* parent, DocumentBase* document)
    {
        return adoptRef(new DocumentObject1(parent, document));
    }

    // The DOCX paragraph element (a DOCXDocumentObject) that backs the
    // paragraph; none when the document is not DOCX-backed.
    RefPtr<Object> m_pDOCXDocumentObject_;

protected:
    using BaseChildObject1::BaseChildObject1;
};

} // namespace kelmo
