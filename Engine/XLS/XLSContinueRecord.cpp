/*
 * Collects the payloads of continuation records into one growing buffer and writes the data header
 * of the Frt variants, 4 bytes for ContinueFrt and 12 for ContinueFrt11.
 */
#include "Engine/XLS/XLSContinueRecord.h"

#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

bool XLSContinueRecord::AppendContinueData(BaseBinaryInputStream* stream, uint32_t length, std::vector<uint8_t>& buffer)
{
    uint32_t header = GetDataHeaderLength();
    if (length <= header)
        return true;
    uint32_t count = length - header;
    if (stream->GetBytesRemaining() < count)
        EngineException::RaiseReadError();
    // The old size is the write offset, so successive calls join their pieces in order: with 100
    // bytes held, a 20-byte piece lands at 100 to 119.
    size_t at = buffer.size();
    buffer.resize(at + count);
    return stream->ReadDataEx(buffer.data(), static_cast<uint32_t>(at), count, true);
}

bool ContinueFrt::WriteDataHeader(uint16_t, XLSRecord*, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, kRecordNumber) && XLSWrite::U16(stream, 0);
}

bool ContinueFrt11::WriteDataHeader(uint16_t, XLSRecord*, BaseBinaryOutputStream* stream)
{
    return XLSWrite::U16(stream, kRecordNumber) && XLSWrite::U16(stream, 0) && XLSWrite::U32(stream, 0)
        && XLSWrite::U32(stream, 0);
}

} // namespace kelmo
