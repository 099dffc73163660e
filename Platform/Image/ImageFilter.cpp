/*
 * Runs per-pixel colour filters over RGBA8 buffers and keeps the table that makes filters by name.
 * Apply checks the buffer, calls the filter's Prepare once to turn keyed inputs into plain fields,
 * then calls Kernel for each pixel that is not fully transparent. Kernels may leave the 0 to 1
 * range, since clamping happens as bytes are written back. Those prepared fields are mutable state
 * of the filter object, so one object must not be applied on two threads at once. The registry is
 * separate shared state behind its own mutex.
 */
#include "Platform/Image/ImageFilter.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace kelmo {

namespace {

double Clamp01(double v)
{
    return v > 0 ? (v < 1 ? v : 1) : 0; // NaN falls to 0
}

uint8_t ToByte(double v)
{
    // Rounds to nearest instead of truncating, so a byte that passes through a kernel unchanged
    // comes back as itself; 0.5 becomes 127.5 and then 128.
    return uint8_t(std::lround(Clamp01(v) * 255));
}

struct Entry {
    std::string displayName;
    ImageFilterRegistry::Factory factory;
};

std::mutex& RegistryLock()
{
    // A function-local static exists from its first use, so registration also works from another
    // file's static initialiser.
    static std::mutex lock;
    return lock;
}

// The caller must hold RegistryLock for as long as it uses the returned map or an iterator into
// it. The built-in entries go in while the map is constructed, so a later Register can never claim
// one of their names.
std::map<std::string, Entry>& Registry()
{
    static std::map<std::string, Entry> registry = [] {
        std::map<std::string, Entry> r;
        r["ColorControls"] = { "Color Controls", [] { return Ref<ImageFilter>(ColorControlsFilter::Create()); } };
        r["ExposureAdjust"] = { "Exposure Adjust", [] { return Ref<ImageFilter>(ExposureAdjustFilter::Create()); } };
        r["ColorMonochrome"] = { "Color Monochrome", [] {
                                    return Ref<ImageFilter>(ColorMonochromeFilter::Create({ 0.6, 0.45, 0.3, 1 }));
                                } };
        r["BrightnessContrast"]
            = { "Brightness Contrast", [] { return Ref<ImageFilter>(BrightnessContrastFilter::Create()); } };
        r["DuotoneKernel"] = { "Duotone Kernel", [] {
                                  return Ref<ImageFilter>(DuotoneKernelFilter::Create({ 1, 1, 1, 1 }, { 0, 0, 0, 1 }));
                              } };
        return r;
    }();
    return registry;
}

} // namespace

double FilterLuminance(double r, double g, double b)
{
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

// No range is checked here beyond finiteness; a filter that needs limits applies them in its
// Prepare.
void ImageFilter::SetValue(const std::string& key, double value)
{
    if (std::isfinite(value))
        m_values[key] = value;
}

void ImageFilter::SetColor(const std::string& key, const GraphicsColor& color)
{
    if (std::isfinite(color.red) && std::isfinite(color.green) && std::isfinite(color.blue)
        && std::isfinite(color.alpha))
        m_colors[key] = color;
}

double ImageFilter::GetValue(const std::string& key, double fallback) const
{
    auto found = m_values.find(key);
    return found == m_values.end() ? fallback : found->second;
}

GraphicsColor ImageFilter::GetColor(const std::string& key, const GraphicsColor& fallback) const
{
    auto found = m_colors.find(key);
    return found == m_colors.end() ? fallback : found->second;
}

bool ImageFilter::Apply(FilterPixels& pixels) const
{
    if (!pixels.Valid())
        return false;
    // Must come before the loop: the kernels read fields that Prepare fills, and a SetValue made
    // since the last run takes effect only here.
    Prepare();
    uint8_t* p = pixels.rgba.data();
    const size_t count = size_t(pixels.width) * size_t(pixels.height);
    for (size_t i = 0; i < count; ++i, p += 4) {
        if (p[3] == 0)
            continue;
        double r = p[0] / 255.0, g = p[1] / 255.0, b = p[2] / 255.0;
        Kernel(r, g, b);
        // ToByte absorbs whatever the kernel produced: 1.4 is stored as 255, and a negative value
        // or NaN as 0.
        p[0] = ToByte(r);
        p[1] = ToByte(g);
        p[2] = ToByte(b);
    }
    return true;
}

FilterPixels ImageFilter::PixelsOf(const GraphicsImage& image)
{
    FilterPixels out;
    std::vector<GraphicsPixel> pixels = image.GetPixels();
    // The early return gives a 0 by 0 buffer, which Valid rejects, so the image overload of Apply
    // ends in null without a separate error path.
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0
        || pixels.size() != size_t(image.GetWidth()) * size_t(image.GetHeight()))
        return out;
    out.width = image.GetWidth();
    out.height = image.GetHeight();
    out.rgba.resize(pixels.size() * 4);
    uint8_t* p = out.rgba.data();
    for (const GraphicsPixel& px : pixels) {
        *p++ = px.red;
        *p++ = px.green;
        *p++ = px.blue;
        *p++ = px.alpha;
    }
    return out;
}

RefPtr<GraphicsImage> ImageFilter::ImageOf(FilterPixels&& pixels)
{
    if (!pixels.Valid())
        return nullptr;
    // The pixel vector is moved out, so the caller's buffer is no longer usable as an image
    // afterwards.
    return GraphicsImage::CreateFromRGBA(pixels.width, pixels.height, std::move(pixels.rgba));
}

RefPtr<GraphicsImage> ImageFilter::Apply(const GraphicsImage& image) const
{
    // The filter works on an extracted copy, leaving the source image as it was.
    FilterPixels pixels = PixelsOf(image);
    if (!Apply(pixels))
        return nullptr;
    return ImageOf(std::move(pixels));
}

Ref<ColorControlsFilter> ColorControlsFilter::Create(double saturation, double brightness, double contrast)
{
    Ref<ColorControlsFilter> filter = adoptRef(new ColorControlsFilter());
    // Going through SetValue means a non-finite argument leaves its key unset, and Prepare then
    // falls back to the neutral value.
    filter->SetValue("inputSaturation", saturation);
    filter->SetValue("inputBrightness", brightness);
    filter->SetValue("inputContrast", contrast);
    return filter;
}

void ColorControlsFilter::Prepare() const
{
    m_s = GetValue("inputSaturation", 1);
    m_b = GetValue("inputBrightness", 0);
    m_c = GetValue("inputContrast", 1);
}

void ColorControlsFilter::Kernel(double& r, double& g, double& b) const
{
    // Taken before the loop, because the loop overwrites the channels the luminance depends on.
    const double lum = FilterLuminance(r, g, b);
    for (double* c : { &r, &g, &b }) {
        // Saturation 0 puts all channels at the luminance, 1 keeps them, and more pushes them
        // apart. With saturation 1, contrast 2 and brightness 0.1, a channel of 0.6 becomes 0.1 *
        // 2 + 0.5 + 0.1 = 0.8.
        const double v = lum + m_s * (*c - lum);
        *c = (v - 0.5) * m_c + 0.5 + m_b;
    }
}

Ref<ExposureAdjustFilter> ExposureAdjustFilter::Create(double stops)
{
    Ref<ExposureAdjustFilter> filter = adoptRef(new ExposureAdjustFilter());
    filter->SetValue("inputEV", stops);
    return filter;
}

void ExposureAdjustFilter::Prepare() const
{
    // 2^64 already saturates every channel above 1/255.
    m_gain = std::exp2(std::clamp(GetValue("inputEV", 0), -64.0, 64.0));
}

void ExposureAdjustFilter::Kernel(double& r, double& g, double& b) const
{
    // One stop gives a gain of 2, so 0.3 becomes 0.6, while 0.7 becomes 1.4 and is clamped when
    // stored.
    r *= m_gain;
    g *= m_gain;
    b *= m_gain;
}

Ref<ColorMonochromeFilter> ColorMonochromeFilter::Create(const GraphicsColor& color, double intensity)
{
    Ref<ColorMonochromeFilter> filter = adoptRef(new ColorMonochromeFilter());
    filter->SetColor("inputColor", color);
    filter->SetValue("inputIntensity", intensity);
    return filter;
}

void ColorMonochromeFilter::Prepare() const
{
    m_color = GetColor("inputColor", { 0.6, 0.45, 0.3, 1 });
    // Kept within 0 to 1 so the mix in Kernel never overshoots either the original or the tinted
    // colour.
    m_intensity = Clamp01(GetValue("inputIntensity", 1));
}

void ColorMonochromeFilter::Kernel(double& r, double& g, double& b) const
{
    const double lum = FilterLuminance(r, g, b);
    // A linear mix towards the tinted luminance: with r = 0.8, luminance 0.5, tint red 0.6 and
    // intensity 0.5, the target is 0.3 and r becomes 0.55.
    r += (lum * m_color.red - r) * m_intensity;
    g += (lum * m_color.green - g) * m_intensity;
    b += (lum * m_color.blue - b) * m_intensity;
}

Ref<BrightnessContrastFilter> BrightnessContrastFilter::Create(double brightness, double contrast)
{
    Ref<BrightnessContrastFilter> filter = adoptRef(new BrightnessContrastFilter());
    filter->SetValue("inputBrightness", brightness);
    filter->SetValue("inputContrast", contrast);
    return filter;
}

void BrightnessContrastFilter::Prepare() const
{
    m_brightness = std::clamp(GetValue("inputBrightness", 0), -1.0, 1.0);
    // Contrast c > 0 steepens by 1 / (1 - c), c < 0 flattens by 1 + c; the
    // slope is capped where a step of 1/255 already spans the whole range.
    const double c = std::clamp(GetValue("inputContrast", 0), -1.0, 1.0);
    // Contrast 0.5 gives slope 2 and -0.5 gives 0.5. At 1 the inner max avoids dividing by zero
    // and the cap yields 255; at -1 the slope is 0 and every channel lands on 0.5.
    m_slope = c >= 0 ? std::min(255.0, 1 / std::max(1 - c, 1e-9)) : 1 + c;
}

void BrightnessContrastFilter::Kernel(double& r, double& g, double& b) const
{
    // Brightness is added before the slope, so contrast magnifies it, unlike in
    // ColorControlsFilter: brightness 0.1 at slope 2 takes 0.5 to 0.7.
    for (double* c : { &r, &g, &b })
        *c = (*c + m_brightness - 0.5) * m_slope + 0.5;
}

Ref<DuotoneKernelFilter> DuotoneKernelFilter::Create(const GraphicsColor& white, const GraphicsColor& black)
{
    Ref<DuotoneKernelFilter> filter = adoptRef(new DuotoneKernelFilter());
    filter->SetColor("inputWhitePoint", white);
    filter->SetColor("inputBlackPoint", black);
    return filter;
}

void DuotoneKernelFilter::Prepare() const
{
    m_white = GetColor("inputWhitePoint", { 1, 1, 1, 1 });
    m_black = GetColor("inputBlackPoint", { 0, 0, 0, 1 });
}

void DuotoneKernelFilter::Kernel(double& r, double& g, double& b) const
{
    // With black 0.2 and white 0.8, a channel of 0.25 becomes 0.35. A white point below the black
    // point makes the ramp fall, which inverts that channel.
    r = m_black.red + (m_white.red - m_black.red) * r;
    g = m_black.green + (m_white.green - m_black.green) * g;
    b = m_black.blue + (m_white.blue - m_black.blue) * b;
}

bool ImageFilterRegistry::Register(const std::string& name, const std::string& displayName, Factory factory)
{
    if (name.empty() || !factory)
        return false;
    std::lock_guard<std::mutex> hold(RegistryLock());
    // emplace leaves an existing entry alone, so the first registration of a name wins.
    return Registry().emplace(name, Entry { displayName, std::move(factory) }).second;
}

bool ImageFilterRegistry::IsRegistered(const std::string& name)
{
    std::lock_guard<std::mutex> hold(RegistryLock());
    return Registry().count(name) != 0;
}

std::string ImageFilterRegistry::DisplayName(const std::string& name)
{
    std::lock_guard<std::mutex> hold(RegistryLock());
    auto found = Registry().find(name);
    // An unknown name gives an empty string, the same as an entry registered with an empty display
    // name; IsRegistered tells them apart.
    return found == Registry().end() ? std::string() : found->second.displayName;
}

RefPtr<ImageFilter> ImageFilterRegistry::Create(const std::string& name)
{
    // The factory is copied out and run after the lock is released. The mutex is not recursive, so
    // a factory that itself used the registry would otherwise deadlock.
    Factory factory;
    {
        std::lock_guard<std::mutex> hold(RegistryLock());
        auto found = Registry().find(name);
        if (found == Registry().end())
            return nullptr;
        factory = found->second.factory;
    }
    return factory();
}

} // namespace kelmo
