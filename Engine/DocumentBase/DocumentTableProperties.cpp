/*
 * Copies table properties onto an existing object or into a new one; Clone relies on Copy, so a
 * field added to Copy reaches both.
 */
#include "Engine/DocumentBase/DocumentTableProperties.h"

namespace kelmo {

void DocumentTableProperties::Copy(InfoBase& info) const
{
    // The target arrives as the base type; one of another kind is left untouched with no error
    // reported.
    auto* target = dynamic_cast<DocumentTableProperties*>(&info);
    if (!target || target == this)
        return;
    target->m_WrapTextAround = m_WrapTextAround;
    target->m_HorzPositionOffset = m_HorzPositionOffset;
    target->m_HorzPositionOffsetFrom = m_HorzPositionOffsetFrom;
    target->m_HorzPositionRelativeTo = m_HorzPositionRelativeTo;
    target->m_VertPositionOffset = m_VertPositionOffset;
    target->m_VertPositionOffsetFrom = m_VertPositionOffsetFrom;
    target->m_VertPositionRelativeTo = m_VertPositionRelativeTo;
    target->m_TextGapTop = m_TextGapTop;
    target->m_TextGapBottom = m_TextGapBottom;
    target->m_TextGapLeft = m_TextGapLeft;
    target->m_TextGapRight = m_TextGapRight;
    target->m_AllowOverlap = m_AllowOverlap;
    target->m_RowBandSize = m_RowBandSize;
    target->m_ColBandSize = m_ColBandSize;
    // Makes a separate string, so the target's name does not follow the source's. The pointer can
    // be used unchecked because the setter turns null into an empty string.
    target->m_psStyleName = m_psStyleName->Copy();
    target->m_Layout = m_Layout;
    CopyOptionalPart(m_Look, target->m_Look);
    CopyOptionalPart(m_CellMargins, target->m_CellMargins);
    CopyOptionalPart(m_CellSpacing, target->m_CellSpacing);
    CopyOptionalPart(m_PreferredWidth, target->m_PreferredWidth);
    // The border set keeps its kind (table borders).
    if (!m_pBorders) {
        target->m_pBorders = nullptr;
    } else if (m_pBorders != target->m_pBorders) {
        // SetBorders shares its argument, so both objects may already hold the same set; that case
        // skips both branches and the set stays shared. Otherwise a set the target already has is
        // overwritten in place, not replaced.
        if (!target->m_pBorders)
            target->m_pBorders = DocumentTableBorderInfo::Create();
        m_pBorders->Copy(*target->m_pBorders);
    }
    CopyOptionalPart(m_CellBackgroundShading, target->m_CellBackgroundShading);
}

Ref<DocumentTableProperties> DocumentTableProperties::Clone() const
{
    // The clone starts without an owner, and Copy does not give it one.
    Ref<DocumentTableProperties> copy = Create(nullptr);
    Copy(*copy);
    return copy;
}

} // namespace kelmo
