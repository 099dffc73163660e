#pragma once

// A triangle preset shape ("triangle", "rtTriangle") whose apex lies at a
// ratio of the width from the left edge (negative or beyond 1 for obtuse
// triangles). Binary form, after the preset shape's: the ratio (double).

#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"

namespace kelmo {

class DorvelTriangle : public KelmoComplexShape {
public:
    static Ref<DorvelTriangle> Create(Object* parent, const String* presetName)
    {
        return adoptRef(new DorvelTriangle(parent, presetName));
    }

    double GetApexRatio() const { return m_dApexRatio; }
    void SetApexRatio_(double ratio) { m_dApexRatio = ratio; }
    // Right-angled ("rtTriangle", apex at the left) or isosceles.
    bool GetIsRightTriangle() const { return m_bRightTriangle; }
    void SetIsRightTriangle_(bool value) { m_bRightTriangle = value; }
    // The apex's distance from the left edge.
    double GetApexOffset() const;
    // Places the apex at an offset from the left edge (a ratio of 0 for a
    // shape without width) and marks the parent dirty.
    void SetApexOffset(double offset);

    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent(), GetPresetShapeType()); }
    void Copy(KelmoObjectBase& dst) const override;
    void Copy_(KelmoObjectBase& dst) const override;

    // After the complex shape's form: the apex ratio (double) and the
    // right-triangle byte.
    uint32_t GetLength() const override { return KelmoComplexShape::GetLength() + 9; }
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

protected:
    DorvelTriangle(Object* parent, const String* presetName);

private:
    double m_dApexRatio = 0.5;
    bool m_bRightTriangle = false;
};

} // namespace kelmo
