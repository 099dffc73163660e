#pragma once

// A floating object of a word-processing document: it holds its drawing
// object (the graphic) and knows the anchor paragraph object that holds it.
// Its box is an absolute extent in the page's coordinates.

#include "Engine/Document/ObjectAnchor.h"
#include "Engine/OfficeDocument/KelmoObjectBase.h"

namespace kelmo {

class FloatingItem : public Object {
public:
    // anchor is borrowed: the anchor holds the item, not the other way round.
    static Ref<FloatingItem> Create(ObjectAnchor* anchor) { return adoptRef(new FloatingItem(anchor)); }
    ~FloatingItem() override
    {
        if (m_pGraphic)
            m_pGraphic->ReleaseFromParent(this);
    }

    ObjectAnchor* GetObjectAnchor() const { return m_pAnchor; }
    // The graphic, borrowed.
    KelmoObjectBase* GetGraphic() const { return m_pGraphic.get(); }
    // Sets the object's parent to the item and makes it the item's graphic.
    void SetGraphic_(KelmoObjectBase* object)
    {
        if (m_pGraphic && m_pGraphic != object)
            m_pGraphic->ReleaseFromParent(this);
        if (object)
            object->SetParent_(this);
        m_pGraphic = object;
    }

    void GetAbsoluteExtent(double* left, double* top, double* right, double* bottom) const
    {
        *left = m_dLeft, *top = m_dTop, *right = m_dRight, *bottom = m_dBottom;
    }
    void SetAbsoluteExtent(double left, double top, double right, double bottom)
    {
        m_dLeft = left, m_dTop = top, m_dRight = right, m_dBottom = bottom;
    }
    double GetWidth() const { return m_dRight - m_dLeft; }
    double GetHeight() const { return m_dBottom - m_dTop; }

    // The document's flag, through the anchor.
    bool InternalCallsAllowed() const
    {
        DocumentBase* document = m_pAnchor ? m_pAnchor->GetDocument() : nullptr;
        return document && document->InternalCallsAllowed();
    }
    bool SetInternalCallsAllowed(bool allowed)
    {
        DocumentBase* document = m_pAnchor ? m_pAnchor->GetDocument() : nullptr;
        return document ? document->SetInternalCallsAllowed(allowed) : false;
    }
    void SetDirty(bool dirty, bool document)
    {
        if (m_pAnchor)
            m_pAnchor->SetDirty(dirty, document);
    }

private:
    explicit FloatingItem(ObjectAnchor* anchor) : m_pAnchor(anchor) { }

    ObjectAnchor* m_pAnchor;
    RefPtr<KelmoObjectBase> m_pGraphic;
    double m_dLeft = 0, m_dTop = 0, m_dRight = 0, m_dBottom = 0;
};

} // namespace kelmo
