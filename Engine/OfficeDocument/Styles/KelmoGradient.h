#pragma once

// The gradient of a fill: a style (0 linear, 1 path "circle", 2 path "rect",
// 3 path "shape"), an angle in degrees, a direction (0 to 4, from a path
// gradient's fillToRect), the stops in ascending position order, and the
// rotate-with-shape and scale-angle flags.
//
// Binary form (15 + 12 per stop): style (i16), angle (double), direction
// (i16), stop count (u16), the stops, rotate-with-shape (bool).

#include "Engine/OfficeDocument/Styles/KelmoGraduationColor.h"
#include "Engine/OfficeDocument/Drawing/KelmoShapeComponent.h"
#include "Platform/Foundation/Array.h"

namespace kelmo {

class KelmoGradient : public KelmoShapeComponent {
public:
    static Ref<KelmoGradient> Create(Object* parent) { return adoptRef(new KelmoGradient(parent)); }

    int GetGradientStyle() const { return m_iGradientStyle; }
    void SetGradientStyle_(int style) { m_iGradientStyle = style; }
    double GetAngle() const { return m_dAngle; }
    // Brought into [0, 360).
    void SetAngle_(double degrees);
    int GetDirection() const { return m_iDirection; }
    void SetDirection_(int direction) { m_iDirection = direction; }
    bool GetRotateWithShape() const { return m_bRotateWithShape; }
    void SetRotateWithShape_(bool value) { m_bRotateWithShape = value; }
    bool GetScaleAngle() const { return m_bScaleAngle; }
    void SetScaleAngle_(bool value) { m_bScaleAngle = value; }

    // The stops (KelmoGraduationColor), borrowed.
    MutableArray* GetGraduationColors() const { return m_pGraduationColors.get(); }
    // Replaces the colour of the stop at an equal position, or inserts a new
    // stop before the first with a greater position (or at the end).
    void SetGradientColor_(double position, uint32_t color);
    // Inserts a stop after every stop at a position not greater, so two
    // stops at one position stay two: a hard edge between their colours.
    void AddGradientColor_(double position, uint32_t color);
    void DeleteAllGradientColors_() { m_pGraduationColors->RemoveAll(); }

    // A new gradient with no parent: style, angle, direction, every stop and
    // the rotate-with-shape flag.
    RefPtr<KelmoShapeComponent> Clone() const override;
    Ref<KelmoGradient> CloneGradient() const;

    // Equal style, angle, direction, rotate-with-shape flag and stops (same
    // colours at the same positions, in order). A cell fill compares its
    // gradients this way.
    bool Match(const KelmoGradient* other) const;

    uint32_t GetLength() const override;
    // False when the form is cut short; the stop count must fit the bytes
    // left. The stops read replace the held ones.
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

private:
    explicit KelmoGradient(Object* parent) : KelmoShapeComponent(parent) { }

    int m_iGradientStyle = 0;
    double m_dAngle = 0;
    int m_iDirection = 0;
    Ref<MutableArray> m_pGraduationColors = MutableArray::Create();
    bool m_bRotateWithShape = true;
    bool m_bScaleAngle = false;
};

} // namespace kelmo
