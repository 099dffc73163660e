#include "Engine/Base/MobileHelperBinary.h"

#include "Engine/Base/BaseBinaryInputStream.h"
#include "Engine/Base/BaseBinaryOutputStream.h"

namespace kelmo {

bool MobileHelperBinary::WriteData(BaseBinaryOutputStream* stream, const uint8_t* bytes, uint32_t offset, uint32_t count)
{
    while (count > 0) {
        while (!stream->HasSpaceAvailable()) { }
        int64_t n = stream->WriteData(bytes, offset, count);
        // A sink that takes nothing although it reported space would make
        // the loop spin: that is an error too.
        if (n <= 0 || n > count)
            return false;
        count -= static_cast<uint32_t>(n);
        offset += static_cast<uint32_t>(n);
    }
    return true;
}

bool MobileHelperBinary::WriteByte(BaseBinaryOutputStream* stream, uint8_t value)
{
    while (!stream->HasSpaceAvailable()) { }
    return stream->WriteByte(value);
}

} // namespace kelmo
