#pragma once

// The engine's one caller of the platform's crypto service (Platform/Crypto).
// Every operation is stateless: it makes a fresh digest, cipher or HMAC
// context, uses it once and drops it. Buffers handed back are new and owned
// by the caller; null means the platform refused or failed.

#include "Platform/Foundation/Data.h"

#include <cstdint>

namespace kelmo {

class PlatformCryptoHelper {
public:
    PlatformCryptoHelper() = delete;

    // Hash types, as MSOffCryptoHelper::GetAESTypeFromAESString maps them.
    static constexpr int32_t kHashTypeSHA1 = 0;
    static constexpr int32_t kHashTypeSHA512 = 3;
    static constexpr uint32_t kMD5Length = 16;
    static constexpr uint32_t kSHA1Length = 20;
    static constexpr uint32_t kSHA512Length = 64;

    // Digest bytes of a hash type: 20, 64, or 0 for any other type.
    static uint32_t GetHashLength(int32_t hashType);

    // 16-, 20- and 64-byte digests of length bytes.
    static RefPtr<MutableData> Digest_MD5_Data(const uint8_t* bytes, uint32_t length);
    static RefPtr<MutableData> SHA1(const uint8_t* bytes, uint32_t length);
    static RefPtr<MutableData> SHA512(const uint8_t* bytes, uint32_t length);

    // RC4 of length bytes from input+inputOffset into output+outputOffset,
    // a new key stream from its first byte under the key. True when all
    // length bytes were processed (also for 0, output untouched); false for
    // an empty key. The flag has no effect. Both do the same.
    static bool RC4_Decrypt_Data_(const uint8_t* input, uint32_t inputOffset, uint32_t length, uint8_t* output,
        uint32_t outputOffset, const uint8_t* key, uint32_t keyLength, bool flag);
    static bool RC4_Encrypt_Data_(const uint8_t* input, uint32_t inputOffset, uint32_t length, uint8_t* output,
        uint32_t outputOffset, const uint8_t* key, uint32_t keyLength, bool flag);

    // AES of length bytes from input+inputOffset: CBC from the 16-byte iv,
    // or ECB (iv ignored) when ecb is set; no padding. A new buffer of length
    // bytes (empty for 0), or null for a key that is not 16, 24 or 32 bytes,
    // a length that is not a multiple of 16, or a platform failure. The hash
    // type is not used.
    static RefPtr<MutableData> AESDecrypt(int32_t hashType, const uint8_t* input, uint32_t inputOffset, uint32_t length,
        const uint8_t* key, uint32_t keyLength, const uint8_t* iv, bool ecb);
    static RefPtr<MutableData> AESEncrypt(int32_t hashType, const uint8_t* input, uint32_t inputOffset, uint32_t length,
        const uint8_t* key, uint32_t keyLength, const uint8_t* iv, bool ecb);

    // HMAC-SHA-1 (type 0, 20 bytes) or HMAC-SHA-512 (type 3, 64 bytes) of
    // the data under the key; null for any other type.
    static RefPtr<MutableData> HMAC(
        const uint8_t* data, uint32_t dataLength, const uint8_t* key, uint32_t keyLength, int32_t hashType);

    // The rounds of a password key, with one digest context for all of
    // them: for i = 0 to count - 1, hash = Hash(i as u32 little-endian ‖
    // hash). hash holds GetHashLength(hashType) bytes. False for another
    // hash type or a platform failure.
    static bool HashIterations(int32_t hashType, uint8_t* hash, uint32_t count);

    // True for every length (the cipher itself refuses what it cannot use).
    static bool AESSupportsKeyLength(uint32_t keyLength);

private:
    static RefPtr<MutableData> AESCrypt(bool encrypt, const uint8_t* input, uint32_t inputOffset, uint32_t length,
        const uint8_t* key, uint32_t keyLength, const uint8_t* iv, bool ecb);
    static bool RC4Crypt(const uint8_t* input, uint32_t inputOffset, uint32_t length, uint8_t* output,
        uint32_t outputOffset, const uint8_t* key, uint32_t keyLength);
};

} // namespace kelmo
