/*
 * Keeps a triangle's apex as a ratio of its width, so the apex moves in proportion when the shape
 * is resized. The ratio follows the base shape's data in copies and in the stream.
 */
#include "Engine/OfficeDocument/DorvelTriangle.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

double DorvelTriangle::GetApexOffset() const
{
    return m_dApexRatio * (GetEndX_() - GetPositionX_());
}

void DorvelTriangle::SetApexOffset(double offset)
{
    double width = GetEndX_() - GetPositionX_();
    // An offset of 3 in a width of 4 stores 0.75; at width 8 the offset then reads as 6. Zero
    // width stores 0 instead of dividing.
    SetApexRatio_(width != 0 ? offset / width : 0);
    SetParentDirty();
}

void DorvelTriangle::Copy(KelmoObjectBase& dst) const
{
    KelmoComplexShape::Copy(dst);
    // A destination of another type receives the base part alone.
    if (auto* target = DynamicCast<DorvelTriangle>(&dst))
        target->SetApexRatio_(m_dApexRatio);
}

void DorvelTriangle::Copy_(KelmoObjectBase& dst) const
{
    KelmoComplexShape::Copy_(dst);
    if (auto* target = DynamicCast<DorvelTriangle>(&dst))
        target->SetApexRatio_(m_dApexRatio);
}

bool DorvelTriangle::Read(BaseBinaryInputStream* stream, Object* context)
{
    double ratio = 0;
    if (!KelmoComplexShape::Read(stream, context) || !MobileHelper::ReadDouble(stream, &ratio))
        return false;
    m_dApexRatio = ratio;
    return true;
}

bool DorvelTriangle::Write(BaseBinaryOutputStream* stream, Object* context) const
{
    return KelmoComplexShape::Write(stream, context) && MobileHelper::WriteDouble(stream, m_dApexRatio);
}

} // namespace kelmo
