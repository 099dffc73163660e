#pragma once

// Conversions between RGB and HSB colours of four single-precision
// components (each 0 to 1, hue a fraction of a full turn), and colours made
// from them. Components that are NaN or outside 0 to 1 are clamped first
// (NaN counts as 0), so every result is a colour.

#include "App/Classes/Animations/Jub/ColorObjects.h"

namespace kelmo {

struct FRGBColor {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 1;
};

struct FHSBColor {
    float hue = 0;
    float saturation = 0;
    float brightness = 0;
    float alpha = 1;
};

class ColorUtilities {
public:
    static Ref<CGColor> colorWithRed(float red, float green, float blue, float alpha);
    static Ref<CGColor> colorWithFRGBColor(const FRGBColor& color);
    static Ref<CGColor> colorWithFHSBColor(const FHSBColor& color);
    // A grey (red = green = blue) gives hue 0 and saturation 0.
    static FHSBColor HSBFromRGB(const FRGBColor& color);
    // Saturation 0 gives the grey of the brightness; hue 1.0 is hue 0.
    static FRGBColor RGBFromHSB(const FHSBColor& color);
    // The colour value 0xRRGGBBAA of the components, each x 255 truncated.
    static uint32_t COLORREFFromFRGBColor(const FRGBColor& color);
    // Each byte of the value / 255.
    static FRGBColor FRGBColorFromCOLORREF(uint32_t value);
    // The component within 0 to 1; NaN gives 0.
    static float Clamp01(float value);
};

} // namespace kelmo
