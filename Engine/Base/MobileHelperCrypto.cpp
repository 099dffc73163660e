/*
 * Offers digests, keyed hashes and ciphers by handing the arguments unchanged to
 * PlatformCryptoHelper. The RC4 forms ending in an underscore write into the caller's buffer and
 * answer a bool; those without it allocate the output, run the underscore form on it and answer
 * null on failure. HashAlgorithm picks a digest by number, and CircleShift is bit arithmetic that
 * needs no helper. No state is kept here between calls.
 */
#include "Engine/Base/MobileHelperCrypto.h"

#include "Engine/Base/CryptoBuffer.h"
#include "Engine/Base/PlatformCryptoHelper.h"

namespace kelmo {

RefPtr<MutableData> MobileHelperCrypto::Digest_MD5_Data(const uint8_t* bytes, uint32_t length)
{
    return PlatformCryptoHelper::Digest_MD5_Data(bytes, length);
}

RefPtr<MutableData> MobileHelperCrypto::SHA1(const uint8_t* bytes, uint32_t length)
{
    return PlatformCryptoHelper::SHA1(bytes, length);
}

RefPtr<MutableData> MobileHelperCrypto::SHA512(const uint8_t* bytes, uint32_t length)
{
    return PlatformCryptoHelper::SHA512(bytes, length);
}

RefPtr<MutableData> MobileHelperCrypto::HMAC(const uint8_t* data, uint32_t dataLength, const uint8_t* key, uint32_t keyLength,
    int32_t hashType)
{
    return PlatformCryptoHelper::HMAC(data, dataLength, key, keyLength, hashType);
}

RefPtr<MutableData> MobileHelperCrypto::AESDecrypt(int32_t hashType, const uint8_t* input, uint32_t inputOffset, uint32_t length,
    const uint8_t* key, uint32_t keyLength, const uint8_t* iv, bool ecb)
{
    return PlatformCryptoHelper::AESDecrypt(hashType, input, inputOffset, length, key, keyLength, iv, ecb);
}

RefPtr<MutableData> MobileHelperCrypto::AESEncrypt(int32_t hashType, const uint8_t* input, uint32_t inputOffset, uint32_t length,
    const uint8_t* key, uint32_t keyLength, const uint8_t* iv, bool ecb)
{
    return PlatformCryptoHelper::AESEncrypt(hashType, input, inputOffset, length, key, keyLength, iv, ecb);
}

bool MobileHelperCrypto::RC4_Decrypt_Data_(const uint8_t* input, uint32_t inputOffset, uint32_t length, uint8_t* output,
    uint32_t outputOffset, const uint8_t* key, uint32_t keyLength, bool flag)
{
    return PlatformCryptoHelper::RC4_Decrypt_Data_(input, inputOffset, length, output, outputOffset, key, keyLength, flag);
}

bool MobileHelperCrypto::RC4_Encrypt_Data_(const uint8_t* input, uint32_t inputOffset, uint32_t length, uint8_t* output,
    uint32_t outputOffset, const uint8_t* key, uint32_t keyLength, bool flag)
{
    return PlatformCryptoHelper::RC4_Encrypt_Data_(input, inputOffset, length, output, outputOffset, key, keyLength, flag);
}

RefPtr<MutableData> MobileHelperCrypto::RC4_Decrypt_Data(const uint8_t* input, uint32_t inputOffset, uint32_t length, const uint8_t* key,
    uint32_t keyLength, bool flag)
{
    // RC4 is a stream cipher without padding, so the output is exactly as long as the input.
    // inputOffset applies to the input alone; the result is written from its start.
    Ref<MutableData> result = NewCryptoBuffer(length);
    if (!RC4_Decrypt_Data_(input, inputOffset, length, result->MutableBytes(), 0, key, keyLength, flag))
        return nullptr;
    return result;
}

RefPtr<MutableData> MobileHelperCrypto::RC4_Encrypt_Data(const uint8_t* input, uint32_t inputOffset, uint32_t length, const uint8_t* key,
    uint32_t keyLength, bool flag)
{
    Ref<MutableData> result = NewCryptoBuffer(length);
    // On failure the Ref releases the new buffer, so a partly written result never reaches the
    // caller.
    if (!RC4_Encrypt_Data_(input, inputOffset, length, result->MutableBytes(), 0, key, keyLength, flag))
        return nullptr;
    return result;
}

RefPtr<MutableData> MobileHelperCrypto::HashAlgorithm(int32_t hashType, const uint8_t* bytes, uint32_t length)
{
    if (hashType == PlatformCryptoHelper::kHashTypeSHA1)
        return SHA1(bytes, length);
    if (hashType == PlatformCryptoHelper::kHashTypeSHA512)
        return SHA512(bytes, length);
    // An unknown type is reported only by null, so callers taking the type from data must test the
    // result. MD5 cannot be chosen here; it has its own method.
    return nullptr;
}

uint32_t MobileHelperCrypto::CircleShift(int32_t shift, uint32_t value)
{
    // The mask keeps the count within 0 to 31. A shift of 33 acts as 1, and -1 becomes 31, which
    // is a rotation right by one.
    uint32_t n = static_cast<uint32_t>(shift) & 31u;
    // Zero is handled apart because shifting a 32-bit value right by 32 is undefined. Rotating
    // 0x80000001 by 4 joins 0x00000010 and 0x00000008 into 0x00000018.
    return n == 0 ? value : (value << n) | (value >> (32 - n));
}

} // namespace kelmo
