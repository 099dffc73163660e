/*
 * Converts a 16-byte identifier between its four fields and its byte form, and generates, compares
 * and streams it. ToBytes and FromBytes define the layout; the span forms, the stream forms,
 * Generate and IsNull go through them, so a layout change belongs there. Whatever loads a value
 * obtains all 16 bytes before touching the fields, so a failed load leaves the old value whole.
 */
#include "Engine/Base/Helpers/UID_CLASS.h"

#include "Engine/Base/CompoundFile/CompoundFileStreamIO.h"
#include "Platform/Crypto/SecureRandom.h"

#include <cstring>

namespace kelmo {

void UID_CLASS::Setup(uint32_t data1, uint16_t data2, uint16_t data3, const uint8_t data4[8])
{
    m_ulData1 = data1;
    m_usData2 = data2;
    m_usData3 = data3;
    std::memcpy(m_cbData4, data4, sizeof(m_cbData4));
}

bool UID_CLASS::Generate()
{
    uint8_t bytes[kLength];
    if (!IdentifierRandomBytes(bytes, sizeof(bytes)))
        return false;
    // Version 4 in the high nibble of byte 6, variant 10xx in byte 8, so the
    // value is a well-formed random UUID laid out as the platform gives one.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    // The low six bits stay random: 0xFF becomes 0xBF and 0x00 becomes 0x80.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    FromBytes(bytes);
    return true;
}

void UID_CLASS::ToBytes(uint8_t out[16]) const
{
    // Shifts make the order independent of the host's: Data1 0x12345678 is stored as 78 56 34 12.
    out[0] = static_cast<uint8_t>(m_ulData1);
    out[1] = static_cast<uint8_t>(m_ulData1 >> 8);
    out[2] = static_cast<uint8_t>(m_ulData1 >> 16);
    out[3] = static_cast<uint8_t>(m_ulData1 >> 24);
    out[4] = static_cast<uint8_t>(m_usData2);
    out[5] = static_cast<uint8_t>(m_usData2 >> 8);
    out[6] = static_cast<uint8_t>(m_usData3);
    out[7] = static_cast<uint8_t>(m_usData3 >> 8);
    std::memcpy(out + 8, m_cbData4, 8);
}

void UID_CLASS::FromBytes(const uint8_t in[16])
{
    // Each byte is widened before its shift; as a plain int, a high byte of 0x80 or more shifted
    // by 24 would reach the sign bit.
    m_ulData1 = static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16
        | static_cast<uint32_t>(in[3]) << 24;
    m_usData2 = static_cast<uint16_t>(in[4] | in[5] << 8);
    m_usData3 = static_cast<uint16_t>(in[6] | in[7] << 8);
    std::memcpy(m_cbData4, in + 8, 8);
}

bool UID_CLASS::Read(std::span<const uint8_t> bytes, uint32_t& offset)
{
    // The first test must come before the subtraction, which is unsigned: offset 20 in 18 bytes
    // would wrap to a huge remainder and pass. In 40 bytes, offset 24 still fits and 25 does not.
    if (offset > bytes.size() || bytes.size() - offset < kLength)
        return false;
    FromBytes(bytes.data() + offset);
    offset += kLength;
    return true;
}

bool UID_CLASS::Write(std::span<uint8_t> bytes, uint32_t& offset) const
{
    if (offset > bytes.size() || bytes.size() - offset < kLength)
        return false;
    ToBytes(bytes.data() + offset);
    offset += kLength;
    return true;
}

bool UID_CLASS::CopyToData(std::span<uint8_t> bytes) const
{
    uint32_t offset = 0;
    return Write(bytes, offset);
}

bool UID_CLASS::ReadFromStream(BaseBinaryInputStream& stream)
{
    uint8_t bytes[kLength];
    if (!CompoundFileStreamIO::ReadBytes(stream, bytes, kLength))
        return false;
    FromBytes(bytes);
    return true;
}

bool UID_CLASS::WriteToStream(BaseBinaryOutputStream& stream) const
{
    uint8_t bytes[kLength];
    ToBytes(bytes);
    return CompoundFileStreamIO::WriteBytes(stream, bytes, kLength);
}

bool UID_CLASS::IsNull() const
{
    uint8_t bytes[kLength];
    ToBytes(bytes);
    for (uint8_t b : bytes)
        if (b)
            return false;
    return true;
}

bool UID_CLASS::Match(const UID_CLASS& other) const
{
    return Match(other.m_ulData1, other.m_usData2, other.m_usData3, other.m_cbData4);
}

bool UID_CLASS::Match(uint32_t data1, uint16_t data2, uint16_t data3, const uint8_t data4[8]) const
{
    return m_ulData1 == data1 && m_usData2 == data2 && m_usData3 == data3 && std::memcmp(m_cbData4, data4, 8) == 0;
}

} // namespace kelmo
