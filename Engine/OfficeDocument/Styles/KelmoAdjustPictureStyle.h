#pragma once

// The picture adjustments of a picture: its transparency, its recolouring
// (0 none, 1 grayscale, 2 black and white at 25 %, 3 at 50 %, 4 at 75 %,
// 5 duotone between a black point and a white point), its brightness and
// contrast (fractions, in force when the luminance flag is set), the gain
// and black level of a VML picture (1 and 0 when not given), sharpening,
// saturation (percent) and colour temperature (kelvin). Shapes and a
// page's background picture hold one. No binary form.

#include "Engine/OfficeDocument/Drawing/KelmoShapeComponent.h"

#include <cstdint>

namespace kelmo {

class KelmoAdjustPictureStyle : public KelmoShapeComponent {
public:
    static Ref<KelmoAdjustPictureStyle> Create(Object* parent) { return adoptRef(new KelmoAdjustPictureStyle(parent)); }

    double GetTransparency() const { return m_transparency; }
    void SetTransparency_(double value) { m_transparency = value; }
    int GetRecolorType() const { return m_recolorType; }
    void SetRecolorType_(int value) { m_recolorType = value; }
    // Engine RGBA.
    uint32_t GetBlackPoint() const { return m_blackPoint; }
    void SetBlackPoint_(uint32_t value) { m_blackPoint = value; }
    uint32_t GetWhitePoint() const { return m_whitePoint; }
    void SetWhitePoint_(uint32_t value) { m_whitePoint = value; }
    bool GetLuminance() const { return m_bLuminance; }
    void SetLuminance_(bool value) { m_bLuminance = value; }
    double GetBrightness() const { return m_brightness; }
    void SetBrightness_(double value) { m_brightness = value; }
    double GetContrast() const { return m_contrast; }
    void SetContrast_(double value) { m_contrast = value; }
    double GetGain() const { return m_gain; }
    void SetGain_(double value) { m_gain = value; }
    double GetBlackLevel() const { return m_blackLevel; }
    void SetBlackLevel_(double value) { m_blackLevel = value; }
    double GetSharpen() const { return m_sharpen; }
    void SetSharpen_(double value) { m_sharpen = value; }
    double GetSaturation() const { return m_saturation; }
    void SetSaturation_(double value) { m_saturation = value; }
    uint32_t GetTemperature() const { return m_uiTemperature; }
    void SetTemperature_(uint32_t value) { m_uiTemperature = value; }

    void Copy(KelmoShapeComponent& target) const override;
    void Copy_(KelmoShapeComponent& target) const override { Copy(target); }
    RefPtr<KelmoShapeComponent> Clone() const override;

    uint32_t GetLength() const override { return 0; }
    bool Read(BaseBinaryInputStream*, Object*) override { return true; }
    bool Write(BaseBinaryOutputStream*, Object*) const override { return true; }

private:
    explicit KelmoAdjustPictureStyle(Object* parent) : KelmoShapeComponent(parent) { }

    double m_transparency = 0;
    int m_recolorType = 0;
    uint32_t m_blackPoint = 0x000000FF;
    uint32_t m_whitePoint = 0xFFFFFFFF;
    bool m_bLuminance = false;
    double m_brightness = 0;
    double m_contrast = 0;
    double m_gain = 1;
    double m_blackLevel = 0;
    double m_sharpen = 0;
    double m_saturation = 100;
    uint32_t m_uiTemperature = 6500;
};

} // namespace kelmo
