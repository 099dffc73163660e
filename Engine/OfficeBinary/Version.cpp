#include "Engine/OfficeBinary/Version.h"

#include "Engine/OfficeBinary/OffCryptoIO.h"

namespace kelmo {

bool Version::ReadFromStream(BaseBinaryInputStream& stream)
{
    vMajor = stream.ReadUShort();
    vMinor = stream.ReadUShort();
    return true;
}

bool Version::WriteToStream(BaseBinaryOutputStream& stream) const
{
    return offcrypto::WriteU16(stream, vMajor) && offcrypto::WriteU16(stream, vMinor);
}

} // namespace kelmo
