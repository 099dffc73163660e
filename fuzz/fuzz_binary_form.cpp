// Reads the engine's binary form of values from arbitrary bytes: each step's
// first byte picks a read, so strings, dates, arrays, sub-views and skips
// mix in any order. Every failure must be a false answer or a Read Error.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Base/Helpers/UTF8Helper.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Exception.h"

#include <cstddef>
#include <cstdint>

using namespace kelmo;

namespace {

// Runs at most 256 steps over one view. A sub-view read calls back in with a step count of its
// own; depth starts at 0 and recursion stops at 4, so at most five levels are open at once.
void ReadSteps(MemoryInputStream& in, int depth)
{
    // The step cap guarantees an end: a rewind can move the offset back, so the bytes remaining
    // need not shrink.
    for (int step = 0; step < 256 && in.GetBytesRemaining() > 0; ++step) {
        uint8_t op = MobileHelper::ReadByteX(&in);
        ObjectRef box;
        uint32_t value = 0;
        switch (op % 12) {
        case 0:
            MobileHelper::ReadString_(&in, box, true);
            break;
        case 1:
            MobileHelper::ReadString_(&in, box, false);
            break;
        case 2:
            MobileHelper::ReadDateTimeValue(&in, box);
            break;
        case 3:
            MobileHelper::ReadUInt(&in, &value, false);
            break;
        case 4:
            MobileHelper::ReadDoubleX(&in);
            break;
        // The length is taken from the input, so it may exceed what is left in the stream.
        case 5:
            if (MobileHelper::ReadUInt(&in, &value, false))
                MobileHelper::ReadNSData(&in, value, false);
            break;
        case 6:
            if (MobileHelper::ReadUInt(&in, &value, false))
                in.Skip(value);
            break;
        case 7:
            if (MobileHelper::ReadUInt(&in, &value, false))
                in.Rewind(value);
            break;
        case 8:
            // At depth 4 the test fails before the length is read, so the bytes after this op
            // serve as the next steps.
            if (depth < 4 && MobileHelper::ReadUInt(&in, &value, false)) {
                Ref<MemoryInputStream> record = in.ReadSubStream(value);
                ReadSteps(record, depth + 1);
            }
            break;
        case 9: {
            uint32_t position = in.GetOffset();
            MobileHelper::ReadStringFromByteArray(in.GetBytes(), in.GetLength(), position, box);
            in.SetOffset(position);
            break;
        }
        case 10:
            if (MobileHelper::ReadUInt(&in, &value, false))
                in.MoveToBoundary(in.GetOffset(), value);
            break;
        // Only remainder 11 gets here. The word count op % 5 stays within the four words of the
        // buffer: op 23 asks for 3, op 59 for 4.
        default: {
            uint16_t words[4];
            MobileHelper::ReadWordArray(&in, words, op % 5, false);
            break;
        }
        }
        // Moves the offset on by one after a failure, so the next step does not start where the
        // failed read stopped.
        if (in.HasReadFailed())
            in.SetOffset(in.GetOffset() + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Clamped, since a plain cast would wrap: a size of 2^32 + 5 would become 5.
    uint32_t length = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
    UTF8Helper::IsUTF8(data, length, nullptr);
    Ref<MemoryInputStream> in = MemoryInputStream::Create(data, length);
    try {
        ReadSteps(in, 0);
    } catch (const EngineException&) {
        // A Read Error ends the read, as at a reader's entry point.
    }
    return 0;
}
