/*
 * Reads and writes a value type byte, and for strings the UTF-16 units after it, with the unit
 * count derived from the header's recLen.
 */
#include "Engine/PPT/TimeRecordBase.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

bool TimeRecordBase::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    type = MobileHelper::ReadByteX(stream);
    return true;
}

bool TimeRecordBase::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MobileHelper::WriteByte(stream, static_cast<uint8_t>(type));
}

bool TimeStringBase::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start)
{
    // The zero test also protects the subtraction below, which would wrap in unsigned arithmetic.
    if (rh_.recLen == 0 || !TimeRecordBase::ReadFields(stream, helper, start))
        return false;
    // The type byte is taken off first: recLen 7 gives 3 units.
    uint32_t count = (rh_.recLen - 1) / 2;
    // Tested before the string is sized, so a false length raises a read error instead of a large
    // allocation.
    if (count > stream->GetBytesRemaining() / 2)
        EngineException::RaiseReadError();
    stringValue.assign(count, u'\0');
    for (char16_t& unit : stringValue)
        unit = static_cast<char16_t>(MobileHelper::ReadUShortX(stream));
    return true;
}

bool TimeStringBase::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    if (!TimeRecordBase::WriteFields(stream, helper))
        return false;
    for (char16_t unit : stringValue) {
        if (!MobileHelper::WriteUShort(stream, unit))
            return false;
    }
    return true;
}

} // namespace kelmo
