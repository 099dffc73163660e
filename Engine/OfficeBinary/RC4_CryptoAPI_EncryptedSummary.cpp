#include "Engine/OfficeBinary/RC4_CryptoAPI_EncryptedSummary.h"

#include "Engine/OfficeBinary/OffCryptoIO.h"

namespace kelmo {

bool RC4_CryptoAPI_EncryptedStreamDescriptor::ReadFromStream(BaseBinaryInputStream& stream)
{
    StreamOffset = stream.ReadUInt();
    StreamSize = stream.ReadUInt();
    Block = stream.ReadUShort();
    NameSize = stream.ReadByte();
    fStream = stream.ReadByte() & 1;
    stream.ReadUInt(); // Reserved2
    offcrypto::RequireBytes(stream, (uint32_t(NameSize) + 1) * 2);
    StreamName.resize(NameSize);
    for (uint32_t i = 0; i < NameSize; ++i)
        StreamName[i] = static_cast<char16_t>(stream.ReadUShort());
    stream.ReadUShort(); // terminating zero unit
    return true;
}

bool RC4_CryptoAPI_EncryptedStreamDescriptor::WriteToStream(BaseBinaryOutputStream& stream) const
{
    bool ok = offcrypto::WriteU32(stream, StreamOffset) && offcrypto::WriteU32(stream, StreamSize)
        && offcrypto::WriteU16(stream, Block) && offcrypto::WriteU8(stream, NameSize)
        && offcrypto::WriteU8(stream, fStream ? 1 : 0) && offcrypto::WriteU32(stream, 0);
    for (uint32_t i = 0; ok && i < NameSize; ++i)
        ok = offcrypto::WriteU16(stream, i < StreamName.size() ? StreamName[i] : 0);
    return ok && offcrypto::WriteU16(stream, 0);
}

bool RC4_CryptoAPI_EncryptedSummary::Read(const uint8_t*, uint32_t)
{
    StreamDescriptorArrayOffset = 0;
    StreamDescriptorArraySize = 0;
    EncryptedStreamDescriptorCount = 0;
    return true;
}

Ref<MutableData> RC4_CryptoAPI_EncryptedSummary::Write(uint32_t& length) const
{
    Ref<MutableData> buffer = MutableData::Create(1);
    buffer->AppendByte(0);
    length = 1;
    return buffer;
}

} // namespace kelmo
