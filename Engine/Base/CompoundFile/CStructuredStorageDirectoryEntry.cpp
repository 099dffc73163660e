#include "Engine/Base/CompoundFile/CStructuredStorageDirectoryEntry.h"

#include "Engine/Base/CompoundFile/CompoundFileStreamIO.h"

namespace kelmo {

bool TIME_T_CLASS::ReadFromStream(BaseBinaryInputStream& stream)
{
    uint8_t bytes[8];
    if (!CompoundFileStreamIO::ReadBytes(stream, bytes, sizeof(bytes)))
        return false;
    m_dwLowDateTime = CompoundFileStreamIO::LoadU32(bytes);
    m_dwHighDateTime = CompoundFileStreamIO::LoadU32(bytes + 4);
    return true;
}

bool TIME_T_CLASS::WriteToStream(BaseBinaryOutputStream& stream) const
{
    return CompoundFileStreamIO::WriteU32(stream, m_dwLowDateTime)
        && CompoundFileStreamIO::WriteU32(stream, m_dwHighDateTime);
}

} // namespace kelmo
