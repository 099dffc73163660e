/*
 * Checks the picture pipeline on small synthetic images: colour replacement, cropping, downsizing,
 * straightening by orientation, and the recolour and brightness filters with the reuse of their
 * results. Make builds an image from a function of x and y, often with the coordinates stored in
 * the colour, so that a pixel read back with At tells where it came from. Several functions return
 * the very image they were given when there is nothing to do, and null when nothing is left to
 * draw; the tests compare pointers to tell those cases apart. The last test runs the object's
 * colour change and adjustments together, where their order matters.
 */
#include "App/Classes/iPhone/PictureFilters.h"

#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Styles/KelmoAdjustPictureStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoColorChange.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/GraphicsLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace kelmo {
namespace {

// Calls the function row by row from the top, the order in which the pixels are stored. The size
// is widened before the multiplication, so it is not worked out in int.
Ref<GraphicsImage> Make(int width, int height, const std::function<GraphicsPixel(int, int)>& at)
{
    std::vector<uint8_t> rgba;
    rgba.reserve(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            GraphicsPixel p = at(x, y);
            rgba.insert(rgba.end(), { p.red, p.green, p.blue, p.alpha });
        }
    RefPtr<GraphicsImage> image = GraphicsImage::CreateFromRGBA(width, height, std::move(rgba));
    EXPECT_TRUE(image);
    return image.releaseNonNull();
}

// Pixels are stored in rows without padding, so the index is y x width + x. There is no range
// check; x and y must lie inside the image.
GraphicsPixel At(const GraphicsImage& image, int x, int y)
{
    return image.GetPixels()[size_t(y) * image.GetWidth() + x];
}

Ref<KelmoImage> Picture()
{
    return KelmoImage::Create(nullptr, String::Create(u"rect").get());
}

TEST(PictureFiltersTest, ReplacesColoursWithinTheTolerance)
{
    // Red channel 100 + x for x = 0..29; green 50, blue 25.
    Ref<GraphicsImage> image = Make(30, 1, [](int x, int) { return GraphicsPixel { uint8_t(100 + x), 50, 25, 255 }; });
    // The tolerance is the full width of the range, half to each side of the colour. Around red
    // 110, 20 replaces 100 to 120, which is x 0 to 20; 7 reaches 3.5 each way, so 107 to 113; 0
    // takes only 110 itself.
    struct Case {
        int tolerance;
        int firstReplaced, lastReplaced;
    } cases[] = { { 0, 10, 10 }, { 20, 0, 20 }, { 7, 7, 13 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tolerance);
        // The from-colour's alpha of 0x80 plays no part in the match, since the pixels it replaces
        // here have alpha 255.
        RefPtr<GraphicsImage> out = ImageReplacingColor(0x6E321980 /* 110, 50, 25 */, 0xFF141E80, *image, c.tolerance);
        ASSERT_TRUE(out);
        for (int x = 0; x < 30; ++x) {
            const GraphicsPixel p = At(*out, x, 0);
            const bool replaced = x >= c.firstReplaced && x <= c.lastReplaced;
            EXPECT_EQ(p.red, replaced ? 255 : 100 + x) << x;
            EXPECT_EQ(p.alpha, replaced ? 0x80 : 255) << "the to-colour's alpha goes in";
        }
    }
    // The range is clamped at 0 and 255, and transparent pixels stay.
    Ref<GraphicsImage> edges = Make(3, 1, [](int x, int) {
        return x == 0 ? GraphicsPixel { 0, 0, 0, 255 }
            : x == 1  ? GraphicsPixel { 255, 255, 255, 255 }
                      : GraphicsPixel { 0, 0, 0, 0 };
    });
    // The range is 5 - 10 to 5 + 10, cut to 0 to 15, so black matches. The transparent pixel has
    // the same black, and only its alpha of 0 keeps it from being replaced.
    RefPtr<GraphicsImage> black = ImageReplacingColor(0x050505FF, 0xFF0000FF, *edges, 20);
    EXPECT_EQ(At(*black, 0, 0).red, 255);
    EXPECT_EQ(At(*black, 2, 0).alpha, 0);
    // 0xFA is 250, so the upper end would be 260. Held in a byte without clamping it would wrap to
    // 4, and white would no longer match.
    RefPtr<GraphicsImage> white = ImageReplacingColor(0xFAFAFAFF, 0x00FF00FF, *edges, 20);
    EXPECT_EQ(At(*white, 1, 0).green, 255);
    EXPECT_EQ(At(*white, 1, 0).red, 0);
}

TEST(PictureFiltersTest, ReplacesColoursInGreyAndSixteenBitPictures)
{
    // Grey rows padded to 4 bytes: read as RGBA, never as 4 bytes a pixel.
    std::vector<uint8_t> grey = { 7, 200, 7, 0xAA, 200, 7, 200, 0xAA };
    // Three one-byte pixels fill a row of 4 bytes, and the 0xAA at the end is padding. Taking it
    // for a pixel would give 8 pixels instead of 6 and shift the second row.
    RefPtr<GraphicsImage> g
        = GraphicsImage::Create(3, 2, 8, 8, 4, GraphicsImage::kNoAlpha, Data::Create(grey), 0, grey.size());
    ASSERT_TRUE(g);
    RefPtr<GraphicsImage> out = ImageReplacingColor(0x070707FF, 0xFF0000FF, *g, 0);
    ASSERT_TRUE(out);
    const std::vector<GraphicsPixel> px = out->GetPixels();
    ASSERT_EQ(px.size(), 6u);
    const bool expected[] = { true, false, true, false, true, false };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(px[i].red == 255 && px[i].green == 0, expected[i]) << i;

    // x1r5g5b5: pure red (0x7C00) becomes 255, 0, 0.
    std::vector<uint8_t> rgb555 = { 0x00, 0x7C, 0x1F, 0x00 };
    // The bytes are little-endian, so 0x00, 0x7C reads as 0x7C00, and 0x1F, 0x00 as 0x001F, pure
    // blue. With a tolerance of 0 the match works only if the five-bit maximum, 31, widens to
    // exactly 255.
    RefPtr<GraphicsImage> s
        = GraphicsImage::Create(2, 1, 5, 16, 4, GraphicsImage::kRGB555Little, Data::Create(rgb555), 0, 4);
    ASSERT_TRUE(s);
    RefPtr<GraphicsImage> replaced = ImageReplacingColor(0xFF0000FF, 0x00FF00FF, *s, 0);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(At(*replaced, 0, 0).green, 255);
    EXPECT_EQ(At(*replaced, 1, 0).blue, 255);
}

TEST(PictureFiltersTest, CropRectanglesStayInsideThePicture)
{
    struct Case {
        // Crops are fractions of the side they cut from: 0.1 on every side of 100 x 50 leaves 80 x
        // 40 at (10, 5). Values are held to 0 to 1, with NaN counted as 0 and infinity as 1. Once
        // one dimension is used up, both width and height are 0, not negative.
        double l, t, r, b;
        GraphicsRect expected;
    } cases[] = {
        { 0.1, 0.1, 0.1, 0.1, { 10, 5, 80, 40 } },
        { 0.25, 0, 0.25, 0, { 25, 0, 50, 50 } },
        { -0.5, std::nan(""), 2, 0, { 0, 0, 0, 0 } }, // right 2 clamps to 1: nothing left
        { -0.5, std::nan(""), 0, 0, { 0, 0, 100, 50 } },
        { 0.6, 0, 0.6, 0, { 60, 0, 0, 0 } }, // crossing crops leave nothing
        { INFINITY, 0, 0, 0, { 100, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        const GraphicsRect r = GetCroppedRect(c.l, c.t, c.r, c.b, 100, 50);
        EXPECT_DOUBLE_EQ(r.x, c.expected.x);
        EXPECT_DOUBLE_EQ(r.y, c.expected.y);
        EXPECT_DOUBLE_EQ(r.width, c.expected.width);
        EXPECT_DOUBLE_EQ(r.height, c.expected.height);
    }

    // Red holds x and green holds y, so the first pixel of a crop shows directly where the crop
    // began.
    Ref<GraphicsImage> image = Make(100, 50, [](int x, int y) {
        return GraphicsPixel { uint8_t(x), uint8_t(y), 0, 255 };
    });
    Ref<KelmoImage> object = Picture();
    EXPECT_EQ(GetCroppedImage(image, object.get()).get(), image.get()) << "not cropped: the image itself";
    object->m_cropLeftPercentage = object->m_cropTopPercentage = 0.1;
    object->m_cropRightPercentage = object->m_cropBottomPercentage = 0.1;
    RefPtr<GraphicsImage> cropped = GetCroppedImage(image, object.get());
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->GetWidth(), 80);
    EXPECT_EQ(cropped->GetHeight(), 40);
    EXPECT_EQ(At(*cropped, 0, 0).red, 10);
    EXPECT_EQ(At(*cropped, 0, 0).green, 5);
    object->m_cropLeftPercentage = 0.7;
    object->m_cropRightPercentage = 0.5;
    // The crops take 0.7 and 0.5 of the width, more than the whole, so a caller must expect null
    // for an existing picture.
    EXPECT_FALSE(GetCroppedImage(image, object.get())) << "an empty crop draws nothing";
}

TEST(PictureFiltersTest, ShrinksAndDownsizesToTheBounds)
{
    Ref<GraphicsImage> wide = Make(2000, 1000, [](int, int) { return GraphicsPixel { 30, 60, 90, 255 }; });
    // The bound may be fractional and the width is rounded down to 500; the height follows in
    // proportion.
    RefPtr<GraphicsImage> shrunk = ShrinkImage(*wide, 500.7);
    ASSERT_TRUE(shrunk);
    EXPECT_EQ(shrunk->GetWidth(), 500);
    EXPECT_EQ(shrunk->GetHeight(), 250);
    Ref<GraphicsImage> small = Make(300, 20, [](int x, int) { return GraphicsPixel { uint8_t(x), 0, 0, 255 }; });
    RefPtr<GraphicsImage> same = ShrinkImage(*small, 500);
    ASSERT_TRUE(same);
    EXPECT_NE(same.get(), small.get()) << "a new image even at the same size";
    EXPECT_EQ(same->GetWidth(), 300);
    EXPECT_EQ(At(*same, 0, 0).red, 0) << "drawn upright, not flipped";
    // Red wraps past 255, so column 299 holds 43. Comparing with the source's own pixel avoids
    // writing that out; the rows of the source are alike, so row 0 stands for row 19.
    EXPECT_EQ(At(*same, 299, 19).red, small->GetPixels()[299].red);

    // Unlike ShrinkImage, downSize hands back its argument when no scaling is needed. A bound of 0
    // means no limit on that side, so two zeros leave any size as it is.
    EXPECT_EQ(downSize(small, 400, 100).get(), small.get()) << "an image that fits is returned itself";
    EXPECT_EQ(downSize(small, 0, 0).get(), small.get());

    // Two bands at this width; every pixel of an opaque picture stays
    // opaque, so the bands meet without a seam, and the gradient keeps
    // its direction.
    Ref<GraphicsImage> photo = Make(4000, 3000, [](int, int y) {
        return GraphicsPixel { uint8_t(y * 255 / 2999), 128, 0, 255 };
    });
    // The picture has 3000 rows, so a band of 2621 leaves 379 for a second. If this number
    // changes, the seam moves and the row checked below no longer lies on it.
    ASSERT_EQ(DownSizeBandRows(4000), 2621);
    RefPtr<GraphicsImage> down = downSize(photo, 1000, 0);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->GetWidth(), 1000);
    EXPECT_EQ(down->GetHeight(), 750);
    const std::vector<GraphicsPixel> px = down->GetPixels();
    int notOpaque = 0;
    // At a scale of 1/4 the band edge falls at output row 655.25, so both bands touch the same
    // row. Partial coverage blended from each would leave that row with an alpha below 255.
    for (const GraphicsPixel& p : px)
        notOpaque += p.alpha != 255;
    EXPECT_EQ(notOpaque, 0);
    EXPECT_LT(px[0].red, 3);
    EXPECT_GT(px[749 * 1000].red, 252);
    // Red grows from 0 to 255 over the 750 output rows, so row 655 should hold about 222. A band
    // drawn out of place would break the ramp here.
    EXPECT_NEAR(px[655 * 1000 + 500].red, 655 * 255 / 749, 3) << "at the band edge";
    // With the width unbounded the height alone sets the scale: 300 / 3000 is 1/10, so the width
    // becomes 400.
    RefPtr<GraphicsImage> byHeight = downSize(photo, 0, 300);
    ASSERT_TRUE(byHeight);
    EXPECT_EQ(byHeight->GetWidth(), 400);
    EXPECT_EQ(byHeight->GetHeight(), 300);

    // Hostile widths still band by at least one row.
    EXPECT_EQ(DownSizeBandRows(20000000), 1);
    // Width 0 still has to give an answer, and one of at least 1, as a loop that steps by the band
    // height would not advance on 0.
    EXPECT_EQ(DownSizeBandRows(0), 1);
}

TEST(PictureFiltersTest, StraightensEveryOrientation)
{
    Ref<GraphicsImage> image = Make(100, 50, [](int x, int y) {
        return GraphicsPixel { uint8_t(x), uint8_t(y), 0, 255 };
    });
    RefPtr<GraphicsImage> right = straightenImage(*image, UIImage::Orientation::kRight);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->GetWidth(), 50);
    EXPECT_EQ(right->GetHeight(), 100);
    // Turned a quarter clockwise: the stored top-left corner is at the top right.
    EXPECT_EQ(At(*right, 49, 0).red, 0);
    EXPECT_EQ(At(*right, 49, 0).green, 0);
    // Stored pixel (x, y) lands at (49 - y, x), so the stored bottom-right corner (99, 49) ends at
    // the bottom left.
    EXPECT_EQ(At(*right, 0, 99).red, 99);
    EXPECT_EQ(At(*right, 0, 99).green, 49);

    // The transform of every orientation maps the bitmap onto its upright box.
    for (int o = 0; o < 8; ++o) {
        SCOPED_TRACE(o);
        GraphicsSize upright;
        const GraphicsTransform t = orientationXFormForImage(*image, UIImage::Orientation(o), &upright);
        // Orientations 2, 3, 6 and 7 are the quarter turns, plain and mirrored, so the upright
        // width is the stored height.
        EXPECT_DOUBLE_EQ(upright.width, o == 2 || o == 3 || o == 6 || o == 7 ? 50 : 100);
        // An affine transform takes a rectangle's extremes to the images of its corners, so four
        // points are enough for the bounding box. A rotation without its matching translation
        // would leave the box partly at negative coordinates, outside the bitmap drawn into.
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (GraphicsPoint p :
            { GraphicsPoint { 0, 0 }, GraphicsPoint { 100, 0 }, GraphicsPoint { 0, 50 }, GraphicsPoint { 100, 50 } }) {
            const double x = t.a * p.x + t.c * p.y + t.tx, y = t.b * p.x + t.d * p.y + t.ty;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        EXPECT_NEAR(minX, 0, 1e-9);
        EXPECT_NEAR(minY, 0, 1e-9);
        EXPECT_NEAR(maxX, upright.width, 1e-9);
        EXPECT_NEAR(maxY, upright.height, 1e-9);
        RefPtr<GraphicsImage> straight = straightenImage(*image, UIImage::Orientation(o));
        ASSERT_TRUE(straight);
        EXPECT_EQ(straight->GetWidth(), int(upright.width));
    }
}

TEST(PictureFiltersTest, AdjustmentsRecolourAndKeepAlpha)
{
    // A grey ramp with a transparent first column.
    Ref<GraphicsImage> ramp = Make(256, 2, [](int x, int y) {
        // Blue is only half of red, and green runs the other way in the first row, so the pixels
        // are not neutral and a greyscale has something to change.
        return GraphicsPixel { uint8_t(x), uint8_t(y ? x : 255 - x), uint8_t(x / 2), uint8_t(x == 0 ? 0 : 200) };
    });
    Ref<KelmoAdjustPictureStyle> style = KelmoAdjustPictureStyle::Create(nullptr);
    EXPECT_EQ(ImageAfterApplyingAdjustPictureStyle(ramp, nullptr).get(), ramp.get());
    EXPECT_EQ(ImageAfterApplyingAdjustPictureStyle(ramp, style.get()).get(), ramp.get()) << "nothing to apply";
    EXPECT_TRUE(ImageFilterRegistry::IsRegistered(kDuotoneFilterName));
    EXPECT_EQ(ImageFilterRegistry::DisplayName(kOfficeBrightnessContrastFilterName), "Office Brightness Contrast");

    // The style is captured by reference, so the setters called before a check decide what it
    // filters. A failed ASSERT leaves only this lambda, and the checks after it still run.
    auto check
        = [&](const char* what, const std::function<void(const GraphicsPixel& in, const GraphicsPixel& out)>& pixel) {
              SCOPED_TRACE(what);
              Ref<GraphicsImage> out = ImageAfterApplyingAdjustPictureStyle(ramp, style.get());
              ASSERT_NE(out.get(), ramp.get());
              const std::vector<GraphicsPixel> in = ramp->GetPixels(), got = out->GetPixels();
              ASSERT_EQ(in.size(), got.size());
              for (size_t i = 0; i < in.size(); ++i) {
                  ASSERT_EQ(got[i].alpha, in[i].alpha);
                  // Fully transparent pixels must keep their colour bytes too, though they are
                  // invisible; the first column covers this.
                  if (in[i].alpha == 0)
                      EXPECT_TRUE(got[i].red == in[i].red && got[i].green == in[i].green && got[i].blue == in[i].blue);
                  else
                      pixel(in[i], got[i]);
              }
          };
    style->SetRecolorType_(1);
    check("greyscale", [](const GraphicsPixel&, const GraphicsPixel& out) {
        EXPECT_EQ(out.red, out.green);
        EXPECT_EQ(out.green, out.blue);
    });
    style->SetRecolorType_(3);
    check("black and white", [](const GraphicsPixel& in, const GraphicsPixel& out) {
        const double lum = (0.2126 * in.red + 0.7152 * in.green + 0.0722 * in.blue) / 255;
        EXPECT_EQ(out.red, out.blue);
        // Luminance between 0.268 and 0.28 is left unchecked, so rounding near the threshold
        // cannot fail the test; everything outside that band must be pure black or pure white.
        if (lum > 0.28) {
            EXPECT_EQ(out.red, 255) << lum;
        } else if (lum < 0.268) {
            EXPECT_EQ(out.red, 0) << lum;
        }
    });
    // The duotone runs straight from the black point to the white point by luminance. For red that
    // is 32 to 240, so a grey of 0.5 gives 136.
    style->SetRecolorType_(5);
    style->SetBlackPoint_(0x204060FF);
    style->SetWhitePoint_(0xF0E0C0FF);
    // Through a premultiplied image a pixel of alpha 200 may move by one.
    check("duotone", [](const GraphicsPixel& in, const GraphicsPixel& out) {
        const double grey = (0.2126 * in.red + 0.7152 * in.green + 0.0722 * in.blue) / 255;
        EXPECT_NEAR(out.red, std::lround((0x20 + (0xF0 - 0x20) * grey)), 1);
        EXPECT_NEAR(out.green, std::lround((0x40 + (0xE0 - 0x40) * grey)), 1);
        EXPECT_NEAR(out.blue, std::lround((0x60 + (0xC0 - 0x60) * grey)), 1);
    });
    // On the pixel buffer itself the duotone is exact for every grey.
    FilterPixels greys;
    greys.width = 256;
    greys.height = 1;
    for (int v = 0; v < 256; ++v)
        greys.rgba.insert(greys.rgba.end(), { uint8_t(v), uint8_t(v), uint8_t(v), 255 });
    // Apply changes the buffer in place. These pixels are opaque, so no rounding from
    // premultiplied alpha gets between the formula and the result.
    ASSERT_TRUE(GetFilterForAdjustColorAccent(0x204060FF, 0xF0E0C0FF)->Apply(greys));
    for (int v = 0; v < 256; ++v) {
        // The weights add up to 1 on paper, but their sum in doubles may be off in the last place,
        // enough to tip a value that lies at a half when it is rounded.
        const double g = (0.2126 + 0.7152 + 0.0722) * v / 255;
        EXPECT_EQ(greys.rgba[v * 4], std::lround((0x20 + (0xF0 - 0x20) * g))) << v;
        EXPECT_EQ(greys.rgba[v * 4 + 1], std::lround((0x40 + (0xE0 - 0x40) * g))) << v;
        EXPECT_EQ(greys.rgba[v * 4 + 2], std::lround((0x60 + (0xC0 - 0x60) * g))) << v;
    }
    // Switching the recolouring off leaves the brightness as the only change, although the black
    // and white points are still set.
    style->SetRecolorType_(0);
    style->SetLuminance_(true);
    style->SetBrightness_(0.2);
    style->SetContrast_(0);
    check("brightness", [](const GraphicsPixel& in, const GraphicsPixel& out) {
        // A brightness of 0.2 adds 0.2 x 255 = 51 and stops at 255, so 230 gives 255 and not 281.
        // The limit is written 255L because std::min needs both arguments to be long, as lround
        // returns.
        EXPECT_EQ(out.red, std::min(255L, std::lround(in.red + 51)));
    });

    // Hue and saturation as the accent colours use them.
    double hue = -1, saturation = -1;
    HSBFromRGB(0x00FF00FF, &hue, &saturation);
    EXPECT_NEAR(hue, 1.0 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(saturation, 1);
    HSBFromRGB(0xFF0080FF, &hue, &saturation);
    // Hue is a fraction of a full turn. Red is the largest channel and blue exceeds green, which
    // puts the hue just below 0, at -(128 / 255) / 6; it wraps to about 0.916.
    EXPECT_NEAR(hue, 1 - (128 / 255.0) / 6, 1e-12);
    // Black has no largest channel to divide by, and both results must come out as 0 instead of
    // NaN.
    HSBFromRGB(0x000000FF, &hue, &saturation);
    EXPECT_EQ(hue, 0);
    EXPECT_EQ(saturation, 0);
}

// A picture drawn again with the same adjustments (a recoloured page
// background in every thumbnail) is filtered once: the same result, equal
// to a fresh filtering; other adjustments or another picture their own.
TEST(PictureFiltersTest, APictureFilteredAgainIsFilteredOnce)
{
    Ref<GraphicsImage> ramp = Make(64, 4, [](int x, int y) {
        return GraphicsPixel { uint8_t(x * 4), uint8_t(y * 60), 90, 255 };
    });
    Ref<GraphicsImage> other = Make(64, 4, [](int x, int) { return GraphicsPixel { 9, uint8_t(x), 200, 255 }; });
    Ref<KelmoAdjustPictureStyle> style = KelmoAdjustPictureStyle::Create(nullptr);
    style->SetRecolorType_(5);
    style->SetBlackPoint_(0x102030FF);
    style->SetWhitePoint_(0xE0D0C0FF);
    Ref<GraphicsImage> first = ImageAfterApplyingAdjustPictureStyle(ramp, style.get());
    ASSERT_NE(first.get(), ramp.get());
    // Equal pointers mean the stored result came back. Holding on to the first result also keeps
    // its address from being reused, which the later pointer comparisons rely on.
    EXPECT_EQ(ImageAfterApplyingAdjustPictureStyle(ramp, style.get()).get(), first.get());
    const auto pixels = [](const GraphicsImage& image) {
        std::vector<uint32_t> out;
        for (const GraphicsPixel& p : image.GetPixels())
            out.push_back(uint32_t(p.red) << 24 | uint32_t(p.green) << 16 | uint32_t(p.blue) << 8 | p.alpha);
        return out;
    };
    EXPECT_EQ(pixels(*first), pixels(*FilteredImage(ramp, *style)));
    // Another picture with the same adjustments.
    Ref<GraphicsImage> second = ImageAfterApplyingAdjustPictureStyle(other, style.get());
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(pixels(*second), pixels(*FilteredImage(other, *style)));
    // The same picture with another white point.
    style->SetWhitePoint_(0xFFFFFFFF);
    Ref<GraphicsImage> whiter = ImageAfterApplyingAdjustPictureStyle(ramp, style.get());
    EXPECT_NE(whiter.get(), first.get());
    EXPECT_EQ(pixels(*whiter), pixels(*FilteredImage(ramp, *style)));
    EXPECT_NE(pixels(*whiter), pixels(*first));
    // More pictures than are kept: the first is filtered again, alike.
    for (int i = 0; i < 12; ++i) {
        Ref<GraphicsImage> filler = Make(4, 4, [i](int, int) { return GraphicsPixel { uint8_t(i), 0, 0, 255 }; });
        ImageAfterApplyingAdjustPictureStyle(filler, style.get());
    }
    // Restoring the white point asks for the first result again. Only the pixels are compared,
    // because after the fillers it may be a newly filtered image at another address.
    style->SetWhitePoint_(0xE0D0C0FF);
    Ref<GraphicsImage> again = ImageAfterApplyingAdjustPictureStyle(ramp, style.get());
    EXPECT_EQ(pixels(*again), pixels(*first));
}

TEST(PictureFiltersTest, ObjectColourChangeComesFirst)
{
    Ref<GraphicsImage> image = Make(2, 1, [](int x, int) {
        return x ? GraphicsPixel { 255, 0, 0, 255 } : GraphicsPixel { 0, 0, 255, 255 };
    });
    Ref<KelmoImage> object = Picture();
    KelmoFillStyle* fill = object->GetOrCreateFillStyle();
    Ref<KelmoColorChange> change = KelmoColorChange::Create(fill);
    change->SetColorFrom_(0xFF0000FF);
    change->SetColorTo_(0xFFFFFFFF);
    fill->SetColorChange_(change.get());
    // Greyscale first would turn the red pixel into a grey of about 54, which the colour change
    // would no longer recognise.
    object->GetAdjustPictureStyle()->SetRecolorType_(1);
    Ref<GraphicsImage> out = ImageAfterApplyingAnyFilters(image, object.get());
    // The red pixel became white before the greyscale: 255 stays 255.
    EXPECT_EQ(At(*out, 1, 0).red, 255);
    EXPECT_EQ(At(*out, 1, 0).green, 255);
    // Pure blue has a luminance of 0.0722, about 18 of 255, well under the limit of 40. It also
    // shows that the colour change left this pixel alone.
    EXPECT_LT(At(*out, 0, 0).red, 40) << "blue's luminance";
}

} // namespace
} // namespace kelmo
