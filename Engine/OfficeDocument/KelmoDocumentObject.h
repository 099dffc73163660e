#pragma once

// The text object of a shape: it holds the shape's text document and its
// alignment. Its binary form is the base form.

#include "Engine/OfficeDocument/KelmoObjectBase.h"

namespace kelmo {

class KelmoDocumentObject : public KelmoObjectBase {
public:
    static Ref<KelmoDocumentObject> Create(Object* parent) { return adoptRef(new KelmoDocumentObject(parent)); }

    // The text document, borrowed.
    Object* GetEmbeddedDocument() const { return m_pEmbeddedDocument.get(); }
    void SetEmbeddedDocument_(Object* document) { m_pEmbeddedDocument = document; }
    int GetTextAlignment() const { return m_iTextAlignment; }
    void SetTextAlignment_(int alignment) { m_iTextAlignment = alignment; }

    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent()); }

private:
    explicit KelmoDocumentObject(Object* parent) : KelmoObjectBase(parent) { }

    RefPtr<Object> m_pEmbeddedDocument;
    int m_iTextAlignment = 0;
};

} // namespace kelmo
