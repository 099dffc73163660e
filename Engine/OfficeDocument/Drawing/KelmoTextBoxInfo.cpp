/*
 * Turns attribute names into the stored alignment and direction numbers and copies the settings
 * between text boxes. Both parsers keep the current value for null or unknown text, so a default
 * or a value set earlier survives it.
 */
#include "Engine/OfficeDocument/Drawing/KelmoTextBoxInfo.h"

#include <algorithm>
#include <iterator>

#include "Platform/Foundation/Unicode.h"

#include <string_view>

namespace kelmo {

void KelmoTextBoxInfo::SetVerticalAlignmentFromString_(const String* text)
{
    if (!text)
        return;
    static constexpr std::pair<std::u16string_view, int> kNames[] = { { u"b", 2 }, { u"ctr", 1 }, { u"t", 0 } };
    for (const auto& [name, value] : kNames) {
        if (Unicode::EqualsIgnoringCase(text->View(), name)) {
            m_eVerticalAlignment = value;
            return;
        }
    }
}

void KelmoTextBoxInfo::SetTextDirectionFromString_(const String* text)
{
    if (!text)
        return;
    // The position in this array is the direction number stored, so entries can't be reordered:
    // "VERT" gives 2. Whole names are compared, so "vert" does not also catch "vert270".
    static constexpr std::u16string_view kNames[]
        = { u"horz", u"vert270", u"vert", u"wordArtVert", u"wordArtVertRtl", u"eaVert", u"mongolianVert" };
    for (int i = 0; i < int(std::size(kNames)); ++i) {
        if (Unicode::EqualsIgnoringCase(text->View(), kNames[i])) {
            m_eDirection = i;
            return;
        }
    }
}

void KelmoTextBoxInfo::Copy(KelmoShapeComponent& target) const
{
    // A target of another component type is left unchanged. The parent is not copied, so the
    // target keeps its own owner. A new field has to be added to the list below, or Clone loses it
    // too.
    auto* info = DynamicCast<KelmoTextBoxInfo>(&target);
    if (!info)
        return;
    info->m_eVerticalAlignment = m_eVerticalAlignment;
    info->m_eDirection = m_eDirection;
    info->m_bDoNotRotateText = m_bDoNotRotateText;
    info->m_eAutofitText = m_eAutofitText;
    info->m_luInternalMarginLeft = m_luInternalMarginLeft;
    info->m_luInternalMarginRight = m_luInternalMarginRight;
    info->m_luInternalMarginTop = m_luInternalMarginTop;
    info->m_luInternalMarginBottom = m_luInternalMarginBottom;
    info->m_bWrapTextInShape = m_bWrapTextInShape;
    info->m_textRotation = m_textRotation;
    info->m_bTextRect = m_bTextRect;
    std::copy(std::begin(m_textRect), std::end(m_textRect), std::begin(info->m_textRect));
}

RefPtr<KelmoShapeComponent> KelmoTextBoxInfo::Clone() const
{
    Ref<KelmoTextBoxInfo> clone = Create(m_pParent_);
    Copy(clone);
    return clone;
}

} // namespace kelmo
