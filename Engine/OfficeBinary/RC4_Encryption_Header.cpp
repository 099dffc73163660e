/*
 * Stores and loads the two RC4 headers. The plain one moves its three fixed-size buffers itself,
 * while the CryptoAPI one hands itself whole to shared routines in offcrypto for both directions.
 * A CryptoAPI header starts from the constructor's defaults; CreateRenewed lays a caller's
 * parameters over those and then replaces the salt and verifier.
 */
#include "Engine/OfficeBinary/RC4_Encryption_Header.h"

#include "Engine/Base/Crypto/MobileHelperCrypto.h"
#include "Engine/OfficeBinary/OffCryptoIO.h"

namespace kelmo {

bool RC4_Encryption_Header::ReadFromStream(BaseBinaryInputStream& stream)
{
    if (!EncryptionVersionInfo.ReadFromStream(stream))
        return false;
    Salt = offcrypto::ReadBytes(stream, kFieldLength);
    EncryptedVerifier = offcrypto::ReadBytes(stream, kFieldLength);
    EncryptedVerifierHash = offcrypto::ReadBytes(stream, kFieldLength);
    return true;
}

bool RC4_Encryption_Header::WriteToStream(BaseBinaryOutputStream& stream) const
{
    // Checked before the first byte goes out, so a header with a buffer unset or of another size
    // leaves the stream untouched.
    if (Salt.size() != kFieldLength || EncryptedVerifier.size() != kFieldLength
        || EncryptedVerifierHash.size() != kFieldLength)
        return false;
    return EncryptionVersionInfo.WriteToStream(stream) && offcrypto::WriteBytes(stream, Salt)
        && offcrypto::WriteBytes(stream, EncryptedVerifier) && offcrypto::WriteBytes(stream, EncryptedVerifierHash);
}

RC4_CryptoAPI_Encryption_Header::RC4_CryptoAPI_Encryption_Header()
{
    EncryptionHeader_.Flags.fCryptoAPI = true;
    EncryptionHeader_.Flags.fDocProps = true;
    EncryptionHeader_.AlgID = EncryptionHeader::kAlgIDRC4;
    EncryptionHeader_.AlgIDHash = EncryptionHeader::kAlgIDHashSHA1;
    EncryptionHeader_.KeySize = 128;
    EncryptionHeader_.ProviderType = 1;
    EncryptionHeader_.m_psCSPName = String::Create(u"Microsoft Enhanced Cryptographic Provider v1.0");
    // Taken once the flags above are set, since this field is a separate copy that does not follow
    // later changes to Flags. The length below likewise has to come after the provider name, which
    // is part of the header.
    EncryptionHeader_Flags = EncryptionHeader_.Flags.GetValue();
    EncryptionHeaderSize = EncryptionHeader_.GetLength();
    EncryptionVerifier_.SaltSize = 16;
    EncryptionVerifier_.VerifierHashSize = 20;
}

RefPtr<RC4_CryptoAPI_Encryption_Header> RC4_CryptoAPI_Encryption_Header::CreateRenewed(
    const RC4_CryptoAPI_Encryption_Header* parameters, const String* password)
{
    Ref<RC4_CryptoAPI_Encryption_Header> made = Create();
    if (parameters) {
        made->EncryptionVersionInfo = parameters->EncryptionVersionInfo;
        made->EncryptionHeader_Flags = parameters->EncryptionHeader_Flags;
        made->EncryptionHeader_ = parameters->EncryptionHeader_;
        made->EncryptionVerifier_ = parameters->EncryptionVerifier_;
    }
    // KeySize counts bits and the helper wants bytes: 128 gives 16, and a stored 0 is taken as 40
    // bits, giving 5. The stored KeySize stays 0 in that case.
    const uint32_t bits = made->EncryptionHeader_.KeySize ? made->EncryptionHeader_.KeySize : 40;
    RefPtr<MutableData> salt, verifier, verifierHash;
    if (!MobileHelperCrypto::CreateRC4CryptoAPISaltAndVerifier(password, bits / 8, salt, verifier, verifierHash))
        return nullptr;
    EncryptionVerifier& v = made->EncryptionVerifier_;
    // Both sizes follow the new buffers, replacing whatever came with the copied verifier.
    v.SaltSize = static_cast<uint32_t>(salt->Length());
    v.Salt.assign(salt->Bytes(), salt->Bytes() + salt->Length());
    v.EncryptedVerifier.assign(verifier->Bytes(), verifier->Bytes() + verifier->Length());
    v.VerifierHashSize = static_cast<uint32_t>(verifierHash->Length());
    v.EncryptedVerifierHash.assign(verifierHash->Bytes(), verifierHash->Bytes() + verifierHash->Length());
    // Neither the default's length nor that of parameters is kept; the write puts in the header's
    // own length.
    made->EncryptionHeaderSize = 0;
    return made;
}

bool RC4_CryptoAPI_Encryption_Header::ReadFromStream(BaseBinaryInputStream& stream)
{
    return offcrypto::ReadHeaderAndVerifier(stream, *this);
}

bool RC4_CryptoAPI_Encryption_Header::WriteToStream(BaseBinaryOutputStream& stream)
{
    return offcrypto::WriteHeaderAndVerifier(stream, *this);
}

} // namespace kelmo
