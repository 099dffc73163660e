// Reads DOC data-stream picture records from arbitrary bytes: the first four
// bytes give the position of the first record, the rest is the stream. A
// record that reads must lie inside the stream with its blip inside the
// record; records are then followed one after another while they read.

#include "Engine/DOC/DOCPicture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || size > (1u << 24))
        return 0;
    uint32_t position = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24);
    std::span<const uint8_t> stream(data + 4, size - 4);
    DOCPictureInfo info;
    // Each record read moves the position forward by at least its header.
    for (int records = 0; records < 64; ++records) {
        if (DocHelper1::ReadPicture(stream, position, info) != DocHelper1::ReadResult::kOk)
            break;
        if (static_cast<uint64_t>(position) + info.lcb > stream.size() || info.lcb < DocHelper1::kPICFSize)
            std::abort();
        if (info.blipLength
            && (info.blipOffset < position
                || static_cast<uint64_t>(info.blipOffset) + info.blipLength
                    > static_cast<uint64_t>(position) + info.lcb))
            std::abort();
        position += info.lcb;
    }
    return 0;
}
