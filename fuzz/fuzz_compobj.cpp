// The CompObj reader over arbitrary bytes: a read fails cleanly or
// succeeds; what read is written back with its own length, the same bytes
// but the header's reserved ones, and reads again to the same parts.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeBinary/MSOLEDS.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    Ref<MemoryInputStream> input = MemoryInputStream::Create(data, static_cast<uint32_t>(size));
    CompObjStream compObj;
    if (!compObj.Read(input.get()))
        return 0;
    Ref<MemoryOutputStream> output = MemoryOutputStream::Create(256);
    if (!compObj.Write(output.get()))
        std::abort();
    uint32_t length = 0;
    const uint8_t* bytes = output->GetBytes(&length);
    if (length != compObj.GetLength() || length != size)
        std::abort();
    for (uint32_t i = 0; i < length; ++i) {
        bool reserved = i < 28 && (i < 4 || i >= 8);
        if (bytes[i] != (reserved ? 0 : data[i]))
            std::abort();
    }
    std::vector<uint8_t> written(bytes, bytes + length);
    Ref<MemoryInputStream> again = MemoryInputStream::Create(written.data(), length);
    CompObjStream second;
    if (!second.Read(again.get()) || second.GetLength() != length)
        std::abort();
    return 0;
}
