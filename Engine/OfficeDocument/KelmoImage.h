#pragma once

// A picture shape (its picture is its picture fill).

#include "Engine/OfficeDocument/KelmoComplexShape.h"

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
    // The PPT BLIP store entry of the picture on a presentation page, or none.
    RefPtr<Object> m_pOfficeArtFBSE;

protected:
    using KelmoComplexShape::KelmoComplexShape;

private:
    double m_dFillOpacity = 1;
};

} // namespace kelmo
