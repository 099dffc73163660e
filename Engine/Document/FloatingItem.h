#pragma once

// A floating object of a word-processing document: it holds its drawing
// object (the graphic) through its DocumentGraphicWrapper and knows the
// anchor paragraph object that holds it. Its box is an absolute extent in
// the page's coordinates. It is its graphic's host: it answers for the
// graphic through its anchor and the anchor's document.

#include "Engine/Document/DocumentGraphicWrapper.h"
#include "Engine/Document/ObjectAnchor.h"
#include "Engine/OfficeDocument/KelmoObjectHost.h"

namespace kelmo {

class FloatingItem : public Object, public KelmoObjectHost {
public:
    // anchor is borrowed: the anchor holds the item, not the other way round.
    static Ref<FloatingItem> Create(ObjectAnchor* anchor) { return adoptRef(new FloatingItem(anchor)); }
    ~FloatingItem() override { m_pGraphicWrapper->ReleaseFromParent(this); }

    ObjectAnchor* GetObjectAnchor() const { return m_pAnchor; }
    // The wrapper made with the item as its parent, borrowed.
    DocumentGraphicWrapper* GetGraphicWrapper() const { return m_pGraphicWrapper.get(); }
    // The graphic, borrowed.
    KelmoObjectBase* GetGraphic() const { return m_pGraphicWrapper->GetGraphic(); }
    // Sets the object's parent to the item and makes it the wrapper's graphic.
    void SetGraphic_(KelmoObjectBase* object) { m_pGraphicWrapper->SetGraphicOwnedBy_(object, this); }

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

    // Where the file places the item. Left and top are inches, or
    // fractions with alignment 7. Alignments: 1 left/top, 2 right/bottom, 3
    // centre, 4 inside, 5 outside, 6 absolute offset, 7 percentage offset.
    // Relative-to: 1 margin, 2 page, 3 column/paragraph, 4 character/line, 5
    // left/top margin, 6 right/bottom margin, 7 inside margin, 8 outside
    // margin. Width and height: type 0 inches, 1 a fraction of their
    // relative-to area (whose codes are those above, 0 none).
    struct Placement {
        double left = 0, top = 0;
        int32_t horizontalAlignment = 6, verticalAlignment = 6;
        int32_t horizontalRelativeTo = 3, verticalRelativeTo = 3;
        double width = 0, height = 0;
        int32_t widthType = 0, heightType = 0;
        int32_t widthRelativeTo = 0, heightRelativeTo = 0;
        // 0 none, 1 around, 2 top and bottom.
        int32_t wrapType = 0;
        bool belowText = false;
    };
    const Placement& GetPlacement() const { return m_placement; }
    void SetPlacement_(const Placement& placement) { m_placement = placement; }
    double GetLeft() const { return m_placement.left; }
    double GetTop() const { return m_placement.top; }
    void SetWrapType_(int32_t type) { m_placement.wrapType = type; }
    void SetBelowText_(bool below) { m_placement.belowText = below; }

    // The document's flag, through the anchor.
    bool InternalCallsAllowed() const override
    {
        DocumentBase* document = m_pAnchor ? m_pAnchor->GetDocument() : nullptr;
        return document && document->InternalCallsAllowed();
    }
    bool SetInternalCallsAllowed(bool allowed) override
    {
        DocumentBase* document = m_pAnchor ? m_pAnchor->GetDocument() : nullptr;
        return document ? document->SetInternalCallsAllowed(allowed) : false;
    }
    void SetDirty(bool dirty, bool document)
    {
        if (m_pAnchor)
            m_pAnchor->SetDirty(dirty, document);
    }

    // ---- As the host of its graphic ----
    Object* GetRootParent() const override { return const_cast<FloatingItem*>(this); }
    // The anchor document's DocumentInfo_, or none.
    OfficeProtocolInfo* GetProtocolInfo() const override
    {
        DocumentBase* document = m_pAnchor ? m_pAnchor->GetDocument() : nullptr;
        return document ? document->m_pDocumentInfo.get() : nullptr;
    }
    // Marks the anchor and its document dirty.
    void SetParentDirty() override { SetDirty(true, true); }
    void AdoptClone_(KelmoObjectBase* copy) override { SetGraphic_(copy); }
    // A rotated graphic is drawn centred on the item's box.
    void GetCorrectionDisplayPosition(double width, double height, double* dx, double* dy) const override
    {
        *dx = 0;
        *dy = 0;
        if (GetGraphic() && GetGraphic()->GetRotation() != 0) {
            *dx = -(width - GetWidth()) / 2;
            *dy = -(height - GetHeight()) / 2;
        }
    }
    bool SetGraphicDisplayExtent(KelmoObjectBase*, double left, double top, double right, double bottom) override
    {
        SetAbsoluteExtent(left, top, right, bottom);
        SetDirty(true, true);
        return true;
    }

private:
    explicit FloatingItem(ObjectAnchor* anchor)
        : m_pAnchor(anchor),
          m_pGraphicWrapper(DocumentGraphicWrapper::Create(this))
    {
    }

    ObjectAnchor* m_pAnchor;
    Ref<DocumentGraphicWrapper> m_pGraphicWrapper;
    double m_dLeft = 0, m_dTop = 0, m_dRight = 0, m_dBottom = 0;
    Placement m_placement;
};

inline FloatingItem* ObjectAnchor::GetFloatingItem() const
{
    return static_cast<FloatingItem*>(m_pFloatingItem.get());
}

inline void ObjectAnchor::SetFloatingItem_(RefPtr<FloatingItem> item)
{
    m_pFloatingItem = std::move(item);
}

} // namespace kelmo
