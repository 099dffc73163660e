/*
 * Copies row and cell properties part by part, and turns alignment keywords into the numbers those
 * properties store.
 */
#include "Engine/DocumentBase/DocumentTableRowCellProperties.h"

#include "Platform/Foundation/String.h"

namespace kelmo {

void DocumentTableRowProperties::Copy(DocumentTableRowProperties& target) const
{
    if (&target == this)
        return;
    // With flags in the source and none in the target, the target gets a new set; with none in the
    // source, the target's own set is dropped, not kept.
    CopyOptionalPart(m_CnfStyle, target.m_CnfStyle);
    target.m_AlignmentType = m_AlignmentType;
    target.m_CantSplit = m_CantSplit;
    target.m_RepeatsAsHeader = m_RepeatsAsHeader;
}

Ref<DocumentTableRowProperties> DocumentTableRowProperties::Clone() const
{
    Ref<DocumentTableRowProperties> copy = Create();
    Copy(*copy);
    return copy;
}

void DocumentTableCellProperties::Copy(DocumentTableCellProperties& target) const
{
    if (&target == this)
        return;
    CopyOptionalPart(m_TcWidth, target.m_TcWidth);
    CopyOptionalPart(m_CnfStyle, target.m_CnfStyle);
    // The part's type decides which Create runs, so a missing target set is made with eight sides,
    // diagonals included.
    CopyOptionalPart(m_Borders, target.m_Borders);
    CopyOptionalPart(m_BackgroundShading, target.m_BackgroundShading);
    CopyOptionalPart(m_Margins, target.m_Margins);
    target.m_VAlign = m_VAlign;
}

Ref<DocumentTableCellProperties> DocumentTableCellProperties::Clone() const
{
    // Starts with no parts; Copy makes just those the source has.
    Ref<DocumentTableCellProperties> copy = Create();
    Copy(*copy);
    return copy;
}

int32_t DocumentBaseHelper::GetTableAlignmentTypeFromAlignmentString(const String* text)
{
    if (!text)
        return 0;
    std::u16string_view value = text->View();
    if (value == u"left")
        return 1;
    if (value == u"center")
        return 2;
    if (value == u"right")
        return 3;
    // A keyword such as "Left" or "start" ends here, and its 0 cannot be told from null text or an
    // alignment that was not set.
    return 0;
}

// Numbered separately from the horizontal keywords: "center" is 3 here but 2 there, so the two
// results are not interchangeable.
int32_t DocumentBaseHelper::GetVAlignTypeFromVAlignString(const String* text)
{
    if (!text)
        return 0;
    std::u16string_view value = text->View();
    if (value == u"both")
        return 1;
    if (value == u"bottom")
        return 2;
    if (value == u"center")
        return 3;
    if (value == u"top")
        return 4;
    return 0;
}

} // namespace kelmo
