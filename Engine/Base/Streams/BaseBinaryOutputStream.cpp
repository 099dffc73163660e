/*
 * Gives the sink's virtual operations refusing defaults, so a subclass that overrides none of them
 * accepts no byte, and builds zero padding on top of them. PadToBoundary works out the gap from
 * GetPosition and hands it to Pad, which writes it block by block.
 */
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"

#include "Engine/Base/Helpers/EngineLimits.h"
#include "Engine/Base/Helpers/MobileHelper.h"

#include <algorithm>
#include <vector>

namespace kelmo {

bool BaseBinaryOutputStream::HasSpaceAvailable()
{
    return false;
}

int64_t BaseBinaryOutputStream::WriteData(const uint8_t*, uint32_t, uint32_t)
{
    return -1;
}

bool BaseBinaryOutputStream::WriteByte(uint8_t)
{
    return false;
}

uint32_t BaseBinaryOutputStream::GetPosition()
{
    return 0;
}

bool BaseBinaryOutputStream::SetPosition(uint32_t)
{
    return false;
}

bool BaseBinaryOutputStream::Pad(uint32_t count)
{
    if (count == 0)
        return true;
    // Zeros come from one block, so a large pad does not allocate its whole
    // size.
    constexpr uint32_t kBlock = EngineLimits::kPadBlock;
    std::vector<uint8_t> zeros(std::min(count, kBlock), 0);
    while (count > 0) {
        uint32_t n = std::min(count, kBlock);
        if (!MobileHelper::WriteData(this, zeros.data(), 0, n))
            return false;
        count -= n;
    }
    return true;
}

bool BaseBinaryOutputStream::PadToBoundary(uint32_t base, uint32_t boundary)
{
    if (boundary == 0)
        return true;
    // Signed 64-bit keeps a position before base negative instead of wrapping: position 5, base 8
    // and boundary 4 give distance -3, rest 1 after the correction, and 3 zeros up to 8.
    int64_t distance = static_cast<int64_t>(GetPosition()) - static_cast<int64_t>(base);
    int64_t rest = distance % boundary;
    if (rest < 0)
        rest += boundary;
    if (rest == 0)
        return true;
    return Pad(static_cast<uint32_t>(boundary - rest));
}

} // namespace kelmo
