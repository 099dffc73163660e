#pragma once

// Private pieces shared by the MSOffCryptoHelper sources.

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
