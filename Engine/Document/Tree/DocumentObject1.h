#pragma once

// A block-level node: a paragraph or a table (or their placeholders). In a
// DOCX-backed document it keeps the WordprocessingML element that backs it,
// through which edits inside it reach the package (DocumentModifier).

#include "Engine/Document/Tree/BaseChildObject1.h"

namespace kelmo {

class DocumentObject1 : public BaseChildObject1 {
public:
    bool IsDocumentObject() const override { return true; }

    // Shares the element (a DOCXDocumentObject) and drops the old one.
    void SetDOCXDocumentObject(Object* element)
    {
        if (element != m_pDOCXDocumentObject_.get())
            m_pDOCXDocumentObject_ = element;
    }
    Object* GetDOCXDocumentObject() const { return m_pDOCXDocumentObject_.get(); }
    RefPtr<Object> GetLowLevelCookie() const override { return m_pDOCXDocumentObject_; }

    using BaseChildObject1::GetNextDocumentObject;
    using BaseChildObject1::GetPrevDocumentObject;
    // The block before or after this one in document order (tables are
    // answered whole); none without a parent.
    BaseChildObject1* GetPrevDocumentObject();
    BaseChildObject1* GetNextDocumentObject();

    // The DOCX element (paragraph "w:p" or table) that backs the node; none
    // when the document is not DOCX-backed.
    RefPtr<Object> m_pDOCXDocumentObject_;

protected:
    DocumentObject1() = default;
    const Object* GetBoundDOCXElement() const override { return m_pDOCXDocumentObject_.get(); }
};

} // namespace kelmo
