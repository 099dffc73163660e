#pragma once

// The PPTX side of a presentation's drawing-object edits: each protocol
// edit of an object read from or added to slide XML is written into the
// part holding its element, in the part's own terms (EMU, 60,000ths of a
// degree, shares of 100,000). Objects without an element are left alone.
// The presentation holds it as m_pPPTXProtocol; the presentation's
// edit-routing object hands it the objects holding PPTX elements.

#include "Engine/OfficeDocument/OfficeProtocolInfo.h"
#include "Engine/PPTX/PPTXDocument.h"

#include <unordered_map>

namespace kelmo {

class KelmoGraphicObjectBase;
class PresentationDocument;
class XMLTag;

class PPTXProtocolInfo final : public OfficeProtocolInfo {
public:
    // presentation is borrowed (it holds this object) and may be null.
    static Ref<PPTXProtocolInfo> Create(PPTXDocument& package, PresentationDocument* presentation)
    {
        return adoptRef(new PPTXProtocolInfo(package, presentation));
    }

    // The slide, notes, layout or master part whose tree holds the element;
    // null for none.
    PPTXSlideBase* PartHolding(XMLTag* element) const;

    void SetShapeRotation(KelmoObjectBase* object, double radians) override;
    void SetShapeFlipX(KelmoObjectBase* object, bool flip) override;
    void SetShapeFlipY(KelmoObjectBase* object, bool flip) override;
    void SetShapeAdjustedPosition(KelmoObjectBase* object, double x, double y) override;
    void SetShapeAdjustedExtent(KelmoObjectBase* object, double width, double height) override;
    void SetLineStartArrow(KelmoObjectBase* object, int style) override;
    void SetLineEndArrow(KelmoObjectBase* object, int style) override;
    void SetShapeHasLine(KelmoObjectBase* object, bool hasLine) override;
    void SetShapeLineColor(KelmoObjectBase* object, uint32_t clientColor) override;
    void SetShapeLineThickness(KelmoObjectBase* object, double points) override;
    void SetShapeLineStyle(KelmoObjectBase* object, int style) override;
    void SetShapeLineOpacity(KelmoObjectBase* object, double opacity) override;
    void SetShapeFillType(KelmoObjectBase* object, int type) override;
    void SetShapeFillColor(KelmoObjectBase* object, uint32_t color) override;
    void SetShapeFillOpacity(KelmoObjectBase* object, double opacity) override;
    RefPtr<Object> KeepShapeProperties(KelmoObjectBase* object) override;
    bool RestoreShapeProperties(KelmoObjectBase* object, Object* kept) override;
    void SetRectangleRoundedCorners(KelmoObjectBase* object, bool rounded) override;
    void SetRectangleTextBox(KelmoObjectBase* object, bool textBox) override;
    void SetRectangleCornerRadiusRatio(KelmoObjectBase* object, double ratio) override;
    void SetTriangleApexRatio(KelmoObjectBase* object, double ratio) override;
    void SetLineConnectorType(KelmoObjectBase* object, int type) override;
    // The point is the line's own, set before the call.
    void SetLineConnectionPoint(KelmoObjectBase* object, DorvelPosition* point) override;
    void SetShapeHidden(KelmoObjectBase* object, bool hidden) override;
    void SetBlipColorChangeFrom(KelmoObjectBase* object, uint32_t color) override;
    void SetBlipColorChangeTo(KelmoObjectBase* object, uint32_t color) override;
    // document is the shape's new EmbeddedDocument (or none).
    void SetShapeText(KelmoObjectBase* object, Object* document, Object* root) override;
    void SetTextAlignment(KelmoObjectBase* object, int alignment) override;

private:
    PPTXProtocolInfo(PPTXDocument& package, PresentationDocument* presentation)
        : m_package(package),
          m_pPresentation(presentation)
    {
    }

    // Every part searched, slides and their notes first, for the one whose
    // tree holds element, or (part given) for part itself.
    PPTXSlideBase* SearchPartHolding(PPTXPresentation& presentation, XMLTag* element, PPTXSlideBase* part) const;

    struct Target {
        PPTXSlideBase* part = nullptr;
        XMLTag* element = nullptr;
        KelmoGraphicObjectBase* graphic = nullptr;
    };
    // The object's element and its part; both null when it has none here.
    Target TargetOf(KelmoObjectBase* object) const;
    // A table cell's rectangle: the cell's element and its part.
    Target CellTargetOf(KelmoObjectBase* object) const;
    // The transform with one value changed, the others the object's.
    void WriteTransform(KelmoObjectBase* object, double degrees, bool flipH, bool flipV);

    Ref<PPTXDocument> m_package;
    PresentationDocument* m_pPresentation;
    // Elements found and their parts: an edit's writes to a shape walk its
    // part's tree, not every part's. Each use checks the part again (still
    // the presentation's, still holding the element), so a stale entry
    // only costs a search.
    mutable std::unordered_map<const XMLTag*, RefPtr<PPTXSlideBase>> m_partOfElement;
};

} // namespace kelmo
