#include "Engine/OpenXMLReaderWriter/LowLevelPPTXListBulletImage.h"

namespace kelmo {

bool LowLevelPPTXListBulletImage::Match(const Object* other) const
{
    auto* record = DynamicCast<LowLevelPPTXListBulletImage>(other);
    if (!record || !m_embedId || !record->m_embedId)
        return false;
    return m_embedId->View() == record->m_embedId->View();
}

} // namespace kelmo
