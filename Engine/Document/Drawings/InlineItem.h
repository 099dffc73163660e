#pragma once

// An inline object of a word-processing document: a paragraph object (one
// glyph) that holds its drawing object (the graphic), through its
// DocumentGraphicWrapper, at the width and height the layout gives it. It is
// its graphic's host: it answers for the graphic through its document. Its
// look is edited through DocumentItemLook (no undo steps).
//
// Binary form (after the paragraph object's): shape type (u16, 0 without a
// drawing), drawing length n (u32) and the drawing's own form (n bytes). A
// form without the size gives the drawing's extent as the size.

#include "Engine/Document/Drawings/DocumentGraphicWrapper.h"
#include "Engine/Document/Drawings/DocumentItemLook.h"
#include "Engine/Document/Tree/ParagraphObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectHost.h"

namespace kelmo {

class ObjectAnchor;

class InlineItem : public ParagraphObject, public KelmoObjectHost, public DocumentItemLook<InlineItem> {
public:
    static constexpr bool kRecordsLookUndo = false;
    static Ref<InlineItem> Create() { return adoptRef(new InlineItem()); }
    NodeKind GetKind() const override { return NodeKind::InlineItem; }
    RefPtr<BaseChildObject1> CreateObject() override { return Create(); }
    ~InlineItem() override { m_pGraphicWrapper->ReleaseFromParent(this); }

    // The wrapper made with the item as its parent, borrowed.
    DocumentGraphicWrapper* GetGraphicWrapper() const { return m_pGraphicWrapper.get(); }
    KelmoObjectBase* GetGraphic() const { return m_pGraphicWrapper->GetGraphic(); }
    // Sets the object's parent to the item and makes it the wrapper's graphic.
    void SetGraphic_(KelmoObjectBase* object) { m_pGraphicWrapper->SetGraphicOwnedBy_(object, this); }
    void SetGraphic(KelmoObjectBase* object) { SetGraphic_(object); }

    // Inches, as the layout gives them.
    double GetWidth() const { return m_luWidth; }
    double GetHeight() const { return m_luHeight; }
    void SetWidth_(double width) { m_luWidth = width; }
    void SetHeight_(double height) { m_luHeight = height; }
    // Undoable resizes: the drawing, the backing and the stored size.
    void SetWidth(double width);
    void SetHeight(double height);
    // The drawing and the backing; a picture's original size follows so
    // that its scaled size is the new one.
    void DoSetWidth(double width);
    void DoSetHeight(double height);
    // Removes the item as one undo step.
    void Delete();
    void DoDelete();
    // The item replaced by a floating one at (left, top) inches; none for a
    // chart or diagram (refused before anything changes) or without a
    // document.
    ObjectAnchor* ConvertToFloatingItem(double left, double top);
    ObjectAnchor* DoConvertToFloatingItem(double left, double top);

    // The base copy, the drawing cloned and the size.
    void Copy_(BaseChildObject1& destination, const CopyParams* params) override;
    // A copy put into the tree as content (deleted content put back by
    // undo) is written into the backing with its look.
    void LowLevelInsertObjectContent(const DocumentPosition& position, RefPtr<Object> cookie) override;
    uint32_t GetLength(DocSerializeHelper& context) override;
    bool Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context) override;
    bool Read(BaseBinaryInputStream& stream, DocSerializeHelper& context) override;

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

    // ---- For DocumentItemLook ----
    void MarkLookDirty() { SetDirty(true, true); }
    template <typename Property> void RecordLook(typename Property::Value) { }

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
        SetWidth_(right - left);
        SetHeight_(bottom - top);
        SetDirty(true, true);
        return true;
    }

protected:
    InlineItem() : m_pGraphicWrapper(DocumentGraphicWrapper::Create(this)) { }

private:
    // The DOCX address of the item; false without a DOCX backing.
    bool FindDOCXAddress(DocumentModifier** docx, Object** element, uint32_t* offset);

    Ref<DocumentGraphicWrapper> m_pGraphicWrapper;
    double m_luWidth = 0;
    double m_luHeight = 0;
};

namespace inlinesize {
struct Width {
    using Value = double;
    static constexpr const char16_t* kLabel = u"Set Image Width";
    static Value Get(InlineItem& item) { return item.GetWidth(); }
    static void Apply(InlineItem& item, Value value)
    {
        item.DoSetWidth(value);
        item.SetWidth_(value);
    }
};
struct Height {
    using Value = double;
    static constexpr const char16_t* kLabel = u"Set Image Height";
    static Value Get(InlineItem& item) { return item.GetHeight(); }
    static void Apply(InlineItem& item, Value value)
    {
        item.DoSetHeight(value);
        item.SetHeight_(value);
    }
};
} // namespace inlinesize

} // namespace kelmo

#include "Engine/Document/Undo/DocItemUndoActions.h"

namespace kelmo {
using DocSetWidthUndoAction = DocItemValueUndoAction<inlinesize::Width, InlineItem>;
using DocSetImageHeightUndoAction = DocItemValueUndoAction<inlinesize::Height, InlineItem>;
} // namespace kelmo
