#pragma once

// A polygon preset chosen by its number of sides: 4 "diamond", 5
// "pentagon", 6 "hexagon", any other count "octagon". The edge sink ratio is
// stored, copied and persisted but does not change the geometry.
//
// Binary form, after the preset shape's (11 bytes): allow change of sides
// (bool), number of sides (u16), edge sink ratio (double).

#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"

namespace kelmo {

class DorvelPolygon : public KelmoComplexShape {
public:
    static constexpr uint32_t kOwnLength = 11;
    // SetupFromShape bits.
    static constexpr int kSetupSides = 0x2000000;
    static constexpr int kSetupEdgeSinkRatio = 0x4000000;

    // Five sides.
    static Ref<DorvelPolygon> Create(Object* parent, const String* presetName) { return Create(parent, 5, presetName); }
    static Ref<DorvelPolygon> Create(Object* parent, uint32_t sides, const String* presetName)
    {
        return adoptRef(new DorvelPolygon(parent, sides, presetName));
    }

    // The preset drawn for a number of sides, borrowed.
    static String* PresetNameForSides(uint32_t sides);

    uint32_t GetSides() const { return m_uiSides; }
    void SetSides(uint32_t sides);
    void SetSides_(uint32_t sides) { m_uiSides = sides; }
    double GetEdgeSinkRatio() const { return m_dEdgeSinkRatio; }
    void SetEdgeSinkRatio(double ratio);
    void SetEdgeSinkRatio_(double ratio) { m_dEdgeSinkRatio = ratio; }
    bool GetAllowChangeOfSides() const { return m_bAllowChangeOfSides; }
    void SetAllowChangeOfSides_(bool value) { m_bAllowChangeOfSides = value; }

    void DoSetupPaths(bool flag) override;
    void SetupFromShape(KelmoGraphicObjectBase* source, int flags) override;
    RefPtr<KelmoObjectBase> GetObjectCopy() const override
    {
        return Create(GetParent(), m_uiSides, GetPresetShapeType());
    }
    void Copy(KelmoObjectBase& dst) const override;
    void Copy_(KelmoObjectBase& dst) const override;

    uint32_t GetLength() const override { return KelmoComplexShape::GetLength() + kOwnLength; }
    bool Read(BaseBinaryInputStream* stream, Object* context) override;
    bool Write(BaseBinaryOutputStream* stream, Object* context) const override;

private:
    DorvelPolygon(Object* parent, uint32_t sides, const String* presetName)
        : KelmoComplexShape(parent, presetName),
          m_uiSides(sides)
    {
    }

    bool m_bAllowChangeOfSides = false;
    uint32_t m_uiSides;
    double m_dEdgeSinkRatio = 0;
};

} // namespace kelmo
