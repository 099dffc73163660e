#include "Engine/OfficeBinary/RC4_Encryption_Header.h"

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
    EncryptionHeader_Flags = EncryptionHeader_.Flags.GetValue();
    EncryptionHeaderSize = EncryptionHeader_.GetLength();
    EncryptionVerifier_.SaltSize = 16;
    EncryptionVerifier_.VerifierHashSize = 20;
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
