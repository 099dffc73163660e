/*
 * Derives RC4 keys from passwords, makes and checks password verifiers, and runs RC4 over document
 * bytes block by block, with digests and ciphers passed on to PlatformCryptoHelper. There are two
 * key schemes: an MD5 one, which CheckPasswordWithStandardEncryption and CreateRC4SaltAndVerifier
 * use with block 0, and a SHA-1 one behind CreateRC4CryptoAPISaltAndVerifier. The stream and data
 * entry points lead through DecryptBytes or EncryptBytes to CryptBlocks, which asks the
 * EncryptionDataCopier for the block keys and for the positions to change. The methods are static
 * and share no state, so the caller carries salts, keys and block numbers between calls.
 */
#include "Engine/Base/Crypto/MobileHelperCrypto.h"

#include "Engine/Base/Crypto/CryptoBuffer.h"
#include "Engine/Base/Crypto/EncryptionDataCopier.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Crypto/PlatformCryptoHelper.h"
#include "Platform/Crypto/RC4Cipher.h"
#include "Platform/Crypto/SecureRandom.h"

#include <algorithm>
#include <cstring>
#include <vector>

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

RefPtr<MutableData> MobileHelperCrypto::HMAC(
    const uint8_t* data, uint32_t dataLength, const uint8_t* key, uint32_t keyLength, int32_t hashType)
{
    return PlatformCryptoHelper::HMAC(data, dataLength, key, keyLength, hashType);
}

RefPtr<MutableData> MobileHelperCrypto::AESDecrypt(int32_t hashType, const uint8_t* input, uint32_t inputOffset,
    uint32_t length, const uint8_t* key, uint32_t keyLength, const uint8_t* iv, bool ecb)
{
    return PlatformCryptoHelper::AESDecrypt(hashType, input, inputOffset, length, key, keyLength, iv, ecb);
}

RefPtr<MutableData> MobileHelperCrypto::AESEncrypt(int32_t hashType, const uint8_t* input, uint32_t inputOffset,
    uint32_t length, const uint8_t* key, uint32_t keyLength, const uint8_t* iv, bool ecb)
{
    return PlatformCryptoHelper::AESEncrypt(hashType, input, inputOffset, length, key, keyLength, iv, ecb);
}

bool MobileHelperCrypto::RC4_Decrypt_Data_(const uint8_t* input, uint32_t inputOffset, uint32_t length, uint8_t* output,
    uint32_t outputOffset, const uint8_t* key, uint32_t keyLength, bool flag)
{
    return PlatformCryptoHelper::RC4_Decrypt_Data_(
        input, inputOffset, length, output, outputOffset, key, keyLength, flag);
}

bool MobileHelperCrypto::RC4_Encrypt_Data_(const uint8_t* input, uint32_t inputOffset, uint32_t length, uint8_t* output,
    uint32_t outputOffset, const uint8_t* key, uint32_t keyLength, bool flag)
{
    return PlatformCryptoHelper::RC4_Encrypt_Data_(
        input, inputOffset, length, output, outputOffset, key, keyLength, flag);
}

// The offset applies to the input alone; the result starts at byte 0. With length 0 and a key the
// cipher accepts, the result is an empty buffer, so null still means failure.
RefPtr<MutableData> MobileHelperCrypto::RC4_Decrypt_Data(
    const uint8_t* input, uint32_t inputOffset, uint32_t length, const uint8_t* key, uint32_t keyLength, bool flag)
{
    Ref<MutableData> result = NewCryptoBuffer(length);
    if (!RC4_Decrypt_Data_(input, inputOffset, length, result->MutableBytes(), 0, key, keyLength, flag))
        return nullptr;
    return result;
}

RefPtr<MutableData> MobileHelperCrypto::RC4_Encrypt_Data(
    const uint8_t* input, uint32_t inputOffset, uint32_t length, const uint8_t* key, uint32_t keyLength, bool flag)
{
    Ref<MutableData> result = NewCryptoBuffer(length);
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
    return nullptr;
}

uint32_t MobileHelperCrypto::CircleShift(int32_t shift, uint32_t value)
{
    // The mask also turns a negative shift into a left rotation: -1 becomes 31, which is one place
    // to the right.
    uint32_t n = static_cast<uint32_t>(shift) & 31u;
    // Zero is split off because shifting a 32-bit value by 32 is undefined. A shift of 8 turns
    // 0x12345678 into 0x34567800 | 0x12 = 0x34567812.
    return n == 0 ? value : (value << n) | (value >> (32 - n));
}

namespace {

constexpr uint32_t kRC4FieldLength = 16;
constexpr uint32_t kRC4KeyLength = 16;
constexpr uint32_t kCryptoAPIHashLength = 20;

// Adds the block number low byte first, whatever the host's byte order: block 258 adds 02 01 00
// 00.
void AppendBlock(std::vector<uint8_t>& bytes, uint32_t block)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(block >> (8 * i)));
}

} // namespace

// The result does not depend on a block number, so a caller can keep it and skip both MD5 passes
// for later blocks. The salt must have 16 readable bytes.
RefPtr<MutableData> MobileHelperCrypto::GenerateEncryptionKeyBase(const String* password, const uint8_t* salt)
{
    if (!salt)
        return nullptr;
    SecretBytes passwordBytes = PasswordBytes(password);
    RefPtr<MutableData> h0 = Digest_MD5_Data(passwordBytes.data(), static_cast<uint32_t>(passwordBytes.size()));
    if (!h0)
        return nullptr;
    // 16 repetitions of the truncated digest and the salt.
    SecretBytes repeated(336);
    // Piece i starts at i * 21: 5 digest bytes, then 16 salt bytes. The last piece starts at 315
    // and ends at 336, the size of the buffer, so 21 and 336 must change together.
    for (size_t i = 0; i < 16; ++i) {
        std::memcpy(repeated.data() + i * 21, h0->Bytes(), 5);
        std::memcpy(repeated.data() + i * 21 + 5, salt, kRC4FieldLength);
    }
    RefPtr<MutableData> h1 = Digest_MD5_Data(repeated.data(), static_cast<uint32_t>(repeated.size()));
    if (!h1)
        return nullptr;
    return MutableData::Create(std::span<const uint8_t>(h1->Bytes(), 5));
}

RefPtr<MutableData> MobileHelperCrypto::GenerateEncryptionKeyFromBase(const uint8_t* base, uint32_t block)
{
    if (!base)
        return nullptr;
    // 5 base bytes and 4 block bytes, low byte first: block 1 gives the base followed by 01 00 00
    // 00.
    uint8_t final[9];
    std::memcpy(final, base, 5);
    for (int i = 0; i < 4; ++i)
        final[5 + i] = static_cast<uint8_t>(block >> (8 * i));
    RefPtr<MutableData> key = Digest_MD5_Data(final, sizeof final);
    // The array is not read after the digest, so plain stores could be optimized away; writing
    // through a volatile pointer keeps them. The wipe runs whether or not the digest succeeded.
    volatile uint8_t* wipe = final;
    for (size_t i = 0; i < sizeof final; ++i)
        wipe[i] = 0;
    return key;
}

RefPtr<MutableData> MobileHelperCrypto::GenerateEncryptionKey(
    const String* password, const uint8_t* salt, uint32_t block)
{
    RefPtr<MutableData> base = GenerateEncryptionKeyBase(password, salt);
    return base ? GenerateEncryptionKeyFromBase(base->Bytes(), block) : nullptr;
}

// The password itself is not compared: a wrong one gives another key, and the decrypted hash then
// does not match the verifier. False covers failed steps as well as a wrong password, so callers
// cannot tell the two apart.
bool MobileHelperCrypto::CheckPasswordWithStandardEncryption(
    const String* password, const uint8_t* salt, const uint8_t* encryptedVerifier, const uint8_t* encryptedVerifierHash)
{
    if (!salt || !encryptedVerifier || !encryptedVerifierHash)
        return false;
    RefPtr<MutableData> key = GenerateEncryptionKey(password, salt, 0);
    if (!key)
        return false;
    // One key stream over both fields: the hash continues the verifier's.
    uint8_t both[2 * kRC4FieldLength];
    // Working on a copy leaves the caller's fields as stored, since the decryption below is done
    // in place.
    std::memcpy(both, encryptedVerifier, kRC4FieldLength);
    std::memcpy(both + kRC4FieldLength, encryptedVerifierHash, kRC4FieldLength);
    // Bytes 0 to 15 of the key stream go to the verifier and 16 to 31 to the hash. Two separate
    // calls would start the stream again for the hash and spoil the comparison.
    if (!RC4_Decrypt_Data_(both, 0, sizeof both, both, 0, key->Bytes(), kRC4KeyLength, true))
        return false;
    RefPtr<MutableData> hash = Digest_MD5_Data(both, kRC4FieldLength);
    return hash && std::memcmp(hash->Bytes(), both + kRC4FieldLength, kRC4FieldLength) == 0;
}

bool MobileHelperCrypto::CreateRC4SaltAndVerifier(const String* password, RefPtr<MutableData>& salt,
    RefPtr<MutableData>& encryptedVerifier, RefPtr<MutableData>& encryptedVerifierHash)
{
    // Cleared first so that the early returns below leave nulls, whatever the caller passed in.
    salt = nullptr;
    encryptedVerifier = nullptr;
    encryptedVerifierHash = nullptr;
    Ref<MutableData> newSalt = NewCryptoBuffer(kRC4FieldLength);
    uint8_t both[2 * kRC4FieldLength];
    if (!SecureRandomBytes(newSalt->MutableBytes(), kRC4FieldLength) || !SecureRandomBytes(both, kRC4FieldLength))
        return false;
    // The hash must be taken while the verifier is still plain, because the encryption below
    // overwrites it. The key is for block 0, as in the password check.
    RefPtr<MutableData> hash = Digest_MD5_Data(both, kRC4FieldLength);
    RefPtr<MutableData> key = GenerateEncryptionKey(password, newSalt->Bytes(), 0);
    if (!hash || !key)
        return false;
    std::memcpy(both + kRC4FieldLength, hash->Bytes(), kRC4FieldLength);
    if (!RC4_Encrypt_Data_(both, 0, sizeof both, both, 0, key->Bytes(), kRC4KeyLength, true))
        return false;
    // Reached after the last return of false, so a false result never comes with some of the
    // outputs set.
    salt = std::move(newSalt);
    encryptedVerifier = MutableData::Create(std::span<const uint8_t>(both, kRC4FieldLength));
    encryptedVerifierHash = MutableData::Create(std::span<const uint8_t>(both + kRC4FieldLength, kRC4FieldLength));
    return true;
}

// keyLength is both input and output, and the caller must run RC4 with the value it comes back
// with. From 5 it becomes 16, 7 stays 7, and 32 is capped to 16.
RefPtr<MutableData> MobileHelperCrypto::GenerateKeyForRC4CryptoAPI(
    const String* password, const uint8_t* salt, uint32_t saltSize, uint32_t block, uint32_t& keyLength)
{
    if (!salt && saltSize)
        return nullptr;
    // The salt goes in first on its own, so when the insert below moves the bytes to a larger
    // block, the one given up holds no password.
    SecretBytes input(salt, salt + saltSize);
    SecretBytes passwordBytes = PasswordBytes(password);
    input.insert(input.end(), passwordBytes.begin(), passwordBytes.end());
    RefPtr<MutableData> h0 = SHA1(input.data(), static_cast<uint32_t>(input.size()));
    if (!h0)
        return nullptr;
    std::vector<uint8_t> final(h0->Bytes(), h0->Bytes() + h0->Length());
    AppendBlock(final, block);
    RefPtr<MutableData> hfinal = SHA1(final.data(), static_cast<uint32_t>(final.size()));
    if (!hfinal)
        return nullptr;
    keyLength = std::min(keyLength, kRC4KeyLength);
    Ref<MutableData> key = NewCryptoBuffer(kRC4KeyLength);
    // The zeros must be in place before the copy: with a length of 5, bytes 5 to 15 are part of
    // the key in use.
    std::fill(key->MutableBytes(), key->MutableBytes() + kRC4KeyLength, 0);
    std::memcpy(key->MutableBytes(), hfinal->Bytes(), keyLength);
    // A 40-bit key is used as a 128-bit key with 11 zero bytes.
    if (keyLength == 5)
        keyLength = kRC4KeyLength;
    return key;
}

bool MobileHelperCrypto::CreateRC4CryptoAPISaltAndVerifier(const String* password, uint32_t keyLength,
    RefPtr<MutableData>& salt, RefPtr<MutableData>& encryptedVerifier, RefPtr<MutableData>& encryptedVerifierHash)
{
    salt = nullptr;
    encryptedVerifier = nullptr;
    encryptedVerifierHash = nullptr;
    Ref<MutableData> newSalt = NewCryptoBuffer(kRC4FieldLength);
    // 16 verifier bytes and a 20-byte SHA-1 hash, encrypted as one 36-byte run so that the hash
    // continues the verifier's key stream.
    uint8_t both[kRC4FieldLength + kCryptoAPIHashLength];
    if (!SecureRandomBytes(newSalt->MutableBytes(), kRC4FieldLength) || !SecureRandomBytes(both, kRC4FieldLength))
        return false;
    // Comes back from the derivation as the length to run RC4 with, which can differ from the one
    // requested.
    uint32_t usedLength = keyLength;
    RefPtr<MutableData> key = GenerateKeyForRC4CryptoAPI(password, newSalt->Bytes(), kRC4FieldLength, 0, usedLength);
    RefPtr<MutableData> hash = SHA1(both, kRC4FieldLength);
    if (!key || !hash)
        return false;
    std::memcpy(both + kRC4FieldLength, hash->Bytes(), kCryptoAPIHashLength);
    if (!RC4_Encrypt_Data_(both, 0, sizeof both, both, 0, key->Bytes(), usedLength, true))
        return false;
    salt = std::move(newSalt);
    encryptedVerifier = MutableData::Create(std::span<const uint8_t>(both, kRC4FieldLength));
    encryptedVerifierHash = MutableData::Create(std::span<const uint8_t>(both + kRC4FieldLength, kCryptoAPIHashLength));
    return true;
}

// A new cipher is made on each call, so the key stream starts at its first byte again. Data cut
// into two calls with the same key does not come out as in one call.
void MobileHelperCrypto::RC4InPlace(
    const uint8_t* key, uint32_t keyLength, uint32_t count, uint8_t* buffer, uint32_t offset)
{
    if (!key || keyLength == 0 || !buffer)
        return;
    RC4Cipher cipher(key, keyLength);
    cipher.Process(buffer + offset, buffer + offset, count);
}

void MobileHelperCrypto::RC4DecryptInPlace(
    const uint8_t* key, uint32_t keyLength, uint32_t count, uint32_t offset, uint8_t* buffer)
{
    if (!buffer || count == 0)
        return;
    // The result goes to a separate buffer first, so a failed transform has not touched the
    // caller's bytes.
    RefPtr<MutableData> result = RC4_Decrypt_Data(buffer, offset, count, key, keyLength, true);
    if (result)
        std::memcpy(buffer + offset, result->Bytes(), count);
}

void MobileHelperCrypto::RC4EncryptInPlace(
    const uint8_t* key, uint32_t keyLength, uint32_t count, uint32_t offset, uint8_t* buffer)
{
    if (!buffer || count == 0)
        return;
    RefPtr<MutableData> result = RC4_Encrypt_Data(buffer, offset, count, key, keyLength, true);
    if (result)
        std::memcpy(buffer + offset, result->Bytes(), count);
}

// Serves both directions, as RC4 XORs the data with a key stream and a second run with the same
// keys restores it. Block numbers count from offset, not from the start of bytes, so a range must
// begin where block 0 begins.
bool MobileHelperCrypto::CryptBlocks(uint8_t* bytes, uint32_t offset, uint32_t length, const String* password,
    uint32_t blockSize, EncryptionDataCopier* copier, int32_t streamKind)
{
    if (length == 0)
        return true;
    if (!bytes || !copier || blockSize == 0)
        return false;
    // The encrypted bytes at their own positions, zeros elsewhere: every
    // byte of a block takes its place in the block's key stream, and only
    // the encrypted positions are copied back.
    std::vector<uint8_t> work(length, 0);
    std::vector<uint8_t> output(length, 0);
    copier->CopyDataToBuffer(bytes, offset, length, bytes, offset, work.data(), 0, streamKind);
    // Entry assumptions of the loop: both buffers hold length bytes and
    // block * blockSize <= length - 1 for every block, so start + count never
    // passes the length and nothing wraps.
    uint32_t blocks = (length - 1) / blockSize + 1;
    // The block count is rounded up: length 1100 with blocks of 512 gives 1099 / 512 + 1 = 3
    // blocks, of 512, 512 and 76 bytes. Length 1024 gives 2, with no empty block at the end.
    for (uint32_t block = 0; block < blocks; ++block) {
        uint32_t start = block * blockSize;
        uint32_t count = std::min(blockSize, length - start);
        RefPtr<MutableData> key = copier->GenerateEncryptionKey(password, block);
        // The RC4 call below is told the key has 16 bytes whatever its buffer holds, so a shorter
        // key counts as a failure.
        if (!key || key->Length() < kRC4KeyLength)
            return false;
        if (!RC4_Decrypt_Data_(work.data(), start, count, output.data(), start, key->Bytes(), kRC4KeyLength, true))
            return false;
    }
    // The first write to bytes comes after the last block, which is why a failed block leaves them
    // as they were.
    copier->CopyDataToBuffer(bytes, offset, length, output.data(), 0, bytes, offset, streamKind);
    return true;
}

bool MobileHelperCrypto::DecryptBytes(uint8_t* bytes, uint32_t offset, uint32_t length, const String* password,
    uint32_t blockSize, EncryptionDataCopier* copier, int32_t streamKind)
{
    return CryptBlocks(bytes, offset, length, password, blockSize, copier, streamKind);
}

bool MobileHelperCrypto::EncryptBytes(uint8_t* bytes, uint32_t offset, uint32_t length, const String* password,
    uint32_t blockSize, EncryptionDataCopier* copier, int32_t streamKind)
{
    return CryptBlocks(bytes, offset, length, password, blockSize, copier, streamKind);
}

bool MobileHelperCrypto::DecryptInputStream(MemoryInputStream* stream, const String* password, uint32_t blockSize,
    EncryptionDataCopier* copier, int32_t streamKind)
{
    if (!stream)
        return false;
    // The contract above: the caller made the stream over bytes it may change.
    auto* bytes = const_cast<uint8_t*>(stream->GetBytes());
    return DecryptBytes(bytes, 0, stream->GetLength(), password, blockSize, copier, streamKind);
}

bool MobileHelperCrypto::DecryptData(
    MutableData* data, const String* password, uint32_t blockSize, EncryptionDataCopier* copier, int32_t streamKind)
{
    // Lengths are 32-bit from here on. Without the limit, 0x100000000 bytes would be cast to 0 and
    // reported as done.
    if (!data || data->Length() > 0xFFFFFFFFu)
        return false;
    return DecryptBytes(
        data->MutableBytes(), 0, static_cast<uint32_t>(data->Length()), password, blockSize, copier, streamKind);
}

bool MobileHelperCrypto::EncryptOutputStream(MemoryOutputStream* stream, const String* password, uint32_t blockSize,
    EncryptionDataCopier* copier, int32_t streamKind)
{
    if (!stream)
        return false;
    MutableData* data = stream->GetData();
    // Nothing written counts as success here, while EncryptData itself returns false for null
    // data.
    if (!data || data->IsEmpty())
        return true;
    return EncryptData(data, password, blockSize, copier, streamKind);
}

bool MobileHelperCrypto::EncryptData(
    MutableData* data, const String* password, uint32_t blockSize, EncryptionDataCopier* copier, int32_t streamKind)
{
    if (!data || data->Length() > 0xFFFFFFFFu)
        return false;
    if (data->IsEmpty())
        return true;
    return EncryptBytes(
        data->MutableBytes(), 0, static_cast<uint32_t>(data->Length()), password, blockSize, copier, streamKind);
}

} // namespace kelmo
