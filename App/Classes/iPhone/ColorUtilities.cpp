/*
 * Converts colours between packed bytes, RGB components and HSB components. The unpacked RGB form
 * is the hub: FRGBColorFromCOLORREF produces it, and HSBFromRGB and COLORREFFromFRGBColor consume
 * it. Nothing is stored between calls.
 */
#include "App/Classes/iPhone/ColorUtilities.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

float ColorUtilities::Clamp01(float value)
{
    // Written as a negated comparison because any comparison with NaN is false, which sends NaN
    // here along with the negatives.
    if (!(value > 0))
        return 0;
    return value < 1 ? value : 1;
}

Ref<CGColor> ColorUtilities::colorWithRed(float red, float green, float blue, float alpha)
{
    return CGColor::Create(
        CGColorSpace::Model::DeviceRGB, { Clamp01(red), Clamp01(green), Clamp01(blue), Clamp01(alpha) });
}

Ref<CGColor> ColorUtilities::colorWithFRGBColor(const FRGBColor& color)
{
    return colorWithRed(color.red, color.green, color.blue, color.alpha);
}

Ref<CGColor> ColorUtilities::colorWithFHSBColor(const FHSBColor& color)
{
    return colorWithFRGBColor(RGBFromHSB(color));
}

FHSBColor ColorUtilities::HSBFromRGB(const FRGBColor& color)
{
    const float red = Clamp01(color.red);
    const float green = Clamp01(color.green);
    const float blue = Clamp01(color.blue);
    const float alpha = Clamp01(color.alpha);
    // Leaving here for greys, black included, guarantees that d and max are above zero for the
    // divisions below.
    if (red == green && green == blue)
        return { 0, 0, red, alpha };
    const float max = std::max({ red, green, blue });
    const float min = std::min({ red, green, blue });
    const float d = max - min;
    float h;
    // The largest component picks the third of the wheel, with red at 0, green at 2 and blue at 4
    // sixths, and the other two give the offset from it.
    if (red == max)
        h = (green - blue) / d;
    else if (green == max)
        h = 2 + (blue - red) / d;
    else
        h = 4 + (red - green) / d;
    // Reds leaning towards blue come out negative: red 1, green 0, blue 0.5 gives -0.5, then 5.5
    // sixths, or 330 degrees.
    if (h < 0)
        h += 6;
    return { h / 6, d / max, max, alpha };
}

FRGBColor ColorUtilities::RGBFromHSB(const FHSBColor& color)
{
    const float hue = Clamp01(color.hue);
    const float s = Clamp01(color.saturation);
    const float v = Clamp01(color.brightness);
    const float alpha = Clamp01(color.alpha);
    if (s == 0)
        return { v, v, v, alpha };
    const float h = hue * 6;
    // A hue of exactly 1 gives i = 6 and f = 0, which the default case treats like hue 0.
    const int i = static_cast<int>(h);
    const float f = h - static_cast<float>(i);
    const float p = v * (1 - s);
    const float q = v * (1 - s * f);
    // Equal to v * (1 - s * (1 - f)), the rising component, built from the two values at hand.
    const float t = p - q + v;
    switch (i) {
    case 1:
        return { q, v, p, alpha };
    case 2:
        return { p, v, t, alpha };
    case 3:
        return { p, q, v, alpha };
    case 4:
        return { t, p, v, alpha };
    case 5:
        return { v, p, q, alpha };
    default:
        return { v, t, p, alpha };
    }
}

uint32_t ColorUtilities::COLORREFFromFRGBColor(const FRGBColor& color)
{
    // Truncates and does not round, so 0.5 is 127. Clamping first keeps each component inside its
    // own byte.
    auto byte = [](float component) { return static_cast<uint32_t>(static_cast<int>(255 * Clamp01(component))); };
    return byte(color.red) << 24 | byte(color.green) << 16 | byte(color.blue) << 8 | byte(color.alpha);
}

FRGBColor ColorUtilities::FRGBColorFromCOLORREF(uint32_t value)
{
    return { static_cast<float>(value >> 24 & 0xFF) / 255.0f, static_cast<float>(value >> 16 & 0xFF) / 255.0f,
        static_cast<float>(value >> 8 & 0xFF) / 255.0f, static_cast<float>(value & 0xFF) / 255.0f };
}

} // namespace kelmo
