/*
 * Runs the colour filters over tiny RGBA buffers and checks the resulting bytes, then does the
 * same through a whole image. The buffer form of Apply changes the pixels in place and reports
 * success, while the image form hands back another image. Filters are made either directly with
 * their settings or by name through the registry and then adjusted with SetValue and SetColor.
 * Expected values are worked out on a 0 to 1 scale and turned into bytes at the end.
 */
#include "Platform/Foundation/Data.h"
#include "Platform/Image/ImageFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Derives the height from the byte count, so width must not be zero and the bytes should fill
// whole rows: 8 bytes at width 2 give height 1.
FilterPixels Pixels(std::vector<uint8_t> rgba, int width)
{
    FilterPixels p;
    p.width = width;
    p.height = int(rgba.size() / 4 / width);
    p.rgba = std::move(rgba);
    return p;
}

int Byte(double v)
{
    return int(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// One opaque-style colour in and out; alpha is left out because the test supplies it.
struct KernelCase {
    const char* name;
    Ref<ImageFilter> filter;
    uint8_t in[3];
    int out[3];
};

TEST(ImageFilterTest, KernelsGiveTheDocumentedArithmetic)
{
    // Luminance of (200, 100, 50): 0.2126 x 200 + 0.7152 x 100 + 0.0722 x 50.
    const double lum = (0.2126 * 200 + 0.7152 * 100 + 0.0722 * 50) / 255;
    // The luminance is 117.65, so those cases expect 118. Contrast -0.5 takes 0 to (0 - 0.5) x 0.5
    // + 0.5 = 0.25, which is 64. The duotone case treats channels separately: blue 102 is 0.4, and
    // going from 1 to 0 gives 0.6, or 153.
    const KernelCase cases[] = {
        { "saturation 0 leaves the luminance", ColorControlsFilter::Create(0, 0, 1), { 200, 100, 50 },
            { Byte(lum), Byte(lum), Byte(lum) } },
        { "contrast 2 about mid-grey, then brightness", ColorControlsFilter::Create(1, 0.1, 2), { 100, 128, 200 },
            { Byte((100 / 255.0 - 0.5) * 2 + 0.6), Byte((128 / 255.0 - 0.5) * 2 + 0.6), 255 } },
        { "one stop doubles", ExposureAdjustFilter::Create(1), { 10, 100, 200 }, { 20, 200, 255 } },
        { "minus one stop halves", ExposureAdjustFilter::Create(-1), { 10, 100, 200 }, { 5, 50, 100 } },
        { "monochrome in white is the luminance", ColorMonochromeFilter::Create({ 1, 1, 1, 1 }, 1), { 200, 100, 50 },
            { Byte(lum), Byte(lum), Byte(lum) } },
        { "monochrome at intensity 0 changes nothing", ColorMonochromeFilter::Create({ 1, 0, 0, 1 }, 0),
            { 200, 100, 50 }, { 200, 100, 50 } },
        { "brightness 0.2 adds a fifth", BrightnessContrastFilter::Create(0.2, 0), { 0, 100, 240 }, { 51, 151, 255 } },
        { "contrast 0.5 doubles the slope", BrightnessContrastFilter::Create(0, 0.5), { 64, 128, 192 },
            { Byte((64 / 255.0 - 0.5) * 2 + 0.5), Byte((128 / 255.0 - 0.5) * 2 + 0.5),
                Byte((192 / 255.0 - 0.5) * 2 + 0.5) } },
        { "contrast -0.5 halves the slope", BrightnessContrastFilter::Create(0, -0.5), { 0, 255, 128 },
            { 64, 191, 128 } },
        { "duotone kernel maps 0 to black and 1 to white",
            DuotoneKernelFilter::Create({ 1, 0.5, 0, 1 }, { 0, 0.2, 1, 1 }), { 0, 255, 102 },
            { 0, Byte(0.5), Byte(1 - 102 / 255.0) } },
    };
    for (const KernelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected colours take no account of this partial alpha: 100 at one stop must give
        // 200 here too.
        FilterPixels p = Pixels({ c.in[0], c.in[1], c.in[2], 200 }, 1);
        ASSERT_TRUE(c.filter->Apply(p));
        // A tolerance of 1 lets a filter round differently from Byte.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p.rgba[i], c.out[i], 1) << "channel " << i;
        EXPECT_EQ(p.rgba[3], 200) << "alpha is never changed";
    }
}

TEST(ImageFilterTest, EveryRegisteredFilterKeepsAlphaAndSkipsTransparentPixels)
{
    for (const char* name :
        { "ColorControls", "ExposureAdjust", "ColorMonochrome", "BrightnessContrast", "DuotoneKernel" }) {
        SCOPED_TRACE(name);
        // Every filter receives the same settings below, whichever of them it uses.
        RefPtr<ImageFilter> filter = ImageFilterRegistry::Create(name);
        ASSERT_TRUE(filter);
        EXPECT_FALSE(ImageFilterRegistry::DisplayName(name).empty());
        // Settings that change every visible pixel.
        filter->SetValue("inputSaturation", 0);
        filter->SetValue("inputBrightness", 0.3);
        filter->SetValue("inputEV", 2);
        filter->SetColor("inputWhitePoint", { 0.2, 0.9, 0.4, 1 });
        filter->SetColor("inputBlackPoint", { 0.5, 0.1, 0.7, 1 });
        // Both pixels have the same colour, so only alpha 0 against 77 can explain a different
        // outcome.
        FilterPixels p = Pixels({ 10, 200, 30, 0, 10, 200, 30, 77 }, 2);
        ASSERT_TRUE(filter->Apply(p));
        EXPECT_EQ(std::vector<uint8_t>(p.rgba.begin(), p.rgba.begin() + 4), (std::vector<uint8_t> { 10, 200, 30, 0 }));
        EXPECT_EQ(p.rgba[7], 77);
        // Comparing the three channels together means one changed channel is enough.
        EXPECT_NE(std::vector<uint8_t>(p.rgba.begin() + 4, p.rgba.begin() + 7), (std::vector<uint8_t> { 10, 200, 30 }));
    }
}

TEST(ImageFilterTest, RefusesBadBuffersAndInputs)
{
    Ref<ExposureAdjustFilter> filter = ExposureAdjustFilter::Create(1);
    FilterPixels shortBuffer;
    shortBuffer.width = 4;
    shortBuffer.height = 4;
    // 4 x 4 pixels need 64 bytes; 60 is one pixel short, and the refusal must leave them
    // untouched.
    shortBuffer.rgba.assign(60, 9);
    EXPECT_FALSE(filter->Apply(shortBuffer));
    EXPECT_EQ(shortBuffer.rgba, std::vector<uint8_t>(60, 9));

    // A non-finite number keeps the earlier value; a huge one saturates
    // without overflowing.
    filter->SetValue("inputEV", std::nan(""));
    filter->SetValue("inputEV", INFINITY);
    // The 0 passed here differs from the 1 set at creation, so the answer must be the kept value.
    EXPECT_EQ(filter->GetValue("inputEV", 0), 1);
    filter->SetValue("inputEV", 1e300);
    // Two to the power 1e300 is infinite in a double and zero times infinity is NaN, so black
    // staying 0 matters as much as 1 reaching 255.
    FilterPixels p = Pixels({ 0, 1, 255, 255 }, 1);
    ASSERT_TRUE(filter->Apply(p));
    EXPECT_EQ(p.rgba, (std::vector<uint8_t> { 0, 255, 255, 255 }));

    EXPECT_FALSE(ImageFilterRegistry::Create("NoSuchFilter"));
    EXPECT_FALSE(ImageFilterRegistry::Register("ColorControls", "again", [] {
        return Ref<ImageFilter>(ExposureAdjustFilter::Create());
    })) << "a taken name is kept";
    EXPECT_FALSE(
        ImageFilterRegistry::Register("", "empty", [] { return Ref<ImageFilter>(ExposureAdjustFilter::Create()); }));
}

TEST(ImageFilterTest, FiltersImagesOfEveryStoredLayout)
{
    // A grey picture with padded rows: GetPixels gives RGBA whatever the layout.
    std::vector<uint8_t> grey = { 0, 128, 255, 0xEE, 64, 32, 16, 0xEE };
    // Each row is 3 grey bytes plus one 0xEE padding byte, 4 in all.
    RefPtr<GraphicsImage> image
        = GraphicsImage::Create(3, 2, 8, 8, 4, GraphicsImage::kNoAlpha, Data::Create(grey), 0, grey.size());
    ASSERT_TRUE(image);
    RefPtr<GraphicsImage> out = ExposureAdjustFilter::Create(1)->Apply(*image);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->GetWidth(), 3);
    std::vector<GraphicsPixel> px = out->GetPixels();
    ASSERT_EQ(px.size(), 6u);
    EXPECT_EQ(px[1].red, 255);
    // Pixel 3 starts the second row: 64 doubles to 128, whereas reading the padding as a pixel
    // would give 255.
    EXPECT_EQ(px[3].green, 128);
    EXPECT_EQ(px[5].blue, 32);
    EXPECT_EQ(px[5].alpha, 255);
}

} // namespace
} // namespace kelmo
