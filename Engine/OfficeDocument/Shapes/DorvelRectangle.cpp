/*
 * Carries a rectangle's corner rounding and text-box flag through copying and the binary form. The
 * rounding passes through SetCornerRadiusRatio_ on each of these paths, so its limits hold for
 * copied and loaded shapes too.
 */
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

void DorvelRectangle::Copy(KelmoObjectBase& dst) const
{
    KelmoComplexShape::Copy(dst);
    if (auto* target = DynamicCast<DorvelRectangle>(&dst)) {
        // The flag and the ratio travel together, so a ratio is kept even when the corners are
        // switched off.
        target->SetCornerRadiusRatio_(m_bHasCornerRadius, m_dCornerRadiusRatio);
        target->SetTextBox_(m_bTextBox);
    }
}

void DorvelRectangle::Copy_(KelmoObjectBase& dst) const
{
    KelmoComplexShape::Copy_(dst);
    if (auto* target = DynamicCast<DorvelRectangle>(&dst)) {
        target->SetCornerRadiusRatio_(m_bHasCornerRadius, m_dCornerRadiusRatio);
        target->SetTextBox_(m_bTextBox);
    }
}

bool DorvelRectangle::Read(BaseBinaryInputStream* stream, Object* context)
{
    bool hasCorners = false;
    double ratio = 0;
    bool textBox = false;
    if (!KelmoComplexShape::Read(stream, context) || !MobileHelper::ReadBool(stream, &hasCorners)
        || !MobileHelper::ReadDouble(stream, &ratio) || !MobileHelper::ReadBool(stream, &textBox))
        return false;
    // Uses the setter rather than the fields so that a stream cannot bring in a ratio out of
    // range: 0.8 becomes 0.5, and a negative one becomes 0.
    SetCornerRadiusRatio_(hasCorners, ratio);
    m_bTextBox = textBox;
    return true;
}

bool DorvelRectangle::Write(BaseBinaryOutputStream* stream, Object* context) const
{
    // The field order is the one Read expects; the two flags and the double make up the 10 bytes
    // GetLength adds.
    return KelmoComplexShape::Write(stream, context) && MobileHelper::WriteBool(stream, m_bHasCornerRadius)
        && MobileHelper::WriteDouble(stream, m_dCornerRadiusRatio) && MobileHelper::WriteBool(stream, m_bTextBox);
}

} // namespace kelmo
