#pragma once

// Private helpers of the encryption structures: little-endian writes that
// answer false once a write fails, and the length check made before a
// buffer is sized from a field of the file.

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/Exception.h"

#include <cstdint>
#include <vector>

namespace kelmo::offcrypto {

inline bool WriteU32(BaseBinaryOutputStream& stream, uint32_t value)
{
    return MobileHelper::WriteUInt(&stream, value);
}

inline bool WriteU16(BaseBinaryOutputStream& stream, uint16_t value)
{
    return MobileHelper::WriteUShort(&stream, value);
}

inline bool WriteU8(BaseBinaryOutputStream& stream, uint8_t value)
{
    return MobileHelper::WriteByte(&stream, value);
}

inline bool WriteBytes(BaseBinaryOutputStream& stream, const std::vector<uint8_t>& bytes)
{
    return bytes.empty() || MobileHelper::WriteData(&stream, bytes.data(), 0, static_cast<uint32_t>(bytes.size()));
}

// Raises Read Error (failing the stream) unless count bytes are left, so no
// buffer is ever sized from a length the input cannot back.
inline void RequireBytes(BaseBinaryInputStream& stream, uint64_t count)
{
    if (count > stream.GetBytesRemaining()) {
        stream.Skip(0xFFFFFFFFu);
        EngineException::RaiseReadError();
    }
}

// Exactly count bytes, or Read Error.
inline std::vector<uint8_t> ReadBytes(BaseBinaryInputStream& stream, uint32_t count)
{
    RequireBytes(stream, count);
    std::vector<uint8_t> bytes(count);
    if (count)
        stream.ReadDataEx(bytes.data(), 0, count, true);
    return bytes;
}

// The version, flags, header size, header and verifier that the standard and
// the CryptoAPI RC4 encryption structures lay out alike.
template <typename Info> bool ReadHeaderAndVerifier(BaseBinaryInputStream& stream, Info& info)
{
    if (!info.EncryptionVersionInfo.ReadFromStream(stream))
        return false;
    info.EncryptionHeader_Flags = stream.ReadUInt();
    info.EncryptionHeaderSize = stream.ReadUInt();
    if (!info.EncryptionHeader_.ReadFromStream(stream, info.EncryptionHeaderSize))
        return false;
    return info.EncryptionVerifier_.ReadFromStream(stream, info.EncryptionHeader_.AlgID);
}

// Writes the same; the header size is taken from the header written.
template <typename Info> bool WriteHeaderAndVerifier(BaseBinaryOutputStream& stream, Info& info)
{
    info.EncryptionHeaderSize = info.EncryptionHeader_.GetLength();
    return info.EncryptionVersionInfo.WriteToStream(stream) && WriteU32(stream, info.EncryptionHeader_Flags)
        && WriteU32(stream, info.EncryptionHeaderSize) && info.EncryptionHeader_.WriteToStream(stream)
        && info.EncryptionVerifier_.WriteToStream(stream, info.EncryptionHeader_.AlgID);
}

} // namespace kelmo::offcrypto
