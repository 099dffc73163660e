#pragma once

// MobileHelper's share of digests and ciphers. The platform operations
// forward to PlatformCryptoHelper, the engine's one caller of the platform's
// crypto service. Buffers handed back are new and owned by the caller; null
// means failure.

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class EncryptionDataCopier;
class MemoryInputStream;
class MemoryOutputStream;

class MobileHelperCrypto {
public:
    // Forwarded to PlatformCryptoHelper.
    static RefPtr<MutableData> Digest_MD5_Data(const uint8_t* bytes, uint32_t length);
    static RefPtr<MutableData> SHA1(const uint8_t* bytes, uint32_t length);
    static RefPtr<MutableData> SHA512(const uint8_t* bytes, uint32_t length);
    static RefPtr<MutableData> HMAC(
        const uint8_t* data, uint32_t dataLength, const uint8_t* key, uint32_t keyLength, int32_t hashType);
    static RefPtr<MutableData> AESDecrypt(int32_t hashType, const uint8_t* input, uint32_t inputOffset, uint32_t length,
        const uint8_t* key, uint32_t keyLength, const uint8_t* iv, bool ecb);
    static RefPtr<MutableData> AESEncrypt(int32_t hashType, const uint8_t* input, uint32_t inputOffset, uint32_t length,
        const uint8_t* key, uint32_t keyLength, const uint8_t* iv, bool ecb);
    static bool RC4_Decrypt_Data_(const uint8_t* input, uint32_t inputOffset, uint32_t length, uint8_t* output,
        uint32_t outputOffset, const uint8_t* key, uint32_t keyLength, bool flag);
    static bool RC4_Encrypt_Data_(const uint8_t* input, uint32_t inputOffset, uint32_t length, uint8_t* output,
        uint32_t outputOffset, const uint8_t* key, uint32_t keyLength, bool flag);

    // A new buffer of length bytes holding the RC4 transform of
    // input+inputOffset; null when the transform fails.
    static RefPtr<MutableData> RC4_Decrypt_Data(
        const uint8_t* input, uint32_t inputOffset, uint32_t length, const uint8_t* key, uint32_t keyLength, bool flag);
    static RefPtr<MutableData> RC4_Encrypt_Data(
        const uint8_t* input, uint32_t inputOffset, uint32_t length, const uint8_t* key, uint32_t keyLength, bool flag);

    // SHA-1 for hash type 0, SHA-512 for 3, null for any other type.
    static RefPtr<MutableData> HashAlgorithm(int32_t hashType, const uint8_t* bytes, uint32_t length);

    // value rotated left by shift modulo 32.
    static uint32_t CircleShift(int32_t shift, uint32_t value);

    // RC4 encryption of the binary formats (MS-OFFCRYPTO 2.3.6). Passwords
    // are hashed as the UTF-16LE bytes of their code units (null counts as
    // empty); salts, verifiers and verifier hashes are 16 bytes.

    // The RC4 key of a block: MD5(first 5 bytes of H1 ‖ block), where H1 is
    // MD5 of 16 repetitions of (first 5 bytes of MD5(password) ‖ salt).
    static RefPtr<MutableData> GenerateEncryptionKey(const String* password, const uint8_t* salt, uint32_t block);
    // The two steps of that key apart, for callers that key many blocks:
    // the first 5 bytes of H1 (a new 5-byte buffer, null on failure), and
    // the key of a block from them.
    static RefPtr<MutableData> GenerateEncryptionKeyBase(const String* password, const uint8_t* salt);
    static RefPtr<MutableData> GenerateEncryptionKeyFromBase(const uint8_t* base, uint32_t block);
    // One RC4 stream under the block-0 key over the verifier then its hash;
    // true when MD5 of the verifier equals the hash.
    static bool CheckPasswordWithStandardEncryption(const String* password, const uint8_t* salt,
        const uint8_t* encryptedVerifier, const uint8_t* encryptedVerifierHash);
    // A fresh random salt and verifier for the password: true with three new
    // 16-byte buffers, or false with three nulls.
    static bool CreateRC4SaltAndVerifier(const String* password, RefPtr<MutableData>& salt,
        RefPtr<MutableData>& encryptedVerifier, RefPtr<MutableData>& encryptedVerifierHash);

    // RC4 CryptoAPI (MS-OFFCRYPTO 2.3.5). The key of a block: the first
    // keyLength (at most 16) bytes of SHA-1(SHA-1(salt ‖ password) ‖ block)
    // followed by zeros, 16 bytes in all. keyLength receives the length to
    // use: 16 for a 40-bit key (5 bytes), the capped length otherwise.
    static RefPtr<MutableData> GenerateKeyForRC4CryptoAPI(
        const String* password, const uint8_t* salt, uint32_t saltSize, uint32_t block, uint32_t& keyLength);
    // A fresh random 16-byte salt and verifier: true with the salt, the
    // 16-byte encrypted verifier and the 20-byte encrypted verifier hash, or
    // false with three nulls.
    static bool CreateRC4CryptoAPISaltAndVerifier(const String* password, uint32_t keyLength, RefPtr<MutableData>& salt,
        RefPtr<MutableData>& encryptedVerifier, RefPtr<MutableData>& encryptedVerifierHash);

    // XORs count bytes of buffer+offset with the RC4 key stream of the key
    // (computed here, not by the platform). Nothing for an empty key.
    static void RC4InPlace(const uint8_t* key, uint32_t keyLength, uint32_t count, uint8_t* buffer, uint32_t offset);
    // The count bytes at buffer+offset replaced by their RC4 transform
    // through the platform; unchanged when it fails.
    static void RC4DecryptInPlace(
        const uint8_t* key, uint32_t keyLength, uint32_t count, uint32_t offset, uint8_t* buffer);
    static void RC4EncryptInPlace(
        const uint8_t* key, uint32_t keyLength, uint32_t count, uint32_t offset, uint8_t* buffer);

    // Block-wise RC4 of length bytes at bytes+offset: block n covers
    // blockSize bytes from the range's start and runs a fresh key stream
    // under the copier's key for block n over all its bytes, and the
    // copier's encrypted positions take the result. True when every block
    // was processed (also for length 0, which derives no key); false, with
    // the bytes unchanged, when a block fails, the copier gives no key or
    // the block size is 0.
    static bool DecryptBytes(uint8_t* bytes, uint32_t offset, uint32_t length, const String* password,
        uint32_t blockSize, EncryptionDataCopier* copier, int32_t streamKind);
    static bool EncryptBytes(uint8_t* bytes, uint32_t offset, uint32_t length, const String* password,
        uint32_t blockSize, EncryptionDataCopier* copier, int32_t streamKind);
    // DecryptBytes over the stream's whole byte window, whatever its read
    // position, in place. Only for a stream made over a buffer the caller
    // may change (MemoryInputStream::Create with its own bytes), never over
    // a shared Data, whose bytes do not change.
    static bool DecryptInputStream(MemoryInputStream* stream, const String* password, uint32_t blockSize,
        EncryptionDataCopier* copier, int32_t streamKind);
    static bool DecryptData(MutableData* data, const String* password, uint32_t blockSize, EncryptionDataCopier* copier,
        int32_t streamKind);
    // EncryptBytes over the bytes written so far (true when there are none).
    static bool EncryptOutputStream(MemoryOutputStream* stream, const String* password, uint32_t blockSize,
        EncryptionDataCopier* copier, int32_t streamKind);
    static bool EncryptData(MutableData* data, const String* password, uint32_t blockSize, EncryptionDataCopier* copier,
        int32_t streamKind);

private:
    static bool CryptBlocks(uint8_t* bytes, uint32_t offset, uint32_t length, const String* password,
        uint32_t blockSize, EncryptionDataCopier* copier, int32_t streamKind);
};

} // namespace kelmo
