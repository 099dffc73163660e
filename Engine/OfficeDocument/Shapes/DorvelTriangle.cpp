/*
 * Keeps the position of a triangle's apex as a fraction of the shape's width, and converts it to
 * and from a distance on request. Because the fraction is what is stored, copied and written, the
 * apex offset follows when the width changes.
 */
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

DorvelTriangle::DorvelTriangle(Object* parent, const String* presetName) : KelmoComplexShape(parent, presetName)
{
    // The right-triangle preset has its apex above the left end, hence ratio 0. A null name keeps
    // the defaults.
    if (presetName && presetName->View() == u"rtTriangle") {
        m_dApexRatio = 0;
        m_bRightTriangle = true;
    }
}

double DorvelTriangle::GetApexOffset() const
{
    // With a ratio of 0.25 and a width of 200 the offset is 50.
    return m_dApexRatio * (GetEndX_() - GetPositionX_());
}

void DorvelTriangle::SetApexOffset(double offset)
{
    double width = GetEndX_() - GetPositionX_();
    // A shape without width has no meaningful fraction, so 0 is stored instead of dividing by
    // zero.
    SetApexRatio_(width != 0 ? offset / width : 0);
    SetParentDirty();
}

void DorvelTriangle::Copy(KelmoObjectBase& dst) const
{
    KelmoComplexShape::Copy(dst);
    if (auto* target = DynamicCast<DorvelTriangle>(&dst)) {
        target->SetApexRatio_(m_dApexRatio);
        target->SetIsRightTriangle_(m_bRightTriangle);
    }
}

void DorvelTriangle::Copy_(KelmoObjectBase& dst) const
{
    KelmoComplexShape::Copy_(dst);
    if (auto* target = DynamicCast<DorvelTriangle>(&dst)) {
        target->SetApexRatio_(m_dApexRatio);
        target->SetIsRightTriangle_(m_bRightTriangle);
    }
}

bool DorvelTriangle::Read(BaseBinaryInputStream* stream, Object* context)
{
    double ratio = 0;
    uint8_t right = 0;
    if (!KelmoComplexShape::Read(stream, context) || !MobileHelper::ReadDouble(stream, &ratio)
        || !MobileHelper::ReadByte(stream, &right))
        return false;
    // These replace what the constructor derived from the preset name, so the stream has the last
    // word.
    m_dApexRatio = ratio;
    m_bRightTriangle = right != 0;
    return true;
}

bool DorvelTriangle::Write(BaseBinaryOutputStream* stream, Object* context) const
{
    return KelmoComplexShape::Write(stream, context) && MobileHelper::WriteDouble(stream, m_dApexRatio)
        && MobileHelper::WriteByte(stream, m_bRightTriangle ? 1 : 0);
}

} // namespace kelmo
