/*
 * Copies, reads and writes a connector line on top of the shape it derives from. The binary form
 * is the base shape's, then the connector type, the connection point, the start arrowhead and the
 * end arrowhead, so Read and Write must keep the same order. Setters without a trailing underscore
 * also mark the parent dirty, and Copy and Copy_ differ in the same way.
 */
#include "Engine/OfficeDocument/KelmoLine.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeDocument/KelmoPath.h"

namespace kelmo {

namespace {

// All three values are read before the first is stored, so a failed read leaves the arrowhead as
// it was.
bool ReadArrowhead(BaseBinaryInputStream* stream, DorvelArrowhead& head)
{
    int16_t style = 0;
    double length = 0;
    double width = 0;
    if (!MobileHelper::ReadShort(stream, &style) || !MobileHelper::ReadDouble(stream, &length)
        || !MobileHelper::ReadDouble(stream, &width))
        return false;
    head.SetStyle_(style);
    head.SetSideLength_(length);
    head.SetWidth_(width);
    return true;
}

// The style is narrowed to 16 bits, the width ReadArrowhead takes back.
bool WriteArrowhead(BaseBinaryOutputStream* stream, int style, double length, double width)
{
    return MobileHelper::WriteShort(stream, static_cast<int16_t>(style)) && MobileHelper::WriteDouble(stream, length)
        && MobileHelper::WriteDouble(stream, width);
}

} // namespace

KelmoLine::KelmoLine(Object* parent, int connectorType)
    : KelmoComplexShapeWithLine(parent, KSTR("line")),
      m_iConnectorType(connectorType)
{
}

// The first path, borrowed; none when there are no paths or the first is not a KelmoPath.
KelmoPath* KelmoLine::GetLinePath()
{
    MutableArray* paths = GetPaths();
    return paths->Count() ? DynamicCast<KelmoPath>(paths->ObjectAt(0)) : nullptr;
}

void KelmoLine::SetConnectorType(int type)
{
    SetConnectorType_(type);
    SetParentDirty();
}

void KelmoLine::SetConnectionPoint(double value)
{
    SetConnectionPoint_(value);
    SetParentDirty();
}

void KelmoLine::Copy(KelmoObjectBase& dst) const
{
    KelmoComplexShapeWithLine::Copy(dst);
    // A target of another kind still gets the base part, without the line's own values.
    if (auto* target = DynamicCast<KelmoLine>(&dst)) {
        target->SetConnectorType(m_iConnectorType);
        target->SetConnectionPoint(m_dConnectionPoint);
    }
}

void KelmoLine::Copy_(KelmoObjectBase& dst) const
{
    KelmoComplexShapeWithLine::Copy_(dst);
    if (auto* target = DynamicCast<KelmoLine>(&dst)) {
        target->SetConnectorType_(m_iConnectorType);
        target->SetConnectionPoint_(m_dConnectionPoint);
    }
}

bool KelmoLine::Read(BaseBinaryInputStream* stream, Object* context)
{
    int16_t connectorType = 0;
    double connectionPoint = 0;
    // The base part comes first in the stream. If a later value fails, the base part has already
    // been read into this object.
    if (!KelmoComplexShapeWithLine::Read(stream, context) || !MobileHelper::ReadShort(stream, &connectorType)
        || !MobileHelper::ReadDouble(stream, &connectionPoint))
        return false;
    m_iConnectorType = connectorType;
    SetConnectionPoint_(connectionPoint);
    // The end arrowhead is read only after the start one succeeded, as it begins where that one
    // stops.
    return ReadArrowhead(stream, *GetStartArrowhead()) && ReadArrowhead(stream, *GetEndArrowhead());
}

bool KelmoLine::Write(BaseBinaryOutputStream* stream, Object* context) const
{
    if (!KelmoComplexShapeWithLine::Write(stream, context)
        || !MobileHelper::WriteShort(stream, static_cast<int16_t>(m_iConnectorType))
        || !MobileHelper::WriteDouble(stream, m_dConnectionPoint))
        return false;
    // Absent arrowheads are written with a new arrowhead's values.
    const ArrowheadValues start = GetStartArrowheadValues();
    const ArrowheadValues end = GetEndArrowheadValues();
    return WriteArrowhead(stream, start.style, start.length, start.width)
        && WriteArrowhead(stream, end.style, end.length, end.width);
}

} // namespace kelmo
