/*
 * Gives shadow, glow and artistic filter styles their colour handling and copying. Shadow and glow
 * colours are made on first request and kept, so those getters can change the object. The setters
 * share the caller's colour, whereas a shadow copy clones it.
 */
#include "Engine/OfficeDocument/Styles/KelmoEffectStyles.h"

namespace kelmo {

KelmoColor* KelmoShadowStyle::GetColor()
{
    if (!m_pColor)
        m_pColor = KelmoColor::Create();
    return m_pColor.get();
}

void KelmoShadowStyle::SetColor_(KelmoColor* color)
{
    // Setting the colour already held does nothing.
    if (color != m_pColor.get())
        m_pColor = color;
}

void KelmoShadowStyle::Copy(KelmoShapeComponent& target) const
{
    auto* shadow = DynamicCast<KelmoShadowStyle>(&target);
    // Another type of target, or the shadow itself, is left as it is.
    if (!shadow || shadow == this)
        return;
    shadow->m_bHasShadow = m_bHasShadow;
    shadow->m_angle = m_angle;
    shadow->m_eStyle = m_eStyle;
    shadow->m_blur = m_blur;
    shadow->m_sx = m_sx;
    shadow->m_sy = m_sy;
    shadow->m_kx = m_kx;
    shadow->m_ky = m_ky;
    shadow->m_distance = m_distance;
    shadow->m_transparency = m_transparency;
    // A colour not yet made stays null in the target, replacing whatever it held.
    shadow->m_pColor = m_pColor ? RefPtr<KelmoColor>(m_pColor->Clone()) : nullptr;
}

RefPtr<KelmoShapeComponent> KelmoShadowStyle::Clone() const
{
    return Clone_(m_pParent_);
}

Ref<KelmoShadowStyle> KelmoShadowStyle::Clone_(Object* parent) const
{
    // The parent is the caller's choice; Clone passes this shadow's own.
    Ref<KelmoShadowStyle> clone = Create(parent);
    Copy(clone);
    return clone;
}

KelmoColor* KelmoEdgeStyle::GetGlowColor()
{
    if (!m_pGlowColor)
        m_pGlowColor = KelmoColor::Create();
    return m_pGlowColor.get();
}

void KelmoEdgeStyle::SetGlowColor_(KelmoColor* color)
{
    if (color != m_pGlowColor.get())
        m_pGlowColor = color;
}

void KelmoArtisticFiltersStyle::Copy(KelmoShapeComponent& target) const
{
    auto* filter = DynamicCast<KelmoArtisticFiltersStyle>(&target);
    if (!filter)
        return;
    // Plain values only, so no colour has to be cloned.
    filter->m_eArtisticFilter = m_eArtisticFilter;
    filter->m_transparency = m_transparency;
    filter->m_uiValue = m_uiValue;
}

RefPtr<KelmoShapeComponent> KelmoArtisticFiltersStyle::Clone() const
{
    Ref<KelmoArtisticFiltersStyle> clone = Create(m_pParent_);
    Copy(clone);
    return clone;
}

} // namespace kelmo
