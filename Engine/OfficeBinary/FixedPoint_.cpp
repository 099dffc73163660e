/*
 * Moves a FixedPoint_ to and from a stream as two 16-bit halves, Integral first.
 */
#include "Engine/OfficeBinary/FixedPoint_.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

bool FixedPoint_::ReadFromStream(BaseBinaryInputStream* stream)
{
    int16_t integral = MobileHelper::ReadShortX(stream);
    uint16_t fractional = MobileHelper::ReadUShortX(stream);
    // Stored after both reads, so a Read Error leaves the old number whole.
    Integral = integral, Fractional = fractional;
    return true;
}

bool FixedPoint_::WriteToStream(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteShort(stream, Integral) && MobileHelper::WriteUShort(stream, Fractional);
}

} // namespace kelmo
