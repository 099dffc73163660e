#include "Engine/OfficeBinary/EMFObject.h"

namespace kelmo {

bool EMFObject::HasEMFPlus() const
{
    for (const Ref<EMFRecordBase>& record : m_pRecords) {
        if (dynamic_cast<const EMR_COMMENT_EMFPLUSRecord*>(record.get()))
            return true;
    }
    return false;
}

} // namespace kelmo
