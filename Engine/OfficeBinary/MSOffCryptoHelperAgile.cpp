// Agile encryption (MS-OFFCRYPTO 2.3.4.10 to 2.3.4.15): AES-CBC under keys
// derived with SHA-1 or SHA-512, the package in 4096-byte segments, and the
// data-integrity HMAC.

#include "Engine/OfficeBinary/MSOffCryptoHelper.h"

#include "Engine/Base/Helpers/Base64Helper.h"
#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/Crypto/CryptoBuffer.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Crypto/PlatformCryptoHelper.h"
#include "Engine/OfficeBinary/DataSpaceMap.h"
#include "Engine/OfficeBinary/EncryptedPackageReader.h"
#include "Engine/OfficeBinary/EncryptionInfoAgile.h"
#include "Engine/OfficeBinary/OffCryptoLimits.h"
#include "Engine/OfficeBinary/OffCryptoPrivate.h"
#include "Platform/Crypto/AESCipher.h"
#include "Platform/Crypto/CryptoDigest.h"
#include "Platform/Crypto/SecureRandom.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <cstring>

namespace kelmo {

namespace {

// The block keys of MS-OFFCRYPTO 2.3.4.13 and 2.3.4.14.
constexpr uint8_t kBlockKeyVerifierHashInput[8] = { 0xfe, 0xa7, 0xd2, 0x76, 0x3b, 0x4b, 0x9e, 0x79 };
constexpr uint8_t kBlockKeyVerifierHashValue[8] = { 0xd7, 0xaa, 0x0f, 0x6d, 0x30, 0x61, 0x34, 0x4e };
constexpr uint8_t kBlockKeyEncryptedKeyValue[8] = { 0x14, 0x6e, 0x0b, 0xe7, 0xab, 0xac, 0xd0, 0xd6 };
constexpr uint8_t kBlockKeyIntegrityKey[8] = { 0x5f, 0xb2, 0xad, 0x01, 0x0c, 0xb9, 0xe1, 0xf6 };
constexpr uint8_t kBlockKeyIntegrityValue[8] = { 0xa0, 0x67, 0x7f, 0x02, 0xb2, 0x2c, 0x84, 0x33 };

constexpr uint32_t kAESBlock = 16;

// The spin of a password key (Hash(salt ‖ password), then spinCount
// rounds): the costly part, shared by every key derived from it.
RefPtr<MutableData> SpinPassword(
    const String* password, const uint8_t* salt, uint32_t saltSize, int32_t hashType, uint32_t spinCount)
{
    SecretBytes input(salt, salt + saltSize);
    SecretBytes passwordBytes = PasswordBytes(password);
    input.insert(input.end(), passwordBytes.begin(), passwordBytes.end());
    RefPtr<MutableData> hash = MobileHelper::HashAlgorithm(hashType, input.data(), static_cast<uint32_t>(input.size()));
    if (!hash || !PlatformCryptoHelper::HashIterations(hashType, hash->MutableBytes(), spinCount))
        return nullptr;
    return hash;
}

// Hash(H ‖ block key), filled with 0x36 bytes to keyBits/8 when the key is
// longer than the digest.
RefPtr<MutableData> KeyFromSpin(
    const Data& spin, const uint8_t* blockKey, uint32_t blockKeySize, int32_t hashType, uint32_t keyBits)
{
    std::vector<uint8_t> final(spin.Bytes(), spin.Bytes() + spin.Length());
    final.insert(final.end(), blockKey, blockKey + blockKeySize);
    RefPtr<MutableData> key = MobileHelper::HashAlgorithm(hashType, final.data(), static_cast<uint32_t>(final.size()));
    if (!key)
        return nullptr;
    uint32_t keyLength = keyBits / 8;
    uint32_t hashSize = static_cast<uint32_t>(spin.Length());
    if (keyLength > hashSize) {
        key->SetLength(keyLength);
        std::fill(key->MutableBytes() + hashSize, key->MutableBytes() + keyLength, 0x36);
    }
    return key;
}

// The password check over a spin already made.
bool CheckVerifier(const Data& spin, const uint8_t* iv, const Data& hashInput, const Data& hashValue, int32_t hashType,
    uint32_t hashSize, uint32_t keyBits)
{
    RefPtr<MutableData> key1 = KeyFromSpin(spin, kBlockKeyVerifierHashInput, 8, hashType, keyBits);
    RefPtr<MutableData> key2 = KeyFromSpin(spin, kBlockKeyVerifierHashValue, 8, hashType, keyBits);
    if (!key1 || !key2)
        return false;
    RefPtr<MutableData> verifier
        = MobileHelper::AESDecrypt(hashType, hashInput.Bytes(), 0, kAESBlock, key1->Bytes(), keyBits / 8, iv, false);
    if (!verifier)
        return false;
    RefPtr<MutableData> verifierHash = MobileHelper::HashAlgorithm(hashType, verifier->Bytes(), kAESBlock);
    uint32_t valueLength = static_cast<uint32_t>(offcrypto::RoundUp(hashSize, kAESBlock));
    RefPtr<MutableData> storedHash
        = MobileHelper::AESDecrypt(hashType, hashValue.Bytes(), 0, valueLength, key2->Bytes(), keyBits / 8, iv, false);
    return verifierHash && storedHash && std::memcmp(verifierHash->Bytes(), storedHash->Bytes(), hashSize) == 0;
}

// The parameters of one description, each checked before anything uses it.
struct AgileParameters {
    // keyData: the package key and its segments.
    std::vector<uint8_t> keyDataSalt;
    int32_t keyDataHashType = -1;
    uint32_t keyDataHashSize = 0;
    uint32_t keyDataKeyBits = 0;
    uint32_t blockSize = 0;
    // The password key encryptor.
    RefPtr<MutableData> salt;
    uint32_t saltSize = 0;
    int32_t hashType = -1;
    uint32_t hashSize = 0;
    uint32_t keyBits = 0;
    uint32_t spinCount = 0;
    RefPtr<MutableData> verifierHashInput;
    RefPtr<MutableData> verifierHashValue;
    RefPtr<MutableData> encryptedKeyValue;
};

bool IsAESInCBC(const EncryptionInfoAgile& info, bool encryptor)
{
    RefPtr<String> cipher = encryptor ? info.GetEncryptedKeyAttribute(KSTR("cipherAlgorithm"))
                                      : info.GetKeyDataAttribute(KSTR("cipherAlgorithm"));
    RefPtr<String> chaining = encryptor ? info.GetEncryptedKeyAttribute(KSTR("cipherChaining"))
                                        : info.GetKeyDataAttribute(KSTR("cipherChaining"));
    return (!cipher || cipher->Equals(u"AES")) && (!chaining || chaining->Equals(u"ChainingModeCBC"));
}

OffCryptoCheck ReadAgileParameters(const EncryptionInfoAgile& info, AgileParameters& p)
{
    if (!info.m_pXMLEncryptionDescriptor)
        return OffCryptoCheck::UnreadableEncryption;
    // Only a password key encryptor opens with a password.
    if (!info.GetXMLEncryptedKeyTag())
        return OffCryptoCheck::UnsupportedEncryption;
    if (!IsAESInCBC(info, false) || !IsAESInCBC(info, true))
        return OffCryptoCheck::UnsupportedEncryption;

    RefPtr<String> hashName = info.GetEncryptedKeyHashAlgorithm();
    p.hashType = MSOffCryptoHelper::GetAESTypeFromAESString(hashName.get());
    RefPtr<String> keyDataHashName = info.GetKeyDataAttribute(KSTR("hashAlgorithm"));
    p.keyDataHashType
        = keyDataHashName ? MSOffCryptoHelper::GetAESTypeFromAESString(keyDataHashName.get()) : p.hashType;
    if (p.hashType < 0 || p.keyDataHashType < 0)
        return OffCryptoCheck::UnsupportedEncryption;
    const OffCryptoCheck bad = OffCryptoCheck::UnreadableEncryption;
    // A count read leniently ("-1", "1e9", "0x10" as small numbers) would
    // end as a wrong password; only plain decimal digits are a count.
    p.spinCount = info.GetEncryptedKeySpinCount();
    if (RefPtr<String> spinCount = info.GetEncryptedKeyAttribute(KSTR("spinCount"));
        spinCount && !EncryptionInfoAgile::ParseDecimal(spinCount.get(), p.spinCount))
        return bad;
    if (p.spinCount > OffCryptoLimits::kMaxSpinCount)
        return OffCryptoCheck::UnsupportedEncryption;

    p.blockSize = info.GetKeyBlockSize();
    p.keyDataHashSize = info.GetKeyHashSize();
    p.keyDataKeyBits = info.GetKeyBits();
    if (p.blockSize != kAESBlock || info.GetEncryptedKeyNumber(KSTR("blockSize"), kAESBlock) != kAESBlock)
        return bad;
    if (p.keyDataHashSize != PlatformCryptoHelper::GetHashLength(p.keyDataHashType)
        || !offcrypto::IsAESKeyBits(p.keyDataKeyBits))
        return bad;
    uint32_t digest = PlatformCryptoHelper::GetHashLength(p.hashType);
    p.hashSize = info.GetEncryptedKeyNumber(KSTR("hashSize"), digest);
    p.keyBits = info.GetEncryptedKeyNumber(KSTR("keyBits"), p.keyDataKeyBits);
    if (p.hashSize != digest || !offcrypto::IsAESKeyBits(p.keyBits))
        return bad;

    RefPtr<MutableData> keyDataSalt = info.GetKeyDataSaltValue();
    uint32_t keyDataSaltSize = info.GetKeySaltSize();
    if (!keyDataSalt || keyDataSalt->Length() != keyDataSaltSize || keyDataSaltSize == 0
        || keyDataSaltSize > OffCryptoLimits::kMaxSaltSize)
        return bad;
    p.keyDataSalt = keyDataSalt->Vector();
    p.salt = info.GetEncryptedKeySaltValue(p.saltSize);
    if (!p.salt || p.salt->Length() != p.saltSize || p.saltSize == 0 || p.saltSize > OffCryptoLimits::kMaxSaltSize)
        return bad;

    p.verifierHashInput = info.GetEncryptedKeyEncryptedVerifierHashInput();
    p.verifierHashValue = info.GetEncryptedKeyEncryptedVerifierHashValue();
    p.encryptedKeyValue = info.GetEncryptedKeyEncryptedKeyValue();
    if (!p.verifierHashInput || p.verifierHashInput->Length() < kAESBlock || !p.verifierHashValue
        || p.verifierHashValue->Length() < offcrypto::RoundUp(p.hashSize, kAESBlock) || !p.encryptedKeyValue
        || p.encryptedKeyValue->Length() < offcrypto::RoundUp(p.keyDataKeyBits / 8, kAESBlock))
        return bad;
    return OffCryptoCheck::PasswordNeeded;
}

// The IV of package segment i, or of an integrity value.
RefPtr<MutableData> KeyDataIV(const AgileParameters& p, const uint8_t* blockKey, uint32_t blockKeySize)
{
    return MSOffCryptoHelper::GetAgileIV(
        p.keyDataSalt.data(), static_cast<uint32_t>(p.keyDataSalt.size()), blockKey, blockKeySize, p.keyDataHashType);
}

RefPtr<MutableData> PasswordSpin(const AgileParameters& p, const String* password)
{
    return SpinPassword(password, p.salt->Bytes(), p.saltSize, p.hashType, p.spinCount);
}

RefPtr<MutableData> EncryptorIV(const AgileParameters& p)
{
    return MSOffCryptoHelper::GetAgileIV(p.salt->Bytes(), p.saltSize, nullptr, 0, p.hashType);
}

bool CheckAgilePassword(const AgileParameters& p, const Data& spin)
{
    RefPtr<MutableData> iv = EncryptorIV(p);
    return iv
        && CheckVerifier(
            spin, iv->Bytes(), *p.verifierHashInput, *p.verifierHashValue, p.hashType, p.hashSize, p.keyBits);
}

// The parameters and the spun password when the description is sound and
// the password opens it; null otherwise.
RefPtr<MutableData> CheckedPasswordSpin(const EncryptionInfoAgile& info, AgileParameters& p, const String* password)
{
    if (ReadAgileParameters(info, p) != OffCryptoCheck::PasswordNeeded)
        return nullptr;
    RefPtr<MutableData> spin = PasswordSpin(p, password);
    if (!spin || !CheckAgilePassword(p, *spin))
        return nullptr;
    return spin;
}

RefPtr<MutableData> PackageKey(const AgileParameters& p, const Data& spin)
{
    RefPtr<MutableData> key = KeyFromSpin(spin, kBlockKeyEncryptedKeyValue, 8, p.hashType, p.keyBits);
    RefPtr<MutableData> iv = EncryptorIV(p);
    if (!key || !iv)
        return nullptr;
    uint32_t length = p.keyDataKeyBits / 8;
    RefPtr<MutableData> packageKey = MobileHelper::AESDecrypt(p.hashType, p.encryptedKeyValue->Bytes(), 0,
        static_cast<uint32_t>(offcrypto::RoundUp(length, kAESBlock)), key->Bytes(), p.keyBits / 8, iv->Bytes(), false);
    if (!packageKey)
        return nullptr;
    packageKey->SetLength(length);
    return packageKey;
}

// The encrypted stream: the one the data-space map names, or
// "\EncryptedPackage" when the file has no data-space map (writers leave
// the map out as often as not). Null when a map is there but is not the
// single-entry, single-transform map of an encrypted package (longer
// lists are refused before they are read).
RefPtr<String> LocateEncryptedStream(const CompoundFile& file)
{
    uint32_t length = 0;
    const uint8_t* map = offcrypto::StreamBytes(file, MSOffCryptoHelper::DataSpaceMapPath(), length);
    if (!map)
        return String::Create(MSOffCryptoHelper::EncryptedPackagePath()->View());
    try {
        Ref<DataSpaceMap> dataSpaceMap = DataSpaceMap::Create();
        Ref<MemoryInputStream> stream = MemoryInputStream::Create(map, length);
        if (!dataSpaceMap->ReadFromStream(*stream, 1) || dataSpaceMap->EntryCount != 1
            || dataSpaceMap->MapEntries->Count() != 1)
            return nullptr;
        DataSpaceMapEntry* entry = dataSpaceMap->MapEntries->At<DataSpaceMapEntry>(0);
        if (!entry || entry->ReferenceComponentCount != 1 || entry->ReferenceComponents->Count() != 1)
            return nullptr;
        DataSpaceReferenceComponent* component = entry->ReferenceComponents->At<DataSpaceReferenceComponent>(0);
        if (!component)
            return nullptr;
        std::u16string definitionPath(MSOffCryptoHelper::DataSpaceInfoPath()->View());
        definitionPath += u'\\';
        definitionPath += entry->DataSpaceName->m_units;
        Ref<String> definitionName = String::Create(std::move(definitionPath));
        const uint8_t* definitionBytes = offcrypto::StreamBytes(file, definitionName.get(), length);
        if (!definitionBytes)
            return nullptr;
        Ref<DataSpaceDefinition> definition = DataSpaceDefinition::Create();
        Ref<MemoryInputStream> definitionStream = MemoryInputStream::Create(definitionBytes, length);
        if (!definition->ReadFromStream(*definitionStream, 1) || definition->TransformReferenceCount != 1
            || definition->TransformReferences->Count() != 1)
            return nullptr;
        return String::Create(u"\\" + component->ReferenceComponent->m_units);
    } catch (const EngineException& e) {
        if (e.Name() != EngineException::kReadError)
            throw;
        return nullptr;
    }
}

DigestAlgorithm DigestOf(int32_t hashType)
{
    return hashType == PlatformCryptoHelper::kHashTypeSHA512 ? DigestAlgorithm::SHA512 : DigestAlgorithm::SHA1;
}

// AES-CBC over count bytes (a multiple of 16) in 4096-byte segments, each
// from its own IV, into output (which may be input); the first segment has
// the number firstSegment. The contexts serve every segment; nothing is
// allocated per segment.
bool CryptSegments(AESCBCContext& cipher, DigestContext& digest, const AgileParameters& p, const uint8_t* input,
    uint32_t count, uint64_t firstSegment, uint8_t* output)
{
    if (!cipher.IsReady())
        return false;
    uint8_t hash[kMaxDigestLength];
    uint64_t segment = firstSegment;
    for (uint32_t offset = 0; offset < count; offset += MSOffCryptoHelper::kAgileSegmentLength, ++segment) {
        // Segment numbers are 32 bits: a package stream is below 4 GiB.
        if (segment > UINT32_MAX)
            return false;
        uint32_t piece = std::min(count - offset, MSOffCryptoHelper::kAgileSegmentLength);
        // The IV: the first 16 bytes of Hash(keyData salt ‖ segment index).
        uint8_t blockKey[4];
        LittleEndian::StoreU32(blockKey, static_cast<uint32_t>(segment));
        if (!digest.Update(p.keyDataSalt.data(), p.keyDataSalt.size()) || !digest.Update(blockKey, 4)
            || !digest.Finish(hash) || !cipher.Crypt(hash, input + offset, piece, output + offset))
            return false;
    }
    return true;
}

bool CryptSegments(
    bool encrypt, const AgileParameters& p, const uint8_t* key, const uint8_t* input, uint32_t count, uint8_t* output)
{
    AESCBCContext cipher(encrypt, key, p.keyDataKeyBits / 8);
    DigestContext digest(DigestOf(p.keyDataHashType));
    return CryptSegments(cipher, digest, p, input, count, 0, output);
}

// AES-CBC of bytes padded with zeros to whole blocks, as Base64 text.
RefPtr<String> EncryptIntegrityValue(
    const AgileParameters& p, const uint8_t* key, const uint8_t* bytes, uint32_t count, const uint8_t* blockKey)
{
    std::vector<uint8_t> padded(offcrypto::RoundUp(count, p.blockSize), 0);
    std::copy(bytes, bytes + count, padded.begin());
    RefPtr<MutableData> iv = KeyDataIV(p, blockKey, 8);
    if (!iv)
        return nullptr;
    RefPtr<MutableData> cipher = MobileHelper::AESEncrypt(p.keyDataHashType, padded.data(), 0,
        static_cast<uint32_t>(padded.size()), key, p.keyDataKeyBits / 8, iv->Bytes(), false);
    if (!cipher)
        return nullptr;
    return Base64Helper::newEncodeBase64_(cipher->Bytes(), static_cast<uint32_t>(cipher->Length()));
}

// An integrity value decrypted with the package key: hashSize bytes at the
// start of the buffer; null when absent, not Base64 or too short.
RefPtr<MutableData> DecryptIntegrityValue(
    const AgileParameters& p, const uint8_t* key, const String* text, const uint8_t* blockKey)
{
    if (!text)
        return nullptr;
    uint32_t count = 0;
    RefPtr<MutableData> cipher = Base64Helper::DecodeBase64(text, count);
    uint32_t needed = static_cast<uint32_t>(offcrypto::RoundUp(p.keyDataHashSize, kAESBlock));
    RefPtr<MutableData> iv = KeyDataIV(p, blockKey, 8);
    if (!cipher || cipher->Length() < needed || !iv)
        return nullptr;
    return MobileHelper::AESDecrypt(
        p.keyDataHashType, cipher->Bytes(), 0, needed, key, p.keyDataKeyBits / 8, iv->Bytes(), false);
}

// The data-integrity values stored in the description, decrypted: the HMAC
// key and the HMAC expected of the whole encrypted stream (size field
// included). A description without them cannot show its package was not
// altered, and is refused too.
struct StoredIntegrity {
    RefPtr<MutableData> hmacKey;
    RefPtr<MutableData> expected;

    bool Read(const EncryptionInfoAgile& info, const AgileParameters& p, const uint8_t* key)
    {
        RefPtr<String> keyText = info.GetDataIntegrityAttribute(KSTR("encryptedHmacKey"));
        RefPtr<String> valueText = info.GetDataIntegrityAttribute(KSTR("encryptedHmacValue"));
        hmacKey = DecryptIntegrityValue(p, key, keyText.get(), kBlockKeyIntegrityKey);
        expected = DecryptIntegrityValue(p, key, valueText.get(), kBlockKeyIntegrityValue);
        return hmacKey && expected;
    }

    // Whether the HMAC finished from context is the expected one.
    bool Holds(const AgileParameters& p, HMACContext& context) const
    {
        uint8_t mac[kMaxDigestLength];
        if (context.Length() != p.keyDataHashSize || !context.Finish(mac))
            return false;
        uint8_t difference = 0;
        for (uint32_t i = 0; i < p.keyDataHashSize; ++i)
            difference |= mac[i] ^ expected->Bytes()[i];
        return difference == 0;
    }
};

// AES-CBC of bytes padded with zeros to whole blocks under a key made from
// the password spin and a block key, as Base64 text.
RefPtr<String> EncryptWithPasswordKey(const AgileParameters& p, const Data& spin, const uint8_t* iv,
    const uint8_t* blockKey, const uint8_t* bytes, uint32_t count)
{
    RefPtr<MutableData> key = KeyFromSpin(spin, blockKey, 8, p.hashType, p.keyBits);
    if (!key)
        return nullptr;
    SecretBytes padded(offcrypto::RoundUp(count, kAESBlock), 0);
    std::copy(bytes, bytes + count, padded.begin());
    RefPtr<MutableData> cipher = MobileHelper::AESEncrypt(
        p.hashType, padded.data(), 0, static_cast<uint32_t>(padded.size()), key->Bytes(), p.keyBits / 8, iv, false);
    if (!cipher)
        return nullptr;
    return Base64Helper::newEncodeBase64_(cipher->Bytes(), static_cast<uint32_t>(cipher->Length()));
}

// New secrets for a save under the scheme read: a keyData salt, a password
// salt, a verifier and a package key, all from the secure random source,
// written into info (the cipher, hashes, key sizes, block size and spin
// count stay as they were). p takes the new values; the new package key is
// handed back. Null when the random source or a cipher fails.
RefPtr<MutableData> RenewAgileSecrets(EncryptionInfoAgile& info, AgileParameters& p, const String* password)
{
    std::vector<uint8_t> keyDataSalt(p.keyDataSalt.size());
    Ref<MutableData> salt = NewCryptoBuffer(p.saltSize);
    SecretBytes verifier(kAESBlock);
    Ref<MutableData> packageKey = NewCryptoBuffer(p.keyDataKeyBits / 8);
    if (!SecureRandomBytes(keyDataSalt.data(), keyDataSalt.size())
        || !SecureRandomBytes(salt->MutableBytes(), salt->Length())
        || !SecureRandomBytes(verifier.data(), verifier.size())
        || !SecureRandomBytes(packageKey->MutableBytes(), packageKey->Length()))
        return nullptr;
    p.keyDataSalt = std::move(keyDataSalt);
    p.salt = salt;
    RefPtr<MutableData> spin = PasswordSpin(p, password);
    RefPtr<MutableData> iv = EncryptorIV(p);
    RefPtr<MutableData> verifierHash = MobileHelper::HashAlgorithm(p.hashType, verifier.data(), kAESBlock);
    if (!spin || !iv || !verifierHash)
        return nullptr;
    RefPtr<String> hashInput
        = EncryptWithPasswordKey(p, *spin, iv->Bytes(), kBlockKeyVerifierHashInput, verifier.data(), kAESBlock);
    RefPtr<String> hashValue
        = EncryptWithPasswordKey(p, *spin, iv->Bytes(), kBlockKeyVerifierHashValue, verifierHash->Bytes(), p.hashSize);
    RefPtr<String> keyValue = EncryptWithPasswordKey(p, *spin, iv->Bytes(), kBlockKeyEncryptedKeyValue,
        packageKey->Bytes(), static_cast<uint32_t>(packageKey->Length()));
    if (!hashInput || !hashValue || !keyValue)
        return nullptr;
    Ref<String> keyDataSaltText
        = Base64Helper::newEncodeBase64_(p.keyDataSalt.data(), static_cast<uint32_t>(p.keyDataSalt.size()));
    Ref<String> saltText = Base64Helper::newEncodeBase64_(salt->Bytes(), p.saltSize);
    if (!info.SetKeyDataAttribute(KSTR("saltValue"), keyDataSaltText.get())
        || !info.SetEncryptedKeyAttribute(KSTR("saltValue"), saltText.get())
        || !info.SetEncryptedKeyAttribute(KSTR("encryptedVerifierHashInput"), hashInput.get())
        || !info.SetEncryptedKeyAttribute(KSTR("encryptedVerifierHashValue"), hashValue.get())
        || !info.SetEncryptedKeyAttribute(KSTR("encryptedKeyValue"), keyValue.get()))
        return nullptr;
    return RefPtr<MutableData>(std::move(packageKey));
}

// info with new integrity values for the encrypted stream given, written
// out; null when the description has no dataIntegrity element or the
// platform fails.
RefPtr<Data> DescriptionWithIntegrity(
    EncryptionInfoAgile& info, const AgileParameters& p, const uint8_t* key, const uint8_t* stream, uint32_t length)
{
    std::vector<uint8_t> salt(p.keyDataHashSize);
    if (!SecureRandomBytes(salt.data(), salt.size()))
        return nullptr;
    RefPtr<MutableData> hmac = MobileHelper::HMAC(stream, length, salt.data(), p.keyDataHashSize, p.keyDataHashType);
    if (!hmac)
        return nullptr;
    RefPtr<String> hmacKey = EncryptIntegrityValue(p, key, salt.data(), p.keyDataHashSize, kBlockKeyIntegrityKey);
    RefPtr<String> hmacValue
        = EncryptIntegrityValue(p, key, hmac->Bytes(), static_cast<uint32_t>(hmac->Length()), kBlockKeyIntegrityValue);
    if (!hmacKey || !hmacValue || !info.SetEncryptedHmac(hmacKey.get(), hmacValue.get()))
        return nullptr;
    Ref<MemoryOutputStream> output = MemoryOutputStream::Create(4096);
    if (!info.WriteToStream(*output))
        return nullptr;
    RefPtr<MutableData> bytes = output->TakeData();
    return RefPtr<Data>(std::move(bytes));
}

} // namespace

RefPtr<MutableData> MSOffCryptoHelper::GenerateEncryptionKeyAgile(const String* password, const uint8_t* salt,
    uint32_t saltSize, const uint8_t* blockKey, uint32_t blockKeySize, int32_t hashType, uint32_t spinCount,
    uint32_t hashSize, uint32_t keyBits)
{
    uint32_t digest = PlatformCryptoHelper::GetHashLength(hashType);
    if (digest == 0 || hashSize != digest || spinCount > OffCryptoLimits::kMaxSpinCount
        || !offcrypto::IsAESKeyBits(keyBits) || (!salt && saltSize) || (!blockKey && blockKeySize))
        return nullptr;
    RefPtr<MutableData> spin = SpinPassword(password, salt, saltSize, hashType, spinCount);
    return spin ? KeyFromSpin(*spin, blockKey, blockKeySize, hashType, keyBits) : nullptr;
}

RefPtr<MutableData> MSOffCryptoHelper::GetAgileIV(
    const uint8_t* salt, uint32_t saltSize, const uint8_t* blockKey, uint32_t blockKeySize, int32_t hashType)
{
    if ((!salt && saltSize) || (!blockKey && blockKeySize))
        return nullptr;
    Ref<MutableData> iv = NewCryptoBuffer(kAESBlock);
    if (!blockKey) {
        std::fill(iv->MutableBytes(), iv->MutableBytes() + kAESBlock, 0x36);
        std::copy(salt, salt + std::min(saltSize, kAESBlock), iv->MutableBytes());
        return iv;
    }
    std::vector<uint8_t> input(salt, salt + saltSize);
    input.insert(input.end(), blockKey, blockKey + blockKeySize);
    RefPtr<MutableData> hash = MobileHelper::HashAlgorithm(hashType, input.data(), static_cast<uint32_t>(input.size()));
    if (!hash)
        return nullptr;
    std::copy(hash->Bytes(), hash->Bytes() + kAESBlock, iv->MutableBytes());
    return iv;
}

bool MSOffCryptoHelper::CheckPasswordAgile(const String* password, const Data* salt, uint32_t saltSize,
    const Data* encryptedVerifierHashInput, const Data* encryptedVerifierHashValue, int32_t hashType,
    uint32_t spinCount, uint32_t hashSize, uint32_t keyBits)
{
    uint32_t digest = PlatformCryptoHelper::GetHashLength(hashType);
    if (digest == 0 || hashSize != digest || spinCount > OffCryptoLimits::kMaxSpinCount
        || !offcrypto::IsAESKeyBits(keyBits) || !salt || saltSize == 0 || salt->Length() < saltSize
        || !encryptedVerifierHashInput || encryptedVerifierHashInput->Length() < kAESBlock
        || !encryptedVerifierHashValue
        || encryptedVerifierHashValue->Length() < offcrypto::RoundUp(hashSize, kAESBlock))
        return false;
    // One spin serves both keys: they differ only in their block keys.
    RefPtr<MutableData> iv = GetAgileIV(salt->Bytes(), saltSize, nullptr, 0, hashType);
    RefPtr<MutableData> spin = SpinPassword(password, salt->Bytes(), saltSize, hashType, spinCount);
    return iv && spin
        && CheckVerifier(
            *spin, iv->Bytes(), *encryptedVerifierHashInput, *encryptedVerifierHashValue, hashType, hashSize, keyBits);
}

namespace offcrypto {

OffCryptoCheck ValidateAgile(const EncryptionInfoAgile& info)
{
    AgileParameters p;
    return ReadAgileParameters(info, p);
}

OffCryptoCheck CheckAgile(const EncryptionInfoAgile& info, const String* password)
{
    AgileParameters p;
    OffCryptoCheck valid = ReadAgileParameters(info, p);
    if (valid != OffCryptoCheck::PasswordNeeded)
        return valid;
    RefPtr<MutableData> spin = PasswordSpin(p, password);
    return spin && CheckAgilePassword(p, *spin) ? OffCryptoCheck::PasswordCorrect : OffCryptoCheck::WrongPassword;
}

} // namespace offcrypto

RefPtr<MutableData> MSOffCryptoHelper::GetDecryptedPasswordKeyEncryptor(
    const EncryptionInfoAgile& info, const String* password)
{
    AgileParameters p;
    if (ReadAgileParameters(info, p) != OffCryptoCheck::PasswordNeeded)
        return nullptr;
    RefPtr<MutableData> spin = PasswordSpin(p, password);
    return spin ? PackageKey(p, *spin) : nullptr;
}

namespace offcrypto {

namespace {

// What opening a package needs: the checked parameters, the package key
// (from one spin that also checked the password), the encrypted stream and
// its stored integrity values.
struct OpenedAgile {
    AgileParameters p;
    RefPtr<MutableData> key;
    RefPtr<String> path;
    StoredIntegrity integrity;
};

// check: why the package cannot be read (DamagedPackage once the password
// holds); false then.
bool OpenAgile(const EncryptionInfoAgile& info, const CompoundFile& file, const String* password, OpenedAgile& o,
    OffCryptoCheck& check)
{
    check = ReadAgileParameters(info, o.p);
    if (check != OffCryptoCheck::PasswordNeeded)
        return false;
    // One spin serves the password check and the package key.
    RefPtr<MutableData> spin = PasswordSpin(o.p, password);
    if (!spin || !CheckAgilePassword(o.p, *spin)) {
        check = OffCryptoCheck::WrongPassword;
        return false;
    }
    check = OffCryptoCheck::DamagedPackage;
    o.path = LocateEncryptedStream(file);
    o.key = PackageKey(o.p, *spin);
    return o.path && o.key && o.integrity.Read(info, o.p, o.key->Bytes());
}

// One read of the encrypted stream: with checkIntegrity the HMAC over every
// byte, with a target the package decrypted into it. True when the stream
// was read whole, its size fits and (checked) its HMAC is the stored one.
bool ReadAgileStream(
    const CompoundFile& file, OpenedAgile& o, PlainTarget* target, bool checkIntegrity, PackageRead& outcome)
{
    AESCBCContext cipher(false, o.key->Bytes(), o.p.keyDataKeyBits / 8);
    DigestContext digest(DigestOf(o.p.keyDataHashType));
    CryptUnits crypt;
    if (target)
        crypt = [&](const uint8_t* input, uint32_t count, uint64_t at, uint8_t* output) {
            return CryptSegments(
                cipher, digest, o.p, input, count, at / MSOffCryptoHelper::kAgileSegmentLength, output);
        };
    HMACContext hmac(DigestOf(o.p.keyDataHashType), o.integrity.hmacKey->Bytes(), o.p.keyDataHashSize);
    EncryptedPackageReader reader(MSOffCryptoHelper::kAgileSegmentLength, std::move(crypt));
    outcome = reader.Read(file, o.path.get(), checkIntegrity ? &hmac : nullptr, target);
    return outcome == PackageRead::Done && (!checkIntegrity || o.integrity.Holds(o.p, hmac));
}

} // namespace

RefPtr<Data> DecryptAgile(
    const EncryptionInfoAgile& info, const CompoundFile& file, const String* password, OffCryptoCheck& check)
{
    OpenedAgile o;
    if (!OpenAgile(info, file, password, o, check))
        return nullptr;
    // One pass: the HMAC over each piece as it is decrypted; the block is
    // wiped and freed unless the HMAC holds at the end.
    PlainBlockTarget target;
    PackageRead outcome;
    if (!ReadAgileStream(file, o, &target, true, outcome))
        return nullptr;
    check = OffCryptoCheck::PasswordCorrect;
    return target.Take();
}

bool DecryptAgileInPieces(const EncryptionInfoAgile& info, const CompoundFile& file, const String* password,
    const MSOffCryptoHelper::PackageSink& sink, bool checkFirst, OffCryptoCheck& check)
{
    OpenedAgile o;
    if (!OpenAgile(info, file, password, o, check))
        return false;
    PackageRead outcome;
    if (checkFirst && !ReadAgileStream(file, o, nullptr, true, outcome))
        return false;
    PlainSinkTarget target(sink);
    if (!ReadAgileStream(file, o, &target, !checkFirst, outcome)) {
        if (outcome == PackageRead::TargetRefused)
            check = OffCryptoCheck::PasswordCorrect;
        return false;
    }
    check = OffCryptoCheck::PasswordCorrect;
    return true;
}

} // namespace offcrypto

bool MSOffCryptoHelper::SetDecryptedDataAgile(
    const EncryptionInfoAgile& info, CompoundFile& file, const Data* package, const String* password)
{
    if (!package || package->Length() == 0 || package->Length() > 0xFFFFFFFFu - 8 - kAESBlock)
        return false;
    AgileParameters p;
    // The kept description was made for one password: another would give a
    // package that nothing opens.
    if (!CheckedPasswordSpin(info, p, password))
        return false;
    RefPtr<String> path = LocateEncryptedStream(file);
    uint32_t length = 0;
    if (!path || !offcrypto::StreamBytes(file, path.get(), length))
        return false;
    // Each save draws its own salts, verifier and package key: a key or IV
    // reused across saved versions would let one version help decrypt
    // another.
    RefPtr<EncryptionInfoBase> fresh = ReadEncryptionInfoFromCompoundFile(file);
    if (!fresh || !fresh->IsAgile())
        return false;
    auto& description = static_cast<EncryptionInfoAgile&>(*fresh);
    RefPtr<MutableData> key = RenewAgileSecrets(description, p, password);
    if (!key)
        return false;
    uint32_t packageSize = static_cast<uint32_t>(package->Length());
    uint32_t padded = static_cast<uint32_t>(offcrypto::RoundUp(packageSize, p.blockSize));
    std::vector<uint8_t> plain(padded, 0);
    std::copy(package->Bytes(), package->Bytes() + packageSize, plain.begin());
    std::vector<uint8_t> stream;
    stream.reserve(size_t(padded) + 8);
    LittleEndian::AppendU32(stream, packageSize);
    LittleEndian::AppendU32(stream, 0);
    stream.resize(size_t(padded) + 8);
    if (!CryptSegments(true, p, key->Bytes(), plain.data(), padded, stream.data() + 8))
        return false;
    // A package is never stored without integrity values that match it.
    RefPtr<Data> written
        = DescriptionWithIntegrity(description, p, key->Bytes(), stream.data(), static_cast<uint32_t>(stream.size()));
    if (!written)
        return false;
    return offcrypto::ReplaceStream(file, path.get(), Data::Create(std::move(stream)))
        && offcrypto::ReplaceStream(file, EncryptionInfoPath(), Ref<Data>(*written));
}

bool MSOffCryptoHelper::SetHmac(CompoundFile& file, const String* password)
{
    RefPtr<EncryptionInfoBase> base = ReadEncryptionInfoFromCompoundFile(file);
    if (!base || !base->IsAgile())
        return false;
    auto& info = static_cast<EncryptionInfoAgile&>(*base);
    AgileParameters p;
    RefPtr<MutableData> spin = CheckedPasswordSpin(info, p, password);
    if (!spin)
        return false;
    RefPtr<String> path = LocateEncryptedStream(file);
    uint32_t length = 0;
    const uint8_t* stream = path ? offcrypto::StreamBytes(file, path.get(), length) : nullptr;
    RefPtr<MutableData> key = PackageKey(p, *spin);
    if (!stream || !key)
        return false;
    RefPtr<Data> description = DescriptionWithIntegrity(info, p, key->Bytes(), stream, length);
    return description && offcrypto::ReplaceStream(file, EncryptionInfoPath(), Ref<Data>(*description));
}

} // namespace kelmo
