/*
 * Reads, writes and copies the headers that open a diff container, and handles a container as
 * those headers followed by the subclass's body. A parent that has copied the headers in with
 * SetupRecordHeaders must go on with ReadBody, since ReadFromStream would read 24 bytes more.
 */
#include "Engine/PPT/DiffContainerBase.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"

#include <algorithm>

namespace kelmo {

bool DiffRecordHeaders::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    // The own header's 8 bytes are already read; these are the other 16: 8 for rhAtom, 1 for
    // fIndex, 3 reserved and 4 for gmiTag.
    rhAtom.Read(stream);
    fIndex = MobileHelper::ReadByteX(stream);
    for (uint8_t& byte : reserved)
        byte = MobileHelper::ReadByteX(stream);
    gmiTag = MobileHelper::ReadIntX(stream);
    return true;
}

bool DiffRecordHeaders::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    return WriteHeader(stream, helper) && WriteBody(stream, helper);
}

bool DiffRecordHeaders::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    bool ok = rhAtom.Write(stream) && MobileHelper::WriteByte(stream, fIndex);
    for (uint8_t byte : reserved)
        ok = ok && MobileHelper::WriteByte(stream, byte);
    return ok && MobileHelper::WriteInt(stream, gmiTag);
}

void DiffRecordHeaders::Setup(const DiffRecordHeaders& other)
{
    rh_.Setup(other.rh_);
    rhAtom.Setup(other.rhAtom);
    fIndex = other.fIndex;
    std::copy(std::begin(other.reserved), std::end(other.reserved), std::begin(reserved));
    gmiTag = other.gmiTag;
}

bool DiffContainerBase::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    return rhs->ReadFromStream(stream, helper) && ReadBody(stream, helper);
}

bool DiffContainerBase::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    return rhs->WriteToStream(stream, helper) && WriteBody(stream, helper);
}

} // namespace kelmo
