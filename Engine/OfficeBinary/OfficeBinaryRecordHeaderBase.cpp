#include "Engine/OfficeBinary/OfficeBinaryRecordHeaderBase.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"

namespace kelmo {

bool OfficeBinaryRecordHeaderBase::Write(BaseBinaryOutputStream* stream) const
{
    // Every record writes a header (a patched length writes it twice): the
    // three fields go out in one write.
    uint8_t bytes[kLength];
    LittleEndian::StoreU16(bytes, GetVerInstanceWord());
    LittleEndian::StoreU16(bytes + 2, recType);
    LittleEndian::StoreU32(bytes + 4, recLen);
    return stream->PassInline(bytes, kLength) || MobileHelper::WriteData(stream, bytes, 0, kLength);
}

} // namespace kelmo
