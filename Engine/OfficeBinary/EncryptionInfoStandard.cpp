/*
 * Answers the password-key questions of the Standard form from its parsed header and verifier, and
 * leaves the byte layout to the offcrypto helpers, which work on this object.
 */
#include "Engine/OfficeBinary/EncryptionInfoStandard.h"

#include "Engine/OfficeBinary/OffCryptoIO.h"

namespace kelmo {

namespace {

// Null when bytes holds fewer than count, so a short field is not passed on as a whole one.
RefPtr<MutableData> CopyPrefix(const std::vector<uint8_t>& bytes, size_t count)
{
    if (bytes.size() < count)
        return nullptr;
    return MutableData::Create(std::span<const uint8_t>(bytes.data(), count));
}

} // namespace

uint32_t EncryptionInfoStandard::GetLength() const
{
    // The three fours are the version, the flags copy and EncryptionHeaderSize; the verifier's
    // length depends on the cipher, hence AlgID.
    return 4 + 4 + 4 + EncryptionHeader_.GetLength() + EncryptionVerifier_.GetLength(EncryptionHeader_.AlgID);
}

bool EncryptionInfoStandard::ReadFromStream(BaseBinaryInputStream& stream)
{
    return offcrypto::ReadHeaderAndVerifier(stream, *this);
}

bool EncryptionInfoStandard::WriteToStream(BaseBinaryOutputStream& stream)
{
    return offcrypto::WriteHeaderAndVerifier(stream, *this);
}

RefPtr<MutableData> EncryptionInfoStandard::GetEncryptedKeySaltValue(uint32_t& saltSize) const
{
    // Set before the copy, so it is filled even when the result is null.
    saltSize = EncryptionVerifier_.SaltSize;
    return CopyPrefix(EncryptionVerifier_.Salt, 16);
}

RefPtr<MutableData> EncryptionInfoStandard::GetEncryptedKeyEncryptedVerifierHashInput() const
{
    return CopyPrefix(EncryptionVerifier_.EncryptedVerifier, 16);
}

RefPtr<MutableData> EncryptionInfoStandard::GetEncryptedKeyEncryptedVerifierHashValue() const
{
    return CopyPrefix(EncryptionVerifier_.EncryptedVerifierHash, 32);
}

RefPtr<String> EncryptionInfoStandard::GetEncryptedKeyHashAlgorithm() const
{
    return String::Create(u"SHA1");
}

} // namespace kelmo
