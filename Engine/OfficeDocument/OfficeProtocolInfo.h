#pragma once

// The edit-protocol object of a document backed by a binary format: drawing
// objects pass every public edit to it before changing the model, and the
// format's subclass (DocumentInfo_ for word processing, PPTInfo for
// presentations) mirrors the change into the document's DOC or PPT drawing
// records when the object has them. Each setter takes the drawing object
// first, then the new value. This base does nothing. It is the document's
// OfficeBinaryInfo too, which hands out the ids of new OfficeArt shapes.

#include "Engine/OfficeBinary/OfficeBinaryInfo.h"
#include "Engine/OfficeBinary/IMsoArray.h"
#include "Engine/OfficeDocument/OfficeArtImagesAndReferences.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class KelmoObjectBase;
class DorvelPosition;
class ImageAttributes1;

class OfficeProtocolInfo : public OfficeBinaryInfo {
public:
    virtual void SetShapeRotation(KelmoObjectBase*, double /*radians*/) { }
    virtual void SetShapeFlipX(KelmoObjectBase*, bool) { }
    virtual void SetShapeFlipY(KelmoObjectBase*, bool) { }
    // An adjust value of a preset shape (its adjustor number and raw value).
    virtual void SetShapeAdjustValue(KelmoObjectBase*, uint32_t /*adjustId*/, double /*value*/) { }
    // Model position and internal size, in the parent's coordinate space.
    virtual void SetShapeAdjustedPosition(KelmoObjectBase*, double /*x*/, double /*y*/) { }
    virtual void SetShapeAdjustedExtent(KelmoObjectBase*, double /*width*/, double /*height*/) { }
    virtual void SetGroupAdjustedPosition(KelmoObjectBase*, double /*x*/, double /*y*/) { }
    virtual void SetGroupAdjustedExtent(KelmoObjectBase*, double /*width*/, double /*height*/) { }
    virtual void SetLineStartArrow(KelmoObjectBase*, int /*style*/) { }
    virtual void SetLineEndArrow(KelmoObjectBase*, int /*style*/) { }
    virtual void SetLineStartArrowLength(KelmoObjectBase*, double) { }
    virtual void SetLineEndArrowLength(KelmoObjectBase*, double) { }
    virtual void SetLineStartArrowWidth(KelmoObjectBase*, double) { }
    virtual void SetLineEndArrowWidth(KelmoObjectBase*, double) { }
    virtual void SetShapeHasLine(KelmoObjectBase*, bool) { }
    // Client colour order.
    virtual void SetShapeLineColor(KelmoObjectBase*, uint32_t) { }
    // Points.
    virtual void SetShapeLineThickness(KelmoObjectBase*, double) { }
    // Dash style 0-4.
    virtual void SetShapeLineStyle(KelmoObjectBase*, int) { }
    // 0 to 1.
    virtual void SetShapeLineOpacity(KelmoObjectBase*, double) { }
    // Fill type 0-4.
    virtual void SetShapeFillType(KelmoObjectBase*, int) { }
    // Engine colour order.
    virtual void SetShapeFillColor(KelmoObjectBase*, uint32_t) { }
    // 0 to 1.
    virtual void SetShapeFillOpacity(KelmoObjectBase*, double) { }
    // The shape's own properties element as the format holds it now (a
    // copy), for RestoreShapeProperties to put back whole; none where the
    // format keeps no such element.
    virtual RefPtr<Object> KeepShapeProperties(KelmoObjectBase*) { return nullptr; }
    // Puts a kept copy back in place of the shape's properties; false,
    // nothing changed, when it cannot.
    virtual bool RestoreShapeProperties(KelmoObjectBase*, Object* /*kept*/) { return false; }
    // The picture a shape's fill shows (none: no fill), before the model
    // takes it.
    virtual void SetShapeFillImage(KelmoObjectBase*, ImageAttributes1*) { }

    // Geometry of a shape drawn from a preset or a custom geometry.
    virtual void SetComplexShapeType(KelmoObjectBase*, const String* /*presetName*/) { }
    // A box edge (OfficeArt property 320 to 323).
    virtual void SetShapeGeometryValue(KelmoObjectBase*, int32_t /*value*/, uint16_t /*property*/) { }
    virtual void SetShapePath(KelmoObjectBase*, int32_t) { }
    virtual void SetShapeVertices(KelmoObjectBase*, IMsoArray*) { }
    virtual void SetRectangleRoundedCorners(KelmoObjectBase*, bool) { }
    virtual void SetRectangleTextBox(KelmoObjectBase*, bool) { }
    virtual void SetRectangleCornerRadiusRatio(KelmoObjectBase*, double) { }
    virtual void SetTriangleApexRatio(KelmoObjectBase*, double) { }
    virtual void SetLineConnectorType(KelmoObjectBase*, int) { }
    virtual void SetLineConnectionPoint(KelmoObjectBase*, DorvelPosition*) { }
    virtual void SetShapeHidden(KelmoObjectBase*, bool) { }
    // Placeholder kind.
    virtual void SetShapeType(KelmoObjectBase*, int) { }
    // A picture read from the binary records got new bytes: the shape
    // container it was read from, the picture property (0x104), its BLIP
    // store entry (or none), the bytes (or none), their image kind and
    // description.
    virtual void SetImageData(KelmoObjectBase* /*picture*/, Object* /*shapeContainer*/, uint16_t /*property*/,
        Object* /*blipEntry*/, Data* /*bytes*/, int32_t /*imageType*/, const String* /*description*/)
    {
    }
    // Engine colour order.
    virtual void SetBlipColorChangeFrom(KelmoObjectBase*, uint32_t) { }
    virtual void SetBlipColorChangeTo(KelmoObjectBase*, uint32_t) { }
    // The shape's new text document and its root parent.
    virtual void SetShapeText(KelmoObjectBase*, Object* /*document*/, Object* /*root*/) { }
    virtual void SetTextAlignment(KelmoObjectBase*, int) { }

    // The picture registry: filled from the delay stream the file was read
    // with (a DOC's WordDocument stream, a PPT's "Pictures" stream) and the
    // drawing group's store; written as the delay stream of a save.
    OfficeArtImagesAndReferences* GetImagesAndReferences() const { return m_pImagesAndReferences.get(); }
    bool DoSetupImagesFromPicturesData(std::span<const uint8_t> bytes, OfficeArtDggContainer* drawingGroup)
    {
        return m_pImagesAndReferences->SetupFromDelayStream(bytes, drawingGroup);
    }
    // The caller owns the bytes; none when there is nothing to write.
    RefPtr<Data> CreatePictureData() { return m_pImagesAndReferences->CreateDelayStream(); }

protected:
    OfficeProtocolInfo() : m_pImagesAndReferences(OfficeArtImagesAndReferences::init()) { }

private:
    Ref<OfficeArtImagesAndReferences> m_pImagesAndReferences;
};

} // namespace kelmo
