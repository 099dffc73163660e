#pragma once

// The visual effects of a drawing object: shadow, glow with soft edges,
// reflection and artistic filter. Lengths in points, angles in degrees,
// transparencies and fractions from 0 to 1. Setters change the model only.
// None has a binary form: a drawing object read back holds them with their
// initial values.

#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/OfficeDocument/Drawing/KelmoShapeComponent.h"

#include <cstdint>

namespace kelmo {

// An outer (1) or inner (0) shadow.
class KelmoShadowStyle : public KelmoShapeComponent {
public:
    static Ref<KelmoShadowStyle> Create(Object* parent) { return adoptRef(new KelmoShadowStyle(parent)); }

    bool GetHasShadow() const { return m_bHasShadow; }
    void SetHasShadow_(bool value) { m_bHasShadow = value; }
    int GetShadowStyle() const { return m_eStyle; }
    void SetShadowStyle_(int value) { m_eStyle = value; }
    // Counter-clockwise from the positive x axis.
    double GetAngle() const { return m_angle; }
    void SetAngle_(double value) { m_angle = value; }
    double GetSX() const { return m_sx; }
    void SetSX(double value) { m_sx = value; }
    double GetSY() const { return m_sy; }
    void SetSY(double value) { m_sy = value; }
    double GetKX() const { return m_kx; }
    void SetKX(double value) { m_kx = value; }
    double GetKY() const { return m_ky; }
    void SetKY(double value) { m_ky = value; }
    double GetBlur() const { return m_blur; }
    void SetBlur_(double value) { m_blur = value; }
    double GetDistance() const { return m_distance; }
    void SetDistance_(double value) { m_distance = value; }
    double GetTransparency() const { return m_transparency; }
    void SetTransparency_(double value) { m_transparency = value; }

    // Borrowed; made (opaque black) on first use, never null.
    KelmoColor* GetColor();
    // Shares the colour (or clears it).
    void SetColor_(KelmoColor* color);
    // Whether a colour is held, without making one.
    bool HasColor() const { return m_pColor != nullptr; }

    // Every value, then a clone of the colour (or none).
    void Copy(KelmoShapeComponent& target) const override;
    RefPtr<KelmoShapeComponent> Clone() const override;
    Ref<KelmoShadowStyle> Clone_(Object* parent) const;

    uint32_t GetLength() const override { return 0; }
    bool Read(BaseBinaryInputStream*, Object*) override { return true; }
    bool Write(BaseBinaryOutputStream*, Object*) const override { return true; }

private:
    explicit KelmoShadowStyle(Object* parent) : KelmoShapeComponent(parent) { }

    bool m_bHasShadow = false;
    int m_eStyle = 1;
    double m_angle = 0;
    RefPtr<KelmoColor> m_pColor;
    double m_sx = 1;
    double m_sy = 1;
    double m_kx = 0;
    double m_ky = 0;
    double m_blur = 0;
    double m_distance = 0;
    double m_transparency = 0;
};

// A glow around the shape and soft edges. No copy of its own.
class KelmoEdgeStyle : public KelmoShapeComponent {
public:
    static Ref<KelmoEdgeStyle> Create(Object* parent) { return adoptRef(new KelmoEdgeStyle(parent)); }

    // Borrowed; made (opaque black) on first use, never null.
    KelmoColor* GetGlowColor();
    void SetGlowColor_(KelmoColor* color);
    bool HasGlowColor() const { return m_pGlowColor != nullptr; }
    double GetGlowSize() const { return m_glowSize; }
    void SetGlowSize_(double value) { m_glowSize = value; }
    double GetGlowTransparency() const { return m_glowTransparency; }
    void SetGlowTransparency_(double value) { m_glowTransparency = value; }
    double GetSoftEdgesSize() const { return m_softEdgesSize; }
    void SetSoftEdgesSize_(double value) { m_softEdgesSize = value; }

    uint32_t GetLength() const override { return 0; }
    bool Read(BaseBinaryInputStream*, Object*) override { return true; }
    bool Write(BaseBinaryOutputStream*, Object*) const override { return true; }

private:
    explicit KelmoEdgeStyle(Object* parent) : KelmoShapeComponent(parent) { }

    RefPtr<KelmoColor> m_pGlowColor;
    double m_glowSize = 0;
    double m_glowTransparency = 0;
    double m_softEdgesSize = 0;
};

// A mirrored copy below the shape. No copy of its own.
class KelmoReflectionStyle : public KelmoShapeComponent {
public:
    static Ref<KelmoReflectionStyle> Create(Object* parent) { return adoptRef(new KelmoReflectionStyle(parent)); }

    bool GetHasReflection() const { return m_bHasReflection; }
    void SetHasReflection_(bool value) { m_bHasReflection = value; }
    double GetTransparency() const { return m_transparency; }
    void SetTransparency_(double value) { m_transparency = value; }
    double GetSize() const { return m_size; }
    void SetSize_(double value) { m_size = value; }
    double GetDistance() const { return m_distance; }
    void SetDistance_(double value) { m_distance = value; }
    double GetBlur() const { return m_blur; }
    void SetBlur_(double value) { m_blur = value; }
    bool GetRotateWithShape() const { return m_bRotateWithShape; }
    void SetRotateWithShape_(bool value) { m_bRotateWithShape = value; }

    uint32_t GetLength() const override { return 0; }
    bool Read(BaseBinaryInputStream*, Object*) override { return true; }
    bool Write(BaseBinaryOutputStream*, Object*) const override { return true; }

private:
    explicit KelmoReflectionStyle(Object* parent) : KelmoShapeComponent(parent) { }

    bool m_bHasReflection = false;
    double m_transparency = 0;
    double m_size = 0;
    double m_distance = 0;
    double m_blur = 0;
    bool m_bRotateWithShape = true;
};

// An artistic filter of a picture (kind 0: none) with its one parameter,
// which each filter names its own way; every name reads the one field.
class KelmoArtisticFiltersStyle : public KelmoShapeComponent {
public:
    static Ref<KelmoArtisticFiltersStyle> Create(Object* parent)
    {
        return adoptRef(new KelmoArtisticFiltersStyle(parent));
    }

    int GetArtisticFilter() const { return m_eArtisticFilter; }
    void SetArtisticFilter_(int value) { m_eArtisticFilter = value; }
    double GetTransparency() const { return m_transparency; }
    void SetTransparency_(double value) { m_transparency = value; }

#define KELMO_FILTER_PARAMETER(Name)                                                                                   \
    uint32_t Get##Name() const                                                                                         \
    {                                                                                                                  \
        return m_uiValue;                                                                                              \
    }                                                                                                                  \
    void Set##Name##_(uint32_t value)                                                                                  \
    {                                                                                                                  \
        m_uiValue = value;                                                                                             \
    }
    KELMO_FILTER_PARAMETER(Value)
    KELMO_FILTER_PARAMETER(Size)
    KELMO_FILTER_PARAMETER(Pressure)
    KELMO_FILTER_PARAMETER(Intensity)
    KELMO_FILTER_PARAMETER(Radius)
    KELMO_FILTER_PARAMETER(GridSize)
    KELMO_FILTER_PARAMETER(GrainSize)
    KELMO_FILTER_PARAMETER(Scaling)
    KELMO_FILTER_PARAMETER(CrackSpacing)
    KELMO_FILTER_PARAMETER(Smoothness)
    KELMO_FILTER_PARAMETER(NumberOfShades)
    KELMO_FILTER_PARAMETER(Detail)
#undef KELMO_FILTER_PARAMETER

    // Kind, transparency and parameter.
    void Copy(KelmoShapeComponent& target) const override;
    void Copy_(KelmoShapeComponent& target) const override
    {
        Copy(target);
    }
    RefPtr<KelmoShapeComponent> Clone() const override;

    uint32_t GetLength() const override
    {
        return 0;
    }
    bool Read(BaseBinaryInputStream*, Object*) override
    {
        return true;
    }
    bool Write(BaseBinaryOutputStream*, Object*) const override
    {
        return true;
    }

private:
    explicit KelmoArtisticFiltersStyle(Object* parent) : KelmoShapeComponent(parent) { }

    int m_eArtisticFilter = 0;
    double m_transparency = 0;
    uint32_t m_uiValue = 0;
};

} // namespace kelmo
