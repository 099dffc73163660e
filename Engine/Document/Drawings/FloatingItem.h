#pragma once

// A floating object of a word-processing document: a drawing placed on the
// page apart from the text flow. Its anchor (a one-glyph paragraph object)
// owns it; it holds its drawing object (the graphic) through its
// DocumentGraphicWrapper, and keeps the placement: position and size, each
// with its alignment or size type and what it is measured from, the wrap
// type and the below-text flag. The look of the graphic lives in the
// graphic (DocumentItemLook). It is its graphic's host: it answers for the
// graphic through its anchor and the anchor's document.
//
// Lengths are inches. Alignments: 1 left/top, 2 right/bottom, 3 centre, 4
// inside, 5 outside, 6 absolute offset (m_left is inches), 7 percentage
// offset (m_left is a fraction). Position relative-to: 1 margin, 2 page, 3
// column/paragraph, 4 character/line, 5 left/top margin, 6 right/bottom
// margin, 7 inside margin, 8 outside margin. Size types: 0 inches, 1 a
// fraction of the size relative-to (0 none, 1, 2, 5 to 8 as above). Wrap
// types: 0 none, 1 around, 2 top and bottom.
//
// Binary form (after the anchor's own), 57 bytes plus the drawing: left,
// top, width, height (doubles as stored), wrap type (u16), below text (1),
// horizontal alignment, horizontal relative-to, vertical alignment,
// vertical relative-to, width type, height type, width relative-to, height
// relative-to (u16 each), shape type (u16, 0 without a drawing), drawing
// length n (u32) and the drawing's own form (n bytes).

#include "Engine/Document/Drawings/DocumentGraphicWrapper.h"
#include "Engine/Document/Drawings/DocumentItemLook.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectHost.h"

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class DocSerializeHelper;
class InlineItem;
class Section1;

class FloatingItem : public Object, public KelmoObjectHost, public DocumentItemLook<FloatingItem> {
public:
    static constexpr bool kRecordsLookUndo = true;
    static constexpr uint32_t kFormLength = 57;
    enum Alignment : int32_t {
        kAlignLeft = 1,
        kAlignRight = 2,
        kAlignCenter = 3,
        kAlignInside = 4,
        kAlignOutside = 5,
        kAlignAbsolute = 6,
        kAlignPercentage = 7
    };
    enum WrapType : int32_t { kWrapNone = 0, kWrapAround = 1, kWrapTopAndBottom = 2 };

    // anchor is borrowed: the anchor holds the item, not the other way round.
    static Ref<FloatingItem> Create(ObjectAnchor* anchor) { return adoptRef(new FloatingItem(anchor)); }
    ~FloatingItem() override { m_pGraphicWrapper->ReleaseFromParent(this); }

    ObjectAnchor* GetObjectAnchor() const { return m_pObjectAnchor; }
    void SetObjectAnchor_(ObjectAnchor* anchor) { m_pObjectAnchor = anchor; }
    // The anchor going away drops its link.
    void ReleaseFromParent(ObjectAnchor* anchor)
    {
        if (m_pObjectAnchor == anchor)
            m_pObjectAnchor = nullptr;
    }
    // The wrapper made with the item as its parent, borrowed.
    DocumentGraphicWrapper* GetGraphicWrapper() const { return m_pGraphicWrapper.get(); }
    // The graphic, borrowed.
    KelmoObjectBase* GetGraphic() const { return m_pGraphicWrapper->GetGraphic(); }
    // Sets the object's parent to the item and makes it the wrapper's graphic.
    void SetGraphic_(KelmoObjectBase* object) { m_pGraphicWrapper->SetGraphicOwnedBy_(object, this); }
    uint32_t GetObjectNumber() const { return m_ulObjectNumber; }
    uint32_t GetOriginalObjectNumber() const { return m_ulOriginalObjectNumber; }

    // ---- Placement ----
    int32_t GetHorizontalAlignment() const { return m_eHorizontalAlignment; }
    int32_t GetVerticalAlignment() const { return m_eVerticalAlignment; }
    int32_t GetHorizontalRelativeTo() const { return m_eHorizontalRelativeTo; }
    int32_t GetVerticalRelativeTo() const { return m_eVerticalRelativeTo; }
    int32_t GetWidthType() const { return m_widthType; }
    int32_t GetHeightType() const { return m_heightType; }
    int32_t GetWidthRelativeTo() const { return m_widthRelativeTo; }
    int32_t GetHeightRelativeTo() const { return m_heightRelativeTo; }
    int32_t GetWrapType() const { return m_eWrapType; }
    bool GetBelowText() const { return m_bBelowText; }
    // The stored value where the alignment or size type says it is of that
    // kind, else 0.
    double GetAbsoluteLeft() const { return m_eHorizontalAlignment == kAlignAbsolute ? m_left : 0; }
    double GetAbsoluteTop() const { return m_eVerticalAlignment == kAlignAbsolute ? m_top : 0; }
    double GetPercentageLeft() const { return m_eHorizontalAlignment == kAlignPercentage ? m_left : 0; }
    double GetPercentageTop() const { return m_eVerticalAlignment == kAlignPercentage ? m_top : 0; }
    double GetAbsoluteWidth() const { return m_widthType == 0 ? m_width : 0; }
    double GetAbsoluteHeight() const { return m_heightType == 0 ? m_height : 0; }
    double GetPercentageWidth() const { return m_widthType == 1 ? m_width : 0; }
    double GetPercentageHeight() const { return m_heightType == 1 ? m_height : 0; }
    // Inches: a percentage taken of its reference length; 0 for the
    // alignments the page layout resolves (1 to 5).
    double GetLeft() const;
    double GetTop() const;
    double GetWidth() const;
    double GetHeight() const;
    double GetRight() const { return GetLeft() + GetWidth(); }
    double GetBottom() const { return GetTop() + GetHeight(); }
    // The reference length of a stored fraction, times the fraction.
    double CalculateAbsoluteLeftFromPercentage() const;
    double CalculateAbsoluteTopFromPercentage() const;
    double CalculateAbsoluteWidthFromPercentage() const;
    double CalculateAbsoluteHeightFromPercentage() const;
    // The anchor's z-order.
    uint32_t GetZOrder() const { return m_pObjectAnchor ? m_pObjectAnchor->GetZOrder() : 0; }

    // The whole placement as a reader gathers it.
    struct Placement {
        double left = 0, top = 0;
        int32_t horizontalAlignment = kAlignAbsolute, verticalAlignment = kAlignAbsolute;
        int32_t horizontalRelativeTo = 3, verticalRelativeTo = 3;
        double width = 0, height = 0;
        int32_t widthType = 0, heightType = 0;
        int32_t widthRelativeTo = 0, heightRelativeTo = 0;
        int32_t wrapType = kWrapNone;
        bool belowText = false;
    };
    Placement GetPlacement() const
    {
        return { m_left, m_top, m_eHorizontalAlignment, m_eVerticalAlignment, m_eHorizontalRelativeTo,
            m_eVerticalRelativeTo, m_width, m_height, m_widthType, m_heightType, m_widthRelativeTo, m_heightRelativeTo,
            m_eWrapType, m_bBelowText };
    }
    void SetPlacement_(const Placement& p)
    {
        m_left = p.left, m_top = p.top, m_width = p.width, m_height = p.height;
        m_eHorizontalAlignment = p.horizontalAlignment, m_eVerticalAlignment = p.verticalAlignment;
        m_eHorizontalRelativeTo = p.horizontalRelativeTo, m_eVerticalRelativeTo = p.verticalRelativeTo;
        m_widthType = p.widthType, m_heightType = p.heightType;
        m_widthRelativeTo = p.widthRelativeTo, m_heightRelativeTo = p.heightRelativeTo;
        m_eWrapType = p.wrapType, m_bBelowText = p.belowText;
    }

    // Model only (readers, undo steps).
    void SetHorizontalAlignment_(int32_t value) { m_eHorizontalAlignment = value; }
    void SetVerticalAlignment_(int32_t value) { m_eVerticalAlignment = value; }
    void SetHorizontalRelativeTo_(int32_t value) { m_eHorizontalRelativeTo = value; }
    void SetVerticalRelativeTo_(int32_t value) { m_eVerticalRelativeTo = value; }
    void SetAbsoluteOrPercentageLeft_(double value) { m_left = value; }
    void SetAbsoluteOrPercentageTop_(double value) { m_top = value; }
    void SetAbsoluteOrPercentageWidth_(double value) { m_width = value; }
    void SetAbsoluteOrPercentageHeight_(double value) { m_height = value; }
    void SetWidthType_(int32_t value) { m_widthType = value; }
    void SetHeightType_(int32_t value) { m_heightType = value; }
    void SetWidthRelativeTo_(int32_t value) { m_widthRelativeTo = value; }
    void SetHeightRelativeTo_(int32_t value) { m_heightRelativeTo = value; }
    void SetWrapType_(int32_t type) { m_eWrapType = type; }
    void SetBelowText_(bool below) { m_bBelowText = below; }

    // ---- Undoable edits ----
    void SetWrapType(int32_t type);
    void SetBelowText(bool below);
    // Moves the anchor to the glyph offset and places the item there
    // absolutely; none (and nothing changed) when no paragraph holds the
    // offset.
    ObjectAnchor* SetAbsoluteExtent(uint32_t offset, double left, double top, double width, double height);
    void SetZOrder(uint32_t order);
    void MoveForward();
    void MoveBackward();
    void MoveToFront();
    void MoveToBack();
    // One above the largest z-order among the document's anchors; 1 for
    // none. Held at kTopZOrder, the largest a DOC shape's signed z-order
    // property holds.
    uint32_t GetMaxZOrder_() const;
    static uint32_t AboveAnchors_(const DocumentContent* content, uint32_t own);
    static constexpr uint32_t kTopZOrder = 0x7FFFFFFF;
    // Removes the anchor and the item (a shape's only).
    void Delete();
    // The item replaced by an inline item in its place; none for a chart or
    // diagram (refused before anything changes) or without a document.
    InlineItem* ConvertToInlineItem();
    // The four border values as one step.
    void SetBorderDetails(bool border, uint32_t hostColor, double width, int style);
    // Single placement values, each one undo step ("Set Placement") that
    // gives back the whole placement; nothing recorded for no change.
    void SetHorizontalAlignment(int32_t alignment, int32_t relativeTo);
    void SetVerticalAlignment(int32_t alignment, int32_t relativeTo);
    void SetPercentageLeft(double fraction, int32_t relativeTo);
    void SetPercentageTop(double fraction, int32_t relativeTo);
    void SetPercentageWidth(double fraction, int32_t relativeTo);
    void SetPercentageHeight(double fraction, int32_t relativeTo);

    // ---- Workers: model, then backing ----
    void DoSetWrapType(int32_t type);
    void DoSetBelowText(bool below);
    void DoSetAbsoluteExtent(uint32_t offset, double left, double top, double width, double height);
    void DoSetAnchorPosition(uint32_t offset);
    void DoSetAbsolutePosition(double left, double top, double width, double height);
    void DoSetHorizontalAlignment(int32_t alignment, int32_t relativeTo);
    void DoSetVerticalAlignment(int32_t alignment, int32_t relativeTo);
    void DoSetAbsoluteLeft(double inches, int32_t relativeTo);
    void DoSetAbsoluteTop(double inches, int32_t relativeTo);
    void DoSetPercentageLeft(double fraction, int32_t relativeTo);
    void DoSetPercentageTop(double fraction, int32_t relativeTo);
    void DoSetAbsoluteWidth(double inches);
    void DoSetAbsoluteHeight(double inches);
    void DoSetPercentageWidth(double fraction, int32_t relativeTo);
    void DoSetPercentageHeight(double fraction, int32_t relativeTo);
    void DoSetZOrder(uint32_t order);
    // The whole placement through the single-value workers (each mirrored),
    // the anchor left where it is.
    void DoSetPlacement(const Placement& placement);
    void DoDelete();
    InlineItem* DoConvertToInlineItem();

    // A new item on the same anchor (the caller owns it) with this one's
    // placement and a copy of its graphic; its original number is this
    // item's number.
    // sameNamedStyles: as CopyParams says.
    Ref<FloatingItem> Clone(bool sameNamedStyles = false) const;

    uint32_t GetLength() const;
    bool Write(BaseBinaryOutputStream& stream) const;
    // False on a short or malformed form; a drawing that makes no object is
    // skipped.
    bool Read(BaseBinaryInputStream& stream, DocSerializeHelper* context);

    // The document's flag, through the anchor.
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
    void SetDirty(bool dirty, bool document)
    {
        if (m_pObjectAnchor)
            m_pObjectAnchor->SetDirty(dirty, document);
    }
    // The anchor's root document, borrowed, or none.
    DocumentBase* GetDocument() const { return m_pObjectAnchor ? m_pObjectAnchor->GetRootDocument() : nullptr; }

    // Whether object is a member of the item's group, at any depth (not
    // the item's own graphic).
    bool IsGroupMember(const KelmoObjectBase& object) const;
    // That member takes the look (DocumentGraphicWrapper::MemberLookOf) as
    // one undo step; false, changing nothing, for an object that is not a
    // member, a look with a value that is not finite, or the look it has.
    bool SetGroupMemberLook(KelmoGraphicObjectBase& member, const DrawingMemberLook& look);

    // ---- For DocumentItemLook ----
    void MarkLookDirty() { SetDirty(true, true); }
    template <typename Property> void RecordLook(typename Property::Value value);

    // ---- As the host of its graphic ----
    Object* GetRootParent() const override { return const_cast<FloatingItem*>(this); }
    // The anchor document's DocumentInfo_, or none.
    OfficeProtocolInfo* GetProtocolInfo() const override
    {
        DocumentBase* document = GetDocument();
        return document ? document->m_pDocumentInfo.get() : nullptr;
    }
    // Marks the anchor and its document dirty.
    void SetParentDirty() override { SetDirty(true, true); }
    void AdoptClone_(KelmoObjectBase* copy) override { SetGraphic_(copy); }
    void MoveObjectForward(KelmoObjectBase*) override { MoveForward(); }
    void MoveObjectBackward(KelmoObjectBase*) override { MoveBackward(); }
    void MoveObjectToFront(KelmoObjectBase*) override { MoveToFront(); }
    void MoveObjectToBack(KelmoObjectBase*) override { MoveToBack(); }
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
    // A new display box places the item absolutely there.
    bool SetGraphicDisplayExtent(KelmoObjectBase*, double left, double top, double right, double bottom) override
    {
        DoSetAbsolutePosition(left, top, right - left, bottom - top);
        SetDirty(true, true);
        return true;
    }

private:
    explicit FloatingItem(ObjectAnchor* anchor);

    // The section whose page the percentages are taken of.
    Section1* GetAnchorSection() const;
    double ReferenceLength(int32_t relativeTo, int which) const;
    // The DOCX address of the anchor; false without a DOCX backing.
    bool FindDOCXAddress(DocumentModifier** docx, Object** element, uint32_t* offset) const;
    // Whether single-value placement is mirrored into DOCX.
    bool MirrorsPlacement(DocumentModifier** docx, Object** element, uint32_t* offset) const;
    // Calls call with the DOCX modifier, paragraph element and offset when
    // the placement is mirrored there.
    template <typename Call> void MirrorPlacement(Call&& call) const
    {
        DocumentModifier* docx = nullptr;
        Object* element = nullptr;
        uint32_t offset = 0;
        if (MirrorsPlacement(&docx, &element, &offset))
            call(*docx, element, offset);
    }
    void LowLevelSetExtent(double left, double top, double width, double height);
    // Records the placement step and applies the change when it changes
    // the placement.
    template <typename Change> void EditPlacement(Change&& change);
    // Moves the anchor's drawing in the DOCX package to the glyph offset
    // (counted with the anchor still in its old place).
    void MirrorAnchorMoveToDOCX(uint32_t at) const;
    template <typename Action, typename... Args> void Register(Args&&... args);

    uint32_t m_ulObjectNumber;
    ObjectAnchor* m_pObjectAnchor;
    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_height = 0;
    int32_t m_eWrapType = kWrapAround;
    bool m_bBelowText = false;
    Ref<DocumentGraphicWrapper> m_pGraphicWrapper;
    uint32_t m_ulOriginalObjectNumber = 0;
    int32_t m_eHorizontalAlignment = kAlignAbsolute;
    int32_t m_eVerticalAlignment = kAlignAbsolute;
    int32_t m_eHorizontalRelativeTo = 3;
    int32_t m_eVerticalRelativeTo = 3;
    int32_t m_widthType = 0;
    int32_t m_heightType = 0;
    int32_t m_widthRelativeTo = 0;
    int32_t m_heightRelativeTo = 0;
};

// The floating item's undo steps.
namespace placement {
struct WrapType {
    using Value = int32_t;
    static constexpr const char16_t* kLabel = u"Set Wrap Type";
    static Value Get(FloatingItem& item) { return item.GetWrapType(); }
    static void Apply(FloatingItem& item, Value value) { item.DoSetWrapType(value); }
};
struct BelowText {
    using Value = bool;
    static constexpr const char16_t* kLabel = u"Set Below Text";
    static Value Get(FloatingItem& item) { return item.GetBelowText(); }
    static void Apply(FloatingItem& item, Value value) { item.DoSetBelowText(value); }
};
struct ZOrder {
    using Value = uint32_t;
    static constexpr const char16_t* kLabel = u"Set Z-Order";
    static Value Get(FloatingItem& item) { return item.GetZOrder(); }
    static void Apply(FloatingItem& item, Value value) { item.DoSetZOrder(value); }
};
struct Extent {
    struct Value {
        uint32_t offset = 0;
        double left = 0, top = 0, width = 0, height = 0;
    };
    static constexpr const char16_t* kLabel = u"Set Extent";
    static Value Get(FloatingItem& item)
    {
        ObjectAnchor* anchor = item.GetObjectAnchor();
        return { anchor ? anchor->GetGlyphOffset() : 0, item.GetLeft(), item.GetTop(), item.GetWidth(),
            item.GetHeight() };
    }
    static void Apply(FloatingItem& item, const Value& v)
    {
        item.DoSetAbsoluteExtent(v.offset, v.left, v.top, v.width, v.height);
    }
};
struct Whole {
    using Value = FloatingItem::Placement;
    static constexpr const char16_t* kLabel = u"Set Placement";
    static Value Get(FloatingItem& item) { return item.GetPlacement(); }
    static void Apply(FloatingItem& item, const Value& value) { item.DoSetPlacement(value); }
};
} // namespace placement

inline FloatingItem* ObjectAnchor::GetFloatingItem() const
{
    return static_cast<FloatingItem*>(m_pFloatingItem.get());
}

} // namespace kelmo

#include "Engine/Document/Undo/DocItemUndoActions.h"

namespace kelmo {

using DocSetWrapTypeUndoAction = DocItemValueUndoAction<placement::WrapType, FloatingItem>;
using DocSetBelowTextUndoAction = DocItemValueUndoAction<placement::BelowText, FloatingItem>;
using DocSetZOrderUndoAction = DocItemValueUndoAction<placement::ZOrder, FloatingItem>;
using DocSetAbsoluteExtentUndoAction = DocItemValueUndoAction<placement::Extent, FloatingItem>;
using DocSetPlacementUndoAction = DocItemValueUndoAction<placement::Whole, FloatingItem>;

template <typename Property> void FloatingItem::RecordLook(typename Property::Value value)
{
    DocumentBase* document = GetDocument();
    if (!document || !document->GetUndoEnabled())
        return;
    Ref<DocItemValueUndoAction<Property, FloatingItem>> action
        = DocItemValueUndoAction<Property, FloatingItem>::Create(document, this, value);
    document->RegisterUndoAction_(action.get());
}

} // namespace kelmo
