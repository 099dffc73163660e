/*
 * Moves one adjust value between a stream and its two fields, with reader and writer keeping the
 * same field order.
 */
#include "Engine/OfficeDocument/Shapes/KelmoAdjustor.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

bool KelmoAdjustor::ReadFromStream(BaseBinaryInputStream* stream)
{
    uint32_t id = 0;
    double value = 0;
    if (!MobileHelper::ReadUInt(stream, &id, false) || !MobileHelper::ReadDouble(stream, &value))
        return false;
    // Locals reach the fields only after both reads succeed.
    m_uiAdjId = id;
    m_dAdjust = value;
    return true;
}

bool KelmoAdjustor::WriteToStream(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteUInt(stream, m_uiAdjId) && MobileHelper::WriteDouble(stream, m_dAdjust);
}

} // namespace kelmo
