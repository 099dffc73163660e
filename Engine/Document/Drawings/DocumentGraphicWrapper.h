#pragma once

// The graphic wrapper of word-processing documents, and the edit facade
// through which a floating or inline item changes its drawing object. Each
// InternalSet... operation
//   1. changes the drawing model with the model-only setter,
//   2. mirrors the change into the document's backing: the shape's OfficeArt
//      records when the document is DOC-backed, the package XML through the
//      DOCX backing when it is DOCX-backed,
//   3. marks the host's paragraph object dirty.
// A missing document, backing, shape container or paragraph skips step 2.
// The wrapper records no undo: the items register their undo actions, and
// undo and redo call these same operations. Each operation assumes a graphic
// of the kind it names (the items check before calling); a graphic of
// another kind is left unchanged. Colours are engine RGBA.

#include "Engine/OfficeDocument/Drawing/GraphicWrapper.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kelmo {

class BaseChildObject1;
class DocumentBase;
struct DrawingMemberLook;
class DocumentModifier;
class KelmoComplexShape;
class KelmoGraphicObjectBase;
class OfficeArtSpContainer;

class DocumentGraphicWrapper : public GraphicWrapper {
public:
    // parent is the FloatingItem or InlineItem that makes the wrapper.
    static Ref<DocumentGraphicWrapper> Create(Object* parent) { return adoptRef(new DocumentGraphicWrapper(parent)); }

    // The root document of a FloatingItem's anchor or of an InlineItem,
    // borrowed; none for any other host.
    DocumentBase* GetDocument() const;
    // The text offset of the FloatingItem's anchor or of the InlineItem; 0
    // for any other host.
    uint32_t GetGlyphOffset() const;
    // Whether the graphic's outline is drawn.
    bool GetBorder() const;
    // Marks the FloatingItem's anchor or the InlineItem dirty.
    void SetParentDirty();
    // The paragraph element that holds the node (an anchor or an inline
    // item) and the node's glyph offset inside that paragraph; false when
    // no paragraph with an element holds it. Offsets are of the node's own
    // story, so a header's drawing is found in its header.
    static bool FindHoldingParagraph(BaseChildObject1& node, Object** element, uint32_t* offset);
    // Gives a copied drawing, and each member of a copied group, its own
    // copy of the source's text (document, insets, alignment), in the model
    // only: a drawing's clone leaves the text out. With sameNamedStyles
    // (CopyParams) the text's sections are cloned, keeping their styles;
    // otherwise it goes through its binary form.
    static void CopyShapeText_(KelmoObjectBase& from, KelmoObjectBase& to, bool sameNamedStyles = false);

    void InternalSetRotation(double radians);
    void InternalSetFlipX(bool flip);
    void InternalSetFlipY(bool flip);
    void InternalSetBorder(bool hasBorder);
    void InternalSetBorderColor(uint32_t color);
    // Points.
    void InternalSetBorderWidth(double width);
    // Dash style 0-4.
    void InternalSetBorderStyle(int style);
    void InternalSetBorderOpacity(double opacity);
    // The fill's opacity.
    void InternalSetOpacity(double opacity);
    void InternalSetFillType(int type);
    void InternalSetFillColor(uint32_t color);
    void InternalSetStartArrowheadStyle(int style);
    void InternalSetStartArrowLength(double length);
    void InternalSetStartArrowWidth(double width);
    void InternalSetEndArrowheadStyle(int style);
    void InternalSetEndArrowLength(double length);
    void InternalSetEndArrowWidth(double width);
    void InternalSetLineConnectorType(int type);
    // 0 to 1.
    void InternalSetLineConnectionPoint(double value);
    void InternalSetTriangleApexRatio(double ratio);
    void InternalSetRectangleRoundedCorners(bool rounded);
    void InternalSetRectangleCornerRadiusRatio(double ratio);
    void InternalSetRectangleTextBox(bool textBox);
    // The shape's text becomes textDocument (kept alive by the shape).
    void InternalSetShapeText(DocumentBase* textDocument);
    // Text anchor 0-5.
    void InternalSetEmbeddedTextAlignment(int alignment);
    // Adjust values of a preset shape: pairs of adjust number (0 "adj",
    // 1..10 "adjN") and raw value. Numbers not named keep their values.
    using AdjustValues = std::vector<std::pair<uint32_t, double>>;
    void InternalSetAdjustValues(const AdjustValues& values);
    // Every adjust value of the shape's preset, in the preset's order: the
    // shape's own value, else the preset's default. Empty for a shape
    // without a known preset or a preset without adjust values.
    static AdjustValues AdjustValuesOf(KelmoComplexShape& shape);

    // The backing steps of the operations above, with the value the model
    // now holds.
    void LowLevelSetRotation(double radians);
    void LowLevelSetFlipX(bool flip);
    void LowLevelSetFlipY(bool flip);
    void LowLevelSetBorder(bool hasBorder);
    void LowLevelSetBorderColor(uint32_t color);
    void LowLevelSetBorderWidth(double width);
    void LowLevelSetBorderStyle(int style);
    void LowLevelSetBorderOpacity(double opacity);
    void LowLevelSetOpacity(double opacity);
    void LowLevelSetFillType(int type);
    void LowLevelSetFillColor(uint32_t color);
    void LowLevelSetShapeText(DocumentBase* textDocument);
    // The text of a member of the group this item shows, into the
    // package's member (DOCX; the binary form keeps its own records).
    void LowLevelSetMemberShapeText(const KelmoObjectBase& member, DocumentBase* textDocument);
    void LowLevelSetMemberTextAlignment(const KelmoObjectBase& member, int alignment);
    // A group member's outline, arrowheads and fill opacity as its model
    // holds them (a line's missing arrowheads read as none), and put into
    // its model alone.
    static DrawingMemberLook MemberLookOf(KelmoGraphicObjectBase& member);
    static void PutMemberLookModel(KelmoGraphicObjectBase& member, const DrawingMemberLook& look);
    // The member takes the look: its model, then its package element (DOCX)
    // or its own records (the binary form); the host is marked dirty.
    void InternalSetMemberLook(KelmoGraphicObjectBase& member, const DrawingMemberLook& look);
    void LowLevelSetEmbeddedTextAlignment(int alignment);
    void LowLevelSetTriangleApexRatio(double ratio);
    // The shape's adjust values, with pending put over them first (the
    // shape's own setter mirrors before it changes the model).
    void LowLevelSetAdjustValues(std::optional<std::pair<uint32_t, double>> pending = std::nullopt);
    // The drawing's look as the model holds it, into a backing element just
    // written for it with a new drawing's defaults (a drawing put back by
    // undo): rotation, flips, line, fill, adjust values and text, each
    // where it differs from what a new drawing of the kind holds.
    void LowLevelWriteLook();

private:
    explicit DocumentGraphicWrapper(Object* parent) : GraphicWrapper(parent) { }

    // Where a DOCX edit goes: the document's modifier, the paragraph
    // element holding the graphic and the graphic's offset inside that
    // paragraph.
    struct DOCXTarget {
        DocumentModifier* docx = nullptr;
        Object* element = nullptr;
        uint32_t offset = 0;
    };
    // Runs onDOC with the shape container (DOC-backed document whose graphic
    // has one) or onDOCX with the target (DOCX-backed document whose
    // paragraph is found); nothing otherwise.
    template <typename OnDOC, typename OnDOCX> void Mirror(OnDOC&& onDOC, OnDOCX&& onDOCX);
    bool FindDOCXTarget(DocumentBase* document, DOCXTarget* target) const;
    // The DOCX target and the member's path in the item's group to
    // onMember; nothing for the binary form or a member not found.
    template <typename OnMember> void MirrorMember(const KelmoObjectBase& member, OnMember&& onMember);
    // The graphic as a shape, or none.
    KelmoGraphicObjectBase* GetShape() const;
    // SetFloatingItemBorder with the line style's four values.
    void WriteDOCXBorder(const DOCXTarget& target);
    // The same, only while the shape shows its border: a shape without one
    // has no line element to change.
    void WriteDOCXBorderWhenShown(const DOCXTarget& target);
    // SetFloatingItemArrows with the line's six arrow values.
    void WriteDOCXArrows(const DOCXTarget& target);
};

} // namespace kelmo
