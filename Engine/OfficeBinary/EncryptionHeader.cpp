/*
 * Moves the flags word, the encryption header and the verifier between binary streams and plain
 * fields. Both header readers share ReadFixedFields and differ in where the CSP name may end: at a
 * zero unit only, or also at a given size. The verifier's hash length follows from the algorithm
 * ID the caller passes in, so the algorithm has to be known before the verifier can be read or
 * written.
 */
#include "Engine/OfficeBinary/EncryptionHeader.h"

#include "Engine/OfficeBinary/OffCryptoIO.h"

#include <string>

namespace kelmo {

uint32_t EncryptionHeaderFlags::GetValue() const
{
    return (fCryptoAPI ? kCryptoAPI : 0) | (fDocProps ? kDocProps : 0) | (fExternal ? kExternal : 0)
        | (fAES ? kAES : 0);
}

void EncryptionHeaderFlags::SetValue(uint32_t value)
{
    // A masked bit of any position becomes true: 0x25 sets fCryptoAPI and fAES, and GetValue then
    // gives 0x24.
    fCryptoAPI = value & kCryptoAPI;
    fDocProps = value & kDocProps;
    fExternal = value & kExternal;
    fAES = value & kAES;
}

bool EncryptionHeaderFlags::ReadFromStream(BaseBinaryInputStream& stream)
{
    SetValue(stream.ReadUInt());
    return true;
}

bool EncryptionHeaderFlags::WriteToStream(BaseBinaryOutputStream& stream) const
{
    return offcrypto::WriteU32(stream, GetValue());
}

uint32_t EncryptionHeader::GetLength() const
{
    // A null name counts as empty and gives 34; a name of 10 units gives 32 + 2 + 20 = 54.
    return kFixedLength + 2 + 2 * (m_psCSPName ? m_psCSPName->Length() : 0);
}

// Eight 4-byte fields, kFixedLength bytes in all. The values that are not kept must still be read,
// or the later fields would shift.
void EncryptionHeader::ReadFixedFields(BaseBinaryInputStream& stream)
{
    Flags.ReadFromStream(stream);
    stream.ReadUInt(); // SizeExtra
    AlgID = stream.ReadInt();
    AlgIDHash = stream.ReadInt();
    KeySize = stream.ReadUInt();
    ProviderType = stream.ReadUInt();
    stream.ReadUInt(); // Reserved1
    stream.ReadUInt(); // Reserved2
}

bool EncryptionHeader::ReadFromStream(BaseBinaryInputStream& stream)
{
    ReadFixedFields(stream);
    // The stream's length bounds the loop: each unit is read or raises.
    std::u16string name;
    for (char16_t unit = static_cast<char16_t>(stream.ReadUShort()); unit != 0;
         unit = static_cast<char16_t>(stream.ReadUShort()))
        name.push_back(unit);
    m_psCSPName = String::Create(std::move(name));
    return true;
}

bool EncryptionHeader::ReadFromStream(BaseBinaryInputStream& stream, uint32_t headerSize)
{
    if (headerSize < kFixedLength)
        return false;
    offcrypto::RequireBytes(stream, headerSize);
    // Taken before the fields are read, because reading moves the offset.
    uint32_t end = stream.GetOffset() + headerSize;
    ReadFixedFields(stream);
    std::u16string name;
    // Rounds down: a size of 37 leaves 5 bytes, so at most 2 units, and the odd byte is passed
    // over by the final SetOffset.
    uint32_t units = (headerSize - kFixedLength) / 2;
    for (uint32_t i = 0; i < units; ++i) {
        char16_t unit = static_cast<char16_t>(stream.ReadUShort());
        if (unit == 0)
            break;
        name.push_back(unit);
    }
    m_psCSPName = String::Create(std::move(name));
    return stream.SetOffset(end);
}

bool EncryptionHeader::WriteToStream(BaseBinaryOutputStream& stream) const
{
    bool ok = Flags.WriteToStream(stream);
    ok = offcrypto::WriteU32(stream, 0) && ok; // SizeExtra
    ok = ok && offcrypto::WriteU32(stream, static_cast<uint32_t>(AlgID));
    ok = ok && offcrypto::WriteU32(stream, static_cast<uint32_t>(AlgIDHash));
    ok = ok && offcrypto::WriteU32(stream, KeySize);
    ok = ok && offcrypto::WriteU32(stream, ProviderType);
    ok = offcrypto::WriteU32(stream, 0) && ok; // Reserved1
    ok = offcrypto::WriteU32(stream, 0) && ok; // Reserved2
    if (ok && m_psCSPName) {
        for (char16_t unit : m_psCSPName->View()) {
            if (!(ok = offcrypto::WriteU16(stream, unit)))
                break;
        }
    }
    return ok && offcrypto::WriteU16(stream, 0);
}

bool EncryptionVerifier::ReadFromStream(BaseBinaryInputStream& stream, int32_t algID)
{
    SaltSize = stream.ReadUInt();
    Salt = offcrypto::ReadBytes(stream, SaltSize);
    EncryptedVerifier = offcrypto::ReadBytes(stream, kVerifierLength);
    VerifierHashSize = stream.ReadUInt();
    EncryptedVerifierHash = offcrypto::ReadBytes(stream, GetVerifierHashLength(algID));
    return true;
}

bool EncryptionVerifier::WriteToStream(BaseBinaryOutputStream& stream, int32_t algID) const
{
    uint32_t hashLength = GetVerifierHashLength(algID);
    // Checked before the first write, so a short buffer leaves the stream untouched.
    if (Salt.size() < SaltSize || EncryptedVerifier.size() < kVerifierLength
        || EncryptedVerifierHash.size() < hashLength)
        return false;
    // An empty salt is skipped, as data() of an empty vector may be null.
    return offcrypto::WriteU32(stream, SaltSize)
        && (SaltSize == 0 || MobileHelper::WriteData(&stream, Salt.data(), 0, SaltSize))
        && MobileHelper::WriteData(&stream, EncryptedVerifier.data(), 0, kVerifierLength)
        && offcrypto::WriteU32(stream, VerifierHashSize)
        && MobileHelper::WriteData(&stream, EncryptedVerifierHash.data(), 0, hashLength);
}

} // namespace kelmo
