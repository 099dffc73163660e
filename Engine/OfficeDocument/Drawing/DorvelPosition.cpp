/*
 * Reads and writes a point as x followed by y; Read uses locals so that both coordinates change
 * together or not at all.
 */
#include "Engine/OfficeDocument/Drawing/DorvelPosition.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

bool DorvelPosition::Read(BaseBinaryInputStream* stream)
{
    double x = 0;
    double y = 0;
    if (!MobileHelper::ReadDouble(stream, &x) || !MobileHelper::ReadDouble(stream, &y))
        return false;
    SetPosition_(x, y);
    return true;
}

bool DorvelPosition::Write(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteDouble(stream, m_x) && MobileHelper::WriteDouble(stream, m_y);
}

} // namespace kelmo
