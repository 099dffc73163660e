// RC4 CryptoAPI of the binary formats (MS-OFFCRYPTO 2.3.5).

#include "Engine/OfficeBinary/MSOffCryptoHelper.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeBinary/RC4_Encryption_Header.h"
#include "Platform/Crypto/RC4Cipher.h"

#include <cstring>

namespace kelmo {

// Checks a password against an RC4 CryptoAPI header and produces raw RC4 keystream. The check
// derives the key for block 0, decrypts the stored verifier and hash with it, and compares the
// verifier's SHA-1 with that hash. No state is kept between calls.
RefPtr<MutableData> MSOffCryptoHelper::GenerateKeyForRC4CryptoAPI(
    const String* password, const uint8_t* salt, uint32_t saltSize, uint32_t block, uint32_t& keyLength)
{
    return MobileHelper::GenerateKeyForRC4CryptoAPI(password, salt, saltSize, block, keyLength);
}

bool MSOffCryptoHelper::RC4CryptoAPIPasswordVerify(
    const String* password, const RC4_CryptoAPI_Encryption_Header& header)
{
    const EncryptionVerifier& verifier = header.EncryptionVerifier_;
    // The minimum lengths keep the fixed 16 and 20 byte copies below inside their vectors.
    if (verifier.SaltSize != 16 || verifier.Salt.size() != 16 || verifier.EncryptedVerifier.size() < 16
        || verifier.EncryptedVerifierHash.size() < 20)
        return false;
    // A KeySize of 0 means 40 bits (MS-OFFCRYPTO 2.3.5.1); writers use it.
    uint32_t keySize = header.EncryptionHeader_.KeySize ? header.EncryptionHeader_.KeySize : 40;
    // Bits to bytes: 128 gives 16, the default 40 gives 5. The derivation takes this by reference,
    // so later steps use the value it leaves.
    uint32_t keyLength = keySize / 8;
    RefPtr<MutableData> key = GenerateKeyForRC4CryptoAPI(password, verifier.Salt.data(), 16, 0, keyLength);
    if (!key || keyLength == 0)
        return false;
    uint8_t both[36];
    std::memcpy(both, verifier.EncryptedVerifier.data(), 16);
    std::memcpy(both + 16, verifier.EncryptedVerifierHash.data(), 20);
    // One call for both parts, because the keystream runs on: the hash needs keystream bytes 16 to
    // 35, and a second call would restart at 0.
    RefPtr<MutableData> plain = MobileHelper::RC4_Decrypt_Data(both, 0, sizeof both, key->Bytes(), keyLength, true);
    if (!plain)
        return false;
    RefPtr<MutableData> hash = MobileHelper::SHA1(plain->Bytes(), 16);
    return hash && std::memcmp(hash->Bytes(), plain->Bytes() + 16, 20) == 0;
}

void MSOffCryptoHelper::GenerateRC4Key(const uint8_t* key, uint32_t keyLength, uint32_t count, uint8_t* output)
{
    // On these inputs output stays untouched and the caller gets no signal.
    if (!output || !key || keyLength == 0)
        return;
    RC4Cipher(key, keyLength).KeyStream(output, count);
}

} // namespace kelmo
