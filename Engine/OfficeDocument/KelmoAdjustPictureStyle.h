/*
 * Holds one set of picture corrections as plain fields, with no range check and no dirty mark in
 * the setters, so a caller that needs either must see to it. Clone and Copy both go through Copy_,
 * which relies on the private assignment operator to carry the values across. The receiving object
 * keeps its own parent throughout.
 */
#pragma once

// Picture corrections of a shape or a page's background picture:
// transparency, luminance (brightness and contrast), sharpening, recolouring
// (0 none, 1 greyscale, 2-4 black and white at 25, 50, 75 %, 5 duotone
// between the black and white points), saturation and temperature. Model
// only: the setters store the value.

#include "Engine/OfficeDocument/KelmoShapeComponent.h"

#include <cstdint>
#include <optional>

namespace kelmo {

class KelmoAdjustPictureStyle final : public KelmoShapeComponent {
public:
    static Ref<KelmoAdjustPictureStyle> Create(Object* parent) { return adoptRef(new KelmoAdjustPictureStyle(parent)); }

    double GetTransparency() const { return m_transparency; }
    void SetTransparency_(double value) { m_transparency = value; }
    bool GetHasLuminance() const { return m_bLuminance; }
    void SetHasLuminance_(bool value) { m_bLuminance = value; }
    double GetBrightness() const { return m_brightness; }
    void SetBrightness_(double value) { m_brightness = value; }
    double GetContrast() const { return m_contrast; }
    void SetContrast_(double value) { m_contrast = value; }
    double GetSharpen() const { return m_sharpen; }
    void SetSharpen_(double value) { m_sharpen = value; }
    int32_t GetRecolorType() const { return m_eRecolorType; }
    void SetRecolorType_(int32_t value) { m_eRecolorType = value; }
    // Percent.
    double GetSaturation() const { return m_saturation; }
    void SetSaturation_(double value) { m_saturation = value; }
    // Kelvin.
    uint32_t GetTemperature() const { return m_uiTemperature; }
    void SetTemperature_(uint32_t value) { m_uiTemperature = value; }
    // 0xRRGGBBAA colours; none when unset.
    std::optional<uint32_t> GetBlackPoint() const { return m_blackPoint; }
    void SetBlackPoint_(std::optional<uint32_t> color) { m_blackPoint = color; }
    std::optional<uint32_t> GetWhitePoint() const { return m_whitePoint; }
    void SetWhitePoint_(std::optional<uint32_t> color) { m_whitePoint = color; }

    // The clone starts with the same parent as this object; a caller that puts it elsewhere has to
    // set the new parent.
    RefPtr<KelmoShapeComponent> Clone() const override
    {
        Ref<KelmoAdjustPictureStyle> copy = Create(GetParent());
        Copy_(*copy);
        return copy;
    }
    void Copy(KelmoShapeComponent& target) const override { Copy_(target); }
    void Copy_(KelmoShapeComponent& target) const override
    {
        // A component of another kind is left unchanged, and nothing tells the caller so.
        auto* into = dynamic_cast<KelmoAdjustPictureStyle*>(&target);
        if (!into || into == this)
            return;
        // The parent is saved and put back so that the target stays where it belongs, even if the
        // assignment below comes to cover the base part too.
        Object* parent = into->GetParent();
        *into = *this;
        into->SetParent(parent);
    }

private:
    explicit KelmoAdjustPictureStyle(Object* parent) : KelmoShapeComponent(parent) { }
    // Each field is listed by hand, so a new field must be added here or Clone and Copy drop it.
    // The base part is not assigned.
    KelmoAdjustPictureStyle& operator=(const KelmoAdjustPictureStyle& other)
    {
        m_transparency = other.m_transparency;
        m_bLuminance = other.m_bLuminance;
        m_brightness = other.m_brightness;
        m_contrast = other.m_contrast;
        m_sharpen = other.m_sharpen;
        m_eRecolorType = other.m_eRecolorType;
        m_saturation = other.m_saturation;
        m_uiTemperature = other.m_uiTemperature;
        m_blackPoint = other.m_blackPoint;
        m_whitePoint = other.m_whitePoint;
        return *this;
    }

    double m_transparency = 0;
    bool m_bLuminance = false;
    double m_brightness = 0;
    double m_contrast = 0;
    double m_sharpen = 0;
    int32_t m_eRecolorType = 0;
    // A percentage, so the value that changes nothing is 100 and not 0.
    double m_saturation = 100;
    uint32_t m_uiTemperature = 6500;
    // Optional, because 0 is itself a valid colour (black, fully transparent) and could not mark
    // an unset point.
    std::optional<uint32_t> m_blackPoint;
    std::optional<uint32_t> m_whitePoint;
};

} // namespace kelmo
