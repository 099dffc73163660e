/*
 * Keeps an arrowhead's settings in step with its parent's protocol object, stores them in a short
 * binary form, and works out which way the arrowhead points. The setters without a trailing
 * underscore inform the protocol object and then call their underscore twins, which touch just the
 * field. The angle comes from the last stretch of the line before the tip, scaled from box
 * fractions to the real box.
 */
#include "Engine/OfficeDocument/Shapes/DorvelArrowhead.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShapeWithLine.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Drawing/KelmoPathPoint.h"

#include <cmath>

#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"

namespace kelmo {

void DorvelArrowhead::SetStyle(int style)
{
    if (m_pParent) {
        // A parent without a protocol object is still marked dirty, and the field is set even
        // without a parent.
        if (OfficeProtocolInfo* info = m_pParent->GetProtocolInfo()) {
            if (m_bIsLineStart)
                info->SetLineStartArrow(m_pParent, style);
            else
                info->SetLineEndArrow(m_pParent, style);
        }
        m_pParent->SetParentDirty();
    }
    SetStyle_(style);
}

void DorvelArrowhead::SetSideLength(double value)
{
    if (m_pParent) {
        if (OfficeProtocolInfo* info = m_pParent->GetProtocolInfo()) {
            if (m_bIsLineStart)
                info->SetLineStartArrowLength(m_pParent, value);
            else
                info->SetLineEndArrowLength(m_pParent, value);
        }
    }
    SetSideLength_(value);
}

void DorvelArrowhead::SetWidth(double value)
{
    if (m_pParent) {
        if (OfficeProtocolInfo* info = m_pParent->GetProtocolInfo()) {
            if (m_bIsLineStart)
                info->SetLineStartArrowWidth(m_pParent, value);
            else
                info->SetLineEndArrowWidth(m_pParent, value);
        }
    }
    SetWidth_(value);
}

bool DorvelArrowhead::Read(BaseBinaryInputStream* stream)
{
    uint8_t start = 0;
    int16_t style = 0;
    double length = 0;
    double width = 0;
    // Values go into locals first, so a short stream leaves the arrowhead as it was, though the
    // stream has moved on.
    if (!MobileHelper::ReadByte(stream, &start) || !MobileHelper::ReadShort(stream, &style)
        || !MobileHelper::ReadDouble(stream, &length) || !MobileHelper::ReadDouble(stream, &width))
        return false;
    m_bIsLineStart = start != 0;
    m_iStyle = style;
    m_dSideLength = length;
    m_dWidth = width;
    return true;
}

bool DorvelArrowhead::Write(BaseBinaryOutputStream* stream) const
{
    // The order must match Read. Writing stops at the first failure, with the earlier fields
    // already in the stream. The style is narrowed to 16 bits.
    return MobileHelper::WriteByte(stream, m_bIsLineStart ? 1 : 0)
        && MobileHelper::WriteShort(stream, static_cast<int16_t>(m_iStyle))
        && MobileHelper::WriteDouble(stream, m_dSideLength) && MobileHelper::WriteDouble(stream, m_dWidth);
}

double DorvelArrowhead::GetAngle() const
{
    auto* owner = DynamicCast<KelmoComplexShapeWithLine>(m_pParent);
    KelmoPath* path = owner ? owner->GetLinePath() : nullptr;
    if (!path)
        return 0;
    double left = 0, top = 0, right = 0, bottom = 0;
    owner->GetExtent(&left, &top, &right, &bottom);
    // The box size matters because the path is in fractions: the same path has a different slope
    // in a wide box than in a square one.
    return AngleOnPath(*path, m_bIsLineStart, right - left, bottom - top);
}

// Finds a tip and a point the line comes from, then turns the vector between them into degrees.
// Example: a line from (0,0) to (1,1) in a 200 by 100 box gives dx 200 and dy 100 at its end, so
// 90 + atan(0.5), about 116.6 degrees. At its start the vector is reversed and the angle is about
// 296.6.
double DorvelArrowhead::AngleOnPath(const KelmoPath& path, bool atStart, double width, double height)
{
    uint32_t count = path.GetPathPointCount();
    if (count < 2)
        return 0;
    double fromX = 0, fromY = 0, toX = 0, toY = 0;
    if (atStart) {
        const KelmoPathPoint* first = path.GetPathPoint(0);
        const KelmoPathPoint* second = path.GetPathPoint(1);
        toX = first->x1;
        toY = first->y1;
        // For a curve, x1 and y1 are its first control point, which gives the direction in which
        // the curve leaves the tip. Other point types leave the origin as the point the line comes
        // from.
        if (second->type >= KelmoPathPoint::kLineTo && second->type <= KelmoPathPoint::kQuadBezTo) {
            fromX = second->x1;
            fromY = second->y1;
        }
    } else {
        const KelmoPathPoint* last = path.GetPathPoint(count - 1);
        const KelmoPathPoint* before = path.GetPathPoint(count - 2);
        double endX = 0, endY = 0;
        // The end of the previous segment sits in a different pair of fields for each type: the
        // third for a cubic curve, the second for a quadratic one, the first otherwise.
        if (before->type == KelmoPathPoint::kCubicBezTo) {
            endX = before->x3;
            endY = before->y3;
        } else if (before->type == KelmoPathPoint::kQuadBezTo) {
            endX = before->x2;
            endY = before->y2;
        } else if (before->type >= KelmoPathPoint::kMoveTo && before->type <= KelmoPathPoint::kArcTo) {
            endX = before->x1;
            endY = before->y1;
        }
        fromX = endX;
        fromY = endY;
        // A curve arrives along the line from its last control point, so that point replaces the
        // end of the previous segment.
        if (last->type == KelmoPathPoint::kCubicBezTo) {
            fromX = last->x2;
            fromY = last->y2;
            toX = last->x3;
            toY = last->y3;
        } else if (last->type == KelmoPathPoint::kQuadBezTo) {
            fromX = last->x1;
            fromY = last->y1;
            toX = last->x2;
            toY = last->y2;
        } else if (last->type == KelmoPathPoint::kLineTo || last->type == KelmoPathPoint::kArcTo) {
            toX = last->x1;
            toY = last->y1;
        }
    }
    double dx = (toX - fromX) * width;
    double dy = (toY - fromY) * height;
    constexpr double kDegrees = 360 / 6.28318530717958;
    // Handled before the divisions below. Two points in the same place also end here and give 0.
    if (dx == 0)
        return dy > 0 ? 180 : 0;
    if (dy == 0)
        return dx > 0 ? 90 : 270;
    // Each remaining case covers one quarter turn and divides so that the arctangent is positive,
    // then adds the quarter's starting angle. With dx 10 and dy -10 the answer is 45; with dx -10
    // and dy 10 it is 225.
    if (dx > 0 && dy < 0)
        return std::atan(dx / -dy) * kDegrees;
    if (dx > 0)
        return 90 + std::atan(dy / dx) * kDegrees;
    if (dy > 0)
        return 180 + std::atan(-dx / dy) * kDegrees;
    // Not a number lands here too and stays one.
    return 270 + std::atan(dy / dx) * kDegrees;
}

} // namespace kelmo
