/*
 * Recognises a picture by its leading bytes, hands it to the decoder for that format and gives
 * back plain RGBA or a reason for refusal. The PNG reader and writer live here too, along with the
 * size check and the EXIF orientation steps that decoders share. libpng reports failure by a long
 * jump, so the functions that call setjmp work on buffers owned by their callers, and those
 * callers discard whatever a failed run left behind. Encoding pulls rows one by one through a
 * callback, which lets raw pixels and drawing surfaces share one writer.
 */
#include "Platform/Graphics/ImageDecoder.h"

#include "Platform/Graphics/GraphicsLimits.h"
#include "Platform/Graphics/GraphicsNumbers.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <functional>

namespace kelmo {

// The prefixes of different formats differ in their first byte, so the order of the tests does not
// matter.
ImageDecoder::Format ImageDecoder::Sniff(std::span<const uint8_t> b)
{
    auto starts = [&](std::initializer_list<uint8_t> magic) {
        // The length is compared first, so input shorter than the prefix is a mismatch and is not
        // read past its end.
        return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin());
    };
    if (starts({ 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A }))
        return Format::kPNG;
    if (starts({ 0xFF, 0xD8, 0xFF }))
        return Format::kJPEG;
    if (starts({ 'G', 'I', 'F', '8' }))
        return Format::kGIF;
    if (starts({ 'B', 'M' }))
        return Format::kBMP;
    if (starts({ 'I', 'I', 42, 0 }) || starts({ 'M', 'M', 0, 42 }))
        return Format::kTIFF;
    return Format::kUnknown;
}

const char* ImageDecoder::FormatName(Format format)
{
    switch (format) {
    case Format::kPNG:
        return "png";
    case Format::kJPEG:
        return "jpeg";
    case Format::kGIF:
        return "gif";
    case Format::kBMP:
        return "bmp";
    case Format::kTIFF:
        return "tiff";
    case Format::kUnknown:
        break;
    }
    return "unknown";
}

ImageDecoder::Result ImageDecoder::Decode(std::span<const uint8_t> bytes)
{
    switch (Sniff(bytes)) {
    case Format::kPNG:
        return DecodePNG(bytes);
    case Format::kJPEG:
        return DecodeJPEG(bytes);
    case Format::kGIF:
        return DecodeGIF(bytes);
    case Format::kBMP:
        return DecodeBMP(bytes);
    case Format::kTIFF:
        return DecodeTIFF(bytes);
    case Format::kUnknown:
        break;
    }
    Result result;
    result.error = "format not recognised";
    return result;
}

// Meant to run before pixel memory is allocated, with the dimensions the file claims. It writes
// result.error on refusal and leaves the other fields alone.
bool ImageDecoder::CheckSize(int64_t width, int64_t height, size_t inputLength, int bitsPerPixel, Result& result)
{
    if (width <= 0 || height <= 0) {
        result.error = "image size not positive";
        return false;
    }
    // The product is evaluated once both sides are known to be within the side cap, which keeps it
    // small.
    if (width > GraphicsLimits::kMaxImageSide || height > GraphicsLimits::kMaxImageSide
        || width * height > GraphicsLimits::kMaxImagePixels) {
        result.error = "image size above the cap";
        return false;
    }
    // The raw bytes cannot exceed what the input expands to.
    const int64_t raw = (width * std::max(bitsPerPixel, 1) + 7) / 8 * height;
    // Rows round up to whole bytes: 10 pixels at 1 bit take (10 + 7) / 8 = 2 bytes. The slack
    // keeps very small files from being refused for a modest picture.
    if (raw > int64_t(inputLength) * GraphicsLimits::kMaxDecodeExpansion + GraphicsLimits::kDecodeSlackBytes) {
        result.error = "image size beyond what the input can hold";
        return false;
    }
    return true;
}

RefPtr<GraphicsImage> ImageDecoder::DecodeImage(std::span<const uint8_t> bytes, std::string* error)
{
    Result result = Decode(bytes);
    if (!result.Ok()) {
        // Ok() also fails on a zero size without any error text, hence the fallback reason.
        if (error)
            *error = result.error.empty() ? "no pixels" : result.error;
        return nullptr;
    }
    return GraphicsImage::CreateFromRGBA(result.width, result.height, std::move(result.rgba), error);
}

int ImageDecoder::ReadExifOrientation(std::span<const uint8_t> app1)
{
    static const uint8_t kExif[] = { 'E', 'x', 'i', 'f', 0, 0 };
    // Six bytes of signature plus the eight-byte TIFF header are the least that can be used; this
    // also makes the tiff[0] and tiff[1] reads below valid.
    if (app1.size() < 6 + 8 || !std::equal(kExif, kExif + 6, app1.begin()))
        return 1;
    const std::span<const uint8_t> tiff = app1.subspan(6);
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
        return 1;
    auto u16 = [&](size_t at, uint32_t& out) {
        // Testing at against the size first keeps the unsigned subtraction from wrapping when a
        // file gives a huge offset.
        if (at > tiff.size() || tiff.size() - at < 2)
            return false;
        out = little ? uint32_t(tiff[at] | (tiff[at + 1] << 8)) : uint32_t((tiff[at] << 8) | tiff[at + 1]);
        return true;
    };
    auto u32 = [&](size_t at, uint32_t& out) {
        uint32_t hi = 0, lo = 0;
        if (!u16(at, lo) || !u16(at + 2, hi))
            return false;
        // lo is the half at the lower address, which is the high half in big-endian data: 00 00 00
        // 08 gives lo 0, hi 8 and so 8, as 08 00 00 00 does in little-endian order.
        out = little ? (hi << 16) | lo : (lo << 16) | hi;
        return true;
    };
    uint32_t ifd = 0, count = 0;
    // Only IFD0 is read, so a loop of IFDs is never followed.
    if (!u32(4, ifd) || !u16(ifd, count))
        return 1;
    // count comes from 16 bits, so the loop ends after at most 65535 entries, or sooner when an
    // entry runs past the data.
    for (uint32_t i = 0; i < count; ++i) {
        // Offsets count from the TIFF header, not from the start of the payload. An IFD is a
        // two-byte count followed by 12-byte entries: tag at 0, type at 2, value at 8.
        const size_t entry = size_t(ifd) + 2 + size_t(i) * 12;
        uint32_t tag = 0, type = 0, value = 0;
        if (!u16(entry, tag) || !u16(entry + 2, type) || !u16(entry + 8, value))
            return 1;
        // Type 3 is a 16-bit value, stored in the first two bytes of the value field in either
        // byte order, so u16 at entry + 8 reads it. Other types and values outside 1 to 8 count as
        // upright.
        if (tag == 0x0112)
            return type == 3 && value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}

// Builds a new buffer by asking, for each shown pixel, which stored pixel belongs there.
// Orientation 1, unknown values and failed results are left as they are. result.rgba must hold
// width x height x 4 bytes.
void ImageDecoder::ApplyOrientation(Result& result, int orientation)
{
    if (orientation <= 1 || orientation > 8 || !result.Ok())
        return;
    const int w = result.width, h = result.height;
    // Orientations 5 to 8 exchange rows and columns, so the output is h wide and w high.
    const bool swap = orientation >= 5;
    const int ow = swap ? h : w, oh = swap ? w : h;
    std::vector<uint8_t> out(result.rgba.size());
    for (int y = 0; y < oh; ++y) {
        for (int x = 0; x < ow; ++x) {
            // The stored pixel shown at (x, y) for each orientation.
            int sx = x, sy = y;
            switch (orientation) {
            case 2:
                sx = w - 1 - x;
                break;
            case 3:
                sx = w - 1 - x, sy = h - 1 - y;
                break;
            case 4:
                sy = h - 1 - y;
                break;
            case 5:
                sx = y, sy = x;
                break;
            case 6:
                // A quarter turn clockwise. With w = 3 and h = 2 the output is 2 x 3, and its top
                // left pixel (0, 0) comes from stored (0, 1), the bottom left one.
                sx = y, sy = h - 1 - x;
                break;
            case 7:
                sx = w - 1 - y, sy = h - 1 - x;
                break;
            case 8:
                // A quarter turn the other way: with w = 3 and h = 2, output (0, 0) comes from
                // stored (2, 0), the top right pixel.
                sx = w - 1 - y, sy = x;
                break;
            default:
                break;
            }
            std::memcpy(&out[(size_t(y) * size_t(ow) + size_t(x)) * 4],
                &result.rgba[(size_t(sy) * size_t(w) + size_t(sx)) * 4], 4);
        }
    }
    result.rgba = std::move(out);
    result.width = ow;
    result.height = oh;
}

// PNG ------------------------------------------------------------------------

namespace {

// Serves as both the read cursor and the error slot for libpng, and is reached through its io and
// error pointers. The bytes are borrowed and must outlive the read.
struct PNGSource {
    std::span<const uint8_t> bytes;
    size_t position = 0;
    std::string error;
};

// libpng requires that its error callback does not return. The first message is kept in the source
// and the jump lands at the setjmp in ReadPNG, which moves it into the result.
void PNGError(png_structp png, png_const_charp message)
{
    auto* source = static_cast<PNGSource*>(png_get_error_ptr(png));
    if (source && source->error.empty())
        GraphicsNumbers::SetError(source->error, "png: ", message);
    png_longjmp(png, 1);
}

void PNGWarning(png_structp, png_const_charp) { }

void PNGRead(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<PNGSource*>(png_get_io_ptr(png));
    // The position is tested first so the subtraction cannot wrap. A short read is an error
    // because libpng expects the full length; png_error does not come back.
    if (source->position > source->bytes.size() || source->bytes.size() - source->position < length)
        png_error(png, "truncated file");
    if (length == 0)
        return;
    std::memcpy(out, source->bytes.data() + source->position, length);
    source->position += length;
}

// Reads into result; a C function body so the long jump skips no
// destructors of its own.
void ReadPNG(PNGSource& source, ImageDecoder::Result& result, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, PNGError, PNGWarning);
    if (!png) {
        GraphicsNumbers::SetError(result.error, "png: ", "out of memory");
        return;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        GraphicsNumbers::SetError(result.error, "png: ", "out of memory");
        return;
    }
    // Errors raised by the libpng calls below come back here. png and info are set before this
    // point and not changed until they are destroyed, so their values are still valid after the
    // jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (source.error.empty())
            GraphicsNumbers::SetError(result.error, "png: ", "read failed");
        else
            result.error.swap(source.error);
        result.rgba.clear();
        return;
    }
    png_set_read_fn(png, &source, PNGRead);
    // Makes png_read_info itself refuse a header with an oversized side, before CheckSize sees it.
    png_set_user_limits(png, GraphicsLimits::kMaxImageSide, GraphicsLimits::kMaxImageSide);
    // Ancillary chunks (text, profiles) may not inflate past this.
    png_set_chunk_malloc_max(png, 8 << 20);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
    const int channels = png_get_channels(png, info);
    // Uses the stored depth and channel count, before conversion: an 8-bit palette image counts as
    // 8 bits per pixel, not 32.
    if (!ImageDecoder::CheckSize(width, height, source.bytes.size(), depth * channels, result)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return;
    }
    // Everything to 8-bit RGBA; 16-bit samples keep their high byte.
    if (depth == 16)
        png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    // Transparency given as a colour key or palette alpha becomes a real alpha channel, so the
    // filler below does not apply to it.
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte to pixels that have no alpha channel, taking RGB from 3 to 4
    // bytes.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow the transform requests, since it recomputes the row size that the next check
    // reads.
    png_read_update_info(png, info);
    // The row pointers below are width x 4 bytes apart; a larger row would overrun the next one,
    // or the buffer at the last row.
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        png_error(png, "unexpected row size");
    result.width = int(width);
    result.height = int(height);
    result.rgba.resize(size_t(width) * size_t(height) * 4);
    // The pointers aim into result.rgba, so it must not be resized until the image has been read.
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = result.rgba.data() + size_t(y) * size_t(width) * 4;
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so a file cut off after its pixels is refused as well.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
}

} // namespace

ImageDecoder::Result ImageDecoder::DecodePNG(std::span<const uint8_t> bytes)
{
    Result result;
    result.format = Format::kPNG;
    // The source and the row table live here, outside the function that is jumped through, so
    // their destructors run normally on failure too.
    PNGSource source { bytes, 0, {} };
    std::vector<png_bytep> rows;
    ReadPNG(source, result, rows);
    // A failure late in the read has already set the size, so it is reset along with the pixels.
    if (!result.error.empty()) {
        result.rgba.clear();
        result.width = result.height = 0;
    }
    return result;
}

namespace {

void PNGAppend(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    sink->insert(sink->end(), data, data + length);
}

// Writes into sink; only pointers live across the long jump.
// row(y, out) fills out with row y's RGBA bytes (4 x width), or returns a
// pointer to them; the encoder holds one row at a time. Pages are written
// with the fastest compression and no row filters: on rendered pages that
// costs about a tenth in size and saves two thirds of the time.
bool WritePNGInto(
    std::vector<uint8_t>* sink, int width, int height, const std::function<const uint8_t*(int, uint8_t*)>& row)
{
    // Without an error callback libpng uses its default handler, which jumps to the setjmp below;
    // callers learn of a failure through the false return alone.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PNGWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // Constructed before setjmp, so no jump passes over its construction and the early return
    // still frees it.
    std::vector<uint8_t> buffer(size_t(width) * 4);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, sink, PNGAppend, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, row(y, buffer.data()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::vector<uint8_t> ImageDecoder::EncodePNG(int width, int height, std::span<const uint8_t> rgba)
{
    std::vector<uint8_t> out;
    // The exact size match is what keeps the row pointers inside rgba, and it is tested before
    // writing starts. The callback ignores the scratch buffer and points straight into the
    // caller's pixels.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4
        || !WritePNGInto(
            &out, width, height, [&](int y, uint8_t*) { return rgba.data() + size_t(y) * size_t(width) * 4; }))
        out.clear();
    return out;
}

std::vector<uint8_t> ImageDecoder::EncodePNG(const GraphicsImage& image)
{
    // Row by row from the drawing form, unpremultiplied as GetPixels does,
    // without a copy of the whole image.
    std::vector<uint8_t> out;
    cairo_surface_t* surface = image.GetSurface();
    const int width = image.GetWidth(), height = image.GetHeight();
    if (width <= 0 || height <= 0 || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return out;
    // Pending drawing must reach the surface memory before it is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const size_t stride = size_t(cairo_image_surface_get_stride(surface));
    if (!data)
        return out;
    // Masks hold one byte per pixel, which becomes the alpha of a black pixel; other images hold
    // 32-bit pixels.
    const bool mask = image.GetKind() == GraphicsImage::Kind::kMask;
    auto row = [&](int y, uint8_t* rgba) -> const uint8_t* {
        const unsigned char* in = data + size_t(y) * stride;
        for (int x = 0; x < width; ++x, rgba += 4) {
            if (mask) {
                rgba[0] = rgba[1] = rgba[2] = 0;
                rgba[3] = in[x];
                continue;
            }
            uint32_t v = 0;
            // Reading a native 32-bit word puts alpha in the top byte on either byte order:
            // 0x80400000 is alpha 128 with stored red 64.
            std::memcpy(&v, in + size_t(x) * 4, 4);
            const uint32_t a = v >> 24;
            // Opaque colours are the same with or without premultiplication, so the conversion is
            // skipped.
            if (a == 255) {
                rgba[0] = uint8_t(v >> 16);
                rgba[1] = uint8_t(v >> 8);
                rgba[2] = uint8_t(v);
            } else {
                rgba[0] = GraphicsNumbers::Unpremultiply((v >> 16) & 0xFF, a);
                rgba[1] = GraphicsNumbers::Unpremultiply((v >> 8) & 0xFF, a);
                rgba[2] = GraphicsNumbers::Unpremultiply(v & 0xFF, a);
            }
            rgba[3] = uint8_t(a);
        }
        // The loop has moved rgba to the end of the row; this steps back to its start.
        return rgba - size_t(width) * 4;
    };
    // A failed write may leave part of a file in out, and callers take empty to mean failure.
    if (!WritePNGInto(&out, width, height, row))
        out.clear();
    return out;
}

} // namespace kelmo
