#pragma once

// One figure of a drawing object's geometry: drawing commands in order, with
// whether the figure is outlined and how it is filled. A path only grows.
// Coordinates are fractions of the shape's box; m_dWidth and m_dHeight record
// a preset path's own w and h when it has them. No binary form.

#include "Engine/OfficeDocument/Drawing/KelmoPathPoint.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class KelmoPath : public Object {
public:
    // Fill modes (DrawingML fill).
    enum : int {
        kFillDarken = 0,
        kFillDarkenLess = 1,
        kFillLighten = 2,
        kFillLightenLess = 3,
        kFillNone = 4,
        kFillNormal = 5,
    };

    // No points, outlined, normal fill, no extrusion, no own size.
    static Ref<KelmoPath> Create() { return adoptRef(new KelmoPath()); }

    void MoveToPoint(double x, double y);
    void LineToPoint(double x, double y);
    void ArcTo(double heightRadius, double widthRadius, double startAngle, double swingAngle);
    void QuadBezToPoint(double x1, double y1, double x2, double y2);
    void CubicBezToPoint(double x1, double y1, double x2, double y2, double x3, double y3);
    void Close();
    void End();

    uint32_t GetPathPointCount() const { return m_pPoints->Count(); }
    // Borrowed; null when the index is out of range.
    KelmoPathPoint* GetPathPoint(uint32_t index) const;

    void SetBorder(bool value) { m_bBorder = value; }
    bool IsBorder() const { return m_bBorder; }
    void SetFillType(int value) { m_eFillType = value; }
    int GetFillType() const { return m_eFillType; }
    void SetExtrusion(bool value) { m_bExtrusion = value; }
    bool IsExtrusion() const { return m_bExtrusion; }
    void SetWidth(double value) { m_dWidth = value; }
    double GetWidth() const { return m_dWidth; }
    void SetHeight(double value) { m_dHeight = value; }
    double GetHeight() const { return m_dHeight; }
    void SetHeightAndWidthSet(bool value) { m_heightAndWidthSet = value; }
    bool GetHeightAndWidthSet() const { return m_heightAndWidthSet; }

    // A new path owned by the caller: a clone of every point and the same
    // attributes.
    Ref<KelmoPath> Clone() const;

private:
    KelmoPath() = default;
    void Append(Ref<KelmoPathPoint>&& point) { m_pPoints->Add(RefPtr<Object>(std::move(point))); }

    Ref<MutableArray> m_pPoints = MutableArray::Create();
    double m_dShadeAdjust = 0;
    bool m_bBorder = true;
    int m_eFillType = kFillNormal;
    bool m_bExtrusion = false;
    double m_dWidth = 0;
    double m_dHeight = 0;
    bool m_heightAndWidthSet = false;
};

} // namespace kelmo
