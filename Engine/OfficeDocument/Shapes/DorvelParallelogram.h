#pragma once

// A parallelogram preset shape. Its slant side and distance are kept,
// copied and serialised; the drawing follows the preset's adjust values.
//
// Binary form after the complex shape's: the slanted-right byte, the slant
// distance (double) and the background flag (one byte), which the graphic
// object's own form does not carry.

#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"

namespace kelmo {

class DorvelParallelogram : public KelmoComplexShape {
public:
    static Ref<DorvelParallelogram> Create(Object* parent, const String* presetName)
    {
        return adoptRef(new DorvelParallelogram(parent, presetName));
    }

    bool GetSlantedRight() const { return m_bSlantedRight; }
    double GetSlantDistance() const { return m_slantDistance; }
    void SetSlantedRight_(bool value) { m_bSlantedRight = value; }
    void SetSlantDistance_(double value) { m_slantDistance = value; }
    // The field, then the parent is marked dirty.
    void SetSlantedRight(bool value);
    void SetSlantDistance(double value);

    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent(), GetPresetShapeType()); }
    void Copy(KelmoObjectBase& dst) const override;
    void Copy_(KelmoObjectBase& dst) const override;

    uint32_t GetLength() const override { return KelmoComplexShape::GetLength() + 10; }
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

protected:
    using KelmoComplexShape::KelmoComplexShape;

private:
    bool m_bSlantedRight = true;
    double m_slantDistance = 0;
};

} // namespace kelmo
