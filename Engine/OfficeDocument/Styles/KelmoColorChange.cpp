/*
 * Duplicates a colour change by copying into the colours the new object already owns, so the two
 * can be edited separately.
 */
#include "Engine/OfficeDocument/Styles/KelmoColorChange.h"

namespace kelmo {

Ref<KelmoColorChange> KelmoColorChange::CloneColorChange() const
{
    Ref<KelmoColorChange> clone = Create(m_pParent_);
    m_pColorFrom->Copy(clone->m_pColorFrom);
    m_pColorTo->Copy(clone->m_pColorTo);
    clone->m_bUseAlpha = m_bUseAlpha;
    return clone;
}

RefPtr<KelmoShapeComponent> KelmoColorChange::Clone() const
{
    return CloneColorChange();
}

} // namespace kelmo
