#include "App/Classes/UI/Canvas/ImageAttributesImage.h"
#include "App/Classes/UI/Canvas/PictureCache.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "CorpusSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// A picture part of a corpus deck (60810.pptx holds JPEGs and PNGs).
std::vector<uint8_t> DeckPicture(const char* part)
{
    const std::string path = (test::CorpusRoot() / "poi" / "slideshow" / "60810.pptx").string();
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileWhereItLies(path);
    if (!zip)
        return {};
    ZippedFile* entry = zip->FindZippedFile(String::CreateFromLatin1(part).get());
    RefPtr<Data> bytes = entry ? ZipHelper::ExtractZippedFile(entry) : nullptr;
    if (!bytes)
        return {};
    return { bytes->Bytes(), bytes->Bytes() + bytes->Length() };
}

size_t PictureOccurrences(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle)
{
    size_t count = 0;
    for (auto at = haystack.begin();
         (at = std::search(at, haystack.end(), needle.begin(), needle.end())) != haystack.end(); ++at)
        ++count;
    return count;
}

size_t PictureOccurrences(const std::vector<uint8_t>& haystack, const std::string& needle)
{
    return PictureOccurrences(haystack, std::vector<uint8_t>(needle.begin(), needle.end()));
}

// Draws each image on each of pages pages of a PDF (or, one a page, the
// page's image); its bytes.
std::vector<uint8_t> PicturesPDF(const std::vector<RefPtr<GraphicsImage>>& images, int pages, bool onePerPage = false)
{
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFData({ 0, 0, 400, 400 });
    EXPECT_TRUE(pdf);
    if (!pdf)
        return {};
    for (int page = 0; page < pages; ++page) {
        pdf->BeginPage();
        double x = 10;
        for (size_t i = 0; i < images.size(); ++i) {
            if (onePerPage && i != size_t(page))
                continue;
            const RefPtr<GraphicsImage>& image = images[i];
            // Each use at a size and place of its own, as slides place them.
            pdf->DrawImage({ x + page, 20.5 + page, 150.0 + 3 * page, 120.0 - page }, *image);
            x += onePerPage ? 0 : 180;
        }
        pdf->EndPage();
    }
    EXPECT_TRUE(pdf->ClosePDF());
    return pdf->GetPDFBytes();
}

// Every use of the same picture bytes, from any buffer, gets the one image;
// other bytes another.
TEST(PictureCache, SameBytesShareOneImage)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    PictureCache::Shared().Clear();
    const std::vector<uint8_t> jpeg = DeckPicture("ppt/media/image4.jpeg");
    const std::vector<uint8_t> png = DeckPicture("ppt/media/image1.png");
    ASSERT_FALSE(jpeg.empty());
    ASSERT_FALSE(png.empty());
    const std::vector<uint8_t> jpegCopy = jpeg;
    RefPtr<GraphicsImage> a = DecodeRasterPicture(jpeg, ImageAttributes1::kImageJPEG);
    RefPtr<GraphicsImage> b = DecodeRasterPicture(jpegCopy, ImageAttributes1::kImageJPEG);
    RefPtr<GraphicsImage> c = DecodeRasterPicture(png, ImageAttributes1::kImagePNG);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
    EXPECT_TRUE(a->IsPictureSource());
    EXPECT_NE(a->GetPictureSourceID(), c->GetPictureSourceID());
    EXPECT_EQ(PictureCache::Shared().Count(), 2u);
    // The cached image shows what the plain decode shows.
    RefPtr<GraphicsImage> fresh = DecodeRasterPictureOnce(jpeg, ImageAttributes1::kImageJPEG);
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->IsPictureSource());
    EXPECT_TRUE(fresh->GetPixels() == a->GetPixels());
    // Bytes that do not decode are not kept.
    const std::vector<uint8_t> junk(jpeg.begin(), jpeg.begin() + 20);
    EXPECT_FALSE(DecodeRasterPicture(junk, ImageAttributes1::kImageJPEG));
    EXPECT_EQ(PictureCache::Shared().Count(), 2u);
}

// A PDF of many pages holds each picture once, a JPEG as its own bytes; the
// same pictures decoded apart (as every use was before) are held per use.
TEST(PictureCache, PDFHoldsEachPictureOnceAndJPEGAsItsBytes)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    PictureCache::Shared().Clear();
    const std::vector<uint8_t> jpeg = DeckPicture("ppt/media/image4.jpeg");
    const std::vector<uint8_t> png = DeckPicture("ppt/media/image1.png");
    ASSERT_FALSE(jpeg.empty());
    ASSERT_FALSE(png.empty());
    ASSERT_TRUE(PictureCache::EmbeddableJPEG(jpeg));
    const std::vector<uint8_t> shared = PicturesPDF({ DecodeRasterPicture(jpeg, ImageAttributes1::kImageJPEG),
                                                        DecodeRasterPicture(png, ImageAttributes1::kImagePNG) },
        6);
    EXPECT_EQ(PictureOccurrences(shared, "/DCTDecode"), 1u);
    // The JPEG's bytes are in the file as they are, once.
    EXPECT_EQ(PictureOccurrences(shared, jpeg), 1u);
    const size_t sharedImages = PictureOccurrences(shared, "/Subtype /Image");
    // The JPEG, the PNG and, when the PNG has an alpha channel, its mask.
    EXPECT_GE(sharedImages, 2u);
    EXPECT_LE(sharedImages, 3u);

    std::vector<RefPtr<GraphicsImage>> apart;
    for (int page = 0; page < 6; ++page)
        apart.push_back(DecodeRasterPictureOnce(jpeg, ImageAttributes1::kImageJPEG));
    const std::vector<uint8_t> separate = PicturesPDF(apart, 6, true);
    EXPECT_EQ(PictureOccurrences(separate, "/DCTDecode"), 0u);
    EXPECT_GE(PictureOccurrences(separate, "/Subtype /Image"), 6u);
}

// Only JPEGs whose pixels a PDF reader draws as the decoder does keep their
// bytes: 8-bit Huffman, grey or colour, upright; malformed ones are refused.
TEST(PictureCache, EmbeddableJPEGs)
{
    auto segment = [](uint8_t marker, std::vector<uint8_t> body) {
        std::vector<uint8_t> out { 0xFF, marker, uint8_t((body.size() + 2) >> 8), uint8_t(body.size() + 2) };
        out.insert(out.end(), body.begin(), body.end());
        return out;
    };
    auto sof = [&](uint8_t marker, uint8_t precision, uint8_t components) {
        std::vector<uint8_t> body { precision, 0, 16, 0, 16, components };
        for (uint8_t c = 0; c < components; ++c)
            body.insert(body.end(), { uint8_t(c + 1), 0x11, 0 });
        return segment(marker, body);
    };
    auto exif = [&](uint8_t orientation) {
        // Little-endian TIFF, one IFD entry: orientation (0x0112), SHORT.
        return segment(0xE1,
            { 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, orientation, 0,
                0, 0, 0, 0, 0, 0 });
    };
    auto jpeg = [](std::vector<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> out { 0xFF, 0xD8 };
        for (const auto& part : parts)
            out.insert(out.end(), part.begin(), part.end());
        out.insert(out.end(), { 0xFF, 0xDA, 0, 2, 0xFF, 0xD9 });
        return out;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool embeddable;
    };
    const Case cases[] = {
        { "baseline colour", jpeg({ sof(0xC0, 8, 3) }), true },
        { "progressive grey", jpeg({ sof(0xC2, 8, 1) }), true },
        { "upright EXIF", jpeg({ exif(1), sof(0xC0, 8, 3) }), true },
        { "turned EXIF", jpeg({ exif(6), sof(0xC0, 8, 3) }), false },
        { "CMYK", jpeg({ sof(0xC0, 8, 4) }), false },
        { "12-bit", jpeg({ sof(0xC1, 12, 3) }), false },
        { "arithmetic", jpeg({ sof(0xC9, 8, 3) }), false },
        { "lossless", jpeg({ sof(0xC3, 8, 3) }), false },
        { "two frames", jpeg({ sof(0xC0, 8, 3), sof(0xC0, 8, 3) }), false },
        { "no frame", jpeg({}), false },
        { "segment past the end", { 0xFF, 0xD8, 0xFF, 0xC0, 0xFF, 0xFF, 8 }, false },
        { "zero-length segment", { 0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0xFF, 0xD9 }, false },
        { "not a JPEG", { 0x89, 'P', 'N', 'G', 13, 10, 26, 10 }, false },
        { "empty", {}, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureCache::EmbeddableJPEG(c.bytes), c.embeddable) << c.what;
}

// Past the budget, pictures no drawing holds are let go; held ones stay
// and are still the ones the next use gets.
TEST(PictureCache, BudgetLetsGoOfUnheldPictures)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    PictureCache::Shared().Clear();
    const std::vector<uint8_t> jpeg = DeckPicture("ppt/media/image4.jpeg");
    const std::vector<uint8_t> png = DeckPicture("ppt/media/image1.png");
    ASSERT_FALSE(jpeg.empty());
    ASSERT_FALSE(png.empty());
    RefPtr<GraphicsImage> held = DecodeRasterPicture(jpeg, ImageAttributes1::kImageJPEG);
    ASSERT_TRUE(held);
    EXPECT_TRUE(DecodeRasterPicture(png, ImageAttributes1::kImagePNG));
    EXPECT_EQ(PictureCache::Shared().Count(), 2u);
    PictureCache::Shared().SetBudget(0);
    EXPECT_EQ(PictureCache::Shared().Count(), 1u);
    EXPECT_EQ(DecodeRasterPicture(jpeg, ImageAttributes1::kImageJPEG).get(), held.get());
    PictureCache::Shared().SetBudget(size_t(64) << 20);
    PictureCache::Shared().Clear();
}

} // namespace
} // namespace kelmo
