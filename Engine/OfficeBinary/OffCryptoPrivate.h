#pragma once

// Private pieces shared by the MSOffCryptoHelper sources.

#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Platform/Foundation/Data.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class CompoundFile;
class EncryptionInfoAgile;
class EncryptionInfoStandard;

namespace offcrypto {

// With key, a correct password also gives the package key it derived (the
// derivation is the slow part; callers need not run it again).
OffCryptoCheck CheckStandard(
    const EncryptionInfoStandard& info, const String* password, RefPtr<MutableData>* key = nullptr);
OffCryptoCheck CheckAgile(const EncryptionInfoAgile& info, const String* password);
// PasswordNeeded when the parameters are usable.
OffCryptoCheck ValidateStandard(const EncryptionInfoStandard& info);
OffCryptoCheck ValidateAgile(const EncryptionInfoAgile& info);

// The package with every check made (see MSOffCryptoHelper::DecryptPackage).
RefPtr<Data> DecryptStandard(
    const EncryptionInfoStandard& info, const CompoundFile& file, const String* password, OffCryptoCheck& check);
RefPtr<Data> DecryptAgile(
    const EncryptionInfoAgile& info, const CompoundFile& file, const String* password, OffCryptoCheck& check);
// The same in pieces (see MSOffCryptoHelper::DecryptPackageInPieces).
bool DecryptStandardInPieces(const EncryptionInfoStandard& info, const CompoundFile& file, const String* password,
    const MSOffCryptoHelper::PackageSink& sink, OffCryptoCheck& check);
bool DecryptAgileInPieces(const EncryptionInfoAgile& info, const CompoundFile& file, const String* password,
    const MSOffCryptoHelper::PackageSink& sink, bool checkFirst, OffCryptoCheck& check);

// The 8-byte size field at the start of an encrypted package stream.
inline uint64_t StoredPackageSize(const uint8_t* stream)
{
    return LittleEndian::LoadU32(stream) | uint64_t(LittleEndian::LoadU32(stream + 4)) << 32;
}

// Whether a stored package size fits the bytes that follow the size field:
// not empty, whole blocks covering it, at most
// OffCryptoLimits::kMaxPackageSlack bytes more.
bool PackageSizeFits(uint64_t packageSize, uint64_t payload);

// The bytes of the stream at path, borrowed from the file; null (length 0)
// when there is no such stream.
const uint8_t* StreamBytes(const CompoundFile& file, const String* path, uint32_t& length);
// Replaces the bytes of the stream at path; false when there is none.
bool ReplaceStream(CompoundFile& file, const String* path, Ref<Data>&& bytes);

inline bool IsAESKeyBits(uint32_t keyBits)
{
    return keyBits == 128 || keyBits == 192 || keyBits == 256;
}

inline uint64_t RoundUp(uint64_t value, uint64_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

} // namespace offcrypto

} // namespace kelmo
