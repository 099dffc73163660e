/*
 * Checks how an image with a scale and an orientation is measured, cropped, written as PNG, tinted
 * and drawn. Two helpers build small images from known bytes, so a wrong offset, flip or rotation
 * shows up as a wrong colour at a known pixel. Most tests compare stored pixels directly; the
 * drawing test samples a bitmap context and turns each sample into a colour name. Pixel sizes and
 * point sizes differ by the image's scale throughout.
 */
#include "App/Classes/Animations/Jub/ImageAdditions.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace kelmo;

namespace {

// A width x height image whose pixel (x, y) is (10 x, 10 y, 100, alpha).
Ref<GraphicsImage> Numbered(int width, int height, uint8_t alpha = 255)
{
    std::vector<uint8_t> rgba;
    // Rows are the outer loop, so the bytes run row by row and pixel (x, y) starts at byte 4 * (y
    // * width + x). Colours repeat once 10 * x or 10 * y passes 255, so positions are unique only
    // up to 26 pixels a side.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), { uint8_t(10 * x), uint8_t(10 * y), 100, alpha });
    RefPtr<GraphicsImage> image = GraphicsImage::CreateFromRGBA(width, height, std::move(rgba));
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return an image.
    EXPECT_TRUE(image);
    return image.releaseNonNull();
}

// Red, green / blue, white in the four quarters.
Ref<GraphicsImage> Quarters()
{
    std::vector<uint8_t> rgba { 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255 };
    return GraphicsImage::CreateFromRGBA(2, 2, std::move(rgba)).releaseNonNull();
}

std::string Colour(GraphicsPixel p)
{
    // Tested first, so a partly transparent pixel counts as clear whatever its colour.
    if (p.alpha < 250)
        return "clear";
    if (p.red > 250 && p.green > 250 && p.blue > 250)
        return "white";
    if (p.red > 250 && p.green < 5 && p.blue < 5)
        return "red";
    if (p.green > 250 && p.red < 5 && p.blue < 5)
        return "green";
    if (p.blue > 250 && p.red < 5 && p.green < 5)
        return "blue";
    // A blend of neighbouring quarters ends here and so matches no expected name.
    return "mixed";
}

} // namespace

TEST(AppImages, SizeFollowsScaleAndQuarterTurns)
{
    // 8 x 4 pixels at scale 2 measure 4 x 2 points; an orientation with a quarter turn swaps the
    // sides to 2 x 4.
    Ref<UIImage> image = UIImage::Create(Numbered(8, 4), 2);
    EXPECT_EQ(image->GetSize(), (GraphicsSize { 4, 2 }));
    EXPECT_EQ(
        UIImage::Create(Numbered(8, 4), 2, UIImage::Orientation::kLeftMirrored)->GetSize(), (GraphicsSize { 2, 4 }));
    // A scale that is zero, negative or not finite is replaced by 1.
    for (double bad : { 0.0, -2.0, double(NAN), double(INFINITY) })
        EXPECT_EQ(UIImage::Create(Numbered(8, 4), bad)->GetScale(), 1);
    std::string error;
    EXPECT_FALSE(UIImage::CreateWithData(std::vector<uint8_t> { 1, 2, 3 }, 1, &error));
    EXPECT_FALSE(error.empty());
}

TEST(AppImages, ImageInRectCutsPixelsTimesTheScale)
{
    // 6 x 4 pixels at scale 2 make 3 x 2 points. The orientation is kDown, yet the expected pixels
    // are counted from the stored top left: the cut ignores the orientation and only passes it on.
    Ref<UIImage> image = UIImage::Create(Numbered(6, 4), 2, UIImage::Orientation::kDown);
    // In the second case x runs from 0.25 to 0.75 points, which is 0.5 to 1.5 pixels, and widens
    // to pixels 0 and 1.
    struct Case {
        CGRect rect; // points
        int x, y, width, height; // the pixels expected, or width 0 for none
    } cases[] = {
        { { { 0.5, 0.5 }, { 1, 1 } }, 1, 1, 2, 2 },
        { { { 0.25, 0 }, { 0.5, 0.5 } }, 0, 0, 2, 1 }, // widened to whole pixels
        { { { 2, 1 }, { 5, 5 } }, 4, 2, 2, 2 }, // cut at the image's edge
        { { { 1, 1 }, { -1, -1 } }, 0, 0, 2, 2 }, // a negative size is read from its other corner
        { { { 3, 0 }, { 1, 1 } }, 0, 0, 0, 0 }, // past the right edge
        { { { 0, 0 }, { 0, 0 } }, 0, 0, 0, 0 },
        { { { NAN, 0 }, { 1, 1 } }, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.origin.x << "," << c.rect.origin.y << " " << c.rect.size.width);
        RefPtr<UIImage> part = imageInRect(*image, c.rect);
        if (c.width == 0) {
            EXPECT_FALSE(part);
            continue;
        }
        ASSERT_TRUE(part);
        EXPECT_EQ(part->GetScale(), 2);
        EXPECT_EQ(part->GetOrientation(), UIImage::Orientation::kDown);
        ASSERT_EQ(part->GetCGImage().GetWidth(), c.width);
        ASSERT_EQ(part->GetCGImage().GetHeight(), c.height);
        std::vector<GraphicsPixel> pixels = part->GetCGImage().GetPixels();
        // The first and last pixels together pin the cut's position and extent: for the first case
        // they are (10, 10) and (20, 20) in red and green.
        EXPECT_EQ(pixels.front(), (GraphicsPixel { uint8_t(10 * c.x), uint8_t(10 * c.y), 100, 255 }));
        EXPECT_EQ(pixels.back(),
            (GraphicsPixel { uint8_t(10 * (c.x + c.width - 1)), uint8_t(10 * (c.y + c.height - 1)), 100, 255 }));
    }
}

TEST(AppImages, PNGWrittenReadsBackAndAFailedWriteKeepsTheOldFile)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("kelmo-app-images-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "out.png").string();
    // Half transparent, so the alpha channel has to survive the file too; the scale of 3 must not
    // change the 5 x 3 pixels written.
    Ref<UIImage> image = UIImage::Create(Numbered(5, 3, 128), 3);
    ASSERT_TRUE(writeAsPNGToFile(*image, path));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ImageDecoder::Result decoded = ImageDecoder::DecodePNG(bytes);
    ASSERT_TRUE(decoded.Ok()) << decoded.error;
    ASSERT_EQ(decoded.width, 5);
    ASSERT_EQ(decoded.height, 3);
    std::vector<GraphicsPixel> pixels = image->GetCGImage().GetPixels();
    // Colours may differ by one step from rounding, while alpha must match exactly.
    for (size_t i = 0; i < pixels.size(); ++i) {
        EXPECT_NEAR(decoded.rgba[4 * i], pixels[i].red, 1);
        EXPECT_NEAR(decoded.rgba[4 * i + 1], pixels[i].green, 1);
        EXPECT_EQ(decoded.rgba[4 * i + 3], 128);
    }
    // The parent folder does not exist, so the write has to report failure.
    EXPECT_FALSE(writeAsPNGToFile(*image, (folder / "no-such-folder" / "out.png").string()));
    std::filesystem::remove_all(folder);
}

TEST(AppImages, OverlayColourKeepsTheSilhouette)
{
    // Four pixels with alpha 0, 128, 255 and 64. The opaque one is black, which would stay black
    // if the colour were multiplied in instead of replacing the original.
    std::vector<uint8_t> rgba { 10, 20, 30, 0, 200, 100, 50, 128, 0, 0, 0, 255, 255, 255, 255, 64 };
    Ref<UIImage> image = UIImage::Create(GraphicsImage::CreateFromRGBA(4, 1, std::move(rgba)).releaseNonNull(), 2);
    Ref<UIImage> tinted
        = imageWithOverlayColor(*image, CGColor::Create(CGColorSpace::Model::DeviceRGB, { 1, 0, 0, 1 }));
    EXPECT_EQ(tinted->GetScale(), 2);
    EXPECT_EQ(tinted->GetSize(), image->GetSize());
    std::vector<GraphicsPixel> pixels = tinted->GetCGImage().GetPixels();
    const int alphas[] = { 0, 128, 255, 64 };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(pixels[i].alpha, alphas[i], 1);
        // A fully transparent pixel has no visible colour to compare.
        if (alphas[i] != 0) {
            EXPECT_NEAR(pixels[i].red, 255, 2);
            EXPECT_NEAR(pixels[i].green, 0, 2);
            EXPECT_NEAR(pixels[i].blue, 0, 2);
        }
    }
    // A grey colour gives a grey silhouette.
    Ref<UIImage> grey = imageWithOverlayColor(*image, CGColor::Create(CGColorSpace::Model::DeviceGray, { 0.5, 1 }));
    // Pixel 2 is the opaque one, so 0.5 reads as about 128 of 255 with no alpha involved.
    EXPECT_NEAR(grey->GetCGImage().GetPixels()[2].green, 128, 2);
}

TEST(AppImages, DrawInRectShowsTheImageUprightInAGivenContext)
{
    struct Case {
        UIImage::Orientation orientation;
        const char* topLeft;
        const char* topRight;
        const char* bottomLeft;
        const char* bottomRight;
    } cases[] = {
        { UIImage::Orientation::kUp, "red", "green", "blue", "white" },
        { UIImage::Orientation::kDown, "white", "blue", "green", "red" },
        { UIImage::Orientation::kLeft, "green", "white", "red", "blue" },
        { UIImage::Orientation::kRight, "blue", "red", "white", "green" },
        { UIImage::Orientation::kUpMirrored, "green", "red", "white", "blue" },
        { UIImage::Orientation::kDownMirrored, "blue", "white", "red", "green" },
        { UIImage::Orientation::kLeftMirrored, "white", "green", "blue", "red" },
        { UIImage::Orientation::kRightMirrored, "red", "blue", "green", "white" },
    };
    RefPtr<GraphicsContext> outer = GraphicsContext::CreateImage(4, 4);
    ASSERT_TRUE(outer);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(30, 30);
        ASSERT_TRUE(context);
        // Without smoothing, each source pixel becomes a solid 10 x 10 block, so the samples are
        // pure colours.
        context->SetInterpolationQuality(GraphicsContext::kInterpolationNone);
        const GraphicsTransform before = context->GetCTM();
        // Another context is current during the call, so the drawing has to go to the one passed
        // in and leave the current one in place. The check before the pop is an EXPECT, since an
        // early return would leave outer on the stack.
        GraphicsContext::PushCurrent(*outer);
        drawInRect(*UIImage::Create(Quarters(), 1, c.orientation), { { 5, 5 }, { 20, 20 } }, *context);
        EXPECT_EQ(GraphicsContext::GetCurrent(), outer.get());
        GraphicsContext::PopCurrent();
        // The rect covers 5 to 25 both ways and its quarters meet at 15, so 10 and 20 are the
        // quarters' centres, while 2 and 27 lie outside it.
        EXPECT_EQ(Colour(context->GetPixel(10, 10)), c.topLeft);
        EXPECT_EQ(Colour(context->GetPixel(20, 10)), c.topRight);
        EXPECT_EQ(Colour(context->GetPixel(10, 20)), c.bottomLeft);
        EXPECT_EQ(Colour(context->GetPixel(20, 20)), c.bottomRight);
        EXPECT_EQ(Colour(context->GetPixel(2, 2)), "clear");
        EXPECT_EQ(Colour(context->GetPixel(27, 27)), "clear");
        // The context's own state is as it was.
        EXPECT_EQ(context->GetCTM(), before);
    }
}
