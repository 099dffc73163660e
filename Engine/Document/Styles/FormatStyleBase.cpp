/*
 * Follows and copies the two weak named-style links that a formatting value carries besides its
 * mask and owner.
 */
#include "Engine/Document/Styles/FormatStyleBase.h"

#include "Engine/Document/Styles/NamedStyle.h"

namespace kelmo {

NamedStyle* FormatStyleBase::GetBasedOnStyle() const
{
    return m_pNamedStyle ? m_pNamedStyle->GetBasedOnStyle() : nullptr;
}

void FormatStyleBase::Copy(InfoBase& target) const
{
    InfoBase::Copy(target);
    // A target of another kind takes only the base part.
    if (auto* style = dynamic_cast<FormatStyleBase*>(&target)) {
        style->m_pNamedStyle = m_pNamedStyle;
        style->m_pParentNamedStyle = m_pParentNamedStyle;
    }
}

} // namespace kelmo
