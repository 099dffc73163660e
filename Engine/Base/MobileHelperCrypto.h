#pragma once

// MobileHelper's share of digests and ciphers. The platform operations
// forward to PlatformCryptoHelper, the engine's one caller of the platform's
// crypto service. Buffers handed back are new and owned by the caller; null
// means failure.

#include "Platform/Foundation/Data.h"

#include <cstdint>

namespace kelmo {

class MobileHelperCrypto {
public:
    // Forwarded to PlatformCryptoHelper.
    static RefPtr<MutableData> Digest_MD5_Data(const uint8_t* bytes, uint32_t length);
    static RefPtr<MutableData> SHA1(const uint8_t* bytes, uint32_t length);
    static RefPtr<MutableData> SHA512(const uint8_t* bytes, uint32_t length);
    static RefPtr<MutableData> HMAC(const uint8_t* data, uint32_t dataLength, const uint8_t* key, uint32_t keyLength, int32_t hashType);
    static RefPtr<MutableData> AESDecrypt(int32_t hashType, const uint8_t* input, uint32_t inputOffset, uint32_t length, const uint8_t* key,
        uint32_t keyLength, const uint8_t* iv, bool ecb);
    static RefPtr<MutableData> AESEncrypt(int32_t hashType, const uint8_t* input, uint32_t inputOffset, uint32_t length, const uint8_t* key,
        uint32_t keyLength, const uint8_t* iv, bool ecb);
    static bool RC4_Decrypt_Data_(const uint8_t* input, uint32_t inputOffset, uint32_t length, uint8_t* output, uint32_t outputOffset,
        const uint8_t* key, uint32_t keyLength, bool flag);
    static bool RC4_Encrypt_Data_(const uint8_t* input, uint32_t inputOffset, uint32_t length, uint8_t* output, uint32_t outputOffset,
        const uint8_t* key, uint32_t keyLength, bool flag);

    // A new buffer of length bytes holding the RC4 transform of
    // input+inputOffset; null when the transform fails.
    static RefPtr<MutableData> RC4_Decrypt_Data(const uint8_t* input, uint32_t inputOffset, uint32_t length, const uint8_t* key,
        uint32_t keyLength, bool flag);
    static RefPtr<MutableData> RC4_Encrypt_Data(const uint8_t* input, uint32_t inputOffset, uint32_t length, const uint8_t* key,
        uint32_t keyLength, bool flag);

    // SHA-1 for hash type 0, SHA-512 for 3, null for any other type.
    static RefPtr<MutableData> HashAlgorithm(int32_t hashType, const uint8_t* bytes, uint32_t length);

    // value rotated left by shift modulo 32.
    static uint32_t CircleShift(int32_t shift, uint32_t value);
};

} // namespace kelmo
