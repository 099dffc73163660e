// The picture decoders on hostile input: every prefix of a valid file,
// sizes past the caps, broken checksums, bombs, runs and tables past the
// end. Each is refused with a reason naming its check, or decoded within
// the caps.

#include "Platform/Graphics/GraphicsLimits.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& out, uint32_t v, bool big)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(big ? v >> (24 - 8 * i) : v >> (8 * i)));
}

void Put16(Bytes& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

Bytes Chunk(const char* kind, const Bytes& data, bool badCRC = false)
{
    Bytes out;
    Put32(out, uint32_t(data.size()), true);
    Bytes body(kind, kind + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    uint32_t crc = uint32_t(crc32(0, body.data(), uInt(body.size())));
    Put32(out, badCRC ? crc ^ 1 : crc, true);
    return out;
}

// A PNG of width x height grey pixels from raw filtered rows.
Bytes PNG(uint32_t width, uint32_t height, const Bytes& raw, bool badCRC = false)
{
    Bytes ihdr;
    Put32(ihdr, width, true);
    Put32(ihdr, height, true);
    ihdr.insert(ihdr.end(), { 8, 0, 0, 0, 0 });
    uLongf size = compressBound(uLong(raw.size()));
    Bytes packed(size);
    compress(packed.data(), &size, raw.data(), uLong(raw.size()));
    packed.resize(size);
    Bytes out = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    for (const Bytes& chunk : { Chunk("IHDR", ihdr, badCRC), Chunk("IDAT", packed), Chunk("IEND", {}) })
        out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
}

// A 24-bit BMP of the size; rows of 3 x width bytes padded to 4.
Bytes BMP(int32_t width, int32_t height, uint16_t bits = 24, uint32_t compression = 0, uint32_t colours = 0,
    const Bytes& tail = {})
{
    Bytes out = { 'B', 'M' };
    Put32(out, 0, false);
    Put32(out, 0, false);
    Put32(out, 54 + colours * 4, false);
    Put32(out, 40, false);
    Put32(out, uint32_t(width), false);
    Put32(out, uint32_t(height), false);
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, compression, false);
    for (int i = 0; i < 3; ++i)
        Put32(out, 0, false);
    Put32(out, colours, false);
    Put32(out, 0, false);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// A 2 x 2 GIF, four palette entries, one LZW-coded frame.
Bytes GIF(uint16_t screenW = 2, uint16_t screenH = 2, uint16_t left = 0)
{
    Bytes out = { 'G', 'I', 'F', '8', '9', 'a' };
    Put16(out, screenW);
    Put16(out, screenH);
    out.insert(out.end(), { 0x81, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255 });
    out.push_back(',');
    Put16(out, left);
    Put16(out, 0);
    Put16(out, 2);
    Put16(out, 2);
    out.push_back(0);
    // Minimum code size 2: clear, 0, 1, 2, 3, end as 3-bit codes.
    out.insert(out.end(), { 2, 3, 0x44, 0x34, 0x05, 0, ';' });
    return out;
}

// A JPEG header claiming the size, then one scan header and no data.
Bytes JPEGHeader(uint16_t width, uint16_t height)
{
    Bytes out = { 0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8),
        uint8_t(width), 1, 1, 0x11, 0 };
    out.insert(out.end(), { 0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0, 0xFF, 0xD9 });
    return out;
}

// Decodes a copy placed at the end of its own heap block, so a read one
// byte past the end is caught by the address sanitizer.
ImageDecoder::Result DecodeAtEnd(const Bytes& bytes, size_t length)
{
    std::unique_ptr<uint8_t[]> block(new uint8_t[std::max<size_t>(length, 1)]);
    if (length)
        std::memcpy(block.get(), bytes.data(), length);
    return ImageDecoder::Decode({ block.get(), length });
}

} // namespace

TEST(ImageDecoder, OnlyTheWholeFileDecodes)
{
    Bytes raw;
    for (int y = 0; y < 3; ++y)
        raw.insert(raw.end(), { 0, uint8_t(y * 10), 20, 30, 40, 50 });
    std::vector<uint8_t> rgba(4 * 3 * 4, 200);
    const Bytes files[] = {
        PNG(5, 3, raw),
        ImageDecoder::EncodePNG(4, 3, rgba),
        BMP(2, 2, 24, 0, 0, Bytes(16, 7)),
        GIF(),
    };
    for (const Bytes& file : files) {
        SCOPED_TRACE(ImageDecoder::FormatName(ImageDecoder::Sniff(file)));
        ASSERT_TRUE(DecodeAtEnd(file, file.size()).Ok()) << DecodeAtEnd(file, file.size()).error;
        for (size_t length = 0; length < file.size(); ++length) {
            const ImageDecoder::Result result = DecodeAtEnd(file, length);
            // GIF's trailer byte is optional to giflib: the frame is whole.
            if (length == file.size() - 1 && ImageDecoder::Sniff(file) == ImageDecoder::Format::kGIF)
                continue;
            EXPECT_FALSE(result.Ok()) << length;
            EXPECT_FALSE(result.error.empty()) << length;
        }
    }
    const ImageDecoder::Result gif = ImageDecoder::Decode(GIF());
    ASSERT_TRUE(gif.Ok());
    EXPECT_EQ(Bytes(gif.rgba.begin(), gif.rgba.begin() + 4), (Bytes { 255, 0, 0, 255 }));
    EXPECT_EQ(Bytes(gif.rgba.end() - 4, gif.rgba.end()), (Bytes { 255, 255, 255, 255 }));
}

TEST(ImageDecoder, HostileFilesAreRefusedWithTheirReason)
{
    Bytes tinyRaw(1 + 5, 0);
    // 5000 x 5000 grey from a few hundred bytes: more than deflate gives.
    Bytes bombRaw(5001 * 20, 0);
    Bytes huge = PNG(1000000, 1000000, tinyRaw);
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason; // the start of the reason
    };
    const Case cases[] = {
        { "PNG of 10^6 x 10^6", huge, "png: Invalid IHDR data" },
        { "PNG with a bad CRC", PNG(5, 1, tinyRaw, true), "png: IHDR: CRC error" },
        { "PNG whose data cannot fill it", PNG(5000, 5000, bombRaw), "image size beyond what the input can hold" },
        { "not a picture", Bytes { 'h', 'e', 'l', 'l', 'o' }, "format not recognised" },
        { "JPEG of 65,500 x 65,500", JPEGHeader(65500, 65500), "jpeg: image size above the cap" },
        { "JPEG of 0 x 10", JPEGHeader(0, 10), "jpeg: " },
        { "GIF screen of 65,535 x 65,535", GIF(65535, 65535), "gif: image size above the cap" },
        { "GIF of 4,000 x 4,000 from a few bytes", GIF(4000, 4000), "gif: image size beyond what the input can hold" },
        { "BMP of negative width", BMP(-4, 4), "bmp: image size not positive" },
        { "BMP of 100,000 x 100,000", BMP(100000, 100000), "bmp: image size above the cap" },
        { "BMP of bit count 0", BMP(2, 2, 0), "bmp: bit count not supported" },
        { "BMP of bit count 64", BMP(2, 2, 64), "bmp: bit count not supported" },
        { "BMP palette past the file", BMP(2, 2, 8, 0, 256, Bytes(40, 0)), "bmp: palette past the end of the file" },
        { "BMP pixels short of the image", BMP(20, 20, 24, 0, 0, Bytes(100, 0)),
            "bmp: pixel data shorter than the image" },
        { "BMP RLE literal past the end", BMP(8, 2, 8, 1, 2, Bytes { 0, 0, 0, 0, 255, 255, 255, 0, 0, 40, 1, 2 }),
            "bmp: run past the end of the file" },
        { "BMP RLE8 with 24 bits", BMP(2, 2, 24, 1), "bmp: compression not supported" },
        { "BMP of a header size of 7",
            [] {
                Bytes b = BMP(2, 2);
                b[14] = 7;
                return b;
            }(),
            "bmp: header size not supported" },
        { "TIFF of no directory", Bytes { 'I', 'I', 42, 0, 200, 0, 0, 0 }, "tiff: " },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const ImageDecoder::Result result = ImageDecoder::Decode(k.bytes);
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.error.rfind(k.reason, 0), 0u) << result.error;
        EXPECT_TRUE(result.rgba.empty());
    }
    // A frame outside the screen draws nothing; RLE runs past a row are cut.
    const ImageDecoder::Result away = ImageDecoder::Decode(GIF(2, 2, 60000));
    ASSERT_TRUE(away.Ok()) << away.error;
    EXPECT_EQ(away.rgba, Bytes(16, 0));
    const ImageDecoder::Result cut
        = ImageDecoder::Decode(BMP(2, 1, 8, 1, 2, Bytes { 0, 0, 0, 0, 255, 255, 255, 0, 200, 1, 0, 1 }));
    ASSERT_TRUE(cut.Ok()) << cut.error;
    EXPECT_EQ(cut.rgba, (Bytes { 255, 255, 255, 255, 255, 255, 255, 255 }));
}

TEST(ImageDecoder, ExifOrientationReaderStaysInsideItsSegment)
{
    auto app1 = [](uint32_t ifd, uint16_t count, uint16_t tag, uint16_t value) {
        Bytes b = { 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0 };
        Put32(b, ifd, false);
        Put16(b, count);
        Put16(b, tag);
        Put16(b, 3);
        Put32(b, 1, false);
        Put16(b, value);
        Put16(b, 0);
        return b;
    };
    EXPECT_EQ(ImageDecoder::ReadExifOrientation(app1(8, 1, 0x0112, 6)), 6);
    EXPECT_EQ(ImageDecoder::ReadExifOrientation(app1(8, 1, 0x0112, 9)), 1);
    EXPECT_EQ(ImageDecoder::ReadExifOrientation(app1(8, 1, 0x0100, 6)), 1);
    // Offsets and counts past the end.
    EXPECT_EQ(ImageDecoder::ReadExifOrientation(app1(0xFFFFFFF0, 1, 0x0112, 6)), 1);
    EXPECT_EQ(ImageDecoder::ReadExifOrientation(app1(8, 60000, 0x0100, 6)), 1);
    EXPECT_EQ(ImageDecoder::ReadExifOrientation(Bytes { 'E', 'x', 'i', 'f' }), 1);
    // Each orientation turns a 2 x 1 picture into place.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        ImageDecoder::Result r;
        r.width = 2, r.height = 1;
        r.rgba = { 1, 0, 0, 255, 2, 0, 0, 255 };
        ImageDecoder::ApplyOrientation(r, orientation);
        EXPECT_EQ(r.width, orientation >= 5 ? 1 : 2);
        const bool firstFirst = orientation == 1 || orientation == 4 || orientation == 5 || orientation == 6;
        EXPECT_EQ(r.rgba[0], firstFirst ? 1 : 2);
    }
}

// The fast PNG writer keeps every pixel: an image's PNG (straight from its
// drawing form) reads back as its own pixels, opaque, see-through, clear and
// partly covered alike, for colour images and masks; RGBA bytes likewise.
TEST(ImageDecoder, EncodedPNGReadsBackAsTheSamePixels)
{
    const int w = 37, h = 23;
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const uint8_t n = uint8_t(i * 2654435761u >> 13);
        const uint8_t alphas[] = { 255, 0, 1, 128, 254, n };
        rgba[i] = n;
        rgba[i + 1] = uint8_t(n * 3);
        rgba[i + 2] = uint8_t(255 - n);
        rgba[i + 3] = alphas[(i / 4) % 6];
    }
    const Bytes straight = ImageDecoder::EncodePNG(w, h, rgba);
    const ImageDecoder::Result back = ImageDecoder::DecodePNG(straight);
    ASSERT_TRUE(back.Ok()) << back.error;
    ASSERT_EQ(back.width, w);
    ASSERT_EQ(back.height, h);
    EXPECT_TRUE(back.rgba == rgba);

    RefPtr<GraphicsImage> image = GraphicsImage::CreateFromRGBA(w, h, std::vector<uint8_t>(rgba));
    ASSERT_TRUE(image);
    const ImageDecoder::Result drawn = ImageDecoder::DecodePNG(ImageDecoder::EncodePNG(*image));
    ASSERT_TRUE(drawn.Ok()) << drawn.error;
    const std::vector<GraphicsPixel> pixels = image->GetPixels();
    ASSERT_EQ(drawn.rgba.size(), pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const GraphicsPixel& p = pixels[i];
        ASSERT_TRUE(drawn.rgba[4 * i] == p.red && drawn.rgba[4 * i + 1] == p.green && drawn.rgba[4 * i + 2] == p.blue
            && drawn.rgba[4 * i + 3] == p.alpha)
            << i;
    }

    Bytes samples(size_t(w) * h);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = uint8_t(i * 7);
    RefPtr<GraphicsImage> mask = GraphicsImage::CreateMask(w, h, 8, w, Data::Create(std::span<const uint8_t>(samples)));
    ASSERT_TRUE(mask);
    const ImageDecoder::Result covered = ImageDecoder::DecodePNG(ImageDecoder::EncodePNG(*mask));
    ASSERT_TRUE(covered.Ok()) << covered.error;
    const std::vector<GraphicsPixel> coverage = mask->GetPixels();
    ASSERT_EQ(covered.rgba.size(), coverage.size() * 4);
    for (size_t i = 0; i < coverage.size(); ++i)
        ASSERT_TRUE(covered.rgba[4 * i] == 0 && covered.rgba[4 * i + 3] == coverage[i].alpha) << i;
    // A nothing image writes nothing.
    EXPECT_TRUE(ImageDecoder::EncodePNG(0, 0, {}).empty());
}
