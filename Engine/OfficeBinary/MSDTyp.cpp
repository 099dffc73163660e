/*
 * Reads and writes the two time structures as little runs of fixed-width integers, with no check
 * that the values form a real date. Stream reads fill locals first and then the fields.
 */
#include "Engine/OfficeBinary/MSDTyp.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

bool FILE_TIME_::ReadFromStream(BaseBinaryInputStream* stream)
{
    uint32_t low = MobileHelper::ReadUIntX(stream);
    uint32_t high = MobileHelper::ReadUIntX(stream);
    // Stored after both reads, so a Read Error does not leave a mix of old and new halves.
    dwLowDateTime = low, dwHighDateTime = high;
    return true;
}

bool FILE_TIME_::WriteToStream(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteUInt(stream, dwLowDateTime) && MobileHelper::WriteUInt(stream, dwHighDateTime);
}

bool FILE_TIME_::ReadFromByteArray(std::span<const uint8_t> bytes, uint32_t& offset)
{
    // The first test keeps the subtraction from wrapping.
    if (offset > bytes.size() || bytes.size() - offset < 8)
        return false;
    // Builds a word low byte first, so the result does not depend on the host's byte order.
    auto word = [&](uint32_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16
            | uint32_t(bytes[at + 3]) << 24;
    };
    dwLowDateTime = word(offset);
    dwHighDateTime = word(offset + 4);
    offset += 8;
    return true;
}

bool SYSTEMTIME_::ReadFromStream(BaseBinaryInputStream* stream)
{
    uint16_t fields[8];
    for (uint16_t& field : fields)
        field = MobileHelper::ReadUShortX(stream);
    // The day of the week comes between month and day in the stream.
    wYear = fields[0], wMonth = fields[1], wDayOfWeek = fields[2], wDay = fields[3];
    wHour = fields[4], wMinute = fields[5], wSecond = fields[6], wMilliseconds = fields[7];
    return true;
}

bool SYSTEMTIME_::WriteToStream(BaseBinaryOutputStream* stream) const
{
    // Same order as the read; a failed write stops here with the earlier fields already written.
    for (uint16_t field : { wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds }) {
        if (!MobileHelper::WriteUShort(stream, field))
            return false;
    }
    return true;
}

} // namespace kelmo
