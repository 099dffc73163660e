#include "Engine/OfficeBinary/OfficeBinaryRecordHeaderBase.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

bool OfficeBinaryRecordHeaderBase::Read(BaseBinaryInputStream* stream)
{
    uint16_t word = MobileHelper::ReadWordX(stream);
    recVer = static_cast<uint8_t>(word & 0xF);
    recInstance = static_cast<uint16_t>(word >> 4);
    recType = MobileHelper::ReadWordX(stream);
    recLen = MobileHelper::ReadDWordX(stream);
    return true;
}

bool OfficeBinaryRecordHeaderBase::Write(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteWord(stream, GetVerInstanceWord()) && MobileHelper::WriteWord(stream, recType)
        && MobileHelper::WriteDWord(stream, recLen);
}

} // namespace kelmo
