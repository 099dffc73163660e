#pragma once

// Image filters as our own loops over pixel buffers: each filter reads an
// unpremultiplied RGBA8 buffer (the decoders' and GraphicsImage's form),
// works on each pixel's colour as fractions from 0 to 1, clamps the result
// to 0..1 and writes it back. Alpha is never changed and pixels of alpha 0
// are left alone, so a filter cannot make a hole or fill one. There is no
// colour management: channels are used as stored. README.md gives the
// arithmetic of every filter.
//
// Filters are made by name from a registry. The layer's own filters are
// there from the start ("ColorControls", "ExposureAdjust",
// "ColorMonochrome", "BrightnessContrast", "DuotoneKernel"); callers add
// theirs once with Register.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kelmo {

// Unpremultiplied RGBA, 4 x width bytes a row, rows from the top.
struct FilterPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool Valid() const { return width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4; }
};

class ImageFilter : public Object {
public:
    // Numbers and colours by key ("inputSaturation", "inputColor"...); a
    // non-finite number is refused and the key keeps its value.
    void SetValue(const std::string& key, double value);
    void SetColor(const std::string& key, const GraphicsColor& color);
    double GetValue(const std::string& key, double fallback) const;
    GraphicsColor GetColor(const std::string& key, const GraphicsColor& fallback) const;

    // Filters the pixels in place; false (pixels untouched) for a buffer
    // whose size does not match its sides.
    bool Apply(FilterPixels& pixels) const;
    // A filtered copy of the image; null when the image has no pixels.
    RefPtr<GraphicsImage> Apply(const GraphicsImage& image) const;

    static FilterPixels PixelsOf(const GraphicsImage& image);
    static RefPtr<GraphicsImage> ImageOf(FilterPixels&& pixels);

protected:
    // One pixel's colour, each channel 0..1 on entry; clamped after.
    virtual void Kernel(double& r, double& g, double& b) const = 0;
    // Runs before the pixel loop: read the inputs once.
    virtual void Prepare() const { }

private:
    std::map<std::string, double> m_values;
    std::map<std::string, GraphicsColor> m_colors;
};

// Saturation, then contrast (about 0.5), then brightness (added).
class ColorControlsFilter final : public ImageFilter {
public:
    static Ref<ColorControlsFilter> Create(double saturation = 1, double brightness = 0, double contrast = 1);

private:
    ColorControlsFilter() = default;
    void Prepare() const override;
    void Kernel(double& r, double& g, double& b) const override;
    mutable double m_s = 1, m_b = 0, m_c = 1;
};

// Each channel times 2 to the power of the stops ("inputEV").
class ExposureAdjustFilter final : public ImageFilter {
public:
    static Ref<ExposureAdjustFilter> Create(double stops = 0);

private:
    ExposureAdjustFilter() = default;
    void Prepare() const override;
    void Kernel(double& r, double& g, double& b) const override;
    mutable double m_gain = 1;
};

// The luminance tinted by a colour, mixed in by the intensity.
class ColorMonochromeFilter final : public ImageFilter {
public:
    static Ref<ColorMonochromeFilter> Create(const GraphicsColor& color, double intensity = 1);

private:
    ColorMonochromeFilter() = default;
    void Prepare() const override;
    void Kernel(double& r, double& g, double& b) const override;
    mutable GraphicsColor m_color;
    mutable double m_intensity = 1;
};

// A document picture's brightness and contrast, each a fraction from -1 to
// 1 ("inputBrightness", "inputContrast"); 0 and 0 change nothing.
class BrightnessContrastFilter final : public ImageFilter {
public:
    static Ref<BrightnessContrastFilter> Create(double brightness = 0, double contrast = 0);

private:
    BrightnessContrastFilter() = default;
    void Prepare() const override;
    void Kernel(double& r, double& g, double& b) const override;
    mutable double m_brightness = 0, m_slope = 1;
};

// black + (white - black) x channel, channel by channel ("inputWhitePoint",
// "inputBlackPoint"): exact, with the colours' own alpha ignored.
class DuotoneKernelFilter : public ImageFilter {
public:
    static Ref<DuotoneKernelFilter> Create(const GraphicsColor& white, const GraphicsColor& black);

protected:
    DuotoneKernelFilter() = default;
    void Prepare() const override;
    void Kernel(double& r, double& g, double& b) const override;

private:
    mutable GraphicsColor m_white, m_black;
};

// The luminance weights the filters share (Rec. 709).
double FilterLuminance(double r, double g, double b);

class ImageFilterRegistry {
public:
    using Factory = std::function<Ref<ImageFilter>()>;
    // False, and nothing changed, when the name is taken or empty.
    static bool Register(const std::string& name, const std::string& displayName, Factory factory);
    static bool IsRegistered(const std::string& name);
    static std::string DisplayName(const std::string& name);
    // A new filter of that name, or null.
    static RefPtr<ImageFilter> Create(const std::string& name);
};

} // namespace kelmo
