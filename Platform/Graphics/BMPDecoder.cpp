// BMP files and bare DIBs, read by our own code: core (12-byte) and info
// (40 to 124-byte) headers, 1, 4, 8, 16, 24 and 32 bits a pixel, BI_RGB,
// RLE8, RLE4 and bit fields, bottom-up or top-down rows. Every read is
// checked against the bytes present; RLE runs past a row or the image are
// cut there.

#include "Platform/Graphics/ImageDecoder.h"

#include "Platform/Graphics/GraphicsLimits.h"

#include <bit>

namespace kelmo {

namespace {

// Little-endian reads at an offset; failure sticks.
struct Reader {
    std::span<const uint8_t> bytes;
    // Set by a read past the end, which yields 0, and not cleared again, so a caller can read
    // several fields and check once.
    bool failed = false;
    uint32_t U8(size_t at)
    {
        if (at >= bytes.size()) {
            failed = true;
            return 0;
        }
        return bytes[at];
    }
    uint32_t U16(size_t at) { return U8(at) | (U8(at + 1) << 8); }
    uint32_t U32(size_t at) { return U16(at) | (U16(at + 2) << 16); }
};

constexpr uint32_t kRGB = 0, kRLE8 = 1, kRLE4 = 2, kBitFields = 3, kAlphaBitFields = 6;

// A channel from its mask, scaled to 8 bits (rounded down, as other
// readers do: 5-bit 20 is 164).
uint8_t Channel(uint32_t value, uint32_t mask)
{
    // Also keeps an empty mask from the shift and the division below, where max would be 0.
    if (mask == 0)
        return 0;
    // For mask 0x03E0 the shift is 5 and max is 31.
    const int shift = std::countr_zero(mask);
    const uint32_t max = mask >> shift;
    const uint32_t v = (value & mask) >> shift;
    // 64 bits, because a mask wider than 24 bits could overflow 32 when multiplied by 255. As v is
    // at most max, the result fits a byte.
    return uint8_t(uint64_t(v) * 255 / max);
}

// Reads the DIB whose header starts at headerAt. pixelsAt is the offset of the rows from the start
// of bytes, or negative when they follow the header directly. The order of the steps matters:
// after moves past the header, then the masks, then the palette, and each step starts where the
// last one left it.
ImageDecoder::Result ReadDIB(std::span<const uint8_t> bytes, size_t headerAt, int64_t pixelsAt)
{
    ImageDecoder::Result result;
    result.format = ImageDecoder::Format::kBMP;
    Reader r { bytes };
    const uint32_t headerSize = r.U32(headerAt);
    if (r.failed || (headerSize != 12 && (headerSize < 40 || headerSize > 124))) {
        result.error = "bmp: header size not supported";
        return result;
    }
    int64_t width = 0, height = 0;
    uint32_t bitCount = 0, compression = kRGB, colorsUsed = 0;
    // The 12-byte header has 16-bit sizes and no compression or colour count, so the defaults
    // (BI_RGB, full palette) stand.
    if (headerSize == 12) {
        width = r.U16(headerAt + 4);
        height = int16_t(r.U16(headerAt + 6));
        bitCount = r.U16(headerAt + 10);
    } else {
        width = int32_t(r.U32(headerAt + 4));
        height = int32_t(r.U32(headerAt + 8));
        bitCount = r.U16(headerAt + 14);
        compression = r.U32(headerAt + 16);
        colorsUsed = r.U32(headerAt + 32);
    }
    if (r.failed) {
        result.error = "bmp: header past the end of the file";
        return result;
    }
    const bool topDown = height < 0;
    // Held in 64 bits, so even the lowest 32-bit height can be negated.
    height = topDown ? -height : height;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
        result.error = "bmp: bit count not supported";
        return result;
    }
    const bool rle = compression == kRLE8 || compression == kRLE4;
    if ((compression == kRLE8 && bitCount != 8) || (compression == kRLE4 && bitCount != 4)
        || ((compression == kBitFields || compression == kAlphaBitFields) && bitCount != 16 && bitCount != 32)
        || (compression != kRGB && !rle && compression != kBitFields && compression != kAlphaBitFields)) {
        result.error = "bmp: compression not supported";
        return result;
    }
    if (topDown && rle) {
        result.error = "bmp: top-down rows cannot be run-length coded";
        return result;
    }
    // Runs before anything is allocated. The code below takes h - 1 and divides by the stride, so
    // it relies on sizes below 1 being refused here. Run-length rows have no fixed size in bytes,
    // hence the 1 in place of the bit count.
    if (!ImageDecoder::CheckSize(width, height, bytes.size(), rle ? 1 : int(bitCount), result)) {
        result.error = "bmp: " + result.error;
        return result;
    }
    // Masks: in the header from 52 bytes on, else after a 40-byte one.
    uint32_t masks[4] = { 0x7C00, 0x03E0, 0x001F, 0 };
    // The defaults above are 5-5-5 for 16-bit pixels; these are 8-8-8 for 32-bit ones. Bit fields
    // overwrite either.
    if (bitCount == 32)
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    size_t after = headerAt + headerSize;
    if (compression == kBitFields || compression == kAlphaBitFields) {
        const size_t at = headerAt + 40;
        const int count = compression == kAlphaBitFields || headerSize >= 56 ? 4 : 3;
        for (int i = 0; i < count; ++i)
            masks[i] = r.U32(at + size_t(i) * 4);
        // Only after a 40-byte header do the masks lie outside it; three of them move the palette
        // and pixels 12 bytes on. Longer headers already count them in headerSize.
        if (headerSize == 40)
            after += size_t(count) * 4;
        if (r.failed) {
            result.error = "bmp: bit fields past the end of the file";
            return result;
        }
    }
    // 32-bit BI_RGB keeps an unused fourth byte: opaque.
    // The palette follows the header (and masks).
    std::vector<uint8_t> palette;
    if (bitCount <= 8) {
        const uint32_t most = 1u << bitCount;
        const uint32_t count = colorsUsed == 0 || colorsUsed > most ? most : colorsUsed;
        const size_t entry = headerSize == 12 ? 3 : 4;
        // The first test keeps the subtraction from wrapping, and dividing rather than multiplying
        // keeps the second from overflowing.
        if (after > bytes.size() || (bytes.size() - after) / entry < count) {
            result.error = "bmp: palette past the end of the file";
            return result;
        }
        // Sized for every index the bit count can express, not just for the entries present, so
        // putIndex needs no range check. A 4-bit picture with 3 colours gets 16 entries, the last
        // 13 black.
        palette.assign(size_t(most) * 3, 0);
        for (uint32_t i = 0; i < count; ++i) {
            // Entries are stored blue, green, red; the palette here is red first.
            palette[i * 3] = bytes[after + i * entry + 2];
            palette[i * 3 + 1] = bytes[after + i * entry + 1];
            palette[i * 3 + 2] = bytes[after + i * entry];
        }
        after += size_t(count) * entry;
    }
    const size_t start = pixelsAt >= 0 ? size_t(pixelsAt) : after;
    // A start exactly at the end passes and leaves data empty. Uncompressed pictures are then
    // refused as too short, while a run-length one comes out wholly in palette entry 0.
    if (start > bytes.size()) {
        result.error = "bmp: pixel data past the end of the file";
        return result;
    }
    const std::span<const uint8_t> data = bytes.subspan(start);
    const size_t w = size_t(width), h = size_t(height);
    result.width = int(width);
    result.height = int(height);
    // fileRow counts rows as stored. With h = 3 and bottom-up rows, file row 0 lands at y = 2. The
    // buffer must already have its full size, and x and fileRow must be inside the image.
    auto put = [&](size_t x, size_t fileRow, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
        const size_t y = topDown ? fileRow : h - 1 - fileRow;
        uint8_t* p = &result.rgba[(y * w + x) * 4];
        p[0] = red, p[1] = green, p[2] = blue, p[3] = alpha;
    };
    auto putIndex = [&](size_t x, size_t fileRow, uint32_t index) {
        put(x, fileRow, palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2], 255);
    };
    if (rle) {
        // Pixels a run never reaches keep palette entry 0.
        result.rgba.resize(w * h * 4);
        for (size_t y = 0; y < h; ++y)
            for (size_t x = 0; x < w; ++x)
                putIndex(x, y, 0);
        size_t at = 0, x = 0, y = 0;
        const bool four = compression == kRLE4;
        // Every step consumes at least two bytes, so the walk ends.
        while (at + 1 < data.size() && y < h) {
            const uint32_t count = data[at], value = data[at + 1];
            at += 2;
            if (count > 0) {
                // A 4-bit run alternates the two halves of its byte: count 3 with value 0x12 gives
                // 1, 2, 1.
                for (uint32_t i = 0; i < count && x < w; ++i, ++x)
                    putIndex(x, y, four ? (i % 2 ? value & 15 : value >> 4) : value);
                continue;
            }
            if (value == 0) {
                x = 0, ++y;
            } else if (value == 1) {
                break;
            } else if (value == 2) {
                if (at + 1 >= data.size())
                    break;
                // A jump only goes right and down. Past the right edge, runs draw nothing until
                // the next end of line; past the last row, the loop ends.
                x += data[at], y += data[at + 1];
                at += 2;
            } else {
                const size_t n = value;
                // Literal pixels: 5 of them take 3 bytes at 4 bits each, or 5 bytes at 8 bits.
                const size_t length = four ? (n + 1) / 2 : n;
                if (data.size() - at < length) {
                    result.error = "bmp: run past the end of the file";
                    // A literal run cut short drops the whole picture, whereas data that simply
                    // stops between runs keeps what was drawn.
                    result.rgba.clear();
                    result.width = result.height = 0;
                    return result;
                }
                for (size_t i = 0; i < n && x < w; ++i, ++x) {
                    const uint32_t b = data[at + (four ? i / 2 : i)];
                    putIndex(x, y, four ? (i % 2 ? b & 15 : b >> 4) : b);
                }
                // Literal runs are padded to an even length, so 3 bytes move at by 4. If the
                // padding byte is absent, at ends one past the data, and the loop condition stops
                // there.
                at += (length + 1) & ~size_t(1);
            }
        }
        return result;
    }
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, which round up to 96, or 12
    // bytes.
    const size_t stride = (w * bitCount + 31) / 32 * 4;
    // This one test covers every pixel read below. Dividing avoids overflow in h * stride; the
    // last row needs its padding too.
    if (data.size() / stride < h) {
        result.error = "bmp: pixel data shorter than the image";
        result.width = result.height = 0;
        return result;
    }
    result.rgba.resize(w * h * 4);
    for (size_t row = 0; row < h; ++row) {
        const uint8_t* in = data.data() + row * stride;
        for (size_t x = 0; x < w; ++x) {
            switch (bitCount) {
            case 1:
                // The leftmost pixel is the highest bit of its byte.
                putIndex(x, row, (in[x / 8] >> (7 - x % 8)) & 1);
                break;
            case 4:
                putIndex(x, row, x % 2 ? in[x / 2] & 15 : in[x / 2] >> 4);
                break;
            case 8:
                putIndex(x, row, in[x]);
                break;
            case 24:
                put(x, row, in[x * 3 + 2], in[x * 3 + 1], in[x * 3], 255);
                break;
            case 16: {
                const uint32_t v = in[x * 2] | (in[x * 2 + 1] << 8);
                put(x, row, Channel(v, masks[0]), Channel(v, masks[1]), Channel(v, masks[2]),
                    masks[3] ? Channel(v, masks[3]) : 255);
                break;
            }
            case 32: {
                const uint8_t* p = in + x * 4;
                // The top byte is widened first, since shifting it as an int could run into the
                // sign bit.
                const uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
                put(x, row, Channel(v, masks[0]), Channel(v, masks[1]), Channel(v, masks[2]),
                    masks[3] && compression != kRGB ? Channel(v, masks[3]) : 255);
                break;
            }
            default:
                break;
            }
        }
    }
    return result;
}

} // namespace

ImageDecoder::Result ImageDecoder::DecodeBMP(std::span<const uint8_t> bytes)
{
    Reader r { bytes };
    if (bytes.size() < 14 || bytes[0] != 'B' || bytes[1] != 'M') {
        Result result;
        result.format = Format::kBMP;
        result.error = "bmp: file header missing";
        return result;
    }
    // Cannot fail, as the 14 bytes were checked above. The offset counts from the start of the
    // file, so the whole span is passed on, not just the part after the file header.
    const uint32_t offBits = r.U32(10);
    return ReadDIB(bytes, 14, offBits);
}

ImageDecoder::Result ImageDecoder::DecodeDIB(std::span<const uint8_t> bytes)
{
    // A bare DIB has no file header to say where the pixels are; -1 takes them right after the
    // masks and palette.
    return ReadDIB(bytes, 0, -1);
}

} // namespace kelmo
