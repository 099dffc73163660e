/*
 * Runs digests, HMAC, RC4 and AES on the platform's cipher classes. The public digest calls share
 * Digest, both RC4 directions share RC4Crypt, and both AES directions share AESCrypt, so the
 * argument checks for the ciphers live in those shared methods. Hash types are numbers, which
 * DigestFor turns into an algorithm for HMAC and HashIterations. Failure comes back as null or
 * false, and no state is kept between calls.
 */
#include "Engine/Base/Crypto/PlatformCryptoHelper.h"

#include "Engine/Base/Crypto/CryptoBuffer.h"
#include "Platform/Crypto/AESCipher.h"
#include "Platform/Crypto/CryptoDigest.h"
#include "Platform/Crypto/RC4Cipher.h"

namespace kelmo {

namespace {

// The buffer is sized from the algorithm, so the digest fills it exactly: 16 bytes for MD5, 20 for
// SHA-1, 64 for SHA-512.
RefPtr<MutableData> Digest(DigestAlgorithm algorithm, const uint8_t* bytes, uint32_t length)
{
    Ref<MutableData> digest = NewCryptoBuffer(DigestLength(algorithm));
    if (!DigestContext::Compute(algorithm, bytes, length, digest->MutableBytes()))
        return nullptr;
    return digest;
}

// The digest of a hash type; false for a type that names none.
bool DigestFor(int32_t hashType, DigestAlgorithm& algorithm)
{
    if (hashType == PlatformCryptoHelper::kHashTypeSHA1)
        algorithm = DigestAlgorithm::SHA1;
    else if (hashType == PlatformCryptoHelper::kHashTypeSHA512)
        algorithm = DigestAlgorithm::SHA512;
    else
        return false;
    return true;
}

} // namespace

uint32_t PlatformCryptoHelper::GetHashLength(int32_t hashType)
{
    switch (hashType) {
    case kHashTypeSHA1:
        return kSHA1Length;
    case kHashTypeSHA512:
        return kSHA512Length;
    default:
        // 0 marks an unknown hash type and is not a usable length.
        return 0;
    }
}

RefPtr<MutableData> PlatformCryptoHelper::Digest_MD5_Data(const uint8_t* bytes, uint32_t length)
{
    return Digest(DigestAlgorithm::MD5, bytes, length);
}

RefPtr<MutableData> PlatformCryptoHelper::SHA1(const uint8_t* bytes, uint32_t length)
{
    return Digest(DigestAlgorithm::SHA1, bytes, length);
}

RefPtr<MutableData> PlatformCryptoHelper::SHA512(const uint8_t* bytes, uint32_t length)
{
    return Digest(DigestAlgorithm::SHA512, bytes, length);
}

bool PlatformCryptoHelper::RC4Crypt(const uint8_t* input, uint32_t inputOffset, uint32_t length, uint8_t* output,
    uint32_t outputOffset, const uint8_t* key, uint32_t keyLength)
{
    RC4Cipher cipher(key, keyLength);
    if (!cipher.IsValid())
        return false;
    // Placed after the key check, so a rejected key fails even with no data, and before the
    // pointer check, so null buffers are accepted for length 0.
    if (length == 0)
        return true;
    if (!input || !output)
        return false;
    cipher.Process(input + inputOffset, output + outputOffset, length);
    return true;
}

bool PlatformCryptoHelper::RC4_Decrypt_Data_(const uint8_t* input, uint32_t inputOffset, uint32_t length,
    uint8_t* output, uint32_t outputOffset, const uint8_t* key, uint32_t keyLength, bool)
{
    return RC4Crypt(input, inputOffset, length, output, outputOffset, key, keyLength);
}

bool PlatformCryptoHelper::RC4_Encrypt_Data_(const uint8_t* input, uint32_t inputOffset, uint32_t length,
    uint8_t* output, uint32_t outputOffset, const uint8_t* key, uint32_t keyLength, bool)
{
    return RC4Crypt(input, inputOffset, length, output, outputOffset, key, keyLength);
}

RefPtr<MutableData> PlatformCryptoHelper::AESCrypt(bool encrypt, const uint8_t* input, uint32_t inputOffset,
    uint32_t length, const uint8_t* key, uint32_t keyLength, const uint8_t* iv, bool ecb)
{
    // Data must be whole 16-byte blocks, and the result has the input's length: 32 bytes give 32,
    // while 20 give null. Any padding is left to the caller.
    if (!AESCipher::IsKeyLengthValid(keyLength) || !key || length % AESCipher::kBlockSize != 0
        || (length > 0 && !input))
        return nullptr;
    Ref<MutableData> result = NewCryptoBuffer(length);
    // An empty input with a valid key gives an empty buffer, which keeps null for failure.
    if (length == 0)
        return result;
    AESMode mode = ecb ? AESMode::ECB : AESMode::CBC;
    const uint8_t* from = input + inputOffset;
    bool ok = encrypt ? AESCipher::Encrypt(mode, key, keyLength, iv, from, length, result->MutableBytes())
                      : AESCipher::Decrypt(mode, key, keyLength, iv, from, length, result->MutableBytes());
    if (!ok)
        return nullptr;
    return result;
}

// The unnamed first argument has no effect on the result.
RefPtr<MutableData> PlatformCryptoHelper::AESDecrypt(int32_t, const uint8_t* input, uint32_t inputOffset,
    uint32_t length, const uint8_t* key, uint32_t keyLength, const uint8_t* iv, bool ecb)
{
    return AESCrypt(false, input, inputOffset, length, key, keyLength, iv, ecb);
}

RefPtr<MutableData> PlatformCryptoHelper::AESEncrypt(int32_t, const uint8_t* input, uint32_t inputOffset,
    uint32_t length, const uint8_t* key, uint32_t keyLength, const uint8_t* iv, bool ecb)
{
    return AESCrypt(true, input, inputOffset, length, key, keyLength, iv, ecb);
}

RefPtr<MutableData> PlatformCryptoHelper::HMAC(
    const uint8_t* data, uint32_t dataLength, const uint8_t* key, uint32_t keyLength, int32_t hashType)
{
    DigestAlgorithm algorithm;
    if (!DigestFor(hashType, algorithm))
        return nullptr;
    Ref<MutableData> mac = NewCryptoBuffer(DigestLength(algorithm));
    // ComputeHMAC takes the key before the data, the reverse of this method's parameter order.
    if (!ComputeHMAC(algorithm, key, keyLength, data, dataLength, mac->MutableBytes()))
        return nullptr;
    return mac;
}

// Replaces hash with the digest of (i ‖ hash) for i from 0 to count - 1. The buffer is rewritten
// in place and must hold a full digest, 20 or 64 bytes. A count of 0 changes nothing and returns
// true for a known type; a failure midway can leave the result of an earlier round.
bool PlatformCryptoHelper::HashIterations(int32_t hashType, uint8_t* hash, uint32_t count)
{
    DigestAlgorithm algorithm;
    if (!DigestFor(hashType, algorithm))
        return false;
    DigestContext context(algorithm);
    size_t length = context.Length();
    for (uint32_t i = 0; i < count; ++i) {
        // The round number goes in low byte first, whatever the host's byte order: round 258 gives
        // 02 01 00 00.
        const uint8_t round[4] = { uint8_t(i), uint8_t(i >> 8), uint8_t(i >> 16), uint8_t(i >> 24) };
        // One context serves the whole loop, which relies on Finish leaving it ready for new
        // input.
        if (!context.Update(round, 4) || !context.Update(hash, length) || !context.Finish(hash))
            return false;
    }
    return true;
}

bool PlatformCryptoHelper::AESSupportsKeyLength(uint32_t)
{
    return true;
}

} // namespace kelmo
