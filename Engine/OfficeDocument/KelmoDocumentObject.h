#pragma once

// The text object of a shape: it holds the shape's text document and its
// alignment. Its binary form is the base form.

#include "Engine/OfficeDocument/KelmoObjectBase.h"

namespace kelmo {

class KelmoDocumentObject;

// What a text document that points back at its holder implements, so the
// holder can take that pointer back when it lets the document go or dies
// while the document lives on elsewhere.
class EmbeddedTextHolderLink {
public:
    virtual void EmbeddedTextHolderGone(KelmoDocumentObject* holder) = 0;

protected:
    ~EmbeddedTextHolderLink() = default;
};

class KelmoDocumentObject : public KelmoObjectBase {
public:
    static Ref<KelmoDocumentObject> Create(Object* parent) { return adoptRef(new KelmoDocumentObject(parent)); }
    ~KelmoDocumentObject() override { ReleaseEmbeddedDocument(); }

    // The text document, borrowed.
    Object* GetEmbeddedDocument() const { return m_pEmbeddedDocument.get(); }
    void SetEmbeddedDocument_(Object* document)
    {
        if (document == m_pEmbeddedDocument.get())
            return;
        ReleaseEmbeddedDocument();
        m_pEmbeddedDocument = document;
    }
    int GetTextAlignment() const { return m_iTextAlignment; }
    void SetTextAlignment_(int alignment) { m_iTextAlignment = alignment; }

    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent()); }

private:
    explicit KelmoDocumentObject(Object* parent) : KelmoObjectBase(parent) { }

    void ReleaseEmbeddedDocument()
    {
        if (auto* link = dynamic_cast<EmbeddedTextHolderLink*>(m_pEmbeddedDocument.get()))
            link->EmbeddedTextHolderGone(this);
        m_pEmbeddedDocument = nullptr;
    }

    RefPtr<Object> m_pEmbeddedDocument;
    int m_iTextAlignment = 0;
};

} // namespace kelmo
