/*
 * Turns preset names into the numbers the 3-D format keeps, and copies the format between objects.
 * The three name setters share one table search, in which a name's position is its number less an
 * offset, so reordering a table changes the stored values. Copies get colours of their own, while
 * plain values are assigned directly.
 */
#include "Engine/OfficeDocument/Styles/Kelmo3DFormatStyle.h"

#include "Platform/Foundation/Unicode.h"

#include <string_view>

namespace kelmo {

namespace {

// The position of the name in the table (without case) plus first, or
// fallback when it is not there.
template <size_t N>
int Format3DNameIndex(const String* name, const std::u16string_view (&names)[N], int first, int fallback)
{
    if (!name)
        return fallback;
    for (size_t i = 0; i < N; ++i) {
        if (Unicode::EqualsIgnoringCase(name->View(), names[i]))
            return first + static_cast<int>(i);
    }
    return fallback;
}

} // namespace

void Kelmo3DFormatStyle::SetBevelStyleFromString_(const String* name, bool top)
{
    static constexpr std::u16string_view kBevels[] = { u"circle", u"relaxedInset", u"cross", u"coolSlant", u"angle",
        u"softRound", u"convex", u"slope", u"divot", u"riblet", u"hardEdge", u"artDeco" };
    // Starts at 1 because 0 means no bevel: "cross" is at position 2 and gives 3.
    int kind = Format3DNameIndex(name, kBevels, 1, 0);
    if (top)
        m_eBevelTop = kind;
    else
        m_eBevelBottom = kind;
}

void Kelmo3DFormatStyle::SetSurfaceLightingFromString_(const String* name)
{
    static constexpr std::u16string_view kRigs[]
        = { u"threePt", u"balanced", u"soft", u"harsh", u"flood", u"contrasting", u"morning", u"sunrise", u"sunset",
              u"chilly", u"freezing", u"flat", u"twoPt", u"glow", u"brightRoom" };
    // Going through the setter marks the lighting as set even when the name is null or unknown and
    // the result is 0.
    SetSurfaceLighting_(Format3DNameIndex(name, kRigs, 0, 0));
}

void Kelmo3DFormatStyle::SetSurfaceMaterialFromString_(const String* name)
{
    // 7 has no name of its own.
    static constexpr std::u16string_view kLow[]
        = { u"matte", u"warmMatte", u"plastic", u"metal", u"dkEdge", u"softEdge", u"flat" };
    static constexpr std::u16string_view kHigh[] = { u"powder", u"translucentPowder", u"clear" };
    // The miss value is -1 because 0 is a real result, "matte". "clear" misses here, then is found
    // at position 2 of the second table and gives 8 + 2 = 10; a name in neither gives 1.
    int material = Format3DNameIndex(name, kLow, 0, -1);
    m_eMaterial = material >= 0 ? material : Format3DNameIndex(name, kHigh, 8, 1);
}

void Kelmo3DFormatStyle::Copy(KelmoShapeComponent& target) const
{
    auto* format = DynamicCast<Kelmo3DFormatStyle>(&target);
    if (!format || format == this)
        return;
    format->m_eLighting = m_eLighting;
    // Copied as a field, since SetSurfaceLighting_ would turn the flag on for a target whose
    // source never had a rig.
    format->m_bLightingSet = m_bLightingSet;
    format->m_eMaterial = m_eMaterial;
    format->m_angleSurface = m_angleSurface;
    format->m_depth = m_depth;
    format->m_size = m_size;
    format->m_eBevelTop = m_eBevelTop;
    format->m_bevelTopWidth = m_bevelTopWidth;
    format->m_bevelTopHeight = m_bevelTopHeight;
    format->m_eBevelBottom = m_eBevelBottom;
    format->m_bevelBottomWidth = m_bevelBottomWidth;
    format->m_bevelBottomHeight = m_bevelBottomHeight;
    // Cloned, not shared, so changing the copy's colour leaves this one alone; null stays null.
    format->m_pDepthColor = m_pDepthColor ? RefPtr<KelmoColor>(m_pDepthColor->Clone()) : nullptr;
    format->m_pContourColor = m_pContourColor ? RefPtr<KelmoColor>(m_pContourColor->Clone()) : nullptr;
}

RefPtr<KelmoShapeComponent> Kelmo3DFormatStyle::Clone() const
{
    Ref<Kelmo3DFormatStyle> clone = Create(m_pParent_);
    Copy(clone);
    return clone;
}

} // namespace kelmo
