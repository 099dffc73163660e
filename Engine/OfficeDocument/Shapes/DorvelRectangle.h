#pragma once

// A rectangle preset shape ("rect", "roundRect"), with rounded corners as a
// ratio and a text-box flag. Binary form, after the preset shape's:
// has-corner-radius (bool), the ratio (double), text box (bool).

#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"

namespace kelmo {

class DorvelRectangle : public KelmoComplexShape {
public:
    static Ref<DorvelRectangle> Create(Object* parent, const String* presetName)
    {
        return adoptRef(new DorvelRectangle(parent, presetName));
    }

    bool GetHasCornerRadius() const { return m_bHasCornerRadius; }
    double GetCornerRadiusRatio() const { return m_dCornerRadiusRatio; }
    // The ratio of the shorter side is kept within 0..0.5 (not a number
    // gives 0).
    void SetCornerRadiusRatio_(bool hasCorners, double ratio)
    {
        m_bHasCornerRadius = hasCorners;
        m_dCornerRadiusRatio = ratio > 0 ? (ratio < 0.5 ? ratio : 0.5) : 0;
    }
    bool GetTextBox() const { return m_bTextBox; }
    void SetTextBox_(bool value) { m_bTextBox = value; }

    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent(), GetPresetShapeType()); }
    void Copy(KelmoObjectBase& dst) const override;
    void Copy_(KelmoObjectBase& dst) const override;

    uint32_t GetLength() const override { return KelmoComplexShape::GetLength() + 10; }
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

protected:
    using KelmoComplexShape::KelmoComplexShape;

private:
    bool m_bHasCornerRadius = false;
    double m_dCornerRadiusRatio = 0;
    bool m_bTextBox = false;
};

} // namespace kelmo
