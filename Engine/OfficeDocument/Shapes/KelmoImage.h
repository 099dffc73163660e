#pragma once

// A picture shape (its picture is its picture fill).

#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"

#include <span>

namespace kelmo {

class KelmoImage : public KelmoComplexShape {
public:
    static Ref<KelmoImage> Create(Object* parent, const String* presetName)
    {
        return adoptRef(new KelmoImage(parent, presetName));
    }

    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent(), GetPresetShapeType()); }

    // The picture's source crop and stretch rectangle, fractions of its
    // size (0.1 = 10 %), left, top, right, bottom.
    double m_cropLeftPercentage = 0;
    double m_cropTopPercentage = 0;
    double m_cropRightPercentage = 0;
    double m_cropBottomPercentage = 0;
    double m_stretchLeftPercentage = 0;
    double m_stretchTopPercentage = 0;
    double m_stretchRightPercentage = 0;
    double m_stretchBottomPercentage = 0;
    // Its opacity as a picture (1 opaque).
    double GetFillOpacity() const { return m_dFillOpacity; }
    void SetFillOpacity_(double opacity) { m_dFillOpacity = opacity; }
    // The picture itself: the picture fill of the shape.
    void SetImage(ImageAttributes1* image) { GetOrCreateFillStyle()->SetImage_(image); }
    // The picture's attributes (the picture fill's), made on first use.
    ImageAttributes1* GetImageAttributes();

    // The image kind the bytes start with (ImageAttributes1 kinds): PNG,
    // JPEG, GIF, BMP (as DIB), TIFF, EMF, WMF (placeable or not); 0 for
    // anything else and for too few bytes to tell.
    static int32_t ImageTypeFromBytes(std::span<const uint8_t> bytes);
    // Copies count bytes from offset (bounded by the buffer) into new
    // picture bytes, then DataSet.
    void SetData(std::span<const uint8_t> bytes, uint32_t offset, uint32_t count);
    // The picture bytes changed: an unknown kind is taken from the bytes,
    // and the parent is marked dirty.
    void DataSet();

    // After the complex shape's form: the picture attributes' byte count
    // (u32) and form, then the crop left, top, right and bottom (doubles).
    // The stretch values and the BLIP store entry are not written.
    uint32_t GetLength() const override;
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;
    // The OfficeArt property that names the picture's BLIP.
    static constexpr uint16_t kBlipToDisplayProperty = 0x104;
    // The PPT BLIP store entry of the picture on a presentation page, or none.
    RefPtr<Object> m_pOfficeArtFBSE;
    // Only the preview of an embedded object whose frame holds no shape
    // properties: an outline or fill given to it has nowhere to be saved.
    bool m_bEmbeddedObjectPreview = false;

protected:
    using KelmoComplexShape::KelmoComplexShape;

private:
    double m_dFillOpacity = 1;
};

} // namespace kelmo
