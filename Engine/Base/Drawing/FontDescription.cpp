/*
 * Compares two font descriptions by name, then size, then boldness, stopping at the first
 * difference, without any size tolerance.
 */
#include "Engine/Base/Drawing/FontDescription.h"

#include "Engine/Base/Helpers/MobileHelper.h"

namespace kelmo {

bool FontDescription::Match(const FontDescription* other) const
{
    if (!other)
        return false;
    return MobileHelper::MatchString(m_psName.get(), other->m_psName.get()) && m_dSize == other->m_dSize
        && m_bBold == other->m_bBold;
}

} // namespace kelmo
