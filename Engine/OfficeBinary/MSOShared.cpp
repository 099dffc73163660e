/*
 * Reads and writes a bag entry as two unsigned integers, key index first in both directions.
 */
#include "Engine/OfficeBinary/MSOShared.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

bool Property::ReadFromStream(BaseBinaryInputStream* stream)
{
    uint32_t key = MobileHelper::ReadUIntX(stream);
    uint32_t value = MobileHelper::ReadUIntX(stream);
    // Assigned after both reads, so a Read Error leaves the old pair.
    keyIndex = key, valueIndex = value;
    return true;
}

bool Property::WriteToStream(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteUInt(stream, keyIndex) && MobileHelper::WriteUInt(stream, valueIndex);
}

} // namespace kelmo
