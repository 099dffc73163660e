/*
 * Gives the parallelogram preset its own type, with its behaviour inherited from
 * KelmoComplexShape.
 */
#pragma once

// A parallelogram preset shape.

#include "Engine/OfficeDocument/KelmoComplexShape.h"

namespace kelmo {

class DorvelParallelogram : public KelmoComplexShape {
public:
    static Ref<DorvelParallelogram> Create(Object* parent, const String* presetName)
    {
        return adoptRef(new DorvelParallelogram(parent, presetName));
    }

    // The new shape receives just the parent and preset name; no other state is carried over here.
    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent(), GetPresetShapeType()); }

protected:
    using KelmoComplexShape::KelmoComplexShape;
};

} // namespace kelmo
