#pragma once

// Colour byte order, the DrawingML colour transforms, the spreadsheet theme
// tint, and RGB <-> HLS, HSV and linear-light conversions. Every colour is a
// u32 in engine order (0xRRGGBBAA) unless the name says otherwise.
//
// Units: HLS hue in sextants [0, 6); HSV hue as a fraction of a turn;
// luminance, saturation, value and linear components in [0, 1]; transform
// arguments are fractions (1.0 is 100 %), factors, or degrees.
//
// Every result byte is the channel x 255 cut toward zero; a channel outside
// [0, 1] gives 0 or 255, and NaN gives 0, so no argument can make a byte
// conversion undefined. A transform whose value is not finite leaves the
// colour unchanged, and hue wrapping takes a remainder instead of stepping a
// turn at a time, so no argument can stall a loop.

#include <cstdint>

namespace kelmo {

class ColorTransformHelper final {
public:
    ColorTransformHelper() = delete;

    // ---- Byte order ----
    static uint32_t ARGBToRGBA(uint32_t color) { return color << 8 | color >> 24; }
    static uint32_t RGBAToARGB(uint32_t color) { return color >> 8 | color << 24; }
    // Through EngineDefaults' client colour type, read on every call: 2 is
    // ARGB, anything else RGBA.
    static uint32_t RGBAToClientColor(uint32_t color);
    static uint32_t ClientColorToRGBA(uint32_t color);

    // ---- Transforms ----
    static uint32_t ApplyTint(uint32_t color, double value);
    static uint32_t ApplyShade(uint32_t color, double value);
    static uint32_t ApplyAlpha(uint32_t color, double value);
    static uint32_t ApplyAlphaModulation(uint32_t color, double value);
    static uint32_t ApplyAlphaOffset(uint32_t color, double value);
    static uint32_t ApplyRed(uint32_t color, double value);
    static uint32_t ApplyRedModulation(uint32_t color, double value);
    static uint32_t ApplyRedOffset(uint32_t color, double value);
    static uint32_t ApplyGreen(uint32_t color, double value);
    static uint32_t ApplyGreenModulation(uint32_t color, double value);
    static uint32_t ApplyGreenOffset(uint32_t color, double value);
    static uint32_t ApplyBlue(uint32_t color, double value);
    static uint32_t ApplyBlueModulation(uint32_t color, double value);
    static uint32_t ApplyBlueOffset(uint32_t color, double value);
    // Degrees.
    static uint32_t ApplyHue(uint32_t color, double value);
    static uint32_t ApplyHueModulation(uint32_t color, double value);
    // Degrees; the hue is clamped to [0, 6], not wrapped.
    static uint32_t ApplyHueOffset(uint32_t color, double value);
    static uint32_t ApplyLuminance(uint32_t color, double value);
    static uint32_t ApplyLuminanceModulation(uint32_t color, double value);
    static uint32_t ApplyLuminanceOffset(uint32_t color, double value);
    static uint32_t ApplySaturation(uint32_t color, double value);
    static uint32_t ApplySaturationModulation(uint32_t color, double value);
    static uint32_t ApplySaturationOffset(uint32_t color, double value);
    static uint32_t ApplyComplement(uint32_t color);
    static uint32_t ApplyGray(uint32_t color);
    static uint32_t ApplyGamma(uint32_t color) { return color; }
    static uint32_t ApplyInverseGamma(uint32_t color) { return color; }
    static uint32_t ApplyInverse(uint32_t color) { return color; }

    // The spreadsheet theme tint, t in [-1, 1]; t = 0 returns the colour
    // unchanged, any other t an opaque colour.
    static uint32_t ThemeRGBAColorTintToRGBAColor(uint32_t color, double tint);

    // ---- HLS ----
    // Each output is written only when given.
    static void RGB2HLS(uint32_t color, double* hue, double* luminance, double* saturation);
    static uint32_t HLS2RGB(double hue, double luminance, double saturation)
    {
        return HLS2RGBClamp(hue, luminance, saturation, false);
    }
    // The result is always opaque.
    static uint32_t HLS2RGBClamp(double hue, double luminance, double saturation, bool clamp);
    // One channel; hue as a fraction of a turn.
    static double Hue2RGB(double m1, double m2, double hue);

    // ---- HSV ----
    static void RGB2HSV(uint32_t color, double* hue, double* value, double* saturation);
    static uint32_t HSV2RGB(double hue, double value, double saturation);

    // ---- Linear light (the sRGB transfer function) ----
    static double SRGB2linRGB(double x);
    static double LinRGB2SRGB(double x);
    static void RGB2linRGB(uint32_t color, double* red, double* green, double* blue);
    static uint32_t LinRGB2RGB(double red, double green, double blue);

    // ---- Bounds and scalars ----
    // The bound above it, 0 below 0, else the value.
    static double CheckAndSetColorBoundaries(double value, double upper);
    // Into [0, 6); a hue that is not finite gives 0.
    static double CheckAndSetHueBoundaries(double hue);
    static double Tint(double a, double b);
    static double Shade(double a, double b);

    // Each byte of b equal to the same byte of a or 1 away from it.
    static bool ColorsComparisionHelper(uint32_t a, uint32_t b);

    // The self-test entry; it checks nothing.
    static void Test(void*) { }
};

} // namespace kelmo
