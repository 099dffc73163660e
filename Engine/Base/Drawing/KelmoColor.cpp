#include "Engine/Base/Drawing/KelmoColor.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"

namespace kelmo {

uint32_t KelmoColor::GetColor() const
{
    return ColorTransformHelper::RGBAToClientColor(m_color);
}

void KelmoColor::SetColor(uint32_t color)
{
    m_color = ColorTransformHelper::ClientColorToRGBA(color);
}

void KelmoColor::Copy(KelmoColor& target) const
{
    target.m_color = m_color;
    target.m_bAuto = m_bAuto;
}

Ref<KelmoColor> KelmoColor::Clone() const
{
    Ref<KelmoColor> clone = Create();
    Copy(clone);
    return clone;
}

bool KelmoColor::Match(const KelmoColor& other) const
{
    if (m_bAuto != other.m_bAuto)
        return false;
    return m_bAuto || m_color == other.m_color;
}

bool KelmoColor::Read(std::span<const uint8_t> bytes, uint32_t& offset)
{
    if (offset > bytes.size() || bytes.size() - offset < kLength)
        return false;
    const uint8_t* p = bytes.data() + offset;
    m_bAuto = p[0] != 0;
    m_color = static_cast<uint32_t>(p[1]) | static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]) << 16
        | static_cast<uint32_t>(p[4]) << 24;
    offset += kLength;
    return true;
}

bool KelmoColor::Write(std::span<uint8_t> bytes, uint32_t& offset) const
{
    if (offset > bytes.size() || bytes.size() - offset < kLength)
        return false;
    uint8_t* p = bytes.data() + offset;
    p[0] = m_bAuto ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        p[1 + i] = static_cast<uint8_t>(m_color >> (8 * i));
    offset += kLength;
    return true;
}

} // namespace kelmo
