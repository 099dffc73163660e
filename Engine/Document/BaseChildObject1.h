#pragma once

// A node of the word-processing tree. So far it carries what the drawing
// objects ask of it: its parent and the document it belongs to.

#include "Engine/DocumentBase/DocumentBase.h"

namespace kelmo {

class BaseChildObject1 : public Object {
public:
    // A node under parent (borrowed, may be null) in document (borrowed; when
    // null the node belongs to its parent's document).
    static Ref<BaseChildObject1> Create(BaseChildObject1* parent, DocumentBase* document)
    {
        return adoptRef(new BaseChildObject1(parent, document));
    }

    BaseChildObject1* GetParent() const { return m_pParent; }
    // The document the node belongs to, borrowed.
    DocumentBase* GetDocument() const
    {
        for (const BaseChildObject1* node = this; node; node = node->m_pParent) {
            if (node->m_pDocument)
                return node->m_pDocument;
        }
        return nullptr;
    }
    // The outermost document; the main document once shape text exists.
    DocumentBase* GetRootDocument() const { return GetDocument(); }

    bool GetDirty() const { return m_bDirty; }
    // Marks the node and its document changed.
    void SetDirty(bool dirty, bool document)
    {
        m_bDirty = dirty;
        if (document) {
            if (DocumentBase* d = GetDocument())
                d->SetDirty(dirty);
        }
    }

protected:
    BaseChildObject1(BaseChildObject1* parent, DocumentBase* document)
        : m_pParent(parent)
        , m_pDocument(document)
    {
    }

private:
    BaseChildObject1* m_pParent;
    DocumentBase* m_pDocument;
    bool m_bDirty = false;
};

} // namespace kelmo
