#include "App/Classes/UI/Canvas/ImageAttributesImage.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Platform/Foundation/Data.h"
#include "CorpusSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace kelmo {
namespace {

Ref<ImageAttributes1> PictureOf(const std::vector<uint8_t>& bytes, int32_t type)
{
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->m_type = type;
    picture->SetData(Data::Create(std::span<const uint8_t>(bytes)).get());
    return picture;
}

std::vector<uint8_t> CorpusBytes(const std::string& name)
{
    std::ifstream in(test::CorpusRoot() / "poi" / name, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

size_t OpaquePixels(const UIImage& image)
{
    size_t opaque = 0;
    for (const GraphicsPixel& pixel : image.GetCGImage().GetPixels())
        opaque += pixel.alpha > 0;
    return opaque;
}

// Metafiles on pages play at their own size in points times the page's
// pixels a point, and keep that size in points whatever the pixel limits do.
TEST(ImageAttributesImage, MetafilesPlayAtTheirOwnSizeTimesTheScale)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    struct Case {
        const char* file;
        int32_t type;
        double scale;
        int width, height; // pixels
        double points_w, points_h;
    };
    // santa.wmf: a placeable box of 1,885 x 2,022 at 1,000 an inch;
    // wrench.emf: a frame of 5,938 x 3,594 hundredths of a millimetre.
    const Case cases[] = {
        { "slideshow/santa.wmf", ImageAttributes1::kImageWMF, 2, 271, 291, 135.72, 145.58 },
        { "slideshow/wrench.emf", ImageAttributes1::kImageEMF, 1, 168, 102, 168.32, 101.88 },
        // A scale that is not a number is taken as 1.
        { "slideshow/wrench.emf", ImageAttributes1::kImageEMF, std::nan(""), 168, 102, 168.32, 101.88 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> bytes = CorpusBytes(c.file);
        ASSERT_FALSE(bytes.empty());
        RefPtr<UIImage> image = imageWithImageAttributes(PictureOf(bytes, c.type).get(), c.scale);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetCGImage().GetWidth(), c.width);
        EXPECT_EQ(image->GetCGImage().GetHeight(), c.height);
        EXPECT_NEAR(image->GetSize().width, c.points_w, 0.5);
        EXPECT_NEAR(image->GetSize().height, c.points_h, 0.5);
        // The picture is drawn, not left transparent.
        EXPECT_GT(OpaquePixels(*image), size_t(c.width * c.height / 10));
    }
}

TEST(ImageAttributesImage, HugeScalesStayWithinThePixelLimits)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<UIImage> image = imageWithImageAttributes(
        PictureOf(CorpusBytes("slideshow/santa.wmf"), ImageAttributes1::kImageWMF).get(), 1e6);
    ASSERT_TRUE(image);
    const GraphicsImage& pixels = image->GetCGImage();
    EXPECT_LE(pixels.GetWidth(), 8192);
    EXPECT_LE(pixels.GetHeight(), 8192);
    EXPECT_LE(double(pixels.GetWidth()) * pixels.GetHeight(), 16.0 * 1024 * 1024 + 8192);
    EXPECT_NEAR(image->GetSize().width, 135.72, 0.5);
}

TEST(ImageAttributesImage, BytesThatAreNoMetafileGiveNoImage)
{
    const std::vector<uint8_t> junk(200, 0x5A);
    EXPECT_FALSE(imageWithImageAttributes(PictureOf(junk, ImageAttributes1::kImageEMF).get(), 1));
    EXPECT_FALSE(imageWithImageAttributes(PictureOf(junk, ImageAttributes1::kImageWMF).get(), 1));
    // A placeable key with an empty box has no size to play at.
    std::vector<uint8_t> empty_box(22 + 18, 0);
    const uint8_t key[] = { 0xD7, 0xCD, 0xC6, 0x9A };
    std::copy(std::begin(key), std::end(key), empty_box.begin());
    EXPECT_FALSE(imageWithImageAttributes(PictureOf(empty_box, ImageAttributes1::kImageWMF).get(), 1));
}

// An enhanced metafile of the given records: a 99-unit square frame at 99
// device units a millimetre, then the records and the end record.
std::vector<uint8_t> SquareEMF(const std::vector<std::vector<uint32_t>>& records)
{
    std::vector<uint32_t> words { 1, 88, 0, 0, 99, 99, 0, 0, 100, 100, 0x464D4520, 0x10000, 0, 0, 4, 0, 0, 0, 99, 99, 1,
        1 };
    for (const std::vector<uint32_t>& record : records) {
        words.push_back(record[0]);
        words.push_back(uint32_t(8 + 4 * (record.size() - 1)));
        words.insert(words.end(), record.begin() + 1, record.end());
    }
    for (uint32_t w : { 14u, 20u, 0u, 16u, 20u })
        words.push_back(w);
    words[12] = uint32_t(words.size() * 4);
    std::vector<uint8_t> bytes;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(w >> (8 * i)));
    return bytes;
}

uint32_t Bits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// A rectangle cut out of the clip leaves its pixels untouched, whatever
// transform maps it.
TEST(ImageAttributesImage, ExcludedRectanglesStayUnpainted)
{
    const std::vector<uint32_t> blackBrush { 37, 0x80000004 };
    const std::vector<uint32_t> square { 43, 0, 0, 99, 99 };
    struct Case {
        const char* what;
        std::vector<std::vector<uint32_t>> records;
    } cases[] = {
        { "in device units", { blackBrush, { 29, 40, 40, 60, 60 }, square } },
        { "under a world transform of scale 2",
            { blackBrush, { 35, Bits(2), 0, 0, Bits(2), 0, 0 }, { 29, 20, 20, 30, 30 }, { 43, 0, 0, 50, 50 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The frame is 1 mm (2.83 points) square: 35 pixels a point make 99.
        RefPtr<UIImage> image = imageWithImageAttributes(
            PictureOf(SquareEMF(c.records), ImageAttributes1::kImageEMF).get(), 99 / (72 / 25.4));
        ASSERT_TRUE(image);
        const GraphicsImage& pixels = image->GetCGImage();
        ASSERT_EQ(pixels.GetWidth(), 99);
        const std::vector<GraphicsPixel> all = pixels.GetPixels();
        auto alpha = [&](int x, int y) { return all[size_t(y) * 99 + size_t(x)].alpha; };
        EXPECT_EQ(alpha(20, 20), 255);
        EXPECT_EQ(alpha(80, 80), 255);
        EXPECT_EQ(alpha(38, 50), 255);
        EXPECT_EQ(alpha(50, 50), 0);
        EXPECT_EQ(alpha(42, 58), 0);
    }
}

} // namespace
} // namespace kelmo
