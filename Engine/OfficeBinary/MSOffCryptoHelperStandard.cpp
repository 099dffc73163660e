// ECB-mode AES of ECMA-376 Standard encryption (MS-OFFCRYPTO 2.3.4.5 to
// 2.3.4.9).

#include "Engine/OfficeBinary/MSOffCryptoHelper.h"

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/Crypto/CryptoBuffer.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Crypto/PlatformCryptoHelper.h"
#include "Engine/OfficeBinary/EncryptedPackageReader.h"
#include "Engine/OfficeBinary/EncryptionInfoStandard.h"
#include "Engine/OfficeBinary/OffCryptoPrivate.h"
#include "Platform/Crypto/AESCipher.h"
#include "Platform/Crypto/SecureRandom.h"

#include <algorithm>
#include <cstring>

namespace kelmo {

namespace {

constexpr uint32_t kStandardSaltSize = 16;

} // namespace

namespace offcrypto {

// Parameters that later steps rely on; Standard encryption of OOXML is AES
// with SHA-1.
OffCryptoCheck ValidateStandard(const EncryptionInfoStandard& info)
{
    const EncryptionHeader& header = info.EncryptionHeader_;
    const EncryptionVerifier& verifier = info.EncryptionVerifier_;
    if (header.AlgID == EncryptionHeader::kAlgIDRC4
        || (header.AlgIDHash != 0 && header.AlgIDHash != EncryptionHeader::kAlgIDHashSHA1))
        return OffCryptoCheck::UnsupportedEncryption;
    if (!offcrypto::IsAESKeyBits(MSOffCryptoHelper::GetKeyBits(&info)) || verifier.SaltSize != kStandardSaltSize
        || verifier.Salt.size() != kStandardSaltSize || verifier.EncryptedVerifier.size() != 16
        || verifier.EncryptedVerifierHash.size() != 32)
        return OffCryptoCheck::UnreadableEncryption;
    return OffCryptoCheck::PasswordNeeded;
}

} // namespace offcrypto

RefPtr<MutableData> MSOffCryptoHelper::GenerateEncryptionKeyStandard(
    const String* password, const uint8_t* salt, uint32_t saltSize)
{
    if (!salt && saltSize)
        return nullptr;
    SecretBytes input(salt, salt + saltSize);
    SecretBytes passwordBytes = PasswordBytes(password);
    input.insert(input.end(), passwordBytes.begin(), passwordBytes.end());
    RefPtr<MutableData> hash = MobileHelper::SHA1(input.data(), static_cast<uint32_t>(input.size()));
    if (!hash
        || !PlatformCryptoHelper::HashIterations(
            PlatformCryptoHelper::kHashTypeSHA1, hash->MutableBytes(), kStandardSpinCount))
        return nullptr;
    uint8_t final[24] = {};
    std::memcpy(final, hash->Bytes(), 20); // block 0 follows as four zero bytes
    RefPtr<MutableData> hfinal = MobileHelper::SHA1(final, 24);
    if (!hfinal)
        return nullptr;
    uint8_t pad[64];
    Ref<MutableData> key = NewCryptoBuffer(40);
    for (int half = 0; half < 2; ++half) {
        std::memset(pad, half == 0 ? 0x36 : 0x5C, sizeof pad);
        for (int i = 0; i < 20; ++i)
            pad[i] ^= hfinal->Bytes()[i];
        RefPtr<MutableData> x = MobileHelper::SHA1(pad, sizeof pad);
        if (!x)
            return nullptr;
        std::memcpy(key->MutableBytes() + 20 * half, x->Bytes(), 20);
    }
    return key;
}

namespace {

// Whether key opens the verifier: its SHA-1 must be the decrypted verifier
// hash.
bool KeyOpensVerifier(
    const MutableData& key, const Data& encryptedVerifier, const Data& encryptedVerifierHash, uint32_t keyBits)
{
    uint32_t keyLength = keyBits / 8;
    RefPtr<MutableData> verifier
        = MobileHelper::AESDecrypt(0, encryptedVerifier.Bytes(), 0, 16, key.Bytes(), keyLength, nullptr, true);
    RefPtr<MutableData> verifierHash
        = MobileHelper::AESDecrypt(0, encryptedVerifierHash.Bytes(), 0, 32, key.Bytes(), keyLength, nullptr, true);
    if (!verifier || !verifierHash)
        return false;
    RefPtr<MutableData> hash = MobileHelper::SHA1(verifier->Bytes(), 16);
    return hash && std::memcmp(hash->Bytes(), verifierHash->Bytes(), 20) == 0;
}

// CheckPasswordStandard, with the key it derived when the password is right.
RefPtr<MutableData> CheckedStandardKey(const String* password, const Data* salt, uint32_t saltSize,
    const Data* encryptedVerifier, const Data* encryptedVerifierHash, uint32_t keyBits)
{
    if (!salt || salt->Length() < saltSize || !encryptedVerifier || encryptedVerifier->Length() < 16
        || !encryptedVerifierHash || encryptedVerifierHash->Length() < 32 || !offcrypto::IsAESKeyBits(keyBits))
        return nullptr;
    RefPtr<MutableData> key = MSOffCryptoHelper::GenerateEncryptionKeyStandard(password, salt->Bytes(), saltSize);
    if (!key || !KeyOpensVerifier(*key, *encryptedVerifier, *encryptedVerifierHash, keyBits))
        return nullptr;
    return key;
}

} // namespace

bool MSOffCryptoHelper::CheckPasswordStandard(const String* password, int32_t, const Data* salt, uint32_t saltSize,
    const Data* encryptedVerifier, const Data* encryptedVerifierHash, uint32_t keyBits)
{
    return CheckedStandardKey(password, salt, saltSize, encryptedVerifier, encryptedVerifierHash, keyBits) != nullptr;
}

namespace offcrypto {

OffCryptoCheck CheckStandard(const EncryptionInfoStandard& info, const String* password, RefPtr<MutableData>* key)
{
    OffCryptoCheck valid = ValidateStandard(info);
    if (valid != OffCryptoCheck::PasswordNeeded)
        return valid;
    uint32_t saltSize = 0;
    RefPtr<MutableData> salt = info.GetEncryptedKeySaltValue(saltSize);
    RefPtr<MutableData> verifier = info.GetEncryptedKeyEncryptedVerifierHashInput();
    RefPtr<MutableData> verifierHash = info.GetEncryptedKeyEncryptedVerifierHashValue();
    RefPtr<MutableData> checked = CheckedStandardKey(
        password, salt.get(), saltSize, verifier.get(), verifierHash.get(), MSOffCryptoHelper::GetKeyBits(&info));
    if (!checked)
        return OffCryptoCheck::WrongPassword;
    if (key)
        *key = std::move(checked);
    return OffCryptoCheck::PasswordCorrect;
}

} // namespace offcrypto

namespace offcrypto {

namespace {

// Decrypts the package of a Standard file into target; check as
// DecryptStandard's.
bool ReadStandardPackage(const EncryptionInfoStandard& info, const CompoundFile& file, const String* password,
    PlainTarget& target, OffCryptoCheck& check)
{
    // The check's key is the package key: one derivation serves both.
    RefPtr<MutableData> key;
    check = CheckStandard(info, password, &key);
    if (check != OffCryptoCheck::PasswordCorrect)
        return false;
    check = OffCryptoCheck::DamagedPackage;
    if (!key)
        return false;
    // Nothing else guards a Standard package: the reader checks the stored
    // size (a size cut short would hand back a cut package) before it
    // decrypts a byte. ECB: any run of whole blocks is a unit.
    uint32_t keyLength = MSOffCryptoHelper::GetKeyBits(&info) / 8;
    EncryptedPackageReader reader(4096, [&](const uint8_t* input, uint32_t count, uint64_t, uint8_t* output) {
        return AESCipher::Decrypt(AESMode::ECB, key->Bytes(), keyLength, nullptr, input, count, output);
    });
    PackageRead outcome = reader.Read(file, MSOffCryptoHelper::EncryptedPackagePath(), nullptr, &target);
    if (outcome == PackageRead::TargetRefused)
        check = OffCryptoCheck::PasswordCorrect;
    if (outcome != PackageRead::Done)
        return false;
    check = OffCryptoCheck::PasswordCorrect;
    return true;
}

} // namespace

RefPtr<Data> DecryptStandard(
    const EncryptionInfoStandard& info, const CompoundFile& file, const String* password, OffCryptoCheck& check)
{
    PlainBlockTarget target;
    if (!ReadStandardPackage(info, file, password, target, check))
        return nullptr;
    return target.Take();
}

bool DecryptStandardInPieces(const EncryptionInfoStandard& info, const CompoundFile& file, const String* password,
    const MSOffCryptoHelper::PackageSink& sink, OffCryptoCheck& check)
{
    PlainSinkTarget target(sink);
    return ReadStandardPackage(info, file, password, target, check);
}

} // namespace offcrypto

namespace {

// New secrets for a save under the scheme read: a salt and a verifier from
// the secure random source, and the package key the password makes with
// that salt, written into info (algorithm, key size and provider stay).
// Null when the random source or the cipher fails.
RefPtr<MutableData> RenewStandardSecrets(EncryptionInfoStandard& info, const String* password)
{
    std::vector<uint8_t> salt(kStandardSaltSize);
    SecretBytes verifier(EncryptionVerifier::kVerifierLength);
    if (!SecureRandomBytes(salt.data(), salt.size()) || !SecureRandomBytes(verifier.data(), verifier.size()))
        return nullptr;
    RefPtr<MutableData> key
        = MSOffCryptoHelper::GenerateEncryptionKeyStandard(password, salt.data(), kStandardSaltSize);
    RefPtr<MutableData> hash = MobileHelper::SHA1(verifier.data(), static_cast<uint32_t>(verifier.size()));
    if (!key || !hash)
        return nullptr;
    const uint32_t keyLength = MSOffCryptoHelper::GetKeyBits(&info) / 8;
    // The verifier's SHA-1 (20 bytes) fills two blocks with zeros after it.
    SecretBytes hashBlocks(32, 0);
    std::copy(hash->Bytes(), hash->Bytes() + 20, hashBlocks.begin());
    RefPtr<MutableData> encryptedVerifier = MobileHelper::AESEncrypt(
        0, verifier.data(), 0, static_cast<uint32_t>(verifier.size()), key->Bytes(), keyLength, nullptr, true);
    RefPtr<MutableData> encryptedHash
        = MobileHelper::AESEncrypt(0, hashBlocks.data(), 0, 32, key->Bytes(), keyLength, nullptr, true);
    if (!encryptedVerifier || !encryptedHash)
        return nullptr;
    EncryptionVerifier& stored = info.EncryptionVerifier_;
    stored.SaltSize = kStandardSaltSize;
    stored.Salt = std::move(salt);
    stored.EncryptedVerifier = encryptedVerifier->Vector();
    stored.VerifierHashSize = 20;
    stored.EncryptedVerifierHash = encryptedHash->Vector();
    return key;
}

} // namespace

bool MSOffCryptoHelper::SetDecryptedDataStandard(
    const EncryptionInfoStandard& info, CompoundFile& file, const Data* package, const String* password)
{
    if (!package || package->Length() == 0 || package->Length() > 0xFFFFFFFFu - 8 - 16)
        return false;
    // The kept description was made for one password: another would give a
    // package that nothing opens.
    if (offcrypto::CheckStandard(info, password, nullptr) != OffCryptoCheck::PasswordCorrect)
        return false;
    uint32_t length = 0;
    if (!offcrypto::StreamBytes(file, EncryptedPackagePath(), length))
        return false;
    // Each save draws its own salt and verifier, so its key is its own.
    Ref<EncryptionInfoStandard> fresh = EncryptionInfoStandard::Create();
    fresh->EncryptionVersionInfo = info.EncryptionVersionInfo;
    fresh->EncryptionHeader_Flags = info.EncryptionHeader_Flags;
    fresh->EncryptionHeaderSize = info.EncryptionHeaderSize;
    fresh->EncryptionHeader_ = info.EncryptionHeader_;
    fresh->EncryptionVerifier_ = info.EncryptionVerifier_;
    RefPtr<MutableData> key = RenewStandardSecrets(*fresh, password);
    if (!key)
        return false;
    // The stream as read up to the end of its header (the header's own
    // bytes, whatever their CSP name's ending), then the new verifier.
    uint32_t infoLength = 0;
    const uint8_t* infoBytes = offcrypto::StreamBytes(file, EncryptionInfoPath(), infoLength);
    if (!infoBytes || infoLength < 12)
        return false;
    const uint64_t headerEnd = 12 + uint64_t(LittleEndian::LoadU32(infoBytes + 8));
    if (headerEnd > infoLength)
        return false;
    std::vector<uint8_t> description(infoBytes, infoBytes + headerEnd);
    Ref<MemoryOutputStream> verifier = MemoryOutputStream::Create(128);
    if (!fresh->EncryptionVerifier_.WriteToStream(*verifier, fresh->EncryptionHeader_.AlgID))
        return false;
    RefPtr<MutableData> verifierBytes = verifier->TakeData();
    if (!verifierBytes)
        return false;
    description.insert(description.end(), verifierBytes->Bytes(), verifierBytes->Bytes() + verifierBytes->Length());
    uint32_t packageSize = static_cast<uint32_t>(package->Length());
    uint32_t padded = static_cast<uint32_t>(offcrypto::RoundUp(packageSize, 16));
    std::vector<uint8_t> plain(padded, 0);
    std::copy(package->Bytes(), package->Bytes() + packageSize, plain.begin());
    RefPtr<MutableData> cipher
        = MobileHelper::AESEncrypt(0, plain.data(), 0, padded, key->Bytes(), GetKeyBits(&info) / 8, nullptr, true);
    if (!cipher)
        return false;
    std::vector<uint8_t> stream;
    stream.reserve(size_t(padded) + 8);
    LittleEndian::AppendU32(stream, packageSize);
    LittleEndian::AppendU32(stream, 0);
    stream.insert(stream.end(), cipher->Bytes(), cipher->Bytes() + padded);
    return offcrypto::ReplaceStream(file, EncryptedPackagePath(), Data::Create(std::move(stream)))
        && offcrypto::ReplaceStream(file, EncryptionInfoPath(), Data::Create(std::move(description)));
}

} // namespace kelmo
