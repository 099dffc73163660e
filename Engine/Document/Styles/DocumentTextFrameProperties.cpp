/*
 * Copies, compares and serialises the sixteen values of a paragraph's text frame. Read and Write
 * pass through the fields in one order with the same widths and no tags, so a change to one needs
 * the same change in the other and in kLength. Read gathers everything into locals before it
 * stores anything, and Clone relies on Copy. A new field therefore has to be added to Copy, Match,
 * Read and Write together.
 */
#include "Engine/Document/Styles/DocumentTextFrameProperties.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

#include <cmath>

namespace kelmo {

Ref<DocumentTextFrameProperties> DocumentTextFrameProperties::Clone() const
{
    Ref<DocumentTextFrameProperties> clone = Create();
    Copy(*clone);
    return clone;
}

void DocumentTextFrameProperties::Copy(DocumentTextFrameProperties& target) const
{
    target.SetAnchorLock(m_AnchorLock);
    target.SetDropCapType(m_DropCapType);
    target.SetHeight(m_Height);
    target.SetHAnchor(m_HAnchor);
    target.SetHeightRuleType(m_HeightRuleType);
    target.SetHSpace(m_HSpace);
    target.SetLines(m_Lines);
    target.SetVAnchor(m_VAnchor);
    target.SetVSpace(m_VSpace);
    target.SetHasWidth(m_HasWidth);
    target.SetWidth(m_Width);
    target.SetWrapType(m_WrapType);
    target.SetX(m_X);
    target.SetXAlign(m_XAlign);
    target.SetY(m_Y);
    target.SetYAlign(m_YAlign);
}

bool DocumentTextFrameProperties::Match(const DocumentTextFrameProperties& other) const
{
    // Lengths are compared exactly, with no tolerance, so 0.5 and 0.5000001 differ. A NaN length
    // equals nothing, itself included.
    return m_AnchorLock == other.m_AnchorLock && m_DropCapType == other.m_DropCapType && m_Height == other.m_Height
        && m_HAnchor == other.m_HAnchor && m_HeightRuleType == other.m_HeightRuleType && m_HSpace == other.m_HSpace
        && m_Lines == other.m_Lines && m_VAnchor == other.m_VAnchor && m_VSpace == other.m_VSpace
        && m_HasWidth == other.m_HasWidth && m_Width == other.m_Width && m_WrapType == other.m_WrapType
        && m_X == other.m_X && m_XAlign == other.m_XAlign && m_Y == other.m_Y && m_YAlign == other.m_YAlign;
}

bool DocumentTextFrameProperties::Read(BaseBinaryInputStream& stream)
{
    auto* in = &stream;
    // Field order; the one-byte fields read back as 0..255.
    uint8_t lock = 0, dropCap = 0, hAnchor = 0, heightRule = 0, vAnchor = 0, hasWidth = 0, wrap = 0, xAlign = 0,
            yAlign = 0;
    uint32_t lines = 0;
    double height = 0, hSpace = 0, vSpace = 0, width = 0, x = 0, y = 0;
    // Nine single bytes, six doubles and one u32 make 9 + 48 + 4 = 61 bytes. The chain stops at
    // the first short read, and returning there leaves every member unchanged.
    if (!MobileHelperBinary::ReadByte(in, &lock) || !MobileHelperBinary::ReadByte(in, &dropCap)
        || !MobileHelperBinary::ReadDouble(in, &height) || !MobileHelperBinary::ReadByte(in, &hAnchor)
        || !MobileHelperBinary::ReadByte(in, &heightRule) || !MobileHelperBinary::ReadDouble(in, &hSpace)
        || !MobileHelperBinary::ReadUInt(in, &lines, false) || !MobileHelperBinary::ReadByte(in, &vAnchor)
        || !MobileHelperBinary::ReadDouble(in, &vSpace) || !MobileHelperBinary::ReadByte(in, &hasWidth)
        || !MobileHelperBinary::ReadDouble(in, &width) || !MobileHelperBinary::ReadByte(in, &wrap)
        || !MobileHelperBinary::ReadDouble(in, &x) || !MobileHelperBinary::ReadByte(in, &xAlign)
        || !MobileHelperBinary::ReadDouble(in, &y) || !MobileHelperBinary::ReadByte(in, &yAlign))
        return false;
    // Replaces NaN and infinities from the stream with 0, so that they don't spread through later
    // arithmetic on the lengths. Only reading filters this way; the setters and Write take a value
    // as it is.
    auto finite = [](double value) { return std::isfinite(value) ? value : 0.0; };
    SetAnchorLock(lock != 0);
    SetDropCapType(dropCap);
    SetHeight(finite(height));
    SetHAnchor(hAnchor);
    SetHeightRuleType(heightRule);
    SetHSpace(finite(hSpace));
    // The count travels as a u32 and the cast brings back its sign: -1 is written as 0xFFFFFFFF
    // and reads back as -1.
    SetLines(static_cast<int32_t>(lines));
    SetVAnchor(vAnchor);
    SetVSpace(finite(vSpace));
    SetHasWidth(hasWidth != 0);
    SetWidth(finite(width));
    SetWrapType(wrap);
    SetX(finite(x));
    SetXAlign(xAlign);
    SetY(finite(y));
    SetYAlign(yAlign);
    return true;
}

bool DocumentTextFrameProperties::Write(BaseBinaryOutputStream& stream) const
{
    auto* out = &stream;
    // Keeps one byte of a wider value: 2 stays 2, 258 becomes 2, and -1 becomes 255, which reads
    // back as 255.
    auto low = [](int32_t value) { return static_cast<uint8_t>(value & 0xFF); };
    // The width is written even when the has-width flag is false, because the form has a fixed
    // length and Read expects every field.
    return MobileHelperBinary::WriteByte(out, m_AnchorLock ? 1 : 0)
        && MobileHelperBinary::WriteByte(out, low(m_DropCapType)) && MobileHelperBinary::WriteDouble(out, m_Height)
        && MobileHelperBinary::WriteByte(out, low(m_HAnchor))
        && MobileHelperBinary::WriteByte(out, low(m_HeightRuleType)) && MobileHelperBinary::WriteDouble(out, m_HSpace)
        && MobileHelperBinary::WriteUInt(out, static_cast<uint32_t>(m_Lines))
        && MobileHelperBinary::WriteByte(out, low(m_VAnchor)) && MobileHelperBinary::WriteDouble(out, m_VSpace)
        && MobileHelperBinary::WriteByte(out, m_HasWidth ? 1 : 0) && MobileHelperBinary::WriteDouble(out, m_Width)
        && MobileHelperBinary::WriteByte(out, low(m_WrapType)) && MobileHelperBinary::WriteDouble(out, m_X)
        && MobileHelperBinary::WriteByte(out, low(m_XAlign)) && MobileHelperBinary::WriteDouble(out, m_Y)
        && MobileHelperBinary::WriteByte(out, low(m_YAlign));
}

} // namespace kelmo
