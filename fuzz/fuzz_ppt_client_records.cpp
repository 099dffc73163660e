// Reads the input as the body of a PPT shape's client data and as the body
// of its client text box. A body that reads must write back byte for byte,
// with the length it reports equal to the bytes written, and read again to
// a record that matches. Every failure must be a refusal, never a crash.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Platform/Foundation/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace kelmo;

namespace {

std::vector<uint8_t> WithHeader(uint16_t recType, const uint8_t* data, size_t size)
{
    uint32_t length = static_cast<uint32_t>(size);
    std::vector<uint8_t> bytes { 0x0F, 0x00, static_cast<uint8_t>(recType), static_cast<uint8_t>(recType >> 8),
        static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length >> 16),
        static_cast<uint8_t>(length >> 24) };
    bytes.insert(bytes.end(), data, data + size);
    return bytes;
}

bool ReadInto(OfficeArtBase& record, const std::vector<uint8_t>& bytes)
{
    Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    try {
        return record.Read(in.get()) && in->GetOffset() == bytes.size();
    } catch (const EngineException&) {
        return false;
    }
}

template <typename T> void RoundTrip(const std::vector<uint8_t>& bytes)
{
    Ref<T> record = T::Create();
    if (!ReadInto(*record, bytes))
        return;
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(static_cast<uint32_t>(bytes.size()));
    if (!record->Write(out.get()))
        std::abort();
    uint32_t count = 0;
    const uint8_t* written = out->GetBytes(&count);
    if (count != bytes.size() || record->GetFullLength() != count || (count && std::memcmp(written, bytes.data(), count)))
        std::abort();
    Ref<T> again = T::Create();
    if (!ReadInto(*again, bytes) || !again->Match(*record))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 24))
        return 0;
    RoundTrip<PPTOfficeArtClientData>(WithHeader(OfficeArtClientData::kRecordType, data, size));
    RoundTrip<PPTOfficeArtClientTextbox>(WithHeader(OfficeArtClientTextbox::kRecordType, data, size));
    return 0;
}
