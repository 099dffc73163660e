/*
 * Copies picture adjustments between styles, with Clone building on Copy.
 */
#include "Engine/OfficeDocument/Styles/KelmoAdjustPictureStyle.h"

namespace kelmo {

void KelmoAdjustPictureStyle::Copy(KelmoShapeComponent& target) const
{
    auto* style = DynamicCast<KelmoAdjustPictureStyle>(&target);
    // A target of another type is left untouched. Copying onto itself needs no check, as each
    // field is a plain value.
    if (!style)
        return;
    style->m_transparency = m_transparency;
    style->m_recolorType = m_recolorType;
    style->m_blackPoint = m_blackPoint;
    style->m_whitePoint = m_whitePoint;
    style->m_bLuminance = m_bLuminance;
    style->m_brightness = m_brightness;
    style->m_contrast = m_contrast;
    style->m_gain = m_gain;
    style->m_blackLevel = m_blackLevel;
    style->m_sharpen = m_sharpen;
    style->m_saturation = m_saturation;
    style->m_uiTemperature = m_uiTemperature;
}

RefPtr<KelmoShapeComponent> KelmoAdjustPictureStyle::Clone() const
{
    // The clone starts with the same parent, and Copy then replaces its default values.
    Ref<KelmoAdjustPictureStyle> clone = Create(m_pParent_);
    Copy(clone);
    return clone;
}

} // namespace kelmo
