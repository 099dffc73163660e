/*
 * Moves a colour's four-byte model between stream and field, and has a variable record pass
 * reading and writing on to the colour object chosen for it.
 */
#include "Engine/PPT/ColorBase.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

bool ColorBase::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    model = MobileHelper::ReadUIntX(stream);
    return true;
}

bool ColorBase::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MobileHelper::WriteUInt(stream, model);
}

bool VariableTypeColorRecord::ReadFromStream(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // The pointer is tested as well as the result, so a subclass that reports success without
    // making a colour does not lead to a null call below.
    if (!SetupContainedColor(stream, helper) || !m_pContainedColor)
        return false;
    return m_pContainedColor->ReadFromStream(stream, helper);
}

bool VariableTypeColorRecord::WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    return m_pContainedColor && m_pContainedColor->WriteToStream(stream, helper);
}

} // namespace kelmo
