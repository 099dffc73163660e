/*
 * Turns exact reads and complete writes on the engine's streams into plain true or false answers,
 * with the integer and zero-fill writers all going through WriteBytes.
 */
#include "Engine/Base/CompoundFile/CompoundFileStreamIO.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>

namespace kelmo::CompoundFileStreamIO {

bool ReadBytes(BaseBinaryInputStream& stream, uint8_t* buffer, uint32_t count)
{
    try {
        return stream.ReadDataEx(buffer, 0, count, false);
    } catch (const EngineException&) {
        // Only EngineException becomes false; any other exception passes through to the caller.
        return false;
    }
}

bool WriteBytes(BaseBinaryOutputStream& stream, const uint8_t* bytes, uint32_t count)
{
    return MobileHelper::WriteData(&stream, bytes, 0, count);
}

bool WriteU16(BaseBinaryOutputStream& stream, uint16_t value)
{
    uint8_t bytes[2];
    StoreU16(bytes, value);
    return WriteBytes(stream, bytes, sizeof(bytes));
}

bool WriteU32(BaseBinaryOutputStream& stream, uint32_t value)
{
    uint8_t bytes[4];
    StoreU32(bytes, value);
    return WriteBytes(stream, bytes, sizeof(bytes));
}

bool WriteZeros(BaseBinaryOutputStream& stream, uint32_t count)
{
    static const uint8_t zeros[512] = {};
    // 1200 zeros go out as 512, 512 and 176. A count of 0 writes nothing and succeeds, while a
    // failure leaves the earlier pieces written.
    while (count > 0) {
        uint32_t piece = std::min<uint32_t>(count, sizeof(zeros));
        if (!WriteBytes(stream, zeros, piece))
            return false;
        count -= piece;
    }
    return true;
}

} // namespace kelmo::CompoundFileStreamIO
