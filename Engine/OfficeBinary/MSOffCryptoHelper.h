#pragma once

// Password-protected Office files (MS-OFFCRYPTO): reading the encryption
// description of an encrypted OOXML compound file, checking a password,
// decrypting the package and encrypting a new package back into the same
// compound file (Standard and Agile encryption), and the RC4 CryptoAPI
// operations of the binary formats.
//
// Operations set no error code: they answer null or false and the calling
// reader chooses the code. Buffers and data handed back are new and owned
// by the caller. A password is a string of UTF-16 code units (null counts
// as empty) and is hashed as their UTF-16LE bytes.
//
// What is checked before a parameter from a file is used (a description
// failing any check is refused, never half used):
// - Standard: a 16-byte salt, a key of 128, 192 or 256 bits;
// - Agile: AES in CBC mode with 16-byte blocks; SHA-1 or SHA-512 with a
//   hash size equal to the digest's; keys of 128, 192 or 256 bits; salts
//   whose declared size is the decoded size; verifier and key values long
//   enough for what is decrypted of them; at most
//   OffCryptoLimits::kMaxSpinCount rounds;
// - the package: a size field and whole 16-byte blocks covering the size
//   it declares, an empty package refused, and at most
//   OffCryptoLimits::kMaxPackageSlack bytes past those blocks; for Agile,
//   after the password, the data-integrity HMAC over the whole encrypted
//   stream (integrity values missing or not matching count as altered).
// The password key encryptor and keyData are each read with their own hash,
// key size and hash size (they may differ: a SHA-512, 256-bit password key
// can guard a SHA-1, 128-bit package key); the package, its IVs and its
// integrity values use keyData's.

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace kelmo {

class CompoundFile;
class EncryptionInfoAgile;
class EncryptionInfoBase;
class EncryptionInfoStandard;
class RC4_CryptoAPI_Encryption_Header;

// What a password check of an encrypted OOXML compound file found.
enum class OffCryptoCheck : uint8_t {
    PasswordCorrect,
    WrongPassword,
    // The description is usable; only a password can tell more.
    PasswordNeeded,
    // A description of a kind or with parameters this system does not
    // handle (another cipher or hash, an extensible or older version).
    UnsupportedEncryption,
    // No "\EncryptionInfo", or one that cannot be read or is inconsistent.
    UnreadableEncryption,
    // The password is right, but the encrypted package is damaged or has
    // been altered: its stored size does not fit the stream, or (Agile) its
    // integrity values do not match it.
    DamagedPackage,
};

class MSOffCryptoHelper {
public:
    // The password of files encrypted without a user password, the same
    // for workbooks of both formats.
    static constexpr std::u16string_view kDefaultPassword = u"VelvetSweatshop";
    MSOffCryptoHelper() = delete;

    static constexpr uint32_t kAgileSegmentLength = 4096;
    static constexpr uint32_t kStandardSpinCount = 50000;

    // The "\EncryptionInfo" stream: version 3.2 or 4.2 gives an
    // EncryptionInfoStandard, 4.4 an EncryptionInfoAgile; null for no
    // stream, another version, or a description that cannot be read whole.
    static RefPtr<EncryptionInfoBase> ReadEncryptionInfoFromCompoundFile(const CompoundFile& file);

    // "SHA1" gives 0, "SHA512" 3, anything else (null included) -1.
    static int32_t GetAESTypeFromAESString(const String* name);
    // The header's KeySize (128 for a null info).
    static uint32_t GetKeyBits(const EncryptionInfoStandard* info);

    // Key derivations. Standard: the 40 bytes X1 ‖ X2 after 50,000 SHA-1
    // rounds. Agile: Hash(salt ‖ password), spinCount rounds, then
    // Hash(H ‖ block key); keyBits/8 bytes, the digest followed by 0x36
    // bytes when the key is longer than the digest, otherwise the whole
    // digest. Null for a hash size other than the digest's, a spin count
    // above the cap or a key size that is not 128, 192 or 256 bits.
    static RefPtr<MutableData> GenerateEncryptionKeyStandard(
        const String* password, const uint8_t* salt, uint32_t saltSize);
    static RefPtr<MutableData> GenerateEncryptionKeyAgile(const String* password, const uint8_t* salt,
        uint32_t saltSize, const uint8_t* blockKey, uint32_t blockKeySize, int32_t hashType, uint32_t spinCount,
        uint32_t hashSize, uint32_t keyBits);
    // 16 bytes: the first bytes of Hash(salt ‖ block key), or without a
    // block key the salt cut or padded with 0x36 bytes to 16.
    static RefPtr<MutableData> GetAgileIV(
        const uint8_t* salt, uint32_t saltSize, const uint8_t* blockKey, uint32_t blockKeySize, int32_t hashType);

    // Password checks over the verifier values. False for a wrong password
    // and for parameters that fail the checks above (salt of saltSize bytes,
    // a 16-byte verifier and a 32-byte verifier hash for Standard; for
    // Agile a verifier hash input of at least 16 bytes and a verifier hash
    // value covering hashSize). The type argument is not used.
    static bool CheckPasswordStandard(const String* password, int32_t type, const Data* salt, uint32_t saltSize,
        const Data* encryptedVerifier, const Data* encryptedVerifierHash, uint32_t keyBits);
    static bool CheckPasswordAgile(const String* password, const Data* salt, uint32_t saltSize,
        const Data* encryptedVerifierHashInput, const Data* encryptedVerifierHashValue, int32_t hashType,
        uint32_t spinCount, uint32_t hashSize, uint32_t keyBits);

    // The check the OOXML readers make before decrypting: reads the
    // description, checks its parameters, then the password.
    static OffCryptoCheck CheckPasswordOfCompoundFile(const CompoundFile& file, const String* password);
    static OffCryptoCheck CheckPassword(const EncryptionInfoBase& info, const String* password);
    // The same checks without a password (nothing costly is computed):
    // PasswordNeeded for a usable description.
    static OffCryptoCheck CheckEncryptionOfCompoundFile(const CompoundFile& file);
    static OffCryptoCheck CheckEncryptionInfo(const EncryptionInfoBase& info);

    // The intermediate (package) key of Agile encryption, keyData's keyBits/8
    // bytes at the start of the buffer; null when the description fails its
    // checks.
    static RefPtr<MutableData> GetDecryptedPasswordKeyEncryptor(
        const EncryptionInfoAgile& info, const String* password);

    // The decrypted package, the password key derived once for the check
    // and the decryption. check tells why there is none: the description's
    // own check, WrongPassword, or DamagedPackage (the encrypted stream is
    // missing, its size does not fit, or its integrity values fail).
    static RefPtr<Data> DecryptPackage(const CompoundFile& file, const String* password, OffCryptoCheck& check);
    // The same with the file's description already read (once, by whoever
    // holds it: OfficeFileIdentity::GetEncryptionInfo).
    static RefPtr<Data> DecryptPackage(
        const EncryptionInfoBase& info, const CompoundFile& file, const String* password, OffCryptoCheck& check);
    // The decrypted package handed to sink in order, in pieces, as the
    // encrypted stream is read piece by piece through its sector chain:
    // neither is ever held whole. The checks and check are DecryptPackage's;
    // true when every check held and sink took every piece (false with
    // PasswordCorrect: sink refused one). Agile's integrity values cover the
    // whole stream, so they are known to hold only at its end: with
    // checkFirst false they are checked as the pieces pass, and on false the
    // caller must throw away what sink took (a temporary file not
    // committed); with checkFirst true the stream is read twice and sink
    // sees nothing before they hold (for an output that cannot be taken
    // back, such as standard output).
    using PackageSink = std::function<bool(std::span<const uint8_t>)>;
    static bool DecryptPackageInPieces(const EncryptionInfoBase& info, const CompoundFile& file, const String* password,
        const PackageSink& sink, bool checkFirst, OffCryptoCheck& check);
    // The same, null for every failure.
    static RefPtr<Data> GetDecryptedData(const CompoundFile& file, const String* password);
    static RefPtr<Data> GetDecryptedDataStandard(
        const EncryptionInfoStandard& info, const CompoundFile& file, const String* password);
    static RefPtr<Data> GetDecryptedDataAgile(
        const EncryptionInfoAgile& info, const CompoundFile& file, const String* password);

    // Encrypts a new package (not empty) into the encrypted stream with the
    // kept parameters; Agile also stores new integrity values for it. The
    // password must be the one the file opens with: it is checked first,
    // and a wrong one answers false with nothing changed.
    static bool SetDecryptedData(CompoundFile& file, const Data* package, const String* password);
    static bool SetDecryptedDataStandard(
        const EncryptionInfoStandard& info, CompoundFile& file, const Data* package, const String* password);
    static bool SetDecryptedDataAgile(
        const EncryptionInfoAgile& info, CompoundFile& file, const Data* package, const String* password);
    // Agile only: new data-integrity values over the encrypted stream,
    // stored in "\EncryptionInfo". False for Standard encryption, no usable
    // description or a wrong password.
    static bool SetHmac(CompoundFile& file, const String* password);

    // RC4 CryptoAPI (binary formats).
    static RefPtr<MutableData> GenerateKeyForRC4CryptoAPI(
        const String* password, const uint8_t* salt, uint32_t saltSize, uint32_t block, uint32_t& keyLength);
    static bool RC4CryptoAPIPasswordVerify(const String* password, const RC4_CryptoAPI_Encryption_Header& header);
    // Writes count bytes of the RC4 key stream of the key (at least 1 byte
    // long) into output.
    static void GenerateRC4Key(const uint8_t* key, uint32_t keyLength, uint32_t count, uint8_t* output);

    // Stream names inside the compound file.
    static const String* EncryptionInfoPath();
    static const String* EncryptedPackagePath();
    static const String* DataSpaceMapPath();
    static const String* DataSpaceInfoPath();

private:
    static OffCryptoCheck CheckPasswordOfCompoundFile(
        const CompoundFile& file, const String* password, bool checkPassword);
};

} // namespace kelmo
