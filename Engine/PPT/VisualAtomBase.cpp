/*
 * Reads and writes a visual atom's fields through MobileHelper; the derived class lets its base
 * handle type first, so that both directions keep one field order.
 */
#include "Engine/PPT/VisualAtomBase.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

bool VisualAtomBase::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    type = MobileHelper::ReadIntX(stream);
    return true;
}

bool VisualAtomBase::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MobileHelper::WriteInt(stream, type);
}

bool VisualSoundShapeBase::ReadFields(
    BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start)
{
    VisualAtomBase::ReadFields(stream, helper, start);
    refType = MobileHelper::ReadIntX(stream);
    soundIdRef = MobileHelper::ReadUIntX(stream);
    data1 = MobileHelper::ReadUIntX(stream);
    data2 = MobileHelper::ReadIntX(stream);
    return true;
}

bool VisualSoundShapeBase::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // The chain stops at the first write that fails, so no later field goes out after a gap. The
    // order must stay that of ReadFields.
    return VisualAtomBase::WriteFields(stream, helper) && MobileHelper::WriteInt(stream, refType)
        && MobileHelper::WriteUInt(stream, soundIdRef) && MobileHelper::WriteUInt(stream, data1)
        && MobileHelper::WriteInt(stream, data2);
}

} // namespace kelmo
