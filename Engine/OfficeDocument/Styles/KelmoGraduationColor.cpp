/*
 * Keeps a gradient stop's colour in engine order: the client-order accessors convert on the way in
 * and out, while Read and Write move the stored value without that conversion.
 */
#include "Engine/OfficeDocument/Styles/KelmoGraduationColor.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

uint32_t KelmoGraduationColor::GetColor() const
{
    return ColorTransformHelper::RGBAToClientColor(m_color);
}

void KelmoGraduationColor::SetColor(uint32_t color)
{
    m_color = ColorTransformHelper::ClientColorToRGBA(color);
}

bool KelmoGraduationColor::Read(BaseBinaryInputStream* stream, Object*)
{
    uint32_t color = 0;
    double percentage = 0;
    if (!MobileHelper::ReadColor(stream, &color) || !MobileHelper::ReadDouble(stream, &percentage))
        return false;
    m_color = color;
    m_percentage = percentage;
    return true;
}

bool KelmoGraduationColor::Write(BaseBinaryOutputStream* stream, Object*) const
{
    // The position is tried only once the colour is written, so false can leave a colour already
    // in the stream.
    return MobileHelper::WriteColor(stream, m_color) && MobileHelper::WriteDouble(stream, m_percentage);
}

} // namespace kelmo
