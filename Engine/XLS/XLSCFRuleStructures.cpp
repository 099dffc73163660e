#include "Engine/XLS/XLSCFRuleStructures.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

#include <cstring>

namespace kelmo {

namespace {

uint32_t ReverseBytes(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
}

} // namespace

bool CFColor::ReadFromStream(BaseBinaryInputStream* stream)
{
    m_xclrType = stream->ReadUInt();
    m_xclrValue = stream->ReadUInt();
    m_numTint = stream->ReadDouble();
    return true;
}

bool CFColor::WriteToStream(BaseBinaryOutputStream* stream)
{
    return XLSWrite::U32(stream, m_xclrType) && XLSWrite::U32(stream, m_xclrValue) && XLSWrite::F64(stream, m_numTint);
}

void CFColor::Copy(const XLSRecord& source)
{
    if (auto* color = DynamicCast<CFColor>(&source)) {
        m_xclrType = color->m_xclrType;
        m_xclrValue = color->m_xclrValue;
        m_numTint = color->m_numTint;
    }
}

bool CFColor::Match(const XLSRecord& other) const
{
    auto* color = DynamicCast<CFColor>(&other);
    // The tint compares by its bits, as it is stored.
    return color && m_xclrType == color->m_xclrType && m_xclrValue == color->m_xclrValue
        && std::memcmp(&m_numTint, &color->m_numTint, sizeof m_numTint) == 0;
}

bool CFColor::GetRGBAColor(uint32_t& rgba) const
{
    if (m_xclrType != kRGB)
        return false;
    rgba = ReverseBytes(m_xclrValue);
    return true;
}

void CFColor::SetRGBAColor(uint32_t rgba)
{
    m_xclrType = kRGB;
    m_xclrValue = ReverseBytes(rgba);
}

void CFColor::DescribeFields(std::string& out) const
{
    XLSDescribe::Field(out, "xclrType", m_xclrType);
    XLSDescribe::Hex(out, "xclrValue", m_xclrValue);
    XLSDescribe::Double(out, "numTint", m_numTint);
}

} // namespace kelmo
