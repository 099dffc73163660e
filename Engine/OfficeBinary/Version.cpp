/*
 * Reads and writes a four-byte version pair, major half first, and sorts the pair into an
 * encryption family.
 */
#include "Engine/OfficeBinary/Version.h"

#include "Engine/OfficeBinary/OffCryptoIO.h"

namespace kelmo {

bool Version::ReadFromStream(BaseBinaryInputStream& stream)
{
    vMajor = stream.ReadUShort();
    vMinor = stream.ReadUShort();
    return true;
}

EncryptionVersionKind Version::ClassifyEncryptionVersion() const
{
    // The tests do not overlap, so their order is free: 4.2 is CryptoAPI, 4.3 Extensible, 4.4
    // Agile, and 1.2 Unknown.
    if (vMajor == 1 && vMinor == 1)
        return EncryptionVersionKind::RC4;
    if (vMajor >= 2 && vMajor <= 4 && vMinor == 2)
        return EncryptionVersionKind::CryptoAPI;
    if ((vMajor == 3 || vMajor == 4) && vMinor == 3)
        return EncryptionVersionKind::Extensible;
    if (vMajor == 4 && vMinor == 4)
        return EncryptionVersionKind::Agile;
    return EncryptionVersionKind::Unknown;
}

bool Version::WriteToStream(BaseBinaryOutputStream& stream) const
{
    return offcrypto::WriteU16(stream, vMajor) && offcrypto::WriteU16(stream, vMinor);
}

} // namespace kelmo
