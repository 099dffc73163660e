#pragma once

// An inline object of a word-processing document: a paragraph object (one
// glyph) that holds its drawing object (the graphic), through its
// DocumentGraphicWrapper, at a width and height. It is its graphic's host:
// it answers for the graphic through its document.

#include "Engine/Document/ParagraphObject.h"
#include "Engine/Document/DocumentGraphicWrapper.h"
#include "Engine/OfficeDocument/KelmoObjectHost.h"

namespace kelmo {

class InlineItem : public ParagraphObject, public KelmoObjectHost {
public:
    static Ref<InlineItem> Create() { return adoptRef(new InlineItem()); }
    NodeKind GetKind() const override { return NodeKind::InlineItem; }
    ~InlineItem() override { m_pGraphicWrapper->ReleaseFromParent(this); }

    // The wrapper made with the item as its parent, borrowed.
    DocumentGraphicWrapper* GetGraphicWrapper() const { return m_pGraphicWrapper.get(); }
    KelmoObjectBase* GetGraphic() const { return m_pGraphicWrapper->GetGraphic(); }
    // Sets the object's parent to the item and makes it the wrapper's graphic.
    void SetGraphic_(KelmoObjectBase* object) { m_pGraphicWrapper->SetGraphicOwnedBy_(object, this); }

    double GetWidth() const { return m_dWidth; }
    double GetHeight() const { return m_dHeight; }
    void SetWidth(double width) { m_dWidth = width; }
    void SetHeight(double height) { m_dHeight = height; }

    // The host's answers: without a document, calls are not allowed.
    bool InternalCallsAllowed() const override
    {
        DocumentBase* document = GetDocument();
        return document && document->InternalCallsAllowed();
    }
    bool SetInternalCallsAllowed(bool allowed) override
    {
        DocumentBase* document = GetDocument();
        return document ? document->SetInternalCallsAllowed(allowed) : false;
    }

    // ---- As the host of its graphic ----
    Object* GetRootParent() const override { return const_cast<InlineItem*>(this); }
    // The document's DocumentInfo_, or none.
    OfficeProtocolInfo* GetProtocolInfo() const override
    {
        DocumentBase* document = GetDocument();
        return document ? document->m_pDocumentInfo.get() : nullptr;
    }
    // Marks the item and its document dirty.
    void SetParentDirty() override { SetDirty(true, true); }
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
    // The graphic's own end moves with the item's size.
    bool SetGraphicDisplayExtent(KelmoObjectBase* object, double left, double top, double right, double bottom) override
    {
        object->SetEnd_(object->GetPositionX_() + (right - left), object->GetPositionY_() + (bottom - top));
        SetWidth(right - left);
        SetHeight(bottom - top);
        SetDirty(true, true);
        return true;
    }

protected:
    InlineItem() : m_pGraphicWrapper(DocumentGraphicWrapper::Create(this)) { }

private:
    Ref<DocumentGraphicWrapper> m_pGraphicWrapper;
    double m_dWidth = 0;
    double m_dHeight = 0;
};

} // namespace kelmo
