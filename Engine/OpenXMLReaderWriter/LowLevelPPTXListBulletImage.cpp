/*
 * Compares two picture bullets, the embed id by its text first and the picture after it.
 */
#include "Engine/OpenXMLReaderWriter/LowLevelPPTXListBulletImage.h"

namespace kelmo {

bool LowLevelPPTXListBulletImage::Match(const Object* other) const
{
    auto* record = DynamicCast<LowLevelPPTXListBulletImage>(other);
    if (!record || !m_embedId || !record->m_embedId)
        return false;
    if (m_embedId->View() != record->m_embedId->View())
        return false;
    // One id names different pictures in different parts.
    if (!m_imageAttributes || !record->m_imageAttributes)
        return !m_imageAttributes && !record->m_imageAttributes;
    // Both pictures exist here; two records without one have already matched on the id alone.
    return m_imageAttributes->Match(*record->m_imageAttributes);
}

} // namespace kelmo
