/*
 * Gives ellipses a type of their own with no state added, so copying and serialising are left to
 * the base class.
 */
#pragma once

// An ellipse preset shape.

#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"

namespace kelmo {

class DorvelEllipse : public KelmoComplexShape {
public:
    static Ref<DorvelEllipse> Create(Object* parent, const String* presetName)
    {
        return adoptRef(new DorvelEllipse(parent, presetName));
    }

    // Carries over just the parent and the preset name; the new shape otherwise starts from its
    // defaults.
    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent(), GetPresetShapeType()); }

protected:
    using KelmoComplexShape::KelmoComplexShape;
};

} // namespace kelmo
