/*
 * Pins down how a colour is stored, converted and transformed, by comparing results with fixed
 * colours written as 0xRRGGBBAA. The colour object's tests cover the automatic flag, the client
 * byte order and the five-byte form. The helper's tests then go from byte order through HLS, HSV
 * and linear light to the transforms built on them, ending with non-finite and out-of-range input.
 * The client colour type lives in the shared engine defaults, so a test that changes it holds a
 * guard object, and tests that expect RGBA rely on that guard having run.
 */
#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Helpers/EngineDefaults.h"
#include "Engine/Base/Drawing/KelmoColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace kelmo;
using H = ColorTransformHelper;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sets the client colour type for one test and puts RGBA back afterwards.
class ClientColorType {
public:
    explicit ClientColorType(int type) { EngineDefaults::GetEngineDefaults()->SetDefaultClientColorType(type); }
    // Writes the constant 1, not the type found at construction. Guards therefore must not be
    // nested: the end of the inner one would switch to RGBA while the outer one is still in scope.
    ~ClientColorType() { EngineDefaults::GetEngineDefaults()->SetDefaultClientColorType(1); }
};

std::string Hex(uint32_t value)
{
    // The text takes 10 characters and a terminator, so 11 of the 16 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Compares the hex texts instead of the numbers, so a failure prints the channels and not a
// decimal value.
#define EXPECT_COLOR(actual, expected) EXPECT_EQ(Hex(actual), Hex(expected))

} // namespace

// ---- KelmoColor ----

TEST(KelmoColor, NewColourIsOpaqueBlackAndClientOrderFollowsTheDefaults)
{
    Ref<KelmoColor> c = KelmoColor::Create();
    EXPECT_COLOR(c->GetColor_(), 0x000000FF);
    EXPECT_FALSE(c->GetIsAuto());
    EXPECT_COLOR(c->GetColor(), 0x000000FF);
    {
        ClientColorType argb(2);
        EXPECT_COLOR(c->GetColor(), 0xFF000000);
        // Read as ARGB this is alpha 0x80 and red 0xFF, so it is stored with red on top and alpha
        // in the low byte: 0xFF000080.
        c->SetColor(0x80FF0000);
        EXPECT_COLOR(c->GetColor_(), 0xFF000080);
        EXPECT_COLOR(c->GetColor(), 0x80FF0000);
    }
    // Any type but 2 is RGBA.
    ClientColorType other(7);
    c->SetColor(0x12345678);
    EXPECT_COLOR(c->GetColor_(), 0x12345678);
}

TEST(KelmoColor, MatchCopyAndClone)
{
    Ref<KelmoColor> a = KelmoColor::Create();
    Ref<KelmoColor> b = KelmoColor::Create();
    a->SetIsAuto(true);
    b->SetIsAuto(true);
    a->SetColor_(0x11111111);
    EXPECT_TRUE(a->Match(b)) << "two automatic colours match whatever their values";
    b->SetIsAuto(false);
    // Both now hold the same value and differ just in the flag, which is enough to prevent a match
    // in either direction.
    b->SetColor_(0x11111111);
    EXPECT_FALSE(a->Match(b));
    EXPECT_FALSE(b->Match(a));
    a->SetIsAuto(false);
    a->SetColor_(0x000000FF);
    b->SetColor_(0x000000FE);
    EXPECT_FALSE(a->Match(b)) << "alpha counts";

    Ref<KelmoColor> clone = b->Clone();
    EXPECT_TRUE(clone->Match(b));
    EXPECT_NE(clone.get(), b.get());
    a->SetIsAuto(true);
    // The copy goes from the object into the argument: b takes a's flag and colour and loses its
    // own 0x000000FE.
    a->Copy(b);
    EXPECT_TRUE(b->GetIsAuto());
    EXPECT_COLOR(b->GetColor_(), 0x000000FF);
}

TEST(KelmoColor, ByteFormRoundTripsAndRefusesShortBuffers)
{
    Ref<KelmoColor> red = KelmoColor::Create();
    red->SetColor_(0xFF0000FF);
    // Five bytes of form with a 0xEE on each side; both must survive, which shows that the write
    // starts at the offset and stops after five bytes.
    std::vector<uint8_t> bytes(7, 0xEE);
    uint32_t offset = 1;
    ASSERT_TRUE(red->Write(bytes, offset));
    EXPECT_EQ(offset, 6u);
    // The flag byte comes first, then the colour with its low byte first. This red reads the same
    // in both directions; the byte order is really tested by the form array below, where 44 33 22
    // 11 gives 0x11223344.
    EXPECT_EQ(bytes, (std::vector<uint8_t> { 0xEE, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xEE }));

    Ref<KelmoColor> back = KelmoColor::Create();
    offset = 1;
    bytes[1] = 0x7F; // any non-zero byte reads as automatic
    ASSERT_TRUE(back->Read(bytes, offset));
    EXPECT_EQ(offset, 6u);
    EXPECT_TRUE(back->GetIsAuto());
    EXPECT_COLOR(back->GetColor_(), 0xFF0000FF);

    // Every short buffer and every offset past the end fails without moving,
    // read from the very end of a heap block so an over-read shows.
    const uint8_t form[5] = { 0x01, 0x44, 0x33, 0x22, 0x11 };
    for (uint32_t length = 0; length <= 5; ++length) {
        SCOPED_TRACE(length);
        std::unique_ptr<uint8_t[]> block(new uint8_t[length ? length : 1]);
        std::memcpy(block.get(), form, length);
        Ref<KelmoColor> c = KelmoColor::Create();
        uint32_t at = 0;
        bool ok = c->Read(std::span<const uint8_t>(block.get(), length), at);
        EXPECT_EQ(ok, length == 5);
        EXPECT_EQ(at, ok ? 5u : 0u);
        // A failed read must leave the new object's opaque black in place, not a partly filled
        // colour.
        EXPECT_COLOR(c->GetColor_(), ok ? 0x11223344 : 0x000000FF);
        // Adding 5 to this offset in 32 bits wraps to 3, which would pass for a valid end in
        // blocks of 3 to 5 bytes. The bounds check has to hold without that sum.
        uint32_t far = 0xFFFFFFFEu;
        EXPECT_FALSE(c->Read(std::span<const uint8_t>(block.get(), length), far));
        EXPECT_FALSE(c->Write(std::span<uint8_t>(block.get(), length), far));
        EXPECT_EQ(far, 0xFFFFFFFEu);
    }
}

// ---- Conversions ----

TEST(ColorTransformHelper, ByteOrderRotations)
{
    EXPECT_COLOR(H::RGBAToARGB(0x11223344), 0x44112233);
    EXPECT_COLOR(H::ARGBToRGBA(0x44112233), 0x11223344);
    EXPECT_COLOR(H::RGBAToClientColor(0x11223344), 0x11223344);
    ClientColorType argb(2);
    EXPECT_COLOR(H::RGBAToClientColor(0x11223344), 0x44112233);
    EXPECT_COLOR(H::ClientColorToRGBA(0x44112233), 0x11223344);
}

TEST(ColorTransformHelper, RGBToHLSAndBack)
{
    struct Case {
        uint32_t color;
        // Hue counts sixths of a turn, so green is 2 and blue is 4; lightness and saturation run
        // from 0 to 1. Greys have no hue and report 0.
        double h, l, s;
    } cases[] = {
        { 0xFF0000FF, 0, 0.5, 1 },
        { 0x00FF00FF, 2, 0.5, 1 },
        { 0x0000FFFF, 4, 0.5, 1 },
        { 0x000000FF, 0, 0, 0 },
        { 0xFFFFFF00, 0, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.color));
        // Starting at -1, which no case expects, shows that the call writes the zeros too.
        double h = -1, l = -1, s = -1;
        H::RGB2HLS(c.color, &h, &l, &s);
        EXPECT_NEAR(h, c.h, 1e-12);
        EXPECT_NEAR(l, c.l, 1e-12);
        EXPECT_NEAR(s, c.s, 1e-12);
        // Back again, always opaque.
        EXPECT_COLOR(H::HLS2RGB(h, l, s), c.color | 0xFF);
    }
    // Outputs are optional.
    H::RGB2HLS(0x123456FF, nullptr, nullptr, nullptr);
    double l = -1;
    H::RGB2HLS(0x808080FF, nullptr, &l, nullptr);
    EXPECT_NEAR(l, 128 / 255.0, 1e-12);
    EXPECT_COLOR(H::HLS2RGB(0, 0.5, 1), 0xFF0000FF);
    // The clamp flag turns a saturation beyond 1 into in-range bytes.
    EXPECT_COLOR(H::HLS2RGBClamp(0, 0.5, 3, true), 0xFF0000FF);
}

TEST(ColorTransformHelper, HSVAndLinearLight)
{
    double h = -1, v = -1, s = -1;
    H::RGB2HSV(0x00FF00FF, &h, &v, &s);
    // Hue is a fraction of a turn here, not sixths as in HLS: green is 1/3 instead of 2.
    EXPECT_NEAR(h, 1.0 / 3, 1e-12);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(s, 1);
    EXPECT_COLOR(H::HSV2RGB(1.0 / 3, 1, 1), 0x00FF00FF);
    // The arguments are hue, value, saturation, in that order. Value 0.5 with saturation 0 is a
    // grey of 127.5, cut to 0x7F.
    EXPECT_COLOR(H::HSV2RGB(0, 0.5, 0), 0x7F7F7FFF);
    EXPECT_COLOR(H::HSV2RGB(0.5, 1, 1), 0x00FFFFFF);
    // A hue of whole turns beyond 1 wraps at once, however large.
    EXPECT_EQ(H::HSV2RGB(1e300, 1, 1) & 0xFF, 0xFFu);
    EXPECT_COLOR(H::HSV2RGB(kInf, 1, 1), H::HSV2RGB(0, 1, 1));

    EXPECT_EQ(H::SRGB2linRGB(0.04045), 0.04045 / 12.92) << "the bound is inclusive";
    EXPECT_EQ(H::SRGB2linRGB(-0.1), 0);
    EXPECT_EQ(H::SRGB2linRGB(1.5), 1);
    EXPECT_EQ(H::LinRGB2SRGB(0.0031308), 0.0031308 * 12.92);
    EXPECT_EQ(H::LinRGB2SRGB(2), 1);
    // Steps of 17 give 16 values and hit both ends, 0 and 255.
    for (uint32_t byte = 0; byte < 256; byte += 17) {
        double r;
        H::RGB2linRGB(byte << 24 | 0xFF, &r, nullptr, nullptr);
        int back = static_cast<int>(H::LinRGB2RGB(r, 0, 0) >> 24);
        // One step of difference is allowed, because the way through floating point and back to a
        // byte can end just below the starting value.
        EXPECT_LE(std::abs(static_cast<int>(byte) - back), 1) << byte;
    }
}

// ---- Transforms ----

TEST(ColorTransformHelper, TransformVectors)
{
    // Hue arguments are in degrees. An offset of 300 is 5 sixths, so green goes from 2 to 7 and
    // stops at 6, which is red; wrapping would give 1, yellow. Modulation does wrap: 2 times 4 is
    // 8, which is green again at 2.
    struct Case {
        const char* what;
        // Tint and shade mix in linear light, not on the bytes. 0x80 is about 0.216 linear; tint
        // 0.5 makes it 0.608, which is 0xCC again as a byte, while averaging the bytes with white
        // would give 0xBF.
        uint32_t actual, expected;
    } cases[] = {
        { "complement keeps alpha, green truncates", H::ApplyComplement(0xFF000080), 0x00FEFF80 },
        { "hue offset clamps at 6", H::ApplyHueOffset(0x00FF00FF, 300), 0xFF0000FF },
        { "gray", H::ApplyGray(0xFF0000FF), 0x4C4C4CFF },
        { "luminance modulation", H::ApplyLuminanceModulation(0x4472C4FF, 0.75), 0x2F5496FF },
        { "tint 0 is white", H::ApplyTint(0x12345680, 0), 0xFFFFFF80 },
        { "tint 0.5 gray", H::ApplyTint(0x808080FF, 0.5), 0xCCCCCCFF },
        { "tint 0.5 red", H::ApplyTint(0xFF0000FF, 0.5), 0xFFBBBBFF },
        { "shade 0.5", H::ApplyShade(0x808080FF, 0.5), 0x5C5C5CFF },
        { "tint 1 round trip", H::ApplyTint(0xFEFEFEFF, 1), 0xFDFDFDFF },
        { "shade 1 round trip", H::ApplyShade(0xFEFEFEFF, 1), 0xFDFDFDFF },
        { "alpha offset clamps", H::ApplyAlphaOffset(0x11223380, 0.75), 0x112233FF },
        { "alpha", H::ApplyAlpha(0x112233FF, 0.5), 0x1122337F },
        { "alpha modulation", H::ApplyAlphaModulation(0x11223380, 0.5), 0x11223340 },
        { "red", H::ApplyRed(0x112233FF, 1), 0xFF2233FF },
        { "green modulation clamps", H::ApplyGreenModulation(0x118033FF, 3), 0x11FF33FF },
        { "blue offset clamps at 0", H::ApplyBlueOffset(0x112233FF, -1), 0x112200FF },
        { "hue sets", H::ApplyHue(0xFF0000FF, 120), 0x00FF00FF },
        { "hue 480 is 120", H::ApplyHue(0xFF0000FF, 480), 0x00FF00FF },
        { "hue modulation wraps", H::ApplyHueModulation(0x00FF00FF, 4), 0x00FF00FF },
        { "luminance", H::ApplyLuminance(0xFF0000FF, 1), 0xFFFFFFFF },
        { "luminance offset", H::ApplyLuminanceOffset(0xFF000080, -0.5), 0x00000080 },
        { "saturation 0 is gray", H::ApplySaturation(0xFF0000FF, 0), 0x7F7F7FFF },
        { "saturation offset", H::ApplySaturationOffset(0xBF4040FF, -1), 0x7F7F7FFF },
        { "saturation modulation clamps the channels", H::ApplySaturationModulation(0xBF4040FF, 10), 0xFF0000FF },
        { "gamma unchanged", H::ApplyGamma(0x12345678), 0x12345678 },
        { "inverse gamma unchanged", H::ApplyInverseGamma(0x12345678), 0x12345678 },
        { "inverse unchanged", H::ApplyInverse(0x12345678), 0x12345678 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_COLOR(c.actual, c.expected);
    }
}

TEST(ColorTransformHelper, ThemeTint)
{
    // Positive tints move lightness towards white and negative ones scale it down. Here 0.52
    // becomes 0.52 * 0.6 + 0.4, about 0.71; with -0.5 below it is halved to 0.26.
    EXPECT_COLOR(H::ThemeRGBAColorTintToRGBAColor(0x4472C4FF, 0.4), 0x8EAADBFF);
    EXPECT_COLOR(H::ThemeRGBAColorTintToRGBAColor(0x4472C4FF, -0.5), 0x1F3864FF);
    EXPECT_COLOR(H::ThemeRGBAColorTintToRGBAColor(0x4472C4FF, -1), 0x000000FF);
    EXPECT_COLOR(H::ThemeRGBAColorTintToRGBAColor(0x4472C480, 0), 0x4472C480) << "0 keeps alpha";
    EXPECT_COLOR(H::ThemeRGBAColorTintToRGBAColor(0x4472C480, 0.4), 0x8EAADBFF) << "others are opaque";
}

// Values that would stall a turn-at-a-time loop or make a byte conversion
// undefined leave the colour unchanged or wrap in one step.
TEST(ColorTransformHelper, NonFiniteAndHugeArgumentsFinish)
{
    // The half-transparent alpha matters: a function that forced the result opaque would be caught
    // as well.
    const uint32_t c = 0x4472C480;
    for (double bad : { kInf, -kInf, kNaN }) {
        SCOPED_TRACE(bad);
        uint32_t results[] = {
            H::ApplyTint(c, bad),
            H::ApplyShade(c, bad),
            H::ApplyAlpha(c, bad),
            H::ApplyAlphaModulation(c, bad),
            H::ApplyAlphaOffset(c, bad),
            H::ApplyRed(c, bad),
            H::ApplyGreenModulation(c, bad),
            H::ApplyBlueOffset(c, bad),
            H::ApplyHue(c, bad),
            H::ApplyHueModulation(c, bad),
            H::ApplyHueOffset(c, bad),
            H::ApplyLuminance(c, bad),
            H::ApplyLuminanceModulation(c, bad),
            H::ApplyLuminanceOffset(c, bad),
            H::ApplySaturation(c, bad),
            H::ApplySaturationModulation(c, bad),
            H::ApplySaturationOffset(c, bad),
            H::ThemeRGBAColorTintToRGBAColor(c, bad),
        };
        for (uint32_t r : results)
            EXPECT_COLOR(r, c);
        EXPECT_EQ(H::CheckAndSetHueBoundaries(bad), 0);
        // A comparison with NaN is false, so this also fails if the result is NaN.
        EXPECT_GE(H::Hue2RGB(0, 1, bad), 0);
    }
    // Huge but finite: one remainder, no stepping.
    EXPECT_EQ(H::CheckAndSetHueBoundaries(1e300), std::fmod(1e300, 6.0));
    EXPECT_EQ(H::CheckAndSetHueBoundaries(-6), 0);
    EXPECT_EQ(H::CheckAndSetHueBoundaries(-1), 5);
    EXPECT_EQ(H::CheckAndSetHueBoundaries(13), 1);
    // Adding 6 to so small a negative number rounds to exactly 6, which lies outside the range
    // from 0 up to but not including 6, so it has to become 0.
    EXPECT_EQ(H::CheckAndSetHueBoundaries(-1e-300), 0) << "never 6";
    // 1e300 is a whole number, so its remainder is 0 and the expected hue is 1, a full turn.
    EXPECT_EQ(H::Hue2RGB(0, 1, -1e300), H::Hue2RGB(0, 1, std::fmod(-1e300, 1.0) + 1));
    EXPECT_COLOR(H::ApplyHue(0xFF0000FF, 1e300 + 0), H::ApplyHue(0xFF0000FF, std::fmod(1e300, 360.0)));
    EXPECT_COLOR(H::ApplyHue(0xFF0000FF, -1e300), H::HLS2RGB(-1e300 / 360 * 6, 0.5, 1));
    // Green has hue 2, so the product is 2e300 before the remainder is taken.
    EXPECT_COLOR(H::ApplyHueModulation(0x00FF00FF, 1e300), H::HLS2RGB(std::fmod(2e300, 6.0), 0.5, 1));
    // Out-of-range channels saturate instead of wrapping.
    EXPECT_COLOR(H::ApplyAlpha(0x11223300, 7), 0x112233FF);
    EXPECT_COLOR(H::ApplyRed(0x112233FF, -7), 0x002233FF);
    EXPECT_COLOR(H::HLS2RGB(0, 5, 0), 0xFFFFFFFF);
    // NaN channels end as 0, and alpha is still opaque.
    EXPECT_COLOR(H::HLS2RGB(kNaN, kNaN, kNaN), 0x000000FF);
}

TEST(ColorTransformHelper, ScalarsBoundsAndComparison)
{
    EXPECT_EQ(H::CheckAndSetColorBoundaries(300, 255), 255);
    EXPECT_EQ(H::CheckAndSetColorBoundaries(-2, 255), 0);
    EXPECT_EQ(H::CheckAndSetColorBoundaries(12.5, 255), 12.5);
    // A positive tint gives 0.5 * 0.5 + 0.5 = 0.75; a negative one just scales, 0.5 * 0.5 = 0.25.
    EXPECT_EQ(H::Tint(0.5, 0.5), 0.75);
    EXPECT_EQ(H::Tint(0.5, -0.5), 0.25);
    EXPECT_EQ(H::Shade(0.9, 2), 1);
    EXPECT_EQ(H::Shade(0.9, -2), 0);
    // Colours count as equal while no channel differs by more than 1; here all four differ by
    // exactly 1. A difference of 2 in one channel, alpha included, is too much.
    EXPECT_TRUE(H::ColorsComparisionHelper(0x10203040, 0x11213141));
    EXPECT_TRUE(H::ColorsComparisionHelper(0x10203040, 0x0F1F2F3F));
    EXPECT_FALSE(H::ColorsComparisionHelper(0x10203040, 0x12203040));
    EXPECT_FALSE(H::ColorsComparisionHelper(0x000000FF, 0x000000FD));
    // 0x00 and 0xFF are 255 apart, although they would be neighbours in 8-bit arithmetic.
    EXPECT_FALSE(H::ColorsComparisionHelper(0x00000000, 0xFF000000)) << "bytes do not wrap";
}
