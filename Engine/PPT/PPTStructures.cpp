/*
 * Moves the fixed-layout structures between their fields and a stream, with no header or padding
 * added. The order of the calls is the file layout, so a read and its write must list the same
 * fields in the same order. Reads made of plain fields return true regardless, and a short stream
 * shows up as the stream's own error instead. Writes chain with && and stop at the first failure,
 * leaving the fields before it already written.
 */
#include "Engine/PPT/PPTStructures.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

namespace {

using MH = MobileHelper;

} // namespace

bool ColorStruct::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    red = MH::ReadByteX(stream);
    green = MH::ReadByteX(stream);
    blue = MH::ReadByteX(stream);
    // Kept although it carries no colour, so that writing gives back the byte that was read.
    unused = MH::ReadByteX(stream);
    return true;
}

bool ColorStruct::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) const
{
    return MH::WriteByte(stream, red) && MH::WriteByte(stream, green) && MH::WriteByte(stream, blue)
        && MH::WriteByte(stream, unused);
}

bool ColorIndexStruct::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    red = MH::ReadByteX(stream);
    green = MH::ReadByteX(stream);
    blue = MH::ReadByteX(stream);
    index = MH::ReadByteX(stream);
    return true;
}

bool ColorIndexStruct::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) const
{
    // The four bytes are laid out on the stack first, so they can go to the stream in one call.
    // For red 10, green 20, blue 30 and index 2 they are 10, 20, 30, 2. WriteData runs only when
    // PassInline returns false.
    uint8_t bytes[4];
    Store(bytes);
    return stream->PassInline(bytes, 4) || MH::WriteData(stream, bytes, 0, 4);
}

bool WideColorStruct::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    // Two bytes for each channel, against one in the other colour structures.
    red = MH::ReadUShortX(stream);
    green = MH::ReadUShortX(stream);
    blue = MH::ReadUShortX(stream);
    return true;
}

bool WideColorStruct::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) const
{
    return MH::WriteUShort(stream, red) && MH::WriteUShort(stream, green) && MH::WriteUShort(stream, blue);
}

bool DateTimeStruct::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    // The date-time's own result is passed on here, unlike the reads that return true themselves.
    return datetime.ReadFromStream(stream);
}

bool DateTimeStruct::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) const
{
    return datetime.WriteToStream(stream);
}

bool PointStruct::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    x = MH::ReadIntX(stream);
    y = MH::ReadIntX(stream);
    return true;
}

bool PointStruct::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) const
{
    return MH::WriteInt(stream, x) && MH::WriteInt(stream, y);
}

bool RatioStruct::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    numer = MH::ReadIntX(stream);
    denom = MH::ReadIntX(stream);
    return true;
}

bool RatioStruct::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) const
{
    return MH::WriteInt(stream, numer) && MH::WriteInt(stream, denom);
}

bool RectStruct::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    // Right comes before bottom in the stream. Swapping these two calls would still read 16 bytes
    // but exchange the two edges.
    top = MH::ReadIntX(stream);
    left = MH::ReadIntX(stream);
    right = MH::ReadIntX(stream);
    bottom = MH::ReadIntX(stream);
    return true;
}

bool RectStruct::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) const
{
    return MH::WriteInt(stream, top) && MH::WriteInt(stream, left) && MH::WriteInt(stream, right)
        && MH::WriteInt(stream, bottom);
}

bool SmallRectStruct::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    // Same edge order as RectStruct in 16-bit signed values, so half the size.
    top = MH::ReadShortX(stream);
    left = MH::ReadShortX(stream);
    right = MH::ReadShortX(stream);
    bottom = MH::ReadShortX(stream);
    return true;
}

bool SmallRectStruct::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) const
{
    return MH::WriteShort(stream, top) && MH::WriteShort(stream, left) && MH::WriteShort(stream, right)
        && MH::WriteShort(stream, bottom);
}

bool ScalingStruct::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // The horizontal ratio comes first: x.numer, x.denom, y.numer, y.denom, four bytes each. A
    // false from x leaves y unread.
    return x.ReadFromStream(stream, helper) && y.ReadFromStream(stream, helper);
}

bool ScalingStruct::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) const
{
    return x.WriteToStream(stream, helper) && y.WriteToStream(stream, helper);
}

bool TmsfTimeStruct::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    track = MH::ReadByteX(stream);
    minute = MH::ReadByteX(stream);
    second = MH::ReadByteX(stream);
    frame = MH::ReadByteX(stream);
    return true;
}

bool TmsfTimeStruct::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) const
{
    // One byte per field, passed through as it is; no range is checked for minute, second or
    // frame.
    return MH::WriteByte(stream, track) && MH::WriteByte(stream, minute) && MH::WriteByte(stream, second)
        && MH::WriteByte(stream, frame);
}

} // namespace kelmo
