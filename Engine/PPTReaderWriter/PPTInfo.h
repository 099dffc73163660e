#pragma once

// The edit-protocol object of presentations. The PPT and PPTX readers give
// one to every presentation they make; its PPT side writes drawing edits
// into the presentation's records (added with the PPT reader). An object
// holding a slide XML element instead has each edit handed to the
// presentation's PPTX side (PresentationDocument::m_pPPTXProtocol), so a
// PPTX deck's edits never wait for the PPT side.

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/PPTReaderWriter/PPTRecordStreams.h"

#include <vector>

namespace kelmo {

class KelmoPattern;
class OfficeArtSpContainer;
class PresentationDocument;

class PPTInfo : public OfficeProtocolInfo {
public:
    static Ref<PPTInfo> Create() { return adoptRef(new PPTInfo()); }
    // Routing for the presentation's objects (borrowed; it holds this one).
    static Ref<PPTInfo> Create(PresentationDocument* presentation)
    {
        Ref<PPTInfo> info = adoptRef(new PPTInfo());
        info->m_pPresentation = presentation;
        return info;
    }

    void SetShapeRotation(KelmoObjectBase* object, double value) override;
    void SetShapeFlipX(KelmoObjectBase* object, bool value) override;
    void SetShapeFlipY(KelmoObjectBase* object, bool value) override;
    void SetShapeAdjustValue(KelmoObjectBase* object, uint32_t value, double other) override;
    void SetShapeAdjustedPosition(KelmoObjectBase* object, double value, double other) override;
    void SetShapeAdjustedExtent(KelmoObjectBase* object, double value, double other) override;
    void SetGroupAdjustedPosition(KelmoObjectBase* object, double value, double other) override;
    void SetGroupAdjustedExtent(KelmoObjectBase* object, double value, double other) override;
    void SetLineStartArrow(KelmoObjectBase* object, int value) override;
    void SetLineEndArrow(KelmoObjectBase* object, int value) override;
    void SetLineStartArrowLength(KelmoObjectBase* object, double value) override;
    void SetLineEndArrowLength(KelmoObjectBase* object, double value) override;
    void SetLineStartArrowWidth(KelmoObjectBase* object, double value) override;
    void SetLineEndArrowWidth(KelmoObjectBase* object, double value) override;
    void SetShapeHasLine(KelmoObjectBase* object, bool value) override;
    void SetShapeLineColor(KelmoObjectBase* object, uint32_t value) override;
    void SetShapeLineThickness(KelmoObjectBase* object, double value) override;
    void SetShapeLineStyle(KelmoObjectBase* object, int value) override;
    void SetShapeLineOpacity(KelmoObjectBase* object, double value) override;
    void SetShapeFillType(KelmoObjectBase* object, int value) override;
    void SetShapeFillColor(KelmoObjectBase* object, uint32_t value) override;
    void SetShapeFillOpacity(KelmoObjectBase* object, double value) override;
    // The shape's fill entries (the fill group of its primary property
    // table), to put back whole; none when one is complex (a picture's,
    // a gradient's) and keeps data of its own.
    RefPtr<Object> KeepShapeProperties(KelmoObjectBase* object) override;
    bool RestoreShapeProperties(KelmoObjectBase* object, Object* kept) override;
    // A picture fill goes into the records with its picture (a store entry
    // and fillBlip) or not at all: a kind no blip holds, no bytes, or a
    // master's or layout's shape leave the records' fill as it was.
    void SetShapeFillImage(KelmoObjectBase* object, ImageAttributes1* value) override;
    void SetComplexShapeType(KelmoObjectBase* object, const String* value) override;
    void SetShapeGeometryValue(KelmoObjectBase* object, int32_t value, uint16_t other) override;
    void SetShapePath(KelmoObjectBase* object, int32_t value) override;
    void SetShapeVertices(KelmoObjectBase* object, IMsoArray* value) override;
    void SetRectangleRoundedCorners(KelmoObjectBase* object, bool value) override;
    void SetRectangleTextBox(KelmoObjectBase* object, bool value) override;
    void SetRectangleCornerRadiusRatio(KelmoObjectBase* object, double value) override;
    void SetTriangleApexRatio(KelmoObjectBase* object, double value) override;
    void SetLineConnectorType(KelmoObjectBase* object, int value) override;
    // The point is the line's own, set before the call.
    void SetLineConnectionPoint(KelmoObjectBase* object, DorvelPosition* value) override;
    void SetShapeHidden(KelmoObjectBase* object, bool value) override;
    void SetShapeType(KelmoObjectBase* object, int value) override;
    // For a picture on a slide or notes page of this presentation:
    // PPTHelper::SetImageData.
    void SetImageData(KelmoObjectBase* picture, Object* shapeContainer, uint16_t property, Object* blipEntry,
        Data* bytes, int32_t imageType, const String* description) override;
    // New shape containers of the PPT kind, with a client anchor.
    void SetupClientAnchor(OfficeArtSpContainer* shape) override;
    // A plain shape's empty text box of the other-text kind: white,
    // left-aligned wrapping text (in the deck's third font when it has
    // one), the deck's language and the standard ruler.
    void SetupClientTextBox(OfficeArtSpContainer* shape) override;
    // A master placeholder's text box by its text and placeholder types:
    // the prompt text of a title or body, the grey 12 pt footer, and the
    // slide number and date as fields.
    void SetupMasterTextBox(OfficeArtSpContainer* shape, int32_t textType, int32_t placeholderType);
    // A rectangle's or triangle's client data: the version 9 shape tag with
    // one empty set of text properties.
    void SetupClientData(OfficeArtSpContainer* shape) override;
    RefPtr<OfficeArtSpgrContainerFileBlock> CreateOfficeArtSpgrContainerFileBlock() override;
    // The presentation it routes for, or none.
    PresentationDocument* GetPresentation() const noexcept { return m_pPresentation; }
    void SetBlipColorChangeFrom(KelmoObjectBase* object, uint32_t value) override;
    void SetBlipColorChangeTo(KelmoObjectBase* object, uint32_t value) override;
    void SetShapeText(KelmoObjectBase* object, Object* value, Object* other) override;
    void SetTextAlignment(KelmoObjectBase* object, int value) override;

    // The records of a deck read from PPT (none otherwise): the live
    // records and the edit chain a save writes back.
    PPTRecordStreams* GetRecordStreams() const noexcept { return m_pRecordStreams.get(); }
    PPTReadWriteHelper* GetReadWriteHelper() const noexcept
    {
        return m_pRecordStreams ? &m_pRecordStreams->GetHelper() : nullptr;
    }
    void SetRecordStreams(RefPtr<PPTRecordStreams> streams) { m_pRecordStreams = std::move(streams); }
    // The compound file read, whose other streams a save keeps; none for
    // a deck not read from a file.
    CompoundFile* GetCompoundFile() const noexcept { return m_pCompoundFile.get(); }
    void SetCompoundFile(RefPtr<CompoundFile> file) { m_pCompoundFile = std::move(file); }
    // The host's settings the deck was read with (retained; its password
    // is the save's), or none.
    OfficeUIInfo* GetUIInfo() const noexcept { return m_pUIInfo_.get(); }
    // The picture at index of the picture registry as the model holds it,
    // made once so every shape showing it shares it (borrowed); none past
    // the registry or for a picture that does not read.
    ImageAttributes1* GetPicture(uint32_t index);
    // Its index in the registry, or -1.
    int32_t IndexOfPicture(const ImageAttributes1* picture) const;
    void SetUIInfo(RefPtr<OfficeUIInfo> info) { m_pUIInfo_ = std::move(info); }

    // The slide background shape's picture fill (none: the picture goes,
    // no fill); false, nothing changed, when it cannot be stored.
    bool SetBackgroundPictureFill(OfficeArtSpContainer& records, ImageAttributes1* picture);

protected:
    PPTInfo() = default;

private:
    // The PPTX side when the object holds a slide XML element and no PPT
    // record; none otherwise.
    OfficeProtocolInfo* PPTXRoute(KelmoObjectBase* object) const;
    // The object's shape record in a live drawing, once the deck is read;
    // none otherwise.
    OfficeArtSpContainer* PPTRecords(KelmoObjectBase* object) const;
    // The picture fill of records: picture's store entry (shared when the
    // registry holds it already, else a new one) as fillBlip and the
    // picture kind; false, nothing changed, when it cannot be stored.
    bool WritePictureFill(KelmoObjectBase& object, OfficeArtSpContainer& records, ImageAttributes1& picture);
    // The same for records of a page of this deck.
    bool WritePictureFillRecords(OfficeArtSpContainer& records, ImageAttributes1& picture);
    // fillBlip goes from records, its store entry one reference fewer.
    void ReleaseFillPicture(OfficeArtSpContainer& records);
    // The pattern fill of records: its tile (the pattern's own picture, or
    // the preset's, made once per deck) stored as a picture fill's, then
    // the pattern kind and its two colours; false, nothing changed, when
    // the tile cannot be stored or the pattern has none.
    bool WritePatternTileFill(KelmoObjectBase& object, OfficeArtSpContainer& records, const KelmoPattern& pattern);

    PresentationDocument* m_pPresentation = nullptr;
    RefPtr<PPTRecordStreams> m_pRecordStreams;
    RefPtr<OfficeUIInfo> m_pUIInfo_;
    RefPtr<CompoundFile> m_pCompoundFile;
    std::vector<RefPtr<ImageAttributes1>> m_pPictures;
    std::vector<bool> m_bPictureMade;
    // The preset tiles given to shapes, by pattern type.
    std::vector<RefPtr<ImageAttributes1>> m_pPatternTiles;
};

} // namespace kelmo
