/*
 * Builds a drawing path as an ordered list of commands, each call appending one point object whose
 * kind says how its values are to be read. Nothing is checked or merged here, so the order of the
 * calls is the order of the path.
 */
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"

namespace kelmo {

void KelmoPath::MoveToPoint(double x, double y)
{
    Append(KelmoPathPoint::Create(KelmoPathPoint::kMoveTo, x, y));
}

void KelmoPath::LineToPoint(double x, double y)
{
    Append(KelmoPathPoint::Create(KelmoPathPoint::kLineTo, x, y));
}

// The height radius comes before the width radius, so swapping the two arguments compiles but
// turns the ellipse. No coordinates are passed for an arc.
void KelmoPath::ArcTo(double heightRadius, double widthRadius, double startAngle, double swingAngle)
{
    Ref<KelmoPathPoint> point = KelmoPathPoint::Create(KelmoPathPoint::kArcTo);
    point->hR = heightRadius;
    point->wR = widthRadius;
    point->stAng = startAngle;
    point->swAng = swingAngle;
    Append(std::move(point));
}

// The first pair goes into the point through Create, the second into x2 and y2.
void KelmoPath::QuadBezToPoint(double x1, double y1, double x2, double y2)
{
    Ref<KelmoPathPoint> point = KelmoPathPoint::Create(KelmoPathPoint::kQuadBezTo, x1, y1);
    point->x2 = x2;
    point->y2 = y2;
    Append(std::move(point));
}

void KelmoPath::CubicBezToPoint(double x1, double y1, double x2, double y2, double x3, double y3)
{
    Ref<KelmoPathPoint> point = KelmoPathPoint::Create(KelmoPathPoint::kCubicBezTo, x1, y1);
    point->x2 = x2;
    point->y2 = y2;
    point->x3 = x3;
    point->y3 = y3;
    Append(std::move(point));
}

void KelmoPath::Close()
{
    Append(KelmoPathPoint::Create(KelmoPathPoint::kClose));
}

void KelmoPath::End()
{
    Append(KelmoPathPoint::Create(KelmoPathPoint::kEnd));
}

// An index at or past the count gives null.
KelmoPathPoint* KelmoPath::GetPathPoint(uint32_t index) const
{
    if (index >= m_pPoints->Count())
        return nullptr;
    return m_pPoints->At<KelmoPathPoint>(index);
}

// Points are cloned one by one, so editing the copy leaves this path unchanged. A newly added path
// setting must be copied below as well, or clones would lose it.
Ref<KelmoPath> KelmoPath::Clone() const
{
    Ref<KelmoPath> clone = Create();
    clone->m_pPoints->Storage().reserve(m_pPoints->Count());
    for (const RefPtr<Object>& element : m_pPoints->Elements()) {
        if (auto* point = DynamicCast<KelmoPathPoint>(element.get()))
            clone->Append(point->Clone());
    }
    clone->m_dShadeAdjust = m_dShadeAdjust;
    clone->m_bBorder = m_bBorder;
    clone->m_eFillType = m_eFillType;
    clone->m_bExtrusion = m_bExtrusion;
    clone->m_dWidth = m_dWidth;
    clone->m_dHeight = m_dHeight;
    clone->m_heightAndWidthSet = m_heightAndWidthSet;
    return clone;
}

} // namespace kelmo
