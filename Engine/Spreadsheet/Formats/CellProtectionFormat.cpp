/*
 * Stores the two protection flags as consecutive booleans, locked then hidden, and reads them back
 * in that order.
 */
#include "Engine/Spreadsheet/Formats/CellProtectionFormat.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

bool CellProtectionFormat::WriteToStream_(BaseBinaryOutputStream* stream) const
{
    return MobileHelper::WriteBool(stream, m_locked) && MobileHelper::WriteBool(stream, m_hidden);
}

Ref<CellProtectionFormat> CellProtectionFormat::CreateFromStream_(BaseBinaryInputStream* stream, int32_t)
{
    Ref<CellProtectionFormat> protection = Create();
    bool locked = true;
    // With no stream or an unreadable first flag, both defaults stand and hidden is not tried.
    if (stream && MobileHelper::ReadBool(stream, &locked)) {
        protection->m_locked = locked;
        MobileHelper::ReadBool(stream, &protection->m_hidden);
    }
    return protection;
}

} // namespace kelmo
