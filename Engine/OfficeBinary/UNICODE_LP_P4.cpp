/*
 * Implements the two padded strings. In both, the stored Length rules over the buffer: it sets how
 * much is read, written and measured, so code that changes the text directly must set Length too.
 */
#include "Engine/OfficeBinary/UNICODE_LP_P4.h"

#include "Engine/OfficeBinary/OffCryptoIO.h"

namespace kelmo {

Ref<UNICODE_LP_P4> UNICODE_LP_P4::Create(std::u16string_view text)
{
    Ref<UNICODE_LP_P4> result = Create();
    result->m_units.assign(text);
    result->Length = static_cast<uint32_t>(text.size() * 2);
    return result;
}

uint32_t UNICODE_LP_P4::GetLength() const
{
    // The bit with value 2 is the padding: a text of 3 units has Length 6 and takes 6 + 2 + 4 = 12
    // bytes.
    return Length + (Length & 2) + 4;
}

bool UNICODE_LP_P4::ReadFromStream(BaseBinaryInputStream& stream)
{
    Length = stream.ReadUInt();
    uint32_t units = Length / 2;
    // Asked before the resize, so a huge Length does not lead to a huge buffer. The sum is made in
    // 64 bits because it could wrap in 32.
    offcrypto::RequireBytes(stream, uint64_t(units) * 2 + (Length & 2));
    m_units.resize(units);
    for (uint32_t i = 0; i < units; ++i)
        m_units[i] = static_cast<char16_t>(stream.ReadUShort());
    if (Length & 2)
        stream.Skip(2);
    return !stream.HasReadFailed();
}

bool UNICODE_LP_P4::WriteToStream(BaseBinaryOutputStream& stream) const
{
    if (!offcrypto::WriteU32(stream, Length))
        return false;
    uint32_t units = Length / 2;
    for (uint32_t i = 0; i < units; ++i) {
        // A text shorter than Length is filled up with zero units, and a longer one is cut.
        if (!offcrypto::WriteU16(stream, i < m_units.size() ? m_units[i] : 0))
            return false;
    }
    return stream.Pad(Length & 2);
}

uint32_t UTF_8_LP_P4::GetLength() const
{
    // The outer remainder turns a padding of 4 into 0: Length 5 needs 3 bytes and Length 8 needs
    // none, both giving 12 in all.
    return 4 + Length + (4 - Length % 4) % 4;
}

bool UTF_8_LP_P4::ReadFromStream(BaseBinaryInputStream& stream)
{
    Length = stream.ReadUInt();
    // Emptied before the early return, so a zero length leaves no bytes from a previous read.
    m_bytes.clear();
    if (Length == 0)
        return true;
    uint32_t padding = (4 - Length % 4) % 4;
    offcrypto::RequireBytes(stream, uint64_t(Length) + padding);
    m_bytes = offcrypto::ReadBytes(stream, Length);
    stream.Skip(padding);
    return !stream.HasReadFailed();
}

bool UTF_8_LP_P4::WriteToStream(BaseBinaryOutputStream& stream) const
{
    if (!offcrypto::WriteU32(stream, Length))
        return false;
    for (uint32_t i = 0; i < Length; ++i) {
        if (!offcrypto::WriteU8(stream, i < m_bytes.size() ? m_bytes[i] : 0))
            return false;
    }
    return stream.Pad((4 - Length % 4) % 4);
}

} // namespace kelmo
