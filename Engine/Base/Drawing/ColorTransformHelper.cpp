/*
 * Changes packed 0xRRGGBBAA colours by unpacking them, altering one quantity and packing the bytes
 * again. A change works straight on bytes, through HLS for hue, luminance and saturation, or
 * through linear light for tint and shade. The packing functions return opaque colours, so the HLS
 * and linear helpers copy the input's alpha back afterwards; the theme tint does not. Bytes are
 * cut, not rounded, so a trip through another colour space can lower a channel by one even when
 * the change itself does nothing. No state is kept here; only the client byte order is read from
 * EngineDefaults.
 */
#include "Engine/Base/Drawing/ColorTransformHelper.h"

#include "Engine/Base/Helpers/EngineDefaults.h"

#include <cmath>

namespace kelmo {

namespace {

// Bit positions of the channels in engine order: ByteAt(0x11223344, kGreen) is 0x22.
constexpr int kRed = 24;
constexpr int kGreen = 16;
constexpr int kBlue = 8;
constexpr int kAlpha = 0;

uint32_t ByteAt(uint32_t color, int shift)
{
    return color >> shift & 0xFF;
}

uint32_t WithByte(uint32_t color, int shift, uint32_t byte)
{
    // The unsigned literal keeps the shift by 24 out of an int's sign bit, and masking byte stops
    // excess bits from spilling into the neighbouring channels.
    return (color & ~(0xFFu << shift)) | (byte & 0xFF) << shift;
}

// A byte value cut toward zero: below 0 (and NaN) gives 0, 255 or more 255.
uint32_t ToByte(double value)
{
    // Written as a negated test so that NaN, which fails every comparison, also leaves here;
    // casting it to an integer would be undefined.
    if (!(value > 0))
        return 0;
    if (value >= 255)
        return 255;
    return static_cast<uint32_t>(value);
}

// A channel in [0, 1] as a byte.
uint32_t ChannelToByte(double channel)
{
    return ToByte(channel * 255);
}

uint32_t Opaque(uint32_t red, uint32_t green, uint32_t blue)
{
    return red << 24 | green << 16 | blue << 8 | 0xFF;
}

uint32_t WithAlphaOf(uint32_t color, uint32_t alphaSource)
{
    return (color & 0xFFFFFF00u) | (alphaSource & 0xFF);
}

// Hue, luminance, saturation of a colour.
struct HLS {
    double h = 0, l = 0, s = 0;
};

HLS ToHLS(uint32_t color)
{
    HLS v;
    ColorTransformHelper::RGB2HLS(color, &v.h, &v.l, &v.s);
    return v;
}

// Back from HLS, with the input's alpha byte.
uint32_t FromHLS(const HLS& v, uint32_t input, bool clamp = false)
{
    return WithAlphaOf(ColorTransformHelper::HLS2RGBClamp(v.h, v.l, v.s, clamp), input);
}

// One HLS component changed by change, for a finite value; the colour
// unchanged otherwise.
template <typename Change> uint32_t ChangeHLS(uint32_t color, double value, Change change, bool clamp = false)
{
    // Returning early is not the same as applying a neutral change: the trip through HLS cuts the
    // channels to bytes again and also replaces an unusable value's effect on all three.
    if (!std::isfinite(value))
        return color;
    HLS v = ToHLS(color);
    change(v);
    return FromHLS(v, color, clamp);
}

uint32_t SetByte(uint32_t color, int shift, double fraction)
{
    if (!std::isfinite(fraction))
        return color;
    return WithByte(color, shift, ToByte(fraction * 255));
}

uint32_t ModulateByte(uint32_t color, int shift, double factor)
{
    if (!std::isfinite(factor))
        return color;
    // The product is bounded before it is cut: 200 x 1.5 = 300 gives 255, and a negative factor
    // gives 0.
    return WithByte(
        color, shift, ToByte(ColorTransformHelper::CheckAndSetColorBoundaries(ByteAt(color, shift) * factor, 255)));
}

uint32_t OffsetByte(uint32_t color, int shift, double fraction)
{
    if (!std::isfinite(fraction))
        return color;
    // The fraction is of the full range, not of the current byte: 200 with -0.25 is 200 - 63.75 =
    // 136.25, stored as 136.
    return WithByte(color, shift,
        ToByte(ColorTransformHelper::CheckAndSetColorBoundaries(ByteAt(color, shift) + fraction * 255, 255)));
}

// The red, green and blue bytes in linear light, each changed by f, back to
// bytes, with the input's alpha.
template <typename F> uint32_t InLinearLight(uint32_t color, F f)
{
    double r, g, b;
    ColorTransformHelper::RGB2linRGB(color, &r, &g, &b);
    // f may return values outside [0, 1]; LinRGB2SRGB bounds them before they become bytes.
    return WithAlphaOf(ColorTransformHelper::LinRGB2RGB(f(r), f(g), f(b)), color);
}

// x reduced into [0, 1] by whole turns; what the step-by-one loops of the
// conversions reach, in constant time.
double WrapTurn(double x)
{
    if (!std::isfinite(x))
        return 0;
    // Exactly 1 is left alone, while 1.25 becomes 0.25 and -0.25 becomes 0.75. Hue2RGB gives m1 at
    // both 0 and 1, so the two ends agree.
    if (x < 0 || x > 1) {
        x = std::fmod(x, 1.0);
        if (x < 0)
            x += 1;
    }
    return x;
}

// The hue of an RGB colour in turns, before wrapping into [0, 1): it lies
// within (-1, 2). d is max - min and must not be 0.
double HueTurnBeforeWrap(double r, double g, double b, double max, double d)
{
    // The d / 2 terms cancel in each difference below, so with red as the maximum the result is (g
    // - b) / (6d). Magenta (1, 0, 1) gives -1/6, which the callers wrap to 5/6. The exact
    // comparisons with max work because max is one of the three values, and a tie goes to red
    // first, then green.
    double dR = ((max - r) / 6 + d / 2) / d;
    double dG = ((max - g) / 6 + d / 2) / d;
    double dB = ((max - b) / 6 + d / 2) / d;
    if (r == max)
        return dB - dG;
    else if (g == max)
        return 1.0 / 3 + dR - dB;
    else
        return 2.0 / 3 + dG - dR;
}

} // namespace

uint32_t ColorTransformHelper::RGBAToClientColor(uint32_t color)
{
    // The inverse of ClientColorToRGBA only while the client colour type stays the same between
    // the two calls. For type 2, 0x11223344 becomes 0x44112233.
    return EngineDefaults::GetEngineDefaults()->GetDefaultClientColorType() == 2 ? RGBAToARGB(color) : color;
}

uint32_t ColorTransformHelper::ClientColorToRGBA(uint32_t color)
{
    return EngineDefaults::GetEngineDefaults()->GetDefaultClientColorType() == 2 ? ARGBToRGBA(color) : color;
}

// ---- Transforms ----

uint32_t ColorTransformHelper::ApplyTint(uint32_t color, double value)
{
    if (!std::isfinite(value))
        return color;
    // Below 1 the value is the share of the colour kept, the rest being white: c = 0.2 with 0.4
    // gives 0.08 + 0.6 = 0.68. From 1 upward the channel is darkened instead, reaching 0 at 2;
    // both formulas give c at 1.
    return InLinearLight(color, [value](double c) { return value < 1 ? c * value + (1 - value) : c * (2 - value); });
}

uint32_t ColorTransformHelper::ApplyShade(uint32_t color, double value)
{
    if (!std::isfinite(value))
        return color;
    return InLinearLight(color, [value](double c) { return CheckAndSetColorBoundaries(c * value, 1); });
}

uint32_t ColorTransformHelper::ApplyAlpha(uint32_t color, double value)
{
    // This method and the single-channel ones after it differ only in the shift and the helper
    // they use. They edit the stored byte directly, without linear light or HLS, so the other
    // three bytes stay exact.
    return SetByte(color, kAlpha, value);
}
uint32_t ColorTransformHelper::ApplyAlphaModulation(uint32_t color, double value)
{
    return ModulateByte(color, kAlpha, value);
}
uint32_t ColorTransformHelper::ApplyAlphaOffset(uint32_t color, double value)
{
    return OffsetByte(color, kAlpha, value);
}
uint32_t ColorTransformHelper::ApplyRed(uint32_t color, double value)
{
    return SetByte(color, kRed, value);
}
uint32_t ColorTransformHelper::ApplyRedModulation(uint32_t color, double value)
{
    return ModulateByte(color, kRed, value);
}
uint32_t ColorTransformHelper::ApplyRedOffset(uint32_t color, double value)
{
    return OffsetByte(color, kRed, value);
}
uint32_t ColorTransformHelper::ApplyGreen(uint32_t color, double value)
{
    return SetByte(color, kGreen, value);
}
uint32_t ColorTransformHelper::ApplyGreenModulation(uint32_t color, double value)
{
    return ModulateByte(color, kGreen, value);
}
uint32_t ColorTransformHelper::ApplyGreenOffset(uint32_t color, double value)
{
    return OffsetByte(color, kGreen, value);
}
uint32_t ColorTransformHelper::ApplyBlue(uint32_t color, double value)
{
    return SetByte(color, kBlue, value);
}
uint32_t ColorTransformHelper::ApplyBlueModulation(uint32_t color, double value)
{
    return ModulateByte(color, kBlue, value);
}
uint32_t ColorTransformHelper::ApplyBlueOffset(uint32_t color, double value)
{
    return OffsetByte(color, kBlue, value);
}

uint32_t ColorTransformHelper::ApplyComplement(uint32_t color)
{
    HLS v = ToHLS(color);
    // Half a turn is 3 sextants: hue 5 becomes 8 and wraps to 2.
    v.h = CheckAndSetHueBoundaries(v.h + 3);
    return FromHLS(v, color);
}

uint32_t ColorTransformHelper::ApplyHue(uint32_t color, double value)
{
    if (!std::isfinite(value))
        return color;
    // Whole turns come off while the angle is above 360, so 720 gives 360.
    if (value > 360) {
        value = std::fmod(value, 360.0);
        if (value == 0)
            value = 360;
    }
    HLS v = ToHLS(color);
    // Negative angles are not wrapped here: -90 gives hue -1.5, and Hue2RGB brings each channel's
    // position back into one turn.
    v.h = value / 360 * 6;
    return FromHLS(v, color);
}

uint32_t ColorTransformHelper::ApplyHueModulation(uint32_t color, double value)
{
    // Wraps where the offset clamps: hue 5 x 1.5 = 7.5 becomes 1.5, whereas an offset of 120
    // degrees takes hue 5 to 7 and stops at 6, which draws the same as 0.
    return ChangeHLS(color, value, [value](HLS& v) { v.h = CheckAndSetHueBoundaries(v.h * value); });
}

uint32_t ColorTransformHelper::ApplyHueOffset(uint32_t color, double value)
{
    return ChangeHLS(color, value, [value](HLS& v) { v.h = CheckAndSetColorBoundaries(v.h + value / 360 * 6, 6); });
}

uint32_t ColorTransformHelper::ApplyLuminance(uint32_t color, double value)
{
    // Set without a bound; the byte conversion absorbs the excess, so a luminance above 1 ends as
    // white and one below 0 as black.
    return ChangeHLS(color, value, [value](HLS& v) { v.l = value; });
}

uint32_t ColorTransformHelper::ApplyLuminanceModulation(uint32_t color, double value)
{
    return ChangeHLS(color, value, [value](HLS& v) { v.l = CheckAndSetColorBoundaries(v.l * value, 1); });
}

uint32_t ColorTransformHelper::ApplyLuminanceOffset(uint32_t color, double value)
{
    return ChangeHLS(color, value, [value](HLS& v) { v.l = CheckAndSetColorBoundaries(v.l + value, 1); });
}

uint32_t ColorTransformHelper::ApplySaturation(uint32_t color, double value)
{
    return ChangeHLS(color, value, [value](HLS& v) { v.s = value; });
}

uint32_t ColorTransformHelper::ApplySaturationModulation(uint32_t color, double value)
{
    // Saturation may pass 1 here, pushing channels out of range until ToByte bounds them. With l =
    // 0.5, s = 0.8 doubled to 1.6 gives m2 = 1.3 and m1 = -0.3, hence bytes 255 and 0 at the
    // extremes.
    return ChangeHLS(
        color, value, [value](HLS& v) { v.s *= value; }, true);
}

uint32_t ColorTransformHelper::ApplySaturationOffset(uint32_t color, double value)
{
    // A grey comes out of RGB2HLS with hue 0, so adding saturation to it yields a red shade.
    return ChangeHLS(color, value, [value](HLS& v) { v.s = CheckAndSetColorBoundaries(v.s + value, 1); });
}

uint32_t ColorTransformHelper::ApplyGray(uint32_t color)
{
    // Weighted on the stored bytes, not in linear light: pure red gives 255 x 0.299 = 76.245, so
    // 76. Regrouping the sum could shift a last bit and, since the result is cut, change the byte.
    double g = (ByteAt(color, kRed) * 0.299 + ByteAt(color, kGreen) * 0.587) + ByteAt(color, kBlue) * 0.114;
    uint32_t byte = ToByte(g);
    return byte << 24 | byte << 16 | byte << 8 | ByteAt(color, kAlpha);
}

uint32_t ColorTransformHelper::ThemeRGBAColorTintToRGBAColor(uint32_t color, double tint)
{
    if (tint == 0 || !std::isfinite(tint))
        return color;
    HLS v = ToHLS(color);
    // A negative tint scales luminance toward 0, a positive one moves it toward 1: l = 0.5 becomes
    // 0.25 at -0.5, and 0.3 + 0.4 = 0.7 at 0.4.
    v.l = tint < 0 ? v.l * (1 + tint) : v.l * (1 - tint) + tint;
    return HLS2RGB(v.h, v.l, v.s);
}

// ---- HLS ----

void ColorTransformHelper::RGB2HLS(uint32_t color, double* hue, double* luminance, double* saturation)
{
    double r = ByteAt(color, kRed) / 255.0;
    double g = ByteAt(color, kGreen) / 255.0;
    double b = ByteAt(color, kBlue) / 255.0;
    double max = std::fmax(r, std::fmax(g, b));
    double min = std::fmin(r, std::fmin(g, b));
    double d = max - min;
    double l = (max + min) * 0.5;
    double h = 0;
    double s = 0;
    // Equal bytes give exactly d = 0, so greys keep hue and saturation 0. Otherwise min < max <=
    // 1, which keeps both divisors below above zero.
    if (d != 0) {
        s = l < 0.5 ? d / (max + min) : d / (2 - max - min);
        h = HueTurnBeforeWrap(r, g, b, max, d);
        // h lies within (-1, 2) here, so each loop runs at most once.
        while (h >= 1)
            h -= 1;
        while (h < 0)
            h += 1;
    }
    if (hue)
        *hue = h * 6;
    if (luminance)
        *luminance = CheckAndSetColorBoundaries(l, 1);
    if (saturation)
        *saturation = CheckAndSetColorBoundaries(s, 1);
}

uint32_t ColorTransformHelper::HLS2RGBClamp(double hue, double luminance, double saturation, bool)
{
    // ToByte gives 0 for a negative channel and 255 above 255, which is what
    // the clamp flag asks; without it the caller's l and s in [0, 1] keep the
    // channels in range, and outside it the same guard keeps bytes defined.
    double r, g, b;
    if (saturation == 0) {
        r = g = b = luminance;
    } else {
        // m2 and m1 are the highest and lowest channel levels, and their mean is the luminance: l
        // = 0.25 with s = 0.6 gives 0.4 and 0.1. The three channels read the same curve a third of
        // a turn apart.
        double m2 = luminance < 0.5 ? luminance * (1 + saturation) : (luminance + saturation) - luminance * saturation;
        double m1 = 2 * luminance - m2;
        double x = hue / 6;
        r = Hue2RGB(m1, m2, x + 1.0 / 3);
        g = Hue2RGB(m1, m2, x);
        b = Hue2RGB(m1, m2, x - 1.0 / 3);
    }
    return Opaque(ChannelToByte(r), ChannelToByte(g), ChannelToByte(b));
}

double ColorTransformHelper::Hue2RGB(double m1, double m2, double hue)
{
    double t = WrapTurn(hue);
    // Over one turn the channel rises from m1 to m2 in the first sixth, holds m2 until one half,
    // falls back until two thirds and then stays at m1. With m1 = 0.1 and m2 = 0.4, t = 1/12 gives
    // 0.25.
    if (6 * t < 1)
        return m1 + (m2 - m1) * 6 * t;
    if (2 * t < 1)
        return m2;
    if (3 * t < 2)
        return m1 + (m2 - m1) * (2.0 / 3 - t) * 6;
    return m1;
}

// ---- HSV ----

void ColorTransformHelper::RGB2HSV(uint32_t color, double* hue, double* value, double* saturation)
{
    double r = ByteAt(color, kRed) / 255.0;
    double g = ByteAt(color, kGreen) / 255.0;
    double b = ByteAt(color, kBlue) / 255.0;
    double max = std::fmax(r, std::fmax(g, b));
    double min = std::fmin(r, std::fmin(g, b));
    double d = max - min;
    double h = 0;
    double s = 0;
    if (d != 0) {
        // Here max is above 0, because d is not 0 and no channel is negative.
        s = d / max;
        h = HueTurnBeforeWrap(r, g, b, max, d);
        if (h < 0)
            h += 1;
        else if (h > 1)
            h -= 1;
    }
    if (hue)
        *hue = h;
    if (value)
        *value = max;
    if (saturation)
        *saturation = s;
}

uint32_t ColorTransformHelper::HSV2RGB(double hue, double value, double saturation)
{
    if (saturation == 0) {
        uint32_t v = ChannelToByte(value);
        return Opaque(v, v, v);
    }
    double h6 = hue * 6;
    if (!std::isfinite(h6))
        h6 = 0;
    else if (h6 >= 6)
        h6 = std::fmod(h6, 6.0);
    // The whole part picks the sextant and f is the position inside it; p is the lowest channel, q
    // falls and t rises. Hue 0.25 with value and saturation 1 gives i = 1, f = 0.5, q = 0.5 and so
    // the bytes 127, 255, 0.
    double i = std::trunc(h6);
    double f = h6 - i;
    double p = value * (1 - saturation);
    double q = value * (1 - saturation * f);
    double t = value * (1 - saturation * (1 - f));
    double r, g, b;
    if (i == 0) {
        r = value, g = t, b = p;
    } else if (i == 1) {
        r = q, g = value, b = p;
    } else if (i == 2) {
        r = p, g = value, b = t;
    } else if (i == 3) {
        r = p, g = q, b = value;
    } else if (i == 4) {
        r = t, g = p, b = value;
    } else {
        r = value, g = p, b = q;
    }
    return Opaque(ChannelToByte(r), ChannelToByte(g), ChannelToByte(b));
}

// ---- Linear light ----

double ColorTransformHelper::SRGB2linRGB(double x)
{
    if (x < 0)
        return 0;
    if (x <= 0.04045)
        return x / 12.92;
    if (x >= 1)
        return 1;
    return std::pow((x + 0.055) / 1.055, 2.4);
}

double ColorTransformHelper::LinRGB2SRGB(double x)
{
    if (x < 0)
        return 0;
    if (x <= 0.0031308)
        return x * 12.92;
    // Returned exactly, since a power result just under 1 would be cut to 254 and white would lose
    // a step.
    if (x >= 1)
        return 1;
    return 1.055 * std::pow(x, 1 / 2.4) - 0.055;
}

void ColorTransformHelper::RGB2linRGB(uint32_t color, double* red, double* green, double* blue)
{
    if (red)
        *red = SRGB2linRGB(ByteAt(color, kRed) / 255.0);
    if (green)
        *green = SRGB2linRGB(ByteAt(color, kGreen) / 255.0);
    if (blue)
        *blue = SRGB2linRGB(ByteAt(color, kBlue) / 255.0);
}

uint32_t ColorTransformHelper::LinRGB2RGB(double red, double green, double blue)
{
    return Opaque(ChannelToByte(LinRGB2SRGB(red)), ChannelToByte(LinRGB2SRGB(green)), ChannelToByte(LinRGB2SRGB(blue)));
}

// ---- Bounds and scalars ----

double ColorTransformHelper::CheckAndSetColorBoundaries(double value, double upper)
{
    // NaN passes both comparisons and is returned as it came; ToByte later makes it 0.
    if (value > upper)
        return upper;
    if (value < 0)
        return 0;
    return value;
}

double ColorTransformHelper::CheckAndSetHueBoundaries(double hue)
{
    if (!std::isfinite(hue))
        return 0;
    if (hue >= 6 || hue < 0) {
        hue = std::fmod(hue, 6.0);
        if (hue < 0)
            hue += 6;
        // A tiny negative remainder plus 6 rounds up to 6.
        if (hue >= 6)
            hue = 0;
    }
    return hue;
}

double ColorTransformHelper::Tint(double a, double b)
{
    return b >= 0 ? a + a * b : Shade(a, -b);
}

double ColorTransformHelper::Shade(double a, double b)
{
    if (b < 0)
        return 0;
    // std::fmin prefers a number to NaN, so a NaN product gives 1.
    return std::fmin(a * b, 1.0);
}

bool ColorTransformHelper::ColorsComparisionHelper(uint32_t a, uint32_t b)
{
    // Alpha is compared too. The match is not transitive: 0x10 matches 0x11 and 0x11 matches 0x12,
    // but 0x10 does not match 0x12, so it cannot serve as a key equality.
    for (int shift = 0; shift < 32; shift += 8) {
        int x = static_cast<int>(ByteAt(a, shift));
        int y = static_cast<int>(ByteAt(b, shift));
        if (x != y && x - y != 1 && y - x != 1)
            return false;
    }
    return true;
}

} // namespace kelmo
