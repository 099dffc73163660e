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

protected:
    using KelmoComplexShape::KelmoComplexShape;
};

} // namespace kelmo
