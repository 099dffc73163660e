#pragma once

// A callout shape. For the twelve line callouts ("borderCallout1" ...
// "callout3") the last path of the preset geometry is the leader line, which
// the editors draw and hit-test on its own; the other paths are the body.

#include "Engine/OfficeDocument/Shapes/KelmoComplexShapeWithLine.h"

namespace kelmo {

class KelmoCallout : public KelmoComplexShapeWithLine {
public:
    static Ref<KelmoCallout> Create(Object* parent, const String* presetName)
    {
        return adoptRef(new KelmoCallout(parent, presetName));
    }

    // True for the twelve line-callout preset names (any case).
    static bool IsLineCalloutPreset(const String* presetName);

    // The body paths (without the leader line), borrowed.
    MutableArray* GetPaths() override;
    // The leader line, borrowed; none before the paths are first built or
    // for a preset that has none.
    KelmoPath* GetLinePath() override;

    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent(), GetPresetShapeType()); }

protected:
    using KelmoComplexShapeWithLine::KelmoComplexShapeWithLine;

private:
    // Divides the preset's paths into body and leader line, every call.
    void SetCalloutPaths_();

    RefPtr<MutableArray> m_pCalloutPaths;
    RefPtr<KelmoPath> m_pLinePath;
};

} // namespace kelmo
