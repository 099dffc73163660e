/*
 * Draws a polygon from its side count and carries that count and the edge sink ratio through
 * setup, copying and the binary form. DoSetupPaths picks the preset from the count, not from the
 * preset name the shape was created with. The setters without a trailing underscore also mark the
 * parent dirty, and that choice is what separates Copy from Copy_ for the fields handled here.
 */
#include "Engine/OfficeDocument/Shapes/DorvelPolygon.h"

#include "Engine/Base/Helpers/MobileHelper.h"

#include <algorithm>

namespace kelmo {

String* DorvelPolygon::PresetNameForSides(uint32_t sides)
{
    switch (sides) {
    case 4:
        return KSTR("diamond");
    case 5:
        return KSTR("pentagon");
    case 6:
        return KSTR("hexagon");
    case 7:
        return KSTR("heptagon");
    case 10:
        return KSTR("decagon");
    case 12:
        return KSTR("dodecagon");
    // Any count not listed, such as 3, 9 or 0, is drawn as an octagon, so the answer is never
    // null.
    default:
        return KSTR("octagon");
    }
}

void DorvelPolygon::SetSides(uint32_t sides)
{
    SetSides_(sides);
    SetParentDirty();
}

void DorvelPolygon::SetEdgeSinkRatio(double ratio)
{
    SetEdgeSinkRatio_(ratio);
    SetParentDirty();
}

void DorvelPolygon::DoSetupPaths(bool flag)
{
    m_pPaths = KelmoGraphicObjectBase::GetAdjustedPrimitivePaths(PresetNameForSides(m_uiSides), flag);
}

void DorvelPolygon::SetupFromShape(KelmoGraphicObjectBase* source, int flags)
{
    KelmoComplexShape::SetupFromShape(source, flags);
    auto* polygon = DynamicCast<DorvelPolygon>(source);
    // A source that is not a polygon has neither value to offer, and setting up from itself would
    // only mark the parent dirty.
    if (!polygon || polygon == this)
        return;
    // Each bit is tested separately, so a caller can take the sides, the ratio, both or neither.
    if (flags & kSetupSides)
        SetSides(polygon->m_uiSides);
    if (flags & kSetupEdgeSinkRatio)
        SetEdgeSinkRatio(polygon->m_dEdgeSinkRatio);
}

void DorvelPolygon::Copy(KelmoObjectBase& dst) const
{
    KelmoComplexShape::Copy(dst);
    if (auto* target = DynamicCast<DorvelPolygon>(&dst)) {
        // Marks the destination's parent dirty, not this shape's.
        target->SetSides(m_uiSides);
        target->SetEdgeSinkRatio(m_dEdgeSinkRatio);
    }
}

void DorvelPolygon::Copy_(KelmoObjectBase& dst) const
{
    KelmoComplexShape::Copy_(dst);
    if (auto* target = DynamicCast<DorvelPolygon>(&dst)) {
        target->SetSides_(m_uiSides);
        target->SetEdgeSinkRatio_(m_dEdgeSinkRatio);
    }
}

bool DorvelPolygon::Read(BaseBinaryInputStream* stream, Object* context)
{
    bool allow = false;
    uint16_t sides = 0;
    double ratio = 0;
    // The fields are assigned only after every read has succeeded. The side count is not checked,
    // since PresetNameForSides accepts any number.
    if (!KelmoComplexShape::Read(stream, context) || !MobileHelper::ReadBool(stream, &allow)
        || !MobileHelper::ReadUShort(stream, &sides, false) || !MobileHelper::ReadDouble(stream, &ratio))
        return false;
    m_bAllowChangeOfSides = allow;
    m_uiSides = sides;
    m_dEdgeSinkRatio = ratio;
    return true;
}

bool DorvelPolygon::Write(BaseBinaryOutputStream* stream, Object* context) const
{
    // The count is 16-bit in the form; a larger one draws as an octagon
    // either way.
    uint16_t sides = static_cast<uint16_t>(std::min<uint32_t>(m_uiSides, UINT16_MAX));
    // The capped count matters here: a plain cast would turn 65540 into 4 and bring the shape back
    // as a diamond, while 65535 stays an octagon.
    return KelmoComplexShape::Write(stream, context) && MobileHelper::WriteBool(stream, m_bAllowChangeOfSides)
        && MobileHelper::WriteUShort(stream, sides) && MobileHelper::WriteDouble(stream, m_dEdgeSinkRatio);
}

} // namespace kelmo
